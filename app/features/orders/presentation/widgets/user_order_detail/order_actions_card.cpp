/*
 * Builds the buyer's order card: a next-step header with a status pill, chips for order number and
 * total, the action buttons, and notices for blocked actions. The card's constructor assembles
 * everything once from its arguments. The buttons come either from the server's action list or
 * from rules on the order status, and both routes end in one builder that enables a button only
 * when it has a handler. The finished buttons go to an area widget that stacks or wraps them by
 * width, while each button shortens its own label to the room it gets. Button width hints are
 * always based on the full label, so shortening never feeds back into the arrangement.
 */
#include "features/orders/presentation/widgets/user_order_detail/order_actions_card.h"

#include "features/orders/presentation/widgets/order_detail_common.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;
using api::OrderActionStateCodeEnum;
using api::OrderStatusEnum;
using Code = api::OrderActionStateCodeEnum;
using Status = api::OrderStatusEnum;

namespace {

// An absent status belongs to no set. A negated test therefore holds for an order without a
// status, which is how such an order still gets the contact button in statusButtons().
bool statusIn(std::optional<OrderStatusEnum> status, std::initializer_list<OrderStatusEnum::Value> set)
{
    if (!status)
        return false;
    for (auto value : set) {
        if (status->value() == value)
            return true;
    }
    return false;
}

// Absent, empty and whitespace-only text all come out as an empty string, so callers need a single
// isEmpty() test before using a fallback.
QString trimmedOrEmpty(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

// A rounded box of a fill colour, with a border when one is given.
QWidget *boxOf(QWidget *content, QColor fill, std::optional<QColor> border, int padding, int radius = 8)
{
    // The box starts without a parent, and adding `content` to its layout makes the box the parent
    // of `content`. The caller has to place the box in a layout of its own.
    auto *box = new QFrame;
    box->setObjectName(u"orderActionsBox"_qs);
    // The rule is tied to the object name so that the border and background do not spread to the
    // labels inside. A caller that renames the box must also replace the name in this style sheet,
    // or the rule stops matching.
    QString css = u"#orderActionsBox { background: %1; border-radius: %2px; %3 }"_qs.arg(
        cssColor(fill), QString::number(radius),
        border ? u"border: 1px solid %1;"_qs.arg(cssColor(*border)) : u"border: none;"_qs);
    box->setStyleSheet(css);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(content);
    return box;
}

} // namespace

// m_full keeps the whole label for good, while text() holds what is currently shown, possibly
// shortened and with each "&" doubled. Measurements that must not depend on the current width use
// m_full.
OrderActionButton::OrderActionButton(const QString &icon, const QString &label, QWidget *context)
    : m_full(label)
    , m_icon(icon)
{
    // The context does not become the parent: the button starts without one and
    // OrderActionButtonsArea adopts it later.
    Q_UNUSED(context);
    // Server labels are plain text: an "&" is no shortcut marker.
    setText(QString(label).replace(u'&', u"&&"_qs));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setIconSize(QSize(18, 18));
    // Only the icon's name is recorded here; the picture is set in buildActionButton(), where its
    // colour is known.
    setProperty("iconName", icon);
    setMinimumWidth(0);
}

// Replaces the width of the shown text in the base hint with that of the full label. If the base
// hint is 120 with a shortened text of 60, and the full label needs 100, the result is 120 - 60 +
// 100 = 160. Without this a shortened button would ask for less room and could not grow back to
// its full label.
QSize OrderActionButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    // The doubled "&&" is drawn as a single "&", so it is folded back before measuring; otherwise
    // the subtraction would take off too much.
    const QString shown = QString(text()).replace(u"&&"_qs, u"&"_qs);
    hint.setWidth(hint.width() - fontMetrics().horizontalAdvance(shown) + fontMetrics().horizontalAdvance(m_full));
    return hint;
}

// Shortens the label to the new width, or restores it once there is room again. It starts from
// m_full each time, so repeated resizing does not lose characters. With a full hint of 160 and a
// label of 100 the overhead is 60; a width of 130 then leaves 70 for the text, and the label is
// elided to that.
void OrderActionButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // Room for the label: the width less the icon, its gap and the style's padding.
    const int overhead = sizeHint().width() - fontMetrics().horizontalAdvance(m_full);
    const int room = width() - overhead;
    // The room is negative when the button is narrower than its icon and padding, so it is clamped
    // to 0 before eliding.
    const QString shown = room >= fontMetrics().horizontalAdvance(m_full)
                              ? m_full
                              : fontMetrics().elidedText(m_full, Qt::ElideRight, qMax(0, room));
    // Eliding works on the plain label and the "&" is doubled afterwards, so a cut cannot split a
    // doubled pair and leave a shortcut marker.
    setText(QString(shown).replace(u'&', u"&&"_qs));
}

// Takes over the buttons as children, so they are destroyed together with the area. They are
// positioned by arrange() and not by a layout.
OrderActionButtonsArea::OrderActionButtonsArea(QList<QPushButton *> buttons, QWidget *parent)
    : QWidget(parent)
    , m_buttons(std::move(buttons))
{
    setObjectName(u"orderActionButtons"_qs);
    for (QPushButton *button : m_buttons)
        button->setParent(this);
    // The height depends on how many rows the width allows. The height-for-width flag makes the
    // parent layout ask heightForWidth() instead of relying on the hint's fixed height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Walks the buttons once and returns the total height; geometry is set only when `apply` is true.
// Measuring and placing share the same pass, so the height reported to the parent layout matches
// the rows really drawn. Any change to the row rules has to stay common to both uses.
int OrderActionButtonsArea::arrange(int width, bool apply) const
{
    if (m_buttons.isEmpty())
        return 0;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    // Below kWrapFrom every button gets a row of its own at full width; from that width on,
    // buttons flow left to right and wrap.
    const bool wrap = width >= kWrapFrom;
    for (QPushButton *button : m_buttons) {
        const QSize hint = button->sizeHint();
        const int h = hint.height();
        if (!wrap) {
            if (apply)
                button->setGeometry(0, y, width, h);
            y += h + kGap;
            continue;
        }
        // The hint is held between kMinButton and kMaxButton first and cut to the area's width
        // last, so the area's width wins even over the minimum.
        const int w = qMin(qBound(kMinButton, hint.width(), kMaxButton), width);
        // A button that ends exactly at the right edge still fits. The `x > 0` test keeps the
        // first button of a row where it is, so no empty row can arise.
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        if (apply)
            button->setGeometry(x, y, w, h);
        x += w + kGap;
        rowHeight = qMax(rowHeight, h);
    }
    // The stacked branch adds a gap after every button, so the last one is taken off: two buttons
    // of height 40 give 80 plus one kGap. The wrapping branch has not yet counted its last row and
    // adds it here. An empty list returned earlier, as it would give a negative height in the
    // stacked case.
    return wrap ? y + rowHeight : y - kGap;
}

int OrderActionButtonsArea::heightForWidth(int width) const
{
    return arrange(width, false);
}

// Prefers the narrowest width at which the buttons flow in rows, with the height they need there.
QSize OrderActionButtonsArea::sizeHint() const
{
    return QSize(kWrapFrom, heightForWidth(kWrapFrom));
}

// A width of 0 lets the card shrink below any button's hint. The height is the one needed at the
// current width, raised to at least 1 for an area that has no width yet.
QSize OrderActionButtonsArea::minimumSizeHint() const
{
    return QSize(0, heightForWidth(qMax(width(), 1)));
}

void OrderActionButtonsArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
    // minimumSizeHint() depends on the current width, so the parent layout must be told to read it
    // again after a resize. Otherwise it could keep a height that belongs to the previous number
    // of rows.
    updateGeometry();
}

// The constructor arguments are moved into the members, so the body reads m_order, m_available and
// the others and must not go back to the moved parameters. Colours, texts and enabled states are
// worked out here once, from the values held at construction.
OrderActionsCard::OrderActionsCard(api::Order order, bool canCreateDispute, OrderActionHandlers handlers,
                                   bool showConfirmReceiveButton, QList<api::OrderActionState> availableActions,
                                   QList<api::OrderActionState> blockedActions,
                                   std::optional<api::OrderNextStep> nextStep, QWidget *parent)
    : FrontstageCard(nullptr, parent)
    , m_order(std::move(order))
    , m_canCreateDispute(canCreateDispute)
    , m_handlers(std::move(handlers))
    , m_showConfirmReceive(showConfirmReceiveButton)
    , m_available(std::move(availableActions))
    , m_blocked(std::move(blockedActions))
    , m_nextStep(std::move(nextStep))
{
    setObjectName(u"orderActionsCard"_qs);
    setPadding(QMargins(16, 16, 16, 16));
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const QColor muted = mutedOf(scheme);
    const std::optional<OrderStatusEnum> status = m_order.status;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header: the step's icon box, its title and description, the status pill.
    const BuyerNextStep step = buyerNextStep(this, status, m_nextStep);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    auto *iconBox = new QFrame;
    iconBox->setObjectName(u"orderNextStepIconBox"_qs);
    iconBox->setFixedSize(44, 44);
    iconBox->setStyleSheet(u"#orderNextStepIconBox { background: %1; border-radius: 8px; }"_qs.arg(
        cssColor(withOpacity(step.colour, 0.14))));
    auto *iconLayout = new QVBoxLayout(iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new IconLabel(step.icon, 24, step.colour);
    icon->setObjectName(u"orderNextStepIcon"_qs);
    iconLayout->addWidget(icon, 0, Qt::AlignCenter);
    header->addWidget(iconBox, 0, Qt::AlignTop);
    header->addSpacing(16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = makePlainLabel(step.title, themeTextStyle(this, TextStyle::titleMedium, 700, scheme.onSurface));
    title->setObjectName(u"orderNextStepTitle"_qs);
    title->setWordWrap(true);
    texts->addWidget(title);
    auto *description =
        makePlainLabel(step.description, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, muted));
    description->setObjectName(u"orderNextStepDescription"_qs);
    description->setWordWrap(true);
    texts->addWidget(description);
    header->addLayout(texts, 1);
    header->addSpacing(8);
    const QColor statusColour = OrderDetailCommon::getStatusColor(this, status);
    auto *pill = makePlainLabel(OrderDetailCommon::getStatusText(status, this),
                                themeTextStyle(this, TextStyle::bodySmall, 700, statusColour));
    pill->setObjectName(u"orderStatusPill"_qs);
    // The pill's frame is appended to the style sheet the label already carries, since setting a
    // new sheet alone would drop its font and text colour.
    pill->setStyleSheet(pill->styleSheet()
                        + u" QLabel#orderStatusPill { background: %1; border: 1px solid %2; border-radius: 12px;"
                          " padding: 4px 8px; }"_qs.arg(cssColor(withOpacity(statusColour, 0.12)),
                                                        cssColor(withOpacity(statusColour, 0.24))));
    header->addWidget(pill, 0, Qt::AlignTop);
    column->addLayout(header);

    // The order number and the total.
    column->addSpacing(16);
    auto *chips = new QWidget;
    chips->setObjectName(u"orderInfoChips"_qs);
    auto *flow = new FlowLayout(chips, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    // Builds one icon, label and value chip and adds it to the flow. An emphasised chip shows icon
    // and value in the primary colour with a bold value. The value label is named after the chip,
    // so "orderTotalChip" gives "orderTotalChipValue".
    const auto chip = [&](const QString &name, const QString &iconName, const QString &label, const QString &value,
                          bool emphasised) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        line->addWidget(new IconLabel(iconName, 18, emphasised ? scheme.primary : muted));
        line->addSpacing(8);
        line->addWidget(makePlainLabel(label + u' ', themeTextStyle(this, TextStyle::bodySmall, std::nullopt, muted)));
        auto *valueLabel = makePlainLabel(value, themeTextStyle(this, TextStyle::bodySmall, emphasised ? 700 : 500,
                                                                emphasised ? scheme.primary : scheme.onSurface));
        valueLabel->setObjectName(name + u"Value"_qs);
        line->addWidget(valueLabel, 1);
        QWidget *box =
            boxOf(row, withOpacity(scheme.surfaceContainerHighest, 0.55), withOpacity(scheme.outlineVariant, 0.55), 8);
        box->setObjectName(name);
        // The selector follows the new object name: "#orderActionsBox" becomes "#orderNumberChip"
        // for the first chip. If only the name changed, the chip would lose its fill, border and
        // rounded corners.
        box->setStyleSheet(box->styleSheet().replace(u"#orderActionsBox"_qs, u"#"_qs + name));
        box->setMaximumWidth(360);
        box->setMinimumHeight(42);
        flow->addWidget(box);
    };
    chip(u"orderNumberChip"_qs, u"receipt"_qs, l10n.orderNumber(), m_order.id, false);
    chip(u"orderTotalChip"_qs, u"payments"_qs, l10n.orderTotalAmount(),
         PurchaseMoneyFormatter::amount(m_order.orderAmount), true);
    column->addWidget(chips);

    QList<QPushButton *> buttons;
    // In server mode the buttons keep the order of the server's list, and entries for which no
    // button can be built are skipped. The status rules are not consulted then, even if the list
    // yields no button at all.
    if (serverMode()) {
        for (const api::OrderActionState &action : m_available) {
            if (QPushButton *button = buildBackendActionButton(action))
                buttons.append(button);
        }
    } else {
        buttons = statusButtons();
    }

    if (!buttons.isEmpty()) {
        column->addSpacing(16);
        auto *heading =
            makePlainLabel(l10n.availableActions(), themeTextStyle(this, TextStyle::bodyMedium, 700, scheme.onSurface));
        heading->setObjectName(u"availableActionsHeading"_qs);
        column->addWidget(heading);
        column->addSpacing(8);
    }
    // The hint explains that confirming receipt and asking for a return exclude each other, so it
    // appears only when both are on offer. In either mode that condition also produces both
    // buttons, so the hint does not stand without the heading above it.
    const bool hint = serverMode()
                          ? hasAvailableAction(Code::REQUEST_RETURN) && hasAvailableAction(Code::CONFIRM_RECEIVED)
                          : statusIn(status, {Status::DELIVERY_COMPLETED}) && m_showConfirmReceive;
    if (hint) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(new IconLabel(u"info"_qs, 16, scheme.secondary), 0, Qt::AlignTop);
        auto *text = makePlainLabel(l10n.confirmReceiveReturnMutualExclusiveHint(),
                                    themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.secondary));
        text->setWordWrap(true);
        text->setObjectName(u"mutualExclusionHintText"_qs);
        line->addWidget(text, 1);
        m_hint = boxOf(row, withOpacity(scheme.secondary, 0.10), std::nullopt, 8);
        m_hint->setObjectName(u"mutualExclusionHint"_qs);
        m_hint->setStyleSheet(m_hint->styleSheet().replace(u"#orderActionsBox"_qs, u"#mutualExclusionHint"_qs));
        column->addWidget(m_hint);
        column->addSpacing(8);
    }
    // The area exists only when there are buttons; actionButtons() relies on the pointer staying
    // null otherwise.
    if (!buttons.isEmpty()) {
        m_buttonsArea = new OrderActionButtonsArea(buttons);
        column->addWidget(m_buttonsArea);
    }

    // Blocked notices do not depend on the mode: they also appear beside buttons derived from the
    // status.
    if (!m_blocked.isEmpty()) {
        column->addSpacing(16);
        auto *heading = makePlainLabel(l10n.temporarilyUnavailable(),
                                       themeTextStyle(this, TextStyle::bodyMedium, 700, scheme.onSurface));
        heading->setObjectName(u"temporarilyUnavailableHeading"_qs);
        column->addWidget(heading);
        column->addSpacing(8);
        // Only the first kMaxBlockedNotices entries are shown, in the order given; later ones are
        // left out without a sign.
        for (int i = 0; i < m_blocked.size() && i < kMaxBlockedNotices; ++i) {
            const api::OrderActionState &action = m_blocked.at(i);
            QString text = trimmedOrEmpty(action.label);
            // A blank label falls back to a general text, and a reason is joined with a full-width
            // colon only when it is not blank. The label "Cancel" with the reason "Already
            // shipped" reads "Cancel：Already shipped".
            if (text.isEmpty())
                text = l10n.temporarilyUnavailableAction();
            const QString reason = trimmedOrEmpty(action.reasonMessage);
            if (!reason.isEmpty())
                text += u"："_qs + reason;
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            line->addWidget(new IconLabel(u"lock"_qs, 18, muted), 0, Qt::AlignTop);
            auto *label = makePlainLabel(text, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, muted));
            label->setWordWrap(true);
            label->setObjectName(u"blockedActionText_"_qs + QString::number(i));
            line->addWidget(label, 1);
            m_blockedTexts.append(label);
            // The index gives each notice its own name, and so its own style sheet selector.
            const QString name = u"blockedActionNotice_"_qs + QString::number(i);
            QWidget *box = boxOf(row, withOpacity(scheme.surfaceContainerHighest, 0.62),
                                 withOpacity(scheme.outlineVariant, 0.55), 8);
            box->setObjectName(name);
            box->setStyleSheet(box->styleSheet().replace(u"#orderActionsBox"_qs, u"#"_qs + name));
            column->addWidget(box);
            column->addSpacing(8);
        }
    }
    // The content is attached last, when all its sections are in place.
    setChild(content);
}

QList<QPushButton *> OrderActionsCard::actionButtons() const
{
    return m_buttonsArea ? m_buttonsArea->buttons() : QList<QPushButton *>();
}

// Returns the notices as displayed, label and reason joined, so the list is never longer than
// kMaxBlockedNotices.
QStringList OrderActionsCard::blockedNoticeTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_blockedTexts)
        texts.append(label->text());
    return texts;
}

// An invalid colour means the scheme has no tertiary colour, and secondary stands in.
// foregroundForActionColor() compares against this same result, so buttons must take their
// tertiary colour from here for the matching text colour to be found.
QColor OrderActionsCard::tertiaryOf(const AppColorScheme &scheme)
{
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

QColor OrderActionsCard::mutedOf(const AppColorScheme &scheme)
{
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

// A server message that is not blank wins over the status and is shown under a general title.
// Otherwise the status selects the texts, icon and colour. No status is named in two branches, so
// their order does not affect the result.
BuyerNextStep OrderActionsCard::buyerNextStep(const QWidget *context, std::optional<OrderStatusEnum> status,
                                              const std::optional<api::OrderNextStep> &nextStep)
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    const QString message = nextStep ? trimmedOrEmpty(nextStep->message) : QString();
    if (!message.isEmpty())
        return {l10n.sellerOrderNextStepTitle(), message, u"route"_qs, scheme.primary};
    if (statusIn(status, {Status::PENDING_SHIPMENT}))
        return {l10n.buyerNextStepWaitShipmentTitle(), l10n.buyerNextStepWaitShipmentDescription(), u"inventory_2"_qs,
                scheme.primary};
    if (statusIn(status, {Status::PURCHASE_IN_PROGRESS}))
        return {l10n.buyerNextStepWaitDigitalDeliveryTitle(), l10n.buyerNextStepWaitDigitalDeliveryDescription(),
                u"hourglass_empty"_qs, scheme.primary};
    if (statusIn(status, {Status::PROOF_SUBMITTED}))
        return {l10n.buyerNextStepReviewProofTitle(), l10n.buyerNextStepReviewProofDescription(), u"checklist"_qs,
                tertiaryOf(scheme)};
    if (statusIn(status,
                 {Status::SHIPPED, Status::DELIVERY_ASSIGNING, Status::DELIVERY_ASSIGNED,
                  Status::DELIVERY_EN_ROUTE_TO_PICKUP, Status::DELIVERY_PICKUP_DELAYED, Status::DELIVERY_PICKED_UP,
                  Status::DELIVERY_EN_ROUTE_TO_BUYER, Status::DELIVERY_DELIVERY_DELAYED}))
        return {l10n.sellerOrderNextStepTrackShippingTitle(), l10n.buyerNextStepTrackDeliveryDescription(),
                u"local_shipping"_qs, scheme.primary};
    if (statusIn(status, {Status::DELIVERY_COMPLETED}))
        return {l10n.buyerNextStepConfirmResultTitle(), l10n.buyerNextStepConfirmResultDescription(), u"task_alt"_qs,
                scheme.primary};
    if (statusIn(status, {Status::RETURN_REQUESTED}))
        return {l10n.buyerNextStepWaitReturnReviewTitle(), l10n.buyerNextStepWaitReturnReviewDescription(),
                u"assignment_return"_qs, tertiaryOf(scheme)};
    if (statusIn(status, {Status::RETURN_APPROVED}))
        return {l10n.buyerNextStepFillReturnShippingTitle(), l10n.buyerNextStepFillReturnShippingDescription(),
                u"outbox"_qs, tertiaryOf(scheme)};
    if (statusIn(status, {Status::RETURN_REJECTED}))
        return {l10n.buyerNextStepReturnRejectedTitle(), l10n.buyerNextStepReturnRejectedDescription(), u"warning"_qs,
                scheme.error};
    if (statusIn(status, {Status::DISPUTE_OPENED, Status::DISPUTE_RESPONDED}))
        return {l10n.buyerNextStepHandleDisputeTitle(), l10n.buyerNextStepHandleDisputeDescription(), u"gavel"_qs,
                scheme.error};
    if (statusIn(status, {Status::CANCELLED_BY_BUYER, Status::CANCELLED_BY_SELLER, Status::CANCELLED_BY_PLATFORM}))
        return {l10n.buyerNextStepOrderCancelledTitle(), l10n.buyerNextStepOrderCancelledDescription(), u"cancel"_qs,
                mutedOf(scheme)};
    if (statusIn(status,
                 {Status::COMPLETED_FINAL, Status::BUYER_CONFIRMED, Status::REFUNDED, Status::DISPUTE_RESOLVED}))
        return {l10n.buyerNextStepOrderCompletedTitle(), l10n.buyerNextStepOrderCompletedDescription(),
                u"check_circle"_qs, scheme.primary};
    // Reached without a status and for those not named above, such as RETURN_SHIPPED_BY_BUYER or
    // RETURN_RECEIVED.
    return {l10n.buyerNextStepKeepTrackingTitle(), l10n.buyerNextStepKeepTrackingDescription(), u"info"_qs,
            mutedOf(scheme)};
}

// Finds the text colour by comparing the background with the scheme's colours, so it expects one
// of them unchanged; anything unmatched, primary included, gets onPrimary. When two scheme colours
// are equal, the earlier test decides.
QColor OrderActionsCard::foregroundForActionColor(const AppColorScheme &scheme, const QColor &colour)
{
    if (colour == scheme.error)
        return scheme.onError;
    // Without a tertiary colour tertiaryOf() returns secondary, so this test also catches
    // secondary buttons and has to answer with onSecondary.
    if (colour == tertiaryOf(scheme))
        return scheme.tertiary.isValid() ? scheme.onTertiary : scheme.onSecondary;
    if (colour == scheme.secondary)
        return scheme.onSecondary;
    return scheme.onPrimary;
}

QString OrderActionsCard::actionLabel(const api::OrderActionState &action, const QString &fallback)
{
    const QString label = trimmedOrEmpty(action.label);
    return label.isEmpty() ? fallback : label;
}

// An entry without a code matches nothing.
bool OrderActionsCard::hasAvailableAction(OrderActionStateCodeEnum code) const
{
    for (const api::OrderActionState &action : m_available) {
        if (action.code == code)
            return true;
    }
    return false;
}

// Maps a server action to its icon, fallback label, handler and colour. Returns null for an entry
// without a code or with a code that has no case here, so callers must check the result. A new
// server code stays invisible until it gets a case.
QPushButton *OrderActionsCard::buildBackendActionButton(const api::OrderActionState &action)
{
    if (!action.code)
        return nullptr;
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const QString name = u"orderAction_"_qs + action.code->toString();
    switch (action.code->value()) {
    case Code::CANCEL_ORDER:
        return buildActionButton(name, u"cancel"_qs, actionLabel(action, l10n.cancelOrder()), m_handlers.cancelOrder,
                                 scheme.error);
    case Code::CANCEL_DIGITAL_ORDER:
        return buildActionButton(name, u"cancel"_qs, actionLabel(action, l10n.cancelOrder()),
                                 m_handlers.cancelDigitalOrder, scheme.error);
    case Code::CONFIRM_DELIVERY_PROOF:
        return buildActionButton(name, u"check_circle"_qs, actionLabel(action, l10n.confirmReceived()),
                                 m_handlers.confirmDeliveryProof, scheme.primary);
    case Code::REJECT_DELIVERY_PROOF:
        return buildActionButton(name, u"thumb_down"_qs, actionLabel(action, l10n.reject()),
                                 m_handlers.rejectDeliveryProof, scheme.error);
    case Code::CONFIRM_RECEIVED:
        return buildActionButton(name, u"check_circle"_qs, actionLabel(action, l10n.orderConfirmReceipt()),
                                 m_handlers.confirmReceive, scheme.primary);
    case Code::REQUEST_RETURN:
        return buildActionButton(name, u"money_off"_qs, actionLabel(action, l10n.applyForReturn()),
                                 m_handlers.requestReturn, scheme.secondary);
    case Code::UPDATE_RETURN_SHIPPING:
        return buildActionButton(name, u"local_shipping"_qs, actionLabel(action, l10n.fillReturnLogistics()),
                                 m_handlers.updateReturnShipping, scheme.primary);
    // When a dispute may not be created, an empty handler is passed, so the button stays visible
    // but disabled. statusButtons() does the same.
    case Code::OPEN_DISPUTE:
        return buildActionButton(name, u"gavel"_qs, actionLabel(action, l10n.createDispute()),
                                 m_canCreateDispute ? m_handlers.createDispute : std::function<void()>(), scheme.error);
    case Code::RESPOND_REFUND_OFFER:
        return buildActionButton(name, u"payment"_qs, actionLabel(action, l10n.viewRefundPlan()),
                                 m_handlers.viewPartialRefundOffer, scheme.secondary);
    default: return nullptr;
    }
}

// The conditions are tested independently, so one status can add several buttons, and the order of
// the tests is the order on screen. DELIVERY_COMPLETED without a review and with
// m_showConfirmReceive set gives contactSeller, productReview, confirmReceive and requestReturn.
QList<QPushButton *> OrderActionsCard::statusButtons()
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const std::optional<OrderStatusEnum> status = m_order.status;
    QList<QPushButton *> buttons;
    const auto add = [&](const QString &name, const QString &icon, const QString &label, std::function<void()> handler,
                         std::optional<QColor> colour) {
        buttons.append(buildActionButton(u"orderAction_"_qs + name, icon, label, std::move(handler), colour));
    };
    // This is an exclusion list: a status not named here, or no status at all, keeps the contact
    // button. It passes no colour, which gives it the primary colour when enabled and the neutral
    // grey look when disabled.
    if (!statusIn(status, {Status::COMPLETED_FINAL, Status::REFUNDED, Status::DISPUTE_RESOLVED,
                           Status::CANCELLED_BY_BUYER, Status::CANCELLED_BY_SELLER, Status::CANCELLED_BY_PLATFORM}))
        add(u"contactSeller"_qs, u"chat_bubble_outline"_qs, l10n.contactSeller(), m_handlers.openSellerChat,
            std::nullopt);
    if (statusIn(status, {Status::PENDING_SHIPMENT}))
        add(u"cancelOrder"_qs, u"cancel"_qs, l10n.cancelOrder(), m_handlers.cancelOrder, scheme.error);
    if (statusIn(status, {Status::PURCHASE_IN_PROGRESS}))
        add(u"cancelDigitalOrder"_qs, u"cancel"_qs, l10n.cancelOrder(), m_handlers.cancelDigitalOrder, scheme.error);
    if (statusIn(status, {Status::PROOF_SUBMITTED})) {
        add(u"aiAssistValidation"_qs, u"auto_awesome"_qs, l10n.aiAssistValidation(), m_handlers.runAiProofValidation,
            tertiaryOf(scheme));
        add(u"confirmDeliveryProof"_qs, u"check_circle"_qs, l10n.confirmReceived(), m_handlers.confirmDeliveryProof,
            scheme.primary);
        add(u"rejectDeliveryProof"_qs, u"thumb_down"_qs, l10n.reject(), m_handlers.rejectDeliveryProof, scheme.error);
    }
    if (statusIn(status, {Status::DELIVERY_COMPLETED}) && !m_order.reviewedAt)
        add(u"productReview"_qs, u"star"_qs, l10n.productReview(), m_handlers.rateOrder, scheme.primary);
    // Depends on the caller's flag alone; the status is not checked here, so the flag has to be
    // right for the order.
    if (m_showConfirmReceive)
        add(u"confirmReceive"_qs, u"check_circle"_qs, l10n.orderConfirmReceipt(), m_handlers.confirmReceive,
            scheme.primary);
    if (statusIn(status, {Status::DELIVERY_COMPLETED}))
        add(u"requestReturn"_qs, u"money_off"_qs, l10n.applyForReturn(), m_handlers.requestReturn, scheme.secondary);
    if (statusIn(status, {Status::RETURN_APPROVED}))
        add(u"updateReturnShipping"_qs, u"local_shipping"_qs, l10n.fillReturnLogistics(),
            m_handlers.updateReturnShipping, scheme.primary);
    // REFUNDED is listed here but excluded from the contact button, so a refunded order without
    // the confirm flag shows only its return details.
    if (statusIn(status,
                 {Status::RETURN_REQUESTED, Status::RETURN_REJECTED, Status::RETURN_APPROVED,
                  Status::RETURN_SHIPPED_BY_BUYER, Status::RETURN_SHIPPING_DELAYED, Status::RETURN_RECEIVED,
                  Status::REFUND_NO_RETURN_OFFERED, Status::REFUND_NO_RETURN_PARTIAL_OFFERED, Status::REFUNDED}))
        add(u"viewRefundDetail"_qs, u"info"_qs, l10n.viewReturnDetails(), m_handlers.viewRefundDetail, scheme.primary);
    if (statusIn(status, {Status::RETURN_REJECTED}))
        add(u"createDispute"_qs, u"gavel"_qs, l10n.createDispute(),
            m_canCreateDispute ? m_handlers.createDispute : std::function<void()>(), scheme.error);
    if (statusIn(status, {Status::DISPUTE_OPENED, Status::DISPUTE_RESPONDED, Status::REFUND_NO_RETURN_OFFERED,
                          Status::REFUND_NO_RETURN_PARTIAL_OFFERED}))
        add(u"viewPartialRefundOffer"_qs, u"payment"_qs, l10n.viewRefundPlan(), m_handlers.viewPartialRefundOffer,
            scheme.secondary);
    return buttons;
}

// Both modes end here. The result is never null, and an empty handler yields a disabled button
// instead of none.
QPushButton *OrderActionsCard::buildActionButton(const QString &name, const QString &icon, const QString &label,
                                                 std::function<void()> handler, std::optional<QColor> backgroundColor)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *button = new OrderActionButton(icon, label, this);
    button->setObjectName(name);
    const QColor background = backgroundColor.value_or(scheme.primary);
    const QColor foreground = backgroundColor ? foregroundForActionColor(scheme, *backgroundColor) : scheme.onPrimary;
    // A coloured button keeps a faded form of its own colours when disabled, while one without a
    // colour turns to a faint onSurface tone.
    const QColor disabledBackground =
        backgroundColor ? withOpacity(background, 0.45) : withOpacity(scheme.onSurface, 0.12);
    const QColor disabledForeground =
        backgroundColor ? withOpacity(foreground, 0.72) : withOpacity(scheme.onSurface, 0.38);
    button->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
        " padding: 10px 20px; font-weight: 600; text-align: center; }"
        " QPushButton:disabled { background: %3; color: %4; }"_qs.arg(
            cssColor(background), cssColor(foreground), cssColor(disabledBackground), cssColor(disabledForeground)));
    // Read before the handler is moved into the connection below, since a moved-from function can
    // no longer tell whether it was set.
    const bool enabled = static_cast<bool>(handler);
    // The style sheet switches background and text for the disabled state, but the icon is drawn
    // in one colour chosen now. Enabling the button later would leave the faded icon and no click
    // connection.
    button->setIcon(kitIcon(icon, enabled ? foreground : disabledForeground, 18));
    button->setEnabled(enabled);
    // Holds the full background colour even for a disabled button, whose drawn background is
    // faded.
    button->setProperty("actionColor", background);
    // An empty std::function throws when called, so only a set handler is connected. The lambda
    // owns its copy of the handler, and with the card as context the connection ends when the card
    // is destroyed.
    if (enabled)
        connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
    return button;
}

} // namespace porlu::features::orders

#include "moc_order_actions_card.cpp"
