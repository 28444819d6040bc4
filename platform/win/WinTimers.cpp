/*
 * Maps each pair of window and timer id to a timer on the clock, whose ticks become WM_TIMER
 * messages. SetTimer fills the shared table and KillTimer empties it; a tick that finds its window
 * gone removes its own entry.
 */
#include "platform/win/WinTimers.h"

#include "platform/ui/Clock.h"
#include "platform/win/WinHooks.h"
#include "platform/win/WinMessages.h"

#include <QHash>
#include <QPair>
#include <QPointer>

#include <algorithm>

namespace win {

namespace {

struct RunningTimer
{
    QPointer<ui::Clock> clock; // the clock it was started on, which alone can stop it
    int clockTimer;
};

using TimerKey = QPair<HWND, std::uintptr_t>;

QHash<TimerKey, RunningTimer> &timers()
{
    static QHash<TimerKey, RunningTimer> table;
    return table;
}

constexpr std::uint32_t ShortestInterval = 10;

} // namespace

std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, std::uint32_t intervalMs)
{
    if (!IsWindow(hwnd))
        return 0;
    // Without this a restart would overwrite the table entry and leave the old clock timer running
    // with nothing to stop it.
    KillTimer(hwnd, id);
    // An interval of 0 becomes 10, and the upper bound keeps the conversion to int from turning
    // negative.
    const int interval = int(std::clamp<std::uint32_t>(intervalMs, ShortestInterval, 0x7FFFFFFF));
    ui::Clock &clock = ui::clock();
    const int clockTimer = clock.startTimer(interval, [hwnd, id] {
        if (!IsWindow(hwnd)) {
            KillTimer(hwnd, id);
            return;
        }
        DispatchPostedMessage(hwnd, WM_TIMER, id, 0);
    });
    timers().insert(TimerKey(hwnd, id), RunningTimer{&clock, clockTimer});
    return 1;
}

bool KillTimer(HWND hwnd, std::uintptr_t id)
{
    const auto it = timers().find(TimerKey(hwnd, id));
    if (it == timers().end())
        return false;
    // When the clock itself is gone, only the entry is left to remove.
    if (it->clock)
        it->clock->stopTimer(it->clockTimer);
    timers().erase(it);
    return true;
}

} // namespace win
