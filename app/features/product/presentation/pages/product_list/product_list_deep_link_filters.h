#pragma once

#include "features/product/presentation/pages/product_search_filters.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::features::product {

// A catalogue that a Telegram mini-app link opens by its start parameter.
struct TelegramCatalogRoute {
    QString key;
    QString sourcePlatform;
    std::optional<QString> category;
    bool inStock = false;
};

// The three catalogue routes, by key.
const QList<TelegramCatalogRoute> &telegramCatalogRoutes();

using DeepLinkWarning = std::function<void(const QString &message)>;

// The feed's first filters from the address the program was opened with; none when it asks for nothing
// (or cannot be read at all).
SearchFiltersPtr productListFiltersFromUri(const QString &address, const DeepLinkWarning &onWarning);

// The address's query parameters, overlaid by those of the in-app route in its fragment ("#/home?keyword=tea").
// Keys and values are percent-decoded with "+" read as a blank. An address that cannot be read gives none;
// a fragment query that cannot be decoded is reported and left out.
QMap<QString, QString> productListQueryParametersFromUri(const QString &address, const DeepLinkWarning &onWarning);

// Keyword, category, product type, source and in-stock from the parameters, with a catalogue route
// ("catalogRoute", else "startapp") filling the source platform, category and in-stock it names.
SearchFiltersPtr productListFiltersFromQueryParameters(const QMap<QString, QString> &parameters);

// The text trimmed; none when absent or blank.
std::optional<QString> trimmedOrNull(const std::optional<QString> &text);

} // namespace porlu::features::product
