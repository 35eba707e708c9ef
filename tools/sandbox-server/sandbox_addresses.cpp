// The signed-in account's delivery addresses and the convenience-store search, seeded from
// user_addresses.json (one address book per username) and pickup_stores.json.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Keeps one JSON array of addresses per user id and answers reads and changes from it. addressesOf
// is the way in for every address handler and loads the seed on its first call; storedAddress
// builds each record with the full set of keys, so handlers read "id" and "isDefault" without
// checking for them. Creating, updating or choosing a default address clears the flag on the
// others. The store search shares only the sign-in check and the seed folder: it reads its file
// anew for each request and keeps nothing.
const char *const kStoreTypes[] = {"SEVEN_ELEVEN", "FAMILY_MART", "HILIFE", "OK_MART"};

// The match is exact and case-sensitive. Any other type, the empty one included, is treated as
// home delivery by storedAddress.
bool isStoreType(const QString &type)
{
    for (const char *known : kStoreTypes) {
        if (type == QLatin1String(known))
            return true;
    }
    return false;
}

// Like errorReply but with a "details" member that says what exactly was wrong, next to the
// general message.
HttpReply refused(int status, const char *code, const QString &message, const QString &details)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message.toStdString();
    body["details"] = details.toStdString();
    return jsonReply(body, status);
}

// A text member or none: null, missing and other types all read as none.
std::optional<QString> optionalText(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

bool contains(const Json &store, const char *key, const QString &word)
{
    return textOf(store, key).contains(word, Qt::CaseInsensitive);
}

} // namespace

// Returns the stored array itself, so handlers change the address book in place and have nothing
// to write back.
Json &SandboxMarketplace::addressesOf(const Account &owner)
{
    if (!m_addressSeedRead) {
        // Set before the file is read, so a missing or damaged seed is tried and logged once, not
        // on every request.
        m_addressSeedRead = true;
        QString reason;
        const std::optional<Json> seed =
            readSeedFile(m_options.seedDir + QStringLiteral("/user_addresses.json"), &reason);
        if (seed) {
            for (const Json &book : *seed) {
                const QString username = book.is_object() ? textOf(book, "username") : QString();
                const auto listed = book.is_object() ? book.find("addresses") : book.end();
                // An entry that isn't an object was given end() above, so this one test drops it
                // along with books that lack an address list.
                if (listed == book.end() || !listed->is_array())
                    continue;
                // The seed names owners by username while the books are kept by user id, so each
                // one is matched against the accounts. A book for an unknown username is dropped.
                for (const auto &entry : m_accounts) {
                    if (entry.second.username != username)
                        continue;
                    Json addresses = Json::array();
                    // Taken by value because the record is moved into storedAddress below.
                    for (Json address : *listed) {
                        // A seeded address keeps its own id, which the seeded orders name.
                        const qint64 id = integerOf(address, "id").value_or(m_nextAddressId);
                        // Keeps the counter above every id seen so far. With the counter at 5, a
                        // seeded id 9 moves it to 10; a following address without an id takes 10
                        // and moves it to 11, while a seeded id 3 leaves it alone.
                        m_nextAddressId = std::max(m_nextAddressId, id + 1);
                        addresses.push_back(storedAddress(std::move(address), entry.first, id));
                    }
                    // Replaces the whole book, so of two seed entries with the same username the
                    // later one counts.
                    m_userAddresses[entry.first] = std::move(addresses);
                }
            }
        } else {
            Q_EMIT logLine(QStringLiteral("  no seeded addresses: %1").arg(reason));
        }
    }
    // An account without a seeded book gets a null entry here, which becomes an empty array;
    // listing then answers [] and not null.
    Json &addresses = m_userAddresses[owner.id];
    if (!addresses.is_array())
        addresses = Json::array();
    return addresses;
}

// The record as the server keeps it: every key of an address, the server's own fields filled in.
Json SandboxMarketplace::storedAddress(Json given, qint64 userId, qint64 id) const
{
    // Taken once so that a new record's two times are equal. updateUserAddress puts the older
    // creation time back afterwards.
    const std::string stamp = isoTime(now());
    Json address = Json::object();
    address["id"] = id;
    address["userId"] = userId;
    for (const char *key : {"recipientName", "recipientPhone", "postalCode", "city", "district", "detailedAddress"})
        address[key] = textOf(given, key).toStdString();
    // These are copied with whatever JSON type they came in, so coordinates may stay numbers. A
    // missing one is stored as null, which keeps the set of keys the same for every record.
    for (const char *key :
         {"remark", "longitude", "latitude", "serviceType", "storeName", "storeCode", "storeAddress"}) {
        const auto found = given.find(key);
        address[key] = found == given.end() ? Json() : *found;
    }
    const auto isDefault = given.find("isDefault");
    // get<bool> throws on other types, so the type is tested first and anything but a true boolean
    // reads as false.
    address["isDefault"] = isDefault != given.end() && isDefault->is_boolean() && isDefault->get<bool>();
    address["isActive"] = true;
    address["createdAt"] = stamp;
    address["updatedAt"] = stamp;
    const QString type = textOf(given, "serviceType");
    // Both flags follow from serviceType and ignore what the client sent: "HILIFE" gives false
    // here and true for store pickup, an empty type the reverse.
    address["homeDelivery"] = !isStoreType(type);
    address["convenienceStorePickup"] = isStoreType(type);
    const auto full = given.find("fullAddress");
    // Without a full address as text, the detailed one stands in. The Json(...) wrapper makes the
    // fallback a value of the same type as the other branch.
    address["fullAddress"] = full != given.end() && full->is_string() ? *full : Json(address["detailedAddress"]);
    return address;
}

HttpReply SandboxMarketplace::listUserAddresses(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    return jsonReply(addressesOf(*owner));
}

HttpReply SandboxMarketplace::createUserAddress(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    if (textOf(*body, "recipientName").isEmpty())
        return refused(400, "BAD_REQUEST", QStringLiteral("Invalid address"), QStringLiteral("A recipient is needed"));
    const QString type = textOf(*body, "serviceType");
    // A home delivery address passes without a store; a pickup address needs both the code and the
    // name.
    if (isStoreType(type) && (textOf(*body, "storeCode").isEmpty() || textOf(*body, "storeName").isEmpty()))
        return refused(400, "BAD_REQUEST", QStringLiteral("Invalid address"),
                       QStringLiteral("A pickup address needs its store"));
    // Has to come before the id is taken: the first call reads the seed and raises
    // m_nextAddressId, and an id drawn earlier could equal a seeded one.
    Json &addresses = addressesOf(*owner);
    Json address = storedAddress(*body, owner->id, m_nextAddressId++);
    // The first address is the default one.
    if (addresses.empty())
        address["isDefault"] = true;
    // The other flags are cleared while the new record is still outside the array, so its own flag
    // survives.
    if (address["isDefault"].get<bool>()) {
        for (Json &other : addresses)
            other["isDefault"] = false;
    }
    addresses.push_back(address);
    Q_EMIT logLine(QStringLiteral("  address %1 saved").arg(address["id"].get<qint64>()));
    return jsonReply(address);
}

HttpReply SandboxMarketplace::updateUserAddress(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> id = integerOf(*body, "id");
    Json &addresses = addressesOf(*owner);
    for (Json &address : addresses) {
        // Without a readable id no entry can match, and the request ends in the 404 below.
        if (!id || address["id"].get<qint64>() != *id)
            continue;
        const bool wasDefault = address["isDefault"].get<bool>();
        // An update replaces the record as a whole: a field left out of the body is not carried
        // over from the old one. Only the id, the owner and the creation time stay.
        Json updated = storedAddress(*body, owner->id, *id);
        updated["createdAt"] = address["createdAt"];
        // The clearing loop also touches the old version of this record, which doesn't matter
        // because it is overwritten right after.
        if (updated["isDefault"].get<bool>() && !wasDefault) {
            for (Json &other : addresses)
                other["isDefault"] = false;
        }
        address = updated;
        return jsonReply(address);
    }
    return refused(404, "NOT_FOUND", QStringLiteral("Address not found"), QStringLiteral("No such address"));
}

HttpReply SandboxMarketplace::setDefaultUserAddress(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    Json &addresses = addressesOf(*owner);
    // Points into the array, which is sound because the loop below changes members but never the
    // array's length.
    Json *chosen = nullptr;
    for (Json &address : addresses) {
        if (id && address["id"].get<qint64>() == *id)
            chosen = &address;
    }
    if (!chosen)
        return refused(404, "NOT_FOUND", QStringLiteral("Address not found"), QStringLiteral("No such address"));
    // Compares positions in the array, not ids, so exactly one address ends up as the default.
    for (Json &address : addresses)
        address["isDefault"] = &address == chosen;
    return jsonReply(*chosen);
}

HttpReply SandboxMarketplace::deleteUserAddress(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    Json &addresses = addressesOf(*owner);
    for (auto it = addresses.begin(); it != addresses.end(); ++it) {
        if (id && (*it)["id"].get<qint64>() == *id) {
            // The loop must not go on with the erased iterator, so the method returns at once.
            addresses.erase(it);
            return jsonReply(Json::object());
        }
    }
    return refused(404, "NOT_FOUND", QStringLiteral("Address not found"), QStringLiteral("No such address"));
}

HttpReply SandboxMarketplace::searchPickupStores(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    QString reason;
    // Read on each request, so a changed file takes effect without a restart.
    const std::optional<Json> stores = readSeedFile(m_options.seedDir + QStringLiteral("/pickup_stores.json"), &reason);
    if (!stores || !stores->is_array())
        return errorReply(500, "INTERNAL_ERROR", QStringLiteral("No pickup stores: %1").arg(reason));
    const std::optional<QString> type = optionalText(*body, "storeType");
    const std::optional<QString> code = optionalText(*body, "storeCode");
    const std::optional<QString> city = optionalText(*body, "city");
    const std::optional<QString> district = optionalText(*body, "district");
    const std::optional<QString> keyword = optionalText(*body, "keyword");
    Json content = Json::array();
    for (const Json &store : *stores) {
        if (type && textOf(store, "storeType") != *type)
            continue;
        // A store code is decisive: when given, city, district and keyword are not looked at. An
        // empty one counts as not given.
        if (code && !code->isEmpty()) {
            if (textOf(store, "storeCode") != *code)
                continue;
        } else {
            if (city && !city->isEmpty() && textOf(store, "city") != *city)
                continue;
            if (district && !district->isEmpty() && textOf(store, "district") != *district)
                continue;
            // The keyword may be in the name or in the address, with capitals ignored. One made
            // only of spaces filters nothing.
            if (keyword && !keyword->trimmed().isEmpty() && !contains(store, "storeName", keyword->trimmed())
                && !contains(store, "storeAddress", keyword->trimmed()))
                continue;
        }
        content.push_back(store);
    }
    // The admin directory pages by the body's page (from 1) and size; without them the whole match answers.
    const auto pageKey = body->find("page");
    const auto sizeKey = body->find("size");
    // One of the two keys is enough to ask for pages, and an explicit null counts as absent.
    const bool paged =
        (pageKey != body->end() && !pageKey->is_null()) || (sizeKey != body->end() && !sizeKey->is_null());
    if (paged) {
        // Refuses values such as "2" as text or 1.5, which would otherwise fall back to the
        // defaults unnoticed.
        if ((pageKey != body->end() && !pageKey->is_null() && !pageKey->is_number_integer())
            || (sizeKey != body->end() && !sizeKey->is_null() && !sizeKey->is_number_integer()))
            return errorReply(400, "BAD_REQUEST", QStringLiteral("page and size are whole numbers"));
        const qint64 number = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
        // Held between 1 and 100, so 0 becomes 1 and 500 becomes 100. The lower bound also keeps
        // the division for totalPages from dividing by zero.
        const qint64 perPage = std::clamp<qint64>(integerOf(*body, "size").value_or(20), 1, 100);
        const auto total = static_cast<qint64>(content.size());
        // With 45 matches and 20 a page, page 3 starts at 40 and holds 5 entries. Page 4 would
        // start at 60 but is held at 45, so it comes back empty.
        const qint64 from = std::min<qint64>(total, (number - 1) * perPage);
        Json slice = Json::array();
        for (qint64 at = from; at < std::min<qint64>(total, from + perPage); ++at)
            slice.push_back(content[static_cast<size_t>(at)]);
        Json page = Json::object();
        page["totalElements"] = total;
        // Rounds up: 45 matches at 20 a page give 64 / 20 = 3, and no matches give 19 / 20 = 0.
        page["totalPages"] = (total + perPage - 1) / perPage;
        page["size"] = perPage;
        page["number"] = number;
        // The slice is measured here and for "empty" before it is moved into the page below;
        // afterwards it would no longer hold its entries.
        page["numberOfElements"] = slice.size();
        page["first"] = number == 1;
        page["last"] = from + perPage >= total;
        page["empty"] = slice.empty();
        page["content"] = std::move(slice);
        return jsonReply(page);
    }
    // Taken before the content is moved away. This answer holds every match on one page numbered
    // 0, while the paged form counts from 1, and its "size" stays 20 even when more stores match.
    const auto size = static_cast<qint64>(content.size());
    Json page = Json::object();
    page["totalElements"] = size;
    page["totalPages"] = size > 0 ? 1 : 0;
    page["size"] = 20;
    page["number"] = 0;
    page["numberOfElements"] = size;
    page["first"] = true;
    page["last"] = true;
    page["empty"] = size == 0;
    page["content"] = std::move(content);
    return jsonReply(page);
}

} // namespace porlu::sandbox
