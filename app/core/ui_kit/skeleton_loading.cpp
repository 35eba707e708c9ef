#include "core/ui_kit/skeleton_loading.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace porlu::core {

SkeletonLoading::SkeletonLoading(qreal width, qreal height, qreal borderRadius, QMargins margin, QWidget *parent)
    : QWidget(parent), m_radius(borderRadius), m_margin(margin)
{
    setObjectName(u"skeletonLoading"_qs);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    const bool finiteW = std::isfinite(width);
    const bool finiteH = std::isfinite(height);
    setSizePolicy(finiteW ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                  finiteH ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    if (finiteW)
        setFixedWidth(qRound(width) + margin.left() + margin.right());
    if (finiteH)
        setFixedHeight(qRound(height) + margin.top() + margin.bottom());
}

qreal SkeletonLoading::animationValue(qreal clock)
{
    const qreal eased = -(std::cos(M_PI * clock) - 1) / 2;
    return -2 + 4 * eased;
}

qreal SkeletonLoading::currentValue() const
{
    return animationValue(m_controller ? m_controller->currentValue().toReal() : 0.0);
}

bool SkeletonLoading::isTicking() const
{
    return m_controller && m_controller->state() == QAbstractAnimation::Running;
}

QColor SkeletonLoading::baseColor() const
{
    return kitScheme(this).surfaceContainerHighest;
}

QColor SkeletonLoading::highlightColor() const
{
    const AppColorScheme &scheme = kitScheme(this);
    return blendOver(baseColor(), withOpacity(scheme.onSurface, kitIsDark(this) ? 0.08 : 0.05));
}

void SkeletonLoading::showEvent(QShowEvent *event)
{
    if (!m_controller) {
        m_controller = new QVariantAnimation(this);
        m_controller->setStartValue(0.0);
        m_controller->setEndValue(1.0);
        m_controller->setDuration(kPeriodMs);
        m_controller->setLoopCount(-1);
        connect(m_controller, &QVariantAnimation::valueChanged, this, [this] {
            ++m_ticks;
            update();
        });
        m_controller->start();
    }
    QWidget::showEvent(event);
}

void SkeletonLoading::hideEvent(QHideEvent *event)
{
    // Off the screen the clock goes away; a new one starts if the block is shown again.
    delete m_controller;
    m_controller = nullptr;
    QWidget::hideEvent(event);
}

void SkeletonLoading::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(m_margin));
    if (box.isEmpty())
        return;
    const qreal v = currentValue();
    // Positions -1 (left) .. +1 (right); the gradient runs from v - 1 to v + 1.
    const auto toX = [&box](qreal p) { return box.left() + (p + 1) / 2 * box.width(); };
    QLinearGradient gradient(QPointF(toX(v - 1), 0), QPointF(toX(v + 1), 0));
    const QColor base = baseColor();
    gradient.setColorAt(0, base);
    gradient.setColorAt(0.5, highlightColor());
    gradient.setColorAt(1, base);
    gradient.setSpread(QGradient::PadSpread);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(box, m_radius, m_radius);
}

AppImageLoadingPlaceholder::AppImageLoadingPlaceholder(qreal width, qreal height, qreal borderRadius,
                                                       const QString &icon, int iconSize, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"appImageLoadingPlaceholder"_qs);
    m_skeleton = new SkeletonLoading(kInfinite, kInfinite, borderRadius, {}, this);
    m_icon = new IconLabel(icon, iconSize, withOpacity(kitScheme(parent).onSurfaceVariant, 0.34), this);
    if (std::isfinite(width))
        setFixedWidth(qRound(width));
    if (std::isfinite(height))
        setFixedHeight(qRound(height));
    setSizePolicy(std::isfinite(width) ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                  std::isfinite(height) ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

void AppImageLoadingPlaceholder::resizeEvent(QResizeEvent *event)
{
    m_skeleton->setGeometry(rect());
    m_icon->move((width() - m_icon->width()) / 2, (height() - m_icon->height()) / 2);
    QWidget::resizeEvent(event);
}

} // namespace porlu::core
