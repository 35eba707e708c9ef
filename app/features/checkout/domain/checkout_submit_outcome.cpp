#include "features/checkout/domain/checkout_submit_outcome.h"

#include "porlu/api/api_exception.h"

#include "app_localizations.h"

namespace porlu::features::checkout {

bool submitOutcomeUnclear(const std::exception_ptr &failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const api::ApiException &error) {
        // The client reports a failed connection as a 400 with the transport failure inside.
        const bool refused = error.code() >= 400 && error.code() < 500 && !error.hasInner();
        return !refused;
    } catch (...) {
        return true;
    }
}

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
