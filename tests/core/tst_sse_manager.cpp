// The sign-in's check on the event stream over the real stream service and the fake server: its warning that
// the stream failed and is reconnected by hand is written only when the stream did fail.
#include "core/async/detached_task.h"
#include "core/auth/session_services.h"
#include "core/auth/unified_auth_manager.h"
#include "core/services/sse/sse_event_handler.h"
#include "core/utils/logger_config.h"
#include "log_capture.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "sse_test_support.h"

#include <QTest>

#include <memory>
#include <utility>

using namespace porlu::core;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::kStreamPath;
using porlu::test::runTask;

using porlu::test::LogCapture;

namespace {

// The test looks this text up in the captured log, so it has to match the line the sign-in writes.
// If the two drift apart, the rows that expect no line still pass and only the "answers 500" row
// fails.
const QString kFailedLine = u"⚠️ SSE連接建立失敗，嘗試手動重連"_qs;

// The session's stream as the program hands it to the sign-in: the real stream service.
class StreamsOverService final : public ISessionStreams
{
public:
    // The service is borrowed and must outlive both this adapter and the tasks it starts. The void
    // calls launch their coroutine detached and return before it is done; only reconnect() hands
    // the task back, so that its caller can await the outcome.
    explicit StreamsOverService(SseService &sse)
        : m_sse(sse)
    {}
    void updateToken(QString token) override { startDetached(m_sse.updateToken(std::move(token)), u"token"_qs); }
    void updateUserId(QString userId) override { startDetached(m_sse.updateUserId(std::move(userId)), u"user"_qs); }
    QCoro::Task<> reconnect() override { return m_sse.reconnect(); }
    void disconnect() override { startDetached(m_sse.disconnect(), u"disconnect"_qs); }
    bool isConnected() const override { return m_sse.isConnected(); }
    bool isConnecting() const override { return m_sse.isConnecting(); }
    bool isAuthRejected() const override { return m_sse.isAuthRejected(); }
    QCoro::Task<> initializeForUser(QString) override { co_return; }

private:
    SseService &m_sse;
};

} // namespace

// Each row gives the fake server one canned stream reply, runs the sign-in's connect() over the
// real service, then compares the outcome, the stream's state and the log.
class TestSseManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeMarketplaceServer> m_server;
    porlu::test::TestStream m_stream;
    // AuthTimings::current() is shared state: init() copies it here before shortening the checks
    // and cleanup() puts it back, so the short times don't reach other code.
    AuthTimings m_savedTimings;

    int streamRequests() const
    {
        int n = 0;
        for (const auto &r : m_server->requests())
            n += r.path == kStreamPath ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase() { LoggerConfig::configure(); }

    void init()
    {
        SseEventHandlerFactory::reset();
        m_savedTimings = AuthTimings::current();
        // Both checks together take 400 ms, so the row whose reply head is held for 600 ms is
        // still waiting after them: slow, but not failed.
        AuthTimings::current().sseFirstCheckMs = 200;
        AuthTimings::current().sseSecondCheckMs = 200;
        m_server = std::make_unique<FakeMarketplaceServer>();
        m_stream.build(*m_server, porlu::test::streamTiming(5000, 800, 10000));
        m_stream.sse->setRandomSource([] { return 0.5; });
    }

    void cleanup()
    {
        // The stream was built on the server, so it is let go before the server is destroyed.
        m_stream.release();
        m_server.reset();
        AuthTimings::current() = m_savedTimings;
    }

    void failureLineOnlyWhenTheStreamFailed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("headDelayMs");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("failedLine");
        QTest::newRow("opens at once") << 200 << 0 << true << false;
        QTest::newRow("opens after the first check") << 200 << 600 << true << false;
        QTest::newRow("answers 500") << 500 << 0 << false << true;
    }

    void failureLineOnlyWhenTheStreamFailed()
    {
        QFETCH(int, status);
        QFETCH(int, headDelayMs);
        QFETCH(bool, connected);
        QFETCH(bool, failedLine);
        CannedReply reply = status == 200 ? porlu::test::openStreamReply() : CannedReply{status, R"({"message":"no"})"};
        reply.headDelayMs = headDelayMs;
        m_server->on("GET", kStreamPath, reply);
        StreamsOverService streams(*m_stream.sse);
        // The manager gets a pointer to the local adapter, which is declared first and therefore
        // destroyed last.
        SseManager manager(SessionLinks{[&streams]() -> ISessionStreams * { return &streams; }, {}});
        LogCapture log;
        const auto outcome = runTask(manager.connect(u"tok-1"_qs, u"7"_qs), 15000);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.ok(), connected);
        QCOMPARE(m_stream.sse->isConnected(), connected);
        QVERIFY2(log.contains(kFailedLine) == failedLine, qPrintable(kFailedLine));
        // One request shows that a slow opening did not set off a second attempt. The failing row
        // is left out because retries may add requests there.
        if (connected)
            QCOMPARE(streamRequests(), 1);
        QVERIFY(runTask(m_stream.sse->disconnect()).ok());
    }
};

QTEST_GUILESS_MAIN(TestSseManager)
#include "tst_sse_manager.moc"
