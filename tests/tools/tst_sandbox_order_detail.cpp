// The sandbox's order detail over loopback HTTP: one of the buyer's orders in full, an encoded order id,
// another account's refusal, the buyer's dispute search and the answer to a partial-refund offer.
#include "sandbox_marketplace.h"

#include "porlu/api/json_parse.h"
#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/page_dispute.h"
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

class SandboxOrderDetailTest : public QObject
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

    void anOrderInFull()
    {
        const porlu::api::PageOrder shipped = search(R"({"page":0,"size":1,"status":["SHIPPED"]})", m_token);
        QCOMPARE(shipped.content.size(), 1);
        const QString id = shipped.content.first().id;
        const Answer answer = call("GET", u"/api/orders/buyer/"_qs + id, {}, m_token);
        QCOMPARE(answer.status, 200);
        const auto result = porlu::api::OrderQueryResult::fromJson(answer.json());
        QVERIFY(result && result->order);
        QCOMPARE(result->order->id, id);
        QCOMPARE(result->order->status, porlu::api::OrderStatusEnum::SHIPPED);
        // No server actions: the program falls back to the order's status.
        QVERIFY(result->availableActions.isEmpty());
        QVERIFY(result->blockedActions.isEmpty());
        // Another account, an unknown or encoded id, no sign-in.
        QCOMPARE(call("GET", u"/api/orders/buyer/"_qs + id, {}, signIn("seller")).status, 404);
        QCOMPARE(call("GET", u"/api/orders/buyer/A%2F1"_qs, {}, m_token).status, 404);
        QCOMPARE(call("GET", u"/api/orders/buyer/"_qs + id, {}, {}).status, 401);
    }

    void disputeSearchAndRefundOffer()
    {
        const Answer disputes =
            call("POST", u"/api/disputes/buyer/search"_qs, R"({"page":0,"size":1,"status":"PENDING"})", m_token);
        QCOMPARE(disputes.status, 200);
        const auto page = porlu::api::PageDispute::fromJson(disputes.json());
        QVERIFY(page && page->content.isEmpty());
        QCOMPARE(call("POST", u"/api/disputes/buyer/search"_qs, "[1]", m_token).status, 400);

        // The seed holds no offer: an answer is refused, a malformed one too.
        const porlu::api::PageOrder shipped = search(R"({"page":0,"size":1,"status":["SHIPPED"]})", m_token);
        const QString id = shipped.content.first().id;
        QCOMPARE(
            call("POST", u"/api/orders/"_qs + id + u"/refund-offer/respond"_qs, R"({"accepted":true})", m_token).status,
            400);
        QCOMPARE(call("POST", u"/api/orders/"_qs + id + u"/refund-offer/respond"_qs, R"({"accepted":"yes"})", m_token)
                     .status,
                 400);
        QCOMPARE(call("POST", u"/api/orders/nope/refund-offer/respond"_qs, R"({"accepted":true})", m_token).status,
                 404);
    }
};

QTEST_MAIN(SandboxOrderDetailTest)
#include "tst_sandbox_order_detail.moc"
