// The address, pickup-store, rider and rider-administration endpoints and the shipping, postal and
// logistics records, over HTTP on loopback to the fake server. Every fixture is wire JSON written by hand.
// Runs with TZ=Asia/Taipei (local times are eight hours ahead of UTC).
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

const char *kAddress =
    R"({"id":7,"userId":3,"recipientName":"Lee Ann","recipientPhone":"0912345678",)"
    R"("postalCode":"100","city":"台北市","district":"中正區","detailedAddress":"No. 122 Chongqing S Rd",)"
    R"("remark":null,"longitude":121,"latitude":25.04,"serviceType":"HOME_DELIVERY","storeName":null,)"
    R"("isDefault":true,"isActive":true,"createdAt":"2024-05-01T08:00:00Z","updatedAt":1714550400000,)"
    R"("homeDelivery":true,"fullAddress":"100台北市中正區No. 122 Chongqing S Rd"})";

// The pickup counterpart of the home address. The postal fields are empty texts, which satisfy a
// required field where null would not, and several optional keys are missing altogether. Both
// times are the number 0, the start of the epoch.
const char *kStoreAddress =
    R"({"id":8,"userId":3,"recipientName":"Lee Ann","recipientPhone":"0912345678",)"
    R"("postalCode":"","city":"","district":"","detailedAddress":"","serviceType":"SEVEN_ELEVEN",)"
    R"("storeName":"Hsinyi","storeCode":"886001","storeAddress":"No. 1 Songren Rd","isDefault":false,)"
    R"("isActive":true,"createdAt":0,"updatedAt":0,"convenienceStorePickup":true})";

// Used alone and as an element of page replies. The district is an explicit null, which reads the
// same as a missing key.
const char *kDeliveryApiStore =
    R"({"id":11,"storeType":"SEVEN_ELEVEN","storeCode":"886001","storeName":"Hsinyi",)"
    R"("storeAddress":"No. 1 Songren Rd","city":"台北市","district":null,"isActive":true,)"
    R"("createdAt":"2024-05-01T08:00:00Z","updatedAt":"2024-05-02T08:00:00Z","fullStoreInfo":"Hsinyi No 886001",)"
    R"("sevenEleven":true,"familyMart":false})";

// Puts several quirks into one record: createdAt as text and updatedAt as 1714550400000
// milliseconds are the same instant, the longitude is a whole number for a real field, and one
// delivery area is listed twice.
const char *kRider = R"({"userId":42,"displayName":"Rider Chen","enabled":true,"deliveryAreasJson":"areas-v1",)"
                     R"("createdAt":"2024-05-01T08:00:00Z","updatedAt":1714550400000,"deliveringOrderId":"ORD-9",)"
                     R"("latitude":25.03,"longitude":121,"deliveryAreas":["台北市","台北市","新北市"]})";

// Distances and one latitude are whole numbers although the fields are reals. The digits 4321
// occur nowhere else in this record, so searching a text form for them tells whether the verify
// code leaked.
const char *kDelivery =
    R"({"orderId":"ORD-9","deliveryId":5,"verifyCode":"4321","pickupLongitude":121.5,)"
    R"("pickupLatitude":25,"pickupAddress":"Store A","pickupPostalCode":"110","shippingLongitude":121.6,)"
    R"("shippingLatitude":25.1,"shippingAddress":"No. 5 Lane 3","shippingPostalCode":"105","receiverName":"Lee",)"
    R"("receiverPhone":"0912","trackingNumber":null,"createdAt":"2024-05-01T08:00:00Z",)"
    R"("updatedAt":"2024-05-01T09:00:00Z","status":"PENDING","pickupDistance":3,"deliveryDistance":4.5})";

// Builds the fixed UTC times of the request fixtures; 0 is written as 1970-01-01T00:00:00.000Z.
WireDateTime utcMillis(qint64 ms)
{
    return WireDateTime::fromMillisecondsSinceEpoch(ms, true);
}

// ---- running one endpoint and describing what it decoded --------------------------------------------------

QString addressSummary(const UserAddress &a)
{
    // The first arg() call fills %1 to %9 and the second the lowest numbers left, %10 and %11, so
    // the two times must stay last. Longitude and times are included because their printed form
    // shows the conversion: 121 becomes 121.0.
    return QStringLiteral("%1/%2 %3 %4 %5 %6 %7 default=%8 lon=%9 created=%10 updated=%11")
        .arg(show(a.id), show(a.userId), a.recipientName, a.postalCode, a.city, a.district, show(a.serviceType),
             show(a.isDefault), show(a.longitude))
        .arg(show(a.createdAt), show(a.updatedAt));
}

// Condenses a rider to one line that endpoint rows can compare. The last field prints whether the
// two times are equal, which for kRider proves that text and milliseconds were read as one
// instant.
QString riderSummary(const Deliveryer &r)
{
    return QStringLiteral("%1 %2 enabled=%3 areas=%4 delivering=%5 lon=%6 created=%7 sameInstant=%8")
        .arg(show(r.userId), r.displayName, show(r.enabled), show(r.deliveryAreas), show(r.deliveringOrderId),
             show(r.longitude), show(r.createdAt), show(r.createdAt == r.updatedAt));
}

// Joins the fields whose decoding is worth seeing: the status as its wire text, and the distances,
// where a 3 on the wire has to print as 3.0.
QString deliverySummary(const DeliveryDetail &d)
{
    return QStringLiteral("%1 #%2 %3 to=%4 pickup=%5km trip=%6km created=%7")
        .arg(d.orderId, show(d.deliveryId), d.status.wireText(), d.shippingAddress, show(d.pickupDistance),
             show(d.deliveryDistance), show(d.createdAt));
}

// The body of the address writes. Optional members that are not named here stay unset and go out
// as null. Designated initializers must keep the declaration order of the record, so a new field
// has to be inserted at its place.
UserAddress newHomeAddress()
{
    return UserAddress{.id = 0,
                       .userId = 0,
                       .recipientName = "Ann Lee",
                       .recipientPhone = "0912000111",
                       .postalCode = "100",
                       .city = QString::fromUtf8("台北市"),
                       .district = QString::fromUtf8("中正區"),
                       .detailedAddress = "No. 1 Lane 2",
                       .serviceType = UserAddressServiceTypeEnum::HOME_DELIVERY,
                       .isDefault = false,
                       .isActive = true,
                       .createdAt = utcMillis(0),
                       .updatedAt = utcMillis(0),
                       .fullAddress = QString::fromUtf8("100台北市中正區No. 1 Lane 2")};
}

// The body every address write sends for newHomeAddress(), the id replaced.
QByteArray homeAddressBody(int id)
{
    // Spells out the keys that newHomeAddress() leaves unset as null, because the encoder writes
    // them instead of dropping them. The id is 0 for a create and 7 for an update.
    return QByteArray(R"({"id":)") + QByteArray::number(id)
           + R"(,"userId":0,"recipientName":"Ann Lee","recipientPhone":"0912000111","postalCode":"100",)"
             R"("city":"台北市","district":"中正區","detailedAddress":"No. 1 Lane 2","remark":null,"longitude":null,)"
             R"("latitude":null,"serviceType":"HOME_DELIVERY","storeName":null,"storeCode":null,"storeAddress":null,)"
             R"("isDefault":false,"isActive":true,"createdAt":"1970-01-01T00:00:00.000Z",)"
             R"("updatedAt":"1970-01-01T00:00:00.000Z","homeDelivery":null,"formattedAddress":null,)"
             R"("fullAddress":"100台北市中正區No. 1 Lane 2","logisticsDescription":null,"recipientInfo":null,)"
             R"("convenienceStorePickup":null})";
}

using Invoker = EndpointInvoker;

// Maps the name of an endpoint row to the call it makes. The keys repeat the row names of the
// _data methods below, so a new row needs an entry under the same name. An invoker sends one
// request and turns the outcome into a text.
const std::map<QByteArray, Invoker> &deliveryApiInvokers()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const std::map<QByteArray, Invoker> table = {
        // UserAddressesApi
        {"createAddress",
         [](ApiClient &c) {
             // runTask() drives the asynchronous call to its end, and describe() turns the outcome
             // into text, using the summary function for a decoded value.
             return describe(runTask(UserAddressesApi(c).createAddress(newHomeAddress())), addressSummary);
         }},
        {"updateAddress",
         [](ApiClient &c) {
             UserAddress a = newHomeAddress();
             // The one change from the create call. The path of an update carries no id, so this
             // is what tells the server which address is meant.
             a.id = 7;
             return describe(runTask(UserAddressesApi(c).updateAddress(a)), addressSummary);
         }},
        {"getUserAddresses",
         [](ApiClient &c) {
             // Prints the store name of each entry, which is null for the home address and Hsinyi
             // for the pickup one, so a mix-up of the two elements would show.
             return describe(runTask(UserAddressesApi(c).getUserAddresses()), [](const QList<UserAddress> &list) {
                 QString out = QStringLiteral("addresses=%1").arg(list.size());
                 for (const auto &a : list)
                     out += QStringLiteral(" %1:%2:store=%3").arg(show(a.id), show(a.serviceType), show(a.storeName));
                 return out;
             });
         }},
        {"setDefaultAddress",
         [](ApiClient &c) { return describe(runTask(UserAddressesApi(c).setDefaultAddress(42)), addressSummary); }},
        {"deleteAddress", [](ApiClient &c) { return describe(runTask(UserAddressesApi(c).deleteAddress(42))); }},
        // PickupStoresApi
        {"searchStores",
         [](ApiClient &c) {
             // Store code, district, page and size are left unset and must show up as null in the
             // body, while the false of returnCountOnly must be sent as false and not be taken for
             // unset.
             PickupStoreSearchParam p{.storeType = PickupStoreSearchParamStoreTypeEnum::SEVEN_ELEVEN,
                                      .city = QString::fromUtf8("台北市"),
                                      .keyword = "Hsinyi",
                                      .returnCountOnly = false};
             // Prints the total stated by the server beside the number of stores decoded, as the
             // two come from different parts of the reply.
             return describe(runTask(PickupStoresApi(c).searchStores(p)), [](const PagePickupStore &page) {
                 QString out =
                     QStringLiteral("total=%1 stores=%2").arg(show(page.totalElements)).arg(page.content.size());
                 for (const auto &s : page.content)
                     out += QStringLiteral(" %1:%2:%3:%4:city=%5:district=%6")
                                .arg(show(s.id), s.storeType.wireText(), s.storeCode, s.storeName, show(s.city),
                                     show(s.district));
                 return out;
             });
         }},
        {"syncSevenElevenStores",
         [](ApiClient &c) {
             return describe(runTask(PickupStoresApi(c).syncSevenElevenStores()), [](const PickupStoreSyncResponse &r) {
                 return QStringLiteral("success=%1 message=%2 error=%3")
                     .arg(show(r.success), show(r.message), show(r.errorCode));
             });
         }},
        {"syncSevenElevenStoresByCity",
         [](ApiClient &c) {
             // The city is passed in plain characters; the client has to percent-encode its UTF-8
             // bytes for the query. The reply is printed as it came, with no record in between.
             return describe(runTask(PickupStoresApi(c).syncSevenElevenStoresByCity(QString::fromUtf8("台北市"))),
                             [](const QString &text) { return QStringLiteral("text=") + text; });
         }},
        {"checkSyncStatus",
         [](ApiClient &c) {
             // The city argument is left out, and then the query must not contain its key at all.
             // The city printed comes from the reply.
             return describe(runTask(PickupStoresApi(c).checkSyncStatus("SEVEN_ELEVEN")),
                             [](const PickupStoreSyncCheckResponse &r) {
                                 return QStringLiteral(
                                            "needs=%1 new=%2 updated=%3 closed=%4 db=%5 source=%6 city=%7 action=%8")
                                     .arg(show(r.needsSync), show(r.newStoresCount), show(r.updatedStoresCount),
                                          show(r.closedStoresCount), show(r.databaseTotalCount),
                                          show(r.sourceTotalCount), show(r.checkedCity), show(r.recommendedAction));
                             });
         }},
        {"checkSyncStatus with city",
         [](ApiClient &c) {
             // The same endpoint with its optional argument given. It has an entry of its own
             // since a row name selects exactly one call.
             return describe(runTask(PickupStoresApi(c).checkSyncStatus("SEVEN_ELEVEN", QString::fromUtf8("台北市"))),
                             [](const PickupStoreSyncCheckResponse &r) {
                                 // The two fields show that a value of the wrong type is dropped
                                 // on its own, without harm to its neighbour.
                                 return QStringLiteral("needs=%1 city=%2").arg(show(r.needsSync), show(r.checkedCity));
                             });
         }},
        // DeliveryApi
        {"registerDeliveryer",
         [](ApiClient &c) {
             // The enabled flag is not set here, yet the row expects true in the body: the record
             // brings that default itself.
             DeliveryerRegistrationParam p{.displayName = "Rider Chen",
                                           .deliveryAreas = {QString::fromUtf8("台北市"), QString::fromUtf8("新北市")}};
             return describe(runTask(DeliveryApi(c).registerDeliveryer(p)), riderSummary);
         }},
        {"getDeliveryerStats",
         [](ApiClient &c) {
             // The count of pending orders arrives as text in the row's reply, so it prints as
             // null between counts that are intact.
             return describe(runTask(DeliveryApi(c).getDeliveryerStats()), [](const DeliveryerStatsDTO &s) {
                 return QStringLiteral("earnings=%1 completed=%2 pending=%3 delivering=%4")
                     .arg(show(s.todayEarnings), show(s.completedOrders), show(s.pendingOrders),
                          show(s.deliveringOrders));
             });
         }},
        {"updateWorkingStatus",
         [](ApiClient &c) { return describe(runTask(DeliveryApi(c).updateWorkingStatus(false)), riderSummary); }},
        {"getAvailableOrders",
         [](ApiClient &c) {
             // Goes through the decoded list and appends one summary per order, so the number of
             // items, their order and their content are compared in one text.
             return describe(runTask(DeliveryApi(c).getAvailableOrders()), [](const QList<DeliveryDetail> &list) {
                 QString out = QStringLiteral("orders=%1").arg(list.size());
                 for (const auto &d : list)
                     out += QLatin1Char(' ') + deliverySummary(d);
                 return out;
             });
         }},
        {"currentStatus", [](ApiClient &c) { return describe(runTask(DeliveryApi(c).currentStatus()), riderSummary); }},
        {"getDeliveryHistory",
         [](ApiClient &c) {
             // Page 0 is a value like any other and must reach the body as 0.
             return describe(runTask(DeliveryApi(c).getDeliveryHistory(DeliveryHistoryParam{.page = 0, .size = 20})),
                             [](const PageDeliveryDetail &page) {
                                 QString out = QStringLiteral("total=%1 last=%2 items=%3")
                                                   .arg(show(page.totalElements), show(page.last))
                                                   .arg(page.content.size());
                                 // Prints the delivery time too, as the row sends it with an
                                 // offset and expects it back in UTC.
                                 for (const auto &d : page.content)
                                     out += QStringLiteral(" %1:%2:delivered=%3")
                                                .arg(d.orderId, d.status.wireText(), show(d.deliveredTime));
                                 return out;
                             });
         }},
        {"updateDeliveryOrder",
         [](ApiClient &c) {
             // The verify code has to be part of the request body, although the text form of this
             // record leaves it out.
             UpdateDeliveryOrderParam p{.orderId = "ORD-9",
                                        .reportType = UpdateDeliveryOrderParamReportTypeEnum::DELIVERED,
                                        .currentLocationLatitude = 25.05,
                                        .currentLocationLongitude = 121.52,
                                        .verifyCode = "4321"};
             return describe(runTask(DeliveryApi(c).updateDeliveryOrder(p)), riderSummary);
         }},
        {"acceptOrder",
         [](ApiClient &c) {
             // Remark and both coordinates stay unset, and the row expects them in the body as
             // null.
             return describe(runTask(DeliveryApi(c).acceptOrder(AcceptOrderParam{.orderId = "ORD-9"})), riderSummary);
         }},
        // AdminDeliveryApi
        {"searchDeliveryers",
         [](ApiClient &c) {
             // The filter record travels in the body, while 1 and 10 go into the query as page and
             // size. The record has a page and a size of its own, which stay unset.
             return describe(
                 runTask(AdminDeliveryApi(c).searchDeliveryers(DeliveryerSearchParam{.enabled = true}, 1, 10)),
                 [](const PageDeliveryer &page) {
                     QString out =
                         QStringLiteral("total=%1 riders=%2").arg(show(page.totalElements)).arg(page.content.size());
                     for (const auto &r : page.content)
                         out += QStringLiteral(" %1:%2").arg(show(r.userId), r.displayName);
                     return out;
                 });
         }},
        {"revokeDeliveryer",
         [](ApiClient &c) { return describe(runTask(AdminDeliveryApi(c).revokeDeliveryer(42)), riderSummary); }},
        {"updateDeliveryerStatus",
         [](ApiClient &c) {
             // The rider's id becomes part of the path and the flag part of the query, so this
             // POST has no body.
             return describe(runTask(AdminDeliveryApi(c).updateDeliveryerStatus(42, false)), riderSummary);
         }},
        {"updateDeliveryer",
         [](ApiClient &c) {
             // Here the unset enabled flag must go out as null, unlike at registration, so that
             // changing a name does not switch a rider on.
             DeliveryerUpdateParam p{.displayName = "Rider C", .deliveryAreas = {QString::fromUtf8("新北市")}};
             return describe(runTask(AdminDeliveryApi(c).updateDeliveryer(42, p)), riderSummary);
         }},
    };
    return table;
}

// ---- records by type name ---------------------------------------------------------------------------------------

template<typename T>
QString deliveryApiJsonOf(const Json &j)
{
    // Decodes a value and encodes it again, so a test sees what a record makes of its input.
    // fromJson() gives no record for JSON that is not an object, which becomes the text "no
    // value"; a failure inside the record is thrown on to the caller.
    auto r = T::fromJson(j);
    return r ? jsonText(r->toJson()) : QStringLiteral("no value");
}

// Two plain function pointers per record type, which lets a data row choose the type at run time
// by its name although the decoding is a template.
struct DeliveryApiPrinter {
    // Decodes the JSON and gives the text form of the record, the one that must not show secrets.
    QString (*text)(const Json &);
    // Decodes the JSON and gives the record encoded again.
    QString (*json)(const Json &);
};

// The pair has the element type of the map below, so the table can be written as a plain list of
// these calls. Naming T here instantiates both functions for it.
template<typename T>
std::pair<const QString, DeliveryApiPrinter> deliveryApiPrinter(const char *name)
{
    return {QString::fromLatin1(name), DeliveryApiPrinter{&textOf<T>, &deliveryApiJsonOf<T>}};
}

// Finds the two printers by type name. It holds the types whose text form or encoding is looked at
// and is shorter than the list of names below, so a type missing here may still be known to the
// decoder.
const std::map<QString, DeliveryApiPrinter> &deliveryApiPrinters()
{
    // The name stands beside the type because nothing derives the one from the other; the rows
    // find a type by this text.
    static const std::map<QString, DeliveryApiPrinter> table = {
        deliveryApiPrinter<UserAddress>("UserAddress"),
        deliveryApiPrinter<PageUserAddress>("PageUserAddress"),
        deliveryApiPrinter<ShippingOptions>("ShippingOptions"),
        deliveryApiPrinter<ShippingServiceGroup>("ShippingServiceGroup"),
        deliveryApiPrinter<ShippingAddress>("ShippingAddress"),
        deliveryApiPrinter<ShippingAddressOption>("ShippingAddressOption"),
        deliveryApiPrinter<PickupStore>("PickupStore"),
        deliveryApiPrinter<PickupStoreSearchParam>("PickupStoreSearchParam"),
        deliveryApiPrinter<PagePickupStore>("PagePickupStore"),
        deliveryApiPrinter<PostalSearchParam>("PostalSearchParam"),
        deliveryApiPrinter<TaiwanPostalArea>("TaiwanPostalArea"),
        deliveryApiPrinter<QuickLogisticsRequest>("QuickLogisticsRequest"),
        deliveryApiPrinter<QuickLogisticsResult>("QuickLogisticsResult"),
        deliveryApiPrinter<Deliveryer>("Deliveryer"),
        deliveryApiPrinter<DeliveryDetail>("DeliveryDetail"),
        deliveryApiPrinter<PageDeliveryDetail>("PageDeliveryDetail"),
        deliveryApiPrinter<DeliveryerRegistrationParam>("DeliveryerRegistrationParam"),
        deliveryApiPrinter<AcceptOrderParam>("AcceptOrderParam"),
        deliveryApiPrinter<UpdateDeliveryOrderParam>("UpdateDeliveryOrderParam"),
        deliveryApiPrinter<DeliveryHistoryParam>("DeliveryHistoryParam"),
        deliveryApiPrinter<DeliveryerSearchParam>("DeliveryerSearchParam"),
        deliveryApiPrinter<DeliveryerUpdateParam>("DeliveryerUpdateParam"),
        deliveryApiPrinter<AdminDeliveryerCreateParam>("AdminDeliveryerCreateParam"),
        deliveryApiPrinter<DeliveryStatisticsDTO>("DeliveryStatisticsDTO"),
        deliveryApiPrinter<PageDeliveryer>("PageDeliveryer"),
    };
    return table;
}

// The records this document declares; each is known to the decoder by its type name.
const char *const kDeliveryApiRecordNames[] = {"AcceptOrderParam",
                                               "AdminDeliveryerCreateParam",
                                               "DeliveryDetail",
                                               "DeliveryHistoryParam",
                                               "DeliveryOrderSearchParam",
                                               "DeliveryStatisticsDTO",
                                               "Deliveryer",
                                               "DeliveryerPerformanceDTO",
                                               "DeliveryerRegistrationParam",
                                               "DeliveryerSearchParam",
                                               "DeliveryerStatsDTO",
                                               "DeliveryerUpdateParam",
                                               "PageDeliveryDetail",
                                               "PageDeliveryer",
                                               "PagePickupStore",
                                               "PageUserAddress",
                                               "PickupStore",
                                               "PickupStoreSearchParam",
                                               "PickupStoreSyncCheckResponse",
                                               "PickupStoreSyncResponse",
                                               "PickupStoreSyncStatusResponse",
                                               "PostalSearchParam",
                                               "QuickLogisticsRequest",
                                               "QuickLogisticsResult",
                                               "SevenElevenStoreDTO",
                                               "ShippingAddress",
                                               "ShippingAddressOption",
                                               "ShippingOptions",
                                               "ShippingServiceGroup",
                                               "TaiwanPostalArea",
                                               "TopDeliveryAreaDTO",
                                               "UpdateDeliveryOrderParam",
                                               "UserAddress"};

// Shared by six vocabularies. The lists are compared in order, so the position of an entry counts
// as much as its spelling. The last entry is the one the generator adds to a vocabulary.
const QStringList kServiceTypes{
    "HOME_DELIVERY",           "SEVEN_ELEVEN", "FAMILY_MART", "HILIFE", "OK_MART", "PLATFORM_DELIVERY",
    "unknown_default_open_api"};
// The expected texts for the carrier of a request, that of a result and the company of a service
// group, which must stay the same list.
const QStringList kCarriers{"BLACK_CAT",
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
// The full set of delivery states. A rider's report has a list of its own without PENDING, so it
// is not compared with this one.
const QStringList kDeliveryStatuses{"PENDING",   "PICKING_UP", "DELIVERING",
                                    "DELIVERED", "CANCELLED",  "unknown_default_open_api"};

} // namespace

// Each test, and within a data-driven test each row, gets a fresh server and client through init()
// and cleanup(), so a canned reply cannot reach the next test.
class TestDeliveryApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // One data-driven test per endpoint class.
    void userAddressesApi_data();
    void userAddressesApi();
    void pickupStoresApi_data();
    void pickupStoresApi();
    void deliveryApi_data();
    void deliveryApi();
    void adminDeliveryApi_data();
    void adminDeliveryApi();
    void classesTakeTheSharedClient();

    // Endpoint behaviour beyond the happy path.
    void statusAndEmptyBodies();
    void undecodableBodies();

    // Record quirks.
    void registryKnowsEveryRecord();
    void requiredFields_data();
    void requiredFields();
    void vocabularies();
    void numbersGivenAsText();
    void dates();
    void secretsLeftOutOfTheTextForm();
    void listsAndSetsWithBadItems();
    void encodingWritesEveryKey_data();
    void encodingWritesEveryKey();
    void defaults();
    void equalityAndHash();

private:
    void runEndpointRow();

    // Owned here and replaced before each test. The client is built from it, so it has to outlive
    // the client.
    std::unique_ptr<FakeMarketplaceServer> m_server;
    // Declared after the server, so even without cleanup() it would be destroyed first, as members
    // go in reverse order.
    std::unique_ptr<ApiClient> m_client;
};

// Qt Test calls this before every test function and every data row.
void TestDeliveryApi::init()
{
    m_server = std::make_unique<FakeMarketplaceServer>();
    // A failed check in init() keeps the test itself from running, so no test sends requests to a
    // server that is not there.
    QVERIFY(m_server->listen());
    // Comes after listen(), since the client has to be pointed at the running server.
    m_client = apiClientOf(*m_server);
}

void TestDeliveryApi::cleanup()
{
    // The client goes before the server it talks to, the reverse of the order in init().
    m_client.reset();
    m_server.reset();
}

// ---- endpoint classes ---------------------------------------------------------------------------------------

void TestDeliveryApi::runEndpointRow()
{
    // The qualified name is needed: inside the class the bare name means this method, which would
    // hide the helper. The helper gets the table of this document, while the row's columns are
    // fetched by it.
    porlu::test::runEndpointRow(deliveryApiInvokers(), *m_server, *m_client);
}

void TestDeliveryApi::userAddressesApi_data()
{
    // Has to come before the first row, as a row is filled against the columns declared so far. In
    // order they are method, path, query, request body, reply and expected text.
    addEndpointColumns();
    const QByteArray address = kAddress;
    // Both times print alike although the fixture gives one as text and the other as milliseconds.
    const QString addressResult =
        QString::fromUtf8("7/3 Lee Ann 100 台北市 中正區 HOME_DELIVERY default=true lon=121.0 "
                          "created=2024-05-01 08:00:00.000Z updated=2024-05-01 08:00:00.000Z");
    QTest::newRow("createAddress") << QByteArray("POST") << QByteArray("/api/user-addresses/create") << QByteArray()
                                   << homeAddressBody(0) << address << addressResult;
    // The address is named by the id in the body alone.
    QTest::newRow("updateAddress") << QByteArray("POST") << QByteArray("/api/user-addresses/update") << QByteArray()
                                   << homeAddressBody(7) << address << addressResult;
    // A bare array, not a page.
    QTest::newRow("getUserAddresses") << QByteArray("GET") << QByteArray("/api/user-addresses/list") << QByteArray()
                                      << QByteArray() << QByteArray("[") + kAddress + "," + kStoreAddress + "]"
                                      << "addresses=2 7:HOME_DELIVERY:store=null 8:SEVEN_ELEVEN:store=Hsinyi";
    // The 42 is part of the path; query and body stay empty. The reply describes address 7, so the
    // result shows what was decoded and not what was asked for.
    QTest::newRow("setDefaultAddress") << QByteArray("POST") << QByteArray("/api/user-addresses/42/set-default")
                                       << QByteArray() << QByteArray() << address << addressResult;
    // The answer is never read.
    QTest::newRow("deleteAddress") << QByteArray("DELETE") << QByteArray("/api/user-addresses/42") << QByteArray()
                                   << QByteArray() << QByteArray(R"({"deleted":"maybe"})") << "done";
}

void TestDeliveryApi::userAddressesApi()
{
    runEndpointRow();
}

void TestDeliveryApi::pickupStoresApi_data()
{
    addEndpointColumns();
    // The counts differ from one another, so two fields swapped in the decoder would show in the
    // printed text.
    const QByteArray check = R"({"needsSync":true,"newStoresCount":3,"updatedStoresCount":2,"closedStoresCount":1,)"
                             R"("databaseTotalCount":6800,"sourceTotalCount":6802,"checkedCity":"台北市",)"
                             R"("recommendedAction":"AUTO_SYNC"})";
    // The content starts with a bare 3, which is no object and is skipped, so two stores are left.
    // The second store has neither city nor district, and both print as null.
    QTest::newRow("searchStores")
        << QByteArray("POST") << QByteArray("/api/pickup-stores/search") << QByteArray()
        << QByteArray(R"({"storeType":"SEVEN_ELEVEN","storeCode":null,"city":"台北市","district":null,)"
                      R"("keyword":"Hsinyi","returnCountOnly":false,"page":null,"size":null})")
        << QByteArray(R"({"totalElements":2,"totalPages":1,"size":20,"content":[3,)") + kDeliveryApiStore
               + R"(,{"id":12,"storeType":"SEVEN_ELEVEN","storeCode":"886002","storeName":"Xinyi Plaza",)"
                 R"("storeAddress":"No. 2 Songgao Rd","isActive":false,"createdAt":0,"updatedAt":0}],"number":0})"
        << QString::fromUtf8("total=2 stores=2 11:SEVEN_ELEVEN:886001:Hsinyi:city=台北市:district=null "
                             "12:SEVEN_ELEVEN:886002:Xinyi Plaza:city=null:district=null");
    // The sync is started by an empty POST, and the explicit null of errorCode reads as an absent
    // value.
    QTest::newRow("syncSevenElevenStores")
        << QByteArray("POST") << QByteArray("/api/pickup-stores/sync/seven-eleven") << QByteArray() << QByteArray()
        << QByteArray(R"({"success":true,"message":"synced 120 stores","errorCode":null})")
        << "success=true message=synced 120 stores error=null";
    // The body text comes back as it came, quotes of the JSON string included.
    QTest::newRow("syncSevenElevenStoresByCity")
        << QByteArray("POST") << QByteArray("/api/pickup-stores/sync/seven-eleven/city")
        << QByteArray("city=%E5%8F%B0%E5%8C%97%E5%B8%82") << QByteArray() << QByteArray(R"("done")")
        << R"(text="done")";
    // The query holds the store type alone, because the city was not given.
    QTest::newRow("checkSyncStatus") << QByteArray("POST") << QByteArray("/api/pickup-stores/check-sync")
                                     << QByteArray("storeType=SEVEN_ELEVEN") << QByteArray() << check
                                     << QString::fromUtf8("needs=true new=3 updated=2 closed=1 db=6800 source=6802 "
                                                          "city=台北市 action=AUTO_SYNC");
    // The text "yes" is not a boolean, so needsSync is null while checkedCity from the same reply
    // is intact. The query keeps the order of the arguments, store type first.
    QTest::newRow("checkSyncStatus with city")
        << QByteArray("POST") << QByteArray("/api/pickup-stores/check-sync")
        << QByteArray("storeType=SEVEN_ELEVEN&city=%E5%8F%B0%E5%8C%97%E5%B8%82") << QByteArray()
        << QByteArray(R"({"needsSync":"yes","checkedCity":"台北市"})") << QString::fromUtf8("needs=null city=台北市");
}

void TestDeliveryApi::pickupStoresApi()
{
    runEndpointRow();
}

void TestDeliveryApi::deliveryApi_data()
{
    addEndpointColumns();
    const QByteArray rider = kRider;
    // The fixture lists three areas with one repeated, and the text shows two in first-seen order.
    // It also shows 121 widened to 121.0 and the two times as one instant.
    const QString riderResult = QString::fromUtf8("42 Rider Chen enabled=true areas={台北市, 新北市} delivering=ORD-9 "
                                                  "lon=121.0 created=2024-05-01 08:00:00.000Z sameInstant=true");
    // The enabled key is expected as true although the invoker never set it, which pins the
    // default of the registration record on its way to the server.
    QTest::newRow("registerDeliveryer") << QByteArray("POST") << QByteArray("/api/delivery/register") << QByteArray()
                                        << QByteArray(
                                               R"({"displayName":"Rider Chen","deliveryAreas":["台北市","新北市"],)"
                                               R"("enabled":true})")
                                        << rider << riderResult;
    // The earnings field is a real, so 350 prints as 350.0. The pending count "2" is a text in an
    // integer field and therefore null, not 2.
    QTest::newRow("getDeliveryerStats")
        << QByteArray("GET") << QByteArray("/api/delivery/stats") << QByteArray() << QByteArray()
        << QByteArray(R"({"todayEarnings":350,"completedOrders":4,"pendingOrders":"2","deliveringOrders":1})")
        << "earnings=350.0 completed=4 pending=null delivering=1";
    // A false argument still has to appear in the query.
    QTest::newRow("updateWorkingStatus") << QByteArray("POST") << QByteArray("/api/delivery/update/status")
                                         << QByteArray("enabled=false") << QByteArray() << rider << riderResult;
    // The reply is a bare array with one order, with no page around it.
    QTest::newRow("getAvailableOrders")
        << QByteArray("GET") << QByteArray("/api/delivery/available-orders") << QByteArray() << QByteArray()
        << QByteArray("[") + kDelivery + "]"
        << "orders=1 ORD-9 #5 PENDING to=No. 5 Lane 3 pickup=3.0km trip=4.5km created=2024-05-01 08:00:00.000Z";
    QTest::newRow("currentStatus") << QByteArray("GET") << QByteArray("/api/delivery/status") << QByteArray()
                                   << QByteArray() << rider << riderResult;
    // 10:30 at +08:00 is 02:30 in UTC, which the expected text shows. The order in the reply
    // carries little more than its required fields, and that is enough for it to decode.
    QTest::newRow("getDeliveryHistory")
        << QByteArray("POST") << QByteArray("/api/delivery/history") << QByteArray()
        << QByteArray(R"({"page":0,"size":20})")
        << QByteArray(
               R"({"totalElements":1,"last":true,"content":[{"orderId":"ORD-8","shippingAddress":"x",)"
               R"("createdAt":0,"updatedAt":0,"status":"DELIVERED","deliveredTime":"2024-05-01T10:30:00+08:00"}]})")
        << "total=1 last=true items=1 ORD-8:DELIVERED:delivered=2024-05-01 02:30:00.000Z";
    // The unset remark is part of the body as null, and the verify code is sent in the clear as
    // the server has to compare it.
    QTest::newRow("updateDeliveryOrder")
        << QByteArray("POST") << QByteArray("/api/delivery/update/order") << QByteArray()
        << QByteArray(R"({"orderId":"ORD-9","reportType":"DELIVERED","remark":null,"currentLocationLatitude":25.05,)"
                      R"("currentLocationLongitude":121.52,"verifyCode":"4321"})")
        << rider << riderResult;
    QTest::newRow("acceptOrder") << QByteArray("POST") << QByteArray("/api/delivery/accept") << QByteArray()
                                 << QByteArray(R"({"orderId":"ORD-9","remark":null,"currentLocationLatitude":null,)"
                                               R"("currentLocationLongitude":null})")
                                 << rider << riderResult;
}

void TestDeliveryApi::deliveryApi()
{
    runEndpointRow();
}

void TestDeliveryApi::adminDeliveryApi_data()
{
    addEndpointColumns();
    const QByteArray rider = kRider;
    // The same expected text as for the rider's own endpoints, as both interfaces return the same
    // record.
    const QString riderResult = QString::fromUtf8("42 Rider Chen enabled=true areas={台北市, 新北市} delivering=ORD-9 "
                                                  "lon=121.0 created=2024-05-01 08:00:00.000Z sameInstant=true");
    // Page and size travel in the query; the body keeps its own page and size null.
    QTest::newRow("searchDeliveryers")
        << QByteArray("POST") << QByteArray("/api/admin/delivery/deliveryers/search") << QByteArray("page=1&size=10")
        << QByteArray(R"({"page":null,"size":null,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"enabled":true,"isDelivering":null,"longitude":null,"latitude":null,)"
                      R"("radius":null})")
        << QByteArray(R"({"totalElements":1,"content":[)") + kRider + "]}"
        << "total=1 riders=1 42:Rider Chen";
    // A DELETE whose answer is read: it returns the rider, unlike the deletion of an address.
    QTest::newRow("revokeDeliveryer") << QByteArray("DELETE") << QByteArray("/api/admin/delivery/deliveryers/42")
                                      << QByteArray() << QByteArray() << rider << riderResult;
    // The new state is sent in the query and the body is empty, just as on the rider's own status
    // endpoint.
    QTest::newRow("updateDeliveryerStatus")
        << QByteArray("POST") << QByteArray("/api/admin/delivery/deliveryers/42/status") << QByteArray("enabled=false")
        << QByteArray() << rider << riderResult;
    // A single area still goes out as a list, and the flag that was not set goes out as null
    // instead of a default.
    QTest::newRow("updateDeliveryer") << QByteArray("PUT") << QByteArray("/api/admin/delivery/deliveryers/42")
                                      << QByteArray()
                                      << QByteArray(
                                             R"({"displayName":"Rider C","deliveryAreas":["新北市"],"enabled":null})")
                                      << rider << riderResult;
}

void TestDeliveryApi::adminDeliveryApi()
{
    runEndpointRow();
}

void TestDeliveryApi::classesTakeTheSharedClient()
{
    // Built without a client, each class sends through the shared default client (the one with the bearer).
    QCOMPARE(&UserAddressesApi().apiClient, &ApiClient::defaultApiClient());
    // Addresses are compared, so an equal copy of the client would not pass. The API object is a
    // temporary, but the address taken is that of the client it refers to, which lives on.
    QCOMPARE(&PickupStoresApi().apiClient, &ApiClient::defaultApiClient());
    QCOMPARE(&DeliveryApi().apiClient, &ApiClient::defaultApiClient());
    QCOMPARE(&AdminDeliveryApi().apiClient, &ApiClient::defaultApiClient());
    // Given a client, the class must use that very one and not fall back to the shared default.
    QCOMPARE(&DeliveryApi(*m_client).apiClient, m_client.get());
}

// ---- endpoint behaviour --------------------------------------------------------------------------------------

void TestDeliveryApi::statusAndEmptyBodies()
{
    // One API object serves all the calls below. Setting a reply again for the same method and
    // path replaces the earlier one.
    DeliveryApi rider(*m_client);
    // 204 with a body and 200 without one are no value.
    m_server->on("GET", "/api/delivery/status", CannedReply{.status = 204, .body = kRider});
    // The outcome has two layers: ok() tells that nothing failed, and the value inside is itself
    // an optional that may be empty.
    auto status = runTask(rider.currentStatus());
    QVERIFY2(status.ok(), qPrintable(status.errorText()));
    // The body held a complete rider, so an empty value proves that a 204 is never decoded.
    QVERIFY(!status.value->has_value());
    // The second way to no value: the status promises content, but the body is empty.
    m_server->on("GET", "/api/delivery/status", CannedReply{.status = 200, .body = ""});
    status = runTask(rider.currentStatus());
    QVERIFY(status.ok());
    QVERIFY(!status.value->has_value());
    // A failure carries the status and the body text.
    m_server->on("GET", "/api/delivery/status",
                 CannedReply{.status = 404, .body = "no rider", .contentType = "text/plain"});
    // The reply is plain text, and the text becomes the message of the exception without any
    // decoding.
    status = runTask(rider.currentStatus());
    QVERIFY(status.failedWith<ApiException>());
    QCOMPARE(status.errorAs<ApiException>()->code(), 404);
    QCOMPARE(status.errorAs<ApiException>()->message(), QStringLiteral("no rider"));

    // A list answer: "[]" is an empty list, an empty body no list at all.
    m_server->onJson("GET", "/api/delivery/available-orders", "[]");
    auto orders = runTask(rider.getAvailableOrders());
    QVERIFY(orders.ok());
    // First that there is a list, then that it is empty. A caller can tell "no orders" from "no
    // answer", and both checks together hold on to that difference.
    QVERIFY(orders.value->has_value());
    QVERIFY((*orders.value)->isEmpty());
    m_server->on("GET", "/api/delivery/available-orders", CannedReply{.status = 200, .body = ""});
    orders = runTask(rider.getAvailableOrders());
    QVERIFY(orders.ok());
    // An empty body is not turned into an empty list.
    QVERIFY(!orders.value->has_value());

    // The same distinction for the other endpoint that returns a bare list, this time with a 204
    // instead of an empty 200.
    UserAddressesApi addresses(*m_client);
    m_server->onJson("GET", "/api/user-addresses/list", "[]");
    auto list = runTask(addresses.getUserAddresses());
    QVERIFY(list.ok());
    QVERIFY((*list.value)->isEmpty());
    m_server->on("GET", "/api/user-addresses/list", CannedReply{.status = 204});
    list = runTask(addresses.getUserAddresses());
    QVERIFY(list.ok());
    QVERIFY(!list.value->has_value());

    // Deleting never reads the answer, but a refusal is still one.
    m_server->on("DELETE", "/api/user-addresses/9", CannedReply{.status = 200, .body = "not json at all"});
    // The body is not JSON, and decoding it would fail, so success shows that it was left alone.
    QVERIFY(runTask(addresses.deleteAddress(9)).ok());
    m_server->on("DELETE", "/api/user-addresses/9", CannedReply{.status = 404, .body = "gone"});
    // The status is still looked at: a 404 becomes an exception with its code and body text,
    // although a successful body would have been ignored.
    const auto removed = runTask(addresses.deleteAddress(9));
    QVERIFY(removed.failedWith<ApiException>());
    QCOMPARE(removed.errorAs<ApiException>()->code(), 404);
    QCOMPARE(removed.errorAs<ApiException>()->message(), QStringLiteral("gone"));

    // The text answer of a city sync fails like the others.
    m_server->on("POST", "/api/pickup-stores/sync/seven-eleven/city", CannedReply{.status = 500, .body = "sync broke"});
    // This endpoint returns its body as text, so an error body could pass for an answer; the
    // status has to be judged first.
    const auto sync = runTask(PickupStoresApi(*m_client).syncSevenElevenStoresByCity("x"));
    QVERIFY(sync.failedWith<ApiException>());
    QCOMPARE(sync.errorAs<ApiException>()->code(), 500);
    QCOMPARE(sync.errorAs<ApiException>()->message(), QStringLiteral("sync broke"));

    // A search answered with an empty object is a page with an empty content and nothing else.
    m_server->onJson("POST", "/api/pickup-stores/search", "{}");
    // None of the search fields is set, which is allowed, as the record has no required field.
    const auto page = runTask(PickupStoresApi(*m_client).searchStores(PickupStoreSearchParam{}));
    QVERIFY(page.ok());
    // The content list is there and empty even though the reply has no such key, while the missing
    // total is absent and not 0.
    QVERIFY((*page.value)->content.isEmpty());
    QVERIFY(!(*page.value)->totalElements);
}

void TestDeliveryApi::undecodableBodies()
{
    DeliveryApi rider(*m_client);
    // An object where a list is expected finds no list type.
    m_server->onJson("GET", "/api/delivery/available-orders", R"({"content":[]})");
    auto orders = runTask(rider.getAvailableOrders());
    QVERIFY(orders.failedWith<ApiException>());
    // This 500 comes from the client's own decoding, as the test set nothing but a body for the
    // reply. A caller cannot tell from the code alone whether the server refused or the answer had
    // the wrong shape.
    QCOMPARE(orders.errorAs<ApiException>()->code(), 500);
    QCOMPARE(orders.errorAs<ApiException>()->message(),
             QStringLiteral("Could not find a suitable class for deserialization"));
    // A list item that is no object is a type failure.
    m_server->onJson("GET", "/api/delivery/available-orders", QByteArray("[") + kDelivery + ",7]");
    // The first element is valid and the 7 comes after it, so one wrong item spoils the list as a
    // whole. Lists inside records behave differently and skip such items.
    orders = runTask(rider.getAvailableOrders());
    QVERIFY(orders.failedWith<TypeError>());
    m_server->onJson("GET", "/api/user-addresses/list", QByteArray("[5,") + kAddress + "]");
    // The same with the wrong item in front of the good one, for the other bare list.
    QVERIFY(runTask(UserAddressesApi(*m_client).getUserAddresses()).failedWith<TypeError>());
    // JSON that is no object where a record is expected.
    m_server->onJson("GET", "/api/delivery/status", "null");
    // The word null is JSON that was read and is no record, so it fails, whereas an empty body
    // counts as no value.
    QVERIFY(runTask(rider.currentStatus()).failedWith<TypeError>());
    m_server->onJson("GET", "/api/delivery/status", "[]");
    // An array is no rider either, not even an empty one.
    QVERIFY(runTask(rider.currentStatus()).failedWith<TypeError>());
    // A malformed body is a format failure, not a refusal.
    m_server->onJson("GET", "/api/delivery/stats", "{\"todayEarnings\":");
    // The text ends in the middle of an object, so the parser fails before any record is involved.
    const auto stats = runTask(rider.getDeliveryerStats());
    QVERIFY(stats.failed());
    // Callers that handle refusals by catching ApiException must not take broken JSON for one.
    QVERIFY(!stats.failedWith<ApiException>());

    // One bad element fails the whole page.
    m_server->onJson(
        "POST", "/api/delivery/history",
        R"({"content":[{"orderId":"A","shippingAddress":"x","createdAt":0,"updatedAt":0,"status":"LOST"}]})");
    // LOST is no known status and the field is required, so the record fails and takes the page
    // with it. Non-objects in a page are skipped, but an object that does not decode is not.
    QVERIFY(runTask(rider.getDeliveryHistory(DeliveryHistoryParam{})).failedWith<NullCheckError>());
    // The first store is valid; the second writes its type in lower case, which does not match the
    // vocabulary. The type is required for a store, so the page cannot be returned without it.
    m_server->onJson("POST", "/api/pickup-stores/search",
                     QByteArray(R"({"content":[)") + kDeliveryApiStore
                         + R"(,{"id":2,"storeType":"family_mart","storeCode":"1",)"
                           R"("storeName":"n","storeAddress":"a","isActive":true,"createdAt":0,"updatedAt":0}]})");
    QVERIFY(runTask(PickupStoresApi(*m_client).searchStores(PickupStoreSearchParam{})).failedWith<NullCheckError>());
    // The rider lacks createdAt while its other required fields are there, which leaves the
    // missing time as the one cause of failure.
    m_server->onJson("POST", "/api/admin/delivery/deliveryers/search",
                     R"({"content":[{"userId":1,"displayName":"n","enabled":true,"updatedAt":0}]})");
    QVERIFY(runTask(AdminDeliveryApi(*m_client).searchDeliveryers(DeliveryerSearchParam{}, 1, 10))
                .failedWith<NullCheckError>());
    // An area that is no text fails the rider record, and so the call.
    m_server->onJson(
        "GET", "/api/delivery/status",
        R"({"userId":1,"displayName":"n","enabled":true,"createdAt":0,"updatedAt":0,"deliveryAreas":["a",1]})");
    // The area list holds the number 1 beside a text. It is not converted, and the failure is of
    // another kind than that of a missing required field.
    QVERIFY(runTask(rider.currentStatus()).failedWith<TypeError>());
}

// ---- record quirks --------------------------------------------------------------------------------------------

void TestDeliveryApi::registryKnowsEveryRecord()
{
    // The names the decoder knows by text. Each name of the table above has to be among them,
    // while further names are allowed.
    const QStringList names = registeredRecordNames();
    int n = 0;
    // Passes the name as the failure text, so a missing record is named in the report.
    for (const char *name : kDeliveryApiRecordNames) {
        QVERIFY2(names.contains(QLatin1String(name)), name);
        ++n;
    }
    // Pins the length of the table: a name dropped from it by mistake would otherwise just be
    // checked no longer.
    QCOMPARE(n, 33);
    // Shared value lists and vocabularies are no records.
    QVERIFY(!names.contains(QStringLiteral("DeliveryServiceTypeList")));
    // Vocabularies are decoded as members of their records, so their names must not be offered as
    // record types.
    QVERIFY(!names.contains(QStringLiteral("DeliveryDetailStatusEnum")));
    // The records no endpoint returns are reached by type name.
    const auto status = decodedAs<PickupStoreSyncStatusResponse>("PickupStoreSyncStatusResponse",
                                                                 R"({"inProgress":true,"message":"running"})");
    // The value is checked before it is dereferenced in the next line, as decoding by name may
    // give none.
    QVERIFY(status);
    QCOMPARE(status->inProgress, std::optional<bool>(true));
    // A record with two of its fields given decodes, as the rest is optional.
    const auto seven =
        decodedAs<SevenElevenStoreDTO>("SevenElevenStoreDTO", R"({"storeCode":"886001","storeName":"Hsinyi"})");
    QVERIFY(seven);
    QCOMPARE(seven->storeCode, std::optional<QString>(QStringLiteral("886001")));
    const auto area = decodedAs<TopDeliveryAreaDTO>("TopDeliveryAreaDTO", R"({"postalCode":"100","totalOrders":9})");
    QVERIFY(area);
    // The count is a 64-bit integer in the record, so the expected value has to be of that type
    // for the comparison.
    QCOMPARE(area->totalOrders, std::optional<qint64>(9));
    // Decoding by name gives no value for an array and does not throw. It is the endpoint around
    // it that turns this into a TypeError, as undecodableBodies() shows.
    QVERIFY(!ApiClient::fromJson(parse("[]"), QStringLiteral("TaiwanPostalArea")).has_value());
}

// The rows give a type name, its JSON and the kind of failure expected, where an empty text stands
// for success. Most types have a row that decodes beside the ones that fail, so a failure can be
// put down to the one changed field.
void TestDeliveryApi::requiredFields_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failure"); // empty: decodes

    // The required fields of an address without the two times, and without braces, so that the
    // rows can append their own. The empty texts and the userId 0 count as given.
    const QByteArray address = R"("id":1,"userId":0,"recipientName":"r","recipientPhone":"p","postalCode":"",)"
                               R"("city":"","district":"","detailedAddress":"","isDefault":false,"isActive":true)";
    // The smallest JSON that makes an address: no optional key is present, and the times are plain
    // 0.
    QTest::newRow("UserAddress complete") << "UserAddress"
                                          << "{" + address + R"(,"createdAt":0,"updatedAt":0})" << QString();
    QTest::newRow("UserAddress without recipientPhone")
        << "UserAddress"
        << QByteArray(R"({"id":1,"userId":0,"recipientName":"r","postalCode":"","city":"","district":"",)"
                      R"("detailedAddress":"","isDefault":false,"isActive":true,"createdAt":0,"updatedAt":0})")
        << "NullCheckError";
    // An explicit null fails just as a missing key does, although an empty text in the same field
    // is accepted.
    QTest::newRow("UserAddress postalCode null")
        << "UserAddress"
        << QByteArray(
               R"({"id":1,"userId":0,"recipientName":"r","recipientPhone":"p","postalCode":null,"city":"",)"
               R"("district":"","detailedAddress":"","isDefault":false,"isActive":true,"createdAt":0,"updatedAt":0})")
        << "NullCheckError";
    // A time that cannot be read is treated as absent, and an absent required field is a failure.
    QTest::newRow("UserAddress createdAt yesterday") << "UserAddress"
                                                     << "{" + address + R"(,"createdAt":"yesterday","updatedAt":0})"
                                                     << "NullCheckError";
    // The replacement turns "id":1 into "id":"1" and leaves userId alone, as the pattern begins
    // with the quote before id. The text is not converted to a number.
    QTest::newRow("UserAddress id as text")
        << "UserAddress"
        << "{" + QByteArray(address).replace(R"("id":1)", R"("id":"1")") + R"(,"createdAt":0,"updatedAt":0})"
        << "NullCheckError";
    // Optional fields are lenient: a null name and a service type in the wrong case are both
    // dropped, and the address decodes.
    QTest::newRow("UserAddress store name null, service type outside")
        << "UserAddress"
        << "{" + address + R"(,"createdAt":0,"updatedAt":0,"storeName":null,"serviceType":"platform_delivery"})"
        << QString();

    // Leaves out storeType and isActive, the two fields the next rows vary.
    const QByteArray store = R"("id":2,"storeCode":"1","storeName":"n","storeAddress":"a","createdAt":0,"updatedAt":0)";
    QTest::newRow("PickupStore FAMILY_MART")
        << "PickupStore"
        << "{" + store + R"(,"storeType":"FAMILY_MART","isActive":true})" << QString();
    // Differs from the row above in letter case alone, so it pins that the match is exact.
    QTest::newRow("PickupStore family_mart") << "PickupStore"
                                             << "{" + store + R"(,"storeType":"family_mart","isActive":true})"
                                             << "NullCheckError";
    QTest::newRow("PickupStore without isActive") << "PickupStore"
                                                  << "{" + store + R"(,"storeType":"HILIFE"})"
                                                  << "NullCheckError";

    // Leaves out enabled, which the following rows supply in different forms.
    const QByteArray rider = R"("userId":1,"displayName":"n","createdAt":0,"updatedAt":0)";
    // False is a given value and must not be mistaken for a missing one.
    QTest::newRow("Deliveryer complete") << "Deliveryer"
                                         << "{" + rider + R"(,"enabled":false})" << QString();
    // The word true in quotes is a text, and for a required boolean that is as good as nothing.
    QTest::newRow("Deliveryer enabled as text") << "Deliveryer"
                                                << "{" + rider + R"(,"enabled":"true"})"
                                                << "NullCheckError";
    // A null among the areas is a TypeError and not a NullCheckError: the list itself is optional,
    // but its items must be texts.
    QTest::newRow("Deliveryer area null") << "Deliveryer"
                                          << "{" + rider + R"(,"enabled":true,"deliveryAreas":[null]})"
                                          << "TypeError";
    // A value that is no array at all counts as no areas, so the record decodes. Wrong items are
    // stricter than a wrong container.
    QTest::newRow("Deliveryer areas an object")
        << "Deliveryer"
        << "{" + rider + R"(,"enabled":true,"deliveryAreas":{"a":1}})" << QString();

    // The required fields of a delivery except the status.
    const QByteArray delivery = R"("orderId":"A","shippingAddress":"x","createdAt":0,"updatedAt":0)";
    QTest::newRow("DeliveryDetail complete") << "DeliveryDetail"
                                             << "{" + delivery + R"(,"status":"CANCELLED"})" << QString();
    // An unknown status cannot be replaced by the catch-all member, so the required field stays
    // empty and the record fails.
    QTest::newRow("DeliveryDetail status outside") << "DeliveryDetail"
                                                   << "{" + delivery + R"(,"status":"LOST"})"
                                                   << "NullCheckError";
    QTest::newRow("DeliveryDetail status missing") << "DeliveryDetail"
                                                   << "{" + delivery + "}"
                                                   << "NullCheckError";
    // The other three required texts and both times are given, so the address alone is at fault.
    QTest::newRow("DeliveryDetail without shippingAddress")
        << "DeliveryDetail" << QByteArray(R"({"orderId":"A","createdAt":0,"updatedAt":0,"status":"PENDING"})")
        << "NullCheckError";
    // The same unknown status as above, but in a search filter, where the field is optional and
    // simply left empty.
    QTest::newRow("DeliveryOrderSearchParam status outside")
        << "DeliveryOrderSearchParam" << QByteArray(R"({"status":"LOST"})") << QString();
    QTest::newRow("UpdateDeliveryOrderParam without latitude")
        << "UpdateDeliveryOrderParam"
        << QByteArray(R"({"orderId":"A","reportType":"DELIVERED","currentLocationLongitude":121})") << "NullCheckError";
    // PENDING is a delivery status but not something a rider can report; the two vocabularies are
    // separate types with separate lists.
    QTest::newRow("UpdateDeliveryOrderParam report PENDING")
        << "UpdateDeliveryOrderParam"
        << QByteArray(
               R"({"orderId":"A","reportType":"PENDING","currentLocationLatitude":25,"currentLocationLongitude":121})")
        << "NullCheckError";
    QTest::newRow("AcceptOrderParam orderId only")
        << "AcceptOrderParam" << QByteArray(R"({"orderId":"A"})") << QString();
    // A number where a text is required is not turned into one.
    QTest::newRow("AcceptOrderParam orderId number")
        << "AcceptOrderParam" << QByteArray(R"({"orderId":9})") << "NullCheckError";
    QTest::newRow("DeliveryerRegistrationParam without displayName")
        << "DeliveryerRegistrationParam" << QByteArray(R"({"enabled":true})") << "NullCheckError";
    // Together with the next row this shows that both fields are required, each tested with the
    // other one present.
    QTest::newRow("AdminDeliveryerCreateParam without displayName")
        << "AdminDeliveryerCreateParam" << QByteArray(R"({"targetUserId":5})") << "NullCheckError";
    QTest::newRow("AdminDeliveryerCreateParam without targetUserId")
        << "AdminDeliveryerCreateParam" << QByteArray(R"({"displayName":"n"})") << "NullCheckError";
    QTest::newRow("QuickLogisticsRequest without toPostalCode")
        << "QuickLogisticsRequest" << QByteArray(R"({"fromPostalCode":"100"})") << "NullCheckError";
    QTest::newRow("QuickLogisticsRequest both codes")
        << "QuickLogisticsRequest" << QByteArray(R"({"fromPostalCode":"100","toPostalCode":"880"})") << QString();
    // A record without required fields accepts an empty object.
    QTest::newRow("ShippingOptions empty") << "ShippingOptions" << QByteArray("{}") << QString();
    QTest::newRow("PickupStoreSyncCheckResponse empty")
        << "PickupStoreSyncCheckResponse" << QByteArray("{}") << QString();
}

// Decodes the row's JSON by type name and compares the kind of failure, if one is expected, by the
// name of the exception.
void TestDeliveryApi::requiredFields()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(QString, failure);
    const Json value = parse(json);
    if (failure.isEmpty()) {
        // Success needs a value as well: an empty result would mean that the JSON was not taken
        // for this type.
        QVERIFY(ApiClient::fromJson(value, type).has_value());
        return;
    }
    // The decoder by type name passes these failures on unwrapped.
    try {
        ApiClient::fromJson(value, type);
        // Reached when decoding went through although the row expects a failure. The macro leaves
        // the method, so the handlers are not involved.
        QFAIL("expected a failure");
    } catch (const NullCheckError &e) {
        // Compares the kind that was thrown with the one expected, so a failure of the other kind
        // does not count as a pass.
        QCOMPARE(QStringLiteral("NullCheckError"), failure);
        // The message has to start with the type name and a dot, which ties the failure to a field
        // of the outer record in this row.
        QVERIFY2(e.message().rawLogText().startsWith(type + QLatin1Char('.')), qPrintable(e.message().rawLogText()));
    } catch (const TypeError &) {
        QCOMPARE(QStringLiteral("TypeError"), failure);
    }
}

void TestDeliveryApi::vocabularies()
{
    // Six generated types carry the same texts. Checking each one keeps a change to a single
    // vocabulary from going unnoticed.
    QCOMPARE(wireTexts<UserAddressServiceTypeEnum>(), kServiceTypes);
    QCOMPARE(wireTexts<ShippingAddressOptionServiceTypeEnum>(), kServiceTypes);
    QCOMPARE(wireTexts<PickupStoreStoreTypeEnum>(), kServiceTypes);
    QCOMPARE(wireTexts<PickupStoreSearchParamStoreTypeEnum>(), kServiceTypes);
    QCOMPARE(wireTexts<QuickLogisticsRequestServiceTypeEnum>(), kServiceTypes);
    QCOMPARE(wireTexts<QuickLogisticsResultServiceTypeEnum>(), kServiceTypes);
    QCOMPARE(wireTexts<ShippingServiceGroupShippingCompanyEnum>(), kCarriers);
    QCOMPARE(wireTexts<QuickLogisticsRequestCarrierEnum>(), kCarriers);
    QCOMPARE(wireTexts<QuickLogisticsResultCarrierEnum>(), kCarriers);
    QCOMPARE(wireTexts<DeliveryDetailStatusEnum>(), kDeliveryStatuses);
    QCOMPARE(wireTexts<DeliveryOrderSearchParamStatusEnum>(), kDeliveryStatuses);
    // Four of the five delivery states plus the generated catch-all; a rider cannot report an
    // order back to PENDING.
    QCOMPARE(wireTexts<UpdateDeliveryOrderParamReportTypeEnum>(),
             QStringList({"PICKING_UP", "DELIVERING", "DELIVERED", "CANCELLED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<QuickLogisticsResultDistanceLevelEnum>(),
             QStringList({"LOCAL", "REGIONAL", "REMOTE", "ISLAND", "unknown_default_open_api"}));

    // Exact and case-sensitive; an optional field outside its list is absent, the rest intact.
    const auto address = *UserAddress::fromJson(parse(kStoreAddress));
    // The stored value is an optional of the vocabulary type, so the expected value is wrapped the
    // same way.
    QCOMPARE(address.serviceType, std::optional<UserAddressServiceTypeEnum>(UserAddressServiceTypeEnum::SEVEN_ELEVEN));
    QCOMPARE(UserAddressServiceTypeEnum::fromJson(Json("PLATFORM_DELIVERY")),
             std::optional<UserAddressServiceTypeEnum>(UserAddressServiceTypeEnum::PLATFORM_DELIVERY));
    QVERIFY(!UserAddressServiceTypeEnum::fromJson(Json("platform_delivery")));
    // A number is not read as a position in the list.
    QVERIFY(!UserAddressServiceTypeEnum::fromJson(Json(1)));
    QVERIFY(!UserAddressServiceTypeEnum::fromJson(Json()));
    const auto group = *ShippingServiceGroup::fromJson(parse(R"({"shippingCompany":"black_cat","estimatedDays":2})"));
    // The company in lower case is dropped, while the days from the same JSON in the next check
    // are intact.
    QVERIFY(!group.shippingCompany);
    QCOMPARE(group.estimatedDays, std::optional<qint64>(2));
    // The catch-all is matched by its own text like any other member. It is not where unknown
    // texts end up; those leave the field absent.
    QCOMPARE(
        ShippingServiceGroup::fromJson(parse(R"({"shippingCompany":"unknown_default_open_api"})"))->shippingCompany,
        std::optional<ShippingServiceGroupShippingCompanyEnum>(
            ShippingServiceGroupShippingCompanyEnum::unknown_default_open_api));
    QCOMPARE(
        ShippingServiceGroup::fromJson(parse(R"({"shippingCompany":"CHUNGHWA_POST"})"))->shippingCompany,
        std::optional<ShippingServiceGroupShippingCompanyEnum>(ShippingServiceGroupShippingCompanyEnum::CHUNGHWA_POST));
    QCOMPARE(QuickLogisticsResult::fromJson(parse(R"({"distanceLevel":"ISLAND"})"))->distanceLevel,
             std::optional<QuickLogisticsResultDistanceLevelEnum>(QuickLogisticsResultDistanceLevelEnum::ISLAND));
    QVERIFY(!QuickLogisticsResult::fromJson(parse(R"({"distanceLevel":"island"})"))->distanceLevel);
    // The page in the same filter is valid, so the unknown status is dropped without making the
    // whole filter fail.
    QVERIFY(!DeliveryOrderSearchParam::fromJson(parse(R"({"status":"LOST","page":2})"))->status);

    // The service-type lists are the same texts, so one member becomes another through its text.
    const auto option = ShippingAddressOptionServiceTypeEnum::fromWireText(
        UserAddressServiceTypeEnum(UserAddressServiceTypeEnum::OK_MART).wireText());
    // The two types cannot be assigned to each other, so the text is the bridge. The result is an
    // optional, since the target list could in principle lack the text.
    QCOMPARE(option,
             std::optional<ShippingAddressOptionServiceTypeEnum>(ShippingAddressOptionServiceTypeEnum::OK_MART));
    QCOMPARE(PickupStoreStoreTypeEnum::fromWireText(u"HILIFE")->wireText(), QStringLiteral("HILIFE"));

    // Written as the member's text.
    const UpdateDeliveryOrderParam report{.orderId = "A",
                                          .reportType = UpdateDeliveryOrderParamReportTypeEnum::DELIVERED,
                                          .currentLocationLatitude = 25,
                                          .currentLocationLongitude = 121};
    // Json("DELIVERED") is a plain string, which shows that no object or number is written for a
    // vocabulary member.
    QCOMPARE(report.toJson()["reportType"], Json("DELIVERED"));
}

void TestDeliveryApi::numbersGivenAsText()
{
    // Amounts: integral text or number gives an integer, a fraction a decimal, a word fails the record.
    for (const char *json : {R"({"shippingFee":60})", R"({"shippingFee":"60"})"}) {
        // Amounts are more lenient than other numbers: the quoted 60 and the bare one have to give
        // the same integer.
        const auto group = *ShippingServiceGroup::fromJson(parse(json));
        QVERIFY2(group.shippingFee->isInteger(), json);
        QCOMPARE(group.shippingFee->toInt(), qint64(60));
    }
    const auto fraction = *ShippingAddressOption::fromJson(parse(R"({"shippingFee":12.5})"));
    // 12.5 keeps its fraction, so an amount is not rounded to an integer on the way in.
    QVERIFY(!fraction.shippingFee->isInteger());
    QCOMPARE(fraction.shippingFee->toDouble(), 12.5);
    // Null leaves the amount absent, and so does a missing key in the next line. Neither is an
    // error and neither becomes 0.
    QVERIFY(!ShippingAddressOption::fromJson(parse(R"({"shippingFee":null})"))->shippingFee);
    QVERIFY(!ShippingServiceGroup::fromJson(parse("{}"))->shippingFee);
    // Unlike a vocabulary or an optional date, an amount that cannot be read is not dropped: it
    // fails the record with a FormatException.
    QVERIFY_THROWS_EXCEPTION(FormatException, ShippingServiceGroup::fromJson(parse(R"({"shippingFee":"sixty"})")));
    // A boolean is refused as well, and not counted as 1.
    QVERIFY_THROWS_EXCEPTION(FormatException, ShippingAddressOption::fromJson(parse(R"({"shippingFee":true})")));
    // Both postal codes are given, so the weight is the one thing that can fail here.
    QVERIFY_THROWS_EXCEPTION(FormatException, QuickLogisticsRequest::fromJson(parse(
                                                  R"({"fromPostalCode":"1","toPostalCode":"2","weight":"heavy"})")));
    // A quoted fraction is read as 2.5, so the lenient reading covers decimals and not just
    // integers.
    QCOMPARE(QuickLogisticsResult::fromJson(parse(R"({"weight":"2.5","shippingFee":"100"})"))->weight->toDouble(), 2.5);
    // Inside a product page the word fails the page.
    QVERIFY_THROWS_EXCEPTION(FormatException,
                             ShippingOptions::fromJson(parse(R"({"homeDelivery":[{"shippingFee":"free"}]})")));

    // Integers and booleans accept only their JSON type.
    const auto group =
        *ShippingServiceGroup::fromJson(parse(R"({"estimatedDays":"3","needsAddress":"true","message":"m"})"));
    // The quoted 3 would be accepted for an amount, but this is a plain integer field, which takes
    // a JSON integer and nothing else.
    QVERIFY(!group.estimatedDays);
    QVERIFY(!group.needsAddress);
    // The text field beside them is intact, so the two wrong values were dropped one by one.
    QCOMPARE(group.message, std::optional<QString>(QStringLiteral("m")));
    const auto delivery = *DeliveryDetail::fromJson(parse(kDelivery));
    // 3 and 25 are whole numbers in the fixture; the fields are reals, so they widen without loss.
    QCOMPARE(delivery.pickupDistance, std::optional<double>(3.0));
    QCOMPARE(delivery.pickupLatitude, std::optional<double>(25.0));
    // 5.0 is a whole number in value but a real in JSON, and an integer field does not narrow it.
    // The id is optional here, so it is just absent.
    QVERIFY(!DeliveryDetail::fromJson(parse(R"({"orderId":"A","shippingAddress":"x","createdAt":0,"updatedAt":0,)"
                                            R"("status":"PENDING","deliveryId":5.0})"))
                 ->deliveryId);
    // The conversion does not happen the other way round either: the number 100 is not a text.
    QVERIFY(!TaiwanPostalArea::fromJson(parse(R"({"postalCode":100,"city":"台北市"})"))->postalCode);

    // Reals: a JSON integer widens, a text is absent.
    const auto home = *UserAddress::fromJson(parse(kAddress));
    QCOMPARE(home.longitude, std::optional<double>(121.0));
    QCOMPARE(home.toJson()["longitude"], Json(121.0));
    // Comparing 121 with 121.0 as JSON gives equality, so the kind of number is checked separately
    // to make sure that a real is written.
    QVERIFY(home.toJson()["longitude"].is_number_float());
    Json text = parse(kAddress);
    text["longitude"] = "121.5";
    // The field changed from a number to a quoted number and is dropped. A plain real does not
    // share the leniency of the amounts.
    QVERIFY(!UserAddress::fromJson(text)->longitude);
    QVERIFY(!DeliveryerStatsDTO::fromJson(parse(R"({"todayEarnings":"350"})"))->todayEarnings);
}

void TestDeliveryApi::dates()
{
    // Epoch milliseconds and ISO-8601 text of one instant read equal.
    const auto rider = *Deliveryer::fromJson(parse(kRider));
    // Equality compares the instants, whatever form they had on the wire.
    QCOMPARE(rider.createdAt, rider.updatedAt);
    // Three digits of milliseconds are written even when they are zero, although the fixture had
    // none.
    QCOMPARE(rider.createdAt.toIso8601String(), QStringLiteral("2024-05-01T08:00:00.000Z"));
    const auto store = *UserAddress::fromJson(parse(kStoreAddress));
    // A 0 is the start of 1970 and is not treated as a missing time.
    QCOMPARE(store.createdAt.toIso8601String(), QStringLiteral("1970-01-01T00:00:00.000Z"));
    QCOMPARE(store.toJson()["createdAt"], Json("1970-01-01T00:00:00.000Z"));

    // A local time is written as its UTC instant with the "Z".
    UserAddress local = newHomeAddress();
    // The last argument makes this a local time. With the zone at eight hours ahead, 08:00 is
    // midnight in UTC, which the next line expects; with another TZ setting the test would fail.
    local.createdAt = WireDateTime::fromFields(2024, 5, 1, 8, 0, 0, 0, 0, false);
    QCOMPARE(local.toJson()["createdAt"], Json("2024-05-01T00:00:00.000Z"));
    // Midnight in Taipei falls on the previous day in UTC: 1 May 00:00 is written as 30 April
    // 16:00. A search range therefore starts at the local day and not at the UTC one.
    DeliveryerSearchParam range{.startDate = WireDateTime::fromFields(2024, 5, 1, 0, 0, 0, 0, 0, false)};
    QCOMPARE(range.toJson()["startDate"], Json("2024-04-30T16:00:00.000Z"));

    // Optional times: milliseconds read as UTC, unparsable text as absent.
    const auto quote = *QuickLogisticsResult::fromJson(parse(R"({"queryTime":1714550400123,"available":true})"));
    QVERIFY(quote.queryTime->isUtc());
    // The last three digits of 1714550400123 come back as .123, so no precision is lost between
    // reading and writing.
    QCOMPARE(quote.toJson()["queryTime"], Json("2024-05-01T08:00:00.123Z"));
    // The time is optional, so an unreadable one is dropped; the same text in a required field
    // fails the record, as the end of this test shows.
    QVERIFY(!QuickLogisticsResult::fromJson(parse(R"({"queryTime":"soon"})"))->queryTime);
    QVERIFY(!DeliveryDetail::fromJson(parse(R"({"orderId":"A","shippingAddress":"x","createdAt":0,"updatedAt":0,)"
                                            R"("status":"PENDING","assignedAt":"later"})"))
                 ->assignedAt);
    const auto delivered = *DeliveryDetail::fromJson(
        parse(R"({"orderId":"A","shippingAddress":"x","createdAt":0,)"
              R"("updatedAt":0,"status":"DELIVERED","deliveredTime":"2024-05-01 10:30:00"})"));
    // Text without a zone is taken as local time. 10:30 in Taipei is then written as 02:30 in UTC.
    QVERIFY(!delivered.deliveredTime->isUtc());
    QCOMPARE(delivered.toJson()["deliveredTime"], Json("2024-05-01T02:30:00.000Z"));
    // The store is complete apart from the unreadable createdAt, so the failure can only come from
    // the date.
    QVERIFY_THROWS_EXCEPTION(
        NullCheckError,
        PickupStore::fromJson(parse(R"({"id":2,"storeType":"OK_MART","storeCode":"1","storeName":"n",)"
                                    R"("storeAddress":"a","isActive":true,"createdAt":"not a date","updatedAt":0})")));
}

void TestDeliveryApi::secretsLeftOutOfTheTextForm()
{
    // The hand-over code stays out of every text form, also inside pages and lists, but travels in JSON.
    const auto delivery = *DeliveryDetail::fromJson(parse(kDelivery));
    // Decoding keeps the code, so its absence from the text form below is not due to a lost value.
    QCOMPARE(delivery.verifyCode, std::optional<QString>(QStringLiteral("4321")));
    QVERIFY(!delivery.toString().contains(QStringLiteral("4321")));
    // In the fixture the code stands between deliveryId and the pickup longitude. The expected
    // text goes straight from one to the other, so not even the field's name appears.
    QVERIFY(
        delivery.toString().startsWith(QStringLiteral("DeliveryDetail[orderId=ORD-9, deliveryId=5, pickupLongitude=")));
    // The record has to send the code on, as leaving it out of the JSON would break the hand-over.
    QCOMPARE(delivery.toJson()["verifyCode"], Json("4321"));
    const QString page =
        deliveryApiPrinters().at("PageDeliveryDetail").text(parse(QByteArray(R"({"content":[)") + kDelivery + "]}"));
    // Shows that the page does print its items. Without this the next check would also pass for a
    // page text with no orders in it.
    QVERIFY(page.contains(QStringLiteral("orderId=ORD-9")));
    QVERIFY(!page.contains(QStringLiteral("4321")));

    const UpdateDeliveryOrderParam report{.orderId = "ORD-9",
                                          .reportType = UpdateDeliveryOrderParamReportTypeEnum::DELIVERED,
                                          .currentLocationLatitude = 25.5,
                                          .currentLocationLongitude = 121.5,
                                          .verifyCode = "8765"};
    // The complete text is compared, which rules out a masked value or the bare key as well. The
    // unset remark still prints as null, so an omitted field differs from an empty one.
    QCOMPARE(report.toString(),
             QStringLiteral("UpdateDeliveryOrderParam[orderId=ORD-9, reportType=DELIVERED, remark=null, "
                            "currentLocationLatitude=25.5, currentLocationLongitude=121.5]"));
    QCOMPARE(report.toJson()["verifyCode"], Json("8765"));
}

void TestDeliveryApi::listsAndSetsWithBadItems()
{
    // Items that are no objects are skipped; anything but an array is an empty list.
    const QList<UserAddress> list =
        UserAddress::listFromJson(parse(QByteArray("[5,") + kAddress + ",\"x\"," + kStoreAddress + "]"));
    // Four elements go in: 5, an address, a text and another address. The two that are no objects
    // are skipped without an error.
    QCOMPARE(list.size(), 2);
    // Skipping keeps the order of the rest, 7 before 8.
    QCOMPARE(list[0].id, qint64(7));
    QCOMPARE(list[1].id, qint64(8));
    // A single address that is not wrapped in an array is not taken as a list of one.
    QVERIFY(UserAddress::listFromJson(parse(kAddress)).isEmpty());
    // The item is an object, so it is decoded, and there its missing fields do fail. Just the
    // non-objects are passed over.
    QVERIFY_THROWS_EXCEPTION(NullCheckError, UserAddress::listFromJson(parse(R"([{"id":1}])")));
    // The null between the two options is skipped like other non-objects.
    QCOMPARE(ShippingAddressOption::listFromJson(parse(R"([{"addressId":3},null,{"remark":"add one"}])")).size(), 2);
    QVERIFY(ShippingAddressOption::listFromJson(parse(R"({"addressId":3})")).isEmpty());

    const auto options =
        *ShippingOptions::fromJson(parse(R"({"sevenEleven":[1,{"shippingCompany":"SEVEN_ELEVEN"}],)"
                                         R"("familyMart":null,"hilife":{},"postal":[{"estimatedDays":5}]})"));
    // The 1 in front is dropped, so the group that follows moves to index 0.
    QCOMPARE(options.sevenEleven.size(), 1);
    QCOMPARE(options.sevenEleven[0].shippingCompany->wireText(), QStringLiteral("SEVEN_ELEVEN"));
    // Three ways to no list: an explicit null, an object in place of an array, and a missing key.
    // All end as an empty list, so callers need no null check.
    QVERIFY(options.familyMart.isEmpty() && options.hilife.isEmpty() && options.okMart.isEmpty());
    QCOMPARE(options.postal[0].estimatedDays, std::optional<qint64>(5));
    // The record itself, unlike its lists, does need an object and gives no value for an array.
    QVERIFY(!ShippingOptions::fromJson(parse("[]")));
    // A group without addresses has an empty list, never none.
    QVERIFY(ShippingServiceGroup::fromJson(parse(R"({"needsAddress":true})"))->addresses.isEmpty());
    // Skipping works the same one level further down, for the addresses inside a group.
    QCOMPARE(ShippingServiceGroup::fromJson(parse(R"({"addresses":[{"addressId":1},"x",{"addressId":2}]})"))
                 ->addresses.size(),
             2);

    const auto stores = *PagePickupStore::fromJson(parse(QByteArray(R"({"content":[3,)") + kDeliveryApiStore + "]}"));
    // The leading 3 is dropped from the page's content, which leaves the store.
    QCOMPARE(stores.content.size(), 1);
    // Items that are not a list are a broken page, not an empty one.
    QVERIFY_THROWS_EXCEPTION(TypeError, PagePickupStore::fromJson(parse(R"({"content":{}})")));

    const auto stats = *DeliveryStatisticsDTO::fromJson(
        parse(R"({"deliveryerPerformance":[{"deliveryerId":4,"totalOrders":9},5],"topDeliveryAreas":"none",)"
              R"("ordersByStatus":{"PENDING":3,"DELIVERED":"many"}})"));
    // The trailing 5 is skipped, as in the lists of the other records.
    QCOMPARE(stats.deliveryerPerformance.size(), 1);
    QCOMPARE(stats.deliveryerPerformance[0].totalOrders, std::optional<qint64>(9));
    // A text instead of a list gives an empty list here, whereas the content of a page in that
    // state is a TypeError.
    QVERIFY(stats.topDeliveryAreas.isEmpty());
    // The counts are kept as they came, an entry that is no integer included.
    QCOMPARE(jsonText(stats.toJson()["ordersByStatus"]), QStringLiteral(R"({"PENDING":3,"DELIVERED":"many"})"));

    // Areas: duplicates collapse in first-seen order, and are written back so.
    const auto rider = *Deliveryer::fromJson(parse(kRider));
    // The fixture names the first city twice in a row; the second mention is dropped and the order
    // of the others stays.
    QCOMPARE(rider.deliveryAreas.items(), QStringList({QString::fromUtf8("台北市"), QString::fromUtf8("新北市")}));
    QCOMPARE(jsonText(rider.toJson()["deliveryAreas"]), QString::fromUtf8(R"(["台北市","新北市"])"));
    // Items of a set of texts are not skipped when they are of the wrong type, unlike the
    // non-objects in a list of records.
    QVERIFY_THROWS_EXCEPTION(TypeError, DeliveryerUpdateParam::fromJson(parse(R"({"deliveryAreas":["a",2]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError, AdminDeliveryerCreateParam::fromJson(
                                            parse(R"({"targetUserId":1,"displayName":"n","deliveryAreas":[true]})")));
    // A bare text is not a list of one area; it counts as no areas, and the record still decodes.
    QVERIFY(DeliveryerRegistrationParam::fromJson(parse(R"({"displayName":"n","deliveryAreas":"a"})"))
                ->deliveryAreas.isEmpty());
}

// A row holds a type name, the JSON to decode and the JSON expected back. The second text lists
// the keys in the order of the record, with absent values as null and absent lists as [].
void TestDeliveryApi::encodingWritesEveryKey_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("written");
    // The fixture lacks several optional keys, and they come back as null. The times went in as
    // the number 0 and come out as ISO text.
    QTest::newRow("UserAddress")
        << "UserAddress" << QByteArray(kStoreAddress)
        << QByteArray(R"({"id":8,"userId":3,"recipientName":"Lee Ann","recipientPhone":"0912345678","postalCode":"",)"
                      R"("city":"","district":"","detailedAddress":"","remark":null,"longitude":null,"latitude":null,)"
                      R"("serviceType":"SEVEN_ELEVEN","storeName":"Hsinyi","storeCode":"886001",)"
                      R"("storeAddress":"No. 1 Songren Rd","isDefault":false,"isActive":true,)"
                      R"("createdAt":"1970-01-01T00:00:00.000Z","updatedAt":"1970-01-01T00:00:00.000Z",)"
                      R"("homeDelivery":null,"formattedAddress":null,"fullAddress":null,"logisticsDescription":null,)"
                      R"("recipientInfo":null,"convenienceStorePickup":true})");
    // Six keys come out of an empty object, which the receiver can read without testing whether a
    // list is there.
    QTest::newRow("ShippingOptions empty")
        << "ShippingOptions" << QByteArray("{}")
        << QByteArray(R"({"sevenEleven":[],"familyMart":[],"hilife":[],"okMart":[],"homeDelivery":[],"postal":[]})");
    // The quoted fee is written back as the number 60. The nested address has no fee and no
    // service type, because it is a ShippingAddress and not the larger ShippingAddressOption of
    // the next row.
    QTest::newRow("ShippingServiceGroup")
        << "ShippingServiceGroup" << QByteArray(R"({"shippingFee":"60","addresses":[{"addressId":1}]})")
        << QByteArray(
               R"({"shippingCompany":null,"shippingFee":60,"estimatedDays":null,"addresses":[{"addressId":1,)"
               R"("recipientName":null,"recipientPhone":null,"fullAddress":null,"storeName":null,"storeAddress":null,)"
               R"("isAvailable":null,"isDefault":null,"remark":null}],"needsAddress":null,"message":null})");
    // The fraction is kept as 12.5, and the three given values land at their places between the
    // nulls.
    QTest::newRow("ShippingAddressOption")
        << "ShippingAddressOption"
        << QByteArray(R"({"serviceType":"FAMILY_MART","shippingFee":12.5,"remark":"add one"})")
        << QByteArray(R"({"addressId":null,"recipientName":null,"recipientPhone":null,"fullAddress":null,)"
                      R"("serviceType":"FAMILY_MART","storeName":null,"storeAddress":null,"shippingFee":12.5,)"
                      R"("estimatedDays":null,"isAvailable":null,"isDefault":null,"remark":"add one"})");
    // Nearly the same text as went in. What changes is the times, which gain their milliseconds.
    QTest::newRow("PickupStore")
        << "PickupStore" << QByteArray(kDeliveryApiStore)
        << QByteArray(R"({"id":11,"storeType":"SEVEN_ELEVEN","storeCode":"886001","storeName":"Hsinyi",)"
                      R"("storeAddress":"No. 1 Songren Rd","city":"台北市","district":null,"isActive":true,)"
                      R"("createdAt":"2024-05-01T08:00:00.000Z","updatedAt":"2024-05-02T08:00:00.000Z",)"
                      R"("fullStoreInfo":"Hsinyi No 886001","sevenEleven":true,"familyMart":false})");
    // False is written as false and not as null; the input order of the two keys has no influence
    // on the output.
    QTest::newRow("PickupStoreSearchParam")
        << "PickupStoreSearchParam" << QByteArray(R"({"returnCountOnly":false,"storeType":"SEVEN_ELEVEN"})")
        << QByteArray(R"({"storeType":"SEVEN_ELEVEN","storeCode":null,"city":null,"district":null,"keyword":null,)"
                      R"("returnCountOnly":false,"page":null,"size":null})");
    QTest::newRow("TaiwanPostalArea") << "TaiwanPostalArea" << QByteArray(R"({"postalCode":"100"})")
                                      << QByteArray(
                                             R"({"postalCode":"100","city":null,"district":null,"active":null})");
    // The input names the destination first, and the output puts the origin first, following the
    // record.
    QTest::newRow("QuickLogisticsRequest")
        << "QuickLogisticsRequest" << QByteArray(R"({"toPostalCode":"880","fromPostalCode":"100"})")
        << QByteArray(
               R"({"fromPostalCode":"100","toPostalCode":"880","weight":null,"carrier":null,"serviceType":null})");
    // The area list was missing and is written as [], while the missing text form of it beside it,
    // deliveryAreasJson, is null.
    QTest::newRow("Deliveryer without areas")
        << "Deliveryer" << QByteArray(R"({"userId":1,"displayName":"n","enabled":false,"createdAt":0,"updatedAt":0})")
        << QByteArray(R"({"userId":1,"displayName":"n","enabled":false,"deliveryAreasJson":null,)"
                      R"("createdAt":"1970-01-01T00:00:00.000Z","updatedAt":"1970-01-01T00:00:00.000Z",)"
                      R"("deliveringOrderId":null,"latitude":null,"longitude":null,"deliveryAreas":[]})");
    QTest::newRow("AcceptOrderParam") << "AcceptOrderParam" << QByteArray(R"({"orderId":"A"})")
                                      << QByteArray(R"({"orderId":"A","remark":null,"currentLocationLatitude":null,)"
                                                    R"("currentLocationLongitude":null})");
    QTest::newRow("DeliveryHistoryParam")
        << "DeliveryHistoryParam" << QByteArray("{}") << QByteArray(R"({"page":null,"size":null})");
    // The status counts are an array in the input and not an object, so they are dropped and an
    // empty object is written. The lists become [] and the numbers null.
    QTest::newRow("DeliveryStatisticsDTO empty")
        << "DeliveryStatisticsDTO" << QByteArray(R"({"ordersByStatus":[1]})")
        << QByteArray(R"({"totalDeliveryers":null,"activeDeliveryers":null,"ordersByStatus":{},)"
                      R"("deliveryerPerformance":[],"averageDeliveryTime":null,"topDeliveryAreas":[]})");
    // A total of 0 and a true flag are kept among the nulls, and the missing content is an empty
    // list.
    QTest::newRow("PageDeliveryer")
        << "PageDeliveryer" << QByteArray(R"({"totalElements":0,"empty":true})")
        << QByteArray(R"({"totalElements":0,"totalPages":null,"size":null,"content":[],"number":null,"sort":null,)"
                      R"("numberOfElements":null,"pageable":null,"first":null,"last":null,"empty":true})");
}

// Decodes the row's JSON into the named type and compares what the record writes with the expected
// text, key order included.
void TestDeliveryApi::encodingWritesEveryKey()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, written);
    const auto printerOf = deliveryApiPrinters().find(type);
    // A type without a printer fails here with its name; using the iterator in the next line would
    // otherwise be undefined.
    QVERIFY2(printerOf != deliveryApiPrinters().end(), qPrintable(type));
    // The expected text goes through normalisedJson() so that it is formatted as the encoder
    // formats it, and the rows may be wrapped for reading.
    QCOMPARE(printerOf->second.json(parse(json)), QString::fromUtf8(normalisedJson(written)));
}

void TestDeliveryApi::defaults()
{
    // Registration and creation take orders from the start unless told otherwise; an update leaves it open.
    QCOMPARE(DeliveryerRegistrationParam::fromJson(parse(R"({"displayName":"n","enabled":"false"})"))->enabled,
             std::optional<bool>(true));
    // A real false is respected. The quoted "false" before it is not a boolean, so the default of
    // true stays in place there.
    QCOMPARE(DeliveryerRegistrationParam::fromJson(parse(R"({"displayName":"n","enabled":false})"))->enabled,
             std::optional<bool>(false));
    // The default belongs to the record and not to its decoder, so it also applies to one built in
    // code.
    QCOMPARE(DeliveryerRegistrationParam{.displayName = "n"}.toJson()["enabled"], Json(true));
    // An explicit null is replaced by the default too, so a client cannot create a rider with the
    // flag left open by sending null.
    QCOMPARE(
        AdminDeliveryerCreateParam::fromJson(parse(R"({"targetUserId":5,"displayName":"n","enabled":null})"))->enabled,
        std::optional<bool>(true));
    const auto update = *DeliveryerUpdateParam::fromJson(parse(R"({"displayName":"n"})"));
    // The update record has no default, because a guessed true would switch a paused rider on
    // again.
    QVERIFY(!update.enabled);
    QVERIFY(update.deliveryAreas.isEmpty());
    // The unset flag goes out as null, but unset areas go out as an empty list, so the two kinds
    // of absence look different on the wire.
    QCOMPARE(jsonText(update.toJson()), QStringLiteral(R"({"displayName":"n","deliveryAreas":[],"enabled":null})"));

    // Text forms name every field, an absent one as null.
    QCOMPARE(deliveryApiPrinters().at("PostalSearchParam").text(parse("{}")),
             QStringLiteral("PostalSearchParam[keyword=null]"));
    // Just the start is compared, as it is enough to show the type name, the bracket and the order
    // of the first fields.
    QVERIFY(deliveryApiPrinters()
                .at("UserAddress")
                .text(parse(kAddress))
                .startsWith(QStringLiteral("UserAddress[id=7, userId=3, recipientName=Lee Ann, ")));
    // The absent city and district print as null between the given values, so the text form always
    // shows the same fields for this type.
    QCOMPARE(deliveryApiPrinters().at("TaiwanPostalArea").text(parse(R"({"postalCode":"100","active":true})")),
             QStringLiteral("TaiwanPostalArea[postalCode=100, city=null, district=null, active=true]"));
}

void TestDeliveryApi::equalityAndHash()
{
    const auto a = *UserAddress::fromJson(parse(kAddress));
    // Decoded a second time instead of copied, so equality cannot rest on shared data. It is not
    // const because one field is changed below.
    auto b = *UserAddress::fromJson(parse(kAddress));
    QCOMPARE(a, b);
    // Equal records must have equal hashes, or they would be lost in hashed containers.
    QCOMPARE(a.hashCode(), b.hashCode());
    // An optional field that was absent is now set. That one difference has to make the records
    // unequal.
    b.storeCode = QStringLiteral("886001");
    QVERIFY(a != b);

    // Lists compare item by item in order.
    const auto one = *ShippingServiceGroup::fromJson(parse(R"({"addresses":[{"addressId":1},{"addressId":2}]})"));
    // Holds the same two addresses in the opposite order.
    const auto other = *ShippingServiceGroup::fromJson(parse(R"({"addresses":[{"addressId":2},{"addressId":1}]})"));
    QVERIFY(one != other);
    // Encoding writes the absent fields as null and decoding reads null as absent, so the trip
    // through JSON ends where it began.
    QCOMPARE(one, *ShippingServiceGroup::fromJson(one.toJson()));

    // Sets compare without order; a record read back from its JSON is equal.
    const auto rider = *Deliveryer::fromJson(parse(kRider));
    // The areas were already reduced to two when first read, so writing and reading them again
    // changes nothing.
    QCOMPARE(*Deliveryer::fromJson(rider.toJson()), rider);
    // The text of the times differs between the fixture and the encoded form by its milliseconds,
    // but the instants are the same.
    QCOMPARE(*PickupStore::fromJson(PickupStore::fromJson(parse(kDeliveryApiStore))->toJson()),
             *PickupStore::fromJson(parse(kDeliveryApiStore)));
    const auto delivery = *DeliveryDetail::fromJson(parse(kDelivery));
    // Comparing the hash after a trip through JSON also covers the verify code, which has to
    // survive in the JSON for the two records to agree.
    QCOMPARE(DeliveryDetail::fromJson(delivery.toJson())->hashCode(), delivery.hashCode());
}

// Runs on a QCoreApplication, which provides the event loop for the loopback traffic without
// needing a display.
QTEST_GUILESS_MAIN(TestDeliveryApi)
#include "tst_delivery_api.moc"
