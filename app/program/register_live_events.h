#pragma once

namespace porlu::core {

class GlobalErrorInterceptor;
class ServiceLocator;
struct SseModuleLinks;

// Registers the live-event, error-upload and service-runtime objects; a type registered already keeps
// its registration. Needs UserPreferences registered; uses the locator's DeviceIdService and
// porlu::api::ChatApi when registered (else the process-wide device id service and a ChatApi over the
// shared REST client).
void registerLiveEventServices(ServiceLocator &locator);

// The chat service, the notification state and the handler context alone, over a registered SseService.
void registerSseModule(ServiceLocator &locator);

// What the start of the live-event objects reaches, over `locator`.
SseModuleLinks sseModuleLinks(ServiceLocator &locator);

// The registered interceptor, or nullptr when there is none or it cannot be built.
GlobalErrorInterceptor *registeredErrorInterceptor(ServiceLocator &locator);

} // namespace porlu::core
