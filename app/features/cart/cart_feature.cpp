/*
 * Wires the guest cart, its transfer into an account and the cart page into the service locator.
 * Registration builds none of them: the factories run on first use and fetch their own
 * dependencies then. They hold the locator by reference, so it must outlive every registration
 * made here.
 */
#include "features/cart/cart_feature.h"

#include "core/app/app_foreground_notifier.h"
#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/product/cart_sign_in_prompt.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_services.h"
#include "features/cart/domain/services/guest_cart_service.h"
#include "features/cart/domain/services/guest_cart_transfer.h"
#include "features/cart/presentation/pages/cart_page.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/api/products_api.h"

namespace porlu::features::cart {

using namespace core;

namespace {

// What the sign-in page holds to move the guest cart into the account: the cart's services are built by the
// first move, after a sign-in, not when the page that may sign in is built.
class GuestCartTransferOnFirstUse final : public IGuestCartTransfer
{
public:
    explicit GuestCartTransferOnFirstUse(ServiceLocator &locator)
        : m_locator(locator)
    {}

    // Not a coroutine: it hands back the task of the real transfer, which the locator owns and
    // keeps alive while the task runs.
    QCoro::Task<int> moveToAccountCart() override { return m_locator.get<GuestCartTransfer>().moveToAccountCart(); }

private:
    ServiceLocator &m_locator;
};

} // namespace

// Resolves the services when it is called. Those taken with tryGet may be absent, and the page has
// to cope without them.
CartPageServices cartPageServices(ServiceLocator &locator)
{
    return CartPageServices{
        .cartApi = locator.get<api::DefaultApi>(),
        .preferences = locator.get<UserPreferences>(),
        .guestCart = locator.get<GuestCartService>(),
        .auth = locator.tryGet<IAuthService>(),
        .foreground = locator.tryGet<AppForegroundNotifier>(),
        .signInPrompt = locator.tryGet<ICartSignInPrompt>(),
        .products = locator.tryGet<api::ProductsApi>(),
    };
}

void registerCart(ServiceLocator &locator, PageRegistry &pages)
{
    locator.registerLazySingleton<GuestCartService>(
        [&locator] { return std::make_unique<GuestCartService>(locator.get<IKeyValueStore>()); });
    // Both names lead to one object. A second instance would have its own queue of changes, and
    // two changes could then overwrite each other in the same stored list.
    locator.registerLazyReference<IGuestCartService>(
        [&locator]() -> IGuestCartService & { return locator.get<GuestCartService>(); });
    locator.registerLazySingleton<GuestCartTransfer>([&locator] {
        return std::make_unique<GuestCartTransfer>(locator.get<GuestCartService>(), locator.get<api::DefaultApi>(),
                                                   locator.get<UserPreferences>(), locator.tryGet<IAuthService>());
    });
    locator.registerLazySingleton<IGuestCartTransfer>(
        [&locator] { return std::make_unique<GuestCartTransferOnFirstUse>(locator); });
    // Services are gathered each time a page is built, not at registration.
    pages.registerPage<CartRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new CartPage(router, cartPageServices(locator), parent);
    });
}

} // namespace porlu::features::cart
