// The statistics dashboard against the fake marketplace server with a fixed clock: the two requests of a
// load and their range, quick ranges and picked days that load nothing, the refresh button while an answer is
// held, the four body states, the figures and trend chips, the header buttons that switch the console's tab,
// no animation left running, and renders of a month of data.
#include "admin_test_support.h"
#include "api_barrier.h"
#include "dashboard_test_support.h"

#include "features/admin/dashboard/registration_traffic_analysis_page.h"
#include "features/admin/dashboard/statistics_page.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/kit_theme.h"

#include "porlu/api/api/admin_traffic_api.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <limits>

using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;
using porlu::test::AnsweringDayPicker;
using porlu::test::dashboardDaily;
using porlu::test::DashboardErrors;
using porlu::test::dashboardJson;
using porlu::test::dashboardQueryValue;

// bodyStates_data() keeps the expected state in a QTest column and QFETCH reads it back through
// QVariant, so the meta type system has to know the enum.
Q_DECLARE_METATYPE(StatisticsPage::BodyState)
#include "test_metatypes.h"

namespace {

const QByteArray kRegistrations = "/admin/traffic/registrations/overview";
const QByteArray kSlot = "/admin/traffic/slot/overview";
// 2026-03-10 15:30:45.123, local time.
const QDateTime kDashboardNow(QDate(2026, 3, 10), QTime(15, 30, 45, 123));

// The numbers are chosen for the checks: 120 today against 100 yesterday gives the chip "+20", and
// 12345 is long enough to show the digit grouping as "12,345". The days argument sets the length
// of the daily trend, and with 7 the line chart must have 7 spots.
QByteArray registrationJson(int days = 7)
{
    Json body = Json::object();
    body["totalRegistrations"] = 12345;
    body["todayRegistrations"] = 120;
    body["yesterdayRegistrations"] = 100;
    body["dailyTrend"] = dashboardDaily(days, kDashboardNow.date(), "count");
    return dashboardJson(body);
}

// 3 rounds today against 5 yesterday gives a falling chip, "-2". The revenue has three decimals so
// that the card has to shorten it to "1,234,567.89", and 96.5 must come out padded as "96.50%".
QByteArray slotJson(int days = 7)
{
    Json body = Json::object();
    body["totalRounds"] = 4000;
    body["todayRounds"] = 3;
    body["yesterdayRounds"] = 5;
    body["grossRevenue"] = 1234567.891;
    body["actualRtp"] = 96.5;
    body["dailyTrend"] = dashboardDaily(days, kDashboardNow.date(), "rounds");
    return dashboardJson(body);
}

// The form in which the range is expected in the query: UTC with milliseconds. Expected values
// start as local times and pass through here, so the comparisons hold in whatever time zone the
// tests run.
QString utcText(const QDateTime &value)
{
    return value.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

// QTest runs init() and cleanup() around every test and every data row, so each starts with a
// fresh server and no page. A test first registers its answers, then opens the page, waits with
// QTRY for the state it needs and only then looks at widgets or recorded requests.
class StatisticsPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Collects what the error helper presents. The helper holds a plain pointer to it for the
    // whole run, and init() empties it so that counts belong to one test.
    DashboardErrors m_errors;
    // Stands in for the day dialog. It records what the page asked for in asked and replies with
    // answer; an unset answer means the user cancelled, which is the state init() leaves it in.
    AnsweringDayPicker m_picker;
    // Declared last and so destroyed first, because the page holds a pointer to m_picker and an
    // API taken from m_h.
    std::unique_ptr<StatisticsPage> m_page;

    // Opening the page is enough to start its first load, so the answers must be registered with
    // the server beforehand. The returned pointer still belongs to m_page and is good until
    // cleanup() or the next call.
    StatisticsPage *openPage(int width = 1280)
    {
        m_page = std::make_unique<StatisticsPage>(StatisticsPageServices{
            .traffic = m_h.locator().get<porlu::api::AdminTrafficApi>(),
            .dayPicker = &m_picker,
            .now = [] { return kDashboardNow; },
        });
        m_page->resize(width, 900);
        m_page->show();
        return m_page.get();
    }
    // Finds a widget by object name and gives null if there is no page or no such widget. The body
    // state tests use the null to prove that a part of the page was not built, for instance that
    // no content exists beside an error.
    template<class W = QWidget>
    W *child(const QString &name) const
    {
        return m_page ? m_page->findChild<W *>(name) : nullptr;
    }
    // Keeps the order of the server's list, so last() is the newest request to that path. Its size
    // is how the tests tell a step that loads from one that must not.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    // A QVERIFY in a helper returns from the helper only: a missing widget is recorded as a
    // failure, but the calling test still runs its next line.
    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Can also be called in the middle of a test: the retry test uses it to replace a failing
    // answer with good ones before the next load.
    void answerBoth()
    {
        m_h.server.onJson("GET", kRegistrations, registrationJson());
        m_h.server.onJson("GET", kSlot, slotJson());
    }
    // A missing card gives a null string, not the "-" that a card without a value shows, so a
    // check for "-" also proves that the card is there.
    QString kpi(const char *key) const
    {
        auto *card = child<AdminStatCard>(u"statisticsKpi_"_qs + QString::fromLatin1(key));
        return card ? card->value() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        porlu::core::ErrorDisplayHelper::setPresenter(&m_errors);
    }
    // The picker, the error list and the helper's recent messages outlive a single test, so they
    // are reset here; otherwise an error or a picked day from one row could change the result of
    // the next.
    void init()
    {
        QVERIFY(m_h.start());
        m_errors.errors.clear();
        porlu::core::ErrorDisplayHelper::clearRecentMessages();
        m_picker.asked.clear();
        m_picker.answer.reset();
    }
    // The page goes before the server stops, so nothing on it is still waiting for an answer then.
    // This also runs after a failed test, which is why the light theme is restored here and not at
    // the end of renders().
    void cleanup()
    {
        m_page.reset();
        AdminHarness::useTheme(false);
        m_h.stop();
    }
    // The helper would otherwise keep a pointer to m_errors after this object is gone.
    void cleanupTestCase() { porlu::core::ErrorDisplayHelper::setPresenter(nullptr); }

    void theFirstLoadAsksForBothOverviewsOverThirtyDays()
    {
        answerBoth();
        openPage();
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::shown);
        const auto registrations = requestsTo(kRegistrations);
        const auto slot = requestsTo(kSlot);
        // The sizes are compared first because a failed QCOMPARE leaves the test, which keeps the
        // [0] accesses below within the lists.
        QCOMPARE(registrations.size(), 1);
        QCOMPARE(slot.size(), 1);
        // The first range is 30 times 24 hours counted back from the moment of loading, not from
        // midnight, so it reaches back to 2026-02-08 and keeps the time of day and the
        // milliseconds.
        const QString start = utcText(kDashboardNow.addSecs(-30 * 24 * 3600));
        const QString end = utcText(kDashboardNow);
        QVERIFY(start.endsWith(u".123Z"_qs));
        QCOMPARE(dashboardQueryValue(registrations[0].query, u"start"_qs), std::optional<QString>(start));
        QCOMPARE(dashboardQueryValue(registrations[0].query, u"end"_qs), std::optional<QString>(end));
        // nullopt means the parameter is absent from the query, which is different from being sent
        // with an empty value.
        QCOMPARE(dashboardQueryValue(registrations[0].query, u"topPromos"_qs), std::nullopt);
        QCOMPARE(dashboardQueryValue(slot[0].query, u"start"_qs), std::optional<QString>(start));
        QCOMPARE(dashboardQueryValue(slot[0].query, u"end"_qs), std::optional<QString>(end));
        QCOMPARE(dashboardQueryValue(slot[0].query, u"gameId"_qs), std::nullopt);
        QCOMPARE(child<QLabel>(u"statisticsLastUpdated"_qs)->text(), u"最後更新: 2026-03-10 15:30:45"_qs);
    }

    void bothRequestsAreUnderWayTogether()
    {
        porlu::test::CannedReply held;
        // A held reply leaves the request open until releaseHeldReplies(), so the loading state
        // can be examined without a race against the answer.
        held.held = true;
        held.body = registrationJson();
        m_h.server.on("GET", kRegistrations, held);
        held.body = slotJson();
        m_h.server.on("GET", kSlot, held);
        openPage();
        // Neither answer has been given yet, so two waiting requests prove that the second is sent
        // without waiting for the first. If they went one after the other, this wait would fail.
        QVERIFY(m_h.server.waitForHeldReplies(2));
        QCOMPARE(m_page->bodyState(), StatisticsPage::BodyState::loading);
        QVERIFY(child(u"statisticsLoading"_qs));
        auto *refresh = child<QPushButton>(u"statisticsRefreshButton"_qs);
        QVERIFY(!refresh->isEnabled());
        QVERIFY(child(u"statisticsRefreshSpinner"_qs)->isVisible());
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::shown);
        // This is the pointer taken while loading: the refresh button has to survive the change of
        // body state and only be enabled again.
        QVERIFY(refresh->isEnabled());
        QVERIFY(!child(u"statisticsRefreshSpinner"_qs)->isVisible());
    }

    void theGameIdGoesOutTrimmedWhenNotBlank_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("sent");
        // An unset optional in this column means that no gameId may appear in the query at all;
        // blanks alone count as nothing typed.
        QTest::newRow("empty") << QString() << std::optional<QString>();
        QTest::newRow("blanks") << u"   "_qs << std::optional<QString>();
        QTest::newRow("trimmed") << u"  lantern_reel "_qs << std::optional<QString>(u"lantern_reel"_qs);
    }
    void theGameIdGoesOutTrimmedWhenNotBlank()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, sent);
        answerBoth();
        openPage();
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::shown);
        auto *field = child<QLineEdit>(u"statisticsGameIdField"_qs);
        // The field exists from the start but stays hidden until the advanced filters are opened.
        QVERIFY(!field->isVisible());
        click(child<QPushButton>(u"statisticsAdvancedToggle"_qs));
        QVERIFY(field->isVisible());
        QCOMPARE(child<QPushButton>(u"statisticsAdvancedToggle"_qs)->text(), u"收起進階篩選"_qs);
        field->setText(typed);
        QCOMPARE(requestsTo(kSlot).size(), 1); // typing loads nothing
        click(child<QPushButton>(u"statisticsRefreshButton"_qs));
        QTRY_COMPARE(requestsTo(kSlot).size(), 2);
        QCOMPARE(dashboardQueryValue(requestsTo(kSlot).last().query, u"gameId"_qs), sent);
        // The game filter concerns the slot overview only, so the registration request of the same
        // refresh must go without it.
        QCOMPARE(dashboardQueryValue(requestsTo(kRegistrations).last().query, u"gameId"_qs), std::nullopt);
    }

    void quickRangesLoadNothingUntilRefresh_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("first");
        // The ranges count today as a full day. 7 days back from 10 March start on 4 March; 30
        // days are 10 in March and 20 in February, so they start on 9 February. That is one day
        // later than the first load, which subtracts 30 whole days.
        QTest::newRow("today") << 1 << QDate(2026, 3, 10);
        QTest::newRow("7 days") << 7 << QDate(2026, 3, 4);
        QTest::newRow("30 days") << 30 << QDate(2026, 2, 9);
    }
    void quickRangesLoadNothingUntilRefresh()
    {
        QFETCH(int, days);
        QFETCH(QDate, first);
        answerBoth();
        openPage();
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::shown);
        click(child<QPushButton>(u"statisticsQuickRange_%1"_qs.arg(days)));
        QCOMPARE(m_page->startDate(), QDateTime(first, QTime(0, 0)));
        // Unlike the first load, a quick range covers whole days: from midnight of its first day
        // to the last second of today, even though the clock stands at 15:30.
        QCOMPARE(m_page->endDate(), QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));
        QCOMPARE(child<QPushButton>(u"statisticsStartButton"_qs)->text(), u"起始 "_qs + first.toString(Qt::ISODate));
        QCOMPARE(child<QPushButton>(u"statisticsEndButton"_qs)->text(), u"結束 2026-03-10"_qs);
        // Lets pending events run, so that a request wrongly set off by the click would have a
        // chance to go out before the count is checked.
        QTest::qWait(0);
        QCOMPARE(requestsTo(kRegistrations).size(), 1);
        click(child<QPushButton>(u"statisticsRefreshButton"_qs));
        QTRY_COMPARE(requestsTo(kRegistrations).size(), 2);
        QCOMPARE(dashboardQueryValue(requestsTo(kRegistrations).last().query, u"start"_qs),
                 std::optional<QString>(utcText(QDateTime(first, QTime(0, 0)))));
    }

    // The start becomes 11 March while the end stays on 10 March at 15:30. The page must neither
    // swap nor clamp the two, and the refresh has to send the late start as it is.
    void aPickedStartAfterTheEndIsSentUnchanged()
    {
        answerBoth();
        openPage();
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::shown);
        m_picker.answer = QDate(2026, 3, 11);
        click(child<QPushButton>(u"statisticsStartButton"_qs));
        QTRY_COMPARE(m_page->startDate(), QDateTime(QDate(2026, 3, 11), QTime(0, 0)));
        QCOMPARE(m_picker.asked.size(), 1);
        // The dialog opens on the day of the current start, 30 days before the clock, and lets the
        // user go one day past today, which is what makes a start after the end possible.
        QCOMPARE(m_picker.asked[0].initial, QDate(2026, 2, 8));
        QCOMPARE(m_picker.asked[0].earliest, QDate(2024, 1, 1));
        QCOMPARE(m_picker.asked[0].latest, QDate(2026, 3, 11));
        m_picker.answer.reset(); // cancelled: nothing changes
        click(child<QPushButton>(u"statisticsEndButton"_qs));
        // The second entry in asked shows that the dialog really was opened for the end button;
        // without it, an unchanged end date would prove nothing.
        QTRY_COMPARE(m_picker.asked.size(), 2);
        QCOMPARE(m_page->endDate(), kDashboardNow);
        QCOMPARE(requestsTo(kRegistrations).size(), 1);
        click(child<QPushButton>(u"statisticsRefreshButton"_qs));
        QTRY_COMPARE(requestsTo(kRegistrations).size(), 2);
        QCOMPARE(dashboardQueryValue(requestsTo(kRegistrations).last().query, u"start"_qs),
                 std::optional<QString>(utcText(QDateTime(QDate(2026, 3, 11), QTime(0, 0)))));
    }

    void bodyStates_data()
    {
        QTest::addColumn<int>("registrationStatus");
        QTest::addColumn<QByteArray>("registrationBody");
        QTest::addColumn<int>("slotStatus");
        QTest::addColumn<QByteArray>("slotBody");
        QTest::addColumn<StatisticsPage::BodyState>("state");
        QTest::newRow("both") << 200 << registrationJson() << 200 << slotJson() << StatisticsPage::BodyState::shown;
        // One failed request is enough for the error state, even though the other overview arrived
        // intact. A 200 reply whose body is not valid JSON counts as a failure too.
        QTest::newRow("registrations fail")
            << 500 << QByteArray(R"({"message":"down"})") << 200 << slotJson() << StatisticsPage::BodyState::error;
        QTest::newRow("slot malformed") << 200 << registrationJson() << 200 << QByteArray("{not json")
                                        << StatisticsPage::BodyState::error;
        // 204 means there is no overview, which is not an error. The page is empty only if both
        // are absent; with one of them present it shows the content.
        QTest::newRow("both absent") << 204 << QByteArray() << 204 << QByteArray() << StatisticsPage::BodyState::empty;
        QTest::newRow("slot absent") << 200 << registrationJson() << 204 << QByteArray()
                                     << StatisticsPage::BodyState::shown;
    }
    void bodyStates()
    {
        QFETCH(int, registrationStatus);
        QFETCH(QByteArray, registrationBody);
        QFETCH(int, slotStatus);
        QFETCH(QByteArray, slotBody);
        QFETCH(StatisticsPage::BodyState, state);
        m_h.server.onJson("GET", kRegistrations, registrationBody, registrationStatus);
        m_h.server.onJson("GET", kSlot, slotBody, slotStatus);
        openPage();
        // Not loading would also describe a page that has yet to begin, so the check also asks for
        // the one slot request and for more than one entry in the load's history.
        QTRY_VERIFY(!m_page->isLoading() && requestsTo(kSlot).size() == 1 && m_page->load().history().size() > 1);
        QCOMPARE(m_page->bodyState(), state);
        switch (state) {
        case StatisticsPage::BodyState::error:
            QCOMPARE(child<QLabel>(u"statisticsErrorText"_qs)->text(),
                     u"Failed to load data overview. Check your network connection or try again later."_qs);
            QVERIFY(child(u"statisticsRetryButton"_qs));
            // The user is told once per failed load, besides the text on the page.
            QCOMPARE(m_errors.errors.size(), 1);
            QVERIFY(!child(u"statisticsContent"_qs));
            break;
        case StatisticsPage::BodyState::empty:
            QCOMPARE(child<QLabel>(u"statisticsEmptyText"_qs)->text(), u"No overview data"_qs);
            QVERIFY(child(u"statisticsReloadButton"_qs));
            break;
        default:
            QVERIFY(child(u"statisticsContent"_qs));
            QVERIFY(m_errors.errors.isEmpty());
            break;
        }
        // Only the "slot absent" row gets in here. The registration figures are checked last, to
        // show that the missing half does not blank the other.
        if (slotStatus == 204 && registrationStatus == 200) {
            // One overview absent: its cards show "-", its chip no comparison, its chart the empty text.
            QCOMPARE(kpi("totalRounds"), u"-"_qs);
            QCOMPARE(kpi("actualRtp"), u"-"_qs);
            QCOMPARE(child<AdminStatCard>(u"statisticsKpi_actualRtp"_qs)->color(), statisticsRtpColour(std::nullopt));
            QCOMPARE(child<StatTrendChip>(u"statisticsSlotTrend"_qs)->trend().text, u"No comparison data"_qs);
            auto *bars = child<StatChartCard>(u"statisticsSlotChart"_qs)->findChild<StatBarChart *>();
            QVERIFY(bars->emptyLabel());
            QCOMPARE(bars->emptyLabel()->text(), u"No distribution data"_qs);
            QVERIFY(!bars->chartView());
            QCOMPARE(kpi("totalRegistrations"), u"12,345"_qs);
        }
    }

    void aRetryAfterAFailureShowsTheNewAnswer()
    {
        m_h.server.onJson("GET", kRegistrations, "{}", 503);
        m_h.server.onJson("GET", kSlot, slotJson());
        openPage();
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::error);
        answerBoth();
        click(child<QPushButton>(u"statisticsRetryButton"_qs));
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::shown);
        QCOMPARE(kpi("totalRegistrations"), u"12,345"_qs);
    }

    void theFiguresAndChips()
    {
        answerBoth();
        openPage();
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::shown);
        // Today's and yesterday's rounds have no check of their own among the cards here; they are
        // seen through the difference on the slot chip.
        QCOMPARE(m_page->kpiCards().size(), 6);
        QCOMPARE(kpi("totalRegistrations"), u"12,345"_qs);
        QCOMPARE(kpi("todayRegistrations"), u"120"_qs);
        QCOMPARE(kpi("yesterdayRegistrations"), u"100"_qs);
        QCOMPARE(kpi("totalRounds"), u"4,000"_qs);
        QCOMPARE(kpi("grossRevenue"), u"1,234,567.89"_qs);
        QCOMPARE(kpi("actualRtp"), u"96.50%"_qs);
        const StatTrend registrations = child<StatTrendChip>(u"statisticsRegistrationTrend"_qs)->trend();
        QCOMPARE(registrations.text, u"+20"_qs);
        // Any rising pair will do for the expected colour, since it depends on the direction and
        // not on the size of the difference. The actual colours are pinned in trendKinds().
        QCOMPARE(registrations.color, statisticsTrend(2, 1).color);
        QCOMPARE(child<StatTrendChip>(u"statisticsSlotTrend"_qs)->trend().text, u"-2"_qs);
        QCOMPARE(child<StatInfoChip>(u"statisticsRtpRange"_qs)->text(), u"RTP Normal Range: 85% - 98%"_qs);
        auto *line = child<StatChartCard>(u"statisticsRegistrationChart"_qs)->findChild<StatLineChart *>();
        QVERIFY(line && line->chartView());
        QCOMPARE(line->spots().size(), 7);
        // The subtitle names the range that was asked for, 30 days back from the clock, and not
        // the seven days that the answer contains.
        QCOMPARE(child<StatChartCard>(u"statisticsRegistrationChart"_qs)
                     ->findChild<QLabel *>(u"statChartCardSubtitle"_qs)
                     ->text(),
                 u"統計區間 2026-02-08 ~ 2026-03-10，單位: 人數"_qs);
    }

    void trendKinds_data()
    {
        QTest::addColumn<std::optional<qint64>>("today");
        QTest::addColumn<std::optional<qint64>>("yesterday");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("up") << std::optional<qint64>(120) << std::optional<qint64>(100) << u"+20"_qs
                            << u"arrow_upward"_qs << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("down") << std::optional<qint64>(3) << std::optional<qint64>(5) << u"-2"_qs
                              << u"arrow_downward"_qs << QColor(0xF4, 0x43, 0x36);
        // A yesterday of 0 is a real figure, so the difference is 5000 - 0 and gets a sign and
        // grouping.
        QTest::newRow("grouped") << std::optional<qint64>(5000) << std::optional<qint64>(0) << u"+5,000"_qs
                                 << u"arrow_upward"_qs << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("flat") << std::optional<qint64>(7) << std::optional<qint64>(7) << u"Flat"_qs << u"drag_handle"_qs
                              << QColor(0x60, 0x7D, 0x8B);
        // A missing today must not be read as 0, which would give "-7" here; without both figures
        // there is no comparison.
        QTest::newRow("no today") << std::optional<qint64>() << std::optional<qint64>(7) << u"No comparison data"_qs
                                  << u"remove"_qs << QColor(0x9E, 0x9E, 0x9E);
    }
    void trendKinds()
    {
        QFETCH(std::optional<qint64>, today);
        QFETCH(std::optional<qint64>, yesterday);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(QColor, colour);
        const StatTrend trend = statisticsTrend(today, yesterday);
        QCOMPARE(trend.text, text);
        QCOMPARE(trend.icon, icon);
        QCOMPARE(trend.color, colour);
        // The icon is only a name in the trend, so this makes sure that the kit really has one
        // under it.
        QVERIFY(porlu::core::kitIconExists(trend.icon));
    }

    void rtpColours_data()
    {
        QTest::addColumn<std::optional<double>>("rate");
        QTest::addColumn<QColor>("colour");
        const QColor green(0x4C, 0xAF, 0x50), orange(0xFF, 0x98, 0x00), red(0xF4, 0x43, 0x36);
        // Both ends of the normal range belong to it: 85 and 98 are green, just above is orange
        // and just below is red.
        QTest::newRow("85") << std::optional<double>(85) << green;
        QTest::newRow("98") << std::optional<double>(98) << green;
        QTest::newRow("98.01") << std::optional<double>(98.01) << orange;
        QTest::newRow("84.99") << std::optional<double>(84.99) << red;
        // NaN is false in every ordered comparison, so it has a row of its own: it must come out
        // red like a rate that is too low, and not grey like a missing one.
        QTest::newRow("not a number") << std::optional<double>(std::numeric_limits<double>::quiet_NaN()) << red;
        QTest::newRow("missing") << std::optional<double>() << QColor(0x9E, 0x9E, 0x9E);
    }
    void rtpColours()
    {
        QFETCH(std::optional<double>, rate);
        QFETCH(QColor, colour);
        QCOMPARE(statisticsRtpColour(rate), colour);
    }

    void thePageClosedWhileItLoadsTakesTheAnswerQuietly()
    {
        porlu::test::CannedReply held;
        held.held = true;
        held.body = registrationJson();
        m_h.server.on("GET", kRegistrations, held);
        // The other request fails outright, so closing the page has to keep both a late good
        // answer and an error from reaching the user.
        m_h.server.onJson("GET", kSlot, "{}", 500);
        openPage();
        // Both requests must have reached the server before the page is destroyed; otherwise the
        // test could close a page that had not yet asked for anything.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QTRY_COMPARE(requestsTo(kSlot).size(), 1);
        m_page.reset();
        // Created before the release so that it is already watching when the held answer comes in.
        // Waiting for that answer is what gives the check of the error list its meaning, as the
        // list would be empty beforehand anyway.
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor(kRegistrations));
        QVERIFY(m_errors.errors.isEmpty());
    }

    void theHeaderButtonsSwitchTheConsolesTab()
    {
        answerBoth();
        m_h.server.onJson("GET", "/admin/traffic/registrations/today", registrationJson());
        // The page here belongs to the shell and m_page stays null, so child() would find nothing
        // and the buttons are looked up on the shell's own page.
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        QCOMPARE(shell->currentTab(), AdminNavType::statistics);
        auto *page = qobject_cast<StatisticsPage *>(shell->tabPage());
        QVERIFY(page);
        QTRY_COMPARE(page->bodyState(), StatisticsPage::BodyState::shown);
        click(page->findChild<QPushButton *>(u"statisticsRegistrationAnalysisButton"_qs));
        QTRY_COMPARE(shell->currentTab(), AdminNavType::registrationTrafficAnalysis);
        QVERIFY(qobject_cast<RegistrationTrafficAnalysisPage *>(shell->tabPage()));
        shell->switchToTab(AdminNavType::statistics);
        // The page is fetched anew after the tab has changed twice; the earlier pointer must not
        // be relied on to be alive.
        page = qobject_cast<StatisticsPage *>(shell->tabPage());
        QVERIFY(page);
        QTRY_COMPARE(page->bodyState(), StatisticsPage::BodyState::shown);
        click(page->findChild<QPushButton *>(u"statisticsSlotAnalysisButton"_qs));
        QTRY_COMPARE(shell->currentTab(), AdminNavType::slotRevenue);
    }

    void nothingMovesOnceTheDataShows()
    {
        answerBoth();
        openPage();
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::shown);
        // First makes sure that the charts do have animations, so that the wait below is about
        // something that actually ran.
        QVERIFY(!porlu::test::dashboardChartAnimations(m_page.get()).isEmpty());
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(m_page.get()));
    }

    void compactAndWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        // 640 is the first width with the wide layout, so 639 and 640 pin the limit from both
        // sides.
        QTest::newRow("639") << 639 << true;
        QTest::newRow("640") << 640 << false;
        QTest::newRow("1280") << 1280 << false;
    }
    void compactAndWide()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        answerBoth();
        openPage(width);
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::shown);
        QCOMPARE(m_page->isCompact(), compact);
        const auto *chart = child<StatChartCard>(u"statisticsRegistrationChart"_qs)->chart();
        QCOMPARE(chart->height(), compact ? 210 : 240);
        // Compact: the cards stand in a column, each as wide as the next.
        const QList<AdminStatCard *> cards = m_page->kpiCards();
        // Comparing with compact tests both directions: in a column the cards share their x and
        // are wider than kCompactWidth, while in the wide layout the x differs and the width stays
        // within it. The layout may settle a little later, hence QTRY.
        QTRY_COMPARE(cards[0]->x() == cards[1]->x(), compact);
        QTRY_COMPARE(cards[0]->width() > AdminStatCard::kCompactWidth, compact);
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
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        // The theme is chosen before the page is built; cleanup() switches back to light.
        AdminHarness::useTheme(dark);
        m_h.server.onJson("GET", kRegistrations, registrationJson(30));
        m_h.server.onJson("GET", kSlot, slotJson(30));
        openPage(width);
        // Taller than the 900 pixels that openPage() gives, so that more of the page fits into the
        // picture.
        m_page->resize(width, 1400);
        QTRY_COMPARE(m_page->bodyState(), StatisticsPage::BodyState::shown);
        // Without this wait the picture could catch a chart halfway through its animation and
        // differ from run to run.
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(m_page.get()));
        QVERIFY(AdminHarness::render(m_page.get(),
                                     u"statistics_page_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs)));
    }
};

// The class with Q_OBJECT is defined in this .cpp and not in a header, so its moc output has to be
// included here, after the class.
QTEST_MAIN(StatisticsPageTest)
#include "tst_statistics_page.moc"
