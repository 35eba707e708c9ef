/*
 * Wires the product area into the application: services go into the ServiceLocator and page
 * builders into the PageRegistry, both through registerProduct. The lambdas that look services up
 * capture the locator by reference, so it must outlive them, and the lookups happen when they run,
 * not at registration. Service registrations first ask isRegistered, so one made earlier stays in
 * force. A page builder gathers what its page needs into a services struct, with get for what must
 * be there and tryGet for what may be absent.
 */
#include "features/product/product_feature.h"

#include "core/auth/auth_interfaces.h"
#include "core/data/repositories/product_repository.h"
#include "core/di/service_locator.h"
#include "core/navigation/home_tab_pages.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/favorite_service.h"
#include "core/services/key_value_store.h"
#include "core/services/location_service.h"
#include "core/services/product/cart_sign_in_prompt.h"
#include "core/services/product/product_quick_actions.h"
#include "core/services/product/store_purchase_views.h"
#include "core/services/url_launcher.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_services.h"
#include "features/product/presentation/cart_sign_in_prompt_view.h"
#include "features/product/presentation/pages/creator_subscriptions_page.h"
#include "features/product/presentation/pages/favorites_page.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/product/presentation/pages/product_purchase_confirm_page.h"
#include "features/product/presentation/pages/product_search_page.h"
#include "features/product/presentation/pages/public_product_preview_route_page.h"
#include "features/product/presentation/pages/user_product_detail_page.h"
#include "features/product/presentation/product_detail_views.h"
#include "features/product/presentation/store_purchase_views.h"
#include "features/product/services/launch_address.h"
#include "features/product/services/product_quick_action_service.h"
#include "features/product/services/product_recommendation_service.h"

#include "porlu/api/api/creator_content_controller_api.h"
#include "porlu/api/api/creator_subscription_controller_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api/product_board_api.h"
#include "porlu/api/api/products_api.h"

namespace porlu::features::product {

using namespace core;

namespace {

// What the product pages offer other areas: the store's purchase views, the cart's sign-in prompt, the kit's
// product views and the cards' quick add.
void registerProvidedServices(ServiceLocator &locator)
{
    // The guard keeps an IStorePurchaseViews that was registered before; the services below follow
    // the same rule.
    if (!locator.isRegistered<IStorePurchaseViews>())
        locator.registerLazySingleton<IStorePurchaseViews>(
            [] { return std::make_unique<ProductStorePurchaseViews>(); });
    if (!locator.isRegistered<ICartSignInPrompt>())
        locator.registerLazySingleton<ICartSignInPrompt>([] { return std::make_unique<ProductCartSignInPrompt>(); });
    if (!locator.isRegistered<IProductDetailViews>())
        locator.registerLazySingleton<IProductDetailViews>([] { return std::make_unique<ProductDetailViews>(); });
    // The services are looked up at each add; the guest cart only at a guest's add.
    if (!locator.isRegistered<IProductQuickActions>()) {
        // Two lambdas are nested here. The outer one builds the ProductQuickActions object; the
        // inner one is kept by that object and run at each addOneToCart. Creating the object
        // therefore needs neither the cart endpoint nor the preferences.
        locator.registerLazySingleton<IProductQuickActions>([&locator] {
            return std::make_unique<ProductQuickActions>([&locator] {
                // The struct holds plain pointers and owns nothing, so the services behind them
                // must stay alive until an add has finished. guestCart stays a lookup and may give
                // null, which addOneToCart tests for.
                return ProductQuickActionService::Services{
                    .cartApi = &locator.get<api::DefaultApi>(),
                    .preferences = &locator.get<UserPreferences>(),
                    .auth = &locator.get<IAuthService>(),
                    .guestCart = [&locator] { return locator.tryGet<IGuestCartService>(); },
                };
            });
        });
    }
}

// Resolves the quick actions on demand. The feed page gets this call wrapped in a lambda instead
// of a ready pointer, and the const result limits it to the interface's const methods.
const IProductQuickActions *quickActionsOf(ServiceLocator &locator)
{
    return &locator.get<IProductQuickActions>();
}

} // namespace

// The order of the blocks does not matter to the lookups, because the lambdas run later: the feed
// may ask for ILaunchAddress or IProductRecommendationService once this function is done. Services
// that are not registered here, such as FavoriteService or IKeyValueStore, must be in the locator
// by the time a page that takes them with get is built.
void registerProduct(ServiceLocator &locator, PageRegistry &pages)
{
    // A different launch address has to be registered before this call; a later one would find the
    // desktop address already in place.
    if (!locator.isRegistered<ILaunchAddress>())
        locator.registerLazySingleton<ILaunchAddress>([] { return std::make_unique<DesktopLaunchAddress>(); });
    registerProvidedServices(locator);
    // The recommendations of the pages that show a recommendation row.
    if (!locator.isRegistered<IProductRecommendationService>())
        locator.registerLazySingleton<IProductRecommendationService>(
            [&locator] { return std::make_unique<ProductRecommendationService>(locator.get<api::ProductsApi>()); });
    // Page builders return a raw pointer made with new and hand the page its parent. With a null
    // parent the caller has to take charge of the widget.
    pages.registerPage<ProductSearchRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        // A repository of its own for each visit, as the page's state is.
        std::shared_ptr<ProductRepository> repository = ProductRepository::create(locator.get<api::ProductsApi>());
        // The repository is moved in, so this builder keeps no reference to it after the page is
        // made. location may be null, while the store and the launch address are required.
        return new ProductSearchPage(router,
                                     ProductSearchPageServices{
                                         .repository = std::move(repository),
                                         .store = locator.get<IKeyValueStore>(),
                                         .location = locator.tryGet<LocationService>(),
                                         .launchAddress = &locator.get<ILaunchAddress>(),
                                     },
                                     parent);
    });
    // This route carries arguments, so its builder takes them ahead of the router; the page
    // receives the product's id, not a loaded product.
    pages.registerPage<UserProductDetailRoute>(
        [&locator](const UserProductDetailRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The kit is optional for this page: the pointer is tested below, and an empty
            // KitServices is passed when there is none.
            const KitServices *kit = locator.tryGet<KitServices>();
            // tokens and auth may be null. The cart and creator endpoints are resolved now, but
            // boardApi is a lookup that runs only when called, so an absent board endpoint does
            // not stop the page from being built.
            return new UserProductDetailPage(
                router, args.productId, args.isFromSellerManagement,
                UserProductDetailPageServices{
                    .products = locator.get<api::ProductsApi>(),
                    .preferences = locator.get<UserPreferences>(),
                    .favorites = locator.get<FavoriteService>(),
                    .recommendations = locator.get<IProductRecommendationService>(),
                    .tokens = locator.tryGet<ITokenManager>(),
                    .kit = kit ? *kit : KitServices{},
                    .cartApi = &locator.get<api::DefaultApi>(),
                    .auth = locator.tryGet<IAuthService>(),
                    .creatorSubscriptions = &locator.get<api::CreatorSubscriptionControllerApi>(),
                    .creatorContents = &locator.get<api::CreatorContentControllerApi>(),
                    .boardApi = [&locator] { return locator.tryGet<api::ProductBoardApi>(); },
                },
                parent);
        });
    // The favourites, the public product preview and the creator subscriptions.
    pages.registerPage<FavoritesRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new FavoritesPage(router, FavoritesPageServices{.favorites = locator.get<FavoriteService>()}, parent);
    });
    // Opened by product id like the product page, but with far fewer services: no preferences,
    // favourites or cart endpoint are looked up, so the preview can be built without them.
    pages.registerPage<PublicProductPreviewRoute>(
        [&locator](const PublicProductPreviewRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The same fallback as on the product page: without a registered kit the preview gets
            // an empty KitServices.
            const KitServices *kit = locator.tryGet<KitServices>();
            return new PublicProductPreviewRoutePage(router, args.productId,
                                                     PublicProductPreviewPageServices{
                                                         .products = locator.get<api::ProductsApi>(),
                                                         .auth = locator.tryGet<IAuthService>(),
                                                         .kit = kit ? *kit : KitServices{},
                                                     },
                                                     parent);
        });
    pages.registerPage<CreatorSubscriptionsRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        // The endpoint class goes straight into the page, with no repository between them as the
        // search page has.
        return new CreatorSubscriptionsPage(
            router,
            CreatorSubscriptionsPageServices{.subscriptions = locator.get<api::CreatorSubscriptionControllerApi>()},
            parent);
    });
    // Buy now: the product page opens it with the product, the chosen SKU and the quantity.
    pages.registerPage<ProductPurchaseConfirmRoute>(
        [&locator](const ProductPurchaseConfirmRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The product travels whole in the route's arguments, unlike the two id-based pages
            // above. All four services are taken with get, auth included, where the product page
            // accepts a missing one.
            return new ProductPurchaseConfirmPage(router, args.product, args.selectedSku, args.quantity,
                                                  ProductPurchaseConfirmPageServices{
                                                      .ordersApi = locator.get<api::MemberOrdersApi>(),
                                                      .productsApi = locator.get<api::ProductsApi>(),
                                                      .auth = locator.get<IAuthService>(),
                                                      .preferences = locator.get<IKeyValueStore>(),
                                                  },
                                                  parent);
        });
    // The first tab of every buyer home shell.
    if (!locator.isRegistered<IProductFeedTabPage>()) {
        // The feed is registered as a service and not under a route. The locator keeps the builder
        // object, and the builder's lambda makes a new ProductListPage at each call, for the
        // router and parent it is given.
        locator.registerLazySingleton<IProductFeedTabPage>([&locator] {
            return std::make_unique<HomeTabPageBuilder<IProductFeedTabPage>>(
                [&locator](AppRouter &router, QWidget *parent) {
                    // KitServices is taken with get, so there is no empty one to fall back on
                    // here; location and urlLauncher may be null. quickActions defers twice:
                    // quickActionsOf runs when the lambda is called, and the cart services behind
                    // it are looked up at the add, so building the feed needs neither.
                    return new ProductListPage(router,
                                               ProductListPageServices{
                                                   .productsApi = locator.get<api::ProductsApi>(),
                                                   .preferences = locator.get<UserPreferences>(),
                                                   .favorites = locator.get<FavoriteService>(),
                                                   .recommendations = locator.get<IProductRecommendationService>(),
                                                   .kit = locator.get<KitServices>(),
                                                   .location = locator.tryGet<LocationService>(),
                                                   .launchAddress = &locator.get<ILaunchAddress>(),
                                                   .urlLauncher = locator.tryGet<IUrlLauncher>(),
                                                   .quickActions = [&locator] { return quickActionsOf(locator); },
                                               },
                                               parent);
                });
        });
    }
}

} // namespace porlu::features::product
