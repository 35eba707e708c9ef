/*
 * Turns the texts and choices of the product form into a create record. The two number parsers
 * return none for a text they cannot read, and the builder decides for each field whether that
 * becomes a default or leaves the field unset. The product type then decides which groups of
 * fields are filled. Nothing here reports bad input, so a caller that must tell the seller about
 * it has to look at the typed text as well.
 */
#include "features/seller/domain/seller_product_form_params.h"

#include "core/utils/parse_string_or_null.h"

#include <algorithm>
#include <cmath>

namespace porlu::features::seller {

namespace {

using ProductType = api::ProductCreateParamProductTypeEnum;

// Blank and unreadable texts both give none, so an optional field typed as "abc" is left unset and
// does not become 0.
std::optional<qint64> optionalWholeNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return parseFormWholeNumber(text);
}

} // namespace

std::optional<double> parseFormDecimal(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseFormWholeNumber(const QString &text)
{
    bool ok = false;
    // The fixed base 10 makes "010" ten and refuses "0x10". A fraction such as "12.5" or a value
    // too large for 64 bits also clears ok and gives none.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

api::ProductCreateParam buildSellerProductCreateParam(const SellerProductFormValues &v)
{
    const bool subscription = v.productType == ProductType::CREATOR_SUBSCRIPTION;
    const bool digital = v.productType == ProductType::DIGITAL_SERVICE;
    api::ProductCreateParam p;
    p.title = v.title;
    // An unreadable price becomes 0 here, which the create and edit checks refuse. Only the typed
    // text can still tell "abc" from a typed 0.
    p.price = api::Number(parseFormDecimal(v.price).value_or(0.0));
    p.currency = v.currency;
    // Unreadable stock becomes 0 too and then looks the same as an empty shelf.
    p.stock = parseFormWholeNumber(v.stock).value_or(0);
    p.description = v.description;
    // A subscription ignores the category chosen in the form. For the other types the value
    // crosses between two enums by wire text, and OTHER stands in when the create enum has no
    // match.
    if (subscription) {
        p.category = api::ProductCreateParamCategoryEnum::CREATOR_SUBSCRIPTION;
    } else {
        p.category = api::ProductCreateParamCategoryEnum::fromWireText(v.category.wireText())
                         .value_or(api::ProductCreateParamCategoryEnum::OTHER);
    }
    p.imageUrls = v.imageUrls;
    // The pickup fields are assigned for every product type; a subscription gets zeros and empty
    // texts in them, whatever the form still holds.
    p.pickupLongitude = subscription ? 0.0 : v.pickupLongitude;
    p.pickupLatitude = subscription ? 0.0 : v.pickupLatitude;
    p.pickupTimeStart = subscription ? QString() : v.pickupTimeStart;
    p.pickupTimeEnd = subscription ? QString() : v.pickupTimeEnd;
    p.pickupAddress = subscription ? QString() : v.pickupAddress;
    p.enablePlatformDelivery = subscription ? false : v.enablePlatformDelivery;
    p.skus = parseCommaSeparatedSet(v.skus);
    p.brand = core::parseStringOrNull(v.brand);
    p.minStock = optionalWholeNumber(v.minStock);
    p.tags = core::parseStringOrNull(v.tags);
    // For a subscription these fields are not touched and keep what a fresh record holds.
    if (!subscription) {
        p.shippingPreparationHours = optionalWholeNumber(v.shippingPreparationHours);
        p.dailyShippingDeadline = core::parseStringOrNull(v.dailyShippingDeadline);
        p.shippingDescription = core::parseStringOrNull(v.shippingDescription);
        p.estimatedDeliveryDays = optionalWholeNumber(v.estimatedDeliveryDays);
        p.pickupServiceTypes = v.pickupServiceTypes;
        p.pickupServiceTypeFees = v.pickupServiceTypeFees;
        // Set only for a readable amount: "0" gives a threshold of 0, while a blank text leaves
        // none.
        if (const std::optional<double> threshold = parseFormDecimal(v.freeShippingThreshold))
            p.freeShippingThreshold = api::Number(*threshold);
    }
    p.stockAlertThreshold = optionalWholeNumber(v.stockAlertThreshold);
    p.allowNegativeStock = v.allowNegativeStock;
    p.purchaseUrl = core::parseStringOrNull(v.purchaseUrl);
    p.productType = v.productType;
    if (digital) {
        p.sourceRegion = core::parseStringOrNull(v.sourceRegion);
        p.sourcePlatform = core::parseStringOrNull(v.sourcePlatform);
        p.serviceLeadTimeHours = optionalWholeNumber(v.serviceLeadTimeHours);
        p.maxConcurrentOrders = optionalWholeNumber(v.maxConcurrentOrders);
        p.buyerInfoRequiredJson = v.buyerInfoRequiredJson;
        p.dataResidencyNotice = core::parseStringOrNull(v.dataResidencyNotice);
    }
    if (subscription) {
        p.subscriptionDurationDays = parseSubscriptionDurationDays(v.subscriptionDurationDays);
        p.subscriptionAccessNote = core::parseStringOrNull(v.subscriptionAccessNote);
    }
    return p;
}

qint64 parseSubscriptionDurationDays(const QString &text)
{
    // The default is applied before the clamp: "" gives 30, "0" gives 1 and "400" gives 366. The
    // result therefore lies within the range the subscription check accepts.
    const qint64 days = parseFormWholeNumber(text).value_or(30);
    return std::clamp<qint64>(days, 1, 366);
}

api::TextSet parseCommaSeparatedSet(const QString &text)
{
    api::TextSet set;
    // Trimming comes before the empty test, so a piece of blanks is dropped as well: "a, ,b,a"
    // gives a and b.
    const QStringList pieces = text.split(u',');
    for (const QString &piece : pieces) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            set.insert(trimmed);
    }
    return set;
}

double parsePickupCoordinate(const QString &text, double fallback)
{
    // A typed 0 is a number and is kept; the fallback serves blank and unreadable texts.
    return parseFormDecimal(text).value_or(fallback);
}

bool isPendingProductImageAddress(const QString &url)
{
    // Matched by the start of the text, case included.
    return url.startsWith(u"temp_") || url.startsWith(u"web_image_");
}

api::TextSet buildProductFormImageUrls(const QSet<QString> &deletedImageUrls,
                                       const std::optional<QStringList> &storedImageUrls,
                                       const QStringList &newImagePaths)
{
    api::TextSet urls;
    // An absent list counts as an empty one. Both filters apply to stored addresses only: with a,
    // temp_b and c stored, c deleted and d picked, the result is a and d.
    if (storedImageUrls) {
        for (const QString &url : *storedImageUrls) {
            if (!isPendingProductImageAddress(url) && !deletedImageUrls.contains(url))
                urls.insert(url);
        }
    }
    for (const QString &path : newImagePaths)
        urls.insert(path);
    return urls;
}

} // namespace porlu::features::seller
