#pragma once

#include "features/checkout/domain/checkout_item_key.h"

#include "porlu/api/model/checkout_preflight_response.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::checkout {

// The latest checkout preview of each line, under the line's checkoutItemKey.
using CheckoutPreviews = QHash<QString, api::CheckoutPreflightResponse>;

// The texts that hold back payment, line by line in order: each blocking reason (or "cannot be submitted
// yet" without one), a delivery country the product does not accept, and for a proxy purchase a missing
// price or a margin too low. Lines without a product or a preview give none; an empty list blocks nothing.
QStringList collectCheckoutPreflightBlockingMessages(const QList<CheckoutItem> &items, const l10n::AppLocalizations &l,
                                                     const CheckoutPreviews &previews);
QStringList collectCheckoutPreflightBlockingMessages(const QList<api::CartItemResponse> &items,
                                                     const l10n::AppLocalizations &l, const CheckoutPreviews &previews);

} // namespace porlu::features::checkout
