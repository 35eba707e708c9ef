#pragma once

#include "core/theme/app_theme.h"

class QLabel;
class QWidget;

namespace porlu::core {

// The kit's five text styles.
class UIText
{
public:
    static TextStyleSpec headingMedium(const QWidget *context);
    static TextStyleSpec headingSmall(const QWidget *context);
    static TextStyleSpec bodyLarge(const QWidget *context);
    static TextStyleSpec bodyMedium(const QWidget *context);
    static TextStyleSpec bodySmall(const QWidget *context);
};

// Font and text colour of a style on a widget.
void applyTextStyle(QWidget *widget, const TextStyleSpec &style);
// A QLabel for text from outside: plain text, the given style.
// The colour of a widget's text, through its palette: a style sheet of its own would cost a style object and a
// polish for each label.
void setTextColour(QWidget *widget, QColor colour);
// A font of a fixed pixel size and weight (0 keeps the widget's own) for a text no text style names: what a sheet of
// "font-size" and "font-weight" gave, without the sheet.
void setFontLook(QWidget *widget, int pixelSize, int weight = 0);
QLabel *makePlainLabel(const QString &text, const TextStyleSpec &style, QWidget *parent = nullptr);
// One of the theme's text styles, optionally with another weight and colour.
TextStyleSpec themeTextStyle(const QWidget *context, TextStyle style, std::optional<int> weight = std::nullopt,
                             QColor colour = QColor());

} // namespace porlu::core
