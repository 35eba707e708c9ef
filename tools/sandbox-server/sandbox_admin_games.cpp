// The slot game's paytables for the administrators, seeded from admin_games.json: GET /slot/paytable/{gameId}
// answers the game's current paytable; POST saves the twelve multipliers as the next version, stamped with the
// sandbox's clock and the administrator, and the game's odds table pays the saved multipliers from then on.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QDateTime>
#include <QUrl>

#include <cmath>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

const char *const kGamesMultiplierKeys[] = {"multApple",      "multCherry",        "multSeven",    "multLemon",
                                            "multBar",        "multGrape",         "multHeart",    "multBell",
                                            "multWatermelon", "consoleWatermelon", "consoleGrape", "wildTwoMin"};

// The paytable key that pays an odds-table combination; none for a combination no multiplier pays.
const char *gamesKeyForCombo(const QString &combo)
{
    const QString text = combo.toUpper();
    const bool pair = text.contains(u"×2"_qs) || text.contains(u"X2"_qs) || text.contains(u"*2"_qs);
    if ((text.contains(u"WILD"_qs) || text.contains(u"APPLE"_qs)) && pair)
        return "wildTwoMin";
    if (text.contains(u"WATERMELON"_qs) && pair)
        return "consoleWatermelon";
    if (text.contains(u"GRAPE"_qs) && pair)
        return "consoleGrape";
    if (text.contains(u"APPLE"_qs) || text.contains(u"WILD"_qs))
        return "multApple";
    const std::pair<const char16_t *, const char *> singles[] = {
        {u"CHERRY", "multCherry"}, {u"SEVEN", "multSeven"}, {u"LEMON", "multLemon"}, {u"BAR", "multBar"},
        {u"GRAPE", "multGrape"},   {u"HEART", "multHeart"}, {u"BELL", "multBell"},   {u"WATERMELON", "multWatermelon"}};
    for (const auto &[word, key] : singles) {
        if (text.contains(QString::fromUtf16(word)))
            return key;
    }
    return nullptr;
}

QString gamesPathGame(const HttpRequest &request)
{
    const QList<QByteArray> segments = segmentsOf(request.path);
    return segments.isEmpty() ? QString() : QUrl::fromPercentEncoding(segments.last()).trimmed();
}

} // namespace

bool SandboxMarketplace::loadAdminGamesSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/admin_games.json"), &reason);
    if (!seed || !seed->is_array()) {
        if (error)
            *error = seed ? QStringLiteral("admin_games.json is not a list") : reason;
        return false;
    }
    const QDate today = QDateTime::fromSecsSinceEpoch(now(), Qt::UTC).date();
    for (const Json &record : *seed) {
        const QString type = record.is_object() ? textOf(record, "type") : QString();
        if (type == u"slotRevenue" && !textOf(record, "gameId").isEmpty()) {
            // A day of rounds under one paytable version, dated against the sandbox's clock.
            Json day = record;
            day.erase("type");
            day.erase("dayOffset");
            const QDate date = today.addDays(-integerOf(record, "dayOffset").value_or(0));
            day["day"] = date.toString(Qt::ISODate).toStdString();
            m_slotRevenueDays.push_back(day);
            continue;
        }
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
        paytable["updatedAt"] = isoTime(QDateTime(today.addDays(-offset), QTime(9, 0), Qt::UTC).toSecsSinceEpoch());
        m_slotPaytables[record.value("gameId", std::string())] = paytable;
    }
    for (auto &[game, paytable] : m_slotPaytables)
        applySlotPaytable(game);
    return true;
}

// Pays the game's odds table with its paytable and states the theoretical return that gives.
void SandboxMarketplace::applySlotPaytable(const std::string &game)
{
    Json &paytable = m_slotPaytables[game];
    double rtp = 0;
    if (m_slotOdds.contains(game)) {
        for (Json &entry : m_slotOdds[game]["entries"]) {
            const char *key = gamesKeyForCombo(textOf(entry, "combo"));
            if (key)
                entry["multiplier"] = integerOf(paytable, key).value_or(0);
            rtp += numberOf(entry, "probability") * double(integerOf(entry, "multiplier").value_or(0));
        }
        m_slotOdds[game]["totalRtpPct"] = QString::number(rtp * 100, 'f', 2).toStdString();
    }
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
    Json saved = found->second;
    for (const char *key : kGamesMultiplierKeys) {
        const auto value = body->find(key);
        if (value == body->end() || !value->is_number_integer() || value->get<qint64>() < 1)
            return errorReply(400, "BAD_REQUEST",
                              QStringLiteral("%1 is required, a whole number of 1 or more").arg(QLatin1String(key)));
        saved[key] = value->get<qint64>();
    }
    saved["version"] = integerOf(saved, "version").value_or(0) + 1;
    saved["updatedAt"] = isoTime(now());
    saved["updatedBy"] = admin->username.toStdString();
    found->second = saved;
    applySlotPaytable(found->first);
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
        for (const auto &[g, savedAt] : m_slotPaytableSavedAt) {
            if ((!game.isEmpty() && QString::fromStdString(g) != game)
                || QDateTime::fromSecsSinceEpoch(savedAt, Qt::UTC) > end)
                continue;
            const Json &paytable = m_slotPaytables[g];
            Sum &sum = sumFor(g, integerOf(paytable, "version"));
            sum.theoretical = numberOf(paytable, "theoreticalRtp");
        }
    }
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
        row["winRatePct"] = sum.rounds > 0 ? cents(double(sum.wins) / double(sum.rounds) * 100) : 0.0;
        row["totalBet"] = cents(sum.bet);
        row["totalPayout"] = cents(sum.payout);
        row["grossRevenue"] = cents(sum.bet - sum.payout);
        row["actualRtpPct"] = sum.bet > 0 ? cents(sum.payout / sum.bet * 100) : 0.0;
        rows.push_back(row);
    }
    return jsonReply(rows);
}

} // namespace porlu::sandbox
