/*
 * Fills a ServiceLocator at start-up, mostly with factories that run when their type is first
 * asked for. The entry point attaches the log ring, opens the two stores, reads the session tokens
 * into the preference facade, drops an expired session and then lets the register functions add
 * the rest. An endpoint class built later asks for the token of that moment, so a sign-in or
 * sign-out since start-up counts. The factories hold the locator by reference, so it has to
 * outlive them.
 */
#include "program/locator_setup.h"

#include "core/app/app_foreground_notifier.h"
#include "core/async/attempt.h"
#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/error/unified_403_handler.h"
#include "core/providers/avatar_provider.h"
#include "core/providers/language_provider.h"
#include "core/router/app_router.h"
#include "core/services/device_id_service.h"
#include "core/services/jwt_token_service.h"
#include "core/services/key_value_store.h"
#include "core/services/placeholder_platform_services.h"
#include "core/services/runtime/global_service_manager.h"
#include "core/services/secure_store.h"
#include "core/services/token_refresh_service.h"
#include "core/services/user_preferences.h"
#include "core/services/web_push_placeholder.h"
#include "core/utils/logger_config.h"
#include "program/register_auth.h"
#include "program/register_core_services.h"
#include "program/register_live_events.h"
#include "program/register_ui_kit.h"
#include "program/session_adapters.h"

#include "porlu/api/api/admin_delivery_api.h"
#include "porlu/api/api/admin_demand_pool_api.h"
#include "porlu/api/api/admin_disputes_api.h"
#include "porlu/api/api/admin_exchange_rate_range_api.h"
#include "porlu/api/api/admin_marketplace_ui_api.h"
#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api/admin_orders_api.h"
#include "porlu/api/api/admin_product_taxonomy_api.h"
#include "porlu/api/api/admin_products_api.h"
#include "porlu/api/api/admin_staking_api.h"
#include "porlu/api/api/admin_storefront_homes_api.h"
#include "porlu/api/api/admin_stores_api.h"
#include "porlu/api/api/admin_system_config_api.h"
#include "porlu/api/api/admin_traffic_api.h"
#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/auth_passkey_api.h"
#include "porlu/api/api/auto_reply_api.h"
#include "porlu/api/api/betting_api.h"
#include "porlu/api/api/betting_markets_api.h"
#include "porlu/api/api/chat_api.h"
#include "porlu/api/api/cold_wallet_api.h"
#include "porlu/api/api/community_partner_admin_api.h"
#include "porlu/api/api/community_partner_api.h"
#include "porlu/api/api/creator_content_controller_api.h"
#include "porlu/api/api/creator_subscription_controller_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/delivery_api.h"
#include "porlu/api/api/demand_pool_api.h"
#include "porlu/api/api/file_management_api.h"
#include "porlu/api/api/knowledge_api.h"
#include "porlu/api/api/login_methods_api.h"
#include "porlu/api/api/mcp_user_connector_api.h"
#include "porlu/api/api/member_disputes_api.h"
#include "porlu/api/api/member_notifications_api.h"
#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api/oauth2_standard_api.h"
#include "porlu/api/api/pickup_stores_api.h"
#include "porlu/api/api/product_board_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api/promo_codes_api.h"
#include "porlu/api/api/pwa_logs_api.h"
#include "porlu/api/api/reviews_api.h"
#include "porlu/api/api/seller_creator_content_controller_api.h"
#include "porlu/api/api/seller_demand_pool_api.h"
#include "porlu/api/api/slot_api.h"
#include "porlu/api/api/sse_test_api.h"
#include "porlu/api/api/staking_api.h"
#include "porlu/api/api/storefront_home_api.h"
#include "porlu/api/api/stores_api.h"
#include "porlu/api/api/telegram_api.h"
#include "porlu/api/api/telegram_webapp_auth_api.h"
#include "porlu/api/api/test_api.h"
#include "porlu/api/api/tg_api.h"
#include "porlu/api/api/tovin_deployment_api.h"
#include "porlu/api/api/users_api.h"
#include "porlu/api/api/verification_code_login_api.h"
#include "porlu/api/api/wallet_connect_api.h"
#include "porlu/api/api/webpush_api.h"
#include "porlu/api/api/webrtc_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/error_handler.h"
#include "porlu/api/errors.h"

#include <typeinfo>

namespace porlu::core {

namespace {

// The logger is looked up on the first call rather than during static initialisation, and the
// reference is then kept for the life of the process.
Logger &locatorLog()
{
    static Logger &logger = LoggerConfig::getLogger(u"locator"_qs);
    return logger;
}

// The shared client's failures are only logged; nothing retries or rewrites them.
void addErrorHandlingToClient(api::ApiClient &, const QString &typeName)
{
    static Logger &logger = LoggerConfig::getLogger(u"SimpleApiConfig"_qs);
    logger.info(u"API error handling attached to "_qs + typeName);
}

// Chosen per endpoint class and read once, while the object is being built. A token stored
// afterwards reaches a class through the walk in register_auth.cpp, not through this value.
enum class Kind {
    Bearer,            // error handling, and the bearer header applied with the class's own name
    ErrorHandlingOnly, // error handling, no header
};

// Registers a factory, not an object: the client set-up and the token lookup run inside the lambda
// at the first get<Api>(). The kind, the token and the name are copied into it because the
// caller's arguments are gone by then. The name ends up in log lines; the lookup itself goes by
// the type Api.
template<class Api>
void registerApi(ServiceLocator &locator, Kind kind, const std::optional<QString> &startupToken, QString typeName)
{
    locator.registerLazySingleton<Api>([&locator, kind, startupToken, typeName] {
        auto api = std::make_unique<Api>(api::ApiClient::defaultApiClient());
        addErrorHandlingToClient(api->apiClient, typeName);
        // The token is read here, at build time. A class first used an hour after start-up gets
        // the token stored at that moment, and startupToken is merely the fallback for a locator
        // without a preference facade.
        if (kind == Kind::Bearer)
            applyCurrentAuthHeader(locator, api->apiClient, typeName, startupToken);
        return api;
    });
}

// Runs after stores.registerFirst, so the isRegistered checks leave a twin from there in place.
void registerBaseServices(ServiceLocator &locator, UserPreferences &preferences)
{
    // The interface gives out the same object as the UserPreferences entry, so callers of either
    // see the same tokens. That entry owns the object; this one refers to it.
    if (!locator.isRegistered<IUserPreferences>())
        locator.registerInstance<IUserPreferences>(preferences);
    locator.registerLazySingleton<DeviceIdService>([&locator] {
        return std::make_unique<DeviceIdService>(locator.get<IKeyValueStore>(),
                                                 std::make_unique<SystemDeviceInfoReader>());
    });
    if (!locator.isRegistered<LanguageProvider>())
        locator.registerLazySingleton<LanguageProvider>(
            [&locator] { return std::make_unique<LanguageProvider>(locator.get<UserPreferences>()); });
    if (!locator.isRegistered<AvatarProvider>())
        locator.registerLazySingleton<AvatarProvider>([&locator] {
            // IAuthService is registered later, by registerAuthServices. That works because this
            // line runs at first use, not at registration. tryGet lets the provider be built with
            // a null pointer when there is no auth service.
            return std::make_unique<AvatarProvider>(locator.get<UserPreferences>(), locator.tryGet<IAuthService>());
        });
}

// Registers one factory per endpoint class; no class is built here. The walk that hands out later
// tokens, visitRegisteredClients in register_auth.cpp, is a separate list, so a new class that
// should take part in it needs a line there as well.
void registerLazyApis(ServiceLocator &locator, const std::optional<QString> &startupToken)
{
    registerApi<api::AuthApi>(locator, Kind::Bearer, startupToken, u"AuthApi"_qs);
    // No bearer header is applied when a class of this kind is built, and none of the
    // ErrorHandlingOnly classes in this function is listed in visitRegisteredClients either.
    registerApi<api::TelegramWebappAuthApi>(locator, Kind::ErrorHandlingOnly, startupToken,
                                            u"TelegramWebappAuthApi"_qs);
    registerApi<api::DefaultApi>(locator, Kind::Bearer, startupToken, u"DefaultApi"_qs);
    registerApi<api::PwaLogsApi>(locator, Kind::Bearer, startupToken, u"PwaLogsApi"_qs);
    registerApi<api::KnowledgeApi>(locator, Kind::Bearer, startupToken, u"KnowledgeApi"_qs);
    registerApi<api::SseTestApi>(locator, Kind::Bearer, startupToken, u"SseTestApi"_qs);
    // FileUploadApi comes with the core services, over DefaultApi's client.
    registerApi<api::WebpushApi>(locator, Kind::Bearer, startupToken, u"WebpushApi"_qs);
    locator.registerLazySingleton<IWebPushService>([] { return std::make_unique<WebPushService>(); });
    // Gives the concrete type a name of its own without a second object: both lookups end at the
    // one the IWebPushService entry builds. The cast requires that whatever is registered for the
    // interface really is a WebPushService, which also binds a twin registered earlier.
    locator.registerLazyReference<WebPushService>(
        [&locator]() -> WebPushService & { return static_cast<WebPushService &>(locator.get<IWebPushService>()); });
    registerApi<api::ProductsApi>(locator, Kind::Bearer, startupToken, u"ProductsApi"_qs);
    registerApi<api::ProductBoardApi>(locator, Kind::Bearer, startupToken, u"ProductBoardApi"_qs);
    registerApi<api::CreatorSubscriptionControllerApi>(locator, Kind::Bearer, startupToken,
                                                       u"CreatorSubscriptionControllerApi"_qs);
    registerApi<api::CreatorContentControllerApi>(locator, Kind::Bearer, startupToken,
                                                  u"CreatorContentControllerApi"_qs);
    registerApi<api::SellerCreatorContentControllerApi>(locator, Kind::Bearer, startupToken,
                                                        u"SellerCreatorContentControllerApi"_qs);
    registerApi<api::StorefrontHomeApi>(locator, Kind::Bearer, startupToken, u"StorefrontHomeApi"_qs);
    registerApi<api::AdminStorefrontHomesApi>(locator, Kind::Bearer, startupToken, u"AdminStorefrontHomesApi"_qs);
    registerApi<api::AdminMarketplaceUiApi>(locator, Kind::Bearer, startupToken, u"AdminMarketplaceUiApi"_qs);
    registerApi<api::CommunityPartnerAdminApi>(locator, Kind::Bearer, startupToken, u"CommunityPartnerAdminApi"_qs);
    registerApi<api::CommunityPartnerApi>(locator, Kind::Bearer, startupToken, u"CommunityPartnerApi"_qs);
    registerApi<api::UsersApi>(locator, Kind::Bearer, startupToken, u"UsersApi"_qs);
    registerApi<api::WebrtcApi>(locator, Kind::ErrorHandlingOnly, startupToken, u"WebrtcApi"_qs);
    registerApi<api::MemberOrdersApi>(locator, Kind::Bearer, startupToken, u"MemberOrdersApi"_qs);
    registerApi<api::MemberDisputesApi>(locator, Kind::Bearer, startupToken, u"MemberDisputesApi"_qs);
    registerApi<api::MemberNotificationsApi>(locator, Kind::Bearer, startupToken, u"MemberNotificationsApi"_qs);
    registerApi<api::DeliveryApi>(locator, Kind::Bearer, startupToken, u"DeliveryApi"_qs);
    registerApi<api::AdminProductsApi>(locator, Kind::Bearer, startupToken, u"AdminProductsApi"_qs);
    registerApi<api::AdminProductTaxonomyApi>(locator, Kind::Bearer, startupToken, u"AdminProductTaxonomyApi"_qs);
    registerApi<api::ChatApi>(locator, Kind::Bearer, startupToken, u"ChatApi"_qs);
    registerApi<api::AdminStakingApi>(locator, Kind::Bearer, startupToken, u"AdminStakingApi"_qs);
    registerApi<api::StakingApi>(locator, Kind::Bearer, startupToken, u"StakingApi"_qs);
    registerApi<api::StoresApi>(locator, Kind::Bearer, startupToken, u"StoresApi"_qs);
    registerApi<api::AdminMembersApi>(locator, Kind::Bearer, startupToken, u"AdminMembersApi"_qs);
    registerApi<api::AdminOrdersApi>(locator, Kind::Bearer, startupToken, u"AdminOrdersApi"_qs);
    registerApi<api::PickupStoresApi>(locator, Kind::Bearer, startupToken, u"PickupStoresApi"_qs);
    registerApi<api::ColdWalletApi>(locator, Kind::Bearer, startupToken, u"ColdWalletApi"_qs);
    registerApi<api::TovinDeploymentApi>(locator, Kind::Bearer, startupToken, u"TovinDeploymentApi"_qs);
    registerApi<api::FileManagementApi>(locator, Kind::Bearer, startupToken, u"FileManagementApi"_qs);
    registerApi<api::AdminExchangeRateRangeApi>(locator, Kind::Bearer, startupToken, u"AdminExchangeRateRangeApi"_qs);
    registerApi<api::AdminDisputesApi>(locator, Kind::Bearer, startupToken, u"AdminDisputesApi"_qs);
    registerApi<api::AdminDeliveryApi>(locator, Kind::Bearer, startupToken, u"AdminDeliveryApi"_qs);
    registerApi<api::ReviewsApi>(locator, Kind::Bearer, startupToken, u"ReviewsApi"_qs);
    registerApi<api::AdminSystemConfigApi>(locator, Kind::ErrorHandlingOnly, startupToken, u"AdminSystemConfigApi"_qs);
    registerApi<api::AdminStoresApi>(locator, Kind::Bearer, startupToken, u"AdminStoresApi"_qs);
    registerApi<api::AutoReplyApi>(locator, Kind::Bearer, startupToken, u"AutoReplyApi"_qs);
    registerApi<api::TestApi>(locator, Kind::Bearer, startupToken, u"TestApi"_qs);
    registerApi<api::Oauth2StandardApi>(locator, Kind::ErrorHandlingOnly, startupToken, u"Oauth2StandardApi"_qs);
    registerApi<api::TGApi>(locator, Kind::Bearer, startupToken, u"TGApi"_qs);
    registerApi<api::McpUserConnectorApi>(locator, Kind::Bearer, startupToken, u"McpUserConnectorApi"_qs);
    registerApi<api::BettingApi>(locator, Kind::Bearer, startupToken, u"BettingApi"_qs);
    registerApi<api::BettingMarketsApi>(locator, Kind::Bearer, startupToken, u"BettingMarketsApi"_qs);
    registerApi<api::PromoCodesApi>(locator, Kind::Bearer, startupToken, u"PromoCodesApi"_qs);
    registerApi<api::DemandPoolApi>(locator, Kind::Bearer, startupToken, u"DemandPoolApi"_qs);
    registerApi<api::SellerDemandPoolApi>(locator, Kind::Bearer, startupToken, u"SellerDemandPoolApi"_qs);
    registerApi<api::AdminDemandPoolApi>(locator, Kind::Bearer, startupToken, u"AdminDemandPoolApi"_qs);
    registerApi<api::WalletConnectApi>(locator, Kind::ErrorHandlingOnly, startupToken, u"WalletConnectApi"_qs);
    registerApi<api::AuthPasskeyApi>(locator, Kind::ErrorHandlingOnly, startupToken, u"AuthPasskeyApi"_qs);
    registerApi<api::SlotApi>(locator, Kind::Bearer, startupToken, u"SlotApi"_qs);
    registerApi<api::AdminTrafficApi>(locator, Kind::Bearer, startupToken, u"AdminTrafficApi"_qs);
    registerApi<api::TelegramApi>(locator, Kind::Bearer, startupToken, u"TelegramApi"_qs);
}

// These factories depend on endpoint classes or on services that other register functions add, and
// they look them up when they run. Registering them therefore builds neither AuthApi nor the
// router.
void registerOtherServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<TokenRefreshService>([&locator] {
        return std::make_unique<TokenRefreshService>(locator.get<UserPreferences>(), locator.get<api::AuthApi>());
    });
    // Constructed over AuthApi's client instead of the default one. Asking for it builds AuthApi
    // first, and with that the header step of its Bearer kind, so no header is applied a second
    // time here.
    locator.registerLazySingleton<api::VerificationCodeLoginApi>([&locator] {
        auto api = std::make_unique<api::VerificationCodeLoginApi>(locator.get<api::AuthApi>().apiClient);
        addErrorHandlingToClient(api->apiClient, u"VerificationCodeLoginApi"_qs);
        return api;
    });
    locator.registerLazySingleton<api::LoginMethodsApi>([&locator] {
        auto api = std::make_unique<api::LoginMethodsApi>(locator.get<api::AuthApi>().apiClient);
        addErrorHandlingToClient(api->apiClient, u"LoginMethodsApi"_qs);
        return api;
    });
    locator.registerLazySingleton<WalletConnectService>([] { return createWalletConnectService(); });
    locator.registerLazySingleton<PasskeyAuthService>([] { return createPasskeyAuthService(); });
    locator.registerLazySingleton<UserIdentityMismatchHandler>(
        [] { return std::make_unique<UserIdentityMismatchHandler>(); });
    locator.registerLazySingleton<AppForegroundNotifier>([] { return std::make_unique<AppForegroundNotifier>(); });
    // The guard services are looked up once, when the router is built, and are not asked for
    // again. ITokenManager is added by registerAuthServices, so the first get<AppRouter>() has to
    // come after that call; an earlier one would give the guards no token manager.
    locator.registerLazySingleton<AppRouter>([&locator] {
        return std::make_unique<AppRouter>(
            AppRouter::GuardServices{locator.tryGet<ITokenManager>(), locator.tryGet<UserPreferences>()});
    });
}

// A failure here does not stop the start-up: attemptNow turns an exception into a result, which is
// written to the log as severe, and setupLocator carries on.
void setupSdkErrorHandler()
{
    locatorLog().info(u"設定SDK錯誤處理器..."_qs);
    const auto added = attemptNow([] {
        // Nothing invokes the client's handler list; the entry only marks that the program is wired.
        api::globalErrorHandler().addHandler([](api::SdkError) -> QCoro::Task<void> { co_return; });
        locatorLog().info(u"SDK錯誤處理器設定完成"_qs);
    });
    if (!added)
        locatorLog().severe(u"設定SDK錯誤處理器失敗: "_qs + added.describeForLog());
}

} // namespace

// Returns factories and opens nothing itself; each store is created when the locator first needs
// it. registerFirst stays empty, which setupLocator checks before calling it.
LocatorStores LocatorStores::installed()
{
    LocatorStores stores;
    stores.openPreferenceStore = [] { return std::make_unique<SettingsKeyValueStore>(); };
    stores.openSecureStore = [] {
        // Holds the password's key alone. The two token keys, which setupLocator reads through the
        // same store, are not in the set.
        QSet<QString> neverInMemory;
        neverInMemory.insert(UserPreferences::kPasswordKey.toString());
        return std::make_unique<KeychainSecureStore>(u"com.porlumarket.app"_qs, neverInMemory);
    };
    return stores;
}

// Gives back a token that is neither empty nor refused by JwtTokenService, else nothing. Callers
// can put the result into a header without further checks.
std::optional<QString> currentValidAuthToken(ServiceLocator &locator, const std::optional<QString> &startupToken)
{
    std::optional<QString> candidate = startupToken;
    // A registered facade overrides the start-up token even when it has nothing stored. Example:
    // the program starts with token A and the user signs out; getTokenSync() then yields no value,
    // candidate becomes empty and a class built now gets no header, although startupToken still
    // holds A.
    if (auto *preferences = locator.tryGet<UserPreferences>())
        candidate = preferences->getTokenSync();
    if (candidate && !candidate->isEmpty() && JwtTokenService::isTokenValid(*candidate))
        return candidate;
    return std::nullopt;
}

// Adds the header or leaves the client as it is; it never removes one. Without a valid token and
// without a start-up token, as after a signed-out start, nothing is logged either.
void applyCurrentAuthHeader(ServiceLocator &locator, api::ApiClient &client, const QString &typeName,
                            const std::optional<QString> &startupToken)
{
    if (const std::optional<QString> token = currentValidAuthToken(locator, startupToken)) {
        locatorLog().info(u"✅ 設定有效token到"_qs + typeName + u"預設頭"_qs);
        client.addDefaultHeader(u"Authorization"_qs, u"Bearer "_qs + *token);
    } else if (startupToken) {
        // Reached when the session had a token at start-up but has no valid one now, for instance
        // because it ran out before this class was first used.
        locatorLog().warning(u"⚠️ 檢測到過期token，跳過設定"_qs + typeName + u"預設頭"_qs);
    }
}

// The stores are taken by value, so the coroutine frame keeps their factories alive across each
// co_await. The locator is a reference and has to stay alive until the task has finished.
QCoro::Task<> setupLocator(ServiceLocator &locator, LocatorStores stores)
{
    // The in-app log ring first, so that it holds every warning of the start-up (an expired token, a
    // service that could not start), not only those after some page first asked for it.
    if (!locator.isRegistered<PwaLogUploadService>())
        locator.registerLazyReference<PwaLogUploadService>(
            []() -> PwaLogUploadService & { return PwaLogUploadService::instance(); });
    // The ring belongs to PwaLogUploadService::instance(); the locator only refers to it. It has
    // to be attached before the first log line below for that line to be in it.
    LoggerConfig::setLogRing(&locator.get<PwaLogUploadService>());
    locatorLog().info(u"開始初始化依賴注入..."_qs);

    // The stores live in the locator, so they outlive everything built over them. A store registered
    // before (by a test) is kept and the given one is never opened.
    locator.registerLazySingleton<IKeyValueStore>(stores.openPreferenceStore);
    locator.registerLazySingleton<ISecureStore>(stores.openSecureStore);
    // These two lookups open the stores now rather than at first use, because the facade below
    // needs both. An exception from opening one leaves this coroutine, and nothing further is
    // registered.
    IKeyValueStore &store = locator.get<IKeyValueStore>();
    ISecureStore &secureStore = locator.get<ISecureStore>();

    // The token reads are needed only for a facade not registered yet.
    if (!locator.isRegistered<UserPreferences>()) {
        // The tokens are awaited here and handed to the constructor because a locator factory is
        // an ordinary function and cannot wait for the secure store. From then on getTokenSync()
        // can answer without a co_await.
        const std::optional<QString> authToken = co_await secureStore.read(UserPreferences::kAuthTokenKey.toString());
        const std::optional<QString> refreshToken =
            co_await secureStore.read(UserPreferences::kRefreshTokenKey.toString());
        // std::function needs a copyable callable, and a lambda holding a unique_ptr is not one.
        // The shared_ptr around it makes the capture copyable while the facade keeps a single
        // owner.
        auto facade = std::make_shared<std::unique_ptr<UserPreferences>>(
            std::make_unique<UserPreferences>(store, secureStore, authToken, refreshToken));
        // Moves the facade out, so this factory can deliver it once. A lazy singleton asks once,
        // and the get below does so immediately.
        locator.registerLazySingleton<UserPreferences>([facade] { return std::move(*facade); });
    }
    UserPreferences &preferences = locator.get<UserPreferences>();

    std::optional<QString> startupToken = preferences.getTokenSync();
    // An empty stored token counts as none. From here on startupToken is either absent or has text
    // in it, so an empty string is logged as "not found" and never reaches the validity check.
    if (startupToken && startupToken->isEmpty())
        startupToken.reset();
    if (startupToken && !JwtTokenService::isTokenValid(*startupToken)) {
        locatorLog().warning(u"🔧 检测到过期token，正在清理..."_qs);
        // Both tokens go, so an expired session is not revived from its refresh token. The
        // clearing is awaited before the endpoint classes are registered, and a failure in it ends
        // the start-up. Example: with a token that ran out overnight, startupToken becomes empty
        // and the classes registered below receive no start-up token.
        co_await preferences.clearToken();
        co_await preferences.clearRefreshToken();
        locatorLog().info(u"✅ 过期token已清理"_qs);
        startupToken.reset();
    }
    // Logs whether there is a token, never the token itself.
    locatorLog().info(u"Initial token: "_qs + (startupToken ? u"exists"_qs : u"not found"_qs));

    // Has to run before the register functions, since the first registration of a type is the one
    // that stays. The stores and the facade are already fixed at this point, and twins for those
    // have to be in the locator before setupLocator is called.
    if (stores.registerFirst)
        stores.registerFirst(locator);
    // A factory may name a service that one of the later calls registers, because it looks it up
    // when it runs. The steps that build objects at once, the two wire calls and
    // GlobalServiceManager, come after these registrations.
    registerBaseServices(locator, preferences);
    registerUiKitServices(locator);
    registerLazyApis(locator, startupToken);
    registerCoreServices(locator);
    registerOtherServices(locator);
    registerAuthServices(locator);
    registerLiveEventServices(locator);
    registerSessionAdapters(locator);
    locator.registerLazySingleton<GlobalAvatarHooks>([&locator] {
        auto hooks = std::make_unique<GlobalAvatarHooks>();
        // Asking for the hooks also builds the avatar provider. The closures keep a plain pointer
        // to it, so they may not be called after the locator has dropped the provider.
        AvatarProvider *avatar = &locator.get<AvatarProvider>();
        hooks->initialize = [avatar] { return avatar->initialize(); };
        hooks->onAvatarUpdated = [avatar](const api::Json &event) { avatar->handleBusEvent(event); };
        return hooks;
    });
    // Both wire calls connect to UserPreferences::tokenStored, and Qt runs the connections in the
    // order they were made: a new token first marks the session as started and then goes to the
    // endpoint clients.
    wireAuthFailureFunnels(locator);
    wireBearerHeaderToStoredToken(locator);
    setupSdkErrorHandler();
    // Created now, started by the background start.
    locator.get<GlobalServiceManager>();
    locatorLog().info(u"依賴注入初始化完成"_qs);
}

} // namespace porlu::core
