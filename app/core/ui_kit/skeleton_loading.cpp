#include "core/ui_kit/skeleton_loading.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include <QBasicTimer>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTimerEvent>

#include <cmath>

namespace porlu::core {

void clipToGivenHeight(QWidget *view)
{
    QSizePolicy policy = view->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Ignored);
    view->setSizePolicy(policy);
    if (QLayout *layout = view->layout())
        layout->setSizeConstraint(QLayout::SetNoConstraint);
}

SkeletonLoading::SkeletonLoading(qreal width, qreal height, qreal borderRadius, QMargins margin, QWidget *parent)
    : QWidget(parent)
    , m_radius(borderRadius)
    , m_margin(margin)
{
    setObjectName(u"skeletonLoading"_qs);
    // A square block that fills its whole rectangle paints opaquely.
    setAttribute(Qt::WA_OpaquePaintEvent, borderRadius <= 0 && margin.isNull());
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

class SkeletonTicker : public QObject
{
public:
    static SkeletonTicker &instance()
    {
        static SkeletonTicker *ticker = new SkeletonTicker;
        return *ticker;
    }
    void add(SkeletonLoading *block)
    {
        m_blocks.insert(block);
        if (!m_timer.isActive())
            m_timer.start(SkeletonLoading::kFrameMs, this);
    }
    void remove(SkeletonLoading *block)
    {
        m_blocks.remove(block);
        if (m_blocks.isEmpty())
            m_timer.stop();
    }

protected:
    void timerEvent(QTimerEvent *) override
    {
        const auto blocks = m_blocks;
        for (SkeletonLoading *block : blocks)
            block->tick();
    }

private:
    QSet<SkeletonLoading *> m_blocks;
    QBasicTimer m_timer;
};

qreal SkeletonLoading::clockValue() const
{
    if (!m_running)
        return 0.0;
    return (m_clock.elapsed() % kPeriodMs) / static_cast<qreal>(kPeriodMs);
}

qreal SkeletonLoading::currentValue() const
{
    return animationValue(clockValue());
}

bool SkeletonLoading::isTicking() const
{
    return m_running;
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

void SkeletonLoading::tick()
{
    ++m_ticks;
    // Repaint only when the band has moved by a pixel: near the ends of the eased sweep it hardly moves.
    const int bandX = qRound((currentValue() + 1) / 2 * width());
    if (bandX == m_lastBandX)
        return;
    m_lastBandX = bandX;
    update();
}

SkeletonLoading::~SkeletonLoading()
{
    SkeletonTicker::instance().remove(this);
}

void SkeletonLoading::showEvent(QShowEvent *event)
{
    if (!m_running) {
        m_running = true;
        m_clock.start();
        SkeletonTicker::instance().add(this);
    }
    QWidget::showEvent(event);
}

void SkeletonLoading::hideEvent(QHideEvent *event)
{
    // Off the screen the clock goes away; a new one starts if the block is shown again.
    m_running = false;
    SkeletonTicker::instance().remove(this);
    QWidget::hideEvent(event);
}

void SkeletonLoading::setBackdrop(QColor colour)
{
    m_backdrop = colour;
    setAttribute(Qt::WA_OpaquePaintEvent, colour.isValid() && colour.alpha() == 255);
}

void SkeletonLoading::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(m_margin));
    if (box.isEmpty()) {
        if (m_backdrop.isValid())
            paintInBands(painter, rect(), [&] { painter.fillRect(rect(), m_backdrop); });
        return;
    }
    const qreal v = currentValue();
    // Positions -1 (left) .. +1 (right); the gradient runs from v - 1 to v + 1, i.e. one box width wide and
    // centred at (v + 1) / 2 of the width. A strip of base | gradient | base, one pixel high and three box
    // widths long, tiles as the brush; the frame picks its window of it. A texture fill is far cheaper than
    // a gradient fill, and the clock runs all the time.
    const int w = qMax(1, qRound(box.width()));
    const QColor base = baseColor();
    const QColor highlight = highlightColor();
    if (m_strip.width() != 3 * w || m_stripBase != base || m_stripHighlight != highlight) {
        QImage strip(3 * w, 1, QImage::Format_ARGB32_Premultiplied);
        for (int x = 0; x < 3 * w; ++x) {
            QColor c = base;
            if (x >= w && x < 2 * w) {
                const qreal t = (x - w + 0.5) / w;   // 0..1 across the gradient
                const qreal k = 1 - qAbs(2 * t - 1); // base -> highlight -> base
                c = QColor::fromRgbF(static_cast<float>(base.redF() + (highlight.redF() - base.redF()) * k),
                                     static_cast<float>(base.greenF() + (highlight.greenF() - base.greenF()) * k),
                                     static_cast<float>(base.blueF() + (highlight.blueF() - base.blueF()) * k),
                                     static_cast<float>(base.alphaF() + (highlight.alphaF() - base.alphaF()) * k));
            }
            strip.setPixel(x, 0, c.rgba());
        }
        m_strip = QPixmap::fromImage(strip);
        m_stripBase = base;
        m_stripHighlight = highlight;
    }
    const qreal centre = (v + 1) / 2 * box.width();
    const qreal offset = 1.5 * box.width() - centre; // where the box's left edge falls on the strip
    QBrush brush(m_strip);
    brush.setTransform(QTransform::fromTranslate(box.left() - offset, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    if (m_radius > 0)
        painter.setRenderHint(QPainter::Antialiasing);
    // The shimmer repaints all the time a page loads.
    paintInBands(painter, rect(), [&] {
        if (m_backdrop.isValid())
            painter.fillRect(rect(), m_backdrop);
        if (m_radius > 0)
            painter.drawRoundedRect(box, m_radius, m_radius);
        else
            painter.drawRect(box);
    });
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
