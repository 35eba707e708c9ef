#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::betting {

// Registers the prediction-market pages: the open markets ("/betting"), one market with its options and the
// bet dialog ("/betting/:marketId") and the user's own bets by state ("/my-bets").
void registerBetting(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::betting
