// The rider's side: the rider's record and order-taking, the orders offered to riders, accepting one and the
// rider's figures of the day.
#include "sandbox_marketplace.h"
#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Days are counted by dividing epoch seconds by this, so a day starts at 00:00 UTC and not at
// local midnight. loadDeliverySeed and riderStats both rely on that start; if they differed, a
// seeded delivery could fall out of the day's figures.
constexpr qint64 kSecsPerDay = 24 * 3600;

// The server's error record with details for people, as the client shows them.
HttpReply riderRefusal(int status, const char *code, const char *message, const char *details)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message;
    body["details"] = details;
    return jsonReply(body, status);
}

// The refusal of a delivery code locked by too many wrong tries, with the limiter's Retry-After.
HttpReply deliveryCodeLocked(const HttpReply &limited)
{
    // Stands when the limiter's reply has no header of exactly this name.
    QByteArray retryAfter = "60";
    for (const auto &[name, value] : limited.headers) {
        if (name == "Retry-After")
            retryAfter = value;
    }
    HttpReply reply = riderRefusal(429, "VERIFY_CODE_LOCKED", "Verification code locked",
                                   "Too many wrong verification codes: the buyer is given a new one");
    reply.headers.append({QByteArray("Retry-After"), retryAfter});
    return reply;
}

// The drawn number is cut to its last four decimal digits and padded with zeros: 42 becomes "0042"
// and 12345 becomes "2345". The padding matters because updateRiderDeliveryOrder compares codes as
// texts.
QString freshDeliveryCode()
{
    return QStringLiteral("%1").arg(randomHex(2).toUInt(nullptr, 16) % 10000, 4, 10, QChar(u'0'));
}

// Seconds since the epoch of an ISO-8601 time; none when it is not one.
std::optional<qint64> riderTimeSecs(const Json &object, const char *key)
{
    // The caller decides what an empty result means: riderStats leaves the delivery out of today's
    // count, riderDeliveryHistory sorts it as time 0, behind the dated ones.
    const QDateTime time = QDateTime::fromString(textOf(object, key), Qt::ISODateWithMs);
    return time.isValid() ? std::optional(time.toSecsSinceEpoch()) : std::nullopt;
}

// The straight-line kilometres of a delivery; 3.5 without its coordinates, as the rider's app estimates.
double riderRouteKm(const Json &delivery)
{
    // One coordinate that is missing, null or a text is enough to fall back to 3.5 km, which
    // acceptDeliveryOrder prices at 5 * 3.5 + 30 = 47.50.
    const char *keys[] = {"pickupLatitude", "pickupLongitude", "shippingLatitude", "shippingLongitude"};
    for (const char *key : keys) {
        if (!delivery.contains(key) || !delivery[key].is_number())
            return 3.5;
    }
    constexpr double kRad = 0.017453292519943295;
    const double lat1 = numberOf(delivery, "pickupLatitude") * kRad;
    const double lat2 = numberOf(delivery, "shippingLatitude") * kRad;
    const double dLat = lat2 - lat1;
    const double dLon = (numberOf(delivery, "shippingLongitude") - numberOf(delivery, "pickupLongitude")) * kRad;
    // The haversine formula, which needs radians, hence the factor above. Two points one degree of
    // latitude apart on one meridian give about 111.2 km; identical points give 0, so the fee is
    // then just the base 30.
    const double a =
        std::pow(std::sin(dLat / 2), 2) + std::cos(lat1) * std::cos(lat2) * std::pow(std::sin(dLon / 2), 2);
    return 6371 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

// A key missing in `from` leaves the value of `into` untouched, so a seed entry overrides just
// what it names. A key present with null is copied as null.
void copyRiderKeys(const Json &from, Json &into, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (from.contains(key))
            into[key] = from[key];
    }
}

// The delivery as the rider sees it: the code stays with the buyer.
Json riderView(const Json &delivery)
{
    // Works on a copy, so the stored record keeps the code that updateRiderDeliveryOrder compares
    // with. A new reply to the rider that carries a delivery has to go through here as well.
    Json view = delivery;
    view.erase("verifyCode");
    return view;
}

// The order id segment after "/orders/deliveryer/", decoded.
QString riderOrderSegment(const HttpRequest &request)
{
    // Without the API prefix the segments are "orders", "deliveryer" and the id, hence index 2. A
    // path without an id gives an empty text, which riderOrderDetail answers like an order that is
    // not the rider's.
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    return segments.size() > 2 ? QUrl::fromPercentEncoding(segments[2]) : QString();
}

// A coordinate of a report: a number within the bound; none otherwise.
std::optional<double> reportedCoordinate(const Json &body, const char *key, double bound)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_number())
        return std::nullopt;
    // The bound itself is allowed: with 90, a latitude of -90 passes and 90.5 gives none.
    const double value = found->get<double>();
    return std::abs(value) <= bound ? std::optional(value) : std::nullopt;
}

} // namespace

// Needs the accounts and m_deliveryDetails filled beforehand: riders are looked up with account(),
// while offers and deliveries add to order records that exist already. Entries are first sorted by
// kind, so their order in the file is free and the riders are stored before the deliveries that
// refer to them.
bool SandboxMarketplace::loadDeliverySeed(QString *error)
{
    QString reason;
    std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/delivery.json"), &reason);
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!seed)
        return fail(reason);
    // One list of entries, each of a kind: the riders, the offered orders and the riders' deliveries.
    Json riders = Json::array(), offers = Json::array(), deliveries = Json::array();
    for (const Json &entry : *seed) {
        const QString kind = textOf(entry, "kind");
        if (kind == QStringLiteral("rider"))
            riders.push_back(entry);
        else if (kind == QStringLiteral("offer"))
            offers.push_back(entry);
        else if (kind == QStringLiteral("delivery"))
            deliveries.push_back(entry);
        else
            return fail(QStringLiteral("an entry of delivery.json is of no known kind"));
    }
    // Cleared after the kinds are checked, so an unreadable file or an unknown kind leaves the
    // earlier state in place.
    m_riders.clear();
    m_deliveryOffers.clear();
    m_riderDeliveries.clear();
    for (const Json &rider : riders) {
        const std::optional<qint64> userId = integerOf(rider, "userId");
        if (!userId || !account(*userId) || textOf(rider, "displayName").isEmpty())
            return fail(QStringLiteral("a rider of delivery.json names no seeded account or no name"));
        Json record = Json::object();
        record["userId"] = *userId;
        record["displayName"] = rider["displayName"];
        record["enabled"] = rider.value("enabled", true);
        const Json areas = rider.value("deliveryAreas", Json::array());
        record["deliveryAreas"] = areas;
        // The same areas a second time as JSON text; code that changes one of the two members must
        // change the other.
        record["deliveryAreasJson"] = areas.dump();
        record["createdAt"] = rider.value("createdAt", Json(isoTime(now())));
        record["updatedAt"] = rider.value("updatedAt", Json(isoTime(now())));
        // Null means no delivery under way. acceptDeliveryOrder puts the order id here and the
        // DELIVERED report sets it back to null.
        record["deliveringOrderId"] = nullptr;
        copyRiderKeys(rider, record, {"latitude", "longitude"});
        m_riders[*userId] = std::move(record);
    }
    const char *placeKeys[] = {"pickupAddress",   "pickupPostalCode", "pickupLatitude",
                               "pickupLongitude", "shippingLatitude", "shippingLongitude",
                               "pickupDistance",  "deliveryDistance", "verifyCode"};
    for (const Json &offer : offers) {
        const QString orderId = textOf(offer, "orderId");
        const auto delivery = m_deliveryDetails.find(orderId);
        if (delivery == m_deliveryDetails.end())
            return fail(QStringLiteral("offer %1 names no seeded order with a delivery address").arg(orderId));
        // The keys are passed one at a time because copyRiderKeys takes an initializer_list, which
        // an array does not convert to.
        for (const char *key : placeKeys)
            copyRiderKeys(offer, delivery->second, {key});
        // Offered a while ago, so the rider's estimate shows a fee of today.
        const std::string offered = isoTime(now() - integerOf(offer, "offeredMinutesAgo").value_or(0) * 60);
        delivery->second["createdAt"] = offered;
        delivery->second["updatedAt"] = offered;
        // Replaces any status the record had: PENDING is what the list of offers, the pending
        // count and acceptDeliveryOrder look for.
        delivery->second["status"] = "PENDING";
        m_deliveryOffers.append(orderId);
    }
    for (const Json &done : deliveries) {
        const QString orderId = textOf(done, "orderId");
        const auto delivery = m_deliveryDetails.find(orderId);
        const std::optional<qint64> riderId = integerOf(done, "riderId");
        if (delivery == m_deliveryDetails.end() || !riderId || !m_riders.count(*riderId))
            return fail(QStringLiteral("delivery %1 names no seeded order or rider").arg(orderId));
        for (const char *key : placeKeys)
            copyRiderKeys(done, delivery->second, {key});
        // Delivered earlier today, never before today's midnight: the day's figures count it.
        const qint64 deliveredAt = std::max(now() - integerOf(done, "deliveredMinutesAgo").value_or(0) * 60,
                                            now() / kSecsPerDay * kSecsPerDay);
        // The limit to midnight above matters early in the UTC day: at 00:20, a delivery of 60
        // minutes ago would fall on yesterday at 23:20 and is moved to 00:00 today.
        delivery->second["status"] = textOf(done, "status").isEmpty() ? "DELIVERED" : done["status"];
        // The earlier steps are counted back from the delivery: for 12:00 they are 11:10, 11:15
        // and 11:30. They may fall on the day before, which does not disturb riderStats, as it
        // reads deliveredTime.
        delivery->second["assignedAt"] = isoTime(deliveredAt - 50 * 60);
        delivery->second["pickingUpTime"] = isoTime(deliveredAt - 45 * 60);
        delivery->second["deliveringTime"] = isoTime(deliveredAt - 30 * 60);
        delivery->second["deliveredTime"] = isoTime(deliveredAt);
        delivery->second["deliveredAt"] = isoTime(deliveredAt);
        // The fee of a seeded delivery comes from its entry; the one of an accepted order is
        // worked out from the route in acceptDeliveryOrder.
        m_riderDeliveries[orderId] = RiderDelivery{*riderId, numberOf(done, "fee")};
    }
    return true;
}

// The common entry check of the rider requests. It returns the stored record itself, so a write
// through the pointer changes the rider's state, or nullptr with `refusal` filled, which the
// caller must send back. Without a live session the answer is the unauthorized reply; a signed-in
// account without a rider record gets 404.
Json *SandboxMarketplace::riderOf(const HttpRequest &request, HttpReply *refusal)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !sessionLive(*claims)) {
        *refusal = unauthorized();
        return nullptr;
    }
    const auto rider = m_riders.find(claims->userId);
    if (rider == m_riders.end()) {
        *refusal = riderRefusal(404, "NOT_FOUND", "No rider record", "This account is not a delivery rider");
        return nullptr;
    }
    return &rider->second;
}

HttpReply SandboxMarketplace::riderStatus(const HttpRequest &request)
{
    HttpReply refusal;
    Json *rider = riderOf(request, &refusal);
    return rider ? jsonReply(*rider) : refusal;
}

HttpReply SandboxMarketplace::updateRiderWorkingStatus(const HttpRequest &request)
{
    HttpReply refusal;
    Json *rider = riderOf(request, &refusal);
    if (!rider)
        return refusal;
    const std::optional<QString> enabled = queryValue(request, "enabled");
    // The comparison is exact, so "TRUE", "1" or a missing value is refused and the record stays
    // as it was.
    if (!enabled || (*enabled != u"true" && *enabled != u"false"))
        return riderRefusal(400, "BAD_REQUEST", "Invalid working status", "enabled must be true or false");
    (*rider)["enabled"] = *enabled == u"true";
    (*rider)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  rider %1 order-taking %2")
                       .arg(integerOf(*rider, "userId").value_or(0))
                       .arg(*enabled == u"true" ? QStringLiteral("on") : QStringLiteral("off")));
    return jsonReply(*rider);
}

HttpReply SandboxMarketplace::availableDeliveryOrders(const HttpRequest &request)
{
    HttpReply refusal;
    Json *rider = riderOf(request, &refusal);
    if (!rider)
        return refusal;
    // Checked before the list is built, so a rider who has switched order-taking off does not get
    // the deliveries under way from here either; riderOrderDetail still shows them.
    if (!rider->value("enabled", false))
        return riderRefusal(400, "DELIVERYER_DISABLED", "Deliveryer is disabled: order-taking is not enabled",
                            "外送員未啟用接單，請先開啟接單");
    Json offers = Json::array();
    for (const QString &orderId : m_deliveryOffers) {
        const auto delivery = m_deliveryDetails.find(orderId);
        // Accepting an order leaves its id in m_deliveryOffers, so it is the status that takes it
        // off the list for the other riders.
        if (delivery != m_deliveryDetails.end() && textOf(delivery->second, "status") == u"PENDING")
            offers.push_back(riderView(delivery->second));
    }
    // The rider's own deliveries under way stay in the list, where the tab counts them as in progress.
    const qint64 riderId = integerOf(*rider, "userId").value_or(0);
    for (const auto &[orderId, taken] : m_riderDeliveries) {
        const auto delivery = m_deliveryDetails.find(orderId);
        if (taken.riderId != riderId || delivery == m_deliveryDetails.end())
            continue;
        const QString status = textOf(delivery->second, "status");
        if (status == u"PICKING_UP" || status == u"DELIVERING")
            offers.push_back(riderView(delivery->second));
    }
    return jsonReply(offers);
}

HttpReply SandboxMarketplace::acceptDeliveryOrder(const HttpRequest &request)
{
    HttpReply refusal;
    Json *rider = riderOf(request, &refusal);
    if (!rider)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString orderId = textOf(*body, "orderId").trimmed();
    if (orderId.isEmpty())
        return riderRefusal(400, "BAD_REQUEST", "Invalid acceptance", "Order ID cannot be empty");
    if (!rider->value("enabled", false))
        return riderRefusal(400, "DELIVERYER_DISABLED", "Deliveryer is disabled: order-taking is not enabled",
                            "外送員未啟用接單，請先開啟接單");
    // A rider has one delivery at a time. The check comes before the order is looked up, so a busy
    // rider gets this 409 for an unknown order id too.
    if (!textOf(*rider, "deliveringOrderId").isEmpty())
        return riderRefusal(409, "CONFLICT", "A delivery is under way", "Finish the current delivery first");
    const auto delivery = m_deliveryDetails.find(orderId);
    // Being in m_deliveryDetails is not enough: the order must also be in the list of offers. An
    // offered order that is no longer PENDING gets the 409 below instead of this 404.
    if (!m_deliveryOffers.contains(orderId) || delivery == m_deliveryDetails.end())
        return riderRefusal(404, "NOT_FOUND", "No such offer", "This order is not offered for delivery");
    if (textOf(delivery->second, "status") != u"PENDING")
        return riderRefusal(409, "CONFLICT", "Already taken", "Another rider has taken this order");
    // One time for the whole acceptance, so assignedAt, pickingUpTime and both updatedAt members
    // are equal.
    const std::string at = isoTime(now());
    Json &detail = delivery->second;
    detail["status"] = "PICKING_UP";
    detail["assignedAt"] = at;
    detail["pickingUpTime"] = at;
    detail["updatedAt"] = at;
    // A four-digit code the buyer tells the rider at the door: the seeded one, else a fresh one. Printed as the
    // sign-in codes are, so a person trying the sandbox can read it.
    if (textOf(detail, "verifyCode").isEmpty())
        detail["verifyCode"] = freshDeliveryCode().toStdString();
    Q_EMIT logLine(QStringLiteral("  verification code of order %1: %2").arg(orderId, textOf(detail, "verifyCode")));
    const qint64 riderId = integerOf(*rider, "userId").value_or(0);
    // The fee is fixed at acceptance and is what riderStats adds up later: a route of 2 km gives 5
    // * 2 + 30 = 40. The entry also makes the order the rider's own, which riderOrderDetail and
    // updateRiderDeliveryOrder check.
    m_riderDeliveries[orderId] = RiderDelivery{riderId, roundCents(5 * riderRouteKm(detail) + 30)};
    (*rider)["deliveringOrderId"] = orderId.toStdString();
    (*rider)["updatedAt"] = at;
    Json event = Json::object();
    event["orderId"] = orderId.toStdString();
    event["status"] = "PICKING_UP";
    pushEvent(riderId, QStringLiteral("DELIVERY_ORDER_ACCEPTED"), std::move(event));
    Q_EMIT logLine(QStringLiteral("  order %1 accepted by rider %2").arg(orderId).arg(riderId));
    return jsonReply(*rider);
}

HttpReply SandboxMarketplace::riderStats(const HttpRequest &request)
{
    HttpReply refusal;
    Json *rider = riderOf(request, &refusal);
    if (!rider)
        return refusal;
    const qint64 riderId = integerOf(*rider, "userId").value_or(0);
    // The number of the current UTC day since the epoch; a delivery is of today when its own time
    // divides to the same number.
    const qint64 today = now() / kSecsPerDay;
    qint64 completed = 0;
    qint64 delivering = 0;
    double earnings = 0;
    for (const auto &[orderId, taken] : m_riderDeliveries) {
        const auto delivery = m_deliveryDetails.find(orderId);
        if (taken.riderId != riderId || delivery == m_deliveryDetails.end())
            continue;
        const QString status = textOf(delivery->second, "status");
        if (status == u"PICKING_UP" || status == u"DELIVERING") {
            // Deliveries under way count whatever day they were accepted, and their fee is not
            // earned yet.
            ++delivering;
        } else if (status == u"DELIVERED") {
            const std::optional<qint64> at = riderTimeSecs(delivery->second, "deliveredTime");
            // An unreadable or missing deliveredTime leaves the delivery out of both the count and
            // the earnings.
            if (at && *at / kSecsPerDay == today) {
                ++completed;
                earnings += taken.fee;
            }
        }
    }
    qint64 pending = 0;
    for (const QString &orderId : m_deliveryOffers) {
        const auto delivery = m_deliveryDetails.find(orderId);
        if (delivery != m_deliveryDetails.end() && textOf(delivery->second, "status") == u"PENDING")
            ++pending;
    }
    Json stats = Json::object();
    stats["todayEarnings"] = roundCents(earnings);
    stats["completedOrders"] = completed;
    stats["pendingOrders"] = pending;
    stats["deliveringOrders"] = delivering;
    return jsonReply(stats);
}

// The rider's own delivery with the order, the next step and the one action the rider has: the report
// that moves it on. Another rider's order, or one never taken, is refused.
HttpReply SandboxMarketplace::riderOrderDetail(const HttpRequest &request)
{
    HttpReply refusal;
    Json *rider = riderOf(request, &refusal);
    if (!rider)
        return refusal;
    const QString orderId = riderOrderSegment(request);
    const auto taken = m_riderDeliveries.find(orderId);
    const auto delivery = m_deliveryDetails.find(orderId);
    // An order that does not exist and one of another rider get the same 403, so the reply does
    // not tell them apart. A record without a userId gives an empty optional, which equals no
    // rider id and is refused as well.
    if (taken == m_riderDeliveries.end() || delivery == m_deliveryDetails.end()
        || taken->second.riderId != integerOf(*rider, "userId"))
        return riderRefusal(403, "FORBIDDEN", "Not your delivery", "This order is not one of your deliveries");
    const QString status = textOf(delivery->second, "status");
    Json result = Json::object();
    // When no order has this id, the reply simply has no "order" member.
    for (const Json &order : m_orders) {
        if (textOf(order, "id") == orderId)
            result["order"] = orderView(order);
    }
    result["deliveryDetail"] = riderView(delivery->second);
    result["orderItems"] = Json::array();
    result["availableActions"] = Json::array();
    result["blockedActions"] = Json::array();
    Json next = Json::object();
    next["actor"] = "DELIVERYER";
    if (status == u"PICKING_UP" || status == u"DELIVERING") {
        const bool pickup = status == u"PICKING_UP";
        next["code"] = pickup ? "PICK_UP_PARCEL" : "HAND_OVER_PARCEL";
        next["message"] = pickup ? "Collect the parcel at the store, then report it under way"
                                 : "Hand the parcel to the buyer and report it delivered with the buyer's code";
        // The required fields are the body members that updateRiderDeliveryOrder reads; a change
        // there has to be repeated here.
        result["availableActions"].push_back(
            Json{{"code", "UPDATE_DELIVERY_ORDER"},
                 {"label", "Update delivery"},
                 {"endpoint", "/api/delivery/update/order"},
                 {"method", "POST"},
                 {"requiredFields", Json::array({"orderId", "reportType", "verifyCode", "currentLocationLatitude",
                                                 "currentLocationLongitude"})}});
    } else {
        next["code"] = "NONE";
        next["message"] = "Nothing is left to do for this delivery";
        result["blockedActions"].push_back(Json{{"code", "UPDATE_DELIVERY_ORDER"},
                                                {"label", "Update delivery"},
                                                {"reasonCode", "DELIVERY_FINISHED"},
                                                {"reasonMessage", "This delivery is finished"}});
    }
    result["nextStep"] = std::move(next);
    return jsonReply(result);
}

// The rider's deliveries, newest first, one page of them (pages count from 1).
HttpReply SandboxMarketplace::riderDeliveryHistory(const HttpRequest &request)
{
    HttpReply refusal;
    Json *rider = riderOf(request, &refusal);
    if (!rider)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Values out of range are pulled in, not refused: page 0 becomes 1, size 0 becomes 1 and size
    // 500 becomes 100.
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(20), 1, 100);
    const qint64 riderId = integerOf(*rider, "userId").value_or(0);
    std::vector<Json> mine;
    for (const auto &[orderId, taken] : m_riderDeliveries) {
        const auto delivery = m_deliveryDetails.find(orderId);
        if (taken.riderId == riderId && delivery != m_deliveryDetails.end())
            mine.push_back(riderView(delivery->second));
    }
    std::stable_sort(mine.begin(), mine.end(), [](const Json &a, const Json &b) {
        return riderTimeSecs(a, "updatedAt").value_or(0) > riderTimeSecs(b, "updatedAt").value_or(0);
    });
    const qint64 total = qint64(mine.size());
    // Rounds up: 45 deliveries of size 20 give (45 + 19) / 20 = 3 pages.
    const qint64 totalPages = total == 0 ? 0 : (total + size - 1) / size;
    Json content = Json::array();
    // With 45 deliveries, page 3 of size 20 runs from index 40 to 44. A page past the end starts
    // beyond `total` and gives an empty content.
    for (qint64 i = (page - 1) * size; i < std::min(total, page * size); ++i)
        content.push_back(mine[std::size_t(i)]);
    Json result = Json::object();
    // The count and the empty flag have to be read before `content` is moved into the result.
    result["numberOfElements"] = content.size();
    result["empty"] = content.empty();
    result["content"] = std::move(content);
    result["totalElements"] = total;
    result["totalPages"] = totalPages;
    result["size"] = size;
    // Requests count pages from 1, the reply from 0: page 3 comes back as number 2. With no
    // deliveries totalPages is 0, and page 1 is both first and last.
    result["number"] = page - 1;
    result["first"] = page == 1;
    result["last"] = page >= totalPages;
    return jsonReply(result);
}

// A progress report of the rider's delivery: under way after pickup, delivered at the door, each with the
// delivery's code and a position. The buyer's order follows; the buyer and the rider hear of it.
HttpReply SandboxMarketplace::updateRiderDeliveryOrder(const HttpRequest &request)
{
    HttpReply refusal;
    Json *rider = riderOf(request, &refusal);
    if (!rider)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString orderId = textOf(*body, "orderId").trimmed();
    const QString reportType = textOf(*body, "reportType");
    const std::optional<double> latitude = reportedCoordinate(*body, "currentLocationLatitude", 90);
    const std::optional<double> longitude = reportedCoordinate(*body, "currentLocationLongitude", 180);
    if (orderId.isEmpty() || (reportType != u"DELIVERING" && reportType != u"DELIVERED"))
        return riderRefusal(400, "BAD_REQUEST", "Invalid report", "Report DELIVERING or DELIVERED for an order");
    if (!latitude || !longitude)
        return riderRefusal(400, "BAD_REQUEST", "Invalid position", "The report needs the rider's position");
    const qint64 riderId = integerOf(*rider, "userId").value_or(0);
    const auto taken = m_riderDeliveries.find(orderId);
    const auto delivery = m_deliveryDetails.find(orderId);
    if (taken == m_riderDeliveries.end() || delivery == m_deliveryDetails.end() || taken->second.riderId != riderId)
        return riderRefusal(403, "FORBIDDEN", "Not your delivery", "This order is not one of your deliveries");
    Json &detail = delivery->second;
    const QString status = textOf(detail, "status");
    // The two steps go in one direction: PICKING_UP to DELIVERING to DELIVERED. A repeated report
    // no longer fits the status and is refused, so times and events are not written twice.
    const bool inOrder = (reportType == u"DELIVERING" && status == u"PICKING_UP")
                         || (reportType == u"DELIVERED" && status == u"DELIVERING");
    if (!inOrder)
        return riderRefusal(400, "DELIVERY_STATUS_INVALID", "Report out of order",
                            "Report DELIVERING after pickup and DELIVERED after that");
    // Wrong codes count per delivery: the limit's last one locks the code, and the buyer is given a new one,
    // which is taken once the window lets tries through again.
    const QString attemptKey = QStringLiteral("delivery-code:") + orderId;
    // Asked before the code is compared, so during a lock even the right code gets 429.
    if (std::optional<HttpReply> refused = attemptsExhausted(attemptKey))
        return deliveryCodeLocked(*refused);
    if (!sameSecret(textOf(*body, "verifyCode").trimmed(), textOf(detail, "verifyCode"))) {
        noteWrongAttempt(attemptKey);
        // Asked again after the wrong try is counted: the try that reaches the limit gets the 429
        // and replaces the code at once, while earlier ones get the 400 below.
        if (std::optional<HttpReply> refused = attemptsExhausted(attemptKey)) {
            detail["verifyCode"] = freshDeliveryCode().toStdString();
            Q_EMIT logLine(
                QStringLiteral("  new verification code of order %1: %2").arg(orderId, textOf(detail, "verifyCode")));
            return deliveryCodeLocked(*refused);
        }
        return riderRefusal(400, "VERIFY_CODE_INVALID", "Invalid verification code",
                            "The verification code does not match this delivery");
    }
    // Both reports of a delivery count under the same key, so without this the wrong tries at
    // pickup would still count at the door.
    m_wrongAttempts.remove(attemptKey);
    const std::string at = isoTime(now());
    detail["status"] = reportType.toStdString();
    detail["updatedAt"] = at;
    const bool delivered = reportType == u"DELIVERED";
    // Setting deliveringOrderId to null frees the rider for the next acceptDeliveryOrder; after a
    // DELIVERING report the rider stays bound to this order.
    if (delivered) {
        detail["deliveredTime"] = at;
        detail["deliveredAt"] = at;
        (*rider)["deliveringOrderId"] = nullptr;
    } else {
        detail["deliveringTime"] = at;
    }
    (*rider)["latitude"] = *latitude;
    (*rider)["longitude"] = *longitude;
    (*rider)["updatedAt"] = at;
    for (Json &order : m_orders) {
        if (textOf(order, "id") != orderId)
            continue;
        order["status"] = delivered ? "DELIVERY_COMPLETED" : "DELIVERY_EN_ROUTE_TO_BUYER";
        order["updatedAt"] = at;
        // Each report raises the order's version by one; an order without a version counts as 1
        // and becomes 2.
        order["version"] = integerOf(order, "version").value_or(1) + 1;
        pushEvent(integerOf(order, "buyerId").value_or(0), QStringLiteral("ORDER_STATUS_CHANGED"),
                  Json{{"orderId", order["id"]}});
    }
    pushEvent(riderId, QStringLiteral("DELIVERY_STATUS_CHANGED"),
              Json{{"orderId", orderId.toStdString()}, {"status", reportType.toStdString()}});
    Q_EMIT logLine(QStringLiteral("  order %1 reported %2 by rider %3").arg(orderId, reportType).arg(riderId));
    return jsonReply(*rider);
}

} // namespace porlu::sandbox
