#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::wallet {

// Registers the buyer's wallet tab, the seller's wallet ("wallet" under "/seller") and the wallet's
// transactions value with its sign-out clean-up.
void registerWallet(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::wallet
