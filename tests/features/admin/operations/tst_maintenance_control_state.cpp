// The maintenance page's state without its widgets, against the fake marketplace server over loopback: the status
// and the loading flag, a missing flag counted as normal, a failed load told in words that keeps the status, an
// older load's late answer dropped, a switch with the body it sends, its busy flag and the answer as the new
// status (an empty one none), a failed switch, and a second switch of a busy entrance refused.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/operations/maintenance_control_state.h"

#include "porlu/api/api/admin_system_config_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace porlu;
using porlu::api::Json;
using porlu::features::admin::MaintenanceControlState;
using porlu::test::runTask;
using MaintenanceStateEntrance = porlu::features::admin::MaintenanceControlState::Entrance;

namespace {

// Reads of the status go to this path itself, while a switch goes to a path below it, so an exact
// match on method and path tells the two apart.
const QByteArray maintenanceStatePath = "/admin/system-config/maintenance";

// The true and false of the data rows pick the entrance here and in maintenanceStateEntrance, so
// one bool column gives both the path and the enum value: true gives
// "/admin/system-config/maintenance/seller" and Entrance::seller.
QByteArray maintenanceStateSwitchPath(bool seller)
{
    return maintenanceStatePath + (seller ? "/seller" : "/delivery");
}

MaintenanceStateEntrance maintenanceStateEntrance(bool seller)
{
    return seller ? MaintenanceStateEntrance::seller : MaintenanceStateEntrance::delivery;
}

} // namespace

class MaintenanceControlStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // The client, the API and the state are each built from a reference to the one before, so init
    // makes them in this order and cleanup takes them down in reverse.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::AdminSystemConfigApi> m_api;
    std::unique_ptr<MaintenanceControlState> m_state;
    // What switchEnded told since init, in order: the words, and whether the switch was done.
    QList<std::pair<QString, bool>> m_told;

    // Copies the matching requests out of the server's log in the order they were recorded. The
    // path must match in full, so a switch of one entrance is not counted for the other.
    QList<test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    int loads() const { return int(requestsTo("GET", maintenanceStatePath).size()); }
    // True says that the task ended without an error of its own, not that the server gave a
    // status: a load answered with 500 passes here too, and its failure is read from loadError().
    bool load() { return runTask(m_state->load()).ok(); }
    // The access manager is the parent of its replies, so no reply left among its children means
    // that no request is still open. It stands in for a task to await where reload() started the
    // load.
    bool settled()
    {
        return porlu::test::waitFor(
            [this] { return m_client->networkAccessManager()->findChildren<QNetworkReply *>().isEmpty(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The port must be open before init asks for baseUrl().
        QVERIFY(m_server.listen());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // The server lives as long as the test class, so answers and requests of the test before
        // have to go first; old requests would add to loads() and requestsTo().
        m_server.clearReplies();
        m_server.clearRequests();
        // The two flags differ on purpose of the checks: if the entrances were mixed up, seller
        // would read as in maintenance and delivery as normal.
        m_server.onJson("GET", maintenanceStatePath, R"({"sellerMaintenance":false,"deliveryMaintenance":true})");
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::AdminSystemConfigApi>(*m_client);
        m_state = std::make_unique<MaintenanceControlState>(*m_api);
        m_told.clear();
        // The state is new for each test, so the connection has to be made again as well.
        connect(m_state.get(), &MaintenanceControlState::switchEnded, this, [this](const QString &message, bool done) {
            m_told.append({message, done});
        });
    }

    void cleanup()
    {
        // Open replies are waited for while the state, API and client still exist, so a late
        // answer cannot run into the next test.
        QVERIFY(settled());
        m_state.reset();
        m_api.reset();
        m_client.reset();
    }

    void theStatusLoads()
    {
        // Takes the place of the answer from init. It is held back so that the time between
        // request and answer can be looked at.
        m_server.on("GET", maintenanceStatePath,
                    {.body = R"({"sellerMaintenance":false,"deliveryMaintenance":true})", .held = true});
        QSignalSpy changed(m_state.get(), &MaintenanceControlState::changed);

        // The load sends its request without being awaited, as the held reply arrives before
        // runTask is called. The task is kept and awaited after the release.
        auto task = m_state->load();
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_state->isLoading());
        // One signal for the start of the load; the end brings the second, which makes 2 below.
        QCOMPARE(changed.size(), 1);
        // Before the first answer there is no status at all, which differs from a status with both
        // flags off.
        QVERIFY(!m_state->status());
        m_server.releaseHeldReplies();
        QVERIFY(runTask(std::move(task)).ok());

        QVERIFY(!m_state->isLoading());
        QCOMPARE(changed.size(), 2);
        QVERIFY(m_state->status());
        QVERIFY(!m_state->inMaintenance(MaintenanceStateEntrance::seller));
        QVERIFY(m_state->inMaintenance(MaintenanceStateEntrance::delivery));
        QVERIFY(!m_state->isBusy(MaintenanceStateEntrance::seller));
        QVERIFY(!m_state->loadError());
        QCOMPARE(loads(), 1);
    }

    void aFlagMissingCountsAsNormal()
    {
        m_server.onJson("GET", maintenanceStatePath, R"({"deliveryMaintenance":true})");
        QVERIFY(load());
        QVERIFY(m_state->status());
        QVERIFY(!m_state->inMaintenance(MaintenanceStateEntrance::seller));
        QVERIFY(m_state->inMaintenance(MaintenanceStateEntrance::delivery));
    }

    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words");
        // The words are a fixed opening, then a colon and the server's text. Where both are sent,
        // details win over message, so "busy" is not shown in the 503 row. A body that is not JSON
        // leaves the opening alone.
        QTest::newRow("the server's message")
            << 500 << QByteArray(R"({"message":"config store down"})") << u"獲取維護狀態失敗: config store down"_qs;
        QTest::newRow("the server's details")
            << 503 << QByteArray(R"({"message":"busy","details":"read only"})") << u"獲取維護狀態失敗: read only"_qs;
        QTest::newRow("no words") << 502 << QByteArray("<html>Bad gateway</html>") << u"獲取維護狀態失敗"_qs;
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        // A good load comes first, so there is a status for the failure to keep: delivery in
        // maintenance.
        QVERIFY(load());
        m_server.on("GET", maintenanceStatePath, {.status = status, .body = body});
        QSignalSpy failed(m_state.get(), &MaintenanceControlState::loadFailed);

        // The task itself ends well although the server answered with an error status; the failure
        // shows in the signal and in loadError().
        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        QCOMPARE(m_state->loadError(), std::optional<QString>(words));
        QVERIFY(!m_state->isLoading());
        // What the server said before stays.
        QVERIFY(m_state->inMaintenance(MaintenanceStateEntrance::delivery));
        // The next answer clears it.
        m_server.onJson("GET", maintenanceStatePath, R"({"sellerMaintenance":true})");
        QVERIFY(load());
        QVERIFY(!m_state->loadError());
        QVERIFY(m_state->inMaintenance(MaintenanceStateEntrance::seller));
    }

    // A refresh while one runs: only the newest answer shows, the older one's late answer is dropped.
    void anOlderLoadsLateAnswerIsDropped()
    {
        // The standing answer from init goes, which leaves the two queued ones: the first request
        // gets the held answer and the second the free one.
        m_server.clearReplies();
        // The two answers name different entrances, so the flags tell which one the state took.
        m_server.enqueue("GET", maintenanceStatePath, {.body = R"({"sellerMaintenance":true})", .held = true});
        m_server.enqueue("GET", maintenanceStatePath, {.body = R"({"deliveryMaintenance":true})"});
        QSignalSpy changed(m_state.get(), &MaintenanceControlState::changed);

        m_state->reload();
        // The older request must have reached the server before the second load starts, or the two
        // could take each other's answers.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_state->isLoading());
        QVERIFY(load());
        // The newest load ends the loading flag by itself, though the older request is still open.
        QVERIFY(!m_state->isLoading());
        QVERIFY(m_state->inMaintenance(MaintenanceStateEntrance::delivery));
        // Counted before the release, so that the late answer can be shown to bring no further
        // signal.
        const qsizetype seen = changed.size();

        m_server.releaseHeldReplies();
        QVERIFY(settled());
        QCOMPARE(loads(), 2);
        QCOMPARE(changed.size(), seen);
        QVERIFY(!m_state->inMaintenance(MaintenanceStateEntrance::seller));
        QVERIFY(m_state->inMaintenance(MaintenanceStateEntrance::delivery));
        QVERIFY(!m_state->isLoading());
    }

    // Each row must ask for the opposite of what init's status says, because the test expects the
    // flag to be !on until the answer comes. Seller goes from false to true, delivery from true to
    // false.
    void aSwitchSendsItsPositionAndTheAnswerIsTheStatus_data()
    {
        QTest::addColumn<bool>("seller");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("words");
        QTest::newRow("seller on") << true << true
                                   << QByteArray(R"({"sellerMaintenance":true,"deliveryMaintenance":true})")
                                   << u"賣家入口維護開關已開啟"_qs;
        QTest::newRow("delivery off") << false << false
                                      << QByteArray(R"({"sellerMaintenance":false,"deliveryMaintenance":false})")
                                      << u"外送員入口維護開關已關閉"_qs;
    }

    void aSwitchSendsItsPositionAndTheAnswerIsTheStatus()
    {
        QFETCH(bool, seller);
        QFETCH(bool, on);
        QFETCH(QByteArray, answer);
        QFETCH(QString, words);
        const MaintenanceStateEntrance entrance = maintenanceStateEntrance(seller);
        QVERIFY(load());
        // Held, so that the busy mark, the old flag and the request can be checked before the
        // answer is in.
        m_server.on("PUT", maintenanceStateSwitchPath(seller), {.body = answer, .held = true});

        auto task = m_state->setMaintenance(entrance, on);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_state->isBusy(entrance));
        QVERIFY(!m_state->isBusy(maintenanceStateEntrance(!seller)));
        // The flag moves only with the answer.
        QCOMPARE(m_state->inMaintenance(entrance), !on);
        const QList<test::RecordedRequest> sent = requestsTo("PUT", maintenanceStateSwitchPath(seller));
        QCOMPARE(sent.size(), 1);
        // Comparing parsed JSON ignores spacing but still fails on an extra key. The raw body is
        // printed if it differs.
        QVERIFY2(api::parseJson(sent[0].body) == Json::object({{"enabled", on}}), sent[0].body.constData());
        m_server.releaseHeldReplies();
        const auto outcome = runTask(std::move(task));

        QVERIFY(outcome.ok());
        // ok() says that the task ended without an error; the value in it says whether the switch
        // was done.
        QVERIFY(*outcome.value);
        QVERIFY(!m_state->isBusy(entrance));
        QCOMPARE(m_state->inMaintenance(entrance), on);
        QCOMPARE(m_told, (QList<std::pair<QString, bool>>{{words, true}}));
        QCOMPARE(loads(), 1); // the answer is the status
    }

    void anEmptyAnswerLeavesNoStatus()
    {
        QVERIFY(load());
        // A 204 has no body, so the switch counts as done but brings no flags. The status loaded
        // before is dropped rather than kept, and without a status inMaintenance gives false.
        m_server.on("PUT", maintenanceStateSwitchPath(false), {.status = 204});
        const auto outcome = runTask(m_state->setMaintenance(MaintenanceStateEntrance::delivery, false));
        QVERIFY(outcome.ok());
        QVERIFY(*outcome.value);
        QVERIFY(!m_state->status());
        QVERIFY(!m_state->inMaintenance(MaintenanceStateEntrance::delivery));
        QCOMPARE(m_told, (QList<std::pair<QString, bool>>{{u"外送員入口維護開關已關閉"_qs, true}}));
    }

    void aFailedSwitchIsToldInWords_data()
    {
        QTest::addColumn<bool>("seller");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words");
        // The opening names the entrance, and the server's text follows after a colon if there is
        // one.
        QTest::newRow("seller, the server's message")
            << true << 409 << QByteArray(R"({"message":"locked"})") << u"更新賣家入口維護開關失敗: locked"_qs;
        QTest::newRow("delivery, no words")
            << false << 502 << QByteArray("<html>Bad gateway</html>") << u"更新外送員入口維護開關失敗"_qs;
    }

    void aFailedSwitchIsToldInWords()
    {
        QFETCH(bool, seller);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        const MaintenanceStateEntrance entrance = maintenanceStateEntrance(seller);
        QVERIFY(load());
        // Asking for !before makes a real change for either entrance: seller false asks for true,
        // delivery true asks for false. A flag moved too early would therefore show.
        const bool before = m_state->inMaintenance(entrance);
        m_server.on("PUT", maintenanceStateSwitchPath(seller), {.status = status, .body = body});

        const auto outcome = runTask(m_state->setMaintenance(entrance, !before));

        QVERIFY(outcome.ok());
        QVERIFY(!*outcome.value);
        QCOMPARE(m_told, (QList<std::pair<QString, bool>>{{words, false}}));
        QCOMPARE(m_state->inMaintenance(entrance), before);
        // A failed switch keeps the status, unlike a done one with an empty answer.
        QVERIFY(m_state->status());
        QVERIFY(!m_state->isBusy(entrance));
    }

    // While an entrance waits for its answer a second switch of it sends nothing; the other entrance is free.
    void aBusyEntranceRefusesASecondSwitch()
    {
        QVERIFY(load());
        // Only the seller's answer is held, so the delivery switch can start and end while the
        // seller is busy.
        m_server.on("PUT", maintenanceStateSwitchPath(true), {.body = R"({"sellerMaintenance":true})", .held = true});
        m_server.onJson("PUT", maintenanceStateSwitchPath(false),
                        R"({"sellerMaintenance":false,"deliveryMaintenance":false})");

        auto first = m_state->setMaintenance(MaintenanceStateEntrance::seller, true);
        QVERIFY(m_server.waitForHeldReplies(1));
        // This ends while the first answer is still held, so the refusal does not wait for it. It
        // asks for the other position, which shows that the entrance is what counts, not the
        // value.
        const auto again = runTask(m_state->setMaintenance(MaintenanceStateEntrance::seller, false));
        QVERIFY(again.ok());
        QVERIFY(!*again.value);
        const auto other = runTask(m_state->setMaintenance(MaintenanceStateEntrance::delivery, false));
        QVERIFY(other.ok());
        QVERIFY(*other.value);
        // The end of the delivery switch clears its own mark and leaves the seller's.
        QVERIFY(m_state->isBusy(MaintenanceStateEntrance::seller));
        QVERIFY(!m_state->isBusy(MaintenanceStateEntrance::delivery));

        m_server.releaseHeldReplies();
        // The seller's answer comes last and becomes the status, replacing the delivery answer in
        // which seller was still false.
        QVERIFY(*runTask(std::move(first)).value);
        QCOMPARE(requestsTo("PUT", maintenanceStateSwitchPath(true)).size(), 1);
        QVERIFY(m_state->inMaintenance(MaintenanceStateEntrance::seller));
        // One message for the seller's first switch and one for delivery; the refused one told
        // nothing.
        QCOMPARE(m_told.size(), 2);
    }
};

// Runs the tests on a QCoreApplication, which gives the network its event loop without needing a
// display. The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(MaintenanceControlStateTest)
#include "tst_maintenance_control_state.moc"
