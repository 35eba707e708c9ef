#pragma once

// What the cart, checkout and order pages read out of the order records beyond their plain fields, written
// once beside the generated records so every caller applies the same rules. Nothing here keeps state.

#include "porlu/api/model/cart_checkout_preflight_response.h"
#include "porlu/api/model/checkout_preflight_response.h"
#include "porlu/api/model/group.h"
#include "porlu/api/model/order.h"
#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/page_dispute.h"
#include "porlu/api/model/seller_order_stats_dto.h"

#include <QList>
#include <QString>

#include <optional>

namespace porlu::api::orders {

// ---- checkout verdicts ------------------------------------------------------------------------------------

// An answer blocks the order when canCheckout is present and not true; without canCheckout, when canSubmit
// is false. An answer with neither flag does not block.
bool blocksCheckout(const CheckoutPreflightResponse &answer);
bool blocksCheckout(const CartCheckoutPreflightResponse &answer);

// A planned order is submitted only when canCheckout (else canSubmit) is true; no answer means no.
bool maySubmit(const Group &group);

// ---- order searches ----------------------------------------------------------------------------------------

// The statuses a search sends, moved across by their wire texts in the given order; a status that the
// search vocabulary lacks is left out of the filter.
template<typename To>
QList<To> searchStatuses(const QList<OrderStatusEnum> &statuses)
{
    QList<To> out;
    out.reserve(statuses.size());
    for (const OrderStatusEnum &status : statuses) {
        if (auto converted = To::fromWireText(status.wireText()))
            out.append(*converted);
    }
    return out;
}

// ---- order details ------------------------------------------------------------------------------------------

// The available action with that code; an entry whose code the client does not know matches nothing.
std::optional<OrderActionState> availableAction(const OrderQueryResult &result, OrderActionStateCodeEnum code);

// The seller's completed orders: total less pending less in progress, a missing count taken as 0, never
// below 0. No answer counts 0.
qint64 completedOrders(const std::optional<SellerOrderStatsDTO> &stats);

// ---- disputes ------------------------------------------------------------------------------------------------

// Whether the page holds a pending dispute of that order: a dispute's id is the id of its order.
bool hasPendingDispute(const std::optional<PageDispute> &page, const QString &orderId);

} // namespace porlu::api::orders
