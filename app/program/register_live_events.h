#pragma once

namespace porlu::core {

class ServiceLocator;

// Registers the live-event, error-upload and service-runtime objects, each only when not registered yet.
// Needs UserPreferences registered; uses the locator's DeviceIdService and porlu::api::ChatApi when
// registered (else the process-wide device id service and a ChatApi over the shared REST client).
void registerLiveEventServices(ServiceLocator &locator);

} // namespace porlu::core
