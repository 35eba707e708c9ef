#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QWidget>

#include <functional>

class QAbstractScrollArea;

namespace porlu::core {

class ProgressSpinner;

// Pull-to-refresh around one scrolling list: a wheel turn upwards at the list's top (its direct list only)
// runs the refresh action, with a spinner until it completes. One refresh at a time.
class RefreshIndicator : public QWidget
{
    Q_OBJECT

public:
    using RefreshAction = std::function<QCoro::Task<>()>;

    RefreshIndicator(QAbstractScrollArea *list, RefreshAction onRefresh, QWidget *parent = nullptr,
                     qreal strokeWidth = 2.5);

    QAbstractScrollArea *list() const { return m_list; }
    bool isRefreshing() const { return m_refreshing; }
    int refreshCount() const { return m_refreshCount; }
    qreal strokeWidth() const;
    // What a pull does; also for keyboard users (F5).
    void refresh();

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
