// The seller's side of the orders: the counters of the seller workspace's dashboard, the seller's order
// search, shipping an order pending shipment through a carrier or by platform delivery, and the seller's
// cancellation. Every change is pushed to
// the buyer's and the seller's event streams.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QSet>
#include <QUrl>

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
    // A failed or returning delivery counts as underway too. A status that is neither here nor
    // PENDING_SHIPMENT raises only the total in sellerOrderStats.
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

// The account id of the order's buyer or seller, by key; 0 stands for a party that integerOf
// cannot read.
qint64 sellerOrderParty(const Json &order, const char *key)
{
    return integerOf(order, key).value_or(0);
}

// The order of that id among all, or null.
Json *sellerOrderById(Json &orders, const QString &orderId)
{
    // The pointer leads into the list itself, so callers change the stored order through it. It
    // must not be kept across an insertion or removal in the list, which can move the elements.
    for (Json &order : orders) {
        if (textOf(order, "id") == orderId)
            return &order;
    }
    return nullptr;
}

// Used both for an unknown order and for one that belongs to another seller, so the reply does not
// tell the two apart.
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
        // integerOf gives an optional, so an order without a seller id equals no user and is
        // skipped.
        if (integerOf(order, "sellerId") != claims->userId)
            continue;
        const QString status = textOf(order, "status");
        // The orders the store's analytics count: a cancelled or refunded order is no longer one of them, so
        // the dashboard's figures add up to the analytics' total.
        if (status.startsWith(u"CANCELLED") || status == u"REFUNDED")
            continue;
        // Counted before the split, so the total can exceed the sum of the other two. One
        // PENDING_SHIPMENT, two SHIPPED, one PROOF_SUBMITTED and one CANCELLED_BY_SELLER give
        // pending 1, underway 2 and total 4.
        ++total;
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
    // Precondition: the caller has already checked that the session is live, as both shipping
    // methods do. The result points into m_orders, so what the caller assigns through it is stored
    // at once.
    Json *order = sellerOrderById(m_orders, textOf(body, "orderId"));
    const std::optional<TokenClaims> claims = bearer(request);
    if (!order || !claims || sellerOrderParty(*order, "sellerId") != claims->userId) {
        *refusal = sellerOrderNotFound();
        return nullptr;
    }
    // Ownership is tested first, so another seller's order gives 404 whatever its status. This
    // test also stops a second shipment, because the first one moves the order on to SHIPPED or
    // DELIVERY_ASSIGNING.
    if (textOf(*order, "status") != u"PENDING_SHIPMENT") {
        *refusal =
            errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("Only an order pending shipment can be shipped"));
        return nullptr;
    }
    return order;
}

void SandboxMarketplace::pushToBothParties(const Json &order, const QString &type)
{
    // The event carries only the order's id, so a client has to fetch the order to see what
    // changed. Callers therefore push after they have written the new state. The order must have
    // an id, since a const Json object may not be indexed by a missing key.
    const Json data{{"orderId", order["id"]}};
    pushEvent(sellerOrderParty(order, "buyerId"), type, data);
    pushEvent(sellerOrderParty(order, "sellerId"), type, data);
}

// The seller hands one of their orders pending shipment to a carrier.
Json SandboxMarketplace::sellerOrderView(const Json &order) const
{
    Json view = orderView(order);
    // A buyer without an account here is no error: the view then goes out without the names added
    // below.
    const auto buyer = m_accounts.find(sellerOrderParty(order, "buyerId"));
    if (buyer != m_accounts.end()) {
        view["buyerUsername"] = buyer->second.username.toStdString();
        const QString nickname = textOf(buyer->second.user, "nickname");
        // A buyerName that orderView already supplied wins over the account's nickname, and an
        // empty nickname adds no key.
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
    // The request counts pages from 1, and the call below passes page - 1, so the first page goes
    // on as 0. Values out of range are pulled in rather than refused: page -3 becomes 1, size 0
    // becomes 1 and size 500 becomes 100.
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(20), 1, kSellerSearchMaxSize);
    const QStringList statuses = searchStatuses(*body);
    // The signed-in seller's own orders only.
    QList<const Json *> matches;
    for (const Json &order : m_orders) {
        // An empty status list means no filter by status. The matches are pointers into m_orders,
        // which hold because the list is not changed before the page is built.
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
    // Tested before the order is looked up, so a wrong carrier gives 400 even for an unknown
    // order. The match is exact and case-sensitive: "HCT" passes, "hct" does not.
    if (std::none_of(std::begin(carriers), std::end(carriers),
                     [&carrier](const char *known) { return carrier == QLatin1String(known); }))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("shippingCompany must name a carrier"));
    HttpReply refusal;
    // The last check that can refuse; from here on the stored order is changed in place.
    Json *order = orderToShip(request, *body, &refusal);
    if (!order)
        return refusal;
    const QString orderId = textOf(*order, "id");
    const QString tracking = textOf(*body, "trackingNumber").trimmed();
    (*order)["status"] = "SHIPPED";
    (*order)["shippingCompany"] = carrier.toStdString();
    // The tracking number is optional. When it is blank the key is left alone, so the order does
    // not get an empty number.
    if (!tracking.isEmpty())
        (*order)["trackingNumber"] = tracking.toStdString();
    (*order)["updatedAt"] = isoTime(now());
    (*order)["version"] = integerOf(*order, "version").value_or(1) + 1;
    // An order may have no delivery details, and none are created here. Where they exist they
    // follow the order, with a status of their own: DELIVERING while the order says SHIPPED.
    if (const auto delivery = m_deliveryDetails.find(orderId); delivery != m_deliveryDetails.end()) {
        delivery->second["status"] = "DELIVERING";
        if (!tracking.isEmpty())
            delivery->second["trackingNumber"] = tracking.toStdString();
        delivery->second["updatedAt"] = isoTime(now());
    }
    // Pushed once the order and its delivery details both hold the new state, so a client that
    // fetches on the event finds them in step.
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
    // The same gate as for a carrier, so the refusals are the same. The body only has to name the
    // order; a shippingCompany in it is not read.
    Json *order = orderToShip(request, *body, &refusal);
    if (!order)
        return refusal;
    const QString orderId = textOf(*order, "id");
    (*order)["status"] = "DELIVERY_ASSIGNING";
    (*order)["shippingCompany"] = "PLATFORM_DELIVERY";
    (*order)["updatedAt"] = isoTime(now());
    (*order)["version"] = integerOf(*order, "version").value_or(1) + 1;
    // The event type is the one used for a carrier although the status is DELIVERY_ASSIGNING, so a
    // client tells the two apart by reading the order.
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
    // A body that is no JSON object leaves this null, and the request then goes to
    // cancelBuyerOrder, which words the reply. So does an unknown order, one the user does not
    // sell, and one where the user is both seller and buyer.
    Json *order = body ? sellerOrderById(m_orders, textOf(*body, "orderId")) : nullptr;
    if (!order || sellerOrderParty(*order, "sellerId") != claims->userId
        || sellerOrderParty(*order, "buyerId") == claims->userId)
        return cancelBuyerOrder(request);
    // A cancelled order fails this test, so a repeated request cannot reach the refund again.
    if (textOf(*order, "status") != u"PENDING_SHIPMENT")
        return errorReply(400, "ORDER_STATUS_INVALID",
                          QStringLiteral("Only an order pending shipment can be cancelled"));
    (*order)["status"] = "CANCELLED_BY_SELLER";
    (*order)["remark"] = textOf(*body, "reason").toStdString();
    (*order)["cancelledAt"] = isoTime(now());
    (*order)["updatedAt"] = isoTime(now());
    (*order)["version"] = integerOf(*order, "version").value_or(1) + 1;
    // Runs when the order already carries its cancelled status, and before the two parties are
    // told.
    refundCancelledOrder(*order);
    pushToBothParties(*order, QStringLiteral("ORDER_CANCELLED"));
    Q_EMIT logLine(QStringLiteral("  order %1 cancelled by its seller").arg(textOf(*order, "id")));
    return jsonReply(orderView(*order));
}

// ---- The seller's order detail: delivery proof, dispute reply and a returned item received ----

namespace {

// The signed-in seller's own order named by the path's segment, or null.
Json *sellersOwnOrder(Json &orders, qint64 sellerId, const HttpRequest &request, qsizetype segment)
{
    // Segments count from 0 after the API prefix: if orders/42/x follows it, segment 1 is "42".
    // The path must begin with that prefix, because its length is cut off without a test.
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    if (segment >= segments.size())
        return nullptr;
    // The segment is percent-decoded first, since the ids in the list are compared as plain text.
    Json *order = sellerOrderById(orders, QUrl::fromPercentEncoding(segments[segment]));
    return order && sellerOrderParty(*order, "sellerId") == sellerId ? order : nullptr;
}

// A text field that may be absent or null, else a text: none when it is anything else.
std::optional<Json> optionalTextField(const Json &body, const char *key)
{
    // The result has two levels. An empty optional means a wrong type, which the caller refuses; a
    // JSON null inside it means the field was absent or null. So 5 gives nothing, null gives a
    // JSON null and "x" gives the text.
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return Json();
    if (!found->is_string())
        return std::nullopt;
    return *found;
}

HttpReply sellerOrderStatusInvalid(const QString &message)
{
    return errorReply(400, "ORDER_STATUS_INVALID", message);
}

} // namespace

// The seller proves a digital purchase was delivered: the order waits for the buyer's confirmation.
HttpReply SandboxMarketplace::submitDeliveryProof(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    // The order is looked up before the body is read, so an order that is not the seller's gives
    // 404 even with a malformed body.
    Json *order = sellersOwnOrder(m_orders, claims->userId, request, 1);
    if (!order)
        return sellerOrderNotFound();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    static const QSet<QString> proofTypes{QStringLiteral("SCREENSHOT"), QStringLiteral("RECEIPT"),
                                          QStringLiteral("REDEMPTION_CODE"), QStringLiteral("EMAIL_FORWARD"),
                                          QStringLiteral("OTHER")};
    if (!proofTypes.contains(textOf(*body, "proofType")))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("proofType must name a kind of proof"));
    const std::optional<Json> fileUrl = optionalTextField(*body, "fileUrl");
    const std::optional<Json> codePayload = optionalTextField(*body, "codePayload");
    const std::optional<Json> sellerNote = optionalTextField(*body, "sellerNote");
    // These tests ask whether the field had an allowed type, not whether it holds anything; that
    // is the next check.
    if (!fileUrl || !codePayload || !sellerNote)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("fileUrl, codePayload and sellerNote are texts or null"));
    // Null and blank texts do not count as content. A null fileUrl and a codePayload of spaces
    // still pass when sellerNote says "sent by mail".
    const auto holdsText = [](const Json &value) {
        return value.is_string() && !QString::fromStdString(value.get<std::string>()).trimmed().isEmpty();
    };
    if (!holdsText(*fileUrl) && !holdsText(*codePayload) && !holdsText(*sellerNote))
        return errorReply(400, "BAD_REQUEST",
                          QStringLiteral("A delivery proof needs a file URL, a code or text payload, or a note"));
    // The last check before anything is written. A proof moves the order on to PROOF_SUBMITTED, so
    // a second one is refused unless the order is back in PURCHASE_IN_PROGRESS.
    if (textOf(*order, "status") != u"PURCHASE_IN_PROGRESS")
        return sellerOrderStatusInvalid(QStringLiteral("Only a purchase in progress takes a delivery proof"));
    // Taken once, so the order and its proof carry the same time.
    const std::string at = isoTime(now());
    (*order)["status"] = "PROOF_SUBMITTED";
    (*order)["updatedAt"] = at;
    (*order)["version"] = integerOf(*order, "version").value_or(1) + 1;
    Json proof = Json::object();
    // The id is the order's version after the increment above: an order at version 3 goes to 4 and
    // its proof gets id 4. The increment must therefore come first.
    proof["id"] = integerOf(*order, "version").value_or(1);
    proof["orderId"] = (*order)["id"];
    proof["sellerId"] = claims->userId;
    proof["proofType"] = (*body)["proofType"];
    proof["fileUrl"] = *fileUrl;
    proof["codePayload"] = *codePayload;
    proof["sellerNote"] = *sellerNote;
    proof["status"] = "SUBMITTED";
    proof["createdAt"] = at;
    proof["updatedAt"] = at;
    (*order)["latestProofId"] = proof["id"];
    // Kept by order id, so a later proof for the same order replaces the earlier record.
    m_deliveryProofs[textOf(*order, "id")] = proof;
    pushToBothParties(*order, QStringLiteral("ORDER_STATUS_CHANGED"));
    Q_EMIT logLine(QStringLiteral("  order %1: delivery proof submitted").arg(textOf(*order, "id")));
    return jsonReply(proof);
}

// The seller answers the buyer's dispute once, with up to five evidence images; the platform decides next.
HttpReply SandboxMarketplace::replyDispute(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    const QString disputeId = segments.size() > 1 ? QUrl::fromPercentEncoding(segments[1]) : QString();
    // m_disputes is keyed by order id while the path names the dispute's own id, hence the search
    // through the values. The key of the entry found then leads to the order, whose seller decides
    // who may reply.
    auto found = std::find_if(m_disputes.begin(), m_disputes.end(),
                              [&disputeId](const auto &entry) { return textOf(entry.second, "id") == disputeId; });
    Json *order = found == m_disputes.end() ? nullptr : sellerOrderById(m_orders, found->first);
    if (!order || sellerOrderParty(*order, "sellerId") != claims->userId)
        return errorReply(404, "DISPUTE_NOT_FOUND", QStringLiteral("爭議不存在"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString reply = textOf(*body, "reply");
    // Blankness is judged on the trimmed text, but the length and the stored reply are those of
    // the text as sent. QString counts UTF-16 units, so a character outside the basic plane counts
    // as two.
    if (reply.trimmed().isEmpty() || reply.size() > 1000)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The reply needs a text of at most 1000"));
    Json images = Json::array();
    if (body->contains("sellerImageUrls") && !(*body)["sellerImageUrls"].is_null()) {
        // The limit applies to the list as sent, before duplicates are dropped: six addresses are
        // refused even if two of them are equal. A missing or null list is accepted and stored as
        // an empty one.
        if (!(*body)["sellerImageUrls"].is_array() || (*body)["sellerImageUrls"].size() > 5)
            return errorReply(400, "BAD_REQUEST", QStringLiteral("At most 5 evidence image addresses, as texts"));
        for (const Json &url : (*body)["sellerImageUrls"]) {
            if (!url.is_string())
                return errorReply(400, "BAD_REQUEST", QStringLiteral("At most 5 evidence image addresses, as texts"));
            // A repeated address is kept once, at its first place.
            if (std::find(images.begin(), images.end(), url) == images.end())
                images.push_back(url);
        }
    }
    // This test is what limits the seller to one reply: the reply moves the order to
    // DISPUTE_RESPONDED, and a second request fails here.
    if (textOf(*order, "status") != u"DISPUTE_OPENED")
        return sellerOrderStatusInvalid(QStringLiteral("Only an open dispute takes the seller's reply"));
    const std::string at = isoTime(now());
    // A reference to the stored entry, so the lines below change the dispute itself. It is taken
    // after the checks, so a refused reply leaves the dispute as it was.
    Json &dispute = found->second;
    dispute["sellerReply"] = reply.toStdString();
    dispute["sellerReplyImageUrls"] = std::move(images);
    dispute["updatedAt"] = at;
    (*order)["status"] = "DISPUTE_RESPONDED";
    (*order)["updatedAt"] = at;
    (*order)["version"] = integerOf(*order, "version").value_or(1) + 1;
    pushToBothParties(*order, QStringLiteral("ORDER_STATUS_CHANGED"));
    Q_EMIT logLine(QStringLiteral("  order %1: the seller replied to its dispute").arg(textOf(*order, "id")));
    return jsonReply(withOrigin(dispute));
}

// The seller has the item the buyer sent back: the refund can go ahead.
HttpReply SandboxMarketplace::confirmReturnReceived(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    Json *order = sellersOwnOrder(m_orders, claims->userId, request, 1);
    if (!order)
        return sellerOrderNotFound();
    // Receiving a return moves the order to RETURN_RECEIVED, so a repeated request fails here and
    // keeps the first time of receipt.
    if (textOf(*order, "status") != u"RETURN_SHIPPED_BY_BUYER")
        return sellerOrderStatusInvalid(QStringLiteral("Only a return the buyer shipped can be received"));
    const std::string at = isoTime(now());
    const QString orderId = textOf(*order, "id");
    // The return record is optional: without one the order still moves on, and no record is
    // created.
    if (const auto record = m_returnRecords.find(orderId); record != m_returnRecords.end()) {
        record->second["receivedAt"] = at;
        record->second["updatedAt"] = at;
    }
    (*order)["status"] = "RETURN_RECEIVED";
    (*order)["updatedAt"] = at;
    (*order)["version"] = integerOf(*order, "version").value_or(1) + 1;
    pushToBothParties(*order, QStringLiteral("ORDER_STATUS_CHANGED"));
    Q_EMIT logLine(QStringLiteral("  order %1: the returned item arrived").arg(orderId));
    return jsonReply(Json::object());
}

} // namespace porlu::sandbox
