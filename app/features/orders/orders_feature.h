#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::orders {

// Registers the buyer's orders tab ("/orders") and order detail ("/orders/:orderId").
void registerOrders(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::orders
