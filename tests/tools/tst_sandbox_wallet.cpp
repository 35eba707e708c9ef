// The sandbox's wallet: the signed-in account's ledger newest first, paged from 1 and read as the client's
// records; the buyer's record with its figures and funds-safety summary; and the one balance that an order
// and a creator subscription pay from, each with its ledger row and a BALANCE_DECREASED on the stream.
#include "sandbox_test_support.h"

#include "porlu/api/json.h"
#include "porlu/api/model/page_transaction.h"
#include "porlu/api/model/recharge.h"
#include "porlu/api/model/recharge_response.h"
#include "porlu/api/model/staking.h"
#include "porlu/api/model/user_info.h"
#include "porlu/api/wallet_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <cmath>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

QByteArray sandboxWalletWire(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

} // namespace

class SandboxWalletTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QNetworkAccessManager m_nam;
    QString m_token;

    SandboxAnswer call(const QByteArray &method, const QString &path, const Json &body = Json())
    {
        return m_session.call(method, path, body.is_null() ? QByteArray() : sandboxWalletWire(body), m_token);
    }

    std::optional<porlu::api::PageTransaction> list(qint64 page, qint64 size, const char *token = "USDT")
    {
        const SandboxAnswer answer =
            call("POST", u"/api/transactions/list"_qs, Json{{"token", token}, {"page", page}, {"size", size}});
        if (answer.status != 200)
            return std::nullopt;
        return porlu::api::PageTransaction::fromJson(answer.json());
    }

    porlu::api::UserInfo me()
    {
        return porlu::api::UserInfo::fromJson(call("GET", u"/api/auth/me"_qs).json()).value_or(porlu::api::UserInfo{});
    }

    // The account's event stream, everything it received so far.
    struct Stream {
        QPointer<QNetworkReply> reply;
        QByteArray received;
    };
    std::unique_ptr<Stream> openStream(qint64 userId)
    {
        auto stream = std::make_unique<Stream>();
        QNetworkRequest request(QUrl(m_session.origin() + u"/api/sse/connect/user_%1_desk-%1"_qs.arg(userId)));
        request.setRawHeader("Authorization", "Bearer " + m_token.toLatin1());
        request.setTransferTimeout(0);
        stream->reply = m_nam.get(request);
        Stream *raw = stream.get();
        connect(stream->reply, &QNetworkReply::readyRead, this, [raw] { raw->received += raw->reply->readAll(); });
        if (!porlu::test::waitFor([raw] { return raw->received.contains("event: USER_LOGIN\n"); }))
            return nullptr;
        return stream;
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_token = m_session.signIn("buyer");
        QVERIFY(!m_token.isEmpty());
    }

    void cleanup() { m_session.stop(); }

    void theLedgerIsPagedNewestFirst_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("last");
        QTest::newRow("buyer, first ten") << QByteArray("buyer") << qint64(1) << qint64(10) << 10 << false;
        QTest::newRow("buyer, the rest") << QByteArray("buyer") << qint64(2) << qint64(10) << 5 << true;
        QTest::newRow("buyer, past the end") << QByteArray("buyer") << qint64(3) << qint64(10) << 0 << true;
        QTest::newRow("seller") << QByteArray("seller") << qint64(1) << qint64(10) << 7 << true;
        QTest::newRow("rider, none") << QByteArray("rider") << qint64(1) << qint64(10) << 0 << true;
    }

    void theLedgerIsPagedNewestFirst()
    {
        QFETCH(QByteArray, account);
        QFETCH(qint64, page);
        QFETCH(qint64, size);
        QFETCH(int, rows);
        QFETCH(bool, last);
        m_token = m_session.signIn(account);
        const porlu::api::UserInfo user = me();
        const auto found = list(page, size);
        QVERIFY(found.has_value());
        QCOMPARE(found->content.size(), qsizetype(rows));
        QCOMPARE(found->last, std::optional<bool>(last));
        QCOMPARE(found->number, std::optional<qint64>(page - 1));
        for (qsizetype i = 0; i < found->content.size(); ++i) {
            QCOMPARE(found->content[i].userId, *user.id);
            if (i > 0)
                QVERIFY(found->content[i - 1].createdAt->millisecondsSinceEpoch()
                        >= found->content[i].createdAt->millisecondsSinceEpoch());
        }
        // The newest row ends at the balance the record shows.
        if (page == 1 && rows > 0)
            QCOMPARE(found->content.first().afterAmount.toDouble(), user.balance->toDouble());
        // Mixed kinds and signs.
        if (QTest::currentDataTag() == QByteArray("buyer, first ten")) {
            QSet<QString> kinds;
            bool credit = false;
            bool debit = false;
            for (const auto &row : found->content) {
                kinds.insert(row.type.wireText());
                credit = credit || row.amount.toDouble() > 0;
                debit = debit || row.amount.toDouble() < 0;
            }
            QVERIFY(kinds.size() >= 5);
            QVERIFY(credit && debit);
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::newRow("signed out") << QByteArray(R"({"token":"USDT"})") << false << 401;
        QTest::newRow("not JSON") << QByteArray("[1") << true << 400;
        QTest::newRow("no token") << QByteArray(R"({"page":1})") << true << 400;
    }

    void refusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        QTEST(m_session.call("POST", u"/api/transactions/list"_qs, body, signedIn ? m_token : QString()).status,
              "status");
    }

    void anotherCurrencyListsNothing()
    {
        const auto found = list(1, 10, "ETH");
        QVERIFY(found.has_value());
        QVERIFY(found->content.isEmpty());
    }

    void theBuyersRecordAsksForAReminder()
    {
        const porlu::api::UserInfo user = me();
        QVERIFY(user.balance && user.totalAssets);
        QVERIFY(porlu::api::wallet::showsSafetyReminder(user.walletSafetySummary));
        QCOMPARE(user.walletSafetySummary->severity->wireText(), u"WARNING"_qs);
        QVERIFY(!user.walletSafetySummary->recommendedActions.isEmpty());
        QVERIFY(user.walletSafetySummary->recommendedActions.first().routeHint.has_value());
    }

    void payments_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("price");
        QTest::newRow("an order") << u"/api/orders"_qs
                                  << QByteArray(R"({"productId":5003,"quantity":1,"addressId":7102})") << -1.0;
        QTest::newRow("a creator subscription")
            << u"/api/creator-subscriptions/products/5901/subscribe"_qs << QByteArray() << 9.9;
    }

    void payments()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(double, price);
        std::unique_ptr<Stream> stream = openStream(1001);
        QVERIFY(stream);
        const porlu::api::UserInfo before = me();
        if (price < 0) {
            const SandboxAnswer previewed = m_session.call("POST", u"/api/orders/checkout-preview"_qs, body, m_token);
            QCOMPARE(previewed.status, 200);
            price = previewed.json()["pricing"]["orderAmountUsdt"].get<double>();
        }
        QCOMPARE(m_session.call("POST", path, body, m_token).status, 200);
        const porlu::api::UserInfo after = me();
        QCOMPARE(after.balance->toDouble(), std::round((before.balance->toDouble() - price) * 100) / 100);
        QCOMPARE(after.totalAssets->toDouble(), std::round((before.totalAssets->toDouble() - price) * 100) / 100);
        const auto found = list(1, 10);
        QVERIFY(found.has_value());
        const porlu::api::Transaction &top = found->content.first();
        QCOMPARE(top.type.wireText(), u"PAYMENT"_qs);
        QCOMPARE(top.amount.toDouble(), -price);
        QCOMPARE(top.afterAmount.toDouble(), after.balance->toDouble());
        QCOMPARE(top.beforeAmount.toDouble(), before.balance->toDouble());
        QTRY_VERIFY(stream->received.contains("event: BALANCE_DECREASED\n"));
    }

    // A paid order cancelled by either party gives the buyer the amount back: a REFUND row, the balance and
    // the total assets restored, BALANCE_INCREASED on the buyer's stream; a second cancel refunds nothing.
    void aCancelledPaidOrderRefundsTheBuyer_data()
    {
        QTest::addColumn<QByteArray>("canceller");
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<double>("amount");
        QTest::newRow("the buyer") << QByteArray("buyer") << u"SO20262"_qs << 27.5;
        QTest::newRow("the seller") << QByteArray("seller") << u"SO20261"_qs << 3.2;
    }

    void aCancelledPaidOrderRefundsTheBuyer()
    {
        QFETCH(QByteArray, canceller);
        QFETCH(QString, orderId);
        QFETCH(double, amount);
        std::unique_ptr<Stream> stream = openStream(1001);
        QVERIFY(stream);
        const porlu::api::UserInfo before = me();
        const qint64 rowsBefore = list(1, 10)->totalElements.value_or(-1);
        const QString cancellerToken = m_session.signIn(canceller);
        const QByteArray body =
            sandboxWalletWire(Json{{"orderId", orderId.toStdString()}, {"reason", "Changed my mind"}});
        QCOMPARE(m_session.call("POST", u"/api/orders/cancel"_qs, body, cancellerToken).status, 200);
        const porlu::api::UserInfo after = me();
        QCOMPARE(after.balance->toDouble(), std::round((before.balance->toDouble() + amount) * 100) / 100);
        QCOMPARE(after.totalAssets->toDouble(), std::round((before.totalAssets->toDouble() + amount) * 100) / 100);
        const auto found = list(1, 10);
        QVERIFY(found.has_value());
        QCOMPARE(found->totalElements, std::optional<qint64>(rowsBefore + 1));
        const porlu::api::Transaction &top = found->content.first();
        QCOMPARE(top.type.wireText(), u"REFUND"_qs);
        QCOMPARE(top.amount.toDouble(), amount);
        QCOMPARE(top.beforeAmount.toDouble(), before.balance->toDouble());
        QCOMPARE(top.afterAmount.toDouble(), after.balance->toDouble());
        QTRY_VERIFY(stream->received.contains("event: BALANCE_INCREASED\n"));
        // The order tells of its refund.
        const Json order = call("GET", u"/api/orders/buyer/"_qs + orderId).json()["order"];
        QVERIFY(order["refundAmount"] == Json(amount));
        // Cancelled already: refused, and nothing moves again.
        QCOMPARE(m_session.call("POST", u"/api/orders/cancel"_qs, body, cancellerToken).status, 400);
        QCOMPARE(me().balance, after.balance);
        QCOMPARE(list(1, 10)->totalElements, std::optional<qint64>(rowsBefore + 1));
    }

    // A return the seller approves as a refund gives the buyer the refunded amount, as a cancel does: a REFUND
    // row, the balance raised, BALANCE_INCREASED on the buyer's stream; a second decision moves nothing.
    void anApprovedRefundCreditsTheBuyer_data()
    {
        QTest::addColumn<QByteArray>("decision");
        QTest::addColumn<double>("amount");
        QTest::newRow("partial refund") << QByteArray(
            R"({"approved":true,"refundOption":"PARTIAL_REFUND_NO_RETURN","refundAmount":12.5})")
                                        << 12.5;
        QTest::newRow("full refund") << QByteArray(R"({"approved":true,"refundOption":"FULL_REFUND_NO_RETURN"})")
                                     << 15.0;
    }

    void anApprovedRefundCreditsTheBuyer()
    {
        QFETCH(QByteArray, decision);
        QFETCH(double, amount);
        std::unique_ptr<Stream> stream = openStream(1001);
        QVERIFY(stream);
        const porlu::api::UserInfo before = me();
        const qint64 rowsBefore = list(1, 10)->totalElements.value_or(-1);
        const QString seller = m_session.signIn("seller2");
        QCOMPARE(m_session.call("POST", u"/api/orders/SO20284/return/process"_qs, decision, seller).status, 200);
        const porlu::api::UserInfo after = me();
        QCOMPARE(after.balance->toDouble(), std::round((before.balance->toDouble() + amount) * 100) / 100);
        const auto found = list(1, 10);
        QVERIFY(found.has_value());
        QCOMPARE(found->totalElements, std::optional<qint64>(rowsBefore + 1));
        const porlu::api::Transaction &top = found->content.first();
        QCOMPARE(top.type.wireText(), u"REFUND"_qs);
        QCOMPARE(top.amount.toDouble(), amount);
        QCOMPARE(top.beforeAmount.toDouble(), before.balance->toDouble());
        QCOMPARE(top.afterAmount.toDouble(), after.balance->toDouble());
        QVERIFY(top.description.value_or(QString()).contains(u"SO20284"_qs));
        QTRY_VERIFY(stream->received.contains("event: BALANCE_INCREASED\n"));
        QVERIFY(call("GET", u"/api/orders/buyer/SO20284"_qs).json()["order"]["refundAmount"] == Json(amount));
        QCOMPARE(m_session.call("POST", u"/api/orders/SO20284/return/process"_qs, decision, seller).status, 400);
        QCOMPARE(me().balance, after.balance);
        QCOMPARE(list(1, 10)->totalElements, std::optional<qint64>(rowsBefore + 1));
    }

    void aPlanAboveTheBalanceTakesNothing()
    {
        const porlu::api::UserInfo before = me();
        QCOMPARE(m_session.call("POST", u"/api/creator-subscriptions/products/5902/subscribe"_qs, {}, m_token).code(),
                 u"INSUFFICIENT_BALANCE"_qs);
        QCOMPARE(me().balance, before.balance);
        QCOMPARE(list(1, 10)->totalElements, std::optional<qint64>(15));
    }

    // ---- deposits, withdrawals and stakes ----

    void aDepositHoldsAReceivingWalletUntilCancelled()
    {
        const Json asked{{"amount", 25}, {"currency", "USDT"}, {"protocolEnum", "TRC20"}};
        QCOMPARE(call("GET", u"/api/recharge/pending"_qs).status, 204);
        const SandboxAnswer created = call("POST", u"/api/recharge"_qs, asked);
        QCOMPARE(created.status, 200);
        const auto response = porlu::api::RechargeResponse::fromJson(created.json());
        QVERIFY(response && response->success == std::optional<bool>(true));
        QVERIFY(response->receiveAddress.value_or(QString()).startsWith(u'T'));
        const SandboxAnswer pending = call("GET", u"/api/recharge/pending"_qs);
        QCOMPARE(pending.status, 200);
        const auto recharge = porlu::api::Recharge::fromJson(pending.json());
        QVERIFY(recharge.has_value());
        QCOMPARE(recharge->id, *response->rechargeId);
        QCOMPARE(recharge->status.wireText(), u"PENDING"_qs);
        QCOMPARE(recharge->amount.toDouble(), 25.0);
        QCOMPARE(recharge->receiveAddress, response->receiveAddress);
        QCOMPARE(recharge->expireTime.millisecondsSinceEpoch() - recharge->createdAt->millisecondsSinceEpoch(),
                 qint64(30 * 60 * 1000));
        // One pending deposit per account; a deposit moves no money before it arrives.
        QCOMPARE(call("POST", u"/api/recharge"_qs, asked).code(), u"RECHARGE_IN_PROGRESS"_qs);
        QCOMPARE(list(1, 10)->totalElements, std::optional<qint64>(15));
        QCOMPARE(call("POST", u"/api/recharge/RC999/cancel"_qs).status, 404);
        const SandboxAnswer cancelled = call("POST", u"/api/recharge/%1/cancel"_qs.arg(recharge->id));
        QCOMPARE(cancelled.status, 200);
        QCOMPARE(porlu::api::Recharge::fromJson(cancelled.json())->status.wireText(), u"FAILED"_qs);
        QCOMPARE(call("GET", u"/api/recharge/pending"_qs).status, 204);
        // The freed wallet takes the same amount again.
        QCOMPARE(porlu::api::RechargeResponse::fromJson(call("POST", u"/api/recharge"_qs, asked).json())->success,
                 std::optional<bool>(true));
    }

    void aTakenAmountSuggestsTheFreeOnesNearby()
    {
        const SandboxAnswer refused =
            call("POST", u"/api/recharge"_qs, Json{{"amount", 100}, {"currency", "USDT"}, {"protocolEnum", "TRC20"}});
        QCOMPARE(refused.status, 200);
        const auto response = porlu::api::RechargeResponse::fromJson(refused.json());
        QVERIFY(response.has_value());
        QCOMPARE(response->success, std::optional<bool>(false));
        QCOMPARE(response->errorCode, std::optional<QString>(u"NO_AVAILABLE_WALLET"_qs));
        QVERIFY(!response->errorMessage.value_or(QString()).isEmpty());
        QList<double> suggested;
        for (const porlu::api::Number &amount : response->suggestedAmounts)
            suggested << amount.toDouble();
        QCOMPARE(suggested, (QList<double>{99.99, 100.01, 100.02}));
        QCOMPARE(call("GET", u"/api/recharge/pending"_qs).status, 204);
    }

    void fundsRefusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::newRow("deposit of 0") << u"/api/recharge"_qs
                                      << QByteArray(R"({"amount":0,"currency":"USDT","protocolEnum":"TRC20"})")
                                      << u"INVALID_AMOUNT"_qs;
        QTest::newRow("deposit over ERC20")
            << u"/api/recharge"_qs << QByteArray(R"({"amount":5,"currency":"USDT","protocolEnum":"ERC20"})")
            << u"UNSUPPORTED_PROTOCOL"_qs;
        QTest::newRow("withdrawal over the balance")
            << u"/api/withdraws"_qs
            << QByteArray(R"({"amount":99999,"currency":"USDT","protocolEnum":"TRC20","toAddress":"TAbc"})")
            << u"INSUFFICIENT_BALANCE"_qs;
        QTest::newRow("withdrawal without an address")
            << u"/api/withdraws"_qs
            << QByteArray(R"({"amount":5,"currency":"USDT","protocolEnum":"TRC20","toAddress":"  "})")
            << u"INVALID_ADDRESS"_qs;
        QTest::newRow("withdrawal over BEP20")
            << u"/api/withdraws"_qs
            << QByteArray(R"({"amount":5,"currency":"USDT","protocolEnum":"BEP20","toAddress":"0xabc"})")
            << u"UNSUPPORTED_PROTOCOL"_qs;
        QTest::newRow("stake of text") << u"/api/staking/apply"_qs << QByteArray(R"({"amount":"abc"})")
                                       << u"INVALID_AMOUNT"_qs;
        QTest::newRow("stake over the balance")
            << u"/api/staking/apply"_qs << QByteArray(R"({"amount":99999})") << u"INSUFFICIENT_BALANCE"_qs;
        QTest::newRow("release of no stake")
            << u"/api/staking/unfreeze?stakingId=ST1"_qs << QByteArray() << u"STAKING_NOT_RUNNING"_qs;
    }

    void fundsRefusals()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        const porlu::api::UserInfo before = me();
        const SandboxAnswer answer = m_session.call("POST", path, body, m_token);
        QCOMPARE(answer.status, 400);
        QTEST(answer.code(), "code");
        QVERIFY(!QString::fromStdString(answer.json().value("message", std::string())).isEmpty());
        QCOMPARE(me().balance, before.balance);
        QCOMPARE(list(1, 10)->totalElements, std::optional<qint64>(15));
    }

    void aWithdrawalFreezesItsAmountAndStaysUnderWay()
    {
        auto stream = openStream(1001);
        QVERIFY(stream);
        const porlu::api::UserInfo before = me();
        QCOMPARE(call("GET", u"/api/withdraws/ongoing"_qs).status, 204);
        const Json asked{{"amount", 5}, {"currency", "USDT"}, {"protocolEnum", "ERC20"}, {"toAddress", " 0xabc "}};
        const SandboxAnswer created = call("POST", u"/api/withdraws"_qs, asked);
        QCOMPARE(created.status, 200);
        const auto withdraw = porlu::api::Withdraw::fromJson(created.json());
        QVERIFY(withdraw.has_value());
        QCOMPARE(withdraw->toAddress, u"0xabc"_qs);
        QCOMPARE(withdraw->fee.toDouble(), 5.0);
        const porlu::api::UserInfo after = me();
        QCOMPARE(after.balance->toDouble(), before.balance->toDouble() - 5);
        QCOMPARE(after.freezeBalance->toDouble(), before.freezeBalance->toDouble() + 5);
        const porlu::api::Transaction top = list(1, 10)->content.first();
        QCOMPARE(top.type.wireText(), u"WITHDRAW"_qs);
        QCOMPARE(top.amount.toDouble(), -5.0);
        QCOMPARE(top.afterAmount.toDouble(), after.balance->toDouble());
        QTRY_VERIFY(stream->received.contains("event: BALANCE_DECREASED\n"));
        const SandboxAnswer ongoing = call("GET", u"/api/withdraws/ongoing"_qs);
        QCOMPARE(ongoing.status, 200);
        QCOMPARE(porlu::api::Withdraw::fromJson(ongoing.json())->id, withdraw->id);
        QCOMPARE(call("POST", u"/api/withdraws"_qs, asked).code(), u"WITHDRAW_IN_PROGRESS"_qs);
    }

    void aStakeRunsUntilReleased()
    {
        auto stream = openStream(1001);
        QVERIFY(stream);
        const porlu::api::UserInfo before = me();
        QVERIFY(call("GET", u"/api/staking/active"_qs).json() == Json::array());
        const SandboxAnswer applied = call("POST", u"/api/staking/apply"_qs, Json{{"amount", 10}});
        QCOMPARE(applied.status, 200);
        const auto staking = porlu::api::Staking::fromJson(applied.json());
        QVERIFY(staking && staking->endTime && staking->expectedReward);
        QCOMPARE(staking->status.wireText(), u"STAKING"_qs);
        QCOMPARE(me().balance->toDouble(), before.balance->toDouble() - 10);
        QCOMPARE(me().stackingBalance->toDouble(), before.stackingBalance->toDouble() + 10);
        QCOMPARE(list(1, 10)->content.first().type.wireText(), u"STAKING"_qs);
        const QList<porlu::api::Staking> active =
            porlu::api::Staking::listFromJson(call("GET", u"/api/staking/active"_qs).json());
        QCOMPARE(active.size(), qsizetype(1));
        QCOMPARE(active.first().id, staking->id);
        QCOMPARE(call("POST", u"/api/staking/apply"_qs, Json{{"amount", 1}}).code(), u"STAKING_IN_PROGRESS"_qs);
        const SandboxAnswer released = call("POST", u"/api/staking/unfreeze?stakingId=%1"_qs.arg(staking->id));
        QCOMPARE(released.status, 200);
        QCOMPARE(porlu::api::Staking::fromJson(released.json())->status.wireText(), u"COMPLETED"_qs);
        QCOMPARE(me().balance, before.balance);
        QCOMPARE(me().stackingBalance->toDouble(), before.stackingBalance->toDouble());
        const porlu::api::Transaction top = list(1, 10)->content.first();
        QCOMPARE(top.type.wireText(), u"UNSTAKING"_qs);
        QCOMPARE(top.amount.toDouble(), 10.0);
        QTRY_VERIFY(stream->received.contains("event: BALANCE_INCREASED\n"));
        QVERIFY(call("GET", u"/api/staking/active"_qs).json() == Json::array());
    }
};

QTEST_GUILESS_MAIN(SandboxWalletTest)
#include "tst_sandbox_wallet.moc"
