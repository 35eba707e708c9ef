// The notification service against the fake server: the list and count requests as the server receives
// them, the filters the client applies to the first page, an empty answer, failures that reach the caller or
// end as 0, the requests that mark and delete, and the display record built from a notification.
#include "core/services/notification_service.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/logger_config.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "log_capture.h"

#include "porlu/api/api/member_notifications_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/json.h"

#include <QTest>
#include <QUrlQuery>

using namespace porlu::core;
using porlu::api::NotificationResponseDTO;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::LogCapture;
using porlu::test::runTask;

namespace {

// Both getMessages and getUnreadCount read this path. It starts with "/api" because initTestCase
// puts that prefix into the client's base URL and the server compares and records the full path.
const QByteArray kList = "/api/notifications/list";

// A page of the notifications, each given as its JSON members.
QByteArray noticePage(const QList<QByteArray> &notices)
{
    // Only content and totalElements follow the input: an empty list gives
    // {"content":[],"totalElements":0,"size":10,"number":0}. The size stays 10 even for the count
    // tests, whose request asks for 1000.
    return "{\"content\":[" + notices.join(',') + "],\"totalElements\":" + QByteArray::number(notices.size())
           + ",\"size\":10,\"number\":0}";
}

// Keeps the order and length of the records, so a comparison also catches reordering. A record
// without an id becomes "none" instead of dereferencing an empty optional.
QStringList idsOf(const QList<NotificationResponseDTO> &records)
{
    QStringList ids;
    for (const NotificationResponseDTO &record : records)
        ids << (record.id ? QString::number(*record.id) : u"none"_qs);
    return ids;
}

// Covers the three states of the read flag: true in 1, 4 and 5, false in 3, absent in 2 and 6.
// Record 4 has no type. Unread therefore means 2, 3 and 6, which is where the expected count of 3
// comes from.
const QList<QByteArray> kMixed = {
    R"({"id":1,"type":"ORDER","isRead":true})",   R"({"id":2,"type":"ORDER"})",
    R"({"id":3,"type":"SYSTEM","isRead":false})", R"({"id":4,"isRead":true})",
    R"({"id":5,"type":"SYSTEM","isRead":true})",  R"({"id":6,"type":"DISPUTE"})",
};

} // namespace

// One server and one service live through the whole run; init() and cleanup() reset what a test
// leaves behind. QtTest calls both around each data row, not just around each function.
class NotificationServiceTest : public QObject
{
    Q_OBJECT

    FakeMarketplaceServer m_server;
    // Members are destroyed in reverse order of declaration, so the service goes before the API
    // object it was given, that one before the client, and the server last. Keep this order when
    // adding members.
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<porlu::api::MemberNotificationsApi> m_api;
    std::unique_ptr<NotificationServiceImpl> m_service;

    // Parses the query of the latest request anew on each call, so read it before another request
    // goes out. Latin-1 is enough, since a query on the wire is percent-encoded ASCII.
    QUrlQuery lastQuery() const { return QUrlQuery(QString::fromLatin1(m_server.lastRequest().query)); }

private Q_SLOTS:
    void initTestCase()
    {
        // The logger is configured before getLogger() is called for the service. If listen()
        // fails, QVERIFY leaves initTestCase early and QtTest skips the test functions, so none of
        // them meets the null service pointer.
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        m_client = std::make_unique<porlu::api::ApiClient>(m_server.baseUrl() + u"/api"_qs);
        m_api = std::make_unique<porlu::api::MemberNotificationsApi>(*m_client);
        m_service =
            std::make_unique<NotificationServiceImpl>(*m_api, LoggerConfig::getLogger(u"NotificationServiceImpl"_qs));
    }

    void init()
    {
        // Without this, a reply from an earlier row could answer the next one, and the check for
        // exactly one request would count old requests.
        m_server.clearReplies();
        m_server.clearRequests();
    }

    void cleanup()
    {
        // The clock and the zone are static state of the formatter and would carry over into later
        // tests. Resetting them here rather than at the end of a test also covers a QCOMPARE that
        // fails and returns early.
        DateTimeFormatter::setClock({});
        DateTimeFormatter::setTimeZone(QTimeZone());
    }

    void theListAsksForTheFirstTenWhateverTheFilters_data()
    {
        // A table column holds no optional here, so each row encodes one: empty text stands for no
        // type, and -1, 0 and 1 stand for no read filter, unread and read.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("read"); // -1: no read filter
        QTest::newRow("no filter") << QString() << -1;
        QTest::newRow("unread") << QString() << 0;
        QTest::newRow("system") << u"SYSTEM"_qs << -1;
        QTest::newRow("both") << u"ORDER"_qs << 1;
    }
    void theListAsksForTheFirstTenWhateverTheFilters()
    {
        QFETCH(QString, type);
        QFETCH(int, read);
        m_server.onJson("GET", kList, noticePage({}));
        const auto outcome = runTask(m_service->getMessages(type.isEmpty() ? std::nullopt : std::optional(type),
                                                            read < 0 ? std::nullopt : std::optional(read == 1)));
        QVERIFY(outcome.ok());
        QCOMPARE(m_server.requests().size(), 1);
        const porlu::test::RecordedRequest request = m_server.lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, kList);
        // The request counts pages from 1, although the canned answer numbers the same page 0.
        QCOMPARE(lastQuery().queryItemValue(u"page"_qs), u"1"_qs);
        QCOMPARE(lastQuery().queryItemValue(u"size"_qs), u"10"_qs);
        // Exactly page and size may be sent. A type or read filter added to the query would make a
        // third item and fail here, since filtering is the client's work.
        QCOMPARE(lastQuery().queryItems().size(), 2);
    }

    void filtersRunOnTheFirstPage_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("read"); // -1: no read filter
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("everything, in server order") << QString() << -1 << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("unread: an absent flag counts") << QString() << 0 << QStringList{"2", "3", "6"};
        QTest::newRow("read") << QString() << 1 << QStringList{"1", "4", "5"};
        QTest::newRow("a type, records without one dropped") << u"SYSTEM"_qs << -1 << QStringList{"3", "5"};
        QTest::newRow("the case of the type matters") << u"order"_qs << -1 << QStringList{};
        // Both filters must hold: ORDER leaves 1 and 2, and unread then removes 1, whose flag is
        // true.
        QTest::newRow("type and read state") << u"ORDER"_qs << 0 << QStringList{"2"};
    }
    void filtersRunOnTheFirstPage()
    {
        QFETCH(QString, type);
        QFETCH(int, read);
        QFETCH(QStringList, kept);
        m_server.onJson("GET", kList, noticePage(kMixed));
        const auto outcome = runTask(m_service->getMessages(type.isEmpty() ? std::nullopt : std::optional(type),
                                                            read < 0 ? std::nullopt : std::optional(read == 1)));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(idsOf(*outcome.value), kept);
    }

    void withoutAReadFlagEveryRecordIsUnread()
    {
        // The one canned reply answers both calls below. Asking for unread and then for read shows
        // that an absent flag is treated as false, and not as a match for either filter.
        m_server.onJson("GET", kList, noticePage({R"({"id":7})", R"({"id":8,"type":"CHAT"})"}));
        const auto unread = runTask(m_service->getMessages(std::nullopt, false));
        QVERIFY(unread.ok());
        QCOMPARE(idsOf(*unread.value), (QStringList{"7", "8"}));
        const auto read = runTask(m_service->getMessages(std::nullopt, true));
        QVERIFY(read.ok());
        QVERIFY(read.value->isEmpty());
    }

    void anEmptyAnswerIsAnEmptyListWithAWarning_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("empty body") << 200;
        QTest::newRow("no content") << 204;
    }
    void anEmptyAnswerIsAnEmptyListWithAWarning()
    {
        QFETCH(int, status);
        m_server.on("GET", kList, CannedReply{status, {}});
        // The capture has to exist before the call, because the line it looks for is written while
        // the task runs.
        LogCapture log;
        const auto outcome = runTask(m_service->getMessages());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QVERIFY(outcome.value->isEmpty());
        QVERIFY(log.contains(u"API returned null content"_qs));
    }

    void aFailingListReachesTheCaller()
    {
        m_server.onJson("GET", kList, R"({"message":"down"})", 500);
        LogCapture log;
        const auto outcome = runTask(m_service->getMessages(u"SYSTEM"_qs));
        // Checks finished and not ok(), since the task is meant to end with an exception. The
        // QVERIFY on the pointer then guards the read of code() if the error has another type.
        QVERIFY(outcome.finished);
        const auto *failure = outcome.errorAs<porlu::api::ApiException>();
        QVERIFY(failure);
        QCOMPARE(failure->code(), 500);
        QVERIFY(log.contains(u"Failed to fetch notifications: "_qs));
    }

    void theUnreadCountReadsAThousand_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("count");
        // The count comes from the flags of the records and not from totalElements: this page
        // states a total of 6, yet 3 is expected.
        QTest::newRow("absent flags count as unread") << noticePage(kMixed) << qint64(3);
        QTest::newRow("none") << noticePage({}) << qint64(0);
        QTest::newRow("empty body") << QByteArray() << qint64(0);
    }
    void theUnreadCountReadsAThousand()
    {
        QFETCH(QByteArray, body);
        QFETCH(qint64, count);
        // The raw reply lets the row with an empty body share this path with the JSON rows; that
        // row must end as 0 without an error.
        m_server.on("GET", kList, CannedReply{200, body});
        const auto outcome = runTask(m_service->getUnreadCount());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, count);
        QCOMPARE(lastQuery().queryItemValue(u"page"_qs), u"1"_qs);
        QCOMPARE(lastQuery().queryItemValue(u"size"_qs), u"1000"_qs);
    }

    void aFailingCountIsZero()
    {
        m_server.onJson("GET", kList, R"({"message":"down"})", 503);
        LogCapture log;
        const auto outcome = runTask(m_service->getUnreadCount());
        // Unlike a failing list, a failing count must not reach the caller as an exception. The
        // log line is what tells this 0 from a real one.
        QVERIFY(outcome.ok());
        QCOMPARE(*outcome.value, qint64(0));
        QVERIFY(log.contains(u"Failed to get unread count: "_qs));
    }

    void marksAndDeletesGoOutAsTheirRequests_data()
    {
        QTest::addColumn<int>("operation"); // 0 mark one, 1 mark all, 2 delete
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("failureLine");
        QTest::newRow("mark one") << 0 << QByteArray("POST") << QByteArray("/api/notifications/42/read")
                                  << u"Failed to mark notification as read: "_qs;
        QTest::newRow("mark all") << 1 << QByteArray("POST") << QByteArray("/api/notifications/read-all")
                                  << u"Failed to mark all notifications as read: "_qs;
        QTest::newRow("delete") << 2 << QByteArray("DELETE") << QByteArray("/api/notifications/42")
                                << u"Failed to delete notification: "_qs;
    }
    void marksAndDeletesGoOutAsTheirRequests()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QString, failureLine);
        // Builds a new task on each call, because the test runs the operation twice, first against
        // a success and then against a 404. The id 42 must turn up in the paths of the table.
        const auto run = [this, operation] {
            return operation == 0   ? m_service->markAsRead(42)
                   : operation == 1 ? m_service->markAllAsRead()
                                    : m_service->deleteMessage(42);
        };
        m_server.onJson(method, path, R"({"success":true})");
        QVERIFY(runTask(run()).ok());
        QCOMPARE(m_server.lastRequest().method, method);
        QCOMPARE(m_server.lastRequest().path, path);

        // Registers the same method and path again; the 404 expected below shows that the later
        // reply replaces the earlier one.
        m_server.onJson(method, path, R"({"message":"no such notification"})", 404);
        // Starts only after the successful run, so the failure line can come from the second run
        // alone.
        LogCapture log;
        const auto failed = runTask(run());
        QVERIFY(failed.finished);
        QVERIFY(failed.errorAs<porlu::api::ApiException>());
        QCOMPARE(failed.errorAs<porlu::api::ApiException>()->code(), 404);
        QVERIFY(log.contains(failureLine));
    }

    void aMessageFromARecordWithoutFields()
    {
        // The record has no createdAt, so its time is taken from the formatter's clock. Fixing
        // clock and zone makes that predictable: 09:07:30 UTC plus 8 hours is shown as 17:07, with
        // the seconds dropped.
        DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        DateTimeFormatter::setClock(
            [] { return porlu::api::WireDateTime::fromFields(2026, 3, 5, 9, 7, 30, 0, 0, true); });
        // An empty object is still a valid record: fromJson must return a value with its fields
        // unset, and the defaults come from the conversion to Message.
        const auto record = NotificationResponseDTO::fromJson(porlu::api::parseJson(std::string_view("{}")));
        QVERIFY(record);
        const Message message = Message::fromNotificationResponseDTO(*record);
        QCOMPARE(message.id, u"null"_qs);
        QCOMPARE(message.title, QString());
        QCOMPARE(message.content, QString());
        QCOMPARE(message.time, u"2026-03-05 17:07"_qs);
        QCOMPARE(message.isRead, false);
        QCOMPARE(message.type, u"unknown"_qs);
    }

    void aMessageKeepsTheRecordsValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("type");
        // Eight hours after 20:30 on 31 January is 04:30 on 1 February, so the date has to move
        // along with the hour, here even into the next month.
        QTest::newRow("a UTC time in local time")
            << QByteArray(R"({"id":12,"title":"T","content":"C","type":"DISPUTE","isRead":true,)"
                          R"("createdAt":"2026-01-31T20:30:00Z"})")
            << u"12"_qs << u"2026-02-01 04:30"_qs << true << u"DISPUTE"_qs;
        // An unlisted type ends as "unknown", just like an absent one. The missing flag gives
        // false, and midnight UTC becomes 08:00.
        QTest::newRow("a type outside the vocabulary")
            << QByteArray(R"({"id":13,"type":"LOTTERY","createdAt":"2026-01-31T00:00:00Z"})") << u"13"_qs
            << u"2026-01-31 08:00"_qs << false << u"unknown"_qs;
    }
    void aMessageKeepsTheRecordsValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, id);
        QFETCH(QString, time);
        QFETCH(bool, read);
        QFETCH(QString, type);
        // No fixed clock is needed here, since both rows bring their own createdAt.
        DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        const auto record = NotificationResponseDTO::fromJson(porlu::api::parseJson(json.toStdString()));
        QVERIFY(record);
        const Message message = Message::fromNotificationResponseDTO(*record);
        QCOMPARE(message.id, id);
        QCOMPARE(message.time, time);
        QCOMPARE(message.isRead, read);
        QCOMPARE(message.type, type);
        // Without arguments copyWith() yields a read copy, whatever the source says: the second
        // row goes from false to true while id and time stay. Copying a copy that is already read
        // changes nothing, so the two compare equal.
        const Message copy = message.copyWith();
        QCOMPARE(copy.isRead, true);
        QCOMPARE(copy.id, message.id);
        QCOMPARE(copy.time, message.time);
        QCOMPARE(copy.copyWith(), copy);
    }
};

// Creates a QCoreApplication, which gives the network code an event loop without needing a
// display. The .moc include must follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(NotificationServiceTest)
#include "tst_notification_service.moc"
