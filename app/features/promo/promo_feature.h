#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::promo {

// Registers the signed-in user's own promo code page ("/promo-code"), which every role reaches.
void registerPromo(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::promo
