// The user's call actions and the watch over the connection: placing, answering, ending and muting a call,
// the connection listeners, the time-out and its retries.

#include "features/call/services/call_error_handler.h"
#include "features/call/services/webrtc_service.h"

#include "core/async/attempt.h"
#include "core/ui_kit/kit_clock.h"
#include "core/utils/logger_config.h"

#include "porlu/config/call_settings.h"

#include <exception>
#include <stdexcept>

namespace porlu::features::call {

using api::Json;

namespace {

QString callFlagText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// ---- configuration ------------------------------------------------------------------------------------------

QCoro::Task<Json> WebRTCService::getWebRTCConfig()
{
    try {
        // Addresses handed in through the service's parts win over the program's setting. If
        // either path throws, the catch falls back to the built-in defaults, so a std::exception
        // raised here does not stop a call from being set up.
        const Json config = makeWebRTCConfig(m_iceServers ? *m_iceServers : config::CallSettings::iceServers());
        m_logger.info(QStringLiteral("🔧 [WebRTC] Using WebRTC configuration with ")
                      + QString::number(config["iceServers"].size()) + QStringLiteral(" ICE servers"));
        co_return config;
    } catch (const std::exception &e) {
        m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to read the WebRTC configuration: ") + logTextOf(e));
        co_return makeWebRTCConfig(config::CallSettings::defaultIceServers());
    }
}

// The returned reference stays owned by m_peerConnection, so it is valid only until the call's
// media is released or replaced. Callers that keep it across a wait must check that it is still
// the current one.
IPeerConnection &WebRTCService::openCallMedia(const Json &configuration, bool answering)
{
    IPeerConnection &connection = openPeerConnection(configuration);
    // The microphone opens into the connection itself: acquiring it and adding its track are one step.
    m_localStream = m_mediaFactory.getUserMedia(connection, false);
    // A missing microphone track is logged, not thrown: placing or answering goes on without local
    // audio, and toggleAudio() then reports false.
    if (!m_localStream)
        m_logger.warning((answering
                              ? QStringLiteral("⚠️ [WebRTC] Failed to add tracks to PeerConnection for answer: ")
                              : QStringLiteral("⚠️ [WebRTC] Failed to add tracks to PeerConnection: "))
                         + QStringLiteral("no audio track"));
    return connection;
}

// The argument is compared before it is ever dereferenced, so a pointer left over from a call that
// has already been cleared is harmless here. A null or outdated pointer ends the function with
// nothing touched.
QCoro::Task<> WebRTCService::releaseCallMedia(IPeerConnection *connection)
{
    if (!connection || m_peerConnection.get() != connection)
        co_return;
    // Ownership moves into the coroutine's own frame before the wait below. Other code sees at
    // once that the call has no connection, while the object itself lives until close() has
    // finished.
    std::unique_ptr<IPeerConnection> closing = std::move(m_peerConnection);
    // The listeners go before close(); otherwise the closing connection's "closed" state would
    // reach onConnectionStateChanged() and be reported as "ended" although the call still stands.
    closing->disconnect(this);
    clearConnectionTimeout();
    if (m_localStream) {
        m_localStream->stop();
        m_localStream.reset();
    }
    // A failed close is turned into a logged result, so it cannot replace the error that
    // acceptCall() rethrows after this returns.
    const auto closed = co_await m_tasks.guard(core::attempt(closing->close()));
    if (!closed)
        m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to close the peer connection: ") + closed.describeForLog());
}

// Milliseconds since the call was connected, or nothing if it never was. A start at 12:00:00 read
// at 12:01:30 gives 90000.
std::optional<qint64> WebRTCService::calculateCallDuration() const
{
    if (!m_callStartTime)
        return std::nullopt;
    return m_callStartTime->msecsTo(m_now());
}

// ---- placing a call -------------------------------------------------------------------------------------------

QCoro::Task<bool> WebRTCService::startCall(QString targetUserId)
{
    return CallErrorHandler::handleCallOperation(placeCall(std::move(targetUserId)), QStringLiteral("startCall"),
                                                 QStringLiteral("發起通話失敗"));
}

QCoro::Task<bool> WebRTCService::placeCall(QString targetUserId)
{
    // Either sign is enough to refuse: a call id can be known before the call counts as active.
    if (m_isCallActive || m_currentCallId) {
        m_logger.warning(QStringLiteral("🚫 [WebRTC] Call already active (isCallActive: ") + callFlagText(m_isCallActive)
                         + QStringLiteral(", callId: ") + m_currentCallId.value_or(QStringLiteral("null"))
                         + QStringLiteral("), rejecting duplicate call request"));
        co_return false;
    }
    if (m_isIncomingCall) {
        m_logger.warning(QStringLiteral("🚫 [WebRTC] Incoming call in progress, rejecting outgoing call request"));
        co_return false;
    }
    if (!co_await m_tasks.guard(m_permissionChecks.preCheck(false))) {
        m_logger.warning(QStringLiteral("🚫 [WebRTC] Permissions not available, call rejected"));
        co_return false;
    }
    // Stored before the connection opens because the end notification in the failure path below
    // reads the member, not the parameter.
    m_targetUserId = targetUserId;
    m_isIncomingCall = false;

    // C++ does not allow co_await inside a catch handler, so the exception is parked here and the
    // clean-up that has to wait runs after the try block.
    std::exception_ptr failure;
    try {
        const Json configuration = co_await m_tasks.guard(getWebRTCConfig());
        IPeerConnection &connection = openCallMedia(configuration, false);
        const RtcSessionDescription offer = co_await m_tasks.guard(connection.createOffer());
        // Setting the local description lets ICE gathering begin, so candidates may turn up before
        // the server has given the call an id. The flush at the end of this block therefore comes
        // after the id is stored.
        co_await m_tasks.guard(connection.setLocalDescription(offer));
        const auto callId = co_await m_tasks.guard(m_signalingSender.sendOffer(m_currentUserId, offer, targetUserId));
        // Without an id the call is a failure. m_isCallActive is still false at this point, so the
        // path below cleans up locally and sends no end notification.
        if (!callId)
            throw std::runtime_error("Failed to get call ID from backend");
        m_currentCallId = *callId;
        // Active does not yet mean connected: m_callStartTime is not set here, so
        // isCallConnected() does not turn true through this step and no duration is counted from
        // it.
        m_isCallActive = true;
        m_callPlacedAt = m_now();
        notifyCallStateChange(QStringLiteral("initiated"));
        co_await flushPendingIceCandidates();
    } catch (const core::Cancelled &) {
        // Cancellation has its own handler ahead of the general one, so it leaves directly and
        // skips the clean-up below.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    // Nothing the failed attempt began outlives it: the server hears of a call it already knows, then the
    // connection and the microphone go.
    if (m_isCallActive)
        co_await m_tasks.guard(m_signalingSender.sendEndCallNotification(calculateCallDuration(), m_currentCallId,
                                                                         m_currentUserId, m_targetUserId));
    co_await m_tasks.guard(cleanupCall());
    // Rethrown after the clean-up so that handleCallOperation() in startCall() receives the
    // original error.
    std::rethrow_exception(failure);
}

// ---- answering ----------------------------------------------------------------------------------------------

QCoro::Task<bool> WebRTCService::answerCall(bool accepted)
{
    if (accepted)
        return CallErrorHandler::handleCallOperation(acceptCall(), QStringLiteral("answerCall"),
                                                     QStringLiteral("接聽通話失敗"));
    return CallErrorHandler::handleCallOperation(rejectCall(), QStringLiteral("answerCall"),
                                                 QStringLiteral("拒絕通話失敗"));
}

QCoro::Task<bool> WebRTCService::acceptCall()
{
    if (m_isCallActive) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] Call already active, ignoring duplicate answer"));
        co_return true;
    }
    if (m_isAnsweringCall) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] Already answering call, ignoring duplicate accept request"));
        co_return true;
    }
    if (!m_pendingOffer) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] No pending offer to answer"));
        co_return false;
    }
    // Raised before the first wait, so a second acceptance arriving during any of the waits below
    // returns early instead of opening another connection.
    m_isAnsweringCall = true;
    // Declared outside the try block so the failure path can release it. It stays null when the
    // configuration step fails, and releaseCallMedia() then does nothing.
    IPeerConnection *connection = nullptr;
    std::exception_ptr failure;
    try {
        const Json configuration = co_await m_tasks.guard(getWebRTCConfig());
        connection = &openCallMedia(configuration, true);
        // A rejection or an ended call may clear the call at any wait below.
        const auto stillOurs = [this, connection] {
            // Comparing addresses is enough: clearing the call empties m_peerConnection. The check
            // must follow a wait before `connection` is used again, since the object may be gone
            // by then.
            if (m_peerConnection.get() != connection)
                throw std::runtime_error("The call ended while it was being answered");
        };
        // Looked at again because the offer may have been cleared while the configuration was
        // awaited.
        if (!m_pendingOffer) {
            m_logger.severe(QStringLiteral("❌ [WebRTC] No pending offer found for answer"));
            throw std::runtime_error("No pending offer found");
        }
        // The remote description has to be in place first: WebRTC refuses candidates and cannot
        // create an answer without it.
        co_await m_tasks.guard(connection->setRemoteDescription(*m_pendingOffer));
        stillOurs();
        // The queue is taken into a local vector because the loop waits between elements, and a
        // change to the member meanwhile would invalidate the iteration.
        const std::vector<RtcIceCandidate> queued = std::move(m_pendingRemoteIceCandidates);
        m_pendingRemoteIceCandidates.clear();
        for (const RtcIceCandidate &candidate : queued) {
            // One refused candidate is logged and skipped; the remaining ones may still give a
            // working route.
            const auto added = co_await m_tasks.guard(core::attempt(connection->addIceCandidate(candidate)));
            if (!added)
                m_logger.warning(QStringLiteral("⚠️ [WebRTC] Failed to add pending ICE candidate: ")
                                 + added.describeForLog());
            stillOurs();
        }
        const RtcSessionDescription answer = co_await m_tasks.guard(connection->createAnswer());
        stillOurs();
        co_await m_tasks.guard(connection->setLocalDescription(answer));
        stillOurs();
        co_await m_tasks.guard(m_signalingSender.sendAnswer(true, answer, m_currentCallId, m_currentUserId,
                                                            stateSummary(), m_targetUserId));
        stillOurs();
        // No wait lies between the last check and these assignments, so the state changes as one
        // step, and only once sending the answer has completed without an error.
        m_isCallActive = true;
        m_isIncomingCall = false;
        m_isAnsweringCall = false;
        m_callStartTime = m_now();
        notifyCallStateChange(QStringLiteral("accepted"));
    } catch (const core::Cancelled &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    // The call keeps ringing; what this acceptance opened goes, and a later acceptance is carried out.
    m_isAnsweringCall = false;
    co_await releaseCallMedia(connection);
    std::rethrow_exception(failure);
}

QCoro::Task<bool> WebRTCService::rejectCall()
{
    if (m_isCallActive) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] Call already active, ignoring duplicate answer"));
        co_return true;
    }
    if (!m_pendingOffer) {
        m_logger.warning(QStringLiteral("⚠️ [WebRTC] No pending offer to answer"));
        co_return false;
    }
    // Keeps acceptCall() from starting while the refusal is on its way to the server.
    m_isAnsweringCall = true;
    const auto sent = co_await m_tasks.guard(core::attempt(m_signalingSender.sendAnswer(
        false, std::nullopt, m_currentCallId, m_currentUserId, stateSummary(), m_targetUserId)));
    // If the refusal could not be sent, the call is not cleaned up: the offer stays, and the user
    // can answer or refuse again.
    if (!sent) {
        m_isAnsweringCall = false;
        sent.rethrowIfFailed();
    }
    co_await m_tasks.guard(cleanupCall());
    m_isAnsweringCall = false;
    notifyCallStateChange(QStringLiteral("rejected"));
    co_return true;
}

// ---- ending and muting ------------------------------------------------------------------------------------------

QCoro::Task<> WebRTCService::endCall()
{
    return CallErrorHandler::handleCallOperation(hangUp(), QStringLiteral("endCall"), QStringLiteral("結束通話失敗"));
}

QCoro::Task<> WebRTCService::hangUp()
{
    // The server is told only about an active call. One that is still ringing or being set up
    // skips this and is just cleared locally.
    if (m_isCallActive) {
        // Goes before cleanupCall() because the notification is built from the call's id, users
        // and start time.
        co_await m_tasks.guard(m_signalingSender.sendEndCallNotification(calculateCallDuration(), m_currentCallId,
                                                                         m_currentUserId, m_targetUserId));
        m_signalingSender.updateCallStatus();
    }
    co_await m_tasks.guard(cleanupCall());
    notifyCallStateChange(QStringLiteral("ended"));
    m_logger.info(QStringLiteral("✅ [WebRTC] Call ended successfully"));
}

bool WebRTCService::toggleAudio()
{
    return CallErrorHandler::handleSyncOperation(
        [this] {
            // False therefore has two meanings for the caller: the microphone was just muted, or
            // there is none.
            if (!m_localStream)
                return false;
            const bool enabled = !m_localStream->isEnabled();
            m_localStream->setEnabled(enabled);
            m_logger.info(QStringLiteral("Audio ")
                          + (enabled ? QStringLiteral("enabled") : QStringLiteral("disabled")));
            // The result is the new state, not whether the switch worked: an enabled track gives
            // false, a muted one gives true.
            return enabled;
        },
        QStringLiteral("toggleAudio"), QStringLiteral("切換音頻失敗"));
}

// ---- the watch over the connection ------------------------------------------------------------------------------

void WebRTCService::onConnectionStateChanged(RtcConnectionState state)
{
    QString reported = connectionStateText(state);
    switch (state) {
    // The timer stops but the retry count stays, so a connection that drops again goes on using up
    // the same three attempts.
    case RtcConnectionState::connected: clearConnectionTimeout(); break;
    case RtcConnectionState::connecting: startConnectionTimeout(); break;
    case RtcConnectionState::disconnected:
        m_logger.warning(QStringLiteral("Connection disconnected, attempting to reconnect..."));
        startConnectionTimeout();
        break;
    case RtcConnectionState::failed:
        m_logger.severe(QStringLiteral("Connection failed, attempting recovery..."));
        // A failed connection uses up an attempt immediately instead of waiting out the 30
        // seconds.
        handleConnectionTimeout();
        break;
    case RtcConnectionState::closed:
        clearConnectionTimeout();
        // A closed connection is reported with the same word hangUp() uses, so listeners see one
        // state for both.
        reported = QStringLiteral("ended");
        break;
    case RtcConnectionState::newConnection: break;
    }
    notifyCallStateChange(reported);
}

void WebRTCService::onIceConnectionStateChanged(RtcIceConnectionState state)
{
    m_logger.info(QStringLiteral("🧊 [WebRTC] ICE connection state: ") + iceConnectionStateText(state));
    if (state == RtcIceConnectionState::failed) {
        m_logger.warning(QStringLiteral("ICE connection failed, attempting recovery..."));
        handleIceConnectionFailure();
    } else if (state == RtcIceConnectionState::connected) {
        clearConnectionTimeout();
    }
}

bool WebRTCService::isConnectionTimeoutRunning() const
{
    return m_connectionTimeoutTimer && m_connectionTimeoutTimer->isActive();
}

void WebRTCService::startConnectionTimeout()
{
    // The timer is created and connected once, then reused. Connecting it on each start would make
    // one time-out run the handler several times and count several attempts.
    if (!m_connectionTimeoutTimer) {
        m_connectionTimeoutTimer = m_timers.createTimer(this);
        connect(m_connectionTimeoutTimer, &core::KitTimer::timeout, this, [this] {
            m_logger.warning(QStringLiteral("Connection timeout after 30 seconds, attempting recovery..."));
            handleConnectionTimeout();
        });
    }
    m_connectionTimeoutTimer->start(kConnectionTimeoutMs);
}

void WebRTCService::clearConnectionTimeout()
{
    if (m_connectionTimeoutTimer)
        m_connectionTimeoutTimer->stop();
}

void WebRTCService::handleConnectionTimeout()
{
    // With no state change in between, a timer started at 0 s fires at 30, 60 and 90 s for
    // attempts 1, 2 and 3; at 120 s the count is already 3 and "failed" is reported.
    if (m_retryCount >= kMaxRetries) {
        m_logger.severe(QStringLiteral("Max retry attempts reached, giving up"));
        notifyCallStateChange(QStringLiteral("failed"));
        return;
    }
    ++m_retryCount;
    m_logger.info(QStringLiteral("Retrying connection (attempt %1/%2)...").arg(m_retryCount).arg(kMaxRetries));
    retryConnection();
}

void WebRTCService::retryConnection()
{
    // The connection keeps its tracks and its negotiation; a fresh one without either could never connect.
    // The retry gives it another 30 s, and the next time-out counts the next attempt.
    try {
        m_logger.info(QStringLiteral("Retrying WebRTC connection..."));
        if (!m_peerConnection)
            return;
        startConnectionTimeout();
        // The offer is handed over again only while an incoming call is unanswered; acceptCall()
        // clears m_isIncomingCall once the answer is sent.
        if (m_isIncomingCall && m_pendingOffer)
            m_handlers.offer().handleWithCooldown(*m_pendingOffer);
    } catch (const std::exception &e) {
        m_logger.severe(QStringLiteral("Failed to retry connection: ") + logTextOf(e));
        notifyCallStateChange(QStringLiteral("failed"));
    }
}

void WebRTCService::handleIceConnectionFailure()
{
    m_logger.warning(QStringLiteral("ICE connection failed, attempting to restart ICE..."));
    if (!m_peerConnection)
        return;
    try {
        // A restart that begins does not count as a retry. A refusal or an exception falls through
        // to handleConnectionTimeout(), which does count one.
        if (m_peerConnection->restartIce() == RtcIceRestart::started) {
            m_logger.info(QStringLiteral("ICE restart initiated"));
            return;
        }
        m_logger.severe(QStringLiteral("Failed to restart ICE: the media engine cannot restart ICE"));
    } catch (const std::exception &e) {
        m_logger.severe(QStringLiteral("Failed to restart ICE: ") + logTextOf(e));
    }
    handleConnectionTimeout();
}

} // namespace porlu::features::call
