/*
 * Connects three betting routes to the functions that build their pages. Each function runs when
 * its route's page is wanted and looks up the API clients in the locator at that moment, so the
 * captured locator must outlive the registry's use of it. The two list pages get a new repository
 * of their own and a closing callback, while the market detail takes the API clients directly and
 * decides itself where back leads.
 */
#include "features/betting/betting_feature.h"

#include "features/betting/presentation/betting_market_detail_page.h"
#include "features/betting/presentation/betting_markets_page.h"
#include "features/betting/presentation/my_bets_page.h"

#include "core/async/detached_task.h"
#include "core/data/repositories/betting_repository.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"

#include "porlu/api/api/betting_api.h"
#include "porlu/api/api/betting_markets_api.h"

#include <QPointer>

namespace porlu::features::betting {

using namespace core;

namespace {

QCoro::Task<> bettingGoHome(AppRouter &router)
{
    co_await router.replacePath(u"/home"_qs);
}

// Back closes the page; a list left alone on the stack (the market detail's back leaves it so) goes home.
std::function<void()> bettingCloser(AppRouter &router)
{
    // The closure may be called after the router is gone; the guarded pointer is then null and the
    // call does nothing.
    QPointer<AppRouter> back(&router);
    return [back] {
        if (!back)
            return;
        // With a page below, this one is popped; as the sole page it is replaced by home, which
        // keeps the stack from running empty.
        if (back->canPop())
            back->pop();
        else
            startDetached(bettingGoHome(*back), u"BettingPages.home"_qs);
    };
}

} // namespace

void registerBetting(ServiceLocator &locator, PageRegistry &pages)
{
    pages.registerPage<BettingMarketsRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new BettingMarketsPage(
            BettingRepository::create(locator.get<api::BettingMarketsApi>(), locator.get<api::BettingApi>()), router,
            bettingCloser(router), parent);
    });
    pages.registerPage<BettingMarketDetailRoute>(
        [&locator](const BettingMarketDetailRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            return new BettingMarketDetailRoutePage(locator.get<api::BettingMarketsApi>(),
                                                    locator.get<api::BettingApi>(), router, args.marketId, parent);
        });
    pages.registerPage<MyBetsRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new MyBetsPage(
            BettingRepository::create(locator.get<api::BettingMarketsApi>(), locator.get<api::BettingApi>()), router,
            bettingCloser(router), parent);
    });
}

} // namespace porlu::features::betting
