#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::call {

// Registers the call engine (built on first use over the registered media engine) and the call events'
// entries in the live-event handler table.
void registerCall(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::call
