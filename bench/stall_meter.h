#pragma once

// How long the UI thread works without going back to wait for events: its longest stretch (a stall, what a
// user sees as a frozen window) and its busy time in all. A stretch starts with the first event the thread
// handles after it was about to block and ends the next time it is about to block, so the time it spends
// waiting for a server or a timer never counts.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>

class UiStallMeter : public QObject
{
public:
    UiStallMeter()
    {
        m_clock.start();
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { endStretch(); });
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { beginStretch(); });
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~UiStallMeter() override { QCoreApplication::instance()->removeEventFilter(this); }

    // A new measure; the thread is counted busy from now (the caller is about to act as the user).
    void start()
    {
        m_running = true;
        m_longestNs = 0;
        m_busyNs = 0;
        m_stretches = 0;
        m_overFrame = 0;
        m_busy = false;
        beginStretch();
    }
    void stop()
    {
        endStretch();
        m_running = false;
    }
    // Closes the running stretch: what the driving code does next (its checks) is not the program's work.
    void pause() { endStretch(); }
    // Events of this object (the driver's own wake-up timer) do not start a stretch.
    void ignore(QObject *object) { m_ignored = object; }

    double longestMs() const { return static_cast<double>(m_longestNs) / 1e6; }
    double busyMs() const { return static_cast<double>(m_busyNs) / 1e6; }
    int stretches() const { return m_stretches; }
    // Stretches longer than one 16-ms frame.
    int overFrame() const { return m_overFrame; }
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }
    // When the last stretch longer than kQuietNs ended, on the meter's clock.
    qint64 lastLongEndNs() const { return m_lastLongEndNs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_ignored)
            beginStretch();
        return QObject::eventFilter(watched, event);
    }

private:
    void beginStretch()
    {
        if (!m_running || m_busy)
            return;
        m_busy = true;
        m_stretchStartNs = m_clock.nsecsElapsed();
    }
    void endStretch()
    {
        if (!m_running || !m_busy)
            return;
        m_busy = false;
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 length = now - m_stretchStartNs;
        m_busyNs += length;
        m_longestNs = qMax(m_longestNs, length);
        ++m_stretches;
        if (length > 16'000'000)
            ++m_overFrame;
        if (length > kQuietNs)
            m_lastLongEndNs = now;
    }

public:
    // A stretch at most this long does not break a quiet spell.
    static constexpr qint64 kQuietNs = 4'000'000;

private:
    QElapsedTimer m_clock;
    QObject *m_ignored = nullptr;
    bool m_running = false;
    bool m_busy = false;
    qint64 m_stretchStartNs = 0;
    qint64 m_longestNs = 0;
    qint64 m_busyNs = 0;
    qint64 m_lastLongEndNs = 0;
    int m_stretches = 0;
    int m_overFrame = 0;
};

// Runs the event loop until done() holds, then on until the thread has had no stretch longer than a few ms
// for quietMs (what the action set off has finished: later rebuilds count too). False on a timeout.
inline bool runUntil(UiStallMeter &meter, const std::function<bool()> &done, int timeoutMs = 20000, int quietMs = 0)
{
    QDeadlineTimer deadline(timeoutMs);
    // Wakes the loop to look again; its own events are not counted.
    QTimer tick;
    tick.setInterval(5);
    meter.ignore(&tick);
    tick.start();
    bool reached = false;
    qint64 reachedAt = 0;
    while (true) {
        meter.pause();
        if (!reached && done()) {
            reached = true;
            reachedAt = meter.nowNs();
        }
        if (reached) {
            const qint64 since = meter.nowNs() - qMax(reachedAt, meter.lastLongEndNs());
            if (since >= static_cast<qint64>(quietMs) * 1'000'000)
                break;
        }
        if (deadline.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    meter.ignore(nullptr);
    return reached;
}
