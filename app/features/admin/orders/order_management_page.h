/*
 * Declares the admin page that lists orders. The filter setters keep their values in optionals,
 * searchParam() turns those into the request body, and the loaded rows sit in m_orders, which
 * orders() exposes and the base page reaches through dataList(). The figures of the cards rest on
 * m_stats and m_todayAmount, and a clock can be passed in at construction.
 */
#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"
#include "features/admin/framework/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"
#include "core/utils/decimal_amount.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_search_param.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
class AdminOrdersApi;
}

namespace porlu::features::admin {

// Holds a reference, not the API itself, so the API object must outlive each page built from this
// struct.
struct AdminOrdersServices {
    api::AdminOrdersApi &orders;
};

class OrderManagementPage : public BaseManagementPage<api::Order>
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // Left out, `state` is null: registerOrdersTabs does that for a tab and passes a new
    // AdminPageState for a routed page.
    OrderManagementPage(AdminOrdersServices services, QWidget *parent = nullptr,
                        std::shared_ptr<AdminPageState> state = nullptr, Clock clock = {});
    ~OrderManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::Order> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::Order &order) override;
    QWidget *buildCard(const api::Order &order, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Order &order, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    // The body of the next search, from the filter values the bar shows.
    api::OrderSearchParam searchParam() const;
    // Refers to the page's own list; copy it before anything that can reload the page, such as a
    // co_await.
    const QList<api::Order> &orders() const { return m_orders; }
    void onSearch();
    void onClear();
    // The three figures of the cards.
    qint64 todayOrders();
    qint64 pendingOrders();
    core::DecimalAmount todayAmount();
    // The detail dialog opened last, while it is open.
    QDialog *openDialog() const { return m_dialog; }

    // The filters as the bar sets them.
    void setOrderNumber(const std::optional<QString> &text);
    void setDateType(std::optional<api::OrderSearchParamSearchDateTypeEnum> type);
    void setTimeRange(const QDateTime &start, const QDateTime &end);
    void setStatus(std::optional<api::OrderStatusEnum> status);
    void setBuyerId(const std::optional<QString> &text);
    void setSellerId(const std::optional<QString> &text);

private:
    QCoro::Task<> loadData(bool withFilters);
    void computeStats();
    void showDetails(const QString &orderId);
    void rebuildQuery();

    AdminOrdersServices m_services;
    Clock m_clock;
    AdminListLoad m_load;
    QList<api::Order> m_orders;
    std::optional<api::OrderSearchParamSearchDateTypeEnum> m_dateType;
    std::optional<QDateTime> m_startTime;
    std::optional<QDateTime> m_endTime;
    std::optional<api::OrderStatusEnum> m_status;
    std::optional<QString> m_orderNumber;
    std::optional<QString> m_buyerId;
    std::optional<QString> m_sellerId;
    TimedStatCache m_stats;
    core::DecimalAmount m_todayAmount;
    // Turns null by itself once the dialog is destroyed, so openDialog() gives null then and not a
    // dangling pointer.
    QPointer<QDialog> m_dialog;
    // Declared last and so destroyed first, while the fields its coroutines may use still exist.
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
