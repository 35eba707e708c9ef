/*
 * Builds the outgoing call-signalling messages and posts them through the REST API. Each send
 * method wraps a private post coroutine: the post checks the ids, fills the request body and
 * awaits the API, while the wrapper catches what was thrown, logs it and decides what the caller
 * sees. Offer, answer and candidate failures are rethrown; a hang-up failure ends in the log. No
 * call state is kept here, so ids arrive with each call, and the members (API, logger, clock) are
 * used only before the first suspension.
 */
#include "features/call/services/webrtc_signaling_sender.h"

#include "core/utils/logger_config.h"

#include "porlu/api/api/webrtc_api.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include <stdexcept>

namespace porlu::features::call {

namespace {

// The clock's reading goes out in UTC, so the device's time zone does not change the moment sent:
// 10:00 at +02:00 becomes 08:00 UTC.
api::WireDateTime sendingTime(const WebRTCSignalingSender::Clock &now)
{
    return api::WireDateTime::fromQDateTime(now()).toUtc();
}

// Rethrows the stored exception only to sort it by type, so the pointer must not be null. The
// catch clauses run from narrow to wide: std::invalid_argument is a std::exception and would be
// reported as the general kind if that clause came first. A malformed user id thus reads
// "ArgumentError", a missing one "Exception".
QString failureKind(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const api::ApiException &) {
        return QStringLiteral("ApiException");
    } catch (const std::invalid_argument &) {
        return QStringLiteral("ArgumentError");
    } catch (const std::exception &) {
        return QStringLiteral("Exception");
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

} // namespace

qint64 parseCallUserId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok, 10);
    // toLongLong skips surrounding whitespace, so the trimmed comparison is what refuses " 42".
    // Empty text, "0x2A" and numbers beyond 64 bits already leave ok false, while "-7" passes. The
    // message quotes at most 40 characters of the text.
    if (!ok || text.trimmed() != text)
        throw std::invalid_argument("User id is not an integer: " + text.left(40).toStdString());
    return id;
}

WebRTCSignalingSender::WebRTCSignalingSender(api::WebrtcApi &api, core::Logger &log, Clock now)
    : m_api(api)
    , m_log(log)
    , m_now(std::move(now))
{}

// Static, with the logger passed in, because it runs after an await, when the sender may already
// be destroyed.
void WebRTCSignalingSender::logSendFailure(core::Logger &log, const QString &what, const std::exception_ptr &failure)
{
    log.severe(QStringLiteral("❌ [WebRTC] Failed to send ") + what + QStringLiteral(": ")
               + api::describeFailureForLog(failure) + QStringLiteral(" (") + failureKind(failure) + QLatin1Char(')'));
}

QCoro::Task<std::optional<QString>> WebRTCSignalingSender::sendOffer(std::optional<QString> currentUserId,
                                                                     RtcSessionDescription offer, QString targetUserId)
{
    // Nothing after an await touches this sender: a post may finish after the engine is gone.
    core::Logger &log = m_log;
    std::exception_ptr failure;
    try {
        // Failures inside postOffer, its id checks included, surface at this co_await, so one
        // catch covers both bad arguments and a failed request.
        co_return co_await postOffer(std::move(currentUserId), std::move(offer), std::move(targetUserId));
    } catch (...) {
        failure = std::current_exception();
    }
    logSendFailure(log, QStringLiteral("offer"), failure);
    // The same exception goes on to the caller, which therefore has to handle it although it is
    // already logged.
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<QString>> WebRTCSignalingSender::postOffer(std::optional<QString> currentUserId,
                                                                     RtcSessionDescription offer, QString targetUserId)
{
    // A missing id is refused before the body is built, since the dereference below needs a value.
    if (!currentUserId)
        throw std::runtime_error("Current user ID is null");
    // Calls are offered as audio only: the call type and both media flags are fixed here and must
    // agree with each other.
    api::WebRTCOfferDto body{.fromUserId = parseCallUserId(*currentUserId),
                             .toUserId = parseCallUserId(targetUserId),
                             .sdp = offer.sdp,
                             .type = std::nullopt,
                             .timestamp = sendingTime(m_now),
                             .callType = api::WebRTCOfferDtoCallTypeEnum::audio,
                             .audioEnabled = true,
                             .videoEnabled = false};
    // Taken before the await so that the lines handling the reply need only locals.
    core::Logger &log = m_log;
    const auto reply = co_await m_api.sendOffer(std::move(body));
    if (!reply) {
        log.warning(QStringLiteral("⚠️ [WebRTC] No call ID in response"));
        co_return std::nullopt;
    }
    // A reply without a success field counts as a failure. A refusal by the server is not thrown:
    // the caller gets no id and has to test for that, apart from catching exceptions.
    if (reply->success.value_or(false))
        co_return reply->callId;
    log.severe(QStringLiteral("❌ [WebRTC] Backend error: ") + reply->message.value_or(QStringLiteral("Unknown error")));
    co_return std::nullopt;
}

QCoro::Task<> WebRTCSignalingSender::sendAnswer(bool accepted, std::optional<RtcSessionDescription> answer,
                                                std::optional<QString> callId, std::optional<QString> currentUserId,
                                                QString stateSummary, std::optional<QString> targetUserId)
{
    core::Logger &log = m_log;
    std::exception_ptr failure;
    try {
        // A missing call id is thrown inside the try, so it passes through the same logging and
        // rethrow as a failed post. The state summary is written first, as a separate entry, and
        // only when there is one.
        if (!callId) {
            m_log.severe(QStringLiteral("❌ [WebRTC] Call ID is null when sending answer"));
            if (!stateSummary.isEmpty())
                m_log.severe(QStringLiteral("📊 [WebRTC] Current state: ") + stateSummary);
            throw std::runtime_error("Call ID is null - cannot send answer");
        }
        co_await postAnswer(accepted, std::move(answer), *callId, std::move(currentUserId), std::move(targetUserId));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    logSendFailure(log, QStringLiteral("answer"), failure);
    std::rethrow_exception(failure);
}

// Needs both user ids, for an acceptance and a rejection alike. The session description is
// optional: without one the sdp goes out as an empty string and `accepted` alone carries the
// decision.
QCoro::Task<> WebRTCSignalingSender::postAnswer(bool accepted, std::optional<RtcSessionDescription> answer,
                                                QString callId, std::optional<QString> currentUserId,
                                                std::optional<QString> targetUserId)
{
    if (!currentUserId)
        throw std::runtime_error("Current user ID is null");
    if (!targetUserId)
        throw std::runtime_error("Target user ID is null");
    api::WebRTCAnswerDto body{.callId = callId,
                              .fromUserId = parseCallUserId(*currentUserId),
                              .toUserId = parseCallUserId(*targetUserId),
                              .sdp = answer ? answer->sdp : QString(),
                              .type = std::nullopt,
                              .timestamp = sendingTime(m_now),
                              .accepted = accepted};
    co_await m_api.sendAnswer(std::move(body));
}

QCoro::Task<> WebRTCSignalingSender::sendIceCandidate(RtcIceCandidate candidate, std::optional<QString> callId,
                                                      std::optional<QString> currentUserId,
                                                      std::function<void(const RtcIceCandidate &)> queue,
                                                      std::optional<QString> targetUserId)
{
    // This is no failure: the task ends normally after handing the candidate to the caller, who
    // must send it again once the call id is known. With an empty `queue` function the candidate
    // is only logged about, not kept.
    if (!callId) {
        m_log.info(QStringLiteral("🔄 [WebRTC] Call ID is null, storing ICE candidate for later sending"));
        if (queue)
            queue(candidate);
        co_return;
    }
    core::Logger &log = m_log;
    std::exception_ptr failure;
    try {
        co_await postIceCandidate(std::move(candidate), *callId, std::move(currentUserId), std::move(targetUserId));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    logSendFailure(log, QStringLiteral("ICE candidate"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<> WebRTCSignalingSender::postIceCandidate(RtcIceCandidate candidate, QString callId,
                                                      std::optional<QString> currentUserId,
                                                      std::optional<QString> targetUserId)
{
    if (!currentUserId)
        throw std::runtime_error("Current user ID is null");
    if (!targetUserId)
        throw std::runtime_error("Target user ID is null");
    // An empty candidate text is refused here and reaches the caller as an exception, so it must
    // be filtered out earlier if it is not meant as an error.
    if (candidate.candidate.isEmpty())
        throw std::runtime_error("ICE candidate is null");
    // The media line index is widened to the 64-bit integer of the body; index 0 is a real value
    // and is sent, while an absent index stays absent.
    api::WebRTCIceCandidateDto body{
        .callId = callId,
        .fromUserId = parseCallUserId(*currentUserId),
        .toUserId = parseCallUserId(*targetUserId),
        .candidate = candidate.candidate,
        .sdpMid = candidate.sdpMid,
        .sdpMLineIndex = candidate.sdpMLineIndex ? std::optional<qint64>(*candidate.sdpMLineIndex) : std::nullopt,
        .type = std::nullopt,
        .timestamp = sendingTime(m_now)};
    co_await m_api.sendIceCandidate(std::move(body));
}

QCoro::Task<> WebRTCSignalingSender::sendEndCallNotification(std::optional<qint64> durationMs,
                                                             std::optional<QString> callId,
                                                             std::optional<QString> currentUserId,
                                                             std::optional<QString> targetUserId)
{
    core::Logger &log = m_log;
    std::exception_ptr failure;
    try {
        co_await postHangup(durationMs, std::move(callId), std::move(currentUserId), std::move(targetUserId));
        co_return;
    } catch (...) {
        // The exception is kept for the log line only and is not rethrown, which lets clean-up
        // after a call continue when ids are missing or the network is down.
        failure = std::current_exception();
    }
    log.severe(QStringLiteral("❌ [WebRTC] Failed to send hangup call notification: ")
               + api::describeFailureForLog(failure));
}

QCoro::Task<> WebRTCSignalingSender::postHangup(std::optional<qint64> durationMs, std::optional<QString> callId,
                                                std::optional<QString> currentUserId,
                                                std::optional<QString> targetUserId)
{
    // These checks throw like those of the other posts, but sendEndCallNotification turns them
    // into a log entry. The call id and the current user's id only have to be present; the body
    // carries the target user. Its timestamp is milliseconds since the epoch, not the date-time
    // value the other messages use.
    if (!callId)
        throw std::runtime_error("Call ID is null");
    if (!currentUserId)
        throw std::runtime_error("Current user ID is null");
    if (!targetUserId)
        throw std::runtime_error("Target user ID is null");
    // The hang-up names no call: the server finds it by the two users.
    api::WebRTCHangupDto body{.toUserId = parseCallUserId(*targetUserId),
                              .reason = api::WebRTCHangupDtoReasonEnum::user_hangup,
                              .timestamp = m_now().toMSecsSinceEpoch(),
                              .duration = durationMs};
    core::Logger &log = m_log;
    const auto reply = co_await m_api.hangupCall(std::move(body));
    // No reply, no success field and an explicit false all end in the warning below, and the task
    // still completes normally.
    if (reply && reply->success.value_or(false)) {
        log.info(QStringLiteral("✅ [WebRTC] Hangup call notification sent: ") + reply->message.value_or(QString()));
        co_return;
    }
    log.warning(QStringLiteral("⚠️ [WebRTC] Hangup call response indicates failure: ")
                + (reply ? reply->message.value_or(QString()) : QString()));
}

// Writes a log line and changes no state.
void WebRTCSignalingSender::updateCallStatus()
{
    m_log.info(QStringLiteral("Call status updated: ended (handled via SSE events)"));
}

} // namespace porlu::features::call
