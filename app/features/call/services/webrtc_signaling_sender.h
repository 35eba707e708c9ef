#pragma once

#include "features/call/services/rtc_engine.h"

#include <QCoroTask>

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::api {
class WebrtcApi;
}

namespace porlu::core {
class Logger;
}

namespace porlu::features::call {

// The outbound half of the call signalling: offer, answer, ICE candidates and hang-up as REST posts.
// User ids are kept as decimal text and sent as JSON integers; one that does not parse fails before any
// request is made.
class WebRTCSignalingSender
{
public:
    using Clock = std::function<QDateTime()>;

    WebRTCSignalingSender(api::WebrtcApi &api, core::Logger &log, Clock now);

    // The new call's id, or none when the server gave none.
    QCoro::Task<std::optional<QString>> sendOffer(std::optional<QString> currentUserId, RtcSessionDescription offer,
                                                  QString targetUserId);
    // `stateSummary` is logged when the call id is missing.
    QCoro::Task<> sendAnswer(bool accepted, std::optional<RtcSessionDescription> answer, std::optional<QString> callId,
                             std::optional<QString> currentUserId, QString stateSummary,
                             std::optional<QString> targetUserId);
    // Without a call id the candidate goes to `queue` and nothing is posted.
    QCoro::Task<> sendIceCandidate(RtcIceCandidate candidate, std::optional<QString> callId,
                                   std::optional<QString> currentUserId,
                                   std::function<void(const RtcIceCandidate &)> queue,
                                   std::optional<QString> targetUserId);
    // Never fails: the caller goes on to clean up whatever the server said.
    QCoro::Task<> sendEndCallNotification(std::optional<qint64> durationMs, std::optional<QString> callId,
                                          std::optional<QString> currentUserId, std::optional<QString> targetUserId);
    void updateCallStatus();

private:
    QCoro::Task<std::optional<QString>> postOffer(std::optional<QString> currentUserId, RtcSessionDescription offer,
                                                  QString targetUserId);
    QCoro::Task<> postAnswer(bool accepted, std::optional<RtcSessionDescription> answer, QString callId,
                             std::optional<QString> currentUserId, std::optional<QString> targetUserId);
    QCoro::Task<> postIceCandidate(RtcIceCandidate candidate, QString callId, std::optional<QString> currentUserId,
                                   std::optional<QString> targetUserId);
    QCoro::Task<> postHangup(std::optional<qint64> durationMs, std::optional<QString> callId,
                             std::optional<QString> currentUserId, std::optional<QString> targetUserId);
    static void logSendFailure(core::Logger &log, const QString &what, const std::exception_ptr &failure);

    api::WebrtcApi &m_api;
    core::Logger &m_log;
    Clock m_now;
};

// A user id as the server takes it; throws std::invalid_argument for text that is not a decimal integer.
qint64 parseCallUserId(const QString &text);

} // namespace porlu::features::call
