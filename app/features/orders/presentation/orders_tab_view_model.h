#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_search_param.h"
#include "porlu/api/model/page_order.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <optional>

namespace porlu::api {
class MemberOrdersApi;
}

namespace porlu::core {
class IAuthService;
class Logger;
} // namespace porlu::core

namespace porlu::features::orders {

// One status tab of the buyer's orders.
struct OrdersTabState {
    QList<api::Order> orders; // in display order
    bool isLoading = false;
    std::optional<QString> error;
    int page = 0; // the next page to ask for
    bool hasMore = true;
    // The refresh the orders belong to (its load scope's generation); a new one starts the list over.
    quint64 generation = 0;
};

// The state and loads of the orders tab's six status tabs, and the order actions it sends.
class OrdersTabViewModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTabCount = 6;
    static constexpr int kInitialTab = 1;
    static constexpr int kAfterSalesTab = 4;

    using PageSize = std::function<int()>;

    OrdersTabViewModel(api::MemberOrdersApi &orders, core::IAuthService &auth, PageSize pageSize,
                       QObject *parent = nullptr);

    const OrdersTabState &tab(int index) const { return m_tabs.at(static_cast<std::size_t>(index)); }

    // A refresh starts the tab over from its first page and supersedes a load under way; without it the
    // next page is asked for, unless a load runs or no page is left. Never fails: a load that a refresh
    // superseded, or that outlived the view model, ends without changing anything.
    QCoro::Task<> loadTab(int index, bool refresh = false);

    // Both fail with the server's failure.
    QCoro::Task<> cancelOrder(QString orderId);
    QCoro::Task<> confirmOrder(QString orderId, std::optional<QString> verifyCode);

    // The statuses a tab asks for: none for all orders, the after-sales list for the after-sales tab.
    static QList<api::OrderSearchParamStatusEnum> statusFilter(int index);
    static const QList<api::OrderStatusEnum> &afterSalesStatuses();
    // 24 from 1100 wide, 16 from 650, else 10.
    static int pageSizeForWidth(int windowWidth);
    // Whether a load failure is an answer the program could not decode. A status the server answered is
    // never one, whatever words its body holds (a 500's `"details": null`).
    static bool isFormatFailure(const std::exception_ptr &failure);

Q_SIGNALS:
    void tabChanged(int index);
    // A load met an expired session or missing rights; the page hands it on.
    void authorizationFailed();

private:
    QCoro::Task<> runLoadTab(int index, bool refresh);
    void apply(int index, const api::PageOrder &page, bool refresh, int size);
    void fail(int index, const std::exception_ptr &failure, bool afterSales);

    api::MemberOrdersApi &m_orders;
    core::IAuthService &m_auth;
    PageSize m_pageSize;
    core::Logger &m_log;
    std::array<OrdersTabState, kTabCount> m_tabs;
    // One load scope per tab: the tabs load independently.
    std::array<core::CoroutineScope, kTabCount> m_tabLoads;
};

} // namespace porlu::features::orders
