#pragma once

// The frame the profile's dialogs share: a titled modal dialog that deletes itself, its button row and the
// close-then-act rule.

#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace porlu::features::profile {

// Modal over `context`, titled in 18 semi-bold, deleted when closed.
QDialog *makeDialog(QWidget *context, const QString &objectName, const QString &title);
// A plain-text line of the dialog's body.
QLabel *addBodyLine(QDialog *dialog, const QString &objectName, const QString &text);
QHBoxLayout *buttonRow(QDialog *dialog);
QPushButton *addButton(QDialog *dialog, QHBoxLayout *row, const QString &objectName, const QString &text,
                       const QString &semanticLabel);
QPushButton *addFilledButton(QDialog *dialog, QHBoxLayout *row, const QString &objectName, const QString &text,
                             const QString &semanticLabel);
// Closes the dialog, then runs the action.
void closeThen(QDialog *dialog, const std::function<void()> &action);

} // namespace porlu::features::profile
