// The public storefront homes and the buyer's creator subscriptions, seeded from storefront.json:
// GET /storefront/home/{sellerId} and GET /creator-subscriptions/me.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"

#include <QFile>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// One list of the seed file; an empty list when the file or the list is missing.
Json seedList(const QString &seedDir, const char *key)
{
    QFile file(seedDir + QStringLiteral("/storefront.json"));
    const std::optional<Json> seed = file.open(QIODevice::ReadOnly) ? api::tryParseJson(file.readAll()) : std::nullopt;
    if (!seed || !seed->is_object())
        return Json::array();
    const auto found = seed->find(key);
    return found != seed->end() && found->is_array() ? *found : Json::array();
}

} // namespace

HttpReply SandboxMarketplace::publishedStorefrontHome(const HttpRequest &request)
{
    const std::optional<qint64> sellerId = idSegment(request, 2);
    if (!sellerId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The seller id must be a whole number"));
    for (const Json &home : seedList(m_options.seedDir, "homes")) {
        if (!home.is_object() || integerOf(home, "sellerId") != sellerId)
            continue;
        // Only an approved home is public; drafts and homes under review are not.
        if (home.value("status", std::string()) != "PUBLISHED")
            break;
        Json answer = Json::object();
        answer["sellerId"] = *sellerId;
        answer["html"] = home.value("html", std::string());
        return jsonReply(answer);
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("Seller %1 has no published storefront home").arg(*sellerId));
}

HttpReply SandboxMarketplace::myCreatorSubscriptions(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    Json mine = Json::array();
    for (const Json &subscription : seedList(m_options.seedDir, "creatorSubscriptions")) {
        if (subscription.is_object() && integerOf(subscription, "buyerId") == owner->id)
            mine.push_back(subscription);
    }
    return jsonReply(mine);
}

} // namespace porlu::sandbox
