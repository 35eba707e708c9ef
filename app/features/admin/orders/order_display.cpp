/*
 * Holds the single table that ties each listed order status to a label and a colour, and offers
 * lookups by status on top of it. The label lookup reports an unlisted status as none, while the
 * colour lookup falls back to grey, so callers need a fallback text but not a fallback colour. Two
 * smaller helpers turn a wire amount into text and style a record's card from the current colour
 * scheme.
 */
#include "features/admin/orders/order_display.h"

#include "core/ui_kit/kit_theme.h"
#include "core/utils/decimal_amount.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFrame>

namespace porlu::features::admin {

using namespace core;

namespace {

// Values are 0xAARRGGBB, so 0xFFFF9800 is red 255, green 152, blue 0. QColor's QRgb constructor
// ignores the alpha byte and makes the colour opaque.
constexpr QRgb kStatusTableOrange = 0xFFFF9800;
constexpr QRgb kStatusTableBlue = 0xFF2196F3;
constexpr QRgb kStatusTableGrey = 0xFF9E9E9E;
constexpr QRgb kStatusTablePurple = 0xFF9C27B0;
constexpr QRgb kStatusTableIndigo = 0xFF3F51B5;
constexpr QRgb kStatusTableRed = 0xFFF44336;
constexpr QRgb kStatusTableTeal = 0xFF009688;
constexpr QRgb kStatusTableGreen = 0xFF4CAF50;

} // namespace

QList<AdminOrderStatusEntry> adminOrderStatuses()
{
    const auto &l = l10n::catalogue();
    using S = api::OrderStatusEnum;
    // Built anew on each call so the labels follow the catalogue in use at that moment. A status
    // left out here gets no label from the lookup and only the fallback colour. Entries with
    // std::nullopt are known statuses without a colour of their own, which differs from being
    // absent: they still have a label.
    return {
        {S::PENDING_SHIPMENT, l.orderStatusPendingShipment(), QColor(kStatusTableOrange)},
        {S::SHIPPED, l.orderStatusShipped(), QColor(kStatusTableBlue)},
        {S::CANCELLED_BY_BUYER, l.orderStatusCancelledByBuyer(), QColor(kStatusTableGrey)},
        {S::CANCELLED_BY_SELLER, l.orderStatusCancelledBySeller(), QColor(kStatusTableGrey)},
        {S::CANCELLED_BY_PLATFORM, l.orderStatusCancelledByPlatform(), QColor(kStatusTableGrey)},
        {S::DELIVERY_ASSIGNING, l.orderStatusDeliveryAssigning(), QColor(kStatusTableBlue)},
        {S::DELIVERY_ASSIGNED, l.orderStatusDeliveryAssigned(), QColor(kStatusTablePurple)},
        {S::DELIVERY_EN_ROUTE_TO_PICKUP, l.orderStatusDeliveryEnRouteToPickup(), QColor(kStatusTableBlue)},
        {S::DELIVERY_PICKUP_DELAYED, l.orderStatusDeliveryPickupDelayed(), QColor(kStatusTableOrange)},
        {S::DELIVERY_PICKED_UP, l.orderPickedUp(), QColor(kStatusTableIndigo)},
        {S::DELIVERY_EN_ROUTE_TO_BUYER, l.orderStatusDeliveryEnRouteToBuyer(), QColor(kStatusTableBlue)},
        {S::DELIVERY_DELIVERY_DELAYED, l.orderStatusDeliveryDelayed(), QColor(kStatusTableOrange)},
        {S::DELIVERY_FAILED, l.orderStatusDeliveryFailed(), QColor(kStatusTableRed)},
        {S::DELIVERY_RETURNING, l.orderStatusDeliveryReturning(), QColor(kStatusTableBlue)},
        {S::DELIVERY_COMPLETED, l.orderStatusDeliveryCompleted(), QColor(kStatusTableTeal)},
        {S::PURCHASE_IN_PROGRESS, l.orderStatusPurchaseInProgress(), std::nullopt},
        {S::PROOF_SUBMITTED, l.orderStatusProofSubmitted(), std::nullopt},
        {S::BUYER_CONFIRMED, l.orderStatusBuyerConfirmed(), std::nullopt},
        {S::RETURN_REQUESTED, l.orderStatusReturnRequested(), QColor(kStatusTablePurple)},
        {S::RETURN_REJECTED, l.orderStatusReturnRejected(), QColor(kStatusTableRed)},
        {S::RETURN_APPROVED, l.orderStatusReturnApproved(), QColor(kStatusTablePurple)},
        {S::RETURN_SHIPPED_BY_BUYER, l.orderReturnShippedByBuyer(), QColor(kStatusTablePurple)},
        {S::RETURN_SHIPPING_DELAYED, l.orderReturnShippingDelayed(), QColor(kStatusTableOrange)},
        {S::RETURN_RECEIVED, l.orderStatusReturnReceived(), QColor(kStatusTablePurple)},
        {S::REFUND_NO_RETURN_OFFERED, l.orderStatusRefundNoReturnOffered(), QColor(kStatusTableOrange)},
        {S::REFUND_NO_RETURN_PARTIAL_OFFERED, l.orderStatusRefundNoReturnPartialOffered(), QColor(kStatusTableOrange)},
        {S::REFUNDED, l.orderRefunded(), QColor(kStatusTableGrey)},
        {S::DISPUTE_OPENED, l.orderStatusDisputeOpened(), QColor(kStatusTableRed)},
        {S::DISPUTE_RESPONDED, l.orderStatusDisputeResponded(), QColor(kStatusTableOrange)},
        {S::DISPUTE_RESOLVED, l.orderStatusDisputeResolved(), QColor(kStatusTableRed)},
        {S::COMPLETED_FINAL, l.orderStatusCompletedFinal(), QColor(kStatusTableGreen)},
    };
}

std::optional<QString> adminOrderStatusLabel(api::OrderStatusEnum status)
{
    // The loop keeps the temporary list alive until it ends, and the label is returned as a copy,
    // so nothing refers to the list afterwards.
    for (const AdminOrderStatusEntry &entry : adminOrderStatuses()) {
        if (entry.status == status)
            return entry.label;
    }
    return std::nullopt;
}

QColor adminOrderStatusColor(api::OrderStatusEnum status)
{
    for (const AdminOrderStatusEntry &entry : adminOrderStatuses()) {
        // PROOF_SUBMITTED, for example, is found but has no colour, so it ends up with the same
        // grey as a status missing from the table.
        if (entry.status == status)
            return entry.color.value_or(QColor(kStatusTableGrey));
    }
    return QColor(kStatusTableGrey);
}

QString adminWireAmountText(const api::Number &value)
{
    return DecimalAmount::from(value).toString();
}

void styleAdminRecordCard(QFrame *card)
{
    const AppColorScheme &scheme = kitScheme(card);
    // The property is set before the style sheet because the selector matches on it, and Qt does
    // not re-evaluate a property selector by itself when the property changes later. The selector
    // also keeps the border and background off the card's child labels, which a bare rule would
    // reach.
    card->setProperty("adminRecordCard", true);
    card->setAttribute(Qt::WA_StyledBackground);
    // The scheme's colours are written into the string as fixed #RRGGBB values, so a card keeps
    // them until this function styles it again.
    card->setStyleSheet(
        u"*[adminRecordCard=\"true\"] { background: %1; border: 1px solid %2; border-radius: 12px; }"_qs.arg(
            scheme.surfaceContainerLow.name(), scheme.outlineVariant.name()));
}

} // namespace porlu::features::admin
