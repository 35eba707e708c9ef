#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::checkout {

// Registers the checkout area's services and pages. Its building blocks (item keys, request records,
// blocking messages and the checkout sections) are plain functions and views that need no registration.
void registerCheckout(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::checkout
