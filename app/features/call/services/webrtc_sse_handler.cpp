/*
 * Builds the table that links the call event types to their handlers. Each closure carries the
 * provider, the event's wire text and a log label, and passes them with the payload to one shared
 * static routine. That routine logs the event, forwards its type and counts it, all through the
 * provider, so a table stays usable after the handler object is gone but not after the provider.
 */
#include "features/call/services/webrtc_sse_handler.h"

#include "core/services/sse/sse_handler_context.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/json.h"

namespace porlu::features::call {

core::SseHandlerTable WebRTCSseHandler::handlers() const
{
    struct Entry {
        api::SSEEventRequestEventTypeEnum::Value type;
        const char *label;
    };
    // The order here is the order of the table. The label is used in log text only; the event type
    // decides what is handled.
    static const Entry kEntries[] = {
        {api::SSEEventRequestEventTypeEnum::WEBRTC_OFFER, "Offer"},
        {api::SSEEventRequestEventTypeEnum::WEBRTC_ANSWER, "Answer"},
        {api::SSEEventRequestEventTypeEnum::WEBRTC_ICE_CANDIDATE, "ICE Candidate"},
        {api::SSEEventRequestEventTypeEnum::WEBRTC_CALL_INITIATED, "Call Initiated"},
        {api::SSEEventRequestEventTypeEnum::WEBRTC_CALL_ACCEPTED, "Call Accepted"},
        {api::SSEEventRequestEventTypeEnum::WEBRTC_CALL_REJECTED, "Call Rejected"},
        {api::SSEEventRequestEventTypeEnum::WEBRTC_CALL_ENDED, "Call Ended"},
    };
    core::SseHandlerTable table;
    for (const Entry &entry : kEntries) {
        const core::SseEventType type(entry.type);
        // Worked out once per table and captured by value, so the closure does not depend on the
        // loop's locals.
        const QString typeText = type.wireText();
        const QString label = QString::fromLatin1(entry.label);
        // The provider outlives its table; this handler object does not.
        core::SseHandlerContext *provider = &m_provider;
        table.emplace_back(type, [provider, typeText, label](const api::Json &payload) {
            handleEvent(*provider, typeText, label, payload);
        });
    }
    return table;
}

// Only the event type is forwarded; the payload is used for a shortened log preview.
void WebRTCSseHandler::handleEvent(core::SseHandlerContext &provider, const QString &type, const QString &label,
                                   const api::Json &payload)
{
    core::Logger &log = provider.logger();
    try {
        log.info(QStringLiteral("📞 [SseProvider] WebRTC ") + label + QStringLiteral(" received: ")
                 + core::logPreview(QString::fromStdString(api::dumpJson(payload))));
        // Forwarding comes before counting, so an event whose forwarding throws is not counted.
        provider.forwardToWebRTCService(type);
        provider.incrementEventCount(type);
        log.info(QStringLiteral("✅ [SseProvider] WebRTC ") + label + QStringLiteral(" forwarded successfully"));
    } catch (const std::exception &e) {
        log.severe(QStringLiteral("Failed to handle WebRTC ") + label + QStringLiteral(": ") + logTextOf(e),
                   logTextOf(e), api::captureStackTrace());
    }
}

} // namespace porlu::features::call
