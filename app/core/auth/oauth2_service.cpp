/*
 * Runs the browser sign-in from the request for an authorization address to the exchange of the
 * returned token id for tokens. OAuth2Service creates a random state, sends it to the server,
 * records it in OAuth2PendingSignIn and only then opens the browser. When the callback arrives,
 * consume() compares its state with the recorded one, and getTokenByTokenId() fetches the tokens.
 * The pending record is split between two stores, the state in the secure one and the start time
 * in the plain one, and it counts only when both are there.
 */
#include "core/auth/oauth2_service.h"

#include "core/async/attempt.h"
#include "core/auth/auth_errors.h"
#include "core/auth/session_services.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/oauth2_standard_api.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QUrl>

namespace porlu::core {

namespace {

// The code is searched for anywhere in the server's message; a message without it passes through
// unchanged.
LogText authorizeFailureText(const LogText &message)
{
    if (message.contains(u"invalid_platform"_qs))
        return u"Invalid platform parameter. Check and correct the platform value."_qs;
    return message;
}

LogText tokenFailureText(const LogText &message)
{
    if (message.contains(u"invalid_token_id"_qs))
        return u"Token ID is invalid or expired. Please restart the login flow."_qs;
    return message;
}

// Passes a failed step on, logged after `label`: a refusal of the server as an OAuth2Exception with the
// text `explain` gives for its message, anything else unchanged.
[[noreturn]] void rethrowOAuth2Failure(Logger &log, const OutcomeFailure &failed, const QString &label,
                                       LogText (*explain)(const LogText &))
{
    if (const auto *refusal = failed.failureAs<api::ApiException>()) {
        log.severe(label + refusal->toString());
        throw OAuth2Exception(explain(refusal->message()));
    }
    log.severe(label + failed.describeForLog());
    // Rethrows the stored exception itself, so callers can still catch it by its own type.
    std::rethrow_exception(failed.failure());
}

bool isLoopbackHost(const QString &host)
{
    // A name is not an IP address, so QHostAddress would give null for "localhost"; it needs its
    // own test.
    if (host.compare(u"localhost"_qs, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Compares without an early exit, so the time taken says nothing about the pending value.
bool sameSecret(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // The loop below indexes both arrays by the size of the first, so the sizes must agree.
    if (x.size() != y.size())
        return false;
    unsigned char diff = 0;
    // Gathers every differing bit: 'a' (0x61) against 'b' (0x62) leaves 0x03, and no later byte
    // can clear it.
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0;
}

} // namespace

nlohmann::ordered_json OAuth2TokenResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["accessToken"] = accessToken.toStdString();
    json["refreshToken"] = refreshToken.toStdString();
    json["expiresIn"] = expiresIn;
    json["tokenType"] = tokenType.toStdString();
    json["userId"] = userId;
    json["username"] = username.toStdString();
    json["userRole"] = userRole.toStdString();
    return json;
}

OAuth2PendingSignIn::OAuth2PendingSignIn(ISecureStore &secureStore, IKeyValueStore &store, Clock clock)
    : m_secureStore(secureStore)
    , m_store(store)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{}

QCoro::Task<> OAuth2PendingSignIn::begin(QString state)
{
    // The start time goes last because isPending() looks at it alone: if storing the state fails,
    // no new start is recorded. A second begin() overwrites both, so only the latest sign-in can
    // be completed.
    co_await m_secureStore.write(kStateKey, state);
    co_await m_store.setInt(kStartedAtKey, m_clock().toMSecsSinceEpoch());
}

QCoro::Task<bool> OAuth2PendingSignIn::isPending()
{
    const std::optional<qint64> startedAt = m_store.getInt(kStartedAtKey);
    if (!startedAt)
        co_return false;
    const qint64 age = m_clock().toMSecsSinceEpoch() - *startedAt;
    // A negative age means that the clock was set back, as with a start at 1000 and now at 900,
    // and counts as not pending. An age of exactly kMaxAgeMs still passes.
    co_return age >= 0 && age <= kMaxAgeMs;
}

QCoro::Task<OAuth2PendingSignIn::Check> OAuth2PendingSignIn::consume(QString state)
{
    const bool fresh = co_await isPending();
    const std::optional<QString> expected = co_await m_secureStore.read(kStateKey);
    // Expired or incomplete records are removed here. An empty stored state counts as none,
    // otherwise a callback without a state would match it.
    if (!fresh || !expected || expected->isEmpty()) {
        co_await clear();
        co_return Check::nonePending;
    }
    // A link of another state leaves the sign-in waiting for its own.
    if (!sameSecret(*expected, state))
        co_return Check::otherState;
    // Cleared before the answer is given, so a state is accepted once: the same link again finds
    // nothing pending.
    co_await clear();
    co_return Check::accepted;
}

QCoro::Task<> OAuth2PendingSignIn::clear()
{
    co_await m_secureStore.remove(kStateKey);
    co_await m_store.remove(kStartedAtKey);
}

OAuth2Service::OAuth2Service(api::Oauth2StandardApi &api, IUrlLauncher &launcher, OAuth2PendingSignIn *pending)
    : m_api(api)
    , m_launcher(launcher)
    , m_pending(pending)
    , m_log(LoggerConfig::getLogger(u"OAuth2Service"_qs))
{}

QString OAuth2Service::generateState()
{
    QString state;
    state.reserve(64);
    for (int i = 0; i < 8; ++i) {
        const quint32 word = QRandomGenerator::system()->generate();
        // Eight words of eight hex digits give 64 characters, or 256 random bits. The zero padding
        // keeps the length fixed: 0x1f becomes "0000001f".
        state += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    }
    return state;
}

QCoro::Task<QString> OAuth2Service::getAuthorizationUrl()
{
    auto url = co_await attempt(requestAuthorizationUrl());
    if (!url)
        rethrowOAuth2Failure(m_log, url, u"❌ 獲取授權 URL 異常: "_qs, authorizeFailureText);
    co_return std::move(*url);
}

QCoro::Task<QString> OAuth2Service::requestAuthorizationUrl()
{
    m_log.info(u"🔐 開始獲取 OAuth2 授權 URL"_qs);
    const QString state = generateState();
    m_log.info(u"平台: desktop, 重定向 URI: "_qs + kRedirectUri);
    api::OAuth2AuthorizeRequest request;
    request.redirectUri = kRedirectUri;
    request.state = state;
    request.scope = u"openid email profile"_qs;
    request.platform = api::OAuth2AuthorizeRequestPlatformEnum::desktop;
    const auto response = co_await m_api.authorizeGoogle(request);
    // A response without a success flag counts as refused.
    if (response && response->success.value_or(false) && response->data && response->data->authorizationUrl) {
        m_log.info(u"✅ 成功獲取授權 URL"_qs);
        // Recorded only once the server has given an address, and before the browser opens, so the
        // callback finds its state waiting.
        if (m_pending)
            co_await m_pending->begin(state);
        const QString url = *response->data->authorizationUrl;
        co_return url;
    }
    const QString message = response && response->message ? *response->message : u"Failed to get authorization URL"_qs;
    m_log.severe(u"❌ 獲取授權 URL 失敗: "_qs + message);
    throw OAuth2Exception(authorizeFailureText(message));
}

QCoro::Task<std::optional<QString>> OAuth2Service::launchOAuth2Flow()
{
    const auto opened = co_await attempt(openAuthorizationPage());
    if (!opened) {
        m_log.severe(u"❌ OAuth2 流程启动失败: "_qs + opened.describeForLog());
        std::rethrow_exception(opened.failure());
    }
    // A normal return says only that the browser was opened; the token id comes later, in the
    // callback address.
    co_return std::nullopt;
}

QCoro::Task<> OAuth2Service::openAuthorizationPage()
{
    const QString url = co_await getAuthorizationUrl();
    co_await launchDesktopAuth(url);
}

QCoro::Task<> OAuth2Service::launchDesktopAuth(QString url)
{
    // The failure is taken as a value because clear() must be awaited after it, and C++ allows no
    // co_await inside a catch block.
    const auto launched = attemptNow([this, &url] {
        m_log.info(u"🖥️ 启动桌面端 OAuth2 流程"_qs);
        const QUrl address(url);
        // The authorisation page comes from the server: only an https address is opened, or an http one on
        // this machine's loopback (a server the user runs here, such as the sandbox).
        const bool loopback = isLaunchableUrl(address, {u"http"_qs}) && isLoopbackHost(address.host());
        if ((!isLaunchableUrl(address, {u"https"_qs}) && !loopback) || !m_launcher.canLaunch(address))
            throw AuthException(u"Unable to open browser"_qs);
        if (!m_launcher.launch(address))
            throw AuthException(u"Unable to open browser"_qs);
        m_log.info(u"✅ 已開啟瀏覽器進行授權"_qs);
    });
    if (!launched) {
        m_log.severe(u"❌ 桌面端 OAuth2 流程异常: "_qs + launched.describeForLog());
        // Nothing was opened, so no callback can belong to this attempt.
        if (m_pending)
            co_await m_pending->clear();
        // Rethrown last, since this ends the coroutine. launchOAuth2Flow() logs the failure and
        // passes it on.
        launched.rethrowIfFailed();
    }
}

QCoro::Task<OAuth2TokenResponse> OAuth2Service::getTokenByTokenId(QString tokenId)
{
    auto token = co_await attempt(requestToken(tokenId));
    if (!token)
        rethrowOAuth2Failure(m_log, token, u"❌ 获取 Token 异常: "_qs, tokenFailureText);
    co_return std::move(*token);
}

QCoro::Task<OAuth2TokenResponse> OAuth2Service::requestToken(QString tokenId)
{
    m_log.info(u"🔑 通过 tokenId 获取 Token"_qs);
    api::OAuth2TokenIdRequest request;
    request.tokenId = tokenId;
    const auto response = co_await m_api.getTokenByTokenId(request);
    if (response && response->success.value_or(false) && response->data) {
        const api::OAuth2TokenResponse &data = *response->data;
        // Without these four there is no usable session, so the whole response is refused. The
        // other fields get defaults below: an absent lifetime becomes 0 and an absent type
        // "Bearer".
        if (!data.accessToken || !data.refreshToken || !data.userId || !data.userRole)
            throw OAuth2Exception(u"Token response is missing required fields"_qs);
        OAuth2TokenResponse token;
        token.accessToken = *data.accessToken;
        token.refreshToken = *data.refreshToken;
        token.expiresIn = data.expiresIn.value_or(0);
        token.tokenType = data.tokenType.value_or(u"Bearer"_qs);
        token.userId = *data.userId;
        token.username = data.username.value_or(QString());
        token.userRole = *data.userRole;
        m_log.info(u"✅ 成功获取 Token"_qs);
        co_return token;
    }
    const QString message = response && response->message ? *response->message : u"Failed to get token"_qs;
    m_log.severe(u"❌ 获取 Token 失败: "_qs + message);
    // Caught by the attempt in getTokenByTokenId(), which logs it and passes it on to the caller.
    throw OAuth2Exception(tokenFailureText(message));
}

} // namespace porlu::core
