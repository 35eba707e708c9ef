#pragma once

namespace porlu::core {

class ServiceLocator;

// The authentication services, each registered only when its type has none yet, in their fixed order.
// Needs the preference facade, the stores, TokenRefreshService and the endpoint classes registered first.
void registerAuthServices(ServiceLocator &locator);

} // namespace porlu::core
