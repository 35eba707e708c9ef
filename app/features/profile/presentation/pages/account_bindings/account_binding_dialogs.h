#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace porlu::core {
class AppTextField;
class AuthService;
class KitClock;
class KitTimer;
} // namespace porlu::core

namespace porlu::features::profile {

// Binding an e-mail address with a code sent to it, or verifying the account's address with one. The state
// (busy flag, countdown and its timer) lives in the dialog; the opener hears of a success through `onSuccess`
// after the dialog has closed, and of nothing when the dialog was closed during a request.
class EmailCodeDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode {
        bind,
        verify
    };
    static constexpr int kCountdownSeconds = 60;

    EmailCodeDialog(Mode mode, core::AuthService &auth, std::optional<QString> email, std::function<void()> onSuccess,
                    core::KitClock *clock, QWidget *parent);

    core::AppTextField *emailField() const { return m_emailField; }
    core::AppTextField *codeField() const { return m_codeField; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *confirmButton() const { return m_confirm; }
    int countdown() const { return m_countdown; }
    bool isLoading() const { return m_isLoading; }

    QCoro::Task<> send();
    QCoro::Task<> confirm();

private:
    void tick();
    void render();
    QString email() const;
    QWidget *toastContext();

    Mode m_mode;
    core::AuthService &m_auth;
    std::optional<QString> m_email;
    std::function<void()> m_onSuccess;
    core::AppTextField *m_emailField = nullptr;
    core::AppTextField *m_codeField = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    core::KitTimer *m_ticker = nullptr;
    bool m_isLoading = false;
    bool m_codeSent = false;
    int m_countdown = 0;
    core::CoroutineScope m_actions; // sending and confirming the code
};

// `prefillEmail` fixes the address (still validated).
EmailCodeDialog *showBindEmailDialog(QWidget *context, core::AuthService &auth, std::function<void()> onSuccess,
                                     std::optional<QString> prefillEmail = std::nullopt,
                                     core::KitClock *clock = nullptr);
EmailCodeDialog *showVerifyEmailDialog(QWidget *context, core::AuthService &auth, QString email,
                                       std::function<void()> onSuccess, core::KitClock *clock = nullptr);
// Asks before removing the sign-in method `provider` (its text as the server names it).
QDialog *showAccountUnbindDialog(core::AuthService &auth, QWidget *context, std::function<void()> onSuccess,
                                 QString provider);

} // namespace porlu::features::profile
