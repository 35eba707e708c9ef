/*
 * Reduces an order to summary lines and derives its title text, total quantity and total amount
 * from them. The lines come from the first source that applies: the order's items, else its
 * snapshot title with the order's own price fields, else the live product record. The functions
 * that take the first line rely on the list never being empty.
 */
#include "core/order/domain/order_item_summary.h"

#include "app_localizations.h"

namespace porlu::core {

namespace {

// A title of nothing but white space counts as missing, so the callers fall back to their next
// source.
std::optional<QString> safeOptionalTitle(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString safeTitle(const std::optional<QString> &text)
{
    return safeOptionalTitle(text).value_or(kOrderItemPlaceholderTitle.toString());
}

OrderItemSummaryLine lineOfItem(const api::OrderItem &item)
{
    OrderItemSummaryLine line;
    // A missing quantity counts as one piece; a zero that was sent stays zero.
    line.quantity = item.quantity.value_or(1);
    // The amount stated for the line wins over a computed one. Without it, a unit price of 2.5 and
    // a quantity of 3 give 7.5; with neither, the amount keeps its default.
    if (item.lineAmountUsdt)
        line.amountUsdt = DecimalAmount::from(*item.lineAmountUsdt);
    else if (item.unitPriceUsdt)
        line.amountUsdt = DecimalAmount::from(*item.unitPriceUsdt) * DecimalAmount(line.quantity);
    line.title = safeTitle(item.productTitle);
    line.imageUrl = item.productImage;
    line.sku = item.selectedSku;
    return line;
}

// An older order that kept a snapshot of its title.
OrderItemSummaryLine lineOfSnapshot(const api::Order &order, QString title)
{
    OrderItemSummaryLine line;
    line.title = std::move(title);
    line.imageUrl = safeOptionalTitle(order.orderCoverImage);
    line.sku = order.selectedSku;
    line.quantity = order.itemCount >= 1 ? order.itemCount : order.quantity;
    // Price 10 and quantity 3 with an item count of 1 give 30. With quantity 1 and an item count
    // of 3 the order amount is used instead, as it is when the product comes to zero.
    const DecimalAmount product = DecimalAmount::from(order.productPrice) * DecimalAmount(order.quantity);
    // A quantity below the item count means the price covers only one of several lines.
    line.amountUsdt =
        order.quantity >= order.itemCount && product.isPositive() ? product : DecimalAmount::from(order.orderAmount);
    return line;
}

// An older order without a usable title: the live product record, when there is one.
OrderItemSummaryLine lineOfLiveProduct(const api::Order &order)
{
    OrderItemSummaryLine line;
    if (order.product && !order.product->imageUrls.isEmpty())
        line.imageUrl = order.product->imageUrls.items().first();
    const std::optional<QString> title =
        order.product ? safeOptionalTitle(order.product->title) : std::optional<QString>();
    // The placeholder gets no item count added, because namedOrderItemsSummary recognises it by
    // equality. A real title X with an item count of 3 reads "X 等 3 件商品".
    if (!title)
        line.title = kOrderItemPlaceholderTitle.toString();
    else if (order.itemCount < 2)
        line.title = *title;
    else
        line.title = *title + u" 等 "_qs + QString::number(order.itemCount) + u" 件商品"_qs;
    line.sku = order.selectedSku;
    line.quantity = order.quantity;
    line.amountUsdt = DecimalAmount::from(order.productPrice) * DecimalAmount(order.quantity);
    return line;
}

} // namespace

QList<OrderItemSummaryLine> orderItemSummaryLines(const api::Order &order)
{
    QList<OrderItemSummaryLine> lines;
    if (!order.orderItems.isEmpty()) {
        lines.reserve(order.orderItems.size());
        for (const api::OrderItem &item : order.orderItems)
            lines.append(lineOfItem(item));
        return lines;
    }
    if (std::optional<QString> title = safeOptionalTitle(order.orderTitle))
        lines.append(lineOfSnapshot(order, std::move(*title)));
    else
        lines.append(lineOfLiveProduct(order));
    return lines;
}

QString orderItemsSummary(const api::Order &order, const l10n::AppLocalizations &l10n)
{
    const QList<OrderItemSummaryLine> lines = orderItemSummaryLines(order);
    if (lines.size() == 1)
        return lines.first().title;
    // The number counts lines, not pieces: two lines of five pieces each show 2.
    return lines.first().title + u" · "_qs + QString::number(lines.size()) + u' ' + l10n.items();
}

std::optional<QString> namedOrderItemsSummary(const api::Order &order, const l10n::AppLocalizations &l10n)
{
    // The first line alone decides: with a placeholder there, the result is none even if later
    // lines have names.
    if (orderItemSummaryLines(order).first().title == kOrderItemPlaceholderTitle)
        return std::nullopt;
    return orderItemsSummary(order, l10n);
}

qint64 orderItemSummaryTotalQuantity(const api::Order &order)
{
    qint64 total = 0;
    for (const OrderItemSummaryLine &line : orderItemSummaryLines(order))
        total += line.quantity;
    return total;
}

DecimalAmount orderItemsAmountUsdt(const api::Order &order)
{
    DecimalAmount total;
    for (const OrderItemSummaryLine &line : orderItemSummaryLines(order))
        total += line.amountUsdt;
    return total;
}

} // namespace porlu::core
