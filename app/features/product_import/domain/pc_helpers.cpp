#include "features/product_import/domain/pc_helpers.h"

#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/import_value_readers.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"

namespace porlu::features::product_import {

using api::Json;
using api::ProductCreateParam;

namespace {

QString pcJsonTypeName(const Json &value)
{
    return QString::fromUtf8(value.type_name());
}

// The item's "basePrice" object, none when absent or null; another type is a type error.
const Json *pcBasePriceOf(const Json &item)
{
    if (!item.is_object())
        return nullptr;
    const auto found = item.find("basePrice");
    if (found == item.end() || found->is_null())
        return nullptr;
    if (!found->is_object())
        throw typeError(
            QStringLiteral("type '%1' is not a subtype of type 'Map<String, dynamic>?' in type cast (\"basePrice\")")
                .arg(pcJsonTypeName(*found)));
    return &*found;
}

std::optional<QString> pcCurrencyOf(const Json &basePrice)
{
    const auto found = basePrice.find("currencyIso");
    if (found == basePrice.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        throw typeError(QStringLiteral("type '%1' is not a subtype of type 'String?' in type cast (\"currencyIso\")")
                            .arg(pcJsonTypeName(*found)));
    return api::jsonString(*found);
}

std::optional<double> pcValueOf(const Json &basePrice)
{
    const auto found = basePrice.find("value");
    if (found == basePrice.end() || found->is_null())
        return std::nullopt;
    if (!found->is_number())
        throw typeError(QStringLiteral("type '%1' is not a subtype of type 'num?' in type cast (\"value\")")
                            .arg(pcJsonTypeName(*found)));
    return found->get<double>();
}

} // namespace

QString extractOriginalPrices(const QList<Json> &items, int productCount, OriginalPrices &prices,
                              const QString &currency)
{
    prices.clear();
    if (items.isEmpty())
        return currency;
    QString detected = currency;
    if (const Json *first = pcBasePriceOf(items.first())) {
        if (const std::optional<QString> iso = pcCurrencyOf(*first))
            detected = *iso;
    }
    const qsizetype end = std::min<qsizetype>(productCount, items.size());
    for (qsizetype i = 0; i < end; ++i) {
        const Json *basePrice = pcBasePriceOf(items.at(i));
        if (!basePrice)
            continue;
        const std::optional<double> value = pcValueOf(*basePrice);
        if (!value)
            continue;
        prices.insert(int(i), OriginalPriceInfo{*value, pcCurrencyOf(*basePrice).value_or(detected)});
    }
    return detected;
}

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
    const std::optional<double> rate = parseImportReal(exchangeRateText);
    if (!rate || *rate <= 0)
        return false;
    const double factor = 1 + parseImportReal(profitMarginText).value_or(0.0) / 100;
    for (int i = 0; i < products.size(); ++i) {
        ProductCreateParam &product = products[i];
        const auto original = prices.constFind(i);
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
    api::OrderedMap<api::Number> fees;
    for (const auto type : types)
        fees.insert(type.wireText(), api::Number(kImportShippingFee));
    for (ProductCreateParam &product : products) {
        product.pickupServiceTypes = types;
        product.pickupServiceTypeFees = fees;
        product.freeShippingThreshold = api::Number(kImportFreeShippingThreshold);
    }
}

} // namespace porlu::features::product_import
