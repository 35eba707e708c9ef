// The slot bet records page's state without its widgets, against the fake marketplace server over loopback: the
// ledger search a load sends, the slot rows kept from a mixed page, the type and date filters without a request,
// paging by the server's total, the reset, a failed load told in words, and an older load dropped by a newer one.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/games/slot_bet_records_state.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/api_client.h"

#include "localizations_scope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace porlu;
using porlu::features::admin::SlotBetRecordsState;
using porlu::test::CannedReply;
using porlu::test::runTask;

namespace {

const QByteArray kSlotStateLedger = "/transactions/admin/search";

// Builds a local time in January 2026, at noon unless told otherwise. The day edges that the
// filters are compared with are local too, so the expected rows do not depend on the machine's
// time zone.
QDateTime slotStateDay(int d, int h = 12, int m = 0, int s = 0)
{
    return QDateTime(QDate(2026, 1, d), QTime(h, m, s));
}

// Without a creation time the createdAt key is left out altogether rather than sent as null. A
// given time goes out as UTC in whole seconds, which is why the tests work with 23:59:59 and no
// milliseconds.
QJsonObject slotStateRow(qint64 id, const QString &type, std::optional<QDateTime> created)
{
    QJsonObject row{{"id", id},    {"userId", 1006},      {"currency", "USDT"}, {"type", type},
                    {"amount", 5}, {"beforeAmount", 100}, {"afterAmount", 95}};
    if (created)
        row.insert("createdAt", created->toUTC().toString(Qt::ISODate));
    return row;
}

// Twenty rows of which three are slot rows: a stake on the 4th, a win on the 5th's last second, a stake without time.
QByteArray slotStateMixed(qint64 total)
{
    // The 17 other rows get the ids 100 to 116 and with the three slot rows fill one page of 20.
    // The total is independent of the rows: 57 means three pages, 40 exactly two.
    QJsonArray rows;
    for (int at = 0; at < 17; ++at)
        rows.append(slotStateRow(100 + at, at % 2 ? u"DEPOSIT"_qs : u"WITHDRAW"_qs, slotStateDay(3)));
    // The slot rows stand in the page as 201, 202, 203, which is not newest first, so an expected
    // 202, 201, 203 shows that the state sorts them itself.
    rows.append(slotStateRow(201, u"SLOT_BET"_qs, slotStateDay(4, 10)));
    rows.append(slotStateRow(202, u"SLOT_WIN"_qs, slotStateDay(5, 23, 59, 59)));
    rows.append(slotStateRow(203, u"SLOT_BET"_qs, std::nullopt));
    return QJsonDocument(QJsonObject{{"content", rows}, {"totalElements", total}}).toJson(QJsonDocument::Compact);
}

// A page of one win whose id the caller picks, so that a test can tell this answer from the mixed
// page by the shown id alone.
QByteArray slotStateOne(qint64 id, qint64 total)
{
    const QJsonArray rows{slotStateRow(id, u"SLOT_WIN"_qs, slotStateDay(6))};
    return QJsonDocument(QJsonObject{{"content", rows}, {"totalElements", total}}).toJson(QJsonDocument::Compact);
}

} // namespace

// The server lives for the whole run, while client, API and state are rebuilt for each test and
// data row. Requests are therefore counted from the start of the current test, including its first
// load.
class SlotBetRecordsStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // The API is built on the client and the state on the API. Declared in this order, they are
    // also destroyed from the state backwards, should cleanup() stop early.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::DefaultApi> m_api;
    std::unique_ptr<SlotBetRecordsState> m_state;

    // Filters the server's log by method and path, so the counts in the tests cover ledger
    // searches and no other request.
    QList<test::RecordedRequest> searches() const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_server.requests()) {
            if (request.method == "POST" && request.path == kSlotStateLedger)
                found.append(request);
        }
        return found;
    }
    // Needs at least one recorded search, since last() may not be called on an empty list.
    QJsonObject lastSearch() const { return QJsonDocument::fromJson(searches().last().body).object(); }
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const api::Transaction &row : m_state->shownRows())
            ids.append(row.id);
        return ids;
    }
    // True means that the task ran to its end, not that the server agreed:
    // aFailedLoadIsToldInWords gets true for a 500 as well and reads the failure from errorText().
    bool load() { return runTask(m_state->load()).ok(); }
    // Waits for a load started unawaited.
    bool settled(int searchesAfter)
    {
        // The number is the total since init(), not an increase, and must match exactly, so an
        // unexpected extra search fails the wait. The count alone would pass while the answer is
        // still on its way, hence the second condition.
        return porlu::test::waitFor([&] { return searches().size() == searchesAfter && !m_state->isLoading(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        // The expected error texts are the Chinese ones, so the locale is fixed before the first
        // state exists.
        l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
    }

    void init()
    {
        // The server outlives the tests, so replies and requests of the previous test must go
        // before the default answer is set. Tests that need another total replace that answer
        // themselves.
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("POST", kSlotStateLedger, slotStateMixed(57));
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::DefaultApi>(*m_client);
        m_state = std::make_unique<SlotBetRecordsState>(*m_api);
    }

    void cleanup()
    {
        // A test that stopped halfway may leave a load waiting for a held reply. Releasing it
        // first lets the load finish, and only then are state, API and client taken down, each
        // before the object it was built on.
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!m_state->isLoading());
        m_state.reset();
        m_api.reset();
        m_client.reset();
    }

    // A member id that is not a whole number searches every member.
    void aLoadSendsThePageAndMember_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QJsonValue>("userId");
        // Undefined stands for a search that names no member. It is what QJsonObject::value()
        // returns for a missing key, so the comparison needs no separate flag.
        QTest::newRow("none") << QString() << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("whole") << u"1006"_qs << QJsonValue(1006);
        QTest::newRow("with a letter") << u"10a6"_qs << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("a fraction") << u"10.5"_qs << QJsonValue(QJsonValue::Undefined);
    }

    void aLoadSendsThePageAndMember()
    {
        QFETCH(QString, typed);
        QFETCH(QJsonValue, userId);
        m_state->setMemberText(typed);
        // The spy starts after the member text is set, so a signal from that setter cannot enter
        // the count of two below.
        QSignalSpy changed(m_state.get(), &SlotBetRecordsState::changed);

        QVERIFY(load());

        QCOMPARE(searches().size(), 1);
        const QJsonObject body = lastSearch();
        QCOMPARE(body.value("page").toInt(), 1);
        QCOMPARE(body.value("size").toInt(), 20);
        QCOMPARE(body.value("token").toString(), u"USDT"_qs);
        const QJsonValue sent = body.value("userId");
        // A userId sent as null counts the same as one left out; both mean every member.
        QCOMPARE(sent.isNull() ? QJsonValue(QJsonValue::Undefined) : sent, userId);
        // One when it begins, one when its answer shows.
        QCOMPARE(changed.size(), 2);
        // All 20 received rows are kept and the total stays the server's 57, although just three
        // rows are shown.
        QCOMPARE(m_state->serverRows().size(), 20);
        QCOMPARE(m_state->totalCount(), 57);
        // Newest first, the row without a time last.
        QCOMPARE(shownIds(), (QList<qint64>{202, 201, 203}));
        QVERIFY(!m_state->errorText());
        QVERIFY(!m_state->isLoading());
    }

    // The filters work on the received page: each shows its rows at once and sends nothing.
    void theTypeAndDatesFilterWithoutARequest_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("startDay"); // 0: none
        QTest::addColumn<int>("endDay");   // 0: none
        QTest::addColumn<QList<qint64>>("shown");
        QTest::newRow("every slot row") << SlotBetRecordsState::kAllTypes << 0 << 0 << QList<qint64>{202, 201, 203};
        QTest::newRow("wins") << SlotBetRecordsState::kSlotWin << 0 << 0 << QList<qint64>{202};
        QTest::newRow("stakes") << SlotBetRecordsState::kSlotBet << 0 << 0 << QList<qint64>{201, 203};
        // The win 202 lies at 23:59:59 on the 5th, so this row fails if the end day stops at
        // midnight or at any earlier second.
        QTest::newRow("up to the 5th's last second")
            << SlotBetRecordsState::kAllTypes << 0 << 5 << QList<qint64>{202, 201, 203};
        // Row 203 has no time and passes every date bound. Here the end of the 4th removes 202 and
        // leaves 201 and 203.
        QTest::newRow("up to the 4th") << SlotBetRecordsState::kAllTypes << 0 << 4 << QList<qint64>{201, 203};
        QTest::newRow("from the 5th") << SlotBetRecordsState::kAllTypes << 5 << 0 << QList<qint64>{202, 203};
        // Both filters at once: 201 is a stake but of the 4th, 202 is of the 5th but a win, so the
        // stake without a time is what remains.
        QTest::newRow("stakes of the 5th") << SlotBetRecordsState::kSlotBet << 5 << 5 << QList<qint64>{203};
    }

    void theTypeAndDatesFilterWithoutARequest()
    {
        QFETCH(QString, type);
        QFETCH(int, startDay);
        QFETCH(int, endDay);
        QFETCH(QList<qint64>, shown);
        QVERIFY(load());
        // Created after the load, whose own two signals would otherwise be counted.
        QSignalSpy changed(m_state.get(), &SlotBetRecordsState::changed);

        m_state->setTypeFilter(type);
        if (startDay)
            m_state->setStartDay(QDate(2026, 1, startDay));
        if (endDay)
            m_state->setEndDay(QDate(2026, 1, endDay));

        QCOMPARE(shownIds(), shown);
        // One signal for each setter called, also when the type is set to kAllTypes. For the
        // stakes of the 5th that makes 1 + 1 + 1 = 3.
        QCOMPARE(changed.size(), 1 + (startDay ? 1 : 0) + (endDay ? 1 : 0));
        // A chosen day is widened to its full length: the start becomes 00:00:00 and the end
        // 23:59:59 of that day.
        if (startDay)
            QCOMPARE(m_state->startDate(), std::optional<QDateTime>(slotStateDay(startDay, 0)));
        if (endDay)
            QCOMPARE(m_state->endDate(), std::optional<QDateTime>(slotStateDay(endDay, 23, 59, 59)));
        QCOMPARE(m_state->serverRows().size(), 20);
        QCOMPARE(searches().size(), 1);
    }

    void pagingFollowsTheServerTotal()
    {
        // With 20 rows a page, 40 makes exactly two pages. On page 2 the 2 × 20 rows reach the
        // total, so a next page offered there would be an off-by-one.
        m_server.onJson("POST", kSlotStateLedger, slotStateMixed(40));
        QVERIFY(load());
        QVERIFY(!m_state->hasPreviousPage());
        QVERIFY(m_state->hasNextPage());
        // Nothing before the first page.
        m_state->previousPage();
        QCOMPARE(searches().size(), 1);

        // Paging starts its load and returns at once, so settled() has to wait for the answer
        // before page and request are checked.
        m_state->nextPage();
        QVERIFY(settled(2));
        QCOMPARE(lastSearch().value("page").toInt(), 2);
        QCOMPARE(m_state->pageNumber(), 2);
        QVERIFY(!m_state->hasNextPage());
        // Nothing past the last page.
        m_state->nextPage();
        QCOMPARE(searches().size(), 2);

        m_state->previousPage();
        QVERIFY(settled(3));
        QCOMPARE(lastSearch().value("page").toInt(), 1);
        QCOMPARE(m_state->pageNumber(), 1);
    }

    // No paging while a load runs.
    void aRunningLoadHoldsThePager()
    {
        m_server.onJson("POST", kSlotStateLedger, slotStateMixed(40));
        QVERIFY(load());
        m_server.on("POST", kSlotStateLedger, CannedReply{.body = slotStateMixed(40), .held = true});
        m_state->reload();
        // Waiting until the server holds the reply makes sure that the reload is really under way
        // when the pager is tested.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_state->isLoading());
        // Page 1 of 2 would have a next page; it is denied just because the load is running, and
        // returns once the answer is in.
        QVERIFY(!m_state->hasNextPage());
        m_state->nextPage();
        QCOMPARE(m_state->pageNumber(), 1);
        m_server.releaseHeldReplies();
        // Two searches are the first load and the reload. Had nextPage() sent one in between, the
        // count would be three and the wait would fail.
        QVERIFY(settled(2));
        QVERIFY(m_state->hasNextPage());
    }

    void aSearchAndAResetStartAtTheFirstPage()
    {
        m_server.onJson("POST", kSlotStateLedger, slotStateMixed(40));
        QVERIFY(load());
        // Leaves page 1 first, since otherwise a search that kept the current page would pass as
        // well.
        m_state->nextPage();
        QVERIFY(settled(2));
        m_state->setMemberText(u"1006"_qs);
        m_state->search();
        QVERIFY(settled(3));
        QCOMPARE(lastSearch().value("page").toInt(), 1);
        QCOMPARE(lastSearch().value("userId").toInt(), 1006);

        m_state->nextPage();
        QVERIFY(settled(4));
        m_state->setTypeFilter(SlotBetRecordsState::kSlotBet);
        m_state->setStartDay(QDate(2026, 1, 5));
        // The reset sends its own load, the fifth search. The filters set before it would hide 202
        // by type and 201 by date, so the full list at the end shows that both were cleared.
        m_state->reset();
        QVERIFY(settled(5));
        const QJsonObject body = lastSearch();
        QCOMPARE(body.value("page").toInt(), 1);
        QVERIFY(!body.contains("userId") || body.value("userId").isNull());
        QVERIFY(m_state->memberText().isEmpty());
        QVERIFY(!m_state->startDate() && !m_state->endDate());
        QCOMPARE(m_state->typeFilter(), SlotBetRecordsState::kAllTypes);
        QCOMPARE(shownIds(), (QList<qint64>{202, 201, 203}));
    }

    // A failure keeps the rows and total and says why in words, never the program's.
    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("the server's words")
            << 500 << QByteArray(R"({"message":"ledger down"})") << u"載入 Slot 投注記錄失敗: ledger down"_qs;
        // When the answer has both fields, details wins over message.
        QTest::newRow("the server's details") << 500 << QByteArray(R"({"message":"x","details":"ledger is closing"})")
                                              << u"載入 Slot 投注記錄失敗: ledger is closing"_qs;
        QTest::newRow("no words") << 502 << QByteArray("<html>Bad gateway</html>") << u"載入 Slot 投注記錄失敗"_qs;
        // Status 200 is not enough: content that is an object counts as a failed load, and its
        // total of 9 must not replace the 57.
        QTest::newRow("content that is no list")
            << 200 << QByteArray(R"({"totalElements":9,"content":{"id":1}})") << u"載入 Slot 投注記錄失敗"_qs;
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // A good load first, so that there are rows and a total for the failure to leave alone.
        QVERIFY(load());
        m_server.onJson("POST", kSlotStateLedger, body, status);

        QVERIFY(load());

        QCOMPARE(m_state->errorText(), std::optional<QString>(error));
        QCOMPARE(shownIds(), (QList<qint64>{202, 201, 203}));
        QCOMPARE(m_state->totalCount(), 57);
        QVERIFY(!m_state->isLoading());

        // The next load clears it.
        m_server.onJson("POST", kSlotStateLedger, slotStateOne(5, 1));
        QVERIFY(load());
        QVERIFY(!m_state->errorText());
        QCOMPARE(shownIds(), QList<qint64>{5});
    }

    void aNewerLoadDropsTheOlderAnswer()
    {
        // Removes the default answer of init(), so the queue decides: the first search gets the
        // held page, the second the single row at once.
        m_server.clearReplies();
        m_server.enqueue("POST", kSlotStateLedger, CannedReply{.body = slotStateMixed(57), .held = true});
        m_server.enqueue("POST", kSlotStateLedger, CannedReply{.body = slotStateOne(9, 1)});
        // The load starts without being awaited, as the held reply shows. The task is kept so that
        // it can be run to its end after the newer one.
        auto older = m_state->load();
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_state->isLoading());

        QVERIFY(load());
        QCOMPARE(shownIds(), QList<qint64>{9});
        m_server.releaseHeldReplies();
        const auto outcome = runTask(std::move(older));
        // Checks that the overtaken load ends rather than hangs. The lines after it check that its
        // 20 rows and its total of 57 replaced nothing.
        QVERIFY(outcome.finished);

        QCOMPARE(shownIds(), QList<qint64>{9});
        QCOMPARE(m_state->serverRows().size(), 1);
        QCOMPARE(m_state->totalCount(), 1);
        QVERIFY(!m_state->isLoading());
    }
};

// The state has no widgets, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(SlotBetRecordsStateTest)
#include "tst_slot_bet_records_state.moc"
