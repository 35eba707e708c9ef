#include "features/rider/rider_feature.h"

#include "features/rider/presentation/delivery_order_detail_page.h"
#include "features/rider/presentation/delivery_page.h"
#include "features/rider/presentation/delivery_page_earnings_tab.h"
#include "features/rider/presentation/delivery_page_home_tab.h"
#include "features/rider/presentation/delivery_page_orders_tab.h"
#include "features/rider/presentation/history_orders_page.h"
#include "features/rider/services/rider_work_state.h"

#include "core/di/service_locator.h"
#include "core/navigation/home_tab_pages.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/location_service.h"
#include "core/services/sse/sse_service.h"
#include "porlu/api/api/delivery_api.h"
#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/model/user_info.h"
#include "porlu/config/service_settings.h"

#include <QVBoxLayout>

namespace porlu::features::rider {

using namespace core;

namespace {

// The common profile page in the rider's role.
QWidget *riderProfileTab(ServiceLocator &locator, AppRouter &router)
{
    IProfileTabPage *provider = locator.tryGet<IProfileTabPage>();
    QWidget *profile =
        provider ? provider->createTabPage(api::UserInfoDefaultHomePageEnum::DELIVERYER, router, nullptr) : nullptr;
    if (!profile)
        return nullptr;
    auto *tab = new QWidget;
    tab->setObjectName(u"deliveryPageProfileTab"_qs);
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(profile);
    return tab;
}

QWidget *riderTab(UnifiedTabType tab, ServiceLocator &locator, AppRouter &router,
                  const std::shared_ptr<RiderWorkState> &workState)
{
    const RiderTabServices services{
        .delivery = locator.get<api::DeliveryApi>(),
        .events = locator.tryGet<SseService>(),
        .router = router,
        .workState = workState,
    };
    switch (tab) {
    case UnifiedTabType::deliveryHome: return new DeliveryPageHomeTab(services);
    case UnifiedTabType::deliveryOrders: return new DeliveryPageOrdersTab(services);
    case UnifiedTabType::earnings: return new DeliveryPageEarningsTab(services);
    case UnifiedTabType::profile: return riderProfileTab(locator, router);
    default: return nullptr;
    }
}

} // namespace

void registerRider(ServiceLocator &locator, PageRegistry &pages)
{
    pages.registerPage<DeliveryRoute>([&locator](const RouteData &data, AppRouter &router,
                                                 QWidget *parent) -> QWidget * {
        QPointer<AppRouter> root(&router);
        // One order-taking state for the workspace's tabs, kept while the workspace or one of them lives.
        auto workState = std::make_shared<RiderWorkState>();
        return new DeliveryPage(DeliveryPage::tabFromRoute(data),
                                DeliveryPageServices{
                                    .buildTab = [&locator, &router, workState](UnifiedTabType tab) -> QWidget * {
                                        return riderTab(tab, locator, router, workState);
                                    },
                                    .open =
                                        [root](PageRouteInfo route) {
                                            // Pushed over the workspace, not awaited.
                                            if (root)
                                                openRoute(*root, std::move(route), u"DeliveryPage.secondaryAction"_qs);
                                        },
                                },
                                parent);
    });
    pages.registerPage<DeliveryOrderDetailRoute>(
        [&locator](const DeliveryOrderDetailRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            return new DeliveryOrderDetailPage(router,
                                               DeliveryOrderDetailPageServices{
                                                   .orders = locator.get<api::MemberOrdersApi>(),
                                                   .delivery = locator.get<api::DeliveryApi>(),
                                                   .location = locator.tryGet<LocationService>(),
                                                   .navigation = locator.tryGet<NavigationService>(),
                                                   .tileUrlTemplate = config::ServiceSettings::mapTileUrl(),
                                                   .tileCacheDirectory = {},
                                               },
                                               args.orderId, parent);
        });
    pages.registerPage<HistoryOrdersRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new HistoryOrdersPage(router, locator.get<api::DeliveryApi>(), parent);
    });
}

} // namespace porlu::features::rider
