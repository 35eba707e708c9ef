/*
 * Works out a group's quantity, label and seller name from its current fields on each call;
 * nothing is cached, so changed lines show at once.
 */
#include "features/checkout/presentation/pages/checkout/checkout_order_group_view.h"

#include "core/cart/domain/cart_amounts.h"

#include "app_localizations.h"

namespace porlu::features::checkout {

qint64 CheckoutOrderGroupView::quantity() const
{
    qint64 sum = 0;
    for (const CheckoutItem &line : items)
        sum = core::cartQuantitySum(sum, line.item.quantity.value_or(0));
    return sum;
}

QString CheckoutOrderGroupView::orderLabel(const l10n::AppLocalizations &l) const
{
    return isMerged ? l.checkoutMergedOrder() : l.checkoutSingleOrder();
}

QString CheckoutOrderGroupView::displaySellerName(const l10n::AppLocalizations &l) const
{
    const QString own = sellerName.value_or(QString()).trimmed();
    if (!own.isEmpty())
        return own;
    // A group name of blanks only also lands here. The first line with a visible name decides, so
    // lines without one are passed over.
    for (const CheckoutItem &line : items) {
        const QString name = line.item.sellerName.value_or(QString()).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return isMerged ? l.checkoutSameStoreProducts() : l.store();
}

} // namespace porlu::features::checkout
