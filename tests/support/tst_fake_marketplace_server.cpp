/*
 * Drives a fake HTTP server, the coroutine test helpers and a request barrier through real
 * loopback connections, and checks what a client gets back against what the server recorded. Tests
 * of HTTP behaviour go through QNetworkAccessManager, while those that depend on exact bytes, such
 * as pipelining, malformed input and chunk framing, write to a QTcpSocket and gather the answer
 * with a reader that stops on a condition, a disconnect or a timeout. Routes are set before the
 * request that needs them is sent. The coroutines in the unnamed namespace are given to the task
 * runner, which turns their value, exception or timeout into an outcome that the test inspects.
 * Test functions share no fixture: servers, managers and sockets are locals.
 */
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "request_barrier.h"

#include <QCoroNetworkReply>
#include <QCoroTimer>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QStringList>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace porlu::test;
using namespace std::chrono_literals;

namespace {

using ReplyPtr = std::unique_ptr<QNetworkReply>;

// Runs an event loop until the reply ends, and returns false if the time runs out first.
bool waitForFinished(QNetworkReply *reply, int timeoutMs = 5000)
{
    // A reply that has already ended does not emit finished again, so waiting for the signal would
    // use up the whole timeout and report failure.
    if (reply->isFinished())
        return true;
    QSignalSpy spy(reply, &QNetworkReply::finished);
    return spy.wait(timeoutMs);
}

// The wait's result is not passed on, so after a timeout the caller holds an unfinished reply and
// its own checks have to show that. The manager is the parent of its replies, so a ReplyPtr has to
// be destroyed before the manager: declare the manager first, as the tests here do.
ReplyPtr get(QNetworkAccessManager &nam, const QUrl &url)
{
    ReplyPtr reply(nam.get(QNetworkRequest(url)));
    waitForFinished(reply.get());
    return reply;
}

// Sets the status and body and leaves the other fields at their defaults, so the reply is neither
// delayed, held nor streamed.
CannedReply canned(int status, QByteArray body)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// Gives 0 when no status line arrived, as after a refused connection, because the attribute is
// then an invalid QVariant.
int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Reads what the server sends until `done` holds for it or the connection ends.
QByteArray receive(QTcpSocket &socket, const std::function<bool(const QByteArray &)> &done, int timeoutMs = 5000)
{
    // What is already buffered is looked at first: its readyRead may have been emitted before this
    // call, and no further signal need come for it.
    QByteArray received = socket.readAll();
    if (done(received) || socket.state() != QAbstractSocket::ConnectedState)
        return received;
    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The condition sees all the bytes gathered so far, not just the newest piece, so a match may
    // span several reads.
    const auto check = [&] {
        received += socket.readAll();
        if (done(received) || socket.state() != QAbstractSocket::ConnectedState)
            loop.quit();
    };
    // With the loop as context object these connections end with it, so the lambda cannot run
    // later on locals that are gone.
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, check);
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, check);
    watchdog.start(timeoutMs);
    loop.exec();
    // A timeout is not reported: the caller gets whatever came, and tells by the content or the
    // socket's state whether it was enough. The last read picks up bytes that arrived without a
    // check having taken them.
    return received + socket.readAll();
}

bool connectRaw(QTcpSocket &socket, const FakeMarketplaceServer &server)
{
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    // The kernel completes the handshake from the listen backlog, so blocking here is safe.
    return socket.waitForConnected(5000);
}

// Makes a body in which lost or shifted bytes show. The letters step by 7, which alone would
// repeat every 26 bytes; adding i / 251 moves the pattern on by one more at each multiple of 251.
// Index 0 gives 'a', 1 gives 'h', 250 gives 'i' and 251 gives 'q', where the plain step would give
// 'p'.
QByteArray patternBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

// The URL is taken by value so that the coroutine's frame keeps its own copy across the
// suspension; a reference could outlive its target. The manager is a plain pointer and has to live
// until the task ends.
QCoro::Task<QByteArray> fetchBody(QNetworkAccessManager *nam, QUrl url)
{
    ReplyPtr reply(nam->get(QNetworkRequest(url)));
    co_await reply.get();
    // A network error leaves as an exception, so that the task's outcome counts as failed instead
    // of carrying an empty body.
    if (reply->error() != QNetworkReply::NoError)
        throw std::runtime_error(reply->errorString().toStdString());
    co_return reply->readAll();
}

// Throws on either side of a suspension: with a delay of 0 the coroutine never suspends and throws
// in its first run, with 20 ms it throws after being resumed from the event loop. The two paths
// reach the runner differently.
QCoro::Task<> failAfter(std::chrono::milliseconds delay, QString message)
{
    if (delay > 0ms)
        co_await QCoro::sleepFor(delay);
    throw std::runtime_error(message.toStdString());
}

// The flag is shared, not referenced, because the watchdog test stops waiting long before this
// ends: the late write still needs a living target.
QCoro::Task<int> answerAfter(std::chrono::milliseconds delay, std::shared_ptr<bool> done)
{
    co_await QCoro::sleepFor(delay);
    *done = true;
    co_return 42;
}

// Sleeps first so that the check runs in a resumed coroutine. The flag after the check tells
// whether execution went on past it.
QCoro::Task<> verifyThenMark(bool condition, std::shared_ptr<bool> reachedEnd)
{
    co_await QCoro::sleepFor(1ms);
    CO_VERIFY(condition);
    *reachedEnd = true;
}

// Checks both ends of one exchange from inside a coroutine: the status and body the client got,
// then the body and content type the server recorded. The header is looked up in lower case
// although the client set it through a known-header enum, so the lookup must not depend on case.
QCoro::Task<> postAndCheck(FakeMarketplaceServer *server, QNetworkAccessManager *nam)
{
    QNetworkRequest request(server->url("/api/orders"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    ReplyPtr reply(nam->post(request, QByteArray(R"({"listing":7})")));
    co_await reply.get();
    CO_COMPARE(statusOf(reply.get()), 201);
    CO_COMPARE(reply->readAll(), QByteArray(R"({"order":1})"));
    CO_COMPARE(server->lastRequest().body, QByteArray(R"({"listing":7})"));
    CO_COMPARE(server->lastRequest().header("content-type"), QByteArray("application/json"));
}

// A client that sends its requests one at a time, each a while after it was asked to, as one behind a
// debounce or a send queue does: what a test asks of it goes out late.
class LateClient : public QObject
{
public:
    // Keeps a reference to the server, which therefore has to outlive the client.
    LateClient(const FakeMarketplaceServer &server, int delayMs)
        : m_server(server)
        , m_delayMs(delayMs)
    {}

    // Starts the chain when it is idle; otherwise the path waits its turn. Two paths asked for at
    // once with a delay of 200 ms leave like this: the first after 200 ms, the second 200 ms after
    // the first one's reply has finished.
    void get(const QString &path)
    {
        m_queue.append(path);
        if (!m_busy)
            sendNextLater();
    }

private:
    // Sends the head of the queue after the delay and calls itself again when that reply finishes,
    // whether well or with an error, until the queue is empty.
    void sendNextLater()
    {
        // Busy covers both the delay and the time in flight, so a get() during either of them just
        // queues. It is cleared here when nothing is left, which lets the next get() start the
        // chain again.
        m_busy = !m_queue.isEmpty();
        if (!m_busy)
            return;
        // The path stays in the queue until the timer fires. With the client as context, a timer
        // still pending when the client is destroyed does not run.
        QTimer::singleShot(m_delayMs, this, [this] {
            QNetworkReply *reply = m_nam.get(QNetworkRequest(m_server.url(m_queue.takeFirst())));
            connect(reply, &QNetworkReply::finished, this, [this, reply] {
                // Deleting the reply inside its own finished signal would destroy the sender while
                // it is still emitting, so it is left to the event loop.
                reply->deleteLater();
                sendNextLater();
            });
        });
    }

    const FakeMarketplaceServer &m_server;
    int m_delayMs;
    QNetworkAccessManager m_nam;
    QStringList m_queue;
    bool m_busy = false;
};

} // namespace

// QtTest runs each private slot as a test, and a slot named with the suffix _data fills the rows
// for the slot of the same name. The tests keep nothing in members, so they can run singly or in
// another order.
class TestFakeMarketplaceServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cannedReply_data();
    void cannedReply();
    void unmatchedRouteIs404();
    void replyQueue();
    void requestParsing_data();
    void requestParsing();
    void pipelinedRequestsAnsweredInOrder();
    void headDelay();
    void heldReplyWaitsForRelease();
    void abruptClose();
    void malformedInput_data();
    void malformedInput();
    void eventStreamReadIncrementally();
    void eventStreamEnd_data();
    void eventStreamEnd();
    void eventStreamFraming_data();
    void eventStreamFraming();
    void refusedPort_data();
    void refusedPort();
    void runTaskValue();
    void runTaskException_data();
    void runTaskException();
    void runTaskWatchdog();
    void coVerifyStopsCoroutine();
    void coroutineStyleTest();
    void barrierCatchesARequestSentLate();
};

// Code 299 has no standard reason phrase, and the reply is still expected to parse, with an empty
// one. The 204 and 304 rows are given a body that must not reach the client, since HTTP allows
// none with those codes.
void TestFakeMarketplaceServer::cannedReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QByteArray>("expectedBody");

    const QByteArray json = R"({"id":1})";
    QTest::newRow("200") << 200 << json << QByteArray("OK") << json;
    QTest::newRow("201") << 201 << json << QByteArray("Created") << json;
    QTest::newRow("418") << 418 << json << QByteArray("I'm a teapot") << json;
    QTest::newRow("503") << 503 << json << QByteArray("Service Unavailable") << json;
    QTest::newRow("unknown code") << 299 << json << QByteArray() << json;
    QTest::newRow("204 drops the body") << 204 << json << QByteArray("No Content") << QByteArray();
    QTest::newRow("304 drops the body") << 304 << json << QByteArray("Not Modified") << QByteArray();
}

void TestFakeMarketplaceServer::cannedReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, reason);
    QFETCH(QByteArray, expectedBody);

    FakeMarketplaceServer server;
    CannedReply canned;
    canned.status = status;
    canned.body = body;
    canned.headers = {{"X-Trace-Id", "t-1"}, {"ETag", "\"v1\""}};
    server.on("GET", "/api/thing", canned);
    // The second route is there for the request at the end, which shows whether the first reply
    // left the connection usable.
    server.onJson("GET", "/after", R"({"after":true})");

    QNetworkAccessManager nam;
    const ReplyPtr reply = get(nam, server.url("/api/thing"));
    QVERIFY(reply->isFinished());
    QCOMPARE(statusOf(reply.get()), status);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(), reason);
    QCOMPARE(reply->readAll(), expectedBody);
    QCOMPARE(reply->rawHeader("X-Trace-Id"), QByteArray("t-1"));
    QCOMPARE(reply->rawHeader("ETag"), QByteArray("\"v1\""));
    // The content type is compared just for replies that carry a body. None was set in the canned
    // headers, so this is the server's default.
    if (!expectedBody.isEmpty())
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json"));

    // A body sent where none belongs breaks the framing, and Qt then gives up the connection.
    const ReplyPtr after = get(nam, server.url("/after"));
    QCOMPARE(after->error(), QNetworkReply::NoError);
    QCOMPARE(after->readAll(), QByteArray(R"({"after":true})"));
    QCOMPARE(server.requests().size(), 2);
    // Equal ids show that the client reused the connection instead of quietly opening a new one,
    // which would hide stray bytes after the first reply.
    QCOMPARE(server.requests().at(1).connectionId, server.requests().at(0).connectionId);
}

// The requested path is one letter short of the route, so a match by prefix or similarity would
// fail here. A request without a route is still recorded, with its path and query split at the
// question mark.
void TestFakeMarketplaceServer::unmatchedRouteIs404()
{
    FakeMarketplaceServer server;
    server.onJson("GET", "/api/listings", "[]");
    QNetworkAccessManager nam;
    const ReplyPtr reply = get(nam, server.url("/api/listing?id=3"));
    QCOMPARE(statusOf(reply.get()), 404);
    QCOMPARE(reply->readAll(), QByteArray(R"({"message":"no canned reply"})"));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.lastRequest().path, QByteArray("/api/listing"));
    QCOMPARE(server.lastRequest().query, QByteArray("id=3"));
}

// Queued replies go out in order and the last one then repeats: four requests on three replies
// give [1], [2], [3], [3].
void TestFakeMarketplaceServer::replyQueue()
{
    FakeMarketplaceServer server;
    server.enqueue("GET", "/api/feed", canned(200, "[1]"));
    server.enqueue("GET", "/api/feed", canned(500, "[2]"));
    server.enqueue("GET", "/api/feed", canned(200, "[3]"));
    server.onJson("GET", "/api/feed?page=2", "[\"exact\"]");
    QNetworkAccessManager nam;

    QList<QByteArray> bodies;
    QList<int> statuses;
    for (int i = 0; i < 4; ++i) {
        const ReplyPtr reply = get(nam, server.url("/api/feed"));
        bodies.append(reply->readAll());
        statuses.append(statusOf(reply.get()));
    }
    QCOMPARE(bodies, (QList<QByteArray>{"[1]", "[2]", "[3]", "[3]"}));
    QCOMPARE(statuses, (QList<int>{200, 500, 200, 200}));
    // A route with a query wins over the one for the bare path. For page=3 no such route exists,
    // so the bare path's route answers, still with its repeating last reply.
    QCOMPARE(get(nam, server.url("/api/feed?page=2"))->readAll(), QByteArray("[\"exact\"]"));
    QCOMPARE(get(nam, server.url("/api/feed?page=3"))->readAll(), QByteArray("[3]"));

    // Setting a route with onJson drops what was queued for it; otherwise [3] would come back
    // again.
    server.onJson("GET", "/api/feed", "[\"replaced\"]");
    QCOMPARE(get(nam, server.url("/api/feed"))->readAll(), QByteArray("[\"replaced\"]"));
}

void TestFakeMarketplaceServer::requestParsing_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("hasQuery");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<HeaderList>("queryPairs");
    QTest::addColumn<HeaderList>("headers");
    QTest::addColumn<QByteArray>("body");

    // Expects query values to stay percent-encoded, the empty piece between the two ampersands to
    // be skipped, and a name without an equals sign to get an empty value. Header names keep their
    // case and order, a repeated name stays as two entries, and a value is accepted with or
    // without a space after the colon.
    QTest::newRow("content-length and query")
        << QByteArray("POST /api/listings?page=2&q=red%20bike&&flag HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "X-Mixed-Case: One\r\nx-mixed-case:two\r\nContent-Length: 11\r\n\r\nhello world")
        << QByteArray("POST") << QByteArray("/api/listings") << true << QByteArray("page=2&q=red%20bike&&flag")
        << HeaderList{{"page", "2"}, {"q", "red%20bike"}, {"flag", ""}}
        << HeaderList{{"Host", "127.0.0.1"}, {"X-Mixed-Case", "One"}, {"x-mixed-case", "two"}, {"Content-Length", "11"}}
        << QByteArray("hello world");

    // Sizes 5 and 9 give "hello" and " world, 2". The extension after the semicolon is no part of
    // the size, and the trailer after the zero chunk must not turn up among the headers.
    QTest::newRow("chunked with extension and trailer")
        << QByteArray("PUT /upload HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "5;name=x\r\nhello\r\n9\r\n world, 2\r\n0\r\nX-Checksum: abc\r\n\r\n")
        << QByteArray("PUT") << QByteArray("/upload") << false << QByteArray() << HeaderList()
        << HeaderList{{"Host", "127.0.0.1"}, {"Transfer-Encoding", "chunked"}} << QByteArray("hello world, 2");

    // A question mark with nothing behind it counts as having a query, though an empty one, which
    // is why hasQuery is a column of its own. Lines ended by a bare LF are accepted too.
    QTest::newRow("encoded path, empty query, bare LF")
        << QByteArray("DELETE /api/users/%C3%A9mile? HTTP/1.1\nHost: 127.0.0.1\n\n") << QByteArray("DELETE")
        << QByteArray("/api/users/%C3%A9mile") << true << QByteArray() << HeaderList()
        << HeaderList{{"Host", "127.0.0.1"}} << QByteArray();

    // The odd 3 bytes keep the size from being a multiple of the slice length below, so the last
    // chunk is a short one.
    const qsizetype big = 10 * 1024 * 1024 + 3;
    const QByteArray bigBody = patternBytes(big);
    QTest::newRow("10 MiB by content-length")
        << QByteArray("POST /api/photos HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(big)
                      + "\r\n\r\n" + bigBody)
        << QByteArray("POST") << QByteArray("/api/photos") << false << QByteArray() << HeaderList()
        << HeaderList{{"Host", "127.0.0.1"}, {"Content-Length", QByteArray::number(big)}} << bigBody;

    QByteArray chunked = "POST /api/photos HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Cuts the 10485763 bytes into 262 chunks of 40000 (9c40 in hex) and a last one of 5763
    // (1683). Chunk sizes are written in hex, as HTTP requires.
    for (qsizetype at = 0; at < big; at += 40000) {
        const QByteArray slice = bigBody.mid(at, 40000);
        chunked += QByteArray::number(slice.size(), 16) + "\r\n" + slice + "\r\n";
    }
    chunked += "0\r\n\r\n";
    QTest::newRow("10 MiB chunked") << chunked << QByteArray("POST") << QByteArray("/api/photos") << false
                                    << QByteArray() << HeaderList()
                                    << HeaderList{{"Host", "127.0.0.1"}, {"Transfer-Encoding", "chunked"}} << bigBody;
}

void TestFakeMarketplaceServer::requestParsing()
{
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(bool, hasQuery);
    QFETCH(QByteArray, query);
    QFETCH(HeaderList, queryPairs);
    QFETCH(HeaderList, headers);
    QFETCH(QByteArray, body);

    FakeMarketplaceServer server;
    QTcpSocket socket;
    QVERIFY(connectRaw(socket, server));
    socket.write(raw);
    // The longer timeout is for the rows with 10 MiB bodies. The request is recorded once its body
    // is complete, so the checks below can read all of it.
    QVERIFY(server.waitForRequests(1, 20000));

    const RecordedRequest request = server.lastRequest();
    QCOMPARE(request.method, method);
    // The expected target is cut out of the raw request between the first space and " HTTP/", so
    // it still has its question mark, even when the query is empty.
    QCOMPARE(request.target, raw.mid(raw.indexOf(' ') + 1, raw.indexOf(" HTTP/") - raw.indexOf(' ') - 1));
    QCOMPARE(request.path, path);
    QCOMPARE(request.hasQuery, hasQuery);
    QCOMPARE(request.query, query);
    QCOMPARE(request.rawQueryPairs(), queryPairs);
    QCOMPARE(request.headers, headers);
    QCOMPARE(request.header("HOST"), QByteArray("127.0.0.1"));
    QVERIFY(!request.hasHeader("Cookie"));
    QVERIFY(request.body == body); // QCOMPARE would print megabytes

    // No route is set, so the answer is the 404 with a JSON body, and its closing brace marks the
    // end. The connection has to stay open: a body read too short or too far would spoil the
    // framing of the next request.
    const QByteArray response = receive(socket, [](const QByteArray &r) { return r.endsWith("}"); });
    QVERIFY2(response.startsWith("HTTP/1.1 404 Not Found\r\n"), response.constData());
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
}

// Both requests go out in one write. The first reply is delayed by 100 ms while the second has no
// delay, so a server that answered as soon as each was ready would send them the wrong way round.
void TestFakeMarketplaceServer::pipelinedRequestsAnsweredInOrder()
{
    FakeMarketplaceServer server;
    CannedReply slow;
    slow.body = R"({"n":1})";
    slow.headDelayMs = 100;
    server.on("GET", "/first", slow);
    server.onJson("POST", "/second", R"({"n":2})");

    QTcpSocket socket;
    QVERIFY(connectRaw(socket, server));
    socket.write("GET /first HTTP/1.1\r\nHost: x\r\n\r\n"
                 "POST /second HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nabcd");
    // Stops once there are two status lines and a closing brace at the end, since the first reply
    // alone ends with a brace as well.
    const QByteArray received =
        receive(socket, [](const QByteArray &r) { return r.count("HTTP/1.1 200 OK") == 2 && r.endsWith("}"); });

    const qsizetype first = received.indexOf(R"({"n":1})");
    const qsizetype second = received.indexOf(R"({"n":2})");
    QVERIFY2(first >= 0 && second > first, received.constData());
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    const QList<RecordedRequest> requests = server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).path, QByteArray("/first"));
    QCOMPARE(requests.at(1).path, QByteArray("/second"));
    QCOMPARE(requests.at(1).body, QByteArray("abcd"));
    QCOMPARE(requests.at(1).connectionId, requests.at(0).connectionId);
}

// A held reply goes out only when the test releases it, and holds up what was pipelined behind it.
void TestFakeMarketplaceServer::heldReplyWaitsForRelease()
{
    FakeMarketplaceServer server;
    CannedReply held;
    held.body = R"({"n":1})";
    held.held = true;
    server.on("GET", "/first", held);
    server.onJson("GET", "/second", R"({"n":2})");
    server.onJson("GET", "/other", R"({"n":3})");

    QTcpSocket socket;
    QVERIFY(connectRaw(socket, server));
    socket.write("GET /first HTTP/1.1\r\nHost: x\r\n\r\nGET /second HTTP/1.1\r\nHost: x\r\n\r\n");
    // The second request is recorded although its reply cannot go out yet: reading goes on behind
    // a held reply, and just the writing waits.
    QVERIFY(server.waitForHeldReplies(1));
    QVERIFY(server.waitForRequests(2));

    // Another connection is answered meanwhile; the held one has sent nothing.
    QNetworkAccessManager nam;
    const ReplyPtr other = get(nam, server.url("/other"));
    QCOMPARE(other->readAll(), QByteArray(R"({"n":3})"));
    // Here the timeout is the good case: 200 ms without a byte shows that neither the held reply
    // nor the one behind it was sent.
    QVERIFY(receive(
                socket, [](const QByteArray &r) { return !r.isEmpty(); }, 200)
                .isEmpty());
    // Counts the reply that is held itself, not the one queued behind it.
    QCOMPARE(server.heldReplies(), 1);

    server.releaseHeldReplies();
    const QByteArray received =
        receive(socket, [](const QByteArray &r) { return r.count("HTTP/1.1 200 OK") == 2 && r.endsWith("}"); });
    const qsizetype first = received.indexOf(R"({"n":1})");
    const qsizetype second = received.indexOf(R"({"n":2})");
    QVERIFY2(first >= 0 && second > first, received.constData());
    QCOMPARE(server.heldReplies(), 0);
}

void TestFakeMarketplaceServer::headDelay()
{
    FakeMarketplaceServer server;
    CannedReply slow;
    slow.body = "{}";
    slow.headDelayMs = 300;
    server.on("GET", "/api/slow", slow);

    QNetworkAccessManager nam;
    QElapsedTimer clock;
    // Started before the request is sent, so the time measured cannot come out shorter than the
    // server's delay because of a late start.
    clock.start();
    const ReplyPtr reply(nam.get(QNetworkRequest(server.url("/api/slow"))));
    QVERIFY(server.waitForRequests(1));
    QVERIFY(!reply->isFinished()); // recorded on arrival, not when answered
    QVERIFY(waitForFinished(reply.get()));
    // The bound is 10 ms under the 300 ms delay because Qt's ordinary timers may fire a little
    // early.
    QVERIFY2(clock.elapsed() >= 290, QByteArray::number(clock.elapsed()).constData());
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->readAll(), QByteArray("{}"));
}

void TestFakeMarketplaceServer::abruptClose()
{
    FakeMarketplaceServer server;
    CannedReply drop;
    // The connection is dropped without a reply, which Qt reports as closed by the remote host,
    // not as an HTTP status.
    drop.closeAbruptly = true;
    server.on("POST", "/api/orders", drop);

    QNetworkAccessManager nam;
    QNetworkRequest request(server.url("/api/orders"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const ReplyPtr reply(nam.post(request, QByteArray("{}")));
    QVERIFY(waitForFinished(reply.get()));
    QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
    // Qt 6.4 resends once on a connection closed before any reply byte, so this may be 2.
    QVERIFY(!server.requests().isEmpty());
    QCOMPARE(server.lastRequest().body, QByteArray("{}"));
}

void TestFakeMarketplaceServer::malformedInput_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("recorded");

    QTest::newRow("garbage request line") << QByteArray("HELLO THERE\r\n\r\n") << 400 << 0;
    // The length is given explicitly because the literal holds zero bytes; without it QByteArray
    // would stop at the first one. The closing LF makes the junk a complete line for the parser.
    QTest::newRow("binary junk") << QByteArray("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03\n", 12) << 400 << 0;
    QTest::newRow("bad chunk size") << QByteArray(
        "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n")
                                    << 400 << 0;
    // After the announced 2 bytes, "he", a line end has to follow, but "ll" does, so the chunk is
    // rejected.
    QTest::newRow("chunk longer than announced")
        << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhello\r\n0\r\n\r\n") << 400 << 0;
    // A number with letters behind it must be rejected as a whole, not read as 12.
    QTest::newRow("bad content-length") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n") << 400 << 0;
    QTest::newRow("conflicting content-length")
        << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab") << 400 << 0;
    QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n") << 400 << 0;
    QTest::newRow("unsupported version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505 << 0;
    // The good request is answered and recorded before the broken one on the same connection is
    // refused, hence one record along with the 400.
    QTest::newRow("after a good request")
        << QByteArray("GET /ok HTTP/1.1\r\nHost: x\r\n\r\nBROKEN\r\n\r\n") << 400 << 1;
}

void TestFakeMarketplaceServer::malformedInput()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    QFETCH(int, recorded);

    FakeMarketplaceServer server;
    server.onJson("GET", "/ok", R"({"ok":true})");
    QTcpSocket socket;
    QVERIFY(connectRaw(socket, server));
    socket.write(raw);
    // The condition never holds, so reading goes on until the server closes the connection. The
    // state check that follows tells that apart from the timeout, after which the socket would
    // still be connected.
    const QByteArray response = receive(socket, [](const QByteArray &) { return false; });

    QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    const QByteArray expectedLine = "HTTP/1.1 " + QByteArray::number(status) + ' ';
    if (recorded > 0)
        QVERIFY2(response.startsWith("HTTP/1.1 200 OK\r\n") && response.contains(R"({"ok":true})"),
                 response.constData());
    QVERIFY2(response.contains(expectedLine), response.constData());
    QVERIFY(response.contains("\r\nConnection: close\r\n"));
    QCOMPARE(server.requests().size(), recorded);

    // Broken input costs just its own connection: a new one is served as before.
    QNetworkAccessManager nam;
    QCOMPARE(get(nam, server.url("/ok"))->readAll(), QByteArray(R"({"ok":true})"));
}

void TestFakeMarketplaceServer::eventStreamReadIncrementally()
{
    FakeMarketplaceServer server;
    CannedReply stream;
    stream.holdOpen = true;
    server.on("GET", "/api/events", stream);

    QNetworkAccessManager nam;
    QNetworkRequest request(server.url("/api/events"));
    request.setRawHeader("Accept", "text/event-stream");
    const ReplyPtr reply(nam.get(request));
    QVERIFY(server.waitForStream());
    QCOMPARE(server.openStreams().size(), 1);
    const int id = server.openStreams().first();
    QCOMPARE(server.lastRequest().header("accept"), QByteArray("text/event-stream"));

    // The cuts fall inside a field name and inside the JSON, so a server that waited for whole
    // lines or events before sending would fail on the first fragment.
    const QList<QByteArray> fragments{"event: offer\nda", "ta: {\"id\"", ":1}\n\n"};
    QByteArray received;
    QByteArray expected;
    for (const QByteArray &fragment : fragments) {
        // The spy exists before the push, so no signal is missed. Received data has to grow to 15,
        // 24 and then 29 bytes, each reached before the next fragment is pushed.
        QSignalSpy readyRead(reply.get(), &QNetworkReply::readyRead);
        server.pushToStream(id, fragment);
        expected += fragment;
        while (received.size() < expected.size() && (readyRead.count() > 0 || readyRead.wait(5000))) {
            // Cleared before reading: a signal that comes after the read then counts for the next
            // round, and one fragment may arrive in several pieces. If nothing more comes within
            // the wait, the loop ends and the comparison fails.
            readyRead.clear();
            received += reply->readAll();
        }
        QCOMPARE(received, expected);
    }
    QVERIFY(!reply->isFinished());
    QCOMPARE(statusOf(reply.get()), 200);
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("text/event-stream"));
}

void TestFakeMarketplaceServer::eventStreamEnd_data()
{
    QTest::addColumn<bool>("byServer");
    QTest::addColumn<QNetworkReply::NetworkError>("error");

    QTest::newRow("server ends it") << true << QNetworkReply::NoError;
    QTest::newRow("client aborts") << false << QNetworkReply::OperationCanceledError;
}

void TestFakeMarketplaceServer::eventStreamEnd()
{
    QFETCH(bool, byServer);
    QFETCH(QNetworkReply::NetworkError, error);

    FakeMarketplaceServer server;
    CannedReply stream;
    stream.holdOpen = true;
    server.on("GET", "/api/events", stream);
    // Both spies are set up before the request, because the stream can open while the test is
    // still waiting for it.
    QSignalSpy opened(&server, &FakeMarketplaceServer::streamOpened);
    QSignalSpy closed(&server, &FakeMarketplaceServer::streamClosed);

    QNetworkAccessManager nam;
    const ReplyPtr reply(nam.get(QNetworkRequest(server.url("/api/events"))));
    QVERIFY(server.waitForStream());
    const int id = server.openStreams().first();
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toInt(), id);

    QSignalSpy readyRead(reply.get(), &QNetworkReply::readyRead);
    server.pushEvent(id, "offer", R"({"id":1})");
    QVERIFY(readyRead.wait());
    QCOMPARE(reply->readAll(), QByteArray("event: offer\ndata: {\"id\":1}\n\n"));

    // When the client aborts, its reply finishes at once with a cancel error, but the server
    // learns of it later through the socket. That is why the test waits for the server's side as
    // well before it looks at the open streams.
    if (byServer)
        server.closeStream(id);
    else
        reply->abort();
    QVERIFY(waitForFinished(reply.get()));
    QCOMPARE(reply->error(), error);
    QVERIFY(server.waitForStreamClosed(id));
    QVERIFY(server.openStreams().isEmpty());
    // Exactly one signal for the stream, whichever side ended it.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.first().first().toInt(), id);
}

// Checked on the wire: Qt 6.4 reports a connection lost in the middle of a chunked body as a
// normal end of the reply about as often as an error, so QNetworkReply cannot tell the two apart.
void TestFakeMarketplaceServer::eventStreamFraming_data()
{
    QTest::addColumn<bool>("abrupt");
    QTest::newRow("closed") << false;
    QTest::newRow("dropped") << true;
}

void TestFakeMarketplaceServer::eventStreamFraming()
{
    QFETCH(bool, abrupt);

    FakeMarketplaceServer server;
    CannedReply stream;
    stream.holdOpen = true;
    stream.body = "retry: 1000\n\n";
    server.on("GET", "/api/events", stream);

    QTcpSocket socket;
    QVERIFY(connectRaw(socket, server));
    socket.write("GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(server.waitForStream());
    const int id = server.openStreams().first();
    server.pushEvent(id, "offer", "line1\nline2");
    // An orderly close sends the zero chunk that ends the body; an abrupt one drops the connection
    // without it. In both cases the stream has left the open list as soon as the call returns,
    // with no event loop in between.
    server.closeStream(id, abrupt);
    QVERIFY(server.openStreams().isEmpty());
    // The orderly case stops at the zero chunk, the abrupt one at the disconnect, with the data
    // sent before the drop still expected in full.
    const QByteArray received = receive(socket, [](const QByteArray &r) { return r.endsWith("\r\n0\r\n\r\n"); });

    QVERIFY2(received.startsWith("HTTP/1.1 200 OK\r\n"), received.constData());
    QVERIFY(received.contains("\r\nContent-Type: text/event-stream\r\n"));
    QVERIFY(received.contains("\r\nTransfer-Encoding: chunked\r\n"));
    QVERIFY(!received.contains("Content-Length"));
    // An event's data of two lines becomes two data fields. The frame is 38 bytes long, so its
    // chunk size is 26 in hex.
    const QByteArray frame = "event: offer\ndata: line1\ndata: line2\n\n";
    // The canned body is the first chunk, right behind the blank line that ends the headers: 13
    // bytes, hence the size d.
    const qsizetype first = received.indexOf("\r\n\r\nd\r\nretry: 1000\n\n\r\n");
    const qsizetype second = received.indexOf(QByteArray::number(frame.size(), 16) + "\r\n" + frame + "\r\n");
    QVERIFY2(first > 0 && second > first, received.constData());
    QCOMPARE(received.endsWith("\r\n0\r\n\r\n"), !abrupt);
    // After an orderly end the connection stays open for further requests.
    QCOMPARE(socket.state() == QAbstractSocket::ConnectedState, !abrupt);
}

void TestFakeMarketplaceServer::refusedPort_data()
{
    QTest::addColumn<bool>("restart");
    QTest::newRow("unused port") << false;
    QTest::newRow("stopped, then listening again") << true;
}

void TestFakeMarketplaceServer::refusedPort()
{
    QFETCH(bool, restart);

    FakeMarketplaceServer server;
    server.onJson("GET", "/api/ping", "{}");
    // Built while the server listens, so it holds the port that is refused in the restart case and
    // has to work again afterwards.
    QUrl url = server.url("/api/ping");
    if (restart)
        server.stopListening();
    else
        url.setPort(FakeMarketplaceServer::unusedPort());

    QNetworkAccessManager nam;
    QCOMPARE(get(nam, url)->error(), QNetworkReply::ConnectionRefusedError);
    if (restart) {
        const quint16 port = server.port();
        QVERIFY(server.listen());
        // Listening again has to take the same port; otherwise the URL from before would still be
        // refused.
        QCOMPARE(server.port(), port);
        QCOMPARE(get(nam, url)->error(), QNetworkReply::NoError);
    }
}

void TestFakeMarketplaceServer::runTaskValue()
{
    FakeMarketplaceServer server;
    server.onJson("GET", "/api/listings", R"({"listings":[1,2]})");
    QNetworkAccessManager nam;

    // The outcome separates three things: whether the task ended in time, whether it threw, and
    // the value it returned.
    const auto outcome = runTask(fetchBody(&nam, server.url("/api/listings")));
    QVERIFY(outcome.finished);
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    QVERIFY(outcome.value.has_value());
    QCOMPARE(*outcome.value, QByteArray(R"({"listings":[1,2]})"));
    QCOMPARE(outcome.errorText(), QString());
}

void TestFakeMarketplaceServer::runTaskException_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::newRow("before suspending") << 0;
    QTest::newRow("after suspending") << 20;
}

void TestFakeMarketplaceServer::runTaskException()
{
    QFETCH(int, delayMs);

    const auto outcome = runTask(failAfter(std::chrono::milliseconds(delayMs), QStringLiteral("listing gone")));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.failed());
    QVERIFY(!outcome.ok());
    QVERIFY(outcome.failedWith<std::runtime_error>());
    // The check follows C++ inheritance: a runtime_error also counts as an std::exception, but not
    // as a logic_error, which is its sibling.
    QVERIFY(outcome.failedWith<std::exception>());
    QVERIFY(!outcome.failedWith<std::logic_error>());
    QCOMPARE(outcome.errorText(), QStringLiteral("listing gone"));
    // Checked before the next line dereferences the pointer; QVERIFY leaves the function when it
    // fails.
    QVERIFY(outcome.errorAs<std::runtime_error>() != nullptr);
    QCOMPARE(QByteArray(outcome.errorAs<std::runtime_error>()->what()), QByteArray("listing gone"));
}

void TestFakeMarketplaceServer::runTaskWatchdog()
{
    auto done = std::make_shared<bool>(false);
    // The runner gives up after 30 ms on a task that needs 300 ms. Running out of time is not a
    // failure of the task: there is neither a value nor an exception, so callers have to look at
    // finished as well.
    const auto outcome = runTask(answerAfter(300ms, done), 30);
    QVERIFY(!outcome.finished);
    QVERIFY(!outcome.value.has_value());
    QVERIFY(!outcome.failed());
    QVERIFY(!*done);
    // The abandoned task still ends later and writes its result into state nobody reads.
    QTRY_VERIFY_WITH_TIMEOUT(*done, 5000);
}

void TestFakeMarketplaceServer::coVerifyStopsCoroutine()
{
    auto reachedEnd = std::make_shared<bool>(false);
    // Abort makes QtTest end the checking function at the expected failure; with Continue it would
    // let the code go on, and the flag would be set.
    QEXPECT_FAIL("", "CO_VERIFY(false) is meant to fail", Abort);
    const auto outcome = runTask(verifyThenMark(false, reachedEnd));
    // A coroutine stopped by a failed check ends normally, without an exception, so the outcome
    // alone does not show that it was cut short.
    QVERIFY(outcome.ok());
    QVERIFY(!*reachedEnd);
}

void TestFakeMarketplaceServer::coroutineStyleTest()
{
    FakeMarketplaceServer server;
    server.onJson("POST", "/api/orders", R"({"order":1})", 201);
    QNetworkAccessManager nam;
    // The task works on pointers to these locals, so it has to end before this function returns.
    VERIFY_TASK(postAndCheck(&server, &nam));
}

void TestFakeMarketplaceServer::barrierCatchesARequestSentLate()
{
    FakeMarketplaceServer server;
    server.onJson("GET", "/late", "{}");
    LateClient client(server, 200);
    // The marker has to take the same way as the client's own requests. Sent through this client,
    // it queues behind /late: that one leaves after 200 ms, the marker 200 ms after its reply.
    // Sent past the queue, it could arrive first and prove nothing.
    RequestBarrier barrier(server, [&client](const QString &path) { client.get(path); });

    client.get(QStringLiteral("/late"));
    // The old check, a short sleep and a look at the record, finds nothing yet and would pass.
    QTest::qWait(50);
    QVERIFY(server.requests().isEmpty());
    // The marker goes out behind the late request, so the request is recorded before it.
    QVERIFY(barrier.cross());
    QCOMPARE(barrier.before().size(), 1);
    QCOMPARE(barrier.before("/late").size(), 1);
    // The marker itself left the record.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().path, QByteArray("/late"));

    // With nothing sent, nothing is recorded before the next marker.
    server.clearRequests();
    // The same barrier can be crossed again; the record was cleared just above, so the request
    // from the first round does not count in this one.
    QVERIFY(barrier.cross());
    QVERIFY(barrier.before().isEmpty());
    QVERIFY(server.requests().isEmpty());
}

// Sockets, timers and coroutines need an event loop but no windows, so a main without a GUI
// application is enough and no display is required.
QTEST_GUILESS_MAIN(TestFakeMarketplaceServer)

#include "tst_fake_marketplace_server.moc"
