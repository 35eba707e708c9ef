// The buyer's orders of the sandbox: the search of the orders tab, cancel and confirm receipt. Orders live in
// memory, seeded from orders.json, and change status as their buyer and seller act on them (the seller's side is
// in sandbox_seller_orders.cpp).
#include "sandbox_marketplace.h"
#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

// Upper bound of the page size a buyer's search may ask for; searchBuyerOrders clamps to it, so a
// requested size of 500 is served as 100.
constexpr qint64 kMaxPageSize = 100;

qint64 integerOr(const Json &object, const char *key, qint64 fallback)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<qint64>() : fallback;
}

} // namespace

// Reads, checks and completes the seeded orders one by one and stops at the first bad one. The
// orders before it are in m_orders by then, so after a false return the state is partial. Lines
// and addresses are resolved during the load, so whatever findProduct and checkoutAddress read has
// to be filled earlier.
bool SandboxMarketplace::loadOrderSeed(QString *error)
{
    QString reason;
    std::optional<Json> orders = readSeedFile(m_options.seedDir + QStringLiteral("/orders.json"), &reason);
    if (!orders) {
        if (error)
            *error = reason;
        return false;
    }
    // Emptied together, so that a delivery or dispute record of an earlier load cannot attach
    // itself to a new order with the same id.
    m_orders = Json::array();
    m_deliveryDetails.clear();
    m_disputes.clear();
    for (Json &order : *orders) {
        if (!order.is_object() || textOf(order, "id").isEmpty()) {
            if (error)
                *error = QStringLiteral("an order without id");
            return false;
        }
        // productPrice is the products' subtotal, as a placed order has it: a seed that meant a unit price would
        // show a line and an items subtotal short of the order's total.
        if (std::abs(numberOf(order, "productPrice") + numberOf(order, "shippingFee") - numberOf(order, "orderAmount"))
            > 0.005) {
            // The tolerance of half a cent absorbs floating-point noise in the sum, while a real
            // difference of one cent, such as 10.00 + 2.00 against 12.01, is refused.
            if (error)
                *error = QStringLiteral("order %1: productPrice and shippingFee do not add up to orderAmount")
                             .arg(textOf(order, "id"));
            return false;
        }
        completeSeedLines(order);
        // A disputed order of the seed carries its dispute record beside it.
        if (const auto dispute = order.find("dispute"); dispute != order.end()) {
            // The record is copied before the erase, which ends the iterator. A dispute that is
            // not an object is dropped from the order without leaving a record.
            if (dispute->is_object())
                m_disputes[textOf(order, "id")] = *dispute;
            order.erase(dispute);
        }
        // The seed names the buyer's address an order goes to; the order record itself has no such member.
        const std::optional<qint64> addressId = integerOf(order, "addressId");
        order.erase("addressId");
        // An order without an integer addressId is accepted and simply gets no delivery record.
        // One that names an address must find it among its own buyer's, or the load fails.
        const std::optional<Json> address =
            addressId ? checkoutAddress(integerOr(order, "buyerId", 0), *addressId) : std::nullopt;
        if (addressId && !address) {
            if (error)
                *error = QStringLiteral("order %1 names an address its buyer does not have").arg(textOf(order, "id"));
            return false;
        }
        if (address) {
            // An order may name a service of its own for its address: the platform's riders bring it there.
            const auto ownService = order.find("pickupServiceType");
            // Copied before recordDelivery, which overwrites pickupServiceType with the address's
            // service type. Held only through the iterator, the order's own value would be lost by
            // the time it is put back.
            const Json service = ownService != order.end() ? *ownService : Json();
            recordDelivery(order, *address);
            if (service.is_string())
                order["pickupServiceType"] = service;
        }
        // Comes last: the order is moved from here and must not be read afterwards.
        m_orders.push_back(std::move(order));
    }
    return true;
}

// A seeded order's lines as a placed one has them: each with its id, product, picture and USDT amounts. A line
// whose product left the catalogue keeps a picture drawn from its title.
void SandboxMarketplace::completeSeedLines(Json &order)
{
    const QString orderId = textOf(order, "id");
    // At least 1, because the unit price below is divided by it; a seeded quantity of 0 counts as
    // one piece.
    const qint64 units = std::max<qint64>(1, integerOr(order, "quantity", 1));
    Json lines = order.value("orderItems", Json::array());
    // An order seeded without lines gets a single one made from its own title, quantity and price.
    if (!lines.is_array() || lines.empty()) {
        Json line = Json::object();
        line["productTitle"] = textOf(order, "orderTitle").toStdString();
        line["quantity"] = units;
        // The line amount is the order's own subtotal, not unit price times quantity, so rounding
        // cannot shift it: 10.00 for 3 pieces gives a unit price of 3.33 and a line amount of
        // 10.00.
        line["unitPriceUsdt"] = roundCents(numberOf(order, "productPrice") / double(units));
        line["lineAmountUsdt"] = numberOf(order, "productPrice");
        lines = Json::array({std::move(line)});
    }
    qint64 itemId = 1;
    for (Json &line : lines) {
        // The seed names the product of its first line only.
        if (itemId == 1 && !line.contains("productId"))
            line["productId"] = integerOr(order, "productId", 0);
        // The id is the line's position counted from 1 and replaces one given in the seed. It is
        // unique within its order only, which is why orderId stands beside it.
        line["id"] = itemId;
        line["orderId"] = orderId.toStdString();
        // A line without a productId looks up product 0. When no product is found the image list
        // stays empty and the picture is settled below.
        const Json *product = findProduct(integerOr(line, "productId", 0));
        const Json images = product ? product->value("imageUrls", Json::array()) : Json::array();
        // The order of preference is the seed's own productImage, then the product's first
        // picture, then a drawn one.
        if (!line.contains("productImage") && images.is_array() && !images.empty()) {
            line["productImage"] = images.front();
        } else if (!line.contains("productImage")) {
            // The second line of an order "A7" gets /images/products/order-A7-2.png. The line's
            // title is stored as the caption under exactly this path, so the two have to stay the
            // same text.
            const QString drawn = QStringLiteral("/images/products/order-%1-%2.png").arg(orderId).arg(itemId);
            m_imageCaptions.insert(drawn, textOf(line, "productTitle"));
            line["productImage"] = drawn.toStdString();
        }
        // Raised only after the first-line test and the picture path have used the current value.
        ++itemId;
        // An amount given in the seed is kept; otherwise 3 pieces at 2.50 become 7.50, and a
        // missing quantity counts as 1.
        if (!line.contains("lineAmountUsdt"))
            line["lineAmountUsdt"] =
                roundCents(numberOf(line, "unitPriceUsdt") * double(integerOr(line, "quantity", 1)));
        line["createdAt"] = order.value("createdAt", Json());
        line["updatedAt"] = order.value("createdAt", Json());
    }
    // Needs the pictures set in the loop, and has to run before the lines are moved into the
    // order.
    if (!order.contains("orderCoverImage"))
        order["orderCoverImage"] = lines.front()["productImage"];
    order["orderItems"] = std::move(lines);
}

// The receiver and the address or pickup store the buyer chose, kept as they were when the order was placed.
void SandboxMarketplace::recordDelivery(Json &order, const Json &address)
{
    const QString serviceType = textOf(address, "serviceType");
    // Replaces any service type the order had; loadOrderSeed puts an order's own one back after
    // this call.
    order["pickupServiceType"] = serviceType.toStdString();
    const QString store = textOf(address, "storeName");
    // A pickup address has a store name and is written as name, space, address; the trim removes
    // the space left when the store address is missing. Without a store name the full address is
    // used.
    const QString place =
        store.isEmpty() ? textOf(address, "fullAddress") : (store + u' ' + textOf(address, "storeAddress")).trimmed();
    Json detail = Json::object();
    detail["orderId"] = order["id"];
    detail["receiverName"] = textOf(address, "recipientName").toStdString();
    detail["receiverPhone"] = textOf(address, "recipientPhone").toStdString();
    detail["shippingAddress"] = place.toStdString();
    detail["createdAt"] = order.value("createdAt", Json());
    detail["updatedAt"] = order.value("updatedAt", Json());
    detail["status"] = "PENDING";
    // Kept beside the order under its id, not inside it. buyerOrderDetail joins the two, and
    // confirmBuyerOrder later turns this record's PENDING into DELIVERED. A second call for the
    // same order replaces the record.
    m_deliveryDetails[textOf(order, "id")] = std::move(detail);
}

// The store of a seller as the Store record an order carries.
Json SandboxMarketplace::storeRecordOf(qint64 sellerId) const
{
    for (const Json &store : m_stores) {
        if (integerOf(store, "sellerId") != sellerId)
            continue;
        // Count and sales are summed afresh from m_orders on each call, so no stored total has to
        // follow an order's changes. Every order of the seller counts, whatever its status,
        // cancelled ones included.
        qint64 orders = 0;
        double sales = 0;
        for (const Json &order : m_orders) {
            if (integerOr(order, "sellerId", 0) == sellerId) {
                ++orders;
                sales += numberOf(order, "orderAmount");
            }
        }
        // Starts from a copy of the public summary, so members not named below pass through
        // unchanged. The named ones get a default when the summary lacks them, which gives the
        // record these fields for a sparse store too.
        Json record = store;
        record.erase("sellerId");
        record["id"] = sellerId;
        record["name"] = textOf(store, "name").toStdString();
        record["address"] = store.value("address", Json(""));
        record["isActive"] = store.value("isActive", Json(true));
        record["creditLevel"] = store.value("creditLevel", Json(1));
        record["productCount"] = store.value("productCount", Json(0));
        record["orderCount"] = orders;
        record["totalSales"] = roundCents(sales);
        record["averageRating"] = store.value("rating", Json(0.0));
        record["responseRate"] = store.value("responseRate", Json(0));
        record["createdAt"] = store.value("createdAt", Json("2025-01-01T00:00:00Z"));
        record["updatedAt"] = store.value("updatedAt", Json("2025-01-01T00:00:00Z"));
        return record;
    }
    // Null means the seller has no store: orderView then leaves "store" out, and myStoreRecord
    // returns no record.
    return Json();
}

// An order as the buyer's endpoints give it: with its store, its picture addresses whole.
Json SandboxMarketplace::orderView(const Json &order) const
{
    // Works on a copy, so the store and the completed picture addresses never get into m_orders.
    // The store is read at the time of the call and shows its current name, not the one it had
    // when the order was placed.
    Json view = order;
    const Json store = storeRecordOf(integerOr(order, "sellerId", 0));
    if (!store.is_null())
        view["store"] = store;
    return withOrigin(std::move(view));
}

// Collects the text entries of the "status" list. A missing list, another type or a list without
// texts all give an empty result, which searchBuyerOrders takes as no filter.
QStringList SandboxMarketplace::searchStatuses(const Json &body)
{
    QStringList statuses;
    const auto status = body.find("status");
    if (status != body.end() && status->is_array()) {
        for (const Json &value : *status) {
            if (value.is_string())
                statuses << QString::fromStdString(value.get<std::string>());
        }
    }
    return statuses;
}

// Sorts the matches, cuts out one page and builds its record. Pages count from 0. The caller has
// to pass a pageIndex of at least 0 and a size of at least 1, since size is a divisor here, and
// the orders pointed to must stay in place during the call.
Json SandboxMarketplace::orderSearchPage(QList<const Json *> matches, qint64 pageIndex, qint64 size,
                                         bool sellerView) const
{
    // Newest first; of two placed in the same second, the later one.
    std::reverse(matches.begin(), matches.end());
    const auto created = [](const Json *order) {
        return QDateTime::fromString(textOf(*order, "createdAt"), Qt::ISODate).toSecsSinceEpoch();
    };
    // The sort has to be stable: it compares whole seconds only, and equal ones must keep the
    // reversed order made above.
    std::stable_sort(matches.begin(), matches.end(),
                     [&created](const Json *a, const Json *b) { return created(a) > created(b); });
    const qint64 total = matches.size();
    Json content = Json::array();
    // With 23 matches and size 10, page 2 covers indexes 20 to 22. Page 3 would start at 30, past
    // the end, so the loop does not run and the content is empty.
    for (qint64 i = pageIndex * size; i < std::min(total, (pageIndex + 1) * size); ++i) {
        const Json &order = *matches[static_cast<qsizetype>(i)];
        content.push_back(sellerView ? sellerOrderView(order) : orderView(order));
    }
    // Rounds up: 23 matches at size 10 give (23 + 9) / 10 = 3 pages, and no matches give 0.
    const qint64 totalPages = (total + size - 1) / size;
    Json result = Json::object();
    // Has to be read before the next line moves the content away.
    result["numberOfElements"] = content.size();
    result["content"] = std::move(content);
    result["totalElements"] = total;
    result["totalPages"] = totalPages;
    result["size"] = size;
    result["number"] = pageIndex;
    result["first"] = pageIndex == 0;
    // Page 2 of 3 is the last, as 2 + 1 >= 3. An empty result has 0 pages, so its page 0 is first
    // and last at once, and a page beyond the end also counts as last.
    result["last"] = pageIndex + 1 >= totalPages;
    result["empty"] = result["numberOfElements"] == 0;
    return result;
}

HttpReply SandboxMarketplace::searchBuyerOrders(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The search needs a JSON object"));
    // Out-of-range paging is corrected, not refused: page -1 becomes 0 and size 0 becomes 1, which
    // is what orderSearchPage needs.
    const qint64 page = std::max<qint64>(0, integerOr(*body, "page", 0));
    const qint64 size = std::clamp<qint64>(integerOr(*body, "size", 10), 1, kMaxPageSize);
    const QStringList statuses = searchStatuses(*body);
    // The signed-in buyer's own orders only, whatever buyer the search names.
    QList<const Json *> matches;
    // The matches keep the sequence of m_orders, on which orderSearchPage relies to rank orders of
    // the same second.
    for (const Json &order : m_orders) {
        if (integerOr(order, "buyerId", 0) == claims->userId
            && (statuses.isEmpty() || statuses.contains(textOf(order, "status"))))
            matches.append(&order);
    }
    return jsonReply(orderSearchPage(std::move(matches), page, size, false));
}

namespace {

// The buyer's order of that id, or none.
Json *ownOrder(Json &orders, qint64 buyerId, const QString &orderId)
{
    // Another buyer's order gives the same null as an unknown id, so the callers' 404 does not
    // tell the two apart. The pointer leads into the array itself: writes through it change the
    // stored order, and it must not be kept once orders are added.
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
    // An unreadable body leaves the order null and ends in the 404 below, so the later use of
    // *body for the reason is always valid.
    Json *order = body ? ownOrder(m_orders, claims->userId, textOf(*body, "orderId")) : nullptr;
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    // This check also keeps the refund single: the first cancel changes the status, so a repeated
    // one stops here.
    if (textOf(*order, "status") != u"PENDING_SHIPMENT")
        return errorReply(400, "ORDER_STATUS_INVALID",
                          QStringLiteral("Only an order pending shipment can be cancelled"));
    (*order)["status"] = "CANCELLED_BY_BUYER";
    (*order)["remark"] = textOf(*body, "reason").toStdString();
    (*order)["cancelledAt"] = isoTime(now());
    (*order)["updatedAt"] = isoTime(now());
    // Runs before the reply is built, so the returned order already shows refundAmount and
    // refundedAt.
    refundCancelledOrder(*order);
    pushEvent(claims->userId, QStringLiteral("ORDER_CANCELLED"), Json{{"orderId", (*order)["id"]}});
    pushEvent(integerOr(*order, "sellerId", 0), QStringLiteral("ORDER_CANCELLED"), Json{{"orderId", (*order)["id"]}});
    return jsonReply(orderView(*order));
}

// A paid order that is cancelled gives the buyer the whole amount back, as the ledger's own REFUND row.
void SandboxMarketplace::refundCancelledOrder(Json &order)
{
    const qint64 buyerId = integerOr(order, "buyerId", 0);
    // Rounded, not truncated: 19.99 * 100.0 comes out slightly below 1999 as a double, and a plain
    // cast would lose a cent.
    const auto cents = static_cast<qint64>(std::llround(numberOf(order, "orderAmount") * 100.0));
    // Without a buyer account or a positive amount nothing is paid and the order gets no refund
    // fields.
    if (!account(buyerId) || cents <= 0)
        return;
    const QString id = textOf(order, "id");
    adjustWalletBy(buyerId, cents, "REFUND", QStringLiteral("Refund of cancelled order %1").arg(id), QString());
    order["refundAmount"] = roundCents(static_cast<double>(cents) / 100.0);
    order["refundedAt"] = isoTime(now());
}

// Refunds an amount the caller chooses. Unlike refundCancelledOrder it writes the refund fields in
// every case, so an amount of 0 is recorded on the order while the wallet gets no row.
void SandboxMarketplace::refundOrderAmount(Json &order, double amount, const QString &description)
{
    const qint64 buyerId = integerOr(order, "buyerId", 0);
    const auto cents = static_cast<qint64>(std::llround(amount * 100.0));
    order["refundAmount"] = roundCents(static_cast<double>(cents) / 100.0);
    order["refundedAt"] = isoTime(now());
    if (account(buyerId) && cents > 0)
        adjustWalletBy(buyerId, cents, "REFUND", description, QString());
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
    // Only the step from SHIPPED is allowed, so confirming twice is refused and the version rises
    // once.
    if (textOf(*order, "status") != u"SHIPPED")
        return errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("Only a shipped order can be received"));
    // Received: the order moves to the completed ones, where the buyer may rate it or ask for a return.
    (*order)["status"] = "DELIVERY_COMPLETED";
    (*order)["updatedAt"] = isoTime(now());
    (*order)["version"] = integerOr(*order, "version", 1) + 1;
    // An order seeded without an address has no delivery record; it is completed all the same.
    if (const auto delivery = m_deliveryDetails.find(textOf(*order, "id")); delivery != m_deliveryDetails.end()) {
        delivery->second["status"] = "DELIVERED";
        delivery->second["deliveredAt"] = isoTime(now());
        delivery->second["updatedAt"] = isoTime(now());
    }
    pushEvent(claims->userId, QStringLiteral("ORDER_COMPLETED"), Json{{"orderId", (*order)["id"]}});
    return jsonReply(Json::object());
}

// ---- The buyer's side of a digital order ----

namespace {

// The path's segment `index` below "/api" ("/orders/{orderId}/..." has the order id at 1).
QString digitalOrderSegment(const HttpRequest &request, qsizetype index)
{
    // Split first and decoded afterwards, so an encoded slash inside an order id cannot shift the
    // later segments. A path that is too short gives an empty text, which matches no seeded order
    // because loadOrderSeed refuses empty ids.
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    return index < segments.size() ? QUrl::fromPercentEncoding(segments[index]) : QString();
}

} // namespace

HttpReply SandboxMarketplace::cancelDigitalOrder(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    Json *order = ownOrder(m_orders, claims->userId, digitalOrderSegment(request, 1));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    // Once a proof is submitted the status is PROOF_SUBMITTED and this way is closed; a rejected
    // proof sets PURCHASE_IN_PROGRESS again and reopens it.
    if (textOf(*order, "status") != u"PURCHASE_IN_PROGRESS")
        return errorReply(400, "ORDER_STATUS_INVALID",
                          QStringLiteral("Only a digital order the seller is still working on can be cancelled"));
    // Taken once, so that cancelledAt and updatedAt are equal.
    const std::string at = isoTime(now());
    (*order)["status"] = "CANCELLED_BY_BUYER";
    (*order)["remark"] = queryValue(request, "reason").value_or(QString()).toStdString();
    (*order)["cancelledAt"] = at;
    (*order)["updatedAt"] = at;
    (*order)["version"] = integerOr(*order, "version", 1) + 1;
    // Pays the buyer back and marks the order before both parties hear of the cancellation and
    // before the reply is built.
    refundCancelledOrder(*order);
    pushToBothParties(*order, QStringLiteral("ORDER_CANCELLED"));
    Q_EMIT logLine(QStringLiteral("  digital order %1 cancelled by its buyer").arg(textOf(*order, "id")));
    return jsonReply(orderView(*order));
}

HttpReply SandboxMarketplace::confirmDeliveryProof(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    Json *order = ownOrder(m_orders, claims->userId, digitalOrderSegment(request, 1));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const auto proof = m_deliveryProofs.find(textOf(*order, "id"));
    // Both conditions are needed: the status says a proof is waiting, and the iterator is
    // dereferenced below, so the record has to exist.
    if (textOf(*order, "status") != u"PROOF_SUBMITTED" || proof == m_deliveryProofs.end())
        return errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("The order has no delivery proof to confirm"));
    const std::string at = isoTime(now());
    proof->second["status"] = "BUYER_CONFIRMED";
    proof->second["buyerConfirmedAt"] = at;
    proof->second["updatedAt"] = at;
    // Confirmed: the order is done, and open to the buyer's review.
    (*order)["status"] = "BUYER_CONFIRMED";
    (*order)["updatedAt"] = at;
    (*order)["version"] = integerOr(*order, "version", 1) + 1;
    // Sent after proof and order are both written, so a party that reloads on the event finds the
    // new state.
    pushToBothParties(*order, QStringLiteral("ORDER_STATUS_CHANGED"));
    Q_EMIT logLine(QStringLiteral("  order %1: delivery proof confirmed").arg(textOf(*order, "id")));
    return jsonReply(proof->second);
}

HttpReply SandboxMarketplace::rejectDeliveryProof(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    Json *order = ownOrder(m_orders, claims->userId, digitalOrderSegment(request, 1));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const auto proof = m_deliveryProofs.find(textOf(*order, "id"));
    if (textOf(*order, "status") != u"PROOF_SUBMITTED" || proof == m_deliveryProofs.end())
        return errorReply(400, "ORDER_STATUS_INVALID", QStringLiteral("The order has no delivery proof to reject"));
    const std::string at = isoTime(now());
    proof->second["status"] = "BUYER_REJECTED";
    // The reason is optional; without one in the query buyerRejectReason is not touched.
    if (const std::optional<QString> reason = queryValue(request, "reason"))
        proof->second["buyerRejectReason"] = reason->toStdString();
    proof->second["updatedAt"] = at;
    // Back to the seller, who delivers again with a new proof.
    (*order)["status"] = "PURCHASE_IN_PROGRESS";
    (*order)["updatedAt"] = at;
    (*order)["version"] = integerOr(*order, "version", 1) + 1;
    // No money moves on a rejection. The order is open to the seller again, and a second rejection
    // is refused until its status is PROOF_SUBMITTED once more.
    pushToBothParties(*order, QStringLiteral("ORDER_STATUS_CHANGED"));
    Q_EMIT logLine(QStringLiteral("  order %1: delivery proof rejected").arg(textOf(*order, "id")));
    return jsonReply(proof->second);
}

// Only reads: neither the proof nor the order changes, so the buyer still has to confirm or
// reject.
HttpReply SandboxMarketplace::aiValidateProof(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims))
        return errorReply(401, "UNAUTHORIZED", QStringLiteral("Sign-in required"));
    Json *order = ownOrder(m_orders, claims->userId, digitalOrderSegment(request, 1));
    if (!order)
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const auto proof = m_deliveryProofs.find(textOf(*order, "id"));
    bool numeric = false;
    // The proof id is the path's fourth segment. A missing or non-numeric one leaves numeric false
    // and gives the 404 below.
    const qint64 proofId = digitalOrderSegment(request, 3).toLongLong(&numeric);
    // The end test stands first because the last condition dereferences the iterator. The id must
    // be that of the order's current proof.
    if (proof == m_deliveryProofs.end() || !numeric || integerOr(proof->second, "id", -1) != proofId)
        return errorReply(404, "PROOF_NOT_FOUND", QStringLiteral("No such delivery proof"));
    // No AI service answers here: the fallback verdict leaves the judgement to the buyer.
    Json verdict = Json::object();
    // A fixed answer, whatever the proof contains: no match, zero confidence and a manual review,
    // with fallbackUsed set so that the client can tell it from a real check.
    verdict["matchesRequest"] = false;
    verdict["confidence"] = 0.0;
    verdict["reasoning"] = "No AI check is available in the sandbox; compare the proof with the order yourself.";
    verdict["concerns"] = Json::array();
    verdict["recommendation"] = "MANUAL_REVIEW";
    verdict["aiProvider"] = "sandbox";
    verdict["fallbackUsed"] = true;
    return jsonReply(verdict);
}

} // namespace porlu::sandbox
