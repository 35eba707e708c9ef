#pragma once

#include "core/async/attempt.h"
#include "core/async/coroutine_scope.h"
#include "core/async/detached_task.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>
#include <utility>

namespace porlu::features::admin {

class AdminPageState;

// How a failure reads on the console: the page's failure text ("載入訂單失敗: ") followed by the server's
// details, else its message; a failure that carries neither (no network, an answer without a body) reads as
// the page's failure text alone, or "操作失敗" when the page has none. Never the program's own text of it.
QString adminFailureText(const QString &failurePrefix, const std::exception_ptr &failure);

// How an admin list page loads, one per page and kept as a member:
//
//     QCoro::Task<> OrdersPage::load()
//     {
//         const AdminListLoad::Ticket ticket = m_load.begin();     // loading flag set, older load dropped
//         auto reply = co_await m_load.await(m_api.searchOrders(pageState().currentPage(), pageState().pageSize()));
//         if (!reply)
//             co_return;                                          // its toast has shown
//         setRows(reply->content);
//         pageState().updatePagination(std::nullopt, std::nullopt, reply->total);
//     }                                                           // ticket gone: loading flag cleared
//
// Only the newest load of the page resumes after its awaits: an older one ends there quietly, and so does
// every load once the page is destroyed, so no code after an await checks the page. The loading flag is
// cleared by the newest load's ticket, or by the page going while a load runs: a page closed mid-load never
// leaves the shared flag set, and an older load never clears the flag of a newer one.
class AdminListLoad
{
public:
    // `page` is where failures show; `failurePrefix` ends in ": " ("載入訂單失敗: ").
    AdminListLoad(QWidget *page, std::shared_ptr<AdminPageState> state, QString failurePrefix);
    ~AdminListLoad();
    AdminListLoad(const AdminListLoad &) = delete;
    AdminListLoad &operator=(const AdminListLoad &) = delete;

    // Sets the loading flag while it lives, if its load is still the newest.
    class Ticket
    {
    public:
        Ticket(Ticket &&other) noexcept;
        Ticket &operator=(Ticket &&) = delete;
        ~Ticket();
        quint64 generation() const { return m_generation; }

    private:
        friend class AdminListLoad;
        Ticket(AdminListLoad *load, quint64 generation);
        AdminListLoad *m_load;
        quint64 m_generation;
        std::shared_ptr<bool> m_alive;
    };

    // A new load: drops the older one at its next await, sets the loading flag (unless `showLoading` is false:
    // a quiet reload such as a search keystroke; the flag is still cleared when it ends).
    [[nodiscard]] Ticket begin(bool showLoading = true);
    // Awaits a step of the current load; resumes only while it is the newest and the page lives. A failure
    // shows as an error toast (adminFailureText) and comes back as the outcome.
    template<class T>
    QCoro::Task<core::Outcome<T>> await(QCoro::Task<T> task)
    {
        core::Outcome<T> outcome = co_await m_scope.guard(core::attempt(std::move(task)));
        if (!outcome)
            showFailure(outcome.failure());
        co_return outcome;
    }
    // The same without the toast, for a step whose failure the page shows its own way.
    template<class T>
    QCoro::Task<core::Outcome<T>> awaitQuietly(QCoro::Task<T> task)
    {
        return m_scope.guard(core::attempt(std::move(task)));
    }
    // Starts a load nobody awaits (the pager's, the first load); its failure is reported, its cancellation not.
    void launch(QCoro::Task<> task, const QString &context);

    bool isRunning() const { return m_running; }
    quint64 generation() const { return m_generation; }
    int failuresShown() const { return m_failuresShown; }
    const QString &failurePrefix() const { return m_failurePrefix; }
    void showFailure(const std::exception_ptr &failure);

private:
    void finish(quint64 generation);

    QPointer<QWidget> m_page;
    std::shared_ptr<AdminPageState> m_state;
    QString m_failurePrefix;
    core::CoroutineScope m_scope;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    quint64 m_generation = 0;
    bool m_running = false;
    int m_failuresShown = 0;
};

} // namespace porlu::features::admin
