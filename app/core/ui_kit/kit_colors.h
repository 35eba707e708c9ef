/*
 * Gives colours as plain values chosen at the call, so ask again after a theme change; a null
 * context uses the application's palette.
 */
#pragma once

#include <QColor>

class QWidget;

namespace porlu::core {

// The kit's five theme-dependent colours.
class UIColors
{
public:
    static QColor getTextPrimaryColor(const QWidget *context);
    static QColor getTextSecondaryColor(const QWidget *context);
    static QColor getBackgroundColor(const QWidget *context);
    static QColor getBorderColor(const QWidget *context);
    static QColor getCardColor(const QWidget *context);
};

} // namespace porlu::core
