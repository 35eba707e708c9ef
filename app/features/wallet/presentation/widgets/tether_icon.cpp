/*
 * Builds the badge from plain shapes whose positions and sizes are fractions of the target
 * rectangle, so it stays sharp at any size; the widget paints itself through the same static
 * routine that other code can call with its own painter.
 */
#include "features/wallet/presentation/widgets/tether_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace porlu::features::wallet {

TetherIcon::TetherIcon(qreal size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    // Rounded up so that a fractional badge is not cut off: a size of 20.5 gives a 21 pixel widget
    // with a 20.5 wide badge inside.
    const int edge = static_cast<int>(std::ceil(size));
    setFixedSize(edge, edge);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(u"USDT"_qs);
}

void TetherIcon::paintBadge(QPainter &painter, const QRectF &rect)
{
    const qreal w = rect.width();
    const qreal h = rect.height();
    const qreal s = std::min(w, h);
    const qreal x = rect.left();
    const qreal y = rect.top();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kTetherGreen));
    // The disc is centred along the longer side: in a 40 by 20 rectangle it is 20 across and
    // starts 10 from the left.
    painter.drawEllipse(QRectF(x + (w - s) / 2, y + (h - s) / 2, s, s));
    painter.setBrush(Qt::white);
    // The bar and the stem of the T.
    painter.drawRoundedRect(QRectF(x + 0.22 * w, y + 0.28 * h, 0.56 * w, 0.12 * h), 0.03 * s, 0.03 * s);
    painter.drawRoundedRect(QRectF(x + 0.43 * w, y + 0.34 * h, 0.14 * w, 0.36 * h), 0.04 * s, 0.04 * s);
    // The ring around the stem.
    QPen ring(Qt::white, 0.055 * s);
    ring.setCapStyle(Qt::RoundCap);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(x + 0.22 * w, y + 0.42 * h, 0.56 * w, 0.18 * h));
    painter.restore();
}

void TetherIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBadge(painter, QRectF(0, 0, m_size, m_size));
}

} // namespace porlu::features::wallet

#include "moc_tether_icon.cpp"
