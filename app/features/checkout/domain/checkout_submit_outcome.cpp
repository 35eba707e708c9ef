/*
 * Maps two known reason codes to localized texts; blanks around a code are ignored, case is not,
 * and a missing code is treated as an unknown one.
 */
#include "features/checkout/domain/checkout_submit_outcome.h"

#include "app_localizations.h"

namespace porlu::features::checkout {

std::optional<QString> knownUnmergeableReason(const api::UnmergeableItem &item, const l10n::AppLocalizations &l)
{
    const QString code = item.reasonCode.value_or(QString()).trimmed();
    if (code == u"CART_ITEM_NOT_FOUND")
        return l.checkoutLineNoLongerInCart();
    if (code == u"PRODUCT_NOT_FOUND")
        return l.checkoutProductNoLongerOffered();
    return std::nullopt;
}

} // namespace porlu::features::checkout
