/*
 * Works out the insets around a page's scrolling content, choosing the bottom one by window width.
 */
#include "core/ui_kit/frontstage_list_padding.h"

#include <QWidget>

#include <cmath>

namespace porlu::core {

QMargins frontstageListPaddingForWidth(int windowWidth, int bottomSystemInset, qreal horizontal, qreal top,
                                       qreal desktopBottom)
{
    // Width 768 with no system inset gives a bottom of 88; width 769 gives desktopBottom, 16 by
    // default.
    const bool narrow = windowWidth > 0 && windowWidth <= kNarrowLayoutMaxWidth;
    const int bottom = narrow ? bottomSystemInset + kBottomNavClearance : qRound(desktopBottom);
    return QMargins(qRound(horizontal), qRound(top), qRound(horizontal), bottom);
}

QMargins frontstageListPadding(const QWidget *context, qreal horizontal, qreal top, qreal desktopBottom)
{
    // A desktop window has no system-covered bottom inset.
    const int width = context ? context->window()->width() : 0;
    return frontstageListPaddingForWidth(width, 0, horizontal, top, desktopBottom);
}

} // namespace porlu::core
