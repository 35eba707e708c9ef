#include "program/register_ui_kit.h"

#include "core/di/service_locator.h"
#include "core/services/favorite_service.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_services.h"

namespace porlu::core {

void registerUiKitServices(ServiceLocator &locator)
{
    if (!locator.isRegistered<FavoriteService>()) {
        locator.registerLazySingleton<FavoriteService>([&locator] {
            return std::make_unique<FavoriteService>(locator.get<IKeyValueStore>());
        });
    }
    if (!locator.isRegistered<IShareSheet>())
        locator.registerLazySingleton<IShareSheet>([] { return std::make_unique<ClipboardShareSheet>(); });
    if (!locator.isRegistered<ITelegramMiniAppContext>())
        locator.registerLazySingleton<ITelegramMiniAppContext>([] { return std::make_unique<DesktopTelegramContext>(); });
    if (!locator.isRegistered<IImageFilePicker>())
        locator.registerLazySingleton<IImageFilePicker>([] { return std::make_unique<DesktopImageFilePicker>(); });
}

} // namespace porlu::core
