/*
 * Binds the two demand routes to factories that build their pages. Each factory runs when its page
 * is requested, not at registration, and looks up the API and the auth service in the locator at
 * that moment. The buyer factory also turns the address's query parameters into the page's
 * starting query.
 */
#include "features/demand/demand_feature.h"

#include "features/demand/presentation/buyer_demand_pool_page.h"
#include "features/demand/presentation/seller_demand_pool_page.h"

#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"

#include "porlu/api/api/demand_pool_api.h"
#include "porlu/api/api/seller_demand_pool_api.h"

namespace porlu::features::demand {

using namespace core;

namespace {

// Gives an empty optional for a missing or null parameter. One that is present with empty,
// non-null text gives an engaged optional, so callers can tell the two apart.
std::optional<QString> demandQueryText(const RouteData &data, const QString &name)
{
    const QVariant value = data.route.queryParams().value(name);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

void registerDemand(ServiceLocator &locator, PageRegistry &pages)
{
    // The factory keeps a reference to the locator, which must therefore live as long as pages can
    // still be built.
    pages.registerPage<BuyerDemandPoolRoute>([&locator](const BuyerDemandPoolRouteArgs &args, const RouteData &data,
                                                        AppRouter &router, QWidget *parent) -> QWidget * {
        BuyerDemandRouteQuery query;
        query.keyword = demandQueryText(data, u"keyword"_qs);
        // The route argument is used when the address has no keyword. An empty but present keyword
        // counts as given and wins over it.
        if (!query.keyword)
            query.keyword = args.initialKeyword;
        // A missing parameter compares unequal to the text, so openView is true for exactly "open"
        // and false otherwise.
        query.openView = demandQueryText(data, u"view"_qs) == u"open"_qs;
        query.role = demandQueryText(data, u"role"_qs);
        return new BuyerDemandPoolPage(DemandPageServices{.router = &router,
                                                          .api = &locator.get<api::DemandPoolApi>(),
                                                          .auth = &locator.get<IAuthService>()},
                                       query, parent);
    });
    pages.registerPage<SellerDemandPoolRoute>(
        [&locator](const SellerDemandPoolRouteArgs &, AppRouter &router, QWidget *parent) -> QWidget * {
            return new SellerDemandPoolPage(SellerDemandServices{.router = &router,
                                                                 .api = &locator.get<api::SellerDemandPoolApi>(),
                                                                 .auth = &locator.get<IAuthService>()},
                                            parent);
        });
}

} // namespace porlu::features::demand
