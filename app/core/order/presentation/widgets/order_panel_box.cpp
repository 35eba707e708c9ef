/*
 * Builds the plain building blocks of the order detail cards: a rounded, painted box, a thin rule
 * and an icon-and-text heading. A box holds its colours and radius for painting and puts its
 * children in one vertical layout, which callers fill through column(). Colours derived from the
 * scheme are resolved once at construction, so an existing widget keeps them until it is rebuilt.
 */
#include "core/order/presentation/widgets/order_panel_box.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::core {

OrderPanelBox::OrderPanelBox(QColor fill, QColor border, QMargins padding, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_border(border)
    , m_radius(radius)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(padding);
    m_column->setSpacing(0);
}

OrderPanelBox *OrderPanelBox::framedPanel(const QWidget *context, QMargins padding, QWidget *parent)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *panel = new OrderPanelBox(withOpacity(scheme.surfaceContainerHighest, 0.55),
                                    withOpacity(scheme.outlineVariant, 0.55), padding, 8, parent);
    panel->setObjectName(u"orderInfoPanel"_qs);
    return panel;
}

void OrderPanelBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The half-pixel inset keeps a 1-pixel stroke centred on the outline inside the widget: a
    // 100-wide box is framed from 0.5 to 99.5. An invalid border colour gives a stroke width of 0.
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_fill, m_border,
                      m_border.isValid() ? 1 : 0);
}

QWidget *orderDivider(QColor colour, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(u"orderDivider"_qs);
    line->setFixedHeight(1);
    // A plain QWidget does not fill itself with its palette's Window colour unless this is set, so
    // the rule would stay invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

QWidget *orderSectionTitle(const QWidget *context, const QString &icon, const QString &text)
{
    const AppColorScheme &scheme = kitScheme(context);
    // Created without a parent, so the caller has to place it in a layout or otherwise take
    // ownership.
    auto *title = new QWidget;
    title->setObjectName(u"orderSectionTitle"_qs);
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The invalid QColor means no border, and the empty margins leave the full 34 pixels for
    // centring the icon.
    auto *square = new OrderPanelBox(withOpacity(scheme.primary, 0.12), QColor(), QMargins(), 8, title);
    square->setFixedSize(34, 34);
    square->column()->addWidget(new IconLabel(icon, 19, scheme.primary, square), 0, Qt::AlignCenter);
    row->addWidget(square);
    auto *label = makePlainLabel(text, UIText::headingSmall(context), title);
    label->setObjectName(u"orderSectionTitleText"_qs);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return title;
}

} // namespace porlu::core
