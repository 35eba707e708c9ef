// The sandbox's slot game over loopback HTTP against a fixed sandbox clock: the seeded paytable dated against
// the clock, a save answered as the next version that the odds table pays and the revenue by version lists,
// the revenue of a range, a group game activity ended once and a created one current, a save missing a multiplier refused, and only an administrator answered.
#include "sandbox_test_support.h"

#include "porlu/api/model/activity_dto.h"
#include "porlu/api/model/activity_stat_dto.h"
#include "porlu/api/model/page_activity_dto.h"
#include "porlu/api/model/page_game_round_dto.h"
#include "porlu/api/model/slot_member_odds_response.h"
#include "porlu/api/model/slot_paytable_config_response.h"
#include "porlu/api/model/slot_revenue_response.h"

#include <QTest>

using porlu::api::Json;
using porlu::api::SlotMemberOddsResponse;
using porlu::api::SlotPaytableConfigResponse;
using porlu::api::SlotRevenueResponse;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// 2026-03-10 15:30:00 UTC.
const QDateTime kGamesClock(QDate(2026, 3, 10), QTime(15, 30), Qt::UTC);
// The last path segment is the game id, which the answer repeats as gameId. The same path reads
// the paytable with GET and saves it with POST, so most tests here differ only in method, body and
// token.
const QString kGamesPaytable = u"/api/slot/paytable/lantern_reel"_qs;

// Builds a save body in which the twelve multipliers all start at 2, then overwrites multApple
// with the caller's value: gamesSaveBody(77) gives apple 77 and the other eleven 2. A test can
// therefore trace the apple figure through other answers without confusing it with a neighbour.
QByteArray gamesSaveBody(qint64 apple, bool withWildPair = true)
{
    Json body = Json::object();
    for (const char *key : {"multApple", "multCherry", "multSeven", "multLemon", "multBar", "multGrape", "multHeart",
                            "multBell", "multWatermelon", "consoleWatermelon", "consoleGrape", "wildTwoMin"})
        body[key] = 2;
    body["multApple"] = apple;
    // Erasing removes the key altogether instead of sending null or 0, so the body is incomplete
    // by exactly one field.
    if (!withWildPair)
        body.erase("wildTwoMin");
    return QByteArray::fromStdString(porlu::api::dumpJson(body));
}

// The revenue path over the last `days` days of the sandbox clock (today included), start 00:00, end 23:59:59.
QString gamesRevenuePath(const char *path, int days, const QString &game = QString())
{
    // Today counts as one of the days, hence 1 - days: 7 moves the start back six days to
    // 2026-03-04T00:00:00Z, and 1 leaves it at 2026-03-10T00:00:00Z. The end is the last second of
    // the clock's day, later than the clock's own 15:30. Both times are in UTC, so Qt::ISODate
    // ends them in Z and the query needs no encoded plus sign of an offset.
    const QDate today = kGamesClock.date();
    QString query = u"?startTime=%1&endTime=%2"_qs.arg(
        QDateTime(today.addDays(1 - days), QTime(0, 0), Qt::UTC).toString(Qt::ISODate),
        QDateTime(today, QTime(23, 59, 59), Qt::UTC).toString(Qt::ISODate));
    // Without a game the parameter is left out, so the default call puts no game filter on the
    // revenue.
    if (!game.isEmpty())
        query += u"&gameId="_qs + game;
    return QString::fromLatin1(path) + query;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init() and cleanup(), which it calls around
// each of them. The session and the token are members because those two functions have to share
// them with the tests.
class SandboxAdminGamesTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // Token of the administrator, renewed by init() for each test and handed to call() as its last
    // argument. Leaving that argument out makes a request without an account.
    QString m_admin;

private Q_SLOTS:
    // Several tests save paytables or end activities while others count seeded rows, so each test
    // gets a session started anew and must not rely on what an earlier one left. The lambda hands
    // the session a clock that stands still, in seconds since the epoch; that is what lets the
    // tests compare times for equality.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error, [] { return kGamesClock.toSecsSinceEpoch(); }), qPrintable(error));
        m_admin = m_session.signIn("admin");
        QVERIFY(!m_admin.isEmpty());
    }
    // Called after a failed test too, so the next init() does not start a session on top of a
    // running one.
    void cleanup() { m_session.stop(); }

    void theSeededPaytable()
    {
        const SandboxAnswer answer = m_session.call("GET", kGamesPaytable, {}, m_admin);
        QCOMPARE(answer.status, 200);
        const auto paytable = SlotPaytableConfigResponse::fromJson(answer.json());
        QVERIFY(paytable);
        QCOMPARE(paytable->gameId, u"lantern_reel"_qs);
        QVERIFY(paytable->multApple >= 1);
        // Strictly before the clock's day, so the seeded date can't be confused with that of a
        // save, which carries the clock's own time.
        QVERIFY(paytable->updatedAt.toQDateTime().date() < kGamesClock.date());
        QCOMPARE(m_session.call("GET", u"/api/slot/paytable/no_such_game"_qs, {}, m_admin).status, 404);
    }

    void aSaveIsTheNextVersion()
    {
        // The version is read first because the test fixes only the step from one version to the
        // next, not the seeded number. QVERIFY leaves the function on failure, which keeps the
        // dereferences below from touching an empty result.
        const auto before =
            SlotPaytableConfigResponse::fromJson(m_session.call("GET", kGamesPaytable, {}, m_admin).json());
        QVERIFY(before);
        const SandboxAnswer saved = m_session.call("POST", kGamesPaytable, gamesSaveBody(77), m_admin);
        QCOMPARE(saved.status, 200);
        const auto after = SlotPaytableConfigResponse::fromJson(saved.json());
        QVERIFY(after);
        QCOMPARE(after->version, before->version + 1);
        QCOMPARE(after->multApple, 77);
        // Equality works only because the clock is fixed and has whole seconds; with a running
        // clock the save would be dated some moments later.
        QCOMPARE(after->updatedAt.toQDateTime(), kGamesClock);
        QCOMPARE(after->updatedBy, u"admin"_qs);
        // A second GET shows that the new version was stored and not merely echoed in the answer
        // to the POST.
        const auto reread =
            SlotPaytableConfigResponse::fromJson(m_session.call("GET", kGamesPaytable, {}, m_admin).json());
        QCOMPARE(reread->version, after->version);
        // The odds table pays what was saved, and states the return it gives.
        const auto odds = SlotMemberOddsResponse::fromJson(
            m_session.call("GET", u"/api/slot/rtp?gameId=lantern_reel"_qs, {}, m_admin).json());
        QVERIFY(odds);
        // Adds up probability times multiplier over the odds entries, which is the expected return
        // for a bet of one, and compares it at the end with the theoreticalRtp that the save
        // answered.
        double rtp = 0;
        bool appleSeen = false;
        for (const auto &entry : odds->entries) {
            // Upper-casing makes the label's letter case irrelevant. An entry without a combo
            // can't match, but its product still goes into the sum below.
            if (entry.combo && entry.combo->toUpper() == u"APPLE APPLE APPLE"_qs) {
                QCOMPARE(entry.multiplier.value_or(0), 77);
                appleSeen = true;
            }
            // An entry lacking a probability or a multiplier adds zero to the return.
            rtp += entry.probability.value_or(0).toDouble() * double(entry.multiplier.value_or(0));
        }
        // The comparison with 77 sits inside the loop and would simply not run if no entry had the
        // apple label; the flag turns that case into a failure.
        QVERIFY(appleSeen);
        // The server's figure is a percentage with two decimals, so the sum is scaled the same
        // way: 0.95237 becomes 9523.7, rounds to 9524 and ends as 95.24.
        QCOMPARE(after->theoreticalRtp.toDouble(), std::round(rtp * 10000) / 100);
    }

    void aSaveMissingAMultiplierIsRefused()
    {
        // The two bodies fail for different reasons: the first lacks wildTwoMin, the second has
        // all twelve keys but an apple multiplier of 0.
        QCOMPARE(m_session.call("POST", kGamesPaytable, gamesSaveBody(5, false), m_admin).status, 400);
        QCOMPARE(m_session.call("POST", kGamesPaytable, gamesSaveBody(0), m_admin).status, 400);
        // A refusal must leave the paytable alone. The seeded apple multiplier is at least 1, so a
        // 0 here would mean that the second body had been stored in spite of its 400.
        const auto paytable =
            SlotPaytableConfigResponse::fromJson(m_session.call("GET", kGamesPaytable, {}, m_admin).json());
        QVERIFY(paytable && paytable->multApple != 0);
    }

    void revenueOverTheSandboxClock()
    {
        const SandboxAnswer week = m_session.call("GET", gamesRevenuePath("/api/slot/revenue", 7), {}, m_admin);
        QCOMPARE(week.status, 200);
        const QList<SlotRevenueResponse> rows = SlotRevenueResponse::listFromJson(week.json());
        // One row for the whole week shows that this list sums up by game, unlike the by-version
        // list, which gives the same game several rows.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].gameId, u"lantern_reel"_qs);
        // Only the days of the range count: a one-day range has fewer rounds than a week.
        const QList<SlotRevenueResponse> today = SlotRevenueResponse::listFromJson(
            m_session.call("GET", gamesRevenuePath("/api/slot/revenue", 1), {}, m_admin).json());
        QCOMPARE(today.size(), 1);
        // Both bounds are strict, so the seed needs rounds on the clock's day as well as on
        // earlier days of the week. Equal totals would mean that the range was ignored.
        QVERIFY(today[0].totalRounds > 0 && today[0].totalRounds < rows[0].totalRounds);
        // Gross revenue is bets minus payouts. QCOMPARE compares doubles with a tolerance, so the
        // rounding of the subtraction does no harm.
        QCOMPARE(rows[0].grossRevenue.toDouble(), rows[0].totalBet.toDouble() - rows[0].totalPayout.toDouble());
        // As a filter, a game without revenue leaves no rows; as a path segment of the paytable,
        // an unknown game is a 404.
        QVERIFY(SlotRevenueResponse::listFromJson(
                    m_session.call("GET", gamesRevenuePath("/api/slot/revenue", 7, u"other"_qs), {}, m_admin).json())
                    .isEmpty());
        // A start time that is no date is refused and not treated as an absent bound.
        QCOMPARE(m_session.call("GET", u"/api/slot/revenue?startTime=yesterday"_qs, {}, m_admin).status, 400);
    }

    void aSavedPaytableIsListedAsANewVersion()
    {
        // Each call asks the server again, so the lists taken before and after the save are
        // independent. A row without a version is kept as -1, so that the sizes still count it.
        const auto versionsOf = [this] {
            QList<qint64> versions;
            const QList<SlotRevenueResponse> rows = SlotRevenueResponse::listFromJson(
                m_session.call("GET", gamesRevenuePath("/api/slot/revenue/by-version", 7), {}, m_admin).json());
            for (const SlotRevenueResponse &row : rows)
                versions.append(row.paytableVersion.value_or(-1));
            return versions;
        };
        const QList<qint64> before = versionsOf();
        // The seed must have revenue under at least two versions within the week, or the list
        // would not show a split by version.
        QVERIFY(before.size() >= 2);
        const SandboxAnswer saved = m_session.call("POST", kGamesPaytable, gamesSaveBody(40), m_admin);
        QCOMPARE(saved.status, 200);
        const qint64 version = SlotPaytableConfigResponse::fromJson(saved.json())->version;
        QVERIFY(!before.contains(version));
        const QList<qint64> after = versionsOf();
        // Exactly one more row: the save adds its version and leaves the rows of the older ones in
        // place.
        QCOMPARE(after.size(), before.size() + 1);
        QVERIFY(after.contains(version));
        // No rounds yet under the new version.
        for (const SlotRevenueResponse &row : SlotRevenueResponse::listFromJson(
                 m_session.call("GET", gamesRevenuePath("/api/slot/revenue/by-version", 7), {}, m_admin).json())) {
            // An empty optional never equals a number, so rows without a version are passed over.
            // That the new version has a row at all was settled by the contains() check above.
            if (row.paytableVersion == version)
                QCOMPARE(row.totalRounds, 0);
        }
    }

    void anActivityEndsOnce()
    {
        // Takes the raw body so that each search states its own page and size, and returns the
        // parsed page, which is empty if the answer can't be read as one.
        const auto search = [this](const QByteArray &body) {
            return porlu::api::PageActivityDTO::fromJson(
                m_session.call("POST", u"/api/tg-game/activity/search"_qs, body, m_admin).json());
        };
        // Pages count from 1, and a size of 1 asks for just the first activity in the list, which
        // these tests treat as the current one.
        const auto current = search(R"({"page":1,"size":1})");
        QVERIFY(current && current->content.size() == 1);
        const porlu::api::ActivityDTO running = current->content.first();
        QCOMPARE(running.status, std::optional<QString>(u"RUNNING"_qs));
        QVERIFY(running.startTime->toQDateTime() < kGamesClock && kGamesClock < running.endTime->toQDateTime());
        // The total covers the whole list, not the single row on the page.
        QVERIFY(current->totalElements.value_or(0) > 1);
        const QString path = u"/api/tg-game/activity/%1"_qs.arg(*running.id);
        const auto stat =
            porlu::api::ActivityStatDTO::fromJson(m_session.call("GET", path + u"/stat"_qs, {}, m_admin).json());
        QVERIFY(stat && stat->totalPlayers.value_or(0) > 0);
        // Profit is seen from the house: what the players bet minus what they won.
        QCOMPARE(stat->profit->toDouble(), stat->totalBet->toDouble() - stat->totalWin->toDouble());

        const SandboxAnswer ended = m_session.call("PATCH", path + u"/finish"_qs, {}, m_admin);
        QCOMPARE(ended.status, 200);
        const auto finished = porlu::api::ActivityDTO::fromJson(ended.json());
        QCOMPARE(finished->status, std::optional<QString>(u"FINISHED"_qs));
        // Ending moves the end time back to now. It lay after 15:30 while the activity ran, as
        // checked above, and is 15:30:00 afterwards.
        QCOMPARE(finished->endTime->toQDateTime(), kGamesClock);
        // Ending twice is a conflict with the activity's state, hence 409; an id that doesn't
        // exist gives 404 in the last check.
        QCOMPARE(m_session.call("PATCH", path + u"/finish"_qs, {}, m_admin).status, 409);
        // The finished activity keeps its place at the head of the list, so the first row isn't
        // necessarily a running one.
        QCOMPARE(search(R"({"page":1,"size":1})")->content.first().status, std::optional<QString>(u"FINISHED"_qs));
        QCOMPARE(m_session.call("PATCH", u"/api/tg-game/activity/999/finish"_qs, {}, m_admin).status, 404);
    }

    void aCreatedActivityIsTheCurrentOne()
    {
        // The start at 16:00 is half an hour after the clock, which makes the new activity
        // PENDING. A bet of 0 is accepted here, while -1 is refused below.
        const QByteArray body =
            R"({"name":"新活動","startTime":"2026-03-10T16:00:00Z","endTime":"2026-03-10T18:00:00Z",)"
            R"("betAmount":0,"gameType":"SLOT_MACHINE"})";
        const SandboxAnswer created = m_session.call("POST", u"/api/tg-game/activity"_qs, body, m_admin);
        QCOMPARE(created.status, 200);
        const auto activity = porlu::api::ActivityDTO::fromJson(created.json());
        QCOMPARE(activity->status, std::optional<QString>(u"PENDING"_qs));
        const auto current = porlu::api::PageActivityDTO::fromJson(
            m_session.call("POST", u"/api/tg-game/activity/search"_qs, R"({"page":1,"size":1})", m_admin).json());
        // The new activity heads the list although it hasn't started and the seeded one is still
        // running.
        QCOMPARE(current->content.first().id, activity->id);
        // Refused: an end before the start, a negative bet, an unknown game.
        for (
            const QByteArray &bad :
            {QByteArray(
                 R"({"name":"x","startTime":"2026-03-10T16:00:00Z","endTime":"2026-03-10T15:00:00Z","betAmount":1})"),
             QByteArray(
                 R"({"name":"x","startTime":"2026-03-10T16:00:00Z","endTime":"2026-03-10T17:00:00Z","betAmount":-1})"),
             QByteArray(
                 R"({"name":"x","startTime":"2026-03-10T16:00:00Z","endTime":"2026-03-10T17:00:00Z","betAmount":1,"gameType":"CHESS"})")})
            QCOMPARE(m_session.call("POST", u"/api/tg-game/activity"_qs, bad, m_admin).status, 400);
        // An edit may carry just the fields it changes; this one sends neither times nor a bet.
        const SandboxAnswer renamed = m_session.call("PUT", u"/api/tg-game/activity/%1"_qs.arg(*activity->id),
                                                     R"({"name":"改名","status":"RUNNING"})", m_admin);
        QCOMPARE(renamed.status, 200);
        QCOMPARE(porlu::api::ActivityDTO::fromJson(renamed.json())->name, std::optional<QString>(u"改名"_qs));
    }

    void aPlayersRoundsNewestFirst()
    {
        const auto rounds = porlu::api::PageGameRoundDTO::fromJson(
            m_session.call("GET", u"/api/tg-game/rounds?userId=1001&page=1&size=2"_qs, {}, m_admin).json());
        QVERIFY(rounds && rounds->content.size() == 2);
        // The page holds two rounds, but the total counts all of this member's rounds.
        QVERIFY(rounds->totalElements.value_or(0) > 2);
        // The comparison is strict, so the two newest seeded rounds of this member must not share
        // a time.
        QVERIFY(rounds->content[0].createdAt->toQDateTime() > rounds->content[1].createdAt->toQDateTime());
        // The first row is the newer of the two, so checking it against the clock covers the
        // second as well.
        QVERIFY(rounds->content[0].createdAt->toQDateTime() <= kGamesClock);
        // A member without rounds gets an empty page and not an error.
        QVERIFY(porlu::api::PageGameRoundDTO::fromJson(
                    m_session.call("GET", u"/api/tg-game/rounds?userId=77&page=1&size=10"_qs, {}, m_admin).json())
                    ->content.isEmpty());
        QCOMPARE(m_session.call("GET", u"/api/tg-game/rounds?userId=abc"_qs, {}, m_admin).status, 400);
    }

    void aGroupGamePaytableIsReplacedByABatch()
    {
        // Reading picks the table by query parameters, whereas the batch names its game and
        // handicap type in the body; both have to name the same pair for the checks to meet.
        const QString path = u"/api/tg-game/paytable?gameType=DICE&handicapType=STANDARD"_qs;
        const Json before = m_session.call("GET", path, {}, m_admin).json();
        QCOMPARE(before["paytables"].size(), size_t(6));
        // The batch replaces the table as a whole: six rules before, these two after, with none of
        // the old ones merged in. The entry with status 0 is stored as well, but adds nothing to
        // the return.
        const QByteArray batch = R"({"gameType":"DICE","handicapType":"STANDARD","entries":[)"
                                 R"({"diceValue":6,"multiplier":2.5,"description":"six","status":1},)"
                                 R"({"diceValue":5,"multiplier":0,"status":0}]})";
        const SandboxAnswer saved = m_session.call("PUT", u"/api/tg-game/paytable/batch"_qs, batch, m_admin);
        QCOMPARE(saved.status, 200);
        QCOMPARE(saved.json()["paytables"].size(), size_t(2));
        QCOMPARE(saved.json()["paytables"][0]["multiplier"].get<double>(), 2.5);
        // The batch sends no probability, so the return is worked out from the one the reread
        // states. The factor 250 is the multiplier 2.5 as a percentage, rounded to two decimals: a
        // probability of 0.16667 would give 41.6675 and so 41.67.
        const Json after = m_session.call("GET", path, {}, m_admin).json();
        QCOMPARE(after["paytables"].size(), size_t(2));
        // Only enabled rules pay: six at 2.5 with its seeded probability.
        QCOMPARE(after["totalRtp"].get<double>(),
                 std::round(after["paytables"][0]["probability"].get<double>() * 250 * 100) / 100);
        QCOMPARE(
            m_session.call("GET", u"/api/tg-game/paytable?gameType=CHESS&handicapType=STANDARD"_qs, {}, m_admin).status,
            400);
        // The status 2 is the value at fault here; the batch above uses only 0 and 1.
        QCOMPARE(
            m_session
                .call(
                    "PUT", u"/api/tg-game/paytable/batch"_qs,
                    R"({"gameType":"DICE","handicapType":"STANDARD","entries":[{"diceValue":1,"multiplier":1,"status":2}]})",
                    m_admin)
                .status,
            400);
    }

    void onlyAnAdministrator()
    {
        // The buyer's token is valid, so refusals are 403 for the role; only the call without a
        // token gets 401.
        const QString buyer = m_session.signIn("buyer");
        QVERIFY(!buyer.isEmpty());
        QCOMPARE(m_session.call("GET", kGamesPaytable, {}, buyer).status, 403);
        // The body is complete and its multipliers are above zero, so the refusal can't be put
        // down to the input.
        QCOMPARE(m_session.call("POST", kGamesPaytable, gamesSaveBody(9), buyer).status, 403);
        QCOMPARE(m_session.call("GET", kGamesPaytable).status, 401);
        QCOMPARE(m_session.call("GET", gamesRevenuePath("/api/slot/revenue", 7), {}, buyer).status, 403);
        QCOMPARE(m_session.call("GET", gamesRevenuePath("/api/slot/revenue/by-version", 7), {}, buyer).status, 403);
        // An empty object gets the buyer the same 403 as the full save body did, so the answer
        // doesn't depend on what was sent.
        QCOMPARE(m_session.call("POST", u"/api/tg-game/activity/search"_qs, "{}", buyer).status, 403);
        QCOMPARE(m_session.call("PATCH", u"/api/tg-game/activity/12/finish"_qs, {}, buyer).status, 403);
        QCOMPARE(m_session.call("GET", u"/api/tg-game/rounds?userId=1001&page=1&size=10"_qs, {}, buyer).status, 403);
        QCOMPARE(m_session.call("PUT", u"/api/tg-game/paytable/batch"_qs, "{}", buyer).status, 403);
    }

    // ---- slot bet records: the members' ledger as the tab asks for it ----
    void theSlotBetTabsLedgerPageHoldsTheSlotRows()
    {
        // The request filters by token but not by type, so the slot rows may arrive among other
        // kinds and are picked out below.
        const QByteArray ask = R"({"page":1,"size":20,"token":"USDT"})";
        const SandboxAnswer answer = m_session.call("POST", u"/api/transactions/admin/search"_qs, ask, m_admin);
        QCOMPARE(answer.status, 200);
        const Json page = answer.json();
        // Collected as a set of "type:id" keys, because the test cares which slot rows are on the
        // page and not about their order.
        QSet<QString> slotRows;
        for (const Json &row : page["content"]) {
            const QString type = QString::fromStdString(row["type"].get<std::string>());
            if (type == u"SLOT_BET"_qs || type == u"SLOT_WIN"_qs)
                slotRows.insert(type + u":"_qs + QString::number(row["id"].get<qint64>()));
        }
        // The extra parentheses are needed: the preprocessor would otherwise split the braced list
        // at its comma and hand QCOMPARE too many arguments.
        QCOMPARE(slotRows, (QSet<QString>{u"SLOT_WIN:5106"_qs, u"SLOT_BET:5107"_qs}));
        QVERIFY(page["totalElements"].get<qint64>() >= qint64(page["content"].size()));
        QVERIFY(page["content"].size() <= 20);
        const QString buyer = m_session.signIn("buyer");
        QCOMPARE(m_session.call("POST", u"/api/transactions/admin/search"_qs, ask, buyer).status, 403);
    }
    // ---- end of the slot bet records block ----
};

// Supplies main(). The include after it brings in the moc output, which a Q_OBJECT class defined
// in a .cpp file needs in the same translation unit.
QTEST_MAIN(SandboxAdminGamesTest)
#include "tst_sandbox_admin_games.moc"
