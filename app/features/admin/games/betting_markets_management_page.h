#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/games/betting_markets_management_state.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/market_response.h"
#include "porlu/api/model/market_search_request.h"

#include <optional>

namespace porlu::api {
class BettingMarketsApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminStatCard;

// The prediction markets, one server page at a time: three statistics of the shown page, and closing, settling and
// cancelling a market.
class BettingMarketsManagementPage : public BaseManagementPage<api::MarketResponse>
{
    Q_OBJECT

public:
    explicit BettingMarketsManagementPage(const api::BettingMarketsApi &api, QWidget *parent = nullptr,
                                          std::shared_ptr<AdminPageState> state = nullptr);
    ~BettingMarketsManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;
    QString formatDate(const std::optional<api::WireDateTime> &value) const override;

    QList<api::MarketResponse> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::MarketResponse &row) override;
    QWidget *buildCard(const api::MarketResponse &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::MarketResponse &row, QWidget *parent) override;

    // The chip's text and colour of a market's status.
    static std::pair<QString, QColor> statusLook(api::MarketResponseStatusEnum status);
    // The page's status values with their menu texts; "ACTIVE" searches for "OPEN".
    static QList<std::pair<QString, QString>> statusChoices();
    // The search's status for a page value; none for all.
    static std::optional<api::MarketSearchRequestStatusEnum> searchStatus(const std::optional<QString> &value)
    {
        return BettingMarketsManagementState::searchStatus(value);
    }
    // The search as it would be sent now.
    api::MarketSearchRequest searchRequest() const { return m_state.searchRequest(); }
    // The card values: the markets shown, the open ones, the sum of their pools with two decimals.
    QStringList statisticTexts() const { return m_state.statisticTexts(); }

    void onSearch();
    void onClear();
    void startClose(const api::MarketResponse &row);
    void startSettle(const api::MarketResponse &row);
    void startCancel(const api::MarketResponse &row);

    MarketQueryForm &queryForm() { return m_state.form(); }
    const QList<api::MarketResponse> &rows() const { return m_state.rows(); }

private:
    QCoro::Task<> closeMarket(api::MarketResponse row);
    QCoro::Task<> settle(api::MarketResponse row);
    QCoro::Task<> cancel(api::MarketResponse row);
    void refreshStatistics();

    BettingMarketsManagementState m_state;
    core::CoroutineScope m_actions;
    QList<QPointer<AdminStatCard>> m_cards;
};

} // namespace porlu::features::admin
