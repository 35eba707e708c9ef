#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::slot_game {

// Registers the slot-game service and the game page ("/games/:gameId"), which in this build shows a notice.
void registerSlotGame(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::slot_game
