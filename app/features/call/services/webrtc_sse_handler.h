#pragma once

#include "core/services/sse/sse_event_handler.h"

namespace porlu::core {
class SseHandlerContext;
}

namespace porlu::features::call {

// The call events' entries in the live-event handler table: each logs and counts its event. The engine
// itself hears them from the bus, which the event stream feeds after these handlers ran.
class WebRTCSseHandler
{
public:
    explicit WebRTCSseHandler(core::SseHandlerContext &provider)
        : m_provider(provider)
    {}

    // A new table on each call, seven entries in a fixed order.
    core::SseHandlerTable handlers() const;

private:
    static void handleEvent(core::SseHandlerContext &provider, const QString &type, const QString &label,
                            const api::Json &payload);

    core::SseHandlerContext &m_provider;
};

} // namespace porlu::features::call
