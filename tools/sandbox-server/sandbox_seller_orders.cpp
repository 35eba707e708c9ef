// The seller's side of the orders: the counters of the seller workspace's dashboard, the seller's order
// search, shipping an order pending shipment through a carrier or by platform delivery, and the seller's
// cancellation. Every change is pushed to
// the buyer's and the seller's event streams.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

// On its way to the buyer: shipped, or with a rider and not yet delivered.
bool isUnderway(const QString &status)
{
    static const QSet<QString> underway{
        QStringLiteral("SHIPPED"),
        QStringLiteral("DELIVERY_ASSIGNING"),
        QStringLiteral("DELIVERY_ASSIGNED"),
        QStringLiteral("DELIVERY_EN_ROUTE_TO_PICKUP"),
        QStringLiteral("DELIVERY_PICKUP_DELAYED"),
        QStringLiteral("DELIVERY_PICKED_UP"),
        QStringLiteral("DELIVERY_EN_ROUTE_TO_BUYER"),
        QStringLiteral("DELIVERY_DELIVERY_DELAYED"),
        QStringLiteral("DELIVERY_FAILED"),
        QStringLiteral("DELIVERY_RETURNING"),
    };
    return underway.contains(status);
}

qint64 sellerOrderParty(const Json &order, const char *key)
{
    return integerOf(order, key).value_or(0);
}

// The order of that id among all, or null.
Json *sellerOrderById(Json &orders, const QString &orderId)
{
    for (Json &order : orders) {
        if (textOf(order, "id") == orderId)
            return &order;
    }
    return nullptr;
}

HttpReply sellerOrderNotFound()
{
    return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
}

} // namespace

HttpReply SandboxMarketplace::sellerOrderStats(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    qint64 pending = 0;
    qint64 underway = 0;
    qint64 total = 0;
    for (const Json &order : m_orders) {
        if (integerOf(order, "sellerId") != claims->userId)
            continue;
        ++total;
        const QString status = textOf(order, "status");
        if (status == QStringLiteral("PENDING_SHIPMENT"))
            ++pending;
        else if (isUnderway(status))
            ++underway;
    }
    Json result = Json::object();
    result["pendingOrders"] = pending;
    result["inProgressOrders"] = underway;
    result["totalOrders"] = total;
    return jsonReply(result);
}

// The signed-in seller's own order pending shipment, for a shipment; `refusal` is set when there is none.
Json *SandboxMarketplace::orderToShip(const HttpRequest &request, const Json &body, HttpReply *refusal)
{
    Json *order = sellerOrderById(m_orders, textOf(body, "orderId"));
    const std::optional<TokenClaims> claims = bearer(request);
    if (!order || !claims || sellerOrderParty(*order, "sellerId") != claims->userId) {
        *refusal = sellerOrderNotFound();
        return nullptr;
    }
    if (textOf(*order, "status") != u"PENDING_SHIPMENT") {
        *refusal =
            errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("Only an order pending shipment can be shipped"));
        return nullptr;
    }
    return order;
}

void SandboxMarketplace::pushToBothParties(const Json &order, const QString &type)
{
    const Json data{{"orderId", order["id"]}};
    pushEvent(sellerOrderParty(order, "buyerId"), type, data);
    pushEvent(sellerOrderParty(order, "sellerId"), type, data);
}

// The seller hands one of their orders pending shipment to a carrier.
Json SandboxMarketplace::sellerOrderView(const Json &order) const
{
    Json view = orderView(order);
    const auto buyer = m_accounts.find(sellerOrderParty(order, "buyerId"));
    if (buyer != m_accounts.end()) {
        view["buyerUsername"] = buyer->second.username.toStdString();
        const QString nickname = textOf(buyer->second.user, "nickname");
        if (!view.contains("buyerName") && !nickname.isEmpty())
            view["buyerName"] = nickname.toStdString();
    }
    return view;
}

HttpReply SandboxMarketplace::searchSellerOrders(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The search needs a JSON object"));
    constexpr qint64 kSellerSearchMaxSize = 100;
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(20), 1, kSellerSearchMaxSize);
    const QStringList statuses = searchStatuses(*body);
    // The signed-in seller's own orders only.
    QList<const Json *> matches;
    for (const Json &order : m_orders) {
        if (sellerOrderParty(order, "sellerId") == claims->userId
            && (statuses.isEmpty() || statuses.contains(textOf(order, "status"))))
            matches.append(&order);
    }
    return jsonReply(orderSearchPage(std::move(matches), page - 1, size, true));
}

HttpReply SandboxMarketplace::shipOrderLogistics(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    static const char *const carriers[] = {
        "BLACK_CAT",    "HCT",         "KERRY",  "SF_EXPRESS", "HOME_DELIVERY_EXPRESS", "TAIWAN_HOME_DELIVERY",
        "SEVEN_ELEVEN", "FAMILY_MART", "HILIFE", "OK_MART",    "CHUNGHWA_POST",         "OTHER"};
    const QString carrier = textOf(*body, "shippingCompany");
    if (std::none_of(std::begin(carriers), std::end(carriers),
                     [&carrier](const char *known) { return carrier == QLatin1String(known); }))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("shippingCompany must name a carrier"));
    HttpReply refusal;
    Json *order = orderToShip(request, *body, &refusal);
    if (!order)
        return refusal;
    const QString orderId = textOf(*order, "id");
    const QString tracking = textOf(*body, "trackingNumber").trimmed();
    (*order)["status"] = "SHIPPED";
    (*order)["shippingCompany"] = carrier.toStdString();
    if (!tracking.isEmpty())
        (*order)["trackingNumber"] = tracking.toStdString();
    (*order)["updatedAt"] = isoTime(now());
    (*order)["version"] = integerOf(*order, "version").value_or(1) + 1;
    if (const auto delivery = m_deliveryDetails.find(orderId); delivery != m_deliveryDetails.end()) {
        delivery->second["status"] = "DELIVERING";
        if (!tracking.isEmpty())
            delivery->second["trackingNumber"] = tracking.toStdString();
        delivery->second["updatedAt"] = isoTime(now());
    }
    pushToBothParties(*order, QStringLiteral("ORDER_SHIPPED"));
    Q_EMIT logLine(QStringLiteral("  order %1 shipped").arg(orderId));
    return jsonReply(Json::object());
}

// The seller hands one of their orders pending shipment to the platform's riders: it waits for one.
HttpReply SandboxMarketplace::shipOrderPlatform(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    HttpReply refusal;
    Json *order = orderToShip(request, *body, &refusal);
    if (!order)
        return refusal;
    const QString orderId = textOf(*order, "id");
    (*order)["status"] = "DELIVERY_ASSIGNING";
    (*order)["shippingCompany"] = "PLATFORM_DELIVERY";
    (*order)["updatedAt"] = isoTime(now());
    (*order)["version"] = integerOf(*order, "version").value_or(1) + 1;
    pushToBothParties(*order, QStringLiteral("ORDER_SHIPPED"));
    Q_EMIT logLine(QStringLiteral("  order %1 handed to platform delivery").arg(orderId));
    return jsonReply(Json::object());
}

// One endpoint cancels for both parties: the order's buyer as before, its seller while it waits for shipment.
HttpReply SandboxMarketplace::cancelOrder(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<Json> body = objectBody(request);
    Json *order = body ? sellerOrderById(m_orders, textOf(*body, "orderId")) : nullptr;
    if (!order || sellerOrderParty(*order, "sellerId") != claims->userId
        || sellerOrderParty(*order, "buyerId") == claims->userId)
        return cancelBuyerOrder(request);
    if (textOf(*order, "status") != u"PENDING_SHIPMENT")
        return errorReply(400, "ORDER_STATUS_INVALID",
                          QStringLiteral("Only an order pending shipment can be cancelled"));
    (*order)["status"] = "CANCELLED_BY_SELLER";
    (*order)["remark"] = textOf(*body, "reason").toStdString();
    (*order)["cancelledAt"] = isoTime(now());
    (*order)["updatedAt"] = isoTime(now());
    (*order)["version"] = integerOf(*order, "version").value_or(1) + 1;
    pushToBothParties(*order, QStringLiteral("ORDER_CANCELLED"));
    Q_EMIT logLine(QStringLiteral("  order %1 cancelled by its seller").arg(textOf(*order, "id")));
    return jsonReply(orderView(*order));
}

} // namespace porlu::sandbox
