// Registration and slot-game traffic for the administrators, seeded from admin_traffic.json: daily
// registrations, slot rounds, bets and payouts by day offset from the sandbox's today (UTC), today's hourly
// counts, the channels and the promo codes. GET /admin/traffic/registrations/overview (start, end, topPromos)
// and /admin/traffic/slot/overview (gameId, start, end) sum the seeded days whose date lies in the range;
// /admin/traffic/registrations/today answers for today alone. The promo list is cut to topPromos.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Both ends are held in UTC, because trafficRange converts them and the handlers compare their
// dates with days counted from a UTC today.
struct TrafficRange {
    QDateTime start;
    QDateTime end;
};

// The range's instants; none, with the refusal, when either is missing or not a date-time.
std::optional<TrafficRange> trafficRange(const HttpRequest &request, HttpReply *refusal)
{
    // A missing parameter becomes an invalid QDateTime, so the one validity test below covers both
    // an absent and a malformed date. The refusal is written only when nothing is returned.
    const std::optional<QString> start = queryValue(request, "start");
    const std::optional<QString> end = queryValue(request, "end");
    const QDateTime from = start ? QDateTime::fromString(*start, Qt::ISODateWithMs) : QDateTime();
    const QDateTime to = end ? QDateTime::fromString(*end, Qt::ISODateWithMs) : QDateTime();
    if (!from.isValid() || !to.isValid()) {
        *refusal = errorReply(400, "BAD_REQUEST", QStringLiteral("start and end are ISO-8601 date-times"));
        return std::nullopt;
    }
    // Conversion to UTC can move the calendar day: 2026-03-02T01:00:00+08:00 is 17:00 on 1 March
    // in UTC, so the range then begins with 1 March. The order of the two ends is not checked
    // here; a start on a later day than the end matches no day.
    return TrafficRange{from.toUTC(), to.toUTC()};
}

// topPromos as a whole number from 1 to 100; `fallback` when absent and allowed.
std::optional<qint64> trafficTopPromos(const HttpRequest &request, std::optional<qint64> fallback, HttpReply *refusal)
{
    // Callers test the returned value alone: whenever it is empty, the refusal has been filled,
    // and whenever it holds a number, the refusal is untouched.
    const std::optional<QString> text = queryValue(request, "topPromos");
    if (!text) {
        if (!fallback)
            *refusal = errorReply(400, "BAD_REQUEST", QStringLiteral("topPromos is required"));
        return fallback;
    }
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    // toLongLong clears `ok` for empty text, for "2.5" and for numbers too large for 64 bits, so
    // these get the same refusal as 0 or 101.
    if (!ok || value < 1 || value > 100) {
        *refusal = errorReply(400, "BAD_REQUEST", QStringLiteral("topPromos is a whole number from 1 to 100"));
        return std::nullopt;
    }
    return value;
}

double trafficRounded(double value)
{
    return std::round(value * 100) / 100;
}

// A figure that yields no integer counts as 0, so a seeded record may leave one out without
// upsetting the sums.
qint64 trafficInteger(const Json &object, const char *key)
{
    return integerOf(object, key).value_or(0);
}

} // namespace

// Sorts the flat list of seed records into one object with a list per kind. The object is built in
// a local and stored only at the end, so a failed load leaves m_adminTraffic as it was. `error`
// may be null.
bool SandboxMarketplace::loadAdminTrafficSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/admin_traffic.json"), &reason);
    if (!seed || !seed->is_array()) {
        if (error)
            *error = seed ? QStringLiteral("admin_traffic.json is not a list") : reason;
        return false;
    }
    // One record a line, by its "type": the slot game, days, today's hours, channels and promo codes.
    Json traffic = Json::object();
    // All four lists exist even if the seed has no record for them. The readers index a const
    // object by these names, which requires the keys to be there.
    for (const char *list : {"daily", "hourlyToday", "channels", "promoCodes"})
        traffic[list] = Json::array();
    for (const Json &record : *seed) {
        const QString type = record.is_object() ? textOf(record, "type") : QString();
        // Stays null for an unknown type and also for slotGame, which is why slotGame is dealt
        // with before the null check further down.
        const char *list = type == u"day"         ? "daily"
                           : type == u"hour"      ? "hourlyToday"
                           : type == u"channel"   ? "channels"
                           : type == u"promoCode" ? "promoCodes"
                                                  : nullptr;
        if (type == u"slotGame") {
            // The game id is a single value, not a list, so if several slotGame records occur the
            // last one counts.
            traffic["slotGameId"] = record.value("gameId", std::string());
            continue;
        }
        // The offset counts days back from today. A negative one would date the record in the
        // future, and a missing one would later be read as 0 and pass for today.
        const bool dayWithoutOffset =
            type == u"day" && (!integerOf(record, "dayOffset") || *integerOf(record, "dayOffset") < 0);
        if (!list || dayWithoutOffset) {
            if (error)
                *error = QStringLiteral("admin_traffic.json: a record of no known type, or a day without a dayOffset "
                                        "of 0 or more");
            return false;
        }
        // The record is copied without its "type", which serves only this sorting; the hour,
        // channel and promo records go out in replies with the fields they have here.
        Json entry = record;
        entry.erase("type");
        traffic[list].push_back(entry);
    }
    m_adminTraffic = traffic;
    return true;
}

namespace {

// The seeded days dated against today, oldest first, as (date, day record).
std::vector<std::pair<QDate, Json>> trafficDays(const Json &seed, QDate today)
{
    // Dates are worked out on each call and not stored, so the seeded days move along with the
    // clock. With today 10 March, offset 0 is 10 March and offset 3 is 7 March.
    std::vector<std::pair<QDate, Json>> days;
    for (const Json &day : seed["daily"])
        days.emplace_back(today.addDays(-trafficInteger(day, "dayOffset")), day);
    std::sort(days.begin(), days.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return days;
}

// Adds up every record of the date, so two records with the same offset count together, and a date
// without a record gives 0.
qint64 trafficOn(const std::vector<std::pair<QDate, Json>> &days, QDate date, const char *key)
{
    qint64 total = 0;
    for (const auto &[day, record] : days) {
        if (day == date)
            total += trafficInteger(record, key);
    }
    return total;
}

// The registration overview of [first, last] (whole days), with the promo list cut to `topPromos`.
Json trafficRegistrations(const Json &seed, QDate today, QDate first, QDate last, qint64 topPromos,
                          const std::string &startTime, const std::string &endTime)
{
    // The full list is kept beside the filtered trend, because the figures for today, yesterday
    // and a week ago are taken from it even when the requested range leaves those dates out.
    const std::vector<std::pair<QDate, Json>> days = trafficDays(seed, today);
    Json daily = Json::array();
    qint64 total = 0;
    for (const auto &[day, record] : days) {
        // Both ends are included, so first == last == today keeps just the records with offset 0.
        if (day < first || day > last)
            continue;
        const qint64 count = trafficInteger(record, "registrations");
        total += count;
        Json entry = Json::object();
        entry["date"] = day.toString(Qt::ISODate).toStdString();
        entry["count"] = count;
        daily.push_back(entry);
    }
    Json body = Json::object();
    body["startTime"] = startTime;
    body["endTime"] = endTime;
    body["totalRegistrations"] = total;
    body["todayRegistrations"] = trafficOn(days, today, "registrations");
    body["yesterdayRegistrations"] = trafficOn(days, today.addDays(-1), "registrations");
    body["lastWeekSameDayRegistrations"] = trafficOn(days, today.addDays(-7), "registrations");
    body["dailyTrend"] = daily;
    // The seed has hours for today only, so a range that leaves today out gets an empty list.
    body["hourlyDistribution"] = today >= first && today <= last ? seed["hourlyToday"] : Json::array();
    // The sum must be complete before the first percentage is worked out, hence two passes.
    // Channel and promo counts carry no date here and are not narrowed by the range.
    qint64 channelTotal = 0;
    for (const Json &channel : seed["channels"])
        channelTotal += trafficInteger(channel, "count");
    Json channels = Json::array();
    for (const Json &channel : seed["channels"]) {
        Json entry = channel;
        // Counts of 30 and 90 give 25 and 75. With a sum of 0 each channel shows 0.0, which avoids
        // dividing by zero.
        entry["percentage"] =
            channelTotal > 0 ? trafficRounded(100.0 * double(trafficInteger(channel, "count")) / double(channelTotal))
                             : 0.0;
        channels.push_back(entry);
    }
    body["channelBreakdown"] = channels;
    // Sorting works on a copy and leaves the seed in its order. It is stable, so codes with equal
    // counts stay in seed order and the cut falls the same way on each request.
    std::vector<Json> promos(seed["promoCodes"].begin(), seed["promoCodes"].end());
    std::stable_sort(promos.begin(), promos.end(), [](const Json &a, const Json &b) {
        return trafficInteger(a, "count") > trafficInteger(b, "count");
    });
    // The cut follows the sort, so the highest counts remain. The size test matters: resizing a
    // shorter list would pad it with null entries.
    if (qint64(promos.size()) > topPromos)
        promos.resize(size_t(topPromos));
    body["topPromoCodes"] = Json(promos);
    return body;
}

} // namespace

HttpReply SandboxMarketplace::adminRegistrationOverview(const HttpRequest &request)
{
    HttpReply refusal;
    const std::optional<TrafficRange> range = trafficRange(request, &refusal);
    if (!range)
        return refusal;
    // This endpoint may be called without topPromos and then shows 10 codes.
    const std::optional<qint64> topPromos = trafficTopPromos(request, 10, &refusal);
    if (!topPromos)
        return refusal;
    const QDate today = QDateTime::fromSecsSinceEpoch(now(), Qt::UTC).date();
    // Days are compared as whole UTC dates: an end of 00:30 still takes in that day's full count.
    // The reply's start and end keep the requested time of day.
    return jsonReply(trafficRegistrations(m_adminTraffic, today, range->start.date(), range->end.date(), *topPromos,
                                          isoTime(range->start.toSecsSinceEpoch()),
                                          isoTime(range->end.toSecsSinceEpoch())));
}

HttpReply SandboxMarketplace::adminTodayRegistrations(const HttpRequest &request)
{
    HttpReply refusal;
    // With no fallback given, a request without topPromos is refused.
    const std::optional<qint64> topPromos = trafficTopPromos(request, std::nullopt, &refusal);
    if (!topPromos)
        return refusal;
    const QDateTime clock = QDateTime::fromSecsSinceEpoch(now(), Qt::UTC);
    const QDate today = clock.date();
    // The overview's builder is reused with a range of one day, so the trend covers today and the
    // hours are filled. The reported period runs from midnight UTC to the current time.
    return jsonReply(trafficRegistrations(m_adminTraffic, today, today, today, *topPromos,
                                          isoTime(QDateTime(today, QTime(0, 0), Qt::UTC).toSecsSinceEpoch()),
                                          isoTime(now())));
}

HttpReply SandboxMarketplace::adminSlotOverview(const HttpRequest &request)
{
    HttpReply refusal;
    const std::optional<TrafficRange> range = trafficRange(request, &refusal);
    if (!range)
        return refusal;
    // Without a gameId the seeded game's figures are given, and the reply then has no gameId
    // field.
    const std::optional<QString> gameId = queryValue(request, "gameId");
    // The seeded figures are those of one game: another game id has none.
    const bool seededGame = !gameId || *gameId == textOf(m_adminTraffic, "slotGameId");
    const QDate today = QDateTime::fromSecsSinceEpoch(now(), Qt::UTC).date();
    // For another game the list is empty, so the reply has zero totals and an empty trend and is
    // not an error.
    const std::vector<std::pair<QDate, Json>> days =
        seededGame ? trafficDays(m_adminTraffic, today) : std::vector<std::pair<QDate, Json>>();
    qint64 rounds = 0;
    double bet = 0;
    double payout = 0;
    Json daily = Json::array();
    for (const auto &[day, record] : days) {
        if (day < range->start.date() || day > range->end.date())
            continue;
        // Bets and payouts are summed unrounded and rounded once for the reply; adding up rounded
        // days could drift from the true total by some cents.
        const double dayBet = numberOf(record, "totalBet");
        const double dayPayout = numberOf(record, "totalPayout");
        rounds += trafficInteger(record, "rounds");
        bet += dayBet;
        payout += dayPayout;
        Json entry = Json::object();
        entry["date"] = day.toString(Qt::ISODate).toStdString();
        entry["rounds"] = trafficInteger(record, "rounds");
        entry["players"] = trafficInteger(record, "players");
        entry["totalBet"] = trafficRounded(dayBet);
        entry["grossRevenue"] = trafficRounded(dayBet - dayPayout);
        daily.push_back(entry);
    }
    Json body = Json::object();
    body["startTime"] = isoTime(range->start.toSecsSinceEpoch());
    body["endTime"] = isoTime(range->end.toSecsSinceEpoch());
    if (gameId)
        body["gameId"] = gameId->toStdString();
    body["totalRounds"] = rounds;
    // As in the registration overview, today and yesterday come from all seeded days, whatever
    // range was asked for.
    body["todayRounds"] = trafficOn(days, today, "rounds");
    body["yesterdayRounds"] = trafficOn(days, today.addDays(-1), "rounds");
    body["totalBet"] = trafficRounded(bet);
    body["totalPayout"] = trafficRounded(payout);
    body["grossRevenue"] = trafficRounded(bet - payout);
    // Left out when nothing was bet, as the ratio has no meaning then. Payouts of 950 on bets of
    // 1000 give 95.
    if (bet > 0)
        body["actualRtp"] = trafficRounded(100.0 * payout / bet);
    body["dailyTrend"] = daily;
    // The hours in the seed go into the registration overview; here the field is present but
    // empty.
    body["hourlyDistribution"] = Json::array();
    return jsonReply(body);
}

} // namespace porlu::sandbox
