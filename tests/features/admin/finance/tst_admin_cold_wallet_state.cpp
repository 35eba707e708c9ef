// The cold wallet page's state without its widgets, against the fake marketplace server over loopback: the page
// it asks for, the rows and total of an answer and the statistics over them, a failed load told in words, and
// what create, delete and release do with the server's answers and envelopes.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/finance/admin_cold_wallet_state.h"
#include "features/admin/framework/admin_page_state.h"

#include "porlu/api/api/cold_wallet_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace porlu;
using porlu::api::ColdWalletStatusEnum;
using porlu::api::CreateColdWalletParamProtocolEnumEnum;
using porlu::features::admin::AdminColdWalletState;
using porlu::features::admin::AdminPageState;
using porlu::features::admin::ColdWalletResult;
using porlu::features::admin::ColdWalletStatusStep;
using porlu::test::runTask;

namespace {

// Joined by hand, so trx and usdt go in bare and must be valid JSON numbers, while status is
// quoted but not escaped. The id also makes the address: wallet 2 lives at TAddr2.
QByteArray coldStateWallet(int id, const QByteArray &status, const QByteArray &trx, const QByteArray &usdt)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"address\":\"TAddr" + QByteArray::number(id)
           + "\",\"protocolEnum\":\"TRC20\",\"trxBalance\":" + trx + ",\"usdtBalance\":" + usdt + ",\"status\":\""
           + status
           + "\",\"createdAt\":\"2026-01-21T09:30:00Z\",\"updatedAt\":\"2026-01-21T09:31:00Z\",\"operator\":\"admin\"}";
}

// total is given apart from the items, so a page can belong to a longer list than it holds. With
// no items the join is empty and content becomes [].
QByteArray coldStatePage(const QList<QByteArray> &items, int total)
{
    return "{\"success\":true,\"data\":{\"content\":[" + items.join(',')
           + "],\"totalElements\":" + QByteArray::number(total) + "}}";
}

// The message is the same for success and refusal, so a done action that told the server's words
// instead of its own text would fail its comparison. data goes in as raw JSON: a string brings its
// own quotes, and no data is the text null.
QByteArray coldStateEnvelope(bool success, const QByteArray &data)
{
    return "{\"success\":" + QByteArray(success ? "true" : "false") + ",\"message\":\"wallet busy\",\"data\":" + data
           + "}";
}

} // namespace

// One server serves the whole class, while init() builds a new client, api, page state and state
// for each test and data row. A test sets a reply, runs an action to its end with runTask(), then
// compares the state, the shared page state and the server's request log. The log starts empty
// each time, so the counts are the test's own.
class AdminColdWalletStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::ColdWalletApi> m_api;
    // Shared with the state under test: the test sets the page here before a load and reads the
    // total and the loading flag here afterwards.
    std::shared_ptr<AdminPageState> m_pageState;
    std::unique_ptr<AdminColdWalletState> m_state;

    // Matches method and path exactly. The query is a separate field of the request, so a list
    // load counts whatever page it asks for, and a POST to the same path does not count as one.
    int requestCount(const QByteArray &method, const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_server.requests())
            count += request.method == method && request.path == path;
        return count;
    }
    int loads() const { return requestCount("GET", "/cold-wallet"); }
    // True means only that the task ran to its end. A load the server answered with an error gives
    // true as well; that failure is found in loadError() and the loadFailed signal.
    bool load() { return runTask(m_state->load()).ok(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        // Qt Test runs the data functions after this, so the catalogue texts they store are in the
        // same language as those the state gives.
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // The server outlives each test, so replies and requests of the one before have to go, or
        // they would answer and be counted in this one.
        m_server.clearReplies();
        m_server.clearRequests();
        // The default answer of the list. The total of 23 differs from the three rows on purpose
        // of the checks: a count taken from the wrong one of the two shows at once.
        m_server.onJson(
            "GET", "/cold-wallet",
            coldStatePage({coldStateWallet(1, "IN_USE", "0.1", "100.00"), coldStateWallet(2, "AVAILABLE", "0.2", "5"),
                           coldStateWallet(3, "FROZEN", "0", "0")},
                          23));
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::ColdWalletApi>(*m_client);
        m_pageState = std::make_shared<AdminPageState>();
        m_state = std::make_unique<AdminColdWalletState>(*m_api, m_pageState);
    }

    void cleanup()
    {
        // A reload an action started ends before its client goes.
        QTRY_VERIFY(!m_pageState->isLoading());
        // Replies still open are children of the network manager. The macro runs the event loop
        // while it waits, which also lets replies marked for later deletion go.
        QTRY_VERIFY(m_client->networkAccessManager()->findChildren<QNetworkReply *>().isEmpty());
        // The reverse of the order in init(): the state was built on the api and the api on the
        // client, so each goes before what it was built on.
        m_state.reset();
        m_api.reset();
        m_client.reset();
    }

    void aLoadAsksForThePageAndKeepsItsAnswer()
    {
        // Set before the load, because the load takes its page and size from the page state. Page
        // 3 goes out as page=3, with no shift to counting from zero.
        m_pageState->updatePagination(3, 20);
        // A spy records only what is emitted after it is made, so it has to stand before the load.
        QSignalSpy loaded(m_state.get(), &AdminColdWalletState::rowsLoaded);

        QVERIFY(load());

        QCOMPARE(loaded.size(), 1);
        const auto sent = m_server.requests();
        QCOMPARE(sent.size(), 1);
        const QUrlQuery query(QString::fromUtf8(sent.first().query));
        QCOMPARE(query.queryItemValue(u"page"_qs), u"3"_qs);
        QCOMPARE(query.queryItemValue(u"size"_qs), u"20"_qs);
        QCOMPARE(m_state->rows().size(), 3);
        // The total is the server's, not the number of rows received.
        QCOMPARE(m_pageState->totalCount(), 23);
        QVERIFY(!m_pageState->isLoading());
        QVERIFY(!m_state->loadError());
        // In order: rows, TRX sum, USDT sum, available wallets. 0.1 + 0.2 + 0 gives 0.30, 100.00 +
        // 5 + 0 gives 105.00, and wallet 2 is the one AVAILABLE. The first figure counts the three
        // rows, not the total of 23.
        QCOMPARE(m_state->statisticTexts(), (QStringList{u"3"_qs, u"0.30 TRX"_qs, u"105.00 USDT"_qs, u"1"_qs}));
        // FROZEN has no text of its own: the row is kept and its status reads as unknown.
        QCOMPARE(AdminColdWalletState::statusText(m_state->rows().at(2).status), l10n::catalogue().unknown());
    }

    // The sums are kept for a minute of the clock; the count is always the rows'.
    void theSumsAreKeptForAMinute()
    {
        QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
        // The clock reads now by reference, so moving the variable moves the state's time and the
        // test need not wait.
        m_state->setStatClock([&now] { return now; });
        QVERIFY(load());
        // Reading the texts here makes the state work out its sums, so the next load has something
        // to drop while the clock stands still.
        QCOMPARE(m_state->statisticTexts().at(1), u"0.30 TRX"_qs);
        m_server.onJson("GET", "/cold-wallet", coldStatePage({coldStateWallet(4, "AVAILABLE", "7", "1")}, 1));
        QVERIFY(load());
        // A load drops them.
        QCOMPARE(m_state->statisticTexts(), (QStringList{u"1"_qs, u"7.00 TRX"_qs, u"1.00 USDT"_qs, u"1"_qs}));
        // 59 seconds is still within the minute, and no load came between.
        now = now.addSecs(59);
        QCOMPARE(m_state->statisticTexts().at(1), u"7.00 TRX"_qs);
    }

    void aMissingDataIsAnEmptyPage()
    {
        // A full page first, so that the empty rows below are the second answer's doing and not
        // merely how a new state starts.
        QVERIFY(load());
        m_server.onJson("GET", "/cold-wallet", R"({"success":true})");
        QVERIFY(load());
        QVERIFY(m_state->rows().isEmpty());
        QCOMPARE(m_pageState->totalCount(), 23); // no total given, none changed
        // Empty sums still carry two decimals and their unit.
        QCOMPARE(m_state->statisticTexts(), (QStringList{u"0"_qs, u"0.00 TRX"_qs, u"0.00 USDT"_qs, u"0"_qs}));
    }

    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words");
        const auto &l = l10n::catalogue();
        // A message in the error's JSON body is used as it is.
        QTest::newRow("the server's words") << 500 << QByteArray(R"({"message":"down"})") << u"down"_qs;
        // A body that is not JSON has no message to give, so the general words to try later take
        // its place.
        QTest::newRow("no words") << 502 << QByteArray("<html>Bad gateway</html>") << l.pleaseTryAgainLater();
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        // Gives the state rows, so that the failure has something to leave in place.
        QVERIFY(load());
        m_server.onJson("GET", "/cold-wallet", body, status);
        QSignalSpy failed(m_state.get(), &AdminColdWalletState::loadFailed);

        // Still true after a 500 or 502: the failure is told by the signal and loadError(), not by
        // the task.
        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        QCOMPARE(m_state->loadError(), std::optional<QString>(l10n::catalogue().adminColdWalletLoadFailed(words)));
        // The rows of the earlier load stay on a failure.
        QCOMPARE(m_state->rows().size(), 3);
        QVERIFY(!m_pageState->isLoading());
        // The next answer clears it.
        m_server.onJson("GET", "/cold-wallet", coldStatePage({}, 0));
        QVERIFY(load());
        QVERIFY(!m_state->loadError());
    }

    // Delete and release read the envelope; a done one, and a release the envelope refused, read the list again.
    void anActionReadsTheEnvelope_data()
    {
        QTest::addColumn<bool>("release");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        // done and reloads are separate columns because they can differ: a release refused by the
        // envelope is not done and yet reads the list again.
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("reloads");
        const auto &l = l10n::catalogue();
        const QByteArray wallet = coldStateWallet(1, "AVAILABLE", "0", "0");
        QTest::newRow("delete done") << false << 200 << coldStateEnvelope(true, "\"ok\"") << l.adminColdWalletDeleted()
                                     << true << true;
        // For a delete the 204 is enough, with no envelope to confirm it.
        QTest::newRow("delete without body")
            << false << 204 << QByteArray() << l.adminColdWalletDeleted() << true << true;
        // The HTTP status is 200, so only the envelope's success tells of the refusal. Its message
        // goes into the text, and the list is not read again.
        QTest::newRow("delete refused by the envelope")
            << false << 200 << coldStateEnvelope(false, "null") << l.adminColdWalletDeleteFailed(u"wallet busy"_qs)
            << false << false;
        QTest::newRow("delete failed") << false << 500 << QByteArray(R"({"message":"locked"})")
                                       << l.adminColdWalletDeleteFailed(u"locked"_qs) << false << false;
        QTest::newRow("release done") << true << 200 << coldStateEnvelope(true, wallet) << l.adminColdWalletReleased()
                                      << true << true;
        // Unlike a delete, a release that brings no body back is not counted as done. It gets the
        // failure text without a reason, and the list is read again.
        QTest::newRow("release without body")
            << true << 204 << QByteArray() << l.adminColdWalletReleaseFailed() << false << true;
        QTest::newRow("release refused by the envelope")
            << true << 200 << coldStateEnvelope(false, "null")
            << l.adminColdWalletReleaseFailedWithError(u"wallet busy"_qs) << false << true;
        // An HTTP error does not lead to a reload, while a refusal inside a 200 envelope does.
        QTest::newRow("release failed") << true << 500 << QByteArray(R"({"message":"locked"})")
                                        << l.adminColdWalletReleaseFailedWithError(u"locked"_qs) << false << false;
    }

    void anActionReadsTheEnvelope()
    {
        QFETCH(bool, release);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(bool, done);
        QFETCH(bool, reloads);
        const QByteArray method = release ? "POST" : "DELETE";
        const QByteArray path = release ? "/cold-wallet/1/release" : "/cold-wallet/1";
        m_server.onJson(method, path, reply, status);

        // Only the chosen action is called. runTask() waits for that action, not for the reload it
        // may start.
        const auto outcome = runTask(release ? m_state->release(1) : m_state->remove(1));

        // Says that the task ended properly, a refused action included, and has to hold before
        // value is read. Whether the action succeeded is in done().
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->message, message);
        QCOMPARE(outcome.value->done(), done);
        QCOMPARE(requestCount(method, path), 1);
        // The list request may reach the server after the action has ended, so the count is waited
        // for.
        if (reloads)
            QTRY_COMPARE(loads(), 1);
        QTRY_VERIFY(!m_pageState->isLoading());
        // Counted again once loading is over: this finds a second reload, or one where none
        // belongs.
        QCOMPARE(loads(), reloads ? 1 : 0);
    }

    void aCreateSendsTheTrimmedAddress_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("done");
        const auto &l = l10n::catalogue();
        QTest::newRow("created") << 200 << coldStateEnvelope(true, coldStateWallet(9, "AVAILABLE", "0", "0"))
                                 << l.adminColdWalletCreateSuccess() << true;
        // The text is built from two parts, the name of the action and the server's message.
        QTest::newRow("refused by the envelope")
            << 200 << coldStateEnvelope(false, "null")
            << l.adminColdWalletSubmitFailed(l.adminColdWalletCreateAction(), u"wallet busy"_qs) << false;
        // A create without a body is not done, even though 204 is a success status.
        QTest::newRow("no body") << 204 << QByteArray() << l.adminColdWalletCreateFailed() << false;
        QTest::newRow("failed") << 500 << QByteArray(R"({"message":"taken"})")
                                << l.adminColdWalletSubmitFailed(l.adminColdWalletCreateAction(), u"taken"_qs) << false;
    }

    void aCreateSendsTheTrimmedAddress()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(bool, done);
        m_server.onJson("POST", "/cold-wallet", reply, status);

        // Two spaces before the address and one behind it; the body checked below must hold
        // neither.
        const auto outcome = runTask(
            m_state->create(u"  TQn9Y2khEsLJW1ChVWFMSMeRDow5KcbLSE "_qs, CreateColdWalletParamProtocolEnumEnum::TRC20));

        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->message, message);
        QCOMPARE(outcome.value->done(), done);
        QCOMPARE(requestCount("POST", "/cold-wallet"), 1);
        // The log was cleared in init() and nothing was loaded since, so its first request is the
        // POST; the list is read only after it.
        const api::Json body = api::parseJson(m_server.requests().first().body);
        QCOMPARE(QString::fromStdString(body["address"].get<std::string>()), u"TQn9Y2khEsLJW1ChVWFMSMeRDow5KcbLSE"_qs);
        QCOMPARE(QString::fromStdString(body["protocolEnum"].get<std::string>()), u"TRC20"_qs);
        if (done)
            QTRY_COMPARE(loads(), 1);
        QTRY_VERIFY(!m_pageState->isLoading());
        QCOMPARE(loads(), done ? 1 : 0);
    }

    // The one status change the server has is a release of a wallet in use; any other sends nothing.
    void aStatusChoiceLeadsToItsStep_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QString>("chosen");
        // Kept as int, since a test column of the enum's own type would need that type declared to
        // Qt's meta-type system.
        QTest::addColumn<int>("step");
        // An empty string stands for no choice here and becomes nullopt in the test.
        QTest::newRow("none chosen") << QByteArray("IN_USE") << QString() << int(ColdWalletStatusStep::nothing);
        QTest::newRow("the current one") << QByteArray("IN_USE") << u"IN_USE"_qs << int(ColdWalletStatusStep::nothing);
        QTest::newRow("in use to available")
            << QByteArray("IN_USE") << u"AVAILABLE"_qs << int(ColdWalletStatusStep::release);
        QTest::newRow("in use to maintenance")
            << QByteArray("IN_USE") << u"MAINTENANCE"_qs << int(ColdWalletStatusStep::unavailable);
        // The same choice that releases a wallet in use is unavailable here: the current status
        // decides as well as the chosen one.
        QTest::newRow("frozen to available")
            << QByteArray("FROZEN") << u"AVAILABLE"_qs << int(ColdWalletStatusStep::unavailable);
    }

    void aStatusChoiceLeadsToItsStep()
    {
        QFETCH(QByteArray, current);
        QFETCH(QString, chosen);
        QFETCH(int, step);
        // The wallet comes in through a load, so the step is judged on a row as the state reads
        // it, with the unknown FROZEN among the cases.
        m_server.onJson("GET", "/cold-wallet", coldStatePage({coldStateWallet(1, current, "0", "0")}, 1));
        QVERIFY(load());
        QCOMPARE(m_state->rows().size(), 1);
        const std::optional<QString> choice = chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
        QCOMPARE(int(AdminColdWalletState::statusStep(m_state->rows().first(), choice)), step);
    }

    void whatTheServerCannotDoSendsNothingAndReads()
    {
        const auto &l = l10n::catalogue();
        // The result is there at once, not as a task; the reload is started beside it, hence the
        // waiting count below.
        const ColdWalletResult edit = m_state->unavailableEdit();
        QCOMPARE(edit.kind, ColdWalletResult::Kind::info);
        QCOMPARE(edit.message, l.adminColdWalletEditUnavailable());
        QTRY_COMPARE(loads(), 1);
        // The first reload ends before the second call, so the two reads are counted one after the
        // other.
        QTRY_VERIFY(!m_pageState->isLoading());
        const ColdWalletResult status = m_state->unavailableStatusChange();
        QCOMPARE(status.kind, ColdWalletResult::Kind::info);
        QCOMPARE(status.message, l.adminColdWalletStatusChangeUnavailable());
        QTRY_COMPARE(loads(), 2);
        // Both requests in the log are the list reads counted above, so no change was sent to the
        // server.
        QCOMPARE(int(m_server.requests().size()), 2);
    }
};

// Runs on a QCoreApplication: the sockets and waits need an event loop, but no display.
QTEST_GUILESS_MAIN(AdminColdWalletStateTest)
#include "tst_admin_cold_wallet_state.moc"
