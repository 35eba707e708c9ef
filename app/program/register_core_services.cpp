/*
 * Puts factories into the locator for uploads, auto-replies, notifications, URL launching,
 * positioning, geocoding, navigation and tracking. The factories fetch their dependencies through
 * the captured locator when they run, so the order of the registrations here does not set the
 * order of construction, and the locator must outlive the factories. Both geocoder factories share
 * one limiter and choose their class from the configured URL.
 */
#include "program/register_core_services.h"

#include "core/di/service_locator.h"
#include "core/services/auto_reply_service.h"
#include "core/services/file_upload_service.h"
#include "core/services/geocoder.h"
#include "core/services/key_value_store.h"
#include "core/services/location_service.h"
#include "core/services/logistics_tracking.h"
#include "core/services/notification_service.h"
#include "core/services/url_launcher.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"
#include "porlu/config/service_settings.h"

#include "porlu/api/api/auto_reply_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/member_notifications_api.h"
#include "porlu/api/file_upload_api.h"

namespace porlu::core {

void registerCoreServices(ServiceLocator &locator)
{
    // Without a registered DefaultApi the process-wide default client serves instead; the
    // isRegistered test keeps get from being called for a type the locator does not hold.
    locator.registerLazySingleton<api::FileUploadApi>([&locator] {
        // Over DefaultApi's client (building DefaultApi with its header first), as every endpoint class.
        api::ApiClient &client = locator.isRegistered<api::DefaultApi>() ? locator.get<api::DefaultApi>().apiClient
                                                                         : api::ApiClient::defaultApiClient();
        return std::make_unique<api::FileUploadApi>(client);
    });
    // The first request for this service also builds FileUploadApi and, through that factory,
    // DefaultApi when it is registered.
    locator.registerLazySingleton<FileUploadService>([&locator] {
        return std::make_unique<FileUploadService>(locator.get<api::FileUploadApi>(), locator.get<UserPreferences>());
    });
    locator.registerLazySingleton<AutoReplyService>(
        [&locator] { return std::make_unique<AutoReplyService>(locator.get<api::AutoReplyApi>()); });
    locator.registerLazySingleton<NotificationService>([&locator] {
        return std::make_unique<NotificationServiceImpl>(
            locator.get<api::MemberNotificationsApi>(),
            LoggerConfig::getLogger(QStringLiteral("NotificationServiceImpl")));
    });

    locator.registerLazySingleton<IUrlLauncher>([] { return std::make_unique<DesktopUrlLauncher>(); });
    locator.registerLazySingleton<IPositionSource>([] { return std::make_unique<QtPositionSource>(); });
    // The configured geocoder's one request a second holds for both kinds of lookup together.
    auto geocoderLimiter = std::make_shared<GeocoderRateLimiter>();
    // The limiter is captured by value as a shared_ptr, so it stays alive after this function
    // returns, for as long as a factory is kept.
    locator.registerLazySingleton<IReverseGeocoder>([geocoderLimiter]() -> std::unique_ptr<IReverseGeocoder> {
        const QString url = config::ServiceSettings::geocoderUrl();
        // The URL is read when a geocoder is requested, not at registration, so a setting made in
        // between still counts. An empty URL gives the No... class, so LocationService gets an
        // object either way.
        if (url.isEmpty())
            return std::make_unique<NoReverseGeocoder>();
        return std::make_unique<HttpReverseGeocoder>(url, std::chrono::seconds(10), geocoderLimiter);
    });
    locator.registerLazySingleton<IForwardGeocoder>([geocoderLimiter]() -> std::unique_ptr<IForwardGeocoder> {
        const QString url = config::ServiceSettings::geocoderUrl();
        if (url.isEmpty())
            return std::make_unique<NoForwardGeocoder>();
        return std::make_unique<HttpForwardGeocoder>(url, std::chrono::seconds(10), geocoderLimiter);
    });
    // IKeyValueStore is not registered in this function, so it has to be in the locator before
    // LocationService is first requested.
    locator.registerLazySingleton<LocationService>([&locator] {
        return std::make_unique<LocationService>(locator.get<IPositionSource>(), locator.get<IReverseGeocoder>(),
                                                 locator.get<IKeyValueStore>());
    });
    locator.registerLazySingleton<NavigationService>(
        [&locator] { return std::make_unique<NavigationService>(locator.get<IUrlLauncher>()); });
    locator.registerLazySingleton<LogisticsTrackingService>(
        [&locator] { return std::make_unique<LogisticsTrackingService>(locator.get<IUrlLauncher>()); });
}

} // namespace porlu::core
