#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::seller {

// Registers the seller workspace ("/seller" with its tabs), its notifications, sales analysis, reviews and
// orders, the detail of one of its orders, the page that creates or edits one of its products, the seller
// guidelines and the store application on their routes, and the analytics value the sales analysis shows.
void registerSeller(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::seller
