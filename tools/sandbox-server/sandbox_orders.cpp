// The buyer's orders of the sandbox: the search of the orders tab, cancel and confirm receipt. Orders live in
// memory, seeded from orders.json, and change status as the buyer acts on them.
#include "sandbox_marketplace.h"

#include "porlu/api/json_parse.h"

#include <QFile>

namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

constexpr qint64 kMaxPageSize = 100;

HttpReply ordersJson(const Json &body, int status = 200)
{
    HttpReply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(api::dumpJson(body));
    return reply;
}

HttpReply ordersError(int status, const char *code, const QString &message)
{
    return ordersJson(Json{{"code", code}, {"message", message.toStdString()}, {"details", nullptr}}, status);
}

std::optional<Json> bodyObject(const HttpRequest &request)
{
    std::optional<Json> body = api::tryParseJson(request.body);
    if (!body || !body->is_object())
        return std::nullopt;
    return body;
}

qint64 integerOr(const Json &object, const char *key, qint64 fallback)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<qint64>() : fallback;
}

QString textAt(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

} // namespace

bool SandboxMarketplace::loadOrderSeed(QString *error)
{
    QFile file(m_options.seedDir + QStringLiteral("/orders.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The seed file orders.json cannot be read");
        return false;
    }
    std::optional<Json> orders = api::tryParseJson(file.readAll());
    if (!orders || !orders->is_array()) {
        if (error)
            *error = QStringLiteral("The seed file orders.json is not a list of orders");
        return false;
    }
    m_orders = std::move(*orders);
    return true;
}

HttpReply SandboxMarketplace::searchBuyerOrders(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return ordersError(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<Json> body = bodyObject(request);
    if (!body)
        return ordersError(400, "BAD_REQUEST", QStringLiteral("The search needs a JSON object"));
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
            && (statuses.isEmpty() || statuses.contains(textAt(order, "status"))))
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
    return ordersJson(result);
}

namespace {

// The buyer's order of that id, or none.
Json *ownOrder(Json &orders, qint64 buyerId, const QString &orderId)
{
    for (Json &order : orders) {
        if (integerOr(order, "buyerId", 0) == buyerId && textAt(order, "id") == orderId)
            return &order;
    }
    return nullptr;
}

} // namespace

HttpReply SandboxMarketplace::cancelBuyerOrder(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return ordersError(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<Json> body = bodyObject(request);
    Json *order = body ? ownOrder(m_orders, claims->userId, textAt(*body, "orderId")) : nullptr;
    if (!order)
        return ordersError(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    if (textAt(*order, "status") != u"PENDING_SHIPMENT")
        return ordersError(400, "ORDER_STATUS_INVALID",
                           QStringLiteral("Only an order pending shipment can be cancelled"));
    (*order)["status"] = "CANCELLED_BY_BUYER";
    (*order)["remark"] = textAt(*body, "reason").toStdString();
    pushEvent(claims->userId, QStringLiteral("ORDER_CANCELLED"), Json{{"orderId", (*order)["id"]}});
    return ordersJson(*order);
}

HttpReply SandboxMarketplace::confirmBuyerOrder(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return ordersError(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<Json> body = bodyObject(request);
    Json *order = body ? ownOrder(m_orders, claims->userId, textAt(*body, "orderId")) : nullptr;
    if (!order)
        return ordersError(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    if (textAt(*order, "status") != u"SHIPPED")
        return ordersError(400, "ORDER_STATUS_INVALID", QStringLiteral("Only a shipped order can be received"));
    (*order)["status"] = "DELIVERY_COMPLETED";
    pushEvent(claims->userId, QStringLiteral("ORDER_COMPLETED"), Json{{"orderId", (*order)["id"]}});
    return ordersJson(Json::object());
}

} // namespace porlu::sandbox
