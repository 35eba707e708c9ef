// The betting records page's state without its widgets, against the fake marketplace server over loopback: the
// request a load sends per page and filter, the rows and total of an answer, a failed load told in words, and an
// older load dropped by a newer one.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/games/betting_records_state.h"

#include "porlu/api/api/betting_api.h"
#include "porlu/api/api_client.h"

#include "localizations_scope.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace porlu;
using porlu::features::admin::AdminPageState;
using porlu::features::admin::BettingRecordsState;
using porlu::test::CannedReply;
using porlu::test::runTask;

namespace {

// Runs the records state against canned pages and checks the query it sent, the rows and total it
// kept, and its signals. The state picks one of two endpoints by its form: the member's own bets,
// or one market's bets once a market id is set. init() gives the two different answers, so the row
// count and total alone tell which was read. Client, API, page state and state are rebuilt for
// each test on a server shared by the run, and loads are awaited through runTask except where a
// test needs one left in flight.
QByteArray brStateBet(qint64 id, const QByteArray &status)
{
    return "{\"id\":" + QByteArray::number(id)
           + ",\"userId\":1001,\"username\":\"buyer\",\"marketId\":7,\"marketTitle\":\"Night market\","
             "\"optionId\":71,\"optionDescription\":\"Yes\",\"betAmount\":10,\"status\":\""
           + status + "\",\"createdAt\":\"2026-01-04T09:00:00Z\"}";
}

// Takes the total apart from the ids, so ids 1 and 2 with a total of 25 look like one page of a
// longer list. Each bet is active; tests that need other statuses build their page themselves.
QByteArray brStatePage(const QList<qint64> &ids, int total)
{
    QList<QByteArray> items;
    for (const qint64 id : ids)
        items.append(brStateBet(id, "ACTIVE"));
    return "{\"content\":[" + items.join(',') + "],\"totalElements\":" + QByteArray::number(total) + "}";
}

} // namespace

class BettingRecordsStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // Each is built on the one above it, so the order of declaration also gives a valid order of
    // destruction.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::BettingApi> m_api;
    std::shared_ptr<AdminPageState> m_pageState;
    std::unique_ptr<BettingRecordsState> m_state;

    // Keeps GET requests for exactly this path; the query is a separate field and does not take
    // part in the match.
    QList<test::RecordedRequest> requestsTo(const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_server.requests()) {
            if (request.method == "GET" && request.path == path)
                found.append(request);
        }
        return found;
    }
    // Tells that the task completed, which a load ending in an error does as well. Whether rows
    // came is read from loadError() and the signals.
    bool load() { return runTask(m_state->load()).ok(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // Replies and requests of the previous test would otherwise carry over, as the server is
        // not restarted.
        m_server.clearReplies();
        m_server.clearRequests();
        // Two rows of 25 here against one row of 1 below: the differing numbers identify the
        // endpoint that answered.
        m_server.onJson("GET", "/bets/my", brStatePage({1, 2}, 25));
        m_server.onJson("GET", "/bets/market/7", brStatePage({5}, 1));
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::BettingApi>(*m_client);
        m_pageState = std::make_shared<AdminPageState>();
        m_state = std::make_unique<BettingRecordsState>(*m_api, m_pageState);
    }

    void cleanup()
    {
        // Lets a load stuck on a held reply finish, without which the wait below could not
        // succeed.
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!m_pageState->isLoading());
        // The state goes before the API it refers to, and the API before its client.
        m_state.reset();
        m_api.reset();
        m_client.reset();
    }

    // The pager counts from one, the server from zero; a market id asks for that market's bets and no status.
    void aLoadAsksForThePageAndFilters_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("typedMarket");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("sentPage");
        QTest::addColumn<bool>("sendsStatus");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("total");

        QTest::newRow("own bets, first page")
            << 1 << QString() << QString() << QByteArray("/bets/my") << u"0"_qs << false << 2 << 25;
        QTest::newRow("own bets by status, third page")
            << 3 << QString() << u"WON"_qs << QByteArray("/bets/my") << u"2"_qs << true << 2 << 25;
        // The blanks around the typed 7 are dropped and it selects the market path. The status WON
        // is set in the form and still must not appear in the query.
        QTest::newRow("a market ignores the status")
            << 2 << u" 7 "_qs << u"WON"_qs << QByteArray("/bets/market/7") << u"1"_qs << false << 1 << 1;
        // "7a" must not be read as 7. It counts as no market id, so the load falls back to the
        // member's own bets.
        QTest::newRow("a typed id that is no number is none")
            << 1 << u"7a"_qs << QString() << QByteArray("/bets/my") << u"0"_qs << false << 2 << 25;
    }

    void aLoadAsksForThePageAndFilters()
    {
        QFETCH(int, page);
        QFETCH(QString, typedMarket);
        QFETCH(QString, status);
        QFETCH(QByteArray, path);
        QFETCH(QString, sentPage);
        QFETCH(bool, sendsStatus);
        QFETCH(int, rows);
        QFETCH(int, total);

        m_pageState->updatePagination(page, 20);
        // Goes through the same conversion from typed text to an optional id that the rows above
        // describe, so an unusable text leaves the filter unset.
        m_state->form().marketId = BettingRecordsState::marketIdOf(typedMarket);
        if (!status.isEmpty())
            m_state->form().status = status;
        QSignalSpy loaded(m_state.get(), &BettingRecordsState::rowsLoaded);

        QVERIFY(load());

        const auto sent = requestsTo(path);
        QCOMPARE(sent.size(), 1);
        // The count over all paths shows that the other endpoint was not asked as well.
        QCOMPARE(int(m_server.requests().size()), 1);
        const QUrlQuery query(QString::fromLatin1(sent.first().query));
        QCOMPARE(query.queryItemValue(u"page"_qs), sentPage);
        QCOMPARE(query.queryItemValue(u"size"_qs), u"20"_qs);
        QCOMPARE(query.hasQueryItem(u"status"_qs), sendsStatus);
        // For a missing item QUrlQuery returns an empty string, so the line above is what tells
        // "not sent" from "sent empty".
        QCOMPARE(query.queryItemValue(u"status"_qs), sendsStatus ? status : QString());
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(m_state->rows().size(), rows);
        // The total follows the endpoint: 25 for own bets, 1 for the market.
        QCOMPARE(m_pageState->totalCount(), total);
        QVERIFY(!m_state->loadError());
        QVERIFY(!m_pageState->isLoading());
    }

    void anAnswerGivesTheRows()
    {
        // Replaces the default page with two settled bets, so the status and title of single rows
        // can be read back.
        m_server.onJson("GET", "/bets/my",
                        "{\"content\":[" + brStateBet(3, "WON") + "," + brStateBet(4, "LOST")
                            + "],\"totalElements\":42}");
        QVERIFY(load());
        QCOMPARE(m_state->rows().size(), 2);
        QCOMPARE(m_state->rows().at(0).id, 3);
        QCOMPARE(m_state->rows().at(0).marketTitle, std::optional<QString>(u"Night market"_qs));
        QVERIFY(m_state->rows().at(1).status == api::BetResponseStatusEnum::LOST);
        QCOMPARE(m_pageState->totalCount(), 42);

        // No body is an empty page.
        m_server.onJson("GET", "/bets/my", "{}");
        // An object without content is an empty page and brings the total to 0. Content of the
        // wrong kind is a failure instead, as the failure rows show.
        QVERIFY(load());
        QVERIFY(m_state->rows().isEmpty());
        QCOMPARE(m_pageState->totalCount(), 0);
    }

    // A search goes back to the first page; Clear empties the form only.
    void aSearchStartsAtTheFirstPage()
    {
        QVERIFY(load());
        m_server.clearRequests();
        m_pageState->updatePagination(4, 10);
        // Had Clear left the market id in place, the search below would go to /bets/market/7 and
        // the wait on /bets/my would time out.
        m_state->form().marketId = 7;
        m_state->form().status = u"LOST"_qs;
        m_state->clearForm();
        QVERIFY(!m_state->form().marketId);
        QVERIFY(!m_state->form().status);
        QCOMPARE(m_state->rows().size(), 2);

        // Nothing awaits the search, so the request is waited for first and the end of loading
        // second.
        m_state->search();
        QTRY_COMPARE(requestsTo("/bets/my").size(), 1);
        QTRY_VERIFY(!m_pageState->isLoading());
        QCOMPARE(m_pageState->currentPage(), AdminPageState::kFirstPage);
        const QUrlQuery query(QString::fromLatin1(requestsTo("/bets/my").first().query));
        QCOMPARE(query.queryItemValue(u"page"_qs), u"0"_qs);
        // Only the page goes back to the start; the page size of 10 set above is kept.
        QCOMPARE(query.queryItemValue(u"size"_qs), u"10"_qs);
        QVERIFY(!query.hasQueryItem(u"status"_qs));
    }

    // A failure keeps the rows and the total and is told in words, never the program's.
    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("the server's words") << 500 << QByteArray(R"({"message":"down"})") << u"down"_qs;
        // The answer is a success by its status, but content that is an object is refused, and its
        // total of 9 is not taken over.
        QTest::newRow("content that is no list")
            << 200 << QByteArray(R"({"totalElements":9,"content":{"id":1}})") << u"操作失敗"_qs;
        QTest::newRow("a body without words") << 502 << QByteArray("{}") << u"操作失敗"_qs;
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // Fills the list first; the checks after the failure need two rows and a total of 25 to
        // compare with.
        QVERIFY(load());
        m_server.onJson("GET", "/bets/my", body, status);
        QSignalSpy failed(m_state.get(), &BettingRecordsState::loadFailed);
        QSignalSpy loaded(m_state.get(), &BettingRecordsState::rowsLoaded);

        // The failed load also completes its task, so this holds and the failure is looked for
        // below.
        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(m_state->loadError(), std::optional<QString>(error));
        QCOMPARE(m_state->rows().size(), 2);
        QCOMPARE(m_pageState->totalCount(), 25);
        QVERIFY(!m_pageState->isLoading());
        QCOMPARE(m_state->listLoad().failuresShown(), 1);

        // The next answer clears it.
        m_server.onJson("GET", "/bets/my", brStatePage({4}, 1));
        QVERIFY(load());
        QVERIFY(!m_state->loadError());
        QCOMPARE(m_state->rows().size(), 1);
    }

    void aNewerLoadDropsTheOlderAnswer()
    {
        // Without the default reply, the queue decides which request gets which answer, in order
        // of arrival.
        m_server.clearReplies();
        // Three rows held back against one row sent at once, with no id in common, so a late
        // overwrite could not go unnoticed.
        m_server.enqueue("GET", "/bets/my", CannedReply{.body = brStatePage({1, 2, 3}, 3), .held = true});
        m_server.enqueue("GET", "/bets/my", CannedReply{.body = brStatePage({9}, 1)});
        auto older = m_state->load();
        // The newer load must start only after the older request has reached the server; otherwise
        // the two could take each other's replies.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_pageState->isLoading());

        QVERIFY(load());
        QCOMPARE(m_state->rows().size(), 1);
        m_server.releaseHeldReplies();
        const auto outcome = runTask(std::move(older));
        // A dropped load still has to finish, so that whoever awaits it is not left hanging.
        QVERIFY(outcome.finished);

        QCOMPARE(m_state->rows().size(), 1);
        QCOMPARE(m_state->rows().at(0).id, 9);
        QCOMPARE(m_pageState->totalCount(), 1);
        // The late answer must not leave the page marked as loading either.
        QVERIFY(!m_pageState->isLoading());
    }
};

// Core application only: signals, timers and sockets need an event loop but no screen.
QTEST_GUILESS_MAIN(BettingRecordsStateTest)
#include "tst_betting_records_state.moc"
