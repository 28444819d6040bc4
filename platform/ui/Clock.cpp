/*
 * Keeps one current clock for the program and implements it twice, over Qt timers and over a
 * counter moved by hand. clock() falls back to the system clock when none is set, and ScopedClock
 * swaps the pointer for a while. Timer ids count up from 1 in both clocks.
 */
#include "platform/ui/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

Clock *&currentClock()
{
    static Clock *clock = nullptr;
    return clock;
}

} // namespace

Clock::~Clock()
{
    // Only the current clock clears the pointer; the next clock() call then falls back to the
    // system clock.
    if (currentClock() == this)
        currentClock() = nullptr;
}

Clock &clock()
{
    if (!currentClock()) {
        static SystemClock systemClock;
        currentClock() = &systemClock;
    }
    return *currentClock();
}

// Calling clock() first means the saved pointer is never null. Nested scopes must end in reverse
// order, and the replacement must outlive its scope.
ScopedClock::ScopedClock(Clock &replacement)
    : m_previous(&clock())
{
    currentClock() = &replacement;
}

ScopedClock::~ScopedClock()
{
    currentClock() = m_previous;
}

SystemClock::SystemClock() = default;

SystemClock::~SystemClock()
{
    qDeleteAll(m_timers);
}

qint64 SystemClock::nowMs() const
{
    // Counting starts at the first call and is shared by all SystemClock objects.
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

int SystemClock::startTimer(int intervalMs, std::function<void()> onTick)
{
    auto *timer = new QTimer;
    // A QTimer with interval 0 would fire on every pass of the event loop.
    timer->setInterval(std::max(intervalMs, 1));
    QObject::connect(timer, &QTimer::timeout, timer, std::move(onTick));
    const int id = ++m_lastId;
    m_timers.insert(id, timer);
    timer->start();
    return id;
}

void SystemClock::stopTimer(int id)
{
    // The timer may be stopped from its own tick: let the running slot finish first.
    if (QTimer *timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

int ManualClock::startTimer(int intervalMs, std::function<void()> onTick)
{
    const qint64 interval = std::max(intervalMs, 1);
    const int id = ++m_lastId;
    m_timers.insert(id, Timer{interval, m_now + interval,
                              std::make_shared<std::function<void()>>(std::move(onTick))});
    return id;
}

void ManualClock::stopTimer(int id)
{
    m_timers.remove(id);
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    for (;;) {
        int next = 0;
        // Starting one past the target lets timers due exactly at it fire. From time 0, intervals
        // 100 and 250 with advance(300) tick at 100, 200, 250 and 300.
        qint64 nextDue = target + 1;
        for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
            if (it->due < nextDue || (it->due == nextDue && it.key() < next)) {
                next = it.key();
                nextDue = it->due;
            }
        }
        if (!next)
            break;
        Timer &timer = m_timers[next];
        m_now = timer.due;
        // The next due time is set before the tick, because the tick may change the hash and leave
        // this reference invalid.
        timer.due += timer.interval;
        // The tick may stop or start timers, this one included; it keeps its own copy.
        const auto onTick = timer.onTick;
        (*onTick)();
    }
    m_now = target;
}

} // namespace ui
