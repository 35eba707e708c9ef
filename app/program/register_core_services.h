#pragma once

namespace porlu::core {

class ServiceLocator;

// Registers the upload endpoint and service, the auto-reply service and the platform seams of the core
// services (URL launcher, position source, reverse geocoder), each only when its type is not registered
// yet. Call it after the endpoint classes are registered.
void registerCoreServices(ServiceLocator &locator);

} // namespace porlu::core
