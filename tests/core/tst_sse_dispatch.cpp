// Handler registry, domain handlers, notifications, the chat event service, the module and the
// connection coordinator.
#include "core/auth/session_services.h"
#include "core/di/service_locator.h"
#include "core/services/device_id_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/sse/chat_sse_service.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_event_handler.h"
#include "core/services/sse/sse_provider.h"
#include "core/services/sse/sse_service.h"
#include "core/services/sse/sse_stats_service.h"
#include "core/services/user_preferences.h"
#include "program/register_live_events.h"
#include "program/session_adapters.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"

#include "porlu/api/api/chat_api.h"
#include "porlu/api/api_client.h"
#include "porlu/config/app_settings.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace porlu::core;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {
// Gives the JSON text of a value, not its content: a string keeps its quotes, which is why the
// expected texts below contain escaped ones.
QString sseDispatchDumpText(const Json &v)
{
    return QString::fromStdString(porlu::api::dumpJson(v));
}

// Returns fixed device details, so the device id service doesn't depend on the machine that runs
// the tests.
class Box final : public IDeviceInfoReader
{
public:
    DeviceInfo read() const override { return {QStringLiteral("linux"), QStringLiteral("box"), 2}; }
};

// Lists seven call event types with handlers that do nothing. The test that uses it only counts
// registrations, so the context isn't needed.
SseHandlerTable callTable(SseHandlerContext &)
{
    SseHandlerTable t;
    for (auto type : {SseEventType::WEBRTC_OFFER, SseEventType::WEBRTC_ANSWER, SseEventType::WEBRTC_ICE_CANDIDATE,
                      SseEventType::WEBRTC_CALL_INITIATED, SseEventType::WEBRTC_CALL_ACCEPTED,
                      SseEventType::WEBRTC_CALL_REJECTED, SseEventType::WEBRTC_CALL_ENDED})
        t.emplace_back(type, [](const Json &) {});
    return t;
}

// Emits a marker on `bus` and waits until it arrives: whatever the bus queued before it has been
// delivered by then.
bool drain(GlobalEventBus &bus)
{
    // The listener writes to this local by reference. Waiting within the same function keeps the
    // variable alive while the marker is on its way.
    bool arrived = false;
    auto marker = bus.getEventStream(u"DRAIN_MARKER"_qs).listen([&arrived](const Json &) { arrived = true; });
    bus.emitEvent(u"DRAIN_MARKER"_qs, Json::object(), u"test"_qs);
    return porlu::test::waitFor([&arrived] { return arrived; }, 5000);
}

// The chat service's typing delays that are still running.
QList<QTimer *> runningTypingTimers(ChatSseService &chat)
{
    // Looks only at timers that are direct children of the service. A stopped timer can still be a
    // child for a while, so inactive ones are left out.
    QList<QTimer *> running;
    for (QTimer *timer : chat.findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
        if (timer->isActive())
            running << timer;
    }
    return running;
}

// What a sign-out of the program does to the live events, through the sign-in services' adapters.
bool signOut(ServiceLocator &locator)
{
    // The chat state is cleared first, then the session services are disposed of, and the streams
    // are closed last. A failed dispose() ends the function with false before the streams are
    // touched.
    auto &services = locator.get<ISessionServices>();
    services.clearChatUnreadStateOnUserSwitch();
    if (!runTask(services.dispose()).ok())
        return false;
    locator.get<ISessionStreams>().disconnect();
    // The disconnect() above hands back nothing that is waited for here, so the end of the
    // connection is observed by polling the service.
    return porlu::test::waitFor([&locator] { return !locator.get<SseService>().isConnected(); });
}
} // namespace

class TestSseDispatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeMarketplaceServer> m_server;
    // init() builds each of these members from ones declared above it. Members are destroyed in
    // reverse order, so an object goes before those it was built from; keep this order when adding
    // one.
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<porlu::api::ChatApi> m_chatApi;
    std::unique_ptr<MemoryKeyValueStore> m_store;
    std::unique_ptr<MemorySecureStore> m_secure;
    std::unique_ptr<UserPreferences> m_prefs;
    std::unique_ptr<DeviceIdService> m_ids;
    std::unique_ptr<SseService> m_sse;
    std::unique_ptr<ChatSseService> m_chat;
    std::unique_ptr<SseProvider> m_provider;

    // The live events as the program registers them, with held-open streams for users 7 and 8.
    ServiceLocator &wireLiveEventsForTwoUsers()
    {
        // Ends the provider made by init() before the program's own registrations build theirs, so
        // the two don't work side by side.
        m_provider.reset();
        auto &locator = ServiceLocator::instance();
        // The registrations below find these objects in the locator, and with them user 7, device
        // "dev-1" and the fake server's chat API.
        locator.registerInstance<UserPreferences>(*m_prefs);
        locator.registerInstance<DeviceIdService>(*m_ids);
        locator.registerInstance<porlu::api::ChatApi>(*m_chatApi);
        // Set before the services are registered. With "/api" appended, a stream is requested at
        // "/api/sse/connect/..." on the fake server.
        porlu::config::AppSettings::setApiBaseUrl(m_server->baseUrl() + u"/api"_qs);
        registerLiveEventServices(locator);
        registerSessionAdapters(locator);
        const CannedReply stream{200, {}, "text/event-stream", {}, 0, false, true};
        // The last path segment joins the user id and the device id, so user 7 on "dev-1" gives
        // "user_7_dev-1". The two paths let a test see whose stream was opened.
        m_server->on("GET", "/api/sse/connect/user_7_dev-1", stream);
        m_server->on("GET", "/api/sse/connect/user_8_dev-1", stream);
        return locator;
    }

private Q_SLOTS:
    // Runs before each test and each data row. The locator, the handler registry, the table
    // builders and the notification state outlive a test, so they are emptied before the new
    // objects are made.
    void init()
    {
        ServiceLocator::instance().reset();
        SseEventHandlerFactory::reset();
        // A builder added by one test would otherwise stay for the next one and raise the 39
        // handlers expected there to 46.
        clearHandlerTableBuilders();
        SseNotificationState::instance().clearForSignOut();
        m_server = std::make_unique<FakeMarketplaceServer>();
        m_client = std::make_unique<porlu::api::ApiClient>(m_server->baseUrl());
        m_chatApi = std::make_unique<porlu::api::ChatApi>(*m_client);
        // The stored device id is what makes the stream paths predictable.
        m_store = std::make_unique<MemoryKeyValueStore>(
            QHash<QString, QString>{{QStringLiteral("device_id"), QStringLiteral("dev-1")}});
        m_secure = std::make_unique<MemorySecureStore>();
        m_prefs = std::make_unique<UserPreferences>(*m_store, *m_secure, QStringLiteral("tok"), std::nullopt);
        // User 7 has to be stored before a stream is opened, because the id is part of the
        // stream's address.
        QVERIFY(runTask(m_prefs->setUserId(7)).ok());
        m_ids = std::make_unique<DeviceIdService>(*m_store, std::make_unique<Box>());
        // This service gets the address with "/api", while the chat API above uses the client's
        // plain one. That is why chat requests arrive at "/chat/..." and streams at
        // "/api/sse/...".
        m_sse = std::make_unique<SseService>(*m_prefs, *m_ids, GlobalEventBus::instance(),
                                             m_server->baseUrl() + u"/api"_qs);
        m_chat = std::make_unique<ChatSseService>(*m_chatApi);
        // After this the handler tables are in the registry: the tests below read counts and
        // dispatch events without registering anything themselves.
        m_provider = std::make_unique<SseProvider>(*m_chat, *m_sse, SseNotificationState::instance(),
                                                   SseStatsService::instance());
        // Drops a language source left by an earlier test, so the notices don't read preferences
        // that no longer exist.
        SseNotificationCopy::setLanguageSource({});
    }

    // Takes things down from the outside in: first the locator with its services, then the
    // provider, and after it the chat and stream services it was built on. SseModule::dispose()
    // finally empties the chat factory and the handler registry.
    void cleanup()
    {
        ServiceLocator::instance().reset();
        m_provider.reset();
        m_chat.reset();
        m_sse.reset();
        SseModule::dispose();
    }

    void registryHoldsTheDomainTablesInOrder()
    {
        // Equal numbers for types and handlers mean that no type has two handlers, so the tables
        // were registered once.
        const Json stats = SseEventHandlerFactory::instance().getStatistics();
        QCOMPARE(stats["registeredEventTypes"].get<int>(), 39);
        QCOMPARE(stats["totalHandlers"].get<int>(), 39);
        const auto types = SseEventHandlerFactory::instance().registeredEventTypes();
        QCOMPARE(types.front().wireText(), u"BALANCE_INCREASED"_qs); // the wallet table comes first
        QCOMPARE(types.back().wireText(), u"STORE_STATUS_CHANGED"_qs);
        // The call signalling's table joins last: 46 types, one handler each.
        addHandlerTableBuilder(callTable);
        // Adding a builder doesn't change a registry that is already filled. It is emptied first
        // and filled again by registerHandlers(), which gives the 39 handlers plus the seven of
        // callTable.
        SseEventHandlerFactory::reset();
        m_provider->registerHandlers();
        const Json all = SseEventHandlerFactory::instance().getStatistics();
        QCOMPARE(all["registeredEventTypes"].get<int>(), 46);
        QCOMPARE(all["totalHandlers"].get<int>(), 46);
    }

    void vocabularyTypeWithoutHandlerStillReachesTheBus()
    {
        int seen = 0;
        auto sub =
            GlobalEventBus::instance().getEventStream(u"ORDER_DISPUTED"_qs).listen([&](const Json &) { ++seen; });
        // Feeds in raw event text, an "event:" line and a "data:" line, so parsing is covered too
        // and no connection is needed.
        m_sse->processSseMessage(u"event: ORDER_DISPUTED\ndata: {\"orderId\":\"o\"}"_qs);
        // The bus delivers through the event loop, so the count is polled instead of being read at
        // once.
        QTRY_COMPARE(seen, 1);
    }

    // The added column is the number of notifications that the event must leave, 0 or 1. With 0,
    // the text columns are empty and aren't compared.
    void domainHandlers_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");

        QTest::newRow("order created, Chinese") << u"zh-TW"_qs << u"ORDER_CREATED"_qs << uR"({"orderId":"o1"})"_qs << 1
                                                << u"新訂單"_qs << u"您收到新訂單 o1"_qs << u"info"_qs;
        QTest::newRow("order status, English")
            << u"en-US"_qs << u"ORDER_STATUS_CHANGED"_qs << uR"({"orderId":"o1","newStatus":"SHIPPED"})"_qs << 1
            << u"Order status updated"_qs << u"Order o1 status updated to SHIPPED"_qs << u"info"_qs;
        // The same event as the first row, plus a timestamp of the wrong type. It drops the whole
        // notification, not just the time.
        QTest::newRow("numeric timestamp records nothing")
            << u"en-US"_qs << u"ORDER_CREATED"_qs << uR"({"orderId":"o1","timestamp":5})"_qs << 0 << QString()
            << QString() << QString();
        // There are no Thai notices, so this setting falls back to the Chinese ones.
        QTest::newRow("Thai setting reads Chinese")
            << u"th-TH"_qs << u"WITHDRAW_SUCCESS"_qs << uR"({"amount":"10.00","currency":"USDT"})"_qs << 1
            << u"提款成功"_qs << u"提款 10.00 USDT 成功"_qs << u"info"_qs;
        // A number where text is expected counts as missing here and doesn't drop the notice. The
        // amount becomes empty, which leaves two spaces in "increased by  USD".
        QTest::newRow("numeric amount counts as missing")
            << u"en-US"_qs << u"BALANCE_INCREASED"_qs << uR"({"amount":12.5,"currency":"USD"})"_qs << 1
            << u"Balance increased"_qs << u"Your balance increased by  USD"_qs << u"info"_qs;
        QTest::newRow("profile without fields")
            << u"en-US"_qs << u"PROFILE_UPDATED"_qs << u"{}"_qs << 1 << u"Profile updated"_qs
            << u"Updated: Profile information"_qs << u"info"_qs;
        QTest::newRow("logout is only a notice")
            << u"zh-TW"_qs << u"USER_LOGOUT"_qs << u"{}"_qs << 1 << u"登出成功"_qs << u"您已成功登出"_qs << u"info"_qs;
        QTest::newRow("system error is a warning")
            << u"en-US"_qs << u"SYSTEM_ERROR"_qs << u"{}"_qs << 1 << u"System error"_qs << u"A system error occurred"_qs
            << u"warning"_qs;
        QTest::newRow("cart records nothing")
            << u"en-US"_qs << u"CART_CLEARED"_qs << u"{}"_qs << 0 << QString() << QString() << QString();
        QTest::newRow("message sent") << u"en-US"_qs << u"MESSAGE_SENT"_qs << uR"({"content":"hi"})"_qs << 1
                                      << u"Message sent"_qs << u"Message sent successfully"_qs << u"info"_qs;
        // The message's own content becomes the text of the notice, and a numeric messageId is
        // accepted. The row after this one shows that a numeric sessionId isn't.
        QTest::newRow("new chat message")
            << u"zh-TW"_qs << u"NEW_MESSAGE"_qs << uR"({"messageId":5,"content":"hey","sessionId":"s"})"_qs << 1
            << u"新訊息"_qs << u"hey"_qs << u"info"_qs;
        QTest::newRow("session id as number records nothing")
            << u"zh-TW"_qs << u"NEW_MESSAGE"_qs << uR"({"sessionId":3})"_qs << 0 << QString() << QString() << QString();
    }

    void domainHandlers()
    {
        QFETCH(QString, language);
        QFETCH(QString, event);
        QFETCH(QString, payload);
        QFETCH(int, added);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        // The preferences go in before the live event services, which find them through the
        // locator. noPreferencesMeansChinese makes the second call without them and gets Chinese
        // texts.
        ServiceLocator::instance().registerInstance<UserPreferences>(*m_prefs);
        registerLiveEventServices(ServiceLocator::instance()); // the notices read the stored language
        // The language is stored after the services were registered and still takes effect, so it
        // is read when a notice is made.
        QVERIFY(runTask(m_prefs->setLanguage(language)).ok());
        auto &state = SseNotificationState::instance();
        const auto before = state.notifications().size();
        const auto type = SseEventType::fromWireText(event);
        QVERIFY(type);
        // Goes straight to the registry, past the stream parser and the bus, so a failing row
        // points to the handler or its texts.
        SseEventHandlerFactory::instance().handle(*type, Json::parse(payload.toStdString()));
        QCOMPARE(int(state.notifications().size() - before), added);
        // Rows that add nothing stop here, because back() on an empty list isn't allowed.
        if (added) {
            const SseNotification &n = state.notifications().back();
            QCOMPARE(n.title, title);
            QCOMPARE(n.message, message);
            QCOMPARE(sseNotificationTypeName(n.type), kind);
        }
    }

    // Without stored preferences there is no language to read, and the notices use the same
    // Chinese texts as for "zh-TW".
    void noPreferencesMeansChinese()
    {
        registerLiveEventServices(ServiceLocator::instance());
        QCOMPARE(SseNotificationCopy::authLoginTitle(), u"登入成功"_qs);
    }

    void heartbeatMarksConnectedOnce()
    {
        // The spy has to exist before the first heartbeat, because it records only signals sent
        // after its creation.
        QSignalSpy changes(m_provider.get(), &SseProvider::changed);
        // init() doesn't reset the shared statistics, so counts from earlier tests may remain. The
        // check below compares with this starting value.
        const int beats = SseStatsService::instance().heartbeatCount();
        SseEventHandlerFactory::instance().handle(SseEventType::HEARTBEAT, Json::object());
        SseEventHandlerFactory::instance().handle(SseEventType::HEARTBEAT, Json::object());
        // The first heartbeat turns the state to connected and signals it. The second changes
        // nothing there, though it is still counted in the statistics.
        QCOMPARE(changes.size(), 1);
        QVERIFY(m_provider->isConnected());
        QCOMPARE(SseStatsService::instance().heartbeatCount(), beats + 2);
        QVERIFY(SseStatsService::instance().isConnected());
    }

    void recentEventTypesKeepTheLastFifty()
    {
        const int before = SseStatsService::instance().eventCount(u"T0"_qs);
        // Runs from 0 to 50, which is 51 types for a list that holds 50. T0 is pushed out and T1
        // becomes the first.
        for (int i = 0; i <= 50; ++i)
            m_provider->incrementEventCount(u"T"_qs + QString::number(i));
        QCOMPARE(m_provider->recentEventTypes().size(), 50);
        QCOMPARE(m_provider->recentEventTypes().first(), u"T1"_qs);
        // Dropping T0 from the recent list doesn't touch its total in the shared statistics.
        QCOMPARE(SseStatsService::instance().eventCount(u"T0"_qs), before + 1);
    }

    void statsLevels()
    {
        QCOMPARE(SseStatsService::levelFor(u"HEARTBEAT"_qs), SseStatsService::Level::finest);
        QCOMPARE(SseStatsService::levelFor(u"TOKEN_EXPIRED"_qs), SseStatsService::Level::severe);
        // An event type without a level of its own is reported as fine.
        QCOMPARE(SseStatsService::levelFor(u"SOMETHING_ELSE"_qs), SseStatsService::Level::fine);
        // A local object starts from zero, unlike the shared instance. After 150 heartbeats the
        // total is 150, while the list of recent ones stops at 100.
        SseStatsService stats;
        for (int i = 0; i < 150; ++i)
            stats.recordHeartbeat();
        QCOMPARE(stats.heartbeatCount(), 150);
        QCOMPARE(stats.recentHeartbeats(), std::size_t(100));
    }

    void notificationListIsCapped()
    {
        auto &state = SseNotificationState::instance();
        std::vector<Json> announced;
        // Collects every state announcement, so that its number can be compared with the number of
        // real changes.
        auto sub = GlobalEventBus::instance().on(u"SSE_STATE_CHANGE"_qs).listen([&](const Json &e) {
            announced.push_back(e);
        });
        // One more than the list holds: the notification with id "0" is dropped and "1" moves to
        // the front.
        for (int i = 0; i < 1001; ++i)
            state.addNotification(SseNotification{QString::number(i),
                                                  u"t"_qs,
                                                  {},
                                                  SseNotificationType::info,
                                                  QDateTime::currentDateTime(),
                                                  std::nullopt});
        QCOMPARE(state.notifications().size(), std::size_t(1000));
        QCOMPARE(state.notifications().front().id, u"1"_qs);
        // Each addition is announced, also the last one, which pushes out the oldest entry. That
        // is why there are 1001 announcements while the total in the last one is 1000.
        QTRY_COMPARE(announced.size(), std::size_t(1001));
        QCOMPARE(announced.back()["totalCount"].get<int>(), 1000);
        QCOMPARE(sseDispatchDumpText(announced.back()["event"]), u"\"notificationAdded\""_qs);
        QCOMPARE(sseDispatchDumpText(announced.back()["source"]), u"\"SseNotificationState\""_qs);
        // Of these three calls only the first changes something: the second repeats it, and user 4
        // wasn't typing. That makes 1001 + 1 = 1002 announcements.
        state.setTyping(3, true);
        state.setTyping(3, true);
        state.setTyping(4, false);
        // An announcement that must not come can't be waited for. Once the marker is through,
        // anything queued before it has arrived too, and the count is final.
        QVERIFY(drain(GlobalEventBus::instance()));
        QCOMPARE(announced.size(), std::size_t(1002));
        state.clearForSignOut();
        QVERIFY(state.notifications().empty());
        QCOMPARE(state.unreadCount(), 0);
        QVERIFY(state.typingUsers().empty());
    }

    // The rows cover a single start, a repeated start and a stop by hand. Each must end with
    // exactly one stop request.
    void typingStopsItselfAfterTheDelay_data()
    {
        QTest::addColumn<int>("starts");
        QTest::addColumn<bool>("explicitStop");
        QTest::newRow("one start") << 1 << false;
        QTest::newRow("two starts") << 2 << false;
        QTest::newRow("explicit stop") << 1 << true;
    }

    void typingStopsItselfAfterTheDelay()
    {
        QFETCH(int, starts);
        QFETCH(bool, explicitStop);
        m_server->onJson("POST", "/chat/typing/start", "{}");
        m_server->onJson("POST", "/chat/typing/stop", "{}");
        // Counts only stop requests for receiver 7, reading the server's log anew at each call.
        const auto stops = [this] {
            int count = 0;
            for (const auto &r : m_server->requests()) {
                if (r.path == "/chat/typing/stop" && r.query == QByteArray("receiverId=7"))
                    ++count;
            }
            return count;
        };
        // This is ten minutes, so the delay can't run out between the checks below.
        m_chat->setTypingStopMs(600000); // the test runs the delay out itself
        for (int i = 0; i < starts; ++i)
            QVERIFY(runTask(m_chat->startTyping(7)).ok());
        QVERIFY(m_chat->hasTypingTimer(7));
        // A further start replaces the running delay.
        const QList<QTimer *> running = runningTypingTimers(*m_chat);
        QCOMPARE(running.size(), 1);
        QCOMPARE(stops(), 0);
        // Without an explicit stop, the running timer is restarted with 0 ms. It then fires on the
        // next turn of the event loop and takes the same way as a delay that has run out.
        if (explicitStop)
            QVERIFY(runTask(m_chat->stopTyping(7)).ok());
        else
            running.front()->start(0);
        QTRY_COMPARE(stops(), 1);
        QTRY_VERIFY(!m_chat->hasTypingTimer(7));
        QVERIFY(runningTypingTimers(*m_chat).isEmpty()); // nothing is left to send a second stop
        // Covers all requests, not just stops: two starts and one stop make three.
        QCOMPARE(m_server->requests().size(), starts + 1);
        // The stop's answer clears the typing state once it arrives.
        const auto &typing = SseNotificationState::instance().typingUsers();
        // The stop request is logged by the server before its answer has come back, so the state
        // is polled here instead of being read right after the count.
        QTRY_VERIFY(std::find(typing.begin(), typing.end(), 7) == typing.end());
    }

    // A refused start leaves no timer behind, so no stop is sent later for typing that the server
    // never accepted.
    void failedStartSetsNothing()
    {
        m_server->onJson("POST", "/chat/typing/start", R"({"message":"no"})", 500);
        QVERIFY(runTask(m_chat->startTyping(7)).failed());
        QVERIFY(!m_chat->hasTypingTimer(7));
    }

    void sendMessageWithEmptyBody()
    {
        // A successful reply without a body must count as success. The caller gets an empty JSON
        // object, not a parse error.
        m_server->on("POST", "/chat/messages", CannedReply{200, {}, {}});
        const auto outcome = runTask(m_chat->sendMessage(9, u"hello"_qs));
        QVERIFY(outcome.ok());
        QCOMPARE(sseDispatchDumpText(*outcome.value), u"{}"_qs);
        // The body is compared byte by byte, including the order of the fields. imageUrls is sent
        // as an empty list when no images are given.
        QCOMPARE(m_server->lastRequest().body, QByteArray(R"({"receiverId":9,"content":"hello","imageUrls":[]})"));
    }

    // A sign-out releases the chat view's service while its request is still on the way.
    void chatServiceGoesWhileItsRequestIsOnTheWay_data()
    {
        // Two kinds of request are combined with two outcomes, because success and failure take
        // different paths after the answer arrives.
        QTest::addColumn<bool>("send");
        QTest::addColumn<int>("status");
        QTest::newRow("send, answered") << true << 200;
        QTest::newRow("send, refused") << true << 500;
        QTest::newRow("mark read, answered") << false << 200;
        QTest::newRow("mark read, refused") << false << 500;
    }

    void chatServiceGoesWhileItsRequestIsOnTheWay()
    {
        QFETCH(bool, send);
        QFETCH(int, status);
        CannedReply slow{status, "{}"};
        // Holding the answer back for 150 ms leaves time to destroy the service while its request
        // is still open.
        slow.headDelayMs = 150;
        m_server->on("POST", "/chat/messages", slow);
        m_server->on("PUT", "/chat/sessions/s1/read", slow);
        // Uses the factory's own instance, because its reset() is what destroys the service. The
        // m_chat of the fixture isn't involved.
        ChatSseServiceFactory::initialize(*m_chatApi);
        ChatSseService &chat = ChatSseServiceFactory::instance();
        // The two tasks have different result types. The optionals let the test create just the
        // one that the row asks for and finish it further down.
        std::optional<QCoro::Task<>> marking;
        std::optional<QCoro::Task<Json>> sending;
        if (send)
            sending.emplace(chat.sendMessage(9, u"hello"_qs));
        else
            marking.emplace(chat.markSessionRead(u"s1"_qs, 3));
        // The request must have reached the server before the service goes. Otherwise the row
        // would test a request that was never sent.
        QVERIFY(m_server->waitForRequests(1));
        // The reference chat is dangling from here on. Only the task may be used, and it has to
        // finish without its service.
        ChatSseServiceFactory::reset();
        const bool ok = send ? runTask(std::move(*sending)).ok() : runTask(std::move(*marking)).ok();
        // The caller still learns the true outcome: 200 ends well and 500 ends in failure.
        QCOMPARE(ok, status == 200);
    }

    void chatFactoryBeforeInitialize()
    {
        // Makes the factory uninitialized whatever ran before. instance() must then throw rather
        // than create a service without a chat API.
        ChatSseServiceFactory::reset();
        try {
            ChatSseServiceFactory::instance();
            // Reached only if nothing was thrown. QFAIL records the failure and leaves the
            // function.
            QFAIL("no failure");
        } catch (const std::logic_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), u"ChatSseService not initialized. Call initialize() first."_qs);
        }
    }

    // Follows the module through initialize, a second initialize, dispose and a new initialize.
    // The handler count shows whether the tables were registered once each time.
    void moduleRegistersTheTableAgainAfterDispose()
    {
        // The fixture's provider and its handlers are removed first, so the 39 counted below come
        // from the module alone.
        m_provider.reset();
        SseEventHandlerFactory::reset();
        auto &locator = ServiceLocator::instance();
        locator.registerInstance<SseService>(*m_sse);
        locator.registerInstance<porlu::api::ChatApi>(*m_chatApi);
        registerSseModule(locator);
        QVERIFY(runTask(SseModule::initialize(sseModuleLinks(locator))).ok());
        // A second call must succeed and change nothing; registering the tables again would give
        // 78 handlers.
        QVERIFY(runTask(SseModule::initialize(sseModuleLinks(locator))).ok());
        QCOMPARE(SseEventHandlerFactory::instance().getStatistics()["totalHandlers"].get<int>(), 39);
        QVERIFY(ChatSseServiceFactory::isInitialized());
        SseModule::dispose();
        QVERIFY(!ChatSseServiceFactory::isInitialized());
        // dispose() has to empty the registry, or the following initialize() would add to the old
        // handlers.
        QVERIFY(SseEventHandlerFactory::instance().isEmpty());
        QVERIFY(runTask(SseModule::initialize(sseModuleLinks(locator))).ok());
        QCOMPARE(SseEventHandlerFactory::instance().getStatistics()["totalHandlers"].get<int>(), 39);
    }

    void coordinatorOpensTheStreamForEachSignIn()
    {
        ServiceLocator &locator = wireLiveEventsForTwoUsers();
        auto &coordinator = locator.get<SseInitializationCoordinator>();
        coordinator.setWaits(30, 30);
        // Both tasks are created before either is waited for, so the second call meets a start
        // that is still running.
        auto first = coordinator.initialize(u"7"_qs);
        auto second = coordinator.initialize(u"7"_qs); // joins the running one
        QVERIFY(runTask(std::move(first)).ok());
        QVERIFY(runTask(std::move(second)).ok());
        auto &sse = locator.get<SseService>();
        QVERIFY(sse.isConnected());
        // Both calls have succeeded, yet the server saw a single request, so they shared one
        // stream.
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(locator.get<ChatUnreadStateManager>().isInitialized());
        QVERIFY(runTask(coordinator.initialize(u"7"_qs)).ok()); // done once per session
        QCOMPARE(m_server->requests().size(), 1);

        // The sign-out also makes the coordinator forget that it is done. Without that, the start
        // for user 8 below would open no stream.
        QVERIFY(signOut(locator));
        QVERIFY(!sse.isConnected());
        QVERIFY(!locator.get<ChatUnreadStateManager>().isInitialized());
        // The next sign-in, as the sign-in service hands it over.
        QVERIFY(runTask(m_prefs->setUserId(8)).ok());
        // The unread state is cleared before the coordinator runs, so the start for user 8 doesn't
        // meet that of user 7.
        locator.get<ISessionServices>().clearChatUnreadStateOnUserSwitch();
        QVERIFY(runTask(coordinator.initialize(u"8"_qs)).ok());
        QVERIFY(sse.isConnected());
        // The user part of the path has changed and the device part has not: the id was read anew
        // for this sign-in.
        QCOMPARE(m_server->lastRequest().path, QByteArray("/api/sse/connect/user_8_dev-1"));

        SseConnectionDetector detector(sse);
        QCOMPARE(detector.getConnectionIssueDescription(), u"Connection is normal"_qs);
        QVERIFY(detector.checkConnection());

        SseConnectionManager manager(sse);
        manager.setWaits(10, 10);
        const int before = m_server->requests().size();
        // The text names AUTO_REPLY_OFFLINE, but its JSON lacks the sseStatus key. The task
        // succeeds with false and no request goes out, so the word alone doesn't trigger a
        // reconnect.
        auto noKey = runTask(manager.handleErrorResponse(u"HTTP 500: AUTO_REPLY_OFFLINE {\"other\":1}"_qs));
        QVERIFY(noKey.ok() && !*noKey.value);
        QCOMPARE(m_server->requests().size(), before);
        auto withKey = runTask(
            manager.handleErrorResponse(u"failed: AUTO_REPLY_OFFLINE {\"sseStatus\":\"AUTO_REPLY_OFFLINE\"}"_qs));
        // The value is read only after ok() held. Here the JSON carries the status, so the answer
        // is true and one new stream request follows.
        QVERIFY(withKey.ok() && *withKey.value);
        QTRY_COMPARE(m_server->requests().size(), before + 1);
        QVERIFY(runTask(sse.disconnect()).ok());
        QCOMPARE(detector.getConnectionIssueDescription(), u"SSE connection is not established"_qs);
        // Shown to the user after the chat's own words, so in the user's language.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"zh_TW");
        // The detector is the same object as before, so the language is looked up at each call and
        // not kept from its creation.
        QCOMPARE(detector.getConnectionIssueDescription(), u"即時訊息通道尚未連線"_qs);
        // The locale is shared by the whole process, so it is set back for the tests that follow.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en");
        // Closes the stream that the server still holds open before cleanup() takes the services
        // apart.
        QVERIFY(signOut(locator));
    }

    // A sign-out while the start after the sign-in still waits: the next user's sign-in starts anew.
    void signOutWhileTheStartAfterSignInRuns()
    {
        ServiceLocator &locator = wireLiveEventsForTwoUsers();
        auto &coordinator = locator.get<SseInitializationCoordinator>();
        // The first wait is 200 here against 30 in the test above, which leaves room for a
        // sign-out between the opening of the stream and the end of the start.
        coordinator.setWaits(200, 30);
        auto first = coordinator.initialize(u"7"_qs);
        // The stream is open by now, but the start hasn't been waited for. The sign-out therefore
        // falls into the middle of it.
        QVERIFY(m_server->waitForStream());
        QVERIFY(signOut(locator));
        QVERIFY(runTask(m_prefs->clearUserId()).ok());
        // The interrupted start must end without an error. It is run to its end before user 8
        // signs in, so its remaining steps don't mix with the new start.
        QVERIFY(runTask(std::move(first)).ok());

        // The next sign-in, as the sign-in service hands it over.
        QVERIFY(runTask(m_prefs->setUserId(8)).ok());
        locator.get<ISessionServices>().clearChatUnreadStateOnUserSwitch();
        // Must open a new stream and neither join the abandoned start nor take it as already done.
        QVERIFY(runTask(coordinator.initialize(u"8"_qs)).ok());
        auto &sse = locator.get<SseService>();
        QVERIFY(sse.isConnected());
        QCOMPARE(m_server->lastRequest().path, QByteArray("/api/sse/connect/user_8_dev-1"));
        auto &unread = locator.get<ChatUnreadStateManager>();
        QVERIFY(unread.isInitialized());
        // The late end of the first start must not leave user 7 behind in the unread state.
        QCOMPARE(unread.currentUserId(), std::optional<qint64>(8));
        QVERIFY(signOut(locator));
    }
};

// Sets up an application object without a GUI, which is enough for the timers, sockets and queued
// events used here.
QTEST_GUILESS_MAIN(TestSseDispatch)
#include "tst_sse_dispatch.moc"
