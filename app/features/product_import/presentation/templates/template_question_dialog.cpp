/*
 * Shows a yes-or-no question in a modal dialog and returns the answer as a task. The dialog's two
 * possible ends, being finished and being destroyed, both report to one completer, and a small
 * coroutine waits on that completer for the caller.
 */
#include "features/product_import/presentation/templates/template_question_dialog.h"

#include "core/async/completer.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::product_import {

namespace {

// Takes the completer by value so that the coroutine's frame holds its own copy; a reference would
// point at a local of askTemplateQuestion(), which has returned by the time the answer comes.
QCoro::Task<bool> templateQuestionAnswer(core::Completer<bool> answer)
{
    const bool confirmed = co_await answer.value();
    co_return confirmed;
}

} // namespace

// Not a coroutine itself: the dialog is built before anything waits, and only the answer is awaited.
QCoro::Task<bool> askTemplateQuestion(QWidget *context, const TemplateQuestion &question)
{
    const auto &l = l10n::catalogue();
    // `context` owns the dialog, so its end also destroys the dialog and leads to the `destroyed`
    // answer below.
    auto *dialog = new QDialog(context);
    dialog->setObjectName(question.objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(question.title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    QLabel *title = core::makePlainLabel(question.title, core::UIText::headingSmall(context), dialog);
    column->addWidget(title);
    // Plain text: the message may carry a template's name, which is the seller's own input.
    QLabel *message = core::makePlainLabel(question.message, core::UIText::bodyMedium(context), dialog);
    message->setObjectName(question.objectName + u"Message"_qs);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setMinimumWidth(320);
    column->addWidget(message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = core::makeTextButton(l.adminCancel(), dialog);
    cancel->setObjectName(question.objectName + u"CancelButton"_qs);
    cancel->setAccessibleName(question.cancelAccessibleName);
    QPushButton *confirm = core::makeTextButton(question.confirmText, dialog);
    confirm->setObjectName(question.objectName + u"ConfirmButton"_qs);
    confirm->setAccessibleName(question.confirmAccessibleName);
    if (question.confirmInErrorColour)
        core::setButtonTone(confirm, core::ButtonTone::error);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // Escape and the window's close button end in reject() too, and so count as Cancel.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);

    core::Completer<bool> answer;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [answer](int result) mutable { answer.complete(result == QDialog::Accepted); });
    // This also fires after an ordinary close, because the dialog deletes itself. Confirm
    // therefore completes with true and later with false, and the first completion has to be the
    // one that counts.
    QObject::connect(dialog, &QObject::destroyed, [answer]() mutable { answer.complete(false); });
    // open() returns at once, so both handlers are connected before it.
    dialog->open();
    return templateQuestionAnswer(answer);
}

} // namespace porlu::features::product_import
