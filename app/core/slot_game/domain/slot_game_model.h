#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace porlu::core {

// One built-in game of the catalogue.
struct SlotGameModel {
    QString id;             // the game id of the routes and the slot endpoints
    QString title;          // display name
    QString description;    // one line, shown under the title in the feed's banners
    QString htmlAsset;      // the game's web page among the application's assets
    quint32 themeColor = 0; // ARGB
    QString iconEmoji;
    QString badgeText;
    bool isNew = false;
    bool isHot = false;
    QString version;

    friend bool operator==(const SlotGameModel &, const SlotGameModel &) = default;

    // "SlotGameModel(id: ..., title: ..., htmlAsset: ..., version: ..., themeColor: 0xFF5560C8, isNew: ..., isHot: ...)"
    QString toString() const;
};

std::size_t qHash(const SlotGameModel &game, std::size_t seed = 0);

} // namespace porlu::core
