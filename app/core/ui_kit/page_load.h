#pragma once

#include "core/async/coroutine_scope.h"

#include <QList>
#include <QObject>
#include <QString>

namespace porlu::core {

// What a page or section shows of the thing it loads.
enum class LoadState {
    loading,  // skeleton or spinner: nothing to show yet
    content,  // the loaded value
    empty,    // loaded, and there is nothing
    error,    // the load failed and there is nothing older to show
    notFound, // the server has no such thing
};

QString loadStateName(LoadState state);

// The one way a page or section loads: it records what is shown (and, for tests, each change), and owns the
// load's coroutines. A load begins with begin(), awaits through guard() and shows its outcome with show():
//
//     m_load.begin();
//     auto reply = co_await m_load.guard(attempt(m_api.getOrder(m_id)));
//     if (!reply) { m_load.show(LoadState::error); co_return; }
//     buildOrder(*reply);
//     m_load.show(LoadState::content);
//
// An older load still awaiting when a newer one begins is dropped at its await, and so is every load when the
// page (which holds this by value) is destroyed: the code after the await never runs, nothing checks `this`.
// A page that loads several independent things holds one PageLoad per thing; steps of one load share its PageLoad.
class PageLoad : public QObject
{
    Q_OBJECT

public:
    explicit PageLoad(LoadState initial = LoadState::loading, QObject *parent = nullptr);

    LoadState state() const { return m_state; }
    // Every state shown, in order, beginning with the initial one.
    const QList<LoadState> &history() const { return m_history; }
    // Whether a load began and has not shown its outcome yet.
    bool isRunning() const { return m_running; }

    // Starts a new load and drops the older one; the second form also shows `shown` (usually loading).
    void begin();
    void begin(LoadState shown);
    // The outcome of the running load, or a change of what is shown; emits stateChanged when it changes.
    void show(LoadState state);

    // See CoroutineScope::guard: resumes only while this load is the newest and its owner lives.
    template<typename T>
    QCoro::Task<T> guard(QCoro::Task<T> task)
    {
        return m_scope.guard(std::move(task));
    }
    // Starts a load nobody awaits; it ends quietly when dropped.
    void launch(QCoro::Task<> task, QString context) { m_scope.launch(std::move(task), std::move(context)); }
    CoroutineScope &scope() { return m_scope; }

Q_SIGNALS:
    void stateChanged(porlu::core::LoadState state);

private:
    CoroutineScope m_scope;
    LoadState m_state;
    QList<LoadState> m_history;
    bool m_running = false;
};

} // namespace porlu::core
