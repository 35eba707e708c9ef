/*
 * Covers two separate parts of the Telegram sign-in. The first asks the API for a one-time login
 * token and a bot deep link, makes a second API call for the bot's name if the link still holds
 * the placeholder, and turns failures into `AuthException`. The second works without the network:
 * `parse` merges the parameters of the page address and the init data, picks the start parameter,
 * and has `embeddedParameters` and `referralSplit` take it apart into a route and a referrer id.
 */
#include "core/auth/telegram_auth_service.h"

#include "core/async/attempt.h"
#include "core/auth/auth_errors.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/login_methods_api.h"
#include "porlu/api/api/verification_code_login_api.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include <QRegularExpression>

namespace porlu::core {

TelegramAuthService::TelegramAuthService(api::VerificationCodeLoginApi &verificationApi,
                                         api::LoginMethodsApi &loginMethodsApi)
    : m_verificationApi(verificationApi)
    , m_loginMethodsApi(loginMethodsApi)
    , m_log(LoggerConfig::getLogger(u"TelegramAuthService"_qs))
{}

// The first Telegram bot entry decides: if its name is missing or empty this throws, and later
// entries are not tried.
QCoro::Task<QString> TelegramAuthService::resolveBotUsername()
{
    const auto response = co_await m_loginMethodsApi.getLoginMethods();
    if (!response) {
        m_log.severe(u"❌ [TG_AUTH] LoginMethodsApi 返回的響應為空"_qs);
        throw AuthException(u"Unable to load login method information. Check backend configuration."_qs);
    }
    for (const api::LoginMethod &method : response->data) {
        if (!method.type || method.type->value() != api::LoginMethodTypeEnum::TELEGRAM_BOT)
            continue;
        if (!method.telegramBot || !method.telegramBot->botUsername || method.telegramBot->botUsername->isEmpty()) {
            m_log.severe(u"❌ [TG_AUTH] LoginMethodsApi 返回的 TelegramBotInfo 中 botUsername 为空"_qs);
            throw AuthException(u"Telegram Bot configuration error: LoginMethodsApi returned an empty botUsername. "
                                "Check backend configuration."_qs);
        }
        const QString name = *method.telegramBot->botUsername;
        co_return name;
    }
    throw AuthException(u"Telegram Bot login method was not found"_qs);
}

// Wraps `requestLoginToken` so that its failures reach the caller as one exception type with one
// prefix. An API refusal contributes its own message, other failures their log description.
QCoro::Task<QMap<QString, QString>> TelegramAuthService::generateTelegramBotLoginToken(QString redirectUri)
{
    auto result = co_await attempt(requestLoginToken(redirectUri));
    if (result)
        co_return std::move(*result);
    const auto *refusal = result.failureAs<api::ApiException>();
    const LogText text = refusal ? refusal->message() : result.describeForLog();
    m_log.severe(u"❌ [TG_AUTH] 生成 Telegram Bot 登入 Token 失敗: "_qs + text);
    throw AuthException(u"Failed to generate Telegram login token: "_qs + text);
}

QCoro::Task<QMap<QString, QString>> TelegramAuthService::requestLoginToken(QString redirectUri)
{
    m_log.info(u"📱 [TG_AUTH] 生成 Telegram Bot 登入 Token"_qs);
    m_log.info(u"📱 [TG_AUTH] redirectUri: "_qs + redirectUri);
    api::GenerateLoginTokenRequest request;
    request.redirectUri = redirectUri;
    const auto response = co_await m_verificationApi.generateLoginToken(request);
    // The answer holds the one-time login token: only its shape is logged.
    m_log.info(u"📱 [TG_AUTH] API 響應: "_qs
               + (response ? (response->data ? u"data present"_qs : u"data absent"_qs) : u"null"_qs));
    if (!response || !response->data) {
        m_log.severe(u"❌ [TG_AUTH] 響應為空或 data 為空"_qs);
        throw AuthException(u"Failed to generate login token: empty response"_qs);
    }
    const api::LoginTokenResponse &data = *response->data;
    if (!data.loginToken || data.loginToken->isEmpty()) {
        m_log.severe(u"❌ [TG_AUTH] loginToken 为空"_qs);
        throw AuthException(u"Login token response is missing loginToken"_qs);
    }
    if (!data.deepLink || data.deepLink->isEmpty()) {
        m_log.warning(u"⚠️ [TG_AUTH] deepLink 為空，嘗試自己構建"_qs);
        m_log.warning(u"⚠️ [TG_AUTH] 无法构建 deepLink，缺少 bot_username"_qs);
        throw AuthException(u"Login token response is missing deepLink and it cannot be built automatically"_qs);
    }
    QString deepLink = *data.deepLink;
    if (deepLink.contains(kPlaceholder)) {
        m_log.warning(u"⚠️ [TG_AUTH] deepLink 包含佔位符 \""_qs + kPlaceholder
                      + u"\"，嘗試從 LoginMethodsApi 獲取真實的 bot username"_qs);
        // Caught here instead of passing through, so that the error can say that the placeholder
        // was the reason a name was needed.
        const auto botName = co_await attempt(resolveBotUsername());
        if (!botName) {
            m_log.severe(u"❌ [TG_AUTH] 从 LoginMethodsApi 获取 bot username 失败: "_qs + botName.describeForLog());
            throw AuthException(u"Telegram Bot configuration error: deepLink contains the placeholder \""_qs
                                + kPlaceholder
                                + u"\", and LoginMethodsApi could not provide a real bot username. Check backend "
                                  "configuration."_qs);
        }
        // Must come after the name is known; a link without the placeholder skips this block and
        // is returned as received.
        deepLink.replace(kPlaceholder, *botName);
        m_log.info(u"✅ [TG_AUTH] 从 LoginMethodsApi 获取到 bot username: "_qs + *botName);
        m_log.info(u"✅ [TG_AUTH] 已替换占位符"_qs);
    }
    m_log.info(u"✅ [TG_AUTH] Telegram Bot 登入 Token 生成成功"_qs);
    QMap<QString, QString> result;
    result.insert(u"loginToken"_qs, *data.loginToken);
    result.insert(u"deepLink"_qs, deepLink);
    co_return result;
}

std::optional<QString> TelegramMiniAppAuthService::getInitData() const
{
    // With no init data, `isInTelegram` is false.
    return std::nullopt;
}

bool TelegramMiniAppAuthService::isInTelegram() const
{
    return getInitData().has_value();
}

TelegramMiniAppDeepLinkService::TelegramMiniAppDeepLinkService(QUrl pageUrl, std::optional<QString> initData)
    : m_pageUrl(std::move(pageUrl))
    , m_initData(std::move(initData))
{}

// "a=1&b=x+y&flag" gives a = "1", b = "x y" and flag = "". Empty pieces and pieces without a key
// are skipped, and a repeated key keeps its last value. Null or blank text gives an empty map.
QMap<QString, QString> TelegramMiniAppDeepLinkService::readQueryString(const std::optional<QString> &text)
{
    QMap<QString, QString> result;
    if (!text || text->trimmed().isEmpty())
        return result;
    const QStringList pairs = text->trimmed().split(u'&');
    for (const QString &pair : pairs) {
        if (pair.isEmpty() || pair.startsWith(u'='))
            continue;
        // Splits at the first "=" only, so "a=b=c" gives a = "b=c".
        const qsizetype eq = pair.indexOf(u'=');
        QString key = eq < 0 ? pair : pair.left(eq);
        QString value = eq < 0 ? QString() : pair.mid(eq + 1);
        // Plus signs become spaces before the percent decoding; the other way round, an encoded
        // plus (%2B) would turn into a space too.
        key.replace(u'+', u' ');
        value.replace(u'+', u' ');
        result.insert(QUrl::fromPercentEncoding(key.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8()));
    }
    return result;
}

// "shop_ref_m42" gives startapp = "shop" and ref = "-42": a leading "m" stands for the minus sign.
// The first group is greedy, so the last "_ref_" splits: "a_ref_1_ref_2" gives "a_ref_1" and "2".
// Text that does not match, or has nothing before "_ref_", gives an empty map.
QMap<QString, QString> TelegramMiniAppDeepLinkService::referralSplit(const QString &text)
{
    static const QRegularExpression pattern(u"^(.*)_ref_([m-]?\\d+)$"_qs);
    QMap<QString, QString> result;
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch() || match.captured(1).isEmpty())
        return result;
    QString token = match.captured(2);
    static const QRegularExpression mDigits(u"^m\\d+$"_qs);
    if (mDigits.match(token).hasMatch())
        token = u"-"_qs + token.mid(1);
    result.insert(u"startapp"_qs, match.captured(1));
    result.insert(u"ref"_qs, token);
    return result;
}

// "shop_ref_7?tab=new" is cut at index 10: the head gives startapp = "shop" and ref = "7", the
// tail adds tab = "new". Whichever of "?" and "&" comes first makes the cut. Without either, the
// result is that of the referral split alone, which is empty for a plain name.
QMap<QString, QString> TelegramMiniAppDeepLinkService::embeddedParameters(const std::optional<QString> &startParam)
{
    QMap<QString, QString> result;
    if (!startParam)
        return result;
    const qsizetype q = startParam->indexOf(u'?');
    const qsizetype a = startParam->indexOf(u'&');
    qsizetype cut = -1;
    if (q >= 0 && a >= 0)
        cut = std::min(q, a);
    else
        cut = q >= 0 ? q : a;
    if (cut < 0)
        return referralSplit(*startParam);
    const QString head = startParam->left(cut);
    const QString tail = startParam->mid(cut + 1);
    const QMap<QString, QString> split = referralSplit(head);
    if (split.isEmpty())
        result.insert(u"startapp"_qs, head);
    for (auto it = split.cbegin(); it != split.cend(); ++it)
        result.insert(it.key(), it.value());
    // Inserted last, so an explicit parameter beats the head: "shop_ref_7&ref=9" ends with ref =
    // "9".
    const QMap<QString, QString> tailParams = readQueryString(tail);
    for (auto it = tailParams.cbegin(); it != tailParams.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

// Later sources replace earlier ones under the same key: the page query, then the query inside the
// fragment, then the init data, then what the start parameter itself carries. With
// "startapp=shop_ref_m42" as the query and no other source, the route is "shop" and the referrer
// id -42.
TelegramMiniAppDeepLink TelegramMiniAppDeepLinkService::parse() const
{
    TelegramMiniAppDeepLink link;
    // Taken still encoded, so that a "%26" inside a value does not split the pair;
    // `readQueryString` does the decoding.
    QMap<QString, QString> params = readQueryString(m_pageUrl.query(QUrl::FullyEncoded));
    const QString fragment = m_pageUrl.fragment(QUrl::FullyEncoded);
    const qsizetype q = fragment.indexOf(u'?');
    if (q >= 0 && q + 1 < fragment.size()) {
        const QMap<QString, QString> more = readQueryString(fragment.mid(q + 1));
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            params.insert(it.key(), it.value());
    }
    const QMap<QString, QString> init = readQueryString(m_initData);
    for (auto it = init.cbegin(); it != init.cend(); ++it)
        params.insert(it.key(), it.value());

    std::optional<QString> startParam;
    // The order is the priority: the first of these keys with a non-blank value wins, and a
    // missing key reads as blank.
    for (const QString &key : {u"startapp"_qs, u"start_param"_qs, u"tgWebAppStartParam"_qs}) {
        const QString value = params.value(key).trimmed();
        if (!value.isEmpty()) {
            startParam = value;
            break;
        }
    }
    const QMap<QString, QString> embedded = embeddedParameters(startParam);
    for (auto it = embedded.cbegin(); it != embedded.cend(); ++it)
        params.insert(it.key(), it.value());

    std::optional<QString> route;
    for (const QString &key : {u"startapp"_qs, u"start_param"_qs, u"tgWebAppStartParam"_qs}) {
        if (embedded.contains(key) && !embedded.value(key).trimmed().isEmpty()) {
            route = embedded.value(key);
            break;
        }
    }
    // A plain start parameter such as "orders" has no embedded parts, so the whole text becomes
    // the route.
    if (!route && startParam)
        route = startParam;
    if (route) {
        QString normalized = route->trimmed();
        // Removes one leading slash: "/orders" becomes "orders", while "/" alone leaves the route
        // unset.
        if (normalized.startsWith(u'/'))
            normalized.remove(0, 1);
        if (!normalized.isEmpty())
            link.route = normalized;
    }
    const QString ref = params.value(u"ref"_qs).trimmed();
    bool ok = false;
    // The conversion fails for text that is not a decimal number or does not fit 64 bits; the
    // referrer id then stays unset and the route is kept.
    const qint64 id = ref.toLongLong(&ok, 10);
    if (!ref.isEmpty() && ok)
        link.referrerId = id;
    return link;
}

} // namespace porlu::core
