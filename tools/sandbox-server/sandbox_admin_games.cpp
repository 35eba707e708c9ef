// The slot game's paytables for the administrators, seeded from admin_games.json: GET /slot/paytable/{gameId}
// answers the game's current paytable; POST saves the twelve multipliers as the next version, stamped with the
// sandbox's clock and the administrator, and the game's odds table pays the saved multipliers from then on.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Answers administrator requests about games from in-memory tables that the seed load fills. Each
// handler first asks adminAccount for a refusal, then checks the path, query or body, and only
// then touches stored state. Slot multipliers flow from the stored paytable into the odds table
// through applySlotPaytable, which runs after the seed load and after a save. Revenue replies sum
// the seeded days and consult the save times. Group activities live in a list with their totals in
// a separate map keyed by id, and dice paytables are stored per "gameType/handicapType" pair.
const char *const kGamesMultiplierKeys[] = {"multApple",      "multCherry",        "multSeven",    "multLemon",
                                            "multBar",        "multGrape",         "multHeart",    "multBell",
                                            "multWatermelon", "consoleWatermelon", "consoleGrape", "wildTwoMin"};

// The paytable key that pays an odds-table combination; none for a combination no multiplier pays.
const char *gamesKeyForCombo(const QString &combo)
{
    // Upper case makes the word tests below independent of how the odds table spells a
    // combination.
    const QString text = combo.toUpper();
    // The multiplication sign, the letter X and the asterisk all mark a pair, so "Grape ×2" and
    // "grape x2" give the same key.
    const bool pair = text.contains(u"×2"_qs) || text.contains(u"X2"_qs) || text.contains(u"*2"_qs);
    // The pair tests must come before the single-word tests. "Grape ×2" yields consoleGrape, while
    // "Grape ×3" is no pair and falls through to multGrape; with the order reversed, pairs would
    // take the single-word key.
    if ((text.contains(u"WILD"_qs) || text.contains(u"APPLE"_qs)) && pair)
        return "wildTwoMin";
    if (text.contains(u"WATERMELON"_qs) && pair)
        return "consoleWatermelon";
    if (text.contains(u"GRAPE"_qs) && pair)
        return "consoleGrape";
    // Wild shares the apple multiplier when it is not a pair, so "Wild ×3" yields multApple.
    if (text.contains(u"APPLE"_qs) || text.contains(u"WILD"_qs))
        return "multApple";
    // The first word found wins, so a text naming both cherry and bar yields multCherry. A pair
    // without a key of its own also ends here: "Cherry ×2" yields multCherry.
    const std::pair<const char16_t *, const char *> singles[] = {
        {u"CHERRY", "multCherry"}, {u"SEVEN", "multSeven"}, {u"LEMON", "multLemon"}, {u"BAR", "multBar"},
        {u"GRAPE", "multGrape"},   {u"HEART", "multHeart"}, {u"BELL", "multBell"},   {u"WATERMELON", "multWatermelon"}};
    for (const auto &[word, key] : singles) {
        if (text.contains(QString::fromUtf16(word)))
            return key;
    }
    // A null key tells applySlotPaytable to leave the entry's own multiplier as it is.
    return nullptr;
}

// These lists hold the exact, case-sensitive words accepted on the wire. The game and handicap
// words also form the keys of the stored dice paytables, so renaming one here would cut requests
// off from the rules stored under the old word.
const char *const kTgStatuses[] = {"PENDING", "RUNNING", "FINISHED"};
const char *const kTgGameTypes[] = {"SLOT_MACHINE", "DICE", "DARTS", "BASKETBALL", "FOOTBALL", "BOWLING"};
const char *const kTgHandicapTypes[] = {"STANDARD", "HIGH_ROLLER", "PROMOTIONAL", "VIP"};

// Whether the body's key is absent or one of the words; its wire text is copied into `out` when present.
template<size_t N>
bool tgVocabularyField(const Json &body, const char *key, const char *const (&words)[N], Json &out)
{
    // An absent or null key is accepted and leaves `out` untouched. Callers that need the value
    // must therefore check `out` afterwards, as the batch update does.
    const auto value = body.find(key);
    if (value == body.end() || value->is_null())
        return true;
    // The type is tested first because reading a non-string value as std::string throws.
    if (!value->is_string())
        return false;
    for (const char *word : words) {
        if (value->get<std::string>() == word) {
            out[key] = word;
            return true;
        }
    }
    return false;
}

// Reads the activity fields of a create or update body into `activity`; a refusal text when one is wrong.
QString tgReadActivity(const Json &body, Json &activity, bool create)
{
    // A null name counts as absent: a create refuses it, an update keeps the stored name. Fields
    // are written as they pass, so a later refusal leaves `activity` half changed; callers hand in
    // a fresh object or a copy and store it only when the returned text is empty.
    if (const auto name = body.find("name"); name != body.end() && !name->is_null()) {
        if (!name->is_string() || QString::fromStdString(name->get<std::string>()).trimmed().isEmpty())
            return QStringLiteral("name must be a non-empty text");
        activity["name"] = *name;
    } else if (create) {
        return QStringLiteral("name is required");
    }
    // Unlike the other fields, a null groupId is stored, which lets an update clear the group.
    // Leaving the key out keeps what is there, and a create does not require it.
    if (const auto group = body.find("groupId"); group != body.end()) {
        if (!group->is_null() && !group->is_number_integer())
            return QStringLiteral("groupId must be a whole number");
        activity["groupId"] = *group;
    }
    if (const auto bet = body.find("betAmount"); bet != body.end() && !bet->is_null()) {
        // The number test comes first so that the conversions to double cannot throw. Zero is an
        // allowed bet.
        if (!bet->is_number() || bet->get<double>() < 0 || !std::isfinite(bet->get<double>()))
            return QStringLiteral("betAmount must be a number of 0 or more");
        activity["betAmount"] = *bet;
    } else if (create) {
        return QStringLiteral("betAmount is required");
    }
    for (const char *key : {"startTime", "endTime"}) {
        const auto time = body.find(key);
        if (time == body.end() || time->is_null()) {
            if (create)
                return QStringLiteral("%1 is required").arg(QLatin1String(key));
            continue;
        }
        if (!time->is_string()
            || !QDateTime::fromString(QString::fromStdString(time->get<std::string>()), Qt::ISODateWithMs).isValid())
            return QStringLiteral("%1 must be an ISO-8601 time").arg(QLatin1String(key));
        activity[key] = *time;
    }
    // The times are read back from the merged activity, not from the body. An update that sends
    // only endTime is thus compared with the stored startTime: with a stored start of 10:00, an
    // end of 09:00 on the same day is refused. Equal times pass.
    const QDateTime start = QDateTime::fromString(textOf(activity, "startTime"), Qt::ISODateWithMs);
    const QDateTime end = QDateTime::fromString(textOf(activity, "endTime"), Qt::ISODateWithMs);
    if (start.isValid() && end.isValid() && end < start)
        return QStringLiteral("endTime must not be before startTime");
    if (!tgVocabularyField(body, "status", kTgStatuses, activity)
        || !tgVocabularyField(body, "gameType", kTgGameTypes, activity)
        || !tgVocabularyField(body, "handicapType", kTgHandicapTypes, activity))
        return QStringLiteral("status, gameType or handicapType is not one the game knows");
    return QString();
}

// Takes the last path segment as the game id, percent-decoded and trimmed, so "lucky%207" looks up
// "lucky 7". A path without segments gives an empty id.
QString gamesPathGame(const HttpRequest &request)
{
    const QList<QByteArray> segments = segmentsOf(request.path);
    return segments.isEmpty() ? QString() : QUrl::fromPercentEncoding(segments.last()).trimmed();
}

} // namespace

// Sorts each seed record by its type into the matching table and turns relative offsets into times
// on the sandbox's clock. The odds tables must already be loaded, since the last step writes the
// multipliers into them. Returns false, with a reason if `error` is given, when the file cannot be
// read, is not a list or holds a record that fits no type.
bool SandboxMarketplace::loadAdminGamesSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/admin_games.json"), &reason);
    if (!seed || !seed->is_array()) {
        if (error)
            *error = seed ? QStringLiteral("admin_games.json is not a list") : reason;
        return false;
    }
    // Day offsets count back from the current UTC date, so seeded days stay recent whenever the
    // sandbox starts.
    const QDate today = QDateTime::fromSecsSinceEpoch(now(), Qt::UTC).date();
    for (const Json &record : *seed) {
        const QString type = record.is_object() ? textOf(record, "type") : QString();
        if (type == u"slotRevenue" && !textOf(record, "gameId").isEmpty()) {
            // A day of rounds under one paytable version, dated against the sandbox's clock.
            Json day = record;
            day.erase("type");
            day.erase("dayOffset");
            // An offset of 0 or none is today and 1 is yesterday. The helper fields are erased so
            // that the stored day carries a real date only.
            const QDate date = today.addDays(-integerOf(record, "dayOffset").value_or(0));
            day["day"] = date.toString(Qt::ISODate).toStdString();
            m_slotRevenueDays.push_back(day);
            continue;
        }
        if (type == u"tgPaytableRule" && integerOf(record, "diceValue")) {
            Json rule = record;
            rule.erase("type");
            // The "gameType/handicapType" key, such as "DICE/VIP", must be built the same way in
            // tgPaytableReply and in the batch update, or they would miss these rules.
            m_tgPaytables[(textOf(record, "gameType") + u'/' + textOf(record, "handicapType")).toStdString()].push_back(
                rule);
            continue;
        }
        if (type == u"tgRound" && integerOf(record, "id") && integerOf(record, "userId")) {
            // One player's round, placed against the sandbox's clock.
            Json round = record;
            round.erase("type");
            round.erase("minutesAgo");
            // Minutes become seconds: 90 minutes ago is now minus 5400. Rounds keep the file's
            // order, and adminTgPlayerRounds reads the list backwards to answer newest first, so
            // the file should list older rounds before newer ones.
            round["createdAt"] = isoTime(now() - integerOf(record, "minutesAgo").value_or(0) * 60);
            m_tgRounds.push_back(round);
            continue;
        }
        if (type == u"tgActivity" && integerOf(record, "id")) {
            // A group game activity, timed against the sandbox's clock, with the bets placed in it so far.
            Json activity = Json::object();
            // Only these fields are copied, and one missing from the record becomes null.
            for (const char *key : {"id", "name", "groupId", "betAmount", "status"})
                activity[key] = record.value(key, Json());
            // A start of -1 hour with no duration gives an activity that began an hour ago and
            // ends an hour from now, as the duration defaults to 2 hours.
            const qint64 start = now() + integerOf(record, "startHoursFromNow").value_or(0) * 3600;
            activity["startTime"] = isoTime(start);
            activity["endTime"] = isoTime(start + integerOf(record, "durationHours").value_or(2) * 3600);
            Json stat = Json::object();
            stat["totalPlayers"] = integerOf(record, "totalPlayers").value_or(0);
            stat["totalBet"] = numberOf(record, "totalBet");
            stat["totalWin"] = numberOf(record, "totalWin");
            // Profit is the house's side: bets of 500 and wins of 420 give 80.
            stat["profit"] = numberOf(record, "totalBet") - numberOf(record, "totalWin");
            m_tgActivityStats[integerOf(record, "id").value_or(0)] = stat;
            m_tgActivities.push_back(activity);
            // Keeps the next id above every seeded one, whatever order the records come in, so a
            // created activity cannot share a seeded id.
            m_nextTgActivityId = std::max(m_nextTgActivityId, integerOf(record, "id").value_or(0) + 1);
            continue;
        }
        // A record of a known type that lacks its required field also arrives here, because its
        // branch above did not take it. A round without a userId therefore fails the load instead
        // of being skipped.
        if (type != u"slotPaytable" || textOf(record, "gameId").isEmpty()) {
            if (error)
                *error = QStringLiteral("admin_games.json: a record that is not a slot paytable or revenue day with a "
                                        "gameId");
            return false;
        }
        Json paytable = record;
        paytable.erase("type");
        paytable.erase("updatedAtDayOffset");
        const qint64 offset = integerOf(record, "updatedAtDayOffset").value_or(0);
        // The seeded save time is 09:00 UTC on the day reached by the offset.
        paytable["updatedAt"] = isoTime(QDateTime(today.addDays(-offset), QTime(9, 0), Qt::UTC).toSecsSinceEpoch());
        // A second paytable for the same gameId replaces the first.
        m_slotPaytables[record.value("gameId", std::string())] = paytable;
    }
    // Applied only after every record is read, so that each game's final paytable is the one that
    // reaches the odds table. The lookup inside finds an existing key and so does not insert into
    // the map being walked.
    for (auto &[game, paytable] : m_slotPaytables)
        applySlotPaytable(game);
    return true;
}

// Pays the game's odds table with its paytable and states the theoretical return that gives.
void SandboxMarketplace::applySlotPaytable(const std::string &game)
{
    // The reference points into the stored map, so the return written at the end is part of what
    // the paytable endpoints answer.
    Json &paytable = m_slotPaytables[game];
    double rtp = 0;
    if (m_slotOdds.contains(game)) {
        for (Json &entry : m_slotOdds[game]["entries"]) {
            const char *key = gamesKeyForCombo(textOf(entry, "combo"));
            // An entry that no key pays keeps its multiplier but still counts towards the return
            // below.
            if (key)
                entry["multiplier"] = integerOf(paytable, key).value_or(0);
            // The return is the sum of probability times multiplier. Probabilities of 0.05 and
            // 0.225 with multipliers 10 and 2 give 0.5 + 0.45 = 0.95.
            rtp += numberOf(entry, "probability") * double(integerOf(entry, "multiplier").value_or(0));
        }
        // The odds table states the percentage as text with two decimals, "95.00" for 0.95, while
        // the paytable below holds the number 95.
        m_slotOdds[game]["totalRtpPct"] = QString::number(rtp * 100, 'f', 2).toStdString();
    }
    // A game without an odds table ends with a theoretical return of 0.
    paytable["theoreticalRtp"] = std::round(rtp * 10000) / 100;
}

HttpReply SandboxMarketplace::adminSlotPaytable(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const auto found = m_slotPaytables.find(gamesPathGame(request).toStdString());
    if (found == m_slotPaytables.end())
        return errorReply(404, "GAME_NOT_FOUND", QStringLiteral("No such game"));
    return jsonReply(found->second);
}

HttpReply SandboxMarketplace::adminSaveSlotPaytable(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    const auto found = m_slotPaytables.find(gamesPathGame(request).toStdString());
    if (found == m_slotPaytables.end())
        return errorReply(404, "GAME_NOT_FOUND", QStringLiteral("No such game"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Changes are made on a copy, so a refusal at the fifth key leaves the stored paytable and the
    // odds table as they were.
    Json saved = found->second;
    for (const char *key : kGamesMultiplierKeys) {
        const auto value = body->find(key);
        // All twelve keys are required on every save. A value written as 2.0 is refused, since the
        // JSON library holds it as a floating-point number.
        if (value == body->end() || !value->is_number_integer() || value->get<qint64>() < 1)
            return errorReply(400, "BAD_REQUEST",
                              QStringLiteral("%1 is required, a whole number of 1 or more").arg(QLatin1String(key)));
        saved[key] = value->get<qint64>();
    }
    // A paytable without a version becomes version 1.
    saved["version"] = integerOf(saved, "version").value_or(0) + 1;
    saved["updatedAt"] = isoTime(now());
    saved["updatedBy"] = admin->username.toStdString();
    found->second = saved;
    // Must follow the store above, because it reads the multipliers from the stored paytable. It
    // also refreshes theoreticalRtp there, which is why the reply is taken from the map and not
    // from `saved`.
    applySlotPaytable(found->first);
    // Revenue by version uses this time to list the new version before any round is recorded under
    // it.
    m_slotPaytableSavedAt[found->first] = now();
    Q_EMIT logLine(QStringLiteral("  slot paytable of %1 saved as version %2")
                       .arg(QString::fromStdString(found->first))
                       .arg(integerOf(saved, "version").value_or(0)));
    return jsonReply(found->second);
}

HttpReply SandboxMarketplace::adminSlotRevenue(const HttpRequest &request)
{
    return slotRevenueReply(request, false);
}

HttpReply SandboxMarketplace::adminSlotRevenueByVersion(const HttpRequest &request)
{
    return slotRevenueReply(request, true);
}

// The rounds of the range summed per game, or per game and paytable version. A game's current version is
// listed from the moment it was saved, with no rounds yet.
HttpReply SandboxMarketplace::slotRevenueReply(const HttpRequest &request, bool byVersion)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<QString> startText = queryValue(request, "startTime");
    const std::optional<QString> endText = queryValue(request, "endTime");
    const QDateTime start = startText ? QDateTime::fromString(*startText, Qt::ISODateWithMs) : QDateTime();
    const QDateTime end = endText ? QDateTime::fromString(*endText, Qt::ISODateWithMs) : QDateTime();
    if (!start.isValid() || !end.isValid())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("startTime and endTime are required ISO-8601 times"));
    const QString game = queryValue(request, "gameId").value_or(QString()).trimmed();

    // One output row in the making. The version stays empty when summing per game, and
    // `theoretical` is written out only in the per-version reply.
    struct Sum {
        std::string game;
        std::optional<qint64> version;
        double theoretical = 0;
        qint64 rounds = 0;
        qint64 wins = 0;
        double bet = 0;
        double payout = 0;
    };
    std::vector<Sum> sums;
    // Finds the row for the game, and for the version when asked, or appends one. The returned
    // reference points into the vector, so it must be used before the next call, which may move
    // the rows.
    const auto sumFor = [&sums, byVersion](const std::string &g, std::optional<qint64> version) -> Sum & {
        for (Sum &sum : sums) {
            if (sum.game == g && (!byVersion || sum.version == version))
                return sum;
        }
        sums.push_back(Sum{g, byVersion ? version : std::nullopt});
        return sums.back();
    };
    for (const Json &day : m_slotRevenueDays) {
        const QDate date = QDate::fromString(textOf(day, "day"), Qt::ISODate);
        const QDateTime dayStart(date, QTime(0, 0), Qt::UTC);
        const QDateTime dayEnd(date, QTime(23, 59, 59), Qt::UTC);
        // A day counts in full as soon as the range touches it, because only daily totals are
        // stored: a range starting at 18:00 UTC still includes that day's earlier rounds.
        if (dayEnd < start || dayStart > end || (!game.isEmpty() && textOf(day, "gameId") != game))
            continue;
        Sum &sum = sumFor(day.value("gameId", std::string()), integerOf(day, "paytableVersion"));
        sum.theoretical = numberOf(day, "theoreticalRtpPct");
        sum.rounds += integerOf(day, "totalRounds").value_or(0);
        sum.wins += integerOf(day, "winRounds").value_or(0);
        sum.bet += numberOf(day, "totalBet");
        sum.payout += numberOf(day, "totalPayout");
    }
    if (byVersion) {
        // Only games saved while the sandbox runs appear here. If the version already has a row,
        // sumFor returns it and its sums stay, so no duplicate row arises.
        for (const auto &[g, savedAt] : m_slotPaytableSavedAt) {
            if ((!game.isEmpty() && QString::fromStdString(g) != game)
                || QDateTime::fromSecsSinceEpoch(savedAt, Qt::UTC) > end)
                continue;
            const Json &paytable = m_slotPaytables[g];
            Sum &sum = sumFor(g, integerOf(paytable, "version"));
            sum.theoretical = numberOf(paytable, "theoreticalRtp");
        }
    }
    // Rounds to two decimals, for money and percentages alike. It is applied to the finished sums,
    // so rounding errors do not build up from day to day.
    const auto cents = [](double value) { return std::round(value * 100) / 100; };
    Json rows = Json::array();
    for (const Sum &sum : sums) {
        Json row = Json::object();
        row["gameId"] = sum.game;
        row["startTime"] = isoTime(start.toSecsSinceEpoch());
        row["endTime"] = isoTime(end.toSecsSinceEpoch());
        if (byVersion) {
            row["paytableVersion"] = sum.version ? Json(*sum.version) : Json();
            row["theoreticalRtpPct"] = sum.theoretical;
        }
        row["totalRounds"] = sum.rounds;
        row["winRounds"] = sum.wins;
        // One win in three rounds gives 33.33. The guards here and on actualRtpPct give 0 instead
        // of dividing by zero when nothing was played.
        row["winRatePct"] = sum.rounds > 0 ? cents(double(sum.wins) / double(sum.rounds) * 100) : 0.0;
        row["totalBet"] = cents(sum.bet);
        row["totalPayout"] = cents(sum.payout);
        // With bets of 200 and payouts of 190.5, the revenue is 9.5 and the actual return 95.25.
        row["grossRevenue"] = cents(sum.bet - sum.payout);
        row["actualRtpPct"] = sum.bet > 0 ? cents(sum.payout / sum.bet * 100) : 0.0;
        rows.push_back(row);
    }
    return jsonReply(rows);
}

// Returns a pointer into the stored list, so writing through it changes the activity itself, or
// nullptr when no activity has the id.
Json *SandboxMarketplace::tgActivity(qint64 id)
{
    for (Json &activity : m_tgActivities) {
        if (integerOf(activity, "id") == id)
            return &activity;
    }
    return nullptr;
}

// Newest first, filtered by group, status and name, a page at a time (1-based).
HttpReply SandboxMarketplace::adminSearchTgActivities(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Out-of-range paging is pulled into range instead of refused: page 0 becomes 1 and size 500
    // becomes 100.
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(10), 1, 100);
    const std::optional<qint64> group = integerOf(*body, "groupId");
    const QString status = textOf(*body, "status");
    const QString name = textOf(*body, "name").trimmed();
    Json matching = Json::array();
    // Newest means last added, as the list is walked backwards; start times play no part. Status
    // must match exactly, while the name matches any part in either case. An activity without a
    // group never matches a group filter.
    for (auto it = m_tgActivities.rbegin(); it != m_tgActivities.rend(); ++it) {
        if ((group && integerOf(*it, "groupId") != group) || (!status.isEmpty() && textOf(*it, "status") != status)
            || (!name.isEmpty() && !textOf(*it, "name").contains(name, Qt::CaseInsensitive)))
            continue;
        matching.push_back(*it);
    }
    Json content = Json::array();
    const qint64 total = qint64(matching.size());
    // With 23 matches and size 10, page 3 covers indexes 20 to 22. A page past the end gives empty
    // content, not an error.
    for (qint64 i = (page - 1) * size; i < total && i < page * size; ++i)
        content.push_back(matching[size_t(i)]);
    Json reply = Json::object();
    reply["content"] = content;
    reply["totalElements"] = total;
    // Rounds up: (23 + 9) / 10 is 3 pages, and no matches give 0 pages.
    reply["totalPages"] = (total + size - 1) / size;
    reply["size"] = size;
    // The request counts pages from 1, but the reply's number counts from 0.
    reply["number"] = page - 1;
    reply["numberOfElements"] = qint64(content.size());
    reply["first"] = page == 1;
    reply["last"] = page * size >= total;
    reply["empty"] = content.empty();
    return jsonReply(reply);
}

HttpReply SandboxMarketplace::adminCreateTgActivity(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json activity = Json::object();
    // Set before the body is read, so that a status in the body replaces this default.
    activity["status"] = "PENDING";
    const QString problem = tgReadActivity(*body, activity, true);
    if (!problem.isEmpty())
        return errorReply(400, "BAD_REQUEST", problem);
    // The id is taken only after the body passed, so a refused create uses none up.
    const qint64 id = m_nextTgActivityId++;
    activity["id"] = id;
    m_tgActivities.push_back(activity);
    Json stat = Json::object();
    stat["totalPlayers"] = 0;
    stat["totalBet"] = 0;
    stat["totalWin"] = 0;
    stat["profit"] = 0;
    // The zero totals are needed because adminTgActivityStat answers 404 for an activity without
    // an entry here.
    m_tgActivityStats[id] = stat;
    Q_EMIT logLine(QStringLiteral("  tg activity %1 created").arg(id));
    return jsonReply(activity);
}

HttpReply SandboxMarketplace::adminUpdateTgActivity(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    // A path without a readable id is looked up as -1, which ends in the 404 unless an activity
    // carries that id.
    Json *activity = tgActivity(idSegment(request, 2).value_or(-1));
    if (!activity)
        return errorReply(404, "ACTIVITY_NOT_FOUND", QStringLiteral("No such activity"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Works on a copy because tgReadActivity may change some fields before it refuses; the stored
    // activity is replaced only on success. Fields left out of the body keep their values.
    Json changed = *activity;
    const QString problem = tgReadActivity(*body, changed, false);
    if (!problem.isEmpty())
        return errorReply(400, "BAD_REQUEST", problem);
    *activity = changed;
    return jsonReply(*activity);
}

HttpReply SandboxMarketplace::adminFinishTgActivity(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const qint64 id = idSegment(request, 2).value_or(-1);
    Json *activity = tgActivity(id);
    if (!activity)
        return errorReply(404, "ACTIVITY_NOT_FOUND", QStringLiteral("No such activity"));
    // A second finish is refused with 409, so the end time set by the first one is not moved. An
    // activity finished early gets the current time as its end in place of the planned one.
    if (textOf(*activity, "status") == u"FINISHED")
        return errorReply(409, "ACTIVITY_FINISHED", QStringLiteral("The activity has already ended"));
    (*activity)["status"] = "FINISHED";
    (*activity)["endTime"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  tg activity %1 finished").arg(id));
    return jsonReply(*activity);
}

HttpReply SandboxMarketplace::adminTgActivityStat(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const qint64 id = idSegment(request, 2).value_or(-1);
    const auto found = m_tgActivityStats.find(id);
    // Both the activity and its totals must exist for an answer.
    if (!tgActivity(id) || found == m_tgActivityStats.end())
        return errorReply(404, "ACTIVITY_NOT_FOUND", QStringLiteral("No such activity"));
    return jsonReply(found->second);
}

// One player's rounds, newest first, a page at a time (1-based).
HttpReply SandboxMarketplace::adminTgPlayerRounds(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    bool ok = false;
    // The conversion flag is needed here because a failed conversion yields 0, which would
    // otherwise be searched for as a user.
    const qint64 user = queryValue(request, "userId").value_or(QString()).toLongLong(&ok);
    if (!ok)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("userId must be a whole number"));
    // Text that is no number reads as 0, and both the page and the size are then raised to 1; the
    // defaults of 1 and 10 apply only when the parameter is absent.
    const qint64 page = std::max<qint64>(1, queryValue(request, "page").value_or(u"1"_qs).toLongLong());
    const qint64 size = std::clamp<qint64>(queryValue(request, "size").value_or(u"10"_qs).toLongLong(), 1, 100);
    Json matching = Json::array();
    for (auto it = m_tgRounds.rbegin(); it != m_tgRounds.rend(); ++it) {
        if (integerOf(*it, "userId") == user) {
            Json round = *it;
            // Erased from a copy, since the caller already named the player; the stored round
            // keeps its userId for the next search.
            round.erase("userId");
            matching.push_back(round);
        }
    }
    Json content = Json::array();
    const qint64 total = qint64(matching.size());
    for (qint64 i = (page - 1) * size; i < total && i < page * size; ++i)
        content.push_back(matching[size_t(i)]);
    Json reply = Json::object();
    reply["content"] = content;
    reply["totalElements"] = total;
    reply["totalPages"] = (total + size - 1) / size;
    reply["size"] = size;
    reply["number"] = page - 1;
    reply["empty"] = content.empty();
    return jsonReply(reply);
}

// A paytable with each rule's share of the return and the total, as the game computes it.
Json SandboxMarketplace::tgPaytableReply(const QString &game, const QString &handicap)
{
    Json rules = Json::array();
    double rtp = 0;
    // A pair without rules gets an empty list here, and the reply then shows a total return of 0
    // and an expected profit of 100.
    for (const Json &stored : m_tgPaytables[(game + u'/' + handicap).toStdString()]) {
        Json rule = stored;
        const double share = numberOf(rule, "probability") * numberOf(rule, "multiplier") * 100;
        rule["rtpContribution"] = std::round(share * 100) / 100;
        // A rule with status 0 is still listed with its share but left out of the total; one
        // without a status counts as open. The total adds unrounded shares: three open rules with
        // probability 1/6 and multiplier 2 each show 33.33, yet the total is 100, not 99.99.
        if (integerOf(rule, "status").value_or(1) == 1)
            rtp += share;
        rules.push_back(rule);
    }
    Json reply = Json::object();
    reply["gameType"] = game.toStdString();
    reply["handicapType"] = handicap.toStdString();
    reply["paytables"] = rules;
    reply["totalRtp"] = std::round(rtp * 100) / 100;
    reply["expectedProfit"] = std::round((100 - rtp) * 100) / 100;
    return reply;
}

HttpReply SandboxMarketplace::adminTgPaytable(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    Json known = Json::object();
    const QString game = queryValue(request, "gameType").value_or(QString());
    const QString handicap = queryValue(request, "handicapType").value_or(QString());
    // Each query value is wrapped in a one-key object so that the check written for bodies can be
    // reused. `known` only receives the accepted words and is not read afterwards.
    if (!tgVocabularyField(Json{{"gameType", game.toStdString()}}, "gameType", kTgGameTypes, known)
        || !tgVocabularyField(Json{{"handicapType", handicap.toStdString()}}, "handicapType", kTgHandicapTypes, known)
        || game.isEmpty() || handicap.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("gameType and handicapType must be ones the game knows"));
    return jsonReply(tgPaytableReply(game, handicap));
}

// Replaces the pair's rules by the entries sent, keeping each dice value's probability.
HttpReply SandboxMarketplace::adminBatchUpdateTgPaytable(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json known = Json::object();
    // The contains tests are needed because tgVocabularyField also accepts a body in which the key
    // is missing.
    if (!tgVocabularyField(*body, "gameType", kTgGameTypes, known)
        || !tgVocabularyField(*body, "handicapType", kTgHandicapTypes, known) || !known.contains("gameType")
        || !known.contains("handicapType"))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("gameType and handicapType must be ones the game knows"));
    const auto entries = body->find("entries");
    if (entries == body->end() || !entries->is_array())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("entries must be a list"));
    const QString game = textOf(known, "gameType");
    const QString handicap = textOf(known, "handicapType");
    std::vector<Json> &rules = m_tgPaytables[(game + u'/' + handicap).toStdString()];
    // The new list is built aside and swapped in after the last entry passes, so one bad entry
    // leaves all the old rules in force. An old rule whose dice value is not sent is dropped.
    std::vector<Json> updated;
    for (const Json &entry : *entries) {
        const std::optional<qint64> dice = entry.is_object() ? integerOf(entry, "diceValue") : std::nullopt;
        // An entry that is not an object gets the end iterator and no dice value, so the single
        // test below refuses it along with incomplete entries.
        const auto multiplier = entry.is_object() ? entry.find("multiplier") : entry.end();
        // An entry without a status keeps the rule open (1).
        const qint64 status = (entry.is_object() ? integerOf(entry, "status") : std::nullopt).value_or(1);
        if (!dice || multiplier == entry.end() || !multiplier->is_number() || multiplier->get<double>() < 0
            || (status != 0 && status != 1))
            return errorReply(
                400, "BAD_REQUEST",
                QStringLiteral("each entry needs a diceValue, a multiplier of 0 or more and status 0 or 1"));
        Json rule = Json::object();
        // Starting from the old rule carries over fields the request does not set, above all the
        // probability used for the return. A dice value without an old rule starts from an empty
        // object and so has no probability.
        for (const Json &old : rules) {
            if (integerOf(old, "diceValue") == dice)
                rule = old;
        }
        rule["gameType"] = game.toStdString();
        rule["handicapType"] = handicap.toStdString();
        rule["diceValue"] = *dice;
        rule["multiplier"] = *multiplier;
        // A description left out of the entry becomes null; the old text is not kept.
        rule["description"] = entry.value("description", Json());
        rule["status"] = status;
        updated.push_back(rule);
    }
    rules = updated;
    Q_EMIT logLine(QStringLiteral("  tg paytable %1/%2 saved with %3 rules").arg(game, handicap).arg(updated.size()));
    // Built from the stored rules after the swap, so the administrator sees the return that the
    // new multipliers give.
    return jsonReply(tgPaytableReply(game, handicap));
}

} // namespace porlu::sandbox
