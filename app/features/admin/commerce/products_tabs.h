#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminTabRegistry;

// The products tab, its own route, and the product reports page.
void registerCommerceProductTabs(core::ServiceLocator &locator, core::PageRegistry &pages, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
