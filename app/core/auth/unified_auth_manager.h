#pragma once

#include "core/auth/login_response.h"
#include "core/auth/session_services.h"

#include <QCoroTask>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

namespace porlu::core {

class AuthMonitor;
class AuthPerformanceMonitor;
class AuthRetryManager;
class AuthService;
class AuthState;
class ISessionStreams;
class Logger;
class TokenManager;
class UserPreferences;

// Opens the event stream for a new user and checks that it came up.
class SseManager : public QObject
{
    Q_OBJECT

public:
    explicit SseManager(SessionLinks session, QObject *parent = nullptr);
    // Throws "Failed to establish SSE connection" when neither the first nor the second check sees it.
    QCoro::Task<> connect(QString token, QString userId);

private:
    QCoro::Task<> establish(QString token, QString userId);

    SessionLinks m_session;
    Logger &m_log;
};

// What the sign-in facade drives.
struct UnifiedAuthServices {
    AuthService &authService;
    UserPreferences &preferences;
    AuthState &authState;
    TokenManager &tokens;
    SseManager &sse;
    AuthRetryManager &retry;
    AuthMonitor &monitor;
    AuthPerformanceMonitor &performance;
    SessionLinks session;
};

// The facade of the sign-in controllers: every road with retries, monitoring, one shared state update, a
// background start of the stream and the services, and a result that never raises.
class UnifiedAuthManager : public QObject
{
    Q_OBJECT

public:
    explicit UnifiedAuthManager(UnifiedAuthServices services, QObject *parent = nullptr);

    QCoro::Task<AuthResult> login(QString username, QString password);
    QCoro::Task<AuthResult> loginWithEmailVerificationCode(QString email, QString code);
    QCoro::Task<AuthResult> verifyTelegramBotCode(QString loginToken, QString code);
    QCoro::Task<AuthResult> getTokenByTokenId(QString tokenId);
    QCoro::Task<AuthResult> sendEmailLoginVerificationCode(QString email);
    // Raises the error of the Telegram service.
    QCoro::Task<QMap<QString, QString>> generateTelegramBotLoginToken(QString redirectUri);
    QCoro::Task<bool> isLoggedIn();

private:
    enum class Road {
        Password,
        EmailCode,
        TelegramCode,
        OAuth2
    };
    struct RoadNames;
    static const RoadNames &namesOf(Road road);

    QCoro::Task<AuthResult> signIn(Road road, QString first, QString second);
    // The road's sign-in and state update; signIn reports its failure.
    QCoro::Task<AuthResult> signInSteps(Road road, QString first, QString second);
    QCoro::Task<LoginResponse> callService(Road road, QString first, QString second);
    QCoro::Task<int> updateAllStates(LoginResponse response); // gives 0
    QCoro::Task<> storeSignInStates(LoginResponse response);
    QCoro::Task<> clearPreviousUserRecord();
    QCoro::Task<> storeRoleAndProfile(QString role);
    QCoro::Task<> handleLoginError();
    QCoro::Task<> clearLoginState();
    QCoro::Task<> logAuthState(QString label);
    QCoro::Task<QString> tokenStateLine();
    QCoro::Task<QString> storedStateLine();
    void initializeBackgroundServices(LoginResponse response);
    static QCoro::Task<> runBackground(QPointer<UnifiedAuthManager> self, QString token, QString userId);
    static QCoro::Task<> retryTick(QPointer<UnifiedAuthManager> self, QPointer<QTimer> timer, QString token,
                                   QString userId);
    static QCoro::Task<int> connectCounted(SseManager *sse, QString token, QString userId);
    static QCoro::Task<int> sendCodeCounted(AuthService *service, QString email);

    SessionLinks m_session;
    AuthService &m_authService;
    UserPreferences &m_preferences;
    AuthState &m_authState;
    TokenManager &m_tokens;
    SseManager &m_sse;
    AuthRetryManager &m_retry;
    AuthMonitor &m_monitor;
    AuthPerformanceMonitor &m_performance;
    Logger &m_log;
};

} // namespace porlu::core
