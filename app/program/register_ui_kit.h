#pragma once

namespace porlu::core {

class ServiceLocator;

// The UI kit's services: the favourites on the device (over the registered IKeyValueStore), the desktop
// share sheet, Telegram context and image picker, and the KitServices a page hands to the kit's widgets.
// A service registered before keeps its registration.
void registerUiKitServices(ServiceLocator &locator);

} // namespace porlu::core
