/*
 * Ties the sign-in routes to factories that build their pages. Registration creates no page: each
 * factory runs when the registry calls it, and hands the new widget to the given parent.
 */
#include "core/auth/presentation/auth_pages.h"

#include "core/auth/presentation/auth_flow_pages.h"
#include "core/auth/presentation/login_page.h"
#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"

namespace porlu::core {

// Two of the factories keep a reference to `locator`, so it must outlive their use by the
// registry.
void registerAuthPages(ServiceLocator &locator)
{
    PageRegistry &registry = PageRegistry::instance();
    registry.registerPage<LoginRoute>([&locator](const RouteData &, const std::shared_ptr<const RouteArgs> &,
                                                       AppRouter &router, QWidget *parent) -> QWidget * {
        return new LoginPage(router, locator, parent);
    });
    registry.registerPage<ForgotPasswordRoute>(
                          [&locator](const RouteData &, const std::shared_ptr<const RouteArgs> &, AppRouter &router,
                                     QWidget *parent) -> QWidget * { return new ForgotPasswordPage(router, locator, parent); });
    registry.registerPage<ResetPasswordRoute>([](const RouteData &data, const std::shared_ptr<const RouteArgs> &,
                                                       AppRouter &router, QWidget *parent) -> QWidget * {
        std::optional<QString> token;
        const QVariant value = data.route.queryParams().value(u"token"_qs);
        // A missing or null parameter leaves `token` unset, so the page can tell a link without a
        // token from one that carries a value.
        if (value.isValid() && !value.isNull())
            token = value.toString();
        return new ResetPasswordPage(router, token, parent);
    });
    // The callback's route data is not passed on; this page receives just the router and its
    // parent.
    registry.registerPage<OAuth2CallbackRoute>(
                          [](const RouteData &, const std::shared_ptr<const RouteArgs> &, AppRouter &router,
                             QWidget *parent) -> QWidget * { return new OAuth2CallbackPage(router, parent); });
}

} // namespace porlu::core
