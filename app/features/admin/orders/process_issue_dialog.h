#pragma once

#include "features/admin/framework/admin_form_refusal.h"

#include <QCoroTask>
#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace porlu::features::admin {

class ProcessIssueDialog : public QDialog
{
    Q_OBJECT

public:
    ProcessIssueDialog(const QString &issueId, QWidget *parent = nullptr);

    QPlainTextEdit *replyField() const { return m_reply; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *confirmButton() const { return m_confirm; }
    std::optional<QString> reply() const { return m_result; }
    QLabel *refusalLabel() const { return m_refusal; }
    // With a save action the dialog stays open while it sends the reply, closes when it succeeds, and keeps
    // the reply with the reason when it is refused.
    using Save = std::function<QCoro::Task<>(QString reply)>;
    void setSave(Save save);
    void confirm();

private:
    QPlainTextEdit *m_reply;
    QLabel *m_error;
    QLabel *m_refusal;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    std::optional<QString> m_result;
    AdminFormSubmitter *m_submitter = nullptr;
};

} // namespace porlu::features::admin
