// The buyer's after-sales requests of the sandbox: a return request of a delivered order, the return shipment
// of an approved return, and a dispute about a rejected one. Each moves the order to its next status.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QSet>
#include <QUrl>

namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

// Counts different addresses, after repeats are dropped. The refusal texts below spell out the 5.
constexpr int kMaxEvidenceImages = 5;

// The order id segment at `index` after the API prefix, decoded; empty when absent.
QString orderIdSegment(const HttpRequest &request, qsizetype index)
{
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    return index < segments.size() ? QUrl::fromPercentEncoding(segments[index]) : QString();
}

// Gives null for an unknown id and for another buyer's order alike, so both are answered with 404.
// The pointer leads into the stored orders, and the callers change the status through it.
Json *ownReturnOrder(Json &orders, qint64 buyerId, const QString &orderId)
{
    for (Json &order : orders) {
        if (integerOf(order, "buyerId") == buyerId && textOf(order, "id") == orderId)
            return &order;
    }
    return nullptr;
}

// The body's "imageUrls": a list of at most five texts, each kept once; none when it is anything else.
std::optional<Json> evidenceImages(const Json &body)
{
    // No images is a valid answer and gives an empty list; an empty optional is kept for a
    // refusal. Callers must test the optional, not the size of the list.
    Json urls = Json::array();
    if (!body.contains("imageUrls") || body["imageUrls"].is_null())
        return urls;
    if (!body["imageUrls"].is_array())
        return std::nullopt;
    QSet<QString> seen;
    for (const Json &url : body["imageUrls"]) {
        if (!url.is_string())
            return std::nullopt;
        const QString text = QString::fromStdString(url.get<std::string>());
        // The first of equal addresses keeps its place: a, b, a becomes a, b. The limit is applied
        // after this, so six entries with one repeat still pass.
        if (!seen.contains(text)) {
            seen.insert(text);
            urls.push_back(url);
        }
    }
    if (urls.size() > kMaxEvidenceImages)
        return std::nullopt;
    return urls;
}

} // namespace

// Opens a return: the record is stored under the order's id and the order moves to
// RETURN_REQUESTED, the status in which processReturn lets the seller decide. The checks all come
// before the first write, so a refused request changes nothing.
HttpReply SandboxMarketplace::requestOrderReturn(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    Json *order = ownReturnOrder(m_orders, claims->userId, orderIdSegment(request, 1));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    static const QStringList reasons{QStringLiteral("NOT_AS_DESCRIBED"), QStringLiteral("DAMAGED_OR_DEFECTIVE"),
                                     QStringLiteral("WRONG_OR_MISSING_ITEM"),
                                     QStringLiteral("NOT_DELIVERED_OR_UNCLAIMABLE"), QStringLiteral("OTHER")};
    const QString reason = textOf(*body, "reason");
    // Compared exactly, case included: "OTHER" is known, "other" is not.
    if (!reasons.contains(reason))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The return needs one of the known reasons"));
    const QString description = textOf(*body, "description").trimmed();
    if (description.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The return needs a description"));
    const std::optional<Json> images = evidenceImages(*body);
    if (!images)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("At most 5 evidence image addresses, as texts"));
    // The status moves on below, so sending the same request again is refused here instead of
    // replacing the record.
    if (textOf(*order, "status") != u"DELIVERY_COMPLETED")
        return errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("Only a delivered order can be returned"));
    // One time for the record and the order, so requestedAt and both updatedAt members agree.
    const std::string at = isoTime(now());
    Json record = Json::object();
    record["id"] = (QStringLiteral("R") + textOf(*order, "id")).toStdString();
    record["buyerId"] = claims->userId;
    record["sellerId"] = integerOf(*order, "sellerId").value_or(0);
    record["reason"] = reason.toStdString();
    record["description"] = description.toStdString();
    record["imageUrls"] = *images;
    record["requestedAt"] = at;
    record["updatedAt"] = at;
    // Assigned whole, so a record already held for this order, such as a seeded one, is replaced
    // and not merged.
    m_returnRecords[textOf(*order, "id")] = record;
    (*order)["status"] = "RETURN_REQUESTED";
    (*order)["updatedAt"] = at;
    pushEvent(claims->userId, QStringLiteral("ORDER_STATUS_CHANGED"), Json{{"orderId", (*order)["id"]}});
    return jsonReply(record);
}

// Takes the buyer's shipment of an approved return. processReturn leads to this status through
// RETURN_REQUIRED, and the order then moves to RETURN_SHIPPED_BY_BUYER, where the seller is
// offered to confirm the receipt.
HttpReply SandboxMarketplace::updateOrderReturnShipping(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    Json *order = ownReturnOrder(m_orders, claims->userId, orderIdSegment(request, 1));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString trackingNumber = textOf(*body, "trackingNumber").trimmed();
    const QString company = textOf(*body, "shippingCompany").trimmed();
    // Both texts are trimmed first, so a carrier or number made of blanks counts as missing.
    if (trackingNumber.isEmpty() || company.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The shipment needs a carrier and a tracking number"));
    if (body->contains("remark") && !(*body)["remark"].is_null() && !(*body)["remark"].is_string())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The note is a text or null"));
    if (textOf(*order, "status") != u"RETURN_APPROVED")
        return errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("The return has not been approved"));
    const std::string at = isoTime(now());
    // The record is extended in place, which keeps the return address and reply written by
    // processReturn. If the order has no record yet, operator[] adds a null one and the next lines
    // turn it into an object.
    Json &record = m_returnRecords[textOf(*order, "id")];
    if (!record.is_object())
        record = Json::object();
    record["trackingNumber"] = trackingNumber.toStdString();
    record["shippingCompany"] = company.toStdString();
    record["shippedAt"] = at;
    record["updatedAt"] = at;
    (*order)["status"] = "RETURN_SHIPPED_BY_BUYER";
    (*order)["updatedAt"] = at;
    pushEvent(claims->userId, QStringLiteral("ORDER_STATUS_CHANGED"), Json{{"orderId", (*order)["id"]}});
    // The answer is an empty object, unlike requestOrderReturn, which sends the record back.
    return jsonReply(Json::object());
}

// Lets the buyer contest a rejected return. The order is named in the body, not in the path as in
// the two methods above, so the body has to be read before the order can be looked up.
HttpReply SandboxMarketplace::createBuyerDispute(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json *order = ownReturnOrder(m_orders, claims->userId, textOf(*body, "orderId"));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const QString description = textOf(*body, "description").trimmed();
    // Measured after trimming, in UTF-16 units: 1000 pass, 1001 are refused.
    if (description.isEmpty() || description.size() > 1000)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The dispute needs a description of at most 1000"));
    const std::optional<Json> images = evidenceImages(*body);
    if (!images)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("At most 5 evidence image addresses, as texts"));
    // RETURN_REJECTED is what processReturn sets on a rejection. The order leaves it below, so a
    // second dispute about the same rejection is refused.
    if (textOf(*order, "status") != u"RETURN_REJECTED")
        return errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("Only a rejected return can be disputed"));
    const std::string at = isoTime(now());
    Json dispute = Json::object();
    // A dispute is addressed by its order's id: the seller's reply goes to the order's, the judgement to the listed.
    dispute["id"] = (*order)["id"];
    dispute["version"] = 1;
    dispute["orderId"] = (*order)["id"];
    dispute["buyerId"] = claims->userId;
    dispute["sellerId"] = integerOf(*order, "sellerId").value_or(0);
    dispute["status"] = "PENDING";
    dispute["description"] = description.toStdString();
    dispute["imageUrls"] = *images;
    dispute["createdAt"] = at;
    dispute["updatedAt"] = at;
    // Stored under the order's id, where sellerOrderDetail looks for it. Together with the
    // DISPUTE_OPENED status set next, this is what offers the seller RESPOND_DISPUTE; the status
    // alone would not.
    m_disputes[textOf(*order, "id")] = dispute;
    (*order)["status"] = "DISPUTE_OPENED";
    (*order)["updatedAt"] = at;
    pushEvent(claims->userId, QStringLiteral("ORDER_STATUS_CHANGED"), Json{{"orderId", (*order)["id"]}});
    return jsonReply(dispute);
}

} // namespace porlu::sandbox
