/*
 * Runs the rider's home dashboard: it loads work status, statistics and available orders side by
 * side and rebuilds the page from the stored results. Each of the three loads writes its own
 * members and calls render, which picks skeleton, error panel or content. Loads start on opening,
 * on pull-to-refresh, from buttons, on server events and when the shared work state changes.
 * m_working drives most texts and colours and has three sources: the shared state, the status
 * answer and a successful switch request. Wherever the tab announces a new value through
 * m_workState, it sets m_working first, so that its own announcement is ignored. Once the skeleton
 * has gone, reloads happen behind the visible page.
 */
#include "features/rider/presentation/delivery_page_home_tab.h"

#include "features/rider/presentation/widgets/delivery_widgets.h"
#include "features/rider/services/rider_work_state.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/sse/sse_service.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"
#include "localizations_scope.h"
#include "porlu/api/api/delivery_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include <stdexcept>

namespace porlu::features::rider {

using namespace core;

namespace {

// The coroutine keeps its own guarded pointer, so a tab destroyed before the refresh starts ends
// it without a load. Awaiting loadData keeps the returned task open until all three parts are
// done.
QCoro::Task<> reloadRiderDashboard(QPointer<DeliveryPageHomeTab> tab)
{
    if (tab)
        co_await tab->loadData();
}

// A card of the dashboard: padding 12, a bottom margin of 8.
FrontstageCard *homeCard(QWidget *inner, const QString &objectName, const QWidget *context)
{
    auto *card = new FrontstageCard(inner);
    card->setObjectName(objectName);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(12, 12, 12, 12));
    // Callers that want a tinted card set another background after this function returns, as the
    // suggestions card does.
    card->setBackgroundColor(ThemeHelper::getSurfaceColor(context));
    return card;
}

QLabel *homeTitle(const QString &text, const QWidget *context, const QString &objectName)
{
    QLabel *label = makePlainLabel(text, themeTextStyle(context, TextStyle::titleMedium, 800));
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

// A maxLines of 0 leaves the height free. Otherwise the height is capped at that many line
// spacings plus 2 pixels: with a spacing of 16 and two lines that is 34. The cap cuts the text off
// and adds no ellipsis.
QLabel *homeText(const QString &text, const QWidget *context, const QString &objectName, int maxLines = 0)
{
    QLabel *label = makePlainLabel(
        text, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, kitScheme(context).onSurfaceVariant));
    label->setObjectName(objectName);
    label->setWordWrap(true);
    if (maxLines > 0)
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * maxLines + 2);
    return label;
}

// An icon badge, a title above a text and, optionally, an outlined button in the row's colour.
QWidget *homeTaskRow(const QString &icon, const QString &title, const QString &text, const QString &buttonLabel,
                     QColor colour, std::function<void()> action, const QString &objectName, const QWidget *context)
{
    QWidget *row = makeRiderTintedBox(colour, 0.06, 0.24, 8);
    row->setObjectName(objectName);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(10);
    line->addWidget(makeRiderIconBadge(icon, colour, 38, 20, 8), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *heading = makePlainLabel(title, themeTextStyle(context, TextStyle::titleSmall, 800));
    heading->setObjectName(objectName + u"Title"_qs);
    heading->setWordWrap(true);
    texts->addWidget(heading);
    // Limited to two lines, which keeps the task rows at a similar height whatever the length of
    // the text.
    texts->addWidget(homeText(text, context, objectName + u"Text"_qs, 2));
    line->addLayout(texts, 1);
    // An empty label gives a row without a button, and the action is then never used.
    if (!buttonLabel.isEmpty()) {
        auto *button = new QPushButton(buttonLabel);
        button->setObjectName(objectName + u"Button"_qs);
        styleRiderOutlinedButton(button, colour, 0.08, 0.48, 38);
        // The lambda holds its own copy of the action, since the parameter is gone by the time of
        // the click. The row is the receiver, so the connection ends with it. Calling an empty
        // std::function would throw, hence the test.
        QObject::connect(button, &QPushButton::clicked, row, [action] {
            if (action)
                action();
        });
        line->addWidget(button, 0, Qt::AlignVCenter);
    }
    return row;
}

// The plain counterpart of the task row: no tint, no button, and no limit on the text's height.
// The badge is aligned to the top because the text can grow long.
QWidget *homeInfoRow(const QString &icon, const QString &title, const QString &text, QColor colour,
                     const QString &objectName, const QWidget *context)
{
    auto *row = new QWidget;
    row->setObjectName(objectName);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    line->addWidget(makeRiderIconBadge(icon, colour, 38, 20, 8), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *heading = makePlainLabel(title, themeTextStyle(context, TextStyle::titleSmall, 800));
    heading->setWordWrap(true);
    texts->addWidget(heading);
    texts->addWidget(homeText(text, context, objectName + u"Text"_qs));
    line->addLayout(texts, 1);
    return row;
}

// Margin and padding equal those of homeCard, so the card edges stay where they are when content
// replaces the skeleton.
QWidget *homeSkeletonCard(QWidget *inner, const QString &objectName)
{
    auto *card = new FrontstageCard(inner);
    card->setObjectName(objectName);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(12, 12, 12, 12));
    return card;
}

// The bar fills its row except for rightGap at the end, so that several bars look like lines of
// text of unequal length. In a row 300 wide, a gap of 64 leaves a bar of 236.
QWidget *homeSkeletonLine(qreal height, qreal radius, int rightGap)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new SkeletonLoading(kInfinite, height, radius), 1);
    line->addSpacing(rightGap);
    return row;
}

// Follows the shape of buildWorkingStatusHero: a badge of 48, two text lines, the switch, two
// buttons and the note below. A change to that card's layout should be repeated here, or the page
// jumps when the data arrives.
QWidget *heroSkeleton()
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new SkeletonLoading(48, 48, 12));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(homeSkeletonLine(22, 6, 64));
    lines->addWidget(homeSkeletonLine(14, 6, 20));
    top->addLayout(lines, 1);
    top->addWidget(new SkeletonLoading(52, 32, 16));
    column->addLayout(top);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(new SkeletonLoading(132, 44, 8));
    buttons->addWidget(new SkeletonLoading(104, 42, 8));
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(new SkeletonLoading(kInfinite, 42, 8));
    return homeSkeletonCard(inner, u"deliveryStatusHeroSkeleton"_qs);
}

// Stands in for buildTaskCenterCard: a title with its pill, then one block for the current task
// and one for the available orders.
QWidget *taskSkeleton()
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->addWidget(homeSkeletonLine(20, 6, 80), 1);
    top->addWidget(new SkeletonLoading(72, 26, 13));
    column->addLayout(top);
    column->addWidget(new SkeletonLoading(kInfinite, 64, 8));
    column->addWidget(new SkeletonLoading(kInfinite, 64, 8));
    return homeSkeletonCard(inner, u"deliveryTaskSkeleton"_qs);
}

QWidget *statsSkeleton()
{
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // One placeholder for each of the three tiles in buildTodayStatsCard, sharing the width
    // equally as the tiles do.
    for (int i = 0; i < 3; ++i)
        row->addWidget(new SkeletonLoading(kInfinite, 72, 10), 1);
    return homeSkeletonCard(inner, u"deliveryStatsSkeleton"_qs);
}

// The rows argument is the number of info rows in the card being imitated; both insight cards have
// two.
QWidget *infoSkeleton(int rows)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(homeSkeletonLine(20, 6, 104));
    column->addWidget(homeSkeletonLine(14, 6, 28));
    for (int i = 0; i < rows; ++i)
        column->addWidget(new SkeletonLoading(kInfinite, 42, 8));
    return homeSkeletonCard(inner, u"deliveryInfoSkeleton"_qs);
}

QString riderTwoDecimals(double value)
{
    return PurchaseMoneyFormatter::value(api::Number(value));
}

} // namespace

// The list is built once and shared by all tabs of this class. It is the one place that decides
// which events cause a reload: subscribeToDeliveryEvents goes through it, so a type added here is
// subscribed to as well.
const QStringList &DeliveryPageHomeTab::reloadEventTypes()
{
    static const QStringList types = {u"DELIVERY_ORDER_ASSIGNED"_qs, u"DELIVERY_ORDER_ACCEPTED"_qs,
                                      u"DELIVERY_ORDER_COMPLETED"_qs, u"DELIVERY_STATUS_CHANGED"_qs,
                                      u"DELIVERY_EARNINGS_UPDATE"_qs};
    return types;
}

// A missing status, a missing id, a blank id and the text "N/A" all mean that there is no order.
// Trimming is for this test alone: an id of " 42 " counts as an order, and buildTaskCenterCard
// passes it on with its blanks.
bool DeliveryPageHomeTab::hasCurrentOrder(const std::optional<api::Deliveryer> &status)
{
    if (!status || !status->deliveringOrderId)
        return false;
    const QString id = status->deliveringOrderId->trimmed();
    return !id.isEmpty() && id != u"N/A";
}

// Without a shared work state the tab creates one of its own, so m_workState is never null and the
// rest of the code uses it without a test. The frame and the scroll area have to be in place
// before render, which uses both.
DeliveryPageHomeTab::DeliveryPageHomeTab(RiderTabServices services, QWidget *parent)
    : QWidget(parent)
    , m_service(services.delivery)
    , m_events(services.events)
    , m_router(services.router)
    , m_log(LoggerConfig::getLogger(u"DeliveryPageHomeTab"_qs))
    , m_workState(services.workState ? services.workState : std::make_shared<RiderWorkState>())
{
    setObjectName(u"deliveryPageHomeTab"_qs);
    // A shared state that does not know the answer yet counts as not working until the status load
    // replaces the value.
    m_working = m_workState->working().value_or(false);
    connect(m_workState.get(), &RiderWorkState::workingChanged, this, &DeliveryPageHomeTab::followWorkState);
    m_frame = new QVBoxLayout(this);
    m_frame->setContentsMargins(0, 0, 0, 0);
    m_frame->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"deliveryHomeScroll"_qs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    QPointer<DeliveryPageHomeTab> self(this);
    m_refresh = new RefreshIndicator(m_scroll, [self] { return reloadRiderDashboard(self); });
    m_refresh->setObjectName(u"deliveryHomeRefreshIndicator"_qs);
    // The refresh area takes all the stretch; render later inserts the app bar above it at index
    // 0.
    m_frame->addWidget(m_refresh, 1);
    render();
    startLoad(u"DeliveryPageHomeTab.load"_qs);
    subscribeToDeliveryEvents();
}

DeliveryPageHomeTab::~DeliveryPageHomeTab()
{
    // The event handlers hold a plain this and use m_log and m_loads, so the subscriptions are
    // dropped first, while those members still exist.
    m_subscriptions.clear();
}

// The context names the trigger and has no effect on what is loaded. Pull-to-refresh does not come
// through here, because it needs a task it can await.
void DeliveryPageHomeTab::startLoad(const QString &context)
{
    m_loads.launch(loadData(), context);
}

QCoro::Task<> DeliveryPageHomeTab::loadData()
{
    // Counts every start, including loads that a newer one overtakes.
    ++m_loadsStarted;
    // All three start now; each catches its own failure.
    QCoro::Task<> status = loadCurrentStatus();
    // A QCoro task begins to run when it is created, so the requests overlap and the awaits below
    // merely collect them. With answers after 1, 3 and 2 seconds the whole load takes about 3
    // seconds, not 6.
    QCoro::Task<> stats = loadStats();
    QCoro::Task<> orders = loadAvailableOrders();
    // A part overtaken by a newer load raises its cancellation here: this load then ends with it.
    co_await m_loads.guard(std::move(status));
    co_await m_loads.guard(std::move(stats));
    co_await m_loads.guard(std::move(orders));
}

// Besides filling m_status, this load decides between error panel and content: render shows the
// panel as long as m_statusError holds a text.
QCoro::Task<> DeliveryPageHomeTab::loadCurrentStatus()
{
    m_log.info(u"Loading current delivery status..."_qs);
    m_statusLoad.begin();
    auto status = co_await m_statusLoad.guard(attempt(m_service.getCurrentStatus()));
    if (!status) {
        m_log.severe(u"Error loading current status: "_qs + status.describeForLog());
        // m_status and m_working keep their earlier values. They are hidden behind the error panel
        // until a later status load succeeds.
        m_statusError =
            ErrorDisplayHelper::getErrorMessage(status.failure(), l10n::catalogue().deliveryStatusLoadFailed());
        m_statusLoad.show(LoadState::error);
        // A failure counts as an answer too; otherwise the skeleton would stay and the error panel
        // with its retry button would never appear.
        m_statusAnswered = true;
        // Has to come before render, which chooses between skeleton and page by m_loading.
        updateLoading();
        render();
        co_return;
    }
    m_status = *status;
    // An answer without a record means not working.
    m_working = m_status ? m_status->enabled : false;
    // Removes the message of an earlier failure, so that the next render returns from the error
    // panel to the content.
    m_statusError.reset();
    m_statusLoad.show(LoadState::content);
    m_statusAnswered = true;
    updateLoading();
    render();
    // Held here first, so the change it announces to the other tabs does not come back as a reload.
    m_workState->setWorking(m_working);
    m_log.info(u"Current status loaded: "_qs + (m_working ? u"true"_qs : u"false"_qs));
}

// The least critical of the three parts: a failure is logged and marked on m_statsLoad, but the
// page is not rendered again and the earlier figures stay, or zeros if there were none. It does
// not touch the flags behind m_loading either, so the page can appear before the statistics and is
// rendered again when they arrive.
QCoro::Task<> DeliveryPageHomeTab::loadStats()
{
    m_statsLoad.begin();
    auto stats = co_await m_statsLoad.guard(attempt(m_service.getDeliveryStats()));
    if (!stats) {
        m_log.severe(u"Error loading stats: "_qs + stats.describeForLog());
        m_statsLoad.show(LoadState::error);
        co_return;
    }
    m_stats = *stats;
    m_statsLoad.show(LoadState::content);
    render();
}

// On failure the count goes to 0 instead of keeping an old number, and the page shows the hint for
// no available orders. From a list of five entries with two PENDING ones, the count is 2.
QCoro::Task<> DeliveryPageHomeTab::loadAvailableOrders()
{
    m_ordersLoad.begin();
    auto orders = co_await m_ordersLoad.guard(attempt(m_service.getAvailableOrders()));
    if (!orders) {
        m_log.severe(u"Error loading available orders: "_qs + orders.describeForLog());
        m_availableCount = 0;
        m_ordersLoad.show(LoadState::error);
    } else {
        // The list also holds the rider's own deliveries under way: only the open offers are available.
        m_availableCount = int(std::count_if(orders->begin(), orders->end(), [](const api::DeliveryDetail &order) {
            return order.status == api::DeliveryDetailStatusEnum::PENDING;
        }));
        m_ordersLoad.show(LoadState::content);
    }
    // Set on both paths, so a failed order list does not hold the skeleton back.
    m_ordersAnswered = true;
    updateLoading();
    render();
}

// Both flags stay set after the first answers and m_loading is only ever cleared here, so a later
// reload does not bring the skeleton back. The order of the two answers does not matter.
void DeliveryPageHomeTab::updateLoading()
{
    // Before the status has answered the tab cannot tell whether the rider takes orders, so it says neither.
    if (m_statusAnswered && m_ordersAnswered)
        m_loading = false;
}

// Runs when the shared work state announces a change. An equal value is the echo of this tab's own
// setWorking call, and returning there prevents a load from starting another one without end.
void DeliveryPageHomeTab::followWorkState(bool working)
{
    if (working == m_working)
        return;
    m_working = working;
    // Before the status has answered, its load under way reads the server anyway.
    if (!m_statusAnswered)
        return;
    // Going off duty empties the count at once, before the reload answers. Going on duty keeps the
    // present count until the new one arrives.
    if (!working)
        m_availableCount = 0;
    render();
    startLoad(u"DeliveryPageHomeTab.workState"_qs);
}

// Launched on m_actions and not on m_loads, which carries the reloads, so the rider's request is
// kept apart from them.
void DeliveryPageHomeTab::updateWorkingStatus(bool enabled)
{
    m_actions.launch(runWorkingStatus(enabled), u"DeliveryPageHomeTab.workingStatus"_qs);
}

// Sends the request first and changes the page after a positive answer. On success the order is:
// members, render, announcement to the other tabs, message, reload. On failure a message is shown
// and no member changes.
QCoro::Task<> DeliveryPageHomeTab::runWorkingStatus(bool enabled)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // Both messages are copied into strings before the await, and the catalogue reference is not
    // used after it, so they stay in the language that was set when the rider acted.
    const QString success = enabled ? l.deliveryStartedAcceptingOrders() : l.deliveryPausedAcceptingOrders();
    const QString failed = l.updateStatusFailed();
    m_log.info(u"Updating working status to: "_qs + (enabled ? u"true"_qs : u"false"_qs));
    auto rider = co_await m_actions.guard(attempt(m_service.updateWorkingStatus(enabled)));
    // Two cases end here: the request failed, or it succeeded without a rider record. In the
    // second there is no failure to describe, so the log and the message both use the general
    // text.
    if (!rider || !*rider) {
        // An empty answer is a failure too: the switch keeps its value.
        m_log.severe(u"Error updating working status: "_qs + (rider ? failed : rider.describeForLog()));
        AppToast::error(this, rider ? failed : ErrorDisplayHelper::getErrorMessage(rider.failure(), failed));
        co_return;
    }
    // Takes the requested value, not the one in the returned record. The reload started at the end
    // reads the status again and sets m_working from the server's answer.
    m_working = enabled;
    m_status = **rider;
    // Off duty nothing is offered; either way the figures are read again for the new state.
    if (!enabled)
        m_availableCount = 0;
    render();
    // Comes after m_working is set; in the other order followWorkState would see a difference and
    // start a reload of its own.
    m_workState->setWorking(enabled);
    m_log.info(u"Working status updated successfully"_qs);
    AppToast::success(this, success);
    startLoad(u"DeliveryPageHomeTab.afterWorkingStatus"_qs);
}

// Clearing first means that a second call replaces the subscriptions instead of doubling them.
// Without an event service the tab works on, but reloads only by its other triggers.
void DeliveryPageHomeTab::subscribeToDeliveryEvents()
{
    m_subscriptions.clear();
    if (!m_events)
        return;
    for (const QString &type : reloadEventTypes()) {
        // The type is copied into each handler for the log line. The event's content is logged and
        // not otherwise used: whatever it says, the answer is a full reload. When events come
        // quickly, a newer load overtakes the one before it.
        m_subscriptions.push_back(m_events->getEventStream(type).listen(
            [this, type](const api::Json &event) {
                m_log.fine(u"Received delivery event "_qs + type + u": "_qs + QString::fromStdString(event.dump()));
                startLoad(u"DeliveryPageHomeTab.event"_qs);
            },
            {}, this));
    }
}

// Rebuilds the page when the width crosses the two-column limit, not on every step of a resize.
// With the limit at 900, going from 880 to 920 renders and going from 920 to 1000 does not. The
// error panel has no columns and is left out.
void DeliveryPageHomeTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_loading && !m_statusError && (width() >= kTwoColumnWidth) != m_twoColumns)
        render();
}

// The colour of the status card and of the current-task row when there is no order. Off duty it is
// the tertiary colour, or the secondary one if the scheme has no valid tertiary.
QColor DeliveryPageHomeTab::accent() const
{
    const AppColorScheme &scheme = kitScheme(this);
    if (m_working)
        return scheme.primary;
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

// Replaces the app bar and the scrolled content as a whole and updates nothing in place. Each
// caller has to set the members first, as the new widgets copy their values while being built.
void DeliveryPageHomeTab::render()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    if (m_appBar) {
        // Deletion waits for the event loop, and until then the old bar would still take up room
        // beside the new one; a hidden widget takes none in a layout.
        m_appBar->hide();
        m_appBar->deleteLater();
        m_appBar = nullptr;
    }
    // The skeleton is shown without an app bar, which therefore appears together with the first
    // real page.
    if (!m_loading) {
        m_appBar = AppBarBase::build(this, AppBarOptions{.titles = l.deliveryHome()});
        m_appBar->setObjectName(u"deliveryHomeAppBar"_qs);
        m_frame->insertWidget(0, m_appBar);
    }
    // Loading wins over an error: if the status fails while the orders are still under way, the
    // skeleton stays until they have answered.
    QWidget *content = m_loading ? buildSkeleton() : m_statusError ? buildErrorPanel() : buildContent();
    // Read while the old content is still in place, since setWidget returns the bar to the top. It
    // is restored below for content and error panel, but not for the skeleton.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_scroll->setVerticalScrollBarPolicy(m_loading ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Later, not now: the old content may hold the button whose click started this.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(content);
    if (m_loading)
        clipToGivenHeight(content);
    else
        m_scroll->verticalScrollBar()->setValue(scrolled);
}

// The frame of the content and of its placeholders: centred, at most 1180 wide, two columns from 900.
static QWidget *homeColumns(const QWidget *tab, QList<QWidget *> primary, QList<QWidget *> insight, bool twoColumns,
                            int gap, const QString &objectName)
{
    auto *viewport = new QWidget;
    viewport->setObjectName(objectName);
    auto *centred = new QHBoxLayout(viewport);
    // The inset goes into the padding on three sides: 8 on small screens, 16 on others.
    const int inset = ThemeHelper::isSmallScreen(tab) ? 8 : 16;
    centred->setContentsMargins(frontstageListPadding(tab, inset, inset, inset));
    auto *content = new QWidget;
    content->setObjectName(objectName + u"Content"_qs);
    content->setMaximumWidth(DeliveryPageHomeTab::kMaxContentWidth);
    // Aligned only at the top: a horizontal alignment would give the column its preferred width, not the
    // window's, and its wrapped texts the heights of that width.
    centred->addStretch(0);
    centred->addWidget(content, 1, Qt::AlignTop);
    // The content has the only stretch factor above 0, so it grows up to its maximum first, and
    // the two outer stretches share the rest. With 1500 available and a maximum of 1180, 160 is
    // left on each side.
    centred->addStretch(0);
    // Neither column has a parent yet. Both branches below must place both columns, because the
    // cards get their parent widget, and with it their owner, at that moment.
    auto *primaryColumn = new QVBoxLayout;
    primaryColumn->setContentsMargins(0, 0, 0, 0);
    primaryColumn->setSpacing(gap);
    for (QWidget *card : primary)
        primaryColumn->addWidget(card);
    auto *insightColumn = new QVBoxLayout;
    insightColumn->setContentsMargins(0, 0, 0, 0);
    insightColumn->setSpacing(gap);
    for (QWidget *card : insight)
        insightColumn->addWidget(card);
    if (twoColumns) {
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(gap);
        // Takes up the height by which this column is shorter than the other, so its cards keep
        // their own height and stay at the top.
        primaryColumn->addStretch(1);
        insightColumn->addStretch(1);
        row->addLayout(primaryColumn, 1);
        auto *side = new QWidget;
        side->setObjectName(objectName + u"Insight"_qs);
        // The side column keeps a fixed width and the main column takes what remains, so widening
        // the window widens just the main cards.
        side->setFixedWidth(DeliveryPageHomeTab::kInsightColumnWidth);
        side->setLayout(insightColumn);
        row->addWidget(side, 0, Qt::AlignTop);
    } else {
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(gap);
        // With one column the insight cards follow below the main ones, in the same order.
        column->addLayout(primaryColumn);
        column->addLayout(insightColumn);
        column->addStretch(1);
    }
    return viewport;
}

// The same number of cards in the same two groups as buildContent, so the page keeps its outline
// when the data arrives. Unlike buildContent it does not record m_twoColumns.
QWidget *DeliveryPageHomeTab::buildSkeleton()
{
    const bool twoColumns = width() >= kTwoColumnWidth;
    const int gap = ThemeHelper::isSmallScreen(this) ? 8 : 16;
    return homeColumns(this, {heroSkeleton(), taskSkeleton(), statsSkeleton()}, {infoSkeleton(2), infoSkeleton(2)},
                       twoColumns, gap, u"deliveryHomeSkeleton"_qs);
}

QWidget *DeliveryPageHomeTab::buildContent()
{
    // Remembers the layout being built; resizeEvent compares the new width with it to decide on a
    // rebuild.
    m_twoColumns = width() >= kTwoColumnWidth;
    return homeColumns(this, {buildWorkingStatusHero(), buildTaskCenterCard(), buildTodayStatsCard()},
                       {buildAiSuggestionsCard(), buildFulfillmentStatusCard()}, m_twoColumns, 16,
                       u"deliveryHomeContent"_qs);
}

// Takes the place of the whole content when the status load has failed. A retry does not bring the
// skeleton back: the panel stays until a status answer clears m_statusError.
QWidget *DeliveryPageHomeTab::buildErrorPanel()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QPushButton *retry = makeFilledButton(l.walletRetry(), this, u"refresh"_qs);
    retry->setObjectName(u"deliveryHomeRetryButton"_qs);
    QPointer<DeliveryPageHomeTab> self(this);
    connect(retry, &QPushButton::clicked, this, [self] {
        if (self)
            self->startLoad(u"DeliveryPageHomeTab.retry"_qs);
    });
    auto *panel = new FrontstageStatePanel(u"local_shipping_outlined"_qs, l.loadFailed(),
                                           m_statusError.value_or(QString()), kitScheme(this).error, nullptr, {retry});
    panel->setObjectName(u"deliveryHomeErrorPanel"_qs);
    panel->setMaximumWidth(520);
    auto *frame = new QWidget;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 24, 24, 24);
    // The stretches above and below centre the panel vertically when there is spare height.
    column->addStretch(1);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return frame;
}

// Everything on this card follows m_working: icon, texts, colour, switch and the main button. The
// switch and the button are two ways to the same request when the rider is off duty.
QWidget *DeliveryPageHomeTab::buildWorkingStatusHero()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const QColor colour = accent();
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(makeRiderIconBadge(m_working ? u"radio_button_checked"_qs : u"pause_circle"_qs, colour, 48, 28, 12),
                   0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *title = makePlainLabel(m_working ? l.acceptingOrders() : l.deliveryNotAcceptingOrders(),
                                   themeTextStyle(this, TextStyle::titleLarge, 800, colour));
    title->setObjectName(u"deliveryWorkingStatusTitle"_qs);
    title->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(homeText(m_working ? l.deliveryAcceptingOrdersHint() : l.deliveryStartAcceptingOrdersHint(), this,
                              u"deliveryWorkingStatusHint"_qs));
    top->addLayout(texts, 1);
    // Each render creates a new switch and m_switch points to the newest; the one before goes with
    // the old content.
    m_switch = new DeliveryWorkingSwitch(m_working);
    m_switch->setObjectName(u"deliveryWorkingSwitch"_qs);
    m_switch->setAccessibleName(l.workingStatus());
    m_switch->setToolTip(core::plainToolTip(l.workingStatus()));
    QPointer<DeliveryPageHomeTab> self(this);
    // The signal is a request, not a change. After a success the new value reaches the page
    // through render, which builds a new switch from m_working.
    connect(m_switch, &DeliveryWorkingSwitch::changeRequested, this, [self](bool on) {
        if (self)
            self->updateWorkingStatus(on);
    });
    top->addWidget(m_switch, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *buttonsBox = new QWidget;
    auto *buttons = new FlowLayout(buttonsBox, 8, 8, false);
    buttons->setContentsMargins(0, 0, 0, 0);
    QPushButton *primary = m_working ? makeFilledButton(l.deliveryViewAvailableOrders(), this, u"local_shipping"_qs)
                                     : makeFilledButton(l.deliveryStartAcceptingOrders(), this, u"play_arrow"_qs);
    primary->setObjectName(u"deliveryWorkingPrimaryAction"_qs);
    primary->setMinimumHeight(44);
    // Copied when the button is built, so a click does what the label says: on duty it opens the
    // orders, off duty it starts accepting them.
    const bool working = m_working;
    connect(primary, &QPushButton::clicked, this, [self, working] {
        if (!self)
            return;
        if (working)
            self->openOrdersTab();
        else
            self->updateWorkingStatus(true);
    });
    buttons->addWidget(primary);
    auto *refresh = new QPushButton(kitIcon(u"refresh"_qs, kitScheme(this).primary, 18), l.refresh());
    refresh->setObjectName(u"deliveryWorkingRefresh"_qs);
    styleRiderOutlinedButton(refresh, kitScheme(this).primary, 0.08, 0.62, 42);
    connect(refresh, &QPushButton::clicked, this, [self] {
        if (self)
            self->startLoad(u"DeliveryPageHomeTab.refresh"_qs);
    });
    buttons->addWidget(refresh);
    column->addWidget(buttonsBox);

    // The closing note tells an active rider that a pause is possible, and an inactive one that
    // orders are hidden.
    QWidget *note = makeRiderTintedBox(colour, 0.08, 0.28, 8);
    note->setObjectName(u"deliveryWorkingStatusNote"_qs);
    auto *noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(10, 8, 10, 8);
    noteRow->setSpacing(8);
    noteRow->addWidget(new IconLabel(u"info_outline"_qs, 18, colour), 0, Qt::AlignTop);
    QLabel *noteText =
        makePlainLabel(m_working ? l.deliveryAcceptingCanPauseHint() : l.deliveryOfflineOrdersHiddenHint(),
                       themeTextStyle(this, TextStyle::bodySmall));
    noteText->setWordWrap(true);
    noteRow->addWidget(noteText, 1);
    column->addWidget(note);
    return homeCard(inner, u"deliveryWorkingStatusHero"_qs, this);
}

// The first row has three forms, tested in this order: an order under way, waiting on duty, and
// off duty. An order under way comes first, so it is shown even if the rider has stopped taking
// new ones. All three use the same object name, since exactly one of them exists at a time.
QWidget *DeliveryPageHomeTab::buildTaskCenterCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const bool current = hasCurrentOrder(m_status);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(homeTitle(l.deliveryCurrentTasks(), this, u"deliveryTaskCenterTitle"_qs));
    texts->addWidget(homeText(current ? l.deliveryCurrentTasksHasOrderHint() : l.deliveryCurrentTasksEmptyHint(), this,
                              u"deliveryTaskCenterHint"_qs));
    top->addLayout(texts, 1);
    top->addWidget(
        current ? makeRiderPill(l.sellerDashboardNeedsAction(), QColor::fromRgba(kRiderAmber),
                                u"deliveryTaskCenterBadge"_qs)
                : makeRiderPill(l.deliveryWaiting(), QColor::fromRgba(kRiderBlue), u"deliveryTaskCenterBadge"_qs),
        0, Qt::AlignTop);
    column->addLayout(top);

    QPointer<DeliveryPageHomeTab> self(this);
    // Shared by the waiting row and the row of available orders, both of which lead to the orders
    // tab.
    const auto toOrders = [self] {
        if (self)
            self->openOrdersTab();
    };
    // This flag is true only if m_status holds a record, which is why the branch can read through
    // it without another test.
    if (current) {
        // The id as the record holds it, blanks included.
        const QString id = m_status->deliveringOrderId.value_or(QString());
        column->addWidget(homeTaskRow(
            u"route"_qs, l.deliveryCurrentTask(), l.currentOrder(id), l.view(), QColor::fromRgba(kRiderBlue),
            [self, id] {
                // The id was copied when the row was built, so the button opens the order named in
                // the row even if m_status has changed since.
                if (self)
                    self->openOrder(id);
            },
            u"deliveryCurrentTaskRow"_qs, this));
    } else if (m_working) {
        column->addWidget(homeTaskRow(u"radar"_qs, l.deliveryWaitingNearbyOrders(), l.deliveryNoCurrentTasks(),
                                      l.deliveryViewOrdersShort(), accent(), toOrders, u"deliveryCurrentTaskRow"_qs,
                                      this));
    } else {
        column->addWidget(homeTaskRow(
            u"radar"_qs, l.deliveryNotAcceptingOrders(), l.deliveryEnableAcceptingOrdersHint(), l.deliveryEnableShort(),
            accent(),
            [self] {
                if (self)
                    self->updateWorkingStatus(true);
            },
            u"deliveryCurrentTaskRow"_qs, this));
    }
    // Present in all three cases. With a count below 1 it shows a hint instead of the number, and
    // its button leads to the orders tab either way.
    column->addWidget(homeTaskRow(
        u"local_shipping"_qs, l.deliveryAvailableOrderList(),
        m_availableCount < 1 ? l.deliveryNoAvailableOrdersHint() : l.deliveryAvailableOrderCount(m_availableCount),
        l.deliveryGoTo(), QColor::fromRgba(kRiderLightBlue), toOrders, u"deliveryAvailableOrdersRow"_qs, this));
    return homeCard(inner, u"deliveryTaskCenterCard"_qs, this);
}

QWidget *DeliveryPageHomeTab::buildTodayStatsCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // The same fallback as in accent, but without regard to m_working: the pending tile keeps its
    // colour on and off duty.
    const QColor tertiary = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    // Reads the field it is given and shows "0" if there is no record or the record lacks the
    // field, so before the first answer the tiles look the same as on a day without orders.
    const auto count = [this](std::optional<qint64> api::DeliveryerStatsDTO::*field) {
        return QString::number(m_stats ? ((*m_stats).*field).value_or(0) : 0);
    };
    struct Tile {
        QString label;
        QString value;
        QColor colour;
        QString name;
    };
    // The order of this list is the order on the page. The name goes to the tinted box, not to the
    // number inside it.
    const QList<Tile> tiles = {
        {l.pendingOrders(), count(&api::DeliveryerStatsDTO::pendingOrders), tertiary, u"deliveryStatPending"_qs},
        {l.deliveringOrders(), count(&api::DeliveryerStatsDTO::deliveringOrders), scheme.primary,
         u"deliveryStatDelivering"_qs},
        {l.completedOrdersCount(), count(&api::DeliveryerStatsDTO::completedOrders), scheme.primary,
         u"deliveryStatCompleted"_qs},
    };
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(homeTitle(l.todayStats(), this, u"deliveryTodayStatsTitle"_qs));
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    for (const Tile &tile : tiles) {
        QWidget *box = makeRiderTintedBox(tile.colour, 0.06, 0.24, 8);
        box->setObjectName(tile.name);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(8, 8, 8, 8);
        boxColumn->addWidget(new DeliveryStatItem(tile.label, tile.value, tile.colour, this));
        row->addWidget(box, 1);
    }
    column->addLayout(row);
    return homeCard(inner, u"deliveryTodayStatsCard"_qs, this);
}

// Fixed texts with no action and no member state: the two rows describe route priority and
// exception alerts and do not vary with the rider's orders.
QWidget *DeliveryPageHomeTab::buildAiSuggestionsCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const QColor blue = QColor::fromRgba(kRiderLightBlue);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new IconLabel(u"auto_awesome"_qs, 20, blue), 0, Qt::AlignVCenter);
    top->addWidget(homeTitle(l.deliveryAiSuggestions(), this, u"deliveryAiSuggestionsTitle"_qs), 1);
    auto *info = new IconLabel(u"info_outline"_qs, 18, kitScheme(this).onSurfaceVariant);
    info->setObjectName(u"deliveryAiSuggestionsInfo"_qs);
    info->setToolTip(core::plainToolTip(l.deliveryAiSuggestionsTooltip()));
    // The tooltip appears on hovering, so the same text is also given to assistive tools as the
    // icon's name.
    info->setAccessibleName(l.deliveryAiSuggestionsTooltip());
    top->addWidget(info, 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addWidget(homeText(l.deliveryAiSuggestionsDescription(), this, u"deliveryAiSuggestionsDescription"_qs));
    column->addWidget(homeInfoRow(u"route"_qs, l.deliveryRoutePriority(), l.deliveryRoutePriorityDescription(), blue,
                                  u"deliveryRoutePriorityRow"_qs, this));
    column->addWidget(homeInfoRow(u"warning_amber"_qs, l.deliveryExceptionAlerts(),
                                  l.deliveryExceptionAlertsDescription(), QColor::fromRgba(kRiderAmber),
                                  u"deliveryExceptionAlertsRow"_qs, this));
    FrontstageCard *card = homeCard(inner, u"deliveryAiSuggestionsCard"_qs, this);
    // Must follow homeCard, which sets the plain surface colour; this replaces it with the same
    // surface under 8 percent blue.
    card->setBackgroundColor(blendOver(ThemeHelper::getSurfaceColor(this), withOpacity(blue, 0.08)));
    card->setBorderColor(withOpacity(blue, 0.28));
    return card;
}

// Two info rows, of which the earnings row alone depends on loaded data.
QWidget *DeliveryPageHomeTab::buildFulfillmentStatusCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // A missing record and a missing amount both become 0 here, so the summary always shows a
    // number. The earnings tab treats the same case differently and shows its pending settlement
    // text.
    const double earnings = m_stats ? m_stats->todayEarnings.value_or(0) : 0;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(homeTitle(l.deliveryFulfillmentStatus(), this, u"deliveryFulfillmentStatusTitle"_qs));
    column->addWidget(homeInfoRow(u"map"_qs, l.serviceArea(), l.deliveryServiceAreaDescription(),
                                  QColor::fromRgba(kRiderBlue), u"deliveryServiceAreaRow"_qs, this));
    column->addWidget(homeInfoRow(u"payments"_qs, l.deliveryEarningsSummary(),
                                  l.deliveryEarningsSummaryToday(riderTwoDecimals(earnings)),
                                  QColor::fromRgba(kRiderGreen), u"deliveryEarningsSummaryRow"_qs, this));
    return homeCard(inner, u"deliveryFulfillmentStatusCard"_qs, this);
}

// Goes through the router and names the tab in the query, so this tab needs no pointer to the page
// that holds it.
void DeliveryPageHomeTab::openOrdersTab()
{
    openRoute(m_router, u"/delivery?tab=orders"_qs, u"DeliveryPageHomeTab.orders"_qs);
}

// Passes the id to the detail route as received, with no trimming or check; the current-task row
// calls it only after hasCurrentOrder has accepted the id.
void DeliveryPageHomeTab::openOrder(const QString &orderId)
{
    openRoute(m_router, DeliveryOrderDetailRoute(orderId), u"DeliveryPageHomeTab.currentOrder"_qs);
}

} // namespace porlu::features::rider

#include "moc_delivery_page_home_tab.cpp"
