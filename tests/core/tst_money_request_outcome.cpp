// What a failed request that moves money says of what the server did, each failure made over loopback against
// the fake server: the server's own refusal, a connection never made, and every way the outcome stays open.
#include "core/money/domain/money_request_outcome.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/api_client.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QtTest>

#include <memory>

using namespace porlu;
using porlu::core::MoneyRequestOutcome;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

// One fake server serves all rows. Each row gives it a new canned reply, sends one deposit request
// and classifies the exception that comes back.
class MoneyRequestOutcomeTest : public QObject
{
    Q_OBJECT

    FakeMarketplaceServer m_server;

    // The failure of one deposit request answered with `reply` (or sent to a closed port when `unreachable`).
    std::exception_ptr depositFailure(const CannedReply &reply, bool unreachable)
    {
        // The reply is set before the request goes out. With a closed port it is never fetched,
        // because the client then talks to another address.
        m_server.on("POST", "/api/recharge", reply);
        std::unique_ptr<api::ApiClient> client =
            unreachable ? std::make_unique<api::ApiClient>(
                u"http://127.0.0.1:%1/api"_qs.arg(FakeMarketplaceServer::unusedPort()))
                        : porlu::test::apiClientOf(m_server);
        // The wallet works on the client by reference, so the client is declared first and
        // outlives it. runTask() hands back the error before either is destroyed.
        api::DefaultApi wallet(*client);
        api::CreateRechargeParam param;
        param.amount = api::Number(qint64(100));
        param.currency = u"USDT"_qs;
        return runTask(wallet.createRecharge(std::move(param))).error;
    }

private Q_SLOTS:
    // Runs once before the rows. If the server can't listen, Qt Test runs none of them.
    void initTestCase() { QVERIFY(m_server.listen()); }

    void eachFailureHasItsOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("unreachable");
        // The outcome travels as an int, so the enum needs no meta type declaration of its own.
        QTest::addColumn<int>("outcome");
        const int refused = int(MoneyRequestOutcome::refused);
        const int unclear = int(MoneyRequestOutcome::unclear);
        QTest::newRow("a refusal") << 400 << QByteArray(R"({"message":"Too much"})") << false << false << refused;
        QTest::newRow("a conflict") << 409 << QByteArray(R"({"message":"Used"})") << false << false << refused;
        // An empty body is still a refusal: the 4xx status decides, not the message.
        QTest::newRow("a refusal without words") << 422 << QByteArray() << false << false << refused;
        // From here on the server may have acted before things went wrong, so neither success nor
        // refusal can be told from the failure.
        QTest::newRow("a server error") << 500 << QByteArray(R"({"message":"Internal"})") << false << false << unclear;
        QTest::newRow("a gateway's page") << 502 << QByteArray("<html>Bad gateway</html>") << false << false << unclear;
        // The status says success, but the JSON breaks off after the colon, so the answer can't
        // confirm anything.
        QTest::newRow("an answer that does not read")
            << 200 << QByteArray(R"({"success":)") << false << false << unclear;
        QTest::newRow("the connection dropped") << 200 << QByteArray() << true << false << unclear;
        // The one row where the request surely never reached a server. Its status of 200 plays no
        // part.
        QTest::newRow("a port nobody listens on")
            << 200 << QByteArray() << false << true << int(MoneyRequestOutcome::notSent);
    }
    void eachFailureHasItsOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, dropped);
        QFETCH(bool, unreachable);
        CannedReply reply;
        reply.status = status;
        reply.body = body;
        reply.closeAbruptly = dropped;
        const std::exception_ptr failure = depositFailure(reply, unreachable);
        // Needed before the comparison: a null failure also reads as unclear, so a request that
        // unexpectedly succeeded would otherwise pass the unclear rows.
        QVERIFY(failure);
        QTEST(int(core::moneyRequestOutcome(failure)), "outcome");
        // The yes-or-no helper must agree with the full outcome in every row, the refused and
        // unsent ones included.
        QCOMPARE(core::moneyRequestUnclear(failure),
                 int(core::moneyRequestOutcome(failure)) == int(MoneyRequestOutcome::unclear));
    }

    // No failure at all says nothing of the request either.
    void noFailureIsNoClearOutcome()
    {
        QCOMPARE(core::moneyRequestOutcome(nullptr), MoneyRequestOutcome::unclear);
        // An exception that isn't tied to a request falls on the cautious side too: it is not
        // taken as proof that nothing was sent.
        QCOMPARE(core::moneyRequestOutcome(std::make_exception_ptr(std::runtime_error("lost"))),
                 MoneyRequestOutcome::unclear);
    }
};

// No widgets are used here, so a core application with its event loop is enough.
QTEST_GUILESS_MAIN(MoneyRequestOutcomeTest)
#include "tst_money_request_outcome.moc"
