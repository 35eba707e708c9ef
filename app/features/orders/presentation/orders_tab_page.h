#pragma once

#include "features/orders/presentation/orders_tab_view_model.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/own_change_echoes.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QStackedWidget;
class QTabBar;

namespace porlu::api {
class MemberOrdersApi;
}

namespace porlu::core {
class AppRouter;
class IAuthService;
class SseService;
} // namespace porlu::core

namespace porlu::features::orders {

class OrdersTabContent;

struct OrdersTabPageServices {
    api::MemberOrdersApi &orders;
    core::IAuthService &auth;
    core::SseService *events = nullptr; // none: no live refreshes
};

// The buyer's own orders in six status tabs (all, pending shipment, pending receipt, completed,
// return/refund, cancelled), opening on the second. Each tab pages through the buyer order search; a
// tab change, a pull, a retry, a finished rating and every live order event reload from the first page (an
// event while the page is out of sight does when it next shows).
class OrdersTabPage : public QWidget
{
    Q_OBJECT

public:
    // The live events that reload every tab.
    static const QStringList &orderEventTypes();

    OrdersTabPage(core::AppRouter &router, OrdersTabPageServices services, QWidget *parent = nullptr);
    ~OrdersTabPage() override;

    OrdersTabViewModel &viewModel() const { return *m_viewModel; }
    int currentTab() const;
    void selectTab(int index);
    OrdersTabContent *tabContent(int index) const { return m_contents.at(static_cast<std::size_t>(index)); }
    QTabBar *tabBar() const { return m_tabBar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCard(int tab, const api::Order &order);
    void retitleTabs();
    void reloadAllTabs();
    void onCancel(api::Order order);
    void onConfirmReceive(api::Order order);
    QCoro::Task<> runCancel(QString orderId);
    QCoro::Task<> runConfirm(QString orderId, std::optional<QString> verifyCode);
    QCoro::Task<> runRate(QString orderId, int tab);
    QCoro::Task<> goShopping();

    core::AppRouter &m_router;
    OrdersTabPageServices m_services;
    OrdersTabViewModel *m_viewModel;
    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::array<OrdersTabContent *, OrdersTabViewModel::kTabCount> m_contents{};
    std::vector<core::EventSubscription> m_subscriptions;
    // The live events a cancel or a confirmed receipt of this page brings back.
    core::OwnChangeEchoes m_echoes;
    bool m_shownOnce = false;
    // An order changed while the page was out of sight (another tab, or the shell kept for another role).
    bool m_reloadWhenShown = false;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::orders
