/*
 * Answers questions about checkout, order actions, statistics and disputes from server records
 * whose fields may be absent. Each function settles what absence means, and the defaults differ
 * between them.
 */
#include "porlu/api/orders_support.h"

#include <algorithm>

namespace porlu::api::orders {

namespace {

template<typename Answer>
bool blocks(const Answer &answer)
{
    // canCheckout decides alone when present, so true there outweighs a canSubmit of false. With
    // neither field, nothing is blocked.
    if (answer.canCheckout)
        return !*answer.canCheckout;
    return answer.canSubmit.has_value() && !*answer.canSubmit;
}

} // namespace

bool blocksCheckout(const CheckoutPreflightResponse &answer)
{
    return blocks(answer);
}

bool blocksCheckout(const CartCheckoutPreflightResponse &answer)
{
    return blocks(answer);
}

bool maySubmit(const Group &group)
{
    if (group.canCheckout)
        return *group.canCheckout;
    // Unlike in blocks, two absent fields mean no here.
    return group.canSubmit.value_or(false);
}

std::optional<OrderActionState> availableAction(const OrderQueryResult &result, OrderActionStateCodeEnum code)
{
    for (const OrderActionState &action : result.availableActions) {
        // The first action with the code wins and is returned as a copy.
        if (action.code == code)
            return action;
    }
    return std::nullopt;
}

qint64 completedOrders(const std::optional<SellerOrderStatsDTO> &stats)
{
    if (!stats)
        return 0;
    const qint64 total = stats->totalOrders.value_or(0);
    const qint64 unfinished = stats->pendingOrders.value_or(0) + stats->inProgressOrders.value_or(0);
    // 10 orders with 3 pending and 2 in progress give 5. Counts that disagree, such as 3 in total
    // and 5 unfinished, give 0 and not -2.
    return std::max<qint64>(0, total - unfinished);
}

bool hasPendingDispute(const std::optional<PageDispute> &page, const QString &orderId)
{
    if (!page)
        return false;
    return std::any_of(page->content.begin(), page->content.end(), [&](const Dispute &dispute) {
        return dispute.id == orderId && dispute.status == DisputeStatusEnum::PENDING;
    });
}

} // namespace porlu::api::orders
