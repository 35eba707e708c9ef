/*
 * Binds the checkout route to a factory that builds the page from located services and the decoded
 * route items.
 */
#include "features/checkout/checkout_feature.h"

#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "features/checkout/presentation/pages/checkout_page.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api/products_api.h"

namespace porlu::features::checkout {

using namespace core;

void registerCheckout(ServiceLocator &locator, PageRegistry &pages)
{
    // The services are looked up each time a page is built, not during registration. The closure
    // holds the locator by reference, so the locator must outlive every call of the factory.
    pages.registerPage<CheckoutRoute>(
        [&locator](const CheckoutRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            return new CheckoutPage(router,
                                    CheckoutPageServices{
                                        .orders = locator.get<api::MemberOrdersApi>(),
                                        .products = locator.get<api::ProductsApi>(),
                                        .auth = locator.tryGet<IAuthService>(),
                                    },
                                    CheckoutPage::decodeRouteItems(args.items), parent);
        });
}

} // namespace porlu::features::checkout
