#pragma once

#include "features/seller/domain/seller_order_tabs.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/order.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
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
class LazyListView;
class Logger;
class SseService;
} // namespace porlu::core

namespace porlu::features::seller {

// One tab of the seller's orders: what is loaded and how far.
struct SellerOrdersTabState {
    QList<api::Order> orders; // in the server's order
    bool isLoading = false;
    std::optional<QString> error; // the last failed load's text
    int page = 0;                 // pages loaded; the next request asks for page + 1
    bool hasMore = true;          // the last page was full
    // The reload the orders belong to; a newer one drops the answers of every older request.
    quint64 generation = 0;
};

struct SellerOrderManagementServices {
    api::MemberOrdersApi &orders;
    core::IAuthService &auth;
    core::SseService *events = nullptr; // none: no live reloads
    core::AppRouter &router;
};

// What one tab shows of its state: the skeleton while its first page loads, the failure panel or the empty
// state while it has no orders, else the lazily built list (summary, cards, end row).
class SellerOrdersTabView : public QWidget
{
    Q_OBJECT

public:
    struct Hooks {
        std::function<QWidget *(const api::Order &order)> buildCard;
        std::function<void(bool refresh)> load; // a pull, a reload button or the list's end
    };

    // Load-more starts this close to the list's end.
    static constexpr int kLoadMoreDistance = 200;

    SellerOrdersTabView(int tab, Hooks hooks, QWidget *parent = nullptr);

    void display(const SellerOrdersTabState &state);
    core::LoadState shown() const { return m_load.state(); }
    core::LazyListView *listView() const { return m_list; }
    int tab() const { return m_tab; }

private:
    void setView(QWidget *view, core::LoadState shown);
    QWidget *buildErrorPanel(const QString &error);
    QWidget *buildEmpty();
    void buildList();
    QWidget *buildRow(int row);
    void onScrolled(int offset, int maxOffset);
    void load(bool refresh) const;

    int m_tab;
    Hooks m_hooks;
    core::PageLoad m_load;
    QPointer<QWidget> m_view;
    core::LazyListView *m_list = nullptr;
    QList<api::Order> m_orders;
    bool m_hasMore = true;
    bool m_isLoading = false;
    quint64 m_generation = 0;
    bool m_nearEnd = false; // the last scroll ended within reach of the list's end
};

// The seller's orders in four tabs (all, needs action, in transit, completed), opening on "Needs action". Each
// tab pages through the seller's order search, 20 at a time; selecting a tab, a pull, a reload button, a card
// that changed its order and every live order event reload the tab from its first page, and an event also
// says what happened in a toast. The shell keeps this page while the seller visits its other tabs.
class SellerOrderManagementPage : public QWidget
{
    Q_OBJECT

public:
    static const QStringList &orderEventTypes();

    explicit SellerOrderManagementPage(SellerOrderManagementServices services, QWidget *parent = nullptr);
    ~SellerOrderManagementPage() override;

    const SellerOrdersTabState &tabState(int tab) const { return m_tabs.at(static_cast<std::size_t>(tab)); }
    int currentTab() const;
    void selectTab(int tab);
    QTabBar *tabBar() const { return m_tabBar; }
    SellerOrdersTabView *tabView(int tab) const { return m_views.at(static_cast<std::size_t>(tab)); }

    // A reload starts the tab over from page 1 and drops any request of the tab still out; without it the next
    // page is asked for, unless a load runs or the last page was short. Completes when the request has ended
    // or was not needed; never fails, and nothing changes once the page is gone.
    QCoro::Task<> loadOrdersForTab(int tab, bool refresh = false);

private:
    QCoro::Task<> runLoad(int tab, bool refresh);
    void failLoad(int tab, const std::exception_ptr &failure);
    void showTab(int tab);
    void initializeTabs();
    void eventArrived(const QString &type);
    void startLoad(int tab, bool refresh);
    QWidget *buildCard(int tab, const api::Order &order);

    SellerOrderManagementServices m_services;
    core::Logger &m_log;
    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    std::array<SellerOrdersTabState, kSellerOrderTabCount> m_tabs;
    std::array<SellerOrdersTabView *, kSellerOrderTabCount> m_views{};
    // One scope per tab: the tabs load independently, and a reload drops only its own tab's older requests.
    std::array<core::CoroutineScope, kSellerOrderTabCount> m_loads;
    std::vector<core::EventSubscription> m_subscriptions;
};

} // namespace porlu::features::seller
