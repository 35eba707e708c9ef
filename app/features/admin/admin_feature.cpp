#include "features/admin/admin_feature.h"

#include "features/admin/demand_pool/admin_demand_pool_page.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/orders/orders_registration.h"

#include "features/admin/catalogue/catalogue_registration.h"
#include "features/admin/catalogue/storefront_registration.h"
#include "features/admin/commerce/ai_draft_dialog.h"
#include "features/admin/commerce/delivery_management_page.h"
#include "features/admin/commerce/delivery_service_management_page.h"
#include "features/admin/commerce/pickup_store_management_page.h"
#include "features/admin/commerce/products_registration.h"
#include "features/admin/commerce/rider_administration.h"
#include "features/admin/commerce/store_management_page.h"
#include "features/admin/community/group_monitor_registration.h"
#include "features/admin/community/partners_registration.h"
#include "features/admin/dashboard/dashboard_registration.h"
#include "features/admin/finance/money_flows_registration.h"
#include "features/admin/finance/wallets_registration.h"
#include "features/admin/games/markets_registration.h"
#include "features/admin/games/slot_bet_records_page.h"
#include "features/admin/games/slot_group_games_registration.h"
#include "features/admin/members/admin_message_page.h"
#include "features/admin/members/members_registration.h"
#include "features/admin/members/review_management_page.h"
#include "features/admin/members/user_management_page.h"
#include "features/admin/operations/file_management_page.h"
#include "features/admin/operations/files_registration.h"
#include "features/admin/operations/operations_registration.h"
#include "features/admin/operations/system_registration.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_shell_page.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/current_user_provider.h"
#include "core/data/repositories/admin_exchange_rate_range_repository.h"
#include "core/data/repositories/admin_promo_code_repository.h"
#include "core/data/repositories/admin_reports_repository.h"
#include "core/data/repositories/admin_storefront_home_repository.h"
#include "core/data/repositories/customer_issue_repository.h"
#include "core/data/repositories/knowledge_repository.h"
#include "core/di/service_locator.h"
#include "core/router/routes.h"
#include "core/services/auto_reply_service.h"
#include "core/services/chat/chat_conversation_views.h"
#include "core/services/file_upload_service.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/product_preview_dialog.h"

#include "porlu/api/api/admin_delivery_api.h"
#include "porlu/api/api/admin_marketplace_ui_api.h"
#include "porlu/api/api/admin_product_taxonomy_api.h"
#include "porlu/api/api/admin_products_api.h"
#include "porlu/api/api/admin_storefront_homes_api.h"
#include "porlu/api/api/admin_stores_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/file_management_api.h"
#include "porlu/api/api/knowledge_api.h"
#include "porlu/api/api/pickup_stores_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api/promo_codes_api.h"
#include "porlu/api/api/slot_api.h"
#include "porlu/api/api/telegram_api.h"
#include "porlu/api/api/tg_api.h"
#include "porlu/api/api/tovin_deployment_api.h"

#include "porlu/api/api/admin_demand_pool_api.h"
#include "porlu/api/api/admin_disputes_api.h"
#include "porlu/api/api/admin_exchange_rate_range_api.h"
#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api/admin_orders_api.h"
#include "porlu/api/api/admin_staking_api.h"
#include "porlu/api/api/admin_system_config_api.h"
#include "porlu/api/api/admin_traffic_api.h"
#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/betting_api.h"
#include "porlu/api/api/betting_markets_api.h"
#include "porlu/api/api/chat_api.h"
#include "porlu/api/api/cold_wallet_api.h"
#include "porlu/api/api/community_partner_admin_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/reviews_api.h"
#include "porlu/api/api/staking_api.h"

namespace porlu::features::admin {

using namespace core;

void registerAdmin(ServiceLocator &locator, PageRegistry &pages)
{
    if (!locator.isRegistered<AdminTabRegistry>())
        locator.registerLazySingleton<AdminTabRegistry>([] { return std::make_unique<AdminTabRegistry>(); });
    AdminTabRegistry &tabs = locator.get<AdminTabRegistry>();

    // The demand pool's review desk: the console's tab and the page of "/admin/demands".
    {
        const auto demandPoolServices = [&locator](AppRouter &router) {
            return AdminDemandPoolServices{.router = &router,
                                           .api = &locator.get<api::AdminDemandPoolApi>(),
                                           .auth = &locator.get<IAuthService>()};
        };
        tabs.registerTab(AdminNavType::demandPool,
                         [demandPoolServices](const AdminTabContext &context, QWidget *parent) {
                             return new AdminDemandPoolPage(demandPoolServices(context.router), parent);
                         });
        pages.registerPage<AdminDemandPoolRoute>([demandPoolServices](AppRouter &router, QWidget *parent) -> QWidget * {
            return new AdminDemandPoolRoutePage(demandPoolServices(router), parent);
        });
    }

    // Each admin topic adds its tabs here, one call each: register<Topic>Tabs(locator, pages, tabs).
    if (!locator.isRegistered<CustomerIssueRepository>()) {
        locator.registerLazySingleton<CustomerIssueRepository>(
            [&locator] { return CustomerIssueRepository::create(locator.get<api::DefaultApi>()); });
    }
    registerOrdersTabs(
        {.orders = [&locator] { return AdminOrdersServices{locator.get<api::AdminOrdersApi>()}; },
         .disputes = [&locator] { return AdminDisputesServices{locator.get<api::AdminDisputesApi>()}; },
         .customerIssues = [&locator] { return AdminCustomerIssuesServices{locator.get<CustomerIssueRepository>()}; }},
        pages, tabs);
    registerDashboardTabs(tabs, [&locator]() -> api::AdminTrafficApi & { return locator.get<api::AdminTrafficApi>(); });

    // Money flows: balance changes, withdrawals, deposits.
    registerMoneyFlowsTabs([&locator]() -> const api::DefaultApi & { return locator.get<api::DefaultApi>(); }, pages,
                           tabs);
    // Members: the users tab and "/admin/users".
    registerMembersTabs(
        [&locator] {
            const CurrentUserProvider *user = locator.tryGet<CurrentUserProvider>();
            return UserManagementServices{.members = locator.get<api::AdminMembersApi>(),
                                          .auth = locator.get<api::AuthApi>(),
                                          .signedInMemberId = [user]() -> std::optional<qint64> {
                                              if (!user || !user->value())
                                                  return std::nullopt;
                                              return user->value()->id;
                                          }};
        },
        pages, tabs);
    // The administrators' chat: the messages tab and "/admin/messages".
    registerAdminChatTab(
        [&locator](AppRouter &router) {
            return AdminMessageServices{.members = locator.get<api::AdminMembersApi>(),
                                        .chat = locator.get<api::ChatApi>(),
                                        .events = locator.tryGet<SseService>(),
                                        .unread = locator.tryGet<ChatUnreadStateManager>(),
                                        .conversations = locator.tryGet<IChatConversationViews>(),
                                        .router = &router,
                                        .signedInMemberId = [&locator]() -> std::optional<qint64> {
                                            const CurrentUserProvider *user = locator.tryGet<CurrentUserProvider>();
                                            if (!user || !user->value())
                                                return std::nullopt;
                                            return user->value()->id;
                                        }};
        },
        pages, tabs);
    // Receiving cold wallets.
    if (!locator.isRegistered<AdminExchangeRateRangeRepository>()) {
        locator.registerLazySingleton<AdminExchangeRateRangeRepository>([&locator] {
            return AdminExchangeRateRangeRepository::create(locator.get<api::AdminExchangeRateRangeApi>());
        });
    }
    registerWalletsTabs(
        [&locator] {
            return WalletsTabServices{.coldWallets = locator.get<api::ColdWalletApi>(),
                                      .rateRanges = locator.get<AdminExchangeRateRangeRepository>(),
                                      .staking = locator.get<api::AdminStakingApi>()};
        },
        tabs);
    // Staking orders and the staking terms.
    registerStakingTabs(
        [&locator] {
            return StakingTabServices{.stakings = locator.get<api::StakingApi>(),
                                      .staking = locator.get<api::AdminStakingApi>(),
                                      .clock = KitClock::system()};
        },
        tabs);
    // Prediction markets and their bets.
    registerMarketsTabs(
        [&locator] {
            return MarketsTabServices{.markets = locator.get<api::BettingMarketsApi>(),
                                      .bets = locator.get<api::BettingApi>()};
        },
        pages, tabs);
    // Slot game and Telegram group game administration.
    registerSlotGroupGamesTabs(
        SlotGroupGamesApis{
            .slot = [&locator]() -> const api::SlotApi & { return locator.get<api::SlotApi>(); },
            .tg = [&locator]() -> const api::TGApi & { return locator.get<api::TGApi>(); },
            .wallet = [&locator]() -> const api::DefaultApi & { return locator.get<api::DefaultApi>(); }},
        tabs);
    // Reviews: the ratings tab and "/admin/reviews".
    registerReviewTabs([&locator] { return ReviewManagementServices{.reviews = locator.get<api::ReviewsApi>()}; },
                       pages, tabs);
    // Products and product reports.
    if (!locator.isRegistered<AdminReportsRepository>()) {
        locator.registerLazySingleton<AdminReportsRepository>(
            [&locator] { return AdminReportsRepository::create(locator.get<api::DefaultApi>()); });
    }
    if (!locator.isRegistered<IAdminAiDraftGenerator>())
        locator.registerLazySingleton<IAdminAiDraftGenerator>(
            [] { return std::make_unique<UnavailableAiDraftGenerator>(); });
    registerCommerceProductTabs(
        [&locator] {
            return CommerceProductServices{
                .adminProducts = locator.get<api::AdminProductsApi>(),
                .products = locator.get<api::ProductsApi>(),
                .reports = locator.get<AdminReportsRepository>(),
                .productViews = locator.tryGet<IProductDetailViews>(),
                .draftGenerator = locator.tryGet<IAdminAiDraftGenerator>(),
            };
        },
        pages, tabs);

    // Stores: the console's tab and the page of "/admin/stores".
    {
        tabs.registerTab(AdminNavType::stores, [&locator](const AdminTabContext &, QWidget *parent) -> QWidget * {
            return new StoreManagementPage(AdminStoresServices{locator.get<api::AdminStoresApi>()}, parent);
        });
        AdminRoutes::registerPage<StoreManagementRoute>(pages, [&locator](AppRouter &, QWidget *parent) -> QWidget * {
            return new StoreManagementPage(AdminStoresServices{locator.get<api::AdminStoresApi>()}, parent,
                                           std::make_shared<AdminPageState>());
        });
    }

    // Delivery riders: the console's dispatch tab and the page of "/admin/delivery".
    {
        tabs.registerTab(AdminNavType::delivery, [&locator](const AdminTabContext &, QWidget *parent) -> QWidget * {
            return new DeliveryManagementPage(AdminDeliveryServices{locator.get<api::AdminDeliveryApi>()}, parent);
        });
        AdminRoutes::registerPage<DeliveryManagementRoute>(
            pages, [&locator](AppRouter &, QWidget *parent) -> QWidget * {
                return new DeliveryManagementPage(AdminDeliveryServices{locator.get<api::AdminDeliveryApi>()}, parent,
                                                  std::make_shared<AdminPageState>());
            });
        // The errand-service view of the same riders: a console tab only.
        tabs.registerTab(AdminNavType::deliveryService,
                         [&locator](const AdminTabContext &, QWidget *parent) -> QWidget * {
                             return new DeliveryServiceManagementPage(
                                 AdminDeliveryServices{locator.get<api::AdminDeliveryApi>()}, parent);
                         });
    }

    // Pickup stores: the convenience-store directory and its synchronisation, a console tab only.
    tabs.registerTab(AdminNavType::pickupStores, [&locator](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new PickupStoreManagementPage(AdminPickupStoresServices{locator.get<api::PickupStoresApi>()}, parent);
    });

    // Slot bet records: the slot rows of the members' ledger, a console tab only.
    tabs.registerTab(AdminNavType::slotBetRecords, [&locator](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new SlotBetRecordsPage(SlotBetRecordsServices{.wallet = locator.get<api::DefaultApi>()}, parent);
    });

    // Catalogue governance: classification suggestions, taxonomy proposals, promo codes.
    if (!locator.isRegistered<AdminPromoCodeRepository>()) {
        locator.registerLazySingleton<AdminPromoCodeRepository>(
            [&locator] { return AdminPromoCodeRepository::create(locator.get<api::PromoCodesApi>()); });
    }
    registerCatalogueTabs(CatalogueServices{
                              .taxonomy = [&locator]() -> const api::AdminProductTaxonomyApi & {
                                  return locator.get<api::AdminProductTaxonomyApi>();
                              },
                              .promoCodes = [&locator]() -> AdminPromoCodeRepository & {
                                  return locator.get<AdminPromoCodeRepository>();
                              },
                          },
                          pages, tabs);

    // Storefront governance: the storefront homes in review and the product list's activity banners.
    {
        if (!locator.isRegistered<AdminStorefrontHomeRepository>()) {
            locator.registerLazySingleton<AdminStorefrontHomeRepository>([&locator] {
                return AdminStorefrontHomeRepository::create(locator.get<api::AdminStorefrontHomesApi>());
            });
        }
        registerStorefrontTabs(StorefrontTabServices{
                                   .storefrontHomes = [&locator]() -> AdminStorefrontHomeRepository & {
                                       return locator.get<AdminStorefrontHomeRepository>();
                                   },
                                   .marketplaceUi = [&locator]() -> const api::AdminMarketplaceUiApi & {
                                       return locator.get<api::AdminMarketplaceUiApi>();
                                   },
                               },
                               tabs);
    }

    // Community partners: the programme for Telegram group owners, a console tab only.
    registerCommunityPartnerTabs(
        [&locator]() -> api::CommunityPartnerAdminApi & { return locator.get<api::CommunityPartnerAdminApi>(); }, tabs);

    // Scheduled jobs, the entrances' maintenance switches and the settings form.
    registerSystemTabs(
        [&locator] {
            return SystemTabServices{.scheduler = locator.get<api::DefaultApi>(),
                                     .systemConfig = locator.get<api::AdminSystemConfigApi>()};
        },
        tabs);

    // Operations: the knowledge base with its waiting questions ("/admin/knowledge") and the auto-reply rules.
    {
        if (!locator.isRegistered<KnowledgeRepository>()) {
            locator.registerLazySingleton<KnowledgeRepository>(
                [&locator] { return KnowledgeRepository::create(locator.get<api::KnowledgeApi>()); });
        }
        registerOperationsTabs(
            OperationsServices{
                .knowledge = [&locator]() -> KnowledgeRepository & { return locator.get<KnowledgeRepository>(); },
                .autoReply = [&locator]() -> AutoReplyService & { return locator.get<AutoReplyService>(); }},
            pages, tabs);
    }

    // The Telegram group monitor: the console's tab and the page of "/admin/tg/group-monitor".
    registerGroupMonitorTabs([&locator] { return GroupMonitorServices{.telegram = &locator.get<api::TelegramApi>()}; },
                             pages, tabs);

    // Stored files: the files tab and "/admin/files"; the app versions tab.
    registerFilesTabs(FilesTabServices{
                          .files =
                              [&locator] {
                                  return FileManagementServices{.files = locator.get<api::FileManagementApi>(),
                                                                .preferences = locator.get<UserPreferences>(),
                                                                .uploads = locator.tryGet<FileUploadService>()};
                              },
                          .versions =
                              [&locator] {
                                  return AppVersionServices{.deployments = locator.get<api::TovinDeploymentApi>(),
                                                            .preferences = locator.get<UserPreferences>()};
                              },
                      },
                      pages, tabs);

    AdminRoutes::registerPage<AdminShellRoute>(pages, [&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new AdminShellPage(router,
                                  AdminShellServices{
                                      .auth = locator.get<IAuthService>(),
                                      .currentUser = locator.tryGet<CurrentUserProvider>(),
                                      .tabs = locator.get<AdminTabRegistry>(),
                                  },
                                  parent);
    });
}

} // namespace porlu::features::admin
