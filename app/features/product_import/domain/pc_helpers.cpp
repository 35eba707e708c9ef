/*
 * Reads source prices and template settings, reports unusable prices, and applies conversion and
 * shipping to the product list. Products, source items, prices and faults are tied together only
 * by position, so the lists must not be reordered or filtered between steps. extractOriginalPrices
 * comes first because it clears the prices and faults; addProductPriceFaults then adds to them,
 * and convertImportPricesToUsdt uses the prices. Conversion overwrites currencies, so the fault
 * check has to precede it.
 */
#include "features/product_import/domain/pc_helpers.h"

#include "features/product_import/domain/import_value_readers.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"

namespace porlu::features::product_import {

using api::Json;
using api::ProductCreateParam;

namespace {

// A key of the object, none when it is absent or null.
const Json *pcPresentField(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

} // namespace

// Has three outcomes: a value, a fault, or neither when the item is no object or has no basePrice.
// In the last case the product's own price stands. The first fault found is the one reported.
SourcePrice readSourcePrice(const Json &item)
{
    SourcePrice read;
    const Json *basePrice = item.is_object() ? pcPresentField(item, "basePrice") : nullptr;
    if (!basePrice)
        return read;
    if (!basePrice->is_object()) {
        read.fault = SourcePriceFault::basePriceNotObject;
        return read;
    }
    // A blank code names no currency: the file's or the default one applies.
    if (const Json *currency = pcPresentField(*basePrice, "currencyIso"); currency && currency->is_string()) {
        if (QString code = api::jsonString(*currency); !code.trimmed().isEmpty())
            read.currencyIso = std::move(code);
    }
    const Json *value = pcPresentField(*basePrice, "value");
    // A price object without its value would go out at 0.
    if (!value) {
        read.fault = SourcePriceFault::priceMissing;
        return read;
    }
    if (!value->is_number()) {
        read.fault = SourcePriceFault::valueNotNumber;
        return read;
    }
    // A currency is read only with a price to go with it.
    if (const Json *currency = pcPresentField(*basePrice, "currencyIso"); currency && !currency->is_string()) {
        read.fault = SourcePriceFault::currencyNotText;
        return read;
    }
    // A code the import cannot convert is named, never read as USDT.
    if (read.currencyIso && !acceptedImportCurrencies().contains(read.currencyIso->trimmed().toUpper())) {
        read.fault = SourcePriceProblem(SourcePriceFault::currencyNotConvertible, read.currencyIso->trimmed());
        return read;
    }
    read.value = value->get<double>();
    return read;
}

QString sourcePriceFaultWords(const SourcePriceProblem &fault, const l10n::AppLocalizations &catalogue)
{
    // There is no default label, so a compiler that checks switches can point out a new fault
    // without words. The return after it covers a value outside the enumerators.
    switch (fault.fault) {
    case SourcePriceFault::basePriceNotObject: return catalogue.productImportEntryPriceNotObject();
    case SourcePriceFault::valueNotNumber: return catalogue.productImportEntryPriceNotNumber();
    case SourcePriceFault::currencyNotText: return catalogue.productImportEntryCurrencyNotText();
    case SourcePriceFault::priceMissing: return catalogue.productImportEntryPriceMissing();
    case SourcePriceFault::currencyNotConvertible:
        return catalogue.productImportEntryCurrencyNotConvertible(fault.currency);
    }
    return catalogue.productImportEntryPriceNotObject();
}

void addProductPriceFaults(const QList<ProductCreateParam> &products, const OriginalPrices &prices,
                           SourcePriceFaults &faults)
{
    for (int i = 0; i < products.size(); ++i) {
        // A fault found in the source is more exact than one derived from the finished product, so
        // it is kept.
        if (faults.contains(i))
            continue;
        const ProductCreateParam &product = products.at(i);
        const QString currency = product.currency.wireText();
        if (!acceptedImportCurrencies().contains(currency.toUpper())) {
            faults.insert(i, SourcePriceProblem(SourcePriceFault::currencyNotConvertible, currency));
            continue;
        }
        const double price = product.price.toDouble();
        // Written as a negated comparison so that NaN is caught along with 0 and negative prices.
        if (!prices.contains(i) && !(price > 0))
            faults.insert(i, SourcePriceFault::priceMissing);
    }
}

QString extractOriginalPrices(const QList<Json> &items, int productCount, OriginalPrices &prices,
                              const QString &currency, SourcePriceFaults *faults)
{
    // Cleared before the early return, so empty input leaves no entries from an earlier file.
    prices.clear();
    if (faults)
        faults->clear();
    if (items.isEmpty())
        return currency;
    // Only the first item sets the default for the others. If it says TWD and the second has just
    // the value 50, the second is stored as 50 TWD, and the currency argument is not used.
    const QString detected = readSourcePrice(items.first()).currencyIso.value_or(currency);
    // The two counts can differ; with 5 products and 3 items only positions 0 to 2 are read.
    const qsizetype end = std::min<qsizetype>(productCount, items.size());
    for (qsizetype i = 0; i < end; ++i) {
        const SourcePrice read = readSourcePrice(items.at(i));
        if (read.fault) {
            // A faulty position gets no price even when the caller passes no fault list.
            if (faults)
                faults->insert(int(i), *read.fault);
            continue;
        }
        if (read.value)
            prices.insert(int(i), OriginalPriceInfo{*read.value, read.currencyIso.value_or(detected)});
    }
    return detected;
}

// Merges the config lines from top to bottom. Lines {"a":1,"b":2} and {"a":3} give a as 3 and b as
// 2; a nested object is replaced whole, not merged. Lines that do not parse to an object are
// skipped.
Json parseTemplateConfig(const QString &code)
{
    static const QString marker = QStringLiteral("// config:");
    Json config = Json::object();
    for (const QString &rawLine : code.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (!line.startsWith(marker))
            continue;
        const std::optional<Json> value = api::tryParseJson(line.mid(marker.size()).trimmed());
        if (!value || !value->is_object())
            continue;
        for (auto it = value->begin(); it != value->end(); ++it)
            config[it.key()] = it.value();
    }
    return config;
}

bool convertImportPricesToUsdt(QList<ProductCreateParam> &products, const QString &exchangeRateText,
                               const OriginalPrices &prices, const QString &profitMarginText)
{
    // Checked before the loop, so a refused rate leaves every product untouched.
    const std::optional<double> rate = parseImportReal(exchangeRateText);
    if (!rate || *rate <= 0)
        return false;
    // The margin is a percentage and counts as 0 when unreadable. A price of 310 at rate 31 with
    // margin "10" becomes 310 / 31 * 1.1, which is 11.
    const double factor = 1 + parseImportReal(profitMarginText).value_or(0.0) / 100;
    for (int i = 0; i < products.size(); ++i) {
        ProductCreateParam &product = products[i];
        const auto original = prices.constFind(i);
        // Starts from the source price, not the current one, so converting again at another rate
        // does not compound.
        if (original != prices.cend())
            product.price = original->price / *rate * factor;
        else if (product.currency == api::ProductCreateParamCurrencyEnum::USDT)
            continue;
        else
            product.price = product.price.toDouble() / *rate * factor;
        product.currency = api::ProductCreateParamCurrencyEnum::USDT;
    }
    return true;
}

// The result is an error message, so an empty optional means success.
std::optional<QString> convertProductsToUSDT(QList<ProductCreateParam> &products, const QString &exchangeRateText,
                                             const OriginalPrices &prices, const QString &profitMarginText)
{
    if (!convertImportPricesToUsdt(products, exchangeRateText, prices, profitMarginText))
        return l10n::catalogue().productImportInvalidExchangeRate();
    return std::nullopt;
}

void applyShippingSettingsToProducts(QList<ProductCreateParam> &products,
                                     const QList<api::OrderShippingCompanyEnum> &companies)
{
    const QList<api::ProductCreateParamPickupServiceTypesEnum> types =
        convertShippingCompaniesToServiceTypes(companies);
    // Keyed by wire text, the same form as the keys createProductCreateParam stores, with one flat
    // fee for each type.
    api::OrderedMap<api::Number> fees;
    for (const auto type : types)
        fees.insert(type.wireText(), api::Number(kImportShippingFee));
    // Replaces whatever the template set for these three fields, and gives each product the same
    // values.
    for (ProductCreateParam &product : products) {
        product.pickupServiceTypes = types;
        product.pickupServiceTypeFees = fees;
        product.freeShippingThreshold = api::Number(kImportFreeShippingThreshold);
    }
}

} // namespace porlu::features::product_import
