// The sandbox's rider side over loopback HTTP: the seeded rider's status, switching order-taking, the offered
// orders (refused while order-taking is off), accepting one, which leaves the offers, becomes the rider's task
// and is announced on the rider's event stream, and the day's figures; other accounts are no riders.
#include "sandbox_test_support.h"

#include "porlu/api/model/delivery_detail.h"
#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/deliveryer_stats_dto.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

constexpr qint64 kSandboxRiderId = 1003;

} // namespace

class SandboxDeliveryTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QNetworkAccessManager m_nam;
    QString m_rider;
    QPointer<QNetworkReply> m_stream;
    QByteArray m_received;

    std::optional<porlu::api::Deliveryer> status()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/delivery/status"_qs, {}, m_rider);
        return answer.status == 200 ? porlu::api::Deliveryer::fromJson(answer.json()) : std::nullopt;
    }

    QList<porlu::api::DeliveryDetail> offers(int *code = nullptr)
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/delivery/available-orders"_qs, {}, m_rider);
        if (code)
            *code = answer.status;
        return answer.status == 200 ? porlu::api::DeliveryDetail::listFromJson(answer.json())
                                    : QList<porlu::api::DeliveryDetail>();
    }

    std::optional<porlu::api::DeliveryerStatsDTO> stats()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/delivery/stats"_qs, {}, m_rider);
        return answer.status == 200 ? porlu::api::DeliveryerStatsDTO::fromJson(answer.json()) : std::nullopt;
    }

    bool openRiderStream()
    {
        QNetworkRequest request(QUrl(m_session.origin() + u"/api/sse/connect/user_1003_desk-1003"_qs));
        request.setRawHeader("Authorization", "Bearer " + m_rider.toLatin1());
        request.setTransferTimeout(0);
        m_stream = m_nam.get(request);
        connect(m_stream, &QNetworkReply::readyRead, this, [this] { m_received += m_stream->readAll(); });
        return QTest::qWaitFor([this] { return m_received.contains("event: USER_LOGIN\n"); });
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_rider = m_session.signIn("rider");
        QVERIFY(!m_rider.isEmpty());
        m_received.clear();
    }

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
        }
        const auto figures = stats();
        QVERIFY(figures);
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
        QVERIFY(offers(&code).isEmpty());
        QCOMPARE(code, 400);
        const SandboxAnswer refused = m_session.call("GET", u"/api/delivery/available-orders"_qs, {}, m_rider);
        QVERIFY(refused.body.toLower().contains("deliveryer is disabled"));
        QCOMPARE(m_session.call("POST", u"/api/delivery/update/status?enabled=maybe"_qs, {}, m_rider).status, 400);
        QCOMPARE(m_session.call("POST", u"/api/delivery/update/status?enabled=true"_qs, {}, m_rider).status, 200);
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
        QTRY_VERIFY(m_received.contains("event: DELIVERY_ORDER_ACCEPTED\n"));
        QVERIFY(m_received.contains("\"orderId\":\"" + orderId.toUtf8() + "\""));
        const QList<porlu::api::DeliveryDetail> left = offers();
        QCOMPARE(left.size(), 1);
        QVERIFY(left.first().orderId != orderId);
        QCOMPARE(status()->deliveringOrderId, std::optional<QString>(orderId));
        QCOMPARE(stats()->deliveringOrders, std::optional<qint64>(1));
        QCOMPARE(stats()->pendingOrders, std::optional<qint64>(1));
        // Taken once: neither this order again nor a second task while this one runs.
        QCOMPARE(
            m_session.call("POST", u"/api/delivery/accept"_qs, R"({"orderId":")" + orderId.toUtf8() + R"("})", m_rider)
                .status,
            409);
    }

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
        QFETCH(int, status);
        QCOMPARE(m_session.call("POST", u"/api/delivery/accept"_qs, body, m_rider).status, status);
        QCOMPARE(offers().size(), 2);
    }

    void otherAccountsAreNoRiders()
    {
        QCOMPARE(m_session.call("GET", u"/api/delivery/status"_qs, {}, {}).status, 401);
        const QString buyer = m_session.signIn("buyer");
        QCOMPARE(m_session.call("GET", u"/api/delivery/status"_qs, {}, buyer).status, 404);
        QCOMPARE(m_session.call("GET", u"/api/delivery/available-orders"_qs, {}, buyer).status, 404);
    }
};

QTEST_MAIN(SandboxDeliveryTest)
#include "tst_sandbox_delivery.moc"
