// The sandbox's after-sales requests over loopback HTTP: a return request of a delivered order, the return
// shipment of an approved return and a dispute about a rejected one, each moving the order on, with the
// refusals of a wrong status, bad bodies, another account and no sign-in. The seed is copied with one order
// approved and one rejected, the states the seller's review leads to.
#include "sandbox_test_support.h"

#include "porlu/api/model/dispute.h"
#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/order_return_record.h"
#include "test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;

namespace {

// The seed of the tests, with the statuses of two orders changed.
bool copySeed(const QTemporaryDir &dir, const std::map<std::string, std::string> &statuses)
{
    const QDir source(porlu::test::sandboxSeedDir());
    // Only the .json files directly in the seed directory are taken, and all of them are copied,
    // since the sandbox is pointed at the copy alone.
    for (const QString &name : source.entryList({u"*.json"_qs}, QDir::Files)) {
        QFile in(source.filePath(name));
        if (!in.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = in.readAll();
        if (name == u"orders.json") {
            // The order list is parsed, changed and written out again, while the other files are
            // copied byte for byte.
            Json orders = porlu::api::tryParseJson(bytes).value_or(Json());
            for (Json &order : orders) {
                const auto found = statuses.find(order["id"].get<std::string>());
                // An order the map does not name keeps its status. With the map from init(),
                // SO20284 becomes RETURN_APPROVED and SO20286 becomes RETURN_REJECTED. An id that
                // the seed lacks is passed over without an error here; the status checks in
                // refusals() would notice it.
                if (found != statuses.end())
                    order["status"] = found->second;
            }
            bytes = QByteArray::fromStdString(orders.dump());
        }
        QFile out(dir.filePath(name));
        // WriteOnly empties an existing file, so copying into the same directory again before the
        // next test replaces the earlier copy. A write that takes fewer bytes than given counts as
        // a failure.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace

// Starts a SandboxMarketplace of its own for every test, on a seed whose orders stand at the
// points where a return shipment or a dispute becomes possible. init() copies and changes the
// seed, loads it, listens and signs the buyer in, in that order, as each step uses the one before.
// Tests post through call() and then read the order with order(), so both the answer and the
// stored status are checked. Both helpers wait in a local event loop, which lets server and client
// work in the same thread.
class SandboxReturnsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_seed;
    // Made anew by init() and dropped by cleanup(), so the status changes of one test do not reach
    // the next.
    std::unique_ptr<porlu::sandbox::SandboxMarketplace> m_sandbox;
    QNetworkAccessManager m_nam;
    // The buyer's token, fetched again for each new sandbox. order() uses it for its reads,
    // whichever account the test itself sends as.
    QString m_token;

    // Posts a JSON body and waits for the answer. An empty token leaves the Authorization header
    // out, which is how the rows without a sign-in are sent.
    SandboxAnswer call(const QString &path, const QByteArray &body, const QString &token)
    {
        QNetworkRequest request(QUrl(m_sandbox->origin() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        QNetworkReply *reply = m_nam.post(request, body);
        // The loop ends when the reply is finished or after ten seconds, so a silent server cannot
        // hang the run. The timer names the loop as its receiver, so it does nothing once the loop
        // has been destroyed on return.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        SandboxAnswer answer;
        // When no response has arrived the attribute is an invalid variant and toInt() gives 0,
        // which matches none of the expected status codes.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        // The body has been read by now; the reply itself is deleted once control is back in an
        // event loop.
        reply->deleteLater();
        return answer;
    }

    // Signs in with the password that init() gave the sandbox. The name is put into the JSON text
    // as it stands, so it must not hold quotes or backslashes.
    QString signIn(const QByteArray &username)
    {
        const Json json = call(u"/api/auth/login"_qs,
                               "{\"username\":\"" + username + "\",\"password\":\""
                                   + porlu::test::kSandboxTestPassword.toLatin1() + "\"}",
                               {})
                              .json();
        // The token is accepted inside a "data" member or at the top level. An answer with neither
        // gives an empty text, which init() treats as a failure.
        const Json &data = json.contains("data") ? json["data"] : json;
        return data.contains("token") ? QString::fromStdString(data["token"].get<std::string>()) : QString();
    }

    // Reads the order as the buyer. It sends its own GET because call() can only post. The result
    // is nullopt when the answer is not an order result or holds no order.
    std::optional<porlu::api::Order> order(const QString &id)
    {
        QNetworkRequest request(QUrl(m_sandbox->origin() + u"/api/orders/buyer/"_qs + id));
        request.setRawHeader("Authorization", "Bearer " + m_token.toLatin1());
        QNetworkReply *reply = m_nam.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const auto result =
            porlu::api::OrderQueryResult::fromJson(porlu::api::tryParseJson(reply->readAll()).value_or(Json()));
        reply->deleteLater();
        return result ? result->order : std::nullopt;
    }

private Q_SLOTS:
    void init()
    {
        // The directory is made once with the test object and lives through all tests; only the
        // files in it are renewed here.
        QVERIFY(m_seed.isValid());
        // No test here plays the seller's part, so the approved and the rejected return have to be
        // in the seed from the start.
        QVERIFY(copySeed(m_seed, {{"SO20284", "RETURN_APPROVED"}, {"SO20286", "RETURN_REJECTED"}}));
        porlu::sandbox::SandboxOptions options;
        options.password = porlu::test::kSandboxTestPassword;
        options.seedDir = m_seed.path();
        options.heartbeatIntervalMs = 0;
        m_sandbox = std::make_unique<porlu::sandbox::SandboxMarketplace>(options);
        QString error;
        // The seed is loaded before the sandbox listens, so the first request already meets the
        // orders. The address is then taken from origin(), not from a fixed port.
        QVERIFY2(m_sandbox->loadSeed(&error), qPrintable(error));
        QVERIFY(m_sandbox->listen(0));
        m_token = signIn("buyer");
        QVERIFY(!m_token.isEmpty());
    }

    // reset() on an empty pointer does nothing, so this also holds when init() gave up before
    // making the sandbox.
    void cleanup() { m_sandbox.reset(); }

    void aReturnRequestOfADeliveredOrder()
    {
        const QString path = u"/api/orders/SO20279/return"_qs;
        const SandboxAnswer answer = call(
            path,
            R"({"reason":"DAMAGED_OR_DEFECTIVE","description":" Cracked lid ","imageUrls":["https://a/1.png","https://a/1.png"]})",
            m_token);
        QCOMPARE(answer.status, 200);
        const auto record = porlu::api::OrderReturnRecord::fromJson(answer.json());
        QVERIFY(record);
        QCOMPARE(record->reason, porlu::api::OrderReturnRecordReasonEnum::DAMAGED_OR_DEFECTIVE);
        // The description was sent with a blank at each end and must come back without them; the
        // address sent twice must come back once.
        QCOMPARE(record->description.value_or(QString()), u"Cracked lid"_qs);
        QCOMPARE(record->imageUrls.items(), QStringList{u"https://a/1.png"_qs});
        // The answer only carries the return record, so the new status is read from the order.
        QCOMPARE(order(u"SO20279"_qs)->status, porlu::api::OrderStatusEnum::RETURN_REQUESTED);
        // Asked again, the order is no longer delivered.
        QCOMPARE(call(path, R"({"reason":"OTHER","description":"again","imageUrls":[]})", m_token).code(),
                 u"ORDER_STATUS_INVALID"_qs);
    }

    void returnShipmentOfAnApprovedReturn()
    {
        const QString path = u"/api/orders/SO20284/return/shipping"_qs;
        // A remark of null is accepted here. The second call leaves the member out and repeats the
        // rest, and is refused for the status alone, because the first has moved the order on.
        QCOMPARE(call(path, R"({"trackingNumber":"TW1","shippingCompany":"SF Express","remark":null})", m_token).status,
                 200);
        QCOMPARE(order(u"SO20284"_qs)->status, porlu::api::OrderStatusEnum::RETURN_SHIPPED_BY_BUYER);
        QCOMPARE(call(path, R"({"trackingNumber":"TW1","shippingCompany":"SF Express"})", m_token).code(),
                 u"ORDER_STATUS_INVALID"_qs);
    }

    void aDisputeAboutARejectedReturn()
    {
        // SO20286 can be disputed because the copied seed has it at RETURN_REJECTED;
        // refusals_data() shows a delivered order being turned down.
        const SandboxAnswer answer =
            call(u"/api/disputes"_qs, R"({"orderId":"SO20286","description":"Kept my money","imageUrls":[]})", m_token);
        QCOMPARE(answer.status, 200);
        const auto dispute = porlu::api::Dispute::fromJson(answer.json());
        QVERIFY(dispute);
        // Two statuses are involved: the dispute itself waits as PENDING while its order goes to
        // DISPUTE_OPENED.
        QCOMPARE(dispute->status, porlu::api::DisputeStatusEnum::PENDING);
        QCOMPARE(dispute->description, u"Kept my money"_qs);
        QCOMPARE(order(u"SO20286"_qs)->status, porlu::api::OrderStatusEnum::DISPUTE_OPENED);
    }

    // Each row is one request that must be refused. An empty code column means that only the
    // status code is compared.
    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("user"); // empty: no sign-in
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QString ret = u"/api/orders/SO20279/return"_qs;
        const QString ship = u"/api/orders/SO20284/return/shipping"_qs;
        QTest::newRow("return: unknown reason") << ret << QByteArray(R"({"reason":"BORED","description":"x"})")
                                                << QByteArray("buyer") << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("return: blank description") << ret << QByteArray(R"({"reason":"OTHER","description":"  "})")
                                                   << QByteArray("buyer") << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("return: images not texts")
            << ret << QByteArray(R"({"reason":"OTHER","description":"x","imageUrls":[1]})") << QByteArray("buyer")
            << 400 << u"BAD_REQUEST"_qs;
        // Six texts are valid by type, so the row is about their number.
        QTest::newRow("return: six images")
            << ret << QByteArray(R"({"reason":"OTHER","description":"x","imageUrls":["1","2","3","4","5","6"]})")
            << QByteArray("buyer") << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("return: not an object") << ret << QByteArray("[]") << QByteArray("buyer") << 400 << QString();
        // SO20274 is sent a complete body, which leaves its status as the ground for refusal.
        QTest::newRow("return: shipped order")
            << u"/api/orders/SO20274/return"_qs << QByteArray(R"({"reason":"OTHER","description":"x"})")
            << QByteArray("buyer") << 400 << u"ORDER_STATUS_INVALID"_qs;
        // The seller's account is a real one, but the order is not its own. It gets
        // ORDER_NOT_FOUND, the same code as the unknown order in the last row.
        QTest::newRow("return: another account") << ret << QByteArray(R"({"reason":"OTHER","description":"x"})")
                                                 << QByteArray("seller") << 404 << u"ORDER_NOT_FOUND"_qs;
        QTest::newRow("return: no sign-in")
            << ret << QByteArray(R"({"reason":"OTHER","description":"x"})") << QByteArray() << 401 << QString();
        QTest::newRow("shipping: no tracking number")
            << ship << QByteArray(R"({"trackingNumber":" ","shippingCompany":"HCT"})") << QByteArray("buyer") << 400
            << u"BAD_REQUEST"_qs;
        QTest::newRow("shipping: remark a number")
            << ship << QByteArray(R"({"trackingNumber":"1","shippingCompany":"HCT","remark":5})") << QByteArray("buyer")
            << 400 << u"BAD_REQUEST"_qs;
        // The delivered order that is open to a return request is used here, as a return that
        // nobody approved has nothing to ship.
        QTest::newRow("shipping: not approved") << u"/api/orders/SO20279/return/shipping"_qs
                                                << QByteArray(R"({"trackingNumber":"1","shippingCompany":"HCT"})")
                                                << QByteArray("buyer") << 400 << u"ORDER_STATUS_INVALID"_qs;
        QTest::newRow("dispute: not rejected")
            << u"/api/disputes"_qs << QByteArray(R"({"orderId":"SO20279","description":"x"})") << QByteArray("buyer")
            << 400 << u"ORDER_STATUS_INVALID"_qs;
        // The body is put together in code to reach the length; SO20286 could otherwise be
        // disputed, so the 400 is due to the text.
        QTest::newRow("dispute: 1001 characters")
            << u"/api/disputes"_qs
            << QByteArray("{\"orderId\":\"SO20286\",\"description\":\"" + QByteArray(1001, 'x') + "\"}")
            << QByteArray("buyer") << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("dispute: unknown order")
            << u"/api/disputes"_qs << QByteArray(R"({"orderId":"nope","description":"x"})") << QByteArray("buyer")
            << 404 << u"ORDER_NOT_FOUND"_qs;
    }

    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, user);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Signs in as the row's user for this one request. The reads below go on with the buyer's
        // token.
        const SandboxAnswer answer = call(path, body, user.isEmpty() ? QString() : signIn(user));
        QCOMPARE(answer.status, status);
        if (!code.isEmpty())
            QCOMPARE(answer.code(), code);
        // Nothing moved.
        QCOMPARE(order(u"SO20279"_qs)->status, porlu::api::OrderStatusEnum::DELIVERY_COMPLETED);
        // All three orders are compared with the statuses init() gave them, whichever one the row
        // was about, so a refusal that changed a neighbouring order fails too.
        QCOMPARE(order(u"SO20284"_qs)->status, porlu::api::OrderStatusEnum::RETURN_APPROVED);
        QCOMPARE(order(u"SO20286"_qs)->status, porlu::api::OrderStatusEnum::RETURN_REJECTED);
    }
};

// The generated main creates the application object first, which the network manager and the event
// loops of the test need.
QTEST_MAIN(SandboxReturnsTest)
#include "tst_sandbox_returns.moc"
