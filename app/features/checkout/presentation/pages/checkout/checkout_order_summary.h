#pragma once

#include "core/utils/decimal_amount.h"
#include "features/checkout/domain/checkout_item_key.h"
#include "features/checkout/domain/checkout_preflight_blocking_messages.h"
#include "features/checkout/presentation/pages/checkout/checkout_order_group_view.h"

#include "porlu/api/model/unmergeable_item.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace porlu::features::checkout {

// What the order summary shows; the checkout page builds it from its state on every change.
struct CheckoutOrderSummaryData {
    QList<CheckoutItem> items;
    // The order groups of the page; without any, every line is its own single order.
    QList<CheckoutOrderGroupView> groups;
    // The lines the plan cannot merge or submit; empty without a plan.
    QList<api::UnmergeableItem> unmergeableItems;
    // The plan's number of orders; none without a plan.
    std::optional<qint64> totalOrderCount;
    // What the buyer pays, in USDT.
    core::DecimalAmount total;
    CheckoutPreviews previews;
};

// The order summary card's content: how many orders the checkout creates, each order with its lines and
// their proxy quotes, the lines that cannot be merged or submitted, and the total.
class CheckoutOrderSummary : public QWidget
{
    Q_OBJECT

public:
    explicit CheckoutOrderSummary(CheckoutOrderSummaryData content, QWidget *parent = nullptr);

    // The groups as shown: the page's, else one single order per line ("fallback_" and its id).
    const QList<CheckoutOrderGroupView> &shownGroups() const { return m_groups; }
    static QList<CheckoutOrderGroupView> fallbackGroups(const QList<CheckoutItem> &items);
    // A line's preview: under its key, else under its product id.
    static std::optional<api::CheckoutPreflightResponse> previewFor(const CheckoutItem &line,
                                                                    const CheckoutPreviews &previews);

private:
    QList<CheckoutOrderGroupView> m_groups;
};

} // namespace porlu::features::checkout
