// The buyer's orders of the sandbox: the search of the orders tab, cancel and confirm receipt. Orders live in
// memory, seeded from orders.json, and change status as the buyer acts on them.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"


namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

constexpr qint64 kMaxPageSize = 100;

qint64 integerOr(const Json &object, const char *key, qint64 fallback)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<qint64>() : fallback;
}

} // namespace

bool SandboxMarketplace::loadOrderSeed(QString *error)
{
    QString reason;
    std::optional<Json> orders = readSeedFile(m_options.seedDir + QStringLiteral("/orders.json"), &reason);
    if (!orders) {
        if (error)
            *error = reason;
        return false;
    }
    m_orders = std::move(*orders);
    return true;
}

HttpReply SandboxMarketplace::searchBuyerOrders(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The search needs a JSON object"));
    const qint64 page = std::max<qint64>(0, integerOr(*body, "page", 0));
    const qint64 size = std::clamp<qint64>(integerOr(*body, "size", 10), 1, kMaxPageSize);
    QStringList statuses;
    const auto status = body->find("status");
    if (status != body->end() && status->is_array()) {
        for (const Json &value : *status) {
            if (value.is_string())
                statuses << QString::fromStdString(value.get<std::string>());
        }
    }
    // The signed-in buyer's own orders only, whatever buyer the search names.
    QList<const Json *> matches;
    for (const Json &order : m_orders) {
        if (integerOr(order, "buyerId", 0) == claims->userId
            && (statuses.isEmpty() || statuses.contains(textOf(order, "status"))))
            matches.append(&order);
    }
    const qint64 total = matches.size();
    Json content = Json::array();
    for (qint64 i = page * size; i < std::min(total, (page + 1) * size); ++i)
        content.push_back(*matches[static_cast<qsizetype>(i)]);
    const qint64 totalPages = (total + size - 1) / size;
    Json result = Json::object();
    result["numberOfElements"] = content.size();
    result["content"] = std::move(content);
    result["totalElements"] = total;
    result["totalPages"] = totalPages;
    result["size"] = size;
    result["number"] = page;
    result["first"] = page == 0;
    result["last"] = page + 1 >= totalPages;
    result["empty"] = result["numberOfElements"] == 0;
    return jsonReply(result);
}

namespace {

// The buyer's order of that id, or none.
Json *ownOrder(Json &orders, qint64 buyerId, const QString &orderId)
{
    for (Json &order : orders) {
        if (integerOr(order, "buyerId", 0) == buyerId && textOf(order, "id") == orderId)
            return &order;
    }
    return nullptr;
}

} // namespace

HttpReply SandboxMarketplace::cancelBuyerOrder(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<Json> body = objectBody(request);
    Json *order = body ? ownOrder(m_orders, claims->userId, textOf(*body, "orderId")) : nullptr;
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    if (textOf(*order, "status") != u"PENDING_SHIPMENT")
        return errorReply(400, "ORDER_STATUS_INVALID",
                           QStringLiteral("Only an order pending shipment can be cancelled"));
    (*order)["status"] = "CANCELLED_BY_BUYER";
    (*order)["remark"] = textOf(*body, "reason").toStdString();
    pushEvent(claims->userId, QStringLiteral("ORDER_CANCELLED"), Json{{"orderId", (*order)["id"]}});
    return jsonReply(*order);
}

HttpReply SandboxMarketplace::confirmBuyerOrder(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<Json> body = objectBody(request);
    Json *order = body ? ownOrder(m_orders, claims->userId, textOf(*body, "orderId")) : nullptr;
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    if (textOf(*order, "status") != u"SHIPPED")
        return errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("Only a shipped order can be received"));
    (*order)["status"] = "DELIVERY_COMPLETED";
    pushEvent(claims->userId, QStringLiteral("ORDER_COMPLETED"), Json{{"orderId", (*order)["id"]}});
    return jsonReply(Json::object());
}

} // namespace porlu::sandbox
