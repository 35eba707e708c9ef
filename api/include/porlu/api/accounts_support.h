#pragma once

// What the sign-in, binding, notification and member pages read out of the account records beyond their
// plain fields, written once beside the generated records so every caller applies the same rules.
// Nothing here keeps state, logs, or puts a secret into a returned text.

#include "porlu/api/model/account_recovery_advisory.h"
#include "porlu/api/model/api_response_list_login_method.h"
#include "porlu/api/model/api_response_login_result.h"
#include "porlu/api/model/api_response_login_token_response.h"
#include "porlu/api/model/api_response_o_auth2_authorize_response.h"
#include "porlu/api/model/api_response_o_auth2_token_response.h"
#include "porlu/api/model/bind_o_auth_param.h"
#include "porlu/api/model/login_bindings_response.h"
#include "porlu/api/model/login_result.h"
#include "porlu/api/model/page_notification_response_dto.h"
#include "porlu/api/model/passkey_options_response.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace porlu::api::accounts {

// ---- account-recovery advice ------------------------------------------------------------------------------

// The recovery methods the client can name, in the order it knows them.
const QStringList &knownRecoveryMethods();

// The advice is shown only when the server asks for a prompt; absent or false means never.
bool shouldShowRecoveryAdvice(const std::optional<AccountRecoveryAdvisory> &advice);

// The recommended methods the client can name: compared trimmed and upper-cased, each named once (in the
// server's order, as its upper-case code), any other text left out. Empty: no line of methods.
QStringList recognisedRecoveryMethods(const AccountRecoveryAdvisory &advice);

// The advice text trimmed; no value when absent or blank (the caller then shows its own default).
std::optional<QString> recoveryAdviceMessage(const AccountRecoveryAdvisory &advice);

// After a password sign-in: the result's own advice, else the one of the account it carries.
std::optional<AccountRecoveryAdvisory> recoveryAdviceAfterSignIn(const LoginResult &result);

// ---- Telegram code sign-in and the offered sign-in methods ---------------------------------------------------

// The text that a server without a configured bot leaves in its deep links.
inline constexpr QStringView kBotUsernamePlaceholder = u"your_bot_username";

// Whether the server offers that outside sign-in: some method of that type with available true. No
// answer (not yet arrived, failed, empty) enables nothing.
bool isLoginMethodAvailable(const std::optional<ApiResponseListLoginMethod> &methods, LoginMethodTypeEnum type);

// The bot user name of the first TELEGRAM_BOT method; no value when there is none or it is empty.
std::optional<QString> telegramBotUsername(const ApiResponseListLoginMethod &methods);

// The deep link with every placeholder replaced by the bot user name; the link unchanged when it holds
// no placeholder. No value when a placeholder needs a user name that the methods do not give.
std::optional<QString> resolveTelegramDeepLink(const QString &deepLink,
                                               const std::optional<ApiResponseListLoginMethod> &methods);

// A login-token answer the sign-in can go on with: a payload with a non-empty token and deep link.
bool isUsableLoginToken(const std::optional<ApiResponseLoginTokenResponse> &answer);

// A code sign-in answer that signs in: a payload with a non-empty access token and a user id.
bool isUsableTelegramSignIn(const std::optional<ApiResponseLoginResult> &answer);

// ---- Google OAuth2 ------------------------------------------------------------------------------------------

// How the server refused an OAuth2 request, found in its message or error body.
enum class OAuth2Refusal {
    None,
    InvalidPlatform,
    InvalidTokenId
};
OAuth2Refusal oauth2RefusalIn(QStringView serverText);

// success true and a consent-page address.
bool isUsableAuthorization(const std::optional<ApiResponseOAuth2AuthorizeResponse> &answer);

// success true and a payload with access token, refresh token, user id and role.
bool isCompleteTokenAnswer(const std::optional<ApiResponseOAuth2TokenResponse> &answer);

// ---- passkey options --------------------------------------------------------------------------------------------

enum class PasskeyCeremony {
    Signup,
    Login,
    DiscoverableLogin
};

// Why these options cannot start the ceremony, as the sign-in reports it; no value when they can. Usable
// options have a non-empty request id and WebAuthn options; a discoverable sign-in also needs the
// server's discoverable flag.
std::optional<QString> passkeyOptionsProblem(const std::optional<PasskeyOptionsResponse> &options,
                                             PasskeyCeremony ceremony);

// ---- sign-in bindings --------------------------------------------------------------------------------------------

// The bound e-mail shows as a sign-in method only when it is bound and may sign in; absent counts false.
bool showsEmailSignIn(const LoginBindingsResponse &bindings);

bool isWalletBinding(const OAuthBindingInfo &binding);

// The first binding of that provider, if any (a binding with an unknown provider matches none).
std::optional<OAuthBindingInfo> bindingOf(const LoginBindingsResponse &bindings, OAuthBindingInfoProviderEnum provider);

// The label a binding shows: a wallet its trimmed name, else its trimmed e-mail; others their e-mail.
std::optional<QString> bindingLabel(const OAuthBindingInfo &binding);

// The two link requests the client sends; every other key travels as null.
BindOAuthParam googleBindingRequest(QString tokenId);
BindOAuthParam telegramBindingRequest(QString loginToken, QString verificationCode);

// ---- notifications -------------------------------------------------------------------------------------------------

// An entry without the read flag counts as unread.
bool isUnread(const NotificationResponseDTO &entry);
qsizetype unreadCount(const PageNotificationResponseDTO &page);

// ---- vocabularies ----------------------------------------------------------------------------------------------------

// Records with the same field carry separate vocabulary types; callers move a member across through its
// wire text. No value when the target lacks that text.
template<typename To, typename From>
std::optional<To> convertVocabulary(const From &member)
{
    return To::fromWireText(member.wireText());
}

} // namespace porlu::api::accounts
