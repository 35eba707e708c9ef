/*
 * Connects the store's pages to the router by giving the page registry one factory per route. A
 * factory runs when its page is needed and gathers that page's services from the locator at that
 * moment, so most services need not exist while the routes are being registered. Services fetched
 * with `get` are required by the page, while those fetched with `tryGet` may be absent and arrive
 * as null. The factories hold the locator by reference, so it must outlive the registry and the
 * pages. Alongside the routes, a watch on the signed-in user clears the text waiting for the
 * storefront preview.
 */
#include "features/store/store_feature.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_state.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/geocoder.h"
#include "core/services/location_service.h"
#include "core/services/product/product_quick_actions.h"
#include "core/services/product/store_purchase_views.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_services.h"
#include "features/store/presentation/public_store_preview_route_page.h"
#include "features/store/presentation/public_storefront_home_page.h"
#include "features/store/presentation/store_settings/seller_store_settings_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_edit_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_preview_page.h"
#include "features/store/presentation/user_store_route_page.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api/storefront_home_api.h"
#include "porlu/api/api/stores_api.h"
#include "porlu/config/service_settings.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace porlu::features::store {

using namespace core;

namespace {

// Falls back to a default-constructed set when none is registered, so a page can be built without
// kit services.
KitServices kitServicesOf(ServiceLocator &locator)
{
    const KitServices *kit = locator.tryGet<KitServices>();
    return kit ? *kit : KitServices{};
}

UserStorePageServices userStoreServices(ServiceLocator &locator)
{
    // The quick actions are passed as a function and looked up at each call, so the product area
    // may register them after this page is built. This one uses `get`, so they have to be
    // registered by the time it is called.
    return UserStorePageServices{
        .stores = locator.get<api::StoresApi>(),
        .products = locator.get<api::ProductsApi>(),
        .posts = locator.get<api::DefaultApi>(),
        .preferences = locator.get<UserPreferences>(),
        .tokens = locator.tryGet<ITokenManager>(),
        .purchaseViews = locator.tryGet<IStorePurchaseViews>(),
        .kit = kitServicesOf(locator),
        // Registered by the product area.
        .quickActions = [&locator] { return &locator.get<IProductQuickActions>(); },
    };
}

// Bundles what the settings page needs for images, the address map and live events. The event
// stream, the image picker, the position source and both geocoders are optional; the store, upload
// and storefront services are required. The router is passed by address and is not owned by the
// bundle.
SellerStoreSettingsServices storeSettingsServices(ServiceLocator &locator, AppRouter &router)
{
    return SellerStoreSettingsServices{
        .stores = locator.get<api::StoresApi>(),
        .events = locator.tryGet<SseService>(),
        .uploads =
            StoreImageUploadServices{
                .uploads = &locator.get<FileUploadService>(),
                .picker = locator.tryGet<IImageFilePicker>(),
                .clock = nullptr,
            },
        .map =
            StoreAddressMapServices{
                .positions = locator.tryGet<IPositionSource>(),
                .forwardGeocoder = locator.tryGet<IForwardGeocoder>(),
                .reverseGeocoder = locator.tryGet<IReverseGeocoder>(),
                .tileUrlTemplate = config::ServiceSettings::mapTileUrl(),
                .tileCacheDirectory = {},
            },
        .storefrontHomes = &locator.get<api::StorefrontHomeApi>(),
        .router = &router,
    };
}

// The preview's hand-over text and seller never reach another account: cleared at sign-out and whenever the
// signed-in user changes.
void watchStorefrontHomeUser(ServiceLocator &locator)
{
    // Set before the check for an auth state, so the sign-out clean-up is in place even when there
    // is no state to watch.
    setSignOutCleanUp(u"storefrontHomePreview"_qs, [] { SellerStorefrontHomePreviewPage::clearPending(); });
    AuthState *state = locator.tryGet<AuthState>();
    // Remembers the watched state across calls, so registering twice with the same state does not
    // connect twice. The pointer turns null when that state is destroyed, and a new state is then
    // watched even if it sits at the same address.
    static QPointer<AuthState> watched;
    if (!state || watched == state)
        return;
    watched = state;
    // The last user must survive from one signal to the next, so it lives in shared memory held by
    // the connected lambda. It starts with the current user, so the first signal has something to
    // compare with.
    auto lastUser = std::make_shared<std::optional<QString>>(state->userId());
    // The state is also the context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(state, &AuthState::changed, state, [state, lastUser] {
        // A change that keeps the same user signed in, from "a" to "a", leaves the pending preview
        // alone. A change from "a" to "b" clears it, and so does a signal without a signed-in
        // user, even if the id is still "a".
        if (state->isAuthenticated() && state->userId() == *lastUser)
            return;
        *lastUser = state->userId();
        SellerStorefrontHomePreviewPage::clearPending();
    });
}

// The home, editor and preview pages share one storefront API from the locator. The watch is
// started first, so the clean-up is in place before the preview page can be opened.
void registerStorefrontHomePages(ServiceLocator &locator, PageRegistry &pages)
{
    watchStorefrontHomeUser(locator);
    pages.registerPage<SellerStorefrontHomeRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new SellerStorefrontHomePage(router, locator.get<api::StorefrontHomeApi>(), parent);
    });
    pages.registerPage<SellerStorefrontHomeEditRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new SellerStorefrontHomeEditPage(router, locator.get<api::StorefrontHomeApi>(), parent);
    });
    pages.registerPage<SellerStorefrontHomePreviewRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        // The preview needs more than the other two: its renderer shows live products, so it also
        // takes the catalogue search, the router and the purchase services. The quick actions are
        // looked up when called and may be null here.
        return new SellerStorefrontHomePreviewPage(
            router,
            SellerStorefrontHomePreviewServices{
                .storefrontHomes = locator.get<api::StorefrontHomeApi>(),
                .renderer =
                    StorefrontHomeRendererServices{
                        .products = &locator.get<api::ProductsApi>(),
                        .router = &router,
                        .purchaseViews = locator.tryGet<IStorePurchaseViews>(),
                        // Registered by the product area.
                        .quickActions = [&locator] { return locator.tryGet<IProductQuickActions>(); },
                    },
            },
            parent);
    });
}

} // namespace

// The auth state is looked up during this call, so it has to be registered beforehand for the user
// watch to start. The services of the pages are looked up later, by the factories.
void registerStore(ServiceLocator &locator, PageRegistry &pages)
{
    registerStorefrontHomePages(locator, pages);
    // This factory also takes the route data, which the page receives next to the seller's id from
    // the path arguments.
    pages.registerPage<UserStoreRoute>([&locator](const UserStoreRouteArgs &args, const RouteData &data,
                                                  AppRouter &router, QWidget *parent) -> QWidget * {
        const qint64 sellerId = args.sellerId;
        return new UserStoreRoutePage(router, data, sellerId, userStoreServices(locator), parent);
    });
    pages.registerPage<PublicStorePreviewRoute>(
        [&locator](const PublicStorePreviewRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            const qint64 sellerId = args.sellerId;
            // The preview takes no quick actions or purchase views; the auth service is optional.
            return new PublicStorePreviewRoutePage(router, sellerId,
                                                   PublicStorePreviewPageServices{
                                                       .stores = locator.get<api::StoresApi>(),
                                                       .products = locator.get<api::ProductsApi>(),
                                                       .posts = locator.get<api::DefaultApi>(),
                                                       .auth = locator.tryGet<IAuthService>(),
                                                       .kit = kitServicesOf(locator),
                                                   },
                                                   parent);
        });
    pages.registerPage<PublicStorefrontHomeRoute>(
        [&locator](const PublicStorefrontHomeRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            const qint64 sellerId = args.sellerId;
            // Gets the same renderer services as the seller's own preview, so product blocks have
            // the same search, navigation and quick add available in both. Keep the two sets in
            // step when a service is added.
            return new PublicStorefrontHomePage(
                router, sellerId,
                PublicStorefrontHomePageServices{
                    .storefrontHomes = locator.get<api::StorefrontHomeApi>(),
                    .renderer =
                        StorefrontHomeRendererServices{
                            .products = &locator.get<api::ProductsApi>(),
                            .router = &router,
                            .purchaseViews = locator.tryGet<IStorePurchaseViews>(),
                            // Registered by the product area.
                            .quickActions = [&locator] { return locator.tryGet<IProductQuickActions>(); },
                        },
                },
                parent);
        });
    pages.registerPage<SellerStoreSettingsRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        // The page keeps the callback below, which could run after the router is gone. The guarded
        // pointer turns null in that case, and closing then does nothing.
        QPointer<AppRouter> root(&router);
        return new SellerStoreSettingsPage(
            storeSettingsServices(locator, router),
            [root] {
                if (root)
                    root->pop();
            },
            parent);
    });
}

} // namespace porlu::features::store
