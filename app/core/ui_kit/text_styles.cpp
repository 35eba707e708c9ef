#include "core/ui_kit/text_styles.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_colors.h"

#include <QLabel>

namespace porlu::core {

static TextStyleSpec style(qreal size, std::optional<int> weight, qreal lineHeight, QColor colour)
{
    TextStyleSpec spec;
    spec.size = size;
    spec.weight = weight;
    spec.lineHeight = lineHeight;
    spec.colour = colour;
    return spec;
}

TextStyleSpec UIText::headingMedium(const QWidget *c) { return style(20, 700, 1.2, UIColors::getTextPrimaryColor(c)); }
TextStyleSpec UIText::headingSmall(const QWidget *c) { return style(16, 700, 1.2, UIColors::getTextPrimaryColor(c)); }
TextStyleSpec UIText::bodyLarge(const QWidget *c) { return style(16, std::nullopt, 1.5, UIColors::getTextPrimaryColor(c)); }
TextStyleSpec UIText::bodyMedium(const QWidget *c) { return style(14, std::nullopt, 1.5, UIColors::getTextPrimaryColor(c)); }
TextStyleSpec UIText::bodySmall(const QWidget *c) { return style(12, std::nullopt, 1.5, UIColors::getTextSecondaryColor(c)); }

void applyTextStyle(QWidget *widget, const TextStyleSpec &spec)
{
    widget->setFont(spec.font(widget->font()));
    if (spec.colour.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, spec.colour);
        palette.setColor(QPalette::Text, spec.colour);
        palette.setColor(QPalette::ButtonText, spec.colour);
        widget->setPalette(palette);
    }
}

QLabel *makePlainLabel(const QString &text, const TextStyleSpec &spec, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    applyTextStyle(label, spec);
    return label;
}

TextStyleSpec themeTextStyle(const QWidget *context, TextStyle which, std::optional<int> weight, QColor colour)
{
    TextStyleSpec spec = kitTheme(context).textStyle(which);
    if (weight)
        spec.weight = weight;
    if (colour.isValid())
        spec.colour = colour;
    return spec;
}

} // namespace porlu::core
