/*
 * Hands out line identities and derives the text key that per-line maps use, preferring stable ids
 * over the identity.
 */
#include "features/checkout/domain/checkout_item_key.h"

#include <atomic>

namespace porlu::features::checkout {

quint64 newCheckoutItemIdentity()
{
    // Starts at 1, which leaves 0 free for lines without an identity. Relaxed order is enough
    // because only the number's uniqueness matters.
    static std::atomic<quint64> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

QList<CheckoutItem> withCheckoutIdentities(const QList<api::CartItemResponse> &items)
{
    QList<CheckoutItem> lines;
    lines.reserve(items.size());
    for (const api::CartItemResponse &item : items)
        lines.append(CheckoutItem{item, newCheckoutItemIdentity()});
    return lines;
}

QList<api::CartItemResponse> checkoutItemRecords(const QList<CheckoutItem> &items)
{
    QList<api::CartItemResponse> records;
    records.reserve(items.size());
    for (const CheckoutItem &line : items)
        records.append(line.item);
    return records;
}

QString checkoutItemKey(const api::CartItemResponse &item, quint64 identity)
{
    if (item.id)
        return u"cart:"_qs + QString::number(*item.id);
    if (item.productId) {
        // Product 9 with SKU " XL " gives "product:9:sku:XL". Two lines without cart ids but with
        // the same product and SKU therefore share one key.
        const QString sku = item.sku.value_or(QString()).trimmed();
        if (!sku.isEmpty())
            return u"product:"_qs + QString::number(*item.productId) + u":sku:"_qs + sku;
        return u"product:"_qs + QString::number(*item.productId);
    }
    return u"object:"_qs + QString::number(identity);
}

} // namespace porlu::features::checkout
