#pragma once

#include "core/async/coroutine_scope.h"
#include "core/auth/login_response.h"
#include "core/auth/presentation/telegram_code_dialog.h"
#include "core/router/appearance_follower.h"
#include "core/router/ready_page.h"
#include "core/utils/email_pattern.h"
#include "features/auth/presentation/login_controllers.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace porlu::core {
class AppRouter;
class AppTextField;
class IconLabel;
class IAuthService;
class IGuestCartTransfer;
class LanguageProvider;
class Logger;
} // namespace porlu::core

namespace porlu::features::auth {

using core::TelegramVerificationCodeDialog;

// What the sign-in page uses; the language and theme switches show only where their provider is given.
struct LoginPageServices {
    core::IAuthService &auth;
    LoginServices login;
    TelegramLoginServices telegram;
    api::LoginMethodsApi &loginMethods;
    core::LanguageProvider *language = nullptr;
    core::UserPreferences *themePreferences = nullptr;
    // Moves a guest's cart into the account after a sign-in; absent: the guest cart stays as it is.
    core::IGuestCartTransfer *guestCartTransfer = nullptr;
};

// The sign-in page: e-mail code (shown first), user name and password, Google in the browser, the
// Telegram bot; the register link, the forgot-password page, and the role home after a sign-in.
// Follows a new theme or language in place (its texts through the locale signal, its colours through the
// palette), so what the user typed stays.
class LoginPage
    : public QWidget
    , public core::AppearanceFollower
    , public core::ReadyPage
{
    Q_OBJECT

public:
    static inline const QString kEmailPattern = core::kEmailPattern;

    LoginPage(core::AppRouter &router, LoginPageServices services, QWidget *parent = nullptr);
    ~LoginPage() override;

    void releaseAppearance() override {}
    // The symbols take the new theme's text colour.
    void restoreAppearance() override;

    LoginFormNotifier &form() { return m_form; }
    const LoginMethodsState &methods() const { return m_methods; }
    bool methodsLoading() const { return m_methodsLoading; }
    // Ready once the start-up loads are done (initialized()).
    bool isReady() const override { return !m_methodsLoading; }
    void whenReady(std::function<void()> ready) override;
    std::optional<QString> pendingTelegramToken() const { return m_pendingTelegramToken; }
    TelegramVerificationCodeDialog *telegramDialog() const { return m_telegramDialog; }

    // Page actions, also used by the dialog and the tests.
    void sendEmailCode();
    void emailLogin();
    void usernameLogin();
    void googleLogin();
    void telegramLogin();
    void passkeyLogin();
    void walletLogin();
    void registerAccount();
    // Into the catalogue without an account: back to the pages the sign-in page was opened over, else the
    // buyer's home.
    void browseAsGuest();
    void switchToUsernamePassword();
    void switchToEmailCode();

    static QString localizedVerificationCodeError(const LogText &text, const std::exception_ptr &error);
    static bool shouldClearVerificationCode(const LogText &text);
    static QString passkeyDiagnosticMessage(const std::exception_ptr &error);
    static QString passkeySignupErrorMessage(const std::exception_ptr &error);
    // The offer to create a passkey account; open while the server knew no account for the passkey.
    QDialog *passkeyAccountDialog() const { return m_passkeyDialog; }

Q_SIGNALS:
    // The start-up loads (saved values, version, sign-in methods) are done.
    void initialized();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi();
    void restyleSymbols();
    void retranslate();
    void render();
    void applyContentWidth();
    bool validateEmailField();
    bool validateCodeField();
    bool validateUsernameForm();

    QCoro::Task<> initialize();
    QCoro::Task<> runSendEmailCode(QString email);
    QCoro::Task<> runEmailLogin(QString email, QString code);
    QCoro::Task<> runUsernameLogin(QString username, QString password);
    QCoro::Task<> runGoogleLogin();
    QCoro::Task<> runTelegramLogin();
    QCoro::Task<> runPasskeyLogin();
    QCoro::Task<> runWalletLogin();
    QCoro::Task<> runPasskeySignup();
    void promptPasskeyAccountCreation();
    QCoro::Task<> runRegister();
    QCoro::Task<> loadSavedEmail();
    QCoro::Task<> loadSavedUsername();
    QCoro::Task<> verifyTelegramCode(QString code);
    QCoro::Task<> handleLoginSuccess(core::LoginResponse response, QString usernameToSave, QString emailToSave,
                                     bool saveCredentials);
    static QString passwordFailureText(const std::exception_ptr &error);
    void handleLoginError(const std::exception_ptr &error, std::optional<QString> defaultErrorMessage,
                          bool isVerificationCode);
    void showTelegramDialog();
    void showRecoveryToast(const api::AccountRecoveryAdvisory &advisory);

    core::AppRouter &m_router;
    LoginPageServices m_services;
    core::Logger &m_log;
    LoginFormNotifier m_form;
    std::unique_ptr<LoginController> m_controller;
    std::unique_ptr<TelegramLoginController> m_telegram;
    LoginMethodsState m_methods;
    bool m_methodsLoading = true;
    bool m_started = false;
    std::optional<QString> m_pendingTelegramToken;
    QPointer<TelegramVerificationCodeDialog> m_telegramDialog;
    QPointer<QDialog> m_passkeyDialog;
    // Passkey quick login is never possible on the desktop.
    bool m_passkeyQuickLoginCapable = false;
    bool m_showPasskeyQuickLoginPanel = false;

    QWidget *m_content = nullptr;
    core::IconLabel *m_logo = nullptr;
    core::IconLabel *m_noticeIcon = nullptr;
    bool m_symbolsRestylePending = false;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    QFrame *m_notice = nullptr;
    QLabel *m_noticeText = nullptr;
    QFrame *m_errorBox = nullptr;
    QLabel *m_errorText = nullptr;
    // E-mail form.
    QWidget *m_emailForm = nullptr;
    core::AppTextField *m_emailField = nullptr;
    QLabel *m_codeHelp = nullptr;
    core::AppTextField *m_codeField = nullptr;
    QLabel *m_codeValidity = nullptr;
    QPushButton *m_resendButton = nullptr;
    QPushButton *m_sendCodeButton = nullptr;
    QPushButton *m_switchToPasswordButton = nullptr;
    QPushButton *m_emailLoginButton = nullptr;
    // Password form.
    QWidget *m_passwordForm = nullptr;
    core::AppTextField *m_usernameField = nullptr;
    core::AppTextField *m_passwordField = nullptr;
    QToolButton *m_visibilityToggle = nullptr;
    QCheckBox *m_rememberMe = nullptr;
    QPushButton *m_forgotButton = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_switchToEmailButton = nullptr;
    // Other methods.
    QWidget *m_thirdParty = nullptr;
    QLabel *m_methodsLoadingText = nullptr;
    QWidget *m_dividerTop = nullptr;
    QLabel *m_orTop = nullptr;
    QWidget *m_dividerBottom = nullptr;
    QLabel *m_orBottom = nullptr;
    QWidget *m_googleView = nullptr;
    QPushButton *m_googleButton = nullptr;
    QWidget *m_telegramView = nullptr;
    QPushButton *m_telegramButton = nullptr;
    QWidget *m_walletView = nullptr;
    QPushButton *m_walletButton = nullptr;
    QWidget *m_passkeyView = nullptr;
    QPushButton *m_passkeyButton = nullptr;
    // Bottom.
    QLabel *m_noAccount = nullptr;
    QPushButton *m_registerButton = nullptr;
    QPushButton *m_guestButton = nullptr;
    QLabel *m_version = nullptr;
    core::CoroutineScope m_load;    // the saved values and the sign-in methods
    core::CoroutineScope m_actions; // the sign-ins
};

} // namespace porlu::features::auth
