#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::home {

// Registers the buyer home on its route; its tabs come from the areas that provide them.
void registerHome(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::home
