#pragma once

namespace porlu::core {

class ServiceLocator;

// Registers the pages of "LoginRoute", "ForgotPasswordRoute", "ResetPasswordRoute" and
// "OAuth2CallbackRoute" with the page registry.
void registerAuthPages(ServiceLocator &locator);

} // namespace porlu::core
