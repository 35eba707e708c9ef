#pragma once

#include "features/auth/presentation/login_page.h"

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::auth {

// What the sign-in page uses, taken from the locator; the sign-in services must be registered.
LoginPageServices loginPageServices(core::ServiceLocator &locator);

// Registers the sign-in, forgot-password, reset-password and OAuth2-callback pages.
void registerAuth(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::auth
