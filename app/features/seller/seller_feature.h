#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::seller {

// Registers the seller workspace ("/seller" with its tabs) and the seller guidelines on their routes.
void registerSeller(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::seller
