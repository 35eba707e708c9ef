/*
 * Turns an order status into the localized text and the theme colour that order widgets draw it
 * with. Text and colour come from two separate switches over the same enum, so statuses can share
 * their wording and still differ in colour, as the dispute statuses do. The colour is found in two
 * steps: from status to role, which needs no theme, then from role to a colour of the given
 * scheme. Nothing is kept between calls, and an absent or unrecognised status ends in the unknown
 * text and the neutral role.
 */
#include "features/orders/presentation/widgets/order_status_helpers.h"

#include "app_localizations.h"

namespace porlu::features::orders {

using namespace core;

using api::OrderStatusEnum;

// Detailed statuses are grouped under one wording where the label need not tell them apart:
// DELIVERY_ASSIGNED and DELIVERY_PICKED_UP, for instance, both give
// orderProgressStatusDelivering().
QString orderStatusText(std::optional<OrderStatusEnum> status, const l10n::AppLocalizations &l10n)
{
    if (!status)
        return l10n.orderUnknownStatus();
    // With no default label, a compiler that has switch warnings on can point out an enum value
    // without a case. Keep it so when adding a status, and extend orderStatusColorRole() as well.
    switch (status->value()) {
    case OrderStatusEnum::PENDING_SHIPMENT: return l10n.orderStatusPendingShipment();
    case OrderStatusEnum::SHIPPED: return l10n.orderStatusShipped();
    case OrderStatusEnum::DELIVERY_ASSIGNING:
    case OrderStatusEnum::DELIVERY_ASSIGNED:
    case OrderStatusEnum::DELIVERY_EN_ROUTE_TO_PICKUP:
    case OrderStatusEnum::DELIVERY_PICKUP_DELAYED:
    case OrderStatusEnum::DELIVERY_PICKED_UP:
    case OrderStatusEnum::DELIVERY_EN_ROUTE_TO_BUYER:
    case OrderStatusEnum::DELIVERY_DELIVERY_DELAYED: return l10n.orderProgressStatusDelivering();
    case OrderStatusEnum::DELIVERY_FAILED: return l10n.orderProgressStatusDeliveryFailed();
    case OrderStatusEnum::DELIVERY_RETURNING: return l10n.orderProgressStatusReturning();
    case OrderStatusEnum::DELIVERY_COMPLETED: return l10n.orderDelivered();
    case OrderStatusEnum::PURCHASE_IN_PROGRESS: return l10n.orderStatusPurchaseInProgress();
    case OrderStatusEnum::PROOF_SUBMITTED: return l10n.orderStatusProofSubmitted();
    case OrderStatusEnum::BUYER_CONFIRMED:
    case OrderStatusEnum::COMPLETED_FINAL: return l10n.completedOrdersCount();
    case OrderStatusEnum::RETURN_REQUESTED: return l10n.orderProgressStatusReturnRequested();
    case OrderStatusEnum::RETURN_REJECTED: return l10n.orderProgressStatusReturnRejected();
    case OrderStatusEnum::RETURN_APPROVED: return l10n.orderProgressStatusReturnApproved();
    case OrderStatusEnum::RETURN_SHIPPED_BY_BUYER:
    case OrderStatusEnum::RETURN_SHIPPING_DELAYED: return l10n.returnInProgress();
    case OrderStatusEnum::RETURN_RECEIVED: return l10n.orderProgressStatusReturnReceived();
    case OrderStatusEnum::REFUND_NO_RETURN_OFFERED:
    case OrderStatusEnum::REFUND_NO_RETURN_PARTIAL_OFFERED: return l10n.orderProgressStatusRefundProposal();
    case OrderStatusEnum::REFUNDED: return l10n.orderRefunded();
    case OrderStatusEnum::DISPUTE_OPENED:
    case OrderStatusEnum::DISPUTE_RESPONDED:
    case OrderStatusEnum::DISPUTE_RESOLVED: return l10n.disputed();
    case OrderStatusEnum::CANCELLED_BY_BUYER:
    case OrderStatusEnum::CANCELLED_BY_SELLER:
    case OrderStatusEnum::CANCELLED_BY_PLATFORM: return l10n.cancelledStatus();
    case OrderStatusEnum::unknown_default_open_api: break;
    }
    // Reached by unknown_default_open_api and by a value that matches no case.
    return l10n.orderUnknownStatus();
}

// Picks a role rather than a colour, so no scheme is needed. Disputes show how it parts from the
// text: all three read disputed(), yet DISPUTE_OPENED and DISPUTE_RESOLVED are error while
// DISPUTE_RESPONDED ends in onSurfaceVariant.
OrderStatusColorRole orderStatusColorRole(std::optional<OrderStatusEnum> status)
{
    if (!status)
        return OrderStatusColorRole::onSurfaceVariant;
    switch (status->value()) {
    case OrderStatusEnum::PENDING_SHIPMENT:
    case OrderStatusEnum::SHIPPED:
    case OrderStatusEnum::DELIVERY_ASSIGNING:
    case OrderStatusEnum::DELIVERY_ASSIGNED:
    case OrderStatusEnum::DELIVERY_EN_ROUTE_TO_PICKUP:
    case OrderStatusEnum::DELIVERY_PICKUP_DELAYED:
    case OrderStatusEnum::DELIVERY_PICKED_UP:
    case OrderStatusEnum::DELIVERY_EN_ROUTE_TO_BUYER:
    case OrderStatusEnum::DELIVERY_DELIVERY_DELAYED:
    case OrderStatusEnum::PURCHASE_IN_PROGRESS: return OrderStatusColorRole::primary;
    case OrderStatusEnum::DELIVERY_FAILED:
    case OrderStatusEnum::DELIVERY_RETURNING:
    case OrderStatusEnum::RETURN_REJECTED:
    case OrderStatusEnum::DISPUTE_OPENED:
    case OrderStatusEnum::DISPUTE_RESOLVED:
    case OrderStatusEnum::CANCELLED_BY_BUYER:
    case OrderStatusEnum::CANCELLED_BY_SELLER:
    case OrderStatusEnum::CANCELLED_BY_PLATFORM: return OrderStatusColorRole::error;
    case OrderStatusEnum::DELIVERY_COMPLETED:
    case OrderStatusEnum::BUYER_CONFIRMED:
    case OrderStatusEnum::COMPLETED_FINAL: return OrderStatusColorRole::tertiary;
    case OrderStatusEnum::PROOF_SUBMITTED:
    case OrderStatusEnum::RETURN_REQUESTED:
    case OrderStatusEnum::RETURN_APPROVED:
    case OrderStatusEnum::RETURN_SHIPPED_BY_BUYER:
    case OrderStatusEnum::RETURN_SHIPPING_DELAYED:
    case OrderStatusEnum::RETURN_RECEIVED:
    case OrderStatusEnum::REFUND_NO_RETURN_OFFERED:
    case OrderStatusEnum::REFUND_NO_RETURN_PARTIAL_OFFERED:
    case OrderStatusEnum::REFUNDED: return OrderStatusColorRole::secondary;
    // The seller has answered: no longer alarming, so neutral rather than red.
    case OrderStatusEnum::DISPUTE_RESPONDED:
    case OrderStatusEnum::unknown_default_open_api: break;
    }
    return OrderStatusColorRole::onSurfaceVariant;
}

// A default-constructed QColor is invalid, and that is how a role missing from the scheme is
// recognised. DELIVERY_COMPLETED has the tertiary role, so under a scheme with an invalid tertiary
// it gets the secondary colour, the same as REFUNDED.
QColor orderStatusColor(const AppColorScheme &scheme, std::optional<OrderStatusEnum> status)
{
    switch (orderStatusColorRole(status)) {
    case OrderStatusColorRole::primary: return scheme.primary;
    case OrderStatusColorRole::secondary: return scheme.secondary;
    case OrderStatusColorRole::tertiary: return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    case OrderStatusColorRole::error: return scheme.error;
    case OrderStatusColorRole::onSurfaceVariant: break;
    }
    // The neutral role breaks out of the switch to here, and so does a missing status, which
    // orderStatusColorRole() has already mapped to that role.
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

} // namespace porlu::features::orders
