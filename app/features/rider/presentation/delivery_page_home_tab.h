#pragma once

#include "features/rider/presentation/rider_tab_services.h"
#include "features/rider/services/delivery_order_service.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"
#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
class Logger;
class RefreshIndicator;
} // namespace porlu::core

namespace porlu::features::rider {

class DeliveryWorkingSwitch;
class RiderWorkState;

// The rider's dashboard: whether order-taking is on (with its switch), the current task and the way to the
// offered orders, today's counts, fixed delivery hints and today's earnings. It loads the rider's status,
// today's statistics and the offered orders side by side, and all three again on every delivery event,
// pull-to-refresh or refresh button, keeping what it shows while they load. Of overlapping loads of one
// of the three only the newest stores its answer. The placeholders stay until both the rider's status and the
// offered orders have answered once. It shares the order-taking state with the other tabs and reloads when
// another tab changes it.
class DeliveryPageHomeTab : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTwoColumnWidth = 900;
    static constexpr int kMaxContentWidth = 1180;
    static constexpr int kInsightColumnWidth = 360;

    static const QStringList &reloadEventTypes();
    // A current order is an id that is neither blank nor "N/A".
    static bool hasCurrentOrder(const std::optional<api::Deliveryer> &status);

    explicit DeliveryPageHomeTab(RiderTabServices services, QWidget *parent = nullptr);
    ~DeliveryPageHomeTab() override;

    bool isLoading() const { return m_loading; }
    bool isWorking() const { return m_working; }
    std::optional<QString> statusError() const { return m_statusError; }
    int availableOrderCount() const { return m_availableCount; }
    const std::optional<api::DeliveryerStatsDTO> &stats() const { return m_stats; }
    bool showsTwoColumns() const { return m_twoColumns; }
    int loadsStarted() const { return m_loadsStarted; }

    QCoro::Task<> loadData();
    void updateWorkingStatus(bool enabled);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> loadCurrentStatus();
    QCoro::Task<> loadStats();
    QCoro::Task<> loadAvailableOrders();
    QCoro::Task<> runWorkingStatus(bool enabled);
    void subscribeToDeliveryEvents();
    void followWorkState(bool working);
    void updateLoading();
    void startLoad(const QString &context);
    void render();
    QColor accent() const;
    QWidget *buildSkeleton();
    QWidget *buildContent();
    QWidget *buildErrorPanel();
    QWidget *buildWorkingStatusHero();
    QWidget *buildTaskCenterCard();
    QWidget *buildTodayStatsCard();
    QWidget *buildAiSuggestionsCard();
    QWidget *buildFulfillmentStatusCard();
    void openOrdersTab();
    void openOrder(const QString &orderId);

    DeliveryOrderService m_service;
    core::SseService *m_events;
    core::AppRouter &m_router;
    core::Logger &m_log;
    std::shared_ptr<RiderWorkState> m_workState;
    bool m_loading = true;
    bool m_statusAnswered = false;
    bool m_ordersAnswered = false;
    bool m_working = false;
    std::optional<QString> m_statusError;
    std::optional<api::Deliveryer> m_status;
    std::optional<api::DeliveryerStatsDTO> m_stats;
    int m_availableCount = 0;
    bool m_twoColumns = false;
    int m_loadsStarted = 0;
    QVBoxLayout *m_frame = nullptr;
    QWidget *m_appBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    core::RefreshIndicator *m_refresh = nullptr;
    QPointer<DeliveryWorkingSwitch> m_switch;
    std::vector<core::EventSubscription> m_subscriptions;
    core::PageLoad m_statusLoad;
    core::PageLoad m_statsLoad;
    core::PageLoad m_ordersLoad;
    core::CoroutineScope m_loads;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::rider
