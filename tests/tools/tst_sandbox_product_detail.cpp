// The sandbox's product page endpoint over loopback HTTP: a seed product with its store, SKUs, shipping
// terms and the viewer's sign-in as the request's token says, as the client's record reads it; refusals.
#include "sandbox_test_support.h"

#include "porlu/api/model/product.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

class SandboxProductDetailTest : public QObject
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

    void aSeedProductAsThePageReadsIt_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("guest") << false;
        QTest::newRow("signed in") << true;
    }
    void aSeedProductAsThePageReadsIt()
    {
        QFETCH(bool, signedIn);
        const QString token = signedIn ? m_session.signIn("buyer") : QString();
        QCOMPARE(token.isEmpty(), !signedIn);
        const SandboxAnswer answer = m_session.call("GET", u"/api/products/5001"_qs, {}, token);
        QCOMPARE(answer.status, 200);
        const std::optional<porlu::api::Product> product = porlu::api::Product::fromJson(answer.json());
        QVERIFY(product);
        QCOMPARE(product->id, 5001);
        QCOMPARE(product->viewerLoggedIn, std::optional<bool>(signedIn));
        QVERIFY(product->store && product->store->name);
        QVERIFY(!product->imageUrls.isEmpty());
        // Image addresses are whole addresses on the sandbox.
        QVERIFY(product->imageUrls.items().first().startsWith(m_session.origin()));
        QVERIFY(!product->pickupServiceTypes.isEmpty());
        QCOMPARE(product->pickupServiceTypeFees.size(), product->pickupServiceTypes.size());
        QVERIFY(product->shippingFee);
        QCOMPARE(product->estimatedDeliveryDays, std::optional<qint64>(3));
        QVERIFY(product->freeShippingThreshold);
    }

    void aProductWithSkus()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/products/5007"_qs, {}, {});
        QCOMPARE(answer.status, 200);
        const auto product = porlu::api::Product::fromJson(answer.json());
        QVERIFY(product);
        QVERIFY(product->skus.size() >= 2);
    }

    void refusals()
    {
        QCOMPARE(m_session.call("GET", u"/api/products/999999"_qs, {}, {}).status, 404);
        QCOMPARE(m_session.call("GET", u"/api/products/abc"_qs, {}, {}).status, 400);
        // An expired or forged token is a guest, not an error.
        const SandboxAnswer forged = m_session.call("GET", u"/api/products/5001"_qs, {}, u"not-a-token"_qs);
        QCOMPARE(forged.status, 200);
        QCOMPARE(forged.json().value("viewerLoggedIn", true), false);
        // The fixed paths under /products are not taken for an id.
        QCOMPARE(m_session.call("GET", u"/api/products/recommendations?scene=DETAIL&limit=2"_qs, {}, {}).status, 200);
    }
};

QTEST_GUILESS_MAIN(SandboxProductDetailTest)
#include "tst_sandbox_product_detail.moc"
