#pragma once

namespace porlu::core {

class ServiceLocator;

// Registers the upload endpoint and service, the auto-reply service, the platform seams of the core
// services (URL launcher, position source, reverse geocoder) and the location, navigation and tracking
// services over them; a type registered already keeps its registration. Call it after the endpoint
// classes and UserPreferences are registered.
void registerCoreServices(ServiceLocator &locator);

} // namespace porlu::core
