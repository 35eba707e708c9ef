/*
 * Holds a dark and a light value for each colour and picks one by the ground the context widget
 * shows on.
 */
#include "core/ui_kit/kit_colors.h"

#include "core/ui_kit/kit_theme.h"

namespace porlu::core {

static QColor pick(const QWidget *context, QRgb dark, QRgb light)
{
    return QColor::fromRgba(kitIsDark(context) ? dark : light);
}

QColor UIColors::getTextPrimaryColor(const QWidget *c)
{
    return pick(c, 0xFFFFFFFF, 0xDD000000);
}
QColor UIColors::getTextSecondaryColor(const QWidget *c)
{
    // The top byte is alpha: 0xB3 is 179 of 255, about 70% white; 0x8A is about 54% black.
    return pick(c, 0xB3FFFFFF, 0x8A000000);
}
QColor UIColors::getBackgroundColor(const QWidget *c)
{
    return pick(c, 0xFF1A1A1A, 0xFFFFFFFF);
}
QColor UIColors::getBorderColor(const QWidget *c)
{
    return pick(c, 0xFF404040, 0xFFE0E0E0);
}
QColor UIColors::getCardColor(const QWidget *c)
{
    return pick(c, 0xFF2D2D2D, 0xFFFFFFFF);
}

} // namespace porlu::core
