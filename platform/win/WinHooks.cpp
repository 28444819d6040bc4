/*
 * Carries messages to widgets as Qt events that are delivered on the spot, so the answer is ready
 * when the send returns. A sent message first meets the application-wide dispatcher, which calls
 * the newest hook of the current thread; older hooks run only if that one calls CallNextHookEx. It
 * then meets the filters on the widget itself, among them any WindowProcedure, and last the
 * widget. The hook list and the dispatcher are shared by all these functions and have no lock.
 */
#include "platform/win/WinHooks.h"

#include "platform/win/WinMessages.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <exception>

namespace win {

namespace {

struct Hook
{
    HHOOK handle;
    HOOKPROC proc;
    Qt::HANDLE thread;
};

// Newest first: the head of a chain runs first.
QList<Hook> &hooks()
{
    static QList<Hook> list;
    return list;
}

// Hands every message sent to a widget to the hook chain of the widget's thread.
class HookDispatcher final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type test must come before the cast: every event of the application passes through
        // here.
        if (event->type() != WinMessage::eventType() || !watched->isWidgetType())
            return false;
        const auto &message = static_cast<const WinMessage &>(*event);
        if (message.posted)
            return false;
        const Qt::HANDLE thread = QThread::currentThreadId();
        for (const Hook &hook : std::as_const(hooks())) {
            if (hook.thread != thread)
                continue;
            CWPSTRUCT call{message.lParam, message.wParam, message.message,
                           HandleOf(static_cast<QWidget *>(watched))};
            // The hook's answer is dropped, so a hook can watch a message but not stop it. The
            // loop must end right after the call, because the procedure may add or remove hooks
            // and so invalidate the iteration.
            hook.proc(HC_ACTION, 1, reinterpret_cast<std::intptr_t>(&call));
            break;
        }
        return false;
    }
};

// Owned by the application: a new application gets a new one.
QPointer<HookDispatcher> &dispatcher()
{
    // The pointer turns null when the application deletes its filter, which tells
    // SetWindowsHookExW to install a fresh one.
    static QPointer<HookDispatcher> filter;
    return filter;
}

HHOOK nextHookHandle()
{
    // Counting starts at 1, which leaves 0 free to mean failure.
    static HHOOK next = 0;
    return ++next;
}

std::intptr_t deliver(HWND hwnd, std::uint32_t message, std::uintptr_t wParam,
                      std::intptr_t lParam, bool posted)
{
    QWidget *window = WidgetOf(hwnd);
    if (!window)
        return 0;
    WinMessage event(message, wParam, lParam, posted);
    // The event lives on the stack. That works because sendEvent returns only after the handling
    // is over; a queued event would outlive it.
    QCoreApplication::sendEvent(window, &event);
    return event.result;
}

} // namespace

QEvent::Type WinMessage::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

WinMessage::WinMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                       bool posted)
    : QEvent(eventType())
    , message(message)
    , wParam(wParam)
    , lParam(lParam)
    , posted(posted)
{
}

std::intptr_t SendMessageW(HWND hwnd, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam)
{
    return deliver(hwnd, message, wParam, lParam, false);
}

std::intptr_t DispatchPostedMessage(HWND hwnd, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam)
{
    return deliver(hwnd, message, wParam, lParam, true);
}

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc)
{
    if (idHook != WH_CALLWNDPROC || !proc || !QCoreApplication::instance())
        return 0;
    if (!dispatcher()) {
        dispatcher() = new HookDispatcher(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(dispatcher());
    }
    const HHOOK handle = nextHookHandle();
    hooks().prepend(Hook{handle, proc, QThread::currentThreadId()});
    return handle;
}

bool UnhookWindowsHookEx(HHOOK hook)
{
    // Any thread's hook can be removed here. The dispatcher stays installed even when the list
    // becomes empty.
    for (qsizetype i = 0; i < hooks().size(); ++i) {
        if (hooks().at(i).handle == hook) {
            hooks().removeAt(i);
            return true;
        }
    }
    return false;
}

std::intptr_t CallNextHookEx(HHOOK hook, int code, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The chain is a copy, so a procedure may unhook itself or others during the call.
    const QList<Hook> chain = hooks();
    qsizetype i = 0;
    while (i < chain.size() && chain.at(i).handle != hook)
        ++i;
    // Starts one past the given hook. For an unknown hook i is already the size, so nothing runs
    // and the answer is 0.
    for (++i; i < chain.size(); ++i) {
        if (chain.at(i).thread == QThread::currentThreadId())
            return chain.at(i).proc(code, wParam, lParam);
    }
    return 0;
}

int HookCount()
{
    return int(hooks().size());
}

WindowProcedure::~WindowProcedure()
{
    Unsubclass();
}

bool WindowProcedure::Subclass(HWND hwnd)
{
    // The old window is let go first, so a failed call leaves no window subclassed.
    Unsubclass();
    m_window = WidgetOf(hwnd);
    if (!m_window)
        return false;
    m_window->installEventFilter(this);
    return true;
}

void WindowProcedure::Unsubclass()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
}

bool WindowProcedure::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != WinMessage::eventType())
        return false;
    // Exceptions must not travel through Qt's event delivery.
    try {
        return WindowProc(static_cast<WinMessage &>(*event));
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace win
