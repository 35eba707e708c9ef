// The sandbox's administrators' money flows: the seeded withdrawal and deposit orders searched by status and
// member, a withdrawal completed with its hash or rejected with a reason, a deposit completed or cancelled, the
// balance changes of every member, and a manual adjustment moving a member's balance; every other account refused.
#include "sandbox_test_support.h"

#include <QTest>
#include <QUrl>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// Sixty-four hex digits in lower case and without "0x". The tests add the prefix or change the
// case themselves to show that the form of a hash doesn't matter.
const QString kHash64 = u"ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12"_qs;

// Orders have text ids such as WDA101 and balance changes have numbers such as 5106. Both become
// strings here, so one helper serves either kind of page.
QStringList moneyFlowIds(const Json &page)
{
    QStringList ids;
    for (const Json &row : page["content"])
        ids.append(row["id"].is_string() ? QString::fromStdString(row["id"].get<std::string>())
                                         : QString::number(row["id"].get<qint64>()));
    return ids;
}

// A key that is absent, null or not a string gives an empty text. The tests use this to check that
// an open order has no hash, whichever way the server leaves it out.
QString moneyFlowText(const Json &object, const char *key)
{
    return object.contains(key) && object[key].is_string() ? QString::fromStdString(object[key].get<std::string>())
                                                           : QString();
}

} // namespace

// The tests act as the administrator and then read the balances as the member concerned, so an
// effect is seen from the other side and not only in the administrator's answer.
class SandboxAdminMoneyFlowsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_admin;

    // Everything the administrator does goes through here with the token from init(). Most actions
    // carry their hash or remark in the query and leave the body empty.
    SandboxAnswer admin(const QByteArray &method, const QString &path, const QByteArray &body = {})
    {
        return m_session.call(method, path, body, m_admin);
    }
    // The signed-in account's figure of its record.
    double figureOf(const QByteArray &username, const char *key)
    {
        // Signs in anew on each call, so the figure is what the server holds at that moment. The
        // record may come bare or wrapped in "data". A figure that is absent or no number is
        // returned as -1, which none of the expected amounts equals.
        const Json me = m_session.call("GET", u"/api/auth/me"_qs, {}, m_session.signIn(username)).json();
        const Json &user = me.contains("data") ? me["data"] : me;
        return user.contains(key) && user[key].is_number() ? user[key].get<double>() : -1;
    }
    // An error becomes the single entry "status N", so it shows up in a failed comparison and
    // can't be mistaken for a search without hits.
    QStringList withdrawIds(const QByteArray &body)
    {
        const SandboxAnswer answer = admin("POST", u"/api/withdraws/search"_qs, body);
        return answer.status == 200 ? moneyFlowIds(answer.json()) : QStringList{u"status %1"_qs.arg(answer.status)};
    }
    // Reads the order again through the search, so a test sees what was stored and not what an
    // action answered. An unknown id gives a null Json, which moneyFlowText() turns into an empty
    // text. The id is put into the body as it stands, so it must not contain quotes.
    Json withdrawNamed(const QString &id)
    {
        const Json page = admin("POST", u"/api/withdraws/search"_qs, "{\"withdrawId\":\"" + id.toUtf8() + "\"}").json();
        return page["content"].empty() ? Json() : page["content"][0];
    }

private Q_SLOTS:
    // Balances are compared with absolute amounts such as 3250, so each test and each data row
    // needs the seeded state anew.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        QVERIFY(!m_admin.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    void onlyAnAdministratorReachesTheMoneyFlows_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // The paths name seeded orders and carry a well-formed hash or a remark, so the caller is
        // the only reason left to refuse them. Seven paths with two callers make fourteen rows.
        const QStringList paths{u"/api/withdraws/search"_qs,
                                u"/api/withdraws/WDA101/complete?txHash="_qs + kHash64,
                                u"/api/withdraws/WDA101/fail?remark=no"_qs,
                                u"/api/recharge/search"_qs,
                                u"/api/recharge/RCA201/complete?txHash="_qs + kHash64,
                                u"/api/transactions/admin/search"_qs,
                                u"/api/transactions/admin/manual-adjust"_qs};
        for (const QString &path : paths) {
            QTest::newRow(qPrintable(u"buyer "_qs + path)) << QByteArray("buyer") << path << 403;
            QTest::newRow(qPrintable(u"nobody "_qs + path)) << QByteArray() << path << 401;
        }
    }
    void onlyAnAdministratorReachesTheMoneyFlows()
    {
        QFETCH(QByteArray, account);
        QFETCH(QString, path);
        QFETCH(int, status);
        const QString token = account.isEmpty() ? QString() : m_session.signIn(account);
        // Meant for the manual adjustment, but sent to the other paths too. If it had got through,
        // the buyer's balance would be 3275 and not the 3250 checked at the end.
        const QByteArray body = R"({"userId":1001,"amount":25,"operation":"ADD","token":"USDT","remark":"x"})";
        QCOMPARE(m_session.call("POST", path, body, token).status, status);
        // Nothing moved.
        QCOMPARE(moneyFlowText(withdrawNamed(u"WDA101"_qs), "status"), u"PENDING"_qs);
        QCOMPARE(figureOf("buyer", "balance"), 3250.0);
    }

    void theSearchesFilterTheSeededOrders_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        // Without filters all six seeded withdrawals come back. They are ordered by time and not
        // by id, which is why WDA105 stands before WDA101.
        QTest::newRow("all, newest first") << QByteArray("{}") << QStringList{u"WDA105"_qs, u"WDA101"_qs, u"WDA102"_qs,
                                                                              u"WDA103"_qs, u"WDA104"_qs, u"WDA106"_qs};
        QTest::newRow("pending") << QByteArray(R"({"status":"PENDING"})") << QStringList{u"WDA105"_qs, u"WDA101"_qs};
        // A null status counts as no filter, so the member alone decides.
        QTest::newRow("member") << QByteArray(R"({"userId":1006,"status":null})") << QStringList{u"WDA102"_qs};
        // Four orders fill page 1, which leaves the last two of the six.
        QTest::newRow("page 2 of 4") << QByteArray(R"({"page":2,"size":4})") << QStringList{u"WDA104"_qs, u"WDA106"_qs};
        // An empty id means no filter; matching it literally would find nothing.
        QTest::newRow("empty id filter") << QByteArray(R"({"withdrawId":""})")
                                         << QStringList{u"WDA105"_qs, u"WDA101"_qs, u"WDA102"_qs,
                                                        u"WDA103"_qs, u"WDA104"_qs, u"WDA106"_qs};
        // A range of one day that only WDA102 falls into.
        QTest::newRow("range") << QByteArray(
            R"({"startDate":"2026-01-20T00:00:00.000Z","endDate":"2026-01-21T00:00:00.000Z"})")
                               << QStringList{u"WDA102"_qs};
    }
    void theSearchesFilterTheSeededOrders()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QCOMPARE(withdrawIds(body), ids);
    }

    void aCompletedWithdrawalLeavesTheFrozenBalance()
    {
        // The seeded pending withdrawal of 120 is among the frozen amount.
        const double frozen = figureOf("seller2", "freezeBalance");
        // Makes sure that the 120 to be taken off is really there before the completion.
        QVERIFY(frozen >= 120.0);
        // A hash of the wrong form is refused, and the next line checks that the order is still
        // open afterwards.
        QCOMPARE(admin("POST", u"/api/withdraws/WDA101/complete?txHash=xyz"_qs).status, 400);
        QCOMPARE(moneyFlowText(withdrawNamed(u"WDA101"_qs), "status"), u"PENDING"_qs);
        const SandboxAnswer done = admin("POST", u"/api/withdraws/WDA101/complete?txHash=0x"_qs + kHash64);
        QCOMPARE(done.status, 200);
        QCOMPARE(moneyFlowText(done.json(), "status"), u"COMPLETED"_qs);
        // The hash is stored as it was sent, with its "0x", even though used hashes are compared
        // without regard to the prefix.
        QCOMPARE(moneyFlowText(withdrawNamed(u"WDA101"_qs), "txHash"), u"0x"_qs + kHash64);
        // The amount was set aside when the withdrawal was requested, so completing it reduces the
        // frozen figure by 120. The balance is a figure of its own and is checked separately.
        QCOMPARE(figureOf("seller2", "freezeBalance"), frozen - 120.0);
        QCOMPARE(figureOf("seller2", "balance"), 7420.0);
        // Closed: neither again nor rejected.
        QCOMPARE(admin("POST", u"/api/withdraws/WDA101/complete?txHash="_qs + kHash64).status, 400);
        // Both tries on the closed order give 400. The repeat above even carries the hash this
        // order was completed with, and still isn't answered with the 409 of a used hash, so the
        // state of the order decides first.
        QCOMPARE(admin("POST", u"/api/withdraws/WDA101/fail?remark=late"_qs).status, 400);
        QCOMPARE(admin("POST", u"/api/withdraws/NOPE/complete?txHash="_qs + kHash64).status, 404);
    }

    // A chain hash names one transfer: once it completed a withdrawal (TRC20 here) it completes neither
    // another (ERC20) nor a deposit, in any letter case and with or without "0x"; the refusal says so in words
    // and the orders stay as they were.
    void aChainHashCompletesOneTransfer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("id");
        QTest::newRow("another withdrawal") << u"/api/withdraws/WDA102/complete?txHash="_qs << kHash64 << u"WDA102"_qs;
        // Only the digits are put in upper case; the prefix stays "0x".
        QTest::newRow("another withdrawal, upper case with 0x")
            << u"/api/withdraws/WDA102/complete?txHash="_qs << u"0x"_qs + kHash64.toUpper() << u"WDA102"_qs;
        QTest::newRow("a deposit") << u"/api/recharge/RCA201/complete?txHash="_qs << kHash64 << u"RCA201"_qs;
        // This hash was never used by the test itself: it belongs to a deposit that is completed
        // in the seed, so seeded orders count as users of a hash too.
        QTest::newRow("the hash of a seeded deposit")
            << u"/api/withdraws/WDA102/complete?txHash="_qs
            << u"9b8a7c6d5e4f30211203f4e5d6c7b8a90817263544536271809a8b7c6d5e4f30"_qs << u"WDA102"_qs;
    }

    void aChainHashCompletesOneTransfer()
    {
        QFETCH(QString, path);
        QFETCH(QString, hash);
        QFETCH(QString, id);
        // Uses up the hash in each row. The row with the seeded deposit's hash doesn't depend on
        // it.
        QCOMPARE(admin("POST", u"/api/withdraws/WDA101/complete?txHash="_qs + kHash64).status, 200);
        // Read after the first completion and before the refused one, so that a difference could
        // only come from the refusal.
        const double frozen = figureOf("seller3", "freezeBalance");
        const SandboxAnswer refused = admin("POST", path + hash);
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.code(), u"TX_HASH_USED"_qs);
        const QString message = moneyFlowText(refused.json(), "message");
        QVERIFY2(message.contains(u"already completed"_qs), qPrintable(message));
        // The prefix of the id tells which search finds the order and which open status it should
        // still have: PROCESSING for WDA102, PENDING for RCA201.
        const bool withdrawal = id.startsWith(u"WDA"_qs);
        const Json record = withdrawal
                                ? withdrawNamed(id)
                                : admin("POST", u"/api/recharge/search"_qs, "{\"rechargeId\":\"" + id.toUtf8() + "\"}")
                                      .json()["content"][0];
        QCOMPARE(moneyFlowText(record, "status"), withdrawal ? u"PROCESSING"_qs : u"PENDING"_qs);
        // The refused hash must not be left on the order, or the order would look paid.
        QVERIFY(moneyFlowText(record, "txHash").isEmpty());
        // Nothing was released. The call that follows swaps the hash's last digit, 2, for 9 and
        // keeps its 64 digits; its 200 shows that the used hash was all that stood in the way.
        QCOMPARE(figureOf("seller3", "freezeBalance"), frozen);
        // Another hash completes it.
        QCOMPARE(admin("POST", path + kHash64.left(63) + u"9"_qs).status, 200);
    }

    void aRejectedWithdrawalReturnsTheAmountWithItsReason()
    {
        // The reason has Chinese text, spaces and an "&". Unencoded, the "&" would end the remark
        // parameter and cut the reason short.
        const QString reason = u"地址錯誤 & 請重新申請"_qs;
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(reason));
        // Two encoded spaces are a blank reason, which counts as none.
        QCOMPARE(admin("POST", u"/api/withdraws/WDA105/fail?remark=%20%20"_qs).status, 400);
        const SandboxAnswer done = admin("POST", u"/api/withdraws/WDA105/fail?remark="_qs + encoded);
        QCOMPARE(done.status, 200);
        QCOMPARE(moneyFlowText(done.json(), "status"), u"FAILED"_qs);
        QCOMPARE(moneyFlowText(done.json(), "remark"), reason);
        // The 45 of the withdrawal goes back to the balance, 5310 + 45 = 5355, and leaves nothing
        // frozen.
        QCOMPARE(figureOf("seller4", "balance"), 5355.0);
        QCOMPARE(figureOf("seller4", "freezeBalance"), 0.0);
        // The refund is expected in the first row, since the newest balance change comes first.
        const Json changes =
            admin("POST", u"/api/transactions/admin/search"_qs, R"({"userId":1007,"token":"USDT"})").json();
        QCOMPARE(moneyFlowText(changes["content"][0], "type"), u"REFUND"_qs);
        QCOMPARE(changes["content"][0]["amount"].get<double>(), 45.0);
    }

    void aDepositIsCompletedOrCancelled()
    {
        const SandboxAnswer done = admin("POST", u"/api/recharge/RCA201/complete?txHash="_qs + kHash64);
        QCOMPARE(done.status, 200);
        QCOMPARE(moneyFlowText(done.json(), "status"), u"COMPLETED"_qs);
        // The deposit adds 500 to the 7420 that the withdrawal test expects for the same member.
        QCOMPARE(figureOf("seller2", "balance"), 7920.0);
        // A completed deposit can't be cancelled, even with a remark; the next line shows an open
        // one refused because the remark is absent.
        QCOMPARE(admin("POST", u"/api/recharge/RCA201/cancel?remark=late"_qs).status, 400);
        QCOMPARE(admin("POST", u"/api/recharge/RCA205/cancel"_qs).status, 400);
        const SandboxAnswer cancelled = admin("POST", u"/api/recharge/RCA205/cancel?remark=Wrong%20amount"_qs);
        QCOMPARE(cancelled.status, 200);
        // A cancelled deposit has the status FAILED, the same as a rejected withdrawal.
        QCOMPARE(moneyFlowText(cancelled.json(), "status"), u"FAILED"_qs);
        QCOMPARE(moneyFlowText(cancelled.json(), "remark"), u"Wrong amount"_qs);
        // Unlike a rejected withdrawal, a cancelled deposit returns nothing, since its amount
        // never reached the balance.
        QCOMPARE(figureOf("seller4", "balance"), 5310.0);
        // One was completed and one cancelled, which leaves no deposit pending.
        const Json pending = admin("POST", u"/api/recharge/search"_qs, R"({"status":"PENDING"})").json();
        QCOMPARE(pending["totalElements"].get<qint64>(), 0);
    }

    void aManualAdjustmentMovesTheBalanceAndIsListed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("balance");
        // The buyer starts with 3250, so adding 25 gives 3275 and subtracting 10.5 in the next row
        // gives 3239.5. The refused rows all expect 3250 again.
        QTest::newRow("add") << QByteArray(
            R"({"userId":1001,"amount":25.0,"operation":"ADD","token":"USDT","remark":"r"})")
                             << 200 << 3275.0;
        QTest::newRow("subtract") << QByteArray(
            R"({"userId":1001,"amount":10.5,"operation":"SUBTRACT","token":"USDT","remark":"r"})")
                                  << 200 << 3239.5;
        // 5000 is more than the 3250 there is; the balance must not go below zero.
        QTest::newRow("above the balance")
            << QByteArray(R"({"userId":1001,"amount":5000,"operation":"SUBTRACT","token":"USDT","remark":"r"})") << 400
            << 3250.0;
        // 0.004 is finer than a cent and is refused, not rounded to nothing.
        QTest::newRow("three decimals") << QByteArray(
            R"({"userId":1001,"amount":0.004,"operation":"ADD","remark":"r"})")
                                        << 400 << 3250.0;
        // The member doesn't exist, hence 404. The buyer's balance is still read, to show that
        // nobody else was credited.
        QTest::newRow("unknown member") << QByteArray(R"({"userId":999,"amount":5,"operation":"ADD","remark":"r"})")
                                        << 404 << 3250.0;
        QTest::newRow("other token") << QByteArray(
            R"({"userId":1001,"amount":5,"operation":"ADD","token":"TRX","remark":"r"})")
                                     << 400 << 3250.0;
        // There is no default direction: without an operation the request is refused.
        QTest::newRow("no operation") << QByteArray(R"({"userId":1001,"amount":5,"remark":"r"})") << 400 << 3250.0;
    }
    void aManualAdjustmentMovesTheBalanceAndIsListed()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(double, balance);
        const SandboxAnswer answer = admin("POST", u"/api/transactions/admin/manual-adjust"_qs, body);
        QCOMPARE(answer.status, status);
        QCOMPARE(figureOf("buyer", "balance"), balance);
        const Json changes =
            admin("POST", u"/api/transactions/admin/search"_qs, R"({"userId":1001,"token":"USDT","page":1,"size":10})")
                .json();
        const Json &first = changes["content"][0];
        // One comparison covers both outcomes: after a 200 the newest change must be this
        // adjustment, after a refusal it must not be. The remark "r" tells it from other
        // adjustments.
        QCOMPARE(moneyFlowText(first, "type") == u"MANUAL_ADJUST" && moneyFlowText(first, "remark") == u"r",
                 status == 200);
        if (status == 200) {
            // The record keeps the balance reached by the change, which has to agree with what the
            // member sees.
            QCOMPARE(first["afterAmount"].get<double>(), balance);
            QCOMPARE(first["userId"].get<qint64>(), 1001);
        }
    }

    void theBalanceChangesOfEveryMemberAreSearched()
    {
        // A size of 100 is meant to bring the changes onto one page, so that the set below covers
        // all members.
        const Json all = admin("POST", u"/api/transactions/admin/search"_qs, R"({"token":"USDT","size":100})").json();
        QSet<qint64> members;
        for (const Json &row : all["content"])
            members.insert(row["userId"].get<qint64>());
        // Accounts 1003 and 1004 have no changes in USDT. The parentheses keep the commas in the
        // braces from splitting the macro's arguments.
        QCOMPARE(members, (QSet<qint64>{1001, 1002, 1005, 1006, 1007}));
        const Json slotWins =
            admin("POST", u"/api/transactions/admin/search"_qs, R"({"token":"USDT","transactionType":"SLOT_WIN"})")
                .json();
        QCOMPARE(moneyFlowIds(slotWins), QStringList{u"5106"_qs});
        // For a search another token is just a filter without hits, while a manual adjustment in
        // the same token is refused.
        QCOMPARE(admin("POST", u"/api/transactions/admin/search"_qs, R"({"token":"TRX"})")
                     .json()["totalElements"]
                     .get<qint64>(),
                 0);
        // Valid JSON, but an array where an object of filters is expected.
        QCOMPARE(admin("POST", u"/api/transactions/admin/search"_qs, "[1]").status, 400);
    }
};

QTEST_MAIN(SandboxAdminMoneyFlowsTest)
#include "tst_sandbox_admin_money_flows.moc"
