/*
 * Turns a launch address into search filters for the product list. The address is split into its
 * own query and the query inside its fragment, both are decoded strictly and merged, and the
 * merged map is read into filters. A named catalog route supplies presets that explicit parameters
 * can override. Broken queries are reported through the optional callback and otherwise ignored,
 * so callers get a map or a null filter pointer rather than an error.
 */
#include "features/product/presentation/pages/product_list/product_list_deep_link_filters.h"

#include <QStringDecoder>
#include <QUrl>

namespace porlu::features::product {

namespace {

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// One query component: "+" is a blank, "%XX" a byte, the bytes UTF-8. None for a broken escape, a raw
// character outside ASCII or bytes that are not UTF-8.
std::optional<QString> decodeQueryComponent(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() > 127)
            return std::nullopt;
        if (c == u'%') {
            // Both digits must lie inside the text: "a%2" has its escape at index 1 and 1 + 2
            // reaches the size 3, so it is rejected.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%E5" gives 14 * 16 + 5 = 229, one byte of a longer UTF-8 sequence; hence bytes are
            // collected first and decoded together at the end.
            bytes.append(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == u'+') {
            bytes.append(' ');
        } else {
            bytes.append(static_cast<char>(c.unicode()));
        }
    }
    // Stateless makes a sequence cut off at the end an error instead of input held back for a next
    // call; the second flag keeps a leading byte order mark in the text.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = decoder(bytes);
    // Must follow the assignment above, since the decoder does its work when its result is
    // converted to a QString.
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// "a=1&b=2" into its pairs; a later key replaces an earlier one, an empty key or element is skipped.
std::optional<QMap<QString, QString>> splitQueryString(QStringView query)
{
    QMap<QString, QString> pairs;
    for (QStringView element : query.split(u'&')) {
        // Only the first "=" separates: "a=b=c" gives the key "a" and the value "b=c".
        const qsizetype equals = element.indexOf(u'=');
        if (equals == 0)
            continue;
        if (equals < 0) {
            if (element.isEmpty())
                continue;
            const auto key = decodeQueryComponent(element);
            if (!key)
                return std::nullopt;
            // A key without "=" is kept with a null text, so it is present but counts as blank in
            // trimmedOrNull.
            pairs.insert(*key, QString());
            continue;
        }
        const auto key = decodeQueryComponent(element.left(equals));
        const auto value = decodeQueryComponent(element.mid(equals + 1));
        // One broken component rejects the whole query, not just its own pair.
        if (!key || !value)
            return std::nullopt;
        pairs.insert(*key, *value);
    }
    return pairs;
}

std::optional<QString> valueOf(const QMap<QString, QString> &parameters, const QString &key)
{
    const auto it = parameters.constFind(key);
    if (it == parameters.constEnd())
        return std::nullopt;
    return *it;
}

const TelegramCatalogRoute *routeOf(const QString &key)
{
    for (const TelegramCatalogRoute &route : telegramCatalogRoutes()) {
        // The pointer stays valid because the route list is static and constant.
        if (route.key == key)
            return &route;
    }
    return nullptr;
}

} // namespace

const QList<TelegramCatalogRoute> &telegramCatalogRoutes()
{
    // A route without a category leaves the category open, so only its platform and stock presets
    // apply.
    static const QList<TelegramCatalogRoute> routes = {
        {QStringLiteral("catalog_costco_tw_pet"), QStringLiteral("COSTCO_TW"), QStringLiteral("PET_SUPPLIES"), true},
        {QStringLiteral("catalog_costco_tw_household"), QStringLiteral("COSTCO_TW"), std::nullopt, true},
        {QStringLiteral("catalog_makro_th_household"), QStringLiteral("MAKRO_TH"), std::nullopt, true},
    };
    return routes;
}

std::optional<QString> trimmedOrNull(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QMap<QString, QString> productListQueryParametersFromUri(const QString &address, const DeepLinkWarning &onWarning)
{
    const QUrl url(address);
    if (!url.isValid())
        return {};
    const auto warn = [&onWarning](const QString &message) {
        if (onWarning)
            onWarning(message);
    };
    // The parsed address keeps its escapes, so each component is decoded exactly once here.
    QMap<QString, QString> parameters;
    // Splitting needs the escapes intact: "keyword=a%26b" must yield "a&b", not break at the "&".
    if (const auto own = splitQueryString(url.query(QUrl::FullyEncoded)))
        parameters = *own;
    else
        warn(QStringLiteral("Failed to parse launch query"));

    const QString fragment = url.fragment(QUrl::FullyEncoded);
    const qsizetype question = fragment.indexOf(u'?');
    // For "#/list?keyword=tea" the fragment is "/list?keyword=tea" and the part after the "?" is
    // read. A "?" at the very end has nothing to read.
    if (question >= 0 && question + 1 < fragment.size()) {
        if (const auto routed = splitQueryString(QStringView(fragment).mid(question + 1))) {
            // Fragment values replace those of the address's own query. If the fragment is broken,
            // the own parameters remain.
            for (auto it = routed->constBegin(); it != routed->constEnd(); ++it)
                parameters.insert(it.key(), it.value());
        } else {
            warn(QStringLiteral("Failed to parse route query"));
        }
    }
    return parameters;
}

SearchFiltersPtr productListFiltersFromQueryParameters(const QMap<QString, QString> &parameters)
{
    // A blank catalogRoute falls through to startapp, but an unknown one does not: it finds no
    // route and startapp is not tried.
    std::optional<QString> routeKey = trimmedOrNull(valueOf(parameters, QStringLiteral("catalogRoute")));
    if (!routeKey)
        routeKey = trimmedOrNull(valueOf(parameters, QStringLiteral("startapp")));
    const TelegramCatalogRoute *route = routeOf(routeKey.value_or(QString()));

    const std::optional<QString> keyword = trimmedOrNull(valueOf(parameters, QStringLiteral("keyword")));
    std::optional<QString> sourcePlatform = trimmedOrNull(valueOf(parameters, QStringLiteral("sourcePlatform")));
    // Presets only fill gaps: startapp=catalog_costco_tw_pet with category=TOYS gives the platform
    // COSTCO_TW, the category TOYS and stock only.
    if (!sourcePlatform && route)
        sourcePlatform = route->sourcePlatform;
    std::optional<QString> category = trimmedOrNull(valueOf(parameters, QStringLiteral("category")));
    if (!category && route)
        category = route->category;
    const std::optional<QString> productType = trimmedOrNull(valueOf(parameters, QStringLiteral("productType")));
    const std::optional<QString> sourceRegion = trimmedOrNull(valueOf(parameters, QStringLiteral("sourceRegion")));
    // The route's preset is joined with "or", so inStock=false does not switch it off.
    const bool inStock =
        valueOf(parameters, QStringLiteral("inStock")).value_or(QString()).trimmed().toLower() == u"true"
        || (route && route->inStock);

    // Null tells the caller that the address asks for no filtering; unrelated parameters alone
    // also end here.
    if (!keyword && !category && !productType && !sourceRegion && !sourcePlatform && !inStock)
        return nullptr;
    return std::make_shared<const SearchFilters>(SearchFilters{
        .keyword = keyword,
        .category = category,
        .inStock = inStock ? std::optional<bool>(true) : std::nullopt,
        .productType = productType,
        .sourceRegion = sourceRegion,
        .sourcePlatform = sourcePlatform,
    });
}

SearchFiltersPtr productListFiltersFromUri(const QString &address, const DeepLinkWarning &onWarning)
{
    return productListFiltersFromQueryParameters(productListQueryParametersFromUri(address, onWarning));
}

} // namespace porlu::features::product
