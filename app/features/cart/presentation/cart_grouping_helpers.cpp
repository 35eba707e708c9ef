/*
 * Turns a flat list of lines into seller groups in two passes. The first puts the lines into
 * buckets by key, the second fills one group from each bucket's first line and the bucket's total.
 * The outer list holds the order of the groups; the hash only knows positions in it.
 */
#include "features/cart/presentation/cart_grouping_helpers.h"

#include "core/cart/domain/cart_summary_helpers.h"

#include <QHash>

#include <optional>

namespace porlu::features::cart {

using api::CartGroupBySeller;
using api::CartItemResponse;

namespace {

std::optional<QString> trimmedOrNone(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The prefix keeps the kinds of key apart: store 7 gives "store:7" and seller 7 gives "seller:7",
// so they never share a group. A store id settles the key alone, so one seller's lines in two
// stores form two groups.
QString cartGroupKey(const CartItemResponse &item)
{
    if (item.storeId)
        return u"store:"_qs + QString::number(*item.storeId);
    if (item.sellerId)
        return u"seller:"_qs + QString::number(*item.sellerId);
    if (const std::optional<QString> storeName = trimmedOrNone(item.storeName))
        return u"storeName:"_qs + *storeName;
    if (const std::optional<QString> sellerName = trimmedOrNone(item.sellerName))
        return u"sellerName:"_qs + *sellerName;
    return QStringLiteral("fallback");
}

QString groupTitle(const CartItemResponse &item, const QString &fallbackTitle)
{
    if (std::optional<QString> storeName = trimmedOrNone(item.storeName))
        return *storeName;
    return trimmedOrNone(item.sellerName).value_or(fallbackTitle);
}

} // namespace

QList<CartGroupBySeller> cartGroupsFromItems(const QList<CartItemResponse> &items, const QString &fallbackTitle)
{
    QList<QList<CartItemResponse>> grouped;
    QHash<QString, qsizetype> groupOfKey;
    for (const CartItemResponse &item : items) {
        const QString key = cartGroupKey(item);
        const auto found = groupOfKey.constFind(key);
        if (found == groupOfKey.cend()) {
            // The size before the append is the index the new bucket is about to get, so the first
            // key maps to 0.
            groupOfKey.insert(key, grouped.size());
            grouped.append({item});
        } else {
            grouped[*found].append(item);
        }
    }

    QList<CartGroupBySeller> groups;
    groups.reserve(grouped.size());
    for (QList<CartItemResponse> &lines : grouped) {
        // `first` refers into `lines`, so everything taken from it has to be read before the lines
        // are moved into the group at the end of the loop.
        const CartItemResponse &first = lines.first();
        const api::Number total = core::cartItemsTotal(lines).toNumber();
        CartGroupBySeller group;
        group.sellerId = first.sellerId;
        group.storeId = first.storeId;
        group.sellerName = trimmedOrNone(first.sellerName);
        group.storeName = groupTitle(first, fallbackTitle);
        group.storeLogoUrl = trimmedOrNone(first.storeLogoUrl);
        group.currency = core::cartItemCurrency(first);
        group.settlementCurrency = group.currency;
        group.sellerSubtotal = total;
        group.sellerTotal = total;
        group.settlementSellerSubtotal = total;
        group.settlementSellerTotal = total;
        group.items = std::move(lines);
        groups.append(std::move(group));
    }
    return groups;
}

} // namespace porlu::features::cart
