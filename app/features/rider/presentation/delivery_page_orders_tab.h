#pragma once

#include "features/rider/domain/delivery_order_helpers.h"
#include "features/rider/presentation/rider_tab_services.h"
#include "features/rider/services/delivery_order_service.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"
#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QScrollArea;

namespace porlu::core {
class AppRouter;
class Logger;
class RefreshIndicator;
class SseService;
} // namespace porlu::core

namespace porlu::features::rider {

class RiderWorkState;

// The rider's available orders: a summary of how many wait and how many are under way, one card per offered
// order with its accept button, and, when the server refuses the list because order-taking is off, a panel
// that switches it on. Every reload (pull-to-refresh, a button, a live order event) shows the placeholders
// again; of overlapping reloads only the newest shows its answer. It shares the order-taking state with the
// other tabs: its answers tell it, and a change made on another tab reloads the list.
class DeliveryPageOrdersTab : public QWidget
{
    Q_OBJECT

public:
    static const QStringList &reloadEventTypes();

    explicit DeliveryPageOrdersTab(RiderTabServices services, QWidget *parent = nullptr);
    ~DeliveryPageOrdersTab() override;

    const DeliveryOrderListState &listState() const { return m_state; }
    const core::PageLoad &load() const { return m_load; }
    int pendingCount() const;
    int inProgressCount() const;

    QCoro::Task<> loadOrders();
    void acceptOrder(const QString &orderId);
    void enableWorkingStatus();

private:
    QCoro::Task<> runAccept(QString orderId);
    QCoro::Task<> runEnable();
    void subscribeToOrderEvents();
    void followWorkState(bool working);
    void learnWorking(bool working);
    void setState(DeliveryOrderListState state);
    void render();
    QWidget *buildSkeleton();
    QWidget *buildOrderList();
    QWidget *buildSummaryHeader();
    QWidget *capped(QWidget *child);

    DeliveryOrderService m_service;
    core::SseService *m_events;
    core::AppRouter &m_router;
    core::Logger &m_log;
    std::shared_ptr<RiderWorkState> m_workState;
    // What this tab last learned or was told; none before its first answer.
    std::optional<bool> m_working;
    DeliveryOrderListState m_state = DeliveryOrderListState::loadingState();
    QScrollArea *m_scroll = nullptr;
    core::RefreshIndicator *m_refresh = nullptr;
    std::vector<core::EventSubscription> m_subscriptions;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::rider
