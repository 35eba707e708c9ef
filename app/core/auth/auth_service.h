#pragma once

#include "core/async/coroutine_scope.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/login_response.h"
#include "core/auth/session_services.h"

#include "porlu/api/log_text.h"

#include <QCoroTask>

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::api {
class AuthApi;
class AuthPasskeyApi;
class VerificationCodeLoginApi;
class WalletConnectApi;
struct UserProfileUpdateParam;
struct BindOAuthParam;
struct EmailLoginSendCodeRequest;
struct LoginBindingsResponse;
struct LoginResult;
struct UserInfo;
} // namespace porlu::api

namespace porlu::core {

class AccountBindingService;
class AvatarProvider;
class IKeyValueStore;
class Logger;
class OAuth2Service;
class OAuthAuthService;
class ProfileCacheService;
class TelegramAuthService;
class TokenManager;
class TokenRefreshService;
class UserPreferences;
class WalletConnectService;

// What the account service uses. The first three are taken when it is built; the rest are looked up when
// a step needs them, as some are built after this service and some only for their own sign-in road. A
// missing optional one (null) is skipped.
struct AuthServiceDependencies {
    api::AuthApi &authApi;
    UserPreferences &preferences;
    TokenRefreshService &refreshService;
    SessionLinks session;
    std::function<TokenManager *()> tokens;
    std::function<AvatarProvider *()> avatar;
    std::function<IKeyValueStore &()> store;
    std::function<api::VerificationCodeLoginApi &()> verificationCodeLoginApi;
    std::function<api::AuthPasskeyApi &()> passkeyApi;
    std::function<WalletConnectService &()> wallet;
    std::function<api::WalletConnectApi *()> walletApi;
    std::function<TelegramAuthService &()> telegram;
    std::function<OAuth2Service &()> oauth2;
    std::function<OAuthAuthService &()> externalRegister;
    std::function<ProfileCacheService &()> profileCache;
    std::function<AccountBindingService &()> bindings;
    // Whether the program's window is up: after a sign-in the app-wide services restart only under it.
    std::function<bool()> windowShown;
};

// E-mail verification, verification codes, password reset and change.
class ProfileCacheService
{
public:
    explicit ProfileCacheService(api::AuthApi &authApi);
    QCoro::Task<> verifyEmail(QString email, QString code);
    QCoro::Task<> resendVerificationEmail(QString email);
    QCoro::Task<> sendVerificationCode(QString email);
    QCoro::Task<> verifyCode(QString email, QString code);
    QCoro::Task<> resetPasswordWithCode(QString email, QString code);
    QCoro::Task<> resetPassword(QString resetToken, QString newPassword);
    QCoro::Task<> changePassword(QString oldPassword, QString newPassword);

private:
    api::AuthApi &m_authApi;
    Logger &m_log;
};

// Login bindings, e-mail and OAuth bindings.
class AccountBindingService
{
public:
    explicit AccountBindingService(api::AuthApi &authApi);
    QCoro::Task<std::optional<api::LoginBindingsResponse>> getLoginBindings();
    QCoro::Task<> bindEmail(QString email, QString code);
    QCoro::Task<> bindOAuth(api::BindOAuthParam param);
    QCoro::Task<> unbindOAuth(QString provider);

private:
    api::AuthApi &m_authApi;
    Logger &m_log;
};

// The account service: every sign-in method, the signed-in user's record, profile editing, sign-out.
class AuthService
    : public QObject
    , public IAuthService
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    static constexpr qint64 kProfileCacheSeconds = 300;

    explicit AuthService(AuthServiceDependencies dependencies, Clock clock = {}, QObject *parent = nullptr);

    // Sign-in.
    QCoro::Task<LoginResponse> login(QString username, QString password);
    QCoro::Task<> sendEmailLoginVerificationCode(QString email);
    QCoro::Task<LoginResponse> loginWithEmailVerificationCode(QString email, QString code);
    QCoro::Task<LoginResponse> verifyTelegramBotCode(QString loginToken, QString code);
    QCoro::Task<QMap<QString, QString>> generateTelegramBotLoginToken(QString redirectUri);
    QCoro::Task<LoginResponse> getTokenByTokenId(QString tokenId);
    QCoro::Task<LoginResponse> signupWithPasskey(std::optional<QString> displayName, std::optional<QString> email,
                                                 std::optional<QString> referrer,
                                                 std::optional<QString> username) override;
    QCoro::Task<LoginResponse> loginWithPasskey() override;
    QCoro::Task<LoginResponse> loginWithDiscoverablePasskey() override;
    QCoro::Task<LoginResponse> loginWithWallet() override;
    QCoro::Task<bool> openExternalRegister() override;

    // Profile, account, sign-out.
    QCoro::Task<std::optional<api::UserInfo>> getProfile(bool forceRefresh = false) override;
    // Whether a failed profile read says the session is refused: its text form, without the stack trace a client
    // failure carries, names 401 or 403 or a missing sign-in.
    static bool isAuthenticationFailure(const std::exception_ptr &failure);
    QCoro::Task<> refreshUserInfo() override;
    void clearProfileCache();
    QCoro::Task<> updateProfile(api::UserProfileUpdateParam param);
    QCoro::Task<> logout() override;
    QCoro::Task<> verifyEmail(QString email, QString code);
    QCoro::Task<> resendVerificationEmail(QString email);
    QCoro::Task<> sendVerificationCode(QString email) override;
    QCoro::Task<> verifyCode(QString email, QString code) override;
    QCoro::Task<> resetPasswordWithCode(QString email, QString code) override;
    QCoro::Task<> resetPassword(QString resetToken, QString newPassword);
    QCoro::Task<> changePassword(QString oldPassword, QString newPassword);
    QCoro::Task<std::optional<api::LoginBindingsResponse>> getLoginBindings();
    QCoro::Task<> bindEmail(QString email, QString code);
    QCoro::Task<> bindOAuth(api::BindOAuthParam param);
    QCoro::Task<> unbindOAuth(QString provider);

    bool isLoggingOut() const { return m_loggingOut; }
    bool hasCachedProfile() const { return m_cachedUser.has_value(); }

private:
    // The steps of the sign-in roads and of the profile calls; the public calls turn their failures into
    // the failure each road reports.
    QCoro::Task<LoginResponse> passwordLogin(QString username, QString password);
    // The signed-in user's response, none when the user has no id.
    QCoro::Task<std::optional<LoginResponse>> passwordLoginUser(api::LoginResult result, QString token);
    QCoro::Task<> sendEmailLoginCode(api::EmailLoginSendCodeRequest request);
    QCoro::Task<LoginResponse> emailCodeLogin(QString email, QString code);
    QCoro::Task<LoginResponse> telegramCodeLogin(QString loginToken, QString code);
    QCoro::Task<LoginResponse> tokenIdLogin(QString tokenId);
    QCoro::Task<std::optional<api::UserInfo>> fetchProfile();
    // The new user's record, none when it cannot be had (logged after `failureLog`).
    QCoro::Task<std::optional<api::UserInfo>> profileAfterSignIn(QString failureLog);
    QCoro::Task<> applyProfileUpdate(api::UserProfileUpdateParam param);
    QCoro::Task<> clearStoredSession();
    QCoro::Task<> clearSessionAfterLogout();

    QCoro::Task<> handOver(QString accessToken, std::optional<QString> refreshToken);
    QCoro::Task<> syncTokenAcrossApiClients(QString accessToken, QString refreshToken);
    QCoro::Task<> clearTokenAcrossApiClients();
    void cacheProfile(const api::UserInfo &user);
    QCoro::Task<> cacheAndStoreProfile(api::UserInfo user);
    void initializeBackgroundServicesAsync(QString token, QString userId);
    void fetchLatestUserInfoAsync();
    QCoro::Task<> clearSessionExtras(QString suffix);
    QCoro::Task<LoginResponse> passkeyLogin(bool discoverable);
    QCoro::Task<> logProfileDiagnostics();

    static QCoro::Task<> runBackgroundStart(QPointer<AuthService> self, QString token, QString userId);
    static QCoro::Task<> runSseRetryTick(QPointer<AuthService> self, QString token, QString userId);
    static QCoro::Task<> runLatestUserInfoFetch(QPointer<AuthService> self);

    AuthServiceDependencies m_deps;
    Clock m_clock;
    Logger &m_log;
    api::AuthApi &m_authApi;
    UserPreferences &m_preferences;
    TokenRefreshService &m_refreshService;
    bool m_loggingOut = false;
    std::optional<api::UserInfo> m_cachedUser;
    std::optional<QDateTime> m_cacheTime;
    // A profile request may answer after the service went (a test's reset of the locator).
    core::CoroutineScope m_tasks;
};

// Localised sign-in failure texts of the e-mail and Telegram roads.
LogText localizeEmailCodeError(const LogText &message);
LogText localizeTelegramCodeError(const LogText &message);

} // namespace porlu::core
