#pragma once

#include "porlu/api/model/bet_response.h"
#include "porlu/api/model/market_response.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace porlu::api {
class BettingApi;
class BettingMarketsApi;
} // namespace porlu::api

namespace porlu::core {

// Prediction markets and the user's bets, as plain lists. Failures of the endpoints pass through unchanged.
class BettingRepository
{
public:
    virtual ~BettingRepository() = default;
    // The default implementation over the given BettingMarketsApi and BettingApi; they outlive the repository.
    static std::unique_ptr<BettingRepository> create(api::BettingMarketsApi &marketsApi, api::BettingApi &bettingApi);

    virtual QCoro::Task<QList<api::MarketResponse>> getActiveMarkets(qint64 page, qint64 size) = 0;
    virtual QCoro::Task<QList<api::BetResponse>> getMyBets(qint64 page, qint64 size, std::optional<QString> status) = 0;
};

class DefaultBettingRepository final : public BettingRepository
{
public:
    DefaultBettingRepository(api::BettingMarketsApi &marketsApi, api::BettingApi &bettingApi)
        : m_marketsApi(marketsApi)
        , m_bettingApi(bettingApi)
    {}

    QCoro::Task<QList<api::MarketResponse>> getActiveMarkets(qint64 page, qint64 size) override;
    QCoro::Task<QList<api::BetResponse>> getMyBets(qint64 page, qint64 size, std::optional<QString> status) override;

private:
    api::BettingMarketsApi &m_marketsApi;
    api::BettingApi &m_bettingApi;
};

} // namespace porlu::core
