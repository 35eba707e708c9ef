/*
 * Turns an order into display lines and lays them out as one card of products and amounts.
 * `orderLines` picks the source of the lines, and `buildOrderItems` uses that one list both for
 * the tiles and for the quantity in the details block. The order total is read from the order and
 * not added up from the lines. Each `OrderLineTile` keeps its own line and rebuilds its
 * arrangement when a resize crosses the width limit.
 */
#include "core/order/presentation/widgets/order_items_card.h"

#include "core/order/domain/order_item_summary.h"
#include "core/order/presentation/widgets/order_panel_box.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

namespace porlu::core {

namespace {

constexpr QRgb kItemsCardAmountColor = 0xFF2196F3;

// Folds a missing text and a blank one into `nullopt`, so callers can fall back with a single
// `value_or`.
std::optional<QString> itemsCardTrimmed(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

OrderLineData itemsCardLineOfItem(const api::OrderItem &item)
{
    OrderLineData line;
    line.quantity = item.quantity.value_or(1);
    if (item.lineAmountUsdt)
        line.amountUsdt = DecimalAmount::from(*item.lineAmountUsdt);
    else if (item.unitPriceUsdt)
        line.amountUsdt = DecimalAmount::from(*item.unitPriceUsdt) * DecimalAmount(line.quantity);
    line.title = itemsCardTrimmed(item.productTitle).value_or(kOrderItemPlaceholderTitle.toString());
    line.imageUrl = item.productImage;
    return line;
}

// The SKU an older order shows: only where the product offers a choice (more than one SKU), as the
// product screens decide what a buyer sees of a selection.
std::optional<QString> itemsCardLegacySku(const api::Order &order, const api::Product &product)
{
    const std::optional<QString> sku = itemsCardTrimmed(order.selectedSku);
    if (!sku || product.skus.size() <= 1)
        return std::nullopt;
    return sku;
}

// Builds the single line of an order that has no item list. Without a product the line has the
// placeholder title and neither image nor SKU, yet quantity and amount are still right because
// they come from the order. The amount is product price times quantity, without shipping.
OrderLineData itemsCardLineOfOrder(const api::Order &order, const std::optional<api::Product> &product)
{
    OrderLineData line;
    if (product && !product->imageUrls.isEmpty())
        line.imageUrl = product->imageUrls.items().first();
    line.title =
        (product ? itemsCardTrimmed(product->title) : std::nullopt).value_or(kOrderItemPlaceholderTitle.toString());
    if (product)
        line.sku = itemsCardLegacySku(order, *product);
    line.quantity = order.quantity;
    line.amountUsdt = DecimalAmount::from(order.productPrice) * DecimalAmount(order.quantity);
    return line;
}

// The widget is returned without a parent; the caller has to adopt it. `context` serves only to
// look up the theme.
QWidget *itemsCardMainInfo(const QWidget *context, const OrderLineData &line)
{
    auto *info = new QWidget;
    info->setObjectName(u"orderLineInfo"_qs);
    auto *column = new QVBoxLayout(info);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = new ElidedLabel(line.title, 2, info);
    title->setObjectName(u"orderLineTitle"_qs);
    applyTextStyle(title, themeTextStyle(context, TextStyle::bodyMedium, 700));
    column->addWidget(title);
    // A blank SKU is dropped together with the spacing above it, so the title and amount do not
    // drift apart around an empty row.
    const QString sku = line.sku ? line.sku->trimmed() : QString();
    if (!sku.isEmpty()) {
        column->addSpacing(4);
        auto *skuLabel = new ElidedLabel(sku, 1, info);
        skuLabel->setObjectName(u"orderLineSku"_qs);
        applyTextStyle(skuLabel, themeTextStyle(context, TextStyle::bodySmall));
        column->addWidget(skuLabel);
    }
    column->addSpacing(8);
    TextStyleSpec amountStyle;
    amountStyle.size = 16;
    amountStyle.weight = 700;
    amountStyle.lineHeight = 1.2;
    amountStyle.colour = QColor::fromRgba(kItemsCardAmountColor);
    auto *amount = makePlainLabel(PurchaseMoneyFormatter::amount(line.amountUsdt), amountStyle, info);
    amount->setObjectName(u"orderLineAmount"_qs);
    column->addWidget(amount);
    return info;
}

QWidget *itemsCardStoreRow(const QWidget *context, const QString &name)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *row = new QWidget;
    row->setObjectName(u"orderItemsStore"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(new IconLabel(u"storefront_outlined"_qs, 16, scheme.primary, row));
    auto *label = new ElidedLabel(name, 1, row);
    label->setObjectName(u"orderItemsStoreName"_qs);
    applyTextStyle(label, themeTextStyle(context, TextStyle::bodySmall, 600, scheme.onSurface));
    layout->addWidget(label, 1);
    return row;
}

// `name` is also the stem for the child object names: "orderItemsQuantity" gives
// "orderItemsQuantityLabel" and "orderItemsQuantityValue". Renaming a row therefore renames all
// three.
QWidget *itemsCardDetailRow(const QWidget *context, const QString &label, const QString &value, const QString &name)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(8);
    auto *labelText = makePlainLabel(
        label, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), row);
    labelText->setObjectName(name + u"Label"_qs);
    layout->addWidget(labelText, 1);
    auto *valueText = makePlainLabel(value, themeTextStyle(context, TextStyle::bodySmall, 500, scheme.onSurface), row);
    valueText->setObjectName(name + u"Value"_qs);
    valueText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(valueText);
    return row;
}

QWidget *itemsCardOrderDetails(const QWidget *context, const api::Order &order, const QList<OrderLineData> &lines)
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    auto *details = new QWidget;
    details->setObjectName(u"orderItemsDetails"_qs);
    auto *column = new QVBoxLayout(details);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    // Adds up units, not lines: two lines with quantities 2 and 3 show 5.
    qint64 quantity = 0;
    for (const OrderLineData &line : lines)
        quantity += line.quantity;
    column->addWidget(
        itemsCardDetailRow(context, l10n.quantity(), QString::number(quantity), u"orderItemsQuantity"_qs));
    // A zero or negative fee is shown as a default `DecimalAmount`, so no negative shipping fee
    // appears here. The total below is not adjusted for this.
    const DecimalAmount fee = DecimalAmount::from(order.shippingFee);
    column->addWidget(itemsCardDetailRow(context, l10n.shippingFee(),
                                         PurchaseMoneyFormatter::amount(fee.isPositive() ? fee : DecimalAmount()),
                                         u"orderItemsShippingFee"_qs));
    column->addSpacing(4);
    auto *total = new OrderPanelBox(withOpacity(scheme.primary, 0.10), QColor(), QMargins(8, 8, 8, 8), 8, details);
    total->setObjectName(u"orderItemsTotal"_qs);
    auto *totalRow = new QHBoxLayout;
    totalRow->setSpacing(8);
    auto *totalLabel =
        makePlainLabel(l10n.orderTotalAmount(), themeTextStyle(context, TextStyle::bodySmall, 700, scheme.onSurface));
    totalLabel->setObjectName(u"orderItemsTotalLabel"_qs);
    totalLabel->setWordWrap(true);
    totalRow->addWidget(totalLabel, 1);
    // This is the order's own amount, so it may differ from the sum of the line amounts and the
    // fee shown above it.
    auto *totalValue = makePlainLabel(PurchaseMoneyFormatter::amount(order.orderAmount),
                                      themeTextStyle(context, TextStyle::bodyMedium, 800, scheme.primary));
    totalValue->setObjectName(u"orderItemsTotalValue"_qs);
    totalRow->addWidget(totalValue);
    total->column()->addLayout(totalRow);
    column->addWidget(total);
    return details;
}

} // namespace

// Uses the separately passed `items` if there are any, then the order's own items, then one line
// made from the order and product. A null list and an empty one are treated alike, so an empty
// `items` does not hide the items in the order. The result always has at least one line, and
// `product` matters only in the last case.
QList<OrderLineData> orderLines(const api::Order &order, const std::optional<QList<api::OrderItem>> &items,
                                const std::optional<api::Product> &product)
{
    const QList<api::OrderItem> &chosen = items && !items->isEmpty() ? *items : order.orderItems;
    QList<OrderLineData> lines;
    if (!chosen.isEmpty()) {
        lines.reserve(chosen.size());
        for (const api::OrderItem &item : chosen)
            lines.append(itemsCardLineOfItem(item));
        return lines;
    }
    lines.append(itemsCardLineOfOrder(order, product));
    return lines;
}

FrontstageCard *buildOrderItems(const api::Order &order, QWidget *context,
                                const std::optional<QList<api::OrderItem>> &items,
                                const std::optional<api::Product> &product, const std::optional<QString> &storeName)
{
    const AppColorScheme &scheme = kitScheme(context);
    const QList<OrderLineData> lines = orderLines(order, items, product);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(orderSectionTitle(context, u"shopping_bag"_qs, l10n::catalogue().orderProductAndAmount()));
    column->addSpacing(16);
    OrderPanelBox *panel = OrderPanelBox::framedPanel(context, QMargins(), content);
    panel->setObjectName(u"orderItemsPanel"_qs);
    const QColor dividerColour = withOpacity(scheme.outlineVariant, 0.45);
    // A missing or blank store name leaves out both the row and its divider, so the panel does not
    // open with a stray line.
    const QString store = storeName ? storeName->trimmed() : QString();
    if (!store.isEmpty()) {
        panel->column()->addWidget(itemsCardStoreRow(context, store));
        panel->column()->addWidget(orderDivider(dividerColour, panel));
    }
    // Dividers go before each line except the first, and one more follows the loop to set off the
    // details. Three lines thus give two dividers between them and one after.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            panel->column()->addWidget(orderDivider(dividerColour, panel));
        auto *padded = new QWidget(panel);
        auto *paddedLayout = new QVBoxLayout(padded);
        paddedLayout->setContentsMargins(8, 8, 8, 8);
        paddedLayout->addWidget(new OrderLineTile(lines.at(i), padded));
        panel->column()->addWidget(padded);
    }
    panel->column()->addWidget(orderDivider(dividerColour, panel));
    panel->column()->addWidget(itemsCardOrderDetails(context, order, lines));
    column->addWidget(panel);

    auto *card = new FrontstageCard(content, context);
    card->setObjectName(u"orderItemsCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setMargin(QMargins());
    return card;
}

// Starts in the narrow arrangement so the tile is complete before its first resize event. The
// texts must exist before `arrange` runs, because it places them in the layout. The theme comes
// from the parent when there is one, otherwise from the tile itself.
OrderLineTile::OrderLineTile(OrderLineData line, QWidget *parent)
    : QWidget(parent)
    , m_line(std::move(line))
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_texts(nullptr)
{
    setObjectName(u"orderLineTile"_qs);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_texts = itemsCardMainInfo(parent ? parent : this, m_line);
    m_texts->setParent(this);
    arrange(false);
}

void OrderLineTile::arrange(bool wide)
{
    // Most resizes do not change the mode and stop here, which avoids recreating the image each
    // time. `m_arranged` lets the very first call through even if the requested mode equals the
    // initial `m_wide`.
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    // Deleting the items taken from the layout frees only the layout's wrappers, not the widgets
    // inside. `m_texts` therefore survives and is added again below, while the thumbnail has to be
    // deleted separately.
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    delete m_thumbnail;
    // The thumbnail gets its size at construction, so a change of mode creates a new one.
    m_thumbnail = new ProductThumbnailImage(m_line.imageUrl, wide ? kWideThumbnail : kNarrowThumbnail,
                                            u"inventory_2_outlined"_qs, this);
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(wide ? 16 : 8);
    m_layout->addWidget(m_thumbnail, 0, Qt::AlignTop | Qt::AlignLeft);
    // Side by side the texts keep to the top; stacked they take the full width.
    m_layout->addWidget(m_texts, 1, wide ? Qt::AlignTop : Qt::Alignment());
    // A child created after its parent became visible starts hidden, as happens when a resize
    // triggers the change.
    m_thumbnail->show();
}

// Uses the tile's new width, not the window's, so a tile in a narrow column stays stacked in a
// wide window. A width of exactly `kWideFrom` already counts as wide.
void OrderLineTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width() >= kWideFrom);
}

} // namespace porlu::core
