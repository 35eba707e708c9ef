#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::rider {

// The rider workspace on "/delivery": its shell and its tabs.
void registerRider(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::rider
