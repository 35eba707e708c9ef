// The sandbox's registration and slot-game traffic over loopback HTTP against a fixed sandbox clock: ranges sum
// the seeded days they hold, the promo list follows topPromos, today's answer holds today alone, and only an
// administrator is answered.
#include "sandbox_test_support.h"

#include "porlu/api/model/registration_overview_response.h"
#include "porlu/api/model/slot_overview_response.h"

#include <QFile>
#include <QTest>
#include <QUrlQuery>

using porlu::api::Json;
using porlu::api::RegistrationOverviewResponse;
using porlu::api::SlotOverviewResponse;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// 2026-03-10 15:30:00 UTC.
const QDateTime kTrafficClock(QDate(2026, 3, 10), QTime(15, 30), Qt::UTC);

// Builds the path with its query percent-encoded, keeping the parameters in the order given. The
// path must not already hold a question mark.
QString trafficQuery(const QString &path, const QList<std::pair<QString, QString>> &values)
{
    QUrlQuery query;
    for (const auto &[key, value] : values)
        query.addQueryItem(key, value);
    return path + u'?' + query.toString(QUrl::FullyEncoded);
}

// Gives the wire form of a time with milliseconds and a trailing Z: the clock above becomes
// 2026-03-10T15:30:00.000Z.
QString utc(const QDateTime &value)
{
    return value.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

// Expected figures are not written out as constants: they are summed from the same seed file the
// sandbox answers from, so the seed can change without these tests being edited, as long as it
// keeps days near the clock and enough promo codes. The clock is fixed because seeded days are
// stored as offsets from today, and the dates asked for must line up with them.
class SandboxAdminTrafficTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_admin;
    // Filled once in initTestCase() and only read afterwards. It always holds the three arrays
    // daily, hourlyToday and promoCodes, which the const lookups in the tests rely on.
    Json m_seed;

    // The seeded figure summed over the days whose offset lies in [nearest, farthest].
    qint64 seededSum(const char *key, qint64 nearest, qint64 farthest) const
    {
        qint64 total = 0;
        for (const Json &day : m_seed["daily"]) {
            const qint64 offset = day["dayOffset"].get<qint64>();
            // Both ends are included, so 2 and 3 pick exactly two days. With nearest above
            // farthest, as in 1 and 0, no day qualifies and the sum is 0.
            if (offset >= nearest && offset <= farthest)
                total += day[key].get<qint64>();
        }
        return total;
    }

private Q_SLOTS:
    // Runs before any data function, which matters because thePromoListFollowsTopPromos_data()
    // already reads the seed to work out its counts.
    void initTestCase()
    {
        QFile file(porlu::test::sandboxSeedDir() + u"/admin_traffic.json"_qs);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The seed's records by type, as the lists the sandbox answers from.
        m_seed =
            Json::object({{"daily", Json::array()}, {"hourlyToday", Json::array()}, {"promoCodes", Json::array()}});
        // The seed file is one flat list in which each record names its type; the records are
        // sorted into the three arrays here, and a record of another type is passed over.
        for (const Json &record : porlu::api::parseJson(file.readAll())) {
            const std::string type = record["type"].get<std::string>();
            if (type == "day")
                m_seed["daily"].push_back(record);
            else if (type == "hour")
                m_seed["hourlyToday"].push_back(record);
            else if (type == "promoCode")
                m_seed["promoCodes"].push_back(record);
        }
        // Guards the other tests: with no seeded days every sum would be zero and the comparisons
        // would prove nothing.
        QVERIFY(m_seed["daily"].size() >= 3);
    }

    void init()
    {
        QString error;
        // The second argument hands the sandbox its time source, in seconds since the epoch. It
        // returns the same instant on each call, so no test can slip over midnight while it runs.
        QVERIFY2(m_session.start(&error, [] { return kTrafficClock.toSecsSinceEpoch(); }), qPrintable(error));
        m_admin = m_session.signIn("admin");
        QVERIFY(!m_admin.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    // Each row pairs a time range with the day offsets it should cover, counted back from 10
    // March: 0 is today and 1 is yesterday.
    void aRangeSumsTheDaysItHolds_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<qint64>("nearest");
        QTest::addColumn<qint64>("farthest");
        // The 99 means every seeded day. The row holds as long as the seed has no figures older
        // than the thirty days asked for.
        QTest::newRow("thirty days to now") << kTrafficClock.addDays(-30) << kTrafficClock << qint64(0) << qint64(99);
        QTest::newRow("today only") << QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC)
                                    << QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59), Qt::UTC) << qint64(0)
                                    << qint64(0);
        // Seen from 10 March, 7 March is offset 3 and 8 March is offset 2, hence nearest 2 and
        // farthest 3.
        QTest::newRow("two days before yesterday")
            << QDateTime(QDate(2026, 3, 7), QTime(0, 0), Qt::UTC)
            << QDateTime(QDate(2026, 3, 8), QTime(23, 59, 59), Qt::UTC) << qint64(2) << qint64(3);
        // A reversed range is answered with 200 and nothing in it, not refused. The pair 1 and 0
        // makes the expected sum zero and also marks the range as not holding today.
        QTest::newRow("start after end") << kTrafficClock << kTrafficClock.addDays(-5) << qint64(1) << qint64(0);
    }
    void aRangeSumsTheDaysItHolds()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(qint64, nearest);
        QFETCH(qint64, farthest);
        const SandboxAnswer answer = m_session.call("GET",
                                                    trafficQuery(u"/api/admin/traffic/registrations/overview"_qs,
                                                                 {{u"start"_qs, utc(start)}, {u"end"_qs, utc(end)}}),
                                                    {}, m_admin);
        QCOMPARE(answer.status, 200);
        const auto overview = RegistrationOverviewResponse::fromJson(answer.json());
        QVERIFY(overview);
        QCOMPARE(overview->totalRegistrations, seededSum("registrations", nearest, farthest));
        // Today's and yesterday's figures do not depend on the range asked for: the row for 7 and
        // 8 March still expects offsets 0 and 1 here.
        QCOMPARE(overview->todayRegistrations, seededSum("registrations", 0, 0));
        QCOMPARE(overview->yesterdayRegistrations, seededSum("registrations", 1, 1));
        qint64 listed = 0;
        for (const auto &day : overview->dailyTrend) {
            // Both fields are optional, so they are checked before the count is dereferenced.
            QVERIFY(day.date && day.count);
            listed += *day.count;
        }
        // The listed days must add up to the total, so a day cannot be counted without being
        // shown, or shown without being counted.
        QCOMPARE(listed, *overview->totalRegistrations);
        // Hours are seeded for today only, so the hourly list is filled exactly when the range
        // reaches offset 0.
        const bool holdsToday = nearest == 0;
        QCOMPARE(overview->hourlyDistribution.isEmpty(), !holdsToday);

        // The slot game is asked for the same range and must cover the same days, down to an
        // equally long trend.
        const SandboxAnswer slot = m_session.call(
            "GET",
            trafficQuery(u"/api/admin/traffic/slot/overview"_qs, {{u"start"_qs, utc(start)}, {u"end"_qs, utc(end)}}),
            {}, m_admin);
        QCOMPARE(slot.status, 200);
        const auto rounds = SlotOverviewResponse::fromJson(slot.json());
        QVERIFY(rounds);
        QCOMPARE(rounds->totalRounds, seededSum("rounds", nearest, farthest));
        QCOMPARE(rounds->todayRounds, seededSum("rounds", 0, 0));
        QCOMPARE(rounds->yesterdayRounds, seededSum("rounds", 1, 1));
        QCOMPARE(rounds->dailyTrend.size(), overview->dailyTrend.size());
    }

    // The range starts at 15:30 on 9 March, yet that day is listed in full beside 10 March: a day
    // counts when the range touches it. The order is oldest first.
    void theDailyTrendIsDatedAgainstTheClock()
    {
        const SandboxAnswer answer = m_session.call(
            "GET",
            trafficQuery(u"/api/admin/traffic/registrations/overview"_qs,
                         {{u"start"_qs, utc(kTrafficClock.addDays(-1))}, {u"end"_qs, utc(kTrafficClock)}}),
            {}, m_admin);
        const auto overview = RegistrationOverviewResponse::fromJson(answer.json());
        QVERIFY(overview);
        QCOMPARE(overview->dailyTrend.size(), 2);
        QCOMPARE(overview->dailyTrend.at(0).date, std::optional<QString>(u"2026-03-09"_qs));
        QCOMPARE(overview->dailyTrend.at(1).date, std::optional<QString>(u"2026-03-10"_qs));
    }

    void thePromoListFollowsTopPromos_data()
    {
        QTest::addColumn<QString>("topPromos");
        QTest::addColumn<int>("count");
        // The row counts are capped by what is seeded, so they hold even with fewer than five or
        // ten codes. The last row expects the whole list and therefore needs a seed of at most
        // fifty.
        const int seeded = int(m_seed["promoCodes"].size());
        QTest::newRow("absent: ten") << QString() << qMin(10, seeded);
        QTest::newRow("five") << u"5"_qs << qMin(5, seeded);
        QTest::newRow("fifty") << u"50"_qs << seeded;
    }
    void thePromoListFollowsTopPromos()
    {
        QFETCH(QString, topPromos);
        QFETCH(int, count);
        QList<std::pair<QString, QString>> values{{u"start"_qs, utc(kTrafficClock.addDays(-7))},
                                                  {u"end"_qs, utc(kTrafficClock)}};
        // The empty value of the first row leaves the parameter out altogether, which tests the
        // default of ten and not an empty topPromos.
        if (!topPromos.isEmpty())
            values.append({u"topPromos"_qs, topPromos});
        const SandboxAnswer answer =
            m_session.call("GET", trafficQuery(u"/api/admin/traffic/registrations/overview"_qs, values), {}, m_admin);
        QCOMPARE(answer.status, 200);
        const auto overview = RegistrationOverviewResponse::fromJson(answer.json());
        QVERIFY(overview);
        QCOMPARE(overview->topPromoCodes.size(), count);
        // Starts at the second entry and compares each with the one before it. Equal counts may
        // stand in either order.
        for (qsizetype i = 1; i < overview->topPromoCodes.size(); ++i)
            QVERIFY(overview->topPromoCodes.at(i - 1).count >= overview->topPromoCodes.at(i).count);
        // The shares are rounded for display, so their sum may miss 100 slightly; a channel
        // without a percentage adds nothing.
        double shares = 0;
        for (const auto &channel : overview->channelBreakdown)
            shares += channel.percentage.value_or(0);
        QVERIFY(qAbs(shares - 100) < 0.05);
    }

    // No range is sent, so the day comes from the sandbox clock alone. Exactly three codes are
    // expected, which needs at least three in the seed, and all the seeded hours must be returned.
    void todayHoldsTodayAlone()
    {
        const SandboxAnswer answer =
            m_session.call("GET", u"/api/admin/traffic/registrations/today?topPromos=3"_qs, {}, m_admin);
        QCOMPARE(answer.status, 200);
        const auto today = RegistrationOverviewResponse::fromJson(answer.json());
        QVERIFY(today);
        QCOMPARE(today->totalRegistrations, seededSum("registrations", 0, 0));
        QCOMPARE(today->dailyTrend.size(), 1);
        QCOMPARE(today->topPromoCodes.size(), 3);
        QCOMPARE(today->hourlyDistribution.size(), qsizetype(m_seed["hourlyToday"].size()));
    }

    // The range is the same thirty days that hold every seeded day above, so the zero can only
    // come from the game id. An unknown game is not an error: it gives 200, an empty trend and an
    // actualRtp left unset instead of zero.
    void anotherGameHasNoRounds()
    {
        const SandboxAnswer answer = m_session.call(
            "GET",
            trafficQuery(u"/api/admin/traffic/slot/overview"_qs, {{u"gameId"_qs, u"no-such-game"_qs},
                                                                  {u"start"_qs, utc(kTrafficClock.addDays(-30))},
                                                                  {u"end"_qs, utc(kTrafficClock)}}),
            {}, m_admin);
        QCOMPARE(answer.status, 200);
        const auto rounds = SlotOverviewResponse::fromJson(answer.json());
        QVERIFY(rounds);
        QCOMPARE(rounds->totalRounds, qint64(0));
        QVERIFY(rounds->dailyTrend.isEmpty());
        QVERIFY(!rounds->actualRtp);
    }

    // Each row breaks one thing. The last shows a difference between the two calls: today's answer
    // insists on topPromos, while the overview falls back to ten without it.
    void badQueriesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no start") << u"/api/admin/traffic/registrations/overview?end=2026-03-10T00:00:00.000Z"_qs;
        QTest::newRow("bad end") << u"/api/admin/traffic/slot/overview?start=2026-03-01T00:00:00.000Z&end=soon"_qs;
        QTest::newRow("topPromos not a number") << u"/api/admin/traffic/registrations/today?topPromos=x"_qs;
        QTest::newRow("topPromos missing") << u"/api/admin/traffic/registrations/today"_qs;
    }
    void badQueriesAreRefused()
    {
        QFETCH(QString, path);
        const SandboxAnswer answer = m_session.call("GET", path, {}, m_admin);
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.code(), u"BAD_REQUEST"_qs);
    }

    // The queries are complete and valid, so a refusal here cannot be mistaken for a bad request.
    void theBuyerIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("overview") << trafficQuery(
            u"/api/admin/traffic/registrations/overview"_qs,
            {{u"start"_qs, utc(kTrafficClock.addDays(-7))}, {u"end"_qs, utc(kTrafficClock)}});
        QTest::newRow("today") << u"/api/admin/traffic/registrations/today?topPromos=10"_qs;
        QTest::newRow("slot") << trafficQuery(
            u"/api/admin/traffic/slot/overview"_qs,
            {{u"start"_qs, utc(kTrafficClock.addDays(-7))}, {u"end"_qs, utc(kTrafficClock)}});
    }
    void theBuyerIsRefused()
    {
        QFETCH(QString, path);
        // init() signs in only the administrator, so the buyer's token is fetched here for each
        // row.
        QCOMPARE(m_session.call("GET", path, {}, m_session.signIn("buyer")).status, 403);
        QCOMPARE(m_session.call("GET", path).status, 401);
    }
};

QTEST_MAIN(SandboxAdminTrafficTest)
#include "tst_sandbox_admin_traffic.moc"
