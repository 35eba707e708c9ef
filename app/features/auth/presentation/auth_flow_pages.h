#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace porlu::core {
class AppRouter;
class AppTextField;
class IAuthService;
class Logger;
} // namespace porlu::core

namespace porlu::features::auth {

// The frame of the forgot-password and reset-password pages: title, subtitle, icon, then the child.
class AuthFlowScaffold : public QWidget
{
    Q_OBJECT

public:
    // The app bar offers a back button when the router has a page under this one once it shows.
    AuthFlowScaffold(QString title, QString subtitle, QString icon, QWidget *child, core::AppRouter *router,
                     int maxWidth = 420, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildAppBar();

    QString m_title;
    QPointer<core::AppRouter> m_router;
    QWidget *m_bar = nullptr;
};

struct ForgotPasswordState {
    bool isLoading = false;
    bool codeSent = false;
    bool codeVerified = false;
    std::optional<QString> errorMessage;
    std::optional<QString> successMessage;
    int countdown = 0;
};

class ForgotPasswordNotifier : public QObject
{
    Q_OBJECT

public:
    explicit ForgotPasswordNotifier(core::IAuthService &auth, QObject *parent = nullptr);
    ~ForgotPasswordNotifier() override;

    const ForgotPasswordState &state() const { return m_state; }

    // Each raises the service's error again after putting its text into the state.
    QCoro::Task<> sendVerificationCode(QString email);
    QCoro::Task<> verifyCode(QString email, QString code);
    QCoro::Task<> resetPassword(QString email, QString code);
    void setSuccessMessage(QString message);
    void tick();

Q_SIGNALS:
    void changed();

private:
    void fail(const std::exception_ptr &error);

    core::IAuthService &m_auth;
    ForgotPasswordState m_state;
    QTimer m_timer;
    core::CoroutineScope m_actions;
};

// The three-step forgot-password flow on one page.
class ForgotPasswordPage : public QWidget
{
    Q_OBJECT

public:
    ForgotPasswordPage(core::AppRouter &router, core::IAuthService &auth, QWidget *parent = nullptr);

    ForgotPasswordNotifier &notifier() { return m_notifier; }

private:
    void render();
    void primaryAction();
    QCoro::Task<> runSend(QString email);
    QCoro::Task<> runVerify(QString email, QString code);
    QCoro::Task<> runReset(QString email, QString code);
    static QCoro::Task<> toLogin(QPointer<core::AppRouter> router);
    bool validateEmail();

    core::AppRouter &m_router;
    ForgotPasswordNotifier m_notifier;
    core::Logger &m_log;
    QStackedWidget *m_sections = nullptr;
    QLabel *m_step1 = nullptr;
    QLabel *m_step2 = nullptr;
    core::AppTextField *m_email = nullptr;
    QLabel *m_sentTo = nullptr;
    core::AppTextField *m_code = nullptr;
    QPushButton *m_resend = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_success = nullptr;
    QPushButton *m_primary = nullptr;
    QPushButton *m_back = nullptr;
    core::CoroutineScope m_actions; // the steps of the flow
};

// A password-reset link: the client cannot verify it, so it points to the e-mail code flow.
class ResetPasswordPage : public QWidget
{
    Q_OBJECT

public:
    ResetPasswordPage(core::AppRouter &router, std::optional<QString> token, QWidget *parent = nullptr);
    QString errorTitle() const { return m_errorTitle; }

private:
    core::AppRouter &m_router;
    QString m_errorTitle;
};

// The route "/oauth2-callback": the desktop page receives no callback itself and ends in its failure panel.
class OAuth2CallbackPage : public QWidget
{
    Q_OBJECT

public:
    OAuth2CallbackPage(core::AppRouter &router, QWidget *parent = nullptr);
    bool isProcessing() const { return m_processing; }
    QString failureText() const;
    void handleCallback();

private:
    void render();

    core::AppRouter &m_router;
    core::Logger &m_log;
    bool m_processing = true;
    std::optional<QString> m_failure;
    QStackedWidget *m_panels = nullptr;
    QLabel *m_failureMessage = nullptr;
    QWidget *m_failurePanel = nullptr;
};

} // namespace porlu::features::auth
