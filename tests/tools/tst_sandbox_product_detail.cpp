// The sandbox's product page endpoint over loopback HTTP: a seed product with its store, SKUs, shipping
// terms and the viewer's sign-in as the request's token says, as the client's record reads it; refusals.
#include "sandbox_marketplace.h"

#include "porlu/api/json_parse.h"
#include "porlu/api/model/product.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <memory>

using porlu::api::Json;
using porlu::sandbox::SandboxMarketplace;
using porlu::sandbox::SandboxOptions;

namespace {

const QString kPassword = QStringLiteral("sandbox-test-pass");

struct Answer {
    int status = 0;
    QByteArray body;
    Json json() const { return porlu::api::tryParseJson(body).value_or(Json()); }
};

} // namespace

class SandboxProductDetailTest : public QObject
{
    Q_OBJECT

    qint64 m_now = QDateTime::currentSecsSinceEpoch();
    std::unique_ptr<SandboxMarketplace> m_sandbox;
    QNetworkAccessManager m_nam;

    Answer call(const QByteArray &method, const QString &path, const QByteArray &body, const QString &token)
    {
        QNetworkRequest request(QUrl(m_sandbox->origin() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    QString signIn(const QByteArray &username)
    {
        const Json json = call("POST", u"/api/auth/login"_qs,
                               "{\"username\":\"" + username + "\",\"password\":\"" + kPassword.toLatin1() + "\"}", {})
                              .json();
        const Json &data = json.contains("data") ? json["data"] : json;
        return data.contains("token") ? QString::fromStdString(data["token"].get<std::string>()) : QString();
    }

private Q_SLOTS:
    void init()
    {
        SandboxOptions options;
        options.password = kPassword;
        options.seedDir = QStringLiteral(PORLU_SANDBOX_SEED_DIR);
        options.heartbeatIntervalMs = 0;
        options.now = [this] { return m_now; };
        m_sandbox = std::make_unique<SandboxMarketplace>(options);
        QString error;
        QVERIFY2(m_sandbox->loadSeed(&error), qPrintable(error));
        QVERIFY(m_sandbox->listen(0));
    }
    void cleanup() { m_sandbox.reset(); }

    void aSeedProductAsThePageReadsIt_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("guest") << false;
        QTest::newRow("signed in") << true;
    }
    void aSeedProductAsThePageReadsIt()
    {
        QFETCH(bool, signedIn);
        const QString token = signedIn ? signIn("buyer") : QString();
        QCOMPARE(token.isEmpty(), !signedIn);
        const Answer answer = call("GET", u"/api/products/5001"_qs, {}, token);
        QCOMPARE(answer.status, 200);
        const std::optional<porlu::api::Product> product = porlu::api::Product::fromJson(answer.json());
        QVERIFY(product);
        QCOMPARE(product->id, 5001);
        QCOMPARE(product->viewerLoggedIn, std::optional<bool>(signedIn));
        QVERIFY(product->store && product->store->name);
        QVERIFY(!product->imageUrls.isEmpty());
        // Image addresses are whole addresses on the sandbox.
        QVERIFY(product->imageUrls.items().first().startsWith(m_sandbox->origin()));
        QVERIFY(!product->pickupServiceTypes.isEmpty());
        QCOMPARE(product->pickupServiceTypeFees.size(), product->pickupServiceTypes.size());
        QVERIFY(product->shippingFee);
        QCOMPARE(product->estimatedDeliveryDays, std::optional<qint64>(3));
        QVERIFY(product->freeShippingThreshold);
    }

    void aProductWithSkus()
    {
        const Answer answer = call("GET", u"/api/products/5007"_qs, {}, {});
        QCOMPARE(answer.status, 200);
        const auto product = porlu::api::Product::fromJson(answer.json());
        QVERIFY(product);
        QVERIFY(product->skus.size() >= 2);
    }

    void refusals()
    {
        QCOMPARE(call("GET", u"/api/products/999999"_qs, {}, {}).status, 404);
        QCOMPARE(call("GET", u"/api/products/abc"_qs, {}, {}).status, 400);
        // An expired or forged token is a guest, not an error.
        const Answer forged = call("GET", u"/api/products/5001"_qs, {}, u"not-a-token"_qs);
        QCOMPARE(forged.status, 200);
        QCOMPARE(forged.json().value("viewerLoggedIn", true), false);
        // The fixed paths under /products are not taken for an id.
        QCOMPARE(call("GET", u"/api/products/recommendations?scene=DETAIL&limit=2"_qs, {}, {}).status, 200);
    }
};

QTEST_GUILESS_MAIN(SandboxProductDetailTest)
#include "tst_sandbox_product_detail.moc"
