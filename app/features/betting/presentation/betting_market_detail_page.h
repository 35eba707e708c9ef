#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/async_page_mixin.h"

#include "porlu/api/model/market_response.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace porlu::api {
class BettingApi;
class BettingMarketsApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::betting {

class PlaceBetDialog;

// One market with its options and current odds; a bet on an option goes through the bet dialog. The back
// button leaves the markets list alone on the stack, wherever the detail was opened from.
class BettingMarketDetailPage
    : public QWidget
    , public core::AsyncPageMixin<api::MarketResponse>
{
    Q_OBJECT

public:
    BettingMarketDetailPage(api::BettingMarketsApi &marketsApi, api::BettingApi &bettingApi, core::AppRouter &router,
                            qint64 marketId, QWidget *parent = nullptr);
    ~BettingMarketDetailPage() override;

    qint64 marketId() const { return m_marketId; }
    bool isPlacing() const { return m_placing; }
    // Opens the bet dialog for one option of the loaded market.
    PlaceBetDialog *openBetDialog(const api::MarketOptionResponse &option);
    PlaceBetDialog *betDialog() const { return m_dialog; }
    void goBack();

protected:
    QCoro::Task<std::optional<api::MarketResponse>> fetch() override;
    QWidget *buildContent(const api::MarketResponse &market) override;

private:
    void onBetConfirmed(api::MarketOptionResponse option, QString amountText);
    QCoro::Task<> placeBet(qint64 optionId, double amount);
    void showPlacing();
    QWidget *buildMarketCard(const api::MarketResponse &market);
    QWidget *buildOptionCard(const api::MarketOptionResponse &option, int index);

    api::BettingMarketsApi &m_marketsApi;
    api::BettingApi &m_bettingApi;
    core::AppRouter &m_router;
    qint64 m_marketId;
    bool m_placing = false;
    QList<QPointer<QPushButton>> m_betButtons;
    QPointer<PlaceBetDialog> m_dialog;
    core::CoroutineScope m_actions;
};

// The page of "/betting/:marketId": the detail for the route's market.
class BettingMarketDetailRoutePage : public QWidget
{
    Q_OBJECT

public:
    BettingMarketDetailRoutePage(api::BettingMarketsApi &marketsApi, api::BettingApi &bettingApi,
                                 core::AppRouter &router, qint64 marketId, QWidget *parent = nullptr);
    BettingMarketDetailPage *detail() const { return m_detail; }

private:
    BettingMarketDetailPage *m_detail;
};

} // namespace porlu::features::betting
