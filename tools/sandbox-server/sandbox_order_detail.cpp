// One buyer order in full, the answer to a partial-refund offer and the buyer's dispute search of the
// sandbox. The order detail carries the order's lines, store and delivery; it lists the server's actions of a
// received order, and for the other statuses none, so the program offers the buttons of the order's status.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QUrl>

namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

// The order id segment at `index` after the API prefix, decoded; empty when absent.
QString textSegment(const HttpRequest &request, qsizetype index)
{
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    return index < segments.size() ? QUrl::fromPercentEncoding(segments[index]) : QString();
}

Json *buyersOrder(Json &orders, qint64 buyerId, const QString &orderId)
{
    for (Json &order : orders) {
        if (integerOf(order, "buyerId") == buyerId && textOf(order, "id") == orderId)
            return &order;
    }
    return nullptr;
}

} // namespace

HttpReply SandboxMarketplace::buyerOrderDetail(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    const Json *order = buyersOrder(m_orders, claims->userId, textSegment(request, 2));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const QString id = textOf(*order, "id");
    Json result = Json::object();
    result["order"] = orderView(*order);
    result["orderItems"] = result["order"].value("orderItems", Json::array());
    if (const auto delivery = m_deliveryDetails.find(id); delivery != m_deliveryDetails.end()) {
        result["deliveryDetail"] = delivery->second;
        result["order"]["deliveryDetail"] = delivery->second;
    }
    result["availableActions"] = Json::array();
    result["blockedActions"] = Json::array();
    // A received order: its receipt is confirmed, so only a return within the allowed period is left to ask.
    if (textOf(*order, "status") == u"DELIVERY_COMPLETED") {
        result["availableActions"].push_back(Json{{"code", "REQUEST_RETURN"},
                                                  {"endpoint", "/api/orders/" + id.toStdString() + "/return"},
                                                  {"method", "POST"}});
    }
    attachReturnRecord(result, id);
    return jsonReply(result);
}

HttpReply SandboxMarketplace::respondBuyerRefundOffer(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    Json *order = buyersOrder(m_orders, claims->userId, textSegment(request, 1));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const std::optional<Json> body = objectBody(request);
    if (!body || !body->contains("accepted") || !(*body)["accepted"].is_boolean())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The answer needs \"accepted\" true or false"));
    if (textOf(*order, "status") != u"REFUND_NO_RETURN_PARTIAL_OFFERED")
        return errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("The order has no refund offer"));
    (*order)["status"] = (*body)["accepted"].get<bool>() ? "REFUNDED" : "DISPUTE_OPENED";
    pushEvent(claims->userId, QStringLiteral("ORDER_STATUS_CHANGED"), Json{{"orderId", (*order)["id"]}});
    return jsonReply(Json::object());
}

HttpReply SandboxMarketplace::searchBuyerDisputes(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    if (!objectBody(request))
        return badBody();
    // The sandbox holds no disputes of its own.
    Json page = Json::object();
    page["content"] = Json::array();
    page["numberOfElements"] = 0;
    page["totalElements"] = 0;
    page["totalPages"] = 0;
    page["first"] = true;
    page["last"] = true;
    page["empty"] = true;
    return jsonReply(page);
}

} // namespace porlu::sandbox
