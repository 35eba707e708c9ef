// The sandbox's scheduler and maintenance switches over loopback HTTP: the seeded job types, a run that is only
// logged, run requests outside the vocabulary refused, a switch set and read back (also in the account's own
// record), malformed switch bodies refused, and only an administrator answered.
#include "sandbox_test_support.h"

#include "porlu/api/model/job_type_info.h"
#include "porlu/api/model/maintenance_status_response.h"
#include "porlu/api/model/scheduler_job_response.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// Checks the raw JSON as well as the model classes that parse it, so a field can be tested both
// for its name on the wire and for its typed value. The switches are state of the running session,
// which init() starts anew for each test function and data row; tests rely on both being off at
// the start.
class SandboxAdminSystemTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_admin;

    // Reads the seed file from disk so that expectations follow its contents. If the file cannot
    // be opened the result is an empty array, which the minimum count in
    // theSeededJobTypesAreListed() turns into a failure.
    static Json seedRecords()
    {
        QFile file(porlu::test::sandboxSeedDir() + u"/admin_system.json"_qs);
        return file.open(QIODevice::ReadOnly) ? porlu::api::parseJson(file.readAll()) : Json::array();
    }
    // Asks the sandbox anew at each call, so it shows the stored state and not the answer to a
    // change. If the body cannot be parsed, a default-constructed response stands in, since a
    // helper with a return value cannot use the QVERIFY macros.
    porlu::api::MaintenanceStatusResponse readStatus()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/admin/system-config/maintenance"_qs, {}, m_admin);
        return porlu::api::MaintenanceStatusResponse::fromJson(answer.json())
            .value_or(porlu::api::MaintenanceStatusResponse());
    }

private Q_SLOTS:
    // Runs before each data row as well, so a switch turned on by one row is not seen by the next.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        QVERIFY(!m_admin.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    void theSeededJobTypesAreListed()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/admin/scheduler/job-types"_qs, {}, m_admin);
        QCOMPARE(answer.status, 200);
        const QList<porlu::api::JobTypeInfo> jobs = porlu::api::JobTypeInfo::listFromJson(answer.json());
        QStringList seeded;
        for (const Json &record : seedRecords()) {
            // The seed file is filtered by its "type" field, so that only the job records count
            // towards the expected list.
            if (record["type"] == "jobType")
                seeded.append(QString::fromStdString(record["code"].get<std::string>()));
        }
        // Guards the comparison below, which two empty lists would also pass.
        QVERIFY(seeded.size() >= 3);
        QStringList listed;
        for (const auto &job : jobs)
            listed.append(job.code.value_or(QString()));
        // Compares the order as well as the codes: the answer must list the jobs as the seed file
        // does. A job without a code was added as an empty text and therefore fails here.
        QCOMPARE(listed, seeded);
        // "type" is the field that sorts records inside the seed file and must not appear in the
        // answer.
        for (const Json &job : answer.json())
            QVERIFY(!job.contains("type"));
    }

    void aRunIsOnlyLogged()
    {
        // The spy records signals from its construction on, so it has to exist before the request
        // is sent.
        QSignalSpy log(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine);
        // The two optional fields are sent as null, which must be accepted like fields left out.
        const SandboxAnswer answer =
            m_session.call("POST", u"/api/admin/scheduler/execute"_qs,
                           R"({"jobType":"CLOSE_EXPIRED_ORDERS","forceRun":null,"remark":null})", m_admin);
        QCOMPARE(answer.status, 200);
        const auto response = porlu::api::SchedulerJobResponse::fromJson(answer.json());
        QVERIFY(response);
        // Compared as an optional, so an absent success flag fails just as false does.
        QCOMPARE(response->success, std::optional<bool>(true));
        QVERIFY(answer.json()["jobType"] == Json("CLOSE_EXPIRED_ORDERS"));
        QVERIFY(answer.json()["jobName"] == Json("關閉過期訂單"));
        bool logged = false;
        // The spy keeps one argument list per signal, with the text first. The run's line may be
        // mixed with others, so all are searched; as_const keeps the loop from detaching the list.
        for (const QList<QVariant> &line : std::as_const(log))
            logged = logged || line.at(0).toString().contains(u"scheduler job CLOSE_EXPIRED_ORDERS run"_qs);
        QVERIFY(logged);
    }

    void runRequestsOutsideTheVocabularyAreRefused_data()
    {
        // Each row breaks one rule. The wrong forceRun type comes with a job name that is also
        // used elsewhere, so that the flag is the reason for the refusal, and "[1]" is valid JSON
        // but not an object.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no job") << QByteArray(R"({"forceRun":null})");
        QTest::newRow("an unknown job") << QByteArray(R"({"jobType":"DROP_EVERYTHING"})");
        QTest::newRow("the fallback value") << QByteArray(R"({"jobType":"unknown_default_open_api"})");
        QTest::newRow("a number") << QByteArray(R"({"jobType":3})");
        QTest::newRow("a flag of the wrong type") << QByteArray(R"({"jobType":"STAKING_SETTLEMENT","forceRun":"yes"})");
        QTest::newRow("not an object") << QByteArray("[1]");
    }
    void runRequestsOutsideTheVocabularyAreRefused()
    {
        QFETCH(QByteArray, body);
        QSignalSpy log(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine);
        const SandboxAnswer answer = m_session.call("POST", u"/api/admin/scheduler/execute"_qs, body, m_admin);
        QCOMPARE(answer.status, 400);
        // A refused request must leave no trace of a run, so none of the recorded lines may
        // mention a scheduler job; other lines are allowed.
        for (const QList<QVariant> &line : std::as_const(log))
            QVERIFY(!line.at(0).toString().contains(u"scheduler job"_qs));
    }

    void aSwitchIsSetAndReadBack_data()
    {
        QTest::addColumn<QString>("entrance");
        QTest::newRow("seller") << u"seller"_qs;
        QTest::newRow("delivery") << u"delivery"_qs;
    }
    void aSwitchIsSetAndReadBack()
    {
        QFETCH(QString, entrance);
        // Selects which flag must change and which must stay. In the "delivery" row the path ends
        // in /delivery, deliveryMaintenance must become true and sellerMaintenance stay false.
        const bool seller = entrance == u"seller";
        // Comparing with optional(false) requires the flag to be present and off; a missing flag
        // would not be equal to it.
        QCOMPARE(readStatus().sellerMaintenance, std::optional<bool>(false));
        QCOMPARE(readStatus().deliveryMaintenance, std::optional<bool>(false));
        const QString path = u"/api/admin/system-config/maintenance/"_qs + entrance;
        SandboxAnswer answer = m_session.call("PUT", path, R"({"enabled":true})", m_admin);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.json()[seller ? "sellerMaintenance" : "deliveryMaintenance"] == Json(true));
        // The other entrance is checked after each change, so that one switch cannot move both.
        QVERIFY(answer.json()[seller ? "deliveryMaintenance" : "sellerMaintenance"] == Json(false));
        // Read back with a separate request, which shows that the change was stored and not just
        // repeated in the answer.
        const porlu::api::MaintenanceStatusResponse status = readStatus();
        QCOMPARE(seller ? status.sellerMaintenance : status.deliveryMaintenance, std::optional<bool>(true));
        QCOMPARE(seller ? status.deliveryMaintenance : status.sellerMaintenance, std::optional<bool>(false));

        // The entrance's users read the switch in their own record.
        const QString own = m_session.signIn(seller ? "seller" : "rider");
        const Json me = m_session.call("GET", u"/api/auth/me"_qs, {}, own).json();
        QVERIFY(me[seller ? "sellerMaintenance" : "deliveryMaintenance"] == Json(true));

        // Switching off uses the same path and body form as switching on, and both flags must then
        // be back at their starting value.
        answer = m_session.call("PUT", path, R"({"enabled":false})", m_admin);
        QCOMPARE(answer.status, 200);
        QCOMPARE(readStatus().sellerMaintenance, std::optional<bool>(false));
        QCOMPARE(readStatus().deliveryMaintenance, std::optional<bool>(false));
        // The sign-in from before is used again, so in the seller row the account's record must
        // follow the switch without a new sign-in.
        QVERIFY(m_session.call("GET", u"/api/auth/me"_qs, {}, own).json()["sellerMaintenance"] == Json(false));
    }

    void malformedSwitchBodiesAreRefused_data()
    {
        // The flag must be a real JSON boolean: the text "true" is not converted, and null is
        // refused here although the run request accepts it for forceRun.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no flag") << QByteArray("{}");
        QTest::newRow("a text") << QByteArray(R"({"enabled":"true"})");
        QTest::newRow("null") << QByteArray(R"({"enabled":null})");
        QTest::newRow("not JSON") << QByteArray("enabled=true");
    }
    void malformedSwitchBodiesAreRefused()
    {
        QFETCH(QByteArray, body);
        const SandboxAnswer answer =
            m_session.call("PUT", u"/api/admin/system-config/maintenance/seller"_qs, body, m_admin);
        QCOMPARE(answer.status, 400);
        // A refused body must leave the switch where it was, which is off in a newly started
        // session.
        QCOMPARE(readStatus().sellerMaintenance, std::optional<bool>(false));
    }

    void onlyAnAdministratorIsAnswered_data()
    {
        // One row per request, with method and body, so the same test covers reading and changing.
        // Both switch rows ask for true, which makes a change that slipped through visible in the
        // final checks.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("job types") << QByteArray("GET") << u"/api/admin/scheduler/job-types"_qs << QByteArray();
        QTest::newRow("run") << QByteArray("POST") << u"/api/admin/scheduler/execute"_qs
                             << QByteArray(R"({"jobType":"STAKING_SETTLEMENT"})");
        QTest::newRow("status") << QByteArray("GET") << u"/api/admin/system-config/maintenance"_qs << QByteArray();
        QTest::newRow("seller switch") << QByteArray("PUT") << u"/api/admin/system-config/maintenance/seller"_qs
                                       << QByteArray(R"({"enabled":true})");
        QTest::newRow("delivery switch") << QByteArray("PUT") << u"/api/admin/system-config/maintenance/delivery"_qs
                                         << QByteArray(R"({"enabled":true})");
    }
    void onlyAnAdministratorIsAnswered()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // Called without a sign-in, the answer is 401; the next call is from a signed-in buyer and
        // gets 403. The two cases must stay distinct.
        QCOMPARE(m_session.call(method, path, body).status, 401);
        QCOMPARE(m_session.call(method, path, body, m_session.signIn("buyer")).status, 403);
        // Read as the administrator after both refusals: neither attempt may have turned a switch
        // on.
        QCOMPARE(readStatus().sellerMaintenance, std::optional<bool>(false));
        QCOMPARE(readStatus().deliveryMaintenance, std::optional<bool>(false));
    }
};

// Supplies main() for this test program. The moc include must follow the class, since the
// generated code refers to its definition.
QTEST_MAIN(SandboxAdminSystemTest)
#include "tst_sandbox_admin_system.moc"
