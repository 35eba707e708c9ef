#pragma once

#include <QColor>
#include <QCoroTask>
#include <QString>

#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace porlu::features::admin {

// What the knowledge and auto-reply pages share.

inline constexpr QRgb kOperationsBlue = 0xFF2196F3;
inline constexpr QRgb kOperationsGreen = 0xFF4CAF50;
inline constexpr QRgb kOperationsOrange = 0xFFFF9800;
inline constexpr QRgb kOperationsGrey = 0xFF9E9E9E;
inline constexpr QRgb kOperationsRed = 0xFFF44336;

// Plain text (texts of the server and of administrators are never markup), optionally bold or small.
QLabel *operationsText(const QString &text, QWidget *parent, bool bold = false, bool small = false);
// Plain text in at most `maxLines` lines, the last cut with an ellipsis.
QWidget *operationsLines(const QString &text, int maxLines, QWidget *parent);
// A rounded status pill.
QLabel *operationsChip(const QString &text, QColor ink, QColor fill, int pixelSize, QWidget *parent);
// An icon button whose tooltip is also its accessible name.
QToolButton *operationsIconButton(const QString &objectName, const QString &icon, QColor colour, const QString &tooltip,
                                  QWidget *parent);
// A toolbar button 40 high; `filled` a raised one, else outlined; `fill` colours a raised one.
QPushButton *operationsToolbarButton(const QString &objectName, const QString &text, const QString &icon,
                                     const QString &accessibleName, bool filled, QWidget *parent,
                                     std::optional<QColor> fill = std::nullopt);
// A list card: the content on the surface colour inside a thin border, radius 8, 16 inside.
QWidget *operationsCard(const QString &objectName, QWidget *content, QWidget *parent);

struct OperationsConfirm {
    QWidget *context = nullptr;
    QString title;
    QString message;
    QString confirmText;
    std::optional<QColor> confirmColour; // none: the theme's filled button
    QString confirmAccessibleName;       // empty: the confirm text
    QString cancelAccessibleName;        // empty: "取消"
};
// A yes-or-no question over the context with "取消" and the confirm button; any other way of closing is no,
// and so is the context going away.
QCoro::Task<bool> confirmOperation(OperationsConfirm settings);

// A dialog's width: `formWidth` of form, kept 40 from the window's sides from 650 wide, else 16.
void fitOperationsDialog(QDialog *dialog, QWidget *context, int formWidth);

// Opens the dialog modally and completes when it closes: true when it was accepted, false when it was dismissed
// or destroyed. The dialog is the caller's: it stays until the caller drops it.
QCoro::Task<bool> runOperationsDialog(QDialog *dialog);
// An answer at once, for a dialog's confirm action that waits for nothing.
QCoro::Task<bool> operationsAnswer(bool answer);

// Awaits a load a newer load may drop: the dropped one ends here quietly, so what follows it still runs.
QCoro::Task<> settleQuietly(QCoro::Task<> task);

} // namespace porlu::features::admin
