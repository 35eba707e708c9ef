// Money in and out of the sandbox's wallet: deposits to a receiving address of a small pool, withdrawals to
// an outside address and flexible stakes. A deposit holds one receiving wallet for its exact amount for 30
// minutes (one pending deposit per account); when every wallet already waits for that amount the answer is
// "NO_AVAILABLE_WALLET" with the free amounts nearby. A withdrawal moves its amount from the balance to the
// frozen balance and stays under way; a stake moves it to the staked balance until it is released. Each move
// writes a ledger row and pushes its balance event; refusals are 400 with an ErrorResponse.
#include "sandbox_marketplace.h"

#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Counted in seconds and added to a deposit's creation time to give its "expireTime".
constexpr qint64 kRechargeHoldSecs = 30 * 60;
// A stake's period and its daily interest.
constexpr qint64 kStakingPeriodSecs = 7 * 86400;
// A fraction per day: 0.001 is 0.1 percent, so 250 USDT earn 0.25 a day.
constexpr double kStakingDailyRate = 0.001;

// The fee of a withdrawal by network; none for a network the sandbox does not pay out on.
std::optional<double> withdrawFeeOf(const QString &protocol)
{
    // The names are matched exactly; "trc20" in lower case is an unsupported network.
    if (protocol == u"TRC20")
        return 1.0;
    if (protocol == u"ERC20")
        return 5.0;
    return std::nullopt;
}

// Whole cents, so amounts compare exactly.
qint64 fundsCents(double amount)
{
    // Rounding matters because 19.99 * 100 comes out just below 1999 in a double, and cutting it
    // off would lose a cent.
    return std::llround(amount * 100);
}

// A positive finite amount from a JSON number or numeric text, in cents; none otherwise.
std::optional<qint64> fundsAmountOf(const Json &body)
{
    const std::optional<double> value = finiteNumberOf(body, "amount");
    // The test looks at the rounded cents, so 0.004 becomes 0 and is refused while 0.01 becomes 1
    // and passes.
    if (!value || fundsCents(*value) <= 0)
        return std::nullopt;
    return fundsCents(*value);
}

// The way back from cents, for log texts and for arithmetic on the balances, which are kept in
// USDT.
double fundsUnits(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

// The amount on the wire: whole amounts as integers (5, not 5.0), as the seed writes them.
Json fundsJson(qint64 cents)
{
    // 500 cents become 5 and 550 become 5.5. Negative amounts for ledger rows work the same way:
    // -500 becomes -5.
    if (cents % 100 == 0)
        return Json(cents / 100);
    return Json(fundsUnits(cents));
}

// The answer when an account has no deposit or withdrawal under way: status 204 has no body, hence
// no content type either.
HttpReply noFundsRecord()
{
    HttpReply reply;
    reply.status = 204;
    reply.contentType.clear();
    return reply;
}

} // namespace

bool SandboxMarketplace::loadWalletFundsSeed(QString *error)
{
    QString reason;
    std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/wallet_funds.json"), &reason);
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!seed)
        return fail(reason);
    if (!seed->is_array())
        return fail(QStringLiteral("wallet_funds.json: not an array"));
    // The file's order is kept and matters, since freeReceivingWallet() takes the first wallet
    // that fits.
    m_receivingWallets.clear();
    for (const Json &entry : *seed) {
        const std::optional<qint64> id = entry.is_object() ? integerOf(entry, "id") : std::nullopt;
        // The address is read once the id is known, which also proves that the entry is an object.
        const QString address = id ? textOf(entry, "address") : QString();
        if (!id || address.isEmpty())
            return fail(QStringLiteral("wallet_funds.json: a receiving wallet without id or address"));
        // A missing protocol is no error, but it leaves the wallet with an empty one that no
        // deposit asks for.
        ReceivingWallet wallet{*id, address, textOf(entry, "protocol"), {}};
        // Amounts held by the seed are optional and have no expiry: the wallet counts as taken for
        // them regardless of any deposit. Entries that are not numbers are skipped.
        if (entry.contains("heldAmounts") && entry["heldAmounts"].is_array()) {
            for (const Json &held : entry["heldAmounts"]) {
                if (held.is_number())
                    wallet.heldCents.insert(fundsCents(held.get<double>()));
            }
        }
        m_receivingWallets.push_back(std::move(wallet));
    }
    // Deposits, withdrawals and stakes begin empty on a successful load. The lists must be arrays
    // because records are later appended and searched in place.
    m_recharges = Json::array();
    m_withdraws = Json::array();
    m_stakings = Json::array();
    return true;
}

void SandboxMarketplace::expireRecharges()
{
    const qint64 at = now();
    for (Json &recharge : m_recharges) {
        if (textOf(recharge, "status") != u"PENDING")
            continue;
        // isoTime() ends its text with "Z", so the stamp is read back as UTC whatever the
        // machine's time zone.
        const QDateTime ends = QDateTime::fromString(textOf(recharge, "expireTime"), Qt::ISODate);
        // The expiry second still counts as pending: a deposit made at 1000 ends at 2800 and turns
        // to "EXPIRED" at 2801. One whose end cannot be read stays pending.
        if (ends.isValid() && ends.toSecsSinceEpoch() < at) {
            recharge["status"] = "EXPIRED";
            recharge["updatedAt"] = isoTime(at);
        }
    }
}

// The pointer refers into m_recharges, so callers can change the record through it, but must not
// keep it past an append to that list.
Json *SandboxMarketplace::pendingRechargeOf(qint64 userId)
{
    // Lapsed deposits are marked before the search, so one past its time is not reported as
    // pending. This covers the deposits of all accounts, not just this user's.
    expireRecharges();
    for (Json &recharge : m_recharges) {
        if (integerOf(recharge, "userId") == userId && textOf(recharge, "status") == u"PENDING")
            return &recharge;
    }
    return nullptr;
}

// A wallet is taken for one exact amount, not as a whole: while it waits for 10.00 it can still
// accept a deposit of 10.01. It is busy when the seed holds that amount or a pending deposit waits
// there for it.
const SandboxMarketplace::ReceivingWallet *SandboxMarketplace::freeReceivingWallet(qint64 cents,
                                                                                   const QString &protocol) const
{
    for (const ReceivingWallet &wallet : m_receivingWallets) {
        if (wallet.protocol != protocol || wallet.heldCents.contains(cents))
            continue;
        // The amount may be stored as 5 or 5.5, so it is turned back into cents before comparing.
        // Deposits that expired or failed no longer block the wallet.
        const bool waiting = std::any_of(m_recharges.begin(), m_recharges.end(), [&](const Json &recharge) {
            return textOf(recharge, "status") == u"PENDING" && integerOf(recharge, "coldWalletId") == wallet.id
                   && fundsCents(numberOf(recharge, "amount")) == cents;
        });
        if (!waiting)
            return &wallet;
    }
    return nullptr;
}

// Moves `cents` between the available balance and the field named by `into`. Staking 50 from a
// balance of 200 leaves 150 and adds 50 to "stackingBalance"; type "UNSTAKING" runs the same move
// backwards. The caller checks that the money is there, and an unknown account is left without a
// row or event.
void SandboxMarketplace::moveWalletFunds(qint64 userId, qint64 cents, const char *into, const char *type,
                                         const QString &description)
{
    const auto found = m_accounts.find(userId);
    if (found == m_accounts.end())
        return;
    Json &user = found->second.user;
    const double amount = fundsUnits(cents);
    // The type decides the direction as well as the row's label. Wrapping it in a string compares
    // the characters, not the pointers.
    const bool back = std::string(type) == "UNSTAKING";
    const double before = numberOf(user, "balance");
    const double after = roundCents(back ? before + amount : before - amount);
    user["balance"] = after;
    // A field the user record does not have yet counts as 0 and is created by this assignment.
    user[into] = roundCents(back ? numberOf(user, into) - amount : numberOf(user, into) + amount);
    const std::string stamp = isoTime(now());
    Json row = Json::object();
    row["id"] = m_nextTransactionId++;
    row["userId"] = userId;
    row["currency"] = "USDT";
    row["type"] = type;
    row["beforeAmount"] = before;
    row["afterAmount"] = after;
    // Signed from the view of the available balance: negative when money is set aside, positive
    // when it returns. The event below sends the amount without a sign and tells the direction by
    // its name.
    row["amount"] = fundsJson(back ? cents : -cents);
    row["createdAt"] = stamp;
    row["updatedAt"] = stamp;
    row["description"] = description.toStdString();
    Json &ledger = m_ledgers[userId];
    ledger.insert(ledger.begin(), row);
    Q_EMIT logLine(QStringLiteral("  wallet of user %1: %2 %3 USDT, %4 USDT available")
                       .arg(userId)
                       .arg(QString::fromLatin1(type))
                       .arg(amount, 0, 'f', 2)
                       .arg(after, 0, 'f', 2));
    // Pushed last, when the balance and the ledger already show the new state.
    pushEvent(userId, QString::fromLatin1(back ? "BALANCE_INCREASED" : "BALANCE_DECREASED"),
              Json{{"amount", amount}, {"balance", after}});
}

HttpReply SandboxMarketplace::pendingRecharge(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    // The lookup also expires old deposits, so a lapsed one answers 204 like none at all.
    const Json *recharge = pendingRechargeOf(owner->id);
    return recharge ? jsonReply(*recharge) : noFundsRecord();
}

// Reserves a receiving wallet for the exact amount and records the deposit as pending. The balance
// is not touched here and no ledger row is written.
HttpReply SandboxMarketplace::createRecharge(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> cents = fundsAmountOf(*body);
    if (!cents)
        return errorReply(400, "INVALID_AMOUNT", QStringLiteral("The amount must be a number above 0"));
    if (textOf(*body, "currency") != u"USDT")
        return errorReply(400, "UNSUPPORTED_CURRENCY", QStringLiteral("Only USDT can be deposited"));
    const QString protocol = textOf(*body, "protocolEnum");
    if (protocol != u"TRC20")
        return errorReply(400, "UNSUPPORTED_PROTOCOL", QStringLiteral("Deposits arrive over TRC20 only"));
    // Must come before the search for a wallet: this call expires lapsed deposits, while
    // freeReceivingWallet() is const and would still see their wallets as taken.
    if (pendingRechargeOf(owner->id))
        return errorReply(400, "RECHARGE_IN_PROGRESS", QStringLiteral("Complete or cancel the pending deposit first"));
    const ReceivingWallet *wallet = freeReceivingWallet(*cents, protocol);
    Json answer = Json::object();
    if (!wallet) {
        // The nearest amounts, by the cent, that some wallet can still wait for.
        QList<qint64> free;
        // Searches outward one cent at a time, up to 50 cents either way, until three amounts are
        // found. If 10.00 is taken but its neighbours are free, it finds 10.01, 9.99 and 10.02.
        for (qint64 step = 1; step <= 50 && free.size() < 3; ++step) {
            for (const qint64 candidate : {*cents + step, *cents - step}) {
                // A candidate must stay above 0, so a request for 0.01 gets suggestions above it
                // alone. The count is tested again because the first of the pair may have filled
                // the third place.
                if (candidate > 0 && free.size() < 3 && freeReceivingWallet(candidate, protocol))
                    free.append(candidate);
            }
        }
        // Sorting puts the lowest amount first, so the single "suggestedAmount" below is the
        // smallest of the three and not the nearest: 9.99 in the example above.
        std::sort(free.begin(), free.end());
        Json suggested = Json::array();
        for (const qint64 candidate : free)
            suggested.push_back(fundsJson(candidate));
        answer["success"] = false;
        answer["errorCode"] = "NO_AVAILABLE_WALLET";
        answer["errorMessage"] = QStringLiteral("No receiving wallet is free for %1 USDT right now")
                                     .arg(fundsUnits(*cents), 0, 'f', 2)
                                     .toStdString();
        answer["requestedAmount"] = fundsJson(*cents);
        answer["suggestedAmounts"] = suggested;
        if (!suggested.empty())
            answer["suggestedAmount"] = suggested.front();
        Q_EMIT logLine(QStringLiteral("  no receiving wallet free for %1 USDT").arg(fundsUnits(*cents), 0, 'f', 2));
        // Sent with status 200, unlike the refusals before it; the client has to look at "success"
        // and "errorCode".
        return jsonReply(answer);
    }
    const qint64 at = now();
    Json recharge = Json::object();
    // Deposits, withdrawals and stakes draw from one counter and differ by prefix: after RC7 the
    // next withdrawal is WD8.
    recharge["id"] = QStringLiteral("RC%1").arg(m_nextFundsId++).toStdString();
    recharge["userId"] = owner->id;
    recharge["amount"] = fundsJson(*cents);
    recharge["currency"] = "USDT";
    recharge["status"] = "PENDING";
    recharge["protocolEnum"] = protocol.toStdString();
    recharge["receiveAddress"] = wallet->address.toStdString();
    // freeReceivingWallet() matches this id together with the amount and the status, so the three
    // fields form the reservation.
    recharge["coldWalletId"] = wallet->id;
    recharge["createdAt"] = isoTime(at);
    recharge["updatedAt"] = isoTime(at);
    recharge["expireTime"] = isoTime(at + kRechargeHoldSecs);
    // From here on the wallet is taken for this amount. The record is copied in because the answer
    // below still reads from it.
    m_recharges.push_back(recharge);
    Q_EMIT logLine(QStringLiteral("  deposit %1 of %2 USDT waits at wallet %3")
                       .arg(textOf(recharge, "id"))
                       .arg(fundsUnits(*cents), 0, 'f', 2)
                       .arg(wallet->id));
    // The answer is a different record from the stored one: "id" becomes "rechargeId" and
    // "protocolEnum" becomes "protocol".
    answer["success"] = true;
    answer["rechargeId"] = recharge["id"];
    answer["userId"] = owner->id;
    answer["amount"] = recharge["amount"];
    answer["currency"] = "USDT";
    answer["status"] = "PENDING";
    answer["protocol"] = recharge["protocolEnum"];
    answer["receiveAddress"] = recharge["receiveAddress"];
    answer["coldWalletId"] = wallet->id;
    answer["createdAt"] = recharge["createdAt"];
    answer["expireTime"] = recharge["expireTime"];
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::cancelRecharge(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    // An administrator cancels any member's pending deposit.
    if (owner->role == u"ADMIN")
        return adminCancelRecharge(request);
    // The id is read as text, since idSegment() takes digits alone and would refuse "RC7".
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    const QString id = segments.size() > 1 ? QString::fromLatin1(segments[1]) : QString();
    Json *recharge = pendingRechargeOf(owner->id);
    // The id is compared with the caller's own pending deposit. One that belongs to another
    // account, has expired or was cancelled before gives the same 404.
    if (!recharge || textOf(*recharge, "id") != id)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No pending deposit %1").arg(id));
    // The vocabulary has no cancelled state: a cancelled deposit fails with the user's remark.
    (*recharge)["status"] = "FAILED";
    (*recharge)["remark"] =
        queryValue(request, "remark").value_or(QStringLiteral("Cancelled by the user")).toStdString();
    (*recharge)["updatedAt"] = isoTime(now());
    // No release step is needed: a wallet is taken through "PENDING" deposits, and this one has
    // just left that state.
    Q_EMIT logLine(QStringLiteral("  deposit %1 cancelled, its wallet is free").arg(id));
    return jsonReply(*recharge);
}

Json *SandboxMarketplace::ongoingWithdrawOf(qint64 userId)
{
    // Goes from the latest withdrawal backwards. The three states below count as under way; a
    // withdrawal in any other state does not stop a new one.
    for (auto it = m_withdraws.rbegin(); it != m_withdraws.rend(); ++it) {
        const QString status = textOf(*it, "status");
        if (integerOf(*it, "userId") == userId
            && (status == u"PENDING" || status == u"PENDING_REVIEW" || status == u"PROCESSING"))
            return &*it;
    }
    return nullptr;
}

HttpReply SandboxMarketplace::createWithdraw(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> cents = fundsAmountOf(*body);
    if (!cents)
        return errorReply(400, "INVALID_AMOUNT", QStringLiteral("The amount must be a number above 0"));
    if (textOf(*body, "currency") != u"USDT")
        return errorReply(400, "UNSUPPORTED_CURRENCY", QStringLiteral("Only USDT can be withdrawn"));
    const QString protocol = textOf(*body, "protocolEnum");
    const std::optional<double> fee = withdrawFeeOf(protocol);
    if (!fee)
        return errorReply(400, "UNSUPPORTED_PROTOCOL", QStringLiteral("Withdrawals leave over TRC20 or ERC20 only"));
    const QString address = textOf(*body, "toAddress").trimmed();
    if (address.isEmpty())
        return errorReply(400, "INVALID_ADDRESS", QStringLiteral("A destination address is needed"));
    if (ongoingWithdrawOf(owner->id))
        return errorReply(400, "WITHDRAW_IN_PROGRESS", QStringLiteral("A withdrawal is already under way"));
    // Compared in whole cents, so the entire balance can be withdrawn: 20.00 from 20.00 passes and
    // 20.01 does not.
    if (*cents > fundsCents(numberOf(owner->user, "balance")))
        return errorReply(400, "INSUFFICIENT_BALANCE", QStringLiteral("The amount is above the available balance"));
    const std::string stamp = isoTime(now());
    Json withdraw = Json::object();
    withdraw["id"] = QStringLiteral("WD%1").arg(m_nextFundsId++).toStdString();
    withdraw["userId"] = owner->id;
    withdraw["amount"] = fundsJson(*cents);
    // The fee is noted on the record but is not part of the move: 100 over ERC20 freezes 100 and
    // shows a fee of 5.
    withdraw["fee"] = *fee;
    withdraw["currency"] = "USDT";
    withdraw["protocolEnum"] = protocol.toStdString();
    withdraw["toAddress"] = address.toStdString();
    withdraw["status"] = "PENDING";
    withdraw["createdAt"] = stamp;
    withdraw["updatedAt"] = stamp;
    m_withdraws.push_back(withdraw);
    // The money goes to "freezeBalance" while the withdrawal is open, so it can no longer be spent
    // although it still belongs to the account.
    moveWalletFunds(owner->id, *cents, "freezeBalance", "WITHDRAW",
                    QStringLiteral("Withdrawal to %1 address").arg(protocol));
    return jsonReply(withdraw);
}

HttpReply SandboxMarketplace::ongoingWithdraw(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const Json *withdraw = ongoingWithdrawOf(owner->id);
    return withdraw ? jsonReply(*withdraw) : noFundsRecord();
}

// Released stakes stay in the list as "COMPLETED" and are passed over. applyStaking() refuses a
// second running stake, so the first match is the one.
Json *SandboxMarketplace::runningStakingOf(qint64 userId)
{
    for (Json &staking : m_stakings) {
        if (integerOf(staking, "userId") == userId && textOf(staking, "status") == u"STAKING")
            return &staking;
    }
    return nullptr;
}

// The body needs just an amount; the stake is recorded in USDT without reading a currency.
HttpReply SandboxMarketplace::applyStaking(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> cents = fundsAmountOf(*body);
    if (!cents)
        return errorReply(400, "INVALID_AMOUNT", QStringLiteral("The amount must be a number above 0"));
    if (runningStakingOf(owner->id))
        return errorReply(400, "STAKING_IN_PROGRESS", QStringLiteral("A stake is already running"));
    if (*cents > fundsCents(numberOf(owner->user, "balance")))
        return errorReply(400, "INSUFFICIENT_BALANCE", QStringLiteral("The amount is above the available balance"));
    // Taken once so that all stamps of the stake agree. The whole-number division below finds the
    // next midnight: 100000 gives (1 + 1) * 86400 = 172800, and a stake made exactly at midnight
    // settles a day later.
    const qint64 at = now();
    // Interest settles at the next midnight (UTC).
    const qint64 nextSettle = (at / 86400 + 1) * 86400;
    Json staking = Json::object();
    staking["id"] = QStringLiteral("ST%1").arg(m_nextFundsId++).toStdString();
    staking["userId"] = owner->id;
    staking["amount"] = fundsJson(*cents);
    staking["currency"] = "USDT";
    staking["status"] = "STAKING";
    staking["applyTime"] = isoTime(at);
    staking["startTime"] = isoTime(at);
    // Shown to the client as the end of the period; unfreezeStaking() does not look at it, so a
    // stake can be released earlier.
    staking["endTime"] = isoTime(at + kStakingPeriodSecs);
    staking["earnedRewards"] = 0;
    staking["nextExpectedSettleTime"] = isoTime(nextSettle);
    // The interest of one day, not of the whole period: 250 USDT give 0.25.
    staking["expectedReward"] = roundCents(fundsUnits(*cents) * kStakingDailyRate);
    m_stakings.push_back(staking);
    // The field name must be the same as in unfreezeStaking(), or the release would take the money
    // from another field.
    moveWalletFunds(owner->id, *cents, "stackingBalance", "STAKING", QStringLiteral("Flexible staking"));
    return jsonReply(staking);
}

HttpReply SandboxMarketplace::activeStakings(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    Json running = Json::array();
    // The answer is a list of at most one stake, and without one it is an empty list with status
    // 200, not the 204 of deposits and withdrawals.
    if (const Json *staking = runningStakingOf(owner->id))
        running.push_back(*staking);
    return jsonReply(running);
}

HttpReply SandboxMarketplace::unfreezeStaking(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const QString id = queryValue(request, "stakingId").value_or(QString()).trimmed();
    if (id.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A stakingId is needed"));
    // A released stake is no longer "STAKING" and is not found again, so a repeated request cannot
    // pay it back twice.
    Json *staking = runningStakingOf(owner->id);
    if (!staking || textOf(*staking, "id") != id)
        return errorReply(400, "STAKING_NOT_RUNNING", QStringLiteral("No running stake %1").arg(id));
    // The release happens at once, so the request and its completion share one stamp.
    const std::string stamp = isoTime(now());
    (*staking)["status"] = "COMPLETED";
    (*staking)["unfreezeRequestTime"] = stamp;
    (*staking)["unfreezeCompleteTime"] = stamp;
    // The amount comes from the stored record, not from the request, so exactly what was staked
    // goes back; no interest is added.
    const qint64 cents = fundsCents(numberOf(*staking, "amount"));
    moveWalletFunds(owner->id, cents, "stackingBalance", "UNSTAKING", QStringLiteral("Staking released"));
    // The pointer is still good here because moveWalletFunds() does not change the list of stakes.
    return jsonReply(*staking);
}

} // namespace porlu::sandbox
