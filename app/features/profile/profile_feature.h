#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::profile {

// Registers the profile state (the loaded profile, the display settings), the profile tab of the role shells
// and the profile's own pages.
void registerProfile(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::profile
