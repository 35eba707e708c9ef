// The administration and system endpoints and records, over HTTP on loopback to the fake server, and the
// hand-written helpers beside them. Every fixture is wire JSON written by hand. Runs with TZ=Asia/Taipei
// (local times are eight hours ahead of UTC).
// JSON fixtures write "/" as "\/" after a colon: moc reads raw strings as plain ones and would take "//"
// for a comment, and they hold no apostrophes for the same reason.
#include "porlu/api/admin_support.h"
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

const char *kFileRecord =
    R"({"id":5,"originalFilename":"a b.png","objectName":"products/2024/a b.png","fileSize":2048,)"
    R"("contentType":"image/png","fileUrl":"https:\/\/cdn.test/products/2024/a%20b.png","businessType":"product",)"
    R"("uploaderId":7,"isPublic":true,"uploadTime":"2024-05-01T08:30:00Z","lastUpdated":1714552200000,"image":true})";

// This version has a release time one day after its creation time, so a test can tell which of the
// two dates was used. Its contentType is an explicit null, and its description key is left out.
const char *kWindowsVersion =
    R"({"id":12,"version":"1.4.0","platform":"Windows","fileName":"porlu-1.4.0.zip",)"
    R"("objectName":"apps/porlu-1.4.0.zip","downloadUrl":"https:\/\/cdn.test/apps/porlu-1.4.0.zip","fileSize":1048576,)"
    R"("contentType":null,"releaseTime":"2024-05-02T00:00:00Z","createdAt":"2024-05-01T00:00:00Z"})";

// No releaseTime, contentType or description here. The createdAt value 1714608000000 is
// 2024-05-02T00:00:00Z, the same instant as the release time of kWindowsVersion. appVersions()
// relies on that tie, so changing either date changes which version counts as newest.
const char *kAndroidVersion =
    R"({"id":13,"version":"1.3.9","platform":"android","fileName":"porlu.apk",)"
    R"("objectName":"apps/porlu.apk","downloadUrl":"https:\/\/cdn.test/apps/porlu.apk","fileSize":2097152,)"
    R"("createdAt":1714608000000})";

// The envelope shared by the endpoints that answer with a plain text. stringSummary() turns it
// into "success=true message=ok data=done", the result that the deleteFile and deleteVersion rows
// expect.
const char *kString = R"({"success":true,"message":"ok","code":"200","data":"done"})";

// A batch as the error-log upload builds it: one full report and one read from an empty object.
const char *kAdminApiReport =
    R"({"level":"ERROR","message":"boom","url":null,"userAgent":"Unknown","device":"windows",)"
    R"("userId":7,"userIp":null,"details":{"errorId":"ERR_1714552200000_0000","errorType":"TovinError",)"
    R"("stackTrace":null,"sessionId":null,"appVersion":"1.4.0","source":"Tovin","statusCode":null,"context":null,)"
    R"("timestamp":"2024-05-01T16:30:00.000"},"timestamp":1714552200000})";

// Local midnight of 1 and 8 May 2024 in Taipei.
WireDateTime mayFirst()
{
    // The fields are local time, so in Taipei this is 2024-04-30T16:00:00Z, the start value in
    // kRange. In another time zone the rows that use kRange would not match.
    return WireDateTime::fromFields(2024, 5, 1);
}

WireDateTime maySeventh()
{
    // Midnight at the start of 8 May, which is the moment 7 May ends, so the range covers seven
    // whole local days. In UTC it is 2024-05-07T16:00:00Z, the end value in kRange.
    return WireDateTime::fromFields(2024, 5, 8);
}

// The query as it travels on the wire, with the colons percent-encoded as %3A and three digits of
// milliseconds. Rows add further parameters before or after it, because their order is compared
// too.
const QByteArray kRange = "start=2024-04-30T16%3A00%3A00.000Z&end=2024-05-07T16%3A00%3A00.000Z";

// ---- running one endpoint and describing what it decoded --------------------------------------------------

QString maintenanceSummary(const MaintenanceStatusResponse &m)
{
    // A flag that is absent or of the wrong type appears as "null", which keeps it apart from a
    // decoded false.
    return QStringLiteral("seller=%1 delivery=%2").arg(show(m.sellerMaintenance), show(m.deliveryMaintenance));
}

QString registrationSummary(const RegistrationOverviewResponse &r)
{
    // The texts go in through one multi-argument call, which takes strings alone; the list size is
    // a number and needs a call of its own, which fills the remaining %4.
    QString out = QStringLiteral("total=%1 today=%2 start=%3 days=%4")
                      .arg(show(r.totalRegistrations), show(r.todayRegistrations), show(r.startTime))
                      .arg(r.dailyTrend.size());
    // The lists add one part per item, so an item lost or reordered in decoding changes the
    // summary text.
    for (const auto &c : r.channelBreakdown)
        out += QStringLiteral(" channel=%1:%2:%3").arg(show(c.method), show(c.count), show(c.percentage));
    for (const auto &p : r.topPromoCodes)
        out += QStringLiteral(" promo=%1:%2").arg(show(p.promoCode), show(p.count));
    return out;
}

QString stringSummary(const ApiResponseString &r)
{
    // The code of the envelope is left out of the text, so a wrong code would not be noticed
    // through this summary.
    return QStringLiteral("success=%1 message=%2 data=%3").arg(show(r.success), show(r.message), show(r.data));
}

QString versionsSummary(const QList<AppVersion> &list)
{
    QString out = QStringLiteral("versions=%1").arg(list.size());
    // The release time is an optional value and reads "null" for kAndroidVersion, while id,
    // version and platform are required fields and are inserted directly.
    for (const auto &v : list)
        out += QStringLiteral(" %1:%2:%3:%4").arg(v.id).arg(v.version, v.platform, show(v.releaseTime));
    return out;
}

// Some values are wrong on purpose. todayRegistrations is the text "4" where an integer is
// expected and so reads as null, and the 3 in dailyTrend is no object and is skipped, which leaves
// days=1.
const QByteArray kRegistration =
    R"({"startTime":"2024-04-30T16:00:00Z","totalRegistrations":30,"todayRegistrations":"4",)"
    R"("dailyTrend":[{"date":"2024-05-01","count":10},3],)"
    R"("channelBreakdown":[{"method":"GOOGLE","count":3,"percentage":12}],)"
    R"("topPromoCodes":[{"promoCode":"SPRING","count":2}]})";
// The percentage 12 appears as 12.0 because the field is a decimal even when the wire holds a
// whole number, whereas the counts 30, 3 and 2 stay integers.
const QString kRegistrationResult =
    "total=30 today=null start=2024-04-30 16:00:00.000Z days=1 channel=GOOGLE:3:12.0 promo=SPRING:2";

using Invoker = EndpointInvoker;

const std::map<QByteArray, Invoker> &adminApiInvokers()
{
    // The keys equal the names of the rows added by the _data functions further down, which is how
    // a row and its call belong together. A new endpoint row needs an entry here under exactly the
    // same name. The table is built once, on the first call.
    static const std::map<QByteArray, Invoker> table = {
        // AdminSystemConfigApi
        {"getMaintenanceStatus",
         [](ApiClient &c) {
             // The API object is a temporary that lives until the end of the full expression.
             // runTask() returns its outcome within that expression, so the object outlives the
             // call that uses it.
             return describe(runTask(AdminSystemConfigApi(c).getMaintenanceStatus()), maintenanceSummary);
         }},
        {"setSellerMaintenance",
         [](ApiClient &c) {
             return describe(
                 runTask(AdminSystemConfigApi(c).setSellerMaintenance(MaintenanceToggleRequest{.enabled = true})),
                 maintenanceSummary);
         }},
        {"setDeliveryMaintenance",
         [](ApiClient &c) {
             // The seller call sends true and this one false, so together they show that false is
             // written as a value and not dropped or turned into null.
             return describe(
                 runTask(AdminSystemConfigApi(c).setDeliveryMaintenance(MaintenanceToggleRequest{.enabled = false})),
                 maintenanceSummary);
         }},
        // AdminTrafficApi
        {"getSlotOverview",
         [](ApiClient &c) {
             // The blank in the game id is deliberate: the expected query holds it as "slot+1",
             // while the file names in a path use %20.
             return describe(
                 runTask(AdminTrafficApi(c).getSlotOverview(mayFirst(), maySeventh(), QStringLiteral("slot 1"))),
                 [](const SlotOverviewResponse &s) {
                     // The six texts are inserted together, then the trend size fills %7. The
                     // decoded types show in the result: the bet "12.50" reads 12.5, the revenue 3
                     // stays 3 and the win rate 1 reads 1.0.
                     QString out = QStringLiteral("game=%1 rounds=%2 winRate=%3 bet=%4 revenue=%5 rtp=%6 days=%7")
                                       .arg(show(s.gameId), show(s.totalRounds), show(s.winRate), show(s.totalBet),
                                            show(s.grossRevenue), show(s.actualRtp))
                                       .arg(s.dailyTrend.size());
                     // Each day adds its date, rounds and bet, here "2024-05-01:60:6.25". The bare
                     // 5 that follows it in the reply adds nothing.
                     for (const auto &d : s.dailyTrend)
                         out += QStringLiteral(" %1:%2:%3").arg(show(d.date), show(d.rounds), show(d.totalBet));
                     return out;
                 });
         }},
        {"getSlotOverview without game",
         [](ApiClient &c) {
             // The game argument falls back to its default, and the matching row expects a query
             // of kRange alone, with no empty gameId key.
             return describe(
                 runTask(AdminTrafficApi(c).getSlotOverview(mayFirst(), maySeventh())),
                 [](const SlotOverviewResponse &s) { return QStringLiteral("game=%1").arg(show(s.gameId)); });
         }},
        {"getRegistrationOverview",
         [](ApiClient &c) {
             return describe(runTask(AdminTrafficApi(c).getRegistrationOverview(mayFirst(), maySeventh())),
                             registrationSummary);
         }},
        {"getRegistrationOverview with top promos",
         [](ApiClient &c) {
             // The limit of 5 appears in the query after the range, as "&topPromos=5". Without the
             // argument, as in the entry before, the key is absent.
             return describe(runTask(AdminTrafficApi(c).getRegistrationOverview(mayFirst(), maySeventh(), 5)),
                             registrationSummary);
         }},
        {"getTodayRegistrations",
         [](ApiClient &c) {
             return describe(runTask(AdminTrafficApi(c).getTodayRegistrations(10)), registrationSummary);
         }},
        // FileManagementApi
        {"searchFileRecords",
         [](ApiClient &c) {
             // The fields not named here stay unset and still go out as nulls: the expected body
             // has all nine keys, five of them null. The start time is a text with a blank, not a
             // date value.
             FileRecordSearchRequest body{
                 .businessType = "product", .startTime = "2024-05-01 00:00:00", .minSize = 1024, .page = 0, .size = 20};
             return describe(runTask(FileManagementApi(c).searchFileRecords(body)),
                             [](const ApiResponsePageFileRecord &r) {
                                 // The page inside the envelope is optional, so it has to be
                                 // checked before it is dereferenced. A missing page gives a text
                                 // of its own and shows up as a failed comparison rather than as
                                 // undefined behaviour.
                                 if (!r.data)
                                     return QStringLiteral("no page");
                                 QString out = QStringLiteral("success=%1 total=%2 rows=%3")
                                                   .arg(show(r.success), show(r.data->totalElements))
                                                   .arg(r.data->content.size());
                                 // The fixture page holds kFileRecord and a bare 3, so this loop
                                 // runs once. The upload time prints as 2024-05-01 08:30:00.000Z,
                                 // which shows that the UTC mark of the wire text is kept.
                                 for (const auto &f : r.data->content)
                                     out += QStringLiteral(" %1:%2:%3:image=%4:%5")
                                                .arg(f.id)
                                                .arg(f.objectName)
                                                .arg(f.fileSize)
                                                .arg(show(f.image), f.uploadTime.toString());
                                 return out;
                             });
         }},
        {"deleteFile",
         [](ApiClient &c) {
             // The object name is passed raw, with its slashes and blank. The encoding into a
             // single path segment is the job of the endpoint method, and the expected path in the
             // row checks it.
             return describe(runTask(FileManagementApi(c).deleteFile(QStringLiteral("products/2024/a b.png"))),
                             stringSummary);
         }},
        {"syncFileRecords",
         [](ApiClient &c) {
             // A dry run of false has to reach the server explicitly, and the row expects the
             // query "dryRun=false".
             return describe(runTask(FileManagementApi(c).syncFileRecords(false)),
                             [](const ApiResponseFileSyncResponse &r) {
                                 if (!r.data)
                                     return QStringLiteral("no data");
                                 const FileSyncResponse &d = *r.data;
                                 // Joining the error texts with a bar shows their number and order
                                 // in one place: ["x failed","y failed"] becomes "x failed|y
                                 // failed".
                                 QString out = QStringLiteral("checked=%1 deleted=%2 start=%3 errors=%4 removed=%5")
                                                   .arg(show(d.totalChecked), show(d.deletedRecords), show(d.startTime),
                                                        d.errorDetails.join(QLatin1Char('|')))
                                                   .arg(d.deletedFileRecords.size());
                                 // The reply holds two objects with the text "skip" between them,
                                 // so two entries are printed. The second has no size and ends in
                                 // ":null".
                                 for (const auto &f : d.deletedFileRecords)
                                     out += QStringLiteral(" %1:%2").arg(show(f.objectName), show(f.fileSize));
                                 return out;
                             });
         }},
        // TovinDeploymentApi
        {"getApps", [](ApiClient &c) { return describe(runTask(TovinDeploymentApi(c).getApps()), versionsSummary); }},
        {"getApps latest only",
         [](ApiClient &c) {
             // The platform is passed as no value to reach the second parameter. It adds no key to
             // the query, which is just "latest=true".
             return describe(runTask(TovinDeploymentApi(c).getApps(std::nullopt, true)), versionsSummary);
         }},
        {"getApps by platform",
         [](ApiClient &c) {
             // Both filters are given. The false is sent as "latest=false", unlike the call
             // without arguments, which sends no query.
             return describe(runTask(TovinDeploymentApi(c).getApps(QStringLiteral("android"), false)), versionsSummary);
         }},
        {"deleteVersion",
         [](ApiClient &c) { return describe(runTask(TovinDeploymentApi(c).deleteVersion(12)), stringSummary); }},
        // DefaultApi
        {"getJobTypes",
         [](ApiClient &c) {
             // The reply is a bare JSON array without the success and data envelope, so the list
             // itself is the result.
             return describe(runTask(DefaultApi(c).getJobTypes()), [](const QList<JobTypeInfo> &list) {
                 QString out = QStringLiteral("jobs=%1").arg(list.size());
                 for (const auto &j : list)
                     out += QStringLiteral(" %1:%2").arg(show(j.code), show(j.name));
                 return out;
             });
         }},
        {"executeJob",
         [](ApiClient &c) {
             // Only the required job type is set. The expected body still carries forceRun and
             // remark as nulls.
             SchedulerJobRequest body{.jobType = SchedulerJobRequestJobTypeEnum::CLOSE_EXPIRED_ORDERS};
             return describe(runTask(DefaultApi(c).executeJob(body)), [](const SchedulerJobResponse &r) {
                 return QStringLiteral("success=%1 job=%2 duration=%3 records=%4 end=%5")
                     .arg(show(r.success), show(r.jobType), show(r.durationMs), show(r.recordCount), show(r.endTime));
             });
         }},
        // ClientLogsApi
        {"receiveClientLogs",
         [](ApiClient &c) {
             // fromJson() yields an optional value, which is dereferenced unchecked because both
             // inputs are objects. For an array it would hold nothing, as clientLogDetails()
             // shows. The report built from the empty object proves that missing fields are
             // written as nulls and the details as an empty object.
             QList<ClientLogDto> batch = {*ClientLogDto::fromJson(parse(kAdminApiReport)),
                                          *ClientLogDto::fromJson(Json::object())};
             return describe(runTask(ClientLogsApi(c).receiveClientLogs(batch)), stringSummary);
         }},
    };
    return table;
}

// ---- records by type name ----------------------------------------------------------------------------------

const char *const kAdminApiRecordNames[] = {"ApiResponseFileSyncResponse",
                                            "ApiResponsePageClientLog",
                                            "ApiResponsePageFileRecord",
                                            "ApiResponseTovinAppDeploymentResponse",
                                            "AppVersion",
                                            "BrokenImageAuditRequest",
                                            "BrokenImageAuditResponse",
                                            "BrokenImageCleanupResponse",
                                            "BrokenImageFinding",
                                            "ChannelStatDto",
                                            "ClientLog",
                                            "ClientLogDto",
                                            "DailyStatDto",
                                            "FileRecord",
                                            "FileRecordInfo",
                                            "FileRecordSearchRequest",
                                            "FileSyncResponse",
                                            "HourlyStatDto",
                                            "JobTypeInfo",
                                            "MaintenanceStatusResponse",
                                            "MaintenanceToggleRequest",
                                            "PageClientLog",
                                            "PageFileRecord",
                                            "ProductStatsBackfillRequest",
                                            "ProductStatsBackfillResponse",
                                            "PromoCodeStatDto",
                                            "PwaLogEntry",
                                            "PwaSignalReportRequest",
                                            "PwaSignalSummaryResponse",
                                            "RegistrationOverviewResponse",
                                            "SchedulerJobRequest",
                                            "SchedulerJobResponse",
                                            "SlotDailyStatDto",
                                            "SlotHourlyStatDto",
                                            "SlotOverviewResponse",
                                            "TovinAppDeploymentResponse"};

// A record read by its type name from the empty object, in its text form.
QString emptyTextForm(const char *name)
{
    // The type name chooses the decoder at run time and the result comes back as std::any. The
    // cast further down must therefore name exactly the decoded type, or it throws
    // std::bad_any_cast.
    const std::any decoded = ApiClient::fromJson(Json::object(), QString::fromLatin1(name));
    const QString type = QString::fromLatin1(name);
// The macro uses its argument twice, as the C++ type of the cast and, through #T, as the name it
// compares with. The two cannot drift apart that way.
#define PORLU_TEXT_OF(T)                                                                                               \
    if (type == QLatin1String(#T))                                                                                     \
        return std::any_cast<T>(decoded).toString();
    // These are the same fourteen types that textFormsAndEquality() lists. A type added there
    // needs a line here as well: without one the function returns an empty text and the prefix
    // check fails.
    PORLU_TEXT_OF(RegistrationOverviewResponse)
    PORLU_TEXT_OF(DailyStatDto)
    PORLU_TEXT_OF(HourlyStatDto)
    PORLU_TEXT_OF(ChannelStatDto)
    PORLU_TEXT_OF(PromoCodeStatDto)
    PORLU_TEXT_OF(SlotOverviewResponse)
    PORLU_TEXT_OF(SlotDailyStatDto)
    PORLU_TEXT_OF(SlotHourlyStatDto)
    PORLU_TEXT_OF(MaintenanceStatusResponse)
    PORLU_TEXT_OF(MaintenanceToggleRequest)
    PORLU_TEXT_OF(JobTypeInfo)
    PORLU_TEXT_OF(SchedulerJobResponse)
    PORLU_TEXT_OF(PwaSignalSummaryResponse)
    PORLU_TEXT_OF(PwaLogEntry)
#undef PORLU_TEXT_OF
    return QString();
}

} // namespace

// Tests for the administration endpoints and their records. Qt Test runs the private slots in the
// order they are declared, pairs each slot with the one of the same name plus "_data", and calls
// init() and cleanup() around each data row, so no canned reply or recorded request carries over
// from one row to the next.
class TestAdminApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test recognises this slot by its name, as it does cleanup(), and does not count it as a
    // test.
    void init();
    void cleanup();

    // One data-driven test per endpoint class.
    void adminSystemConfigApi_data();
    void adminSystemConfigApi();
    void adminTrafficApi_data();
    void adminTrafficApi();
    void fileManagementApi_data();
    void fileManagementApi();
    void tovinDeploymentApi_data();
    void tovinDeploymentApi();
    void defaultApi_data();
    void defaultApi();
    void clientLogsApi_data();
    void clientLogsApi();
    void classesHoldTheirClient();

    // Endpoint behaviour beyond the happy path.
    void fileNamesThatLeaveTheirSegment_data();
    void fileNamesThatLeaveTheirSegment();
    void fileNamesThatStayInTheirSegment();
    void statusHandling();
    void listResults();

    // Record quirks.
    void registryKnowsEveryRecord();
    void requiredFields_data();
    void requiredFields();
    void vocabularies();
    void numbersGivenAsText();
    void dates();
    void listsWithBadItems();
    void encodingWritesEveryKeyInOrder();
    void clientLogDetails();
    void textFormsAndEquality();

    // Hand-written helpers.
    void jobRequests();
    void appVersions();

private:
    // Declared outside the slots section on purpose, because Qt Test would run a private slot
    // without parameters as a test of its own.
    void runEndpointRow();

    // Declared before the client, so that when the object is destroyed the client goes first and
    // the server it talks to goes last. cleanup() keeps the same order.
    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<ApiClient> m_client;
};

void TestAdminApi::init()
{
    m_server = std::make_unique<FakeMarketplaceServer>();
    // QVERIFY returns from init() on failure, which leaves the client unset. Qt Test then skips
    // the test function, so the null client is not dereferenced.
    QVERIFY(m_server->listen());
    m_client = apiClientOf(*m_server);
}

void TestAdminApi::cleanup()
{
    // The client is released while its server still exists, the reverse of the order in init().
    m_client.reset();
    m_server.reset();
}

// ---- endpoint classes ---------------------------------------------------------------------------------------

void TestAdminApi::runEndpointRow()
{
    // The full qualification is needed. Inside the class the plain name finds this member, which
    // takes no arguments and hides the helper of the same name from the test namespace.
    porlu::test::runEndpointRow(adminApiInvokers(), *m_server, *m_client);
}

void TestAdminApi::adminSystemConfigApi_data()
{
    // The columns have to exist before the first row is added. The values of each row then follow
    // in a fixed order: method, path, query, request body, reply body and the expected summary. An
    // empty byte array stands for no query or no body.
    addEndpointColumns();
    // The reply leaves out deliveryMaintenance, which has to read as null and not as false.
    QTest::newRow("getMaintenanceStatus")
        << QByteArray("GET") << QByteArray("/api/admin/system-config/maintenance") << QByteArray() << QByteArray()
        << QByteArray(R"({"sellerMaintenance":true})") << "seller=true delivery=null";
    QTest::newRow("setSellerMaintenance")
        << QByteArray("PUT") << QByteArray("/api/admin/system-config/maintenance/seller") << QByteArray()
        << QByteArray(R"({"enabled":true})") << QByteArray(R"({"sellerMaintenance":true,"deliveryMaintenance":false})")
        << "seller=true delivery=false";
    // The seller flag comes back as the text "no". A text is not converted to a boolean, so it
    // reads as null while the valid flag beside it is still decoded.
    QTest::newRow("setDeliveryMaintenance")
        << QByteArray("PUT") << QByteArray("/api/admin/system-config/maintenance/delivery") << QByteArray()
        << QByteArray(R"({"enabled":false})") << QByteArray(R"({"sellerMaintenance":"no","deliveryMaintenance":false})")
        << "seller=null delivery=false";
}

void TestAdminApi::adminSystemConfigApi()
{
    runEndpointRow();
}

void TestAdminApi::adminTrafficApi_data()
{
    // The replies in these rows mix valid values with ones of the wrong type, so each row checks
    // the request that was sent and the tolerance of the decoder at once.
    addEndpointColumns();
    // The game id comes first; a blank in it travels as "+"; local midnights go out as UTC times.
    QTest::newRow("getSlotOverview")
        << QByteArray("GET") << QByteArray("/api/admin/traffic/slot/overview") << QByteArray("gameId=slot+1&") + kRange
        << QByteArray()
        << QByteArray(R"({"startTime":"2024-04-30T16:00:00Z","gameId":"slot 1","totalRounds":120,"winRate":1,)"
                      R"("totalBet":"12.50","grossRevenue":3,"actualRtp":96.5,)"
                      R"("dailyTrend":[{"date":"2024-05-01","rounds":60,"players":4,"totalBet":"6.25"},5],)"
                      R"("hourlyDistribution":[]})")
        << "game=slot 1 rounds=120 winRate=1.0 bet=12.5 revenue=3 rtp=96.5 days=1 2024-05-01:60:6.25";
    // The empty object is a valid reply for this record: none of its fields is required, so the
    // call succeeds and the game reads as null.
    QTest::newRow("getSlotOverview without game") << QByteArray("GET") << QByteArray("/api/admin/traffic/slot/overview")
                                                  << kRange << QByteArray() << QByteArray("{}") << "game=null";
    // The three registration rows share one reply and one expected result. What sets them apart is
    // the request, that is the path and the query.
    QTest::newRow("getRegistrationOverview")
        << QByteArray("GET") << QByteArray("/api/admin/traffic/registrations/overview") << kRange << QByteArray()
        << kRegistration << kRegistrationResult;
    QTest::newRow("getRegistrationOverview with top promos")
        << QByteArray("GET") << QByteArray("/api/admin/traffic/registrations/overview") << kRange + "&topPromos=5"
        << QByteArray() << kRegistration << kRegistrationResult;
    // The call for today takes no time range, so topPromos stands alone in the query.
    QTest::newRow("getTodayRegistrations")
        << QByteArray("GET") << QByteArray("/api/admin/traffic/registrations/today") << QByteArray("topPromos=10")
        << QByteArray() << kRegistration << kRegistrationResult;
}

void TestAdminApi::adminTrafficApi()
{
    runEndpointRow();
}

void TestAdminApi::fileManagementApi_data()
{
    // These rows cover the three places where parameters can travel: the JSON body for the search,
    // the path for the deletion and the query for the clean-up.
    addEndpointColumns();
    // The times of the filter are the page texts, sent unchanged.
    QTest::newRow("searchFileRecords")
        << QByteArray("POST") << QByteArray("/api/files/records/search") << QByteArray()
        << QByteArray(
               R"({"uploaderId":null,"businessType":"product","contentType":null,"startTime":"2024-05-01 00:00:00",)"
               R"("endTime":null,"minSize":1024,"maxSize":null,"page":0,"size":20})")
        << QByteArray(R"({"success":true,"data":{"totalElements":1,"content":[)") + kFileRecord
               + R"(,3],"first":true,"last":true}})"
        << "success=true total=1 rows=1 5:products/2024/a b.png:2048:image=true:2024-05-01 08:30:00.000Z";
    // The whole name is one segment: its slashes and blank are percent-encoded.
    QTest::newRow("deleteFile") << QByteArray("DELETE") << QByteArray("/api/files/products%2F2024%2Fa%20b.png")
                                << QByteArray() << QByteArray() << QByteArray(kString)
                                << "success=true message=ok data=done";
    // The start time 0 is a real date and prints as 1970-01-01 00:00:00.000Z. Were zero taken for
    // absent, it would read as null.
    QTest::newRow("syncFileRecords")
        << QByteArray("POST") << QByteArray("/api/files/auto-clean") << QByteArray("dryRun=false") << QByteArray()
        << QByteArray(
               R"({"success":true,"data":{"totalChecked":10,"deletedRecords":2,"startTime":0,)"
               R"("errorDetails":["x failed","y failed"],)"
               R"("deletedFileRecords":[{"objectName":"temp/a.png","fileSize":10},"skip",{"objectName":"temp/b.png"}]}})")
        << "checked=10 deleted=2 start=1970-01-01 00:00:00.000Z errors=x failed|y failed removed=2 temp/a.png:10 "
           "temp/b.png:null";
}

void TestAdminApi::fileManagementApi()
{
    runEndpointRow();
}

void TestAdminApi::tovinDeploymentApi_data()
{
    addEndpointColumns();
    // Both fixtures are joined into one array in a fixed order, Windows first, and the result text
    // keeps that order.
    const QByteArray versions = QByteArray("[") + kWindowsVersion + "," + kAndroidVersion + "]";
    const QString result = "versions=2 12:1.4.0:Windows:2024-05-02 00:00:00.000Z 13:1.3.9:android:null";
    // A POST without a body, the filter in the query.
    QTest::newRow("getApps") << QByteArray("POST") << QByteArray("/api/tovin/deployment/apps") << QByteArray()
                             << QByteArray() << versions << result;
    // The reply is the same as for the unfiltered call, two versions included. The row checks that
    // the filter is sent, and the server's list is taken as it comes, without any filtering by the
    // client.
    QTest::newRow("getApps latest only") << QByteArray("POST") << QByteArray("/api/tovin/deployment/apps")
                                         << QByteArray("latest=true") << QByteArray() << versions << result;
    // The query holds the platform before the latest flag, the order of the method's parameters.
    QTest::newRow("getApps by platform") << QByteArray("POST") << QByteArray("/api/tovin/deployment/apps")
                                         << QByteArray("platform=android&latest=false") << QByteArray()
                                         << QByteArray("[") + kAndroidVersion + "]"
                                         << "versions=1 13:1.3.9:android:null";
    // The numeric id 12 becomes the last path segment in decimal form, and the request has neither
    // query nor body.
    QTest::newRow("deleteVersion") << QByteArray("DELETE") << QByteArray("/api/tovin/deployment/versions/12")
                                   << QByteArray() << QByteArray() << QByteArray(kString)
                                   << "success=true message=ok data=done";
}

void TestAdminApi::tovinDeploymentApi()
{
    runEndpointRow();
}

void TestAdminApi::defaultApi_data()
{
    addEndpointColumns();
    // The second entry has nothing but a code. It stays in the list with a null name, because a
    // missing optional field does not remove an item.
    QTest::newRow("getJobTypes")
        << QByteArray("GET") << QByteArray("/api/admin/scheduler/job-types") << QByteArray() << QByteArray()
        << QByteArray(
               R"([{"code":"STAKING_SETTLEMENT","name":"Staking","description":"d"},{"code":"EXPIRED_RECHARGES"}])")
        << "jobs=2 STAKING_SETTLEMENT:Staking EXPIRED_RECHARGES:null";
    // The end time 1714552201500 is 1.5 seconds after 1714552200000, or 08:30:00 UTC on 1 May
    // 2024, and so reads 08:30:01.500Z. The milliseconds must survive the conversion.
    QTest::newRow("executeJob") << QByteArray("POST") << QByteArray("/api/admin/scheduler/execute") << QByteArray()
                                << QByteArray(R"({"jobType":"CLOSE_EXPIRED_ORDERS","forceRun":null,"remark":null})")
                                << QByteArray(R"({"success":true,"jobType":"CLOSE_EXPIRED_ORDERS","jobName":"Close",)"
                                              R"("durationMs":1500,"recordCount":3,"endTime":1714552201500})")
                                << "success=true job=CLOSE_EXPIRED_ORDERS duration=1500 records=3 "
                                   "end=2024-05-01 08:30:01.500Z";
}

void TestAdminApi::defaultApi()
{
    runEndpointRow();
}

void TestAdminApi::clientLogsApi_data()
{
    // The request body is compared with kAdminApiReport, the very text the first report was
    // decoded from, so this row also shows that decoding and encoding keep each of its values.
    addEndpointColumns();
    // One JSON array of the reports, every key of each written, nulls of the details kept.
    QTest::newRow("receiveClientLogs")
        << QByteArray("POST") << QByteArray("/api/client-logs") << QByteArray()
        << QByteArray("[") + kAdminApiReport
               + R"(,{"level":null,"message":null,"url":null,"userAgent":null,"device":null,"userId":null,)"
                 R"("userIp":null,"details":{},"timestamp":null}])"
        << QByteArray(R"({"success":true,"message":"received","data":"2"})") << "success=true message=received data=2";
}

void TestAdminApi::clientLogsApi()
{
    runEndpointRow();
}

void TestAdminApi::classesHoldTheirClient()
{
    // The two classes without endpoints are only constructed (and registered).
    PwaLogsApi pwa(*m_client);
    TestApi test(*m_client);
    ClientLogsApi logs(*m_client);
    // The addresses are compared, not the contents: each class must refer to the client it was
    // given. A class that copied its client would fail here.
    QCOMPARE(&pwa.apiClient, m_client.get());
    QCOMPARE(&test.apiClient, m_client.get());
    QCOMPARE(&logs.apiClient, m_client.get());
    // The API object is a temporary, but its apiClient refers to the fixture's client, so the
    // address still means something once the temporary is gone.
    QCOMPARE(&AdminSystemConfigApi(*m_client).apiClient, m_client.get());
    // Constructed without an argument, an API class uses the one shared default client.
    QCOMPARE(&ClientLogsApi().apiClient, &ApiClient::defaultApiClient());
    QCOMPARE(&TovinDeploymentApi().apiClient, &ApiClient::defaultApiClient());
}

// ---- endpoint behaviour --------------------------------------------------------------------------------------

void TestAdminApi::fileNamesThatLeaveTheirSegment_data()
{
    QTest::addColumn<QString>("objectName");
    // An empty name would leave the path at "/api/files/", which names no file at all.
    QTest::newRow("empty") << QString();
    // A lone dot consists of characters that percent-encoding leaves as they are, so encoding
    // alone cannot keep it from being read as a relative path step. The name has to be refused.
    QTest::newRow("dot") << QStringLiteral(".");
    QTest::newRow("dot dot") << QStringLiteral("..");
    // The dotted parts stand in the middle of the name. Each part between slashes counts, not just
    // the first or the last.
    QTest::newRow("climbing") << QStringLiteral("products/../../etc/passwd");
    // A single dot as the first part is refused too, although it would not climb out of the
    // folder.
    QTest::newRow("leading dot") << QStringLiteral("./a.png");
    QTest::newRow("trailing dot dot") << QStringLiteral("products/..");
}

void TestAdminApi::fileNamesThatLeaveTheirSegment()
{
    // Runs once for each name in the table above.
    QFETCH(QString, objectName);
    m_server->onJson("DELETE", "/api/files/x", kString);
    FileManagementApi api(*m_client);
    // The refusal arrives as the failure of the task. The outcome carries the ArgumentError, so a
    // caller meets it where it awaits the result.
    auto out = runTask(api.deleteFile(objectName));
    QVERIFY(out.failedWith<ArgumentError>());
    // The error text must name the offending parameter, so that a log line tells which argument
    // was wrong.
    QVERIFY2(out.errorText().contains(QStringLiteral("objectName")), qPrintable(out.errorText()));
    // The variant that returns the raw HTTP response needs the same check, since callers can use
    // it directly.
    QVERIFY(runTask(api.deleteFileWithHttpInfo(objectName)).failedWith<ArgumentError>());
    // Refused before any request.
    QVERIFY(m_server->requests().isEmpty());
}

void TestAdminApi::fileNamesThatStayInTheirSegment()
{
    // Dots inside a name, a dotted file name and empty parts are plain names.
    FileManagementApi api(*m_client);
    // Pairs of a name and the path expected on the wire. A slash becomes %2F, and the percent sign
    // itself is escaped, so "%2e%2e" travels as "%252e%252e" and one round of decoding gives back
    // the literal name and not "..". Characters beyond ASCII are encoded byte by byte from their
    // UTF-8 form.
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("a..b/.hidden"), "/api/files/a..b%2F.hidden"},
        {QStringLiteral("temp//x.png"), "/api/files/temp%2F%2Fx.png"},
        {QStringLiteral("%2e%2e"), "/api/files/%252e%252e"},
        {QString::fromUtf8("圖片/a?b#c.png"), "/api/files/%E5%9C%96%E7%89%87%2Fa%3Fb%23c.png"},
    };
    // The server gets its reply for the exact encoded path just before each call, and the name is
    // added to the failure text so that a failing case can be told from the others.
    for (const auto &[name, path] : cases) {
        m_server->onJson("DELETE", path, kString);
        const auto out = runTask(api.deleteFile(name));
        QVERIFY2(out.ok(), qPrintable(name + QLatin1String(": ") + out.errorText()));
        // Compares the path as it was received, still encoded. A decoded path would hide the
        // difference between a slash inside the name and one between segments.
        QCOMPARE(m_server->lastRequest().path, path);
        // This matters for the last name, which contains "?" and "#". Left unescaped, the question
        // mark would start a query and the rest of the name would be lost from the path.
        QVERIFY(!m_server->lastRequest().hasQuery);
    }
}

void TestAdminApi::statusHandling()
{
    // A refusal carries the status and the body text unchanged.
    m_server->on("GET", "/api/admin/system-config/maintenance",
                 CannedReply{.status = 403, .body = R"({"code":"FORBIDDEN","message":"admins only"})"});
    // The outcome holds either a value or the error, so a failure can be examined here without a
    // try block.
    auto out = runTask(AdminSystemConfigApi(*m_client).getMaintenanceStatus());
    QVERIFY(out.failedWith<ApiException>());
    QCOMPARE(out.errorAs<ApiException>()->code(), 403);
    // The message is the raw JSON of the reply. It is not parsed, and a caller who wants the
    // "admins only" text has to read it out of the body.
    QCOMPARE(out.errorAs<ApiException>()->message(), QStringLiteral(R"({"code":"FORBIDDEN","message":"admins only"})"));
    // A record result whose body is no object fails with a type error.
    m_server->onJson("GET", "/api/admin/system-config/maintenance", "[]");
    // An empty array is valid JSON, so parsing succeeds and the failure comes from the step that
    // expects an object. Contrast this with an optional nested field, where a value of the wrong
    // type is tolerated.
    QVERIFY(runTask(AdminSystemConfigApi(*m_client).getMaintenanceStatus()).failedWith<TypeError>());
    m_server->onJson("GET", "/api/admin/system-config/maintenance", "\"on\"");
    QVERIFY(runTask(AdminSystemConfigApi(*m_client).getMaintenanceStatus()).failedWith<TypeError>());
    // An amount that is no number fails the call as ApiException 500.
    m_server->onJson("GET", "/api/admin/traffic/registrations/today", "{}");
    // The total bet is the text "lots". Texts are accepted for amounts as long as they hold a
    // number, and this one cannot be converted.
    m_server->onJson("GET", "/api/admin/traffic/slot/overview", R"({"totalBet":"lots"})");
    auto slot = runTask(AdminTrafficApi(*m_client).getSlotOverview(mayFirst(), maySeventh()));
    // The record itself throws a FormatException, as numbersGivenAsText() shows. The client turns
    // it into an ApiException, so callers see code 500 although the server answered normally.
    QVERIFY(slot.failedWith<ApiException>());
    QCOMPARE(slot.errorAs<ApiException>()->code(), 500);
    QCOMPARE(slot.errorAs<ApiException>()->message(), QStringLiteral("Exception during deserialization."));
    // A stored record that lacks a required key fails the whole search, unwrapped.
    m_server->onJson(
        "POST", "/api/files/records/search",
        R"({"data":{"content":[{"id":1,"originalFilename":"a","fileSize":1,"fileUrl":"","businessType":"x",)"
        R"("uploaderId":1,"isPublic":false,"uploadTime":0,"lastUpdated":0}]}})");
    // The stored record has no objectName. One incomplete row makes the whole page fail, whereas a
    // row that is no object at all is skipped, as in listsWithBadItems().
    QVERIFY(runTask(FileManagementApi(*m_client).searchFileRecords(FileRecordSearchRequest{}))
                .failedWith<NullCheckError>());
    // An empty answer of the upload is no value.
    m_server->on("POST", "/api/client-logs", CannedReply{.status = 200, .body = ""});
    // An empty batch is still sent, and its body is "[]" rather than nothing.
    auto logs = runTask(ClientLogsApi(*m_client).receiveClientLogs({}));
    QVERIFY(logs.ok());
    // There are two layers here: the outcome has a value because the call succeeded, and that
    // value is an empty optional because the reply had no body.
    QVERIFY(!logs.value->has_value());
    QCOMPARE(m_server->lastRequest().body, QByteArray("[]"));
    m_server->on("POST", "/api/client-logs", CannedReply{.status = 500, .body = "down"});
    // The same path now answers 500. The plain text "down" becomes the message as it is, with no
    // need for it to be JSON.
    logs = runTask(ClientLogsApi(*m_client).receiveClientLogs({ClientLogDto{.level = "ERROR"}}));
    QVERIFY(logs.failedWith<ApiException>());
    QCOMPARE(logs.errorAs<ApiException>()->message(), QStringLiteral("down"));
}

void TestAdminApi::listResults()
{
    TovinDeploymentApi api(*m_client);
    // An empty body or 204: no value, not an empty list; "[]": an empty list.
    m_server->on("POST", "/api/tovin/deployment/apps", CannedReply{.status = 200, .body = ""});
    // The result has two layers, the outcome of the call and an optional list inside it. The
    // checks below tell a missing list from an empty one, a difference that callers have to
    // handle.
    auto out = runTask(api.getApps());
    QVERIFY(out.ok());
    QVERIFY(!out.value->has_value());
    // The reply carries "[]" along with status 204. The status decides, so the result is no value
    // even though the body alone would give an empty list.
    m_server->on("POST", "/api/tovin/deployment/apps", CannedReply{.status = 204, .body = "[]"});
    out = runTask(api.getApps());
    QVERIFY(out.ok());
    QVERIFY(!out.value->has_value());
    m_server->onJson("POST", "/api/tovin/deployment/apps", "[]");
    out = runTask(api.getApps());
    QVERIFY(out.ok());
    // The first star unwraps the outcome and the arrow then goes through the optional list, which
    // must be present this time.
    QVERIFY((*out.value)->isEmpty());
    // JSON that is no array; an item that is no object; an item without a required key.
    m_server->onJson("POST", "/api/tovin/deployment/apps", kAndroidVersion);
    // The reply is a single version object where a list is expected. It is not wrapped into a list
    // of one but fails.
    out = runTask(api.getApps());
    QVERIFY(out.failedWith<ApiException>());
    QCOMPARE(out.errorAs<ApiException>()->code(), 500);
    QCOMPARE(out.errorAs<ApiException>()->message(),
             QStringLiteral("Could not find a suitable class for deserialization"));
    m_server->onJson("POST", "/api/tovin/deployment/apps", QByteArray("[") + kAndroidVersion + ",1]");
    // A valid version comes first, yet the call fails because of the 1 after it. A list that is
    // itself the result is strict, while lists inside a record skip such items.
    QVERIFY(runTask(api.getApps()).failedWith<TypeError>());
    m_server->onJson("POST", "/api/tovin/deployment/apps",
                     QByteArray("[") + kAndroidVersion
                         + R"(,{"id":1,"version":"1","platform":"web","fileName":"f",)"
                           R"("objectName":"o","fileSize":1,"createdAt":0}])");
    // The second item has no downloadUrl, a required key. The NullCheckError reaches the caller
    // without being turned into an ApiException.
    QVERIFY(runTask(api.getApps()).failedWith<NullCheckError>());
    m_server->onJson("GET", "/api/admin/scheduler/job-types", "[{},\"x\"]");
    // The empty object is an acceptable job type, since its fields are all optional. It is the
    // text "x" that causes the type error.
    QVERIFY(runTask(DefaultApi(*m_client).getJobTypes()).failedWith<TypeError>());
}

// ---- record quirks --------------------------------------------------------------------------------------------

void TestAdminApi::registryKnowsEveryRecord()
{
    const QStringList names = registeredRecordNames();
    int n = 0;
    // The list of names and the lookup of a decoder are checked separately: a name could be listed
    // without a decoder that can be found for it. The name serves as the failure text.
    for (const char *name : kAdminApiRecordNames) {
        QVERIFY2(names.contains(QLatin1String(name)), name);
        QVERIFY2(findRecordDecoder(QString::fromLatin1(name)) != nullptr, name);
        ++n;
    }
    // Guards the list itself, so that an entry dropped from it by mistake does not pass unnoticed.
    // The number has to be changed together with the list.
    QCOMPARE(n, 36);
    // Only records belong in the registry; the name of a vocabulary must not be found there.
    QVERIFY(!names.contains(QStringLiteral("SchedulerJobType")));
    // Records that no endpoint sends or returns decode by name.
    const std::any audit =
        ApiClient::fromJson(parse(R"({"status":"ON_SALE","limit":50})"), QStringLiteral("BrokenImageAuditRequest"));
    // The cast must name the registered type exactly, and a mismatch throws instead of giving an
    // empty value.
    QCOMPARE(std::any_cast<BrokenImageAuditRequest>(audit).limit, std::optional<qint64>(50));
    const std::any entry = ApiClient::fromJson(parse(R"({"log":"started"})"), QStringLiteral("PwaLogEntry"));
    QCOMPARE(std::any_cast<PwaLogEntry>(entry).log, std::optional<QString>(QStringLiteral("started")));
    const std::any logs = ApiClient::fromJson(parse(R"({"success":true,"data":{"content":[{"id":1,"details":"x"}]}})"),
                                              QStringLiteral("ApiResponsePageClientLog"));
    // Goes through three levels, from the envelope to the page and on to the stored log. The
    // nested records are decoded along with the outer one without a lookup of their own.
    QCOMPARE(std::any_cast<ApiResponsePageClientLog>(logs).data->content[0].details,
             std::optional<QString>(QStringLiteral("x")));
}

void TestAdminApi::requiredFields_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");
    // The required keys of a FileRecord except the id, so that rows can add or omit that one key
    // and leave everything else valid.
    const QByteArray fileKeys =
        R"("originalFilename":"a","objectName":"o","fileSize":1,"fileUrl":"","businessType":"x",)"
        R"("uploaderId":1,"isPublic":false,"uploadTime":0,"lastUpdated":0)";
    QTest::newRow("FileRecord required only") << "FileRecord"
                                              << "{\"id\":1," + fileKeys + "}" << true;
    QTest::newRow("FileRecord id missing") << "FileRecord"
                                           << "{" + fileKeys + "}" << false;
    // A required field of the wrong type counts as missing. The text "true" is not read as a
    // boolean, although a person would understand it.
    QTest::newRow("FileRecord isPublic as text")
        << "FileRecord"
        << QByteArray(R"({"id":1,"originalFilename":"a","objectName":"o","fileSize":1,"fileUrl":"",)"
                      R"("businessType":"x","uploaderId":1,"isPublic":"true","uploadTime":0,"lastUpdated":0})")
        << false;
    // The upload time is required, so a text that is no date fails the record. In an optional
    // field the same text would read as no value.
    QTest::newRow("FileRecord uploadTime no date")
        << "FileRecord"
        << QByteArray(R"({"id":1,"originalFilename":"a","objectName":"o","fileSize":1,"fileUrl":"",)"
                      R"("businessType":"x","uploaderId":1,"isPublic":true,"uploadTime":"soon","lastUpdated":0})")
        << false;
    // Ends with a comma on purpose: each row appends the last two keys, fileSize and createdAt,
    // and those are what the rows vary.
    const QByteArray versionKeys = R"("id":1,"version":"1.0","platform":"web","fileName":"f","objectName":"o",)"
                                   R"("downloadUrl":"u",)";
    QTest::newRow("AppVersion without optional keys") << "AppVersion"
                                                      << "{" + versionKeys + R"("fileSize":1,"createdAt":0})" << true;
    // The number 1024.0 equals a whole number, but its decimal point makes it a decimal in the
    // parsed JSON, and integer fields do not accept that.
    QTest::newRow("AppVersion fileSize with a point")
        << "AppVersion"
        << "{" + versionKeys + R"("fileSize":1024.0,"createdAt":0})" << false;
    QTest::newRow("AppVersion fileSize as text") << "AppVersion"
                                                 << "{" + versionKeys + R"("fileSize":"1024","createdAt":0})" << false;
    // An explicit null is treated like a missing key when the field is required.
    QTest::newRow("AppVersion createdAt null") << "AppVersion"
                                               << "{" + versionKeys + R"("fileSize":1,"createdAt":null})" << false;
    QTest::newRow("SchedulerJobRequest jobType missing")
        << "SchedulerJobRequest" << QByteArray(R"({"forceRun":true})") << false;
    // The texts of a vocabulary are compared with their case. Since the job type is required, an
    // unmatched text fails the record instead of reading as none.
    QTest::newRow("SchedulerJobRequest jobType lower case")
        << "SchedulerJobRequest" << QByteArray(R"({"jobType":"expired_recharges"})") << false;
    // The catch-all is an ordinary member of the vocabulary, so its own text decodes like any
    // other.
    QTest::newRow("SchedulerJobRequest catch-all")
        << "SchedulerJobRequest" << QByteArray(R"({"jobType":"unknown_default_open_api"})") << true;
    // UNKNOWN is a real visit mode and different from the catch-all value. The next row shows that
    // its lower-case spelling is not accepted.
    QTest::newRow("PwaSignalReportRequest UNKNOWN mode")
        << "PwaSignalReportRequest" << QByteArray(R"({"eventType":"VISIT","visitMode":"UNKNOWN"})") << true;
    QTest::newRow("PwaSignalReportRequest lower-case mode")
        << "PwaSignalReportRequest" << QByteArray(R"({"eventType":"VISIT","visitMode":"unknown"})") << false;
    QTest::newRow("PwaSignalReportRequest event missing")
        << "PwaSignalReportRequest" << QByteArray(R"({"visitMode":"BROWSER"})") << false;
    // With no required field, the empty object is enough. The same holds for the row after this
    // one.
    QTest::newRow("FileSyncResponse empty") << "FileSyncResponse" << QByteArray("{}") << true;
    QTest::newRow("ClientLogDto empty") << "ClientLogDto" << QByteArray("{}") << true;
}

void TestAdminApi::requiredFields()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    const Json value = parse(json);
    if (decodes) {
        // Success means that the returned std::any holds a record. The content is not checked
        // here, since these rows are about required fields alone.
        QVERIFY(ApiClient::fromJson(value, type).has_value());
        return;
    }
    // Not an ApiException: the decoder by type name passes it on unchanged.
    try {
        // The return value is dropped because the call is expected to throw. If it returns, the
        // next line reports the failure, and an exception of another type is not caught here and
        // fails the test as well.
        ApiClient::fromJson(value, type);
        QFAIL("expected a failure");
    } catch (const NullCheckError &e) {
        // The message has to begin with the record type and a dot, for example "FileRecord.", so
        // that a log shows which record was incomplete.
        QVERIFY2(e.message().rawLogText().startsWith(type + QLatin1Char('.')), qPrintable(e.message().rawLogText()));
    }
}

void TestAdminApi::vocabularies()
{
    // The order matters as well as the texts, because the lists are compared item by item. The
    // catch-all stands last in each vocabulary checked here.
    const QStringList jobs = {"STAKING_SETTLEMENT", "EXPIRED_RECHARGES", "CLOSE_EXPIRED_ORDERS",
                              "unknown_default_open_api"};
    QCOMPARE(wireTexts<SchedulerJobRequestJobTypeEnum>(), jobs);
    QCOMPARE(wireTexts<SchedulerJobResponseJobTypeEnum>(), jobs);
    // The request and the summary have separate enum types with the same texts. Both are compared
    // with one list, so that a value added to one of them alone is noticed.
    const QStringList modes = {"BROWSER",          "PWA_STANDALONE", "PWA_FULLSCREEN", "PWA_MINIMAL_UI",
                               "TELEGRAM_WEBVIEW", "IN_APP_BROWSER", "UNKNOWN",        "unknown_default_open_api"};
    QCOMPARE(wireTexts<PwaSignalReportRequestVisitModeEnum>(), modes);
    QCOMPARE(wireTexts<PwaSignalSummaryResponseLastVisitModeEnum>(), modes);
    const QStringList events = {"VISIT",
                                "PWA_LAUNCH",
                                "BEFORE_INSTALL_PROMPT",
                                "APP_INSTALLED",
                                "INSTALL_PROMPT_DISMISSED",
                                "MANUAL_INSTALL_ACKNOWLEDGED",
                                "OPEN_IN_EXTERNAL_BROWSER_PROMPT",
                                "OTHER",
                                "unknown_default_open_api"};
    QCOMPARE(wireTexts<PwaSignalReportRequestEventTypeEnum>(), events);
    QCOMPARE(wireTexts<PwaSignalSummaryResponseLastEventTypeEnum>(), events);
    QCOMPARE(wireTexts<BrokenImageAuditRequestStatusEnum>(),
             QStringList({"ON_SALE", "OFF_SALE", "PENDING_REVIEW", "DELETED", "unknown_default_open_api"}));

    // A value outside its list reads as none, the rest intact.
    const auto response =
        *SchedulerJobResponse::fromJson(parse(R"({"success":false,"jobType":"close_expired_orders","error":"x"})"));
    // The text differs from a known job type only in its case, and it reads as no value. The same
    // text in a SchedulerJobRequest would fail the record, since the field is required there.
    QVERIFY(!response.jobType);
    QCOMPARE(response.success, std::optional<bool>(false));
    QCOMPARE(response.error, std::optional<QString>(QStringLiteral("x")));
    // An unfamiliar job type reads as none too and is not mapped to the catch-all value, so code
    // that handles the catch-all would not see it.
    QVERIFY(!SchedulerJobResponse::fromJson(parse(R"({"jobType":"REBUILD_INDEX"})"))->jobType);
    const auto summary = *PwaSignalSummaryResponse::fromJson(
        parse(R"({"userId":4,"lastEventType":"SCROLL","lastVisitMode":"UNKNOWN"})"));
    // The event SCROLL is not in the list and reads as none, while the visit mode and user id
    // beside it are kept.
    QVERIFY(!summary.lastEventType);
    QCOMPARE(summary.lastVisitMode->wireText(), QStringLiteral("UNKNOWN"));
    // UNKNOWN from the server must stay distinct from the catch-all value, although the two sound
    // alike.
    QVERIFY(*summary.lastVisitMode != PwaSignalSummaryResponseLastVisitModeEnum::unknown_default_open_api);
    QCOMPARE(summary.userId, std::optional<qint64>(4));

    const auto onSale = *BrokenImageAuditRequest::fromJson(parse(R"({"status":"ON_SALE"})"));
    // A known status is written back as the same text it was read from.
    QCOMPARE(onSale.toJson()["status"], Json("ON_SALE"));
    const auto lower = *BrokenImageAuditRequest::fromJson(parse(R"({"status":"on_sale"})"));
    QVERIFY(!lower.status);
    // The rejected text is lost: after decoding, the status is written as null and not as the
    // original "on_sale".
    QCOMPARE(lower.toJson()["status"], Json());
    // A value that is no text at all gives no status either, without throwing.
    QVERIFY(!BrokenImageAuditRequestStatusEnum::fromJson(Json(1)));
    const SchedulerJobRequest run{.jobType = SchedulerJobRequestJobTypeEnum::STAKING_SETTLEMENT};
    // Unset fields appear as "null" in the text form, in the order in which they are encoded.
    QCOMPARE(run.toString(),
             QStringLiteral("SchedulerJobRequest[jobType=STAKING_SETTLEMENT, forceRun=null, remark=null]"));
}

void TestAdminApi::numbersGivenAsText()
{
    // Amounts take a number or its text; a whole-number text stays an integer.
    const auto slot = *SlotOverviewResponse::fromJson(parse(
        R"({"totalBet":"12.50","todayBet":12,"totalPayout":"7","totalRounds":3.0,"todayRounds":"3","winRate":1})"));
    // The text "12.50" becomes the number 12.5, and the encoded form is that number. The original
    // text with its trailing zero does not come back.
    QCOMPARE(slot.totalBet->toDouble(), 12.5);
    QCOMPARE(slot.toJson()["totalBet"], Json(12.5));
    // An amount given as a whole number stays an integer, so it is written back as 12 and not as
    // 12.0.
    QVERIFY(slot.todayBet->isInteger());
    QCOMPARE(slot.toJson()["todayBet"], Json(12));
    QVERIFY(slot.totalPayout->isInteger());
    // Round counts are plain integers and not amounts, so neither 3.0 nor the text "3" is
    // accepted. Both read as no value, where an unusable amount would throw.
    QVERIFY(!slot.totalRounds);
    QVERIFY(!slot.todayRounds);
    // A decimal field does accept the whole number 1 and widens it to 1.0. The reverse, a decimal
    // for an integer field, is refused.
    QCOMPARE(slot.winRate, std::optional<double>(1.0));
    QVERIFY_THROWS_EXCEPTION(FormatException, SlotDailyStatDto::fromJson(parse(R"({"grossRevenue":"lots"})")));
    // The bad amount sits inside a list item, yet the error leaves the outer record too. Skipping
    // applies to items that are no objects, not to objects whose content cannot be read.
    QVERIFY_THROWS_EXCEPTION(FormatException,
                             SlotOverviewResponse::fromJson(parse(R"({"dailyTrend":[{"totalBet":{}}]})")));
    // The same kind of error, this time through the decoder by type name. There the
    // FormatException is turned into an ApiException with code 500, while the direct calls above
    // let it through.
    try {
        ApiClient::fromJson(parse(R"({"hourlyDistribution":[{"totalBet":"n/a"}]})"),
                            QStringLiteral("SlotOverviewResponse"));
        QFAIL("expected ApiException");
    } catch (const ApiException &e) {
        QCOMPARE(e.code(), 500);
        QCOMPARE(e.message(), QStringLiteral("Exception during deserialization."));
    }
    // Decimals and integers take only their JSON type.
    QVERIFY(!ChannelStatDto::fromJson(parse(R"({"percentage":"12.5"})"))->percentage);
    // The pair shows the rule for integers: 1500.0 is refused and 1500 is accepted, although the
    // two are equal as numbers.
    QVERIFY(!SchedulerJobResponse::fromJson(parse(R"({"durationMs":1500.0})"))->durationMs);
    QCOMPARE(SchedulerJobResponse::fromJson(parse(R"({"durationMs":1500})"))->durationMs, std::optional<qint64>(1500));
    QVERIFY(!PwaSignalSummaryResponse::fromJson(parse(R"({"pwaLaunchCount":"3"})"))->pwaLaunchCount);
    // The user id is a text here and the timestamp a decimal, yet the record is still decoded.
    // Wrong types in optional fields cost just those fields.
    QVERIFY(!ClientLogDto::fromJson(parse(R"({"userId":"7","timestamp":1.5})"))->userId);
    QVERIFY(!HourlyStatDto::fromJson(parse(R"({"hour":"23"})"))->hour);
}

void TestAdminApi::dates()
{
    // Milliseconds since 1970, or ISO-8601 text; written back in UTC with the letter Z.
    const auto overview =
        *RegistrationOverviewResponse::fromJson(parse(R"({"startTime":1714552200000,"endTime":"later"})"));
    // The input was a number of milliseconds and the output is ISO-8601 text, so dates come back
    // in another form than they arrived in: 1714552200000 becomes 2024-05-01T08:30:00.000Z.
    QCOMPARE(overview.toJson()["startTime"], Json("2024-05-01T08:30:00.000Z"));
    QVERIFY(!overview.endTime);
    // The fraction .5 makes the number a decimal, and that gives no date rather than a rounded
    // one.
    QVERIFY(!SlotOverviewResponse::fromJson(parse(R"({"startTime":1714552200000.5})"))->startTime);
    const auto log = *ClientLog::fromJson(parse(R"({"createdAt":0})"));
    // Zero is a valid date, the start of 1970, and must not be taken for a missing value.
    QCOMPARE(log.toJson()["createdAt"], Json("1970-01-01T00:00:00.000Z"));
    QVERIFY(!ClientLog::fromJson(parse(R"({"createdAt":"no date"})"))->createdAt);
    // Built from local fields, 08:00 in Taipei is midnight UTC. The conversion happens on
    // encoding, so a local value can be put into a record as it is.
    const ClientLog local{.createdAt = WireDateTime::fromFields(2024, 5, 1, 8, 0)};
    QCOMPARE(local.toJson()["createdAt"], Json("2024-05-01T00:00:00.000Z"));
    const auto version = *AppVersion::fromJson(parse(
        R"({"id":1,"version":"1","platform":"web","fileName":"f","objectName":"o","downloadUrl":"u","fileSize":1,"createdAt":0})"));
    QCOMPARE(version.createdAt.toIso8601String(), QStringLiteral("1970-01-01T00:00:00.000Z"));
    // A date read from milliseconds is marked as UTC, which is why its text form ends in Z without
    // any conversion.
    QVERIFY(version.createdAt.isUtc());
    // Beyond the representable range: a range error, passed through the decoder.
    QVERIFY_THROWS_EXCEPTION(RangeError, ClientLog::fromJson(parse(R"({"createdAt":8640000000000001})")));
    // One millisecond beyond the lower limit of -8640000000000000. The decoder by type name passes
    // a RangeError on as it is, unlike a FormatException, which it turns into code 500.
    QVERIFY_THROWS_EXCEPTION(RangeError, ApiClient::fromJson(parse(R"({"generatedAt":-8640000000000001})"),
                                                             QStringLiteral("ProductStatsBackfillResponse")));
    // The search filter keeps its times as the page wrote them.
    QCOMPARE(FileRecordSearchRequest::fromJson(parse(R"({"startTime":"2024-05-01 00:00:00","endTime":5})"))
                 ->toJson()["startTime"],
             Json("2024-05-01 00:00:00"));
}

void TestAdminApi::listsWithBadItems()
{
    // Missing, null or non-array lists are empty; items that are no objects are skipped.
    for (const char *json : {R"({})", R"({"dailyTrend":null})", R"({"dailyTrend":{"date":"x"}})"})
        QVERIFY2(RegistrationOverviewResponse::fromJson(parse(json))->dailyTrend.isEmpty(), json);
    // The 5 is dropped and the object after it is kept, so one item remains. Positions in the
    // decoded list can therefore differ from those in the JSON.
    QCOMPARE(SlotOverviewResponse::fromJson(parse(R"({"dailyTrend":[5,{"rounds":1}]})"))->dailyTrend.size(), 1);
    QCOMPARE(ClientLog::listFromJson(parse(R"([{"id":1},{"id":2},3])")).size(), 2);
    // A single object is not taken as a list of one; the result is empty and no error is raised.
    QVERIFY(ClientLog::listFromJson(parse(R"({"id":1})")).isEmpty());
    const auto page = *PageClientLog::fromJson(parse(R"({"totalElements":0})"));
    QVERIFY(page.content.isEmpty());
    // An absent list is written as [] and not as null, so a record can gain a list key that its
    // input did not have.
    QCOMPARE(page.toJson()["content"], Json::array());
    // The fixture is spliced in after a bare 7. The 7 is skipped and the complete record remains.
    QCOMPARE(PageFileRecord::fromJson(parse(QByteArray(R"({"content":[7,)") + kFileRecord + "]}"))->content.size(), 1);

    const Json sync = FileSyncResponse::fromJson(Json::object())->toJson();
    // All four lists of the empty record are checked by key, so a list that encodes as null would
    // fail for its own key.
    for (const char *key : {"errorDetails", "newFileRecords", "updatedFileRecords", "deletedFileRecords"})
        QCOMPARE(sync[key], Json::array());
    // Lists of texts fail on an item that is no text.
    QVERIFY_THROWS_EXCEPTION(TypeError, FileSyncResponse::fromJson(parse(R"({"errorDetails":["a",1]})")));
    // A null among the texts fails like a number does. Nothing is skipped here, in contrast to the
    // lists of records.
    QVERIFY_THROWS_EXCEPTION(TypeError, TovinAppDeploymentResponse::fromJson(parse(R"({"deletedFiles":["a",null]})")));
    // An object in place of the list reads as an empty list. The strictness applies to the items
    // of an array, not to a value that is no array.
    const auto deployment = *TovinAppDeploymentResponse::fromJson(parse(R"({"success":true,"deletedFiles":{"a":1}})"));
    QVERIFY(deployment.deletedFiles.isEmpty());
    QCOMPARE(deployment.toJson()["deletedFiles"], Json::array());
    QCOMPARE(ApiResponseTovinAppDeploymentResponse::fromJson(parse(R"({"data":{"deletedFiles":["old.zip"]}})"))
                 ->data->deletedFiles,
             QStringList({"old.zip"}));

    // The clean-up outcome nests the audit, whose findings are never absent.
    QCOMPARE(BrokenImageCleanupResponse::fromJson(Json::object())->toJson()["audit"], Json());
    // The audit is present but has no findings key. Its list still exists and is empty, so code
    // can loop over it without a check once it knows that the audit is there.
    const auto cleanup = *BrokenImageCleanupResponse::fromJson(parse(R"({"audit":{"badCount":2}})"));
    QVERIFY(cleanup.audit->findings.isEmpty());
    QCOMPARE(cleanup.toJson()["audit"]["findings"], Json::array());
    const auto audit = *BrokenImageAuditResponse::fromJson(
        parse(R"({"findings":[{"objectType":"PRODUCT","objectId":9,"httpStatus":404},"x",{"url":"u"}]})"));
    // The text "x" between the two objects is skipped, and the findings keep their order, so the
    // first one is still the one with status 404.
    QCOMPARE(audit.findings.size(), 2);
    QCOMPARE(audit.findings[0].httpStatus, std::optional<qint64>(404));
}

void TestAdminApi::encodingWritesEveryKeyInOrder()
{
    const Json file =
        FileRecord::fromJson(
            parse(R"({"id":1,"originalFilename":"a","objectName":"o","fileSize":1,"fileUrl":"",)"
                  R"("businessType":"x","uploaderId":1,"isPublic":false,"uploadTime":0,"lastUpdated":0})"))
            ->toJson();
    // The record was read from ten keys and is written with all 27. Absent optional fields appear
    // as nulls, which gives the 17 checked next: 27 minus the ten required ones.
    QCOMPARE(file.size(), size_t(27));
    QCOMPARE(nullCount(file), 17);
    QCOMPARE(keysOf(file).mid(0, 5), QStringList({"id", "originalFilename", "objectName", "fileSize", "contentType"}));
    // The last key shows that the order holds to the end, not just for the first five.
    QCOMPARE(keysOf(file).last(), QStringLiteral("fileSizeFormatted"));
    const Json search = FileRecordSearchRequest{.page = 0, .size = 20}.toJson();
    QCOMPARE(keysOf(search), QStringList({"uploaderId", "businessType", "contentType", "startTime", "endTime",
                                          "minSize", "maxSize", "page", "size"}));
    // Nine keys with two set, page and size, leave seven nulls. The page 0 counts as set.
    QCOMPARE(nullCount(search), 7);
    QCOMPARE(jsonText(SchedulerJobRequest{.jobType = SchedulerJobRequestJobTypeEnum::CLOSE_EXPIRED_ORDERS}.toJson()),
             QStringLiteral(R"({"jobType":"CLOSE_EXPIRED_ORDERS","forceRun":null,"remark":null})"));
    // Together with the next check this separates false from unset: the first is written as false,
    // the second as null.
    QCOMPARE(jsonText(MaintenanceToggleRequest{.enabled = false}.toJson()), QStringLiteral(R"({"enabled":false})"));
    QCOMPARE(jsonText(MaintenanceToggleRequest{}.toJson()), QStringLiteral(R"({"enabled":null})"));
    QCOMPARE(jsonText(MaintenanceStatusResponse::fromJson(parse(R"({"sellerMaintenance":true})"))->toJson()),
             QStringLiteral(R"({"sellerMaintenance":true,"deliveryMaintenance":null})"));
    const Json signal =
        PwaSignalReportRequest::fromJson(parse(R"({"eventType":"PWA_LAUNCH","visitMode":"PWA_STANDALONE"})"))->toJson();
    QCOMPARE(signal.size(), size_t(12));
    // Twelve keys, of which the event type and visit mode are set, leave ten nulls.
    QCOMPARE(nullCount(signal), 10);
    QCOMPARE(keysOf(signal).mid(0, 3), QStringList({"eventType", "visitMode", "occurredAt"}));
    QCOMPARE(jsonText(ProductStatsBackfillRequest::fromJson(Json::object())->toJson()),
             QStringLiteral(R"({"dryRun":null,"productId":null,"limit":null,"confirmApply":null})"));
    const Json overview = RegistrationOverviewResponse{}.toJson();
    QCOMPARE(overview.size(), size_t(10));
    // Six of the ten keys are null. The other four have a value even in an empty record;
    // topPromoCodes, checked next, is one of them and is written as an empty list.
    QCOMPARE(nullCount(overview), 6);
    QCOMPARE(overview["topPromoCodes"], Json::array());
    QCOMPARE(SlotOverviewResponse{}.toJson().size(), size_t(21));
    QCOMPARE(PwaSignalSummaryResponse{}.toJson().size(), size_t(19));
    QCOMPARE(keysOf(ApiResponsePageFileRecord{}.toJson()), QStringList({"success", "message", "code", "data"}));
    const Json version = AppVersion::fromJson(parse(kAndroidVersion))->toJson();
    QCOMPARE(keysOf(version), QStringList({"id", "version", "platform", "fileName", "objectName", "downloadUrl",
                                           "fileSize", "contentType", "description", "releaseTime", "createdAt"}));
    // The three nulls are contentType, description and releaseTime, the optional keys that
    // kAndroidVersion leaves out.
    QCOMPARE(nullCount(version), 3);
    // Read as 1714608000000 and written as text, so a version that is decoded and encoded again
    // does not reproduce its input literally.
    QCOMPARE(version["createdAt"], Json("2024-05-02T00:00:00.000Z"));
    QCOMPARE(TovinAppDeploymentResponse{}.toJson().size(), size_t(8));
}

void TestAdminApi::clientLogDetails()
{
    // Every key is written; details is always an object, its null entries kept.
    const Json empty = ClientLogDto::fromJson(Json::object())->toJson();
    QCOMPARE(keysOf(empty), QStringList({"level", "message", "url", "userAgent", "device", "userId", "userIp",
                                         "details", "timestamp"}));
    // Nine keys and eight nulls: the details are the exception and are written as an empty object.
    QCOMPARE(nullCount(empty), 8);
    QCOMPARE(empty["details"], Json::object());
    const auto report = *ClientLogDto::fromJson(parse(kAdminApiReport));
    // The size matters here because the next check cannot prove it alone: looking up a key that is
    // missing would give a null value as well. Nine entries show that the null ones were kept.
    QCOMPARE(report.details.size(), 9);
    QVERIFY(report.details.value(QStringLiteral("sessionId")).is_null());
    const Json written = report.toJson();
    // Checks the presence of the key before its value, since a null value by itself would not tell
    // a kept entry from a lost one.
    QVERIFY(written["details"].contains("statusCode"));
    QCOMPARE(written["details"]["statusCode"], Json());
    QCOMPARE(written["details"]["errorType"], Json("TovinError"));
    // The whole report survives decoding and encoding. Its dates stay as they were because the
    // timestamp is a plain integer in this record, and the one inside the details is ordinary
    // text.
    QCOMPARE(written, parse(kAdminApiReport));
    // Details that are no object are replaced by an empty one, so the content of the array is lost
    // but the report itself is kept. The text in the next line is treated the same way.
    QVERIFY(ClientLogDto::fromJson(parse(R"({"details":[1,2]})"))->details.isEmpty());
    QVERIFY(ClientLogDto::fromJson(parse(R"({"details":"text"})"))->details.isEmpty());
    // At the top level a value that is no object gives no report and throws nothing, so callers
    // have to check the result before using it.
    QVERIFY(!ClientLogDto::fromJson(parse("[]")));
    // The stored log holds its details as one text.
    QVERIFY(!ClientLog::fromJson(parse(R"({"details":{"a":1}})"))->details);
    // Details of "{}" are a text here, not an object, and the record is decoded with its id.
    QCOMPARE(ClientLog::fromJson(parse(R"({"id":3,"details":"{}"})"))->id, std::optional<qint64>(3));
    // Equal reports hash alike; another detail makes them differ.
    const auto again = *ClientLogDto::fromJson(parse(kAdminApiReport));
    QCOMPARE(report, again);
    QCOMPARE(report.hashCode(), again.hashCode());
    // The change replaces the null session id by a text. The number of entries stays the same, so
    // equality has to compare the values and not just the keys or the size.
    auto other = again;
    other.details.insert(QStringLiteral("sessionId"), Json("s-1"));
    QVERIFY(report != other);

    // The samples of a statistics backfill read as cart lines: only the keys of a line survive, and an item
    // that is no object is left out.
    const auto backfill = *ProductStatsBackfillResponse::fromJson(
        parse(R"({"applied":false,"samples":[{"productId":5,"quantity":1,"foreign":true},7]})"));
    // Two samples arrive and one remains, because the 7 is no object.
    QCOMPARE(backfill.samples.size(), 1);
    QCOMPARE(backfill.samples[0].quantity, std::optional<qint64>(1));
    // The key "foreign" is gone, and all nine keys of a cart line are present although the sample
    // supplied just two of them.
    QCOMPARE(keysOf(backfill.toJson()["samples"][0]),
             QStringList({"cartItemId", "productId", "quantity", "selectedSku", "productType", "buyerProvidedInfoJson",
                          "acceptedDataResidency", "acceptedNoRefundAfterProof", "termsVersion"}));
    QCOMPARE(keysOf(backfill.toJson()).last(), QStringLiteral("samples"));
    // A null list is read as empty and written as [], the same rule as for the other record lists.
    QCOMPARE(ProductStatsBackfillResponse::fromJson(parse(R"({"samples":null})"))->toJson()["samples"], Json::array());
}

void TestAdminApi::textFormsAndEquality()
{
    // Each prefix consists of the type name, an opening bracket and the first field. This checks
    // the name and where the fields start without fixing the rest of the text.
    const std::pair<const char *, const char *> forms[] = {
        {"RegistrationOverviewResponse", "RegistrationOverviewResponse[startTime="},
        {"DailyStatDto", "DailyStatDto[date="},
        {"HourlyStatDto", "HourlyStatDto[hour="},
        {"ChannelStatDto", "ChannelStatDto[method="},
        {"PromoCodeStatDto", "PromoCodeStatDto[promoCode="},
        {"SlotOverviewResponse", "SlotOverviewResponse[startTime="},
        {"SlotDailyStatDto", "SlotDailyStatDto[date="},
        {"SlotHourlyStatDto", "SlotHourlyStatDto[hour="},
        {"MaintenanceStatusResponse", "MaintenanceStatusResponse[sellerMaintenance="},
        {"MaintenanceToggleRequest", "MaintenanceToggleRequest[enabled="},
        {"JobTypeInfo", "JobTypeInfo[code="},
        {"SchedulerJobResponse", "SchedulerJobResponse[success="},
        {"PwaSignalSummaryResponse", "PwaSignalSummaryResponse[userId="},
        {"PwaLogEntry", "PwaLogEntry[log="},
    };
    // Each record is decoded from the empty object, so the text form also has to cope with fields
    // that are all unset. The type name is the failure text.
    for (const auto &[name, prefix] : forms)
        QVERIFY2(emptyTextForm(name).startsWith(QLatin1String(prefix)), name);
    const HourlyStatDto hourly{.hour = 5, .count = 2};
    QCOMPARE(hourly.toString(), QStringLiteral("HourlyStatDto[hour=5, count=2]"));
    QCOMPARE(ChannelStatDto{.method = "EMAIL"}.toString(),
             QStringLiteral("ChannelStatDto[method=EMAIL, count=null, percentage=null]"));

    // Lists compare item by item, in order.
    const auto a =
        *RegistrationOverviewResponse::fromJson(parse(R"({"dailyTrend":[{"date":"a","count":1},{"date":"b"}]})"));
    // Decoded a second time from the same text, so that the comparison is between two separate
    // objects and depends on their content.
    const auto b =
        *RegistrationOverviewResponse::fromJson(parse(R"({"dailyTrend":[{"date":"a","count":1},{"date":"b"}]})"));
    const auto swapped =
        *RegistrationOverviewResponse::fromJson(parse(R"({"dailyTrend":[{"date":"b"},{"date":"a","count":1}]})"));
    QCOMPARE(a, b);
    QCOMPARE(a.hashCode(), b.hashCode());
    // The same two days in the other order. Records with the same items in a different order are
    // not equal.
    QVERIFY(a != swapped);
    QCOMPARE(*FileSyncResponse::fromJson(parse(R"({"errorDetails":["x"]})")),
             *FileSyncResponse::fromJson(parse(R"({"errorDetails":["x"]})")));
    // A single error text is enough to make the record differ from an empty one, so the list of
    // texts takes part in the comparison.
    QVERIFY(*FileSyncResponse::fromJson(parse(R"({"errorDetails":["x"]})")) != FileSyncResponse{});
}

// ---- hand-written helpers --------------------------------------------------------------------------------------

void TestAdminApi::jobRequests()
{
    using admin::jobRequestFor;
    // The helper turns an entry of the server's job list into a request for that job. The display
    // name plays no part in the result, as the encoded request below shows.
    const auto request =
        jobRequestFor(*JobTypeInfo::fromJson(parse(R"({"code":"EXPIRED_RECHARGES","name":"Recharges"})")));
    QVERIFY(request);
    QCOMPARE(jsonText(request->toJson()),
             QStringLiteral(R"({"jobType":"EXPIRED_RECHARGES","forceRun":null,"remark":null})"));
    // The code has to match a known job type exactly, case included. Otherwise there is no request
    // at all, so nothing can be sent for it.
    QVERIFY(!jobRequestFor(*JobTypeInfo::fromJson(parse(R"({"code":"expired_recharges"})"))));
    // A job that the server may list but that this vocabulary does not know gives no request, and
    // it does not fall back to the catch-all value.
    QVERIFY(!jobRequestFor(*JobTypeInfo::fromJson(parse(R"({"code":"REINDEX"})"))));
    // An entry without a code is handled in the same way and does not throw.
    QVERIFY(!jobRequestFor(JobTypeInfo{}));
}

void TestAdminApi::appVersions()
{
    using namespace admin;
    const auto windows = *AppVersion::fromJson(parse(kWindowsVersion));
    const auto android = *AppVersion::fromJson(parse(kAndroidVersion));
    // Released 2 May against recorded 2 May 00:00 UTC without a release time: equal, so the first listed.
    QCOMPARE(effectiveReleaseTime(windows).toIso8601String(), QStringLiteral("2024-05-02T00:00:00.000Z"));
    // Without a release time the creation time takes its place, so each version has a date to
    // compare by.
    QCOMPARE(effectiveReleaseTime(android), android.createdAt);
    // On a tie the first in the list wins, so the same two versions give id 12 in one order and 13
    // in the other. The result depends on the order in which the server lists them.
    QCOMPARE(newestVersion({windows, android})->id, qint64(12));
    QCOMPARE(newestVersion({android, windows})->id, qint64(13));
    auto later = android;
    // One millisecond after the release time of the Windows version. The second argument marks the
    // value as UTC, like the date it replaces.
    later.createdAt = WireDateTime::fromMillisecondsSinceEpoch(1714608000001, true);
    // The later version wins although it is listed second, so the order counts for ties alone.
    QCOMPARE(newestVersion({windows, later})->id, qint64(13));
    // An empty list gives no version, and the result has to be checked before it is used.
    QVERIFY(!newestVersion({}));

    // Windows in any case, and a ZIP by file name or address.
    QVERIFY(isWindowsZip(windows));
    QVERIFY(!isWindowsZip(android));
    auto byAddress = windows;
    // The file name no longer shows an archive, so the address alone has to qualify the version.
    byAddress.fileName = QStringLiteral("porlu-setup");
    QVERIFY(isWindowsZip(byAddress));
    byAddress.downloadUrl = QStringLiteral("https://cdn.test/apps/porlu.exe");
    // Neither the file name nor the address ends in .zip now, and the right platform is not
    // enough.
    QVERIFY(!isWindowsZip(byAddress));
    auto web = windows;
    web.platform = QStringLiteral("web");
    // The reverse case: the file is still a ZIP, but the platform is another one. Both conditions
    // have to hold.
    QVERIFY(!isWindowsZip(web));
}

// Creates a QCoreApplication, which gives the network code an event loop without needing a
// display. Because the test class is declared in a .cpp file, its moc output has to be included
// after it.
QTEST_GUILESS_MAIN(TestAdminApi)
#include "tst_admin_api.moc"
