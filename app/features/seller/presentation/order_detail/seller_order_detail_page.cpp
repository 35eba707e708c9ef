/*
 * Builds the page for a single order and swaps its body whenever its state changes. Loads and
 * running actions set flags, the error text or the stored order; a full redraw then picks one
 * state from these and replaces the old body. Callbacks handed to the cards, the actions and the
 * pull indicator reach the page through a guarded pointer, because they may run after it is gone.
 * The two card groups are placed by hand, without a layout, so the code that measures them and the
 * code that places them must use the same arithmetic.
 */
#include "features/seller/presentation/order_detail/seller_order_detail_page.h"

#include "features/seller/presentation/order_detail/seller_order_action_card.h"
#include "features/seller/presentation/order_detail/seller_order_info_cards.h"
#include "features/seller/presentation/orders/seller_order_status_card.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/order/presentation/widgets/dispute_info_card.h"
#include "core/order/presentation/widgets/order_detail_error_content.h"
#include "core/order/presentation/widgets/order_info_rows.h"
#include "core/router/app_router.h"
#include "core/router/route_loop_fixer.h"
#include "core/router/routes.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"
#include "porlu/api/api/member_orders_api.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;
using Status = api::OrderStatusEnum;

namespace {

// Space between cards, in the skeleton and the content alike. SellerOrderDetailGroups::kGap, also
// 16, separates the two groups when they are stacked, so changing one without the other makes the
// column uneven.
constexpr int kSellerDetailGap = 16;

// A free coroutine that takes its pointer by value, so the check runs on a copy kept in its own
// frame. With the page gone it completes at once without loading.
QCoro::Task<> reloadSellerOrderDetail(QPointer<SellerOrderDetailPage> page)
{
    if (page)
        co_await page->loadOrderDetails();
}

QCoro::Task<> leaveSellerOrderDetail(QPointer<AppRouter> router)
{
    if (!router)
        co_return;
    // Opened from the seller workspace: back to it as the seller left it (the status tab they were on), as the
    // buyer's order detail does.
    const QStringList names = router->stackNames();
    // The size check keeps the index from going below zero. With the workspace under this page the
    // stack has at least two names and the last but one matches, so a pop is enough; a page opened
    // alone has a stack of one and goes on to the navigation below.
    if (names.size() > 1 && names.at(names.size() - 2) == SellerHomeRoute::name) {
        router->pop();
        co_return;
    }
    co_await DetailBackNavigation::toSellerOrders(*router);
}

// A column of widgets 16 apart, each as wide as the column.
QWidget *sellerDetailGroup(const QString &objectName, const QList<QWidget *> &cards)
{
    // Created without a parent: the caller has to put the group into another widget, which then
    // owns it. The cards become its children as they are added.
    auto *group = new QWidget;
    group->setObjectName(objectName);
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSellerDetailGap);
    for (QWidget *card : cards)
        column->addWidget(card);
    return group;
}

// The page's own frame around one of its states: the surface colour and the list padding, the content
// centred and at most 980 wide.
QScrollArea *sellerDetailScroll(QWidget *content, const QWidget *context, const QString &objectName)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *viewport = new QWidget;
    auto *row = new QHBoxLayout(viewport);
    row->setContentsMargins(frontstageListPadding(context, 16, 16, 16));
    // The cap and the stretches work together. The content has the only non-zero stretch, so it
    // takes the width first; what is left once it reaches its maximum goes to the two empty sides.
    // With 1400 between the margins it gets 980 and each side 210; with 700 it gets all of it.
    content->setMaximumWidth(SellerOrderDetailPage::kMaxContentWidth);
    row->addStretch(0);
    row->addWidget(content, 1, Qt::AlignTop);
    row->addStretch(0);
    scroll->setWidget(viewport);
    return scroll;
}

} // namespace

// ---- Skeleton ----

SellerSkeletonCard::SellerSkeletonCard(int lineCount, bool showItemRow, QWidget *parent)
    : QWidget(parent)
    , m_lineCount(lineCount)
    , m_showItemRow(showItemRow)
{
    setObjectName(u"sellerSkeletonCard"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SkeletonLoading(116, 22, 8, {}, content), 0, Qt::AlignLeft);
    column->addSpacing(16);
    // The item row replaces the text lines, so lineCount has no effect on the drawing when
    // showItemRow is set.
    if (showItemRow) {
        auto *item = new QWidget(content);
        item->setObjectName(u"sellerSkeletonItemRow"_qs);
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        row->addWidget(new SkeletonLoading(60, 60, 8, {}, item), 0, Qt::AlignTop);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(8);
        lines->addWidget(new SkeletonLoading(kInfinite, 16, 6, {}, item));
        lines->addWidget(new SkeletonLoading(kInfinite, 14, 6, QMargins(0, 0, 84, 0), item));
        lines->addStretch(1);
        row->addLayout(lines, 1);
        column->addWidget(item);
    } else {
        for (int i = 0; i < lineCount; ++i) {
            if (i > 0)
                column->addSpacing(8);
            // The right margins alternate so that the lines look like text of uneven length: four
            // lines get 48, 120, 48 and 120.
            auto *line = new SkeletonLoading(kInfinite, 14, 6, QMargins(0, 0, i % 2 == 0 ? 48 : 120, 0), content);
            line->setObjectName(u"sellerSkeletonLine"_qs);
            column->addWidget(line);
        }
    }
    auto *card = new FrontstageCard(content, this);
    card->setPadding(QMargins(16, 16, 16, 16));
    outer->addWidget(card);
}

SellerOrderDetailSkeleton::SellerOrderDetailSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sellerOrderDetailSkeleton"_qs);
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSellerDetailGap);
    column->addWidget(new SellerSkeletonCard(3, false, list));
    column->addWidget(new SellerSkeletonCard(4, false, list));
    column->addWidget(new SellerSkeletonCard(0, true, list));
    column->addWidget(new SellerSkeletonCard(4, false, list));
    column->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The same frame as the loaded content, so the placeholders occupy the same column as the
    // cards that replace them.
    layout->addWidget(sellerDetailScroll(list, parent, u"sellerOrderDetailSkeletonScroll"_qs));
}

// ---- SellerOrderDetailGroups ----

namespace {

// A plain QWidget answers -1 from heightForWidth when nothing in it depends on the width, which
// would spoil the sums and placements below, so the size hint stands in for such a group.
int sellerGroupHeight(const QWidget *group, int width)
{
    return group->hasHeightForWidth() ? group->heightForWidth(width) : group->sizeHint().height();
}

} // namespace

// Takes ownership of both groups, neither of which may be null. No layout is installed here, so
// place() alone gives them their geometry.
SellerOrderDetailGroups::SellerOrderDetailGroups(QWidget *left, QWidget *right, QWidget *parent)
    : QWidget(parent)
    , m_left(left)
    , m_right(right)
{
    setObjectName(u"sellerOrderDetailGroups"_qs);
    m_left->setParent(this);
    m_right->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells an enclosing layout that the height depends on the width. Without it the layout could
    // settle on the height from sizeHint, which belongs to another width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize SellerOrderDetailGroups::sizeHint() const
{
    // The hint is as wide as the wider group, not their sum. For hints of 400 and 500 it is 500,
    // which is below 820, so the height is that of the stacked form.
    const int width = qMax(m_left->sizeHint().width(), m_right->sizeHint().width());
    return QSize(width, heightForWidth(width));
}

QSize SellerOrderDetailGroups::minimumSizeHint() const
{
    // The groups can always be stacked, so the wider one sets the smallest width. The height is
    // left at 0 because heightForWidth gives the real one.
    const int width = qMax(m_left->minimumSizeHint().width(), m_right->minimumSizeHint().width());
    return QSize(width, 0);
}

int SellerOrderDetailGroups::heightForWidth(int width) const
{
    if (!sideBySideAt(width))
        return sellerGroupHeight(m_left, width) + kGap + sellerGroupHeight(m_right, width);
    // The right group takes the remainder instead of its own two fifths, so rounding loses no
    // pixel. At a width of 980 the left gets 964 * 3 / 5 = 578 and the right 386, and 578 + 16 +
    // 386 is 980 again. place() repeats this split; if the two differ, the cards are cut off or
    // leave empty space.
    const int leftWidth = (width - kGap) * 3 / 5;
    return qMax(sellerGroupHeight(m_left, leftWidth), sellerGroupHeight(m_right, width - kGap - leftWidth));
}

bool SellerOrderDetailGroups::event(QEvent *event)
{
    // A card that grew or shrank asks its group, which asks here: the height follows the cards.
    if (event->type() == QEvent::LayoutRequest) {
        // Both calls are needed. updateGeometry makes the enclosing layout ask for the height
        // again, but no resize follows when the total stays the same, as when the shorter of two
        // groups side by side grows a little; place() covers that case.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void SellerOrderDetailGroups::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Sets each group to the height its own width asks for, aligned at the top, so the shorter of two
// groups side by side is not stretched. Stacked, a left group 300 high puts the right one at y =
// 316.
void SellerOrderDetailGroups::place()
{
    const int w = width();
    if (!sideBySideAt(w)) {
        const int leftHeight = sellerGroupHeight(m_left, w);
        m_left->setGeometry(0, 0, w, leftHeight);
        m_right->setGeometry(0, leftHeight + kGap, w, sellerGroupHeight(m_right, w));
        return;
    }
    const int leftWidth = (w - kGap) * 3 / 5;
    const int rightWidth = w - kGap - leftWidth;
    m_left->setGeometry(0, 0, leftWidth, sellerGroupHeight(m_left, leftWidth));
    m_right->setGeometry(leftWidth + kGap, 0, rightWidth, sellerGroupHeight(m_right, rightWidth));
}

// ---- SellerOrderDetailPage ----

SellerOrderDetailPage::SellerOrderDetailPage(AppRouter &router, SellerOrderDetailPageServices services, QString orderId,
                                             QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_orderId(std::move(orderId))
    , m_log(LoggerConfig::getLogger(u"SellerOrderDetailPage"_qs))
{
    setObjectName(u"sellerOrderDetailPage"_qs);
    // A child widget does not paint its window colour by itself, so the palette set below would
    // not show without this.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Leaving can destroy the page while the task is still running, so the task runs detached,
    // outside the page's own scopes, and carries nothing but a guarded pointer to the router.
    QToolButton *back = makeBackButton(this, l10n.backToOrderList(), [this] {
        // The workspace's orders tab takes this page's place, whatever opened it.
        startDetached(leaveSellerOrderDetail(QPointer<AppRouter>(&m_router)), u"SellerOrderDetailPage.back"_qs);
    });
    back->setObjectName(u"sellerOrderDetailBackButton"_qs);
    m_title = makePlainLabel(l10n.orderDetailTitle(m_orderId), UIText::headingSmall(this));
    m_title->setObjectName(u"sellerOrderDetailTitle"_qs);
    column->addWidget(AppBarBase::build(this, AppBarOptions{.titleWidget = m_title, .leading = back}));

    // The coroutine runs up to its first await right here and draws the skeleton on the way. The
    // layout and m_title therefore have to exist before this line, as render() uses both.
    m_load.launch(loadOrderDetails(), u"SellerOrderDetailPage.loadOrderDetails"_qs);
    subscribeToOrderEvents();
}

// The guarded pointers held by callbacks turn null only in the base class destructors, after this
// body has run. Until then m_closing is what tells the action hooks that the page is on its way
// out.
SellerOrderDetailPage::~SellerOrderDetailPage()
{
    // Dialogs going down with the page end their operations; none of them may touch the page any more.
    m_closing = true;
    // The event handlers hold a bare this, so they are dropped before the rest of the page is torn
    // down.
    m_subscriptions.clear();
}

const QStringList &SellerOrderDetailPage::eventTypes()
{
    static const QStringList types{u"ORDER_STATUS_CHANGED"_qs, u"PAYMENT_RECEIVED"_qs, u"SHIPPING_UPDATE"_qs,
                                   u"ORDER_CANCELLED"_qs, u"ORDER_UPDATE"_qs};
    return types;
}

void SellerOrderDetailPage::subscribeToOrderEvents()
{
    // Dropping the old subscriptions first means that a repeated call replaces them; otherwise one
    // event would start several reloads.
    m_subscriptions.clear();
    if (!m_services.events)
        return;
    for (const QString &type : eventTypes()) {
        // Which order the event names is not read: any order's change reloads this one.
        m_subscriptions.push_back(
            m_services.events->getEventStream(type).listen([this](const api::Json &) { reload(); }, {}, this));
    }
}

// Starts a load without waiting for it, for callers that are not coroutines. Code that has to know
// when the load is over awaits loadOrderDetails() instead.
void SellerOrderDetailPage::reload()
{
    m_load.launch(loadOrderDetails(), u"SellerOrderDetailPage.reload"_qs);
}

// Draws twice: first the skeleton, then the outcome. A failure becomes error text instead of an
// exception, so those awaiting the load carry on after it either way.
QCoro::Task<> SellerOrderDetailPage::loadOrderDetails()
{
    // A newer load drops this one at its await: only the newest answer is stored, and only it ends the
    // skeleton.
    m_load.begin();
    // Set before render(), which reads it through isLoading(). The old error is cleared as well,
    // so that a retry which succeeds does not end on the earlier message.
    m_loadRunning = true;
    m_error.reset();
    render();
    try {
        auto answer = co_await m_load.guard(attempt(m_services.orders.getOrderBySeller(m_orderId)));
        if (!answer) {
            m_log.warning(u"Failed to load the seller's order detail"_qs, answer.describeForLog());
            // The order from an earlier load is kept, but render() puts the error ahead of it, so
            // a failed reload shows the message and not the old cards.
            m_error = ErrorDisplayHelper::getErrorMessage(answer.failure(), l10n::catalogue().orderDetailLoadFailed());
        } else if (*answer) {
            // The result and the order are stored together, so a set m_order implies a set
            // m_orderResult. buildContent() dereferences both on the strength of that. An empty
            // answer changes neither.
            m_orderResult = **answer;
            m_order = m_orderResult->order;
        }
    } catch (const Cancelled &) {
        // m_loadRunning stays true on purpose: the newer load has set it for itself and clears it
        // when done. Clearing or drawing here would end the skeleton too early, or touch a page
        // that is going away.
        co_return;
    }
    // Cleared before the redraw, or render() would choose the skeleton again.
    m_loadRunning = false;
    render();
}

// Kept apart from m_loadRunning because the two can overlap. When an action reloads the order
// while it still counts as running, the end of the load does not uncover the cards; the skeleton
// goes once both flags are false.
void SellerOrderDetailPage::setActionRunning(bool running)
{
    m_actionRunning = running;
    render();
}

SellerOrderDetailActions SellerOrderDetailPage::actions()
{
    // An operation may wait on a dialog or a request for longer than the page lives, so the hooks
    // hold a guarded pointer and test it on each call.
    QPointer<SellerOrderDetailPage> self(this);
    return SellerOrderDetailActions(QPointer<QWidget>(this),
                                    SellerOrderDetailActionServices{
                                        .orders = m_services.orders,
                                        .disputes = m_services.disputes,
                                        .uploads = m_services.uploads,
                                        .picker = m_services.picker,
                                        .launcher = m_services.launcher,
                                        .router = m_router,
                                    },
                                    SellerOrderDetailPageHooks{
                                        .getOrderResult = [self]() -> std::optional<api::OrderQueryResult> {
                                            // Read at the time of the call, so an operation that
                                            // has just reloaded gets the new result and not the
                                            // one it started with.
                                            return self ? self->m_orderResult : std::nullopt;
                                        },
                                        .reload = [self] { return reloadSellerOrderDetail(self); },
                                        .setLoading =
                                            [self](bool loading) {
                                                // Changing the flag redraws the page, which must not
                                                // happen once its destructor has begun, even though
                                                // the pointer is still set at that point.
                                                if (self && !self->m_closing)
                                                    self->setActionRunning(loading);
                                            },
                                        .isMounted = [self] { return self && !self->m_closing; },
                                    });
}

void SellerOrderDetailPage::launchAction(QCoro::Task<> task, const QString &context)
{
    // Actions have a scope separate from m_load, so a load that begins during an action drops the
    // previous load and not the action.
    m_actions.launch(std::move(task), context);
}

// Rebuilds the whole body on each call instead of updating it. Pointers to widgets of the body,
// such as actionCard(), are therefore good only until the next call.
void SellerOrderDetailPage::render()
{
    // The order of these tests is the priority: loading hides an error, an error hides an order
    // loaded earlier, and content is left only when m_order is set.
    LoadState next = LoadState::content;
    if (isLoading())
        next = LoadState::loading;
    else if (m_error)
        next = LoadState::error;
    else if (!m_order)
        next = LoadState::notFound;
    // Before an order has come the title shows the id the page was opened with, afterwards the id
    // in the order itself.
    m_title->setText(l10n::catalogue().orderDetailTitle(m_order ? m_order->id : m_orderId));

    QWidget *body = nullptr;
    // These point into the body that is about to be deleted. They are reset for all states, and
    // buildContent() sets them again where it applies.
    m_column = nullptr;
    m_groups = nullptr;
    m_actionCard = nullptr;
    switch (next) {
    case LoadState::loading: body = new SellerOrderDetailSkeleton(this); break;
    case LoadState::error: {
        QPointer<SellerOrderDetailPage> self(this);
        body = new OrderDetailErrorContent(*m_error, [self] {
            if (self)
                self->reload();
        });
        break;
    }
    case LoadState::notFound: {
        QLabel *missing = makePlainLabel(l10n::catalogue().orderNotExist(), UIText::bodyMedium(this));
        missing->setObjectName(u"sellerOrderDetailNotFound"_qs);
        missing->setAlignment(Qt::AlignCenter);
        body = missing;
        break;
    }
    default: body = buildContent(); break;
    }
    // Records the state that shown() reports, so it has to match the body chosen above.
    m_load.show(next);
    // The cast holds because the constructor installs a QVBoxLayout and nothing here replaces it.
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_body) {
        // deleteLater() frees the old body only once control is back in the event loop. Taken out
        // of the layout and hidden now, it cannot appear beside the new one until then.
        column->removeWidget(m_body);
        // A button of the old body may be the sender of what redraws.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    column->addWidget(m_body, 1);
}

QWidget *SellerOrderDetailPage::buildContent()
{
    // These references point to members that the next load overwrites, so they serve only while
    // the cards are being built. The callbacks below do not capture them; they use what the card
    // passes in.
    const api::Order &order = *m_order;
    const api::OrderQueryResult &result = *m_orderResult;
    QPointer<SellerOrderDetailPage> self(this);

    m_column = new QWidget;
    m_column->setObjectName(u"sellerOrderDetailColumn"_qs);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SellerOrderStatusCard(order, result.nextStep, this));
    column->addSpacing(kSellerDetailGap);

    QList<QWidget *> left;
    left << new SellerOrderProductInfoCard(
        order,
        [self](const QString &address) {
            if (self)
                self->actions().openPurchaseUrl(address);
        },
        this);
    if (result.deliveryDetail)
        left << new SellerOrderDeliveryInfoCard(order, *result.deliveryDetail, this);
    // The status alone decides whether there is a place for the dispute; buildDisputeInfoCard()
    // decides whether a card or an empty widget fills it.
    if (order.status.value() == Status::DISPUTE_OPENED || order.status.value() == Status::DISPUTE_RESPONDED)
        left << buildDisputeInfoCard();

    QList<QWidget *> right;
    right << new SellerOrderInfoCard(
        order,
        [self](const QString &text, const QString &label) {
            if (self)
                self->actions().copyToClipboard(text, label);
        },
        this);
    right << new SellerOrderBuyerInfoCard(
        order,
        [self](const api::Order &buyerOrder) {
            if (self)
                self->actions().contactBuyer(buyerOrder);
        },
        this);
    right << new SellerOrderSummaryCard(order, this);
    if (SellerOrderActionCard::canShow(order, result.availableActions, result.blockedActions)) {
        using Operation = QCoro::Task<> (SellerOrderDetailActions::*)(api::Order) const;
        // Turns a member operation into a card callback. A click creates the operations anew and
        // launches the chosen one with the order the card hands over. The name is kept as a bare
        // pointer, so it has to be a string literal or something that lives as long.
        const auto run = [self](Operation operation, const char *name) {
            return [self, operation, name](const api::Order &actionOrder) {
                if (self)
                    self->launchAction((self->actions().*operation)(actionOrder), QString::fromLatin1(name));
            };
        };
        m_actionCard = new SellerOrderActionCard(
            order,
            SellerOrderActionCallbacks{
                .onSubmitDeliveryProof =
                    run(&SellerOrderDetailActions::submitDeliveryProof, "SellerOrderDetailPage.submitDeliveryProof"),
                .onShip = run(&SellerOrderDetailActions::shipOrder, "SellerOrderDetailPage.shipOrder"),
                .onCancel = run(&SellerOrderDetailActions::cancelOrder, "SellerOrderDetailPage.cancelOrder"),
                .onReviewReturn = run(&SellerOrderDetailActions::reviewReturn, "SellerOrderDetailPage.reviewReturn"),
                .onReplyDispute = run(&SellerOrderDetailActions::replyDispute, "SellerOrderDetailPage.replyDispute"),
                .onConfirmReturnReceived = run(&SellerOrderDetailActions::confirmReturnReceived,
                                               "SellerOrderDetailPage.confirmReturnReceived"),
            },
            result.availableActions, result.blockedActions, this, result.dispute.has_value());
        right << m_actionCard;
    }

    // The left group comes first, so on a narrow page the products, delivery and dispute stand
    // above the order, buyer, summary and actions.
    m_groups = new SellerOrderDetailGroups(sellerDetailGroup(u"sellerOrderDetailLeftGroup"_qs, left),
                                           sellerDetailGroup(u"sellerOrderDetailRightGroup"_qs, right), m_column);
    column->addWidget(m_groups);
    column->addStretch(1);

    auto *holder = new QWidget;
    holder->setObjectName(u"sellerOrderDetailContent"_qs);
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroll = sellerDetailScroll(m_column, this, u"sellerOrderDetailScroll"_qs);
    // A pull starts a load, whose first redraw already schedules this indicator for deletion with
    // the rest of the body. The callback therefore depends on the page pointer and on nothing in
    // the body.
    auto *refresh = new RefreshIndicator(
        scroll, [self] { return reloadSellerOrderDetail(self); }, nullptr, 2.5);
    refresh->setObjectName(u"sellerOrderDetailRefreshIndicator"_qs);
    holderColumn->addWidget(refresh);
    // One label column through every card, as wide as its widest label.
    fitLabelColumn(holder, u"orderInfoRowLabel"_qs, kOrderInfoLabelWidth, 2 * kOrderInfoLabelWidth);
    return holder;
}

// Called from buildContent() only, where m_orderResult is known to be set. The dispute can still
// be absent although the status says one is open.
QWidget *SellerOrderDetailPage::buildDisputeInfoCard()
{
    if (!m_orderResult->dispute) {
        // Nothing to show, yet the gap before it stays, as for the card.
        auto *none = new QWidget;
        none->setObjectName(u"sellerOrderNoDisputeRecord"_qs);
        none->setFixedSize(0, 0);
        return none;
    }
    QPointer<SellerOrderDetailPage> self(this);
    return new DisputeInfoCard(
        *m_orderResult->dispute, true,
        [self](const QString &label, const QString &value) { return buildInfoRow(self, label, value); }, nullptr,
        disputeRefundText(m_order));
}

bool SellerOrderDetailPage::groupsSideBySide() const
{
    // False as well while a state without groups is shown, since render() has then reset the
    // pointer.
    return m_groups && m_groups->isSideBySide();
}

} // namespace porlu::features::seller

#include "moc_seller_order_detail_page.cpp"
