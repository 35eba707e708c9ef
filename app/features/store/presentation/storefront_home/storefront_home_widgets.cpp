/*
 * Implements the small painted widgets of the storefront home pages: a rounded pill, a monospace
 * label and a wide tile button. The pill and the tile replace the stock painting with their own
 * paintEvent. The tile's icon and texts are child labels, so its paintEvent draws just the box,
 * while applyColours() recolours the labels whenever the enabled state or the palette changes.
 */
#include "features/store/presentation/storefront_home/storefront_home_widgets.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::store {

using namespace core;

namespace {

constexpr int kPillPaddingX = 10;
constexpr int kPillPaddingY = 4;
constexpr int kActionTileWidth = 280;

} // namespace

EditorPill::EditorPill(const QString &text, QColor colour, QWidget *parent, qreal borderOpacity)
    : core::PlainLabel(text, parent)
    , m_colour(colour)
    , m_borderOpacity(borderOpacity)
{
    setTextFormat(Qt::PlainText);
    QFont bold = font();
    bold.setPixelSize(12);
    bold.setWeight(QFont::Bold);
    setFont(bold);
    setAlignment(Qt::AlignCenter);
    // A fixed policy makes layouts take sizeHint() as it is, so the pill neither stretches nor
    // shrinks its text.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

// Border and fill are derived from m_colour at each paint, so a repaint is enough; the size does
// not depend on the colour.
void EditorPill::setColour(QColor colour)
{
    m_colour = colour;
    update();
}

// Text 40 wide in a font 15 high gives 60 by 23: 10 on the left and right, 4 above and below.
QSize EditorPill::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * kPillPaddingX, metrics.height() + 2 * kPillPaddingY};
}

void EditorPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen of width 1 is centred on its path, so the box is drawn in by half a pixel to keep the
    // border inside the widget. A pill of 60 by 23 gets a box of 59 by 22 and a radius of 11,
    // which makes the ends half circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    painter.setPen(QPen(withOpacity(m_colour, m_borderOpacity), 1));
    painter.setBrush(withOpacity(m_colour, 0.10));
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(m_colour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

QLabel *makeEditorMetric(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    label->setFont(mono);
    // The colour is read from the parent's scheme here, once, so the parent has to be given.
    setTextColour(label, kitScheme(parent).onSurfaceVariant);
    return label;
}

ActionTileButton::ActionTileButton(const QString &icon, const QString &title, const QString &description,
                                   QWidget *parent)
    : QPushButton(parent)
    , m_icon(icon)
{
    setFixedWidth(kActionTileWidth);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setFlat(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    m_iconLabel = core::makeTextLabel(this);
    m_iconLabel->setFixedSize(22, 22);
    row->addWidget(m_iconLabel, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = core::makeTextLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setWeight(QFont::Bold);
    m_title->setFont(bold);
    m_description = makePlainLabel(description, UIText::bodySmall(this), this);
    m_description->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    row->addLayout(texts, 1);
    // The labels cover most of the tile; letting the mouse through gives the button itself the
    // press and the hover wherever the pointer is.
    for (QLabel *label : {m_iconLabel, m_title, m_description})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Needs all three labels to exist, and also draws the icon for the first time.
    applyColours();
    // A push button's own size hint looks at its own text and icon, which are unset here, so the
    // height has to come from the layout of the labels.
    setMinimumHeight(row->sizeHint().height());
}

void ActionTileButton::applyColours()
{
    const AppColorScheme &scheme = kitScheme(this);
    const QColor disabled = withOpacity(scheme.onSurface, 0.38);
    const QColor accent = isEnabled() ? scheme.primary : disabled;
    // The colour is part of the pixmap, so the icon is drawn anew on each change rather than
    // tinted; the pixel ratio is passed along for high-density screens.
    m_iconLabel->setPixmap(kitIconPixmap(m_icon, accent, 22, devicePixelRatioF()));
    setTextColour(m_title, accent);
    setTextColour(m_description, isEnabled() ? scheme.onSurfaceVariant : disabled);
}

void ActionTileButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        applyColours();
}

// The base class is not called, so nothing of the native button shows. The fill is 6 % of the
// primary colour under the pointer and 12 % while pressed; a disabled tile has none.
void ActionTileButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = Qt::transparent;
    if (isEnabled() && underMouse())
        fill = withOpacity(scheme.primary, isDown() ? 0.12 : 0.06);
    painter.setPen(QPen(isEnabled() ? scheme.outline : withOpacity(scheme.onSurface, 0.12), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 8, 8);
}

} // namespace porlu::features::store

#include "moc_storefront_home_widgets.cpp"
