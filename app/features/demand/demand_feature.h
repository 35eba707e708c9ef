#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::demand {

// Registers the buyer's requests and the public wish pool ("/demands") and the seller's page
// ("/seller/demands").
void registerDemand(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::demand
