/*
 * Shows a buyer one order and carries out what the buyer chooses to do with it. A load stores its
 * answer in m_result and m_order, render() picks a view from m_loading, m_error and m_order and
 * replaces the body under the app bar, and callbacks in the cards lead back into the page's
 * handlers. Actions that change the order run under m_actions, reload it after success and report
 * with a toast. Visits to other pages await the router without that guard, so their code tests a
 * QPointer to the page before touching it again. Widget pointers such as m_content belong to the
 * current body and must not be kept across a render.
 */
#include "features/orders/presentation/user_order_detail_page.h"

#include "core/order/presentation/widgets/order_items_card.h"
#include "features/orders/presentation/widgets/order_detail_common.h"
#include "features/orders/presentation/widgets/order_dialogs.h"
#include "features/orders/presentation/widgets/user_order_detail/order_actions_card.h"
#include "features/orders/presentation/widgets/user_order_detail/order_detail_dialogs.h"
#include "features/orders/presentation/widgets/user_order_detail/order_detail_info_cards.h"
#include "features/orders/presentation/widgets/user_order_detail/order_detail_state_views.h"
#include "features/orders/presentation/widgets/user_order_detail/order_status_card.h"
#include "features/orders/presentation/widgets/user_order_detail/user_order_detail_helpers.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/order/presentation/widgets/dispute_info_card.h"
#include "core/order/presentation/widgets/order_info_rows.h"
#include "core/router/app_router.h"
#include "core/router/route_loop_fixer.h"
#include "core/router/routes.h"
#include "core/services/chat/quick_message_store.h"
#include "core/services/logistics_tracking.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/member_disputes_api.h"
#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/endpoint_support.h"
#include "porlu/api/model/order_cancel_param.h"
#include "porlu/api/model/order_confirm_param.h"
#include "porlu/api/model/refund_offer_response_param.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;
using Status = api::OrderStatusEnum;

namespace {

// Selects the branch of runSimpleAction, which takes it as an int. kRejectProof has no case of its
// own and is served by the default branch, so a value added here would send a proof rejection
// until it gets a case.
enum SimpleAction {
    kCancel,
    kCancelDigital,
    kConfirmProof,
    kRejectProof,
};

// A missing order matches no status, so callers can pass m_order without checking it first.
bool statusIn(const std::optional<api::Order> &order, std::initializer_list<Status::Value> set)
{
    if (!order)
        return false;
    for (auto value : set) {
        if (order->status.value() == value)
            return true;
    }
    return false;
}

// SHIPPED and the DELIVERY_ states that come before completion. DELIVERY_COMPLETED is left out on
// purpose of the set; confirmReceiptSet adds it.
bool inTransit(const std::optional<api::Order> &order)
{
    return statusIn(order,
                    {Status::SHIPPED, Status::DELIVERY_ASSIGNING, Status::DELIVERY_ASSIGNED,
                     Status::DELIVERY_EN_ROUTE_TO_PICKUP, Status::DELIVERY_PICKUP_DELAYED, Status::DELIVERY_PICKED_UP,
                     Status::DELIVERY_EN_ROUTE_TO_BUYER, Status::DELIVERY_DELIVERY_DELAYED});
}

// Shared by the confirm button and the shipping section, so a status added here changes both.
bool confirmReceiptSet(const std::optional<api::Order> &order)
{
    return inTransit(order) || statusIn(order, {Status::DELIVERY_COMPLETED});
}

// The context only supplies the theme for the icon colour. The button has no parent yet; the
// layout that takes it in gives it one.
QToolButton *iconButton(QWidget *context, const QString &name, const QString &icon, const QString &tooltip)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(kitIcon(icon, kitTheme(context).appBarIcon, 24));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The pointer is a by-value parameter and so lives in the coroutine's frame: a pull that arrives
// after the page has gone ends at once. fetchOrder handles its own cancellation, so this task also
// ends normally when a newer load replaces the one it waits for.
QCoro::Task<> refreshOrder(QPointer<UserOrderDetailPage> page)
{
    if (page)
        co_await page->fetchOrder();
}

QCoro::Task<> leaveOrderDetail(QPointer<AppRouter> router)
{
    if (!router)
        co_return;
    // Opened from the orders tab: back to it as the user left it (the status tab they were on), also past the
    // earlier details a return request or another change left below this one.
    const QStringList names = router->stackNames();
    // Starts at the entry under the current page and walks down over further order details. For
    // home, detail, detail the size is 3, below starts at 1, moves to 0, and the loop that follows
    // pops twice. With a single entry below is -1, so the walk is skipped and the range check
    // fails.
    qsizetype below = names.size() - 2;
    while (below > 0 && names.at(below) == UserOrderDetailRoute::name)
        --below;
    if (below >= 0 && below < names.size() - 1 && names.at(below) == UserHomeRoute::name) {
        for (qsizetype above = names.size() - 1; above > below; --above)
            router->pop();
        co_return;
    }
    // Reached when the page under the details is not UserHomeRoute, or when nothing lies under
    // them.
    co_await DetailBackNavigation::toBuyerOrders(*router);
}

} // namespace

// Builds the app bar once; render() later swaps only the widget below it. No request is sent from
// here, since the first show starts the load.
UserOrderDetailPage::UserOrderDetailPage(AppRouter &router, UserOrderDetailPageServices services, QString orderId,
                                         QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_orderId(std::move(orderId))
    , m_log(LoggerConfig::getLogger(u"UserOrderDetailPage"_qs))
{
    setObjectName(u"userOrderDetailPage"_qs);
    // A child widget fills itself with its Window colour only when this is set; without it the
    // parent would show through and the palette change below would have no effect.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);
    const auto &l10n = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Leaving runs detached, in a free function that holds just the router, because the pops it
    // makes may take this page away while it is still running.
    QToolButton *back = makeBackButton(this, l10n.backToOrderList(), [this] {
        startDetached(leaveOrderDetail(QPointer<AppRouter>(&m_router)), u"UserOrderDetailPage.back"_qs);
    });
    back->setObjectName(u"orderDetailBackButton"_qs);
    QToolButton *support = iconButton(this, u"orderDetailSupportButton"_qs, u"headset_mic"_qs, l10n.contactSupport());
    connect(support, &QToolButton::clicked, this, &UserOrderDetailPage::openHelpCenter);
    column->addWidget(AppBarBase::build(this, AppBarOptions{
                                                  .titles = l10n.details3(),
                                                  .leading = back,
                                                  .actions = {support},
                                              }));
    render();
}

// Qt delivers a show event each time the widget becomes visible again, so m_started limits the
// automatic load to the first one. Later loads come from retry, pull to refresh or an action.
void UserOrderDetailPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_load.launch(fetchOrder(), u"UserOrderDetailPage.fetchOrder"_qs);
}

// Gives 0 while the loading, error or not-found view is up, because m_content exists only inside
// the order view.
int UserOrderDetailPage::availableContentWidth() const
{
    return m_content ? m_content->width() : 0;
}

// Switches to the loading view, asks for the order and renders the outcome. m_result and m_order
// are not cleared at the start or on failure, so they keep the last order that loaded even while
// another view covers it.
QCoro::Task<> UserOrderDetailPage::fetchOrder()
{
    m_load.begin();
    m_loading = true;
    m_error.reset();
    render();
    try {
        // attempt turns a failed request into a value, which leaves Cancelled from the guard as
        // the exception handled below. That path returns without touching m_loading or rendering,
        // because the state then belongs to the newer load or the page is ending.
        auto answer = co_await m_load.guard(attempt(m_services.orders.getOrderByBuyer(m_orderId)));
        if (!answer) {
            m_log.severe(u"載入訂單詳情失敗"_qs, answer.describeForLog());
            m_error = ErrorDisplayHelper::getErrorMessage(answer.failure(), l10n::catalogue().loadOrderDetailFailed());
        } else if (!*answer) {
            // An answer without a result becomes an error, so the buyer gets the view with a
            // retry. The not-found view is for a result that arrives but carries no order.
            m_error = l10n::catalogue().orderNotExist();
        } else {
            m_result = **answer;
            m_order = m_result->order;
        }
    } catch (const Cancelled &) {
        // A newer load or the page's end dropped this one.
        co_return;
    }
    // Must be cleared before render(), which tests m_loading first and would otherwise show the
    // loading view again over the finished result.
    m_loading = false;
    render();
}

// Loading wins over an error, and an error wins over a stored order, so an order kept from an
// earlier load never hides a later failure. The body is rebuilt each time, even when the state
// stays the same.
void UserOrderDetailPage::render()
{
    LoadState next = LoadState::content;
    if (m_loading)
        next = LoadState::loading;
    else if (m_error)
        next = LoadState::error;
    else if (!m_order)
        next = LoadState::notFound;

    QWidget *body = nullptr;
    // These point into the body that is about to be deleted. Only buildOrderPage sets them again,
    // so in the other states they stay null and the null checks in arrangeGroups and
    // availableContentWidth hold.
    m_scroll = nullptr;
    m_content = nullptr;
    m_groups = nullptr;
    m_actionsCard = nullptr;
    switch (next) {
    case LoadState::loading: body = new OrderDetailLoadingView; break;
    case LoadState::error: {
        QPointer<UserOrderDetailPage> self(this);
        body = new OrderDetailErrorView(*m_error, [self] {
            if (self)
                self->m_load.launch(self->fetchOrder(), u"UserOrderDetailPage.retry"_qs);
        });
        break;
    }
    case LoadState::notFound: body = new OrderDetailNotFoundView; break;
    default: body = buildOrderPage(); break;
    }
    m_load.show(next);
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_body) {
        column->removeWidget(m_body);
        m_body->hide();
        // Deletion waits for the event loop because render() can be running inside a callback from
        // a widget of the old body, such as its retry button. Hiding it first keeps it off the
        // screen until then.
        m_body->deleteLater();
    }
    m_body = body;
    column->addWidget(m_body, 1);
}

// Needs both m_order and m_result, which it dereferences unchecked. render() calls it only in the
// content state, and fetchOrder fills m_result before it copies the order out of it.
QWidget *UserOrderDetailPage::buildOrderPage()
{
    const api::Order &order = *m_order;
    QPointer<UserOrderDetailPage> self(this);
    const auto copyOrderNumber = [self] {
        if (self && self->m_order)
            self->copyToClipboard(self->m_order->id, l10n::catalogue().orderNumber());
    };

    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"orderDetailScroll"_qs);
    // Lets the viewport follow the width of the scroll area. Without it m_content would not be
    // resized with the window and the groups would not be rearranged.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *viewport = new QWidget;
    auto *centred = new QHBoxLayout(viewport);
    centred->setContentsMargins(frontstageListPadding(this));
    m_content = new QWidget;
    m_content->setObjectName(u"orderDetailContent"_qs);
    m_content->setMaximumWidth(kMaxContentWidth);
    // Resizes of the content arrive in eventFilter, which is what drives the switch between one
    // and two columns.
    m_content->installEventFilter(this);
    // Full width up to the maximum, centred beyond it.
    centred->addStretch(0);
    centred->addWidget(m_content, 1, Qt::AlignTop);
    centred->addStretch(0);
    m_scroll->setWidget(viewport);
    auto *refresh = new RefreshIndicator(m_scroll, [self] { return refreshOrder(self); });
    refresh->setObjectName(u"orderDetailRefreshIndicator"_qs);
    holderColumn->addWidget(refresh);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // Turns a member function into a callback that does nothing once the page is gone, so the card
    // can hold it without knowing the page's lifetime.
    const auto handler = [self](void (UserOrderDetailPage::*member)()) -> std::function<void()> {
        return [self, member] {
            if (self)
                (self.data()->*member)();
        };
    };
    // Whether a dispute is offered is worked out here from the data already loaded. Pressing the
    // button checks again in runCreateDispute, which also hands over the disputes service.
    m_actionsCard = new OrderActionsCard(
        order, canCreateDisputeWithin7Days(m_order, m_result->returnRecord),
        OrderActionHandlers{
            .openSellerChat = handler(&UserOrderDetailPage::openSellerChat),
            .cancelOrder = handler(&UserOrderDetailPage::cancelOrder),
            .cancelDigitalOrder = handler(&UserOrderDetailPage::cancelDigitalOrder),
            .runAiProofValidation = handler(&UserOrderDetailPage::startAiProofValidation),
            .confirmDeliveryProof = handler(&UserOrderDetailPage::confirmDeliveryProof),
            .rejectDeliveryProof = handler(&UserOrderDetailPage::rejectDeliveryProof),
            .rateOrder = handler(&UserOrderDetailPage::rateOrder),
            .confirmReceive = handler(&UserOrderDetailPage::confirmReceive),
            .requestReturn = handler(&UserOrderDetailPage::requestReturn),
            .updateReturnShipping = handler(&UserOrderDetailPage::updateReturnShipping),
            .viewRefundDetail = handler(&UserOrderDetailPage::viewRefundDetail),
            .createDispute = handler(&UserOrderDetailPage::createDispute),
            .viewPartialRefundOffer = handler(&UserOrderDetailPage::viewPartialRefundOffer),
        },
        shouldShowConfirmReceiveButton(), m_result->availableActions, m_result->blockedActions, m_result->nextStep);
    column->addWidget(m_actionsCard);
    // The progress reads how far the order got from its delivery record, which the detail may carry beside it.
    api::Order progress = order;
    if (!progress.deliveryDetail)
        progress.deliveryDetail = m_result->deliveryDetail;
    column->addWidget(new OrderStatusCard(std::move(progress), copyOrderNumber));

    auto *main = new QWidget;
    main->setObjectName(u"orderDetailMainGroup"_qs);
    auto *mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(16);
    const std::optional<QString> storeName = order.store ? std::optional<QString>(order.store->name) : std::nullopt;
    mainColumn->addWidget(buildOrderItems(order, this, m_result->orderItems, order.product, storeName));
    // One flag for four end states, computed from m_order and passed to the summary card, which
    // does not have to know the list.
    const bool settled = statusIn(
        m_order, {Status::COMPLETED_FINAL, Status::DELIVERY_COMPLETED, Status::BUYER_CONFIRMED, Status::REFUNDED});
    mainColumn->addWidget(new OrderSummaryCard(order, settled, copyOrderNumber));
    mainColumn->addStretch(1);

    auto *side = new QWidget;
    side->setObjectName(u"orderDetailSideGroup"_qs);
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(0);
    sideColumn->addWidget(buildDisputeAndAddressSection(m_result->deliveryDetail));
    sideColumn->addWidget(buildShippingSection(order));
    sideColumn->addStretch(1);

    // A new layout starts stacked, and the first resize of m_content lets arrangeGroups turn it
    // into a row if there is room. The groups must be added as main, then side, because
    // arrangeGroups addresses them by index.
    m_groups = new QBoxLayout(QBoxLayout::TopToBottom);
    m_groups->setSpacing(16);
    m_groups->addWidget(main, 0, Qt::AlignTop);
    m_groups->addWidget(side, 0, Qt::AlignTop);
    column->addLayout(m_groups);
    column->addStretch(1);
    // An earlier body may have left this true; it has to agree with the stacked layout just made.
    m_sideBySide = false;
    // One label column through every card, as wide as its widest label.
    core::fitLabelColumn(holder, u"orderInfoRowLabel"_qs, core::kOrderInfoLabelWidth, 2 * core::kOrderInfoLabelWidth);
    return holder;
}

QWidget *UserOrderDetailPage::buildDisputeAndAddressSection(const std::optional<api::DeliveryDetail> &deliveryDetail)
{
    auto *section = new QWidget;
    section->setObjectName(u"orderDisputeAndAddressSection"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each card brings its own 16-pixel gap below it while the column's spacing stays 0, so a card
    // that is left out leaves no gap behind.
    const auto add = [column](QWidget *card) {
        column->addWidget(card);
        column->addSpacing(16);
    };
    if (statusIn(m_order, {Status::DISPUTE_OPENED, Status::DISPUTE_RESPONDED, Status::DISPUTE_RESOLVED})
        && m_result->dispute) {
        QPointer<UserOrderDetailPage> self(this);
        add(new DisputeInfoCard(
            *m_result->dispute, false,
            [self](const QString &label, const QString &value) {
                return OrderDetailCommon::buildInfoRow(self, label, value);
            },
            nullptr, disputeRefundText(m_order)));
    }
    // For an approved return the goods travel to the seller, so the seller's address takes the
    // place of the receiver and delivery cards and the section ends here.
    if (statusIn(m_order, {Status::RETURN_APPROVED})) {
        add(new SellerReturnAddressCard(m_result->returnRecord));
        return section;
    }
    add(new ReceiverInfoCard(deliveryDetail, m_order->pickupServiceType));
    if (deliveryDetail)
        add(new DeliveryInfoCard(deliveryDetail, m_order->shippingCompany));
    return section;
}

// Returns an empty widget, not null, when the status has no shipping to show, so the caller can
// add the result without a check. COMPLETED_FINAL keeps the card visible although receipt can no
// longer be confirmed from it.
QWidget *UserOrderDetailPage::buildShippingSection(const api::Order &order)
{
    auto *section = new QWidget;
    section->setObjectName(u"orderShippingSection"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!confirmReceiptSet(m_order) && !statusIn(m_order, {Status::COMPLETED_FINAL}))
        return section;
    QPointer<UserOrderDetailPage> self(this);
    // This trimmed copy is what goes to the clipboard, while the card receives the number as
    // stored. A missing number becomes an empty string.
    const QString number = order.trackingNumber.value_or(QString()).trimmed();
    column->addWidget(new ShippingInfoCard(
        order.shippingCompany, order.trackingNumber,
        [self, number] {
            if (self)
                self->copyToClipboard(number, l10n::catalogue().trackingNumber());
        },
        [self](std::optional<api::OrderShippingCompanyEnum> carrier, const QString &trackingNumber) {
            if (self)
                self->openShippingTracking(carrier, trackingNumber);
        }));
    column->addSpacing(16);
    return section;
}

// Observes the resize and passes the event on. Returning true here would swallow it before
// m_content handled it.
bool UserOrderDetailPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize)
        arrangeGroups();
    return QWidget::eventFilter(watched, event);
}

// Runs on every resize of the content, so it returns early when the direction already fits. Both
// the flag and the layout's real direction are compared, which lets a freshly built layout be
// arranged whatever the flag says.
void UserOrderDetailPage::arrangeGroups()
{
    if (!m_groups || !m_content)
        return;
    const bool row = m_content->width() >= kSideBySideFrom;
    if (row == m_sideBySide && m_groups->direction() == (row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))
        return;
    m_sideBySide = row;
    m_groups->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Index 0 is the main group and 1 the side group. In a row they share the width 6 to 5: of
    // 1100 pixels left after the gap, about 600 and 500, unless a group's size limits call for
    // something else.
    m_groups->setStretch(0, row ? 6 : 0);
    m_groups->setStretch(1, row ? 5 : 0);
    // Stacked, the groups take the full width; side by side, they split it.
    for (int i = 0; i < 2; ++i) {
        if (QLayoutItem *item = m_groups->itemAt(i))
            item->setAlignment(row ? Qt::AlignTop : Qt::Alignment());
    }
    // Changing an item's alignment does not notify the layout, so its cached geometry is dropped
    // by hand after the loop.
    m_groups->invalidate();
}

// An order without a shipping company gets no confirm button, even in a status that would
// otherwise allow it.
bool UserOrderDetailPage::shouldShowConfirmReceiveButton() const
{
    return m_order && m_order->shippingCompany && confirmReceiptSet(m_order);
}

void UserOrderDetailPage::showOrderToast(const QString &message, ToastKind kind)
{
    AppToast::show(this, message, kind, toastLook(kind).durationMs);
}

void UserOrderDetailPage::showNavError(const std::exception_ptr &error)
{
    ErrorDisplayHelper::showError(this, error, l10n::catalogue().navigationFailed());
}

// Confirm receipt: the courier's code first for a platform delivery.
void UserOrderDetailPage::confirmReceive()
{
    if (!m_order)
        return;
    // An empty optional also differs from PLATFORM_DELIVERY, so an order with no carrier takes
    // this branch and is confirmed without a code.
    if (m_order->shippingCompany != api::OrderShippingCompanyEnum::PLATFORM_DELIVERY) {
        m_actions.launch(runConfirmReceive(std::nullopt), u"UserOrderDetailPage.confirmReceive"_qs);
        return;
    }
    QPointer<UserOrderDetailPage> self(this);
    auto *dialog = new VerifyCodeDialog(this, [self](QString code) {
        if (self && !code.isEmpty())
            self->m_actions.launch(self->runConfirmReceive(std::move(code)), u"UserOrderDetailPage.confirmReceive"_qs);
    });
    dialog->open();
}

// Code after m_actions.guard uses the page without testing it, because it relies on the scope to
// stop the coroutine once the page ends. An await placed here without the guard would need a
// QPointer check, as in runPush.
QCoro::Task<> UserOrderDetailPage::runConfirmReceive(std::optional<QString> verifyCode)
{
    api::OrderConfirmParam param;
    param.orderId = m_order ? m_order->id : m_orderId;
    param.verifyCode = std::move(verifyCode);
    param.remark = u"買家確認收貨"_qs;
    auto sent = co_await m_actions.guard(attempt(m_services.orders.confirmOrder(std::move(param))));
    if (!sent) {
        m_log.severe(u"確認收貨失敗"_qs, sent.describeForLog());
        ErrorDisplayHelper::showError(this, sent.failure(), u"Failed to confirm receipt"_qs);
        co_return;
    }
    // The reload comes first so that the toast appears over the updated order. fetchOrder puts a
    // failed reload into m_error and does not throw it, so the toast still appears then: it
    // reports the confirmation, not the reload.
    co_await m_actions.guard(fetchOrder());
    showOrderToast(l10n::catalogue().orderReceivedCompleted(), ToastKind::success);
}

// A cancellation cannot be taken back: it asks first, as the order list does.
void UserOrderDetailPage::cancelOrder()
{
    QPointer<UserOrderDetailPage> self(this);
    showCancelOrderDialog(this, [self] {
        if (self)
            self->m_actions.launch(self->runSimpleAction(kCancel, std::nullopt), u"UserOrderDetailPage.cancelOrder"_qs);
    });
}

// Asks with the same dialog as cancelOrder but sends a different request, chosen by
// kCancelDigital.
void UserOrderDetailPage::cancelDigitalOrder()
{
    QPointer<UserOrderDetailPage> self(this);
    showCancelOrderDialog(this, [self] {
        if (self)
            self->m_actions.launch(self->runSimpleAction(kCancelDigital, std::nullopt),
                                   u"UserOrderDetailPage.cancelDigitalOrder"_qs);
    });
}

void UserOrderDetailPage::confirmDeliveryProof()
{
    m_actions.launch(runSimpleAction(kConfirmProof, std::nullopt), u"UserOrderDetailPage.confirmDeliveryProof"_qs);
}

void UserOrderDetailPage::rejectDeliveryProof()
{
    QPointer<UserOrderDetailPage> self(this);
    showRejectDeliveryProofDialog(this, [self](std::optional<QString> reason) {
        // No value means no rejection at all, while an empty text means a rejection without a
        // reason. So nullopt sends nothing, an empty string sends nullopt as the reason, and
        // "damaged" is sent as it is.
        if (!self || !reason)
            return;
        std::optional<QString> sent;
        if (!reason->isEmpty())
            sent = *reason;
        self->m_actions.launch(self->runSimpleAction(kRejectProof, std::move(sent)),
                               u"UserOrderDetailPage.rejectProof"_qs);
    });
}

// Each branch sends its request and sets the log line, the fallback error text and the success
// toast; the code after the switch then handles failure and success the same way for the four
// actions. Only kRejectProof uses the reason.
QCoro::Task<> UserOrderDetailPage::runSimpleAction(int action, std::optional<QString> reason)
{
    const auto &l10n = l10n::catalogue();
    // Starts as success and is overwritten only by a failure, because each answer is local to its
    // case and is gone after the switch.
    Outcome<void> sent = Outcome<void>::success();
    QString log;
    QString fallback;
    QString toast;
    switch (action) {
    case kCancel: {
        api::OrderCancelParam param;
        param.orderId = m_orderId;
        param.reason = u"用戶取消訂單"_qs;
        auto answer = co_await m_actions.guard(
            attempt(api::endpoint::expectNoResult(m_services.orders.cancelOrderWithHttpInfo(std::move(param)))));
        if (!answer)
            sent = Outcome<void>::failed(answer.failure());
        log = u"取消訂單時發生錯誤"_qs;
        fallback = u"Failed to cancel order"_qs;
        toast = l10n.orderCancelled();
        break;
    }
    case kCancelDigital: {
        auto answer = co_await m_actions.guard(
            attempt(api::endpoint::expectNoResult(m_services.orders.cancelDigitalOrderWithHttpInfo(m_orderId))));
        if (!answer)
            sent = Outcome<void>::failed(answer.failure());
        log = u"取消數位訂單時發生錯誤"_qs;
        fallback = u"Failed to cancel order"_qs;
        toast = l10n.orderCancelled();
        break;
    }
    case kConfirmProof: {
        auto answer = co_await m_actions.guard(
            attempt(api::endpoint::expectNoResult(m_services.orders.confirmDeliveryProofWithHttpInfo(m_orderId))));
        if (!answer)
            sent = Outcome<void>::failed(answer.failure());
        log = u"確認交付證明時發生錯誤"_qs;
        fallback = u"Confirmation failed"_qs;
        toast = l10n.orderDetailDeliveryProofConfirmed();
        break;
    }
    default: {
        auto answer = co_await m_actions.guard(attempt(api::endpoint::expectNoResult(
            m_services.orders.rejectDeliveryProofWithHttpInfo(m_orderId, std::move(reason)))));
        if (!answer)
            sent = Outcome<void>::failed(answer.failure());
        log = u"拒絕交付證明時發生錯誤"_qs;
        fallback = u"Rejection failed"_qs;
        toast = l10n.orderDetailDeliveryProofRejected();
        break;
    }
    }
    // On failure the order is not reloaded and the page stays as it was, so the buyer can try the
    // action again.
    if (!sent) {
        m_log.severe(log, sent.describeForLog());
        ErrorDisplayHelper::showError(this, sent.failure(), fallback);
        co_return;
    }
    co_await m_actions.guard(fetchOrder());
    showOrderToast(toast, ToastKind::success);
}

void UserOrderDetailPage::startAiProofValidation()
{
    // The proof id is copied into the coroutine's argument, so a reload that replaces m_order
    // during the wait does not change which proof is checked.
    if (!m_order || !m_order->latestProofId) {
        showOrderToast(l10n::catalogue().orderDetailNoDeliveryProofToValidate());
        return;
    }
    m_actions.launch(runAiProofValidation(*m_order->latestProofId), u"UserOrderDetailPage.aiProofValidation"_qs);
}

QCoro::Task<> UserOrderDetailPage::runAiProofValidation(qint64 proofId)
{
    // Closed as this dialog, never by popping a navigator: a page beneath must not go with it.
    QPointer<QDialog> loading = showAiProofLoadingDialog(this);
    // The pointer is tested because the dialog may already have been destroyed during the wait.
    const auto close = [&loading] {
        if (loading) {
            loading->done(QDialog::Accepted);
            loading->deleteLater();
        }
    };
    auto answer = co_await m_actions.guard(attempt(m_services.orders.aiValidateProof(m_orderId, proofId)));
    close();
    if (!answer) {
        m_log.severe(u"AI proof validation failed"_qs, answer.describeForLog());
        ErrorDisplayHelper::showError(this, answer.failure(), u"AI verification failed"_qs);
        co_return;
    }
    // The request went through but brought no validation result, so there is nothing to show in
    // the result dialog and a retry-later message is used.
    if (!*answer) {
        showOrderToast(u"AI verification failed. Please try again later."_qs, ToastKind::error);
        co_return;
    }
    showAiValidationResultDialog(this, **answer);
}

void UserOrderDetailPage::viewPartialRefundOffer()
{
    if (!m_order)
        return;
    // An offer without an amount of its own falls back to the full order amount.
    const double amount = (m_order->refundAmount ? *m_order->refundAmount : m_order->orderAmount).toDouble();
    // Without an expiry from the server, the offer is taken to end one dispute window after the
    // last update. The window is in seconds and the timestamp in microseconds, hence the factor: a
    // window of 60 seconds would add 60,000,000. The UTC flag of updatedAt is carried over.
    const api::WireDateTime expiry =
        m_order->refundOfferExpiresAt
            ? *m_order->refundOfferExpiresAt
            : api::WireDateTime::fromMicrosecondsSinceEpoch(m_order->updatedAt.microsecondsSinceEpoch()
                                                                + kDisputeWindowSeconds * 1000 * 1000,
                                                            m_order->updatedAt.isUtc());
    QPointer<UserOrderDetailPage> self(this);
    // Closing the dialog without a choice gives no value and sends nothing; false is a real answer
    // and rejects the offer.
    showPartialRefundOfferDialog(this, expiry, amount, [self](std::optional<bool> accepted) {
        if (self && accepted)
            self->m_actions.launch(self->runRefundOfferAnswer(*accepted), u"UserOrderDetailPage.refundOffer"_qs);
    });
}

QCoro::Task<> UserOrderDetailPage::runRefundOfferAnswer(bool accepted)
{
    QPointer<UserOrderDetailPage> self(this);
    // Replaces the order view with the loading view while the answer is on its way, so the offer
    // cannot be answered a second time from the actions card.
    m_loading = true;
    render();
    api::RefundOfferResponseParam param;
    param.accepted = accepted;
    auto sent = co_await m_actions.guard(attempt(m_services.orders.respondToRefundOffer(m_orderId, param)));
    const auto &l10n = l10n::catalogue();
    if (sent) {
        if (accepted)
            showOrderToast(l10n.refundOfferAccepted(), ToastKind::success);
        else
            showOrderToast(l10n.refundOfferRejected());
        co_await m_actions.guard(fetchOrder());
    } else {
        m_log.severe(u"Failed to respond to partial refund offer"_qs, sent.describeForLog());
        // Retry opens the offer dialog again and does not resend the old answer. The callback
        // holds the QPointer because the toast may outlast the page.
        AppToast::error(this, refundOfferErrorMessage(sent.failure(), l10n),
                        ToastAction{
                            .label = l10n.walletRetry(),
                            .onPressed =
                                [self] {
                                    if (self)
                                        self->viewPartialRefundOffer();
                                },
                        });
    }
    // After a successful answer the reload has normally cleared m_loading already. After a failure
    // nothing else does, and this brings back the order as last loaded.
    if (m_loading) {
        m_loading = false;
        render();
    }
}

void UserOrderDetailPage::createDispute()
{
    m_actions.launch(runCreateDispute(), u"UserOrderDetailPage.createDispute"_qs);
}

QCoro::Task<> UserOrderDetailPage::runCreateDispute()
{
    QPointer<UserOrderDetailPage> self(this);
    // Arguments built before the wait: no temporary lives across it.
    std::optional<api::OrderReturnRecord> record;
    if (m_result)
        record = m_result->returnRecord;
    auto check = canCreateDispute(m_order, std::move(record), m_services.disputes, m_orderId);
    const bool allowed = co_await m_actions.guard(std::move(check));
    if (!allowed) {
        showOrderToast(l10n::catalogue().disputeCreateUnavailable(), ToastKind::warning);
        co_return;
    }
    QPointer<AppRouter> router(&m_router);
    PageRouteInfo route = DisputeRequestRoute(m_orderId);
    // This waits for as long as the dispute page stays open and is not guarded, so the page is
    // tested before any member is used again.
    auto result = co_await attempt(router->push(std::move(route)));
    if (!self)
        co_return;
    if (!result) {
        showNavError(result.failure());
        co_return;
    }
    // The type is checked as well because toBool() also accepts other types: a non-empty string
    // such as "done" would count as true. Only a real true from the dispute page leads to a reload
    // and the success toast.
    if (result->typeId() == QMetaType::Bool && result->toBool()) {
        auto reloaded = co_await m_actions.guard(attempt(fetchOrder()));
        if (!reloaded) {
            showNavError(reloaded.failure());
            co_return;
        }
        showOrderToast(l10n::catalogue().disputeCreatedSuccessfully(), ToastKind::success);
    }
}

void UserOrderDetailPage::rateOrder()
{
    if (!m_order)
        return;
    startDetached(runRateOrder(), u"UserOrderDetailPage.rateOrder"_qs);
}

// Dereferences m_order without a check, so it must be started through rateOrder, which makes one.
// Once the rating page closes, the order is reloaded whatever that page returned.
QCoro::Task<> UserOrderDetailPage::runRateOrder()
{
    QPointer<UserOrderDetailPage> self(this);
    QPointer<AppRouter> router(&m_router);
    PageRouteInfo route = OrderRatingRoute(m_order->id);
    auto closed = co_await attempt(router->push(std::move(route)));
    if (!self)
        co_return;
    if (!closed) {
        showNavError(closed.failure());
        co_return;
    }
    co_await fetchOrder();
}

// Common path for visits whose result does not matter. The route and log text are taken by value
// so that they outlive the caller, which returns while the other page is still open.
QCoro::Task<> UserOrderDetailPage::runPush(PageRouteInfo route, QString failureLog)
{
    QPointer<UserOrderDetailPage> self(this);
    QPointer<AppRouter> router(&m_router);
    auto pushed = co_await attempt(router->push(std::move(route)));
    if (pushed)
        co_return;
    // The logger is looked up again because m_log is a member and the page may be gone by now. An
    // empty text skips the log entry but not the message to the buyer.
    if (!failureLog.isEmpty())
        LoggerConfig::getLogger(u"UserOrderDetailPage"_qs).severe(failureLog, pushed.describeForLog());
    if (self)
        showNavError(pushed.failure());
}

void UserOrderDetailPage::requestReturn()
{
    startDetached(runPush(RefundRequestRoute(m_orderId), u"導航到退貨申請頁面失敗"_qs),
                  u"UserOrderDetailPage.requestReturn"_qs);
}

void UserOrderDetailPage::updateReturnShipping()
{
    startDetached(runPush(ReturnShippingRoute(m_orderId), QString()), u"UserOrderDetailPage.returnShipping"_qs);
}

void UserOrderDetailPage::viewRefundDetail()
{
    // The refund detail page opens on this result without asking the server again.
    if (m_result)
        RefundDetailCache::set(m_orderId, *m_result);
    startDetached(runPush(RefundDetailRoute(m_orderId), QString()), u"UserOrderDetailPage.refundDetail"_qs);
}

void UserOrderDetailPage::openSellerChat()
{
    if (!m_order)
        return;
    // Stored under the seller's id before the chat opens, so the messages for this order are in
    // place when the chat page looks for them.
    QuickMessageStore::instance().setQuickMessages(
        m_order->sellerId, QuickMessages::getOrderQuickMessages(l10n::catalogue(), m_order->id));
    startDetached(runPush(NewChatRoute(QString::number(m_order->sellerId)), QString()),
                  u"UserOrderDetailPage.sellerChat"_qs);
}

void UserOrderDetailPage::openHelpCenter()
{
    startDetached(runHelpCenter(), u"UserOrderDetailPage.helpCenter"_qs);
}

// Kept apart from runPush because a failure here shows the customer support message in place of
// the general navigation error.
QCoro::Task<> UserOrderDetailPage::runHelpCenter()
{
    QPointer<UserOrderDetailPage> self(this);
    QPointer<AppRouter> router(&m_router);
    PageRouteInfo route = HelpCenterRoute();
    auto pushed = co_await attempt(router->push(std::move(route)));
    if (!pushed && self)
        AppToast::error(this, l10n::catalogue().customerSupportUnavailable());
}

void UserOrderDetailPage::openShippingTracking(std::optional<api::OrderShippingCompanyEnum> carrier,
                                               QString trackingNumber)
{
    m_actions.launch(runShippingTracking(carrier, std::move(trackingNumber)), u"UserOrderDetailPage.tracking"_qs);
}

QCoro::Task<> UserOrderDetailPage::runShippingTracking(std::optional<api::OrderShippingCompanyEnum> carrier,
                                                       QString trackingNumber)
{
    // A missing carrier becomes a default CarrierValue. The same value goes to the query and to
    // the hint, so the hint always matches the carrier that was tried.
    const CarrierValue value = carrier ? CarrierValue(*carrier) : CarrierValue();
    const bool opened = co_await m_actions.guard(m_services.tracking.queryTracking(value, std::move(trackingNumber)));
    if (!opened)
        showOrderToast(LogisticsTrackingService::getTrackingHint(value));
}

// Only the text reaches the clipboard; the label just names it in the confirmation. Without a
// clipboard the buyer sees an error and no confirmation.
void UserOrderDetailPage::copyToClipboard(const QString &text, const QString &label)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        m_log.warning(u"複製到剪貼板失敗: "_qs + u"no clipboard"_qs);
        ErrorDisplayHelper::showErrorMessage(this, u"Copy failed"_qs);
        return;
    }
    clipboard->setText(text);
    AppToast::success(this, l10n::catalogue().copiedLabelToClipboard(label));
}

} // namespace porlu::features::orders

#include "moc_user_order_detail_page.cpp"
