/*
 * Asks an administrator for a reply to a customer issue and hands it on in one of two ways.
 * Confirming refuses an empty reply and stores any other; then the dialog either closes, so that
 * its caller can read the reply, or, once a save action is set, stays open while a submitter runs
 * that action. Until a confirm gets past the check there is no reply to read.
 */
#include "features/admin/orders/process_issue_dialog.h"

#include "core/ui_kit/text_styles.h"
#include "features/admin/orders/customer_issue_display.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"

#include "localizations_scope.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace porlu::features::admin {

using namespace core;

ProcessIssueDialog::ProcessIssueDialog(const QString &issueId, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"processIssueDialog"_qs);
    setModal(true);
    const QString title = u"處理問題 "_qs + issueId;
    setWindowTitle(title);
    setMinimumWidth(400);
    auto *outer = new QVBoxLayout(this);
    QLabel *heading = issuePlainLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    outer->addWidget(heading);
    outer->addWidget(issuePlainLabel(u"回覆內容"_qs, this));
    m_reply = new core::PlainTextEditor(this);
    m_reply->setObjectName(u"processIssueReply"_qs);
    // Three lines of the editor's own font plus 16 pixels: a line spacing of 17 gives 67. The
    // height is fixed, so a longer reply scrolls.
    m_reply->setFixedHeight(m_reply->fontMetrics().lineSpacing() * 3 + 16);
    outer->addWidget(m_reply);
    m_error = issuePlainLabel(u"請輸入回覆內容"_qs, this);
    m_error->setObjectName(u"processIssueError"_qs);
    core::setTextColour(m_error, kitScheme(this).error);
    m_error->hide();
    outer->addWidget(m_error);
    m_refusal = makeFormErrorLine(this, u"processIssueRefusal"_qs);
    outer->addWidget(m_refusal);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeTextButton(u"取消"_qs, this);
    m_cancel->setObjectName(u"processIssueCancel"_qs);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(m_cancel);
    m_confirm = makeFilledButton(u"確定"_qs, this);
    m_confirm->setObjectName(u"processIssueConfirm"_qs);
    connect(m_confirm, &QPushButton::clicked, this, &ProcessIssueDialog::confirm);
    actions->addWidget(m_confirm);
    outer->addLayout(actions);
}

void ProcessIssueDialog::confirm()
{
    const QString text = m_reply->toPlainText();
    // An empty reply leaves the stored result untouched and the dialog open for another try.
    if (text.isEmpty()) {
        m_error->show();
        return;
    }
    m_error->hide();
    // Sent as typed: a reply of blanks is the administrator's choice.
    m_result = text;
    if (m_submitter)
        m_submitter->submit();
    else
        accept();
}

void ProcessIssueDialog::setSave(Save save)
{
    // Deleting null does nothing, so the first call needs no check; a later call replaces the
    // action instead of adding a second submitter.
    delete m_submitter;
    // m_result is read when the action runs, not here, where it may still be empty; confirm must
    // therefore fill it before it calls submit.
    m_submitter = new AdminFormSubmitter(this, nullptr, {m_confirm, m_cancel}, [this, save]() -> QCoro::Task<> {
        // The reply was read just before, by the check that let it through.
        return save(*m_result);
    });
    m_submitter->setErrorLine(m_refusal);
}

} // namespace porlu::features::admin

#include "moc_process_issue_dialog.cpp"
