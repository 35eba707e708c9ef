// The Telegram group game player rounds page against the fake marketplace server: the player id rule, the
// requested page, the totals and profit colours, the date filter on the fetched page dropping rounds without a
// time, and the status chip.
#include "../dashboard/dashboard_test_support.h"
#include "admin_test_support.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/games/tg_player_rounds_page.h"

#include "porlu/api/api/tg_api.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;
using porlu::test::DashboardErrors;
using porlu::test::dashboardJson;
using porlu::test::dashboardQueryValue;

namespace {

const QByteArray kRounds = "/tg-game/rounds";

// A missing win or a null time leaves the key out, which is how the tests make a round without a
// payout or without a time.
Json roundJson(qint64 id, double bet, std::optional<double> win, const char *createdAt, const char *status = "SETTLED")
{
    Json round = Json::object();
    round["id"] = id;
    round["diceValue"] = 4;
    round["betAmount"] = bet;
    if (win)
        round["winAmount"] = *win;
    if (createdAt)
        round["createdAt"] = createdAt;
    round["status"] = status;
    return round;
}

// The total is given apart from the rounds, so one fetched round can stand for a page out of many.
QByteArray roundsPage(std::initializer_list<Json> rounds, qint64 total)
{
    Json page = Json::object();
    Json content = Json::array();
    for (const Json &round : rounds)
        content.push_back(round);
    page["content"] = content;
    page["totalElements"] = total;
    return dashboardJson(page);
}

} // namespace

// Types a player id into the real page and checks the requests, cards and rounds that follow. The
// filter, profit and status functions are also called directly, without a page. Server answers
// must be registered before searchFor() is called.
class TgPlayerRoundsPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    DashboardErrors m_errors;
    std::unique_ptr<TGPlayerRoundsPage> m_page;

    void openPage(int width = 1200)
    {
        m_page = std::make_unique<TGPlayerRoundsPage>(m_h.locator().get<porlu::api::TGApi>(), nullptr,
                                                      std::make_shared<AdminPageState>());
        m_page->resize(width, 900);
        m_page->show();
        // First the reset, then the end of loading: a page that has not begun would also report
        // that it is not loading.
        QTRY_VERIFY(m_page->hasResetRun());
        QTRY_VERIFY(!m_page->isLoading());
    }
    int roundRequests() const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.path == kRounds ? 1 : 0;
        return count;
    }
    // Empties the field and then types key by key, so the field sees real input, spaces included.
    // It only clicks Search; the caller waits for the outcome.
    void searchFor(const QString &player)
    {
        auto *field = m_page->findChild<TextInputField *>(u"tgRoundsQueryPlayer"_qs);
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), player);
        QTest::mouseClick(m_page->findChild<QueryFormBar *>(u"tgRoundsQueryBar"_qs)->searchButton(), Qt::LeftButton);
    }
    // Gives an empty string when the card does not exist, so a wrong key fails the comparison
    // instead of crashing the test.
    QString card(const QString &key) const
    {
        auto *stat = m_page->findChild<AdminStatCard *>(u"tgRoundsStat_"_qs + key);
        return stat ? stat->value() : QString();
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
        porlu::core::ErrorDisplayHelper::clearRecentMessages();
    }
    void cleanup()
    {
        m_page.reset();
        // The theme outlives the page, so a dark rendering would otherwise carry over into the
        // next test.
        AdminHarness::useTheme(false);
        m_h.stop();
    }
    void cleanupTestCase() { porlu::core::ErrorDisplayHelper::setPresenter(nullptr); }

    // An id with a letter is refused with a message and no request, while spaces around a valid id
    // are trimmed: " 1001 " is sent as 1001. The first page is asked for as page 1, with ten
    // rounds.
    void thePlayerIdRule()
    {
        openPage();
        QCOMPARE(roundRequests(), 0); // no player yet: nothing sent, an empty pager
        QCOMPARE(m_page->pageState().totalCount(), 0);
        searchFor(u"12a"_qs);
        QTRY_COMPARE(m_errors.errors.value(0), u"Enter a valid player ID"_qs);
        QCOMPARE(roundRequests(), 0);
        // One round but a total of 31: the pager has to take its count from the server's total,
        // not from the rounds it received.
        m_h.server.onJson("GET", kRounds, roundsPage({roundJson(1, 100, 250, "2026-03-10T01:00:00Z")}, 31));
        searchFor(u" 1001 "_qs);
        QTRY_COMPARE(roundRequests(), 1);
        QTRY_VERIFY(!m_page->isLoading());
        const auto request = m_h.server.lastRequest();
        QCOMPARE(dashboardQueryValue(request.query, u"userId"_qs), std::optional<QString>(u"1001"_qs));
        QCOMPARE(dashboardQueryValue(request.query, u"page"_qs), std::optional<QString>(u"1"_qs));
        QCOMPARE(dashboardQueryValue(request.query, u"size"_qs), std::optional<QString>(u"10"_qs));
        QCOMPARE(m_page->pageState().totalCount(), 31);
        QCOMPARE(m_page->rounds().size(), 1);
    }

    // The bets are 100 + 300 + 0.1 = 400.10 and the payouts 250.5 + 0 + 0.2 = 250.70, which leaves
    // a profit of -149.40 and the red of a loss. The round without a win counts as a payout of 0,
    // so its own profit is -300, and being pending does not keep it out of the totals.
    void totalsAndColours()
    {
        m_h.server.onJson("GET", kRounds,
                          roundsPage({roundJson(1, 100, 250.5, "2026-03-10T01:00:00Z"),
                                      roundJson(2, 300, std::nullopt, "2026-03-10T02:00:00Z", "pending"),
                                      roundJson(3, 0.1, 0.2, nullptr)},
                                     3));
        openPage();
        searchFor(u"1001"_qs);
        QTRY_COMPARE(m_page->rounds().size(), 3);
        QCOMPARE(card(u"rounds"_qs), u"3"_qs);
        QCOMPARE(card(u"bet"_qs), u"400.10"_qs);
        QCOMPARE(card(u"payout"_qs), u"250.70"_qs);
        QCOMPARE(card(u"profit"_qs), u"-149.40"_qs);
        QCOMPARE(m_page->findChild<AdminStatCard *>(u"tgRoundsStat_profit"_qs)->color(), QColor(0xf44336));
        QCOMPARE(tgRoundProfit(m_page->rounds()[0]).toString(), u"150.5"_qs);
        QCOMPARE(tgRoundProfit(m_page->rounds()[1]).toString(), u"-300"_qs);
    }

    // Both ends of the range belong to it: round 2 lies exactly on the start and round 4 exactly
    // on the end, and both stay. Round 3 has no time, so it is kept only when neither end is set;
    // a single bound is enough to drop it.
    void dateFilterDropsRoundsWithoutTime()
    {
        const QList<porlu::api::GameRoundDTO> rounds = porlu::api::GameRoundDTO::listFromJson(porlu::api::parseJson(
            roundsPage({roundJson(1, 1, 1, "2026-03-09T23:59:59Z"), roundJson(2, 1, 1, "2026-03-10T00:00:00Z"),
                        roundJson(3, 1, 1, nullptr), roundJson(4, 1, 1, "2026-03-10T23:59:59Z"),
                        roundJson(5, 1, 1, "2026-03-11T00:00:00Z")},
                       5)
                .toStdString())["content"]);
        // The bounds are in UTC like the times in the rounds, so the result does not depend on the
        // time zone of the machine.
        const QDateTime start(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC);
        const QDateTime end(QDate(2026, 3, 10), QTime(23, 59, 59), Qt::UTC);
        const auto ids = [](const QList<porlu::api::GameRoundDTO> &kept) {
            QList<qint64> list;
            // A round without an id becomes -1, which is in none of the expected lists and so
            // shows up as a mismatch.
            for (const auto &round : kept)
                list.append(round.id.value_or(-1));
            return list;
        };
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(ids(tgFilterRounds(rounds, std::nullopt, std::nullopt)), (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(ids(tgFilterRounds(rounds, start, end)), (QList<qint64>{2, 4}));
        QCOMPARE(ids(tgFilterRounds(rounds, start, std::nullopt)), (QList<qint64>{2, 4, 5}));
        QCOMPARE(ids(tgFilterRounds(rounds, std::nullopt, end)), (QList<qint64>{1, 2, 4}));

        // On the page the range narrows the fetched rounds without telling the server.
        m_h.server.onJson("GET", kRounds,
                          roundsPage({roundJson(1, 1, 1, "2026-03-09T23:59:59Z"), roundJson(2, 1, 1, nullptr),
                                      roundJson(3, 1, 1, "2026-03-10T12:00:00Z")},
                                     3));
        openPage();
        // The range is set before the search, so the rounds are already narrowed when they arrive:
        // of the three, only round 3 has a time inside it.
        m_page->setRange(start, end);
        searchFor(u"1001"_qs);
        QTRY_COMPARE(roundRequests(), 1);
        QTRY_COMPARE(m_page->rounds().size(), 1);
        QVERIFY(!dashboardQueryValue(m_h.server.lastRequest().query, u"startTime"_qs));
        // The card counts the rounds left after the filter, not the three the server sent.
        QCOMPARE(card(u"rounds"_qs), u"1"_qs);
        // Clear forgets the player and the range: nothing listed, nothing sent.
        QTest::mouseClick(m_page->findChild<QueryFormBar *>(u"tgRoundsQueryBar"_qs)->clearButton(), Qt::LeftButton);
        QTRY_VERIFY(m_page->rounds().isEmpty());
        QCOMPARE(roundRequests(), 1);
    }

    // Statuses match in small letters as well as capitals. An unfamiliar status is shown as it
    // came, and a missing one reads Unknown; both take the same grey.
    void statusChip_data()
    {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("settled") << std::optional<QString>(u"SETTLED"_qs) << u"已結算"_qs << QColor(0x4caf50);
        QTest::newRow("in progress") << std::optional<QString>(u"in_progress"_qs) << u"進行中"_qs << QColor(0xff9800);
        QTest::newRow("void") << std::optional<QString>(u"VOID"_qs) << u"VOID"_qs << QColor(0x9e9e9e);
        QTest::newRow("none") << std::optional<QString>() << u"Unknown"_qs << QColor(0x9e9e9e);
    }
    void statusChip()
    {
        QFETCH(std::optional<QString>, status);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(tgRoundStatusText(status), text);
        QCOMPARE(tgRoundStatusColour(status), colour);
    }

    void renders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("1200 light") << 1200 << false;
        QTest::newRow("560 dark") << 560 << true;
    }
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        // The theme is set before the page is built, so the page is created in the colours it is
        // drawn with.
        AdminHarness::useTheme(dark);
        // One round loses its whole bet and the other gains 150, so the picture holds both a loss
        // and a profit.
        m_h.server.onJson("GET", kRounds,
                          roundsPage({roundJson(501, 100, 0, "2026-03-10T01:00:00Z"),
                                      roundJson(502, 100, 250, "2026-03-10T02:00:00Z", "PENDING")},
                                     2));
        openPage(width);
        searchFor(u"1001"_qs);
        QTRY_COMPARE(m_page->rounds().size(), 2);
        // Width and theme go into the name, so the rows do not share a picture: the second is
        // tg_rounds_560_dark.
        QVERIFY(
            AdminHarness::render(m_page.get(), u"tg_rounds_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs)));
    }
};

QTEST_MAIN(TgPlayerRoundsPageTest)
#include "tst_tg_player_rounds_page.moc"
