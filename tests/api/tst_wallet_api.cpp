// The wallet, payment, staking and game endpoints and records, over HTTP on loopback to the fake server,
// and the hand-written helpers beside them. Every fixture is wire JSON written by hand. Runs with
// TZ=Asia/Taipei (local times are eight hours ahead of UTC).
// JSON fixtures write "/" as "\/" after a colon and hold no apostrophes: moc reads raw strings as plain
// ones.
#include "porlu/api/all_apis.h"
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/record_registry.h"
#include "porlu/api/wallet_support.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QtTest>

#include <functional>
#include <map>
#include <memory>

using namespace porlu::api;
using namespace porlu::test;

namespace {

// ---- hand-written wire fixtures ---------------------------------------------------------------------------

const char *kRecharge =
    R"({"id":"R1001","userId":7,"amount":"25.50","currency":"USDT","status":"PENDING",)"
    R"("protocolEnum":"TRC20","receiveAddress":"TQ7pool","coldWalletId":3,"createdAt":"2024-05-01T08:00:00Z",)"
    R"("expireTime":"2024-05-01T08:30:00Z"})";

// The amount is quoted and the fee is a bare number, so one record covers both spellings and reads
// as 12.5 and 1. The ongoing-withdrawal rows edit this text by replacing the exact bytes of the
// fee member and of PENDING_REVIEW. If either is respelled here, the replacement does nothing and
// those rows decode a complete withdrawal instead of failing.
const char *kWithdraw = R"({"id":"W2001","userId":7,"amount":"12.50","fee":1,"currency":"USDT","protocolEnum":"TRC20",)"
                        R"("toAddress":"TXdest","status":"PENDING_REVIEW","createdAt":"2024-05-01T08:00:00Z",)"
                        R"("updatedAt":"2024-05-01T09:00:00Z"})";

// The three amounts agree with each other: 100 plus -12.5 is 87.5. createdAt is in epoch
// milliseconds, and 1714550400000 is 2024-05-01 08:00:00 UTC, the instant that the row results and
// dates() both expect.
const char *kTransaction = R"({"id":42,"userId":7,"currency":"USDT","type":"PARTNER_COMMISSION",)"
                           R"("beforeAmount":100,"afterAmount":"87.5","amount":"-12.5","createdAt":1714550400000})";

// One balance is quoted and the other is a bare 0, which has to print as 0 and not as null. The
// last key, "operator", is a C++ keyword, so the record holds it in operator_ while the wire name
// stays as written here.
const char *kColdWallet = R"({"id":42,"address":"TCold1","protocolEnum":"TRC20","trxBalance":"12.5","usdtBalance":0,)"
                          R"("status":"IN_USE","currentOrderId":"R1001","createdAt":"2024-05-01T08:00:00Z",)"
                          R"("updatedAt":"2024-05-01T08:00:00Z","operator":"ops"})";

// applyTime carries a zone and lastSettleDate is a bare calendar day. The two are read and written
// by different rules, which stakingSummary and dates() depend on.
const char *kStaking =
    R"({"id":"S1","userId":7,"amount":"100.5","currency":"USDT","status":"STAKING",)"
    R"("applyTime":"2024-05-01T00:00:00Z","startTime":"2024-05-01T00:00:00Z","lastSettleDate":"2024-05-02"})";

const char *kMarket = R"({"id":9,"title":"Rain tomorrow?","type":"BINARY","status":"OPEN","creatorId":1,)"
                      R"("totalPool":"1500.25","options":[{"id":3,"description":"Yes","currentOdds":1.8},7,)"
                      R"({"id":4,"description":"No"}]})";

// The stake is quoted and the payout is a bare integer; both must come out as plain amounts, 10
// and 18. marketId 9 and optionId 3 differ, so a mix-up of the two would show in "9/3".
const char *kBet = R"({"id":5,"userId":7,"marketId":9,"optionId":3,"betAmount":"10","status":"WON",)"
                   R"("createdAt":"2024-05-01T08:00:00Z","actualPayout":18})";

// updatedBy has to stay the last member. A required-field row cuts it out together with the comma
// before it, and in any other position or spelling that cut would no longer match and the record
// would still read.
const char *kSlotPaytable =
    R"({"gameId":"lantern_reel","multApple":50,"multCherry":30,"multSeven":25,"multLemon":20,)"
    R"("multBar":15,"multGrape":12,"multHeart":10,"multBell":8,"multWatermelon":5,"consoleWatermelon":2,)"
    R"("consoleGrape":1,"wildTwoMin":3,"version":4,"theoreticalRtp":"96.5","updatedAt":"2024-05-01T08:00:00Z",)"
    R"("updatedBy":"ops"})";

// Shared by both revenue endpoints, whose summaries print different members of it. A
// required-field row removes the totalBet member with its trailing comma, so that spelling, quotes
// included, must stay as it is.
const char *kRevenue =
    R"({"gameId":"lantern_reel","startTime":"2024-05-01T00:00:00Z","endTime":"2024-05-02T00:00:00Z",)"
    R"("paytableVersion":4,"totalRounds":100,"winRounds":40,"winRatePct":40,"totalBet":"500","totalPayout":"480.5",)"
    R"("grossRevenue":19.5,"actualRtpPct":"96.1"})";

// ENDED is not one of the texts in the activity status lists checked in vocabularies_data(). It
// still survives decoding, because the activity record keeps its status as plain text. The
// negative groupId must be accepted as an ordinary integer.
const char *kWalletApiActivity =
    R"({"id":42,"name":"Dice night","groupId":-100123,"betAmount":"12.50",)"
    R"("startTime":"2024-05-01T08:00:00Z","endTime":"2024-05-01T10:00:00Z","status":"ENDED"})";

// The answer for both paytable endpoints. Its single entry, dice value 6 with the quoted
// multiplier 5.5, becomes "6x5.5" in paytableSummary.
const char *kPaytableWithRtp =
    R"({"gameType":"DICE","handicapType":"VIP","paytables":[{"id":1,"gameType":"DICE",)"
    R"("handicapType":"VIP","diceValue":6,"multiplier":"5.5","status":1}],"totalRtp":"96.5","expectedProfit":3.5})";

// The final true marks the value as UTC. Without it fromFields gives local time, which in this run
// is eight hours ahead: utc(2024, 5, 1, 8) is 08:00 UTC, while the same fields taken as local mean
// 00:00 UTC.
WireDateTime utc(int year, int month, int day, int hour = 0)
{
    return WireDateTime::fromFields(year, month, day, hour, 0, 0, 0, 0, true);
}

// What decoding by type name makes of a JSON text: "reads", "no value" or the failure's kind.
QString decodeOutcome(const QString &type, const QByteArray &json)
{
    // Four kinds of failure are turned into text so that a data row can name the one it expects.
    // An exception of some other kind is not caught here and leaves the function.
    try {
        // The record type is chosen at run time from its name, so the result is a std::any. It is
        // empty when the JSON has the wrong shape for a record, as with "[]" for Withdraw, and
        // that counts as "no value", not as a failure.
        const std::any r = ApiClient::fromJson(Json::parse(json.toStdString()), type);
        return r.has_value() ? QStringLiteral("reads") : QStringLiteral("no value");
    } catch (const ApiException &e) {
        // Number failures reach the decoder by name wrapped, as they reach an endpoint's caller.
        return QStringLiteral("ApiException %1").arg(e.code());
    } catch (const NullCheckError &) {
        // Reached when a required member that is not an amount is missing, has the wrong JSON type
        // or holds a text outside its list. A required amount in the same position ends as
        // "ApiException 500" instead.
        return QStringLiteral("NullCheckError");
    } catch (const TypeError &) {
        // Reached for a list of primitives with an item of another type, for example reels holding
        // the text "2" among numbers.
        return QStringLiteral("TypeError");
    } catch (const FormatException &) {
        return QStringLiteral("FormatException");
    }
}

// ---- running one endpoint and describing what it decoded --------------------------------------------------

// A raw call's answer with the size of its body.
QString describeWithSize(TaskOutcome<HttpResponse> out)
{
    // The order of these tests matters: a call that timed out or failed has no response to read,
    // so both cases must return before out.value is dereferenced below.
    if (!out.finished)
        return QStringLiteral("timeout");
    if (out.failed())
        return QStringLiteral("failed: ") + out.errorText();
    // Status and body length are enough here, since this endpoint hands back the answer undecoded.
    // For the withdrawal fixture the length must equal qstrlen(kWithdraw), which shows that the
    // body arrived whole.
    return QStringLiteral("status=%1 bytes=%2").arg(out.value->statusCode).arg(out.value->bodyBytes.size());
}

// show() also takes optionals and prints an absent one as "null". Amounts print in normalised
// form, so the fixture's "25.50" appears as 25.5. The strings go into one arg() call, which fills
// all markers in a single pass, so a percent sign inside a value is not taken for a marker.
QString rechargeSummary(const Recharge &r)
{
    return QStringLiteral("%1 amount=%2 %3 %4 to=%5 expires=%6")
        .arg(r.id, show(r.amount), r.status.wireText(), r.protocolEnum.wireText(), show(r.receiveAddress),
             show(r.expireTime));
}

// Used by the endpoint rows and by ongoingWithdraw(), whose expected texts spell out this format.
// Changing the layout means changing the expectations in both places.
QString withdrawSummary(const Withdraw &w)
{
    return QStringLiteral("%1 amount=%2 fee=%3 %4 %5")
        .arg(w.id, show(w.amount), show(w.fee), w.status.wireText(), w.protocolEnum.wireText());
}

// The numeric id needs its own arg() call, because the overload that takes several values at once
// accepts strings only. After %1 is gone, the second call fills %2 to %6 in order.
QString transactionSummary(const Transaction &t)
{
    return QStringLiteral("%1 %2 %3 -> %4 by %5 at %6")
        .arg(t.id)
        .arg(t.type.wireText(), show(t.beforeAmount), show(t.afterAmount), show(t.amount), show(t.createdAt));
}

QString coldWalletSummary(const ColdWallet &w)
{
    return QStringLiteral("%1 %2 %3 trx=%4 usdt=%5 by %6")
        .arg(w.id)
        .arg(w.address, w.status.wireText(), show(w.trxBalance), show(w.usdtBalance), w.operator_);
}

// lastSettleDate is a day without a zone, so it prints as "2024-05-02 00:00:00.000" with no
// trailing Z. A Z there would mean the day had been read as a UTC instant.
QString stakingSummary(const Staking &s)
{
    return QStringLiteral("%1 %2 %3 settled=%4").arg(s.id, show(s.amount), s.status.wireText(), show(s.lastSettleDate));
}

// Each option adds "id:odds" and a blank, and the final trimmed() removes the last blank. With no
// options the text ends in "options=", as nothing follows the equals sign.
QString marketSummary(const MarketResponse &m)
{
    QString out = QStringLiteral("%1 %2 %3 pool=%4 options=")
                      .arg(m.id)
                      .arg(m.type.wireText(), m.status.wireText(), show(m.totalPool));
    for (const auto &o : m.options)
        out += show(o.id) + QLatin1Char(':') + show(o.currentOdds) + QLatin1Char(' ');
    return out.trimmed();
}

QString betSummary(const BetResponse &b)
{
    return QStringLiteral("%1 on %2/%3 bet=%4 paid=%5 %6")
        .arg(b.id)
        .arg(b.marketId)
        .arg(b.optionId)
        .arg(show(b.betAmount), show(b.actualPayout), b.status.wireText());
}

// Here even the id goes through show(), so an activity with missing members still gives a line,
// with "null" in their places, and does not fail.
QString activitySummary(const ActivityDTO &a)
{
    return QStringLiteral("%1 %2 bet=%3 %4").arg(show(a.id), show(a.name), show(a.betAmount), show(a.status));
}

// Entries are written as dice value, "x" and multiplier, each followed by a blank that trimmed()
// removes at the end. An entry with neither member would read "nullxnull".
QString paytableSummary(const PaytableWithRtpDTO &p)
{
    QString out = QStringLiteral("%1/%2 rtp=%3 entries=").arg(show(p.gameType), show(p.handicapType), show(p.totalRtp));
    for (const auto &e : p.paytables)
        out += show(e.diceValue) + QLatin1Char('x') + show(e.multiplier) + QLatin1Char(' ');
    return out.trimmed();
}

// The total is the server's own figure, while items counts what decoding kept. They may differ:
// the searchRecharges reply claims 3 and carries one object and one stray text, which gives
// "total=3 items=1". A missing total prints as null.
template<typename P, typename F>
QString walletApiPageSummary(const P &page, F item)
{
    QString out = QStringLiteral("total=%1 items=%2").arg(show(page.totalElements)).arg(page.content.size());
    for (const auto &i : page.content)
        out += QStringLiteral(" [") + item(i) + QLatin1Char(']');
    return out;
}

// The counterpart for endpoints that answer with a bare JSON array: there is no total to show,
// just the decoded size and each item in brackets, in the order received.
template<typename T, typename F>
QString walletApiListSummary(const QList<T> &items, F item)
{
    QString out = QStringLiteral("items=%1").arg(items.size());
    for (const auto &i : items)
        out += QStringLiteral(" [") + item(i) + QLatin1Char(']');
    return out;
}

using Invoker = EndpointInvoker;

// Maps an endpoint name to a callable that makes one call with fixed arguments and describes the
// outcome as text. The keys are the same words as the row names in the _data methods, so a new
// endpoint needs an entry here and a row there. The arguments below must produce exactly the query
// and body that the row lists.
const std::map<QByteArray, Invoker> &walletApiInvokers()
{
    // The table is built on first use and then kept for the whole run, although server and client
    // are replaced for each row. That works because the callables capture nothing and receive the
    // current client as their argument.
    static const std::map<QByteArray, Invoker> table = {
        // DefaultApi
        {"getPendingRecharge",
         [](ApiClient &c) { return describe(runTask(DefaultApi(c).getPendingRecharge()), rechargeSummary); }},
        {"createRecharge",
         [](ApiClient &c) {
             // Number(qint64(25)) stays an integer and is written as 25, where a double would be
             // written as 25.0. userId is left unset and still appears in the body as null.
             CreateRechargeParam p{.amount = Number(qint64(25)),
                                   .currency = "USDT",
                                   .protocolEnum = CreateRechargeParamProtocolEnumEnum::TRC20};
             // This answer is not a deposit but a result record: success flag, error code and
             // suggested amounts. The row's reply of 20 and 50.5 prints as "[20, 50.5]", the whole
             // number without a decimal part.
             return describe(runTask(DefaultApi(c).createRecharge(p)), [](const RechargeResponse &r) {
                 return QStringLiteral("success=%1 code=%2 suggested=%3")
                     .arg(show(r.success), show(r.errorCode), show(r.suggestedAmounts));
             });
         }},
        {"cancelRecharge",
         [](ApiClient &c) {
             // The remark travels in the query, not in a body, and its blank becomes "+":
             // "remark=paid+twice". pathAndQueryEncoding() covers the same call with the remark
             // left out.
             return describe(runTask(DefaultApi(c).cancelRecharge("R1001", QStringLiteral("paid twice"))),
                             rechargeSummary);
         }},
        {"completeRecharge",
         [](ApiClient &c) {
             return describe(runTask(DefaultApi(c).completeRecharge("R1001", "0xabc")), rechargeSummary);
         }},
        {"searchRecharges",
         [](ApiClient &c) {
             return describe(runTask(DefaultApi(c).searchRecharges(RechargeSearchParam{.page = 1, .size = 10})),
                             [](const PageRecharge &p) { return walletApiPageSummary(p, rechargeSummary); });
         }},
        {"createWithdraw",
         [](ApiClient &c) {
             CreateWithdrawParam p{.amount = Number(12.5),
                                   .currency = "USDT",
                                   .protocolEnum = CreateWithdrawParamProtocolEnumEnum::TRC20,
                                   .toAddress = "TXdest"};
             return describe(runTask(DefaultApi(c).createWithdraw(p)), withdrawSummary);
         }},
        {"getLatestOngoingWithdraw",
         [](ApiClient &c) { return describeWithSize(runTask(DefaultApi(c).getLatestOngoingWithdrawWithHttpInfo())); }},
        {"searchWithdraws",
         [](ApiClient &c) {
             // One filter is set and the rest are left alone. In the body the enumeration becomes
             // its wire text "PENDING_REVIEW", and each unset filter is still written, as null.
             WithdrawSearchParam p{.page = 1, .size = 20, .status = WithdrawSearchParamStatusEnum::PENDING_REVIEW};
             return describe(runTask(DefaultApi(c).searchWithdraws(p)),
                             [](const PageWithdraw &page) { return walletApiPageSummary(page, withdrawSummary); });
         }},
        {"completeWithdraw",
         [](ApiClient &c) {
             return describe(runTask(DefaultApi(c).completeWithdraw("W2001", "0xdef")), withdrawSummary);
         }},
        {"failWithdraw",
         [](ApiClient &c) {
             return describe(runTask(DefaultApi(c).failWithdraw("W2001", QStringLiteral("address blocked"))),
                             withdrawSummary);
         }},
        {"getTransactionList",
         [](ApiClient &c) {
             // The token is required in this record, while the two date bounds are optional and go
             // out as null.
             return describe(runTask(DefaultApi(c).getTransactionList(
                                 TransactionListParam{.token = "USDT", .page = 1, .size = 10})),
                             [](const PageTransaction &p) { return walletApiPageSummary(p, transactionSummary); });
         }},
        {"getTransactionById",
         [](ApiClient &c) { return describe(runTask(DefaultApi(c).getTransactionById(42)), transactionSummary); }},
        {"getTransactionListByAdmin",
         [](ApiClient &c) {
             TransactionSearchParam p{.page = 1, .size = 20, .token = "USDT"};
             return describe(runTask(DefaultApi(c).getTransactionListByAdmin(p)), [](const PageTransaction &page) {
                 return walletApiPageSummary(page, transactionSummary);
             });
         }},
        {"manualAdjustByAdmin",
         [](ApiClient &c) {
             // The direction is in the operation text and the amount stays positive: subtracting
             // 5.5 is not sent as -5.5. The record has a further optional member, add, which is
             // unset here and travels as null.
             ManualAdjustBalanceParam p{.userId = 7,
                                        .amount = Number(5.5),
                                        .operation = "SUBTRACT",
                                        .token = "USDT",
                                        .remark = "duplicate credit"};
             return describe(runTask(DefaultApi(c).manualAdjustByAdmin(p)), transactionSummary);
         }},
        // ColdWalletApi
        {"createColdWallet",
         [](ApiClient &c) {
             CreateColdWalletParam p{.address = "TNew1", .protocolEnum = CreateColdWalletParamProtocolEnumEnum::TRC20};
             return describe(runTask(ColdWalletApi(c).createColdWallet(p)), [](const ApiResponseColdWallet &r) {
                 // The envelope's payload may be absent, so it is tested before it is
                 // dereferenced. An envelope with success but no data prints "success=true null".
                 return QStringLiteral("success=%1 ").arg(show(r.success))
                        + (r.data ? coldWalletSummary(*r.data) : "null");
             });
         }},
        {"deleteColdWallet",
         [](ApiClient &c) {
             // The wallet id is passed as text because it is a path segment, although the wallet
             // record itself holds it as a number. The payload of this envelope is a plain string,
             // not a wallet.
             return describe(runTask(ColdWalletApi(c).deleteColdWallet("42")), [](const ApiResponseString &r) {
                 return QStringLiteral("success=%1 data=%2").arg(show(r.success), show(r.data));
             });
         }},
        {"getColdWallets",
         [](ApiClient &c) {
             // Two layers are unwrapped here: the envelope with its success flag, then the page
             // inside data. The arguments are page 1 and size 10, in the order in which they
             // appear in the query.
             return describe(runTask(ColdWalletApi(c).getColdWallets(1, 10)), [](const ApiResponsePageColdWallet &r) {
                 return QStringLiteral("success=%1 ").arg(show(r.success))
                        + (r.data ? walletApiPageSummary(*r.data, coldWalletSummary) : "null");
             });
         }},
        {"releaseColdWallet",
         [](ApiClient &c) {
             return describe(runTask(ColdWalletApi(c).releaseColdWallet("42")), [](const ApiResponseColdWallet &r) {
                 return QStringLiteral("success=%1 ").arg(show(r.success))
                        + (r.data ? coldWalletSummary(*r.data) : "null");
             });
         }},
        // StakingApi
        {"applyStaking",
         [](ApiClient &c) {
             return describe(runTask(StakingApi(c).applyStaking(ApplyStakingParam{.amount = Number(100.5)})),
                             stakingSummary);
         }},
        {"getActiveStakings",
         [](ApiClient &c) {
             return describe(runTask(StakingApi(c).getActiveStakings()),
                             [](const QList<Staking> &l) { return walletApiListSummary(l, stakingSummary); });
         }},
        {"unfreezeStaking",
         [](ApiClient &c) { return describe(runTask(StakingApi(c).unfreezeStaking("S1")), stakingSummary); }},
        {"searchStakings",
         [](ApiClient &c) {
             return describe(runTask(StakingApi(c).searchStakings(StakingSearchParam{.page = 1, .size = 10})),
                             [](const PageStaking &p) { return walletApiPageSummary(p, stakingSummary); });
         }},
        // AdminStakingApi
        {"getConfig", [](ApiClient &c) { return describe(runTask(AdminStakingApi(c).getConfig())); }},
        {"updateStakingConfig",
         [](ApiClient &c) {
             // The two rates test both number forms in one body: an integer Number is written as 5
             // and a real one as 10.5. The reply has the rate quoted as "5", which still reads as
             // the integer 5.
             StakingConfigUpdateParam p{.annualInterestRate = Number(qint64(5)), .minStakingAmount = Number(10.5)};
             return describe(runTask(AdminStakingApi(c).updateStakingConfig(p)));
         }},
        {"getInterestRecords",
         [](ApiClient &c) {
             // Paging is given as separate arguments and goes into the query. The search record
             // has page and size members of its own, which stay unset and are sent as null, so the
             // two must not be confused.
             return describe(
                 runTask(AdminStakingApi(c).getInterestRecords(InterestRecordSearchParam{.userId = 7}, 1, 10)),
                 [](const PageInterestRecordDTO &p) {
                     return walletApiPageSummary(p, [](const InterestRecordDTO &r) {
                         return show(r.transactionId) + QLatin1Char(' ') + show(r.interestAmount) + QLatin1Char(' ')
                                + show(r.settleDate);
                     });
                 });
         }},
        {"getNextInterestEstimate",
         [](ApiClient &c) {
             // details is shown as a whole, so each item appears in its record's own text form.
             // The row's expected text therefore also fixes the member names and their order in
             // StakingInterestDetail.
             return describe(
                 runTask(AdminStakingApi(c).getNextInterestEstimate()), [](const NextInterestEstimateDTO &e) {
                     return QStringLiteral("count=%1 total=%2 details=%3")
                         .arg(show(e.estimatedStakingCount), show(e.totalEstimatedInterest), show(e.details));
                 });
         }},
        // AdminExchangeRateRangeApi
        {"getAllRanges",
         [](ApiClient &c) {
             return describe(runTask(AdminExchangeRateRangeApi(c).getAllRanges()),
                             [](const QList<ExchangeRateRange> &l) {
                                 // Each member is printed through show(), so the row can see that
                                 // an unrecognised status costs that one field only: the second
                                 // range gives "JPY null-null null" and stays in the list.
                                 return walletApiListSummary(l, [](const ExchangeRateRange &r) {
                                     return show(r.currency) + QLatin1Char(' ') + show(r.minRate) + QLatin1Char('-')
                                            + show(r.maxRate) + QLatin1Char(' ') + show(r.status);
                                 });
                             });
         }},
        // BettingMarketsApi
        {"searchMarkets",
         [](ApiClient &c) {
             return describe(runTask(BettingMarketsApi(c).searchMarkets(MarketSearchRequest{.page = 0, .size = 20})),
                             [](const PageMarketResponse &p) { return walletApiPageSummary(p, marketSummary); });
         }},
        {"getActiveMarkets",
         [](ApiClient &c) {
             return describe(runTask(BettingMarketsApi(c).getActiveMarkets(0, 50)),
                             [](const PageMarketResponse &p) { return walletApiPageSummary(p, marketSummary); });
         }},
        {"getMarket", [](ApiClient &c) { return describe(runTask(BettingMarketsApi(c).getMarket(9)), marketSummary); }},
        {"closeMarket", [](ApiClient &c) { return describe(runTask(BettingMarketsApi(c).closeMarket(9))); }},
        {"resolveMarket",
         [](ApiClient &c) {
             // No formatter is passed, because a successful call of this endpoint yields nothing
             // to print; the outcome is simply "done".
             return describe(
                 runTask(BettingMarketsApi(c).resolveMarket(9, ResolveMarketRequest{.winningOptionId = 3})));
         }},
        {"cancelMarket",
         [](ApiClient &c) {
             return describe(runTask(BettingMarketsApi(c).cancelMarket(9, QStringLiteral("event void"))));
         }},
        // BettingApi
        {"getMarketBets",
         [](ApiClient &c) {
             // Market 7, page 2 and size 10 are three different numbers, so swapped arguments
             // would show up in the path or the query.
             return describe(runTask(BettingApi(c).getMarketBets(7, 2, 10)),
                             [](const PageBetResponse &p) { return walletApiPageSummary(p, betSummary); });
         }},
        {"getMyBets",
         [](ApiClient &c) {
             // The status is the last argument because it is optional, yet it is the first item in
             // the query: "status=WON&page=0&size=100".
             return describe(runTask(BettingApi(c).getMyBets(0, 100, QStringLiteral("WON"))),
                             [](const PageBetResponse &p) { return walletApiPageSummary(p, betSummary); });
         }},
        {"placeBet",
         [](ApiClient &c) {
             PlaceBetRequest p{.marketId = 9, .optionId = 3, .betAmount = Number(qint64(10))};
             return describe(runTask(BettingApi(c).placeBet(p)), betSummary);
         }},
        // SlotApi
        {"getMemberOddsTable",
         [](ApiClient &c) { return describe(runTask(SlotApi(c).getMemberOddsTable("lantern_reel"))); }},
        {"getPaytable",
         [](ApiClient &c) {
             return describe(runTask(SlotApi(c).getPaytable("lantern_reel")), [](const SlotPaytableConfigResponse &p) {
                 return QStringLiteral("%1 v%2 apple=%3 rtp=%4 by %5")
                     .arg(p.gameId)
                     .arg(p.version)
                     .arg(p.multApple)
                     .arg(show(p.theoreticalRtp), p.updatedBy);
             });
         }},
        {"savePaytable",
         [](ApiClient &c) {
             // The twelve numbers are all different, so a value written under the wrong wire key
             // changes the body and fails the row. Repeating a number here would hide such a swap.
             SlotPaytableConfigRequest p{.multApple = 50,
                                         .multCherry = 30,
                                         .multSeven = 25,
                                         .multLemon = 20,
                                         .multBar = 15,
                                         .multGrape = 12,
                                         .multHeart = 10,
                                         .multBell = 8,
                                         .multWatermelon = 5,
                                         .consoleWatermelon = 2,
                                         .consoleGrape = 1,
                                         .wildTwoMin = 3};
             return describe(
                 runTask(SlotApi(c).savePaytable("lantern_reel", p)),
                 [](const SlotPaytableConfigResponse &saved) { return QStringLiteral("v%1").arg(saved.version); });
         }},
        {"getRevenue",
         [](ApiClient &c) {
             // The game id is left out, and the query then has no gameId item at all; it is not
             // sent empty.
             return describe(runTask(SlotApi(c).getRevenue(utc(2024, 5, 1), utc(2024, 5, 2))),
                             [](const QList<SlotRevenueResponse> &l) {
                                 return walletApiListSummary(l, [](const SlotRevenueResponse &r) {
                                     return QStringLiteral("%1 rounds=%2 bet=%3 paid=%4 rtp=%5")
                                         .arg(r.gameId)
                                         .arg(r.totalRounds)
                                         .arg(show(r.totalBet), show(r.totalPayout), show(r.actualRtpPct));
                                 });
                             });
         }},
        {"getRevenueByVersion",
         [](ApiClient &c) {
             // Here the game id is the third argument but comes first in the query, ahead of the
             // two times. The formatter prints version and gross revenue, members that the
             // getRevenue entry does not show for the same fixture.
             return describe(
                 runTask(
                     SlotApi(c).getRevenueByVersion(utc(2024, 5, 1), utc(2024, 5, 2), QStringLiteral("lantern_reel"))),
                 [](const QList<SlotRevenueResponse> &l) {
                     return walletApiListSummary(l, [](const SlotRevenueResponse &r) {
                         return QStringLiteral("v%1 gross=%2").arg(show(r.paytableVersion), show(r.grossRevenue));
                     });
                 });
         }},
        // TGApi
        {"createActivity",
         [](ApiClient &c) {
             // Both ends are UTC instants, so they are written as 08:00 and 10:00 with "Z" and do
             // not shift with the local zone. groupId, status and the two type members are unset
             // and appear as null.
             CreateActivityRequest p{.name = "Dice night",
                                     .startTime = utc(2024, 5, 1, 8),
                                     .endTime = utc(2024, 5, 1, 10),
                                     .betAmount = Number(12.5)};
             return describe(runTask(TGApi(c).createActivity(p)), activitySummary);
         }},
        {"searchActivities",
         [](ApiClient &c) {
             ActivitySearchParam p{.page = 1, .size = 10, .gameType = ActivitySearchParamGameTypeEnum::DICE};
             return describe(runTask(TGApi(c).searchActivities(p)),
                             [](const PageActivityDTO &page) { return walletApiPageSummary(page, activitySummary); });
         }},
        {"updateActivity",
         [](ApiClient &c) {
             // One member is changed and the others are unset. They still travel as null, so the
             // body has all eight keys even when just the name is to change.
             return describe(runTask(TGApi(c).updateActivity(42, UpdateActivityRequest{.name = "Dice night 2"})),
                             activitySummary);
         }},
        {"finishActivity",
         [](ApiClient &c) { return describe(runTask(TGApi(c).finishActivity(42)), activitySummary); }},
        {"getActivityStatistics", [](ApiClient &c) { return describe(runTask(TGApi(c).getActivityStatistics(42))); }},
        {"getPaytableByGameAndHandicap",
         [](ApiClient &c) {
             return describe(runTask(TGApi(c).getPaytableByGameAndHandicap("DICE", "VIP")), paytableSummary);
         }},
        {"batchUpdatePaytable",
         [](ApiClient &c) {
             // The entry's status is not set here, yet the body carries "status":1, because a new
             // entry starts as enabled. The description has no default and is written as null.
             BatchUpdatePaytableRequest p{.gameType = BatchUpdatePaytableRequestGameTypeEnum::DICE,
                                          .handicapType = BatchUpdatePaytableRequestHandicapTypeEnum::VIP,
                                          .entries = {PaytableEntryRequest{.diceValue = 6, .multiplier = Number(5.5)}}};
             return describe(runTask(TGApi(c).batchUpdatePaytable(p)), paytableSummary);
         }},
        {"getPlayerRounds",
         [](ApiClient &c) {
             // User 5, page 1 and size 10 differ from one another, so the query
             // "userId=5&page=1&size=10" proves which argument went where.
             return describe(runTask(TGApi(c).getPlayerRounds(5, 1, 10)), [](const PageGameRoundDTO &p) {
                 return walletApiPageSummary(p, [](const GameRoundDTO &r) {
                     return show(r.id) + QLatin1Char(' ') + show(r.betAmount) + QLatin1Char('/') + show(r.winAmount)
                            + QLatin1Char(' ') + show(r.status);
                 });
             });
         }},
    };
    return table;
}

// The ongoing withdrawal has only its raw form: its caller reads the answer itself.
template<typename A>
concept HasDecodingOngoingWithdraw = requires(A api)
{
    // This line is never run. Because the parameter depends on the template argument, a missing
    // method makes the concept false and is not a compile error, which lets the assertion below
    // state an absence.
    api.getLatestOngoingWithdraw();
};
// A compile-time check: giving DefaultApi a decoding getLatestOngoingWithdraw() stops the build
// here. Callers go through wallet::latestOngoingWithdraw(), which has its own view of what counts
// as "none".
static_assert(!HasDecodingOngoingWithdraw<DefaultApi>);
// Optional arguments come last and may be left out.
static_assert(requires(DefaultApi api) { api.cancelRecharge(QString()); });
// Outside a template an ill-formed expression in a requires block is itself an error, so losing
// the default argument breaks the build at this line instead of making the condition false.
static_assert(requires(BettingApi api) { api.getMyBets(0, 10); });
static_assert(requires(SlotApi api) { api.getRevenue(WireDateTime(), WireDateTime()); });

// The records of these endpoints; each is known to the decoder by its type name.
const char *const kWalletApiRecordNames[] = {"ActivityDTO",
                                             "ActivitySearchParam",
                                             "ActivityStatDTO",
                                             "ApiResponseColdWallet",
                                             "ApiResponsePageColdWallet",
                                             "ApplyStakingParam",
                                             "BalanceConversion",
                                             "BatchUpdatePaytableRequest",
                                             "BetResponse",
                                             "ColdWallet",
                                             "CreateActivityRequest",
                                             "CreateColdWalletParam",
                                             "CreateMarketRequest",
                                             "CreateRechargeParam",
                                             "CreateWithdrawParam",
                                             "ExchangeRateRange",
                                             "ExchangeRateRangeSuggestionDTO",
                                             "ExchangeRateRangeUpdateParam",
                                             "GameRoundDTO",
                                             "InterestRecordDTO",
                                             "InterestRecordSearchParam",
                                             "ManualAdjustBalanceParam",
                                             "MarketOptionRequest",
                                             "MarketOptionResponse",
                                             "MarketResponse",
                                             "MarketSearchRequest",
                                             "NextInterestEstimateDTO",
                                             "PageActivityDTO",
                                             "PageBetResponse",
                                             "PageColdWallet",
                                             "PageGameRoundDTO",
                                             "PageInterestRecordDTO",
                                             "PageMarketResponse",
                                             "PageRecharge",
                                             "PageSanctionBlacklistAddress",
                                             "PageStaking",
                                             "PageTransaction",
                                             "PageWithdraw",
                                             "PaytableDTO",
                                             "PaytableEntryRequest",
                                             "PaytableWithRtpDTO",
                                             "PlaceBetRequest",
                                             "Recharge",
                                             "RechargeResponse",
                                             "RechargeSearchParam",
                                             "ResolveMarketRequest",
                                             "RiskState",
                                             "RtpEntry",
                                             "SanctionBlacklistAddress",
                                             "SlotMemberOddsEntry",
                                             "SlotMemberOddsResponse",
                                             "SlotPaytableConfigRequest",
                                             "SlotPaytableConfigResponse",
                                             "SlotRevenueResponse",
                                             "SlotRtpResponse",
                                             "SlotSpinRequest",
                                             "SlotSpinResponse",
                                             "SlotSymbolInfo",
                                             "Staking",
                                             "StakingConfigDTO",
                                             "StakingConfigUpdateParam",
                                             "StakingInterestDetail",
                                             "StakingSearchParam",
                                             "StakingStatisticsDTO",
                                             "SuggestionActionParam",
                                             "Transaction",
                                             "TransactionListParam",
                                             "TransactionSearchParam",
                                             "UpdateActivityRequest",
                                             "WalletSafetySummaryResponse",
                                             "Withdraw",
                                             "WithdrawSearchParam"};

} // namespace

// Each endpoint class has a pair of methods: the one ending in _data supplies rows, and the other
// runs the shared row check. Later tests set up the fake server themselves and look at the outcome
// directly. Nothing is carried from one row to the next, because server and client are made anew
// in init().
class TestWalletApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // One data-driven test per endpoint class.
    void defaultApi_data();
    void defaultApi();
    void coldWalletApi_data();
    void coldWalletApi();
    void stakingApi_data();
    void stakingApi();
    void adminStakingApi_data();
    void adminStakingApi();
    void adminExchangeRateRangeApi_data();
    void adminExchangeRateRangeApi();
    void bettingMarketsApi_data();
    void bettingMarketsApi();
    void bettingApi_data();
    void bettingApi();
    void slotApi_data();
    void slotApi();
    void tgApi_data();
    void tgApi();

    // Endpoint behaviour beyond the happy path.
    void statusHandling();
    void undecodableAnswers();
    void pathAndQueryEncoding();

    // Record quirks.
    void registryKnowsEveryRecord();
    void vocabularies_data();
    void vocabularies();
    void requiredFields_data();
    void requiredFields();
    void amounts_data();
    void amounts();
    void runtimeNumberReader();
    void dates();
    void listsWithBadItems();
    void encodingWritesEveryKeyInOrder();
    void textFormsAndRenamedMembers();
    void equalityAndHash();

    // Hand-written helpers.
    void ongoingWithdraw_data();
    void ongoingWithdraw();
    void ongoingWithdrawOverTheWire();
    void safetyReminder();

private:
    void runEndpointRow();

    // The client is declared after the server and is therefore destroyed first if the object goes
    // away without cleanup(), the same order that cleanup() follows.
    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<ApiClient> m_client;
};

// Qt Test calls this before each test function, and for data-driven ones before each row, so
// canned replies and the last recorded request never leak into the next row.
void TestWalletApi::init()
{
    m_server = std::make_unique<FakeMarketplaceServer>();
    // The server has to be listening before a client is made for it. QVERIFY returns from init()
    // on failure, so in that case no client is created, and Qt Test does not run the row.
    QVERIFY(m_server->listen());
    m_client = apiClientOf(*m_server);
}

void TestWalletApi::cleanup()
{
    // The client goes first, so that it never outlives the server it was made for. Both are reset
    // here, not left to the next init(), which would replace the server while the old client still
    // existed.
    m_client.reset();
    m_server.reset();
}

// ---- endpoint classes ---------------------------------------------------------------------------------------

void TestWalletApi::runEndpointRow()
{
    // The qualified name is needed: this method has the same name as the helper and would hide it,
    // so an unqualified call would find the method, which takes no arguments.
    porlu::test::runEndpointRow(walletApiInvokers(), *m_server, *m_client);
}

void TestWalletApi::defaultApi_data()
{
    // The columns must exist before the first newRow(). Each row then streams six values in this
    // order: method, path, query, expected body, reply and expected result. The types count too,
    // hence the explicit QByteArray around even empty values, while the result may be given as a
    // string literal.
    addEndpointColumns();
    const QByteArray recharge = kRecharge;
    // The text that rechargeSummary() makes of kRecharge: "25.50" loses its trailing zero, and the
    // expiry prints in UTC with milliseconds. Five deposit rows share it, so an edit of the
    // fixture has to be matched here once.
    const QString rechargeResult = "R1001 amount=25.5 PENDING TRC20 to=TQ7pool expires=2024-05-01 08:30:00.000Z";
    const QByteArray withdraw = kWithdraw;
    const QString withdrawResult = "W2001 amount=12.5 fee=1 PENDING_REVIEW TRC20";
    // The leading QByteArray is required: two string literals cannot be added, and the fixture is
    // a plain char pointer. The result is a page with one transaction and a total of 1.
    const QByteArray transactions = QByteArray(R"({"totalElements":1,"content":[)") + kTransaction + "]}";
    // The time comes from epoch milliseconds and still prints with "Z", so a number is read as UTC
    // and not as local time.
    const QString transactionResult = "42 PARTNER_COMMISSION 100 -> 87.5 by -12.5 at 2024-05-01 08:00:00.000Z";

    QTest::newRow("getPendingRecharge") << QByteArray("GET") << QByteArray("/api/recharge/pending") << QByteArray()
                                        << QByteArray() << recharge << rechargeResult;
    // No user id: the bearer names the user, and the key still travels as null.
    QTest::newRow("createRecharge")
        << QByteArray("POST") << QByteArray("/api/recharge") << QByteArray()
        << QByteArray(R"({"userId":null,"amount":25,"currency":"USDT","protocolEnum":"TRC20"})")
        << QByteArray(R"({"success":false,"errorCode":"NO_AVAILABLE_WALLET","suggestedAmounts":[20,50.5]})")
        << "success=false code=NO_AVAILABLE_WALLET suggested=[20, 50.5]";
    // The server answers with the same deposit whatever the action, so this row checks the request
    // and the decoding, not a change of status: the result still says PENDING.
    QTest::newRow("cancelRecharge") << QByteArray("POST") << QByteArray("/api/recharge/R1001/cancel")
                                    << QByteArray("remark=paid+twice") << QByteArray() << recharge << rechargeResult;
    QTest::newRow("completeRecharge") << QByteArray("POST") << QByteArray("/api/recharge/R1001/complete")
                                      << QByteArray("txHash=0xabc") << QByteArray() << recharge << rechargeResult;
    // The body lists the general paging and date keys first and the deposit filters after them,
    // with unset ones as null. The reply adds the text "noise" after the deposit; it is dropped
    // from the items, but the server's total of 3 is kept.
    QTest::newRow("searchRecharges")
        << QByteArray("POST") << QByteArray("/api/recharge/search") << QByteArray()
        << QByteArray(R"({"page":1,"size":10,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"userId":null,"rechargeId":null,"status":null,"protocol":null,)"
                      R"("currency":null,"receiveAddress":null,"txHash":null,"coldWalletId":null})")
        << QByteArray(R"({"totalElements":3,"content":[)") + recharge + R"(,"noise"]})"
        << "total=3 items=1 [" + rechargeResult + "]";
    // No null appears in this body: the request has four members and the invoker sets them all.
    QTest::newRow("createWithdraw")
        << QByteArray("POST") << QByteArray("/api/withdraws") << QByteArray()
        << QByteArray(R"({"amount":12.5,"currency":"USDT","protocolEnum":"TRC20","toAddress":"TXdest"})") << withdraw
        << withdrawResult;
    // The expected length is computed from the fixture, so editing kWithdraw does not break this
    // row.
    QTest::newRow("getLatestOngoingWithdraw")
        << QByteArray("GET") << QByteArray("/api/withdraws/ongoing") << QByteArray() << QByteArray() << withdraw
        << QStringLiteral("status=200 bytes=%1").arg(qstrlen(kWithdraw));
    QTest::newRow("searchWithdraws")
        << QByteArray("POST") << QByteArray("/api/withdraws/search") << QByteArray()
        << QByteArray(
               R"({"page":1,"size":20,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
               R"("sortDirection":null,"userId":null,"withdrawId":null,"status":"PENDING_REVIEW","protocol":null,)"
               R"("currency":null,"toAddress":null,"txHash":null})")
        << QByteArray(R"({"totalElements":1,"content":[)") + withdraw + "]}"
        << "total=1 items=1 [" + withdrawResult + "]";
    QTest::newRow("completeWithdraw") << QByteArray("POST") << QByteArray("/api/withdraws/W2001/complete")
                                      << QByteArray("txHash=0xdef") << QByteArray() << withdraw << withdrawResult;
    QTest::newRow("failWithdraw") << QByteArray("POST") << QByteArray("/api/withdraws/W2001/fail")
                                  << QByteArray("remark=address+blocked") << QByteArray() << withdraw << withdrawResult;
    // The user's own listing has a much shorter body than the administrator's search further down,
    // with the token first. Both receive the same page, so they differ in the request alone.
    QTest::newRow("getTransactionList") << QByteArray("POST") << QByteArray("/api/transactions/list") << QByteArray()
                                        << QByteArray(
                                               R"({"token":"USDT","page":1,"size":10,"startDate":null,"endDate":null})")
                                        << transactions << "total=1 items=1 [" + transactionResult + "]";
    QTest::newRow("getTransactionById") << QByteArray("GET") << QByteArray("/api/transactions/42") << QByteArray()
                                        << QByteArray() << QByteArray(kTransaction) << transactionResult;
    QTest::newRow("getTransactionListByAdmin")
        << QByteArray("POST") << QByteArray("/api/transactions/admin/search") << QByteArray()
        << QByteArray(R"({"page":1,"size":20,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"userId":null,"token":"USDT","transactionType":null,"status":null})")
        << transactions << "total=1 items=1 [" + transactionResult + "]";
    // The "add" key comes last and is null, because the invoker gives the direction through
    // "operation". The reply is the shared commission transaction, so the printed result does not
    // reflect the 5.5 that was sent.
    QTest::newRow("manualAdjustByAdmin")
        << QByteArray("POST") << QByteArray("/api/transactions/admin/manual-adjust") << QByteArray()
        << QByteArray(R"({"userId":7,"amount":5.5,"operation":"SUBTRACT","token":"USDT","remark":"duplicate credit",)"
                      R"("add":null})")
        << QByteArray(kTransaction) << transactionResult;
}

void TestWalletApi::defaultApi()
{
    runEndpointRow();
}

void TestWalletApi::coldWalletApi_data()
{
    addEndpointColumns();
    // The wallet fixture is spliced in unquoted as the value of data, and the closing brace ends
    // the envelope. The row for the page closes with "]}}" instead: list, page, envelope.
    const QByteArray wallet = QByteArray(R"({"success":true,"code":"200","data":)") + kColdWallet + "}";
    const QString walletResult = "success=true 42 TCold1 IN_USE trx=12.5 usdt=0 by ops";
    QTest::newRow("createColdWallet") << QByteArray("POST") << QByteArray("/api/cold-wallet") << QByteArray()
                                      << QByteArray(R"({"address":"TNew1","protocolEnum":"TRC20"})") << wallet
                                      << walletResult;
    QTest::newRow("deleteColdWallet") << QByteArray("DELETE") << QByteArray("/api/cold-wallet/42") << QByteArray()
                                      << QByteArray() << QByteArray(R"({"success":true,"data":"deleted"})")
                                      << "success=true data=deleted";
    QTest::newRow("getColdWallets") << QByteArray("GET") << QByteArray("/api/cold-wallet")
                                    << QByteArray("page=1&size=10") << QByteArray()
                                    << QByteArray(R"({"success":true,"data":{"totalElements":1,"content":[)")
                                           + kColdWallet + "]}}"
                                    << "success=true total=1 items=1 [42 TCold1 IN_USE trx=12.5 usdt=0 by ops]";
    // A POST without a body: the wallet to release is named by the path alone. The canned answer
    // still says IN_USE, since the server replies with the fixture and keeps no state.
    QTest::newRow("releaseColdWallet") << QByteArray("POST") << QByteArray("/api/cold-wallet/42/release")
                                       << QByteArray() << QByteArray() << wallet << walletResult;
}

void TestWalletApi::coldWalletApi()
{
    runEndpointRow();
}

void TestWalletApi::stakingApi_data()
{
    addEndpointColumns();
    const QByteArray staking = kStaking;
    // The quoted amount "100.5" prints bare, and the settle date has no "Z" because a day without
    // a zone is not UTC.
    const QString stakingResult = "S1 100.5 STAKING settled=2024-05-02 00:00:00.000";
    QTest::newRow("applyStaking") << QByteArray("POST") << QByteArray("/api/staking/apply") << QByteArray()
                                  << QByteArray(R"({"amount":100.5})") << staking << stakingResult;
    // The reply is a bare array, not a page, so the result has a count of items and no total.
    QTest::newRow("getActiveStakings") << QByteArray("GET") << QByteArray("/api/staking/active") << QByteArray()
                                       << QByteArray() << "[" + staking + "]"
                                       << "items=1 [" + stakingResult + "]";
    // The staking id goes into the query here, while the withdrawal and deposit actions put their
    // id into the path.
    QTest::newRow("unfreezeStaking") << QByteArray("POST") << QByteArray("/api/staking/unfreeze")
                                     << QByteArray("stakingId=S1") << QByteArray() << staking << stakingResult;
    // This page comes without totalElements. The missing total must print as null and not as 0,
    // and the items are read all the same.
    QTest::newRow("searchStakings")
        << QByteArray("POST") << QByteArray("/api/staking/search") << QByteArray()
        << QByteArray(R"({"page":1,"size":10,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"userId":null,"stakingId":null,"status":null,"currency":null})")
        << R"({"content":[)" + staking + "]}"
        << "total=null items=1 [" + stakingResult + "]";
}

void TestWalletApi::stakingApi()
{
    runEndpointRow();
}

void TestWalletApi::adminStakingApi_data()
{
    addEndpointColumns();
    // The rate is quoted and the minimum is a bare number. effectiveFrom and updatedAt are
    // missing, which is allowed, and they print as null in the record's text form below.
    const QByteArray config = R"({"annualInterestRate":"5","minStakingAmount":10.5,"isActive":true})";
    const QString configResult = "StakingConfigDTO[annualInterestRate=5, minStakingAmount=10.5, isActive=true, "
                                 "effectiveFrom=null, updatedAt=null]";
    // The invoker passes no formatter for this endpoint, so the expected text is the record's own
    // text form and fixes its member names and order.
    QTest::newRow("getConfig") << QByteArray("GET") << QByteArray("/api/admin/staking/config") << QByteArray()
                               << QByteArray() << config << configResult;
    QTest::newRow("updateStakingConfig") << QByteArray("PUT") << QByteArray("/api/admin/staking/config") << QByteArray()
                                         << QByteArray(
                                                R"({"annualInterestRate":5,"minStakingAmount":10.5,"remark":null})")
                                         << config << configResult;
    // The only staking endpoint with both a body and a query.
    QTest::newRow("getInterestRecords")
        << QByteArray("POST") << QByteArray("/api/admin/staking/interest-records") << QByteArray("page=1&size=10")
        << QByteArray(R"({"page":null,"size":null,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"userId":7,"stakingId":null})")
        << QByteArray(R"({"totalElements":1,"content":[{"transactionId":88,"userId":7,"stakingId":"S1",)"
                      R"("interestAmount":"0.27","settleDate":"2024-05-02"}]})")
        << "total=1 items=1 [88 0.27 2024-05-02 00:00:00.000]";
    // details holds one object and the stray text "x"; just the object is kept. The count of 2 is
    // the server's own figure and is not recomputed from the single remaining detail.
    QTest::newRow("getNextInterestEstimate")
        << QByteArray("GET") << QByteArray("/api/admin/staking/next-interest-estimate") << QByteArray() << QByteArray()
        << QByteArray(R"({"estimatedStakingCount":2,"totalEstimatedInterest":"0.5",)"
                      R"("details":[{"stakingId":"S1","userId":7,"stakingAmount":100,"estimatedInterest":0.25},"x"]})")
        << "count=2 total=0.5 details=[StakingInterestDetail[stakingId=S1, userId=7, stakingAmount=100, "
           "estimatedInterest=0.25]]";
}

void TestWalletApi::adminStakingApi()
{
    runEndpointRow();
}

void TestWalletApi::adminExchangeRateRangeApi_data()
{
    addEndpointColumns();
    // Read with POST and no body; a status outside the list leaves only that field out.
    QTest::newRow("getAllRanges")
        << QByteArray("POST") << QByteArray("/api/admin/exchange-rate-range/all") << QByteArray() << QByteArray()
        << QByteArray(R"([{"id":1,"currency":"TWD","minRate":"31.25","maxRate":33,"status":"ACTIVE"},)"
                      R"({"id":2,"currency":"JPY","status":"DISABLED"}])")
        << "items=2 [TWD 31.25-33 ACTIVE] [JPY null-null null]";
}

void TestWalletApi::adminExchangeRateRangeApi()
{
    runEndpointRow();
}

void TestWalletApi::bettingMarketsApi_data()
{
    addEndpointColumns();
    const QByteArray market = kMarket;
    // The expected text for kMarket: the loose 7 in its options is gone, and the option without
    // odds shows "4:null".
    const QString marketResult = "9 BINARY OPEN pool=1500.25 options=3:1.8 4:null";
    const QByteArray page = R"({"totalElements":1,"content":[)" + market + "]}";
    QTest::newRow("searchMarkets")
        << QByteArray("POST") << QByteArray("/api/markets/search") << QByteArray()
        << QByteArray(R"({"page":0,"size":20,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"status":null,"category":null,"featured":null})")
        << page << "total=1 items=1 [" + marketResult + "]";
    QTest::newRow("getActiveMarkets") << QByteArray("GET") << QByteArray("/api/markets/active")
                                      << QByteArray("page=0&size=50") << QByteArray() << page
                                      << "total=1 items=1 [" + marketResult + "]";
    QTest::newRow("getMarket") << QByteArray("GET") << QByteArray("/api/markets/9") << QByteArray() << QByteArray()
                               << market << marketResult;
    // The reply has a JSON body, but this endpoint returns no record, so the body is left
    // undecoded and the outcome is "done".
    QTest::newRow("closeMarket") << QByteArray("PUT") << QByteArray("/api/markets/9/close") << QByteArray()
                                 << QByteArray() << QByteArray(R"({"ignored":1})") << "done";
    // An empty reply is enough for success here. The optional resolutionSource is unset and
    // appears as null in the request.
    QTest::newRow("resolveMarket") << QByteArray("POST") << QByteArray("/api/markets/9/resolve") << QByteArray()
                                   << QByteArray(R"({"winningOptionId":3,"resolutionSource":null})") << QByteArray()
                                   << "done";
    // The reason is a query item with its blank written as "+", and the POST itself has no body.
    QTest::newRow("cancelMarket") << QByteArray("POST") << QByteArray("/api/markets/9/cancel")
                                  << QByteArray("reason=event+void") << QByteArray() << QByteArray() << "done";
}

void TestWalletApi::bettingMarketsApi()
{
    runEndpointRow();
}

void TestWalletApi::bettingApi_data()
{
    addEndpointColumns();
    const QByteArray bets = QByteArray(R"({"totalElements":1,"content":[)") + kBet + "]}";
    const QString betResult = "5 on 9/3 bet=10 paid=18 WON";
    // The path ends in the market id 7 that the invoker passed, while the returned bet belongs to
    // market 9. The reply is canned, so the two numbers need not agree.
    QTest::newRow("getMarketBets") << QByteArray("GET") << QByteArray("/api/bets/market/7")
                                   << QByteArray("page=2&size=10") << QByteArray() << bets
                                   << "total=1 items=1 [" + betResult + "]";
    // The status goes first, before the paging.
    QTest::newRow("getMyBets") << QByteArray("GET") << QByteArray("/api/bets/my")
                               << QByteArray("status=WON&page=0&size=100") << QByteArray() << bets
                               << "total=1 items=1 [" + betResult + "]";
    QTest::newRow("placeBet") << QByteArray("POST") << QByteArray("/api/bets") << QByteArray()
                              << QByteArray(R"({"marketId":9,"optionId":3,"betAmount":10})") << QByteArray(kBet)
                              << betResult;
}

void TestWalletApi::bettingApi()
{
    runEndpointRow();
}

void TestWalletApi::slotApi_data()
{
    addEndpointColumns();
    const QByteArray paytable = kSlotPaytable;
    // "96.50" and "0.001" keep the digits they came with. An amount would have been normalised, as
    // "12.50" becomes 12.5, so the expected text also shows that these two members are held as
    // text.
    QTest::newRow("getMemberOddsTable")
        << QByteArray("GET") << QByteArray("/api/slot/rtp") << QByteArray("gameId=lantern_reel") << QByteArray()
        << QByteArray(R"({"totalCombinations":1000,"totalRtpPct":"96.50",)"
                      R"("entries":[{"symbolId":1,"combo":"apple x3","multiplier":50,"probability":"0.001"}]})")
        << "SlotMemberOddsResponse[totalCombinations=1000, totalRtpPct=96.50, entries=[SlotMemberOddsEntry[symbolId=1, "
           "combo=apple x3, multiplier=50, probability=0.001]]]";
    QTest::newRow("getPaytable") << QByteArray("GET") << QByteArray("/api/slot/paytable/lantern_reel") << QByteArray()
                                 << QByteArray() << paytable << "lantern_reel v4 apple=50 rtp=96.5 by ops";
    // The keys must appear in the record's own order, and there are no nulls because all twelve
    // members are set. The reply is the stored table, of which just the version is printed.
    QTest::newRow("savePaytable")
        << QByteArray("POST") << QByteArray("/api/slot/paytable/lantern_reel") << QByteArray()
        << QByteArray(
               R"({"multApple":50,"multCherry":30,"multSeven":25,"multLemon":20,"multBar":15,"multGrape":12,)"
               R"("multHeart":10,"multBell":8,"multWatermelon":5,"consoleWatermelon":2,"consoleGrape":1,"wildTwoMin":3})")
        << paytable << "v4";
    // Without a game id only the range travels, each end as its UTC text.
    QTest::newRow("getRevenue") << QByteArray("GET") << QByteArray("/api/slot/revenue")
                                << QByteArray(
                                       "startTime=2024-05-01T00%3A00%3A00.000Z&endTime=2024-05-02T00%3A00%3A00.000Z")
                                << QByteArray() << "[" + QByteArray(kRevenue) + "]"
                                << "items=1 [lantern_reel rounds=100 bet=500 paid=480.5 rtp=96.1]";
    // The range is encoded as in the row above, with each colon as %3A, but gameId comes before
    // it. The result reads other members of the same revenue record: version 4 and the gross
    // figure 19.5.
    QTest::newRow("getRevenueByVersion")
        << QByteArray("GET") << QByteArray("/api/slot/revenue/by-version")
        << QByteArray("gameId=lantern_reel&startTime=2024-05-01T00%3A00%3A00.000Z&endTime=2024-05-02T00%3A00%3A00.000Z")
        << QByteArray() << "[" + QByteArray(kRevenue) + "]"
        << "items=1 [v4 gross=19.5]";
}

void TestWalletApi::slotApi()
{
    runEndpointRow();
}

void TestWalletApi::tgApi_data()
{
    addEndpointColumns();
    const QByteArray activity = kWalletApiActivity;
    // ENDED comes through unchanged, although it is not a value that the activity requests can
    // send; the reply record keeps the status as text.
    const QString activityResult = "42 Dice night bet=12.5 ENDED";
    // Times are written with three digits of milliseconds and "Z", even where these are zero. The
    // four unset members keep their places in the key order as null.
    QTest::newRow("createActivity")
        << QByteArray("POST") << QByteArray("/api/tg-game/activity") << QByteArray()
        << QByteArray(R"({"name":"Dice night","groupId":null,"startTime":"2024-05-01T08:00:00.000Z",)"
                      R"("endTime":"2024-05-01T10:00:00.000Z","betAmount":12.5,"status":null,"gameType":null,)"
                      R"("handicapType":null})")
        << activity << activityResult;
    QTest::newRow("searchActivities")
        << QByteArray("POST") << QByteArray("/api/tg-game/activity/search") << QByteArray()
        << QByteArray(
               R"({"page":1,"size":10,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
               R"("sortDirection":null,"name":null,"groupId":null,"status":null,"gameType":"DICE","handicapType":null})")
        << R"({"totalElements":1,"content":[)" + activity + "]}"
        << "total=1 items=1 [" + activityResult + "]";
    QTest::newRow("updateActivity")
        << QByteArray("PUT") << QByteArray("/api/tg-game/activity/42") << QByteArray()
        << QByteArray(R"({"name":"Dice night 2","groupId":null,"startTime":null,"endTime":null,"betAmount":null,)"
                      R"("status":null,"gameType":null,"handicapType":null})")
        << activity << activityResult;
    // The one PATCH among these endpoints. It has neither query nor body: the activity id in the
    // path says everything.
    QTest::newRow("finishActivity") << QByteArray("PATCH") << QByteArray("/api/tg-game/activity/42/finish")
                                    << QByteArray() << QByteArray() << activity << activityResult;
    QTest::newRow("getActivityStatistics")
        << QByteArray("GET") << QByteArray("/api/tg-game/activity/42/stat") << QByteArray() << QByteArray()
        << QByteArray(R"({"totalBet":"120","totalWin":80.5,"profit":"39.5","totalPlayers":6})")
        << "ActivityStatDTO[totalBet=120, totalWin=80.5, profit=39.5, totalPlayers=6]";
    QTest::newRow("getPaytableByGameAndHandicap")
        << QByteArray("GET") << QByteArray("/api/tg-game/paytable") << QByteArray("gameType=DICE&handicapType=VIP")
        << QByteArray() << QByteArray(kPaytableWithRtp) << "DICE/VIP rtp=96.5 entries=6x5.5";
    // The request writes the multiplier as the number 5.5, while the fixture sends it back quoted;
    // both forms stand for the same amount. "status":1 is the default of an entry, not something
    // the invoker set.
    QTest::newRow("batchUpdatePaytable")
        << QByteArray("PUT") << QByteArray("/api/tg-game/paytable/batch") << QByteArray()
        << QByteArray(R"({"gameType":"DICE","handicapType":"VIP",)"
                      R"("entries":[{"diceValue":6,"multiplier":5.5,"description":null,"status":1}]})")
        << QByteArray(kPaytableWithRtp) << "DICE/VIP rtp=96.5 entries=6x5.5";
    // "settled" is in lower case and prints as it came, so a round's status is not checked against
    // a list of upper-case texts. The win of 0 has to show as 0, not as null.
    QTest::newRow("getPlayerRounds")
        << QByteArray("GET") << QByteArray("/api/tg-game/rounds") << QByteArray("userId=5&page=1&size=10")
        << QByteArray()
        << QByteArray(R"({"totalElements":1,"content":[{"id":77,"diceValue":4,"betAmount":"10","winAmount":0,)"
                      R"("status":"settled","createdAt":"2024-05-01T08:00:00Z"}]})")
        << "total=1 items=1 [77 10/0 settled]";
}

void TestWalletApi::tgApi()
{
    runEndpointRow();
}

// ---- endpoint behaviour --------------------------------------------------------------------------------------

void TestWalletApi::statusHandling()
{
    DefaultApi api(*m_client);
    // No pending deposit: 204, or 200 with an empty body, is no value and no failure.
    m_server->on("GET", "/api/recharge/pending", CannedReply{.status = 204, .body = kRecharge});
    // The canned 204 is given a complete deposit as its body, and still no deposit comes out: the
    // status alone decides that there is no value.
    auto pending = runTask(api.getPendingRecharge());
    QVERIFY2(pending.ok(), qPrintable(pending.errorText()));
    // There are two levels here. The outcome's value exists because the call succeeded, and the
    // optional inside it is empty because nothing was pending. Testing the outer level alone would
    // miss the difference.
    QVERIFY(!pending.value->has_value());
    m_server->on("GET", "/api/staking/active", CannedReply{.status = 200, .body = ""});
    auto active = runTask(StakingApi(*m_client).getActiveStakings());
    QVERIFY(active.ok());
    QVERIFY(!active.value->has_value());
    m_server->onJson("GET", "/api/staking/active", "[]");
    // An empty array is a real answer: the list is present and has no items. The empty body above
    // gave no list at all, so callers must tell "no value" from "size 0".
    active = runTask(StakingApi(*m_client).getActiveStakings());
    QVERIFY(active.ok());
    QCOMPARE(active.value->value().size(), 0);

    // A failure carries the status and the body text.
    m_server->on("POST", "/api/recharge",
                 CannedReply{.status = 409, .body = R"({"message":"pending deposit exists"})"});
    // The protocol is not set, which makes no difference here: the server gives its canned 409
    // without judging the request.
    auto created = runTask(api.createRecharge(CreateRechargeParam{.amount = Number(10.0), .currency = "USDT"}));
    QVERIFY(created.failedWith<ApiException>());
    QCOMPARE(created.errorAs<ApiException>()->code(), 409);
    // The message is the raw body text, braces and quotes included. The client does not pick out
    // the "message" member, so a caller who wants it must parse the text.
    QCOMPARE(created.errorAs<ApiException>()->message(), QStringLiteral(R"({"message":"pending deposit exists"})"));
    m_server->on("PUT", "/api/markets/9/close", CannedReply{.status = 404, .body = "no market"});
    // An endpoint without a result checks the status as well: a 404 must not pass as "done" just
    // because there is nothing to decode.
    auto closed = runTask(BettingMarketsApi(*m_client).closeMarket(9));
    QVERIFY(closed.failedWith<ApiException>());
    QCOMPARE(closed.errorAs<ApiException>()->code(), 404);
    QCOMPARE(closed.errorAs<ApiException>()->message(), QStringLiteral("no market"));
}

void TestWalletApi::undecodableAnswers()
{
    DefaultApi api(*m_client);
    // A missing required amount: ApiException 500, the number failure inside.
    m_server->onJson("GET", "/api/transactions/42",
                     R"({"id":42,"userId":7,"currency":"USDT","type":"BET",)"
                     R"("beforeAmount":1,"afterAmount":0})");
    // The reply lacks "amount", and the HTTP status was fine. The 500 in the code below is
    // therefore produced by the client for a failed decoding and must not be taken for a status
    // sent by the server.
    auto tx = runTask(api.getTransactionById(42));
    QVERIFY(tx.failedWith<ApiException>());
    QCOMPARE(tx.errorAs<ApiException>()->code(), 500);
    QCOMPARE(tx.errorAs<ApiException>()->message(), QStringLiteral("Exception during deserialization."));
    // "NaN" is no amount, through an endpoint too.
    m_server->onJson("GET", "/api/transactions/42",
                     R"({"id":42,"userId":7,"currency":"USDT","type":"BET",)"
                     R"("beforeAmount":1,"afterAmount":0,"amount":"NaN"})");
    tx = runTask(api.getTransactionById(42));
    QVERIFY(tx.failedWith<ApiException>());
    QCOMPARE(tx.errorAs<ApiException>()->code(), 500);
    // A missing required text, or a state outside the list: a decoding error that is not ApiException.
    m_server->onJson("POST", "/api/withdraws/W1/complete",
                     R"({"id":"W1","userId":7,"amount":1,"fee":0,"currency":"USDT","protocolEnum":"TRC20",)"
                     R"("status":"COMPLETED","createdAt":0,"updatedAt":0})");
    // "toAddress" is missing from this reply. A required text gives NullCheckError without the
    // ApiException wrapper, so a caller that catches ApiException alone would let this one
    // through.
    auto done = runTask(api.completeWithdraw("W1", "0x1"));
    QVERIFY(done.failedWith<NullCheckError>());
    m_server->onJson("POST", "/api/withdraws/W1/complete",
                     R"({"id":"W1","userId":7,"amount":1,"fee":0,"currency":"USDT","protocolEnum":"TRC20",)"
                     R"("toAddress":"T","status":"SHIPPED","createdAt":0,"updatedAt":0})");
    // The address is now present but the status is SHIPPED. A text outside the list counts as
    // absent, and absence of a required status is the same NullCheckError as before.
    done = runTask(api.completeWithdraw("W1", "0x1"));
    QVERIFY(done.failedWith<NullCheckError>());
    // A record answer that is no object; a list answer that is no array.
    m_server->onJson("GET", "/api/markets/9", "[1]");
    QVERIFY(runTask(BettingMarketsApi(*m_client).getMarket(9)).failedWith<TypeError>());
    m_server->onJson("POST", "/api/admin/exchange-rate-range/all", R"({"content":[]})");
    // The reply has the shape of a page, while the endpoint expects a bare array. That fails as
    // ApiException 500 with a message of its own, unlike a single record of the wrong shape, which
    // is a TypeError.
    auto ranges = runTask(AdminExchangeRateRangeApi(*m_client).getAllRanges());
    QVERIFY(ranges.failedWith<ApiException>());
    QCOMPARE(ranges.errorAs<ApiException>()->code(), 500);
    QCOMPARE(ranges.errorAs<ApiException>()->message(),
             QStringLiteral("Could not find a suitable class for deserialization"));
    // A malformed body is a format failure, not an ApiException.
    m_server->onJson("GET", "/api/admin/staking/config", "{\"isActive\":");
    auto config = runTask(AdminStakingApi(*m_client).getConfig());
    QVERIFY(config.failed());
    // The body breaks off after a colon. This check does not name the kind of failure; it just
    // makes sure that it is not reported as an ApiException.
    QVERIFY(!config.failedWith<ApiException>());
}

void TestWalletApi::pathAndQueryEncoding()
{
    // A slash stays inside its one segment; a blank in a query becomes "+".
    m_server->onJson("POST", "/api/recharge/R%2F1%20x/cancel", kRecharge);
    QVERIFY(runTask(DefaultApi(*m_client).cancelRecharge("R/1 x")).ok());
    // In a path the slash becomes %2F and the blank %20. Left raw, the slash would split "R/1 x"
    // into two segments and address a different route.
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/recharge/R%2F1%20x/cancel"));
    // The remark was left out, so no query may be present, not even an empty "remark=".
    QVERIFY(!m_server->lastRequest().hasQuery);
    m_server->onJson("GET", "/api/slot/paytable/a%2Fb", kSlotPaytable);
    QVERIFY(runTask(SlotApi(*m_client).getPaytable("a/b")).ok());
    m_server->on("POST", "/api/markets/9/cancel", CannedReply{.status = 200});
    QVERIFY(runTask(BettingMarketsApi(*m_client).cancelMarket(9, QString::fromUtf8("作廢 a&b=c"))).ok());
    // Each Chinese character becomes its three UTF-8 bytes in percent form. "&" and "=" must be
    // escaped as %26 and %3D, as otherwise the server would see a second item named "b" in the
    // query.
    QCOMPARE(m_server->lastRequest().query, QByteArray("reason=%E4%BD%9C%E5%BB%A2+a%26b%3Dc"));
    // A local time travels as its UTC text.
    m_server->onJson("GET", "/api/slot/revenue", "[]");
    // The start is given as 08:00 local time. Taipei is eight hours ahead, so the query must say
    // 00:00 UTC, the same text that utc(2024, 5, 1) gives in the revenue rows.
    QVERIFY(runTask(SlotApi(*m_client).getRevenue(WireDateTime::fromFields(2024, 5, 1, 8), utc(2024, 5, 2))).ok());
    QCOMPARE(m_server->lastRequest().query,
             QByteArray("startTime=2024-05-01T00%3A00%3A00.000Z&endTime=2024-05-02T00%3A00%3A00.000Z"));
}

// ---- record quirks --------------------------------------------------------------------------------------------

void TestWalletApi::registryKnowsEveryRecord()
{
    const QStringList names = registeredRecordNames();
    int n = 0;
    for (const char *name : kWalletApiRecordNames) {
        // The record's name is passed as the failure message, since the loop stops at the first
        // missing one and the line number alone would not say which it was.
        QVERIFY2(names.contains(QLatin1String(name)), name);
        QVERIFY2(findRecordDecoder(QString::fromLatin1(name)) != nullptr, name);
        ++n;
    }
    // Guards the list itself: adding or dropping a name above means changing this number as well.
    // A record that is registered but not listed is not noticed here.
    QCOMPARE(n, 72);
    // Shared value lists are no records.
    QVERIFY(!names.contains(QStringLiteral("WalletChainProtocol")));
    // Records that no endpoint carries decode by name.
    const std::any decoded = ApiClient::fromJson(parse(R"({"chain":"TRON","source":"OFAC","severity":"HIGH"})"),
                                                 QStringLiteral("SanctionBlacklistAddress"));
    // The pointer form of any_cast gives null when the stored type differs, instead of throwing,
    // so a wrong type shows up as a failed check.
    const auto *entry = std::any_cast<SanctionBlacklistAddress>(&decoded);
    QVERIFY(entry);
    QCOMPARE(entry->source_,
             std::optional(SanctionBlacklistAddressSource_Enum(SanctionBlacklistAddressSource_Enum::OFAC)));
}

void TestWalletApi::vocabularies_data()
{
    // texts is what the enumeration reports about itself, and expected is the hand-written list.
    // Both are ordered lists, so a changed order fails just as a missing or additional text does.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");
    // The deposit list has no CANCELLED, unlike the one for withdrawals below. The required-field
    // rows build on this: a deposit with that status does not read.
    const QStringList recharge = {"PENDING", "COMPLETED", "EXPIRED", "FAILED", "unknown_default_open_api"};
    const QStringList chain = {"TRC20", "ERC20", "BEP20", "unknown_default_open_api"};
    const QStringList withdraw = {"PENDING",   "PENDING_REVIEW", "PROCESSING", "COMPLETED",
                                  "CANCELLED", "FAILED",         "REJECTED",   "unknown_default_open_api"};
    const QStringList staking = {"STAKING", "COMPLETED", "unknown_default_open_api"};
    const QStringList range = {"ACTIVE", "PENDING", "APPROVED", "REJECTED", "unknown_default_open_api"};
    const QStringList marketType = {"BINARY", "MULTIPLE_CHOICE", "unknown_default_open_api"};
    const QStringList marketState = {"OPEN", "CLOSED", "RESOLVED", "CANCELLED", "unknown_default_open_api"};
    const QStringList game = {
        "SLOT_MACHINE", "DICE", "DARTS", "BASKETBALL", "FOOTBALL", "BOWLING", "unknown_default_open_api"};
    const QStringList handicap = {"STANDARD", "HIGH_ROLLER", "PROMOTIONAL", "VIP", "unknown_default_open_api"};
    // These are the states an activity request can name. The reply fixture says ENDED, which is
    // absent here, so the reply's status cannot be typed by this list.
    const QStringList activity = {"PENDING", "RUNNING", "FINISHED", "unknown_default_open_api"};
// #E turns the type's name into the row name, so a failure names the enumeration. Lists written in
// place are wrapped in QStringList({...}), because the preprocessor would otherwise split the
// macro's arguments at their commas.
#define ROW(E, list) QTest::newRow(#E) << wireTexts<E>() << (list)
    ROW(RechargeStatusEnum, recharge);
    ROW(RechargeResponseStatusEnum, recharge);
    ROW(RechargeSearchParamStatusEnum, recharge);
    ROW(RechargeProtocolEnumEnum, chain);
    ROW(RechargeResponseProtocolEnum, chain);
    ROW(RechargeSearchParamProtocolEnum, chain);
    ROW(CreateRechargeParamProtocolEnumEnum, chain);
    ROW(WithdrawStatusEnum, withdraw);
    ROW(WithdrawSearchParamStatusEnum, withdraw);
    ROW(WithdrawProtocolEnumEnum, chain);
    ROW(CreateWithdrawParamProtocolEnumEnum, chain);
    ROW(WithdrawSearchParamProtocolEnum, chain);
    ROW(TransactionTypeEnum,
        QStringList({"DEPOSIT", "WITHDRAW", "PAYMENT", "RECEIVE", "REFUND", "STAKING", "UNSTAKING", "INTEREST",
                     "MARKET_CREATION", "BET", "BET_WIN", "BET_REFUND", "SLOT_BET", "SLOT_WIN", "PARTNER_COMMISSION",
                     "MANUAL_ADJUST", "unknown_default_open_api"}));
    ROW(WalletSafetySummaryResponseSeverityEnum,
        QStringList({"HIDDEN", "INFO", "WARNING", "CRITICAL", "unknown_default_open_api"}));
    ROW(WalletSafetySummaryResponseContextEnum, QStringList({"WALLET", "WITHDRAW", "unknown_default_open_api"}));
    ROW(SanctionBlacklistAddressChainEnum, QStringList({"TRON", "ETH", "BSC", "unknown_default_open_api"}));
    ROW(SanctionBlacklistAddressSource_Enum,
        QStringList({"OFAC", "CHAINALYSIS", "INTERNAL", "USER_REPORT", "unknown_default_open_api"}));
    ROW(ColdWalletProtocolEnumEnum, chain);
    ROW(CreateColdWalletParamProtocolEnumEnum, chain);
    ROW(ColdWalletStatusEnum, QStringList({"AVAILABLE", "IN_USE", "FROZEN", "unknown_default_open_api"}));
    ROW(StakingStatusEnum, staking);
    ROW(StakingSearchParamStatusEnum, staking);
    ROW(ExchangeRateRangeStatusEnum, range);
    ROW(ExchangeRateRangeSuggestionDTOStatusEnum, range);
    ROW(MarketResponseTypeEnum, marketType);
    ROW(CreateMarketRequestTypeEnum, marketType);
    ROW(MarketResponseStatusEnum, marketState);
    ROW(MarketSearchRequestStatusEnum, marketState);
    ROW(BetResponseStatusEnum, QStringList({"ACTIVE", "WON", "LOST", "REFUNDED", "unknown_default_open_api"}));
    ROW(SlotSpinRequestModeEnum, QStringList({"REAL", "DEMO", "unknown_default_open_api"}));
    ROW(ActivitySearchParamGameTypeEnum, game);
    ROW(CreateActivityRequestGameTypeEnum, game);
    ROW(UpdateActivityRequestGameTypeEnum, game);
    ROW(PaytableDTOGameTypeEnum, game);
    ROW(PaytableWithRtpDTOGameTypeEnum, game);
    ROW(BatchUpdatePaytableRequestGameTypeEnum, game);
    ROW(ActivitySearchParamHandicapTypeEnum, handicap);
    ROW(CreateActivityRequestHandicapTypeEnum, handicap);
    ROW(UpdateActivityRequestHandicapTypeEnum, handicap);
    ROW(PaytableDTOHandicapTypeEnum, handicap);
    ROW(PaytableWithRtpDTOHandicapTypeEnum, handicap);
    ROW(BatchUpdatePaytableRequestHandicapTypeEnum, handicap);
    ROW(ActivitySearchParamStatusEnum, activity);
    ROW(CreateActivityRequestStatusEnum, activity);
    ROW(UpdateActivityRequestStatusEnum, activity);
#undef ROW
}

void TestWalletApi::vocabularies()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    QCOMPARE(texts, expected);
    // Exact texts only; the transformer is the vocabulary's decoder.
    QVERIFY(!WithdrawStatusEnum::fromJson(Json("pending")));
    // The checks from here on do not use the row's data and are repeated for each row. A value of
    // another JSON type gives no value and does not throw; it is the record around it that turns
    // absence into a failure.
    QVERIFY(!WithdrawStatusEnum::fromJson(Json(3)));
    QCOMPARE(WithdrawStatusEnumTypeTransformer::decode(Json("REJECTED")),
             std::optional(WithdrawStatusEnum(WithdrawStatusEnum::REJECTED)));
    // The catch-all is an ordinary member with a wire text of its own. Other unknown texts are not
    // mapped to it: "ON_HOLD" gives nothing, while this exact text reads as the member.
    QCOMPARE(TransactionTypeEnum::fromJson(Json("unknown_default_open_api")),
             std::optional(TransactionTypeEnum(TransactionTypeEnum::unknown_default_open_api)));
}

void TestWalletApi::requiredFields_data()
{
    // type is the name given to the decoder, and outcome is one of the texts made by
    // decodeOutcome(). Required amounts fail as "ApiException 500" and other required members as
    // "NullCheckError", so moving a member from one kind to the other changes its row.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("outcome");
    // A withdrawal left open after a trailing comma, with all required members except the status.
    // The first three rows add that member and the closing brace, so the status is the sole
    // difference between them.
    const QByteArray withdraw = R"({"id":"W1","userId":7,"amount":1,"fee":0,"currency":"USDT","protocolEnum":"TRC20",)"
                                R"("toAddress":"T","createdAt":0,"updatedAt":0,)";
    QTest::newRow("Withdraw PENDING_REVIEW") << "Withdraw" << withdraw + R"("status":"PENDING_REVIEW"})"
                                             << "reads";
    QTest::newRow("Withdraw status outside") << "Withdraw" << withdraw + R"("status":"ON_HOLD"})"
                                             << "NullCheckError";
    QTest::newRow("Withdraw status lower case") << "Withdraw" << withdraw + R"("status":"rejected"})"
                                                << "NullCheckError";
    QTest::newRow("Withdraw updatedAt missing")
        << "Withdraw"
        << QByteArray(R"({"id":"W1","userId":7,"amount":1,"fee":0,"currency":"USDT","protocolEnum":"TRC20",)"
                      R"("toAddress":"T","status":"PENDING","createdAt":0})")
        << "NullCheckError";
    // fee is an amount, so its absence is a number failure, which the decoder by name wraps. The
    // row above lacks a time instead and gets the unwrapped NullCheckError.
    QTest::newRow("Withdraw fee missing")
        << "Withdraw"
        << QByteArray(R"({"id":"W1","userId":7,"amount":1,"currency":"USDT","protocolEnum":"TRC20",)"
                      R"("toAddress":"T","status":"PENDING","createdAt":0,"updatedAt":0})")
        << "ApiException 500";
    // The id must be text. The number 1 is not converted to "1"; it counts as missing.
    QTest::newRow("Withdraw id as number") << "Withdraw"
                                           << QByteArray(R"({"id":1,"userId":7,"amount":1,"fee":0,"currency":"USDT",)"
                                                         R"("protocolEnum":"TRC20","toAddress":"T","status":"PENDING",)"
                                                         R"("createdAt":0,"updatedAt":0})")
                                           << "NullCheckError";
    // A deposit may lack its creation time, but not its expireTime. A bet is stricter and fails
    // without createdAt, as a row further down shows.
    QTest::newRow("Recharge without createdAt")
        << "Recharge"
        << QByteArray(R"({"id":"R1","userId":7,"amount":5,"currency":"USDT","status":"EXPIRED","protocolEnum":"BEP20",)"
                      R"("expireTime":"2024-05-01T08:30:00Z"})")
        << "reads";
    QTest::newRow("Recharge CANCELLED")
        << "Recharge"
        << QByteArray(
               R"({"id":"R1","userId":7,"amount":5,"currency":"USDT","status":"CANCELLED","protocolEnum":"TRC20",)"
               R"("expireTime":"2024-05-01T08:30:00Z"})")
        << "NullCheckError";
    // "soon" cannot be read as a time and so counts as absent. Since this time is required, the
    // whole record fails; the same text in an optional time would just leave that field empty.
    QTest::newRow("Recharge expireTime unparsable")
        << "Recharge"
        << QByteArray(R"({"id":"R1","userId":7,"amount":5,"currency":"USDT","status":"PENDING","protocolEnum":"TRC20",)"
                      R"("expireTime":"soon"})")
        << "NullCheckError";
    // Three members have unusable values: two texts outside their lists and a user id given as
    // text. All three are optional here, so they become absent and the record still reads.
    QTest::newRow("RechargeResponse outside texts only absent")
        << "RechargeResponse" << QByteArray(R"({"status":"CANCELLED","protocol":"SOL","userId":"7"})") << "reads";
    QTest::newRow("Transaction type outside") << "Transaction"
                                              << QByteArray(R"({"id":1,"userId":7,"currency":"USDT","type":"AIRDROP",)"
                                                            R"("beforeAmount":0,"afterAmount":1,"amount":1})")
                                              << "NullCheckError";
    QTest::newRow("Transaction amount null") << "Transaction"
                                             << QByteArray(R"({"id":1,"userId":7,"currency":"USDT","type":"BET",)"
                                                           R"("beforeAmount":0,"afterAmount":1,"amount":null})")
                                             << "ApiException 500";
    // An id has to be a JSON integer. 1.0 has the same numeric value, but it is a real number and
    // counts as missing, although amounts accept both forms.
    QTest::newRow("Transaction id as real") << "Transaction"
                                            << QByteArray(R"({"id":1.0,"userId":7,"currency":"USDT","type":"BET",)"
                                                          R"("beforeAmount":0,"afterAmount":1,"amount":1})")
                                            << "NullCheckError";
    QTest::newRow("TransactionListParam token missing")
        << "TransactionListParam" << QByteArray(R"({"page":1})") << "NullCheckError";
    QTest::newRow("ManualAdjustBalanceParam remark missing")
        << "ManualAdjustBalanceParam" << QByteArray(R"({"userId":7,"amount":1,"operation":"ADD"})") << "NullCheckError";
    QTest::newRow("ColdWallet operator missing")
        << "ColdWallet"
        << QByteArray(R"({"id":1,"address":"T","protocolEnum":"TRC20","trxBalance":0,"usdtBalance":0,)"
                      R"("status":"FROZEN","createdAt":0,"updatedAt":0})")
        << "NullCheckError";
    QTest::newRow("Staking PENDING") << "Staking"
                                     << QByteArray(
                                            R"({"id":"S1","userId":7,"amount":1,"currency":"USDT","status":"PENDING",)"
                                            R"("applyTime":0,"startTime":0})")
                                     << "NullCheckError";
    // The catch-all text is a member of the list, so it satisfies a required status, while PENDING
    // in the row above does not.
    QTest::newRow("Staking catch-all")
        << "Staking"
        << QByteArray(R"({"id":"S1","userId":7,"amount":1,"currency":"USDT","status":"unknown_default_open_api",)"
                      R"("applyTime":0,"startTime":0})")
        << "reads";
    QTest::newRow("StakingConfigUpdateParam rate missing")
        << "StakingConfigUpdateParam" << QByteArray(R"({"minStakingAmount":1})") << "ApiException 500";
    QTest::newRow("ExchangeRateRangeUpdateParam currency missing")
        << "ExchangeRateRangeUpdateParam" << QByteArray(R"({"minRate":1,"maxRate":2})") << "NullCheckError";
    QTest::newRow("MarketResponse DRAFT")
        << "MarketResponse" << QByteArray(R"({"id":1,"title":"t","type":"BINARY","status":"DRAFT","creatorId":1})")
        << "NullCheckError";
    QTest::newRow("BetResponse createdAt missing")
        << "BetResponse"
        << QByteArray(R"({"id":1,"userId":7,"marketId":9,"optionId":3,"betAmount":1,"status":"ACTIVE"})")
        << "NullCheckError";
    // The replaced text starts with the comma, so what remains is still valid JSON. The record
    // then fails for the missing member and not for broken syntax.
    QTest::newRow("SlotPaytableConfigResponse updatedBy missing")
        << "SlotPaytableConfigResponse" << QByteArray(kSlotPaytable).replace(R"(,"updatedBy":"ops")", "")
        << "NullCheckError";
    QTest::newRow("SlotRevenueResponse totalBet missing")
        << "SlotRevenueResponse" << QByteArray(kRevenue).replace(R"("totalBet":"500",)", "") << "ApiException 500";
    QTest::newRow("CreateActivityRequest name missing")
        << "CreateActivityRequest" << QByteArray(R"({"startTime":0,"endTime":0,"betAmount":1})") << "NullCheckError";
    QTest::newRow("CreateActivityRequest betAmount missing")
        << "CreateActivityRequest" << QByteArray(R"({"name":"n","startTime":0,"endTime":0})") << "ApiException 500";
    QTest::newRow("ActivitySearchParam game type outside only absent")
        << "ActivitySearchParam" << QByteArray(R"({"gameType":"POKER","status":"unknown_default_open_api"})")
        << "reads";
    // entries is missing altogether and the request still reads, so a missing list is not a
    // missing required member. The catch-all satisfies the required game type.
    QTest::newRow("BatchUpdatePaytableRequest catch-all") << "BatchUpdatePaytableRequest"
                                                          << QByteArray(R"({"gameType":"unknown_default_open_api",)"
                                                                        R"("handicapType":"VIP"})")
                                                          << "reads";
    QTest::newRow("BatchUpdatePaytableRequest game outside")
        << "BatchUpdatePaytableRequest" << QByteArray(R"({"gameType":"POKER","handicapType":"VIP"})")
        << "NullCheckError";
    QTest::newRow("PaytableEntryRequest diceValue missing")
        << "PaytableEntryRequest" << QByteArray(R"({"multiplier":2})") << "NullCheckError";
    QTest::newRow("PaytableEntryRequest multiplier not a number")
        << "PaytableEntryRequest" << QByteArray(R"({"diceValue":1,"multiplier":"high"})") << "ApiException 500";
    // Each member has the wrong type: a text for the flag, a number for the severity and a list
    // for the nested record. None is an amount, so each counts as absent; an unreadable amount
    // would fail the summary, as the rows of amounts() show.
    QTest::newRow("WalletSafetySummaryResponse anything but numbers")
        << "WalletSafetySummaryResponse" << QByteArray(R"({"showReminder":"yes","severity":7,"riskState":[]})")
        << "reads";
    // A list in place of the record is "no value" at this level. The endpoint for a single record
    // turns the same situation into a TypeError, as undecodableAnswers() shows.
    QTest::newRow("not an object") << "Withdraw" << QByteArray("[]") << "no value";
}

void TestWalletApi::requiredFields()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(QString, outcome);
    QCOMPARE(decodeOutcome(type, json), outcome);
}

void TestWalletApi::amounts_data()
{
    QTest::addColumn<QByteArray>("value"); // JSON text of one amount
    QTest::addColumn<QString>("read");     // text form read, or the failure
    QTest::addColumn<bool>("integer");
    // A quoted number is read by value, not kept as text, so the trailing zero is gone: "12.50"
    // reads as 12.5.
    QTest::newRow("text 12.50") << QByteArray(R"("12.50")") << "12.5" << false;
    QTest::newRow("integer 10") << QByteArray("10") << "10" << true;
    // 10.0 stays a real number and prints with its decimal part, while the bare 10 above is an
    // integer and prints as 10. equalityAndHash() shows that the two are equal all the same.
    QTest::newRow("real 10.0") << QByteArray("10.0") << "10.0" << false;
    // Blanks around a quoted number are ignored, so " -12.5 " reads as -12.5.
    QTest::newRow("negative text") << QByteArray(R"(" -12.5 ")") << "-12.5" << false;
    QTest::newRow("integer text") << QByteArray(R"("3")") << "3" << true;
    // An exponent makes the number real even when its value is whole: 1.5e2 is 150.0 and not the
    // integer 150.
    QTest::newRow("exponent") << QByteArray("1.5e2") << "150.0" << false;
    QTest::newRow("NaN") << QByteArray(R"("NaN")") << "ApiException 500" << false;
    QTest::newRow("Infinity") << QByteArray(R"("Infinity")") << "ApiException 500" << false;
    QTest::newRow("-Infinity") << QByteArray(R"("-Infinity")") << "ApiException 500" << false;
    // 1e999 is far beyond the largest double, about 1.8e308. It must be refused like the written
    // infinities and not become one.
    QTest::newRow("overflowing text") << QByteArray(R"("1e999")") << "ApiException 500" << false;
    QTest::newRow("words") << QByteArray(R"("lots")") << "ApiException 500" << false;
    // An empty text is not an absent amount: it fails, even where the amount is optional, while
    // null or a missing key would simply give no value.
    QTest::newRow("empty text") << QByteArray(R"("")") << "ApiException 500" << false;
    QTest::newRow("boolean") << QByteArray("true") << "ApiException 500" << false;
}

void TestWalletApi::amounts()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, read);
    QFETCH(bool, integer);
    // The same amount as a required number, an optional one, and inside a record nested in another.
    const QByteArray withdraw =
        R"({"id":"W1","userId":7,"amount":)" + value
        + R"(,"fee":0,"currency":"USDT","protocolEnum":"TRC20","toAddress":"T","status":"PENDING","createdAt":0,"updatedAt":0})";
    // One value is placed in four records: as a required amount, as an optional one, one level
    // down inside riskState, and as a converted balance. An unreadable number has to fail in all
    // four.
    const QByteArray summary = R"({"amount":)" + value + "}";
    const QByteArray nested = R"({"riskState":{"dailyLimitUsdt":)" + value + "}}";
    const QByteArray conversion = R"({"convertedAmount":)" + value + "}";
    if (read == QLatin1String("ApiException 500")) {
        QCOMPARE(decodeOutcome("Withdraw", withdraw), read);
        QCOMPARE(decodeOutcome("WalletSafetySummaryResponse", summary), read);
        QCOMPARE(decodeOutcome("WalletSafetySummaryResponse", nested), read);
        QCOMPARE(decodeOutcome("BalanceConversion", conversion), read);
        // Nothing below applies to a value that does not read, so for these rows the integer
        // column is never looked at; its false there has no meaning.
        return;
    }
    const auto w = Withdraw::fromJson(Json::parse(withdraw.toStdString()));
    QVERIFY(w);
    QCOMPARE(w->amount.toString(), read);
    // Reading must keep the difference between whole and real numbers: "3" in quotes is still an
    // integer, and 10.0 is not.
    QCOMPARE(w->amount.isInteger(), integer);
    const auto s = WalletSafetySummaryResponse::fromJson(Json::parse(nested.toStdString()));
    QVERIFY(s && s->riskState);
    QCOMPARE(show(s->riskState->dailyLimitUsdt), read);
    // Written back as a JSON number.
    QCOMPARE(w->toJson()["amount"].is_number(), true);
    // The same JSON value read as a required and as an optional amount must give equal numbers, so
    // the two reading paths cannot drift apart.
    QCOMPARE(BalanceConversion::fromJson(Json::parse(conversion.toStdString()))->convertedAmount,
             std::optional(w->amount));
}

void TestWalletApi::runtimeNumberReader()
{
    // "NaN" and "Infinity" are no amounts, for the runtime reader as for the record codec.
    QVERIFY_THROWS_EXCEPTION(FormatException, Number::parse(QStringView(u"NaN")));
    QVERIFY_THROWS_EXCEPTION(FormatException, Number::parse(QStringView(u"-Infinity")));
    const Json nan("NaN");
    // Called directly, the codec throws the FormatException itself. The wrapping into ApiException
    // 500 is added by the decoder by type name, which is why the same text gave another outcome in
    // amounts(). Even the reader for optional amounts throws here and does not return nothing.
    QVERIFY_THROWS_EXCEPTION(FormatException, codec::readNumber(&nan));
    const Json inf("Infinity");
    QVERIFY_THROWS_EXCEPTION(FormatException, codec::requireNumber(&inf));
    // A missing or null optional amount is no value; the summary keeps reading.
    QCOMPARE(WalletSafetySummaryResponse::fromJson(parse(R"({"amount":null})"))->amount, std::optional<Number>());
    QCOMPARE(WalletSafetySummaryResponse::fromJson(parse(R"({"amount":"100.50"})"))->amount,
             std::optional(Number(100.5)));
    // Quoted amounts in the list of suggestions fail it: that list takes JSON numbers only.
    QCOMPARE(decodeOutcome("RechargeResponse", R"({"suggestedAmounts":[20,"50"]})"), QStringLiteral("TypeError"));
    // A text where a list belongs gives an empty list without failing, whereas the row above shows
    // that one wrong item inside a real list does fail.
    QCOMPARE(RechargeResponse::fromJson(parse(R"({"suggestedAmounts":"20"})"))->suggestedAmounts, QList<Number>());
}

void TestWalletApi::dates()
{
    // A date-only value is written as the calendar day it holds, also east of UTC.
    const auto staking = Staking::fromJson(parse(kStaking));
    QVERIFY(staking);
    // The day goes out in the form in which it came. With the instant's format it would gain a
    // time and a zone, and a reader east or west of UTC could end up on another day.
    QCOMPARE(staking->toJson()["lastSettleDate"], Json("2024-05-02"));
    QCOMPARE(staking->toJson()["applyTime"], Json("2024-05-01T00:00:00.000Z"));
    // Works on a copy, so that the decoded record stays as it was while the date is replaced by
    // one built in code.
    Staking local = *staking;
    local.lastSettleDate = WireDateTime::fromFields(2024, 5, 2); // local midnight, 16:00 UTC the day before
    // The day is taken from the calendar fields that the value holds. Converting to UTC first
    // would turn midnight in Taipei into 16:00 on May 1 and write the wrong day.
    QCOMPARE(local.toJson()["lastSettleDate"], Json("2024-05-02"));
    const auto record =
        InterestRecordDTO::fromJson(parse(R"({"settleDate":"2024-05-02","createdAt":"2024-05-02T08:00:00"})"));
    QCOMPARE(record->toJson()["settleDate"], Json("2024-05-02"));
    // Without a zone a time is local: written back as UTC with "Z".
    QCOMPARE(record->toJson()["createdAt"], Json("2024-05-02T00:00:00.000Z"));
    // The value itself stays local after reading; the shift from 08:00 to 00:00 with "Z" takes
    // place when it is written.
    QVERIFY(!record->createdAt->isUtc());
    // Milliseconds since the epoch read as UTC; an unparsable optional time is absent.
    const auto tx = Transaction::fromJson(parse(kTransaction));
    QCOMPARE(tx->createdAt, std::optional(utc(2024, 5, 1, 8)));
    const auto market = MarketResponse::fromJson(
        parse(R"({"id":1,"title":"t","type":"BINARY","status":"OPEN","creatorId":1,"endTime":"next week"})"));
    // "next week" is no time, yet the market reads, because endTime is optional. The same kind of
    // text in a deposit's required expireTime fails the record.
    QVERIFY(market);
    QVERIFY(!market->endTime);
    // Plain texts stay as they come.
    const auto risk = RiskState::fromJson(parse(R"({"cooldownUntil":"2024-05-01 10:00"})"));
    // cooldownUntil looks like a time but is held as text: it keeps its blank and gets neither
    // seconds nor a zone.
    QCOMPARE(risk->cooldownUntil, std::optional<QString>(QStringLiteral("2024-05-01 10:00")));
}

void TestWalletApi::listsWithBadItems()
{
    // A page leaves out items that are no object, and fails on an object that does not read.
    auto page = PageWithdraw::fromJson(Json::parse(std::string(R"({"content":[5,)") + kWithdraw + "]}"));
    // The 5 is skipped and the withdrawal after it is kept, so one stray item does not end the
    // reading of the list.
    QCOMPARE(page->content.size(), 1);
    QCOMPARE(decodeOutcome("PageTransaction",
                           R"({"content":[{"id":1,"userId":7,"currency":"USDT","type":"AIRDROP","beforeAmount":0,)"
                           R"("afterAmount":1,"amount":1}]})"),
             QStringLiteral("NullCheckError"));
    // An object in place of the content list is a failure, while a missing content, checked next,
    // is just an empty page.
    QVERIFY_THROWS_EXCEPTION(TypeError, PageColdWallet::fromJson(parse(R"({"content":{"a":1}})")));
    QCOMPARE(PageSanctionBlacklistAddress::fromJson(parse("{}"))->content.size(), 0);
    // A list answer fails on an item that is no record.
    m_server->onJson("GET", "/api/staking/active", QByteArray("[") + kStaking + ",7]");
    // Here the stray item is 7 in a bare array answer, and the whole call fails. In a page the
    // same item would have been skipped, so the two kinds of list must not share one reading rule.
    QVERIFY(runTask(StakingApi(*m_client).getActiveStakings()).failedWith<TypeError>());
    // Lists of primitives fail on an item of another type.
    QCOMPARE(decodeOutcome("SlotSpinResponse", R"({"reels":[1,"2"]})"), QStringLiteral("TypeError"));
    QCOMPARE(SlotSpinResponse::fromJson(parse("{}"))->reels, QList<qint64>());
    // Nested lists of records: an entry that does not read fails its request record.
    QCOMPARE(decodeOutcome("BatchUpdatePaytableRequest",
                           R"({"gameType":"DICE","handicapType":"VIP","entries":[{"multiplier":2},3]})"),
             QStringLiteral("NullCheckError"));
    // Both rules in one list: the 3 is no object and is left out, and the complete entry stays.
    // The case above fails because its object lacks the required diceValue.
    const auto batch = BatchUpdatePaytableRequest::fromJson(
        parse(R"({"gameType":"DICE","handicapType":"VIP","entries":[{"diceValue":1,"multiplier":2},3]})"));
    QCOMPARE(batch->entries.size(), 1);
    // An envelope without an object payload has none.
    const auto envelope = ApiResponsePageColdWallet::fromJson(parse(R"({"success":true,"data":null})"));
    // "data":null leaves the payload empty but the envelope itself is valid, so callers must test
    // data before they use it.
    QVERIFY(envelope && !envelope->data);
}

void TestWalletApi::encodingWritesEveryKeyInOrder()
{
    // Optional fields travel as null, lists as arrays, maps as objects.
    Json tx = Transaction::fromJson(parse(R"({"id":1,"userId":7,"currency":"USDT","type":"BET","beforeAmount":0,)"
                                          R"("afterAmount":1,"amount":3})"))
                  ->toJson();
    // The input had just the seven required members, but eleven keys are written, in the record's
    // own order and not in alphabetical order. The request rows compare bodies with the same fixed
    // key order.
    QCOMPARE(keysOf(tx), QStringList({"id", "userId", "currency", "type", "beforeAmount", "afterAmount", "amount",
                                      "remark", "createdAt", "updatedAt", "description"}));
    QCOMPARE(jsonText(tx),
             QStringLiteral(R"({"id":1,"userId":7,"currency":"USDT","type":"BET","beforeAmount":0,)"
                            R"("afterAmount":1,"amount":3,"remark":null,"createdAt":null,"updatedAt":null,)"
                            R"("description":null})"));
    // Missing scalars become null and a missing list becomes an empty array, so a list member is
    // never written as null.
    QCOMPARE(jsonText(SlotMemberOddsResponse::fromJson(Json::object())->toJson()),
             QStringLiteral(R"({"totalCombinations":null,"totalRtpPct":null,"entries":[]})"));
    QCOMPARE(jsonText(SuggestionActionParam{}.toJson()), QStringLiteral(R"({"rejectReason":null})"));
    const Json stats = StakingStatisticsDTO::fromJson(Json::object())->toJson();
    // The map follows the same idea as lists: absent on input, it is written as an empty object
    // and not as null.
    QCOMPARE(stats["stakingsByStatus"], Json::object());
    QCOMPARE(StakingStatisticsDTO::fromJson(parse(R"({"stakingsByStatus":{"STAKING":3}})"))
                 ->stakingsByStatus.value("STAKING"),
             qint64(3));
    QCOMPARE(NextInterestEstimateDTO::fromJson(Json::object())->toJson()["details"], Json::array());
    // One member is set and the size must still be 16, as unset members are written too. Adding a
    // member to this record changes the number.
    QCOMPARE(keysOf(ExchangeRateRange{.currency = "TWD"}.toJson()).size(), 16);
    // The entry's status defaults to enabled.
    QCOMPARE(
        jsonText(PaytableEntryRequest::fromJson(parse(R"({"diceValue":3,"multiplier":2.5,"status":null})"))->toJson()),
        QStringLiteral(R"({"diceValue":3,"multiplier":2.5,"description":null,"status":1})"));
    // An explicit 0 must survive. The default of 1 replaces just a missing or null status;
    // treating 0 as "not set" would switch a disabled entry on again.
    QCOMPARE(PaytableEntryRequest::fromJson(parse(R"({"diceValue":3,"multiplier":"1.5","status":0})"))->status,
             std::optional<qint64>(0));
    // The paytable record that comes from the server has no such default: without a status it says
    // so and does not claim to be enabled.
    QVERIFY(!PaytableDTO::fromJson(parse(R"({"diceValue":3})"))->status);
    // An activity writes its own seven keys, whatever else arrived; its status text survives unchanged.
    const Json activity =
        ActivityDTO::fromJson(parse(R"({"id":1,"gameType":"DICE","handicapType":"VIP","status":"ENDED"})"))->toJson();
    // gameType and handicapType were in the input but are not members of this record, so they
    // vanish when it is written. A record read and written back may therefore lose keys.
    QCOMPARE(keysOf(activity), QStringList({"id", "name", "groupId", "betAmount", "startTime", "endTime", "status"}));
    QCOMPARE(activity["status"], Json("ENDED"));
    QCOMPARE(PaytableWithRtpDTO::fromJson(parse(R"({"paytables":null,"totalRtp":"96.5"})"))->toJson()["paytables"],
             Json::array());
    // The safety lists read as coded reasons and actions; items that are no objects are left out.
    const auto safety = *WalletSafetySummaryResponse::fromJson(
        parse(R"({"reasons":[{"code":"NEW_ADDRESS","label":" ","hint":"x"},"LATE"],)"
              R"("recommendedActions":[{"code":"REVIEW","routeHint":"/wallet/Withdraw"},{"label":"Later"}]})"));
    // "LATE" is a bare text and is skipped. The reason with a blank label is kept as it is.
    QCOMPARE(safety.reasons.size(), 1);
    // The second action has a label but no code and is still counted, so the code is not required.
    QCOMPARE(safety.recommendedActions.size(), 2);
    QCOMPARE(safety.recommendedActions[0].routeHint, std::optional<QString>(QStringLiteral("/wallet/Withdraw")));
    const Json summary = safety.toJson();
    // The unknown "hint" is gone, the blank label is not trimmed, and the two unset members appear
    // as null.
    QCOMPARE(jsonText(summary["reasons"]),
             QStringLiteral(R"([{"code":"NEW_ADDRESS","label":" ","severity":null,"actionCode":null}])"));
    QCOMPARE(summary.size(), size_t(14));
    const Json bare = WalletSafetySummaryResponse::fromJson(parse(R"({"reasons":{"code":"X"}})"))->toJson();
    // reasons was a single object and not a list. That gives an empty list here, whereas the same
    // mistake in a page's content is a TypeError.
    QCOMPARE(bare["reasons"], Json::array());
    QCOMPARE(bare["recommendedActions"], Json::array());
}

void TestWalletApi::textFormsAndRenamedMembers()
{
    const auto wallet = ColdWallet::fromJson(parse(kColdWallet));
    QVERIFY(wallet);
    QVERIFY(wallet->toString().startsWith(QStringLiteral("ColdWallet[id=42, address=TCold1, protocolEnum=TRC20, ")));
    // The text form uses the C++ member name, with its underscore, while the JSON written next
    // uses the wire key "operator". Sending the underscored name to the server would break the
    // exchange.
    QVERIFY(wallet->toString().endsWith(QStringLiteral(", operator_=ops]")));
    QCOMPARE(wallet->toJson()["operator"], Json("ops"));
    const auto entry = SanctionBlacklistAddress::fromJson(parse(R"({"id":1,"chain":"TRON","source":"OFAC"})"));
    QCOMPARE(entry->toString(), QStringLiteral("SanctionBlacklistAddress[id=1, address=null, chain=TRON, source_=OFAC, "
                                               "severity=null, reason=null, addedByAdminId=null, addedAt=null]"));
    // Both the name and the place are checked: the key is "source" without the underscore, and it
    // comes fourth, after id, address and chain.
    QCOMPARE(keysOf(entry->toJson())[3], QStringLiteral("source"));
    // Fixes the whole text form: all members in order, unset ones as null, amounts normalised, and
    // UTC times with a blank, milliseconds and "Z". This form is for reading; in JSON the same
    // times have a "T" in the middle.
    QCOMPARE(Withdraw::fromJson(parse(kWithdraw))->toString(),
             QStringLiteral("Withdraw[id=W2001, userId=7, amount=12.5, fee=1, currency=USDT, protocolEnum=TRC20, "
                            "toAddress=TXdest, status=PENDING_REVIEW, txHash=null, remark=null, rejectedReason=null, "
                            "adminReviewerId=null, adminReviewerNotes=null, reviewedAt=null, "
                            "createdAt=2024-05-01 08:00:00.000Z, updatedAt=2024-05-01 09:00:00.000Z]"));
    QVERIFY(PageRecharge{}.toString().startsWith(QStringLiteral("PageRecharge[totalElements=null, ")));
}

void TestWalletApi::equalityAndHash()
{
    // 10 equals 10.0, and hashes alike.
    Json ten = parse(kWithdraw);
    // Replaces the quoted "12.50" of the fixture by a bare integer. The copy made next differs
    // from it in nothing but the number's form, 10 against 10.0.
    ten["amount"] = 10;
    Json tenReal = ten;
    tenReal["amount"] = 10.0;
    const auto a = Withdraw::fromJson(ten);
    const auto b = Withdraw::fromJson(tenReal);
    QCOMPARE(*a, *b);
    // Equal records must hash alike, or a hash container could hold both. The hash therefore may
    // not depend on whether the number was read as an integer or as a real.
    QCOMPARE(a->hashCode(), b->hashCode());
    // Makes sure that the comparison looks at the amount at all: 10 is not 12.5, although
    // everything else is the same.
    QVERIFY(!(*a == *Withdraw::fromJson(parse(kWithdraw))));
    // Lists compare item by item, in order.
    const auto r1 = RechargeResponse::fromJson(parse(R"({"success":false,"suggestedAmounts":[20,50]})"));
    const auto r2 = RechargeResponse::fromJson(parse(R"({"success":false,"suggestedAmounts":[20.0,50]})"));
    QCOMPARE(*r1, *r2);
    QCOMPARE(r1->hashCode(), r2->hashCode());
    const auto p1 = PaytableWithRtpDTO::fromJson(parse(R"({"paytables":[{"diceValue":1},{"diceValue":2}]})"));
    const auto p2 = PaytableWithRtpDTO::fromJson(parse(R"({"paytables":[{"diceValue":2},{"diceValue":1}]})"));
    // The same two entries in the other order make a different paytable, so equality must not
    // treat the list as a set.
    QVERIFY(!(*p1 == *p2));
    // Writing the record and reading it back gives an equal one, even though the unset members
    // passed through JSON as null.
    QCOMPARE(*p1, *PaytableWithRtpDTO::fromJson(p1->toJson()));
}

// ---- hand-written helpers ----------------------------------------------------------------------------------------

void TestWalletApi::ongoingWithdraw_data()
{
    // Each row feeds the helper a response built by hand. Its outcome is the summary of the
    // withdrawal, "none", or the name of the exception that gets out.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("200 with a withdrawal")
        << 200 << QByteArray(kWithdraw) << "W2001 amount=12.5 fee=1 PENDING_REVIEW TRC20";
    QTest::newRow("200 empty") << 200 << QByteArray() << "none";
    QTest::newRow("204") << 204 << QByteArray() << "none";
    // The body is a complete withdrawal, but just status 200 counts. The same body with 201 or 500
    // gives "none", so a caller of this helper cannot tell a server error from having no
    // withdrawal.
    QTest::newRow("201 with a withdrawal") << 201 << QByteArray(kWithdraw) << "none";
    QTest::newRow("404") << 404 << QByteArray("not found") << "none";
    QTest::newRow("500 with a withdrawal") << 500 << QByteArray(kWithdraw) << "none";
    // For a 200 with a body that breaks off there is no quiet "none": the parse failure reaches
    // the caller.
    QTest::newRow("200 not JSON") << 200 << QByteArray("{\"id\":") << "FormatException";
    // Read outside the type-name decoder: the number failure itself, not ApiException 500.
    QTest::newRow("200 without fee") << 200 << QByteArray(kWithdraw).replace("\"fee\":1,", "") << "FormatException";
    // The replacement gives the status a text outside the list. The withdrawal is then not treated
    // as missing; the failure from the record's own reader comes through.
    QTest::newRow("200 status outside") << 200 << QByteArray(kWithdraw).replace("PENDING_REVIEW", "ON_HOLD")
                                        << "NullCheckError";
    // Valid JSON that is no object gives "none", in contrast to text that is not JSON at all.
    QTest::newRow("200 array") << 200 << QByteArray("[]") << "none";
}

void TestWalletApi::ongoingWithdraw()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    HttpResponse response{.statusCode = status, .bodyBytes = body};
    response.headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
    QString got;
    // The two kinds of failure that the rows name are turned into text, so that one comparison at
    // the end serves all rows. Any other exception leaves the method and is reported by Qt Test as
    // an unexpected one.
    try {
        const auto w = wallet::ongoingWithdrawFrom(response);
        got = w ? withdrawSummary(*w) : QStringLiteral("none");
    } catch (const FormatException &) {
        got = QStringLiteral("FormatException");
    } catch (const NullCheckError &) {
        got = QStringLiteral("NullCheckError");
    }
    QCOMPARE(got, outcome);
}

void TestWalletApi::ongoingWithdrawOverTheWire()
{
    m_server->on("GET", "/api/withdraws/ongoing", CannedReply{.status = 404, .body = "none"});
    // The raw call does not treat 404 as a failure, so the helper can see the status and answer
    // with an empty optional. Through a decoding endpoint such a status would have been an
    // ApiException.
    auto out = runTask(wallet::latestOngoingWithdraw(DefaultApi(*m_client)));
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    QVERIFY(!out.value->has_value());
    m_server->onJson("GET", "/api/withdraws/ongoing", kWithdraw);
    out = runTask(wallet::latestOngoingWithdraw(DefaultApi(*m_client)));
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    // The decoded record is reached through two levels: the outcome's value and the optional
    // inside it, which value() requires to be filled.
    QCOMPARE(out.value->value().id, QStringLiteral("W2001"));
    // A transport failure is the client's ApiException.
    m_server->on("GET", "/api/withdraws/ongoing", CannedReply{.closeAbruptly = true});
    out = runTask(wallet::latestOngoingWithdraw(DefaultApi(*m_client)));
    QVERIFY(out.failedWith<ApiException>());
    // The connection was cut, so there was no HTTP status at all. 400 is the client's own code for
    // a transport failure and cannot be told from a real 400 by the number alone.
    QCOMPARE(out.errorAs<ApiException>()->code(), 400);
}

void TestWalletApi::safetyReminder()
{
    // The summaries are read from JSON and not built in code, so the cases also cover what
    // decoding makes of wrong types and unknown texts before the helper sees them.
    auto summary = [](const char *json) { return WalletSafetySummaryResponse::fromJson(parse(json)); };
    QVERIFY(!wallet::showsSafetyReminder(std::nullopt));
    // HIDDEN wins over a set flag: the reminder needs showReminder to be true and the severity not
    // to be HIDDEN.
    QVERIFY(!wallet::showsSafetyReminder(summary(R"({"showReminder":true,"severity":"HIDDEN"})")));
    QVERIFY(!wallet::showsSafetyReminder(summary(R"({"showReminder":false,"severity":"CRITICAL"})")));
    // The flag is the text "true", not a boolean. It reads as absent, and an absent flag does not
    // show the reminder, even at CRITICAL.
    QVERIFY(!wallet::showsSafetyReminder(summary(R"({"showReminder":"true","severity":"CRITICAL"})")));
    QVERIFY(wallet::showsSafetyReminder(summary(R"({"showReminder":true})")));
    // URGENT is outside the list and so reads as no severity, the same as in the case above. An
    // unknown severity therefore leaves the reminder visible and does not hide it.
    QVERIFY(wallet::showsSafetyReminder(summary(R"({"showReminder":true,"severity":"URGENT"})")));
    QVERIFY(wallet::showsSafetyReminder(summary(R"({"showReminder":true,"severity":"WARNING"})")));
}

// Provides main() with a QCoreApplication, so the event loop that networking needs exists without
// a display. The .moc file included after it is needed because the class with Q_OBJECT is declared
// in a source file; without it the program would not link.
QTEST_GUILESS_MAIN(TestWalletApi)
#include "tst_wallet_api.moc"
