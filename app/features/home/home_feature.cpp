/*
 * Registers the buyer home and decides what fills each of its tabs. When the route opens, the page
 * receives its services and a buildTab callback; the callback asks the locator for the provider of
 * a tab and lets it create the page. A tab that belongs to an account is replaced by a sign-in
 * page while no token is stored.
 */
#include "features/home/home_feature.h"

#include "features/home/presentation/guest_sign_in_tab.h"
#include "features/home/presentation/user_home_page.h"

#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/navigation/home_tab_pages.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/user_preferences.h"
#include "porlu/api/model/user_info.h"

namespace porlu::features::home {

using namespace core;

namespace {

// A provider that is not registered gives null instead of an error, and UserHomePage then shows an
// empty page in that tab. The page is created without a parent, so the caller has to adopt it.
template<class Interface>
QWidget *providedTab(ServiceLocator &locator, AppRouter &router)
{
    Interface *provider = locator.tryGet<Interface>();
    return provider ? provider->createTabPage(router, nullptr) : nullptr;
}

// The buyer shell shows the profile tab in the buyer's role.
QWidget *buyerProfileTab(ServiceLocator &locator, AppRouter &router)
{
    IProfileTabPage *provider = locator.tryGet<IProfileTabPage>();
    return provider ? provider->createTabPage(api::UserInfoDefaultHomePageEnum::BUYER, router, nullptr) : nullptr;
}

// Signed out: no token is stored, so the tabs of an account have nothing to show.
bool isGuest(ServiceLocator &locator)
{
    // Without a preferences service nobody is treated as a guest, and the account tabs are built
    // as usual.
    UserPreferences *preferences = locator.tryGet<UserPreferences>();
    if (!preferences)
        return false;
    const std::optional<QString> token = preferences->getTokenSync();
    // A token of blanks only, such as "  ", counts as none.
    return !token || token->trimmed().isEmpty();
}

} // namespace

// The locator is captured by reference in the page builder, so it must live as long as the
// registry can open this route.
void registerHome(ServiceLocator &locator, PageRegistry &pages)
{
    pages.registerPage<UserHomeRoute>(
        [&locator](const UserHomeRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The two services are fetched with get() because the page cannot do without them,
            // while tab providers are optional and use tryGet().
            return new UserHomePage(args.initialTab,
                                    UserHomePageServices{
                                        .auth = locator.get<IAuthService>(),
                                        .store = locator.get<IKeyValueStore>(),
                                        .buildTab = [&locator, &router](UnifiedTabType tab) -> QWidget * {
                                            // Asked each time a tab is built, not once at
                                            // registration, so a tab built after signing in gets
                                            // its real page. The product tab is left out of the
                                            // test and stays open to guests.
                                            if (tab != UnifiedTabType::product && isGuest(locator))
                                                return new GuestSignInTab(router);
                                            switch (tab) {
                                            case UnifiedTabType::product:
                                                return providedTab<IProductFeedTabPage>(locator, router);
                                            case UnifiedTabType::orders:
                                                return providedTab<IOrdersTabPage>(locator, router);
                                            case UnifiedTabType::wallet:
                                                return providedTab<IWalletTabPage>(locator, router);
                                            case UnifiedTabType::profile: return buyerProfileTab(locator, router);
                                            default: return nullptr;
                                            }
                                        },
                                    },
                                    parent);
        });
}

} // namespace porlu::features::home
