/*
 * Supplies the import's fixed choices and the conversions between a creation record and what the
 * pages display. The enums of the different API models are matched through their wire texts, with
 * a fallback where one has no counterpart. The largest piece, convertToProductForPreview(),
 * assembles an unsaved product priced in USDT from a record, the typed exchange rate and the
 * original prices.
 */
#include "features/product_import/domain/import_helpers.h"

#include "features/product_import/domain/import_value_readers.h"

#include "core/constants/product_categories.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QLocale>

#include <cmath>

namespace porlu::features::product_import {

using api::ProductCreateParam;
using api::ProductCreateParamCategoryEnum;
using api::ProductCreateParamPickupServiceTypesEnum;

// The codes are in upper case; a caller must raise its own text to upper case before looking it
// up, as applyPriceConversionToProducts() does.
const QStringList &acceptedImportCurrencies()
{
    static const QStringList currencies{u"USDT"_qs, u"USD"_qs, u"TWD"_qs, u"CNY"_qs, u"JPY"_qs, u"EUR"_qs,
                                        u"GBP"_qs,  u"KRW"_qs, u"SGD"_qs, u"HKD"_qs, u"AUD"_qs};
    return currencies;
}

const QList<ProductCreateParamCategoryEnum> &importCategories()
{
    // Built once, on first use. The placeholder for unknown values is left out so that it can't be
    // offered as a choice.
    static const QList<ProductCreateParamCategoryEnum> categories = [] {
        QList<ProductCreateParamCategoryEnum> all;
        for (const ProductCreateParamCategoryEnum value : ProductCreateParamCategoryEnum::values()) {
            if (value != ProductCreateParamCategoryEnum::unknown_default_open_api)
                all.append(value);
        }
        return all;
    }();
    return categories;
}

const QList<api::OrderShippingCompanyEnum> &importShippingCompanies()
{
    using C = api::OrderShippingCompanyEnum;
    static const QList<C> companies{
        C::BLACK_CAT,           C::HCT, C::KERRY, C::SF_EXPRESS, C::PLATFORM_DELIVERY, C::HOME_DELIVERY_EXPRESS,
        C::TAIWAN_HOME_DELIVERY};
    return companies;
}

// Folds both "not set" and the placeholder for unknown values into OTHER, so callers always get a
// real category.
ProductCreateParamCategoryEnum normalizeProductImportCategory(std::optional<ProductCreateParamCategoryEnum> category)
{
    if (!category || *category == ProductCreateParamCategoryEnum::unknown_default_open_api)
        return ProductCreateParamCategoryEnum::OTHER;
    return *category;
}

QString formatImportPrice(double amount)
{
    QLocale english(QLocale::English, QLocale::UnitedStates);
    // The default options keep the group separators: 1234.5 gives "1,234.50 USDT". The locale is
    // fixed, so the user's own settings do not change the text.
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    return english.toString(amount, 'f', 2) + u" USDT"_qs;
}

QList<ProductCreateParamPickupServiceTypesEnum> convertShippingCompaniesToServiceTypes(
    const QList<api::OrderShippingCompanyEnum> &companies)
{
    using C = api::OrderShippingCompanyEnum;
    using T = ProductCreateParamPickupServiceTypesEnum;
    QList<T> types;
    for (const C company : companies) {
        // Carriers without a case below count as home delivery. Since several can map to the same
        // type, duplicates are dropped and the first position is kept: BLACK_CAT, SEVEN_ELEVEN,
        // HCT gives HOME_DELIVERY, SEVEN_ELEVEN.
        T type = T::HOME_DELIVERY;
        switch (company.value()) {
        case C::SEVEN_ELEVEN: type = T::SEVEN_ELEVEN; break;
        case C::FAMILY_MART: type = T::FAMILY_MART; break;
        case C::HILIFE: type = T::HILIFE; break;
        case C::OK_MART: type = T::OK_MART; break;
        default: break;
        }
        if (!types.contains(type))
            types.append(type);
    }
    return types;
}

// Works in place and touches only the currency: one that is not accepted becomes USDT, and the
// price number stays as it is.
void applyPriceConversionToProducts(QList<ProductCreateParam> &products)
{
    for (ProductCreateParam &product : products) {
        if (!acceptedImportCurrencies().contains(product.currency.wireText().toUpper()))
            product.currency = api::ProductCreateParamCurrencyEnum::USDT;
    }
}

// The two category enums are separate types, so the value crosses over by its wire text. A text
// the product enum doesn't know gives OTHER.
api::ProductCategoryEnum previewCategoryOf(ProductCreateParamCategoryEnum category)
{
    const auto value = api::ProductCategoryEnum::fromWireText(category.wireText());
    if (!value || *value == api::ProductCategoryEnum::unknown_default_open_api)
        return api::ProductCategoryEnum::OTHER;
    return *value;
}

QString importCategoryName(const QString &categoryWire)
{
    const auto value = core::ProductCategoryEnum::fromWireText(categoryWire);
    return core::ProductCategories::getLocalizedCategoryNameByEnum(
        l10n::catalogue(), value.value_or(core::ProductCategoryEnum(core::ProductCategoryEnum::OTHER)));
}

QString productPriceText(const ProductCreateParam &product)
{
    // In the entry's own currency with its decimals, grouped by threes: "1,299.00 TWD", "850 JPY".
    return core::PurchaseMoneyFormatter::ownAmount(product.price, product.currency.wireText());
}

// `position` is the key of this record in `prices`; a position without an original price uses the
// record's own price.
api::Product convertToProductForPreview(const QString &exchangeRateText, int position, const OriginalPrices &prices,
                                        const ProductCreateParam &product)
{
    // A rate of 0, below 0 or not finite would show an endless or negative price.
    const std::optional<double> typed = parseImportReal(exchangeRateText);
    const double rate = typed && *typed > 0 ? *typed : kPreviewFallbackRate;
    double price = product.price.toDouble();
    // The rate counts units of the record's currency for one USDT, hence the division: 650 TWD at
    // 32.5 gives 20 USDT. A record already in USDT is not divided.
    if (product.currency != api::ProductCreateParamCurrencyEnum::USDT) {
        const auto original = prices.constFind(position);
        price = (original != prices.cend() ? original->price : price) / rate;
    }

    api::Product preview;
    // The preview is not a stored product, so its own id and the seller's are 0.
    preview.id = 0;
    preview.sellerId = 0;
    preview.status = api::ProductStatusEnum::ON_SALE;
    preview.price = price;
    preview.currency = api::ProductCurrencyEnum::USDT;
    preview.title = product.title;
    preview.description = product.description;
    preview.stock = product.stock;
    preview.imageUrls = product.imageUrls;
    preview.skus = product.skus;
    preview.tags = product.tags;
    preview.brand = product.brand;
    preview.pickupAddress = product.pickupAddress;
    preview.pickupLongitude = product.pickupLongitude;
    preview.pickupLatitude = product.pickupLatitude;
    preview.pickupTimeStart = product.pickupTimeStart;
    preview.pickupTimeEnd = product.pickupTimeEnd;
    preview.dailyShippingDeadline = product.dailyShippingDeadline;
    preview.shippingPreparationHours = product.shippingPreparationHours;
    preview.shippingDescription = product.shippingDescription;
    preview.estimatedDeliveryDays = product.estimatedDeliveryDays;
    preview.freeShippingThreshold = product.freeShippingThreshold;
    preview.stockAlertThreshold = product.stockAlertThreshold;
    preview.pickupServiceTypeFees = product.pickupServiceTypeFees;
    preview.sourceRegion = product.sourceRegion;
    preview.sourcePlatform = product.sourcePlatform;
    preview.serviceLeadTimeHours = product.serviceLeadTimeHours;
    preview.maxConcurrentOrders = product.maxConcurrentOrders;
    preview.buyerInfoRequiredJson = product.buyerInfoRequiredJson;
    preview.dataResidencyNotice = product.dataResidencyNotice;
    preview.subscriptionDurationDays = product.subscriptionDurationDays;
    preview.subscriptionAccessNote = product.subscriptionAccessNote;
    preview.category = previewCategoryOf(product.category);
    // PHYSICAL stays in place when the record has no type or its wire text can't be matched.
    preview.productType = api::ProductProductTypeEnum::PHYSICAL;
    if (product.productType) {
        if (const auto type = api::ProductProductTypeEnum::fromWireText(product.productType->wireText()))
            preview.productType = *type;
    }
    // A service type without a counterpart in the product enum is dropped from the preview instead
    // of being shown as unknown.
    for (const ProductCreateParamPickupServiceTypesEnum type : product.pickupServiceTypes) {
        const auto counterpart = api::ProductPickupServiceTypesEnum::fromWireText(type.wireText());
        if (counterpart && *counterpart != api::ProductPickupServiceTypesEnum::unknown_default_open_api)
            preview.pickupServiceTypes.append(*counterpart);
    }
    preview.minStock = product.minStock.value_or(0);
    preview.enablePlatformDelivery = product.enablePlatformDelivery.value_or(false);
    preview.allowNegativeStock = product.allowNegativeStock.value_or(false);
    preview.inStock = product.stock > 0;
    // Either limit is enough: a stock of 15 is low with an alert threshold of 20, and a stock of 8
    // is low even with a threshold of 5, because of the fixed limit of 10.
    preview.stockLow =
        (product.stockAlertThreshold && product.stock <= *product.stockAlertThreshold) || product.stock <= 10;
    // The fee of the first service type counts, so the order of the list matters. The import's
    // standard fee remains when there are no types, no fees or no entry for that type; the check
    // for an empty list must precede first().
    double fee = kImportShippingFee;
    if (!product.pickupServiceTypes.isEmpty() && !product.pickupServiceTypeFees.isEmpty()) {
        if (const api::Number *stored =
                product.pickupServiceTypeFees.find(product.pickupServiceTypes.first().wireText()))
            fee = stored->toDouble();
    }
    preview.shippingFee = fee;
    return preview;
}

} // namespace porlu::features::product_import
