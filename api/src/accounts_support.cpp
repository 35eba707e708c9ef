#include "porlu/api/accounts_support.h"

namespace porlu::api::accounts {

namespace {

bool hasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

std::optional<QString> trimmedText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

// ---- account-recovery advice ------------------------------------------------------------------------------

const QStringList &knownRecoveryMethods()
{
    static const QStringList methods = {QStringLiteral("EMAIL_CODE"), QStringLiteral("TELEGRAM_BOT"),
                                        QStringLiteral("GOOGLE"), QStringLiteral("WALLET_CONNECT"),
                                        QStringLiteral("PASSKEY_PRIMARY_DOMAIN")};
    return methods;
}

bool shouldShowRecoveryAdvice(const std::optional<AccountRecoveryAdvisory> &advice)
{
    return advice && advice->shouldPrompt.value_or(false);
}

QStringList recognisedRecoveryMethods(const AccountRecoveryAdvisory &advice)
{
    QStringList out;
    for (const QString &method : advice.recommendedMethods) {
        const QString code = method.trimmed().toUpper();
        if (knownRecoveryMethods().contains(code) && !out.contains(code))
            out.append(code);
    }
    return out;
}

std::optional<QString> recoveryAdviceMessage(const AccountRecoveryAdvisory &advice)
{
    return trimmedText(advice.message);
}

std::optional<AccountRecoveryAdvisory> recoveryAdviceAfterSignIn(const LoginResult &result)
{
    if (result.recoveryAdvisory)
        return result.recoveryAdvisory;
    if (result.userInfo)
        return result.userInfo->recoveryAdvisory;
    return std::nullopt;
}

// ---- Telegram code sign-in and the offered sign-in methods ---------------------------------------------------

bool isLoginMethodAvailable(const std::optional<ApiResponseListLoginMethod> &methods, LoginMethodTypeEnum type)
{
    if (!methods)
        return false;
    for (const LoginMethod &method : methods->data)
        if (method.type == type && method.available.value_or(false))
            return true;
    return false;
}

std::optional<QString> telegramBotUsername(const ApiResponseListLoginMethod &methods)
{
    for (const LoginMethod &method : methods.data) {
        if (method.type != LoginMethodTypeEnum(LoginMethodTypeEnum::TELEGRAM_BOT))
            continue;
        // Only the first bot method counts, even when it names no user.
        if (method.telegramBot && hasText(method.telegramBot->botUsername))
            return method.telegramBot->botUsername;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> resolveTelegramDeepLink(const QString &deepLink,
                                               const std::optional<ApiResponseListLoginMethod> &methods)
{
    if (!deepLink.contains(kBotUsernamePlaceholder))
        return deepLink;
    if (!methods)
        return std::nullopt;
    const auto username = telegramBotUsername(*methods);
    if (!username)
        return std::nullopt;
    QString resolved = deepLink;
    resolved.replace(kBotUsernamePlaceholder.toString(), *username);
    return resolved;
}

bool isUsableLoginToken(const std::optional<ApiResponseLoginTokenResponse> &answer)
{
    return answer && answer->data && hasText(answer->data->loginToken) && hasText(answer->data->deepLink);
}

bool isUsableTelegramSignIn(const std::optional<ApiResponseLoginResult> &answer)
{
    return answer && answer->data && hasText(answer->data->token) && answer->data->userId.has_value();
}

// ---- Google OAuth2 ------------------------------------------------------------------------------------------

OAuth2Refusal oauth2RefusalIn(QStringView serverText)
{
    if (serverText.contains(u"invalid_platform"))
        return OAuth2Refusal::InvalidPlatform;
    if (serverText.contains(u"invalid_token_id"))
        return OAuth2Refusal::InvalidTokenId;
    return OAuth2Refusal::None;
}

bool isUsableAuthorization(const std::optional<ApiResponseOAuth2AuthorizeResponse> &answer)
{
    return answer && answer->success.value_or(false) && answer->data && answer->data->authorizationUrl.has_value();
}

bool isCompleteTokenAnswer(const std::optional<ApiResponseOAuth2TokenResponse> &answer)
{
    if (!answer || !answer->success.value_or(false) || !answer->data)
        return false;
    const OAuth2TokenResponse &data = *answer->data;
    return data.accessToken && data.refreshToken && data.userId && data.userRole;
}

// ---- passkey options --------------------------------------------------------------------------------------------

std::optional<QString> passkeyOptionsProblem(const std::optional<PasskeyOptionsResponse> &options,
                                             PasskeyCeremony ceremony)
{
    const bool signup = ceremony == PasskeyCeremony::Signup;
    if (!options || !hasText(options->requestId) || !options->publicKey)
        return signup ? QStringLiteral("passkey signup failed: backend returned empty options")
                      : QStringLiteral("passkey login failed: backend returned empty options");
    if (ceremony == PasskeyCeremony::DiscoverableLogin && !options->discoverableCredentialLogin.value_or(false))
        return QStringLiteral("passkey login failed: backend did not return discoverable credential options");
    return std::nullopt;
}

// ---- sign-in bindings --------------------------------------------------------------------------------------------

bool showsEmailSignIn(const LoginBindingsResponse &bindings)
{
    return bindings.hasEmail.value_or(false) && bindings.canUseEmailLogin.value_or(false);
}

bool isWalletBinding(const OAuthBindingInfo &binding)
{
    return binding.provider == OAuthBindingInfoProviderEnum(OAuthBindingInfoProviderEnum::WALLET_CONNECT)
           || binding.provider == OAuthBindingInfoProviderEnum(OAuthBindingInfoProviderEnum::TRON);
}

std::optional<OAuthBindingInfo> bindingOf(const LoginBindingsResponse &bindings, OAuthBindingInfoProviderEnum provider)
{
    for (const OAuthBindingInfo &binding : bindings.oauthBindings)
        if (binding.provider == provider)
            return binding;
    return std::nullopt;
}

std::optional<QString> bindingLabel(const OAuthBindingInfo &binding)
{
    if (isWalletBinding(binding)) {
        if (auto name = trimmedText(binding.name))
            return name;
        return trimmedText(binding.email);
    }
    return binding.email;
}

BindOAuthParam googleBindingRequest(QString tokenId)
{
    BindOAuthParam param;
    param.provider = BindOAuthParamProviderEnum::GOOGLE;
    param.tokenId = std::move(tokenId);
    return param;
}

BindOAuthParam telegramBindingRequest(QString loginToken, QString verificationCode)
{
    BindOAuthParam param;
    param.provider = BindOAuthParamProviderEnum::TELEGRAM_BOT;
    param.loginToken = std::move(loginToken);
    param.verificationCode = std::move(verificationCode);
    return param;
}

// ---- notifications -------------------------------------------------------------------------------------------------

bool isUnread(const NotificationResponseDTO &entry)
{
    return !entry.isRead.value_or(false);
}

qsizetype unreadCount(const PageNotificationResponseDTO &page)
{
    qsizetype n = 0;
    for (const NotificationResponseDTO &entry : page.content)
        n += isUnread(entry) ? 1 : 0;
    return n;
}

} // namespace porlu::api::accounts
