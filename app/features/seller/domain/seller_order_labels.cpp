/*
 * Maps order, delivery, pickup and carrier values to the texts, colours and choices shown to a
 * seller. The functions hold no changing state and work by switching on the enum value, with a
 * fallback for absent or unlisted values, so an unfamiliar value from the server still gives
 * something to show. Colours take two steps: a status is first given a role, and the role is then
 * looked up in the current colour scheme. The two pickup texts share one naming helper and differ
 * in their fallback.
 */
#include "features/seller/domain/seller_order_labels.h"

#include "app_localizations.h"

namespace porlu::features::seller {

using api::DeliveryDetailStatusEnum;
using api::OrderPickupServiceTypeEnum;
using api::OrderShippingCompanyEnum;
using api::OrderStatusEnum;

SellerNextStep sellerNextStep(const l10n::AppLocalizations &l10n, OrderStatusEnum status,
                              const std::optional<api::OrderNextStep> &nextStep)
{
    // The step and its message may each be absent; both cases, and a message of blanks, end as an
    // empty text and lead to the status switch below.
    const QString message = nextStep && nextStep->message ? nextStep->message->trimmed() : QString();
    // The server's message wins over any text chosen from the status, and gets a general title. A
    // message "  Pack today " is shown as "Pack today" whatever the status is.
    if (!message.isEmpty())
        return {l10n.sellerOrderNextStepTitle(), message};
    switch (status.value()) {
    case OrderStatusEnum::PENDING_SHIPMENT:
        return {l10n.sellerOrderNextStepShipTitle(), l10n.sellerOrderNextStepShipDescription()};
    case OrderStatusEnum::PURCHASE_IN_PROGRESS:
        return {l10n.sellerOrderNextStepDeliveryProofTitle(), l10n.sellerOrderNextStepDeliveryProofDescription()};
    case OrderStatusEnum::RETURN_REQUESTED:
        return {l10n.sellerOrderNextStepReviewReturnTitle(), l10n.sellerOrderNextStepReviewReturnDescription()};
    case OrderStatusEnum::RETURN_SHIPPED_BY_BUYER:
        return {l10n.sellerOrderNextStepConfirmReturnTitle(), l10n.sellerOrderNextStepConfirmReturnDescription()};
    case OrderStatusEnum::DISPUTE_OPENED:
        return {l10n.sellerOrderNextStepReplyDisputeTitle(), l10n.sellerOrderNextStepReplyDisputeDescription()};
    case OrderStatusEnum::DISPUTE_RESPONDED:
        return {l10n.sellerOrderNextStepWaitDisputeTitle(), l10n.sellerOrderNextStepWaitDisputeDescription()};
    // From shipment to completed delivery the seller gets the same advice, to track the shipping.
    case OrderStatusEnum::SHIPPED:
    case OrderStatusEnum::DELIVERY_ASSIGNING:
    case OrderStatusEnum::DELIVERY_ASSIGNED:
    case OrderStatusEnum::DELIVERY_PICKED_UP:
    case OrderStatusEnum::DELIVERY_COMPLETED:
        return {l10n.sellerOrderNextStepTrackShippingTitle(), l10n.sellerOrderNextStepTrackShippingDescription()};
    // Orders in these states are shown as closed, with nothing left to do.
    case OrderStatusEnum::COMPLETED_FINAL:
    case OrderStatusEnum::REFUNDED:
    case OrderStatusEnum::DISPUTE_RESOLVED:
        return {l10n.sellerOrderNextStepClosedTitle(), l10n.sellerOrderNextStepClosedDescription()};
    // Statuses not listed, such as CANCELLED_BY_BUYER or RETURN_APPROVED, get the general advice
    // to track the order.
    default: break;
    }
    return {l10n.sellerOrderNextStepTrackOrderTitle(), l10n.sellerOrderNextStepTrackOrderDescription()};
}

// Gives the short status label, chosen separately from the next step: a status with a case here
// may still have only the general advice there, as RETURN_APPROVED does.
QString getOrderStatusText(const l10n::AppLocalizations &l10n, OrderStatusEnum status)
{
    switch (status.value()) {
    case OrderStatusEnum::PENDING_SHIPMENT: return l10n.orderPendingShipment();
    case OrderStatusEnum::SHIPPED: return l10n.orderShipped();
    case OrderStatusEnum::DELIVERY_ASSIGNED: return l10n.orderDeliveryAssigned();
    case OrderStatusEnum::DELIVERY_PICKED_UP: return l10n.orderPickedUp();
    case OrderStatusEnum::DELIVERY_COMPLETED: return l10n.orderDelivered();
    case OrderStatusEnum::COMPLETED_FINAL: return l10n.completed();
    case OrderStatusEnum::DISPUTE_OPENED: return l10n.orderDisputed();
    case OrderStatusEnum::DISPUTE_RESPONDED: return l10n.sellerOrderDisputeRespondedStatus();
    case OrderStatusEnum::CANCELLED_BY_BUYER: return l10n.orderCancelled();
    case OrderStatusEnum::RETURN_REQUESTED: return l10n.orderRefundRequested();
    case OrderStatusEnum::RETURN_REJECTED: return l10n.orderReturnRejected();
    case OrderStatusEnum::RETURN_APPROVED: return l10n.orderReturnApproved();
    case OrderStatusEnum::RETURN_SHIPPED_BY_BUYER: return l10n.orderReturnShippedByBuyer();
    case OrderStatusEnum::RETURN_SHIPPING_DELAYED: return l10n.orderReturnShippingDelayed();
    case OrderStatusEnum::RETURN_RECEIVED: return l10n.orderReturnReceived();
    case OrderStatusEnum::REFUNDED: return l10n.orderRefunded();
    case OrderStatusEnum::DISPUTE_RESOLVED: return l10n.sellerOrderDisputeResolvedStatus();
    // A value without a case reads as an unknown status, so a status added to the enum needs its
    // own line above to be named.
    default: break;
    }
    return l10n.orderUnknownStatus();
}

// Groups the statuses without knowing the colour scheme, so the grouping is the same in each
// theme. The cases need not match those of getOrderStatusText: REFUNDED and CANCELLED_BY_BUYER
// have a text of their own but share the muted role.
SellerOrderStatusColorRole getOrderStatusColorRole(OrderStatusEnum status)
{
    switch (status.value()) {
    case OrderStatusEnum::PENDING_SHIPMENT:
    case OrderStatusEnum::DELIVERY_ASSIGNED:
    case OrderStatusEnum::DELIVERY_PICKED_UP:
    case OrderStatusEnum::DELIVERY_COMPLETED:
    case OrderStatusEnum::COMPLETED_FINAL: return SellerOrderStatusColorRole::primary;
    case OrderStatusEnum::SHIPPED:
    case OrderStatusEnum::DISPUTE_RESPONDED:
    case OrderStatusEnum::RETURN_REQUESTED: return SellerOrderStatusColorRole::tertiary;
    // The one status that gets the error colour; once answered, a dispute moves to the tertiary
    // role.
    case OrderStatusEnum::DISPUTE_OPENED: return SellerOrderStatusColorRole::error;
    default: break;
    }
    return SellerOrderStatusColorRole::muted;
}

QColor sellerMutedColor(const core::AppColorScheme &scheme)
{
    // A scheme may leave this colour unset, and a default-constructed QColor is invalid; the plain
    // surface text colour then stands in.
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

QColor sellerColorOfRole(const core::AppColorScheme &scheme, SellerOrderStatusColorRole role)
{
    switch (role) {
    case SellerOrderStatusColorRole::primary: return scheme.primary;
    // The tertiary colour may be unset as well and falls back to the secondary one. Primary and
    // error have no such fallback and are returned as the scheme holds them.
    case SellerOrderStatusColorRole::tertiary: return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    case SellerOrderStatusColorRole::error: return scheme.error;
    // Leaves the switch for the muted colour below. There is no default label, so a role added
    // later would also end there.
    case SellerOrderStatusColorRole::muted: break;
    }
    return sellerMutedColor(scheme);
}

QColor getOrderStatusColor(const core::AppColorScheme &scheme, OrderStatusEnum status)
{
    return sellerColorOfRole(scheme, getOrderStatusColorRole(status));
}

QString getDeliveryStatusText(const l10n::AppLocalizations &l10n, const std::optional<DeliveryDetailStatusEnum> &status)
{
    // An absent status is turned into the unknown value, so one switch serves both and they read
    // the same.
    switch (status ? status->value() : DeliveryDetailStatusEnum::unknown_default_open_api) {
    case DeliveryDetailStatusEnum::PENDING: return l10n.deliveryPending();
    case DeliveryDetailStatusEnum::PICKING_UP: return l10n.pickingUpStatus();
    case DeliveryDetailStatusEnum::DELIVERING: return l10n.deliveringOrders();
    case DeliveryDetailStatusEnum::DELIVERED: return l10n.orderDelivered();
    case DeliveryDetailStatusEnum::CANCELLED: return l10n.deliveryCancelled();
    case DeliveryDetailStatusEnum::unknown_default_open_api: break;
    }
    return l10n.orderUnknownStatus();
}

// Settles which delivery state to show when the delivery record and the order disagree. The order
// is consulted only while the record still says PENDING: a PENDING record on a SHIPPED order gives
// DELIVERING, but a PICKING_UP record stays PICKING_UP even if the order was cancelled.
DeliveryDetailStatusEnum sellerDeliveryProgress(const api::Order &order, const api::DeliveryDetail &detail)
{
    using Status = api::OrderStatusEnum;
    if (detail.status.value() != DeliveryDetailStatusEnum::PENDING)
        return detail.status;
    switch (order.status.value()) {
    case Status::PENDING_SHIPMENT:
    case Status::PURCHASE_IN_PROGRESS:
    case Status::PROOF_SUBMITTED:
    // The order has not reached delivery yet, or its status is unknown and says nothing about it,
    // so PENDING stands.
    case Status::unknown_default_open_api: return detail.status;
    case Status::DELIVERY_ASSIGNING:
    case Status::DELIVERY_ASSIGNED:
    case Status::DELIVERY_EN_ROUTE_TO_PICKUP:
    // A courier is being sought or is on the way to the pickup; a delay there does not change the
    // stage.
    case Status::DELIVERY_PICKUP_DELAYED: return DeliveryDetailStatusEnum::PICKING_UP;
    case Status::SHIPPED:
    case Status::DELIVERY_PICKED_UP:
    case Status::DELIVERY_EN_ROUTE_TO_BUYER:
    case Status::DELIVERY_DELIVERY_DELAYED:
    case Status::DELIVERY_FAILED:
    // A failed or returning delivery counts as still under way, neither delivered nor cancelled.
    case Status::DELIVERY_RETURNING: return DeliveryDetailStatusEnum::DELIVERING;
    case Status::CANCELLED_BY_BUYER:
    case Status::CANCELLED_BY_SELLER:
    case Status::CANCELLED_BY_PLATFORM: return DeliveryDetailStatusEnum::CANCELLED;
    // Unlisted statuses count as delivered, so a new order status that comes before delivery must
    // be given a case above, or its pending record would show as DELIVERED.
    default:
        // Delivered, and everything that follows a delivery: receipt, returns, refunds, disputes, completion.
        return DeliveryDetailStatusEnum::DELIVERED;
    }
}

namespace {

// The texts both pickup functions share: the store pickups and home delivery; none for the others.
std::optional<QString> namedPickupService(const l10n::AppLocalizations &l10n,
                                          const std::optional<OrderPickupServiceTypeEnum> &type)
{
    switch (type ? type->value() : OrderPickupServiceTypeEnum::unknown_default_open_api) {
    case OrderPickupServiceTypeEnum::SEVEN_ELEVEN: return l10n.pickupServiceSevenEleven();
    case OrderPickupServiceTypeEnum::FAMILY_MART: return l10n.pickupServiceFamilyMart();
    case OrderPickupServiceTypeEnum::HILIFE: return l10n.pickupServiceHiLife();
    case OrderPickupServiceTypeEnum::OK_MART: return l10n.pickupServiceOkMart();
    case OrderPickupServiceTypeEnum::HOME_DELIVERY: return l10n.pickupServiceHomeDelivery();
    // PLATFORM_DELIVERY, an absent type and an unknown one have no shared name; returning nothing
    // lets each caller choose its own text for them.
    default: break;
    }
    return std::nullopt;
}

} // namespace

QString getPickupServiceTypeDisplayTitleLocalized(const l10n::AppLocalizations &l10n,
                                                  const std::optional<OrderPickupServiceTypeEnum> &type)
{
    // Platform delivery and an undecided method both get the third-party shipment title here,
    // while the text function below tells them apart.
    return namedPickupService(l10n, type).value_or(l10n.confirmThirdPartyShipment());
}

QString getPickupServiceTypeDisplayTextLocalized(const l10n::AppLocalizations &l10n,
                                                 const std::optional<OrderPickupServiceTypeEnum> &type)
{
    if (std::optional<QString> named = namedPickupService(l10n, type))
        return *named;
    // An empty optional never equals a value, so an absent type goes to the pending text without a
    // separate test.
    return type == OrderPickupServiceTypeEnum(OrderPickupServiceTypeEnum::PLATFORM_DELIVERY)
               ? l10n.serviceProviderPlatformDelivery()
               : l10n.deliveryMethodPending();
}

// The store chains use their plain names here, not the pickup service texts of namedPickupService,
// so the two may read differently for the same chain.
QString getShippingCompanyLabelLocalized(const l10n::AppLocalizations &l10n, OrderShippingCompanyEnum company)
{
    switch (company.value()) {
    case OrderShippingCompanyEnum::BLACK_CAT: return l10n.shippingCompanyBlackCat();
    case OrderShippingCompanyEnum::HCT: return l10n.shippingCompanyHCT();
    case OrderShippingCompanyEnum::KERRY: return l10n.shippingCompanyKerry();
    case OrderShippingCompanyEnum::SF_EXPRESS: return l10n.shippingCompanySFExpress();
    case OrderShippingCompanyEnum::HOME_DELIVERY_EXPRESS: return l10n.shippingCompanyHomeDeliveryExpress();
    case OrderShippingCompanyEnum::TAIWAN_HOME_DELIVERY: return l10n.shippingCompanyTaiwanHomeDelivery();
    case OrderShippingCompanyEnum::PLATFORM_DELIVERY: return l10n.serviceProviderPlatformDelivery();
    case OrderShippingCompanyEnum::SEVEN_ELEVEN: return l10n.sevenEleven();
    case OrderShippingCompanyEnum::FAMILY_MART: return l10n.familyMart();
    case OrderShippingCompanyEnum::HILIFE: return l10n.hilife();
    case OrderShippingCompanyEnum::OK_MART: return l10n.okMart();
    case OrderShippingCompanyEnum::CHUNGHWA_POST: return l10n.shippingCompanyChunghwaPost();
    case OrderShippingCompanyEnum::OTHER: return l10n.other();
    case OrderShippingCompanyEnum::unknown_default_open_api: break;
    }
    return l10n.shippingCompanyPending();
}

// Narrows the carriers a seller may pick to those that fit the buyer's delivery method: a store
// pickup leaves just that chain, and home delivery leaves the seven carriers listed below.
QList<OrderShippingCompanyEnum> filterCompaniesByPickupServiceType(
    const std::optional<OrderPickupServiceTypeEnum> &type)
{
    using C = OrderShippingCompanyEnum;
    // Built on the first call and shared afterwards. Callers get their own QList value, so
    // changing a returned list does not alter this one.
    static const QList<C> homeDelivery{
        C::BLACK_CAT, C::HCT, C::KERRY, C::SF_EXPRESS, C::HOME_DELIVERY_EXPRESS, C::TAIWAN_HOME_DELIVERY, C::OTHER};
    switch (type ? type->value() : OrderPickupServiceTypeEnum::unknown_default_open_api) {
    case OrderPickupServiceTypeEnum::SEVEN_ELEVEN: return {C::SEVEN_ELEVEN};
    case OrderPickupServiceTypeEnum::FAMILY_MART: return {C::FAMILY_MART};
    case OrderPickupServiceTypeEnum::HILIFE: return {C::HILIFE};
    case OrderPickupServiceTypeEnum::OK_MART: return {C::OK_MART};
    case OrderPickupServiceTypeEnum::HOME_DELIVERY: return homeDelivery;
    default: break;
    }
    // With no definite method the choice is left wide: the seven home carriers followed by five
    // more, twelve in all. The + makes a new list and leaves the shared one as it is.
    // CHUNGHWA_POST is offered only here, and PLATFORM_DELIVERY in none of the lists.
    return homeDelivery + QList<C>{C::SEVEN_ELEVEN, C::FAMILY_MART, C::HILIFE, C::OK_MART, C::CHUNGHWA_POST};
}

// True for the same four chains that filterCompaniesByPickupServiceType limits to a single
// carrier. A chain added to one must be added to the other and to namedPickupService, or the three
// would disagree.
bool isStorePickup(const std::optional<OrderPickupServiceTypeEnum> &type)
{
    switch (type ? type->value() : OrderPickupServiceTypeEnum::unknown_default_open_api) {
    case OrderPickupServiceTypeEnum::SEVEN_ELEVEN:
    case OrderPickupServiceTypeEnum::FAMILY_MART:
    case OrderPickupServiceTypeEnum::HILIFE:
    case OrderPickupServiceTypeEnum::OK_MART: return true;
    // Home delivery, platform delivery and an absent type are not store pickups.
    default: break;
    }
    return false;
}

} // namespace porlu::features::seller
