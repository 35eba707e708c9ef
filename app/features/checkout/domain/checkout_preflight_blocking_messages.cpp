/*
 * Gathers the payment-blocking texts by passing each line through collectFor, which appends to one
 * shared list. Both overloads differ only in whether lines bring an identity. The checks for one
 * line are independent, so a single line can add several messages.
 */
#include "features/checkout/domain/checkout_preflight_blocking_messages.h"

#include "core/utils/decimal_amount.h"

#include "porlu/api/orders_support.h"

#include "app_localizations.h"

namespace porlu::features::checkout {

namespace {

void collectFor(const CheckoutItem &line, const l10n::AppLocalizations &l, const CheckoutPreviews &previews,
                QStringList &messages)
{
    const api::CartItemResponse &item = line.item;
    // This check must stay ahead of the lookup: it keeps lines whose key could fall back to the
    // identity out of the map search.
    if (!item.productId)
        return;
    const auto found = previews.constFind(checkoutItemKey(line));
    if (found == previews.constEnd())
        return;
    const api::CheckoutPreflightResponse &preview = found.value();
    const QString title = item.productTitle ? *item.productTitle : l.unknownProduct();

    if (api::orders::blocksCheckout(preview)) {
        // A blocked preview without reasons still has to add a text, since callers read an empty
        // list as nothing blocking. With two reasons the line adds two messages, each led by the
        // title.
        if (preview.blockingReasons.isEmpty())
            messages.append(l.checkoutProductCannotSubmitYet(title));
        for (const QString &reason : preview.blockingReasons)
            messages.append(title + u": "_qs + reason);
    }
    if (preview.address && preview.address->deliveryEligible == false) {
        messages.append(l.checkoutDeliveryCountryMismatch(
            title, preview.address->requiredDeliveryCountry ? *preview.address->requiredDeliveryCountry : l.notSet()));
    }
    if (preview.proxyOrder && preview.proxyOrder->sourcePlatform) {
        // A missing amount and an amount of zero both count as unpriced. The margin check below
        // does not depend on this one, so an unpriced proxy line with a bad margin gets both
        // messages.
        const bool priced = preview.pricing && preview.pricing->orderAmountUsdt
                            && core::DecimalAmount::from(*preview.pricing->orderAmountUsdt).isPositive();
        if (!priced)
            messages.append(l.checkoutMissingProxyPriceBreakdown(title));
        if (preview.proxyOrder->marginStatus == u"BAD"_qs)
            messages.append(l.checkoutProxyQuoteMarginTooLow(title));
    }
}

} // namespace

QStringList collectCheckoutPreflightBlockingMessages(const QList<CheckoutItem> &items, const l10n::AppLocalizations &l,
                                                     const CheckoutPreviews &previews)
{
    QStringList messages;
    for (const CheckoutItem &line : items)
        collectFor(line, l, previews, messages);
    return messages;
}

QStringList collectCheckoutPreflightBlockingMessages(const QList<api::CartItemResponse> &items,
                                                     const l10n::AppLocalizations &l, const CheckoutPreviews &previews)
{
    // A line is looked up only when it names its product, so its key never needs an identity.
    QStringList messages;
    for (const api::CartItemResponse &item : items)
        collectFor(CheckoutItem{item, 0}, l, previews, messages);
    return messages;
}

} // namespace porlu::features::checkout
