/*
 * Connects the sign-in pages to the router by gathering their services from the locator and
 * registering one factory per route. The factories look services up when a page is built, not when
 * registerAuth runs, so the services may be registered after it. The locator is captured by
 * reference and must outlive every use of those factories.
 */
#include "features/auth/auth_feature.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/unified_auth_manager.h"
#include "core/di/service_locator.h"
#include "core/providers/language_provider.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/url_launcher.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_services.h"
#include "features/auth/presentation/auth_flow_pages.h"

#include "porlu/api/api/login_methods_api.h"

namespace porlu::features::auth {

using namespace core;

LoginPageServices loginPageServices(ServiceLocator &locator)
{
    // The password and Telegram parts both get this one manager, so they act on the same sign-in
    // state.
    UnifiedAuthManager &manager = locator.get<UnifiedAuthManager>();
    // The language, theme preferences and guest cart transfer come through tryGet and are the
    // optional ones; the rest come through get.
    return LoginPageServices{
        .auth = locator.get<IAuthService>(),
        .login = LoginServices{.manager = manager,
                               .preferences = locator.get<UserPreferences>(),
                               .oauth2 = locator.get<OAuth2Service>(),
                               .secureStore = locator.get<ISecureStore>(),
                               .store = locator.get<IKeyValueStore>()},
        .telegram = TelegramLoginServices{.manager = manager, .urlLauncher = locator.get<IUrlLauncher>()},
        .loginMethods = locator.get<api::LoginMethodsApi>(),
        .language = locator.tryGet<LanguageProvider>(),
        .themePreferences = locator.tryGet<UserPreferences>(),
        .guestCartTransfer = locator.tryGet<IGuestCartTransfer>(),
    };
}

void registerAuth(ServiceLocator &locator, PageRegistry &pages)
{
    pages.registerPage<LoginRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new LoginPage(router, loginPageServices(locator), parent);
    });
    pages.registerPage<ForgotPasswordRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new ForgotPasswordPage(router, locator.get<IAuthService>(), parent);
    });
    // Unlike the other pages, this one needs the route's own data, to read the query.
    pages.registerPage<ResetPasswordRoute>([](const RouteData &data, AppRouter &router, QWidget *parent) -> QWidget * {
        std::optional<QString> token;
        // A link without the parameter gives an invalid QVariant and the page receives nullopt;
        // "?token=abc" gives it "abc". A blank value is passed on as it is, and ResetPasswordPage
        // treats it like a missing one.
        const QVariant value = data.route.queryParams().value(u"token"_qs);
        if (value.isValid() && !value.isNull())
            token = value.toString();
        return new ResetPasswordPage(router, token, parent);
    });
    pages.registerPage<OAuth2CallbackRoute>(
        [](AppRouter &router, QWidget *parent) -> QWidget * { return new OAuth2CallbackPage(router, parent); });
}

} // namespace porlu::features::auth
