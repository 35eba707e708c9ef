#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::store {

// Registers the store page ("/store/:sellerId"), the public store preview ("/preview/store/:sellerId"), the
// seller's store settings ("/seller/store-settings") and the seller's storefront home pages
// ("/seller/storefront-home", its editor "/edit" and its preview "/preview").
void registerStore(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::store
