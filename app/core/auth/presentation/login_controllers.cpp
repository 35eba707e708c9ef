/*
 * Keeps the state of the sign-in form and runs the calls behind it: finding the offered methods,
 * signing in by password, email code, Google or Telegram, and storing what the next start needs.
 * The form state is a value that is replaced whole through one publishing step. The controllers
 * hand their work to services from the locator. A refused password, email code or Telegram sign-in
 * comes out as an AuthException, while loading or storing saved values logs its failures and goes
 * on. handleLoginSuccess takes the response of a finished sign-in and does the storing.
 */
#include "core/auth/presentation/login_controllers.h"

#include "porlu/config/app_settings.h"
#include "core/auth/auth_errors.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/session_services.h"
#include "core/auth/unified_auth_manager.h"
#include "core/di/service_locator.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/login_methods_api.h"

#include <QElapsedTimer>
#include <QUrl>

namespace porlu::core {

// Fields unset in `c` keep their present value, so a caller names just what it changes.
LoginFormState LoginFormState::copyWith(const Changes &c) const
{
    LoginFormState next = *this;
    if (c.isLoading)
        next.isLoading = *c.isLoading;
    if (c.obscurePassword)
        next.obscurePassword = *c.obscurePassword;
    if (c.rememberMe)
        next.rememberMe = *c.rememberMe;
    if (c.useEmailLogin)
        next.useEmailLogin = *c.useEmailLogin;
    if (c.emailCodeSent)
        next.emailCodeSent = *c.emailCodeSent;
    if (c.appVersion)
        next.appVersion = *c.appVersion;
    if (c.emailCountdown)
        next.emailCountdown = *c.emailCountdown;
    // An unset errorMessage means "keep", so removing an error needs its own flag. The flag wins
    // when both are given.
    if (c.clearError)
        next.errorMessage.reset();
    else if (c.errorMessage)
        next.errorMessage = c.errorMessage;
    return next;
}

LoginFormNotifier::LoginFormNotifier(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &LoginFormNotifier::tick);
}

LoginFormNotifier::~LoginFormNotifier()
{
    m_timer.stop();
}

// The new state is in place before the signal goes out, so a slot that reads it sees the new
// values. There is no comparison with the old state: publishing equal values signals too.
void LoginFormNotifier::publish(LoginFormState next)
{
    m_state = std::move(next);
    Q_EMIT changed();
}

void LoginFormNotifier::setLoading(bool value)
{
    LoginFormState::Changes c;
    c.isLoading = value;
    publish(m_state.copyWith(c));
}

// The message stays through later changes, such as setLoading, until it is replaced, cleared or
// the form is switched.
void LoginFormNotifier::setError(QString message)
{
    LoginFormState::Changes c;
    c.errorMessage = std::move(message);
    publish(m_state.copyWith(c));
}

void LoginFormNotifier::clearError()
{
    LoginFormState::Changes c;
    c.clearError = true;
    publish(m_state.copyWith(c));
}

void LoginFormNotifier::setRememberMe(bool value)
{
    LoginFormState::Changes c;
    c.rememberMe = value;
    publish(m_state.copyWith(c));
}

void LoginFormNotifier::togglePasswordVisibility()
{
    LoginFormState::Changes c;
    c.obscurePassword = !m_state.obscurePassword;
    publish(m_state.copyWith(c));
}

// Resets the code step along with the error, so the email form starts afresh. A running timer is
// not stopped here: its next tick finds the countdown at 0 and stops it.
void LoginFormNotifier::switchToEmailLogin()
{
    LoginFormState::Changes c;
    c.useEmailLogin = true;
    c.emailCodeSent = false;
    c.clearError = true;
    c.emailCountdown = 0;
    publish(m_state.copyWith(c));
}

void LoginFormNotifier::switchToUsernamePassword()
{
    LoginFormState::Changes c;
    c.useEmailLogin = false;
    c.emailCodeSent = false;
    c.clearError = true;
    c.emailCountdown = 0;
    publish(m_state.copyWith(c));
}

void LoginFormNotifier::setEmailCodeSent()
{
    LoginFormState::Changes c;
    c.emailCodeSent = true;
    publish(m_state.copyWith(c));
}

// Calling this during a countdown starts again from 60. The timer is stopped before the state is
// published and started after it, so 60 stands for one full interval before the first tick.
void LoginFormNotifier::startEmailCountdown()
{
    m_timer.stop();
    LoginFormState::Changes c;
    c.emailCountdown = 60;
    publish(m_state.copyWith(c));
    m_timer.start(AuthTimings::current().countdownTickMs);
}

// The step from 1 to 0 is published while the timer still runs; the tick after it stops the timer.
// Counting from 60 thus takes 60 ticks that publish and one more that does not.
void LoginFormNotifier::tick()
{
    if (m_state.emailCountdown > 0) {
        LoginFormState::Changes c;
        c.emailCountdown = m_state.emailCountdown - 1;
        publish(m_state.copyWith(c));
    } else {
        m_timer.stop();
    }
}

void LoginFormNotifier::resetEmailCountdown()
{
    m_timer.stop();
    LoginFormState::Changes c;
    c.emailCountdown = 0;
    publish(m_state.copyWith(c));
}

void LoginFormNotifier::setAppVersion(QString version)
{
    LoginFormState::Changes c;
    c.appVersion = std::move(version);
    publish(m_state.copyWith(c));
}

LoginMethodsController::LoginMethodsController(ServiceLocator &locator)
    : m_locator(locator)
    , m_log(LoggerConfig::getLogger(u"LoginMethodsController"_qs))
{
}

// Failure is not reported to the caller: an empty response or an exception gives a default state
// and a log entry.
QCoro::Task<LoginMethodsState> LoginMethodsController::loadAvailableLoginMethods()
{
    // Members are bound to locals before the first await, so the code that runs after resumption
    // does not go through `this`. The other coroutines here that use members follow the same
    // pattern.
    ServiceLocator &locator = m_locator;
    Logger &log = m_log;
    LoginMethodsState state;
    try {
        // The lookup in the locator sits inside the try as well, so an exception from it is
        // handled like a failed request.
        const auto response = co_await locator.get<api::LoginMethodsApi>().getLoginMethods();
        if (!response) {
            log.warning(u"⚠️ [LOGIN_METHODS_CONTROLLER] 登入方式 API 返回空響應"_qs);
            co_return LoginMethodsState{};
        }
        for (const api::LoginMethod &method : response->data) {
            if (!method.type)
                continue;
            // A method whose availability is not stated counts as unavailable. Flags are just ever
            // raised, so with two entries of one type a single available one is enough.
            const bool available = method.available.value_or(false);
            const auto type = method.type->value();
            if (type == api::LoginMethodTypeEnum::GOOGLE_OAUTH2 && available)
                state.googleAvailable = true;
            else if (type == api::LoginMethodTypeEnum::TELEGRAM_BOT && available)
                state.telegramBotAvailable = true;
            else if (method.type->toString().toUpper().contains(u"WALLET"_qs) && available)
                state.walletConnectAvailable = true;
        }
    } catch (...) {
        log.severe(u"❌ [LOGIN_METHODS_CONTROLLER] 載入登入方式失敗: "_qs + authErrorText(std::current_exception()));
        // Returns a fresh state instead of `state`, so flags set before the exception are dropped.
        co_return LoginMethodsState{};
    }
    co_return state;
}

// Pads both parts to two digits: 75 gives 75 / 60 = 1 and 75 % 60 = 15, so "01:15"; 5 gives
// "00:05". Minutes are not folded into hours.
QString EmailVerificationController::formatCountdown(int seconds)
{
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

// The manager and the preferences are looked up at construction, so both must be obtainable from
// the locator by then.
LoginController::LoginController(ServiceLocator &locator)
    : m_locator(locator)
    , m_log(LoggerConfig::getLogger(u"LoginController"_qs))
    , m_manager(locator.get<UnifiedAuthManager>())
    , m_preferences(locator.get<UserPreferences>())
{
}

// Returns the response on success and throws otherwise. The arguments are taken by value so that
// they live in the coroutine's own frame across the await.
QCoro::Task<LoginResponse> LoginController::loginWithUsernamePassword(QString username, QString password)
{
    Logger &log = m_log;
    UnifiedAuthManager &manager = m_manager;
    QElapsedTimer timer;
    timer.start();
    log.info(u"🔐 [LOGIN_CONTROLLER] 使用者名稱登入: "_qs + username);
    const AuthResult result = co_await manager.login(username, password);
    // Logged before the result is checked, so refused attempts are timed too.
    log.info(u"⏱️ [LOGIN_CONTROLLER] "_qs + QString::number(timer.elapsed()) + u"ms"_qs);
    // Success without a response counts as a failure, because the code below dereferences it. The
    // exception's text is empty when the manager gave no message.
    if (!result.isSuccess || !result.response)
        throw AuthException(result.errorMessage.value_or(QString()));
    log.info(u"✅ [LOGIN_CONTROLLER] role="_qs + result.response->userRole + u" userId="_qs + result.response->userId);
    const LoginResponse response = *result.response;
    co_return response;
}

// Keeps the same contract as the password sign-in: a response or an AuthException. Nothing is
// stored here; that is left to handleLoginSuccess.
QCoro::Task<LoginResponse> LoginController::loginWithEmailVerificationCode(QString email, QString code)
{
    Logger &log = m_log;
    UnifiedAuthManager &manager = m_manager;
    QElapsedTimer timer;
    timer.start();
    log.info(u"📧 [LOGIN_CONTROLLER] 信箱驗證碼登入: "_qs + email);
    const AuthResult result = co_await manager.loginWithEmailVerificationCode(email, code);
    log.info(u"⏱️ [LOGIN_CONTROLLER] "_qs + QString::number(timer.elapsed()) + u"ms"_qs);
    if (!result.isSuccess || !result.response)
        throw AuthException(result.errorMessage.value_or(QString()));
    const LoginResponse response = *result.response;
    co_return response;
}

QCoro::Task<> LoginController::sendEmailVerificationCode(QString email)
{
    Logger &log = m_log;
    UnifiedAuthManager &manager = m_manager;
    log.info(u"📧 [LOGIN_CONTROLLER] 傳送驗證碼: "_qs + email);
    const AuthResult result = co_await manager.sendEmailLoginVerificationCode(email);
    // Success alone is enough here, since there is no response to hand on.
    if (!result.isSuccess)
        throw AuthException(result.errorMessage.value_or(QString()));
}

QCoro::Task<> LoginController::loginWithGoogle()
{
    ServiceLocator &locator = m_locator;
    // Finishing means that the browser step is done, not that the user is signed in. The returned
    // optional is dropped because the desktop flow completes through the callback.
    co_await locator.get<OAuth2Service>().launchOAuth2Flow();
}

// Yields a map just when the remember-me flag is set and both name and password are present. A
// switched-off flag, a missing half and an exception all give nullopt, and of these the exception
// alone is logged.
QCoro::Task<std::optional<QVariantMap>> LoginController::loadSavedCredentials()
{
    Logger &log = m_log;
    UserPreferences &preferences = m_preferences;
    try {
        // Checked first, so the stored password is not read at all while the flag is off.
        if (!preferences.getRememberMeStatus())
            co_return std::nullopt;
        const std::optional<QString> username = preferences.getSavedUsername();
        const std::optional<QString> password = co_await preferences.getSavedPassword();
        if (!username || !password)
            co_return std::nullopt;
        QVariantMap map;
        map.insert(u"username"_qs, *username);
        map.insert(u"password"_qs, *password);
        map.insert(u"rememberMe"_qs, true);
        co_return map;
    } catch (...) {
        log.warning(u"⚠️ [LOGIN_CONTROLLER] 加载保存的凭据失败: "_qs + authErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

// A failed read is logged and looks to the caller like no saved email, so the form can still open.
QCoro::Task<std::optional<QString>> LoginController::loadSavedEmail()
{
    Logger &log = m_log;
    UserPreferences &preferences = m_preferences;
    try {
        auto email = co_await preferences.getSavedEmail();
        co_return email;
    } catch (...) {
        log.warning(u"⚠️ [LOGIN_CONTROLLER] 加载保存的邮箱失败: "_qs + authErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> LoginController::loadSavedUsername()
{
    Logger &log = m_log;
    UserPreferences &preferences = m_preferences;
    try {
        auto name = co_await preferences.getLastUsername();
        co_return name;
    } catch (...) {
        log.warning(u"⚠️ [LOGIN_CONTROLLER] 載入儲存的使用者名稱失敗: "_qs + authErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<> LoginController::forgetRememberedPassword(ServiceLocator &locator)
{
    // The password goes first: if writing the flag then fails, the secret has already been
    // removed. The saved username is left alone.
    co_await locator.get<ISecureStore>().remove(UserPreferences::kPasswordKey.toString());
    co_await locator.get<IKeyValueStore>().setBool(UserPreferences::kRememberMeKey.toString(), false);
}

// Stores the values of a finished sign-in in separate steps, each with its own try block. A failed
// write is logged and the next step still runs, so trouble with storage does not turn a successful
// sign-in into a failed one.
QCoro::Task<> LoginController::handleLoginSuccess(LoginResponse response, QString emailToSave,
                                                  std::optional<QString> password, bool saveCredentials,
                                                  QString usernameToSave)
{
    ServiceLocator &locator = m_locator;
    Logger &log = m_log;
    UserPreferences &preferences = m_preferences;
    if (!emailToSave.isEmpty()) {
        std::exception_ptr failure;
        try {
            co_await preferences.saveEmail(emailToSave);
            // Reads the value back because a write may end without an exception and still not be
            // kept. A mismatch is logged and nothing is retried.
            const std::optional<QString> readBack = co_await preferences.getSavedEmail();
            if (!readBack || *readBack != emailToSave)
                log.warning(u"⚠️ [LOGIN_CONTROLLER] 信箱儲存驗證失敗"_qs);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            log.warning(u"⚠️ [LOGIN_CONTROLLER] 保存邮箱失败: "_qs + authErrorText(failure));
    }
    if (!usernameToSave.isEmpty()) {
        std::exception_ptr failure;
        try {
            co_await preferences.saveLastUsername(usernameToSave);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            log.warning(u"⚠️ [LOGIN_CONTROLLER] 儲存使用者名稱失敗: "_qs + authErrorText(failure));
    }
    // Without a home page in the response, the one saved earlier stays as it is.
    if (response.defaultHomePage) {
        std::exception_ptr failure;
        try {
            co_await preferences.saveDefaultHomePage(response.defaultHomePage->toString());
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            log.warning(u"⚠️ [LOGIN_CONTROLLER] 保存 defaultHomePage 失败: "_qs + authErrorText(failure));
    }
    {
        std::exception_ptr failure;
        try {
            // There are four cases. Saving with a password stores both values; saving without one
            // changes nothing. Not saving with a username forgets the old password; not saving
            // without a username, as when a caller has just an email to pass, leaves the
            // remembered password in place.
            if (saveCredentials && password)
                co_await preferences.saveCredentials(usernameToSave, *password);
            else if (!saveCredentials && !usernameToSave.isEmpty())
                co_await forgetRememberedPassword(locator);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            log.warning(u"⚠️ [LOGIN_CONTROLLER] 保存凭据失败: "_qs + authErrorText(failure));
    }
    std::exception_ptr failure;
    try {
        // A check for the log alone: a missing token or user id does not fail the sign-in. The
        // token's length is written, not its text.
        const std::optional<QString> token = co_await preferences.getToken();
        const std::optional<qint64> userId = co_await preferences.getUserId();
        const QString role = co_await preferences.getCurrentUserRole();
        log.info(u"🔍 [LOGIN_CONTROLLER] token "_qs
                   + (token ? u"present (length "_qs + QString::number(token->size()) + u")"_qs : u"absent"_qs)
                   + u", userId="_qs + (userId ? QString::number(*userId) : u"null"_qs) + u", role="_qs + role);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        log.warning(u"⚠️ [LOGIN_CONTROLLER] token check failed: "_qs + authErrorText(failure));
}

TelegramLoginController::TelegramLoginController(ServiceLocator &locator)
    : m_locator(locator)
    , m_log(LoggerConfig::getLogger(u"TelegramLoginController"_qs))
    , m_manager(locator.get<UnifiedAuthManager>())
{
}

QCoro::Task<QMap<QString, QString>> TelegramLoginController::generateLoginToken()
{
    UnifiedAuthManager &manager = m_manager;
    const QString redirect = config::AppSettings::webSiteUrl() + u"/auth/telegram-bot/callback"_qs;
    QMap<QString, QString> result = co_await manager.generateTelegramBotLoginToken(redirect);
    // value() returns an empty string for an absent key, so missing and empty entries are refused
    // alike. Both are needed later: openTelegram takes the link and verifyCode takes the token.
    if (result.value(u"loginToken"_qs).isEmpty() || result.value(u"deepLink"_qs).isEmpty())
        throw AuthException(u"Telegram login token response is incomplete"_qs);
    co_return result;
}

// Reports failure through the returned value: the exceptions thrown in the try block are caught
// below, so both refusals and unexpected errors share one path for logging and for the user's
// message.
TelegramOpenResult TelegramLoginController::openTelegram(const QString &deepLink)
{
    try {
        const QUrl url(deepLink);
        IUrlLauncher &launcher = m_locator.get<IUrlLauncher>();
        const QStringList schemes = {u"https"_qs, u"tg"_qs};
        // The link's scheme is checked before the launcher is asked, so a link that
        // isLaunchableUrl rejects does not reach it.
        if (!isLaunchableUrl(url, schemes) || !launcher.canLaunch(url))
            throw AuthException(u"Unable to open Telegram Bot"_qs);
        if (!launcher.launch(url))
            throw AuthException(u"Unable to open Telegram Bot"_qs);
        return TelegramOpenResult{true, std::nullopt};
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        m_log.severe(u"❌ [TELEGRAM_CONTROLLER] 開啟 Telegram Bot 失敗: "_qs + authErrorText(failure));
        return TelegramOpenResult{false, ErrorDisplayHelper::getErrorMessage(failure, u"Unable to open Telegram Bot"_qs)};
    }
}

// Expects the loginToken from generateLoginToken together with the user's code, and ends like the
// other sign-ins: a response or an AuthException.
QCoro::Task<LoginResponse> TelegramLoginController::verifyCode(QString loginToken, QString code)
{
    Logger &log = m_log;
    UnifiedAuthManager &manager = m_manager;
    QElapsedTimer timer;
    timer.start();
    const AuthResult result = co_await manager.verifyTelegramBotCode(loginToken, code);
    log.info(u"⏱️ [TELEGRAM_CONTROLLER] "_qs + QString::number(timer.elapsed()) + u"ms"_qs);
    if (!result.isSuccess || !result.response)
        throw AuthException(result.errorMessage.value_or(QString()));
    const LoginResponse response = *result.response;
    co_return response;
}

} // namespace porlu::core
