/*
 * Shows how far an order has come, as a line of steps under a heading and above the copyable order
 * number. An order goes through stepsFor, which takes either the five ordinary steps or a
 * shortened, passed line closed by the step where the order ended or now stands. The resulting
 * list is drawn as a row or a column by the helpers below, which share the step colours and state
 * names. The card keeps its copy of the order and builds the steps anew whenever the width of
 * their slot crosses the limit between the two forms.
 */
#include "features/orders/presentation/widgets/user_order_detail/order_status_card.h"
#include "features/orders/presentation/widgets/order_status_helpers.h"

#include "core/order/presentation/widgets/order_info_rows.h"
#include "core/order/presentation/widgets/order_panel_box.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/api/model/delivery_detail.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::orders {

using namespace core;
using api::OrderStatusEnum;

namespace {

// Secondary text colour with a fallback, as a scheme may leave onSurfaceVariant unset and an
// invalid colour must not reach the painters.
QColor mutedOf(const AppColorScheme &scheme)
{
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

// The names end up in the "stepState" property of steps and connectors, so code that reads the
// property depends on these exact words.
QString stateName(ProgressStepState state)
{
    switch (state) {
    case ProgressStepState::pending: return u"pending"_qs;
    case ProgressStepState::active: return u"active"_qs;
    case ProgressStepState::done: return u"done"_qs;
    case ProgressStepState::stopped: return u"stopped"_qs;
    }
    // Reached just for a value outside the enum; the switch has no default, which lets a compiler
    // warn when a new state is not handled.
    return QString();
}

// Shown as strongly as the active step: the step the order is at, or where it ended.
bool isCurrent(ProgressStepState state)
{
    return state == ProgressStepState::active || state == ProgressStepState::stopped;
}

// Text of nothing but spaces counts as missing, so a blank tracking number does not move an order
// forward.
bool statusHasText(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty();
}

// The label and icon of the step that ends a cancelled, failed or refunded order; none for any other.
std::optional<BuyerProgressStep> endingStep(OrderStatusEnum status)
{
    // An empty result is what makes stepsFor use the ordinary five-step line, so giving a status a
    // case here moves it to the shortened line.
    const auto &l10n = l10n::catalogue();
    switch (status.value()) {
    case OrderStatusEnum::CANCELLED_BY_BUYER:
    case OrderStatusEnum::CANCELLED_BY_SELLER:
    case OrderStatusEnum::CANCELLED_BY_PLATFORM:
        // Who cancelled makes no difference to the step: the three statuses share one label and
        // icon.
        return BuyerProgressStep{l10n.orderProgressStatusCancelled(), u"cancel"_qs, ProgressStepState::stopped};
    case OrderStatusEnum::DELIVERY_FAILED:
    case OrderStatusEnum::DELIVERY_RETURNING:
        return BuyerProgressStep{l10n.orderProgressStatusDeliveryFailed(), u"error_outline"_qs,
                                 ProgressStepState::stopped};
    case OrderStatusEnum::REFUNDED:
        // Refunded is not among the statuses of followsDelivery, so the steps before this one are
        // worked out from the order's own data.
        return BuyerProgressStep{l10n.orderProgressStatusRefunded(), u"money_off"_qs, ProgressStepState::stopped};
    // After delivery, a return, a refund offer or a dispute is where the order stands, not its completion.
    case OrderStatusEnum::RETURN_REQUESTED:
    case OrderStatusEnum::RETURN_APPROVED:
    case OrderStatusEnum::RETURN_SHIPPED_BY_BUYER:
    case OrderStatusEnum::RETURN_SHIPPING_DELAYED:
    case OrderStatusEnum::RETURN_RECEIVED:
        return BuyerProgressStep{orderStatusText(status, l10n), u"assignment_return"_qs, ProgressStepState::active};
    case OrderStatusEnum::RETURN_REJECTED:
        // A rejected return keeps the return icon but is marked stopped, which gives it the error
        // colour instead of the primary one.
        return BuyerProgressStep{orderStatusText(status, l10n), u"assignment_return"_qs, ProgressStepState::stopped};
    case OrderStatusEnum::REFUND_NO_RETURN_OFFERED:
    case OrderStatusEnum::REFUND_NO_RETURN_PARTIAL_OFFERED:
        return BuyerProgressStep{orderStatusText(status, l10n), u"money_off"_qs, ProgressStepState::active};
    case OrderStatusEnum::DISPUTE_OPENED:
    case OrderStatusEnum::DISPUTE_RESPONDED:
        return BuyerProgressStep{orderStatusText(status, l10n), u"gavel"_qs, ProgressStepState::active};
    case OrderStatusEnum::DISPUTE_RESOLVED:
        // A resolved dispute is the one ending marked done, so it gets the colour of a passed step
        // and the lighter label weight.
        return BuyerProgressStep{orderStatusText(status, l10n), u"gavel"_qs, ProgressStepState::done};
    default: break;
    }
    return std::nullopt;
}

// The statuses that follow a delivery: their line shows every step up to the delivery as passed.
bool followsDelivery(OrderStatusEnum status)
{
    // Asked just for statuses that have an ending step. One that is added to endingStep but not
    // here gets its line length from lastReachedIndex, which reaches the delivered step only if a
    // delivery time is recorded.
    switch (status.value()) {
    case OrderStatusEnum::RETURN_REQUESTED:
    case OrderStatusEnum::RETURN_APPROVED:
    case OrderStatusEnum::RETURN_SHIPPED_BY_BUYER:
    case OrderStatusEnum::RETURN_SHIPPING_DELAYED:
    case OrderStatusEnum::RETURN_RECEIVED:
    case OrderStatusEnum::RETURN_REJECTED:
    case OrderStatusEnum::REFUND_NO_RETURN_OFFERED:
    case OrderStatusEnum::REFUND_NO_RETURN_PARTIAL_OFFERED:
    case OrderStatusEnum::DISPUTE_OPENED:
    case OrderStatusEnum::DISPUTE_RESPONDED:
    case OrderStatusEnum::DISPUTE_RESOLVED: return true;
    default: break;
    }
    return false;
}

// A circle in the step colour (16 % filled when active, 10 % otherwise) with a border and the icon.
class StepMarker : public QWidget
{
public:
    // The size and the border opacity are the caller's, since the row uses larger markers than the
    // column; the fill strength follows from the step's state.
    StepMarker(const BuyerProgressStep &step, QColor colour, int size, int iconSize, qreal borderOpacity,
               QWidget *parent)
        : QWidget(parent)
        , m_fill(withOpacity(colour, isCurrent(step.state) ? 0.16 : 0.10))
        , m_border(withOpacity(colour, borderOpacity))
    {
        setObjectName(u"progressStepMarker"_qs);
        setFixedSize(size, size);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new IconLabel(step.icon, iconSize, colour, this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(m_fill);
        // A 1 px pen is centred on the outline, so half of it would fall outside the widget.
        // Insetting by 0.5 keeps the whole stroke visible: a 38 px marker gets a circle from 0.5
        // to 37.5.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor m_fill;
    QColor m_border;
};

// A bar with fully rounded ends.
class RoundedBar : public QWidget
{
public:
    // Serves both as the flat connector of the row and as the upright line of the column, so the
    // size is fixed by the caller.
    RoundedBar(QColor colour, int width, int height, QWidget *parent)
        : QWidget(parent)
        , m_colour(colour)
    {
        setFixedSize(width, height);
    }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        // Half the shorter side rounds the ends in either direction: radius 1 for a 48 x 2 bar,
        // 0.5 for a 1 x 28 one.
        const qreal radius = qMin(width(), height()) / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    QColor m_colour;
};

// At most two lines cut with an ellipsis, each line centred.
class CentredElidedLabel : public ElidedLabel
{
public:
    using ElidedLabel::ElidedLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics(font());
        int y = 0;
        // The base class does the breaking and eliding for the current width. Here each line is
        // drawn on its own across the full width, which is what centres it, and y moves down one
        // line spacing at a time from the top.
        for (const QString &line : linesFor(width())) {
            painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignHCenter | Qt::AlignTop, line);
            y += metrics.lineSpacing();
        }
    }
};

// Label for the column form. The current step is bold and in the step colour; passed and pending
// steps share the medium weight and the plain text colour, so just their markers tell them apart.
QLabel *stepLabel(const QWidget *context, const BuyerProgressStep &step, QColor colour, TextStyle style)
{
    const AppColorScheme &scheme = kitScheme(context);
    const bool active = isCurrent(step.state);
    auto *label = makePlainLabel(
        step.label, themeTextStyle(context, style, active ? 700 : 500, active ? colour : scheme.onSurface));
    label->setObjectName(u"progressStepLabel"_qs);
    return label;
}

// One cell of the row form: the marker with its label underneath. The box is created without a
// parent and gets one when the row's layout takes it.
QWidget *horizontalStep(const QWidget *context, const BuyerProgressStep &step)
{
    const QColor colour = OrderStatusCard::stepColor(context, step.state);
    auto *box = new QWidget;
    box->setObjectName(u"progressStep"_qs);
    box->setProperty("stepState", stateName(step.state));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new StepMarker(step, colour, 38, 19, isCurrent(step.state) ? 0.75 : 0.45, box), 0,
                      Qt::AlignHCenter);
    auto *label = new CentredElidedLabel(step.label, 2, box);
    label->setObjectName(u"progressStepLabel"_qs);
    const AppColorScheme &scheme = kitScheme(context);
    const bool active = isCurrent(step.state);
    applyTextStyle(
        label, themeTextStyle(context, TextStyle::bodySmall, active ? 700 : 500, active ? colour : scheme.onSurface));
    column->addWidget(label);
    // Cells in a row share one height, so a cell with a one-line label has spare room next to one
    // with two lines; the stretch puts that room at the bottom and keeps the markers level.
    column->addStretch(1);
    return box;
}

// Coloured by the step it leads to: muted while that step is pending, primary once it is active,
// done or stopped.
QWidget *stepConnector(const QWidget *context, ProgressStepState following)
{
    const AppColorScheme &scheme = kitScheme(context);
    const QColor colour = following == ProgressStepState::pending ? withOpacity(mutedOf(scheme), 0.50)
                                                                  : withOpacity(scheme.primary, 0.70);
    auto *holder = new QWidget;
    holder->setObjectName(u"progressStepConnector"_qs);
    holder->setProperty("stepState", stateName(following));
    holder->setProperty("connectorColor", colour);
    auto *column = new QVBoxLayout(holder);
    // Centres the bar on the markers: they are 38 px high with their middle at 19, and a 2 px bar
    // placed at 18 covers 18 to 20. A change of marker size in horizontalStep needs this margin to
    // follow.
    column->setContentsMargins(0, 18, 0, 0);
    column->addWidget(new RoundedBar(colour, 48, 2, holder));
    column->addStretch(1);
    return holder;
}

QWidget *horizontalProgress(const QWidget *context, const QList<BuyerProgressStep> &steps)
{
    auto *row = new QWidget;
    row->setObjectName(u"horizontalProgress"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Connectors go between steps and not before the first, so five steps get four. They have
        // no stretch and keep their own width, while the steps, with a stretch of 1 each, share
        // what is left.
        if (i > 0)
            layout->addWidget(stepConnector(context, steps.at(i).state), 0, Qt::AlignTop);
        layout->addWidget(horizontalStep(context, steps.at(i)), 1);
    }
    return row;
}

// One line of the column form: the marker, with the line down to the next step, and the label to
// its right.
QWidget *progressStepRow(const QWidget *context, const BuyerProgressStep &step, bool isLast)
{
    const QColor colour = OrderStatusCard::stepColor(context, step.state);
    auto *row = new QWidget;
    row->setObjectName(u"progressStep"_qs);
    row->setProperty("stepState", stateName(step.state));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *markerColumn = new QVBoxLayout;
    markerColumn->setSpacing(0);
    markerColumn->addWidget(new StepMarker(step, colour, 32, 17, 0.55, row), 0, Qt::AlignHCenter);
    if (!isLast) {
        // The line takes the colour of the step above it, unlike the row's connector, which looks
        // at the step after it. It is stronger below a passed step and faint below any other; the
        // last step has none.
        auto *line =
            new RoundedBar(withOpacity(colour, step.state == ProgressStepState::done ? 0.50 : 0.16), 1, 28, row);
        line->setObjectName(u"progressStepLine"_qs);
        markerColumn->addWidget(line, 0, Qt::AlignHCenter);
    }
    layout->addLayout(markerColumn);
    auto *labelColumn = new QVBoxLayout;
    // Moves the label down so that its first line sits nearer the middle of the 32 px marker.
    labelColumn->setContentsMargins(0, 5, 0, 0);
    labelColumn->addWidget(stepLabel(context, step, colour, TextStyle::bodyMedium));
    labelColumn->addStretch(1);
    layout->addLayout(labelColumn, 1);
    return row;
}

QWidget *verticalProgress(const QWidget *context, const QList<BuyerProgressStep> &steps)
{
    auto *list = new QWidget;
    list->setObjectName(u"verticalProgress"_qs);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    // With no gap between the rows, and none between marker and line, each line can run on to the
    // marker below it.
    column->setSpacing(0);
    for (qsizetype i = 0; i < steps.size(); ++i)
        column->addWidget(progressStepRow(context, steps.at(i), i == steps.size() - 1));
    return list;
}

} // namespace

// Gives the position in the five-step list of buildSteps, 0 to 4. A missing status, or one without
// a case here, counts as 0, the step of a created order.
int OrderStatusCard::activeIndex(std::optional<OrderStatusEnum> status)
{
    if (!status)
        return 0;
    switch (status->value()) {
    case OrderStatusEnum::PENDING_SHIPMENT:
    case OrderStatusEnum::PURCHASE_IN_PROGRESS:
    case OrderStatusEnum::PROOF_SUBMITTED: return 1;
    case OrderStatusEnum::SHIPPED:
    case OrderStatusEnum::DELIVERY_ASSIGNING:
    case OrderStatusEnum::DELIVERY_ASSIGNED:
    case OrderStatusEnum::DELIVERY_EN_ROUTE_TO_PICKUP:
    case OrderStatusEnum::DELIVERY_PICKUP_DELAYED:
    case OrderStatusEnum::DELIVERY_PICKED_UP:
    case OrderStatusEnum::DELIVERY_EN_ROUTE_TO_BUYER:
    case OrderStatusEnum::DELIVERY_DELIVERY_DELAYED: return 2;
    case OrderStatusEnum::DELIVERY_COMPLETED: return 3;
    case OrderStatusEnum::COMPLETED_FINAL:
    case OrderStatusEnum::BUYER_CONFIRMED:
    case OrderStatusEnum::CANCELLED_BY_BUYER:
    case OrderStatusEnum::CANCELLED_BY_SELLER:
    case OrderStatusEnum::CANCELLED_BY_PLATFORM:
    case OrderStatusEnum::DELIVERY_FAILED:
    case OrderStatusEnum::DELIVERY_RETURNING:
    case OrderStatusEnum::RETURN_REQUESTED:
    case OrderStatusEnum::RETURN_REJECTED:
    case OrderStatusEnum::RETURN_APPROVED:
    case OrderStatusEnum::RETURN_SHIPPED_BY_BUYER:
    case OrderStatusEnum::RETURN_SHIPPING_DELAYED:
    case OrderStatusEnum::RETURN_RECEIVED:
    case OrderStatusEnum::REFUND_NO_RETURN_OFFERED:
    case OrderStatusEnum::REFUND_NO_RETURN_PARTIAL_OFFERED:
    case OrderStatusEnum::REFUNDED:
    case OrderStatusEnum::DISPUTE_OPENED:
    case OrderStatusEnum::DISPUTE_RESPONDED:
    // The returns, disputes and other endings in this group have a step of their own in stepsFor,
    // so their 4 matters just when activeIndex or buildSteps is called directly.
    case OrderStatusEnum::DISPUTE_RESOLVED: return 4;
    default: break;
    }
    return 0;
}

// Sets the states from the active index alone. For SHIPPED the index is 2: steps 0 and 1 are done,
// 2 is active, 3 and 4 are pending. For a completed order the last step is active, not done.
QList<BuyerProgressStep> OrderStatusCard::buildSteps(std::optional<OrderStatusEnum> status)
{
    const auto &l10n = l10n::catalogue();
    const int active = activeIndex(status);
    // The order of this list is what the numbers in activeIndex and lastReachedIndex refer to, so
    // a step added or moved here changes both. The states are filled in below.
    QList<BuyerProgressStep> steps = {
        {l10n.orderProgressStatusOrderCreated(), u"receipt"_qs},
        {l10n.orderProgressStatusPendingShipment(), u"inventory_2"_qs},
        {l10n.orderProgressStatusDelivering(), u"local_shipping"_qs},
        {l10n.orderDelivered(), u"task_alt"_qs},
        {l10n.completedOrdersCount(), u"verified"_qs},
    };
    for (int i = 0; i < steps.size(); ++i)
        steps[i].state = active > i ? ProgressStepState::done
                                    : (active == i ? ProgressStepState::active : ProgressStepState::pending);
    return steps;
}

// Works out how far an order got when its status tells how it ended but not how far it had come.
// The result is 1 to 3, never the completed step, and is used as an index into the list of
// buildSteps.
int OrderStatusCard::lastReachedIndex(const api::Order &order)
{
    int reached = 1;
    if (statusHasText(order.trackingNumber))
        reached = 2;
    // A failed or returning delivery was under way by definition, even when no tracking number was
    // recorded.
    if (order.status == OrderStatusEnum::DELIVERY_FAILED || order.status == OrderStatusEnum::DELIVERY_RETURNING)
        reached = 2;
    // The condition tests whether the optional holds a value, so the block is skipped for an order
    // without delivery details.
    if (const std::optional<api::DeliveryDetail> &delivery = order.deliveryDetail) {
        if (delivery->pickingUpTime || delivery->deliveringTime || statusHasText(delivery->trackingNumber))
            reached = std::max(reached, 2);
        // Either of the two delivery times is enough. 3 is the highest value given here, so no
        // comparison with the earlier result is needed.
        if (delivery->deliveredAt || delivery->deliveredTime)
            reached = 3;
    }
    return reached;
}

// Picks the line to draw. An order cancelled before any sign of shipping reaches 1, so it shows
// two passed steps and then the cancelled one, three in all.
QList<BuyerProgressStep> OrderStatusCard::stepsFor(const api::Order &order)
{
    const std::optional<BuyerProgressStep> ending = endingStep(order.status);
    if (!ending)
        return buildSteps(order.status);
    // The ordinary line up to the step reached, every one of them passed, then where the order ended.
    const int reached = followsDelivery(order.status) ? 3 : lastReachedIndex(order);
    // The status passed here serves only to obtain the steps; the states it gives are overwritten
    // below. An index of 3 needs four entries, hence the + 1. For a return the line is then four
    // steps plus the return, five in all, with the return in the place of completion.
    QList<BuyerProgressStep> steps = buildSteps(OrderStatusEnum::DELIVERY_COMPLETED).mid(0, reached + 1);
    // Needed because buildSteps marks the delivered step as active for this status, and it would
    // otherwise compete with the ending step as the current one.
    for (BuyerProgressStep &step : steps)
        step.state = ProgressStepState::done;
    steps.append(*ending);
    return steps;
}

// Tertiary and error may be unset in a scheme, so they fall back to secondary and primary. Pending
// leaves the switch and gets the faded muted colour, as would a value outside the enum.
QColor OrderStatusCard::stepColor(const QWidget *context, ProgressStepState state)
{
    const AppColorScheme &scheme = kitScheme(context);
    switch (state) {
    case ProgressStepState::done: return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    case ProgressStepState::active: return scheme.primary;
    case ProgressStepState::stopped: return scheme.error.isValid() ? scheme.error : scheme.primary;
    case ProgressStepState::pending: break;
    }
    return withOpacity(mutedOf(scheme), 0.45);
}

// The base starts without a child because the content needs this card for its theme lookups;
// setChild hands it over once it is complete. The order is kept, as the steps are built from it
// again on each change of form.
OrderStatusCard::OrderStatusCard(api::Order order, std::function<void()> onCopyOrderNumber, QWidget *parent)
    : FrontstageCard(nullptr, parent)
    , m_order(std::move(order))
{
    setObjectName(u"orderStatusCard"_qs);
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(content);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(8);
    auto *iconBox = new OrderPanelBox(withOpacity(scheme.primary, 0.12), QColor(), QMargins(), 8, header);
    iconBox->setFixedSize(36, 36);
    iconBox->column()->addWidget(new IconLabel(u"route"_qs, 20, scheme.primary, iconBox), 0, Qt::AlignCenter);
    headerRow->addWidget(iconBox, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = makePlainLabel(l10n.progressTracking(), UIText::headingSmall(this), header);
    title->setObjectName(u"progressTrackingTitle"_qs);
    texts->addWidget(title);
    auto *description = makePlainLabel(l10n.progressTrackingDescription(), UIText::bodySmall(this), header);
    description->setWordWrap(true);
    texts->addWidget(description);
    headerRow->addLayout(texts, 1);
    column->addWidget(header);
    column->addSpacing(16);

    m_stepsSlot = new QWidget(content);
    m_stepsSlot->setObjectName(u"progressStepsSlot"_qs);
    auto *slotLayout = new QVBoxLayout(m_stepsSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    // The slot is watched rather than the card because its width is what the steps really have,
    // after the card's padding of 16 px on either side.
    m_stepsSlot->installEventFilter(this);
    column->addWidget(m_stepsSlot);
    column->addSpacing(8);
    column->addWidget(buildCopyableInfoRow(this, l10n.orderNumber(), m_order.id, std::move(onCopyOrderNumber)));

    setPadding(QMargins(16, 16, 16, 16));
    setChild(content);
    // Starts with the column, as the final width is not known yet; the slot's resize event
    // switches to the row if there is room. It must come after the slot has its layout, which
    // arrangeSteps adds to.
    arrangeSteps(false);
}

// Does nothing when the wanted form is already shown, so dragging a window edge rebuilds the steps
// only when the limit is crossed.
void OrderStatusCard::arrangeSteps(bool row)
{
    // Until m_arranged is set, m_row says nothing about what is on screen, so the first call
    // builds the steps even if the two values happen to match.
    if (m_arranged && row == m_row)
        return;
    m_arranged = true;
    m_row = row;
    // Deleting the old widget also removes it from the slot and its layout, so the slot never
    // holds both forms. Pointers to step widgets must not be kept across a change of form.
    delete m_steps;
    const QList<BuyerProgressStep> steps = stepsFor(m_order);
    m_steps = row ? horizontalProgress(this, steps) : verticalProgress(this, steps);
    m_stepsSlot->layout()->addWidget(m_steps);
}

// The same width the choice between row and column is based on.
int OrderStatusCard::availableStepsWidth() const
{
    return m_stepsSlot->width();
}

bool OrderStatusCard::eventFilter(QObject *watched, QEvent *event)
{
    // A width of exactly kRowFrom already gives the row. The width comes from the event, which
    // carries the slot's new size.
    if (watched == m_stepsSlot && event->type() == QEvent::Resize)
        arrangeSteps(static_cast<QResizeEvent *>(event)->size().width() >= kRowFrom);
    // The event is not consumed: after rearranging, it goes on to the base class like any other.
    return FrontstageCard::eventFilter(watched, event);
}

} // namespace porlu::features::orders

#include "moc_order_status_card.cpp"
