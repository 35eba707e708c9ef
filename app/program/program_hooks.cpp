/*
 * Collects the program's start-up hooks into one object of closures that the start-up code calls
 * later, each at its own stage. The closures fetch their services from ServiceLocator::instance()
 * when they run, so the locator needs to be filled before they are called, not before this object
 * is made.
 */
#include "program/program_hooks.h"

#include "program/register_live_events.h"

#include "core/async/detached_task.h"
#include "core/auth/oauth2_callback_handler.h"
#include "core/di/service_locator.h"
#include "core/error/global_error_interceptor.h"
#include "core/error/zone_error_handler.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/call/call_manager.h"
#include "core/services/deep_link_channel.h"
#include "core/services/launch_address.h"
#include "core/services/runtime/global_service_manager.h"
#include "features/features.h"
#include "program/register_auth.h"

namespace porlu::core {

// Builds no service itself; it just fills in the members of the result.
StartupHooks programStartupHooks()
{
    StartupHooks hooks;
    hooks.initializeErrorInterceptor = [] {
        return ServiceLocator::instance().get<GlobalErrorInterceptor>().initialize();
    };
    hooks.initializeGlobalServices = [] { return ServiceLocator::instance().get<GlobalServiceManager>().initialize(); };
    // The raw exception is turned into an ErrorDescription first, and the interceptor is looked up
    // per error, not when the hook is set.
    hooks.handleZoneError = [](std::exception_ptr error) {
        return ZoneErrorHandler::handleError(registeredErrorInterceptor(ServiceLocator::instance()),
                                             ErrorDescription::of(error), QString());
    };
    hooks.checkOAuth2CallbackOnStartup = [] {
        return checkOAuth2CallbackAndNavigate(oauth2CallbackServices(ServiceLocator::instance()));
    };
    hooks.onDeepLinkChannel = [](DeepLinkChannel &channel) {
        connectOAuth2DeepLinks(channel, oauth2CallbackServices(ServiceLocator::instance()));
        // A partner centre address handed over by a later start becomes the centre's address and opens it.
        ServiceLocator &locator = ServiceLocator::instance();
        // Registered here unless a LaunchAddress is already in the locator, in which case that one
        // is used.
        if (!locator.isRegistered<LaunchAddress>())
            locator.registerLazySingleton<LaunchAddress>([] { return std::make_unique<LaunchAddress>(); });
        // The channel is also the context object, so the connection ends with it.
        QObject::connect(&channel, &DeepLinkChannel::deepLinkReceived, &channel, [&locator](const QString &link) {
            // A link that offer() refuses opens no page here; the OAuth2 connection made above
            // receives the same signal on its own.
            if (!locator.get<LaunchAddress>().offer(link))
                return;
            if (AppRouter *router = locator.tryGet<AppRouter>())
                openRoute(*router, TgGroupAdminRoute(), u"DeepLink.partnerCentre"_qs);
        });
    };
    hooks.registerPages = [](ServiceLocator &locator) {
        features::registerFeatures(locator, PageRegistry::instance());
    };
    hooks.afterFirstFrame = [] {
        // The calls' media engine loads its plugin registry on a worker thread, once the sign-in page is on
        // screen rather than while it is being built; a call or the stream's hand-over waits for it anyway.
        if (ICallMediaStartup *media = ServiceLocator::instance().tryGet<ICallMediaStartup>())
            startDetached(media->ready(), u"call media start"_qs);
    };
    hooks.onWindow = [](AppWidget &window) {
        // Reads the window's current hooks, changes one and writes the set back, so that the
        // others keep their values.
        AppLifecycleHooks lifecycle = window.lifecycleHooks();
        lifecycle.checkOAuth2Callback = [] {
            return checkOAuth2CallbackAndNavigate(oauth2CallbackServices(ServiceLocator::instance()));
        };
        window.setLifecycleHooks(lifecycle);
    };
    return hooks;
}

} // namespace porlu::core
