#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QPushButton;
class QScrollArea;
class QWidget;

namespace porlu::core {
struct AppColorScheme;
}

namespace porlu::features::seller {

// The width the seller tool pages' lists and figures never grow past.
inline constexpr int kSellerToolContentWidth = 920;

// A vertical scroll view with the user pages' list padding whose column is centred and at most 920 wide.
QScrollArea *sellerToolScrollPage(QWidget *column, const QString &objectName, const QWidget *context);
// `content` centred in a row, at most 920 wide.
QWidget *sellerToolCentred(QWidget *content);
// The filled "Retry" button with a refresh icon of the seller tools' failure panels.
QPushButton *sellerToolRetryButton(QWidget *context, const QString &objectName, std::function<void()> onRetry);
// The theme's tertiary colour, or its secondary one where it has none.
QColor sellerToolTertiary(const core::AppColorScheme &scheme);

// A filled dot of 8 px: a guideline's bullet, an unread mark.
QWidget *makeSellerDot(QColor colour);

} // namespace porlu::features::seller
