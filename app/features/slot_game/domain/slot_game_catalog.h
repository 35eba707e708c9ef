#pragma once

#include "features/slot_game/domain/slot_game_model.h"

#include <QList>

#include <optional>

namespace porlu::features::slot_game {

// The built-in games: one, "lantern_reel".
class SlotGameCatalog
{
public:
    static const QList<SlotGameModel> &games();
    // The game with exactly that id (letter case counts), or none.
    static std::optional<SlotGameModel> findById(const QString &gameId);
};

} // namespace porlu::features::slot_game
