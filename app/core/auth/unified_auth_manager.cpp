/*
 * Runs the sign-in roads through one path, then brings up the event stream in the background. A
 * public method names its road; signIn runs signInSteps, which calls the service through the retry
 * and performance wrappers, stores tokens, id, role and shared state, and arms a timer for the
 * background work. A failure on the way is logged, tracked and followed by clearing the login
 * state, and comes back as an AuthResult. The stream part hands token and user id to the session's
 * stream and checks on it after waits. Coroutines may outlive their objects, so several test a
 * QPointer after a wait.
 */
#include "core/auth/unified_auth_manager.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_errors.h"
#include "core/auth/auth_monitoring.h"
#include "core/auth/auth_service.h"
#include "core/auth/auth_state.h"
#include "core/auth/session_services.h"
#include "core/auth/token_manager.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include <QCoroTimer>
#include <QTimer>

namespace porlu::core {

namespace {

// Suspends the calling coroutine without blocking the thread, so it needs a running event loop.
// The timer lives in the coroutine frame and lasts until the wait is over.
QCoro::Task<> waitMs(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// Builds an object with one text entry, so key "user_id" and value "42" give {"user_id":"42"}.
nlohmann::ordered_json meta(const char *key, const QString &value)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json[key] = value.toStdString();
    return json;
}

} // namespace

// ---- SseManager ----

SseManager::SseManager(SessionLinks session, QObject *parent)
    : QObject(parent)
    , m_session(std::move(session))
    , m_log(LoggerConfig::getLogger(u"SseManager"_qs))
{}

// Adds logging around establish and passes its exception on. The manager may be destroyed while
// establish waits, so the log member is used only if the pointer still holds; the rethrow needs
// just the local result.
QCoro::Task<> SseManager::connect(QString token, QString userId)
{
    QPointer<SseManager> self(this);
    const auto connected = co_await attempt(establish(token, userId));
    if (!connected) {
        if (self)
            m_log.severe(u"❌ SSE連接建立失敗: "_qs + connected.describeForLog());
        connected.rethrowIfFailed();
    }
}

// A normal return does not mean connected: it also covers empty input, no registered stream, a
// session that ended and a rejected login. The exception at the end is left for a stream that is
// neither connected nor rejected after the second check.
QCoro::Task<> SseManager::establish(QString token, QString userId)
{
    QPointer<SseManager> self(this);
    m_log.info(u"🔗 Starting SSE connection establishment"_qs);
    // Text of nothing but spaces counts as empty here.
    if (token.trimmed().isEmpty() || userId.trimmed().isEmpty()) {
        m_log.warning(u"⚠️ SSE連接略過：token 或 userId 為空"_qs);
        co_return;
    }
    ISessionStreams *streams = m_session.streamsNow();
    if (!streams) {
        m_log.warning(u"⚠️ No event stream registered; connection skipped"_qs);
        co_return;
    }
    streams->updateToken(token);
    streams->updateUserId(userId);
    const int first = AuthTimings::current().sseFirstCheckMs;
    co_await waitMs(first);
    // The stream is looked up again after every wait: the session may have ended meanwhile.
    if (!self || !(streams = m_session.streamsNow()))
        co_return;
    m_log.info(u"⏳ 等待SSE連接建立 ("_qs + QString::number(first) + u"ms)"_qs);
    if (streams->isConnected()) {
        m_log.info(u"✅ SSE連接建立成功"_qs);
        co_return;
    }
    // A rejection returns instead of throwing, so runBackground sees no failure and arms no retry
    // timer; trying again with the same token is left out on purpose of that path.
    if (streams->isAuthRejected()) {
        m_log.warning(u"⚠️ SSE連接略過：認證被拒絕或缺少有效 token"_qs);
        co_return;
    }
    if (streams->isConnecting()) {
        // Slower than the first check is not failed: the reconnect below joins the attempt in flight.
        m_log.info(u"⏳ SSE連接仍在建立中，等待結果"_qs);
        co_await streams->reconnect();
        if (!self || !(streams = m_session.streamsNow()))
            co_return;
        if (streams->isConnected()) {
            m_log.info(u"✅ SSE連接建立成功"_qs);
            co_return;
        }
        if (streams->isAuthRejected()) {
            m_log.warning(u"⚠️ SSE連接略過：認證被拒絕或缺少有效 token"_qs);
            co_return;
        }
    }
    m_log.warning(u"⚠️ SSE連接建立失敗，嘗試手動重連"_qs);
    // The pointer is still fresh here, as no wait lies between the last lookup and this call.
    // Afterwards it is not used until it has been looked up again, so one lookup covers both
    // waits.
    co_await streams->reconnect();
    co_await waitMs(AuthTimings::current().sseSecondCheckMs);
    if (!self || !(streams = m_session.streamsNow()))
        co_return;
    if (streams->isConnected()) {
        m_log.info(u"✅ SSE連接重連成功"_qs);
        co_return;
    }
    if (streams->isAuthRejected()) {
        m_log.warning(u"⚠️ SSE重連略過：認證被拒絕或缺少有效 token"_qs);
        co_return;
    }
    m_log.severe(u"❌ SSE連接建立失敗"_qs);
    // This exception travels through connect to runBackground, where it starts the delayed retry.
    throw AuthException(u"Failed to establish SSE connection"_qs);
}

// ---- UnifiedAuthManager ----

struct UnifiedAuthManager::RoadNames {
    // Ends in a separator on the password and email roads, where signInSteps appends the first
    // argument.
    QString startLog;
    QString operation;
    const char *metadataKey; // null: no metadata
    QString retryLabel;
    QString stateUpdate;
    QString failureLabel; // empty: the user name
    QString endLog;
    QString failureLog;
};

// The tables are function-local statics, built on first use and alive until the program ends.
// signIn and signInSteps rely on that, since they hold the returned reference across their waits.
const UnifiedAuthManager::RoadNames &UnifiedAuthManager::namesOf(Road road)
{
    static const RoadNames password{u"🔐 Starting unified login process: "_qs,
                                    u"login_auth_service"_qs,
                                    "username",
                                    u"Authentication service login"_qs,
                                    u"login_state_update"_qs,
                                    QString(),
                                    u"🎉 登入流程完成"_qs,
                                    u"❌ 登入流程失敗: "_qs};
    static const RoadNames email{u"📧 [EMAIL_LOGIN] 使用信箱驗證碼登入: "_qs,
                                 u"email_login_verify_code"_qs,
                                 "email",
                                 u"Email login verify code"_qs,
                                 u"email_login_state_update"_qs,
                                 u"email_login"_qs,
                                 u"🎉 [EMAIL_LOGIN] 登入流程完成"_qs,
                                 u"❌ [EMAIL_LOGIN] 信箱驗證碼登入失敗: "_qs};
    static const RoadNames telegram{u"📱 [TELEGRAM_BOT] 驗證驗證碼並完成登入"_qs,
                                    u"telegram_bot_verify_code"_qs,
                                    nullptr,
                                    u"Telegram Bot verify code"_qs,
                                    u"telegram_bot_state_update"_qs,
                                    u"telegram_bot"_qs,
                                    u"🎉 [TELEGRAM_BOT] 登入流程完成"_qs,
                                    u"❌ [TELEGRAM_BOT] 驗證碼驗證失敗: "_qs};
    static const RoadNames oauth2{u"🔑 [GET_TOKEN_BY_ID] === 透過 tokenId 獲取 Token 並完成登入 ==="_qs,
                                  u"oauth2_token_exchange"_qs,
                                  nullptr,
                                  u"OAuth2 token exchange"_qs,
                                  u"oauth2_token_state_update"_qs,
                                  u"oauth2_token"_qs,
                                  u"🎉 [GET_TOKEN_BY_ID] === OAuth2 Token 交换完成 ==="_qs,
                                  u"❌ OAuth2 Token 交换失败: "_qs};
    // OAuth2 leaves the switch and takes the final return. A new Road value without its own case
    // would end up there too and use the OAuth2 names.
    switch (road) {
    case Road::Password: return password;
    case Road::EmailCode: return email;
    case Road::TelegramCode: return telegram;
    case Road::OAuth2: break;
    }
    return oauth2;
}

UnifiedAuthManager::UnifiedAuthManager(UnifiedAuthServices services, QObject *parent)
    : QObject(parent)
    , m_session(std::move(services.session))
    , m_authService(services.authService)
    , m_preferences(services.preferences)
    , m_authState(services.authState)
    , m_tokens(services.tokens)
    , m_sse(services.sse)
    , m_retry(services.retry)
    , m_monitor(services.monitor)
    , m_performance(services.performance)
    , m_log(LoggerConfig::getLogger(u"UnifiedAuthManager"_qs))
{}

// The meaning of the two arguments depends on the road: user name and password, email and code,
// login token and code, or a token id with the second one unused.
QCoro::Task<LoginResponse> UnifiedAuthManager::callService(Road road, QString first, QString second)
{
    switch (road) {
    case Road::Password: {
        auto response = co_await m_authService.login(first, second);
        co_return response;
    }
    case Road::EmailCode: {
        auto response = co_await m_authService.loginWithEmailVerificationCode(first, second);
        co_return response;
    }
    case Road::TelegramCode: {
        auto response = co_await m_authService.verifyTelegramBotCode(first, second);
        co_return response;
    }
    case Road::OAuth2: break;
    }
    auto response = co_await m_authService.getTokenByTokenId(first);
    co_return response;
}

// Turns an exception from the steps into a failed AuthResult that carries both the shortened text
// and the original exception, so the public sign-in methods share one way of failing.
QCoro::Task<AuthResult> UnifiedAuthManager::signIn(Road road, QString first, QString second)
{
    const RoadNames &names = namesOf(road);
    auto result = co_await attempt(signInSteps(road, first, second));
    if (result)
        co_return std::move(*result);
    // The failure itself travels on; its text is kept short, since it may quote a whole error body.
    const LogText text = logPreview(result.describeForLog(), kFailureTextChars);
    m_log.severe(names.failureLog + text);
    // The password road has an empty label and is tracked under the user name; the others use a
    // fixed one such as "email_login", so the address or login token is not the label.
    QString label = names.failureLabel.isEmpty() ? first : names.failureLabel;
    co_await m_monitor.trackLoginFailure(std::move(label), text);
    // Runs after the failure has been tracked. The original exception is held in result, so a
    // problem during the cleanup cannot replace it.
    co_await handleLoginError();
    co_return AuthResult::failure(text, result.failure());
}

QCoro::Task<AuthResult> UnifiedAuthManager::signInSteps(Road road, QString first, QString second)
{
    const RoadNames &names = namesOf(road);
    QPointer<UnifiedAuthManager> self(this);
    // On the other two roads the first argument is a login token or a token id, which is kept out
    // of this line.
    if (road == Road::Password || road == Road::EmailCode)
        m_log.info(names.startLog + first);
    else
        m_log.info(names.startLog);
    if (road == Road::Password)
        co_await m_monitor.trackLoginAttempt(first);
    if (road == Road::OAuth2)
        co_await logAuthState(u"调用前"_qs);

    const nlohmann::ordered_json metadata =
        names.metadataKey ? meta(names.metadataKey, first) : nlohmann::ordered_json::object();
    // The lambda is not a coroutine itself: it calls one that takes its arguments by value, so the
    // task owns its copies and does not depend on the lambda's captures. It can also be called
    // again for another attempt.
    std::function<QCoro::Task<LoginResponse>()> call = [this, road, first, second] {
        return callService(road, first, second);
    };
    AuthRetryManager *retry = &m_retry;
    const QString retryLabel = names.retryLabel;
    std::function<QCoro::Task<LoginResponse>()> retried = [retry, call, retryLabel] {
        return retry->executeWithRetry<LoginResponse>(call, retryLabel);
    };
    // The retry sits inside the monitor, so one measured operation spans all attempts and the
    // pauses between them, not a single service call.
    const LoginResponse response =
        co_await m_performance.monitorOperation<LoginResponse>(retried, names.operation, metadata);
    // The manager may be gone after the service call. This is a returned value and not an
    // exception, so signIn passes it on at once without touching members or starting the cleanup.
    if (!self)
        co_return AuthResult::failure(u"cancelled"_qs);
    if (road == Road::OAuth2)
        co_await logAuthState(u"AuthService调用后"_qs);

    // Storing the states is measured but not retried. If it throws, the whole sign-in fails even
    // though the service accepted it, and signIn clears what was stored so far.
    std::function<QCoro::Task<int>()> update = [this, response] { return updateAllStates(response); };
    co_await m_performance.monitorOperation<int>(update, names.stateUpdate, meta("user_id", response.userId));
    if (road == Road::OAuth2)
        co_await logAuthState(u"最终状态"_qs);
    // Comes after the states are stored and only arms a timer, so the sign-in result does not wait
    // for the event stream.
    initializeBackgroundServices(response);
    co_await m_monitor.trackLoginSuccess(response.userId, response.userRole);
    m_log.info(names.endLog);
    co_return AuthResult::success(response);
}

QCoro::Task<AuthResult> UnifiedAuthManager::login(QString username, QString password)
{
    auto result = co_await signIn(Road::Password, username, password);
    co_return result;
}

QCoro::Task<AuthResult> UnifiedAuthManager::loginWithEmailVerificationCode(QString email, QString code)
{
    auto result = co_await signIn(Road::EmailCode, email, code);
    co_return result;
}

QCoro::Task<AuthResult> UnifiedAuthManager::verifyTelegramBotCode(QString loginToken, QString code)
{
    auto result = co_await signIn(Road::TelegramCode, loginToken, code);
    co_return result;
}

QCoro::Task<AuthResult> UnifiedAuthManager::getTokenByTokenId(QString tokenId)
{
    auto result = co_await signIn(Road::OAuth2, tokenId, QString());
    co_return result;
}

// Does not go through signIn: no session exists yet, so a failure is just reported and the stored
// login state stays untouched.
QCoro::Task<AuthResult> UnifiedAuthManager::sendEmailLoginVerificationCode(QString email)
{
    m_log.info(u"📧 [EMAIL_LOGIN] 傳送信箱登入驗證碼: "_qs + email);
    AuthService *service = &m_authService;
    std::function<QCoro::Task<int>()> send = [service, email] { return sendCodeCounted(service, email); };
    AuthRetryManager *retry = &m_retry;
    std::function<QCoro::Task<int>()> retried = [retry, send] {
        return retry->executeWithRetry<int>(send, u"Email login send code"_qs);
    };
    const auto sent = co_await attempt(
        m_performance.monitorOperation<int>(retried, u"email_login_send_code"_qs, meta("email", email)));
    if (!sent) {
        const LogText text = sent.describeForLog();
        m_log.severe(u"❌ [EMAIL_LOGIN] 傳送驗證碼失敗: "_qs + text);
        co_return AuthResult::failure(text, sent.failure());
    }
    m_log.info(u"✅ [EMAIL_LOGIN] 驗證碼傳送成功"_qs);
    co_return AuthResult::codeSent();
}

// Gives the send call an int result so that it fits the typed retry and monitor wrappers; the 0
// carries no meaning.
QCoro::Task<int> UnifiedAuthManager::sendCodeCounted(AuthService *service, QString email)
{
    co_await service->sendEmailLoginVerificationCode(email);
    co_return 0;
}

// Returns a map and so has no failed AuthResult to give back; the caller has to be ready for an
// exception.
QCoro::Task<QMap<QString, QString>> UnifiedAuthManager::generateTelegramBotLoginToken(QString redirectUri)
{
    m_log.info(u"📱 [TELEGRAM_BOT] 生成登入 Token"_qs);
    AuthService *service = &m_authService;
    std::function<QCoro::Task<QMap<QString, QString>>()> generate = [service, redirectUri] {
        return service->generateTelegramBotLoginToken(redirectUri);
    };
    AuthRetryManager *retry = &m_retry;
    std::function<QCoro::Task<QMap<QString, QString>>()> retried = [retry, generate] {
        return retry->executeWithRetry<QMap<QString, QString>>(generate, u"Telegram Bot generate login token"_qs);
    };
    auto result = co_await attempt(m_performance.monitorOperation<QMap<QString, QString>>(
        retried, u"telegram_bot_generate_token"_qs, meta("redirectUri", redirectUri)));
    if (!result) {
        m_log.severe(u"❌ [TELEGRAM_BOT] 生成登入 Token 失敗: "_qs + result.describeForLog());
        // Throws the exception that was caught, with its type intact, instead of a new one built
        // from the log text.
        std::rethrow_exception(result.failure());
    }
    m_log.info(u"✅ [TELEGRAM_BOT] 登入 Token 生成成功"_qs);
    co_return std::move(*result);
}

// Logs a cleanup error and lets it go no further, so signIn can still return the failure that
// started the cleanup.
QCoro::Task<> UnifiedAuthManager::handleLoginError()
{
    m_log.info(u"🧹 處理登入錯誤，清理部分狀態"_qs);
    const auto cleared = co_await attempt(clearLoginState());
    if (!cleared)
        m_log.warning(u"⚠️ 清理登入錯誤狀態時出現問題: "_qs + cleared.describeForLog());
}

// Stored data goes first and the shared state last. A throw ends the sequence and is logged by
// handleLoginError.
QCoro::Task<> UnifiedAuthManager::clearLoginState()
{
    co_await m_tokens.clearTokens();
    co_await m_preferences.clearUserId();
    m_authState.logout();
}

// Logs and rethrows, so the monitor and signIn both see the failure. The int result is there for
// the typed wrapper.
QCoro::Task<int> UnifiedAuthManager::updateAllStates(LoginResponse response)
{
    const auto stored = co_await attempt(storeSignInStates(response));
    if (!stored) {
        m_log.severe(u"❌ [UPDATE_STATES] 狀態更新失敗: "_qs + stored.describeForLog() + u" (userId: \""_qs
                     + response.userId + u"\", text)"_qs);
        stored.rethrowIfFailed();
    }
    co_return 0;
}

// Some failures end the sign-in and others are just logged. Storing tokens, parsing the user id
// and storing it must succeed; clearing the old record and storing role and profile may fail. The
// read-back checks log a difference and go on.
QCoro::Task<> UnifiedAuthManager::storeSignInStates(LoginResponse response)
{
    const QDateTime started = QDateTime::currentDateTime();
    // Must run before the role and profile are written below; later it would wipe the new user's
    // record along with the old one.
    const auto cleared = co_await attempt(clearPreviousUserRecord());
    if (!cleared)
        m_log.warning(u"⚠️ [UPDATE_STATES] 清除舊使用者資訊失敗（不阻斷登入）: "_qs
                      + cleared.describeForLog());

    // 1. Tokens: the sign-in service stored the pair already; it is stored here only when it did not.
    auto storedToken = co_await attempt(m_preferences.getToken());
    // Two levels are tested: the read itself may have failed, or it worked and gave no token or
    // another one. In each of these cases the token from the response is stored.
    if (!storedToken || *storedToken != std::optional<QString>(response.token)) {
        std::optional<QString> refresh;
        // The refresh token already stored is passed along with the new access token. If the read
        // fails it stays null, and setTokens then leaves the stored one alone.
        auto refreshRead = co_await attempt(m_preferences.getRefreshToken());
        if (refreshRead)
            refresh = *refreshRead;
        else
            m_log.warning(u"⚠️ [UPDATE_STATES] 讀取 refresh token 失敗: "_qs + refreshRead.describeForLog());
        co_await m_tokens.setTokens(response.token, refresh);
    }
    // Named: g++ 12 leaks a task that ends at once when it is awaited inside an if condition.
    const bool hasToken = co_await m_tokens.hasToken();
    if (hasToken) {
        const std::optional<QString> valid = co_await m_tokens.getValidToken();
        const std::optional<QString> storedRefresh = co_await m_preferences.getRefreshToken();
        m_log.info(u"✅ [UPDATE_STATES] Token 已儲存 (valid token "_qs + (valid ? u"present"_qs : u"absent"_qs)
                   + u", refresh token "_qs + (storedRefresh ? u"present"_qs : u"absent"_qs) + u")"_qs);
    } else {
        m_log.severe(u"❌ [UPDATE_STATES] Token儲存後驗證失敗：hasToken=false"_qs);
    }

    // 2. User id and role; an id that is not a number fails the sign-in.
    bool ok = false;
    // The whole text has to be a number: "42" gives 42, while "42a" clears ok and throws. By then
    // the tokens are stored, and the cleanup in signIn removes them again.
    const qint64 id = response.userId.toLongLong(&ok, 10);
    if (!ok)
        throw AuthException(u"FormatException: Invalid user id: \""_qs + response.userId + u"\""_qs);
    co_await m_preferences.setUserId(id);
    const std::optional<qint64> readBack = co_await m_preferences.getUserId();
    // Comparing the optional with a plain number makes null count as different, so this covers a
    // missing id as well as a wrong one.
    if (readBack != id)
        m_log.severe(u"❌ [UPDATE_STATES] 使用者ID儲存驗證失敗"_qs);
    // With an empty role neither role nor profile is stored, but the shared state below is still
    // set, with the empty role.
    if (!response.userRole.isEmpty()) {
        const auto roleStored = co_await attempt(storeRoleAndProfile(response.userRole));
        if (!roleStored)
            m_log.warning(u"⚠️ [UPDATE_STATES] 儲存使用者資訊失敗（fallback role 已生效）: "_qs
                          + roleStored.describeForLog());
    }

    // 3. The shared state.
    m_authState.login(response.token, response.userId, response.userRole);
    // These checks compare the shared state with the response right after the login call; a
    // difference is logged and does not stop the sign-in.
    if (!m_authState.isAuthenticated())
        m_log.severe(u"❌ [UPDATE_STATES] 認證狀態更新失敗：isAuthenticated=false"_qs);
    if (m_authState.userId() != response.userId)
        m_log.severe(u"❌ [UPDATE_STATES] 認證狀態更新失敗：userId"_qs);
    if (m_authState.userRole() != response.userRole)
        m_log.severe(u"❌ [UPDATE_STATES] 認證狀態更新失敗：userRole"_qs);
    m_log.info(u"✅ [UPDATE_STATES] === 所有狀態更新完成 === ("_qs
               + QString::number(started.msecsTo(QDateTime::currentDateTime())) + u"ms)"_qs);
}

QCoro::Task<> UnifiedAuthManager::clearPreviousUserRecord()
{
    co_await m_preferences.clearUserInfo();
    co_await m_preferences.clearDefaultHomePage();
}

QCoro::Task<> UnifiedAuthManager::storeRoleAndProfile(QString role)
{
    // Written before the profile is fetched, so a role is already in place if the fetch throws or
    // finds no user.
    co_await m_preferences.setUserRoleFallback(role);
    const std::optional<api::UserInfo> user = co_await m_authService.getProfile(false);
    if (user)
        co_await m_preferences.setUserInfo(user->toJson());
    else
        m_log.warning(u"⚠️ [UPDATE_STATES] 無法獲取使用者資訊，使用 fallback role: "_qs + role);
    const QString stored = co_await m_preferences.getCurrentUserRole();
    // The stored role is expected in upper case: for "admin" the read must give "ADMIN", otherwise
    // the difference is logged.
    if (stored != role.toUpper())
        m_log.severe(u"❌ [UPDATE_STATES] 角色儲存驗證失敗: "_qs + stored);
}

// Passing this as the timer's context drops the call if the manager is destroyed before the delay
// is over. Token and user id are copied because the response is gone by the time the timer fires.
void UnifiedAuthManager::initializeBackgroundServices(LoginResponse response)
{
    m_log.info(u"🚀 開始後台服務初始化..."_qs);
    QPointer<UnifiedAuthManager> self(this);
    const QString token = response.token;
    const QString userId = response.userId;
    QTimer::singleShot(AuthTimings::current().backgroundStartDelayMs, this, [self, token, userId] {
        startDetached(runBackground(self, token, userId), u"UnifiedAuthManager background start"_qs);
    });
}

// Works on a QPointer instead of this because it runs detached, with nobody waiting for it, and
// the manager can disappear at any of its waits.
QCoro::Task<> UnifiedAuthManager::runBackground(QPointer<UnifiedAuthManager> self, QString token, QString userId)
{
    if (!self)
        co_return;
    Logger &log = self->m_log;
    SseManager *sse = &self->m_sse;
    std::function<QCoro::Task<int>()> connect = [sse, token, userId] { return connectCounted(sse, token, userId); };
    const auto connected = co_await attempt(
        self->m_performance.monitorOperation<int>(connect, u"background_sse_connect"_qs, meta("user_id", userId)));
    if (connected)
        log.info(u"✅ 後台SSE連接建立完成"_qs);
    // Arms the retry only for a thrown failure; a skipped or rejected connection returned
    // normally. The manager must still exist, since the new timer becomes its child and is deleted
    // with it.
    if (!connected && self) {
        log.warning(u"⚠️ 後台SSE連接失敗: "_qs + connected.describeForLog());
        log.info(u"🔄 啟動SSE重連機制..."_qs);
        // One more request after the interval: the stream service answers it from its own back-off, so
        // this never adds attempts of its own.
        auto *timer = new QTimer(self);
        timer->setSingleShot(true);
        timer->setInterval(AuthTimings::current().sseRetryIntervalMs);
        QPointer<QTimer> guard(timer);
        // The guard lets retryTick notice a timer that was deleted in the meantime, which a raw
        // pointer could not show.
        QObject::connect(timer, &QTimer::timeout, self, [self, token, userId, guard] {
            startDetached(retryTick(self, guard, token, userId), u"SSE retry tick"_qs);
        });
        timer->start();
    }
    if (!self)
        co_return;
    // Reached whether or not the stream connected, so a failed stream does not hold back the other
    // services. Their own failure is logged and goes no further.
    if (auto *services = self->m_session.servicesNow()) {
        const auto restarted = co_await attempt(services->reinitialize());
        if (!restarted && self)
            log.warning(u"⚠️ 後台全局服務重新初始化失敗: "_qs + restarted.describeForLog());
    }
    if (self)
        log.info(u"✅ 所有後台服務初始化完成"_qs);
}

// Same shape as sendCodeCounted: the wrapper wants a value, while an exception from connect still
// passes through.
QCoro::Task<int> UnifiedAuthManager::connectCounted(SseManager *sse, QString token, QString userId)
{
    co_await sse->connect(token, userId);
    co_return 0;
}

// Makes a single further attempt. A failure is logged without arming another timer, so the retries
// started here end with this one.
QCoro::Task<> UnifiedAuthManager::retryTick(QPointer<UnifiedAuthManager> self, QPointer<QTimer> timer, QString token,
                                            QString userId)
{
    if (!self || !timer)
        co_return;
    // Scheduled before the wait, so the timer is released however the connection attempt ends.
    if (timer)
        timer->deleteLater();
    const auto connected = co_await attempt(self->m_sse.connect(token, userId));
    if (!self)
        co_return;
    if (!connected) {
        self->m_log.warning(u"⚠️ SSE重連失敗: "_qs + connected.describeForLog());
        co_return;
    }
    self->m_log.info(u"✅ SSE重連成功"_qs);
}

// Signed in means that both a valid token and a user id are there, and an error in either read
// gives false. This is more than a read: getValidToken may refresh the token or clear it when the
// user does not match.
QCoro::Task<bool> UnifiedAuthManager::isLoggedIn()
{
    const auto token = co_await attempt(m_tokens.getValidToken());
    if (!token) {
        m_log.warning(u"⚠️ 登入狀態檢查失敗: "_qs + token.describeForLog());
        co_return false;
    }
    const auto userId = co_await attempt(m_preferences.getUserId());
    if (!userId) {
        m_log.warning(u"⚠️ 登入狀態檢查失敗: "_qs + userId.describeForLog());
        co_return false;
    }
    // Tests whether the id is present, not its value, so a stored id of 0 still counts.
    const bool signedIn = *token && *userId;
    m_log.info(u"📊 登入狀態檢查: "_qs + (signedIn ? u"已登入"_qs : u"未登入"_qs));
    co_return signedIn;
}

// Gives "hasToken=true, validToken=present", or just "hasToken=false" when nothing is stored.
// Building this line can refresh the token, since it asks getValidToken.
QCoro::Task<QString> UnifiedAuthManager::tokenStateLine()
{
    const bool has = co_await m_tokens.hasToken();
    QString line = u"hasToken="_qs + (has ? u"true"_qs : u"false"_qs);
    if (has) {
        const std::optional<QString> valid = co_await m_tokens.getValidToken();
        line += u", validToken="_qs + (valid ? u"present"_qs : u"absent"_qs);
    }
    co_return line;
}

// Tokens appear only as present or absent, so their text stays out of the log. A failing read
// throws and is handled by logAuthState.
QCoro::Task<QString> UnifiedAuthManager::storedStateLine()
{
    const std::optional<QString> token = co_await m_preferences.getToken();
    const std::optional<QString> refresh = co_await m_preferences.getRefreshToken();
    const std::optional<qint64> userId = co_await m_preferences.getUserId();
    const QString role = co_await m_preferences.getCurrentUserRole();
    co_return u"stored token "_qs + (token ? u"present"_qs : u"absent"_qs) + u", refresh token "_qs
        + (refresh ? u"present"_qs : u"absent"_qs) + u", userId="_qs + (userId ? QString::number(*userId) : u"null"_qs)
        + u", role="_qs + role;
}

// Each block of reads has its own attempt, so one failing store costs one line and the rest of the
// picture is still logged. signInSteps calls it on the OAuth2 road before the service call, after
// it and after the states are stored.
QCoro::Task<> UnifiedAuthManager::logAuthState(QString label)
{
    m_log.info(u"📊 [AUTH_STATE] === 状态检查: "_qs + label + u" ==="_qs);
    const auto tokens = co_await attempt(tokenStateLine());
    if (tokens)
        m_log.info(u"📊 [AUTH_STATE] "_qs + *tokens);
    else
        m_log.warning(u"⚠️ [AUTH_STATE] token check failed: "_qs + tokens.describeForLog());
    const auto stored = co_await attempt(storedStateLine());
    if (stored)
        m_log.info(u"📊 [AUTH_STATE] "_qs + *stored);
    else
        m_log.warning(u"⚠️ [AUTH_STATE] preference check failed: "_qs + stored.describeForLog());
    m_log.info(
        u"📊 [AUTH_STATE] AuthState isAuthenticated="_qs + (m_authState.isAuthenticated() ? u"true"_qs : u"false"_qs)
        + u", token "_qs + (m_authState.token() ? u"present"_qs : u"absent"_qs) + u", userId="_qs
        + m_authState.userId().value_or(u"null"_qs) + u", role="_qs + m_authState.userRole().value_or(u"null"_qs));
    const bool loggedIn = co_await isLoggedIn();
    m_log.info(u"📊 [AUTH_STATE] isLoggedIn="_qs + (loggedIn ? u"true"_qs : u"false"_qs));
}

} // namespace porlu::core
