#pragma once

#include <QMargins>

class QWidget;

namespace porlu::core {

inline constexpr int kNarrowLayoutMaxWidth = 768;
inline constexpr int kBottomNavClearance = 88;

// Insets of a user-facing page's scrolling content; at window widths of 768 or less the bottom inset leaves
// room for the role scaffold's bottom navigation bar.
QMargins frontstageListPadding(const QWidget *context, qreal horizontal = 16, qreal top = 16, qreal desktopBottom = 16);
// The same for a known window width (the pure rule); a width <= 0 counts as not comparable.
QMargins frontstageListPaddingForWidth(int windowWidth, int bottomSystemInset, qreal horizontal = 16, qreal top = 16,
                                       qreal desktopBottom = 16);

} // namespace porlu::core
