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

constexpr qint64 kAdminStoresMaxPage = 100;
const char *const kAdminStoreTexts[] = {"name", "description", "address", "phone", "email", "businessHours"};

// A store as the admin answers show it: the seller's id as the store's id.
Json adminStoreView(const Json &store)
{
    Json view = store;
    view["id"] = integerOf(store, "sellerId").value_or(0);
    view.erase("sellerId");
    return view;
}

// A body member that is there but of the wrong kind makes the request a bad one.
bool adminStoreWrongKind(const Json &body, const char *key, bool (Json::*kind)() const noexcept)
{
    const auto found = body.find(key);
    return found != body.end() && !found->is_null() && !((*found).*kind)();
}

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
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(10), 1, kAdminStoresMaxPage);
    const auto active = body->find("isActive");
    QList<const Json *> rows;
    for (const Json &store : m_stores) {
        if (active != body->end() && !active->is_null()) {
            const auto own = store.find("isActive");
            if (own == store.end() || !own->is_boolean() || own->get<bool>() != active->get<bool>())
                continue;
        }
        if (start || end) {
            const QDateTime created = QDateTime::fromString(textOf(store, "createdAt"), Qt::ISODateWithMs);
            if (!created.isValid() || (start && created < *start) || (end && created > *end))
                continue;
        }
        rows.append(&store);
    }
    Json content = Json::array();
    const qint64 from = page - 1 > rows.size() ? rows.size() : (page - 1) * size;
    for (qint64 at = from; at < std::min<qint64>(rows.size(), from + size); ++at)
        content.push_back(withOrigin(adminStoreView(*rows[at])));
    Json result = Json::object();
    result["content"] = content;
    result["totalElements"] = rows.size();
    result["totalPages"] = (rows.size() + size - 1) / size;
    result["size"] = size;
    result["number"] = page;
    result["numberOfElements"] = content.size();
    return jsonReply(result);
}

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
    const bool taken = std::any_of(m_stores.begin(), m_stores.end(),
                                   [&owner](const Json &store) { return integerOf(store, "sellerId") == owner; });
    if (taken)
        return errorReply(409, "CONFLICT", QStringLiteral("User %1 already has a store").arg(*owner));
    Json store = {{"sellerId", *owner}, {"productCount", 0}, {"rating", 0.0}};
    for (const char *key : kAdminStoreTexts) {
        if (adminStoreWrongKind(*storeBody, key, &Json::is_string))
            return errorReply(400, "BAD_REQUEST", QStringLiteral("%1 must be text").arg(QLatin1String(key)));
        store[key] = textOf(*storeBody, key).toStdString();
    }
    if (textOf(store, "name").trimmed().isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The store needs a name"));
    const auto active = body->find("isActive");
    store["isActive"] = active == body->end() || active->is_null() ? true : active->get<bool>();
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    store["createdAt"] = now.toStdString();
    store["updatedAt"] = now.toStdString();
    m_stores.push_back(store);
    return jsonReply(withOrigin(adminStoreView(store)));
}

HttpReply SandboxMarketplace::adminUpdateStore(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 2);
    const std::optional<Json> body = objectBody(request);
    if (!id || !body)
        return badBody();
    for (const char *key : kAdminStoreTexts) {
        if (adminStoreWrongKind(*body, key, &Json::is_string))
            return errorReply(400, "BAD_REQUEST", QStringLiteral("%1 must be text").arg(QLatin1String(key)));
    }
    if (adminStoreWrongKind(*body, "isActive", &Json::is_boolean))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("isActive must be true or false"));
    for (Json &store : m_stores) {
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
        return jsonReply(withOrigin(adminStoreView(store)));
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("Store %1 does not exist").arg(*id));
}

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
        return jsonReply(withOrigin(adminStoreView(store)));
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
    m_stores.erase(found);
    HttpReply reply;
    reply.status = 204;
    reply.contentType.clear();
    return reply;
}

} // namespace porlu::sandbox
