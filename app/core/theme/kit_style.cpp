#include "core/theme/kit_style.h"

#include "core/theme/app_theme.h"
#include "core/theme/kept_text.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/own_property.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMargins>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyleOption>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace porlu::core {

namespace {

// The theme's own buttons ("variant"), the kit's chip, and the page buttons the kit's factories make ("kitRole"
// "filledButton", "outlinedButton", "textButton"): those are drawn in the scheme's colours, smaller and rounded by 8.
enum class ButtonLook {
    none,
    filled,
    outlined,
    text,
    chip,
    pageFilled,
    pageOutlined,
    pageText
};

bool isPageButton(ButtonLook look)
{
    return look == ButtonLook::pageFilled || look == ButtonLook::pageOutlined || look == ButtonLook::pageText;
}

ButtonLook buttonLook(const QWidget *widget)
{
    if (!qobject_cast<const QPushButton *>(widget))
        return ButtonLook::none;
    const QString role = ownProperty(widget, "kitRole").toString();
    if (role == u"chip")
        return ButtonLook::chip;
    if (role == u"filledButton")
        return ButtonLook::pageFilled;
    if (role == u"outlinedButton")
        return ButtonLook::pageOutlined;
    if (role == u"textButton")
        return ButtonLook::pageText;
    const QString variant = ownProperty(widget, "variant").toString();
    if (variant == u"filled")
        return ButtonLook::filled;
    if (variant == u"outlined")
        return ButtonLook::outlined;
    if (variant == u"text")
        return ButtonLook::text;
    return ButtonLook::none;
}

// The padding of each button look inside its border, or the button's own ("kitPadding", setButtonPadding).
QMargins buttonPadding(ButtonLook look, const QWidget *widget)
{
    const QVariant own = ownProperty(widget, "kitPadding");
    if (isPageButton(look) && own.isValid())
        return own.value<QMargins>();
    switch (look) {
    case ButtonLook::text:
    case ButtonLook::pageText: return QMargins(12, 8, 12, 8);
    case ButtonLook::chip: return QMargins(12, 6, 12, 6);
    case ButtonLook::pageFilled:
    case ButtonLook::pageOutlined: return QMargins(20, 10, 20, 10);
    default: return QMargins(24, 10, 24, 10);
    }
}

// Whether a widget's look is left to the sheet it carries or to a palette of its own: the kit draws the rest.
bool ownLook(const QWidget *widget, QPalette::ColorRole fill)
{
    return widget && (!widget->styleSheet().isEmpty() || widget->palette().isBrushSet(QPalette::Active, fill));
}

// A push button that chose no look of its own (a dialog's buttons, the file picker's): the kit's outlined button,
// its filled one for the default button and its text button for a flat one, at the size the button asks for.
std::optional<ButtonLook> plainButtonLook(const QWidget *widget, const QStyleOptionButton &button)
{
    if (!qobject_cast<const QPushButton *>(widget) || ownLook(widget, QPalette::Button))
        return std::nullopt;
    if (button.features & QStyleOptionButton::Flat)
        return ButtonLook::text;
    if (button.features & QStyleOptionButton::DefaultButton)
        return ButtonLook::filled;
    return ButtonLook::outlined;
}

// The look's colours for this button: its tone (a colour of the page's choosing, "tone") in place of the primary,
// a chip in the scheme's outline and, checked, its container colour.
ButtonStyleSpec buttonLookSpec(const AppThemeData &theme, ButtonLook look, const QWidget *widget, bool checked)
{
    const AppColorScheme &scheme = theme.colorScheme;
    ButtonStyleSpec spec;
    if (look == ButtonLook::chip) {
        spec.background = checked ? scheme.secondaryContainer : QColor(Qt::transparent);
        spec.foreground = checked ? scheme.onSecondaryContainer : scheme.onSurface;
        spec.border = checked ? scheme.secondaryContainer : scheme.outlineVariant;
        spec.borderWidth = 1;
        spec.radius = theme.chipRadius;
        spec.labelWeight = 500;
    } else if (isPageButton(look)) {
        spec.foreground = look == ButtonLook::pageFilled ? scheme.onPrimary : scheme.primary;
        if (look == ButtonLook::pageFilled)
            spec.background = scheme.primary;
        if (look == ButtonLook::pageOutlined) {
            spec.border = scheme.outline;
            spec.borderWidth = 1;
        }
        const QVariant corner = ownProperty(widget, "kitCorner");
        spec.radius = corner.isValid() ? corner.toReal() : 8;
        spec.labelWeight = 600;
    } else {
        spec = look == ButtonLook::filled     ? theme.filledButton
               : look == ButtonLook::outlined ? theme.outlinedButton
                                              : theme.textButton;
    }
    // A segment of a choice (setButtonSegment), checked: the primary container inside a border of the primary.
    if (checked && look == ButtonLook::pageOutlined && widget && ownProperty(widget, "kitSegment").toBool()) {
        spec.background = scheme.primaryContainer;
        spec.foreground = scheme.onPrimaryContainer;
        spec.border = scheme.primary;
        return spec;
    }
    const auto [tone, onTone] = kitButtonTone(widget, scheme);
    if (tone.isValid()) {
        if (look == ButtonLook::filled || look == ButtonLook::pageFilled) {
            spec.background = tone;
            spec.foreground = onTone;
        } else if (!(look == ButtonLook::chip && checked)) {
            spec.foreground = tone;
            if (spec.border)
                spec.border = tone;
        }
    }
    // A label colour of the page's own (setButtonInk), on any ground.
    const QColor ink = isPageButton(look) && widget ? ownProperty(widget, "ink").value<QColor>() : QColor();
    if (ink.isValid())
        spec.foreground = ink;
    return spec;
}

// The keyboard's focus on a control the kit draws: a ring in the focused field's colour, only once the user has
// moved the focus by keyboard.
// On a filled control it is drawn inside the edge in the label's ink, as the focused field's colour is the fill's.
void paintFocusRing(QPainter *painter, const QStyleOption *option, const QWidget *widget, qreal radius,
                    const QColor &onFill = QColor())
{
    if (!(option->state & QStyle::State_HasFocus) || !(option->state & QStyle::State_KeyboardFocusChange))
        return;
    const FieldStyleSpec &field = kitTheme(widget).field;
    const int inset = onFill.isValid() ? 2 : 1;
    paintRoundedFrame(*painter, QRectF(option->rect).adjusted(inset, inset, -inset, -inset),
                      std::max<qreal>(0, radius - inset + 1), QColor(Qt::transparent),
                      onFill.isValid() ? onFill : field.focusedBorder, field.focusedBorderWidth);
}

int buttonBorder(const ButtonStyleSpec &spec)
{
    return spec.border ? qRound(spec.borderWidth) : 0;
}

bool isKitLineEdit(const QWidget *widget)
{
    const auto *line = qobject_cast<const QLineEdit *>(widget);
    if (!line || !line->hasFrame())
        return false;
    // The editors inside spin and combo boxes are drawn by their owner.
    const QWidget *parent = line->parentWidget();
    return !qobject_cast<const QAbstractSpinBox *>(parent) && !qobject_cast<const QComboBox *>(parent);
}

// A frameless field sits in a box that draws the field's ground and border (the kit's text field, a search box):
// it paints its text alone. The editor an item view opens over a cell keeps its ground, which hides the cell.
bool isBareLineEdit(const QWidget *widget)
{
    const auto *line = qobject_cast<const QLineEdit *>(widget);
    if (!line || line->hasFrame())
        return false;
    const QWidget *parent = line->parentWidget();
    if (!parent || qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent))
        return false;
    return !qobject_cast<const QAbstractItemView *>(parent->parentWidget());
}

bool isKitTextArea(const QWidget *widget)
{
    const auto *frame = qobject_cast<const QFrame *>(widget);
    return frame && frame->frameShape() != QFrame::NoFrame
           && (qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget));
}

bool isDivider(const QWidget *widget)
{
    return qobject_cast<const QFrame *>(widget) && ownProperty(widget, "variant").toString() == u"divider";
}

void paintDividerLine(QPainter *painter, const QRect &area, bool horizontal, const QColor &colour, qreal thickness)
{
    const int width = qMax(1, qRound(thickness));
    const QRect line = horizontal ? QRect(area.left(), area.center().y() - (width - 1) / 2, area.width(), width)
                                  : QRect(area.center().x() - (width - 1) / 2, area.top(), width, area.height());
    painter->fillRect(line, colour);
}

bool isPage(const QWidget *widget)
{
    return qobject_cast<const QMainWindow *>(widget)
           || ownProperty(widget, "class").toString().split(u' ', Qt::SkipEmptyParts).contains(u"page"_qs);
}

QColor faded(QColor colour, qreal alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// Border and padding around a field's text.
QSize fieldInset(const AppThemeData &theme)
{
    const int border = qRound(theme.field.borderWidth);
    return QSize(theme.field.paddingHorizontal + border, theme.field.paddingVertical + border);
}

// A radio button's circle in the scheme's outline colour: Fusion's is a shade of the window colour, all but
// invisible on a dark one. The chosen one holds a dot of the primary colour.
void paintRadioIndicator(QPainter *painter, const QStyleOption *option, const QWidget *widget)
{
    const AppColorScheme &scheme = kitTheme(widget).colorScheme;
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool chosen = option->state & QStyle::State_On;
    const QColor disabled = faded(scheme.onSurface, 0.38);
    const QColor ring = !enabled ? disabled : chosen ? scheme.primary : scheme.outline;
    const qreal side = std::min(option->rect.width(), option->rect.height());
    const QRectF circle(option->rect.center().x() - side / 2.0 + 1.0, option->rect.center().y() - side / 2.0 + 1.0,
                        side - 2.0, side - 2.0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ring, 2.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);
    if (chosen) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? scheme.primary : disabled);
        const qreal dot = circle.width() * 0.4;
        painter->drawEllipse(circle.center(), dot / 2.0, dot / 2.0);
    }
    painter->restore();
}

void paintField(QPainter *painter, const QRect &rect, const QStyleOption *option, const QWidget *widget)
{
    const AppThemeData &theme = kitTheme(widget);
    const FieldStyleSpec &field = theme.field;
    QColor border = field.border;
    qreal width = field.borderWidth;
    // An error outranks focus.
    if (widget && ownProperty(widget, "error").toBool()) {
        border = field.errorBorder;
        width = field.errorBorderWidth;
    } else if (option->state & QStyle::State_HasFocus) {
        border = field.focusedBorder;
        width = field.focusedBorderWidth;
    }
    // A field with a sheet of its own takes the background that sheet gives.
    const QColor fill = widget && !widget->styleSheet().isEmpty() ? option->palette.color(QPalette::Base) : field.fill;
    paintRoundedFrame(*painter, QRectF(rect), field.radius, fill, border, width);
}

// Whether the picture is a one-colour symbol: every pixel it covers has the same colour.
bool oneColour(const QImage &image)
{
    std::optional<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < 32)
                continue;
            // Unpremultiplied, so an antialiased edge reads as the colour it fades.
            const QColor c = QColor::fromRgba(line[x]);
            const QRgb rgb = qRgb(c.red() / 16, c.green() / 16, c.blue() / 16);
            if (seen && *seen != rgb)
                return false;
            seen = rgb;
        }
    }
    return true;
}

// The icon in `ink` where it is a one-colour symbol, else as it is. Kept per icon, size and ink: a button paints
// often and the same few symbols all over.
QIcon inkedSymbol(const QIcon &icon, const QSize &size, const QColor &ink, qreal ratio)
{
    const QString key = u"kitInked:%1:%2x%3:%4:%5"_qs.arg(icon.cacheKey())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ink.rgba())
                            .arg(ratio);
    static QSet<QString> severalColours;
    if (severalColours.contains(key))
        return icon;
    QPixmap tinted;
    if (QPixmapCache::find(key, &tinted))
        return QIcon(tinted);
    QImage image = icon.pixmap(size, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || !oneColour(image)) {
        severalColours.insert(key);
        return icon;
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), ink);
    painter.end();
    tinted = QPixmap::fromImage(image);
    tinted.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, tinted);
    return QIcon(tinted);
}

void paintButton(const QProxyStyle &style, ButtonLook look, const QStyleOptionButton &button, QPainter *painter,
                 const QWidget *widget)
{
    const AppThemeData &theme = kitTheme(widget);
    const bool enabled = button.state & QStyle::State_Enabled;
    const bool pressed = button.state & QStyle::State_Sunken;
    const bool checked = button.state & QStyle::State_On;
    const bool hovered = button.state & QStyle::State_MouseOver;
    const ButtonStyleSpec spec = buttonLookSpec(theme, look, widget, checked);
    // The page buttons grey in the scheme's on-surface colour, the theme's own in its body text's.
    const QColor body = isPageButton(look) ? theme.colorScheme.onSurface : theme.textStyle(TextStyle::bodyLarge).colour;
    const bool segment =
        checked && look == ButtonLook::pageOutlined && widget && ownProperty(widget, "kitSegment").toBool();

    QColor fill(Qt::transparent);
    std::optional<QColor> border = spec.border;
    const bool solid = spec.background && spec.background->alpha() > 0;
    if (!enabled) {
        if (solid)
            fill = faded(body, 0.12);
        else if (border)
            border = faded(body, 0.12);
    } else if (solid) {
        const bool down = pressed || (checked && look != ButtonLook::chip && !segment);
        fill = down ? spec.background->darker(110) : hovered ? spec.background->lighter(110) : *spec.background;
    } else if (pressed || checked || hovered) {
        fill = faded(spec.foreground, pressed || checked ? 0.12 : 0.08);
    }
    // A chip is a pill at most: its radius never past half its height.
    const qreal radius = std::min<qreal>(spec.radius, button.rect.height() / 2.0);
    paintRoundedFrame(*painter, QRectF(button.rect), radius, fill, border.value_or(QColor()),
                      border ? spec.borderWidth : 0);

    QStyleOptionButton label = button;
    label.rect = style.subElementRect(QStyle::SE_PushButtonContents, &button, widget);
    if (!widget || widget->styleSheet().isEmpty()) {
        const QColor ink = enabled ? spec.foreground : faded(body, 0.38);
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            label.palette.setColor(group, QPalette::ButtonText, ink);
        // A symbol drawn in one colour takes the label's ink, so it reads on the button in either theme; a
        // picture of several colours (a logo) stays as drawn. On a page button the kit's own symbol is drawn
        // again in the ink (greyed with the label when disabled); one the page set itself keeps its colours.
        const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
        if (isPageButton(look)) {
            const QString name = ownProperty(widget, "iconName").toString();
            if (!label.icon.isNull() && !name.isEmpty()
                && ownProperty(widget, "kitIconKey").toLongLong() == label.icon.cacheKey()) {
                const QPixmap symbol = kitIconPixmap(name, ink, label.iconSize.width(), ratio);
                QIcon inked(symbol);
                inked.addPixmap(symbol, QIcon::Disabled);
                label.icon = inked;
            }
        } else if (!label.icon.isNull()) {
            label.icon = inkedSymbol(label.icon, label.iconSize, ink, ratio);
        }
    }
    style.drawControl(QStyle::CE_PushButtonLabel, &label, painter, widget);
    paintFocusRing(painter, &button, widget, radius, solid && enabled ? spec.foreground : QColor());
}

// A tool button's ground: none at rest, a tint of the text colour under the pointer, a stronger one pressed or
// checked, in a rounded box.
void paintToolPanel(QPainter *painter, const QStyleOption *option, const QWidget *widget)
{
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool down = option->state & (QStyle::State_Sunken | QStyle::State_On);
    const bool hovered = option->state & QStyle::State_MouseOver;
    if (!enabled || !(down || hovered))
        return;
    const QColor ink = kitTheme(widget).textStyle(TextStyle::bodyLarge).colour;
    paintRoundedFrame(*painter, QRectF(option->rect), 8, faded(ink, down ? 0.12 : 0.08), QColor(), 0);
}

// A check box's box: the scheme's outline around it, filled in the primary colour with a tick in its ink when
// checked, a bar when partly checked. Fusion's box is the field colour, all but lost on a dark card.
void paintCheckIndicator(QPainter *painter, const QStyleOption *option, const QWidget *widget)
{
    const AppColorScheme &scheme = kitTheme(widget).colorScheme;
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool on = option->state & QStyle::State_On;
    const bool partly = option->state & QStyle::State_NoChange;
    const QColor disabled = faded(scheme.onSurface, 0.38);
    // On whole pixels, so its edges are sharp.
    const int side = std::min(option->rect.width(), option->rect.height()) - 2;
    const QRectF box(option->rect.x() + (option->rect.width() - side) / 2,
                     option->rect.y() + (option->rect.height() - side) / 2, side, side);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (on || partly) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? scheme.primary : disabled);
        painter->drawRoundedRect(box, 2.5, 2.5);
        QPen mark(enabled ? scheme.onPrimary : scheme.surface, std::max(1.6, side / 8.0));
        mark.setCapStyle(Qt::RoundCap);
        mark.setJoinStyle(Qt::RoundJoin);
        painter->setPen(mark);
        if (partly) {
            painter->drawLine(QPointF(box.left() + side * 0.25, box.center().y()),
                              QPointF(box.right() - side * 0.25, box.center().y()));
        } else {
            const QPointF tick[] = {{box.left() + side * 0.22, box.top() + side * 0.52},
                                    {box.left() + side * 0.42, box.top() + side * 0.72},
                                    {box.left() + side * 0.78, box.top() + side * 0.30}};
            painter->drawPolyline(tick, 3);
        }
    } else {
        painter->setPen(QPen(enabled ? scheme.onSurfaceVariant : disabled, 2.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
    painter->restore();
}

// The down chevron of a combo box, in the muted text colour.
void paintChevron(QPainter *painter, const QRect &area, const QColor &ink)
{
    const qreal half = 4.0;
    const QPointF centre = QRectF(area).center();
    const QPointF chevron[] = {{centre.x() - half, centre.y() - half / 2.0},
                               {centre.x(), centre.y() + half / 2.0},
                               {centre.x() + half, centre.y() - half / 2.0}};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->drawPolyline(chevron, 3);
    painter->restore();
}

bool isKitCombo(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) && !ownLook(widget, QPalette::Button);
}

// Room for the chevron at a combo box's right edge.
constexpr int kComboArrowWidth = 28;
constexpr int kComboPadding = 12;

// The list a kit combo box opens: the field's ground and border, the entry under the pointer on a rounded tint of
// the primary colour in the text's own ink, where Fusion would draw a menu in the window colour with a solid bar.
void paintComboPopupItem(const QProxyStyle &style, const QStyleOptionMenuItem &item, QPainter *painter,
                         const QWidget *combo)
{
    const AppThemeData &theme = kitTheme(combo);
    painter->fillRect(item.rect, theme.field.fill);
    QStyleOptionMenuItem plain = item;
    if ((item.state & QStyle::State_Selected) && (item.state & QStyle::State_Enabled)) {
        paintRoundedFrame(*painter, QRectF(item.rect).adjusted(2, 1, -2, -1), 6, faded(theme.colorScheme.primary, 0.12),
                          QColor(), 0);
        plain.state &= ~QStyle::State_Selected;
    }
    plain.palette.setColor(QPalette::Window, theme.field.fill);
    style.QProxyStyle::drawControl(QStyle::CE_MenuItem, &plain, painter, combo);
}

bool isKitComboPopup(const QWidget *widget)
{
    return widget && widget->inherits("QComboBoxPrivateContainer") && isKitCombo(widget->parentWidget());
}

enum class PillLookKind {
    none,
    tinted,
    solid,
    container
};

PillLookKind pillLook(const QWidget *widget)
{
    if (!qobject_cast<const QLabel *>(widget) || ownProperty(widget, "kitRole").toString() != u"pill")
        return PillLookKind::none;
    const QString look = ownProperty(widget, "pillLook").toString();
    if (look == u"solid")
        return PillLookKind::solid;
    if (look == u"container")
        return PillLookKind::container;
    return PillLookKind::tinted;
}

// A pill's ground: the tone itself (solid), a tenth of it (tinted) or the scheme's secondary container, rounded
// by its size.
void paintPill(QPainter *painter, const QRect &rect, PillLookKind look, const QWidget *widget)
{
    const AppColorScheme &scheme = kitTheme(widget).colorScheme;
    QColor tone = ownProperty(widget, "tone").value<QColor>();
    if (!tone.isValid())
        tone = scheme.primary;
    const QColor fill = look == PillLookKind::solid       ? tone
                        : look == PillLookKind::container ? scheme.secondaryContainer
                                                          : withOpacity(tone, 0.1);
    const QVariant ownRadius = ownProperty(widget, "pillRadius");
    const qreal radius = ownRadius.isValid() ? ownRadius.toReal() : rect.height() / 2.0;
    paintRoundedFrame(*painter, QRectF(rect), std::min<qreal>(radius, rect.height() / 2.0), fill, QColor(), 0);
}

// A dialog's window colour is the card colour, for its children as well: what paints the window colour or reads
// the theme from it inside a dialog sees the card.
void showCardBehind(QWidget *dialog)
{
    const QColor card = kitTheme(nullptr).cardColor;
    if (dialog->palette().isBrushSet(QPalette::Active, QPalette::Window)
        && dialog->palette().color(QPalette::Window) == card)
        return;
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, card);
    dialog->setPalette(palette);
}

} // namespace

KitStyle::KitStyle()
    : QProxyStyle(u"Fusion"_qs)
{
    setObjectName(u"kitStyle"_qs);
}

void KitStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (!widget)
        return;
    const AppThemeData &theme = kitTheme(widget);
    if (const ButtonLook look = buttonLook(widget); look != ButtonLook::none) {
        widget->setAttribute(Qt::WA_Hover);
        // A page button under a sheet of the page's own is drawn as that sheet says, in its font.
        if (isPageButton(look) && !widget->styleSheet().isEmpty())
            return;
        QFont font = widget->font();
        font.setWeight(static_cast<QFont::Weight>(buttonLookSpec(theme, look, widget, false).labelWeight));
        widget->setFont(font);
    } else if (isKitTextArea(widget)) {
        widget->installEventFilter(this);
        // The frame takes its widths from this style only once told the style changed.
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(widget, &changed);
    } else if (isDivider(widget)) {
        // The palette's mid-light is the theme's divider colour.
        widget->setBackgroundRole(QPalette::Midlight);
        widget->setAutoFillBackground(true);
        widget->setFixedHeight(qRound(theme.dividerThickness));
    } else if (qobject_cast<QDialog *>(widget)) {
        widget->installEventFilter(this);
        showCardBehind(widget);
    } else if (isPage(widget)) {
        widget->setAutoFillBackground(true);
    } else if (qobject_cast<QLabel *>(widget) && ownProperty(widget, "textStyle").toString() == u"bodySmall") {
        // The palette's placeholder text is the theme's small-body colour.
        widget->setForegroundRole(QPalette::PlaceholderText);
        QFont font = widget->font();
        font.setPixelSize(qRound(theme.textStyle(TextStyle::bodySmall).size));
        widget->setFont(font);
    }
}

void KitStyle::unpolish(QWidget *widget)
{
    if (widget)
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool KitStyle::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog keeps the card colour of the theme the program switched to; the event comes before the dialog
    // takes the new palette, so the rest of it is the new one.
    if (event->type() == QEvent::ApplicationPaletteChange && qobject_cast<QDialog *>(watched)) {
        showCardBehind(static_cast<QWidget *>(watched));
        return QProxyStyle::eventFilter(watched, event);
    }
    // The focus goes back to what opened the dialog: it keeps the focus, but shows no frame for it until the
    // user next moves the focus by keyboard, as a page shows none after a click.
    if (event->type() == QEvent::Hide && qobject_cast<QDialog *>(watched)) {
        if (QWidget *opener = static_cast<QWidget *>(watched)->parentWidget())
            opener->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
    }
    // A text area's frame shows its focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto *widget = qobject_cast<QWidget *>(watched))
            widget->update();
    }
    return QProxyStyle::eventFilter(watched, event);
}

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == PE_IndicatorRadioButton) {
        paintRadioIndicator(painter, option, widget);
        return;
    }
    if (element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck) {
        paintCheckIndicator(painter, option, widget);
        return;
    }
    if (element == PE_PanelButtonTool && qobject_cast<const QToolButton *>(widget)
        && !ownLook(widget, QPalette::Button)) {
        paintToolPanel(painter, option, widget);
        return;
    }
    if (element == PE_PanelMenu && isKitComboPopup(widget)) {
        const FieldStyleSpec &field = kitTheme(widget->parentWidget()).field;
        painter->fillRect(option->rect, field.fill);
        paintRoundedFrame(*painter, QRectF(option->rect), 0, QColor(Qt::transparent), field.border, 1);
        return;
    }
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton *>(widget)) {
        paintFocusRing(painter, option, widget, 6);
        return;
    }
    if (element == PE_PanelLineEdit && isKitLineEdit(widget)) {
        paintField(painter, option->rect, option, widget);
        return;
    }
    if (element == PE_FrameLineEdit && isKitLineEdit(widget))
        return;
    if (element == PE_PanelLineEdit && isBareLineEdit(widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void KitStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const
{
    if (element == CE_PushButton) {
        const ButtonLook look = buttonLook(widget);
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (look != ButtonLook::none && button) {
            paintButton(*this, look, *button, painter, widget);
            return;
        }
        if (button) {
            if (const auto plain = plainButtonLook(widget, *button)) {
                paintButton(*this, *plain, *button, painter, widget);
                return;
            }
        }
    }
    if (element == CE_MenuItem && isKitCombo(widget)) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            paintComboPopupItem(*this, *item, painter, widget);
            return;
        }
    }
    if (element == CE_ShapedFrame && qobject_cast<const QFrame *>(widget)
        && ownProperty(widget, "kitRole").toString() == u"rule" && widget->styleSheet().isEmpty()) {
        painter->fillRect(widget->rect(), kitTheme(widget).colorScheme.outlineVariant);
        return;
    }
    if (element == CE_ShapedFrame) {
        if (const PillLookKind look = pillLook(widget); look != PillLookKind::none) {
            // The whole label: its frame rectangle stops at its contents margins.
            paintPill(painter, widget->rect(), look, widget);
            return;
        }
    }
    if (element == CE_ShapedFrame && isKitTextArea(widget)) {
        paintField(painter, option->rect, option, widget);
        return;
    }
    // A frame line is a divider: Fusion would draw it in the text colour. One with a sheet of its own keeps
    // the colours the sheet gives it.
    if (element == CE_ShapedFrame && !(widget && !widget->styleSheet().isEmpty())) {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        if (frame && (frame->frameShape == QFrame::HLine || frame->frameShape == QFrame::VLine)) {
            paintDividerLine(painter, option->rect, frame->frameShape == QFrame::HLine,
                             option->palette.color(QPalette::Midlight), kitTheme(widget).dividerThickness);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    if (control == CC_ComboBox && isKitCombo(widget)) {
        const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
        if (combo && combo->frame) {
            paintField(painter, option->rect, option, widget);
            const AppThemeData &theme = kitTheme(widget);
            const QColor ink = option->state & State_Enabled
                                   ? theme.textStyle(TextStyle::bodySmall).colour
                                   : faded(theme.textStyle(TextStyle::bodyLarge).colour, 0.38);
            paintChevron(painter, subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget), ink);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect KitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                               const QWidget *widget) const
{
    if (control == CC_ComboBox && isKitCombo(widget)) {
        const int border = qRound(kitTheme(widget).field.borderWidth);
        const QRect inside = option->rect.adjusted(border, border, -border, -border);
        switch (part) {
        case SC_ComboBoxArrow:
            return visualRect(
                option->direction, option->rect,
                QRect(inside.right() - kComboArrowWidth + 1, inside.top(), kComboArrowWidth, inside.height()));
        case SC_ComboBoxEditField:
            return visualRect(option->direction, option->rect,
                              inside.adjusted(kComboPadding - border, 0, -kComboArrowWidth, 0));
        case SC_ComboBoxFrame: return option->rect;
        default: break;
        }
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

QSize KitStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                                 const QWidget *widget) const
{
    if (type == CT_PushButton) {
        if (const ButtonLook look = buttonLook(widget); look != ButtonLook::none) {
            const int border = buttonBorder(buttonLookSpec(kitTheme(widget), look, widget, false));
            const QMargins padding = buttonPadding(look, widget);
            return contentsSize
                   + QSize(padding.left() + padding.right() + 2 * border,
                           padding.top() + padding.bottom() + 2 * border);
        }
    }
    if (type == CT_ComboBox && isKitCombo(widget)) {
        // Never smaller than Fusion's, so no layout made for it moves.
        const int border = qRound(kitTheme(widget).field.borderWidth);
        const QSize own = contentsSize + QSize(kComboPadding + kComboArrowWidth + 2 * border, 12 + 2 * border);
        return own.expandedTo(QProxyStyle::sizeFromContents(type, option, contentsSize, widget));
    }
    if (type == CT_LineEdit && isKitLineEdit(widget)) {
        const QSize inset = fieldInset(kitTheme(widget));
        return contentsSize + 2 * inset;
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

void KitStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                            const QString &text, QPalette::ColorRole textRole) const
{
    // A disabled text the base style etches or dithers is drawn by it.
    if (text.isEmpty() || !painter
        || (!enabled && (proxy()->styleHint(SH_DitherDisabledText) || proxy()->styleHint(SH_EtchDisabledText)))) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    // The base style's pen: the role's brush at the painter's width.
    const QPen pen = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), pen.widthF()));
    const bool drawn = drawKeptText(*painter, rect, flags, text);
    if (textRole != QPalette::NoRole)
        painter->setPen(pen);
    if (!drawn)
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

QRect KitStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    if (element == SE_PushButtonContents) {
        if (const ButtonLook look = buttonLook(widget); look != ButtonLook::none) {
            const int border = buttonBorder(buttonLookSpec(kitTheme(widget), look, widget, false));
            const QMargins padding = buttonPadding(look, widget) + QMargins(border, border, border, border);
            return option->rect.adjusted(padding.left(), padding.top(), -padding.right(), -padding.bottom());
        }
    }
    if ((element == SE_LineEditContents && isKitLineEdit(widget))
        || ((element == SE_ShapedFrameContents || element == SE_FrameContents) && isKitTextArea(widget))) {
        const QSize inset = fieldInset(kitTheme(widget));
        return option->rect.adjusted(inset.width(), inset.height(), -inset.width(), -inset.height());
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

void applyAppTheme(const AppThemeData &theme)
{
    // Installed once: setting a style polishes every widget again, a palette only repaints them.
    static QPointer<KitStyle> installed;
    if (!installed) {
        installed = new KitStyle;
        QApplication::setStyle(installed);
    }
    QApplication::setPalette(theme.palette());
    // Qt tells the windows of the new palette only later; a page built right after the switch would take the
    // old one from its window.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QEvent changed(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(window, &changed);
    }
    // A widget under a style sheet of its own keeps the palette it had when the sheet was applied, until it is
    // polished again. Only these are: the pages kept across a switch use few sheets.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!widget->testAttribute(Qt::WA_StyleSheet))
            continue;
        QStyle *style = widget->style();
        style->unpolish(widget);
        style->polish(widget);
    }
    // The kept pages' own colours, bound with followTheme.
    showThemeInPlace();
}

} // namespace porlu::core
