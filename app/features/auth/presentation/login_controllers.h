#pragma once

#include "core/auth/login_response.h"

#include <QCoroTask>

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <optional>

namespace porlu::api {
class LoginMethodsApi;
} // namespace porlu::api

namespace porlu::core {
class IKeyValueStore;
class ISecureStore;
class IUrlLauncher;
class Logger;
class OAuth2Service;
class UnifiedAuthManager;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::auth {

// What the sign-in views show besides the text fields.
struct LoginFormState {
    bool isLoading = false;
    bool obscurePassword = true;
    bool rememberMe = false;
    bool useEmailLogin = true;
    bool emailCodeSent = false;
    std::optional<QString> errorMessage;
    QString appVersion;
    int emailCountdown = 0;

    struct Changes {
        std::optional<bool> isLoading, obscurePassword, rememberMe, useEmailLogin, emailCodeSent;
        std::optional<QString> errorMessage, appVersion;
        std::optional<int> emailCountdown;
        bool clearError = false;
    };
    LoginFormState copyWith(const Changes &changes) const;
};

// Holds the sign-in form's state and the one e-mail countdown timer.
class LoginFormNotifier : public QObject
{
    Q_OBJECT

public:
    explicit LoginFormNotifier(QObject *parent = nullptr);
    ~LoginFormNotifier() override;

    const LoginFormState &state() const { return m_state; }

    void setLoading(bool value);
    void setError(QString message);
    void clearError();
    void setRememberMe(bool value);
    void togglePasswordVisibility();
    void switchToEmailLogin();
    void switchToUsernamePassword();
    void setEmailCodeSent();
    void startEmailCountdown();
    void resetEmailCountdown();
    void setAppVersion(QString version);

    // One countdown tick (the timer calls it every second).
    void tick();
    bool isCountdownRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void changed();

private:
    void publish(LoginFormState next);

    LoginFormState m_state;
    QTimer m_timer;
};

struct LoginMethodsState {
    bool googleAvailable = false;
    bool telegramBotAvailable = false;
    bool walletConnectAvailable = false;
};

// Which other sign-in methods the server offers; never fails (all false on any failure).
// The pages own these controllers and may close while a call waits: every call takes the process-wide
// services it uses into locals before its first wait and never touches the controller after it.
class LoginMethodsController
{
public:
    explicit LoginMethodsController(api::LoginMethodsApi &api);
    QCoro::Task<LoginMethodsState> loadAvailableLoginMethods();

private:
    api::LoginMethodsApi &m_api;
    core::Logger &m_log;
};

class EmailVerificationController
{
public:
    // "MM:SS", minutes padded to at least two digits.
    static QString formatCountdown(int seconds);
};

// What the sign-in controller uses: the sign-in manager, the remembered values and Google in the browser.
struct LoginServices {
    core::UnifiedAuthManager &manager;
    core::UserPreferences &preferences;
    core::OAuth2Service &oauth2;
    core::ISecureStore &secureStore;
    core::IKeyValueStore &store;
};

class LoginController
{
public:
    explicit LoginController(LoginServices services);

    QCoro::Task<core::LoginResponse> loginWithUsernamePassword(QString username, QString password);
    QCoro::Task<core::LoginResponse> loginWithEmailVerificationCode(QString email, QString code);
    QCoro::Task<> sendEmailVerificationCode(QString email);
    QCoro::Task<> loginWithGoogle();
    QCoro::Task<std::optional<QVariantMap>> loadSavedCredentials();
    QCoro::Task<std::optional<QString>> loadSavedEmail();
    QCoro::Task<std::optional<QString>> loadSavedUsername();
    // Stores what is to be remembered; never fails. A password sign-in without "remember me" forgets a
    // password remembered before.
    QCoro::Task<> handleLoginSuccess(core::LoginResponse response, QString emailToSave, std::optional<QString> password,
                                     bool saveCredentials, QString usernameToSave);

private:
    static QCoro::Task<> forgetRememberedPassword(core::ISecureStore &secureStore, core::IKeyValueStore &store);

    LoginServices m_services;
    core::Logger &m_log;
};

struct TelegramOpenResult {
    bool success = false;
    std::optional<QString> errorMessage;
};

struct TelegramLoginServices {
    core::UnifiedAuthManager &manager;
    core::IUrlLauncher &urlLauncher;
};

class TelegramLoginController
{
public:
    explicit TelegramLoginController(TelegramLoginServices services);

    // {"loginToken", "deepLink"}.
    QCoro::Task<QMap<QString, QString>> generateLoginToken();
    // Opens only https and tg addresses.
    TelegramOpenResult openTelegram(const QString &deepLink);
    QCoro::Task<core::LoginResponse> verifyCode(QString loginToken, QString code);

private:
    TelegramLoginServices m_services;
    core::Logger &m_log;
};

} // namespace porlu::features::auth
