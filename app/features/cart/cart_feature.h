#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::cart {

struct CartPageServices;

// What the cart page uses, taken from the locator.
CartPageServices cartPageServices(core::ServiceLocator &locator);

// Registers the cart page for "/cart" and the guest cart, created on first use over the preference store, as itself and as the kit's
// IGuestCartService (the cart button and the quick add find it there).
void registerCart(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::cart
