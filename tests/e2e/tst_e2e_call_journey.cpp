// The call journey through the real program against the sandbox marketplace running as its own process,
// with the program's GStreamer engine on loopback, a test tone for its microphone and no ICE server:
// - an offer the seller posts reaches the signed-in buyer's call engine and rings, the sandbox's heartbeats
//   keep it ringing, and the seller's hang-up ends it;
// - the program calls a test peer signed in as the seller, which hears the program's tone until it hangs up;
// - the buyer calls the seller from their conversation and hangs up, then answers the seller's call on the card
//   that rings above the open page, until the seller hangs up.

#include "features/auth/presentation/login_page.h"
#include "features/call/presentation/call_page.h"
#include "features/call/presentation/incoming_call_overlay.h"
#include "features/call/presentation/widgets/call_avatar.h"
#include "features/call/presentation/widgets/call_page_parts.h"
#include "features/call/services/call_media_startup.h"
#include "features/call/services/gst_rtc_engine.h"
#include "features/call/services/rtc_engine.h"
#include "features/call/services/webrtc_service.h"
#include "features/chat/presentation/pages/chat_page.h"
#include "features/chat/presentation/pages/chat_session_list_page.h"
#include "features/chat/presentation/state/chat_session_list_state.h"
#include "features/chat/presentation/widgets/chat/chat_message_input_bar.h"
#include "features/chat/presentation/widgets/chat_session_item.h"

#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_service.h"

#include "porlu/api/json.h"
#include "porlu/config/call_settings.h"

#include "auth_test_support.h"
#include "call_audio_probe.h"
#include "call_test_peer.h"
#include "coro_test.h"
#include "gst_thread_drain.h"
#include "journey_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using porlu::api::Json;
using porlu::features::auth::LoginPage;
using porlu::features::call::IRtcEngine;
using porlu::features::call::IWebRTCService;
using porlu::features::call::WebRTCService;
using porlu::test::currentPath;

class EndToEndCallJourneyTest
    : public QObject
    , porlu::test::JourneyFixture
{
    Q_OBJECT

    // The buyer signed in, again where a step before signed out, and the engine the stream handed the buyer to;
    // none when the locator never built it.
    WebRTCService *theBuyersEngine()
    {
        auto &locator = ServiceLocator::instance();
        if (qobject_cast<LoginPage *>(page()))
            signInOnThePage(u"buyer"_qs);
        if (!porlu::test::waitFor([&locator] { return locator.isCreated<IWebRTCService>(); }, 10000))
            return nullptr;
        return dynamic_cast<WebRTCService *>(&locator.get<IWebRTCService>());
    }

private Q_SLOTS:
    void init() { beginStep(); }
    void cleanup() { endStep(); }

    void initTestCase()
    {
        // The program's own engine, on loopback, with a tone for its microphone.
        startJourney({.sandboxArguments = {u"--heartbeat-interval"_qs, u"200"_qs},
                      .beforeTheProgram =
                          [] {
                              porlu::config::CallSettings::setIceServers(QStringList{});
                              porlu::config::CallSettings::setLoopbackOnly(true);
                              porlu::config::CallSettings::setAudioSource(
                                  u"audiotestsrc is-live=true wave=sine volume=0.3 freq=440"_qs);
                              porlu::config::CallSettings::setAudioSink(u"fakesink sync=false"_qs);
                          },
                      .quickStreamRetries = false});
    }

    void cleanupTestCase()
    {
        stopJourney();
        porlu::test::drainGStreamerThreads();
    }

    void anOfferReachesTheEngineAndEnds()
    {
        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        auto &locator = ServiceLocator::instance();
        QTRY_VERIFY_WITH_TIMEOUT(locator.get<SseService>().isConnected(), 10000);
        // The stream hands the signed-in buyer to the engine, which the locator built over our engine.
        QTRY_VERIFY_WITH_TIMEOUT(locator.isCreated<IWebRTCService>(), 10000);
        auto *engine = dynamic_cast<WebRTCService *>(&locator.get<IWebRTCService>());
        QVERIFY(engine);
        QTRY_COMPARE_WITH_TIMEOUT(engine->currentUserId().value_or(QString()), u"1001"_qs, 10000);
        QTRY_VERIFY(engine->hasHeartbeatSubscription());

        auto &bus = locator.get<GlobalEventBus>();
        QStringList states;
        int clearedByHeartbeat = 0;
        EventSubscription onState =
            bus.on(u"WEBRTC_STATE_CHANGE"_qs).listen([&states, &clearedByHeartbeat](const Json &event) {
                states << QString::fromStdString(event.value("state", std::string()));
                if (event.value("reason", std::string()) == "heartbeat_idle")
                    ++clearedByHeartbeat;
            });
        int heartbeats = 0;
        EventSubscription onBeat = bus.on(u"HEARTBEAT"_qs).listen([&heartbeats](const Json &) { ++heartbeats; });
        std::vector<Json> announced;
        // Later steps ring again; the list is this step's own, and a failed check leaves nothing behind.
        QObject listening;
        QObject::connect(engine, &IWebRTCService::incomingCallStream, &listening,
                         [&announced](const Json &call) { announced.push_back(call); });

        // The seller's own client places the call over REST.
        const QString seller = porlu::test::sandboxTokenOf(apiBase(), u"seller"_qs, m_password);
        QVERIFY(!seller.isEmpty());
        const Json offer{{"fromUserId", 1002},  {"toUserId", 1001},     {"sdp", "v=0 seller offer"}, {"type", nullptr},
                         {"callType", "audio"}, {"audioEnabled", true}, {"videoEnabled", false}};
        const auto [status, reply] = porlu::test::postToSandbox(apiBase() + u"/webrtc/offer"_qs,
                                                                QByteArray::fromStdString(offer.dump()), seller);
        QCOMPARE(status, 200);
        const QString callId = QString::fromStdString(reply.value("callId", std::string()));
        QVERIFY(!callId.isEmpty());

        QTRY_COMPARE_WITH_TIMEOUT(int(announced.size()), 1, 10000);
        QCOMPARE(QString::fromStdString(announced.front().value("callId", std::string())), callId);
        QCOMPARE(QString::fromStdString(announced.front().value("fromUserId", std::string())), u"1002"_qs);
        QTRY_VERIFY(states.contains(u"incoming"_qs));
        QVERIFY(engine->isIncomingCall());
        QCOMPARE(engine->currentCallId().value_or(QString()), callId);
        // A ringing call outlives the server's heartbeats.
        const int beatsWhileRinging = heartbeats;
        QTRY_VERIFY_WITH_TIMEOUT(heartbeats >= beatsWhileRinging + 2, 10000);
        QVERIFY(engine->isIncomingCall());

        const Json hangup{{"toUserId", 1001}, {"reason", "user_hangup"}, {"timestamp", 1}, {"duration", nullptr}};
        QCOMPARE(porlu::test::postToSandbox(apiBase() + u"/webrtc/hangup"_qs, QByteArray::fromStdString(hangup.dump()),
                                            seller)
                     .first,
                 200);
        QTRY_VERIFY_WITH_TIMEOUT(states.contains(u"ended"_qs), 10000);
        QVERIFY(!engine->currentCallId());
        QVERIFY(!engine->isIncomingCall());

        // Idle it stays: the heartbeats that follow find nothing to clear.
        const int beatsAfterEnd = heartbeats;
        QTRY_VERIFY_WITH_TIMEOUT(heartbeats >= beatsAfterEnd + 2, 10000);
        QCOMPARE(clearedByHeartbeat, 0);
        QVERIFY(!engine->currentCallId());
        QVERIFY(!engine->isCallActive());
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    void theProgramCallsATestPeerThatHearsIt()
    {
        auto &locator = ServiceLocator::instance();
        WebRTCService *engine = theBuyersEngine();
        QVERIFY(engine);
        // The program's own engine, from the media module beside the program.
        QVERIFY(locator.isCreated<IRtcEngine>());
        const auto &mediaModule = locator.get<porlu::features::call::RtcMediaModuleLoader>();
        QVERIFY2(mediaModule.isLoaded(), qPrintable(mediaModule.failure()));
        QCOMPARE(mediaModule.loadedFrom(), QDir(QCoreApplication::applicationDirPath())
                                               .filePath(porlu::features::call::RtcMediaModuleLoader::fileName()));
        QTRY_COMPARE_WITH_TIMEOUT(engine->currentUserId().value_or(QString()), u"1001"_qs, 10000);
        QStringList states;
        QObject listening; // ends the connection before `states` goes, when a check fails too
        QObject::connect(engine, &IWebRTCService::callStateStream, &listening, [&states](const Json &change) {
            states << QString::fromStdString(change.value("state", std::string()));
        });

        const QString seller = porlu::test::sandboxTokenOf(apiBase(), u"seller"_qs, m_password);
        QVERIFY(!seller.isEmpty());
        constexpr double kProgramTone = 440.0;
        constexpr double kPeerTone = 1250.0;
        porlu::test::CallTestPeer peer(apiBase(), u"1002"_qs, seller,
                                       {.audioSource = u"audiotestsrc is-live=true wave=sine volume=0.3 freq=1250"_qs,
                                        .audioSink = QString::fromLatin1(porlu::test::kFarEndSink),
                                        .loopbackOnly = true,
                                        .voiceProcessing = false});
        QVERIFY(peer.connect());

        const auto placed = porlu::test::runTask(engine->startCall(u"1002"_qs), 20000);
        QVERIFY2(placed.ok() && *placed.value, qPrintable(placed.errorText()));
        QTRY_VERIFY_WITH_TIMEOUT(peer.states.contains(u"incoming"_qs), 20000);
        const auto answered = porlu::test::runTask(peer.service->answerCall(true), 20000);
        QVERIFY2(answered.ok() && *answered.value, qPrintable(answered.errorText()));
        QTRY_VERIFY_WITH_TIMEOUT(states.contains(u"connected"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(peer.states.contains(u"connected"_qs), 20000);
        porlu::test::FarEndEar ear;
        QTRY_VERIFY_WITH_TIMEOUT(ear.listen(peer.pipeline()).hearsTone(kProgramTone, kPeerTone), 20000);

        QVERIFY(porlu::test::runTask(engine->endCall(), 20000).ok());
        QCOMPARE(states.last(), u"ended"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(peer.states.contains(u"ended"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(peer.engine().liveCaptures(), 0, 20000);
        QVERIFY(!engine->peerConnection());
    }

    void buyerCallsFromAConversationAndAnswersACall()
    {
        using porlu::features::call::CallPage;
        using porlu::features::call::IncomingCallCard;
        using porlu::features::chat::ChatPageWrapper;
        using porlu::features::chat::ChatSessionItem;
        using porlu::features::chat::ChatSessionListPage;
        using porlu::features::chat::ChatSessionListStatus;
        auto &locator = ServiceLocator::instance();
        WebRTCService *engine = theBuyersEngine();
        QVERIFY(engine);
        QTRY_COMPARE_WITH_TIMEOUT(engine->currentUserId().value_or(QString()), u"1001"_qs, 10000);

        // The buyer opens the conversation with the seller from the chat list.
        startDetached(openPath(&locator.get<AppRouter>(), u"/chat"_qs), u"journey chats"_qs);
        QPointer<ChatSessionListPage> sessions;
        QTRY_VERIFY_WITH_TIMEOUT((sessions = qobject_cast<ChatSessionListPage *>(m_program.currentPage()))
                                     && sessions->state().status() == ChatSessionListStatus::loaded,
                                 10000);
        ChatSessionItem *sellerRow = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sellerRow = sessions->findChild<ChatSessionItem *>(u"chatSessionItem_1001_1002"_qs))
                                     && sellerRow->isVisible(),
                                 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(sellerRow);
        QPointer<ChatPageWrapper> chat;
        QTRY_VERIFY_WITH_TIMEOUT((chat = qobject_cast<ChatPageWrapper *>(m_program.currentPage())), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!chat->view()->isLoading(), 10000);
        QVERIFY(chat->view()->chatSession());
        QCOMPARE(chat->view()->chatSession()->id, u"1001_1002"_qs);
        const QStringList stackWithChat = locator.get<AppRouter>().stackNames();

        const QString seller = porlu::test::sandboxTokenOf(apiBase(), u"seller"_qs, m_password);
        QVERIFY(!seller.isEmpty());
        porlu::test::CallTestPeer peer(apiBase(), u"1002"_qs, seller,
                                       {.audioSource = u"audiotestsrc is-live=true wave=sine volume=0.3 freq=1250"_qs,
                                        .audioSink = u"fakesink sync=false"_qs,
                                        .loopbackOnly = true,
                                        .voiceProcessing = false});
        QVERIFY(peer.connect());

        // The call button places the call and opens the call page, which counts once the seller answers.
        QToolButton *callButton = chat->view()->inputBar()->callButton();
        QTRY_VERIFY_WITH_TIMEOUT(callButton->isEnabled(), 10000);
        click(callButton);
        QPointer<CallPage> page;
        QTRY_VERIFY_WITH_TIMEOUT((page = qobject_cast<CallPage *>(m_program.currentPage())), 20000);
        QCOMPARE(page->partner().name, u"seller"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(peer.states.contains(u"incoming"_qs), 20000);
        const auto answered = porlu::test::runTask(peer.service->answerCall(true), 20000);
        QVERIFY2(answered.ok() && *answered.value, qPrintable(answered.errorText()));
        QTRY_VERIFY_WITH_TIMEOUT(peer.states.contains(u"connected"_qs), 20000);
        static const QRegularExpression runningTime(u"^\\d{2,}:\\d{2}:\\d{2}$"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(runningTime.match(page->header()->stateLine()).hasMatch(), 20000);
        const QString shownAt = page->header()->stateLine();
        QTRY_VERIFY_WITH_TIMEOUT(page->header()->stateLine() != shownAt, 5000);

        // Hanging up returns to the conversation; the seller hears the end.
        click(page->controlBar()->hangUpButton());
        QTRY_VERIFY_WITH_TIMEOUT(page.isNull(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_program.currentPage(), static_cast<QWidget *>(chat.data()), 10000);
        QCOMPARE(locator.get<AppRouter>().stackNames(), stackWithChat);
        QTRY_VERIFY_WITH_TIMEOUT(peer.states.contains(u"ended"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isCallActive() && !engine->currentCallId(), 10000);

        // The seller calls back: the card rings above the open conversation with the session's name and avatar.
        peer.states.clear();
        const auto placed = porlu::test::runTask(peer.service->startCall(u"1001"_qs), 20000);
        QVERIFY2(placed.ok() && *placed.value, qPrintable(placed.errorText()));
        QPointer<IncomingCallCard> card;
        QTRY_VERIFY_WITH_TIMEOUT((card = m_program.window->findChild<IncomingCallCard *>()) && card->isVisible(),
                                 20000);
        QCOMPARE(card->callerName(), u"seller"_qs);
        const std::optional<QString> cardAvatar = card->avatar()->avatarUrl();
        QVERIFY(cardAvatar.has_value());
        QWidget *hit = m_program.window->childAt(m_program.window->rect().center());
        QVERIFY(hit == card || card->isAncestorOf(hit));
        click(card->acceptButton());
        QTRY_VERIFY_WITH_TIMEOUT((page = qobject_cast<CallPage *>(m_program.currentPage())), 20000);
        QCOMPARE(page->partner().name, u"seller"_qs);
        QCOMPARE(page->partner().avatar, cardAvatar);
        QTRY_VERIFY_WITH_TIMEOUT(peer.states.contains(u"connected"_qs), 20000);

        // The seller hangs up: the page goes back once, to the conversation.
        QVERIFY(porlu::test::runTask(peer.service->endCall(), 20000).ok());
        QTRY_VERIFY_WITH_TIMEOUT(page.isNull(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_program.currentPage(), static_cast<QWidget *>(chat.data()), 10000);
        // The page's later ways back went with it: the conversation stays.
        QCOMPARE(locator.get<AppRouter>().stackNames(), stackWithChat);
        QTRY_COMPARE_WITH_TIMEOUT(peer.engine().liveCaptures(), 0, 20000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }
};

QTEST_MAIN(EndToEndCallJourneyTest)
#include "tst_e2e_call_journey.moc"
