// The sandbox's seller order counters over loopback HTTP: each seller counts only its own orders, a buyer's
// cancellation moves an order out of the pending count, and a sign-in is required.
#include "sandbox_test_support.h"

#include "porlu/api/model/seller_order_stats_dto.h"

#include <QTest>

using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

class SandboxSellerOrdersTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

    std::optional<porlu::api::SellerOrderStatsDTO> stats(const QString &token)
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/orders/seller/stats"_qs, {}, token);
        if (answer.status != 200)
            return std::nullopt;
        return porlu::api::SellerOrderStatsDTO::fromJson(answer.json());
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }

    void cleanup() { m_session.stop(); }

    void eachSellerCountsItsOwnOrders_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<qint64>("pending");
        QTest::addColumn<qint64>("underway");
        QTest::addColumn<qint64>("total");
        QTest::newRow("seller") << QByteArray("seller") << qint64(6) << qint64(3) << qint64(15);
        QTest::newRow("seller2") << QByteArray("seller2") << qint64(6) << qint64(3) << qint64(15);
        QTest::newRow("a buyer sells nothing") << QByteArray("buyer") << qint64(0) << qint64(0) << qint64(0);
    }

    void eachSellerCountsItsOwnOrders()
    {
        QFETCH(QByteArray, account);
        QFETCH(qint64, pending);
        QFETCH(qint64, underway);
        QFETCH(qint64, total);
        const auto counters = stats(m_session.signIn(account));
        QVERIFY(counters);
        QCOMPARE(counters->pendingOrders, std::optional<qint64>(pending));
        QCOMPARE(counters->inProgressOrders, std::optional<qint64>(underway));
        QCOMPARE(counters->totalOrders, std::optional<qint64>(total));
    }

    void aCancellationLeavesThePendingCount()
    {
        const QString seller = m_session.signIn("seller");
        const QString buyer = m_session.signIn("buyer");
        const auto before = stats(seller);
        QVERIFY(before);
        QCOMPARE(
            m_session.call("POST", u"/api/orders/cancel"_qs, R"({"orderId":"SO20261","reason":"r"})", buyer).status,
            200);
        const auto after = stats(seller);
        QVERIFY(after);
        QCOMPARE(*after->pendingOrders, *before->pendingOrders - 1);
        QCOMPARE(after->inProgressOrders, before->inProgressOrders);
        QCOMPARE(after->totalOrders, before->totalOrders);
    }

    void aSignInIsRequired()
    {
        QCOMPARE(m_session.call("GET", u"/api/orders/seller/stats"_qs, {}, {}).status, 401);
        QCOMPARE(m_session.call("GET", u"/api/orders/seller/stats"_qs, {}, u"not-a-token"_qs).status, 401);
    }
};

QTEST_MAIN(SandboxSellerOrdersTest)
#include "tst_sandbox_seller_orders.moc"
