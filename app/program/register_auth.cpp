#include "program/register_auth.h"

#include "core/auth/auth_monitoring.h"
#include "core/auth/auth_service.h"
#include "core/auth/auth_state.h"
#include "core/auth/external_register_service.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/session_services.h"
#include "core/auth/telegram_auth_service.h"
#include "core/auth/token_manager.h"
#include "core/auth/unified_auth_manager.h"
#include "core/di/service_locator.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/token_refresh_service.h"
#include "core/services/user_preferences.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/login_methods_api.h"
#include "porlu/api/api/oauth2_standard_api.h"
#include "porlu/api/api/verification_code_login_api.h"

namespace porlu::core {

namespace {

template<class T>
void lazy(ServiceLocator &locator, std::function<std::unique_ptr<T>()> factory)
{
    if (!locator.isRegistered<T>())
        locator.registerLazySingleton<T>(std::move(factory));
}

} // namespace

void registerAuthServices(ServiceLocator &locator)
{
    lazy<OAuth2PendingSignIn>(locator, [&locator] {
        return std::make_unique<OAuth2PendingSignIn>(locator.get<ISecureStore>(), locator.get<IKeyValueStore>());
    });

    lazy<ExternalRegisterService>(locator, [&locator] {
        return std::make_unique<ExternalRegisterService>(locator.get<UserPreferences>(), locator.get<IUrlLauncher>());
    });
    lazy<OAuth2Service>(locator, [&locator] {
        return std::make_unique<OAuth2Service>(locator.get<api::Oauth2StandardApi>(), locator.get<IUrlLauncher>(),
                                               &locator.get<OAuth2PendingSignIn>());
    });
    lazy<OAuthAuthService>(locator,
                           [&locator] { return std::make_unique<OAuthAuthService>(locator.get<ExternalRegisterService>()); });
    lazy<TelegramAuthService>(locator, [&locator] {
        return std::make_unique<TelegramAuthService>(locator.get<api::VerificationCodeLoginApi>(),
                                                     locator.get<api::LoginMethodsApi>());
    });
    lazy<AccountBindingService>(locator,
                                [&locator] { return std::make_unique<AccountBindingService>(locator.get<api::AuthApi>()); });
    lazy<ProfileCacheService>(locator,
                              [&locator] { return std::make_unique<ProfileCacheService>(locator.get<api::AuthApi>()); });
    lazy<AuthService>(locator, [&locator] { return std::make_unique<AuthService>(locator); });
    lazy<AuthState>(locator, [] { return std::make_unique<AuthState>(); });
    lazy<TokenManager>(locator, [&locator] {
        return std::make_unique<TokenManager>(locator, locator.get<UserPreferences>(), locator.get<TokenRefreshService>(),
                                              locator.get<api::AuthApi>());
    });
    if (!locator.isRegistered<ITokenManager>())
        locator.registerLazyReference<ITokenManager>([&locator]() -> ITokenManager & { return locator.get<TokenManager>(); });
    lazy<SseManager>(locator, [&locator] { return std::make_unique<SseManager>(locator); });
    lazy<AuthErrorHandler>(locator, [] { return std::make_unique<AuthErrorHandler>(); });
    lazy<AuthRetryManager>(locator, [] { return AuthRetryManager::forLogin(); });
    lazy<AuthMonitoringSink>(locator, [] { return std::make_unique<DisabledAuthMonitoringSink>(); });
    lazy<AuthMonitor>(locator, [&locator] { return std::make_unique<AuthMonitor>(locator.get<AuthMonitoringSink>()); });
    lazy<AuthPerformanceMonitor>(
        locator, [&locator] { return std::make_unique<AuthPerformanceMonitor>(locator.get<AuthMonitoringSink>()); });
    if (!locator.isRegistered<IAuthService>())
        locator.registerLazyReference<IAuthService>([&locator]() -> IAuthService & { return locator.get<AuthService>(); });
    lazy<UnifiedAuthManager>(locator, [&locator] { return std::make_unique<UnifiedAuthManager>(locator); });
}

} // namespace porlu::core
