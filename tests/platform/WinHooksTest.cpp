/*
 * Checks a small imitation of Win32 messages, hooks, handles and timers on top of Qt widgets. A
 * message sent to a window's handle passes the hooks and then reaches a procedure attached to that
 * window, whose result goes back to the sender. The hook tests share a log and two hook handles at
 * namespace level, so these are set and cleared within the test. Timers run on a manual clock, so
 * ticks happen only when a test advances it.
 */
#include "platform/ui/Clock.h"
#include "platform/win/WinHandles.h"
#include "platform/win/WinHooks.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinTimers.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace win;

// Shows up in the hook log in decimal, as 32769.
constexpr std::uint32_t WM_TEST = 0x8001;

// The chain of two hooks below writes here what each saw.
QStringList hookLog;
// Kept outside the test because each hook procedure needs its own handle to pass the call on.
HHOOK firstHook = 0;
HHOOK secondHook = 0;

std::intptr_t firstHookProc(int code, std::uintptr_t wParam, std::intptr_t lParam)
{
    const auto *call = reinterpret_cast<const CWPSTRUCT *>(lParam);
    hookLog.append(QStringLiteral("first %1 %2").arg(call->message).arg(call->wParam));
    // Passing the call on is what lets the remaining hooks in the chain see it.
    return CallNextHookEx(firstHook, code, wParam, lParam);
}

std::intptr_t secondHookProc(int code, std::uintptr_t wParam, std::intptr_t lParam)
{
    const auto *call = reinterpret_cast<const CWPSTRUCT *>(lParam);
    hookLog.append(QStringLiteral("second %1 %2").arg(call->message).arg(call->hwnd != 0));
    return CallNextHookEx(secondHook, code, wParam, lParam);
}

// Records each message it gets, then throws, answers or passes on as its flags say. The record
// comes before the throw, so a failing call is counted too.
class Procedure final : public WindowProcedure
{
public:
    QList<std::uint32_t> seen;
    bool answers = true;
    bool throws = false;

protected:
    bool WindowProc(WinMessage &message) override
    {
        seen.append(message.message);
        if (throws)
            throw std::runtime_error("fails");
        // Set even when the message is passed on, which lets a test see whether the result
        // survives.
        message.result = 77;
        return answers;
    }
};

TEST(WinHooksTest, HooksSeeSentMessagesNewestFirstAndNotPostedOnes)
{
    QWidget window;
    const HWND hwnd = HandleOf(&window);
    hookLog.clear();
    firstHook = SetWindowsHookExW(WH_CALLWNDPROC, &firstHookProc);
    secondHook = SetWindowsHookExW(WH_CALLWNDPROC, &secondHookProc);
    EXPECT_EQ(SetWindowsHookExW(2, &firstHookProc), 0u) << "only WH_CALLWNDPROC exists";

    SendMessageW(hwnd, WM_TEST, 5, 0);
    DispatchPostedMessage(hwnd, WM_TIMER, 1, 0);
    // The later hook logs first, and the posted WM_TIMER leaves no entry.
    EXPECT_EQ(hookLog, QStringList({"second 32769 1", "first 32769 5"}));

    UnhookWindowsHookEx(secondHook);
    hookLog.clear();
    SendMessageW(hwnd, WM_TEST, 6, 0);
    EXPECT_EQ(hookLog, QStringList({"first 32769 6"}));
    UnhookWindowsHookEx(firstHook);
    EXPECT_EQ(HookCount(), 0);
}

TEST(WinHooksTest, AProcedureAnswersOrPassesOnAndAFailurePassesOn)
{
    QWidget window;
    const HWND hwnd = HandleOf(&window);
    auto procedure = std::make_unique<Procedure>();
    ASSERT_TRUE(procedure->Subclass(hwnd));
    EXPECT_EQ(SendMessageW(hwnd, WM_TEST, 0, 0), 77);
    procedure->answers = false;
    EXPECT_EQ(SendMessageW(hwnd, WM_TEST, 0, 0), 77) << "passed on with the result it set";
    procedure->throws = true;
    // The exception does not reach the sender, and since it came before the result was set, the
    // answer is 0.
    EXPECT_EQ(SendMessageW(hwnd, WM_TEST, 0, 0), 0);
    procedure->Unsubclass();
    SendMessageW(hwnd, WM_TEST, 0, 0);
    // Three sends came while it was attached; the fourth, after Unsubclass, is not seen.
    EXPECT_EQ(procedure->seen.size(), 3);
    EXPECT_FALSE(procedure->Subclass(0));
}

TEST(WinHandlesTest, AHandleOutlivesItsObjectOnlyAsNoHandle)
{
    auto window = std::make_unique<QWidget>();
    const HWND hwnd = HandleOf(window.get());
    EXPECT_EQ(HandleOf(window.get()), hwnd);
    EXPECT_EQ(WidgetOf(hwnd), window.get());
    window.reset();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(SendMessageW(hwnd, WM_TEST, 0, 0), 0);
    // The temporary widget may get the freed address, so this shows that handles do not follow
    // addresses.
    EXPECT_NE(HandleOf(std::make_unique<QWidget>().get()), hwnd) << "numbers are never reused";

    // Taken as a base, so the test does not depend on objects that already exist.
    const int objects = GdiObjectCount();
    const HFONT font = CreateFontHandle(QFont(QStringLiteral("Tahoma")));
    const HBRUSH brush = CreateSolidBrush(0x0000FF);
    EXPECT_EQ(BrushColorOf(brush), QColor(255, 0, 0)) << "red is the low byte";
    EXPECT_FALSE(FontOf(brush)) << "a brush is no font";
    EXPECT_EQ(GdiObjectCount(), objects + 2);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_FALSE(FontOf(font));
    EXPECT_FALSE(DeleteObject(GetStockGuiFont())) << "stock objects stay";
    DeleteObject(brush);
    EXPECT_EQ(GdiObjectCount(), objects);
}

TEST(WinTimersTest, TimersTickOnTheClockInPlaceAndStop)
{
    ui::ManualClock clock;
    ui::ScopedClock scope(clock);
    auto window = std::make_unique<QWidget>();
    const HWND hwnd = HandleOf(window.get());
    Procedure procedure;
    procedure.Subclass(hwnd);
    ASSERT_EQ(SetTimer(hwnd, 0, 1000), 1u) << "id 0 is a timer like any other";
    SetTimer(hwnd, 7, 5); // counts as 10 ms
    clock.advance(999);
    // The 10 ms timer ticked at 10, 20 and so on to 990, which is 99 times; the 1000 ms timer is
    // not due yet.
    EXPECT_EQ(procedure.seen.count(WM_TIMER), 99);
    clock.advance(1);
    // At 1000 ms both timers tick, so 99 becomes 101.
    EXPECT_EQ(procedure.seen.count(WM_TIMER), 101);
    EXPECT_TRUE(KillTimer(hwnd, 7));
    EXPECT_FALSE(KillTimer(hwnd, 7));
    procedure.Unsubclass();
    window.reset();
    // Timer 0 was never killed, so it is the one that has to stop by itself here.
    clock.advance(5000);
    EXPECT_EQ(clock.activeTimers(), 0) << "the timer of a window that is gone stops";
    EXPECT_EQ(SetTimer(hwnd, 1, 10), 0u);
}

TEST(ManualClockTest, FiresDueTimersInTimeOrderAndLetsTicksStopTimers)
{
    ui::ManualClock clock;
    QStringList fired;
    int b = 0;
    clock.startTimer(30, [&] { fired.append(QStringLiteral("a%1").arg(clock.nowMs())); });
    // The callback reads b by reference; it first runs inside advance(), when b already holds the
    // timer's id.
    b = clock.startTimer(20, [&] {
        fired.append(QStringLiteral("b%1").arg(clock.nowMs()));
        if (clock.nowMs() >= 40)
            clock.stopTimer(b);
    });
    clock.advance(100);
    EXPECT_EQ(fired, QStringList({"b20", "a30", "b40", "a60", "a90"}));
    // The clock ends at the time asked for, not at the last tick, which was at 90.
    EXPECT_EQ(clock.nowMs(), 100);
}

} // namespace
