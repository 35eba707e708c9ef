// The call events' entries in the live-event table, and the call engine in the service locator.

#include "core/async/completer.h"
#include "features/call/call_feature.h"
#include "features/call/services/call_media_startup.h"
#include "features/call/services/webrtc_service.h"
#include "features/call/services/webrtc_sse_handler.h"

#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/services/device_id_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/sse/chat_sse_service.h"
#include "core/services/sse/sse_event_handler.h"
#include "core/services/sse/sse_notification.h"
#include "core/services/sse/sse_provider.h"
#include "core/services/sse/sse_service.h"
#include "core/services/sse/sse_stats_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_clock.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/chat_api.h"
#include "porlu/api/api/webrtc_api.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "fake_rtc_engine.h"
#include "log_capture.h"
#include "sse_test_support.h"

#include <QTest>

using namespace porlu;
using namespace porlu::core;
using namespace porlu::features::call;
using porlu::api::Json;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

// A media engine start that finishes when the test says so.
class HeldMediaStartup final : public ICallMediaStartup
{
public:
    // Both answers come from the one completer, so a single complete(true) turns isReady() true
    // and resumes whoever is suspended in ready().
    bool isReady() const override { return started.isCompleted(); }
    QCoro::Task<> ready() override { co_await started.value(); }
    Completer<bool> started;
};

// The call engine's side of the link: what it was handed, and how often it was built.
class RecordingEngineLink final : public ICallEngineLink
{
public:
    // Each id is appended, repeats included, so a test can tell a replaced id from one handed over
    // twice.
    void setCurrentUserId(QString userId) override { users << userId; }
    QCoro::Task<> ensureSSESubscriptionsInitialized() override
    {
        // A QCoro task starts running when it is called, so the count rises at the call and not
        // when the task is awaited.
        ++subscriptionRenewals;
        co_return;
    }
    QStringList users;
    int subscriptionRenewals = 0;
};

} // namespace

// The locator, the handler factory, the table builders, the bus and the statistics belong to the
// process, not to this object. The first three are emptied around each test; counts in the
// statistics carry over, so the tests compare them with a reading taken beforehand.
class TestCallWiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeMarketplaceServer> m_server;
    // Declared after the server and before the two APIs built on it: members are destroyed in
    // reverse, so the APIs go first, then the client, then the server.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::ChatApi> m_chatApi;
    std::unique_ptr<api::WebrtcApi> m_webrtcApi;
    porlu::test::TestStream m_stream;
    std::unique_ptr<ChatSseService> m_chat;
    std::unique_ptr<SseProvider> m_provider;

private Q_SLOTS:
    void initTestCase() { LoggerConfig::configure(); }

    void init()
    {
        // Emptied here as well as in cleanup(), so a test starts from nothing registered whatever
        // ran earlier in the process.
        ServiceLocator::instance().reset();
        SseEventHandlerFactory::reset();
        clearHandlerTableBuilders();
        m_server = std::make_unique<FakeMarketplaceServer>();
        // The stream's reply has to be in place before a test connects; the last test opens a
        // stream of its own against this same server.
        m_server->on("GET", porlu::test::kStreamPath, porlu::test::openStreamReply());
        m_client = porlu::test::apiClientOf(*m_server);
        m_chatApi = std::make_unique<api::ChatApi>(*m_client);
        m_webrtcApi = std::make_unique<api::WebrtcApi>(*m_client);
        m_stream.build(*m_server, porlu::test::streamTiming(2000, 1000, 60000));
        m_chat = std::make_unique<ChatSseService>(*m_chatApi);
        // The provider is built on the chat service and the stream service, so both must be made
        // before it.
        m_provider = std::make_unique<SseProvider>(*m_chat, *m_stream.sse, SseNotificationState::instance(),
                                                   SseStatsService::instance());
    }

    void cleanup()
    {
        // The locator lets go first, while m_webrtcApi and the stream service that tests
        // registered in it still exist.
        ServiceLocator::instance().reset();
        clearHandlerTableBuilders();
        SseEventHandlerFactory::reset();
        // Taken down in the reverse of the order in init(): the provider goes before the chat
        // service and the stream it was built on.
        m_provider.reset();
        m_chat.reset();
        m_stream.release();
    }

    void theTableHoldsTheSevenCallEventsInOrder()
    {
        const QStringList expected{u"WEBRTC_OFFER"_qs,          u"WEBRTC_ANSWER"_qs,        u"WEBRTC_ICE_CANDIDATE"_qs,
                                   u"WEBRTC_CALL_INITIATED"_qs, u"WEBRTC_CALL_ACCEPTED"_qs, u"WEBRTC_CALL_REJECTED"_qs,
                                   u"WEBRTC_CALL_ENDED"_qs};
        // The second pass asks a newly made handler, so the table must come out the same each time
        // and not only on the first read.
        for (int read = 0; read < 2; ++read) {
            QStringList types;
            for (const auto &[type, function] : WebRTCSseHandler(*m_provider).handlers())
                types << type.wireText();
            // Comparing whole lists checks length and order together: an added eighth entry fails
            // just as a missing or swapped one does.
            QCOMPARE(types, expected);
        }
    }

    void aCallAcceptedEventIsCountedAndChangesNoCallState()
    {
        porlu::test::FakeRtcEngine engine;
        ManualKitClock timers;
        WebRTCService service(WebRTCServiceParts{.engine = engine,
                                                 .api = *m_webrtcApi,
                                                 .bus = GlobalEventBus::instance(),
                                                 .events = {},
                                                 .now = {},
                                                 .timers = timers});
        // User 7 is the event's toUserId, so the event is addressed to this engine and is not
        // passed over as someone else's.
        service.setCurrentUserId(u"7"_qs);
        QStringList states;
        connect(&service, &IWebRTCService::callStateStream,
                [&states](const Json &change) { states << api::jsonString(change["state"]); });
        addHandlerTableBuilder([](SseHandlerContext &context) { return WebRTCSseHandler(context).handlers(); });
        m_provider->registerHandlers();
        bool arrived = false;
        // This listener tells the test when the bus has delivered the event. Without that wait,
        // the checks for an unchanged call state would pass simply because nothing had arrived
        // yet.
        auto marker = GlobalEventBus::instance().on(u"WEBRTC_CALL_ACCEPTED"_qs).listen([&arrived](const Json &) {
            arrived = true;
        });
        // The statistics outlive a test, so only the difference counts: with 3 events counted
        // earlier, the check below expects 4.
        const int before = SseStatsService::instance().eventCount(u"WEBRTC_CALL_ACCEPTED"_qs);
        m_stream.sse->processSseMessage(
            u"event: WEBRTC_CALL_ACCEPTED\ndata: {\"callId\":\"c1\",\"fromUserId\":42,\"toUserId\":7}"_qs);
        // Checked without waiting, because the table's function runs inside processSseMessage();
        // only the bus delivery below needs the event loop.
        QCOMPARE(SseStatsService::instance().eventCount(u"WEBRTC_CALL_ACCEPTED"_qs), before + 1);
        QVERIFY(m_provider->recentEventTypes().contains(u"WEBRTC_CALL_ACCEPTED"_qs));
        QTRY_VERIFY(arrived);
        QVERIFY(states.isEmpty());
        QVERIFY(!service.currentCallId());
        QVERIFY(!service.isCallActive());
    }

    // With n offers counted beforehand, the table raises the count to n + 1 during dispatch. The
    // engine's announcement then has to read n + 1; reading n would mean that the engine had acted
    // first.
    void theTableRunsBeforeTheEngineHearsTheEvent()
    {
        porlu::test::FakeRtcEngine engine;
        ManualKitClock timers;
        WebRTCService service(WebRTCServiceParts{.engine = engine,
                                                 .api = *m_webrtcApi,
                                                 .bus = GlobalEventBus::instance(),
                                                 .events = {},
                                                 .now = {},
                                                 .timers = timers});
        service.setCurrentUserId(u"7"_qs);
        addHandlerTableBuilder([](SseHandlerContext &context) { return WebRTCSseHandler(context).handlers(); });
        m_provider->registerHandlers();
        const int before = SseStatsService::instance().eventCount(u"WEBRTC_OFFER"_qs);
        // What the table had done when the engine first acted on the offer.
        int countedWhenAnnounced = -1;
        // Connected without a receiver object, the lambda runs directly inside the emission, so it
        // reads the count at the very moment the engine announces the call.
        connect(&service, &IWebRTCService::incomingCallStream, [&countedWhenAnnounced](const Json &) {
            countedWhenAnnounced = SseStatsService::instance().eventCount(u"WEBRTC_OFFER"_qs);
        });
        m_stream.sse->processSseMessage(u"event: WEBRTC_OFFER\ndata: "
                                        u"{\"callId\":\"c1\",\"fromUserId\":42,\"toUserId\":7,\"sdp\":\"v=0\"}"_qs);
        // The dispatch ran the table at once; the engine hears the bus afterwards.
        QCOMPARE(SseStatsService::instance().eventCount(u"WEBRTC_OFFER"_qs), before + 1);
        // Still false after the dispatch has returned, which shows that the bus delivers later,
        // from the event loop. The next line turns that loop until the engine has heard the offer.
        QVERIFY(!service.isIncomingCall());
        QTRY_VERIFY(service.isIncomingCall());
        // A value of -1 here would mean that the announcement never came.
        QCOMPARE(countedWhenAnnounced, before + 1);
    }

    void theLocatorGivesOneEngineForBothInterfaces()
    {
        auto &locator = ServiceLocator::instance();
        porlu::test::FakeRtcEngine engine;
        locator.registerInstance<IRtcEngine>(engine);
        locator.registerInstance<SseService>(*m_stream.sse);
        locator.registerInstance<api::WebrtcApi>(*m_webrtcApi);
        locator.registerInstance<GlobalEventBus>(GlobalEventBus::instance());
        features::call::registerCall(locator, PageRegistry::instance());
        // The link is looked up before anyone has asked for IWebRTCService, so this lookup alone
        // has to bring the engine into being.
        ICallEngineLink *link = locator.tryGet<ICallEngineLink>();
        QVERIFY(link);
        IWebRTCService &service = locator.get<IWebRTCService>();
        // The cast adjusts the pointer to the ICallEngineLink part of the object, so equal
        // addresses mean one object. A wrapper such as CallEngineLinkAfterStart in between would
        // fail here.
        QCOMPARE(link, static_cast<ICallEngineLink *>(&service));
        QCOMPARE(&locator.get<IWebRTCService>(), &service);
        QVERIFY(dynamic_cast<WebRTCService *>(&service));
    }

    void theProgramsMediaEngineIsRegisteredUnlessOneIs()
    {
        auto &locator = ServiceLocator::instance();
        features::call::registerCall(locator, PageRegistry::instance());
        QVERIFY(locator.isRegistered<IRtcEngine>());
        // Registering must not run the engine's factory: the entry exists, but the engine is made
        // only when something asks for it.
        QVERIFY(!locator.isCreated<IRtcEngine>());
    }

    // Ids 7 and 8 arrive before the start, and only the latest, 8, is handed on once the start
    // completes. Id 9 comes afterwards and goes straight through, so the engine ends up with 8 and
    // 9.
    void theUserIdWaitsForTheMediaEngineToStart()
    {
        HeldMediaStartup startup;
        RecordingEngineLink engine;
        int builds = 0;
        // The link gets a function instead of an engine, so the test can see when the engine is
        // built, not just what it receives.
        CallEngineLinkAfterStart link(
            [&engine, &builds]() -> ICallEngineLink & {
                ++builds;
                return engine;
            },
            &startup);
        link.setCurrentUserId(u"7"_qs);
        link.setCurrentUserId(u"8"_qs);
        // Gives queued work its chance to run; a build that was merely posted to the event loop
        // would show up in the count below.
        QCoreApplication::processEvents();
        // Building the engine now would wait for the start on this thread.
        QCOMPARE(builds, 0);
        startup.started.complete(true);
        QTRY_COMPARE(engine.users, QStringList{u"8"_qs});
        link.setCurrentUserId(u"9"_qs);
        // No waiting here: once the media engine has started, the link passes an id on within the
        // call.
        QCOMPARE(engine.users, (QStringList{u"8"_qs, u"9"_qs}));
        // One more turn of the loop would bring out a late delivery, such as the dropped 7 or a
        // second 8, as a third entry.
        QCoreApplication::processEvents();
        QCOMPARE(engine.users.size(), 2);
    }

    void theSubscriptionsWaitForTheMediaEngineToStart()
    {
        HeldMediaStartup startup;
        RecordingEngineLink engine;
        CallEngineLinkAfterStart link([&engine]() -> ICallEngineLink & { return engine; }, &startup);
        // The task is kept and not awaited, since it cannot finish until the test completes the
        // start.
        QCoro::Task<> renewal = link.ensureSSESubscriptionsInitialized();
        QCoreApplication::processEvents();
        QVERIFY(!renewal.isReady());
        QCOMPARE(engine.subscriptionRenewals, 0);
        startup.started.complete(true);
        QVERIFY(runTask(std::move(renewal)).ok());
        QCOMPARE(engine.subscriptionRenewals, 1);
    }

    // The engine is built only after setCurrentUserId() has returned, so there is no caller left
    // to catch what the builder throws. The failure has to end in the log, with the exception's
    // text in it.
    void aFailingEngineAfterTheStartIsLogged()
    {
        HeldMediaStartup startup;
        CallEngineLinkAfterStart link(
            []() -> ICallEngineLink & { throw std::runtime_error("GStreamer lacks the element webrtcbin"); }, &startup);
        // Capturing begins before the start completes, because the failure is logged in the course
        // of that completion or soon after it.
        porlu::test::LogCapture log;
        link.setCurrentUserId(u"7"_qs);
        startup.started.complete(true);
        QTRY_VERIFY(log.contains(u"WebRTC service auto-initialization failed"_qs));
        QVERIFY(log.contains(u"webrtcbin"_qs));
    }

    void withoutAMediaEngineTheStreamStartLogsAndGoesOn()
    {
        auto &locator = ServiceLocator::instance();
        locator.registerInstance<api::WebrtcApi>(*m_webrtcApi);
        locator.registerInstance<GlobalEventBus>(GlobalEventBus::instance());
        // A machine without webrtcbin: the engine's factory throws.
        locator.registerLazySingleton<IRtcEngine>([]() -> std::unique_ptr<IRtcEngine> {
            throw std::runtime_error("GStreamer lacks the element webrtcbin that calls need");
        });
        features::call::registerCall(locator, PageRegistry::instance());
        // A direct lookup lets the factory's exception through to the caller, in contrast to the
        // stream's start below, which logs it and carries on.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, locator.get<IWebRTCService>());
        // The stream service asks for the engine once its stream is open, as the program's wiring does.
        porlu::test::LogCapture log;
        // This service gets its own engine lookup, called through the lambda, and shares only the
        // preferences and device ids with m_stream.
        SseService sse(*m_stream.prefs, *m_stream.ids, GlobalEventBus::instance(), m_server->baseUrl() + u"/api/"_qs,
                       [&locator]() { return locator.tryGet<ICallEngineLink>(); });
        QVERIFY(runTask(sse.connect(u"7"_qs)).ok());
        QTRY_VERIFY(log.contains(u"WebRTC service auto-initialization failed"_qs));
        QVERIFY(log.contains(u"No media engine for calls is registered"_qs));
        QVERIFY(sse.isConnected());
        // Disconnecting is awaited while the service still exists, so its stream is closed before
        // the local object goes out of scope.
        QVERIFY(runTask(sse.disconnect()).ok());
    }
};

QTEST_MAIN(TestCallWiring)
#include "tst_call_wiring.moc"
