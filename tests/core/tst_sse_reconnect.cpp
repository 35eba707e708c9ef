// Reconnecting the event stream against a real HTTP server on loopback: one owner of the attempts, a
// back-off that spreads them out, one open stream, and no attempts after a refusal or a sign-out.
#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_event_handler.h"
#include "core/services/token_refresh_service.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api_client.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "sse_test_support.h"

#include <QElapsedTimer>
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

constexpr int kUnitMs = porlu::test::kStreamUnitMs;
// Goes both into the stream's timing and into the schedule the test computes, so the two share one
// cap.
constexpr int kMaxMs = 800;

CannedReply failureReply(int status)
{
    return CannedReply{status, R"({"message":"no"})"};
}

} // namespace

// Every test gets a new server and stream. Requests are counted on the server's side, so an extra
// attempt shows up even when the service's own state looks right.
class TestSseReconnect : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeMarketplaceServer> m_server;
    porlu::test::TestStream m_stream;
    QElapsedTimer m_clock;
    // Milliseconds since init() started the clock. The handler does not look at the path, so a
    // test that also calls other endpoints can't read these entries as stream requests.
    std::vector<qint64> m_arrivals; // when each stream request came in

    int streamRequests() const
    {
        int n = 0;
        for (const auto &r : m_server->requests())
            n += r.path == kStreamPath ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void init()
    {
        SseEventHandlerFactory::reset();
        m_server = std::make_unique<FakeMarketplaceServer>();
        m_stream.build(*m_server, porlu::test::streamTiming(3000, kMaxMs, 10000));
        // A fixed 0.5 gives a jitter factor of 1.0, which makes the waits predictable; the
        // back-off test replaces it with its row's value.
        m_stream.sse->setRandomSource([] { return 0.5; });
        m_arrivals.clear();
        m_clock.start();
        connect(m_server.get(), &FakeMarketplaceServer::requestReceived, this,
                [this] { m_arrivals.push_back(m_clock.elapsed()); });
    }

    void cleanup()
    {
        m_stream.release();
        m_server.reset();
        ServiceLocator::instance().reset();
    }

    // The rows fit factor = 0.8 + 0.4 × random: 0.5 gives 1.0, 1.0 gives 1.2 and 0.0 gives 0.8.
    void failingEndpointGetsBackedOffRequests_data()
    {
        QTest::addColumn<double>("random");
        QTest::addColumn<double>("factor"); // what the jitter makes of every wait
        QTest::newRow("no jitter") << 0.5 << 1.0;
        QTest::newRow("longest jitter") << 1.0 << 1.2;
        QTest::newRow("shortest jitter") << 0.0 << 0.8;
    }

    void failingEndpointGetsBackedOffRequests()
    {
        QFETCH(double, random);
        QFETCH(double, factor);
        m_stream.sse->setRandomSource([random] { return random; });
        m_server->on("GET", kStreamPath, failureReply(500));
        constexpr int windowMs = 3000;
        // The waits after each failure: 1, 2, 4 … units, never beyond the limit.
        std::vector<int> waits;
        int scheduleEnd = 0;
        // Starts at one because the first request goes out at once, before any wait.
        int inWindow = 1;
        for (int n = 1; n < 40; ++n) {
            // The cap comes before the jitter, so a capped wait of 800 ms becomes 960 ms at factor
            // 1.2 and 640 ms at 0.8. Limiting the shift to 20 keeps later rounds, up to n = 39,
            // from shifting past the width of an int. With a unit of, say, 100 ms and factor 1.0
            // the waits are 100, 200, 400, 800, 800, which end at 2300 ms; the next would end at
            // 3100, so six requests fit the window.
            const int wait = static_cast<int>(std::min(kUnitMs << std::min(n - 1, 20), kMaxMs) * factor);
            waits.push_back(wait);
            scheduleEnd += wait;
            if (scheduleEnd <= windowMs)
                ++inWindow;
        }
        // Several layers ask, as the sign-in roads, the coordinator and the manager do.
        startDetached(m_stream.sse->connect(QStringLiteral("7")), QStringLiteral("test connect"));
        startDetached(m_stream.sse->updateUserId(QStringLiteral("7")), QStringLiteral("test user"));
        QTest::qWait(windowMs / 2);
        // Asking again halfway through must neither restart the schedule nor send a request of its
        // own; either would show as a gap that is too short or as one arrival too many.
        startDetached(m_stream.sse->reconnect(), QStringLiteral("test reconnect"));
        startDetached(m_stream.sse->connect(QStringLiteral("7")), QStringLiteral("test connect again"));
        QTest::qWait(windowMs / 2);
        // Copied before disconnect() runs the event loop again, so that a request arriving
        // meanwhile is not counted against the window.
        const auto arrivals = m_arrivals;
        QVERIFY(runTask(m_stream.sse->disconnect()).ok());
        // A loaded machine only delays attempts, so the count stays at or below the schedule's.
        QVERIFY2(arrivals.size() >= 3 && int(arrivals.size()) <= inWindow + 1,
                 qPrintable(QString::number(arrivals.size())));
        for (std::size_t i = 1; i < arrivals.size(); ++i) {
            const qint64 gap = arrivals[i] - arrivals[i - 1];
            // The gap before request i belongs to wait i - 1, as the first request has none. A
            // tenth is allowed for timer inaccuracy: a wait of 800 ms passes from 720 ms on.
            QVERIFY2(gap >= waits[i - 1] * 9 / 10,
                     qPrintable(QStringLiteral("gap %1: %2 ms, wait %3 ms").arg(i).arg(gap).arg(waits[i - 1])));
        }
    }

    void layersAskingAtOnceSendOneRequest()
    {
        CannedReply slow = openStreamReply();
        // Holding back the reply head keeps the first attempt pending while the other calls come
        // in, so they have to join it rather than find a stream that is already open.
        slow.headDelayMs = 300;
        m_server->on("GET", kStreamPath, slow);
        startDetached(m_stream.sse->updateToken(QStringLiteral("tok-1")), QStringLiteral("test token"));
        startDetached(m_stream.sse->updateUserId(QStringLiteral("7")), QStringLiteral("test user"));
        startDetached(m_stream.sse->reconnect(), QStringLiteral("test reconnect"));
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
        // The waiter heard the outcome of the one attempt.
        QVERIFY(m_stream.sse->isConnected());
        QVERIFY(m_server->waitForStream());
        // Asking once more with the stream open has to finish without another request, which the
        // two counts below confirm.
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
        QCOMPARE(streamRequests(), 1);
        QCOMPARE(m_server->openStreams().size(), 1);
    }

    void failuresThenAcceptGiveOneStreamAndEachEventOnce()
    {
        // Queued replies are used up one per request, in this order: two failures, then the open
        // stream. That is why exactly three requests are expected below.
        m_server->enqueue("GET", kStreamPath, failureReply(500));
        m_server->enqueue("GET", kStreamPath, failureReply(503));
        m_server->enqueue("GET", kStreamPath, openStreamReply());
        startDetached(m_stream.sse->updateUserId(QStringLiteral("7")), QStringLiteral("test user"));
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
        startDetached(m_stream.sse->reconnect(), QStringLiteral("test reconnect"));
        QTRY_VERIFY_WITH_TIMEOUT(m_stream.sse->isConnected(), 10000);
        QVERIFY(m_server->waitForStream());
        QCOMPARE(streamRequests(), 3);
        QCOMPARE(m_server->openStreams().size(), 1);

        std::vector<Json> seen;
        auto sub =
            GlobalEventBus::instance().getEventStream(QStringLiteral("ORDER_SHIPPED")).listen([&](const Json &e) {
                seen.push_back(e);
            });
        // The sentinel is pushed after the order event on the same stream, so once it has arrived
        // a duplicate of the order event would have been counted too. Checking the count without
        // it could pass before a duplicate came in.
        int sentinels = 0;
        auto flushSub =
            GlobalEventBus::instance().getEventStream(QStringLiteral("FLUSH_SENTINEL")).listen([&](const Json &) {
                ++sentinels;
            });
        const int stream = m_server->openStreams().first();
        m_server->pushToStream(stream, "event: ORDER_SHIPPED\ndata: {\"orderId\":\"o1\"}\n\n");
        m_server->pushToStream(stream, "event: FLUSH_SENTINEL\ndata: {}\n\n");
        QTRY_COMPARE(sentinels, 1); // everything before the sentinel went through
        QCOMPARE(seen.size(), std::size_t(1));
        QCOMPARE(seen[0].value("orderId", std::string()), std::string("o1"));
        QCOMPARE(m_stream.sse->consecutiveFailures(), 0); // the stream delivered: the back-off starts over
        QCOMPARE(streamRequests(), 3);
    }

    void refusedTokenWaitsForANewOne_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }

    void refusedTokenWaitsForANewOne()
    {
        QFETCH(int, status);
        m_server->on("GET", kStreamPath, failureReply(status));
        // The task ends without an error even though the server refused, so ok() says nothing
        // about the stream; the refusal is read from isAuthRejected().
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
        QCOMPARE(streamRequests(), 1);
        QVERIFY(m_stream.sse->isAuthRejected());
        // Every layer asks again with the same token: nothing is sent and nothing is scheduled.
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
        QVERIFY(runTask(m_stream.sse->reconnect()).ok());
        QVERIFY(runTask(m_stream.sse->updateUserId(QStringLiteral("7"))).ok());
        QVERIFY(runTask(m_stream.sse->updateToken(QStringLiteral("tok-1"))).ok());
        QVERIFY(!m_stream.sse->isReconnectScheduled());
        QVERIFY(!m_stream.sse->isConnecting());
        QCOMPARE(streamRequests(), 1);

        // The server would accept any request from here on, so the count of two below rests on the
        // service sending just one more, not on another refusal.
        m_server->on("GET", kStreamPath, openStreamReply());
        // The new token is stored first and announced second. Storing can already start the
        // attempt, as the next test shows, and the announcement must then not add another.
        QVERIFY(runTask(m_stream.prefs->setToken(QStringLiteral("tok-2"))).ok());
        QVERIFY(runTask(m_stream.sse->updateToken(QStringLiteral("tok-2"))).ok());
        QTRY_VERIFY(m_stream.sse->isConnected());
        QCOMPARE(streamRequests(), 2);
        QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer tok-2"));
    }

    // After a refusal nobody may tell the stream about the new token: storing it is enough, and it starts
    // exactly one request, whose stream then delivers.
    void storedNewTokenAfterRefusalOpensOneStream_data()
    {
        QTest::addColumn<bool>("byRefresh");
        QTest::newRow("a sign-in stores it") << false;
        QTest::newRow("a refresh stores it") << true;
    }

    void storedNewTokenAfterRefusalOpensOneStream()
    {
        QFETCH(bool, byRefresh);
        m_server->on("GET", kStreamPath, failureReply(401));
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
        QVERIFY(m_stream.sse->isAuthRejected());
        QCOMPARE(streamRequests(), 1);

        // The reply has to be changed before the token is stored, because storing it is what sends
        // the next request; otherwise that request would meet the 401 again.
        m_server->on("GET", kStreamPath, openStreamReply());
        porlu::api::ApiClient client{m_server->baseUrl()};
        porlu::api::AuthApi authApi{client};
        // Built for both rows but used by the refresh row alone. It refers to the stream's
        // preferences, so a token it stores there is seen the same way as one stored by a sign-in.
        TokenRefreshService refresher(*m_stream.prefs, authApi);
        if (byRefresh) {
            m_server->onJson("POST", "/auth/refresh-token", R"({"token":"tok-2","refreshToken":"r2"})");
            QVERIFY(runTask(m_stream.prefs->setRefreshToken(QStringLiteral("r1"))).ok());
            // "tok-2" is not a JWT, so the refresher can't read an expiry from it and warns. Qt
            // Test fails a test whose announced message never appears, so both are announced only
            // in this branch, and before the call that logs them.
            QTest::ignoreMessage(QtWarningMsg, "無法安排自動刷新：Token 已過期或無法解析");
            QTest::ignoreMessage(QtWarningMsg, "Invalid JWT token format");
            const auto refreshed = runTask(refresher.refreshToken());
            QVERIFY2(refreshed.ok(), qPrintable(refreshed.errorText()));
        } else {
            QVERIFY(runTask(m_stream.prefs->setToken(QStringLiteral("tok-2"))).ok());
        }
        QTRY_VERIFY(m_stream.sse->isConnected());
        QVERIFY(m_server->waitForStream());
        // One refused request and one with the new token; the check after the event repeats the
        // count, once the late callers have asked too.
        QCOMPARE(streamRequests(), 2);
        QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer tok-2"));

        int seen = 0;
        auto sub = GlobalEventBus::instance().getEventStream(QStringLiteral("ORDER_SHIPPED")).listen([&](const Json &) {
            ++seen;
        });
        m_server->pushEvent(m_server->openStreams().first(), "ORDER_SHIPPED", R"({"orderId":"o1"})");
        QTRY_COMPARE(seen, 1);
        // The layers that also hear of the token join the open stream.
        QVERIFY(runTask(m_stream.sse->updateToken(QStringLiteral("tok-2"))).ok());
        QVERIFY(runTask(m_stream.sse->reconnect()).ok());
        QCOMPARE(streamRequests(), 2);
    }

    void signOutDuringAScheduledRetrySendsNothingMore()
    {
        m_server->on("GET", kStreamPath, failureReply(500));
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
        QVERIFY(m_stream.sse->isReconnectScheduled());
        const int sent = streamRequests();
        // A single connect() call makes all its attempts before its task ends, and leaves a
        // further retry scheduled. That pending retry is what the sign-out has to cancel.
        QCOMPARE(sent, SseService::kMaxAttempts);
        QVERIFY(runTask(m_stream.sse->disconnect()).ok());
        QVERIFY(!m_stream.sse->isReconnectScheduled());
        // Past the longest wait the schedule could have had.
        QTest::qWait(kMaxMs * 3 / 2);
        QCOMPARE(streamRequests(), sent);
        QVERIFY(!m_stream.sse->isReconnectScheduled());
        QVERIFY(!m_stream.sse->isConnecting());
    }
};

QTEST_GUILESS_MAIN(TestSseReconnect)
#include "tst_sse_reconnect.moc"
