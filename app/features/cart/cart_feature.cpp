#include "features/cart/cart_feature.h"

#include "core/di/service_locator.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/kit_services.h"
#include "features/cart/domain/services/guest_cart_service.h"

namespace porlu::features::cart {

using namespace core;

void registerCart(ServiceLocator &locator, PageRegistry &)
{
    locator.registerLazySingleton<GuestCartService>(
        [&locator] { return std::make_unique<GuestCartService>(locator.get<IKeyValueStore>()); });
    locator.registerLazyReference<IGuestCartService>(
        [&locator]() -> IGuestCartService & { return locator.get<GuestCartService>(); });
}

} // namespace porlu::features::cart
