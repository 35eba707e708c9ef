#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::address {

// Registers the address pages: the address book and the form that adds or edits a delivery address.
void registerAddress(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::address
