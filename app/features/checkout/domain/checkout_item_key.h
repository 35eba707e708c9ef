#pragma once

#include "porlu/api/model/cart_item_response.h"

#include <QList>
#include <QString>

namespace porlu::features::checkout {

// One line of a checkout as a page holds it. Records are values, so a line without ids has no identity of
// its own: the page gives each line it receives one (newCheckoutItemIdentity), which stays with the line
// while the page holds its list.
struct CheckoutItem {
    api::CartItemResponse item;
    quint64 identity = 0;

    friend bool operator==(const CheckoutItem &, const CheckoutItem &) = default;
};

// A number never handed out before in this run of the program.
quint64 newCheckoutItemIdentity();
// The lines as the page receives them, each with a new identity.
QList<CheckoutItem> withCheckoutIdentities(const QList<api::CartItemResponse> &items);
QList<api::CartItemResponse> checkoutItemRecords(const QList<CheckoutItem> &items);

// The key of a line in every per-line map of the checkout: "cart:<id>"; else "product:<productId>:sku:<sku>"
// with the SKU trimmed, when it is not blank; else "product:<productId>"; else "object:<identity>", which
// only matches the very line the page gave that identity.
QString checkoutItemKey(const api::CartItemResponse &item, quint64 identity);
inline QString checkoutItemKey(const CheckoutItem &line)
{
    return checkoutItemKey(line.item, line.identity);
}

} // namespace porlu::features::checkout
