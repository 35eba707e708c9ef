/*
 * Provides the small widgets and styling helpers from which rider screens are put together. The
 * width cap is the one piece that follows another widget: it watches a reference and recomputes
 * its child's limit and margins. The switch and the failure panel hold no changeable state; they
 * pass the user's wish on through a signal or callbacks. The free functions derive fill and border
 * from a single colour by varying its opacity, so a caller picks one colour per element.
 */
#include "features/rider/presentation/widgets/delivery_widgets.h"

#include "features/rider/domain/delivery_order_helpers.h"

#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::rider {

using namespace core;

// The child must not be null, as follow() dereferences it, and adding it to the layout makes this
// widget its parent. The reference may be null; the child is then never capped.
RiderWidthCap::RiderWidthCap(QWidget *child, QWidget *reference, int maxWidth, int threshold, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_reference(reference)
    , m_maxWidth(maxWidth)
    , m_threshold(threshold)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(child);
    if (m_reference)
        m_reference->installEventFilter(this);
    // Applies the present width at once, because the filter only reports later resizes of the
    // reference.
    follow();
}

// Only observes: the event goes on to the base class, so the reference still handles its own
// resize.
bool RiderWidthCap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_reference && event->type() == QEvent::Resize)
        follow();
    return QWidget::eventFilter(watched, event);
}

// The threshold is inclusive: with the default values a reference 1024 px wide caps the child at
// 980, and one of 1023 px lifts the limit, QWIDGETSIZE_MAX being Qt's value for no maximum.
// m_capped has to be set before centre() runs, which reads it.
void RiderWidthCap::follow()
{
    m_capped = m_reference && m_reference->width() >= m_threshold;
    m_child->setMaximumWidth(m_capped ? m_maxWidth : QWIDGETSIZE_MAX);
    centre();
}

// This widget can change width without the reference doing so, so the margins are worked out again
// here too.
void RiderWidthCap::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centre();
}

// Capped, the child keeps its width in the middle; equal margins leave it the rest of the row.
void RiderWidthCap::centre()
{
    // Capped at 980 in a row of 1200, each side gets (1200 - 980) / 2 = 110. In a row of 900 the
    // difference is negative and max() keeps the margin at 0.
    const int side = m_capped ? std::max(0, (width() - m_maxWidth) / 2) : 0;
    // Comparing the left margin is enough, since left and right are always set to the same value.
    if (layout()->contentsMargins().left() != side)
        layout()->setContentsMargins(side, 0, side, 0);
}

DeliveryStatItem::DeliveryStatItem(const QString &label, const QString &value, QColor colour, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"deliveryStatItem"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const QColor shown = kitIsDark(parent) ? withOpacity(colour, 0.9) : colour;
    m_value = makePlainLabel(value, themeTextStyle(parent, TextStyle::titleLarge, 800, shown));
    m_value->setObjectName(u"deliveryStatItemValue"_qs);
    m_value->setAlignment(Qt::AlignCenter);
    column->addWidget(m_value);
    QLabel *caption =
        makePlainLabel(label, themeTextStyle(parent, TextStyle::bodySmall, 700, kitScheme(parent).onSurfaceVariant));
    caption->setObjectName(u"deliveryStatItemLabel"_qs);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    column->addWidget(caption);
}

// Read back from the label, which holds the only copy of the text.
QString DeliveryStatItem::value() const
{
    return m_value->text();
}

// The error is translated once into icon, texts and a flag for disabled order-taking; that flag
// then decides which callback sits behind which button.
DeliveryOrderLoadFailureState::DeliveryOrderLoadFailureState(std::exception_ptr error, std::function<void()> onRetry,
                                                             std::function<void()> onEnableWorkingStatus,
                                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"deliveryOrderLoadFailureState"_qs);
    const DeliveryOrderLoadFailureCopy copy = deliveryOrderLoadFailureCopy(error);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The callbacks have to follow the labels in the copy: with order-taking disabled the primary
    // action enables it and retry moves to second place; otherwise retry is primary and the second
    // callback stays empty.
    std::function<void()> primary = copy.isWorkingDisabled ? onEnableWorkingStatus : onRetry;
    std::function<void()> secondary = copy.isWorkingDisabled ? onRetry : std::function<void()>();
    auto *panel = new FrontstageEmptyState(copy.icon, copy.title, copy.message, std::move(primary),
                                           copy.primaryActionLabel, std::move(secondary), copy.secondaryActionLabel);
    panel->setObjectName(copy.isWorkingDisabled ? u"deliveryWorkingDisabledPanel"_qs
                                                : u"deliveryOrdersLoadFailedPanel"_qs);
    column->addWidget(panel);
}

DeliveryWorkingSwitch::DeliveryWorkingSwitch(bool on, QWidget *parent)
    : QAbstractButton(parent)
    , m_on(on)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    // A click asks for the opposite value and leaves m_on alone: a switch that is on emits
    // changeRequested(false) and goes on showing on. m_on is set only at construction, so
    // displaying the other value takes a new switch.
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT changeRequested(!m_on); });
}

void DeliveryWorkingSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    // At 52 by 32 the track is 48 by 24, starting at (2, 4), with a radius of 12.
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    const qreal radius = track.height() / 2;
    const QColor thumbOn = QColor::fromRgba(kRiderBlue);
    painter.setPen(m_on ? Qt::NoPen : QPen(scheme.outline, 2));
    painter.setBrush(m_on ? withOpacity(thumbOn, 0.45) : scheme.surfaceContainerHighest);
    painter.drawRoundedRect(track, radius, radius);
    // On, the thumb is 24 - 6 = 18 px wide and starts at x = 50 - 3 - 18 = 29; off, it is 14 px
    // wide and starts at x = 7. Either way the gap to the track's end equals the gap above and
    // below: 3 px on, 5 px off.
    const qreal thumb = m_on ? track.height() - 6 : track.height() - 10;
    const qreal x = m_on ? track.right() - 3 - thumb : track.left() + 5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? thumbOn : scheme.outline);
    painter.drawEllipse(QRectF(x, track.center().y() - thumb / 2, thumb, thumb));
    // QAbstractButton paints nothing itself, so keyboard focus is visible only through this ring.
    // The 0.75 inset is half the pen's width and keeps the stroke inside the widget.
    if (hasFocus()) {
        painter.setPen(QPen(withOpacity(scheme.primary, 0.6), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 2.75, -0.75, -2.75), radius + 2, radius + 2);
    }
}

QWidget *makeRiderIconBadge(const QString &icon, QColor colour, int box, int iconSize, int radius)
{
    auto *badge = new IconDisc(icon, box, iconSize, withOpacity(colour, 0.12), colour);
    badge->setCornerRadius(radius);
    badge->setFixedSize(box, box);
    return badge;
}

QLabel *makeRiderPill(const QString &text, QColor colour, const QString &objectName)
{
    auto *label = core::makeTextLabel(text);
    label->setObjectName(objectName);
    // Plain format shows markup characters in the text literally; QLabel's automatic mode could
    // take them for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(u"QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
                         " padding: 5px 9px; font-weight: 900; }"_qs.arg(cssColor(colour),
                                                                         cssColor(withOpacity(colour, 0.12)),
                                                                         cssColor(withOpacity(colour, 0.32))));
    return label;
}

// Returned without a parent, so the caller has to place it. A border opacity of 0 makes the border
// colour fully transparent.
QWidget *makeRiderTintedBox(QColor colour, qreal fillOpacity, qreal borderOpacity, int radius)
{
    return new RoundedPanel(withOpacity(colour, fillOpacity), withOpacity(colour, borderOpacity), radius);
}

// The rules select QPushButton, so another kind of button would take only the minimum height and
// the cursor. Any style sheet already on the button is replaced. Hovering adds 0.06 to the fill's
// opacity, for example 0.08 becomes 0.14.
void styleRiderOutlinedButton(QAbstractButton *button, QColor colour, qreal fillOpacity, qreal borderOpacity,
                              int minHeight)
{
    button->setMinimumHeight(minHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        u"QPushButton { color: %1; background: %2; border: 1.2px solid %3; border-radius: 8px;"
        " padding: 6px 14px; font-weight: 700; }"
        " QPushButton:hover { background: %4; }"_qs.arg(cssColor(colour), cssColor(withOpacity(colour, fillOpacity)),
                                                        cssColor(withOpacity(colour, borderOpacity)),
                                                        cssColor(withOpacity(colour, fillOpacity + 0.06))));
}

} // namespace porlu::features::rider

#include "moc_delivery_widgets.cpp"
