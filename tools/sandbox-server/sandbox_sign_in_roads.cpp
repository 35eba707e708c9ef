// What the sandbox makes of the sign-in roads it does not offer, of a reset link it never sent, and of the
// client's log upload; and Google's road, with the sandbox standing in for the provider.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"

#include <QUrl>

#include <algorithm>
#include <utility>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

bool resetFieldIsText(const Json &body, const char *key)
{
    const auto found = body.find(key);
    return found != body.end() && found->is_string();
}

// The one redirect address registered with the stand-in: the desktop program's link. A provider sends its
// answer to registered addresses only.
const QString kGoogleRedirectUri = QStringLiteral("com.porlumarket.oauth://oauth2callback");
// How long the consent page and a token id stay good, in seconds.
constexpr qint64 kGoogleConsentLifetimeSecs = 10 * 60;
constexpr qint64 kGoogleTokenIdLifetimeSecs = 5 * 60;

HttpReply googlePage(int status, const QString &title, const QString &body)
{
    HttpReply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                "<body><h1>%1</h1>%2</body></html>\n")
                     .arg(title.toHtmlEscaped(), body)
                     .toUtf8();
    reply.headers.append(std::pair<QByteArray, QByteArray>("Cache-Control", "no-store"));
    return reply;
}

HttpReply redirectTo(const QString &address)
{
    HttpReply reply =
        googlePage(302, QStringLiteral("Back to Porlu Market"),
                   QStringLiteral("<p><a href=\"%1\">Open Porlu Market</a></p>").arg(address.toHtmlEscaped()));
    reply.headers.append(std::pair<QByteArray, QByteArray>("Location", address.toUtf8()));
    return reply;
}

} // namespace

// Telegram and passkeys need their own services, which the sandbox does not run: "/auth/login-methods" offers
// neither, and a request on one of these roads is refused as a server without that road refuses it.
HttpReply SandboxMarketplace::signInRoadNotOffered(const HttpRequest &request)
{
    Q_EMIT logLine(QStringLiteral("  sign-in road not offered: %1").arg(QString::fromLatin1(request.path)));
    return errorReply(403, "LOGIN_METHOD_DISABLED",
                      QStringLiteral("This sign-in method is not available; use the password or an e-mail code"));
}

// The reset link's token comes only in an e-mail this sandbox never sends (its forgotten-password road sends a
// code), so every token given is unknown.
HttpReply SandboxMarketplace::resetPasswordByLink(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body || !resetFieldIsText(*body, "oldPassword") || !resetFieldIsText(*body, "newPassword")
        || !resetFieldIsText(*body, "confirmNewPassword"))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The reset token and the new password twice are needed"));
    if (textOf(*body, "newPassword") != textOf(*body, "confirmNewPassword"))
        return errorReply(400, "PASSWORD_MISMATCH", QStringLiteral("The two new passwords differ"));
    return errorReply(400, "INVALID_TOKEN", QStringLiteral("Invalid or expired reset link"));
}

HttpReply SandboxMarketplace::receiveClientLogs(const HttpRequest &request)
{
    const std::optional<Json> logs = api::tryParseJson(request.body);
    if (!logs || !logs->is_array())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The logs are a list of entries"));
    // Counted, not kept: nothing here reads them back.
    Q_EMIT logLine(QStringLiteral("  %1 client log entries received").arg(logs->size()));
    Json answer = Json::object();
    answer["success"] = true;
    answer["message"] = "Logs received";
    answer["data"] = QString::number(logs->size()).toStdString();
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::authorizeGoogle(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body || !resetFieldIsText(*body, "redirectUri") || !resetFieldIsText(*body, "state")
        || !resetFieldIsText(*body, "platform"))
        return errorReply(400, "BAD_REQUEST",
                          QStringLiteral("The redirect address, the state and the platform are needed"));
    const QString platform = textOf(*body, "platform");
    if (platform != u"desktop" && platform != u"web")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("invalid_platform: the platform is web or desktop"));
    const QString state = textOf(*body, "state");
    if (state.isEmpty() || state.size() > 512)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The state is one to 512 characters"));
    if (textOf(*body, "redirectUri") != kGoogleRedirectUri)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("invalid_redirect_uri: the address is not registered"));
    const qint64 at = now();
    for (auto entry = m_googleAuthorisations.begin(); entry != m_googleAuthorisations.end();)
        entry = entry->expiresAt < at ? m_googleAuthorisations.erase(entry) : std::next(entry);
    const QString id = randomHex(16);
    m_googleAuthorisations.insert(id, {kGoogleRedirectUri, state, at + kGoogleConsentLifetimeSecs});
    Q_EMIT logLine(QStringLiteral("  Google sign-in started: the browser opens the sandbox's consent page"));
    Json data = Json::object();
    data["authorizationUrl"] = (origin() + u"/oauth2/google/authorize?request="_qs + id).toStdString();
    Json answer = Json::object();
    answer["success"] = true;
    answer["message"] = "OK";
    answer["data"] = std::move(data);
    return jsonReply(answer);
}

// What the browser shows: the account the sandbox signs in with and the two answers a person gives a provider.
HttpReply SandboxMarketplace::googleConsentPage(const HttpRequest &request)
{
    const QString id = queryValue(request, "request").value_or(QString());
    const auto found = m_googleAuthorisations.constFind(id);
    if (id.isEmpty() || found == m_googleAuthorisations.cend() || found->expiresAt < now())
        return googlePage(400, QStringLiteral("Sign-in request unknown"),
                          QStringLiteral("<p>This sign-in request is unknown or has expired. Start the Google sign-in "
                                         "again from Porlu Market.</p>"));
    const QString answer = u"/oauth2/google/consent?request="_qs + id + u"&decision="_qs;
    return googlePage(200, QStringLiteral("Sign in to Porlu Market with Google (sandbox)"),
                      QStringLiteral("<p>The sandbox stands in for Google here: it signs you in as the seeded account "
                                     "<b>buyer</b>.</p><p><a id=\"allow\" href=\"%1\">Continue as buyer</a></p>"
                                     "<p><a id=\"refuse\" href=\"%2\">Refuse</a></p>")
                          .arg((answer + u"allow"_qs).toHtmlEscaped(), (answer + u"refuse"_qs).toHtmlEscaped()));
}

// The redirect back to the program, once per consent page: a one-time token id, or the provider's refusal.
HttpReply SandboxMarketplace::googleConsentAnswer(const HttpRequest &request)
{
    const QString id = queryValue(request, "request").value_or(QString());
    const QString decision = queryValue(request, "decision").value_or(QString());
    const auto found = m_googleAuthorisations.constFind(id);
    if (id.isEmpty() || found == m_googleAuthorisations.cend() || found->expiresAt < now()
        || (decision != u"allow" && decision != u"refuse"))
        return googlePage(400, QStringLiteral("Sign-in request unknown"),
                          QStringLiteral("<p>This sign-in request is unknown, has expired or was answered "
                                         "already.</p>"));
    const GoogleAuthorisation authorisation = *found;
    m_googleAuthorisations.erase(found);
    const QString state = QString::fromLatin1(QUrl::toPercentEncoding(authorisation.state));
    if (decision == u"refuse") {
        Q_EMIT logLine(QStringLiteral("  Google sign-in refused on the consent page"));
        return redirectTo(authorisation.redirectUri + u"?error=access_denied&state="_qs + state);
    }
    const auto buyer = std::find_if(m_accounts.begin(), m_accounts.end(),
                                    [](const auto &entry) { return entry.second.username == u"buyer"; });
    if (buyer == m_accounts.end())
        return redirectTo(authorisation.redirectUri + u"?error=server_error&state="_qs + state);
    const QString tokenId = randomHex(24);
    const qint64 at = now();
    for (auto entry = m_googleTokenIds.begin(); entry != m_googleTokenIds.end();)
        entry = entry->expiresAt < at ? m_googleTokenIds.erase(entry) : std::next(entry);
    m_googleTokenIds.insert(tokenId, {buyer->first, at + kGoogleTokenIdLifetimeSecs});
    Q_EMIT logLine(QStringLiteral("  Google sign-in allowed: the browser returns to the program with a token id"));
    return redirectTo(authorisation.redirectUri + u"?tokenId="_qs + tokenId + u"&state="_qs + state);
}

HttpReply SandboxMarketplace::tokenByGoogleTokenId(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body || !resetFieldIsText(*body, "tokenId") || textOf(*body, "tokenId").isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The token id is needed"));
    const auto found = m_googleTokenIds.constFind(textOf(*body, "tokenId"));
    const auto owner = found == m_googleTokenIds.cend() ? m_accounts.end() : m_accounts.find(found->accountId);
    if (found == m_googleTokenIds.cend() || found->expiresAt < now() || owner == m_accounts.end()) {
        if (found != m_googleTokenIds.cend())
            m_googleTokenIds.erase(found);
        Q_EMIT logLine(QStringLiteral("  Google token id refused"));
        return errorReply(400, "BAD_REQUEST",
                          QStringLiteral("invalid_token_id: the token id is unknown, used or expired"));
    }
    m_googleTokenIds.erase(found);
    // The same session and token pair as the password road, in the token record of this road.
    const Json signedInAnswer = api::parseJson(signedIn(owner->second).body);
    Json data = Json::object();
    data["accessToken"] = signedInAnswer["token"];
    data["refreshToken"] = signedInAnswer["refreshToken"];
    data["expiresIn"] = std::min(m_options.accessTokenLifetimeSecs, m_options.sessionLifetimeSecs);
    data["tokenType"] = "Bearer";
    data["userId"] = owner->second.id;
    data["username"] = owner->second.username.toStdString();
    data["userRole"] = owner->second.role.toStdString();
    Json answer = Json::object();
    answer["success"] = true;
    answer["message"] = "OK";
    answer["data"] = std::move(data);
    return jsonReply(answer);
}

} // namespace porlu::sandbox
