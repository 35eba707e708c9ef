// The seller's own products: POST /products/create adds one, POST /products/batch-create a list of them (all or
// none), POST /products/update changes one of the seller's products. Both answer with the product as GET
// /products/{id} and the searches then find it, and each change goes to the seller's event stream. POST
// /stores/products/search lists the seller's own products in every status, DELETE /products/{id} marks one
// deleted.
#include "sandbox_marketplace.h"
#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"

#include <QUrlQuery>

#include <algorithm>
#include <array>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The keys of a product that the create request carries under the same name, beside title, price and the rest
// that every product has.
constexpr std::array kSellerProductOptionalKeys = {
    "pickupAddress",
    "pickupLongitude",
    "pickupLatitude",
    "pickupTimeStart",
    "pickupTimeEnd",
    "skus",
    "brand",
    "tags",
    "shippingPreparationHours",
    "dailyShippingDeadline",
    "shippingDescription",
    "estimatedDeliveryDays",
    "supportsScheduledShipping",
    "shippingDateRange",
    "pickupServiceTypes",
    "pickupServiceTypeFees",
    "freeShippingThreshold",
    "stockAlertThreshold",
    "allowNegativeStock",
    "purchaseUrl",
    "sourceRegion",
    "sourcePlatform",
    "serviceLeadTimeHours",
    "maxConcurrentOrders",
    "buyerInfoRequiredJson",
    "dataResidencyNotice",
    "subscriptionDurationDays",
    "subscriptionAccessNote",
};

// Keys every product has: a null in an update leaves them as they are.
constexpr std::array kSellerProductRequiredKeys = {
    "description", "price", "stock", "category", "enablePlatformDelivery", "status", "productType"};

// The categories that both creating and updating accept; a new one has to be added here before a
// seller can use it.
constexpr std::array kSellerProductCategories = {"ELECTRONICS",
                                                 "MOBILE",
                                                 "CLOTHING",
                                                 "SHOES",
                                                 "BAGS",
                                                 "BEAUTY",
                                                 "HEALTH",
                                                 "FOOD",
                                                 "HOME",
                                                 "FURNITURE",
                                                 "BABY",
                                                 "TOYS",
                                                 "PET_SUPPLIES",
                                                 "SPORTS",
                                                 "OUTDOOR",
                                                 "AUTOMOTIVE",
                                                 "BOOKS",
                                                 "SECOND_HAND",
                                                 "DIGITAL_SERVICE",
                                                 "CREATOR_SUBSCRIPTION",
                                                 "OTHER"};

bool isSellerProductCategory(const QString &text)
{
    // The whole text must match, case included, so "Books" and the empty text are unknown.
    for (const char *category : kSellerProductCategories) {
        if (text == QLatin1String(category))
            return true;
    }
    return false;
}

// The USDT price the listings show, worked out again after a change of price or currency.
void priceSellerProduct(Json &product)
{
    // The old figure is taken out first, so that unitPriceUsdt works from the product's price and
    // currency and cannot meet the outdated value.
    product.erase("priceUsdt");
    product["priceUsdt"] = unitPriceUsdt(product);
    // The currency is trimmed and put in upper case for the lookup only; the product keeps the
    // text the seller sent.
    product["exchangeRate"] = unitsPerUsdt(textOf(product, "currency").trimmed().toUpper());
}

} // namespace

// Gives the account to act for, or null with `refusal` filled: 401 without a token or a known
// account, 403 for an account of another role. The callers test it before they read the body.
const SandboxMarketplace::Account *SandboxMarketplace::productSeller(const HttpRequest &request, Reply *refusal) const
{
    const std::optional<TokenClaims> claims = bearer(request);
    const Account *seller = claims ? account(claims->userId) : nullptr;
    if (!seller) {
        *refusal = unauthorized();
        return nullptr;
    }
    if (seller->role != u"SELLER") {
        *refusal = errorReply(403, "FORBIDDEN", QStringLiteral("Only a seller lists products"));
        return nullptr;
    }
    return seller;
}

// An empty result means success here, and a reply means refusal. A missing or null list leaves the
// product's pictures alone, while an empty list clears them.
std::optional<SandboxMarketplace::Reply> SandboxMarketplace::sellerProductImages(const Json &body, Json &product) const
{
    const auto urls = body.find("imageUrls");
    if (urls == body.end() || urls->is_null())
        return std::nullopt;
    if (!urls->is_array())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("imageUrls must be a list of addresses"));
    const QString prefix = origin();
    Json kept = Json::array();
    for (const Json &url : *urls) {
        // An entry that is not a text becomes an empty path, which fails the test below and is
        // refused like a foreign address.
        QString path = url.is_string() ? QString::fromStdString(url.get<std::string>()) : QString();
        // An address with this server's own origin is cut to its path, so both forms are stored
        // alike: the origin followed by /images/a.png is kept as /images/a.png.
        if (path.startsWith(prefix))
            path = path.mid(prefix.size());
        // Only what this sandbox serves: its seeded pictures and what was uploaded to it.
        const bool served =
            path.startsWith(u"/images/uploads/") ? m_uploads.contains(path) : path.startsWith(u"/images/");
        // An upload must be known in m_uploads, while any other path under /images/ passes by its
        // prefix. One refused entry refuses the list, and the product is still untouched because
        // the paths gather in `kept`.
        if (!served)
            return errorReply(400, "NON_PLATFORM_IMAGE",
                              QStringLiteral("Product images must be uploaded through the platform upload first "
                                             "(non-platform image)"));
        kept.push_back(path.toStdString());
    }
    // The listings of the seed carry the list in its text form as well.
    product["imageUrlsJson"] = kept.dump();
    // The move comes after the dump above, because `kept` no longer holds the list once it is
    // moved.
    product["imageUrls"] = std::move(kept);
    return std::nullopt;
}

// Builds a whole product record but does not store it or advance the id counter; that is left to
// the caller. The batch can therefore drop what it has built when a later record is refused. On
// refusal the result is empty and `refusal` holds the reply.
std::optional<Json> SandboxMarketplace::newSellerProduct(const Json &body, const Account &seller, qint64 id,
                                                         Reply *refusal) const
{
    const QString title = textOf(body, "title").trimmed();
    const auto price = body.find("price");
    const QString category = textOf(body, "category");
    // The order of the tests matters: the price must be found and be a number before it is read as
    // a double, which throws on other types.
    if (title.isEmpty() || price == body.end() || !price->is_number() || price->get<double>() <= 0) {
        *refusal = errorReply(400, "BAD_REQUEST", QStringLiteral("A product needs a title and a price above 0"));
        return std::nullopt;
    }
    if (!isSellerProductCategory(category)) {
        *refusal = errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown category %1").arg(category));
        return std::nullopt;
    }
    Json product = Json::object();
    product["id"] = id;
    product["title"] = title.toStdString();
    product["description"] = textOf(body, "description").toStdString();
    product["price"] = *price;
    product["currency"] =
        textOf(body, "currency").isEmpty() ? std::string("USDT") : textOf(body, "currency").toStdString();
    product["stock"] = integerOf(body, "stock").value_or(0);
    product["category"] = category.toStdString();
    product["sellerId"] = seller.id;
    const auto platform = body.find("enablePlatformDelivery");
    // Off unless the body holds the boolean true, so a missing key, null or the text "true" gives
    // false.
    product["enablePlatformDelivery"] = platform != body.end() && platform->is_boolean() && platform->get<bool>();
    product["status"] = "ON_SALE";
    product["reviewCount"] = 0;
    product["viewCount"] = 0;
    product["salesCount"] = 0;
    product["reportCount"] = 0;
    product["minStock"] = integerOf(body, "minStock").value_or(0);
    // These two defaults stay when the body brings no pictures, since sellerProductImages then
    // changes nothing. The list and its text form have to say the same.
    product["imageUrls"] = Json::array();
    product["imageUrlsJson"] = "[]";
    product["productType"] =
        textOf(body, "productType").isEmpty() ? std::string("PHYSICAL") : textOf(body, "productType").toStdString();
    // A null counts as absent, so the new product does not carry the key at all.
    for (const char *key : kSellerProductOptionalKeys) {
        const auto value = body.find(key);
        if (value != body.end() && !value->is_null())
            product[key] = *value;
    }
    // The condition holds when there is a refusal, not when the pictures were accepted.
    if (std::optional<Reply> refused = sellerProductImages(body, product)) {
        *refusal = std::move(*refused);
        return std::nullopt;
    }
    product["createdAt"] = isoTime(now());
    product["updatedAt"] = isoTime(now());
    // Needs the price and the currency in place, so it comes after both have been set.
    priceSellerProduct(product);
    return product;
}

namespace {

// The next id is above both the counter and the highest id in the list: with the counter at 1000
// and products 5 and 1200 it is 1201. A product without an id counts as 0.
qint64 nextFreeProductId(qint64 next, const Json &products)
{
    for (const Json &existing : products)
        next = std::max(next, integerOf(existing, "id").value_or(0) + 1);
    return next;
}

} // namespace

HttpReply SandboxMarketplace::createSellerProduct(const HttpRequest &request)
{
    Reply refusal;
    const Account *seller = productSeller(request, &refusal);
    if (!seller)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // The id is worked out before the product is checked, but the counter moves on only after
    // success, so a refused request uses up no id.
    const qint64 id = nextFreeProductId(m_nextSellerProductId, m_products);
    std::optional<Json> product = newSellerProduct(*body, *seller, id, &refusal);
    if (!product)
        return refusal;
    m_nextSellerProductId = id + 1;
    // The list gets a copy, because the local product is moved into the answer below; the other
    // way round would store an emptied record.
    m_products.push_back(*product);
    Q_EMIT logLine(QStringLiteral("  seller %1 created product %2").arg(seller->id).arg(id));
    pushEvent(seller->id, QStringLiteral("PRODUCT_CREATED"), Json{{"productId", id}});
    return jsonReply(withOrigin(std::move(*product)));
}

HttpReply SandboxMarketplace::batchCreateSellerProducts(const HttpRequest &request)
{
    Reply refusal;
    const Account *seller = productSeller(request, &refusal);
    if (!seller)
        return refusal;
    // Parsed directly and not through objectBody, because the body of a batch is a list. An empty
    // list passes and creates nothing.
    const std::optional<Json> body = api::tryParseJson(request.body);
    if (!body || !body->is_array())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The request body is not a JSON list of products"));
    // Every record is checked before any is kept: a refused batch creates nothing.
    qint64 id = nextFreeProductId(m_nextSellerProductId, m_products);
    Json created = Json::array();
    for (const Json &record : *body) {
        // A record that is no object skips newSellerProduct, so `refusal` is still blank then and
        // has to be filled below.
        std::optional<Json> product =
            record.is_object() ? newSellerProduct(record, *seller, id, &refusal) : std::nullopt;
        if (!product) {
            if (!record.is_object())
                refusal = badBody();
            return refusal;
        }
        // The ids run on without gaps: three records starting at 1201 get 1201 to 1203, and the
        // counter then becomes 1204. A refusal at the third returns before the counter or
        // m_products is touched.
        created.push_back(std::move(*product));
        ++id;
    }
    m_nextSellerProductId = id;
    Json answer = Json::array();
    for (Json &product : created) {
        const qint64 productId = integerOf(product, "id").value_or(0);
        // The product is stored as a copy and its id is read beforehand, because the move into the
        // answer empties it.
        m_products.push_back(product);
        pushEvent(seller->id, QStringLiteral("PRODUCT_CREATED"), Json{{"productId", productId}});
        answer.push_back(withOrigin(std::move(product)));
    }
    Q_EMIT logLine(QStringLiteral("  seller %1 created %2 products in one batch").arg(seller->id).arg(answer.size()));
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::updateSellerProduct(const HttpRequest &request)
{
    Reply refusal;
    const Account *seller = productSeller(request, &refusal);
    if (!seller)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // The update names its product by the id's text; a number is taken as well.
    bool isNumber = false;
    qint64 id = textOf(*body, "id").toLongLong(&isNumber);
    // A number wins over the text form. If neither gives a whole number, isNumber stays false, no
    // product matches and the reply is 404.
    if (const std::optional<qint64> number = integerOf(*body, "id")) {
        id = *number;
        isNumber = true;
    }
    Json *stored = nullptr;
    for (Json &candidate : m_products) {
        if (isNumber && integerOf(candidate, "id") == id)
            stored = &candidate;
    }
    if (!stored)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No product of that id"));
    if (integerOf(*stored, "sellerId") != seller->id)
        return errorReply(403, "FORBIDDEN", QStringLiteral("Product %1 is not one of your products").arg(id));

    // Written into a copy: a refused request changes nothing.
    Json product = *stored;
    // The title arrives as "name" in an update, while creating reads it from "title". A name that
    // is not a text is ignored, and a blank one is refused.
    const auto name = body->find("name");
    if (name != body->end() && name->is_string()) {
        if (QString::fromStdString(name->get<std::string>()).trimmed().isEmpty())
            return errorReply(400, "BAD_REQUEST", QStringLiteral("A product needs a title"));
        product["title"] = *name;
    }
    const auto price = body->find("price");
    // Null is let through because the loop over the required keys skips nulls, so the old price
    // stays.
    if (price != body->end() && !price->is_null() && (!price->is_number() || price->get<double>() <= 0))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The price must be above 0"));
    const QString category = textOf(*body, "category");
    if (!category.isEmpty() && !isSellerProductCategory(category))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown category %1").arg(category));
    const QString status = textOf(*body, "status");
    // DELETED is refused here; a product gets that status through deleteSellerProduct.
    if (!status.isEmpty() && status != u"ON_SALE" && status != u"OFF_SALE")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A seller puts a product on or off sale only"));
    for (const char *key : kSellerProductRequiredKeys) {
        const auto value = body->find(key);
        if (value != body->end() && !value->is_null())
            product[key] = *value;
    }
    const auto currency = body->find("currency");
    if (currency != body->end() && currency->is_string())
        product["currency"] = *currency;
    // Unlike for the required keys, a null here removes the key and only a missing key leaves it
    // alone. So a null brand erases the brand, while a null stock keeps the stock.
    for (const char *key : kSellerProductOptionalKeys) {
        const auto value = body->find(key);
        if (value == body->end())
            continue;
        if (value->is_null())
            product.erase(key);
        else
            product[key] = *value;
    }
    // The last check that can refuse. It may write pictures into the copy, but the stored product
    // is replaced only further down.
    if (const std::optional<Reply> refused = sellerProductImages(*body, product))
        return *refused;
    product["updatedAt"] = isoTime(now());
    // Done on each update, since the price, the currency or both may have changed in the copy.
    priceSellerProduct(product);
    // Compared before the stored product is overwritten; afterwards the two would be equal and the
    // status event would not be sent.
    const bool statusChanged = textOf(*stored, "status") != textOf(product, "status");
    *stored = product;
    Q_EMIT logLine(QStringLiteral("  seller %1 updated product %2").arg(seller->id).arg(id));
    pushEvent(seller->id, QStringLiteral("PRODUCT_UPDATED"), Json{{"productId", id}});
    // A change of the sale status is an event of its own as well.
    if (statusChanged)
        pushEvent(seller->id, QStringLiteral("PRODUCT_STATUS_CHANGED"), Json{{"productId", id}});
    return jsonReply(withOrigin(std::move(product)));
}

HttpReply SandboxMarketplace::searchMyStoreProducts(const HttpRequest &request)
{
    Reply refusal;
    const Account *seller = productSeller(request, &refusal);
    if (!seller)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Pages count from 0 here, in the query.
    const QUrlQuery query(QString::fromLatin1(request.query));
    bool pageOk = false;
    bool sizeOk = false;
    const qint64 page = query.queryItemValue(QStringLiteral("page")).toLongLong(&pageOk);
    const qint64 size = query.queryItemValue(QStringLiteral("size")).toLongLong(&sizeOk);
    // Paging comes from the query and the filters from the body. A missing parameter reads as an
    // empty text, which is no number, so it is refused and not given a default. Sizes beyond 100
    // are refused too, not cut down.
    if (!pageOk || !sizeOk || page < 0 || size < 1 || size > 100)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page (from 0) and size (1 to 100) are required"));
    const QString status = textOf(*body, "status");
    const QString keyword = textOf(*body, "keyword").trimmed();
    std::vector<const Json *> matches;
    for (const Json &product : m_products) {
        if (integerOf(product, "sellerId") != seller->id)
            continue;
        // Without a status in the body each status passes, DELETED included.
        if (!status.isEmpty() && textOf(product, "status") != status)
            continue;
        // The keyword may stand anywhere in the title, in either case: "lamp" finds "Desk Lamp". A
        // keyword of spaces was trimmed to nothing and filters nothing.
        if (!keyword.isEmpty() && !textOf(product, "title").contains(keyword, Qt::CaseInsensitive))
            continue;
        matches.push_back(&product);
    }
    // Newest first.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Json *a, const Json *b) { return textOf(*a, "createdAt") > textOf(*b, "createdAt"); });
    const qint64 total = static_cast<qint64>(matches.size());
    // Rounds up: 45 products at size 20 give (45 + 19) / 20 = 3 pages, and no products give 0.
    const qint64 totalPages = (total + size - 1) / size;
    Json content = Json::array();
    // With 45 products at size 20, page 2 covers indexes 40 to 44. Page 3 would start at 60, so
    // the loop does not run and the content is empty, not an error.
    for (qint64 i = page * size; i < std::min(total, (page + 1) * size); ++i)
        content.push_back(withOrigin(*matches[static_cast<std::size_t>(i)]));
    Json result = Json::object();
    // The count and the empty flag are read before the content is moved into the result, which
    // leaves the local list without its elements.
    result["numberOfElements"] = content.size();
    result["empty"] = content.empty();
    result["content"] = std::move(content);
    result["totalElements"] = total;
    result["totalPages"] = totalPages;
    result["size"] = size;
    result["number"] = page;
    result["first"] = page == 0;
    // An empty result has 0 pages, so page 0 is then both first and last. A page past the end
    // reports itself as last as well.
    result["last"] = page + 1 >= totalPages;
    return jsonReply(result);
}

HttpReply SandboxMarketplace::deleteSellerProduct(const HttpRequest &request)
{
    Reply refusal;
    // An administrator may delete any product; a seller only their own.
    Reply notAdmin;
    // The administrator check has a reply of its own that is dropped: anyone else is judged by
    // productSeller, and it is that refusal the client sees.
    const Account *admin = adminAccount(request, &notAdmin);
    const Account *seller = admin ? admin : productSeller(request, &refusal);
    if (!seller)
        return refusal;
    const std::optional<qint64> id = idSegment(request, 1);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The product id must be a whole number"));
    Json *stored = nullptr;
    for (Json &candidate : m_products) {
        // Both sides are optionals, and `id` is known to hold a value here, so a product without
        // an id does not match.
        if (integerOf(candidate, "id") == id)
            stored = &candidate;
    }
    if (!stored)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No product of that id"));
    // Ownership is tested for sellers only; an administrator passes whoever sells the product.
    if (!admin && integerOf(*stored, "sellerId") != seller->id)
        return errorReply(403, "FORBIDDEN", QStringLiteral("Product %1 is not one of your products").arg(*id));
    (*stored)["status"] = "DELETED";
    (*stored)["updatedAt"] = isoTime(now());
    // The record stays in m_products and only its status changes. searchMyStoreProducts can still
    // list it, and nextFreeProductId still counts its id, so the id is not given out again.
    Q_EMIT logLine(QStringLiteral("  seller %1 deleted product %2").arg(seller->id).arg(*id));
    pushEvent(seller->id, QStringLiteral("PRODUCT_DELETED"), Json{{"productId", *id}});
    Json answer = Json::object();
    answer["success"] = true;
    answer["code"] = "SUCCESS";
    answer["message"] = "Product deleted";
    // The id goes out as text in the answer, while the event above carries it as a number.
    answer["data"] = std::to_string(*id);
    return jsonReply(answer);
}

} // namespace porlu::sandbox
