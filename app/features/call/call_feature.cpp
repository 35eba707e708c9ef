/*
 * Wires the call feature into the service locator as a chain of lazy factories: engine, call
 * service, manager, then the link to the live-event stream. Construction waits until a service is
 * first asked for, so a missing engine surfaces there as an exception. callServiceOrNull() turns
 * that exception into a null service for the call page and the incoming-call card. The factories
 * and callbacks capture the locator by reference, so it must outlive them.
 */
#include "features/call/call_feature.h"

#include "features/call/presentation/call_page.h"
#include "features/call/presentation/incoming_call_overlay.h"
#include "features/call/presentation/webrtc_manager.h"

#include "features/call/services/call_media_startup.h"
#include "features/call/services/rtc_engine.h"
#include "features/call/services/webrtc_media.h"
#include "features/call/services/webrtc_service.h"
#include "features/call/services/webrtc_sse_handler.h"

#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/services/call/call_manager.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_handler_context.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_clock.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/webrtc_api.h"
#include "porlu/config/call_settings.h"

#include <stdexcept>

namespace porlu::features::call {

using namespace core;

namespace {

template<class T>
T *callServiceOrNull(ServiceLocator &locator)
{
    // A registration whose construction fails counts as none: the program goes on without calls.
    try {
        return locator.tryGet<T>();
    } catch (const std::exception &e) {
        LoggerConfig::getLogger(u"WebRTCManager"_qs).warning(u"Calls are not available: "_qs + logTextOf(e));
        return nullptr;
    }
}

QWidget *makeCallPage(ServiceLocator &locator, AppRouter &router, quint64 entryId, CallPartner partner, QWidget *parent)
{
    // The cast gives null both when there is no manager and when the registered one is another
    // class than WebRTCManager; CallPage then shows the failed state. The bus is fetched without
    // the guard, so a failure there is thrown to the caller.
    return new CallPage(router, entryId,
                        CallPageServices{
                            .manager = dynamic_cast<WebRTCManager *>(callServiceOrNull<IWebRTCManager>(locator)),
                            .bus = locator.get<GlobalEventBus>(),
                            .auth = callServiceOrNull<IAuthService>(locator),
                            .clock = KitClock::system(),
                        },
                        std::move(partner), parent);
}

QCoro::Task<> openCallPageOnRoot(ServiceLocator *locator, CallPartner partner)
{
    // Unlike the page, this path cannot go on without a manager, so the null is turned back into
    // an exception for whoever awaits the task.
    IWebRTCManager *manager = callServiceOrNull<IWebRTCManager>(*locator);
    if (!manager)
        throw std::runtime_error("No call manager");
    co_await manager->openCallPage(locator->get<AppRouter>(), std::move(partner));
}

QCoro::Task<std::optional<qint64>> signedInCallUser(ServiceLocator *locator)
{
    // Missing preferences give an empty id rather than an error.
    UserPreferences *preferences = callServiceOrNull<UserPreferences>(*locator);
    if (!preferences)
        co_return std::nullopt;
    co_return co_await preferences->getUserId();
}

// The incoming-call card, owned by the engine it serves.
void installCallOverlay(ServiceLocator &locator, WebRTCService &service)
{
    // The callbacks look services up at the moment they run. This matters for the manager: its
    // factory asks for IWebRTCService, which is still being built when the card is installed, so
    // fetching the manager here would go round in a circle.
    auto *overlay = new IncomingCallOverlayController(
        IncomingCallOverlayParts{
            .logger = LoggerConfig::getLogger(QStringLiteral("WebRTCService")),
            .signedInUser = [&locator]() { return signedInCallUser(&locator); },
            .answerCallAction = [service = &service](bool accepted) { return service->answerCall(accepted); },
            .callers = [&locator]() { return callServiceOrNull<ICallerDirectory>(locator); },
            .rootWindow = []() { return qobject_cast<QWidget *>(AppRouter::globalNavigatorKey().data()); },
            .openCallPage =
                [&locator](CallPartner partner) { return openCallPageOnRoot(&locator, std::move(partner)); },
        },
        &service);
    service.setCallOverlay(overlay);
}

} // namespace

void registerCall(ServiceLocator &locator, PageRegistry &)
{
    // GStreamer's engine unless one is registered already (tests bring their own). It lives in a module of its
    // own, loaded on first use; without it, or without webrtcbin, the engine's factory throws and the program
    // carries on without calls.
    if (!locator.isRegistered<IRtcEngine>()) {
        if (!locator.isRegistered<RtcMediaModuleLoader>())
            locator.registerLazySingleton<RtcMediaModuleLoader>(
                []() { return std::make_unique<RtcMediaModuleLoader>(RtcMediaModuleLoader::programFolders()); });
        // GStreamer's plugin registry can take seconds to load: it starts on a worker thread when the media
        // start-up is first asked (the program asks right after its first frame), long before a call needs it.
        locator.registerLazySingleton<ICallMediaStartup>(
            [&locator]() { return std::make_unique<ModuleCallMediaStartup>(locator.get<RtcMediaModuleLoader>()); });
        locator.registerLazySingleton<IRtcEngine>([&locator]() -> std::unique_ptr<IRtcEngine> {
            RtcMediaModuleLoader &loader = locator.get<RtcMediaModuleLoader>();
            IRtcMediaModule *module = loader.module();
            // A null module becomes an exception carrying the loader's reason, which ends up in
            // the log line of callServiceOrNull().
            if (!module)
                throw std::runtime_error("The media engine's module could not be loaded: "
                                         + loader.failure().toStdString());
            return module->createEngine(RtcEngineOptions{.audioSource = config::CallSettings::audioSource(),
                                                         .audioSink = config::CallSettings::audioSink(),
                                                         .loopbackOnly = config::CallSettings::loopbackOnly(),
                                                         .voiceProcessing = true});
        });
    }
    // The check lets an earlier registration stand; the call service and the manager below are
    // registered without one.
    if (!locator.isRegistered<WebRTCPermissionManager>())
        locator.registerLazySingleton<WebRTCPermissionManager>(
            []() { return std::make_unique<WebRTCPermissionManager>(); });
    locator.registerLazySingleton<IWebRTCService>([&locator]() -> std::unique_ptr<IWebRTCService> {
        // Without a media engine the program runs without calls; the callers log this and go on.
        IRtcEngine *engine = nullptr;
        try {
            engine = locator.tryGet<IRtcEngine>();
        } catch (const std::exception &e) {
            // Puts the cause behind a fixed opening, giving for example "No media engine for calls
            // is registered: The media engine's module could not be loaded: ..." with the loader's
            // reason last.
            throw std::runtime_error(std::string("No media engine for calls is registered: ") + e.what());
        }
        // A null engine can also come back without an exception; the service needs a reference, so
        // null is stopped here.
        if (!engine)
            throw std::runtime_error("No media engine for calls is registered");
        SseService &sse = locator.get<SseService>();
        // The two callbacks hold the stream service by reference, so SseService has to outlive the
        // call service.
        CallEventSource events{[&sse]() { return sse.isConnected(); },
                               [&sse](const QString &type) { return sse.getEventStream(type); }};
        auto service =
            std::make_unique<WebRTCService>(WebRTCServiceParts{.engine = *engine,
                                                               .api = locator.get<api::WebrtcApi>(),
                                                               .bus = locator.get<GlobalEventBus>(),
                                                               .events = std::move(events),
                                                               .now = {},
                                                               .timers = KitClock::system(),
                                                               .permissions = &locator.get<WebRTCPermissionManager>()});
        // Done while the pointer still has the concrete type: installCallOverlay() takes a
        // WebRTCService, and the return turns it into the interface.
        installCallOverlay(locator, *service);
        return service;
    });
    // No engine, no manager: a conversation then shows its failure notice and no card rings.
    locator.registerLazySingleton<IWebRTCManager>([&locator]() -> std::unique_ptr<IWebRTCManager> {
        IWebRTCService &engine = locator.get<IWebRTCService>();
        SseService &sse = locator.get<SseService>();
        return std::make_unique<WebRTCManager>(WebRTCManagerParts{
            .engine = engine,
            .stream = {.isConnected = [&sse]() { return sse.isConnected(); },
                       .connect = [&sse](QString userId) { return sse.connect(std::move(userId)); }},
            .clock = KitClock::system(),
            .callPage = [&locator](AppRouter &router, quint64 entryId, CallPartner partner, QWidget *parent) {
                return makeCallPage(locator, router, entryId, std::move(partner), parent);
            }});
    });
    // Has to follow the engine block, which may have just registered ICallMediaStartup. With a
    // start-up service the link is built around it; otherwise the link is the call service itself,
    // resolved when asked for.
    if (locator.isRegistered<ICallMediaStartup>()) {
        // The stream opens right after sign-in, while GStreamer may still be starting.
        locator.registerLazySingleton<ICallEngineLink>([&locator]() -> std::unique_ptr<ICallEngineLink> {
            return std::make_unique<CallEngineLinkAfterStart>(
                [&locator]() -> ICallEngineLink & { return locator.get<IWebRTCService>(); },
                &locator.get<ICallMediaStartup>());
        });
    } else {
        locator.registerLazyReference<ICallEngineLink>(
            [&locator]() -> ICallEngineLink & { return locator.get<IWebRTCService>(); });
    }
    // Adds a builder, not handlers: the call events' entries are made from whatever context the
    // table is built with.
    addHandlerTableBuilder([](SseHandlerContext &context) { return WebRTCSseHandler(context).handlers(); });
}

} // namespace porlu::features::call
