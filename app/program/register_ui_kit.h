#pragma once

namespace porlu::core {

class ServiceLocator;

// The UI kit's services: the favourites on the device (over the registered IKeyValueStore), the desktop
// share sheet and Telegram context. Each only when not registered yet; also sizes the image memory cache.
void registerUiKitServices(ServiceLocator &locator);

} // namespace porlu::core
