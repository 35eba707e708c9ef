#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace porlu::core {

// A single-shot timer of the kit: `timeout` fires once, when the time given to start has passed.
class KitTimer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void start(int ms) = 0; // restarts a running timer
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;

Q_SIGNALS:
    void timeout();
};

// Where the kit's timed behaviour (how long a toast stays, the pause that ends a burst of typing) takes its
// time from: the event loop's timers in the program, a clock moved by hand in tests.
class KitClock
{
public:
    virtual ~KitClock() = default;
    // A new timer owned by parent.
    virtual KitTimer *createTimer(QObject *parent) = 0;

    static KitClock &system();
};

// A clock that only moves when told to: advance() fires, in the order of their deadlines, the timers whose
// time has come. Time spent by the machine does not count.
class ManualKitClock final : public KitClock
{
public:
    KitTimer *createTimer(QObject *parent) override;
    void advance(int ms);
    qint64 now() const { return m_now; }

private:
    class Timer;
    QList<QPointer<Timer>> m_timers;
    qint64 m_now = 0;
};

} // namespace porlu::core
