// Returns and reviews of the sandbox: the return records of the seed (returns.json) on the buyer's and the
// seller's order detail, the seller's decision on a return request, and the buyer's review of an order.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QUrl>

#include <cmath>

namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

// Compared with QString::size(), which counts UTF-16 units, so an emoji outside the basic plane
// counts as two. The refusal text in createReview spells out 500 and has to change with it.
constexpr int kMaxCommentLength = 500;

// Segments count from 0 after the API prefix: in /orders/A1/return/process under that prefix,
// index 1 is "A1". An index past the end gives an empty text instead of reading out of range.
QString pathSegment(const HttpRequest &request, qsizetype index)
{
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    return index < segments.size() ? QUrl::fromPercentEncoding(segments[index]) : QString();
}

// The party is the member that must hold the account's id, "sellerId" or "buyerId". An order of
// somebody else gives null just like an unknown id, so callers answer 404 for both and don't
// reveal that it exists. The pointer leads into the given list, so writes through it change the
// stored order.
Json *orderOf(Json &orders, const char *party, qint64 userId, const QString &orderId)
{
    for (Json &order : orders) {
        if (integerOf(order, party) == userId && textOf(order, "id") == orderId)
            return &order;
    }
    return nullptr;
}

bool isText(const Json &body, const char *key)
{
    const auto found = body.find(key);
    return found != body.end() && found->is_string();
}

// Used together with isText to tell an optional member that was left out from one of the wrong
// type: neither absentOrNull nor isText means it was given but is not a text.
bool absentOrNull(const Json &body, const char *key)
{
    const auto found = body.find(key);
    return found == body.end() || found->is_null();
}

// An action as the server names it to the client: its code and the request that runs it.
Json sellerDetailAction(const char *code, const std::string &endpoint)
{
    return Json{{"code", code}, {"endpoint", "/api" + endpoint}, {"method", "POST"}};
}

// What the seller may do with an order now, what is held back and why, and a word on what comes next.
struct SellerDetailActions {
    Json available = Json::array();
    Json blocked = Json::array();
    // Stays null when there is nothing to announce, and sellerOrderDetail then leaves the member
    // out.
    Json nextStep;
};

// Picks the actions from the status alone, apart from the delivery type and the dispute. A status
// not named here gives two empty lists and no next step. The dispute may be null.
SellerDetailActions sellerDetailActionsOf(const Json &order, const Json *dispute)
{
    SellerDetailActions actions;
    const std::string id = textOf(order, "id").toStdString();
    const QString status = textOf(order, "status");
    if (status == u"PENDING_SHIPMENT") {
        // Any other service type, or none, is offered the logistics shipment.
        if (textOf(order, "pickupServiceType") == u"PLATFORM_DELIVERY")
            actions.available.push_back(sellerDetailAction("SHIP_PLATFORM", "/orders/ship/platform"));
        else
            actions.available.push_back(sellerDetailAction("SHIP_LOGISTICS", "/orders/ship/logistics"));
        actions.available.push_back(sellerDetailAction("CANCEL_ORDER", "/orders/cancel"));
    } else if (status == u"PURCHASE_IN_PROGRESS") {
        actions.available.push_back(
            sellerDetailAction("SUBMIT_DELIVERY_PROOF", "/orders/" + id + "/delivery-proof/submit"));
        actions.nextStep = Json{{"code", "SUBMIT_DELIVERY_PROOF"},
                                {"actor", "SELLER"},
                                {"message", "Deliver the purchased item, then submit its proof for the buyer."}};
    } else if (status == u"DISPUTE_OPENED" && dispute) {
        // The reply is addressed by the dispute's id, which is why the branch also asks for the
        // dispute: without its record there is no endpoint to name.
        actions.available.push_back(
            sellerDetailAction("RESPOND_DISPUTE", "/disputes/" + textOf(*dispute, "id").toStdString() + "/reply"));
        actions.nextStep = Json{{"code", "RESPOND_DISPUTE"},
                                {"actor", "SELLER"},
                                {"message", "Reply to the buyer's dispute with your evidence within 3 days."}};
    } else if (status == u"RETURN_REQUESTED") {
        // processReturn accepts an order in this status only, so the offer and that check have to
        // change together.
        actions.available.push_back(sellerDetailAction("PROCESS_RETURN", "/orders/" + id + "/return/process"));
    } else if (status == u"RETURN_SHIPPED_BY_BUYER") {
        actions.available.push_back(
            sellerDetailAction("CONFIRM_RETURN_RECEIVED", "/orders/" + id + "/return/confirm-received"));
    } else if (status == u"SHIPPED") {
        // The same action that PENDING_SHIPMENT offers, now listed as blocked with its reason, so
        // the client can explain why it is gone.
        Json blocked = sellerDetailAction("CANCEL_ORDER", "/orders/cancel");
        blocked["reasonCode"] = "ORDER_ALREADY_SHIPPED";
        blocked["reasonMessage"] = "A shipped order can no longer be cancelled";
        actions.blocked.push_back(std::move(blocked));
    }
    return actions;
}

} // namespace

// Fills the records by order id and starts the reviews afresh. Entries are stored as they are
// read, and the first malformed one ends the load with false.
bool SandboxMarketplace::loadReturnSeed(QString *error)
{
    QString reason;
    std::optional<Json> returns = readSeedFile(m_options.seedDir + QStringLiteral("/returns.json"), &reason);
    if (!returns || !returns->is_array()) {
        if (error)
            *error = returns ? QStringLiteral("returns.json is not a list") : reason;
        return false;
    }
    m_returnRecords.clear();
    for (const Json &entry : *returns) {
        // An entry that is not an object gets an empty id, so the test below refuses it before
        // looking for its record.
        const QString orderId = entry.is_object() ? textOf(entry, "orderId") : QString();
        if (orderId.isEmpty() || !entry.contains("record") || !entry["record"].is_object()) {
            if (error)
                *error = QStringLiteral("returns.json: every entry needs an \"orderId\" and its \"record\"");
            return false;
        }
        // When two entries name the same order, the later one replaces the earlier.
        m_returnRecords[orderId] = entry["record"];
    }
    // Reviews have no seed: they start empty with each load, and their ids count from 1 again.
    m_reviews = Json::array();
    m_nextReviewId = 1;
    return true;
}

void SandboxMarketplace::attachReturnRecord(Json &result, const QString &orderId) const
{
    // Looked up with find, since operator[] would add an empty record for each order without one
    // and is not available in a const method.
    const auto found = m_returnRecords.find(orderId);
    if (found != m_returnRecords.end())
        result["returnRecord"] = withOrigin(found->second);
}

HttpReply SandboxMarketplace::sellerOrderDetail(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    // The order id is the third segment of this path, while processReturn finds it in the second.
    const Json *order = orderOf(m_orders, "sellerId", claims->userId, pathSegment(request, 2));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const QString id = textOf(*order, "id");
    Json result = Json::object();
    // Named as the seller's order list names the buyer.
    result["order"] = sellerOrderView(*order);
    // Taken from the seller's view rather than the stored order, so the items inside "order" and
    // beside it are the same. A view without items gives an empty list.
    result["orderItems"] = result["order"].value("orderItems", Json::array());
    if (const auto delivery = m_deliveryDetails.find(id); delivery != m_deliveryDetails.end())
        result["deliveryDetail"] = delivery->second;
    const auto dispute = m_disputes.find(id);
    if (dispute != m_disputes.end())
        result["dispute"] = withOrigin(dispute->second);
    // The actions are worked out from the stored dispute, not from the copy that withOrigin made
    // for the reply. The pointer is null when the order has no dispute.
    const SellerDetailActions actions =
        sellerDetailActionsOf(*order, dispute != m_disputes.end() ? &dispute->second : nullptr);
    result["availableActions"] = actions.available;
    result["blockedActions"] = actions.blocked;
    if (!actions.nextStep.is_null())
        result["nextStep"] = actions.nextStep;
    attachReturnRecord(result, id);
    return jsonReply(result);
}

// The seller's decision on a return. A rejection moves the order to RETURN_REJECTED, from where
// the buyer can open a dispute. An approval either refunds at once, in full or in part, and ends
// in REFUNDED, or asks for the goods back and ends in RETURN_APPROVED without a refund here. The
// order's status is changed only after the checks of the chosen branch have passed.
HttpReply SandboxMarketplace::processReturn(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    Json *order = orderOf(m_orders, "sellerId", claims->userId, pathSegment(request, 1));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const std::optional<Json> body = objectBody(request);
    // A JSON boolean is required, so 1 or the text "true" is refused rather than read as an
    // approval.
    if (!body || !body->contains("approved") || !(*body)["approved"].is_boolean())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The decision needs \"approved\" true or false"));
    // Each successful decision moves the order out of this status, so a repeated one stops here
    // and cannot refund a second time.
    if (textOf(*order, "status") != u"RETURN_REQUESTED")
        return errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("The order has no return request to decide"));
    const QString orderId = textOf(*order, "id");
    // operator[] adds a null entry when the order has no record, and the reference lets the
    // branches below write straight into the map.
    Json &record = m_returnRecords[orderId];
    // An order can be in this status without a record. One is made from the order's parties, with
    // the order's last update as the time of the request. It lists no return addresses, so
    // RETURN_REQUIRED is refused for it.
    if (!record.is_object())
        record = Json{{"id", "R-" + orderId.toStdString()},   {"buyerId", (*order)["buyerId"]},
                      {"sellerId", (*order)["sellerId"]},     {"reason", "OTHER"},
                      {"requestedAt", (*order)["updatedAt"]}, {"updatedAt", (*order)["updatedAt"]}};
    const std::string processed = isoTime(now());
    if (!isText(*body, "sellerReply") && !absentOrNull(*body, "sellerReply"))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("\"sellerReply\" is a text"));
    const QString reply = isText(*body, "sellerReply") ? textOf(*body, "sellerReply").trimmed() : QString();

    if (!(*body)["approved"].get<bool>()) {
        const QString reason =
            isText(*body, "rejectionReason") ? textOf(*body, "rejectionReason").trimmed() : QString();
        // The reason is required even when a sellerReply is given, and blanks count as none. With
        // the reply "See photos" and the reason "Used", the record keeps "See photos"; with a
        // blank reply it keeps "Used".
        if (reason.isEmpty())
            return errorReply(400, "BAD_REQUEST", QStringLiteral("A rejection needs its reason"));
        // The buyer reads the reason as the seller's reply.
        record["sellerReply"] = (reply.isEmpty() ? reason : reply).toStdString();
        record["processedAt"] = processed;
        record["updatedAt"] = processed;
        (*order)["status"] = "RETURN_REJECTED";
    } else {
        const QString option = isText(*body, "refundOption") ? textOf(*body, "refundOption") : QString();
        const double orderAmount = numberOf(*order, "orderAmount");
        if (option == u"FULL_REFUND_NO_RETURN") {
            (*order)["status"] = "REFUNDED";
            refundOrderAmount(*order, orderAmount, QStringLiteral("Refund of order %1").arg(orderId));
        } else if (option == u"PARTIAL_REFUND_NO_RETURN") {
            const auto amount = body->find("refundAmount");
            if (amount == body->end() || !amount->is_number())
                return errorReply(400, "BAD_REQUEST", QStringLiteral("A partial refund needs its amount"));
            const double value = amount->get<double>();
            // The small margin lets rounding through: for an order of 0.3, a sum computed as
            // 0.30000000000000004 still passes. For an order of 100, both 100 and 0.01 pass, while
            // 0 and 100.01 are refused.
            if (!std::isfinite(value) || value <= 0 || value > orderAmount + 1e-9)
                return errorReply(400, "REFUND_AMOUNT_INVALID",
                                  QStringLiteral("The refund must be above 0 and at most the order amount"));
            (*order)["status"] = "REFUNDED";
            refundOrderAmount(*order, value, QStringLiteral("Partial refund of order %1").arg(orderId));
        } else if (option == u"RETURN_REQUIRED") {
            const auto addressId = body->find("addressId");
            std::optional<Json> chosen; // a copy: the record grows below
            // The address must be one the record already lists. A missing or non-integer id, a
            // record without a list and an id that matches nothing all leave nothing chosen and
            // end in the same refusal.
            if (addressId != body->end() && addressId->is_number_integer() && record.contains("returnShippingOptions")
                && record["returnShippingOptions"].is_array()) {
                for (const Json &address : record["returnShippingOptions"]) {
                    if (integerOf(address, "addressId") == addressId->get<qint64>())
                        chosen = address;
                }
            }
            if (!chosen)
                return errorReply(400, "RETURN_ADDRESS_REQUIRED", QStringLiteral("Choose one of the return addresses"));
            // A part missing from the chosen address is stored as null.
            record["returnRecipientName"] = chosen->value("recipientName", Json());
            record["returnRecipientPhone"] = chosen->value("recipientPhone", Json());
            record["returnAddress"] = chosen->value("fullAddress", Json());
            (*order)["status"] = "RETURN_APPROVED";
        } else {
            return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown refund option"));
        }
        // Without a new reply, one already on the record stays. A rejection differs: it always
        // writes a reply.
        if (!reply.isEmpty())
            record["sellerReply"] = reply.toStdString();
        record["processedAt"] = processed;
        record["updatedAt"] = processed;
    }
    (*order)["updatedAt"] = processed;
    // The event carries just the order's id. An order without an integer buyerId is still decided,
    // but nobody is notified.
    if (const std::optional<qint64> buyer = integerOf(*order, "buyerId"))
        pushEvent(*buyer, QStringLiteral("ORDER_STATUS_CHANGED"), Json{{"orderId", (*order)["id"]}});
    // The decision is answered without a body, as the API describes it.
    HttpReply decided;
    decided.status = 200;
    decided.contentType.clear();
    return decided;
}

// Stores one review per order, written by its buyer about its seller. Nothing is stored until the
// fields, the order's status and the earlier reviews have been checked.
HttpReply SandboxMarketplace::createReview(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body || !isText(*body, "orderId"))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The review needs its \"orderId\""));
    Json *order = orderOf(m_orders, "buyerId", claims->userId, textOf(*body, "orderId"));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const auto rating = body->find("rating");
    // The type is tested before the value is read. 1 and 5 pass; 0, 6, 4.5 and the text "5" are
    // refused.
    if (rating == body->end() || !rating->is_number_integer() || rating->get<qint64>() < 1 || rating->get<qint64>() > 5)
        return errorReply(400, "RATING_INVALID", QStringLiteral("The rating is a whole number from 1 to 5"));
    // The comment may be left out or null. Its length is measured as sent, with surrounding blanks
    // counted.
    if (!absentOrNull(*body, "comment")
        && (!isText(*body, "comment") || textOf(*body, "comment").size() > kMaxCommentLength))
        return errorReply(400, "COMMENT_INVALID", QStringLiteral("The comment is a text of at most 500 characters"));
    if (!absentOrNull(*body, "isAnonymous") && !(*body)["isAnonymous"].is_boolean())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("\"isAnonymous\" is true or false"));
    const QString status = textOf(*order, "status");
    if (status != u"DELIVERY_COMPLETED" && status != u"BUYER_CONFIRMED" && status != u"COMPLETED_FINAL")
        return errorReply(400, "ORDER_NOT_REVIEWABLE", QStringLiteral("Only a completed order can be reviewed"));
    const QString orderId = textOf(*order, "id");
    // Looked up by the order, so a repeated review gets a 409 and does not use up an id.
    for (const Json &review : m_reviews) {
        if (textOf(review, "orderId") == orderId)
            return errorReply(409, "REVIEW_EXISTS", QStringLiteral("This order has been reviewed already"));
    }
    const std::string created = isoTime(now());
    Json review = Json::object();
    review["id"] = m_nextReviewId++;
    review["reviewerId"] = claims->userId;
    review["reviewedUserId"] = (*order)["sellerId"];
    review["productId"] = (*order)["productId"];
    review["orderId"] = orderId.toStdString();
    review["rating"] = *rating;
    // A missing comment is stored as null, so the member is present in each review.
    review["comment"] = isText(*body, "comment") ? (*body)["comment"] : Json();
    // The first test guards the second: a missing member must not be read through operator[] of a
    // const body. Left out or null means not anonymous.
    review["isAnonymous"] = !absentOrNull(*body, "isAnonymous") && (*body)["isAnonymous"].get<bool>();
    review["isReplied"] = false;
    review["createdAt"] = created;
    review["updatedAt"] = created;
    m_reviews.push_back(review);
    // Called once the new review is in m_reviews. An order without an integer sellerId passes 0.
    refreshSellerRating(integerOf(review, "reviewedUserId").value_or(0));
    // The order now carries its review, so neither its card nor its detail offers another.
    (*order)["reviewedAt"] = created;
    (*order)["updatedAt"] = created;
    return jsonReply(review);
}

} // namespace porlu::sandbox
