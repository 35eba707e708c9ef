/*
 * Holds the rules behind the seller's product list: its status tabs, search, page size, picture
 * shape and suggested next step, and the records that change a product's status or copy it. The
 * functions work from their arguments alone, and the tab table is the one shared value, which does
 * not change. The product, update, create and search records each have their own enums, so values
 * cross between them by wire text. A value the target enum does not know gets a fallback, is left
 * unset or is skipped, depending on the field.
 */
#include "features/seller/domain/seller_product_list_rules.h"

namespace porlu::features::seller {

const std::array<SellerProductTab, kSellerProductTabCount> &sellerProductTabs()
{
    // The views point at string literals, which live as long as the program. Two tabs share the
    // status OFF_SALE, so a tab must be told apart by its key and not by its status. The array's
    // size is fixed by kSellerProductTabCount: a row too many does not compile, and a row too few
    // leaves an empty tab at the end.
    static const std::array<SellerProductTab, kSellerProductTabCount> tabs = {{
        {u"all", std::nullopt},
        {u"onSale", u"ON_SALE"},
        {u"offSale", u"OFF_SALE"},
        {u"soldOut", u"OFF_SALE"},
        {u"deleted", u"DELETED"},
    }};
    return tabs;
}

bool isSellerProductOnSale(const api::Product &product)
{
    return product.status == api::ProductStatusEnum::ON_SALE;
}

api::ProductUpdateParamStatusEnum sellerProductToggledStatus(const api::Product &product)
{
    return isSellerProductOnSale(product) ? api::ProductUpdateParamStatusEnum::OFF_SALE
                                          : api::ProductUpdateParamStatusEnum::ON_SALE;
}

qreal sellerProductImageAspect(QStringView categoryName)
{
    // Names are compared exactly, case included, and an unlisted one gets the wide 16:9 box. For a
    // box 400 wide the heights are 400 for food, 300 for electronics, about 533 for books and 225
    // for the rest.
    if (categoryName == u"FOOD" || categoryName == u"BEVERAGE")
        return 1.0;
    if (categoryName == u"ELECTRONICS" || categoryName == u"CLOTHING")
        return 4.0 / 3.0;
    if (categoryName == u"BOOKS" || categoryName == u"STATIONERY")
        return 0.75;
    return 16.0 / 9.0;
}

SellerProductNextStep sellerProductNextStep(const api::Product &product)
{
    // The order of the tests is the priority: a product with neither pictures nor stock is asked
    // for pictures first. Because stock is tested before the sale status, healthy also means that
    // stock is above the warning line.
    if (product.imageUrls.isEmpty())
        return SellerProductNextStep::addImages;
    // Out of stock, or down to the seller's own warning line (the alert threshold, else the minimum stock):
    // a product with 2 left of a minimum of 5 is no good status.
    const qint64 warningLine = product.stockAlertThreshold && *product.stockAlertThreshold > 0
                                   ? *product.stockAlertThreshold
                                   : product.minStock;
    if (product.stock <= 0 || (warningLine > 0 && product.stock <= warningLine))
        return SellerProductNextStep::restock;
    if (isSellerProductOnSale(product))
        return SellerProductNextStep::healthy;
    return SellerProductNextStep::republish;
}

int sellerProductPageSizeFor(qreal windowWidth)
{
    // The widest limit is tested first and each limit belongs to the larger page: 1100 gives 24,
    // 1099 gives 16, 650 gives 16 and 649 gives 10.
    if (windowWidth >= 1100)
        return 24;
    if (windowWidth >= 650)
        return 16;
    return 10;
}

api::StoreProductSearchParam sellerProductSearchParam(const QString &selectedStatus, const QString &keyword)
{
    api::StoreProductSearchParam param;
    // The keyword is not trimmed, so one made of blanks is still set.
    if (!keyword.isEmpty())
        param.keyword = keyword;
    // Texts outside these three, "All" among them, leave the status unset.
    if (selectedStatus == u"ON_SALE" || selectedStatus == u"OFF_SALE" || selectedStatus == u"DELETED")
        param.status = api::StoreProductSearchParamStatusEnum::fromWireText(selectedStatus);
    return param;
}

api::ProductUpdateParam sellerProductStatusUpdate(const api::Product &product, api::ProductUpdateParamStatusEnum status)
{
    api::ProductUpdateParam param;
    // The update record takes the id as text and the title under name.
    param.id = QString::number(product.id);
    param.name = product.title;
    param.price = product.price;
    param.stock = product.stock;
    param.description = product.description;
    param.imageUrls = product.imageUrls;
    // The product's currency may be absent, and one that is present may be unknown to the update
    // enum. Both cases end as USDT.
    param.currency = (product.currency ? api::ProductUpdateParamCurrencyEnum::fromWireText(product.currency->wireText())
                                       : std::nullopt)
                         .value_or(api::ProductUpdateParamCurrencyEnum::USDT);
    // The category goes over as plain text, so it needs no match in another enum and no fallback.
    param.category = product.category.wireText();
    param.status = status;
    // There is no fallback here, unlike for the currency: a type without a match yields none and
    // is not replaced by a guess.
    param.productType = api::ProductUpdateParamProductTypeEnum::fromWireText(product.productType.wireText());
    param.sourceRegion = product.sourceRegion;
    param.sourcePlatform = product.sourcePlatform;
    param.serviceLeadTimeHours = product.serviceLeadTimeHours;
    param.maxConcurrentOrders = product.maxConcurrentOrders;
    param.buyerInfoRequiredJson = product.buyerInfoRequiredJson;
    param.dataResidencyNotice = product.dataResidencyNotice;
    param.subscriptionDurationDays = product.subscriptionDurationDays;
    param.subscriptionAccessNote = product.subscriptionAccessNote;
    // As the product holds them, so that a status change keeps what the seller set up.
    param.pickupAddress = product.pickupAddress;
    param.pickupLongitude = product.pickupLongitude;
    param.pickupLatitude = product.pickupLatitude;
    param.pickupTimeStart = product.pickupTimeStart;
    param.pickupTimeEnd = product.pickupTimeEnd;
    param.enablePlatformDelivery = product.enablePlatformDelivery;
    param.skus = product.skus;
    param.brand = product.brand;
    param.shippingPreparationHours = product.shippingPreparationHours;
    param.dailyShippingDeadline = product.dailyShippingDeadline;
    param.shippingDescription = product.shippingDescription;
    param.supportsScheduledShipping = product.supportsScheduledShipping;
    param.shippingDateRange = product.shippingDateRange;
    // Each service type is converted by itself, so one without a counterpart is skipped and the
    // others still go over in their order.
    for (const api::ProductPickupServiceTypesEnum &type : product.pickupServiceTypes) {
        if (const auto wire = api::ProductUpdateParamPickupServiceTypesEnum::fromWireText(type.wireText()))
            param.pickupServiceTypes.append(*wire);
    }
    param.pickupServiceTypeFees = product.pickupServiceTypeFees;
    param.freeShippingThreshold = product.freeShippingThreshold;
    param.purchaseUrl = product.purchaseUrl;
    return param;
}

api::ProductCreateParam sellerProductCopy(const api::Product &product)
{
    api::ProductCreateParam param;
    // The suffix is added each time, so a copy of "Lamp (Copy)" is called "Lamp (Copy) (Copy)".
    param.title = product.title + u" (Copy)"_qs;
    param.price = product.price;
    param.stock = product.stock;
    // The copy warns at the same stock as the original, by both of its thresholds.
    param.stockAlertThreshold = product.stockAlertThreshold;
    param.minStock = product.minStock;
    param.description = product.description;
    param.imageUrls = product.imageUrls;
    // Absent and unknown currencies both become USDT, as in the status update.
    param.currency = (product.currency ? api::ProductCreateParamCurrencyEnum::fromWireText(product.currency->wireText())
                                       : std::nullopt)
                         .value_or(api::ProductCreateParamCurrencyEnum::USDT);
    // The create record gets a definite category and type: OTHER and PHYSICAL stand in for values
    // its enums do not know.
    param.category = api::ProductCreateParamCategoryEnum::fromWireText(product.category.wireText())
                         .value_or(api::ProductCreateParamCategoryEnum::OTHER);
    param.productType = api::ProductCreateParamProductTypeEnum::fromWireText(product.productType.wireText())
                            .value_or(api::ProductCreateParamProductTypeEnum::PHYSICAL);
    // The pickup point, hours and address are fixed starting values and are not taken from the
    // original. The hours are the same 09:00 and 18:00 the product form falls back to when the
    // seller has saved none.
    param.pickupLongitude = 0.0;
    param.pickupLatitude = 0.0;
    param.pickupTimeStart = u"09:00"_qs;
    param.pickupTimeEnd = u"18:00"_qs;
    param.pickupAddress = u"To be set"_qs;
    param.sourceRegion = product.sourceRegion;
    param.sourcePlatform = product.sourcePlatform;
    param.serviceLeadTimeHours = product.serviceLeadTimeHours;
    param.maxConcurrentOrders = product.maxConcurrentOrders;
    param.buyerInfoRequiredJson = product.buyerInfoRequiredJson;
    param.dataResidencyNotice = product.dataResidencyNotice;
    param.subscriptionDurationDays = product.subscriptionDurationDays;
    param.subscriptionAccessNote = product.subscriptionAccessNote;
    return param;
}

} // namespace porlu::features::seller
