/*
 * Registers the kit's desktop services and a KitServices object whose members are getters rather
 * than the services themselves. A getter asks the locator again on each call, so a service
 * registered after KitServices was built is still found.
 */
#include "program/register_ui_kit.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/services/favorite_service.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/product_preview_dialog.h"

namespace porlu::core {

namespace {
// A getter that looks the service up when a widget first needs it: registering the kit creates none of them.
template<class T>
std::function<T *()> lookUp(ServiceLocator &locator)
{
    // Returns nullptr while the type is unregistered, so the caller must test the result. The
    // locator is captured by reference and must outlive any copy of the getter.
    return [&locator] { return locator.tryGet<T>(); };
}
} // namespace

void registerUiKitServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<FavoriteService>(
        [&locator] { return std::make_unique<FavoriteService>(locator.get<IKeyValueStore>()); });
    locator.registerLazySingleton<IShareSheet>([] { return std::make_unique<ClipboardShareSheet>(); });
    locator.registerLazySingleton<ITelegramMiniAppContext>([] { return std::make_unique<DesktopTelegramContext>(); });
    locator.registerLazySingleton<IImageFilePicker>([] { return std::make_unique<DesktopImageFilePicker>(); });
    locator.registerLazySingleton<KitServices>([&locator] {
        auto services = std::make_unique<KitServices>();
        services->router = lookUp<AppRouter>(locator);
        // Neither this type nor AppRouter or IProductDetailViews is registered in this function;
        // until they are, their getters return nullptr.
        services->guestCart = lookUp<IGuestCartService>(locator);
        services->shareSheet = lookUp<IShareSheet>(locator);
        services->telegram = lookUp<ITelegramMiniAppContext>(locator);
        services->imagePicker = lookUp<IImageFilePicker>(locator);
        services->productDetailViews = lookUp<IProductDetailViews>(locator);
        return services;
    });
}

} // namespace porlu::core
