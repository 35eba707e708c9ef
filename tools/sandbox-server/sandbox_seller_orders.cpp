// The seller's side of the orders: the counters of the seller workspace's dashboard.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QSet>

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

} // namespace porlu::sandbox
