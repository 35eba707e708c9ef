// The staking orders page's state without its widgets, against the fake marketplace server over loopback: the
// search it sends per form, the rows, total and statistics of an answer, the three attempts on its clock, a
// failed last attempt told in words by its kind, and a state gone during a wait trying no more.
#include "api_barrier.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/finance/stake_management_state.h"
#include "features/admin/framework/admin_page_state.h"

#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/staking_api.h"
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
using porlu::features::admin::AdminPageState;
using porlu::features::admin::StakeManagementState;
using porlu::test::CannedReply;
using porlu::test::runTask;

namespace {

// Pastes the pieces straight into JSON text: id and status inside quotes, the amount bare, so
// "1000.75" arrives as a number. Nothing is escaped, so arguments must not hold quotes or
// backslashes.
QByteArray stakeStateOrder(const QByteArray &id, const QByteArray &amount, const QByteArray &status)
{
    return "{\"id\":\"" + id + "\",\"userId\":1001,\"amount\":" + amount + ",\"currency\":\"USDT\",\"status\":\""
           + status + "\",\"applyTime\":\"2026-01-09T14:30:00Z\",\"startTime\":\"2026-01-10T00:00:00Z\"}";
}

// An empty total leaves the key totalElements out of the page altogether instead of sending null;
// that is how the tests play a server that gives no total.
QByteArray stakeStatePage(const QList<QByteArray> &items, std::optional<int> total)
{
    QByteArray page = "{\"content\":[" + items.join(',') + "]";
    if (total)
        page += ",\"totalElements\":" + QByteArray::number(*total);
    return page + "}";
}

// Folds three cases into the one text "<null>": a body that is no object, a missing key and a null
// value. Strings come back without their quotes and other values in their JSON spelling, so page 2
// reads "2".
QString stakeStateText(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || body[key].is_null())
        return u"<null>"_qs;
    const Json &value = body[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

} // namespace

class StakeManagementStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // The client, API and clock are rebuilt for each test. The API is built on the client and the
    // state on the API and the clock, so cleanup() takes the state down before them.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::StakingApi> m_api;
    std::unique_ptr<core::ManualKitClock> m_clock;
    // Shared with the state, so a test can still read the loading flag after the state itself has
    // been destroyed.
    std::shared_ptr<AdminPageState> m_pageState;
    std::unique_ptr<StakeManagementState> m_state;

    // Counts by path, so requests to other paths do not disturb the number of attempts.
    int searches() const
    {
        int count = 0;
        for (const auto &request : m_server.requests())
            count += request.path == "/staking/search";
        return count;
    }
    // Reads the newest request whatever its path, so call it right after a finished load. With no
    // request it gives a null Json, which stakeStateText() reads as "<null>".
    Json lastSearch() const
    {
        const auto requests = m_server.requests();
        return requests.isEmpty() ? Json() : api::parseJson(requests.last().body);
    }
    // Used after a clock step that should send nothing, before searches() confirms the unchanged
    // count.
    bool crossed() { return test::crossApiBarrier(m_server, *m_client); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // The server outlives the single test, so its replies and recorded requests are emptied here;
    // otherwise searches() would start above zero.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        // The total of 40 differs from the three orders sent, so a test can tell the server's
        // total from a count of rows.
        m_server.onJson(
            "POST", "/staking/search",
            stakeStatePage({stakeStateOrder("STK1", "1000.75", "STAKING"), stakeStateOrder("STK2", "20", "COMPLETED"),
                            stakeStateOrder("STK3", "5.5", "STAKING")},
                           40));
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::StakingApi>(*m_client);
        m_clock = std::make_unique<core::ManualKitClock>();
        m_pageState = std::make_shared<AdminPageState>();
        m_state = std::make_unique<StakeManagementState>(*m_api, *m_clock, m_pageState);
    }

    void cleanup()
    {
        // Replies still running are children of the network manager; they must be gone before the
        // client that owns the manager is destroyed.
        QTRY_VERIFY(m_client->networkAccessManager()->findChildren<QNetworkReply *>().isEmpty());
        m_state.reset();
        m_api.reset();
        m_client.reset();
        m_clock.reset();
    }

    // None typed is none sent; the user must be a number; the range goes in UTC.
    void theSearchSendsTheForm_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("stakingId");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sentUser");
        QTest::addColumn<QString>("sentStaking");
        QTest::addColumn<QString>("sentStatus");
        QTest::newRow("nothing typed") << QString() << QString() << QString() << u"<null>"_qs << u"<null>"_qs
                                       << u"<null>"_qs;
        // The blanks around 42 are there to be dropped: the search must carry 42.
        QTest::newRow("all typed") << u" 42 "_qs << u"STK9"_qs << u"STAKING"_qs << u"42"_qs << u"STK9"_qs
                                   << u"STAKING"_qs;
        // The unusable user is left out of the search while the status beside it still goes.
        QTest::newRow("a user that is no number")
            << u"abc"_qs << QString() << u"COMPLETED"_qs << u"<null>"_qs << u"<null>"_qs << u"COMPLETED"_qs;
    }

    void theSearchSendsTheForm()
    {
        QFETCH(QString, userId);
        QFETCH(QString, stakingId);
        QFETCH(QString, status);
        QFETCH(QString, sentUser);
        QFETCH(QString, sentStaking);
        QFETCH(QString, sentStatus);
        // Page and size come from the shared page state, not from the form.
        m_pageState->updatePagination(2, 50);
        m_state->form().userId = userId;
        m_state->form().stakingId = stakingId;
        // A row without a status leaves the form's own initial value in place instead of writing
        // an empty text over it.
        if (!status.isEmpty())
            m_state->form().status = status;
        // 08:00 at eight hours ahead of UTC is 00:00 UTC on the same day, so a time sent
        // unconverted would show T08:00:00 below.
        m_state->form().startDate = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::OffsetFromUTC, 8 * 3600);

        QVERIFY(runTask(m_state->load()).ok());

        const Json body = lastSearch();
        QCOMPARE(stakeStateText(body, "page"), u"2"_qs);
        QCOMPARE(stakeStateText(body, "size"), u"50"_qs);
        QCOMPARE(stakeStateText(body, "userId"), sentUser);
        QCOMPARE(stakeStateText(body, "stakingId"), sentStaking);
        QCOMPARE(stakeStateText(body, "status"), sentStatus);
        // Compares the beginning alone, which leaves open how fractions of a second and the zone
        // are written.
        QVERIFY(stakeStateText(body, "startDate").startsWith(u"2026-01-01T00:00:00"_qs));
        QCOMPARE(stakeStateText(body, "endDate"), u"<null>"_qs);
    }

    void anAnswerGivesRowsTotalAndStatistics()
    {
        // The spy must exist before load() runs, or the signal would be missed.
        QSignalSpy loaded(m_state.get(), &StakeManagementState::rowsLoaded);
        QVERIFY(runTask(m_state->load()).ok());
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(m_state->rows().size(), 3);
        QCOMPARE(m_pageState->totalCount(), 40);
        QVERIFY(!m_pageState->isLoading());
        QVERIFY(!m_state->loadError());
        // Whole units: 1000 + 20 + 5; none pending, two in progress, one completed, none cancelled.
        QCOMPARE(m_state->statisticTexts(), (QStringList{u"1025"_qs, u"0"_qs, u"2"_qs, u"1"_qs, u"0"_qs}));

        // No total from the server: the orders received are the total.
        m_server.onJson("POST", "/staking/search", stakeStatePage({stakeStateOrder("STK4", "1", "STAKING")}, {}));
        // A second load on the same state replaces the first result: the sum is 1, not 1025 + 1.
        QVERIFY(runTask(m_state->load()).ok());
        QCOMPARE(m_pageState->totalCount(), 1);
        QCOMPARE(m_state->statisticTexts().first(), u"1"_qs);
    }

    void theSearchIsTriedThreeTimesOnTheClock()
    {
        // Takes away the standing answer from init(), so the search meets the queued replies: two
        // refusals, then one order.
        m_server.clearReplies();
        m_server.enqueue("POST", "/staking/search", CannedReply{.status = 503, .body = R"({"message":"busy"})"});
        m_server.enqueue("POST", "/staking/search", CannedReply{.status = 503, .body = R"({"message":"busy"})"});
        m_server.enqueue("POST", "/staking/search",
                         CannedReply{.body = stakeStatePage({stakeStateOrder("STK9", "5", "STAKING")}, {})});
        QSignalSpy failed(m_state.get(), &StakeManagementState::loadFailed);
        test::ApiReplies replies(*m_client);
        // The task is kept, not awaited, because the test itself has to move the clock while the
        // load waits between attempts.
        auto loading = m_state->load();
        QVERIFY(replies.waitFor("/staking/search", 1));
        // The first wait is 1000 on the clock: at 999 no second search may have gone out, and one
        // more step releases it.
        m_clock->advance(999);
        QVERIFY(crossed());
        QCOMPARE(searches(), 1);
        m_clock->advance(1);
        QVERIFY(replies.waitFor("/staking/search", 2));
        // The second wait is 2000, twice the first, checked at its edge in the same way.
        m_clock->advance(1999);
        QVERIFY(crossed());
        QCOMPARE(searches(), 2);
        // Between attempts the page still counts as loading.
        QVERIFY(m_pageState->isLoading());
        m_clock->advance(1);
        QVERIFY(runTask(std::move(loading)).ok());
        QCOMPARE(searches(), 3);
        QCOMPARE(m_state->rows().size(), 1);
        // Two refused attempts followed by a good one leave no trace: no signal and no error text.
        QCOMPARE(failed.size(), 0);
        QVERIFY(!m_state->loadError());
        QVERIFY(!m_pageState->isLoading());
    }

    // After the last attempt the rows stay and the error names the kind of failure, never its text.
    void aFailedLastAttemptIsToldByItsKind_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("detail");
        const auto &l = l10n::catalogue();
        // Cut off in the middle of the array, so it cannot be parsed in spite of status 200.
        QTest::newRow("undecodable answer") << 200 << QByteArray("{\"content\":[") << l.adminStakeLoadFormatError();
        QTest::newRow("a record without its id")
            << 200 << QByteArray(R"({"content":[{"userId":1}]})") << l.adminStakeLoadFormatError();
        QTest::newRow("server failure") << 500 << QByteArray(R"({"message":"java.lang.NullPointerException"})")
                                        << l.adminStakeLoadServerError();
        // The text mentions 500 while the status is 404: the kind must follow the status, not the
        // words.
        QTest::newRow("not found") << 404 << QByteArray(R"({"message":"code 500 missing"})")
                                   << l.adminStakeLoadApiError();
    }

    void aFailedLastAttemptIsToldByItsKind()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);
        // A good load first, so there are three rows that the failure must leave standing.
        QVERIFY(runTask(m_state->load()).ok());
        m_server.onJson("POST", "/staking/search", body, status);
        QSignalSpy failed(m_state.get(), &StakeManagementState::loadFailed);
        test::ApiReplies replies(*m_client);

        auto loading = m_state->load();
        QVERIFY(replies.waitFor("/staking/search", 1));
        m_clock->advance(1000);
        QVERIFY(replies.waitFor("/staking/search", 2));
        QCOMPARE(failed.size(), 0);
        m_clock->advance(2000);
        // The task itself ends well although the load failed; the failure is told by the signal
        // and loadError().
        QVERIFY(runTask(std::move(loading)).ok());

        QCOMPARE(failed.size(), 1);
        QCOMPARE(m_state->loadError(),
                 std::optional<QString>(l10n::catalogue().adminStakeLoadFailed() + u": "_qs + detail));
        QCOMPARE(m_state->rows().size(), 3);
        QVERIFY(!m_pageState->isLoading());
        // Far beyond both waits, yet no further attempt follows: one good search and three failed
        // ones make 4.
        m_clock->advance(10000);
        QVERIFY(crossed());
        QCOMPARE(searches(), 4);
    }

    void aStateGoneDuringAWaitTriesNoMore()
    {
        m_server.onJson("POST", "/staking/search", R"({"message":"down"})", 500);
        test::ApiReplies replies(*m_client);
        // Launched through the state's own listLoad(), so the running load belongs to the state
        // and ends with it.
        m_state->listLoad().launch(m_state->load(), u"stake state test"_qs);
        QVERIFY(replies.waitFor("/staking/search", 1));
        QVERIFY(m_pageState->isLoading());
        m_state.reset();
        // The page state outlives the load, so the loading flag has to be taken back when the
        // state goes, or the page would look busy for good.
        QVERIFY(!m_pageState->isLoading());
        // 5000 is more than both waits together, 1000 + 2000, so any attempt still pending would
        // be sent now.
        m_clock->advance(5000);
        QVERIFY(crossed());
        QCOMPARE(searches(), 1);
    }

    void clearEmptiesTheFormOnly()
    {
        QVERIFY(runTask(m_state->load()).ok());
        m_state->form().userId = u"5"_qs;
        m_state->form().currency = u"USDT"_qs;
        m_state->clearForm();
        QVERIFY(m_state->form().userId.isEmpty());
        // The search parameters are built from the form, so an emptied currency is absent there
        // too.
        QVERIFY(!m_state->searchParam().currency);
        QCOMPARE(m_state->rows().size(), 3);
    }
};

// No widget is used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(StakeManagementStateTest)
#include "tst_stake_management_state.moc"
