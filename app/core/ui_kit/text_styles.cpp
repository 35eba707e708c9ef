/*
 * Builds text styles and puts them on widgets through font and palette. A style comes from the
 * fixed UIText set or from the theme, and applyTextStyle turns it into the widget's font and
 * colour; makePlainLabel does this for a new label.
 */
#include "core/ui_kit/text_styles.h"

#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"

#include <QLabel>

namespace porlu::core {

static TextStyleSpec style(qreal size, std::optional<int> weight, qreal lineHeight, QColor colour)
{
    TextStyleSpec look;
    look.size = size;
    look.weight = weight;
    look.lineHeight = lineHeight;
    look.colour = colour;
    return look;
}

TextStyleSpec UIText::headingMedium(const QWidget *c)
{
    return style(20, 700, 1.2, UIColors::getTextPrimaryColor(c));
}
TextStyleSpec UIText::headingSmall(const QWidget *c)
{
    return style(16, 700, 1.2, UIColors::getTextPrimaryColor(c));
}
TextStyleSpec UIText::bodyLarge(const QWidget *c)
{
    return style(16, std::nullopt, 1.5, UIColors::getTextPrimaryColor(c));
}
TextStyleSpec UIText::bodyMedium(const QWidget *c)
{
    return style(14, std::nullopt, 1.5, UIColors::getTextPrimaryColor(c));
}
TextStyleSpec UIText::bodySmall(const QWidget *c)
{
    return style(12, std::nullopt, 1.5, UIColors::getTextSecondaryColor(c));
}

// Labels draw with WindowText, input fields with Text and buttons with ButtonText, so setting all
// three makes one call fit each kind. No colour group is given, so the disabled state gets the
// same colour too.
void setTextColour(QWidget *widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

void setFontLook(QWidget *widget, int pixelSize, int weight)
{
    QFont font = widget->font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    if (weight > 0)
        font.setWeight(static_cast<QFont::Weight>(weight));
    widget->setFont(font);
}

// The style's font is derived from the widget's current one. An invalid colour leaves the palette
// as it is.
void applyTextStyle(QWidget *widget, const TextStyleSpec &look)
{
    widget->setFont(look.font(widget->font()));
    if (look.colour.isValid())
        setTextColour(widget, look.colour);
}

QLabel *makePlainLabel(const QString &text, const TextStyleSpec &look, QWidget *parent)
{
    auto *label = core::makeTextLabel(parent);
    // Set before the text, so that markup in it, such as "<b>x</b>", is shown literally and not
    // interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    applyTextStyle(label, look);
    return label;
}

TextStyleSpec themeTextStyle(const QWidget *context, TextStyle which, std::optional<int> weight, QColor colour)
{
    TextStyleSpec look = kitTheme(context).textStyle(which);
    // Only what the caller gives replaces the theme's value: the banner title takes bodyMedium but
    // with weight 600 and its own colour.
    if (weight)
        look.weight = weight;
    if (colour.isValid())
        look.colour = colour;
    return look;
}

} // namespace porlu::core
