#pragma once

#include "features/checkout/domain/checkout_item_key.h"

#include <QList>
#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::checkout {

// The lines that become one order: a group of the server's plan, or a made-up group of one line.
struct CheckoutOrderGroupView {
    QString id;
    QList<CheckoutItem> items;
    // Same store and same delivery address: the lines become one order.
    bool isMerged = false;
    std::optional<QString> sellerName;

    // The lines' quantities added up; a line without one counts 0.
    qint64 quantity() const;
    QString orderLabel(const l10n::AppLocalizations &l) const;
    // The plan's seller name, else the first line's; else a generic name for a merged or a single order.
    QString displaySellerName(const l10n::AppLocalizations &l) const;

    friend bool operator==(const CheckoutOrderGroupView &, const CheckoutOrderGroupView &) = default;
};

} // namespace porlu::features::checkout
