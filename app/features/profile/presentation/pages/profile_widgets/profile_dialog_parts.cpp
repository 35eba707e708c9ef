/*
 * Builds a dialog from the top down: makeDialog lays a vertical column and its heading,
 * addBodyLine and buttonRow append to that column in call order, and the button helpers fill the
 * row that buttonRow returned. The dialog owns the widgets added to it, so none needs separate
 * deletion. Nothing here opens the dialog; the caller does that once it is filled.
 */
#include "features/profile/presentation/pages/profile_widgets/profile_dialog_parts.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

QDialog *makeDialog(QWidget *context, const QString &objectName, const QString &title)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    // The kit's dialog inset, so that the text never runs against the dialog's edges.
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    // The side margins leave the column at least 320 - 24 - 24 = 272 pixels.
    dialog->setMinimumWidth(320);
    auto *heading = core::makeTextLabel(title, dialog);
    heading->setObjectName(u"dialogTitle"_qs);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPixelSize(18);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    return dialog;
}

QLabel *addBodyLine(QDialog *dialog, const QString &objectName, const QString &text)
{
    auto *line = core::makeTextLabel(text, dialog);
    line->setObjectName(objectName);
    // Text that looks like markup is shown as typed, where QLabel's automatic format could
    // interpret it.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    // The cast is unchecked: the dialog must carry a QVBoxLayout, as one from makeDialog does.
    static_cast<QVBoxLayout *>(dialog->layout())->addWidget(line);
    return line;
}

QHBoxLayout *buttonRow(QDialog *dialog)
{
    auto *row = new QHBoxLayout;
    // The leading stretch takes the spare width, so buttons gather at the row's end in the order
    // they are added.
    row->addStretch(1);
    static_cast<QVBoxLayout *>(dialog->layout())->addLayout(row);
    return row;
}

namespace {

QPushButton *placeButton(QPushButton *button, QHBoxLayout *row, const QString &objectName, const QString &semanticLabel)
{
    button->setObjectName(objectName);
    button->setAccessibleName(semanticLabel);
    row->addWidget(button);
    return button;
}

} // namespace

QPushButton *addButton(QDialog *dialog, QHBoxLayout *row, const QString &objectName, const QString &text,
                       const QString &semanticLabel)
{
    return placeButton(makeTextButton(text, dialog), row, objectName, semanticLabel);
}

QPushButton *addFilledButton(QDialog *dialog, QHBoxLayout *row, const QString &objectName, const QString &text,
                             const QString &semanticLabel)
{
    return placeButton(makeFilledButton(text, dialog), row, objectName, semanticLabel);
}

void closeThen(QDialog *dialog, const std::function<void()> &action)
{
    // Closing first keeps the action from running under a dialog that is still modal, which
    // matters when it opens another one. An empty action just closes.
    dialog->accept();
    if (action)
        action();
}

} // namespace porlu::features::profile
