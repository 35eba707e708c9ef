/*
 * Supplies starting values for seller products by category and builds the records that the product
 * page works on. One table row per category goes through getCategoryDefaults, which turns the
 * row's carriers into delivery services and fees; the new-product record and the category change
 * both take their values from there. Quick fill and the conversion of a loaded product do not use
 * the table. The functions keep no state: each takes its input by const reference and returns a
 * new record, with texts from the localizations passed in.
 */
#include "features/seller/domain/seller_category_defaults.h"

#include "features/seller/domain/seller_product_shipping.h"

#include "app_localizations.h"

namespace porlu::features::seller {

namespace {

using DefaultsCategory = api::ProductCategoryEnum;
using DefaultsRecordCategory = api::ProductCreateParamCategoryEnum;
using DefaultsServiceType = api::ProductCreateParamPickupServiceTypesEnum;
using DefaultsProductType = api::ProductCreateParamProductTypeEnum;
using DefaultsCarrier = api::OrderShippingCompanyEnum;

// One row of the table: the carriers with their fees, the rest as the defaults carry them.
struct CategoryDefaultsRow {
    // The rows below are brace-initialised by position, so the member order here must match them.
    // Hours and days have the same type, and swapping the two would still compile while exchanging
    // their meaning.
    QString tags;
    qint64 hours = 0;
    qint64 days = 0;
    // The order amount from which shipping costs nothing.
    double freeFrom = 0;
    // Each carrier stands with its own fee, so neither can be listed without the other. The order
    // here becomes the order of the services offered.
    QList<std::pair<DefaultsCarrier, double>> carriers;
    QString description;
};

// Builds the row anew on each call, so its texts follow the localizations given rather than a
// language fixed at start-up.
CategoryDefaultsRow categoryDefaultsRow(DefaultsCategory category, const l10n::AppLocalizations &l)
{
    switch (category.value()) {
    case DefaultsCategory::ELECTRONICS:
        return {l.sellerCategoryDefaultTagsElectronics(),
                24,
                1,
                1000.0,
                {{DefaultsCarrier::SEVEN_ELEVEN, 60.0}, {DefaultsCarrier::FAMILY_MART, 60.0}},
                l.sellerCategoryDefaultShippingDescriptionElectronics()};
    case DefaultsCategory::CLOTHING:
        return {l.sellerCategoryDefaultTagsClothing(),
                12,
                2,
                800.0,
                {{DefaultsCarrier::FAMILY_MART, 60.0}},
                l.sellerCategoryDefaultShippingDescriptionClothing()};
    case DefaultsCategory::FOOD:
        // A row with mixed carriers: BLACK_CAT at 120 becomes home delivery at 120, while
        // SEVEN_ELEVEN at 60 stays its own service at 60. The buyer's order ships free from 500.
        return {l.sellerCategoryDefaultTagsFood(),
                6,
                1,
                500.0,
                {{DefaultsCarrier::BLACK_CAT, 120.0}, {DefaultsCarrier::SEVEN_ELEVEN, 60.0}},
                l.sellerCategoryDefaultShippingDescriptionFood()};
    case DefaultsCategory::BOOKS:
        return {l.sellerCategoryDefaultTagsBooks(),
                12,
                2,
                300.0,
                {{DefaultsCarrier::SEVEN_ELEVEN, 60.0}},
                l.sellerCategoryDefaultShippingDescriptionBooks()};
    case DefaultsCategory::HOME:
        return {l.sellerCategoryDefaultTagsHome(),
                24,
                3,
                1200.0,
                {{DefaultsCarrier::BLACK_CAT, 150.0}, {DefaultsCarrier::FAMILY_MART, 60.0}},
                l.sellerCategoryDefaultShippingDescriptionHome()};
    case DefaultsCategory::BEAUTY:
        return {l.sellerCategoryDefaultTagsBeauty(),
                12,
                2,
                700.0,
                {{DefaultsCarrier::SEVEN_ELEVEN, 60.0}, {DefaultsCarrier::FAMILY_MART, 60.0}},
                l.sellerCategoryDefaultShippingDescriptionBeauty()};
    case DefaultsCategory::SPORTS:
        return {l.sellerCategoryDefaultTagsSports(),
                18,
                2,
                900.0,
                {{DefaultsCarrier::BLACK_CAT, 100.0}, {DefaultsCarrier::SEVEN_ELEVEN, 60.0}},
                l.sellerCategoryDefaultShippingDescriptionSports()};
    case DefaultsCategory::TOYS:
        return {l.sellerCategoryDefaultTagsToys(),
                12,
                2,
                600.0,
                {{DefaultsCarrier::SEVEN_ELEVEN, 60.0}, {DefaultsCarrier::FAMILY_MART, 60.0}},
                l.sellerCategoryDefaultShippingDescriptionToys()};
    case DefaultsCategory::PET_SUPPLIES:
        return {l.sellerCategoryDefaultTagsPetSupplies(),
                18,
                2,
                800.0,
                {{DefaultsCarrier::BLACK_CAT, 100.0}, {DefaultsCarrier::FAMILY_MART, 60.0}},
                l.sellerCategoryDefaultShippingDescriptionPetSupplies()};
    // Takes OTHER, CREATOR_SUBSCRIPTION and values outside the known categories. A category added
    // to the enum lands here until it gets a case of its own.
    default:
        return {l.sellerCategoryDefaultTagsOther(),
                24,
                2,
                500.0,
                {{DefaultsCarrier::SEVEN_ELEVEN, 60.0}},
                l.sellerCategoryDefaultShippingDescriptionOther()};
    }
}

DefaultsServiceType categoryDefaultsServiceType(DefaultsCarrier carrier)
{
    // Shared by the service list and the fee map, so both name the same service for a carrier and
    // the fees can be looked up by the services listed.
    return convertCompanyToServiceType(carrier);
}

} // namespace

namespace category_defaults {

QList<DefaultsServiceType> convertShippingCompaniesToServiceTypes(const QList<DefaultsCarrier> &companies)
{
    // Entries are not merged: two home-delivery carriers would give home delivery twice. The
    // table's rows each hold at most one such carrier, so the defaults list no service twice.
    QList<DefaultsServiceType> types;
    types.reserve(companies.size());
    for (const DefaultsCarrier carrier : companies)
        types.append(categoryDefaultsServiceType(carrier));
    return types;
}

api::OrderedMap<api::Number> convertShippingFeesToServiceTypeFees(const api::OrderedMap<api::Number> &feesByCompany,
                                                                  const QList<DefaultsCarrier> &companies)
{
    api::OrderedMap<api::Number> fees;
    // The loop runs over the carriers, not over the fee map, so a fee stored for a carrier outside
    // the list is ignored and the list's order decides which fee wins when two carriers share a
    // service.
    for (const DefaultsCarrier carrier : companies) {
        // find gives a pointer that is null when the carrier has no fee. Such a carrier adds
        // nothing here, so its service may be listed without a fee; a fee of 0 is an entry like
        // another and is kept.
        if (const api::Number *fee = feesByCompany.find(carrier.wireText()))
            fees.insert(categoryDefaultsServiceType(carrier).wireText(), *fee);
    }
    return fees;
}

} // namespace category_defaults

SellerCategoryDefaults getCategoryDefaults(DefaultsCategory category, const l10n::AppLocalizations &l10n)
{
    const CategoryDefaultsRow row = categoryDefaultsRow(category, l10n);
    QList<DefaultsCarrier> carriers;
    api::OrderedMap<api::Number> feesByCarrier;
    // Splits the pairs into the two shapes the converters take: a list that keeps the order and a
    // map keyed by wire text. Both are filled in the same pass, so here each carrier finds its
    // fee.
    for (const auto &[carrier, fee] : row.carriers) {
        carriers.append(carrier);
        feesByCarrier.insert(carrier.wireText(), api::Number(fee));
    }
    SellerCategoryDefaults defaults;
    defaults.tags = row.tags;
    defaults.shippingPreparationHours = row.hours;
    defaults.estimatedDeliveryDays = row.days;
    defaults.freeShippingThreshold = row.freeFrom;
    // Both conversions must be given the same carrier list, or the fees would no longer belong to
    // the services. For HOME the list becomes home delivery then FAMILY_MART, with fees of 150 and
    // 60.
    defaults.supportedServiceTypes = category_defaults::convertShippingCompaniesToServiceTypes(carriers);
    defaults.serviceTypeFees = category_defaults::convertShippingFeesToServiceTypeFees(feesByCarrier, carriers);
    defaults.shippingDescription = row.description;
    return defaults;
}

// A switch separate from the table of defaults: a category that gains its own row there still
// reads as "Other" here until it is given a case too.
QString getCategoryDisplayName(DefaultsCategory category, const l10n::AppLocalizations &l)
{
    switch (category.value()) {
    case DefaultsCategory::ELECTRONICS: return l.electronics();
    case DefaultsCategory::CLOTHING: return l.clothing();
    case DefaultsCategory::FOOD: return l.foodAndBeverage();
    case DefaultsCategory::BOOKS: return l.categoryBooks();
    case DefaultsCategory::HOME: return l.categoryHome();
    case DefaultsCategory::BEAUTY: return l.beauty();
    case DefaultsCategory::SPORTS: return l.sports();
    case DefaultsCategory::TOYS: return l.categoryToys();
    case DefaultsCategory::PET_SUPPLIES: return l.petSupplies();
    default: return l.other();
    }
}

api::ProductCreateParam defaultSellerProductRecord(const l10n::AppLocalizations &l10n)
{
    // The category asked for here and the one stored in the record below must stay the same.
    // ELECTRONICS brings 24 preparation hours, 1 day to delivery, free shipping from 1000, and
    // SEVEN_ELEVEN and FAMILY_MART at 60 each.
    const SellerCategoryDefaults defaults = getCategoryDefaults(DefaultsCategory::ELECTRONICS, l10n);
    api::ProductCreateParam record;
    record.title = QString();
    record.description = QString();
    record.brand = QString();
    // A price of 0 marks the record as unpriced for quickFillSellerProductRecord, which replaces
    // it with 100; the stock of 100 set below is left alone by it.
    record.price = api::Number(0.0);
    record.currency = api::ProductCreateParamCurrencyEnum::USDT;
    record.stock = 100;
    record.category = DefaultsRecordCategory::ELECTRONICS;
    record.pickupLongitude = 0;
    record.pickupLatitude = 0;
    record.pickupTimeStart = QString();
    record.pickupTimeEnd = QString();
    record.pickupAddress = QString();
    record.enablePlatformDelivery = false;
    record.allowNegativeStock = false;
    record.minStock = 10;
    record.stockAlertThreshold = 10;
    record.tags = defaults.tags;
    record.shippingPreparationHours = defaults.shippingPreparationHours;
    record.shippingDescription = defaults.shippingDescription;
    record.estimatedDeliveryDays = defaults.estimatedDeliveryDays;
    record.freeShippingThreshold = api::Number(defaults.freeShippingThreshold);
    record.pickupServiceTypes = defaults.supportedServiceTypes;
    record.pickupServiceTypeFees = defaults.serviceTypeFees;
    record.dailyShippingDeadline = u"18:00"_qs;
    record.productType = DefaultsProductType::PHYSICAL;
    return record;
}

api::ProductCreateParam applyCategoryDefaultsToRecord(const api::ProductCreateParam &held, DefaultsCategory category,
                                                      const l10n::AppLocalizations &l10n)
{
    const SellerCategoryDefaults defaults = getCategoryDefaults(category, l10n);
    // Decides between two record shapes: a subscription returns early without shipping data, all
    // other categories go on to the shipping part below.
    const bool subscription = category == DefaultsCategory::CREATOR_SUBSCRIPTION;
    // Starts from an empty record instead of a copy of `held`, so a field not assigned below is
    // dropped. A new field of the record must be added here if it is to survive a change of
    // category.
    api::ProductCreateParam next;
    next.title = held.title;
    next.description = held.description;
    next.price = held.price;
    next.stock = held.stock;
    next.currency = held.currency;
    next.imageUrls = held.imageUrls;
    next.brand = held.brand;
    next.minStock = held.minStock;
    next.stockAlertThreshold = held.stockAlertThreshold;
    next.allowNegativeStock = held.allowNegativeStock;
    next.skus = held.skus;
    next.purchaseUrl = held.purchaseUrl;
    // Replaces the tags the seller had, in both branches. CREATOR_SUBSCRIPTION has no row of its
    // own, so it gets the tags of the shared last row.
    next.tags = defaults.tags;
    if (subscription) {
        next.category = DefaultsRecordCategory::CREATOR_SUBSCRIPTION;
        // The pickup values are blanked rather than carried over, so a product that had an address
        // does not keep it as a subscription.
        next.pickupLongitude = 0;
        next.pickupLatitude = 0;
        next.pickupTimeStart = QString();
        next.pickupTimeEnd = QString();
        next.pickupAddress = QString();
        next.enablePlatformDelivery = false;
        next.productType = DefaultsProductType::CREATOR_SUBSCRIPTION;
        // A held duration stays, such as 90 days; 30 is used only when there is none. A held 0
        // counts as a value and is kept.
        next.subscriptionDurationDays = held.subscriptionDurationDays.value_or(30);
        next.subscriptionAccessNote = held.subscriptionAccessNote;
        return next;
    }
    // The two category enums are different types, so the value crosses over by its wire text. A
    // text the record's enum does not know becomes OTHER instead of failing.
    next.category = DefaultsRecordCategory::fromWireText(category.wireText()).value_or(DefaultsRecordCategory::OTHER);
    next.pickupLongitude = held.pickupLongitude;
    next.pickupLatitude = held.pickupLatitude;
    next.pickupTimeStart = held.pickupTimeStart;
    next.pickupTimeEnd = held.pickupTimeEnd;
    next.pickupAddress = held.pickupAddress;
    next.enablePlatformDelivery = held.enablePlatformDelivery;
    // The category overwrites what the seller had entered for these shipping values, even when the
    // chosen category is the one already held. Going from ELECTRONICS to BOOKS turns 24 hours and
    // 1 day into 12 hours and 2 days.
    next.shippingPreparationHours = defaults.shippingPreparationHours;
    next.shippingDescription = defaults.shippingDescription;
    next.estimatedDeliveryDays = defaults.estimatedDeliveryDays;
    next.freeShippingThreshold = api::Number(defaults.freeShippingThreshold);
    // Kept from the held record, as the category defaults carry no deadline.
    next.dailyShippingDeadline = held.dailyShippingDeadline;
    // Services and fees are replaced together, so no fee of the previous category's services is
    // left behind.
    next.pickupServiceTypes = defaults.supportedServiceTypes;
    next.pickupServiceTypeFees = defaults.serviceTypeFees;
    // The form makes a subscription given another category a physical product; the record follows it.
    next.productType = held.productType == std::optional<DefaultsProductType>(DefaultsProductType::CREATOR_SUBSCRIPTION)
                           ? std::optional<DefaultsProductType>(DefaultsProductType::PHYSICAL)
                           : held.productType;
    // Only this branch carries these fields. A record turned into a subscription and then given
    // another category has lost them, along with its pickup data; in the other direction, the
    // duration and access note of a subscription are dropped here.
    next.sourceRegion = held.sourceRegion;
    next.sourcePlatform = held.sourcePlatform;
    next.serviceLeadTimeHours = held.serviceLeadTimeHours;
    next.maxConcurrentOrders = held.maxConcurrentOrders;
    next.buyerInfoRequiredJson = held.buyerInfoRequiredJson;
    next.dataResidencyNotice = held.dataResidencyNotice;
    return next;
}

api::ProductCreateParam quickFillSellerProductRecord(const api::ProductCreateParam &held,
                                                     const l10n::AppLocalizations &l10n)
{
    // Works on a full copy, so the fields not touched below stay as they were, including the
    // category and its shipping values.
    api::ProductCreateParam next = held;
    // Only a text of length zero counts as empty here and below; a title of spaces is kept.
    if (next.title.isEmpty())
        next.title = l10n.sellerProductDefaultTitle();
    if (next.description.isEmpty())
        next.description = l10n.sellerProductFormDescriptionHint();
    // A price of 0 or below is taken as not yet set, so 0 and -5 both become 100 while 0.5 stays.
    if (next.price.toDouble() <= 0)
        next.price = api::Number(100.0);
    if (next.stock <= 0)
        next.stock = 100;
    // The absent case is tested first, since the tags may be read only when they are present.
    if (!next.tags || next.tags->isEmpty())
        next.tags = l10n.sellerProductDefaultTags();
    // These two are cleared whatever the held record had, unlike the other fields.
    next.supportsScheduledShipping.reset();
    next.shippingDateRange.reset();
    return next;
}

api::ProductCreateParam sellerProductRecordFromProduct(const api::Product &p)
{
    api::ProductCreateParam record;
    record.title = p.title;
    record.price = p.price;
    record.currency = api::ProductCreateParamCurrencyEnum::USDT;
    // A product may come without a currency; the record then keeps the USDT set above. A currency
    // the record's enum does not know gives USDT as well, so the record always leaves here with
    // one.
    if (p.currency) {
        record.currency = api::ProductCreateParamCurrencyEnum::fromWireText(p.currency->wireText())
                              .value_or(api::ProductCreateParamCurrencyEnum::USDT);
    }
    record.stock = p.stock;
    record.description = p.description;
    record.category =
        DefaultsRecordCategory::fromWireText(p.category.wireText()).value_or(DefaultsRecordCategory::OTHER);
    record.imageUrls = p.imageUrls;
    // The product's coordinates are optional and become 0 when absent, the same value that a new
    // product's record starts with.
    record.pickupLongitude = p.pickupLongitude.value_or(0);
    record.pickupLatitude = p.pickupLatitude.value_or(0);
    record.pickupTimeStart = p.pickupTimeStart;
    record.pickupTimeEnd = p.pickupTimeEnd;
    record.pickupAddress = p.pickupAddress;
    record.enablePlatformDelivery = p.enablePlatformDelivery;
    record.skus = p.skus;
    record.brand = p.brand;
    record.minStock = p.minStock;
    record.tags = p.tags;
    record.shippingPreparationHours = p.shippingPreparationHours;
    record.dailyShippingDeadline = p.dailyShippingDeadline;
    record.shippingDescription = p.shippingDescription;
    record.estimatedDeliveryDays = p.estimatedDeliveryDays;
    // The product and the record have separate service enums, matched by wire text. A service
    // without a counterpart is left out instead of being replaced, so the list may come out
    // shorter than the product's, in the same order.
    for (const api::ProductPickupServiceTypesEnum type : p.pickupServiceTypes) {
        if (const std::optional<DefaultsServiceType> mapped = DefaultsServiceType::fromWireText(type.wireText()))
            record.pickupServiceTypes.append(*mapped);
    }
    record.pickupServiceTypeFees = p.pickupServiceTypeFees;
    record.freeShippingThreshold = p.freeShippingThreshold;
    record.stockAlertThreshold = p.stockAlertThreshold;
    record.allowNegativeStock = p.allowNegativeStock;
    record.purchaseUrl = p.purchaseUrl;
    // An unknown product type is treated as a physical product, the same type that a new product's
    // record has.
    record.productType =
        DefaultsProductType::fromWireText(p.productType.wireText()).value_or(DefaultsProductType::PHYSICAL);
    record.sourceRegion = p.sourceRegion;
    record.sourcePlatform = p.sourcePlatform;
    record.serviceLeadTimeHours = p.serviceLeadTimeHours;
    record.maxConcurrentOrders = p.maxConcurrentOrders;
    record.buyerInfoRequiredJson = p.buyerInfoRequiredJson;
    record.dataResidencyNotice = p.dataResidencyNotice;
    record.subscriptionDurationDays = p.subscriptionDurationDays;
    record.subscriptionAccessNote = p.subscriptionAccessNote;
    return record;
}

} // namespace porlu::features::seller
