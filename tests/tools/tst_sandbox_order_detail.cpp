// The sandbox's order detail over loopback HTTP: one of the buyer's orders in full, an encoded order id,
// another account's refusal, the buyer's dispute search and the answer to a partial-refund offer.
#include "sandbox_test_support.h"

#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/page_dispute.h"
#include "porlu/api/model/page_order.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// Each test runs between init() and cleanup(), so it has a session started for it and a new buyer
// token in m_token. The tests find an order by status through search() and go on with the id it
// returns, so no order id of the seed is written into them.
class SandboxOrderDetailTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_token;

    // A reply other than 200, or a body that PageOrder cannot read, comes back as an empty page,
    // the same as a search that matches nothing. Checks of a refusal therefore ask the session
    // directly and compare the status.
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

    void anOrderInFull()
    {
        // One order is enough here. The size check that follows ends the test on an empty page,
        // before first() would read from an empty list.
        const porlu::api::PageOrder shipped = search(R"({"page":0,"size":1,"status":["SHIPPED"]})", m_token);
        QCOMPARE(shipped.content.size(), 1);
        const QString id = shipped.content.first().id;
        const SandboxAnswer answer = m_session.call("GET", u"/api/orders/buyer/"_qs + id, {}, m_token);
        QCOMPARE(answer.status, 200);
        const auto result = porlu::api::OrderQueryResult::fromJson(answer.json());
        // The order is optional inside the result, so both levels are checked before the lines
        // below dereference them.
        QVERIFY(result && result->order);
        QCOMPARE(result->order->id, id);
        QCOMPARE(result->order->status, porlu::api::OrderStatusEnum::SHIPPED);
        // No server actions: the program falls back to the order's status.
        QVERIFY(result->availableActions.isEmpty());
        QVERIFY(result->blockedActions.isEmpty());
        // Another account, an unknown or encoded id, no sign-in.
        QCOMPARE(m_session.call("GET", u"/api/orders/buyer/"_qs + id, {}, m_session.signIn("seller")).status, 404);
        // %2F is an encoded slash, so this asks for the id A/1 as one path segment, and 404 is the
        // reply.
        QCOMPARE(m_session.call("GET", u"/api/orders/buyer/A%2F1"_qs, {}, m_token).status, 404);
        // The id is the one the buyer has just read with 200; only the token is left out, so the
        // 401 is due to that alone.
        QCOMPARE(m_session.call("GET", u"/api/orders/buyer/"_qs + id, {}, {}).status, 401);
    }

    void disputeSearchAndRefundOffer()
    {
        const SandboxAnswer disputes = m_session.call("POST", u"/api/disputes/buyer/search"_qs,
                                                      R"({"page":0,"size":1,"status":"PENDING"})", m_token);
        QCOMPARE(disputes.status, 200);
        const auto page = porlu::api::PageDispute::fromJson(disputes.json());
        // No match is still a 200 with a page that the client's record can read, not a missing
        // body.
        QVERIFY(page && page->content.isEmpty());
        // The body is valid JSON but an array, where the search takes an object.
        QCOMPARE(m_session.call("POST", u"/api/disputes/buyer/search"_qs, "[1]", m_token).status, 400);

        // The seed holds no offer: an answer is refused, a malformed one too.
        const porlu::api::PageOrder shipped = search(R"({"page":0,"size":1,"status":["SHIPPED"]})", m_token);
        const QString id = shipped.content.first().id;
        QCOMPARE(
            m_session
                .call("POST", u"/api/orders/"_qs + id + u"/refund-offer/respond"_qs, R"({"accepted":true})", m_token)
                .status,
            400);
        QCOMPARE(
            m_session
                .call("POST", u"/api/orders/"_qs + id + u"/refund-offer/respond"_qs, R"({"accepted":"yes"})", m_token)
                .status,
            400);
        // The same well-formed answer as the first one, but for an unknown order: 404 here,
        // against 400 for an order that exists without an offer.
        QCOMPARE(
            m_session.call("POST", u"/api/orders/nope/refund-offer/respond"_qs, R"({"accepted":true})", m_token).status,
            404);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output is included after it;
// without that include its meta-object would be missing at link time.
QTEST_MAIN(SandboxOrderDetailTest)
#include "tst_sandbox_order_detail.moc"
