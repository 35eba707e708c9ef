/*
 * Loads the seller's orders page by page and shows them in one list per tab. The page keeps a
 * state and a coroutine scope for each tab; runLoad() changes the state and showTab() hands it
 * whole to the tab's view. The views send no requests: they ask for them through hooks, and
 * display() decides whether to extend the list or replace the view. Opening the page, changing
 * tabs, pulling, retrying, order events and a card's refresh start over from the first page, while
 * scrolling near the end asks for the next one. A reload supersedes the tab's earlier request and
 * stamps the state with the scope's generation, by which the view tells a continued list from a
 * new one.
 */
#include "features/seller/presentation/orders/seller_order_management_page.h"

#include "features/seller/presentation/orders/seller_order_list_card.h"
#include "features/seller/presentation/orders/seller_orders_summary.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/seller/presentation/widgets/seller_state_body.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_tab_bar.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/model/user_info.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::seller {

using namespace core;

namespace {

constexpr int kSellerOrdersContentWidth = 980;
// Fallback text for a failure; buildErrorPanel() uses it as well when the error it is given is
// empty.
const QString kSellerOrdersLoadFailed = QStringLiteral("Failed to load orders. Refresh later.");
const QString kSellerOrdersNoData = QStringLiteral("Cannot load order data");

// `content` centred in its row, at most as wide as the order pages.
QWidget *sellerOrdersContentShell(QWidget *content)
{
    // The row's name is derived from the content's, so the content must be named before it is
    // wrapped. In a row 1200 wide the content gets 980, with 110 free on either side.
    auto *row = new QWidget;
    row->setObjectName(content->objectName() + u"Shell"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    content->setMaximumWidth(kSellerOrdersContentWidth);
    layout->addWidget(content, 1);
    return row;
}

// The returned task is finished as soon as the load has been started; it does not wait for the
// answer. With an empty function it is simply a finished task, which buildCard() uses when the
// page is gone.
QCoro::Task<> sellerOrdersPull(std::function<void(bool)> load)
{
    if (load)
        load(true);
    co_return;
}

} // namespace

SellerOrdersTabView::SellerOrdersTabView(int tab, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_tab(tab)
    , m_hooks(std::move(hooks))
    , m_load(LoadState::loading)
{
    setObjectName(u"sellerOrdersTab_"_qs + QString::number(tab));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Needs the layout above, as setView() adds to it. Starting with the skeleton means the first
    // display() of a loading state has nothing to rebuild.
    setView(buildSellerOrdersSkeletonList(m_tab, this), LoadState::loading);
}

void SellerOrdersTabView::load(bool refresh) const
{
    if (m_hooks.load)
        m_hooks.load(refresh);
}

// Swaps the tab's whole content and records which state it stands for. The recorded state must
// match the view, because display() relies on it to keep a skeleton or extend a list.
void SellerOrdersTabView::setView(QWidget *view, LoadState shown)
{
    if (m_view) {
        // Out of the tree at once; deleted once the handlers that may still run on it returned.
        m_view->hide();
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
    // The list belonged to the old view, so the pointer is cleared here, and buildList() sets it
    // again afterwards. Clearing m_nearEnd lets a new list ask for its next page the first time it
    // comes near its end.
    m_list = nullptr;
    m_nearEnd = false;
    m_view = view;
    m_load.show(shown);
    view->setParent(this);
    layout()->addWidget(view);
    // Changing the parent leaves a widget hidden, so it has to be shown explicitly.
    view->show();
}

void SellerOrdersTabView::display(const SellerOrdersTabState &state)
{
    // The generation and the count are compared with what is on screen, so both must be read
    // before the members are overwritten below.
    const bool sameLoad = state.generation == m_generation;
    const qsizetype shownCount = m_orders.size();
    m_orders = state.orders;
    m_hasMore = state.hasMore;
    m_isLoading = state.isLoading;
    m_generation = state.generation;

    // Loading is tested before the error, and a skeleton already on screen is kept so that it does
    // not restart. An error is looked at only while there are no orders: if a later page fails,
    // the list stays.
    if (state.orders.isEmpty()) {
        if (state.isLoading) {
            if (m_load.state() != LoadState::loading)
                setView(buildSellerOrdersSkeletonList(m_tab, this), LoadState::loading);
            return;
        }
        if (state.error) {
            setView(buildErrorPanel(*state.error), LoadState::error);
            return;
        }
        setView(buildEmpty(), LoadState::empty);
        return;
    }
    if (m_load.state() == LoadState::content && m_list && sameLoad && state.orders.size() >= shownCount) {
        // The summary changes with every page; the cards already built stay as they are.
        std::vector<int> changed{0};
        // Begins at the old end row, whose place the first new order takes. Going from 20 to 40
        // orders refreshes rows 21 to 41 plus the summary, out of 42 rows. If only the loading
        // flag changed at 20 orders, the loop yields row 21 alone, the end row.
        for (qsizetype row = shownCount + 1; row <= m_orders.size() + 1; ++row)
            changed.push_back(static_cast<int>(row));
        m_list->resetChangedRows(static_cast<int>(m_orders.size()) + 2, changed);
        return;
    }
    // Reached after a reload, when the list became shorter, or when something other than a list
    // was showing; rows built earlier cannot be reused then.
    buildList();
}

QWidget *SellerOrdersTabView::buildErrorPanel(const QString &error)
{
    const auto &l10n = l10n::catalogue();
    QPushButton *retry = makeFilledButton(l10n.retry(), this, u"refresh"_qs);
    retry->setObjectName(u"sellerOrdersRetryButton_"_qs + QString::number(m_tab));
    connect(retry, &QPushButton::clicked, this, [this] { load(true); });
    auto *panel = new FrontstageStatePanel(u"receipt_long_outlined"_qs, l10n.loadFailed(),
                                           error.isEmpty() ? kSellerOrdersLoadFailed : error, kitScheme(this).error,
                                           nullptr, {retry});
    panel->setObjectName(u"sellerOrdersErrorPanel_"_qs + QString::number(m_tab));
    auto *body = new SellerStateBody(panel, kSellerOrderStateWidth);
    // The hook is captured by copy, so a pull calls the page's loader without going through this
    // view. The same is done for the empty state and the list.
    auto *refresh = new RefreshIndicator(body, [hook = m_hooks.load] { return sellerOrdersPull(hook); });
    refresh->setObjectName(u"sellerOrdersRefresh_"_qs + QString::number(m_tab));
    return refresh;
}

QWidget *SellerOrdersTabView::buildEmpty()
{
    QWidget *state = buildSellerOrdersEmptyState(m_tab, [this] { load(true); });
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the state widget fill the viewport and still scroll when the window is lower than its
    // content.
    scroll->setWidgetResizable(true);
    scroll->setWidget(state);
    // The page's surface shows through, as it does behind the list.
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), because QScrollArea turns the background fill on for the widget it
    // receives.
    state->setAutoFillBackground(false);
    auto *refresh = new RefreshIndicator(scroll, [hook = m_hooks.load] { return sellerOrdersPull(hook); });
    refresh->setObjectName(u"sellerOrdersRefresh_"_qs + QString::number(m_tab));
    return refresh;
}

void SellerOrdersTabView::buildList()
{
    auto *list = new LazyListView;
    list->setObjectName(u"sellerOrdersListView_"_qs + QString::number(m_tab));
    list->setPadding(frontstageListPadding(this, 8));
    list->setRowBuilder([this](int row) { return buildRow(row); });
    connect(list, &LazyListView::scrolled, this, &SellerOrdersTabView::onScrolled);
    auto *refresh = new RefreshIndicator(list, [hook = m_hooks.load] { return sellerOrdersPull(hook); });
    refresh->setObjectName(u"sellerOrdersRefresh_"_qs + QString::number(m_tab));
    setView(refresh, LoadState::content);
    // Set after setView(), which resets the pointer. The row count comes last, once the row
    // builder and the scroll connection are in place: 20 orders make 22 rows, with the summary as
    // row 0 and the end state as row 21.
    m_list = list;
    list->setRowCount(static_cast<int>(m_orders.size()) + 2);
}

// Reads the members at the time a row is built, so they must be up to date before rows are
// requested. Row 1 is the order at index 0, and any row past the orders becomes the end state.
QWidget *SellerOrdersTabView::buildRow(int row)
{
    if (row == 0) {
        // The summary is computed from the orders loaded so far, so its figures can change as
        // pages arrive.
        return sellerOrdersContentShell(
            new SellerOrdersSummaryHeader(m_tab, summarizeSellerOrders(m_orders), [this] { load(true); }));
    }
    if (row <= m_orders.size()) {
        // Without a builder the row gets an empty widget, which keeps row numbers and orders in
        // step.
        QWidget *card = m_hooks.buildCard ? m_hooks.buildCard(m_orders.at(row - 1)) : new QWidget;
        return sellerOrdersContentShell(card);
    }
    auto *end = new FrontstageListEndState(m_hasMore, m_isLoading);
    end->setObjectName(u"sellerOrdersEndState_"_qs + QString::number(m_tab));
    return sellerOrdersContentShell(end);
}

void SellerOrdersTabView::onScrolled(int offset, int maxOffset)
{
    // Only on coming within reach of the end: a failed page is asked for again when the seller scrolls back
    // there, not on every layout pass while the list rests at its end.
    const bool nearEnd = offset >= maxOffset - kLoadMoreDistance;
    const bool arrived = nearEnd && !m_nearEnd;
    // Remembered even if no load starts, so that only a move from outside the range to inside it
    // counts as arriving. With a maximum offset of 2000 and a distance of 300, that is crossing
    // 1700; a list too short to scroll is within reach at once.
    m_nearEnd = nearEnd;
    if (arrived && m_hasMore && !m_isLoading)
        load(false);
}

// Each type listed here has its own message in eventArrived(); a type added only here would reload
// the list without a toast.
const QStringList &SellerOrderManagementPage::orderEventTypes()
{
    static const QStringList types = {
        u"ORDER_CREATED"_qs,   u"ORDER_STATUS_CHANGED"_qs, u"ORDER_SHIPPED"_qs, u"ORDER_DELIVERED"_qs,
        u"ORDER_COMPLETED"_qs, u"ORDER_CANCELLED"_qs,      u"ORDER_UPDATE"_qs,
    };
    return types;
}

SellerOrderManagementPage::SellerOrderManagementPage(SellerOrderManagementServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_log(LoggerConfig::getLogger(u"SellerOrderManagementPage"_qs))
{
    setObjectName(u"sellerOrderManagementScaffold"_qs);
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(surface);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(u"sellerOrdersTabBar"_qs);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    styleKitTabBar(m_tabBar);
    for (int i = 0; i < kSellerOrderTabCount; ++i)
        m_tabBar->addTab(QString());
    // Names the tabs just added with empty texts, so it has to run after them. The language change
    // calls it again to rename them in place.
    initializeTabs();
    column->addWidget(AppBarBase::build(this, AppBarOptions{.bottom = m_tabBar}));

    m_stack = new QStackedWidget;
    m_stack->setObjectName(u"sellerOrdersTabViews"_qs);
    for (int i = 0; i < kSellerOrderTabCount; ++i) {
        auto *view =
            new SellerOrdersTabView(i,
                                    SellerOrdersTabView::Hooks{
                                        .buildCard = [this, i](const api::Order &order) { return buildCard(i, order); },
                                        .load = [this, i](bool refresh) { startLoad(i, refresh); },
                                    },
                                    m_stack);
        // One index addresses the tab bar, the stack, the views, the states and the load scopes,
        // so all of them must keep the same order.
        m_views[static_cast<std::size_t>(i)] = view;
        m_stack->addWidget(view);
    }
    column->addWidget(m_stack, 1);

    // The initial tab is chosen before currentChanged is connected, so this does not start a load;
    // the timer at the end does.
    const int initial = static_cast<int>(kSellerOrderInitialTab);
    m_tabBar->setCurrentIndex(initial);
    m_stack->setCurrentIndex(initial);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar reports -1 when it has no current tab.
        if (index < 0)
            return;
        m_log.fine(u"Tab changed to "_qs + QString::number(index));
        m_stack->setCurrentIndex(index);
        // Every settled tab change starts that tab over from its first page.
        startLoad(index, true);
    });
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this, [this] {
        initializeTabs();
        for (int i = 0; i < kSellerOrderTabCount; ++i) {
            // Rebuilt from scratch so every text takes the new language.
            SellerOrdersTabState state = m_tabs[static_cast<std::size_t>(i)];
            // The empty state takes the view out of its list first. Passing only the real state
            // would match in generation and count, so display() would refresh the summary and end
            // rows and leave the cards in the old language.
            m_views[static_cast<std::size_t>(i)]->display(SellerOrdersTabState{});
            m_views[static_cast<std::size_t>(i)]->display(state);
        }
    });

    // Without an event source the page still works, but reloads only through the seller's own
    // actions. The type is captured by copy for each subscription.
    if (m_services.events) {
        for (const QString &type : orderEventTypes()) {
            m_subscriptions.push_back(m_services.events->getEventStream(type).listen(
                [this, type](const api::Json &) { eventArrived(type); }, {}, this));
        }
    }
    // Once the page is set up, as soon as the event loop runs.
    QTimer::singleShot(0, this, [this] { startLoad(currentTab(), true); });
}

// Releases the subscriptions while the other members still exist, since their callbacks use the
// tab states, the views and the services.
SellerOrderManagementPage::~SellerOrderManagementPage()
{
    m_subscriptions.clear();
}

int SellerOrderManagementPage::currentTab() const
{
    return m_tabBar->currentIndex();
}

// Goes through the tab bar, whose signal switches the stack and reloads the tab. Selecting the tab
// that is already current emits no signal and so reloads nothing.
void SellerOrderManagementPage::selectTab(int tab)
{
    m_tabBar->setCurrentIndex(tab);
}

void SellerOrderManagementPage::initializeTabs()
{
    const auto &l10n = l10n::catalogue();
    // The order of the labels must agree with the tab numbers that sellerOrderStatusFilter() turns
    // into a status.
    const QStringList labels = {l10n.all(), l10n.sellerOrderPendingTab(), l10n.sellerOrderShippingTab(),
                                l10n.completed()};
    for (int i = 0; i < labels.size() && i < m_tabBar->count(); ++i)
        m_tabBar->setTabText(i, labels.at(i));
}

// For callers that cannot wait, such as signal handlers. A card's refresh awaits
// loadOrdersForTab() itself instead.
void SellerOrderManagementPage::startLoad(int tab, bool refresh)
{
    startDetached(loadOrdersForTab(tab, refresh), u"SellerOrderManagementPage.loadOrdersForTab"_qs);
}

void SellerOrderManagementPage::showTab(int tab)
{
    m_views[static_cast<std::size_t>(tab)]->display(m_tabs[static_cast<std::size_t>(tab)]);
}

QCoro::Task<> SellerOrderManagementPage::loadOrdersForTab(int tab, bool refresh)
{
    try {
        // Cancellation ends here, so a superseded load looks like a normal finish both to
        // startDetached() and to a card awaiting its refresh. Other exceptions pass through.
        co_await runLoad(tab, refresh);
    } catch (const Cancelled &) {
        // A newer reload of the tab took over, or the page is gone: this answer changes nothing.
    }
}

QCoro::Task<> SellerOrderManagementPage::runLoad(int tab, bool refresh)
{
    // Also covers -1, which currentTab() returns when the bar has no current tab.
    if (tab < 0 || tab >= kSellerOrderTabCount)
        co_return;
    const auto index = static_cast<std::size_t>(tab);
    CoroutineScope &scope = m_loads[index];
    {
        SellerOrdersTabState &state = m_tabs[index];
        if (refresh) {
            // Supersedes a request still out, so its answer cannot land on the new list.
            scope.restart();
            state.generation = scope.generation();
            state.page = 0;
            state.hasMore = true;
            state.orders.clear();
            // A superseded request stops without clearing this flag. If it stayed set, the check
            // below would return and the reload would never send its request.
            state.isLoading = false;
        }
        // Keeps a next page from being requested twice or beyond the last one. A refresh always
        // gets past it, having just reset both flags.
        if (!state.hasMore || state.isLoading)
            co_return;
        state.isLoading = true;
        state.error.reset();
        showTab(tab);
    }
    // Pages are numbered from 1, and state.page is raised only after an answer with content. A
    // failed third page leaves it at 2, so the next attempt asks for 3 again.
    const int page = m_tabs[index].page + 1;

    // attempt() turns a failure into a value to test, and the scope's guard ends this run with
    // Cancelled once a newer reload took over. Both waits need the guard, as a reload can come
    // during either.
    auto profile = co_await scope.guard(attempt(m_services.auth.getProfile()));
    if (!profile) {
        failLoad(tab, profile.failure());
        co_return;
    }
    // A missing profile or id counts as a failure. The id is only checked for; it is not put into
    // the search below.
    if (!*profile || !(*profile)->id) {
        failLoad(tab,
                 std::make_exception_ptr(std::runtime_error(l10n::catalogue().unableToGetUserInfo().toStdString())));
        co_return;
    }
    api::UserOrderSearchParam param;
    param.page = page;
    param.size = kSellerOrderPageSize;
    param.status = sellerOrderStatusFilter(tab);
    auto answer = co_await scope.guard(attempt(m_services.orders.searchOrdersBySeller(std::move(param))));
    if (!answer) {
        failLoad(tab, answer.failure());
        co_return;
    }
    SellerOrdersTabState &state = m_tabs[index];
    state.isLoading = false;
    // An answer without a body is reported as an error too. The orders, the page number and
    // hasMore stay as they were, so the same page can be requested again.
    if (!*answer) {
        state.error = kSellerOrdersNoData;
        showTab(tab);
        co_return;
    }
    const QList<api::Order> &content = (*answer)->content;
    if (refresh)
        state.orders = content;
    else
        state.orders.append(content);
    // A full page is taken to mean that more may follow. With a page size of 20, 19 orders end the
    // list, while exactly 20 cost one more request, whose empty answer then ends it.
    state.hasMore = content.size() == kSellerOrderPageSize;
    ++state.page;
    showTab(tab);
}

// Leaves the orders, page and hasMore alone, so the loaded cards stay and the page can be asked
// for again. The loading flag must be cleared before showTab(), or an empty tab would keep its
// skeleton and hide the error.
void SellerOrderManagementPage::failLoad(int tab, const std::exception_ptr &failure)
{
    m_log.severe(u"Error loading orders"_qs, describeFailureForLog(failure));
    SellerOrdersTabState &state = m_tabs[static_cast<std::size_t>(tab)];
    state.error = ErrorDisplayHelper::getErrorMessage(failure, kSellerOrdersLoadFailed);
    state.isLoading = false;
    showTab(tab);
}

void SellerOrderManagementPage::eventArrived(const QString &type)
{
    // The shell keeps this page while another of its tabs shows; events reload it all the same.
    startLoad(currentTab(), true);
    const auto &l10n = l10n::catalogue();
    if (type == u"ORDER_CREATED")
        AppToast::success(this, l10n.sellerOrderNotificationCreated());
    else if (type == u"ORDER_STATUS_CHANGED")
        AppToast::info(this, l10n.sellerOrderNotificationStatusChanged());
    else if (type == u"ORDER_SHIPPED")
        AppToast::success(this, l10n.sellerOrderNotificationShipped());
    else if (type == u"ORDER_DELIVERED")
        AppToast::success(this, l10n.sellerOrderNotificationDelivered());
    else if (type == u"ORDER_COMPLETED")
        AppToast::success(this, l10n.sellerOrderNotificationCompleted());
    else if (type == u"ORDER_CANCELLED")
        AppToast::warning(this, l10n.sellerOrderNotificationCancelled());
    else if (type == u"ORDER_UPDATE")
        AppToast::info(this, l10n.sellerOrderNotificationUpdated());
}

QWidget *SellerOrderManagementPage::buildCard(int tab, const api::Order &order)
{
    // The refresh function is copied into dialogs' and pages' tasks that may end after this page
    // is destroyed, so it holds a guarded pointer and not this.
    QPointer<SellerOrderManagementPage> self(this);
    return new SellerOrderListCard(order, SellerOrderCardServices{
                                              .orders = m_services.orders,
                                              .router = m_services.router,
                                              .onRefresh = [self, tab]() -> QCoro::Task<> {
                                                  // Returns the load's own task, so whoever awaits it
                                                  // resumes when that load has ended. It reloads the
                                                  // tab the card was built for, even if another is
                                                  // selected by then.
                                                  return self ? self->loadOrdersForTab(tab, true)
                                                              : sellerOrdersPull({});
                                              },
                                              .host = QPointer<QWidget>(this),
                                          });
}

} // namespace porlu::features::seller

#include "moc_seller_order_management_page.cpp"
