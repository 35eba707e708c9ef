// The rider application and the published application versions of the download page.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The server's error record with details for people, as the client shows them.
HttpReply refused(int status, const char *code, const char *message, const char *details)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message;
    body["details"] = details;
    return jsonReply(body, status);
}

} // namespace

// One application per account. The checks run in the order sign-in, JSON object, name and areas,
// then an earlier application, and nothing is stored until each has passed.
HttpReply SandboxMarketplace::registerRider(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString displayName = textOf(*body, "displayName").trimmed();
    const auto areas = body->find("deliveryAreas");
    Json areaList = Json::array();
    if (areas != body->end() && areas->is_array()) {
        // Entries that are not non-empty texts are dropped, not refused: ["North", "", 7] keeps
        // "North" alone. The request fails below when no area is left.
        for (const Json &area : *areas) {
            if (area.is_string() && !area.get<std::string>().empty())
                areaList.push_back(area);
        }
    }
    if (displayName.isEmpty() || areaList.empty())
        return refused(400, "BAD_REQUEST", "Invalid rider application",
                       "A rider needs a name and at least one service area");
    if (m_riderApplications.count(owner->id))
        return refused(409, "CONFLICT", "Application exists", "This account has applied already");
    const std::string created = isoTime(now());
    Json rider = Json::object();
    rider["userId"] = owner->id;
    rider["displayName"] = displayName.toStdString();
    const auto enabled = body->find("enabled");
    // True unless the body holds the boolean false; a missing key, null or the text "false" also
    // gives true. The order of the tests matters: the end iterator must not be read, and reading a
    // bool from another type throws.
    rider["enabled"] = enabled == body->end() || !enabled->is_boolean() || enabled->get<bool>();
    rider["deliveryAreas"] = areaList;
    rider["deliveryAreasJson"] = areaList.dump();
    rider["createdAt"] = created;
    rider["updatedAt"] = created;
    m_riderApplications[owner->id] = rider;
    Q_EMIT logLine(QStringLiteral("  rider application of %1 received").arg(owner->username));
    return jsonReply(rider);
}

HttpReply SandboxMarketplace::publishedApps(const HttpRequest &request)
{
    QString reason;
    const Json *versions = appVersions(&reason);
    if (!versions)
        return errorReply(500, "INTERNAL_ERROR", QStringLiteral("No published versions: %1").arg(reason));
    const std::optional<QString> platform = queryValue(request, "platform");
    const bool latestOnly = queryValue(request, "latest").value_or(QString()) == QStringLiteral("true");
    const std::string prefix = origin().toStdString();
    Json answer = Json::array();
    QSet<QString> platformsSeen;
    // Each version is taken as a copy, so rewriting its address below changes the answer and not
    // the list that appVersions keeps.
    for (Json version : *versions) {
        const QString own = textOf(version, "platform").toLower();
        if (platform && !platform->isEmpty() && own != platform->toLower())
            continue;
        // The seed lists each platform's versions newest first.
        if (latestOnly && platformsSeen.contains(own))
            continue;
        // Reached only by versions that passed the platform filter. With latest=true the first one
        // of a platform marks it and later ones are skipped: android 3, android 2, ios 5 gives
        // android 3 and ios 5.
        platformsSeen.insert(own);
        const QString address = textOf(version, "downloadUrl");
        // A path on this server becomes an absolute address with the server's origin; an address
        // of any other form goes out as listed.
        if (address.startsWith(u"/downloads/"))
            version["downloadUrl"] = prefix + address.toStdString();
        answer.push_back(std::move(version));
    }
    return jsonReply(answer);
}

} // namespace porlu::sandbox
