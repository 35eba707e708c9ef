/*
 * Builds the information cards of the order detail: receiver, delivery supplement, shipping,
 * summary and the seller's return address. Each constructor builds its card once from the data
 * passed in: cardBody gives an empty column, the constructor adds a title, rows or panels and the
 * gaps between them, and finishCard hands the result to the card. What counts as missing differs
 * from card to card, as some tests look at trimmed text and others at mere presence. Clicks go out
 * through the callbacks passed in.
 */
#include "features/orders/presentation/widgets/user_order_detail/order_detail_info_cards.h"

#include "features/orders/presentation/widgets/order_detail_common.h"
#include "features/orders/presentation/widgets/user_order_detail/order_detail_helpers.h"

#include "core/order/presentation/widgets/order_panel_box.h"
#include "core/services/logistics_tracking.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;
using api::OrderPickupServiceTypeEnum;
using api::OrderShippingCompanyEnum;

namespace {

// Keeps missing and blank apart: no text stays none, while one of spaces only becomes an empty
// string. infoCardHasText then turns both down.
std::optional<QString> trimmedOf(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return text->trimmed();
}

// Does not trim, so a text of spaces only counts here unless it went through trimmedOf first.
bool infoCardHasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

struct CardBody {
    QWidget *content;
    QVBoxLayout *column;
};

// The column adds no margins or spacing of its own, so a card sets each gap with addSpacing.
// content has no parent until finishCard passes it on.
CardBody cardBody()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return {content, column};
}

// The last step of each constructor. The margin is set to zero, which leaves the space around a
// card to whoever lays it out.
void finishCard(FrontstageCard *card, const QString &name, QWidget *content)
{
    card->setObjectName(name);
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setMargin(QMargins());
    card->setChild(content);
}

// Heads the cards whose title has no icon; the others use orderSectionTitle.
QWidget *plainTitle(const QWidget *context, const QString &text)
{
    auto *label = makePlainLabel(text, UIText::headingSmall(context));
    label->setObjectName(u"orderCardPlainTitle"_qs);
    label->setWordWrap(true);
    return label;
}

// Stands in for the rows when a card has nothing to show. The icon is aligned to the top, so it
// stays beside the first line when the text wraps.
QWidget *emptyPanel(const QWidget *context, const QString &text)
{
    const AppColorScheme &scheme = kitScheme(context);
    OrderPanelBox *panel = OrderPanelBox::framedPanel(context);
    panel->setObjectName(u"orderEmptyPanel"_qs);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new IconLabel(u"info_outline"_qs, 16, scheme.onSurfaceVariant, panel), 0, Qt::AlignTop);
    auto *label = makePlainLabel(
        text, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), panel);
    label->setObjectName(u"orderEmptyPanelText"_qs);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    panel->column()->addLayout(row);
    return panel;
}

} // namespace

ReceiverInfoCard::ReceiverInfoCard(std::optional<api::DeliveryDetail> deliveryDetail,
                                   std::optional<OrderPickupServiceTypeEnum> pickupServiceType, QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    const auto &l10n = l10n::catalogue();
    // Reads one optional field through a member pointer and trims it, giving none when there is no
    // delivery detail at all.
    const auto field = [&deliveryDetail](std::optional<QString> api::DeliveryDetail::*member) {
        return deliveryDetail ? trimmedOf((*deliveryDetail).*member) : std::nullopt;
    };
    const std::optional<QString> name = field(&api::DeliveryDetail::receiverName);
    const std::optional<QString> phone = field(&api::DeliveryDetail::receiverPhone);
    // shippingAddress is a plain QString, so it does not fit the member pointer above and is
    // wrapped here by hand.
    const std::optional<QString> address =
        deliveryDetail ? std::optional<QString>(deliveryDetail->shippingAddress.trimmed()) : std::nullopt;
    const std::optional<QString> postalCode = field(&api::DeliveryDetail::shippingPostalCode);
    const std::optional<QString> verifyCode = field(&api::DeliveryDetail::verifyCode);
    // Lists what can fill the panel, so that a frame without rows is not drawn; a new kind of row
    // has to be added here as well. verifyCode is not in the list: a code alone leaves the card at
    // its empty notice.
    const bool hasContent =
        pickupServiceType || infoCardHasText(name) || infoCardHasText(phone) || infoCardHasText(address) || infoCardHasText(postalCode);

    auto [content, column] = cardBody();
    column->addWidget(orderSectionTitle(this, u"local_shipping_outlined"_qs, l10n.deliveryInformation()));
    column->addSpacing(16);
    if (hasContent) {
        OrderPanelBox *panel = OrderPanelBox::framedPanel(this);
        // Drops rows with no text, so the calls below can name each field without testing it.
        const auto addRow = [this, panel](const QString &label, const std::optional<QString> &value) {
            if (infoCardHasText(value))
                panel->column()->addWidget(OrderDetailCommon::buildInfoRow(this, label, *value));
        };
        if (pickupServiceType)
            addRow(l10n.pickupServiceType(), pickupServiceTypeText(l10n, *pickupServiceType));
        addRow(l10n.receiverNameLabel(), name);
        addRow(l10n.receiverPhoneLabel(), phone);
        addRow(l10n.receiverShippingAddressLabel(), address);
        addRow(l10n.shippingPostalCode(), postalCode);
        // An empty optional never equals a value, so a missing service type also hides the code.
        if (pickupServiceType == OrderPickupServiceTypeEnum(OrderPickupServiceTypeEnum::PLATFORM_DELIVERY))
            addRow(l10n.verifyCode(), verifyCode);
        column->addWidget(panel);
    } else {
        column->addWidget(emptyPanel(this, l10n.noDeliveryInformationProvided()));
    }
    finishCard(this, u"receiverInfoCard"_qs, content);
}

DeliveryInfoCard::DeliveryInfoCard(std::optional<api::DeliveryDetail> deliveryDetail,
                                   std::optional<OrderShippingCompanyEnum> shippingCompany, QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const bool platformDelivery =
        shippingCompany == OrderShippingCompanyEnum(OrderShippingCompanyEnum::PLATFORM_DELIVERY);
    // Presence alone counts: an empty pickup address still makes a supplement.
    const bool hasSupplement = deliveryDetail && (deliveryDetail->pickupAddress || deliveryDetail->pickupPostalCode);

    auto [content, column] = cardBody();
    column->addWidget(orderSectionTitle(this, u"inventory_2_outlined"_qs, l10n.deliverySupplement()));
    column->addSpacing(16);
    // A supplement gets its panel. Without one, platform delivery shows just the hint further
    // down, while another carrier, or none, shows the empty notice.
    if (hasSupplement) {
        OrderPanelBox *panel = OrderPanelBox::framedPanel(this);
        if (deliveryDetail->pickupAddress)
            panel->column()->addWidget(
                OrderDetailCommon::buildInfoRow(this, l10n.pickupAddress(), *deliveryDetail->pickupAddress));
        if (deliveryDetail->pickupPostalCode)
            panel->column()->addWidget(
                OrderDetailCommon::buildInfoRow(this, l10n.pickupPostalCode(), *deliveryDetail->pickupPostalCode));
        column->addWidget(panel);
    } else if (!platformDelivery) {
        column->addWidget(emptyPanel(this, l10n.noDeliverySupplementInfo()));
    }
    if (platformDelivery) {
        // The extra gap is needed only when a panel stands above the hint; the title has already
        // left its own.
        if (hasSupplement)
            column->addSpacing(8);
        auto *hint = new OrderPanelBox(withOpacity(scheme.primary, 0.10), QColor(), QMargins(8, 8, 8, 8), 8);
        hint->setObjectName(u"platformDeliveryHint"_qs);
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(new IconLabel(u"info_outline"_qs, 16, scheme.primary, hint), 0, Qt::AlignTop);
        auto *text = makePlainLabel(l10n.platformDeliveryProgressHint(),
                                    themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.primary), hint);
        text->setObjectName(u"platformDeliveryHintText"_qs);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        hint->column()->addLayout(row);
        column->addWidget(hint);
    }
    finishCard(this, u"deliveryInfoCard"_qs, content);
}

ShippingInfoCard::ShippingInfoCard(std::optional<OrderShippingCompanyEnum> shippingCompany,
                                   std::optional<QString> trackingNumber, std::function<void()> onCopyTrackingNumber,
                                   OpenTracking onOpenTracking, QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    const auto &l10n = l10n::catalogue();
    // A missing number and a blank one both become an empty string here, so one isEmpty() test
    // serves for the row and for the tracking button.
    const QString number = trackingNumber ? trackingNumber->trimmed() : QString();
    auto [content, column] = cardBody();
    column->addWidget(plainTitle(this, l10n.shippingInformation()));
    column->addSpacing(16);
    column->addWidget(OrderDetailCommon::buildInfoRow(this, l10n.logisticsName(),
                                                      shippingCompanyDisplayNameLocalized(l10n, shippingCompany)));
    // Without a number the row shows a dash and offers no copying, and onCopyTrackingNumber is not
    // used.
    if (number.isEmpty())
        column->addWidget(OrderDetailCommon::buildInfoRow(this, l10n.trackingNumber(), u"-"_qs));
    else
        column->addWidget(buildCopyableInfoRow(this, l10n.trackingNumber(), number, std::move(onCopyTrackingNumber)));
    // monostate stands for an order without a carrier, as the service is given one variant and not
    // an optional.
    const CarrierValue carrier = shippingCompany ? CarrierValue(*shippingCompany) : CarrierValue(std::monostate());
    // The button needs both a number and a supported carrier. With an unsupported one the number
    // can still be copied from the row above.
    if (!number.isEmpty() && LogisticsTrackingService::isTrackingSupported(carrier)) {
        column->addSpacing(8);
        QPushButton *open = makeOutlinedButton(l10n.openWebPage(), this, u"open_in_new"_qs);
        open->setObjectName(u"openTrackingPageButton"_qs);
        open->setIconSize(QSize(16, 16));
        // The handler holds its own copies, as the constructor's arguments are gone by the time of
        // a click. The callback gets the trimmed number; when no callback was given, the click
        // does nothing.
        connect(open, &QPushButton::clicked, this,
                [shippingCompany, number, onOpenTracking = std::move(onOpenTracking)] {
                    if (onOpenTracking)
                        onOpenTracking(shippingCompany, number);
                });
        column->addWidget(open, 0, Qt::AlignLeft);
    }
    finishCard(this, u"shippingInfoCard"_qs, content);
}

OrderSummaryCard::OrderSummaryCard(const api::Order &order, bool showCompletedAt,
                                   std::function<void()> onCopyOrderNumber, QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    const auto &l10n = l10n::catalogue();
    auto [content, column] = cardBody();
    column->addWidget(orderSectionTitle(this, u"payments_outlined"_qs, l10n.paymentAndRecords()));
    column->addSpacing(16);
    // column gets its own initialiser because a structured binding cannot be captured by name
    // before C++20. Each call makes one framed panel and leaves a gap of 8 below it, the last
    // panel included.
    const auto addPanel = [this, column = column](QList<QWidget *> rows, const QString &name) {
        OrderPanelBox *panel = OrderPanelBox::framedPanel(this);
        panel->setObjectName(name);
        for (QWidget *row : rows)
            panel->column()->addWidget(row);
        column->addWidget(panel);
        column->addSpacing(8);
    };
    addPanel({buildCopyableInfoRow(this, l10n.orderNumber(), order.id, std::move(onCopyOrderNumber)),
              OrderDetailCommon::buildInfoRow(
                  this, l10n.createdAt(), DateTimeFormatter::format(order.createdAt, DateTimeFormatType::dateTime))},
             u"orderSummaryNumberPanel"_qs);
    // The caller decides whether this panel appears; the time it shows is the order's updatedAt.
    if (showCompletedAt)
        addPanel(
            {OrderDetailCommon::buildInfoRow(this, l10n.completedAt(),
                                             DateTimeFormatter::format(order.updatedAt, DateTimeFormatType::dateTime))},
            u"orderSummaryCompletedPanel"_qs);
    const QString remark = order.remark ? order.remark->trimmed() : QString();
    // A remark of "-" counts as none: " - " trims to "-" and gives no panel, while "- call first"
    // is shown whole.
    if (!remark.isEmpty() && remark != u"-"_qs)
        addPanel({OrderDetailCommon::buildInfoRow(this, l10n.orderDetailRemark(), remark)},
                 u"orderSummaryRemarkPanel"_qs);
    finishCard(this, u"orderSummaryCard"_qs, content);
}

SellerReturnAddressCard::SellerReturnAddressCard(std::optional<api::OrderReturnRecord> returnRecord, QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto [content, column] = cardBody();
    column->addWidget(plainTitle(this, l10n.sellerReturnRecipientInfo()));
    column->addSpacing(16);
    // One of the three fields is enough. The test also guards the dereferences in the else branch
    // below, which runs only when there is a record.
    const bool hasAddress =
        returnRecord
        && (returnRecord->returnRecipientName || returnRecord->returnRecipientPhone || returnRecord->returnAddress);
    if (!hasAddress) {
        auto *none = makePlainLabel(l10n.noReturnAddress(),
                                    themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        none->setObjectName(u"noReturnAddressText"_qs);
        column->addWidget(none);
    } else {
        // Presence alone counts: an empty text still gives its row.
        if (returnRecord->returnRecipientName)
            column->addWidget(
                OrderDetailCommon::buildInfoRow(this, l10n.recipient(), *returnRecord->returnRecipientName));
        if (returnRecord->returnRecipientPhone)
            column->addWidget(
                OrderDetailCommon::buildInfoRow(this, l10n.registerPhone(), *returnRecord->returnRecipientPhone));
        if (returnRecord->returnAddress)
            column->addWidget(OrderDetailCommon::buildInfoRow(this, l10n.address(), *returnRecord->returnAddress));
    }
    // The reply does not depend on the address: with a record but no address it follows the
    // notice. Unlike the address fields it is tested for text and not for presence, so an empty
    // reply adds neither divider nor heading.
    if (returnRecord && infoCardHasText(returnRecord->sellerReply)) {
        column->addSpacing(16);
        column->addWidget(orderDivider(kitScheme(this).outlineVariant, content));
        column->addSpacing(16);
        auto *label = makePlainLabel(l10n.sellerRatingSellerReply(), themeTextStyle(this, TextStyle::bodyMedium, 700));
        column->addWidget(label);
        column->addSpacing(8);
        auto *reply = makePlainLabel(*returnRecord->sellerReply, UIText::bodyMedium(this));
        reply->setObjectName(u"sellerReturnReplyText"_qs);
        reply->setWordWrap(true);
        column->addWidget(reply);
    }
    finishCard(this, u"sellerReturnAddressCard"_qs, content);
}

} // namespace porlu::features::orders

#include "moc_order_detail_info_cards.cpp"
