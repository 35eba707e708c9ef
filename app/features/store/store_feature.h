#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::store {

// Registers the store page ("/store/:sellerId") and the public store preview ("/preview/store/:sellerId").
void registerStore(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::store
