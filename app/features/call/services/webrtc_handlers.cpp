/*
 * Turns signalling events about calls into changes of the call state held by WebRTCService, which
 * the handlers share through m_service. An incoming call usually passes from the initiated event
 * to the offer and the ICE candidates, and an outgoing one waits for the answer; each step
 * compares the event's users and call id with the held ones before it changes anything. Work on
 * the peer connection runs as coroutines, launched by the synchronous handlers, which log
 * exceptions instead of passing them on. The heartbeat compares the local state with the backend's
 * and clears a call that the backend no longer knows.
 */
#include "features/call/services/webrtc_handlers.h"

#include "features/call/services/webrtc_service.h"

#include "core/async/attempt.h"
#include "core/utils/logger_config.h"

#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include <stdexcept>
#include <typeinfo>

namespace porlu::features::call {

using api::Json;

namespace {

QString callTextOrNull(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}

// A field the handler cannot do without: text, or the handler fails.
QString requiredCallText(const Json &event, const char *key)
{
    // An absent field and one of another type fail alike. The exception ends in the log of the
    // calling handler, so callers read required fields before they change any state.
    const auto it = event.find(key);
    if (it == event.end() || !it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not text");
    return api::jsonString(*it);
}

// The index is optional in a candidate, so a missing, null or non-integer value gives none instead
// of failing the event: 0 gives 0, but the text "0" gives none.
std::optional<int> callLineIndexOf(const Json &event)
{
    const auto it = event.find("sdpMLineIndex");
    if (it == event.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<int>();
}

// typeid on the reference gives the type actually thrown, not std::exception; how readable its
// name is depends on the compiler.
LogText callHandlerFailureText(const std::exception &e)
{
    return logTextOf(e) + QStringLiteral(" (") + QString::fromUtf8(typeid(e).name()) + QLatin1Char(')');
}

} // namespace

// Absent and null fields both give none, so handlers test for a missing value in one way. A value
// of another type is given in its JSON text form, which lets an id sent as a number be compared
// with the ids held as text.
std::optional<QString> callEventText(const Json &event, const char *key)
{
    if (!event.is_object())
        return std::nullopt;
    const auto it = event.find(key);
    if (it == event.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return api::jsonString(*it);
    return api::jsonTextForm(*it);
}

// ---- call initiated ---------------------------------------------------------------------------------------------

void WebRTCCallInitiatedHandler::handle(const Json &event)
{
    try {
        process(event);
    } catch (const std::exception &e) {
        m_service.m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to handle call initiated: ")
                                  + callHandlerFailureText(e));
    }
}

void WebRTCCallInitiatedHandler::process(const Json &event)
{
    WebRTCService &s = m_service;
    const auto callId = callEventText(event, "callId");
    // Without a held call this is false. With "a" held, an event for "a" gives false, while one
    // for "b" or without a call id gives true.
    const bool otherCall = s.m_currentCallId && callId != s.m_currentCallId;
    if (s.isForThisUser(event)) {
        // Another caller must not take over a call that is up or being answered; their offer is declined.
        if (s.isBusyWithCall() && otherCall) {
            s.m_logger.warning(QStringLiteral("⚠️ [WebRTC] Call initiated ignored (busy with call ")
                               + callTextOrNull(s.m_currentCallId) + QStringLiteral("): ") + callTextOrNull(callId));
            return;
        }
        // An event that repeats the held call id gets here even during a call and writes the same
        // id again.
        s.m_currentCallId = callId;
        s.m_targetUserId = callEventText(event, "fromUserId");
        // With this flag and the id set, the offer that follows is taken as belonging to a known
        // call and is kept as the pending offer.
        s.m_isIncomingCall = true;
        s.m_logger.info(QStringLiteral("📞 [WebRTC] Call initiated state set, waiting for offer..."));
    } else if (s.isFromThisUser(event)) {
        // This is the event of a call the user placed. It must not replace a call that is coming
        // in or being answered, nor an active one with another id. An active call that has no id
        // yet makes otherCall false, so the event can supply its id.
        if (s.m_isIncomingCall || s.m_isAnsweringCall || (otherCall && s.m_isCallActive)) {
            s.m_logger.warning(QStringLiteral("⚠️ [WebRTC] Call initiated ignored (another call in progress): ")
                               + callTextOrNull(callId));
            return;
        }
        s.m_currentCallId = callId;
        s.m_isCallActive = true;
    } else {
        s.m_logger.info(QStringLiteral("📞 [WebRTC] Call initiated ignored (not for current user)"));
    }
}

// ---- offer ------------------------------------------------------------------------------------------------------

void WebRTCOfferHandler::handleDirect(const Json &event)
{
    try {
        // The time is recorded before the offer is examined, so offers that are then ignored or
        // declined are recorded too.
        if (const auto callId = callEventText(event, "callId"))
            m_service.recordEventTime(QStringLiteral("WEBRTC_OFFER_") + *callId);
        process(event);
    } catch (const std::exception &e) {
        m_service.m_logger.severe(QStringLiteral("❌ [WebRTC] Failed in direct offer handler: ")
                                  + callHandlerFailureText(e));
    }
}

void WebRTCOfferHandler::process(const Json &event)
{
    WebRTCService &s = m_service;
    if (!s.isForThisUser(event)) {
        if (s.isFromThisUser(event))
            s.m_logger.info(QStringLiteral("📤 [WebRTC] Offer ignored: an outgoing offer of this user"));
        else
            s.m_logger.info(QStringLiteral("📨 [WebRTC] Offer ignored: not for current user"));
        return;
    }
    const auto callId = callEventText(event, "callId");
    // Read before any state is written: an offer without SDP text throws here and leaves the
    // current call as it was.
    const QString sdp = requiredCallText(event, "sdp");
    // While the call still waits to be answered, a newer offer replaces the kept one. Once
    // answering has begun this branch is skipped, so the description in use is not exchanged
    // underneath it.
    if (s.m_isIncomingCall && !s.m_isAnsweringCall && s.m_currentCallId && s.m_currentCallId == callId) {
        s.m_pendingOffer = RtcSessionDescription{QStringLiteral("offer"), sdp};
        s.m_logger.info(QStringLiteral("✅ [WebRTC] Offer updated for existing call"));
        return;
    }
    if (s.isBusyWithCall()) {
        // Has to come before the decline below, or a repeated offer would send a rejection to the
        // party of the current call. Two missing ids also compare equal.
        if (callId == s.m_currentCallId) {
            s.m_logger.info(QStringLiteral("📨 [WebRTC] Repeated offer of the current call ignored"));
            return;
        }
        // The call that is up stays; the new caller hears a rejection instead of ringing forever.
        const auto caller = callEventText(event, "fromUserId");
        s.m_logger.warning(QStringLiteral("🚫 [WebRTC] Busy with call ") + callTextOrNull(s.m_currentCallId)
                           + QStringLiteral(", declining call ") + callTextOrNull(callId));
        // A rejection needs both the call and the caller to address; an offer that lacks either is
        // dropped with only the warning.
        if (callId && caller)
            s.launch(decline(*callId, *caller), QStringLiteral("WebRTCOfferHandler.decline"));
        return;
    }
    // From here the offer starts a new incoming call. The state is complete before the signal goes
    // out, so a slot that runs directly already sees the new call.
    s.m_currentCallId = callId;
    s.m_targetUserId = callEventText(event, "fromUserId");
    s.m_pendingOffer = RtcSessionDescription{QStringLiteral("offer"), sdp};
    s.m_isIncomingCall = true;

    // Every key is present in the announcement: unknown ids and a missing timestamp become null,
    // and a missing call type becomes "audio".
    Json call = Json::object();
    call["callId"] = callId ? Json(callId->toStdString()) : Json(nullptr);
    call["fromUserId"] = s.m_targetUserId ? Json(s.m_targetUserId->toStdString()) : Json(nullptr);
    call["toUserId"] = s.m_currentUserId ? Json(s.m_currentUserId->toStdString()) : Json(nullptr);
    call["callType"] = callEventText(event, "callType").value_or(QStringLiteral("audio")).toStdString();
    const auto timestamp = event.find("timestamp");
    call["timestamp"] = timestamp != event.end() ? *timestamp : Json(nullptr);
    // A failure in the announcement is caught here, not in handleDirect, so that the overlay and
    // the "incoming" state change still follow.
    try {
        if (s.m_streamsClosed)
            s.m_logger.warning(QStringLiteral("⚠️ [WebRTC] Incoming call controller is closed, cannot add offer"));
        else
            Q_EMIT s.incomingCallStream(call);
    } catch (const std::exception &e) {
        s.m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to announce the incoming call: ")
                          + callHandlerFailureText(e));
    }
    s.showCallOverlay(call);
    s.notifyCallStateChange(QStringLiteral("incoming"));
}

// Both ids are taken by value because the launched coroutine can outlive the locals of process.
// The held call's fields are left alone, since the rejection concerns another call.
QCoro::Task<> WebRTCOfferHandler::decline(QString callId, QString callerId)
{
    WebRTCService &s = m_service;
    co_await s.m_tasks.guard(
        s.m_signalingSender.sendAnswer(false, std::nullopt, callId, s.m_currentUserId, s.stateSummary(), callerId));
}

void WebRTCOfferHandler::handleWithCooldown(const RtcSessionDescription &)
{
    m_service.m_logger.info(QStringLiteral("📨 [WebRTC] _handleIncomingOffer method called"));
    m_service.m_logger.severe(
        QStringLiteral("❌ [WebRTC] Failed to handle incoming offer: a kept offer is not negotiated again"));
}

// ---- answer -----------------------------------------------------------------------------------------------------

void WebRTCAnswerHandler::handle(const Json &event)
{
    try {
        process(event);
    } catch (const std::exception &e) {
        m_service.m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to handle incoming answer: ")
                                  + callHandlerFailureText(e));
    }
}

void WebRTCAnswerHandler::process(const Json &event)
{
    WebRTCService &s = m_service;
    const auto callId = callEventText(event, "callId");
    const auto from = callEventText(event, "fromUserId");
    const auto to = callEventText(event, "toUserId");
    // Only the party this user called answers this call.
    const bool inCall = s.m_currentCallId || s.m_targetUserId;
    // A field missing from the event does not count against it. With call "a" and party "y" held,
    // an answer carrying only call id "a" passes, and one from "x" fails. The addressee is
    // stricter: when "toUserId" is present it must equal the current user, even if no current user
    // is known.
    const bool ours = inCall && (!from || !s.m_targetUserId || from == s.m_targetUserId)
                      && (!to || to == s.m_currentUserId)
                      && (!callId || !s.m_currentCallId || callId == s.m_currentCallId);
    if (!ours) {
        s.m_logger.warning(QStringLiteral("⚠️ [WebRTC] Answer ignored (not for the current call): ")
                           + callTextOrNull(callId));
        return;
    }
    s.m_logger.info(QStringLiteral("📨 [WebRTC] Answer received for call ") + callTextOrNull(callId)
                    + QStringLiteral(" from ") + callTextOrNull(from));
    const auto accepted = event.find("accepted");
    // Only the JSON boolean true accepts. A missing field, null, 1 or the text "true" leads to the
    // rejection below.
    const bool isAccepted = accepted != event.end() && accepted->is_boolean() && accepted->get<bool>();
    if (isAccepted && s.m_peerConnection) {
        // The SDP is needed only on this path, so a rejection may come without it. An accepting
        // answer without SDP text throws, is logged by handle and leaves the call in place.
        const QString sdp = requiredCallText(event, "sdp");
        s.launch(applyAnswer(RtcSessionDescription{QStringLiteral("answer"), sdp}),
                 QStringLiteral("WebRTCAnswerHandler.applyAnswer"));
        return;
    }
    s.m_logger.severe(QStringLiteral("❌ [WebRTC] Call rejected by remote party"));
    s.notifyCallStateChange(QStringLiteral("rejected"));
    s.launch(s.cleanupCall(), QStringLiteral("WebRTCService.cleanupCall"));
}

// Needs an existing peer connection, which process checks before launching this; the pointer is
// not used again after the await.
QCoro::Task<> WebRTCAnswerHandler::applyAnswer(RtcSessionDescription answer)
{
    WebRTCService &s = m_service;
    IPeerConnection *connection = s.m_peerConnection.get();
    // core::attempt turns an exception of the engine into a failed result. On failure the call is
    // neither cleaned up nor reported as connected.
    const auto applied = co_await s.m_tasks.guard(core::attempt(connection->setRemoteDescription(answer)));
    if (!applied) {
        s.m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to set remote description from answer: ")
                          + applied.describeForLog());
        co_return;
    }
    // The call's time counts from the moment the remote description is applied, not from the
    // arrival of the answer.
    s.m_callStartTime = s.m_now();
    s.notifyCallStateChange(QStringLiteral("connected"));
}

// ---- ICE candidate ----------------------------------------------------------------------------------------------

void WebRTCIceCandidateHandler::handle(const Json &event)
{
    try {
        process(event);
    } catch (const std::exception &e) {
        m_service.m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to handle ICE candidate: ")
                                  + callHandlerFailureText(e));
    }
}

void WebRTCIceCandidateHandler::process(const Json &event)
{
    WebRTCService &s = m_service;
    const auto from = callEventText(event, "fromUserId");
    // Unlike an answer, a candidate without a sender is refused once the other party is known,
    // because a missing value differs from the held id.
    if (!s.isForThisUser(event) || (s.m_targetUserId && from != s.m_targetUserId)) {
        s.m_logger.info(QStringLiteral("🧊 [WebRTC] ICE candidate ignored (not for current user)"));
        return;
    }
    const auto callId = callEventText(event, "callId");
    // A candidate needs a held call and the same id. One that arrives before the call id is known
    // is dropped here, not stored.
    if (!s.m_currentCallId || callId != s.m_currentCallId) {
        s.m_logger.info(QStringLiteral("🧊 [WebRTC] ICE candidate ignored (different call ID)"));
        return;
    }
    // "sdpMid" may be missing or null, which leaves it unset; only the candidate text itself is
    // required.
    const auto mid = event.find("sdpMid");
    RtcIceCandidate candidate{requiredCallText(event, "candidate"),
                              mid != event.end() && mid->is_string() ? std::optional<QString>(api::jsonString(*mid))
                                                                     : std::nullopt,
                              callLineIndexOf(event)};
    // Candidates can arrive before the connection exists, for instance while the call still rings.
    // They are kept in order of arrival, since there is nothing to add them to yet.
    if (!s.m_peerConnection) {
        s.m_logger.warning(QStringLiteral("⚠️ [WebRTC] PeerConnection is null, storing ICE candidate for later"));
        s.m_pendingRemoteIceCandidates.push_back(std::move(candidate));
        return;
    }
    s.launch(addCandidate(std::move(candidate)), QStringLiteral("WebRTCIceCandidateHandler.addCandidate"));
}

// A failed candidate is only logged and the call goes on, because ICE can still connect through
// another one.
QCoro::Task<> WebRTCIceCandidateHandler::addCandidate(RtcIceCandidate candidate)
{
    WebRTCService &s = m_service;
    IPeerConnection *connection = s.m_peerConnection.get();
    const auto added = co_await s.m_tasks.guard(core::attempt(connection->addIceCandidate(std::move(candidate))));
    if (added)
        s.m_logger.info(QStringLiteral("🧊 [WebRTC] ICE candidate added"));
    else
        s.m_logger.warning(QStringLiteral("⚠️ [WebRTC] Failed to add ICE candidate: ") + added.describeForLog());
}

// ---- call ended -------------------------------------------------------------------------------------------------

void WebRTCCallEndedHandler::handle(const Json &event)
{
    try {
        process(event);
    } catch (const std::exception &e) {
        m_service.m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to handle call ended: ")
                                  + callHandlerFailureText(e));
    }
}

bool WebRTCCallEndedHandler::matchesCurrentCall(const Json &event) const
{
    const WebRTCService &s = m_service;
    if (!s.m_currentCallId)
        return false;
    // A call id in the event decides alone, and the users are then not compared. Without a held
    // call nothing matches, so a late notice cannot end anything.
    const auto callId = callEventText(event, "callId");
    if (callId)
        return callId == s.m_currentCallId;
    // Without a call id: a call of this user with the party of the current call.
    const auto from = callEventText(event, "fromUserId");
    const auto to = callEventText(event, "toUserId");
    // The current user must be known first: otherwise a missing user in the event would equal the
    // missing current user and pass.
    if (!s.m_currentUserId || (from != s.m_currentUserId && to != s.m_currentUserId))
        return false;
    // Picks the party that is not this user. For user "u1" in a call with "u2", an event from "u2"
    // to "u1" gives "u2" and matches, while one from "u3" to "u1" does not. If the other party is
    // missing on either side, the event is taken to match.
    const auto other = from == s.m_currentUserId ? to : from;
    return !other || !s.m_targetUserId || other == s.m_targetUserId;
}

void WebRTCCallEndedHandler::process(const Json &event)
{
    WebRTCService &s = m_service;
    // Keeps the timestamps from growing without limit; past the limit they are all dropped at
    // once. This happens before the match, so an end notice for another call triggers it too.
    if (callEventText(event, "callId") && s.m_eventTimestamps.size() > WebRTCService::kMaxEventKeys)
        s.m_eventTimestamps.clear();
    const auto reason = callEventText(event, "reason").value_or(QStringLiteral("unknown"));
    s.m_logger.info(QStringLiteral("📴 [WebRTC] Call ended event: ") + callTextOrNull(callEventText(event, "callId"))
                    + QStringLiteral(", reason: ") + reason);
    if (!matchesCurrentCall(event)) {
        s.m_logger.warning(QStringLiteral("⚠️ [WebRTC] End call notification for different call: ")
                           + callTextOrNull(callEventText(event, "callId")) + QStringLiteral(" vs ")
                           + callTextOrNull(s.m_currentCallId));
        return;
    }
    // Reached only for the current call, so the end of another call leaves the overlay on screen.
    s.removeCallOverlay();
    s.launch(s.cleanupCall(), QStringLiteral("WebRTCService.cleanupCall"));
    s.notifyCallStateChange(QStringLiteral("ended"));
}

// ---- heartbeat --------------------------------------------------------------------------------------------------

QCoro::Task<> WebRTCHeartbeatHandler::handle(Json event)
{
    // Failures are logged and swallowed, so a bad heartbeat does not reach the awaiting caller as
    // an error. Cancellation is no failure: it is not logged and is thrown again below, so that
    // the caller stops as well.
    auto done = co_await core::attempt(process(std::move(event)));
    if (!done && !done.failureAs<core::Cancelled>())
        m_service.m_logger.warning(QStringLiteral("⚠️ [WebRTC] Failed to handle heartbeat: ")
                                   + done.describeForLog());
    if (done.failureAs<core::Cancelled>())
        throw core::Cancelled();
}

QCoro::Task<> WebRTCHeartbeatHandler::process(Json event)
{
    WebRTCService &s = m_service;
    const auto callId = callEventText(event, "callId");
    const auto state = callEventText(event, "callState");
    if (callId || (state && *state != QLatin1String("idle")))
        s.m_logger.info(QStringLiteral("💓 [WebRTC] Heartbeat: callId=") + callTextOrNull(callId)
                        + QStringLiteral(", callState=") + callTextOrNull(state));
    if (!callId) {
        // Any one of these is enough, because an interrupted call may leave just a flag or a kept
        // offer behind.
        const bool tracesOfCall =
            s.m_currentCallId || s.m_isCallActive || s.m_isIncomingCall || s.m_isAnsweringCall || s.m_pendingOffer;
        // An idle heartbeat may have been sent before the backend learned of a call just placed;
        // acting on it would end that call. The grace period ends at exactly kStaleHeartbeatMs,
        // and without a placing time there is none.
        const bool beforeThePlacedCall =
            s.m_callPlacedAt && s.m_callPlacedAt->msecsTo(s.m_now()) < WebRTCService::kStaleHeartbeatMs;
        if (state == QStringLiteral("idle") && tracesOfCall && beforeThePlacedCall) {
            s.m_logger.fine(QStringLiteral("💓 [WebRTC] Idle heartbeat may predate the placed call; call kept"));
        } else if (state == QStringLiteral("idle") && tracesOfCall) {
            s.m_logger.warning(
                QStringLiteral("⚠️ [WebRTC] Backend state is idle, clearing local state to sync with backend."));
            // Copied before the await, because the state can change during the clean-up and the
            // event must still name the call that ended.
            const auto heldCallId = s.m_currentCallId;
            co_await s.m_tasks.guard(s.cleanupCall());
            Json change = Json::object();
            change["state"] = "call_ended";
            change["callId"] = heldCallId ? Json(heldCallId->toStdString()) : Json(nullptr);
            change["userId"] = s.m_currentUserId ? Json(s.m_currentUserId->toStdString()) : Json(nullptr);
            change["reason"] = "heartbeat_idle";
            s.emitWebRTCStateChange(change);
        }
    } else if (state != QStringLiteral("incoming")) {
        // The backend already counts the ringing call as active, so the flags follow. This comes
        // before the id check, which relies on m_isCallActive: with no id held, an "active"
        // heartbeat sets the flag here and its id is then adopted below.
        if (state == QStringLiteral("active") && s.m_isIncomingCall) {
            s.m_isIncomingCall = false;
            s.m_isCallActive = true;
        }
        if (!s.m_currentCallId && s.m_isCallActive) {
            // The id is set before the flush, so the candidates held back go out for a call that
            // has one.
            s.m_currentCallId = callId;
            co_await s.flushPendingIceCandidates();
        } else if (s.m_currentCallId != callId) {
            s.m_logger.warning(QStringLiteral("⚠️ [WebRTC] Call ID mismatch: local=")
                               + callTextOrNull(s.m_currentCallId) + QStringLiteral(", heartbeat=") + *callId);
        }
    }
    checkConsistency();
}

// Reports contradictions in the log and repairs nothing. The two warnings exclude each other,
// since one needs a missing call id and the other a held one.
void WebRTCHeartbeatHandler::checkConsistency()
{
    const WebRTCService &s = m_service;
    const QString flags = QStringLiteral("isIncomingCall=") + (s.m_isIncomingCall ? u"true"_qs : u"false"_qs)
                          + QStringLiteral(", isAnsweringCall=") + (s.m_isAnsweringCall ? u"true"_qs : u"false"_qs);
    if (s.m_pendingOffer && !s.m_currentCallId) {
        s.m_logger.warning(QStringLiteral("⚠️ [WebRTC] Local state exists but no callId from backend"));
        s.m_logger.info(flags);
    }
    // This can also appear in a normal call: after the initiated event the id is held while the
    // offer is still on its way, and a heartbeat in between logs it.
    if (s.m_currentCallId && !s.m_pendingOffer && !s.m_isCallActive) {
        s.m_logger.warning(QStringLiteral("⚠️ [WebRTC] Backend has callId but no local offer and not active"));
        s.m_logger.info(flags);
    }
    s.m_logger.fine(QStringLiteral("📊 [WebRTC] Call state: ") + s.stateSummary());
}

} // namespace porlu::features::call
