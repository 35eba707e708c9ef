#include "core/ui_kit/kit_widgets.h"

#include "core/theme/kept_text.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>
#include <QVariantAnimation>
#include <QtMath>

#include <algorithm>

namespace porlu::core {

ProgressSpinner::ProgressSpinner(int size, qreal strokeWidth, QWidget *parent)
    : QWidget(parent)
    , m_stroke(strokeWidth)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(u"progressSpinner"_qs);
    setFixedSize(size, size);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(360.0);
    m_animation->setDuration(1200);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressSpinner::setColor(QColor colour)
{
    m_colour = colour;
    update();
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_colour.isValid() ? m_colour : kitScheme(this).primary;
    painter.setPen(QPen(colour, m_stroke, Qt::SolidLine, Qt::RoundCap));
    const qreal inset = m_stroke / 2 + 1;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const int start = static_cast<int>(-m_animation->currentValue().toDouble() * 16);
    painter.drawArc(box, start, 270 * 16);
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    m_animation->start();
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}

IconLabel::IconLabel(const QString &name, int size, QColor colour, QWidget *parent)
    : core::PlainLabel(parent)
    , m_size(size)
{
    setFixedSize(size, size);
    setIcon(name, colour);
}

void IconLabel::setIcon(const QString &name, QColor colour)
{
    m_name = name;
    m_colour = colour;
    setProperty("iconName", name);
    m_iconStale = true;
    if (isVisible())
        drawIcon();
}

void IconLabel::drawIcon()
{
    m_iconStale = false;
    setPixmap(kitIconPixmap(m_name, m_colour, m_size, qMax<qreal>(1.0, devicePixelRatioF())));
}

bool IconLabel::event(QEvent *event)
{
    // A label painted without being shown (grabbed into a picture) draws its symbol too.
    if (m_iconStale && (event->type() == QEvent::Show || event->type() == QEvent::Paint))
        drawIcon();
    return core::PlainLabel::event(event);
}

namespace {

const char *const kRoles[] = {"filledButton", "outlinedButton", "textButton"};

// The colour the kit's symbol is drawn in when the button is built; the style inks it again as it paints, in the
// theme and state of the moment.
QColor buttonInk(const QPushButton *button, const AppColorScheme &scheme, int kind)
{
    const QColor ink = button->property("ink").value<QColor>();
    if (ink.isValid())
        return ink;
    const auto [tone, onTone] = kitButtonTone(button, scheme);
    if (kind == 0)
        return tone.isValid() ? onTone : scheme.onPrimary;
    return tone.isValid() ? tone : scheme.primary;
}

} // namespace

// The look is the style's (KitStyle draws the "kitRole" it is given): no sheet, nothing to redo for a new theme.
static QPushButton *makeButton(const QString &label, QWidget *context, const QString &icon, int kind)
{
    auto *button = new QPushButton(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("kitRole", QString::fromLatin1(kRoles[kind]));
    if (!icon.isEmpty()) {
        button->setIcon(kitIcon(icon, buttonInk(button, kitScheme(context), kind), 18));
        button->setIconSize(QSize(18, 18));
        button->setProperty("iconName", icon);
        button->setProperty("kitIconKey", button->icon().cacheKey());
    }
    return button;
}

namespace {

// The widest word a wrapping label cannot break (what plain word wrap would push out past the edge).
int widestUnbrokenWord(const QWidget *body)
{
    int widest = 0;
    for (const QLabel *label : body->findChildren<QLabel *>()) {
        if (!label->wordWrap() || label->isHidden())
            continue;
        const QFontMetrics metrics(label->font());
        const QStringList words = label->text().split(QRegularExpression(u"\\s+"_qs), Qt::SkipEmptyParts);
        for (const QString &word : words)
            widest = qMax(widest, metrics.horizontalAdvance(word) + label->contentsMargins().left()
                                      + label->contentsMargins().right());
    }
    return widest;
}

} // namespace

void fitDialogToContent(QDialog *dialog, QScrollArea *scroll)
{
    QWidget *body = scroll->widget();
    if (!body)
        return;
    // A part added to a shown body shows only at the next turn of the event loop, and until then its layout
    // counts it as empty: measured then, a rebuilt body (a picked picture) read a third too short.
    for (QWidget *holder : {static_cast<QWidget *>(dialog), body}) {
        for (QWidget *part : holder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (dialog->isVisible() && part->isHidden() && !part->testAttribute(Qt::WA_WState_ExplicitShowHide))
                part->show();
        }
    }
    const QWidget *over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    // The window it opens over, else the screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    const QSize room = (over ? over->size() : available) - QSize(48, 48);
    const int scrollBar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    // What the dialog spends across beside the scroll's viewport (its body sits in the dialog's own layout).
    const QMargins outer = dialog->layout() ? dialog->layout()->contentsMargins() : QMargins();
    const int chromeWidth = outer.left() + outer.right() + 2 * scroll->frameWidth();
    int width = dialog->width();
    if (dialog->minimumWidth() != dialog->maximumWidth()) {
        const int bodyMargins =
            body->layout() ? body->layout()->contentsMargins().left() + body->layout()->contentsMargins().right() : 0;
        const int wanted = std::max({dialog->minimumWidth(), dialog->sizeHint().width(),
                                     widestUnbrokenWord(body) + bodyMargins + chromeWidth + scrollBar});
        width = qMin(wanted, qMax(dialog->minimumWidth(), room.width()));
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Measured as if the vertical scroll bar showed: a body measured without it wrapped one line more once the bar
    // appeared, and needed the bar it had made room for.
    const int viewportWidth = qMax(1, width - chromeWidth - scrollBar);
    if (body->layout())
        body->layout()->activate();
    const int contentHeight =
        body->hasHeightForWidth() ? body->heightForWidth(viewportWidth) : body->sizeHint().height();
    const int scrollShare = qMax(scroll->sizeHint().height(), scroll->minimumHeight());
    const int chromeHeight = qMax(0, dialog->sizeHint().height() - scrollShare);
    const int roomForBody = qMax(120, room.height() - chromeHeight);
    scroll->setMinimumHeight(qMin(contentHeight, qMin(roomForBody, dialog->maximumHeight() - chromeHeight)));
    dialog->adjustSize();
    dialog->resize(width, qMin(dialog->height(), room.height()));
}

QPushButton *makeFilledButton(const QString &l, QWidget *c, const QString &i)
{
    return makeButton(l, c, i, 0);
}
QPushButton *makeOutlinedButton(const QString &l, QWidget *c, const QString &i)
{
    return makeButton(l, c, i, 1);
}
QPushButton *makeTextButton(const QString &l, QWidget *c, const QString &i)
{
    return makeButton(l, c, i, 2);
}

void setButtonInk(QPushButton *button, const QColor &ink)
{
    button->setProperty("ink", ink);
    button->update();
}

void setButtonTone(QPushButton *button, ButtonTone tone)
{
    button->setProperty("tone", QVariant());
    button->setProperty("toneRole", static_cast<int>(tone));
    button->update();
}

void setButtonTone(QPushButton *button, QColor tone)
{
    button->setProperty("toneRole", QVariant());
    button->setProperty("tone", tone);
    button->update();
}

void setButtonPadding(QPushButton *button, QMargins padding)
{
    button->setProperty("kitPadding", QVariant::fromValue(padding));
    // The button keeps the size it measured until told its look changed.
    QEvent changed(QEvent::StyleChange);
    QCoreApplication::sendEvent(button, &changed);
    button->updateGeometry();
    button->update();
}

void setButtonCorner(QPushButton *button, int radius)
{
    button->setProperty("kitCorner", radius);
    button->update();
}

void setButtonSegment(QPushButton *button)
{
    button->setCheckable(true);
    button->setProperty("kitSegment", true);
    button->update();
}

IconDisc::IconDisc(const QString &icon, int discSize, int iconSize, QColor discColour, QColor iconColour,
                   QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_iconSize(iconSize)
    , m_disc(discColour)
    , m_iconColour(iconColour)
{
    setFixedSize(discSize, discSize);
}

void IconDisc::setColours(QColor discColour, QColor iconColour)
{
    m_disc = discColour;
    m_iconColour = iconColour;
    update();
}

void IconDisc::setIconName(const QString &icon)
{
    m_icon = icon;
    update();
}

void IconDisc::setCornerRadius(int radius)
{
    m_cornerRadius = radius;
    update();
}

void IconDisc::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_disc);
    if (m_cornerRadius >= 0)
        painter.drawRoundedRect(rect(), m_cornerRadius, m_cornerRadius);
    else
        painter.drawEllipse(rect());
    const QPixmap pixmap = kitIconPixmap(m_icon, m_iconColour, m_iconSize, devicePixelRatioF());
    painter.drawPixmap(QPointF((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0), pixmap);
}

} // namespace porlu::core

#include "core/ui_kit/line_breaks.h"

namespace porlu::core {

ElidedLabel::ElidedLabel(const QString &text, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(qMax(1, maxLines))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
}

ElidedLabel::~ElidedLabel() = default;

const WrappedText &ElidedLabel::wrapped() const
{
    if (!m_wrapped)
        m_wrapped = sharedWrappedText(m_text, font());
    return *m_wrapped;
}

int ElidedLabel::measuredPieces() const
{
    return m_wrapped ? m_wrapped->measuredPieces() : 0;
}

QStringList ElidedLabel::linesFor(int width) const
{
    QStringList lines;
    if (width <= 0)
        return lines;
    for (const auto &[cachedWidth, cachedLines] : m_linesByWidth) {
        if (cachedWidth == width)
            return cachedLines;
    }
    const WrappedText &text = wrapped();
    const QFontMetrics &metrics = text.metrics();
    // A Latin word wider than the label breaks inside itself rather than running past the label's edge unseen;
    // a Thai one is cut with an ellipsis instead, and its line is the last.
    qsizetype consumed = 0;
    for (const auto &[from, to] : wrapSpans(text, width, LongWords::breakAnywhere, m_maxLines)) {
        const QString line = m_text.mid(from, to - from).trimmed();
        const bool last = lines.size() == m_maxLines - 1;
        if (last || text.width(from, to) > width) {
            const QString rest = m_text.mid(m_text.indexOf(line, consumed));
            lines.append(metrics.elidedText(rest.simplified(), Qt::ElideRight, width));
            break;
        }
        lines.append(line);
        consumed = m_text.indexOf(line, consumed) + line.size();
    }
    if (m_linesByWidth.size() >= 4)
        m_linesByWidth.removeLast();
    m_linesByWidth.prepend({width, lines});
    return lines;
}

bool ElidedLabel::isElided() const
{
    const QStringList lines = linesFor(width());
    QString shown = lines.join(QString());
    shown.remove(QRegularExpression(u"\\s+"_qs));
    QString whole = m_text;
    whole.remove(QRegularExpression(u"\\s+"_qs));
    return shown != whole;
}

bool ElidedLabel::event(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_linesByWidth.clear();
        m_wrapped.reset();
        m_textWidth = -1;
    }
    if (event->type() == QEvent::ToolTip) {
        if (!toolTip().isEmpty())
            return QWidget::event(event);
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), plainToolTip(m_text), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

int ElidedLabel::heightForWidth(int width) const
{
    // A label of one line is one line high at any width: its text is wrapped only to be drawn.
    const int lineCount = m_maxLines == 1 ? 1 : qMax(1, static_cast<int>(linesFor(width).size()));
    return lineCount * QFontMetrics(font()).lineSpacing();
}

QSize ElidedLabel::sizeHint() const
{
    // Rounded up: a width cut to the whole pixel below the text's own would elide a text that fits.
    if (m_textWidth < 0)
        m_textWidth = qCeil(wrapped().advance());
    const int width = qMin(m_textWidth, 400);
    return QSize(width, heightForWidth(width));
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(font()).lineSpacing());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int y = metrics.ascent();
    for (const QString &line : linesFor(width())) {
        // A product's name is drawn at every paint of its card: its lines are shaped once.
        if (!drawKeptLine(painter, QPointF(0, y), line))
            painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

RoundedPanel::RoundedPanel(QColor fill, QColor border, int radius, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_border(border)
    , m_radius(radius)
{}

void RoundedPanel::setColours(QColor fill, QColor border)
{
    m_fill = fill;
    m_border = border;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // No fill leaves what is behind the panel to show: an invalid colour would paint black.
    painter.setBrush(m_fill.isValid() ? QBrush(m_fill) : QBrush(Qt::NoBrush));
    paintInBands(painter, rect(), [&] {
        if (m_border.isValid() && m_border.alpha() > 0) {
            painter.setPen(QPen(m_border, 1));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        } else {
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(rect(), m_radius, m_radius);
        }
    });
}

PaintedToolButton::PaintedToolButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setAttribute(Qt::WA_Hover);
}

void PaintedToolButton::setBox(QColor fill, QColor border, int radius)
{
    m_fill = fill;
    m_border = border;
    m_radius = radius;
    update();
}

void PaintedToolButton::setHoverFill(QColor hover)
{
    m_hover = hover;
    update();
}

QSize PaintedToolButton::sizeHint() const
{
    const QSize icon = this->icon().isNull() ? QSize() : iconSize();
    const bool withText = !text().isEmpty() && toolButtonStyle() != Qt::ToolButtonIconOnly;
    const int textWidth = withText ? fontMetrics().horizontalAdvance(text()) : 0;
    const int gap = withText && icon.isValid() ? 4 : 0;
    // 8 of room on every side, as the kit's icon buttons have.
    return QSize(qMax(icon.width(), 0) + gap + textWidth + 16,
                 qMax(qMax(icon.height(), 0), withText ? fontMetrics().height() : 0) + 16);
}

void PaintedToolButton::paintEvent(QPaintEvent *event)
{
    // A page that gives the button a style sheet of its own gets the look it asks for.
    if (!styleSheet().isEmpty()) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_radius < 0 ? qMin(box.width(), box.height()) / 2 : m_radius;
    const auto fillBox = [&](const QColor &fill, const QColor &border) {
        painter.setPen(border.isValid() && border.alpha() > 0 ? QPen(border, 1) : QPen(Qt::NoPen));
        painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(box, radius, radius);
    };
    fillBox(m_fill, m_border);
    if ((underMouse() || isDown()) && isEnabled() && m_hover.isValid() && m_hover.alpha() > 0)
        fillBox(m_hover, QColor());

    const bool withText = !text().isEmpty() && toolButtonStyle() != Qt::ToolButtonIconOnly;
    const QPixmap pixmap =
        icon().isNull() ? QPixmap()
                        : icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const int iconWidth = pixmap.isNull() ? 0 : iconSize().width();
    const int textWidth = withText ? fontMetrics().horizontalAdvance(text()) : 0;
    const int gap = withText && iconWidth > 0 ? 4 : 0;
    qreal x = (width() - (iconWidth + gap + textWidth)) / 2.0;
    if (!pixmap.isNull()) {
        painter.drawPixmap(QPointF(x, (height() - iconSize().height()) / 2.0), pixmap);
        x += iconWidth + gap;
    }
    if (withText) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

void fitLabelColumn(QWidget *root, const QString &name, int minimum, int maximum)
{
    if (!root)
        return;
    QList<QWidget *> labels;
    int widest = minimum;
    for (QWidget *widget : root->findChildren<QWidget *>(name)) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *elided = qobject_cast<ElidedLabel *>(widget))
            text = elided->text();
        else
            continue;
        labels.append(widget);
        // A few pixels over the advance: a label exactly as wide as its text may still break.
        widest = qMax(widest, widget->fontMetrics().horizontalAdvance(text) + 6);
    }
    const int width = qMin(widest, qMax(minimum, maximum));
    for (QWidget *label : labels)
        label->setFixedWidth(width);
}

} // namespace porlu::core
