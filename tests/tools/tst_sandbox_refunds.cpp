// The sandbox's returns and reviews over loopback HTTP: the seeded return records on the buyer's and the
// seller's order detail, the seller's approval and rejection with their refusals, and the buyer's review of
// a completed order with its refusals.
#include "sandbox_test_support.h"

#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/review.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// Runs the sandbox's after-sales and review calls and checks both the status code and the state
// read back afterwards. init() starts a session and signs in the buyer and the seller whose tokens
// the tests pass on, and cleanup() stops it, so every test and data row has its own start.
// process() posts a decision on a return, while sellersView() and the buyer's order detail show
// what it did to the order. The review tests post a review and then look for its effect in the
// answer, in a second attempt, in the order detail and in the buyer's search.
class SandboxRefundsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_buyer;
    QString m_seller; // the seller of the seeded return request

    // Reads the order at the seller's address, which is a POST with an empty body. An answer other
    // than 200 gives nullopt, so a refusal is not decoded as an order.
    std::optional<porlu::api::OrderQueryResult> sellersView(const QString &orderId)
    {
        const SandboxAnswer answer = m_session.call("POST", u"/api/orders/seller/"_qs + orderId, {}, m_seller);
        if (answer.status != 200)
            return std::nullopt;
        return porlu::api::OrderQueryResult::fromJson(answer.json());
    }

    // Returns the bare status code, so a data row can name the expected one: 200 for a decision
    // taken, 400 or 404 for a refusal. The order defaults to SO20284, the one the decision tests
    // work on.
    int process(const QByteArray &body, const QString &token, const QString &orderId = u"SO20284"_qs)
    {
        return m_session.call("POST", u"/api/orders/"_qs + orderId + u"/return/process"_qs, body, token).status;
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        // The sign-ins come after start(), as they need the running session. An empty token ends
        // the test here; otherwise later calls would meet 401 instead of the answer they look for.
        m_buyer = m_session.signIn("buyer");
        m_seller = m_session.signIn("seller2");
        QVERIFY(!m_buyer.isEmpty() && !m_seller.isEmpty());
    }

    void cleanup() { m_session.stop(); }

    void bothSidesSeeTheReturnRecord()
    {
        const SandboxAnswer buyers = m_session.call("GET", u"/api/orders/buyer/SO20284"_qs, {}, m_buyer);
        QCOMPARE(buyers.status, 200);
        const auto result = porlu::api::OrderQueryResult::fromJson(buyers.json());
        // Both the result and its returnRecord are optional, so they are checked before the lines
        // below read through them; QVERIFY leaves the function at the first failure.
        QVERIFY(result && result->returnRecord);
        QCOMPARE(result->returnRecord->reason, porlu::api::OrderReturnRecordReasonEnum::DAMAGED_OR_DEFECTIVE);
        QCOMPARE(result->returnRecord->imageUrls.size(), 2);
        for (const QString &url : result->returnRecord->imageUrls) {
            QVERIFY2(url.startsWith(m_session.origin() + u"/images/"_qs), qPrintable(url));
            // call() takes a path and puts the origin before it, so the origin is cut off the full
            // address first: with an origin of 22 characters, mid(22) leaves the part from
            // "/images/" on.
            QCOMPARE(m_session.call("GET", url.mid(m_session.origin().size())).status, 200);
        }
        const auto seller = sellersView(u"SO20284"_qs);
        QVERIFY(seller && seller->order && seller->returnRecord);
        QCOMPARE(seller->returnRecord->returnShippingOptions.size(), 1);
        QCOMPARE(seller->returnRecord->returnShippingOptions.first().addressId, std::optional<qint64>(7001));
        // Only the order's own seller; none without a sign-in.
        QCOMPARE(m_session.call("POST", u"/api/orders/seller/SO20284"_qs, {}, m_buyer).status, 404);
        // A seller who does not own the order gets the same 404 as the buyer above, so the answer
        // does not tell them that the order exists. 401 is kept for a call without a token.
        QCOMPARE(m_session.call("POST", u"/api/orders/seller/SO20284"_qs, {}, m_session.signIn("seller")).status, 404);
        QCOMPARE(m_session.call("POST", u"/api/orders/seller/SO20284"_qs, {}, {}).status, 401);
        // An order without a return has no record.
        const auto plain = m_session.call("GET", u"/api/orders/buyer/SO20261"_qs, {}, m_buyer).json();
        // contains() looks at the key, so a returnRecord sent as null would fail here too; the
        // member has to be absent.
        QVERIFY(!plain.contains("returnRecord"));
    }

    // Each row is one body that must be refused, sent by the seller unless asBuyer is set. The
    // buyer's row carries a body that is complete, so its 404 comes from the account and not from
    // the content.
    void refusedDecisions_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("asBuyer");
        QTest::addColumn<int>("status");
        QTest::newRow("the buyer") << QByteArray(R"({"approved":true,"refundOption":"FULL_REFUND_NO_RETURN"})") << true
                                   << 404;
        QTest::newRow("no decision") << QByteArray(R"({"refundOption":"FULL_REFUND_NO_RETURN"})") << false << 400;
        QTest::newRow("not an object") << QByteArray("[true]") << false << 400;
        // The reason here is two blanks, which must count as no reason at all.
        QTest::newRow("rejection without reason")
            << QByteArray(R"({"approved":false,"rejectionReason":"  "})") << false << 400;
        QTest::newRow("unknown option") << QByteArray(R"({"approved":true,"refundOption":"STORE_CREDIT"})") << false
                                        << 400;
        // The row relies on the seeded amount of SO20284 lying below 45.01. If the seed's price is
        // raised, this number has to go up with it, or the refund becomes an allowed one.
        QTest::newRow("partial above the amount")
            << QByteArray(R"({"approved":true,"refundOption":"PARTIAL_REFUND_NO_RETURN","refundAmount":45.01})")
            << false << 400;
        QTest::newRow("partial of nothing")
            << QByteArray(R"({"approved":true,"refundOption":"PARTIAL_REFUND_NO_RETURN","refundAmount":0})") << false
            << 400;
        // An addressId of 0 is refused together with RETURN_REQUIRED only; the rejection and the
        // partial refund in decisions_data() send the same 0 and are expected to succeed.
        QTest::newRow("return to no address")
            << QByteArray(R"({"approved":true,"refundOption":"RETURN_REQUIRED","addressId":0})") << false << 400;
    }

    void refusedDecisions()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, asBuyer);
        QFETCH(int, status);
        QCOMPARE(process(body, asBuyer ? m_buyer : m_seller), status);
        // The status code alone would not show a decision that was refused and yet stored, so the
        // order is read again and must still be waiting for the seller.
        QCOMPARE(sellersView(u"SO20284"_qs)->order->status, porlu::api::OrderStatusEnum::RETURN_REQUESTED);
    }

    // Each row gives the body, the order status it leads to and the reply the buyer then reads.
    // The three rows decide the same order, which works because init() runs before every row.
    void decisions_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sellerReply");
        // The request has no sellerReply but a rejectionReason of "Used", and the record is
        // expected to show "Used" as the seller's reply.
        QTest::newRow("rejected") << QByteArray(R"({"approved":false,"sellerReply":null,"rejectionReason":"Used",)"
                                                R"("refundOption":null,"refundAmount":null,"addressId":0})")
                                  << u"RETURN_REJECTED"_qs << u"Used"_qs;
        QTest::newRow("partial refund") << QByteArray(
            R"({"approved":true,"sellerReply":"Half back","rejectionReason":null,)"
            R"("refundOption":"PARTIAL_REFUND_NO_RETURN","refundAmount":12.5,"addressId":0})")
                                        << u"REFUNDED"_qs << u"Half back"_qs;
        QTest::newRow("return to the address")
            << QByteArray(R"({"approved":true,"sellerReply":null,"rejectionReason":null,)"
                          R"("refundOption":"RETURN_REQUIRED","refundAmount":null,"addressId":7001})")
            << u"RETURN_APPROVED"_qs << QString();
    }

    // The decision is sent as the seller and read back as the buyer, so the row covers what the
    // other side gets to see.
    void decisions()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, status);
        QFETCH(QString, sellerReply);
        QCOMPARE(process(body, m_seller), 200);
        const SandboxAnswer buyers = m_session.call("GET", u"/api/orders/buyer/SO20284"_qs, {}, m_buyer);
        const auto result = porlu::api::OrderQueryResult::fromJson(buyers.json());
        QVERIFY(result && result->order && result->returnRecord);
        QCOMPARE(result->order->status.wireText(), status);
        // A reply that is absent reads as an empty text, which is what the row "return to the
        // address" expects after sending null for both the reply and the reason.
        QCOMPARE(result->returnRecord->sellerReply.value_or(QString()), sellerReply);
        QVERIFY(result->returnRecord->processedAt);
        // Only the partial refund row ends in REFUNDED, so the fixed 12.5 matches the refundAmount
        // of that row's body. A further refund row would need its amount as a column.
        if (status == u"REFUNDED") {
            QCOMPARE(result->order->refundAmount, std::optional<porlu::api::Number>(12.5));
            QVERIFY(result->order->refundedAt);
        }
        if (status == u"RETURN_APPROVED")
            QCOMPARE(result->returnRecord->returnAddress,
                     std::optional<QString>(u"No. 12, Lane 5, Yongkang St, Da'an, Taipei"_qs));
        // Decided once.
        QCOMPARE(process(body, m_seller), 400);
    }

    void aReviewOfACompletedOrder()
    {
        const QByteArray path = "/api/reviews/create";
        // Sends as the buyer. The calls below that need another account, or none, go to
        // m_session.call() directly.
        const auto send = [this, &path](const QByteArray &body) {
            return m_session.call("POST", QString::fromLatin1(path), body, m_buyer);
        };
        // The refused bodies come before the accepted one, because SO20283 takes a single review
        // and would answer 409 afterwards. They cover a rating of 0, a rating that is not whole
        // and a comment that is not a text.
        QCOMPARE(send(R"({"orderId":"SO20283","rating":0,"comment":null,"isAnonymous":false})").status, 400);
        QCOMPARE(send(R"({"orderId":"SO20283","rating":2.5,"comment":null,"isAnonymous":false})").status, 400);
        QCOMPARE(send(R"({"orderId":"SO20283","rating":4,"comment":7,"isAnonymous":false})").status, 400);
        // The quotes are part of the value, so that joining the pieces gives valid JSON and the
        // 400 is due to the 501 characters, not to a broken body.
        const QByteArray longComment = "\"" + QByteArray(501, 'a') + "\"";
        QCOMPARE(send(R"({"orderId":"SO20283","rating":4,"comment":)" + longComment + "}").status, 400);
        // Not yet delivered, not the buyer's, no sign-in.
        QCOMPARE(send(R"({"orderId":"SO20261","rating":4,"comment":null,"isAnonymous":false})").status, 400);
        // This short body is enough for a review, as the next test posts the same two members and
        // gets 200. The 404 is therefore about the seller not being the order's buyer.
        QCOMPARE(
            m_session.call("POST", QString::fromLatin1(path), R"({"orderId":"SO20283","rating":4})", m_seller).status,
            404);
        QCOMPARE(m_session.call("POST", QString::fromLatin1(path), R"({"orderId":"SO20283","rating":4})").status, 401);

        const SandboxAnswer created = send(R"({"orderId":"SO20283","rating":4,"comment":"Good","isAnonymous":true})");
        QCOMPARE(created.status, 200);
        const auto review = porlu::api::Review::fromJson(created.json());
        QVERIFY(review);
        QCOMPARE(review->orderId, u"SO20283"_qs);
        QCOMPARE(review->rating, qint64(4));
        QCOMPARE(review->comment, std::optional<QString>(u"Good"_qs));
        QVERIFY(review->isAnonymous);
        // The body is valid on its own and differs in rating and comment, so the 409 comes from
        // the review stored just before.
        const SandboxAnswer again = send(R"({"orderId":"SO20283","rating":5,"comment":null,"isAnonymous":false})");
        QCOMPARE(again.status, 409);
        QCOMPARE(again.code(), u"REVIEW_EXISTS"_qs);
    }

    // A reviewed order says so in its detail and in the buyer's list, where the client offers "Rate".
    void aReviewedOrderIsMarkedReviewed()
    {
        // Gives an empty text for an order without the member, with null in it or of another type,
        // so "not reviewed" reads the same in whichever form it arrives. contains() comes before
        // the access because reading a missing key of a const Json is undefined.
        const auto reviewedAt = [](const Json &order) {
            return order.is_object() && order.contains("reviewedAt") && order["reviewedAt"].is_string()
                       ? QString::fromStdString(order["reviewedAt"].get<std::string>())
                       : QString();
        };
        // Looks SO20280 up in the first page of 100 delivered orders and gives a null Json when it
        // is not there.
        const auto listed = [this]() -> Json {
            const Json found = m_session
                                   .call("POST", u"/api/orders/buyer/search"_qs,
                                         R"({"page":0,"size":100,"status":["DELIVERY_COMPLETED"]})", m_buyer)
                                   .json();
            for (const Json &order : found.value("content", Json::array())) {
                if (order.value("id", std::string()) == "SO20280")
                    return order;
            }
            return Json();
        };
        // reviewedAt() of a null Json is empty as well, so without this check an order missing
        // from the list would pass the next line as "not yet reviewed".
        QVERIFY(!listed().is_null());
        QVERIFY(reviewedAt(listed()).isEmpty());
        QCOMPARE(
            m_session.call("POST", u"/api/reviews/create"_qs, R"({"orderId":"SO20280","rating":5})", m_buyer).status,
            200);
        const SandboxAnswer detail = m_session.call("GET", u"/api/orders/buyer/SO20280"_qs, {}, m_buyer);
        QCOMPARE(detail.status, 200);
        const Json detailJson = detail.json();
        // The detail may hold the order under "order" or be the order itself; both forms are read.
        const Json order = detailJson.contains("order") ? detailJson["order"] : detailJson;
        QVERIFY2(!reviewedAt(order).isEmpty(), detail.body.constData());
        // The two are compared as texts, so the list and the detail must give the same time in the
        // same spelling.
        QCOMPARE(reviewedAt(listed()), reviewedAt(order));
        // Another delivered order stays open to a review.
        const Json other = m_session.call("GET", u"/api/orders/buyer/SO20281"_qs, {}, m_buyer).json();
        QVERIFY(reviewedAt(other.contains("order") ? other["order"] : other).isEmpty());
    }
};

// The main function creates the application object before the tests run; the event loop behind the
// HTTP calls depends on it.
QTEST_MAIN(SandboxRefundsTest)
#include "tst_sandbox_refunds.moc"
