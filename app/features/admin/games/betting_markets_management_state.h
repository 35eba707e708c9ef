#pragma once

#include "features/admin/framework/utils/admin_list_load.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/market_response.h"
#include "porlu/api/model/market_search_request.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace porlu::api {
class BettingMarketsApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminPageState;

// The market filters of the query form; the status is the page's own value ("ACTIVE" stands for the server's
// "OPEN").
struct MarketQueryForm {
    std::optional<QString> keyword;
    std::optional<QString> status;
    std::optional<QString> category;
    std::optional<bool> featured;
};

// How closing, settling or cancelling a market ended: done with the words to tell, or refused with the reason in
// words and the server's failure behind it (none when nothing was sent).
struct MarketActionResult {
    bool done = false;
    QString message;
    std::exception_ptr failure;
};

// What the prediction markets page knows and does apart from its widgets: the query form, the server page of
// markets and the statistics over it, the load error, and closing, settling and cancelling a market.
class BettingMarketsManagementState : public QObject
{
    Q_OBJECT

public:
    // A load's failure shows as a toast on `failureTarget` while it is visible (none: no toast).
    BettingMarketsManagementState(const api::BettingMarketsApi &api, std::shared_ptr<AdminPageState> pageState,
                                  QWidget *failureTarget = nullptr, QObject *parent = nullptr);
    ~BettingMarketsManagementState() override;

    // The search's status for a page value; none for all.
    static std::optional<api::MarketSearchRequestStatusEnum> searchStatus(const std::optional<QString> &value);
    // The options a market can be settled with, by id, in its order; those without an id are left out.
    static QList<std::pair<qint64, QString>> settleOptions(const api::MarketResponse &row);

    MarketQueryForm &form() { return m_form; }
    const MarketQueryForm &form() const { return m_form; }
    void clearForm() { m_form = MarketQueryForm(); }
    const QList<api::MarketResponse> &rows() const { return m_rows; }
    // Why the last load failed, in words; none after a load that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }
    AdminListLoad &listLoad() { return m_load; }

    // The search as it would be sent now: the pager's page less one, its size and the form's filters.
    api::MarketSearchRequest searchRequest() const;
    // The card values: the markets shown, the open ones, the sum of their pools with two decimals.
    QStringList statisticTexts() const;

    // Asks for the current page with the form's values. Only the newest load applies its answer: the rows and
    // total replace those shown; a failure keeps the rows and sets the load error.
    QCoro::Task<> load();
    // Goes to the first page and loads it, unawaited.
    void search();
    // Loads the current page again, unawaited.
    void reload();

    // Each sends its request once; one the server took reads the list again, a refused one leaves it.
    QCoro::Task<MarketActionResult> close(qint64 marketId);
    QCoro::Task<MarketActionResult> settle(qint64 marketId, qint64 winningOptionId);
    // The reason is sent trimmed; a blank one is refused without a request.
    QCoro::Task<MarketActionResult> cancel(qint64 marketId, QString reason);

Q_SIGNALS:
    // A load applied the server's page: the rows and the total are new.
    void rowsLoaded();
    // A load failed; loadError() says why.
    void loadFailed();

private:
    // Awaits a sent action: a refusal in words, else the list read again and `doneMessage`.
    QCoro::Task<MarketActionResult> finishAction(QCoro::Task<> call, QString doneMessage);

    const api::BettingMarketsApi &m_api;
    std::shared_ptr<AdminPageState> m_pageState;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::MarketResponse> m_rows;
    MarketQueryForm m_form;
    std::optional<QString> m_loadError;
};

} // namespace porlu::features::admin
