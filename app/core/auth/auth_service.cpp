/*
 * Signs users in by password, e-mail code, Telegram code, OAuth2 token id or wallet, starts the
 * passkey roads, and ends sessions again. The roads that obtain a token check the server's answer
 * first, then hand the tokens over, which also wipes the previous user's profile, and after that
 * store the new id and profile and schedule the background start. The profile lives twice, in a
 * timed memory cache and in the preferences, and getProfile is the gate to both. Logout raises a
 * flag that turns getProfile away while stored tokens, headers, caches and the event stream are
 * taken down. Detached work holds the service through a guarded pointer, because it may still be
 * running when the service is destroyed.
 */
#include "core/auth/auth_service.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_errors.h"
#include "core/auth/external_register_service.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/session_services.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/auth/telegram_auth_service.h"
#include "core/auth/token_manager.h"
#include "core/providers/avatar_provider.h"
#include "core/services/jwt_token_service.h"
#include "core/services/key_value_store.h"
#include "core/services/placeholder_platform_services.h"
#include "core/services/token_refresh_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/auth_passkey_api.h"
#include "porlu/api/api/verification_code_login_api.h"
#include "porlu/api/api/wallet_connect_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace porlu::core {

namespace {

// One key for adding, removing and reading the header, so the three uses can't drift apart.
const QString kAuthorization = QStringLiteral("Authorization");

// An optional collaborator: null when it has no lookup or the lookup finds none.
template<class T>
T *lookUp(const std::function<T *()> &find)
{
    return find ? find() : nullptr;
}

// Suspends the calling coroutine without blocking the thread. The timer lives in this coroutine's
// frame, so it exists until the wait is over; it needs a running event loop to fire.
QCoro::Task<> sleepMs(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// Maps text without content to "absent", so that optional request fields are left out instead of
// being sent blank: "  ann " becomes "ann", while "   " and "" become none.
std::optional<QString> trimmedOrNone(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Flattens two levels of absence: no user and a user without a home page both give none, so the
// sign-in roads needn't tell them apart.
std::optional<api::UserInfoDefaultHomePageEnum> homePageOf(const std::optional<api::UserInfo> &user)
{
    return user ? user->defaultHomePage : std::nullopt;
}

std::optional<api::AccountRecoveryAdvisory> advisoryOf(const std::optional<api::UserInfo> &user)
{
    return user ? user->recoveryAdvisory : std::nullopt;
}

// No user, a user without a role and an empty role all end as "USER". A profile that could not be
// fetched therefore still yields a usable role for the sign-in answer.
QString roleOf(const std::optional<api::UserInfo> &user)
{
    return user && user->role && !user->role->isEmpty() ? *user->role : u"USER"_qs;
}

// A fixed placeholder for the log line in getProfile; no call stack is inspected.
QString callerFrame()
{
    return u"Unknown caller"_qs;
}

// Awaits one account request and logs its success, or its failure, which it passes on.
QCoro::Task<> loggedCall(Logger &log, QCoro::Task<> call, QString success, QString failure)
{
    // The exception is caught as a value so that it can be logged before it goes on. Both texts
    // are built by the caller up front, whichever outcome follows.
    const auto done = co_await attempt(std::move(call));
    if (!done) {
        log.severe(failure + done.describeForLog());
        // Throws the original exception, so the success line below is not reached and callers see
        // the API's own error type.
        done.rethrowIfFailed();
    }
    log.info(success);
}

} // namespace

// ---- ProfileCacheService and AccountBindingService ----

ProfileCacheService::ProfileCacheService(api::AuthApi &authApi)
    : m_authApi(authApi)
    , m_log(LoggerConfig::getLogger(u"ProfileCacheService"_qs))
{}

// Parameters are taken by value here and in the other coroutines: the frame keeps its own copies,
// which stay valid across a suspension even when the caller's strings are gone.
QCoro::Task<> ProfileCacheService::verifyEmail(QString email, QString code)
{
    co_await loggedCall(m_log, m_authApi.verifyEmail(email, code), u"Email verified successfully for "_qs + email,
                        u"Failed to verify email: "_qs);
}

QCoro::Task<> ProfileCacheService::resendVerificationEmail(QString email)
{
    co_await loggedCall(m_log, m_authApi.resendVerificationEmail(email),
                        u"Verification email resent successfully to "_qs + email,
                        u"Failed to resend verification email: "_qs);
}

QCoro::Task<> ProfileCacheService::sendVerificationCode(QString email)
{
    co_await loggedCall(m_log, m_authApi.forgotPassword(email), u"Verification code sent successfully to "_qs + email,
                        u"Failed to send verification code: "_qs);
}

QCoro::Task<> ProfileCacheService::verifyCode(QString email, QString code)
{
    co_await loggedCall(m_log, m_authApi.resetPasswordWithCode(email, code),
                        u"Verification code verified successfully for "_qs + email, u"Failed to verify code: "_qs);
}

QCoro::Task<> ProfileCacheService::resetPasswordWithCode(QString email, QString code)
{
    co_await loggedCall(m_log, m_authApi.resetPasswordWithCode(email, code),
                        u"Password reset successfully with code for "_qs + email,
                        u"Failed to reset password with code: "_qs);
}

QCoro::Task<> ProfileCacheService::resetPassword(QString resetToken, QString newPassword)
{
    api::PasswordResetParam param;
    param.oldPassword = resetToken;
    param.newPassword = newPassword;
    param.confirmNewPassword = newPassword;
    co_await loggedCall(m_log, m_authApi.resetPassword(param), u"Password reset successfully"_qs,
                        u"Failed to reset password: "_qs);
}

QCoro::Task<> ProfileCacheService::changePassword(QString oldPassword, QString newPassword)
{
    api::ChangePasswordParam param;
    param.oldPassword = oldPassword;
    param.newPassword = newPassword;
    // The one new password fills both fields, so a confirmation typed by the user has to be
    // compared before this call; a mismatch can't show up here.
    param.confirmNewPassword = newPassword;
    co_await loggedCall(m_log, m_authApi.changePassword(param), u"Password changed successfully"_qs,
                        u"Failed to change password: "_qs);
}

AccountBindingService::AccountBindingService(api::AuthApi &authApi)
    : m_authApi(authApi)
    , m_log(LoggerConfig::getLogger(u"AccountBindingService"_qs))
{}

// Does by hand what loggedCall does for requests without a result, because the answer has to be
// returned. An empty answer counts as success and reaches the caller as none.
QCoro::Task<std::optional<api::LoginBindingsResponse>> AccountBindingService::getLoginBindings()
{
    auto bindings = co_await attempt(m_authApi.getLoginBindings());
    if (!bindings) {
        m_log.severe(u"Failed to get login bindings: "_qs + bindings.describeForLog());
        std::rethrow_exception(bindings.failure());
    }
    m_log.info(u"Login bindings retrieved successfully"_qs);
    co_return std::move(*bindings);
}

QCoro::Task<> AccountBindingService::bindEmail(QString email, QString code)
{
    api::BindEmailParam param;
    param.email = email;
    param.verificationCode = code;
    co_await loggedCall(m_log, m_authApi.bindEmail(param), u"Email bound successfully"_qs,
                        u"Failed to bind email: "_qs);
}

QCoro::Task<> AccountBindingService::bindOAuth(api::BindOAuthParam param)
{
    co_await loggedCall(m_log, m_authApi.bindOAuth(param), u"OAuth account bound successfully"_qs,
                        u"Failed to bind OAuth account: "_qs);
}

QCoro::Task<> AccountBindingService::unbindOAuth(QString provider)
{
    co_await loggedCall(m_log, m_authApi.unbindOAuth(provider), u"OAuth account unbound successfully: "_qs + provider,
                        u"Failed to unbind OAuth account: "_qs);
}

// ---- AuthService ----

AuthService::AuthService(AuthServiceDependencies dependencies, Clock clock, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_log(LoggerConfig::getLogger(u"AuthService"_qs))
    , m_authApi(m_deps.authApi)
    , m_preferences(m_deps.preferences)
    , m_refreshService(m_deps.refreshService)
{}

// Profile and time are set as a pair and reset as a pair, because getProfile treats the cache as
// valid when both are present and the time is recent. The time comes from the injected clock, the
// same one the age check reads.
void AuthService::cacheProfile(const api::UserInfo &user)
{
    m_cachedUser = user;
    m_cacheTime = m_clock();
}

// Memory is updated before the preferences. If the write throws, the exception reaches the caller
// but the new profile is already in the memory cache.
QCoro::Task<> AuthService::cacheAndStoreProfile(api::UserInfo user)
{
    cacheProfile(user);
    co_await m_preferences.setUserInfo(user.toJson());
}

// Makes the API clients send the new token. The token manager does this when one is registered;
// without one, or when it fails, at least the AuthApi client gets the bearer header, so its own
// requests stay authenticated. A failing manager is logged and doesn't fail the sign-in.
QCoro::Task<> AuthService::syncTokenAcrossApiClients(QString accessToken, QString refreshToken)
{
    TokenManager *tokens = lookUp(m_deps.tokens);
    if (!tokens) {
        m_authApi.apiClient.addDefaultHeader(kAuthorization, u"Bearer "_qs + accessToken);
        co_return;
    }
    const auto synced = co_await attempt(tokens->setTokens(accessToken, refreshToken));
    if (!synced) {
        m_log.warning(u"⚠️ 同步 Token 到 API clients 失敗，保留 AuthApi header: "_qs
                      + synced.describeForLog());
        m_authApi.apiClient.addDefaultHeader(kAuthorization, u"Bearer "_qs + accessToken);
    }
}

// Counterpart of syncTokenAcrossApiClients with the same fallback: if the manager is absent or
// fails, the header is removed from the AuthApi client directly. Without that, its next request
// would still carry the old bearer token.
QCoro::Task<> AuthService::clearTokenAcrossApiClients()
{
    TokenManager *tokens = lookUp(m_deps.tokens);
    if (!tokens) {
        m_authApi.apiClient.defaultHeaderMap().remove(kAuthorization);
        co_return;
    }
    const auto cleared = co_await attempt(tokens->clearTokens());
    if (!cleared) {
        m_log.warning(u"⚠️ 清除 API clients Token 失敗，至少清除 AuthApi header: "_qs
                      + cleared.describeForLog());
        m_authApi.apiClient.defaultHeaderMap().remove(kAuthorization);
    }
}

// Moves the session to a new token pair and drops what belonged to the previous user. The sign-in
// roads call it before they store an id or a profile: called afterwards, it would erase the
// profile just stored. Failures in storing tokens directly or clearing the user info reach the
// caller; avatar and unread-state failures are logged and the sign-in goes on.
QCoro::Task<> AuthService::handOver(QString accessToken, std::optional<QString> refreshToken)
{
    // The server may send no refresh token; from here on that is an empty string, not an absent
    // value.
    const QString refresh = refreshToken.value_or(QString());
    // The token manager stores the pair and hands it to the refresh service; without one it goes there here.
    if (!lookUp(m_deps.tokens))
        co_await m_refreshService.setTokens(accessToken, refresh);
    // Runs with and without a token manager: with one it stores and spreads the pair, without one
    // it sets the AuthApi header after the refresh service has received the pair above.
    co_await syncTokenAcrossApiClients(accessToken, refresh);
    clearProfileCache();
    co_await m_preferences.clearUserInfo();
    if (auto *avatar = lookUp(m_deps.avatar)) {
        const auto refreshed = co_await attempt(avatar->refreshAvatarOnUserSwitch());
        if (!refreshed)
            m_log.warning(u"Failed to refresh avatar provider: "_qs + refreshed.describeForLog());
    }
    // Unread counts in the running services belong to the user before, so they are dropped at the
    // switch. The call is synchronous, hence attemptNow instead of an awaited attempt.
    if (auto *services = m_deps.session.servicesNow()) {
        const auto cleared = attemptNow([services] { services->clearChatUnreadStateOnUserSwitch(); });
        if (!cleared)
            m_log.warning(u"Failed to clear chat unread state: "_qs + cleared.describeForLog());
    }
}

// Returns at once; the fetch starts after the delay in AuthTimings, so the sign-in that calls it
// doesn't wait for a second request.
void AuthService::fetchLatestUserInfoAsync()
{
    m_log.info(u"🔄 開始異步獲取最新用戶資訊..."_qs);
    // Two guards cover two phases. With `this` as the timer's context the tick is dropped if the
    // service dies before it; the guarded pointer covers the detached task, which may be suspended
    // when the service dies.
    QPointer<AuthService> self(this);
    QTimer::singleShot(AuthTimings::current().profileRefreshDelayMs, this,
                       [self] { startDetached(runLatestUserInfoFetch(self), u"AuthService latest user info"_qs); });
}

// Takes the service as a guarded pointer and tests it again after each await, since the service
// may have been destroyed during the suspension. A failure is logged and goes no further: the
// profile from the sign-in answer stays in use.
QCoro::Task<> AuthService::runLatestUserInfoFetch(QPointer<AuthService> self)
{
    if (!self)
        co_return;
    // Must bypass the cache: the sign-in has just cached the profile from its own answer, and an
    // unforced call would return that copy instead of asking the server.
    const auto user = co_await attempt(self->getProfile(true));
    if (!self)
        co_return;
    if (!user) {
        self->m_log.warning(u"⚠️ 異步獲取最新用戶資訊失敗: "_qs + user.describeForLog());
        self->m_log.warning(u"🔄 將繼續使用登入響應中的用戶資訊"_qs);
        co_return;
    }
    // No exception but no user either: getProfile answers this way while a logout is running, and
    // there is nothing to store then.
    if (!*user) {
        self->m_log.warning(u"⚠️ 異步獲取用戶資訊返回空值"_qs);
        co_return;
    }
    const auto stored = co_await attempt(self->cacheAndStoreProfile(**user));
    if (!self)
        co_return;
    if (stored)
        self->m_log.info(u"✅ 用戶資訊緩存已更新為最新版本"_qs);
    else
        self->m_log.warning(u"⚠️ 異步獲取最新用戶資訊失敗: "_qs + stored.describeForLog());
}

// Schedules the event stream and the global services for the new session and returns at once.
// Token and id are copied into the callback, so it works with the values of this sign-in whatever
// the stores hold by then.
void AuthService::initializeBackgroundServicesAsync(QString token, QString userId)
{
    m_log.info(u"🚀 開始後台服務初始化..."_qs);
    QPointer<AuthService> self(this);
    QTimer::singleShot(AuthTimings::current().backgroundStartDelayMs, this, [self, token, userId] {
        startDetached(runBackgroundStart(self, token, userId), u"AuthService background start"_qs);
    });
}

// Starts the stream first and the global services second, one after the other. A failed stream is
// logged and gets one later retry, but doesn't keep the services from being reinitialized.
QCoro::Task<> AuthService::runBackgroundStart(QPointer<AuthService> self, QString token, QString userId)
{
    if (!self)
        co_return;
    // The links are copied into the frame, so looking up the streams and services doesn't depend
    // on the service object still being there.
    const SessionLinks session = self->m_deps.session;
    Logger &log = self->m_log;
    // Event stream.
    if (auto *streams = session.streamsNow()) {
        const auto started = co_await attempt(streams->initializeForUser(userId));
        if (!started && self) {
            log.warning(u"⚠️ 後台SSE連接失敗: "_qs + started.describeForLog());
            // One more hand-over after the interval; the stream service answers it from its own back-off.
            auto *timer = new QTimer(self);
            // One tick and no repetition: a session that fails again is not handed over a third
            // time from here.
            timer->setSingleShot(true);
            timer->setInterval(AuthTimings::current().sseRetryIntervalMs);
            // The service is the timer's parent and deletes it on destruction. The guarded pointer
            // lets the callback notice a timer that is already gone.
            QPointer<QTimer> guard(timer);
            QObject::connect(timer, &QTimer::timeout, self, [self, token, userId, guard] {
                if (!guard || !self)
                    return;
                // The tick hands the session to the stream again; the stream only logs a failed connect.
                const auto handed = attemptNow([&] {
                    if (auto *s = self->m_deps.session.streamsNow()) {
                        s->updateToken(token);
                        s->updateUserId(userId);
                    }
                    guard->deleteLater();
                });
                if (handed)
                    self->m_log.info(u"✅ SSE重連成功"_qs);
                else
                    self->m_log.warning(u"⚠️ SSE重連失敗: "_qs + handed.describeForLog());
            });
            // The timer runs on its own from here; the function goes on to the global services
            // without waiting for the retry.
            timer->start();
        }
    } else {
        log.info(u"ℹ️ No event stream registered; background stream start skipped"_qs);
    }
    if (!self)
        co_return;
    // Reached with or without a working stream. If no services are registered at this moment, the
    // step is skipped silently.
    if (auto *services = session.servicesNow()) {
        const auto restarted = co_await attempt(services->reinitialize());
        if (!restarted && self)
            log.warning(u"⚠️ 後台全局服務重新初始化失敗: "_qs + restarted.describeForLog());
    }
    if (self)
        log.info(u"✅ 所有後台服務初始化完成"_qs);
}

// Wraps any failure of the password road into one AuthException. The readable text goes through
// logPreview with kFailureTextChars, and the original exception travels along as the second
// argument, so callers can still inspect the cause.
QCoro::Task<LoginResponse> AuthService::login(QString username, QString password)
{
    auto response = co_await attempt(passwordLogin(username, password));
    if (!response) {
        const LogText text = logPreview(response.describeForLog(), kFailureTextChars);
        m_log.severe(u"Login failed: "_qs + text);
        throw AuthException(u"Login failed: "_qs + text, response.failure());
    }
    co_return std::move(*response);
}

// Up to the handover a problem fails the login. After it the session exists, so trouble with the
// user's data is logged and answered with a response that carries the token but no user details.
QCoro::Task<LoginResponse> AuthService::passwordLogin(QString username, QString password)
{
    m_log.info(u"Starting login process: "_qs + username);
    api::LoginParam param;
    param.username = username;
    param.password = password;
    const std::optional<api::LoginResult> result = co_await m_authApi.login1(param);
    // An empty token is no session either: nothing is stored, the server's answer is what failed.
    if (!result || !result->token || result->token->isEmpty()) {
        m_log.warning(u"Login failed: no token in response"_qs);
        throw AuthException(u"Login failed: no token received"_qs);
    }
    // Copied out because the token is needed for the handover, the user step and the fallback
    // response alike.
    const QString token = *result->token;
    co_await handOver(token, result->refreshToken);

    // Prepared before the user data is read, since two later branches return it: the one where
    // that step throws and the one where it finds no usable user.
    LoginResponse fallback;
    fallback.token = token;
    const auto response = co_await attempt(passwordLoginUser(*result, token));
    if (!response) {
        m_log.warning(u"獲取用戶資訊失敗，使用默認角色"_qs);
        co_return fallback;
    }
    // None here means that no user with an id was found, and in that case passwordLoginUser
    // returned before scheduling the background start. The services are therefore reinitialized
    // directly below.
    if (*response) {
        const LoginResponse ok = **response;
        co_return ok;
    }
    m_log.warning(u"⚠️ [AUTH_SERVICE] User info retrieval failed, but proceeding with global services "
                  "reinitialization..."_qs);
    // A missing windowShown callback counts as "not shown", so the restart is skipped and logged
    // in that case too.
    if (m_deps.windowShown && m_deps.windowShown()) {
        if (auto *services = m_deps.session.servicesNow()) {
            const auto restarted = co_await attempt(services->reinitialize());
            if (!restarted)
                m_log.warning(u"⚠️ [AUTH_SERVICE] Global services reinitialization failed (fallback), but "
                              "login continues: "_qs
                              + restarted.describeForLog());
        }
    } else {
        m_log.warning(u"⚠️ [AUTH_SERVICE] Context is not mounted, skipping global services reinitialization"_qs);
    }
    co_return fallback;
}

// Completes a password sign-in with user data, from the answer if it has any, else from the
// server. Returns none when there is no user or the user has no id, because the stored id and the
// background start depend on it. Exceptions go to passwordLogin, which turns them into its
// fallback.
QCoro::Task<std::optional<LoginResponse>> AuthService::passwordLoginUser(api::LoginResult result, QString token)
{
    std::optional<api::UserInfo> user;
    const bool fromAnswer = result.userInfo.has_value();
    if (fromAnswer) {
        user = result.userInfo;
        m_log.info(u"✅ 登入響應包含用戶資訊，使用臨時資訊完成登入"_qs);
        // The user data in the answer is provisional. It is stored further down so the sign-in can
        // finish, and this delayed fetch replaces it with the server's current profile.
        fetchLatestUserInfoAsync();
    } else {
        m_log.warning(u"⚠️ 登入響應不包含用戶資訊，降級調用 getProfile()"_qs);
        // Without user data in the answer the sign-in has to wait for a request; forcing it skips
        // the cache.
        user = co_await getProfile(true);
    }
    if (!user || !user->id)
        co_return std::nullopt;
    co_await m_preferences.setUserId(*user->id);
    // A profile that came through getProfile was already cached and written to the preferences by
    // fetchProfile. The one from the answer has to be stored here.
    if (fromAnswer) {
        co_await cacheAndStoreProfile(*user);
        m_log.info(u"✅ 使用登入響應中的用戶資訊作為臨時緩存"_qs);
    }
    const QString id = QString::number(*user->id);
    initializeBackgroundServicesAsync(token, id);
    LoginResponse ok;
    ok.token = token;
    ok.userRole = roleOf(user);
    ok.userId = id;
    ok.defaultHomePage = user->defaultHomePage;
    // The advisory of the sign-in answer itself wins; the one inside the user record fills in when
    // the answer has none.
    ok.recoveryAdvisory = result.recoveryAdvisory ? result.recoveryAdvisory : user->recoveryAdvisory;
    co_return ok;
}

// Asks for a code and decides from the HTTP status whether it was sent. A failure that isn't an
// ApiException is rethrown as it came; an ApiException becomes an AuthException with the server's
// message, unless the second look at the status shows success.
QCoro::Task<> AuthService::sendEmailLoginVerificationCode(QString email)
{
    m_log.info(u"📧 [EMAIL_LOGIN] 傳送信箱登入驗證碼: "_qs + email);
    api::EmailLoginSendCodeRequest request;
    request.email = email;
    const auto sent = co_await attempt(sendEmailLoginCode(request));
    if (sent)
        co_return;
    m_log.severe(u"❌ [EMAIL_LOGIN] 傳送驗證碼失敗: "_qs + sent.describeForLog());
    const auto *refusal = sent.failureAs<api::ApiException>();
    if (!refusal)
        std::rethrow_exception(sent.failure());
    const LogText apiMessage = refusal->message();
    // These texts mean that the body could not be turned into an object, which says nothing about
    // whether the request was accepted. The request is made again and judged by its status alone:
    // a 200 or 204 ends as success, a 400 or another exception falls through to the throw.
    if (apiMessage.contains(u"deserialization"_qs) || apiMessage.contains(u"Could not find a suitable class"_qs)) {
        m_log.warning(u"⚠️ [EMAIL_LOGIN] 檢測到反序列化錯誤，重新檢查 HTTP 狀態碼"_qs);
        const auto again = co_await attempt(m_authApi.sendEmailLoginCodeWithHttpInfo(request));
        if (again && again->statusCode >= 200 && again->statusCode < 300) {
            m_log.info(u"✅ [EMAIL_LOGIN] 驗證碼傳送成功（忽略反序列化錯誤）"_qs);
            co_return;
        }
    }
    throw AuthException(apiMessage);
}

// Judges by the status range 200 to 299 and ignores the body: 204 passes, 302 and 429 throw with
// the number in the text.
QCoro::Task<> AuthService::sendEmailLoginCode(api::EmailLoginSendCodeRequest request)
{
    const api::HttpResponse response = co_await m_authApi.sendEmailLoginCodeWithHttpInfo(request);
    if (response.statusCode >= 200 && response.statusCode < 300) {
        m_log.info(u"✅ [EMAIL_LOGIN] 驗證碼傳送成功 (HTTP "_qs + QString::number(response.statusCode) + u")"_qs);
        co_return;
    }
    m_log.warning(u"⚠️ [EMAIL_LOGIN] 驗證碼傳送失敗 (HTTP "_qs + QString::number(response.statusCode)
                  + u")"_qs);
    throw AuthException(u"Failed to send verification code (HTTP "_qs + QString::number(response.statusCode) + u")"_qs);
}

// Turns a server message into a sentence for the user; the first match wins, so the order decides
// when a message fits several tests. "Verification code EXPIRED" is lower-cased, misses the first
// test and matches "expired" in the second, while "Invalid or expired verification code" is
// already caught by the first. New patterns must be written in lower case.
LogText localizeEmailCodeError(const LogText &message)
{
    const LogText m = message.toLower();
    if (m.contains(u"驗證碼錯誤"_qs)
        || (m.contains(u"verification code"_qs)
            && (m.contains(u"invalid"_qs) || m.contains(u"wrong"_qs) || m.contains(u"incorrect"_qs))))
        return u"Invalid verification code. Please enter it again."_qs;
    if (m.contains(u"驗證碼過期"_qs) || m.contains(u"expired"_qs) || m.contains(u"已過期"_qs))
        return u"The verification code has expired. Please resend it."_qs;
    if (m.contains(u"驗證碼已使用"_qs) || m.contains(u"already used"_qs))
        return u"The verification code has already been used. Please resend it."_qs;
    if (m.contains(u"驗證碼不存在"_qs) || m.contains(u"not found"_qs))
        return u"The verification code does not exist. Please resend it."_qs;
    if (m.contains(u"too many"_qs) || m.contains(u"rate limit"_qs) || m.contains(u"請求過於頻繁"_qs))
        return u"Too many requests. Please try again later."_qs;
    // An unknown message goes back as it came, in its original spelling, not in the lower-cased
    // form used for matching.
    return message;
}

// Runs from specific to general, first match wins. Unlike the e-mail variant it doesn't lower-case
// the text, so "IP" matches capitals and not "ip".
LogText localizeTelegramCodeError(const LogText &m)
{
    if (m.contains(u"登入連結已過期"_qs) || m.contains(u"已過期"_qs))
        return u"Login link expired. Please start again."_qs;
    if (m.contains(u"驗證碼已使用"_qs) || m.contains(u"已使用"_qs))
        return u"Verification code has already been used. Please start again."_qs;
    if (m.contains(u"請先在 Telegram Bot"_qs) || m.contains(u"點擊登入連結"_qs))
        return u"Please tap the login link in Telegram Bot first."_qs;
    if (m.contains(u"驗證碼錯誤"_qs))
        return u"Verification code is incorrect. Please enter it again."_qs;
    // Has to stand before the bare "不匹配" test below: "IP 地址不匹配" contains that word too and would
    // otherwise be reported as a wrong code. The same holds for the device test that follows.
    if (m.contains(u"IP 地址不匹配"_qs))
        return u"IP address does not match. Use the same device and network."_qs;
    if (m.contains(u"設備不匹配"_qs))
        return u"Device does not match. Use the same device."_qs;
    // What is left with "不匹配" here names neither the IP address nor the device in the wording
    // tested above, for example "驗證碼不匹配", and is read as a wrong code.
    if (m.contains(u"不匹配"_qs))
        return u"Verification code is incorrect. Please enter it again."_qs;
    // A looser net for messages that mention the IP address, or below it the device, without the
    // exact phrases tested earlier.
    if (m.contains(u"IP"_qs))
        return u"IP address does not match. Use the same device and network."_qs;
    if (m.contains(u"設備"_qs))
        return u"Device does not match. Use the same device."_qs;
    if (m.contains(u"已被禁用"_qs) || m.contains(u"暫停"_qs))
        return u"Account has been disabled or suspended."_qs;
    return u"Verification code check failed: "_qs + m;
}

// Runs the e-mail code road and gives each failure one form, an AuthException with a localized
// text. An ApiException contributes its message; for other failures the exception prefix is
// stripped from the description first, so that it doesn't show up in the text for the user.
QCoro::Task<LoginResponse> AuthService::loginWithEmailVerificationCode(QString email, QString code)
{
    auto response = co_await attempt(emailCodeLogin(email, code));
    if (!response) {
        m_log.severe(u"❌ [EMAIL_LOGIN] 信箱驗證碼登入失敗: "_qs + response.describeForLog());
        const auto *refusal = response.failureAs<api::ApiException>();
        const LogText message = refusal ? refusal->message() : stripExceptionPrefix(response.describeForLog());
        throw AuthException(localizeEmailCodeError(message));
    }
    co_return std::move(*response);
}

// Checks token and user id before anything is stored, so a rejected answer leaves the previous
// session data untouched. After the handover the id is stored and the background start scheduled,
// and the role is settled last.
QCoro::Task<LoginResponse> AuthService::emailCodeLogin(QString email, QString code)
{
    api::EmailLoginRequest request;
    request.email = email;
    request.verificationCode = code;
    const std::optional<api::LoginResult> result = co_await m_authApi.loginWithEmailCode(request);
    if (!result || !result->token || result->token->isEmpty()) {
        m_log.warning(u"⚠️ [EMAIL_LOGIN] 登入失敗: 響應中缺少 token"_qs);
        throw AuthException(u"Login failed: token is missing from the response"_qs);
    }
    // Without the account's id the tokens could not be checked against it: nothing is stored, the sign-in
    // fails.
    if (!result->userId || *result->userId <= 0) {
        m_log.warning(u"⚠️ [EMAIL_LOGIN] 登入失敗: 響應中缺少 userId"_qs);
        throw AuthException(u"Login failed: userId is missing from the response"_qs);
    }
    const QString token = *result->token;
    co_await handOver(token, result->refreshToken);
    const qint64 userId = *result->userId;
    co_await m_preferences.setUserId(userId);
    const QString id = QString::number(userId);
    // Can be scheduled before the role is known, because the background start needs nothing but
    // the token and the id.
    initializeBackgroundServicesAsync(token, id);

    QString role = u"USER"_qs;
    std::optional<api::UserInfo> fetched;
    // A role in the answer saves a request, and its user data is stored as the profile. Without
    // one the profile is fetched, and if that fails too, roleOf yields "USER".
    if (result->userInfo && result->userInfo->role) {
        role = *result->userInfo->role;
        m_log.info(u"✅ [EMAIL_LOGIN] 使用響應中的用戶角色: "_qs + role);
        co_await cacheAndStoreProfile(*result->userInfo);
    } else {
        fetched = co_await profileAfterSignIn(u"⚠️ 獲取用戶角色失敗，使用默認角色 USER: "_qs);
        role = roleOf(fetched);
    }
    LoginResponse response;
    response.token = token;
    response.userRole = role;
    response.userId = id;
    response.defaultHomePage = homePageOf(result->userInfo);
    response.recoveryAdvisory = fetched ? fetched->recoveryAdvisory : advisoryOf(result->userInfo);
    co_return response;
}

// Reads the profile for roads whose tokens are already handed over, so a failure becomes a warning
// and none instead of failing the sign-in. By then getProfile has already done its own error
// handling, including the clearing of tokens after an authentication error.
QCoro::Task<std::optional<api::UserInfo>> AuthService::profileAfterSignIn(QString failureLog)
{
    auto profile = co_await attempt(getProfile(true));
    if (!profile) {
        m_log.warning(failureLog + profile.describeForLog());
        co_return std::nullopt;
    }
    co_return std::move(*profile);
}

// An ApiException holds a refusal in the server's words and is translated. For other failures,
// such as a broken connection, the description is passed on behind a general prefix, since the
// patterns are made for server messages.
QCoro::Task<LoginResponse> AuthService::verifyTelegramBotCode(QString loginToken, QString code)
{
    auto response = co_await attempt(telegramCodeLogin(loginToken, code));
    if (response)
        co_return std::move(*response);
    if (const auto *refusal = response.failureAs<api::ApiException>()) {
        m_log.severe(u"❌ [AUTH_SERVICE] Telegram Bot 驗證碼驗證失敗: "_qs + refusal->message());
        throw AuthException(localizeTelegramCodeError(refusal->message()));
    }
    throw AuthException(u"Verification code check failed: "_qs + response.describeForLog());
}

// Three checks come before the handover: an envelope with data, a token that isn't empty, and a
// user id. If one fails, nothing has been stored. The answer has no role that is used here, so
// role, home page and advisory come from the fetched profile.
QCoro::Task<LoginResponse> AuthService::telegramCodeLogin(QString loginToken, QString code)
{
    api::VerifyCodeRequest request;
    request.loginToken = loginToken;
    request.verificationCode = code;
    auto &api = m_deps.verificationCodeLoginApi();
    const auto envelope = co_await api.verifyCode(request);
    if (!envelope || !envelope->data)
        throw AuthException(u"Verification code validation failed: empty response"_qs);
    // Refers into `envelope`, which lives in this coroutine's frame, so the reference stays valid
    // across the awaits below.
    const api::LoginResult &data = *envelope->data;
    if (!data.token || data.token->isEmpty())
        throw AuthException(u"Verification code response is missing token"_qs);
    if (!data.userId)
        throw AuthException(u"Verification code response is missing userId"_qs);
    const QString token = *data.token;
    co_await handOver(token, data.refreshToken);
    co_await m_preferences.setUserId(*data.userId);
    const QString id = QString::number(*data.userId);
    const std::optional<api::UserInfo> user = co_await profileAfterSignIn(u"Failed to get user profile for role: "_qs);
    initializeBackgroundServicesAsync(token, id);
    m_log.info(u"✅ [AUTH_SERVICE] Telegram Bot 驗證碼驗證成功"_qs);
    LoginResponse response;
    response.token = token;
    response.userRole = roleOf(user);
    response.userId = id;
    response.defaultHomePage = homePageOf(user);
    response.recoveryAdvisory = advisoryOf(user);
    co_return response;
}

QCoro::Task<QMap<QString, QString>> AuthService::generateTelegramBotLoginToken(QString redirectUri)
{
    auto result = co_await m_deps.telegram().generateTelegramBotLoginToken(redirectUri);
    co_return result;
}

// Wraps any failure of the road in an AuthException, so callers meet one type whether the token
// request, the handover or a store failed.
QCoro::Task<LoginResponse> AuthService::getTokenByTokenId(QString tokenId)
{
    auto response = co_await attempt(tokenIdLogin(tokenId));
    if (!response) {
        const LogText text = response.describeForLog();
        m_log.severe(u"❌ 通过 tokenId 获取 Token 失败: "_qs + text);
        throw AuthException(u"Failed to get token: "_qs + text);
    }
    co_return std::move(*response);
}

// Here the role comes from the token answer and not from the profile. The profile supplies the
// home page and the advisory, so when it can't be read those two are absent and the role stays
// correct.
QCoro::Task<LoginResponse> AuthService::tokenIdLogin(QString tokenId)
{
    const OAuth2TokenResponse token = co_await m_deps.oauth2().getTokenByTokenId(tokenId);
    co_await handOver(token.accessToken, token.refreshToken);
    co_await m_preferences.setUserId(token.userId);
    const QString id = QString::number(token.userId);
    initializeBackgroundServicesAsync(token.accessToken, id);
    m_log.info(u"✅ 通过 tokenId 获取 Token 成功"_qs);
    const std::optional<api::UserInfo> user = co_await profileAfterSignIn(u"⚠️ 获取 defaultHomePage 失败: "_qs);
    LoginResponse response;
    response.token = token.accessToken;
    response.userRole = token.userRole;
    response.userId = id;
    response.defaultHomePage = homePageOf(user);
    response.recoveryAdvisory = advisoryOf(user);
    co_return response;
}

// Asks the server for signup options and then ends in an exception on each path; no LoginResponse
// is produced. Complete options lead to the `unsupported` error, incomplete ones to an
// AuthException about the backend, which lets the caller tell the two apart.
QCoro::Task<LoginResponse> AuthService::signupWithPasskey(std::optional<QString> displayName,
                                                          std::optional<QString> email, std::optional<QString> referrer,
                                                          std::optional<QString> username)
{
    m_log.info(u"🔐 [PASSKEY] Starting WebAuthn passkey signup"_qs);
    api::PasskeySignupOptionsRequest request;
    request.username = trimmedOrNone(username);
    request.email = trimmedOrNone(email);
    // Picks the first value that is present, in the order display name, user name, e-mail, and
    // trims afterwards. With no display name and the user name "ann" it is "ann"; a display name
    // of "  " is present, wins, and is then trimmed to none.
    std::optional<QString> display = displayName ? displayName : (username ? username : email);
    request.displayName = trimmedOrNone(display);
    request.referrer = trimmedOrNone(referrer);
    const auto options = co_await m_deps.passkeyApi().startSignup(request);
    if (options && options->requestId && !options->requestId->isEmpty() && options->publicKey)
        throw PasskeyAuthException(PasskeyAuthErrorKind::unsupported,
                                   u"Passkey is only supported in a compatible browser."_qs);
    throw AuthException(u"passkey signup failed: backend returned empty options"_qs);
}

// Shared by both passkey logins. Like the signup it returns no session but throws, and the kind of
// exception tells what was missing: options from the backend, discoverable credentials, or support
// on this platform.
QCoro::Task<LoginResponse> AuthService::passkeyLogin(bool discoverable)
{
    m_log.info(u"🔐 [PASSKEY] Starting WebAuthn "_qs + (discoverable ? u"discoverable-passkey"_qs : u"passkey"_qs)
               + u" login"_qs);
    const auto options = co_await m_deps.passkeyApi().startLogin(api::PasskeyOptionsRequest{});
    if (!options || !options->requestId || options->requestId->isEmpty() || !options->publicKey)
        throw AuthException(u"passkey login failed: backend returned empty options"_qs);
    // An ordinary login stops here as unsupported once the options are complete. A discoverable
    // one does so if the server confirmed that mode; a flag that is false or missing counts as not
    // confirmed and leads to the AuthException below.
    if (!discoverable || options->discoverableCredentialLogin.value_or(false))
        throw PasskeyAuthException(PasskeyAuthErrorKind::unsupported,
                                   u"Passkey is only supported in a compatible browser."_qs);
    throw AuthException(u"passkey login failed: backend did not return discoverable credential options"_qs);
}

QCoro::Task<LoginResponse> AuthService::loginWithPasskey()
{
    auto response = co_await passkeyLogin(false);
    co_return response;
}

QCoro::Task<LoginResponse> AuthService::loginWithDiscoverablePasskey()
{
    auto response = co_await passkeyLogin(true);
    co_return response;
}

// Runs the wallet handshake and reads the answer from loose JSON, so each value is checked or
// given a default on its own. Reading and parsing are finished before the handover; a token that
// is missing or empty ends the login before anything is stored.
QCoro::Task<LoginResponse> AuthService::loginWithWallet()
{
    m_log.info(u"🔗 [WALLET] Starting Web3 wallet login handshake"_qs);
    // The wallet itself is required, whereas its API is an optional collaborator and may be passed
    // as null.
    WalletLoginHandshake handshake(m_deps.wallet(), lookUp(m_deps.walletApi));
    const nlohmann::ordered_json map = co_await handshake.run();
    const std::optional<QString> token = WalletLoginHandshake::readString(map, "token");
    if (!token || token->isEmpty())
        throw AuthException(u"wallet login failed: response missing token"_qs);
    const QString refresh = WalletLoginHandshake::readString(map, "refreshToken").value_or(QString());
    const std::optional<std::int64_t> userId = WalletLoginHandshake::readInt(map);
    std::optional<api::UserInfo> user;
    if (const auto info = WalletLoginHandshake::readMap(map)) {
        // Parsing can throw on an unexpected shape. That costs the profile, the home page and the
        // advisory, but not the login, which needs the token alone.
        const auto parsed = attemptNow([&info] { return api::UserInfo::fromJson(*info); });
        if (parsed)
            user = *parsed;
        else
            m_log.warning(u"⚠️ [WALLET] Failed to parse userInfo: "_qs + parsed.describeForLog());
    }
    // Order of preference: the role in the user record, then the "userRole" of the answer, then
    // "USER".
    QString role = WalletLoginHandshake::readString(map, "userRole").value_or(u"USER"_qs);
    if (user && user->role)
        role = *user->role;
    co_await handOver(*token, refresh);
    const QString id = userId ? QString::number(*userId) : QString();
    // An answer without an id still signs in: tokens are handed over, but no id or profile is
    // stored, no background start is scheduled and the response carries an empty user id.
    if (userId) {
        co_await m_preferences.setUserId(*userId);
        if (user)
            co_await cacheAndStoreProfile(*user);
        initializeBackgroundServicesAsync(*token, id);
    }
    m_log.info(u"✅ [WALLET] Login success — userId="_qs + id + u" role="_qs + role);
    LoginResponse response;
    response.token = *token;
    response.userRole = role;
    response.userId = id;
    response.defaultHomePage = homePageOf(user);
    response.recoveryAdvisory = advisoryOf(user);
    co_return response;
}

QCoro::Task<bool> AuthService::openExternalRegister()
{
    const bool opened = co_await m_deps.externalRegister().openExternalRegister();
    co_return opened;
}

// Classifies by searching the failure's text, so a marker counts wherever it stands: "HTTP 401:
// expired" is an authentication failure, "connection timed out" is not. getProfile drops the
// session's token on true, so a marker that is too general here signs users out.
bool AuthService::isAuthenticationFailure(const std::exception_ptr &failure)
{
    // Not the stack trace: a "401" among its addresses, read as a refusal, signed the user out when the server merely
    // did not answer.
    const LogText text = failureTextWithoutTrace(failure);
    return text.contains(u"403"_qs) || text.contains(u"401"_qs) || text.contains(u"尚未登入"_qs)
           || text.contains(u"請先登入"_qs) || text.contains(u"not logged in"_qs)
           || text.contains(u"User is not logged in"_qs);
}

// Returns the cached profile while it is fresh and not bypassed, else asks the server. None means
// that a logout is running; other problems are thrown. After an authentication failure the stored
// token, the client headers and the cache are cleared before the exception goes on.
QCoro::Task<std::optional<api::UserInfo>> AuthService::getProfile(bool forceRefresh)
{
    if (m_loggingOut) {
        m_log.warning(u"⚠️ [RaceConditionFix] 登出進行中，跳過 getProfile 請求"_qs);
        co_return std::nullopt;
    }
    m_log.info(u"=== API /auth/me 調用開始 === ("_qs + callerFrame() + u")"_qs);
    // Valid strictly below the limit: a profile exactly kProfileCacheSeconds old is fetched again.
    // Without a user or a time it is invalid as well.
    const bool cacheValid = m_cachedUser && m_cacheTime && m_cacheTime->secsTo(m_clock()) < kProfileCacheSeconds;
    m_log.info(u"Profile cache: "_qs + (cacheValid ? u"valid"_qs : u"not valid"_qs));
    if (!forceRefresh && cacheValid) {
        const std::optional<api::UserInfo> cached = m_cachedUser;
        co_return cached;
    }
    auto fetched = co_await attempt(fetchProfile());
    if (fetched)
        co_return std::move(*fetched);
    const LogText text = fetched.describeForLog();
    m_log.severe(u"Failed to get profile: "_qs + text);
    // Must run before the clearing below, because it reads the stored token and the header that
    // the clearing removes.
    co_await logProfileDiagnostics();
    // Other failures, such as an unreachable server, leave token and cache alone, so the user is
    // still signed in when the connection returns.
    if (isAuthenticationFailure(fetched.failure())) {
        m_log.warning(u"Authentication error detected, clearing token"_qs);
        co_await m_preferences.clearToken();
        co_await clearTokenAcrossApiClients();
        m_log.info(u"Token cleared due to authentication error"_qs);
        m_cachedUser.reset();
        m_cacheTime.reset();
    }
    // Rethrown in both cases: callers have to learn of the failure even when the session has been
    // cleared.
    std::rethrow_exception(fetched.failure());
}

// Reads the stored token, has it checked and refreshed if needed, then requests the user. Each
// step depends on the one before, and a missing result at any of them is thrown as an
// AuthException.
QCoro::Task<std::optional<api::UserInfo>> AuthService::fetchProfile()
{
    const std::optional<QString> token = co_await m_tasks.guard(m_preferences.getToken());
    if (!token) {
        m_log.warning(u"No token found when getting profile"_qs);
        throw AuthException(u"Not signed in or the session has expired"_qs);
    }
    const std::optional<QString> checked =
        co_await m_tasks.guard(m_refreshService.checkAndRefreshTokenIfNeeded(*token));
    if (!checked) {
        m_log.warning(u"Token refresh failed when getting profile"_qs);
        throw AuthException(u"Token refresh failed. Please sign in again"_qs);
    }
    // The check may have returned a different token than the one read above, so the header is set
    // again right before the request; otherwise it would go out with the old one.
    m_authApi.apiClient.addDefaultHeader(kAuthorization, u"Bearer "_qs + *checked);
    const std::optional<api::UserInfo> user = co_await m_tasks.guard(m_authApi.getCurrentUser());
    if (!user) {
        m_log.warning(u"Profile request returned null response"_qs);
        throw AuthException(u"Failed to get profile: null response"_qs);
    }
    m_log.info(u"Profile retrieved successfully: "_qs + user->username.value_or(QString()));
    cacheProfile(*user);
    // The profile is already in memory and will be returned, so a failed write is no reason to
    // fail the request; it is logged.
    const auto saved = co_await m_tasks.guard(attempt(m_preferences.setUserInfo(user->toJson())));
    if (!saved)
        m_log.warning(u"Failed to save user info to local storage: "_qs + saved.describeForLog());
    const std::optional<api::UserInfo> result = user;
    co_return result;
}

// Collects the state of token and header for the log as lengths, flags and a few claims; neither
// the token nor the full header value is written. It changes nothing, so getProfile can call it
// before deciding whether to clear the session.
QCoro::Task<> AuthService::logProfileDiagnostics()
{
    const std::optional<QString> token = m_preferences.getTokenSync();
    // Guards each access below: `&&` and `?:` stop before dereferencing an absent token, and the
    // entries then read false, 0 or null.
    const bool present = token && !token->isEmpty();
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["tokenPresent"] = present;
    map["tokenLength"] = present ? token->size() : 0;
    // A well-formed signed JWT has three parts separated by dots, so "a.b.c" gives 3; another
    // number points to a damaged or foreign token.
    map["jwtParts"] = present ? token->split(u'.').size() : 0;
    map["tokenValid"] = present && JwtTokenService::isTokenValid(*token);
    map["tokenExpired"] = present && JwtTokenService::isTokenExpired(*token);
    map["tokenExpiringSoon"] = present && JwtTokenService::isTokenExpiringSoon(*token);
    const auto remaining = present ? JwtTokenService::getTokenRemainingTime(*token) : std::nullopt;
    map["tokenRemainingSeconds"] = remaining ? nlohmann::ordered_json(remaining->count() / 1000) : nullptr;
    const nlohmann::ordered_json info = present ? JwtTokenService::getTokenInfo(*token) : nlohmann::ordered_json();
    for (const char *key : {"userId", "role", "expirationTime"}) {
        // Builds the output key by capitalizing the first letter behind "token": "userId" becomes
        // "tokenUserId" and "role" becomes "tokenRole". Claims that are absent are listed as null,
        // so the set of keys stays the same.
        const std::string out = std::string("token") + static_cast<char>(std::toupper(key[0])) + (key + 1);
        map[out] = info.is_object() && info.contains(key) ? info[key] : nullptr;
    }
    const QString header = m_authApi.apiClient.defaultHeaderMap().value(kAuthorization);
    map["authHeaderPresent"] = !header.isEmpty();
    // Takes the word before the first space: "Bearer abc" gives "Bearer". A header without a space
    // gives null, so a bare value doesn't end up in the log.
    map["authHeaderScheme"] =
        header.contains(u' ') ? nlohmann::ordered_json(header.section(u' ', 0, 0).toStdString()) : nullptr;
    map["authHeaderLength"] = header.size();
    map["authApiBasePath"] = m_authApi.apiClient.basePath().toStdString();
    m_log.warning(u"Profile auth failure diagnostics: "_qs + QString::fromStdString(map.dump()));
    co_return;
}

// Fetches past the cache and stores the result. Failures of either step are logged and not thrown,
// so the caller can't tell from the outcome whether the data is new. None, as during a logout,
// leaves everything as it is.
QCoro::Task<> AuthService::refreshUserInfo()
{
    m_log.info(u"🔄 開始刷新用戶資訊..."_qs);
    const auto user = co_await attempt(getProfile(true));
    if (!user) {
        m_log.warning(u"⚠️ 刷新用戶資訊失敗: "_qs + user.describeForLog());
        co_return;
    }
    if (!*user)
        co_return;
    const auto stored = co_await attempt(cacheAndStoreProfile(**user));
    if (stored)
        m_log.info(u"✅ 用戶資訊已保存到本地偏好設定"_qs);
    else
        m_log.warning(u"⚠️ 刷新用戶資訊失敗: "_qs + stored.describeForLog());
}

// Empties the memory cache and leaves the preferences alone; handOver clears those separately. The
// next getProfile then goes to the server even when it isn't forced.
void AuthService::clearProfileCache()
{
    m_log.info(u"=== 清除用戶資訊緩存 ==="_qs);
    m_log.info(m_clock().toString(Qt::ISODate) + (m_cachedUser ? u" 有緩存"_qs : u" 無緩存"_qs));
    m_cachedUser.reset();
    m_cacheTime.reset();
    m_log.info(u"用戶資訊緩存已清除"_qs);
}

QCoro::Task<> AuthService::updateProfile(api::UserProfileUpdateParam param)
{
    const auto updated = co_await attempt(applyProfileUpdate(param));
    if (!updated) {
        const LogText text = updated.describeForLog();
        m_log.severe(u"更新個人資料失敗: "_qs + text);
        throw AuthException(u"Failed to update profile: "_qs + text);
    }
}

// Sends the change and mirrors the result into local storage. The server's values win over the
// submitted ones, because it may have altered them; a failure of the request or of a write goes to
// updateProfile, which wraps it.
QCoro::Task<> AuthService::applyProfileUpdate(api::UserProfileUpdateParam param)
{
    const std::optional<api::UserInfo> user = co_await m_authApi.updateProfile(param);
    IKeyValueStore &store = m_deps.store();
    if (user) {
        co_await m_preferences.setUserInfo(user->toJson());
        // Named first: g++ 12 mishandles a conditional's temporary inside a co_await expression.
        const QString name = user->username.value_or(param.name.value_or(QString()));
        // The same precedence as for the name: with "b.png" from the server and "a.png" submitted,
        // "b.png" is stored; with neither, an empty string.
        const QString avatar = user->avatar.value_or(param.avatar.value_or(QString()));
        co_await store.setString(u"name"_qs, name);
        co_await store.setString(u"avatar_url"_qs, avatar);
        // The server's home page is preferred to the submitted one. If neither is there, the saved
        // setting isn't touched.
        if (user->defaultHomePage) {
            co_await m_preferences.saveDefaultHomePage(user->defaultHomePage->toString());
            m_log.info(u"DefaultHomePage updated: "_qs + user->defaultHomePage->toString());
        } else if (param.defaultHomePage) {
            co_await m_preferences.saveDefaultHomePage(param.defaultHomePage->toString());
            m_log.info(u"DefaultHomePage saved locally: "_qs + param.defaultHomePage->toString());
        }
        m_log.info(u"Profile updated successfully with API response"_qs);
    } else {
        // The request succeeded but no user came back, so the submitted values are the best
        // knowledge of the new profile.
        co_await store.setString(u"name"_qs, param.name.value_or(QString()));
        co_await store.setString(u"phone"_qs, param.phone.value_or(QString()));
        co_await store.setString(u"avatar_url"_qs, param.avatar.value_or(QString()));
        if (param.defaultHomePage) {
            co_await m_preferences.saveDefaultHomePage(param.defaultHomePage->toString());
            m_log.info(u"DefaultHomePage saved locally (fallback): "_qs + param.defaultHomePage->toString());
        }
        m_log.info(u"Profile updated successfully with fallback values"_qs);
    }
}

// Clears what other areas hold for the user. Each step is caught on its own, so a failing avatar
// doesn't keep the services from being disposed. The suffix completes the log texts, as in "Failed
// to clear avatar on logout: ", and tells the two callers apart.
QCoro::Task<> AuthService::clearSessionExtras(QString suffix)
{
    const auto areas = attemptNow([] { runSignOutCleanUps(); });
    if (!areas)
        m_log.warning(u"Failed to clear session state "_qs + suffix + areas.describeForLog());
    if (auto *avatar = lookUp(m_deps.avatar)) {
        const auto cleared = co_await attempt(avatar->clearAvatar());
        if (!cleared)
            m_log.warning(u"Failed to clear avatar "_qs + suffix + cleared.describeForLog());
    }
    if (auto *services = m_deps.session.servicesNow()) {
        const auto cleared = attemptNow([services] { services->clearChatUnreadStateOnUserSwitch(); });
        if (!cleared)
            m_log.warning(u"Failed to clear chat unread state "_qs + suffix + cleared.describeForLog());
        // Comes after the unread state is cleared, since that call still needs the services in
        // working order.
        const auto disposed = co_await attempt(services->dispose());
        if (!disposed)
            m_log.warning(u"Failed to dispose global services "_qs + suffix + disposed.describeForLog());
    }
}

// Ends the session in one of three ways. If the token can't be read, everything is cleared and the
// read's exception is thrown; if there is no token, the local state is cleared; otherwise the
// server is told first. In the last two cases failures are logged and the caller sees a normal
// end.
QCoro::Task<> AuthService::logout()
{
    m_log.info(u"開始登出流程"_qs);
    // Raised before the first await, so a getProfile that starts from now on returns none. Calls
    // already past that check go on, which is why clearSessionAfterLogout waits before it clears.
    m_loggingOut = true;
    m_log.info(u"🚨 [RaceConditionFix] 登出進行中，將取消後續API請求"_qs);
    QPointer<AuthService> self(this);
    const auto token = co_await attempt(m_preferences.getToken());
    if (!token) {
        m_log.severe(u"Logout failed: "_qs + token.describeForLog());
        // A failure here is dropped: the sign-out fails with the failure of the read.
        co_await attempt(clearStoredSession());
        m_cachedUser.reset();
        m_cacheTime.reset();
        m_log.info(u"清除緩存的用戶資料（登出失敗後）"_qs);
        m_log.info(u"緩存已清除"_qs);
        co_await clearSessionExtras(u"on logout failure: "_qs);
        if (auto *streams = m_deps.session.streamsNow())
            streams->disconnect();
        co_await clearTokenAcrossApiClients();
        m_log.info(u"Token, cache and SSE connection cleared despite logout failure"_qs);
        // Has to be lowered before the rethrow below leaves the function; otherwise getProfile
        // would keep returning none.
        m_loggingOut = false;
        m_log.info(u"🔄 [RaceConditionFix] 登出狀態已重置，可以接受新的請求"_qs);
        token.rethrowIfFailed();
    }
    if (!*token) {
        m_log.info(u"未找到token，跳過登出API調用"_qs);
        // A session ended elsewhere (a failed refresh took the stored token) still leaves its bearer header on
        // the clients, its cache and its stream: the next sign-in must not carry them.
        const auto cleared = co_await attempt(clearSessionAfterLogout());
        if (!cleared)
            m_log.warning(u"清除本地數據失敗"_qs, cleared.describeForLog());
    } else {
        m_log.info(u"找到token，嘗試調用登出API"_qs);
        // The server is told before the local clearing, while the bearer header is still on the
        // client. An error such as no connection doesn't stop the local sign-out.
        const auto called = co_await attempt(m_authApi.logout());
        if (!called)
            m_log.warning(u"登出API調用失敗，繼續清除本地數據"_qs, called.describeForLog());
        const auto cleared = co_await attempt(clearSessionAfterLogout());
        if (!cleared)
            m_log.warning(u"登出API調用失敗，繼續清除本地數據"_qs, cleared.describeForLog());
    }
    // Reached after failures as well, because the steps above are caught as values and don't leave
    // the function.
    m_loggingOut = false;
    m_log.info(u"🔄 [RaceConditionFix] 登出狀態已重置，可以接受新的請求"_qs);
}

// Clears tokens, user id and user info in the stores, one after the other; an exception ends the
// sequence and goes to the caller. Headers and the memory cache are separate steps in both
// callers.
QCoro::Task<> AuthService::clearStoredSession()
{
    co_await m_refreshService.clearTokens();
    co_await m_preferences.clearUserId();
    co_await m_preferences.clearUserInfo();
}

// Waits, then clears from the stored data outwards: stores, client headers, memory cache, other
// areas and last the stream. Clearing before the wait would let a request still under way write
// its profile back afterwards.
QCoro::Task<> AuthService::clearSessionAfterLogout()
{
    m_log.info(u"⏳ [RaceConditionFix] 等待進行中的API請求完成 (200ms)"_qs);
    // The duration comes from AuthTimings; the 200ms in the log text is fixed and doesn't follow
    // it.
    co_await sleepMs(AuthTimings::current().logoutSettleMs);
    co_await clearStoredSession();
    co_await clearTokenAcrossApiClients();
    m_log.info(u"🧹 [RaceConditionFix] 清除緩存的用戶資料"_qs);
    m_cachedUser.reset();
    m_cacheTime.reset();
    m_log.info(u"✅ [RaceConditionFix] 緩存已清除"_qs);
    co_await clearSessionExtras(u"on logout: "_qs);
    if (auto *streams = m_deps.session.streamsNow())
        streams->disconnect();
    m_log.info(u"🎉 [RaceConditionFix] Logout successful, token, cache and SSE connection cleared"_qs);
}

// This and the following e-mail and password methods pass straight through to the profile cache
// service, which logs the outcome. Its exceptions arrive unchanged, unlike those of updateProfile,
// which are wrapped in an AuthException.
QCoro::Task<> AuthService::verifyEmail(QString email, QString code)
{
    co_await m_deps.profileCache().verifyEmail(email, code);
}

QCoro::Task<> AuthService::resendVerificationEmail(QString email)
{
    co_await m_deps.profileCache().resendVerificationEmail(email);
}

QCoro::Task<> AuthService::sendVerificationCode(QString email)
{
    co_await m_deps.profileCache().sendVerificationCode(email);
}

QCoro::Task<> AuthService::verifyCode(QString email, QString code)
{
    co_await m_deps.profileCache().verifyCode(email, code);
}

QCoro::Task<> AuthService::resetPasswordWithCode(QString email, QString code)
{
    co_await m_deps.profileCache().resetPasswordWithCode(email, code);
}

QCoro::Task<> AuthService::resetPassword(QString resetToken, QString newPassword)
{
    co_await m_deps.profileCache().resetPassword(resetToken, newPassword);
}

QCoro::Task<> AuthService::changePassword(QString oldPassword, QString newPassword)
{
    co_await m_deps.profileCache().changePassword(oldPassword, newPassword);
}

QCoro::Task<std::optional<api::LoginBindingsResponse>> AuthService::getLoginBindings()
{
    auto bindings = co_await m_deps.bindings().getLoginBindings();
    co_return bindings;
}

// The cache is dropped after the binding succeeded, so the next getProfile fetches a profile that
// reflects it. If the call throws, the cached profile stays, as nothing is known to have changed.
QCoro::Task<> AuthService::bindEmail(QString email, QString code)
{
    co_await m_deps.bindings().bindEmail(email, code);
    clearProfileCache();
}

QCoro::Task<> AuthService::bindOAuth(api::BindOAuthParam param)
{
    co_await m_deps.bindings().bindOAuth(param);
    clearProfileCache();
}

// Drops the cached profile after success, as the bind methods do, so a removed binding isn't
// hidden behind a copy that is still fresh.
QCoro::Task<> AuthService::unbindOAuth(QString provider)
{
    co_await m_deps.bindings().unbindOAuth(provider);
    clearProfileCache();
}

} // namespace porlu::core
