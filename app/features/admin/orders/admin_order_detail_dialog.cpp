/*
 * Shows one order to an administrator in a modal dialog: it fetches the order, then replaces a
 * spinner with cards for the order, its actions, its items and its delivery. The constructor puts
 * up the spinner and launches loadOrderDetails, which stores the reply in m_detail, or clears it
 * on failure, and then calls showContent. showContent rebuilds m_body from m_detail, and the build
 * functions turn parts of the reply into cards made with the label and row helpers of the unnamed
 * namespace. showAdminOrderDetailDialog opens the dialog and gives its caller a task that ends
 * once the dialog has been destroyed.
 */
#include "features/admin/orders/admin_order_detail_dialog.h"

#include "features/admin/orders/order_display.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/order/domain/order_item_summary.h"
#include "core/order/presentation/widgets/order_items_card.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "porlu/api/api/admin_orders_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr int kOrderDetailMaxBlocked = 5;
// The labels' column: widened, up to twice this, for a label one line of it cannot hold ("หมายเลขคำสั่งซื้อ"),
// which broken over two lines reads as two other words.
constexpr int kOrderDetailLabelWidth = 100;

// The base of the titles, names and values made here. Plain text format matters because much of
// the text comes from the server: a value such as "<b>1</b>" is shown as typed instead of being
// read as markup.
QLabel *detailPlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Starts from the label's own font, so only the weight changes. Card titles take the default Bold;
// row names and sub-headings pass Medium.
QLabel *detailBoldLabel(const QString &text, QWidget *parent, int weight = QFont::Bold)
{
    QLabel *label = detailPlainLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    return label;
}

// A card with a bold title and a divider; rows go into the returned layout.
QVBoxLayout *detailSection(QWidget *&card, const QString &title, QWidget *parent)
{
    // The frame is returned through the card parameter and the layout as the result, so a caller
    // can name the card and keep adding rows below the divider.
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addWidget(detailBoldLabel(title, frame));
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    card = frame;
    return column;
}

// One name and value line. The value takes all the remaining width and wraps, while the name stays
// at the top beside the value's first line.
QWidget *detailInfoRow(const QString &label, const QString &value, QWidget *parent, QLabel **valueLabel = nullptr)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLabel *name = detailBoldLabel(label, row, QFont::Medium);
    // fitLabelColumn is given this name in showContent to find the labels it should size together.
    // A row whose label lacks it would keep the fixed width and fall out of line when the others
    // are widened.
    name->setObjectName(u"adminOrderDetailLabel"_qs);
    name->setFixedWidth(kOrderDetailLabelWidth);
    line->addWidget(name, 0, Qt::AlignTop);
    QLabel *shown = detailPlainLabel(value, row);
    shown->setObjectName(u"orderDetailValue"_qs);
    shown->setAccessibleName(label);
    line->addWidget(shown, 1);
    if (valueLabel)
        *valueLabel = shown;
    return row;
}

// Folds an absent text and a blank one into the empty string, so callers need a single isEmpty
// test: "  ok " gives "ok", and both "   " and nullopt give "".
QString orderDetailText(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

AdminOrderDetailDialog::AdminOrderDetailDialog(api::AdminOrdersApi &api, QString orderId, QWidget *parent)
    : QDialog(parent)
    , m_api(api)
    , m_orderId(std::move(orderId))
{
    setObjectName(u"adminOrderDetailDialog"_qs);
    setModal(true);
    setWindowTitle(l10n::catalogue().deliveryOrderInfo());
    setMaximumSize(700, 800);
    resize(640, 640);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    m_body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto *spinner = new ProgressSpinner(36, 4, m_body);
    spinner->setObjectName(u"adminOrderDetailLoading"_qs);
    bodyLayout->addWidget(spinner, 0, Qt::AlignCenter);
    outer->addWidget(m_body);
    // Launched last because a QCoro task runs at once up to its first suspension. The layout and
    // m_body must already exist, since showContent deletes the one and adds to the other.
    m_load.launch(loadOrderDetails(), u"AdminOrderDetailDialog.load"_qs);
}

AdminOrderDetailDialog::~AdminOrderDetailDialog() = default;

QCoro::Task<> AdminOrderDetailDialog::loadOrderDetails()
{
    m_loading = true;
    // A failed request arrives as an outcome to test, not as an exception, so the lines below run
    // for both results and the spinner is replaced either way.
    auto outcome = co_await m_load.guard(attempt(m_api.getOrderDetail(m_orderId)));
    m_loading = false;
    if (outcome) {
        m_detail = *outcome;
    } else {
        // An empty m_detail is what makes showContent put up the "order does not exist" text, so a
        // failed load ends there too, with the toast giving the reason. The toast is attached to
        // the dialog and not to m_body, which showContent is about to delete.
        m_detail.reset();
        AppToast::error(this, l10n::catalogue().adminOrderDetailLoadFailed(
                                  outcome.describe(l10n::catalogue().pleaseTryAgainLater())));
    }
    showContent();
}

// Words for an action, in order of preference: the server's label unless blank, a fixed text when
// there is no code either, the catalogue's words for a known code, and last the code as it came
// over the wire. An action therefore keeps a readable name even when the server adds a code this
// switch does not list.
QString AdminOrderDetailDialog::actionLabel(const api::OrderActionState &action)
{
    const QString label = orderDetailText(action.label);
    if (!label.isEmpty())
        return label;
    if (!action.code)
        return u"Order action"_qs;
    const auto &l = l10n::catalogue();
    using Code = api::OrderActionStateCodeEnum;
    switch (action.code->value()) {
    case Code::ADMIN_CANCEL_ORDER: return l.adminOrderActionCancelOrder();
    case Code::ADMIN_JUDGE_DISPUTE: return l.adminOrderActionJudgeDispute();
    case Code::ADMIN_REEXAMINE_DISPUTE: return l.adminOrderActionReexamineDispute();
    case Code::UPDATE_DELIVERY_ORDER: return l.adminOrderActionUpdateDelivery();
    case Code::CANCEL_ORDER: return l.cancelOrder();
    default: return action.code->wireText();
    }
}

// Joins the action's label and the reason it is blocked with a full-width colon. The server's
// message wins over its code: label "Cancel" with message " Paid " gives "Cancel：Paid", whatever
// the code. With neither message nor code the label stands alone, without a colon.
QString AdminOrderDetailDialog::blockedActionText(const api::OrderActionState &action)
{
    const QString label = actionLabel(action);
    QString reason = orderDetailText(action.reasonMessage);
    if (reason.isEmpty())
        reason = blockedReasonWords(orderDetailText(action.reasonCode));
    return reason.isEmpty() ? label : label + u"："_qs + reason;
}

// The match is exact and case-sensitive, and an empty code comes back empty, which
// blockedActionText relies on to leave out the colon.
QString AdminOrderDetailDialog::blockedReasonWords(const QString &reasonCode)
{
    // The codes this console knows read as words; another stays as the server gave it.
    const auto &l = l10n::catalogue();
    if (reasonCode == u"NO_PENDING_DISPUTE")
        return l.adminOrderBlockedNoPendingDispute();
    if (reasonCode == u"ORDER_FINISHED")
        return l.adminOrderBlockedOrderFinished();
    return reasonCode;
}

// A missing status and a value outside the listed ones both read as unknown, so the delivery row
// always has a text.
QString AdminOrderDetailDialog::deliveryStatusText(const std::optional<api::DeliveryDetailStatusEnum> &status)
{
    const auto &l = l10n::catalogue();
    if (!status)
        return l.unknownStatus();
    using S = api::DeliveryDetailStatusEnum;
    switch (status->value()) {
    case S::PENDING: return l.pendingStatus();
    case S::PICKING_UP: return l.deliveryStatusPickingUp();
    case S::DELIVERING: return l.deliveringStatus();
    case S::DELIVERED: return l.completedOrdersCount();
    case S::CANCELLED: return l.deliveryStatusCancelled();
    default: return l.unknownStatus();
    }
}

void AdminOrderDetailDialog::copyToClipboard(const QString &value, const QString &label)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        AppToast::error(this, l10n::catalogue().copyFailed(u"no clipboard"_qs));
        // Leaves before the success toast, so the user is not told of a copy that did not happen.
        return;
    }
    clipboard->setText(value);
    AppToast::show(this, l10n::catalogue().copiedLabelToClipboard(label), ToastKind::success, 2000);
}

void AdminOrderDetailDialog::showContent()
{
    // Deleting the old body at once also takes its item out of the dialog's layout, so the new
    // body does not share the space with the spinner. m_body must be replaced straight after, as
    // it dangles until then.
    delete m_body;
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    const auto &l = l10n::catalogue();
    // Covers both a failed load and the absence of a reply; none of the cards below may be built
    // without m_detail.
    if (!m_detail) {
        auto *missing = detailPlainLabel(l.orderNotExist(), m_body);
        missing->setObjectName(u"adminOrderDetailMissing"_qs);
        missing->setAlignment(Qt::AlignCenter);
        column->addWidget(missing, 1);
        return;
    }
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    auto *close = new QToolButton(m_body);
    close->setObjectName(u"adminOrderDetailClose"_qs);
    close->setIcon(kitIcon(u"close"_qs, palette().color(QPalette::WindowText), 20));
    close->setToolTip(core::plainToolTip(l.adminClose()));
    close->setAccessibleName(l.adminClose());
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    column->addLayout(top);

    auto *scroller = new QScrollArea(m_body);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroller);
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(16);
    // The parts of the reply are optional and each card depends on its own part. Without an order,
    // the order and items cards are left out, but the actions and delivery cards can still appear.
    if (m_detail->order)
        sections->addWidget(buildOrderInfo(*m_detail->order));
    // Null means there is nothing to say about actions, and the card is then skipped.
    if (QWidget *actions = buildActionMetadataInfo(*m_detail))
        sections->addWidget(actions);
    if (m_detail->order) {
        FrontstageCard *items =
            buildOrderItems(*m_detail->order, content, m_detail->orderItems, m_detail->order->product);
        items->setParent(content);
        items->setObjectName(u"adminOrderItemsCard"_qs);
        sections->addWidget(items);
    }
    if (m_detail->deliveryDetail)
        sections->addWidget(buildDeliveryInfo(*m_detail->deliveryDetail));
    // Takes up the spare height, so a few short cards stay at the top instead of being stretched.
    sections->addStretch(1);
    // Must come after the last card is added: the labels are looked up by name under content, and
    // adding a card to its layout is what moves the card there. The shared width stays between 100
    // and 200.
    fitLabelColumn(content, u"adminOrderDetailLabel"_qs, kOrderDetailLabelWidth, 2 * kOrderDetailLabelWidth);
    scroller->setWidget(content);
    column->addWidget(scroller, 1);
}

// Builds the order card. It starts out as a child of the dialog and moves under the scrolled
// content when showContent adds it to the layout there.
QWidget *AdminOrderDetailDialog::buildOrderInfo(const api::Order &order)
{
    const auto &l = l10n::catalogue();
    QWidget *card = nullptr;
    QVBoxLayout *rows = detailSection(card, l.deliveryOrderInfo(), this);
    card->setObjectName(u"adminOrderInfoCard"_qs);

    // The order number copies itself: a click on the value or the icon.
    auto *numberRow = new QWidget(card);
    auto *numberLine = new QHBoxLayout(numberRow);
    numberLine->setContentsMargins(0, 0, 0, 0);
    QLabel *numberName = detailBoldLabel(l.orderNumber(), numberRow, QFont::Medium);
    // This row is put together by hand because its value is a button, so it has to repeat the name
    // and width that detailInfoRow gives its labels to stay in the same column.
    numberName->setObjectName(u"adminOrderDetailLabel"_qs);
    numberName->setFixedWidth(kOrderDetailLabelWidth);
    numberLine->addWidget(numberName);
    auto *number = new QToolButton(numberRow);
    number->setObjectName(u"adminOrderNumberCopy"_qs);
    number->setText(order.id);
    number->setIcon(kitIcon(u"content_copy"_qs, palette().color(QPalette::WindowText), 16));
    number->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // With text beside the icon, the icon normally comes first; the reversed direction puts it
    // after the order number.
    number->setLayoutDirection(Qt::RightToLeft);
    number->setAutoRaise(true);
    // The click comes long after this function has returned, so the handler holds its own copies
    // instead of a reference to the order parameter.
    const QString id = order.id;
    const QString label = l.orderNumber();
    connect(number, &QToolButton::clicked, this, [this, id, label] { copyToClipboard(id, label); });
    numberLine->addWidget(number);
    numberLine->addStretch(1);
    rows->addWidget(numberRow);

    // A status without a label of its own falls back to the unknown text, so the row is never left
    // out.
    rows->addWidget(
        detailInfoRow(l.orderStatus(), adminOrderStatusLabel(order.status).value_or(l.unknownStatus()), card));
    rows->addWidget(
        detailInfoRow(l.orderAmount(), PurchaseMoneyFormatter::ownAmount(order.orderAmount, order.currency), card));
    rows->addWidget(detailInfoRow(l.quantity(), QString::number(orderItemSummaryTotalQuantity(order)), card));
    rows->addWidget(
        detailInfoRow(l.shippingFee(), PurchaseMoneyFormatter::ownAmount(order.shippingFee, order.currency), card));
    // The only optional row of this card: an absent or empty remark gives no row, where other
    // fields always show one.
    if (order.remark && !order.remark->isEmpty())
        rows->addWidget(detailInfoRow(l.remark(), *order.remark, card));
    rows->addWidget(detailInfoRow(l.createdAt(),
                                  DateTimeFormatter::format(order.createdAt, DateTimeFormatType::dateTimeFull), card));
    rows->addWidget(detailInfoRow(l.updatedAt(),
                                  DateTimeFormatter::format(order.updatedAt, DateTimeFormatType::dateTimeFull), card));
    return card;
}

// Shows what the server says can be done with the order: its next step, the available actions and
// the blocked ones, each part only when it has content.
QWidget *AdminOrderDetailDialog::buildActionMetadataInfo(const api::OrderQueryResult &detail)
{
    const QString nextStep = detail.nextStep ? orderDetailText(detail.nextStep->message) : QString();
    // Checked before the card is made, because the card gets the dialog as its parent; returning
    // later would leave an empty frame in the dialog outside any layout.
    if (nextStep.isEmpty() && detail.availableActions.isEmpty() && detail.blockedActions.isEmpty())
        return nullptr;
    const auto &l = l10n::catalogue();
    QWidget *card = nullptr;
    QVBoxLayout *rows = detailSection(card, l.adminOrderBackendActionStatus(), this);
    card->setObjectName(u"adminOrderActionMetadataCard"_qs);
    if (!nextStep.isEmpty())
        rows->addWidget(detailInfoRow(l.sellerOrderNextStepTitle(), nextStep, card));
    if (!detail.availableActions.isEmpty()) {
        rows->addWidget(detailBoldLabel(l.availableActions(), card, QFont::Medium));
        auto *chips = new QWidget(card);
        // Many actions wrap onto further lines rather than widening the dialog.
        auto *flow = new FlowLayout(chips, 8, 8, false);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const api::OrderActionState &action : detail.availableActions) {
            // The chips only display the available actions; no click handler is connected to them
            // here.
            auto *chip = new QToolButton(chips);
            chip->setObjectName(u"adminOrderAvailableAction"_qs);
            chip->setText(actionLabel(action));
            chip->setIcon(kitIcon(u"check_circle_outline"_qs, QColor(0xFF4CAF50), 16));
            chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            flow->addWidget(chip);
        }
        rows->addWidget(chips);
    }
    if (!detail.blockedActions.isEmpty()) {
        rows->addWidget(detailBoldLabel(l.adminOrderBlockedActions(), card, QFont::Medium));
        // Caps the list at the first five in the server's order: 8 blocked actions give 5 rows, 3
        // give 3. The explicit type is needed because size() is a qsizetype and the constant an
        // int.
        const qsizetype shown = std::min<qsizetype>(detail.blockedActions.size(), kOrderDetailMaxBlocked);
        for (qsizetype at = 0; at < shown; ++at) {
            auto *line = new QWidget(card);
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(new IconLabel(u"lock_outline"_qs, 16, palette().color(QPalette::PlaceholderText), line));
            QLabel *text = detailPlainLabel(blockedActionText(detail.blockedActions[at]), line);
            text->setObjectName(u"adminOrderBlockedAction"_qs);
            row->addWidget(text, 1);
            rows->addWidget(line);
        }
    }
    return card;
}

// Builds the recipient card. The fallbacks apply to absent fields only, so an empty string from
// the server is shown as an empty value; the address is not optional and goes in as it is.
QWidget *AdminOrderDetailDialog::buildDeliveryInfo(const api::DeliveryDetail &delivery)
{
    const auto &l = l10n::catalogue();
    QWidget *card = nullptr;
    QVBoxLayout *rows = detailSection(card, l.adminOrderRecipientInfo(), this);
    card->setObjectName(u"adminOrderRecipientCard"_qs);
    rows->addWidget(detailInfoRow(l.recipient(), delivery.receiverName.value_or(u"-"_qs), card));
    rows->addWidget(detailInfoRow(l.registerPhone(), delivery.receiverPhone.value_or(u"-"_qs), card));
    rows->addWidget(detailInfoRow(l.shippingAddress(), delivery.shippingAddress, card));
    // Shown to the administrator only; never written to a log.
    rows->addWidget(detailInfoRow(l.verifyCode(), delivery.verifyCode.value_or(l.none()), card));
    rows->addWidget(detailInfoRow(l.deliveryStatus(), deliveryStatusText(delivery.status), card));
    return card;
}

// Opens the dialog without blocking the event loop and suspends the caller until the dialog is
// gone. No result is handed back, since the dialog only shows data.
QCoro::Task<> showAdminOrderDetailDialog(QWidget *context, api::AdminOrdersApi &api, QString orderId)
{
    auto *dialog = new AdminOrderDetailDialog(api, std::move(orderId), context);
    // Needed for the wait below to end: closing would otherwise just hide the dialog, and
    // destroyed would not come until its parent was deleted.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Completer<bool> closed;
    // Listening to destroyed rather than finished also covers the dialog being deleted along with
    // its parent, without having been closed. The handler keeps its own copy of the completer and
    // does not touch the dialog.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(true); });
    dialog->open();
    co_await closed.value();
}

} // namespace porlu::features::admin

#include "moc_admin_order_detail_dialog.cpp"
