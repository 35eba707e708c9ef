/*
 * Measures the window that holds a widget, or the primary screen's available area when no widget
 * is given.
 */
#include "core/utils/responsive_helper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace porlu::core {

qreal ResponsiveHelper::windowWidth(const QWidget *context)
{
    if (context)
        return context->window()->width();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry().width();
    // Zero lies below tabletBreakpoint, so this case reads as mobile.
    return 0;
}

} // namespace porlu::core
