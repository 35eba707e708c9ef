#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QWidget>

#include <functional>

class QAbstractScrollArea;

namespace porlu::core {

class KitClock;
class ProgressSpinner;

// Pull-to-refresh around one scrolling list: a wheel turn upwards at the list's top (its direct list only)
// runs the refresh action, with a spinner until it completes. One refresh at a time, and one per wheel
// gesture: the turns that follow while the wheel keeps moving (until it has rested kWheelRestMs, or a touchpad
// ends its scroll) pull nothing more, also over a list that the refresh built in place of this one.
class RefreshIndicator : public QWidget
{
    Q_OBJECT

public:
    using RefreshAction = std::function<QCoro::Task<>()>;
    static constexpr int kWheelRestMs = 400;

    RefreshIndicator(QAbstractScrollArea *list, RefreshAction onRefresh, QWidget *parent = nullptr,
                     qreal strokeWidth = 2.5);

    QAbstractScrollArea *list() const { return m_list; }
    bool isRefreshing() const { return m_refreshing; }
    int refreshCount() const { return m_refreshCount; }
    qreal strokeWidth() const;
    // What a pull does; also for keyboard users (F5).
    void refresh();

    // Where the wheel's rest is timed; none: the event loop's timers.
    static void setClock(KitClock *clock);

Q_SIGNALS:
    void refreshFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<> runRefresh();

    QAbstractScrollArea *m_list;
    RefreshAction m_onRefresh;
    ProgressSpinner *m_spinner;
    bool m_refreshing = false;
    int m_refreshCount = 0;
    CoroutineScope m_scope; // the running refresh ends with this indicator
};

} // namespace porlu::core
