#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminTabRegistry;

// Orders, disputes and customer issues: console tabs on the console's shared list state, and pages of their
// own routes, each with a list state of its own.
void registerOrdersTabs(core::ServiceLocator &locator, core::PageRegistry &pages, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
