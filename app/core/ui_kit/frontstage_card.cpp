/*
 * Draws three kinds of card around a child widget. Each puts the child in a box layout whose
 * margins keep it inside the frame, and its paintEvent draws that frame with colours looked up at
 * paint time. FrontstageCard also turns a mouse click, a key or a tapNow call into the tapped
 * signal followed by the stored callback. That callback decides whether the card is tappable at
 * all: cursor, focus policy and press handling depend on it.
 */
#include "core/ui_kit/frontstage_card.h"

#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::core {

namespace {
// Room for the light theme's shadow (offset 2, blur 12) outside the frame is taken from the margin.
constexpr qreal kRadius = 8;
} // namespace

FrontstageCard::FrontstageCard(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    // The static initialiser registers the accessibility support once, when the first card is
    // built; later cards skip it.
    static const bool accessible = (registerTappableAccessible(staticMetaObject), true);
    Q_UNUSED(accessible)
    setObjectName(u"frontstageCard"_qs);
    m_layout->setSpacing(0);
    updateMargins();
    if (child)
        setChild(child);
}

// The card takes the child over, and null leaves it empty. The old child goes through deleteLater,
// so it may itself be the sender of the signal that led here.
void FrontstageCard::setChild(QWidget *child)
{
    if (m_child == child)
        return;
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child)
        m_layout->addWidget(child);
}

void FrontstageCard::setMargin(QMargins margin)
{
    m_margin = margin;
    updateMargins();
}

void FrontstageCard::setPadding(QMargins padding)
{
    m_padding = padding;
    updateMargins();
}

// The child's inset is margin plus padding plus border: a margin of 8 and a padding of 16 put it
// 25 from the widget's edge. The repaint is needed because the frame moves with the margin.
void FrontstageCard::updateMargins()
{
    // Border width 1 sits inside the padding box, as a decoration does.
    m_layout->setContentsMargins(m_margin + m_padding + QMargins(1, 1, 1, 1));
    update();
}

// An empty function takes the tap away, along with the hand cursor and the keyboard focus.
void FrontstageCard::setOnTap(std::function<void()> onTap)
{
    // Read before the callback is replaced, so that swapping one callback for another announces
    // nothing; only gaining or losing the tap does.
    const bool was = isTappable();
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
    if (was != isTappable())
        announceTappableStateChange(this, true, false);
}

void FrontstageCard::setSemanticLabel(const QString &label)
{
    setAccessibleName(label);
}

bool FrontstageCard::reportsNode() const
{
    return isTappable() || !accessibleName().isEmpty();
}

void FrontstageCard::tapNow()
{
    // The copy keeps the callback alive if a slot of tapped, or the callback itself, calls
    // setOnTap. Without a callback the signal is not sent either.
    if (const auto onTap = m_onTap) {
        Q_EMIT tapped();
        onTap();
    }
}

void FrontstageCard::setBackgroundColor(std::optional<QColor> colour)
{
    m_background = colour;
    update();
}

void FrontstageCard::setBorderColor(std::optional<QColor> colour)
{
    m_border = colour;
    update();
}

void FrontstageCard::setSelected(bool selected)
{
    // Compared before the assignment, so setting the same state again is not announced to
    // assistive technology.
    const bool changed = m_selected != selected;
    m_selected = selected;
    setProperty("selected", selected);
    update();
    if (changed)
        announceTappableStateChange(this, false, true);
}

// A colour set by the caller wins over the selected look, which wins over the theme's default;
// effectiveBorder keeps the same order.
QColor FrontstageCard::effectiveBackground() const
{
    if (m_background)
        return *m_background;
    if (m_selected)
        return withOpacity(kitScheme(this).primaryContainer, 0.35);
    return QColor::fromRgba(kitIsDark(this) ? 0xFF1E1E1E : 0xFFFFFFFF);
}

QColor FrontstageCard::effectiveBorder() const
{
    if (m_border)
        return *m_border;
    if (m_selected)
        return withOpacity(kitScheme(this).primary, 0.62);
    return QColor::fromRgba(kitIsDark(this) ? 0xFF2E2E2E : 0xFFF0F0F0);
}

bool FrontstageCard::castsShadow() const
{
    return !kitIsDark(this);
}

// The widget's area without its margin. Painting and hit testing share it, so a click on the
// margin is no tap: a 200 by 100 card with a margin of 8 reacts within 184 by 84.
QRectF FrontstageCard::frameRect() const
{
    return QRectF(rect()).adjusted(m_margin.left(), m_margin.top(), -m_margin.right(), -m_margin.bottom());
}

void FrontstageCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF frame = frameRect();
    paintRoundedFrame(painter, frame, kRadius, effectiveBackground(), effectiveBorder(), 1,
                      castsShadow() ? QColor::fromRgbF(0, 0, 0, 0.031f) : QColor(), 2, 12);
    // The press tint lies over the frame but under the child, which paints after its parent.
    if (m_onTap && m_pressed) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(kitScheme(this).primary, 0.039));
        painter.drawRoundedRect(frame, kRadius, kRadius);
    }
}

// Only arms the tap; the release fires it. Any other press goes to the base class, which lets it
// travel on to the parent.
void FrontstageCard::mousePressEvent(QMouseEvent *event)
{
    if (m_onTap && event->button() == Qt::LeftButton && frameRect().contains(event->position())) {
        m_pressed = true;
        update();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FrontstageCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed && event->button() == Qt::LeftButton) {
        // Cleared before the callback runs, so no press is left over whatever the callback does.
        m_pressed = false;
        update();
        // The pointer must still be on the frame, and the callback is tested again because it may
        // have been removed since the press.
        if (frameRect().contains(event->position()) && m_onTap) {
            const auto onTap = m_onTap;
            Q_EMIT tapped();
            onTap();
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Disarms a held press, so a release that comes later is no tap.
void FrontstageCard::leaveEvent(QEvent *event)
{
    if (m_pressed) {
        m_pressed = false;
        update();
    }
    QWidget::leaveEvent(event);
}

void FrontstageCard::keyPressEvent(QKeyEvent *event)
{
    // Returning without the base call leaves the event accepted, so the parent does not act on the
    // same key.
    if (m_onTap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        tapNow();
        return;
    }
    QWidget::keyPressEvent(event);
}

UICard::UICard(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    setObjectName(u"uiCard"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    if (child)
        layout->addWidget(child);
}

void UICard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The border colour is thinned to an opacity of 0.1 in the dark theme and 0.08 in the light
    // one.
    const QColor border = withOpacity(UIColors::getBorderColor(this), kitIsDark(this) ? 0.1 : 0.08);
    paintRoundedFrame(painter, QRectF(rect()), 8, UIColors::getCardColor(this), border, 0.5);
}

AppCard::AppCard(QWidget *child, QColor borderColor, QWidget *parent, std::optional<QMargins> padding,
                 std::optional<QColor> color)
    : QWidget(parent)
    , m_child(child)
    , m_borderColor(borderColor)
    , m_color(color)
{
    setObjectName(u"appCard"_qs);
    auto *layout = new QVBoxLayout(this);
    // The toolkit card's default outer margin is 4.
    layout->setContentsMargins(padding.value_or(QMargins(16, 16, 16, 16)) + QMargins(4, 4, 4, 4));
    if (child)
        layout->addWidget(child);
}

QColor AppCard::fillColor() const
{
    return m_color.value_or(kitScheme(this).surface);
}

void AppCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The inset of 4 must match the outer margin added in the constructor, or the padding around
    // the child comes out uneven with what was asked.
    paintRoundedFrame(painter, QRectF(rect()).adjusted(4, 4, -4, -4), 8, fillColor(), m_borderColor, 1);
}

} // namespace porlu::core
