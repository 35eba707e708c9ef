/*
 * Reads prediction markets and the user's bets, each from its own API client, and strips the page
 * wrapper from both answers. Both methods are coroutines that follow the same steps: await one
 * page, then return its entries, or an empty list when there was no body.
 */
#include "core/data/repositories/betting_repository.h"

#include "porlu/api/api/betting_api.h"
#include "porlu/api/api/betting_markets_api.h"

namespace porlu::core {

std::unique_ptr<BettingRepository> BettingRepository::create(api::BettingMarketsApi &marketsApi,
                                                             api::BettingApi &bettingApi)
{
    return std::make_unique<DefaultBettingRepository>(marketsApi, bettingApi);
}

QCoro::Task<QList<api::MarketResponse>> DefaultBettingRepository::getActiveMarkets(qint64 page, qint64 size)
{
    const std::optional<api::PageMarketResponse> markets = co_await m_marketsApi.getActiveMarkets(page, size);
    // An empty list can therefore mean a page without entries or no body at all.
    QList<api::MarketResponse> content = markets ? markets->content : QList<api::MarketResponse>();
    co_return content;
}

QCoro::Task<QList<api::BetResponse>> DefaultBettingRepository::getMyBets(qint64 page, qint64 size,
                                                                         std::optional<QString> status)
{
    // An unset status is passed on as it is; no default filter is put in its place.
    const std::optional<api::PageBetResponse> bets = co_await m_bettingApi.getMyBets(page, size, std::move(status));
    QList<api::BetResponse> content = bets ? bets->content : QList<api::BetResponse>();
    co_return content;
}

} // namespace porlu::core
