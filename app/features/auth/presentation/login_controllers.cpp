#include "features/auth/presentation/login_controllers.h"

#include "core/async/attempt.h"
#include "core/auth/auth_errors.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/session_services.h"
#include "core/auth/unified_auth_manager.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "porlu/config/app_settings.h"

#include "porlu/api/api/login_methods_api.h"

#include <QElapsedTimer>
#include <QUrl>

namespace porlu::features::auth {

using namespace core;

namespace {

QCoro::Task<LoginMethodsState> readLoginMethods(api::LoginMethodsApi &methodsApi, Logger &log)
{
    const auto response = co_await methodsApi.getLoginMethods();
    LoginMethodsState state;
    if (!response) {
        log.warning(u"⚠️ [LOGIN_METHODS_CONTROLLER] 登入方式 API 返回空響應"_qs);
        co_return state;
    }
    for (const api::LoginMethod &method : response->data) {
        if (!method.type)
            continue;
        const bool available = method.available.value_or(false);
        const auto type = method.type->value();
        if (type == api::LoginMethodTypeEnum::GOOGLE_OAUTH2 && available)
            state.googleAvailable = true;
        else if (type == api::LoginMethodTypeEnum::TELEGRAM_BOT && available)
            state.telegramBotAvailable = true;
        else if (method.type->toString().toUpper().contains(u"WALLET"_qs) && available)
            state.walletConnectAvailable = true;
    }
    co_return state;
}

QCoro::Task<std::optional<QVariantMap>> readSavedCredentials(UserPreferences &preferences)
{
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
}

QCoro::Task<> saveAndCheckEmail(UserPreferences &preferences, Logger &log, QString email)
{
    co_await preferences.saveEmail(email);
    const std::optional<QString> readBack = co_await preferences.getSavedEmail();
    if (!readBack || *readBack != email)
        log.warning(u"⚠️ [LOGIN_CONTROLLER] 信箱儲存驗證失敗"_qs);
}

QCoro::Task<> logTokenState(UserPreferences &preferences, Logger &log)
{
    const std::optional<QString> token = co_await preferences.getToken();
    const std::optional<qint64> userId = co_await preferences.getUserId();
    const QString role = co_await preferences.getCurrentUserRole();
    log.info(u"🔍 [LOGIN_CONTROLLER] token "_qs
             + (token ? u"present (length "_qs + QString::number(token->size()) + u")"_qs : u"absent"_qs)
             + u", userId="_qs + (userId ? QString::number(*userId) : u"null"_qs) + u", role="_qs + role);
}

} // namespace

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

void LoginFormNotifier::startEmailCountdown()
{
    m_timer.stop();
    LoginFormState::Changes c;
    c.emailCountdown = 60;
    publish(m_state.copyWith(c));
    m_timer.start(AuthTimings::current().countdownTickMs);
}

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

LoginMethodsController::LoginMethodsController(api::LoginMethodsApi &api)
    : m_api(api)
    , m_log(LoggerConfig::getLogger(u"LoginMethodsController"_qs))
{}

QCoro::Task<LoginMethodsState> LoginMethodsController::loadAvailableLoginMethods()
{
    Logger &log = m_log;
    const auto state = co_await attempt(readLoginMethods(m_api, log));
    if (!state) {
        log.severe(u"❌ [LOGIN_METHODS_CONTROLLER] 載入登入方式失敗: "_qs + state.describeForLog());
        co_return LoginMethodsState{};
    }
    co_return *state;
}

QString EmailVerificationController::formatCountdown(int seconds)
{
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

LoginController::LoginController(LoginServices services)
    : m_services(services)
    , m_log(LoggerConfig::getLogger(u"LoginController"_qs))
{}

QCoro::Task<LoginResponse> LoginController::loginWithUsernamePassword(QString username, QString password)
{
    Logger &log = m_log;
    UnifiedAuthManager &manager = m_services.manager;
    QElapsedTimer timer;
    timer.start();
    log.info(u"🔐 [LOGIN_CONTROLLER] 使用者名稱登入: "_qs + username);
    const AuthResult result = co_await manager.login(username, password);
    log.info(u"⏱️ [LOGIN_CONTROLLER] "_qs + QString::number(timer.elapsed()) + u"ms"_qs);
    if (!result.isSuccess || !result.response)
        throw AuthException(result.errorMessage.value_or(QString()), result.error);
    log.info(u"✅ [LOGIN_CONTROLLER] role="_qs + result.response->userRole + u" userId="_qs + result.response->userId);
    const LoginResponse response = *result.response;
    co_return response;
}

QCoro::Task<LoginResponse> LoginController::loginWithEmailVerificationCode(QString email, QString code)
{
    Logger &log = m_log;
    UnifiedAuthManager &manager = m_services.manager;
    QElapsedTimer timer;
    timer.start();
    log.info(u"📧 [LOGIN_CONTROLLER] 信箱驗證碼登入: "_qs + email);
    const AuthResult result = co_await manager.loginWithEmailVerificationCode(email, code);
    log.info(u"⏱️ [LOGIN_CONTROLLER] "_qs + QString::number(timer.elapsed()) + u"ms"_qs);
    if (!result.isSuccess || !result.response)
        throw AuthException(result.errorMessage.value_or(QString()), result.error);
    const LoginResponse response = *result.response;
    co_return response;
}

QCoro::Task<> LoginController::sendEmailVerificationCode(QString email)
{
    Logger &log = m_log;
    UnifiedAuthManager &manager = m_services.manager;
    log.info(u"📧 [LOGIN_CONTROLLER] 傳送驗證碼: "_qs + email);
    const AuthResult result = co_await manager.sendEmailLoginVerificationCode(email);
    if (!result.isSuccess)
        throw AuthException(result.errorMessage.value_or(QString()), result.error);
}

QCoro::Task<> LoginController::loginWithGoogle()
{
    co_await m_services.oauth2.launchOAuth2Flow();
}

QCoro::Task<std::optional<QVariantMap>> LoginController::loadSavedCredentials()
{
    Logger &log = m_log;
    const auto saved = co_await attempt(readSavedCredentials(m_services.preferences));
    if (!saved) {
        log.warning(u"⚠️ [LOGIN_CONTROLLER] 加载保存的凭据失败: "_qs + saved.describeForLog());
        co_return std::nullopt;
    }
    co_return *saved;
}

QCoro::Task<std::optional<QString>> LoginController::loadSavedEmail()
{
    Logger &log = m_log;
    const auto email = co_await attempt(m_services.preferences.getSavedEmail());
    if (!email) {
        log.warning(u"⚠️ [LOGIN_CONTROLLER] 加载保存的邮箱失败: "_qs + email.describeForLog());
        co_return std::nullopt;
    }
    co_return *email;
}

QCoro::Task<std::optional<QString>> LoginController::loadSavedUsername()
{
    Logger &log = m_log;
    const auto name = co_await attempt(m_services.preferences.getLastUsername());
    if (!name) {
        log.warning(u"⚠️ [LOGIN_CONTROLLER] 載入儲存的使用者名稱失敗: "_qs + name.describeForLog());
        co_return std::nullopt;
    }
    co_return *name;
}

QCoro::Task<> LoginController::forgetRememberedPassword(ISecureStore &secureStore, IKeyValueStore &store)
{
    co_await secureStore.remove(UserPreferences::kPasswordKey.toString());
    co_await store.setBool(UserPreferences::kRememberMeKey.toString(), false);
}

QCoro::Task<> LoginController::handleLoginSuccess(LoginResponse response, QString emailToSave,
                                                  std::optional<QString> password, bool saveCredentials,
                                                  QString usernameToSave)
{
    const LoginServices services = m_services;
    Logger &log = m_log;
    UserPreferences &preferences = services.preferences;
    if (!emailToSave.isEmpty()) {
        const auto saved = co_await attempt(saveAndCheckEmail(preferences, log, emailToSave));
        if (!saved)
            log.warning(u"⚠️ [LOGIN_CONTROLLER] 保存邮箱失败: "_qs + saved.describeForLog());
    }
    if (!usernameToSave.isEmpty()) {
        const auto saved = co_await attempt(preferences.saveLastUsername(usernameToSave));
        if (!saved)
            log.warning(u"⚠️ [LOGIN_CONTROLLER] 儲存使用者名稱失敗: "_qs + saved.describeForLog());
    }
    if (response.defaultHomePage) {
        const auto saved = co_await attempt(preferences.saveDefaultHomePage(response.defaultHomePage->toString()));
        if (!saved)
            log.warning(u"⚠️ [LOGIN_CONTROLLER] 保存 defaultHomePage 失败: "_qs + saved.describeForLog());
    }
    if (saveCredentials && password) {
        const auto saved = co_await attempt(preferences.saveCredentials(usernameToSave, *password));
        if (!saved)
            log.warning(u"⚠️ [LOGIN_CONTROLLER] 保存凭据失败: "_qs + saved.describeForLog());
    } else if (!saveCredentials && !usernameToSave.isEmpty()) {
        const auto forgotten = co_await attempt(forgetRememberedPassword(services.secureStore, services.store));
        if (!forgotten)
            log.warning(u"⚠️ [LOGIN_CONTROLLER] 保存凭据失败: "_qs + forgotten.describeForLog());
    }
    const auto checked = co_await attempt(logTokenState(preferences, log));
    if (!checked)
        log.warning(u"⚠️ [LOGIN_CONTROLLER] token check failed: "_qs + checked.describeForLog());
}

TelegramLoginController::TelegramLoginController(TelegramLoginServices services)
    : m_services(services)
    , m_log(LoggerConfig::getLogger(u"TelegramLoginController"_qs))
{}

QCoro::Task<QMap<QString, QString>> TelegramLoginController::generateLoginToken()
{
    UnifiedAuthManager &manager = m_services.manager;
    const QString redirect = config::AppSettings::webSiteUrl() + u"/auth/telegram-bot/callback"_qs;
    QMap<QString, QString> result = co_await manager.generateTelegramBotLoginToken(redirect);
    if (result.value(u"loginToken"_qs).isEmpty() || result.value(u"deepLink"_qs).isEmpty())
        throw AuthException(u"Telegram login token response is incomplete"_qs);
    co_return result;
}

TelegramOpenResult TelegramLoginController::openTelegram(const QString &deepLink)
{
    IUrlLauncher &launcher = m_services.urlLauncher;
    const auto opened = attemptNow([&launcher, &deepLink] {
        const QUrl url(deepLink);
        const QStringList schemes = {u"https"_qs, u"tg"_qs};
        if (!isLaunchableUrl(url, schemes) || !launcher.canLaunch(url) || !launcher.launch(url))
            throw AuthException(u"Unable to open Telegram Bot"_qs);
    });
    if (opened)
        return TelegramOpenResult{true, std::nullopt};
    m_log.severe(u"❌ [TELEGRAM_CONTROLLER] 開啟 Telegram Bot 失敗: "_qs + opened.describeForLog());
    return TelegramOpenResult{false,
                              ErrorDisplayHelper::getErrorMessage(opened.failure(), u"Unable to open Telegram Bot"_qs)};
}

QCoro::Task<LoginResponse> TelegramLoginController::verifyCode(QString loginToken, QString code)
{
    Logger &log = m_log;
    UnifiedAuthManager &manager = m_services.manager;
    QElapsedTimer timer;
    timer.start();
    const AuthResult result = co_await manager.verifyTelegramBotCode(loginToken, code);
    log.info(u"⏱️ [TELEGRAM_CONTROLLER] "_qs + QString::number(timer.elapsed()) + u"ms"_qs);
    if (!result.isSuccess || !result.response)
        throw AuthException(result.errorMessage.value_or(QString()), result.error);
    const LoginResponse response = *result.response;
    co_return response;
}

} // namespace porlu::features::auth

#include "moc_login_controllers.cpp"
