// The product, taxonomy, product board and product report endpoints and records, over HTTP on loopback
// to the fake server. Every fixture is wire JSON written by hand. Runs with TZ=Asia/Taipei (local times
// are eight hours ahead of UTC).
// JSON fixtures write "/" as "\/" after a colon: moc reads raw strings as plain ones and would take "//"
// for a comment, and they hold no apostrophes for the same reason.
#include "porlu/api/all_apis.h"
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/record_registry.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QtTest>

#include <map>
#include <memory>

using namespace porlu::api;
using namespace porlu::test;

namespace {

// ---- hand-written wire fixtures ---------------------------------------------------------------------------

// A pickup address with every key an address must have.
#define ADDRESS_SEVEN_ELEVEN                                                                                           \
    R"({"id":1,"userId":9,"recipientName":"Ann","recipientPhone":"0912345678","postalCode":"110","city":"Taipei",)"    \
    R"("district":"Xinyi","detailedAddress":"","serviceType":"SEVEN_ELEVEN","storeName":"Xinyi store",)"               \
    R"("isDefault":true,"isActive":true,"createdAt":"2024-05-01T08:00:00Z","updatedAt":"2024-05-01T08:00:00Z"})"

// Only the required keys; the price as numeric text.
const char *kProductMin =
    R"({"id":42,"title":"Desk lamp","description":"LED lamp","price":"12.50","stock":3,)"
    R"("category":"HOME","sellerId":9,"enablePlatformDelivery":true,"status":"ON_SALE","reviewCount":0,)"
    R"("viewCount":10,"salesCount":1,"minStock":0,"productType":"PHYSICAL","reportCount":0})";

// The product with most of the optional fields filled, built so that several reading rules show in
// one decode. The price is an integer and the longitude an integer where the field is a real.
// createdAt in milliseconds and updatedAt with a +08:00 offset are the same instant, 08:30 UTC on
// 1 May 2024. imageUrls repeats a.png, so three entries become two. POST_OFFICE is not in the
// pickup vocabulary, so three services become two. Changing any of these values shifts the
// expected results in several tests below.
const char *kProductFull =
    R"({"id":42,"title":"Desk lamp","description":"LED lamp","price":12,"currency":"TWD",)"
    R"("stock":3,"category":"HOME","sellerId":9,"imageUrlsJson":"[\"a.png\"]","pickupAddress":"Taipei 101",)"
    R"("pickupLongitude":121,"pickupLatitude":25.03,"pickupTimeStart":"09:00","pickupTimeEnd":"18:00",)"
    R"("enablePlatformDelivery":true,"dailyShippingDeadline":"18:00","shippingPreparationHours":24,)"
    R"("status":"ON_SALE","createdAt":1714552200000,"updatedAt":"2024-05-01T16:30:00+08:00","rating":4.5,)"
    R"("reviewCount":2,"viewCount":10,"salesCount":1,"tags":"New,Hot","brand":"Lumo","minStock":0,)"
    R"("productType":"PHYSICAL","reportCount":0,"store":{"sellerId":9,"name":"Lumo Shop","rating":4.8},)"
    R"("userSupportedShippingAddresses":[)" ADDRESS_SEVEN_ELEVEN R"(],"shippingAddressOptions":[],)"
    R"("viewerLoggedIn":false,"priceUsdt":"0.39","imageUrls":["https:\/\/cdn.test/a.png","https:\/\/cdn.test/b.png",)"
    R"("https:\/\/cdn.test/a.png"],"skus":["S-1"],"pickupServiceTypes":["SEVEN_ELEVEN","POST_OFFICE","FAMILY_MART"],)"
    R"("pickupServiceTypeFees":{"SEVEN_ELEVEN":60,"FAMILY_MART":55.5},"shippingFee":60})";

// The request body for the searchProducts row, where page 0 and size 20 are set. The 18 other keys
// still travel, each as null: the writer never leaves out a key because its field is unset, and
// the keys stand in the order the record writes them.
const char *kSearchBody =
    R"({"page":0,"size":20,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
    R"("sortDirection":null,"id":null,"sellerId":null,"status":null,"category":null,"postalCode":null,)"
    R"("longitude":null,"latitude":null,"tag":null,"inStock":null,"productType":null,"sourceRegion":null,)"
    R"("sourcePlatform":null,"viewerCountryCode":null})";

// The request body for the searchProducts1 row. Its date range is given as local midnights, so
// with Taipei eight hours ahead of UTC 1 May 00:00 becomes 30 April 16:00Z and 1 June 00:00
// becomes 31 May 16:00Z. In another time zone these two texts would no longer match.
const char *kAdminSearchBody =
    R"({"page":0,"size":50,"startDate":"2024-04-30T16:00:00.000Z",)"
    R"("endDate":"2024-05-31T16:00:00.000Z","keyword":null,"sortBy":null,"sortDirection":null,"id":null,)"
    R"("sellerId":null,"status":"OFF_SALE","category":"HOME","postalCode":null,"longitude":null,"latitude":null,)"
    R"("tag":null,"inStock":null,"productType":null,"sourceRegion":null,"sourcePlatform":null,)"
    R"("viewerCountryCode":null})";

// What createParam() must turn into on the wire; the two have to be changed together.
// pickupLatitude is set as 25 but stands here as 25.0 because the field is a real, while the fee
// 60 and the threshold 500 are general numbers and stay integers. Fields that createParam() leaves
// out appear as null.
const char *kCreateBody =
    R"({"title":"Desk lamp","price":12.5,"currency":"TWD","stock":3,"description":"LED lamp",)"
    R"("category":"HOME","imageUrls":["https:\/\/cdn.test/a.png"],"pickupLongitude":121.5,"pickupLatitude":25.0,)"
    R"("pickupTimeStart":"09:00","pickupTimeEnd":"18:00","pickupAddress":"Taipei","enablePlatformDelivery":true,)"
    R"("skus":["S-1","S-2"],"brand":"Lumo","minStock":1,"tags":"New,Hot","shippingPreparationHours":24,)"
    R"("dailyShippingDeadline":"18:00","shippingDescription":"Ships daily","estimatedDeliveryDays":3,)"
    R"("supportsScheduledShipping":null,"shippingDateRange":null,"pickupServiceTypes":["SEVEN_ELEVEN"],)"
    R"("pickupServiceTypeFees":{"SEVEN_ELEVEN":60},"freeShippingThreshold":500,"stockAlertThreshold":null,)"
    R"("allowNegativeStock":null,"purchaseUrl":null,"productType":"PHYSICAL","sourceRegion":null,)"
    R"("sourcePlatform":null,"serviceLeadTimeHours":null,"maxConcurrentOrders":null,"buyerInfoRequiredJson":null,)"
    R"("dataResidencyNotice":null,"subscriptionDurationDays":null,"subscriptionAccessNote":null})";

// What updateParam() must turn into, used by both the seller's and the admin's update row. Unset
// single fields are null, but the unset lists skus and pickupServiceTypes are [] and the unset fee
// map is {}. The id is a text here, unlike a product's numeric id, and buyerInfoRequiredJson is
// JSON inside a text, hence the escaped quotes.
const char *kUpdateBody =
    R"({"id":"42","name":"Desk lamp","price":12.5,"currency":"USDT","stock":3,)"
    R"("description":"LED lamp","category":"ELECTRONICS","imageUrls":["https:\/\/cdn.test/a.png"],)"
    R"("pickupAddress":null,"pickupLongitude":null,"pickupLatitude":null,"pickupTimeStart":null,)"
    R"("pickupTimeEnd":null,"enablePlatformDelivery":null,"status":"ON_SALE","skus":[],"brand":null,)"
    R"("shippingPreparationHours":null,"dailyShippingDeadline":null,"shippingDescription":null,)"
    R"("supportsScheduledShipping":null,"shippingDateRange":null,"pickupServiceTypes":[],)"
    R"("pickupServiceTypeFees":{},"freeShippingThreshold":null,"purchaseUrl":null,"productType":"DIGITAL_SERVICE",)"
    R"("sourceRegion":"JP","sourcePlatform":null,"serviceLeadTimeHours":48,"maxConcurrentOrders":null,)"
    R"("buyerInfoRequiredJson":"{\"fields\":[\"email\"]}","dataResidencyNotice":null,)"
    R"("subscriptionDurationDays":null,"subscriptionAccessNote":null})";

// Holds a confidence in three spellings: a numeric text "0.5", the integer 1 and the real 0.75.
// The first two must come out as 0.5 and 1 in suggestionSummary(), which shows both that text is
// read as a number and that an integer does not turn into 1.0.
const char *kSuggestion =
    R"({"id":42,"productId":7,"sellerId":9,"suggestedCategory":"HOME",)"
    R"("suggestedCategoryConfidence":"0.5","suggestedProductType":"PHYSICAL","suggestedProductTypeConfidence":1,)"
    R"("confidence":0.75,"status":"PENDING","modelName":"m1","createdAt":"2024-05-01T00:00:00Z"})";

// One taxonomy proposal, with its confidence as text and its time in milliseconds. The key
// "source" lands in the member source_. It is also sent bare, without an array around it, where a
// list answer is expected, to provoke a failure in undecodableBodies().
const char *kProposal = R"({"id":3,"requestType":"ALIAS","targetCode":"HOME","source":"EXTERNAL_MCP_AI",)"
                        R"("confidence":"0.9","status":"APPROVED","createdAt":1714552200000})";

// One board post as the server answers it, shared by the rows that return a single post and by the
// page of posts. The expected text "7:42:ann:PURCHASED_BUYER:Does it dim?:likes=3:liked=true" is
// drawn from these values, so an edit here has to be repeated there.
const char *kPost =
    R"({"id":7,"productId":42,"authorUserId":9,"authorUsername":"ann","authorBadge":"PURCHASED_BUYER",)"
    R"("body":"Does it dim?","status":"VISIBLE","pinned":false,"likeCount":3,"replyCount":1,"reportCount":0,)"
    R"("viewerLiked":true,"lastReplyAt":"2024-05-01T08:00:00Z","createdAt":"2024-05-01T07:00:00Z"})";

// One board reply. Its times are left out, which an all-optional record accepts. It also serves
// listsWithBadItems() as the good item beside a bad one.
const char *kReply = R"({"id":9,"postId":7,"productId":42,"authorUserId":5,"authorUsername":"lumo",)"
                     R"("authorBadge":"SELLER","body":"Yes","status":"VISIBLE","likeCount":1,"viewerLiked":false})";

// A report on a board post with its required members: targetType, targetId, productId,
// reporterUserId and status. undecodableBodies() sends near copies with one of them missing or
// outside its vocabulary, and those must fail.
const char *kBoardReport =
    R"({"id":1,"targetType":"POST","targetId":7,"productId":42,"reporterUserId":5,)"
    R"("reason":"OTHER","description":"","status":"PENDING","createdAt":"2024-05-01T00:00:00Z"})";

// A resolved product report, returned for listing, resolving and dismissing alike. The dismiss row
// therefore also expects RESOLVED and PRODUCT_REMOVED: the rows check what is sent and how the
// answer is decoded, not what a real server would do with the request.
const char *kReport =
    R"({"id":12,"productId":42,"reporterId":5,"reasonCategory":"SCAM","description":"fake",)"
    R"("status":"RESOLVED","adminId":1,"actionTaken":"PRODUCT_REMOVED","createdAt":"2024-05-01T00:00:00Z",)"
    R"("resolvedAt":"2024-05-02T00:00:00Z"})";

// Builds an ordered map from a braced list, inserting in the order written. V cannot be deduced
// from nested braces, so callers name it, as in mapOf<Number>({{"SEVEN_ELEVEN", Number(60)}}).
// Keys are read as Latin-1, which suits the ASCII names used here.
template<typename V>
OrderedMap<V> mapOf(std::initializer_list<std::pair<const char *, V>> entries)
{
    OrderedMap<V> out;
    for (const auto &[key, value] : entries)
        out.insert(QString::fromLatin1(key), value);
    return out;
}

// ---- the records the endpoints send ------------------------------------------------------------------------

ProductCreateParam createParam()
{
    // The record behind kCreateBody. Designated initialisers must follow the declaration order of
    // the fields, and a field left out keeps its default: supportsScheduledShipping, for one, is
    // skipped here and written as null. The map and the lists are given values so that non-empty
    // collections are covered on the way out.
    return ProductCreateParam{.title = "Desk lamp",
                              .price = Number(12.5),
                              .currency = ProductCreateParamCurrencyEnum::TWD,
                              .stock = 3,
                              .description = "LED lamp",
                              .category = ProductCreateParamCategoryEnum::HOME,
                              .imageUrls = {"https://cdn.test/a.png"},
                              .pickupLongitude = 121.5,
                              .pickupLatitude = 25,
                              .pickupTimeStart = "09:00",
                              .pickupTimeEnd = "18:00",
                              .pickupAddress = "Taipei",
                              .enablePlatformDelivery = true,
                              .skus = {"S-1", "S-2"},
                              .brand = "Lumo",
                              .minStock = 1,
                              .tags = "New,Hot",
                              .shippingPreparationHours = 24,
                              .dailyShippingDeadline = "18:00",
                              .shippingDescription = "Ships daily",
                              .estimatedDeliveryDays = 3,
                              .pickupServiceTypes = {ProductCreateParamPickupServiceTypesEnum::SEVEN_ELEVEN},
                              .pickupServiceTypeFees = mapOf<Number>({{"SEVEN_ELEVEN", Number(60)}}),
                              .freeShippingThreshold = Number(500),
                              .productType = ProductCreateParamProductTypeEnum::PHYSICAL};
}

ProductUpdateParam updateParam()
{
    // The record behind kUpdateBody, used by two endpoints. The category is a plain text here, not
    // an enum as in ProductCreateParam. skus and the pickup fields are left unset on purpose of
    // the expected body, where they show as [] and {}.
    return ProductUpdateParam{.id = "42",
                              .name = "Desk lamp",
                              .price = Number(12.5),
                              .currency = ProductUpdateParamCurrencyEnum::USDT,
                              .stock = 3,
                              .description = "LED lamp",
                              .category = "ELECTRONICS",
                              .imageUrls = {"https://cdn.test/a.png"},
                              .status = ProductUpdateParamStatusEnum::ON_SALE,
                              .productType = ProductUpdateParamProductTypeEnum::DIGITAL_SERVICE,
                              .sourceRegion = "JP",
                              .serviceLeadTimeHours = 48,
                              .buyerInfoRequiredJson = R"({"fields":["email"]})"};
}

// ---- running one endpoint and describing what it decoded --------------------------------------------------

QString productSummary(const Product &p)
{
    // Collected separately because the pickup services are a list: appendText adds its printed
    // form, such as "[SEVEN_ELEVEN, FAMILY_MART]", to the string that fills the last place below.
    QString services;
    codec::appendText(services, p.pickupServiceTypes);
    // The places are filled in steps. The first call puts the id into %1, the call with six texts
    // fills %2 to %7 in one pass, and the last two take the image count and the services. Filling
    // the texts in one pass means that a "%3" inside the title would not be taken for the next
    // place. Currency goes through show() because it may be absent and then prints "null"; the
    // other enums are required and give their text directly.
    return QStringLiteral("%1 %2 price=%3 %4 %5 %6 %7 images=%8 services=%9")
        .arg(p.id)
        .arg(p.title, p.price.toString(), show(p.currency), p.category.wireText(), p.status.wireText(),
             p.productType.wireText())
        .arg(p.imageUrls.size())
        .arg(services);
}

QString productPageSummary(const PageProduct &page)
{
    // total is what the server claims, items is how many products were decoded. The two can
    // differ, since an item that is no object is dropped: the searchProducts row sends a product
    // and a 5 and expects "items=1".
    QString out = QStringLiteral("total=%1 items=%2").arg(show(page.totalElements)).arg(page.content.size());
    for (const auto &p : page.content)
        out += QStringLiteral(" %1:%2").arg(p.id).arg(p.price.toString());
    return out;
}

QString suggestionSummary(const AiProductClassificationSuggestion &s)
{
    // Each field goes through show(), because a suggestion may lack any of them and an absent one
    // then prints as "null". Numbers print in the kind they were read in, so kSuggestion gives
    // "42:7:HOME:0.5:PHYSICAL:1:PENDING".
    return QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
        .arg(show(s.id), show(s.productId), show(s.suggestedCategory), show(s.suggestedCategoryConfidence),
             show(s.suggestedProductType), show(s.suggestedProductTypeConfidence), show(s.status));
}

QString proposalSummary(const ProductCategoryChangeRequest &p)
{
    // The time prints in its display form with a space, "2024-05-01 08:30:00.000Z", not in the "T"
    // form that toIso8601String() and the written JSON use. An expected text copied from the JSON
    // would not match.
    return QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
        .arg(show(p.id), show(p.requestType), show(p.targetCode), show(p.source_), show(p.confidence), show(p.status),
             show(p.createdAt));
}

QString postSummary(const ProductBoardPostResponse &p)
{
    // Covers an integer, a text, an enum and a boolean of the post, so a field read under the
    // wrong key or in the wrong type shows up in the one compared line.
    return QStringLiteral("%1:%2:%3:%4:%5:likes=%6:liked=%7")
        .arg(show(p.id), show(p.productId), show(p.authorUsername), show(p.authorBadge), show(p.body),
             show(p.likeCount), show(p.viewerLiked));
}

QString replySummary(const ProductBoardReplyResponse &r)
{
    // Takes the post's id as well as the reply's own, which tells the two apart: for kReply the
    // line starts "9:7".
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(show(r.id), show(r.postId), show(r.authorBadge), show(r.body), show(r.viewerLiked));
}

QString boardReportSummary(const ProductBoardReport &r)
{
    // targetType, targetId and status are required members, so they are read straight from the
    // record. The id and the reason are optional and go through show(); the reportReply row sends
    // no id and expects the line to begin with "null".
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(show(r.id), r.targetType.wireText())
        .arg(r.targetId)
        .arg(show(r.reason), r.status.wireText());
}

QString reportSummary(const ProductReport &r)
{
    // Only actionTaken may be absent, so it alone goes through show(). The others are required: a
    // report without them never reaches this function, because its decode has already failed.
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(r.id)
        .arg(r.productId)
        .arg(r.reasonCategory.wireText(), r.status.wireText(), show(r.actionTaken));
}

using Invoker = EndpointInvoker;

const std::map<QByteArray, Invoker> &productsApiInvokers()
{
    // Maps a name to a call that runs the endpoint and returns the described result. Each key is
    // also the name of a data row in one of the _data() methods, and a new endpoint needs an entry
    // here as well as a row there. The table is a static local, built on the first call and handed
    // out by reference, and its entries capture nothing: the client for the row comes in as the
    // argument.
    static const std::map<QByteArray, Invoker> table = {
        // ProductsApi
        {"searchProducts",
         [](ApiClient &c) {
             // Sets only page and size. Everything else in the search stays unset, which is what
             // the 18 nulls in kSearchBody stand for.
             return describe(runTask(ProductsApi(c).searchProducts(ProductSeachParam{.page = 0, .size = 20})),
                             productPageSummary);
         }},
        {"getProductById",
         [](ApiClient &c) { return describe(runTask(ProductsApi(c).getProductById(42)), productSummary); }},
        {"createProduct",
         [](ApiClient &c) { return describe(runTask(ProductsApi(c).createProduct(createParam())), productSummary); }},
        {"updateProduct",
         [](ApiClient &c) { return describe(runTask(ProductsApi(c).updateProduct(updateParam())), productSummary); }},
        {"deleteProduct",
         [](ApiClient &c) {
             // The answer is an envelope and not a product, so it has its own small description.
             // All three members are optional and printed with show().
             return describe(runTask(ProductsApi(c).deleteProduct(42)), [](const ApiResponseString &r) {
                 return QStringLiteral("success=%1 message=%2 data=%3")
                     .arg(show(r.success), show(r.message), show(r.data));
             });
         }},
        {"batchCreateProducts",
         [](ApiClient &c) {
             // Sends one product and is answered with two. The expected "products=2 42 42"
             // therefore comes from the answer alone and cannot be met by echoing the request.
             return describe(runTask(ProductsApi(c).batchCreateProducts({createParam()})), [](const QList<Product> &l) {
                 QString out = QStringLiteral("products=%1").arg(l.size());
                 for (const auto &p : l)
                     out += QStringLiteral(" %1").arg(p.id);
                 return out;
             });
         }},
        {"listRecommendations",
         [](ApiClient &c) {
             return describe(
                 runTask(ProductsApi(c).listRecommendations("HOME", 12)), [](const ProductRecommendationResponse &r) {
                     // The item count needs its own arg() call, since the form that takes several
                     // values at once accepts only strings. profileConfidence is a real, so the 1
                     // in the answer prints as "1.0".
                     QString out = QStringLiteral("scene=%1 fallback=%2 confidence=%3 items=%4")
                                       .arg(show(r.scene), show(r.fallbackUsed), show(r.profileConfidence))
                                       .arg(r.items.size());
                     // An item may have come without a product, so the pointer-like member is
                     // tested before its id is read. In the row's answer the second item has the
                     // text "gone" as its product; it must print as "null" while its score and
                     // source survive.
                     for (const auto &i : r.items)
                         out += QStringLiteral(" %1:%2:%3:%4")
                                    .arg(i.product ? QString::number(i.product->id) : QStringLiteral("null"),
                                         show(i.score), show(i.source_), show(i.reasons));
                     // The time is appended after the loop, so it closes the line whatever the
                     // number of items: a field lost from an item cannot be hidden by the tail.
                     return out + QStringLiteral(" at=") + show(r.generatedAt);
                 });
         }},
        {"listHotKeywords",
         [](ApiClient &c) {
             // The row answers with zeroResultCount as the text "0". That field is an integer,
             // which takes no text, so the last part of the line is "null" and not "0".
             return describe(runTask(ProductsApi(c).listHotKeywords(10)),
                             [](const QList<ProductHotKeywordResponse> &l) {
                                 QString out = QStringLiteral("keywords=%1").arg(l.size());
                                 for (const auto &k : l)
                                     out += QStringLiteral(" %1/%2/%3/%4")
                                                .arg(show(k.keyword), show(k.sampleQuery), show(k.searchCount),
                                                     show(k.zeroResultCount));
                                 return out;
                             });
         }},
        // AdminProductsApi
        {"searchProducts1",
         [](ApiClient &c) {
             // Both dates are local times: the last argument false says they are not UTC. They are
             // midnight of 1 May and of 1 June in Taipei, and the client has to shift them back
             // eight hours when it writes them. The enums show that a filter goes out by its wire
             // text.
             ProductSeachParam search{.page = 0,
                                      .size = 50,
                                      .startDate = WireDateTime::fromFields(2024, 5, 1, 0, 0, 0, 0, 0, false),
                                      .endDate = WireDateTime::fromFields(2024, 6, 1, 0, 0, 0, 0, 0, false),
                                      .status = ProductSeachParamStatusEnum::OFF_SALE,
                                      .category = ProductSeachParamCategoryEnum::HOME};
             return describe(runTask(AdminProductsApi(c).searchProducts1(search)), productPageSummary);
         }},
        {"updateProductByAdmin",
         [](ApiClient &c) {
             // The path id and the body's id are different on purpose of telling them apart: 7
             // must appear in the path /api/admin/products/7/update, while the body still says
             // "42".
             return describe(runTask(AdminProductsApi(c).updateProductByAdmin(7, updateParam())), productSummary);
         }},
        // AdminProductTaxonomyApi
        {"listClassificationSuggestions",
         [](ApiClient &c) {
             // All three filters are set, so the row can check names and order at once: the first
             // argument travels as "statusName", followed by productId and limit. Calls with some
             // of them left out are covered in optionalQueryParameters().
             return describe(runTask(AdminProductTaxonomyApi(c).listClassificationSuggestions("PENDING", 42, 50)),
                             [](const QList<AiProductClassificationSuggestion> &l) {
                                 QString out = QStringLiteral("suggestions=%1").arg(l.size());
                                 for (const auto &s : l)
                                     out += QLatin1Char(' ') + suggestionSummary(s);
                                 return out;
                             });
         }},
        {"overrideClassificationSuggestion",
         [](ApiClient &c) {
             // Fills all seven fields, so no null is left in the expected body. The two shorter
             // requests that follow check the opposite, with five fields unset.
             ClassificationSuggestionActionRequest body{
                 .reviewerNotes = "wrong shelf",
                 .overrideReason = "is a toy",
                 .category = ClassificationSuggestionActionRequestCategoryEnum::TOYS,
                 .productType = ClassificationSuggestionActionRequestProductTypeEnum::PHYSICAL,
                 .tags = {"kids"},
                 .sourceRegion = "TW",
                 .sourcePlatform = "shopee"};
             return describe(runTask(AdminProductTaxonomyApi(c).overrideClassificationSuggestion(42, body)),
                             suggestionSummary);
         }},
        {"ignoreClassificationSuggestion",
         [](ApiClient &c) {
             // Only the notes and the tags are set. The same body is used for ignoring and for
             // applying, so the two rows differ in their path alone, and a mix-up of the two
             // endpoints shows there.
             ClassificationSuggestionActionRequest body{.reviewerNotes = "ok", .tags = {"lamp", "desk"}};
             return describe(runTask(AdminProductTaxonomyApi(c).ignoreClassificationSuggestion(42, body)),
                             suggestionSummary);
         }},
        {"applyClassificationSuggestion",
         [](ApiClient &c) {
             ClassificationSuggestionActionRequest body{.reviewerNotes = "ok", .tags = {"lamp", "desk"}};
             return describe(runTask(AdminProductTaxonomyApi(c).applyClassificationSuggestion(42, body)),
                             suggestionSummary);
         }},
        {"listTaxonomyProposals",
         [](ApiClient &c) {
             // The switch for test records is the first argument but the last query parameter: the
             // row expects "statusName=PENDING&limit=50&includeTestRecords=false". It is no
             // optional, which is why a plain false is given and is sent.
             return describe(runTask(AdminProductTaxonomyApi(c).listTaxonomyProposals(false, "PENDING", 50)),
                             [](const QList<ProductCategoryChangeRequest> &l) {
                                 QString out = QStringLiteral("proposals=%1").arg(l.size());
                                 for (const auto &p : l)
                                     out += QLatin1Char(' ') + proposalSummary(p);
                                 return out;
                             });
         }},
        {"markTaxonomyProposalImplemented",
         [](ApiClient &c) {
             // The notes are an empty text, not an unset one. It has to go out as "" and not as
             // null, which the row's expected body spells out.
             return describe(runTask(AdminProductTaxonomyApi(c).markTaxonomyProposalImplemented(
                                 3, TaxonomyProposalImplementedRequest{.implementationNotes = ""})),
                             proposalSummary);
         }},
        {"reviewTaxonomyProposal",
         [](ApiClient &c) {
             // The request says REJECTED but the canned answer is kProposal with status APPROVED.
             // The description follows the answer, so the expected line ends up with APPROVED. The
             // reviewer's notes are unset and travel as null.
             return describe(runTask(AdminProductTaxonomyApi(c).reviewTaxonomyProposal(
                                 3, TaxonomyProposalReviewRequest{.decision = "REJECTED"})),
                             proposalSummary);
         }},
        {"dryRunRecategorization",
         [](ApiClient &c) {
             // Leaves currentProductType and status unset, so those two are null in the middle of
             // the expected body, and proposedTags is one text with a comma in it, not a list.
             TaxonomyDryRunRequest body{.productIds = {1, 2},
                                        .currentCategory = TaxonomyDryRunRequestCurrentCategoryEnum::OTHER,
                                        .keyword = "lamp",
                                        .proposedCategory = TaxonomyDryRunRequestProposedCategoryEnum::HOME,
                                        .proposedProductType = TaxonomyDryRunRequestProposedProductTypeEnum::PHYSICAL,
                                        .proposedTags = "lamp,desk",
                                        .limit = 20};
             return describe(runTask(AdminProductTaxonomyApi(c).dryRunRecategorization(body)),
                             [](const TaxonomyDryRunResponse &r) {
                                 // The affected count is the server's figure, while samples counts
                                 // the records decoded. In the row they are 2 and 1: the samples
                                 // array holds one object and a stray 7, and the 7 is dropped.
                                 QString out = QStringLiteral("dryRun=%1 affected=%2 samples=%3")
                                                   .arg(show(r.dryRun), show(r.affectedProductCount))
                                                   .arg(r.samples.size());
                                 for (const auto &s : r.samples)
                                     out += QStringLiteral(" %1:%2:%3>%4")
                                                .arg(show(s.productId), show(s.title), show(s.currentCategory),
                                                     show(s.proposedCategory));
                                 return out + QStringLiteral(" warnings=") + show(r.warnings);
                             });
         }},
        // ProductBoardApi
        {"posts",
         [](ApiClient &c) {
             // Here the search record is spread over the query string instead of being written as
             // a body. Page, size and sort are set, so the query is "page=2&size=5&sort=hot" and
             // the unset fields do not appear.
             return describe(
                 runTask(ProductBoardApi(c).posts(42, ProductBoardSearchParam{.page = 2, .size = 5, .sort = "hot"})),
                 [](const PageProductBoardPostResponse &p) {
                     // Prints last as well as the count, because a pager would go by that flag.
                     // The row's array holds a post and the text "x", and only the post is
                     // counted.
                     QString out = QStringLiteral("posts=%1 last=%2").arg(p.content.size()).arg(show(p.last));
                     for (const auto &post : p.content)
                         out += QLatin1Char(' ') + postSummary(post);
                     return out;
                 });
         }},
        {"createPost1",
         [](ApiClient &c) {
             // The product id goes into the path and the text into the body, so the row can tell
             // the two arguments apart.
             return describe(
                 runTask(ProductBoardApi(c).createPost1(42, ProductBoardPostCreateRequest{.body = "Does it dim?"})),
                 postSummary);
         }},
        {"replies",
         [](ApiClient &c) {
             // Replies hang on a post, not on a product: the 7 is a post id and ends up in
             // /api/product-board/posts/7/replies.
             return describe(runTask(ProductBoardApi(c).replies(
                                 7, ProductBoardSearchParam{.page = 1, .size = 20, .sort = "latest"})),
                             [](const PageProductBoardReplyResponse &p) {
                                 QString out = QStringLiteral("replies=%1").arg(p.content.size());
                                 for (const auto &r : p.content)
                                     out += QLatin1Char(' ') + replySummary(r);
                                 return out;
                             });
         }},
        {"createReply",
         [](ApiClient &c) {
             return describe(runTask(ProductBoardApi(c).createReply(7, ProductBoardReplyCreateRequest{.body = "Yes"})),
                             replySummary);
         }},
        {"likePost", [](ApiClient &c) { return describe(runTask(ProductBoardApi(c).likePost(7)), postSummary); }},
        {"likeReply", [](ApiClient &c) { return describe(runTask(ProductBoardApi(c).likeReply(9)), replySummary); }},
        {"reportPost",
         [](ApiClient &c) {
             // Sends an empty description, while reportReply below leaves it unset. Together the
             // two rows pin down that "" stays "" and that an unset text is null.
             return describe(runTask(ProductBoardApi(c).reportPost(
                                 7, ProductBoardReportCreateRequest{.reason = "OTHER", .description = ""})),
                             boardReportSummary);
         }},
        {"reportReply",
         [](ApiClient &c) {
             return describe(
                 runTask(ProductBoardApi(c).reportReply(9, ProductBoardReportCreateRequest{.reason = "SPAM"})),
                 boardReportSummary);
         }},
        // DefaultApi
        {"getStats",
         [](ApiClient &c) {
             // All nine values are strings made by show(), so one call fills all the places. The
             // map of reasons prints in braces in the order received, "{SCAM: 3, OTHER: 1}".
             return describe(runTask(DefaultApi(c).getStats(30, 48)), [](const ProductReportStatsDto &s) {
                 return QStringLiteral("period=%1 new=%2 pending=%3 reviewing=%4 resolved=%5 dismissed=%6 breaches=%7 "
                                       "threshold=%8 reasons=%9")
                     .arg(show(s.periodDays), show(s.newReportsInPeriod), show(s.pendingCount), show(s.reviewingCount),
                          show(s.resolvedCount), show(s.dismissedCount), show(s.slaBreachCount),
                          show(s.slaThresholdHours), show(s.reasonBreakdown));
             });
         }},
        {"listByStatus",
         [](ApiClient &c) {
             // The status is passed as a plain text and goes into the query. The answer's report
             // is RESOLVED although REVIEWING was asked for, as the fixture is the same for every
             // report row.
             return describe(runTask(DefaultApi(c).listByStatus("REVIEWING", 0, 50)), [](const PageProductReport &p) {
                 QString out = QStringLiteral("reports=%1").arg(p.content.size());
                 for (const auto &r : p.content)
                     out += QLatin1Char(' ') + reportSummary(r);
                 return out;
             });
         }},
        {"resolve",
         [](ApiClient &c) {
             // Sets the one required field of the request. The admin's note stays unset and is
             // written as null in the body.
             return describe(
                 runTask(DefaultApi(c).resolve(
                     12, ProductReportResolveParam{.actionTaken =
                                                       ProductReportResolveParamActionTakenEnum::PRODUCT_REMOVED})),
                 reportSummary);
         }},
        {"dismiss",
         [](ApiClient &c) { return describe(runTask(DefaultApi(c).dismiss(12, "dup & old")), reportSummary); }},
    };
    return table;
}

// ---- records by type name ------------------------------------------------------------------------------------

// The records this document declares; each is known to the decoder by its type name.
const char *const kProductsApiRecordNames[] = {"AiProductClassificationSuggestion",
                                               "ApiResponseImportResult",
                                               "BuyerPreferenceSummaryResponse",
                                               "CategoryCandidate",
                                               "ClassificationSuggestionActionRequest",
                                               "ImportResult",
                                               "NaturalSearchRequest",
                                               "NaturalSearchResponse",
                                               "PageProduct",
                                               "PageProductBoardPostResponse",
                                               "PageProductBoardReplyResponse",
                                               "PageProductBoardReport",
                                               "PageProductReport",
                                               "ParsedIntent",
                                               "PreferenceScore",
                                               "Product",
                                               "ProductBoardHideRequest",
                                               "ProductBoardPostCreateRequest",
                                               "ProductBoardPostResponse",
                                               "ProductBoardPrompt",
                                               "ProductBoardReplyCreateRequest",
                                               "ProductBoardReplyResponse",
                                               "ProductBoardReport",
                                               "ProductBoardReportCreateRequest",
                                               "ProductBoardSearchParam",
                                               "ProductCategoryCatalogResponse",
                                               "ProductCategoryChangeRequest",
                                               "ProductClassificationRequest",
                                               "ProductClassificationResponse",
                                               "ProductCreateParam",
                                               "ProductDraftRequest",
                                               "ProductDraftResponse",
                                               "ProductGuidedSuggestionResponse",
                                               "ProductHotKeywordResponse",
                                               "ProductInventoryStats",
                                               "ProductRecommendationItem",
                                               "ProductRecommendationResponse",
                                               "ProductReport",
                                               "ProductReportCreateParam",
                                               "ProductReportResolveParam",
                                               "ProductReportStatsDto",
                                               "ProductSample",
                                               "ProductSeachParam",
                                               "ProductSummary",
                                               "ProductTypeDictionary",
                                               "ProductTypeDictionaryUpsertRequest",
                                               "ProductTypeOption",
                                               "ProductUpdateParam",
                                               "TaxonomyDryRunRequest",
                                               "TaxonomyDryRunResponse",
                                               "TaxonomyProposalImplementedRequest",
                                               "TaxonomyProposalReviewRequest"};

// The written JSON of a record decoded by type name.
template<typename T>
QString rewritten(const char *json, const char *typeName)
{
    // Decodes by the registered type name and writes the result, so one comparison covers the name
    // lookup, the reading and the writing. T and typeName have to name the same record. If nothing
    // was decoded it returns a plain text, and the comparison then fails with both sides printed
    // instead of reading an empty optional.
    const auto record = decodedAs<T>(typeName, json);
    return record ? jsonText(record->toJson()) : QStringLiteral("no record");
}

} // namespace

// Qt Test runs the private slots by name: a method ending in _data() provides the rows for the
// method of the same name without that ending, and init() and cleanup() run around each test
// function, for a data-driven one around each row. Every row thus starts with a fresh server and
// client, and no canned answer or recorded request carries over to the next.
class TestProductsApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // One data-driven test per endpoint class.
    void productsApi_data();
    void productsApi();
    void adminProductsApi_data();
    void adminProductsApi();
    void adminProductTaxonomyApi_data();
    void adminProductTaxonomyApi();
    void productBoardApi_data();
    void productBoardApi();
    void defaultApi_data();
    void defaultApi();

    // Endpoint behaviour beyond the happy path.
    void optionalQueryParameters();
    void boardSearchQuery();
    void statusHandling();
    void undecodableBodies();

    // Record quirks.
    void registryKnowsEveryRecord();
    void requiredFields_data();
    void requiredFields();
    void vocabularies();
    void numbersGivenAsText();
    void dates();
    void textForms();
    void listsWithBadItems();
    void encodingWritesEveryKeyInOrder();
    void productsRoundTrip();
    void nestedRecordsAndMaps();

private:
    // Declared outside the slots section, so Qt Test does not take it for a test of its own.
    void runEndpointRow();

    // Declared before the client so that the client, which talks to this server, is destroyed
    // first if the object goes away without cleanup() having run.
    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<ApiClient> m_client;
};

void TestProductsApi::init()
{
    m_server = std::make_unique<FakeMarketplaceServer>();
    // A failed check returns from init() at once, so no client is made for a server that does not
    // listen. Qt Test does not run the test function when init() has failed.
    QVERIFY(m_server->listen());
    m_client = apiClientOf(*m_server);
}

void TestProductsApi::cleanup()
{
    // The client goes before the server it is connected to. Both resets do nothing on an empty
    // pointer, which matters when init() stopped halfway.
    m_client.reset();
    m_server.reset();
}

// ---- endpoint classes ---------------------------------------------------------------------------------------

void TestProductsApi::runEndpointRow()
{
    // The qualified name is needed: a plain runEndpointRow here would find this method, which
    // takes no arguments, and hide the helper in porlu::test.
    porlu::test::runEndpointRow(productsApiInvokers(), *m_server, *m_client);
}

void TestProductsApi::productsApi_data()
{
    // The columns must exist before the first row is added. Each row then gives six values in a
    // fixed order: the HTTP method, the path, the query, the request body, the answer and the
    // expected description. The byte columns are wrapped in QByteArray by hand, because Qt Test
    // stores a bare string literal as a QString; the description is left bare for that very
    // reason.
    addEndpointColumns();
    // The description of kProductFull. images=2 and two services show the repeated image and the
    // unknown service gone, and price=12 shows an integer that stayed one.
    const QString full =
        "42 Desk lamp price=12 TWD HOME ON_SALE PHYSICAL images=2 services=[SEVEN_ELEVEN, FAMILY_MART]";
    // The description of kProductMin: the text "12.50" has become the number 12.5, the missing
    // currency prints as "null", and the missing collections are empty rather than absent.
    const QString min = "42 Desk lamp price=12.5 null HOME ON_SALE PHYSICAL images=0 services=[]";
    // The answer is glued around the fixture, with a 5 after the product. The + binds tighter than
    // the <<, so the pieces form one value for one column. The 5 is no object and is dropped,
    // hence items=1.
    QTest::newRow("searchProducts") << QByteArray("POST") << QByteArray("/api/products/search") << QByteArray()
                                    << QByteArray(kSearchBody)
                                    << QByteArray(R"({"totalElements":1,"content":[)") + kProductMin + R"(,5]})"
                                    << "total=1 items=1 42:12.5";
    QTest::newRow("getProductById") << QByteArray("GET") << QByteArray("/api/products/42") << QByteArray()
                                    << QByteArray() << QByteArray(kProductFull) << full;
    // The request asks for a product in TWD but the answer is the minimal fixture without a
    // currency, so the expected line has "null" there. The result has to come from the answer and
    // not from what was sent.
    QTest::newRow("createProduct") << QByteArray("POST") << QByteArray("/api/products/create") << QByteArray()
                                   << QByteArray(kCreateBody) << QByteArray(kProductMin) << min;
    QTest::newRow("updateProduct") << QByteArray("POST") << QByteArray("/api/products/update") << QByteArray()
                                   << QByteArray(kUpdateBody) << QByteArray(kProductFull) << full;
    // The server's "data" is a text, even though it looks like an id. The request has neither
    // query nor body, both given as empty byte arrays.
    QTest::newRow("deleteProduct") << QByteArray("DELETE") << QByteArray("/api/products/42") << QByteArray()
                                   << QByteArray() << QByteArray(R"({"success":true,"message":"deleted","data":"42"})")
                                   << "success=true message=deleted data=42";
    // The bodies are arrays built around the single-product fixtures: one element going out, two
    // coming back. Both fixtures have id 42, so the line ends in "42 42".
    QTest::newRow("batchCreateProducts") << QByteArray("POST") << QByteArray("/api/products/batch-create")
                                         << QByteArray() << QByteArray("[") + kCreateBody + "]"
                                         << QByteArray("[") + kProductMin + "," + kProductFull + "]"
                                         << "products=2 42 42";
    // The first item embeds the minimal product and the second has a text where the product should
    // be. The second is kept with a null product; its missing reasons give "[]" and its integer
    // score prints as 1.0, since a score is a real. An item whose product is an incomplete object
    // is another matter and fails the answer, as undecodableBodies() shows.
    QTest::newRow("listRecommendations")
        << QByteArray("GET") << QByteArray("/api/products/recommendations") << QByteArray("scene=HOME&limit=12")
        << QByteArray()
        << QByteArray(R"({"scene":"HOME","fallbackUsed":false,"profileConfidence":1,"items":[{"product":)")
               + kProductMin
               + R"(,"score":0.9,"source":"PROFILE","reasons":["recent view"]},)"
                 R"({"product":"gone","score":1,"source":"TRENDING"}],"generatedAt":"2024-05-01T00:00:00Z"})"
        << "scene=HOME fallback=false confidence=1.0 items=2 42:0.9:PROFILE:[recent view] null:1.0:TRENDING:[] "
           "at=2024-05-01 00:00:00.000Z";
    // searchCount is a JSON integer and prints as 12. zeroResultCount is the text "0", which an
    // integer field does not read, so it prints as "null" without failing the record.
    QTest::newRow("listHotKeywords")
        << QByteArray("GET") << QByteArray("/api/products/hot-keywords") << QByteArray("limit=10") << QByteArray()
        << QByteArray(R"([{"keyword":"lamp","sampleQuery":"desk lamp","searchCount":12,"zeroResultCount":"0",)"
                      R"("lastSeenAt":"2024-05-01T00:00:00Z"}])")
        << "keywords=1 lamp/desk lamp/12/null";
}

// Called once for each row that productsApi_data() added; the row name selects the call in the
// invoker table. The other endpoint tests work the same way with their own rows.
void TestProductsApi::productsApi()
{
    runEndpointRow();
}

void TestProductsApi::adminProductsApi_data()
{
    addEndpointColumns();
    // An empty page is a decoded page: the list is there and has no items, and the total of 0 is a
    // value, not an absent one.
    QTest::newRow("searchProducts1") << QByteArray("POST") << QByteArray("/api/admin/products/search") << QByteArray()
                                     << QByteArray(kAdminSearchBody)
                                     << QByteArray(R"({"totalElements":0,"content":[]})") << "total=0 items=0";
    // Reuses the seller's update body. Only the path differs, with the admin's product id 7 in it
    // and the body's "42" left as it was.
    QTest::newRow("updateProductByAdmin")
        << QByteArray("POST") << QByteArray("/api/admin/products/7/update") << QByteArray() << QByteArray(kUpdateBody)
        << QByteArray(kProductMin) << "42 Desk lamp price=12.5 null HOME ON_SALE PHYSICAL images=0 services=[]";
}

void TestProductsApi::adminProductsApi()
{
    runEndpointRow();
}

void TestProductsApi::adminProductTaxonomyApi_data()
{
    addEndpointColumns();
    // Shared by all the rows of this class. It is already a QByteArray, so adding a literal to it
    // gives the byte type the path column needs.
    const QByteArray base = "/api/admin/product-taxonomy";
    const QString suggestion = "42:7:HOME:0.5:PHYSICAL:1:PENDING";
    // The time comes from 1714552200000 milliseconds, which is 08:30 UTC on 1 May 2024. It is not
    // shifted to Taipei time, where it would read 16:30.
    const QString proposal = "3:ALIAS:HOME:EXTERNAL_MCP_AI:0.9:APPROVED:2024-05-01 08:30:00.000Z";
    // The body for both ignoring and applying a suggestion. The two set fields stand among five
    // nulls, and the order of the keys is that of the record.
    const QByteArray notesOnly = R"({"reviewerNotes":"ok","overrideReason":null,"category":null,"productType":null,)"
                                 R"("tags":["lamp","desk"],"sourceRegion":null,"sourcePlatform":null})";
    // The filter arguments appear in the query in the order statusName, productId, limit, and the
    // answer is a bare array, not a page with a "content" key.
    QTest::newRow("listClassificationSuggestions")
        << QByteArray("GET") << base + "/classification-suggestions"
        << QByteArray("statusName=PENDING&productId=42&limit=50") << QByteArray() << QByteArray("[") + kSuggestion + "]"
        << "suggestions=1 " + suggestion;
    QTest::newRow("overrideClassificationSuggestion")
        << QByteArray("POST") << base + "/classification-suggestions/42/override" << QByteArray()
        << QByteArray(R"({"reviewerNotes":"wrong shelf","overrideReason":"is a toy","category":"TOYS",)"
                      R"("productType":"PHYSICAL","tags":["kids"],"sourceRegion":"TW","sourcePlatform":"shopee"})")
        << QByteArray(kSuggestion) << suggestion;
    QTest::newRow("ignoreClassificationSuggestion")
        << QByteArray("POST") << base + "/classification-suggestions/42/ignore" << QByteArray() << notesOnly
        << QByteArray(kSuggestion) << suggestion;
    QTest::newRow("applyClassificationSuggestion")
        << QByteArray("POST") << base + "/classification-suggestions/42/apply" << QByteArray() << notesOnly
        << QByteArray(kSuggestion) << suggestion;
    // includeTestRecords comes last in the query although it is the first argument of the call,
    // and it is present although its value is false.
    QTest::newRow("listTaxonomyProposals") << QByteArray("GET") << base + "/proposals"
                                           << QByteArray("statusName=PENDING&limit=50&includeTestRecords=false")
                                           << QByteArray() << QByteArray("[") + kProposal + "]"
                                           << "proposals=1 " + proposal;
    QTest::newRow("markTaxonomyProposalImplemented")
        << QByteArray("POST") << base + "/proposals/3/implemented" << QByteArray()
        << QByteArray(R"({"implementationNotes":""})") << QByteArray(kProposal) << proposal;
    // The answer is the same approved proposal as in the other rows, so the expected line does not
    // reflect the rejection that is sent.
    QTest::newRow("reviewTaxonomyProposal")
        << QByteArray("POST") << base + "/proposals/3/review" << QByteArray()
        << QByteArray(R"({"decision":"REJECTED","reviewerNotes":null})") << QByteArray(kProposal) << proposal;
    // The samples array of the answer mixes a record and a bare 7, which is dropped. The answer
    // also has its own proposedCategory, which the description does not print; the "OTHER>HOME" in
    // the expected line comes from the sample.
    QTest::newRow("dryRunRecategorization")
        << QByteArray("POST") << base + "/proposals/dry-run" << QByteArray()
        << QByteArray(R"({"productIds":[1,2],"currentCategory":"OTHER","currentProductType":null,"status":null,)"
                      R"("keyword":"lamp","proposedCategory":"HOME","proposedProductType":"PHYSICAL",)"
                      R"("proposedTags":"lamp,desk","limit":20})")
        << QByteArray(R"({"dryRun":true,"affectedProductCount":2,"proposedCategory":"HOME","samples":[)"
                      R"({"productId":1,"title":"Lamp","currentCategory":"OTHER","proposedCategory":"HOME"},7],)"
                      R"("warnings":["two sellers"]})")
        << "dryRun=true affected=2 samples=1 1:Lamp:OTHER>HOME warnings=[two sellers]";
}

void TestProductsApi::adminProductTaxonomyApi()
{
    runEndpointRow();
}

void TestProductsApi::productBoardApi_data()
{
    addEndpointColumns();
    const QString post = "7:42:ann:PURCHASED_BUYER:Does it dim?:likes=3:liked=true";
    const QString reply = "9:7:SELLER:Yes:false";
    // The page holds a post and the text "x". Dropping the text leaves one post, and last=true
    // shows that the rest of the page was read after it.
    QTest::newRow("posts") << QByteArray("GET") << QByteArray("/api/products/42/board/posts")
                           << QByteArray("page=2&size=5&sort=hot") << QByteArray()
                           << QByteArray(R"({"content":[)") + kPost + R"(,"x"],"last":true})"
                           << "posts=1 last=true " + post;
    QTest::newRow("createPost1") << QByteArray("POST") << QByteArray("/api/products/42/board/posts") << QByteArray()
                                 << QByteArray(R"({"body":"Does it dim?"})") << QByteArray(kPost) << post;
    QTest::newRow("replies") << QByteArray("GET") << QByteArray("/api/product-board/posts/7/replies")
                             << QByteArray("page=1&size=20&sort=latest") << QByteArray()
                             << QByteArray(R"({"content":[)") + kReply + "]}"
                             << "replies=1 " + reply;
    QTest::newRow("createReply") << QByteArray("POST") << QByteArray("/api/product-board/posts/7/replies")
                                 << QByteArray() << QByteArray(R"({"body":"Yes"})") << QByteArray(kReply) << reply;
    // A like is a POST without a body: the path carries everything. The empty byte array in the
    // body column says that not even "{}" is sent.
    QTest::newRow("likePost") << QByteArray("POST") << QByteArray("/api/product-board/posts/7/like") << QByteArray()
                              << QByteArray() << QByteArray(kPost) << post;
    QTest::newRow("likeReply") << QByteArray("POST") << QByteArray("/api/product-board/replies/9/like") << QByteArray()
                               << QByteArray() << QByteArray(kReply) << reply;
    QTest::newRow("reportPost") << QByteArray("POST") << QByteArray("/api/product-board/posts/7/report") << QByteArray()
                                << QByteArray(R"({"reason":"OTHER","description":""})") << QByteArray(kBoardReport)
                                << "1:POST:7:OTHER:PENDING";
    // The answer has its own fixture without an id. The id of a board report is optional, so the
    // record decodes and the line starts with "null". The request's unset description goes out as
    // null.
    QTest::newRow("reportReply") << QByteArray("POST") << QByteArray("/api/product-board/replies/9/report")
                                 << QByteArray() << QByteArray(R"({"reason":"SPAM","description":null})")
                                 << QByteArray(
                                        R"({"targetType":"REPLY","targetId":9,"productId":42,"reporterUserId":5,)"
                                        R"("reason":"SPAM","status":"REVIEWED"})")
                                 << "null:REPLY:9:SPAM:REVIEWED";
}

void TestProductsApi::productBoardApi()
{
    runEndpointRow();
}

void TestProductsApi::defaultApi_data()
{
    addEndpointColumns();
    const QString report = "12:42:SCAM:RESOLVED:PRODUCT_REMOVED";
    // The two arguments travel as periodDays and slaThresholdHours. The dismissed count is 0 in
    // the answer and must print as 0: a zero is a value and must not be mistaken for an absent
    // field.
    QTest::newRow("getStats")
        << QByteArray("GET") << QByteArray("/api/admin/reports/stats")
        << QByteArray("periodDays=30&slaThresholdHours=48") << QByteArray()
        << QByteArray(
               R"({"periodDays":30,"newReportsInPeriod":4,"pendingCount":2,"reviewingCount":1,"resolvedCount":1,)"
               R"("dismissedCount":0,"slaBreachCount":1,"slaThresholdHours":48,"reasonBreakdown":{"SCAM":3,"OTHER":1}})")
        << "period=30 new=4 pending=2 reviewing=1 resolved=1 dismissed=0 breaches=1 threshold=48 reasons={SCAM: 3, "
           "OTHER: 1}";
    // The bare reports path, told apart from the others by its query alone. A page needs no more
    // than "content" to decode.
    QTest::newRow("listByStatus") << QByteArray("GET") << QByteArray("/api/admin/reports")
                                  << QByteArray("status=REVIEWING&page=0&size=50") << QByteArray()
                                  << QByteArray(R"({"content":[)") + kReport + "]}"
                                  << "reports=1 " + report;
    QTest::newRow("resolve") << QByteArray("POST") << QByteArray("/api/admin/reports/12/resolve") << QByteArray()
                             << QByteArray(R"({"actionTaken":"PRODUCT_REMOVED","adminNote":null})")
                             << QByteArray(kReport) << report;
    // The note goes into the query of a POST, with no body. It is "dup & old": the spaces become +
    // and the ampersand %26, without which the server would see a second parameter that begins
    // after "dup ".
    QTest::newRow("dismiss") << QByteArray("POST") << QByteArray("/api/admin/reports/12/dismiss")
                             << QByteArray("adminNote=dup+%26+old") << QByteArray() << QByteArray(kReport) << report;
}

void TestProductsApi::defaultApi()
{
    runEndpointRow();
}

// ---- endpoint behaviour --------------------------------------------------------------------------------------

void TestProductsApi::optionalQueryParameters()
{
    AdminProductTaxonomyApi taxonomy(*m_client);
    // No filter: the bare path.
    m_server->onJson("GET", "/api/admin/product-taxonomy/classification-suggestions", "[]");
    QVERIFY(runTask(taxonomy.listClassificationSuggestions()).ok());
    // Checks for the absence of a query, not for an empty one, so unset filters must leave nothing
    // behind.
    QVERIFY(!m_server->lastRequest().hasQuery);
    // The product id alone.
    QVERIFY(runTask(taxonomy.listClassificationSuggestions(std::nullopt, 7)).ok());
    // The status before the product id is skipped with std::nullopt. It must vanish with its name,
    // not travel as "statusName=" or "null".
    QCOMPARE(m_server->lastRequest().query, QByteArray("productId=7"));
    // The test-records switch travels on every call.
    m_server->onJson("GET", "/api/admin/product-taxonomy/proposals", "[]");
    // The route set above stays in place, so this call and the next use the same canned answer and
    // differ only in what the server recorded. lastRequest() has to be read before the next call
    // replaces it.
    QVERIFY(runTask(taxonomy.listTaxonomyProposals(false)).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("includeTestRecords=false"));
    QVERIFY(runTask(taxonomy.listTaxonomyProposals(true, std::nullopt, 5)).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("limit=5&includeTestRecords=true"));

    // A dismissal without a note has no query and no body.
    m_server->onJson("POST", "/api/admin/reports/12/dismiss", kReport);
    QVERIFY(runTask(DefaultApi(*m_client).dismiss(12)).ok());
    QVERIFY(!m_server->lastRequest().hasQuery);
    // The dismiss row covers the note that is given. Here its absence must not turn into a body
    // such as "null".
    QCOMPARE(m_server->lastRequest().body, QByteArray());

    // An empty batch is an empty array.
    m_server->onJson("POST", "/api/products/batch-create", "[]");
    // The braces are an empty list of products. It must still be sent as an array, since an absent
    // body would say something else to the server.
    const auto batch = runTask(ProductsApi(*m_client).batchCreateProducts({}));
    QVERIFY2(batch.ok(), qPrintable(batch.errorText()));
    QCOMPARE(m_server->lastRequest().body, QByteArray("[]"));
    // There are two layers: the outer value is the finished task's result, the inner one is empty
    // when the server gave no content. Here the answer is "[]", so both are filled and the list
    // itself has size 0. statusHandling() shows the case where the inner one is empty.
    QCOMPARE((*batch.value)->size(), 0);
}

void TestProductsApi::boardSearchQuery()
{
    ProductBoardApi board(*m_client);
    // An answer of "{}" is enough for a page, as none of its keys are required. The test looks at
    // the request alone.
    m_server->onJson("GET", "/api/products/42/board/posts", "{}");
    // A record with nothing set sends no query at all.
    QVERIFY(runTask(board.posts(42, ProductBoardSearchParam{})).ok());
    QVERIFY(!m_server->lastRequest().hasQuery);
    // Every set field, in field order, each under its own name; local times go out in UTC.
    ProductBoardSearchParam search{.page = 1,
                                   .size = 5,
                                   .startDate = WireDateTime::fromFields(2024, 5, 1, 0, 0, 0, 0, 0, false),
                                   .keyword = "dim & bright",
                                   .sortDirection = "DESC",
                                   .sort = "latest"};
    QVERIFY(runTask(board.posts(42, search)).ok());
    // The local midnight of 1 May goes out as 16:00Z of the day before, with its colons as %3A,
    // and the keyword's spaces as + and its ampersand as %26. endDate and sortBy are unset and
    // leave no gap: keyword is followed by sortDirection at once.
    QCOMPARE(m_server->lastRequest().query,
             QByteArray("page=1&size=5&startDate=2024-04-30T16%3A00%3A00.000Z&keyword=dim+%26+bright"
                        "&sortDirection=DESC&sort=latest"));
    // Not one parameter holding the record's text form.
    QVERIFY(!m_server->lastRequest().query.contains("searchParam"));
}

void TestProductsApi::statusHandling()
{
    ProductsApi products(*m_client);
    // 204 to a deletion: no result, no failure.
    m_server->on("DELETE", "/api/products/42", CannedReply{.status = 204});
    auto deleted = runTask(products.deleteProduct(42));
    QVERIFY(deleted.ok());
    // The task succeeded, yet its inner value is empty. Callers must test that inner value before
    // reading it, since ok() says nothing about it.
    QVERIFY(!deleted.value->has_value());

    // A failure carries the status and the whole body text, also for the GET operations.
    const QByteArray error = R"({"code":"NOT_FOUND","message":"no such product"})";
    // The error body is JSON with a message of its own. The exception's message is compared with
    // the whole text, braces included: the client does not pick "message" out of it.
    m_server->on("GET", "/api/products/42", CannedReply{.status = 404, .body = error});
    auto product = runTask(products.getProductById(42));
    QVERIFY(product.failedWith<ApiException>());
    QCOMPARE(product.errorAs<ApiException>()->code(), 404);
    QCOMPARE(product.errorAs<ApiException>()->message(), QString::fromLatin1(error));
    // The same for an operation that returns a list, in another endpoint class, so that the check
    // is not tied to the product endpoint.
    m_server->on("GET", "/api/admin/product-taxonomy/proposals", CannedReply{.status = 404, .body = error});
    auto proposals = runTask(AdminProductTaxonomyApi(*m_client).listTaxonomyProposals(false));
    QVERIFY(proposals.failedWith<ApiException>());
    QCOMPARE(proposals.errorAs<ApiException>()->code(), 404);

    // Lists: an empty body or 204 is no value, not an empty list.
    m_server->on("GET", "/api/admin/product-taxonomy/classification-suggestions",
                 CannedReply{.status = 200, .body = ""});
    // With status 200 and no bytes there is nothing to decode. The result is a success without a
    // value, and neither an empty list nor a format failure.
    auto suggestions = runTask(AdminProductTaxonomyApi(*m_client).listClassificationSuggestions());
    QVERIFY(suggestions.ok());
    QVERIFY(!suggestions.value->has_value());
    // Here the status decides: the body is "[]", which would decode to an empty list, but 204
    // means no content and the result has no value.
    m_server->on("GET", "/api/products/hot-keywords", CannedReply{.status = 204, .body = "[]"});
    auto hot = runTask(products.listHotKeywords(10));
    QVERIFY(hot.ok());
    QVERIFY(!hot.value->has_value());

    // The board: an empty answer to a new post is no post.
    m_server->on("POST", "/api/products/42/board/posts", CannedReply{.status = 200, .body = ""});
    auto created = runTask(ProductBoardApi(*m_client).createPost1(42, ProductBoardPostCreateRequest{}));
    QVERIFY(created.ok());
    QVERIFY(!created.value->has_value());
    // The request was built with nothing set, and the body still has its one key, with null in it,
    // rather than "{}".
    QCOMPARE(m_server->lastRequest().body, QByteArray(R"({"body":null})"));
}

void TestProductsApi::undecodableBodies()
{
    AdminProductTaxonomyApi taxonomy(*m_client);
    // A list answer that is no array.
    m_server->onJson("GET", "/api/admin/product-taxonomy/proposals", kProposal);
    auto proposals = runTask(taxonomy.listTaxonomyProposals(false));
    QVERIFY(proposals.failedWith<ApiException>());
    // This 500 is the client's own code for an answer it could not decode; requiredFields() gets
    // it as well, with no server involved. Code that handles a failure by its number cannot tell
    // the two apart and has to look at the message.
    QCOMPARE(proposals.errorAs<ApiException>()->code(), 500);
    QCOMPARE(proposals.errorAs<ApiException>()->message(),
             QStringLiteral("Could not find a suitable class for deserialization"));
    // A confidence that is no number.
    m_server->onJson("POST", "/api/admin/product-taxonomy/classification-suggestions/1/apply",
                     R"({"id":1,"confidence":"high"})");
    // A confidence is a general number. A text is welcome there as long as it parses, which "high"
    // does not. The parse failure reaches the caller wrapped as an ApiException with a message
    // different from the one for a wrong shape.
    auto applied = runTask(taxonomy.applyClassificationSuggestion(1, ClassificationSuggestionActionRequest{}));
    QVERIFY(applied.failedWith<ApiException>());
    QCOMPARE(applied.errorAs<ApiException>()->code(), 500);
    QCOMPARE(applied.errorAs<ApiException>()->message(), QStringLiteral("Exception during deserialization."));

    ProductsApi products(*m_client);
    // One product outside its category fails the whole page; an item of a list answer that is no object fails it.
    m_server->onJson("POST", "/api/products/search",
                     QByteArray(R"({"content":[)") + kProductMin + R"(,{"id":1,"category":"GARDEN"}]})");
    // The second item is an object, so it is not dropped as a 5 or a text would be. It is decoded
    // as a product, and its failure ends the decode of the page, including the good product before
    // it. The missing value comes through as a NullCheckError and is not wrapped.
    QVERIFY(runTask(products.searchProducts(ProductSeachParam{})).failedWith<NullCheckError>());
    m_server->onJson("GET", "/api/products/hot-keywords", R"([{"keyword":"a"},3])");
    // Unlike the items of a page, the elements of a bare list answer must all be objects, so the 3
    // fails the call. Only the failure is checked, not its type.
    QVERIFY(runTask(products.listHotKeywords(10)).failed());
    // A product inside a recommendation fails the whole answer.
    m_server->onJson("GET", "/api/products/recommendations", R"({"items":[{"product":{"id":1}}]})");
    // The product here is an object with just an id, so it is read as a product and its missing
    // fields count. Compare the listRecommendations row, where the product is a text and merely
    // comes out as absent.
    QVERIFY(runTask(products.listRecommendations("DETAIL", 8)).failedWith<NullCheckError>());
    // Malformed JSON is a format failure, not an ApiException.
    m_server->onJson("GET", "/api/products/42", "{\"id\":");
    auto broken = runTask(products.getProductById(42));
    QVERIFY(broken.failed());
    // Callers that catch only ApiException would miss a cut-off answer; the check holds on to that
    // difference.
    QVERIFY(!broken.failedWith<ApiException>());

    // Board and reports: a report without a required member cannot be decoded.
    m_server->onJson("POST", "/api/product-board/posts/7/report",
                     R"({"targetType":"POST","targetId":7,"productId":42,"status":"PENDING"})");
    // reporterUserId is the missing member. The id and the reason are missing as well, but those
    // are optional and would not fail the record.
    QVERIFY(runTask(ProductBoardApi(*m_client).reportPost(7, ProductBoardReportCreateRequest{}))
                .failedWith<NullCheckError>());
    // All required keys are there this time, but THREAD is no target type. A value outside the
    // vocabulary counts as absent, and an absent required value fails, so the error is the same as
    // for a missing key.
    m_server->onJson("POST", "/api/product-board/posts/7/report",
                     R"({"targetType":"THREAD","targetId":7,"productId":42,"reporterUserId":5,"status":"PENDING"})");
    QVERIFY(runTask(ProductBoardApi(*m_client).reportPost(7, ProductBoardReportCreateRequest{}))
                .failedWith<NullCheckError>());
    // A good report followed by one with the reason SPAM, which the product reports' vocabulary
    // does not have. One such item is enough to lose the whole page.
    m_server->onJson("GET", "/api/admin/reports",
                     QByteArray(R"({"content":[)") + kReport
                         + R"(,{"id":1,"productId":2,"reporterId":3,)"
                           R"("reasonCategory":"SPAM","status":"PENDING"}]})");
    QVERIFY(runTask(DefaultApi(*m_client).listByStatus("PENDING", 0, 50)).failedWith<NullCheckError>());
}

// ---- record quirks --------------------------------------------------------------------------------------------

void TestProductsApi::registryKnowsEveryRecord()
{
    const QStringList names = registeredRecordNames();
    int n = 0;
    for (const char *name : kProductsApiRecordNames) {
        QVERIFY2(names.contains(QLatin1String(name)), name);
        // Being listed and having a decoder are checked apart, so a name that is registered
        // without a way to decode it is caught too. The name is given as the failure message, as
        // the loop would not tell which one it was.
        QVERIFY2(findRecordDecoder(QString::fromLatin1(name)) != nullptr, name);
        ++n;
    }
    // Guards the table itself: an entry deleted by mistake would make the loop shorter and still
    // pass. Adding a record to the table means raising this number.
    QCOMPARE(n, 52);
    // Vocabularies and shared value lists are no records.
    QVERIFY(!names.contains(QStringLiteral("ProductCategoryEnum")));
    QVERIFY(!names.contains(QStringLiteral("ProductCategoryValues")));
    // Records that no endpoint returns, by type name.
    const std::any decoded = ApiClient::fromJson(parse(R"({"success":true,"data":{"imported":3,"total":4}})"),
                                                 QStringLiteral("ApiResponseImportResult"));
    // The pointer form of any_cast gives null if the record is of another type, so a wrong type is
    // reported by the next line. The value form used for the list below throws instead.
    const auto *envelope = std::any_cast<ApiResponseImportResult>(&decoded);
    QVERIFY(envelope);
    QCOMPARE(envelope->data->imported, std::optional<qint64>(3));
    QCOMPARE(envelope->data->total, std::optional<qint64>(4));
    const std::any list =
        ApiClient::fromJson(parse(QByteArray("[") + kProductMin + "]"), QStringLiteral("List<Product>"));
    // A list decoded by type name holds its elements as std::any, not as Product, so the cast has
    // to name QList<std::any>. Each element would need a cast of its own.
    QCOMPARE(std::any_cast<QList<std::any>>(list).size(), 1);
}

void TestProductsApi::requiredFields_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");
    const QByteArray product = kProductMin;
    // Parses the fixture afresh on each call and removes one key from that copy, so rows do not
    // affect each other. What a row shows is then due to the one missing key, as all the others
    // are valid.
    auto without = [&](const char *key) {
        Json j = parse(product);
        j.erase(key);
        return QByteArray::fromStdString(dumpJson(j));
    };
    // Sets a key to a new value, replacing the one there or adding it if the fixture has none, as
    // with currency. A nullptr becomes a JSON null, and a string literal a JSON text, which is how
    // "true" ends up as a text and not as a boolean.
    auto with = [&](const char *key, const Json &value) {
        Json j = parse(product);
        j[key] = value;
        return QByteArray::fromStdString(dumpJson(j));
    };
    // The baseline for the rows derived from it: if this one fails, the fixture is at fault and
    // the failures expected below prove nothing.
    QTest::newRow("Product complete") << "Product" << product << true;
    QTest::newRow("Product id missing") << "Product" << without("id") << false;
    QTest::newRow("Product reportCount missing") << "Product" << without("reportCount") << false;
    QTest::newRow("Product enablePlatformDelivery as text")
        << "Product" << with("enablePlatformDelivery", "true") << false;
    QTest::newRow("Product category outside") << "Product" << with("category", "GARDEN") << false;
    // The catch-all text is a member of the vocabulary like the others, so it satisfies a required
    // field, whereas GARDEN in the row before does not.
    QTest::newRow("Product category catch-all") << "Product" << with("category", "unknown_default_open_api") << true;
    QTest::newRow("Product status lower case") << "Product" << with("status", "on_sale") << false;
    // A null and a missing key are treated alike for a required enum: both fail.
    QTest::newRow("Product productType null") << "Product" << with("productType", nullptr) << false;
    // The currency of a product is optional, so the unknown BTC is dropped and the product
    // decodes. With the required category the same kind of value fails the record.
    QTest::newRow("Product currency outside only absent") << "Product" << with("currency", "BTC") << true;
    QTest::newRow("ProductCreateParam without pickupLatitude")
        << "ProductCreateParam"
        << QByteArray(R"({"title":"t","price":1,"currency":"USDT","stock":1,"description":"d","category":"OTHER",)"
                      R"("pickupLongitude":0})")
        << false;
    // The one failing row without a required general number. It ends in the ApiException branch of
    // requiredFields(), while the row before it, which lacks a required real, ends in a
    // NullCheckError.
    QTest::newRow("ProductCreateParam without price")
        << "ProductCreateParam"
        << QByteArray(R"({"title":"t","currency":"USDT","stock":1,"description":"d","category":"OTHER",)"
                      R"("pickupLongitude":0,"pickupLatitude":0})")
        << false;
    // The price is the text "1" and the coordinates are 0. Text is fine for a general number, and
    // a zero counts as present.
    QTest::newRow("ProductCreateParam complete")
        << "ProductCreateParam"
        << QByteArray(R"({"title":"t","price":"1","currency":"USDT","stock":1,"description":"d","category":"OTHER",)"
                      R"("pickupLongitude":0,"pickupLatitude":0})")
        << true;
    QTest::newRow("ProductUpdateParam id and currency")
        << "ProductUpdateParam" << QByteArray(R"({"id":"7","currency":"JPY"})") << true;
    // The id of an update is a text, and a JSON number is not converted to one. The row before has
    // "7" in quotes and decodes.
    QTest::newRow("ProductUpdateParam id as number")
        << "ProductUpdateParam" << QByteArray(R"({"id":7,"currency":"JPY"})") << false;
    QTest::newRow("ProductDraftRequest without productType")
        << "ProductDraftRequest" << QByteArray(R"({"titleHint":"lamp"})") << false;
    QTest::newRow("ProductDraftRequest productType outside")
        << "ProductDraftRequest" << QByteArray(R"({"productType":"SERVICE"})") << false;
    QTest::newRow("NaturalSearchRequest empty") << "NaturalSearchRequest" << QByteArray("{}") << false;
    // A required text with a number in it fails like a missing one.
    QTest::newRow("NaturalSearchRequest query number")
        << "NaturalSearchRequest" << QByteArray(R"({"query":5})") << false;
    QTest::newRow("NaturalSearchRequest query only")
        << "NaturalSearchRequest" << QByteArray(R"({"query":"lamp"})") << true;
    QTest::newRow("ProductBoardReport without reporterUserId")
        << "ProductBoardReport" << QByteArray(R"({"targetType":"POST","targetId":1,"productId":2,"status":"PENDING"})")
        << false;
    QTest::newRow("ProductBoardReport status outside")
        << "ProductBoardReport"
        << QByteArray(R"({"targetType":"POST","targetId":1,"productId":2,"reporterUserId":3,"status":"OPEN"})")
        << false;
    // SPAM is a reason on the product board, where the reason is free text, but it is not among
    // the product report's categories.
    QTest::newRow("ProductReport reasonCategory outside")
        << "ProductReport"
        << QByteArray(R"({"id":1,"productId":2,"reporterId":3,"reasonCategory":"SPAM","status":"PENDING"})") << false;
    // The counterpart of the row before: actionTaken is optional, so an unknown action is dropped
    // and the report is still read.
    QTest::newRow("ProductReport actionTaken outside only absent")
        << "ProductReport"
        << QByteArray(R"({"id":1,"productId":2,"reporterId":3,"reasonCategory":"SCAM","status":"PENDING",)"
                      R"("actionTaken":"BANNED"})")
        << true;
    QTest::newRow("ProductReportResolveParam without actionTaken")
        << "ProductReportResolveParam" << QByteArray(R"({"adminNote":"n"})") << false;
    QTest::newRow("ProductReportCreateParam reason outside")
        << "ProductReportCreateParam" << QByteArray(R"({"reasonCategory":"RUDE"})") << false;
    // A record without required fields decodes from an empty object, with every field absent. So a
    // decoded suggestion or post says nothing about whether its id is there.
    QTest::newRow("AiProductClassificationSuggestion empty")
        << "AiProductClassificationSuggestion" << QByteArray("{}") << true;
    QTest::newRow("ProductBoardPostResponse empty") << "ProductBoardPostResponse" << QByteArray("{}") << true;
}

void TestProductsApi::requiredFields()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    const Json value = parse(json);
    if (decodes) {
        // Nothing is asked here beyond the record's existence; the tests that follow look at the
        // values. The early return keeps the rest of the method to the rows that must fail.
        QVERIFY(ApiClient::fromJson(value, type).has_value());
        return;
    }
    // The decoder by type name passes the failure on unwrapped.
    try {
        ApiClient::fromJson(value, type);
        // Reached only if no exception was thrown. Without this line a row that wrongly decodes
        // would pass.
        QFAIL("expected a failure");
    } catch (const NullCheckError &e) {
        // The message names the record and the field, so it must begin with, for example,
        // "Product." for a product row. The check also keeps a failure inside some other record
        // from passing as the expected one.
        QVERIFY2(e.message().rawLogText().startsWith(type + QLatin1Char('.')), qPrintable(e.message().rawLogText()));
    } catch (const ApiException &e) {
        // A required general number that is missing fails as a number that does not parse.
        QCOMPARE(type, QStringLiteral("ProductCreateParam"));
        // Only the row without a price may arrive here, which the comparison of the type narrows
        // down. The code is the client's 500 for an answer it cannot decode.
        QCOMPARE(e.code(), 500);
    }
}

void TestProductsApi::vocabularies()
{
    // The lists are compared element by element, so the order counts as well as the content. The
    // catch-all stands last in each of them.
    const QStringList categories{"ELECTRONICS",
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
                                 "OTHER",
                                 "unknown_default_open_api"};
    // The three currency fields of a product, of the two requests and the one of the summary are
    // checked against this one list, so a currency has to be added to all four types together.
    const QStringList currencies{"USDT",
                                 "USD",
                                 "TWD",
                                 "THB",
                                 "CNY",
                                 "JPY",
                                 "EUR",
                                 "GBP",
                                 "KRW",
                                 "SGD",
                                 "HKD",
                                 "AUD",
                                 "unknown_default_open_api"};
    const QStringList types{"PHYSICAL", "DIGITAL_SERVICE", "CREATOR_SUBSCRIPTION", "unknown_default_open_api"};
    // There is no POST_OFFICE here, although kProductFull offers one. That is the value which must
    // disappear from the decoded product.
    const QStringList services{
        "HOME_DELIVERY",           "SEVEN_ELEVEN", "FAMILY_MART", "HILIFE", "OK_MART", "PLATFORM_DELIVERY",
        "unknown_default_open_api"};
    const QStringList statuses{"ON_SALE", "OFF_SALE", "PENDING_REVIEW", "DELETED", "unknown_default_open_api"};

    // Every copy is a type of its own with the product's values in the product's order.
    for (const QStringList &texts : {wireTexts<ProductCategoryEnum>(),
                                     wireTexts<ProductSeachParamCategoryEnum>(),
                                     wireTexts<ProductCreateParamCategoryEnum>(),
                                     wireTexts<ProductSummaryCategoryEnum>(),
                                     wireTexts<ProductDraftResponseCategoryEnum>(),
                                     wireTexts<AiProductClassificationSuggestionSuggestedCategoryEnum>(),
                                     wireTexts<ClassificationSuggestionActionRequestCategoryEnum>(),
                                     wireTexts<ProductSampleCurrentCategoryEnum>(),
                                     wireTexts<ProductSampleProposedCategoryEnum>(),
                                     wireTexts<TaxonomyDryRunRequestCurrentCategoryEnum>(),
                                     wireTexts<TaxonomyDryRunRequestProposedCategoryEnum>(),
                                     wireTexts<TaxonomyDryRunResponseProposedCategoryEnum>(),
                                     wireTexts<ProductCategoryCatalogResponseParentCategoryEnum>(),
                                     wireTexts<ProductTypeOptionParentCategoryEnum>(),
                                     wireTexts<ProductTypeDictionaryParentCategoryEnum>(),
                                     wireTexts<ProductTypeDictionaryUpsertRequestParentCategoryEnum>(),
                                     wireTexts<ProductClassificationResponseCategoryEnum>(),
                                     wireTexts<ProductClassificationResponseSuggestedCategoryEnum>(),
                                     wireTexts<CategoryCandidateCategoryEnum>(),
                                     wireTexts<ParsedIntentCategoryEnum>()})
        QCOMPARE(texts, categories);
    // A braced list of QStringLists is built first and then walked. A failed QCOMPARE returns from
    // the test, so after one wrong copy the later vocabularies are not looked at; the compared
    // texts in the failure show what differs.
    for (const QStringList &texts :
         {wireTexts<ProductCurrencyEnum>(), wireTexts<ProductCreateParamCurrencyEnum>(),
          wireTexts<ProductUpdateParamCurrencyEnum>(), wireTexts<ProductSummaryCurrencyEnum>()})
        QCOMPARE(texts, currencies);
    // The field names differ in the prefixes "suggested", "current" and "proposed", and each has
    // its own enum type. None of them may lag behind when a product type is added, since a value
    // missing from one copy would silently decode as absent or fail a record that requires it.
    for (const QStringList &texts :
         {wireTexts<ProductProductTypeEnum>(), wireTexts<ProductSeachParamProductTypeEnum>(),
          wireTexts<ProductCreateParamProductTypeEnum>(), wireTexts<ProductUpdateParamProductTypeEnum>(),
          wireTexts<ProductSummaryProductTypeEnum>(), wireTexts<ProductDraftRequestProductTypeEnum>(),
          wireTexts<ProductDraftResponseProductTypeEnum>(),
          wireTexts<AiProductClassificationSuggestionSuggestedProductTypeEnum>(),
          wireTexts<ClassificationSuggestionActionRequestProductTypeEnum>(),
          wireTexts<ProductSampleCurrentProductTypeEnum>(), wireTexts<ProductSampleProposedProductTypeEnum>(),
          wireTexts<TaxonomyDryRunRequestCurrentProductTypeEnum>(),
          wireTexts<TaxonomyDryRunRequestProposedProductTypeEnum>(),
          wireTexts<TaxonomyDryRunResponseProposedProductTypeEnum>(),
          wireTexts<ProductClassificationRequestProductTypeEnum>(),
          wireTexts<ProductClassificationResponseProductTypeEnum>(),
          wireTexts<ProductClassificationResponseSuggestedProductTypeEnum>(), wireTexts<ParsedIntentProductTypeEnum>()})
        QCOMPARE(texts, types);
    for (const QStringList &texts :
         {wireTexts<ProductPickupServiceTypesEnum>(), wireTexts<ProductCreateParamPickupServiceTypesEnum>(),
          wireTexts<ProductUpdateParamPickupServiceTypesEnum>()})
        QCOMPARE(texts, services);
    // Includes the dry run's filter, whose field is just called status but means the status of a
    // product.
    for (const QStringList &texts :
         {wireTexts<ProductStatusEnum>(), wireTexts<ProductSeachParamStatusEnum>(),
          wireTexts<ProductUpdateParamStatusEnum>(), wireTexts<TaxonomyDryRunRequestStatusEnum>()})
        QCOMPARE(texts, statuses);

    // The vocabularies of their own.
    QCOMPARE(wireTexts<ProductTypeDictionaryStatusEnum>(),
             QStringList({"ACTIVE", "PENDING", "DEPRECATED", "unknown_default_open_api"}));
    // Compared with each other and not with a written list, so this only says that the two agree.
    // ProductTypeDictionary's own list, above, has no PENDING_REVIEW: it is not the product
    // status.
    QCOMPARE(wireTexts<ProductTypeOptionStatusEnum>(), wireTexts<ProductCategoryCatalogResponseStatusEnum>());
    QCOMPARE(wireTexts<ProductTypeDictionaryUpsertRequestCreatedSourceEnum>(),
             QStringList({"SYSTEM", "SERVER_AI", "EXTERNAL_MCP_AI", "ADMIN", "unknown_default_open_api"}));
    // One value shorter than createdSource above: a proposal cannot come from SYSTEM.
    QCOMPARE(wireTexts<ProductCategoryChangeRequestSource_Enum>(),
             QStringList({"SERVER_AI", "EXTERNAL_MCP_AI", "ADMIN", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<ProductCategoryChangeRequestRequestTypeEnum>(),
             QStringList({"ADD", "MERGE", "RENAME", "ALIAS", "DEPRECATE", "PRODUCT_TYPE_ADD", "PRODUCT_TYPE_ALIAS",
                          "unknown_default_open_api"}));
    // A suggestion and a proposal both start at PENDING but then go different ways, APPLIED
    // against APPROVED. The two enums are not interchangeable, although they share that first
    // text.
    QCOMPARE(wireTexts<AiProductClassificationSuggestionStatusEnum>(),
             QStringList({"PENDING", "APPLIED", "IGNORED", "OVERRIDDEN", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<ProductCategoryChangeRequestStatusEnum>(),
             QStringList({"PENDING", "APPROVED", "REJECTED", "IMPLEMENTED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<ProductBoardReplyResponseAuthorBadgeEnum>(),
             QStringList({"USER", "SELLER", "PURCHASED_BUYER", "ADMIN", "unknown_default_open_api"}));
    // Unlike a product, a post has HIDDEN and VISIBLE. PENDING_REVIEW and DELETED occur in both
    // vocabularies, so a mix-up would go unnoticed for those two.
    QCOMPARE(wireTexts<ProductBoardPostResponseStatusEnum>(),
             QStringList({"VISIBLE", "PENDING_REVIEW", "HIDDEN", "DELETED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<ProductBoardReportTargetTypeEnum>(), QStringList({"POST", "REPLY", "unknown_default_open_api"}));
    // The board report has REVIEWED where the product report has REVIEWING and RESOLVED. The
    // reportReply row relies on REVIEWED being accepted here.
    QCOMPARE(wireTexts<ProductBoardReportStatusEnum>(),
             QStringList({"PENDING", "REVIEWED", "DISMISSED", "unknown_default_open_api"}));
    const QStringList reasons{"ILLEGAL_CONTENT", "SCAM",  "TOS_VIOLATION",           "COUNTERFEIT", "FALSE_INFO",
                              "PROHIBITED_ITEM", "OTHER", "unknown_default_open_api"};
    QCOMPARE(wireTexts<ProductReportReasonCategoryEnum>(), reasons);
    QCOMPARE(wireTexts<ProductReportCreateParamReasonCategoryEnum>(), reasons);
    QCOMPARE(wireTexts<ProductReportStatusEnum>(),
             QStringList({"PENDING", "REVIEWING", "RESOLVED", "DISMISSED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<ProductReportResolveParamActionTakenEnum>(),
             QStringList({"NONE", "WARNED_SELLER", "PRODUCT_HIDDEN", "PRODUCT_REMOVED", "SELLER_SUSPENDED",
                          "unknown_default_open_api"}));
    // The action a moderator sends must be one that a report can show afterwards. If the request's
    // list grew alone, the new action would come back as absent.
    QCOMPARE(wireTexts<ProductReportActionTakenEnum>(), wireTexts<ProductReportResolveParamActionTakenEnum>());

    // Exact and case-sensitive; the catch-all decodes to itself.
    QCOMPARE(ProductCategoryEnum::fromJson(Json("unknown_default_open_api")),
             std::optional<ProductCategoryEnum>(ProductCategoryEnum::unknown_default_open_api));
    // Only the exact spelling is a member. Nothing is turned to upper case, and an unknown text
    // gives no value instead of the catch-all, so a caller sees "absent" and not
    // "unknown_default_open_api".
    QVERIFY(!ProductSeachParamCategoryEnum::fromJson(Json("home")));
    QVERIFY(!ProductTypeOptionStatusEnum::fromJson(Json("Active")));
    // A JSON number is not taken as an index into the vocabulary.
    QVERIFY(!ProductTypeOptionStatusEnum::fromJson(Json(1)));
    // An optional field outside its vocabulary is absent, the rest of the record intact.
    const auto catalogue = *ProductCategoryCatalogResponse::fromJson(
        parse(R"({"code":"HOME","parentCategory":"GARDEN","status":"ACTIVE","sortOrder":2})"));
    // GARDEN has been dropped, but the fields after it are there, as the next two checks show. The
    // same text in the required category of a product fails the record.
    QVERIFY(!catalogue.parentCategory);
    QCOMPARE(catalogue.status,
             std::optional<ProductCategoryCatalogResponseStatusEnum>(ProductCategoryCatalogResponseStatusEnum::ACTIVE));
    QCOMPARE(catalogue.sortOrder, std::optional<qint64>(2));
    const auto post = *ProductBoardPostResponse::fromJson(parse(R"({"id":7,"authorBadge":"VIP","body":"b"})"));
    QVERIFY(!post.authorBadge);
    QCOMPARE(post.body, std::optional<QString>(QStringLiteral("b")));
    const auto suggestion = *AiProductClassificationSuggestion::fromJson(parse(R"({"id":1,"status":"ARCHIVED"})"));
    QVERIFY(!suggestion.status);
    // The unknown text is not kept anywhere. A record that is read and written again turns
    // "ARCHIVED" into null, which matters when a record is sent back to the server.
    QCOMPARE(suggestion.toJson()["status"], Json());
    QVERIFY(!AiProductClassificationSuggestion::fromJson(parse(R"({"status":"pending"})"))->status);
    // Each field of a classification answer reads from its own key.
    const auto answer =
        *ProductClassificationResponse::fromJson(parse(R"({"suggestedCategory":"GARDEN","category":"HOME"})"));
    // The two values are chosen so that a swap would show: if the fields read each other's key,
    // suggestedCategory would be HOME and category absent.
    QVERIFY(!answer.suggestedCategory);
    QCOMPARE(show(answer.category), QStringLiteral("HOME"));
    // A value moves between records by its text.
    const auto converted =
        ProductCreateParamCategoryEnum::fromWireText(ProductCategoryEnum(ProductCategoryEnum::TOYS).wireText());
    // The enums of different records are unrelated types, even with equal values, so there is no
    // direct conversion. Going through the text gives an optional, which is empty if the target
    // does not know the value.
    QCOMPARE(converted, std::optional<ProductCreateParamCategoryEnum>(ProductCreateParamCategoryEnum::TOYS));
    // An update carries its category as plain text, whatever it holds.
    QCOMPARE(ProductUpdateParam::fromJson(parse(R"({"id":"1","currency":"USD","category":"GARDEN"})"))->category,
             std::optional<QString>(QStringLiteral("GARDEN")));
}

void TestProductsApi::numbersGivenAsText()
{
    // General numbers: a numeric text reads, the kind is kept and written back as read.
    const auto product = *Product::fromJson(parse(kProductMin));
    // "12.50" has a decimal point, so the number is a real. The trailing zero is not kept: it is
    // written as 12.5, and as a JSON number, not as the text it came from.
    QVERIFY(!product.price.isInteger());
    QCOMPARE(product.price.toDouble(), 12.5);
    QCOMPARE(product.toJson()["price"], Json(12.5));
    const auto full = *Product::fromJson(parse(kProductFull));
    QVERIFY(full.price.isInteger());
    // The integer 12 goes out as 12 and not as 12.0. The kind is remembered in the number, which a
    // plain double could not do.
    QCOMPARE(full.toJson()["price"], Json(12));
    QCOMPARE(show(full.priceUsdt), QStringLiteral("0.39"));
    QCOMPARE(ProductSummary::fromJson(parse(R"({"price":"7"})"))->price, std::optional<Number>(Number(7)));
    const auto suggestion = *AiProductClassificationSuggestion::fromJson(parse(kSuggestion));
    QCOMPARE(suggestion.suggestedCategoryConfidence->toDouble(), 0.5);
    // The suggestion's other confidence came as the integer 1. As a general number it stays an
    // integer, whereas the real fields tested further down turn a 1 into 1.0.
    QVERIFY(suggestion.suggestedProductTypeConfidence->isInteger());
    // Spaces around the digits are ignored when a text is read as a number. What is written back
    // has neither the spaces nor the quotes.
    const auto summary = *BuyerPreferenceSummaryResponse::fromJson(parse(R"({"averageOrderAmountUsdt":" 12.5 "})"));
    QCOMPARE(summary.toJson()["averageOrderAmountUsdt"], Json(12.5));
    QCOMPARE(BuyerPreferenceSummaryResponse::fromJson(parse(R"({"averageOrderAmountUsdt":12})"))
                 ->toJson()["averageOrderAmountUsdt"],
             Json(12));
    // A general number that does not parse fails the record, through the decoder as ApiException 500.
    QVERIFY_THROWS_EXCEPTION(FormatException,
                             BuyerPreferenceSummaryResponse::fromJson(parse(R"({"averageOrderAmountUsdt":true})")));
    // The price of a summary may be missing, but if it is there it must parse. An optional general
    // number is stricter than an optional real or integer, which would simply be absent.
    QVERIFY_THROWS_EXCEPTION(FormatException, ProductSummary::fromJson(parse(R"({"price":"cheap"})")));
    // The replace works on a copy of the fixture and puts null where the price text was. A
    // required general number that is null gives a FormatException, not the NullCheckError of the
    // other required fields.
    QVERIFY_THROWS_EXCEPTION(FormatException,
                             Product::fromJson(parse(QByteArray(kProductMin).replace("\"12.50\"", "null"))));
    try {
        // The bad price sits two levels down, in a summary inside a list. The wrapping is done by
        // ApiClient::fromJson, not by the records: the calls above to fromJson of the record
        // itself let the FormatException through.
        ApiClient::fromJson(parse(R"({"matchedProducts":[{"price":"cheap"}]})"),
                            QStringLiteral("ProductGuidedSuggestionResponse"));
        QFAIL("expected ApiException");
    } catch (const ApiException &e) {
        QCOMPARE(e.code(), 500);
        QCOMPARE(e.message(), QStringLiteral("Exception during deserialization."));
    }

    // Reals: an integer reads as the same real, a text is absent.
    QCOMPARE(full.pickupLongitude, std::optional<double>(121.0));
    // Puts an extra key in front of "stock" in a copy of the fixture. The search text has its
    // quotes, so "minStock" is not touched.
    QVERIFY(
        !Product::fromJson(parse(QByteArray(kProductMin).replace("\"stock\"", "\"pickupLatitude\":\"25\",\"stock\"")))
             ->pickupLatitude);
    const auto answer =
        *ProductClassificationResponse::fromJson(parse(R"({"categoryConfidence":1,"confidence":"0.5"})"));
    QCOMPARE(answer.categoryConfidence, std::optional<double>(1.0));
    QCOMPARE(jsonText(answer.toJson()["categoryConfidence"]), QStringLiteral("1.0"));
    // The answer's confidence is a real, so the text "0.5" leaves it absent. The suggestion's
    // confidences are general numbers and read the same text as 0.5; the two records must not be
    // treated alike because their fields have similar names.
    QVERIFY(!answer.confidence);
    QCOMPARE(PreferenceScore::fromJson(parse(R"({"score":2})"))->score, std::optional<double>(2.0));
    // A required real is as lenient as an optional one towards integers: 121 becomes 121.0.
    QCOMPARE(
        ProductCreateParam::fromJson(parse(R"({"title":"t","price":1,"currency":"USDT","stock":1,"description":"d",)"
                                           R"("category":"OTHER","pickupLongitude":121,"pickupLatitude":25})"))
            ->pickupLongitude,
        121.0);

    // Integers and booleans accept only their JSON type.
    QVERIFY(!ProductCategoryCatalogResponse::fromJson(parse(R"({"sortOrder":3.0})"))->sortOrder);
    // The line before has 3.0, a whole number spelled as a real, and this one "3". Both leave the
    // integer absent, and the record around it survives.
    QVERIFY(!ProductCategoryCatalogResponse::fromJson(parse(R"({"sortOrder":"3"})"))->sortOrder);
    QVERIFY(
        !ProductClassificationResponse::fromJson(parse(R"({"needsTaxonomyRequest":"true"})"))->needsTaxonomyRequest);
    QVERIFY(!TaxonomyDryRunResponse::fromJson(parse(R"({"dryRun":"true"})"))->dryRun);
    QVERIFY(!ProductSample::fromJson(parse(R"({"productId":"1"})"))->productId);
    // The stock of a product is required, so the same kind of text fails the whole record here.
    // For an optional integer it only costs the field.
    QVERIFY_THROWS_EXCEPTION(
        NullCheckError, Product::fromJson(parse(QByteArray(kProductMin).replace("\"stock\":3", "\"stock\":\"3\""))));
}

void TestProductsApi::dates()
{
    // Milliseconds and offsets give instants in UTC; unparsable text is absent.
    const auto product = *Product::fromJson(parse(kProductFull));
    QVERIFY(product.createdAt->isUtc());
    QCOMPARE(product.createdAt->toIso8601String(), QStringLiteral("2024-05-01T08:30:00.000Z"));
    // 16:30 at +08:00 and the milliseconds of createdAt are one instant, so both lines expect
    // 08:30Z.
    QCOMPARE(product.updatedAt->toUtc().toIso8601String(), QStringLiteral("2024-05-01T08:30:00.000Z"));
    // The offset the server used is not written back; times go out in UTC with three decimals of a
    // second.
    QCOMPARE(product.toJson()["updatedAt"], Json("2024-05-01T08:30:00.000Z"));
    // "soon" is inserted as createdAt into a copy of the fixture. A date that cannot be read is
    // dropped quietly, so an absent date does not tell whether the server sent one.
    QVERIFY(!Product::fromJson(parse(QByteArray(kProductMin).replace("\"stock\"", "\"createdAt\":\"soon\",\"stock\"")))
                 ->createdAt);
    QVERIFY(!ProductTypeDictionary::fromJson(parse(R"({"createdAt":true})"))->createdAt);

    // Zero milliseconds is the first instant of 1970 and a value like any other; treating 0 as
    // "not set" would break this.
    const auto entry = *ProductTypeDictionary::fromJson(parse(R"({"createdAt":0})"));
    QCOMPARE(entry.toJson()["createdAt"], Json("1970-01-01T00:00:00.000Z"));
    const auto proposal = *ProductCategoryChangeRequest::fromJson(parse(kProposal));
    QCOMPARE(proposal.toJson()["createdAt"], Json("2024-05-01T08:30:00.000Z"));
    // A local time is written as its UTC instant.
    ProductTypeDictionary local{.updatedAt = WireDateTime::fromFields(2024, 5, 1, 8, 0, 0, 0, 0, false)};
    // The time is built as 08:00 local and must come out as 00:00Z, which holds only at eight
    // hours ahead of UTC.
    QCOMPARE(local.toJson()["updatedAt"], Json("2024-05-01T00:00:00.000Z"));
}

void TestProductsApi::textForms()
{
    // Record values that travel as one query value are sent in this exact text form.
    QCOMPARE((Pageable{.page = 0, .size = 100}.toString()), QStringLiteral("Pageable[page=0, size=100, sort=[]]"));
    // The items of the sort list are joined without quotes, so "createdAt,desc" and "id" read like
    // three. The round brackets around the record are for the macro: the preprocessor does not
    // respect braces, and the commas inside would otherwise split the arguments.
    QCOMPARE((Pageable{.page = 1, .size = 20, .sort = {"createdAt,desc", "id"}}.toString()),
             QStringLiteral("Pageable[page=1, size=20, sort=[createdAt,desc, id]]"));
    // Lists all fields, with null for the unset ones. The query of posts() is built another way,
    // field by field, and must not contain this text.
    QCOMPARE((ProductBoardSearchParam{.page = 1, .size = 20, .sort = "latest"}.toString()),
             QStringLiteral("ProductBoardSearchParam[page=1, size=20, startDate=null, endDate=null, keyword=null, "
                            "sortBy=null, sortDirection=null, sort=latest]"));
    // Members named after the key "source" show as source_.
    QCOMPARE((ProductRecommendationItem{.score = 0.5, .source_ = "PROFILE"}.toString()),
             QStringLiteral("ProductRecommendationItem[product=null, score=0.5, source_=PROFILE, reasons=[]]"));
    const auto proposal = *ProductCategoryChangeRequest::fromJson(parse(kProposal));
    QVERIFY(proposal.toString().contains(QStringLiteral(", source_=EXTERNAL_MCP_AI, ")));
    // The trailing underscore belongs to the member and its text form only. In JSON the key is
    // "source", and the next line makes sure that the underscored name does not slip in beside it.
    QCOMPARE(proposal.toJson()["source"], Json("EXTERNAL_MCP_AI"));
    QVERIFY(!proposal.toJson().contains("source_"));
    QCOMPARE(CategoryCandidate::fromJson(parse(R"({"category":"HOME","confidence":0.5})"))->toString(),
             QStringLiteral("CategoryCandidate[category=HOME, confidence=0.5, reason=null]"));
    // Unset numbers print as "null", in the same way as unset texts.
    QCOMPARE(NaturalSearchRequest::fromJson(parse(R"({"query":"lamp"})"))->toString(),
             QStringLiteral("NaturalSearchRequest[query=lamp, page=null, size=null]"));
    QVERIFY(
        ProductTypeOption{}.toString().startsWith(QStringLiteral("ProductTypeOption[code=null, displayName=null, ")));
    // The product lists its fields in wire order, sets in braces.
    const auto product = *Product::fromJson(parse(kProductMin));
    // The price prints as the number 12.5 and not as the text "12.50" it was read from, so a text
    // form cannot be used to recover the input.
    QVERIFY(product.toString().startsWith(
        QStringLiteral("Product[id=42, title=Desk lamp, description=LED lamp, price=12.5, currency=null, stock=3, ")));
    // Curly brackets mark a set, in contrast to the square ones of a list, and the repeated a.png
    // is gone. A fee map uses curly brackets too, but with "key: value" inside.
    QVERIFY(Product::fromJson(parse(kProductFull))
                ->toString()
                .contains(QStringLiteral("imageUrls={https://cdn.test/a.png, https://cdn.test/b.png}")));
}

void TestProductsApi::listsWithBadItems()
{
    // Sets drop repeats, keep first-seen order, and fail on an item that is no text.
    const auto product = *Product::fromJson(parse(kProductFull));
    QCOMPARE(product.imageUrls.items(), QList<QString>({"https://cdn.test/a.png", "https://cdn.test/b.png"}));
    // What is written is the set and not the input: two images for the three that were read.
    QCOMPARE(product.toJson()["imageUrls"], parse(R"(["https:\/\/cdn.test/a.png","https:\/\/cdn.test/b.png"])"));
    // skus holds a text and a number. For texts a bad item is an error, while a bad item in a list
    // of records or of enums is dropped.
    QVERIFY_THROWS_EXCEPTION(
        TypeError,
        Product::fromJson(parse(QByteArray(kProductMin).replace("\"stock\"", "\"skus\":[\"a\",1],\"stock\""))));
    // Pickup services outside the vocabulary are dropped, the order kept.
    QCOMPARE(show(product.pickupServiceTypes), QStringLiteral("[SEVEN_ELEVEN, FAMILY_MART]"));
    // DRONE sits in the middle, so that dropping it also shows the order of the others.
    // pickupServiceTypeFees is given as an array instead of an object.
    const auto create = *ProductCreateParam::fromJson(
        parse(R"({"title":"t","price":1,"currency":"USDT","stock":1,"description":"d","category":"OTHER",)"
              R"("pickupLongitude":0,"pickupLatitude":0,"pickupServiceTypes":["SEVEN_ELEVEN","DRONE","FAMILY_MART"],)"
              R"("pickupServiceTypeFees":[60]})"));
    QCOMPARE(show(create.pickupServiceTypes), QStringLiteral("[SEVEN_ELEVEN, FAMILY_MART]"));
    // A value that is no object gives an empty fee map rather than a failure, so the caller sees
    // "no fees" and no hint that something was sent.
    QCOMPARE(create.pickupServiceTypeFees.size(), 0);
    // Lists of records drop items that are no objects.
    const auto guided = *ProductGuidedSuggestionResponse::fromJson(
        parse(R"({"matchedProducts":[{"id":1},2,{"id":3}],"demandPrefill":"x"})"));
    QCOMPARE(guided.matchedProducts.size(), 2);
    // The index shifts: the record with id 3 was third in the answer and is second in the list.
    // Positions in the decoded list must not be used to look up something in the raw answer.
    QCOMPARE(guided.matchedProducts[1].id, std::optional<qint64>(3));
    // A suggested demand that is a text is no record, written back as null.
    QVERIFY(!guided.demandPrefill);
    QCOMPARE(guided.toJson()["demandPrefill"], Json());
    // A null among the items is treated like the 5, so one of three entries is left.
    const auto catalogue =
        *ProductCategoryCatalogResponse::fromJson(parse(R"({"productTypes":[{"code":"LAMP"},5,null]})"));
    QCOMPARE(catalogue.productTypes.size(), 1);
    QCOMPARE(BuyerPreferenceSummaryResponse::fromJson(parse(R"({"categories":[{"value":"HOME","score":1},"TOYS"]})"))
                 ->categories.size(),
             1);
    QCOMPARE(ProductClassificationResponse::fromJson(parse(R"({"alternativeCategories":[{"category":"HOME"},1]})"))
                 ->alternativeCategories.size(),
             1);
    // The bad item comes first here, so it is not the end of the list that is cut but the single
    // item that is skipped.
    const auto page = *PageProductBoardReplyResponse::fromJson(parse(QByteArray(R"({"content":[1,)") + kReply + "]}"));
    QCOMPARE(page.content.size(), 1);
    // Product::listFromJson skips the bare true, but the object in the next check is decoded and
    // fails for its missing fields. Being an object is what decides between dropping and failing.
    QCOMPARE(Product::listFromJson(parse(QByteArray("[") + kProductMin + ",true]")).size(), 1);
    QVERIFY_THROWS_EXCEPTION(NullCheckError, Product::listFromJson(parse(R"([{"id":1}])")));
    // Lists of texts and integers fail on an item of another type; a value that is no array is an empty list.
    QVERIFY_THROWS_EXCEPTION(TypeError, TaxonomyDryRunRequest::fromJson(parse(R"({"productIds":[1,"2"]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError, TaxonomyDryRunResponse::fromJson(parse(R"({"warnings":["a",1]})")));
    // Even a null is an error in a list of texts, though it is the usual way of saying "absent"
    // for a single field.
    QVERIFY_THROWS_EXCEPTION(TypeError,
                             ProductTypeDictionaryUpsertRequest::fromJson(parse(R"({"aliases":["a",null]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError, ProductClassificationResponse::fromJson(parse(R"({"suggestedTags":[1]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError, ProductRecommendationItem::fromJson(parse(R"({"reasons":["a",false]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError,
                             ProductDraftRequest::fromJson(parse(R"({"productType":"PHYSICAL","imageUrls":[1]})")));
    // A text with commas is not split into aliases. The field just stays empty, as any value that
    // is no array does for these lists.
    QCOMPARE(ProductTypeDictionaryUpsertRequest::fromJson(parse(R"({"aliases":"a,b"})"))->aliases.size(), 0);
    QCOMPARE(ProductClassificationResponse::fromJson(parse(R"({"tags":"a"})"))->tags.size(), 0);
    // In the request, tags is not a list but a single optional value, so an array leaves it
    // absent. The answer's tags, one line up, are a list under the same name.
    QVERIFY(!ProductClassificationRequest::fromJson(parse(R"({"tags":["a"]})"))->tags);
    // A list keeps repeats.
    QCOMPARE(
        ProductDraftRequest::fromJson(parse(R"({"productType":"PHYSICAL","imageUrls":["a","a"]})"))->imageUrls.size(),
        2);
}

void TestProductsApi::encodingWritesEveryKeyInOrder()
{
    // The product writes all 67 keys in wire order, null for every field without value.
    const QStringList productKeys{"id",
                                  "title",
                                  "description",
                                  "price",
                                  "currency",
                                  "stock",
                                  "category",
                                  "sellerId",
                                  "imageUrlsJson",
                                  "pickupAddress",
                                  "pickupLongitude",
                                  "pickupLatitude",
                                  "pickupTimeStart",
                                  "pickupTimeEnd",
                                  "enablePlatformDelivery",
                                  "dailyShippingDeadline",
                                  "shippingPreparationHours",
                                  "shippingDescription",
                                  "estimatedDeliveryDays",
                                  "supportsScheduledShipping",
                                  "shippingDateRange",
                                  "status",
                                  "createdAt",
                                  "updatedAt",
                                  "rating",
                                  "reviewCount",
                                  "viewCount",
                                  "salesCount",
                                  "tags",
                                  "skusJson",
                                  "brand",
                                  "minStock",
                                  "pickupServiceTypesJson",
                                  "pickupServiceTypeFeesJson",
                                  "freeShippingThreshold",
                                  "stockAlertThreshold",
                                  "allowNegativeStock",
                                  "purchaseUrl",
                                  "productType",
                                  "sourceRegion",
                                  "sourcePlatform",
                                  "serviceLeadTimeHours",
                                  "maxConcurrentOrders",
                                  "buyerInfoRequiredJson",
                                  "dataResidencyNotice",
                                  "subscriptionDurationDays",
                                  "subscriptionAccessNote",
                                  "reportCount",
                                  "store",
                                  "userSupportedShippingAddresses",
                                  "shippingAddressOptions",
                                  "shippingOptions",
                                  "viewerLoggedIn",
                                  "priceUsdt",
                                  "exchangeRate",
                                  "usingDefaultRate",
                                  "freeShippingThresholdUsdt",
                                  "imageUrls",
                                  "inStock",
                                  "skus",
                                  "minimumShippingFee",
                                  "defaultShippingFee",
                                  "stockLow",
                                  "stockBelowMinimum",
                                  "pickupServiceTypes",
                                  "pickupServiceTypeFees",
                                  "shippingFee"};
    // Guards the written list against a lost or doubled line, so that a wrong list is reported as
    // such and not as an error of the writer.
    QCOMPARE(productKeys.size(), 67);
    const Json minimal = Product::fromJson(parse(kProductMin))->toJson();
    // keysOf() gives the keys in the order written, and the lists are compared in order, so a
    // moved field fails the test as well as a missing one. The fixture supplies 15 of the keys;
    // the other 52 come from the writer.
    QCOMPARE(keysOf(minimal), productKeys);
    QCOMPARE(minimal["currency"], Json());
    // Collections that were not in the input are written as [] and {}, not as null. The server
    // therefore cannot tell "none given" from "empty", and neither can the record.
    QCOMPARE(minimal["imageUrls"], Json::array());
    QCOMPARE(minimal["pickupServiceTypeFees"], Json::object());
    // Checks that the presence of values changes nothing about the set or the order of the keys.
    QCOMPARE(keysOf(Product::fromJson(parse(kProductFull))->toJson()), productKeys);

    // Starts from the two fields an update must have. The expected text is laid out in pieces that
    // the compiler joins, and every other key appears with null, [] or {} depending on its kind.
    QCOMPARE(
        rewritten<ProductUpdateParam>(R"({"id":"7","currency":"JPY"})", "ProductUpdateParam"),
        QString::fromLatin1(normalisedJson(
            R"({"id":"7","name":null,"price":null,"currency":"JPY","stock":null,"description":null,"category":null,)"
            R"("imageUrls":[],"pickupAddress":null,"pickupLongitude":null,"pickupLatitude":null,"pickupTimeStart":null,)"
            R"("pickupTimeEnd":null,"enablePlatformDelivery":null,"status":null,"skus":[],"brand":null,)"
            R"("shippingPreparationHours":null,"dailyShippingDeadline":null,"shippingDescription":null,)"
            R"("supportsScheduledShipping":null,"shippingDateRange":null,"pickupServiceTypes":[],)"
            R"("pickupServiceTypeFees":{},"freeShippingThreshold":null,"purchaseUrl":null,"productType":null,)"
            R"("sourceRegion":null,"sourcePlatform":null,"serviceLeadTimeHours":null,"maxConcurrentOrders":null,)"
            R"("buyerInfoRequiredJson":null,"dataResidencyNotice":null,"subscriptionDurationDays":null,)"
            R"("subscriptionAccessNote":null})")));
    // Built in code and not decoded, so this covers the defaults of the record as well as the
    // writer.
    QCOMPARE(jsonText(TaxonomyDryRunRequest{.keyword = "lamp"}.toJson()),
             QString::fromLatin1(normalisedJson(
                 R"({"productIds":[],"currentCategory":null,"currentProductType":null,"status":null,"keyword":"lamp",)"
                 R"("proposedCategory":null,"proposedProductType":null,"proposedTags":null,"limit":null})")));
    QCOMPARE(jsonText(ClassificationSuggestionActionRequest{.reviewerNotes = "n"}.toJson()),
             QString::fromLatin1(
                 normalisedJson(R"({"reviewerNotes":"n","overrideReason":null,"category":null,)"
                                R"("productType":null,"tags":[],"sourceRegion":null,"sourcePlatform":null})")));
    QCOMPARE(rewritten<ProductTypeDictionaryUpsertRequest>("{}", "ProductTypeDictionaryUpsertRequest"),
             QString::fromLatin1(normalisedJson(R"({"code":null,"displayName":null,"parentCategory":null,"aliases":[],)"
                                                R"("status":null,"createdSource":null})")));
    // Even an empty object decodes to a dry-run answer, and its two lists are written as empty
    // arrays. A null dryRun means that the server did not say, which is not the same as false.
    QCOMPARE(
        rewritten<TaxonomyDryRunResponse>("{}", "TaxonomyDryRunResponse"),
        QString::fromLatin1(normalisedJson(R"({"dryRun":null,"affectedProductCount":null,"proposedCategory":null,)"
                                           R"("proposedProductType":null,"proposedTags":null,"migrationRisk":null,)"
                                           R"("samples":[],"warnings":[]})")));
    QCOMPARE(
        rewritten<ProductCategoryCatalogResponse>("{}", "ProductCategoryCatalogResponse"),
        QString::fromLatin1(normalisedJson(R"({"code":null,"displayName":null,"parentCategory":null,"status":null,)"
                                           R"("sortOrder":null,"iconKey":null,"productTypes":[]})")));
    QCOMPARE(rewritten<ParsedIntent>("{}", "ParsedIntent"),
             QString::fromLatin1(normalisedJson(
                 R"({"keyword":null,"productType":null,"category":null,"sourceRegion":null,"sourcePlatform":null})")));
    // query is required here, so unlike its neighbours this record cannot start from "{}".
    QCOMPARE(rewritten<NaturalSearchRequest>(R"({"query":"lamp"})", "NaturalSearchRequest"),
             QStringLiteral(R"({"query":"lamp","page":null,"size":null})"));

    const Json classification = ProductClassificationResponse::fromJson(parse("{}"))->toJson();
    // The size is a size_t, and QCOMPARE wants the same type on both sides, hence the cast.
    QCOMPARE(classification.size(), size_t(24));
    int arrays = 0;
    // Counts the keys written as arrays when nothing was given. Four of the 24 are lists and the
    // other values are not, so a list that began to be written as null would lower the count.
    for (const auto &[key, value] : classification.items())
        arrays += value.is_array() ? 1 : 0;
    QCOMPARE(arrays, 4);
    // Takes seven keys from position 17, which is the end of the 24. The plain names such as
    // category and confidence stand there, after the fields with longer names that resemble them.
    QCOMPARE(keysOf(classification).mid(17, 7), QStringList({"warnings", "tags", "category", "productType",
                                                             "sourcePlatform", "confidence", "sourceRegion"}));
    const Json preferences = BuyerPreferenceSummaryResponse::fromJson(parse("{}"))->toJson();
    // The whole order is written out, since this record mixes single values with a run of lists
    // and a swap between two empty lists would not show in the values.
    QCOMPARE(keysOf(preferences), QStringList({"personalized", "confidenceScore", "signalCount",
                                               "averageOrderAmountUsdt", "categories", "productTypes", "tags", "brands",
                                               "sourceRegions", "sourcePlatforms", "recentKeywords", "generatedAt"}));
    QCOMPARE(preferences["recentKeywords"], Json::array());
    // The content list sits among the paging numbers, and an empty page still writes it as []. The
    // nested sort and pageable records are null when absent.
    QCOMPARE(rewritten<PageProduct>("{}", "PageProduct"),
             QString::fromLatin1(normalisedJson(R"({"totalElements":null,"totalPages":null,"size":null,"content":[],)"
                                                R"("number":null,"sort":null,"numberOfElements":null,"pageable":null,)"
                                                R"("first":null,"last":null,"empty":null})")));
    QCOMPARE(jsonText(ProductBoardReportCreateRequest{.reason = "SPAM"}.toJson()),
             QStringLiteral(R"({"reason":"SPAM","description":null})"));
    // This record has a single key. The reason is free text, so lower case goes through unchanged,
    // unlike the enum in the next check.
    QCOMPARE(jsonText(ProductBoardHideRequest{.reason = "spam"}.toJson()), QStringLiteral(R"({"reason":"spam"})"));
    QCOMPARE(
        jsonText(ProductReportCreateParam{.reasonCategory = ProductReportCreateParamReasonCategoryEnum::SCAM}.toJson()),
        QStringLiteral(R"({"reasonCategory":"SCAM","description":null})"));
}

void TestProductsApi::productsRoundTrip()
{
    // The favourites on the device are the product writer's JSON text read back.
    for (const char *fixture : {kProductMin, kProductFull}) {
        const auto product = *Product::fromJson(parse(fixture));
        const QString stored = jsonText(product.toJson());
        // Goes through the text and a new parse, and not straight from one JSON value to the
        // other, so escaping and the spelling of numbers are part of the check.
        const auto restored = Product::fromJson(Json::parse(stored.toStdString()));
        QVERIFY(restored.has_value());
        QCOMPARE(*restored, product);
        // Equal records must have equal hash codes, or a product read back from storage would not
        // be found in a hashed container.
        QCOMPARE(restored->hashCode(), product.hashCode());
        QCOMPARE(restored->toString(), product.toString());
    }
    // A local time comes back as its UTC instant, so that product differs.
    auto local = *Product::fromJson(parse(kProductMin));
    // The same clock time the date test uses, in local time: 08:00 in Taipei is 00:00 UTC.
    local.createdAt = WireDateTime::fromFields(2024, 5, 1, 8, 0, 0, 0, 0, false);
    const auto back = *Product::fromJson(local.toJson());
    QCOMPARE(back.createdAt->toIso8601String(), QStringLiteral("2024-05-01T00:00:00.000Z"));
    // Both stand for the same instant, but equality also looks at whether a time is local or UTC.
    // Code that compares a product with its stored copy has to use UTC times to find them equal.
    QVERIFY(back != local);

    // Records compare by every field; lists item by item.
    auto a = *ClassificationSuggestionActionRequest::fromJson(parse(R"({"tags":["a","b"]})"));
    auto b = *ClassificationSuggestionActionRequest::fromJson(parse(R"({"tags":["b","a"]})"));
    // The same tags in another order make a different record; once b has the order of a, the next
    // lines expect equality in value and in hash.
    QVERIFY(a != b);
    b.tags = {"a", "b"};
    QCOMPARE(a, b);
    QCOMPARE(a.hashCode(), b.hashCode());
    // A product built in code needs only its required fields.
    const Product built{.id = 1,
                        .title = "t",
                        .description = "d",
                        .price = Number(2),
                        .stock = 0,
                        .category = ProductCategoryEnum::OTHER,
                        .sellerId = 3,
                        .enablePlatformDelivery = false,
                        .status = ProductStatusEnum::OFF_SALE,
                        .reviewCount = 0,
                        .viewCount = 0,
                        .salesCount = 0,
                        .minStock = 0,
                        .productType = ProductProductTypeEnum::CREATOR_SUBSCRIPTION,
                        .reportCount = 0};
    // Every one of the 15 required fields was set above, several of them to 0 or false. Reading
    // the record back proves that such values are written and are not taken for missing ones.
    QCOMPARE(*Product::fromJson(built.toJson()), built);
}

void TestProductsApi::nestedRecordsAndMaps()
{
    // The store, the addresses and the shipping offers are read as their own records.
    const auto product = *Product::fromJson(parse(kProductFull));
    QCOMPARE(product.store->name, std::optional<QString>(QStringLiteral("Lumo Shop")));
    // The store has a rating of its own, 4.8, while the product's is 4.5, so a mix-up between the
    // two levels would show.
    QCOMPARE(product.store->rating, std::optional<double>(4.8));
    // The nested record is written by its own writer with all its keys, so a description that the
    // answer never had is null here.
    QCOMPARE(product.toJson()["store"]["description"], Json());
    QCOMPARE(product.userSupportedShippingAddresses.size(), 1);
    QCOMPARE(product.userSupportedShippingAddresses[0].serviceType,
             std::optional<UserAddressServiceTypeEnum>(UserAddressServiceTypeEnum::SEVEN_ELEVEN));
    // The address gave its time without decimals. It comes out with them, so a nested record is
    // normalised in the same way as the product.
    QCOMPARE(product.toJson()["userSupportedShippingAddresses"][0]["createdAt"], Json("2024-05-01T08:00:00.000Z"));
    QCOMPARE(product.toJson()["shippingAddressOptions"], Json::array());
    // shippingOptions is a single nested record: missing, it is absent and written as null.
    // shippingAddressOptions is a list and is written as [].
    QVERIFY(!product.shippingOptions);
    QCOMPARE(product.toJson()["shippingOptions"], Json());

    Json offered = parse(kProductMin);
    // Three shipping-related inputs are put on a copy of the minimal product: a store that is a
    // text, a list with a stray 7, and a group whose postal list is null. The product must survive
    // all of them.
    offered["store"] = "Lumo Shop";
    offered["shippingAddressOptions"] =
        parse(R"([{"addressId":3,"serviceType":"FAMILY_MART","shippingFee":"55.5"},7])");
    offered["shippingOptions"] = parse(
        R"({"sevenEleven":[{"shippingCompany":"SEVEN_ELEVEN","shippingFee":60,"estimatedDays":2}],"postal":null})");
    const auto withOffers = *Product::fromJson(offered);
    QVERIFY(!withOffers.store);
    QCOMPARE(withOffers.shippingAddressOptions.size(), 1);
    QCOMPARE(withOffers.shippingAddressOptions[0].addressId, std::optional<qint64>(3));
    // The fee came as the text "55.5" and leaves as a number, so general numbers in nested records
    // follow the same rule as the price.
    QCOMPARE(withOffers.shippingAddressOptions[0].toJson()["shippingFee"], Json(55.5));
    QCOMPARE(withOffers.shippingOptions->sevenEleven.size(), 1);
    QCOMPARE(
        withOffers.shippingOptions->sevenEleven[0].shippingCompany,
        std::optional<ShippingServiceGroupShippingCompanyEnum>(ShippingServiceGroupShippingCompanyEnum::SEVEN_ELEVEN));
    // A null where a list belongs is read as an empty list and written as [].
    QCOMPARE(withOffers.toJson()["shippingOptions"]["postal"], Json::array());
    // An address without one of its required keys fails the product around it.
    Json incomplete = parse(kProductMin);
    // The address is a macro of string literals, so the brackets are joined to it by the compiler
    // with no + between them. It is the complete address from kProductFull, and the next line
    // takes one key away.
    incomplete["userSupportedShippingAddresses"] = parse("[" ADDRESS_SEVEN_ELEVEN "]");
    incomplete["userSupportedShippingAddresses"][0].erase("createdAt");
    // An address that is an object is decoded in full, and its missing key fails the product that
    // contains it. A store that is a text was only dropped above; the difference is again between
    // a wrong type and an incomplete record.
    QVERIFY_THROWS_EXCEPTION(NullCheckError, Product::fromJson(incomplete));

    const auto guided = *ProductGuidedSuggestionResponse::fromJson(
        parse(R"({"demandPrefill":{"title":"lamp","category":"HOME","productType":"PHYSICAL","buyerNote":null}})"));
    QCOMPARE(guided.demandPrefill->title, std::optional<QString>(QStringLiteral("lamp")));
    QCOMPARE(guided.toJson()["demandPrefill"]["category"], Json("HOME"));
    // The answer gave four of the eight keys. The writer adds the rest, and in its own order:
    // title is followed by description, not by category.
    QCOMPARE(keysOf(guided.toJson()["demandPrefill"]),
             QStringList({"title", "description", "sourceSearchKeyword", "normalizedKeyword", "sourceType", "category",
                          "productType", "buyerNote"}));
    // An absent record is null and an absent list is [], side by side in one record.
    QCOMPARE(guided.toJson()["productBoardPrompt"], Json());
    QCOMPARE(guided.toJson()["substituteKeywords"], Json::array());
    // The JSON texts of a product stay texts.
    QCOMPARE(product.imageUrlsJson, std::optional<QString>(QStringLiteral(R"(["a.png"])")));
    const auto entry = *ProductTypeDictionary::fromJson(parse(R"({"aliasesJson":"[\"lamp\",\"light\"]"})"));
    // The text holds what looks like a JSON array, but it is compared with a JSON string: nothing
    // parses it on the way in or out. Code that needs the aliases from it has to parse the text
    // itself.
    QCOMPARE(entry.toJson()["aliasesJson"], Json(R"(["lamp","light"])"));

    // Fee maps keep their order and the kind of each number.
    QCOMPARE(show(product.pickupServiceTypeFees), QStringLiteral("{SEVEN_ELEVEN: 60, FAMILY_MART: 55.5}"));
    // 60 stays an integer and 55.5 a real within one map. Were the fees held as doubles, the first
    // would be written as 60.0.
    QCOMPARE(product.toJson()["pickupServiceTypeFees"], parse(R"({"SEVEN_ELEVEN":60,"FAMILY_MART":55.5})"));
    // Report reasons: an empty map for a missing key or a text, always written as an object.
    QCOMPARE(
        rewritten<ProductReportStatsDto>(R"({"periodDays":30})", "ProductReportStatsDto"),
        QString::fromLatin1(normalisedJson(R"({"periodDays":30,"newReportsInPeriod":null,"pendingCount":null,)"
                                           R"("reviewingCount":null,"resolvedCount":null,"dismissedCount":null,)"
                                           R"("slaBreachCount":null,"slaThresholdHours":null,"reasonBreakdown":{}})")));
    // "SCAM=3" is a text and no object, so it gives an empty map without failing the statistics.
    QCOMPARE(ProductReportStatsDto::fromJson(parse(R"({"reasonBreakdown":"SCAM=3"})"))->reasonBreakdown.size(), 0);
    // A recommendation whose product is no object keeps the item.
    const auto item = *ProductRecommendationItem::fromJson(parse(R"({"product":[1],"score":0.5})"));
    // The product is an array here, and the item is kept with its score. Whoever shows
    // recommendations must therefore expect items without a product.
    QVERIFY(!item.product);
    QCOMPARE(item.score, std::optional<double>(0.5));
    // A nested record that is no object is absent and written as null.
    QCOMPARE(NaturalSearchResponse::fromJson(parse(R"({"parsedIntent":"lamps"})"))->toJson()["parsedIntent"], Json());
    // An empty object is still a record, so parsedIntent is written with all its keys at null. In
    // the check before it a text gave no record at all, and the whole of parsedIntent was null.
    QCOMPARE(rewritten<NaturalSearchResponse>(R"({"parsedIntent":{}})", "NaturalSearchResponse"),
             QString::fromLatin1(
                 normalisedJson(R"({"parsedIntent":{"keyword":null,"productType":null,"category":null,)"
                                R"("sourceRegion":null,"sourcePlatform":null},"products":[],"pageSize":null,)"
                                R"("page":null,"totalElements":null,"hasMore":null,"explanation":null,)"
                                R"("aiFallbackUsed":null})")));
}

QTEST_GUILESS_MAIN(TestProductsApi)
#include "tst_products_api.moc"
