#pragma once
// Window messages on Qt widgets, the thread hooks that watch them and the window procedures
// that subclass a window. A message is a Qt event sent to the widget. A WH_CALLWNDPROC hook is
// an event filter on the application: it sees every sent message before the window does. A
// WindowProcedure is an event filter on one window: it answers a message itself or passes it on
// to the window's own handling, and the procedure set last runs first. Main thread only.
#include "platform/win/WinHandles.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>


namespace win {

class WinMessage final : public QEvent
{
public:
    static QEvent::Type eventType();
    WinMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam, bool posted);

    const std::uint32_t message;
    const std::uintptr_t wParam;
    const std::intptr_t lParam;
    const bool posted; // handed over by the message loop (timers): hooks do not see it
    std::intptr_t result = 0;
};

// Sends the message and answers the window's answer; 0 when hwnd is no window.
std::intptr_t SendMessageW(HWND hwnd, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam);

// Hands the window a message as its message loop hands a posted one (no hook sees it).
std::intptr_t DispatchPostedMessage(HWND hwnd, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam);

using HHOOK = std::uint32_t;
using HOOKPROC = std::intptr_t (*)(int code, std::uintptr_t wParam, std::intptr_t lParam);

// What a WH_CALLWNDPROC hook receives through lParam (wParam is 1: sent by this thread).
struct CWPSTRUCT
{
    std::intptr_t lParam;
    std::uintptr_t wParam;
    std::uint32_t message;
    HWND hwnd;
};

// Puts proc at the head of the calling thread's hook chain of kind idHook. Only WH_CALLWNDPROC
// exists; any other kind, or no procedure, answers 0. A procedure passes a message on to the
// rest of the chain with CallNextHookEx, which answers the rest's answer (0 at the end).
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc);
bool UnhookWindowsHookEx(HHOOK hook);
std::intptr_t CallNextHookEx(HHOOK hook, int code, std::uintptr_t wParam, std::intptr_t lParam);

// The hooks set now (for checks that none is left behind).
int HookCount();

class WindowProcedure : public QObject
{
public:
    ~WindowProcedure() override;

    // Puts this procedure in front of the window's handling; false when hwnd is no window.
    bool Subclass(HWND hwnd);
    void Unsubclass();
    QWidget *SubclassedWindow() const { return m_window; }

protected:
    // Answers the message (true, with its result set) or passes it on (false). A message whose
    // handling throws is passed on.
    virtual bool WindowProc(WinMessage &message) = 0;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QPointer<QWidget> m_window;
};

} // namespace win
