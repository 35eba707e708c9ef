// Prediction markets and the slot game's odds table in the sandbox, seeded from markets.json (the markets
// with their bets) and slot_games.json (each game's odds table): the open
// markets, one market, bets that take from the account's one balance with a BET ledger row, the account's
// bets by state, and the odds table that any caller may read.
#include "sandbox_marketplace.h"

#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include <algorithm>
#include <cmath>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

double marketsRound(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The pool, each option's share and odds after the fee, from the options' totals.
void marketsRecompute(Json &market)
{
    // The options are walked twice because a share or odds figure needs the finished pool, which
    // is known only after every option's total has been added.
    double pool = 0;
    qint64 participants = 0;
    for (const Json &option : market["options"]) {
        pool += numberOf(option, "totalBets");
        participants += integerOf(option, "totalParticipants").value_or(0);
    }
    const double fee = numberOf(market, "feePercentage");
    // With totals 75 and 25 and a fee of 5, the pool is 100, the shares are 75 and 25, and the
    // odds are 95 / 75 = 1.27 and 95 / 25 = 3.8. The fee lowers the odds but not the reported
    // pool.
    for (Json &option : market["options"]) {
        const double bets = numberOf(option, "totalBets");
        // An empty pool gives a share of 0, and an option without bets gets odds of 0, so neither
        // line divides by zero.
        option["oddsPercentage"] = pool > 0 ? marketsRound(bets / pool * 100, 2) : 0.0;
        option["currentOdds"] = bets > 0 ? marketsRound(pool * (1 - fee / 100) / bets, 2) : 0.0;
    }
    market["totalPool"] = marketsRound(pool, 2);
    // This is the sum of the options' own counts, so a user who bets on two options of one market
    // counts twice here.
    market["totalParticipants"] = participants;
}

std::optional<qint64> marketsPageValue(const HttpRequest &request, const QByteArray &name)
{
    // A missing parameter becomes an empty string, which fails the conversion just as text that is
    // no number does, so callers see nullopt for both.
    bool ok = false;
    const qint64 value = queryValue(request, name).value_or(QString()).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// One page of a list: "page" counts from 0 on these endpoints.
Json marketsPageOf(const Json &items, qint64 page, qint64 size)
{
    // Callers must pass a page of 0 or more and a size of 1 or more, since the page count divides
    // by size. For 25 items, page 2 of size 10 holds items 20 to 24, and the page count is (25 +
    // 9) / 10 = 3. A page past the end has empty content but still reports the true totals.
    const qint64 total = static_cast<qint64>(items.size());
    Json content = Json::array();
    for (qint64 i = page * size; i < std::min(total, (page + 1) * size); ++i)
        content.push_back(items[static_cast<size_t>(i)]);
    const qint64 pages = (total + size - 1) / size;
    Json answer = Json::object();
    // Both values are read from content before it is moved into the answer below.
    answer["numberOfElements"] = content.size();
    answer["empty"] = content.empty();
    answer["content"] = std::move(content);
    answer["totalElements"] = total;
    answer["totalPages"] = pages;
    answer["size"] = size;
    answer["number"] = page;
    answer["first"] = page == 0;
    // An empty list has 0 pages, so its page 0 is marked both first and last.
    answer["last"] = page + 1 >= pages;
    return answer;
}

} // namespace

// The accounts must be loaded before this runs, because each seeded bet is checked against its
// user. The first problem ends the load with false and a reason in error, which may be null.
bool SandboxMarketplace::loadMarketsSeed(QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QString reason;
    std::optional<Json> markets = readSeedFile(m_options.seedDir + QStringLiteral("/markets.json"), &reason);
    if (!markets)
        return fail(reason);
    std::optional<Json> games = readSeedFile(m_options.seedDir + QStringLiteral("/slot_games.json"), &reason);
    if (!games)
        return fail(reason);
    // Both files have been read by now, so a file that can't be read leaves the earlier markets
    // and bets as they were.
    m_markets = Json::array();
    m_bets = Json::array();
    m_nextBetId = 1;
    // Each market carries its seeded bets, which are kept apart from the market's record.
    std::vector<Json> seededBets;
    // The loop takes a copy of each market, so it can drop the bets and recompute the figures
    // without touching the parsed seed.
    for (Json market : *markets) {
        if (!market.is_object() || !integerOf(market, "id") || !market.contains("options")
            || !market["options"].is_array())
            return fail(QStringLiteral("markets.json: a market without id or options"));
        if (market.contains("bets")) {
            if (!market["bets"].is_array())
                return fail(QStringLiteral("markets.json: bets that are not an array"));
            for (const Json &bet : market["bets"])
                seededBets.push_back(bet);
            market.erase("bets");
        }
        // Pool, shares and odds are derived from the options' seeded totals and replace such
        // figures in the seed. The seeded bets are not added to those totals.
        marketsRecompute(market);
        m_markets.push_back(std::move(market));
    }
    // Bets wait until every market is in m_markets, because marketById searches there and its
    // pointer must not outlive a growing array.
    for (Json bet : seededBets) {
        const std::optional<qint64> id = bet.is_object() ? integerOf(bet, "id") : std::nullopt;
        // A bet without an id skips both lookups, so the single null check below covers a bad id,
        // an unknown market and an unknown user.
        const Json *market = id ? marketById(integerOf(bet, "marketId").value_or(0)) : nullptr;
        const Account *better = id ? account(integerOf(bet, "userId").value_or(0)) : nullptr;
        if (!market || !better)
            return fail(QStringLiteral("markets.json: a bet without id, its market or a known user"));
        // The user name, market title and option text are copied into the bet, so listing bets
        // later needs no lookups.
        bet["username"] = better->username.toStdString();
        bet["marketTitle"] = (*market)["title"];
        for (const Json &option : (*market)["options"]) {
            if (integerOf(option, "id") == integerOf(bet, "optionId"))
                bet["optionDescription"] = option["description"];
        }
        // Keeps the next id above the highest seeded one: ids 3, 7 and 5 leave it at 8.
        m_nextBetId = std::max(m_nextBetId, *id + 1);
        m_bets.push_back(std::move(bet));
    }
    // Oldest first, as bets are placed.
    std::sort(m_bets.begin(), m_bets.end(),
              [](const Json &a, const Json &b) { return textOf(a, "createdAt") < textOf(b, "createdAt"); });
    m_slotOdds = Json::object();
    for (const Json &game : *games) {
        const QString gameId = game.is_object() ? textOf(game, "gameId") : QString();
        if (gameId.isEmpty() || !game.contains("odds") || !game["odds"].is_object())
            return fail(QStringLiteral("slot_games.json: a game without gameId or odds"));
        // If a gameId appears twice, the later table replaces the earlier one.
        m_slotOdds[gameId.toStdString()] = game["odds"];
    }
    return true;
}

// The pointer leads into m_markets itself, so placeBet can change the market in place. It holds
// only until markets are added or the array is replaced. An unknown id gives null.
Json *SandboxMarketplace::marketById(qint64 id)
{
    for (Json &market : m_markets) {
        if (integerOf(market, "id") == id)
            return &market;
    }
    return nullptr;
}

HttpReply SandboxMarketplace::activeMarkets(const HttpRequest &request)
{
    if (!signedInAccount(request))
        return unauthorized();
    const std::optional<qint64> page = marketsPageValue(request, "page");
    const std::optional<qint64> size = marketsPageValue(request, "size");
    if (!page || !size || *page < 0 || *size < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page (from 0) and size (from 1) are needed"));
    // Open markets are gathered before paging, so page numbers and totals count open markets only.
    Json open = Json::array();
    for (const Json &market : m_markets) {
        if (textOf(market, "status") == u"OPEN")
            open.push_back(market);
    }
    // Sizes above 100 are cut to 100 before the offset is worked out: page 1 with size 500 starts
    // at item 100, and the answer reports size 100.
    return jsonReply(marketsPageOf(open, *page, std::min<qint64>(*size, 100)));
}

HttpReply SandboxMarketplace::marketDetail(const HttpRequest &request)
{
    if (!signedInAccount(request))
        return unauthorized();
    // An id that can't be read from the path ends in the same 404 as an unknown one.
    const std::optional<qint64> id = idSegment(request, 1);
    const Json *market = id ? marketById(*id) : nullptr;
    if (!market)
        return errorReply(404, "MARKET_NOT_FOUND", QStringLiteral("No such market"));
    return jsonReply(*market);
}

// Every check comes before the first change, so a refused bet leaves market, balance and bets
// untouched.
HttpReply SandboxMarketplace::placeBet(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> marketId = integerOf(*body, "marketId");
    const std::optional<qint64> optionId = integerOf(*body, "optionId");
    // A missing or non-numeric amount becomes NaN, which the isfinite test below turns into a 400.
    const double amount = body->contains("betAmount") && (*body)["betAmount"].is_number()
                              ? (*body)["betAmount"].get<double>()
                              : std::nan("");
    if (!marketId || !optionId || !std::isfinite(amount) || amount <= 0)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("marketId, optionId and a betAmount above 0 are needed"));
    Json *market = marketById(*marketId);
    if (!market)
        return errorReply(404, "MARKET_NOT_FOUND", QStringLiteral("No such market"));
    if (textOf(*market, "status") != u"OPEN")
        return errorReply(400, "MARKET_NOT_OPEN", QStringLiteral("This market takes no more bets"));
    Json *option = nullptr;
    for (Json &candidate : (*market)["options"]) {
        if (integerOf(candidate, "id") == optionId)
            option = &candidate;
    }
    if (!option)
        return errorReply(400, "OPTION_NOT_FOUND", QStringLiteral("The market has no such option"));
    const double minimum = market->contains("minBetAmount") ? numberOf(*market, "minBetAmount") : 1.0;
    if (amount < minimum)
        return errorReply(400, "BET_AMOUNT_TOO_LOW", QStringLiteral("The smallest bet is %1 USDT").arg(minimum));
    // A missing or null maxBetAmount means there is no upper limit.
    if (market->contains("maxBetAmount") && !(*market)["maxBetAmount"].is_null()
        && amount > numberOf(*market, "maxBetAmount"))
        return errorReply(400, "BET_AMOUNT_TOO_HIGH",
                          QStringLiteral("The largest bet is %1 USDT").arg(numberOf(*market, "maxBetAmount")));
    // The stake is turned into whole cents, so the balance comparison doesn't hang on binary
    // fractions; 12.344 counts as 1234 cents and is booked as 12.34.
    const double cents = std::round(amount * 100);
    if (cents > std::round(numberOf(owner->user, "balance") * 100))
        return errorReply(400, "INSUFFICIENT_BALANCE", QStringLiteral("The amount is above the available balance"));

    // The odds must be read before the stake joins the pool, since recomputing changes them. With
    // totals 75 and 25 and a fee of 5, a bet of 75 on the second option keeps 3.8 and a payout of
    // 285, while the market's odds drop to 166.25 / 100 = 1.66.
    const double odds = numberOf(*option, "currentOdds");
    // A repeat bettor adds to the option's total but not to its participants. The search has to
    // run before the new bet is stored, or it would find that bet.
    bool betBefore = false;
    for (const Json &bet : m_bets) {
        if (integerOf(bet, "userId") == owner->id && integerOf(bet, "optionId") == optionId)
            betBefore = true;
    }
    (*option)["totalBets"] = roundCents(numberOf(*option, "totalBets") + cents / 100);
    if (!betBefore)
        (*option)["totalParticipants"] = integerOf(*option, "totalParticipants").value_or(0) + 1;
    marketsRecompute(*market);
    const QString title = textOf(*market, "title");
    debitWalletAs(owner->id, cents / 100, "BET", QStringLiteral("Bet on %1").arg(title));

    Json bet = Json::object();
    bet["id"] = m_nextBetId++;
    bet["userId"] = owner->id;
    bet["username"] = owner->username.toStdString();
    bet["marketId"] = *marketId;
    bet["marketTitle"] = title.toStdString();
    bet["optionId"] = *optionId;
    bet["optionDescription"] = (*option)["description"];
    bet["betAmount"] = cents / 100;
    bet["oddsAtBet"] = odds;
    bet["potentialPayout"] = roundCents(cents / 100 * odds);
    bet["status"] = "ACTIVE";
    bet["createdAt"] = isoTime(now());
    // Appending keeps m_bets oldest first, the order that myBets relies on when it walks
    // backwards.
    m_bets.push_back(bet);
    return jsonReply(bet);
}

HttpReply SandboxMarketplace::myBets(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<qint64> page = marketsPageValue(request, "page");
    const std::optional<qint64> size = marketsPageValue(request, "size");
    if (!page || !size || *page < 0 || *size < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page (from 0) and size (from 1) are needed"));
    const QString status = queryValue(request, "status").value_or(QString()).trimmed();
    static const QStringList kStates = {u"ACTIVE"_qs, u"WON"_qs, u"LOST"_qs, u"REFUNDED"_qs};
    // An empty status means bets in every state; other values must match a listed state exactly,
    // including case.
    if (!status.isEmpty() && !kStates.contains(status))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown bet status %1").arg(status));
    Json mine = Json::array();
    // Newest first.
    for (auto it = m_bets.rbegin(); it != m_bets.rend(); ++it) {
        // Filtering by user and state comes before paging, so the totals cover just the matching
        // bets.
        if (integerOf(*it, "userId") == owner->id && (status.isEmpty() || textOf(*it, "status") == status))
            mine.push_back(*it);
    }
    return jsonReply(marketsPageOf(mine, *page, std::min<qint64>(*size, 100)));
}

HttpReply SandboxMarketplace::slotOddsTable(const HttpRequest &request)
{
    // The odds table is public: it needs no sign-in.
    const QString game = queryValue(request, "gameId").value_or(QString()).trimmed();
    if (game.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A gameId is needed"));
    const std::string key = game.toStdString();
    // The key is tested first because [] on a missing key would add a null entry to the table.
    if (!m_slotOdds.contains(key))
        return errorReply(404, "GAME_NOT_FOUND", QStringLiteral("No such game"));
    return jsonReply(m_slotOdds[key]);
}

// Takes a positive amount and doesn't check that the balance covers it; placeBet does that
// beforehand. An unknown user is ignored without a row or event.
void SandboxMarketplace::debitWalletAs(qint64 userId, double amount, const char *type, const QString &description)
{
    const auto found = m_accounts.find(userId);
    if (found == m_accounts.end())
        return;
    Json &user = found->second.user;
    const double before = numberOf(user, "balance");
    const double after = roundCents(before - amount);
    user["balance"] = after;
    // Total assets fall by the same amount as the balance, so the two stay in step.
    user["totalAssets"] = roundCents(numberOf(user, "totalAssets") - amount);
    const std::string stamp = isoTime(now());
    Json row = Json::object();
    row["id"] = m_nextTransactionId++;
    row["userId"] = userId;
    row["currency"] = "USDT";
    row["type"] = type;
    row["beforeAmount"] = before;
    row["afterAmount"] = after;
    // The ledger amount is signed: a 12.34 bet from a balance of 100 gives before 100, after 87.66
    // and amount -12.34. The event below carries the positive 12.34.
    row["amount"] = roundCents(-amount);
    row["createdAt"] = stamp;
    row["updatedAt"] = stamp;
    row["description"] = description.toStdString();
    Json &ledger = m_ledgers[userId];
    // Rows go in at the front, so a ledger runs newest first, the reverse of m_bets.
    ledger.insert(ledger.begin(), row);
    Q_EMIT logLine(QStringLiteral("  wallet of user %1: %2 %3 USDT, %4 USDT left")
                       .arg(userId)
                       .arg(QString::fromLatin1(type))
                       .arg(amount, 0, 'f', 2)
                       .arg(after, 0, 'f', 2));
    pushEvent(userId, QStringLiteral("BALANCE_DECREASED"), Json{{"amount", roundCents(amount)}, {"balance", after}});
}

} // namespace porlu::sandbox
