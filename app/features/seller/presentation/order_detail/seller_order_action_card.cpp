/*
 * Decides what a seller can do with an order and shows it as a card of buttons, hints and blocked
 * actions. The decision has two sources: the action lists from the server or, when both are empty,
 * the order's status. The static methods turn these into button descriptions and hint decisions;
 * the constructor then makes the widgets from them, top to bottom, and a click passes the card's
 * own copy of the order to the matching callback. Buttons sit in a wrap that lays them out as a
 * row or a column depending on its width. Nothing is recalculated after construction, so a changed
 * order needs a new card.
 */
#include "features/seller/presentation/order_detail/seller_order_action_card.h"

#include "features/seller/domain/seller_order_labels.h"

#include "app_localizations.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "localizations_scope.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace porlu::features::seller {

using namespace core;
using Code = api::OrderActionStateCodeEnum;
using Status = api::OrderStatusEnum;

namespace {

constexpr int kActionRowSpacing = 16;
constexpr int kActionColumnSpacing = 8;

// An action without a code matches nothing, so callers need not check for one first.
bool actionHasCode(const api::OrderActionState &action, Code::Value code)
{
    return action.code && action.code->value() == code;
}

bool isSellerShipAction(const api::OrderActionState &action)
{
    return actionHasCode(action, Code::SHIP_LOGISTICS) || actionHasCode(action, Code::SHIP_PLATFORM);
}

bool anyActionHasCode(const QList<api::OrderActionState> &actions, Code::Value code)
{
    return std::any_of(actions.begin(), actions.end(),
                       [code](const api::OrderActionState &action) { return actionHasCode(action, code); });
}

bool orderStatusIn(const api::Order &order, std::initializer_list<Status::Value> statuses)
{
    return std::find(statuses.begin(), statuses.end(), order.status.value()) != statuses.end();
}

// The button of a server action, or none for a code the seller has no button for.
std::optional<SellerOrderActionButton> serverButton(const api::OrderActionState &action,
                                                    const l10n::AppLocalizations &l10n)
{
    if (!action.code)
        return std::nullopt;
    using Action = SellerOrderAction;
    using Style = SellerOrderActionStyle;
    // Several codes can share one button, as the two shipping codes and the two cancelling codes
    // do. The label comes from the server where it sends one, otherwise from the translations. A
    // code that ends in the default branch is dropped by buttonsFor without a trace.
    switch (action.code->value()) {
    case Code::SUBMIT_DELIVERY_PROOF:
        return SellerOrderActionButton{
            Action::submitDeliveryProof, Style::primary,
            SellerOrderActionCard::actionLabel(action, l10n.sellerOrderSubmitDeliveryProof()), true};
    // Both codes give the same ship button, so an order listing both would show it twice;
    // effectiveAvailableActions removes the unfitting one beforehand.
    case Code::SHIP_LOGISTICS:
    case Code::SHIP_PLATFORM:
        return SellerOrderActionButton{Action::ship, Style::primary,
                                       SellerOrderActionCard::actionLabel(action, l10n.sellerOrderShip())};
    case Code::CANCEL_ORDER:
    case Code::CANCEL_DIGITAL_ORDER:
        return SellerOrderActionButton{Action::cancel, Style::dangerOutline,
                                       SellerOrderActionCard::actionLabel(action, l10n.cancelOrder())};
    case Code::PROCESS_RETURN:
        return SellerOrderActionButton{Action::reviewReturn, Style::primary,
                                       SellerOrderActionCard::actionLabel(action, l10n.sellerOrderReviewReturn())};
    case Code::CONFIRM_RETURN_RECEIVED:
        return SellerOrderActionButton{
            Action::confirmReturnReceived, Style::primary,
            SellerOrderActionCard::actionLabel(action, l10n.sellerOrderConfirmReturnReceived())};
    case Code::RESPOND_DISPUTE:
        return SellerOrderActionButton{Action::replyDispute, Style::danger,
                                       SellerOrderActionCard::actionLabel(action, l10n.disputeReplyTitle())};
    default: return std::nullopt;
    }
}

// Stands in for the server's lists when both are empty, going by the status alone. The five
// statuses handled here are the same five that canShow accepts, and the two have to be changed
// together: a status known only here would give buttons for a card that canShow turns down.
QList<SellerOrderActionButton> legacyButtons(const api::Order &order, const l10n::AppLocalizations &l10n)
{
    using Action = SellerOrderAction;
    using Style = SellerOrderActionStyle;
    switch (order.status.value()) {
    case Status::PURCHASE_IN_PROGRESS:
        return {{Action::submitDeliveryProof, Style::primary, l10n.sellerOrderSubmitDeliveryProof(), true}};
    case Status::PENDING_SHIPMENT:
        return {{Action::ship, Style::primary, l10n.sellerOrderShip()},
                {Action::cancel, Style::dangerOutline, l10n.cancelOrder()}};
    case Status::RETURN_REQUESTED: return {{Action::reviewReturn, Style::primary, l10n.sellerOrderReviewReturn()}};
    case Status::DISPUTE_OPENED: return {{Action::replyDispute, Style::danger, l10n.disputeReplyTitle()}};
    case Status::RETURN_SHIPPED_BY_BUYER:
        return {{Action::confirmReturnReceived, Style::primary, l10n.sellerOrderConfirmReturnReceived()}};
    default: return {};
    }
}

// The label is made without a parent; adding it to the card's column gives it one.
QLabel *actionCardHint(const QString &text, QColor colour, const QWidget *context, const QString &objectName)
{
    QLabel *hint = makePlainLabel(text, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, colour));
    hint->setObjectName(objectName);
    hint->setWordWrap(true);
    return hint;
}

// An unset QColor is invalid, and that is what selects the fallback.
QColor colourOrFallback(QColor colour, QColor fallback)
{
    return colour.isValid() ? colour : fallback;
}

} // namespace

// ---- SellerOrderActionButtonWrap ----

SellerOrderActionButtonWrap::SellerOrderActionButtonWrap(QList<QPushButton *> buttons, QWidget *parent)
    : QWidget(parent)
    , m_buttons(std::move(buttons))
{
    setObjectName(u"sellerOrderActionButtons"_qs);
    // The buttons arrive as children of the card. Taking them over makes their geometry relative
    // to this widget, and ties their lifetime to it.
    for (QPushButton *button : std::as_const(m_buttons))
        button->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // No layout manages the buttons, so this flag is what makes the surrounding layout ask
    // heightForWidth() instead of relying on the size hint's height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Describes the row form: buttons 100 and 80 wide ask for 100 + 16 + 80 = 196, at the height of
// the taller one. The qMax keeps an empty list from yielding a negative gap.
QSize SellerOrderActionButtonWrap::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QPushButton *button : m_buttons) {
        width += button->sizeHint().width();
        height = qMax(height, button->sizeHint().height());
    }
    width += kActionRowSpacing * qMax<qsizetype>(0, m_buttons.size() - 1);
    return QSize(width, height);
}

// Buttons can be stacked, so the narrowest usable width is that of the widest single button, not
// the sum of all. The height is then the one belonging to that width.
QSize SellerOrderActionButtonWrap::minimumSizeHint() const
{
    int width = 0;
    for (const QPushButton *button : m_buttons)
        width = qMax(width, button->minimumSizeHint().width());
    return QSize(width, heightForWidth(width));
}

// Two buttons 40 high need 40 as a row, but 40 + 8 + 40 = 88 as a column. With no buttons the
// result is 0 either way.
int SellerOrderActionButtonWrap::heightForWidth(int width) const
{
    int tallest = 0;
    int stacked = 0;
    for (const QPushButton *button : m_buttons) {
        tallest = qMax(tallest, button->sizeHint().height());
        stacked += button->sizeHint().height();
    }
    // place() has to come to the same choice for the same width, or the buttons would not fit the
    // height reserved here.
    if (isRowAt(width))
        return tallest;
    return stacked + kActionColumnSpacing * int(qMax<qsizetype>(0, m_buttons.size() - 1));
}

// A new width can also switch between row and column, so all the buttons are placed again.
void SellerOrderActionButtonWrap::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void SellerOrderActionButtonWrap::place()
{
    const int count = int(m_buttons.size());
    if (count == 0)
        return;
    if (isRow()) {
        // Width is shared out evenly, whatever the labels need. At 400 with three buttons a share
        // is (400 - 32) / 3 = 122, the buttons start at 0, 138 and 276, and the last one gets 400
        // - 276 = 124.
        const int share = (width() - kActionRowSpacing * (count - 1)) / count;
        const int height = heightForWidth(width());
        int x = 0;
        for (int i = 0; i < count; ++i) {
            // The last button takes what rounding left over.
            const int w = i == count - 1 ? width() - x : share;
            m_buttons[i]->setGeometry(x, 0, w, height);
            x += w + kActionRowSpacing;
        }
        return;
    }
    // Stacked buttons take the full width but keep their own heights, unlike in a row, where all
    // get the tallest one's.
    int y = 0;
    for (QPushButton *button : std::as_const(m_buttons)) {
        const int h = button->sizeHint().height();
        button->setGeometry(0, y, width(), h);
        y += h + kActionColumnSpacing;
    }
}

// ---- SellerBlockedActionList ----

SellerBlockedActionList::SellerBlockedActionList(const QList<api::OrderActionState> &actions,
                                                 const l10n::AppLocalizations &l10n, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sellerBlockedOrderActions"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    m_fill = withOpacity(colourOrFallback(scheme.surfaceContainerHighest, scheme.surface), 0.6);
    m_border = withOpacity(colourOrFallback(scheme.outlineVariant, scheme.onSurface), 0.8);
    const QColor muted = sellerMutedColor(scheme);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    QLabel *heading =
        makePlainLabel(l10n.temporarilyUnavailable(), themeTextStyle(parent, TextStyle::bodySmall, 700, muted), this);
    heading->setObjectName(u"sellerBlockedOrderActionsTitle"_qs);
    heading->setWordWrap(true);
    column->addWidget(heading);
    TextStyleSpec lineStyle = themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, muted);
    QFont font = lineStyle.font(this->font());
    // Set on each label below, over the font of its style. The margins of 3 above and 3 below are
    // half of these 12 pixels and have to change with them.
    font.setPixelSize(12);
    // Actions beyond kMaxLines are left out, with no sign that there are more.
    for (qsizetype i = 0; i < qMin<qsizetype>(kMaxLines, actions.size()); ++i) {
        QLabel *line = makePlainLabel(SellerOrderActionCard::blockedText(actions[i], l10n), lineStyle, this);
        line->setObjectName(u"sellerBlockedOrderAction_%1"_qs.arg(i));
        line->setFont(font);
        line->setWordWrap(true);
        // A line is half its text size again as tall.
        line->setContentsMargins(0, 3, 0, 3);
        column->addWidget(line);
        m_lines.append(line);
    }
}

QStringList SellerBlockedActionList::lines() const
{
    QStringList texts;
    for (const QLabel *line : m_lines)
        texts << line->text();
    return texts;
}

void SellerBlockedActionList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A pen 1 wide is centred on its path, so moving the path in by half a pixel keeps the whole
    // border inside the widget and on whole pixels.
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, m_fill, m_border, 1);
}

// ---- SellerOrderActionCard ----

SellerOrderActionCard::SellerOrderActionCard(api::Order order, SellerOrderActionCallbacks callbacks,
                                             QList<api::OrderActionState> availableActions,
                                             QList<api::OrderActionState> blockedActions, QWidget *parent,
                                             bool disputeOnRecord)
    : FrontstageCard(nullptr, parent)
    , m_order(std::move(order))
    , m_callbacks(std::move(callbacks))
{
    setObjectName(u"sellerOrderActionCard"_qs);
    setPadding(QMargins(16, 16, 16, 16));
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    // Reads m_order because the order parameter has already been moved from. The result is needed
    // first: whether there are buttons decides on the wrap and on the gap above the blocked list.
    m_specs = buttonsFor(m_order, availableActions, blockedActions, l10n, disputeOnRecord);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *title = makePlainLabel(l10n.sellerOrderActionsTitle(), UIText::headingSmall(parent), body);
    title->setObjectName(u"sellerOrderActionsTitle"_qs);
    column->addWidget(title);

    if (!m_specs.isEmpty()) {
        QList<QPushButton *> buttons;
        for (const SellerOrderActionButton &spec : std::as_const(m_specs))
            buttons.append(makeButton(spec));
        m_wrap = new SellerOrderActionButtonWrap(std::move(buttons), body);
        column->addSpacing(16);
        column->addWidget(m_wrap);
    }
    if (shouldShowDisputeHint(m_order, availableActions)) {
        // The hint appears whether or not the dispute is on record; only its text differs. Without
        // a record buttonsFor has removed the reply button, and the other text is shown in its
        // place.
        m_disputeHint = actionCardHint(disputeOnRecord ? l10n.sellerOrderDisputeActionHint()
                                                       : l10n.sellerOrderDisputeRecordMissingHint(),
                                       scheme.error, parent, u"sellerOrderDisputeActionHint"_qs);
        column->addSpacing(8);
        column->addWidget(m_disputeHint);
    }
    if (shouldShowReturnReceivedHint(m_order, availableActions)) {
        m_returnHint = actionCardHint(l10n.sellerOrderReturnReceivedActionHint(), scheme.secondary, parent,
                                      u"sellerOrderReturnReceivedActionHint"_qs);
        column->addSpacing(8);
        column->addWidget(m_returnHint);
    }
    if (!blockedActions.isEmpty()) {
        m_blocked = new SellerBlockedActionList(blockedActions, l10n, body);
        // Only buttons count for this gap: it is 16 without them, even if a hint stands in
        // between.
        column->addSpacing(m_specs.isEmpty() ? 16 : 8);
        column->addWidget(m_blocked);
    }
    setChild(body);
    // Maximum keeps the card from growing taller than its content when the page has height to
    // spare.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

// The status matters only when both lists are empty; a single entry in either is enough to show
// the card.
bool SellerOrderActionCard::canShow(const api::Order &order, const QList<api::OrderActionState> &availableActions,
                                    const QList<api::OrderActionState> &blockedActions)
{
    // Without the server's lists a disputed order the seller already answered has nothing left to do here.
    return !availableActions.isEmpty() || !blockedActions.isEmpty()
           || orderStatusIn(order, {Status::PENDING_SHIPMENT, Status::PURCHASE_IN_PROGRESS,
                                    Status::RETURN_SHIPPED_BY_BUYER, Status::RETURN_REQUESTED, Status::DISPUTE_OPENED});
}

// Keeps the one kind of shipping that fits the order's pickup service, and leaves the other
// actions and their order alone. For platform delivery, SHIP_LOGISTICS, SHIP_PLATFORM and
// CANCEL_ORDER become SHIP_PLATFORM and CANCEL_ORDER.
QList<api::OrderActionState> SellerOrderActionCard::effectiveAvailableActions(
    const api::Order &order, const QList<api::OrderActionState> &available)
{
    if (std::none_of(available.begin(), available.end(), isSellerShipAction))
        return available;
    // Stays empty when the order has no pickup service type, and then both shipping actions are
    // dropped. Any type other than platform delivery counts as logistics.
    std::optional<Code::Value> fitting;
    if (order.pickupServiceType)
        fitting = order.pickupServiceType->value() == api::OrderPickupServiceTypeEnum::PLATFORM_DELIVERY
                      ? Code::SHIP_PLATFORM
                      : Code::SHIP_LOGISTICS;
    QList<api::OrderActionState> kept;
    for (const api::OrderActionState &action : available) {
        if (!isSellerShipAction(action) || (fitting && actionHasCode(action, *fitting)))
            kept.append(action);
    }
    return kept;
}

QList<SellerOrderActionButton> SellerOrderActionCard::buttonsFor(const api::Order &order,
                                                                 const QList<api::OrderActionState> &availableActions,
                                                                 const QList<api::OrderActionState> &blockedActions,
                                                                 const l10n::AppLocalizations &l10n,
                                                                 bool disputeOnRecord)
{
    QList<SellerOrderActionButton> buttons;
    // The status is consulted only when the server sent nothing at all. If it sent just blocked
    // actions, there are no buttons, because falling back to the status could offer the very
    // action it blocked.
    if (availableActions.isEmpty() && blockedActions.isEmpty()) {
        buttons = legacyButtons(order, l10n);
    } else {
        for (const api::OrderActionState &action : effectiveAvailableActions(order, availableActions)) {
            if (std::optional<SellerOrderActionButton> button = serverButton(action, l10n))
                buttons.append(*button);
        }
    }
    // A reply is sent to the dispute's own record: without it the button could only fail.
    if (!disputeOnRecord)
        buttons.removeIf(
            [](const SellerOrderActionButton &button) { return button.action == SellerOrderAction::replyDispute; });
    return buttons;
}

bool SellerOrderActionCard::shouldShowDisputeHint(const api::Order &order,
                                                  const QList<api::OrderActionState> &availableActions)
{
    // The server's list decides whenever it has an entry; the status is not looked at then. Unlike
    // buttonsFor, this does not consider the blocked list, so with blocked actions alone the
    // status still decides. An answered dispute keeps its hint although legacyButtons has no
    // button for it.
    if (!availableActions.isEmpty())
        return anyActionHasCode(effectiveAvailableActions(order, availableActions), Code::RESPOND_DISPUTE);
    return orderStatusIn(order, {Status::DISPUTE_OPENED, Status::DISPUTE_RESPONDED});
}

bool SellerOrderActionCard::shouldShowReturnReceivedHint(const api::Order &order,
                                                         const QList<api::OrderActionState> &availableActions)
{
    // Follows the same rule as the dispute hint, with a single status behind it.
    if (!availableActions.isEmpty())
        return anyActionHasCode(effectiveAvailableActions(order, availableActions), Code::CONFIRM_RETURN_RECEIVED);
    return orderStatusIn(order, {Status::RETURN_SHIPPED_BY_BUYER});
}

QString SellerOrderActionCard::actionLabel(const api::OrderActionState &action, const QString &fallback)
{
    // A missing label and one made only of blanks are treated alike: both give the fallback, while
    // " Ship now " becomes "Ship now".
    const QString label = action.label.value_or(QString()).trimmed();
    return label.isEmpty() ? fallback : label;
}

// Goes from the fullest text to the plainest: label and reason joined by a full-width colon, then
// either one alone, then the code as the server writes it, and last a general word. An action with
// nothing filled in thus still gets a line.
QString SellerOrderActionCard::blockedText(const api::OrderActionState &action, const l10n::AppLocalizations &l10n)
{
    const QString label = action.label.value_or(QString()).trimmed();
    const QString reason = action.reasonMessage.value_or(QString()).trimmed();
    if (!label.isEmpty() && !reason.isEmpty())
        return label + u"："_qs + reason;
    if (!label.isEmpty())
        return label;
    if (!reason.isEmpty())
        return reason;
    if (action.code)
        return action.code->wireText();
    return l10n.sellerOrderAction();
}

QPushButton *SellerOrderActionCard::makeButton(const SellerOrderActionButton &spec)
{
    QPushButton *button = nullptr;
    // Each style has to assign a button, since the lines after the switch use it unchecked. The
    // upload icon is considered for the primary style only.
    switch (spec.style) {
    case SellerOrderActionStyle::primary:
        button = makeFilledButton(spec.label, this, spec.uploadIcon ? u"upload_file"_qs : QString());
        break;
    case SellerOrderActionStyle::danger:
        button = makeFilledButton(spec.label, this);
        setButtonTone(button, ButtonTone::error);
        break;
    case SellerOrderActionStyle::dangerOutline:
        button = makeOutlinedButton(spec.label, this);
        setButtonTone(button, ButtonTone::error);
        break;
    }
    // Indexed by the numeric value of the action, so the names must stay in the order of
    // SellerOrderAction, and a new action needs its entry at the matching place.
    static const char *const kNames[] = {"SubmitDeliveryProof", "Ship",         "Cancel",
                                         "ReviewReturn",        "ReplyDispute", "ConfirmReturnReceived"};
    button->setObjectName(u"sellerOrderAction"_qs + QLatin1String(kNames[int(spec.action)]));
    button->setAccessibleName(spec.label.isEmpty() ? u"Button"_qs : spec.label);
    button->setProperty("actionStyle", int(spec.style));
    // Points into m_callbacks instead of copying the function. That holds because the connection
    // has the card as its context and ends with it, so the pointer is not used after the member is
    // gone.
    const std::function<void(const api::Order &)> *callback = nullptr;
    switch (spec.action) {
    case SellerOrderAction::submitDeliveryProof: callback = &m_callbacks.onSubmitDeliveryProof; break;
    case SellerOrderAction::ship: callback = &m_callbacks.onShip; break;
    case SellerOrderAction::cancel: callback = &m_callbacks.onCancel; break;
    case SellerOrderAction::reviewReturn: callback = &m_callbacks.onReviewReturn; break;
    case SellerOrderAction::replyDispute: callback = &m_callbacks.onReplyDispute; break;
    case SellerOrderAction::confirmReturnReceived: callback = &m_callbacks.onConfirmReturnReceived; break;
    }
    connect(button, &QPushButton::clicked, this, [this, callback] {
        // A callback may be left unset, and calling an empty std::function throws; the click then
        // simply does nothing.
        if (*callback)
            (*callback)(m_order);
    });
    return button;
}

} // namespace porlu::features::seller

#include "moc_seller_order_action_card.cpp"
