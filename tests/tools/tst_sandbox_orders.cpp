// The sandbox's buyer orders over loopback HTTP: the orders tab's search by status and page, only the signed-in
// buyer's own orders, cancel and confirm receipt changing an order's status, and refusals.
#include "sandbox_test_support.h"

#include "porlu/api/model/page_order.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// The expected counts are those of the seeded buyer, account 1001: 15 orders waiting for shipment
// among 46 in all. A test that adds to or changes the seed's orders for this account has to keep
// these numbers in step. Each test starts its own session, and the changing test reads its orders
// back through the same search() that the first test checks.
class SandboxOrdersTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_token;

    // The token is a parameter, not taken from m_token, so that a test can send the same body as
    // another account. A failed or unreadable reply gives an empty page.
    porlu::api::PageOrder search(const QByteArray &body, const QString &token)
    {
        const SandboxAnswer answer = m_session.call("POST", u"/api/orders/buyer/search"_qs, body, token);
        if (answer.status != 200)
            return {};
        return porlu::api::PageOrder::fromJson(answer.json()).value_or(porlu::api::PageOrder());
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

    void searchesByStatusAndPage()
    {
        const porlu::api::PageOrder pending =
            search(R"({"page":0,"size":10,"buyerId":1001,"status":["PENDING_SHIPMENT"]})", m_token);
        // With 15 matching orders and a size of 10, page 0 is full and not the last, and page 1
        // holds the other 5 and is.
        QCOMPARE(pending.content.size(), 10);
        QCOMPARE(pending.last, std::optional<bool>(false));
        for (const porlu::api::Order &order : pending.content)
            QCOMPARE(order.status, porlu::api::OrderStatusEnum::PENDING_SHIPMENT);
        const porlu::api::PageOrder second =
            search(R"({"page":1,"size":10,"buyerId":1001,"status":["PENDING_SHIPMENT"]})", m_token);
        QCOMPARE(second.content.size(), 5);
        QCOMPARE(second.last, std::optional<bool>(true));
        // A different first order shows that the page number moves the window, and that page 1 is
        // not just a shorter page 0.
        QVERIFY(second.content.first().id != pending.content.first().id);
        // An empty status list means no filter. The size of 50 is above the 46 orders, so one page
        // holds them all.
        const porlu::api::PageOrder all = search(R"({"page":0,"size":50,"buyerId":1001,"status":[]})", m_token);
        QCOMPARE(all.content.size(), 46);
        // Another account sees none of the buyer's orders, whatever buyer it names.
        const QString seller = m_session.signIn("seller");
        QVERIFY(search(R"({"page":0,"size":50,"buyerId":1001,"status":[]})", seller).content.isEmpty());
        QCOMPARE(m_session.call("POST", u"/api/orders/buyer/search"_qs, "{}", {}).status, 401);
        // Signed in, but the body is an array and not an object: 400, where the missing token
        // above gives 401.
        QCOMPARE(m_session.call("POST", u"/api/orders/buyer/search"_qs, "[1]", m_token).status, 400);
    }

    void cancelAndConfirmChangeTheStatus()
    {
        const porlu::api::PageOrder pending = search(R"({"page":0,"size":1,"status":["PENDING_SHIPMENT"]})", m_token);
        QCOMPARE(pending.content.size(), 1);
        // The id is spliced into the JSON text below as it is, without escaping, so this relies on
        // ids that hold no quote or backslash.
        const QByteArray pendingId = pending.content.first().id.toUtf8();
        const SandboxAnswer cancelled = m_session.call("POST", u"/api/orders/cancel"_qs,
                                                       "{\"orderId\":\"" + pendingId + "\",\"reason\":\"r\"}", m_token);
        QCOMPARE(cancelled.status, 200);
        QCOMPARE(QString::fromStdString(cancelled.json()["status"].get<std::string>()), u"CANCELLED_BY_BUYER"_qs);
        // The order is already CANCELLED_BY_BUYER by now, and a second cancel gets 400, not
        // another 200.
        QCOMPARE(
            m_session.call("POST", u"/api/orders/cancel"_qs, "{\"orderId\":\"" + pendingId + "\"}", m_token).status,
            400);

        const porlu::api::PageOrder shipped = search(R"({"page":0,"size":1,"status":["SHIPPED"]})", m_token);
        const QByteArray shippedId = shipped.content.first().id.toUtf8();
        // A null verifyCode is accepted: receipt can be confirmed without a code.
        QCOMPARE(m_session
                     .call("POST", u"/api/orders/confirm"_qs,
                           "{\"orderId\":\"" + shippedId + "\",\"verifyCode\":null,\"remark\":\"x\"}", m_token)
                     .status,
                 200);
        const porlu::api::PageOrder completed =
            search(R"({"page":0,"size":50,"status":["DELIVERY_COMPLETED"]})", m_token);
        // The order is looked for in a new search, not in the reply to the confirmation, so the
        // new status must have been stored. A page of 50 has room for all of the buyer's 46
        // orders, so the order cannot be hidden on a later page.
        QVERIFY(std::any_of(completed.content.begin(), completed.content.end(),
                            [&](const porlu::api::Order &o) { return o.id.toUtf8() == shippedId; }));
        QCOMPARE(m_session.call("POST", u"/api/orders/confirm"_qs, R"({"orderId":"nope"})", m_token).status, 404);
    }
};

// This macro supplies main(), which runs the private slots in the order they are declared, with
// init() and cleanup() around each.
QTEST_MAIN(SandboxOrdersTest)
#include "tst_sandbox_orders.moc"
