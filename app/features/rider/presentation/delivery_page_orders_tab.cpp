/*
 * Shows a rider the offered delivery orders under a header of counts, and lets the rider accept
 * one, open its details or turn order-taking on. Constructor, pull-to-refresh, delivery events,
 * retry buttons and finished actions lead to loadOrders, whose answer goes through setState into
 * m_state and from there to render, which rebuilds the scroll area's content. Loads run in m_load,
 * where a newer one supersedes an older; accepting and enabling run in m_actions and reload the
 * list once they succeed. What a load or an enable reveals about order-taking is passed by
 * learnWorking to the shared work state, and followWorkState brings in changes made elsewhere.
 */
#include "features/rider/presentation/delivery_page_orders_tab.h"

#include "features/rider/presentation/widgets/delivery_order_card.h"
#include "features/rider/presentation/widgets/delivery_widgets.h"
#include "features/rider/services/rider_work_state.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/sse/sse_service.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"
#include "porlu/api/api/delivery_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::rider {

using namespace core;
using Status = api::DeliveryDetailStatusEnum;

namespace {

constexpr int kOrdersSkeletonCards = 4;

// A free coroutine taking the pointer by value: the parameter is copied into the coroutine's own
// frame, so it does not depend on the refresh callback that started it. A tab already destroyed
// makes the task finish without loading.
QCoro::Task<> reloadOfferedOrders(QPointer<DeliveryPageOrdersTab> tab)
{
    if (tab)
        co_await tab->loadOrders();
}

// The figure's label gets the box's object name plus "Value", so deliveryOrdersPendingMetric holds
// deliveryOrdersPendingMetricValue. Both names must stay distinct for lookups by object name.
QWidget *ordersSummaryMetric(const QString &label, const QString &value, QColor accent, const QString &objectName,
                             const QWidget *context)
{
    QWidget *box = makeRiderTintedBox(accent, 0.08, 0.22, 8);
    box->setObjectName(objectName);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    QLabel *caption = makePlainLabel(
        label, themeTextStyle(context, TextStyle::labelMedium, 700, kitScheme(context).onSurfaceVariant));
    column->addWidget(caption);
    QLabel *figure = makePlainLabel(value, themeTextStyle(context, TextStyle::headlineSmall, 900, accent));
    figure->setObjectName(objectName + u"Value"_qs);
    column->addWidget(figure);
    return box;
}

// The bar stretches over the row except for rightGap pixels at its end. Different gaps, such as
// 40, 80 and 20, give the rows uneven ends like lines of text.
QWidget *skeletonInfoRow(int rightGap)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new SkeletonLoading(28, 28, 6));
    line->addWidget(new SkeletonLoading(kInfinite, 14, 6), 1);
    line->addSpacing(rightGap);
    return row;
}

QWidget *skeletonOrderCard()
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new SkeletonLoading(40, 40, 10));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(new SkeletonLoading(kInfinite, 18, 6));
    titles->addWidget(new SkeletonLoading(120, 12, 6));
    head->addLayout(titles, 1);
    head->addWidget(new SkeletonLoading(64, 24, 12), 0, Qt::AlignTop);
    column->addLayout(head);
    column->addWidget(skeletonInfoRow(40));
    column->addWidget(skeletonInfoRow(80));
    column->addWidget(skeletonInfoRow(20));
    column->addWidget(new SkeletonLoading(kInfinite, 36, 8));
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"deliveryOrderSkeletonCard"_qs);
    // The 12 pixels below each card are the only gap between placeholders, since the column that
    // holds them has a spacing of 0.
    card->setMargin(QMargins(0, 0, 0, 12));
    card->setPadding(QMargins(14, 14, 14, 14));
    return card;
}

} // namespace

const QStringList &DeliveryPageOrdersTab::reloadEventTypes()
{
    static const QStringList types = {u"DELIVERY_ORDER_ASSIGNED"_qs, u"DELIVERY_ORDER_ACCEPTED"_qs,
                                      u"DELIVERY_ORDER_COMPLETED"_qs, u"DELIVERY_ORDER_CANCELLED"_qs,
                                      u"ORDER_STATUS_CHANGED"_qs};
    return types;
}

// Without a shared work state the tab makes one of its own, so m_workState is never null and needs
// no check later. The initial m_working is read from it, which requires m_workState to be declared
// before m_working in the class.
DeliveryPageOrdersTab::DeliveryPageOrdersTab(RiderTabServices services, QWidget *parent)
    : QWidget(parent)
    , m_service(services.delivery)
    , m_events(services.events)
    , m_router(services.router)
    , m_log(LoggerConfig::getLogger(u"DeliveryPageOrdersTab"_qs))
    , m_workState(services.workState ? services.workState : std::make_shared<RiderWorkState>())
    , m_working(m_workState->working())
{
    setObjectName(u"deliveryPageOrdersTab"_qs);
    // Having this tab as the receiver lets Qt drop the connection when the tab is destroyed,
    // though the work state may live on in other tabs.
    connect(m_workState.get(), &RiderWorkState::workingChanged, this, &DeliveryPageOrdersTab::followWorkState);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"deliveryOrdersScroll"_qs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    QPointer<DeliveryPageOrdersTab> self(this);
    m_refresh = new RefreshIndicator(m_scroll, [self] { return reloadOfferedOrders(self); });
    m_refresh->setObjectName(u"deliveryOrdersRefreshIndicator"_qs);
    outer->addWidget(m_refresh);
    render();
    // A QCoro task starts running when it is called, so loadOrders has already shown its loading
    // state and sent its request by the time launch receives the task. The scroll area must
    // therefore be built before this line.
    m_load.launch(loadOrders(), u"DeliveryPageOrdersTab.load"_qs);
    subscribeToOrderEvents();
}

DeliveryPageOrdersTab::~DeliveryPageOrdersTab()
{
    // The event listeners hold a bare this pointer, so they are released first, while the members
    // they use still exist.
    m_subscriptions.clear();
}

int DeliveryPageOrdersTab::pendingCount() const
{
    return int(std::count_if(m_state.orders().begin(), m_state.orders().end(),
                             [](const api::DeliveryDetail &order) { return order.status == Status::PENDING; }));
}

// Counts orders being picked up and orders being delivered together. With one PENDING, one
// PICKING_UP and one DELIVERING order this returns 2 and pendingCount returns 1; orders in any
// other status count in neither.
int DeliveryPageOrdersTab::inProgressCount() const
{
    return int(std::count_if(m_state.orders().begin(), m_state.orders().end(), [](const api::DeliveryDetail &order) {
        return order.status == Status::PICKING_UP || order.status == Status::DELIVERING;
    }));
}

QCoro::Task<> DeliveryPageOrdersTab::loadOrders()
{
    m_log.info(u"Loading delivery orders..."_qs);
    // Begun anew: an older load still waiting is dropped at its await, so only this one shows its answer.
    m_load.begin(LoadState::loading);
    setState(DeliveryOrderListState::loadingState());
    auto orders = co_await m_load.guard(attempt(m_service.getAvailableOrders()));
    if (!orders) {
        m_log.severe(u"Error loading orders: "_qs + orders.describeForLog());
        // Only a refusal because order-taking is off says something about the rider's work state.
        // Any other failure shows the error panel and leaves m_working and the shared state as
        // they were.
        const bool refusedAsOff = deliveryOrderLoadFailureCopy(orders.failure()).isWorkingDisabled;
        setState(DeliveryOrderListState::failed(orders.failure()));
        if (refusedAsOff)
            learnWorking(false);
        co_return;
    }
    setState(DeliveryOrderListState::fromOrders(*orders));
    // The server lists offers only to a rider who takes orders.
    learnWorking(true);
}

void DeliveryPageOrdersTab::learnWorking(bool working)
{
    // Held here first, so the change it announces to the other tabs does not come back as a reload.
    m_working = working;
    m_workState->setWorking(working);
}

void DeliveryPageOrdersTab::followWorkState(bool working)
{
    // An unknown m_working is an empty optional, which equals neither true nor false, so the first
    // news always gets past this check. From unknown to true the value is just stored; from true
    // to false it is stored and the list is loaded again.
    if (m_working == working)
        return;
    // Before its first answer the tab's own load, still under way, reads the server anyway.
    const bool answered = m_working.has_value();
    m_working = working;
    if (answered)
        m_load.launch(loadOrders(), u"DeliveryPageOrdersTab.workState"_qs);
}

void DeliveryPageOrdersTab::setState(DeliveryOrderListState state)
{
    m_state = std::move(state);
    switch (m_state.status()) {
    // Nothing to show on m_load here, because loadOrders has already put it into loading through
    // begin. The other three states end a load and are reported to it.
    case DeliveryOrderListStatus::loading: break;
    case DeliveryOrderListStatus::empty: m_load.show(LoadState::empty); break;
    case DeliveryOrderListStatus::ready: m_load.show(LoadState::content); break;
    case DeliveryOrderListStatus::failure: m_load.show(LoadState::error); break;
    }
    render();
}

void DeliveryPageOrdersTab::acceptOrder(const QString &orderId)
{
    m_log.info(u"Accepting order: "_qs + orderId);
    if (orderId.isEmpty()) {
        m_log.severe(u"OrderId is empty in UI"_qs);
        AppToast::error(this, l10n::catalogue().orderIdRequired());
        return;
    }
    // Launched in m_actions and not in m_load, because each new load drops the older work waiting
    // there. A delivery event that arrives during the accept then reloads the list without cutting
    // the accept off.
    m_actions.launch(runAccept(orderId), u"DeliveryPageOrdersTab.accept"_qs);
}

// The id is taken by value because the coroutine outlives the click that passed it; a reference
// could dangle after the first await.
QCoro::Task<> DeliveryPageOrdersTab::runAccept(QString orderId)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto accepted = co_await m_actions.guard(attempt(m_service.acceptOrder(orderId)));
    // Two ways to fail: the call itself failed, or it was answered with false. The first test must
    // come first, as a failed attempt has no value to read. Only a failed call carries a failure
    // to turn into a message; a plain false gets the general text. Either way the list stays as it
    // is.
    if (!accepted || !*accepted) {
        const QString message = accepted
                                    ? l.acceptOrderFailed()
                                    : ErrorDisplayHelper::getErrorMessage(accepted.failure(), l.acceptOrderFailed());
        m_log.severe(u"Error accepting order: "_qs + (accepted ? l.acceptOrderFailed() : accepted.describeForLog()));
        AppToast::error(this, message);
        co_return;
    }
    AppToast::success(this, l.acceptOrderSuccess());
    co_await m_actions.guard(loadOrders());
}

void DeliveryPageOrdersTab::enableWorkingStatus()
{
    m_actions.launch(runEnable(), u"DeliveryPageOrdersTab.enable"_qs);
}

QCoro::Task<> DeliveryPageOrdersTab::runEnable()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto rider = co_await m_actions.guard(attempt(m_service.updateWorkingStatus(true)));
    if (!rider) {
        m_log.severe(u"Error enabling delivery working status: "_qs + rider.describeForLog());
        AppToast::error(this, l.deliveryEnableAcceptingFailed());
        co_return;
    }
    // The call went through but brought no rider back. This counts as not enabled, so the work
    // state is left untouched.
    if (!*rider) {
        AppToast::error(this, l.deliveryEnableAcceptingFailed());
        co_return;
    }
    // Announced only after the server has agreed. Since learnWorking stores the value before
    // sharing it, followWorkState starts no load of its own, and the one below is the only reload
    // this tab makes for the change.
    learnWorking(true);
    AppToast::success(this, l.deliveryAcceptingEnabled());
    co_await m_actions.guard(loadOrders());
}

void DeliveryPageOrdersTab::subscribeToOrderEvents()
{
    // Dropping earlier subscriptions first keeps a repeated call from reloading twice for one
    // event. Without an event service the tab still works, but reloads only on the rider's actions
    // and work state changes.
    m_subscriptions.clear();
    if (!m_events)
        return;
    for (const QString &type : reloadEventTypes()) {
        m_subscriptions.push_back(m_events->getEventStream(type).listen(
            [this, type](const api::Json &event) {
                m_log.fine(u"Received order event "_qs + type + u": "_qs + QString::fromStdString(event.dump()));
                // The event's content is only logged; the list is always fetched anew. If two
                // subscribed events come close together, the second load replaces the first, so
                // the older answer cannot overwrite the newer.
                m_load.launch(loadOrders(), u"DeliveryPageOrdersTab.event"_qs);
            },
            {}, this));
    }
}

QWidget *DeliveryPageOrdersTab::capped(QWidget *child)
{
    return new RiderWidthCap(child, this);
}

void DeliveryPageOrdersTab::render()
{
    QWidget *content = nullptr;
    const bool loading = m_state.status() == DeliveryOrderListStatus::loading;
    switch (m_state.status()) {
    case DeliveryOrderListStatus::loading: content = buildSkeleton(); break;
    case DeliveryOrderListStatus::failure: {
        // The panel's callbacks hold a guarded pointer and check it, so a click handled after the
        // tab is gone does nothing.
        QPointer<DeliveryPageOrdersTab> self(this);
        auto *panel = new DeliveryOrderLoadFailureState(
            m_state.error(),
            [self] {
                if (self)
                    self->m_load.launch(self->loadOrders(), u"DeliveryPageOrdersTab.retry"_qs);
            },
            [self] {
                if (self)
                    self->enableWorkingStatus();
            });
        content = new QWidget;
        auto *centred = new QVBoxLayout(content);
        centred->setContentsMargins(frontstageListPadding(this));
        centred->addStretch(1);
        centred->addWidget(panel);
        centred->addStretch(1);
        break;
    }
    case DeliveryOrderListStatus::empty:
    case DeliveryOrderListStatus::ready: content = buildOrderList(); break;
    }
    content->setObjectName(u"deliveryOrdersContent"_qs);
    m_scroll->setVerticalScrollBarPolicy(loading ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Later, not now: the old content may hold the button whose click started this.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    // The scroll area takes ownership of the new content. It would delete at once a widget it
    // still held, which is why the old one is taken out beforehand.
    m_scroll->setWidget(content);
    if (loading)
        clipToGivenHeight(content);
}

QWidget *DeliveryPageOrdersTab::buildSkeleton()
{
    auto *list = new QWidget;
    list->setObjectName(u"deliveryOrdersSkeleton"_qs);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(frontstageListPadding(this, 16, 8));
    column->setSpacing(0);
    for (int i = 0; i < kOrdersSkeletonCards; ++i)
        column->addWidget(capped(skeletonOrderCard()));
    column->addStretch(1);
    return list;
}

QWidget *DeliveryPageOrdersTab::buildSummaryHeader()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const int pending = pendingCount();
    const QColor accent = QColor::fromRgba(kRiderLightBlue);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(makeRiderIconBadge(u"local_shipping"_qs, accent, 44, 24, 10), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = makePlainLabel(l.deliveryAvailableTaskTitle(), themeTextStyle(this, TextStyle::titleMedium, 800));
    title->setObjectName(u"deliveryOrdersSummaryTitle"_qs);
    title->setWordWrap(true);
    texts->addWidget(title);
    // The hint follows the pending count, not the length of the list. With a single order that is
    // being delivered, pending is 0 and the hint for no available tasks stands above that order's
    // card.
    QLabel *hint =
        makePlainLabel(pending < 1 ? l.deliveryAvailableTaskEmptyHint() : l.deliveryAvailableTaskHasOrdersHint(),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    hint->setObjectName(u"deliveryOrdersSummaryHint"_qs);
    hint->setWordWrap(true);
    texts->addWidget(hint);
    top->addLayout(texts, 1);
    column->addLayout(top);
    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(10);
    metrics->addWidget(ordersSummaryMetric(l.deliveryAvailableTab(), QString::number(pending), scheme.primary,
                                           u"deliveryOrdersPendingMetric"_qs, this),
                       1);
    metrics->addWidget(ordersSummaryMetric(l.deliveryInProgressTab(), QString::number(inProgressCount()),
                                           QColor::fromRgba(kRiderAmber), u"deliveryOrdersInProgressMetric"_qs, this),
                       1);
    column->addLayout(metrics);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"deliveryOrdersSummaryHeader"_qs);
    card->setMargin(QMargins());
    card->setPadding(QMargins(14, 14, 14, 14));
    card->setBackgroundColor(ThemeHelper::getSurfaceColor(this));
    return card;
}

// Serves both the empty and the ready state, so the summary header stays in place when the last
// order goes and only the part below it changes.
QWidget *DeliveryPageOrdersTab::buildOrderList()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const bool ready = m_state.status() == DeliveryOrderListStatus::ready;
    auto *list = new QWidget;
    list->setObjectName(ready ? u"deliveryOrdersList"_qs : u"deliveryOrdersEmptyList"_qs);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(ready ? frontstageListPadding(this, 16, 8) : frontstageListPadding(this));
    column->setSpacing(0);
    column->addWidget(capped(buildSummaryHeader()));
    column->addSpacing(16);
    QPointer<DeliveryPageOrdersTab> self(this);
    if (!ready) {
        auto *empty = new FrontstageEmptyState(
            u"inbox"_qs, l.deliveryNoOrders(), l.pullToRefresh(),
            [self] {
                if (self)
                    self->m_load.launch(self->loadOrders(), u"DeliveryPageOrdersTab.reload"_qs);
            },
            l.reload());
        empty->setObjectName(u"deliveryOrdersEmptyState"_qs);
        auto *box = new QWidget;
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->addWidget(empty, 0, Qt::AlignCenter);
        const QWidget *top = window();
        // The box is at least 58% of the window's height as it is when the list is built, which
        // puts the message near the middle of the free space: a window 1000 pixels high gives 580.
        box->setMinimumHeight(int((top ? top->height() : 800) * 0.58));
        column->addWidget(capped(box));
    } else {
        const QColor surface = ThemeHelper::getSurfaceColor(this);
        const bool dark = kitIsDark(this);
        // Each order gets a card whatever its status, in the order the state holds them. The card
        // hands its id back through the callbacks, so accepting and opening details need no
        // reference to the order, which the next load replaces.
        for (const api::DeliveryDetail &order : m_state.orders()) {
            auto *card = new DeliveryOrderCard(
                order, surface, dark,
                [self](const QString &id) {
                    if (self)
                        self->acceptOrder(id);
                },
                [self](const QString &id) {
                    if (self)
                        openRoute(self->m_router, DeliveryOrderDetailRoute(id), u"DeliveryPageOrdersTab.details"_qs);
                },
                this);
            column->addWidget(capped(card));
        }
    }
    // Takes up the height left over, so that a short list stays at the top instead of spreading
    // its cards over the viewport.
    column->addStretch(1);
    return list;
}

} // namespace porlu::features::rider

#include "moc_delivery_page_orders_tab.cpp"
