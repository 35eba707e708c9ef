#pragma once

#include "features/product_import/domain/import_helpers.h"

#include "porlu/api/json_fwd.h"

#include <QList>
#include <QString>

#include <optional>

namespace porlu::features::product_import {

// The workbench's source prices: item i of the decoded file is the source of product i. Empties `prices`
// and fills it; returns the file's currency (the first item's "basePrice" "currencyIso", else `currency`).
// A "basePrice", "value" or "currencyIso" of the wrong type raises a type ImportError.
QString extractOriginalPrices(const QList<api::Json> &items, int productCount, OriginalPrices &prices,
                              const QString &currency);

// The objects of the template's "// config:" lines merged in order (a later key wins); an object, empty
// when no line holds one.
api::Json parseTemplateConfig(const QString &code);

// Converts every product to USDT at the rate and margin: from its source price where one is known, from its
// price unless it is in USDT already. Returns the text to show when the rate is not a positive number; then
// nothing changes.
std::optional<QString> convertProductsToUSDT(QList<api::ProductCreateParam> &products, const QString &exchangeRateText,
                                             const OriginalPrices &prices, const QString &profitMarginText);

// The import's shipping settings on every product: the companies' service types, each at fee 100, free
// shipping from 1000.
void applyShippingSettingsToProducts(QList<api::ProductCreateParam> &products,
                                     const QList<api::OrderShippingCompanyEnum> &companies);

// The arithmetic both USDT conversions share: false (nothing changed) when the rate is not a positive
// number. A margin that is no number counts as 0.
bool convertImportPricesToUsdt(QList<api::ProductCreateParam> &products, const QString &exchangeRateText,
                               const OriginalPrices &prices, const QString &profitMarginText);

} // namespace porlu::features::product_import
