// The demand pool endpoints and records, over HTTP on loopback to the fake server, and the hand-written
// helpers beside them. Every fixture is wire JSON written by hand. Runs with TZ=Asia/Taipei (local times
// are eight hours ahead of UTC).
// JSON fixtures write "/" as "\/" after a colon: moc reads raw strings as plain ones and would take "//"
// for a comment, and they hold no apostrophes for the same reason.
#include "porlu/api/all_apis.h"
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/demand_support.h"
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

const char *kOffer =
    R"({"id":3,"demandId":42,"sellerId":9,"supplierId":null,"candidateProductTitle":"Console",)"
    R"("priceAmount":"19.90","priceCurrency":"USDT","shippingFeeAmount":2,"shippingFeeCurrency":"USDT",)"
    R"("totalEstimatedAmount":21.9,"stockStatus":"UNKNOWN","conditionType":"USED","status":"VISIBLE_TO_BUYER",)"
    R"("offerExpiresAt":"2024-06-01T00:00:00Z","riskScore":2,"recommendationScore":80,"recommendationLabel":"best",)"
    R"("convertedProductId":null,"convertedOrderId":"ORD-9"})";

// internalStructuredJson is a text whose content happens to be JSON, escaped inside the fixture.
// The record keeps it as text and does not decode it, so the summary ends in
// internal={"months":12}. This string is also used bare, without brackets, where listResults()
// needs JSON that is an object and not an array.
const char *kMissing = R"({"id":11,"demandId":42,"offerId":3,"buyerId":8,"missingRequirementType":"MISSING_WARRANTY",)"
                       R"("missingRequirementText":"Needs a year","severity":"HIGH","appliesToAllOffers":false,)"
                       R"("internalStructuredJson":"{\"months\":12}","createdAt":"2024-05-03T00:00:00Z"})";

// One status change, OPEN to HAS_OFFERS, made by an ADMIN. detailJson() nests it in a history
// list, registryKnowsEveryRecord() decodes it by type name, and listsAndNestedRecords() puts it
// between other items to check their order.
const char *kHistory =
    R"({"id":1,"demandId":42,"oldStatus":"OPEN","newStatus":"HAS_OFFERS","buyerMessage":"Offers in",)"
    R"("changedByType":"ADMIN","changedById":5,"createdAt":"2024-05-02T00:00:00Z"})";

// Builds the reply for demand 42 that most detail endpoints get. The offers list holds kOffer and
// a 7, the history list holds a text and kHistory; items that are no objects are dropped on
// reading, which is why kDetailResult counts offers=1 and history=1. createdAt is a count of
// milliseconds, 1714552200000, and reads as 2024-05-01 08:30 UTC.
QByteArray detailJson()
{
    // The first literal has to be a QByteArray, since two plain char pointers cannot be joined
    // with +. Everything after it is then appended from left to right.
    return QByteArray(R"({"id":42,"demandNo":"D-0042","title":"Retro console","description":"Boxed",)"
                      R"("sourceSearchKeyword":"retro console","normalizedKeyword":"retro console",)"
                      R"("sourceType":"SEARCH_ZERO_RESULT","category":"ELECTRONICS","productType":"PHYSICAL",)"
                      R"("status":"HAS_OFFERS","buyerFacingStatus":"OFFERS_READY","interestCount":3,"offerCount":2,)"
                      R"("visibleOfferCount":1,"matchedOrderId":"ORD-9","assignedAdminId":5,)"
                      R"("expiresAt":"2024-06-01T00:00:00Z","createdAt":1714552200000,"offers":[)")
           + kOffer + R"(,7],"missingRequirements":[)" + kMissing + R"(],"history":["junk",)" + kHistory + "]}";
}

// The viewer is WATCHING and the interest count is 3: joiningAListedDemand() starts from these two
// values and expects ACTIVE and 4, so changing them here changes that test as well as the
// searchOpen1 row.
const char *kSummary = R"({"id":42,"demandNo":"D-0042","title":"Retro console","sourceType":"MANUAL_BUYER_REQUEST",)"
                       R"("category":"ELECTRONICS","status":"OPEN","buyerFacingStatus":"SEARCHING","interestCount":3,)"
                       R"("visibleOfferCount":0,"createdAt":"2024-05-01T08:30:00Z","viewerInterestStatus":"WATCHING"})";

// The lowest total is given as the text "21.90" and comes back as the number 21.9, both in the
// getOpenDemand row and in numbersGivenAsText().
const char *kPublicDetail =
    R"({"id":42,"demandNo":"D-0042","title":"Retro console","description":"Boxed",)"
    R"("status":"HAS_OFFERS","buyerFacingStatus":"OFFERS_READY","interestCount":3,"visibleOfferCount":1,)"
    R"("viewerInterestStatus":"ACTIVE","lowestVisibleOfferTotalAmount":"21.90","lowestVisibleOfferCurrency":"USDT",)"
    R"("fastestDeliveryText":"3 days","recommendedVisibleOfferCount":1})";

// Wraps one row in a page. The content gets an extra "junk" item, which is dropped on reading, so
// summaries show rows=1. There is no pageable key, hence pageable=null, while sort is present with
// sorted false.
QByteArray pageOf(const QByteArray &row)
{
    return QByteArray(R"({"totalElements":1,"totalPages":1,"size":20,"content":[)") + row
           + R"(,"junk"],"number":0,"sort":{"empty":true,"sorted":false,"unsorted":true},"numberOfElements":1,)"
             R"("first":true,"last":true,"empty":false})";
}

// Every key of the search filter; the pages send paging and nothing else here.
const QByteArray kDemandApiSearchBody =
    R"({"page":0,"size":20,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
    R"("sortDirection":null,"status":null,"category":null,"productType":null})";

// What offerBody() must look like on the wire: all 17 keys in order, with null for the ones it
// leaves unset. reviseOffer and submitOffer send the same record, so both rows share this text.
const QByteArray kOfferBody =
    R"({"supplierId":null,"supplierRef":null,"candidateProductTitle":"Console",)"
    R"("candidateProductDescription":null,"candidateProductImageUrl":null,"sourceUrl":null,)"
    R"("priceAmount":19.9,"priceCurrency":"USDT","shippingFeeAmount":null,)"
    R"("shippingFeeCurrency":null,"estimatedDeliveryTime":null,"stockStatus":"IN_STOCK",)"
    R"("conditionType":"NEW","warrantyText":null,"returnPolicyText":null,"sellerNote":"boxed",)"
    R"("offerExpiresAt":null})";

// ---- running one endpoint and describing what it decoded --------------------------------------------------

QString offerSummary(const DemandOfferResponse &o)
{
    // All eight values go into a single arg() call, which replaces the markers in one pass; a
    // value that itself held a percent marker would not be filled in again.
    return QStringLiteral("offer=%1 demand=%2 price=%3 %4 total=%5 stock=%6 status=%7 order=%8")
        .arg(show(o.id), show(o.demandId), show(o.priceAmount), show(o.priceCurrency), show(o.totalEstimatedAmount),
             show(o.stockStatus), show(o.status), show(o.convertedOrderId));
}

// Condenses a demand to one line that can be compared as text. Lists are shown by their size,
// followed by details of the first offer and the first status change when there are any, so a row
// proves both that items were dropped and that the right one was kept.
QString detailSummary(const DemandDetailResponse &d)
{
    // The first arg() call fills %1 to %5, then each later call takes the lowest marker still
    // left, so the three sizes land in %6, %7 and %8 in the order of the calls. Reordering the
    // calls would silently swap the counts.
    QString out = QStringLiteral("demand=%1 %2 status=%3/%4 created=%5 offers=%6 missing=%7 history=%8")
                      .arg(show(d.id), show(d.demandNo), show(d.status), show(d.buyerFacingStatus), show(d.createdAt))
                      .arg(d.offers.size())
                      .arg(d.missingRequirements.size())
                      .arg(d.history.size());
    // An empty list may not be indexed, so the detail is added just when there is an item. A reply
    // of {} therefore ends after history=0.
    if (!d.offers.isEmpty())
        out += QStringLiteral(" first=%1@%2").arg(show(d.offers[0].id), show(d.offers[0].priceAmount));
    // Reads as old status, ">", new status, and who made the change: OPEN>HAS_OFFERS by ADMIN for
    // kHistory.
    if (!d.history.isEmpty())
        out += QStringLiteral(" change=%1>%2 by %3")
                   .arg(show(d.history[0].oldStatus), show(d.history[0].newStatus), show(d.history[0].changedByType));
    return out;
}

// Serves the single record of addMissingRequirement directly and the list endpoints through
// missingListSummary(), so one expected text, kMissingResult, fits both.
QString missingSummary(const DemandMissingRequirementResponse &m)
{
    return QStringLiteral("missing=%1 %2 %3 all=%4 internal=%5")
        .arg(show(m.id), show(m.missingRequirementType), show(m.severity), show(m.appliesToAllOffers),
             show(m.internalStructuredJson));
}

// Starts with the item count, then appends one summary per item with a blank before it. An empty
// list gives just items=0.
QString missingListSummary(const QList<DemandMissingRequirementResponse> &list)
{
    QString out = QStringLiteral("items=%1").arg(list.size());
    for (const auto &m : list)
        out += QLatin1Char(' ') + missingSummary(m);
    return out;
}

// Summarises a page of full demands for the three searches that return them, myDemands, searchOpen
// and search. The rows are described by detailSummary(), so the expected text is the page part
// followed by kDetailResult.
QString detailPageSummary(const PageDemandDetailResponse &p)
{
    // rows counts the decoded content and not totalElements, so the two can differ. A page without
    // a sort record and a sort record without a sorted value both print sorted=null.
    QString out = QStringLiteral("total=%1 rows=%2 sorted=%3 pageable=%4")
                      .arg(show(p.totalElements))
                      .arg(p.content.size())
                      .arg(p.sort ? show(p.sort->sorted) : QStringLiteral("null"), p.pageable ? "set" : "null");
    for (const auto &d : p.content)
        out += QLatin1Char(' ') + detailSummary(d);
    return out;
}

// The expected summary of detailJson(). The price text "19.90" shows as 19.9 because it was read
// as a number, and the creation time is printed in UTC, untouched by the local zone the test runs
// in.
const QString kDetailResult = "demand=42 D-0042 status=HAS_OFFERS/OFFERS_READY created=2024-05-01 08:30:00.000Z "
                              "offers=1 missing=1 history=1 first=3@19.9 change=OPEN>HAS_OFFERS by ADMIN";
// The expected summary of kOffer. Its price came as text and its total as a JSON number, yet both
// print alike. stock=UNKNOWN is a real stock value here and not a sign of a failed read.
const QString kOfferResult =
    "offer=3 demand=42 price=19.9 USDT total=21.9 stock=UNKNOWN status=VISIBLE_TO_BUYER order=ORD-9";
// The quotes inside internal= are those of the decoded text: the backslashes of the fixture are
// gone after the JSON was parsed.
const QString kMissingResult = "missing=11 MISSING_WARRANTY HIGH all=false internal={\"months\":12}";

// Sets the paging and leaves the eight filters unset. They are written as null and not left out,
// which gives exactly kDemandApiSearchBody.
DemandSearchParam firstPage()
{
    // Designated initialisers must follow the order in which the members are declared, and members
    // not named keep their defaults. The same holds for the other records built this way below.
    return DemandSearchParam{.page = 0, .size = 20};
}

// The record behind kOfferBody. Price and currency are required by this type; the other four
// values are optional extras, and the remaining eleven members are sent as null.
DemandOfferCreateRequest offerBody()
{
    return DemandOfferCreateRequest{.candidateProductTitle = "Console",
                                    .priceAmount = Number(19.9),
                                    .priceCurrency = DemandOfferCreateRequestPriceCurrencyEnum::USDT,
                                    .stockStatus = DemandOfferCreateRequestStockStatusEnum::IN_STOCK,
                                    .conditionType = DemandOfferCreateRequestConditionTypeEnum::NEW,
                                    .sellerNote = "boxed"};
}

using Invoker = EndpointInvoker;

// Maps an endpoint name to a function that calls it with fixed arguments and returns the decoded
// result as text. The names are the same as the row names in the three _data() functions, so a new
// endpoint needs an entry here and a row there. One table serves three classes: a repeated name
// would be dropped by std::map without a word, which is why similar operations need distinct names
// such as missingRequirements and missingRequirements1.
const std::map<QByteArray, Invoker> &demandApiInvokers()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for all later rows.
    static const std::map<QByteArray, Invoker> table = {
        // DemandPoolApi
        {"addMissingRequirement",
         [](ApiClient &c) {
             // Sets all five members. appliesToAllOffers is false on purpose of the comparison:
             // the body must carry false, which is a different answer from the null of an unset
             // value.
             DemandMissingRequirementCreateRequest body{
                 .offerId = 3,
                 .missingRequirementType =
                     DemandMissingRequirementCreateRequestMissingRequirementTypeEnum::MISSING_WARRANTY,
                 .missingRequirementText = "Needs a year",
                 .severity = DemandMissingRequirementCreateRequestSeverityEnum::HIGH,
                 .appliesToAllOffers = false};
             // The api object is a temporary that lives until the end of the whole statement, so
             // it outlasts the task that runTask() drives to its result. The same pattern is used
             // throughout the table.
             return describe(runTask(DemandPoolApi(c).addMissingRequirement(42, body)), missingSummary);
         }},
        {"cancelInterest",
         [](ApiClient &c) { return describe(runTask(DemandPoolApi(c).cancelInterest(42)), detailSummary); }},
        {"createDemand",
         [](ApiClient &c) {
             // Seven of the thirteen members are set; the other six must show up as null in the
             // body expected by the createDemand row.
             DemandCreateRequest body{.title = "Retro console",
                                      .description = "Boxed",
                                      .sourceType = DemandCreateRequestSourceTypeEnum::MANUAL_BUYER_REQUEST,
                                      .productType = DemandCreateRequestProductTypeEnum::PHYSICAL,
                                      .quantity = 2,
                                      .budgetAmount = Number(12.5),
                                      .budgetCurrency = DemandCreateRequestBudgetCurrencyEnum::USDT};
             return describe(runTask(DemandPoolApi(c).createDemand(body)), detailSummary);
         }},
        {"getDemand", [](ApiClient &c) { return describe(runTask(DemandPoolApi(c).getDemand(42)), detailSummary); }},
        {"getOpenDemand",
         [](ApiClient &c) {
             // No other endpoint in this table returns this record, so its summary is written in
             // place. It shows the values that concern the viewer and the best visible offers,
             // which the full detail summary lacks.
             return describe(runTask(DemandPoolApi(c).getOpenDemand(42)), [](const DemandPublicDetailResponse &d) {
                 return QStringLiteral("open=%1 %2 viewer=%3 lowest=%4 %5 fastest=%6 recommended=%7")
                     .arg(show(d.id), show(d.status), show(d.viewerInterestStatus),
                          show(d.lowestVisibleOfferTotalAmount), show(d.lowestVisibleOfferCurrency),
                          show(d.fastestDeliveryText), show(d.recommendedVisibleOfferCount));
             });
         }},
        {"joinDemand",
         [](ApiClient &c) {
             // A budget currency without an amount: the record does not tie the two together, so
             // the body carries "budgetAmount":null next to "budgetCurrency":"TWD".
             DemandJoinRequest body{
                 .quantity = 1, .budgetCurrency = DemandJoinRequestBudgetCurrencyEnum::TWD, .buyerNote = "me too"};
             return describe(runTask(DemandPoolApi(c).joinDemand(42, body)), detailSummary);
         }},
        {"myDemands",
         [](ApiClient &c) { return describe(runTask(DemandPoolApi(c).myDemands(firstPage())), detailPageSummary); }},
        {"searchOpen1",
         [](ApiClient &c) {
             // The public search returns summary rows and not full demands, so it has its own
             // text: for kSummary a row reads 42:OPEN:SEARCHING:interest=3:viewer=WATCHING, with
             // the demand status before the buyer-facing one.
             return describe(
                 runTask(DemandPoolApi(c).searchOpen1(firstPage())), [](const PageDemandPublicSummaryResponse &p) {
                     QString out = QStringLiteral("total=%1 rows=%2").arg(show(p.totalElements)).arg(p.content.size());
                     for (const auto &s : p.content)
                         out += QStringLiteral(" %1:%2:%3:interest=%4:viewer=%5")
                                    .arg(show(s.id), show(s.status), show(s.buyerFacingStatus), show(s.interestCount),
                                         show(s.viewerInterestStatus));
                     return out;
                 });
         }},
        {"selectOffer",
         [](ApiClient &c) { return describe(runTask(DemandPoolApi(c).selectOffer(7, 3)), offerSummary); }},
        // SellerDemandPoolApi
        {"missingRequirements",
         [](ApiClient &c) {
             return describe(runTask(SellerDemandPoolApi(c).missingRequirements(42)), missingListSummary);
         }},
        {"reviseOffer",
         [](ApiClient &c) {
             // Demand id 7 and offer id 3 differ so that a mix-up would show in the path, as
             // demands/3/offers/7. With equal ids the row would pass either way.
             return describe(runTask(SellerDemandPoolApi(c).reviseOffer(7, 3, offerBody())), offerSummary);
         }},
        {"searchOpen",
         [](ApiClient &c) {
             return describe(runTask(SellerDemandPoolApi(c).searchOpen(firstPage())), detailPageSummary);
         }},
        {"submitOffer",
         [](ApiClient &c) {
             return describe(runTask(SellerDemandPoolApi(c).submitOffer(42, offerBody())), offerSummary);
         }},
        // AdminDemandPoolApi
        {"detail", [](ApiClient &c) { return describe(runTask(AdminDemandPoolApi(c).detail(42)), detailSummary); }},
        {"linkProduct",
         [](ApiClient &c) {
             // Naming the offer is optional here, the product is not: requiredFields_data() has
             // the case of a link without a product.
             return describe(runTask(AdminDemandPoolApi(c).linkProduct(
                                 42, DemandLinkProductRequest{.productId = 77, .offerId = 3})),
                             detailSummary);
         }},
        {"missingRequirements1",
         [](ApiClient &c) {
             return describe(runTask(AdminDemandPoolApi(c).missingRequirements1(42)), missingListSummary);
         }},
        {"reviewOffer",
         [](ApiClient &c) {
             // Leaves adminNote and recommendationScore unset, so the row checks nulls between set
             // values and not just at the end of the body.
             DemandOfferReviewRequest body{.status = DemandOfferReviewRequestStatusEnum::RECOMMENDED,
                                           .buyerFacingNote = "Good match",
                                           .riskScore = 1,
                                           .recommendationLabel = "best"};
             return describe(runTask(AdminDemandPoolApi(c).reviewOffer(7, 3, body)), offerSummary);
         }},
        {"search",
         [](ApiClient &c) { return describe(runTask(AdminDemandPoolApi(c).search(firstPage())), detailPageSummary); }},
        {"updateStatus",
         [](ApiClient &c) {
             // Local midnight in Taipei is the afternoon before in UTC.
             DemandStatusUpdateRequest body{.status = DemandStatusUpdateRequestStatusEnum::CLOSED_BY_PLATFORM,
                                            .buyerMessage = "Sorry",
                                            .closedReason = "duplicate",
                                            .expiresAt = WireDateTime::fromFields(2024, 6, 1)};
             return describe(runTask(AdminDemandPoolApi(c).updateStatus(42, body)), detailSummary);
         }},
    };
    return table;
}

// ---- records by type name ----------------------------------------------------------------------------------

const char *const kDemandApiRecordNames[] = {"DemandCreateRequest",
                                             "DemandDetailResponse",
                                             "DemandJoinRequest",
                                             "DemandLinkProductRequest",
                                             "DemandMissingRequirementCreateRequest",
                                             "DemandMissingRequirementResponse",
                                             "DemandOfferCreateRequest",
                                             "DemandOfferResponse",
                                             "DemandOfferReviewRequest",
                                             "DemandPrefill",
                                             "DemandPublicDetailResponse",
                                             "DemandPublicSummaryResponse",
                                             "DemandSearchParam",
                                             "DemandStatusHistoryResponse",
                                             "DemandStatusUpdateRequest",
                                             "PageDemandDetailResponse",
                                             "PageDemandPublicSummaryResponse"};

// Shared by the three status types compared in vocabularies(): those of the detail record, the old
// status of a history entry and the search filter. The comparison covers order as well as content,
// so moving an entry fails it too.
const QStringList kDemandStatuses = {"OPEN",
                                     "SOURCING",
                                     "HAS_OFFERS",
                                     "BUYER_DECISION_PENDING",
                                     "BUYER_SELECTED_OFFER",
                                     "MATCHED",
                                     "COMPLETED",
                                     "CLOSED_BY_PLATFORM",
                                     "CLOSED_EXPIRED",
                                     "CLOSED_MERGED",
                                     "CANCELLED",
                                     "unknown_default_open_api"};

} // namespace

// QtTest calls the private slots by name: init() and cleanup() around each test function and each
// data row, and a function ending in _data() once before its partner to fill the rows. The
// endpoint tests compare what was sent and what was decoded against those rows, the others talk to
// the server or to the records directly. The class is declared in a .cpp, so the moc output has to
// be included at the very end.
class TestDemandApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Gives each test and each data row a new server and client. Canned replies and default
    // headers, such as the Authorization one set in bodylessPostsAndIds(), thus cannot leak into
    // the next.
    void init();
    void cleanup();

    // One data-driven test per endpoint class.
    void demandPoolApi_data();
    // Runs once per row, nine in all, one for each DemandPoolApi entry of demandApiInvokers().
    void demandPoolApi();
    void sellerDemandPoolApi_data();
    // Four rows, for the seller side of the pool.
    void sellerDemandPoolApi();
    void adminDemandPoolApi_data();
    // Six rows, for the administration side of the pool.
    void adminDemandPoolApi();

    // Endpoint behaviour beyond the happy path.
    void classesHoldTheirClient();
    void bodylessPostsAndIds();
    // Covers how the HTTP status and an empty body are told apart: no value, failure or success.
    void statusHandling();
    void listResults();
    void undecodableBodies();

    // Record quirks.
    void registryKnowsEveryRecord();
    void requiredFields_data();
    // Decodes by type name, one row per input, and sorts the result into ok, null or format.
    void requiredFields();
    void vocabularies();
    void numbersGivenAsText();
    void dates();
    void listsAndNestedRecords();
    void encodingWritesEveryKeyInOrder();
    void equalityHashAndText();

    // Hand-written helpers.
    void offerTotals();
    void joiningAListedDemand();

private:
    // Declared under plain private and not among the slots, since QtTest would otherwise run it as
    // a test of its own, without any row data.
    void runEndpointRow();

    // Declared before the client, so that if the members are destroyed with the object the client
    // still goes first, the same order as in cleanup().
    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<ApiClient> m_client;
};

void TestDemandApi::init()
{
    m_server = std::make_unique<FakeMarketplaceServer>();
    // QVERIFY returns from the function when it fails, so no client is made for a server that does
    // not listen.
    QVERIFY(m_server->listen());
    m_client = apiClientOf(*m_server);
}

void TestDemandApi::cleanup()
{
    // The client goes before the server it talks to. Calling reset() on an empty pointer does
    // nothing, so this also works when init() stopped halfway.
    m_client.reset();
    m_server.reset();
}

// ---- endpoint classes ---------------------------------------------------------------------------------------

void TestDemandApi::runEndpointRow()
{
    // The full name is needed: inside this class the plain name finds the member function itself,
    // which takes no arguments, and the call would not compile.
    porlu::test::runEndpointRow(demandApiInvokers(), *m_server, *m_client);
}

void TestDemandApi::demandPoolApi_data()
{
    // No demand pool operation sends a query (the query column stays empty): the filter travels in the body.
    addEndpointColumns();
    // Built once and put into several rows. QByteArray shares its data between copies, so the rows
    // do not each hold their own text.
    const QByteArray detail = detailJson();
    QTest::newRow("addMissingRequirement")
        << QByteArray("POST") << QByteArray("/api/demands/42/missing-requirements") << QByteArray()
        << QByteArray(
               R"({"offerId":3,"missingRequirementType":"MISSING_WARRANTY","missingRequirementText":"Needs a year",)"
               R"("severity":"HIGH","appliesToAllOffers":false})")
        << QByteArray(kMissing) << kMissingResult;
    // Columns run method, path, query, body sent, reply, expected summary. The QByteArray() around
    // the texts is needed, because QtTest stores a bare char pointer as a QString, which does not
    // fit a QByteArray column; in the last column that is just what is wanted.
    QTest::newRow("cancelInterest") << QByteArray("POST") << QByteArray("/api/demands/42/cancel-interest")
                                    << QByteArray() << QByteArray() << detail << kDetailResult;
    // The body lists all thirteen keys. Leaving an unset one out of this text would fail the row,
    // since the record writes it as null.
    QTest::newRow("createDemand")
        << QByteArray("POST") << QByteArray("/api/demands") << QByteArray()
        << QByteArray(
               R"({"title":"Retro console","description":"Boxed","sourceSearchKeyword":null,"sourceSearchLogId":null,)"
               R"("sourceType":"MANUAL_BUYER_REQUEST","category":null,"productType":"PHYSICAL","quantity":2,)"
               R"("budgetAmount":12.5,"budgetCurrency":"USDT","buyerNote":null,"bountyAmount":null,"bountyCurrency":null})")
        << detail << kDetailResult;
    QTest::newRow("getDemand") << QByteArray("GET") << QByteArray("/api/demands/42") << QByteArray() << QByteArray()
                               << detail << kDetailResult;
    // Same id as getDemand but another path and another record: the public view under open/, with
    // lowest=21.9 read from the text "21.90".
    QTest::newRow("getOpenDemand") << QByteArray("GET") << QByteArray("/api/demands/open/42") << QByteArray()
                                   << QByteArray() << QByteArray(kPublicDetail)
                                   << "open=42 HAS_OFFERS viewer=ACTIVE lowest=21.9 USDT fastest=3 days recommended=1";
    // The body is that of a join, but the reply is the whole demand, so the expected text is again
    // kDetailResult.
    QTest::newRow("joinDemand")
        << QByteArray("POST") << QByteArray("/api/demands/42/join") << QByteArray()
        << QByteArray(R"({"quantity":1,"budgetAmount":null,"budgetCurrency":"TWD","buyerNote":"me too",)"
                      R"("bountyAmount":null,"bountyCurrency":null})")
        << detail << kDetailResult;
    // A search although it only reads, so it is a POST with the filter as its body. The text
    // before kDetailResult describes the page: one row left after the "junk" item was dropped.
    QTest::newRow("myDemands") << QByteArray("POST") << QByteArray("/api/demands/my/search") << QByteArray()
                               << kDemandApiSearchBody << pageOf(detail)
                               << "total=1 rows=1 sorted=false pageable=null " + kDetailResult;
    // The filter is the same as for myDemands, but the rows are public summaries, so kSummary goes
    // into the page and not the full detail.
    QTest::newRow("searchOpen1") << QByteArray("POST") << QByteArray("/api/demands/open/search") << QByteArray()
                                 << kDemandApiSearchBody << pageOf(kSummary)
                                 << "total=1 rows=1 42:OPEN:SEARCHING:interest=3:viewer=WATCHING";
    // Two ids in the path and no body. The reply is the chosen offer alone and not the demand it
    // belongs to.
    QTest::newRow("selectOffer") << QByteArray("POST") << QByteArray("/api/demands/7/offers/3/select") << QByteArray()
                                 << QByteArray() << QByteArray(kOffer) << kOfferResult;
}

void TestDemandApi::demandPoolApi()
{
    runEndpointRow();
}

void TestDemandApi::sellerDemandPoolApi_data()
{
    addEndpointColumns();
    // The second item shows how gaps are read. It has no appliesToAllOffers and no internal text,
    // and its severity CRITICAL is not in the severity list; all three print as null, yet the item
    // itself is kept and counted in items=2.
    QTest::newRow("missingRequirements")
        << QByteArray("GET") << QByteArray("/api/seller/demands/42/missing-requirements") << QByteArray()
        << QByteArray()
        << QByteArray("[") + kMissing + R"(,{"id":12,"missingRequirementType":"PRICE_TOO_HIGH","severity":"CRITICAL"}])"
        << "items=2 " + kMissingResult + " missing=12 PRICE_TOO_HIGH null all=null internal=null";
    // The demand id is put in before the offer id.
    QTest::newRow("reviseOffer") << QByteArray("POST") << QByteArray("/api/seller/demands/7/offers/3/revision")
                                 << QByteArray() << kOfferBody << QByteArray(kOffer) << kOfferResult;
    // Sellers search the open demands as well, but get full demand records here, where searchOpen1
    // gives buyers the short public rows.
    QTest::newRow("searchOpen") << QByteArray("POST") << QByteArray("/api/seller/demands/open/search") << QByteArray()
                                << kDemandApiSearchBody << pageOf(detailJson())
                                << "total=1 rows=1 sorted=false pageable=null " + kDetailResult;
    // The body equals that of reviseOffer; the path differs, as a first offer has no offer id yet
    // and names the demand alone.
    QTest::newRow("submitOffer") << QByteArray("POST") << QByteArray("/api/seller/demands/42/offers") << QByteArray()
                                 << kOfferBody << QByteArray(kOffer) << kOfferResult;
}

void TestDemandApi::sellerDemandPoolApi()
{
    runEndpointRow();
}

void TestDemandApi::adminDemandPoolApi_data()
{
    addEndpointColumns();
    const QByteArray detail = detailJson();
    QTest::newRow("detail") << QByteArray("GET") << QByteArray("/api/admin/demands/42") << QByteArray() << QByteArray()
                            << detail << kDetailResult;
    // buyerMessage was never set and is still in the body as null.
    QTest::newRow("linkProduct") << QByteArray("POST") << QByteArray("/api/admin/demands/42/link-product")
                                 << QByteArray() << QByteArray(R"({"productId":77,"offerId":3,"buyerMessage":null})")
                                 << detail << kDetailResult;
    // The same record and the same list form as on the seller side, under the admin path, here
    // with a single item.
    QTest::newRow("missingRequirements1")
        << QByteArray("GET") << QByteArray("/api/admin/demands/42/missing-requirements") << QByteArray() << QByteArray()
        << QByteArray("[") + kMissing + "]"
        << "items=1 " + kMissingResult;
    // The scores are independent of each other: riskScore is sent as 1 while recommendationScore
    // stays null.
    QTest::newRow("reviewOffer") << QByteArray("POST") << QByteArray("/api/admin/demands/7/offers/3/review")
                                 << QByteArray()
                                 << QByteArray(
                                        R"({"status":"RECOMMENDED","adminNote":null,"buyerFacingNote":"Good match",)"
                                        R"("riskScore":1,"recommendationScore":null,"recommendationLabel":"best"})")
                                 << QByteArray(kOffer) << kOfferResult;
    QTest::newRow("search") << QByteArray("POST") << QByteArray("/api/admin/demands/search") << QByteArray()
                            << kDemandApiSearchBody << pageOf(detail)
                            << "total=1 rows=1 sorted=false pageable=null " + kDetailResult;
    // The record was given 1 June 2024 at midnight local time. Eight hours earlier in UTC that is
    // 2024-05-31T16:00:00.000Z, so the date in the body is a day before the one in the code. The
    // other two dates were left unset and go as null.
    QTest::newRow("updateStatus") << QByteArray("POST") << QByteArray("/api/admin/demands/42/status") << QByteArray()
                                  << QByteArray(
                                         R"({"status":"CLOSED_BY_PLATFORM","buyerMessage":"Sorry","internalNote":null,)"
                                         R"("closedReason":"duplicate","expiresAt":"2024-05-31T16:00:00.000Z",)"
                                         R"("expectedFirstResponseAt":null,"nextUpdateAt":null})")
                                  << detail << kDetailResult;
}

void TestDemandApi::adminDemandPoolApi()
{
    runEndpointRow();
}

// ---- endpoint behaviour --------------------------------------------------------------------------------------

void TestDemandApi::classesHoldTheirClient()
{
    // Compares addresses and not contents: an api object refers to the client it was given and
    // does not copy it. The client therefore has to outlive the object, and a header added to the
    // client later applies to api objects that already exist.
    DemandPoolApi buyer(*m_client);
    SellerDemandPoolApi seller(*m_client);
    AdminDemandPoolApi admin(*m_client);
    QCOMPARE(&buyer.apiClient, m_client.get());
    QCOMPARE(&seller.apiClient, m_client.get());
    QCOMPARE(&admin.apiClient, m_client.get());
    // Without an argument the class falls back to the one default client of the program, which is
    // shared by all api objects made this way.
    QCOMPARE(&DemandPoolApi().apiClient, &ApiClient::defaultApiClient());
}

void TestDemandApi::bodylessPostsAndIds()
{
    // The two POSTs without a record send the empty text, labelled as plain text, and no JSON.
    m_server->onJson("POST", "/api/demands/7/offers/3/select", kOffer);
    // ok() is checked before the request is looked at, because lastRequest() says something about
    // this call just when the call went through.
    QVERIFY(runTask(DemandPoolApi(*m_client).selectOffer(7, 3)).ok());
    QCOMPARE(m_server->lastRequest().body, QByteArray());
    QCOMPARE(m_server->lastRequest().header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    // An empty object is enough for a reply: DemandDetailResponse has no required values, so it
    // decodes to a record with nothing set.
    m_server->onJson("POST", "/api/demands/42/cancel-interest", "{}");
    QVERIFY(runTask(DemandPoolApi(*m_client).cancelInterest(42)).ok());
    QCOMPARE(m_server->lastRequest().header("Content-Type"), QByteArray("text/plain; charset=utf-8"));

    // A negative id keeps its sign; the bearer of the shared client goes along.
    m_client->addDefaultHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer AT-1"));
    // The new header is set on the client before the api object is made, and must turn up in the
    // request without the call mentioning it.
    m_server->onJson("GET", "/api/admin/demands/-5", "{}");
    QVERIFY(runTask(AdminDemandPoolApi(*m_client).detail(-5)).ok());
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/admin/demands/-5"));
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer AT-1"));
}

void TestDemandApi::statusHandling()
{
    DemandPoolApi api(*m_client);
    // An empty body, or 204 with or without one, is no value.
    m_server->on("GET", "/api/demands/42", CannedReply{.status = 200, .body = ""});
    // There are two layers in the outcome. The outer one says whether the call finished without an
    // error, the inner one whether it brought a record; an empty body is a success without a
    // record.
    auto out = runTask(api.getDemand(42));
    QVERIFY(out.ok());
    QVERIFY(!out.value->has_value());
    // Registers the same route again, which replaces the reply given before. The 204 comes with a
    // perfectly readable body to show that the status decides and the body is ignored.
    m_server->on("GET", "/api/demands/42", CannedReply{.status = 204, .body = detailJson()});
    out = runTask(api.getDemand(42));
    QVERIFY(out.ok());
    QVERIFY(!out.value->has_value());
    // A failure carries the status and the whole body text; an empty body gives an empty message.
    m_server->on("GET", "/api/demands/42", CannedReply{.status = 400, .body = R"({"message":"DEMAND_NOT_FOUND"})"});
    out = runTask(api.getDemand(42));
    // Has to come before errorAs(): QVERIFY leaves the function on failure, so the lines below
    // never look into an error of another kind.
    QVERIFY(out.failedWith<ApiException>());
    QCOMPARE(out.errorAs<ApiException>()->code(), 400);
    QCOMPARE(out.errorAs<ApiException>()->message(), QStringLiteral(R"({"message":"DEMAND_NOT_FOUND"})"));
    // The same failure without a body. The message must be empty, with no text made up from the
    // status.
    m_server->on("GET", "/api/demands/42", CannedReply{.status = 500, .body = ""});
    out = runTask(api.getDemand(42));
    QVERIFY(out.failedWith<ApiException>());
    QCOMPARE(out.errorAs<ApiException>()->code(), 500);
    QCOMPARE(out.errorAs<ApiException>()->message(), QString());
    // 201 counts as success.
    m_server->on("POST", "/api/demands", CannedReply{.status = 201, .body = detailJson()});
    // The request record is a temporary, but it lives until the end of the statement and so until
    // runTask() has returned.
    const auto created = runTask(api.createDemand(DemandCreateRequest{.title = "x"}));
    QVERIFY2(created.ok(), qPrintable(created.errorText()));
    // Goes through both layers, outcome and record, and compares the id as an optional. A missing
    // id then shows up as a failed comparison and not as a read of an empty optional.
    QCOMPARE((*created.value)->id, std::optional<qint64>(42));
}

void TestDemandApi::listResults()
{
    SellerDemandPoolApi seller(*m_client);
    m_server->onJson("GET", "/api/seller/demands/42/missing-requirements", "[]");
    // An empty array is a result of its own: a list that is there and has no items.
    auto out = runTask(seller.missingRequirements(42));
    QVERIFY(out.ok());
    QVERIFY(out.value->has_value());
    QVERIFY((*out.value)->isEmpty());
    // 204 is no value, not an empty list.
    m_server->on("GET", "/api/seller/demands/42/missing-requirements", CannedReply{.status = 204});
    out = runTask(seller.missingRequirements(42));
    QVERIFY(out.ok());
    QVERIFY(!out.value->has_value());
    // JSON that is no array fails as ApiException 500.
    m_server->onJson("GET", "/api/seller/demands/42/missing-requirements", kMissing);
    // kMissing is a single object, so the list endpoint finds no array. The message compared below
    // is the client's own text and not the reply body, unlike the 400 case in statusHandling().
    out = runTask(seller.missingRequirements(42));
    QVERIFY(out.failedWith<ApiException>());
    QCOMPARE(out.errorAs<ApiException>()->code(), 500);
    QCOMPARE(out.errorAs<ApiException>()->message(),
             QStringLiteral("Could not find a suitable class for deserialization"));
    // An element that gives no record fails the whole call.
    m_server->onJson("GET", "/api/admin/demands/42/missing-requirements", QByteArray("[") + kMissing + ",null]");
    // The list endpoint is stricter than a list inside a record: a null between the items raises a
    // TypeError here, while detailJson() carries stray items in its lists and still decodes.
    QVERIFY(runTask(AdminDemandPoolApi(*m_client).missingRequirements1(42)).failedWith<TypeError>());
}

void TestDemandApi::undecodableBodies()
{
    DemandPoolApi api(*m_client);
    // The literal null, or an array, where a record is expected fails the call.
    m_server->onJson("GET", "/api/demands/42", "null");
    // The four letters null are a body, so this is not the no-value case of an empty body: the
    // client tries to make a record of it and fails.
    QVERIFY(runTask(api.getDemand(42)).failedWith<TypeError>());
    m_server->onJson("GET", "/api/demands/42", "[]");
    QVERIFY(runTask(api.getDemand(42)).failedWith<TypeError>());
    // Malformed JSON is a format failure, not an ApiException.
    m_server->onJson("GET", "/api/demands/42", "{\"id\":");
    // The text breaks off after the key. Which type the failure has is left open here; the test
    // just requires that the call fails and that the error is no ApiException.
    auto out = runTask(api.getDemand(42));
    QVERIFY(out.failed());
    QVERIFY(!out.failedWith<ApiException>());
    // A price that is no number, in any offer of the demand, fails the call as ApiException 500.
    m_server->onJson("GET", "/api/demands/42", R"({"id":42,"offers":[{"id":1,"priceAmount":"free"}]})");
    // One bad price in a nested offer loses the whole demand, id and all. An unknown status or
    // currency in the same place would merely be read as missing.
    out = runTask(api.getDemand(42));
    QVERIFY(out.failedWith<ApiException>());
    QCOMPARE(out.errorAs<ApiException>()->code(), 500);
    QCOMPARE(out.errorAs<ApiException>()->message(), QStringLiteral("Exception during deserialization."));
}

// ---- record quirks --------------------------------------------------------------------------------------------

void TestDemandApi::registryKnowsEveryRecord()
{
    const QStringList names = registeredRecordNames();
    // Counts the names as they are checked. The total below is written out, so adding a record to
    // the array means raising that number too.
    int n = 0;
    for (const char *name : kDemandApiRecordNames) {
        QVERIFY2(names.contains(QLatin1String(name)), name);
        QVERIFY2(findRecordDecoder(QString::fromLatin1(name)) != nullptr, name);
        ++n;
    }
    QCOMPARE(n, 17);
    // Just records are registered. The enum types belong to their records and cannot be looked up
    // by name.
    QVERIFY(!names.contains(QStringLiteral("DemandStatus")));
    QVERIFY(!names.contains(QStringLiteral("DemandDetailResponseStatusEnum")));
    // Records that no endpoint returns are reached by name.
    const std::any prefill = ApiClient::fromJson(parse(R"({"title":"Kettle","sourceType":"SEARCH_ZERO_RESULT"})"),
                                                 QStringLiteral("DemandPrefill"));
    // The pointer form of any_cast gives null for a wrong type where the other form would throw.
    // It also shows what the std::any holds: the record itself and not an optional of it.
    const auto *p = std::any_cast<DemandPrefill>(&prefill);
    QVERIFY(p);
    QCOMPARE(p->sourceType,
             std::optional<DemandPrefillSourceTypeEnum>(DemandPrefillSourceTypeEnum::SEARCH_ZERO_RESULT));
    // History entries normally arrive inside a demand and have no endpoint of their own, so this
    // is the one place where the record is decoded alone by name.
    const std::any history = ApiClient::fromJson(parse(kHistory), QStringLiteral("DemandStatusHistoryResponse"));
    QVERIFY(std::any_cast<DemandStatusHistoryResponse>(&history));
    // Called directly on the type, an array gives an empty optional and no exception. It is the
    // api call that turns the same situation into a TypeError, as undecodableBodies() shows.
    QVERIFY(!DemandPrefill::fromJson(parse("[1]")));
}

void TestDemandApi::requiredFields_data()
{
    // The type name is part of the data, so one test function can decode five different records
    // through the same lookup.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("outcome"); // ok, null (a missing value), format (a number that does not parse)
    QTest::newRow("offer complete") << "DemandOfferCreateRequest"
                                    << QByteArray(R"({"priceAmount":"19.90","priceCurrency":"USDT"})") << "ok";
    // A missing price is parsed anyway and fails as a number, before the currency is looked at.
    QTest::newRow("offer price missing") << "DemandOfferCreateRequest" << QByteArray(R"({"priceCurrency":"USDT"})")
                                         << "format";
    // An explicit null behaves like an absent key: the price is still read as a number and fails
    // there, with the outcome format.
    QTest::newRow("offer price null") << "DemandOfferCreateRequest"
                                      << QByteArray(R"({"priceAmount":null,"priceCurrency":"USDT"})") << "format";
    QTest::newRow("offer currency missing")
        << "DemandOfferCreateRequest" << QByteArray(R"({"priceAmount":10})") << "null";
    // BTC is not in the currency list, so it reads as no value, and for a required member that is
    // the same as leaving it out.
    QTest::newRow("offer currency outside")
        << "DemandOfferCreateRequest" << QByteArray(R"({"priceAmount":10,"priceCurrency":"BTC"})") << "null";
    QTest::newRow("review status missing")
        << "DemandOfferReviewRequest" << QByteArray(R"({"adminNote":"x"})") << "null";
    // A vocabulary value must be a text. The number 1 is not taken as a position in the list but
    // as a missing status.
    QTest::newRow("review status number") << "DemandOfferReviewRequest" << QByteArray(R"({"status":1})") << "null";
    QTest::newRow("review complete") << "DemandOfferReviewRequest" << QByteArray(R"({"status":"EXPIRED"})") << "ok";
    QTest::newRow("link product missing") << "DemandLinkProductRequest" << QByteArray(R"({"offerId":3})") << "null";
    // Product ids take JSON integers alone, so the text "7" counts as missing. The price of an
    // offer is more lenient and accepts "19.90", as the first row shows.
    QTest::newRow("link product as text") << "DemandLinkProductRequest" << QByteArray(R"({"productId":"7"})") << "null";
    QTest::newRow("link complete") << "DemandLinkProductRequest" << QByteArray(R"({"productId":7})") << "ok";
    // CLOSED exists in the buyer-facing list but not among the demand statuses, where the closed
    // ones are CLOSED_BY_PLATFORM, CLOSED_EXPIRED and CLOSED_MERGED.
    QTest::newRow("status outside") << "DemandStatusUpdateRequest" << QByteArray(R"({"status":"CLOSED"})") << "null";
    // The catch-all text is a value of the list like the others, so it satisfies a required member
    // when the wire really carries it.
    QTest::newRow("status catch-all") << "DemandStatusUpdateRequest"
                                      << QByteArray(R"({"status":"unknown_default_open_api"})") << "ok";
    QTest::newRow("missing type null") << "DemandMissingRequirementCreateRequest"
                                       << QByteArray(R"({"missingRequirementType":null,"severity":"LOW"})") << "null";
    QTest::newRow("missing type given") << "DemandMissingRequirementCreateRequest"
                                        << QByteArray(R"({"missingRequirementType":"OTHER"})") << "ok";
    // Nothing is required when creating a demand or reading an offer, so an empty object passes
    // for both.
    QTest::newRow("create empty") << "DemandCreateRequest" << QByteArray("{}") << "ok";
    QTest::newRow("response empty") << "DemandOfferResponse" << QByteArray("{}") << "ok";
}

void TestDemandApi::requiredFields()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(QString, outcome);
    const Json value = parse(json);
    // A row ends in one of three ways: no exception, a NullCheckError or an ApiException. Each
    // branch compares its own name with the expected outcome, so a row that decodes although it
    // should fail is reported as "ok" against "null" or "format".
    try {
        const std::any decoded = ApiClient::fromJson(value, type);
        QCOMPARE(QStringLiteral("ok"), outcome);
        QVERIFY(decoded.has_value());
    } catch (const NullCheckError &e) {
        // The decoder by type name passes a missing value on unwrapped.
        QCOMPARE(QStringLiteral("null"), outcome);
        // The log text must begin with the record name and a dot, for example
        // "DemandLinkProductRequest.", so that the record at fault can be told from the log.
        QVERIFY2(e.message().rawLogText().startsWith(type + QLatin1Char('.')), qPrintable(e.message().rawLogText()));
    } catch (const ApiException &e) {
        // A number that does not parse is wrapped.
        QCOMPARE(QStringLiteral("format"), outcome);
        QCOMPARE(e.code(), 500);
        QCOMPARE(e.message(), QStringLiteral("Exception during deserialization."));
    }
}

void TestDemandApi::vocabularies()
{
    // The twelve lists, each in its order with the catch-all last.
    QCOMPARE(wireTexts<DemandDetailResponseStatusEnum>(), kDemandStatuses);
    // The three types hold the same texts but are separate types, one per record member, so each
    // has to be compared for itself.
    QCOMPARE(wireTexts<DemandStatusHistoryResponseOldStatusEnum>(), kDemandStatuses);
    QCOMPARE(wireTexts<DemandSearchParamStatusEnum>(), kDemandStatuses);
    // These are the coarser statuses shown to buyers. CLOSED and EXPIRED occur here, whereas the
    // demand status uses longer names for them.
    QCOMPARE(
        wireTexts<DemandPublicSummaryResponseBuyerFacingStatusEnum>(),
        QStringList({"REQUEST_RECEIVED", "SEARCHING", "SELLERS_RESPONDED", "OFFERS_READY", "BUYER_DECISION_NEEDED",
                     "PRODUCT_AVAILABLE", "COMPLETED", "CLOSED", "EXPIRED", "CANCELLED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<DemandPrefillSourceTypeEnum>(),
             QStringList({"SEARCH_ZERO_RESULT", "MANUAL_BUYER_REQUEST", "ADMIN_CREATED", "MCP_CREATED",
                          "TELEGRAM_CREATED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<DemandSearchParamProductTypeEnum>(),
             QStringList({"PHYSICAL", "DIGITAL_SERVICE", "CREATOR_SUBSCRIPTION", "unknown_default_open_api"}));
    // DIGITAL_SERVICE and CREATOR_SUBSCRIPTION are in this list and in the product types above, so
    // the text alone does not tell which list a value came from.
    QCOMPARE(wireTexts<DemandCreateRequestCategoryEnum>(), QStringList({"ELECTRONICS",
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
                                                                        "unknown_default_open_api"}));
    QCOMPARE(wireTexts<DemandPublicDetailResponseLowestVisibleOfferCurrencyEnum>(),
             QStringList({"USDT", "USD", "TWD", "THB", "CNY", "JPY", "EUR", "GBP", "KRW", "SGD", "HKD", "AUD",
                          "unknown_default_open_api"}));
    QCOMPARE(wireTexts<DemandOfferReviewRequestStatusEnum>(),
             QStringList({"SUBMITTED", "UNDER_REVIEW", "VISIBLE_TO_BUYER", "RECOMMENDED", "BUYER_SELECTED",
                          "REJECTED_BY_BUYER", "NEEDS_REVISION", "SELLER_REVISED", "REJECTED_BY_ADMIN", "EXPIRED",
                          "CANCELLED", "CONVERTED_TO_PRODUCT", "CONVERTED_TO_ORDER", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<DemandOfferResponseConditionTypeEnum>(),
             QStringList({"NEW", "USED", "REFURBISHED", "UNKNOWN", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<DemandOfferCreateRequestStockStatusEnum>(),
             QStringList({"IN_STOCK", "LOW_STOCK", "PREORDER", "NEED_CONFIRMATION", "OUT_OF_STOCK", "UNKNOWN",
                          "unknown_default_open_api"}));
    QCOMPARE(wireTexts<DemandMissingRequirementResponseMissingRequirementTypeEnum>(),
             QStringList({"PRICE_TOO_HIGH", "DELIVERY_TOO_SLOW", "WRONG_VERSION", "WRONG_SIZE", "WRONG_COLOR",
                          "MISSING_WARRANTY", "MISSING_COMPATIBILITY", "MISSING_PROOF", "QUALITY_TOO_LOW",
                          "NOT_MATCHING_USE_CASE", "OTHER", "unknown_default_open_api"}));
    // CRITICAL is absent, which is what makes the second item of the missingRequirements row print
    // null for its severity.
    QCOMPARE(wireTexts<DemandMissingRequirementCreateRequestSeverityEnum>(),
             QStringList({"LOW", "MEDIUM", "HIGH", "BLOCKING", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<DemandStatusHistoryResponseChangedByTypeEnum>(),
             QStringList({"BUYER", "SELLER", "ADMIN", "SUPPLIER", "SYSTEM", "unknown_default_open_api"}));

    // Exact text equality: case and blanks count, non-texts never match.
    QCOMPARE(DemandDetailResponseStatusEnum::fromJson(Json("OPEN")),
             std::optional<DemandDetailResponseStatusEnum>(DemandDetailResponseStatusEnum::OPEN));
    // One difference in case, one leading and one trailing blank; the failing text is printed
    // should one of them match.
    for (const char *text : {"open", " OPEN", "OPEN "})
        QVERIFY2(!DemandDetailResponseStatusEnum::fromJson(Json(text)), text);
    QVERIFY(!DemandDetailResponseStatusEnum::fromJson(Json(1)));
    QVERIFY(!DemandDetailResponseStatusEnum::fromJson(Json(true)));
    QVERIFY(!DemandDetailResponseStatusEnum::fromJson(Json()));
    // The catch-all matches its own text and nothing else. An unknown text does not turn into it
    // but gives no value, as the lines above show.
    const auto catchAll = DemandDetailResponseStatusEnum::fromJson(Json("unknown_default_open_api"));
    QCOMPARE(catchAll,
             std::optional<DemandDetailResponseStatusEnum>(DemandDetailResponseStatusEnum::unknown_default_open_api));
    QCOMPARE(catchAll->wireText(), QStringLiteral("unknown_default_open_api"));
    // The transformer goes through the same lookup from the other side and must agree with the
    // type's own fromJson().
    QCOMPARE(DemandDetailResponseStatusEnumTypeTransformer().decode(Json("MATCHED")),
             std::optional<DemandDetailResponseStatusEnum>(DemandDetailResponseStatusEnum::MATCHED));

    // UNKNOWN is an ordinary stock and condition value, but no status.
    const auto offer = *DemandOfferResponse::fromJson(
        parse(R"({"stockStatus":"UNKNOWN","conditionType":"UNKNOWN","status":"UNKNOWN","priceCurrency":"usdt"})"));
    QCOMPARE(offer.stockStatus,
             std::optional<DemandOfferResponseStockStatusEnum>(DemandOfferResponseStockStatusEnum::UNKNOWN));
    // UNKNOWN and the catch-all are two values of the same type and must not be equal, even though
    // their names sound alike.
    QVERIFY(*offer.stockStatus != DemandOfferResponseStockStatusEnum::unknown_default_open_api);
    QCOMPARE(offer.conditionType->wireText(), QStringLiteral("UNKNOWN"));
    // The offer status list has no UNKNOWN and the currency list no lower-case usdt. Both members
    // are left empty while the rest of the offer is still read.
    QVERIFY(!offer.status);
    QVERIFY(!offer.priceCurrency);

    // The demand status and the buyer-facing status are separate lists.
    const auto closed = *DemandDetailResponse::fromJson(parse(R"({"status":"CLOSED","buyerFacingStatus":"CLOSED"})"));
    QVERIFY(!closed.status);
    QCOMPARE(closed.buyerFacingStatus->wireText(), QStringLiteral("CLOSED"));
    // The reverse case: CLOSED_EXPIRED is a demand status but no buyer-facing one. The id after it
    // is still read, so one unknown text does not stop the record.
    const auto expired = *DemandPublicSummaryResponse::fromJson(
        parse(R"({"status":"CLOSED_EXPIRED","buyerFacingStatus":"CLOSED_EXPIRED","id":1})"));
    QCOMPARE(expired.status->wireText(), QStringLiteral("CLOSED_EXPIRED"));
    QVERIFY(!expired.buyerFacingStatus);
    QCOMPARE(expired.id, std::optional<qint64>(1));
    QCOMPARE(DemandPublicDetailResponseBuyerFacingStatusEnum::fromJson(Json("EXPIRED"))->wireText(),
             QStringLiteral("EXPIRED"));
    QCOMPARE(DemandOfferResponseStatusEnum::fromJson(Json("EXPIRED"))->wireText(), QStringLiteral("EXPIRED"));

    // A vocabulary value is written as its text.
    DemandSearchParam search{.status = DemandSearchParamStatusEnum::HAS_OFFERS};
    // Comparing with a JSON text also rules out that the position in the list is written.
    QCOMPARE(search.toJson()["status"], Json("HAS_OFFERS"));
    // The same text in two members: each is looked up in its own list and written back under its
    // own key.
    QCOMPARE(DemandPrefill::fromJson(parse(R"({"category":"DIGITAL_SERVICE","productType":"DIGITAL_SERVICE"})"))
                 ->toJson()["category"],
             Json("DIGITAL_SERVICE"));
}

void TestDemandApi::numbersGivenAsText()
{
    // General numbers keep integer or real and accept numeric text; anything else fails the read.
    const auto join = *DemandJoinRequest::fromJson(parse(R"({"quantity":"2","budgetAmount":"2.5","bountyAmount":3})"));
    // quantity is an integer member, so the text "2" leaves it empty, while budgetAmount in the
    // same record is a general number and turns "2.5" into 2.5.
    QVERIFY(!join.quantity);
    QCOMPARE(join.budgetAmount->toDouble(), 2.5);
    // The 3 is kept as an integer and must go out as 3 again, not as 3.0.
    QVERIFY(join.bountyAmount->isInteger());
    QCOMPARE(join.toJson()["bountyAmount"], Json(3));
    QVERIFY_THROWS_EXCEPTION(FormatException, DemandJoinRequest::fromJson(parse(R"({"budgetAmount":"two"})")));
    QVERIFY_THROWS_EXCEPTION(FormatException, DemandCreateRequest::fromJson(parse(R"({"bountyAmount":true})")));
    const auto offer = *DemandOfferCreateRequest::fromJson(parse(R"({"priceAmount":"19.90","priceCurrency":"USDT"})"));
    // The trailing zero of "19.90" is lost on reading, and the value is written back as the number
    // 19.9 and no longer as text.
    QCOMPARE(offer.priceAmount.toDouble(), 19.9);
    QCOMPARE(offer.priceCurrency.wireText(), QStringLiteral("USDT"));
    QCOMPARE(offer.toJson()["priceAmount"], Json(19.9));
    QVERIFY_THROWS_EXCEPTION(FormatException,
                             DemandOfferResponse::fromJson(parse(R"({"shippingFeeAmount":"two dollars"})")));
    const auto detail = *DemandPublicDetailResponse::fromJson(parse(kPublicDetail));
    QCOMPARE(detail.lowestVisibleOfferTotalAmount->toDouble(), 21.9);
    QVERIFY_THROWS_EXCEPTION(FormatException,
                             DemandPublicDetailResponse::fromJson(parse(R"({"lowestVisibleOfferTotalAmount":[1]})")));

    // Integers take only JSON integers; order ids are texts.
    const auto scored = *DemandOfferResponse::fromJson(
        parse(R"({"riskScore":7.0,"recommendationScore":"80","convertedProductId":5,"convertedOrderId":9})"));
    // 7.0 is a real number in JSON and "80" a text, so both scores stay empty. Neither throws,
    // unlike a general number that cannot be read.
    QVERIFY(!scored.riskScore);
    QVERIFY(!scored.recommendationScore);
    QCOMPARE(scored.convertedProductId, std::optional<qint64>(5));
    QVERIFY(!scored.convertedOrderId);
    const auto matched = *DemandDetailResponse::fromJson(parse(R"({"matchedOrderId":12,"matchedProductId":12})"));
    // The same 12 in two members: the order id is a text and ignores it, the product id is an
    // integer and takes it.
    QVERIFY(!matched.matchedOrderId);
    QCOMPARE(matched.matchedProductId, std::optional<qint64>(12));
}

void TestDemandApi::dates()
{
    // Zero is a valid date, the start of 1970, and must not be taken for a missing one. An
    // unreadable text or a true leaves the date empty without an exception; a count out of range,
    // at the end of this test, throws.
    const auto epoch = *DemandSearchParam::fromJson(parse(R"({"startDate":0,"endDate":"no date"})"));
    QCOMPARE(epoch.startDate->toIso8601String(), QStringLiteral("1970-01-01T00:00:00.000Z"));
    QVERIFY(!epoch.endDate);
    QVERIFY(!DemandSearchParam::fromJson(parse(R"({"startDate":true})"))->startDate);
    // A local time is written as its UTC instant; milliseconds become ISO-8601 text.
    DemandSearchParam local{.startDate = WireDateTime::fromFields(2024, 5, 1, 0, 0, 0, 0, 0, false)};
    // Midnight on 1 May, eight hours ahead of UTC, is 16:00 on 30 April.
    QCOMPARE(local.toJson()["startDate"], Json("2024-04-30T16:00:00.000Z"));
    const auto offer = *DemandOfferResponse::fromJson(
        parse(R"({"createdAt":1714552200123,"offerExpiresAt":"2024-06-01T08:00:00+08:00"})"));
    // The milliseconds survive: the 123 at the end of the count becomes .123 in the text.
    QCOMPARE(offer.toJson()["createdAt"], Json("2024-05-01T08:30:00.123Z"));
    // The offset given in the text is applied and then dropped: 08:00 at +08:00 is written as
    // midnight UTC.
    QCOMPARE(offer.toJson()["offerExpiresAt"], Json("2024-06-01T00:00:00.000Z"));
    const DemandStatusUpdateRequest update{.status = DemandStatusUpdateRequestStatusEnum::OPEN,
                                           .nextUpdateAt = WireDateTime::fromMicrosecondsSinceEpoch(1001, true)};
    // 1001 microseconds are one millisecond and one microsecond. The fraction grows to six digits
    // to hold them, while times without microseconds are written with three.
    QCOMPARE(update.toJson()["nextUpdateAt"], Json("1970-01-01T00:00:00.001001Z"));
    // A count of milliseconds out of range fails the read.
    QVERIFY_THROWS_EXCEPTION(RangeError, DemandDetailResponse::fromJson(parse(R"({"closedAt":8640000000000001})")));
}

void TestDemandApi::listsAndNestedRecords()
{
    // Missing lists are empty and written as empty arrays.
    const auto bare = *DemandDetailResponse::fromJson(parse(R"({"id":1,"offers":null,"history":{"id":2}})"));
    // Three ways for a list to be unusable: offers is null, missingRequirements is absent and
    // history is an object. All three read as empty and none fails the record.
    QVERIFY(bare.offers.isEmpty());
    QVERIFY(bare.missingRequirements.isEmpty());
    QVERIFY(bare.history.isEmpty());
    const Json written = bare.toJson();
    QCOMPARE(written["offers"], Json::array());
    QCOMPARE(written["missingRequirements"], Json::array());
    QCOMPARE(written["history"], Json::array());
    // Items that are no objects are dropped, the rest keep their order.
    const auto history = *DemandDetailResponse::fromJson(
        parse(QByteArray(R"({"history":[1,)") + kHistory + R"(,{"id":2,"newStatus":"MATCHED"}]})"));
    // Three items went in, and the bare 1 is gone. Index 1 is then the last object, which shows
    // that the order was kept.
    QCOMPARE(history.history.size(), 2);
    QCOMPARE(history.history[1].newStatus->wireText(), QStringLiteral("MATCHED"));
    QCOMPARE(DemandOfferResponse::listFromJson(parse(R"([{"id":1},"x",{"id":2}])")).size(), 2);
    // A single object is not taken for a list of one.
    QVERIFY(DemandPublicSummaryResponse::listFromJson(parse(R"({"id":1})")).isEmpty());
    QCOMPARE(DemandMissingRequirementResponse::listFromJson(parse(R"([null,{"id":3}])"))[0].id,
             std::optional<qint64>(3));
    // The inner array is no object and is dropped; the empty object is one and counts, although it
    // sets nothing.
    QCOMPARE(DemandStatusHistoryResponse::listFromJson(parse("[[],{}]")).size(), 1);

    // A page without sort and pageable has neither and writes both as null.
    QVERIFY_THROWS_EXCEPTION(
        TypeError, PageDemandPublicSummaryResponse::fromJson(parse(R"({"totalElements":0,"content":"none"})")));
    // A page treats null content as empty, but a text in its place throws, as just checked. Lists
    // inside a demand are more lenient and read any non-array as empty.
    const auto page = *PageDemandPublicSummaryResponse::fromJson(parse(R"({"totalElements":0,"content":null})"));
    QVERIFY(!page.sort);
    QVERIFY(!page.pageable);
    QVERIFY(page.content.isEmpty());
    const Json pageJson = page.toJson();
    // All eleven keys are written, also those the reply never had, and in this order.
    QCOMPARE(keysOf(pageJson), QStringList({"totalElements", "totalPages", "size", "content", "number", "sort",
                                            "numberOfElements", "pageable", "first", "last", "empty"}));
    QCOMPARE(pageJson["sort"], Json());
    QCOMPARE(pageJson["pageable"], Json());
    QCOMPARE(pageJson["content"], Json::array());
    const auto sorted = *PageDemandDetailResponse::fromJson(
        parse(R"({"sort":{"sorted":true},"pageable":{"pageNumber":2,"pageSize":20},"content":[{"id":1}]})"));
    QCOMPARE(sorted.sort->sorted, std::optional<bool>(true));
    // A pageable record that was given is written back with its values, where the page above wrote
    // null.
    QCOMPARE(sorted.toJson()["pageable"]["pageNumber"], Json(2));
    // The row had just an id, but its own lists still come out as empty arrays when written
    // through the page.
    QCOMPARE(sorted.toJson()["content"][0]["offers"], Json::array());
}

void TestDemandApi::encodingWritesEveryKeyInOrder()
{
    const Json create = DemandCreateRequest{.title = "Kettle", .description = "Steel"}.toJson();
    QCOMPARE(keysOf(create), QStringList({"title", "description", "sourceSearchKeyword", "sourceSearchLogId",
                                          "sourceType", "category", "productType", "quantity", "budgetAmount",
                                          "budgetCurrency", "buyerNote", "bountyAmount", "bountyCurrency"}));
    // Thirteen keys less the two that were set. Null counts like this one fail when a member is
    // added, which is the reminder to extend the key lists too.
    QCOMPARE(nullCount(create), 11);
    const Json search = DemandSearchParam{.page = 1, .size = 30}.toJson();
    QCOMPARE(search.size(), size_t(10));
    QCOMPARE(nullCount(search), 8);
    const Json offer = DemandOfferCreateRequest{.candidateProductTitle = "Console",
                                                .priceAmount = Number(qint64(10)),
                                                .priceCurrency = DemandOfferCreateRequestPriceCurrencyEnum::USD,
                                                .sellerNote = "n"}
                           .toJson();
    // Four of the seventeen members are set, which leaves thirteen nulls.
    QCOMPARE(offer.size(), size_t(17));
    QCOMPARE(nullCount(offer), 13);
    // The price was made from a qint64, so it is an integer and written as 10 without a fraction.
    QCOMPARE(offer["priceAmount"], Json(10));
    const Json review = DemandOfferReviewRequest{.status = DemandOfferReviewRequestStatusEnum::NEEDS_REVISION}.toJson();
    // Compares the whole text, so order, spelling and nulls are checked at once: the required
    // status first, then five nulls.
    QCOMPARE(jsonText(review),
             QStringLiteral(R"({"status":"NEEDS_REVISION","adminNote":null,"buyerFacingNote":null,)"
                            R"("riskScore":null,"recommendationScore":null,"recommendationLabel":null})"));
    // Reading an empty object and writing it again yields every key the record has, so the size
    // equals its number of members. The lines below do the same for the other response records.
    QCOMPARE(DemandOfferResponse::fromJson(Json::object())->toJson().size(), size_t(31));
    QCOMPARE(DemandDetailResponse::fromJson(Json::object())->toJson().size(), size_t(29));
    QCOMPARE(DemandPublicDetailResponse::fromJson(Json::object())->toJson().size(), size_t(22));
    QCOMPARE(DemandPublicSummaryResponse::fromJson(Json::object())->toJson().size(), size_t(17));
    QCOMPARE(DemandMissingRequirementResponse::fromJson(Json::object())->toJson().size(), size_t(10));
    QCOMPARE(DemandStatusHistoryResponse::fromJson(Json::object())->toJson().size(), size_t(9));
    QCOMPARE(keysOf(DemandPrefill{}.toJson()),
             QStringList({"title", "description", "sourceSearchKeyword", "normalizedKeyword", "sourceType", "category",
                          "productType", "buyerNote"}));
    // A read record writes back what it read.
    const Json detail = parse(detailJson());
    QCOMPARE(DemandDetailResponse::fromJson(detail)->toJson()["offers"][0]["convertedOrderId"], Json("ORD-9"));
    // Compares records and not JSON, since the JSON differs after one pass: stray items are gone,
    // prices are numbers and createdAt has become ISO text. What must hold is that reading the
    // written form gives the same record.
    QCOMPARE(*DemandDetailResponse::fromJson(DemandDetailResponse::fromJson(detail)->toJson()),
             *DemandDetailResponse::fromJson(detail));
}

void TestDemandApi::equalityHashAndText()
{
    // The same text is decoded twice, so the two pages share no objects and can be equal just by
    // their contents.
    const QByteArray text = pageOf(kSummary);
    const auto a = *PageDemandPublicSummaryResponse::fromJson(parse(text));
    const auto b = *PageDemandPublicSummaryResponse::fromJson(parse(text));
    QCOMPARE(a, b);
    QCOMPARE(a.hashCode(), b.hashCode());
    // A copy in which one count deep inside a row goes from 3 to 4. The pages must now differ, so
    // equality has to look into the rows and not just at the page numbers.
    auto changed = b;
    changed.content[0].interestCount = 4;
    QVERIFY(a != changed);

    const auto offer = *DemandOfferResponse::fromJson(parse(kOffer));
    // Equal records must have equal hash codes. The reverse is not checked, as two different
    // records may share one.
    QCOMPARE(offer.hashCode(), DemandOfferResponse::fromJson(parse(kOffer))->hashCode());
    auto relabelled = offer;
    relabelled.recommendationLabel = QStringLiteral("cheapest");
    QVERIFY(offer != relabelled);

    const Json prefill = parse(R"({"title":"Kettle","category":"HOME","productType":"PHYSICAL"})");
    QCOMPARE(*DemandPrefill::fromJson(prefill), *DemandPrefill::fromJson(prefill));
    QCOMPARE(DemandPrefill::fromJson(prefill)->hashCode(), DemandPrefill::fromJson(prefill)->hashCode());

    // Shows all members by name in order, with null for unset ones. Vocabulary values appear as
    // their text, without the type name.
    QCOMPARE(DemandLinkProductRequest{.productId = 7}.toString(),
             QStringLiteral("DemandLinkProductRequest[productId=7, offerId=null, buyerMessage=null]"));
    // Built as a variable first: the preprocessor does not treat braces as grouping, so the comma
    // between the two members would split the argument of QCOMPARE.
    const DemandMissingRequirementCreateRequest wrongSize{
        .missingRequirementType = DemandMissingRequirementCreateRequestMissingRequirementTypeEnum::WRONG_SIZE,
        .severity = DemandMissingRequirementCreateRequestSeverityEnum::BLOCKING};
    QCOMPARE(wrongSize.toString(),
             QStringLiteral("DemandMissingRequirementCreateRequest[offerId=null, missingRequirementType=WRONG_SIZE, "
                            "missingRequirementText=null, severity=BLOCKING, appliesToAllOffers=null]"));
    // Lists show their items in brackets.
    const auto detail = *DemandDetailResponse::fromJson(parse(R"({"history":[{"id":1},{"id":2}]})"));
    // The items are printed in full and not counted. The closing bracket of the first item and the
    // comma before the second are checked below through createdAt, its last member.
    QVERIFY2(detail.toString().contains(QStringLiteral("history=[DemandStatusHistoryResponse[id=1, demandId=null")),
             qPrintable(detail.toString()));
    QVERIFY(detail.toString().contains(QStringLiteral("createdAt=null], DemandStatusHistoryResponse[id=2")));
}

// ---- hand-written helpers --------------------------------------------------------------------------------------

void TestDemandApi::offerTotals()
{
    using demand::comparableTotal;
    // With both amounts present the estimated total wins: 12.5 and not the price of 10. It is
    // given as text to show that this makes no difference.
    const auto full = *DemandOfferResponse::fromJson(parse(R"({"priceAmount":10,"totalEstimatedAmount":"12.5"})"));
    QCOMPARE(comparableTotal(full)->toDouble(), 12.5);
    const auto priceOnly = *DemandOfferResponse::fromJson(parse(R"({"priceAmount":"10.00"})"));
    // Without a total the price stands in for it, so offers that lack one can still be compared.
    QCOMPARE(comparableTotal(priceOnly)->toDouble(), 10.0);
    // With neither amount there is no result, not a zero, which would make the offer look like the
    // cheapest.
    QVERIFY(!comparableTotal(DemandOfferResponse{}));
}

void TestDemandApi::joiningAListedDemand()
{
    using namespace demand;
    // Not const, because markJoined() changes the row in place.
    auto row = *DemandPublicSummaryResponse::fromJson(parse(kSummary));
    // The row says WATCHING, and watching a demand is not the same as having joined it.
    QVERIFY(!viewerHasJoined(row));
    markJoined(row);
    QVERIFY(viewerHasJoined(row));
    // The viewer status is a plain text in this record and no vocabulary value, so it is compared
    // as a QString.
    QCOMPARE(row.viewerInterestStatus, std::optional<QString>(QStringLiteral("ACTIVE")));
    // The fixture starts at 3, and the viewer adds one.
    QCOMPARE(row.interestCount, std::optional<qint64>(4));
    // Joining twice counts once; a row without a count starts from none.
    markJoined(row);
    // Still 4: the row was already joined, so the second call left the count alone.
    QCOMPARE(row.interestCount, std::optional<qint64>(4));
    DemandPublicSummaryResponse blank;
    markJoined(blank);
    QCOMPARE(blank.interestCount, std::optional<qint64>(1));
    // Only the exact text counts.
    QVERIFY(!viewerHasJoined(*DemandPublicSummaryResponse::fromJson(parse(R"({"viewerInterestStatus":"active"})"))));
}

// Supplies main() with a QCoreApplication, so the test has an event loop for its network calls but
// needs no display.
QTEST_GUILESS_MAIN(TestDemandApi)
#include "tst_demand_api.moc"
