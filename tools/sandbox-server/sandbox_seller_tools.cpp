// The seller's tools of the sandbox: the signed-in account's notifications read, all read and deleted (each
// change pushing NOTIFICATION), the store's analytics computed from the seller's orders and products, the
// reviews of the seller's products with their search and the seller's replies. Seeded from notifications.json
// and reviews.json; the reviews buyers write through the order rating join them.
#include "sandbox_marketplace.h"
#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

// The search clamps the asked page size to this: a size of 500 gives pages of 100, and a size of 0
// or less gives pages of one.
constexpr qint64 kMaxReviewPageSize = 100;

// The plain success answer of the notification actions and the batch reply. The data key stays in
// the body with a null value, so the answer keeps the same shape when there is nothing to return.
HttpReply toolsDone(const char *message)
{
    Json body = Json::object();
    body["success"] = true;
    body["message"] = message;
    body["code"] = "SUCCESS";
    body["data"] = nullptr;
    return jsonReply(body);
}

// The index of the notice in the account's list; none when the account has no notice of that id.
std::optional<std::size_t> toolsNoticeIndex(const Json &notices, qint64 id)
{
    for (std::size_t i = 0; i < notices.size(); ++i) {
        // A notice without a readable id gives an empty optional here, which equals no number, so
        // it is passed over.
        if (integerOf(notices[i], "id") == id)
            return i;
    }
    return std::nullopt;
}

// What one product sold over a seller's orders.
struct ToolsProductTakings {
    // The first title that is not empty among the product's order lines; later titles for the same
    // product are ignored.
    QString name;
    qint64 units = 0;
    // Summed unrounded; it is rounded once, when the ranking is written into the answer.
    double revenue = 0;
};

// Cancelled or refunded orders sold nothing.
bool toolsCountsAsSale(const QString &status)
{
    // Any status that begins with CANCELLED is left out, whatever follows it, while REFUNDED must
    // match whole. Every other status, an empty one too, counts as a sale.
    return !status.startsWith(u"CANCELLED") && status != u"REFUNDED";
}

// Every value of a query key, decoded as form values, in their order.
QStringList toolsQueryValues(const HttpRequest &request, const QByteArray &name)
{
    // The key may be repeated: "reviewIds=3&reviewIds=5" gives "3" and "5". Commas do not split a
    // value, so "reviewIds=3,5" gives the single text "3,5".
    QStringList values;
    for (QByteArray pair : request.query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = QByteArray::fromPercentEncoding(pair.left(equals < 0 ? pair.size() : equals));
        if (key != name)
            continue;
        // A key without an equals sign still counts as given, with an empty value.
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        // A plus becomes a space before the percent decoding, so that an encoded plus survives:
        // "a+b%2Bc" becomes "a b+c". The other order would turn both into spaces.
        value.replace('+', ' ');
        values << QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    return values;
}

// A ReviewSearchParam member that is given: a whole number, or none when absent or null; false when it is of
// another kind.
bool toolsOptionalInteger(const Json &param, const char *key, std::optional<qint64> &out)
{
    const auto found = param.find(key);
    // The out value is left as it was, so a caller that passes an empty optional can tell "not
    // given" from a given zero.
    if (found == param.end() || found->is_null())
        return true;
    // Neither 4.0 nor "4" is accepted; the JSON number itself must be an integer.
    if (!found->is_number_integer())
        return false;
    out = found->get<qint64>();
    return true;
}

// The same contract for a flag. Three states matter to the search: true, false, and empty for no
// narrowing at all.
bool toolsOptionalFlag(const Json &param, const char *key, std::optional<bool> &out)
{
    const auto found = param.find(key);
    if (found == param.end() || found->is_null())
        return true;
    if (!found->is_boolean())
        return false;
    out = found->get<bool>();
    return true;
}

} // namespace

// The accounts must be loaded before this runs, because a notice whose userId has no account stops
// the load. On failure it returns false and leaves the reason in the caller's string, if one was
// passed.
bool SandboxMarketplace::loadSellerToolsSeed(QString *error)
{
    QString ignored;
    // Binding to a local string when the caller passes null lets the code below write the reason
    // without testing the pointer each time.
    QString &reason = error ? *error : ignored;
    const auto notices = readSeedFile(m_options.seedDir + QStringLiteral("/notifications.json"), &reason);
    // The reviews are read only once the notices were, so a reason given for the first file is not
    // overwritten, and the one test below covers both files.
    const auto reviews =
        notices ? readSeedFile(m_options.seedDir + QStringLiteral("/reviews.json"), &reason) : std::nullopt;
    if (!reviews)
        return false;
    // Ids must be unique over all accounts together, so the notices already held are gathered
    // first and the seed's ids are checked against them as well as against each other.
    QSet<qint64> ids;
    for (const auto &[userId, own] : m_notifications) {
        for (const Json &notice : own)
            ids.insert(integerOf(notice, "id").value_or(0));
    }
    for (const Json &notice : *notices) {
        const std::optional<qint64> id = notice.is_object() ? integerOf(notice, "id") : std::nullopt;
        // The two lookups are chained: an empty userId covers an entry that is no object, one
        // without an id and one without a userId. That is why the id can be read once userId is
        // known to be there.
        const std::optional<qint64> userId = id ? integerOf(notice, "userId") : std::nullopt;
        if (!userId || !account(*userId) || ids.contains(*id)) {
            reason = QStringLiteral("a notification without a unique id or an account's userId");
            return false;
        }
        ids.insert(*id);
        // The first notice of an account creates its list: pushing onto a null JSON value turns it
        // into an array.
        m_notifications[*userId].push_back(notice);
    }
    // Reviews are replaced by the seed, whereas the notices above are added to those already held.
    m_reviews = Json::array();
    qint64 highest = 0;
    for (const Json &review : *reviews) {
        const std::optional<qint64> id = review.is_object() ? integerOf(review, "id") : std::nullopt;
        if (!id || !integerOf(review, "reviewedUserId") || !integerOf(review, "rating")) {
            reason = QStringLiteral("a review without id, reviewedUserId or rating");
            return false;
        }
        highest = std::max(highest, *id);
        m_reviews.push_back(review);
    }
    // New reviews are numbered after the highest seeded id, whatever the order in the file: ids 3,
    // 7 and 5 give 8, and an empty file gives 1.
    m_nextReviewId = highest + 1;
    return true;
}

// A seller's rating is the reviews the seller received, wherever it is shown: the store's figure and count (and
// those of the store each of the seller's products carries) are written from them at the start and whenever a
// review comes or goes.
void SandboxMarketplace::refreshSellerRating(qint64 sellerId)
{
    qint64 count = 0;
    qint64 sum = 0;
    for (const Json &review : std::as_const(m_reviews)) {
        if (integerOf(review, "reviewedUserId") == sellerId) {
            ++count;
            sum += integerOf(review, "rating").value_or(0);
        }
    }
    // The mean to two decimals: ratings 5, 4 and 4 give 13 / 3 = 4.333, times 100 is rounded to
    // 433, so 4.33. With no reviews the rating is 0 and nothing is divided by zero.
    const double rating = count > 0 ? std::round(double(sum) / double(count) * 100.0) / 100.0 : 0.0;
    for (Json &store : m_stores) {
        if (integerOf(store, "sellerId") == sellerId) {
            store["rating"] = rating;
            store["ratingCount"] = count;
        }
    }
    const std::string key = std::to_string(sellerId);
    // This object is keyed by the seller's id as text. The contains test matters because indexing
    // a missing key would create an entry for a seller who has none.
    if (m_myStores.is_object() && m_myStores.contains(key)) {
        m_myStores[key]["rating"] = rating;
        m_myStores[key]["ratingCount"] = count;
    }
    // The store a product carries is the same store: its product page shows the figure the store page shows.
    for (Json &product : m_products) {
        // The contains test has to come before the indexing, which would otherwise add a null
        // store to a product that carries none.
        if (integerOf(product, "sellerId") != sellerId || !product.contains("store") || !product["store"].is_object())
            continue;
        product["store"]["rating"] = rating;
        product["store"]["ratingCount"] = count;
    }
}

// Must be called after the list was changed: the unread count is taken afresh from the list each
// time, so no separate counter has to be kept in step with reading and deleting.
void SandboxMarketplace::notificationsChanged(qint64 userId)
{
    qint64 unread = 0;
    for (const Json &notice : m_notifications[userId]) {
        // A notice without the flag counts as unread, as it does in the two methods that mark
        // notices read.
        if (!notice.value("isRead", false))
            ++unread;
    }
    Json event = Json::object();
    event["userId"] = userId;
    event["unreadCount"] = unread;
    event["timestamp"] = isoTime(now());
    pushEvent(userId, QStringLiteral("NOTIFICATION"), std::move(event));
}

HttpReply SandboxMarketplace::markNotificationRead(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    // A token whose account no longer exists is answered like a missing token.
    if (!claims || !account(claims->userId))
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The notification id must be a whole number"));
    Json &own = m_notifications[claims->userId];
    const std::optional<std::size_t> at = toolsNoticeIndex(own, *id);
    // Another account's notice is as unknown as one that never was.
    if (!at)
        return errorReply(404, "NOTIFICATION_NOT_FOUND", QStringLiteral("Notification %1 does not exist").arg(*id));
    Json &notice = own[*at];
    // A notice read before keeps its first readAt. The request still succeeds and still pushes the
    // event, so repeating it is harmless.
    if (!notice.value("isRead", false)) {
        notice["isRead"] = true;
        notice["status"] = "READ";
        notice["readAt"] = isoTime(now());
    }
    notificationsChanged(claims->userId);
    return toolsDone("Notification marked as read");
}

HttpReply SandboxMarketplace::markAllNotificationsRead(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    // Taken once before the loop, so all notices marked by this request carry the same time.
    const std::string read = isoTime(now());
    for (Json &notice : m_notifications[claims->userId]) {
        if (notice.value("isRead", false))
            continue;
        notice["isRead"] = true;
        notice["status"] = "READ";
        notice["readAt"] = read;
    }
    // Sent even when nothing was unread or the list is empty; the event then reports an unread
    // count of 0.
    notificationsChanged(claims->userId);
    return toolsDone("All notifications marked as read");
}

HttpReply SandboxMarketplace::deleteNotification(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The notification id must be a whole number"));
    Json &own = m_notifications[claims->userId];
    const std::optional<std::size_t> at = toolsNoticeIndex(own, *id);
    if (!at)
        return errorReply(404, "NOTIFICATION_NOT_FOUND", QStringLiteral("Notification %1 does not exist").arg(*id));
    // The iterator is built from the index found above. The event follows the erase, so a deleted
    // unread notice is no longer in the count.
    own.erase(own.begin() + static_cast<std::ptrdiff_t>(*at));
    notificationsChanged(claims->userId);
    return toolsDone("Notification deleted");
}

// The seller's figures: sales over the orders that were not cancelled or refunded, the catalogue's products
// and their ratings, and the buyers of those orders (new: one order; returning: more).
HttpReply SandboxMarketplace::storeAnalytics(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    // Without claims the pointer is null too, so one test covers both a bad token and a vanished
    // account.
    const Account *seller = claims ? account(claims->userId) : nullptr;
    if (!seller)
        return unauthorized();
    if (seller->role != u"SELLER")
        return errorReply(403, "FORBIDDEN", QStringLiteral("Only a seller has store analytics"));
    double sales = 0;
    qint64 orders = 0;
    QHash<qint64, qint64> ordersPerBuyer;
    // Each product's units and takings over the same orders, for the ranking.
    QHash<qint64, ToolsProductTakings> takings;
    for (const Json &order : m_orders) {
        if (integerOf(order, "sellerId") != seller->id || !toolsCountsAsSale(textOf(order, "status")))
            continue;
        ++orders;
        sales += numberOf(order, "orderAmount");
        // Orders without a buyerId all fall under key 0 and so count together as one buyer.
        ++ordersPerBuyer[integerOf(order, "buyerId").value_or(0)];
        const auto lines = order.find("orderItems");
        // An order without a list of lines has already been counted in the orders and the sales;
        // it only adds nothing to the ranking.
        if (lines == order.end() || !lines->is_array())
            continue;
        for (const Json &line : *lines) {
            ToolsProductTakings &product = takings[integerOf(line, "productId").value_or(0)];
            if (product.name.isEmpty())
                product.name = textOf(line, "productTitle");
            // A line without a quantity counts as one unit.
            product.units += integerOf(line, "quantity").value_or(1);
            product.revenue += numberOf(line, "lineAmountUsdt");
        }
    }
    // Rounded before the averages are taken, so they follow from the total that the answer shows.
    sales = roundCents(sales);
    qint64 products = 0;
    qint64 active = 0;
    double ratingSum = 0;
    qint64 rated = 0;
    for (const Json &product : m_products) {
        // Deleted products leave every product figure, yet they can still appear in the ranking,
        // which is built from the order lines.
        if (integerOf(product, "sellerId") != seller->id || textOf(product, "status") == u"DELETED")
            continue;
        ++products;
        if (textOf(product, "status") == u"ON_SALE")
            ++active;
        const auto rating = product.find("rating");
        // Products without a numeric rating stay out of the divisor: ratings of 4, 5 and none
        // average 4.5, not 3.
        if (rating != product.end() && rating->is_number()) {
            ratingSum += rating->get<double>();
            ++rated;
        }
    }
    qint64 newCustomers = 0;
    qint64 returning = 0;
    // The conditional picks which counter to increment. Buyers with 1, 3 and 1 orders give two new
    // customers and one returning.
    for (const qint64 count : std::as_const(ordersPerBuyer))
        ++(count > 1 ? returning : newCustomers);
    const qint64 customers = ordersPerBuyer.size();

    Json salesStats = Json::object();
    salesStats["totalSales"] = sales;
    salesStats["totalSalesByCurrency"] = Json::object({{"USDT", sales}});
    salesStats["totalOrders"] = orders;
    salesStats["averageOrderValue"] = orders > 0 ? roundCents(sales / double(orders)) : 0.0;
    Json productStats = Json::object();
    productStats["totalProducts"] = products;
    productStats["averageRating"] = rated > 0 ? std::round(ratingSum / double(rated) * 100.0) / 100.0 : 0.0;
    productStats["activeProducts"] = active;
    // Whatever is neither ON_SALE nor DELETED counts as inactive.
    productStats["inactiveProducts"] = products - active;
    Json customerStats = Json::object();
    customerStats["newCustomers"] = newCustomers;
    customerStats["returningCustomers"] = returning;
    customerStats["averageCustomerValue"] = customers > 0 ? roundCents(sales / double(customers)) : 0.0;
    // The five products that sold most, by units, then takings, then name, so equal ones keep one order.
    QList<ToolsProductTakings> ranked = takings.values();
    std::sort(ranked.begin(), ranked.end(), [](const ToolsProductTakings &a, const ToolsProductTakings &b) {
        if (a.units != b.units)
            return a.units > b.units;
        return a.revenue != b.revenue ? a.revenue > b.revenue : a.name < b.name;
    });
    Json topProducts = Json::array();
    for (const ToolsProductTakings &product : ranked.mid(0, 5)) {
        // Testing after the cut to five loses no seller of units: products with none sort behind
        // those with some.
        if (product.units > 0)
            topProducts.push_back(Json{{"name", product.name.toStdString()},
                                       {"sales", product.units},
                                       {"revenue", roundCents(product.revenue)}});
    }
    Json result = Json::object();
    result["topProducts"] = std::move(topProducts);
    result["salesStats"] = std::move(salesStats);
    result["productStats"] = std::move(productStats);
    result["customerStats"] = std::move(customerStats);
    return jsonReply(result);
}

// The reviews of the signed-in account's products, newest first, narrowed by the search's product, rating
// bounds and reply state; pages count from 0.
HttpReply SandboxMarketplace::searchSellerReviews(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    // An administrator searches every review.
    if (account(claims->userId)->role == u"ADMIN")
        return adminSearchReviews(request);
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    std::optional<qint64> page;
    std::optional<qint64> size;
    std::optional<qint64> productId;
    std::optional<qint64> minRating;
    std::optional<qint64> maxRating;
    std::optional<bool> replied;
    if (!toolsOptionalInteger(*body, "page", page) || !toolsOptionalInteger(*body, "size", size)
        || !toolsOptionalInteger(*body, "productId", productId) || !toolsOptionalInteger(*body, "minRating", minRating)
        || !toolsOptionalInteger(*body, "maxRating", maxRating) || !toolsOptionalFlag(*body, "isReplied", replied))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The search's numbers and flags have the wrong kind"));
    const qint64 number = std::max<qint64>(0, page.value_or(0));
    // Without a size a page holds 20 reviews.
    const qint64 perPage = std::clamp<qint64>(size.value_or(20), 1, kMaxReviewPageSize);

    // Pointers into m_reviews, so filtering and sorting copy no review. They hold because the list
    // is not changed before the page is copied out.
    std::vector<const Json *> matches;
    for (const Json &review : m_reviews) {
        if (integerOf(review, "reviewedUserId") != claims->userId)
            continue;
        // Two optionals are compared, so a review without a productId is left out once a product
        // is asked for.
        if (productId && integerOf(review, "productId") != productId)
            continue;
        const qint64 rating = integerOf(review, "rating").value_or(0);
        // Both bounds are inclusive: 3 to 4 keeps ratings 3 and 4. A minimum above the maximum
        // matches nothing and is not an error.
        if ((minRating && rating < *minRating) || (maxRating && rating > *maxRating))
            continue;
        if (replied && review.value("isReplied", false) != *replied)
            continue;
        matches.push_back(&review);
    }
    // The times are compared as moments, not as text, so stamps with different offsets still sort
    // properly.
    const auto created = [](const Json *review) {
        return QDateTime::fromString(textOf(*review, "createdAt"), Qt::ISODateWithMs).toMSecsSinceEpoch();
    };
    // The stable sort keeps reviews of the same moment in their stored order, so they do not move
    // between one page request and the next.
    std::stable_sort(matches.begin(), matches.end(),
                     [&created](const Json *a, const Json *b) { return created(a) > created(b); });
    const qint64 total = static_cast<qint64>(matches.size());
    // Rounds up: 41 reviews at 20 a page give (41 + 19) / 20 = 3 pages, and no reviews give 0.
    const qint64 totalPages = (total + perPage - 1) / perPage;
    Json content = Json::array();
    // On page 2 of those 41 the index runs from 40 up to 41, which is one review. A page past the
    // end gives empty content, not an error.
    for (qint64 i = number * perPage; i < std::min(total, (number + 1) * perPage); ++i)
        content.push_back(*matches[static_cast<std::size_t>(i)]);
    Json result = Json::object();
    // Must be read before the next line moves the content away.
    result["numberOfElements"] = content.size();
    result["content"] = std::move(content);
    result["totalElements"] = total;
    result["totalPages"] = totalPages;
    result["size"] = perPage;
    result["number"] = number;
    result["first"] = number == 0;
    // Greater or equal, so that an empty result (0 + 1 >= 0) and a page past the end also count as
    // last.
    result["last"] = number + 1 >= totalPages;
    result["empty"] = result["numberOfElements"] == 0;
    return jsonReply(result);
}

// The same reply to every review named, each of them one of the signed-in seller's; none is answered when one
// is not.
HttpReply SandboxMarketplace::batchReplyReviews(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const QStringList ids = toolsQueryValues(request, "reviewIds");
    const std::optional<QString> reply = queryValue(request, "replyContent");
    if (ids.isEmpty() || !reply || reply->isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Name the reviews and give the reply"));
    // Every id is checked and its review collected before any is written, which is what makes the
    // reply all or nothing. An id given twice just receives the same values twice.
    std::vector<Json *> answered;
    for (const QString &text : ids) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok);
        if (!ok)
            return errorReply(400, "BAD_REQUEST", QStringLiteral("A review id must be a whole number"));
        const auto found = std::find_if(m_reviews.begin(), m_reviews.end(),
                                        [id](const Json &review) { return integerOf(review, "id") == id; });
        // Another seller's review gets the same answer as an unknown id, so the reply does not
        // reveal that it exists.
        if (found == m_reviews.end() || integerOf(*found, "reviewedUserId") != claims->userId)
            return errorReply(404, "REVIEW_NOT_FOUND", QStringLiteral("Review %1 does not exist").arg(id));
        answered.push_back(&*found);
    }
    const std::string at = isoTime(now());
    // A review that already had a reply gets it replaced, with the time and the replier; all
    // reviews of the batch share one time.
    for (Json *review : answered) {
        (*review)["sellerReply"] = reply->toStdString();
        (*review)["isReplied"] = true;
        (*review)["repliedAt"] = at;
        (*review)["repliedBy"] = claims->userId;
        (*review)["updatedAt"] = at;
    }
    return toolsDone("Reviews replied");
}

} // namespace porlu::sandbox
