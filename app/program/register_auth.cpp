/*
 * Registers the sign-in services as lazy factories and ties a stored token to everything that has
 * to know about it. When UserPreferences reports a new token, one listener marks a new session for
 * the 403 handler and another passes the token to TokenManager, which holds a walk over the
 * endpoint clients. The wiring objects are kept in the locator, so their lifetime decides how long
 * the connections and the static configuration last. Services that need each other get closures
 * instead of objects, which keeps their construction free of cycles.
 */
#include "program/register_auth.h"

#include "program/locator_setup.h"

#include "core/async/attempt.h"
#include "core/auth/auth_monitoring.h"
#include "core/auth/auth_service.h"
#include "core/auth/auth_state.h"
#include "core/auth/current_user_provider.h"
#include "core/auth/external_register_service.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/session_services.h"
#include "core/auth/telegram_auth_service.h"
#include "core/auth/token_manager.h"
#include "core/auth/unified_auth_manager.h"
#include "core/di/service_locator.h"
#include "core/error/unified_403_handler.h"
#include "core/providers/avatar_provider.h"
#include "core/router/app_router.h"
#include "core/services/image_cache/own_file_session.h"
#include "core/services/key_value_store.h"
#include "core/services/placeholder_platform_services.h"
#include "core/services/secure_store.h"
#include "core/services/token_refresh_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/all_apis.h"
#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/auth_passkey_api.h"
#include "porlu/api/api/login_methods_api.h"
#include "porlu/api/api/oauth2_standard_api.h"
#include "porlu/api/api/verification_code_login_api.h"
#include "porlu/api/api/wallet_connect_api.h"
#include "porlu/api/file_upload_api.h"

#include <QCoreApplication>

namespace porlu::core {

namespace {

// Spelling out T at the call lets a factory return a derived class, as AuthMonitoringSink does
// with DisabledAuthMonitoringSink: the unique_ptr converts when the lambda becomes a
// std::function.
template<class T>
void lazy(ServiceLocator &locator, std::function<std::unique_ptr<T>()> factory)
{
    locator.registerLazySingleton<T>(std::move(factory));
}

// Handles one endpoint class of the walk. A class that is not registered is passed over without a
// report. A registered one that has not been used yet is built here, so a full walk creates every
// listed class in the locator.
template<class Api>
void visitOne(ServiceLocator &locator, const char *typeName, const ApiClientVisitor &visit,
              const ApiClientFailure &failed)
{
    const QString name = QString::fromLatin1(typeName);
    // An exception from building the class or from the visitor is caught per class and handed to
    // failed with the class's name, so the walk goes on with the next one.
    const auto visited = attemptNow([&locator, &visit, &name] {
        if (locator.isRegistered<Api>())
            visit(locator.get<Api>().apiClient, name);
    });
    if (!visited)
        failed(name, visited.failure());
}

// Every endpoint class's client that carries the bearer header, in a fixed order.
void visitRegisteredClients(ServiceLocator &locator, const ApiClientVisitor &visit, const ApiClientFailure &failed)
{
// Uses the type's name both as template argument and as text: PORLU_VISIT(StoresApi) becomes
// visitOne<api::StoresApi>(locator, "StoresApi", visit, failed).
#define PORLU_VISIT(Type) visitOne<api::Type>(locator, #Type, visit, failed)
    PORLU_VISIT(StoresApi);
    PORLU_VISIT(UsersApi);
    PORLU_VISIT(ProductsApi);
    PORLU_VISIT(StorefrontHomeApi);
    PORLU_VISIT(AdminStorefrontHomesApi);
    PORLU_VISIT(AdminMarketplaceUiApi);
    PORLU_VISIT(CommunityPartnerAdminApi);
    PORLU_VISIT(CommunityPartnerApi);
    PORLU_VISIT(DefaultApi);
    PORLU_VISIT(KnowledgeApi);
    PORLU_VISIT(FileUploadApi);
    PORLU_VISIT(WebpushApi);
    PORLU_VISIT(MemberOrdersApi);
    PORLU_VISIT(MemberDisputesApi);
    PORLU_VISIT(MemberNotificationsApi);
    PORLU_VISIT(DeliveryApi);
    PORLU_VISIT(AdminProductsApi);
    PORLU_VISIT(AdminProductTaxonomyApi);
    PORLU_VISIT(ChatApi);
    PORLU_VISIT(AdminStakingApi);
    PORLU_VISIT(StakingApi);
    PORLU_VISIT(AdminMembersApi);
    PORLU_VISIT(AdminOrdersApi);
    PORLU_VISIT(PickupStoresApi);
    PORLU_VISIT(ColdWalletApi);
    PORLU_VISIT(TovinDeploymentApi);
    PORLU_VISIT(FileManagementApi);
    PORLU_VISIT(AdminExchangeRateRangeApi);
    PORLU_VISIT(AdminDisputesApi);
    PORLU_VISIT(AdminDeliveryApi);
    PORLU_VISIT(ReviewsApi);
    PORLU_VISIT(AdminStoresApi);
    PORLU_VISIT(AutoReplyApi);
    PORLU_VISIT(TestApi);
    PORLU_VISIT(TGApi);
    PORLU_VISIT(BettingApi);
    PORLU_VISIT(BettingMarketsApi);
    PORLU_VISIT(PromoCodesApi);
    PORLU_VISIT(DemandPoolApi);
    PORLU_VISIT(SellerDemandPoolApi);
    PORLU_VISIT(AdminDemandPoolApi);
    PORLU_VISIT(SlotApi);
    PORLU_VISIT(AdminTrafficApi);
    PORLU_VISIT(TelegramApi);
    PORLU_VISIT(McpUserConnectorApi);
    PORLU_VISIT(PwaLogsApi);
#undef PORLU_VISIT
}

// The stream and the app-wide services come from the wiring's adapters, registered once both sides are
// in the locator; looked up when used.
SessionLinks sessionLinks(ServiceLocator &locator)
{
    // Each use asks the locator anew and may get null, so whoever holds these links has to check
    // the pointer. Looking the adapters up here would fix the answer before
    // registerSessionAdapters has run.
    return SessionLinks{
        .streams = [&locator] { return locator.tryGet<ISessionStreams>(); },
        .services = [&locator] { return locator.tryGet<ISessionServices>(); },
    };
}

// Held by the locator: the funnels keep their services while it does, and lose them when it resets.
class AuthFailureWiring
{
public:
    explicit AuthFailureWiring(ServiceLocator &locator)
    {
        // The handler's configuration is static and therefore outlives any locator. It gets
        // closures, so neither the auth service nor the router is built until a failure has to be
        // handled.
        Unified403Handler::configure(AuthFailureServices{
            .auth = [&locator]() -> IAuthService & { return locator.get<IAuthService>(); },
            .router = [&locator]() -> AppRouter & { return locator.get<AppRouter>(); },
        });
        // A sign-in's token opens a new session, whose end is handled again.
        if (auto *preferences = locator.tryGet<UserPreferences>())
            m_sessions = QObject::connect(preferences, &UserPreferences::tokenStored,
                                          [] { Unified403Handler::sessionStarted(); });
    }
    ~AuthFailureWiring()
    {
        // The connection has no context object, so it would stay as long as the preferences do
        // unless it is cut here. Without preferences in the constructor the handle is invalid, and
        // disconnecting it does nothing.
        QObject::disconnect(m_sessions);
        Unified403Handler::configure({});
    }
    // A copy would clear the shared handler configuration in its destructor while the first object
    // is still in use.
    AuthFailureWiring(const AuthFailureWiring &) = delete;
    AuthFailureWiring &operator=(const AuthFailureWiring &) = delete;

private:
    QMetaObject::Connection m_sessions;
};

// Held by the locator, which builds it after the preferences and so drops it first.
class BearerHeaderWiring
{
public:
    // Needs UserPreferences in the locator, since it connects at once.
    explicit BearerHeaderWiring(ServiceLocator &locator)
    {
        m_connection = QObject::connect(&locator.get<UserPreferences>(), &UserPreferences::tokenStored,
                                        [&locator](const QString &token) {
                                            // Looked up at each signal: the wiring does not build
                                            // TokenManager at start-up, and without one registered
                                            // the token goes no further from here.
                                            if (auto *tokens = locator.tryGet<TokenManager>())
                                                tokens->setAllApiClientHeaders(token);
                                        });
    }
    ~BearerHeaderWiring() { QObject::disconnect(m_connection); }
    BearerHeaderWiring(const BearerHeaderWiring &) = delete;
    BearerHeaderWiring &operator=(const BearerHeaderWiring &) = delete;

private:
    QMetaObject::Connection m_connection;
};

// Held by the locator: while it lives, the program's own file host gets the session with a stored file's
// address; the source goes with it.
class OwnFileSessionWiring
{
public:
    explicit OwnFileSessionWiring(ServiceLocator &locator)
    {
        // The source reads the stored token each time it is asked, so it follows sign-in, sign-out
        // and expiry. With nullopt as the start-up token there is no fallback: without a
        // preference facade the answer is no token.
        OwnFileSession::setTokenSource([&locator] { return currentValidAuthToken(locator, std::nullopt); });
    }
    ~OwnFileSessionWiring() { OwnFileSession::setTokenSource({}); }
    OwnFileSessionWiring(const OwnFileSessionWiring &) = delete;
    OwnFileSessionWiring &operator=(const OwnFileSessionWiring &) = delete;
};

} // namespace

// The order of these registrations is free, because each factory finds its dependencies when it
// runs. A chain of first uses does the building: OAuth2Service, for example, brings up
// Oauth2StandardApi, the url launcher and OAuth2PendingSignIn with its two stores.
void registerAuthServices(ServiceLocator &locator)
{
    lazy<OAuth2PendingSignIn>(locator, [&locator] {
        return std::make_unique<OAuth2PendingSignIn>(locator.get<ISecureStore>(), locator.get<IKeyValueStore>());
    });

    lazy<ExternalRegisterService>(locator, [&locator] {
        return std::make_unique<ExternalRegisterService>(locator.get<UserPreferences>(), locator.get<IUrlLauncher>());
    });
    // Gets the address of the pending sign-in, not ownership. The locator keeps that object, and
    // oauth2CallbackServices reaches it again through pending().
    lazy<OAuth2Service>(locator, [&locator] {
        return std::make_unique<OAuth2Service>(locator.get<api::Oauth2StandardApi>(), locator.get<IUrlLauncher>(),
                                               &locator.get<OAuth2PendingSignIn>());
    });
    lazy<OAuthAuthService>(
        locator, [&locator] { return std::make_unique<OAuthAuthService>(locator.get<ExternalRegisterService>()); });
    lazy<TelegramAuthService>(locator, [&locator] {
        return std::make_unique<TelegramAuthService>(locator.get<api::VerificationCodeLoginApi>(),
                                                     locator.get<api::LoginMethodsApi>());
    });
    lazy<AccountBindingService>(
        locator, [&locator] { return std::make_unique<AccountBindingService>(locator.get<api::AuthApi>()); });
    lazy<ProfileCacheService>(
        locator, [&locator] { return std::make_unique<ProfileCacheService>(locator.get<api::AuthApi>()); });
    lazy<AuthService>(locator, [&locator] { return std::make_unique<AuthService>(authServiceDependencies(locator)); });
    lazy<AuthState>(locator, [] { return std::make_unique<AuthState>(); });
    lazy<TokenManager>(locator, [&locator] {
        // The walk is passed as a closure and checks registrations when it is called, so endpoint
        // classes added after TokenManager was built still take part.
        ApiClientWalk apiClients = [&locator](const ApiClientVisitor &visit, const ApiClientFailure &failed) {
            visitRegisteredClients(locator, visit, failed);
        };
        return std::make_unique<TokenManager>(std::move(apiClients), locator.get<UserPreferences>(),
                                              locator.get<TokenRefreshService>(), locator.get<api::AuthApi>());
    });
    // Interface and class lead to one object. A second TokenManager under the interface would be a
    // separate instance from the one the header wiring uses.
    locator.registerLazyReference<ITokenManager>(
        [&locator]() -> ITokenManager & { return locator.get<TokenManager>(); });
    lazy<SseManager>(locator, [&locator] { return std::make_unique<SseManager>(sessionLinks(locator)); });
    lazy<AuthErrorHandler>(locator, [] { return std::make_unique<AuthErrorHandler>(); });
    lazy<AuthRetryManager>(locator, [] { return AuthRetryManager::forLogin(); });
    // AuthMonitor and AuthPerformanceMonitor both write to this one sink, so a different sink
    // registered beforehand changes the target of both.
    lazy<AuthMonitoringSink>(locator, [] { return std::make_unique<DisabledAuthMonitoringSink>(); });
    lazy<AuthMonitor>(locator, [&locator] { return std::make_unique<AuthMonitor>(locator.get<AuthMonitoringSink>()); });
    lazy<AuthPerformanceMonitor>(
        locator, [&locator] { return std::make_unique<AuthPerformanceMonitor>(locator.get<AuthMonitoringSink>()); });
    // Callers of IAuthService and of AuthService share one object as long as this entry is the one
    // in force. A twin registered earlier for the interface is seen by AvatarProvider and
    // CurrentUserProvider, while UnifiedAuthManager asks for AuthService directly.
    locator.registerLazyReference<IAuthService>([&locator]() -> IAuthService & { return locator.get<AuthService>(); });
    // Apart from the session links, everything here is resolved on the spot, so the first
    // get<UnifiedAuthManager>() builds the whole list. None of the listed services may ask for
    // UnifiedAuthManager in its own factory, or the construction would loop.
    lazy<UnifiedAuthManager>(locator, [&locator] {
        return std::make_unique<UnifiedAuthManager>(UnifiedAuthServices{
            .authService = locator.get<AuthService>(),
            .preferences = locator.get<UserPreferences>(),
            .authState = locator.get<AuthState>(),
            .tokens = locator.get<TokenManager>(),
            .sse = locator.get<SseManager>(),
            .retry = locator.get<AuthRetryManager>(),
            .monitor = locator.get<AuthMonitor>(),
            .performance = locator.get<AuthPerformanceMonitor>(),
            .session = sessionLinks(locator),
        });
    });
    lazy<CurrentUserProvider>(
        locator, [&locator] { return std::make_unique<CurrentUserProvider>(locator.get<IAuthService>()); });
}

AuthServiceDependencies authServiceDependencies(ServiceLocator &locator)
{
    // The endpoint class, the preferences and the refresh service are looked up now; the rest are
    // closures. For the avatar this is necessary: AvatarProvider's factory asks for IAuthService,
    // which is AuthService, so looking the provider up here would lead back into the construction
    // in progress. The closures that return a pointer may give null, while those that return a
    // reference need their service registered.
    return AuthServiceDependencies{
        .authApi = locator.get<api::AuthApi>(),
        .preferences = locator.get<UserPreferences>(),
        .refreshService = locator.get<TokenRefreshService>(),
        .session = sessionLinks(locator),
        .tokens = [&locator] { return locator.tryGet<TokenManager>(); },
        .avatar = [&locator] { return locator.tryGet<AvatarProvider>(); },
        .store = [&locator]() -> IKeyValueStore & { return locator.get<IKeyValueStore>(); },
        .verificationCodeLoginApi = [&locator]() -> api::VerificationCodeLoginApi & {
            return locator.get<api::VerificationCodeLoginApi>();
        },
        .passkeyApi = [&locator]() -> api::AuthPasskeyApi & { return locator.get<api::AuthPasskeyApi>(); },
        .wallet = [&locator]() -> WalletConnectService & { return locator.get<WalletConnectService>(); },
        .walletApi = [&locator] { return locator.tryGet<api::WalletConnectApi>(); },
        .telegram = [&locator]() -> TelegramAuthService & { return locator.get<TelegramAuthService>(); },
        .oauth2 = [&locator]() -> OAuth2Service & { return locator.get<OAuth2Service>(); },
        .externalRegister = [&locator]() -> OAuthAuthService & { return locator.get<OAuthAuthService>(); },
        .profileCache = [&locator]() -> ProfileCacheService & { return locator.get<ProfileCacheService>(); },
        .bindings = [&locator]() -> AccountBindingService & { return locator.get<AccountBindingService>(); },
        // The root window sets the navigator key once it is built.
        .windowShown = [] { return !AppRouter::globalNavigatorKey().isNull(); },
    };
}

// Registering alone would do nothing, because the work sits in the constructor; the get forces it
// to run. A second call finds the existing object and connects nothing twice.
void wireAuthFailureFunnels(ServiceLocator &locator)
{
    lazy<AuthFailureWiring>(locator, [&locator] { return std::make_unique<AuthFailureWiring>(locator); });
    locator.get<AuthFailureWiring>();
}

// Connects the stored token to the endpoint clients and to the session of the program's own files.
// The locator has to contain UserPreferences already, while TokenManager may come later.
void wireBearerHeaderToStoredToken(ServiceLocator &locator)
{
    lazy<BearerHeaderWiring>(locator, [&locator] { return std::make_unique<BearerHeaderWiring>(locator); });
    locator.get<BearerHeaderWiring>();
    lazy<OwnFileSessionWiring>(locator, [&locator] { return std::make_unique<OwnFileSessionWiring>(locator); });
    locator.get<OwnFileSessionWiring>();
}

// Returns closures over the locator, so the result can be made before any of these services is
// built, and can be kept by a deep-link connection as long as the locator lives.
OAuth2CallbackServices oauth2CallbackServices(ServiceLocator &locator)
{
    OAuth2CallbackServices services;
    services.pending = [&locator]() -> OAuth2PendingSignIn * {
        // Without an OAuth2Service there is no pending sign-in to match a callback against, and
        // null says so.
        auto *oauth2 = locator.tryGet<OAuth2Service>();
        return oauth2 ? oauth2->pending() : nullptr;
    };
    // Uses get, not tryGet: a callback that reaches the token exchange requires UnifiedAuthManager
    // to be registered.
    services.signIn = [&locator](QString tokenId) {
        return locator.get<UnifiedAuthManager>().getTokenByTokenId(std::move(tokenId));
    };
    services.router = [&locator] { return locator.tryGet<AppRouter>(); };
    services.showFailure = [](QString text) { ErrorDisplayHelper::showErrorMessage(qApp, text); };
    return services;
}

} // namespace porlu::core
