// The account, sign-in, notification and member-administration endpoints and records, over HTTP on
// loopback to the fake server, and the hand-written helpers beside them. Every fixture is wire JSON
// written by hand. Runs with TZ=Asia/Taipei (local times are eight hours ahead of UTC).
// JSON fixtures write "/" as "\/" after a colon: moc reads raw strings as plain ones and would take "//"
// for a comment, and they hold no apostrophes for the same reason.
#include "porlu/api/accounts_support.h"
#include "porlu/api/all_apis.h"
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/record_registry.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QtTest>

#include <map>
#include <memory>

using namespace porlu::api;
using namespace porlu::test;

namespace {

// ---- hand-written wire fixtures ---------------------------------------------------------------------------

const char *kUserInfo =
    R"({"id": 7, "username": "ann", "email": "ann@example.com", "emailVerified": true, )"
    R"("role": "SELLER", "balance": "12.50", "cartItemCount": 3, "stackingBalance": 100, "totalAssets": 112.5,)"
    R"("freezeBalance": 0, "enabled": true, "queryTime": "2024-01-01T00:00:00Z", "storeName": "Ann Shop",)"
    R"("ambassadorName": null, "displayDeliveryerName": "rider ann", "avatar": "https:\/\/cdn.test/a.png",)"
    R"("balanceConversions": [{"currency": "TWD", "convertedAmount": 390.5}],)"
    R"("sellerMaintenance": false, "deliveryMaintenance": true, "unreadMessageCount": 2, "defaultHomePage": "SELLER",)"
    R"("recoveryAdvisory": {"shouldPrompt": true, "severity": "HIGH", "reasonCodes": ["NO_EMAIL"],)"
    R"("recommendedMethods": ["email_code"], "message": "Add a way back in"},)"
    R"("passkeySecuritySummary": {"userId": 7, "passkeyCredentialCount": 1, "hasPasskeyCredential": true,)"
    R"("rpIds": ["porlumarket.com"], "passkeyAdvisoryCodes": []},)"
    R"("marketplaceUi": {"productListCarousel": {"enabled": true}}, "walletSafetySummary": null,)"
    R"("tgPartnerSummary": {"telegramLinked": false}})";

// Serves twice: bare, as the reply of login1 and loginWithEmailCode, and spliced in as the "data"
// value of the verifyCode envelope. It must therefore stay one complete JSON object. The nested
// account gives only id and role, which is all that loginSummary reads from it, so both uses
// expect account=7/USER.
const char *kLoginResult =
    R"({"success": true, "message": "ok", "token": "ACCESS-TOKEN-1", )"
    R"("refreshToken": "REFRESH-TOKEN-1", "tokenIssuedAt": "2024-05-01 08:00:00", "tokenExpiration": "2024-05-01 10:00:00",)"
    R"("refreshTokenExpiration": "2024-05-08 08:00:00", "userId": 7, "username": "ann", "defaultHomePage": "BUYER",)"
    R"("homePageInMaintenance": false, "userInfo": {"id": 7, "role": "USER"}})";

// Mixes the accepted time forms on purpose of the tests that read it: createdAt is ISO text and
// updatedAt a count of milliseconds, while firstLoginAt is free text that must come out unparsed.
// The id, role, status and createdAt have to decode, or the whole User fails, as requiredFields
// shows.
const char *kUser =
    R"({"id": 42, "username": "bob", "password": "$2a$10$hash", "role": "USER", "status": "SUSPENDED", )"
    R"("createdAt": "2024-05-01T08:30:00Z", "updatedAt": 1714552200000, "registrationMethod": "TELEGRAM_WEBAPP",)"
    R"("trustedDevices": [{"deviceFingerprint": "fp1", "loginCount": 4, "firstLoginAt": "2024/05/01 9am", "isTrusted": true}]})";

// A single member without the list around it, so that a test can set it beside a good or a bad
// neighbour inside a "content" array. encodingWritesEveryKeyInOrder also decodes it alone and
// counts the keys it writes back, which are many more than the ones given here.
const char *kAdminMember =
    R"({"id": 42, "username": "bob", "role": "SELLER", "status": "SUSPENDED", )"
    R"("createdAt": "2024-05-01T08:30:00Z", "updatedAt": "2024-05-02T08:30:00Z",)"
    R"("pwaUsage": {"userId": 42, "pwaUsageObserved": true, "lastVisitMode": "UNKNOWN", "pwaLaunchCount": 3}})";

// ---- running one endpoint and describing what it decoded --------------------------------------------------

QString loginSummary(const LoginResult &r)
{
    // The one call with five texts fills all markers in a single pass, so a marker inside a value
    // would not be replaced again. An absent account prints as a plain null, not null/null: a
    // reply holding only a token ends in "home=null account=null".
    return QStringLiteral("token=%1 refresh=%2 userId=%3 home=%4 account=%5")
        .arg(show(r.token), show(r.refreshToken), show(r.userId), show(r.defaultHomePage),
             r.userInfo ? show(r.userInfo->id) + QLatin1Char('/') + show(r.userInfo->role) : QStringLiteral("null"));
}

// Shows a few fields that tell the decoding rules apart. The others of the record are left to the
// record tests further down.
QString userInfoSummary(const UserInfo &u)
{
    // The integer part tells whether the amount kept its kind: the text "12.50" gives balance=12.5
    // integer=no, the JSON number 0 gives balance=0 integer=yes. An absent balance also reads
    // integer=no, because the test for presence comes first and stops the expression.
    return QStringLiteral("id=%1 role=%2 balance=%3 integer=%4 home=%5 prompt=%6")
        .arg(show(u.id), show(u.role), show(u.balance),
             u.balance && u.balance->isInteger() ? QStringLiteral("yes") : QStringLiteral("no"),
             show(u.defaultHomePage), u.recoveryAdvisory ? show(u.recoveryAdvisory->shouldPrompt) : "null");
}

// Username, status and role are printed without show() because they are plain members, not
// optional ones; a User lacking a valid role or status does not decode at all, so no summary is
// reached.
QString userSummary(const User &u)
{
    // The calls of arg are chained: the id fills %1, the four texts fill %2 to %5, the device
    // count %6 and the first sign-in time %7. Each later call scans the text already filled in, so
    // the values in the fixtures must not contain a percent sign with a digit. Without devices the
    // last part stays empty.
    return QStringLiteral("user=%1 %2 %3 role=%4 via=%5 devices=%6 firstLogin=%7")
        .arg(u.id)
        .arg(u.username, u.status.wireText(), u.role.wireText(), show(u.registrationMethod))
        .arg(u.trustedDevices.size())
        .arg(u.trustedDevices.isEmpty() ? QString() : show(u.trustedDevices[0].firstLoginAt));
}

using Invoker = EndpointInvoker;

// Maps an endpoint's name to a function that calls it with fixed arguments and describes the
// outcome. The keys are the same texts as the row names in the endpoint _data methods, so a new
// endpoint needs an entry here and a row with the same name there; the arguments here and the
// request in that row must agree.
const std::map<QByteArray, Invoker> &invokers()
{
    // Built at the first call and shared by all rows after it. The lambdas capture nothing and
    // take the client as their argument, which is what lets the table outlive the clients that
    // init() makes anew for each row.
    static const std::map<QByteArray, Invoker> table = {
        // AuthApi
        {"login1",
         [](ApiClient &c) {
             // Just two of the seven members are set. The other five still travel, as null, so the
             // row's body lists them all.
             return describe(runTask(AuthApi(c).login1(LoginParam{.username = "ann", .password = "pw-1"})),
                             loginSummary);
         }},
        {"sendEmailLoginCode",
         [](ApiClient &c) {
             // The raw form gives back the HTTP answer instead of a decoded record. Its
             // description is just "status=200", so the reply's fields, such as the remaining
             // seconds, play no part in this row.
             return describe(runTask(
                 AuthApi(c).sendEmailLoginCodeWithHttpInfo(EmailLoginSendCodeRequest{.email = "ann@example.com"})));
         }},
        {"loginWithEmailCode",
         [](ApiClient &c) {
             // Decodes to the same record as login1, which is why both rows can share one reply
             // and one expected summary.
             return describe(runTask(AuthApi(c).loginWithEmailCode(
                                 EmailLoginRequest{.email = "ann@example.com", .verificationCode = "123456"})),
                             loginSummary);
         }},
        {"refreshToken",
         [](ApiClient &c) { return describe(runTask(AuthApi(c).refreshToken("REFRESH-TOKEN-1")), loginSummary); }},
        {"logout", [](ApiClient &c) { return describe(runTask(AuthApi(c).logout())); }},
        {"getCurrentUser",
         [](ApiClient &c) { return describe(runTask(AuthApi(c).getCurrentUser()), userInfoSummary); }},
        {"updateProfile",
         [](ApiClient &c) {
             // The phone is set to an empty text, which is not the same as leaving it out: it
             // travels as "" while avatarUpdate, not set here, travels as null. The row's body
             // pins both.
             UserProfileUpdateParam p{.name = "Ann",
                                      .phone = "",
                                      .avatar = "https://cdn.test/a.png",
                                      .defaultHomePage = UserProfileUpdateParamDefaultHomePageEnum::SELLER};
             return describe(runTask(AuthApi(c).updateProfile(p)), userInfoSummary);
         }},
        {"verifyEmail",
         [](ApiClient &c) { return describe(runTask(AuthApi(c).verifyEmail("a+b@example.com", "0042"))); }},
        {"resendVerificationEmail",
         [](ApiClient &c) { return describe(runTask(AuthApi(c).resendVerificationEmail("ann@example.com"))); }},
        {"bindEmail",
         [](ApiClient &c) {
             // An endpoint without a result is described as "done". The row serves an empty body,
             // so success here rests on the status alone.
             return describe(runTask(
                 AuthApi(c).bindEmail(BindEmailParam{.email = "ann@example.com", .verificationCode = "777111"})));
         }},
        {"changePassword",
         [](ApiClient &c) {
             // The old password is left unset on purpose of the row: the key still goes out, with
             // null as its value.
             return describe(runTask(
                 AuthApi(c).changePassword(ChangePasswordParam{.newPassword = "n3w", .confirmNewPassword = "n3w"})));
         }},
        {"forgotPassword",
         [](ApiClient &c) { return describe(runTask(AuthApi(c).forgotPassword("ann@example.com"))); }},
        {"resetPasswordWithCode",
         [](ApiClient &c) { return describe(runTask(AuthApi(c).resetPasswordWithCode("ann@example.com", "555"))); }},
        {"resetPassword",
         [](ApiClient &c) {
             // The member oldPassword carries the token of a reset here, not a former password.
             // The key on the wire keeps its name, so the row expects the token under
             // "oldPassword".
             return describe(runTask(AuthApi(c).resetPassword(
                 PasswordResetParam{.oldPassword = "reset-token", .newPassword = "n3w", .confirmNewPassword = "n3w"})));
         }},
        {"getLoginBindings",
         [](ApiClient &c) {
             // Works on the decoded list, not on the reply. The row serves three items, one of
             // them the number 7, and expects bindings=2 because items that are no objects are
             // dropped before this point.
             return describe(runTask(AuthApi(c).getLoginBindings()), [](const LoginBindingsResponse &b) {
                 QString out = QStringLiteral("email=%1/%2 bindings=%3")
                                   .arg(show(b.hasEmail), show(b.emailVerified))
                                   .arg(b.oauthBindings.size());
                 // A provider outside the vocabulary of bindings prints as null while its e-mail
                 // is still shown, so the text tells a dropped value from a dropped item.
                 for (const auto &o : b.oauthBindings)
                     out += QStringLiteral(" %1:%2:%3").arg(show(o.provider), show(o.email), show(o.boundAt));
                 return out;
             });
         }},
        {"bindOAuth",
         [](ApiClient &c) {
             // A Google binding needs only the provider and the token id. The record has eleven
             // keys, so the row's body holds nine nulls beside these two.
             BindOAuthParam p{.provider = BindOAuthParamProviderEnum::GOOGLE, .tokenId = "tok-9"};
             return describe(runTask(AuthApi(c).bindOAuth(p)));
         }},
        {"unbindOAuth", [](ApiClient &c) { return describe(runTask(AuthApi(c).unbindOAuth("TELEGRAM_BOT"))); }},
        // VerificationCodeLoginApi
        {"generateLoginToken",
         [](ApiClient &c) {
             GenerateLoginTokenRequest body{.redirectUri = "https://porlumarket.com/auth/telegram-bot/callback"};
             // The payload of an envelope is optional. If it were absent, token and link would
             // each print as null and the comparison would fail with a readable text instead of
             // reading an empty optional.
             return describe(runTask(VerificationCodeLoginApi(c).generateLoginToken(body)),
                             [](const ApiResponseLoginTokenResponse &r) {
                                 return QStringLiteral("success=%1 code=%2 token=%3 link=%4")
                                     .arg(show(r.success), show(r.code), r.data ? show(r.data->loginToken) : "null",
                                          r.data ? show(r.data->deepLink) : "null");
                             });
         }},
        {"verifyCode",
         [](ApiClient &c) {
             VerifyCodeRequest body{.loginToken = "LT-1", .verificationCode = "864209"};
             return describe(runTask(VerificationCodeLoginApi(c).verifyCode(body)),
                             [](const ApiResponseLoginResult &r) {
                                 // Reuses loginSummary on the payload, so the expected text is
                                 // "success=true " followed by the same summary that the plain
                                 // sign-in rows expect.
                                 return QStringLiteral("success=%1 %2")
                                     .arg(show(r.success), r.data ? loginSummary(*r.data) : "null");
                             });
         }},
        // LoginMethodsApi
        {"getLoginMethods",
         [](ApiClient &c) {
             // Prints each method as type:available and adds a third part only where the matching
             // record is present, the bot's user name or the wallet's chains. The row's e-mail
             // entry has neither and a type outside the vocabulary, and so becomes "null:true".
             return describe(runTask(LoginMethodsApi(c).getLoginMethods()), [](const ApiResponseListLoginMethod &r) {
                 QString out = QStringLiteral("methods=%1").arg(r.data.size());
                 for (const auto &m : r.data) {
                     out += QStringLiteral(" %1:%2").arg(show(m.type), show(m.available));
                     if (m.telegramBot)
                         out += QLatin1Char(':') + show(m.telegramBot->botUsername);
                     if (m.walletConnect) {
                         QString chains;
                         // Uses the list form of the record texts, with brackets and a blank after
                         // the comma: the chains 1 and 56 become [1, 56]. The row's expected text
                         // depends on that spacing.
                         codec::appendText(chains, m.walletConnect->supportedChains);
                         out += QLatin1Char(':') + chains;
                     }
                 }
                 return out;
             });
         }},
        // Oauth2StandardApi
        {"authorizeGoogle",
         [](ApiClient &c) {
             // All four members are set, so this body is one of the few without a null. The
             // platform is an enum member whose wire text is lower case.
             OAuth2AuthorizeRequest body{.redirectUri = "com.porlumarket.oauth://oauth2callback",
                                         .state = "ab12",
                                         .scope = "openid email profile",
                                         .platform = OAuth2AuthorizeRequestPlatformEnum::desktop};
             return describe(runTask(Oauth2StandardApi(c).authorizeGoogle(body)),
                             [](const ApiResponseOAuth2AuthorizeResponse &r) {
                                 return QStringLiteral("success=%1 url=%2")
                                     .arg(show(r.success), r.data ? show(r.data->authorizationUrl) : "null");
                             });
         }},
        {"getTokenByTokenId",
         [](ApiClient &c) {
             return describe(runTask(Oauth2StandardApi(c).getTokenByTokenId(OAuth2TokenIdRequest{.tokenId = "tid-1"})),
                             [](const ApiResponseOAuth2TokenResponse &r) {
                                 // Both returns must have the type QString for the compiler to
                                 // deduce one return type for the lambda, hence QStringLiteral
                                 // here and not a bare text.
                                 if (!r.data)
                                     return QStringLiteral("no data");
                                 const auto &d = *r.data;
                                 return QStringLiteral("access=%1 refresh=%2 expires=%3 type=%4 user=%5/%6/%7")
                                     .arg(show(d.accessToken), show(d.refreshToken), show(d.expiresIn),
                                          show(d.tokenType), show(d.userId), show(d.username), show(d.userRole));
                             });
         }},
        // AuthPasskeyApi
        {"startSignup",
         [](ApiClient &c) {
             // Designated members must stand in the order in which the record declares them. The
             // two left out, origin and promoCode, go out as null in their places.
             PasskeySignupOptionsRequest body{
                 .username = "ann", .email = "ann@example.com", .displayName = "ann", .referrer = "web"};
             // The options are kept as an arbitrary JSON value, and jsonText writes them in their
             // own key order. The row thus also checks that decoding neither sorts nor drops a key
             // of them.
             return describe(runTask(AuthPasskeyApi(c).startSignup(body)), [](const PasskeyOptionsResponse &r) {
                 return QStringLiteral("request=%1 rp=%2 publicKey=%3 resident=%4")
                     .arg(show(r.requestId), show(r.rpId), r.publicKey ? jsonText(*r.publicKey) : "null",
                          show(r.residentKeyRequirement));
             });
         }},
        {"startLogin",
         [](ApiClient &c) {
             // The row answers with a text in place of an options object. jsonText keeps the
             // quotation marks, so the expected publicKey part is "opaque" with its quotes.
             return describe(runTask(AuthPasskeyApi(c).startLogin(PasskeyOptionsRequest{})),
                             [](const PasskeyOptionsResponse &r) {
                                 return QStringLiteral("request=%1 publicKey=%2 discoverable=%3")
                                     .arg(show(r.requestId), r.publicKey ? jsonText(*r.publicKey) : "null",
                                          show(r.discoverableCredentialLogin));
                             });
         }},
        // MemberNotificationsApi
        {"getNotifications",
         [](ApiClient &c) {
             return describe(
                 runTask(MemberNotificationsApi(c).getNotifications(10)), [](const PageNotificationResponseDTO &p) {
                     // The total is the server's own count and items the number of decoded
                     // entries. They come from different places: the row sends three entries, one
                     // of them a bare text, and expects total=2 items=2.
                     QString out = QStringLiteral("total=%1 items=%2").arg(show(p.totalElements)).arg(p.content.size());
                     // Absent or unreadable parts print as null. The row's second entry has a
                     // lower-case type, which is outside the vocabulary, and no creation time, so
                     // it reads 6:null:true:null.
                     for (const auto &n : p.content)
                         out += QStringLiteral(" %1:%2:%3:%4")
                                    .arg(show(n.id), show(n.type), show(n.isRead), show(n.createdAt));
                     return out;
                 });
         }},
        {"markAsRead", [](ApiClient &c) { return describe(runTask(MemberNotificationsApi(c).markAsRead(42))); }},
        {"deleteNotification",
         [](ApiClient &c) { return describe(runTask(MemberNotificationsApi(c).deleteNotification(42))); }},
        {"markAllAsRead", [](ApiClient &c) { return describe(runTask(MemberNotificationsApi(c).markAllAsRead())); }},
        // AdminMembersApi
        {"searchMembers",
         [](ApiClient &c) {
             return describe(
                 runTask(AdminMembersApi(c).searchMembers(MemberSearchParam{.page = 1, .size = 10})),
                 [](const PageAdminMemberResponse &p) {
                     // Counts what was decoded beside what the server claims, as the notification
                     // summary does.
                     QString out =
                         QStringLiteral("total=%1 members=%2").arg(show(p.totalElements)).arg(p.content.size());
                     // The id is a plain number and needs its own call of arg; the four texts
                     // after it are filled in together. Only the usage record is optional here, so
                     // only the visit part can read null.
                     for (const auto &m : p.content)
                         out += QStringLiteral(" %1:%2:%3:%4:visit=%5")
                                    .arg(m.id)
                                    .arg(m.username, m.role.wireText(), m.status.wireText(),
                                         m.pwaUsage ? show(m.pwaUsage->lastVisitMode) : "null");
                     return out;
                 });
         }},
        {"updateMemberStatus",
         [](ApiClient &c) {
             // The member id goes into the path and the new status, passed as a text, into the
             // query; nothing is sent as a body.
             return describe(runTask(AdminMembersApi(c).updateMemberStatus(42, "SUSPENDED")), userSummary);
         }},
        {"resetMemberPassword",
         [](ApiClient &c) {
             // The id is given twice and in two types: as a number for the path and as decimal
             // text in the body. The two must name the same member, and nothing here ties one to
             // the other.
             return describe(runTask(AdminMembersApi(c).resetMemberPassword(
                 42, AdminResetPasswordParam{.memberId = "42", .newPassword = "Temp-Pass-1"})));
         }},
        {"createUserByAdmin",
         [](ApiClient &c) {
             // The role is a plain text here, not an enum member, and phone and name are left out
             // to go as null.
             AdminCreateUserParam body{.username = "carol",
                                       .password = "Init-Pass-1",
                                       .email = "carol@example.com",
                                       .role = "USER",
                                       .remark = "vip"};
             // The answer is decoded as UserInfo although the call creates a member, hence the
             // other summary than in the two status and update calls.
             return describe(runTask(AdminMembersApi(c).createUserByAdmin(body)), userInfoSummary);
         }},
        {"updateMemberByAdmin",
         [](ApiClient &c) {
             // Sends ACTIVE, yet the row expects SUSPENDED in the result: the summary shows the
             // canned reply, not what was sent. What was sent is checked through the body.
             MemberUpdateParam body{.id = "42",
                                    .username = "bob",
                                    .email = "bob@example.com",
                                    .phone = "0912",
                                    .status = MemberUpdateParamStatusEnum::ACTIVE};
             return describe(runTask(AdminMembersApi(c).updateMemberByAdmin(42, body)), userSummary);
         }},
    };
    return table;
}

// Endpoints marked raw-only have no decoding twin.
template<typename A>
concept HasRawSendCode = requires(A api)
{
    // A requires expression is only checked for being valid; no request is made and no client is
    // needed.
    api.sendEmailLoginCodeWithHttpInfo(EmailLoginSendCodeRequest{});
};
// Has to be a template: for a type parameter a missing member makes the concept false, whereas the
// same expression written on AuthApi itself would be a compile error.
template<typename A>
concept HasDecodingSendCode = requires(A api)
{
    api.sendEmailLoginCode(EmailLoginSendCodeRequest{});
};
// Stops the build, not a test run, if a decoding form of this call appears or the raw one goes
// away. The raw form matters because sendCodeHandsBackAnyStatus relies on reading the status of a
// refused request.
static_assert(HasRawSendCode<AuthApi> && !HasDecodingSendCode<AuthApi>);
// The notification list takes only the page size: the page is fixed.
template<typename A>
concept TakesPageNumber = requires(A api)
{
    // Holds if the call accepts two numbers. With a method that takes only the size, the
    // expression is not valid and the concept is false.
    api.getNotifications(1, 10);
};
// Guards the signature while the memberNotificationsApi row guards the effect: the call is given
// 10 and the query reads page=1&size=10.
static_assert(!TakesPageNumber<MemberNotificationsApi>);

// ---- records by type name, for the tables of record quirks ----------------------------------------------------

struct Printer {
    // Decodes the value as one fixed record type and gives its text form. A plain function pointer
    // hides the type, so records of different types fit into one table.
    QString (*text)(const Json &);
    // Decodes the same value and gives the JSON written back. Both pointers of an entry must
    // belong to the same type, which printer() sees to.
    QString (*json)(const Json &);
};

// Goes through the record and back, so the result shows what the encoder writes and not what the
// test put in.
template<typename T>
QString jsonOf(const Json &j)
{
    // A value that is no record gives an empty text. In the test of secrets that cannot pass
    // unnoticed where a secret is listed, since the secret is then searched for in the empty text.
    // Exceptions from the decoder pass through to the caller.
    auto r = T::fromJson(j);
    return r ? jsonText(r->toJson()) : QString();
}

// Makes one table entry for the type T. The pair has a const key so that it is exactly the element
// type of the map it is listed in.
template<typename T>
std::pair<const QString, Printer> printer(const char *name)
{
    // The name is given apart from the type, and the compiler cannot compare them. A wrong one
    // shows up in secretsLeftOutOfTheTextForm, which requires the text form to begin with the name
    // and a bracket.
    return {QString::fromLatin1(name), Printer{&textOf<T>, &jsonOf<T>}};
}

// Lookup for secretsLeftOutOfTheTextForm: its rows name a type as text and this table gives the
// two forms for it. A row whose type has no entry here fails at once, so a new row for a new
// record needs a new line here.
const std::map<QString, Printer> &printers()
{
    static const std::map<QString, Printer> table = {
        printer<User>("User"),
        printer<AdminMemberResponse>("AdminMemberResponse"),
        printer<PageUser>("PageUser"),
        printer<PageAdminMemberResponse>("PageAdminMemberResponse"),
        printer<ChangePasswordParam>("ChangePasswordParam"),
        printer<BindEmailParam>("BindEmailParam"),
        printer<LoginParam>("LoginParam"),
        printer<EmailLoginRequest>("EmailLoginRequest"),
        printer<LoginResult>("LoginResult"),
        printer<ApiResponseLoginResult>("ApiResponseLoginResult"),
        printer<RegisterResult>("RegisterResult"),
        printer<PasskeySignupVerifyResponse>("PasskeySignupVerifyResponse"),
        printer<LoginTokenResponse>("LoginTokenResponse"),
        printer<ApiResponseLoginTokenResponse>("ApiResponseLoginTokenResponse"),
        printer<RegisterParam>("RegisterParam"),
        printer<PasswordResetParam>("PasswordResetParam"),
        printer<PasswordResetWithCodeParam>("PasswordResetWithCodeParam"),
        printer<PasswordResetCodeValidateParam>("PasswordResetCodeValidateParam"),
        printer<TwoFactorManageParam>("TwoFactorManageParam"),
        printer<TwoFactorSetupResponse>("TwoFactorSetupResponse"),
        printer<TwoFactorVerifyParam>("TwoFactorVerifyParam"),
        printer<VerifyCodeRequest>("VerifyCodeRequest"),
        printer<TelegramWebAppAuthRequest>("TelegramWebAppAuthRequest"),
        printer<Web3LoginRequest>("Web3LoginRequest"),
        printer<OAuth2TokenResponse>("OAuth2TokenResponse"),
        printer<ApiResponseOAuth2TokenResponse>("ApiResponseOAuth2TokenResponse"),
        printer<OAuth2TokenIdRequest>("OAuth2TokenIdRequest"),
        printer<BindOAuthParam>("BindOAuthParam"),
        printer<PushSubscriptionDTO>("PushSubscriptionDTO"),
        printer<PushSubscription>("PushSubscription"),
        printer<AdminCreateUserParam>("AdminCreateUserParam"),
        printer<AdminResetPasswordParam>("AdminResetPasswordParam"),
        printer<PasskeyVerifyRequest>("PasskeyVerifyRequest"),
        printer<UserInfo>("UserInfo"),
    };
    return table;
}

// The records this document declares; each is known to the decoder by its type name.
const char *const kRecordNames[] = {"AccountRecoveryAdvisory",
                                    "AdminCreateUserParam",
                                    "AdminMemberPwaUsageResponse",
                                    "AdminMemberResponse",
                                    "AdminResetPasswordParam",
                                    "ApiResponseListLoginMethod",
                                    "ApiResponseLoginResult",
                                    "ApiResponseLoginTokenResponse",
                                    "ApiResponseOAuth2AuthorizeResponse",
                                    "ApiResponseOAuth2TokenResponse",
                                    "BindEmailParam",
                                    "BindOAuthParam",
                                    "ChangePasswordParam",
                                    "DeviceInfo",
                                    "EmailLoginRequest",
                                    "EmailLoginSendCodeRequest",
                                    "EmailLoginSendCodeResponse",
                                    "GenerateLoginTokenRequest",
                                    "LoginBindingsResponse",
                                    "LoginMethod",
                                    "LoginParam",
                                    "LoginResult",
                                    "LoginTokenResponse",
                                    "MemberSearchParam",
                                    "MemberUpdateParam",
                                    "NotificationCreateParam",
                                    "NotificationResponseDTO",
                                    "NotificationSearchParam",
                                    "NotificationUpdateParam",
                                    "OAuth2AuthorizeRequest",
                                    "OAuth2AuthorizeResponse",
                                    "OAuth2TokenIdRequest",
                                    "OAuth2TokenResponse",
                                    "OAuthBindingInfo",
                                    "PageAdminMemberResponse",
                                    "PageNotificationResponseDTO",
                                    "PageUser",
                                    "PasskeyCapabilityResponse",
                                    "PasskeyCredentialResponse",
                                    "PasskeyOptionsRequest",
                                    "PasskeyOptionsResponse",
                                    "PasskeyRegistrationResponse",
                                    "PasskeySecuritySummaryResponse",
                                    "PasskeySignupOptionsRequest",
                                    "PasskeySignupVerifyResponse",
                                    "PasskeyVerifyRequest",
                                    "PasswordResetCodeValidateParam",
                                    "PasswordResetCodeValidateResponse",
                                    "PasswordResetParam",
                                    "PasswordResetWithCodeParam",
                                    "PushHealthResponseDTO",
                                    "PushNotificationDTO",
                                    "PushNotificationResponseDTO",
                                    "PushStatisticsResponseDTO",
                                    "PushSubscription",
                                    "PushSubscriptionDTO",
                                    "PushSubscriptionResponseDTO",
                                    "PushTestResponseDTO",
                                    "PushUnsubscriptionResponseDTO",
                                    "RegisterParam",
                                    "RegisterResult",
                                    "ScheduledPushResponseDTO",
                                    "SchedulerStatusResponseDTO",
                                    "TelegramBotInfo",
                                    "TelegramWebAppAuthRequest",
                                    "TwoFactorManageParam",
                                    "TwoFactorSetupResponse",
                                    "TwoFactorVerifyParam",
                                    "User",
                                    "UserInfo",
                                    "UserProfileUpdateParam",
                                    "VapidPublicKeyResponseDTO",
                                    "VerifyCodeRequest",
                                    "WalletConnectInfo",
                                    "WalletConnectNonceResponse",
                                    "Web3LoginRequest",
                                    "Web3NonceRequest",
                                    "WebPushDetails"};

} // namespace

// QtTest runs each private slot as a test and takes the rows for a test from the slot of the same
// name with _data at the end. Before each row it calls init() and afterwards cleanup(), so each
// row has a server and a client of its own and no row depends on another. The endpoint tests only
// differ in their rows; the record tests mostly call the decoders directly and leave the server
// unused.
class TestAccountsApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The name is fixed by QtTest, which calls it before each test and, for a test with rows,
    // before each row.
    void init();
    // Also called by QtTest by its name, after each test or row.
    void cleanup();

    // One data-driven test per endpoint class.
    void authApi_data();
    void authApi();
    void verificationCodeLoginApi_data();
    void verificationCodeLoginApi();
    void loginMethodsApi_data();
    void loginMethodsApi();
    void oauth2StandardApi_data();
    void oauth2StandardApi();
    void authPasskeyApi_data();
    void authPasskeyApi();
    void memberNotificationsApi_data();
    void memberNotificationsApi();
    void adminMembersApi_data();
    void adminMembersApi();
    // Covers the API classes that have nothing to call, where holding the right client is all that
    // can be checked.
    void classesWithoutEndpointsHoldTheClient();

    // Endpoint behaviour beyond the happy path.
    void refreshTokenSendsTheGivenToken();
    // Rows of status codes for a call that must not turn any of them into a failure.
    void sendCodeHandsBackAnyStatus_data();
    void sendCodeHandsBackAnyStatus();
    void pathAndQueryEncoding();
    void statusHandling();
    void undecodableBodies();

    // Record quirks.
    void registryKnowsEveryRecord();
    void requiredFields_data();
    void requiredFields();
    void vocabularies();
    void numbersGivenAsText();
    void dates();
    void secretsLeftOutOfTheTextForm_data();
    void secretsLeftOutOfTheTextForm();
    void listsWithBadItems();
    void encodingWritesEveryKeyInOrder();
    void nestedRecordsAnyValuesAndMaps();
    void equalityAndHash();

    // Hand-written helpers.
    void recoveryAdvice();
    void signInMethodsAndTelegram();
    void oauth2Answers();
    void passkeyOptions();
    void bindings();
    void notificationsAndVocabularyConversion();

private:
    // Declared outside the slots, as QtTest would otherwise run it as a test of its own, without
    // any row to fetch from.
    void runEndpointRow();

    // Declared before the client so that it is destroyed after it, the same order as in cleanup().
    std::unique_ptr<FakeMarketplaceServer> m_server;
    // Built from the listening server in init() and good for one row only. Tests that change it,
    // such as by adding a default header, leave no trace for the next.
    std::unique_ptr<ApiClient> m_client;
};

// A fresh server has no canned replies and no recorded requests. checkEndpointRow depends on that:
// it expects exactly one request after the call, which a shared server would exceed at the second
// row.
void TestAccountsApi::init()
{
    m_server = std::make_unique<FakeMarketplaceServer>();
    // On failure QVERIFY returns from init() before a client exists, and QtTest then does not go
    // on to run the test. The client is made only from a server that already listens.
    QVERIFY(m_server->listen());
    m_client = apiClientOf(*m_server);
}

// Lets go of the client before the server it talks to. Resetting an empty pointer does nothing, so
// this also holds if init() stopped half-way.
void TestAccountsApi::cleanup()
{
    m_client.reset();
    m_server.reset();
}

// ---- endpoint classes ---------------------------------------------------------------------------------------

void TestAccountsApi::runEndpointRow()
{
    // The full name is needed: inside the class the bare name finds this member first, which takes
    // no arguments, and the shared function would stay hidden.
    porlu::test::runEndpointRow(invokers(), *m_server, *m_client);
}

// Rows for the sign-in and account calls. Each gives method, path, query, body, reply and result
// in the order of addEndpointColumns; the types must match the columns too, since the values are
// streamed without names.
void TestAccountsApi::authApi_data()
{
    // Columns must exist before the first row is added, so this comes first in each endpoint _data
    // method.
    addEndpointColumns();
    // Copied into a QByteArray because a bare C text is streamed into a row as a QString. The
    // reply column needs bytes; the result column is a QString, which is why the results may be
    // written as plain literals.
    const QByteArray login = kLoginResult;
    const QByteArray me = kUserInfo;
    // What loginSummary makes of the shared sign-in reply. The home page is that of the sign-in
    // itself, the role after the slash that of the nested account.
    const QString loginResult = "token=ACCESS-TOKEN-1 refresh=REFRESH-TOKEN-1 userId=7 home=BUYER account=7/USER";
    // What userInfoSummary makes of the shared account: the balance was sent as text with two
    // decimals and reads 12.5, and the prompt comes from the nested advice record.
    const QString meResult = "id=7 role=SELLER balance=12.5 integer=no home=SELLER prompt=true";
    // The body names all seven keys in the order the record writes them. checkEndpointRow
    // normalises the spacing only, so a changed key order or a left-out null fails the row.
    QTest::newRow("login1") << QByteArray("POST") << QByteArray("/api/auth/login") << QByteArray()
                            << QByteArray(R"({"username":"ann","password":"pw-1","email":null,"verificationCode":null,)"
                                          R"("rememberMe":null,"twoFactorCode":null,"turnstileToken":null})")
                            << login << loginResult;
    // The expected text is the status alone, since this call hands back the raw answer. The reply
    // is filled in all the same, to show that its content has no say.
    QTest::newRow("sendEmailLoginCode")
        << QByteArray("POST") << QByteArray("/api/auth/email-login/send-code") << QByteArray()
        << QByteArray(R"({"email":"ann@example.com"})")
        << QByteArray(R"({"success":true,"message":"sent","errorCode":null,"remainingSeconds":60})") << "status=200";
    QTest::newRow("loginWithEmailCode") << QByteArray("POST") << QByteArray("/api/auth/email-login/verify")
                                        << QByteArray()
                                        << QByteArray(R"({"email":"ann@example.com","verificationCode":"123456"})")
                                        << login << loginResult;
    // No body and no query: the refresh token travels in a header, which this table has no column
    // for. refreshTokenSendsTheGivenToken checks the header. The reply holds only a token, so all
    // other parts of the summary read null.
    QTest::newRow("refreshToken") << QByteArray("POST") << QByteArray("/api/auth/refresh-token") << QByteArray()
                                  << QByteArray() << QByteArray(R"({"token":"ACCESS-TOKEN-2"})")
                                  << "token=ACCESS-TOKEN-2 refresh=null userId=null home=null account=null";
    // The reply is valid JSON that fits no record. The call has no result, so the row proves that
    // the body is not decoded.
    QTest::newRow("logout") << QByteArray("POST") << QByteArray("/api/auth/logout") << QByteArray() << QByteArray()
                            << QByteArray(R"({"whatever":[1,2]})") << "done";
    QTest::newRow("getCurrentUser") << QByteArray("GET") << QByteArray("/api/auth/me") << QByteArray() << QByteArray()
                                    << me << meResult;
    // The body tells three cases apart: given values, an empty phone that stays an empty text, and
    // the unset avatarUpdate that becomes null.
    QTest::newRow("updateProfile") << QByteArray("POST") << QByteArray("/api/auth/update-profile") << QByteArray()
                                   << QByteArray(R"({"name":"Ann","phone":"","avatar":"https:\/\/cdn.test/a.png",)"
                                                 R"("defaultHomePage":"SELLER","avatarUpdate":null})")
                                   << me << meResult;
    // The at sign and the plus sign of the address travel percent-encoded; email comes before code.
    QTest::newRow("verifyEmail") << QByteArray("POST") << QByteArray("/api/auth/email-verification/verify")
                                 << QByteArray("email=a%2Bb%40example.com&code=0042") << QByteArray() << QByteArray()
                                 << "done";
    QTest::newRow("resendVerificationEmail")
        << QByteArray("POST") << QByteArray("/api/auth/email-verification/resend")
        << QByteArray("email=ann%40example.com") << QByteArray() << QByteArray() << "done";
    // The reply is empty, which is enough for a call without a result.
    QTest::newRow("bindEmail") << QByteArray("POST") << QByteArray("/api/auth/bind-email") << QByteArray()
                               << QByteArray(R"({"email":"ann@example.com","verificationCode":"777111"})")
                               << QByteArray() << "done";
    // The unset old password must still appear, as null, in first place.
    QTest::newRow("changePassword") << QByteArray("POST") << QByteArray("/api/auth/change-password") << QByteArray()
                                    << QByteArray(
                                           R"({"oldPassword":null,"newPassword":"n3w","confirmNewPassword":"n3w"})")
                                    << QByteArray() << "done";
    QTest::newRow("forgotPassword") << QByteArray("POST") << QByteArray("/api/auth/forgot-password")
                                    << QByteArray("email=ann%40example.com") << QByteArray() << QByteArray() << "done";
    // Both values go into the query and the body stays empty, unlike resetPassword below, which
    // sends a JSON body. With an empty body checkEndpointRow also requires that the content type
    // is not JSON.
    QTest::newRow("resetPasswordWithCode")
        << QByteArray("POST") << QByteArray("/api/auth/reset-password-with-code")
        << QByteArray("email=ann%40example.com&code=555") << QByteArray() << QByteArray() << "done";
    QTest::newRow("resetPassword")
        << QByteArray("POST") << QByteArray("/api/auth/reset-password") << QByteArray()
        << QByteArray(R"({"oldPassword":"reset-token","newPassword":"n3w","confirmNewPassword":"n3w"})") << QByteArray()
        << "done";
    // Three list items test three things: the first is complete, and its time 0 reads as the start
    // of 1970 in UTC; the number 7 is skipped; the last has a provider that is valid for sign-in
    // methods but not for bindings, so it reads null, as does its missing time.
    QTest::newRow("getLoginBindings")
        << QByteArray("GET") << QByteArray("/api/auth/bindings") << QByteArray() << QByteArray()
        << QByteArray(R"({"hasPassword":true,"hasEmail":true,"emailVerified":false,"canUseEmailLogin":true,)"
                      R"("oauthBindings":[{"provider":"GOOGLE","email":"ann@gmail.com","isPrimary":true,"boundAt":0},)"
                      R"(7,{"provider":"GOOGLE_OAUTH2","email":"old@gmail.com"}]})")
        << "email=true/false bindings=2 GOOGLE:ann@gmail.com:1970-01-01 00:00:00.000Z null:old@gmail.com:null";
    // Lists all eleven keys of the record, nine of them null. The request helper for a Google
    // binding is held to the same form in bindings().
    QTest::newRow("bindOAuth") << QByteArray("POST") << QByteArray("/api/auth/bind-oauth") << QByteArray()
                               << QByteArray(R"({"provider":"GOOGLE","tokenId":"tok-9","code":null,"state":null,)"
                                             R"("redirectUri":null,"loginToken":null,"verificationCode":null,)"
                                             R"("initData":null,"walletAddress":null,"signature":null,"message":null})")
                               << QByteArray() << "done";
    // The provider is a part of the path here, not a query or body value. pathAndQueryEncoding
    // covers what happens to special characters in it.
    QTest::newRow("unbindOAuth") << QByteArray("DELETE") << QByteArray("/api/auth/unbind-oauth/TELEGRAM_BOT")
                                 << QByteArray() << QByteArray() << QByteArray() << "done";
}

// Runs once for each row of authApi_data. The other endpoint tests have the same body and differ
// only through their _data method.
void TestAccountsApi::authApi()
{
    runEndpointRow();
}

// Rows for signing in through the Telegram bot: first a token with a link is fetched, then the
// code is verified against that token.
void TestAccountsApi::verificationCodeLoginApi_data()
{
    addEndpointColumns();
    // The result has code=200 from the envelope's own "code" text, which is not the HTTP status;
    // checkEndpointRow serves that status separately.
    QTest::newRow("generateLoginToken")
        << QByteArray("POST") << QByteArray("/api/auth/telegram-bot/generate-login-token") << QByteArray()
        << QByteArray(R"({"redirectUri":"https:\/\/porlumarket.com/auth/telegram-bot/callback"})")
        << QByteArray(R"({"success":true,"message":"ok","code":"200",)"
                      R"("data":{"loginToken":"LT-1","deepLink":"https:\/\/t.me/porlu_bot?start=LT-1"}})")
        << "success=true code=200 token=LT-1 link=https://t.me/porlu_bot?start=LT-1";
    // Plus binds tighter than the stream operator, so the envelope is put together first and
    // enters the row as one reply. The last piece closes the object that the first piece opened
    // around the shared sign-in fixture.
    QTest::newRow("verifyCode") << QByteArray("POST") << QByteArray("/api/auth/telegram-bot/verify-code")
                                << QByteArray() << QByteArray(R"({"loginToken":"LT-1","verificationCode":"864209"})")
                                << QByteArray(R"({"success":true,"code":"200","data":)") + kLoginResult + "}"
                                << "success=true token=ACCESS-TOKEN-1 refresh=REFRESH-TOKEN-1 userId=7 home=BUYER "
                                   "account=7/USER";
}

void TestAccountsApi::verificationCodeLoginApi()
{
    runEndpointRow();
}

void TestAccountsApi::loginMethodsApi_data()
{
    addEndpointColumns();
    // Five entries go in and methods=4 comes out: the bare text is skipped. The e-mail entry is
    // kept, though its type is outside the vocabulary and prints as null. This is the difference
    // between a bad item and a bad field of a good item.
    QTest::newRow("getLoginMethods")
        << QByteArray("GET") << QByteArray("/api/auth/login-methods") << QByteArray() << QByteArray()
        << QByteArray(R"({"success":true,"data":[{"type":"GOOGLE_OAUTH2","name":"Google","available":true},"junk",)"
                      R"({"type":"TELEGRAM_BOT","available":false,"telegramBot":{"botUsername":"porlu_bot"}},)"
                      R"({"type":"WALLET_CONNECT","available":true,"walletConnect":{"supportedChains":[1,56]}},)"
                      R"({"type":"EMAIL","available":true}]})")
        << "methods=4 GOOGLE_OAUTH2:true TELEGRAM_BOT:false:porlu_bot WALLET_CONNECT:true:[1, 56] null:true";
}

void TestAccountsApi::loginMethodsApi()
{
    runEndpointRow();
}

void TestAccountsApi::oauth2StandardApi_data()
{
    addEndpointColumns();
    // The platform travels in lower case. requiredFields_data shows the other side: the same word
    // in capitals does not decode.
    QTest::newRow("authorizeGoogle")
        << QByteArray("POST") << QByteArray("/api/auth/oauth2/authorize/google") << QByteArray()
        << QByteArray(R"({"redirectUri":"com.porlumarket.oauth:\/\/oauth2callback","state":"ab12",)"
                      R"("scope":"openid email profile","platform":"desktop"})")
        << QByteArray(
               R"({"success":true,"data":{"authorizationUrl":"https:\/\/accounts.google.com/o/oauth2/v2/auth?x=1"}})")
        << "success=true url=https://accounts.google.com/o/oauth2/v2/auth?x=1";
    // The lifetime is sent as a whole number and so survives; numbersGivenAsText shows that 3600.0
    // would be absent.
    QTest::newRow("getTokenByTokenId")
        << QByteArray("POST") << QByteArray("/api/auth/oauth2/token/by-token-id") << QByteArray()
        << QByteArray(R"({"tokenId":"tid-1"})")
        << QByteArray(R"({"success":true,"data":{"accessToken":"AT","refreshToken":"RT","expiresIn":3600,)"
                      R"("tokenType":"Bearer","userId":7,"username":"ann","userRole":"USER"}})")
        << "access=AT refresh=RT expires=3600 type=Bearer user=7/ann/USER";
}

void TestAccountsApi::oauth2StandardApi()
{
    runEndpointRow();
}

void TestAccountsApi::authPasskeyApi_data()
{
    addEndpointColumns();
    // The options inside the reply hold a list of objects and a negative number, and the result
    // repeats them character for character. The parameters left out of the call, origin and
    // promoCode, must show up as null at their own places between the given ones.
    QTest::newRow("startSignup")
        << QByteArray("POST") << QByteArray("/api/auth/passkey/signup/options") << QByteArray()
        << QByteArray(R"({"origin":null,"username":"ann","email":"ann@example.com","displayName":"ann",)"
                      R"("promoCode":null,"referrer":"web"})")
        << QByteArray(R"({"requestId":"req-1","rpId":"porlumarket.com","publicKey":{"challenge":"Y2hh",)"
                      R"("pubKeyCredParams":[{"type":"public-key","alg":-7}]},"residentKeyRequirement":"required"})")
        << R"(request=req-1 rp=porlumarket.com publicKey={"challenge":"Y2hh","pubKeyCredParams":[{"type":"public-key","alg":-7}]} resident=required)";
    // The desktop sign-in names no account: both keys go out as null.
    QTest::newRow("startLogin")
        << QByteArray("POST") << QByteArray("/api/auth/passkey/login/options") << QByteArray()
        << QByteArray(R"({"origin":null,"username":null})")
        << QByteArray(R"({"requestId":"req-2","publicKey":"opaque","discoverableCredentialLogin":true})")
        << R"(request=req-2 publicKey="opaque" discoverable=true)";
}

void TestAccountsApi::authPasskeyApi()
{
    runEndpointRow();
}

void TestAccountsApi::memberNotificationsApi_data()
{
    addEndpointColumns();
    // The first entry has a status text but no isRead, and its read part is null: one is not
    // derived from the other. The second has isRead but a type in lower case, which reads null.
    // The bare text between them is skipped.
    QTest::newRow("getNotifications")
        << QByteArray("GET") << QByteArray("/api/notifications/list") << QByteArray("page=1&size=10") << QByteArray()
        << QByteArray(R"({"totalElements":2,"totalPages":1,"size":10,"content":[)"
                      R"({"id":5,"title":"Shipped","content":"Your order left","type":"ORDER","status":"UNREAD",)"
                      R"("createdAt":"2024-05-01T08:00:00Z"},"noise",)"
                      R"({"id":6,"title":"Hi","type":"system","isRead":true}],"number":0,"first":true,"last":true})")
        << "total=2 items=2 5:ORDER:null:2024-05-01 08:00:00.000Z 6:null:true:null";
    QTest::newRow("markAsRead") << QByteArray("POST") << QByteArray("/api/notifications/42/read") << QByteArray()
                                << QByteArray() << QByteArray() << "done";
    // The same path as for reading one entry but without the last part; the method DELETE makes
    // the difference.
    QTest::newRow("deleteNotification") << QByteArray("DELETE") << QByteArray("/api/notifications/42") << QByteArray()
                                        << QByteArray() << QByteArray() << "done";
    // Takes no id, and the path ends in read-all where the single call has the id and read.
    QTest::newRow("markAllAsRead") << QByteArray("POST") << QByteArray("/api/notifications/read-all") << QByteArray()
                                   << QByteArray() << QByteArray() << "done";
}

void TestAccountsApi::memberNotificationsApi()
{
    runEndpointRow();
}

void TestAccountsApi::adminMembersApi_data()
{
    addEndpointColumns();
    // Both the status change and the update answer with this member, so both expect the same
    // summary.
    const QByteArray user = kUser;
    // The status is the one of the fixture and the device time is its free text, unchanged. A
    // summary with a parsed time here would mean that the field had changed its type.
    const QString userResult =
        "user=42 bob SUSPENDED role=USER via=TELEGRAM_WEBAPP devices=1 firstLogin=2024/05/01 9am";
    // Eleven keys, of which only page and size carry a value. The reply wraps the single member
    // fixture in a page; its visit mode UNKNOWN is a real value of the vocabulary and prints as
    // such, not as null.
    QTest::newRow("searchMembers")
        << QByteArray("POST") << QByteArray("/api/admin/members/search") << QByteArray()
        << QByteArray(R"({"page":1,"size":10,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"userId":null,"username":null,"email":null,"status":null})")
        << QByteArray(R"({"totalElements":1,"content":[)") + kAdminMember + "]}"
        << "total=1 members=1 42:bob:SELLER:SUSPENDED:visit=UNKNOWN";
    // The status goes into the query although this is a POST, and the body stays empty.
    QTest::newRow("updateMemberStatus") << QByteArray("POST") << QByteArray("/api/admin/members/42/status")
                                        << QByteArray("newStatus=SUSPENDED") << QByteArray() << user << userResult;
    // The id stands in the path as a number and in the body as text. The reply is JSON that no
    // record claims; the call has no result and ignores it.
    QTest::newRow("resetMemberPassword") << QByteArray("POST") << QByteArray("/api/admin/members/42/reset-password")
                                         << QByteArray()
                                         << QByteArray(R"({"memberId":"42","newPassword":"Temp-Pass-1"})")
                                         << QByteArray(R"({"ignored":true})") << "done";
    // The balance in the reply is the JSON number 0, which keeps its whole kind and reads
    // integer=yes. Zero is a value and prints as 0, while the home page and the advice, missing in
    // the reply, read null.
    QTest::newRow("createUserByAdmin")
        << QByteArray("POST") << QByteArray("/api/admin/members/create-user") << QByteArray()
        << QByteArray(R"({"username":"carol","password":"Init-Pass-1","email":"carol@example.com","phone":null,)"
                      R"("role":"USER","name":null,"remark":"vip"})")
        << QByteArray(R"({"id":43,"username":"carol","role":"USER","balance":0})")
        << "id=43 role=USER balance=0 integer=yes home=null prompt=null";
    // Sent is the status ACTIVE, the reply says SUSPENDED, and the result follows the reply. An
    // implementation that echoed its argument would fail here.
    QTest::newRow("updateMemberByAdmin")
        << QByteArray("POST") << QByteArray("/api/admin/members/42/update") << QByteArray()
        << QByteArray(R"({"id":"42","username":"bob","email":"bob@example.com","phone":"0912","status":"ACTIVE",)"
                      R"("isSeller":null,"remark":null})")
        << user << userResult;
}

void TestAccountsApi::adminMembersApi()
{
    runEndpointRow();
}

void TestAccountsApi::classesWithoutEndpointsHoldTheClient()
{
    // Only constructed (and registered): each holds the client it was built over.
    UsersApi users(*m_client);
    WebpushApi webpush(*m_client);
    WalletConnectApi wallet(*m_client);
    TelegramWebappAuthApi telegram(*m_client);
    // Compares addresses, not contents: the object must refer to the very client it was given, so
    // that a header added to that client later also counts for its calls.
    QCOMPARE(&users.apiClient, m_client.get());
    QCOMPARE(&webpush.apiClient, m_client.get());
    QCOMPARE(&wallet.apiClient, m_client.get());
    QCOMPARE(&telegram.apiClient, m_client.get());
    // Without a client an API object falls back on the one shared default client. The address
    // compared is that of the client, so it does not matter that the API object itself is gone
    // after this statement.
    QCOMPARE(&AuthApi().apiClient, &ApiClient::defaultApiClient());
}

// ---- endpoint behaviour --------------------------------------------------------------------------------------

void TestAccountsApi::refreshTokenSendsTheGivenToken()
{
    m_server->onJson("POST", "/api/auth/refresh-token", R"({"token":"NEW"})");
    AuthApi api(*m_client);
    // The first call is made while the client has no default Authorization header, which isolates
    // the header set by the call itself.
    QVERIFY(runTask(api.refreshToken("RT-1")).ok());
    // The token stands there bare, without the word Bearer before it.
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("RT-1"));
    // With a bearer installed the transport still sends the refresh token given for this call.
    m_client->addDefaultHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer AT-1"));
    // The same call with a rival default header in place. The header of the call has to win: if
    // the default did, the server would see the old access token in place of the refresh token.
    const auto out = runTask(api.refreshToken("RT-2"));
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    // The value is wrapped twice before the token: the outcome holds an optional result, since an
    // empty body is no value, and the token inside is itself optional. The ok() check before it is
    // what makes the first step valid.
    QCOMPARE(*(*out.value)->token, QStringLiteral("NEW"));
    // Reads the last request, which is that of the second call, so the earlier value cannot
    // satisfy it.
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("RT-2"));
}

// One refusal, one server error and one success without a body. For the other calls 429 and 500
// would be failures, since they are not below 400.
void TestAccountsApi::sendCodeHandsBackAnyStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("429") << 429;
    QTest::newRow("500") << 500;
    QTest::newRow("204") << 204;
}

void TestAccountsApi::sendCodeHandsBackAnyStatus()
{
    QFETCH(int, status);
    // A 204 carries no body, so that row serves an empty one. The other two serve a JSON answer
    // that the caller would have to read itself.
    m_server->on(
        "POST", "/api/auth/email-login/send-code",
        CannedReply{.status = status, .body = status == 204 ? QByteArray() : QByteArray("{\"success\":false}")});
    const auto out =
        runTask(AuthApi(*m_client).sendEmailLoginCodeWithHttpInfo(EmailLoginSendCodeRequest{.email = "x@y.z"}));
    // For 429 and 500 this is the point of the test: the task succeeds, and the caller finds the
    // refusal in the status. The error text is added so that a failure says what went wrong.
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    QCOMPARE(out.value->statusCode, status);
}

void TestAccountsApi::pathAndQueryEncoding()
{
    // The reply is registered under the encoded path, so the server matches on what really
    // travels. In a path the slash becomes %2F, the question mark %3F and the space %20.
    m_server->on("DELETE", "/api/auth/unbind-oauth/a%2Fb%3Fc%20d", CannedReply{.status = 200});
    QVERIFY(runTask(AuthApi(*m_client).unbindOAuth("a/b?c d")).ok());
    // A slash left as it is would add a path segment, and a question mark would end the path and
    // begin a query.
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/auth/unbind-oauth/a%2Fb%3Fc%20d"));
    // Confirms the second half of that: no part of the provider text has slipped into a query.
    QVERIFY(!m_server->lastRequest().hasQuery);

    m_server->onJson("GET", "/api/notifications/list", "{}");
    // A large size goes through as given, without a cap; the fixed page number stays in front. The
    // reply is an empty object, which still decodes, to a page without entries.
    QVERIFY(runTask(MemberNotificationsApi(*m_client).getNotifications(1000)).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("page=1&size=1000"));

    m_server->on("POST", "/api/auth/reset-password-with-code", CannedReply{.status = 200});
    // The non-ASCII address is converted from UTF-8 explicitly, so that the expected bytes below
    // hold: each of these characters takes three bytes and thus three percent groups.
    QVERIFY(runTask(AuthApi(*m_client).resetPasswordWithCode(QString::fromUtf8("測試@例子.tw"), "a b&c=d")).ok());
    // A query writes a space as a plus sign, while the path above writes %20. The ampersand and
    // the equals sign inside the code are encoded as %26 and %3D, or the server would read a third
    // parameter. The dot stays as it is.
    QCOMPARE(m_server->lastRequest().query,
             QByteArray("email=%E6%B8%AC%E8%A9%A6%40%E4%BE%8B%E5%AD%90.tw&code=a+b%26c%3Dd"));
}

void TestAccountsApi::statusHandling()
{
    AuthApi auth(*m_client);
    // A failure carries the status and the whole body text.
    m_server->on("POST", "/api/auth/logout", CannedReply{.status = 401, .body = R"({"code":"UNAUTHORIZED"})"});
    auto out = runTask(auth.logout());
    QVERIFY(out.failedWith<ApiException>());
    QCOMPARE(out.errorAs<ApiException>()->code(), 401);
    // The message is the body as text, not the code picked out of it, so callers can search it
    // themselves, as oauth2RefusalIn does.
    QCOMPARE(out.errorAs<ApiException>()->message(), QStringLiteral(R"({"code":"UNAUTHORIZED"})"));

    // An empty body, or 204 with a body, is no value.
    m_server->on("GET", "/api/auth/me", CannedReply{.status = 200, .body = ""});
    // Two layers must be told apart: the task itself went well, and the optional inside it is
    // empty.
    auto me = runTask(auth.getCurrentUser());
    QVERIFY(me.ok());
    QVERIFY(!me.value->has_value());
    // The body here would decode without trouble. The status alone makes it no value.
    m_server->on("GET", "/api/auth/me", CannedReply{.status = 204, .body = kUserInfo});
    me = runTask(auth.getCurrentUser());
    QVERIFY(me.ok());
    QVERIFY(!me.value->has_value());
    m_server->on("GET", "/api/auth/me", CannedReply{.status = 404, .body = ""});
    // The same empty body that was fine with 200 is a failure with 404: the status is looked at
    // before the body.
    me = runTask(auth.getCurrentUser());
    QVERIFY(me.failedWith<ApiException>());
    QCOMPARE(me.errorAs<ApiException>()->code(), 404);
    // Without a body the message is empty, so only the code says what happened.
    QCOMPARE(me.errorAs<ApiException>()->message(), QString());

    // An endpoint without a result completes on any status below 400, whatever the body.
    AdminMembersApi admin(*m_client);
    m_server->on("POST", "/api/admin/members/7/reset-password", CannedReply{.status = 204});
    // All members of the request are left out, and nothing on this side objects: the call does not
    // check its input before sending.
    QVERIFY(runTask(admin.resetMemberPassword(7, AdminResetPasswordParam{})).ok());
    m_server->on("POST", "/api/admin/members/7/reset-password", CannedReply{.status = 400, .body = "bad"});
    // Uses a recognisable password so that the check at the end of this test can search the error
    // text for it.
    auto reset = runTask(admin.resetMemberPassword(7, AdminResetPasswordParam{.newPassword = "Secret-Pass-9"}));
    QVERIFY(reset.failedWith<ApiException>());
    // The failing status is 400, the first one that counts as a failure.
    QCOMPARE(reset.errorAs<ApiException>()->code(), 400);
    // The password sent is not part of the failure.
    QVERIFY(!reset.errorText().contains(QStringLiteral("Secret-Pass-9")));
}

void TestAccountsApi::undecodableBodies()
{
    AuthApi auth(*m_client);
    // JSON that is no object is no record: a decoding failure, not an ApiException.
    m_server->onJson("GET", "/api/auth/me", "[]");
    auto me = runTask(auth.getCurrentUser());
    // An empty list is well-formed JSON, so parsing succeeds and the record's decoder is what
    // fails.
    QVERIFY(me.failedWith<TypeError>());
    // An amount that is no number fails the whole call as ApiException 500.
    m_server->onJson("GET", "/api/auth/me", R"({"id":1,"balance":"lots"})");
    me = runTask(auth.getCurrentUser());
    // The server answered with 200, yet the exception says 500: the client makes up this code when
    // a number cannot be decoded. Code that handles ApiException cannot take the code for the
    // server's status in this case.
    QVERIFY(me.failedWith<ApiException>());
    QCOMPARE(me.errorAs<ApiException>()->code(), 500);
    // A malformed body is a format failure.
    m_server->onJson("GET", "/api/auth/me", "{\"id\":");
    // The body breaks off after the colon, so it fails in the parser, before any record is
    // involved.
    me = runTask(auth.getCurrentUser());
    QVERIFY(me.failed());
    // The kind is pinned only by what it is not: callers that look for ApiException must not see
    // this one.
    QVERIFY(!me.failedWith<ApiException>());

    // One member outside its vocabulary fails the whole page; a number among the members is skipped.
    AdminMembersApi admin(*m_client);
    // The valid member comes first and is lost all the same; no part of a page is handed back.
    // GONE is outside the status vocabulary, and the status is a required field.
    m_server->onJson("POST", "/api/admin/members/search",
                     QByteArray(R"({"content":[)") + kAdminMember
                         + R"(,{"id":1,"username":"x","role":"USER",)"
                           R"("status":"GONE","createdAt":0,"updatedAt":0}]})");
    auto page = runTask(admin.searchMembers(MemberSearchParam{}));
    // The failure is the one for a required field without a usable value, passed on as it is and
    // not turned into ApiException 500 as for the bad amount above.
    QVERIFY(page.failedWith<NullCheckError>());
    // The number stands before the member, so the test also shows that decoding goes on after a
    // skipped item.
    m_server->onJson("POST", "/api/admin/members/search", QByteArray(R"({"content":[5,)") + kAdminMember + "]}");
    page = runTask(admin.searchMembers(MemberSearchParam{}));
    QVERIFY2(page.ok(), qPrintable(page.errorText()));
    // Two items were sent and one remains. A skipped item leaves no gap or placeholder.
    QCOMPARE((*page.value)->content.size(), 1);

    // A chain id written as text fails the whole list of sign-in methods.
    m_server->onJson("GET", "/api/auth/login-methods",
                     R"({"data":[{"type":"WALLET_CONNECT","walletConnect":{"supportedChains":["1"]}}]})");
    // The chain id is the text "1" inside an otherwise good entry. Lists of integers do not
    // convert text, and the failure travels up through the wallet record and the entry to the
    // whole answer.
    auto methods = runTask(LoginMethodsApi(*m_client).getLoginMethods());
    QVERIFY(methods.failedWith<TypeError>());

    // An envelope whose payload is no object has no payload.
    m_server->onJson("POST", "/api/auth/oauth2/authorize/google", R"({"success":true,"data":["x"]})");
    auto authorize = runTask(Oauth2StandardApi(*m_client).authorizeGoogle(
        OAuth2AuthorizeRequest{.redirectUri = "r", .state = "s", .platform = OAuth2AuthorizeRequestPlatformEnum::web}));
    QVERIFY(authorize.ok());
    // The payload is a list where an object is expected. It is dropped quietly, in contrast to the
    // list at the top level of /me, which fails the call.
    QVERIFY(!(*authorize.value)->data.has_value());
    // The rest of the envelope is untouched, so a caller must look at the payload and not only at
    // success.
    QCOMPARE((*authorize.value)->success, std::optional<bool>(true));
}

// ---- record quirks --------------------------------------------------------------------------------------------

void TestAccountsApi::registryKnowsEveryRecord()
{
    // Checks one direction only: each name of the list must be registered. Registered names that
    // are not in the list do not fail the test.
    const QStringList names = registeredRecordNames();
    int n = 0;
    for (const char *name : kRecordNames) {
        QVERIFY2(names.contains(QLatin1String(name)), name);
        // The name list and the decoder lookup are asked separately, since a name without a
        // decoder would be listed and still useless.
        QVERIFY2(findRecordDecoder(QString::fromLatin1(name)) != nullptr, name);
        ++n;
    }
    // Pins the length of the list above, so an entry cannot vanish from it unnoticed. Adding a
    // record means changing the list and this number together.
    QCOMPARE(n, 78);
    // Vocabularies and shared value lists are no records.
    QVERIFY(!names.contains(QStringLiteral("UserRoleEnum")));
    QVERIFY(!names.contains(QStringLiteral("AccountStatus")));
    // Decoding by type name reaches the records that no endpoint returns.
    const std::any decoded = ApiClient::fromJson(parse(R"({"publicKey":"BPk","subject":"mailto:ops@porlu"})"),
                                                 QStringLiteral("VapidPublicKeyResponseDTO"));
    // The pointer form of any_cast gives null on a wrong type instead of throwing, so the next
    // line can report it. The match is exact: the decoder must store the record itself and not an
    // optional around it.
    const auto *vapid = std::any_cast<VapidPublicKeyResponseDTO>(&decoded);
    QVERIFY(vapid);
    QCOMPARE(vapid->publicKey, std::optional<QString>(QStringLiteral("BPk")));
}

// Each row gives a type name, a JSON text and whether it decodes. The rows come in pairs of ideas:
// a required field that is missing, null, of the wrong type or outside its vocabulary fails the
// record, whereas an optional field in the same state is merely absent.
void TestAccountsApi::requiredFields_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");
    // The fields of a valid User without the braces and without the id, so that the rows below can
    // put an id of their choice, or none, in front. It ends without a comma and must stay last in
    // the object.
    const QByteArray user = R"("username":"u","role":"USER","status":"ACTIVE","createdAt":0,"updatedAt":0)";
    QTest::newRow("User complete") << "User" << QByteArray("{\"id\":1,") + user + "}" << true;
    QTest::newRow("User id missing") << "User" << QByteArray("{") + user + "}" << false;
    // Numeric text does not count for an id, although it does for amounts such as the balance of
    // an account.
    QTest::newRow("User id as text") << "User" << QByteArray("{\"id\":\"1\",") + user + "}" << false;
    // BUYER is a valid home page but no role, so this also catches a mix-up of the two
    // vocabularies.
    QTest::newRow("User role outside") << "User"
                                       << QByteArray(R"({"id":1,"username":"u","role":"BUYER","status":"ACTIVE",)"
                                                     R"("createdAt":0,"updatedAt":0})")
                                       << false;
    QTest::newRow("User createdAt unparsable")
        << "User"
        << QByteArray(R"({"id":1,"username":"u","role":"USER","status":"ACTIVE",)"
                      R"("createdAt":"yesterday","updatedAt":0})")
        << false;
    // An explicit null is treated like a missing field.
    QTest::newRow("User status null") << "User"
                                      << QByteArray(R"({"id":1,"username":"u","role":"USER","status":null,)"
                                                    R"("createdAt":0,"updatedAt":0})")
                                      << false;
    // Both odd values sit in optional fields. Neither USER as a home page nor SMS as a
    // registration method is in its list, and the record decodes without them.
    QTest::newRow("User home outside only absent")
        << "User"
        << QByteArray(R"({"id":1,"username":"u","role":"USER","status":"ACTIVE","createdAt":0,"updatedAt":0,)"
                      R"("defaultHomePage":"USER","registrationMethod":"SMS"})")
        << true;
    // The catch-all text is itself a member of the vocabulary, so it satisfies even a required
    // field. Any other unlisted text does not.
    QTest::newRow("AdminMemberResponse catch-all role")
        << "AdminMemberResponse"
        << QByteArray(R"({"id":1,"username":"u","role":"unknown_default_open_api","status":"DELETED",)"
                      R"("createdAt":0,"updatedAt":0})")
        << true;
    QTest::newRow("AdminMemberResponse updatedAt missing")
        << "AdminMemberResponse"
        << QByteArray(R"({"id":1,"username":"u","role":"USER","status":"ACTIVE","createdAt":0})") << false;
    // A required time must be readable; text that is no time counts as missing, as in the User row
    // above.
    QTest::newRow("PushSubscription createdAt unparsable")
        << "PushSubscription"
        << QByteArray(R"({"id":1,"userId":2,"endpoint":"e","p256dh":"k","auth":"a","enabled":true,"valid":true,)"
                      R"("createdAt":"not a time","updatedAt":0})")
        << false;
    // The same record with counts of milliseconds, to show that the row before failed because of
    // the time and not for another field.
    QTest::newRow("PushSubscription millis")
        << "PushSubscription"
        << QByteArray(R"({"id":1,"userId":2,"endpoint":"e","p256dh":"k","auth":"a","enabled":true,"valid":true,)"
                      R"("createdAt":1714552200000,"updatedAt":1714552200000})")
        << true;
    QTest::newRow("PushSubscription valid missing")
        << "PushSubscription"
        << QByteArray(R"({"id":1,"userId":2,"endpoint":"e","p256dh":"k","auth":"a","enabled":true,)"
                      R"("createdAt":0,"updatedAt":0})")
        << false;
    // Required means present and of the right type. An empty text is both.
    QTest::newRow("PushSubscriptionDTO empty auth")
        << "PushSubscriptionDTO" << QByteArray(R"({"endpoint":"e","p256dh":"k","auth":""})") << true;
    // A number is not turned into text, so a required text field given as 5 fails.
    QTest::newRow("PushSubscriptionDTO auth number")
        << "PushSubscriptionDTO" << QByteArray(R"({"endpoint":"e","p256dh":"k","auth":5})") << false;
    // The type is required for creating a notification; the same text in the search below is only
    // a filter and becomes absent.
    QTest::newRow("NotificationCreateParam type outside")
        << "NotificationCreateParam" << QByteArray(R"({"userId":1,"title":"t","content":"c","type":"NEWS"})") << false;
    QTest::newRow("NotificationSearchParam type outside only absent")
        << "NotificationSearchParam" << QByteArray(R"({"type":"NEWS"})") << true;
    // Vocabularies are compared with their case, here for a required field, so the whole record
    // fails.
    QTest::newRow("BindOAuthParam provider lower case")
        << "BindOAuthParam" << QByteArray(R"({"provider":"google"})") << false;
    QTest::newRow("BindOAuthParam provider missing") << "BindOAuthParam" << QByteArray(R"({"tokenId":"t"})") << false;
    // The platform vocabulary is in lower case, so here the capitals are the wrong spelling.
    QTest::newRow("OAuth2AuthorizeRequest platform in capitals")
        << "OAuth2AuthorizeRequest" << QByteArray(R"({"redirectUri":"r","state":"s","platform":"DESKTOP"})") << false;
    QTest::newRow("OAuth2AuthorizeRequest state missing")
        << "OAuth2AuthorizeRequest" << QByteArray(R"({"redirectUri":"r","platform":"desktop"})") << false;
    QTest::newRow("OAuth2TokenIdRequest tokenId missing") << "OAuth2TokenIdRequest" << QByteArray("{}") << false;
    // The credential may be any JSON value except null, which stands for a missing one.
    QTest::newRow("PasskeyVerifyRequest credential null")
        << "PasskeyVerifyRequest" << QByteArray(R"({"credential":null})") << false;
    // Zero is the counterpart: it is a value, even if it makes no sense as a credential. The check
    // is for null and not for something that looks empty.
    QTest::newRow("PasskeyVerifyRequest credential zero")
        << "PasskeyVerifyRequest" << QByteArray(R"({"credential":0})") << true;
    QTest::newRow("ChangePasswordParam newPassword missing")
        << "ChangePasswordParam" << QByteArray(R"({"confirmNewPassword":"x"})") << false;
    QTest::newRow("EmailLoginRequest code missing") << "EmailLoginRequest" << QByteArray(R"({"email":"e"})") << false;
    QTest::newRow("EmailLoginSendCodeRequest email number")
        << "EmailLoginSendCodeRequest" << QByteArray(R"({"email":1})") << false;
    QTest::newRow("PasswordResetParam confirm missing")
        << "PasswordResetParam" << QByteArray(R"({"oldPassword":"t","newPassword":"n"})") << false;
    QTest::newRow("PasswordResetWithCodeParam code missing")
        << "PasswordResetWithCodeParam" << QByteArray(R"({"email":"e","newPassword":"n","confirmNewPassword":"n"})")
        << false;
    QTest::newRow("PasswordResetCodeValidateParam email missing")
        << "PasswordResetCodeValidateParam" << QByteArray(R"({"code":"c"})") << false;
    QTest::newRow("TwoFactorVerifyParam code missing") << "TwoFactorVerifyParam" << QByteArray("{}") << false;
    QTest::newRow("BindEmailParam code missing") << "BindEmailParam" << QByteArray(R"({"email":"e"})") << false;
    QTest::newRow("AdminCreateUserParam role missing")
        << "AdminCreateUserParam" << QByteArray(R"({"username":"u","password":"p","email":"e"})") << false;
    QTest::newRow("PushNotificationDTO body missing")
        << "PushNotificationDTO" << QByteArray(R"({"title":"t"})") << false;
    // All fields of an account are optional, so an empty object decodes.
    // encodingWritesEveryKeyInOrder uses this to list the keys.
    QTest::newRow("UserInfo empty") << "UserInfo" << QByteArray("{}") << true;
    // The object is not quite empty: it holds a status outside the vocabulary, which is optional
    // here and drops out.
    QTest::newRow("MemberUpdateParam empty") << "MemberUpdateParam" << QByteArray(R"({"status":"gone"})") << true;
}

// Decodes by type name, as the client does for replies, so the registry is tested along with the
// records.
void TestAccountsApi::requiredFields()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    const Json value = Json::parse(json.toStdString());
    if (decodes) {
        const std::any decoded = ApiClient::fromJson(value, type);
        QVERIFY(decoded.has_value());
        // Leaves before the try block, which is meant for the failing rows only.
        return;
    }
    // The decoder by type name passes the failure on unwrapped.
    try {
        ApiClient::fromJson(value, type);
        // Reached only if the decoder let the value through. QFAIL returns from the test, so the
        // row cannot pass by silence.
        QFAIL("expected a failure");
    } catch (const NullCheckError &e) {
        // The failure names the type and, after a dot, goes on with the place, so a log tells
        // which record was at fault. An exception of another type is not caught here and fails the
        // row too.
        QVERIFY2(e.message().rawLogText().startsWith(type + QLatin1Char('.')), qPrintable(e.message().rawLogText()));
    }
}

// Each field with a fixed set of texts has its own enum type, even where two share the same texts.
// The lists are pinned in full, since the order and the catch-all at the end are part of what
// callers see.
void TestAccountsApi::vocabularies()
{
    // Exact, case-sensitive; the catch-all member decodes to itself.
    const auto info = *UserInfo::fromJson(parse(R"({"defaultHomePage":"USER"})"));
    // USER is a role, not a home page. The field is optional, so the record decodes and only the
    // field is absent.
    QVERIFY(!info.defaultHomePage);
    QCOMPARE(UserInfo::fromJson(parse(R"({"defaultHomePage":"SELLER"})"))->defaultHomePage,
             std::optional<UserInfoDefaultHomePageEnum>(UserInfoDefaultHomePageEnum::SELLER));
    QCOMPARE(LoginResult::fromJson(parse(R"({"defaultHomePage":"BUYER"})"))->defaultHomePage,
             std::optional<LoginResultDefaultHomePageEnum>(LoginResultDefaultHomePageEnum::BUYER));
    QCOMPARE(UserInfoDefaultHomePageEnum::fromJson(Json("unknown_default_open_api")),
             std::optional<UserInfoDefaultHomePageEnum>(UserInfoDefaultHomePageEnum::unknown_default_open_api));
    // Lower case is not accepted for a list in capitals.
    QVERIFY(!UserInfoDefaultHomePageEnum::fromJson(Json("buyer")));
    // A number is no member either; there is no lookup by position.
    QVERIFY(!UserInfoDefaultHomePageEnum::fromJson(Json(1)));
    QVERIFY(!MemberSearchParamStatusEnum::fromJson(Json("banned")));
    QCOMPARE(MemberSearchParamStatusEnum::fromJson(Json("BANNED")),
             std::optional<MemberSearchParamStatusEnum>(MemberSearchParamStatusEnum::BANNED));

    // The two lower-case vocabularies keep their texts.
    QCOMPARE(wireTexts<TwoFactorManageParamActionEnum>(),
             QStringList({"enable", "disable", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<OAuth2AuthorizeRequestPlatformEnum>(),
             QStringList({"web", "desktop", "unknown_default_open_api"}));
    // The mirror image of the check above: for this list the capitals are wrong. The field is
    // optional and hence absent.
    QVERIFY(!TwoFactorManageParam::fromJson(parse(R"({"action":"ENABLE"})"))->action);
    QCOMPARE(TwoFactorManageParam::fromJson(parse(R"({"action":"enable"})"))->action,
             std::optional<TwoFactorManageParamActionEnum>(TwoFactorManageParamActionEnum::enable));
    const OAuth2AuthorizeRequest desktop{
        .redirectUri = "r", .state = "s", .platform = OAuth2AuthorizeRequestPlatformEnum::desktop};
    // The enum member is written as its wire text, not as a number or in capitals.
    QCOMPARE(desktop.toJson()["platform"], Json("desktop"));

    // A real UNKNOWN next to the catch-all.
    QCOMPARE(wireTexts<AdminMemberPwaUsageResponseLastVisitModeEnum>(),
             QStringList({"BROWSER", "PWA_STANDALONE", "PWA_FULLSCREEN", "PWA_MINIMAL_UI", "TELEGRAM_WEBVIEW",
                          "IN_APP_BROWSER", "UNKNOWN", "unknown_default_open_api"}));
    const auto unknownMode = AdminMemberPwaUsageResponseLastVisitModeEnum::fromJson(Json("UNKNOWN"));
    QCOMPARE(unknownMode, std::optional<AdminMemberPwaUsageResponseLastVisitModeEnum>(
                              AdminMemberPwaUsageResponseLastVisitModeEnum::UNKNOWN));
    // The two members look alike in meaning but must stay apart: one is an answer of the server,
    // the other is the catch-all. Treating them as equal would lose the server's own UNKNOWN.
    QVERIFY(*unknownMode != AdminMemberPwaUsageResponseLastVisitModeEnum::unknown_default_open_api);
    QCOMPARE(unknownMode->wireText(), QStringLiteral("UNKNOWN"));

    // Orders of the longer lists, the catch-all last.
    QCOMPARE(wireTexts<UserRegistrationMethodEnum>(),
             QStringList({"FORM", "EMAIL_CODE", "GOOGLE", "TELEGRAM_BOT", "TELEGRAM_WEBAPP", "WALLET_CONNECT", "TRON",
                          "PASSKEY", "ADMIN", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<NotificationCreateParamTypeEnum>(),
             QStringList({"SYSTEM", "ORDER", "DELIVERY", "CHAT", "FINANCIAL", "SECURITY", "PROMOTION", "INVENTORY",
                          "REVIEW", "DISPUTE", "DEMAND", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<UserRoleEnum>(),
             QStringList({"ADMIN", "USER", "SELLER", "DELIVERYER", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<BindOAuthParamProviderEnum>(),
             QStringList({"GOOGLE", "FACEBOOK", "TELEGRAM_BOT", "WALLET_CONNECT", "TRON", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<AdminMemberPwaUsageResponseLastEventTypeEnum>().size(), 9);

    // An optional field outside its list is absent, the rest intact.
    const auto health = *PushHealthResponseDTO::fromJson(
        parse(R"({"status":"SIDEWAYS","vapidStatus":"MISSING","databaseStatus":"ERROR","activeThreads":2})"));
    // SIDEWAYS is in no list. The three checks below show that the neighbours of the bad field are
    // still decoded.
    QVERIFY(!health.status);
    QCOMPARE(health.vapidStatus,
             std::optional<PushHealthResponseDTOVapidStatusEnum>(PushHealthResponseDTOVapidStatusEnum::MISSING));
    QCOMPARE(health.databaseStatus->wireText(), QStringLiteral("ERROR"));
    QCOMPARE(health.activeThreads, std::optional<qint64>(2));
    const auto entry = *NotificationResponseDTO::fromJson(parse(R"({"id":1,"type":"system","title":"t"})"));
    // The same word is valid in capitals. The entry survives with its title, which is why a list
    // of notifications is not lost through one odd type.
    QVERIFY(!entry.type);
    QCOMPARE(entry.title, std::optional<QString>(QStringLiteral("t")));
    QCOMPARE(WebPushDetails::fromJson(parse(R"({"status":"FAILED"})"))->status->wireText(), QStringLiteral("FAILED"));
}

void TestAccountsApi::numbersGivenAsText()
{
    // Decimals keep integer or real and accept numeric text.
    auto info = *UserInfo::fromJson(parse(R"({"balance":"12.50","stackingBalance":12,"totalAssets":" 7 "})"));
    // The text "12.50" has a decimal part and becomes a real, whereas the JSON number 12 below
    // stays whole. toString and userInfoSummary depend on this difference.
    QVERIFY(!info.balance->isInteger());
    QCOMPARE(info.balance->toDouble(), 12.5);
    QVERIFY(info.stackingBalance->isInteger());
    // Equality goes by value and not by kind: the whole 12 equals the real 12.0.
    QCOMPARE(*info.stackingBalance, Number(12.0));
    // Blanks around numeric text are ignored, so " 7 " is 7.
    QCOMPARE(info.totalAssets->toInt(), 7);
    // For amounts, text that is no number is an error and not an absent field. This is stricter
    // than the rule for integers and enums further down.
    QVERIFY_THROWS_EXCEPTION(FormatException, UserInfo::fromJson(parse(R"({"freezeBalance":"a lot"})")));
    // A boolean is not taken for 0 or 1.
    QVERIFY_THROWS_EXCEPTION(FormatException, UserInfo::fromJson(parse(R"({"balance":true})")));
    // So does one inside the wallet safety summary or a balance conversion.
    QVERIFY_THROWS_EXCEPTION(FormatException,
                             UserInfo::fromJson(parse(R"({"walletSafetySummary":{"amount":"a lot"}})")));
    // The bad rate sits in a list item that is an object. Such an item is not skipped: only items
    // that are no objects are, so the error reaches the account.
    QVERIFY_THROWS_EXCEPTION(
        FormatException,
        UserInfo::fromJson(parse(R"({"balanceConversions":[{"currency":"TWD","exchangeRate":"high"}]})")));
    try {
        // The same bad amount as above, but decoded by type name. This way wraps the format error
        // into ApiException 500, while the record's own decoder throws it bare.
        ApiClient::fromJson(parse(R"({"balance":"a lot"})"), QStringLiteral("UserInfo"));
        QFAIL("expected ApiException");
    } catch (const ApiException &e) {
        QCOMPARE(e.code(), 500);
        // The message is a fixed text and does not quote the value that failed.
        QCOMPARE(e.message(), QStringLiteral("Exception during deserialization."));
    }

    // Integers and reals accept only their JSON type.
    QVERIFY(!LoginResult::fromJson(parse(R"({"userId":"7"})"))->userId);
    QVERIFY(!OAuth2TokenResponse::fromJson(parse(R"({"userId":"7","expiresIn":3600.0})"))->userId);
    // A real with nothing after the point is still no integer, so 3600.0 is absent and not 3600.
    QVERIFY(!OAuth2TokenResponse::fromJson(parse(R"({"expiresIn":3600.0})"))->expiresIn);
    QVERIFY(
        !PasskeySecuritySummaryResponse::fromJson(parse(R"({"passkeyCredentialCount":"3"})"))->passkeyCredentialCount);
    QVERIFY(!Web3LoginRequest::fromJson(parse(R"({"timestamp":1.5})"))->timestamp);
    QVERIFY(!TelegramWebAppAuthRequest::fromJson(parse(R"({"referrerGroupId":"9"})"))->referrerGroupId);
    // The other direction is allowed: a JSON integer is accepted where a real is expected, so 1
    // becomes 1.0.
    QCOMPARE(PushStatisticsResponseDTO::fromJson(parse(R"({"successRate":1})"))->successRate,
             std::optional<double>(1.0));
    // Text is not accepted for a plain real, unlike for the decimal amounts above.
    QVERIFY(!PushStatisticsResponseDTO::fromJson(parse(R"({"successRate":"0.5"})"))->successRate);
    QCOMPARE(EmailLoginSendCodeResponse::fromJson(parse(R"({"remainingSeconds":60})"))->remainingSeconds,
             std::optional<qint64>(60));
    // A token time is the server's text; a number there is absent, the rest intact.
    const auto result = *LoginResult::fromJson(parse(R"({"token":"t","tokenExpiration":1714552200})"));
    QVERIFY(!result.tokenExpiration);
    QCOMPARE(result.token, std::optional<QString>(QStringLiteral("t")));
}

void TestAccountsApi::dates()
{
    // Takes both required times in different forms: 0 as a count of milliseconds and a text with a
    // blank where ISO has a T.
    const auto user = *User::fromJson(parse(
        R"({"id":1,"username":"u","role":"USER","status":"ACTIVE","createdAt":0,"updatedAt":"2024-05-01 08:30:00Z"})"));
    QVERIFY(user.createdAt.isUtc());
    // The written form has three decimals even if they are zero.
    QCOMPARE(user.createdAt.toIso8601String(), QStringLiteral("1970-01-01T00:00:00.000Z"));
    QCOMPARE(user.updatedAt.toIso8601String(), QStringLiteral("2024-05-01T08:30:00.000Z"));

    // Millisecond counts come back as ISO-8601 text in UTC.
    const auto binding = *OAuthBindingInfo::fromJson(parse(R"({"boundAt":0})"));
    QCOMPARE(binding.toJson()["boundAt"], Json("1970-01-01T00:00:00.000Z"));
    const auto credential = *PasskeyCredentialResponse::fromJson(parse(R"({"lastUsedAt":1714552200123})"));
    // The last three digits of the count, 123, survive as the fraction of the second.
    QCOMPARE(credential.toJson()["lastUsedAt"], Json("2024-05-01T08:30:00.123Z"));

    // A time without zone is local: it is written as the UTC instant and so does not come back equal.
    const auto local = *UserInfo::fromJson(parse(R"({"queryTime":"2024-01-01T08:00:00"})"));
    // The zone suffix alone decides: without it the time is marked as local.
    QVERIFY(!local.queryTime->isUtc());
    Json stored = local.toJson();
    // Eight in the morning local time is midnight in UTC, as the test runs eight hours ahead. With
    // another time zone set for the run, this expected text would not hold.
    QCOMPARE(stored["queryTime"], Json("2024-01-01T00:00:00.000Z"));
    // The stored form has a zone and decodes as UTC, the original was local. The two differ even
    // though they mean the same moment, so equality covers the kind of time as well.
    QVERIFY(*UserInfo::fromJson(stored) != local);
    const auto utc = *UserInfo::fromJson(parse(R"({"queryTime":"2024-01-01T00:00:00Z"})"));
    // A time that was UTC from the start keeps its kind and survives the round trip unchanged.
    QCOMPARE(*UserInfo::fromJson(utc.toJson()), utc);

    // A local midnight east of Greenwich is sent as a time of the day before.
    MemberSearchParam search{.startDate = WireDateTime::fromFields(2024, 5, 1, 0, 0, 0, 0, 0, false)};
    // Midnight minus eight hours is 16:00 of the previous day. Seen from the server the date
    // differs from the one chosen, and whoever sets a start date must count on it.
    QCOMPARE(search.toJson()["startDate"], Json("2024-04-30T16:00:00.000Z"));

    // Device times stay the server's text.
    const auto device = *DeviceInfo::fromJson(parse(R"({"firstLoginAt":"2024/05/01 9am","lastLoginAt":1})"));
    // This text would not parse as a time and need not, since the field is a text.
    QCOMPARE(device.firstLoginAt, std::optional<QString>(QStringLiteral("2024/05/01 9am")));
    // For the same reason a number is the wrong type here and leaves the field absent, though a
    // count of milliseconds is fine for real time fields.
    QVERIFY(!device.lastLoginAt);
    // Unparsable optional times are absent.
    QVERIFY(!NotificationResponseDTO::fromJson(parse(R"({"readAt":"later"})"))->readAt);
}

// Each row gives a JSON text, the values that must not appear in the record's text form, and one
// piece that must. The last column keeps a record from passing by printing nothing at all.
void TestAccountsApi::secretsLeftOutOfTheTextForm_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("secrets");
    QTest::addColumn<QString>("visible");
    // Fits User as well as AdminMemberResponse, since both need the same required fields, so one
    // text serves four rows.
    const QByteArray user = R"({"id":1,"username":"u","password":"PW-SECRET","role":"USER","status":"ACTIVE",)"
                            R"("twoFactorSecret":"TFA-SECRET","createdAt":0,"updatedAt":0})";
    const QByteArray login = R"({"token":"AT-SECRET","refreshToken":"RT-SECRET","username":"ann"})";
    const QStringList userSecrets{"PW-SECRET", "TFA-SECRET"};
    // The same two values are used in the rows for the OAuth2 tokens, so this list covers those as
    // well.
    const QStringList loginSecrets{"AT-SECRET", "RT-SECRET"};
    QTest::newRow("User") << "User" << user << userSecrets << "username=u";
    QTest::newRow("AdminMemberResponse") << "AdminMemberResponse" << user << userSecrets << "username=u";
    // A page prints its members, so hiding must also hold one level down. The row expects the user
    // name to be visible, which shows that the member was really printed.
    QTest::newRow("PageUser") << "PageUser" << QByteArray("{\"content\":[") + user + "]}" << userSecrets
                              << "username=u";
    QTest::newRow("PageAdminMemberResponse")
        << "PageAdminMemberResponse" << QByteArray("{\"content\":[") + user + "]}" << userSecrets << "username=u";
    // The record consists of secrets only. What remains visible is the type name with its bracket,
    // and that is all the last column can ask for.
    QTest::newRow("ChangePasswordParam")
        << "ChangePasswordParam"
        << QByteArray(R"({"oldPassword":"OLD-SECRET","newPassword":"NEW-SECRET","confirmNewPassword":"NEW-SECRET"})")
        << QStringList{"OLD-SECRET", "NEW-SECRET"} << "ChangePasswordParam[";
    QTest::newRow("BindEmailParam") << "BindEmailParam"
                                    << QByteArray(R"({"email":"a@b.c","verificationCode":"C-SECRET"})")
                                    << QStringList{"C-SECRET"} << "email=a@b.c";
    QTest::newRow("LoginParam") << "LoginParam"
                                << QByteArray(
                                       R"({"username":"ann","password":"PW-SECRET","verificationCode":"C-SECRET",)"
                                       R"("twoFactorCode":"2FA-SECRET","turnstileToken":"TT-SECRET"})")
                                << QStringList{"PW-SECRET", "C-SECRET", "2FA-SECRET", "TT-SECRET"} << "username=ann";
    QTest::newRow("EmailLoginRequest") << "EmailLoginRequest"
                                       << QByteArray(R"({"email":"a@b.c","verificationCode":"C-SECRET"})")
                                       << QStringList{"C-SECRET"} << "email=a@b.c";
    QTest::newRow("LoginResult") << "LoginResult" << login << loginSecrets << "username=ann";
    // The secrets lie in the payload of an envelope; the envelope's own code must stay readable.
    QTest::newRow("ApiResponseLoginResult")
        << "ApiResponseLoginResult" << QByteArray(R"({"code":"200","data":)") + login + "}" << loginSecrets
        << "code=200";
    QTest::newRow("RegisterResult") << "RegisterResult" << QByteArray(R"({"field":"f","loginResult":)") + login + "}"
                                    << loginSecrets << "field=f";
    QTest::newRow("PasskeySignupVerifyResponse")
        << "PasskeySignupVerifyResponse" << QByteArray(R"({"rpId":"rp","loginResult":)") + login + "}" << loginSecrets
        << "rpId=rp";
    // The link remains visible and the token does not. In this row the link holds no token, so the
    // two can be told apart.
    QTest::newRow("LoginTokenResponse") << "LoginTokenResponse"
                                        << QByteArray(R"({"loginToken":"LT-SECRET","deepLink":"https:\/\/t.me/bot"})")
                                        << QStringList{"LT-SECRET"} << "deepLink=https://t.me/bot";
    QTest::newRow("ApiResponseLoginTokenResponse")
        << "ApiResponseLoginTokenResponse" << QByteArray(R"({"code":"200","data":{"loginToken":"LT-SECRET"}})")
        << QStringList{"LT-SECRET"} << "code=200";
    QTest::newRow("RegisterParam") << "RegisterParam"
                                   << QByteArray(
                                          R"({"username":"ann","password":"PW-SECRET","confirmPassword":"PW-SECRET",)"
                                          R"("turnstileToken":"TT-SECRET"})")
                                   << QStringList{"PW-SECRET", "TT-SECRET"} << "username=ann";
    QTest::newRow("PasswordResetParam")
        << "PasswordResetParam"
        << QByteArray(R"({"oldPassword":"RESET-SECRET","newPassword":"NEW-SECRET","confirmNewPassword":"NEW-SECRET"})")
        << QStringList{"RESET-SECRET", "NEW-SECRET"} << "PasswordResetParam[";
    QTest::newRow("PasswordResetWithCodeParam")
        << "PasswordResetWithCodeParam"
        << QByteArray(
               R"({"email":"a@b.c","code":"C-SECRET","newPassword":"NEW-SECRET","confirmNewPassword":"NEW-SECRET"})")
        << QStringList{"C-SECRET", "NEW-SECRET"} << "email=a@b.c";
    QTest::newRow("PasswordResetCodeValidateParam")
        << "PasswordResetCodeValidateParam" << QByteArray(R"({"email":"a@b.c","code":"C-SECRET"})")
        << QStringList{"C-SECRET"} << "email=a@b.c";
    QTest::newRow("TwoFactorManageParam")
        << "TwoFactorManageParam" << QByteArray(R"({"code":"C-SECRET","action":"enable"})") << QStringList{"C-SECRET"}
        << "action=enable";
    // The QR data contains the secret inside a longer text. Hiding the field "secret" alone would
    // not do, so the row also lists the start of the QR text as something that must not appear.
    QTest::newRow("TwoFactorSetupResponse")
        << "TwoFactorSetupResponse"
        << QByteArray(R"({"qrCodeData":"otpauth:\/\/totp/x?secret=S-SECRET","secret":"S-SECRET","configured":true})")
        << QStringList{"S-SECRET", "otpauth"} << "configured=true";
    QTest::newRow("TwoFactorVerifyParam") << "TwoFactorVerifyParam" << QByteArray(R"({"code":"C-SECRET"})")
                                          << QStringList{"C-SECRET"} << "TwoFactorVerifyParam[";
    QTest::newRow("VerifyCodeRequest") << "VerifyCodeRequest"
                                       << QByteArray(R"({"loginToken":"LT-SECRET","verificationCode":"C-SECRET"})")
                                       << QStringList{"LT-SECRET", "C-SECRET"} << "VerifyCodeRequest[";
    QTest::newRow("TelegramWebAppAuthRequest")
        << "TelegramWebAppAuthRequest" << QByteArray(R"({"initData":"hash=INIT-SECRET","referrerGroupId":5})")
        << QStringList{"INIT-SECRET"} << "referrerGroupId=5";
    // The wallet address stays readable and the signature is hidden. The nonce is in the input but
    // not in the list, so the row says nothing about it.
    QTest::newRow("Web3LoginRequest") << "Web3LoginRequest"
                                      << QByteArray(
                                             R"({"walletAddress":"0xabc","signature":"SIG-SECRET","nonce":"n1"})")
                                      << QStringList{"SIG-SECRET"} << "walletAddress=0xabc";
    QTest::newRow("OAuth2TokenResponse")
        << "OAuth2TokenResponse"
        << QByteArray(R"({"accessToken":"AT-SECRET","refreshToken":"RT-SECRET","userRole":"USER"})") << loginSecrets
        << "userRole=USER";
    QTest::newRow("ApiResponseOAuth2TokenResponse")
        << "ApiResponseOAuth2TokenResponse"
        << QByteArray(R"({"success":true,"data":{"accessToken":"AT-SECRET","refreshToken":"RT-SECRET"}})")
        << loginSecrets << "success=true";
    QTest::newRow("OAuth2TokenIdRequest") << "OAuth2TokenIdRequest" << QByteArray(R"({"tokenId":"TID-SECRET"})")
                                          << QStringList{"TID-SECRET"} << "OAuth2TokenIdRequest[";
    // Six of the record's texts are secret at once. Each has its own value, so a failure names the
    // one that got through.
    QTest::newRow("BindOAuthParam")
        << "BindOAuthParam"
        << QByteArray(
               R"({"provider":"GOOGLE","tokenId":"TID-SECRET","code":"C-SECRET","loginToken":"LT-SECRET",)"
               R"("verificationCode":"V-SECRET","initData":"INIT-SECRET","signature":"SIG-SECRET","message":"m"})")
        << QStringList{"TID-SECRET", "C-SECRET", "LT-SECRET", "V-SECRET", "INIT-SECRET", "SIG-SECRET"}
        << "provider=GOOGLE";
    QTest::newRow("PushSubscriptionDTO")
        << "PushSubscriptionDTO"
        << QByteArray(R"({"endpoint":"https:\/\/push.test/1","p256dh":"BK","auth":"AUTH-SECRET"})")
        << QStringList{"AUTH-SECRET"} << "endpoint=https://push.test/1";
    // Of the two keys of a push subscription only auth is hidden; p256dh must remain visible.
    QTest::newRow("PushSubscription")
        << "PushSubscription"
        << QByteArray(R"({"id":1,"userId":2,"endpoint":"e","p256dh":"k","auth":"AUTH-SECRET","enabled":true,)"
                      R"("valid":true,"createdAt":0,"updatedAt":0})")
        << QStringList{"AUTH-SECRET"} << "p256dh=k";
    QTest::newRow("AdminCreateUserParam")
        << "AdminCreateUserParam"
        << QByteArray(R"({"username":"carol","password":"PW-SECRET","email":"e","role":"USER"})")
        << QStringList{"PW-SECRET"} << "username=carol";
    QTest::newRow("AdminResetPasswordParam")
        << "AdminResetPasswordParam" << QByteArray(R"({"memberId":"42","newPassword":"PW-SECRET"})")
        << QStringList{"PW-SECRET"} << "memberId=42";
    // The credential is an arbitrary JSON value, so the signature is not a field the record knows.
    // It must disappear along with the value that contains it.
    QTest::newRow("PasskeyVerifyRequest")
        << "PasskeyVerifyRequest" << QByteArray(R"({"requestId":"r1","credential":{"signature":"SIG-SECRET"}})")
        << QStringList{"SIG-SECRET"} << "requestId=r1";
    // With an empty list both loops below do nothing. The row checks only that the text form has
    // the right start and shows the user name.
    QTest::newRow("UserInfo holds none") << "UserInfo" << QByteArray(R"({"username":"ann"})") << QStringList{}
                                         << "username=ann";
}

// Decodes one JSON text and looks at the record in both its forms. The text form may end up in a
// log, the JSON form goes to the server, so the same value must be missing from one and present in
// the other.
void TestAccountsApi::secretsLeftOutOfTheTextForm()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(QStringList, secrets);
    QFETCH(QString, visible);
    const auto printer = printers().find(type);
    // Must come before the entry is used, since find() gives the end of the table for a type
    // without a printer.
    QVERIFY(printer != printers().end());
    const Json value = Json::parse(json.toStdString());
    const QString text = printer->second.text(value);
    // Checks the type name first: an empty text would otherwise pass the search for secrets.
    QVERIFY2(text.startsWith(type + QLatin1Char('[')), qPrintable(text));
    QVERIFY2(text.contains(visible), qPrintable(text));
    for (const QString &secret : secrets)
        QVERIFY2(!text.contains(secret), qPrintable(secret));
    // The JSON form carries them unchanged: the server needs them.
    const QString encoded = printer->second.json(value);
    // This also guards the rows themselves. A value misspelt in the list would be missing from the
    // text form for the wrong reason; here it would be missing too, and the row fails.
    for (const QString &secret : secrets)
        QVERIFY2(encoded.contains(secret), qPrintable(secret));
}

void TestAccountsApi::listsWithBadItems()
{
    // Lists of records skip items that are no objects and keep the order of the rest.
    const auto bindings = *LoginBindingsResponse::fromJson(parse(
        R"({"oauthBindings":[{"provider":"GOOGLE","email":"a"},3,null,"x",{"provider":"GOOGLE_OAUTH2","email":"b"}]})"));
    // Five items, of which a number, a null and a text are skipped; two remain.
    QCOMPARE(bindings.oauthBindings.size(), 2);
    QCOMPARE(bindings.oauthBindings[0].email, std::optional<QString>(QStringLiteral("a")));
    // The second object has a provider that is not in the list for bindings. The object is kept,
    // only its field is absent.
    QVERIFY(!bindings.oauthBindings[1].provider);
    const auto methods = *ApiResponseListLoginMethod::fromJson(
        parse(R"({"data":[{"type":"GOOGLE_OAUTH2"},"between",{"type":"TELEGRAM_BOT"}]})"));
    // The bare text between the two entries is gone and the second entry has moved up to index 1.
    QCOMPARE(methods.data.size(), 2);
    QCOMPARE(methods.data[1].type->wireText(), QStringLiteral("TELEGRAM_BOT"));
    const auto page = *PageNotificationResponseDTO::fromJson(parse(R"({"totalElements":3})"));
    QVERIFY(page.content.isEmpty());
    // An absent list is decoded as empty and written back as an empty list, not as null.
    QCOMPARE(page.toJson()["content"], Json::array());
    // For a list of records a value that is neither a list nor null is an error. The lists of
    // texts and integers below are more lenient and take it as empty.
    QVERIFY_THROWS_EXCEPTION(TypeError, PageUser::fromJson(parse(R"({"content":"none"})")));
    QVERIFY(PageUser::fromJson(parse(R"({"content":null})"))->content.isEmpty());

    // Lists of texts or integers: a non-list is empty, a wrong item fails the record and what holds it.
    QVERIFY_THROWS_EXCEPTION(TypeError,
                             AccountRecoveryAdvisory::fromJson(parse(R"({"recommendedMethods":["GOOGLE",1]})")));
    // The null is two levels down, in a list inside a nested record. Wrong items in lists of texts
    // or integers are not skipped, and the error takes the whole account with it.
    QVERIFY_THROWS_EXCEPTION(
        TypeError, UserInfo::fromJson(parse(R"({"passkeySecuritySummary":{"passkeyAdvisoryCodes":[null]}})")));
    QVERIFY_THROWS_EXCEPTION(
        TypeError, LoginResult::fromJson(parse(R"({"passkeySecuritySummary":{"passkeyAdvisoryCodes":[7]}})")));
    // One good chain id does not save the list; the text "56" is not converted.
    QVERIFY_THROWS_EXCEPTION(TypeError, WalletConnectInfo::fromJson(parse(R"({"supportedChains":[1,"56"]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError, PasskeyCredentialResponse::fromJson(parse(R"({"transports":["usb",false]})")));
    // The text is not split at its comma. It is no list, and so there are no chains.
    QVERIFY(WalletConnectInfo::fromJson(parse(R"({"supportedChains":"1,56"})"))->supportedChains.isEmpty());
    QVERIFY(PasskeySecuritySummaryResponse::fromJson(parse(R"({"rpIds":"porlumarket.com"})"))->rpIds.isEmpty());
    const auto advice = *AccountRecoveryAdvisory::fromJson(parse(R"({"shouldPrompt":true})"));
    QVERIFY(advice.reasonCodes.isEmpty());
    // Written as an empty list though the input did not name the key at all.
    QCOMPARE(advice.toJson()["reasonCodes"], Json::array());
    QCOMPARE(advice.toJson()["recommendedMethods"], Json::array());

    // Envelope lists are never absent.
    const auto nullData = *ApiResponseListLoginMethod::fromJson(parse(R"({"success":true,"data":null})"));
    QVERIFY(nullData.data.isEmpty());
    // The input said null and the output is an empty list, so this record does not give back
    // exactly what it was given.
    QCOMPARE(nullData.toJson()["data"], Json::array());
    // A member list without devices writes an empty list; usage that is no object is absent.
    const auto member = *AdminMemberResponse::fromJson(
        parse(R"({"id":1,"username":"u","role":"USER","status":"ACTIVE","createdAt":0,"updatedAt":0,"pwaUsage":[1]})"));
    // The usage is a list here. Required fields are judged more strictly; an optional nested
    // record of the wrong shape simply drops out.
    QVERIFY(!member.pwaUsage);
    QCOMPARE(member.toJson()["trustedDevices"], Json::array());
}

void TestAccountsApi::encodingWritesEveryKeyInOrder()
{
    // Optional fields are written as null, never left out.
    Json login = LoginParam{.username = "ann", .password = "pw"}.toJson();
    // The keys come in the order in which the record writes them, not sorted. The bodies in the
    // endpoint rows depend on the same order.
    QCOMPARE(keysOf(login), QStringList({"username", "password", "email", "verificationCode", "rememberMe",
                                         "twoFactorCode", "turnstileToken"}));
    QCOMPARE(jsonText(login),
             QStringLiteral(R"({"username":"ann","password":"pw","email":null,"verificationCode":null,)"
                            R"("rememberMe":null,"twoFactorCode":null,"turnstileToken":null})"));
    // One check with a short record and one unset member, to see the null at the end.
    QCOMPARE(jsonText(VerifyCodeRequest{.loginToken = "LT"}.toJson()),
             QStringLiteral(R"({"loginToken":"LT","verificationCode":null})"));
    QCOMPARE(jsonText(EmailLoginRequest{.email = "e", .verificationCode = "c"}.toJson()),
             QStringLiteral(R"({"email":"e","verificationCode":"c"})"));
    QCOMPARE(jsonText(OAuth2AuthorizeRequest{
                 .redirectUri = "r", .state = "s", .platform = OAuth2AuthorizeRequestPlatformEnum::desktop}
                          .toJson()),
             QStringLiteral(R"({"redirectUri":"r","state":"s","scope":null,"platform":"desktop"})"));
    QCOMPARE(
        jsonText(UserProfileUpdateParam{.defaultHomePage = UserProfileUpdateParamDefaultHomePageEnum::BUYER}.toJson()),
        QStringLiteral(R"({"name":null,"phone":null,"avatar":null,"defaultHomePage":"BUYER","avatarUpdate":null})"));

    // Starts from an empty object, so each key that comes out was put there by the encoder and not
    // carried over from the input.
    Json info = UserInfo::fromJson(Json::object())->toJson();
    QCOMPARE(keysOf(info), QStringList({"id",
                                        "username",
                                        "email",
                                        "emailVerified",
                                        "role",
                                        "balance",
                                        "cartItemCount",
                                        "stackingBalance",
                                        "totalAssets",
                                        "freezeBalance",
                                        "enabled",
                                        "queryTime",
                                        "storeName",
                                        "ambassadorName",
                                        "displayDeliveryerName",
                                        "avatar",
                                        "balanceConversions",
                                        "sellerMaintenance",
                                        "deliveryMaintenance",
                                        "unreadMessageCount",
                                        "defaultHomePage",
                                        "recoveryAdvisory",
                                        "passkeySecuritySummary",
                                        "marketplaceUi",
                                        "walletSafetySummary",
                                        "tgPartnerSummary"}));
    QCOMPARE(info["id"], Json());
    // Lists are the exception to the rule for unset fields: they are written empty and not as
    // null, while the nested records in the same account are null.
    QCOMPARE(info["balanceConversions"], Json::array());

    Json summary = PasskeySecuritySummaryResponse::fromJson(Json::object())->toJson();
    QCOMPARE(summary.size(), size_t(11));
    QCOMPARE(summary["rpIds"], Json::array());
    QCOMPARE(summary["passkeyAdvisoryCodes"], Json::array());
    QCOMPARE(summary["recoveryAdvisory"], Json());

    Json member = AdminMemberResponse::fromJson(parse(kAdminMember))->toJson();
    // The input gives only a handful of keys, so the count is that of the record itself. A field
    // added to it or removed changes this number.
    QCOMPARE(member.size(), size_t(34));
    const QStringList memberKeys = keysOf(member);
    // Places the usage record directly after updatedAt. The index of a missing key would be -1,
    // but updatedAt is in the fixture as a required field and is written.
    QCOMPARE(memberKeys.indexOf(QStringLiteral("pwaUsage")), memberKeys.indexOf(QStringLiteral("updatedAt")) + 1);
    QCOMPARE(memberKeys.last(), QStringLiteral("trustedDevices"));
    QCOMPARE(member["createdAt"], Json("2024-05-01T08:30:00.000Z"));
    // The nested record also writes all its keys, 23 of them, though the fixture names four.
    QCOMPARE(member["pwaUsage"].size(), size_t(23));
    QCOMPARE(User::fromJson(parse(kUser))->toJson().size(), size_t(33));

    Json search = MemberSearchParam{.page = 1, .size = 10}.toJson();
    QCOMPARE(keysOf(search), QStringList({"page", "size", "startDate", "endDate", "keyword", "sortBy", "sortDirection",
                                          "userId", "username", "email", "status"}));
    // Member ids in bodies are decimal text.
    QCOMPARE(MemberUpdateParam{.id = "42"}.toJson()["id"], Json("42"));
    QCOMPARE(AdminResetPasswordParam{.memberId = "42"}.toJson()["memberId"], Json("42"));
}

void TestAccountsApi::nestedRecordsAnyValuesAndMaps()
{
    // WebAuthn options stay exactly as sent.
    const Json options =
        parse(R"({"requestId":"r","publicKey":{"challenge":"Y2hh","allowCredentials":[],"timeout":60000}})");
    const auto decoded = *PasskeyOptionsResponse::fromJson(options);
    // An empty list inside the options stays, and no key is added. These options are handed on to
    // the passkey machinery, which is why the record does not interpret them.
    QCOMPARE(jsonText(decoded.toJson()["publicKey"]),
             QStringLiteral(R"({"challenge":"Y2hh","allowCredentials":[],"timeout":60000})"));
    QCOMPARE(*PasskeyOptionsResponse::fromJson(parse(R"({"publicKey":"text"})"))->publicKey, Json("text"));
    // Null means that there are no options, while a text, as the line before shows, counts as a
    // value.
    QVERIFY(!PasskeyOptionsResponse::fromJson(parse(R"({"publicKey":null})"))->publicKey);

    // Maps are never absent; a null entry does not break the record.
    const auto push = *PushNotificationDTO::fromJson(parse(R"({"title":"t","body":"b"})"));
    QVERIFY(push.data.isEmpty());
    // An absent map is written as an empty object, just as an absent list is written as an empty
    // list.
    QCOMPARE(push.toJson()["data"], Json::object());
    const auto details =
        *WebPushDetails::fromJson(parse(R"({"triggered":true,"data":{"orderId":5,"gone":null,"url":"/o/5"}})"));
    // The number keeps its JSON type inside the map; values are not turned into text.
    QCOMPARE(details.data.value("orderId"), Json(5));
    QCOMPARE(details.data.value("url"), Json("/o/5"));
    // The map holds an entry whose value is null. Forming the text must cope with it, and the
    // round trip in the next line must find both sides equal.
    QVERIFY(!details.toString().isEmpty());
    QCOMPARE(*WebPushDetails::fromJson(details.toJson()), details);
    // A list is no map and leaves the map empty, without an error.
    QVERIFY(WebPushDetails::fromJson(parse(R"({"data":[1]})"))->data.isEmpty());

    // The account reads its neighbours' records; the cached form nests them as objects, so the product
    // feed finds its carousel there.
    const auto info = *UserInfo::fromJson(parse(kUserInfo));
    QCOMPARE(info.marketplaceUi->productListCarousel->enabled, std::optional<bool>(true));
    // In JSON form the nested records are objects again and not texts, so a reader can walk down
    // by keys.
    QCOMPARE(info.toJson()["marketplaceUi"]["productListCarousel"]["enabled"], Json(true));
    QCOMPARE(info.balanceConversions.size(), 1);
    QCOMPARE(info.balanceConversions[0].convertedAmount, std::optional<Number>(Number(390.5)));
    // The fixture gives no symbol for the conversion; the key is written all the same, as null.
    QCOMPARE(info.toJson()["balanceConversions"][0]["symbol"], Json());
    // False is a present value and must not be mixed up with an absent one.
    QCOMPARE(info.tgPartnerSummary->telegramLinked, std::optional<bool>(false));
    QVERIFY(!info.walletSafetySummary);
    // Holds although the texts differ: the balance came as "12.50" and goes back as a number, and
    // the time was in UTC from the start.
    QCOMPARE(*UserInfo::fromJson(info.toJson()), info);
    // A value of the wrong shape is no record, written back as null (an empty array for the conversions).
    Json odd = parse(kUserInfo);
    // Each of the next assignments replaces one part by a wrong shape, except for the wallet
    // summary, which is a good object with one bad item in its list. One decoding then shows all
    // the cases side by side.
    odd["marketplaceUi"] = "carousel";
    odd["tgPartnerSummary"] = 5;
    odd["balanceConversions"] = parse(R"({"currency":"TWD"})");
    odd["walletSafetySummary"] = parse(
        R"({"showReminder":true,"severity":"WARNING","recommendedActions":[{"routeHint":"/wallet/withdraw"},3]})");
    const auto shaped = *UserInfo::fromJson(odd);
    QVERIFY(!shaped.marketplaceUi);
    QVERIFY(!shaped.tgPartnerSummary);
    // A single object is not taken for a list with one item.
    QVERIFY(shaped.balanceConversions.isEmpty());
    QCOMPARE(shaped.toJson()["marketplaceUi"], Json());
    QCOMPARE(shaped.toJson()["balanceConversions"], Json::array());
    QCOMPARE(shaped.walletSafetySummary->severity,
             std::optional<WalletSafetySummaryResponseSeverityEnum>(WalletSafetySummaryResponseSeverityEnum::WARNING));
    // The number after the action is skipped, as in any list of records here.
    QCOMPARE(shaped.walletSafetySummary->recommendedActions.size(), 1);
    QCOMPARE(shaped.toJson()["walletSafetySummary"]["reasons"], Json::array());
}

void TestAccountsApi::equalityAndHash()
{
    const Json adviceJson = parse(R"({"shouldPrompt":true,"reasonCodes":["A","B"],"recommendedMethods":["GOOGLE"]})");
    const auto a = *AccountRecoveryAdvisory::fromJson(adviceJson);
    const auto b = *AccountRecoveryAdvisory::fromJson(adviceJson);
    QCOMPARE(a, b);
    // Equal records must have equal hashes. The test makes no claim the other way round, since
    // different records may share a hash.
    QCOMPARE(a.hashCode(), b.hashCode());
    const auto reordered = *AccountRecoveryAdvisory::fromJson(
        parse(R"({"shouldPrompt":true,"reasonCodes":["B","A"],"recommendedMethods":["GOOGLE"]})"));
    // The same reasons in another order make a different record: lists compare by position.
    QVERIFY(a != reordered);

    const auto chains = *WalletConnectInfo::fromJson(parse(R"({"supportedChains":[1,56]})"));
    // Two separately decoded records are hashed, so the hash must come from the list's contents
    // and not from where it is stored.
    QCOMPARE(chains.hashCode(), WalletConnectInfo::fromJson(parse(R"({"supportedChains":[1,56]})"))->hashCode());

    const auto one =
        *ApiResponseListLoginMethod::fromJson(parse(R"({"data":[{"type":"GOOGLE_OAUTH2"},{"type":"TELEGRAM_BOT"}]})"));
    const auto two =
        *ApiResponseListLoginMethod::fromJson(parse(R"({"data":[{"type":"TELEGRAM_BOT"},{"type":"GOOGLE_OAUTH2"}]})"));
    QVERIFY(one != two);

    const auto plain = *LoginResult::fromJson(parse(R"({"token":"t"})"));
    const auto withSummary = *LoginResult::fromJson(parse(R"({"token":"t","passkeySecuritySummary":{"userId":1}})"));
    // The records differ only in a nested record that one of them lacks. Absent and present must
    // not compare as equal.
    QVERIFY(plain != withSummary);

    // Balance 12 equals 12.0.
    QCOMPARE(*UserInfo::fromJson(parse(R"({"balance":12})")), *UserInfo::fromJson(parse(R"({"balance":12.0})")));
    // The conversions compare in order.
    QVERIFY(*UserInfo::fromJson(parse(R"({"balanceConversions":[{"currency":"TWD"},{"currency":"THB"}]})"))
            != *UserInfo::fromJson(parse(R"({"balanceConversions":[{"currency":"THB"},{"currency":"TWD"}]})")));

    // Two result records with the same fields stay distinct types with the same JSON.
    const Json sent = parse(R"({"success":true,"sentCount":3,"successCount":2,"failureCount":1})");
    // Compares JSON, since the two types cannot be compared with each other.
    QCOMPARE(PushNotificationResponseDTO::fromJson(sent)->toJson(), ScheduledPushResponseDTO::fromJson(sent)->toJson());
    // The type name in the text form is what tells the two apart in a log.
    QVERIFY(PushNotificationResponseDTO::fromJson(sent)->toString().startsWith("PushNotificationResponseDTO["));
    QVERIFY(ScheduledPushResponseDTO::fromJson(sent)->toString().startsWith("ScheduledPushResponseDTO["));
}

// ---- hand-written helpers --------------------------------------------------------------------------------------

void TestAccountsApi::recoveryAdvice()
{
    using namespace accounts;
    // The five methods cover the clean-up: blanks around a name, a repeat in other case, an
    // unknown name and two in lower or mixed case.
    const auto advice = *AccountRecoveryAdvisory::fromJson(parse(
        R"({"shouldPrompt":true,"recommendedMethods":[" email_code ","EMAIL_CODE","SMS","passkey_primary_domain","Google"],)"
        R"("message":"  Bind an e-mail  "})"));
    QVERIFY(shouldShowRecoveryAdvice(advice));
    // The names are trimmed and put in capitals before they are compared. The first two then
    // coincide and count once, SMS is not known and falls out, and the others keep their order:
    // five go in, three come out.
    QCOMPARE(recognisedRecoveryMethods(advice), QStringList({"EMAIL_CODE", "PASSKEY_PRIMARY_DOMAIN", "GOOGLE"}));
    QCOMPARE(recoveryAdviceMessage(advice), std::optional<QString>(QStringLiteral("Bind an e-mail")));

    // A missing shouldPrompt counts as no, and the message consists of blanks only.
    const auto quiet = *AccountRecoveryAdvisory::fromJson(parse(R"({"recommendedMethods":["SMS"],"message":"   "})"));
    QVERIFY(!shouldShowRecoveryAdvice(quiet));
    QVERIFY(!shouldShowRecoveryAdvice(std::nullopt));
    // A message alone is not enough; the flag decides whether advice is shown.
    QVERIFY(!shouldShowRecoveryAdvice(AccountRecoveryAdvisory{.shouldPrompt = false, .message = "m"}));
    QVERIFY(recognisedRecoveryMethods(quiet).isEmpty());
    // After trimming nothing is left, and that counts as no message instead of an empty one.
    QVERIFY(!recoveryAdviceMessage(quiet));

    // After a sign-in: the result's advice first, else the account's.
    const auto own = *LoginResult::fromJson(
        parse(R"({"recoveryAdvisory":{"message":"own"},"userInfo":{"recoveryAdvisory":{"message":"account"}}})"));
    // Both places hold advice, and the one of the sign-in itself is taken.
    QCOMPARE(recoveryAdviceAfterSignIn(own)->message, std::optional<QString>(QStringLiteral("own")));
    const auto fromAccount =
        *LoginResult::fromJson(parse(R"({"userInfo":{"recoveryAdvisory":{"message":"account"}}})"));
    QCOMPARE(recoveryAdviceAfterSignIn(fromAccount)->message, std::optional<QString>(QStringLiteral("account")));
    // A result without an account is handled too, and gives no advice.
    QVERIFY(!recoveryAdviceAfterSignIn(LoginResult{}));
}

void TestAccountsApi::signInMethodsAndTelegram()
{
    using namespace accounts;
    const auto methods = *ApiResponseListLoginMethod::fromJson(parse(
        R"({"data":[{"type":"GOOGLE_OAUTH2","available":true},{"type":"TELEGRAM_BOT","available":false,)"
        R"("telegramBot":{"botUsername":"porlu_bot"}},{"type":"EMAIL","available":true},{"type":"WALLET_CONNECT"}]})"));
    QVERIFY(isLoginMethodAvailable(methods, LoginMethodTypeEnum::GOOGLE_OAUTH2));
    QVERIFY(!isLoginMethodAvailable(methods, LoginMethodTypeEnum::TELEGRAM_BOT));
    // The wallet entry does not say whether it is available, and silence counts as no.
    QVERIFY(!isLoginMethodAvailable(methods, LoginMethodTypeEnum::WALLET_CONNECT));
    QVERIFY(!isLoginMethodAvailable(std::nullopt, LoginMethodTypeEnum::GOOGLE_OAUTH2));

    // Every placeholder takes the first bot method's user name, available or not.
    QCOMPARE(resolveTelegramDeepLink("https://t.me/your_bot_username?start=LT&via=your_bot_username", methods),
             std::optional<QString>(QStringLiteral("https://t.me/porlu_bot?start=LT&via=porlu_bot")));
    // A link without the placeholder needs no list of methods and comes back unchanged.
    QCOMPARE(resolveTelegramDeepLink("https://t.me/real_bot?start=LT", std::nullopt),
             std::optional<QString>(QStringLiteral("https://t.me/real_bot?start=LT")));
    // With a placeholder and no name to put in, there is no link at all, so that no one is sent to
    // a bot that does not exist under that name.
    QVERIFY(!resolveTelegramDeepLink("https://t.me/your_bot_username", std::nullopt));
    const auto noName = *ApiResponseListLoginMethod::fromJson(
        parse(R"({"data":[{"type":"TELEGRAM_BOT","telegramBot":{"botUsername":""}},)"
              R"({"type":"TELEGRAM_BOT","telegramBot":{"botUsername":"second_bot"}}]})"));
    // The first bot entry settles it. Its name is empty, and the search does not go on to the
    // second entry, which has one.
    QVERIFY(!telegramBotUsername(noName));
    QVERIFY(!resolveTelegramDeepLink("https://t.me/your_bot_username", noName));

    // Token and link must both be there and not be empty; the following checks take one of them
    // away in turn.
    QVERIFY(isUsableLoginToken(ApiResponseLoginTokenResponse::fromJson(
        parse(R"({"data":{"loginToken":"LT","deepLink":"https:\/\/t.me/b"}})"))));
    QVERIFY(!isUsableLoginToken(
        ApiResponseLoginTokenResponse::fromJson(parse(R"({"data":{"loginToken":"LT","deepLink":""}})"))));
    QVERIFY(!isUsableLoginToken(ApiResponseLoginTokenResponse::fromJson(parse(R"({"success":true})"))));
    QVERIFY(!isUsableLoginToken(std::nullopt));
    // Needs a token that is not empty and a user id. In the next check the id is a text and so was
    // dropped when decoding, which makes the answer unusable.
    QVERIFY(isUsableTelegramSignIn(ApiResponseLoginResult::fromJson(parse(R"({"data":{"token":"t","userId":7}})"))));
    QVERIFY(!isUsableTelegramSignIn(ApiResponseLoginResult::fromJson(parse(R"({"data":{"token":"t","userId":"7"}})"))));
    QVERIFY(!isUsableTelegramSignIn(ApiResponseLoginResult::fromJson(parse(R"({"data":{"token":"","userId":7}})"))));
    QVERIFY(!isUsableTelegramSignIn(ApiResponseLoginResult::fromJson(parse(R"({"data":{}})"))));
}

void TestAccountsApi::oauth2Answers()
{
    using namespace accounts;
    // Looks for the known code in the whole text of a failure, as ApiException carries it.
    QCOMPARE(oauth2RefusalIn(u"{\"code\":\"invalid_platform\",\"message\":\"no\"}"), OAuth2Refusal::InvalidPlatform);
    // The text is no JSON here and the code is still found, so the search does not depend on
    // parsing the body.
    QCOMPARE(oauth2RefusalIn(u"error: invalid_token_id (used)"), OAuth2Refusal::InvalidTokenId);
    // The search minds the case.
    QCOMPARE(oauth2RefusalIn(u"INVALID_PLATFORM"), OAuth2Refusal::None);
    QCOMPARE(oauth2RefusalIn(u""), OAuth2Refusal::None);

    QVERIFY(isUsableAuthorization(ApiResponseOAuth2AuthorizeResponse::fromJson(
        parse(R"({"success":true,"data":{"authorizationUrl":"https:\/\/accounts.google.com/x"}})"))));
    QVERIFY(
        !isUsableAuthorization(ApiResponseOAuth2AuthorizeResponse::fromJson(parse(R"({"success":true,"data":{}})"))));
    // A link is there, but the server reports no success, and that outweighs it.
    QVERIFY(!isUsableAuthorization(
        ApiResponseOAuth2AuthorizeResponse::fromJson(parse(R"({"success":false,"data":{"authorizationUrl":"u"}})"))));
    QVERIFY(!isUsableAuthorization(std::nullopt));

    // The smallest answer that is complete; the three checks after the first each spoil one thing
    // in it.
    const char *complete =
        R"({"success":true,"data":{"accessToken":"a","refreshToken":"r","userId":7,"userRole":"USER"}})";
    QVERIFY(isCompleteTokenAnswer(ApiResponseOAuth2TokenResponse::fromJson(parse(complete))));
    // A user id given as text is absent after decoding, so the answer misses a part.
    QVERIFY(!isCompleteTokenAnswer(ApiResponseOAuth2TokenResponse::fromJson(
        parse(R"({"success":true,"data":{"accessToken":"a","refreshToken":"r","userId":"7","userRole":"USER"}})"))));
    QVERIFY(!isCompleteTokenAnswer(ApiResponseOAuth2TokenResponse::fromJson(
        parse(R"({"success":true,"data":{"accessToken":"a","refreshToken":"r","userId":7}})"))));
    // Success is not assumed when the key is missing; it must be given as true.
    QVERIFY(!isCompleteTokenAnswer(ApiResponseOAuth2TokenResponse::fromJson(
        parse(R"({"data":{"accessToken":"a","refreshToken":"r","userId":7,"userRole":"USER"}})"))));
}

// The function gives a text for the first problem it finds and nothing if the options can be used.
// The ceremony chooses the wording and whether discoverable credentials are asked for.
void TestAccountsApi::passkeyOptions()
{
    using namespace accounts;
    const QString emptyLogin = "passkey login failed: backend returned empty options";
    const QString emptySignup = "passkey signup failed: backend returned empty options";
    const QString notDiscoverable = "passkey login failed: backend did not return discoverable credential options";
    QCOMPARE(passkeyOptionsProblem(std::nullopt, PasskeyCeremony::Login), std::optional<QString>(emptyLogin));
    QCOMPARE(passkeyOptionsProblem(std::nullopt, PasskeyCeremony::Signup), std::optional<QString>(emptySignup));
    const auto noId = PasskeyOptionsResponse::fromJson(parse(R"({"requestId":"","publicKey":{"challenge":"c"}})"));
    // An empty request id is as bad as no answer and gives the same text.
    QCOMPARE(passkeyOptionsProblem(noId, PasskeyCeremony::Signup), std::optional<QString>(emptySignup));
    const auto noKey = PasskeyOptionsResponse::fromJson(parse(R"({"requestId":"r"})"));
    // The answer lacks the options and also the flag for discoverable credentials. The missing
    // options are reported, so they are checked first.
    QCOMPARE(passkeyOptionsProblem(noKey, PasskeyCeremony::DiscoverableLogin), std::optional<QString>(emptyLogin));
    // A text as the options still counts as present.
    const auto textKey = PasskeyOptionsResponse::fromJson(parse(R"({"requestId":"r","publicKey":"opaque"})"));
    QVERIFY(!passkeyOptionsProblem(textKey, PasskeyCeremony::Login));
    // The same answer passes for a plain login and fails here: only the discoverable login insists
    // on the flag.
    QCOMPARE(passkeyOptionsProblem(textKey, PasskeyCeremony::DiscoverableLogin),
             std::optional<QString>(notDiscoverable));
    const auto discoverable = PasskeyOptionsResponse::fromJson(
        parse(R"({"requestId":"r","publicKey":{},"discoverableCredentialLogin":true})"));
    // An empty object is enough for the options to count as present.
    QVERIFY(!passkeyOptionsProblem(discoverable, PasskeyCeremony::DiscoverableLogin));
}

void TestAccountsApi::bindings()
{
    using namespace accounts;
    // The four bindings are chosen for their labels: an unknown provider, a name with blanks
    // around it, a blank name with an e-mail to fall back on, and no name at all. The checks below
    // refer to them by index, so their order matters.
    const auto b = *LoginBindingsResponse::fromJson(parse(
        R"({"hasEmail":true,"canUseEmailLogin":true,"oauthBindings":[{"provider":"GOOGLE_OAUTH2","email":"old@g.com"},)"
        R"({"provider":"TRON","name":"  TXYZ  ","email":"w@x"},{"provider":"WALLET_CONNECT","name":"  ","email":" 0xabc "},)"
        R"({"provider":"TELEGRAM_BOT","email":"@ann"}]})"));
    QVERIFY(showsEmailSignIn(b));
    // Having an e-mail is not enough; the server must also say that it can be used to sign in.
    QVERIFY(!showsEmailSignIn(*LoginBindingsResponse::fromJson(parse(R"({"hasEmail":true})"))));
    QVERIFY(!showsEmailSignIn(LoginBindingsResponse{}));
    // A binding of an unknown provider counts as no Google binding.
    QVERIFY(!bindingOf(b, OAuthBindingInfoProviderEnum::GOOGLE));
    QCOMPARE(bindingLabel(*bindingOf(b, OAuthBindingInfoProviderEnum::TELEGRAM_BOT)),
             std::optional<QString>(QStringLiteral("@ann")));
    QVERIFY(isWalletBinding(b.oauthBindings[1]));
    // The name is preferred over the e-mail when both are there, and is trimmed.
    QCOMPARE(bindingLabel(b.oauthBindings[1]), std::optional<QString>(QStringLiteral("TXYZ")));
    // The name is blank, so the label comes from the e-mail field, which is trimmed as well.
    QCOMPARE(bindingLabel(b.oauthBindings[2]), std::optional<QString>(QStringLiteral("0xabc")));
    QVERIFY(!isWalletBinding(b.oauthBindings[3]));

    // The helper sets only the provider and the token id. The full text is compared, so a member
    // set by mistake would show.
    QCOMPARE(jsonText(googleBindingRequest("tok").toJson()),
             QStringLiteral(R"({"provider":"GOOGLE","tokenId":"tok","code":null,"state":null,"redirectUri":null,)"
                            R"("loginToken":null,"verificationCode":null,"initData":null,"walletAddress":null,)"
                            R"("signature":null,"message":null})"));
    Json telegram = telegramBindingRequest("LT", "123").toJson();
    QCOMPARE(telegram["provider"], Json("TELEGRAM_BOT"));
    QCOMPARE(telegram["loginToken"], Json("LT"));
    QCOMPARE(telegram["verificationCode"], Json("123"));
    // A Telegram binding works with its login token and the code; the member used for Google stays
    // null.
    QCOMPARE(telegram["tokenId"], Json());
    // The code must be in the JSON above and not in the text form, the same rule as in
    // secretsLeftOutOfTheTextForm.
    QVERIFY(!telegramBindingRequest("LT", "123").toString().contains(QStringLiteral("123")));
}

void TestAccountsApi::notificationsAndVocabularyConversion()
{
    using namespace accounts;
    const auto page = *PageNotificationResponseDTO::fromJson(
        parse(R"({"content":[{"id":1},{"id":2,"isRead":false},{"id":3,"isRead":true},{"id":4,"isRead":"yes"}]})"));
    // Only a true isRead makes an entry read. The first entry has none, the second says false, and
    // the fourth has a text that decodes to absent: three of four are unread.
    QCOMPARE(unreadCount(page), qsizetype(3));
    QVERIFY(!isUnread(page.content[2]));

    // The two enums are separate types with some texts in common. The conversion goes by the wire
    // text, so BANNED is found in both.
    QCOMPARE(convertVocabulary<MemberUpdateParamStatusEnum>(
                 AdminMemberResponseStatusEnum(AdminMemberResponseStatusEnum::BANNED)),
             std::optional<MemberUpdateParamStatusEnum>(MemberUpdateParamStatusEnum::BANNED));
    QCOMPARE(convertVocabulary<UserProfileUpdateParamDefaultHomePageEnum>(
                 UserInfoDefaultHomePageEnum(UserInfoDefaultHomePageEnum::DELIVERYER)),
             std::optional<UserProfileUpdateParamDefaultHomePageEnum>(
                 UserProfileUpdateParamDefaultHomePageEnum::DELIVERYER));
    // Role and home page have different texts for the buyer.
    QVERIFY(!convertVocabulary<UserInfoDefaultHomePageEnum>(UserRoleEnum(UserRoleEnum::USER)));
}

// Supplies main() with an application object but without a GUI, which the network code needs for
// its events. The class is declared in this source and not in a header, so the moc output has to
// be included after it.
QTEST_GUILESS_MAIN(TestAccountsApi)
#include "tst_accounts_api.moc"
