// GStreamer's start as the program meets it: the stream opening and a conversation asking for the call
// manager while the plugins still load never hold the event loop.

#include "features/call/call_feature.h"
#include "features/call/services/webrtc_service.h"

#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/services/call/call_manager.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_service.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/webrtc_api.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "sse_test_support.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace porlu;
using namespace porlu::core;
using namespace porlu::features::call;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

// The bound for each single step and for the longest gap in the event loop. It is ten of the
// watch's 5 ms ticks, which leaves room for ordinary timer jitter.
constexpr qint64 kLongestPauseMs = 50;

// The longest stretch the event loop went without serving a 5 ms timer.
class EventLoopWatch
{
public:
    EventLoopWatch()
    {
        m_since.start();
        // restart() returns the time since the previous tick and begins the next gap. Ticks at 5,
        // 10 and 70 ms give gaps of 5, 5 and 60, so m_longest ends at 60.
        QObject::connect(&m_tick, &QTimer::timeout, [this]() { m_longest = std::max(m_longest, m_since.restart()); });
        m_tick.start(5);
    }
    // The gap still open counts too. If the longest finished gap is 6 ms and the last tick was 80
    // ms ago, the answer is 80; otherwise a block that has not yet returned to the loop would go
    // unseen.
    qint64 longestPauseMs() const { return std::max(m_longest, m_since.elapsed()); }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

} // namespace

class TestGstCallStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LoggerConfig::configure(); }

    void theStreamAndTheCallManagerWaitForGStreamerOffTheEventLoop()
    {
        FakeMarketplaceServer server;
        server.on("GET", porlu::test::kStreamPath, porlu::test::openStreamReply());
        auto client = porlu::test::apiClientOf(server);
        api::WebrtcApi webrtcApi(*client);
        porlu::test::TestStream stream;
        stream.build(server, porlu::test::streamTiming(2000, 1000, 60000));
        auto &locator = ServiceLocator::instance();
        locator.reset();
        locator.registerInstance<SseService>(*stream.sse);
        locator.registerInstance<api::WebrtcApi>(webrtcApi);
        locator.registerInstance<GlobalEventBus>(GlobalEventBus::instance());

        QElapsedTimer sinceStart;
        sinceStart.start();
        // Started before registerCall(), so a block during registration counts towards the longest
        // pause as well.
        EventLoopWatch watch;
        QElapsedTimer step;
        step.start();
        registerCall(locator, PageRegistry::instance());
        // restart() reads and resets in one go, so each figure covers only the step since the
        // previous reading.
        const qint64 registeringMs = step.restart();
        ICallMediaStartup *startup = locator.tryGet<ICallMediaStartup>();
        QVERIFY(startup);
        // What the stream service does once its stream is open, right after sign-in.
        locator.get<ICallEngineLink>().setCurrentUserId(u"7"_qs);
        const qint64 handingOverMs = step.restart();
        // Only reported, never checked: on a quick machine the start may already be over by now,
        // and both outcomes are valid.
        const bool readyAtOnce = startup->isReady();
        // The event loop has to keep turning during this wait, or the watch would record the whole
        // start as one pause.
        QVERIFY(runTask(startup->ready(), 60000).ok());
        const qint64 startedMs = sinceStart.elapsed();
        // Asks whether the engine exists without asking for it. A get() here would build it and
        // hide a hand-over that never did.
        QTRY_VERIFY(locator.isCreated<IWebRTCService>());
        auto *service = dynamic_cast<WebRTCService *>(&locator.get<IWebRTCService>());
        QVERIFY(service);
        QTRY_COMPARE(service->currentUserId().value_or(QString()), u"7"_qs);
        // The conversation's lookup, which waited for the same start.
        step.restart();
        IWebRTCManager *manager = locator.tryGet<IWebRTCManager>();
        const qint64 managerMs = step.elapsed();
        QVERIFY(manager);
        // Read before the report is written, so the time spent logging is not counted as a pause.
        const qint64 longestPauseMs = watch.longestPauseMs();
        qInfo().noquote() << QStringLiteral("GStreamer started after %1 ms (%2); registering %3 ms, handing the user "
                                            "over %4 ms, building the manager %5 ms, longest event-loop pause %6 ms")
                                 .arg(startedMs)
                                 .arg(readyAtOnce ? u"before the first look"_qs : u"in the background"_qs)
                                 .arg(registeringMs)
                                 .arg(handingOverMs)
                                 .arg(managerMs)
                                 .arg(longestPauseMs);
        // The limits are checked after the report, so the figures are printed even when one of
        // them is exceeded.
        QVERIFY2(registeringMs < kLongestPauseMs, qPrintable(QString::number(registeringMs)));
        QVERIFY2(handingOverMs < kLongestPauseMs, qPrintable(QString::number(handingOverMs)));
        QVERIFY2(managerMs < kLongestPauseMs, qPrintable(QString::number(managerMs)));
        QVERIFY2(longestPauseMs < kLongestPauseMs, qPrintable(QString::number(longestPauseMs)));
        // The locator is emptied while the API and the stream service registered in it are still
        // alive; the stream is released after it.
        locator.reset();
        stream.release();
    }
};

QTEST_MAIN(TestGstCallStartup)
#include "tst_gst_call_startup.moc"
