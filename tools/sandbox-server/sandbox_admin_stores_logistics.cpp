// The administrators' stores: POST /admin/stores/search (the seeded stores and those opened since start, paged
// from 1, by creation time and status), POST /admin/stores (a store for a member who has none), POST
// /admin/stores/{storeId}/update, /enable and /disable, and DELETE /admin/stores/{storeId}. A store's id is its
// seller's id, as everywhere in the sandbox.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QDateTime>

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The largest page the store search gives. A bigger size is lowered to it, not refused.
constexpr qint64 kAdminStoresMaxPage = 100;
// The members an administrator may write as text. Creating and updating both walk this list, so
// other members of the body, such as a rating, are ignored, and a name added here is accepted by
// both.
const char *const kAdminStoreTexts[] = {"name", "description", "address", "phone", "email", "businessHours"};

// A store as the admin answers show it: the seller's full store record (its address, contacts and times)
// under the listing's own, newer members, with the seller's id as the store's id.
Json adminStoreView(const Json &store, const Json *full)
{
    // The full record goes in first and may be absent (null). The listing's members are then laid
    // over it, so where both have a member the listing wins.
    Json view = full && full->is_object() ? *full : Json::object();
    for (auto member = store.begin(); member != store.end(); ++member)
        view[member.key()] = member.value();
    // Set after the merge, so it replaces an "id" that came with either record. "sellerId" is then
    // dropped because it would say the same thing twice.
    view["id"] = integerOf(store, "sellerId").value_or(0);
    view.erase("sellerId");
    return view;
}

// A body member that is there but of the wrong kind makes the request a bad one.
bool adminStoreWrongKind(const Json &body, const char *key, bool (Json::*kind)() const noexcept)
{
    // The kind is passed as a pointer to one of Json's own checks, for example &Json::is_boolean.
    // Null passes like a missing member, so callers still have to test for null before they read
    // the value.
    const auto found = body.find(key);
    return found != body.end() && !found->is_null() && !((*found).*kind)();
}

// Reads an optional date. No value means that none was given. An unreadable one sets *wrong and
// returns an invalid time, so the caller has to look at the flag before using the result. The flag
// is never reset here, which lets one flag collect several checks.
std::optional<QDateTime> adminStoreTime(const Json &body, const char *key, bool *wrong)
{
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    const QDateTime time =
        found->is_string() ? QDateTime::fromString(QString::fromStdString(found->get<std::string>()), Qt::ISODateWithMs)
                           : QDateTime();
    if (!time.isValid())
        *wrong = true;
    return time;
}

} // namespace

// Filters m_stores into a list of pointers, then builds the answer for the rows of the requested
// page only.
HttpReply SandboxMarketplace::adminSearchStores(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    bool wrong = adminStoreWrongKind(*body, "page", &Json::is_number_integer)
                 || adminStoreWrongKind(*body, "size", &Json::is_number_integer)
                 || adminStoreWrongKind(*body, "isActive", &Json::is_boolean);
    const std::optional<QDateTime> start = adminStoreTime(*body, "startDate", &wrong);
    const std::optional<QDateTime> end = adminStoreTime(*body, "endDate", &wrong);
    if (wrong)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page, size, isActive or a date is of the wrong kind"));
    // Out-of-range numbers are moved into range instead of refused: page 0 becomes 1, size 0
    // becomes 1 and size 500 becomes 100. Without them the first ten stores are given.
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(10), 1, kAdminStoresMaxPage);
    const auto active = body->find("isActive");
    QList<const Json *> rows;
    for (const Json &store : m_stores) {
        if (active != body->end() && !active->is_null()) {
            const auto own = store.find("isActive");
            // A store without a true or false "isActive" matches neither filter value, so it shows
            // up only when the filter is left out.
            if (own == store.end() || !own->is_boolean() || own->get<bool>() != active->get<bool>())
                continue;
        }
        if (start || end) {
            // The creation time may stand only in the seller's full record, so the merged view is
            // needed to find it. It is built here only when a date filter asks for it.
            const Json view = adminStoreView(store, myStoreRecord(integerOf(store, "sellerId").value_or(0)));
            const QDateTime created = QDateTime::fromString(textOf(view, "createdAt"), Qt::ISODateWithMs);
            // Both ends of the range are included. A store whose creation time cannot be read is
            // left out as soon as one of the dates is given.
            if (!created.isValid() || (start && created < *start) || (end && created > *end))
                continue;
        }
        // Points into m_stores, which stays unchanged until the answer is built.
        rows.append(&store);
    }
    Json content = Json::array();
    // The comparison keeps a huge page number out of the multiplication. With 25 rows and size 10,
    // page 3 starts at 20 and gives five stores. Page 4 starts at 30, behind the last row, and
    // gives an empty list, not an error.
    const qint64 from = page - 1 > rows.size() ? rows.size() : (page - 1) * size;
    for (qint64 at = from; at < std::min<qint64>(rows.size(), from + size); ++at)
        content.push_back(
            withOrigin(adminStoreView(*rows[at], myStoreRecord(integerOf(*rows[at], "sellerId").value_or(0)))));
    Json result = Json::object();
    result["content"] = content;
    result["totalElements"] = rows.size();
    // Rounded up: 25 rows of 10 give (25 + 9) / 10 = 3 pages, and no rows give 0.
    result["totalPages"] = (rows.size() + size - 1) / size;
    result["size"] = size;
    result["number"] = page;
    result["numberOfElements"] = content.size();
    return jsonReply(result);
}

// Checks the owner first, then the store's texts. The store is put together in a local value and
// joins m_stores at the very end, so a refusal at any step leaves the list unchanged.
HttpReply SandboxMarketplace::adminCreateStore(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> owner = integerOf(*body, "ownerUserId");
    const auto storeBody = body->find("store");
    if (!owner || *owner < 1 || storeBody == body->end() || !storeBody->is_object()
        || adminStoreWrongKind(*body, "isActive", &Json::is_boolean))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("ownerUserId and store are required"));
    if (!account(*owner))
        return errorReply(404, "NOT_FOUND", QStringLiteral("User %1 does not exist").arg(*owner));
    // The seller's id doubles as the store's id, so a second store for the same member could not
    // be told from the first in the requests that name a store.
    const bool taken = std::any_of(m_stores.begin(), m_stores.end(),
                                   [&owner](const Json &store) { return integerOf(store, "sellerId") == owner; });
    if (taken)
        return errorReply(409, "CONFLICT", QStringLiteral("User %1 already has a store").arg(*owner));
    Json store = {{"sellerId", *owner}, {"productCount", 0}, {"rating", 0.0}};
    // Only the listed texts are taken from the body. One of the wrong kind is refused, and the
    // message names it.
    for (const char *key : kAdminStoreTexts) {
        if (adminStoreWrongKind(*storeBody, key, &Json::is_string))
            return errorReply(400, "BAD_REQUEST", QStringLiteral("%1 must be text").arg(QLatin1String(key)));
        store[key] = textOf(*storeBody, key).toStdString();
    }
    // The name is the one text that must be filled: a name of spaces alone is refused too.
    if (textOf(store, "name").trimmed().isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The store needs a name"));
    const auto active = body->find("isActive");
    // A store is open unless the body says otherwise. Null counts as not said.
    store["isActive"] = active == body->end() || active->is_null() ? true : active->get<bool>();
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    store["createdAt"] = now.toStdString();
    store["updatedAt"] = now.toStdString();
    m_stores.push_back(store);
    return jsonReply(withOrigin(adminStoreView(store, myStoreRecord(integerOf(store, "sellerId").value_or(0)))));
}

// A partial update: members that are missing or null keep their stored value.
HttpReply SandboxMarketplace::adminUpdateStore(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 2);
    const std::optional<Json> body = objectBody(request);
    if (!id || !body)
        return badBody();
    // Kinds are checked in a loop of their own before the writing starts. In a single loop, a
    // wrong "phone" would be refused after "name" had already been changed.
    for (const char *key : kAdminStoreTexts) {
        if (adminStoreWrongKind(*body, key, &Json::is_string))
            return errorReply(400, "BAD_REQUEST", QStringLiteral("%1 must be text").arg(QLatin1String(key)));
    }
    if (adminStoreWrongKind(*body, "isActive", &Json::is_boolean))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("isActive must be true or false"));
    for (Json &store : m_stores) {
        // Both sides are optionals and id holds a value by now, so a store without a readable
        // sellerId never matches.
        if (integerOf(store, "sellerId") != id)
            continue;
        for (const char *key : kAdminStoreTexts) {
            const auto found = body->find(key);
            if (found != body->end() && !found->is_null())
                store[key] = *found;
        }
        if (const auto active = body->find("isActive"); active != body->end() && !active->is_null())
            store["isActive"] = active->get<bool>();
        store["updatedAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
        return jsonReply(withOrigin(adminStoreView(store, myStoreRecord(integerOf(store, "sellerId").value_or(0)))));
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("Store %1 does not exist").arg(*id));
}

// The common part of enabling and disabling. Setting the state a store already has is not an
// error. It succeeds and renews updatedAt.
HttpReply SandboxMarketplace::adminSetStoreActive(const HttpRequest &request, bool active)
{
    const std::optional<qint64> id = idSegment(request, 2);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The store id must be a whole number"));
    for (Json &store : m_stores) {
        if (integerOf(store, "sellerId") != id)
            continue;
        store["isActive"] = active;
        store["updatedAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
        return jsonReply(withOrigin(adminStoreView(store, myStoreRecord(integerOf(store, "sellerId").value_or(0)))));
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("Store %1 does not exist").arg(*id));
}

HttpReply SandboxMarketplace::adminEnableStore(const HttpRequest &request)
{
    return adminSetStoreActive(request, true);
}

HttpReply SandboxMarketplace::adminDisableStore(const HttpRequest &request)
{
    return adminSetStoreActive(request, false);
}

HttpReply SandboxMarketplace::adminDeleteStore(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 2);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The store id must be a whole number"));
    const auto found = std::find_if(m_stores.begin(), m_stores.end(),
                                    [&id](const Json &store) { return integerOf(store, "sellerId") == id; });
    if (found == m_stores.end())
        return errorReply(404, "NOT_FOUND", QStringLiteral("Store %1 does not exist").arg(*id));
    // Takes out the listing entry alone. The member's account is not touched, so adminCreateStore
    // can give the same member a store again.
    m_stores.erase(found);
    HttpReply reply;
    // 204 means an answer without a body, hence no content type either.
    reply.status = 204;
    reply.contentType.clear();
    return reply;
}

} // namespace porlu::sandbox

// The administrators' delivery riders: POST /admin/delivery/deliveryers/search (page from 1 and size in the
// query; the riders of delivery.json and admin_riders.json and the applications taken since start, by user
// id), PUT /admin/delivery/deliveryers/{deliveryerId} (name, areas, enabled), POST …/{deliveryerId}/status
// (enabled in the query) and DELETE …/{deliveryerId} (the rider role revoked).
namespace porlu::sandbox {

namespace {

// The largest page of riders. Unlike the store search, adminSearchRiders refuses a bigger size
// instead of lowering it.
constexpr qint64 kAdminRidersMaxPage = 100;

// The flag of the search body, none when absent; wrong set when present and not a flag.
std::optional<bool> adminRiderFlag(const Json &body, const char *key, bool *wrong)
{
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_boolean()) {
        *wrong = true;
        return std::nullopt;
    }
    return found->get<bool>();
}

// Whether a rider is on the way is not stored as a flag but read from the order: a missing, null
// or empty deliveringOrderId means that there is none.
bool adminRiderDelivering(const Json &rider)
{
    const auto order = rider.find("deliveringOrderId");
    return order != rider.end() && order->is_string() && !order->get<std::string>().empty();
}

} // namespace

// Fills m_adminRiders from its seed. The riders in m_riders have to be loaded before, because a
// user id already there is refused. On failure it returns false and writes the reason to error,
// which may be null.
bool SandboxMarketplace::loadAdminRidersSeed(QString *error)
{
    QString reason;
    std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/admin_riders.json"), &reason);
    if (!seed || !seed->is_array()) {
        if (error)
            *error = seed ? QStringLiteral("admin_riders.json is not a list") : reason;
        return false;
    }
    // Cleared only once the file has proved to be a list, so an unreadable file leaves the earlier
    // riders in place.
    m_adminRiders.clear();
    for (const Json &rider : *seed) {
        const std::optional<qint64> userId = integerOf(rider, "userId");
        if (!userId || textOf(rider, "displayName").isEmpty() || m_riders.count(*userId)) {
            if (error)
                *error = QStringLiteral("a rider of admin_riders.json has no id, no name or is seeded twice");
            return false;
        }
        m_adminRiders[*userId] = rider;
    }
    return true;
}

// Finds a rider wherever he is kept, or gives null. The pointer leads into the map itself, so
// callers change the stored record through it. It holds until that entry is erased.
Json *SandboxMarketplace::adminRider(qint64 userId)
{
    // The order decides which record counts when a user id is in more than one map: the first hit
    // wins, so m_riders goes before the other two.
    for (std::map<qint64, Json> *riders : {&m_riders, &m_adminRiders, &m_riderApplications}) {
        const auto found = riders->find(userId);
        if (found != riders->end())
            return &found->second;
    }
    return nullptr;
}

HttpReply SandboxMarketplace::adminSearchRiders(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    bool wrong = false;
    const std::optional<bool> enabled = adminRiderFlag(*body, "enabled", &wrong);
    const std::optional<bool> delivering = adminRiderFlag(*body, "isDelivering", &wrong);
    // Page and size come from the query and have no defaults. A missing one is read from an empty
    // text, which fails to convert and ends in the 400 below.
    bool pageRead = false;
    bool sizeRead = false;
    const qint64 page = queryValue(request, "page").value_or(QString()).toLongLong(&pageRead);
    const qint64 size = queryValue(request, "size").value_or(QString()).toLongLong(&sizeRead);
    if (wrong || !pageRead || !sizeRead || page < 1 || size < 1 || size > kAdminRidersMaxPage)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page and size are required whole numbers"));
    // Keyed by user id, which sorts the rows and leaves one row for each user.
    std::map<qint64, const Json *> all;
    // Later maps overwrite earlier ones, so the order is the reverse of adminRider's. A user in
    // both m_riderApplications and m_riders is listed with the m_riders record, the same one an
    // update would change.
    for (const std::map<qint64, Json> *riders : {&m_riderApplications, &m_adminRiders, &m_riders}) {
        for (const auto &[id, rider] : *riders)
            all[id] = &rider;
    }
    QList<const Json *> rows;
    for (const auto &[id, rider] : all) {
        // A rider without an "enabled" member counts as not enabled.
        if (enabled && rider->value("enabled", false) != *enabled)
            continue;
        if (delivering && adminRiderDelivering(*rider) != *delivering)
            continue;
        rows.append(rider);
    }
    Json content = Json::array();
    // A start behind the end is pulled back to it. With five riders and size 3, page 2 starts at 3
    // and gives two riders, while page 3 would start at 6, is set to 5 and gives none.
    const qint64 from = std::min<qint64>(rows.size(), (page - 1) * size);
    for (qint64 at = from; at < std::min<qint64>(rows.size(), from + size); ++at) {
        // "kind" is an internal member. It is removed from a copy, here and in the other rider
        // answers, so the stored rider keeps it.
        Json view = *rows[at];
        view.erase("kind");
        content.push_back(view);
    }
    Json result = Json::object();
    result["content"] = content;
    result["totalElements"] = rows.size();
    // Rounded up, so five riders with size 3 make (5 + 2) / 3 = 2 pages.
    result["totalPages"] = (rows.size() + size - 1) / size;
    result["size"] = size;
    result["number"] = page;
    result["numberOfElements"] = content.size();
    return jsonReply(result);
}

// A partial update of whichever record adminRider finds. All checks, those of the single areas
// included, come before the first write, so a refused body changes nothing.
HttpReply SandboxMarketplace::adminUpdateRider(const HttpRequest &request)
{
    // The segments count from 0: admin, delivery, deliveryers, then the id as number 3. The store
    // paths are one segment shorter and use 2.
    const std::optional<qint64> id = idSegment(request, 3);
    const std::optional<Json> body = objectBody(request);
    if (!id || !body)
        return badBody();
    Json *rider = adminRider(*id);
    if (!rider)
        return errorReply(404, "NOT_FOUND", QStringLiteral("Deliveryer %1 does not exist").arg(*id));
    const auto name = body->find("displayName");
    const auto areas = body->find("deliveryAreas");
    const auto enabled = body->find("enabled");
    // Missing and null members pass and mean "leave as it is". An empty displayName is refused, so
    // a rider cannot lose his name here.
    if ((name != body->end() && !name->is_null() && (!name->is_string() || name->get<std::string>().empty()))
        || (areas != body->end() && !areas->is_null() && !areas->is_array())
        || (enabled != body->end() && !enabled->is_null() && !enabled->is_boolean()))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("displayName, deliveryAreas or enabled is malformed"));
    // The list replaces the old one as a whole, after each entry has proved to be text. An empty
    // list is accepted and leaves the rider without areas.
    if (areas != body->end() && areas->is_array()) {
        for (const Json &area : *areas) {
            if (!area.is_string())
                return errorReply(400, "BAD_REQUEST", QStringLiteral("every delivery area is text"));
        }
        (*rider)["deliveryAreas"] = *areas;
    }
    if (name != body->end() && name->is_string())
        (*rider)["displayName"] = *name;
    if (enabled != body->end() && enabled->is_boolean())
        (*rider)["enabled"] = *enabled;
    (*rider)["updatedAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    Q_EMIT logLine(QStringLiteral("  admin updated rider %1").arg(*id));
    Json view = *rider;
    view.erase("kind");
    return jsonReply(view);
}

HttpReply SandboxMarketplace::adminSetRiderStatus(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 3);
    const std::optional<QString> enabled = queryValue(request, "enabled");
    // Only the exact lower-case words count. "True" or "1" is a bad request and is not taken as
    // false.
    if (!id || !enabled || (*enabled != QStringLiteral("true") && *enabled != QStringLiteral("false")))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("enabled must be true or false"));
    Json *rider = adminRider(*id);
    if (!rider)
        return errorReply(404, "NOT_FOUND", QStringLiteral("Deliveryer %1 does not exist").arg(*id));
    (*rider)["enabled"] = *enabled == QStringLiteral("true");
    (*rider)["updatedAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    Q_EMIT logLine(QStringLiteral("  admin set rider %1 enabled %2").arg(*id).arg(*enabled));
    Json view = *rider;
    view.erase("kind");
    return jsonReply(view);
}

HttpReply SandboxMarketplace::adminRevokeRider(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 3);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The deliveryer id must be a whole number"));
    // The same order as in adminRider, so the record removed is the one that updates and the
    // search have been working with.
    for (std::map<qint64, Json> *riders : {&m_riders, &m_adminRiders, &m_riderApplications}) {
        const auto found = riders->find(*id);
        if (found == riders->end())
            continue;
        // Copied before the erase, which destroys the entry found points to. The answer shows the
        // rider as he was last.
        Json view = found->second;
        view.erase("kind");
        riders->erase(found);
        Q_EMIT logLine(QStringLiteral("  admin revoked rider %1").arg(*id));
        return jsonReply(view);
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("Deliveryer %1 does not exist").arg(*id));
}

} // namespace porlu::sandbox

// The pickup-store directory's synchronisation for the administrators: POST /pickup-stores/sync/seven-eleven
// (all 7-ELEVEN stores), /sync/seven-eleven/city (one city, answered as text) and /pickup-stores/check-sync
// (storeType, city), answered from the seeded directory without any outside call: the chain's source is the
// seed itself, so a check finds nothing to change.
namespace porlu::sandbox {

namespace {

const QString kSevenEleven = QStringLiteral("SEVEN_ELEVEN");

} // namespace

// Counts the seeded pickup stores of one type. An empty city means all cities. No value means that
// the directory could not be read as a list, while 0 is a valid count saying that nothing matched,
// so callers must keep the two apart.
std::optional<qint64> SandboxMarketplace::pickupStoresOf(const QString &type, const QString &city, QString *error)
{
    const std::optional<Json> stores = readSeedFile(m_options.seedDir + QStringLiteral("/pickup_stores.json"), error);
    if (!stores || !stores->is_array())
        return std::nullopt;
    qint64 count = 0;
    for (const Json &store : *stores) {
        if (textOf(store, "storeType") == type && (city.isEmpty() || textOf(store, "city") == city))
            ++count;
    }
    return count;
}

HttpReply SandboxMarketplace::syncSevenEleven(const HttpRequest &request)
{
    // Filled by adminAccount when it gives no account, and then returned as it is.
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    QString reason;
    const std::optional<qint64> count = pickupStoresOf(kSevenEleven, QString(), &reason);
    // An unreadable directory is reported inside the JSON, with success false and an errorCode.
    // The city synchronisation and the check answer the same case with a 500.
    if (!count)
        return jsonReply(Json{{"success", false},
                              {"message", QStringLiteral("同步失敗: %1").arg(reason).toStdString()},
                              {"errorCode", "SOURCE_UNAVAILABLE"}});
    // Nothing is fetched or written. The synchronisation consists of this count, the log line and
    // the message, and can be repeated without effect on the directory.
    Q_EMIT logLine(QStringLiteral("  admin synced %1 SEVEN_ELEVEN pickup stores").arg(*count));
    return jsonReply(
        Json{{"success", true}, {"message", QStringLiteral("同步完成，共 %1 間門市").arg(*count).toStdString()}});
}

HttpReply SandboxMarketplace::syncSevenElevenCity(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const QString city = queryValue(request, "city").value_or(QString()).trimmed();
    // Has to be refused here, because pickupStoresOf would take an empty city as all cities and
    // the answer would give the count of the whole directory.
    if (city.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("city is required"));
    QString reason;
    const std::optional<qint64> count = pickupStoresOf(kSevenEleven, city, &reason);
    if (!count)
        return errorReply(500, "INTERNAL_ERROR", QStringLiteral("No pickup stores: %1").arg(reason));
    Q_EMIT logLine(QStringLiteral("  admin synced %1 SEVEN_ELEVEN pickup stores of %2").arg(*count).arg(city));
    // Put together by hand because this answer is plain text, not JSON. The character set is named
    // since the message is Chinese text in UTF-8.
    HttpReply reply;
    reply.status = 200;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = QStringLiteral("%1 同步完成，共 %2 間門市").arg(city).arg(*count).toUtf8();
    return reply;
}

HttpReply SandboxMarketplace::checkPickupSync(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const QString type = queryValue(request, "storeType").value_or(QString()).trimmed();
    // The type is required but not compared with a list of known ones. An unknown type simply
    // matches no store and gives totals of 0.
    if (type.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("storeType is required"));
    // Optional here, unlike in syncSevenElevenCity: without it the check covers all cities.
    const QString city = queryValue(request, "city").value_or(QString()).trimmed();
    QString reason;
    const std::optional<qint64> count = pickupStoresOf(type, city, &reason);
    if (!count)
        return errorReply(500, "INTERNAL_ERROR", QStringLiteral("No pickup stores: %1").arg(reason));
    // Both totals are the same count, which is why the differences are fixed at 0. With 12
    // matching stores both say 12 and needsSync stays false.
    Json result{{"needsSync", false},
                {"newStoresCount", 0},
                {"updatedStoresCount", 0},
                {"closedStoresCount", 0},
                {"databaseTotalCount", *count},
                {"sourceTotalCount", *count},
                {"recommendedAction", "資料已是最新，無需同步"}};
    // Present only when the check was limited to one city, so a client can tell the two kinds of
    // check apart.
    if (!city.isEmpty())
        result["checkedCity"] = city.toStdString();
    return jsonReply(result);
}

} // namespace porlu::sandbox
