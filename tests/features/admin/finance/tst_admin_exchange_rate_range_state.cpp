// The exchange-rate range page's state without its widgets, against the fake marketplace server over loopback:
// the whole list read at once and its texts, an empty answer, a failed load told in words that keeps the rows,
// and an older load's late answer dropped.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/finance/admin_exchange_rate_range_state.h"
#include "features/admin/framework/admin_page_state.h"

#include "core/data/repositories/admin_exchange_rate_range_repository.h"

#include "porlu/api/api/admin_exchange_rate_range_api.h"
#include "porlu/api/api_client.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace porlu;
using porlu::features::admin::AdminExchangeRateRangeState;
using porlu::features::admin::AdminPageState;
using porlu::test::runTask;

namespace {

// Replies are set and loads counted under POST for this path, as that is how the state reads the
// list.
const QByteArray rateRangeStatePath = "/admin/exchange-rate-range/all";

// The ids count from 1 in the order given, so TWD, JPY, HKD become 1, 2, 3. Every range has the
// same rates and status; the currency is what tells the rows apart. The answer is a bare array,
// with no envelope and no total.
QByteArray rateRangeStateList(const QList<QByteArray> &currencies)
{
    QList<QByteArray> items;
    for (qsizetype at = 0; at < currencies.size(); ++at)
        items.append("{\"id\":" + QByteArray::number(at + 1) + ",\"currency\":\"" + currencies.at(at)
                     + "\",\"minRate\":1,\"maxRate\":2,\"status\":\"ACTIVE\"}");
    return "[" + items.join(',') + "]";
}

} // namespace

// The state is built on a repository, the repository on the api and the api on the client, and
// init() makes that chain anew for each test and data row while the server stays. Tests set the
// answer of the one list path, load, and compare rows, signals, error text and the shared page
// state.
class AdminExchangeRateRangeStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::AdminExchangeRateRangeApi> m_api;
    std::unique_ptr<core::AdminExchangeRateRangeRepository> m_repository;
    std::shared_ptr<AdminPageState> m_pageState;
    std::unique_ptr<AdminExchangeRateRangeState> m_state;

    int loads() const
    {
        int count = 0;
        for (const auto &request : m_server.requests())
            count += request.method == "POST" && request.path == rateRangeStatePath;
        return count;
    }
    // True when the task ran to its end, which a refused or unreachable load does too; loadError()
    // tells those apart.
    bool load() { return runTask(m_state->load()).ok(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        // The locale is English, yet the status and failure texts expected below are Chinese. Only
        // the words for an unreachable server are taken from the catalogue.
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        // Stays the answer to every load until a test sets another for the same method and path.
        m_server.onJson("POST", rateRangeStatePath, rateRangeStateList({"TWD", "JPY", "HKD"}));
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::AdminExchangeRateRangeApi>(*m_client);
        m_repository = core::AdminExchangeRateRangeRepository::create(*m_api);
        m_pageState = std::make_shared<AdminPageState>();
        m_state = std::make_unique<AdminExchangeRateRangeState>(*m_repository, m_pageState);
    }

    void cleanup()
    {
        QTRY_VERIFY(!m_pageState->isLoading());
        // Loading can be over while an older request is still open, so the open replies are waited
        // for as well before the client goes.
        QTRY_VERIFY(m_client->networkAccessManager()->findChildren<QNetworkReply *>().isEmpty());
        // From the state down to the client, each goes before what it was built on.
        m_state.reset();
        m_repository.reset();
        m_api.reset();
        m_client.reset();
    }

    void aLoadReadsEveryRangeAtOnce()
    {
        // A page and size that would show in the query if the load sent them.
        m_pageState->updatePagination(3, 20);
        QSignalSpy loaded(m_state.get(), &AdminExchangeRateRangeState::rowsLoaded);
        QSignalSpy failed(m_state.get(), &AdminExchangeRateRangeState::loadFailed);

        QVERIFY(load());

        QCOMPARE(loaded.size(), 1);
        QCOMPARE(failed.size(), 0);
        const auto sent = m_server.requests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(sent.first().path, rateRangeStatePath);
        // The whole list: no page nor size is sent.
        QVERIFY(sent.first().query.isEmpty());
        QCOMPARE(m_state->rows().size(), 3);
        // The rows keep the order of the answer: the second currency sent is the second row.
        QCOMPARE(AdminExchangeRateRangeState::currency(m_state->rows().at(1)), u"JPY"_qs);
        // The array carries no total, so the count is that of its rows.
        QCOMPARE(m_pageState->totalCount(), 3);
        QVERIFY(!m_pageState->isLoading());
        QVERIFY(!m_state->loadError());
    }

    void aRangeReadsAsItsTexts_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("statusText");

        // A missing rate reads as a dash, and a present one has six decimals: 31.5 becomes
        // 31.500000.
        QTest::newRow("active, no maximum")
            << QByteArray(R"({"id":1,"currency":"TWD","minRate":31.5,"status":"ACTIVE"})") << u"TWD"_qs
            << u"31.500000"_qs << u"-"_qs << u"啟用"_qs;
        // The seventh decimal of 151.123456789 is a 7, so the sixth goes up from 6 to 7. A whole
        // 140 still gets its six zeros.
        QTest::newRow("rounded to six decimals")
            << QByteArray(R"({"id":2,"currency":"JPY","minRate":140,"maxRate":151.123456789,"status":"PENDING"})")
            << u"JPY"_qs << u"140.000000"_qs << u"151.123457"_qs << u"待審核"_qs;
        // Zero is a rate and not a missing one, so it is no dash. 0.0000004 is below half of the
        // last decimal shown and rounds down to the same text.
        QTest::newRow("approved, zero") << QByteArray(
            R"({"id":3,"currency":"EUR","minRate":0,"maxRate":0.0000004,"status":"APPROVED"})")
                                        << u"EUR"_qs << u"0.000000"_qs << u"0.000000"_qs << u"已批准"_qs;
        QTest::newRow("rejected") << QByteArray(R"({"id":4,"currency":"USD","maxRate":1,"status":"REJECTED"})")
                                  << u"USD"_qs << u"-"_qs << u"1.000000"_qs << u"已拒絕"_qs;
        // An unknown status does not fail the load; the row stays and gets the fallback text.
        QTest::newRow("a status of the future") << QByteArray(R"({"id":5,"currency":"KRW","status":"SOMETHING_NEW"})")
                                                << u"KRW"_qs << u"-"_qs << u"-"_qs << u"未知"_qs;
        // A missing status reads like an unknown one. A missing currency is an empty string, not
        // the dash the rates use.
        QTest::newRow("nothing but its id")
            << QByteArray(R"({"id":6})") << QString() << u"-"_qs << u"-"_qs << u"未知"_qs;
    }

    void aRangeReadsAsItsTexts()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, currency);
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        QFETCH(QString, statusText);
        // The endpoint answers with a list, so the single row is wrapped into an array of one.
        m_server.onJson("POST", rateRangeStatePath, "[" + row + "]");

        QVERIFY(load());

        QCOMPARE(m_state->rows().size(), 1);
        const auto &range = m_state->rows().first();
        QCOMPARE(AdminExchangeRateRangeState::currency(range), currency);
        QCOMPARE(AdminExchangeRateRangeState::rateText(range.minRate), minText);
        QCOMPARE(AdminExchangeRateRangeState::rateText(range.maxRate), maxText);
        QCOMPARE(AdminExchangeRateRangeState::statusText(range.status), statusText);
    }

    void anEmptyAnswerEmptiesTheList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty list") << 200 << QByteArray("[]");
        // A 204 is a success with nothing in it and counts as an empty list; a 503 without a body,
        // further down, is a failure.
        QTest::newRow("no content") << 204 << QByteArray();
    }

    void anEmptyAnswerEmptiesTheList()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Three rows first, so that the empty list can only come from the second answer.
        QVERIFY(load());
        QCOMPARE(m_pageState->totalCount(), 3);
        m_server.onJson("POST", rateRangeStatePath, body, status);
        QSignalSpy loaded(m_state.get(), &AdminExchangeRateRangeState::rowsLoaded);

        QVERIFY(load());

        // An empty answer is announced like any other, so a view listening for rowsLoaded hears
        // that its rows are gone.
        QCOMPARE(loaded.size(), 1);
        QVERIFY(m_state->rows().isEmpty());
        QCOMPARE(m_pageState->totalCount(), 0);
        QVERIFY(!m_state->loadError());
    }

    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words");
        QTest::newRow("the server's words")
            << 500 << QByteArray(R"({"message":"down"})") << u"加載匯率範圍失敗: down"_qs;
        // With both a code and a message in the body, the message is what is told.
        QTest::newRow("its details") << 404 << QByteArray(R"({"code":"NOT_FOUND","message":"down"})")
                                     << u"加載匯率範圍失敗: down"_qs;
        // Without a message the text stands alone, with no colon left hanging behind it.
        QTest::newRow("no words") << 502 << QByteArray("<html>Bad gateway</html>") << u"加載匯率範圍失敗"_qs;
        QTest::newRow("no body") << 503 << QByteArray() << u"加載匯率範圍失敗"_qs;
        // Status 200 is not enough: an object where a list is expected counts as a failed load,
        // and it has no words to add.
        QTest::newRow("not a list") << 200 << QByteArray(R"({"rows":"TWD"})") << u"加載匯率範圍失敗"_qs;
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        // Fills the rows and the count that the failure must leave alone.
        QVERIFY(load());
        m_server.onJson("POST", rateRangeStatePath, body, status);
        QSignalSpy loaded(m_state.get(), &AdminExchangeRateRangeState::rowsLoaded);
        QSignalSpy failed(m_state.get(), &AdminExchangeRateRangeState::loadFailed);

        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        // A failure gives only loadFailed; rowsLoaded stays silent because the rows did not
        // change.
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(m_state->loadError(), std::optional<QString>(words));
        // The rows shown before stay, and so does their count.
        QCOMPARE(m_state->rows().size(), 3);
        QCOMPARE(m_pageState->totalCount(), 3);
        QVERIFY(!m_pageState->isLoading());
        // The next answer clears it.
        m_server.onJson("POST", rateRangeStatePath, rateRangeStateList({"THB"}));
        QVERIFY(load());
        QVERIFY(!m_state->loadError());
        // The new answer replaces the three kept rows with its one; nothing is added to them.
        QCOMPARE(m_state->rows().size(), 1);
    }

    void anUnreachableServerIsToldInWords()
    {
        // The chain from init() is taken down from its top and built again on a client with
        // another address. The page state is kept and goes to the new state.
        m_state.reset();
        m_repository.reset();
        m_api.reset();
        // Nothing is expected to listen on an unused port, so the connection fails and there is no
        // HTTP answer to take words from.
        m_client = std::make_unique<api::ApiClient>(u"http://127.0.0.1:"_qs
                                                    + QString::number(test::FakeMarketplaceServer::unusedPort()));
        m_api = std::make_unique<api::AdminExchangeRateRangeApi>(*m_client);
        m_repository = core::AdminExchangeRateRangeRepository::create(*m_api);
        m_state = std::make_unique<AdminExchangeRateRangeState>(*m_repository, m_pageState);
        QSignalSpy failed(m_state.get(), &AdminExchangeRateRangeState::loadFailed);

        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        QCOMPARE(m_state->loadError(),
                 std::optional<QString>(u"加載匯率範圍失敗: "_qs + l10n::catalogue().failureServerUnreachable()));
        // This state has had no successful load, so there are no earlier rows to keep.
        QVERIFY(m_state->rows().isEmpty());
        QVERIFY(!m_pageState->isLoading());
    }

    // A refresh while one runs: only the newest answer shows, the older one's late answer is dropped.
    void anOlderLoadsLateAnswerIsDropped()
    {
        test::CannedReply late;
        late.body = rateRangeStateList({"OLD", "OLDER"});
        // The server holds this answer back until releaseHeldReplies(), which makes the first
        // request the last to be answered.
        late.held = true;
        test::CannedReply fresh;
        fresh.body = rateRangeStateList({"NEW"});
        // Takes away the default list of init(), leaving the two queued answers: the first request
        // gets the held one, the second the fresh one.
        m_server.clearReplies();
        m_server.enqueue("POST", rateRangeStatePath, late);
        m_server.enqueue("POST", rateRangeStatePath, fresh);
        QSignalSpy loaded(m_state.get(), &AdminExchangeRateRangeState::rowsLoaded);

        // Started without waiting. load() would wait here for an answer that is released only
        // further down.
        m_state->reload();
        // The first request has to be at the server, and so have taken the held answer, before the
        // second is sent. Otherwise the two could swap answers.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_pageState->isLoading());
        QVERIFY(load());
        QCOMPARE(m_state->rows().size(), 1);
        // The older request is still open, yet loading is over: the flag follows the newest load.
        QVERIFY(!m_pageState->isLoading());

        m_server.releaseHeldReplies();
        // Waits until the late reply is finished and gone. Checked earlier, the rows could look
        // right merely because the answer had not come yet.
        QTRY_VERIFY(m_client->networkAccessManager()->findChildren<QNetworkReply *>().isEmpty());
        QCOMPARE(loads(), 2);
        // Still the one signal of the fresh answer: the late one is dropped without a word.
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(m_state->rows().size(), 1);
        QCOMPARE(AdminExchangeRateRangeState::currency(m_state->rows().first()), u"NEW"_qs);
        QCOMPARE(m_pageState->totalCount(), 1);
        QVERIFY(!m_pageState->isLoading());
    }
};

// A QCoreApplication is enough: there are no widgets, but the sockets need its event loop.
QTEST_GUILESS_MAIN(AdminExchangeRateRangeStateTest)
#include "tst_admin_exchange_rate_range_state.moc"
