/*
 * Shows how one order's return or refund stands, as a column of cards. The order comes from
 * RefundDetailCache when it was left there, else from the server on the first show. fetchOrder
 * keeps the outcome in m_result, m_error and m_loading, and render picks the skeleton, the error
 * panel or the cards from these and swaps the whole body. The cards are built anew from m_result
 * each time, so a change of data needs a call to render to be seen. order() and returnRecord() may
 * both be null, and the builders allow for that.
 */
#include "features/orders/presentation/refund_detail_page.h"

#include "features/orders/presentation/widgets/after_sales/refund_evidence_images.h"
#include "features/orders/presentation/widgets/order_detail_common.h"
#include "features/orders/presentation/widgets/user_order_detail/user_order_detail_helpers.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/order/domain/order_item_summary.h"
#include "core/order/presentation/widgets/order_panel_box.h"
#include "core/order/presentation/widgets/order_state_body.h"
#include "core/router/app_router.h"
#include "core/router/route_loop_fixer.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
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
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;
using Status = api::OrderStatusEnum;

namespace {

// What runPush opens; any value but kReturnShipping leads to the transaction history.
enum PushTarget {
    kReturnShipping,
    kTransactions,
};

// A missing status is in no set, so callers can pass the order's status without checking it first.
bool statusIs(std::optional<Status> status, std::initializer_list<Status::Value> set)
{
    if (!status)
        return false;
    for (auto value : set) {
        if (status->value() == value)
            return true;
    }
    return false;
}

// An empty text counts as none, so an empty seller reply brings up no rejection box.
bool hasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

QString timeText(const std::optional<api::WireDateTime> &time)
{
    return DateTimeFormatter::format(time, DateTimeFormatType::dateTime);
}

// A 20 by 20 circle: filled with a check mark, filled with a cross, or muted and empty.
class StepCircle final : public QWidget
{
public:
    StepCircle(QColor fill, QString icon, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_fill(fill)
        , m_icon(std::move(icon))
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawEllipse(rect());
        // The icon is 14 wide and starts at 3, which leaves 3 on the far side of the circle: 3 +
        // 14 + 3 = 20. An empty icon name leaves the circle plain.
        if (!m_icon.isEmpty())
            painter.drawPixmap(3, 3, kitIconPixmap(m_icon, Qt::white, 14, devicePixelRatioF()));
    }

private:
    QColor m_fill;
    QString m_icon;
};

QWidget *cardWith(QWidget *content, const QString &name)
{
    auto *card = new FrontstageCard(content);
    card->setObjectName(name);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

// A card's inside before it becomes a card: rows go into column, then content is handed to
// cardWith. Until then content has no parent, so a builder that gives up halfway must delete it.
struct CardColumn {
    QWidget *content;
    QVBoxLayout *column;
};

CardColumn cardColumn(const QWidget *context, const QString &heading)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // No spacing of its own: rows bring their gaps, or the caller adds them with addSpacing.
    column->setSpacing(0);
    auto *title = makePlainLabel(heading, UIText::headingSmall(context), content);
    title->setObjectName(u"refundCardTitle"_qs);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(16);
    return {content, column};
}

// The label is made without a parent and gets one from the layout it is added to. It wraps, so a
// long translation grows downwards instead of widening the card.
QLabel *plainLine(const QWidget *context, const QString &text, const QString &name, int weight = 400,
                  QColor colour = QColor())
{
    auto *label = makePlainLabel(text, themeTextStyle(context, TextStyle::bodyMedium, weight, colour));
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// A tinted note: an icon and a text in a rounded box of the colour at 10 %.
QWidget *tintedNote(const QWidget *context, QColor colour, const QString &icon, const QString &text,
                    const QString &name)
{
    auto *box = new OrderPanelBox(withOpacity(colour, 0.10), withOpacity(colour, 0.30), QMargins(12, 12, 12, 12));
    box->setObjectName(name);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new IconLabel(icon, 20, colour, box), 0, Qt::AlignTop);
    QLabel *label = plainLine(context, text, name + u"Text"_qs, 400, colour);
    row->addWidget(label, 1);
    box->column()->addLayout(row);
    return box;
}

// A free function with the pointer as a parameter, so the coroutine holds its own copy. The
// indicator whose callback starts it is replaced by render during the load, and a lambda's
// captures could go with it.
QCoro::Task<> refreshOrder(QPointer<RefundDetailPage> page)
{
    if (page)
        co_await page->fetchOrder();
}

QCoro::Task<> goBack(QPointer<AppRouter> router)
{
    if (!router)
        co_return;
    // Reached from the orders tab through the order's detail: back to that tab as the buyer left it (the status
    // tab they were on), past the details below; from anywhere else the orders list afresh.
    const QStringList names = router->stackNames();
    // Example: home, order detail, refund detail gives size 3. The search starts at 1, the entry
    // under this page, passes the order detail and stops at 0, the home, so two pops follow. A
    // stack of one entry starts at -1, skips the loop and opens the orders list.
    qsizetype below = names.size() - 2;
    while (below > 0 && (names.at(below) == UserOrderDetailRoute::name || names.at(below) == RefundDetailRoute::name))
        --below;
    const bool ordersBelow = below >= 0 && below < names.size() - 1
                             && (names.at(below) == UserHomeRoute::name || names.at(below) == OrdersTabRoute::name);
    if (ordersBelow) {
        // Counts on the names read before the first pop, so the number of pops stays fixed while
        // the stack shrinks.
        for (qsizetype above = names.size() - 1; above > below; --above)
            router->pop();
        co_return;
    }
    co_await DetailBackNavigation::toBuyerOrders(*router);
}

} // namespace

// Takes a handed-over result if there is one, then builds the bar with its back button, and last
// the body. m_result and the flags must be set before render reads them.
RefundDetailPage::RefundDetailPage(AppRouter &router, api::MemberOrdersApi &orders, QString orderId, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_orders(orders)
    , m_orderId(std::move(orderId))
    , m_log(LoggerConfig::getLogger(u"RefundDetailPage"_qs))
{
    setObjectName(u"refundDetailPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);
    m_log.info(u"Refund detail page initialization: "_qs + m_orderId);
    // The order detail hands over what it loaded: taken once, then gone.
    if (std::optional<api::OrderQueryResult> cached = RefundDetailCache::get(m_orderId)) {
        m_result = std::move(cached);
        m_loading = false;
        // Marks the load as done, or the first show would fetch the same order again.
        m_started = true;
        m_log.info(u"Using cached order query result, skipping API call"_qs);
        RefundDetailCache::clear(m_orderId);
    }

    const auto &l10n = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QToolButton *back = makeBackButton(this, l10n.backToOrderList(), [this] {
        startDetached(goBack(QPointer<AppRouter>(&m_router)), u"RefundDetailPage.back"_qs);
    });
    back->setObjectName(u"refundDetailBackToOrdersButton"_qs);
    column->addWidget(AppBarBase::build(this, AppBarOptions{
                                                  .titles = l10n.refundDetailTitle(m_orderId),
                                                  .leading = back,
                                              }));
    // Comes last, because render appends the body to the column and it must stand below the bar.
    render();
}

// Loads on the first show and not on later ones, so coming back to the page keeps the data shown;
// a pull or the retry button reloads.
void RefundDetailPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_load.launch(fetchOrder(), u"RefundDetailPage.fetchOrder"_qs);
}

// Points into m_result, so it holds until the next answer is stored there and must not be kept
// across a wait. Null before the first answer and when the answer has no order.
const api::Order *RefundDetailPage::order() const
{
    return m_result && m_result->order ? &*m_result->order : nullptr;
}

// Null for an answer without a return record; the pointer lives as long as that of order().
const api::OrderReturnRecord *RefundDetailPage::returnRecord() const
{
    return m_result && m_result->returnRecord ? &*m_result->returnRecord : nullptr;
}

QString RefundDetailPage::moneyText(const api::Number &amount)
{
    // The one form of a sum, as the order's other screens show it: "3.20 USDT", never "$3.20 USDT".
    return PurchaseMoneyFormatter::amount(amount);
}

// The placeholder is rendered before the request is sent. Then a failure sets m_error, an answer
// replaces m_result, and one render at the end shows whichever came. A dropped load leaves without
// touching either, since a newer load may own the flags by then.
QCoro::Task<> RefundDetailPage::fetchOrder()
{
    m_load.begin();
    m_loading = true;
    m_error.reset();
    render();
    m_log.info(u"Loading order details for refund: "_qs + m_orderId);
    try {
        auto answer = co_await m_load.guard(attempt(m_orders.getOrderByBuyer(m_orderId)));
        if (!answer) {
            m_log.severe(u"Failed to load order details"_qs, answer.describeForLog());
            // m_result keeps what an earlier load brought, but render shows the error panel in its
            // place.
            m_error = ErrorDisplayHelper::getErrorMessage(answer.failure(), u"Failed to load refund details"_qs);
        } else {
            // An empty answer is no failure: the cards show their fallbacks.
            m_result = std::move(*answer);
        }
    } catch (const Cancelled &) {
        // A newer load or the page's end dropped this one.
        co_return;
    }
    // Cleared after a failure as after an answer; left true, it would hold render on the
    // placeholder.
    m_loading = false;
    render();
}

// Loading wins over an error and an error over content, so the flags need not exclude each other.
// The new body is built in full before the old one is taken out.
void RefundDetailPage::render()
{
    LoadState next = LoadState::content;
    if (m_loading)
        next = LoadState::loading;
    else if (m_error)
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
    m_load.show(next);
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_body) {
        column->removeWidget(m_body);
        m_body->hide();
        // Deleted later, not at once: a click on retry runs fetchOrder up to its first wait, so
        // render can be called from inside a signal of a button in this very body. Hiding it keeps
        // it off the screen until then.
        m_body->deleteLater();
    }
    m_body = body;
    column->addWidget(m_body, 1);
}

namespace {

// A scroll view whose content is centred and at most the given width, in the list padding.
struct CentredList {
    // This is what goes into a layout, and it owns the other two; cards are added to column, and
    // content is there for naming.
    QScrollArea *scroll;
    QWidget *content;
    QVBoxLayout *column;
};

CentredList centredList(const QWidget *context, int maxWidth, const QString &name)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *viewport = new QWidget;
    auto *centred = new QHBoxLayout(viewport);
    centred->setContentsMargins(frontstageListPadding(context));
    auto *content = new QWidget;
    content->setMaximumWidth(maxWidth);
    // The side stretches have factor 0 and the content 1, so the content takes the width first, up
    // to its maximum, and the sides share what is left.
    centred->addStretch(0);
    centred->addWidget(content, 1, Qt::AlignTop);
    centred->addStretch(0);
    scroll->setWidget(viewport);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    return {scroll, content, column};
}

} // namespace

// Mirrors the loaded page, so little moves when the data arrives: a status card with six steps,
// then four cards of rows. The content has three such cards, and a fourth when there is return
// shipping to show.
QWidget *RefundDetailPage::buildSkeleton()
{
    CentredList list = centredList(this, kMaxContentWidth, u"refundDetailSkeleton"_qs);
    auto *statusContent = new QWidget;
    auto *statusColumn = new QVBoxLayout(statusContent);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    statusColumn->setSpacing(12);
    statusColumn->addWidget(new SkeletonLoading(140, 18, 6, {}, statusContent));
    for (int i = 0; i < 6; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new SkeletonLoading(20, 20, 10, {}, statusContent));
        row->addWidget(new SkeletonLoading(120 + 20 * (i % 3), 14, 6, {}, statusContent));
        row->addStretch(1);
        statusColumn->addLayout(row);
    }
    list.column->addWidget(cardWith(statusContent, u"refundStatusSkeletonCard"_qs));
    for (int card = 0; card < 4; ++card) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(new SkeletonLoading(140, 18, 6, {}, content));
        for (int i = 0; i < 3; ++i) {
            auto *row = new QHBoxLayout;
            row->setSpacing(12);
            row->addWidget(new SkeletonLoading(80, 14, 6, {}, content));
            auto *value = new SkeletonLoading(kInfinite, 14, 6, {}, content);
            value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            row->addWidget(value, 1);
            column->addLayout(row);
        }
        list.column->addWidget(cardWith(content, u"refundDetailInfoSkeletonCard"_qs));
    }
    list.column->addStretch(1);
    return list.scroll;
}

// Filled from m_error. Retry starts a new load, whose first render replaces this panel, button
// included, with the skeleton.
QWidget *RefundDetailPage::buildErrorPanel()
{
    const auto &l10n = l10n::catalogue();
    QPushButton *retry = makeFilledButton(l10n.walletRetry(), this, u"refresh"_qs);
    retry->setObjectName(u"refundDetailRetryButton"_qs);
    retry->setAccessibleName(retry->text());
    connect(retry, &QPushButton::clicked, this, [this] { m_load.launch(fetchOrder(), u"RefundDetailPage.retry"_qs); });
    auto *panel = new FrontstageStatePanel(u"error_outline"_qs, l10n.loadFailed(), m_error.value_or(QString()),
                                           kitScheme(this).error, nullptr, {retry});
    panel->setObjectName(u"refundDetailErrorPanel"_qs);
    return new OrderStateBody(panel, kOrderStatePanelMaxWidth);
}

// Puts the cards in a scroll area inside a pull-to-refresh widget. Builders that return null are
// skipped: the shipping card and the action area may have nothing to show.
QWidget *RefundDetailPage::buildContent()
{
    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    CentredList list = centredList(this, kMaxContentWidth, u"refundDetailScroll"_qs);
    list.content->setObjectName(u"refundDetailContent"_qs);
    QPointer<RefundDetailPage> self(this);
    auto *refresh = new RefreshIndicator(list.scroll, [self] { return refreshOrder(self); });
    refresh->setObjectName(u"refundDetailRefreshIndicator"_qs);
    holderColumn->addWidget(refresh);
    list.column->addWidget(buildProcessStatusCard());
    list.column->addWidget(buildProductInfoCard());
    list.column->addWidget(buildRefundAmountCard());
    list.column->addWidget(buildRefundReasonCard());
    if (returnRecord()) {
        if (QWidget *shipping = buildReturnShippingInfoCard())
            list.column->addWidget(shipping);
    }
    if (QWidget *actions = buildActionButtons())
        list.column->addWidget(actions);
    list.column->addStretch(1);
    return holder;
}

// One flag per step, in the order of the texts in buildProcessStatusCard. The steps of the current
// status are marked, not those passed: RETURN_REQUESTED gives the first two, RETURN_APPROVED the
// third alone, REFUNDED the last two. A missing status or one outside these sets, such as a
// dispute, marks none.
QList<bool> RefundDetailPage::markedSteps(std::optional<api::OrderStatusEnum> status)
{
    return {
        statusIs(status, {Status::RETURN_REQUESTED}),
        statusIs(status, {Status::RETURN_REQUESTED}),
        statusIs(status, {Status::RETURN_APPROVED}),
        statusIs(status, {Status::RETURN_SHIPPED_BY_BUYER, Status::RETURN_SHIPPING_DELAYED}),
        statusIs(status, {Status::RETURN_RECEIVED, Status::REFUNDED}),
        statusIs(status, {Status::REFUNDED}),
    };
}

// A rejected return shows two steps, the request and the rejection, in place of the six of the
// normal course. Without an order there is no status, and the six steps stand unmarked.
QWidget *RefundDetailPage::buildProcessStatusCard()
{
    const auto &l10n = l10n::catalogue();
    CardColumn card = cardColumn(this, l10n.processingStatusFlow());
    const api::Order *current = order();
    const std::optional<Status> status = current ? std::optional<Status>(current->status) : std::nullopt;
    if (statusIs(status, {Status::RETURN_REJECTED})) {
        card.column->addWidget(buildStatusStep(l10n.returnRequestStep(), StepLook::marked));
        card.column->addWidget(buildStatusStep(l10n.sellerRejectedStep(), StepLook::rejected));
        const api::OrderReturnRecord *record = returnRecord();
        // The box needs a record and a reply with text; a rejection without a reason shows just
        // the two steps.
        if (record && hasText(record->sellerReply)) {
            const QColor error = kitScheme(this).error;
            auto *box = new OrderPanelBox(withOpacity(error, 0.08), withOpacity(error, 0.30), QMargins(12, 12, 12, 12));
            box->setObjectName(u"refundRejectionBox"_qs);
            auto *row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(new IconLabel(u"cancel"_qs, 20, error, box), 0, Qt::AlignTop);
            row->addWidget(plainLine(this, l10n.rejectionReasonWithValue(*record->sellerReply),
                                     u"refundRejectionReason"_qs, 400, error),
                           1);
            box->column()->addLayout(row);
            card.column->addSpacing(4);
            card.column->addWidget(box);
        }
    } else {
        const QStringList texts{l10n.returnRequestStep(), l10n.sellerReviewStep(),   l10n.waitingForReturnStep(),
                                l10n.returnInProgress(),  l10n.confirmReceiptStep(), l10n.refundCompletedStep()};
        const QList<bool> marked = markedSteps(status);
        // Reads texts and marked by the same index, so a step added to one list must be added to
        // the other at the same place.
        for (int i = 0; i < texts.size(); ++i)
            card.column->addWidget(buildStatusStep(texts[i], marked[i] ? StepLook::marked : StepLook::unmarked));
    }
    return cardWith(card.content, u"refundProcessStatusCard"_qs);
}

// Builds one line of the flow. The look decides colour, icon and weight together: marked is
// primary with a check, rejected is the error colour with a cross, and unmarked stays muted
// without an icon.
QWidget *RefundDetailPage::buildStatusStep(const QString &text, StepLook look)
{
    const AppColorScheme &scheme = kitScheme(this);
    const QColor muted = scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
    QColor colour = muted;
    QString icon;
    int weight = 400;
    QString lookName = u"unmarked"_qs;
    if (look == StepLook::marked) {
        colour = scheme.primary;
        icon = u"check"_qs;
        weight = 700;
        lookName = u"marked"_qs;
    } else if (look == StepLook::rejected) {
        colour = scheme.error;
        icon = u"close"_qs;
        weight = 700;
        lookName = u"rejected"_qs;
    }
    auto *step = new QWidget;
    step->setObjectName(u"refundStatusStep"_qs);
    step->setProperty("look", lookName);
    step->setProperty("text", text);
    auto *row = new QHBoxLayout(step);
    // The 12 below a step is the gap to the next, since the card's column has no spacing.
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(12);
    row->addWidget(new StepCircle(look == StepLook::unmarked ? withOpacity(muted, 0.35) : colour, icon, step));
    row->addWidget(plainLine(this, text, u"refundStatusStepText"_qs, weight, colour), 1);
    return step;
}

// Several statuses share a text: the two shipping ones, the three dispute ones and the two offers.
// A missing status, or one outside the return and refund course, gets the pending confirmation
// text at the end.
QString RefundDetailPage::getStatusText(std::optional<api::OrderStatusEnum> status)
{
    const auto &l10n = l10n::catalogue();
    if (statusIs(status, {Status::RETURN_REQUESTED}))
        return l10n.orderRefundRequested();
    if (statusIs(status, {Status::RETURN_REJECTED}))
        return l10n.orderReturnRejected();
    if (statusIs(status, {Status::RETURN_APPROVED}))
        return l10n.orderReturnApproved();
    if (statusIs(status, {Status::RETURN_SHIPPED_BY_BUYER, Status::RETURN_SHIPPING_DELAYED}))
        return l10n.returnInProgress();
    if (statusIs(status, {Status::RETURN_RECEIVED}))
        return l10n.orderReturnReceived();
    if (statusIs(status, {Status::REFUNDED}))
        return l10n.orderRefunded();
    if (statusIs(status, {Status::DISPUTE_OPENED, Status::DISPUTE_RESPONDED, Status::DISPUTE_RESOLVED}))
        return l10n.disputeInProgress();
    if (statusIs(status, {Status::REFUND_NO_RETURN_OFFERED, Status::REFUND_NO_RETURN_PARTIAL_OFFERED}))
        return l10n.refundOfferInProgress();
    return l10n.statusPendingConfirmation();
}

// One label width for these rows, so the values line up from card to card.
QWidget *RefundDetailPage::buildDetailRow(const QString &label, const QString &value, bool isHighlight)
{
    return OrderDetailCommon::buildInfoRow(this, label, value, isHighlight, kLabelWidth);
}

// Without an order the card still shows the status row, with the text for an unknown status, so it
// is not left empty.
QWidget *RefundDetailPage::buildProductInfoCard()
{
    const auto &l10n = l10n::catalogue();
    CardColumn card = cardColumn(this, l10n.productInformation());
    const api::Order *current = order();
    if (current) {
        // The product by its name where the order gives it, above its id.
        if (const std::optional<QString> name = namedOrderItemsSummary(*current, l10n))
            card.column->addWidget(buildDetailRow(l10n.product(), *name));
        // The same English label in every language.
        card.column->addWidget(buildDetailRow(u"Product ID"_qs, QString::number(current->productId)));
        card.column->addWidget(buildDetailRow(l10n.orderTotalAmount(), moneyText(current->orderAmount)));
    }
    card.column->addWidget(buildDetailRow(
        l10n.orderStatus(), getStatusText(current ? std::optional<Status>(current->status) : std::nullopt)));
    return cardWith(card.content, u"refundProductInfoCard"_qs);
}

// Works out two sums, the total and the refund. With a total of 10 and a refund of 4 on the order
// it shows 10 and 4; without a refund sum 10 and 10; without an order 0 and 0.
QWidget *RefundDetailPage::buildRefundAmountCard()
{
    const auto &l10n = l10n::catalogue();
    CardColumn card = cardColumn(this, l10n.refundAmount());
    const api::Order *current = order();
    const api::Number total = current ? current->orderAmount : api::Number(0);
    // What the buyer gets back: the refund the order carries (a partial one), else the whole amount.
    const api::Number refund = current && current->refundAmount ? *current->refundAmount : total;
    card.column->addWidget(buildDetailRow(l10n.originalOrderTotalAmount(), moneyText(total)));
    // After the refund the sum gets a highlighted row, with the time if known; in any other status
    // the same sum is shown as an estimate.
    if (current && current->status == Status::REFUNDED) {
        auto *highlight = new QWidget;
        highlight->setObjectName(u"refundAmountHighlightRow"_qs);
        auto *holder = new QVBoxLayout(highlight);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(buildDetailRow(l10n.refundAmount(), moneyText(refund), true));
        card.column->addWidget(highlight);
        if (current->refundedAt)
            card.column->addWidget(buildDetailRow(l10n.refundTime(), timeText(current->refundedAt)));
    } else {
        card.column->addSpacing(4);
        card.column->addWidget(plainLine(this, l10n.estimatedRefundAmount(moneyText(refund)),
                                         u"refundEstimatedAmount"_qs, 700, kitScheme(this).primary));
    }
    return cardWith(card.content, u"refundAmountCard"_qs);
}

// Joins two sources: reason, description, photos and the seller's reply come from the return
// record, the times from the order. Each part falls back or drops out by itself when its source is
// missing.
QWidget *RefundDetailPage::buildRefundReasonCard()
{
    const auto &l10n = l10n::catalogue();
    CardColumn card = cardColumn(this, l10n.returnInformation());
    const api::OrderReturnRecord *record = returnRecord();
    const api::Order *current = order();
    if (record) {
        // The record's reason and the helper's enum are different types, so the value is carried
        // over by its wire text.
        card.column->addWidget(buildDetailRow(
            l10n.refundReason(), ReturnReasonHelper::getLocalizedReturnReasonText(
                                     l10n, OrderReturnRecordReasonEnum::fromWireText(record->reason.wireText()))));
    } else {
        card.column->addWidget(plainLine(this,
                                         ReturnReasonHelper::getLocalizedReturnReasonText(
                                             l10n, OrderReturnRecordReasonEnum(OrderReturnRecordReasonEnum::OTHER)),
                                         u"refundReasonFallback"_qs));
        card.column->addSpacing(8);
    }
    if (record && record->description) {
        card.column->addWidget(buildDetailRow(l10n.detailedDescription(), *record->description));
    } else {
        card.column->addWidget(
            plainLine(this, l10n.returnDescriptionPlaceholder(), u"refundDescriptionPlaceholder"_qs));
        card.column->addSpacing(8);
    }
    if (current) {
        card.column->addWidget(buildDetailRow(l10n.applicationTime(), timeText(current->createdAt)));
        card.column->addWidget(buildDetailRow(l10n.lastUpdated(), timeText(current->updatedAt)));
    }
    card.column->addSpacing(8);
    card.column->addWidget(orderDivider(kitTheme(this).dividerColor));
    card.column->addSpacing(12);
    card.column->addWidget(plainLine(this, l10n.evidencePhotos(), u"refundEvidenceHeading"_qs, 600));
    card.column->addSpacing(8);
    card.column->addWidget(buildEvidenceImages());
    // For a rejected return this reply also stands in the status card as the reason; here it
    // appears for any status, with the processing time if there is one.
    if (record && record->sellerReply) {
        card.column->addSpacing(12);
        card.column->addWidget(orderDivider(kitTheme(this).dividerColor));
        card.column->addSpacing(12);
        card.column->addWidget(plainLine(this, l10n.sellerRatingSellerReply(), u"refundSellerReplyHeading"_qs, 600));
        card.column->addSpacing(8);
        card.column->addWidget(buildDetailRow(l10n.sellerRatingReplyContentLabel(), *record->sellerReply));
        if (record->processedAt)
            card.column->addWidget(buildDetailRow(l10n.replyTime(), timeText(record->processedAt)));
    }
    return cardWith(card.content, u"refundReasonCard"_qs);
}

// Returns tiles for the record's photos, or a bordered note when there is no record or it lists
// none, so the heading above does not stand over nothing.
QWidget *RefundDetailPage::buildEvidenceImages()
{
    const api::OrderReturnRecord *record = returnRecord();
    QStringList urls;
    if (record) {
        for (const QString &url : record->imageUrls)
            urls.append(url);
    }
    if (!urls.isEmpty()) {
        QPointer<RefundDetailPage> self(this);
        return buildEvidenceTiles(urls, [self](const QString &url) {
            if (self)
                self->showImagePreview(url);
        });
    }
    const AppColorScheme &scheme = kitScheme(this);
    const QColor muted = scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
    auto *box = new OrderPanelBox(Qt::transparent, scheme.outlineVariant, QMargins(16, 16, 16, 16));
    box->setObjectName(u"refundEvidenceNoPhotos"_qs);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new IconLabel(u"image_not_supported"_qs, 20, muted, box));
    row->addWidget(
        plainLine(this, l10n::catalogue().refundEvidenceNoPhotos(), u"refundEvidenceNoPhotosText"_qs, 400, muted), 1);
    box->column()->addLayout(row);
    return box;
}

void RefundDetailPage::showImagePreview(const QString &url)
{
    openEvidencePreview(this, url);
}

// Null when the record holds no company, tracking number or shipping time. A received time alone
// does not bring up the card, but is added as a row once one of the others is there.
QWidget *RefundDetailPage::buildReturnShippingInfoCard()
{
    const api::OrderReturnRecord *record = returnRecord();
    if (!record || (!record->trackingNumber && !record->shippingCompany && !record->shippedAt))
        return nullptr;
    const auto &l10n = l10n::catalogue();
    CardColumn card = cardColumn(this, l10n.returnShippingInfoTitle());
    if (record->shippingCompany)
        card.column->addWidget(buildDetailRow(l10n.shippingCompany(), *record->shippingCompany));
    if (record->trackingNumber)
        card.column->addWidget(buildDetailRow(l10n.trackingNumber(), *record->trackingNumber));
    if (record->shippedAt)
        card.column->addWidget(buildDetailRow(l10n.shippedTime(), timeText(record->shippedAt)));
    if (record->receivedAt)
        card.column->addWidget(buildDetailRow(l10n.receivedTime(), timeText(record->receivedAt)));
    return cardWith(card.content, u"refundReturnShippingCard"_qs);
}

// Null for a missing order and for statuses with nothing to offer here, which buildContent takes
// as no area. An approved return gets the logistics button and a note, one sent back a waiting
// note, a refunded one the way to the transaction records.
QWidget *RefundDetailPage::buildActionButtons()
{
    const api::Order *current = order();
    if (!current)
        return nullptr;
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *area = new QWidget;
    area->setObjectName(u"refundActionArea"_qs);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QPointer<RefundDetailPage> self(this);
    switch (current->status.value()) {
    case Status::RETURN_APPROVED: {
        // The button starts as a child of the page and moves to the area when its column takes it
        // in, so it goes away with the body.
        QPushButton *fill = makeFilledButton(l10n.fillReturnLogistics(), this, u"local_shipping"_qs);
        fill->setObjectName(u"refundFillReturnLogisticsButton"_qs);
        fill->setAccessibleName(l10n.fillReturnLogistics());
        fill->setMinimumHeight(44);
        connect(fill, &QPushButton::clicked, this, [self] {
            if (self)
                self->updateReturnShipping();
        });
        column->addWidget(fill);
        column->addWidget(tintedNote(this, scheme.primary, u"info_outline"_qs, l10n.followReturnAddressInstruction(),
                                     u"refundReturnAddressNote"_qs));
        break;
    }
    case Status::RETURN_SHIPPED_BY_BUYER:
        column->addWidget(tintedNote(this, scheme.secondary, u"info_outline"_qs, l10n.waitingForSellerToConfirmReturn(),
                                     u"refundWaitingForSellerNote"_qs));
        break;
    case Status::REFUNDED: {
        QPushButton *records = makeOutlinedButton(l10n.viewTransactionRecords(), this, u"receipt"_qs);
        records->setObjectName(u"refundViewTransactionRecordsButton"_qs);
        records->setAccessibleName(l10n.viewTransactionRecords());
        records->setMinimumHeight(44);
        connect(records, &QPushButton::clicked, this, [self] {
            if (self)
                startDetached(self->runPush(kTransactions), u"RefundDetailPage.transactions"_qs);
        });
        column->addWidget(records);
        break;
    }
    // The area has no parent yet and is not handed out, so it would leak if not deleted here.
    default: delete area; return nullptr;
    }
    return area;
}

void RefundDetailPage::updateReturnShipping()
{
    startDetached(runPush(kReturnShipping), u"RefundDetailPage.returnShipping"_qs);
}

// Opens the target and reports a failed navigation. The route is built before the wait, while
// m_orderId can still be read; after it the page may be gone, so self is checked before the
// message uses the page.
QCoro::Task<> RefundDetailPage::runPush(int target)
{
    QPointer<RefundDetailPage> self(this);
    QPointer<AppRouter> router(&m_router);
    PageRouteInfo route = target == kReturnShipping ? PageRouteInfo(ReturnShippingRoute(m_orderId))
                                                    : PageRouteInfo(TransactionHistoryRoute());
    // Not waited for: this page does not reload when the buyer comes back.
    auto pushed = co_await attempt(router->push(std::move(route)));
    if (!pushed && self)
        ErrorDisplayHelper::showError(this, pushed.failure(), l10n::catalogue().navigationFailed());
}

} // namespace porlu::features::orders

#include "moc_refund_detail_page.cpp"
