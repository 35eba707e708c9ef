/*
 * Holds the built-in games in one static list and answers id lookups from a hash index, which is
 * filled from that list on the first lookup.
 */
#include "core/slot_game/domain/slot_game_catalog.h"

#include <QHash>

namespace porlu::core {

const QList<SlotGameModel> &SlotGameCatalog::games()
{
    static const QList<SlotGameModel> list{
        SlotGameModel{
            .id = QStringLiteral("lantern_reel"),
            .title = QStringLiteral("Lantern Reel Stage"),
            .description = QStringLiteral("Classic lantern-lit slot"),
            .htmlAsset = QStringLiteral("lantern_reel/index.html"),
            .themeColor = 0xFF5560C8,
            .iconEmoji = QStringLiteral("\U0001F3EE"),
            .badgeText = QStringLiteral("NEW"),
            .isNew = true,
            .isHot = false,
            .version = QStringLiteral("1.0.0"),
        },
    };
    return list;
}

std::optional<SlotGameModel> SlotGameCatalog::findById(const QString &gameId)
{
    // Built on the first lookup and kept for the life of the process.
    static const QHash<QString, SlotGameModel> byId = [] {
        QHash<QString, SlotGameModel> index;
        // insert() replaces an existing key, so if two games shared an id, findById() would give
        // the later one while games() still listed both.
        for (const SlotGameModel &game : games())
            index.insert(game.id, game);
        return index;
    }();
    const auto found = byId.constFind(gameId);
    if (found == byId.cend())
        return std::nullopt;
    // The optional holds a copy, so a caller that changes it leaves the index as it was.
    return *found;
}

} // namespace porlu::core
