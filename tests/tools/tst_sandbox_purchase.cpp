// The sandbox's answers for buy now over loopback HTTP: a product read by a signed-in buyer carries the
// delivery offers for the buyer's own addresses, and one order goes through the preview and the order.
#include "sandbox_test_support.h"

#include "porlu/api/model/checkout_preflight_response.h"
#include "porlu/api/model/product.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

class SandboxPurchaseTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }

    void cleanup() { m_session.stop(); }

    void aSignedInBuyerSeesTheDeliveryOffersOfTheProduct()
    {
        const QString token = m_session.signIn("buyer");
        QVERIFY(!token.isEmpty());
        const SandboxAnswer answer = m_session.call("GET", u"/api/products/5001"_qs, QByteArray(), token);
        QCOMPARE(answer.status, 200);
        const auto product = porlu::api::Product::fromJson(answer.json());
        QVERIFY(product.has_value());
        QVERIFY(product->shippingOptions.has_value());
        QCOMPARE(product->shippingOptions->homeDelivery.size(), 1);
        QCOMPARE(product->shippingOptions->homeDelivery[0].addresses.size(), 1);
        QCOMPARE(product->shippingOptions->homeDelivery[0].addresses[0].addressId, std::optional<qint64>(7101));

        // The order the buy-now page sends: the same body to the preview and to the order.
        const QByteArray body = QByteArray::fromStdString(Json{
            {"productId", 5001},
            {"quantity", 1},
            {"selectedSku", "5001"},
            {"addressId", 7101},
            {"remark", "Purchase confirmation"}}.dump());
        const SandboxAnswer preview = m_session.call("POST", u"/api/orders/checkout-preview"_qs, body, token);
        QCOMPARE(preview.status, 200);
        const auto checked = porlu::api::CheckoutPreflightResponse::fromJson(preview.json());
        QVERIFY(checked.has_value());
        QCOMPARE(checked->canCheckout, std::optional<bool>(true));
        QCOMPARE(m_session.call("POST", u"/api/orders"_qs, body, token).status, 200);
    }

    void aSignedOutViewerGetsNoOffers()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/products/5001"_qs, QByteArray(), QString());
        QCOMPARE(answer.status, 200);
        const auto product = porlu::api::Product::fromJson(answer.json());
        QVERIFY(product.has_value());
        QVERIFY(!product->shippingOptions.has_value());
    }
};

QTEST_GUILESS_MAIN(SandboxPurchaseTest)
#include "tst_sandbox_purchase.moc"
