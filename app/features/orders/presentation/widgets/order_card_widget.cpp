/*
 * Turns one order into a tappable card and picks its buttons from the order's state. The
 * constructor builds the header, the body and, when actionsFor gives something to offer, a button
 * row, all from the card's own copy of the order. Nothing rebuilds them later, so a changed order
 * needs a new card. A tap on the card and the contact button go through the router, while cancel,
 * confirm and rate only run the callbacks handed in by the owner. Status wording and colour come
 * from the shared status helpers.
 */
#include "features/orders/presentation/widgets/order_card_widget.h"

#include "features/orders/presentation/widgets/order_status_helpers.h"

#include "core/async/detached_task.h"
#include "core/order/domain/order_item_summary.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/chat/quick_message_store.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;
using api::OrderStatusEnum;

namespace {

constexpr int kThumbnailSize = 56;
constexpr int kInfoTextMaxWidth = 220;

// Statuses after which the card offers no button. A status not listed here, even one added to the
// enum later, gives false, so actionsFor still gives its card at least the contact button.
bool isTerminal(OrderStatusEnum status)
{
    switch (status.value()) {
    case OrderStatusEnum::COMPLETED_FINAL:
    case OrderStatusEnum::REFUNDED:
    case OrderStatusEnum::DISPUTE_RESOLVED:
    case OrderStatusEnum::CANCELLED_BY_BUYER:
    case OrderStatusEnum::CANCELLED_BY_SELLER:
    case OrderStatusEnum::CANCELLED_BY_PLATFORM: return true;
    default: return false;
    }
}

// An icon and one line of text in the same faded secondary colour. The row is created without a
// parent, so the caller has to put it into a layout that takes it over. The label's object name is
// derived from the row's: "orderCardStore" gives "orderCardStoreText".
QWidget *infoRow(QWidget *context, const QString &icon, const QString &text, const QString &name)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    const QColor colour = withOpacity(UIColors::getTextSecondaryColor(context), 0.8);
    layout->addWidget(new IconLabel(icon, 13, colour, row));
    auto *label = new ElidedLabel(text, 1, row);
    label->setObjectName(name + u"Text"_qs);
    applyTextStyle(label, themeTextStyle(context, TextStyle::labelSmall, 500, colour));
    // The cap makes a long store name elide instead of widening the row.
    label->setMaximumWidth(kInfoTextMaxWidth);
    layout->addWidget(label);
    return row;
}

} // namespace

// The order parameter is moved from before the body runs, so everything below has to read m_order.
// The build helpers use it too, and take the theme from this widget at the time of construction.
OrderCardWidget::OrderCardWidget(api::Order order, Callbacks callbacks, AppRouter *router, QWidget *parent)
    : QWidget(parent)
    , m_order(std::move(order))
    , m_callbacks(std::move(callbacks))
    , m_router(router)
{
    setObjectName(u"orderCard"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // Spacing is zero so that each gap is explicit: the 12 above the buttons is added only
    // together with them, and a card without actions ends right after its body.
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(16);
    column->addWidget(buildBody());
    const OrderCardActions actions = actionsFor(m_order);
    if (actions != OrderCardActions::none) {
        column->addSpacing(12);
        column->addWidget(buildActions(actions));
    }

    auto *card = new FrontstageCard(content, this);
    card->setObjectName(u"orderCardFrame"_qs);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(12, 12, 12, 16));
    card->setSemanticLabel(l10n::catalogue().viewOrder(m_order.id));
    // Capturing this is sound because the frame becomes a child of this widget and goes away with
    // it.
    card->setOnTap([this] { openDetail(); });
    outer->addWidget(card);
}

QWidget *OrderCardWidget::buildHeader()
{
    const auto &l10n = l10n::catalogue();
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ElidedLabel(l10n.orderNumber() + u" #"_qs + m_order.id, 1);
    title->setObjectName(u"orderCardTitle"_qs);
    applyTextStyle(title, UIText::headingSmall(this));
    texts->addWidget(title);
    auto *time = makePlainLabel(DateTimeFormatter::format(m_order.createdAt, DateTimeFormatType::dateTime),
                                UIText::bodySmall(this));
    time->setObjectName(u"orderCardTime"_qs);
    texts->addWidget(time);
    // Until this call the title and time labels have no parent; joining row makes them children of
    // header. The stretch of 1 gives the texts the spare width, while the badge keeps its own size
    // at the top.
    row->addLayout(texts, 1);
    row->addWidget(buildBadge(), 0, Qt::AlignTop);
    return header;
}

// One status colour serves every part at different opacities. A light theme uses 0.15 for the fill
// and 0.9 for the text; a dark theme uses 0.25 and 0.95 and adds a border at 0.4.
QWidget *OrderCardWidget::buildBadge()
{
    const bool dark = kitIsDark(this);
    const QColor colour = orderStatusColor(kitScheme(this), m_order.status);
    auto *badge = core::makeTextLabel(badgeText(m_order.status, l10n::catalogue()));
    badge->setObjectName(u"orderStatusBadge"_qs);
    // Plain text keeps QLabel from reading the wording as rich text.
    badge->setTextFormat(Qt::PlainText);
    QString css =
        u"QLabel { background: %1; color: %2; border-radius: 8px; padding: 4px 8px; "
        u"font-size: 12px; font-weight: 600; %3 }"_qs.arg(
            cssColor(withOpacity(colour, dark ? 0.25 : 0.15)), cssColor(withOpacity(colour, dark ? 0.95 : 0.9)),
            dark ? u"border: 1px solid %1;"_qs.arg(cssColor(withOpacity(colour, 0.4))) : QString());
    badge->setStyleSheet(css);
    // Keeps the undiluted colour readable from the widget, since the style sheet holds only the
    // faded mixes.
    badge->setProperty("statusColor", colour);
    return badge;
}

QWidget *OrderCardWidget::buildBody()
{
    const auto &l10n = l10n::catalogue();
    const QList<OrderItemSummaryLine> lines = orderItemSummaryLines(m_order);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The first line's picture stands for the whole order. The reference points into lines, so
    // that list has to stay alive and unchanged while cover is used, and first() needs at least
    // one entry.
    const std::optional<QString> &cover = lines.first().imageUrl;
    // The 8 gap belongs to the thumbnail: without a picture neither is added and the texts start
    // at the card's left padding.
    if (ProductThumbnailImage::hasImage(cover)) {
        auto *thumbnail = new ProductThumbnailImage(cover, kThumbnailSize, u"inventory_2_outlined"_qs, body);
        thumbnail->setObjectName(u"orderCardCover"_qs);
        row->addWidget(thumbnail, 0, Qt::AlignTop);
        row->addSpacing(8);
    }

    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    auto *summary = new ElidedLabel(orderItemsSummary(m_order, l10n), 2);
    summary->setObjectName(u"orderCardSummary"_qs);
    applyTextStyle(summary, UIText::bodyMedium(this));
    column->addWidget(summary);
    column->addSpacing(8);

    const QColor primary = kitScheme(this).primary;
    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(3);
    auto *amount = core::makeTextLabel(PurchaseMoneyFormatter::value(m_order.orderAmount));
    amount->setObjectName(u"orderCardAmount"_qs);
    amount->setTextFormat(Qt::PlainText);
    applyTextStyle(amount, TextStyleSpec{.size = 15, .weight = 700, .colour = primary});
    auto *currency = core::makeTextLabel(PurchaseMoneyFormatter::normalizedCurrency(m_order.currency));
    currency->setObjectName(u"orderCardCurrency"_qs);
    currency->setTextFormat(Qt::PlainText);
    applyTextStyle(currency, TextStyleSpec{.size = 10, .colour = withOpacity(primary, 0.706)});
    // Sizes 15 and 10 differ, so the two labels are aligned on their baselines; the stretch after
    // them keeps the pair together on the left.
    amountRow->addWidget(amount, 0, Qt::AlignBaseline);
    amountRow->addWidget(currency, 0, Qt::AlignBaseline);
    amountRow->addStretch(1);
    column->addLayout(amountRow);
    column->addSpacing(4);

    auto *infos = new QWidget;
    auto *flow = new FlowLayout(infos, 10, 4, false);
    flow->setContentsMargins(0, 0, 0, 0);
    // The seller's id stands in both when the order carries no store and when the store's name is
    // empty, so the row never shows a bare icon.
    const QString storeName =
        m_order.store && !m_order.store->name.isEmpty() ? m_order.store->name : l10n.storeNumber(m_order.sellerId);
    flow->addWidget(infoRow(this, u"storefront_outlined"_qs, storeName, u"orderCardStore"_qs));
    flow->addWidget(infoRow(this, u"inventory_2_outlined"_qs,
                            l10n.quantity() + u' ' + QString::number(orderItemSummaryTotalQuantity(m_order)),
                            u"orderCardQuantity"_qs));
    column->addWidget(infos);
    row->addLayout(column, 1);
    return body;
}

// The constructor calls this only for a value other than none; that case merely completes the
// switch.
QWidget *OrderCardWidget::buildActions(OrderCardActions actions)
{
    const auto &l10n = l10n::catalogue();
    auto *area = new QWidget;
    area->setObjectName(u"orderCardActions"_qs);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The callback is stored in the connection, and the check turns a click on an unset one into a
    // no-op, where calling an empty std::function would throw. Each button gets stretch 1, so two
    // of them share the row evenly. The lambda refers to the local row and must not outlive this
    // method.
    auto addButton = [&](QPushButton *button, const QString &name, std::function<void()> onClick) {
        button->setObjectName(name);
        button->setAccessibleName(button->text());
        connect(button, &QPushButton::clicked, this, [onClick = std::move(onClick)] {
            if (onClick)
                onClick();
        });
        row->addWidget(button, 1);
    };
    switch (actions) {
    case OrderCardActions::rate:
        addButton(makeFilledButton(l10n.orderRate(), this), u"orderCardRateButton"_qs, m_callbacks.onRate);
        break;
    case OrderCardActions::confirmReceipt:
        addButton(makeFilledButton(l10n.orderConfirmReceipt(), this), u"orderCardConfirmReceiptButton"_qs,
                  m_callbacks.onConfirmReceive);
        break;
    case OrderCardActions::cancelAndContact: {
        QPushButton *cancel = makeOutlinedButton(l10n.cancelOrder(), this);
        // Muted, so that contacting the seller reads as the main action.
        QPalette muted = cancel->palette();
        muted.setColor(QPalette::ButtonText, UIColors::getTextSecondaryColor(this));
        cancel->setPalette(muted);
        addButton(cancel, u"orderCardCancelButton"_qs, m_callbacks.onCancel);
        // Running on into the contact case gives this card two buttons, cancel first and contact
        // after it.
        [[fallthrough]];
    }
    case OrderCardActions::contact:
        addButton(makeFilledButton(l10n.contactSeller(), this), u"orderCardContactSellerButton"_qs,
                  [this] { contactSeller(); });
        break;
    case OrderCardActions::none: break;
    }
    return area;
}

// The messages are stored under the seller's id before the route opens, so they are already in
// place when the chat starts. Without a router they are still stored, but no page opens.
void OrderCardWidget::contactSeller()
{
    QuickMessageStore::instance().setQuickMessages(m_order.sellerId,
                                                   QuickMessages::getOrderQuickMessages(l10n::catalogue(), m_order.id));
    if (m_router)
        openRoute(*m_router, NewChatRoute(QString::number(m_order.sellerId)), u"OrderCardWidget.contactSeller"_qs);
}

void OrderCardWidget::openDetail()
{
    // The QPointer turns null if the router is destroyed before the card, and a tap then does
    // nothing.
    if (m_router)
        openRoute(*m_router, UserOrderDetailRoute(m_order.id), u"OrderCardWidget.openDetail"_qs);
}

// The first matching rule wins. A delivered order that already has reviewedAt fails the first
// check, is neither SHIPPED, terminal nor PENDING_SHIPMENT, and so ends with contact; a SHIPPED
// order without a shippingCompany ends there too. hasVisibleAction asks this same method, so it
// cannot disagree with the buttons a card shows.
OrderCardActions OrderCardWidget::actionsFor(const api::Order &order)
{
    if (order.status == OrderStatusEnum::DELIVERY_COMPLETED && !order.reviewedAt)
        return OrderCardActions::rate;
    if (order.shippingCompany && order.status == OrderStatusEnum::SHIPPED)
        return OrderCardActions::confirmReceipt;
    if (isTerminal(order.status))
        return OrderCardActions::none;
    return order.status == OrderStatusEnum::PENDING_SHIPMENT ? OrderCardActions::cancelAndContact
                                                             : OrderCardActions::contact;
}

QString OrderCardWidget::badgeText(std::optional<OrderStatusEnum> status, const l10n::AppLocalizations &l10n)
{
    // The list names a status as the detail does.
    return orderStatusText(status, l10n);
}

} // namespace porlu::features::orders

#include "moc_order_card_widget.cpp"
