/*
 * Puts the event stream, chat, unread counts, error upload and service-runtime objects into the
 * locator and ties them together with lookups that run late. Some types are process-wide instances
 * the locator merely refers to; others are singletons built on first request. SseService is the
 * centre: the provider, the unread manager, the detector and the connection manager are built over
 * it, while the coordinator and the start-up steps receive callables that resolve it when invoked.
 * Those callables capture the locator by reference, so it must outlive whatever keeps them.
 */
#include "program/register_live_events.h"

#include "porlu/config/app_settings.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/stream_authorization_recovery.h"
#include "core/di/service_locator.h"
#include "core/error/error_log_upload_service.h"
#include "core/error/global_error_interceptor.h"
#include "core/error/unified_403_handler.h"
#include "core/services/device_id_service.h"
#include "core/services/runtime/global_service_manager.h"
#include "core/services/sse/chat_sse_service.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_notification.h"
#include "core/services/sse/sse_provider.h"
#include "core/services/sse/sse_service.h"
#include "core/services/sse/sse_stats_service.h"
#include "core/services/token_refresh_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/chat_api.h"
#include "porlu/api/api_client.h"
#include "porlu/config/app_settings.h"

namespace porlu::core {

namespace {

// Asked when the step runs: what it finds may register itself after the live-event services.
template<class T>
Lookup<T> lookupIn(ServiceLocator &locator)
{
    // The result is nullptr for a type that is not registered, so whoever calls the lookup must
    // test it; builtBy is the counterpart for types that have to exist.
    return [&locator]() { return locator.tryGet<T>(); };
}

// For required services. Passing this callable instead of a reference postpones construction until
// the receiver calls it.
template<class T>
std::function<T &()> builtBy(ServiceLocator &locator)
{
    return [&locator]() -> T & { return locator.get<T>(); };
}

GlobalServiceSteps globalServiceSteps(ServiceLocator &locator)
{
    GlobalServiceSteps steps;
    // The links are made anew whenever the step runs, so a start after stopSseModule does not
    // depend on links from the earlier start.
    steps.startSseModule = [&locator]() { return SseModule::initialize(sseModuleLinks(locator)); };
    steps.stopSseModule = []() { SseModule::dispose(); };
    steps.avatar = lookupIn<GlobalAvatarHooks>(locator);
    // This step uses get, so it builds ChatUnreadStateManager if nothing has asked for it yet, and
    // with it the SseService its factory needs.
    steps.startUnreadSync = [&locator]() {
        return UnreadMessageSyncService::instance().initialize(locator.get<ChatUnreadStateManager>(),
                                                               locator.get<UserPreferences>());
    };
    return steps;
}

} // namespace

void registerSseModule(ServiceLocator &locator)
{
    // The factory returns a reference rather than a unique_ptr: the instance belongs to its own
    // class, and the locator takes no ownership of it.
    locator.registerLazyReference<SseEventHandler>(
        []() -> SseEventHandler & { return SseEventHandlerFactory::instance(); });
    locator.registerLazyReference<SseNotificationState>(
        []() -> SseNotificationState & { return SseNotificationState::instance(); });
    // The fallback is a function-local static, so it stays valid after the factory returns. The
    // choice is made when ChatSseService is built: a ChatApi registered later does not replace the
    // fallback in that object.
    locator.registerLazySingleton<ChatSseService>([&locator]() {
        // The messaging registration's ChatApi when there is one, else one over the shared REST client.
        static api::ChatApi fallback(api::ApiClient::defaultApiClient());
        api::ChatApi *chatApi = locator.tryGet<api::ChatApi>();
        return std::make_unique<ChatSseService>(chatApi ? *chatApi : fallback, &locator.get<SseNotificationState>());
    });
    // The stream, the chat service and the notification state are resolved here, but the profile
    // refresher and the sign-in service go in as lookups, since they may be registered later;
    // registerSessionAdapters, for one, adds IProfileRefresher once AuthService is present.
    locator.registerLazySingleton<SseProvider>([&locator]() {
        return std::make_unique<SseProvider>(
            locator.get<ChatSseService>(), locator.get<SseService>(), locator.get<SseNotificationState>(),
            SseStatsService::instance(),
            SseProfileLinks{lookupIn<IProfileRefresher>(locator), lookupIn<IAuthService>(locator)});
    });
}

SseModuleLinks sseModuleLinks(ServiceLocator &locator)
{
    SseModuleLinks links;
    // isCreated answers without building anything. Asking through the provider link instead would
    // create SseProvider, and the stream beneath it, just to find out whether it exists.
    links.providerBuilt = [&locator]() { return locator.isCreated<SseProvider>(); };
    links.provider = builtBy<SseProvider>(locator);
    links.chatApi = lookupIn<api::ChatApi>(locator);
    return links;
}

GlobalErrorInterceptor *registeredErrorInterceptor(ServiceLocator &locator)
{
    // tryGet may run the interceptor's factory, which can throw while building its dependencies.
    // Catching everything gives the caller the same nullptr as a missing registration, so error
    // reporting does not raise an error of its own.
    try {
        return locator.tryGet<GlobalErrorInterceptor>();
    } catch (...) {
        return nullptr;
    }
}

void registerLiveEventServices(ServiceLocator &locator)
{
    locator.registerLazyReference<GlobalEventBus>([]() -> GlobalEventBus & { return GlobalEventBus::instance(); });
    locator.registerLazySingleton<StreamAuthorizationRecovery>([&locator]() {
        return std::make_unique<StreamAuthorizationRecovery>(
            locator.get<TokenRefreshService>(), locator.get<UserPreferences>(),
            []() { return Unified403Handler::handle403Error(nullptr, false); });
    });
    locator.registerLazySingleton<SseService>([&locator]() {
        // The base URL is read once, when the stream is built, so a later change does not reach
        // this object. The call engine stays a lookup because it may be registered afterwards.
        auto sse = std::make_unique<SseService>(locator.get<UserPreferences>(), locator.get<DeviceIdService>(),
                                                locator.get<GlobalEventBus>(), config::AppSettings::apiBaseUrl(),
                                                lookupIn<ICallEngineLink>(locator));
        // The stream is its own context object, so the connection ends with it. The recovery is
        // looked up at the time of a rejection, so connecting the signal does not build it or the
        // token refresh service it needs.
        QObject::connect(sse.get(), &SseService::authorizationRejected, sse.get(), [&locator](const QString &token) {
            if (auto *recovery = locator.tryGet<StreamAuthorizationRecovery>())
                recovery->onRejected(token);
        });
        return sse;
    });
    locator.registerLazyReference<SseStatsService>([]() -> SseStatsService & { return SseStatsService::instance(); });
    locator.registerLazySingleton<SseInitializationCoordinator>([&locator]() {
        return std::make_unique<SseInitializationCoordinator>(
            SseCoordinatorLinks{builtBy<SseService>(locator), builtBy<SseProvider>(locator),
                                builtBy<ChatUnreadStateManager>(locator), lookupIn<ICallEngineLink>(locator)});
    });
    locator.registerLazySingleton<SseConnectionDetector>(
        [&locator]() { return std::make_unique<SseConnectionDetector>(locator.get<SseService>()); });
    locator.registerLazySingleton<SseConnectionManager>(
        [&locator]() { return std::make_unique<SseConnectionManager>(locator.get<SseService>()); });
    registerSseModule(locator);
    // Without a registered ChatApi the manager receives nullptr, not the fallback that
    // ChatSseService uses.
    locator.registerLazySingleton<ChatUnreadStateManager>([&locator]() {
        // The server's session list seeds the counts of sessions the client has not listed.
        return std::make_unique<ChatUnreadStateManager>(locator.get<SseService>(), locator.get<UserPreferences>(),
                                                        locator.tryGet<api::ChatApi>());
    });
    locator.registerLazySingleton<ErrorLogUploadService>([&locator]() {
        return std::make_unique<ErrorLogUploadService>(api::ApiClient::defaultApiClient(),
                                                       locator.get<UserPreferences>());
    });
    // Building the interceptor also builds ErrorLogUploadService, which needs UserPreferences; a
    // failure in that chain is what registeredErrorInterceptor turns into nullptr.
    locator.registerLazySingleton<GlobalErrorInterceptor>([&locator]() {
        return std::make_unique<GlobalErrorInterceptor>(locator.get<ErrorLogUploadService>(),
                                                        PwaLogUploadService::instance());
    });
    locator.registerLazySingleton<GlobalServiceManager>([&locator]() {
        return std::make_unique<GlobalServiceManager>(locator.get<GlobalEventBus>(), globalServiceSteps(locator));
    });
    locator.registerLazySingleton<ServiceLifecycleManager>(
        []() { return std::make_unique<ServiceLifecycleManager>(); });
    locator.registerLazySingleton<ServiceInitializer>([]() { return std::make_unique<ServiceInitializer>(); });
    // The notices' texts follow the stored language.
    SseNotificationCopy::setLanguageSource([&locator]() {
        // The preferences are looked up whenever the source is asked, so a changed language is
        // picked up without setting the source again. If they are not registered, the source
        // returns an empty string.
        auto *preferences = locator.tryGet<UserPreferences>();
        return preferences ? preferences->getLanguageSync() : QString();
    });
}

} // namespace porlu::core
