#include "features/call/call_feature.h"

#include "features/call/services/rtc_engine.h"
#include "features/call/services/webrtc_service.h"
#include "features/call/services/webrtc_sse_handler.h"

#include "core/di/service_locator.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_handler_context.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/webrtc_api.h"

#include <stdexcept>

namespace porlu::features::call {

using namespace core;

void registerCall(ServiceLocator &locator, PageRegistry &)
{
    locator.registerLazySingleton<IWebRTCService>([&locator]() -> std::unique_ptr<IWebRTCService> {
        // Without a media engine the program runs without calls; the callers log this and go on.
        IRtcEngine *engine = locator.tryGet<IRtcEngine>();
        if (!engine)
            throw std::runtime_error("No media engine for calls is registered");
        SseService &sse = locator.get<SseService>();
        CallEventSource events{[&sse]() { return sse.isConnected(); },
                               [&sse](const QString &type) { return sse.getEventStream(type); }};
        return std::make_unique<WebRTCService>(WebRTCServiceParts{.engine = *engine,
                                                                  .api = locator.get<api::WebrtcApi>(),
                                                                  .bus = locator.get<GlobalEventBus>(),
                                                                  .events = std::move(events),
                                                                  .now = {},
                                                                  .timers = KitClock::system()});
    });
    locator.registerLazyReference<ICallEngineLink>(
        [&locator]() -> ICallEngineLink & { return locator.get<IWebRTCService>(); });
    addHandlerTableBuilder([](SseHandlerContext &context) { return WebRTCSseHandler(context).handlers(); });
}

} // namespace porlu::features::call
