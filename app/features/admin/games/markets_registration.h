#pragma once

#include <functional>

namespace porlu::api {
class BettingApi;
class BettingMarketsApi;
} // namespace porlu::api

namespace porlu::core {
class PageRegistry;
}

namespace porlu::features::admin {

class AdminTabRegistry;

struct MarketsTabServices {
    const api::BettingMarketsApi &markets;
    const api::BettingApi &bets;
};

// The console's prediction-market tabs, and the markets page's own route.
void registerMarketsTabs(std::function<MarketsTabServices()> services, core::PageRegistry &pages,
                         AdminTabRegistry &tabs);

} // namespace porlu::features::admin
