// The administrators' receiving cold wallets and prediction markets. The wallets, seeded from
// admin_cold_wallets.json, are listed a page at a time, added with an address of their protocol's shape, deleted
// unless in use and released from use; a refused change answers in the envelope with `success` false, as the
// server does. The markets of markets.json, with the further markets and bets of admin_markets.json, are
// searched; closing turns an OPEN market into CLOSED, settling a closed one pays its winning bets from the pool
// (the others are lost) and cancelling an unsettled one refunds every bet. The staking orders (the seeded ones of
// admin_staking.json beside those members place) are searched, and the staking terms read, changed and used for
// the estimate of the next payout. Only an account of role ADMIN gets past the check (401 and 403 otherwise).
#include "sandbox_marketplace.h"

#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include "porlu/api/wire_values.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The `code` is text inside the body and follows `success`. Refusals pass a null `data` and a
// message that says why, so a client has to look at `success` and not only at the HTTP status.
Json walletsEnvelope(Json data, bool success = true, const QString &message = QStringLiteral("OK"))
{
    Json answer = Json::object();
    answer["success"] = success;
    answer["code"] = success ? "200" : "400";
    answer["message"] = message.toStdString();
    answer["data"] = std::move(data);
    return answer;
}

bool coldWalletShapeFits(const QString &address, const QString &protocol)
{
    static const QRegularExpression tron(QStringLiteral("^T[1-9A-HJ-NP-Za-km-z]{33}$"));
    static const QRegularExpression evm(QStringLiteral("^0x[0-9A-Fa-f]{40}$"));
    if (protocol == u"TRC20")
        return tron.match(address).hasMatch();
    if (protocol == u"ERC20" || protocol == u"BEP20")
        return evm.match(address).hasMatch();
    return false;
}

// An absent parameter is read as empty text, which does not parse, so missing and malformed
// numbers both come back as none. Range checks are left to the callers.
std::optional<qint64> walletsQueryNumber(const HttpRequest &request, const QByteArray &name)
{
    bool ok = false;
    const qint64 value = queryValue(request, name).value_or(QString()).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// One page of `items`; `firstPage` is the number the endpoint gives its first page.
Json walletsPageOf(const Json &items, qint64 page, qint64 size, qint64 firstPage)
{
    // The index counts from 0. With firstPage 1, page 2 gives index 1, and page 0 is raised to
    // index 0, the same as page 1.
    const qint64 index = std::max<qint64>(0, page - firstPage);
    const qint64 total = static_cast<qint64>(items.size());
    Json content = Json::array();
    // With 23 items and size 10, index 2 copies items 20 to 22. An index past the end copies
    // nothing and gives an empty page, not an error.
    for (qint64 i = index * size; i < std::min(total, (index + 1) * size); ++i)
        content.push_back(items[static_cast<size_t>(i)]);
    // Division rounded up: 23 items at size 10 make (23 + 9) / 10 = 3 pages, and no items make 0.
    // The size must be at least 1, which the callers ensure by refusing or clamping it.
    const qint64 pages = (total + size - 1) / size;
    Json answer = Json::object();
    // The count and the empty flag are read before `content` is moved into the answer; after the
    // move they would no longer describe the page.
    answer["numberOfElements"] = content.size();
    answer["empty"] = content.empty();
    answer["content"] = std::move(content);
    answer["totalElements"] = total;
    answer["totalPages"] = pages;
    answer["size"] = size;
    // The number in the answer counts from 0 even for endpoints whose requests count from 1.
    answer["number"] = index;
    answer["first"] = index == 0;
    // An empty list has 0 pages, so index 0 is both first and last.
    answer["last"] = index + 1 >= pages;
    return answer;
}

// A write whose answer has no body.
HttpReply walletsNoContent()
{
    // The content type is cleared because there is no body for it to describe.
    HttpReply reply;
    reply.contentType.clear();
    return reply;
}

// Two decimals, halves away from zero; used for the payout shown on a settled bet.
double walletsRound(double value)
{
    return std::round(value * 100) / 100;
}

} // namespace

// Loads the wallets, then the staking seed, then the further markets and bets. Accounts must be in
// place beforehand, since stakes, payouts and bets are checked against them. The first bad entry
// ends the load with false.
bool SandboxMarketplace::loadAdminWalletsMarketsSeed(QString *error)
{
    // Lets each failing step return in one statement and tolerates a null `error`.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QString reason;
    std::optional<Json> wallets = readSeedFile(m_options.seedDir + QStringLiteral("/admin_cold_wallets.json"), &reason);
    if (!wallets)
        return fail(reason);
    m_coldWallets = Json::array();
    m_nextColdWalletId = 1;
    for (const Json &wallet : *wallets) {
        // An entry that is not an object has no id and so falls under the same refusal. The
        // address is held to the same shape rule as one added by an administrator.
        const std::optional<qint64> id = wallet.is_object() ? integerOf(wallet, "id") : std::nullopt;
        if (!id || !coldWalletShapeFits(textOf(wallet, "address"), textOf(wallet, "protocolEnum")))
            return fail(QStringLiteral("admin_cold_wallets.json: a wallet without id or with a malformed address"));
        // Keeps the next id above each seeded one: after ids 3 and 7 it is 8, so a new wallet
        // cannot take an id already in the list.
        m_nextColdWalletId = std::max(m_nextColdWalletId, *id + 1);
        m_coldWallets.push_back(wallet);
    }
    std::optional<Json> staking = readSeedFile(m_options.seedDir + QStringLiteral("/admin_staking.json"), &reason);
    if (!staking)
        return fail(reason);
    // The local `reason` is passed and not `error`, because the staking loader writes its message
    // without a null check.
    if (!loadAdminStakingSeed(*staking, &reason))
        return fail(reason);
    // Newest first, compared as text; ISO times in one common format sort by time that way.
    // adminInterestRecords keeps this order and does no sorting of its own.
    std::stable_sort(m_interestRecords.begin(), m_interestRecords.end(),
                     [](const Json &a, const Json &b) { return textOf(a, "createdAt") > textOf(b, "createdAt"); });
    std::optional<Json> markets = readSeedFile(m_options.seedDir + QStringLiteral("/admin_markets.json"), &reason);
    if (!markets)
        return fail(reason);
    // Entries of two kinds, markets first: a market in the wire form, or a bet on a market.
    for (const Json &entry : *markets) {
        const QString kind = entry.is_object() ? textOf(entry, "kind") : QString();
        // Stays null when the entry has no record, so the id below is empty and the entry ends in
        // the refusal.
        Json record = entry.is_object() && entry.contains("record") ? entry["record"] : Json();
        const std::optional<qint64> id = record.is_object() ? integerOf(record, "id") : std::nullopt;
        // Markets have to precede their bets in the seed, because a bet looks its market up while
        // the list is being read.
        if (kind == u"market" && id && record.contains("options") && record["options"].is_array()) {
            m_markets.push_back(std::move(record));
            continue;
        }
        // Each lookup depends on the one before, so `better` is null for a wrong kind, a missing
        // id, an unknown market or an unknown user, and a single test below catches them all.
        const Json *market = id && kind == u"bet" ? marketById(integerOf(record, "marketId").value_or(0)) : nullptr;
        const Account *better = market ? account(integerOf(record, "userId").value_or(0)) : nullptr;
        if (!better)
            return fail(QStringLiteral("admin_markets.json: an entry that is neither a market nor a bet on one"));
        // User name, market title and option text are taken from the account and the market, so
        // the seed need give only the ids and cannot disagree with them.
        record["username"] = better->username.toStdString();
        record["marketTitle"] = (*market)["title"];
        for (const Json &option : (*market)["options"]) {
            if (integerOf(option, "id") == integerOf(record, "optionId"))
                record["optionDescription"] = option["description"];
        }
        // As with the wallets, the next bet id stays above the seeded ones.
        m_nextBetId = std::max(m_nextBetId, *id + 1);
        m_bets.push_back(std::move(record));
    }
    // Oldest first, as adminMarketBets walks the list backwards to show the newest bets first. The
    // sort covers the whole list, including bets that were there before this load.
    std::stable_sort(m_bets.begin(), m_bets.end(),
                     [](const Json &a, const Json &b) { return textOf(a, "createdAt") < textOf(b, "createdAt"); });
    return true;
}

// Returns null both for a path without a usable id and for an id no wallet has, so callers answer
// 404 for either. The pointer leads into m_coldWallets and must not be used after the list grows
// or shrinks.
Json *SandboxMarketplace::coldWalletById(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 1);
    for (Json &wallet : m_coldWallets) {
        // The test of `id` is needed: two empty optionals compare equal, so a missing id would
        // otherwise match a wallet without one.
        if (id && integerOf(wallet, "id") == id)
            return &wallet;
    }
    return nullptr;
}

HttpReply SandboxMarketplace::adminColdWallets(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<qint64> page = walletsQueryNumber(request, "page");
    const std::optional<qint64> size = walletsQueryNumber(request, "size");
    // Pages count from 1 here, yet 0 is accepted and shows the first page.
    if (!page || !size || *page < 0 || *size < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page and size (from 1) are needed"));
    // A size above 100 is cut and not refused: 500 gives pages of 100, and the answer reports size
    // 100.
    return jsonReply(walletsEnvelope(walletsPageOf(m_coldWallets, *page, std::min<qint64>(*size, 100), 1)));
}

HttpReply SandboxMarketplace::adminCreateColdWallet(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString address = textOf(*body, "address");
    const QString protocol = textOf(*body, "protocolEnum");
    // An unknown protocol is refused here too, since no shape fits it.
    if (!coldWalletShapeFits(address, protocol))
        return errorReply(400, "INVALID_ADDRESS", QStringLiteral("The address does not fit the protocol"));
    // Letter case is ignored, so an 0x address written with other capitals counts as already
    // registered. This refusal comes in the envelope, unlike the malformed address above.
    for (const Json &wallet : m_coldWallets) {
        if (textOf(wallet, "address").compare(address, Qt::CaseInsensitive) == 0)
            return jsonReply(walletsEnvelope(nullptr, false, QStringLiteral("This address is already registered")));
    }
    const std::string stamp = isoTime(now());
    Json wallet = Json::object();
    // The id is drawn only after all checks have passed, so a refused request uses none up.
    wallet["id"] = m_nextColdWalletId++;
    wallet["address"] = address.toStdString();
    wallet["protocolEnum"] = protocol.toStdString();
    wallet["trxBalance"] = 0;
    wallet["usdtBalance"] = 0;
    wallet["status"] = "AVAILABLE";
    wallet["createdAt"] = stamp;
    wallet["updatedAt"] = stamp;
    wallet["operator"] = admin->username.toStdString();
    m_coldWallets.push_back(wallet);
    return jsonReply(walletsEnvelope(wallet));
}

HttpReply SandboxMarketplace::adminDeleteColdWallet(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    Json *wallet = coldWalletById(request);
    if (!wallet)
        return errorReply(404, "WALLET_NOT_FOUND", QStringLiteral("No such cold wallet"));
    // A wallet in use has to go through adminReleaseColdWallet before it can be deleted.
    if (textOf(*wallet, "status") == u"IN_USE")
        return jsonReply(walletsEnvelope(nullptr, false, QStringLiteral("A wallet in use cannot be deleted")));
    // Erasing needs an iterator, so the wallet is found again by its id. The search cannot miss,
    // as the wallet was just found in the same list. Once the erase is done, `wallet` no longer
    // points to it.
    const qint64 id = integerOf(*wallet, "id").value_or(0);
    m_coldWallets.erase(std::find_if(m_coldWallets.begin(), m_coldWallets.end(),
                                     [id](const Json &w) { return integerOf(w, "id") == id; }));
    return jsonReply(walletsEnvelope("deleted"));
}

HttpReply SandboxMarketplace::adminReleaseColdWallet(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    Json *wallet = coldWalletById(request);
    if (!wallet)
        return errorReply(404, "WALLET_NOT_FOUND", QStringLiteral("No such cold wallet"));
    // Releasing a wallet twice is refused the second time, and the record keeps its operator and
    // update time.
    if (textOf(*wallet, "status") != u"IN_USE")
        return jsonReply(walletsEnvelope(nullptr, false, QStringLiteral("The wallet is not in use")));
    (*wallet)["status"] = "AVAILABLE";
    // The link to the order goes together with the status, so an available wallet does not still
    // name an order.
    wallet->erase("currentOrderId");
    (*wallet)["updatedAt"] = isoTime(now());
    (*wallet)["operator"] = admin->username.toStdString();
    return jsonReply(walletsEnvelope(*wallet));
}

HttpReply SandboxMarketplace::adminInterestRecords(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    // Paging is read from the query string while the filters come from the body.
    const std::optional<qint64> page = walletsQueryNumber(request, "page");
    const std::optional<qint64> size = walletsQueryNumber(request, "size");
    if (!page || !size || *page < 0 || *size < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page and size (from 1) are needed"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // An absent user id or an empty staking id means no filter on that field.
    const std::optional<qint64> user = integerOf(*body, "userId");
    const QString staking = textOf(*body, "stakingId").trimmed();
    std::optional<qint64> from;
    std::optional<qint64> until;
    // The limits come back as optional milliseconds; one that is not set leaves that side open.
    if (!dateRangeOf(*body, &from, &until))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("startDate and endDate must be ISO-8601 date-times"));
    Json matches = Json::array();
    for (const Json &record : m_interestRecords) {
        const std::optional<api::WireDateTime> at = api::WireDateTime::parse(textOf(record, "createdAt"));
        // A record whose time cannot be parsed counts as 0, the start of 1970: a later start date
        // drops it, while an end date alone keeps it. Both limits are inclusive.
        const qint64 ms = at ? at->millisecondsSinceEpoch() : 0;
        if ((user && integerOf(record, "userId") != user)
            || (!staking.isEmpty() && textOf(record, "stakingId") != staking) || (from && ms < *from)
            || (until && ms > *until))
            continue;
        matches.push_back(record);
    }
    return jsonReply(walletsPageOf(matches, *page, std::min<qint64>(*size, 100), 1));
}

HttpReply SandboxMarketplace::adminSearchMarkets(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Pages count from 0 here, unlike the wallets and staking lists. Paging values are corrected
    // and not refused: a missing size becomes 10, 0 becomes 1 and 500 becomes 100.
    const qint64 page = std::max<qint64>(0, integerOf(*body, "page").value_or(0));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(10), 1, 100);
    const QString keyword = textOf(*body, "keyword").trimmed();
    const QString status = textOf(*body, "status");
    // Status must match in exact capitals. An empty status means any, while an unknown one is
    // refused so that a typing error does not look like an empty result.
    static const QStringList kStates = {u"OPEN"_qs, u"CLOSED"_qs, u"RESOLVED"_qs, u"CANCELLED"_qs};
    if (!status.isEmpty() && !kStates.contains(status))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown market status %1").arg(status));
    const QString category = textOf(*body, "category");
    // Three cases: true keeps featured markets, false keeps the others, and an absent or
    // non-boolean value does not filter at all.
    const auto featured = body->find("featured");
    const bool byFeatured = featured != body->end() && featured->is_boolean();
    const bool wantFeatured = byFeatured && featured->get<bool>();
    Json matches = Json::array();
    for (const Json &market : m_markets) {
        // A market without a boolean isFeatured counts as not featured.
        const bool isFeatured =
            market.contains("isFeatured") && market["isFeatured"].is_boolean() && market["isFeatured"].get<bool>();
        // A market must pass every filter that is set. The keyword may stand anywhere in the
        // title; the category must match as a whole. Both ignore case.
        if ((!keyword.isEmpty() && !textOf(market, "title").contains(keyword, Qt::CaseInsensitive))
            || (!status.isEmpty() && textOf(market, "status") != status)
            || (!category.isEmpty() && textOf(market, "category").compare(category, Qt::CaseInsensitive) != 0)
            || (byFeatured && isFeatured != wantFeatured))
            continue;
        matches.push_back(market);
    }
    // Newest first.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Json &a, const Json &b) { return integerOf(a, "id") > integerOf(b, "id"); });
    return jsonReply(walletsPageOf(matches, page, size, 0));
}

// Closing changes only the market's status and update time; its bets stay ACTIVE until
// adminResolveMarket or adminCancelMarket settles them.
HttpReply SandboxMarketplace::adminCloseMarket(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<qint64> id = idSegment(request, 1);
    Json *market = id ? marketById(*id) : nullptr;
    if (!market)
        return errorReply(404, "MARKET_NOT_FOUND", QStringLiteral("No such market"));
    if (textOf(*market, "status") != u"OPEN")
        return errorReply(400, "MARKET_NOT_OPEN", QStringLiteral("Only an open market can be closed"));
    (*market)["status"] = "CLOSED";
    (*market)["updatedAt"] = isoTime(now());
    return walletsNoContent();
}

// Runs in two passes: the options give the pool and the winning stakes, from which the odds
// follow, and then each active bet on the market is marked and, if won, paid to its owner's
// wallet.
HttpReply SandboxMarketplace::adminResolveMarket(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<qint64> id = idSegment(request, 1);
    Json *market = id ? marketById(*id) : nullptr;
    if (!market)
        return errorReply(404, "MARKET_NOT_FOUND", QStringLiteral("No such market"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // May be empty; then no option wins, and the request ends in the same refusal as an unknown
    // option id.
    const std::optional<qint64> winner = integerOf(*body, "winningOptionId");
    // This also prevents paying twice, because a settled market is RESOLVED and a second request
    // stops here.
    if (textOf(*market, "status") != u"CLOSED")
        return errorReply(400, "MARKET_NOT_CLOSED", QStringLiteral("Only a closed market can be settled"));
    double pool = 0;
    // -1 means no option matched. 0 cannot serve for that, since an existing option may have no
    // bets and is still a valid winner.
    double winningBets = -1;
    for (Json &option : (*market)["options"]) {
        pool += numberOf(option, "totalBets");
        // `winner` is tested first because two empty optionals compare equal, and an option
        // without an id would then win a request that names none.
        const bool wins = winner && integerOf(option, "id") == winner;
        option["isWinningOption"] = wins;
        if (wins)
            winningBets = numberOf(option, "totalBets");
    }
    if (winningBets < 0)
        return errorReply(400, "OPTION_NOT_FOUND", QStringLiteral("The market has no such option"));
    // The pool less the fee is shared by the winning option's stakes.
    const double fee = numberOf(*market, "feePercentage");
    // With a pool of 1000, a fee of 5 and winning stakes of 400 the odds are 1000 * 0.95 / 400 =
    // 2.375, so a stake of 100 pays 237.50. If nobody bet on the winner, 1.0 stands in to avoid
    // dividing by zero.
    const double odds = winningBets > 0 ? pool * (1 - fee / 100) / winningBets : 1.0;
    const std::string stamp = isoTime(now());
    const QString title = textOf(*market, "title");
    for (Json &bet : m_bets) {
        // Only bets still ACTIVE are settled; a bet that already has an outcome is not paid again.
        if (integerOf(bet, "marketId") != id || textOf(bet, "status") != u"ACTIVE")
            continue;
        const double amount = numberOf(bet, "betAmount");
        const bool won = integerOf(bet, "optionId") == winner;
        bet["status"] = won ? "WON" : "LOST";
        bet["actualPayout"] = won ? walletsRound(amount * odds) : 0.0;
        bet["settledAt"] = stamp;
        if (won) {
            // The wallet is credited in whole cents, 237.50 as 23750, rounded from the same
            // product as the payout shown on the bet. Lost bets cause no wallet movement here.
            adjustWalletBy(integerOf(bet, "userId").value_or(0), std::llround(amount * odds * 100), "BET_WIN",
                           QStringLiteral("Winnings of %1").arg(title), QString());
        }
    }
    (*market)["status"] = "RESOLVED";
    (*market)["resolutionTime"] = stamp;
    (*market)["updatedAt"] = stamp;
    return walletsNoContent();
}

// Refunds the full stake of each active bet, with no fee taken, then marks the market as ended.
HttpReply SandboxMarketplace::adminCancelMarket(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<qint64> id = idSegment(request, 1);
    Json *market = id ? marketById(*id) : nullptr;
    if (!market)
        return errorReply(404, "MARKET_NOT_FOUND", QStringLiteral("No such market"));
    const QString reason = queryValue(request, "reason").value_or(QString()).trimmed();
    // The reason is required because it is stored on the market and passed along with each refund;
    // blanks alone do not count.
    if (reason.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A reason is needed"));
    const QString status = textOf(*market, "status");
    // A RESOLVED market has already paid its winners and a CANCELLED one has already refunded, so
    // a refund now would pay out a second time.
    if (status != u"OPEN" && status != u"CLOSED")
        return errorReply(400, "MARKET_ALREADY_ENDED", QStringLiteral("This market has already ended"));
    const std::string stamp = isoTime(now());
    const QString title = textOf(*market, "title");
    for (Json &bet : m_bets) {
        if (integerOf(bet, "marketId") != id || textOf(bet, "status") != u"ACTIVE")
            continue;
        const double amount = numberOf(bet, "betAmount");
        bet["status"] = "REFUNDED";
        bet["actualPayout"] = amount;
        bet["settledAt"] = stamp;
        // Rounding matters in the change to cents: 0.29 * 100 is slightly below 29 in floating
        // point, and plain truncation would refund 28.
        adjustWalletBy(integerOf(bet, "userId").value_or(0), std::llround(amount * 100), "BET_REFUND",
                       QStringLiteral("Refund of %1").arg(title), reason);
    }
    (*market)["status"] = "CANCELLED";
    (*market)["resolutionSource"] = reason.toStdString();
    (*market)["updatedAt"] = stamp;
    return walletsNoContent();
}

HttpReply SandboxMarketplace::adminMarketBets(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    // The market id is taken from position 2 of the path here, not 1 as in the other market
    // actions.
    const std::optional<qint64> id = idSegment(request, 2);
    if (!id || !marketById(*id))
        return errorReply(404, "MARKET_NOT_FOUND", QStringLiteral("No such market"));
    const std::optional<qint64> page = walletsQueryNumber(request, "page");
    const std::optional<qint64> size = walletsQueryNumber(request, "size");
    if (!page || !size || *page < 0 || *size < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page (from 0) and size (from 1) are needed"));
    Json bets = Json::array();
    // The loader leaves the bets oldest first, so walking backwards lists the latest ones at the
    // top without sorting.
    for (auto it = m_bets.rbegin(); it != m_bets.rend(); ++it) {
        if (integerOf(*it, "marketId") == id)
            bets.push_back(*it);
    }
    return jsonReply(walletsPageOf(bets, *page, std::min<qint64>(*size, 100), 0));
}

// ---- Staking orders and terms ----------------------------------------------------------------------------------

namespace {

// Six decimals, because a day's interest is small: 10 at 5 percent a year earns about 0.00137 a
// day, which rounding to cents would turn into 0.
double stakingRound6(double value)
{
    return std::round(value * 1e6) / 1e6;
}

} // namespace

// Replaces the interest records but adds to the staking orders already held. `error` must not be
// null, as it is written without a test.
bool SandboxMarketplace::loadAdminStakingSeed(const Json &seed, QString *error)
{
    // Entries of three kinds, each with its record in the wire form: the terms, an order, a payout.
    m_interestRecords = Json::array();
    for (const Json &entry : seed) {
        const QString kind = entry.is_object() ? textOf(entry, "kind") : QString();
        const Json record = entry.is_object() && entry.contains("record") ? entry["record"] : Json();
        // 0: no user (no account has that id).
        const qint64 user = (record.is_object() ? integerOf(record, "userId") : std::nullopt).value_or(0);
        // If the seed has several config entries, the last one stands.
        if (kind == u"config" && record.is_object()) {
            m_stakingConfig = record;
        } else if (kind == u"order" && user != 0 && account(user) && !textOf(record, "id").isEmpty()) {
            // A running stake holds its amount as staked, as one a member places does.
            if (textOf(record, "status") == u"STAKING") {
                // The find is used without checking its result, relying on account(user) having
                // just succeeded.
                Json &owner = m_accounts.find(user)->second.user;
                // A seeded stake of 50 raises both the staked balance and the total assets by 50.
                // Orders in any other status are listed but leave the balances alone.
                const double amount = numberOf(record, "amount");
                owner["stackingBalance"] = roundCents(numberOf(owner, "stackingBalance") + amount);
                owner["totalAssets"] = roundCents(numberOf(owner, "totalAssets") + amount);
            }
            m_stakings.push_back(record);
        } else if (kind == u"payout" && user != 0 && account(user) && integerOf(record, "transactionId")) {
            m_interestRecords.push_back(record);
        } else {
            *error = QStringLiteral("admin_staking.json: an entry that is no terms, order or payout of a known user");
            return false;
        }
    }
    return true;
}

// The rate is in percent, 5 meaning 5 percent a year, so callers divide by 100 for a fraction and
// by 365 for a day. It is read from the current terms on each call, so a change shows in the next
// search or estimate.
double SandboxMarketplace::stakingAnnualRate() const
{
    return numberOf(m_stakingConfig, "annualInterestRate");
}

HttpReply SandboxMarketplace::adminSearchStakings(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Pages count from 1, and values below that are raised to 1. The size defaults to 10 and is
    // held between 1 and 100.
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(10), 1, 100);
    const std::optional<qint64> user = integerOf(*body, "userId");
    const QString id = textOf(*body, "stakingId").trimmed();
    const QString status = textOf(*body, "status");
    if (!status.isEmpty() && status != u"STAKING" && status != u"COMPLETED")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown staking status %1").arg(status));
    const QString currency = textOf(*body, "currency").trimmed();
    std::optional<qint64> from;
    std::optional<qint64> until;
    if (!dateRangeOf(*body, &from, &until))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("startDate and endDate must be ISO-8601 date-times"));
    // The next payout of a running stake: the coming midnight (UTC), a day's interest at the current rate.
    const std::string nextSettle = isoTime((now() / 86400 + 1) * 86400);
    // At 7.3 percent a year the share is 7.3 / 100 / 365 = 0.0002 a day, so a stake of 500 is
    // shown with an expected reward of 0.1.
    const double dailyShare = stakingAnnualRate() / 100 / 365;
    Json matches = Json::array();
    // Walking backwards matters together with the stable sort below: orders with the same apply
    // time end up with the later-added one first.
    for (auto it = m_stakings.rbegin(); it != m_stakings.rend(); ++it) {
        const Json &order = *it;
        const std::optional<api::WireDateTime> applied = api::WireDateTime::parse(textOf(order, "applyTime"));
        // An apply time that cannot be parsed counts as 0, as in the interest records search.
        const qint64 ms = applied ? applied->millisecondsSinceEpoch() : 0;
        if ((user && integerOf(order, "userId") != user) || (!id.isEmpty() && textOf(order, "id") != id)
            || (!status.isEmpty() && textOf(order, "status") != status)
            || (!currency.isEmpty() && textOf(order, "currency").compare(currency, Qt::CaseInsensitive) != 0)
            || (from && ms < *from) || (until && ms > *until))
            continue;
        // The expected payout is added to a copy, so the stored order does not keep an estimate
        // that the next day or a new rate would make wrong.
        Json shown = order;
        // Only a running stake has a payout to come; a completed one is shown as stored.
        if (textOf(order, "status") == u"STAKING") {
            shown["nextExpectedSettleTime"] = nextSettle;
            shown["expectedReward"] = stakingRound6(numberOf(order, "amount") * dailyShare);
        }
        matches.push_back(std::move(shown));
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Json &a, const Json &b) { return textOf(a, "applyTime") > textOf(b, "applyTime"); });
    return jsonReply(walletsPageOf(matches, page, size, 1));
}

HttpReply SandboxMarketplace::adminStakingConfig(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    return jsonReply(m_stakingConfig);
}

// Both values are checked before either is written, so a refusal leaves the terms as they were.
HttpReply SandboxMarketplace::adminUpdateStakingConfig(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<double> rate = finiteNumberOf(*body, "annualInterestRate");
    const std::optional<double> minimum = finiteNumberOf(*body, "minStakingAmount");
    // 0 and 100 are both allowed as rates, whereas a minimum stake of 0 is refused below.
    if (!rate || *rate < 0 || *rate > 100)
        return errorReply(400, "INVALID_RATE", QStringLiteral("The annual rate must be a number from 0 to 100"));
    if (!minimum || *minimum <= 0)
        return errorReply(400, "INVALID_AMOUNT", QStringLiteral("The minimum stake must be a number above 0"));
    const std::string stamp = isoTime(now());
    // A JSON number is stored just as it was sent, so 5 stays 5 and does not turn into 5.0.
    // Otherwise the parsed value is stored. Indexing the body is possible here because a value was
    // already read under that key.
    m_stakingConfig["annualInterestRate"] =
        (*body)["annualInterestRate"].is_number() ? (*body)["annualInterestRate"] : Json(*rate);
    m_stakingConfig["minStakingAmount"] =
        (*body)["minStakingAmount"].is_number() ? (*body)["minStakingAmount"] : Json(*minimum);
    m_stakingConfig["isActive"] = true;
    m_stakingConfig["effectiveFrom"] = stamp;
    m_stakingConfig["updatedAt"] = stamp;
    Q_EMIT logLine(QStringLiteral("  staking terms set by admin %1: %2 percent a year, minimum %3 USDT")
                       .arg(admin->id)
                       .arg(*rate)
                       .arg(*minimum));
    return jsonReply(m_stakingConfig);
}

// Estimates the next payout for all running stakes from the current terms. It only reads: no
// balance, order or interest record changes.
HttpReply SandboxMarketplace::adminNextInterestEstimate(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const double rate = stakingAnnualRate();
    Json details = Json::array();
    double staked = 0;
    double interest = 0;
    for (const Json &order : m_stakings) {
        if (textOf(order, "status") != u"STAKING")
            continue;
        const double amount = numberOf(order, "amount");
        // Each stake is rounded before it is added, so the total agrees with the sum of the
        // amounts listed in `details`.
        const double estimated = stakingRound6(amount * rate / 100 / 365);
        staked += amount;
        interest += estimated;
        Json detail = Json::object();
        detail["stakingId"] = order["id"];
        detail["userId"] = order["userId"];
        detail["stakingAmount"] = order["amount"];
        detail["estimatedInterest"] = estimated;
        details.push_back(std::move(detail));
    }
    Json estimate = Json::object();
    // Integer division drops the seconds of the current day: 172900 gives day 2, and (2 + 1) *
    // 86400 = 259200 is the next midnight. Exactly at midnight the result is the midnight after, a
    // full day ahead.
    estimate["nextSettlementTime"] = isoTime((now() / 86400 + 1) * 86400);
    estimate["estimatedStakingCount"] = details.size();
    estimate["totalEstimatedInterest"] = stakingRound6(interest);
    // Without running stakes there is nothing to divide by, so the average is 0.
    estimate["averageEstimatedInterest"] = details.empty() ? 0.0 : stakingRound6(interest / double(details.size()));
    estimate["totalStakedAmount"] = roundCents(staked);
    estimate["annualInterestRate"] = rate;
    // Still in percent: 7.3 a year gives 0.02 a day.
    estimate["dailyInterestRate"] = stakingRound6(rate / 365);
    // Moved last, because the count and the average above still need the size of the list.
    estimate["details"] = std::move(details);
    return jsonReply(estimate);
}

HttpReply SandboxMarketplace::adminExchangeRateRanges(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    // Every listing converts at one fixed rate here, so each band holds it and no conversion fell outside.
    Json ranges = Json::array();
    qint64 id = 1;
    for (const char *currency : {"THB", "TWD"}) {
        // The band reaches 5 percent to each side of the fixed rate: a rate of 32 would give 30.40
        // to 33.60.
        const double rate = unitsPerUsdt(QString::fromLatin1(currency));
        Json range = Json::object();
        range["id"] = id++;
        range["currency"] = currency;
        range["minRate"] = roundCents(rate * 0.95);
        range["maxRate"] = roundCents(rate * 1.05);
        range["status"] = "ACTIVE";
        range["outOfRangeCount"] = 0;
        range["isBelowMin"] = false;
        range["remark"] = "Fixed sandbox rate";
        range["createdAt"] = "2026-01-01T00:00:00Z";
        range["updatedAt"] = "2026-01-01T00:00:00Z";
        ranges.push_back(std::move(range));
    }
    return jsonReply(ranges);
}

} // namespace porlu::sandbox
