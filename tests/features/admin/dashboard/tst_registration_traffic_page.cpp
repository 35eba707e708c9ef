// The registration traffic analysis against the fake marketplace server with a fixed clock: both calls of a
// load, a failed call failing the whole load with the earlier analysis hidden, the hourly chart's source and
// its 24 bars, missing counts, the channel and promo tables, the promo title following the choice, and renders
// of a month of data.
#include "admin_test_support.h"
#include "dashboard_test_support.h"

#include "features/admin/dashboard/registration_traffic_analysis_page.h"
#include "features/admin/framework/admin_stat_card.h"

#include "porlu/api/api/admin_traffic_api.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <tuple>

using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;
using porlu::test::dashboardDaily;
using porlu::test::DashboardErrors;
using porlu::test::dashboardJson;
using porlu::test::dashboardQueryValue;

namespace {

// Matched whole against a recorded request's path by requestCount and lastTo; the query is held
// apart in the request's own field, so neither path may carry one.
const QByteArray kOverview = "/admin/traffic/registrations/overview";
const QByteArray kToday = "/admin/traffic/registrations/today";
// The 250 milliseconds are there so that bothCallsOfALoad can tell a query time sent with its
// milliseconds from one cut to whole seconds. The date is also the last day of the daily trend and
// the day quick ranges end on.
const QDateTime kTrafficNow(QDate(2026, 3, 10), QTime(9, 15, 30, 250));

// Entries are {hour, count} and go out as given, with no check of the range, which lets a test
// send an hour such as 24 that no bar stands for.
Json hourlyList(const QList<std::pair<qint64, qint64>> &entries)
{
    Json list = Json::array();
    for (const auto &[hour, count] : entries) {
        Json entry = Json::object();
        entry["hour"] = hour;
        entry["count"] = count;
        list.push_back(entry);
    }
    return list;
}

// A full overview answer that tests change or strip before sending. Its hourly list (4 at hour 1,
// 9 at hour 5) differs from the lists tests give to todayJson, so the plotted values show which
// answer they came from.
Json overviewJson(int days = 7)
{
    Json body = Json::object();
    body["totalRegistrations"] = 2500;
    body["todayRegistrations"] = 40;
    body["yesterdayRegistrations"] = 35;
    body["lastWeekSameDayRegistrations"] = 31;
    // With 7 days the entries run from 2026-03-04 with count 10 to 2026-03-10 with count 16.
    body["dailyTrend"] = dashboardDaily(days, kTrafficNow.date(), "count");
    body["hourlyDistribution"] = hourlyList({{1, 4}, {5, 9}});
    Json channels = Json::array();
    // The shares must stay doubles: the braced list needs both tuples to have one type, and a
    // plain 75 beside 25.0 would not compile. The tags in the second name show whether a table
    // cell treats server text as markup.
    for (const auto &[method, count, share] : {std::tuple{"EMAIL", 30, 75.0}, std::tuple{"<b>GOOGLE</b>", 10, 25.0}}) {
        Json channel = Json::object();
        channel["method"] = method;
        channel["count"] = count;
        channel["percentage"] = share;
        channels.push_back(channel);
    }
    // A channel with none of its keys; theTables expects a row of dashes for it, not a skipped
    // row.
    Json noMethod = Json::object();
    channels.push_back(noMethod);
    body["channelBreakdown"] = channels;
    Json promos = Json::array();
    for (const auto &[code, count] : {std::pair{"WELCOME", 1200}, std::pair{"LANTERN", 7}}) {
        Json promo = Json::object();
        promo["promoCode"] = code;
        promo["count"] = count;
        promos.push_back(promo);
    }
    body["topPromoCodes"] = promos;
    return body;
}

// The total equals todayRegistrations of overviewJson, so the two answers agree on today's count.
// An empty hourly list is what makes the page fall back to the list of the overview.
Json todayJson(const Json &hourly)
{
    Json body = Json::object();
    body["totalRegistrations"] = 40;
    body["hourlyDistribution"] = hourly;
    return body;
}

} // namespace

// Each test registers its replies, calls openPage, waits with QTRY_COMPARE for the content state
// to reach shown or error, and then reads the widgets by object name. Replies go in before
// openPage, because the page loads by itself once the event loop runs. The server and the page are
// new for each test row, while the harness is initialised and the error presenter set once for the
// whole run.
class RegistrationTrafficPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Registered by address with ErrorDisplayHelper in initTestCase, so it has to outlive that
    // registration, which cleanupTestCase ends.
    DashboardErrors m_errors;
    // Null until openPage runs and again after cleanup. Declared after the harness and the errors,
    // so it would also be destroyed before them.
    std::unique_ptr<RegistrationTrafficAnalysisPage> m_page;

    // Takes the traffic API from the harness and a clock that stands at kTrafficNow, which makes
    // the default range and the quick ranges exact values. Returns without running the event loop,
    // so a caller can still see the state before the load.
    RegistrationTrafficAnalysisPage *openPage(int width = 1280)
    {
        m_page = std::make_unique<RegistrationTrafficAnalysisPage>(RegistrationTrafficServices{
            .traffic = m_h.locator().get<porlu::api::AdminTrafficApi>(),
            .now = [] { return kTrafficNow; },
        });
        m_page->resize(width, 1600);
        m_page->show();
        return m_page.get();
    }
    // Searches the whole tree below the page and finds hidden widgets too, so a null result means
    // the widget does not exist, not that it is out of sight.
    template<class W = QWidget>
    W *child(const QString &name) const
    {
        return m_page ? m_page->findChild<W *>(name) : nullptr;
    }
    int requestCount(const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
    // Goes through all requests and keeps overwriting, so the last match wins. With no match it
    // returns a default request, whose query then lacks the expected keys.
    porlu::test::RecordedRequest lastTo(const QByteArray &path) const
    {
        porlu::test::RecordedRequest last;
        for (const auto &request : m_h.server.requests()) {
            if (request.path == path)
                last = request;
        }
        return last;
    }
    // QVERIFY returns from this helper only: on a null widget the test is marked failed, yet the
    // caller carries on with its next line.
    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // A missing card gives an empty string, so the caller's QCOMPARE reports a wrong value instead
    // of crashing.
    QString card(const char *key) const
    {
        auto *found = child<AdminStatCard>(u"trafficCard_"_qs + QString::fromLatin1(key));
        return found ? found->value() : QString();
    }
    StatBarChart *hourlyChart() const
    {
        auto *card = child<StatChartCard>(u"trafficHourlyChart"_qs);
        return card ? card->findChild<StatBarChart *>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        porlu::core::ErrorDisplayHelper::setPresenter(&m_errors);
    }
    // Runs before every data row as well. The error list has to start empty because
    // oneFailedCallFailsTheWholeLoad compares its exact size.
    void init()
    {
        QVERIFY(m_h.start());
        m_errors.errors.clear();
        porlu::core::ErrorDisplayHelper::clearRecentMessages();
    }
    // Runs after a failed test too. The page goes first, while the server it talks to is still up;
    // the theme is set back because renders may have left it dark.
    void cleanup()
    {
        m_page.reset();
        AdminHarness::useTheme(false);
        m_h.stop();
    }
    void cleanupTestCase() { porlu::core::ErrorDisplayHelper::setPresenter(nullptr); }

    void bothCallsOfALoad()
    {
        m_h.server.onJson("GET", kOverview, dashboardJson(overviewJson()));
        m_h.server.onJson("GET", kToday, dashboardJson(todayJson(Json::array())));
        openPage();
        // openPage has not run the event loop yet, so the load has not begun and the page still
        // shows its empty state. Waiting for anything before this line would lose that state.
        QCOMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::empty);
        QCOMPARE(child<QLabel>(u"trafficEmptyText"_qs)->text(), u"No Data"_qs);
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        QCOMPARE(requestCount(kOverview), 1);
        QCOMPARE(requestCount(kToday), 1);
        const auto overview = lastTo(kOverview);
        // 2592000 seconds are 30 days of 86400, so the default range ends at the clock's now and
        // starts 30 days earlier. Both ends are sent in UTC with milliseconds.
        QCOMPARE(dashboardQueryValue(overview.query, u"start"_qs),
                 std::optional<QString>(kTrafficNow.addSecs(-2592000).toUTC().toString(Qt::ISODateWithMs)));
        QCOMPARE(dashboardQueryValue(overview.query, u"end"_qs),
                 std::optional<QString>(kTrafficNow.toUTC().toString(Qt::ISODateWithMs)));
        QCOMPARE(dashboardQueryValue(overview.query, u"topPromos"_qs), std::optional<QString>(u"10"_qs));
        QCOMPARE(dashboardQueryValue(lastTo(kToday).query, u"topPromos"_qs), std::optional<QString>(u"10"_qs));
        QCOMPARE(card("total"), u"2,500"_qs);
        QCOMPARE(card("today"), u"40"_qs);
        QCOMPARE(card("yesterday"), u"35"_qs);
        QCOMPARE(card("lastWeek"), u"31"_qs);
        auto *line = child<StatChartCard>(u"trafficDailyChart"_qs)->findChild<StatLineChart *>();
        QCOMPARE(line->spots().size(), 7);
    }

    // Holds both replies to keep the page in its loading state for as long as the checks need;
    // without the hold it could pass before they run.
    void theQueryButtonWhileALoadIsHeld()
    {
        porlu::test::CannedReply held;
        held.held = true;
        held.body = dashboardJson(overviewJson());
        m_h.server.on("GET", kOverview, held);
        held.body = dashboardJson(todayJson(Json::array()));
        m_h.server.on("GET", kToday, held);
        openPage();
        // Two replies can be held together only if the second call goes out before the first is
        // answered, so this also fails if the calls are made one after the other.
        QVERIFY(m_h.server.waitForHeldReplies(2));
        QCOMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::loading);
        QVERIFY(!child<QPushButton>(u"trafficQueryButton"_qs)->isEnabled());
        QVERIFY(child(u"trafficQuerySpinner"_qs)->isVisible());
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        QVERIFY(child<QPushButton>(u"trafficQueryButton"_qs)->isEnabled());
    }

    void oneFailedCallFailsTheWholeLoad_data()
    {
        QTest::addColumn<bool>("todayFails");
        QTest::newRow("today fails") << true;
        QTest::newRow("overview fails") << false;
    }
    // Begins with a good load so that there is an earlier analysis to hide, then fails one of the
    // two calls while the other still succeeds.
    void oneFailedCallFailsTheWholeLoad()
    {
        QFETCH(bool, todayFails);
        m_h.server.onJson("GET", kOverview, dashboardJson(overviewJson()));
        m_h.server.onJson("GET", kToday, dashboardJson(todayJson(Json::array())));
        openPage();
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        Json changed = overviewJson();
        changed["totalRegistrations"] = 9;
        // When today's call is the one to fail, the overview succeeds with a total of 9. That
        // number would give away a page that kept half of a failed load, as the good answer shows
        // 2,500.
        m_h.server.onJson("GET", kOverview, todayFails ? dashboardJson(changed) : QByteArray("{}"),
                          todayFails ? 200 : 500);
        m_h.server.onJson("GET", kToday,
                          todayFails ? QByteArray(R"({"message":"x","details":"today is down"})")
                                     : dashboardJson(todayJson(Json::array())),
                          todayFails ? 502 : 200);
        click(child<QPushButton>(u"trafficQueryButton"_qs));
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::error);
        // The text is the page's own, not the "today is down" the server sent.
        QCOMPARE(child<QLabel>(u"trafficErrorText"_qs)->text(), u"Failed to load registration traffic analysis"_qs);
        // The content widget is gone from the page, not just hidden. The one error recorded next
        // shows that a failed load is reported once.
        QVERIFY(!child(u"trafficContent"_qs));
        QCOMPARE(m_errors.errors.size(), 1);
        // Nothing of the call that succeeded is taken: the next good load shows the answer it gets.
        m_h.server.onJson("GET", kOverview, dashboardJson(overviewJson()));
        m_h.server.onJson("GET", kToday, dashboardJson(todayJson(Json::array())));
        click(child<QPushButton>(u"trafficQueryButton"_qs));
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        QCOMPARE(card("total"), u"2,500"_qs);
    }

    // Today's list wins when it has entries; otherwise the overview's list is plotted. In the
    // first row hour 23 gets its 2, while hour 24 lies outside 0 to 23 and its 50 is dropped,
    // neither adding a bar nor wrapping round to hour 0.
    void theHourlyChartsSource_data()
    {
        QTest::addColumn<QByteArray>("today");
        QTest::addColumn<QByteArray>("overview");
        QTest::addColumn<QList<double>>("values");
        QList<double> ofOverview(24, 0.0);
        ofOverview[1] = 4;
        ofOverview[5] = 9;
        QList<double> ofToday(24, 0.0);
        ofToday[23] = 2;
        QTest::newRow("today's list") << dashboardJson(todayJson(hourlyList({{23, 2}, {24, 50}})))
                                      << dashboardJson(overviewJson()) << ofToday;
        QTest::newRow("today's list empty: the range's")
            << dashboardJson(todayJson(Json::array())) << dashboardJson(overviewJson()) << ofOverview;
        QTest::newRow("no today answer: the range's") << QByteArray() << dashboardJson(overviewJson()) << ofOverview;
        Json bare = overviewJson();
        bare["hourlyDistribution"] = Json::array();
        QTest::newRow("both empty: 24 bars of 0")
            << dashboardJson(todayJson(Json::array())) << dashboardJson(bare) << QList<double>(24, 0.0);
    }
    void theHourlyChartsSource()
    {
        QFETCH(QByteArray, today);
        QFETCH(QByteArray, overview);
        QFETCH(QList<double>, values);
        m_h.server.onJson("GET", kOverview, overview);
        // An empty body stands for the row without an answer from today's call and is sent as 204,
        // which must not fail the load.
        m_h.server.onJson("GET", kToday, today, today.isEmpty() ? 204 : 200);
        openPage();
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        StatBarChart *bars = hourlyChart();
        QVERIFY(bars && bars->chartView());
        // Always 24 values, one for each hour from 0; hours the list leaves out are 0.
        QCOMPARE(bars->values(), values);
        QCOMPARE(bars->barSet()->count(), 24);
        const bool allZero = std::all_of(values.begin(), values.end(), [](double v) { return v == 0; });
        // With nothing but zeros the value axis still reaches 1, so it keeps a height to draw.
        if (allZero)
            QCOMPARE(bars->valueAxis()->max(), 1.0);
        QCOMPARE(bars->bottomAxis()->categoriesLabels(),
                 (QStringList{u"0"_qs, u"3"_qs, u"6"_qs, u"9"_qs, u"12"_qs, u"15"_qs, u"18"_qs, u"21"_qs}));
    }

    // A missing number reads as a dash in cards and tables but is plotted as 0 in the line chart.
    // The two trend entries lack one key each: the first has no count and gives {0, 0}, the second
    // has no date and still gives {1, 5}, because x is the place in the list and not the day.
    void missingCountsShowADashAndPlotZero()
    {
        Json body = overviewJson();
        body.erase("totalRegistrations");
        body["dailyTrend"] = Json::array({Json::object({{"date", "2026-03-09"}}), Json::object({{"count", 5}})});
        body["topPromoCodes"] = Json::array({Json::object({{"promoCode", "NOCOUNT"}})});
        m_h.server.onJson("GET", kOverview, dashboardJson(body));
        m_h.server.onJson("GET", kToday, dashboardJson(todayJson(hourlyList({{3, 1}}))));
        openPage();
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        QCOMPARE(card("total"), u"-"_qs);
        auto *line = child<StatChartCard>(u"trafficDailyChart"_qs)->findChild<StatLineChart *>();
        QCOMPARE(line->spots(), (QList<StatSpot>{{0, 0}, {1, 5}}));
        auto *promos = child<QTableWidget>(u"trafficPromoTable"_qs);
        QCOMPARE(promos->item(0, 0)->text(), u"NOCOUNT"_qs);
        QCOMPARE(promos->item(0, 1)->text(), u"-"_qs);
    }

    void theTables()
    {
        m_h.server.onJson("GET", kOverview, dashboardJson(overviewJson()));
        m_h.server.onJson("GET", kToday, dashboardJson(todayJson(Json::array())));
        openPage();
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        auto *channels = child<QTableWidget>(u"trafficChannelTable"_qs);
        QVERIFY(channels);
        // The two named channels and the one sent as an empty object.
        QCOMPARE(channels->rowCount(), 3);
        QCOMPARE(channels->item(0, 0)->text(), u"EMAIL"_qs);
        // The share arrives as a percentage already: 75.0 is only given two decimals, not
        // multiplied by 100.
        QCOMPARE(channels->item(0, 2)->text(), u"75.00%"_qs);
        // A channel name from the server is plain text, as sent, in the server's order.
        QCOMPARE(channels->item(1, 0)->text(), u"<b>GOOGLE</b>"_qs);
        QCOMPARE(channels->item(2, 0)->text(), u"-"_qs);
        QCOMPARE(channels->item(2, 1)->text(), u"-"_qs);
        QCOMPARE(channels->item(2, 2)->text(), u"-"_qs);
        QVERIFY(channels->item(0, 1)->textAlignment() & Qt::AlignRight);
        QVERIFY(!channels->isSortingEnabled());
        auto *promos = child<QTableWidget>(u"trafficPromoTable"_qs);
        QCOMPARE(promos->item(0, 1)->text(), u"1,200"_qs);
        QCOMPARE(child<QLabel>(u"trafficPromoTableTitle"_qs)->text(), u"推廣碼 Top 10"_qs);

        // The title follows the choice at once; the rows stay those of the last load, and nothing loads.
        auto *choice = child<QComboBox>(u"trafficTopPromos"_qs);
        // Picks the entry by its data value, 20, so the test does not depend on the order or
        // wording of the choices.
        choice->setCurrentIndex(choice->findData(20));
        QCOMPARE(child<QLabel>(u"trafficPromoTableTitle"_qs)->text(), u"推廣碼 Top 20"_qs);
        QCOMPARE(promos->rowCount(), 2);
        QCOMPARE(requestCount(kOverview), 1);
        click(child<QPushButton>(u"trafficQueryButton"_qs));
        // Only the query button takes the new choice to the server, and both calls must carry it.
        QTRY_COMPARE(requestCount(kOverview), 2);
        QCOMPARE(dashboardQueryValue(lastTo(kOverview).query, u"topPromos"_qs), std::optional<QString>(u"20"_qs));
        QCOMPARE(dashboardQueryValue(lastTo(kToday).query, u"topPromos"_qs), std::optional<QString>(u"20"_qs));
    }

    // A key left out and an empty list must look the same: the trend and the promo codes are
    // erased, the channels are sent as []. The load still counts as shown, with the cards filled.
    void emptyListsShowTheirEmptyTexts()
    {
        Json body = overviewJson();
        body.erase("dailyTrend");
        body["channelBreakdown"] = Json::array();
        body.erase("topPromoCodes");
        m_h.server.onJson("GET", kOverview, dashboardJson(body));
        m_h.server.onJson("GET", kToday, dashboardJson(todayJson(Json::array())));
        openPage();
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        auto *line = child<StatChartCard>(u"trafficDailyChart"_qs)->findChild<StatLineChart *>();
        QCOMPARE(line->emptyLabel()->text(), u"No trend data"_qs);
        QCOMPARE(card("total"), u"2,500"_qs);
        QCOMPARE(child<QLabel>(u"trafficChannelTableEmpty"_qs)->text(), u"No Data"_qs);
        QCOMPARE(child<QLabel>(u"trafficPromoTableEmpty"_qs)->text(), u"No Data"_qs);
    }

    void quickRangesLoadNothing()
    {
        m_h.server.onJson("GET", kOverview, dashboardJson(overviewJson()));
        m_h.server.onJson("GET", kToday, dashboardJson(todayJson(Json::array())));
        openPage();
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        click(child<QPushButton>(u"trafficQuickRange_7"_qs));
        // The 7 days include today: from 4 March at midnight to the last second of 10 March,
        // although the clock stands at 09:15.
        QCOMPARE(m_page->startDate(), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
        QCOMPARE(m_page->endDate(), QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));
        QCOMPARE(child<QPushButton>(u"trafficStartButton"_qs)->text(), u"起始 2026-03-04"_qs);
        // Lets events already queued run, so that a load started through the event loop would have
        // a chance to show in the count.
        QTest::qWait(0);
        QCOMPARE(requestCount(kOverview), 1);
    }

    void nothingMovesOnceTheDataShows()
    {
        m_h.server.onJson("GET", kOverview, dashboardJson(overviewJson()));
        m_h.server.onJson("GET", kToday, dashboardJson(todayJson(Json::array())));
        openPage();
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        // The state turns to shown while the charts may still be animating, hence the wait. It
        // also needs every timer below the page to be inactive, so a spinner timer left running
        // would fail here.
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(m_page.get()));
    }

    void renders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("1280 light") << 1280 << false;
        QTest::newRow("1280 dark") << 1280 << true;
        QTest::newRow("600 light") << 600 << false;
        QTest::newRow("600 dark") << 600 << true;
    }
    // The theme is set before the page is built. Both alignment checks read positions from the
    // chart's scene, so they come only after the last resize and after the animations have ended;
    // earlier, bars could be measured on their way to their places.
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        AdminHarness::useTheme(dark);
        m_h.server.onJson("GET", kOverview, dashboardJson(overviewJson(30)));
        m_h.server.onJson("GET", kToday,
                          dashboardJson(todayJson(hourlyList({{0, 2}, {8, 5}, {9, 7}, {12, 11}, {20, 6}}))));
        openPage(width);
        m_page->resize(width, 1700);
        QTRY_COMPARE(m_page->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown);
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(m_page.get()));
        // Expects a drawn bar for each of the 24 values, the zeros included, though only five
        // hours have counts here.
        const QString misaligned = porlu::test::dashboardBarMisalignment(hourlyChart());
        QVERIFY2(misaligned.isEmpty(), qPrintable(misaligned));
        const QString gridOff =
            porlu::test::dashboardGridMisalignment(hourlyChart()->chartView(), hourlyChart()->bottomAxis());
        QVERIFY2(gridOff.isEmpty(), qPrintable(gridOff));
        // Each row gets a name of its own, such as registration_traffic_page_600_dark, so the
        // renders do not overwrite one another.
        QVERIFY(AdminHarness::render(
            m_page.get(), u"registration_traffic_page_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs)));
    }
};

// The test class is declared in a .cpp file, so the .moc include below has to stay, after the
// class: it brings in the meta-object code through which Qt Test finds the slots.
QTEST_MAIN(RegistrationTrafficPageTest)
#include "tst_registration_traffic_page.moc"
