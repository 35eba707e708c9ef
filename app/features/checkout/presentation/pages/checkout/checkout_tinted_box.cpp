/*
 * Paints the rounded box and the one-line text that the checkout sections share; both draw
 * themselves from stored values, so neither needs a style sheet.
 */
#include "features/checkout/presentation/pages/checkout/checkout_tinted_box.h"

#include "core/ui_kit/kit_theme.h"

#include <QPainter>

namespace porlu::features::checkout {

CheckoutTintedBox::CheckoutTintedBox(QColor fill, QColor border, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_border(border)
{}

void CheckoutTintedBox::setColors(QColor fill, QColor border)
{
    m_fill = fill;
    m_border = border;
    // Nothing else asks for a repaint, so without this the old colours could stay on screen.
    update();
}

void CheckoutTintedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps a 1-wide border inside the widget: a box 100 wide is framed from
    // 0.5 to 99.5.
    core::paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, m_fill, m_border, 1);
}

CheckoutElidedLine::CheckoutElidedLine(QString text, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_alignment(alignment)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize CheckoutElidedLine::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + 2, metrics.height()};
}

QSize CheckoutElidedLine::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    // Room for the ellipsis alone is enough, so a long title cannot force its layout to be wide.
    return {metrics.horizontalAdvance(u"…"_qs) + 2, metrics.height()};
}

void CheckoutElidedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const QString shown = metrics.elidedText(m_text, Qt::ElideRight, width());
    int flags = m_alignment.toInt() | Qt::AlignVCenter;
    flags |= Qt::TextSingleLine;
    painter.drawText(rect(), flags, shown);
}

} // namespace porlu::features::checkout

#include "moc_checkout_tinted_box.cpp"
