#pragma once

#include "core/utils/decimal_amount.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/user_order_search_param.h"

#include <QList>
#include <QString>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

// The four tabs of the seller's orders, in tab order: everything, what needs the seller, what travels, what is
// over. Orders whose status is in no tab's list (a purchase in progress, a submitted proof, a buyer's
// confirmation) show under the first only.
enum class SellerOrderTab {
    all = 0,
    pending = 1,
    shipping = 2,
    completed = 3,
};

inline constexpr int kSellerOrderTabCount = 4;
inline constexpr SellerOrderTab kSellerOrderInitialTab = SellerOrderTab::pending;
inline constexpr int kSellerOrderPageSize = 20;

// The statuses a tab asks the server for, in the order sent; none for "All" (and for an index out of range).
const QList<api::OrderStatusEnum> &sellerOrderTabStatuses(int tab);
// The same as the search's own vocabulary; a status it does not know is left out.
QList<api::UserOrderSearchParamStatusEnum> sellerOrderStatusFilter(int tab);

// Waiting for the seller's hand: shipment, a return to review or a dispute to answer.
bool isUrgentSellerOrder(api::OrderStatusEnum status);
// On its way to the buyer.
bool isShippingSellerOrder(api::OrderStatusEnum status);
// The card offers buttons for it (urgent, or a dispute already answered).
bool sellerOrderHasActions(api::OrderStatusEnum status);

// The figures of a tab's summary box, over the orders loaded so far (not the server's totals).
struct SellerOrdersSummary {
    int count = 0;
    int urgent = 0;
    int shipping = 0;
    core::DecimalAmount amount; // exact: the wire amounts' decimal texts summed

    friend bool operator==(const SellerOrdersSummary &, const SellerOrdersSummary &) = default;
};

SellerOrdersSummary summarizeSellerOrders(const QList<api::Order> &orders);

// What the seller does next with an order, as its card's title says.
QString sellerOrderTaskTitle(const l10n::AppLocalizations &l10n, api::OrderStatusEnum status);

// The card's priority badge: its text and the colour role it is drawn in.
enum class SellerOrderPriorityRole {
    error,
    tertiary,
    primary,
};

struct SellerOrderPriority {
    QString text;
    SellerOrderPriorityRole role = SellerOrderPriorityRole::primary;

    friend bool operator==(const SellerOrderPriority &, const SellerOrderPriority &) = default;
};

SellerOrderPriority sellerOrderPriority(const l10n::AppLocalizations &l10n, api::OrderStatusEnum status);

// The buyer as the card names them: the name, else the user name, else the numeric id.
QString sellerOrderBuyerLabel(const api::Order &order);

} // namespace porlu::features::seller
