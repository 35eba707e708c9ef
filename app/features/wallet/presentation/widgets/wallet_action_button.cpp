/*
 * Paints a whole button by hand on top of QAbstractButton, which supplies the clicks, the keyboard
 * handling and the pressed state. The size hint and the painting use the same icon, gap and font
 * measures, so a change to one has to be matched in the other.
 */
#include "features/wallet/presentation/widgets/wallet_action_button.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/text_styles.h"

#include <QFontMetrics>
#include <QPainter>

namespace porlu::features::wallet {

using namespace core;

namespace {

constexpr int kWalletActionIcon = 24;
constexpr int kWalletActionGap = 8;
constexpr int kWalletActionInset = 16;

} // namespace

WalletActionButton::WalletActionButton(const QString &icon, const QString &label, QColor colour, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_colour(colour)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Asks for a repaint when the mouse enters or leaves; without it the hover tint could appear
    // late or stay behind.
    setAttribute(Qt::WA_Hover);
    setFont(themeTextStyle(this, TextStyle::labelLarge, 500).font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize WalletActionButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The text gets 12 on each side, with a floor of 72: a label 100 wide asks for 124, one 40
    // wide for 72. With a font height of 20, the height is 32 + 24 + 8 + 20 = 84.
    return QSize(std::max(72, metrics.horizontalAdvance(text()) + 24),
                 kWalletActionInset * 2 + kWalletActionIcon + kWalletActionGap + metrics.height());
}

QSize WalletActionButton::minimumSizeHint() const
{
    // The width may shrink below the label, which is then shortened when painted, but the height
    // never gives way.
    return QSize(56, sizeHint().height());
}

void WalletActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressed wins over hover and focus, so a press stays visible while the mouse is over the
    // button. Keyboard focus shares the hover tint and has no other mark.
    const qreal tint = isDown() ? 0.2 : (underMouse() || hasFocus()) ? 0.15 : 0.1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(m_colour, tint));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    const QPixmap icon = kitIconPixmap(m_icon, m_colour, kWalletActionIcon, devicePixelRatioF());
    const QFontMetrics metrics(font());
    const int contentHeight = kWalletActionIcon + kWalletActionGap + metrics.height();
    // Centres icon, gap and label as one block: at a height of 84 with 52 of content it starts at
    // 16.
    const qreal top = (height() - contentHeight) / 2.0;
    painter.drawPixmap(QPointF((width() - kWalletActionIcon) / 2.0, top), icon);
    painter.setPen(m_colour);
    painter.setFont(font());
    // The 8 matches the 4 pixels left free on each side of the text below.
    const QString label = metrics.elidedText(text(), Qt::ElideRight, width() - 8);
    painter.drawText(QRectF(4, top + kWalletActionIcon + kWalletActionGap, width() - 8, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, label);
}

} // namespace porlu::features::wallet

#include "moc_wallet_action_button.cpp"
