// The administrators' view of the money flows: every member's withdrawal and deposit orders and balance changes,
// seeded from admin_wallet_orders.json on top of what the members do themselves. An administrator completes a
// pending or processing withdrawal with its chain hash (its frozen amount leaves) or rejects it with a reason (the
// amount returns to the balance), completes a pending deposit (the balance is credited) or cancels it, and adds
// USDT to or deducts it from one member's balance. Each write changes the member's record, writes its ledger row
// and pushes the balance event; only an account of role ADMIN gets past the check (401 and 403 otherwise).
#include "sandbox_marketplace.h"

#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include "porlu/api/wire_values.h"

#include <algorithm>
#include <cmath>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// A seeded pending deposit waits this long from the sandbox's start.
constexpr qint64 kSeededRechargeHoldSecs = 24 * 3600;

// Orders rows newest first. createdAt is compared as text, which follows time as long as the
// stamps share one ISO-8601 form and zone. On equal times the greater id goes first, compared as
// text or as a number, since ledger rows carry numeric ids.
bool moneyFlowNewer(const Json &a, const Json &b)
{
    const QString at = textOf(a, "createdAt");
    const QString bt = textOf(b, "createdAt");
    if (at != bt)
        return at > bt;
    return textOf(a, "id") > textOf(b, "id") || integerOf(a, "id").value_or(0) > integerOf(b, "id").value_or(0);
}

// Amounts are compared and booked in whole cents. As a double, 19.99 * 100 is 1998.9999999999998;
// rounding makes it 1999, where cutting off the fraction would lose a cent.
qint64 moneyFlowCents(double amount)
{
    return std::llround(amount * 100);
}

// The chain hash of a completion: 64 hexadecimal digits, "0x" before them allowed.
// The hash's 64 digits in lower case, without "0x".
QString moneyFlowHashDigits(const QString &text)
{
    // Lower-casing first lets one test catch both "0x" and "0X", so two spellings of one hash
    // compare equal in moneyFlowHashTaken().
    const QString lower = text.trimmed().toLower();
    return lower.startsWith(u"0x") ? lower.mid(2) : lower;
}

// Expects trimmed text, since a blank at either end would break the count of 64. The text itself
// is not changed, so the hash is stored in the spelling that was sent.
bool isMoneyFlowHash(const QString &text)
{
    QStringView digits(text);
    if (digits.startsWith(u"0x") || digits.startsWith(u"0X"))
        digits = digits.mid(2);
    return digits.size() == 64 && std::all_of(digits.begin(), digits.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
           });
}

// A filter text of a search body: none when absent, null or empty.
std::optional<QString> moneyFlowFilter(const Json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(found->get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Both ends are inclusive. Without a range every row passes, even one with an unreadable time;
// with a range such a row is dropped, because its place in time is unknown.
bool moneyFlowWithin(const Json &row, const std::optional<qint64> &from, const std::optional<qint64> &until)
{
    if (!from && !until)
        return true;
    const std::optional<api::WireDateTime> at = api::WireDateTime::parse(textOf(row, "createdAt"));
    return at && (!from || at->millisecondsSinceEpoch() >= *from) && (!until || at->millisecondsSinceEpoch() <= *until);
}

// One page (counted from 1) of the matches, in the page envelope.
Json moneyFlowPage(const Json &matches, const Json &body)
{
    // A page below 1 becomes 1, and the size is held between 1 and 100. For 250 matches and a size
    // of 500, the size becomes 100, (250 + 99) / 100 gives 3 pages, and page 3 holds the indexes
    // 200 to 249.
    const qint64 page = std::max<qint64>(1, integerOf(body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(body, "size").value_or(10), 1, 100);
    const qint64 total = static_cast<qint64>(matches.size());
    Json content = Json::array();
    for (qint64 i = (page - 1) * size; i < std::min(total, page * size); ++i)
        content.push_back(matches[static_cast<size_t>(i)]);
    const qint64 pages = (total + size - 1) / size;
    Json answer = Json::object();
    // Both facts about content have to be taken before it is moved into the answer.
    answer["numberOfElements"] = content.size();
    answer["empty"] = content.empty();
    answer["content"] = std::move(content);
    answer["totalElements"] = total;
    answer["totalPages"] = pages;
    answer["size"] = size;
    // The answer's number counts from 0, while first and last are judged by the page counted from
    // 1. Without matches there are 0 pages, and page 1 is both first and last.
    answer["number"] = page - 1;
    answer["first"] = page == 1;
    answer["last"] = page >= pages;
    return answer;
}

// Matches a part of the text regardless of case, so a fragment of an id, address or hash is
// enough. Without a filter every row passes.
bool moneyFlowContains(const Json &row, const char *key, const std::optional<QString> &filter)
{
    return !filter || textOf(row, key).contains(*filter, Qt::CaseInsensitive);
}

} // namespace

// Appends the file's entries to m_withdraws, m_recharges and m_ledgers and stops at the first bad
// one, leaving the earlier entries in place. The accounts must be loaded before, since an entry of
// an unknown user is refused.
bool SandboxMarketplace::loadAdminMoneyFlowsSeed(QString *error)
{
    QString reason;
    std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/admin_wallet_orders.json"), &reason);
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!seed)
        return fail(reason);
    const qint64 at = now();
    // Entries of three kinds, each with its record in the wire form.
    for (const Json &entry : *seed) {
        const QString kind = entry.is_object() ? textOf(entry, "kind") : QString();
        // A copy, because the entry is const while the record may get new times and is then moved
        // into its list.
        Json record = entry.is_object() && entry.contains("record") ? entry["record"] : Json();
        const std::optional<qint64> user = record.is_object() ? integerOf(record, "userId") : std::nullopt;
        // Later code looks up the member with m_accounts.find() and uses the result directly, so
        // an order of an unknown user must not get into the lists.
        if (!user || !account(*user) || !record.contains("id"))
            return fail(QStringLiteral("admin_wallet_orders.json: an entry without id or a known userId"));
        if (kind == u"withdraw") {
            const QString status = textOf(record, "status");
            // An order under way holds its amount as frozen, as one a member places does.
            if (status == u"PENDING" || status == u"PENDING_REVIEW" || status == u"PROCESSING") {
                // totalAssets rises with freezeBalance, and the balance stays as it is. An account
                // with balance 100, nothing frozen and 100 in total has 50 frozen and 150 in total
                // after a pending order of 50.
                Json &owner = m_accounts.find(*user)->second.user;
                const double amount = numberOf(record, "amount");
                owner["freezeBalance"] = roundCents(numberOf(owner, "freezeBalance") + amount);
                owner["totalAssets"] = roundCents(numberOf(owner, "totalAssets") + amount);
            }
            m_withdraws.push_back(std::move(record));
        } else if (kind == u"recharge") {
            // The times are set from the moment of loading, not taken from the file: created ten
            // minutes ago, expiring in 24 hours. A fixed expireTime would sooner or later lie in
            // the past.
            if (textOf(record, "status") == u"PENDING") {
                record["createdAt"] = isoTime(at - 600);
                record["updatedAt"] = isoTime(at - 600);
                record["expireTime"] = isoTime(at + kSeededRechargeHoldSecs);
            }
            m_recharges.push_back(std::move(record));
        } else if (kind == u"transaction") {
            // Keeps the rows that adjustWalletBy() adds off the seeded ids: a seeded row 500 moves
            // the counter to at least 501.
            m_nextTransactionId = std::max(m_nextTransactionId, integerOf(record, "id").value_or(0) + 1);
            Json &ledger = m_ledgers[*user];
            ledger.push_back(std::move(record));
            // A ledger is held newest first, with new rows put at the front, while the file may
            // list its rows in any order.
            std::sort(ledger.begin(), ledger.end(), moneyFlowNewer);
        } else {
            return fail(QStringLiteral("admin_wallet_orders.json: an entry of an unknown kind"));
        }
    }
    return true;
}

// Finds the order named by the second path segment behind the API prefix, percent-decoded. The
// pointer leads into the given array and holds until orders are added to or removed from it;
// nullptr means there is no such order.
Json *SandboxMarketplace::moneyFlowOrder(Json &orders, const HttpRequest &request)
{
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    const QString id =
        segments.size() > 1 ? QString::fromUtf8(QByteArray::fromPercentEncoding(segments[1])) : QString();
    for (Json &order : orders) {
        if (textOf(order, "id") == id)
            return &order;
    }
    return nullptr;
}

// A chain hash names one transfer: one that completed a withdrawal or a deposit already completes no other.
std::optional<HttpReply> SandboxMarketplace::moneyFlowHashTaken(const QString &hash) const
{
    // Expects a hash that has passed isMoneyFlowHash(). A record without a txHash reduces to an
    // empty text, which cannot equal 64 digits, so open orders do not collide. Both lists are
    // searched, because a hash that completed a deposit cannot complete a withdrawal either.
    for (const Json *records : {&m_withdraws, &m_recharges}) {
        for (const Json &record : *records) {
            if (moneyFlowHashDigits(textOf(record, "txHash")) != moneyFlowHashDigits(hash))
                continue;
            const bool withdrawal = records == &m_withdraws;
            return errorReply(
                409, "TX_HASH_USED",
                QStringLiteral("This transaction hash already completed %1 %2; a hash names one transfer")
                    .arg(withdrawal ? QStringLiteral("withdrawal") : QStringLiteral("deposit"), textOf(record, "id")));
        }
    }
    return std::nullopt;
}

// Books a change of the balance for the handlers below. cents is signed: positive credits,
// negative deducts. Balance and totalAssets move together, a ledger row is written and the event
// pushed, but nothing is checked: userId must belong to an account, and the caller must have
// compared a deduction with the balance.
void SandboxMarketplace::adjustWalletBy(qint64 userId, qint64 cents, const char *type, const QString &description,
                                        const QString &remark)
{
    Json &user = m_accounts.find(userId)->second.user;
    const double amount = static_cast<double>(cents) / 100.0;
    const double before = numberOf(user, "balance");
    // With a balance of 100 and cents of -1250, amount is -12.5, and the row shows 100 before and
    // 87.5 after.
    const double after = roundCents(before + amount);
    user["balance"] = after;
    user["totalAssets"] = roundCents(numberOf(user, "totalAssets") + amount);
    const std::string stamp = isoTime(now());
    Json row = Json::object();
    row["id"] = m_nextTransactionId++;
    row["userId"] = userId;
    row["currency"] = "USDT";
    row["type"] = type;
    row["beforeAmount"] = before;
    row["afterAmount"] = after;
    // Whole amounts are written as JSON integers: 1200 cents give 12, while 1250 give 12.5.
    row["amount"] = cents % 100 == 0 ? Json(cents / 100) : Json(amount);
    row["createdAt"] = stamp;
    row["updatedAt"] = stamp;
    row["description"] = description.toStdString();
    if (!remark.isEmpty())
        row["remark"] = remark.toStdString();
    Json &ledger = m_ledgers[userId];
    ledger.insert(ledger.begin(), row);
    Q_EMIT logLine(QStringLiteral("  wallet of user %1: %2 %3 USDT, %4 USDT available")
                       .arg(userId)
                       .arg(QString::fromLatin1(type))
                       .arg(amount, 0, 'f', 2)
                       .arg(after, 0, 'f', 2));
    // The event's name carries the direction, so its amount goes out without a sign.
    pushEvent(userId, QString::fromLatin1(cents >= 0 ? "BALANCE_INCREASED" : "BALANCE_DECREASED"),
              Json{{"amount", std::abs(amount)}, {"balance", after}});
}

HttpReply SandboxMarketplace::adminSearchWithdraws(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    std::optional<qint64> from;
    std::optional<qint64> until;
    if (!dateRangeOf(*body, &from, &until))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("startDate and endDate must be ISO-8601 date-times"));
    const std::optional<qint64> user = integerOf(*body, "userId");
    const std::optional<QString> status = moneyFlowFilter(*body, "status");
    const std::optional<QString> protocol = moneyFlowFilter(*body, "protocol");
    const std::optional<QString> currency = moneyFlowFilter(*body, "currency");
    Json matches = Json::array();
    for (const Json &withdraw : m_withdraws) {
        // User, status and protocol must match exactly and the currency regardless of case, while
        // id, address and hash match by a part. An order without a userId fails a user filter, as
        // an empty optional differs from a set one.
        if ((user && integerOf(withdraw, "userId") != user) || (status && textOf(withdraw, "status") != *status)
            || (protocol && textOf(withdraw, "protocolEnum") != *protocol)
            || (currency && textOf(withdraw, "currency").compare(*currency, Qt::CaseInsensitive) != 0)
            || !moneyFlowContains(withdraw, "id", moneyFlowFilter(*body, "withdrawId"))
            || !moneyFlowContains(withdraw, "toAddress", moneyFlowFilter(*body, "toAddress"))
            || !moneyFlowContains(withdraw, "txHash", moneyFlowFilter(*body, "txHash"))
            || !moneyFlowWithin(withdraw, from, until))
            continue;
        matches.push_back(withdraw);
    }
    std::stable_sort(matches.begin(), matches.end(), moneyFlowNewer);
    return jsonReply(moneyFlowPage(matches, *body));
}

// Closes a withdrawal either way: paid out when completed is true, rejected otherwise. All
// refusals come before the first write, so a refused call leaves order and account as they were.
// An order already closed is refused, which keeps a repeated call from releasing the frozen amount
// twice.
HttpReply SandboxMarketplace::adminCloseWithdraw(const HttpRequest &request, bool completed)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    Json *withdraw = moneyFlowOrder(m_withdraws, request);
    if (!withdraw)
        return errorReply(404, "WITHDRAW_NOT_FOUND", QStringLiteral("No such withdrawal"));
    const QString status = textOf(*withdraw, "status");
    if (status != u"PENDING" && status != u"PENDING_REVIEW" && status != u"PROCESSING")
        return errorReply(400, "WITHDRAW_CLOSED", QStringLiteral("The withdrawal is already %1").arg(status));
    const QString hash = queryValue(request, "txHash").value_or(QString()).trimmed();
    const QString remark = queryValue(request, "remark").value_or(QString()).trimmed();
    // The form is checked first, because moneyFlowHashTaken() counts on 64 digits being there.
    if (completed && !isMoneyFlowHash(hash))
        return errorReply(400, "INVALID_TX_HASH", QStringLiteral("The transaction hash must be 64 hexadecimal digits"));
    if (completed) {
        if (std::optional<HttpReply> taken = moneyFlowHashTaken(hash))
            return *taken;
    }
    if (!completed && remark.isEmpty())
        return errorReply(400, "REMARK_REQUIRED", QStringLiteral("A reason is needed"));
    const qint64 userId = integerOf(*withdraw, "userId").value_or(0);
    const qint64 cents = moneyFlowCents(numberOf(*withdraw, "amount"));
    const std::string stamp = isoTime(now());
    (*withdraw)["status"] = completed ? "COMPLETED" : "FAILED";
    (*withdraw)["updatedAt"] = stamp;
    (*withdraw)["reviewedAt"] = stamp;
    (*withdraw)["adminReviewerId"] = admin->id;
    Json &user = m_accounts.find(userId)->second.user;
    // The amount stops being frozen in both outcomes; the branches below differ in where it goes.
    user["freezeBalance"] = roundCents(numberOf(user, "freezeBalance") - static_cast<double>(cents) / 100.0);
    if (completed) {
        (*withdraw)["txHash"] = hash.toStdString();
        // Paid out: the frozen amount leaves the account.
        user["totalAssets"] = roundCents(numberOf(user, "totalAssets") - static_cast<double>(cents) / 100.0);
        Q_EMIT logLine(QStringLiteral("  withdrawal %1 of user %2 completed by admin %3, hash %4")
                           .arg(textOf(*withdraw, "id"))
                           .arg(userId)
                           .arg(admin->id)
                           .arg(hash));
    } else {
        (*withdraw)["remark"] = remark.toStdString();
        (*withdraw)["rejectedReason"] = remark.toStdString();
        // Taken off here because adjustWalletBy() adds the amount to totalAssets again. Rejecting
        // 50 with balance 100, 50 frozen and 150 in total gives 0 frozen and 100 in total at this
        // point, then balance 150 and total 150. Without this step the total would end at 200.
        user["totalAssets"] = roundCents(numberOf(user, "totalAssets") - static_cast<double>(cents) / 100.0);
        Q_EMIT logLine(QStringLiteral("  withdrawal %1 of user %2 rejected by admin %3")
                           .arg(textOf(*withdraw, "id"))
                           .arg(userId)
                           .arg(admin->id));
        // The amount goes back to the member's balance.
        adjustWalletBy(userId, cents, "REFUND", QStringLiteral("Withdrawal %1 rejected").arg(textOf(*withdraw, "id")),
                       remark);
    }
    return jsonReply(*withdraw);
}

// Needs the query parameter txHash; a remark sent along is not stored.
HttpReply SandboxMarketplace::adminCompleteWithdraw(const HttpRequest &request)
{
    return adminCloseWithdraw(request, true);
}

// Needs the query parameter remark, which is stored as the reason on the order and as the remark
// of the refund's ledger row. A txHash sent along is not stored.
HttpReply SandboxMarketplace::adminFailWithdraw(const HttpRequest &request)
{
    return adminCloseWithdraw(request, false);
}

HttpReply SandboxMarketplace::adminSearchRecharges(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    std::optional<qint64> from;
    std::optional<qint64> until;
    if (!dateRangeOf(*body, &from, &until))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("startDate and endDate must be ISO-8601 date-times"));
    // Runs before the deposits are read, so the status filter works on the states it leaves
    // behind.
    expireRecharges();
    const std::optional<qint64> user = integerOf(*body, "userId");
    const std::optional<qint64> wallet = integerOf(*body, "coldWalletId");
    const std::optional<QString> status = moneyFlowFilter(*body, "status");
    const std::optional<QString> protocol = moneyFlowFilter(*body, "protocol");
    const std::optional<QString> currency = moneyFlowFilter(*body, "currency");
    Json matches = Json::array();
    for (const Json &recharge : m_recharges) {
        // Filters as the withdrawal search does, with coldWalletId as a further exact match and
        // receiveAddress in place of toAddress.
        if ((user && integerOf(recharge, "userId") != user) || (wallet && integerOf(recharge, "coldWalletId") != wallet)
            || (status && textOf(recharge, "status") != *status)
            || (protocol && textOf(recharge, "protocolEnum") != *protocol)
            || (currency && textOf(recharge, "currency").compare(*currency, Qt::CaseInsensitive) != 0)
            || !moneyFlowContains(recharge, "id", moneyFlowFilter(*body, "rechargeId"))
            || !moneyFlowContains(recharge, "receiveAddress", moneyFlowFilter(*body, "receiveAddress"))
            || !moneyFlowContains(recharge, "txHash", moneyFlowFilter(*body, "txHash"))
            || !moneyFlowWithin(recharge, from, until))
            continue;
        matches.push_back(recharge);
    }
    std::stable_sort(matches.begin(), matches.end(), moneyFlowNewer);
    return jsonReply(moneyFlowPage(matches, *body));
}

// A deposit must be PENDING to be completed, so a repeated call cannot credit it twice. Unlike a
// withdrawal it has nothing frozen, and its whole effect on the wallet is the credit booked by
// adjustWalletBy().
HttpReply SandboxMarketplace::adminCompleteRecharge(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    // Has to come before the lookup and the status check, so that a deposit it closes is refused
    // below and not credited.
    expireRecharges();
    Json *recharge = moneyFlowOrder(m_recharges, request);
    if (!recharge)
        return errorReply(404, "RECHARGE_NOT_FOUND", QStringLiteral("No such deposit"));
    if (textOf(*recharge, "status") != u"PENDING")
        return errorReply(400, "RECHARGE_CLOSED",
                          QStringLiteral("The deposit is already %1").arg(textOf(*recharge, "status")));
    const QString hash = queryValue(request, "txHash").value_or(QString()).trimmed();
    if (!isMoneyFlowHash(hash))
        return errorReply(400, "INVALID_TX_HASH", QStringLiteral("The transaction hash must be 64 hexadecimal digits"));
    if (std::optional<HttpReply> taken = moneyFlowHashTaken(hash))
        return *taken;
    const std::string stamp = isoTime(now());
    (*recharge)["status"] = "COMPLETED";
    (*recharge)["txHash"] = hash.toStdString();
    (*recharge)["updatedAt"] = stamp;
    (*recharge)["completedAt"] = stamp;
    const qint64 userId = integerOf(*recharge, "userId").value_or(0);
    Q_EMIT logLine(QStringLiteral("  deposit %1 of user %2 completed by admin %3, hash %4")
                       .arg(textOf(*recharge, "id"))
                       .arg(userId)
                       .arg(admin->id)
                       .arg(hash));
    // The credit is the order's own amount; the request has no say in it. The recharge pointer can
    // still be used afterwards, because the booking writes to the account and the ledger, not to
    // m_recharges.
    adjustWalletBy(userId, moneyFlowCents(numberOf(*recharge, "amount")), "DEPOSIT",
                   QStringLiteral("Deposit %1 over %2").arg(textOf(*recharge, "id"), textOf(*recharge, "protocolEnum")),
                   QString());
    return jsonReply(*recharge);
}

// No money moves here: a pending deposit has not been credited yet, so neither the account nor the
// ledger is written.
HttpReply SandboxMarketplace::adminCancelRecharge(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    expireRecharges();
    Json *recharge = moneyFlowOrder(m_recharges, request);
    if (!recharge)
        return errorReply(404, "RECHARGE_NOT_FOUND", QStringLiteral("No such deposit"));
    if (textOf(*recharge, "status") != u"PENDING")
        return errorReply(400, "RECHARGE_CLOSED",
                          QStringLiteral("The deposit is already %1").arg(textOf(*recharge, "status")));
    const QString remark = queryValue(request, "remark").value_or(QString()).trimmed();
    if (remark.isEmpty())
        return errorReply(400, "REMARK_REQUIRED", QStringLiteral("A reason is needed"));
    // The vocabulary has no cancelled state: a cancelled deposit fails with the reason.
    (*recharge)["status"] = "FAILED";
    (*recharge)["remark"] = remark.toStdString();
    (*recharge)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  deposit %1 cancelled by admin %2").arg(textOf(*recharge, "id")).arg(admin->id));
    return jsonReply(*recharge);
}

HttpReply SandboxMarketplace::adminSearchTransactions(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    std::optional<qint64> from;
    std::optional<qint64> until;
    if (!dateRangeOf(*body, &from, &until))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("startDate and endDate must be ISO-8601 date-times"));
    const std::optional<qint64> user = integerOf(*body, "userId");
    const std::optional<QString> token = moneyFlowFilter(*body, "token");
    const std::optional<QString> type = moneyFlowFilter(*body, "transactionType");
    Json matches = Json::array();
    // Rows are gathered ledger by ledger, so they are newest first within one member but not
    // across members. The sort after the loop brings them into one order.
    for (const auto &[owner, ledger] : m_ledgers) {
        if (user && owner != *user)
            continue;
        for (const Json &row : ledger) {
            if ((token && textOf(row, "currency").compare(*token, Qt::CaseInsensitive) != 0)
                || (type && textOf(row, "type") != *type) || !moneyFlowWithin(row, from, until))
                continue;
            matches.push_back(row);
        }
    }
    std::stable_sort(matches.begin(), matches.end(), moneyFlowNewer);
    return jsonReply(moneyFlowPage(matches, *body));
}

// Changes one member's balance by hand and answers with the ledger row this creates. The member,
// amount, operation, token, remark and, for a deduction, the balance are checked in that order
// before anything is booked.
HttpReply SandboxMarketplace::adminManualAdjust(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> userId = integerOf(*body, "userId");
    const Account *member = userId ? account(*userId) : nullptr;
    if (!member)
        return errorReply(404, "USER_NOT_FOUND", QStringLiteral("No such member"));
    const auto amountAt = body->find("amount");
    // A missing amount or one that is no number becomes 0 and fails the test for above 0 below.
    const double amount = amountAt != body->end() && amountAt->is_number() ? amountAt->get<double>() : 0.0;
    const qint64 cents = std::isfinite(amount) ? moneyFlowCents(amount) : 0;
    // The tolerance lets through what a double cannot hold exactly: 19.99 is off by about 2e-13 of
    // a cent. 12.345 misses a whole cent by about 0.5 and is refused. Negative amounts fail too,
    // as the direction comes from the operation.
    if (cents <= 0 || std::abs(amount * 100 - static_cast<double>(cents)) > 1e-6)
        return errorReply(400, "INVALID_AMOUNT",
                          QStringLiteral("The amount must be above 0 with at most two decimals"));
    const QString operation = textOf(*body, "operation");
    if (operation != u"ADD" && operation != u"SUBTRACT")
        return errorReply(400, "INVALID_OPERATION", QStringLiteral("The operation is ADD or SUBTRACT"));
    // The token may be left out, since adjustWalletBy() books in USDT in any case.
    const std::optional<QString> token = moneyFlowFilter(*body, "token");
    if (token && token->compare(u"USDT", Qt::CaseInsensitive) != 0)
        return errorReply(400, "UNSUPPORTED_TOKEN", QStringLiteral("Only USDT balances can be adjusted"));
    const QString remark = textOf(*body, "remark").trimmed();
    if (remark.isEmpty())
        return errorReply(400, "REMARK_REQUIRED", QStringLiteral("A remark is needed"));
    const bool subtract = operation == u"SUBTRACT";
    // Compared in cents, so deducting exactly the whole balance passes: 1999 is not above 1999,
    // and the balance ends at 0.
    if (subtract && cents > moneyFlowCents(numberOf(member->user, "balance")))
        return errorReply(400, "INSUFFICIENT_BALANCE", QStringLiteral("The deduction is above the member's balance"));
    Q_EMIT logLine(QStringLiteral("  manual adjustment of user %1 by admin %2: %3%4 USDT")
                       .arg(*userId)
                       .arg(admin->id)
                       .arg(QLatin1String(subtract ? "-" : "+"))
                       .arg(amount, 0, 'f', 2));
    adjustWalletBy(*userId, subtract ? -cents : cents, "MANUAL_ADJUST",
                   QStringLiteral("Manual adjustment by an administrator"), remark);
    // adjustWalletBy() has just put its row at the front of this ledger, so front() is the row of
    // this adjustment. Adding rows at the end instead would make the answer show another one.
    return jsonReply(m_ledgers[*userId].front());
}

} // namespace porlu::sandbox
