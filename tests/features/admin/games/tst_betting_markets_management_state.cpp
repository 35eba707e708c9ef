// The prediction markets page's state without its widgets, against the fake marketplace server over loopback: the
// search a load sends per page and filter, the rows, total and statistics of an answer, a failed load told in
// words, an older load dropped by a newer one, and closing, settling and cancelling a market done and refused.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/games/betting_markets_management_state.h"

#include "porlu/api/api/betting_markets_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace porlu;
using porlu::api::Json;
using porlu::features::admin::AdminPageState;
using porlu::features::admin::BettingMarketsManagementState;
using porlu::features::admin::MarketActionResult;
using porlu::test::CannedReply;
using porlu::test::runTask;

namespace {

// Drives the state through its public calls and checks the outcome on three sides: what reached
// the server, what the state and the shared page state hold, and which signals fired. The server
// lives for the whole run, while the client, API, page state and state under test are built anew
// for each test, every one on top of the one before. A default reply of four markets out of 35 is
// registered first, and a test that needs another answer replaces it. Loads run to their end
// through runTask; searches and the reload after an action are not awaited, so those tests poll.
const QByteArray kMarketsStateSearch = "/markets/search";

// Leaves totalPool out when the pool is empty, which lets a market without a pool be told from one
// with a pool of zero. The three options cover the cases the settle choice has to sort: id and
// description, id alone, description alone.
QByteArray marketsStateMarket(qint64 id, const QByteArray &status, const QByteArray &pool)
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"title\":\"Market " + QByteArray::number(id)
                      + "\",\"type\":\"BINARY\",\"creatorId\":1004,\"status\":\"" + status
                      + "\",\"options\":[{\"id\":71,\"description\":\"Yes\"},{\"id\":72},{\"description\":\"No id\"}]";
    if (!pool.isEmpty())
        json += ",\"totalPool\":" + pool;
    return json + "}";
}

// The total is independent of the number of items, so a test can tell a total read from the answer
// from one counted from the rows.
QByteArray marketsStatePage(const QList<QByteArray> &items, int total)
{
    return "{\"content\":[" + items.join(',') + "],\"totalElements\":" + QByteArray::number(total) + "}";
}

QByteArray marketsStateFour()
{
    // Markets 7 and 11 are open, 9 is closed and has no pool, 10 is resolved. Changing a status or
    // pool here changes the expected statistics, and the action tests rely on ids 7 and 9.
    return marketsStatePage({marketsStateMarket(7, "OPEN", "12.5"), marketsStateMarket(9, "CLOSED", ""),
                             marketsStateMarket(10, "RESOLVED", "100"), marketsStateMarket(11, "OPEN", "0.25")},
                            35);
}

} // namespace

class BettingMarketsManagementStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // Declared in the order they depend on each other: the API is built on the client and the
    // state on the API, so destruction in reverse order never leaves one with a dangling
    // reference.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::BettingMarketsApi> m_api;
    std::shared_ptr<AdminPageState> m_pageState;
    std::unique_ptr<BettingMarketsManagementState> m_state;

    // Matches method and path exactly and keeps the server's order, so last() on the result is the
    // newest request.
    QList<test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    int searches() const { return int(requestsTo("POST", kMarketsStateSearch).size()); }
    // Gives a null Json both when no search was sent and when the body does not parse, so a
    // caller's checks fail instead of the helper.
    Json lastSearch() const
    {
        const auto found = requestsTo("POST", kMarketsStateSearch);
        return found.isEmpty() ? Json() : api::tryParseJson(found.last().body).value_or(Json());
    }
    // True means the task ran to its end, not that the list was read: a load the server refuses
    // also gives true. Failures show in loadError() and loadFailed.
    bool load() { return runTask(m_state->load()).ok(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Listening comes before any init(), which needs the server's base URL to build the
        // client.
        QVERIFY(m_server.listen());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // The server outlives each test, so replies and requests left by the previous one are
        // dropped before the default answer is registered.
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("POST", kMarketsStateSearch, marketsStateFour());
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::BettingMarketsApi>(*m_client);
        m_pageState = std::make_shared<AdminPageState>();
        m_state = std::make_unique<BettingMarketsManagementState>(*m_api, m_pageState);
    }

    void cleanup()
    {
        // A load still waiting for a held reply could not finish, and the wait for isLoading()
        // below would run out.
        m_server.releaseHeldReplies();
        // A reload an action started ends before its client goes.
        QTRY_VERIFY(!m_pageState->isLoading());
        // Taken down in reverse of init(): the state uses the API by reference, and the API the
        // client.
        m_state.reset();
        m_api.reset();
        m_client.reset();
    }

    // The pager counts from one, the server from zero; the page's "ACTIVE" is the server's "OPEN".
    void aLoadSendsThePageAndFilters_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("featured"); // -1: none
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("first page, nothing chosen")
            << 1 << QString() << QString() << QString() << -1
            << QByteArray(R"({"page":0,"keyword":null,"status":null,"category":null,"featured":null})");
        // Covers each translation at once: pager page 3 becomes 2, "ACTIVE" becomes "OPEN", and
        // featured 0 becomes false, which must be sent as a choice and not be mistaken for no
        // choice.
        QTest::newRow("third page, active sports, not featured")
            << 3 << u"night"_qs << u"ACTIVE"_qs << u"SPORTS"_qs << 0
            << QByteArray(R"({"page":2,"keyword":"night","status":"OPEN","category":"SPORTS","featured":false})");
        QTest::newRow("settled and featured")
            << 1 << QString() << u"RESOLVED"_qs << QString() << 1
            << QByteArray(R"({"page":0,"keyword":null,"status":"RESOLVED","category":null,"featured":true})");
    }

    void aLoadSendsThePageAndFilters()
    {
        QFETCH(int, page);
        QFETCH(QString, keyword);
        QFETCH(QString, status);
        QFETCH(QString, category);
        QFETCH(int, featured);
        QFETCH(QByteArray, expected);
        m_pageState->updatePagination(page, 10);
        // Form fields are set only when the row has a value. An untouched field stays unset, which
        // is what the null entries in the expected body stand for.
        if (!keyword.isEmpty())
            m_state->form().keyword = keyword;
        if (!status.isEmpty())
            m_state->form().status = status;
        if (!category.isEmpty())
            m_state->form().category = category;
        // The column has three states: -1 leaves the field unset, 0 sets false and 1 sets true.
        if (featured >= 0)
            m_state->form().featured = featured == 1;
        // The spy is attached before the load, since a signal emitted earlier would not be
        // recorded.
        QSignalSpy loaded(m_state.get(), &BettingMarketsManagementState::rowsLoaded);

        QVERIFY(load());

        QCOMPARE(searches(), 1);
        // Counts requests to any path, so a load that also called another endpoint would fail
        // here.
        QCOMPARE(int(m_server.requests().size()), 1);
        const Json body = lastSearch();
        const Json want = api::tryParseJson(expected).value_or(Json());
        for (const auto &[key, value] : want.items()) {
            // An expected null is met by a null value or by a missing key; any other expected
            // value must be present and equal. Only the expected keys are compared, so the size is
            // checked separately.
            const bool same = body.contains(key) ? body[key] == value : value.is_null();
            QVERIFY2(same, qPrintable(QString::fromStdString(key + ": " + body.dump())));
        }
        QVERIFY(body["size"] == Json(10));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(m_state->rows().size(), 4);
        // The total is the answer's 35, not the four rows received.
        QCOMPARE(m_pageState->totalCount(), 35);
        QVERIFY(!m_state->loadError());
        QVERIFY(!m_pageState->isLoading());
    }

    // Four shown, two open, 12.5 + none + 100 + 0.25; no body is an empty page.
    void anAnswerGivesTheRowsAndStatistics()
    {
        // Before the first load the figures are already zeros, with the pool sum in two decimals.
        QCOMPARE(m_state->statisticTexts(), (QStringList{u"0"_qs, u"0"_qs, u"0.00"_qs}));
        QVERIFY(load());
        QCOMPARE(m_state->rows().at(1).id, 9);
        QVERIFY(m_state->rows().at(1).status == api::MarketResponseStatusEnum::CLOSED);
        // The statistics cover the rows received: the count is 4 although the server's total is
        // 35, and the market without a pool adds nothing.
        QCOMPARE(m_state->statisticTexts(), (QStringList{u"4"_qs, u"2"_qs, u"112.75"_qs}));

        m_server.onJson("POST", kMarketsStateSearch, "");
        QVERIFY(load());
        QVERIFY(m_state->rows().isEmpty());
        QCOMPARE(m_pageState->totalCount(), 0);
        QCOMPARE(m_state->statisticTexts(), (QStringList{u"0"_qs, u"0"_qs, u"0.00"_qs}));
    }

    // A search goes back to the first page; Clear empties the form only.
    void aSearchStartsAtTheFirstPage()
    {
        QVERIFY(load());
        m_server.clearRequests();
        m_pageState->updatePagination(4, 10);
        m_state->form().keyword = u"night"_qs;
        m_state->form().featured = true;
        // Clearing must not touch the list, so the rows are counted again before the search
        // starts.
        m_state->clearForm();
        QVERIFY(!m_state->form().keyword && !m_state->form().featured);
        QCOMPARE(m_state->rows().size(), 4);

        // The search is not awaited. The test waits first for its request to reach the server and
        // then for loading to end, so the checks below see the finished load.
        m_state->search();
        QTRY_COMPARE(searches(), 1);
        QTRY_VERIFY(!m_pageState->isLoading());
        QCOMPARE(m_pageState->currentPage(), AdminPageState::kFirstPage);
        const Json body = lastSearch();
        // The pager stood on page 4; the search set it to 1, which goes out as 0.
        QVERIFY(body["page"] == Json(0));
        QVERIFY(!body.contains("keyword") || body["keyword"].is_null());
    }

    // A failure keeps the rows and the total and is told in words, never the program's.
    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("the server's message")
            << 500 << QByteArray(R"({"code":"ERR","message":"Search is down"})") << u"Search is down"_qs;
        // With both fields present, the details win over the message.
        QTest::newRow("the server's details")
            << 500 << QByteArray(R"({"message":"x","details":"Markets are being counted"})")
            << u"Markets are being counted"_qs;
        QTest::newRow("no body") << 502 << QByteArray() << u"操作失敗"_qs;
        // A status of 200 is not enough: content that is an object counts as a failure, and its
        // total of 9 must not replace the 35.
        QTest::newRow("content that is no list")
            << 200 << QByteArray(R"({"totalElements":9,"content":{"id":1}})") << u"操作失敗"_qs;
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // A good load comes first, so that there are rows and a total for the failure to leave
        // alone.
        QVERIFY(load());
        m_server.onJson("POST", kMarketsStateSearch, body, status);
        QSignalSpy failed(m_state.get(), &BettingMarketsManagementState::loadFailed);
        QSignalSpy loaded(m_state.get(), &BettingMarketsManagementState::rowsLoaded);

        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(m_state->loadError(), std::optional<QString>(error));
        QCOMPARE(m_state->rows().size(), 4);
        QCOMPARE(m_pageState->totalCount(), 35);
        QVERIFY(!m_pageState->isLoading());
        // One failed load is counted as one shown failure.
        QCOMPARE(m_state->listLoad().failuresShown(), 1);

        // The next answer clears it.
        m_server.onJson("POST", kMarketsStateSearch, marketsStatePage({marketsStateMarket(3, "OPEN", "1")}, 1));
        QVERIFY(load());
        QVERIFY(!m_state->loadError());
        QCOMPARE(m_state->rows().size(), 1);
    }

    void aNewerLoadDropsTheOlderAnswer()
    {
        // The default reply goes, so that the two queued ones alone answer: the first request is
        // held and the second is answered at once.
        m_server.clearReplies();
        m_server.enqueue("POST", kMarketsStateSearch, CannedReply{.body = marketsStateFour(), .held = true});
        m_server.enqueue("POST", kMarketsStateSearch,
                         CannedReply{.body = marketsStatePage({marketsStateMarket(3, "OPEN", "1")}, 1)});
        // The load starts when it is called, before anything awaits the task, so its request can
        // be waited for on the next line.
        auto older = m_state->load();
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_pageState->isLoading());

        QVERIFY(load());
        QCOMPARE(m_state->rows().size(), 1);
        m_server.releaseHeldReplies();
        // The older task must still come to its end after its answer was dropped. Only finished is
        // checked, as its result does not matter here.
        const auto outcome = runTask(std::move(older));
        QVERIFY(outcome.finished);

        QCOMPARE(m_state->rows().size(), 1);
        // The held answer had four markets starting with id 7. Row 3 and a total of 1 show that it
        // changed nothing when it arrived last.
        QCOMPARE(m_state->rows().at(0).id, 3);
        QCOMPARE(m_pageState->totalCount(), 1);
        QCOMPARE(m_state->statisticTexts(), (QStringList{u"1"_qs, u"1"_qs, u"1.00"_qs}));
        QVERIFY(!m_pageState->isLoading());
    }

    // Each action sends its one request; a done one reads the list again, a refused one says why in words.
    void anActionIsDoneOrRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("message");
        // Qt Test runs initTestCase() before the data functions, so the catalogue already has the
        // locale set there.
        const auto &l = l10n::catalogue();
        const QByteArray refusal = R"({"code":"CONFLICT","message":"Already closed"})";
        for (const QString &action : {u"close"_qs, u"settle"_qs, u"cancel"_qs}) {
            const QString done = action == u"close"    ? l.txt6af2747ac2()
                                 : action == u"settle" ? l.txt78428c54d4()
                                                       : l.txt88735ed11d();
            // An empty body with status 200 counts as done.
            QTest::addRow("%s done", qPrintable(action)) << action << 200 << QByteArray() << true << done;
            QTest::addRow("%s refused in words", qPrintable(action))
                << action << 409 << refusal << false << u"Already closed"_qs;
            // A body that is not JSON gives the general words, so the page never shows raw HTML.
            QTest::addRow("%s refused without words", qPrintable(action))
                << action << 500 << QByteArray("<html>oops</html>") << false << u"操作失敗"_qs;
        }
    }

    void anActionIsDoneOrRefused()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, done);
        QFETCH(QString, message);
        const QByteArray method = action == u"close" ? "PUT" : "POST";
        // Settling is tried on the closed market 9, closing and cancelling on the open market 7.
        const QByteArray path = action == u"close"    ? "/markets/7/close"
                                : action == u"settle" ? "/markets/9/resolve"
                                                      : "/markets/7/cancel";
        m_server.onJson(method, path, reply, status);
        QVERIFY(load());
        // The load above sent a search of its own. Forgetting it here lets the count below stand
        // for the reload alone.
        m_server.clearRequests();

        const auto outcome = runTask(action == u"close"    ? m_state->close(7)
                                     : action == u"settle" ? m_state->settle(9, 72)
                                                           : m_state->cancel(7, u"  source gone "_qs));

        // The task succeeds for a refused action too; the refusal is in the value it returns.
        QVERIFY(outcome.ok());
        const MarketActionResult &result = *outcome.value;
        QCOMPARE(result.done, done);
        QCOMPARE(result.message, message);
        // A refusal by the server carries its failure along with the message.
        QCOMPARE(bool(result.failure), !done);
        const auto sent = requestsTo(method, path);
        QCOMPARE(sent.size(), 1);
        if (action == u"settle") {
            const Json body = api::tryParseJson(sent.first().body).value_or(Json());
            QVERIFY(body["winningOptionId"] == Json(72));
        }
        if (action == u"cancel") {
            QByteArray query = sent.first().query;
            // QUrlQuery does not read "+" as a space, so it is rewritten first and the check holds
            // for either encoding. The expected text has no outer blanks, which shows the reason
            // is trimmed before it is sent.
            QCOMPARE(QUrlQuery(QString::fromLatin1(query.replace('+', "%20")))
                         .queryItemValue(u"reason"_qs, QUrl::FullyDecoded),
                     u"source gone"_qs);
        }
        // Only a done action starts a reload, so only then is there a search to wait for.
        if (done)
            QTRY_COMPARE(searches(), 1);
        QTRY_VERIFY(!m_pageState->isLoading());
        QCOMPARE(searches(), done ? 1 : 0);
        QCOMPARE(m_state->rows().size(), 4);
    }

    void aBlankReasonIsRefusedWithoutARequest()
    {
        // Blanks and a tab trim to nothing, so the refusal comes from the state itself. That makes
        // it the one case that is not done and yet has no failure.
        const auto outcome = runTask(m_state->cancel(7, u" \t "_qs));
        QVERIFY(outcome.ok());
        QVERIFY(!outcome.value->done);
        QCOMPARE(outcome.value->message, u"請輸入取消原因"_qs);
        QVERIFY(!outcome.value->failure);
        QVERIFY(m_server.requests().isEmpty());
    }

    // Options without an id cannot win; one without a description is named by its id.
    void theSettleOptionsAreThoseWithAnId()
    {
        QVERIFY(load());
        // Market 7 has three options, and the two with an id remain in their order.
        const auto options = BettingMarketsManagementState::settleOptions(m_state->rows().first());
        QCOMPARE(options.size(), 2);
        QCOMPARE(options.at(0), (std::pair<qint64, QString>(71, u"Yes"_qs)));
        QCOMPARE(options.at(1), (std::pair<qint64, QString>(72, u"Option 72"_qs)));
        QVERIFY(BettingMarketsManagementState::settleOptions(api::MarketResponse()).isEmpty());
    }
};

// No widgets are created, so a core application is enough for the event loop the network calls
// need.
QTEST_GUILESS_MAIN(BettingMarketsManagementStateTest)
#include "tst_betting_markets_management_state.moc"
