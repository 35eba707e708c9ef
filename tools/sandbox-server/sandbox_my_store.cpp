// The store application: POST /stores/create opens a store for a signed-in account that has none. The store
// joins the seeded ones (its public summary, and the full record orders carry, both come from that list) and
// the account's profile names it from then on. A second application of the same account is refused.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

constexpr qsizetype kStoreNameMinUnits = 2;
constexpr qsizetype kStoreNameMaxUnits = 50;

// The server's error record with details for people, as the client shows them.
HttpReply storeRefused(int status, const char *code, const char *message, const QString &details)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message;
    body["details"] = details.toStdString();
    return jsonReply(body, status);
}

// A text member of the application, trimmed; empty when absent, null or not a text.
QString applicationText(const Json &body, const char *key)
{
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()).trimmed()
                                                     : QString();
}

} // namespace

HttpReply SandboxMarketplace::createMyStore(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const bool hasStore = std::any_of(m_stores.begin(), m_stores.end(),
                                      [owner](const Json &store) { return integerOf(store, "sellerId") == owner->id; });
    if (hasStore)
        return storeRefused(409, "STORE_EXISTS", "Store exists", QStringLiteral("This account already has a store"));
    const QString name = applicationText(*body, "name");
    const QString address = applicationText(*body, "address");
    const QString phone = applicationText(*body, "phone");
    if (name.size() < kStoreNameMinUnits || name.size() > kStoreNameMaxUnits)
        return storeRefused(400, "BAD_REQUEST", "Invalid store application",
                            QStringLiteral("A store name has 2 to 50 characters"));
    if (address.isEmpty() || phone.isEmpty())
        return storeRefused(400, "BAD_REQUEST", "Invalid store application",
                            QStringLiteral("A store needs an address and a contact phone"));
    const bool nameTaken = std::any_of(m_stores.begin(), m_stores.end(), [&name](const Json &store) {
        return textOf(store, "name").compare(name, Qt::CaseInsensitive) == 0;
    });
    if (nameTaken)
        return storeRefused(409, "STORE_NAME_TAKEN", "Store name taken",
                            QStringLiteral("Another store already has this name"));

    const std::string created = isoTime(now());
    Json store = Json::object();
    store["sellerId"] = owner->id;
    store["name"] = name.toStdString();
    store["description"] = applicationText(*body, "description").toStdString();
    store["address"] = address.toStdString();
    store["phone"] = phone.toStdString();
    store["email"] = applicationText(*body, "email").toStdString();
    store["businessHours"] = applicationText(*body, "businessHours").toStdString();
    store["isActive"] = true;
    store["rating"] = 0.0;
    store["ratingCount"] = 0;
    store["responseRate"] = 0;
    store["productCount"] = 0;
    store["viewCount"] = 0;
    store["createdAt"] = created;
    store["updatedAt"] = created;
    m_stores.push_back(store);
    owner->user["storeName"] = name.toStdString();
    Q_EMIT logLine(QStringLiteral("  store of %1 opened").arg(owner->username));

    // In the sandbox a store's id is its seller's id.
    Json answer = store;
    answer.erase("sellerId");
    answer["id"] = owner->id;
    answer["creditLevel"] = 1;
    answer["orderCount"] = 0;
    answer["totalSales"] = 0.0;
    answer["averageRating"] = 0.0;
    answer["supportedShippingCompanies"] = Json::array();
    return jsonReply(answer);
}

} // namespace porlu::sandbox
