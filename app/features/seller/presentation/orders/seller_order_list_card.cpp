/*
 * Draws one order of the seller's list as a tappable card and carries out the actions the seller
 * starts from it. The card and its button row each keep their own copy of the order and build
 * title, badge and buttons from its status at construction, so a changed order shows only once a
 * new card is built. Actions that open a page go through pushAndRefresh(), which waits for the
 * page to close and reloads the list if it closed with true. The ship and cancel dialogs are given
 * the reload function instead, and copying the number or contacting the buyer reloads nothing.
 */
#include "features/seller/presentation/orders/seller_order_list_card.h"

#include "features/seller/domain/seller_order_tabs.h"
#include "features/seller/presentation/orders/cancel_order_dialog.h"
#include "features/seller/presentation/orders/ship_order_dialog.h"
#include "features/seller/presentation/widgets/seller_tool_views.h"

#include "core/async/detached_task.h"
#include "core/order/domain/order_item_summary.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/chat/quick_message_store.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::seller {

using namespace core;
using api::OrderStatusEnum;

namespace {

constexpr int kBadgeFontSize = 12;
constexpr QMargins kBadgePadding(10, 4, 10, 4);

// sizeHint() measures with this font and paintEvent() draws with it. If the two used different
// sizes or weights, the text would be cut off or sit loosely in the badge.
QFont sellerBadgeFont(const QWidget *context)
{
    QFont font = context->font();
    font.setPixelSize(kBadgeFontSize);
    font.setBold(true);
    return font;
}

// The primary role leaves the switch and takes the return below it, as would a value outside the
// three roles, so every path yields a colour.
QColor sellerPriorityColour(const AppColorScheme &scheme, SellerOrderPriorityRole role)
{
    switch (role) {
    case SellerOrderPriorityRole::error: return scheme.error;
    case SellerOrderPriorityRole::tertiary: return sellerToolTertiary(scheme);
    case SellerOrderPriorityRole::primary: break;
    }
    return scheme.primary;
}

// "Label: value" on one line, the value cut with an ellipsis.
ElidedLabel *sellerCardLine(const QString &label, const QString &value, const TextStyleSpec &style,
                            const QString &objectName)
{
    auto *line = new ElidedLabel(label + u": "_qs + value, 1);
    line->setObjectName(objectName);
    applyTextStyle(line, style);
    return line;
}

// One colour serves both the icon and, at 8% opacity, the hover fill. The fixed 32 pixel square
// leaves 7 pixels around the 18 pixel icon on each side.
QToolButton *sellerCardIconButton(const QString &icon, QColor colour, const QString &tip, const QString &objectName)
{
    auto *button = new PaintedToolButton;
    button->setObjectName(objectName);
    button->setIcon(kitIcon(icon, colour, 18));
    button->setIconSize(QSize(18, 18));
    // Qt renders a tooltip that looks like markup as rich text, so the tip goes through
    // plainToolTip() first. The accessible name takes the text unchanged; the button shows no text
    // of its own, so a screen reader depends on it.
    button->setToolTip(core::plainToolTip(tip));
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setBox(Qt::transparent, Qt::transparent, -1);
    button->setHoverFill(withOpacity(colour, 0.08));
    button->setFixedSize(32, 32);
    return button;
}

} // namespace

// Text and colour are worked out once from the status, the catalogue and the scheme. A later
// change of language or theme does not reach a badge that already exists.
OrderPriorityBadge::OrderPriorityBadge(OrderStatusEnum status, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"OrderPriorityBadge"_qs);
    const SellerOrderPriority priority = sellerOrderPriority(l10n::catalogue(), status);
    m_text = priority.text;
    m_colour = sellerPriorityColour(kitScheme(this), priority.role);
    // The text is painted rather than held by a label, so the accessible name is what makes it
    // readable to assistive tools.
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The text's size plus the padding: a text 60 wide in a font 15 high gives 60 + 10 + 10 = 80 by 15
// + 4 + 4 = 23. With the fixed size policy, layouts keep the badge at exactly this size.
QSize OrderPriorityBadge::sizeHint() const
{
    const QFontMetrics metrics(sellerBadgeFont(this));
    return {metrics.horizontalAdvance(m_text) + kBadgePadding.left() + kBadgePadding.right(),
            metrics.height() + kBadgePadding.top() + kBadgePadding.bottom()};
}

void OrderPriorityBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1 pixel pen is centred on its path, so the box is pulled in by half a pixel to keep the
    // whole outline inside the widget. An 80 by 23 badge gets a box of 79 by 22, and a corner
    // radius of 11 rounds its ends into half circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withOpacity(m_colour, 0.26), 1));
    painter.setBrush(withOpacity(m_colour, 0.10));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(m_colour);
    painter.setFont(sellerBadgeFont(this));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

// Both arguments are moved into members, so the body has to read m_order and m_services; the
// parameters are already emptied.
OrderActionButtons::OrderActionButtons(api::Order order, SellerOrderCardServices services, QWidget *parent)
    : QWidget(parent)
    , m_order(std::move(order))
    , m_services(std::move(services))
{
    setObjectName(u"OrderActionButtons"_qs);
    // The layout is installed on the widget before the switch, because addOutlined() and
    // addFilled() reach it through layout() and would find null without it.
    auto *flow = new FlowLayout(this, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // A status without a case adds no button and leaves the row empty; the card therefore decides
    // beforehand whether to create the row at all.
    switch (m_order.status.value()) {
    case OrderStatusEnum::PENDING_SHIPMENT: {
        QPushButton *cancel = addOutlined(l10n.cancel(), u"sellerCancelOrderButton"_qs);
        cancel->setAccessibleName(l10n.cancel());
        connect(cancel, &QPushButton::clicked, this, &OrderActionButtons::cancel);
        QPushButton *ship = addFilled(l10n.sellerOrderShip(), u"sellerShipOrderButton"_qs, scheme.primary);
        // Several cards can show the same button label, so the accessible name carries the order
        // id to tell them apart.
        ship->setAccessibleName(l10n.sellerOrderShipOrder(m_order.id));
        connect(ship, &QPushButton::clicked, this, &OrderActionButtons::ship);
        break;
    }
    case OrderStatusEnum::RETURN_REQUESTED: {
        QPushButton *review = addFilled(l10n.sellerOrderReviewReturn(), u"sellerReviewRefundButton"_qs, scheme.primary);
        review->setAccessibleName(l10n.sellerOrderReviewReturnOrder(m_order.id));
        connect(review, &QPushButton::clicked, this, &OrderActionButtons::reviewReturn);
        break;
    }
    case OrderStatusEnum::DISPUTE_OPENED: {
        QPushButton *dispute = addFilled(l10n.disputeReplyTitle(), u"sellerViewDisputeButton"_qs, scheme.error);
        dispute->setAccessibleName(l10n.sellerOrderViewDisputeOrder(m_order.id));
        connect(dispute, &QPushButton::clicked, this, &OrderActionButtons::openDispute);
        break;
    }
    default: break;
    }
}

// Creates the button as a child of this widget and places it after the ones already added, so the
// order of the calls is the order on screen. The caller connects the click.
QPushButton *OrderActionButtons::addOutlined(const QString &label, const QString &objectName)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *button = new QPushButton(label, this);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(96, 44);
    button->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                          " padding: 0 16px; font-weight: 600; }"_qs.arg(
                              cssColor(scheme.surfaceContainerHighest), cssColor(scheme.onSurface),
                              cssColor(withOpacity(scheme.outlineVariant, 0.72))));
    layout()->addWidget(button);
    return button;
}

QPushButton *OrderActionButtons::addFilled(const QString &label, const QString &objectName, QColor colour)
{
    const AppColorScheme &scheme = kitScheme(this);
    // The text colour follows from the fill: the scheme's error colour gets onError, anything else
    // gets onPrimary. A new fill colour with its own matching text colour needs a case here.
    const QColor text = colour == scheme.error ? scheme.onError : scheme.onPrimary;
    auto *button = new QPushButton(label, this);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(112, 44);
    // Keeps the fill readable as a QColor property, since the style sheet holds it only as text.
    button->setProperty("fillColour", colour);
    button->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                          " padding: 0 16px; font-weight: 600; }"_qs.arg(cssColor(colour), cssColor(text)));
    layout()->addWidget(button);
    return button;
}

void OrderActionButtons::ship()
{
    // The dialog opens over the host page; this row stands in when no host was set or the host has
    // been destroyed, as the QPointer is null in both cases. The host is preferred because a
    // reload replaces the cards while the page stays.
    startDetached(showShipOrderDialog(m_services.host ? m_services.host.data() : this, m_services.onRefresh, m_order,
                                      m_order.id, m_services.orders),
                  u"SellerOrderListCard.ship"_qs);
}

void OrderActionButtons::cancel()
{
    // Takes the same arguments as ship(), but is called directly and not through startDetached().
    showCancelOrderDialog(m_services.host ? m_services.host.data() : this, m_services.onRefresh, m_order, m_order.id,
                          m_services.orders);
}

void OrderActionButtons::reviewReturn()
{
    // The guard passed here is this button row, not the card around it, so the reload is skipped
    // if the row is deleted while the review page is open.
    startDetached(SellerOrderListCard::pushAndRefresh(QPointer<QWidget>(this), QPointer<AppRouter>(&m_services.router),
                                                      SellerRefundReviewRoute(m_order.id), m_services.onRefresh),
                  u"SellerOrderListCard.reviewReturn"_qs);
}

void OrderActionButtons::openDispute()
{
    // Leads to the same order detail page as a tap on the card; the dispute has no route of its
    // own here.
    startDetached(SellerOrderListCard::pushAndRefresh(QPointer<QWidget>(this), QPointer<AppRouter>(&m_services.router),
                                                      SellerOrderDetailRoute(m_order.id), m_services.onRefresh),
                  u"SellerOrderListCard.openDispute"_qs);
}

SellerOrderListCard::SellerOrderListCard(api::Order order, SellerOrderCardServices services, QWidget *parent)
    : QWidget(parent)
    , m_order(std::move(order))
    , m_services(std::move(services))
{
    setObjectName(u"sellerOrderListCard_"_qs + m_order.id);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(12);
    column->addWidget(buildInfoSurface());
    // An answered dispute is excluded by name because OrderActionButtons has no case for it.
    // Without the check it could get 16 pixels of spacing above an empty row.
    if (sellerOrderHasActions(m_order.status) && m_order.status != OrderStatusEnum::DISPUTE_RESPONDED) {
        column->addSpacing(16);
        auto *actions = new OrderActionButtons(m_order, m_services);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the free width and pushes the buttons to the right edge.
        row->addStretch(1);
        row->addWidget(actions);
        column->addLayout(row);
    }

    m_frame = new FrontstageCard(content, this);
    m_frame->setObjectName(u"sellerOrderListCardFrame"_qs);
    m_frame->setMargin(QMargins(0, 0, 0, 12));
    m_frame->setPadding(QMargins(16, 14, 16, 16));
    m_frame->setSemanticLabel(l10n::catalogue().viewOrder(m_order.id));
    m_frame->setOnTap([this] { openDetail(); });
    outer->addWidget(m_frame);
}

// Reads m_order and the scheme, so the constructor can call it only after the members are set. The
// texts take the width that the badge leaves, and the badge stays at the top when the title wraps
// to two lines.
QWidget *SellerOrderListCard::buildHeader()
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    TextStyleSpec titleStyle = themeTextStyle(this, TextStyle::titleMedium, 700);
    auto *title = new ElidedLabel(sellerOrderTaskTitle(l10n, m_order.status), 2);
    title->setObjectName(u"sellerOrderTaskTitle"_qs);
    applyTextStyle(title, titleStyle);
    texts->addWidget(title);

    auto *numberRow = new QHBoxLayout;
    numberRow->setContentsMargins(0, 0, 0, 0);
    numberRow->setSpacing(2);
    const QColor muted = scheme.onSurfaceVariant;
    ElidedLabel *number =
        sellerCardLine(l10n.orderNumber(), m_order.id, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, muted),
                       u"sellerOrderNumber"_qs);
    numberRow->addWidget(number, 0, Qt::AlignVCenter);
    QToolButton *copy =
        sellerCardIconButton(u"content_copy"_qs, muted, l10n.copyOrderNumber(), u"sellerCopyOrderNumberButton"_qs);
    connect(copy, &QToolButton::clicked, this, &SellerOrderListCard::copyOrderId);
    numberRow->addWidget(copy);
    // The trailing stretch keeps the copy button right behind the number; without it the spare
    // width would go between or into the two.
    numberRow->addStretch(1);
    texts->addLayout(numberRow);
    row->addLayout(texts, 1);
    row->addWidget(new OrderPriorityBadge(m_order.status), 0, Qt::AlignTop);
    return header;
}

QWidget *SellerOrderListCard::buildInfoSurface()
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *surface = new RoundedPanel(withOpacity(scheme.surfaceContainerHighest, 0.35), Qt::transparent, 8);
    surface->setObjectName(u"sellerOrderInfoSurface"_qs);
    auto *column = new QVBoxLayout(surface);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    const TextStyleSpec body = UIText::bodyMedium(this);
    const TextStyleSpec small = themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant);

    auto *buyerRow = new QHBoxLayout;
    buyerRow->setContentsMargins(0, 0, 0, 0);
    buyerRow->setSpacing(4);
    buyerRow->addWidget(sellerCardLine(l10n.buyer(), sellerOrderBuyerLabel(m_order), body, u"sellerOrderBuyer"_qs), 0,
                        Qt::AlignVCenter);
    QToolButton *contact = sellerCardIconButton(u"chat_bubble_outline"_qs, scheme.primary, l10n.contactBuyer(),
                                                u"sellerContactBuyerButton"_qs);
    connect(contact, &QToolButton::clicked, this, &SellerOrderListCard::contactBuyer);
    buyerRow->addWidget(contact);
    buyerRow->addStretch(1);
    column->addLayout(buyerRow);

    column->addWidget(
        sellerCardLine(l10n.orderItems(), orderItemsSummary(m_order, l10n), body, u"sellerOrderItems"_qs));

    // Quantity, amount and time share a flow layout, so figures that do not fit beside each other
    // can wrap in a narrow card.
    auto *figures = new QWidget;
    auto *flow = new FlowLayout(figures, 12, 6, false);
    flow->setContentsMargins(0, 0, 0, 0);
    // Captures the locals by reference, which holds because it is called only while this method
    // runs; it must not be stored or connected to a signal.
    const auto addFigure = [&](const QString &label, const QString &value, const QString &name) {
        QLabel *figure = makePlainLabel(label + u": "_qs + value, small);
        figure->setObjectName(name);
        flow->addWidget(figure);
    };
    addFigure(l10n.quantity(), QString::number(orderItemSummaryTotalQuantity(m_order)), u"sellerOrderQuantity"_qs);
    addFigure(l10n.amount(), PurchaseMoneyFormatter::amount(m_order.orderAmount), u"sellerOrderAmount"_qs);
    addFigure(l10n.createTime(),
              DateTimeFormatter::format(m_order.createdAt, DateTimeFormatType::dateTime, kCreateTimeFormat.toString()),
              u"sellerOrderCreateTime"_qs);
    column->addWidget(figures);
    return surface;
}

void SellerOrderListCard::openDetail()
{
    startDetached(pushAndRefresh(QPointer<QWidget>(this), QPointer<AppRouter>(&m_services.router),
                                 SellerOrderDetailRoute(m_order.id), m_services.onRefresh),
                  u"SellerOrderListCard.openDetail"_qs);
}

// Static and with all its arguments by value: the coroutine frame keeps its own copies, so it can
// resume after the card that started it was deleted. Using members of the card after the wait
// would break that.
QCoro::Task<> SellerOrderListCard::pushAndRefresh(QPointer<QWidget> card, QPointer<AppRouter> router,
                                                  PageRouteInfo route, std::function<QCoro::Task<>()> onRefresh)
{
    if (!router)
        co_return;
    // Suspends until the page closes, and the card may be gone by then, so it is checked
    // afterwards. The result must hold a real bool: QVariant::toBool() would also accept 1 or the
    // text "true", which the type check rules out.
    const QVariant result = co_await router->push(std::move(route));
    // Only a page that says it changed the order (true) reloads the list; a plain close leaves it.
    if (!card || result.typeId() != QMetaType::Bool || !result.toBool() || !onRefresh)
        co_return;
    // Waited for, so that this task ends after the reload's task and not merely after starting it.
    co_await onRefresh();
}

void SellerOrderListCard::copyOrderId()
{
    const auto &l10n = l10n::catalogue();
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The toast is tied to the host page when there is one, so that it does not depend on a card
    // which a reload may replace.
    QWidget *toastContext = m_services.host ? m_services.host.data() : this;
    if (!clipboard) {
        // Nothing was thrown here; the exception object only serves getErrorMessage(), which takes
        // a failure and a fallback text.
        const std::runtime_error failure("no clipboard");
        AppToast::error(toastContext,
                        ErrorDisplayHelper::getErrorMessage(failure, l10n.copyFailed(l10n.tryAgainLater())));
        return;
    }
    clipboard->setText(m_order.id);
    AppToast::success(toastContext, l10n.orderNumberCopied());
}

void SellerOrderListCard::contactBuyer()
{
    const auto &l10n = l10n::catalogue();
    // Stored before the chat opens, so the messages are in place when that page starts. The store
    // is keyed by the numeric buyer id, while the route below takes the same id as text.
    QuickMessageStore::instance().setQuickMessages(m_order.buyerId,
                                                   QuickMessages::getSellerOrderQuickMessages(l10n, m_order.id));
    openRoute(m_services.router, NewChatRoute(QString::number(m_order.buyerId)),
              u"SellerOrderListCard.contactBuyer"_qs);
}

} // namespace porlu::features::seller

#include "moc_seller_order_list_card.cpp"
