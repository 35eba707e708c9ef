// The sandbox's rider side over loopback HTTP: the seeded rider's status, switching order-taking, the offered
// orders (refused while order-taking is off), accepting one, which leaves the offers, becomes the rider's task
// and is announced on the rider's event stream, and the day's figures; other accounts are no riders.
#include "sandbox_test_support.h"

#include "porlu/api/model/delivery_detail.h"
#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/deliveryer_stats_dto.h"
#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/page_delivery_detail.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// The same id is spelled out in openRiderStream's path "user_1003_desk-1003" and in the log line
// "by rider 1003", so a different seeded rider means changing all three.
constexpr qint64 kSandboxRiderId = 1003;
using Status = porlu::api::DeliveryDetailStatusEnum;
using Code = porlu::api::OrderActionStateCodeEnum;

} // namespace

// Qt Test runs every test on this one object, so the members outlive a test. init starts the
// sandbox anew before each test and each data row, which is why several tests can accept SO20292
// or count two offers without regard to what ran before.
class SandboxDeliveryTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // Carries the rider's event stream alone. The plain calls go through m_session.call.
    QNetworkAccessManager m_nam;
    // The rider's bearer token. It is fetched after each start of the session, as in init and
    // again in wrongDeliveryCodesLockTheCode, which restarts it.
    QString m_rider;
    // Null until a test opens the stream, and null again once the reply is deleted, so cleanup can
    // tell whether there is a stream to end.
    QPointer<QNetworkReply> m_stream;
    // Everything the stream has sent since init, only ever appended to. An event is therefore
    // found whether it came before or after the check, and also when it arrived split over two
    // reads.
    QByteArray m_received;
    // What the sandbox logs after the rider's sign-in. The tests read from it what the rider's
    // answers leave out, such as a verification code or the buyer's events.
    QStringList m_log;
    // The sandbox's clock in seconds since the epoch. It is used by wrongDeliveryCodesLockTheCode
    // alone; the other tests start the session without a clock of their own.
    qint64 m_now = 0;

    // Empty for any status other than 200. Callers that dereference it at once count on the rider
    // being signed in.
    std::optional<porlu::api::Deliveryer> status()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/delivery/status"_qs, {}, m_rider);
        return answer.status == 200 ? porlu::api::Deliveryer::fromJson(answer.json()) : std::nullopt;
    }

    // A refusal gives an empty list, just like a 200 without offers. Pass code to tell the two
    // apart, as the order-taking test does with its 400.
    QList<porlu::api::DeliveryDetail> offers(int *code = nullptr)
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/delivery/available-orders"_qs, {}, m_rider);
        if (code)
            *code = answer.status;
        return answer.status == 200 ? porlu::api::DeliveryDetail::listFromJson(answer.json())
                                    : QList<porlu::api::DeliveryDetail>();
    }

    // Only reads, although it is a POST. It is answered with 200 once the rider has taken the
    // order; before that the result is empty because the call gets 403.
    std::optional<porlu::api::OrderQueryResult> riderOrder(const QString &orderId)
    {
        const SandboxAnswer answer = m_session.call("POST", u"/api/orders/deliveryer/"_qs + orderId, {}, m_rider);
        return answer.status == 200 ? porlu::api::OrderQueryResult::fromJson(answer.json()) : std::nullopt;
    }

    // Pastes the arguments into the JSON text unescaped. The latitude goes in without quotes, so
    // "null" becomes a JSON null and "91.0" a number, while type and code stand inside quotes and
    // arrive as strings.
    SandboxAnswer report(const QByteArray &orderId, const QByteArray &type, const QByteArray &code,
                         const QByteArray &latitude = "25.0375")
    {
        return m_session.call("POST", u"/api/delivery/update/order"_qs,
                              R"({"orderId":")" + orderId + R"(","reportType":")" + type
                                  + R"(","remark":null,"currentLocationLatitude":)" + latitude
                                  + R"(,"currentLocationLongitude":121.568,"verifyCode":")" + code + R"("})",
                              m_rider);
    }

    // Matches a part of a line too, so the text passed may leave out whatever stands before or
    // after it.
    bool logged(const QString &line) { return m_log.join(u'\n').contains(line); }

    std::optional<porlu::api::DeliveryerStatsDTO> stats()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/delivery/stats"_qs, {}, m_rider);
        return answer.status == 200 ? porlu::api::DeliveryerStatsDTO::fromJson(answer.json()) : std::nullopt;
    }

    // Call this before the action whose event is awaited. It returns once the greeting event has
    // arrived, so the connection is known to be up before anything is accepted or reported.
    bool openRiderStream()
    {
        QNetworkRequest request(QUrl(m_session.origin() + u"/api/sse/connect/user_1003_desk-1003"_qs));
        request.setRawHeader("Authorization", "Bearer " + m_rider.toLatin1());
        // Zero turns the transfer timeout off. A stream may stay silent for long, and a timeout
        // would abort it in the middle of a test.
        request.setTransferTimeout(0);
        m_stream = m_nam.get(request);
        // Connecting after get() loses nothing, since the reply's signals come from the event
        // loop, which does not run before waitFor.
        connect(m_stream, &QNetworkReply::readyRead, this, [this] { m_received += m_stream->readAll(); });
        return porlu::test::waitFor([this] { return m_received.contains("event: USER_LOGIN\n"); });
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_rider = m_session.signIn("rider");
        QVERIFY(!m_rider.isEmpty());
        m_received.clear();
        m_log.clear();
        // Connected after the sign-in, so m_log holds nothing of the start or the login. The
        // connection is tied to this marketplace object, so a test that restarts the session has
        // to connect again.
        connect(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine, this,
                [this](const QString &line) { m_log << line; });
    }

    // Runs after a failed test as well. The stream is ended before the session stops, so no open
    // reply reaches into the next test, whose init clears m_received.
    void cleanup()
    {
        if (m_stream) {
            m_stream->abort();
            m_stream->deleteLater();
        }
        m_session.stop();
    }

    void theSeededRiderTakesOrders()
    {
        const auto rider = status();
        // QVERIFY leaves the test function when it fails, so the dereferences below are reached
        // only with a value.
        QVERIFY(rider);
        QCOMPARE(rider->userId, kSandboxRiderId);
        QVERIFY(rider->enabled);
        QVERIFY(!rider->deliveringOrderId);
        const QList<porlu::api::DeliveryDetail> offered = offers();
        QCOMPARE(offered.size(), 2);
        for (const porlu::api::DeliveryDetail &offer : offered) {
            QCOMPARE(offer.status, porlu::api::DeliveryDetailStatusEnum(porlu::api::DeliveryDetailStatusEnum::PENDING));
            QVERIFY(offer.pickupAddress && offer.pickupLatitude && offer.shippingLongitude);
            QVERIFY(!offer.shippingAddress.isEmpty());
            QVERIFY(offer.receiverName);
            // The hand-over code stays with the buyer.
            QVERIFY(!offer.verifyCode);
        }
        const auto figures = stats();
        QVERIFY(figures);
        // The seed holds one finished delivery, SO20301 in the history test, and the two offers
        // count as pending. Optionals are compared with plain ==, which is exact for doubles; 42.5
        // has an exact binary form, so no tolerance is needed.
        QCOMPARE(figures->completedOrders, std::optional<qint64>(1));
        QCOMPARE(figures->pendingOrders, std::optional<qint64>(2));
        QCOMPARE(figures->deliveringOrders, std::optional<qint64>(0));
        QCOMPARE(figures->todayEarnings, std::optional<double>(42.5));
    }

    void switchingOrderTakingOffRefusesTheOffers()
    {
        const SandboxAnswer off = m_session.call("POST", u"/api/delivery/update/status?enabled=false"_qs, {}, m_rider);
        QCOMPARE(off.status, 200);
        QVERIFY(!porlu::api::Deliveryer::fromJson(off.json())->enabled);
        int code = 0;
        // The list alone would not show a refusal, hence the check of code next.
        QVERIFY(offers(&code).isEmpty());
        QCOMPARE(code, 400);
        // Asked a second time because offers() hands out the status but not the body with the
        // message.
        const SandboxAnswer refused = m_session.call("GET", u"/api/delivery/available-orders"_qs, {}, m_rider);
        QVERIFY(refused.body.toLower().contains("deliveryer is disabled"));
        QCOMPARE(m_session.call("POST", u"/api/delivery/update/status?enabled=maybe"_qs, {}, m_rider).status, 400);
        QCOMPARE(m_session.call("POST", u"/api/delivery/update/status?enabled=true"_qs, {}, m_rider).status, 200);
        // The offers come back unchanged: switching off hid both without dropping either.
        QCOMPARE(offers(&code).size(), 2);
        QCOMPARE(code, 200);
    }

    void acceptingAnOfferMakesItTheRidersTask()
    {
        QVERIFY(openRiderStream());
        const QString orderId = offers().first().orderId;
        const SandboxAnswer accepted =
            m_session.call("POST", u"/api/delivery/accept"_qs,
                           R"({"orderId":")" + orderId.toUtf8()
                               + R"(","remark":null,"currentLocationLatitude":null,"currentLocationLongitude":null})",
                           m_rider);
        QCOMPARE(accepted.status, 200);
        const auto rider = porlu::api::Deliveryer::fromJson(accepted.json());
        QVERIFY(rider);
        QCOMPARE(rider->deliveringOrderId, std::optional<QString>(orderId));
        // The event travels on another connection than the answer to the accept call and may come
        // later, so this check runs the event loop and tries again until it is there.
        QTRY_VERIFY(m_received.contains("event: DELIVERY_ORDER_ACCEPTED\n"));
        QVERIFY(m_received.contains("\"orderId\":\"" + orderId.toUtf8() + "\""));
        // The other offer is still open; the taken one stays listed as the rider's own delivery under way.
        const QList<porlu::api::DeliveryDetail> left = offers();
        // Still two entries, but of two kinds: the open offer comes first and the rider's own task
        // last. The figures below move the same way, from 2 pending and 0 delivering to 1 and 1.
        QCOMPARE(left.size(), 2);
        QVERIFY(left.first().orderId != orderId);
        QCOMPARE(left.first().status, Status(Status::PENDING));
        QCOMPARE(left.last().orderId, orderId);
        QCOMPARE(left.last().status, Status(Status::PICKING_UP));
        QCOMPARE(status()->deliveringOrderId, std::optional<QString>(orderId));
        QCOMPARE(stats()->deliveringOrders, std::optional<qint64>(1));
        QCOMPARE(stats()->pendingOrders, std::optional<qint64>(1));
        // Taken once: neither this order again nor a second task while this one runs.
        QCOMPARE(
            m_session.call("POST", u"/api/delivery/accept"_qs, R"({"orderId":")" + orderId.toUtf8() + R"("})", m_rider)
                .status,
            409);
    }

    // The rows separate a body that cannot be used, 400, from a well-formed id that is not on
    // offer, 404.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("no body") << QByteArray("nope") << 400;
        QTest::newRow("an empty id") << QByteArray(R"({"orderId":""})") << 400;
        QTest::newRow("an order not offered") << QByteArray(R"({"orderId":"SO20261"})") << 404;
    }
    void refusals()
    {
        QFETCH(QByteArray, body);
        // This local variable hides the member function status(), so that helper cannot be called
        // by its plain name in this test.
        QFETCH(int, status);
        QCOMPARE(m_session.call("POST", u"/api/delivery/accept"_qs, body, m_rider).status, status);
        // A refused accept must not take an offer away, so both are still listed after each row.
        QCOMPARE(offers().size(), 2);
    }

    // ---- the rider's delivery: its order query, the progress reports and the history ----

    void aTakenOrderReadsAsTheRidersDeliveryAndIsReportedToTheDoor()
    {
        QVERIFY(openRiderStream());
        const QString orderId = u"SO20292"_qs;
        const QByteArray id = orderId.toUtf8();
        // The same query that works below is refused with 403 here, because the rider has not yet
        // taken the order.
        QCOMPARE(m_session.call("POST", u"/api/orders/deliveryer/SO20292"_qs, {}, m_rider).status, 403);
        QCOMPARE(m_session.call("POST", u"/api/delivery/accept"_qs, R"({"orderId":")" + id + R"("})", m_rider).status,
                 200);
        // Accepting writes the code to the log, and 2468 is the code the reports below use. The
        // rider's own answers leave it out, as the check on verifyCode shows.
        QVERIFY(logged(u"verification code of order SO20292: 2468"_qs));

        auto detail = riderOrder(orderId);
        QVERIFY(detail && detail->deliveryDetail);
        QCOMPARE(detail->deliveryDetail->status, Status(Status::PICKING_UP));
        QVERIFY(!detail->deliveryDetail->verifyCode);
        QVERIFY(detail->order && detail->nextStep && detail->nextStep->message);
        QCOMPARE(detail->availableActions.size(), qsizetype(1));
        QCOMPARE(detail->availableActions.first().code, std::optional(Code(Code::UPDATE_DELIVERY_ORDER)));
        QVERIFY(detail->availableActions.first().requiredFields.contains(u"verifyCode"_qs));

        // Out of order, a wrong code or no position: refused with details, nothing moves.
        QCOMPARE(report(id, "DELIVERED", "2468").status, 400);
        const SandboxAnswer wrong = report(id, "DELIVERING", "0000");
        QCOMPARE(wrong.status, 400);
        QVERIFY(wrong.json().contains("details"));
        QCOMPARE(report(id, "DELIVERING", "2468", "null").status, 400);
        // Latitudes end at 90 degrees, so 91.0 is a number but no position.
        QCOMPARE(report(id, "DELIVERING", "2468", "91.0").status, 400);
        // Four refusals, and the order has not moved. Only one of them carried a wrong code, so
        // the count stays below the five that lock it.
        QCOMPARE(riderOrder(orderId)->deliveryDetail->status, Status(Status::PICKING_UP));

        const SandboxAnswer underWay = report(id, "DELIVERING", "2468");
        QCOMPARE(underWay.status, 200);
        QVERIFY(porlu::api::Deliveryer::fromJson(underWay.json()));
        QCOMPARE(riderOrder(orderId)->deliveryDetail->status, Status(Status::DELIVERING));
        QTRY_VERIFY(m_received.contains("event: DELIVERY_STATUS_CHANGED\n"));

        // The code that was good for DELIVERING is asked for again at the door; it is not used up
        // by the first report.
        const SandboxAnswer done = report(id, "DELIVERED", "2468");
        QCOMPARE(done.status, 200);
        // The finished order no longer occupies the rider, whose task field is empty again.
        QVERIFY(!porlu::api::Deliveryer::fromJson(done.json())->deliveringOrderId);
        detail = riderOrder(orderId);
        QCOMPARE(detail->deliveryDetail->status, Status(Status::DELIVERED));
        QVERIFY(detail->availableActions.isEmpty());
        QCOMPARE(detail->blockedActions.size(), qsizetype(1));
        QCOMPARE(detail->order->status.value(), porlu::api::OrderStatusEnum::DELIVERY_COMPLETED);
        // One seeded delivery plus this one makes 2.
        QCOMPARE(stats()->completedOrders, std::optional<qint64>(2));
        QVERIFY(logged(u"order SO20292 reported DELIVERED by rider 1003"_qs));
        // The buyer hears of it.
        QVERIFY(logged(u"event ORDER_STATUS_CHANGED for user 1001"_qs));
    }

    // Wrong codes count per delivery: the fifth locks the code, the right one too is then refused with the
    // seconds left, and the buyer is given a new code, which is taken once the window has passed.
    void wrongDeliveryCodesLockTheCode()
    {
        // init has started the session without a test clock, so it is started over with one. m_now
        // is set first because the sandbox may ask for the time as soon as it runs.
        m_session.stop();
        m_now = QDateTime::currentSecsSinceEpoch();
        QString error;
        QVERIFY2(m_session.start(&error, [this] { return m_now; }), qPrintable(error));
        connect(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine, this,
                [this](const QString &line) { m_log << line; });
        m_rider = m_session.signIn("rider");
        QCOMPARE(m_session.call("POST", u"/api/delivery/accept"_qs, R"({"orderId":"SO20292"})", m_rider).status, 200);
        // Sends 0000 to 0003, one second apart. These four are refused with 400 and do not lock
        // yet, so the next wrong code is the fifth.
        for (int wrong = 0; wrong < 4; ++wrong) {
            const SandboxAnswer refused = report("SO20292", "DELIVERING", "000" + QByteArray::number(wrong));
            QCOMPARE(refused.status, 400);
            QCOMPARE(refused.json().value("code", std::string()), std::string("VERIFY_CODE_INVALID"));
            m_now += 1;
        }
        const SandboxAnswer locked = report("SO20292", "DELIVERING", "0009");
        QCOMPARE(locked.status, 429);
        QCOMPARE(locked.json().value("code", std::string()), std::string("VERIFY_CODE_LOCKED"));
        QVERIFY(locked.json().contains("details"));
        // The lock is checked ahead of the code: even 2468 gets 429 now.
        QCOMPARE(report("SO20292", "DELIVERING", "2468").status, 429);
        QCOMPARE(riderOrder(u"SO20292"_qs)->deliveryDetail->status, Status(Status::PICKING_UP));
        QString fresh;
        for (const QString &line : std::as_const(m_log)) {
            // The text after the last ": " is the code, so a line ending in "SO20292: 1357" gives
            // "1357". A later line replaces an earlier one, which leaves the newest code.
            if (line.contains(u"new verification code of order SO20292: "_qs))
                fresh = line.section(u": "_qs, -1);
        }
        // Also fails when no such line was logged, since fresh is then empty.
        QCOMPARE(fresh.size(), 4);

        // Moves the clock past the lock without waiting: four steps of one second and these 60 put
        // it 64 seconds after the start.
        m_now += 60;
        // The new code can by chance equal the old one. The report would then be accepted, so the
        // check is made only when they differ.
        if (fresh != u"2468"_qs)
            QCOMPARE(report("SO20292", "DELIVERING", "2468").status, 400); // the locked code is gone
        QCOMPARE(report("SO20292", "DELIVERING", fresh.toLatin1()).status, 200);
        QCOMPARE(riderOrder(u"SO20292"_qs)->deliveryDetail->status, Status(Status::DELIVERING));
    }

    void theHistoryListsTheRidersDeliveriesNewestFirst()
    {
        // Gives the history a second entry beside the seeded SO20301, and shows that a delivery
        // under way is listed too.
        QCOMPARE(m_session.call("POST", u"/api/delivery/accept"_qs, R"({"orderId":"SO20296"})", m_rider).status, 200);
        const SandboxAnswer first =
            m_session.call("POST", u"/api/delivery/history"_qs, R"({"page":1,"size":20})", m_rider);
        QCOMPARE(first.status, 200);
        const auto page = porlu::api::PageDeliveryDetail::fromJson(first.json());
        QVERIFY(page);
        QCOMPARE(page->totalElements, std::optional<qint64>(2));
        QCOMPARE(page->content.size(), qsizetype(2));
        QCOMPARE(page->content.first().orderId, u"SO20296"_qs);
        QCOMPARE(page->content.last().orderId, u"SO20301"_qs);
        QVERIFY(!page->content.first().verifyCode);
        // Pages count from 1: with one entry a page, page 2 holds the second newest, SO20301.
        const auto second = porlu::api::PageDeliveryDetail::fromJson(
            m_session.call("POST", u"/api/delivery/history"_qs, R"({"page":2,"size":1})", m_rider).json());
        QCOMPARE(second->content.size(), qsizetype(1));
        QCOMPARE(second->content.first().orderId, u"SO20301"_qs);
        QCOMPARE(m_session.call("POST", u"/api/delivery/history"_qs, "nope", m_rider).status, 400);
        const QString buyer = m_session.signIn("buyer");
        // The buyer's token is valid, so the answer is 404 for an account without a rider, not
        // 401.
        QCOMPARE(m_session.call("POST", u"/api/delivery/history"_qs, R"({"page":1,"size":20})", buyer).status, 404);
        QCOMPARE(m_session.call("POST", u"/api/orders/deliveryer/SO20301"_qs, {}, buyer).status, 404);
    }

    void otherAccountsAreNoRiders()
    {
        // Without a token the call fails at sign-in, 401, before it matters whether the account is
        // a rider.
        QCOMPARE(m_session.call("GET", u"/api/delivery/status"_qs, {}, {}).status, 401);
        const QString buyer = m_session.signIn("buyer");
        QCOMPARE(m_session.call("GET", u"/api/delivery/status"_qs, {}, buyer).status, 404);
        QCOMPARE(m_session.call("GET", u"/api/delivery/available-orders"_qs, {}, buyer).status, 404);
    }
};

// Makes the application object whose event loop the network replies need. The moc output is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(SandboxDeliveryTest)
#include "tst_sandbox_delivery.moc"
