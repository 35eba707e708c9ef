/*
 * Shows a seller the return request of one order and sends the decision to approve or reject it.
 * The first showEvent starts fetchOrder, which stores the record or an error text; render then
 * swaps the body between skeleton, error panel and content. The cards are rebuilt from
 * m_orderDetail with each new content body, so refreshButtons has to put the running state back
 * onto new buttons. Decisions start in dialogs that share m_texts with the page. runApprove and
 * rejectRefund send them under m_actions, apart from the loads under m_load, and leave the page on
 * success.
 */
#include "features/orders/presentation/seller_refund_review_page.h"

#include "features/orders/presentation/widgets/after_sales/refund_evidence_images.h"
#include "features/orders/presentation/widgets/order_detail_common.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/order/domain/order_item_summary.h"
#include "core/order/presentation/widgets/order_panel_box.h"
#include "core/order/presentation/widgets/order_state_body.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"
#include "core/utils/return_reason_helper.h"

#include "porlu/api/api/member_orders_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;
using Option = api::ReturnProcessParamRefundOptionEnum;

namespace {

// The one form of a sum, in the order's own currency: "12.50 USDT", as the buyer's return details show it.
QString reviewDollars(const api::Number &amount, const std::optional<api::Order> &order)
{
    // The currency comes from the order; without one the formatter is told that none is known.
    return PurchaseMoneyFormatter::ownAmount(amount, order ? std::optional<QString>(order->currency) : std::nullopt);
}

// Without an order the sum is 0, so the cards can be built before any record is there.
QString dollars(const std::optional<api::Order> &order)
{
    return reviewDollars(order ? order->orderAmount : api::Number(0), order);
}

// What was refunded once a refund was made (a partial one is less than the order), else the order's amount.
QString refundedDollars(const std::optional<api::Order> &order)
{
    // The test is whether a refund is recorded, not how large it is. For an order of 50 with a
    // recorded refund of 12.50 this gives 12.50; with none recorded it gives 50.
    return order && order->refundAmount ? reviewDollars(*order->refundAmount, order) : dollars(order);
}

// A card's content widget and the layout its rows go into. The layout belongs to the widget, so
// handing over the widget hands over both.
struct ReviewCardColumn {
    QWidget *content;
    QVBoxLayout *column;
};

// Takes the text style from context but leaves the content without a parent; the caller passes it
// on to card(), which puts it in a frame.
ReviewCardColumn reviewCardColumn(const QWidget *context, const QString &heading)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // No automatic spacing: the gaps of a card are set one by one, beginning with the 16 under the
    // heading.
    column->setSpacing(0);
    auto *title = makePlainLabel(heading, UIText::headingSmall(context), content);
    title->setObjectName(u"refundReviewCardTitle"_qs);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(16);
    return {content, column};
}

FrontstageCard *card(QWidget *content, const QString &name)
{
    auto *frame = new FrontstageCard(content);
    frame->setObjectName(name);
    frame->setPadding(QMargins(12, 12, 12, 12));
    return frame;
}

// A full-width filled button that shows a 20 by 20 ring in place of its text while its request runs.
QPushButton *busyButton(const QString &text, QColor background, QColor foreground, const QString &name,
                        QPointer<ProgressSpinner> *spinner, QWidget *context)
{
    // The button starts idle with its ring hidden, and the ring is handed back through spinner.
    // refreshButtons later switches the text, the ring and the enabled state together.
    QPushButton *button = makeFilledButton(text, context);
    button->setObjectName(name);
    // The visible text is emptied while a request runs; the accessible name set here still tells a
    // screen reader what the button is.
    button->setAccessibleName(text);
    button->setMinimumHeight(44);
    // The disabled look is the same background at 0.6 opacity, so a waiting button keeps its
    // colour.
    button->setStyleSheet(u"QPushButton { background: %1; color: %2; border-radius: 8px; }"
                          "QPushButton:disabled { background: %3; }"_qs.arg(cssColor(background), cssColor(foreground),
                                                                            cssColor(withOpacity(background, 0.6))));
    // A layout inside the button keeps the ring centred at any button width.
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    auto *ring = new ProgressSpinner(20, 2, button);
    ring->setColor(foreground);
    ring->hide();
    row->addWidget(ring, 0, Qt::AlignCenter);
    *spinner = ring;
    return button;
}

// Takes the guarded pointer by value, so it lives in the coroutine's own frame. If the page is
// already gone, the refresh ends without a load.
QCoro::Task<> refreshOrder(QPointer<SellerRefundReviewPage> page)
{
    if (page)
        co_await page->fetchOrder();
}

} // namespace

SellerRefundReviewPage::SellerRefundReviewPage(AppRouter &router, api::MemberOrdersApi &orders, QString orderId,
                                               QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_orders(orders)
    , m_orderId(std::move(orderId))
    , m_log(LoggerConfig::getLogger(u"SellerRefundReviewPage"_qs))
{
    setObjectName(u"sellerRefundReviewPage"_qs);
    // The fill uses the palette's Window colour, which is why the surface colour is put there
    // below.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The app bar's handler checks this guarded pointer, so going back after the router's end does
    // nothing.
    QPointer<AppRouter> routerRef(&m_router);
    column->addWidget(AppBarBase::build(this, AppBarOptions{
                                                  .titles = l10n::catalogue().returnReviewTitle(m_orderId),
                                                  .canPop = true,
                                                  .onBack =
                                                      [routerRef] {
                                                          if (routerRef)
                                                              routerRef->pop();
                                                      },
                                              }));
    // Gives the page a body at once; the request itself waits for the first showEvent.
    render();
}

void SellerRefundReviewPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears. The flag limits the automatic load to the
    // first one; later loads come from the retry button or the refresh indicator.
    if (m_started)
        return;
    m_started = true;
    m_load.launch(fetchOrder(), u"SellerRefundReviewPage.fetchOrder"_qs);
}

// Shared by the first load, the retry and the refresh. It only sets the state fields and leaves
// the choice of body to render, once before the request and once after it.
QCoro::Task<> SellerRefundReviewPage::fetchOrder()
{
    m_load.begin();
    m_isLoading = true;
    // An old error has to go first: render prefers an error to content, so a leftover one would
    // hide a successful reload.
    m_errorMessage.reset();
    render();
    // Failures come back as a value from attempt, while cancellation arrives as an exception. A
    // cancelled load must not reach the lines after this block: clearing m_isLoading there would
    // end the placeholder of the newer load.
    try {
        auto answer = co_await m_load.guard(attempt(m_orders.getOrderBySeller(m_orderId)));
        if (!answer) {
            m_log.severe(u"Failed to load order details"_qs, answer.describeForLog());
            m_errorMessage =
                ErrorDisplayHelper::getErrorMessage(answer.failure(), u"Failed to load return review data"_qs);
        } else {
            // Replaced on success only. A failed load keeps the earlier record, though the error
            // panel is shown in its place.
            m_orderDetail = std::move(*answer);
        }
    } catch (const Cancelled &) {
        // A newer load or the page's end dropped this one.
        co_return;
    }
    m_isLoading = false;
    render();
}

// Picks the body from the state fields, with loading before error and error before content. During
// a retry, for example, m_isLoading is true, so the skeleton appears. Call it after changing
// m_isLoading, m_errorMessage or m_orderDetail, as nothing else updates the cards.
void SellerRefundReviewPage::render()
{
    LoadState next = LoadState::content;
    if (m_isLoading)
        next = LoadState::loading;
    else if (m_errorMessage)
        next = LoadState::error;
    // The placeholder already shown stays while a new load runs.
    if (next == LoadState::loading && m_load.state() == LoadState::loading && m_body)
        return;
    QWidget *body = nullptr;
    switch (next) {
    case LoadState::loading: body = buildSkeleton(); break;
    case LoadState::error: body = buildErrorPanel(); break;
    default: body = buildContent(); break;
    }
    // Records the state that the check above compares with on the next call.
    m_load.show(next);
    // The cast relies on the constructor having installed a QVBoxLayout on the page.
    auto *column = static_cast<QVBoxLayout *>(layout());
    // The old body may hold the very button whose click led here, so it is deleted later from the
    // event loop. Until then it is taken out of the layout and hidden, or both bodies would share
    // the space.
    if (m_body) {
        column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    column->addWidget(m_body, 1);
    // Newly built buttons look idle. If a reload replaced the body while a decision is still being
    // sent, this locks them again.
    refreshButtons();
}

namespace {

// The scroll area to place in the page and the layout that takes the cards.
struct ReviewList {
    QScrollArea *scroll;
    QVBoxLayout *column;
};

// Used for both the skeleton and the real content, so the placeholders stand where the cards will
// appear and have the same margins and spacing.
ReviewList reviewList(const QWidget *context, const QString &name)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    // Lets the inner widget follow the width of the scroll area, which is needed as there is no
    // horizontal scroll bar to reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *viewport = new QWidget;
    auto *centred = new QHBoxLayout(viewport);
    centred->setContentsMargins(frontstageListPadding(context));
    auto *content = new QWidget;
    // On a wide page the cards stop growing at this limit and stay between the two stretches.
    content->setMaximumWidth(SellerRefundReviewPage::kMaxContentWidth);
    centred->addStretch(0);
    centred->addWidget(content, 1, Qt::AlignTop);
    centred->addStretch(0);
    scroll->setWidget(viewport);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    return {scroll, column};
}

// Draws a heading bar, then the given number of label and value rows, then two button bars if
// asked for.
QWidget *skeletonCard(int rows, bool buttons)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SkeletonLoading(140, 18, 6, {}, content));
    for (int i = 0; i < rows; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new SkeletonLoading(80, 14, 6, {}, content));
        // The value bar has no fixed width of its own: with the expanding policy and a stretch of
        // 1 it takes what the 80 wide label leaves.
        auto *value = new SkeletonLoading(kInfinite, 14, 6, {}, content);
        value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(value, 1);
        column->addLayout(row);
    }
    if (buttons) {
        for (int i = 0; i < 2; ++i) {
            // The height of 44 equals the minimum height of the real buttons, so the card changes
            // little when they replace the bars.
            auto *bar = new SkeletonLoading(kInfinite, 44, 8, {}, content);
            bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            column->addWidget(bar);
        }
    }
    return card(content, u"refundReviewSkeletonCard"_qs);
}

} // namespace

// Mirrors buildContent: three cards of three rows for application, product and refund, then one
// with no rows and two bars for the actions. The last one appears whatever the order's status, as
// that isn't known yet.
QWidget *SellerRefundReviewPage::buildSkeleton()
{
    ReviewList list = reviewList(this, u"refundReviewSkeleton"_qs);
    for (int i = 0; i < 3; ++i)
        list.column->addWidget(skeletonCard(3, false));
    list.column->addWidget(skeletonCard(0, true));
    list.column->addStretch(1);
    return list.scroll;
}

QWidget *SellerRefundReviewPage::buildErrorPanel()
{
    const auto &l10n = l10n::catalogue();
    QPushButton *retry = makeFilledButton(l10n.walletRetry(), this, u"refresh"_qs);
    retry->setObjectName(u"refundReviewRetryButton"_qs);
    retry->setAccessibleName(l10n.reloadReturnReviewOrder());
    retry->setIconSize(QSize(18, 18));
    // Goes through m_load like the first load, so fetchOrder handles its cancellation the same
    // way.
    connect(retry, &QPushButton::clicked, this,
            [this] { m_load.launch(fetchOrder(), u"SellerRefundReviewPage.retry"_qs); });
    auto *panel = new FrontstageStatePanel(u"error_outline"_qs, l10n.loadFailed(), m_errorMessage.value_or(QString()),
                                           kitScheme(this).error, nullptr, {retry});
    panel->setObjectName(u"refundReviewErrorPanel"_qs);
    return new OrderStateBody(panel, kOrderStatePanelMaxWidth);
}

// Builds the cards from m_orderDetail as it stands. Each card copes with a missing order, because
// an answer without one also ends up here and not in the error panel.
QWidget *SellerRefundReviewPage::buildContent()
{
    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    ReviewList list = reviewList(this, u"refundReviewScroll"_qs);
    // The refresh handler gets a guarded pointer and not this, since the indicator may call it at
    // a time the page doesn't control.
    QPointer<SellerRefundReviewPage> self(this);
    auto *refresh = new RefreshIndicator(list.scroll, [self] { return refreshOrder(self); });
    refresh->setObjectName(u"refundReviewRefreshIndicator"_qs);
    holderColumn->addWidget(refresh);
    list.column->addWidget(applicationCard());
    list.column->addWidget(productCard());
    list.column->addWidget(refundCard());
    // A return already approved or rejected offers no second decision: the server would refuse it.
    const std::optional<api::Order> order = m_orderDetail ? m_orderDetail->order : std::nullopt;
    // Without an order the test fails too, so no decision is offered for a record that isn't
    // there.
    if (order && order->status == api::OrderStatusEnum::RETURN_REQUESTED) {
        list.column->addWidget(actionsCard());
    } else {
        // Both pointers are cleared so that refreshButtons, which render calls next, doesn't work
        // on the buttons of the replaced body.
        m_approve = nullptr;
        m_reject = nullptr;
    }
    list.column->addStretch(1);
    return holder;
}

// The time and status rows are there in any case; the reason, description and images need a return
// record.
QWidget *SellerRefundReviewPage::applicationCard()
{
    const auto &l10n = l10n::catalogue();
    ReviewCardColumn content = reviewCardColumn(this, l10n.returnApplicationDetails());
    const std::optional<api::Order> order = m_orderDetail ? m_orderDetail->order : std::nullopt;
    // Captures the card's column by reference, so it must not be kept beyond this method.
    const auto row = [this, &content](const QString &label, const QString &value) {
        content.column->addWidget(OrderDetailCommon::buildInfoRow(this, label, value, false, kLabelWidth));
    };
    // The order's creation time: the request's own time is not in the record.
    row(l10n.applicationTime(),
        order ? DateTimeFormatter::format(order->createdAt, DateTimeFormatType::dateTime) : QString());
    row(l10n.orderStatus(), OrderDetailCommon::getStatusText(order ? order->status : api::OrderStatusEnum(), this));
    if (m_orderDetail && m_orderDetail->returnRecord) {
        const api::OrderReturnRecord &record = *m_orderDetail->returnRecord;
        // The helper works with another enum type than the record's, so the reason is carried over
        // by its wire text.
        row(l10n.applicationReason(), ReturnReasonHelper::getLocalizedReturnReasonText(
                                          l10n, OrderReturnRecordReasonEnum::fromWireText(record.reason.wireText())));
        if (record.description)
            row(l10n.detailedDescription(), *record.description);
        // The caption belongs to the images and is left out with them, so no heading stands over
        // an empty space.
        if (!record.imageUrls.isEmpty()) {
            auto *caption =
                makePlainLabel(l10n.image(), themeTextStyle(this, TextStyle::bodyMedium, 500), content.content);
            caption->setObjectName(u"refundReviewImageCaption"_qs);
            content.column->addWidget(caption);
            content.column->addSpacing(8);
            QStringList urls;
            for (const QString &url : record.imageUrls)
                urls.append(url);
            content.column->addWidget(buildEvidenceTiles(urls, {}));
            content.column->addSpacing(8);
        }
    }
    return card(content.content, u"refundReviewApplicationCard"_qs);
}

// Without an order the card keeps its rows and shows "-" as the id, a sum of 0 and a quantity of
// 1. Only the name row disappears, also when the order's items yield no name.
QWidget *SellerRefundReviewPage::productCard()
{
    const auto &l10n = l10n::catalogue();
    ReviewCardColumn content = reviewCardColumn(this, l10n.productInformation());
    const std::optional<api::Order> order = m_orderDetail ? m_orderDetail->order : std::nullopt;
    const auto row = [this, &content](const QString &label, const QString &value) {
        content.column->addWidget(OrderDetailCommon::buildInfoRow(this, label, value, false, kLabelWidth));
    };
    // The product by its name first, as the seller knows it; the id stays beside it.
    if (const std::optional<QString> name = order ? namedOrderItemsSummary(*order, l10n) : std::nullopt)
        row(l10n.product(), *name);
    row(l10n.productId(), order ? QString::number(order->productId) : u"-"_qs);
    row(l10n.orderTotalAmount(), dollars(order));
    // The order's units over all its lines.
    row(l10n.quantity(), order ? QString::number(orderItemSummaryTotalQuantity(*order)) : u"1"_qs);
    return card(content.content, u"refundReviewProductCard"_qs);
}

// The last row is not calculated from the ones above it: it comes from refundedDollars. For an
// order of 50 with a refund of 12.50 the card shows 50, two fees of 0 and a total of 12.50.
QWidget *SellerRefundReviewPage::refundCard()
{
    const auto &l10n = l10n::catalogue();
    ReviewCardColumn content = reviewCardColumn(this, l10n.refundAmountCalculation());
    const std::optional<api::Order> order = m_orderDetail ? m_orderDetail->order : std::nullopt;
    const auto row = [this, &content](const QString &label, const QString &value, bool total = false) {
        content.column->addWidget(OrderDetailCommon::buildInfoRow(this, label, value, total, kLabelWidth));
    };
    row(l10n.productAmount(), dollars(order));
    // Both fee rows show this fixed 0, formatted in the order's currency so that it matches the
    // other sums.
    const QString none = reviewDollars(api::Number(0), order);
    row(l10n.shippingFee(), none);
    row(l10n.platformFee(), none);
    content.column->addSpacing(4);
    content.column->addWidget(orderDivider(kitTheme(this).dividerColor));
    content.column->addSpacing(12);
    row(l10n.actualRefundAmount(), refundedDollars(order), true);
    return card(content.content, u"refundReviewAmountCard"_qs);
}

// Creates both buttons anew and stores them with their rings in the members that refreshButtons
// uses. Either click only opens a dialog; the request follows from the dialog's callback.
QWidget *SellerRefundReviewPage::actionsCard()
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    ReviewCardColumn content = reviewCardColumn(this, l10n.reviewActions());
    m_approve = busyButton(l10n.approveRefundRequest(), scheme.primary, scheme.onPrimary,
                           u"approveRefundRequestButton"_qs, &m_approveSpinner, this);
    connect(m_approve, &QPushButton::clicked, this, &SellerRefundReviewPage::approveRefund);
    content.column->addWidget(m_approve);
    content.column->addSpacing(16);
    m_reject = busyButton(l10n.rejectRefundRequest(), scheme.error, scheme.onError, u"rejectRefundRequestButton"_qs,
                          &m_rejectSpinner, this);
    connect(m_reject, &QPushButton::clicked, this, &SellerRefundReviewPage::openRejectDialog);
    content.column->addWidget(m_reject);
    return card(content.content, u"refundReviewActionsCard"_qs);
}

// Applies the two flags to whatever buttons exist, and skips a null one, so render can call it
// after building any body. Each change of m_isApproving or m_isRejecting needs a call, or the
// button keeps its old look.
void SellerRefundReviewPage::refreshButtons()
{
    const auto &l10n = l10n::catalogue();
    if (m_approve) {
        m_approve->setEnabled(!m_isApproving);
        // The text makes way for the ring, which sits in the middle of the same button.
        m_approve->setText(m_isApproving ? QString() : l10n.approveRefundRequest());
        m_approveSpinner->setVisible(m_isApproving);
    }
    if (m_reject) {
        m_reject->setEnabled(!m_isRejecting);
        m_reject->setText(m_isRejecting ? QString() : l10n.rejectRefundRequest());
        m_rejectSpinner->setVisible(m_isRejecting);
    }
}

// Turns the dialog's raw texts into the request without touching the page. A reply of "  ok " is
// sent as "ok", and one of blanks only is left unset. With no address chosen, or one without an
// id, addressId is 0.
api::ReturnProcessParam SellerRefundReviewPage::approvalParam(api::ReturnProcessParamRefundOptionEnum option,
                                                              const QString &sellerReply, const QString &refundAmount,
                                                              const std::optional<api::ShippingAddressOption> &address)
{
    api::ReturnProcessParam param;
    param.approved = true;
    const QString reply = sellerReply.trimmed();
    if (!reply.isEmpty())
        param.sellerReply = reply;
    param.refundOption = option;
    // Only a partial refund carries a sum; the other options leave refundAmount unset, even if a
    // text is still in the field.
    if (option == Option::PARTIAL_REFUND_NO_RETURN) {
        const std::optional<DecimalAmount> amount = DecimalAmount::parse(refundAmount.trimmed());
        param.refundAmount = amount ? amount->toNumber() : api::Number(0);
    }
    // The address goes with every option, also one chosen under another option before.
    param.addressId = address ? address->addressId.value_or(0) : 0;
    return param;
}

// Opens the dialog and sends nothing itself. Addresses come from the return record, so without one
// the list is empty.
void SellerRefundReviewPage::approveRefund()
{
    const std::optional<api::Order> order = m_orderDetail ? m_orderDetail->order : std::nullopt;
    QList<api::ShippingAddressOption> addresses;
    if (m_orderDetail && m_orderDetail->returnRecord)
        addresses = m_orderDetail->returnRecord->returnShippingOptions;
    // Both callbacks check this pointer, as each uses members of the page that may be gone when
    // the dialog answers.
    QPointer<SellerRefundReviewPage> self(this);
    // The dialog gets a pointer to the page's own m_texts but copies of the option and the
    // address. runApprove later reads the texts from m_texts and the other two from the choice.
    auto *dialog = new ApproveRefundDialog(
        this,
        ApproveRefundDialog::Input{
            .texts = &m_texts,
            .refundOption = m_refundOption,
            .orderAmount = order ? DecimalAmount::from(order->orderAmount) : DecimalAmount(),
            .returnAddresses = addresses,
            .selectedAddress = m_selectedAddress,
        },
        [self](ApproveRefundChoice choice) {
            if (self)
                self->m_actions.launch(self->runApprove(std::move(choice)), u"SellerRefundReviewPage.approve"_qs);
        },
        [self] {
            if (self)
                // Nothing follows when the address page closes.
                openRoute(self->m_router, AddAddressRoute(std::nullopt, u"HOME_DELIVERY"_qs),
                          u"SellerRefundReviewPage.addAddress"_qs);
        });
    dialog->open();
}

// Sends the approval, then reads the order again; the success toast needs both to work. The choice
// is taken by value so that it survives the suspensions.
QCoro::Task<> SellerRefundReviewPage::runApprove(ApproveRefundChoice choice)
{
    m_isApproving = true;
    // Kept on the page so that a dialog opened again after a failure starts with the same option
    // and address.
    m_refundOption = choice.refundOption;
    m_selectedAddress = choice.selectedAddress;
    refreshButtons();
    api::ReturnProcessParam param =
        approvalParam(choice.refundOption, m_texts.sellerReply, m_texts.refundAmount, choice.selectedAddress);
    auto sent = co_await m_actions.guard(attempt(m_orders.processReturn(m_orderId, std::move(param))));
    // An empty pointer stands for success. The reload below writes into the same variable, which
    // lets both steps share one error path at the end.
    std::exception_ptr failure = sent ? std::exception_ptr() : sent.failure();
    if (!failure) {
        auto reloaded = co_await m_actions.guard(attempt(m_orders.getOrderBySeller(m_orderId)));
        if (!reloaded) {
            failure = reloaded.failure();
        } else {
            AppToast::success(this, l10n::catalogue().refundApproved());
            // The texts are cleared only now, once nothing can send the seller back to the dialog
            // with the same decision.
            m_texts.sellerReply.clear();
            m_texts.refundAmount.clear();
            // The state is reset before the navigation below, because leaving the route may end
            // the page and its members shouldn't be used after that.
            m_isApproving = false;
            refreshButtons();
            const std::optional<api::OrderQueryResult> &result = *reloaded;
            QPointer<AppRouter> router(&m_router);
            // Either way the page that opened this one hears that the order changed, and reloads.
            if (!result || !result->order) {
                router->pop(true);
                co_return;
            }
            // The detail page is opened by the id from the reloaded order, which is why an answer
            // without an order takes the branch above.
            PageRouteInfo next = SellerOrderDetailRoute(result->order->id);
            co_await router->replace(std::move(next), true);
            co_return;
        }
    }
    // A failed approval and a failed reload both end here. m_texts is left as it is, so what the
    // seller typed is still there.
    m_log.severe(u"Failed to approve refund"_qs, describeFailureForLog(failure));
    ErrorDisplayHelper::showError(this, failure, l10n::catalogue().approveRefundFailed());
    m_isApproving = false;
    refreshButtons();
}

// The callback carries no data: the reason reaches rejectRefund through the shared m_texts.
void SellerRefundReviewPage::openRejectDialog()
{
    QPointer<SellerRefundReviewPage> self(this);
    auto *dialog = new RejectRefundDialog(this, &m_texts, [self] {
        if (self)
            self->m_actions.launch(self->rejectRefund(), u"SellerRefundReviewPage.reject"_qs);
    });
    dialog->open();
}

QCoro::Task<> SellerRefundReviewPage::rejectRefund()
{
    m_isRejecting = true;
    refreshButtons();
    // Copied and trimmed before the request, so changes to m_texts during the wait don't affect
    // what is sent. A reason of blanks only becomes empty and is turned away below.
    const QString reason = m_texts.rejectReason.trimmed();
    if (reason.isEmpty()) {
        // Never reaches the server without a reason.
        AppToast::warning(this, l10n::catalogue().rejectReasonRequired());
        // The flag was raised before the check, so this early return has to lower it again, or the
        // button would stay locked.
        m_isRejecting = false;
        refreshButtons();
        co_return;
    }
    api::ReturnProcessParam param;
    param.approved = false;
    param.rejectionReason = reason;
    param.addressId = 0;
    auto sent = co_await m_actions.guard(attempt(m_orders.processReturn(m_orderId, std::move(param))));
    // The typed reason is kept on failure, so the seller needn't write it again.
    if (!sent) {
        m_log.severe(u"Failed to reject refund"_qs, sent.describeForLog());
        ErrorDisplayHelper::showError(this, sent.failure(), l10n::catalogue().rejectRefundFailed());
        m_isRejecting = false;
        refreshButtons();
        co_return;
    }
    AppToast::success(this, l10n::catalogue().refundRejected());
    m_texts.rejectReason.clear();
    m_isRejecting = false;
    refreshButtons();
    // Unlike an approval, a rejection reads nothing back: it returns to the page before this one
    // with true as the result. It comes last, after the page's own state is settled.
    m_router.pop(true);
}

} // namespace porlu::features::orders

#include "moc_seller_refund_review_page.cpp"
