// The rider's delivery service against the fake server: what each operation sends, the empty answers, the
// refused empty order id and a forbidden answer that signs the user out and still fails.
#include "rider_test_support.h"

#include "features/rider/services/delivery_order_service.h"

#include "core/services/secure_store.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/json_parse.h"

using namespace porlu::features::rider;
using porlu::test::runTask;

namespace {

// What one operation of the service is asked to do; the answer is whether it completed.
QCoro::Task<QString> runRiderOperation(DeliveryOrderService *service, QString operation)
{
    // The operation is a word, so data rows can name it and one slot can drive the whole service.
    // It is taken by value and so lives in the coroutine across each co_await; the service is only
    // pointed to and must outlive the task, which the callers ensure by keeping it as a local
    // until runTask returns.
    if (operation == u"stats") {
        auto stats = co_await service->getDeliveryStats();
        co_return stats ? u"stats"_qs : u"none"_qs;
    }
    if (operation == u"on" || operation == u"off") {
        auto rider = co_await service->updateWorkingStatus(operation == u"on");
        co_return rider ? u"rider"_qs : u"none"_qs;
    }
    if (operation == u"offers") {
        auto offers = co_await service->getAvailableOrders();
        // The offers come back as a list and not as something that may be absent, so an empty
        // answer shows as "list of 0" where the other reads show "none".
        co_return u"list of %1"_qs.arg(offers.size());
    }
    if (operation == u"status") {
        auto rider = co_await service->getCurrentStatus();
        co_return rider ? u"rider"_qs : u"none"_qs;
    }
    // Whatever matched no word above is taken as "accept:" plus an id, and mid(7) drops these
    // seven characters: "accept:SO1" gives "SO1", "accept: " gives one space and "accept:" gives
    // an empty id.
    const bool accepted = co_await service->acceptOrder(operation.mid(7));
    co_return accepted ? u"true"_qs : u"false"_qs;
}

} // namespace

// The service runs against the fake server of the harness, so the slots check both ends: the
// request as the server recorded it and the result as the caller receives it. A route has to be
// set up before the operation runs.
class DeliveryOrderServiceTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;

    // A new service is built around the DeliveryApi from the harness's locator. It is called
    // inside the slots, after init has started the harness for that run.
    DeliveryOrderService service() { return DeliveryOrderService(m_h.locator().get<porlu::api::DeliveryApi>()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // Qt Test calls init and cleanup around each data row, not just each slot, so requests(path)
    // can be expected to hold exactly one entry per row. A failed QVERIFY here keeps the row from
    // running.
    void init() { QVERIFY(m_h.start()); }
    void cleanup() { m_h.stop(); }

    void eachOperationSendsItsRequest_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("result");
        // One rider record answers four operations: both switches, the status and the accept. They
        // differ in the request and in what the service makes of the record, which for accept is
        // just true.
        const QByteArray rider = porlu::test::riderJson(true);
        QTest::newRow("statistics") << u"stats"_qs << QByteArray("GET") << QByteArray("/api/delivery/stats")
                                    << QByteArray() << QByteArray() << porlu::test::riderStatsJson(12.5, 3, 1, 1)
                                    << u"stats"_qs;
        QTest::newRow("switch on") << u"on"_qs << QByteArray("POST") << QByteArray("/api/delivery/update/status")
                                   << QByteArray("enabled=true") << QByteArray() << rider << u"rider"_qs;
        QTest::newRow("switch off") << u"off"_qs << QByteArray("POST") << QByteArray("/api/delivery/update/status")
                                    << QByteArray("enabled=false") << QByteArray() << rider << u"rider"_qs;
        QTest::newRow("offers") << u"offers"_qs << QByteArray("GET") << QByteArray("/api/delivery/available-orders")
                                << QByteArray() << QByteArray()
                                << porlu::test::offersJson(
                                       {porlu::test::offerJson("SO1"), porlu::test::offerJson("SO2")})
                                << u"list of 2"_qs;
        QTest::newRow("status") << u"status"_qs << QByteArray("GET") << QByteArray("/api/delivery/status")
                                << QByteArray() << QByteArray() << rider << u"rider"_qs;
        // The optional fields must be sent as explicit nulls; leaving the keys out would change
        // the dumped body and fail the comparison.
        QTest::newRow("accept, the other keys null")
            << u"accept:SO1"_qs << QByteArray("POST") << QByteArray("/api/delivery/accept") << QByteArray()
            << QByteArray(
                   R"({"orderId":"SO1","remark":null,"currentLocationLatitude":null,"currentLocationLongitude":null})")
            << rider << u"true"_qs;
        // Only an empty id is refused by the service. A single space passes through untrimmed, and
        // the answer decides the outcome.
        QTest::newRow("accept, a blank id is sent as it is")
            << u"accept: "_qs << QByteArray("POST") << QByteArray("/api/delivery/accept") << QByteArray()
            << QByteArray(
                   R"({"orderId":" ","remark":null,"currentLocationLatitude":null,"currentLocationLongitude":null})")
            << rider << u"true"_qs;
    }
    void eachOperationSendsItsRequest()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, answer);
        QFETCH(QString, result);
        // Routes are registered without the "/api" prefix, while recorded requests carry it.
        // Dropping four characters turns "/api/delivery/stats" into "/delivery/stats".
        m_h.server.onJson(method, path.mid(4), answer);
        DeliveryOrderService rider = service();
        auto outcome = runTask(runRiderOperation(&rider, operation));
        // QVERIFY2 prints the error text of a failed task, and it has to come before the next
        // line, which reads the value of the outcome.
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, result);
        const QList<porlu::test::RecordedRequest> sent = m_h.requests(path);
        // Exactly one request: a repeated call or a retry would fail here even if the result were
        // right.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, method);
        QCOMPARE(sent[0].query, query);
        if (body.isEmpty()) {
            QVERIFY(sent[0].body.isEmpty());
        } else {
            QCOMPARE(sent[0].header("Content-Type"), QByteArray("application/json"));
            // The sent bytes are parsed and written out again before the comparison, so white
            // space in the request does not matter, while a missing key or a changed value does.
            const auto sentBody = porlu::api::tryParseJson(sent[0].body);
            QVERIFY(sentBody);
            QCOMPARE(QByteArray::fromStdString(sentBody->dump()), body);
        }
    }

    void emptyAnswersAreNoFailure_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("result");
        // These paths have no "/api" prefix because they are used only to register the route; the
        // requests are not looked up in this slot.
        const struct {
            const char *name;
            const char *operation;
            const char *method;
            const char *path;
            const char *result;
        } rows[] = {
            {"statistics", "stats", "GET", "/delivery/stats", "none"},
            {"switch", "on", "POST", "/delivery/update/status", "none"},
            {"offers", "offers", "GET", "/delivery/available-orders", "list of 0"},
            {"status", "status", "GET", "/delivery/status", "none"},
            {"accept", "accept:SO1", "POST", "/delivery/accept", "false"},
        };
        for (const auto &row : rows) {
            // An empty body must mean the same under both codes, so the five operations give ten
            // rows. A 200 without a body must not be treated as unreadable JSON.
            for (int status : {200, 204})
                QTest::addRow("%s, %d", row.name, status)
                    << QString::fromLatin1(row.operation) << QByteArray(row.method) << QByteArray(row.path) << status
                    << QString::fromLatin1(row.result);
        }
    }
    void emptyAnswersAreNoFailure()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QString, result);
        m_h.server.on(method, path, porlu::test::riderReply(QByteArray(), status));
        DeliveryOrderService rider = service();
        auto outcome = runTask(runRiderOperation(&rider, operation));
        // The task has to complete without an exception. The missing record shows only in the
        // result: "none", "list of 0" or "false".
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, result);
    }

    void anEmptyOrderIdIsRefusedBeforeAnyRequest()
    {
        DeliveryOrderService rider = service();
        // Nothing follows the colon, so acceptOrder receives an empty string.
        auto outcome = runTask(runRiderOperation(&rider, u"accept:"_qs));
        QVERIFY(outcome.failed());
        QCOMPARE(outcome.errorText(), u"Order ID cannot be empty"_qs);
        // The refusal alone would not show where it came from; the absence of a recorded request
        // proves that the id was checked before sending.
        QVERIFY(m_h.requests("/api/delivery/accept").isEmpty());
    }

    void aForbiddenAnswerSignsOutAndStillFails()
    {
        m_h.server.onJson("GET", "/delivery/status", R"({"message":"forbidden"})", 403);
        // The token must be present beforehand, otherwise its absence at the end would prove
        // nothing about the sign-out.
        QVERIFY(m_h.auth.secure->contains(u"auth_token"_qs));
        DeliveryOrderService rider = service();
        auto outcome = runTask(runRiderOperation(&rider, u"status"_qs));
        QVERIFY(outcome.failed());
        // errorAs gives a pointer that has to be checked before code() is read. The caller must
        // receive the original 403, even though the sign-out is also set off by it.
        const auto *failure = outcome.errorAs<porlu::api::ApiException>();
        QVERIFY(failure);
        QCOMPARE(failure->code(), 403);
        // The wrapper's funnel signed the user out: the stored session is gone.
        QTRY_VERIFY(!m_h.auth.secure->contains(u"auth_token"_qs));
    }
};

QTEST_MAIN(DeliveryOrderServiceTest)
#include "tst_delivery_order_service.moc"
