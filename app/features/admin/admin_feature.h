#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::admin {

// The administrators' console: the shell on "/admin", its tab registry and the pages of every admin topic.
void registerAdmin(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::admin
