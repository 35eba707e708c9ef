#include "features/orders/orders_feature.h"

#include "features/orders/presentation/orders_tab_page.h"

#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/navigation/home_tab_pages.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/sse/sse_service.h"

#include "porlu/api/api/member_orders_api.h"

namespace porlu::features::orders {

using namespace core;

void registerOrders(ServiceLocator &locator, PageRegistry &pages)
{
    pages.registerPage<OrdersTabRoute>([&locator](const RouteData &, const std::shared_ptr<const RouteArgs> &,
                                                  AppRouter &router, QWidget *parent) -> QWidget * {
        return new OrdersTabPage(router,
                                 OrdersTabPageServices{
                                     .orders = locator.get<api::MemberOrdersApi>(),
                                     .auth = locator.get<IAuthService>(),
                                     .events = locator.tryGet<SseService>(),
                                 },
                                 parent);
    });
    // The second tab of every buyer home shell.
    if (!locator.isRegistered<IOrdersTabPage>()) {
        locator.registerLazySingleton<IOrdersTabPage>([&locator] {
            return std::make_unique<HomeTabPageBuilder<IOrdersTabPage>>([&locator](AppRouter &router, QWidget *parent) {
                return new OrdersTabPage(router,
                                         OrdersTabPageServices{
                                             .orders = locator.get<api::MemberOrdersApi>(),
                                             .auth = locator.get<IAuthService>(),
                                             .events = locator.tryGet<SseService>(),
                                         },
                                         parent);
            });
        });
    }
}

} // namespace porlu::features::orders
