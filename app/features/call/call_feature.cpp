#include "features/call/call_feature.h"

#include "features/call/services/gst_rtc_engine.h"
#include "features/call/services/rtc_engine.h"
#include "features/call/services/webrtc_media.h"
#include "features/call/services/webrtc_service.h"
#include "features/call/services/webrtc_sse_handler.h"

#include "core/di/service_locator.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_handler_context.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/webrtc_api.h"
#include "porlu/config/call_settings.h"

#include <stdexcept>

namespace porlu::features::call {

using namespace core;

void registerCall(ServiceLocator &locator, PageRegistry &)
{
    // GStreamer's engine unless one is registered already (tests bring their own). Without webrtcbin its
    // factory throws and the program carries on without calls.
    if (!locator.isRegistered<IRtcEngine>()) {
        locator.registerLazySingleton<IRtcEngine>([]() -> std::unique_ptr<IRtcEngine> {
            return std::make_unique<GstRtcEngine>(
                GstRtcEngine::Options{.audioSource = config::CallSettings::audioSource(),
                                      .audioSink = config::CallSettings::audioSink(),
                                      .loopbackOnly = config::CallSettings::loopbackOnly(),
                                      .voiceProcessing = true});
        });
    }
    if (!locator.isRegistered<WebRTCPermissionManager>())
        locator.registerLazySingleton<WebRTCPermissionManager>(
            []() { return std::make_unique<WebRTCPermissionManager>(); });
    locator.registerLazySingleton<IWebRTCService>([&locator]() -> std::unique_ptr<IWebRTCService> {
        // Without a media engine the program runs without calls; the callers log this and go on.
        IRtcEngine *engine = nullptr;
        try {
            engine = locator.tryGet<IRtcEngine>();
        } catch (const std::exception &e) {
            throw std::runtime_error(std::string("No media engine for calls is registered: ") + e.what());
        }
        if (!engine)
            throw std::runtime_error("No media engine for calls is registered");
        SseService &sse = locator.get<SseService>();
        CallEventSource events{[&sse]() { return sse.isConnected(); },
                               [&sse](const QString &type) { return sse.getEventStream(type); }};
        return std::make_unique<WebRTCService>(
            WebRTCServiceParts{.engine = *engine,
                               .api = locator.get<api::WebrtcApi>(),
                               .bus = locator.get<GlobalEventBus>(),
                               .events = std::move(events),
                               .now = {},
                               .timers = KitClock::system(),
                               .permissions = &locator.get<WebRTCPermissionManager>()});
    });
    locator.registerLazyReference<ICallEngineLink>(
        [&locator]() -> ICallEngineLink & { return locator.get<IWebRTCService>(); });
    addHandlerTableBuilder([](SseHandlerContext &context) { return WebRTCSseHandler(context).handlers(); });
}

} // namespace porlu::features::call
