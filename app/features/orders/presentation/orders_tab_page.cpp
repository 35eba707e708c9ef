/*
 * Puts a tab bar over a stack of order lists and turns the buyer's actions and live events into
 * loads of the view model. The view model answers a load with tabChanged, and the list at that
 * index redraws from the state kept there. Cancel and receipt run as coroutines in m_actions: they
 * announce the echo event to expect, send, reload the current tab and then report by a toast. The
 * first load waits for the first show, and an event that arrives while the page is hidden sets a
 * flag that the next show consumes.
 */
#include "features/orders/presentation/orders_tab_page.h"

#include "features/orders/presentation/widgets/order_card_widget.h"
#include "features/orders/presentation/widgets/order_dialogs.h"
#include "features/orders/presentation/widgets/orders_tab_content.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/error/unified_403_handler.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_tab_bar.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace porlu::features::orders {

using namespace core;

// The constructor subscribes to each entry with one handler, so a type added here reloads the tabs
// without further code.
const QStringList &OrdersTabPage::orderEventTypes()
{
    static const QStringList types = {
        u"ORDER_CREATED"_qs,   u"ORDER_STATUS_CHANGED"_qs, u"ORDER_SHIPPED"_qs, u"ORDER_DELIVERED"_qs,
        u"ORDER_COMPLETED"_qs, u"ORDER_CANCELLED"_qs,      u"ORDER_UPDATE"_qs,
    };
    return types;
}

OrdersTabPage::OrdersTabPage(AppRouter &router, OrdersTabPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
{
    setObjectName(u"testOrdersListPage"_qs);
    // The width is asked for at each load, not stored, so a resized window changes the page size
    // from the next load on.
    m_viewModel = new OrdersTabViewModel(
        m_services.orders, m_services.auth, [this] { return OrdersTabViewModel::pageSizeForWidth(window()->width()); },
        this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(u"ordersTabBar"_qs);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    styleKitTabBar(m_tabBar);
    for (int i = 0; i < OrdersTabViewModel::kTabCount; ++i)
        m_tabBar->addTab(QString());
    retitleTabs();
    column->addWidget(AppBarBase::build(this, AppBarOptions{.bottom = m_tabBar}));

    m_pages = new QStackedWidget;
    m_pages->setObjectName(u"ordersTabPages"_qs);
    for (int i = 0; i < OrdersTabViewModel::kTabCount; ++i) {
        auto *content = new OrdersTabContent(
            i,
            OrdersTabContent::Hooks{
                .buildCard = [this, i](const api::Order &order) { return buildCard(i, order); },
                .load =
                    [this, i](bool refresh) {
                        startDetached(m_viewModel->loadTab(i, refresh), u"OrdersTabPage.loadTab"_qs);
                    },
                .goShopping = [this] { startDetached(goShopping(), u"OrdersTabPage.goShopping"_qs); },
            },
            m_pages);
        m_contents[static_cast<std::size_t>(i)] = content;
        m_pages->addWidget(content);
    }
    column->addWidget(m_pages, 1);

    // Both indexes are set before currentChanged is connected, so opening on the initial tab
    // starts no load here; showEvent does that once.
    m_tabBar->setCurrentIndex(OrdersTabViewModel::kInitialTab);
    m_pages->setCurrentIndex(OrdersTabViewModel::kInitialTab);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_pages->setCurrentIndex(index);
        // Selecting a tab always starts it over from its first page.
        startDetached(m_viewModel->loadTab(index, true), u"OrdersTabPage.tabChanged"_qs);
    });
    connect(m_viewModel, &OrdersTabViewModel::tabChanged, this,
            [this](int index) { m_contents[static_cast<std::size_t>(index)]->display(m_viewModel->tab(index)); });
    connect(m_viewModel, &OrdersTabViewModel::authorizationFailed, this, [this] {
        startDetached(Unified403Handler::handle403Error(QPointer<QWidget>(this)), u"OrdersTabPage.handle403"_qs);
    });
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            &OrdersTabPage::retitleTabs);

    if (m_services.events) {
        // The echo check comes first, then visibility decides between a reload now and one on the
        // next show. Before the first show the flag stays false, because the first load fetches
        // the orders anyway.
        for (const QString &type : orderEventTypes()) {
            m_subscriptions.push_back(m_services.events->getEventStream(type).listen(
                [this, type](const api::Json &payload) {
                    // The echo of a cancel or a receipt confirmed here: the reload after it reads it.
                    if (m_echoes.absorb(type, payload))
                        return;
                    // Out of sight, the lists are asked for again when they next show.
                    if (isVisible())
                        reloadAllTabs();
                    else
                        m_reloadWhenShown = m_shownOnce;
                },
                {}, this));
        }
    }
}

OrdersTabPage::~OrdersTabPage()
{
    // m_echoes is declared after m_subscriptions and would be destroyed first; clearing here ends
    // the listeners while what they touch still exists.
    m_subscriptions.clear();
    LoggerConfig::getLogger(u"OrdersTabPage"_qs).info(u"Order page destroyed"_qs);
}

int OrdersTabPage::currentTab() const
{
    return m_tabBar->currentIndex();
}

void OrdersTabPage::selectTab(int index)
{
    m_tabBar->setCurrentIndex(index);
}

void OrdersTabPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_reloadWhenShown, false))
        reloadAllTabs();
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // After the first frame, so the window's width is known for the page size.
    QTimer::singleShot(
        0, this, [this] { startDetached(m_viewModel->loadTab(currentTab(), true), u"OrdersTabPage.firstLoad"_qs); });
}

// The labels stand in the order of the tab indexes that OrdersTabViewModel::statusFilter reads: 0
// is all orders, 4 the after-sales tab. Moving one here without the other would put a title over
// the wrong orders. Runs again on a language change.
void OrdersTabPage::retitleTabs()
{
    const auto &l10n = l10n::catalogue();
    const QStringList labels = {
        l10n.ratingAll(),
        l10n.userHomeOrderPendingShipment(),
        l10n.userHomeOrderShipped(),
        l10n.completedOrdersCount(),
        l10n.userHomeOrderRefund(),
        l10n.userHomeOrderCancelled(),
    };
    for (int i = 0; i < labels.size() && i < m_tabBar->count(); ++i)
        m_tabBar->setTabText(i, labels.at(i));
}

void OrdersTabPage::reloadAllTabs()
{
    for (int i = 0; i < OrdersTabViewModel::kTabCount; ++i)
        startDetached(m_viewModel->loadTab(i, true), u"OrdersTabPage.orderEvent"_qs);
}

QWidget *OrdersTabPage::buildCard(int tab, const api::Order &order)
{
    // The callbacks can run after a refresh has cleared the list that holds this order, so they
    // keep a copy instead of the reference.
    const api::Order copy = order;
    auto *card = new OrderCardWidget(
        order,
        OrderCardWidget::Callbacks{
            .onConfirmReceive = [this, copy] { onConfirmReceive(copy); },
            .onCancel = [this, copy] { onCancel(copy); },
            .onRate = [this, tab, id = order.id] { startDetached(runRate(id, tab), u"OrdersTabPage.rate"_qs); },
        },
        &m_router);
    // The tab number keeps the names distinct when one order is shown in two tabs, as a pending
    // shipment is in tabs 0 and 1.
    card->setObjectName(u"orderCard_"_qs + QString::number(tab) + u'_' + order.id);
    return card;
}

void OrdersTabPage::onCancel(api::Order order)
{
    QPointer<OrdersTabPage> self(this);
    showCancelOrderDialog(this, [self, id = order.id] {
        if (self)
            self->m_actions.launch(self->runCancel(id), u"OrdersTabPage.cancel"_qs);
    });
}

void OrdersTabPage::onConfirmReceive(api::Order order)
{
    // Only a platform delivery asks for a code; for the other shipping companies the confirmation
    // is sent at once, without one.
    if (order.shippingCompany != api::OrderShippingCompanyEnum::PLATFORM_DELIVERY) {
        m_actions.launch(runConfirm(order.id, std::nullopt), u"OrdersTabPage.confirm"_qs);
        return;
    }
    QPointer<OrdersTabPage> self(this);
    auto *dialog = new VerifyCodeDialog(this, [self, id = order.id](QString code) {
        if (self)
            self->m_actions.launch(self->runConfirm(id, std::move(code)), u"OrdersTabPage.confirm"_qs);
    });
    dialog->open();
}

QCoro::Task<> OrdersTabPage::runCancel(QString orderId)
{
    // Announced before the request goes out, since the event can arrive ahead of the answer and
    // would reload every tab for a change made here.
    m_echoes.expect({u"ORDER_CANCELLED"_qs}, orderId);
    auto sent = co_await m_actions.guard(attempt(m_viewModel->cancelOrder(orderId)));
    if (!sent) {
        // Nothing was cancelled, so the expectation is withdrawn; left in place it could swallow a
        // later event for the same order.
        m_echoes.forget(orderId);
        AppToast::error(this,
                        l10n::catalogue().cancelOrderFailed(sent.describe(l10n::catalogue().pleaseTryAgainLater())));
        co_return;
    }
    // The current tab is read after the answer, so a buyer who switched tabs meanwhile gets the
    // one in view reloaded.
    co_await m_actions.guard(m_viewModel->loadTab(currentTab(), true));
    AppToast::success(this, l10n::catalogue().orderCancelled());
}

QCoro::Task<> OrdersTabPage::runConfirm(QString orderId, std::optional<QString> verifyCode)
{
    // Same course as runCancel, with the completion event as the expected echo: expect, send,
    // forget on failure, else reload and report.
    m_echoes.expect({u"ORDER_COMPLETED"_qs}, orderId);
    auto sent = co_await m_actions.guard(attempt(m_viewModel->confirmOrder(orderId, std::move(verifyCode))));
    if (!sent) {
        m_echoes.forget(orderId);
        AppToast::error(this,
                        l10n::catalogue().confirmReceiveFailed(sent.describe(l10n::catalogue().pleaseTryAgainLater())));
        co_return;
    }
    co_await m_actions.guard(m_viewModel->loadTab(currentTab(), true));
    AppToast::success(this, l10n::catalogue().orderReceivedCompleted());
}

QCoro::Task<> OrdersTabPage::runRate(QString orderId, int tab)
{
    // The page may be gone by the time the push ends, so it is checked before the view model is
    // used. The tab is the one whose card was pressed, and it reloads whether or not a review was
    // sent.
    QPointer<OrdersTabPage> self(this);
    co_await m_router.push(OrderRatingRoute(std::move(orderId)));
    if (self)
        co_await m_viewModel->loadTab(tab, true);
}

QCoro::Task<> OrdersTabPage::goShopping()
{
    QPointer<AppRouter> router(&m_router);
    co_await router->replace(UserHomeRoute(UnifiedTabType::product));
}

} // namespace porlu::features::orders

#include "moc_orders_tab_page.cpp"
