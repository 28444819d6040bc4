#pragma once
// The clock behind the program's timers (count-downs, typing delays). Code that waits for time
// starts its timer on ui::clock() rather than on a QTimer of its own, so a test can put a
// ManualClock in place and step time by hand instead of sleeping. Main thread only.
#include <QHash>
#include <QObject>
#include <QtGlobal>

#include <functional>
#include <memory>

class QTimer;

namespace ui {

class Clock : public QObject
{
public:
    ~Clock() override;

    // Milliseconds since an arbitrary start; never goes back.
    virtual qint64 nowMs() const = 0;

    // Calls onTick every intervalMs milliseconds (at least 1) until stopTimer; answers the id.
    virtual int startTimer(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stopTimer(int id) = 0;
};

// The clock in use: the system clock unless a ScopedClock has put another in place.
Clock &clock();

// Puts a clock in place for its own lifetime, then gives the previous one back.
class ScopedClock
{
public:
    explicit ScopedClock(Clock &replacement);
    ~ScopedClock();
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;

private:
    Clock *m_previous;
};

// Real time: Qt timers in the event loop.
class SystemClock final : public Clock
{
public:
    SystemClock();
    ~SystemClock() override;
    qint64 nowMs() const override;
    int startTimer(int intervalMs, std::function<void()> onTick) override;
    void stopTimer(int id) override;

private:
    QHash<int, QTimer *> m_timers;
    int m_lastId = 0;
};

// Time that moves only when advance() is called: every timer that falls due on the way fires,
// in the order of its due times (then of starting), as often as it falls due.
class ManualClock final : public Clock
{
public:
    qint64 nowMs() const override { return m_now; }
    int startTimer(int intervalMs, std::function<void()> onTick) override;
    void stopTimer(int id) override;
    void advance(qint64 ms);
    int activeTimers() const { return int(m_timers.size()); }

private:
    struct Timer
    {
        qint64 interval;
        qint64 due;
        std::shared_ptr<std::function<void()>> onTick;
    };
    QHash<int, Timer> m_timers;
    qint64 m_now = 0;
    int m_lastId = 0;
};

} // namespace ui
