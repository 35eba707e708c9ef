/*
 * Holds the state of one call at a time and ties together the event bus, the signalling sender and
 * the peer connection. A signalling event from the bus passes a duplicate filter, goes to its
 * handler and is then announced again as a state event. Signals of the peer connection arrive in
 * the on... methods, which send local candidates out and publish the remote stream. The handlers
 * work on the same call fields, which cleanupCall and reset clear between calls. The user id has
 * to be set before the heartbeat can be subscribed, and after dispose the service publishes no
 * more call states or remote streams through its own signals.
 */
#include "features/call/services/webrtc_service.h"

#include "features/call/services/call_error_handler.h"

#include "core/async/attempt.h"
#include "core/ui_kit/kit_clock.h"
#include "core/utils/logger_config.h"

#include "porlu/config/call_settings.h"

#include "porlu/api/api/webrtc_api.h"
#include "porlu/api/errors.h"
#include "porlu/api/json.h"

namespace porlu::features::call {

using api::Json;

namespace {

Json callJsonOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// Takes the value in the type the event has it, so a numeric id stays a number; callJsonOrNull
// writes texts.
Json callFieldOrNull(const Json &event, const char *key)
{
    const auto it = event.find(key);
    return it != event.end() ? *it : Json(nullptr);
}

} // namespace

// m_permissions refers either to the manager passed in or to the one owned here, so
// m_ownPermissions must be initialized before it, and both before the media factory and the checks
// that take the reference. Without a clock in the parts, the current system time is used.
WebRTCService::WebRTCService(WebRTCServiceParts parts, QObject *parent)
    : IWebRTCService(parent)
    , m_engine(parts.engine)
    , m_webrtcApi(parts.api)
    , m_eventBus(parts.bus)
    , m_events(std::move(parts.events))
    , m_now(parts.now ? std::move(parts.now) : std::function<QDateTime()>([] { return QDateTime::currentDateTime(); }))
    , m_timers(parts.timers)
    , m_logger(core::LoggerConfig::getLogger(QStringLiteral("WebRTCService")))
    , m_ownPermissions(parts.permissions ? nullptr : std::make_unique<WebRTCPermissionManager>())
    , m_permissions(parts.permissions ? *parts.permissions : *m_ownPermissions)
    , m_iceServers(std::move(parts.iceServers))
    , m_mediaFactory(m_engine, m_permissions, m_logger)
    , m_permissionChecks(m_logger, m_permissions)
    , m_audioLevelMonitor(m_logger)
    , m_signalingSender(m_webrtcApi, m_logger, m_now)
    , m_handlers(*this)
{
    m_logger.info(
        QStringLiteral("🔧 [WebRTC] WebRTCService created, SSE subscriptions will be initialized when needed"));
    // Subscribing comes last because an event may reach the handlers and the call fields as soon
    // as a listener is in place.
    initializeEventBusSubscriptions();
}

WebRTCService::~WebRTCService() = default;

void WebRTCService::launch(QCoro::Task<> task, const QString &context)
{
    // A failure goes to the program's handler of uncaught errors; nothing runs on after this service.
    m_tasks.launch(countedTask(std::move(task), m_tasksInFlight), context);
}

QCoro::Task<> WebRTCService::countedTask(QCoro::Task<> task, std::shared_ptr<int> inFlight)
{
    // The count lives beside the service, so a task that ends after it still has somewhere to count.
    struct Done {
        std::shared_ptr<int> count;
        // Counting down in the destructor covers a normal end, an exception and a destroyed
        // coroutine alike: the count goes from 0 to 1 and back to 0 in each case.
        ~Done() { --*count; }
    };
    // The increment has to come before the move, which leaves inFlight empty.
    ++*inFlight;
    const Done done{std::move(inFlight)};
    co_await std::move(task);
}

// ---- bus subscriptions ----------------------------------------------------------------------------------------

void WebRTCService::initializeEventBusSubscriptions()
{
    // Each name needs a branch in runHandler and in emitFollowUp. A type added here alone would
    // reach no handler and be announced as "call_initiated".
    static const char *const kTypes[] = {"WEBRTC_OFFER", "WEBRTC_CALL_ENDED", "WEBRTC_ANSWER", "WEBRTC_ICE_CANDIDATE",
                                         "WEBRTC_CALL_INITIATED"};
    for (const char *name : kTypes) {
        const QString type = QString::fromLatin1(name);
        // The type is captured by value because the listener runs long after the loop's variable
        // is gone.
        m_busSubscriptions.push_back(
            m_eventBus.on(type).listen([this, type](const Json &event) { handleBusEvent(type, event); }, {}, this));
    }
    // A restored connection is only logged; no subscription is renewed here.
    m_busSubscriptions.push_back(
        m_eventBus.on(QStringLiteral("CONNECTION_RESTORED"))
            .listen(
                [this](const Json &) {
                    m_logger.info(QStringLiteral("🔄 [WebRTC] Connection restored"));
                    if (!m_currentUserId)
                        m_logger.warning(
                            QStringLiteral("⚠️ [WebRTC] User ID is null, please call setCurrentUserId() first"));
                },
                {}, this));
}

void WebRTCService::handleBusEvent(const QString &type, const Json &event)
{
    // The lookups below need an object, so any other event is dropped without a log line.
    if (!event.is_object())
        return;
    std::optional<QString> callId;
    // An unreadable call id does not stop the event: it goes on as if it had none.
    try {
        callId = callEventText(event, "callId");
    } catch (const std::exception &e) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] Unreadable call id in ") + type + QStringLiteral(": ")
                         + logTextOf(e));
    }
    // An answer for call 7 gets the key "WEBRTC_ANSWER_7"; without a call id the key ends in
    // "null".
    QString key = type + QLatin1Char('_') + callId.value_or(QStringLiteral("null"));
    // One call brings many candidates, so the candidate's text joins the key. With the call id
    // alone, the second candidate of a call would be dropped as a repeat of the first.
    if (type == QLatin1String("WEBRTC_ICE_CANDIDATE")) {
        const auto candidate = event.find("candidate");
        key += QLatin1Char('_')
               + (candidate != event.end() && !candidate->is_null() ? api::jsonTextForm(*candidate) : QString());
    }
    if (isDuplicate(key, callId))
        return;
    // Offers and events without a call id are not recorded, so a repeated offer reaches its
    // handler each time. Recording before the handler runs means that a repeat within the window
    // is ignored even when the handler failed.
    if (callId && type != QLatin1String("WEBRTC_OFFER"))
        recordEventTime(key);
    // runHandler lets no exception out, so the follow-up is sent even after a failed handler.
    runHandler(type, event);
    emitFollowUp(type, event);
}

// The window runs from the last event let through, as an ignored repeat does not renew its time.
// With a window of W, repeats at W/2 and just before W are ignored, and one at exactly W passes.
bool WebRTCService::isDuplicate(const QString &key, const std::optional<QString> &callId)
{
    const auto it = m_eventTimestamps.find(key);
    if (it == m_eventTimestamps.end())
        return false;
    const qint64 sinceMs = it->second.msecsTo(m_now());
    if (sinceMs >= kDuplicateWindowMs)
        return false;
    m_logger.info(QStringLiteral("🔁 [WebRTC] Duplicate event ignored: ") + key + QStringLiteral(" (callId: ")
                  + callId.value_or(QStringLiteral("null")) + QStringLiteral(", ") + QString::number(sinceMs)
                  + QStringLiteral(" ms)"));
    return true;
}

void WebRTCService::recordEventTime(const QString &key)
{
    // Keys past the window filter nothing any more; dropping them keeps the map small over a long run.
    const QDateTime now = m_now();
    // Uses the same limit as isDuplicate, so no key that could still filter is dropped. erase
    // returns the next entry, which is why the iterator advances only in the other branch.
    for (auto it = m_eventTimestamps.begin(); it != m_eventTimestamps.end();) {
        if (it->second.msecsTo(now) >= kDuplicateWindowMs)
            it = m_eventTimestamps.erase(it);
        else
            ++it;
    }
    m_eventTimestamps[key] = now;
}

void WebRTCService::runHandler(const QString &type, const Json &event)
{
    // A second barrier behind the handlers' own catching: nothing they throw gets back into the
    // bus that is delivering the event.
    try {
        if (type == QLatin1String("WEBRTC_OFFER"))
            m_handlers.offer().handleDirect(event);
        else if (type == QLatin1String("WEBRTC_CALL_ENDED"))
            m_handlers.callEnded().handle(event);
        else if (type == QLatin1String("WEBRTC_ANSWER"))
            m_handlers.answer().handle(event);
        else if (type == QLatin1String("WEBRTC_ICE_CANDIDATE"))
            m_handlers.iceCandidate().handle(event);
        else if (type == QLatin1String("WEBRTC_CALL_INITIATED"))
            m_handlers.callInitiated().handle(event);
    } catch (const std::exception &e) {
        m_logger.severe(QStringLiteral("❌ [WebRTC] Handler of ") + type + QStringLiteral(" failed: ") + logTextOf(e));
    } catch (...) {
        m_logger.severe(QStringLiteral("❌ [WebRTC] Handler of ") + type + QStringLiteral(" failed"));
    }
}

// Announces a handled event to the rest of the program. Candidates go out as WEBRTC_STATE_EVENT
// and the others as WEBRTC_STATE_CHANGE, so a listener to state changes is not woken for each
// candidate.
void WebRTCService::emitFollowUp(const QString &type, const Json &event)
{
    Json payload = Json::object();
    QString busType = QStringLiteral("WEBRTC_STATE_CHANGE");
    if (type == QLatin1String("WEBRTC_OFFER")) {
        payload["state"] = "offer_received";
    } else if (type == QLatin1String("WEBRTC_CALL_ENDED")) {
        payload["state"] = "call_ended";
    } else if (type == QLatin1String("WEBRTC_ANSWER")) {
        payload["state"] = "answer_received";
    } else if (type == QLatin1String("WEBRTC_ICE_CANDIDATE")) {
        payload["state"] = "ice_candidate_received";
        busType = QStringLiteral("WEBRTC_STATE_EVENT");
    } else {
        payload["state"] = "call_initiated";
    }
    // Read from the event and not from m_currentCallId, so it does not depend on what the handler
    // did to the call fields. A numeric call id goes out as a number here but as text in
    // notifyCallStateChange; listeners must accept both.
    payload["callId"] = callFieldOrNull(event, "callId");
    payload["userId"] = callJsonOrNull(m_currentUserId);
    // An initiated call names the party called, an ended call names neither party, and the
    // remaining types name the sender.
    if (type == QLatin1String("WEBRTC_CALL_INITIATED"))
        payload["targetUserId"] = callFieldOrNull(event, "toUserId");
    else if (type != QLatin1String("WEBRTC_CALL_ENDED"))
        payload["fromUserId"] = callFieldOrNull(event, "fromUserId");
    try {
        m_eventBus.emitEvent(busType, payload, QStringLiteral("WebRTCService"));
    } catch (const std::exception &e) {
        m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to emit ") + busType + QStringLiteral(": ") + logTextOf(e));
    }
}

// ---- the signed-in user and the heartbeat ---------------------------------------------------------------------

void WebRTCService::setCurrentUserId(QString userId)
{
    // Must be set before the launch below, because ensureSSESubscriptions gives up without a user.
    // Calling this again with another user keeps the heartbeat subscription already made.
    m_currentUserId = userId;
    m_logger.info(QStringLiteral("👤 [WebRTC] Current user ID set: ") + userId);
    launch(ensureSSESubscriptions(), QStringLiteral("WebRTCService.ensureSSESubscriptions"));
}

// A missing isConnected counts as not connected. No new attempt is scheduled here, so the caller
// has to call again once the stream is up; setCurrentUserId goes past this check.
QCoro::Task<> WebRTCService::ensureSSESubscriptionsInitialized()
{
    if (!m_events.isConnected || !m_events.isConnected()) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] SSE not connected yet, will retry later"));
        co_return;
    }
    co_await ensureSSESubscriptions();
}

QCoro::Task<> WebRTCService::ensureSSESubscriptions()
{
    if (!m_currentUserId) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] Current user ID is null, cannot initialize subscriptions"));
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] Please call setCurrentUserId() first"));
        co_return;
    }
    if (m_streamsClosed) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] StreamControllers are closed, service has been disposed"));
        m_logger.warning(
            QStringLiteral("⚠️ [WebRTC] This indicates the service should be recreated, not reinitialized"));
        co_return;
    }
    // Makes repeated calls harmless: a second subscription would run the heartbeat handler twice
    // for each event.
    if (m_heartbeatSubscription) {
        m_logger.info(QStringLiteral("✅ [WebRTC] All SSE subscriptions are active"));
        co_return;
    }
    initializeSSESubscriptions();
}

void WebRTCService::initializeSSESubscriptions()
{
    // Leaves m_heartbeatSubscription unset, so a later ensureSSESubscriptions tries again.
    if (!m_events.eventStream) {
        m_logger.warning(QStringLiteral("Heartbeat subscription error: no event stream"));
        return;
    }
    m_heartbeatSubscription =
        m_events.eventStream(QStringLiteral("HEARTBEAT"))
            .listen(
                [this](const Json &event) {
                    // The handler is a coroutine and takes the event by value, so it keeps its own
                    // copy across waits after the listener's reference has ended.
                    launch(m_handlers.heartbeat().handle(event), QStringLiteral("WebRTCHeartbeatHandler.handle"));
                },
                {}, this);
    m_logger.info(QStringLiteral("✅ [WebRTC] Heartbeat subscription initialized"));
}

// ---- state reports --------------------------------------------------------------------------------------------

void WebRTCService::notifyCallStateChange(const QString &state)
{
    // Reports a state twice, through this service's signal and on the bus, with one shared
    // timestamp. The call id is read now, so report before cleanupCall clears it, or both carry a
    // null callId.
    try {
        const QString timestamp = core::GlobalEventBus::timestampText(m_now());
        // Closed streams silence the signal alone; the bus report below still goes out.
        if (m_streamsClosed) {
            m_logger.warning(
                QStringLiteral("⚠️ [WebRTC] Call state controller is closed, cannot notify state change: ")
                + state);
        } else {
            Json change = Json::object();
            change["state"] = state.toStdString();
            change["callId"] = callJsonOrNull(m_currentCallId);
            change["timestamp"] = timestamp.toStdString();
            // Directly connected listeners run inside the emit, so one that throws is caught here
            // and does not cost the bus its report.
            try {
                Q_EMIT callStateStream(change);
            } catch (const std::exception &e) {
                m_logger.severe(QStringLiteral("❌ [WebRTC] A call state listener failed: ") + logTextOf(e));
            }
        }
        emitCallStateChangeToEventBus(state, timestamp);
    } catch (const std::exception &e) {
        m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to notify call state change: ") + logTextOf(e));
    }
}

// Adds both user ids to what the signal carries. It catches nothing itself; notifyCallStateChange
// logs a failure.
void WebRTCService::emitCallStateChangeToEventBus(const QString &state, const QString &timestamp)
{
    Json payload = Json::object();
    payload["state"] = state.toStdString();
    payload["callId"] = callJsonOrNull(m_currentCallId);
    payload["userId"] = callJsonOrNull(m_currentUserId);
    payload["targetUserId"] = callJsonOrNull(m_targetUserId);
    payload["timestamp"] = timestamp.toStdString();
    m_eventBus.emitEvent(QStringLiteral("WEBRTC_STATE_CHANGE"), payload, QStringLiteral("WebRTCService"));
}

// Sends the given state unchanged, so the caller supplies the call id and any other field
// listeners need.
void WebRTCService::emitWebRTCStateChange(const Json &state)
{
    try {
        m_eventBus.emitEvent(QStringLiteral("WEBRTC_STATE_CHANGE"), state, QStringLiteral("WebRTCService"));
    } catch (const std::exception &e) {
        m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to emit state change: ") + logTextOf(e));
    }
}

void WebRTCService::showCallOverlay(const Json &call)
{
    if (m_callOverlay)
        m_callOverlay->show(call);
    else
        m_logger.info(QStringLiteral("📞 [WebRTC] No incoming-call screen installed"));
}

void WebRTCService::removeCallOverlay()
{
    if (m_callOverlay)
        m_callOverlay->remove();
}

void WebRTCService::dispose()
{
    // Only closes the two signals and blocks new heartbeat subscriptions. The peer connection, the
    // bus subscriptions and a running call are left as they are; cleanupCall ends the call.
    m_streamsClosed = true;
}

// ---- the peer connection --------------------------------------------------------------------------------------

IPeerConnection &WebRTCService::openPeerConnection(const Json &configuration)
{
    // A connection still held is destroyed by this assignment without its close(), so run
    // cleanupCall first. When creation throws, the old one stays. The returned reference is valid
    // until the next cleanupCall or the next opening.
    m_peerConnection = m_mediaFactory.createPeerConnection(configuration);
    IPeerConnection &connection = *m_peerConnection;
    // All four signals are connected before the caller gets the connection, so nothing raised by
    // its later negotiation is missed.
    connect(&connection, &IPeerConnection::iceCandidateGathered, this, &WebRTCService::onLocalIceCandidate);
    connect(&connection, &IPeerConnection::remoteStreamAdded, this, &WebRTCService::onRemoteStream);
    connect(&connection, &IPeerConnection::connectionStateChanged, this, &WebRTCService::onConnectionStateChanged);
    connect(&connection, &IPeerConnection::iceConnectionStateChanged, this,
            &WebRTCService::onIceConnectionStateChanged);
    return connection;
}

void WebRTCService::onLocalIceCandidate(const RtcIceCandidate &candidate)
{
    // A candidate gathered without a target is dropped, not queued; m_targetUserId must be set
    // before the connection starts gathering.
    if (!m_targetUserId)
        return;
    // The callback lets the sender put a candidate into the queue that flushPendingIceCandidates
    // empties.
    launch(m_signalingSender.sendIceCandidate(
               candidate, m_currentCallId, m_currentUserId,
               [this](const RtcIceCandidate &queued) { m_pendingIceCandidates.push_back(queued); }, m_targetUserId),
           QStringLiteral("WebRTCService.sendIceCandidate"));
}

void WebRTCService::onRemoteStream(const RtcMediaStream &stream)
{
    // The stream is kept even when the signal is closed, but the audio monitor then does not
    // start. A failing listener does not hold the monitor back.
    m_remoteStream = stream;
    if (m_streamsClosed) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] Remote stream controller is closed, cannot add stream"));
        return;
    }
    try {
        Q_EMIT remoteStreamStream(stream);
    } catch (const std::exception &e) {
        m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to publish the remote stream: ") + logTextOf(e));
    }
    m_audioLevelMonitor.start(stream);
}

QCoro::Task<> WebRTCService::flushPendingIceCandidates()
{
    // One after the other in the order gathered; a failure keeps the rest queued.
    while (!m_pendingIceCandidates.empty()) {
        // A copy, because the queue can change or be emptied while the send is awaited.
        const RtcIceCandidate next = m_pendingIceCandidates.front();
        // No queueing callback is passed: the candidate is still at the front, and queueing it
        // again would send it twice.
        co_await m_tasks.guard(
            m_signalingSender.sendIceCandidate(next, m_currentCallId, m_currentUserId, {}, m_targetUserId));
        // Removes the candidate only if it is still in front. From a, b, c, sending a leaves b, c;
        // if cleanupCall emptied the queue meanwhile, nothing is erased and the loop ends.
        if (!m_pendingIceCandidates.empty() && m_pendingIceCandidates.front() == next)
            m_pendingIceCandidates.erase(m_pendingIceCandidates.begin());
    }
}

// ---- clean-up ---------------------------------------------------------------------------------------------------

QCoro::Task<> WebRTCService::cleanupCall()
{
    // An ended call leaves no time-out behind, and the next call gets its own three retries.
    clearConnectionTimeout();
    m_retryCount = 0;
    try {
        if (m_peerConnection) {
            // Moving the connection out first makes m_peerConnection null during the wait, so a
            // second clean-up cannot close it again, while the local pointer keeps it alive until
            // close() is done.
            std::unique_ptr<IPeerConnection> closing = std::move(m_peerConnection);
            // Signals raised while closing must not come back into the on... methods and touch the
            // call's state.
            closing->disconnect(this);
            co_await m_tasks.guard(closing->close());
        }
        if (m_localStream) {
            m_localStream->stop();
            m_localStream.reset();
        }
        // m_isAnsweringCall is not among the fields cleared here; only reset clears it.
        m_isCallActive = false;
        m_isIncomingCall = false;
        m_currentCallId.reset();
        m_targetUserId.reset();
        m_pendingOffer.reset();
        m_remoteStream.reset();
        m_callStartTime.reset();
        m_callPlacedAt.reset();
        m_pendingIceCandidates.clear();
        m_pendingRemoteIceCandidates.clear();
    } catch (const core::Cancelled &) {
        // A cancellation is passed on to the awaiting task and not logged as a failed clean-up.
        throw;
    } catch (const std::exception &e) {
        m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to cleanup call resources: ") + logTextOf(e));
    }
}

QCoro::Task<> WebRTCService::reset()
{
    try {
        // The clean-up is launched, not awaited, so reset returns while the connection may still
        // be closing. The fields are therefore cleared below as well, and isBusyWithCall answers
        // false right afterwards.
        launch(cleanupCall(), QStringLiteral("WebRTCService.cleanupCall"));
        m_currentCallId.reset();
        m_targetUserId.reset();
        m_pendingOffer.reset();
        m_isCallActive = false;
        m_isIncomingCall = false;
        m_isAnsweringCall = false;
        m_callPlacedAt.reset();
        m_pendingIceCandidates.clear();
        m_pendingRemoteIceCandidates.clear();
    } catch (const std::exception &e) {
        m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to reset WebRTC service: ") + logTextOf(e));
    }
    co_return;
}

// ---- who an event is for ----------------------------------------------------------------------------------------

bool WebRTCService::isForThisUser(const Json &event) const
{
    // Two empty optionals compare equal, so without this test an event lacking toUserId would
    // match a missing user.
    if (!m_currentUserId)
        return false;
    // For user 5, an event from 8 to 5 passes, while 5 to 5 and 8 to 9 do not. Ids are compared as
    // text, so the number 5 and the text "5" are the same user.
    return callEventText(event, "toUserId") == m_currentUserId && callEventText(event, "fromUserId") != m_currentUserId;
}

bool WebRTCService::isFromThisUser(const Json &event) const
{
    // Not the opposite of isForThisUser: for user 5, an event from 8 to 9 is false in both.
    return m_currentUserId && callEventText(event, "fromUserId") == m_currentUserId;
}

bool WebRTCService::isBusyWithCall() const
{
    // An incoming call that is still ringing does not count as busy, even with a connection open;
    // an outgoing one counts from the moment its connection exists.
    return m_isCallActive || m_isAnsweringCall || (m_peerConnection && !m_isIncomingCall);
}

QString WebRTCService::stateSummary() const
{
    // The connection is not part of the text, so isBusyWithCall can be true while all three flags
    // read false, as with an outgoing call not yet active.
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("isIncomingCall=") + flag(m_isIncomingCall) + QStringLiteral(", isAnsweringCall=")
           + flag(m_isAnsweringCall) + QStringLiteral(", isCallActive=") + flag(m_isCallActive);
}

} // namespace porlu::features::call

#include "moc_webrtc_service.cpp"
