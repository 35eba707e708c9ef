/*
 * Checks a product's create record in two ways that share the price, subscription and pickup
 * tests. The create check gathers all the problems it finds into one warning and, once there are
 * none, raises certain negative numbers to zero. The edit check stops at its first problem and
 * refuses such negatives. Both take the record by reference and may change it when they pass, so
 * the caller must go on with that same record.
 */
#include "features/seller/domain/seller_product_validators.h"

#include "features/seller/domain/seller_product_field_checks.h"
#include "features/seller/domain/seller_product_form_defaults.h"
#include "features/seller/domain/seller_product_form_params.h"

#include "app_localizations.h"

namespace porlu::features::seller {

namespace {

using CheckedProductType = api::ProductCreateParamProductTypeEnum;

// The same upper limit as the clamp in parseSubscriptionDurationDays. If this one were lower,
// durations the parser lets through would be refused here.
constexpr qint64 kMaxSubscriptionDays = 366;

bool isCheckedSubscription(const api::ProductCreateParam &record)
{
    return record.productType == std::optional<CheckedProductType>(CheckedProductType::CREATOR_SUBSCRIPTION);
}

bool subscriptionDaysInvalid(const api::ProductCreateParam &record)
{
    // A missing duration is invalid as well, and testing that first guards the two reads after it.
    // 1 and 366 pass, 0 and 367 do not.
    return !record.subscriptionDurationDays || *record.subscriptionDurationDays < 1
           || *record.subscriptionDurationDays > kMaxSubscriptionDays;
}

// A negative value set to zero, its label noted.
template<class T>
void zeroIfNegative(std::optional<T> &value, const QString &label, QStringList &lines,
                    const l10n::AppLocalizations &l10n)
{
    // An absent value stays absent and adds no line; only a negative one is replaced.
    if (value && *value < 0) {
        value = T(0);
        lines.append(l10n.sellerProductAutoAdjustedToZero(label));
    }
}

// What is wrong with the price, if anything: the typed text's own fault when it is no amount of money, else a
// price of 0 or less.
std::optional<QString> priceProblem(const api::ProductCreateParam &record, const l10n::AppLocalizations &l10n,
                                    const std::optional<QString> &typedPrice)
{
    // The typed text is judged first because the builder turns an unreadable price into 0. From
    // the record alone, a seller who typed "abc" would only be told that the price must be above
    // zero. An absent or empty text leaves the decision to the record.
    if (typedPrice && !typedPrice->isEmpty()) {
        const std::optional<QString> currency = record.currency.wireText();
        if (std::optional<QString> problem = validateProductPrice(l10n, *typedPrice, currency))
            return problem;
    }
    if (record.price.toDouble() <= 0)
        return l10n.productPriceMustBeGreaterThanZero();
    return std::nullopt;
}

SellerProductCheckResult refusedWith(const QString &warning)
{
    SellerProductCheckResult result;
    result.warning = warning;
    return result;
}

} // namespace

QStringList sellerProductPickupProblems(const api::ProductCreateParam &record, const l10n::AppLocalizations &l10n,
                                        const std::optional<SellerProductPickupTexts> &pickup)
{
    QStringList problems;
    // An unset switch counts as off, and then no pickup value is looked at. Subscription records
    // from the builder have it off and so pass here.
    if (!record.enablePlatformDelivery.value_or(false))
        return problems;
    // Trimmed first, so an address of blanks counts as missing.
    const QString address = record.pickupAddress.value_or(QString()).trimmed();
    // A point the builder made up for coordinates that are no numbers would send the riders nowhere.
    const bool coordinatesUnread =
        pickup && (!parseFormDecimal(pickup->longitude) || !parseFormDecimal(pickup->latitude));
    // The placeholder is a real text that an emptiness test would let through, so it is compared
    // by value. The three causes share one message, which therefore appears once even if all of
    // them hold. Without the typed coordinate texts, only the address is judged.
    if (address.isEmpty() || address == QString::fromUtf16(kNoDefaultPickupAddress) || coordinatesUnread)
        problems.append(l10n.sellerProductFormPickupAddressRequired());
    // An absent time is checked as an empty text. Start and end are tested separately, so both can
    // add a line.
    if (const std::optional<QString> start =
            validatePickupStartTime(l10n, true, record.pickupTimeStart.value_or(QString())))
        problems.append(*start);
    if (const std::optional<QString> end = validatePickupEndTime(l10n, true, record.pickupTimeEnd.value_or(QString())))
        problems.append(*end);
    return problems;
}

SellerProductCheckResult checkSellerProductForCreate(api::ProductCreateParam &record,
                                                     const l10n::AppLocalizations &l10n,
                                                     const std::optional<SellerProductPickupTexts> &pickup,
                                                     const std::optional<QString> &typedPrice)
{
    QStringList missing;
    if (record.title.trimmed().isEmpty())
        missing.append(l10n.pleaseEnterProductNameHint());
    if (record.description.trimmed().isEmpty())
        missing.append(l10n.sellerProductFormDescriptionRequired());
    if (const std::optional<QString> price = priceProblem(record, l10n, typedPrice))
        missing.append(*price);
    if (isCheckedSubscription(record) && subscriptionDaysInvalid(record))
        missing.append(l10n.sellerProductSubscriptionDurationInvalid());
    missing.append(sellerProductPickupProblems(record, l10n, pickup));
    // Returns before any adjustment below, so a refused record is left as the caller passed it.
    if (!missing.isEmpty())
        return refusedWith(l10n.sellerProductRequiredInfoIncomplete(missing.join(u'\n')));

    QStringList adjusted;
    // From here on the record is corrected in place. A minimum stock of -3 and an alert threshold
    // of -1 both become 0, and each adds its own line to the note for the seller.
    zeroIfNegative(record.minStock, l10n.minStock(), adjusted, l10n);
    if (record.freeShippingThreshold && record.freeShippingThreshold->toDouble() < 0) {
        record.freeShippingThreshold = api::Number(0.0);
        adjusted.append(l10n.sellerProductAutoAdjustedToZero(l10n.freeShippingThreshold()));
    }
    zeroIfNegative(record.stockAlertThreshold, l10n.stockAlertThresholdLabel(), adjusted, l10n);
    zeroIfNegative(record.shippingPreparationHours, l10n.sellerProductPreparationTimeLabel(), adjusted, l10n);
    zeroIfNegative(record.estimatedDeliveryDays, l10n.estimatedDeliveryDaysLabel(), adjusted, l10n);

    SellerProductCheckResult result;
    result.passed = true;
    // Corrections do not fail the check: the result is passed and carries the note as well.
    if (!adjusted.isEmpty())
        result.adjusted = l10n.sellerProductAutoAdjustedFields(adjusted.join(u'\n'));
    return result;
}

SellerProductCheckResult checkSellerProductForEdit(api::ProductCreateParam &record, const l10n::AppLocalizations &l10n,
                                                   const std::optional<SellerProductPickupTexts> &pickup,
                                                   const std::optional<QString> &typedPrice)
{
    // None is not negative, so optional fields left blank get through.
    const auto negative = [](const std::optional<qint64> &value) { return value && *value < 0; };
    // Only one message is returned, so the order of these tests decides which problem the seller
    // hears of first.
    if (record.title.isEmpty())
        return refusedWith(l10n.pleaseEnterProductNameHint());
    if (const std::optional<QString> price = priceProblem(record, l10n, typedPrice))
        return refusedWith(*price);
    if (record.stock < 0)
        return refusedWith(l10n.productStockCannotBeNegative());
    if (negative(record.minStock))
        return refusedWith(l10n.minStockCannotBeNegative());
    if (record.freeShippingThreshold && record.freeShippingThreshold->toDouble() < 0)
        return refusedWith(l10n.freeShippingThresholdCannotBeNegative());
    if (negative(record.stockAlertThreshold))
        return refusedWith(l10n.stockAlertThresholdCannotBeNegative());
    if (negative(record.shippingPreparationHours))
        return refusedWith(l10n.preparationTimeCannotBeNegative());
    // Only a deadline that is present but empty is refused; an absent one passes.
    if (record.dailyShippingDeadline && record.dailyShippingDeadline->isEmpty())
        return refusedWith(l10n.pleaseEnterDailyDeadline());
    if (negative(record.estimatedDeliveryDays))
        return refusedWith(l10n.estimatedDeliveryDaysCannotBeNegative());
    // The builder gives a subscription no delivery services or fees, so asking for them would
    // refuse every one it builds. Its duration is checked instead.
    if (isCheckedSubscription(record)) {
        if (subscriptionDaysInvalid(record))
            return refusedWith(l10n.sellerProductSubscriptionDurationInvalid());
    } else {
        // Fees are tested before services, so a record with neither gets the message about fees.
        if (record.pickupServiceTypeFees.isEmpty())
            return refusedWith(l10n.pleaseSelectShippingFee());
        if (record.pickupServiceTypes.isEmpty())
            return refusedWith(l10n.pleaseSelectSupportedShippingCompanies());
    }
    const QStringList pickupProblems = sellerProductPickupProblems(record, l10n, pickup);
    // The pickup test may return several lines, of which the first is shown: an address problem
    // comes before one with the times.
    if (!pickupProblems.isEmpty())
        return refusedWith(pickupProblems.first());
    // Done after the last refusal, so a refused record keeps its empty set. A record that passes
    // leaves with at least one SKU.
    if (record.skus.isEmpty())
        record.skus = api::TextSet{u"default"_qs};
    SellerProductCheckResult result;
    result.passed = true;
    return result;
}

} // namespace porlu::features::seller
