#pragma once

#include <QtGlobal>

class QWidget;

namespace porlu::core {

// Width classes of the window: phone below 650 logical pixels, tablet below 1100, desktop from 1100.
class ResponsiveHelper
{
public:
    static constexpr qreal tabletBreakpoint = 650;
    static constexpr qreal desktopBreakpoint = 1100;

    // The width of the widget's window; without a widget, that of the primary screen (0 without one).
    static qreal windowWidth(const QWidget *context);

    static bool isMobile(const QWidget *context) { return isMobile(windowWidth(context)); }
    static bool isTablet(const QWidget *context) { return isTablet(windowWidth(context)); }
    static bool isDesktop(const QWidget *context) { return isDesktop(windowWidth(context)); }

    static constexpr bool isMobile(qreal width) { return width < tabletBreakpoint; }
    static constexpr bool isTablet(qreal width) { return width >= tabletBreakpoint && width < desktopBreakpoint; }
    static constexpr bool isDesktop(qreal width) { return width >= desktopBreakpoint; }
};

} // namespace porlu::core
