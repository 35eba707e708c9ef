// The sandbox's buyer orders over loopback HTTP: the orders tab's search by status and page, only the signed-in
// buyer's own orders, cancel and confirm receipt changing an order's status, and refusals.
#include "sandbox_marketplace.h"

#include "porlu/api/json_parse.h"
#include "porlu/api/model/page_order.h"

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

class SandboxOrdersTest : public QObject
{
    Q_OBJECT

    qint64 m_now = QDateTime::currentSecsSinceEpoch();
    std::unique_ptr<SandboxMarketplace> m_sandbox;
    QNetworkAccessManager m_nam;
    QString m_token;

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

    porlu::api::PageOrder search(const QByteArray &body, const QString &token)
    {
        const Answer answer = call("POST", u"/api/orders/buyer/search"_qs, body, token);
        if (answer.status != 200)
            return {};
        return porlu::api::PageOrder::fromJson(answer.json()).value_or(porlu::api::PageOrder());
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
        m_token = signIn("buyer");
        QVERIFY(!m_token.isEmpty());
    }

    void cleanup() { m_sandbox.reset(); }

    void searchesByStatusAndPage()
    {
        const porlu::api::PageOrder pending =
            search(R"({"page":0,"size":10,"buyerId":1001,"status":["PENDING_SHIPMENT"]})", m_token);
        QCOMPARE(pending.content.size(), 10);
        QCOMPARE(pending.last, std::optional<bool>(false));
        for (const porlu::api::Order &order : pending.content)
            QCOMPARE(order.status, porlu::api::OrderStatusEnum::PENDING_SHIPMENT);
        const porlu::api::PageOrder second =
            search(R"({"page":1,"size":10,"buyerId":1001,"status":["PENDING_SHIPMENT"]})", m_token);
        QCOMPARE(second.content.size(), 2);
        QCOMPARE(second.last, std::optional<bool>(true));
        QVERIFY(second.content.first().id != pending.content.first().id);
        const porlu::api::PageOrder all = search(R"({"page":0,"size":50,"buyerId":1001,"status":[]})", m_token);
        QCOMPARE(all.content.size(), 30);
        // Another account sees none of the buyer's orders, whatever buyer it names.
        const QString seller = signIn("seller");
        QVERIFY(search(R"({"page":0,"size":50,"buyerId":1001,"status":[]})", seller).content.isEmpty());
        QCOMPARE(call("POST", u"/api/orders/buyer/search"_qs, "{}", {}).status, 401);
        QCOMPARE(call("POST", u"/api/orders/buyer/search"_qs, "[1]", m_token).status, 400);
    }

    void cancelAndConfirmChangeTheStatus()
    {
        const porlu::api::PageOrder pending = search(R"({"page":0,"size":1,"status":["PENDING_SHIPMENT"]})", m_token);
        QCOMPARE(pending.content.size(), 1);
        const QByteArray pendingId = pending.content.first().id.toUtf8();
        const Answer cancelled =
            call("POST", u"/api/orders/cancel"_qs, "{\"orderId\":\"" + pendingId + "\",\"reason\":\"r\"}", m_token);
        QCOMPARE(cancelled.status, 200);
        QCOMPARE(QString::fromStdString(cancelled.json()["status"].get<std::string>()), u"CANCELLED_BY_BUYER"_qs);
        QCOMPARE(call("POST", u"/api/orders/cancel"_qs, "{\"orderId\":\"" + pendingId + "\"}", m_token).status, 400);

        const porlu::api::PageOrder shipped = search(R"({"page":0,"size":1,"status":["SHIPPED"]})", m_token);
        const QByteArray shippedId = shipped.content.first().id.toUtf8();
        QCOMPARE(call("POST", u"/api/orders/confirm"_qs,
                      "{\"orderId\":\"" + shippedId + "\",\"verifyCode\":null,\"remark\":\"x\"}", m_token)
                     .status,
                 200);
        const porlu::api::PageOrder completed =
            search(R"({"page":0,"size":50,"status":["DELIVERY_COMPLETED"]})", m_token);
        QVERIFY(std::any_of(completed.content.begin(), completed.content.end(),
                            [&](const porlu::api::Order &o) { return o.id.toUtf8() == shippedId; }));
        QCOMPARE(call("POST", u"/api/orders/confirm"_qs, R"({"orderId":"nope"})", m_token).status, 404);
    }
};

QTEST_MAIN(SandboxOrdersTest)
#include "tst_sandbox_orders.moc"
