// The sandbox's seller side of the orders over loopback HTTP: each seller counts only its own orders, a
// buyer's cancellation moves an order out of the pending count, the seeded seller has orders pending
// shipment of every pickup service, the seller's search pages through its own orders by status, a seller ships its own order once by carrier or by platform delivery and
// cancels one, each change reaches the buyer's and the seller's event streams, and a sign-in is required.
#include "sandbox_test_support.h"

#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/page_order.h"
#include "porlu/api/model/seller_order_stats_dto.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <memory>

using porlu::api::Json;
using porlu::api::OrderStatusEnum;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// Both numbers must belong to the accounts init() signs in as "buyer" and "seller". They go into
// the stream address, and kSellerId is also compared with the sellerId of the orders the server
// returns.
constexpr qint64 kBuyerId = 1001;
constexpr qint64 kSellerId = 1002;

// One account's open event stream and everything it has received.
struct EventStream {
    // The struct does not delete the reply; cleanup() does. QPointer turns null once the reply is
    // destroyed, so cleanup() can test it before touching it.
    QPointer<QNetworkReply> reply;
    // Bytes are only appended, so count() covers the whole test since the stream was opened. A
    // test that causes two events of one type for the same order has to expect 2, not 1.
    QByteArray received;

    // The frames of that type naming the order.
    int count(const QByteArray &type, const QString &orderId) const
    {
        int found = 0;
        // Frames are split at the blank line between them. With "event: A\n\nevent: B\n\n" (20
        // bytes) the first end is 8, the next start 10, the second end 18, and start 20 ends the
        // loop.
        for (qsizetype start = 0; start < received.size();) {
            qsizetype end = received.indexOf("\n\n", start);
            // A last frame whose blank line has not come yet reaches to the end of the buffer;
            // start then lands past the size and the loop stops. Empty input never enters the
            // loop.
            if (end < 0)
                end = received.size();
            const QByteArray frame = received.mid(start, end - start);
            // The newline after the type and the quotes round the id make both matches exact:
            // "ORDER_SHIPPED" does not match a longer type name, and SO2026 does not match
            // SO20261. It relies on compact JSON, with no space after the colon.
            if (frame.contains("event: " + type + "\n") && frame.contains("\"orderId\":\"" + orderId.toUtf8() + "\""))
                ++found;
            start = end + 2;
        }
        return found;
    }
};

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row. The tests
// spend the same seeded orders, SO20261 in several of them, so they count on every start of the
// session giving the seeded state back.
class SandboxSellerOrdersTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // Carries the two long-lived event streams only; the plain requests go through m_session.
    QNetworkAccessManager m_nam;
    // Held by pointer because the readyRead handler keeps the stream's address, which must not
    // change when openStream() hands the stream over.
    std::unique_ptr<EventStream> m_buyerStream;
    std::unique_ptr<EventStream> m_sellerStream;
    QString m_buyer;
    QString m_seller;

    // Takes the token as an argument so that a test can ask for any account. A refused request and
    // a body that does not decode both come back as nullopt, so callers check the result before
    // reading a counter.
    std::optional<porlu::api::SellerOrderStatsDTO> stats(const QString &token)
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/orders/seller/stats"_qs, {}, token);
        if (answer.status != 200)
            return std::nullopt;
        return porlu::api::SellerOrderStatsDTO::fromJson(answer.json());
    }

    // Reads the order through the seller's detail request, a POST with the id in the path and no
    // body, as the account in m_seller. A status other than 200, an undecodable body and a result
    // without an order all give nullopt.
    std::optional<porlu::api::Order> sellersOrder(const QString &orderId)
    {
        const SandboxAnswer answer = m_session.call("POST", u"/api/orders/seller/"_qs + orderId, {}, m_seller);
        const auto result = answer.status == 200 ? porlu::api::OrderQueryResult::fromJson(answer.json()) : std::nullopt;
        return result ? result->order : std::nullopt;
    }

    // The same order as its buyer reads it, by GET and with the buyer's token. Tests use it after
    // a seller's action to show that the change reached the order itself and not just the seller's
    // answer.
    std::optional<porlu::api::Order> buyersOrder(const QString &orderId)
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/orders/buyer/"_qs + orderId, {}, m_buyer);
        const auto result = answer.status == 200 ? porlu::api::OrderQueryResult::fromJson(answer.json()) : std::nullopt;
        return result ? result->order : std::nullopt;
    }

    // Opens the account's stream and waits until the notice of its sign-in has come through it.
    std::unique_ptr<EventStream> openStream(qint64 userId, const QString &token)
    {
        auto stream = std::make_unique<EventStream>();
        // One arg() fills both %1 places, so id 1001 gives user_1001_desk-1001. The call binds to
        // the literal alone, before the origin is joined to it.
        QNetworkRequest request(
            QUrl(m_session.origin() + u"/api/sse/connect/user_%1_desk-%1"_qs.arg(QString::number(userId))));
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        // Zero turns the transfer timeout off. The stream stays open and may be silent for long,
        // which a timeout would take for a stalled transfer.
        request.setTransferTimeout(0);
        stream->reply = m_nam.get(request);
        EventStream *raw = stream.get();
        connect(stream->reply, &QNetworkReply::readyRead, this, [raw] { raw->received += raw->reply->readAll(); });
        // An event raised before the server has the stream connected could be missed, and the
        // later counts would fail. Waiting for the first notice shows that the stream delivers; a
        // null result makes init() fail.
        if (!porlu::test::waitFor([raw] { return raw->received.contains("event: USER_LOGIN\n"); }))
            return nullptr;
        return stream;
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        // The tokens come first because each stream request carries one. An empty token means the
        // sign-in failed.
        m_buyer = m_session.signIn("buyer");
        m_seller = m_session.signIn("seller");
        QVERIFY(!m_buyer.isEmpty() && !m_seller.isEmpty());
        m_buyerStream = openStream(kBuyerId, m_buyer);
        m_sellerStream = openStream(kSellerId, m_seller);
        QVERIFY(m_buyerStream && m_sellerStream);
    }

    void cleanup()
    {
        // Either pointer may be null when a stream did not open, and the reply may already be
        // gone, so both are checked.
        for (EventStream *stream : {m_buyerStream.get(), m_sellerStream.get()}) {
            if (stream && stream->reply) {
                // The reply does not finish by itself, so it is aborted. This comes before the
                // streams are reset below, because the readyRead handler writes into them.
                stream->reply->abort();
                stream->reply->deleteLater();
            }
        }
        m_buyerStream.reset();
        m_sellerStream.reset();
        // The server stops last, after both open connections to it have been dropped.
        m_session.stop();
    }

    void eachSellerCountsItsOwnOrders_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<qint64>("pending");
        QTest::addColumn<qint64>("underway");
        QTest::addColumn<qint64>("total");
        // Cancelled and refunded orders are left out of the total, as the analytics leave them out.
        QTest::newRow("seller") << QByteArray("seller") << qint64(9) << qint64(6) << qint64(27);
        // Figures different from the first row's show that the counts follow the token; a count
        // over all sellers would give both accounts the same numbers. The first row's total of 27
        // stands against the 31 orders its search finds, so four orders are left out of it.
        QTest::newRow("seller2") << QByteArray("seller2") << qint64(6) << qint64(3) << qint64(14);
        // A buyer is answered with zeros and not refused: stats() gives nullopt for anything but
        // 200, and the test would stop there.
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
        // The optionals are compared whole, so a counter missing from the answer fails just as a
        // wrong number does, even in the row that expects 0.
        QCOMPARE(counters->pendingOrders, std::optional<qint64>(pending));
        QCOMPARE(counters->inProgressOrders, std::optional<qint64>(underway));
        QCOMPARE(counters->totalOrders, std::optional<qint64>(total));
    }

    void aCancellationLeavesThePendingCount()
    {
        const auto before = stats(m_seller);
        QVERIFY(before);
        // SO20261 is one of the buyer's orders from this seller and is still pending shipment, so
        // cancelling it touches the pending count.
        QCOMPARE(
            m_session.call("POST", u"/api/orders/cancel"_qs, R"({"orderId":"SO20261","reason":"r"})", m_buyer).status,
            200);
        const auto after = stats(m_seller);
        QVERIFY(after);
        // Compared with the figures read before, not with fixed numbers, so the check survives a
        // change of the seeds. With the present ones pending goes from 9 to 8 and the total from
        // 27 to 26, while the orders in progress stay at 6.
        QCOMPARE(*after->pendingOrders, *before->pendingOrders - 1);
        QCOMPARE(after->inProgressOrders, before->inProgressOrders);
        QCOMPARE(*after->totalOrders, *before->totalOrders - 1);
    }

    // The dashboard's figures and the analytics' agree: the total the dashboard splits is the analytics' count.
    void theDashboardsTotalIsTheAnalyticsTotal()
    {
        const auto counters = stats(m_seller);
        QVERIFY(counters);
        const SandboxAnswer analytics = m_session.call("GET", u"/api/stores/analytics"_qs, {}, m_seller);
        QCOMPARE(analytics.status, 200);
        // Agreement is checked once on the seeded orders and again after a cancellation, since two
        // figures could match at first and still react differently to a cancelled order.
        QCOMPARE(*counters->totalOrders, analytics.json()["salesStats"]["totalOrders"].get<qint64>());
        QCOMPARE(
            m_session.call("POST", u"/api/orders/cancel"_qs, R"({"orderId":"SO20261","reason":"r"})", m_buyer).status,
            200);
        const auto after = stats(m_seller);
        QVERIFY(after);
        // The analytics are fetched anew; the earlier answer still holds the total from before the
        // cancellation.
        QCOMPARE(*after->totalOrders, m_session.call("GET", u"/api/stores/analytics"_qs, {}, m_seller)
                                          .json()["salesStats"]["totalOrders"]
                                          .get<qint64>());
    }

    // The seller's orders waiting for shipment come with every kind of pickup service, none included.
    void theSeededSellerHasAnOrderPendingForEachPickupService_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QString>("service");
        QTest::newRow("home delivery") << u"SO20261"_qs << u"HOME_DELIVERY"_qs;
        QTest::newRow("store pickup") << u"SO20291"_qs << u"SEVEN_ELEVEN"_qs;
        QTest::newRow("platform delivery") << u"SO20292"_qs << u"PLATFORM_DELIVERY"_qs;
        QTest::newRow("none") << u"SO20293"_qs << QString();
    }

    void theSeededSellerHasAnOrderPendingForEachPickupService()
    {
        QFETCH(QString, orderId);
        QFETCH(QString, service);
        const auto order = sellersOrder(orderId);
        QVERIFY(order);
        QCOMPARE(order->sellerId, kSellerId);
        QCOMPARE(order->status, OrderStatusEnum(OrderStatusEnum::PENDING_SHIPMENT));
        // An order without a pickup service is read as an empty text, which lets the "none" row
        // state the absence in the same column as the real service names.
        QCOMPARE(order->pickupServiceType ? order->pickupServiceType->wireText() : QString(), service);
    }

    // The order id in the body must be the one in the orderId column, because the test sends the
    // body as it stands and then looks the order up by the column.
    void aSellerShipsItsOrderOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("tracking");
        QTest::newRow("by carrier")
            << u"/api/orders/ship/logistics"_qs << u"SO20261"_qs
            << QByteArray(R"({"orderId":"SO20261","shippingCompany":"HCT","trackingNumber":"HCT-7788","remark":"r"})")
            << int(OrderStatusEnum::SHIPPED) << u"HCT"_qs << u"HCT-7788"_qs;
        // This body names no company and no tracking number. The order is still expected to show
        // PLATFORM_DELIVERY as its company, an empty tracking number, and DELIVERY_ASSIGNING where
        // the carrier row has SHIPPED.
        QTest::newRow("by platform delivery")
            << u"/api/orders/ship/platform"_qs << u"SO20292"_qs
            << QByteArray(R"({"orderId":"SO20292","remark":"Seller platform delivery shipment"})")
            << int(OrderStatusEnum::DELIVERY_ASSIGNING) << u"PLATFORM_DELIVERY"_qs << QString();
    }

    void aSellerShipsItsOrderOnce()
    {
        QFETCH(QString, path);
        QFETCH(QString, orderId);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, carrier);
        QFETCH(QString, tracking);
        // Another seller's order is not there for it, and a buyer ships nothing.
        QCOMPARE(m_session.call("POST", path, body, m_session.signIn("seller2")).status, 404);
        QCOMPARE(m_session.call("POST", path, body, m_buyer).status, 404);
        QCOMPARE(m_session.call("POST", path, body, {}).status, 401);
        // The body is valid JSON but an array and not an object, so this tests the check of its
        // shape, with a seller who may ship the order.
        QCOMPARE(m_session.call("POST", path, "[1]", m_seller).status, 400);
        // None of the four refused calls may have changed the order. The successful shipment below
        // also needs it to be still pending.
        const auto waiting = sellersOrder(orderId);
        QVERIFY(waiting);
        QCOMPARE(waiting->status, OrderStatusEnum(OrderStatusEnum::PENDING_SHIPMENT));

        QCOMPARE(m_session.call("POST", path, body, m_seller).status, 200);
        const auto shipped = buyersOrder(orderId);
        QVERIFY(shipped);
        QCOMPARE(int(shipped->status.value()), status);
        QCOMPARE(shipped->shippingCompany ? shipped->shippingCompany->wireText() : QString(), carrier);
        QCOMPARE(shipped->trackingNumber.value_or(QString()), tracking);
        // Events arrive on their own connection, after the answer or before it, so the count is
        // polled while the event loop runs. Both parties must be told, the seller who acted
        // included.
        QTRY_COMPARE(m_buyerStream->count("ORDER_SHIPPED", orderId), 1);
        QTRY_COMPARE(m_sellerStream->count("ORDER_SHIPPED", orderId), 1);

        // Shipped once: a second shipment is refused with the server's error record.
        const SandboxAnswer again = m_session.call("POST", path, body, m_seller);
        QCOMPARE(again.status, 400);
        QCOMPARE(again.code(), u"ORDER_STATUS_INVALID"_qs);
        QVERIFY(again.json().contains("message"));
        // The refused attempt must leave the status as the first shipment set it.
        QCOMPARE(int(buyersOrder(orderId)->status.value()), status);
        // A plain compare is enough here: the count is already 1, so a polling one would pass at
        // its first look. It shows that no second event has arrived by this point.
        QCOMPARE(m_sellerStream->count("ORDER_SHIPPED", orderId), 1);
    }

    // The seller's cancellation reads as the seller's and keeps its reason; the buyer's own still works.
    void bothPartiesCancelAndBothAreTold()
    {
        const QByteArray sellerCancel = R"({"orderId":"SO20263","reason":"賣家取消訂單"})";
        // The refusals come before the real cancellation; once the order is cancelled, they could
        // no longer show that the caller was the reason.
        QCOMPARE(m_session.call("POST", u"/api/orders/cancel"_qs, sellerCancel, m_session.signIn("seller2")).status,
                 404);
        QCOMPARE(m_session.call("POST", u"/api/orders/cancel"_qs, sellerCancel, {}).status, 401);
        const SandboxAnswer cancelled = m_session.call("POST", u"/api/orders/cancel"_qs, sellerCancel, m_seller);
        QCOMPARE(cancelled.status, 200);
        const auto answered = porlu::api::Order::fromJson(cancelled.json());
        QVERIFY(answered);
        // The path and the body's fields are the same for both parties, so the status has to come
        // from who is signed in: the seller's call gives CANCELLED_BY_SELLER, the buyer's call
        // below CANCELLED_BY_BUYER.
        QCOMPARE(answered->status, OrderStatusEnum(OrderStatusEnum::CANCELLED_BY_SELLER));
        const auto seen = buyersOrder(u"SO20263"_qs);
        QVERIFY(seen);
        QCOMPARE(seen->status, OrderStatusEnum(OrderStatusEnum::CANCELLED_BY_SELLER));
        // The reason sent with the cancellation is what the buyer reads as the order's remark. The
        // Chinese text also shows that it passes through the request and the answer unchanged.
        QCOMPARE(seen->remark, std::optional<QString>(u"賣家取消訂單"_qs));
        QVERIFY(seen->cancelledAt);
        const SandboxAnswer again = m_session.call("POST", u"/api/orders/cancel"_qs, sellerCancel, m_seller);
        QCOMPARE(again.status, 400);
        QCOMPARE(again.code(), u"ORDER_STATUS_INVALID"_qs);

        // A second order is needed, because SO20263 is already cancelled and would be refused
        // whoever asks.
        const SandboxAnswer buyers =
            m_session.call("POST", u"/api/orders/cancel"_qs, R"({"orderId":"SO20265","reason":"r"})", m_buyer);
        QCOMPARE(buyers.status, 200);
        QCOMPARE(porlu::api::Order::fromJson(buyers.json())->status,
                 OrderStatusEnum(OrderStatusEnum::CANCELLED_BY_BUYER));

        // Each cancellation must reach both streams exactly once, whichever party made it. The
        // refused attempts on SO20263 add no event.
        for (const QString &orderId : {u"SO20263"_qs, u"SO20265"_qs}) {
            QTRY_COMPARE(m_buyerStream->count("ORDER_CANCELLED", orderId), 1);
            QTRY_COMPARE(m_sellerStream->count("ORDER_CANCELLED", orderId), 1);
        }
        const auto counters = stats(m_seller);
        QVERIFY(counters);
        // The seeded 9 pending orders less the two cancelled here; the refused attempts must not
        // lower the count further.
        QCOMPARE(counters->pendingOrders, std::optional<qint64>(7));
    }

    void theSellerSearchPagesThroughItsOwnOrders_data()
    {
        QTest::addColumn<QByteArray>("statuses");
        QTest::addColumn<int>("expected");
        // The seeded seller: 31 orders; 9 pending shipment, a return, two disputes and an answered one.
        QTest::newRow("all") << QByteArray("[]") << 31;
        // The four statuses add up to 9 + 1 + 2 + 1 = 13. The empty list in the row above stands
        // for no filter, not for no match.
        QTest::newRow("needs action") << QByteArray(
            R"(["PENDING_SHIPMENT","RETURN_REQUESTED","DISPUTE_OPENED","DISPUTE_RESPONDED"])")
                                      << 13;
        QTest::newRow("in progress only") << QByteArray(R"(["PURCHASE_IN_PROGRESS"])") << 2;
        // An unknown status is answered with an empty page and status 200. It is neither refused
        // nor dropped from the filter, which would bring back all 31 orders.
        QTest::newRow("unknown status") << QByteArray(R"(["NO_SUCH_STATUS"])") << 0;
    }

    void theSellerSearchPagesThroughItsOwnOrders()
    {
        QFETCH(QByteArray, statuses);
        QFETCH(int, expected);
        // This list and the time below live across the pages, so a repeated order or a break in
        // the sorting is also caught where one page ends and the next begins.
        QStringList seen;
        QDateTime previous;
        // Pages count from 1. The 31 orders come as 10, 10, 10 and 1, so the fourth page ends the
        // loop; the limit of ten pages keeps it finite if full pages went on coming.
        for (int page = 1; page <= 10; ++page) {
            const SandboxAnswer answer = m_session.call(
                "POST", u"/api/orders/seller/search"_qs,
                "{\"page\":" + QByteArray::number(page) + ",\"size\":10,\"status\":" + statuses + "}", m_seller);
            QCOMPARE(answer.status, 200);
            const auto decoded = porlu::api::PageOrder::fromJson(answer.json());
            QVERIFY2(decoded, "the page decodes as a page of orders");
            QVERIFY(decoded->content.size() <= 10);
            for (const porlu::api::Order &order : decoded->content) {
                QCOMPARE(order.sellerId, kSellerId);
                QVERIFY(!seen.contains(order.id));
                seen << order.id;
                // Newest first.
                const QDateTime created = order.createdAt.toQDateTime();
                // Equal times are allowed, since two orders may be created at the same moment. The
                // first order has nothing before it to compare with.
                QVERIFY(!previous.isValid() || created <= previous);
                previous = created;
                QVERIFY(order.buyerUsername.has_value());
            }
            // A page that is not full is the last one. If the number of orders were a multiple of
            // ten, one more request would return an empty page and stop here as well.
            if (decoded->content.size() < 10)
                break;
        }
        QCOMPARE(seen.size(), expected);
    }

    void theSellerSearchNamesTheBuyerAndNeedsASession()
    {
        const SandboxAnswer answer = m_session.call("POST", u"/api/orders/seller/search"_qs,
                                                    R"({"page":1,"size":50,"status":["RETURN_REQUESTED"]})", m_seller);
        QCOMPARE(answer.status, 200);
        const auto page = porlu::api::PageOrder::fromJson(answer.json());
        // The size is checked before first() is used below, which needs a list that is not empty.
        // The single match is the one return counted in the paging test.
        QVERIFY(page && page->content.size() == 1);
        QCOMPARE(page->content.first().id, u"SO20294"_qs);
        QCOMPARE(page->content.first().buyerName, std::optional(u"Lin Yu-ting"_qs));
        QCOMPARE(page->content.first().buyerUsername, std::optional(u"buyer"_qs));
        // The order's detail names the buyer as the list does, not by a bare id.
        const auto detail = sellersOrder(u"SO20294"_qs);
        QVERIFY(detail);
        QCOMPARE(detail->buyerName, std::optional(u"Lin Yu-ting"_qs));
        QCOMPARE(detail->buyerUsername, std::optional(u"buyer"_qs));
        // The return it waits for comes with its reason, for the seller's review.
        const auto full = porlu::api::OrderQueryResult::fromJson(
            m_session.call("POST", u"/api/orders/seller/SO20294"_qs, {}, m_seller).json());
        // The whole result is decoded here because the return record sits beside the order, and
        // sellersOrder() passes on the order alone.
        QVERIFY(full && full->returnRecord);
        QCOMPARE(full->returnRecord->reason, porlu::api::OrderReturnRecordReasonEnum::DAMAGED_OR_DEFECTIVE);
        QVERIFY(full->returnRecord->description.has_value());
        // Another seller sees none of them; a buyer's own search knows nothing of the seller's view.
        const SandboxAnswer other =
            m_session.call("POST", u"/api/orders/seller/search"_qs,
                           R"({"page":1,"size":50,"status":["RETURN_REQUESTED"]})", m_session.signIn("seller3"));
        // A search that finds nothing is a 200 with an empty page, unlike an action on another
        // seller's order, which is answered with 404.
        QCOMPARE(other.status, 200);
        QCOMPARE(porlu::api::PageOrder::fromJson(other.json())->content.size(), 0);
        QCOMPARE(m_session.call("POST", u"/api/orders/seller/search"_qs, "{}", {}).status, 401);
        QCOMPARE(m_session.call("POST", u"/api/orders/seller/search"_qs, "[1]", m_seller).status, 400);
    }

    void aSignInIsRequired()
    {
        QCOMPARE(m_session.call("GET", u"/api/orders/seller/stats"_qs, {}, {}).status, 401);
        // A token the server does not know is refused like a missing one, so the header's mere
        // presence is not enough.
        QCOMPARE(m_session.call("GET", u"/api/orders/seller/stats"_qs, {}, u"not-a-token"_qs).status, 401);
    }

    // The seller's view of an order names what the seller may do by its status, with the order's lines, its
    // delivery, its dispute and a next step where the server has one.
    void theSellersViewCarriesItsActionsByStatus_data()
    {
        // The lists are compared in order, so the codes must stand in the sequence the server
        // sends: shipping before cancelling. The two pending rows differ in their shipping action
        // because of the pickup service, not the status.
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<bool>("nextStep");
        QTest::addColumn<bool>("dispute");
        QTest::newRow("home delivery pending") << u"SO20261"_qs << QStringList{u"SHIP_LOGISTICS"_qs, u"CANCEL_ORDER"_qs}
                                               << QStringList() << false << false;
        QTest::newRow("platform delivery pending")
            << u"SO20292"_qs << QStringList{u"SHIP_PLATFORM"_qs, u"CANCEL_ORDER"_qs} << QStringList() << false << false;
        // A blocked action is still listed, with a reason; one that does not apply is left out. So
        // the shipped order names CANCEL_ORDER as blocked, while the completed one has both lists
        // empty.
        QTest::newRow("shipped") << u"SO20273"_qs << QStringList() << QStringList{u"CANCEL_ORDER"_qs} << false << false;
        QTest::newRow("purchase in progress")
            << u"SO20321"_qs << QStringList{u"SUBMIT_DELIVERY_PROOF"_qs} << QStringList() << true << false;
        QTest::newRow("disputed") << u"SO20320"_qs << QStringList{u"RESPOND_DISPUTE"_qs} << QStringList() << true
                                  << true;
        QTest::newRow("return shipped by the buyer")
            << u"SO20322"_qs << QStringList{u"CONFIRM_RETURN_RECEIVED"_qs} << QStringList() << false << false;
        QTest::newRow("completed") << u"SO20279"_qs << QStringList() << QStringList() << false << false;
    }

    void theSellersViewCarriesItsActionsByStatus()
    {
        QFETCH(QString, orderId);
        QFETCH(QStringList, available);
        QFETCH(QStringList, blocked);
        QFETCH(bool, nextStep);
        QFETCH(bool, dispute);
        const SandboxAnswer answer = m_session.call("POST", u"/api/orders/seller/"_qs + orderId, {}, m_seller);
        QCOMPARE(answer.status, 200);
        const auto result = porlu::api::OrderQueryResult::fromJson(answer.json());
        QVERIFY(result && result->order);
        // An action without a code becomes an empty entry and is not skipped, so it makes the
        // comparison fail.
        const auto codes = [](const QList<porlu::api::OrderActionState> &actions) {
            QStringList found;
            for (const porlu::api::OrderActionState &action : actions)
                found << (action.code ? action.code->wireText() : QString());
            return found;
        };
        QCOMPARE(codes(result->availableActions), available);
        QCOMPARE(codes(result->blockedActions), blocked);
        // An action shown as blocked needs a message for the seller. Rows without blocked actions
        // pass through without a check.
        for (const porlu::api::OrderActionState &action : result->blockedActions)
            QVERIFY(!action.reasonMessage.value_or(QString()).isEmpty());
        QCOMPARE(result->nextStep.has_value(), nextStep);
        QCOMPARE(result->dispute.has_value(), dispute);
        QVERIFY(!result->orderItems.isEmpty());
        // The answer carries the lines twice, beside the order and inside it, and the two must
        // agree.
        QCOMPARE(result->orderItems, result->order->orderItems);
    }

    void theSeededOrdersOfTheDetailCarryWhatItShows()
    {
        const SandboxAnswer disputed = m_session.call("POST", u"/api/orders/seller/SO20320"_qs, {}, m_seller);
        const auto dispute = porlu::api::OrderQueryResult::fromJson(disputed.json());
        QVERIFY(dispute && dispute->dispute && dispute->deliveryDetail);
        // A dispute goes by its order's id, which is why the reply tests address it as SO20320.
        QCOMPARE(dispute->dispute->id, u"SO20320"_qs);
        QVERIFY(!dispute->dispute->description.isEmpty());
        // The seeded dispute is unanswered. The tests that reply to it depend on this, as a second
        // reply is refused.
        QVERIFY(!dispute->dispute->sellerReply);
        const SandboxAnswer purchase = m_session.call("POST", u"/api/orders/seller/SO20321"_qs, {}, m_seller);
        const auto bought = porlu::api::OrderQueryResult::fromJson(purchase.json());
        QVERIFY(bought && bought->order && bought->order->product);
        QVERIFY(bought->order->product->purchaseUrl.value_or(QString()).startsWith(u"https://"_qs));
    }

    // Each of the three answers changes the order's status once, tells both parties, and refuses a second time;
    // another seller's order is not there for it.
    void theDetailsActionsChangeTheOrderOnce_data()
    {
        // Each row takes a seeded order in the one status its action accepts and names the status
        // it must have afterwards. Confirming a received return needs no body.
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("delivery proof")
            << u"SO20321"_qs << u"/api/orders/SO20321/delivery-proof/submit"_qs
            << QByteArray(R"({"proofType":"RECEIPT","fileUrl":"https://x.example/r.png","codePayload":null,)"
                          R"("sellerNote":"Bought and sent"})")
            << int(OrderStatusEnum::PROOF_SUBMITTED);
        QTest::newRow("dispute reply")
            << u"SO20320"_qs << u"/api/disputes/SO20320/reply"_qs
            << QByteArray(R"({"reply":"The courier tore the bag","sellerImageUrls":["/images/uploads/1.png"]})")
            << int(OrderStatusEnum::DISPUTE_RESPONDED);
        QTest::newRow("return received") << u"SO20322"_qs << u"/api/orders/SO20322/return/confirm-received"_qs
                                         << QByteArray() << int(OrderStatusEnum::RETURN_RECEIVED);
    }

    void theDetailsActionsChangeTheOrderOnce()
    {
        QFETCH(QString, orderId);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // Sent before the real action, while the order could still accept it, so the 404 can only
        // come from who is asking.
        QCOMPARE(m_session.call("POST", path, body, m_session.signIn("seller2")).status, 404);
        QCOMPARE(m_session.call("POST", path, body, m_buyer).status, 404);
        QCOMPARE(m_session.call("POST", path, body, {}).status, 401);
        const SandboxAnswer done = m_session.call("POST", path, body, m_seller);
        QCOMPARE(done.status, 200);
        const auto changed = sellersOrder(orderId);
        QVERIFY(changed);
        QCOMPARE(int(changed->status.value()), status);
        // Both parties must read the same new status, from their own detail requests.
        QCOMPARE(int(buyersOrder(orderId)->status.value()), status);
        QTRY_COMPARE(m_buyerStream->count("ORDER_STATUS_CHANGED", orderId), 1);
        QTRY_COMPARE(m_sellerStream->count("ORDER_STATUS_CHANGED", orderId), 1);

        const SandboxAnswer again = m_session.call("POST", path, body, m_seller);
        QCOMPARE(again.status, 400);
        QCOMPARE(again.code(), u"ORDER_STATUS_INVALID"_qs);
        QCOMPARE(int(sellersOrder(orderId)->status.value()), status);
        // The refused repeat must not have announced a change: the seller's count still stands at
        // the one event of the first call.
        QCOMPARE(m_sellerStream->count("ORDER_STATUS_CHANGED", orderId), 1);
        // The detail no longer offers what was just done.
        const auto after = porlu::api::OrderQueryResult::fromJson(
            m_session.call("POST", u"/api/orders/seller/"_qs + orderId, {}, m_seller).json());
        QVERIFY(after);
        // Each of the three orders offers a single action at the start, SUBMIT_DELIVERY_PROOF for
        // SO20321 for example, so the list must be empty once that action is done.
        QVERIFY(after->availableActions.isEmpty());
    }

    // The buyer answers the seller's delivery proof of a digital order: confirmed, the order is done; rejected,
    // it goes back to the seller with the reason. The AI check answers with its fallback verdict.
    void theBuyerAnswersTheDeliveryProof_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("proofStatus");
        QTest::addColumn<int>("orderStatus");
        QTest::newRow("confirmed") << u"/api/orders/SO20321/delivery-proof/confirm"_qs << u"BUYER_CONFIRMED"_qs
                                   << int(OrderStatusEnum::BUYER_CONFIRMED);
        // A rejection puts the order back to PURCHASE_IN_PROGRESS, where it was before the proof.
        // The reason travels percent-encoded in the query, and the test expects it back as "Wrong
        // code".
        QTest::newRow("rejected") << u"/api/orders/SO20321/delivery-proof/reject?reason=Wrong%20code"_qs
                                  << u"BUYER_REJECTED"_qs << int(OrderStatusEnum::PURCHASE_IN_PROGRESS);
    }

    void theBuyerAnswersTheDeliveryProof()
    {
        QFETCH(QString, path);
        QFETCH(QString, proofStatus);
        QFETCH(int, orderStatus);
        // Nothing to answer before the seller has sent a proof.
        QCOMPARE(m_session.call("POST", path, {}, m_buyer).code(), u"ORDER_STATUS_INVALID"_qs);
        // A proof with only a code in it is enough; the null fields count as not given. One with
        // no content at all is refused, as the rows on unreadable requests show.
        const SandboxAnswer sent = m_session.call(
            "POST", u"/api/orders/SO20321/delivery-proof/submit"_qs,
            R"({"proofType":"REDEMPTION_CODE","fileUrl":null,"codePayload":"GIFT-1234","sellerNote":null})", m_seller);
        QCOMPARE(sent.status, 200);
        // The server assigns the id, so it is read from the answer. The order must name the same
        // proof as its latest, and the check below takes the id in its path.
        const qint64 proofId = sent.json()["id"].get<qint64>();
        QCOMPARE(buyersOrder(u"SO20321"_qs)->latestProofId, std::optional<qint64>(proofId));
        // The AI check: no service here, so the buyer decides.
        const SandboxAnswer checked =
            m_session.call("POST", u"/api/orders/SO20321/proofs/%1/ai-validate"_qs.arg(proofId), {}, m_buyer);
        QCOMPARE(checked.status, 200);
        QVERIFY(checked.json()["recommendation"] == Json("MANUAL_REVIEW"));
        QVERIFY(checked.json()["fallbackUsed"] == Json(true));
        // The next id belongs to no proof, as only one has been sent in this test, so the order
        // alone does not satisfy the request.
        QCOMPARE(m_session.call("POST", u"/api/orders/SO20321/proofs/%1/ai-validate"_qs.arg(proofId + 1), {}, m_buyer)
                     .status,
                 404);
        // Only the order's buyer answers.
        QCOMPARE(m_session.call("POST", path, {}, m_seller).status, 404);
        QCOMPARE(m_session.call("POST", path, {}, {}).status, 401);
        const SandboxAnswer answered = m_session.call("POST", path, {}, m_buyer);
        QCOMPARE(answered.status, 200);
        QVERIFY(answered.json()["status"] == Json(proofStatus.toStdString()));
        if (proofStatus == u"BUYER_REJECTED")
            QVERIFY(answered.json()["buyerRejectReason"] == Json("Wrong code"));
        QCOMPARE(int(buyersOrder(u"SO20321"_qs)->status.value()), orderStatus);
        QCOMPARE(int(sellersOrder(u"SO20321"_qs)->status.value()), orderStatus);
        // Two status changes have come through by now: the seller's own submission and the buyer's
        // answer to it.
        QTRY_COMPARE(m_sellerStream->count("ORDER_STATUS_CHANGED", u"SO20321"_qs), 2);
        // Answered once.
        QCOMPARE(m_session.call("POST", path, {}, m_buyer).code(), u"ORDER_STATUS_INVALID"_qs);
    }

    // A digital order the seller still works on can be cancelled by its buyer, who gets the amount back.
    void theBuyerCancelsADigitalOrderInProgress()
    {
        // The balance is read before and after, so the refund is checked as a difference and does
        // not depend on the seeded amount.
        const double before = m_session.call("GET", u"/api/auth/me"_qs, {}, m_buyer).json()["balance"].get<double>();
        const QString path = u"/api/orders/SO20296/cancel-digital?reason=%E7%94%A8%E6%88%B6%E5%8F%96%E6%B6%88"_qs;
        // Even the order's own seller gets 404 here, since this path serves the buyer.
        QCOMPARE(m_session.call("POST", path, {}, m_seller).status, 404);
        const SandboxAnswer cancelled = m_session.call("POST", path, {}, m_buyer);
        QCOMPARE(cancelled.status, 200);
        QCOMPARE(int(buyersOrder(u"SO20296"_qs)->status.value()), int(OrderStatusEnum::CANCELLED_BY_BUYER));
        const double after = m_session.call("GET", u"/api/auth/me"_qs, {}, m_buyer).json()["balance"].get<double>();
        // The order's 7.9 must be back on the balance. The expected sum is rounded to two
        // decimals, because adding binary fractions can leave a tiny remainder: 100 + 7.9 is
        // brought to 10790 hundredths and back to 107.9.
        QCOMPARE(after, std::round((before + 7.9) * 100) / 100);
        QTRY_COMPARE(m_sellerStream->count("ORDER_CANCELLED", u"SO20296"_qs), 1);
        QCOMPARE(m_session.call("POST", path, {}, m_buyer).code(), u"ORDER_STATUS_INVALID"_qs);
        // A physical order is not cancelled this way.
        QCOMPARE(m_session.call("POST", u"/api/orders/SO20261/cancel-digital"_qs, {}, m_buyer).code(),
                 u"ORDER_STATUS_INVALID"_qs);
    }

    void theDisputeReplyIsKeptOnTheDispute()
    {
        // The blanks round the reply and the repeated image are deliberate input for the checks
        // below.
        const QByteArray body =
            R"({"reply":"  Packed twice  ","sellerImageUrls":["/images/uploads/1.png","/images/uploads/1.png"]})";
        QCOMPARE(m_session.call("POST", u"/api/disputes/SO20320/reply"_qs, body, m_seller).status, 200);
        const auto result = porlu::api::OrderQueryResult::fromJson(
            m_session.call("POST", u"/api/orders/seller/SO20320"_qs, {}, m_seller).json());
        QVERIFY(result && result->dispute);
        // The text is kept exactly as sent, outer blanks included, although a reply of blanks
        // alone is refused.
        QCOMPARE(result->dispute->sellerReply, std::optional<QString>(u"  Packed twice  "_qs));
        // The same image given twice is stored once.
        QCOMPARE(result->dispute->sellerReplyImageUrls.size(), 1);
        // Only the end of the address is compared, which leaves room for an origin in front of the
        // path.
        QVERIFY(result->dispute->sellerReplyImageUrls.items().first().endsWith(u"/images/uploads/1.png"_qs));
    }

    void theDetailsActionsRefuseWhatTheyCannotRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("proof: no type") << u"/api/orders/SO20321/delivery-proof/submit"_qs
                                        << QByteArray(R"({"fileUrl":"x"})") << 400;
        QTest::newRow("proof: unknown type")
            << u"/api/orders/SO20321/delivery-proof/submit"_qs << QByteArray(R"({"proofType":"PHOTO"})") << 400;
        // The type is valid here, so the refusal must come from the note being a number.
        QTest::newRow("proof: a number for a text") << u"/api/orders/SO20321/delivery-proof/submit"_qs
                                                    << QByteArray(R"({"proofType":"OTHER","sellerNote":7})") << 400;
        QTest::newRow("proof: nothing in it")
            << u"/api/orders/SO20321/delivery-proof/submit"_qs << QByteArray(R"({"proofType":"SCREENSHOT"})") << 400;
        // Blanks and line breaks count as empty, so these fields are no better than the missing
        // ones in the row above.
        QTest::newRow("proof: blanks only")
            << u"/api/orders/SO20321/delivery-proof/submit"_qs
            << QByteArray(R"({"proofType":"OTHER","fileUrl":"  ","codePayload":" \n ","sellerNote":null})") << 400;
        // The body is acceptable in this row and the next. What is refused is the order: one in
        // the wrong status gives 400, one that does not exist gives 404.
        QTest::newRow("proof: not pending purchase") << u"/api/orders/SO20261/delivery-proof/submit"_qs
                                                     << QByteArray(R"({"proofType":"OTHER","sellerNote":"n"})") << 400;
        QTest::newRow("proof: no such order") << u"/api/orders/SO99999/delivery-proof/submit"_qs
                                              << QByteArray(R"({"proofType":"OTHER","sellerNote":"n"})") << 404;
        QTest::newRow("reply: blank") << u"/api/disputes/SO20320/reply"_qs << QByteArray(R"({"reply":"  "})") << 400;
        QTest::newRow("reply: six images")
            << u"/api/disputes/SO20320/reply"_qs
            << QByteArray(R"({"reply":"r","sellerImageUrls":["1","2","3","4","5","6"]})") << 400;
        QTest::newRow("reply: no such dispute")
            << u"/api/disputes/D1/reply"_qs << QByteArray(R"({"reply":"r"})") << 404;
        QTest::newRow("received: nothing shipped back")
            << u"/api/orders/SO20261/return/confirm-received"_qs << QByteArray() << 400;
    }

    void theDetailsActionsRefuseWhatTheyCannotRead()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // Sent as the seller who owns the seeded orders, so a refusal is about the request or the
        // order's state and not about the sign-in.
        QCOMPARE(m_session.call("POST", path, body, m_seller).status, status);
        for (const QString &orderId : {u"SO20320"_qs, u"SO20321"_qs, u"SO20322"_qs}) {
            const auto order = sellersOrder(orderId);
            QVERIFY(order);
            // These are the statuses the three orders start with. An action wrongly accepted would
            // have moved one to PROOF_SUBMITTED, DISPUTE_RESPONDED or RETURN_RECEIVED, none of
            // which is in the list.
            QVERIFY(order->status == OrderStatusEnum(OrderStatusEnum::DISPUTE_OPENED)
                    || order->status == OrderStatusEnum(OrderStatusEnum::PURCHASE_IN_PROGRESS)
                    || order->status == OrderStatusEnum(OrderStatusEnum::RETURN_SHIPPED_BY_BUYER));
        }
    }
};

// Supplies main() with the application object that the network replies and the polling checks need
// for their event loop. The moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(SandboxSellerOrdersTest)
#include "tst_sandbox_seller_orders.moc"
