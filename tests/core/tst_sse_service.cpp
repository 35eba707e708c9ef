// The event stream against a real HTTP server on loopback: request, retries, frames, routing, bus
// delivery and reconnection.
#include "core/di/service_locator.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_event_handler.h"
#include "core/services/sse/sse_frame_parser.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "log_capture.h"
#include "sse_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace porlu::core;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::kStreamPath;
using porlu::test::openStreamReply;
using porlu::test::runTask;

namespace {

// Comparing serialized text makes a failed check print both JSON values. It also means that key
// order counts, as does the difference between 1 and "1".
QString dumpText(const Json &v)
{
    return QString::fromStdString(porlu::api::dumpJson(v));
}
#define COMPARE_JSON(actual, expected) QCOMPARE(dumpText(actual), dumpText(expected))

// One emit as the probe saw it. The name passed to the bus and the "type" key inside the event can
// differ: a WEBRTC_ANSWER frame whose payload says "other" is recorded with type WEBRTC_ANSWER and
// an event that still holds "other".
struct Captured {
    QString type;
    Json event;
};

} // namespace

// Each test gets a new fake server and a new service from init(), scripts the replies for the
// stream path, and drives the service through connect(), disconnect() and pushed frames. Results
// are read from three sides: the requests the server saw, the state the service reports, and the
// events on the process-wide bus. The bus, the handler factory and the locator are singletons, so
// init() and cleanup() have to put them back between tests.
class TestSseService : public QObject
{
    Q_OBJECT

private:
    // Declared before m_stream, so it is destroyed after it; cleanup() keeps the same order by
    // hand.
    std::unique_ptr<FakeMarketplaceServer> m_server;
    porlu::test::TestStream m_stream;
    // Connection events carry the source "SseService" and are filtered out, so the list holds
    // stream frames only.
    std::vector<Captured> m_emitted; // every emit made with the source "SSE"

    // Can be called again within a test to replace the service that init() built. Passing
    // std::nullopt gives a service with no stored token.
    void makeService(std::optional<QString> token = QStringLiteral("tok-1"))
    {
        m_stream.build(*m_server, porlu::test::streamTiming(2000, 400, 3000), token);
        m_stream.sse->setRandomSource([] { return 0.5; }); // no jitter: the waits are exactly the units
    }

    // Signs in as user 7 and returns once both ends agree that the stream is up. The server side
    // has to be waited for as well, because streamId() reads the server's list. A failed QVERIFY
    // in here leaves only this helper; the calling test carries on without a stream.
    void openStream()
    {
        m_server->on("GET", kStreamPath, openStreamReply());
        const auto outcome = runTask(m_stream.sse->connect(QStringLiteral("7")));
        QVERIFY(outcome.ok());
        QVERIFY(m_stream.sse->isConnected());
        QVERIFY(m_server->waitForStream());
    }

    // The last entry is taken, so after a reconnection this names the new stream rather than the
    // first one. With nothing open it gives -1, which callers can tell from a real id by testing
    // for a positive value.
    int streamId() const { return m_server->openStreams().isEmpty() ? -1 : m_server->openStreams().last(); }

    // Pushes a sentinel and waits until it went through the whole path.
    bool flush()
    {
        // Frames on one connection are handled in order, so once the sentinel has been emitted,
        // everything pushed before it has been too. The sentinel must be the newest entry when it
        // is looked for, so push nothing more until this returns.
        const auto before = m_emitted.size();
        m_server->pushToStream(streamId(), "event: FLUSH_SENTINEL\ndata: {}\n\n");
        const bool seen = porlu::test::waitFor(
            [&] { return m_emitted.size() > before && m_emitted.back().type == QStringLiteral("FLUSH_SENTINEL"); },
            3000);
        // The sentinel is taken out again, so tests can compare m_emitted with just the frames
        // they pushed. After a timeout the list is left as it is.
        if (seen)
            m_emitted.pop_back();
        return seen;
    }

private Q_SLOTS:
    void init()
    {
        // Handlers live in a singleton and may capture a finished test's locals by reference, as
        // those in handlersRunBeforeBusSubscribers do. They have to go before another stream
        // delivers an event.
        SseEventHandlerFactory::reset();
        m_server = std::make_unique<FakeMarketplaceServer>();
        m_emitted.clear();
        // The probe captures this and sits in a singleton, so cleanup() must remove it. An event
        // without a source falls back to an empty string and is not recorded.
        GlobalEventBus::instance().setEmitProbe([this](const QString &type, const Json &event) {
            if (event.value("source", std::string()) == "SSE")
                m_emitted.push_back({type, event});
        });
        makeService();
    }

    void cleanup()
    {
        // The order matters: the probe goes first so that nothing emitted during teardown is
        // recorded, then the service, then the server. Were the server to go first, the service
        // would see a lost stream and start its recovery.
        GlobalEventBus::instance().setEmitProbe({});
        m_stream.release();
        m_server.reset();
        ServiceLocator::instance().reset();
    }

    void requestPathAndHeaders()
    {
        openStream();
        const auto request = m_server->requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, kStreamPath);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(request.header("Accept"), QByteArray("text/event-stream"));
        QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache"));
        // Lowercased because the value of this header is case-insensitive.
        QCOMPARE(request.header("Connection").toLower(), QByteArray("keep-alive"));
        QCOMPARE(request.header("User-Agent"), QByteArray("PorluMarket-Tovin/1.0"));
        // The client id joins the user id and the device id: user 7 on dev-1 gives user_7_dev-1.
        // The same id ends the request path, as the user_8_dev-1 path in
        // signOutCancelsPendingRetries shows.
        QCOMPARE(m_stream.sse->clientId(), std::optional<QString>(QStringLiteral("user_7_dev-1")));
        const Json health = m_stream.sse->getConnectionHealth();
        // Compared as text, which pins the order of the keys along with their values.
        QCOMPARE(QString::fromStdString(porlu::api::dumpJson(health)),
                 QStringLiteral(R"({"isConnected":true,"isConnecting":false,"clientId":"user_7_dev-1"})"));
    }

    void connectionRestoredOnTheBus()
    {
        std::vector<Json> seen;
        // Subscribed before the stream opens, since the event is sent as part of connecting and a
        // later listener could miss it.
        auto sub =
            GlobalEventBus::instance().getEventStream(QStringLiteral("CONNECTION_RESTORED")).listen([&](const Json &e) {
                seen.push_back(e);
            });
        openStream();
        QTRY_COMPARE(seen.size(), std::size_t(1));
        // The name listened for and the "type" in the event differ here: CONNECTION_RESTORED is
        // the bus name, CONNECTED the value inside.
        QCOMPARE(seen[0].value("type", std::string()), std::string("CONNECTED"));
        QCOMPARE(seen[0].value("source", std::string()), std::string("SseService"));
        QCOMPARE(seen[0].value("clientId", std::string()), std::string("user_7_dev-1"));
        QCOMPARE(seen[0].value("userId", std::string()), std::string("7"));
    }

    // A server error is retried inside the one connect() call, which gives up after three attempts
    // and leaves a scheduled reconnection behind. The waits are measured as gaps between arrivals
    // at the server.
    void retriesTwiceWithGrowingWaitsAfter500()
    {
        // Units long enough that a loaded machine's delays stay well inside one of them.
        constexpr int unit = 1000;
        SseTiming timing = m_stream.sse->timing();
        timing.retryDelayUnitMs = unit;
        timing.reconnectMaxMs = unit * 10; // the limit caps every wait
        m_stream.sse->setTiming(timing);
        m_server->on("GET", kStreamPath, CannedReply{500, R"({"message":"boom"})"});
        std::vector<qint64> arrivals;
        QElapsedTimer clock;
        clock.start();
        connect(m_server.get(), &FakeMarketplaceServer::requestReceived, this,
                [&] { arrivals.push_back(clock.elapsed()); });
        const auto outcome = runTask(m_stream.sse->connect(QStringLiteral("7")));
        // connect() completes normally even though every attempt failed; the failure shows in the
        // service's state, not as an exception.
        QVERIFY(outcome.ok());
        // The attempts ran inside connect; after the third the service's own back-off takes over.
        QCOMPARE(arrivals.size(), std::size_t(3));
        QCOMPARE(m_stream.sse->consecutiveFailures(), 3);
        QVERIFY(m_stream.sse->isReconnectScheduled());
        // With a unit of 1000 ms the first gap must lie from 900 up to but not including 1900, and
        // the second must be at least 1900. The second has no upper bound, so a slow machine
        // cannot fail it.
        const qint64 first = arrivals[1] - arrivals[0];
        const qint64 second = arrivals[2] - arrivals[1];
        // 1 and 2 units (timers may fire a few percent early).
        QVERIFY2(first >= unit * 9 / 10 && first < unit * 19 / 10, qPrintable(QString::number(first)));
        QVERIFY2(second >= unit * 19 / 10, qPrintable(QString::number(second)));
        QVERIFY(!m_stream.sse->isConnected());
        QVERIFY(!m_stream.sse->isConnecting());
        QVERIFY(!m_stream.sse->isAuthRejected());
    }

    void refusedTokenIsTriedOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("403") << 403;
        QTest::newRow("401") << 401;
    }

    // Unlike a 500, which gets three attempts, 401 and 403 are final: one request, no scheduled
    // reconnection, and a flag that tells this state from an ordinary loss.
    void refusedTokenIsTriedOnce()
    {
        QFETCH(int, status);
        m_server->on("GET", kStreamPath, CannedReply{status, R"({"message":"no"})"});
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok()); // the attempts run inside connect
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(!m_stream.sse->isReconnectScheduled());
        QVERIFY(m_stream.sse->isAuthRejected());
        QVERIFY(!m_stream.sse->isConnected());
    }

    void redirectToAnotherOriginIsNotFollowed()
    {
        FakeMarketplaceServer other(QStringLiteral("127.0.0.2"));
        QVERIFY(other.isListening());
        // The other server would answer with a working stream, so a followed redirect would show
        // up as a connected service and not just as a failed attempt.
        other.on("GET", kStreamPath, openStreamReply());
        const QByteArray elsewhere = other.url(QString::fromLatin1(kStreamPath)).toEncoded();
        m_server->on("GET", kStreamPath, CannedReply{307, {}, "application/json", {{"Location", elsewhere}}});
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok()); // the attempts run inside connect
        // Only a lower bound: how often the redirecting server is asked again is not what this
        // test fixes.
        QVERIFY(m_server->requests().size() >= 1);
        // The first request did carry the token, so the zero requests at the other server mean
        // something.
        QCOMPARE(m_server->requests().first().header("Authorization"), QByteArray("Bearer tok-1"));
        QVERIFY(!m_stream.sse->isConnected());
        // The token never reached the other origin.
        QCOMPARE(other.requests().size(), 0);
    }

    void noTokenNoRequest()
    {
        // Replaces the service from init(), which had a token.
        makeService(std::nullopt);
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
        QCOMPARE(m_server->requests().size(), 0);
        // A missing token ends in the same state as a refused one, without the server being asked.
        QVERIFY(m_stream.sse->isAuthRejected());
    }

    // A missing user id, or one that would change the request path, stops connect() before any
    // request. Neither counts as a refused token, so the flag stays clear.
    void emptyUserIdNoRequest()
    {
        QVERIFY(runTask(m_stream.sse->connect(std::nullopt)).ok());
        QVERIFY(runTask(m_stream.sse->connect(u"7/../../admin"_qs)).ok());
        QCOMPARE(m_server->requests().size(), 0);
        QVERIFY(!m_stream.sse->isAuthRejected());
    }

    void headTimeoutCountsAsFailedAttempt()
    {
        SseTiming t = m_stream.sse->timing();
        // Three attempts of 150 ms each plus waits of 20 and 40 ms come to about 510 ms, well
        // inside the limit given to runTask.
        t.headTimeoutMs = 150;
        t.retryDelayUnitMs = 20;
        m_stream.sse->setTiming(t);
        m_server->on("GET", kStreamPath, CannedReply{200, {}, "text/event-stream", {}, 2000, false, true});
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7")), 5000).ok());
        QCOMPARE(m_server->requests().size(), 3);
        QVERIFY(!m_stream.sse->isConnected());
    }

    // Each row lists the writes to push and the events that must come out, in order. An empty
    // expectation means that the frames are swallowed. Rows name only the payload, because
    // frameTable() strips the keys added by the bus.
    void frameTable_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("expected"); // dispatched name + " " + payload JSON

        const QByteArray chinese = "event: NEW_MESSAGE\ndata: {\"content\":\"\xe4\xb8\xad\xe6\x96\x87\"}\n\n";
        // The third frame is cut in the middle of its event name, so the parser has to keep the
        // unfinished tail C_TH until REE arrives.
        QTest::newRow("two frames and a half in one chunk")
            << QList<QByteArray>{"event: A_ONE\ndata: {\"x\":1}\n\nevent: B_TWO\ndata: {\"y\":2}\n\nevent: C_TH",
                                 "REE\ndata: {}\n\n"}
            << QStringList{u"A_ONE {\"x\":1}"_qs, u"B_TWO {\"y\":2}"_qs, u"C_THREE {}"_qs};
        QTest::newRow("UTF-8 split inside a character")
            << QList<QByteArray>{chinese.left(35), chinese.mid(35)}
            << QStringList{QString::fromUtf8("NEW_MESSAGE {\"content\":\"中文\"}")};
        QTest::newRow("comment-only keep-alive") << QList<QByteArray>{": keep-alive\n\n"} << QStringList{};
        // The id, retry and comment lines have no effect on what is dispatched; only the event and
        // data lines do.
        QTest::newRow("comment, id and retry lines inside a frame")
            << QList<QByteArray>{"id: 4\n: note\nretry: 10\nevent: ORDER_SHIPPED\ndata: {\"orderId\":\"o1\"}\n\n"}
            << QStringList{u"ORDER_SHIPPED {\"orderId\":\"o1\"}"_qs};
        // This differs from the event stream standard, which joins several data lines with a
        // newline. Here the second object replaces the first.
        QTest::newRow("two data lines: the last wins")
            << QList<QByteArray>{"event: X_EVT\ndata: {\"a\":1}\ndata: {\"a\":2}\n\n"}
            << QStringList{u"X_EVT {\"a\":2}"_qs};
        // The standard would deliver this under the default name "message"; here a frame without
        // an event line is dropped.
        QTest::newRow("data without event") << QList<QByteArray>{"data: {\"a\":1}\n\n"} << QStringList{};
        // Both payloads are valid JSON, but a bare number and an array are not objects and have no
        // keys to merge into the bus event.
        QTest::newRow("non-object data")
            << QList<QByteArray>{"event: HEARTBEAT\ndata: 1\n\nevent: L_IST\ndata: [1]\n\n"} << QStringList{};
        // The blank line ends the bad frame, so the parse error cannot spill into the one behind
        // it.
        QTest::newRow("undecodable JSON, next frame fine")
            << QList<QByteArray>{"event: BAD\ndata: {nope\n\nevent: GOOD\ndata: {}\n\n"} << QStringList{u"GOOD {}"_qs};
        QTest::newRow("numeric type fails only its frame")
            << QList<QByteArray>{"event: X_EVT\ndata: {\"type\":5}\n\nevent: Y_EVT\ndata: {}\n\n"}
            << QStringList{u"Y_EVT {}"_qs};
        // A generic "message" frame takes its bus name from the payload's type when that is a
        // WEBRTC one. The payload keeps its own type key.
        QTest::newRow("message redirected to its WEBRTC type")
            << QList<QByteArray>{"event: message\ndata: {\"type\":\"WEBRTC_OFFER\",\"sdp\":\"v=0\"}\n\n"}
            << QStringList{u"WEBRTC_OFFER {\"type\":\"WEBRTC_OFFER\",\"sdp\":\"v=0\"}"_qs};
        // Dropped because of its type: it does have content, which would otherwise let a "message"
        // frame through.
        QTest::newRow("message SYSTEM_TIME dropped")
            << QList<QByteArray>{"event: message\ndata: {\"type\":\"SYSTEM_TIME\",\"content\":\"12:00\"}\n\n"}
            << QStringList{};
        QTest::newRow("message with content") << QList<QByteArray>{"event: message\ndata: {\"content\":\"hi\"}\n\n"}
                                              << QStringList{u"message {\"content\":\"hi\"}"_qs};
        QTest::newRow("message with empty or missing content")
            << QList<QByteArray>{"event: message\ndata: {\"content\":\"\"}\n\nevent: message\ndata: {\"a\":1}\n\n"}
            << QStringList{};
        // The type in the payload redirects only frames named "message", so "other" does not
        // rename this one.
        QTest::newRow("direct WEBRTC name keeps its name")
            << QList<QByteArray>{"event: WEBRTC_ANSWER\ndata: {\"type\":\"other\"}\n\n"}
            << QStringList{u"WEBRTC_ANSWER {\"type\":\"other\"}"_qs};
        QTest::newRow("unknown type reaches the bus")
            << QList<QByteArray>{"event: SESSION_READ\ndata: {\"sessionId\":\"s1\"}\n\n"}
            << QStringList{u"SESSION_READ {\"sessionId\":\"s1\"}"_qs};
        // "你好" read as Latin-1 and written back as UTF-8: the stream carries the mojibake.
        const QByteArray mojibake = QString::fromLatin1(QStringLiteral("你好").toUtf8()).toUtf8();
        // Each of the six UTF-8 bytes of the two characters became a Latin-1 character of its own,
        // and each of those takes two bytes in UTF-8, so the stream carries twelve bytes that have
        // to be folded back into six.
        QTest::newRow("mojibake repaired")
            << QList<QByteArray>{"event: NEW_MESSAGE\ndata: {\"content\":\"" + mojibake + "\"}\n\n"}
            << QStringList{QString::fromUtf8("NEW_MESSAGE {\"content\":\"你好\"}")};
        // These letters also fall in the Latin-1 range, but as bytes they are not valid UTF-8: å
        // is 0xE5 and is followed by a plain b. A repair that looked only at the character range
        // would damage such text.
        QTest::newRow("Nordic text stays as sent")
            << QList<QByteArray>{QStringLiteral("event: NEW_MESSAGE\ndata: {\"content\":\"blåbærsyltetøy\"}\n\n")
                                     .toUtf8()}
            << QStringList{QString::fromUtf8("NEW_MESSAGE {\"content\":\"blåbærsyltetøy\"}")};
        // The last character does not exist in Latin-1, so the string as a whole cannot be misread
        // UTF-8 and is passed on unchanged.
        QTest::newRow("mojibake beside real Chinese stays")
            << QList<QByteArray>{"event: NEW_MESSAGE\ndata: {\"content\":\"" + mojibake + QStringLiteral("中").toUtf8()
                                 + "\"}\n\n"}
            << QStringList{QStringLiteral("NEW_MESSAGE {\"content\":\"") + QString::fromUtf8(mojibake)
                           + QStringLiteral("中\"}")};
        // Each of the 33 bytes becomes its own write, which puts a chunk border at every position,
        // including between the two newlines that end the frame.
        QList<QByteArray> bytes;
        for (const char c : QByteArray("event: ONE_BYTE\ndata: {\"k\":\"v\"}\n\n"))
            bytes.append(QByteArray(1, c));
        QTest::newRow("one byte at a time") << bytes << QStringList{u"ONE_BYTE {\"k\":\"v\"}"_qs};
    }

    void frameTable()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, expected);
        openStream();
        for (const QByteArray &chunk : chunks) {
            m_server->pushToStream(streamId(), chunk);
            // The pause gives each chunk a chance to be read on its own instead of merging with
            // the next. The byte-by-byte row uses 1 ms, since 20 ms for each of its 33 chunks
            // would add up to over half a second.
            QTest::qWait(chunks.size() > 5 ? 1 : 20);
        }
        QVERIFY(flush());
        QStringList got;
        for (const auto &c : m_emitted) {
            Json payload = c.event;
            // The bus's own keys; a payload "type" replaced the bus's, so it stays.
            payload.erase("timestamp");
            payload.erase("source");
            // Drops the type that the bus added but keeps one the payload brought. The
            // WEBRTC_OFFER row has its own type equal to its name and is recognized by its "sdp"
            // key. A new row whose payload type equals its event name needs a similar exception
            // here.
            if (payload.value("type", std::string()) == c.type.toStdString() && !c.event.contains("sdp")
                && c.event.value("type", std::string()) != "other")
                payload.erase("type");
            got << c.type + u' ' + QString::fromStdString(porlu::api::dumpJson(payload));
        }
        QCOMPARE(got, expected);
    }

    // Keep-alive comment lines are part of the protocol: a frame of only those is no fault to log, a frame
    // without its event line still is.
    void keepAliveCommentsAreNotLoggedAsInvalid()
    {
        LoggerConfig::configure(); // warnings reach the console, as in the program
        openStream();
        // Capturing starts after the stream is open, so lines logged while connecting are not in
        // the result.
        porlu::test::LogCapture log;
        m_server->pushToStream(streamId(), ": ping\n\n:\n\n: ping\n: ping again\n\n");
        m_server->pushToStream(streamId(), "data: {\"a\":1}\n\n");
        QVERIFY(flush());
        const QStringList lines = log.take();
        // Four frames were pushed, three of them comments only, and just the last may be reported.
        // The next check ties the single line to that frame.
        QCOMPARE(lines.filter(u"Invalid SSE message format"_qs).size(), 1);
        QVERIFY(lines.filter(u"Invalid SSE message format"_qs).first().contains(u"data:"_qs));
    }

    void busMapCarriesTypeTimestampSource()
    {
        std::vector<Json> seen;
        openStream();
        auto sub = m_stream.sse->getEventStream(QStringLiteral("ORDER_SHIPPED")).listen([&](const Json &e) {
            seen.push_back(e);
        });
        m_server->pushEvent(streamId(), "ORDER_SHIPPED", R"({"orderId":"o-9","amount":[1,2],"ok":true})");
        QTRY_COMPARE(seen.size(), std::size_t(1));
        const Json &e = seen[0];
        std::vector<std::string> keys;
        for (auto it = e.begin(); it != e.end(); ++it)
            keys.push_back(it.key());
        // The bus writes its three keys first and the payload follows in the order it was sent.
        QCOMPARE(keys, (std::vector<std::string>{"type", "timestamp", "source", "orderId", "amount", "ok"}));
        COMPARE_JSON(e["type"], Json("ORDER_SHIPPED"));
        COMPARE_JSON(e["source"], Json("SSE"));
        QVERIFY(QDateTime::fromString(QString::fromStdString(e["timestamp"].get<std::string>()), Qt::ISODateWithMs)
                    .isValid());
        // Numbers inside an array arrive as strings, so [1,2] becomes ["1","2"]. Booleans stay as
        // they are, and the frame table shows that a plain number such as {"x":1} does too.
        COMPARE_JSON(e["amount"], Json::parse(R"(["1","2"])"));
        COMPARE_JSON(e["ok"], Json(true));
    }

    // Handlers run in the order of registration and before bus listeners. One that throws stops
    // neither the handlers after it nor the bus.
    void handlersRunBeforeBusSubscribers()
    {
        QStringList order;
        SseEventHandlerFactory::instance().registerHandler(SseEventType::ORDER_SHIPPED, [&](const Json &p) {
            order << u"handler "_qs + QString::fromStdString(p.value("orderId", std::string()));
        });
        SseEventHandlerFactory::instance().registerHandler(
            SseEventType::ORDER_SHIPPED, [](const Json &) { throw std::runtime_error("handler failure"); });
        SseEventHandlerFactory::instance().registerHandler(SseEventType::ORDER_SHIPPED,
                                                           [&](const Json &) { order << u"second"_qs; });
        openStream();
        auto sub = m_stream.sse->getEventStream(QStringLiteral("ORDER_SHIPPED")).listen([&](const Json &) {
            order << u"bus"_qs;
        });
        m_server->pushEvent(streamId(), "ORDER_SHIPPED", R"({"orderId":"o1"})");
        // Four callbacks run but only three leave an entry, as the throwing one records nothing.
        QTRY_COMPARE(order.size(), 3);
        QCOMPARE(order, (QStringList{u"handler o1"_qs, u"second"_qs, u"bus"_qs}));
    }

    void reconnectsAfterTheServerClosesTheStream_data()
    {
        QTest::addColumn<bool>("abrupt");
        QTest::newRow("orderly end") << false;
        QTest::newRow("dropped connection") << true;
    }

    void reconnectsAfterTheServerClosesTheStream()
    {
        QFETCH(bool, abrupt);
        // Attached before the stream opens, so that the first change to connected is counted.
        QSignalSpy states(m_stream.sse.get(), &SseService::connectionStateChanged);
        openStream();
        const int first = streamId();
        m_server->closeStream(first, abrupt);
        QTRY_VERIFY(!m_stream.sse->isConnected());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 2, 3000);
        QTRY_VERIFY(m_stream.sse->isConnected());
        // Being positive matters as well as being different: with no stream open streamId() gives
        // -1, which would also differ from the first id.
        QTRY_VERIFY(streamId() != first && streamId() > 0);
        // Events flow on the new stream.
        QVERIFY(flush());
        // The exact count also rules out a repeated signal for a state that did not change.
        QCOMPARE(states.size(), 3); // up, down, up
    }

    void silentStreamCountsAsLost()
    {
        SseTiming t = m_stream.sse->timing();
        // Nothing is pushed after the stream opens, so 200 ms of silence is enough to give it up
        // and send a second request, although the server never closed it.
        t.idleTimeoutMs = 200;
        m_stream.sse->setTiming(t);
        openStream();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 2, 3000);
        QTRY_VERIFY(m_stream.sse->isConnected());
    }

    void noReconnectionAfterSignOut()
    {
        openStream();
        // Taken before disconnecting, while the stream is still in the server's list.
        const int open = streamId();
        QVERIFY(runTask(m_stream.sse->disconnect()).ok());
        QVERIFY(!m_stream.sse->isConnected());
        QVERIFY(!m_stream.sse->clientId());
        QVERIFY(!m_stream.sse->isReconnectScheduled());
        // The dropped stream ends at the server too; that is no loss to recover from.
        QVERIFY(m_server->waitForStreamClosed(open));
        // Lets a late notice about the ended stream reach the service before the final checks,
        // which would otherwise pass too early.
        QCoreApplication::processEvents();
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(!m_stream.sse->isReconnectScheduled());
    }

    void signOutCancelsPendingRetries()
    {
        SseTiming t = m_stream.sse->timing();
        // A wait of 300 ms leaves room to disconnect between the first failure and the second
        // attempt.
        t.retryDelayUnitMs = 300;
        m_stream.sse->setTiming(t);
        m_server->on("GET", kStreamPath, CannedReply{500, "{}"});
        // Kept unfinished on purpose, so that disconnect() can be called while connect() is still
        // at work; the task is awaited further down.
        auto running = m_stream.sse->connect(QStringLiteral("7"));
        QVERIFY(m_server->waitForRequests(1));
        QVERIFY(runTask(m_stream.sse->disconnect()).ok());
        QVERIFY(!m_stream.sse->isConnecting());
        QVERIFY(runTask(std::move(running)).ok()); // its wait before the next attempt was cut short
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(!m_stream.sse->isReconnectScheduled());
        // A new sign-in connects at once with its own token.
        m_server->on("GET", "/api/sse/connect/user_8_dev-1", openStreamReply());
        QVERIFY(runTask(m_stream.prefs->setToken(QStringLiteral("tok-2"))).ok());
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("8"))).ok());
        QVERIFY(m_stream.sse->isConnected());
        QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer tok-2"));
        // One request from the cancelled sign-in and one from the new: no leftover retry of the
        // first was sent.
        QCOMPARE(m_server->requests().size(), 2);
    }

    // A sign-in's second path disconnects while the first attempt still waits for its head; the attempt
    // then ends against a client that is gone.
    void disconnectWhileTheHeadIsAwaited_data()
    {
        QTest::addColumn<bool>("connectAgain");
        QTest::newRow("disconnect") << false;
        QTest::newRow("disconnect, then connect") << true;
    }

    void disconnectWhileTheHeadIsAwaited()
    {
        QFETCH(bool, connectAgain);
        CannedReply slow{200, {}, "text/event-stream", {}, 300, false, true};
        m_server->on("GET", kStreamPath, slow);
        auto first = m_stream.sse->connect(QStringLiteral("7"));
        QVERIFY(m_server->waitForRequests(1));
        QVERIFY(runTask(m_stream.sse->disconnect()).ok());
        if (connectAgain) {
            // This connection gets the same slow reply, so the abandoned attempt and the new one
            // overlap.
            QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
            QVERIFY(m_stream.sse->isConnected());
        }
        QVERIFY(runTask(std::move(first)).ok());
        // Gives late effects of the abandoned attempt time to show before the state is read.
        QTest::qWait(100);
        // The old attempt may neither bring the service up after a plain disconnect nor take down
        // the connection made after it.
        QCOMPARE(m_stream.sse->isConnected(), connectAgain);
        QCOMPARE(m_server->requests().size(), connectAgain ? 2 : 1);
    }

    // A second connect() on a live stream succeeds without a request, while reconnect() always
    // makes a new one.
    void connectWhileConnectedSendsNothing()
    {
        openStream();
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(runTask(m_stream.sse->reconnect()).ok()); // always disconnects first
        QTRY_COMPARE(m_server->requests().size(), 2);
        // The second request is answered a moment after it arrives.
        QTRY_VERIFY(m_stream.sse->isConnected());
    }

    void unreadCountsFollowTheStream()
    {
        openStream();
        // The manager works on references to the service and the preferences. As a local it is
        // gone before cleanup() releases both.
        ChatUnreadStateManager unread(*m_stream.sse, *m_stream.prefs);
        QVERIFY(runTask(unread.initialize()).ok());
        UnreadMessageSyncService sync;
        // Copies the manager's total into the preferences, which is why both are checked below.
        // Declared after the manager, so it is destroyed before it.
        QVERIFY(runTask(sync.initialize(unread, *m_stream.prefs)).ok());
        std::vector<Json> states;
        auto sub = unread.stateStream().listen([&](const Json &s) { states.push_back(s); });

        m_server->pushEvent(streamId(), "NEW_MESSAGE",
                            R"({"sessionId":"s1","receiverId":7,"senderId":9,"messageId":1})");
        m_server->pushEvent(streamId(), "NEW_MESSAGE",
                            R"({"sessionId":"s1","receiverId":9,"senderId":7,"messageId":2})");
        QVERIFY(flush());
        // The signed-in user is 7, so only the first message counts; the second was sent by 7 to
        // someone else.
        QTRY_COMPARE(unread.getSessionUnreadCount(QStringLiteral("s1")), 1);
        QCOMPARE(unread.totalUnreadCount(), 1);
        QTRY_COMPARE(m_stream.prefs->totalUnreadCount(), 1);
        // One change of a count sends two states, the total first and then the session. The single
        // counted message therefore gives exactly two.
        QTRY_COMPARE(states.size(), std::size_t(2));
        COMPARE_JSON(states[0]["event"], Json("totalUnreadCountChanged"));
        COMPARE_JSON(states[1]["event"], Json("sessionUnreadCountChanged"));
        COMPARE_JSON(states[1]["unreadCount"], Json(1));

        m_server->pushEvent(streamId(), "MESSAGE_READ", R"({"sessionId":"s1","messageId":1})");
        QVERIFY(flush());
        QTRY_COMPARE(unread.totalUnreadCount(), 0);
        QTRY_COMPARE(m_stream.prefs->totalUnreadCount(), 0);
        QTRY_COMPARE(states.size(), std::size_t(4));
        COMPARE_JSON(states[3]["unreadCount"], Json(0));

        // Read again at zero: nothing changes and nothing is sent.
        m_server->pushEvent(streamId(), "MESSAGE_READ", R"({"sessionId":"s1","messageId":1})");
        m_server->pushEvent(streamId(), "NEW_MESSAGE", R"({"sessionId":"s2","receiverId":"7"})");
        // Handled after the two above: the first state that follows is its own.
        m_server->pushEvent(streamId(), "NEW_MESSAGE", R"({"sessionId":42,"receiverId":7})");
        m_server->pushEvent(streamId(), "SESSION_READ", R"({"sessionId":42})");
        QVERIFY(flush());
        // Four states came before. The repeated read adds none, and neither does the s2 message,
        // whose receiver is the string "7" rather than the number. The message for session 42 adds
        // two and reading that session two more, which makes eight.
        QTRY_COMPARE(states.size(), std::size_t(8));
        // A numeric session id is turned into text, so 42 and "42" name the same session.
        COMPARE_JSON(states[5]["sessionId"], Json("42"));
        QCOMPARE(unread.getSessionUnreadCount(QStringLiteral("42")), 0);

        // A user switch sends a single state of its own, and from then on new messages are no
        // longer counted, even those addressed to user 7.
        QVERIFY(runTask(unread.clearStateOnUserSwitch()).ok());
        QTRY_COMPARE(states.size(), std::size_t(9));
        COMPARE_JSON(states[8]["action"], Json("user_switched"));
        int delivered = 0; // the manager would hear the event in the same delivery as this listener
        auto heard = m_stream.sse->getEventStream(QStringLiteral("NEW_MESSAGE")).listen([&delivered](const Json &) {
            ++delivered;
        });
        m_server->pushEvent(streamId(), "NEW_MESSAGE", R"({"sessionId":"s1","receiverId":7})");
        QVERIFY(flush());
        // Proves that the message did arrive; without it the zero below could simply mean that
        // nothing had been delivered yet.
        QTRY_COMPARE(delivered, 1);
        QCOMPARE(unread.totalUnreadCount(), 0);
    }
};

// No widgets are used, so the tests run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestSseService)
#include "tst_sse_service.moc"
