#pragma once

#include "features/admin/framework/admin_dialogs.h"

#include "porlu/api/model/admin_member_response.h"

#include <QCoroTask>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace porlu::api {
class AuthApi;
}

namespace porlu::features::admin {

using DirectPasswordReset = std::function<QCoro::Task<>(QString password)>;
using CodePasswordReset = std::function<QCoro::Task<>(QString code, QString password)>;

// Sets a member's new password directly (generated or typed) or by a code e-mailed to the member. It checks the
// input on confirming and hands it to the caller's callbacks; its own request is only the sending of the code.
// One busy flag covers both sending and confirming. Both fields are emptied when it closes.
class ResetPasswordDialog : public AdminDialogFrame
{
    Q_OBJECT

public:
    ResetPasswordDialog(QWidget *context, api::AdminMemberResponse member, const api::AuthApi &auth,
                        DirectPasswordReset direct, CodePasswordReset byCode);

    bool isCodeMode() const;
    bool isGenerated() const;
    bool isBusy() const { return m_sending || isRunning(); }
    QLabel *memberLine() const { return m_memberLine; }
    QRadioButton *directModeButton() const { return m_directMode; }
    QRadioButton *codeModeButton() const { return m_codeMode; }
    QRadioButton *generatedButton() const { return m_generated; }
    QRadioButton *typedButton() const { return m_typed; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *codeField() const { return m_code; }
    QLabel *passwordError() const { return m_passwordError; }
    QLabel *codeError() const { return m_codeError; }
    QPushButton *sendCodeButton() const { return m_sendCode; }
    QToolButton *regenerateButton() const { return m_regenerate; }
    QToolButton *copyButton() const { return m_copy; }
    QLabel *strongNote() const { return m_strongNote; }

    void done(int result) override;

public Q_SLOTS:
    void reject() override;

protected:
    bool readyToConfirm() const override;
    QCoro::Task<bool> runAction() override;

private:
    void modeChosen();
    void sourceChosen();
    void generatePassword();
    void copyPassword();
    void refreshFields();
    bool checkInput();
    void sendVerificationCode();
    QCoro::Task<> sendCodeTo(QString email);
    void setSending(bool sending);

    api::AdminMemberResponse m_member;
    const api::AuthApi &m_auth;
    DirectPasswordReset m_direct;
    CodePasswordReset m_byCode;
    QLabel *m_memberLine;
    QRadioButton *m_directMode;
    QRadioButton *m_codeMode;
    QWidget *m_codeRow;
    QLineEdit *m_code;
    QLabel *m_codeError;
    QPushButton *m_sendCode;
    QWidget *m_sourceRow;
    QRadioButton *m_generated;
    QRadioButton *m_typed;
    QLineEdit *m_password;
    QToolButton *m_regenerate;
    QToolButton *m_copy;
    QLabel *m_passwordError;
    QLabel *m_strongNote;
    bool m_sending = false;
    core::CoroutineScope m_sends;
};

// "用戶：name (e-mail)", the e-mail empty when the member has none.
QString resetMemberLine(const api::AdminMemberResponse &member);

// Opens it modally over `context`; completes when it closes.
QCoro::Task<> showResetPasswordDialog(QWidget *context, api::AdminMemberResponse member, const api::AuthApi &auth,
                                      DirectPasswordReset direct, CodePasswordReset byCode);

// Shows the new password once, with a copy button and a warning; completes when it closes.
QCoro::Task<> showPasswordConfirmationDialog(QWidget *context, const api::AdminMemberResponse &member,
                                             QString password);

} // namespace porlu::features::admin
