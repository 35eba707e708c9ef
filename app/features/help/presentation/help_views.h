#pragma once

#include "core/async/completer.h"

#include <QCoroTask>

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace porlu::features::help {

// Shows `dialog` (modal to its page) and completes when it closes: true when accepted; false when rejected,
// dismissed, or destroyed with its page first.
QCoro::Task<bool> awaitHelpDialog(QDialog *dialog);

// A dialog deleted when closed, with a bold title line.
QDialog *makeHelpDialog(QWidget *context, const QString &objectName, const QString &title);

// A word-wrapped plain-text label (server texts never render as markup).
QLabel *helpLabel(const QString &text, QWidget *context, int textStyle, std::optional<int> weight = std::nullopt,
                  QColor colour = QColor());

// A rounded box tinted and bordered with `accent`.
QFrame *helpTintedBox(const QString &objectName, QColor accent, qreal fill = 0.08, qreal border = 0.25);

// The tertiary colour, or the secondary where the scheme has none.
QColor helpTertiary(const QWidget *context);

// Puts `text` on the system clipboard.
void copyToClipboard(const QString &text);

} // namespace porlu::features::help
