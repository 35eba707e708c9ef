#include "features/profile/profile_feature.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_service.h"
#include "core/di/service_locator.h"
#include "core/profile/presentation/pages/avatar_edit_page.h"
#include "core/profile/presentation/state/display_settings.h"
#include "core/profile/presentation/state/profile_data.h"
#include "core/providers/avatar_provider.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/key_value_store.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_text_field.h"

#include "porlu/config/service_settings.h"

namespace porlu::features::profile {

using namespace core;

void registerProfile(ServiceLocator &locator, PageRegistry &pages)
{
    if (!locator.isRegistered<ProfileDataProvider>()) {
        locator.registerLazySingleton<ProfileDataProvider>([&locator] {
            return std::make_unique<ProfileDataProvider>(locator.get<IAuthService>(), locator.get<UserPreferences>(),
                                                         locator.get<IKeyValueStore>(),
                                                         config::ServiceSettings::placeholderAvatarUrl());
        });
    }
    if (!locator.isRegistered<DisplaySettingsNotifier>()) {
        locator.registerLazySingleton<DisplaySettingsNotifier>([&locator] {
            auto settings = std::make_unique<DisplaySettingsNotifier>(locator.get<UserPreferences>(),
                                                                      locator.get<IKeyValueStore>());
            startDetached(settings->load(), u"DisplaySettingsNotifier.load"_qs);
            return settings;
        });
    }
    pages.registerPage<AvatarEditRoute>([&locator](const RouteData &, const std::shared_ptr<const RouteArgs> &args,
                                                   AppRouter &router, QWidget *parent) -> QWidget * {
        const auto *avatarArgs = dynamic_cast<const AvatarEditRouteArgs *>(args.get());
        return new AvatarEditPage(avatarArgs ? avatarArgs->currentAvatarUrl : std::nullopt,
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
}

} // namespace porlu::features::profile
