#pragma once

#include "core/auth/auth_service.h"
#include "core/auth/oauth2_callback_handler.h"

namespace porlu::core {

class ServiceLocator;

// The authentication services, each registered only when its type has none yet, in their fixed order.
// Needs the preference facade, the stores, TokenRefreshService and the endpoint classes registered first.
void registerAuthServices(ServiceLocator &locator);

// What the account service uses, from the locator.
AuthServiceDependencies authServiceDependencies(ServiceLocator &locator);

// What a callback sign-in uses, looked up in the locator once a callback has arrived.
OAuth2CallbackServices oauth2CallbackServices(ServiceLocator &locator);

// Hands the authorization-failure funnels the locator's IAuthService and AppRouter, looked up when a
// failure is handled, until the locator is reset.
void wireAuthFailureFunnels(ServiceLocator &locator);

// Every access token the preferences store (a sign-in, a refresh by the timer or on demand) goes onto every
// endpoint class's client at once, until the locator is reset. Builds nothing before the first token.
void wireBearerHeaderToStoredToken(ServiceLocator &locator);

} // namespace porlu::core
