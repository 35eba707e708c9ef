/*
 * Connects the call engine with the screens in both directions. Engine signals are subscribed to
 * at construction and passed on to replaceable handlers, while most operations hand a private
 * coroutine to CallErrorHandler, which runs it. Initialising has to succeed first: it binds the
 * user and makes sure the event stream is up, and until then starting, answering, ending and
 * muting only log a warning and return. Reset and the state queries work without it. The call page
 * comes from a builder function given at construction and is pushed on the router.
 */
#include "features/call/presentation/webrtc_manager.h"

#include "features/call/services/call_error_handler.h"
#include "features/call/services/webrtc_service_interface.h"

#include "core/async/completer.h"
#include "core/async/coroutine_scope.h"
#include "core/router/app_router.h"
#include "core/ui_kit/kit_clock.h"
#include "core/utils/logger_config.h"

#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include <memory>

namespace porlu::features::call {

using api::Json;

QCoro::Task<> callDelay(core::KitClock &clock, int ms, QObject *context)
{
    // The timer goes with `context`: a wait whose owner is gone ends as cancelled instead of waiting forever.
    core::KitTimer *timer = clock.createTimer(context);
    // Both lambdas complete their own copy of this completer, so the copies have to share one
    // result with the one awaited below.
    core::Completer<bool> due;
    QObject::connect(timer, &core::KitTimer::timeout, timer, [due, timer]() mutable {
        due.complete(true);
        timer->deleteLater();
    });
    // Also fires after a normal timeout, because the timer deletes itself then. The wait therefore
    // relies on the first completion being the one that counts: true from the timeout, false only
    // when the timer dies early.
    QObject::connect(timer, &QObject::destroyed, [due]() mutable { due.complete(false); });
    timer->start(ms);
    if (!co_await due.value())
        throw core::Cancelled();
}

WebRTCManager::WebRTCManager(WebRTCManagerParts parts, QObject *parent)
    : QObject(parent)
    , m_webrtcService(parts.engine)
    , m_stream(std::move(parts.stream))
    , m_clock(parts.clock)
    , m_logger(core::LoggerConfig::getLogger(QStringLiteral("WebRTCManager")))
    , m_callPage(std::move(parts.callPage))
{
    initializeSubscriptions();
}

WebRTCManager::~WebRTCManager()
{
    // Disconnects while the handlers and the logger still exist; the QObject base would drop the
    // connections only after the members are gone.
    cancelSubscriptions();
}

void WebRTCManager::initializeSubscriptions()
{
    ++m_subscriptionRounds;
    m_subscriptions << connect(&m_webrtcService, &IWebRTCService::callStateStream, this, [this](const Json &change) {
        // Anything but an object gives an empty state, which is still passed to the state handler.
        const QString state = change.is_object() ? api::jsonString(change.value("state", Json())) : QString();
        m_logger.info(QStringLiteral("Call state changed: ") + state);
        if (onCallStateChange)
            onCallStateChange(state);
        // The find below is reached only for an object, since any other value left the state
        // empty. On "ended" the state handler has already run, so the page sees the state change
        // before the end of the call. A callId that is absent or not a string reaches the handler
        // as an empty string.
        if (state == QLatin1String("ended") && onCallEnded) {
            const auto id = change.find("callId");
            onCallEnded(id != change.end() && id->is_string() ? api::jsonString(*id) : QString());
        }
    });
    m_subscriptions << connect(&m_webrtcService, &IWebRTCService::remoteStreamStream, this,
                               [this](const RtcMediaStream &stream) {
                                   m_logger.info(QStringLiteral("Remote stream received"));
                                   if (onRemoteStream)
                                       onRemoteStream(stream);
                               });
    m_subscriptions << connect(&m_webrtcService, &IWebRTCService::incomingCallStream, this, [this](const Json &call) {
        m_logger.info(QStringLiteral("📞 [WebRTC Manager] Incoming call received: ") + api::jsonTextForm(call)
                      + QStringLiteral(", callback set: ") + (m_onIncomingCall ? u"true"_qs : u"false"_qs));
        if (!m_onIncomingCall) {
            m_logger.warning(QStringLiteral("⚠️ [WebRTC Manager] No incoming call callback set"));
            return;
        }
        // The handler runs inside the engine's signal emission, so an exception is logged here and
        // must not travel back through Qt into the engine.
        try {
            m_onIncomingCall(call);
        } catch (...) {
            m_logger.severe(QStringLiteral("❌ [WebRTC Manager] Incoming call callback failed: ")
                            + api::describeFailureForLog(std::current_exception()));
        }
    });
    m_subscriptions << connect(&m_webrtcService, &IWebRTCService::speakingStream, this, [this](bool speaking) {
        m_logger.fine(QStringLiteral("Speaking status changed: ") + (speaking ? u"true"_qs : u"false"_qs));
    });
}

// Clearing the list makes a second call harmless and keeps old connections from piling up when the
// streams are subscribed to again.
void WebRTCManager::cancelSubscriptions()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_subscriptions))
        disconnect(connection);
    m_subscriptions.clear();
}

QCoro::Task<> WebRTCManager::reinitializeWebRTCService()
{
    // Unsubscribed before the reset, so that whatever the engine emits while it drops the old
    // user's call does not reach the handlers. The handlers themselves are kept and work again
    // after the new subscription.
    cancelSubscriptions();
    co_await m_webrtcService.reset();
    initializeSubscriptions();
}

QCoro::Task<bool> WebRTCManager::initialize(QString userId)
{
    // The steps coroutine takes the id by value, so its frame owns the string across every wait.
    return CallErrorHandler::handleCallOperation(initializeSteps(std::move(userId)), QStringLiteral("initialize"),
                                                 QStringLiteral("Failed to initialize WebRTC manager"));
}

QCoro::Task<bool> WebRTCManager::initializeSteps(QString userId)
{
    m_logger.info(QStringLiteral("🚀 [WebRTC Manager] Initializing WebRTC Manager for user: ") + userId);
    m_logger.info(QStringLiteral("📊 [WebRTC Manager] Current state: isInitialized=")
                  + (m_isInitialized ? u"true"_qs : u"false"_qs));
    // Every conversation that opens initialises again: only another user's sign-in drops the engine's call,
    // so browsing chats during a call keeps it.
    if (m_isInitialized && m_boundUserId != userId) {
        // Reached only on a change of user. With "7" bound and initialised, another
        // initialize("7") skips this, while initialize("9") resets the engine first. The very
        // first call skips it too, as nothing is initialised yet.
        m_logger.info(QStringLiteral("🔄 [WebRTC Manager] Already initialized, reinitializing WebRTC service..."));
        co_await reinitializeWebRTCService();
    }
    // Bound before the stream is checked, so the engine and boundUserId() hold the new user even
    // when this attempt returns false.
    m_boundUserId = userId;
    m_webrtcService.setCurrentUserId(userId);
    // A missing isConnected function counts as not connected.
    if (m_stream.isConnected && m_stream.isConnected()) {
        m_logger.info(QStringLiteral("✅ [WebRTC Manager] SSE already connected"));
    } else {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC Manager] SSE not connected, attempting to connect..."));
        if (m_stream.connect)
            co_await m_stream.connect(userId);
        m_logger.info(QStringLiteral("⏳ [WebRTC Manager] Waiting for SSE connection to establish..."));
        // The full 2000 ms pass even if the stream comes up sooner, and the connection is then
        // checked once. Passing this as the context ends the wait with core::Cancelled when the
        // manager is destroyed, so the lines below do not run on a dead object.
        co_await callDelay(m_clock, kStreamSettleMs, this);
        if (!m_stream.isConnected || !m_stream.isConnected()) {
            m_logger.severe(QStringLiteral("❌ [WebRTC Manager] Failed to establish SSE connection"));
            // Leaves before the flag is set, so after a failed first attempt the other operations
            // keep refusing.
            co_return false;
        }
    }
    m_isInitialized = true;
    m_logger.info(QStringLiteral("🎉 [WebRTC Manager] WebRTC Manager initialized successfully for user: ") + userId);
    co_return true;
}

QCoro::Task<bool> WebRTCManager::startAudioCall(QString otherUserId)
{
    return CallErrorHandler::handleCallOperation(startSteps(std::move(otherUserId)), QStringLiteral("startAudioCall"),
                                                 QStringLiteral("Failed to start audio call"));
}

// False covers both a manager that is not initialised and an engine that did not start the call;
// only the log tells them apart.
QCoro::Task<bool> WebRTCManager::startSteps(QString otherUserId)
{
    if (!m_isInitialized) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC Manager] WebRTC Manager not initialized"));
        co_return false;
    }
    m_logger.info(QStringLiteral("📞 [WebRTC Manager] Starting audio call to: ") + otherUserId
                  + QStringLiteral(", isCallActive: ") + (m_webrtcService.isCallActive() ? u"true"_qs : u"false"_qs));
    const bool started = co_await m_webrtcService.startCall(otherUserId);
    if (started)
        m_logger.info(QStringLiteral("🎉 [WebRTC Manager] Audio call started successfully"));
    else
        m_logger.warning(QStringLiteral("⚠️ [WebRTC Manager] Failed to start audio call"));
    co_return started;
}

// Rejecting takes the same path as answering, and accepted only changes the failure text and what
// the engine is told.
QCoro::Task<bool> WebRTCManager::answerCall(bool accepted)
{
    return CallErrorHandler::handleCallOperation(answerSteps(accepted), QStringLiteral("answerCall"),
                                                 accepted ? QStringLiteral("Failed to answer call")
                                                          : QStringLiteral("Failed to reject call"));
}

QCoro::Task<bool> WebRTCManager::answerSteps(bool accepted)
{
    if (!m_isInitialized) {
        m_logger.warning(QStringLiteral("WebRTC Manager not initialized"));
        co_return false;
    }
    m_logger.info(QStringLiteral("Answering call, accepted: ") + (accepted ? u"true"_qs : u"false"_qs));
    co_return co_await m_webrtcService.answerCall(accepted);
}

QCoro::Task<> WebRTCManager::endCall()
{
    return CallErrorHandler::handleCallOperation(endSteps(), QStringLiteral("endCall"),
                                                 QStringLiteral("Failed to end call"));
}

QCoro::Task<> WebRTCManager::endSteps()
{
    if (!m_isInitialized) {
        m_logger.warning(QStringLiteral("WebRTC Manager not initialized"));
        co_return;
    }
    m_logger.info(QStringLiteral("Ending call"));
    co_await m_webrtcService.endCall();
}

bool WebRTCManager::toggleAudio()
{
    return CallErrorHandler::handleSyncOperation(
        [this] {
            if (!m_isInitialized) {
                m_logger.warning(QStringLiteral("WebRTC Manager not initialized"));
                // The caller gets the same false as for a muted microphone, so the result alone
                // does not show that nothing was switched.
                return false;
            }
            return m_webrtcService.toggleAudio();
        },
        QStringLiteral("toggleAudio"), QStringLiteral("Failed to switch audio"));
}

QCoro::Task<> WebRTCManager::reset()
{
    m_logger.info(QStringLiteral("🔄 [WebRTC Manager] Resetting WebRTC Manager..."));
    // Counts a running reset for as long as the coroutine frame lives, so the count also falls
    // when the frame is destroyed while suspended. It holds its own share of the counter and needs
    // no access to the manager for the decrement. Two overlapping resets take it from 0 to 2 and
    // back to 0.
    struct Running {
        std::shared_ptr<int> count;
        explicit Running(std::shared_ptr<int> c)
            : count(std::move(c))
        {
            ++*count;
        }
        ~Running() { --*count; }
    };
    const Running running(m_resetsRunning);
    // An active call is ended before the engine is reset. A failure in either step is logged and
    // swallowed, so a closing page can start this without handling errors.
    try {
        if (m_webrtcService.isCallActive())
            co_await m_webrtcService.endCall();
        co_await m_webrtcService.reset();
        m_logger.info(QStringLiteral("✅ [WebRTC Manager] WebRTC Manager reset successfully"));
    } catch (...) {
        m_logger.severe(QStringLiteral("❌ [WebRTC Manager] Failed to reset WebRTC Manager: ")
                        + api::describeFailureForLog(std::current_exception()));
    }
}

void WebRTCManager::setOnIncomingCall(std::function<void(const Json &call)> handler)
{
    m_logger.info(QStringLiteral("🔧 [WebRTC Manager] Setting incoming call callback, previous: ")
                  + (m_onIncomingCall ? u"set"_qs : u"none"_qs));
    // The subscription reads this member at the time of each call, so a new handler takes effect
    // without subscribing again. An empty function removes the handler, and incoming calls are
    // then logged and dropped.
    m_onIncomingCall = std::move(handler);
    m_logger.info(QStringLiteral("✅ [WebRTC Manager] Incoming call callback set successfully"));
}

namespace {

// Turns the router's task with a result into one without. The push task is a by-value parameter,
// so this frame keeps it alive until it completes.
QCoro::Task<> awaitCallPagePush(QCoro::Task<QVariant> push)
{
    co_await std::move(push);
}

} // namespace

QCoro::Task<> WebRTCManager::openCallPage(core::AppRouter &router, core::CallPartner partner)
{
    // Built outside any coroutine: g++ 12 destroys a lambda temporary of a co_await expression twice.
    auto build = m_callPage;
    // This method is not a coroutine, so a missing builder throws straight from the call and not
    // when the task is awaited.
    if (!build)
        throw std::runtime_error("No call page is registered");
    // The builder and the partner are captured by value, because the router may build the page
    // after this method has returned.
    core::AppRouter::PageBuilder page = [build, partner](core::AppRouter &pageRouter, quint64 entryId,
                                                         QWidget *parent) {
        return build(pageRouter, entryId, partner, parent);
    };
    return awaitCallPagePush(router.pushPage(std::move(page), QStringLiteral("CallPage")));
}

bool WebRTCManager::isCallConnected() const
{
    // This and the queries below ask the engine each time; no copy of the call state is kept here
    // that could go stale.
    return m_webrtcService.isCallConnected();
}

bool WebRTCManager::isCallActive() const
{
    return m_webrtcService.isCallActive();
}

std::optional<QString> WebRTCManager::currentCallId() const
{
    return m_webrtcService.currentCallId();
}

bool WebRTCManager::isIncomingCall() const
{
    return m_webrtcService.isIncomingCall();
}

} // namespace porlu::features::call

#include "moc_webrtc_manager.cpp"
