/*
 * Hooks a market list into the shared asynchronous page: fetch() gives the list, and isEmpty(),
 * buildEmpty() and buildContent() cover its two outcomes, with buildCard() for a single market.
 */
#pragma once

#include "core/ui_kit/async_page_mixin.h"

#include "porlu/api/model/market_response.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

namespace porlu::core {
class AppRouter;
class BettingRepository;
} // namespace porlu::core

namespace porlu::features::betting {

// "/betting": the prediction markets open now; a card opens its market.
class BettingMarketsPage
    : public QWidget
    , public core::AsyncPageMixin<QList<api::MarketResponse>>
{
    Q_OBJECT

public:
    BettingMarketsPage(std::unique_ptr<core::BettingRepository> repository, core::AppRouter &router,
                       std::function<void()> onBack, QWidget *parent = nullptr);
    // Defined out of line because BettingRepository is just forward-declared here, and the
    // unique_ptr needs the full type to delete it.
    ~BettingMarketsPage() override;

protected:
    QCoro::Task<std::optional<QList<api::MarketResponse>>> fetch() override;
    QWidget *buildContent(const QList<api::MarketResponse> &markets) override;
    QWidget *buildEmpty() override;
    bool isEmpty(const QList<api::MarketResponse> &markets) const override { return markets.isEmpty(); }

private:
    QWidget *buildCard(const api::MarketResponse &market);

    std::unique_ptr<core::BettingRepository> m_repository;
    // Held by reference, so the router must outlive the page.
    core::AppRouter &m_router;
};

} // namespace porlu::features::betting
