// The store application: POST /stores/create opens a store for a signed-in account that has none. The store
// joins the seeded ones (its public summary, and the full record orders carry, both come from that list) and
// the account's profile names it from then on. A second application of the same account is refused.
// GET /stores/my-store answers the signed-in seller's full store record (seeded from my_stores.json) and
// POST /stores/update changes it: a key with a value replaces its field, a null key keeps it; the public
// store follows, and the seller's event stream hears what changed.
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

namespace {

// The wire texts of the carriers a store may name.
const QStringList &storeCarrierTexts()
{
    static const QStringList texts{QStringLiteral("BLACK_CAT"),
                                   QStringLiteral("HCT"),
                                   QStringLiteral("KERRY"),
                                   QStringLiteral("SF_EXPRESS"),
                                   QStringLiteral("HOME_DELIVERY_EXPRESS"),
                                   QStringLiteral("TAIWAN_HOME_DELIVERY"),
                                   QStringLiteral("PLATFORM_DELIVERY"),
                                   QStringLiteral("SEVEN_ELEVEN"),
                                   QStringLiteral("FAMILY_MART"),
                                   QStringLiteral("HILIFE"),
                                   QStringLiteral("OK_MART"),
                                   QStringLiteral("CHUNGHWA_POST"),
                                   QStringLiteral("OTHER")};
    return texts;
}

enum class StoreKeyKind {
    text,
    image,
    flag,
    amount,
    count,
    carriers
};

struct StoreUpdateKey {
    const char *key;
    StoreKeyKind kind;
    const char *event; // the event a change of it announces
};

// The update record's keys; the public summary shows the ones marked.
constexpr StoreUpdateKey kStoreUpdateKeys[] = {
    {"name", StoreKeyKind::text, "STORE_INFO_UPDATED"},
    {"description", StoreKeyKind::text, "STORE_INFO_UPDATED"},
    {"address", StoreKeyKind::text, "STORE_INFO_UPDATED"},
    {"phone", StoreKeyKind::text, "STORE_INFO_UPDATED"},
    {"email", StoreKeyKind::text, "STORE_INFO_UPDATED"},
    {"businessHours", StoreKeyKind::text, "STORE_INFO_UPDATED"},
    {"logoUrl", StoreKeyKind::image, "STORE_LOGO_UPDATED"},
    {"logoDescription", StoreKeyKind::text, "STORE_LOGO_UPDATED"},
    {"coverImageUrl", StoreKeyKind::image, "STORE_COVER_UPDATED"},
    {"coverDescription", StoreKeyKind::text, "STORE_COVER_UPDATED"},
    {"isActive", StoreKeyKind::flag, "STORE_STATUS_CHANGED"},
    {"supportedShippingCompanies", StoreKeyKind::carriers, "STORE_SHIPPING_CONFIG_UPDATED"},
    {"defaultShippingFee", StoreKeyKind::amount, "STORE_SHIPPING_CONFIG_UPDATED"},
    {"freeShippingThreshold", StoreKeyKind::amount, "STORE_SHIPPING_CONFIG_UPDATED"},
    {"shippingDescription", StoreKeyKind::text, "STORE_SHIPPING_CONFIG_UPDATED"},
    {"shippingPreparationHours", StoreKeyKind::count, "STORE_SHIPPING_CONFIG_UPDATED"},
    {"estimatedDeliveryDays", StoreKeyKind::count, "STORE_SHIPPING_CONFIG_UPDATED"},
    {"supportsScheduledShipping", StoreKeyKind::flag, "STORE_SHIPPING_CONFIG_UPDATED"},
    {"shippingDateRange", StoreKeyKind::count, "STORE_SHIPPING_CONFIG_UPDATED"},
};

// The public summary's own copies of the record's fields.
constexpr const char *kStorePublicKeys[] = {"name",          "description", "logoUrl",
                                            "coverImageUrl", "isActive",    "businessHours"};

// Why a value cannot stand for its key; empty when it can.
QString storeValueRefusal(const StoreUpdateKey &entry, const Json &value)
{
    switch (entry.kind) {
    case StoreKeyKind::text:
    case StoreKeyKind::image:
        return value.is_string() ? QString() : QStringLiteral("%1 must be a text").arg(QLatin1String(entry.key));
    case StoreKeyKind::flag:
        return value.is_boolean() ? QString()
                                  : QStringLiteral("%1 must be true or false").arg(QLatin1String(entry.key));
    case StoreKeyKind::amount:
        return value.is_number() && value.get<double>() >= 0
                   ? QString()
                   : QStringLiteral("%1 must be an amount of zero or more").arg(QLatin1String(entry.key));
    case StoreKeyKind::count:
        return value.is_number_integer() && value.get<qint64>() >= 0
                   ? QString()
                   : QStringLiteral("%1 must be a whole number of zero or more").arg(QLatin1String(entry.key));
    case StoreKeyKind::carriers:
        if (!value.is_array())
            return QStringLiteral("supportedShippingCompanies must be a list");
        for (const Json &carrier : value) {
            if (!carrier.is_string()
                || !storeCarrierTexts().contains(QString::fromStdString(carrier.get<std::string>())))
                return QStringLiteral("Unknown shipping company");
        }
        return {};
    }
    return {};
}

} // namespace

Json *SandboxMarketplace::myStoreRecord(qint64 sellerId)
{
    const std::string key = std::to_string(sellerId);
    if (m_myStores.contains(key))
        return &m_myStores[key];
    // A store opened by an application has only its public record until its first answer here.
    Json record = storeRecordOf(sellerId);
    if (record.is_null())
        return nullptr;
    for (const char *orderOnly : {"creditLevel", "orderCount", "totalSales", "averageRating"})
        record.erase(orderOnly);
    record["supportedShippingCompanies"] = Json::array();
    m_myStores[key] = std::move(record);
    return &m_myStores[key];
}

bool SandboxMarketplace::loadMyStoreSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/my_stores.json"), &reason);
    if (!seed || !seed->is_array()) {
        if (error)
            *error = seed ? QStringLiteral("my_stores.json is not a list") : reason;
        return false;
    }
    m_myStores = Json::object();
    for (const Json &store : *seed) {
        const std::optional<qint64> id = store.is_object() ? integerOf(store, "id") : std::nullopt;
        const bool known = id && std::any_of(m_stores.begin(), m_stores.end(), [&id](const Json &summary) {
                               return integerOf(summary, "sellerId") == id;
                           });
        if (!known) {
            if (error)
                *error = QStringLiteral("a store record of my_stores.json without a store in stores.json");
            return false;
        }
        m_myStores[std::to_string(*id)] = store;
    }
    return true;
}

HttpReply SandboxMarketplace::myStore(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const Json *record = myStoreRecord(owner->id);
    if (!record)
        return storeRefused(404, "NOT_FOUND", "No store", QStringLiteral("This account has no store"));
    return jsonReply(withOrigin(*record));
}

HttpReply SandboxMarketplace::updateMyStore(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json *record = myStoreRecord(owner->id);
    if (!record)
        return storeRefused(404, "NOT_FOUND", "No store", QStringLiteral("This account has no store"));

    // Every key is checked before any is written: a refused update changes nothing.
    Json changes = Json::object();
    const std::string prefix = origin().toStdString();
    for (const StoreUpdateKey &entry : kStoreUpdateKeys) {
        const auto found = body->find(entry.key);
        if (found == body->end() || found->is_null())
            continue;
        if (const QString refusal = storeValueRefusal(entry, *found); !refusal.isEmpty())
            return storeRefused(400, "BAD_REQUEST", "Invalid store update", refusal);
        Json value = *found;
        // The logo and cover updates send the list empty: it keeps the carriers.
        if (entry.kind == StoreKeyKind::carriers && value.empty())
            continue;
        if (entry.kind == StoreKeyKind::image) {
            std::string url = value.get<std::string>();
            if (url.starts_with(prefix + "/images/"))
                url.erase(0, prefix.size());
            if (!url.starts_with("/images/"))
                return storeRefused(400, "BAD_REQUEST", "Invalid store update",
                                    QStringLiteral("Only images this server serves can be a store's picture"));
            value = url;
        }
        if (std::string_view(entry.key) == "name") {
            const QString name = QString::fromStdString(value.get<std::string>()).trimmed();
            if (name.size() < kStoreNameMinUnits || name.size() > kStoreNameMaxUnits)
                return storeRefused(400, "BAD_REQUEST", "Invalid store update",
                                    QStringLiteral("A store name has 2 to 50 characters"));
        }
        changes[entry.key] = std::move(value);
    }

    const char *event = nullptr;
    for (const StoreUpdateKey &entry : kStoreUpdateKeys) {
        if (!changes.contains(entry.key))
            continue;
        if (record->value(entry.key, Json()) != changes[entry.key] && !event)
            event = entry.event;
        (*record)[entry.key] = changes[entry.key];
    }
    (*record)["updatedAt"] = isoTime(now());
    for (Json &summary : m_stores) {
        if (integerOf(summary, "sellerId") != owner->id)
            continue;
        for (const char *key : kStorePublicKeys) {
            if (changes.contains(key))
                summary[key] = changes[key];
        }
    }
    // The store each of the seller's products carries is the store as it now stands, so the buyer's product
    // page shows the new name.
    for (Json &product : m_products) {
        if (integerOf(product, "sellerId") != owner->id || !product.contains("store") || !product["store"].is_object())
            continue;
        for (const char *key : kStorePublicKeys) {
            if (changes.contains(key))
                product["store"][key] = changes[key];
        }
    }
    if (changes.contains("name"))
        owner->user["storeName"] = changes["name"];
    Q_EMIT logLine(QStringLiteral("  store of %1 updated").arg(owner->username));
    // An update that changed nothing still says the store was saved.
    pushEvent(owner->id, QString::fromLatin1(event ? event : "STORE_INFO_UPDATED"), Json{{"storeId", owner->id}});
    return jsonReply(withOrigin(*record));
}

} // namespace porlu::sandbox
