// The slot paytable page against the fake marketplace server: the first load of the default game, the combo
// to field mapping, the live return following each keystroke before any save, its bands at their edges, a save
// refused with a field at 0, and a save followed by the reload of the odds table.
#include "../dashboard/dashboard_test_support.h"
#include "admin_test_support.h"

#include "features/admin/games/slot_paytable_management_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;
using porlu::test::DashboardErrors;
using porlu::test::dashboardJson;

namespace {

// Loading and saving share this path and differ in the method, GET or POST.
const QByteArray kPaytable = "/slot/paytable/lantern_reel";
const QByteArray kSlotPaytablePageOdds = "/slot/rtp";

Json configJson(qint64 apple, qint64 version = 3)
{
    Json body = Json::object();
    body["gameId"] = "lantern_reel";
    // The order is that of the page's field numbers: multApple is field 0, consoleWatermelon 9,
    // consoleGrape 10 and wildTwoMin 11.
    const char *keys[] = {"multApple",      "multCherry",        "multSeven",    "multLemon",
                          "multBar",        "multGrape",         "multHeart",    "multBell",
                          "multWatermelon", "consoleWatermelon", "consoleGrape", "wildTwoMin"};
    qint64 value = apple;
    for (const char *key : keys) {
        body[key] = value;
        // Each key gets 5 less than the one before, but at least 1, the smallest value a save
        // accepts. From 50 the row runs 50, 45, 40 down to 5, 1, 1, so wildTwoMin is 1; from 60 it
        // ends at 5.
        value = std::max<qint64>(1, value - 5);
    }
    body["version"] = version;
    body["theoreticalRtp"] = 95.5;
    body["updatedAt"] = "2026-03-10T01:02:03.456Z";
    body["updatedBy"] = "admin";
    return body;
}

// Apple three pays with probability 0.01, the wild pair with 0.2, one entry without combo.
Json oddsJson(double appleProbability = 0.01)
{
    Json entries = Json::array();
    Json apple = Json::object();
    apple["combo"] = "APPLE APPLE APPLE";
    apple["probability"] = appleProbability;
    // Differs on purpose from the 50 in the apple field: a return computed from this 40 instead of
    // the field would come out as 60 % and not 70 %.
    apple["multiplier"] = 40;
    entries.push_back(apple);
    Json pair = Json::object();
    pair["combo"] = "apple x2";
    pair["probability"] = 0.2;
    entries.push_back(pair);
    // An entry without combo belongs to no field, so its probability of 0.5 must add nothing to
    // the live return. The table shows it with a dash.
    Json bare = Json::object();
    bare["probability"] = 0.5;
    entries.push_back(bare);
    Json body = Json::object();
    body["entries"] = entries;
    return body;
}

} // namespace

// Each test sets its canned replies first and then opens the page, which loads by itself. Harness
// and error presenter are shared by the tests, while the page is built anew in each.
class SlotPaytablePageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    DashboardErrors m_errors;
    std::unique_ptr<SlotPaytableManagementPage> m_page;

    // Replies must be in place before this call. The page is really shown, because tests ask for
    // visibility and type into its fields, and the width decides between the wide and the narrow
    // layout.
    SlotPaytableManagementPage *openPage(int width = 1200)
    {
        m_page = std::make_unique<SlotPaytableManagementPage>(m_h.locator().get<porlu::api::SlotApi>());
        m_page->resize(width, 1400);
        m_page->show();
        return m_page.get();
    }
    QLineEdit *field(int i) const
    {
        return m_page->findChild<QLineEdit *>(u"slotPaytableField_"_qs + QString::number(i));
    }
    // Counts every method on the path, so for the paytable a save adds one just as a load does.
    int requestCount(const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        porlu::core::ErrorDisplayHelper::setPresenter(&m_errors);
    }
    void init()
    {
        QVERIFY(m_h.start());
        m_errors.errors.clear();
        m_errors.successes.clear();
        // These messages are held outside the fixture and would otherwise carry over from one test
        // to the next.
        porlu::core::ErrorDisplayHelper::clearRecentMessages();
    }
    void cleanup()
    {
        // The page goes before the harness that its API comes from. The theme is set back to light
        // because renders() may have left it dark.
        m_page.reset();
        AdminHarness::useTheme(false);
        m_h.stop();
    }
    // The helper holds a plain pointer to a member of this object, so it is detached before the
    // object is destroyed.
    void cleanupTestCase() { porlu::core::ErrorDisplayHelper::setPresenter(nullptr); }

    void comboMapping_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("slot");
        // Pairs have fields of their own: GRAPE goes to 5 but GRAPE X2 to 10, and WATERMELON to 8
        // but its pair to 9. The pair mark may be ×, x, X or *, and letter case does not matter.
        QTest::newRow("wild pair") << u"WILD×2"_qs << 11;
        QTest::newRow("apple pair lower") << u"apple x2"_qs << 11;
        QTest::newRow("watermelon pair") << u"WATERMELON*2"_qs << 9;
        QTest::newRow("grape pair") << u"GRAPE X2"_qs << 10;
        QTest::newRow("apple three") << u"APPLE APPLE APPLE"_qs << 0;
        QTest::newRow("cherry") << u"cherry"_qs << 1;
        QTest::newRow("seven") << u"SEVEN"_qs << 2;
        QTest::newRow("lemon") << u"LEMON"_qs << 3;
        QTest::newRow("bar") << u"BAR"_qs << 4;
        QTest::newRow("grape") << u"GRAPE"_qs << 5;
        QTest::newRow("heart") << u"HEART"_qs << 6;
        QTest::newRow("bell") << u"BELL"_qs << 7;
        QTest::newRow("watermelon three") << u"WATERMELON"_qs << 8;
        // The mapping returns no value for an unknown symbol; -1 stands for that here, as it is no
        // field number.
        QTest::newRow("unknown") << u"STAR"_qs << -1;
    }
    void comboMapping()
    {
        QFETCH(QString, combo);
        QFETCH(int, slot);
        QCOMPARE(paytableFieldForCombo(combo).value_or(-1), slot);
    }

    void firstLoadAndLiveRtp()
    {
        m_h.server.onJson("GET", kPaytable, dashboardJson(configJson(50)));
        m_h.server.onJson("GET", kSlotPaytablePageOdds, dashboardJson(oddsJson()));
        openPage();
        // The load runs on its own after the page opens, so the first checks have to wait. Field
        // and return are awaited separately, as they depend on two requests.
        QTRY_COMPARE(field(0)->text(), u"50"_qs);
        QTRY_VERIFY(m_page->liveRtp().has_value());
        QCOMPARE(requestCount(kPaytable), 1);
        QCOMPARE(requestCount(kSlotPaytablePageOdds), 1);
        // 0.01 × 50 + 0.2 × wildTwoMin (1) = 0.7 → 70 %
        QCOMPARE(QString::number(*m_page->liveRtp(), 'f', 2), u"70.00"_qs);
        QCOMPARE(m_page->findChild<QLabel *>(u"slotPaytableRtpMessage"_qs)->text(),
                 u"⚠️ RTP 過低，玩家體驗極差"_qs);
        const int before = int(m_h.server.requests().size());
        // Typed as keystrokes, and the return is read right after without waiting: 0.01 × 50 + 0.2
        // × 4 = 1.3, hence 130 %.
        field(11)->clear();
        QTest::keyClicks(field(11), u"4"_qs);
        QCOMPARE(QString::number(*m_page->liveRtp(), 'f', 2), u"130.00"_qs);
        auto *table = m_page->findChild<QTableWidget *>(u"slotPaytableOddsTable"_qs);
        QVERIFY(table);
        // Row 1 is the pair. Its multiplier column follows the typed 4, and its share is 0.2 × 4 =
        // 0.8, shown as 80.0000 percent.
        QCOMPARE(table->item(1, 2)->text(), u"4"_qs);
        QCOMPARE(table->item(1, 3)->text(), u"80.0000"_qs);
        QCOMPARE(table->item(2, 0)->text(), u"-"_qs);
        // The recalculation is local: typing has sent nothing to the server.
        QCOMPARE(int(m_h.server.requests().size()), before);
    }

    void bands_data()
    {
        QTest::addColumn<QString>("apple");
        QTest::addColumn<QString>("message");
        // With the pair at 0 the return is the apple multiplier in hundredths of a percent.
        QTest::newRow("79.99") << u"7999"_qs << u"⚠️ RTP 過低，玩家體驗極差"_qs;
        QTest::newRow("80") << u"8000"_qs << u"偏低，建議提高部分倍率"_qs;
        QTest::newRow("85") << u"8500"_qs << u"正常範圍（85%～98%）"_qs;
        QTest::newRow("98") << u"9800"_qs << u"正常範圍（85%～98%）"_qs;
        QTest::newRow("98.01") << u"9801"_qs << u"⚠️ RTP 超過 98%，平台可能虧損"_qs;
    }
    void bands()
    {
        QFETCH(QString, apple);
        QFETCH(QString, message);
        m_h.server.onJson("GET", kPaytable, dashboardJson(configJson(50)));
        // With a probability of 0.0001, an apple multiplier of 7999 gives 0.7999, which is 79.99
        // %. That allows steps of a hundredth of a percent with whole multipliers.
        m_h.server.onJson("GET", kSlotPaytablePageOdds, dashboardJson(oddsJson(0.0001)));
        openPage();
        QTRY_VERIFY(m_page->liveRtp().has_value());
        // Takes the pair's 0.2 × 1 out of the sum, which alone would add 20 %. The live return
        // accepts a 0 that a save refuses.
        field(11)->setText(u"0"_qs);
        field(0)->setText(apple);
        QCOMPARE(m_page->findChild<QLabel *>(u"slotPaytableRtpMessage"_qs)->text(), message);
    }

    void aFailedLoadKeepsTheFieldsAndAnEmptyAnswerHidesTheCards()
    {
        m_h.server.onJson("GET", kPaytable, "{\"message\":\"reel offline\"}", 500);
        m_h.server.onJson("GET", kSlotPaytablePageOdds, dashboardJson(oddsJson()));
        openPage();
        // value(0) gives an empty string while the list is still empty, so the macro can poll
        // before the error has arrived.
        QTRY_COMPARE(m_errors.errors.value(0), u"reel offline"_qs);
        QTRY_VERIFY(!m_page->isLoading());
        QVERIFY(!m_page->config());
        QVERIFY(!m_page->liveRtp());
        QVERIFY(!m_page->findChild<QWidget *>(u"slotPaytableOdds"_qs)->isVisible());
        // The search button must be usable again after a failure, since it is the way to retry
        // that the next step takes.
        QVERIFY(m_page->findChild<QPushButton *>(u"slotPaytableSearch"_qs)->isEnabled());

        // An answer without a body: no configuration, no odds table, the typed value stays.
        m_h.server.onJson("GET", kPaytable, "");
        m_h.server.onJson("GET", kSlotPaytablePageOdds, "");
        field(0)->setText(u"7"_qs);
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"slotPaytableSearch"_qs), Qt::LeftButton);
        // Waits for the second request first: isLoading() could still be false from the earlier
        // load, and the checks below would then run too soon.
        QTRY_COMPARE(requestCount(kPaytable), 2);
        QTRY_VERIFY(!m_page->isLoading());
        QCOMPARE(field(0)->text(), u"7"_qs);
        QVERIFY(!m_page->findChild<QWidget *>(u"slotPaytableInfo"_qs)->isVisible());
        QVERIFY(!m_page->findChild<QWidget *>(u"slotPaytableRtpCard"_qs)->isVisible());
        // Still the one error from the failed load; the empty answer hides the cards without
        // reporting another.
        QCOMPARE(m_errors.errors.size(), 1);
    }

    void saveRefusedWithAZero()
    {
        m_h.server.onJson("GET", kPaytable, dashboardJson(configJson(50)));
        m_h.server.onJson("GET", kSlotPaytablePageOdds, dashboardJson(oddsJson()));
        openPage();
        QTRY_VERIFY(m_page->liveRtp().has_value());
        // A return can be there before the load has fully ended, so both are awaited before the
        // save is clicked.
        QTRY_VERIFY(!m_page->isLoading());
        field(3)->setText(u"0"_qs);
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"slotPaytableSave"_qs), Qt::LeftButton);
        QTRY_COMPARE(m_errors.errors.value(0), u"All multiplier fields are required, minimum value 1"_qs);
        // The count covers POST too, so 1 means that nothing but the first load reached this path
        // and the refused save stayed in the page.
        QCOMPARE(requestCount(kPaytable), 1);
    }

    void saveSendsAndReloads()
    {
        m_h.server.onJson("GET", kPaytable, dashboardJson(configJson(50)));
        m_h.server.onJson("GET", kSlotPaytablePageOdds, dashboardJson(oddsJson()));
        // The save is answered with version 4, while GET still gives the first configuration until
        // the reply is replaced below.
        m_h.server.onJson("POST", kPaytable, dashboardJson(configJson(60, 4)));
        openPage();
        QTRY_VERIFY(m_page->liveRtp().has_value());
        QTRY_VERIFY(!m_page->isLoading());
        field(0)->setText(u"60"_qs);
        // The server now holds the saved version; the reload after the save reads it.
        m_h.server.onJson("GET", kPaytable, dashboardJson(configJson(60, 4)));
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"slotPaytableSave"_qs), Qt::LeftButton);
        QTRY_COMPARE(m_errors.successes.value(0), u"Odds settings saved"_qs);
        // By the time success is told, the reload has been sent: the odds were read twice, and the
        // paytable path saw the first GET, the POST and the second GET.
        QCOMPARE(requestCount(kSlotPaytablePageOdds), 2);
        QCOMPARE(requestCount(kPaytable), 3);
        QCOMPARE(field(0)->text(), u"60"_qs);
        porlu::test::RecordedRequest post;
        for (const auto &request : m_h.server.requests()) {
            if (request.method == "POST")
                post = request;
        }
        const Json body = porlu::api::parseJson(post.body);
        QCOMPARE(body["multApple"].get<qint64>(), 60);
        // The untouched field is sent as first loaded, from the row that starts at 50. The row
        // starting at 60 would have 5 here, so the value cannot come from a server answer to the
        // save.
        QCOMPARE(body["wildTwoMin"].get<qint64>(), 1);
        QCOMPARE(m_page->config()->version, 4);
        QVERIFY(!m_page->isSaving());
    }

    void renders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("1200 light") << 1200 << false;
        QTest::newRow("1200 dark") << 1200 << true;
        QTest::newRow("600 light") << 600 << false;
        QTest::newRow("600 dark") << 600 << true;
    }
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        // The theme is chosen before the page is built, so the page is created in the colours it
        // is rendered in.
        AdminHarness::useTheme(dark);
        m_h.server.onJson("GET", kPaytable, dashboardJson(configJson(50)));
        m_h.server.onJson("GET", kSlotPaytablePageOdds, dashboardJson(oddsJson()));
        openPage(width);
        QTRY_VERIFY(m_page->liveRtp().has_value());
        QTRY_VERIFY(!m_page->isLoading());
        // Narrow, the fields stack in one column and the odds come as one card per entry.
        const bool narrow = width < SlotPaytableManagementPage::kOddsTableWidth;
        // In the narrow layout the table does not exist at all, rather than being hidden, so code
        // that looks it up has to expect null.
        QCOMPARE(m_page->findChild<QTableWidget *>(u"slotPaytableOddsTable"_qs) == nullptr, narrow);
        // Compares the boxes around the first two fields: the second lies lower when they are
        // stacked and not lower when they share a row.
        QCOMPARE(field(1)->parentWidget()->geometry().top() > field(0)->parentWidget()->geometry().top(), narrow);
        QVERIFY(AdminHarness::render(m_page.get(),
                                     u"slot_paytable_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs)));
    }
};

// Widgets need a full application object, so this test uses the main that creates one.
QTEST_MAIN(SlotPaytablePageTest)
#include "tst_slot_paytable_page.moc"
