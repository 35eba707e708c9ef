/*
 * Sorts order statuses into the seller's tabs and derives from them the server filter, the summary
 * figures and the card's title, badge and buyer label. Apart from the shared status lists, which
 * never change once built, the functions keep no state. sellerOrderStatusFilter builds on the tab
 * lists, while the counts, the actions and the badge build on isUrgentSellerOrder. The tab lists
 * and the predicates are separate sets: a status added to one does not reach the others by itself.
 */
#include "features/seller/domain/seller_order_tabs.h"

#include "app_localizations.h"

namespace porlu::features::seller {

using api::OrderStatusEnum;

// Returns a reference to a static list, so the result stays valid after the call. No status stands
// in two lists, so an order shows under one tab at most besides "All".
const QList<OrderStatusEnum> &sellerOrderTabStatuses(int tab)
{
    static const QList<OrderStatusEnum> none;
    static const QList<OrderStatusEnum> pending = {
        OrderStatusEnum::PENDING_SHIPMENT,
        OrderStatusEnum::RETURN_REQUESTED,
        OrderStatusEnum::DISPUTE_OPENED,
        OrderStatusEnum::DISPUTE_RESPONDED,
    };
    static const QList<OrderStatusEnum> shipping = {
        OrderStatusEnum::SHIPPED,
        OrderStatusEnum::DELIVERY_ASSIGNING,
        OrderStatusEnum::DELIVERY_ASSIGNED,
        OrderStatusEnum::DELIVERY_EN_ROUTE_TO_PICKUP,
        OrderStatusEnum::DELIVERY_PICKED_UP,
        OrderStatusEnum::DELIVERY_EN_ROUTE_TO_BUYER,
        OrderStatusEnum::DELIVERY_PICKUP_DELAYED,
        OrderStatusEnum::DELIVERY_DELIVERY_DELAYED,
        OrderStatusEnum::RETURN_APPROVED,
        OrderStatusEnum::RETURN_SHIPPED_BY_BUYER,
        OrderStatusEnum::RETURN_SHIPPING_DELAYED,
    };
    static const QList<OrderStatusEnum> completed = {
        OrderStatusEnum::DELIVERY_COMPLETED,
        OrderStatusEnum::COMPLETED_FINAL,
        OrderStatusEnum::CANCELLED_BY_BUYER,
        OrderStatusEnum::CANCELLED_BY_SELLER,
        OrderStatusEnum::CANCELLED_BY_PLATFORM,
        OrderStatusEnum::DELIVERY_FAILED,
        OrderStatusEnum::DELIVERY_RETURNING,
        OrderStatusEnum::RETURN_RECEIVED,
        OrderStatusEnum::RETURN_REJECTED,
        OrderStatusEnum::REFUND_NO_RETURN_OFFERED,
        OrderStatusEnum::REFUND_NO_RETURN_PARTIAL_OFFERED,
        OrderStatusEnum::REFUNDED,
        OrderStatusEnum::DISPUTE_RESOLVED,
    };
    // The enum's underlying type is int, so casting any index is well defined. Tab 0 ("All") and
    // an index such as 7 both reach the default and get the empty list.
    switch (static_cast<SellerOrderTab>(tab)) {
    case SellerOrderTab::pending: return pending;
    case SellerOrderTab::shipping: return shipping;
    case SellerOrderTab::completed: return completed;
    default: return none;
    }
}

QList<api::UserOrderSearchParamStatusEnum> sellerOrderStatusFilter(int tab)
{
    QList<api::UserOrderSearchParamStatusEnum> filter;
    for (const OrderStatusEnum status : sellerOrderTabStatuses(tab)) {
        // The two enums are matched by wire text, not by numeric value, so their members need not
        // be declared in the same order.
        if (const auto value = api::UserOrderSearchParamStatusEnum::fromWireText(status.wireText()))
            filter.append(*value);
    }
    return filter;
}

// Narrower than the pending tab: DISPUTE_RESPONDED is listed there but is not urgent, since the
// seller has already answered.
bool isUrgentSellerOrder(OrderStatusEnum status)
{
    switch (status.value()) {
    case OrderStatusEnum::PENDING_SHIPMENT:
    case OrderStatusEnum::RETURN_REQUESTED:
    case OrderStatusEnum::DISPUTE_OPENED: return true;
    default: return false;
    }
}

// Holds for five of the shipping tab's eleven statuses; returns and delays, for instance, are left
// out. The summary's shipping figure can therefore be lower than its count on that tab.
bool isShippingSellerOrder(OrderStatusEnum status)
{
    switch (status.value()) {
    case OrderStatusEnum::SHIPPED:
    case OrderStatusEnum::DELIVERY_ASSIGNING:
    case OrderStatusEnum::DELIVERY_ASSIGNED:
    case OrderStatusEnum::DELIVERY_PICKED_UP:
    case OrderStatusEnum::DELIVERY_EN_ROUTE_TO_BUYER: return true;
    default: return false;
    }
}

bool sellerOrderHasActions(OrderStatusEnum status)
{
    return isUrgentSellerOrder(status) || status == OrderStatusEnum::DISPUTE_RESPONDED;
}

// The sum takes in every order whatever its status. Orders of 100, 250.50 and 40 that are
// PENDING_SHIPMENT, SHIPPED and REFUNDED give count 3, urgent 1, shipping 1 and amount 390.50. An
// empty list leaves the defaults.
SellerOrdersSummary summarizeSellerOrders(const QList<api::Order> &orders)
{
    SellerOrdersSummary summary;
    summary.count = static_cast<int>(orders.size());
    for (const api::Order &order : orders) {
        // The urgent and shipping sets do not overlap, so an order raises one of the two figures
        // at most, and the two need not add up to count.
        if (isUrgentSellerOrder(order.status))
            ++summary.urgent;
        if (isShippingSellerOrder(order.status))
            ++summary.shipping;
        summary.amount += core::DecimalAmount::from(order.orderAmount);
    }
    return summary;
}

// The groups here are the title's own: DELIVERY_EN_ROUTE_TO_PICKUP gets the tracking title
// although isShippingSellerOrder does not count it. Statuses without a case, finished ones among
// them, get the plain "order status" title.
QString sellerOrderTaskTitle(const l10n::AppLocalizations &l10n, OrderStatusEnum status)
{
    switch (status.value()) {
    case OrderStatusEnum::PENDING_SHIPMENT: return l10n.sellerOrderNextStepShipTitle();
    // A digital order waits for the seller's delivery proof: the card says so rather than "Order Status".
    case OrderStatusEnum::PURCHASE_IN_PROGRESS: return l10n.sellerOrderNextStepDeliveryProofTitle();
    case OrderStatusEnum::RETURN_REQUESTED: return l10n.sellerOrderNextStepReviewReturnTitle();
    case OrderStatusEnum::DISPUTE_OPENED: return l10n.sellerOrderNextStepReplyDisputeTitle();
    case OrderStatusEnum::DISPUTE_RESPONDED: return l10n.sellerOrderNextStepWaitDisputeTitle();
    case OrderStatusEnum::SHIPPED:
    case OrderStatusEnum::DELIVERY_ASSIGNING:
    case OrderStatusEnum::DELIVERY_ASSIGNED:
    case OrderStatusEnum::DELIVERY_EN_ROUTE_TO_PICKUP:
    case OrderStatusEnum::DELIVERY_PICKED_UP:
    case OrderStatusEnum::DELIVERY_EN_ROUTE_TO_BUYER: return l10n.sellerOrderNextStepTrackShippingTitle();
    default: return l10n.orderStatus();
    }
}

// PURCHASE_IN_PROGRESS is added here and not in isUrgentSellerOrder, so it gets the error badge
// without raising the urgent count or making sellerOrderHasActions true.
SellerOrderPriority sellerOrderPriority(const l10n::AppLocalizations &l10n, OrderStatusEnum status)
{
    // The seller's delivery proof is what the order waits for: it needs action, not tracking.
    if (isUrgentSellerOrder(status) || status == OrderStatusEnum::PURCHASE_IN_PROGRESS)
        return {l10n.sellerDashboardNeedsAction(), SellerOrderPriorityRole::error};
    if (status == OrderStatusEnum::DISPUTE_RESPONDED)
        return {l10n.sellerOrderWaiting(), SellerOrderPriorityRole::tertiary};
    // What is left, finished and cancelled orders included, reads as tracking.
    return {l10n.sellerDashboardTracking(), SellerOrderPriorityRole::primary};
}

QString sellerOrderBuyerLabel(const api::Order &order)
{
    // A name that is present but empty counts as missing. With an empty name, no user name and
    // buyer id 42 the label is "42", so it is never blank.
    if (order.buyerName && !order.buyerName->isEmpty())
        return *order.buyerName;
    if (order.buyerUsername && !order.buyerUsername->isEmpty())
        return *order.buyerUsername;
    return QString::number(order.buyerId);
}

} // namespace porlu::features::seller
