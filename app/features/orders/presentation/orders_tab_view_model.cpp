/*
 * Loads the buyer's orders tab by tab and sends the cancel and confirm requests. A load goes
 * through loadTab, which absorbs cancellation, to runLoadTab, which fetches the profile for the
 * buyer's id, then searches and hands the outcome to apply or fail. The tab's state is written
 * first and then announced by tabChanged; a 403 is signalled by authorizationFailed instead. Each
 * tab has its own scope, so a refresh drops the load under way in that tab and leaves the others
 * running.
 */
#include "features/orders/presentation/orders_tab_view_model.h"

#include "core/async/attempt.h"
#include "core/auth/auth_interfaces.h"
#include "core/error/unified_403_handler.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/merge_unique_by.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPointer>

#include <stdexcept>

namespace porlu::features::orders {

using namespace core;
using api::OrderStatusEnum;

namespace {

// Goes out with each confirmed receipt in this one language, unlike the cancel reason, which comes
// from the catalogue.
constexpr QStringView kConfirmRemark = u"買家確認收貨";

QString orderKey(const api::Order &order)
{
    return order.id;
}

} // namespace

OrdersTabViewModel::OrdersTabViewModel(api::MemberOrdersApi &orders, IAuthService &auth, PageSize pageSize,
                                       QObject *parent)
    : QObject(parent)
    , m_orders(orders)
    , m_auth(auth)
    , m_pageSize(std::move(pageSize))
    , m_log(LoggerConfig::getLogger(u"OrdersTabPage"_qs))
{}

const QList<OrderStatusEnum> &OrdersTabViewModel::afterSalesStatuses()
{
    static const QList<OrderStatusEnum> statuses = {
        OrderStatusEnum::RETURN_REQUESTED,
        OrderStatusEnum::RETURN_REJECTED,
        OrderStatusEnum::RETURN_APPROVED,
        OrderStatusEnum::RETURN_SHIPPED_BY_BUYER,
        OrderStatusEnum::RETURN_SHIPPING_DELAYED,
        OrderStatusEnum::RETURN_RECEIVED,
        OrderStatusEnum::REFUND_NO_RETURN_OFFERED,
        OrderStatusEnum::REFUND_NO_RETURN_PARTIAL_OFFERED,
        OrderStatusEnum::REFUNDED,
        OrderStatusEnum::DISPUTE_OPENED,
        OrderStatusEnum::DISPUTE_RESPONDED,
        OrderStatusEnum::DISPUTE_RESOLVED,
    };
    return statuses;
}

// Index 0 falls to the default and gives an empty filter, which stands for all orders; an index
// out of range does the same.
QList<api::OrderSearchParamStatusEnum> OrdersTabViewModel::statusFilter(int index)
{
    QList<OrderStatusEnum> statuses;
    switch (index) {
    case 1: statuses = {OrderStatusEnum::PENDING_SHIPMENT}; break;
    case 2: statuses = {OrderStatusEnum::SHIPPED}; break;
    case 3: statuses = {OrderStatusEnum::DELIVERY_COMPLETED}; break;
    case kAfterSalesTab: statuses = afterSalesStatuses(); break;
    case 5: statuses = {OrderStatusEnum::CANCELLED_BY_BUYER}; break;
    default: break;
    }
    // Carried over by their text; one the search vocabulary does not know is left out.
    QList<api::OrderSearchParamStatusEnum> filter;
    for (const OrderStatusEnum status : statuses) {
        if (const auto value = api::OrderSearchParamStatusEnum::fromWireText(status.wireText()))
            filter.append(*value);
    }
    return filter;
}

int OrdersTabViewModel::pageSizeForWidth(int windowWidth)
{
    if (windowWidth >= 1100)
        return 24;
    if (windowWidth >= 650)
        return 16;
    return 10;
}

bool OrdersTabViewModel::isFormatFailure(const std::exception_ptr &failure)
{
    // An ApiException is decided by its own message and inner failure and returns at once, so the
    // text search at the end cannot mistake words in a server's error body for a decoding failure.
    try {
        std::rethrow_exception(failure);
    } catch (const api::ApiException &e) {
        // Only the client's own note that it could not read the answer carries the decoding failure.
        return e.hasInner() && e.message().contains(u"deserialization"_qs); // not shown: read for the kind
    } catch (const api::ProgrammingError &) {
        return true; // a member missing, null or of another kind
    } catch (const api::FormatException &) {
        return true;
    } catch (...) {
    }
    // Failures of other types reach this point, and the text of their description is the last
    // thing to tell them by.
    const LogText text = describeFailureForLog(failure); // not shown: read for the failure's kind
    return text.contains(u"FormatException"_qs) || text.contains(u"deserialization"_qs);
}

QCoro::Task<> OrdersTabViewModel::loadTab(int index, bool refresh)
{
    try {
        co_await runLoadTab(index, refresh);
    } catch (const Cancelled &) {
        // Superseded by a refresh, or the view model is gone: the answer changes nothing.
    }
}

QCoro::Task<> OrdersTabViewModel::runLoadTab(int index, bool refresh)
{
    if (index < 0 || index >= kTabCount)
        co_return;
    OrdersTabState &state = m_tabs[static_cast<std::size_t>(index)];
    CoroutineScope &scope = m_tabLoads[static_cast<std::size_t>(index)];
    // The restart ends the load under way, which then leaves through Cancelled without clearing
    // isLoading. The flag is cleared here, or the check below would stop the refresh itself.
    if (refresh) {
        scope.restart();
        state.generation = scope.generation();
        state.page = 0;
        state.hasMore = true;
        state.orders.clear();
        state.isLoading = false;
    }
    // A list that asks for more twice while a load runs gets one request.
    if (!state.hasMore || state.isLoading)
        co_return;
    state.isLoading = true;
    state.error.reset();
    // Page and size are taken before the first wait and stay the same for the whole load.
    const int page = state.page;
    const int size = m_pageSize ? m_pageSize() : 10;
    Q_EMIT tabChanged(index);

    const bool afterSales = index == kAfterSalesTab;

    // The search needs the buyer's id, so a failed, empty or id-less profile ends in fail without
    // a search.
    auto profile = co_await scope.guard(attempt(m_auth.getProfile()));
    std::exception_ptr failure;
    if (!profile)
        failure = profile.failure();
    else if (!*profile || !(*profile)->id)
        failure = std::make_exception_ptr(std::runtime_error("The signed-in user's information cannot be read"));
    if (!failure) {
        api::OrderSearchParam param;
        param.page = page;
        param.size = size;
        param.buyerId = *(*profile)->id;
        param.status = statusFilter(index);
        auto result = co_await scope.guard(attempt(m_orders.searchOrdersByBuyer(std::move(param))));
        if (!result) {
            failure = result.failure();
        } else if (!*result) {
            // No failure but no answer either: the page number does not move on, so a retry on an
            // ordinary tab asks for the same page.
            OrdersTabState &tab = m_tabs[static_cast<std::size_t>(index)];
            tab.isLoading = false;
            // The after-sales tab reads no answer as no orders; the others as a failed load.
            if (afterSales)
                tab.hasMore = false;
            else
                tab.error = l10n::catalogue().userOrderCannotLoadOrderData();
            Q_EMIT tabChanged(index);
            co_return;
        } else {
            apply(index, **result, refresh, size);
            co_return;
        }
    }
    fail(index, failure, afterSales);
}

void OrdersTabViewModel::apply(int index, const api::PageOrder &page, bool refresh, int size)
{
    OrdersTabState &tab = m_tabs[static_cast<std::size_t>(index)];
    const qsizetype before = tab.orders.size();
    // Merged by id, since new orders can shift known ones onto the next page: with 16 shown and 16
    // received, one of them known, the list grows to 31.
    tab.orders = mergeUniqueBy(tab.orders, page.content, orderKey);
    const bool addedNothing = tab.orders.size() == before;
    // The server's last flag decides where it is given. Without it a full page means more: at size
    // 16 an answer of 16 goes on and one of 9 ends the paging.
    tab.hasMore = page.last ? !*page.last : page.content.size() >= size;
    // A page of orders already shown ends the paging, whatever the server says.
    if (!refresh && !page.content.isEmpty() && addedNothing)
        tab.hasMore = false;
    // Moves on only after an answer, so a page whose load failed is asked for again under the same
    // number.
    ++tab.page;
    tab.isLoading = false;
    Q_EMIT tabChanged(index);
}

void OrdersTabViewModel::fail(int index, const std::exception_ptr &failure, bool afterSales)
{
    // isLoading stays true on this path, so further requests for this tab return early until a
    // refresh resets it.
    if (Unified403Handler::is403Error(failure)) {
        // The page is left for the sign-in; the tab keeps its loading state.
        Q_EMIT authorizationFailed();
        return;
    }
    const auto &l10n = l10n::catalogue();
    OrdersTabState &tab = m_tabs[static_cast<std::size_t>(index)];
    // This tab puts the failure's description in its own message; the others tell an unreadable
    // answer from the rest.
    if (afterSales) {
        tab.error = l10n.userOrderLoadFailed(describeFailure(failure, l10n.pleaseTryAgainLater()));
    } else if (isFormatFailure(failure)) {
        m_log.warning(u"Order deserialization error detected. The server's answer could not be read."_qs,
                      describeFailureForLog(failure));
        tab.error = l10n.userOrderDataFormatError();
    } else {
        tab.error = ErrorDisplayHelper::getErrorMessage(failure, l10n.userOrderCannotLoadOrderData());
    }
    tab.isLoading = false;
    Q_EMIT tabChanged(index);
}

QCoro::Task<> OrdersTabViewModel::cancelOrder(QString orderId)
{
    api::OrderCancelParam param;
    param.orderId = std::move(orderId);
    param.reason = l10n::catalogue().userCancelOrder();
    co_await m_orders.cancelOrder(std::move(param));
}

// The code is set for platform deliveries and absent otherwise, as OrdersTabPage decides.
QCoro::Task<> OrdersTabViewModel::confirmOrder(QString orderId, std::optional<QString> verifyCode)
{
    api::OrderConfirmParam param;
    param.orderId = std::move(orderId);
    param.verifyCode = std::move(verifyCode);
    param.remark = kConfirmRemark.toString();
    co_await m_orders.confirmOrder(std::move(param));
}

} // namespace porlu::features::orders

#include "moc_orders_tab_view_model.cpp"
