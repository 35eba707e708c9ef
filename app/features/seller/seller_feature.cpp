/*
 * Puts the seller area's pages on their routes and hands each page the services it works with.
 * Mostly builders are stored here; they fetch services when they run, through get where a page
 * needs one and tryGet where it may receive null. The workspace shell receives callbacks instead
 * of finished tabs: it asks for a tab, and for products, orders and the wallet the answer comes
 * from running that route's builder in the same registry. A tab and its standalone page therefore
 * share one builder. The locator and the registry are captured by reference, so both must outlive
 * the stored builders.
 */
#include "features/seller/seller_feature.h"

#include "core/services/user_preferences.h"

#include "features/seller/presentation/analytics/seller_analytics_page.h"
#include "features/seller/presentation/analytics/seller_analytics_provider.h"
#include "features/seller/presentation/application/seller_application_page.h"
#include "features/seller/presentation/creator_contents/seller_creator_contents_page.h"
#include "features/seller/presentation/messages/seller_message_page.h"
#include "features/seller/presentation/order_detail/seller_order_detail_page.h"
#include "features/seller/presentation/orders/seller_order_management_page.h"
#include "features/seller/presentation/product/seller_product_page.h"
#include "features/seller/presentation/products/seller_product_management_page.h"
#include "features/seller/presentation/rating/seller_rating_page.h"
#include "features/seller/presentation/seller_guidelines_page.h"
#include "features/seller/presentation/seller_home_page.h"
#include "features/seller/presentation/seller_home_tab_page.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_service.h"
#include "core/auth/auth_state.h"
#include "core/di/service_locator.h"
#include "core/navigation/home_tab_pages.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/geocoder.h"
#include "core/services/key_value_store.h"
#include "core/services/location_service.h"
#include "core/services/notification_service.h"
#include "core/services/sse/sse_service.h"
#include "core/services/url_launcher.h"
#include "core/ui_kit/app_text_field.h"
#include "porlu/api/api/member_disputes_api.h"
#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api/reviews_api.h"
#include "porlu/api/api/seller_creator_content_controller_api.h"
#include "porlu/api/api/stores_api.h"
#include "porlu/api/model/user_info.h"
#include "porlu/config/service_settings.h"

#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// The page registered for a child route of the shell, built as the router would build it; null while no
// area has registered one.
template<class Route>
QWidget *registeredPage(PageRegistry &pages, AppRouter &router)
{
    if (!pages.hasPage<Route>())
        return nullptr;
    // Stands in for a real navigation: the route is default-constructed and the path is the
    // route's own constant, so a page built this way receives no arguments. The null parent leaves
    // the new widget to whoever asked for it.
    RouteData data;
    data.route = Route();
    data.path = Route::path.toString();
    return pages.build(Route::page(), data, router, nullptr);
}

// The frame of a tab whose page comes from elsewhere; its object name says which tab it is.
QWidget *wrapped(QWidget *page, const QString &objectName)
{
    // Null passes straight through, so a tab without a page stays null instead of turning into an
    // empty frame with a name.
    if (!page)
        return nullptr;
    auto *wrapper = new QWidget;
    wrapper->setObjectName(objectName);
    auto *column = new QVBoxLayout(wrapper);
    column->setContentsMargins(0, 0, 0, 0);
    // Adding the page to the layout makes the wrapper its parent, so the page is deleted together
    // with the wrapper.
    column->addWidget(page);
    return wrapper;
}

// Nothing built here is remembered, so a caller that wants to show the same tab again has to keep
// the widget. Null is a normal answer: the tab has no case below, its route has no registered
// page, or there is no profile provider.
QWidget *sellerTab(UnifiedTabType tab, ServiceLocator &locator, PageRegistry &pages, AppRouter &router)
{
    switch (tab) {
    case UnifiedTabType::sellerHome:
        // Creating this page starts its first load, so asking for the tab already sends requests.
        // Where no UserPreferences is registered the page gets null and has no live chat total to
        // follow.
        return new SellerHomeTabPage(router, locator.get<api::MemberOrdersApi>(), locator.get<IAuthService>(),
                                     locator.tryGet<UserPreferences>());
    case UnifiedTabType::products:
        return wrapped(registeredPage<SellerProductManagementRoute>(pages, router), u"sellerProductsTabPage"_qs);
    // Orders and wallet come back bare, without the named frame that products and profile get.
    // registerSeller does not register SellerWalletRoute, so the wallet tab stays null unless
    // another area does.
    case UnifiedTabType::sellerOrders: return registeredPage<SellerOrderManagementRoute>(pages, router);
    case UnifiedTabType::wallet: return registeredPage<SellerWalletRoute>(pages, router);
    case UnifiedTabType::profile: {
        // The profile page is made by whichever IProfileTabPage the locator holds; the SELLER
        // argument tells it which home page it is being built for.
        IProfileTabPage *provider = locator.tryGet<IProfileTabPage>();
        return provider ? wrapped(provider->createTabPage(api::UserInfoDefaultHomePageEnum::SELLER, router, nullptr),
                                  u"sellerProfileTabPage"_qs)
                        : nullptr;
    }
    default: return nullptr;
    }
}

// What a page pushed over the workspace runs for its back button.
std::function<void()> popOf(AppRouter &router)
{
    // QPointer becomes null when the router is destroyed, so a back press that comes later does
    // nothing. A captured reference could not be tested like that.
    QPointer<AppRouter> root(&router);
    return [root] {
        if (root)
            root->pop();
    };
}

} // namespace

// The page registrations may stand in any order. The shell comes first although it uses the
// message, order and product routes, because it looks them up when a tab is requested and not
// while it is being registered.
void registerSeller(ServiceLocator &locator, PageRegistry &pages)
{
    // A provider already in the locator is kept, so a second call, or a registration made earlier
    // elsewhere, is not replaced.
    if (!locator.isRegistered<SellerAnalyticsProvider>()) {
        // StoresApi and AuthState are fetched inside the factory, so they may be registered after
        // this call as long as they are present when the provider is built.
        locator.registerLazySingleton<SellerAnalyticsProvider>([&locator] {
            return std::make_unique<SellerAnalyticsProvider>(locator.get<api::StoresApi>(), locator.get<AuthState>());
        });
    }
    // The shell's builder takes the whole RouteData because SellerShellTarget::of works out its
    // target from it. Pages without arguments take just the router and the parent; the order
    // detail and product pages take typed route arguments.
    pages.registerPage<SellerHomeRoute>(
        [&locator, &pages](const RouteData &data, AppRouter &router, QWidget *parent) -> QWidget * {
            QPointer<AppRouter> root(&router);
            return new SellerHomePage(SellerShellTarget::of(data),
                                      SellerHomePageServices{
                                          .buildTab = [&locator, &pages, &router](UnifiedTabType tab) -> QWidget * {
                                              return sellerTab(tab, locator, pages, router);
                                          },
                                          .buildMessages = [&pages, &router]() -> QWidget * {
                                              // Messages have no case in sellerTab, so the shell
                                              // gets them through a callback of their own, which
                                              // runs the SellerMessageRoute builder registered
                                              // below.
                                              return registeredPage<SellerMessageRoute>(pages, router);
                                          },
                                          .open =
                                              [root](PageRouteInfo route) {
                                                  // A shortcut used after the router is gone is
                                                  // dropped. The route is moved because nothing needs
                                                  // it afterwards.
                                                  if (root)
                                                      openRoute(*root, std::move(route), u"SellerHomePage.shortcut"_qs);
                                              },
                                          .unread = locator.tryGet<UserPreferences>(),
                                      },
                                      parent);
        });
    // Runs for the route and for the shell's messages alike. The page gets neither a router nor a
    // back callback, which is why the router parameter has no name.
    pages.registerPage<SellerMessageRoute>([&locator](AppRouter &, QWidget *parent) -> QWidget * {
        return new SellerMessagePage(
            SellerMessagePageServices{
                .notifications = locator.get<NotificationService>(),
                .events = locator.tryGet<SseService>(),
            },
            parent);
    });
    // Also fills the orders tab, in which case the parent arrives as null. The live event source
    // is optional here and in the other pages that take one.
    pages.registerPage<SellerOrderManagementRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new SellerOrderManagementPage(
            SellerOrderManagementServices{
                .orders = locator.get<api::MemberOrdersApi>(),
                .auth = locator.get<IAuthService>(),
                .events = locator.tryGet<SseService>(),
                .router = router,
            },
            parent);
    });
    // The provider belongs to the locator and not to the page, so closing the page does not
    // destroy it.
    pages.registerPage<SellerAnalyticsRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new SellerAnalyticsPage(locator.get<SellerAnalyticsProvider>(), popOf(router), parent);
    });
    pages.registerPage<SellerRatingRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new SellerRatingPage(SellerRatingPageServices{.reviews = locator.get<api::ReviewsApi>()}, popOf(router),
                                    parent);
    });
    pages.registerPage<SellerOrderDetailRoute>(
        [&locator](const SellerOrderDetailRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // This page receives the router itself, so it needs no popOf callback. The image
            // picker and the event source may be null; the other services are taken with get.
            return new SellerOrderDetailPage(router,
                                             SellerOrderDetailPageServices{
                                                 .orders = locator.get<api::MemberOrdersApi>(),
                                                 .disputes = locator.get<api::MemberDisputesApi>(),
                                                 .uploads = locator.get<FileUploadService>(),
                                                 .launcher = locator.get<IUrlLauncher>(),
                                                 .picker = locator.tryGet<IImageFilePicker>(),
                                                 .events = locator.tryGet<SseService>(),
                                             },
                                             args.orderId, parent);
        });
    // Asks for AuthService itself, while the home tab and the order list ask for IAuthService, so
    // the locator has to be able to supply both types.
    pages.registerPage<SellerApplicationRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new SellerApplicationPage(
            SellerApplicationServices{
                .stores = locator.get<api::StoresApi>(),
                .auth = locator.get<AuthService>(),
                .router = router,
            },
            parent);
    });
    // The services struct holds `stores` as a pointer, but here it is the address of what get
    // returns, so this page is given a non-null one.
    pages.registerPage<SellerCreatorContentsRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new SellerCreatorContentsPage(
            SellerCreatorContentsPageServices{.contents = locator.get<api::SellerCreatorContentControllerApi>(),
                                              .stores = &locator.get<api::StoresApi>()},
            popOf(router), parent);
    });
    pages.registerPage<SellerProductRoute>(
        [&locator](const SellerProductRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The map tile address is read each time a page is built, not once at registration.
            // The clock is passed as null and the tile cache directory as empty, so neither is
            // chosen here.
            return new SellerProductRoutePage(
                SellerProductPageServices{
                    .products = locator.get<api::ProductsApi>(),
                    .uploads = locator.get<FileUploadService>(),
                    .router = router,
                    .form =
                        ProductFormServices{
                            .preferences = locator.get<IKeyValueStore>(),
                            .positions = locator.get<IPositionSource>(),
                            .forwardGeocoder = locator.get<IForwardGeocoder>(),
                            .reverseGeocoder = locator.get<IReverseGeocoder>(),
                            .imagePicker = locator.tryGet<IImageFilePicker>(),
                            .tileUrlTemplate = config::ServiceSettings::mapTileUrl(),
                            .tileCacheDirectory = {},
                        },
                    .clock = nullptr,
                },
                args.productId, parent);
        });
    // Fills the products tab too, where sellerTab puts the page inside the named frame; opened
    // through its route, it has no such frame.
    pages.registerPage<SellerProductManagementRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new SellerProductManagementPage(
            SellerProductManagementServices{
                .stores = locator.get<api::StoresApi>(),
                .products = locator.get<api::ProductsApi>(),
                .router = router,
                .events = locator.tryGet<SseService>(),
                .clock = nullptr,
            },
            parent);
    });
    // This page needs no services, so its builder captures nothing. Its back callback has the same
    // guard as popOf.
    pages.registerPage<SellerGuidelinesRoute>([](AppRouter &router, QWidget *parent) -> QWidget * {
        QPointer<AppRouter> root(&router);
        return new SellerGuidelinesPage(
            [root] {
                if (root)
                    root->pop();
            },
            parent);
    });
}

} // namespace porlu::features::seller
