/*
 * Decides whether a buyer may dispute a rejected return, turns a failed refund offer into text for
 * the user, and keeps order details in memory by order id. The dispute check has two stages: a
 * local test against the 7-day window, then a search on the server that runs only when the first
 * passes. The window is measured with OrderDetailClock, so replacing that clock changes the
 * answer. The clock sources and the cached details are function-local statics shared by all
 * callers.
 */
#include "features/orders/presentation/widgets/user_order_detail/user_order_detail_helpers.h"

#include "core/async/attempt.h"
#include "core/ui_kit/kit_clock.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/member_disputes_api.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/model/dispute_search_param.h"

#include "app_localizations.h"

#include <QRegularExpression>

namespace porlu::features::orders {

using namespace core;

namespace {

std::function<QDateTime()> &nowSource()
{
    // Created empty on the first call and returned by reference, which lets set() replace it in
    // place.
    static std::function<QDateTime()> source;
    return source;
}

KitClock *&tickSource()
{
    static KitClock *source = nullptr;
    return source;
}

// 400, 403 or 404 standing alone in the text, not inside a longer number such as an order number.
std::optional<int> statusInText(const LogText &text)
{
    // The lookarounds refuse a digit on either side: "HTTP 404: gone" gives 404, while "order
    // 14003" gives nothing although it contains 400.
    static const QRegularExpression status(u"(?<!\\d)(400|403|404)(?!\\d)"_qs);
    const auto match = text.match(status);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

} // namespace

QDateTime OrderDetailClock::now()
{
    return nowSource() ? nowSource()() : QDateTime::currentDateTimeUtc();
}

KitClock &OrderDetailClock::ticks()
{
    return tickSource() ? *tickSource() : KitClock::system();
}

// Both sources are replaced on each call, so passing only a time function also puts the system's
// ticks back. The KitClock is kept as a bare pointer and must outlive its use here.
void OrderDetailClock::set(std::function<QDateTime()> now, KitClock *ticks)
{
    nowSource() = std::move(now);
    tickSource() = ticks;
}

QHash<QString, api::OrderQueryResult> &RefundDetailCache::entries()
{
    static QHash<QString, api::OrderQueryResult> cache;
    return cache;
}

// A second detail for the same order replaces the first.
void RefundDetailCache::set(const QString &orderId, api::OrderQueryResult result)
{
    entries().insert(orderId, std::move(result));
}

// Reading leaves the entry in place; it goes only through clear() or clearAll().
std::optional<api::OrderQueryResult> RefundDetailCache::get(const QString &orderId)
{
    const auto found = entries().constFind(orderId);
    if (found == entries().cend())
        return std::nullopt;
    return *found;
}

void RefundDetailCache::clear(const QString &orderId)
{
    entries().remove(orderId);
}

void RefundDetailCache::clearAll()
{
    entries().clear();
}

int RefundDetailCache::size()
{
    return static_cast<int>(entries().size());
}

bool canCreateDisputeWithin7Days(const std::optional<api::Order> &order,
                                 const std::optional<api::OrderReturnRecord> &returnRecord)
{
    if (!order || order->status != api::OrderStatusEnum::RETURN_REJECTED)
        return false;
    const api::WireDateTime start =
        returnRecord && returnRecord->processedAt ? *returnRecord->processedAt : order->updatedAt;
    // A return processed on the 1st at 12:00:00.000 gives a difference of 0 on the 8th at
    // 12:00:00.000, still true, and of -1 one millisecond later, false.
    const qint64 deadlineMs = start.millisecondsSinceEpoch() + kDisputeWindowSeconds * 1000;
    return deadlineMs - OrderDetailClock::now().toMSecsSinceEpoch() >= 0;
}

// The order, the record and the id are taken by value because the coroutine may suspend during the
// search; the API is a reference and must stay alive until the task ends.
QCoro::Task<bool> canCreateDispute(std::optional<api::Order> order, std::optional<api::OrderReturnRecord> returnRecord,
                                   const api::MemberDisputesApi &disputes, QString orderId)
{
    if (!canCreateDisputeWithin7Days(order, returnRecord))
        co_return false;
    api::DisputeSearchParam param;
    param.page = 0;
    param.size = 1;
    param.status = api::DisputeSearchParamStatusEnum::PENDING;
    auto page = co_await attempt(disputes.searchBuyerDisputes(std::move(param)));
    if (!page) {
        LoggerConfig::getLogger(u"OrderDetailHelpers"_qs).warning(u"檢查爭議狀態失敗: "_qs + page.describeForLog());
        co_return true;
    }
    // A search that succeeds without a body also lets the buyer go on.
    if (!*page)
        co_return true;
    for (const api::Dispute &dispute : (*page)->content) {
        if (dispute.id == orderId && dispute.status == api::DisputeStatusEnum::PENDING)
            co_return false;
    }
    co_return true;
}

QString refundOfferErrorMessage(const std::exception_ptr &error, const l10n::AppLocalizations &l10n)
{
    const LogText text = describeFailureForLog(error); // not shown: read for the status
    std::optional<int> status;
    // A code below 100 is no HTTP status, so the text is searched instead. A real code such as 500
    // is kept, and numbers in the text are then ignored.
    if (const auto *failure = failureAs<api::ApiException>(error); failure && failure->code() >= 100)
        status = failure->code();
    else
        status = statusInText(text);
    if (status == 400)
        return l10n.refundOfferBadRequest();
    if (status == 403)
        return l10n.refundOfferPermissionDenied();
    if (status == 404)
        return l10n.refundOfferOrderNotFound();
    // Tested after the status codes, so a 403 whose text mentions the network is still reported as
    // a permission problem.
    if (text.contains(u"timeout"_qs, Qt::CaseInsensitive) || text.contains(u"network"_qs, Qt::CaseInsensitive))
        return l10n.refundOfferNetworkFailed();
    return l10n.operationFailedWithError(describeFailure(error, l10n.pleaseTryAgainLater()));
}

} // namespace porlu::features::orders
