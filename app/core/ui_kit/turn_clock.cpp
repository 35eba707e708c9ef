#include "core/ui_kit/turn_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>

namespace porlu::core::turn_clock {

namespace {

// Started by the first event of a pass (the application's filter sees every event of the main thread) and
// stopped when the thread is about to wait again.
class Clock : public QObject
{
public:
    explicit Clock(QCoreApplication *app)
        : QObject(app)
    {
        app->installEventFilter(this);
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_running = false; });
    }

    qint64 elapsedMs()
    {
        begin();
        return m_clock.elapsed();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        begin();
        return QObject::eventFilter(watched, event);
    }

private:
    void begin()
    {
        if (m_running)
            return;
        m_running = true;
        m_clock.start();
    }

    QElapsedTimer m_clock;
    bool m_running = false;
};

// Only the main thread's passes are timed; elsewhere, and without an application, there is none.
Clock *mainClock()
{
    static QPointer<Clock> clock;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    if (!clock)
        clock = new Clock(app);
    return clock;
}

} // namespace

qint64 elapsedMs()
{
    Clock *clock = mainClock();
    return clock ? clock->elapsedMs() : 0;
}

} // namespace porlu::core::turn_clock
