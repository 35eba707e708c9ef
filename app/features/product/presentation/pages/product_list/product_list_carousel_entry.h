#pragma once

#include "porlu/api/json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace porlu::core {
struct SlotGameModel;
}

namespace porlu::features::product {

// Kinds of banner; the order decides the accent colour.
enum class ProductListCarouselEntryType {
    appInstall,
    activityEntry,
    gameEntry,
    advertisement,
};

// What a tap on a banner does.
enum class ProductListCarouselActionType {
    none,
    pwaInstall,
    internalPath,
    externalUrl,
};

QString entryTypeName(ProductListCarouselEntryType type);
quint32 accentColorFor(ProductListCarouselEntryType type);

// One banner of the home feed's activity strip.
struct ProductListCarouselEntry {
    QString id; // never empty
    ProductListCarouselEntryType type = ProductListCarouselEntryType::activityEntry;
    QString title; // never empty
    QString subtitle;
    std::optional<QString> imageUrl;
    ProductListCarouselActionType actionType = ProductListCarouselActionType::none;
    std::optional<QString> actionValue;
    quint32 accentColor = 0;

    // An install always reacts; no action never does; the others need a value.
    bool isActionable() const;

    // One raw item of the server's "items" and its position among them; none when it is invalid.
    static std::optional<ProductListCarouselEntry> fromJson(const api::Json &item, int position);
    static ProductListCarouselEntry fromGame(const core::SlotGameModel &game);

    friend bool operator==(const ProductListCarouselEntry &, const ProductListCarouselEntry &) = default;
};

// The banner settings of the cached account record ("marketplaceUi", then "productListCarousel"), read
// with tolerant rules: a missing or wrongly typed block is the empty configuration, and a bad item is dropped.
struct ProductListCarouselConfig {
    bool configured = false;
    bool enabled = false;
    QList<ProductListCarouselEntry> items;

    bool shouldShow() const { return configured && enabled && !items.isEmpty(); }

    static const ProductListCarouselConfig &empty();
    // Never fails.
    static ProductListCarouselConfig fromUserInfoJson(const std::optional<api::Json> &userInfo);
};

// The banner section's rules, shared by its two card kinds.
// Trimmed; "/#/x" and "#/x" both become "/x"; blank is none.
std::optional<QString> normalizeActivityActionValue(const std::optional<QString> &value);
bool isAppInstallEntry(const ProductListCarouselEntry &entry);
QString displayTitleFor(const ProductListCarouselEntry &entry);
QString displaySubtitleFor(const ProductListCarouselEntry &entry);
bool isCommunityActivityEntry(const ProductListCarouselEntry &entry);
// The picture resource of an activity or game entry.
QString assetForActivityEntry(const ProductListCarouselEntry &entry);

inline constexpr QStringView kAppInstallAsset = u":/assets/icons/app_install_market.png";
inline constexpr QStringView kCommunityAsset = u":/assets/icons/telegram_community.png";
inline constexpr QStringView kGameCenterAsset = u":/assets/icons/game_center_dice.png";

} // namespace porlu::features::product
