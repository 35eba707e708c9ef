#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::product {

// Registers the launch address (the desktop one, unless one is registered already), the product search
// page, the product page, the home feed on the buyer home's route, the purchase views the store pages
// show and the product views of the kit's preview dialog.
void registerProduct(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::product
