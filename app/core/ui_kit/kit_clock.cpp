/*
 * Supplies timers from two sources: one wraps QTimer and runs on the event loop, the other keeps
 * its own millisecond count and fires timers only inside advance(). A manual timer stores a
 * deadline taken from its clock's count, and the clock watches its timers through guarded
 * pointers, since their parents own them and may delete them first. A manual timer holds a
 * reference to its clock, so the clock must outlive any timer that is still started.
 */
#include "core/ui_kit/kit_clock.h"

#include <QTimer>

#include <utility>

namespace porlu::core {

namespace {
class SystemTimer final : public KitTimer
{
public:
    explicit SystemTimer(QObject *parent)
        : KitTimer(parent)
        , m_timer(new QTimer(this))
    {
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &KitTimer::timeout);
    }
    void start(int ms) override { m_timer->start(ms); }
    void stop() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }
    int interval() const override { return m_timer->interval(); }

private:
    QTimer *m_timer;
};

class SystemClock final : public KitClock
{
public:
    KitTimer *createTimer(QObject *parent) override { return new SystemTimer(parent); }
};
} // namespace

KitClock &KitClock::system()
{
    static SystemClock clock;
    return clock;
}

class ManualKitClock::Timer final : public KitTimer
{
public:
    Timer(ManualKitClock &clock, QObject *parent)
        : KitTimer(parent)
        , m_clock(clock)
    {}
    void start(int ms) override
    {
        m_interval = ms;
        // Counted from the clock's present time; a negative delay counts as zero and is due at the
        // next advance().
        m_deadline = m_clock.now() + qMax(0, ms);
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int interval() const override { return m_interval; }

    qint64 deadline() const { return m_deadline; }
    void fire()
    {
        // Cleared before the signal, so a slot that restarts the timer keeps its new run. Nothing
        // is touched after the signal, as a slot may delete the timer.
        m_active = false;
        Q_EMIT timeout();
    }

private:
    ManualKitClock &m_clock;
    int m_interval = 0;
    qint64 m_deadline = 0;
    bool m_active = false;
};

KitTimer *ManualKitClock::createTimer(QObject *parent)
{
    auto *timer = new Timer(*this, parent);
    m_timers.append(timer);
    return timer;
}

void ManualKitClock::advance(int ms)
{
    const qint64 target = m_now + qMax(0, ms);
    // A timeout may start, stop or destroy timers, so look again after each one.
    for (;;) {
        m_timers.removeIf([](const QPointer<Timer> &timer) { return timer.isNull(); });
        Timer *next = nullptr;
        for (const QPointer<Timer> &timer : std::as_const(m_timers)) {
            // The strict comparison lets timers with equal deadlines fire in the order they were
            // created.
            if (timer->isActive() && timer->deadline() <= target && (!next || timer->deadline() < next->deadline()))
                next = timer.data();
        }
        if (!next)
            break;
        // The clock stands at the deadline while the slot runs, so a restart counts from there: a
        // 30 ms timer that restarts itself fires at 30, 60 and 90 during advance(100) from 0.
        m_now = next->deadline();
        next->fire();
    }
    m_now = target;
}

} // namespace porlu::core
