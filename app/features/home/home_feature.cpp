#include "features/home/home_feature.h"

#include "features/home/presentation/user_home_page.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_service.h"
#include "core/di/service_locator.h"
#include "core/navigation/home_tab_pages.h"
#include "features/profile/presentation/pages/profile/profile_settings_actions.h"
#include "features/profile/presentation/state/display_settings.h"
#include "features/profile/presentation/state/profile_data.h"
#include "core/providers/avatar_provider.h"
#include "core/providers/language_provider.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/services/version_check_service.h"
#include "core/utils/logger_config.h"

namespace porlu::features::home {

using namespace core;

namespace {

template<class Interface>
QWidget *providedTab(ServiceLocator &locator, AppRouter &router)
{
    Interface *provider = locator.tryGet<Interface>();
    return provider ? provider->createTabPage(router, nullptr) : nullptr;
}

QWidget *buyerProfileTab(ServiceLocator &locator, AppRouter &router)
{
    IKeyValueStore *store = &locator.get<IKeyValueStore>();
    return createProfilePage(api::UserInfoDefaultHomePageEnum::BUYER,
                             ProfilePageServices{
                                 .preferences = locator.get<UserPreferences>(),
                                 .store = *store,
                                 .auth = locator.get<IAuthService>(),
                                 .avatars = locator.get<AvatarProvider>(),
                                 .profile = locator.get<ProfileDataProvider>(),
                                 .displaySettings = locator.get<DisplaySettingsNotifier>(),
                                 .language = locator.get<LanguageProvider>(),
                                 .router = router,
                             },
                             ProfileSettingsServices{
                                 .auth = locator.get<AuthService>(),
                                 .secureStore = locator.get<ISecureStore>(),
                                 .logs = locator.get<PwaLogUploadService>(),
                                 .appVersion = AppVersionService::instance(),
                                 .makeVersionService = [store] { return std::make_unique<VersionService>(store); },
                             });
}

} // namespace

void registerHome(ServiceLocator &locator, PageRegistry &pages)
{
    pages.registerPage<UserHomeRoute>([&locator](const RouteData &, const std::shared_ptr<const RouteArgs> &args,
                                                 AppRouter &router, QWidget *parent) -> QWidget * {
        const auto *homeArgs = dynamic_cast<const UserHomeRouteArgs *>(args.get());
        return new UserHomePage(homeArgs ? homeArgs->initialTab : std::nullopt,
                                UserHomePageServices{
                                    .auth = locator.get<IAuthService>(),
                                    .store = locator.get<IKeyValueStore>(),
                                    .buildTab = [&locator, &router](UnifiedTabType tab) -> QWidget * {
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
