/*
 * Takes the callback address of a browser sign-in from its arrival to the page the user lands on.
 * An address comes either from the start-up links or from the deep link channel, and both ways
 * meet in handleDesktopCallbackWithResult(), which checks it against the pending sign-in and then
 * signs in with its token. finishCallbackSignIn() then navigates or shows a failure. An empty
 * result means that there was no callback or that it was ignored, and then the user sees nothing.
 */
#include "core/auth/oauth2_callback_handler.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_errors.h"
#include "core/auth/oauth2_service.h"
#include "core/router/app_router.h"
#include "core/router/route_loop_fixer.h"
#include "core/router/routes.h"
#include "core/services/deep_link_channel.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"
#include "porlu/config/startup_links.h"

#include <QUrl>
#include <QUrlQuery>

namespace porlu::core {

namespace {

QString withoutQuery(const QUrl &url)
{
    return url.scheme() + u"://"_qs + url.host() + url.path();
}

// A coroutine, so that a failure raised before the sign-in starts also arrives through its task.
QCoro::Task<AuthResult> signInWithToken(std::function<QCoro::Task<AuthResult>(QString)> signIn, QString tokenId)
{
    co_return co_await signIn(std::move(tokenId));
}

// The log text of a callback refused for its state (the user reads oauthSignInLinkRefused).
const QString kOtherStateRefusal = QStringLiteral("OAuth2 callback of another state");

// A callback address checked before the sign-in: the token to sign in with, or else the answer (none when
// the address is ignored).
struct CheckedCallback {
    std::optional<QString> tokenId;
    std::optional<AuthResult> answer;
};

// The order of the checks matters: the form of the address comes first, as consume() may end the
// pending sign-in, and an address without a token or an error must leave it alone. The parameters
// are taken by value, so they live in the coroutine's frame across its suspension.
QCoro::Task<CheckedCallback> checkCallback(Logger &log, std::function<OAuth2PendingSignIn *()> pendingSignIn,
                                           QString url)
{
    if (!url.startsWith(DeepLinkChannel::kOAuth2Scheme)) {
        log.warning(u"⚠️ [CALLBACK_HANDLER] URL 格式不正確，不以 com.porlumarket.oauth:// 開頭"_qs);
        co_return CheckedCallback{};
    }
    const QUrl uri(url);
    const QUrlQuery query(uri);
    // The last of repeated parameters counts: "state=a&state=b" gives "b". A parameter without a
    // value is present but empty, which differs from an absent one.
    const auto last = [&query](const QString &key) -> std::optional<QString> {
        const QStringList values = query.allQueryItemValues(key, QUrl::FullyDecoded);
        if (values.isEmpty())
            return std::nullopt;
        return values.last();
    };
    const std::optional<QString> token = last(u"tokenId"_qs);
    const std::optional<QString> error = last(u"error"_qs);
    const std::optional<QString> state = last(u"state"_qs);
    log.info(u"🔍 [CALLBACK_HANDLER] "_qs + withoutQuery(uri) + u", tokenId "_qs
             + (token ? u"present (length "_qs + QString::number(token->size()) + u")"_qs : u"absent"_qs)
             + u", error: "_qs + error.value_or(u"null"_qs));
    if (!error && !token) {
        log.warning(u"⚠️ [CALLBACK_HANDLER] 回调 URL 中没有找到 tokenId"_qs);
        co_return CheckedCallback{};
    }
    // Only the return of a sign-in this program started, within its time, with its state.
    OAuth2PendingSignIn *pending = pendingSignIn ? pendingSignIn() : nullptr;
    // Stays at nonePending when there is no pending object, so the callback is then refused below.
    OAuth2PendingSignIn::Check check = OAuth2PendingSignIn::Check::nonePending;
    if (pending) {
        // A missing state becomes an empty string. It never matches, because consume() treats an
        // empty stored state as no sign-in at all.
        QString given = state.value_or(QString());
        check = co_await pending->consume(std::move(given));
    }
    if (check == OAuth2PendingSignIn::Check::otherState) {
        // Refused without touching the sign-in in progress, whose own link may still come; the user is told.
        log.warning(u"⚠️ [CALLBACK_HANDLER] OAuth2 callback refused: its state is not the pending sign-in's"_qs);
        co_return CheckedCallback{.tokenId = std::nullopt, .answer = AuthResult::failure(LogText(kOtherStateRefusal))};
    }
    if (check != OAuth2PendingSignIn::Check::accepted) {
        log.warning(u"⚠️ [CALLBACK_HANDLER] OAuth2 callback refused: no matching sign-in is pending"_qs);
        co_return CheckedCallback{};
    }
    // Looked at only after the state was accepted, so a link with a foreign state can't report an
    // error as this sign-in's. consume() has ended the sign-in by now, and another try needs a new
    // one.
    if (error) {
        log.severe(u"❌ [CALLBACK_HANDLER] OAuth2 回撥包含錯誤: "_qs + *error);
        co_return CheckedCallback{.tokenId = std::nullopt, .answer = AuthResult::failure(u"授權失敗: "_qs + *error)};
    }
    // The token is set here: an address with neither token nor error left earlier, and one with an
    // error just above.
    co_return CheckedCallback{.tokenId = *token, .answer = std::nullopt};
}

} // namespace

OAuth2CallbackHandler::OAuth2CallbackHandler(OAuth2CallbackServices services, std::optional<QStringList> links)
    : m_services(std::move(services))
    , m_links(std::move(links))
    , m_log(LoggerConfig::getLogger(u"OAuth2CallbackHandler"_qs))
{}

QCoro::Task<std::optional<AuthResult>> OAuth2CallbackHandler::checkCallbackOnStartup()
{
    // A scan that fails counts as no callback, so the start-up goes on without a message to the
    // user.
    auto result = co_await attempt(handleStartupCallback());
    if (result)
        co_return std::move(*result);
    m_log.warning(u"⚠️ [CALLBACK_HANDLER] 檢查啟動回撥引數失敗: "_qs + result.describeForLog());
    co_return std::nullopt;
}

QCoro::Task<std::optional<AuthResult>> OAuth2CallbackHandler::handleStartupCallback()
{
    m_log.info(u"🔍 [CALLBACK_HANDLER] checkCallbackOnStartup 開始執行"_qs);
    // Links given to the constructor replace the program's own, even when the list is empty.
    const QStringList arguments = m_links ? *m_links : config::StartupLinks::links();
    m_log.info(u"🔍 [CALLBACK_HANDLER] arguments: "_qs + QString::number(arguments.size()));
    std::optional<QString> found;
    for (const QString &argument : arguments) {
        const QString link = DeepLinkChannel::normalizeLink(argument);
        if (link.startsWith(kScheme)) {
            found = link;
            break;
        }
    }
    if (!found) {
        m_log.info(u"ℹ️ [CALLBACK_HANDLER] 启动时未找到 OAuth2 回调 URL"_qs);
        co_return std::nullopt;
    }
    m_log.info(u"✅ [CALLBACK_HANDLER] 找到深度链接 URL: "_qs + withoutQuery(QUrl(*found)));
    // The same address may also arrive over the channel, and a resume re-runs this scan.
    if (!claimOAuth2CallbackOnce(*found)) {
        // No result rather than a failure, so that a repeated scan neither navigates nor shows a
        // message for an address that was already taken.
        m_log.info(u"ℹ️ [CALLBACK_HANDLER] OAuth2 callback already handled"_qs);
        co_return std::nullopt;
    }
    const std::optional<AuthResult> result = co_await handleDesktopCallbackWithResult(*found);
    m_log.info(u"🔍 [CALLBACK_HANDLER] handleDesktopCallbackWithResult 返回: "_qs
               + (result ? (result->isSuccess ? u"成功"_qs : u"失败"_qs) : u"null"_qs));
    co_return result;
}

QCoro::Task<std::optional<AuthResult>> OAuth2CallbackHandler::handleDesktopCallbackWithResult(QString url)
{
    // The check and the sign-in are attempted separately, so the log and the result tell which of
    // them failed. Both kinds of failure come back as an AuthResult, not as an exception.
    const auto checked = co_await attempt(checkCallback(m_log, m_services.pending, url));
    if (!checked) {
        const LogText text = checked.describeForLog();
        m_log.severe(u"❌ [CALLBACK_HANDLER] 检查 OAuth2 回调异常: "_qs + text);
        co_return AuthResult::failure(u"检查回调异常: "_qs + text);
    }
    // Without a token the answer is final: a failure for the user, or nothing for an ignored
    // address.
    if (!checked->tokenId)
        co_return checked->answer;
    const QString tokenId = *checked->tokenId;
    auto result = co_await attempt(signInWithToken(m_services.signIn, tokenId));
    if (!result) {
        const LogText text = result.describeForLog();
        m_log.severe(u"❌ [CALLBACK_HANDLER] 处理 OAuth2 回调失败: "_qs + text);
        co_return AuthResult::failure(u"处理回调失败: "_qs + text);
    }
    // A success may come without a response, as AuthResult::codeSent() does, hence the separate
    // test before its fields are read.
    if (!result->isSuccess)
        m_log.severe(u"❌ [CALLBACK_HANDLER] OAuth2 登入失敗: "_qs + result->errorMessage.value_or(LogText()));
    else if (result->response)
        m_log.info(u"✅ [CALLBACK_HANDLER] userId="_qs + result->response->userId + u" role="_qs
                   + result->response->userRole);
    co_return *result;
}

QCoro::Task<> navigateAfterCallbackSignIn(AppRouter *router, LoginResponse response)
{
    if (!router)
        co_return;
    // Compared in upper case, so "admin" and "ADMIN" both open the console. The whole stack is
    // replaced, which leaves no earlier page beneath it.
    if (response.userRole.toUpper() == u"ADMIN"_qs) {
        QList<PageRouteInfo> stack;
        stack.append(AdminShellRoute());
        co_await router->replaceAll(stack);
        co_return;
    }
    std::optional<QString> home;
    if (response.defaultHomePage)
        home = response.defaultHomePage->toString();
    co_await RouteLoopFixer::safeNavigateToHome(*router, home);
}

QString callbackFailureText(const QString &link)
{
    // The presence of `error` decides, whatever its value: "?error=x&state=s" reads as refused by
    // the provider, "?tokenId=t&state=s" as a sign-in that failed.
    const QUrlQuery query{QUrl(link)};
    return query.hasQueryItem(u"error"_qs) ? l10n::catalogue().oauthSignInRefused()
                                           : l10n::catalogue().oauthSignInFailed();
}

namespace {

// Navigates after a sign-in, or says that it failed.
QCoro::Task<> finishCallbackSignIn(OAuth2CallbackServices services, std::optional<AuthResult> result, QString link)
{
    if (!result)
        co_return;
    if (result->isSuccess && result->response) {
        co_await navigateAfterCallbackSignIn(services.router ? services.router() : nullptr, *result->response);
        co_return;
    }
    // A success without a response has no role or home page to navigate by, so it ends quietly.
    if (result->isSuccess || !services.showFailure)
        co_return;
    // The refusal is recognised by its text alone, so checkCallback() and this test must keep
    // using the same constant.
    if (result->errorMessage == LogText(kOtherStateRefusal))
        services.showFailure(l10n::catalogue().oauthSignInLinkRefused());
    else
        services.showFailure(callbackFailureText(link));
}

// Finds the link again for the failure text, by the same first-match rule as
// handleStartupCallback(). Gives an empty string when there is none.
QString startupCallbackLink()
{
    for (const QString &argument : config::StartupLinks::links()) {
        const QString link = DeepLinkChannel::normalizeLink(argument);
        if (link.startsWith(OAuth2CallbackHandler::kScheme))
            return link;
    }
    return QString();
}

} // namespace

QCoro::Task<> checkOAuth2CallbackAndNavigate(OAuth2CallbackServices services)
{
    // The handler gets a copy of the services because they are moved into finishCallbackSignIn()
    // afterwards.
    OAuth2CallbackHandler handler(services);
    std::optional<AuthResult> result = co_await handler.checkCallbackOnStartup();
    QString link = startupCallbackLink();
    co_await finishCallbackSignIn(std::move(services), std::move(result), std::move(link));
}

namespace {

QCoro::Task<> handleChannelLink(OAuth2CallbackServices services, QString link)
{
    OAuth2CallbackHandler handler(services);
    // The link is copied here, not moved, since the failure text is still to be chosen from it.
    std::optional<AuthResult> result = co_await handler.handleDesktopCallbackWithResult(link);
    co_await finishCallbackSignIn(std::move(services), std::move(result), std::move(link));
}

} // namespace

void connectOAuth2DeepLinks(DeepLinkChannel &channel, OAuth2CallbackServices services)
{
    // The channel has already claimed the address (once per process).
    QObject::connect(&channel, &DeepLinkChannel::deepLinkReceived, &channel,
                     [services = std::move(services)](const QString &link) {
                         // handleChannelLink() takes the services and the link by value: the
                         // detached task may go on after this slot has returned and the signal's
                         // reference is gone.
                         if (DeepLinkChannel::isOAuth2Callback(link))
                             startDetached(handleChannelLink(services, link), u"OAuth2 deep link"_qs);
                     });
}

} // namespace porlu::core
