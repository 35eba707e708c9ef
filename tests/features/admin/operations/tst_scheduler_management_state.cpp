// The scheduler page's state without its widgets, against the fake marketplace server over loopback: the job
// types and the pager's count, a failed load told in words that keeps the list, an older load's late answer
// dropped, a run with the body it sends, its running mark and the list read again, and each way a run fails or
// is refused.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/operations/scheduler_management_state.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace porlu;
using porlu::api::JobTypeInfo;
using porlu::api::Json;
using porlu::features::admin::AdminPageState;
using porlu::features::admin::SchedulerManagementState;
using porlu::test::runTask;

namespace {

const QByteArray schedulerStateListPath = "/admin/scheduler/job-types";
const QByteArray schedulerStateRunPath = "/admin/scheduler/execute";

// The entries differ in what they carry: two are complete, one has no name and one no description.
// The last has a code that the client does not send, which the failed runs make use of.
const QByteArray schedulerStateJobs = R"([
 {"code":"STAKING_SETTLEMENT","name":"Staking settlement","description":"Settles the staking interest"},
 {"code":"EXPIRED_RECHARGES","name":"Expired recharges","description":"Closes recharges past their time"},
 {"code":"CLOSE_EXPIRED_ORDERS","description":"Closes unpaid orders"},
 {"code":"REBUILD_INDEX","name":"Rebuild the index"}
])";

} // namespace

class SchedulerManagementStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::DefaultApi> m_api;
    // Shared with the state under test. The test keeps its own share, so settled() can still read
    // the loading flag after a test has destroyed the state.
    std::shared_ptr<AdminPageState> m_pageState;
    std::unique_ptr<SchedulerManagementState> m_state;
    // What runEnded told since init, in order: the words, and whether the run succeeded.
    QList<std::pair<QString, bool>> m_told;

    // Adds the result of the comparison, 1 for a request that matches in both method and path and
    // 0 for another.
    int requestCount(const QByteArray &method, const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_server.requests())
            count += request.method == method && request.path == path;
        return count;
    }
    int loads() const { return requestCount("GET", schedulerStateListPath); }
    int runs() const { return requestCount("POST", schedulerStateRunPath); }
    // True also for a load that the server refused; it speaks for the task, while loadError()
    // speaks for the list.
    bool load() { return runTask(m_state->load()).ok(); }
    // The loaded job of that code.
    JobTypeInfo job(const QString &code) const
    {
        for (const JobTypeInfo &one : m_state->jobTypes()) {
            if (one.code == code)
                return one;
        }
        // An unknown code gives an empty job. run() refuses a job without a code silently, so a
        // test that expects words or a request would then fail at its checks.
        return {};
    }
    // Waits for both the page's loading flag and the open replies. The flag alone is not enough,
    // since it is already down while an older load is still waiting for its answer.
    bool settled()
    {
        return porlu::test::waitFor([this] {
            return !m_pageState->isLoading()
                   && m_client->networkAccessManager()->findChildren<QNetworkReply *>().isEmpty();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // The server is shared by all tests here, so what the last one left is cleared before
        // loads() and runs() count anew.
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", schedulerStateListPath, schedulerStateJobs);
        // The standing answer lets a run succeed; tests that need a held or failed run put their
        // own in its place.
        m_server.onJson("POST", schedulerStateRunPath, R"({"success":true,"message":"started"})");
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::DefaultApi>(*m_client);
        m_pageState = std::make_shared<AdminPageState>();
        m_state = std::make_unique<SchedulerManagementState>(*m_api, m_pageState);
        m_told.clear();
        connect(m_state.get(), &SchedulerManagementState::runEnded, this, [this](const QString &message, bool done) {
            m_told.append({message, done});
        });
    }

    void cleanup()
    {
        // The state goes before the API and client it was built on, and not until no request is
        // open.
        QVERIFY(settled());
        m_state.reset();
        m_api.reset();
        m_client.reset();
    }

    void theJobTypesLoadAsOnePage()
    {
        QSignalSpy loaded(m_state.get(), &SchedulerManagementState::jobTypesLoaded);

        QVERIFY(load());

        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loads(), 1);
        QCOMPARE(m_state->jobTypes().size(), 4);
        // The pager's count is the length of the list, as the answer is a plain array without a
        // total.
        QCOMPARE(m_pageState->totalCount(), 4);
        QVERIFY(!m_pageState->isLoading());
        QVERIFY(!m_state->loadError());
        // The label is the name, else the description, else the code. The three checks take one
        // step each: the second job has no name, and the last has neither name nor description.
        QCOMPARE(SchedulerManagementState::jobLabel(job(u"STAKING_SETTLEMENT"_qs)), u"Staking settlement"_qs);
        QCOMPARE(SchedulerManagementState::jobLabel(job(u"CLOSE_EXPIRED_ORDERS"_qs)), u"Closes unpaid orders"_qs);
        JobTypeInfo bare;
        bare.code = u"BARE"_qs;
        QCOMPARE(SchedulerManagementState::jobLabel(bare), u"BARE"_qs);
    }

    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words");
        // The server's own text stands alone here, with details before message: the 503 row shows
        // "Maintenance window", not "busy". The fixed sentence is used when the server gives no
        // readable text.
        QTest::newRow("the server's message")
            << 500 << QByteArray(R"({"message":"Scheduler down"})") << u"Scheduler down"_qs;
        QTest::newRow("the server's details")
            << 503 << QByteArray(R"({"message":"busy","details":"Maintenance window"})") << u"Maintenance window"_qs;
        QTest::newRow("no words") << 502 << QByteArray("<html>Bad gateway</html>") << u"Failed to load task list"_qs;
        // A success status without a body is a failed load too; it is not taken for an empty list.
        QTest::newRow("no answer") << 204 << QByteArray() << u"Failed to load task list"_qs;
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        // Fills the list with four jobs, so that the failure has something to keep.
        QVERIFY(load());
        m_server.on("GET", schedulerStateListPath, {.status = status, .body = body});
        QSignalSpy failed(m_state.get(), &SchedulerManagementState::loadFailed);
        QSignalSpy loaded(m_state.get(), &SchedulerManagementState::jobTypesLoaded);

        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        // A failed load sends loadFailed in place of jobTypesLoaded, not both.
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(m_state->loadError(), std::optional<QString>(words));
        QCOMPARE(m_state->jobTypes().size(), 4);
        QVERIFY(!m_pageState->isLoading());
        // The next answer clears it.
        m_server.onJson("GET", schedulerStateListPath, "[]");
        // An empty array is a good answer: it clears the error and replaces the four jobs with
        // none.
        QVERIFY(load());
        QVERIFY(!m_state->loadError());
        QVERIFY(m_state->jobTypes().isEmpty());
    }

    // A refresh while one runs: only the newest answer shows, the older one's late answer is dropped.
    void anOlderLoadsLateAnswerIsDropped()
    {
        m_server.clearReplies();
        // The older answer would bring four jobs and the newer brings one, so the size of the list
        // tells which was taken.
        m_server.enqueue("GET", schedulerStateListPath, {.body = schedulerStateJobs, .held = true});
        m_server.enqueue("GET", schedulerStateListPath, {.body = R"([{"code":"STAKING_SETTLEMENT"}])"});
        QSignalSpy loaded(m_state.get(), &SchedulerManagementState::jobTypesLoaded);

        m_state->reload();
        // Makes sure that the older request has taken the held answer before the second load asks.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_pageState->isLoading());
        QVERIFY(load());
        QCOMPARE(m_state->jobTypes().size(), 1);
        QVERIFY(!m_pageState->isLoading());

        m_server.releaseHeldReplies();
        // reload() leaves no task to await, so this is how the test knows that the late answer has
        // come in.
        QVERIFY(settled());
        QCOMPARE(loads(), 2);
        // Two requests but one signal: the dropped answer changes neither the list nor the pager's
        // count.
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(m_state->jobTypes().size(), 1);
        QCOMPARE(m_pageState->totalCount(), 1);
    }

    void aRunSendsTheJobAndReadsTheListAgain()
    {
        // The job passed to run() is looked up in the loaded list, so the load has to come first.
        // It also makes the first of the two reads counted at the end.
        QVERIFY(load());
        m_server.on("POST", schedulerStateRunPath, {.body = R"({"success":true})", .held = true});
        QSignalSpy marks(m_state.get(), &SchedulerManagementState::runningChanged);

        auto task = m_state->run(job(u"EXPIRED_RECHARGES"_qs));
        QVERIFY(m_server.waitForHeldReplies(1));
        // Running jobs are kept by code, not by name.
        QCOMPARE(m_state->runningJobs(), QSet<QString>{u"EXPIRED_RECHARGES"_qs});
        QVERIFY(m_state->isRunning(job(u"EXPIRED_RECHARGES"_qs)));
        QVERIFY(!m_state->isRunning(job(u"STAKING_SETTLEMENT"_qs)));
        QCOMPARE(marks.size(), 1);
        // Has to be read before the release: the run is the newest request now, but the list is
        // read again after its answer and would then be the last.
        const Json body = api::parseJson(m_server.requests().last().body);
        // The two settings left unset are sent as null rather than left out, so both keys belong
        // to the expected body.
        const Json expected = Json::parse(R"({"jobType":"EXPIRED_RECHARGES","forceRun":null,"remark":null})");
        QVERIFY2(body == expected, body.dump().c_str());
        m_server.releaseHeldReplies();
        const auto outcome = runTask(std::move(task));

        QVERIFY(outcome.ok());
        QVERIFY(*outcome.value);
        // The message names the job by its label, not its code.
        QCOMPARE(m_told, (QList<std::pair<QString, bool>>{{u"任務「Expired recharges」執行成功"_qs, true}}));
        // The list was read again before the mark went.
        QCOMPARE(loads(), 2);
        QVERIFY(m_state->runningJobs().isEmpty());
        // One signal when the job was marked as running and one when the mark was taken off.
        QCOMPARE(marks.size(), 2);
    }

    // The column sent is the number of POST requests expected: 1 where the server or its answer
    // fails the run, 0 where it fails before anything goes out.
    void aFailedRunIsToldInWords_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("sent");
        const QString staking = u"STAKING_SETTLEMENT"_qs;
        QTest::newRow("the server's details")
            << staking << 500 << QByteArray(R"({"message":"busy","details":"Job locked"})") << u"Job locked"_qs << 1;
        QTest::newRow("the server's message")
            << staking << 409 << QByteArray(R"({"message":"Already running"})") << u"Already running"_qs << 1;
        QTest::newRow("no body") << staking << 502 << QByteArray() << u"Failed to execute task"_qs << 1;
        // A 200 alone does not make a run succeed; without a body it fails with the fixed
        // sentence.
        QTest::newRow("an empty answer") << staking << 200 << QByteArray() << u"Failed to execute task"_qs << 1;
        // With a 200 the success field decides. If it is false, the reason may come from error or
        // from message, as this row and the next show.
        QTest::newRow("an answer that says it failed")
            << staking << 200 << QByteArray(R"({"success":false,"error":"Settlement window closed"})")
            << u"Settlement window closed"_qs << 1;
        QTest::newRow("a failed answer with only a message")
            << staking << 200 << QByteArray(R"({"success":false,"message":"Not today"})") << u"Not today"_qs << 1;
        QTest::newRow("a failed answer without a reason")
            << staking << 200 << QByteArray(R"({"success":false})") << u"Failed to execute task"_qs << 1;
        // The server would answer this one with success, so the failure comes from the client's
        // side. Unlike a job without a code, it is told to the user.
        QTest::newRow("a code the client cannot send")
            << u"REBUILD_INDEX"_qs << 200 << QByteArray(R"({"success":true})") << u"Failed to execute task"_qs << 0;
    }

    void aFailedRunIsToldInWords()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        QFETCH(int, sent);
        QVERIFY(load());
        m_server.on("POST", schedulerStateRunPath, {.status = status, .body = body});

        const auto outcome = runTask(m_state->run(job(code)));

        QVERIFY(outcome.ok());
        QVERIFY(!*outcome.value);
        QCOMPARE(m_told, (QList<std::pair<QString, bool>>{{words, false}}));
        QCOMPARE(runs(), sent);
        QVERIFY(m_state->runningJobs().isEmpty());
        // Nothing ran, so the list is not read again.
        QCOMPARE(loads(), 1);
    }

    // Without a code, or while the same job runs, nothing is sent and nothing said; another job runs beside it.
    void aRunIsRefused()
    {
        QVERIFY(load());
        // A name is not enough to run a job, though it would do as its label.
        JobTypeInfo nameless;
        nameless.name = u"No code"_qs;
        auto refused = runTask(m_state->run(nameless));
        QVERIFY(refused.ok());
        QVERIFY(!*refused.value);
        QCOMPARE(runs(), 0);

        m_server.on("POST", schedulerStateRunPath, {.body = R"({"success":true})", .held = true});
        auto first = m_state->run(job(u"STAKING_SETTLEMENT"_qs));
        QVERIFY(m_server.waitForHeldReplies(1));
        // Ends at once while the first run is still held, so the refusal does not queue behind it.
        auto again = runTask(m_state->run(job(u"STAKING_SETTLEMENT"_qs)));
        QVERIFY(again.ok());
        QVERIFY(!*again.value);
        auto other = m_state->run(job(u"EXPIRED_RECHARGES"_qs));
        // The second held reply belongs to the other job, so both runs are open together and both
        // codes are in the set.
        QVERIFY(m_server.waitForHeldReplies(2));
        QCOMPARE(m_state->runningJobs(), QSet<QString>({u"STAKING_SETTLEMENT"_qs, u"EXPIRED_RECHARGES"_qs}));
        QVERIFY(m_told.isEmpty());

        m_server.releaseHeldReplies();
        QVERIFY(*runTask(std::move(first)).value);
        QVERIFY(*runTask(std::move(other)).value);
        // Two requests and two messages for four calls: the job without a code and the repeated
        // one left no trace.
        QCOMPARE(runs(), 2);
        QCOMPARE(m_told.size(), 2);
        QVERIFY(m_state->runningJobs().isEmpty());
    }

    // A state that goes while its run waits says nothing when the answer comes.
    void aStateGoneWhileItsRunWaitsStaysQuiet()
    {
        QVERIFY(load());
        m_server.on("POST", schedulerStateRunPath, {.body = R"({"success":true})", .held = true});
        auto pending = m_state->run(job(u"STAKING_SETTLEMENT"_qs));
        QVERIFY(m_server.waitForHeldReplies(1));
        // The state must go before the release, so that the answer finds it gone. The API and the
        // client stay, and the request can still be answered.
        m_state.reset();
        m_server.releaseHeldReplies();
        const auto outcome = runTask(std::move(pending));
        // The task has to end rather than hang, but without a result, so outcome.value is not read
        // here.
        QVERIFY(outcome.finished);
        QVERIFY(!outcome.ok());
        QVERIFY(m_told.isEmpty());
        // The load from the start of the test is the only one; the list is not read again for a
        // state that is gone.
        QCOMPARE(loads(), 1);
    }
};

// No widgets are created, so a QCoreApplication is enough to run the event loop that the replies
// and tasks depend on.
QTEST_GUILESS_MAIN(SchedulerManagementStateTest)
#include "tst_scheduler_management_state.moc"
