// What the sandbox makes of the sign-in roads it does not offer, of a reset link it never sent, and of the
// client's log upload.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"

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

} // namespace

// Google, Telegram and passkeys need their own services, which the sandbox does not run: "/auth/login-methods"
// offers none of them, and a request on one of these roads is refused as a server without that road refuses it.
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

} // namespace porlu::sandbox
