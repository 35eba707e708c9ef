#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features {

// Registers every feature area's services and pages: the one list of the program's areas.
void registerFeatures(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features
