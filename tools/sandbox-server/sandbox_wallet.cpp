// The wallet in the sandbox: one USDT balance per account (its record's "balance" and "totalAssets") and
// the account's ledger, seeded from wallet.json, listed newest first by POST /transactions/list (within an
// optional range of creation times) and read one by one by GET /transactions/{id}. Payments
// of checkout and creator subscriptions take from the balance, write a ledger row and push
// BALANCE_DECREASED to the account's streams.
#include "sandbox_marketplace.h"

#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include "porlu/api/wire_values.h"

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Newest first by creation time, then by id.
bool walletRowNewer(const Json &a, const Json &b)
{
    // Comparing the stamps as text follows time order as long as they share one form, such as the
    // UTC whole seconds isoTime() writes.
    const QString at = textOf(a, "createdAt");
    const QString bt = textOf(b, "createdAt");
    if (at != bt)
        return at > bt;
    return integerOf(a, "id").value_or(0) > integerOf(b, "id").value_or(0);
}

} // namespace

// The accounts must be loaded first, because an entry for an unknown user fails the whole seed.
// When an entry fails, ledgers read before it stay in place, so after false the data may be
// partial.
bool SandboxMarketplace::loadWalletSeed(QString *error)
{
    // readSeedFile() writes its reason without a null test, so it gets a local string; the
    // caller's own `error` may be null.
    QString reason;
    std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/wallet.json"), &reason);
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!seed)
        return fail(reason);
    if (!seed->is_array())
        return fail(QStringLiteral("wallet.json: not an array"));
    m_ledgers.clear();
    m_nextTransactionId = 1;
    for (const Json &entry : *seed) {
        const std::optional<qint64> user = entry.is_object() ? integerOf(entry, "userId") : std::nullopt;
        if (!user || !account(*user) || !entry.contains("transactions") || !entry["transactions"].is_array())
            return fail(QStringLiteral("wallet.json: an entry without a known userId or its transactions"));
        Json rows = Json::array();
        for (Json row : entry["transactions"]) {
            const std::optional<qint64> id = row.is_object() ? integerOf(row, "id") : std::nullopt;
            if (!id)
                return fail(QStringLiteral("wallet.json: a transaction without id"));
            // The entry's user overrides whatever owner the row itself names.
            row["userId"] = *user;
            // One counter serves all ledgers and ends above the highest seeded id: rows 3, 17 and
            // 9 leave it at 18.
            m_nextTransactionId = std::max(m_nextTransactionId, *id + 1);
            rows.push_back(std::move(row));
        }
        // Listing serves rows in stored order, so the order is made here and kept by later
        // insertions at the front.
        std::sort(rows.begin(), rows.end(), walletRowNewer);
        // A second entry for the same user replaces the rows of the first.
        m_ledgers[*user] = std::move(rows);
    }
    return true;
}

HttpReply SandboxMarketplace::listTransactions(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The body must be a JSON object"));
    // The token is compared in upper case on both sides, so "usdt" finds rows in "USDT".
    const QString token = textOf(*body, "token").trimmed().toUpper();
    if (token.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A token is needed"));
    // Pages count from 1, as the wallet asks for them.
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    // A size of 0 becomes 1 and 500 becomes 100; the lower bound also keeps the page count below
    // from dividing by zero.
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(10), 1, 100);
    // The range's ends are instants; a row counts when its creation lies within them.
    std::optional<qint64> from;
    std::optional<qint64> until;
    // Pairing the key with the value it fills lets the error name the end that could not be read.
    for (const auto &[key, end] : {std::pair{"startDate", &from}, std::pair{"endDate", &until}}) {
        if (!body->contains(key) || (*body)[key].is_null())
            continue;
        const std::optional<api::WireDateTime> at = api::WireDateTime::parse(textOf(*body, key));
        if (!at)
            return errorReply(400, "BAD_REQUEST",
                              QStringLiteral("%1 must be an ISO-8601 date-time").arg(QLatin1String(key)));
        *end = at->millisecondsSinceEpoch();
    }
    Json matches = Json::array();
    const auto found = m_ledgers.find(owner->id);
    if (found != m_ledgers.end()) {
        for (const Json &row : found->second) {
            if (textOf(row, "currency").toUpper() != token)
                continue;
            // A row whose creation time cannot be read drops out when a range is given, but is
            // listed without one. Both ends of the range are inclusive.
            if (from || until) {
                const std::optional<api::WireDateTime> at = api::WireDateTime::parse(textOf(row, "createdAt"));
                if (!at || (from && at->millisecondsSinceEpoch() < *from)
                    || (until && at->millisecondsSinceEpoch() > *until))
                    continue;
            }
            matches.push_back(row);
        }
    }
    const qint64 total = static_cast<qint64>(matches.size());
    Json content = Json::array();
    // With 25 matches, page 3 of size 10 copies rows 20 to 24; page 4 starts at 30, past the
    // total, and stays empty.
    for (qint64 i = (page - 1) * size; i < std::min(total, page * size); ++i)
        content.push_back(matches[static_cast<size_t>(i)]);
    // Rounds up: 25 rows of size 10 give (25 + 9) / 10 = 3 pages, and no rows give 0.
    const qint64 pages = (total + size - 1) / size;
    Json answer = Json::object();
    // The count and the empty flag must be taken before `content` is moved into the answer.
    answer["numberOfElements"] = content.size();
    answer["empty"] = content.empty();
    answer["content"] = std::move(content);
    answer["totalElements"] = total;
    answer["totalPages"] = pages;
    answer["size"] = size;
    // The answer counts pages from 0 although the request counts from 1.
    answer["number"] = page - 1;
    answer["first"] = page == 1;
    // An empty result has 0 pages, so its page 1 is both first and last.
    answer["last"] = page >= pages;
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::transactionById(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The id must be a whole number"));
    // Only the account's own ledger: another account's transaction is as unknown as a missing one.
    const auto found = m_ledgers.find(owner->id);
    if (found != m_ledgers.end()) {
        for (const Json &row : found->second) {
            if (integerOf(row, "id") == id)
                return jsonReply(row);
        }
    }
    return errorReply(404, "TRANSACTION_NOT_FOUND", QStringLiteral("No such transaction"));
}

// An unknown account reads as 0, the same as an empty wallet.
double SandboxMarketplace::walletBalance(qint64 userId) const
{
    const Account *owner = account(userId);
    return owner ? numberOf(owner->user, "balance") : 0.0;
}

// The amount is not compared with the balance here, so that check belongs to the caller. For an
// unknown account nothing happens: no row, no event.
void SandboxMarketplace::debitWallet(qint64 userId, double amount, const QString &description)
{
    const auto found = m_accounts.find(userId);
    if (found == m_accounts.end())
        return;
    Json &user = found->second.user;
    const double before = numberOf(user, "balance");
    const double after = roundCents(before - amount);
    user["balance"] = after;
    // A payment leaves the account, so the total falls with the balance. moveWalletFunds() leaves
    // the total alone because its money stays with the owner.
    user["totalAssets"] = roundCents(numberOf(user, "totalAssets") - amount);
    const std::string stamp = isoTime(now());
    Json row = Json::object();
    row["id"] = m_nextTransactionId++;
    row["userId"] = userId;
    row["currency"] = "USDT";
    row["type"] = "PAYMENT";
    row["beforeAmount"] = before;
    row["afterAmount"] = after;
    // The ledger holds a signed amount: paying 12.5 from 100 gives before 100, after 87.5 and
    // amount -12.5. The pushed event carries the positive 12.5.
    row["amount"] = roundCents(-amount);
    row["createdAt"] = stamp;
    row["updatedAt"] = stamp;
    row["description"] = description.toStdString();
    Json &ledger = m_ledgers[userId];
    // The new row takes the latest id and goes to the front, which keeps the newest-first order
    // without sorting again.
    ledger.insert(ledger.begin(), row);
    Q_EMIT logLine(QStringLiteral("  wallet of user %1: %2 USDT paid, %3 USDT left")
                       .arg(userId)
                       .arg(amount, 0, 'f', 2)
                       .arg(after, 0, 'f', 2));
    pushEvent(userId, QStringLiteral("BALANCE_DECREASED"), Json{{"amount", roundCents(amount)}, {"balance", after}});
}

} // namespace porlu::sandbox
