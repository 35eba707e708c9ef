// The slot revenue page against the fake marketplace server with a fixed clock: the first load's range, the
// game id only when typed, picked dates, version aggregates and deltas over three versions in mixed order,
// base and target changes, a single version, one tab failing beside the other, an unreadable row, and the
// deviation and delta colours at their edges.
#include "../dashboard/dashboard_test_support.h"
#include "admin_test_support.h"

#include "features/admin/games/slot_revenue_page.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::core::DecimalAmount;
using porlu::test::AdminHarness;
using porlu::test::AnsweringDayPicker;
using porlu::test::DashboardErrors;
using porlu::test::dashboardJson;
using porlu::test::dashboardQueryValue;

namespace {

// The two tabs load from separate paths, so a test can answer one well and fail the other. Both
// paths need an answer registered before the page opens, as the first load starts by itself.
const QByteArray kRevenue = "/slot/revenue";
const QByteArray kByVersion = "/slot/revenue/by-version";
// Local time, as the page reads its clock.
const QDateTime kRevenueNow(QDate(2026, 3, 10), QTime(15, 30));

// Builds one row as the server would send it. Without a version or a theoretical rate the key is
// left out of the object rather than sent as null. The actual rate defaults to 96.0 whatever bet
// and payout are, so a total recomputed from the amounts can be told apart from one copied out of
// the rows.
Json revenueRow(std::optional<qint64> version, double bet, double payout, qint64 rounds, qint64 wins,
                std::optional<double> theoretical = 95.0, double actual = 96.0)
{
    Json row = Json::object();
    row["gameId"] = "lantern_reel";
    row["startTime"] = "2026-03-03T07:30:00Z";
    row["endTime"] = "2026-03-10T07:30:00Z";
    if (version)
        row["paytableVersion"] = *version;
    if (theoretical)
        row["theoreticalRtpPct"] = *theoretical;
    row["totalRounds"] = rounds;
    row["winRounds"] = wins;
    // Fixed whatever the counts are: version 5 below expects 30.0 from 60 wins in 200 rounds,
    // which neither copying nor averaging 30.5 could give.
    row["winRatePct"] = 30.5;
    row["totalBet"] = bet;
    row["totalPayout"] = payout;
    row["grossRevenue"] = bet - payout;
    row["actualRtpPct"] = actual;
    return row;
}

// Keeps the rows in the order given, which the mixed-order test depends on.
Json slotRevenuePageRowsOf(std::initializer_list<Json> rows)
{
    Json list = Json::array();
    for (const Json &row : rows)
        list.push_back(row);
    return list;
}

} // namespace

// Harness, error recorder and day picker last for the whole run, while the page is made anew by
// the tests that need one. The page holds a pointer to the picker, and m_page is declared last so
// that it is destroyed first.
class SlotRevenuePageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    DashboardErrors m_errors;
    AnsweringDayPicker m_picker;
    std::unique_ptr<SlotRevenuePage> m_page;

    // Starts the first load, so the server's answers must be in place before the call. The page
    // belongs to m_page: the returned pointer ends with the next openPage or with cleanup. Showing
    // it matters, since isVisible is false for any child of a hidden window.
    SlotRevenuePage *openPage(int width = 1200)
    {
        m_page = std::make_unique<SlotRevenuePage>(SlotRevenueServices{.slot = m_h.locator().get<porlu::api::SlotApi>(),
                                                                       .dayPicker = &m_picker,
                                                                       .now = [] { return kRevenueNow; }});
        m_page->resize(width, 1000);
        m_page->show();
        return m_page.get();
    }
    // Returns a copy of the matching requests at this moment, in the server's order, so last() is
    // the newest. A waiting check has to call it again on each try rather than keep one result.
    // The method is not compared.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    // Clicks Search and returns once that load is over. The count is taken before the click
    // because earlier requests stay in the list. Waiting for the new request comes first:
    // isLoading alone could still be false from the load before and end the wait too early.
    void search()
    {
        const int before = int(requestsTo(kRevenue).size());
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"slotRevenueSearch"_qs), Qt::LeftButton);
        QTRY_COMPARE(int(requestsTo(kRevenue).size()), before + 1);
        QTRY_VERIFY(!m_page->isLoading());
    }
    // The texts come in the order the labels are found: RTP, win rate, bets, payout, profit. The
    // list is empty when there is no second version to compare with.
    QStringList deltaTexts() const
    {
        QStringList texts;
        for (QLabel *label : m_page->findChildren<QLabel *>(u"slotRevenueDelta"_qs))
            texts.append(label->text());
        return texts;
    }
    // The combo must exist, since a wrong name would give a null pointer here.
    QStringList comboTexts(const QString &name) const
    {
        QStringList texts;
        auto *combo = m_page->findChild<QComboBox *>(name);
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }

private Q_SLOTS:
    // The presenter is global and points into this object, so cleanupTestCase takes it back before
    // the object goes.
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        porlu::core::ErrorDisplayHelper::setPresenter(&m_errors);
    }
    // Picks and errors are cleared so that value(0) and the list sizes in a test count from its
    // own start. Resetting the answer makes a pick cancelled until a test sets a day.
    void init()
    {
        QVERIFY(m_h.start());
        m_errors.errors.clear();
        m_picker.asked.clear();
        m_picker.answer.reset();
    }
    // Runs after a failed test too, so a dark theme set by renders does not carry over. The page
    // goes before the server stops, so no page is left to call a stopped server.
    void cleanup()
    {
        m_page.reset();
        AdminHarness::useTheme(false);
        m_h.stop();
    }
    void cleanupTestCase() { porlu::core::ErrorDisplayHelper::setPresenter(nullptr); }

    void firstLoadRangeAndTypedGame()
    {
        m_h.server.onJson("GET", kRevenue, "[]");
        m_h.server.onJson("GET", kByVersion, "[]");
        openPage();
        QTRY_COMPARE(requestsTo(kRevenue).size(), 1);
        QTRY_COMPARE(requestsTo(kByVersion).size(), 1);
        QTRY_VERIFY(!m_page->isLoading());
        for (const auto &request : {requestsTo(kRevenue)[0], requestsTo(kByVersion)[0]}) {
            // 604800 seconds are 7 × 24 hours. The text is parsed and compared as a point in time,
            // so the result does not depend on the time zone of the machine running the test.
            QCOMPARE(QDateTime::fromString(*dashboardQueryValue(request.query, u"startTime"_qs), Qt::ISODateWithMs),
                     kRevenueNow.addSecs(-604800).toUTC());
            QCOMPARE(QDateTime::fromString(*dashboardQueryValue(request.query, u"endTime"_qs), Qt::ISODateWithMs),
                     kRevenueNow.toUTC());
            QVERIFY(!dashboardQueryValue(request.query, u"gameId"_qs));
        }
        QCOMPARE(m_page->findChild<QLabel *>(u"slotRevenueOverviewMessage"_qs)->text(), u"No earnings data"_qs);
        // The row exists but stays hidden while there is no version to choose.
        QVERIFY(!m_page->findChild<QWidget *>(u"slotRevenueVersionRow"_qs)->isVisible());

        // Picked days run from 00:00:00 to 23:59:59 local time; a cancelled pick changes nothing.
        m_picker.answer = QDate(2026, 3, 1);
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"slotRevenueStart"_qs), Qt::LeftButton);
        QTRY_COMPARE(m_page->start(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // The picker is offered days from the start of 2024 up to one day after the fixed clock's
        // 10 March.
        QCOMPARE(m_picker.asked.value(0).earliest, QDate(2024, 1, 1));
        QCOMPARE(m_picker.asked.value(0).latest, QDate(2026, 3, 11));
        m_picker.answer = QDate(2026, 3, 5);
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"slotRevenueEnd"_qs), Qt::LeftButton);
        QTRY_COMPARE(m_page->end(), QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)));
        m_picker.answer.reset();
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"slotRevenueEnd"_qs), Qt::LeftButton);
        // Waiting for the third question proves the picker was really asked. Without it the
        // unchanged end below would also pass if the click had done nothing.
        QTRY_COMPARE(m_picker.asked.size(), 3);
        QCOMPARE(m_page->end(), QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)));
        QCOMPARE(requestsTo(kRevenue).size(), 1); // a date change does not reload by itself

        // The blanks around the id must be gone from the request checked below.
        QTest::keyClicks(m_page->findChild<QLineEdit *>(u"slotRevenueGameId"_qs), u"  lantern_reel "_qs);
        search();
        const auto request = requestsTo(kByVersion).last();
        QCOMPARE(dashboardQueryValue(request.query, u"gameId"_qs), std::optional<QString>(u"lantern_reel"_qs));
        QCOMPARE(QDateTime::fromString(*dashboardQueryValue(request.query, u"endTime"_qs), Qt::ISODateWithMs),
                 QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)).toUTC());
        QCOMPARE(QDateTime::fromString(*dashboardQueryValue(request.query, u"startTime"_qs), Qt::ISODateWithMs),
                 QDateTime(QDate(2026, 3, 1), QTime(0, 0)).toUTC());
    }

    void threeVersionsInMixedOrder()
    {
        m_h.server.onJson("GET", kRevenue,
                          dashboardJson(slotRevenuePageRowsOf({revenueRow(std::nullopt, 1500, 1400, 100, 30)})));
        // Version 5 over two rows, 3 and 4 once each; one row without a version.
        m_h.server.onJson(
            "GET", kByVersion,
            dashboardJson(slotRevenuePageRowsOf({revenueRow(5, 1000, 900, 100, 40), revenueRow(3, 800, 820, 50, 10),
                                                 revenueRow(4, 600, 570, 60, 15), revenueRow(5, 500.5, 480, 100, 20),
                                                 revenueRow(std::nullopt, 10, 5, 1, 1)})));
        openPage();
        QTRY_VERIFY(m_page->baseVersion().has_value());
        QTRY_VERIFY(!m_page->isLoading());
        // Newest first and without repeats: the two rows of version 5 give one entry, and the row
        // without a version gives none.
        QCOMPARE(slotAvailableVersions(m_page->byVersionRows()), (QList<qint64>{5, 4, 3}));
        // The newest version becomes the base and the next one the target, though the server sent
        // 5, 3, 4, 5.
        QCOMPARE(m_page->baseVersion(), std::optional<qint64>(5));
        QCOMPARE(m_page->targetVersion(), std::optional<qint64>(4));
        QCOMPARE(comboTexts(u"slotRevenueBase"_qs), (QStringList{u"v5"_qs, u"v4"_qs, u"v3"_qs}));
        // The base is left out of the target's choices, so a version cannot be compared with
        // itself.
        QCOMPARE(comboTexts(u"slotRevenueTarget"_qs), (QStringList{u"v4"_qs, u"v3"_qs}));

        const std::optional<VersionAggregate> five = slotAggregateVersion(m_page->byVersionRows(), 5);
        QVERIFY(five);
        // Sums of the two rows of version 5: bets 1000 + 500.5, payout 900 + 480, revenue 100 +
        // 20.5. Amounts are decimals, so they are compared exactly.
        QCOMPARE(five->totalBet, DecimalAmount::parse(u"1500.5").value());
        QCOMPARE(five->totalPayout, DecimalAmount(1380));
        QCOMPARE(five->grossRevenue, DecimalAmount::parse(u"120.5").value());
        // The rate comes from the sums, 1380 / 1500.5 × 100 = 91.9693, and not from the 96.0 in
        // the rows. Four decimals are compared because this one is a floating-point number.
        QCOMPARE(QString::number(five->actualRtp, 'f', 4), QString::number(1380 / 1500.5 * 100, 'f', 4));
        // (40 + 20) wins in (100 + 100) rounds.
        QCOMPARE(five->winRate, 30.0);
        // A version without rows gives no aggregate rather than one full of zeros. No chosen
        // version gives none either, even though one of the rows has no version and could be taken
        // for a match.
        QVERIFY(!slotAggregateVersion(m_page->byVersionRows(), 9));
        QVERIFY(!slotAggregateVersion(m_page->byVersionRows(), std::nullopt));

        // v5 → v4: RTP 91.97 → 95.00, win rate 30 → 25, bets 1500.50 → 600, payout 1380 → 570, profit 120.50 → 30.
        QCOMPARE(deltaTexts(), (QStringList{u"Delta: +3.03%"_qs, u"Delta: -5.00%"_qs, u"Delta: -900.50"_qs,
                                            u"Delta: -810.00"_qs, u"Delta: -90.50"_qs}));
        auto *table = m_page->findChild<QTableWidget *>(u"slotRevenueVersionTable"_qs);
        QVERIFY(table);
        // Two rows of version 5 and one of version 4.
        QCOMPARE(table->rowCount(), 3); // compare-only: versions 5 and 4
        // The rows keep the server's order, 5, 4, 5, so the second row of version 5 comes last.
        // Sorted by version, row 2 would show 600 instead.
        QCOMPARE(table->item(0, 5)->text(), u"1000"_qs);
        QCOMPARE(table->item(2, 5)->text(), u"500.50"_qs);

        // Base 4 makes the target the newest other version; toggling compare-only shows every row.
        m_page->chooseBaseVersion(4);
        // The new base was the target until now, so the target has to move: of 5 and 3 it takes 5.
        QCOMPARE(m_page->targetVersion(), std::optional<qint64>(5));
        QCOMPARE(comboTexts(u"slotRevenueTarget"_qs), (QStringList{u"v5"_qs, u"v3"_qs}));
        // The same two versions with their sides changed, so the bets delta keeps its size and
        // changes its sign.
        QCOMPARE(deltaTexts().value(2), u"Delta: +900.50"_qs);
        auto *target = m_page->findChild<QComboBox *>(u"slotRevenueTarget"_qs);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand. Index 1 is v3 in the list checked above.
        target->setCurrentIndex(1);
        Q_EMIT target->activated(1);
        QCOMPARE(m_page->targetVersion(), std::optional<qint64>(3));
        // Versions 4 and 3 have one row each.
        QCOMPARE(m_page->filteredByVersionRows().size(), 2);
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"slotRevenueCompareOnly"_qs), Qt::LeftButton);
        // The row without a version is back as well, which no comparison would let through.
        QCOMPARE(m_page->filteredByVersionRows().size(), 5);
        // The table is looked up again, so the check does not lean on a pointer taken before the
        // rows changed.
        QCOMPARE(m_page->findChild<QTableWidget *>(u"slotRevenueVersionTable"_qs)->rowCount(), 5);
        QCOMPARE(requestsTo(kRevenue).size(), 1); // none of these reloads
    }

    void oneVersionOnly()
    {
        m_h.server.onJson("GET", kRevenue, "[]");
        m_h.server.onJson(
            "GET", kByVersion,
            dashboardJson(slotRevenuePageRowsOf({revenueRow(7, 100, 0, 0, 0), revenueRow(std::nullopt, 10, 5, 1, 1)})));
        openPage();
        QTRY_COMPARE(m_page->baseVersion(), std::optional<qint64>(7));
        QTRY_VERIFY(!m_page->isLoading());
        // With a single version there is nothing to compare, so neither a target nor any delta
        // label exists.
        QVERIFY(!m_page->targetVersion());
        QVERIFY(deltaTexts().isEmpty());
        // Without a target the filter still keeps the base's own row and drops the one without a
        // version.
        QCOMPARE(m_page->filteredByVersionRows().size(), 1);
        // No bets and no rounds: both rates are 0.
        const std::optional<VersionAggregate> seven = slotAggregateVersion(m_page->byVersionRows(), 7);
        // Version 7 has 0 rounds, so dividing wins by rounds would have no result.
        QCOMPARE(seven->winRate, 0.0);
        // Version 7 does have bets, so the case without bets needs a row of its own. It goes
        // straight from JSON to the aggregate, without a page: 0 paid on 0 bet gives a rate of 0.
        const auto noBets = slotAggregateVersion(
            porlu::api::SlotRevenueResponse::listFromJson(slotRevenuePageRowsOf({revenueRow(2, 0, 0, 10, 1)})), 2);
        QCOMPARE(noBets->actualRtp, 0.0);
    }

    // The first flag picks the tab that fails. The second picks how: a 500 from the server, or a
    // 200 whose list holds a row that cannot be read.
    void aFailingTabBesideAGoodOne_data()
    {
        QTest::addColumn<bool>("overviewFails");
        QTest::addColumn<bool>("missingField");
        QTest::newRow("by-version 500") << false << false;
        QTest::newRow("by-version row without totalBet") << false << true;
        QTest::newRow("overview 500") << true << false;
        QTest::newRow("overview row without totalBet") << true << true;
    }
    void aFailingTabBesideAGoodOne()
    {
        QFETCH(bool, overviewFails);
        QFETCH(bool, missingField);
        Json broken = revenueRow(3, 10, 5, 1, 1);
        broken.erase("totalBet");
        const QByteArray good = dashboardJson(slotRevenuePageRowsOf({revenueRow(3, 1500, 1400, 100, 30)}));
        // A readable row stands before the broken one, so the empty lists checked below prove that
        // one bad row fails the whole answer and that the good row is not kept.
        const QByteArray bad = dashboardJson(slotRevenuePageRowsOf({revenueRow(3, 1, 1, 1, 1), broken}));
        const int status = missingField ? 200 : 500;
        const QByteArray failing = missingField ? bad : QByteArray("{\"message\":\"down\"}");
        m_h.server.onJson("GET", kRevenue, overviewFails ? failing : good, overviewFails ? status : 200);
        m_h.server.onJson("GET", kByVersion, overviewFails ? good : failing, overviewFails ? 200 : status);
        openPage();
        QTRY_COMPARE(requestsTo(kByVersion).size(), 1);
        QTRY_VERIFY(!m_page->isLoading());
        if (overviewFails) {
            // The same general text is expected for the 500 and for the missing field.
            QCOMPARE(m_page->findChild<QLabel *>(u"slotRevenueOverviewMessage"_qs)->text(), u"載入失敗，請稍後再試"_qs);
            QVERIFY(m_page->overviewRows().isEmpty());
            QVERIFY(m_page->findChild<QTableWidget *>(u"slotRevenueVersionTable"_qs));
        } else {
            // This tab has its own text, again the same for both kinds of failure.
            QCOMPARE(m_page->findChild<QLabel *>(u"slotRevenueByVersionMessage"_qs)->text(),
                     u"載入失敗（部分欄位資料為 null，後端尚未支援）"_qs);
            QVERIFY(m_page->byVersionRows().isEmpty());
            // No rows means no versions, so no base is chosen.
            QVERIFY(!m_page->baseVersion());
            // The other tab is filled as usual. Bets are in column 4 here and in column 5 of the
            // version table.
            QCOMPARE(m_page->findChild<QTableWidget *>(u"slotRevenueOverviewTable"_qs)->item(0, 4)->text(), u"1500"_qs);
        }
        QVERIFY(m_errors.errors.isEmpty()); // no toast
    }

    // Each column as wide as its heading and values and 24 beside them: no value cut, and no last column
    // stretched over the table's free width.
    void columnsFitTheirContents_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("tab");
        QTest::newRow("overview") << u"slotRevenueOverviewTable"_qs << 0;
        QTest::newRow("versions") << u"slotRevenueVersionTable"_qs << 1;
    }
    void columnsFitTheirContents()
    {
        QFETCH(QString, table);
        QFETCH(int, tab);
        m_h.server.onJson("GET", kRevenue,
                          dashboardJson(slotRevenuePageRowsOf({revenueRow(std::nullopt, 12500, 11800.5, 900, 270)})));
        m_h.server.onJson("GET", kByVersion,
                          dashboardJson(slotRevenuePageRowsOf({revenueRow(3, 8000, 7700, 600, 190, 95.6, 96.25),
                                                               revenueRow(2, 4500, 4100.5, 300, 80, 93.1, 91.12)})));
        // Wide enough to leave free space beside the columns, which the last check of this test
        // needs.
        openPage(1400);
        QTRY_VERIFY(m_page->baseVersion().has_value());
        QTRY_VERIFY(!m_page->isLoading());
        m_page->findChild<QTabWidget *>(u"slotRevenueTabs"_qs)->setCurrentIndex(tab);
        QTableWidget *view = nullptr;
        // The assignment is part of the retried expression, so the lookup is repeated until the
        // table exists and view then points to it.
        QTRY_VERIFY((view = m_page->findChild<QTableWidget *>(table)));
        QTRY_VERIFY(view->isVisible());
        QHeaderView *header = view->horizontalHeader();
        QVERIFY(!header->stretchLastSection());
        int total = 0;
        for (int column = 0; column < view->columnCount(); ++column) {
            // sizeHintForColumn is protected in QTableView but public in its base class, hence the
            // cast. The call is virtual, so the table's own version still runs. The wider of
            // contents and heading counts, and 24 is added to it.
            const int natural =
                qMax(static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column), header->sectionSizeHint(column))
                + 24;
            QCOMPARE(header->sectionSize(column), natural);
            for (int row = 0; row < view->rowCount(); ++row) {
                const QTableWidgetItem *item = view->item(row, column);
                // An item without a font of its own returns a default QFont, not the one it is
                // drawn with, so the view's font is measured in that case.
                const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : view->font();
                QVERIFY2(QFontMetrics(font).horizontalAdvance(item->text()) < header->sectionSize(column),
                         qPrintable(item->text()));
            }
            total += header->sectionSize(column);
        }
        // The columns together leave the rest of a wide window empty rather than to the last one.
        QVERIFY(total < view->viewport()->width());
    }

    // The limits belong to the green range: from -3 to 3 is green, above is orange, below is red.
    // The steps of 0.01 beyond each limit fix the edge on both sides.
    void deviationColours_data()
    {
        QTest::addColumn<QString>("deviation");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("3") << u"3"_qs << QColor(0x4caf50);
        QTest::newRow("-3") << u"-3"_qs << QColor(0x4caf50);
        QTest::newRow("0") << u"0"_qs << QColor(0x4caf50);
        QTest::newRow("3.01") << u"3.01"_qs << QColor(0xff9800);
        QTest::newRow("-3.01") << u"-3.01"_qs << QColor(0xf44336);
        // The deviation that a row without a theoretical rate gets, as the next test shows.
        QTest::newRow("96.5") << u"96.5"_qs << QColor(0xff9800);
    }
    void deviationColours()
    {
        QFETCH(QString, deviation);
        QFETCH(QColor, colour);
        QCOMPARE(slotDeviationColour(DecimalAmount::parse(deviation).value()), colour);
    }

    void deviationOfARowWithoutTheoretical()
    {
        const auto rows = porlu::api::SlotRevenueResponse::listFromJson(slotRevenuePageRowsOf(
            {revenueRow(1, 10, 5, 1, 1, std::nullopt, 96.5), revenueRow(1, 10, 5, 1, 1, 95.5, 92.49)}));
        // A missing theoretical rate counts as 0, so the deviation is the whole actual rate, 96.5
        // - 0.
        QCOMPARE(slotRtpDeviation(rows[0]), DecimalAmount::parse(u"96.5").value());
        // 92.49 - 95.5 = -3.01, just below the green range.
        QCOMPARE(slotDeviationColour(slotRtpDeviation(rows[1])), QColor(0xf44336));
        // A missing amount is a dash, a whole one has no decimals, and any other is written with
        // two.
        QCOMPARE(slotRevenueFmt(std::nullopt), u"-"_qs);
        QCOMPARE(slotRevenueFmt(DecimalAmount(1500)), u"1500"_qs);
        QCOMPARE(slotRevenueFmt(DecimalAmount::parse(u"1500.5")), u"1500.50"_qs);
        // Only the sign decides here, with no tolerance around zero as the deviation has.
        QCOMPARE(slotDeltaColour(1), QColor(0x4caf50));
        QCOMPARE(slotDeltaColour(-1), QColor(0xf44336));
        QCOMPARE(slotDeltaColour(0), QColor(0x9e9e9e));
    }

    void equalVersionsGiveGreyZeroDeltas()
    {
        m_h.server.onJson("GET", kRevenue, "[]");
        m_h.server.onJson(
            "GET", kByVersion,
            dashboardJson(slotRevenuePageRowsOf({revenueRow(2, 1000, 950, 10, 3), revenueRow(1, 1000, 950, 10, 3)})));
        openPage();
        QTRY_COMPARE(m_page->targetVersion(), std::optional<qint64>(1));
        QTRY_VERIFY(!m_page->isLoading());
        // Zero is written with a plus sign.
        QCOMPARE(deltaTexts(), (QStringList{u"Delta: +0.00%"_qs, u"Delta: +0.00%"_qs, u"Delta: +0.00"_qs,
                                            u"Delta: +0.00"_qs, u"Delta: +0.00"_qs}));
        // The label keeps its colour in a dynamic property, so the test can read it without
        // parsing a style. The five texts compared above make sure this loop has labels to check.
        for (QLabel *label : m_page->findChildren<QLabel *>(u"slotRevenueDelta"_qs))
            QCOMPARE(label->property("deltaColour").value<QColor>(), QColor(0x9e9e9e));
    }

    void renders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("tab");
        QTest::newRow("1200 light overview") << 1200 << false << 0;
        QTest::newRow("1200 dark versions") << 1200 << true << 1;
        QTest::newRow("600 light versions") << 600 << false << 1;
        QTest::newRow("600 dark overview") << 600 << true << 0;
    }
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(int, tab);
        // The theme is set before the page is built, so the page is created in it.
        AdminHarness::useTheme(dark);
        m_h.server.onJson("GET", kRevenue,
                          dashboardJson(slotRevenuePageRowsOf({revenueRow(std::nullopt, 12500, 11800.5, 900, 270)})));
        m_h.server.onJson("GET", kByVersion,
                          dashboardJson(slotRevenuePageRowsOf({revenueRow(3, 8000, 7700, 600, 190, 95.6, 96.25),
                                                               revenueRow(2, 4500, 4100.5, 300, 80, 93.1, 91.12)})));
        openPage(width);
        QTRY_VERIFY(m_page->baseVersion().has_value());
        QTRY_VERIFY(!m_page->isLoading());
        m_page->findChild<QTabWidget *>(u"slotRevenueTabs"_qs)->setCurrentIndex(tab);
        // The overview table must be absent exactly when the width less 32 is under the table's
        // width. It is checked with either tab in front.
        const bool narrow = width - 32 < SlotRevenuePage::kTableWidth;
        QCOMPARE(m_page->findChild<QTableWidget *>(u"slotRevenueOverviewTable"_qs) == nullptr, narrow);
        // The names keep the cases apart, for example slot_revenue_600_dark_overview.
        QVERIFY(AdminHarness::render(m_page.get(), u"slot_revenue_%1_%2_%3"_qs.arg(width)
                                                       .arg(dark ? u"dark"_qs : u"light"_qs)
                                                       .arg(tab ? u"versions"_qs : u"overview"_qs)));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included at its end.
QTEST_MAIN(SlotRevenuePageTest)
#include "tst_slot_revenue_page.moc"
