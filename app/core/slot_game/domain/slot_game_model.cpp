/*
 * Gives a game its log text and its hash.
 */
#include "core/slot_game/domain/slot_game_model.h"

#include <QHashFunctions>

namespace porlu::core {

QString SlotGameModel::toString() const
{
    // The multi-argument arg() fills all places in one pass, so a title containing "%1" is kept as
    // it is.
    return QStringLiteral("SlotGameModel(id: %1, title: %2, htmlAsset: %3, version: %4, themeColor: 0x%5, isNew: %6, "
                          "isHot: %7)")
        .arg(id, title, htmlAsset, version, QString::number(themeColor, 16).toUpper(),
             isNew ? QStringLiteral("true") : QStringLiteral("false"),
             isHot ? QStringLiteral("true") : QStringLiteral("false"));
}

std::size_t qHash(const SlotGameModel &game, std::size_t seed)
{
    // Hashes the same ten fields that operator== compares, so equal games hash alike.
    return qHashMulti(seed, game.id, game.title, game.description, game.htmlAsset, game.themeColor, game.iconEmoji,
                      game.badgeText, game.isNew, game.isHot, game.version);
}

} // namespace porlu::core
