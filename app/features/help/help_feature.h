#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::help {

// Registers the message centre and the support issues pages.
void registerHelp(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::help
