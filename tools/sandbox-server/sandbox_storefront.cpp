// The storefront homes and the buyer's creator subscriptions, seeded from storefront.json: the seller's own
// record under /stores/my-storefront-home (read, draft, preview, submission, disabling), the public
// GET /storefront/home/{sellerId} over the same records, and GET /creator-subscriptions/me.
#include "sandbox_marketplace.h"
#include "sandbox_storefront_rules.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"

#include <QFile>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The longest storefront home a seller may save, in characters.
constexpr qsizetype kMaxStorefrontHomeChars = 500000;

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

namespace {

bool blankText(const Json &record, const char *key)
{
    return textOf(record, key).trimmed().isEmpty();
}

// The record as StorefrontHomeResponse writes it: the sandbox's own "live" mark stays inside.
Json storefrontHomeView(const Json &record)
{
    Json view = record;
    view.erase("live");
    return view;
}

} // namespace

void SandboxMarketplace::loadStorefrontHomes()
{
    if (m_storefrontHomesLoaded)
        return;
    m_storefrontHomesLoaded = true;
    for (const Json &home : seedList(m_options.seedDir, "homes")) {
        const std::optional<qint64> sellerId = home.is_object() ? integerOf(home, "sellerId") : std::nullopt;
        if (!sellerId)
            continue;
        Json record = Json::object();
        record["sellerId"] = *sellerId;
        record["status"] = home.value("status", std::string("EMPTY"));
        for (const char *key : {"draftHtml", "publishedHtml", "reviewNote"}) {
            if (home.contains(key) && home[key].is_string())
                record[key] = home[key];
        }
        record["updatedAt"] = isoTime(now());
        // Only an approved home is public; drafts and homes under review are not.
        record["live"] = record["status"] == "PUBLISHED" && !blankText(record, "publishedHtml");
        m_storefrontHomes[*sellerId] = std::move(record);
    }
}

Json *SandboxMarketplace::myStorefrontHomeRecord(const HttpRequest &request, Reply *refusal)
{
    const Account *owner = signedInAccount(request);
    if (!owner) {
        *refusal = unauthorized();
        return nullptr;
    }
    if (owner->role != u"SELLER") {
        *refusal = errorReply(403, "FORBIDDEN", QStringLiteral("Only a seller has a storefront home"));
        return nullptr;
    }
    loadStorefrontHomes();
    auto found = m_storefrontHomes.find(owner->id);
    if (found == m_storefrontHomes.end()) {
        Json record = Json::object();
        record["sellerId"] = owner->id;
        record["status"] = "EMPTY";
        record["live"] = false;
        found = m_storefrontHomes.emplace(owner->id, std::move(record)).first;
    }
    return &found->second;
}

HttpReply SandboxMarketplace::myStorefrontHome(const HttpRequest &request)
{
    Reply refusal;
    const Json *record = myStorefrontHomeRecord(request, &refusal);
    return record ? jsonReply(storefrontHomeView(*record)) : refusal;
}

HttpReply SandboxMarketplace::saveStorefrontHomeDraft(const HttpRequest &request)
{
    Reply refusal;
    Json *record = myStorefrontHomeRecord(request, &refusal);
    if (!record)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body || !body->contains("html") || !(*body)["html"].is_string())
        return badBody();
    // As long as the program's own check lets through, counted the same way (UTF-16 code units).
    const qsizetype length = QString::fromStdString((*body)["html"].get<std::string>()).size();
    if (length > kMaxStorefrontHomeChars)
        return errorReply(400, "HTML_TOO_LONG",
                          QStringLiteral("The storefront home is too long (%1 characters). At most %2 characters are "
                                         "allowed")
                              .arg(length)
                              .arg(kMaxStorefrontHomeChars));
    const QStringList breaches = storefrontHomeRuleBreaches(QString::fromStdString((*body)["html"].get<std::string>()));
    if (!breaches.isEmpty())
        return errorReply(400, "STOREFRONT_HOME_RULES", breaches.join(QStringLiteral("; ")));
    (*record)["draftHtml"] = (*body)["html"];
    // A published home stays public while its next version is a draft.
    if ((*record)["status"] != "PUBLISHED")
        (*record)["status"] = "DRAFT";
    (*record)["updatedAt"] = isoTime(now());
    return jsonReply(storefrontHomeView(*record));
}

HttpReply SandboxMarketplace::previewStorefrontHome(const HttpRequest &request)
{
    Reply refusal;
    const Json *record = myStorefrontHomeRecord(request, &refusal);
    if (!record)
        return refusal;
    // The whole record: its draft when there is one, else what is published, is what a preview draws.
    return jsonReply(storefrontHomeView(*record));
}

HttpReply SandboxMarketplace::submitStorefrontHomeReview(const HttpRequest &request)
{
    Reply refusal;
    Json *record = myStorefrontHomeRecord(request, &refusal);
    if (!record)
        return refusal;
    if ((*record)["status"] == "REVIEWING")
        return errorReply(409, "ALREADY_REVIEWING", QStringLiteral("The storefront home is already under review"));
    if (blankText(*record, "draftHtml")) {
        if (blankText(*record, "publishedHtml"))
            return errorReply(400, "NO_DRAFT", QStringLiteral("Save a draft before submitting it for review"));
        // Submitting a published home again sends its published text.
        (*record)["draftHtml"] = (*record)["publishedHtml"];
    }
    (*record)["status"] = "REVIEWING";
    (*record)["updatedAt"] = isoTime(now());
    return jsonReply(storefrontHomeView(*record));
}

HttpReply SandboxMarketplace::disableStorefrontHome(const HttpRequest &request)
{
    Reply refusal;
    Json *record = myStorefrontHomeRecord(request, &refusal);
    if (!record)
        return refusal;
    if ((*record)["status"] != "PUBLISHED")
        return errorReply(409, "NOT_PUBLISHED", QStringLiteral("Only a published storefront home can be disabled"));
    (*record)["status"] = "DISABLED";
    (*record)["live"] = false;
    (*record)["updatedAt"] = isoTime(now());
    return jsonReply(storefrontHomeView(*record));
}

HttpReply SandboxMarketplace::publishedStorefrontHome(const HttpRequest &request)
{
    const std::optional<qint64> sellerId = idSegment(request, 2);
    if (!sellerId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The seller id must be a whole number"));
    loadStorefrontHomes();
    const auto found = m_storefrontHomes.find(*sellerId);
    if (found != m_storefrontHomes.end() && found->second.value("live", false)) {
        Json answer = Json::object();
        answer["sellerId"] = *sellerId;
        answer["html"] = found->second.value("publishedHtml", std::string());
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
