// The sandbox's administrators' cold wallets and prediction markets: the seeded wallets listed, the one in use
// released and a refused release or delete answered with `success` false; a market closed and then settled, its
// bets won or lost and the winner paid; a cancel refunding every bet; the staking orders searched and the
// staking terms changed and estimated; and every other account refused.
#include "sandbox_test_support.h"

#include "porlu/api/model/exchange_rate_range.h"

#include <QSet>
#include <QTest>

#include <cmath>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// The key is looked up with contains() first because a const object must not be indexed by a key
// it lacks. Anything but text gives an empty string, which no expected status equals.
QString walletText(const Json &object, const char *key)
{
    return object.contains(key) && object[key].is_string() ? QString::fromStdString(object[key].get<std::string>())
                                                           : QString();
}

} // namespace

// The tests change what they read, closing markets, deleting wallets and paying members, so init()
// starts the session anew for each of them. After a change the helpers below fetch the record
// again over HTTP, so the checks see the stored state and not just the answer to the change.
class SandboxAdminWalletsMarketsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_admin;

    // Sends the call with the administrator's token, so it works only once init() has signed in.
    SandboxAnswer admin(const QByteArray &method, const QString &path, const QByteArray &body = {})
    {
        return m_session.call(method, path, body, m_admin);
    }
    // Returns a null value when the wallet is not listed, which is how the delete test sees that
    // it is gone. Only the first page of fifty is searched, and wallet pages count from 1.
    Json walletNamed(qint64 id)
    {
        const Json page = admin("GET", u"/api/cold-wallet?page=1&size=50"_qs).json();
        for (const Json &wallet : page["data"]["content"]) {
            if (wallet["id"] == id)
                return wallet;
        }
        return Json();
    }
    // Market pages count from 0, unlike the wallets' above. A market that is not among the first
    // fifty gives a null value, whose status then reads as empty.
    Json marketNamed(qint64 id)
    {
        const Json page = admin("POST", u"/api/markets/search"_qs, "{\"page\":0,\"size\":50}").json();
        for (const Json &market : page["content"]) {
            if (market["id"] == id)
                return market;
        }
        return Json();
    }
    // Keyed by bet id, so a test can ask for one bet without relying on the order of the list; an
    // id that is missing gives an empty status.
    QMap<qint64, QString> betStates(qint64 marketId)
    {
        QMap<qint64, QString> states;
        const Json page = admin("GET", u"/api/bets/market/%1?page=0&size=50"_qs.arg(marketId)).json();
        for (const Json &bet : page["content"])
            states.insert(bet["id"].get<qint64>(), walletText(bet, "status"));
        return states;
    }
    // Signs in as the member each time and leaves the administrator's token alone. Without a
    // numeric balance it gives -1; if that happened both before and after a payout, the expected
    // increase would still make the test fail.
    double balanceOf(const QByteArray &username)
    {
        const Json me = m_session.call("GET", u"/api/auth/me"_qs, {}, m_session.signIn(username)).json();
        // The account may come wrapped in a data object or bare, and both shapes are accepted. The
        // reference points into `me`, which must stay in scope while it is used.
        const Json &user = me.contains("data") ? me["data"] : me;
        return user.contains("balance") && user["balance"].is_number() ? user["balance"].get<double>() : -1;
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        QVERIFY(!m_admin.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    void onlyAnAdministratorReachesThem_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        const QList<std::pair<QByteArray, QString>> calls{{"GET", u"/api/cold-wallet?page=1&size=10"_qs},
                                                          {"POST", u"/api/cold-wallet/1/release"_qs},
                                                          {"DELETE", u"/api/cold-wallet/2"_qs},
                                                          {"POST", u"/api/markets/search"_qs},
                                                          {"PUT", u"/api/markets/7/close"_qs},
                                                          {"GET", u"/api/bets/market/7?page=0&size=10"_qs},
                                                          {"POST", u"/api/staking/search"_qs},
                                                          {"GET", u"/api/admin/staking/config"_qs},
                                                          {"PUT", u"/api/admin/staking/config"_qs},
                                                          {"GET", u"/api/admin/staking/next-interest-estimate"_qs},
                                                          {"POST", u"/api/admin/exchange-rate-range/all"_qs}};
        // Each of the eleven calls becomes two rows, 22 in all: the buyer expects 403 and a caller
        // with no account 401.
        for (const auto &[method, path] : calls) {
            QTest::newRow(qPrintable(u"buyer "_qs + path)) << QByteArray("buyer") << method << path << 403;
            QTest::newRow(qPrintable(u"nobody "_qs + path)) << QByteArray() << method << path << 401;
        }
    }
    void onlyAnAdministratorReachesThem()
    {
        QFETCH(QByteArray, account);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        const QString token = account.isEmpty() ? QString() : m_session.signIn(account);
        QCOMPARE(m_session.call(method, path, "{}", token).status, status);
        // Nothing changed.
        QCOMPARE(walletText(walletNamed(1), "status"), u"IN_USE"_qs);
        QCOMPARE(walletText(marketNamed(7), "status"), u"OPEN"_qs);
    }

    // The band of each listing currency holds the one rate the sandbox converts at.
    void theExchangeRateRangesHoldTheSandboxsRates()
    {
        const SandboxAnswer answer = m_session.call("POST", u"/api/admin/exchange-rate-range/all"_qs, {}, m_admin);
        QCOMPARE(answer.status, 200);
        const Json ranges = answer.json();
        QVERIFY(ranges.is_array());
        QCOMPARE(int(ranges.size()), 2);
        // The lookup with at() throws for a currency not named here, so an unexpected listing
        // fails the test instead of being skipped.
        const std::map<std::string, double> rates{{"THB", 35.0}, {"TWD", 32.0}};
        QSet<qint64> ids;
        for (const Json &range : ranges) {
            const auto record = porlu::api::ExchangeRateRange::fromJson(range);
            QVERIFY(record);
            const double rate = rates.at(record->currency->toStdString());
            // The rate must lie strictly inside the band; a band that starts or ends exactly at 35
            // or 32 fails.
            QVERIFY(record->minRate->toDouble() < rate && rate < record->maxRate->toDouble());
            QCOMPARE(record->status->wireText(), u"ACTIVE"_qs);
            QCOMPARE(record->outOfRangeCount, std::optional<qint64>(0));
            ids.insert(*record->id);
        }
        // A set drops duplicates, so two entries prove that the two ranges have different ids.
        QCOMPARE(ids.size(), 2);
    }

    void releasingTheWalletInUseMakesItAvailable()
    {
        const Json page = admin("GET", u"/api/cold-wallet?page=1&size=2"_qs).json();
        QVERIFY(page["success"] == Json(true));
        QCOMPARE(page["data"]["content"].size(), size_t(2));
        // The total counts all the wallets, not the two on this page.
        QVERIFY(page["data"]["totalElements"] == Json(4));
        const SandboxAnswer released = admin("POST", u"/api/cold-wallet/1/release"_qs);
        QCOMPARE(released.status, 200);
        QVERIFY(released.json()["success"] == Json(true));
        QCOMPARE(walletText(released.json()["data"], "status"), u"AVAILABLE"_qs);
        QCOMPARE(walletText(walletNamed(1), "status"), u"AVAILABLE"_qs);
        // Released once, it is no longer in use: the envelope says so.
        const Json again = admin("POST", u"/api/cold-wallet/1/release"_qs).json();
        QVERIFY(again["success"] == Json(false));
        QVERIFY(!walletText(again, "message").isEmpty());
    }

    // The two refusals differ: a wallet in use is turned down in the envelope and stays listed,
    // while a wallet already deleted is simply not found and gives 404.
    void aWalletInUseIsNotDeletedAndAnotherIs()
    {
        const Json refused = admin("DELETE", u"/api/cold-wallet/1"_qs).json();
        QVERIFY(refused["success"] == Json(false));
        QVERIFY(!walletNamed(1).is_null());
        QVERIFY(admin("DELETE", u"/api/cold-wallet/2"_qs).json()["success"] == Json(true));
        QVERIFY(walletNamed(2).is_null());
        QCOMPARE(admin("DELETE", u"/api/cold-wallet/2"_qs).status, 404);
    }

    void aWalletIsAddedOnlyWithAnAddressOfItsProtocol()
    {
        const QByteArray good = R"({"address":"0x1111111111111111111111111111111111111111","protocolEnum":"BEP20"})";
        const Json created = admin("POST", u"/api/cold-wallet"_qs, good).json();
        QVERIFY(created["success"] == Json(true));
        QCOMPARE(walletText(created["data"], "status"), u"AVAILABLE"_qs);
        // The same address a second time is a duplicate, refused through `success` in the
        // envelope.
        QVERIFY(admin("POST", u"/api/cold-wallet"_qs, good).json()["success"] == Json(false));
        // The same address is offered for another protocol. The mismatch is a bad request with
        // status 400, not an envelope with `success` false.
        const QByteArray wrong = R"({"address":"0x1111111111111111111111111111111111111111","protocolEnum":"TRC20"})";
        QCOMPARE(admin("POST", u"/api/cold-wallet"_qs, wrong).status, 400);
    }

    // The steps must run in this order, since each refusal depends on the state before it: an open
    // market cannot be settled, a closed one cannot be closed again, and only then is an unknown
    // option tried, so that its 400 is about the option and not the state.
    void closingThenSettlingPaysTheWinners()
    {
        // Only a closed market is settled.
        QCOMPARE(admin("POST", u"/api/markets/7/resolve"_qs, "{\"winningOptionId\":71}").status, 400);
        QCOMPARE(admin("PUT", u"/api/markets/7/close"_qs).status, 200);
        QCOMPARE(walletText(marketNamed(7), "status"), u"CLOSED"_qs);
        QCOMPARE(admin("PUT", u"/api/markets/7/close"_qs).status, 400);
        QCOMPARE(admin("POST", u"/api/markets/7/resolve"_qs, "{\"winningOptionId\":99}").status, 400);
        // Read after the refused attempts and just before the one that pays, so the difference is
        // the payout alone.
        const double before = balanceOf("seller3");
        // Worked through: 400 less 2.5 % leaves 390, and 390 over the 300 on the winning option is
        // 1.3 for each unit staked. The 39 that seller3 gains is thus a winning stake of 30 times
        // 1.3.
        QCOMPARE(admin("POST", u"/api/markets/7/resolve"_qs, "{\"winningOptionId\":71}").status, 200);
        QCOMPARE(walletText(marketNamed(7), "status"), u"RESOLVED"_qs);
        const QMap<qint64, QString> states = betStates(7);
        QCOMPARE(states.value(511), u"WON"_qs);
        QCOMPARE(states.value(512), u"LOST"_qs);
        // The pool of 400 less 2.5 % shared by the 300 on the winning option.
        QCOMPARE(balanceOf("seller3"), before + 39.0);
    }

    // Market 9 is already closed in the seed, so this also shows that a closed market can still be
    // cancelled. The refund is the stake of 10 in full, with nothing held back.
    void cancellingRefundsEveryBet()
    {
        // The encoded reason is two spaces: a blank reason counts as none and leaves the market as
        // it was.
        QCOMPARE(admin("POST", u"/api/markets/9/cancel?reason=%20%20"_qs).status, 400);
        const double before = balanceOf("buyer");
        QCOMPARE(admin("POST", u"/api/markets/9/cancel?reason=Source%20withdrawn"_qs).status, 200);
        QCOMPARE(walletText(marketNamed(9), "status"), u"CANCELLED"_qs);
        QCOMPARE(betStates(9).value(501), u"REFUNDED"_qs);
        QCOMPARE(balanceOf("buyer"), before + 10.0);
        // A valid reason is given this time, so the refusal comes from the market being cancelled
        // already; a second refund is ruled out.
        QCOMPARE(admin("POST", u"/api/markets/9/cancel?reason=again"_qs).status, 400);
    }

    // An empty body lists the payouts of all members, three in total, and a userId narrows them to
    // two. Paging is in the query here, not in the body as in the staking search.
    void interestPayoutsByMember()
    {
        const Json all = admin("POST", u"/api/admin/staking/interest-records?page=1&size=10"_qs, "{}").json();
        QVERIFY(all["totalElements"] == Json(3));
        const Json buyer =
            admin("POST", u"/api/admin/staking/interest-records?page=1&size=10"_qs, R"({"userId":1001})").json();
        QVERIFY(buyer["totalElements"] == Json(2));
        for (const Json &record : buyer["content"])
            QVERIFY(record["userId"] == Json(1001));
        QCOMPARE(
            m_session
                .call("POST", u"/api/admin/staking/interest-records?page=1&size=10"_qs, "{}", m_session.signIn("buyer"))
                .status,
            403);
    }

    void stakingOrdersAreSearchedNewestFirst()
    {
        const Json all = admin("POST", u"/api/staking/search"_qs, R"({"page":1,"size":10})").json();
        QVERIFY(all["totalElements"] == Json(3));
        QStringList ids;
        for (const Json &order : all["content"]) {
            ids.append(walletText(order, "id"));
            // A running stake carries its next payout at the current rate.
            const bool running = walletText(order, "status") == u"STAKING";
            // For an order that is not running the key must be absent, not present with a null.
            QCOMPARE(order.contains("nextExpectedSettleTime"), running);
        }
        QCOMPARE(ids, (QStringList{u"STK1006A"_qs, u"STK1005A"_qs, u"STK1001A"_qs}));
        // Entry 1 is STK1005A. One day's interest is the amount times the yearly percentage over
        // 365 times 100: 12000 * 5.5 / 36500 is 1.80821917..., rounded to 1.808219. The expected
        // value is rounded the same way so that the two can be compared exactly.
        QVERIFY(all["content"][1]["expectedReward"] == Json(std::round(12000 * 5.5 / 36500 * 1e6) / 1e6));
        // The currency is sent in lower case to show that the filter ignores case; both filters
        // must hold together.
        const Json mine =
            admin("POST", u"/api/staking/search"_qs, R"({"page":1,"size":10,"userId":1005,"currency":"usdt"})").json();
        QVERIFY(mine["totalElements"] == Json(1));
        QCOMPARE(walletText(mine["content"][0], "id"), u"STK1005A"_qs);
        const Json done =
            admin("POST", u"/api/staking/search"_qs, R"({"page":1,"size":10,"status":"COMPLETED"})").json();
        QCOMPARE(walletText(done["content"][0], "id"), u"STK1001A"_qs);
        QVERIFY(done["totalElements"] == Json(1));
        // An unknown status is refused, not answered with an empty list.
        QCOMPARE(admin("POST", u"/api/staking/search"_qs, R"({"status":"PAUSED"})").status, 400);
        // The seeded running stake is held in its owner's staked balance.
        const Json me = m_session.call("GET", u"/api/auth/me"_qs, {}, m_session.signIn("seller2")).json();
        const Json &user = me.contains("data") ? me["data"] : me;
        QVERIFY(user["stackingBalance"] == Json(12000));
    }

    void theStakingTermsAreChangedAndEstimated()
    {
        QVERIFY(admin("GET", u"/api/admin/staking/config"_qs).json()["annualInterestRate"] == Json(5.5));
        // One case for each rule: a rate that is text, a rate above 100, a minimum of zero and a
        // missing rate.
        for (const QByteArray &refused :
             {QByteArray(R"({"annualInterestRate":"NaN","minStakingAmount":10})"),
              QByteArray(R"({"annualInterestRate":100.5,"minStakingAmount":10})"),
              QByteArray(R"({"annualInterestRate":5,"minStakingAmount":0})"), QByteArray(R"({"minStakingAmount":1})")})
            QCOMPARE(admin("PUT", u"/api/admin/staking/config"_qs, refused).status, 400);
        // Reading the terms again shows that none of the refused bodies was saved, not even its
        // valid half.
        QVERIFY(admin("GET", u"/api/admin/staking/config"_qs).json()["annualInterestRate"] == Json(5.5));
        const SandboxAnswer saved = admin("PUT", u"/api/admin/staking/config"_qs,
                                          R"({"annualInterestRate":7.3,"minStakingAmount":20,"remark":null})");
        QCOMPARE(saved.status, 200);
        QVERIFY(saved.json()["annualInterestRate"] == Json(7.3));
        const Json read = admin("GET", u"/api/admin/staking/config"_qs).json();
        QVERIFY(read["minStakingAmount"] == Json(20));
        QVERIFY(!walletText(read, "updatedAt").isEmpty());
        // The estimate must use the rate just saved, so it is asked for after the change. The two
        // running stakes total 12800.5, of which 12000 is STK1005A.
        const Json estimate = admin("GET", u"/api/admin/staking/next-interest-estimate"_qs).json();
        QVERIFY(estimate["estimatedStakingCount"] == Json(2));
        QVERIFY(estimate["totalStakedAmount"] == Json(12800.5));
        QVERIFY(estimate["annualInterestRate"] == Json(7.3));
        QCOMPARE(estimate["details"].size(), size_t(2));
        // At 7.3 the daily factor is 7.3 / 36500 = 0.0002, so the expected interest is 2.5601. The
        // tolerance leaves room for each order's interest being rounded to six decimals before it
        // is added.
        QVERIFY(std::abs(estimate["totalEstimatedInterest"].get<double>() - 12800.5 * 7.3 / 36500) < 1e-5);
    }

    void theSearchFiltersAndPagesFromZero()
    {
        const Json closed =
            admin("POST", u"/api/markets/search"_qs, R"({"page":0,"size":10,"status":"CLOSED"})").json();
        // The seed must hold exactly one closed market, number 9, which the cancel test also
        // relies on.
        QVERIFY(closed["totalElements"] == Json(1));
        QVERIFY(closed["content"][0]["id"] == Json(9));
        const Json featured =
            admin("POST", u"/api/markets/search"_qs, R"({"page":0,"size":10,"featured":true})").json();
        for (const Json &market : featured["content"])
            QVERIFY(market["isFeatured"] == Json(true));
        // Page 1 is the second page, as pages start at 0. A full page of two here means the seed
        // holds at least four markets.
        const Json second = admin("POST", u"/api/markets/search"_qs, R"({"page":1,"size":2})").json();
        QVERIFY(second["number"] == Json(1));
        QCOMPARE(second["content"].size(), size_t(2));
        QCOMPARE(admin("POST", u"/api/markets/search"_qs, R"({"status":"DRAFT"})").status, 400);
    }
};

QTEST_MAIN(SandboxAdminWalletsMarketsTest)
#include "tst_sandbox_admin_wallets_markets.moc"
