#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>
#include <utility>

class QWidget;
class QPainter;
class QRectF;

namespace porlu::core {

// Light or dark is read from the widget's palette (window colour lightness), so every part of the kit
// follows whatever theme the program applied.
bool kitIsDark(const QWidget *widget);
// The program's light or dark theme, chosen by kitIsDark; the scheme colours the kit names come from it.
const AppThemeData &kitTheme(const QWidget *widget);
inline const AppColorScheme &kitScheme(const QWidget *widget)
{
    return kitTheme(widget).colorScheme;
}

// The colour with its alpha replaced.
QColor withOpacity(QColor colour, qreal opacity);
// `over` blended on top of `base` by over's alpha.
QColor blendOver(const QColor &base, const QColor &over);
// The WCAG contrast ratio of two opaque colours, 1 to 21.
qreal contrastRatio(const QColor &a, const QColor &b);
// `preferred` when it reads on `background` at the 4.5:1 that body text needs, else white or the kit's dark ink,
// whichever reads better.
QColor readableInk(const QColor &background, const QColor &preferred);
inline constexpr qreal kMinimumTextContrast = 4.5;

// A kit button's tone (setButtonTone): its colour and the ink on it, from the scheme where the tone is one of its
// roles; both invalid for a button without one.
std::pair<QColor, QColor> kitButtonTone(const QWidget *button, const AppColorScheme &scheme);

// "rgba(r, g, b, a)" for style sheets.
QString cssColor(const QColor &colour);

// A Material icon from the program's resources (":/icons/material/<name>.svg"), tinted.
QPixmap kitIconPixmap(const QString &name, const QColor &colour, int size, qreal devicePixelRatio = 1.0);
QIcon kitIcon(const QString &name, const QColor &colour, int size);
bool kitIconExists(const QString &name);
// The symbol of every back button, so each page shows the same back arrow.
QString kitBackIconName();

// Runs `paint` once, or once for each band of `area` (in the painter's coordinates) clipped to it, so that a blend
// covers few rows: Qt's raster engine splits a blend of 96 spans or more (a row each, more along a smoothed edge)
// among its threads and waits for them, which for a tall card or the window's scrim costs several times the drawing
// itself. The bands give the same pixels as one pass.
void paintInBands(QPainter &painter, const QRectF &area, const std::function<void()> &paint);

// A rounded rectangle with an optional soft drop shadow (offset downwards, blur radius).
void paintRoundedFrame(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &border,
                       qreal borderWidth, const QColor &shadow = QColor(), qreal shadowDy = 0, qreal shadowBlur = 0);

} // namespace porlu::core
