/*
 * Connects the profile feature to the application: shared state and the profile tab go into the
 * service locator, and one factory for each route goes into the page registry. Nothing is built
 * during registration. The locator's factories run when a service is first asked for, and the page
 * factories look up their services when a page is made, so those services may be registered after
 * this code has run. The lambdas that need services hold the locator by reference, so it must
 * outlive both the registrations and the pages' creation.
 */
#include "features/profile/profile_feature.h"

#include "features/profile/presentation/pages/about_us_page.h"
#include "features/profile/presentation/pages/account_bindings_page.h"
#include "features/profile/presentation/pages/app_download_page.h"
#include "features/profile/presentation/pages/avatar_edit_page.h"
#include "features/profile/presentation/pages/delivery_register_page.h"
#include "features/profile/presentation/pages/edit_profile_page.h"
#include "features/profile/presentation/pages/legal_pages.h"
#include "features/profile/presentation/pages/profile/profile_settings_actions.h"
#include "features/profile/presentation/pages/security_settings_page.h"
#include "features/profile/presentation/pages/web_push_settings_page.h"
#include "features/profile/presentation/state/display_settings.h"
#include "features/profile/presentation/state/profile_data.h"

#include "core/app/app_foreground_notifier.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_service.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/unified_auth_manager.h"
#include "core/di/service_locator.h"
#include "core/navigation/home_tab_pages.h"
#include "core/providers/avatar_provider.h"
#include "core/providers/language_provider.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/url_launcher.h"
#include "core/services/user_preferences.h"
#include "core/services/version_check_service.h"
#include "core/ui_kit/app_text_field.h"
#include "core/utils/logger_config.h"
#include "porlu/api/api/delivery_api.h"
#include "porlu/api/api/stores_api.h"
#include "porlu/api/api/tovin_deployment_api.h"

#include "porlu/config/service_settings.h"

namespace porlu::features::profile {

using namespace core;

namespace {

// The profile tab of every role shell, built with the services of the locator it was registered in.
class ProfileTabPage final : public IProfileTabPage
{
public:
    // Keeps only the reference; the services are looked up anew for each tab page.
    explicit ProfileTabPage(ServiceLocator &locator)
        : m_locator(locator)
    {}

    QWidget *createTabPage(api::UserInfoDefaultHomePageEnum shellRole, AppRouter &router, QWidget *parent) override
    {
        // A pointer is taken because makeVersionService below is kept in the services struct and
        // can run after this method has returned. It copies the pointer, not the store, so the
        // store must live as long as the page may call it.
        IKeyValueStore *store = &m_locator.get<IKeyValueStore>();
        // The two structs ask for different types under the same field name: the page works with
        // IAuthService, the settings with AuthService, so the locator must be able to give both.
        // Designated initialisers have to follow the order in which the struct declares its
        // fields, so a new service goes in at its declared place.
        return createProfilePage(shellRole,
                                 ProfilePageServices{
                                     .preferences = m_locator.get<UserPreferences>(),
                                     .store = *store,
                                     .auth = m_locator.get<IAuthService>(),
                                     .avatars = m_locator.get<AvatarProvider>(),
                                     .profile = m_locator.get<ProfileDataProvider>(),
                                     .displaySettings = m_locator.get<DisplaySettingsNotifier>(),
                                     .language = m_locator.get<LanguageProvider>(),
                                     .router = router,
                                 },
                                 ProfileSettingsServices{
                                     .auth = m_locator.get<AuthService>(),
                                     .secureStore = m_locator.get<ISecureStore>(),
                                     .logs = m_locator.get<PwaLogUploadService>(),
                                     .appVersion = AppVersionService::instance(),
                                     .makeVersionService = [store] { return std::make_unique<VersionService>(store); },
                                 },
                                 parent);
    }

private:
    ServiceLocator &m_locator;
};

} // namespace

// State and tab are registered only when the locator has none yet, so an instance registered
// earlier, such as a substitute, stays in use. The page registrations below have no such check.
void registerProfile(ServiceLocator &locator, PageRegistry &pages)
{
    if (!locator.isRegistered<ProfileDataProvider>()) {
        locator.registerLazySingleton<ProfileDataProvider>([&locator] {
            // Whether there is a stores API is decided when the provider is first asked for, not
            // at registration. Without one the provider gets null, skips the request for the store
            // and shows a seller the stored credit score.
            const api::StoresApi *stores =
                locator.isRegistered<api::StoresApi>() ? &locator.get<api::StoresApi>() : nullptr;
            return std::make_unique<ProfileDataProvider>(locator.get<IAuthService>(), locator.get<UserPreferences>(),
                                                         locator.get<IKeyValueStore>(),
                                                         config::ServiceSettings::placeholderAvatarUrl(), stores);
        });
    }
    if (!locator.isRegistered<DisplaySettingsNotifier>()) {
        locator.registerLazySingleton<DisplaySettingsNotifier>([&locator] {
            auto settings = std::make_unique<DisplaySettingsNotifier>(locator.get<UserPreferences>(),
                                                                      locator.get<IKeyValueStore>());
            // The load starts without anyone waiting for it, so the first user of the notifier may
            // still read the defaults: light theme, not following the system, notifications on.
            // Handing the unique_ptr on does not move the object itself, so the running load keeps
            // a valid notifier.
            startDetached(settings->load(), u"DisplaySettingsNotifier.load"_qs);
            return settings;
        });
    }
    // The tab is registered under its interface, so the role shells can ask for IProfileTabPage
    // without knowing the class, which is private to this file.
    if (!locator.isRegistered<IProfileTabPage>()) {
        locator.registerLazySingleton<IProfileTabPage>(
            [&locator] { return std::make_unique<ProfileTabPage>(locator); });
    }
    // This is the one route here with arguments: the page starts from the avatar address that the
    // caller put into them. Its factory therefore takes the arguments ahead of the router and the
    // parent.
    pages.registerPage<AvatarEditRoute>(
        [&locator](const AvatarEditRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The picker is asked for with tryGet, unlike the services beside it, because it is
            // optional. The page is created with plain new, and its Qt parent deletes it.
            return new AvatarEditPage(args.currentAvatarUrl,
                                      AvatarEditServices{
                                          .uploads = locator.get<FileUploadService>(),
                                          .auth = locator.get<AuthService>(),
                                          .preferences = locator.get<UserPreferences>(),
                                          .avatars = locator.get<AvatarProvider>(),
                                          .router = router,
                                          .picker = locator.tryGet<IImageFilePicker>(),
                                          .clock = nullptr,
                                      },
                                      parent);
        });
    pages.registerPage<SecuritySettingsRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new SecuritySettingsPage(locator.get<AuthService>(), router, parent);
    });
    pages.registerPage<EditProfileRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new EditProfilePage(locator.get<AuthService>(), router, parent);
    });
    // Linking accounts needs the sign-in services side by side: the account itself, the unified
    // manager, OAuth2 and a launcher for URLs.
    pages.registerPage<AccountBindingsRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new AccountBindingsPage(
            AccountBindingsServices{
                .auth = locator.get<AuthService>(),
                .unifiedAuth = locator.get<UnifiedAuthManager>(),
                .oauth2 = locator.get<OAuth2Service>(),
                .urlLauncher = locator.get<IUrlLauncher>(),
                .router = router,
                .clock = nullptr,
            },
            parent);
    });

    // The rider application, push settings, legal, download and about pages.
    pages.registerPage<DeliveryRegisterRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new DeliveryRegisterPage(locator.get<api::DeliveryApi>(), router, parent);
    });
    // The foreground notifier is optional here, as the picker is for the avatar page.
    pages.registerPage<WebPushSettingsRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new WebPushSettingsPage(
            WebPushSettingsServices{
                .router = router,
                .service = nullptr,
                .foreground = locator.tryGet<AppForegroundNotifier>(),
                .clock = nullptr,
            },
            parent);
    });
    // The two legal pages need nothing but the router, so their factories capture no locator.
    pages.registerPage<PrivacyPolicyRoute>(
        [](AppRouter &router, QWidget *parent) -> QWidget * { return new PrivacyPolicyPage(router, {}, parent); });
    pages.registerPage<UserAgreementRoute>(
        [](AppRouter &router, QWidget *parent) -> QWidget * { return new UserAgreementPage(router, {}, parent); });
    pages.registerPage<AppDownloadRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new AppDownloadPage(
            AppDownloadServices{
                .router = router,
                .deployment = locator.get<api::TovinDeploymentApi>(),
                .urlLauncher = locator.get<IUrlLauncher>(),
                .userAgent = QString(),
            },
            parent);
    });
    pages.registerPage<AboutUsRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        // The version service is the process-wide instance, the same one the profile tab hands to
        // its settings, so both places show the same version.
        return new AboutUsPage(
            AboutUsServices{
                .router = router,
                .urlLauncher = locator.get<IUrlLauncher>(),
                .versions = AppVersionService::instance(),
            },
            parent);
    });
}

} // namespace porlu::features::profile
