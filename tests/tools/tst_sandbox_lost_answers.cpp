// Requests that move money or send, when the answer is lost: through a proxy that closes the connection after
// forwarding each one, the server receives it once and the caller sees an open outcome; and the sandbox answers
// a repeat of a request key with its first answer.
#include "sandbox_repeats.h"
#include "sandbox_test_support.h"

#include "coro_test.h"
#include "fault_proxy.h"

#include "porlu/api/api/chat_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"

#include <QTest>

using porlu::api::ApiClient;
using porlu::api::ApiException;
using porlu::api::HeaderMap;
using porlu::api::HttpResponse;
using porlu::api::Json;
using porlu::test::FaultProxy;
using porlu::test::runTask;
using porlu::test::SandboxSession;

namespace {

// Hands back invokeAPI's task directly, without being a coroutine itself, so path, body and
// headers are moved on into that call. The client is held by reference and must outlive the task;
// the tests here run each task to its end with runTask before the client goes away.
QCoro::Task<HttpResponse> post(ApiClient &client, QString path, std::optional<Json> body, HeaderMap headers = {})
{
    return client.invokeAPI(std::move(path), QStringLiteral("POST"), {}, std::move(body), std::move(headers), {},
                            QStringLiteral("application/json"));
}

} // namespace

// The first four tests talk to the sandbox that init starts, either directly or through a
// FaultProxy, and judge the result from two sides: what the client got back and what the sandbox
// logged or stored. The last two drive RepeatedRequests alone, passing the time in as plain
// seconds, so that expiry is tested without waiting.
class SandboxLostAnswersTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // The buyer's bearer token, fetched anew by init for each test and each data row.
    QString m_token;
    // The log lines the sandbox emitted since the current init; received() counts in it.
    QStringList m_log;

    // The origin decides the route: the proxy's base URL puts the client behind the connection
    // that breaks, the session's origin reaches the sandbox directly. The token becomes a default
    // header, so the tests need not pass it with their requests.
    std::unique_ptr<ApiClient> clientOf(const QString &origin, const QString &token)
    {
        auto client = std::make_unique<ApiClient>(origin + u"/api"_qs);
        client->addDefaultHeader(u"Authorization"_qs, u"Bearer "_qs + token);
        return client;
    }

    // The requests the sandbox carried out or answered, by method and path.
    int received(const QString &method, const QString &path) const
    {
        // The arrow closes the path, so that a longer path is not counted with a shorter one. For
        // POST and /orders the start is "POST /api/orders -> ", which a line for
        // /api/orders/buyer/search does not match, although buyerOrderCount() posts there during
        // the same test.
        const QString start = method + u' ' + u"/api"_qs + path + u" -> "_qs;
        return int(std::count_if(m_log.cbegin(), m_log.cend(), [&](const QString &l) { return l.startsWith(start); }));
    }

    // Asks through the session and not through the proxy. The search is itself a POST, so over a
    // proxy that closes after POSTs its answer would be lost as well.
    int buyerOrderCount()
    {
        const Json found =
            m_session.call("POST", u"/api/orders/buyer/search"_qs, R"({"page":0,"size":100})", m_token).json();
        // A missing total becomes -1, which cannot pass for a new order: two failed searches give
        // -1 and -1, while the tests expect the second count to be higher than the first.
        return found.contains("totalElements") ? found["totalElements"].get<int>() : -1;
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_token = m_session.signIn("buyer");
        QVERIFY(!m_token.isEmpty());
        // The test object lives through all rows, so lines of the previous one must go before
        // counting starts. The log is connected after the sign-in, which keeps that request out of
        // it.
        m_log.clear();
        connect(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine, this,
                [this](const QString &line) { m_log << line; });
    }

    // QtTest calls this after a failed row too, so the next init does not meet a running session.
    void cleanup() { m_session.stop(); }

    // The rows differ in path and body alone; the expectations are the same for all of them. The
    // empty items list of the order submit is a placeholder that the test fills in, because the id
    // of a cart line exists only once the line was added.
    void aMoneyRequestWhoseConnectionClosesGoesOutOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body"); // empty: none
        QTest::addColumn<bool>("fromTheCart");
        QTest::newRow("order submit") << u"/orders/cart-checkout/submit"_qs
                                      << QByteArray(R"({"addressId":7101,"items":[]})") << true;
        QTest::newRow("buy now") << u"/orders"_qs
                                 << QByteArray(R"({"productId":5001,"quantity":1,"selectedSku":"5001",)"
                                               R"("addressId":7101,"remark":"one click"})")
                                 << false;
        QTest::newRow("withdrawal")
            << u"/withdraws"_qs
            << QByteArray(R"({"amount":5,"currency":"USDT","protocolEnum":"ERC20","toAddress":"0xabc"})") << false;
        QTest::newRow("chat message") << u"/chat/messages"_qs
                                      << QByteArray(R"({"receiverId":1002,"content":"hello","imageUrls":[]})") << false;
        QTest::newRow("subscription") << u"/creator-subscriptions/products/5901/subscribe"_qs << QByteArray() << false;
    }

    // The order of steps matters: the cart is filled and the orders are counted first, directly at
    // the sandbox, and the proxy starts cutting connections after that. What follows can then be
    // put down to the one request sent through it.
    void aMoneyRequestWhoseConnectionClosesGoesOutOnce()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, fromTheCart);
        std::optional<Json> sent;
        // An empty column means a request without a body, which is not the same as sending an
        // empty JSON object; sent then stays without a value.
        if (!body.isEmpty())
            sent = Json::parse(body.toStdString());
        // The submit has to name a line that is really in the cart, so one is added here and its
        // id, as the sandbox assigned it, replaces the empty items list.
        if (fromTheCart) {
            const auto line =
                m_session.call("POST", u"/api/cart/add"_qs, R"({"productId":5001,"quantity":1})", m_token);
            QCOMPARE(line.status, 200);
            (*sent)["items"] =
                Json::array({{{"cartItemId", line.json()["id"].get<qint64>()}, {"productId", 5001}, {"quantity", 1}}});
        }
        const int ordersBefore = buyerOrderCount();

        FaultProxy proxy(u"127.0.0.1"_qs, m_session.marketplace().port());
        QVERIFY(proxy.listen());
        // POST alone is cut, so the GET that warms up the connection still gets its answer through
        // the same proxy.
        proxy.closeAfterForwarding({"POST"});
        const auto client = clientOf(proxy.baseUrl(), m_token);
        // A read first, so that the request goes out on a kept-alive connection.
        QVERIFY(runTask(client->invokeAPI(u"/auth/me"_qs, u"GET"_qs, {}, std::nullopt, {}, {}, std::nullopt)).ok());

        const auto out = runTask(post(*client, path, sent));
        QVERIFY(!out.ok());
        // Failing is not enough: the error has to be an ApiException that carries an inner error.
        // The pointer is tested first, since errorAs may find another type.
        const auto *failure = out.errorAs<ApiException>();
        QVERIFY2(failure && failure->hasInner(), qPrintable(out.errorText()));
        // The server took it: the outcome is open, and nothing went out again.
        QVERIFY(!porlu::api::requestNeverSent(out.error));
        // Two independent counts: the sandbox logged the request once, and the proxy cut one
        // connection. A silent resend, whether by the client or by the network layer under it,
        // would show up in them.
        QCOMPARE(received(u"POST"_qs, path), 1);
        QCOMPARE(proxy.closedConnections(), 1);
        // Both order rows begin with /orders, the cart submit as well as buy now. The withdrawal,
        // the message and the subscription create no order, so the order count is not compared for
        // them.
        if (path.startsWith(u"/orders"_qs))
            QCOMPARE(buyerOrderCount(), ordersBefore + 1);
    }

    void aRepeatedKeyGetsTheFirstAnswer()
    {
        const auto client = clientOf(m_session.origin(), m_token);
        const std::optional<Json> order =
            Json::parse(R"({"productId":5001,"quantity":1,"selectedSku":"5001","addressId":7101})");
        // One key for several requests below. Passing it explicitly is what makes them repeats; a
        // request without it gets a fresh key from the client.
        HeaderMap key;
        key.insert(QString::fromLatin1(porlu::api::kIdempotencyKeyHeader), u"one-click"_qs);
        const int before = buyerOrderCount();

        const auto first = runTask(post(*client, u"/orders"_qs, order, key));
        QVERIFY2(first.ok(), qPrintable(first.errorText()));
        QCOMPARE(first.value->statusCode, 200);
        const auto again = runTask(post(*client, u"/orders"_qs, order, key));
        QVERIFY2(again.ok(), qPrintable(again.errorText()));
        QCOMPARE(again.value->statusCode, 200);
        // The bytes are compared, not just the status: a second order carried out anew would also
        // answer 200.
        QCOMPARE(again.value->bodyBytes, first.value->bodyBytes);
        QCOMPARE(buyerOrderCount(), before + 1);
        QVERIFY(m_log.join(u'\n').contains(u"(a repeat: the first answer)"_qs));

        // Another body under the key is refused; without the key the client's own fresh key makes a new order.
        const auto reused =
            runTask(post(*client, u"/orders"_qs, Json::parse(R"({"productId":5002,"quantity":1})"), key));
        // ok() says only that an answer arrived. A refusal such as this 422 is a value with a
        // status code, not an error, so the status has to be checked on its own.
        QVERIFY2(reused.ok(), qPrintable(reused.errorText()));
        QCOMPARE(reused.value->statusCode, 422);
        QVERIFY(runTask(post(*client, u"/orders"_qs, order)).ok());
        // Four order requests, two orders: the first and the one without the key count, while the
        // repeat and the refused body add nothing.
        QCOMPARE(buyerOrderCount(), before + 2);

        // The same key from another account is that account's own.
        const auto seller = clientOf(m_session.origin(), m_session.signIn("seller"));
        const std::optional<Json> message = Json::parse(R"({"receiverId":1001,"content":"hi","imageUrls":[]})");
        QVERIFY(runTask(post(*client, u"/chat/messages"_qs, Json::parse(R"({"receiverId":1002,"content":"hi"})"), key))
                    .ok());
        const auto fromSeller = runTask(post(*seller, u"/chat/messages"_qs, message, key));
        QVERIFY2(fromSeller.ok(), qPrintable(fromSeller.errorText()));
        QCOMPARE(fromSeller.value->statusCode, 200);
        QCOMPARE(received(u"POST"_qs, u"/chat/messages"_qs), 2);
        // The seller's message is the latest request, so its line is the last in the log, and it
        // must not be marked as a repeat although the buyer used the same key on the same path
        // just before.
        QVERIFY(!m_log.last().contains(u"repeat"_qs));
    }

    // A chat message whose answer was lost, sent again by the endpoint class with its first attempt's key: the
    // sandbox carried out the first, answers the second with the first answer, and stores the message once.
    void aRetriedChatMessageIsStoredOnce()
    {
        // Page size 1 suffices, as only the total is read. The session id joins the two account
        // ids, 1001 for the buyer and 1002 for the seller. The question goes straight to the
        // sandbox, so it is answered while the proxy still cuts POSTs.
        const auto storedMessages = [this] {
            const Json found = m_session
                                   .call("POST", u"/api/chat/sessions/messages"_qs,
                                         R"({"page":0,"size":1,"sessionId":"1001_1002"})", m_token)
                                   .json();
            return found.contains("messages") ? found["messages"]["totalElements"].get<int>() : -1;
        };
        const int before = storedMessages();
        // Rules out -1 as a starting point; otherwise a search that had failed could be taken for
        // a count.
        QVERIFY(before >= 0);
        FaultProxy proxy(u"127.0.0.1"_qs, m_session.marketplace().port());
        QVERIFY(proxy.listen());
        proxy.closeAfterForwarding({"POST"});
        const auto client = clientOf(proxy.baseUrl(), m_token);
        const porlu::api::ChatApi chat(*client);
        porlu::api::ChatMessageDTO message;
        message.receiverId = 1002;
        message.content = u"did this arrive?"_qs;
        // Both attempts go through this one object and so carry the key send-1. The plain chat
        // object stays without it and serves for the new message at the end.
        const porlu::api::ChatApi again = chat.withHeaders(porlu::api::idempotencyKeyHeaders(u"send-1"_qs));

        const auto lost = runTask(again.sendMessage(message));
        QVERIFY(!lost.ok());
        QVERIFY(!porlu::api::requestNeverSent(lost.error));
        QCOMPARE(storedMessages(), before + 1);
        // An empty list ends the cutting, so the answer to the second attempt gets through the
        // same proxy and client.
        proxy.closeAfterForwarding({});
        const auto answered = runTask(again.sendMessage(message));
        QVERIFY2(answered.ok(), qPrintable(answered.errorText()));
        QVERIFY(*answered.value && (*answered.value)->messageId);
        // Two requests arrived and one message was stored; the counts differ because the log also
        // has a line for a request answered from what was kept.
        QCOMPARE(received(u"POST"_qs, u"/chat/messages"_qs), 2);
        QVERIFY(m_log.join(u'\n').contains(u"(a repeat: the first answer)"_qs));
        QCOMPARE(storedMessages(), before + 1);
        // Without the key it is a new message.
        QVERIFY(runTask(chat.sendMessage(message)).ok());
        QCOMPARE(storedMessages(), before + 2);
    }

    // A search carries a key as any request may, but doing it twice changes nothing: it is answered anew.
    void aKeyedSearchIsAnsweredAnew()
    {
        const auto client = clientOf(m_session.origin(), m_token);
        HeaderMap key;
        key.insert(QString::fromLatin1(porlu::api::kIdempotencyKeyHeader), u"search-1"_qs);
        const std::optional<Json> search = Json::parse(R"({"page":1,"size":4,"keyword":""})");
        // Same key and same body both times, which for an order would bring back the first answer.
        // Here neither of the two log lines may speak of a repeat.
        for (int i = 0; i < 2; ++i) {
            const auto answer = runTask(post(*client, u"/products/search"_qs, search, key));
            QVERIFY2(answer.ok(), qPrintable(answer.errorText()));
            QCOMPARE(answer.value->statusCode, 200);
        }
        QCOMPARE(received(u"POST"_qs, u"/products/search"_qs), 2);
        QVERIFY(std::none_of(m_log.cbegin(), m_log.cend(), [](const QString &l) { return l.contains(u"repeat"_qs); }));
    }

    void keptAnswersAreBoundedAndExpire()
    {
        using porlu::sandbox::RepeatedRequests;
        RepeatedRequests kept;
        // Requests that differ in their key alone: n becomes the header's value.
        const auto request = [](int n) {
            porlu::http::HttpRequest r;
            r.method = "POST";
            r.path = "/api/orders";
            r.headers.append({porlu::api::kIdempotencyKeyHeader, QByteArray::number(n)});
            return r;
        };
        porlu::http::HttpReply answer;
        answer.body = "first";
        kept.remember(7, request(0), answer, 1000);
        // The lifetime excludes its end: an answer kept at second 1000 is still found one second
        // before 1000 + kLifetimeSecs and is gone at exactly that second. In between, account 8
        // with the same key finds nothing, as the account is part of the lookup.
        QVERIFY(kept.answerFor(7, request(0), 1000 + RepeatedRequests::kLifetimeSecs - 1));
        QVERIFY(!kept.answerFor(8, request(0), 1000));
        QVERIFY(!kept.answerFor(7, request(0), 1000 + RepeatedRequests::kLifetimeSecs));
        // Stores one answer more than fits. With room for 3, keys 1 to 4 would leave 2, 3 and 4:
        // the oldest is dropped, the count stays at the limit, and key 2 is the first one still
        // found.
        for (int n = 1; n <= int(RepeatedRequests::kMaxAnswers) + 1; ++n)
            kept.remember(7, request(n), answer, 5000);
        QCOMPARE(kept.size(), RepeatedRequests::kMaxAnswers);
        QVERIFY(!kept.answerFor(7, request(1), 5000));
        QCOMPARE(kept.answerFor(7, request(2), 5000)->body, QByteArray("first"));
    }

    // What is kept is bounded by its bytes, per account and in all, and holds only answers of writes: one
    // account's many keys never push out another's answers.
    void keptAnswersAreBoundedByAccountAndBytes()
    {
        using porlu::sandbox::RepeatedRequests;
        RepeatedRequests kept;
        const auto request = [](const char *method, QByteArray path, int n) {
            porlu::http::HttpRequest r;
            r.method = method;
            r.path = std::move(path);
            r.headers.append({porlu::api::kIdempotencyKeyHeader, QByteArray::number(n)});
            return r;
        };
        porlu::http::HttpReply small;
        small.body = "first";
        porlu::http::HttpReply large;
        // A quarter of an account's allowance, so no more than four such bodies fit; the flood
        // below therefore meets the byte limit long before it runs out of keys.
        large.body = QByteArray(RepeatedRequests::kMaxAccountBytes / 4, 'x');

        // Reads are answered anew, however keyed.
        kept.remember(7, request("POST", "/api/products/search", 1), large, 1000);
        kept.remember(7, request("GET", "/api/cart", 2), large, 1000);
        kept.remember(7, request("POST", "/api/orders/cart-checkout/preview", 3), large, 1000);
        QCOMPARE(kept.size(), std::size_t(0));
        QVERIFY(!kept.answerFor(7, request("POST", "/api/products/search", 1), 1000));

        // Another account's answer outlives one account's flood of keys, by count and by size.
        kept.remember(8, request("POST", "/api/orders", 1), small, 1000);
        for (int n = 1; n <= int(RepeatedRequests::kMaxAnswers) + 10; ++n)
            kept.remember(7, request("POST", "/api/orders", n), n % 2 ? large : small, 1000);
        QVERIFY(kept.bytesOf(7) <= RepeatedRequests::kMaxAccountBytes);
        // The lower bound shows that dropping stops once the new answer fits, instead of emptying
        // the account.
        QVERIFY(kept.bytesOf(7) > RepeatedRequests::kMaxAccountBytes / 2);
        QVERIFY(!kept.answerFor(7, request("POST", "/api/orders", 1), 1000));
        QVERIFY(kept.answerFor(7, request("POST", "/api/orders", int(RepeatedRequests::kMaxAnswers) + 10), 1000));
        QCOMPARE(kept.answerFor(8, request("POST", "/api/orders", 1), 1000)->body, QByteArray("first"));

        // An answer larger than an account may keep is not kept at all.
        porlu::http::HttpReply huge;
        huge.body = QByteArray(RepeatedRequests::kMaxAccountBytes + 1, 'x');
        kept.remember(9, request("PUT", "/api/stores/my-storefront-home/draft", 1), huge, 1000);
        QVERIFY(!kept.answerFor(9, request("PUT", "/api/stores/my-storefront-home/draft", 1), 1000));
        QCOMPARE(kept.bytesOf(9), qsizetype(0));

        // Every account together: the oldest go first once the store's size is reached.
        const int accounts = 2 * int(RepeatedRequests::kMaxBytes / RepeatedRequests::kMaxAccountBytes);
        for (int account = 100; account < 100 + accounts; ++account) {
            for (int n = 1; n <= 4; ++n)
                kept.remember(account, request("POST", "/api/orders", n), large, 2000);
        }
        QVERIFY(kept.bytes() <= RepeatedRequests::kMaxBytes);
        // Less than one account's allowance may be free after the flood, so old answers are
        // dropped only as far as needed.
        QVERIFY(kept.bytes() > RepeatedRequests::kMaxBytes - RepeatedRequests::kMaxAccountBytes);
        // Key 4 was the newest of account 100 and is gone all the same, because across accounts
        // age decides; the last account's key 4 is still there.
        QVERIFY(!kept.answerFor(100, request("POST", "/api/orders", 4), 2000));
        QVERIFY(kept.answerFor(100 + accounts - 1, request("POST", "/api/orders", 4), 2000));

        // A day later nothing is held.
        QVERIFY(!kept.answerFor(8, request("POST", "/api/orders", 1), 2000 + RepeatedRequests::kLifetimeSecs));
        QCOMPARE(kept.size(), std::size_t(0));
        QCOMPARE(kept.bytes(), qsizetype(0));
    }
};

// No GUI application is needed, only an event loop. The moc output is included below because the
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(SandboxLostAnswersTest)
#include "tst_sandbox_lost_answers.moc"
