/*
 * Builds the cards of a seller's order page from an order and its delivery record. The shared base
 * card makes the heading and an empty rows layout first; each derived constructor then fills that
 * layout from top to bottom, so the order of its calls is the order on screen. Optional data
 * decides which rows exist, and most rows are plain label-and-value pairs added through the base.
 * Actions such as opening a link, copying or writing to the buyer leave through callbacks given by
 * the caller. The cards read the order once while being built and have no way to refresh, so
 * changed data needs new cards.
 */
#include "features/seller/presentation/order_detail/seller_order_info_cards.h"

#include "features/seller/domain/seller_order_labels.h"

#include "app_localizations.h"
#include "core/order/presentation/widgets/order_info_rows.h"
#include "core/order/presentation/widgets/order_panel_box.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/purchase_money_formatter.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

constexpr int kSellerThumbnailSize = 60;

// The text without blanks around it; none when nothing is left.
std::optional<QString> optionalSellerText(const std::optional<QString> &text)
{
    // Absent text and text made only of blanks end up the same: " Li " gives "Li", while "   "
    // gives none. Callers can therefore test the result alone to know whether there is something
    // to show.
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Takes the candidates in order of preference and returns the first that survives trimming, in its
// trimmed form. From none, "  " and " Li " it returns "Li"; when no candidate has text the result
// is an empty string.
QString firstNonEmptySellerText(std::initializer_list<std::optional<QString>> texts)
{
    for (const std::optional<QString> &text : texts) {
        if (std::optional<QString> kept = optionalSellerText(text))
            return *kept;
    }
    return QString();
}

// The context serves only to look up theme colours and fonts. The label gets its parent when the
// caller puts it into a layout.
QLabel *sellerSectionLabel(const QString &text, const QWidget *context, const QString &objectName)
{
    QLabel *label =
        makePlainLabel(text, themeTextStyle(context, TextStyle::bodyMedium, 700, kitScheme(context).onSurface));
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

// An order without a service type counts as not delivered by the platform. The delivery card
// relies on this twice, with opposite results: the carrier row needs false and the verification
// code row needs true, so the two never appear together.
bool deliversByPlatform(const api::Order &order)
{
    return order.pickupServiceType
           && order.pickupServiceType->value() == api::OrderPickupServiceTypeEnum::PLATFORM_DELIVERY;
}

} // namespace

// ---- SellerOrderDetailCard ----

SellerOrderDetailCard::SellerOrderDetailCard(const QString &objectName, std::optional<QString> title, QWidget *titleRow,
                                             QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    // The object name is also the stem for the heading's name below, so renaming a card renames
    // its title label too.
    setObjectName(objectName);
    setPadding(QMargins(16, 16, 16, 16));
    // With a Maximum height policy the card never grows past its size hint, so spare height on the
    // page is not spread between its rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A ready-made heading row wins over the title, which is then ignored. Adding it to the layout
    // passes its ownership to the body.
    if (titleRow) {
        column->addWidget(titleRow);
    } else {
        QLabel *heading = makePlainLabel(title.value_or(QString()), UIText::headingSmall(parent), body);
        heading->setObjectName(objectName + u"Title"_qs);
        heading->setWordWrap(true);
        column->addWidget(heading);
    }
    column->addSpacing(16);
    // The rows live in a layout of their own, nested below the heading. It exists before any
    // derived constructor body runs, which is what lets those bodies call rows() and addInfoRow()
    // straight away.
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
    setChild(body);
}

// Appends at the end of the rows, so the position follows from the moment of the call. The fixed
// label width makes the values of successive rows start at the same place.
QWidget *SellerOrderDetailCard::addInfoRow(const QString &label, const QString &value, bool isTotal)
{
    QWidget *row = buildInfoRow(this, label, value, isTotal, kOrderInfoLabelWidth);
    m_rows->addWidget(row);
    return row;
}

// ---- SellerOrderProductInfoCard ----

SellerOrderProductInfoCard::SellerOrderProductInfoCard(const api::Order &order,
                                                       std::function<void(const QString &)> onOpenPurchaseUrl,
                                                       QWidget *parent)
    : SellerOrderDetailCard(u"sellerOrderProductInfoCard"_qs, l10n::catalogue().productInformation(), nullptr, parent)
    , m_onOpenPurchaseUrl(std::move(onOpenPurchaseUrl))
{
    // The purchase address is worked out once for the whole order and handed to each row. It is
    // none unless there is exactly one line, so at most one row can create a link and a single
    // m_purchaseLink pointer is enough.
    const QList<OrderItemSummaryLine> lines = orderItemSummaryLines(order);
    const std::optional<QString> purchaseUrl = purchaseUrlOf(order);
    const QColor dividerColour = withOpacity(kitScheme(parent).outlineVariant, 0.6);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The divider goes in front of each row except the first, so three products get two
        // dividers and a single product gets none.
        if (i > 0) {
            // A divider 32 high: the rule centred in its own space.
            rows()->addSpacing(16);
            rows()->addWidget(orderDivider(dividerColour, this));
            rows()->addSpacing(15);
        }
        QWidget *row = productRow(lines[i], purchaseUrl, order);
        // The index keeps the row names distinct, while the labels inside the rows share the same
        // names from row to row; look those up within their row.
        row->setObjectName(u"sellerOrderProductRow_%1"_qs.arg(i));
        rows()->addWidget(row);
    }
}

std::optional<QString> SellerOrderProductInfoCard::purchaseUrlOf(const api::Order &order)
{
    // The address belongs to the order's product and not to a summary line, so it is given out
    // only when a single line leaves no doubt which one it concerns. The result may still be an
    // empty string, which productRow checks for itself.
    if (!order.product || orderItemSummaryLines(order).size() != 1)
        return std::nullopt;
    return order.product->purchaseUrl;
}

// Lays out one line of the order: the picture on the left, the texts stacked on its right. Besides
// returning the row it may set m_purchaseLink, so it is more than a plain builder.
QWidget *SellerOrderProductInfoCard::productRow(const OrderItemSummaryLine &line,
                                                const std::optional<QString> &purchaseUrl, const api::Order &order)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Aligned to the top so that the picture stays level with the title when the text column
    // becomes taller than it.
    layout->addWidget(new ProductThumbnailImage(line.imageUrl, kSellerThumbnailSize, u"inventory_2"_qs, row), 0,
                      Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = new ElidedLabel(line.title, 2, row);
    title->setObjectName(u"sellerOrderProductTitle"_qs);
    applyTextStyle(title, themeTextStyle(this, TextStyle::bodyMedium, 600));
    column->addWidget(title);
    column->addSpacing(4);
    // Amount and quantity share one label: a quantity of 3 ends the text with " · x3".
    QLabel *amount =
        makePlainLabel(PurchaseMoneyFormatter::amount(line.amountUsdt) + u" · x"_qs + QString::number(line.quantity),
                       themeTextStyle(this, TextStyle::bodyMedium, 600, scheme.primary), row);
    amount->setObjectName(u"sellerOrderProductAmount"_qs);
    column->addWidget(amount);
    // The gap is added together with the subtitle, so a line without a SKU leaves no empty space
    // behind.
    if (line.sku && !line.sku->isEmpty()) {
        column->addSpacing(4);
        auto *subtitle = new ElidedLabel(*line.sku, 1, row);
        subtitle->setObjectName(u"sellerOrderProductSubtitle"_qs);
        applyTextStyle(subtitle, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, sellerMutedColor(scheme)));
        column->addWidget(subtitle);
    }
    // The link needs all three: an order pending shipment, an address, and an address that is not
    // empty. Once the order has moved on, a newly built card has no link and purchaseLinkButton()
    // returns null.
    if (order.status.value() == api::OrderStatusEnum::PENDING_SHIPMENT && purchaseUrl && !purchaseUrl->isEmpty()) {
        column->addSpacing(8);
        QPushButton *link = makeTextButton(l10n.openPurchaseLink(), this, u"open_in_new"_qs);
        link->setObjectName(u"sellerOrderOpenPurchaseLink"_qs);
        link->setAccessibleName(link->text());
        link->setIconSize(QSize(16, 16));
        link->setMinimumHeight(32);
        // The style starts from the button's own font, so whatever the style does not set stays as
        // the button had it.
        QFont font = themeTextStyle(this, TextStyle::bodySmall, 600).font(link->font());
        link->setFont(font);
        link->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: none; padding: 0px;"
                            " font-weight: 600; }"_qs.arg(cssColor(scheme.primary)));
        // The click comes long after the constructor has returned, and purchaseUrl refers to a
        // local variable there. The lambda therefore holds its own copy of the address.
        const QString address = *purchaseUrl;
        connect(link, &QPushButton::clicked, this, [this, address] {
            // Calling an empty std::function throws, so a card built without a callback simply
            // ignores the click.
            if (m_onOpenPurchaseUrl)
                m_onOpenPurchaseUrl(address);
        });
        // Left alignment keeps the button at its natural width; otherwise the column would stretch
        // it, and its clickable area, across the card.
        column->addWidget(link, 0, Qt::AlignLeft);
        m_purchaseLink = link;
    }
    // The stretch gives the texts all the width the picture leaves.
    layout->addLayout(column, 1);
    return row;
}

// ---- SellerOrderDeliveryInfoCard ----

namespace {

// Makes the heading that replaces the plain title: the title on the left and the status chip on
// the right. It runs while the base constructor's arguments are being evaluated, before the card
// exists, so it takes its theme from the context passed in and not from the card.
QWidget *deliveryHeadingRow(const api::Order &order, const api::DeliveryDetail &deliveryDetail, const QWidget *context)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    auto *row = new QWidget;
    row->setObjectName(u"sellerOrderDeliveryHeading"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel *title = makePlainLabel(l10n.deliveryInformation(), UIText::headingSmall(context), row);
    title->setObjectName(u"sellerOrderDeliveryInfoCardTitle"_qs);
    title->setWordWrap(true);
    // Only the title stretches, which pushes the chip to the right edge and makes a long title
    // wrap before the chip is squeezed.
    layout->addWidget(title, 1);
    // The progress is derived from the order and the delivery record together, so the chip needs
    // both.
    QLabel *chip = makePlainLabel(getDeliveryStatusText(l10n, sellerDeliveryProgress(order, deliveryDetail)),
                                  themeTextStyle(context, TextStyle::bodySmall, 600, scheme.primary), row);
    chip->setObjectName(u"sellerOrderDeliveryStatusChip"_qs);
    chip->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: 8px; padding: 4px 8px; }"_qs.arg(
        cssColor(scheme.primary), cssColor(withOpacity(scheme.primary, 0.1))));
    layout->addWidget(chip, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// Passes no title because the heading row takes its place. The body then has up to two sections,
// the pickup place and the buyer's end, with rows for whatever the records hold.
SellerOrderDeliveryInfoCard::SellerOrderDeliveryInfoCard(const api::Order &order,
                                                         const api::DeliveryDetail &deliveryDetail, QWidget *parent)
    : SellerOrderDetailCard(u"sellerOrderDeliveryInfoCard"_qs, std::nullopt,
                            deliveryHeadingRow(order, deliveryDetail, parent), parent)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    // This decides only the gap after the pickup section. The buyer section below gets its heading
    // either way, since service type, tracking and verification code are listed under it as well.
    const bool destination = hasBuyerDestination(deliveryDetail);
    // The pickup address opens the whole section: without it a pickup postal code is not shown
    // either. Blanks are ignored for this test, but the row shows the address as it was received.
    if (optionalSellerText(deliveryDetail.pickupAddress)) {
        rows()->addWidget(
            sellerSectionLabel(l10n.sellerOrderFulfillmentSource(), this, u"sellerOrderFulfillmentSource"_qs));
        rows()->addSpacing(4);
        addInfoRow(l10n.pickupAddress(), *deliveryDetail.pickupAddress);
        if (deliveryDetail.pickupPostalCode)
            addInfoRow(l10n.pickupPostalCode(), *deliveryDetail.pickupPostalCode);
        if (destination)
            rows()->addSpacing(16);
    }
    rows()->addWidget(sellerSectionLabel(l10n.sellerOrderBuyerDestination(), this, u"sellerOrderBuyerDestination"_qs));
    rows()->addSpacing(4);
    if (order.pickupServiceType)
        addInfoRow(l10n.pickupServiceType(), getPickupServiceTypeDisplayTextLocalized(l10n, order.pickupServiceType));
    if (!deliveryDetail.shippingAddress.isEmpty())
        addInfoRow(l10n.shippingAddress(), deliveryDetail.shippingAddress);
    if (deliveryDetail.shippingPostalCode)
        addInfoRow(l10n.shippingPostalCode(), *deliveryDetail.shippingPostalCode);
    if (deliveryDetail.receiverName)
        addInfoRow(l10n.recipient(), *deliveryDetail.receiverName);
    if (deliveryDetail.receiverPhone)
        addInfoRow(l10n.registerPhone(), *deliveryDetail.receiverPhone);
    // The carrier it was handed to, beside its tracking number.
    if (order.shippingCompany
        && order.shippingCompany->value() != api::OrderShippingCompanyEnum::unknown_default_open_api
        && !deliversByPlatform(order))
        addInfoRow(l10n.optimizedLogisticsShippingCompany(),
                   getShippingCompanyLabelLocalized(l10n, *order.shippingCompany));
    // The delivery record's own number comes first, and the order's is used only when the record
    // has none. A blank number on the order counts as none, so it adds no row.
    const std::optional<QString> tracking =
        deliveryDetail.trackingNumber ? deliveryDetail.trackingNumber : optionalSellerText(order.trackingNumber);
    if (tracking)
        addInfoRow(l10n.trackingNumber(), *tracking);
    // For platform delivery the row is present even before there is a code, and then shows the
    // text for "none".
    if (deliversByPlatform(order))
        addInfoRow(l10n.verifyCode(), deliveryDetail.verifyCode.value_or(l10n.none()));
}

// One filled field out of the four is enough, and fields holding only blanks do not count.
bool SellerOrderDeliveryInfoCard::hasBuyerDestination(const api::DeliveryDetail &deliveryDetail)
{
    return optionalSellerText(deliveryDetail.shippingAddress) || optionalSellerText(deliveryDetail.receiverName)
           || optionalSellerText(deliveryDetail.receiverPhone) || optionalSellerText(deliveryDetail.shippingPostalCode);
}

// ---- SellerOrderInfoCard ----

SellerOrderInfoCard::SellerOrderInfoCard(const api::Order &order,
                                         std::function<void(const QString &, const QString &)> onCopy, QWidget *parent)
    : SellerOrderDetailCard(u"sellerOrderInfoCard"_qs, l10n::catalogue().deliveryOrderInfo(), nullptr, parent)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    // Label and id are local copies because the click handler below outlives the order reference.
    // The callback receives the id as the text to copy and the label as its name.
    const QString label = l10n.orderNumber();
    const QString id = order.id;
    QWidget *number = buildCopyableInfoRow(this, label, id, [onCopy = std::move(onCopy), id, label] {
        if (onCopy)
            onCopy(id, label);
    });
    rows()->addWidget(number);
    if (order.remark && !order.remark->isEmpty())
        addInfoRow(l10n.note(), *order.remark);
}

// ---- SellerOrderBuyerInfoCard ----

SellerOrderBuyerInfoCard::SellerOrderBuyerInfoCard(const api::Order &order,
                                                   std::function<void(const api::Order &)> onContactBuyer,
                                                   QWidget *parent)
    : SellerOrderDetailCard(u"sellerOrderBuyerInfoCard"_qs, l10n::catalogue().buyerInfo(), nullptr, parent)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    // The name is settled first because it may already be the user name. With no buyer name and
    // the user name "ann", the first row shows "ann" and the user name row is left out; with the
    // name "Ann" and the user name "ann1" both rows appear.
    const QString name = displayName(order);
    addInfoRow(l10n.buyer(), name);
    if (const std::optional<QString> account = optionalSellerText(order.buyerUsername); account && *account != name)
        addInfoRow(l10n.sellerOrderBuyerUsername(), *account);
    addInfoRow(l10n.buyerId(), QString::number(order.buyerId));
    rows()->addSpacing(16);
    m_contact = makeFilledButton(l10n.contactBuyer(), this, u"chat"_qs);
    m_contact->setObjectName(u"sellerOrderContactBuyerButton"_qs);
    m_contact->setAccessibleName(l10n.contactBuyer());
    m_contact->setMinimumHeight(44);
    // The lambda keeps its own copy of the order, so the button still works after the caller's
    // order is gone. The copy is the order as it was when the card was built.
    connect(m_contact, &QPushButton::clicked, this, [order, onContactBuyer = std::move(onContactBuyer)] {
        if (onContactBuyer)
            onContactBuyer(order);
    });
    rows()->addWidget(m_contact);
}

QString SellerOrderBuyerInfoCard::displayName(const api::Order &order)
{
    // The last candidate always contains text, so the result is never empty. A name made only of
    // blanks is passed over like a missing one.
    return firstNonEmptySellerText(
        {order.buyerName, order.buyerUsername, l10n::catalogue().buyerId() + u' ' + QString::number(order.buyerId)});
}

// ---- SellerOrderSummaryCard ----

SellerOrderSummaryCard::SellerOrderSummaryCard(const api::Order &order, QWidget *parent)
    : SellerOrderDetailCard(u"sellerOrderSummaryCard"_qs, l10n::catalogue().orderSummary(), nullptr, parent)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    // The subtotal is computed from the order's items, while the total further down is the order's
    // own amount; the card does not add up its rows.
    addInfoRow(l10n.sellerOrderItemsSubtotal(), PurchaseMoneyFormatter::amount(orderItemsAmountUsdt(order)));
    // A fee of zero gets no row.
    if (order.shippingFee.toDouble() > 0)
        addInfoRow(l10n.shippingFee(), PurchaseMoneyFormatter::amount(order.shippingFee));
    rows()->addWidget(orderDivider(withOpacity(kitScheme(parent).outlineVariant, 0.6), this));
    rows()->addSpacing(8);
    addInfoRow(l10n.orderTotal(), PurchaseMoneyFormatter::amount(order.orderAmount), true);
    // A refund, whole or partial: what went back to the buyer and what the seller keeps of the total.
    const DecimalAmount refunded = DecimalAmount::from(order.refundAmount);
    // The finite test keeps out an amount that is not a usable number, and the sign test drops a
    // zero refund, so both refund rows appear together or not at all.
    if (refunded.isFinite() && refunded.isPositive()) {
        // With a total of 100 and a refund of 30 the rows show 30 and 70. A refund of 120 would
        // leave -20, which is raised to 0 so that the seller never sees a negative remainder.
        DecimalAmount kept = DecimalAmount::from(order.orderAmount) - refunded;
        if (kept.isNegative())
            kept = DecimalAmount();
        addInfoRow(l10n.sellerOrderRefundedToBuyer(), PurchaseMoneyFormatter::amount(refunded));
        addInfoRow(l10n.sellerOrderSellerKeeps(), PurchaseMoneyFormatter::amount(kept), true);
    }
}

} // namespace porlu::features::seller

#include "moc_seller_order_info_cards.cpp"
