#include "program/register_live_events.h"

#include "porlu/config/app_settings.h"

#include "core/di/service_locator.h"
#include "core/error/error_log_upload_service.h"
#include "core/error/global_error_interceptor.h"
#include "core/services/device_id_service.h"
#include "core/services/runtime/global_service_manager.h"
#include "core/services/sse/chat_sse_service.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_provider.h"
#include "core/services/sse/sse_service.h"
#include "core/services/sse/sse_stats_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/chat_api.h"
#include "porlu/api/api_client.h"

namespace porlu::core {

void registerLiveEventServices(ServiceLocator &locator)
{
    if (!locator.isRegistered<GlobalEventBus>())
        locator.registerLazyReference<GlobalEventBus>([]() -> GlobalEventBus & { return GlobalEventBus::instance(); });
    if (!locator.isRegistered<SseService>())
        locator.registerLazySingleton<SseService>([&locator]() {
            DeviceIdService *ids = locator.tryGet<DeviceIdService>();
            return std::make_unique<SseService>(locator.get<UserPreferences>(), ids ? *ids : DeviceIdService::instance(),
                                                locator.get<GlobalEventBus>(), config::AppSettings::apiBaseUrl());
        });
    if (!locator.isRegistered<SseStatsService>())
        locator.registerLazyReference<SseStatsService>([]() -> SseStatsService & { return SseStatsService::instance(); });
    if (!locator.isRegistered<SseInitializationCoordinator>())
        locator.registerLazyReference<SseInitializationCoordinator>(
            []() -> SseInitializationCoordinator & { return SseInitializationCoordinator::instance(); });
    if (!locator.isRegistered<SseConnectionDetector>())
        locator.registerLazySingleton<SseConnectionDetector>(
            [&locator]() { return std::make_unique<SseConnectionDetector>(locator.get<SseService>()); });
    if (!locator.isRegistered<SseConnectionManager>())
        locator.registerLazySingleton<SseConnectionManager>(
            [&locator]() { return std::make_unique<SseConnectionManager>(locator.get<SseService>()); });
    SseModule::configure(locator);
    if (!locator.isRegistered<ChatUnreadStateManager>())
        locator.registerLazySingleton<ChatUnreadStateManager>([&locator]() {
            return std::make_unique<ChatUnreadStateManager>(locator.get<SseService>(), locator.get<UserPreferences>());
        });
    if (!locator.isRegistered<ErrorLogUploadService>())
        locator.registerLazySingleton<ErrorLogUploadService>([&locator]() {
            return std::make_unique<ErrorLogUploadService>(api::ApiClient::defaultApiClient(),
                                                           locator.get<UserPreferences>());
        });
    if (!locator.isRegistered<GlobalErrorInterceptor>())
        locator.registerLazySingleton<GlobalErrorInterceptor>([&locator]() {
            return std::make_unique<GlobalErrorInterceptor>(locator.get<ErrorLogUploadService>(),
                                                            PwaLogUploadService::instance());
        });
    if (!locator.isRegistered<GlobalServiceManager>())
        locator.registerLazyReference<GlobalServiceManager>(
            []() -> GlobalServiceManager & { return GlobalServiceManager::instance(); });
    if (!locator.isRegistered<ServiceLifecycleManager>())
        locator.registerLazySingleton<ServiceLifecycleManager>([]() { return std::make_unique<ServiceLifecycleManager>(); });
    if (!locator.isRegistered<ServiceInitializer>())
        locator.registerLazySingleton<ServiceInitializer>([]() { return std::make_unique<ServiceInitializer>(); });
}

} // namespace porlu::core
