#pragma once

#include "features/product_import/domain/import_helpers.h"

#include "porlu/api/json_fwd.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::product_import {

// Why an entry's source price cannot be read.
enum class SourcePriceFault {
    basePriceNotObject, // "basePrice" is there but is no object
    valueNotNumber,     // "basePrice" "value" is there but is no number
    currencyNotText,       // a price's "basePrice" "currencyIso" is there but is no text
    priceMissing,          // no price at all: "basePrice" "value" missing or null, or a product priced at 0 or less
    currencyNotConvertible // a currency the import cannot convert to USDT (THB): never relabelled as USDT
};

// A fault and, for a currency that cannot be converted, that currency's code, for the words on its row.
struct SourcePriceProblem {
    SourcePriceProblem(SourcePriceFault kind, QString code = {}) // NOLINT(google-explicit-constructor)
        : fault(kind)
        , currency(std::move(code))
    {}
    SourcePriceFault fault;
    QString currency;
    friend bool operator==(const SourcePriceProblem &, const SourcePriceProblem &) = default;
};

// Entries whose source price cannot be read, by position.
using SourcePriceFaults = QMap<int, SourcePriceProblem>;

// One entry's "basePrice": its value and currency when they read, or why they do not.
struct SourcePrice {
    std::optional<double> value;
    std::optional<QString> currencyIso;
    std::optional<SourcePriceProblem> fault;
};
SourcePrice readSourcePrice(const api::Json &item);

// The seller's words for a fault, from the catalogue.
QString sourcePriceFaultWords(const SourcePriceProblem &fault, const l10n::AppLocalizations &catalogue);

// The faults of the converted products that their source entries do not show: a currency the import cannot
// convert (a template's THB product, which would otherwise go out relabelled as USDT) and a price missing or at
// 0 or less with no source price to take its place. Entries already in `faults` keep their own fault.
void addProductPriceFaults(const QList<api::ProductCreateParam> &products, const OriginalPrices &prices,
                           SourcePriceFaults &faults);

// The workbench's source prices: item i is the source of product i. Empties `prices` and fills it; returns
// the file's currency (the first item's "basePrice" "currencyIso" when it is a code, else `currency`; a blank
// code is no code). An entry whose price is of the wrong type gets no price and goes to `faults`; the others
// read on.
QString extractOriginalPrices(const QList<api::Json> &items, int productCount, OriginalPrices &prices,
                              const QString &currency, SourcePriceFaults *faults = nullptr);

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
