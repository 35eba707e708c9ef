// The sandbox's product recommendations: per scene, the seed's product list (recommendations.json).
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"

#include <QFile>
#include <QUrlQuery>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

// Matches the seed's productIds for the scene against m_products, in seed order. An id with no
// matching product is skipped and uses up none of the limit. A missing seed file is not an error:
// the answer is then an empty item list with the default flags.
HttpReply SandboxMarketplace::listRecommendations(const HttpRequest &request)
{
    const QUrlQuery query(QString::fromLatin1(request.query));
    const QString scene = query.queryItemValue(QStringLiteral("scene"));
    bool ok = false;
    const qint64 limit = query.queryItemValue(QStringLiteral("limit")).toLongLong(&ok);
    if (scene != u"HOME" && scene != u"SEARCH_EMPTY" && scene != u"DETAIL")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("scene must be HOME, SEARCH_EMPTY or DETAIL"));
    // An absent or non-numeric limit leaves ok false, so this one check also covers a missing
    // parameter.
    if (!ok || limit < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("limit must be a whole number of at least 1"));

    QFile file(m_options.seedDir + QStringLiteral("/recommendations.json"));
    const std::optional<Json> seed =
        file.open(QIODevice::ReadOnly) ? api::tryParseJson(file.readAll().toStdString()) : std::nullopt;
    Json answer = Json::object();
    answer["scene"] = scene.toStdString();
    // These defaults stand only while no seed entry matches the scene.
    answer["fallbackUsed"] = true;
    answer["profileConfidence"] = nullptr;
    Json items = Json::array();
    if (seed && seed->is_array()) {
        // The loop goes on after a match: a second entry for the same scene adds to the same
        // items, and its flags replace the earlier ones.
        for (const Json &entry : *seed) {
            if (!entry.is_object() || entry.value("scene", std::string()) != scene.toStdString())
                continue;
            answer["fallbackUsed"] = entry.value("fallbackUsed", true);
            answer["profileConfidence"] = entry.contains("profileConfidence") ? entry["profileConfidence"] : Json();
            const Json ids = entry.value("productIds", Json::array());
            for (const Json &id : ids) {
                if (static_cast<qint64>(items.size()) >= limit)
                    break;
                for (const Json &product : m_products) {
                    // The integer test matters because a product without an id reads as null here,
                    // and a null in the seed would equal it.
                    if (id.is_number_integer() && product.value("id", Json()) == id) {
                        Json item = Json::object();
                        item["product"] = withOrigin(product);
                        // The score drops 0.05 per item already placed: 1.0 for the first, 0.9 for
                        // the third.
                        item["score"] = 1.0 - 0.05 * static_cast<double>(items.size());
                        item["source"] = "sandbox";
                        item["reasons"] = Json::array({"seed"});
                        items.push_back(std::move(item));
                        break;
                    }
                }
            }
        }
    }
    answer["items"] = std::move(items);
    answer["generatedAt"] = isoTime(now());
    return jsonReply(answer);
}

} // namespace porlu::sandbox
