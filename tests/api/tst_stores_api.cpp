// The store, storefront-home, creator subscription and content, marketplace UI, review, promo-code and
// store post endpoints and records, over HTTP on loopback to the fake server. Every fixture is wire
// JSON written by hand. Runs with TZ=Asia/Taipei (local times are eight hours ahead of UTC).
// Fixtures hold no "//" and no apostrophes: moc reads raw strings as plain ones.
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

const char *kStore = R"({"id":5,"name":"Lamp House","rating":4,"viewCount":3.0,)"
                     R"("supportedShippingCompanies":["SEVEN_ELEVEN","UPS",null,"seven_eleven","OTHER"],)"
                     R"("createdAt":"2024-05-01T08:30:00Z","updatedAt":0})";

// The closing tag is written as <\/p>, a legal JSON escape, so the decoded draft must read
// <p>hi</p>. The two dates pull apart: reviewedAt is a count of milliseconds that stands for 08:30
// UTC, while updatedAt is text that is no time and has to come out as null without failing the
// record.
const char *kHome = R"({"sellerId":42,"status":"REVIEWING","draftHtml":"<p>hi<\/p>","reviewNote":null,)"
                    R"("reviewedAt":1714552200000,"updatedAt":"not a time"})";

// The status and the members a PromoCode needs are all present, so this text decodes as it stands;
// the required-field rows damage copies of it by exact text replacement. A change of spacing or
// value here also has to be made in those patterns. createdAt as ISO text and validTo as
// milliseconds name the same instant, which lets the date test expect one text for both.
const char *kPromoCode =
    R"({"code":"SPRING","name":"Spring","status":"APPROVED","applicantId":7,)"
    R"("totalRegisteredUsers":12,"createdAt":"2024-05-01T08:30:00Z","updatedAt":0,"validTo":1714552200000})";

// There is no comment member, which is how the row "Review comment absent" shows that member to be
// optional. Other rows cut out "isReplied":true, or swap "ORD-9" for a bare 9, so those pieces
// must keep their exact spelling.
const char *kReview = R"({"id":1,"reviewerId":2,"reviewedUserId":3,"productId":4,"orderId":"ORD-9","rating":5,)"
                      R"("isAnonymous":false,"isReplied":true,"sellerReply":"thanks","createdAt":0,"updatedAt":0})";

// publishedAt is 0, a real instant at the start of the epoch. The expected summary therefore shows
// a 1970 time; a decoder that took zero for "no value" would print null and fail the rows.
const char *kContent = R"({"id":11,"productId":7,"title":"Week 1","contentType":"VIDEO","status":"PUBLISHED",)"
                       R"("accessible":false,"publishedAt":0})";

// Two members test number handling. latestOrderId is a JSON number where the record wants text, so
// it is read as null; paidAmountUsdt is text where a number is wanted, and is accepted and shown
// as 12.5.
const char *kSubscription = R"({"id":3,"productId":7,"latestOrderId":991,"status":"ACTIVE",)"
                            R"("validUntil":"2024-06-01T00:00:00Z","renewalCount":2,"paidAmountUsdt":"12.50"})";

// The bare 7 in the outer list is no object and is skipped, so one item remains. ROUTE and
// GAME_ENTRY lie outside their vocabularies and become null, and the priority 10.0 is a real where
// a whole number is expected, so it becomes null as well. The items around these values still have
// to decode.
const char *kCarousel =
    R"({"enabled":true,"items":[{"id":3,"placementKey":"home-1","surface":"PRODUCT_LIST",)"
    R"("placementType":"APP_INSTALL","status":"ENABLED","actionType":"ROUTE","priority":2,"startsAt":0},7],)"
    R"("buyerPreview":{"productListCarousel":{"enabled":true,"items":[{"id":"a1","type":"GAME_ENTRY",)"
    R"("actionType":"EXTERNAL_URL","priority":10.0}]}}})";

// The query value of a request as the server reads it back: "+" is a blank, "%XX" a byte.
QString decodedQueryValue(const QByteArray &raw)
{
    // The plus signs must be turned into blanks before the percent decoding. A literal plus
    // travels as %2B: "a%2Bb+c" gives "a%2Bb c" after the first step and "a+b c" after the second.
    // In the reverse order the decoded plus would also become a blank.
    QByteArray v = raw;
    v.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(v));
}

// ---- running one endpoint and describing what it decoded --------------------------------------------------

QString storeSummary(const StoreResponseDTO &s)
{
    // The values go into one arg call with several strings, which fills the places in a single
    // pass, so a percent sign inside a store name cannot be taken for a later place marker. show
    // prints a missing member as null, which is how the expected texts tell "decoded to nothing"
    // from a value.
    return QStringLiteral("store=%1 %2 rating=%3 views=%4 carriers=%5 created=%6 updated=%7")
        .arg(show(s.id), show(s.name), show(s.rating), show(s.viewCount), show(s.supportedShippingCompanies),
             show(s.createdAt), show(s.updatedAt));
}

QString homeSummary(const StorefrontHomeResponse &h)
{
    // The status is printed through show because it may be missing: a text outside the vocabulary
    // leaves it empty, and the summary then says null in its place.
    return QStringLiteral("home=%1 %2 draft=%3 note=%4 reviewed=%5 updated=%6")
        .arg(show(h.sellerId), show(h.status), show(h.draftHtml), show(h.reviewNote), show(h.reviewedAt),
             show(h.updatedAt));
}

QString promoSummary(const PromoCode &p)
{
    // code and status are printed directly, without show, because the record holds them as plain
    // values and refuses to decode without them. The other members go through show for a uniform
    // text.
    return QStringLiteral("code=%1 %2 applicant=%3 users=%4 validTo=%5")
        .arg(p.code, p.status.wireText(), show(p.applicantId), show(p.totalRegisteredUsers), show(p.validTo));
}

QString contentSummary(const CreatorContentResponse &c)
{
    // Type and status stand side by side around a slash, so a value that was dropped shows up as
    // "null/PUBLISHED" or "null/ARCHIVED" and the row tells which of the two was lost.
    return QStringLiteral("content=%1 %2 %3/%4 accessible=%5 published=%6")
        .arg(show(c.id), show(c.title), show(c.contentType), show(c.status), show(c.accessible), show(c.publishedAt));
}

QString subscriptionSummary(const CreatorSubscriptionResponse &s)
{
    // The order id and the paid amount are the members to watch here: the first is text and
    // refuses a number, the second is a number and also accepts text. Both outcomes can be read
    // from the one line.
    return QStringLiteral("subscription=%1 %2 order=%3 until=%4 renewals=%5 paid=%6")
        .arg(show(s.id), show(s.status), show(s.latestOrderId), show(s.validUntil), show(s.renewalCount),
             show(s.paidAmountUsdt));
}

QString carouselSummary(const MarketplaceUiProductListCarouselAdminResponse &c)
{
    // The calls of arg are chained because the item count is an integer and the overload with
    // several arguments takes only strings. The count is that of the decoded list, after entries
    // that are no objects have been dropped.
    QString out = QStringLiteral("enabled=%1 items=%2").arg(show(c.enabled)).arg(c.items.size());
    // Each item is appended with a leading blank, so an empty list adds nothing and the text ends
    // after the count. Nothing is sorted, so the order of the wire list is part of what the rows
    // check.
    for (const auto &i : c.items)
        out += QStringLiteral(" %1:%2:%3:%4:%5:%6")
                   .arg(show(i.placementKey), show(i.surface), show(i.placementType), show(i.status),
                        show(i.actionType), show(i.startsAt));
    // The preview and the carousel inside it are both optional, so both are tested before the
    // items are reached. When either is absent the text simply has no "buyer=" part.
    if (c.buyerPreview && c.buyerPreview->productListCarousel) {
        for (const auto &i : c.buyerPreview->productListCarousel->items)
            out += QStringLiteral(" buyer=%1:%2:%3:%4")
                       .arg(show(i.id), show(i.type), show(i.actionType), show(i.priority));
    }
    return out;
}

QString envelopeSummary(const ApiResponseVoid &r)
{
    // data has no fixed shape in this envelope, so it is printed in the general text form: an
    // object appears as {liked: true} and an absent member as null.
    return QStringLiteral("success=%1 code=%2 data=%3").arg(show(r.success), show(r.code), show(r.data));
}

// A local midnight in the test zone (UTC+8): the previous day at 16:00 in UTC.
WireDateTime localMay1()
{
    // The last argument is the UTC flag; false makes this a local time. With the zone eight hours
    // ahead, midnight on the first goes out as 16:00 on the thirtieth of April, which the two
    // search rows expect. In another time zone the same fields would give another instant and
    // those rows would fail.
    return WireDateTime::fromFields(2024, 5, 1, 0, 0, 0, 0, 0, false);
}

using Invoker = EndpointInvoker;

// Maps an operation name to a function that calls the operation with fixed arguments and describes
// the outcome as text. Each endpoint row further down has a key here with the same spelling, so a
// new row needs an entry as well. All API classes share this one map, so names must be unique
// across classes: a repeated key in the initializer is dropped without a warning and the first
// entry stays.
const std::map<QByteArray, Invoker> &storesApiInvokers()
{
    // The table is built on the first call and kept for the whole run. Its functions capture
    // nothing and take the client as an argument, so the table can outlast the client that each
    // row creates anew.
    static const std::map<QByteArray, Invoker> table = {
        // StoresApi
        {"getMyStore", [](ApiClient &c) { return describe(runTask(StoresApi(c).getMyStore()), storeSummary); }},
        {"createStore",
         [](ApiClient &c) {
             // Designated initializers must follow the order in which the members are declared.
             // Only the first six members are given; the expected body of the row shows what the
             // rest turn into, eleven nulls and an empty carrier list.
             StoreCreateParam p{.name = "Ann",
                                .description = "Lamps",
                                .address = "Taipei",
                                .phone = "0912",
                                .email = "ann@example.com",
                                .businessHours = "9-18"};
             // The StoresApi object is a temporary that lives to the end of the full expression.
             // runTask brings the task to its result inside that same expression, so the API
             // object is still there while the request runs. Splitting this into two statements
             // would need a named API object.
             return describe(runTask(StoresApi(c).createStore(p)), storeSummary);
         }},
        {"updateStore",
         [](ApiClient &c) {
             // Two carriers are given so that the row can check the order in the array as well as
             // the wire text of each value. isActive is left unset and has to be sent as null, not
             // as false.
             StoreUpdateParam p{
                 .name = "Ann 2",
                 .supportedShippingCompanies = {StoreUpdateParamSupportedShippingCompaniesEnum::FAMILY_MART,
                                                StoreUpdateParamSupportedShippingCompaniesEnum::HILIFE}};
             return describe(runTask(StoresApi(c).updateStore(p)), storeSummary);
         }},
        {"getStoreAnalytics",
         [](ApiClient &c) {
             // Each section of the analytics is optional, so it is tested before a member is read.
             // A missing section and a missing member both print as null; the fixture uses this by
             // sending customerStats as a text, which leaves the section empty while the other two
             // are shown.
             return describe(runTask(StoresApi(c).getStoreAnalytics()), [](const StoreAnalyticsDTO &a) {
                 return QStringLiteral("sales=%1 byCurrency=%2 orders=%3 products=%4 customers=%5")
                     .arg(a.salesStats ? show(a.salesStats->totalSales) : "null",
                          a.salesStats ? show(a.salesStats->totalSalesByCurrency) : "null",
                          a.salesStats ? show(a.salesStats->totalOrders) : "null",
                          a.productStats ? show(a.productStats->activeProducts) : "null",
                          a.customerStats ? show(a.customerStats->averageCustomerValue) : "null");
             });
         }},
        {"searchMyStoreProducts",
         [](ApiClient &c) {
             // The page number and size are separate arguments beside the search record. They
             // travel in the query as page=0&size=10, while the record alone makes up the JSON
             // body.
             return describe(
                 runTask(StoresApi(c).searchMyStoreProducts(StoreProductSearchParam{.keyword = "lamp"}, 0, 10)),
                 [](const PageProduct &page) {
                     // The items are gathered in a list and joined with commas, so an entry that
                     // the page skipped leaves no gap. The product id, a number, is put in first
                     // by its own arg call; title and status follow together as strings.
                     QStringList items;
                     for (const auto &p : page.content)
                         items << QStringLiteral("%1:%2:%3").arg(p.id).arg(p.title, p.status.wireText());
                     // totalElements is what the server claims and the list is what was decoded.
                     // The two are independent: the page does not correct the total when it drops
                     // an entry.
                     return QStringLiteral("total=%1 last=%2 products=[%3]")
                         .arg(show(page.totalElements), show(page.last), items.join(u','));
                 });
         }},
        {"getStoreBySellerId",
         [](ApiClient &c) { return describe(runTask(StoresApi(c).getStoreBySellerId(42)), storeSummary); }},
        // AdminStoresApi
        {"searchStores1",
         [](ApiClient &c) {
             // startDate is a local time on purpose. The record has to convert it to UTC when it
             // is written, so the expected body shows the day before at 16:00.
             AdminStoreSearchParam p{.page = 1, .size = 10, .startDate = localMay1(), .isActive = true};
             return describe(runTask(AdminStoresApi(c).searchStores1(p)), [](const PageStoreResponseDTO &page) {
                 QString out =
                     QStringLiteral("total=%1 stores=%2").arg(show(page.totalElements)).arg(page.content.size());
                 // Only the ids are printed, since the fixture of this row holds stores with
                 // nothing but an id. A StoreResponseDTO needs no member at all, so such an object
                 // is a full item of the page.
                 for (const auto &s : page.content)
                     out += QLatin1Char(' ') + show(s.id);
                 return out;
             });
         }},
        {"createStoreByAdmin",
         [](ApiClient &c) {
             // The store is a record inside the record. Only its name is set, and the expected
             // body shows the nested object written with all of its keys, under the same rules as
             // when it is sent alone.
             AdminStoreCreateParam p{.ownerUserId = 42, .store = StoreCreateParam{.name = "Bob"}, .isActive = true};
             return describe(runTask(AdminStoresApi(c).createStoreByAdmin(p)), storeSummary);
         }},
        {"updateStoreByAdmin",
         [](ApiClient &c) {
             // The first argument, 9, becomes part of the path and does not appear in the body.
             // isActive is explicitly false here, which must be kept apart from an unset flag,
             // since that goes out as null.
             AdminStoreUpdateParam p{.name = "Bob", .isActive = false, .adminRemark = "checked"};
             return describe(runTask(AdminStoresApi(c).updateStoreByAdmin(9, p)), storeSummary);
         }},
        {"enableStore", [](ApiClient &c) { return describe(runTask(AdminStoresApi(c).enableStore(9)), storeSummary); }},
        {"disableStore",
         [](ApiClient &c) { return describe(runTask(AdminStoresApi(c).disableStore(9)), storeSummary); }},
        {"deleteStore", [](ApiClient &c) { return describe(runTask(AdminStoresApi(c).deleteStore(9))); }},
        // StorefrontHomeApi
        {"getMyHome", [](ApiClient &c) { return describe(runTask(StorefrontHomeApi(c).getMyHome()), homeSummary); }},
        {"saveDraft",
         [](ApiClient &c) {
             // The text holds a slash, which the encoder writes as \/ inside a JSON string. The
             // expected body is compared as bytes and so carries the escaped form.
             return describe(runTask(StorefrontHomeApi(c).saveDraft(StorefrontHomeDraftRequest{.html = "<p>hi</p>"})),
                             homeSummary);
         }},
        {"preview", [](ApiClient &c) { return describe(runTask(StorefrontHomeApi(c).preview()), homeSummary); }},
        {"submitReview",
         [](ApiClient &c) { return describe(runTask(StorefrontHomeApi(c).submitReview()), homeSummary); }},
        {"disableMyHome",
         [](ApiClient &c) { return describe(runTask(StorefrontHomeApi(c).disableMyHome()), homeSummary); }},
        {"getPublished",
         [](ApiClient &c) {
             // The seller is passed as text and ends up as the last path segment. The answer is a
             // different record from the other home operations, with only the seller and the
             // published text to show, so it needs its own description.
             return describe(runTask(StorefrontHomeApi(c).getPublished("42")),
                             [](const PublicStorefrontHomeResponse &p) {
                                 return QStringLiteral("seller=%1 html=%2").arg(show(p.sellerId), show(p.html));
                             });
         }},
        // AdminStorefrontHomesApi
        {"listReviewing",
         [](ApiClient &c) {
             // A list answer is described by hand. The failure branch comes first because only a
             // completed call has a value to open. The second value() needs a list in the answer:
             // a call that completes without a body is ok but holds no list, so this entry must be
             // used with a fixture that has one.
             const auto out = runTask(AdminStorefrontHomesApi(c).listReviewing());
             if (!out.ok())
                 return QStringLiteral("failed: ") + out.errorText();
             // The count is printed ahead of the items. Without it an empty list and a text cut
             // short would be hard to tell apart when a row fails.
             QString text = QStringLiteral("homes=%1").arg(out.value->value().size());
             for (const auto &h : out.value->value())
                 text += QLatin1Char(' ') + show(h.sellerId) + QLatin1Char(':') + show(h.status);
             return text;
         }},
        {"approve",
         [](ApiClient &c) {
             return describe(
                 runTask(AdminStorefrontHomesApi(c).approve(42, StorefrontHomeReviewRequest{.reviewNote = "approved"})),
                 homeSummary);
         }},
        {"reject",
         [](ApiClient &c) {
             // The review record is left empty on purpose. The row expects {"reviewNote":null} as
             // the body: an unset note is still written as a key, and the request is not sent
             // without a body.
             return describe(runTask(AdminStorefrontHomesApi(c).reject(42, StorefrontHomeReviewRequest{})),
                             homeSummary);
         }},
        {"disable",
         [](ApiClient &c) {
             return describe(
                 runTask(AdminStorefrontHomesApi(c).disable(42, StorefrontHomeReviewRequest{.reviewNote = "off"})),
                 homeSummary);
         }},
        // CreatorSubscriptionControllerApi
        {"getAccess",
         [](ApiClient &c) {
             // The fixture also carries a buyerId, which is not printed. The row therefore checks
             // the access flag and the end date, and does not check the buyer.
             return describe(runTask(CreatorSubscriptionControllerApi(c).getAccess(7)),
                             [](const CreatorSubscriptionAccessResponse &a) {
                                 return QStringLiteral("product=%1 access=%2 until=%3")
                                     .arg(show(a.productId), show(a.hasAccess), show(a.validUntil));
                             });
         }},
        {"subscribe1",
         [](ApiClient &c) {
             return describe(runTask(CreatorSubscriptionControllerApi(c).subscribe1(7)), subscriptionSummary);
         }},
        {"listMine1",
         [](ApiClient &c) {
             // As with the other list operations, the outcome is opened in two steps: first
             // whether the call completed, then the list it brought. The items reuse
             // subscriptionSummary, so the expected text can be put together from the same
             // constant as the single-item row.
             const auto out = runTask(CreatorSubscriptionControllerApi(c).listMine1());
             if (!out.ok())
                 return QStringLiteral("failed: ") + out.errorText();
             QString text = QStringLiteral("subscriptions=%1").arg(out.value->value().size());
             for (const auto &s : out.value->value())
                 text += QLatin1Char(' ') + subscriptionSummary(s);
             return text;
         }},
        // AdminMarketplaceUiApi
        {"getProductListCarousel",
         [](ApiClient &c) {
             return describe(runTask(AdminMarketplaceUiApi(c).getProductListCarousel()), carouselSummary);
         }},
        {"updateProductListCarouselItemStatus",
         [](ApiClient &c) {
             // The status type belongs to this request alone. Sister records have enumerations of
             // their own with similar values, and a value of one is not accepted for another
             // without going through its wire text.
             MarketplaceUiPlacementStatusUpdateRequest r{
                 .placementKey = "home-1", .status = MarketplaceUiPlacementStatusUpdateRequestStatusEnum::DISABLED};
             return describe(runTask(AdminMarketplaceUiApi(c).updateProductListCarouselItemStatus(r)), carouselSummary);
         }},
        {"upsertProductListCarouselItem",
         [](ApiClient &c) {
             // status and actionType are the members this record cannot be decoded without; the
             // others may be missing. startsAt is a local 08:00 and goes out as midnight UTC of
             // the same day. metadataJson is a text that happens to hold JSON, so it is sent as an
             // escaped string and not as a nested object.
             MarketplaceUiPlacementAdminRequest r{
                 .placementKey = "home-2",
                 .status = MarketplaceUiPlacementAdminRequestStatusEnum::ENABLED,
                 .placementType = MarketplaceUiPlacementAdminRequestPlacementTypeEnum::ACTIVITY_ENTRY,
                 .title = "Dice",
                 .actionType = MarketplaceUiPlacementAdminRequestActionTypeEnum::INTERNAL_PATH,
                 .actionValue = "/games",
                 .priority = 5,
                 .startsAt = WireDateTime::fromFields(2024, 5, 1, 8, 0, 0, 0, 0, false),
                 .metadataJson = R"({"k":1})"};
             return describe(runTask(AdminMarketplaceUiApi(c).upsertProductListCarouselItem(r)), carouselSummary);
         }},
        // CreatorContentControllerApi
        {"listPublished",
         [](ApiClient &c) {
             // The product id and the paging record both go into the query. The paging record is
             // not spread over separate keys there, unlike the page and size of
             // searchMyStoreProducts.
             return describe(runTask(CreatorContentControllerApi(c).listPublished(7, Pageable{.page = 0, .size = 20})),
                             [](const PageCreatorContentResponse &p) {
                                 QString out =
                                     QStringLiteral("items=%1 last=%2").arg(p.content.size()).arg(show(p.last));
                                 for (const auto &item : p.content)
                                     out += QLatin1Char(' ') + contentSummary(item);
                                 return out;
                             });
         }},
        {"getDetail",
         [](ApiClient &c) { return describe(runTask(CreatorContentControllerApi(c).getDetail(11)), contentSummary); }},
        // SellerCreatorContentControllerApi
        {"listMine",
         [](ApiClient &c) {
             // This operation and listMine1 of the subscriptions need different keys because they
             // share the table. The list is read in the same way as there, and it also needs an
             // answer with a body.
             const auto out = runTask(SellerCreatorContentControllerApi(c).listMine());
             if (!out.ok())
                 return QStringLiteral("failed: ") + out.errorText();
             QString text = QStringLiteral("contents=%1").arg(out.value->value().size());
             for (const auto &item : out.value->value())
                 text += QLatin1Char(' ') + contentSummary(item);
             return text;
         }},
        {"create",
         [](ApiClient &c) {
             // The title is skipped between productId and summary. Designated initializers allow
             // gaps as long as the order of declaration is kept, and the gap shows up as a null in
             // the expected body.
             CreatorContentUpsertRequest r{.productId = 7,
                                           .summary = "intro",
                                           .contentType = CreatorContentUpsertRequestContentTypeEnum::ARTICLE};
             return describe(runTask(SellerCreatorContentControllerApi(c).create(r)), contentSummary);
         }},
        {"update",
         [](ApiClient &c) {
             // The content is named by the first argument, 11, which goes into the path. The 7 in
             // the record is the product and stays in the body, so mixing up the two would be
             // noticed.
             CreatorContentUpsertRequest r{.productId = 7, .title = "Week 1", .mediaUrl = "v.mp4"};
             return describe(runTask(SellerCreatorContentControllerApi(c).update(11, r)), contentSummary);
         }},
        {"publish",
         [](ApiClient &c) {
             return describe(runTask(SellerCreatorContentControllerApi(c).publish(11)), contentSummary);
         }},
        {"archive",
         [](ApiClient &c) {
             return describe(runTask(SellerCreatorContentControllerApi(c).archive(11)), contentSummary);
         }},
        // ReviewsApi
        {"searchReviews",
         [](ApiClient &c) {
             // endDate is set and startDate is not, the mirror image of the store search, so both
             // ends of a date range are covered by the two rows together.
             return describe(
                 runTask(
                     ReviewsApi(c).searchReviews(ReviewSearchParam{.page = 0, .size = 100, .endDate = localMay1()})),
                 [](const PageReview &p) {
                     // id, orderId and rating are plain members of a Review and are printed
                     // without show. The seller reply is optional and goes through show, which
                     // would print null for a review that has no answer yet.
                     QString out =
                         QStringLiteral("total=%1 reviews=%2").arg(show(p.totalElements)).arg(p.content.size());
                     for (const auto &r : p.content)
                         out += QStringLiteral(" %1:%2:%3:%4")
                                    .arg(r.id)
                                    .arg(r.orderId)
                                    .arg(r.rating)
                                    .arg(show(r.sellerReply));
                     return out;
                 });
         }},
        {"deleteReview", [](ApiClient &c) { return describe(runTask(ReviewsApi(c).deleteReview(8))); }},
        {"createReview",
         [](ApiClient &c) {
             return describe(runTask(ReviewsApi(c).createReview(ReviewCreateParam{.orderId = "ORD-9", .rating = 5})),
                             [](const Review &r) {
                                 return QStringLiteral("review=%1 order=%2 rating=%3 replied=%4")
                                     .arg(r.id)
                                     .arg(r.orderId)
                                     .arg(r.rating)
                                     .arg(show(r.isReplied));
                             });
         }},
        {"batchReplyReviews",
         [](ApiClient &c) {
             // The two ids become two query pairs with the same key. The reply mixes blanks with
             // characters outside ASCII and is read with fromUtf8, so that the row can check both
             // the plus signs and the UTF-8 bytes in percent form.
             return describe(runTask(ReviewsApi(c).batchReplyReviews({3, 5}, QString::fromUtf8("Thanks a lot 謝謝"))));
         }},
        {"getReviewStatistics",
         [](ApiClient &c) {
             // The distribution is a map from the star count, as text, to the number of reviews.
             // It is printed in the order of the wire object and not sorted by key.
             return describe(runTask(ReviewsApi(c).getReviewStatistics()), [](const ReviewStatisticsDTO &s) {
                 return QStringLiteral("total=%1 average=%2 distribution=%3 unreplied=%4")
                     .arg(show(s.totalReviews), show(s.averageRating), show(s.ratingDistribution),
                          show(s.unrepliedReviews));
             });
         }},
        // PromoCodesApi
        {"getMyPromoCode",
         [](ApiClient &c) { return describe(runTask(PromoCodesApi(c).getMyPromoCode()), promoSummary); }},
        {"updateMyPromoCode",
         [](ApiClient &c) {
             return describe(runTask(PromoCodesApi(c).updateMyPromoCode(UpdatePromoCodeParam{.name = "Spring 2"})),
                             promoSummary);
         }},
        {"applyPromoCode",
         [](ApiClient &c) {
             // The code is left unset, so the server gets "code":null and the caller asks for no
             // particular code. Name and description go out as given.
             return describe(
                 runTask(PromoCodesApi(c).applyPromoCode(CreatePromoCodeParam{.name = "Spring", .description = "d"})),
                 promoSummary);
         }},
        {"searchPromoCodes",
         [](ApiClient &c) {
             // The status filter of this search is a plain text, not one of the enumerations, so
             // nothing here checks it against a vocabulary. It is the second argument but goes out
             // as the first query pair.
             return describe(runTask(PromoCodesApi(c).searchPromoCodes(Pageable{.page = 0, .size = 100},
                                                                       QStringLiteral("PENDING"))),
                             [](const PagePromoCode &p) {
                                 QString out = QStringLiteral("codes=%1").arg(p.content.size());
                                 for (const auto &code : p.content)
                                     out += QLatin1Char(' ') + code.code;
                                 return out;
                             });
         }},
        {"reviewPromoCode",
         [](ApiClient &c) {
             // The code "A/B" holds a slash so that the row can check the path: it must be sent as
             // A%2FB, otherwise the server would see one segment more.
             ReviewPromoCodeParam r{.status = ReviewPromoCodeParamStatusEnum::REJECTED, .reviewRemark = "dup"};
             return describe(runTask(PromoCodesApi(c).reviewPromoCode("A/B", r)), promoSummary);
         }},
        {"deletePromoCode", [](ApiClient &c) { return describe(runTask(PromoCodesApi(c).deletePromoCode("SPRING"))); }},
        {"batchReviewPromoCodes",
         [](ApiClient &c) {
             // One status applies to the whole batch. The two codes are a list of texts and are
             // written as an array in the order given.
             BatchReviewPromoCodeParam r{.codes = {"A", "B"}, .status = BatchReviewPromoCodeParamStatusEnum::APPROVED};
             // Success count, failure count and the two lists are separate members of the answer.
             // They are printed side by side, so a list that lost an entry is seen next to the
             // count the server sent.
             return describe(runTask(PromoCodesApi(c).batchReviewPromoCodes(r)), [](const BatchReviewResult &b) {
                 QString out = QStringLiteral("ok=%1 failed=%2 codes=%3")
                                   .arg(show(b.successCount), show(b.failureCount), show(b.successCodes));
                 for (const auto &f : b.failures)
                     out += QStringLiteral(" %1:%2").arg(show(f.code), show(f.reason));
                 return out;
             });
         }},
        // DefaultApi: store posts
        {"getStorePosts",
         [](ApiClient &c) {
             // The search record travels as one query value named param, in its text form. The
             // expected query therefore spells out each of its members, those that are unset
             // included.
             return describe(runTask(DefaultApi(c).getStorePosts(7, PostSearchParam{.page = 1, .size = 10})),
                             [](const PagePostResponse &p) {
                                 QString out =
                                     QStringLiteral("posts=%1 last=%2").arg(p.content.size()).arg(show(p.last));
                                 // Tags and image addresses look alike on the wire, yet the first
                                 // is a list and the second a set. The texts show the difference,
                                 // [new] against {a.png, b.png}, and a repeated image appears
                                 // once.
                                 for (const auto &post : p.content)
                                     out += QStringLiteral(" %1:%2:tags=%3:images=%4:%5")
                                                .arg(show(post.id), show(post.status), show(post.tags),
                                                     show(post.imageUrls), show(post.publishTime));
                                 return out;
                             });
         }},
        {"likePost1", [](ApiClient &c) { return describe(runTask(DefaultApi(c).likePost1(3)), envelopeSummary); }},
        {"unlikePost", [](ApiClient &c) { return describe(runTask(DefaultApi(c).unlikePost(3)), envelopeSummary); }},
    };
    return table;
}

// The store of getPublished is named by text; the administrators' operations take the integer.
static_assert(std::is_invocable_v<decltype(&StorefrontHomeApi::getPublished), StorefrontHomeApi &, QString>);
// Together with the line above, this breaks the build if getPublished starts to take an integer.
// The check goes through a member pointer, which has no default arguments, so adding a parameter
// to getPublished breaks the first assertion even when that parameter has a default.
static_assert(!std::is_invocable_v<decltype(&StorefrontHomeApi::getPublished), StorefrontHomeApi &, qint64>);

// The records this document declares; each is known to the decoder by its type name.
const char *const kStoresApiRecordNames[] = {
    "ActionRule",
    "AdminStoreCreateParam",
    "AdminStoreSearchParam",
    "AdminStoreUpdateParam",
    "ApiResponseListPostResponse",
    "ApiResponsePostResponse",
    "ApiResponsePostStatistics",
    "ApiResponseStorePostStatistics",
    "ApiResponseUserPostStatistics",
    "BatchReviewPromoCodeParam",
    "BatchReviewResult",
    "BlockRule",
    "CreatePromoCodeParam",
    "CreatorContentResponse",
    "CreatorContentUpsertRequest",
    "CreatorSubscriptionAccessResponse",
    "CreatorSubscriptionResponse",
    "CustomerStats",
    "MarketplaceUiConfigResponse",
    "MarketplaceUiPlacementAdminRequest",
    "MarketplaceUiPlacementAdminResponse",
    "MarketplaceUiPlacementStatusUpdateRequest",
    "MarketplaceUiProductListCarouselAdminRequest",
    "MarketplaceUiProductListCarouselAdminResponse",
    "PageCreatorContentResponse",
    "PagePostResponse",
    "PagePromoCode",
    "PageReview",
    "PageStoreResponseDTO",
    "PostCreateParam",
    "PostResponse",
    "PostSearchParam",
    "PostStatistics",
    "PostUpdateParam",
    "ProductListCarousel",
    "ProductListCarouselItem",
    "ProductStats",
    "PromoCode",
    "PublicStoreSummaryResponse",
    "PublicStorefrontHomeResponse",
    "Review",
    "ReviewCreateParam",
    "ReviewFailure",
    "ReviewPromoCodeParam",
    "ReviewReplyParam",
    "ReviewSearchParam",
    "ReviewStatisticsDTO",
    "ReviewUpdateParam",
    "SalesStats",
    "SellerDashboardDto",
    "SellerTrustScoreDto",
    "Snippets",
    "Store",
    "StoreAnalyticsDTO",
    "StoreCreateParam",
    "StorePostStatistics",
    "StoreProductSearchParam",
    "StoreResponseDTO",
    "StoreShippingConfigParam",
    "StoreUpdateParam",
    "StorefrontHomeAuthoringGuideResponse",
    "StorefrontHomeDraftRequest",
    "StorefrontHomeResponse",
    "StorefrontHomeReviewRequest",
    "StorefrontHomeValidationResponse",
    "UpdatePromoCodeParam",
    "UserPostStatistics",
};

// The twelve members a Store cannot do without.
const char *kStoreRequired =
    R"("id":1,"name":"n","address":"a","isActive":true,"creditLevel":1,"productCount":0,)"
    R"("orderCount":0,"totalSales":0,"averageRating":0,"responseRate":90,"createdAt":0,"updatedAt":0)";

// The text has no braces and no status. The rows that use it add both, so that each can try a
// different status on an otherwise complete record. Without the rest being complete, a failure
// would not prove anything about the status.
const char *kPromoRequired =
    R"("code":"C","name":"n","applicantId":1,"totalRegisteredUsers":0,"createdAt":0,"updatedAt":0)";

} // namespace

// Every test function, and every row of a data-driven one, runs between init and cleanup, so each
// has a server and a client of its own. The functions that only fill rows run outside that pair
// and must not touch m_server or m_client, which are null at that time.
class TestStoresApi : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds init and cleanup by name among the private slots. Renamed, they would be run
    // as ordinary tests and the members would stay null for all the others.
    void init();
    void cleanup();

    // One data-driven test per endpoint class.
    void storesApi_data();
    // Qt Test pairs this with the slot of the same name that ends in _data. Both names have to
    // change together, or the test runs once without any row to fetch from.
    void storesApi();
    void adminStoresApi_data();
    void adminStoresApi();
    void storefrontHomeApi_data();
    void storefrontHomeApi();
    void adminStorefrontHomesApi_data();
    void adminStorefrontHomesApi();
    void creatorSubscriptionControllerApi_data();
    void creatorSubscriptionControllerApi();
    void adminMarketplaceUiApi_data();
    void adminMarketplaceUiApi();
    void creatorContentControllerApi_data();
    void creatorContentControllerApi();
    void sellerCreatorContentControllerApi_data();
    void sellerCreatorContentControllerApi();
    void reviewsApi_data();
    void reviewsApi();
    void promoCodesApi_data();
    void promoCodesApi();
    void defaultApiPosts_data();
    void defaultApiPosts();

    // Endpoint behaviour.
    void queryTextForms();
    void emptyAndFailedAnswers();
    void undecodableAnswers();

    // Record quirks.
    void registryKnowsEveryRecord();
    // Fills the rows for requiredFields: a type name, a JSON text and whether that text must
    // decode.
    void requiredFields_data();
    void requiredFields();
    void vocabularies();
    void numbersGivenAsText();
    void dates();
    void listsWithBadItems();
    void encodingWritesEveryKeyInOrder();
    void defaultsAndSets();
    void equalityAndTextForms();

private:
    // Kept outside the private slots on purpose: Qt Test would run a slot as a test of its own,
    // with no row behind it.
    void runEndpointRow();

    // The server is declared ahead of the client. Members are destroyed in reverse order, so the
    // client goes first even when cleanup has not run.
    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<ApiClient> m_client;
};

// A fresh server for each row means that no canned answer and no recorded request of an earlier
// row can be met by a later one.
void TestStoresApi::init()
{
    m_server = std::make_unique<FakeMarketplaceServer>();
    // The server has to listen before the client is made from it. If this check fails, the macro
    // returns from init with m_client still null, and Qt Test does not run the test function that
    // would have used it.
    QVERIFY(m_server->listen());
    m_client = apiClientOf(*m_server);
}

void TestStoresApi::cleanup()
{
    // The client is released before the server it talks to, the same order in which the members
    // would be destroyed.
    m_client.reset();
    m_server.reset();
}

// ---- endpoint classes ---------------------------------------------------------------------------------------

void TestStoresApi::runEndpointRow()
{
    // The full qualification is needed. Inside the class the plain name finds this member, which
    // takes no arguments, and hides the helper of the same name in porlu::test.
    porlu::test::runEndpointRow(storesApiInvokers(), *m_server, *m_client);
}

namespace {
// Follows from kStore by the rules of the decoder. The integer rating 4 is read as the real 4.0,
// while the real viewCount 3.0 is no integer and gives null. Of five carriers only two stay: UPS
// and the null are dropped, and so is seven_eleven, because the match is by exact case. updatedAt
// 0 is the start of the epoch.
const QString kStoreResult = "store=5 Lamp House rating=4.0 views=null carriers=[SEVEN_ELEVEN, OTHER] "
                             "created=2024-05-01 08:30:00.000Z updated=1970-01-01 00:00:00.000Z";
// The escaped slash of the fixture is gone from the draft, and the unreadable updatedAt has become
// null. The milliseconds of reviewedAt print as a UTC time with three decimals and a Z.
const QString kHomeResult =
    "home=42 REVIEWING draft=<p>hi</p> note=null reviewed=2024-05-01 08:30:00.000Z updated=null";
// The fixture gives validTo in milliseconds; the summary shows it in the same form as a date that
// came as text, so the two wire forms cannot be told apart once decoded.
const QString kPromoResult = "code=SPRING APPROVED applicant=7 users=12 validTo=2024-05-01 08:30:00.000Z";
const QString kContentResult = "content=11 Week 1 VIDEO/PUBLISHED accessible=false published=1970-01-01 00:00:00.000Z";
// One item is left of the two list entries. The null after ENABLED is the unknown action ROUTE; in
// the buyer part the first null is the unknown type GAME_ENTRY and the last one the priority 10.0,
// which is not a whole number. EXTERNAL_URL is known and stays.
const QString kCarouselResult =
    "enabled=true items=1 home-1:PRODUCT_LIST:APP_INSTALL:ENABLED:null:1970-01-01 00:00:00.000Z "
    "buyer=a1:null:EXTERNAL_URL:null";
// The order is null because the fixture sends the number 991 for a text member. The amount "12.50"
// has been read as a number, so its trailing zero is gone.
const QString kSubscriptionResult =
    "subscription=3 ACTIVE order=null until=2024-06-01 00:00:00.000Z renewals=2 paid=12.5";
} // namespace

void TestStoresApi::storesApi_data()
{
    // Declares the columns that each row then fills in a fixed order: method, path, query, request
    // body, answer of the server and expected summary. The values are matched to the columns by
    // position and by type, and four of the neighbours have the same type, so two swapped values
    // would only show when the row runs.
    addEndpointColumns();
    QTest::newRow("getMyStore") << QByteArray("GET") << QByteArray("/api/stores/my-store") << QByteArray()
                                << QByteArray() << QByteArray(kStore) << kStoreResult;
    // Six texts, eleven nulls and an empty carrier list.
    QTest::newRow("createStore")
        << QByteArray("POST") << QByteArray("/api/stores/create") << QByteArray()
        << QByteArray(
               R"({"name":"Ann","description":"Lamps","address":"Taipei","phone":"0912","email":"ann@example.com",)"
               R"("businessHours":"9-18","logoUrl":null,"logoDescription":null,"coverImageUrl":null,)"
               R"("coverDescription":null,"supportedShippingCompanies":[],"defaultShippingFee":null,)"
               R"("freeShippingThreshold":null,"shippingDescription":null,"shippingPreparationHours":null,)"
               R"("estimatedDeliveryDays":null,"supportsScheduledShipping":null,"shippingDateRange":null})")
        << QByteArray(kStore) << kStoreResult;
    // The body has nineteen keys, one more than a creation: isActive, which stands just before the
    // carriers. Two are set and seventeen are null. The texts are compared whole, so a member
    // added to the record or moved within it needs a change here.
    QTest::newRow("updateStore")
        << QByteArray("POST") << QByteArray("/api/stores/update") << QByteArray()
        << QByteArray(
               R"({"name":"Ann 2","description":null,"address":null,"phone":null,"email":null,"businessHours":null,)"
               R"("logoUrl":null,"logoDescription":null,"coverImageUrl":null,"coverDescription":null,"isActive":null,)"
               R"("supportedShippingCompanies":["FAMILY_MART","HILIFE"],"defaultShippingFee":null,)"
               R"("freeShippingThreshold":null,"shippingDescription":null,"shippingPreparationHours":null,)"
               R"("estimatedDeliveryDays":null,"supportsScheduledShipping":null,"shippingDateRange":null})")
        << QByteArray(kStore) << kStoreResult;
    // The currencies print as they came, USDT ahead of TWD, so the map does not sort its keys. A
    // whole amount stays 3000 while the real total 120 prints as 120.0. The text "none" in place
    // of an object leaves the customer section empty.
    QTest::newRow("getStoreAnalytics")
        << QByteArray("GET") << QByteArray("/api/stores/analytics") << QByteArray() << QByteArray()
        << QByteArray(
               R"({"salesStats":{"totalSales":120,"totalSalesByCurrency":{"USDT":99.9,"TWD":3000},"totalOrders":4},)"
               R"("productStats":{"activeProducts":3},"customerStats":"none"})")
        << "sales=120.0 byCurrency={USDT: 99.9, TWD: 3000} orders=4 products=3 customers=null";
    // The second entry of the content, the text "x", is no object and is skipped, and the total of
    // 1 is simply what the server sent. The product carries more members than the summary prints,
    // because the product record has to decode before its three shown values can be read.
    QTest::newRow("searchMyStoreProducts")
        << QByteArray("POST") << QByteArray("/api/stores/products/search") << QByteArray("page=0&size=10")
        << QByteArray(R"({"keyword":"lamp","categoryId":null,"status":null})")
        << QByteArray(R"({"totalElements":1,"last":true,"content":[)"
                      R"({"id":42,"title":"Desk lamp","description":"LED",)"
                      R"("price":"12.50","stock":3,"category":"HOME","sellerId":9,)"
                      R"("enablePlatformDelivery":false,"status":"OFF_SALE",)"
                      R"("reviewCount":0,"viewCount":0,"salesCount":0,"minStock":0,)"
                      R"("productType":"PHYSICAL","reportCount":0},"x"]})")
        << "total=1 last=true products=[42:Desk lamp:OFF_SALE]";
    // The 42 in the path is the seller and the 5 in the summary is the store of the fixture. The
    // two need not agree, since the canned answer does not depend on the path.
    QTest::newRow("getStoreBySellerId") << QByteArray("GET") << QByteArray("/api/stores/42") << QByteArray()
                                        << QByteArray() << QByteArray(kStore) << kStoreResult;
}

void TestStoresApi::storesApi()
{
    runEndpointRow();
}

void TestStoresApi::adminStoresApi_data()
{
    addEndpointColumns();
    // All twenty-six keys; the local midnight goes out as its UTC instant.
    QTest::newRow("searchStores1")
        << QByteArray("POST") << QByteArray("/api/admin/stores/search") << QByteArray()
        << QByteArray(R"({"page":1,"size":10,"startDate":"2024-04-30T16:00:00.000Z","endDate":null,"keyword":null,)"
                      R"("sortBy":null,"sortDirection":null,"name":null,"address":null,"email":null,"phone":null,)"
                      R"("isActive":true,"minCreditLevel":null,"maxCreditLevel":null,"minProductCount":null,)"
                      R"("maxProductCount":null,"minOrderCount":null,"maxOrderCount":null,"minTotalSales":null,)"
                      R"("maxTotalSales":null,"minAverageRating":null,"maxAverageRating":null,"startCreatedAt":null,)"
                      R"("endCreatedAt":null,"startUpdatedAt":null,"endUpdatedAt":null})")
        << QByteArray(R"({"totalElements":2,"content":[{"id":5},3,null,{"id":6}]})") << "total=2 stores=2 5 6";
    // The nested store is written with its eighteen keys, the same as when a seller creates it,
    // and the carrier list is an empty array there too. isActive follows after the nested object,
    // at the level of the outer record.
    QTest::newRow("createStoreByAdmin")
        << QByteArray("POST") << QByteArray("/api/admin/stores") << QByteArray()
        << QByteArray(R"({"ownerUserId":42,"store":{"name":"Bob","description":null,"address":null,"phone":null,)"
                      R"("email":null,"businessHours":null,"logoUrl":null,"logoDescription":null,"coverImageUrl":null,)"
                      R"("coverDescription":null,"supportedShippingCompanies":[],"defaultShippingFee":null,)"
                      R"("freeShippingThreshold":null,"shippingDescription":null,"shippingPreparationHours":null,)"
                      R"("estimatedDeliveryDays":null,"supportsScheduledShipping":null,"shippingDateRange":null},)"
                      R"("isActive":true})")
        << QByteArray(kStore) << kStoreResult;
    // Twenty-four keys, of which three are set. The list of carriers was not given and is sent as
    // [] instead of null, the one exception among the unset members.
    QTest::newRow("updateStoreByAdmin")
        << QByteArray("POST") << QByteArray("/api/admin/stores/9/update") << QByteArray()
        << QByteArray(
               R"({"name":"Bob","description":null,"address":null,"phone":null,"email":null,"businessHours":null,)"
               R"("logoUrl":null,"coverImageUrl":null,"isActive":false,"creditLevel":null,"productCount":null,)"
               R"("orderCount":null,"totalSales":null,"averageRating":null,"responseRate":null,)"
               R"("supportedShippingCompanies":[],"defaultShippingFee":null,"freeShippingThreshold":null,)"
               R"("shippingDescription":null,"shippingPreparationHours":null,"estimatedDeliveryDays":null,)"
               R"("supportsScheduledShipping":null,"shippingDateRange":null,"adminRemark":"checked"})")
        << QByteArray(kStore) << kStoreResult;
    // The operation takes the store from the path alone. Its row and the next one differ only in
    // the last segment, so a mix-up of the two operations is caught by the path.
    QTest::newRow("enableStore") << QByteArray("POST") << QByteArray("/api/admin/stores/9/enable") << QByteArray()
                                 << QByteArray() << QByteArray(kStore) << kStoreResult;
    QTest::newRow("disableStore") << QByteArray("POST") << QByteArray("/api/admin/stores/9/disable") << QByteArray()
                                  << QByteArray() << QByteArray(kStore) << kStoreResult;
    // The body of a deletion is never read.
    QTest::newRow("deleteStore") << QByteArray("DELETE") << QByteArray("/api/admin/stores/9") << QByteArray()
                                 << QByteArray() << QByteArray(R"({"deleted":[1,2]})") << "done";
}

void TestStoresApi::adminStoresApi()
{
    runEndpointRow();
}

void TestStoresApi::storefrontHomeApi_data()
{
    addEndpointColumns();
    // The constant is turned into a byte array once and shared by the rows below. Copies of a
    // QByteArray share their data until one is changed, so the rows do not multiply the text.
    const QByteArray home = kHome;
    QTest::newRow("getMyHome") << QByteArray("GET") << QByteArray("/api/stores/my-storefront-home") << QByteArray()
                               << QByteArray() << home << kHomeResult;
    // The operation takes the same html text that the summary shows, but the outgoing body has
    // <\/p>. That is how the encoder writes a slash, and the comparison is on the raw bytes.
    QTest::newRow("saveDraft") << QByteArray("PUT") << QByteArray("/api/stores/my-storefront-home/draft")
                               << QByteArray() << QByteArray(R"({"html":"<p>hi<\/p>"})") << home << kHomeResult;
    QTest::newRow("preview") << QByteArray("GET") << QByteArray("/api/stores/my-storefront-home/preview")
                             << QByteArray() << QByteArray() << home << kHomeResult;
    QTest::newRow("submitReview") << QByteArray("POST") << QByteArray("/api/stores/my-storefront-home/submit-review")
                                  << QByteArray() << QByteArray() << home << kHomeResult;
    // This answer has just two members. The others are absent and must print as null, the same as
    // members that were sent as null.
    QTest::newRow("disableMyHome") << QByteArray("POST") << QByteArray("/api/stores/my-storefront-home/disable")
                                   << QByteArray() << QByteArray()
                                   << QByteArray(R"({"sellerId":42,"status":"DISABLED"})")
                                   << "home=42 DISABLED draft=null note=null reviewed=null updated=null";
    QTest::newRow("getPublished") << QByteArray("GET") << QByteArray("/api/storefront/home/42") << QByteArray()
                                  << QByteArray() << QByteArray(R"({"sellerId":42,"html":"<main><\/main>"})")
                                  << "seller=42 html=<main></main>";
}

void TestStoresApi::storefrontHomeApi()
{
    runEndpointRow();
}

void TestStoresApi::adminStorefrontHomesApi_data()
{
    addEndpointColumns();
    const QByteArray home = kHome;
    // The items keep the order of the array, seller 2 ahead of seller 1. The status ODD is in no
    // vocabulary and becomes null, but it does not remove the item or fail the list.
    QTest::newRow("listReviewing") << QByteArray("GET") << QByteArray("/api/admin/storefront-homes/reviewing")
                                   << QByteArray() << QByteArray()
                                   << QByteArray(
                                          R"([{"sellerId":2,"status":"REVIEWING"},{"sellerId":1,"status":"ODD"}])")
                                   << "homes=2 2:REVIEWING 1:null";
    QTest::newRow("approve") << QByteArray("POST") << QByteArray("/api/admin/storefront-homes/42/approve")
                             << QByteArray() << QByteArray(R"({"reviewNote":"approved"})") << home << kHomeResult;
    // Rejecting without a note still sends the key with null. The server can then not mistake it
    // for a request that has no body at all.
    QTest::newRow("reject") << QByteArray("POST") << QByteArray("/api/admin/storefront-homes/42/reject") << QByteArray()
                            << QByteArray(R"({"reviewNote":null})") << home << kHomeResult;
    QTest::newRow("disable") << QByteArray("POST") << QByteArray("/api/admin/storefront-homes/42/disable")
                             << QByteArray() << QByteArray(R"({"reviewNote":"off"})") << home << kHomeResult;
}

void TestStoresApi::adminStorefrontHomesApi()
{
    runEndpointRow();
}

void TestStoresApi::creatorSubscriptionControllerApi_data()
{
    addEndpointColumns();
    // The end date comes as milliseconds and stands for the same instant as the ISO text in
    // kSubscription, so both rows expect the same time in their summaries.
    QTest::newRow("getAccess") << QByteArray("GET") << QByteArray("/api/creator-subscriptions/products/7/access")
                               << QByteArray() << QByteArray()
                               << QByteArray(
                                      R"({"productId":7,"buyerId":1,"hasAccess":true,"validUntil":1717200000000})")
                               << "product=7 access=true until=2024-06-01 00:00:00.000Z";
    QTest::newRow("subscribe1") << QByteArray("POST") << QByteArray("/api/creator-subscriptions/products/7/subscribe")
                                << QByteArray() << QByteArray() << QByteArray(kSubscription) << kSubscriptionResult;
    // The sum starts with a QByteArray, since two plain character pointers cannot be added. The
    // second subscription has a status outside the vocabulary and no other member than its id, so
    // six of its parts print as null or its number, while the first item is unaffected by it.
    QTest::newRow("listMine1") << QByteArray("GET") << QByteArray("/api/creator-subscriptions/me") << QByteArray()
                               << QByteArray() << QByteArray("[") + kSubscription + R"(,{"id":4,"status":"PAUSED"}])"
                               << "subscriptions=2 " + kSubscriptionResult
                                      + " subscription=4 null order=null until=null renewals=null paid=null";
}

void TestStoresApi::creatorSubscriptionControllerApi()
{
    runEndpointRow();
}

void TestStoresApi::adminMarketplaceUiApi_data()
{
    addEndpointColumns();
    const QByteArray carousel = kCarousel;
    QTest::newRow("getProductListCarousel")
        << QByteArray("GET") << QByteArray("/api/admin/marketplace-ui/product-list-carousel") << QByteArray()
        << QByteArray() << carousel << kCarouselResult;
    // The only PATCH among the endpoint rows. The item to change is named by placementKey in the
    // body, not in the path, and the answer is the whole carousel as in the read operation.
    QTest::newRow("updateProductListCarouselItemStatus")
        << QByteArray("PATCH") << QByteArray("/api/admin/marketplace-ui/product-list-carousel/items/status")
        << QByteArray() << QByteArray(R"({"placementKey":"home-1","status":"DISABLED"})") << carousel
        << kCarouselResult;
    // The slash in "/games" is sent as \/, and the quotes in metadataJson are escaped because the
    // member is a string. startsAt was a local 08:00, which is 00:00 UTC eight hours behind. The
    // unset subtitle, image and end date are sent as nulls.
    QTest::newRow("upsertProductListCarouselItem")
        << QByteArray("PUT") << QByteArray("/api/admin/marketplace-ui/product-list-carousel/items") << QByteArray()
        << QByteArray(
               R"({"placementKey":"home-2","status":"ENABLED","placementType":"ACTIVITY_ENTRY","title":"Dice",)"
               R"("subtitle":null,"imageUrl":null,"actionType":"INTERNAL_PATH","actionValue":"\/games","priority":5,)"
               R"("startsAt":"2024-05-01T00:00:00.000Z","endsAt":null,"metadataJson":"{\"k\":1}"})")
        << carousel << kCarouselResult;
}

void TestStoresApi::adminMarketplaceUiApi()
{
    runEndpointRow();
}

void TestStoresApi::creatorContentControllerApi_data()
{
    addEndpointColumns();
    // The paging record is one value, its text form; no page or size key goes out.
    QTest::newRow("listPublished") << QByteArray("GET") << QByteArray("/api/creator-contents")
                                   << QByteArray(
                                          "productId=7&pageable=Pageable%5Bpage%3D0%2C+size%3D20%2C+sort%3D%5B%5D%5D")
                                   << QByteArray() << QByteArray(R"({"content":[)") + kContent + R"(,"x"],"last":true})"
                                   << "items=1 last=true " + kContentResult;
    // PODCAST is not among the known content types, so the type is null while the title, the
    // status and the date are kept. An older client can thus still show content of a kind it does
    // not know.
    QTest::newRow("getDetail")
        << QByteArray("GET") << QByteArray("/api/creator-contents/11") << QByteArray() << QByteArray()
        << QByteArray(R"({"id":11,"title":"Week 1","contentType":"PODCAST","status":"PUBLISHED",)"
                      R"("accessible":false,"publishedAt":0})")
        << "content=11 Week 1 null/PUBLISHED accessible=false published=1970-01-01 00:00:00.000Z";
}

void TestStoresApi::creatorContentControllerApi()
{
    runEndpointRow();
}

void TestStoresApi::sellerCreatorContentControllerApi_data()
{
    addEndpointColumns();
    const QByteArray content = kContent;
    // The fixture is wrapped in brackets here, because this operation answers with a bare array
    // and not with a page object that has a content member.
    QTest::newRow("listMine") << QByteArray("GET") << QByteArray("/api/seller/creator-contents") << QByteArray()
                              << QByteArray() << QByteArray("[") + content + "]"
                              << "contents=1 " + kContentResult;
    // An upsert without a title still carries "title": null.
    QTest::newRow("create") << QByteArray("POST") << QByteArray("/api/seller/creator-contents") << QByteArray()
                            << QByteArray(R"({"productId":7,"title":null,"summary":"intro","contentType":"ARTICLE",)"
                                          R"("body":null,"mediaUrl":null})")
                            << content << kContentResult;
    // Both rows post to the same base path; the id at the end is what makes this an update.
    // Members that are not given go out as null, the content type included.
    QTest::newRow("update") << QByteArray("POST") << QByteArray("/api/seller/creator-contents/11") << QByteArray()
                            << QByteArray(R"({"productId":7,"title":"Week 1","summary":null,"contentType":null,)"
                                          R"("body":null,"mediaUrl":"v.mp4"})")
                            << content << kContentResult;
    QTest::newRow("publish") << QByteArray("POST") << QByteArray("/api/seller/creator-contents/11/publish")
                             << QByteArray() << QByteArray() << content << kContentResult;
    // The answer is cut down to an id and a status to show that neither title, type, access flag
    // nor date is needed to decode it.
    QTest::newRow("archive") << QByteArray("POST") << QByteArray("/api/seller/creator-contents/11/archive")
                             << QByteArray() << QByteArray() << QByteArray(R"({"id":11,"status":"ARCHIVED"})")
                             << "content=11 null null/ARCHIVED accessible=null published=null";
}

void TestStoresApi::sellerCreatorContentControllerApi()
{
    runEndpointRow();
}

void TestStoresApi::reviewsApi_data()
{
    addEndpointColumns();
    // All fifteen keys; the local midnight goes out in UTC.
    QTest::newRow("searchReviews")
        << QByteArray("POST") << QByteArray("/api/reviews/search") << QByteArray()
        << QByteArray(R"({"page":0,"size":100,"startDate":null,"endDate":"2024-04-30T16:00:00.000Z","keyword":null,)"
                      R"("sortBy":null,"sortDirection":null,"reviewerId":null,"reviewedUserId":null,"productId":null,)"
                      R"("orderId":null,"minRating":null,"maxRating":null,"isAnonymous":null,"isReplied":null})")
        << QByteArray(R"({"totalElements":1,"content":[)") + kReview + "]}"
        << "total=1 reviews=1 1:ORD-9:5:thanks";
    // The answer is the bare word ok, which is not JSON. The row can only end in "done" because a
    // deletion does not decode what it gets back.
    QTest::newRow("deleteReview") << QByteArray("DELETE") << QByteArray("/api/reviews/8") << QByteArray()
                                  << QByteArray() << QByteArray("ok") << "done";
    // No comment is written as null, the anonymity flag as false.
    QTest::newRow("createReview") << QByteArray("POST") << QByteArray("/api/reviews/create") << QByteArray()
                                  << QByteArray(R"({"orderId":"ORD-9","rating":5,"comment":null,"isAnonymous":false})")
                                  << QByteArray(kReview) << "review=1 order=ORD-9 rating=5 replied=true";
    // One reviewIds pair per id, in order; the reply is one query component.
    QTest::newRow("batchReplyReviews") << QByteArray("POST") << QByteArray("/api/reviews/batch-reply")
                                       << QByteArray(
                                              "reviewIds=3&reviewIds=5&replyContent=Thanks+a+lot+%E8%AC%9D%E8%AC%9D")
                                       << QByteArray() << QByteArray() << "done";
    // The average arrives as the integer 4 and prints as 4.0, since it is held as a real. The
    // counts in the distribution stay whole, and 5 is listed ahead of 4 as on the wire.
    QTest::newRow("getReviewStatistics")
        << QByteArray("GET") << QByteArray("/api/reviews/statistics") << QByteArray() << QByteArray()
        << QByteArray(R"({"totalReviews":3,"averageRating":4,"ratingDistribution":{"5":2,"4":1},)"
                      R"("unrepliedReviews":1})")
        << "total=3 average=4.0 distribution={5: 2, 4: 1} unreplied=1";
}

void TestStoresApi::reviewsApi()
{
    runEndpointRow();
}

void TestStoresApi::promoCodesApi_data()
{
    addEndpointColumns();
    const QByteArray code = kPromoCode;
    QTest::newRow("getMyPromoCode") << QByteArray("GET") << QByteArray("/api/promo-codes/my-promo-code") << QByteArray()
                                    << QByteArray() << code << kPromoResult;
    // The unset description goes out as null beside the new name, so the body always has both keys
    // of the record. The path is the one used for reading; only the method tells the two apart.
    QTest::newRow("updateMyPromoCode") << QByteArray("PUT") << QByteArray("/api/promo-codes/my-promo-code")
                                       << QByteArray() << QByteArray(R"({"name":"Spring 2","description":null})")
                                       << code << kPromoResult;
    QTest::newRow("applyPromoCode") << QByteArray("POST") << QByteArray("/api/promo-codes/apply") << QByteArray()
                                    << QByteArray(R"({"code":null,"name":"Spring","description":"d"})") << code
                                    << kPromoResult;
    // The status comes first; the paging record is one value in its text form.
    QTest::newRow("searchPromoCodes")
        << QByteArray("GET") << QByteArray("/api/promo-codes/search")
        << QByteArray("status=PENDING&pageable=Pageable%5Bpage%3D0%2C+size%3D100%2C+sort%3D%5B%5D%5D") << QByteArray()
        << QByteArray(R"({"content":[)") + code + ",7]}"
        << "codes=1 SPRING";
    // The code is one path segment.
    QTest::newRow("reviewPromoCode") << QByteArray("POST") << QByteArray("/api/promo-codes/A%2FB/review")
                                     << QByteArray() << QByteArray(R"({"status":"REJECTED","reviewRemark":"dup"})")
                                     << code << kPromoResult;
    // The code is the last path segment. The answer is well-formed JSON of no known shape, and the
    // call still completes, because it is not matched against any record.
    QTest::newRow("deletePromoCode") << QByteArray("DELETE") << QByteArray("/api/promo-codes/SPRING") << QByteArray()
                                     << QByteArray() << QByteArray(R"({"any":"thing"})") << "done";
    // The entry 5 among the failures is no object and is skipped, while failureCount stays the 1
    // that the server sent. successCodes, a list of texts, would not be so lenient: a wrong item
    // there fails the whole record.
    QTest::newRow("batchReviewPromoCodes")
        << QByteArray("POST") << QByteArray("/api/promo-codes/batch-review") << QByteArray()
        << QByteArray(R"({"codes":["A","B"],"status":"APPROVED","reviewRemark":null})")
        << QByteArray(
               R"({"successCount":1,"failureCount":1,"successCodes":["A"],"failures":[{"code":"B","reason":"gone"},5]})")
        << "ok=1 failed=1 codes=[A] B:gone";
}

void TestStoresApi::promoCodesApi()
{
    runEndpointRow();
}

void TestStoresApi::defaultApiPosts_data()
{
    addEndpointColumns();
    // The decoded value is PostSearchParam[page=1, size=10, ...] with null for each unset member,
    // except for sortDirection, which has the default desc. In the answer the repeated a.png is
    // dropped, the status HIDDEN is unknown and becomes null, and the bare 4 is skipped, so two
    // posts are left.
    QTest::newRow("getStorePosts")
        << QByteArray("GET") << QByteArray("/api/posts/store/7")
        << QByteArray("param=PostSearchParam%5Bpage%3D1%2C+size%3D10%2C+startDate%3Dnull%2C+endDate%3Dnull%2C+"
                      "keyword%3Dnull%2C+sortBy%3Dnull%2C+sortDirection%3Ddesc%2C+storeId%3Dnull%2C+authorId%3Dnull%2C+"
                      "status%3Dnull%2C+category%3Dnull%2C+tag%3Dnull%2C+isFeatured%3Dnull%2C+isTop%3Dnull%5D")
        << QByteArray()
        << QByteArray(
               R"({"content":[{"id":1,"status":"PUBLISHED","tags":["new"],"imageUrls":["a.png","b.png","a.png"],)"
               R"("publishTime":0},{"id":2,"status":"HIDDEN"},4],"last":false})")
        << "posts=2 last=false 1:PUBLISHED:tags=[new]:images={a.png, b.png}:1970-01-01 00:00:00.000Z "
           "2:null:tags=[]:images={}:null";
    // The code is the text "200", not a number, and the free-form data object is printed with its
    // key and value.
    QTest::newRow("likePost1") << QByteArray("POST") << QByteArray("/api/posts/3/like") << QByteArray() << QByteArray()
                               << QByteArray(R"({"success":true,"code":"200","data":{"liked":true}})")
                               << "success=true code=200 data={liked: true}";
    // Here the code is the number 0. The member is text, so the number counts as no value and
    // prints as null; it is not turned into "0". The missing data member prints as null as well.
    QTest::newRow("unlikePost") << QByteArray("POST") << QByteArray("/api/posts/3/unlike") << QByteArray()
                                << QByteArray() << QByteArray(R"({"success":true,"code":0})")
                                << "success=true code=null data=null";
}

void TestStoresApi::defaultApiPosts()
{
    runEndpointRow();
}

// ---- endpoint behaviour --------------------------------------------------------------------------------------

void TestStoresApi::queryTextForms()
{
    // The post search read back by the server is the record's text form, dates in UTC with "Z".
    m_server->onJson("GET", "/api/posts/store/7", "{}");
    // The date is made with the UTC flag set, so its hour is the same in the text form, unlike the
    // local dates elsewhere. The keyword has an ampersand and a blank, the two characters that
    // would damage the query if the value were sent as it is.
    PostSearchParam param{.page = 2,
                          .size = 10,
                          .startDate = WireDateTime::fromFields(2024, 5, 1, 8, 0, 0, 0, 0, true),
                          .keyword = "a&b c",
                          .status = PostSearchParamStatusEnum::DRAFT,
                          .isTop = true};
    QVERIFY(runTask(DefaultApi(*m_client).getStorePosts(7, param)).ok());
    // The pairs are taken raw, split but not yet decoded. Decoding the whole query first would
    // bring the ampersand of the keyword back and make it look like a separator.
    const auto pairs = m_server->lastRequest().rawQueryPairs();
    // One pair proves that the ampersand in "a&b c" was encoded. Sent plainly, it would have cut
    // the value in two and given a second pair.
    QCOMPARE(pairs.size(), 1);
    QCOMPARE(pairs[0].first, QByteArray("param"));
    QCOMPARE(
        decodedQueryValue(pairs[0].second),
        QStringLiteral("PostSearchParam[page=2, size=10, startDate=2024-05-01 08:00:00.000Z, endDate=null, "
                       "keyword=a&b c, sortBy=null, sortDirection=desc, storeId=null, authorId=null, status=DRAFT, "
                       "category=null, tag=null, isFeatured=null, isTop=true]"));

    // Without a status only the paging record goes out; sort terms appear in list notation.
    m_server->onJson("GET", "/api/promo-codes/search", "{}");
    // The size is left out and prints as null, without a default being filled in. The sort term
    // holds a comma of its own and remains a single entry of the list.
    QVERIFY(runTask(PromoCodesApi(*m_client).searchPromoCodes(Pageable{.page = 1, .sort = {"createdAt,desc"}})).ok());
    const auto promo = m_server->lastRequest().rawQueryPairs();
    // The status argument was not given, so its key must be missing altogether. That differs from
    // JSON bodies, where an unset member is written as null.
    QCOMPARE(promo.size(), 1);
    QCOMPARE(promo[0].first, QByteArray("pageable"));
    QCOMPARE(decodedQueryValue(promo[0].second), QStringLiteral("Pageable[page=1, size=null, sort=[createdAt,desc]]"));

    // An empty id list sends no reviewIds at all.
    m_server->on("POST", "/api/reviews/batch-reply", CannedReply{.status = 200});
    // The empty braces are the list of ids. The answer has no body, which is enough for this
    // operation: it completes without a result.
    QVERIFY(runTask(ReviewsApi(*m_client).batchReplyReviews({}, "ok")).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("replyContent=ok"));

    // The public home takes the seller as text and still keeps it to one path segment.
    m_server->onJson("GET", "/api/storefront/home/4%2F2", "{}");
    QVERIFY(runTask(StorefrontHomeApi(*m_client).getPublished("4/2")).ok());
    // The path is compared in its encoded form. A decoded 4/2 would look like two segments and
    // hide the difference this check is after.
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/storefront/home/4%2F2"));
}

void TestStoresApi::emptyAndFailedAnswers()
{
    // An empty body, or 204 with a body, gives no result.
    m_server->on("GET", "/api/stores/my-store", CannedReply{.status = 200, .body = ""});
    // There are two layers in the outcome. store.value says that the call completed, and the
    // optional inside says whether an answer was decoded. Here the first is present and the second
    // is empty, which is not a failure.
    auto store = runTask(StoresApi(*m_client).getMyStore());
    QVERIFY(store.ok());
    QVERIFY(!store.value->has_value());
    // The body is a complete store, so only the status 204 can be the reason that no result comes
    // back. Registering the route again sets the answer for the next request.
    m_server->on("GET", "/api/stores/my-store", CannedReply{.status = 204, .body = kStore});
    store = runTask(StoresApi(*m_client).getMyStore());
    QVERIFY(store.ok());
    QVERIFY(!store.value->has_value());

    // 400 or more: ApiException with the status and the body text.
    m_server->on("GET", "/api/stores/42", CannedReply{.status = 404, .body = "no such store"});
    store = runTask(StoresApi(*m_client).getStoreBySellerId(42));
    // The error type is checked before errorAs is used, because the next lines follow the pointer
    // it returns. With another kind of error this line fails and the test ends before that.
    QVERIFY(store.failedWith<ApiException>());
    QCOMPARE(store.errorAs<ApiException>()->code(), 404);
    QCOMPARE(store.errorAs<ApiException>()->message(), QStringLiteral("no such store"));
    // On success the body of a deletion is ignored, but on a failure it is read and becomes the
    // message of the exception.
    m_server->on("DELETE", "/api/promo-codes/X", CannedReply{.status = 404, .body = "gone"});
    const auto deleted = runTask(PromoCodesApi(*m_client).deletePromoCode("X"));
    QVERIFY(deleted.failedWith<ApiException>());
    QCOMPARE(deleted.errorAs<ApiException>()->code(), 404);
    QCOMPARE(deleted.errorAs<ApiException>()->message(), QStringLiteral("gone"));
    m_server->on("POST", "/api/posts/3/like", CannedReply{.status = 404, .body = "no post"});
    // The body is plain text and not an envelope. Failing with ApiException and that very text
    // shows that the status is looked at before any decoding is tried.
    const auto like = runTask(DefaultApi(*m_client).likePost1(3));
    QVERIFY(like.failedWith<ApiException>());
    QCOMPARE(like.errorAs<ApiException>()->message(), QStringLiteral("no post"));

    // A list answer: no body is no list, an empty array an empty one.
    SellerCreatorContentControllerApi seller(*m_client);
    m_server->on("GET", "/api/seller/creator-contents", CannedReply{.status = 204});
    // mine is not const because it takes the outcome of the second request too. The two answers
    // are checked one after the other so that "no list" and "a list without items" are seen to
    // differ.
    auto mine = runTask(seller.listMine());
    QVERIFY(mine.ok());
    QVERIFY(!mine.value->has_value());
    m_server->onJson("GET", "/api/seller/creator-contents", "[]");
    mine = runTask(seller.listMine());
    QVERIFY(mine.ok());
    QVERIFY(mine.value->has_value());
    // The star opens the outcome and the arrow the optional list inside, which is why the line
    // before must have found a list.
    QVERIFY((*mine.value)->isEmpty());
    m_server->on("GET", "/api/admin/storefront-homes/reviewing", CannedReply{.status = 200});
    // The same rule for a 200 without a body as for the 204 above, on an operation of another
    // class.
    const auto queue = runTask(AdminStorefrontHomesApi(*m_client).listReviewing());
    QVERIFY(queue.ok());
    QVERIFY(!queue.value->has_value());

    // Bodyless POSTs carry an empty body, and likes complete on 204.
    m_server->on("POST", "/api/posts/3/unlike", CannedReply{.status = 204});
    const auto unlike = runTask(DefaultApi(*m_client).unlikePost(3));
    QVERIFY(unlike.ok());
    // The call is complete but there is no envelope, so a caller cannot read a success flag from
    // it and has to go by the outcome itself.
    QVERIFY(!unlike.value->has_value());
    QCOMPARE(m_server->lastRequest().body, QByteArray());
}

void TestStoresApi::undecodableAnswers()
{
    // A promo code without its code fails with the null-value error, not ApiException.
    m_server->onJson("GET", "/api/promo-codes/my-promo-code",
                     R"({"name":"n","status":"PENDING","applicantId":1,)"
                     R"("totalRegisteredUsers":0,"createdAt":0,"updatedAt":0})");
    // All the members a code needs are there except the code itself, so the failure can have only
    // one cause.
    const auto mine = runTask(PromoCodesApi(*m_client).getMyPromoCode());
    QVERIFY(mine.failedWith<NullCheckError>());
    // The two error types need to be told apart. A missing required member reaches the caller as
    // it was thrown, while some other decoding errors below are turned into ApiException with 500.
    QVERIFY(!mine.failedWith<ApiException>());

    // One code of three without createdAt fails the page; a page without content has no items.
    m_server->onJson(
        "GET", "/api/promo-codes/search",
        QByteArray(R"({"content":[)") + kPromoCode + "," + kPromoCode
            + R"(,{"code":"C","name":"n","status":"PENDING","applicantId":1,"totalRegisteredUsers":0,"updatedAt":0}]})");
    // Two complete codes come first, so the third is what fails the page. An entry that is an
    // object but incomplete is not skipped, in contrast to an entry that is no object.
    auto page = runTask(PromoCodesApi(*m_client).searchPromoCodes(Pageable{}));
    QVERIFY(page.failedWith<NullCheckError>());
    m_server->onJson("GET", "/api/promo-codes/search", R"({"totalElements":0})");
    page = runTask(PromoCodesApi(*m_client).searchPromoCodes(Pageable{}));
    QVERIFY(page.ok());
    // A page without a content member is no error. Its list is empty, so callers can loop over it
    // without asking whether it was sent.
    QVERIFY((*page.value)->content.isEmpty());

    // A review rated 5.0 fails the whole page.
    m_server->onJson(
        "POST", "/api/reviews/search",
        R"({"content":[{"id":1,"reviewerId":2,"reviewedUserId":3,"productId":4,"orderId":"o","rating":5.0,)"
        R"("isAnonymous":false,"isReplied":false,"createdAt":0,"updatedAt":0}]})");
    // The rating is a required whole number. 5.0 is a real and counts as no value, and for a
    // required member no value is an error.
    QVERIFY(runTask(ReviewsApi(*m_client).searchReviews(ReviewSearchParam{})).failedWith<NullCheckError>());

    // A paid amount that is no number: ApiException 500 from the decoder.
    m_server->onJson("POST", "/api/creator-subscriptions/products/7/subscribe", R"({"paidAmountUsdt":"abc"})");
    // The amount is text that cannot be read as a number. Decoded directly, the record throws
    // FormatException, as numbersGivenAsText shows; by way of the client it arrives as
    // ApiException.
    const auto sub = runTask(CreatorSubscriptionControllerApi(*m_client).subscribe1(7));
    QVERIFY(sub.failedWith<ApiException>());
    // The 500 does not come from the server. It is set on the client side for an answer that
    // arrived but could not be decoded, so a caller that looks at the code alone would take it for
    // a server failure.
    QCOMPARE(sub.errorAs<ApiException>()->code(), 500);
    QCOMPARE(sub.errorAs<ApiException>()->message(), QStringLiteral("Exception during deserialization."));

    // A list answer that is no array: ApiException 500, no suitable class.
    m_server->onJson("GET", "/api/seller/creator-contents", R"({"content":[]})");
    // The answer looks like a page, an object with a content list, while the operation expects the
    // bare array. It is not unwrapped, it fails.
    const auto list = runTask(SellerCreatorContentControllerApi(*m_client).listMine());
    QVERIFY(list.failedWith<ApiException>());
    QCOMPARE(list.errorAs<ApiException>()->code(), 500);

    // Malformed JSON is a format failure that is no ApiException.
    m_server->onJson("GET", "/api/posts/store/1", "{\"content\":");
    const auto posts = runTask(DefaultApi(*m_client).getStorePosts(1, PostSearchParam{}));
    // Two checks are needed because the exact type is not the point: the call must fail, and not
    // with the exception that carries an HTTP status.
    QVERIFY(posts.failed());
    QVERIFY(!posts.failedWith<ApiException>());

    // A Store inside a decoded value fails when a required member is missing.
    QVERIFY_THROWS_EXCEPTION(NullCheckError, ApiClient::fromJson(parse(R"({"id":1})"), QStringLiteral("Store")));
}

// ---- record quirks --------------------------------------------------------------------------------------------

void TestStoresApi::registryKnowsEveryRecord()
{
    // The names are fetched once and each expected name is then looked up. Further registered
    // names do no harm, since this test asks only whether its own are among them.
    const QStringList names = registeredRecordNames();
    int n = 0;
    for (const char *name : kStoresApiRecordNames) {
        QVERIFY2(names.contains(QLatin1String(name)), name);
        // Being listed and having a decoder are checked apart, so a name that is listed without a
        // decoder behind it would be found here. The name is passed as the message and shows which
        // record is at fault.
        QVERIFY2(findRecordDecoder(QString::fromLatin1(name)) != nullptr, name);
        ++n;
    }
    // Guards the list itself: the loop would also pass if an entry were lost from the array, and
    // the count catches that.
    QCOMPARE(n, 67);
    QVERIFY(!names.contains(QStringLiteral("StoreShippingCompany")));
    // An enumeration is no record and has no decoder under its name. It is read only as a member
    // of the record that holds it.
    QVERIFY(!names.contains(QStringLiteral("PostResponseStatusEnum")));
    // Records that no endpoint returns decode by name.
    const std::any guide = ApiClient::fromJson(parse(R"({"version":"2","snippets":{"platformProductList":"<list>"}})"),
                                               QStringLiteral("StorefrontHomeAuthoringGuideResponse"));
    // The pointer form of any_cast gives null for a wrong type where the other form throws, so the
    // next line can report it as a plain test failure before g is used.
    const auto *g = std::any_cast<StorefrontHomeAuthoringGuideResponse>(&guide);
    QVERIFY(g);
    QCOMPARE(g->snippets->platformProductList, std::optional<QString>(QStringLiteral("<list>")));
    const std::any list =
        ApiClient::fromJson(parse(R"([{"sellerId":1}])"), QStringLiteral("List<StorefrontHomeResponse>"));
    // A list decoded by name holds std::any entries, not StorefrontHomeResponse values. Whoever
    // decodes by name has to cast the list first and then each item.
    QCOMPARE(std::any_cast<QList<std::any>>(list).size(), 1);
}

void TestStoresApi::requiredFields_data()
{
    // The three columns are read back by these names in requiredFields, where the name and the
    // type must both match.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");
    // The raw text without braces; each Store row adds them. Keeping them out lets a row put
    // further members behind the required ones.
    const QByteArray store = kStoreRequired;
    QTest::newRow("Store twelve keys") << "Store"
                                       << "{" + store + "}" << true;
    // The replacement works on a fresh copy, so the rows do not influence each other. If the
    // pattern no longer matched, the text would stay complete, the record would decode and the row
    // would fail, which points to the changed constant.
    QTest::newRow("Store without orderCount")
        << "Store"
        << "{" + QByteArray(kStoreRequired).replace("\"orderCount\":0,", "") + "}" << false;
    // An unreadable date is no value. In an optional member that gives null, as updatedAt in kHome
    // shows, but here the member is required and the record fails.
    QTest::newRow("Store createdAt unparsable")
        << "Store"
        << "{" + QByteArray(kStoreRequired).replace("\"createdAt\":0", "\"createdAt\":\"soon\"") + "}" << false;
    // A member sent as null is treated like one that is missing; having the key is not enough.
    QTest::newRow("Store isActive null")
        << "Store"
        << "{" + QByteArray(kStoreRequired).replace("\"isActive\":true", "\"isActive\":null") + "}" << false;
    // totalSales is a plain real and does not accept a number in quotes, even one that could be
    // read without loss. Only the general number type, as used for paid amounts, does so.
    QTest::newRow("Store totalSales as text")
        << "Store"
        << "{" + QByteArray(kStoreRequired).replace("\"totalSales\":0", "\"totalSales\":\"0\"") + "}" << false;
    QTest::newRow("AdminStoreCreateParam without store")
        << "AdminStoreCreateParam" << QByteArray(R"({"ownerUserId":1})") << false;
    QTest::newRow("AdminStoreCreateParam owner as text")
        << "AdminStoreCreateParam" << QByteArray(R"({"ownerUserId":"1","store":{}})") << false;
    // An array is valid JSON but no object, so it counts as no store. The row sets this apart from
    // the empty object in the next one.
    QTest::newRow("AdminStoreCreateParam store array")
        << "AdminStoreCreateParam" << QByteArray(R"({"ownerUserId":1,"store":[]})") << false;
    // An empty object is enough for the nested store, since StoreCreateParam has no member that it
    // insists on. What the outer record needs is that the object is there.
    QTest::newRow("AdminStoreCreateParam complete")
        << "AdminStoreCreateParam" << QByteArray(R"({"ownerUserId":1,"store":{}})") << true;
    QTest::newRow("MarketplaceUiPlacementAdminRequest without actionType")
        << "MarketplaceUiPlacementAdminRequest" << QByteArray(R"({"status":"ENABLED"})") << false;
    // For a required enumeration an unknown word fails the record. The same word in an optional
    // member, such as the status of a subscription, only gives null.
    QTest::newRow("MarketplaceUiPlacementAdminRequest status outside")
        << "MarketplaceUiPlacementAdminRequest" << QByteArray(R"({"status":"PAUSED","actionType":"NONE"})") << false;
    QTest::newRow("MarketplaceUiPlacementStatusUpdateRequest without status")
        << "MarketplaceUiPlacementStatusUpdateRequest" << QByteArray(R"({"placementKey":"k"})") << false;
    QTest::newRow("CreatorContentUpsertRequest without productId")
        << "CreatorContentUpsertRequest" << QByteArray(R"({"title":"t"})") << false;
    QTest::newRow("Review comment absent") << "Review" << QByteArray(kReview) << true;
    // A required flag has no default. Leaving it out is an error and is not read as false, in
    // contrast to isAnonymous of ReviewCreateParam, which falls back to false.
    QTest::newRow("Review without isReplied")
        << "Review" << QByteArray(kReview).replace("\"isReplied\":true,", "") << false;
    // The pattern includes the quotes, so "ORD-9" becomes the number 9. A number is not converted
    // to text for an order id.
    QTest::newRow("Review orderId as number") << "Review" << QByteArray(kReview).replace("\"ORD-9\"", "9") << false;
    QTest::newRow("ReviewCreateParam without rating")
        << "ReviewCreateParam" << QByteArray(R"({"orderId":"o"})") << false;
    QTest::newRow("ReviewUpdateParam without id") << "ReviewUpdateParam" << QByteArray(R"({"rating":3})") << false;
    QTest::newRow("ReviewReplyParam without reply") << "ReviewReplyParam" << QByteArray(R"({"reviewId":3})") << false;
    // The catch-all is a member of the vocabulary with a wire text of its own, so a code that
    // carries exactly that text decodes.
    QTest::newRow("PromoCode catch-all status")
        << "PromoCode"
        << "{" + QByteArray(kPromoRequired) + R"(,"status":"unknown_default_open_api"})" << true;
    // An unknown word is not mapped to the catch-all. Apart from the status this row is equal to
    // the one above, so the word alone makes the difference.
    QTest::newRow("PromoCode status outside") << "PromoCode"
                                              << "{" + QByteArray(kPromoRequired) + R"(,"status":"EXPIRED"})" << false;
    QTest::newRow("PromoCode applicantId as text")
        << "PromoCode" << QByteArray(kPromoCode).replace("\"applicantId\":7", "\"applicantId\":\"7\"") << false;
    QTest::newRow("PromoCode without totalRegisteredUsers")
        << "PromoCode" << QByteArray(kPromoCode).replace("\"totalRegisteredUsers\":12,", "") << false;
    QTest::newRow("ReviewPromoCodeParam without status")
        << "ReviewPromoCodeParam" << QByteArray(R"({"reviewRemark":"r"})") << false;
    // The vocabulary is matched with its exact case: "approved" is as unknown as any other word.
    // The empty list of codes is accepted and is not the reason for the failure.
    QTest::newRow("BatchReviewPromoCodeParam status lower case")
        << "BatchReviewPromoCodeParam" << QByteArray(R"({"codes":[],"status":"approved"})") << false;
    QTest::newRow("PostCreateParam without storeId")
        << "PostCreateParam" << QByteArray(R"({"title":"t","content":"c"})") << false;
    // The counterpart of the row above. With storeId added, title, content and storeId are enough,
    // and publishNow takes its default.
    QTest::newRow("PostCreateParam complete")
        << "PostCreateParam" << QByteArray(R"({"title":"t","content":"c","storeId":1})") << true;
    QTest::newRow("PostUpdateParam id as text") << "PostUpdateParam" << QByteArray(R"({"id":"1"})") << false;
    // A record whose members are all optional decodes from an empty object, which lets a client
    // read a store from a server that sends less than expected.
    QTest::newRow("StoreResponseDTO empty") << "StoreResponseDTO" << QByteArray("{}") << true;
}

void TestStoresApi::requiredFields()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    // The text is parsed here and not in the decoder, so a row with a typing error in its JSON
    // stops with a parse error and cannot pass as a refused record.
    const Json value = Json::parse(json.toStdString());
    if (decodes) {
        const std::any decoded = ApiClient::fromJson(value, type);
        QVERIFY(decoded.has_value());
        // The return ends a row that must decode; whatever follows is for rows that must fail.
        return;
    }
    // The decoder by type name passes the failure on unwrapped.
    try {
        ApiClient::fromJson(value, type);
        // Reached only when the decoder accepted the text. QFAIL returns from the function and
        // throws nothing, so the handler below does not catch it.
        QFAIL("expected a failure");
    } catch (const NullCheckError &e) {
        // The log text starts with the type and a dot, for example "Store." for a missing
        // orderCount. The dot is part of the check, as without it the message of a
        // StoreCreateParam would also pass for a Store. An exception of another type is not caught
        // here and fails the row.
        QVERIFY2(e.message().rawLogText().startsWith(type + QLatin1Char('.')), qPrintable(e.message().rawLogText()));
    }
}

void TestStoresApi::vocabularies()
{
    // Thirteen carriers and the catch-all, the same in each of the five sister types.
    const QStringList carriers = {"BLACK_CAT",
                                  "HCT",
                                  "KERRY",
                                  "SF_EXPRESS",
                                  "HOME_DELIVERY_EXPRESS",
                                  "TAIWAN_HOME_DELIVERY",
                                  "PLATFORM_DELIVERY",
                                  "SEVEN_ELEVEN",
                                  "FAMILY_MART",
                                  "HILIFE",
                                  "OK_MART",
                                  "CHUNGHWA_POST",
                                  "OTHER",
                                  "unknown_default_open_api"};
    // The lists are compared with their order, so a carrier that was moved within one of the types
    // is reported as well as one that is missing.
    QCOMPARE(wireTexts<StoreResponseDTOSupportedShippingCompaniesEnum>(), carriers);
    QCOMPARE(wireTexts<StoreCreateParamSupportedShippingCompaniesEnum>(), carriers);
    QCOMPARE(wireTexts<StoreUpdateParamSupportedShippingCompaniesEnum>(), carriers);
    QCOMPARE(wireTexts<StoreShippingConfigParamSupportedShippingCompaniesEnum>(), carriers);
    QCOMPARE(wireTexts<AdminStoreUpdateParamSupportedShippingCompaniesEnum>(), carriers);
    // A value passes from a store to its update by its wire text.
    const auto shown = *StoreResponseDTO::fromJson(parse(R"({"supportedShippingCompanies":["HCT","KERRY"]})"));
    // The enumerations of two records are different types even when their words are the same, so
    // the list cannot simply be assigned and is rebuilt item by item.
    QList<StoreUpdateParamSupportedShippingCompaniesEnum> converted;
    // fromWireText gives an optional that is empty for an unknown word, and the star opens it
    // without a check. That holds here because the comparisons above have shown both types to have
    // the same words.
    for (const auto &c : shown.supportedShippingCompanies)
        converted.append(*StoreUpdateParamSupportedShippingCompaniesEnum::fromWireText(c.wireText()));
    QCOMPARE(converted, QList<StoreUpdateParamSupportedShippingCompaniesEnum>(
                            {StoreUpdateParamSupportedShippingCompaniesEnum::HCT,
                             StoreUpdateParamSupportedShippingCompaniesEnum::KERRY}));
    // Unknown carriers are dropped, a single text is no list.
    const auto update =
        *AdminStoreUpdateParam::fromJson(parse(R"({"supportedShippingCompanies":["SEVEN_ELEVEN","DHL","OTHER"]})"));
    // DHL is dropped from between the other two and their order is kept. The record does not tell
    // that something was left out.
    QCOMPARE(show(update.supportedShippingCompanies), QStringLiteral("[SEVEN_ELEVEN, OTHER]"));
    QVERIFY(StoreResponseDTO::fromJson(parse(R"({"supportedShippingCompanies":"SEVEN_ELEVEN"})"))
                ->supportedShippingCompanies.isEmpty());

    QCOMPARE(wireTexts<StoreProductSearchParamStatusEnum>(),
             QStringList({"ON_SALE", "OFF_SALE", "PENDING_REVIEW", "DELETED", "unknown_default_open_api"}));
    // The enumeration is written as its wire text, a plain JSON string, and not as a number or an
    // object.
    QCOMPARE(StoreProductSearchParam{.status = StoreProductSearchParamStatusEnum::OFF_SALE}.toJson()["status"],
             Json("OFF_SALE"));
    QCOMPARE(wireTexts<StorefrontHomeResponseStatusEnum>(),
             QStringList({"EMPTY", "DRAFT", "REVIEWING", "PUBLISHED", "DISABLED", "unknown_default_open_api"}));
    // A difference in case makes the status unknown, and the optional member is then empty while
    // the rest of the record is accepted.
    QVERIFY(!StorefrontHomeResponse::fromJson(parse(R"({"status":"published"})"))->status);
    // Only the literal text of the catch-all leads to the catch-all value. Code that wants to
    // handle unknown words must therefore look for an empty member, not for this value.
    QCOMPARE(
        StorefrontHomeResponse::fromJson(parse(R"({"status":"unknown_default_open_api"})"))->status,
        std::optional<StorefrontHomeResponseStatusEnum>(StorefrontHomeResponseStatusEnum::unknown_default_open_api));
    QCOMPARE(wireTexts<CreatorSubscriptionResponseStatusEnum>(),
             QStringList({"ACTIVE", "EXPIRED", "CANCELLED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<MarketplaceUiPlacementAdminResponseSurfaceEnum>(),
             QStringList({"PRODUCT_LIST", "unknown_default_open_api"}));
    // ROUTE, as used in the carousel fixture, is not in this list, which is why it comes out as
    // null there.
    QCOMPARE(wireTexts<ProductListCarouselItemActionTypeEnum>(),
             QStringList({"NONE", "INTERNAL_PATH", "EXTERNAL_URL", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<MarketplaceUiPlacementStatusUpdateRequestStatusEnum>(),
             QStringList({"ENABLED", "DISABLED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<CreatorContentUpsertRequestContentTypeEnum>(),
             QStringList({"ARTICLE", "VIDEO", "FILE", "LINK", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<CreatorContentResponseStatusEnum>(),
             QStringList({"DRAFT", "PUBLISHED", "ARCHIVED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<BatchReviewPromoCodeParamStatusEnum>(),
             QStringList({"PENDING", "APPROVED", "REJECTED", "DISABLED", "unknown_default_open_api"}));
    // HIDDEN is missing here, so a search cannot ask for it by enumeration. The words are in the
    // order of declaration.
    QCOMPARE(wireTexts<PostSearchParamStatusEnum>(),
             QStringList({"DRAFT", "PUBLISHED", "ARCHIVED", "unknown_default_open_api"}));
    // Draft with one capital is not DRAFT. The same exact match holds for the status of posts as
    // for the storefront home above.
    QVERIFY(!PostResponse::fromJson(parse(R"({"status":"Draft"})"))->status);

    // A carousel item outside its vocabularies keeps its other members; cached again, the field is null.
    const auto item =
        *ProductListCarouselItem::fromJson(parse(R"({"id":"x","type":"GAME_ENTRY","actionType":"ROUTE","title":"t"})"));
    // The type and the action are both unknown and both end up empty. The check of the title two
    // lines on shows that this did not cost the item its other members.
    QVERIFY(!item.type);
    QVERIFY(!item.actionType);
    QCOMPARE(item.title, std::optional<QString>(QStringLiteral("t")));
    // Writing the record loses the unknown words for good. GAME_ENTRY was dropped when the item
    // was read, so the cached copy holds null and cannot bring it back later.
    const Json cached = item.toJson();
    QVERIFY(cached["type"].is_null());
    QVERIFY(cached["actionType"].is_null());
}

void TestStoresApi::numbersGivenAsText()
{
    // Reals take integers; numbers in text are no reals and reals are no integers.
    const auto store = *StoreResponseDTO::fromJson(parse(R"({"id":7,"rating":5,"totalSales":"4.5","viewCount":3.0})"));
    QCOMPARE(store.id, std::optional<qint64>(7));
    // The integer 5 is widened to a real. The opposite does not happen: viewCount 3.0 stays empty
    // although it has no fraction.
    QCOMPARE(store.rating, std::optional<double>(5.0));
    // "4.5" is text, and totalSales is a plain real that does not look into texts.
    QVERIFY(!store.totalSales);
    QVERIFY(!store.viewCount);
    // Priority and interval are whole numbers, so a server that writes them with a decimal point
    // loses them without an error.
    QVERIFY(!ProductListCarouselItem::fromJson(parse(R"({"priority":10.0})"))->priority);
    QVERIFY(!ProductListCarousel::fromJson(parse(R"({"intervalMs":3000.0})"))->intervalMs);
    const auto sales = *SalesStats::fromJson(parse(R"({"totalSales":120,"averageOrderValue":"30"})"));
    QCOMPARE(sales.totalSales, std::optional<double>(120.0));
    QVERIFY(!sales.averageOrderValue);

    // General numbers read from text, compare equal to the number and are written as numbers.
    const auto fromText = *CreatorSubscriptionResponse::fromJson(parse(R"({"paidAmountUsdt":"12.50"})"));
    const auto fromNumber = *CreatorSubscriptionResponse::fromJson(parse(R"({"paidAmountUsdt":12.5})"));
    // The text "12.50" and the number 12.5 give equal values, so two answers that differ only in
    // that way make equal records.
    QCOMPARE(fromText.paidAmountUsdt, fromNumber.paidAmountUsdt);
    // Whatever form the amount came in, it is written as a number. The quotes and the trailing
    // zero of the original are not kept.
    QCOMPARE(fromText.toJson()["paidAmountUsdt"], Json(12.5));
    // Null is accepted and leaves the member empty. The line after it shows the contrast: text
    // that cannot be read as a number throws and does not count as no value.
    QVERIFY(!CreatorSubscriptionResponse::fromJson(parse(R"({"paidAmountUsdt":null})"))->paidAmountUsdt);
    QVERIFY_THROWS_EXCEPTION(FormatException,
                             CreatorSubscriptionResponse::fromJson(parse(R"({"paidAmountUsdt":"abc"})")));
    const auto dashboard =
        *SellerDashboardDto::fromJson(parse(R"({"totalRevenue":"99.90","avgRating":"4.5","last30DaysRevenue":7})"));
    // The three members look alike on the wire but follow two rules. totalRevenue is a general
    // number and accepts "99.90", while avgRating is a plain real and turns "4.5" into no value.
    QCOMPARE(show(dashboard.totalRevenue), QStringLiteral("99.9"));
    // A general number keeps the kind it came in: the integer 7 prints as 7, where a plain real
    // would print 7.0.
    QCOMPARE(show(dashboard.last30DaysRevenue), QStringLiteral("7"));
    QVERIFY(!dashboard.avgRating);
    QVERIFY_THROWS_EXCEPTION(FormatException, SellerDashboardDto::fromJson(parse(R"({"totalRevenue":"n/a"})")));
    // Currency totals are JSON numbers.
    QVERIFY_THROWS_EXCEPTION(TypeError, SalesStats::fromJson(parse(R"({"totalSalesByCurrency":{"USDT":"99.90"}})")));

    // An order id is text; a number there is no value.
    QVERIFY(!CreatorSubscriptionResponse::fromJson(parse(R"({"latestOrderId":991})"))->latestOrderId);
    // Review averages take whole numbers.
    QCOMPARE(ReviewStatisticsDTO::fromJson(parse(R"({"averageRating":4})"))->averageRating, std::optional<double>(4.0));
}

void TestStoresApi::dates()
{
    // Milliseconds are UTC and come back as ISO-8601 text in UTC; unparsable text is no value.
    const auto store = *StoreResponseDTO::fromJson(parse(R"({"createdAt":0,"updatedAt":"last week"})"));
    // The zero is a value and leads to the start of the epoch. updatedAt of the same record holds
    // words that are no time and stays empty, without an error.
    QVERIFY(store.createdAt->isUtc());
    QCOMPARE(store.createdAt->toIso8601String(), QStringLiteral("1970-01-01T00:00:00.000Z"));
    QVERIFY(!store.updatedAt);
    const auto home = *StorefrontHomeResponse::fromJson(parse(R"({"reviewedAt":1714552200123})"));
    // The last three digits of the count, 123, are the milliseconds. They are kept on the way out,
    // and the number has become text: the form of the input is not remembered.
    QCOMPARE(home.toJson()["reviewedAt"], Json("2024-05-01T08:30:00.123Z"));
    const auto placement =
        *MarketplaceUiPlacementAdminResponse::fromJson(parse(R"({"startsAt":0,"endsAt":"tomorrow"})"));
    QCOMPARE(placement.startsAt->toIso8601String(), QStringLiteral("1970-01-01T00:00:00.000Z"));
    QVERIFY(!placement.endsAt);

    // A time without zone is local and goes out as its UTC instant.
    const auto post = *PostResponse::fromJson(parse(R"({"createdAt":"2024-05-01T08:00:00"})"));
    // Without a Z or an offset the text is taken as local time and remembered as such. The next
    // line converts it: 08:00 local less eight hours is 00:00 UTC.
    QVERIFY(!post.createdAt->isUtc());
    QCOMPARE(post.toJson()["createdAt"], Json("2024-05-01T00:00:00.000Z"));
    const PromoCode code = *PromoCode::fromJson(parse(kPromoCode));
    const Json written = code.toJson();
    // Three dates came in two forms, as text and as milliseconds, and leave in one. The text also
    // gains the three decimals that the input did not have.
    QCOMPARE(written["createdAt"], Json("2024-05-01T08:30:00.000Z"));
    QCOMPARE(written["updatedAt"], Json("1970-01-01T00:00:00.000Z"));
    QCOMPARE(written["validTo"], Json("2024-05-01T08:30:00.000Z"));
    // The sub-millisecond part is kept in the text form.
    const auto precise = *PostResponse::fromJson(parse(R"({"topTime":"2024-05-01T08:30:00.123456Z"})"));
    // Six decimals are printed because the last three are not zero. Dates with whole milliseconds
    // print only three, as the other expected texts show.
    QCOMPARE(show(precise.topTime), QStringLiteral("2024-05-01 08:30:00.123456Z"));
}

void TestStoresApi::listsWithBadItems()
{
    // Pages and record lists skip items that are no objects.
    const auto stores = *PageStoreResponseDTO::fromJson(parse(R"({"content":[{"id":1},3,null]})"));
    // The number and the null are left out, so the size can be smaller than what was sent and an
    // index into the list is not an index into the JSON array.
    QCOMPARE(stores.content.size(), 1);
    QVERIFY(PagePostResponse::fromJson(parse(R"({"totalPages":1})"))->content.isEmpty());
    const auto guide = *StorefrontHomeAuthoringGuideResponse::fromJson(
        parse(R"({"requiredBlocks":["store-header",{"tag":"store-header"},null],"supportedActions":{"tag":"a"}})"));
    // A text and a null surround the only object, so the list has one entry, at index 0.
    QCOMPARE(guide.requiredBlocks.size(), 1);
    QCOMPARE(guide.requiredBlocks[0].tag, std::optional<QString>(QStringLiteral("store-header")));
    // supportedActions is a single object where a list is expected. It is not wrapped into a list
    // of one; the list is empty.
    QVERIFY(guide.supportedActions.isEmpty());
    QVERIFY(!guide.snippets);
    const auto carousel = *MarketplaceUiProductListCarouselAdminRequest::fromJson(
        parse(R"({"items":[{"status":"ENABLED","actionType":"NONE"},"x"]})"));
    // The surviving item has only status and actionType, the two members that a placement request
    // needs. An object without them would fail the whole request instead of being skipped.
    QCOMPARE(carousel.items.size(), 1);
    const auto batch = *BatchReviewResult::fromJson(parse(R"({"successCodes":["A"]})"));
    QVERIFY(batch.failures.isEmpty());
    // A list that was missing is written back as an empty array, so the output does not show
    // whether the key was there before.
    QCOMPARE(batch.toJson()["failures"], Json::array());

    // Lists of texts: a wrong item fails the record and what holds it.
    QVERIFY_THROWS_EXCEPTION(TypeError, PostResponse::fromJson(parse(R"({"tags":["a",1]})")));
    QVERIFY_THROWS_EXCEPTION(
        TypeError, PostCreateParam::fromJson(parse(R"({"title":"t","content":"c","storeId":1,"imageUrls":[null]})")));
    // The bad tag sits in the second post. Its error passes through the page, which skips only
    // entries that are no objects, so one wrong item in a list of texts costs the caller the whole
    // page.
    QVERIFY_THROWS_EXCEPTION(TypeError, PagePostResponse::fromJson(parse(R"({"content":[{"id":1},{"tags":[true]}]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError,
                             BatchReviewPromoCodeParam::fromJson(parse(R"({"codes":["A",2],"status":"PENDING"})")));
    QVERIFY_THROWS_EXCEPTION(TypeError,
                             StorefrontHomeValidationResponse::fromJson(parse(R"({"errors":[{"line":1}]})")));
    // A text in place of the whole list gives an empty list, and it is not split at the comma.
    // Only a wrong item inside a real list is an error.
    QVERIFY(PostResponse::fromJson(parse(R"({"tags":"a,b"})"))->tags.isEmpty());
    // The rating distribution holds whole numbers.
    QVERIFY_THROWS_EXCEPTION(TypeError, ReviewStatisticsDTO::fromJson(parse(R"({"ratingDistribution":{"5":"two"}})")));
    // An array where the map is expected gives an empty map. A wrong value inside a real map, as
    // in the line above, throws.
    QVERIFY(ReviewStatisticsDTO::fromJson(parse(R"({"ratingDistribution":[1,2]})"))->ratingDistribution.isEmpty());
}

void TestStoresApi::encodingWritesEveryKeyInOrder()
{
    // An empty store: 36 keys, all null but the carrier list.
    const Json store = StoreResponseDTO::fromJson(Json::object())->toJson();
    // A new member changes this count, so it has to be updated on purpose, along with the expected
    // bodies of the rows that list the keys.
    QCOMPARE(keysOf(store).size(), 36);
    QCOMPARE(keysOf(store).first(), QStringLiteral("id"));
    QCOMPARE(keysOf(store).last(), QStringLiteral("adminRemark"));
    // The carrier list is the only member that is never null, so it is compared with an empty
    // array and all others with null. The key is passed on as the message and names the member
    // that broke the rule.
    for (const auto &[key, value] : store.items())
        QVERIFY2(key == "supportedShippingCompanies" ? value == Json::array() : value.is_null(), key.c_str());
    // A Store written back carries its required values, never null.
    const Json order = Store::fromJson(parse((std::string("{") + kStoreRequired + "}").c_str()))->toJson();
    QCOMPARE(keysOf(order).size(), 38);
    QCOMPARE(order["totalSales"], Json(0.0));
    // The comparison with 0.0 would also hold for an integer 0, as the JSON library compares
    // numbers by value. This check makes sure that the total is written as a real although it was
    // read from the integer 0.
    QVERIFY(order["totalSales"].is_number_float());
    QCOMPARE(keysOf(order).last(), QStringLiteral("noReturnPolicy"));
    // The name suggests the same members as in StoreResponseDTO, but this record has no carrier
    // list, not even an empty one.
    QVERIFY(!order.contains("supportedShippingCompanies"));
    const Json summary = PublicStoreSummaryResponse::fromJson(parse(R"({"sellerId":12})"))->toJson();
    QCOMPARE(keysOf(summary).size(), 12);
    QCOMPARE(summary["sellerId"], Json(12));

    // Analytics sections are null or nested objects; the currency map is always written.
    QCOMPARE(jsonText(StoreAnalyticsDTO::fromJson(Json::object())->toJson()),
             QStringLiteral(R"({"salesStats":null,"productStats":null,"customerStats":null})"));
    // The section writes its map as {} and its other unset members as null, while a whole section
    // that is missing is null in the record around it.
    QCOMPARE(
        jsonText(SalesStats::fromJson(parse(R"({"totalOrders":2})"))->toJson()),
        QStringLiteral(R"({"totalSales":null,"totalSalesByCurrency":{},"totalOrders":2,"averageOrderValue":null})"));
    QCOMPARE(jsonText(StorefrontHomeValidationResponse::fromJson(Json::object())->toJson()),
             QStringLiteral(R"({"valid":null,"errors":[],"warnings":[],"normalizedHints":[]})"));
    QCOMPARE(jsonText(ReviewStatisticsDTO::fromJson(Json::object())->toJson()["ratingDistribution"]),
             QStringLiteral("{}"));
    // The text "none" was read as an empty list and is written as one, so a value of the wrong
    // kind does not survive a round trip.
    QCOMPARE(jsonText(ProductListCarousel::fromJson(parse(R"({"items":"none"})"))->toJson()["items"]),
             QStringLiteral("[]"));
    QCOMPARE(jsonText(BatchReviewPromoCodeParam{.status = BatchReviewPromoCodeParamStatusEnum::PENDING}.toJson()),
             QStringLiteral(R"({"codes":[],"status":"PENDING","reviewRemark":null})"));
    QCOMPARE(keysOf(PromoCode::fromJson(parse(kPromoCode))->toJson()).size(), 16);
    QCOMPARE(keysOf(PostResponse::fromJson(Json::object())->toJson()).size(), 26);
    // The number of keys does not depend on what is set: even a default-made record writes all of
    // them. The row searchStores1 spells the same twenty-six out.
    QCOMPARE(keysOf(AdminStoreSearchParam{}.toJson()).size(), 26);
    QCOMPARE(keysOf(AdminStoreUpdateParam{}.toJson()).size(), 24);
    QCOMPARE(keysOf(ReviewSearchParam{}.toJson()).size(), 15);

    // The account cache holds the carousel as written here: an absent member is null.
    const auto ui = *MarketplaceUiConfigResponse::fromJson(
        parse(R"({"productListCarousel":{"enabled":true,"items":[{"id":"a"}]}})"));
    // The item was sent with an id alone and is written with all eight of its keys. Readers of the
    // cached text can therefore rely on each key being there, though its value may be null.
    QCOMPARE(jsonText(ui.toJson()),
             QStringLiteral(
                 R"({"productListCarousel":{"enabled":true,"displayMode":null,"autoPlay":null,"intervalMs":null,)"
                 R"("items":[{"id":"a","type":null,"title":null,"subtitle":null,"imageUrl":null,"actionType":null,)"
                 R"("actionValue":null,"priority":null}]}})"));
    // A text where the carousel should be leaves it empty and does not fail the configuration.
    QVERIFY(!MarketplaceUiConfigResponse::fromJson(parse(R"({"productListCarousel":"off"})"))->productListCarousel);
}

void TestStoresApi::defaultsAndSets()
{
    // The post search sorts descending unless told otherwise; page and size stay unset.
    const auto search = *PostSearchParam::fromJson(Json::object());
    // The default is filled in when the key is missing from the JSON. The same holds for a record
    // made in code, which is checked two lines further on, so both ways give the same query text.
    QCOMPARE(search.sortDirection, std::optional<QString>(QStringLiteral("desc")));
    QVERIFY(!search.page);
    QCOMPARE(PostSearchParam{}.sortDirection, std::optional<QString>(QStringLiteral("desc")));
    // A value on the wire replaces the default. The direction is a plain text and not an
    // enumeration.
    QCOMPARE(PostSearchParam::fromJson(parse(R"({"sortDirection":"asc"})"))->sortDirection,
             std::optional<QString>(QStringLiteral("asc")));
    // A new post is not published unless asked; the flag is always written.
    const auto post = *PostCreateParam::fromJson(parse(R"({"title":"t","content":"c","storeId":1})"));
    QCOMPARE(post.publishNow, std::optional<bool>(false));
    // The flag was not in the input and is still written as false, not null, so the server need
    // not guess what a missing flag means.
    QCOMPARE(post.toJson()["publishNow"], Json(false));
    QVERIFY(post.tags.isEmpty());
    // A review is named unless asked.
    const auto review = *ReviewCreateParam::fromJson(parse(R"({"orderId":"o","rating":4})"));
    QCOMPARE(review.toJson()["isAnonymous"], Json(false));
    // Made directly in code and not decoded, to show that the default belongs to the record and
    // not to the decoder alone.
    const ReviewCreateParam made{.orderId = "o", .rating = 4};
    QCOMPARE(made.toJson()["isAnonymous"], Json(false));

    // Image sets drop repeats and keep the first order.
    const auto images = *PostResponse::fromJson(parse(R"({"imageUrls":["b.png","a.png","b.png"]})"));
    // The second b.png is dropped and the first keeps its place ahead of a.png, so the set is not
    // sorted. Tags, being a list, have no such rule.
    QCOMPARE(jsonText(images.toJson()["imageUrls"]), QStringLiteral(R"(["b.png","a.png"])"));
    QCOMPARE(jsonText(PostUpdateParam::fromJson(parse(R"({"id":1,"imageUrls":["x","x"]})"))->toJson()["imageUrls"]),
             QStringLiteral(R"(["x"])"));
    QVERIFY(PostResponse::fromJson(Json::object())->imageUrls.isEmpty());
}

void TestStoresApi::equalityAndTextForms()
{
    // Sister statistics records never equal each other in name or text.
    const Json counters = parse(R"({"totalPosts":3,"draftPosts":1})");
    // Both records are read from one JSON value, so any difference between them comes from the
    // types and not from the data.
    const auto storeStats = *StorePostStatistics::fromJson(counters);
    const auto userStats = *UserPostStatistics::fromJson(counters);
    QVERIFY(storeStats.toString().startsWith(QStringLiteral("StorePostStatistics[totalPosts=3, publishedPosts=null")));
    QVERIFY(userStats.toString().startsWith(QStringLiteral("UserPostStatistics[")));
    // The type name is part of the text form only. On the wire the two records cannot be told
    // apart, and a reader has to know which one it asked for.
    QCOMPARE(storeStats.toJson(), userStats.toJson());
    QCOMPARE(*StorePostStatistics::fromJson(storeStats.toJson()), storeStats);
    // Equal records must have equal hash codes, or a hashed container would hold both of two equal
    // records.
    QCOMPARE(StorePostStatistics::fromJson(storeStats.toJson())->hashCode(), storeStats.hashCode());

    // Reading back what was written gives an equal record.
    const auto store = *StoreResponseDTO::fromJson(parse(kStore));
    // The comparison is between two decoded records, not with the fixture. The carriers that
    // kStore has beyond the vocabulary were lost in the first reading, so the written JSON is not
    // the original text.
    QCOMPARE(*StoreResponseDTO::fromJson(store.toJson()), store);
    QVERIFY(store.toString().startsWith(QStringLiteral("StoreResponseDTO[id=5, name=Lamp House, description=null")));
    auto changed = store;
    // Works on a copy and needs a list that is not empty; two carriers of the fixture survive
    // decoding. Removing one makes the records differ, so the list takes part in the comparison.
    changed.supportedShippingCompanies.removeLast();
    QVERIFY(changed != store);
    const auto review = *Review::fromJson(parse(kReview));
    QCOMPARE(*Review::fromJson(review.toJson()), review);

    // The paging record prints as the server reads it.
    const Pageable pageable{.page = 0, .size = 100};
    // This is the text that appears percent-encoded in the promo code search row, where a blank
    // becomes a plus and each bracket, comma and equals sign a %XX byte. A change to the form
    // changes the requests.
    QCOMPARE(pageable.toString(), QStringLiteral("Pageable[page=0, size=100, sort=[]]"));
    // Nested records print in full.
    QCOMPARE(AdminStoreCreateParam{.ownerUserId = 1}.toString().left(55),
             QStringLiteral("AdminStoreCreateParam[ownerUserId=1, store=StoreCreateP"));
}

// Gives the program a main with a QCoreApplication and no GUI. The moc output is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStoresApi)
#include "tst_stores_api.moc"
