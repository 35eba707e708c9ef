#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// One line cut with an ellipsis, plain text.
class StatCardLine : public core::PlainLabel
{
public:
    StatCardLine(const QString &text, QWidget *parent)
        : core::PlainLabel(parent)
        , m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(core::plainToolTip(text));
        QLabel::setText(text);
    }
    void setFull(const QString &text)
    {
        m_full = text;
        setToolTip(core::plainToolTip(text));
        elide();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() { QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, qMax(width(), 0))); }
    QString m_full;
};

void statCardColour(QWidget *widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

AdminStatCard::AdminStatCard(Style style, const QString &icon, const QString &title, const QString &value, QColor color,
                             bool isDarkMode, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_title(title)
    , m_value(value)
    , m_color(color)
    , m_dark(isDarkMode)
{
    setObjectName(u"adminStatCard"_qs);
    const QColor muted = kitScheme(this).onSurfaceVariant;
    if (style == Style::compact) {
        setFixedWidth(kCompactWidth);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(16, 12, 16, 12);
        line->setSpacing(12);
        m_iconView = new IconLabel(icon, 28, color, this);
        line->addWidget(m_iconView, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        // The title wraps on to the lines it needs (a Thai title was cut mid-phrase at two).
        auto *heading = new ElidedLabel(title, kTitleLines, this);
        heading->setObjectName(u"adminStatCardTitle"_qs);
        applyTextStyle(heading, UIText::bodyMedium(this));
        statCardColour(heading, muted);
        auto *figure = new StatCardLine(value, this);
        figure->setObjectName(u"adminStatCardValue"_qs);
        applyTextStyle(figure, UIText::headingSmall(this));
        QFont bold = figure->font();
        bold.setBold(true);
        figure->setFont(bold);
        statCardColour(figure, color);
        m_valueView = figure;
        // A card taller than its content (a sibling's title took more lines) keeps title and value together.
        texts->addStretch(1);
        texts->addWidget(heading);
        texts->addWidget(figure);
        texts->addStretch(1);
        line->addLayout(texts, 1);
    } else {
        setFixedWidth(kTallWidth);
        setMinimumHeight(kTallMinHeight);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(8);
        auto *top = new QHBoxLayout;
        top->setSpacing(8);
        m_iconView = new IconLabel(icon, 18, color, this);
        top->addWidget(m_iconView, 0, Qt::AlignTop);
        auto *heading = new ElidedLabel(title, kTitleLines, this);
        heading->setObjectName(u"adminStatCardTitle"_qs);
        QFont small = heading->font();
        small.setPixelSize(14);
        heading->setFont(small);
        statCardColour(heading, muted);
        top->addWidget(heading, 1);
        column->addLayout(top);
        column->addStretch(1);
        auto *figure = core::makeTextLabel(value, this);
        figure->setObjectName(u"adminStatCardValue"_qs);
        figure->setTextFormat(Qt::PlainText);
        figure->setWordWrap(true);
        QFont big = figure->font();
        big.setPixelSize(22);
        big.setBold(true);
        figure->setFont(big);
        statCardColour(figure, color);
        m_valueView = figure;
        column->addWidget(figure);
    }
}

void AdminStatCard::setValue(const QString &value)
{
    m_value = value;
    if (auto *line = dynamic_cast<StatCardLine *>(m_valueView))
        line->setFull(value);
    else if (auto *label = qobject_cast<QLabel *>(m_valueView))
        label->setText(value);
    // A tall card's value wraps: its height, and so its row's, may change.
    updateGeometry();
    siblingsChanged();
}

void AdminStatCard::setColor(QColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    if (m_iconView)
        m_iconView->setIcon(m_iconView->iconName(), color);
    if (m_valueView)
        statCardColour(m_valueView, color);
}

int AdminStatCard::layoutWidth(int offered) const
{
    if (minimumWidth() == maximumWidth())
        return minimumWidth();
    return offered > 0 ? offered : QWidget::sizeHint().width();
}

int AdminStatCard::contentHeightForWidth(int width) const
{
    QLayout *box = layout();
    if (!box)
        return 0;
    int height = box->hasHeightForWidth() ? box->totalHeightForWidth(width) : box->totalSizeHint().height();
    if (m_style == Style::tall)
        height = qMax(height, kTallMinHeight);
    return height;
}

QList<AdminStatCard *> AdminStatCard::siblings() const
{
    QList<AdminStatCard *> found;
    if (QWidget *parent = parentWidget()) {
        for (AdminStatCard *other : parent->findChildren<AdminStatCard *>(Qt::FindDirectChildrenOnly)) {
            // A card hidden on purpose stands in no row.
            if (other != this && !(other->isHidden() && other->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                found.append(other);
        }
    }
    return found;
}

void AdminStatCard::siblingsChanged() const
{
    for (AdminStatCard *other : siblings())
        other->updateGeometry();
}

int AdminStatCard::heightForWidth(int width) const
{
    const int own = layoutWidth(width);
    int height = contentHeightForWidth(own);
    // Cards of one page stand side by side: each as tall as the tallest, so a row has one height.
    for (const AdminStatCard *other : siblings())
        height = qMax(height, other->contentHeightForWidth(other->layoutWidth(own)));
    return height;
}

QSize AdminStatCard::sizeHint() const
{
    // Laid out at their own widths (a row that flows), each card is measured at its own: every card of the row
    // asks for the tallest one's height, whatever its width.
    const int width = layoutWidth(0);
    int height = contentHeightForWidth(width);
    for (const AdminStatCard *other : siblings())
        height = qMax(height, other->contentHeightForWidth(other->layoutWidth(0)));
    return QSize(width, height);
}

QSize AdminStatCard::minimumSizeHint() const
{
    // Never squeezed below what its title needs: a title cut by a short card reads as cut mid-phrase.
    return QSize(QWidget::minimumSizeHint().width(), sizeHint().height());
}

bool AdminStatCard::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::FontChange:
        // The row's height may follow from this card's.
        siblingsChanged();
        break;
    default: break;
    }
    return handled;
}

void AdminStatCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -3);
    const int lift = elevation();
    paintRoundedFrame(painter, box, 12, kitScheme(this).surface, withOpacity(kitScheme(this).outlineVariant, 0.4), 1,
                      QColor(0, 0, 0, 28 * lift), lift, 2.0 * lift);
}

} // namespace porlu::features::admin

#include "moc_admin_stat_card.cpp"
