#pragma once

#include "core/slot_game/domain/slot_game_model.h"

#include <QList>

#include <optional>

namespace porlu::core {

// The built-in games: one, "lantern_reel".
class SlotGameCatalog
{
public:
    static const QList<SlotGameModel> &games();
    // The game with exactly that id (letter case counts), or none.
    static std::optional<SlotGameModel> findById(const QString &gameId);
};

} // namespace porlu::core
