#include "program/register_core_services.h"

#include "porlu/config/service_settings.h"
#include "core/di/service_locator.h"
#include "core/services/auto_reply_service.h"
#include "core/services/file_upload_service.h"
#include "core/services/geocoder.h"
#include "core/services/location_service.h"
#include "core/services/url_launcher.h"

#include "porlu/api/api/auto_reply_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/file_upload_api.h"

namespace porlu::core {

void registerCoreServices(ServiceLocator &locator)
{
    if (!locator.isRegistered<api::FileUploadApi>())
        locator.registerLazySingleton<api::FileUploadApi>([&locator] {
            // Over DefaultApi's client (building DefaultApi with its header first), as every endpoint class.
            api::ApiClient &client = locator.isRegistered<api::DefaultApi>() ? locator.get<api::DefaultApi>().apiClient
                                                                              : api::ApiClient::defaultApiClient();
            return std::make_unique<api::FileUploadApi>(client);
        });
    if (!locator.isRegistered<FileUploadService>())
        locator.registerLazyReference<FileUploadService>([]() -> FileUploadService & {
            return FileUploadService::instance();
        });
    if (!locator.isRegistered<AutoReplyService>())
        locator.registerLazySingleton<AutoReplyService>(
            [&locator] { return std::make_unique<AutoReplyService>(&locator.get<api::AutoReplyApi>()); });

    if (!locator.isRegistered<IUrlLauncher>())
        locator.registerLazySingleton<IUrlLauncher>([] { return std::make_unique<DesktopUrlLauncher>(); });
    if (!locator.isRegistered<IPositionSource>())
        locator.registerLazySingleton<IPositionSource>([] { return std::make_unique<QtPositionSource>(); });
    if (!locator.isRegistered<IReverseGeocoder>())
        locator.registerLazySingleton<IReverseGeocoder>([]() -> std::unique_ptr<IReverseGeocoder> {
            const QString url = config::ServiceSettings::geocoderUrl();
            if (url.isEmpty())
                return std::make_unique<NoReverseGeocoder>();
            return std::make_unique<HttpReverseGeocoder>(url);
        });
}

} // namespace porlu::core
