/*
 * Turns server JSON and game records into banner entries, and answers how an entry is worded and
 * pictured. The configuration reader walks down to the banner block and passes each raw item with
 * its index to the entry parser, which yields an entry or nothing. Install banners come in several
 * spellings; the parser folds them into one type, and the later title and subtitle rules build on
 * that. The functions keep no state apart from one constant empty configuration.
 */
#include "features/product/presentation/pages/product_list/product_list_carousel_entry.h"

#include "core/slot_game/domain/slot_game_model.h"

namespace porlu::features::product {

namespace {

// A JSON value as text: strings bare, anything else in its text form; null is none.
std::optional<QString> textOf(const api::Json &item, const char *key)
{
    // A number is accepted where text is expected: an id of 7 becomes "7".
    const auto found = item.find(key);
    if (found == item.end() || found->is_null())
        return std::nullopt;
    if (found->is_string())
        return api::jsonString(*found);
    return api::jsonTextForm(*found);
}

std::optional<QString> cleanText(const api::Json &item, const char *key)
{
    std::optional<QString> text = textOf(item, key);
    if (!text)
        return std::nullopt;
    // Blank text counts as missing, so callers can apply their fallback with value_or or reject
    // the item.
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<ProductListCarouselEntryType> parseType(const std::optional<QString> &wire)
{
    // The match is exact, with case and surrounding blanks significant. A missing or unknown type
    // gives none, which makes fromJson drop the item.
    if (!wire)
        return std::nullopt;
    if (*wire == u"APP_INSTALL" || *wire == u"PWA_INSTALL")
        return ProductListCarouselEntryType::appInstall;
    if (*wire == u"ACTIVITY_ENTRY")
        return ProductListCarouselEntryType::activityEntry;
    if (*wire == u"GAME_ENTRY")
        return ProductListCarouselEntryType::gameEntry;
    if (*wire == u"ADVERTISEMENT")
        return ProductListCarouselEntryType::advertisement;
    return std::nullopt;
}

std::optional<ProductListCarouselActionType> parseAction(const std::optional<QString> &wire)
{
    // Unlike the type, a missing action is valid and means that a tap does nothing. An unknown
    // action still gives none and drops the whole item.
    if (!wire || wire->isEmpty() || *wire == u"NONE")
        return ProductListCarouselActionType::none;
    if (*wire == u"PWA_INSTALL" || *wire == u"APP_INSTALL")
        return ProductListCarouselActionType::pwaInstall;
    if (*wire == u"INTERNAL_PATH" || *wire == u"ROUTE")
        return ProductListCarouselActionType::internalPath;
    if (*wire == u"EXTERNAL_URL")
        return ProductListCarouselActionType::externalUrl;
    return std::nullopt;
}

bool isAppInstallLike(ProductListCarouselActionType action, const std::optional<QString> &value, const QString &id,
                      const QString &title, ProductListCarouselEntryType type)
{
    // One sign is enough. An ACTIVITY_ENTRY with the id "spring-Install-1", or with the action
    // value "/#/app-download", is treated as an install banner even though its wire type says
    // otherwise.
    return type == ProductListCarouselEntryType::appInstall || action == ProductListCarouselActionType::pwaInstall
           || normalizeActivityActionValue(value) == QStringLiteral("/app-download")
           || id.toLower().contains(u"install") || title.trimmed() == QStringLiteral("安裝 PorluMarket");
}

} // namespace

QString entryTypeName(ProductListCarouselEntryType type)
{
    switch (type) {
    case ProductListCarouselEntryType::appInstall: return QStringLiteral("appInstall");
    case ProductListCarouselEntryType::activityEntry: return QStringLiteral("activityEntry");
    case ProductListCarouselEntryType::gameEntry: return QStringLiteral("gameEntry");
    case ProductListCarouselEntryType::advertisement: return QStringLiteral("advertisement");
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new kind is not handled.
    return {};
}

quint32 accentColorFor(ProductListCarouselEntryType type)
{
    switch (type) {
    case ProductListCarouselEntryType::appInstall: return 0xFF70B7FF;
    case ProductListCarouselEntryType::activityEntry:
    case ProductListCarouselEntryType::gameEntry: return 0xFF5560C8;
    case ProductListCarouselEntryType::advertisement: return 0xFF2D9CDB;
    }
    return 0xFF5560C8;
}

bool ProductListCarouselEntry::isActionable() const
{
    switch (actionType) {
    // An install needs no value, so it is decided before the value is looked at.
    case ProductListCarouselActionType::pwaInstall: return true;
    case ProductListCarouselActionType::none: return false;
    default: return actionValue && !actionValue->trimmed().isEmpty();
    }
}

std::optional<ProductListCarouselEntry> ProductListCarouselEntry::fromJson(const api::Json &item, int position)
{
    if (!item.is_object())
        return std::nullopt;
    const std::optional<ProductListCarouselEntryType> type = parseType(textOf(item, "type"));
    if (!type)
        return std::nullopt;
    const std::optional<ProductListCarouselActionType> action = parseAction(textOf(item, "actionType"));
    if (!action)
        return std::nullopt;
    const std::optional<QString> title = cleanText(item, "title");
    if (!title)
        return std::nullopt;
    ProductListCarouselEntry entry;
    // The fallback id joins the wire type and the raw index: an ACTIVITY_ENTRY without an id at
    // index 3 becomes "activityEntry-3". It uses the type as sent, since the final type is worked
    // out below from this very id.
    entry.id = cleanText(item, "id").value_or(entryTypeName(*type) + u'-' + QString::number(position));
    entry.title = *title;
    entry.actionType = *action;
    entry.actionValue = cleanText(item, "actionValue");
    // Needs the id, title and action value filled in above, and must come before the accent
    // colour, which follows the final type.
    entry.type = isAppInstallLike(*action, entry.actionValue, entry.id, entry.title, *type)
                     ? ProductListCarouselEntryType::appInstall
                     : *type;
    entry.subtitle = cleanText(item, "subtitle").value_or(QString());
    entry.imageUrl = cleanText(item, "imageUrl");
    entry.accentColor = accentColorFor(entry.type);
    return entry;
}

ProductListCarouselEntry ProductListCarouselEntry::fromGame(const core::SlotGameModel &game)
{
    ProductListCarouselEntry entry;
    entry.id = game.id;
    entry.type = ProductListCarouselEntryType::gameEntry;
    entry.title = game.title;
    entry.subtitle = game.description;
    entry.actionType = ProductListCarouselActionType::internalPath;
    entry.actionValue = QStringLiteral("/games/") + game.id;
    // The colour comes from the game itself, not from accentColorFor, so game banners can differ
    // from one another.
    entry.accentColor = game.themeColor;
    return entry;
}

const ProductListCarouselConfig &ProductListCarouselConfig::empty()
{
    // One shared instance that lives as long as the program, so returning a reference is sound.
    // Its flags are false, which keeps shouldShow false.
    static const ProductListCarouselConfig none;
    return none;
}

ProductListCarouselConfig ProductListCarouselConfig::fromUserInfoJson(const std::optional<api::Json> &userInfo)
{
    if (!userInfo || !userInfo->is_object())
        return empty();
    const auto ui = userInfo->find("marketplaceUi");
    if (ui == userInfo->end() || !ui->is_object())
        return empty();
    const auto carousel = ui->find("productListCarousel");
    if (carousel == ui->end() || !carousel->is_object())
        return empty();
    ProductListCarouselConfig config;
    // Set as soon as the block exists, even if it turns out disabled or without items; this tells
    // a present block from an absent one.
    config.configured = true;
    const auto enabled = carousel->find("enabled");
    // Only a JSON true enables the strip; the text "true" or the number 1 counts as off.
    config.enabled = enabled != carousel->end() && enabled->is_boolean() && enabled->get<bool>();
    const auto items = carousel->find("items");
    if (items != carousel->end() && items->is_array()) {
        int position = 0;
        for (const api::Json &item : *items) {
            if (std::optional<ProductListCarouselEntry> entry = ProductListCarouselEntry::fromJson(item, position))
                config.items.append(std::move(*entry));
            // Counts dropped items too, so a fallback id reflects the place in the server's list:
            // if item 0 is invalid, item 1 still gets position 1.
            ++position;
        }
    }
    return config;
}

std::optional<QString> normalizeActivityActionValue(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // "/#/games/7" loses its first two characters and becomes "/games/7"; "#/games/7" loses two as
    // well and needs the slash put back. Other values, full web addresses included, pass through
    // trimmed.
    if (trimmed.startsWith(u"/#/"))
        return trimmed.mid(2);
    if (trimmed.startsWith(u"#/"))
        return u'/' + trimmed.mid(2);
    return trimmed;
}

bool isAppInstallEntry(const ProductListCarouselEntry &entry)
{
    // Id and title are not examined here, because fromJson has already turned those signs into the
    // type.
    return entry.type == ProductListCarouselEntryType::appInstall
           || entry.actionType == ProductListCarouselActionType::pwaInstall
           || normalizeActivityActionValue(entry.actionValue) == QStringLiteral("/app-download");
}

QString displayTitleFor(const ProductListCarouselEntry &entry)
{
    return isAppInstallEntry(entry) ? QStringLiteral("安裝 App") : entry.title;
}

QString displaySubtitleFor(const ProductListCarouselEntry &entry)
{
    return isAppInstallEntry(entry) ? QStringLiteral("加入主畫面") : entry.subtitle;
}

bool isCommunityActivityEntry(const ProductListCarouselEntry &entry)
{
    // The blanks between the fields matter to the "tg " marker: a title ending in "TG" matches
    // even when the subtitle is empty, because the separator follows it. Lowering the case first
    // lets the lower-case markers match any spelling.
    const QString text =
        QStringList{entry.id, entry.title, entry.subtitle, entry.actionValue.value_or(QString())}.join(u' ').toLower();
    for (const QString &marker :
         {QStringLiteral("telegram"), QStringLiteral("t.me"), QStringLiteral("tg "), QStringLiteral("tg群"),
          QStringLiteral("tg 群"), QStringLiteral("community"), QStringLiteral("社群")}) {
        if (text.contains(marker))
            return true;
    }
    return false;
}

QString assetForActivityEntry(const ProductListCarouselEntry &entry)
{
    // Every entry without a community marker gets the game picture, whatever its type.
    return (isCommunityActivityEntry(entry) ? kCommunityAsset : kGameCenterAsset).toString();
}

} // namespace porlu::features::product
