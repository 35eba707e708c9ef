#pragma once

// The route classes of the program, one per route, and the arguments records of the pages that take
// parameters. Pages navigate with these objects rather than with bare paths.

#include "core/router/route_class.h"

namespace porlu::core {

// Each route class states its name, its path (relative under the entry it belongs to, for a child) and the
// guards that run before its page opens; the route table takes its entries from them (routeEntry<X>()).

// A route without arguments; a deferred one's page loads on first use.
#define PORLU_PLAIN_ROUTE(Name, routePath, routeGuards)                                                                \
    class Name final : public PlainRoute<Name>                                                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        static constexpr QStringView name = u"" #Name;                                                                 \
        static constexpr QStringView path = routePath;                                                                 \
        static constexpr RouteGuards guards = RouteGuards::routeGuards;                                                \
    };
#define PORLU_DEFERRED_ROUTE(Name, routePath, routeGuards)                                                             \
    class Name final : public PlainRoute<Name>                                                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        static constexpr QStringView name = u"" #Name;                                                                 \
        static constexpr QStringView path = routePath;                                                                 \
        static constexpr RouteGuards guards = RouteGuards::routeGuards;                                                \
        static constexpr bool deferred = true;                                                                         \
    };

PORLU_PLAIN_ROUTE(LoginRoute, u"/login", Account)
PORLU_PLAIN_ROUTE(ResetPasswordRoute, u"/reset-password", None)
PORLU_PLAIN_ROUTE(ForgotPasswordRoute, u"/forgot-password", None)
PORLU_PLAIN_ROUTE(OAuth2CallbackRoute, u"/oauth2-callback", None)
PORLU_PLAIN_ROUTE(OrdersTabRoute, u"/orders", Account)
PORLU_PLAIN_ROUTE(ProductImportRoute, u"/seller/product/import", AccountAdmin)
PORLU_PLAIN_ROUTE(ProductImportPCRoute, u"/seller/product/import-pc", AccountAdmin)
PORLU_PLAIN_ROUTE(AiProductImportSetupRoute, u"/seller/product/ai-import-setup", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerApplicationRoute, u"/seller/application", AccountAdmin)
PORLU_PLAIN_ROUTE(DeliveryRegisterRoute, u"/delivery/register", AccountAdmin)
PORLU_PLAIN_ROUTE(HistoryOrdersRoute, u"/delivery/history-orders", AccountAdmin)
PORLU_PLAIN_ROUTE(EditProfileRoute, u"/edit-profile", Account)
PORLU_PLAIN_ROUTE(MyPromoCodeRoute, u"/promo-code", Account)
PORLU_PLAIN_ROUTE(CreatorSubscriptionsRoute, u"/creator-subscriptions", Account)
PORLU_PLAIN_ROUTE(BettingMarketsRoute, u"/betting", Account)
PORLU_PLAIN_ROUTE(MyBetsRoute, u"/my-bets", Account)
PORLU_PLAIN_ROUTE(SecuritySettingsRoute, u"/security", Account)
PORLU_PLAIN_ROUTE(AccountBindingsRoute, u"/account-bindings", Account)
PORLU_PLAIN_ROUTE(MessageCenterRoute, u"/messages", Account)
PORLU_PLAIN_ROUTE(HelpCenterRoute, u"/help", Account)
PORLU_PLAIN_ROUTE(ChatGptMcpGuideRoute, u"/help/chatgpt-mcp", Account)
PORLU_PLAIN_ROUTE(McpToolsCatalogRoute, u"/help/mcp-tools", Account)
PORLU_PLAIN_ROUTE(CustomerIssueRoute, u"/customer-issues", Account)
PORLU_PLAIN_ROUTE(AboutUsRoute, u"/about", Account)
PORLU_PLAIN_ROUTE(AppDownloadRoute, u"/app-download", None)
PORLU_PLAIN_ROUTE(TgGroupAdminRoute, u"/tg/group/admin", Account)
PORLU_PLAIN_ROUTE(WebPushSettingsRoute, u"/web-push-settings", Account)
PORLU_PLAIN_ROUTE(DepositRoute, u"/wallet/deposit", Account)
PORLU_PLAIN_ROUTE(WithdrawRoute, u"/wallet/withdraw", Account)
PORLU_PLAIN_ROUTE(StakeFormRoute, u"/wallet/stake-form", Account)
PORLU_PLAIN_ROUTE(DeliveryRoute, u"/delivery", AccountAdmin)
PORLU_PLAIN_ROUTE(PrivacyPolicyRoute, u"/privacy-policy", Account)
PORLU_PLAIN_ROUTE(UserAgreementRoute, u"/user-agreement", Account)
PORLU_PLAIN_ROUTE(ChatSessionListRoute, u"/chat", Account)
PORLU_PLAIN_ROUTE(ProductSearchRoute, u"/search", None)
PORLU_PLAIN_ROUTE(AdminDemandPoolRoute, u"/admin/demands", AccountAdmin)
PORLU_DEFERRED_ROUTE(AdminShellRoute, u"/admin", AccountAdmin)
PORLU_DEFERRED_ROUTE(AdminReportsRoute, u"/admin/reports", AccountAdmin)
PORLU_DEFERRED_ROUTE(AdminPromoCodesEntryRoute, u"/admin/promo-codes", AccountAdmin)
PORLU_DEFERRED_ROUTE(DisputeManagementRoute, u"/admin/disputes", AccountAdmin)
PORLU_DEFERRED_ROUTE(ReviewManagementRoute, u"/admin/reviews", AccountAdmin)
PORLU_DEFERRED_ROUTE(BettingMarketsManagementRoute, u"/admin/betting-markets", AccountAdmin)
PORLU_DEFERRED_ROUTE(KnowledgeManagementRoute, u"/admin/knowledge", AccountAdmin)
PORLU_DEFERRED_ROUTE(CustomerIssueManagementRoute, u"/admin/customer-issues", AccountAdmin)
PORLU_DEFERRED_ROUTE(TGGroupMonitorRoute, u"/admin/tg/group-monitor", AccountAdmin)
PORLU_DEFERRED_ROUTE(StoreManagementRoute, u"/admin/stores", AccountAdmin)
PORLU_DEFERRED_ROUTE(AdminProductManagementRoute, u"/admin/products", AccountAdmin)
PORLU_DEFERRED_ROUTE(OrderManagementRoute, u"/admin/orders", AccountAdmin)
PORLU_DEFERRED_ROUTE(WithdrawManagementRoute, u"/admin/withdraws", AccountAdmin)
PORLU_DEFERRED_ROUTE(DeliveryManagementRoute, u"/admin/delivery", AccountAdmin)
PORLU_DEFERRED_ROUTE(AdminMessageRoute, u"/admin/messages", AccountAdmin)
PORLU_DEFERRED_ROUTE(FileManagementRoute, u"/admin/files", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerHomeRoute, u"/seller", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerAnalyticsRoute, u"/seller/analytics", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerStoreSettingsRoute, u"/seller/store-settings", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerStorefrontHomeRoute, u"/seller/storefront-home", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerStorefrontHomeEditRoute, u"/seller/storefront-home/edit", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerStorefrontHomePreviewRoute, u"/seller/storefront-home/preview", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerGuidelinesRoute, u"/seller/guidelines", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerRatingRoute, u"/seller/rating", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerCreatorContentsRoute, u"/seller/creator-contents", AccountAdmin)
PORLU_PLAIN_ROUTE(TransactionHistoryRoute, u"/transactions", Account)
PORLU_PLAIN_ROUTE(CartRoute, u"/cart", None)
PORLU_PLAIN_ROUTE(FavoritesRoute, u"/favorites", Account)
PORLU_DEFERRED_ROUTE(StatisticsRoute, u"statistics", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerProductManagementRoute, u"products", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerMessageRoute, u"messages", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerOrderManagementRoute, u"orders", AccountAdmin)
PORLU_PLAIN_ROUTE(SellerWalletRoute, u"wallet", AccountAdmin)
PORLU_PLAIN_ROUTE(NotFoundRoute, u"/not-found", None)

#undef PORLU_PLAIN_ROUTE
#undef PORLU_DEFERRED_ROUTE

// A route class that the table has no entry for: opening it fails as a route the table does not know.
class DeliveryServiceManagementRoute final : public PlainRoute<DeliveryServiceManagementRoute>
{
public:
    static constexpr QStringView name = u"DeliveryServiceManagementRoute";
};

// The routes that carry an arguments record: the record, then the route, whose `params` says how its path
// shows the record and how a path opens it.

class UserProductDetailRouteArgs final : public RouteArgsBase<UserProductDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"UserProductDetailRouteArgs";
    explicit UserProductDetailRouteArgs(qint64 productId, std::optional<bool> isFromSellerManagement = {},
                                        std::optional<QString> key = {});

    qint64 productId;
    std::optional<bool> isFromSellerManagement;
    std::optional<QString> key;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"productId", productId),
                               route_args::field(u"isFromSellerManagement", isFromSellerManagement),
                               route_args::field(u"key", key));
    }
};
extern template class RouteArgsBase<UserProductDetailRouteArgs>;

class UserProductDetailRoute final : public RouteWithArgs<UserProductDetailRoute, UserProductDetailRouteArgs>
{
public:
    static constexpr QStringView name = u"UserProductDetailRoute";
    static constexpr QStringView path = u"/products/:productId";
    static constexpr RouteGuards guards = RouteGuards::None;
    static constexpr route_params::InPath<&Args::productId> params{u"productId"};
    explicit UserProductDetailRoute(qint64 productId, std::optional<bool> isFromSellerManagement = {},
                                    std::optional<QString> key = {});
};

class UserStoreRouteArgs final : public RouteArgsBase<UserStoreRouteArgs>
{
public:
    static constexpr QStringView kName = u"UserStoreRouteArgs";
    explicit UserStoreRouteArgs(qint64 sellerId, std::optional<QString> key = {});

    qint64 sellerId;
    std::optional<QString> key;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"sellerId", sellerId), route_args::field(u"key", key));
    }
};
extern template class RouteArgsBase<UserStoreRouteArgs>;

class UserStoreRoute final : public RouteWithArgs<UserStoreRoute, UserStoreRouteArgs>
{
public:
    static constexpr QStringView name = u"UserStoreRoute";
    static constexpr QStringView path = u"/store/:sellerId";
    static constexpr RouteGuards guards = RouteGuards::None;
    static constexpr route_params::InPath<&Args::sellerId> params{u"sellerId"};
    explicit UserStoreRoute(qint64 sellerId, std::optional<QString> key = {});
};

class PublicProductPreviewRouteArgs final : public RouteArgsBase<PublicProductPreviewRouteArgs>
{
public:
    static constexpr QStringView kName = u"PublicProductPreviewRouteArgs";
    explicit PublicProductPreviewRouteArgs(qint64 productId, std::optional<QString> key = {});

    qint64 productId;
    std::optional<QString> key;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"productId", productId), route_args::field(u"key", key));
    }
};
extern template class RouteArgsBase<PublicProductPreviewRouteArgs>;

class PublicProductPreviewRoute final : public RouteWithArgs<PublicProductPreviewRoute, PublicProductPreviewRouteArgs>
{
public:
    static constexpr QStringView name = u"PublicProductPreviewRoute";
    static constexpr QStringView path = u"/preview/products/:productId";
    static constexpr RouteGuards guards = RouteGuards::None;
    static constexpr route_params::InPath<&Args::productId> params{u"productId"};
    explicit PublicProductPreviewRoute(qint64 productId, std::optional<QString> key = {});
};

class PublicStorePreviewRouteArgs final : public RouteArgsBase<PublicStorePreviewRouteArgs>
{
public:
    static constexpr QStringView kName = u"PublicStorePreviewRouteArgs";
    explicit PublicStorePreviewRouteArgs(qint64 sellerId, std::optional<QString> key = {});

    qint64 sellerId;
    std::optional<QString> key;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"sellerId", sellerId), route_args::field(u"key", key));
    }
};
extern template class RouteArgsBase<PublicStorePreviewRouteArgs>;

class PublicStorePreviewRoute final : public RouteWithArgs<PublicStorePreviewRoute, PublicStorePreviewRouteArgs>
{
public:
    static constexpr QStringView name = u"PublicStorePreviewRoute";
    static constexpr QStringView path = u"/preview/store/:sellerId";
    static constexpr RouteGuards guards = RouteGuards::None;
    static constexpr route_params::InPath<&Args::sellerId> params{u"sellerId"};
    explicit PublicStorePreviewRoute(qint64 sellerId, std::optional<QString> key = {});
};

class PublicStorefrontHomeRouteArgs final : public RouteArgsBase<PublicStorefrontHomeRouteArgs>
{
public:
    static constexpr QStringView kName = u"PublicStorefrontHomeRouteArgs";
    explicit PublicStorefrontHomeRouteArgs(qint64 sellerId, std::optional<QString> key = {});

    qint64 sellerId;
    std::optional<QString> key;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"sellerId", sellerId), route_args::field(u"key", key));
    }
};
extern template class RouteArgsBase<PublicStorefrontHomeRouteArgs>;

class PublicStorefrontHomeRoute final : public RouteWithArgs<PublicStorefrontHomeRoute, PublicStorefrontHomeRouteArgs>
{
public:
    static constexpr QStringView name = u"PublicStorefrontHomeRoute";
    static constexpr QStringView path = u"/storefront/home/:sellerId";
    static constexpr RouteGuards guards = RouteGuards::None;
    static constexpr route_params::InPath<&Args::sellerId> params{u"sellerId"};
    explicit PublicStorefrontHomeRoute(qint64 sellerId, std::optional<QString> key = {});
};

class SellerProductRouteArgs final : public RouteArgsBase<SellerProductRouteArgs>
{
public:
    static constexpr QStringView kName = u"SellerProductRouteArgs";
    explicit SellerProductRouteArgs(std::optional<QString> productId = {}, std::optional<QString> key = {});

    std::optional<QString> productId;
    std::optional<QString> key;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"productId", productId), route_args::field(u"key", key));
    }
};
extern template class RouteArgsBase<SellerProductRouteArgs>;

class SellerProductRoute final : public RouteWithArgs<SellerProductRoute, SellerProductRouteArgs>
{
public:
    static constexpr QStringView name = u"SellerProductRoute";
    static constexpr QStringView path = u"/seller/product";
    static constexpr RouteGuards guards = RouteGuards::AccountAdmin;
    static constexpr route_params::InQuery<&Args::productId> params{u"productId"};
    explicit SellerProductRoute(std::optional<QString> productId = {}, std::optional<QString> key = {});
};

class DeliveryOrderDetailRouteArgs final : public RouteArgsBase<DeliveryOrderDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"DeliveryOrderDetailRouteArgs";
    explicit DeliveryOrderDetailRouteArgs(QString orderId, std::optional<QString> key = {});

    QString orderId;
    std::optional<QString> key;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"orderId", orderId), route_args::field(u"key", key));
    }
};
extern template class RouteArgsBase<DeliveryOrderDetailRouteArgs>;

class DeliveryOrderDetailRoute final : public RouteWithArgs<DeliveryOrderDetailRoute, DeliveryOrderDetailRouteArgs>
{
public:
    static constexpr QStringView name = u"DeliveryOrderDetailRoute";
    static constexpr QStringView path = u"/delivery/orders/:orderId";
    static constexpr RouteGuards guards = RouteGuards::AccountAdmin;
    static constexpr route_params::InPath<&Args::orderId> params{u"orderId"};
    explicit DeliveryOrderDetailRoute(QString orderId, std::optional<QString> key = {});
};

class AvatarEditRouteArgs final : public RouteArgsBase<AvatarEditRouteArgs>
{
public:
    static constexpr QStringView kName = u"AvatarEditRouteArgs";
    explicit AvatarEditRouteArgs(std::optional<QString> currentAvatarUrl = {}, std::optional<QString> key = {});

    std::optional<QString> key;
    std::optional<QString> currentAvatarUrl;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key),
                               route_args::field(u"currentAvatarUrl", currentAvatarUrl));
    }
};
extern template class RouteArgsBase<AvatarEditRouteArgs>;

class AvatarEditRoute final : public RouteWithArgs<AvatarEditRoute, AvatarEditRouteArgs>
{
public:
    static constexpr QStringView name = u"AvatarEditRoute";
    static constexpr QStringView path = u"/avatar-edit";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::Defaults params{};
    explicit AvatarEditRoute(std::optional<QString> currentAvatarUrl = {}, std::optional<QString> key = {});
};

class MyAddressesRouteArgs final : public RouteArgsBase<MyAddressesRouteArgs>
{
public:
    static constexpr QStringView kName = u"MyAddressesRouteArgs";
    explicit MyAddressesRouteArgs(std::optional<QList<QString>> supportedShippingCompanies = {},
                                  std::optional<QString> selectedShippingCompany = {}, std::optional<QString> key = {});

    std::optional<QString> key;
    std::optional<QList<QString>> supportedShippingCompanies;
    std::optional<QString> selectedShippingCompany;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key),
                               route_args::field(u"supportedShippingCompanies", supportedShippingCompanies),
                               route_args::field(u"selectedShippingCompany", selectedShippingCompany));
    }
};
extern template class RouteArgsBase<MyAddressesRouteArgs>;

class MyAddressesRoute final : public RouteWithArgs<MyAddressesRoute, MyAddressesRouteArgs>
{
public:
    static constexpr QStringView name = u"MyAddressesRoute";
    static constexpr QStringView path = u"/address";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::Defaults params{};
    explicit MyAddressesRoute(std::optional<QList<QString>> supportedShippingCompanies = {},
                              std::optional<QString> selectedShippingCompany = {}, std::optional<QString> key = {});
};

class BuyerDemandPoolRouteArgs final : public RouteArgsBase<BuyerDemandPoolRouteArgs>
{
public:
    static constexpr QStringView kName = u"BuyerDemandPoolRouteArgs";
    explicit BuyerDemandPoolRouteArgs(std::optional<QString> initialKeyword = {}, const QObject *api = nullptr,
                                      const QObject *authService = nullptr, std::optional<QString> key = {});

    std::optional<QString> key;
    std::optional<QString> initialKeyword;
    const QObject *api;
    const QObject *authService;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"initialKeyword", initialKeyword),
                               route_args::field(u"api", api), route_args::field(u"authService", authService));
    }
};
extern template class RouteArgsBase<BuyerDemandPoolRouteArgs>;

class BuyerDemandPoolRoute final : public RouteWithArgs<BuyerDemandPoolRoute, BuyerDemandPoolRouteArgs>
{
public:
    static constexpr QStringView name = u"BuyerDemandPoolRoute";
    static constexpr QStringView path = u"/demands";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::Defaults params{};
    explicit BuyerDemandPoolRoute(std::optional<QString> initialKeyword = {}, const QObject *api = nullptr,
                                  const QObject *authService = nullptr, std::optional<QString> key = {});
};

class BettingMarketDetailRouteArgs final : public RouteArgsBase<BettingMarketDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"BettingMarketDetailRouteArgs";
    explicit BettingMarketDetailRouteArgs(qint64 marketId, std::optional<QString> key = {});

    std::optional<QString> key;
    qint64 marketId;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"marketId", marketId));
    }
};
extern template class RouteArgsBase<BettingMarketDetailRouteArgs>;

class BettingMarketDetailRoute final : public RouteWithArgs<BettingMarketDetailRoute, BettingMarketDetailRouteArgs>
{
public:
    static constexpr QStringView name = u"BettingMarketDetailRoute";
    static constexpr QStringView path = u"/betting/:marketId";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::marketId> params{u"marketId"};
    explicit BettingMarketDetailRoute(qint64 marketId, std::optional<QString> key = {});
};

class AddAddressRouteArgs final : public RouteArgsBase<AddAddressRouteArgs>
{
public:
    static constexpr QStringView kName = u"AddAddressRouteArgs";
    explicit AddAddressRouteArgs(std::optional<api::Json> editAddress = {},
                                 std::optional<QString> initialServiceType = {}, std::optional<QString> key = {});

    std::optional<QString> key;
    std::optional<api::Json> editAddress;
    std::optional<QString> initialServiceType;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"editAddress", editAddress),
                               route_args::field(u"initialServiceType", initialServiceType));
    }
};
extern template class RouteArgsBase<AddAddressRouteArgs>;

class AddAddressRoute final : public RouteWithArgs<AddAddressRoute, AddAddressRouteArgs>
{
public:
    static constexpr QStringView name = u"AddAddressRoute";
    static constexpr QStringView path = u"/address/add";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::Defaults params{};
    explicit AddAddressRoute(std::optional<api::Json> editAddress = {}, std::optional<QString> initialServiceType = {},
                             std::optional<QString> key = {});
};

class ChatRouteArgs final : public RouteArgsBase<ChatRouteArgs>
{
public:
    static constexpr QStringView kName = u"ChatRouteArgs";
    explicit ChatRouteArgs(QString sessionId, std::optional<QString> key = {});

    QString sessionId;
    std::optional<QString> key;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"sessionId", sessionId), route_args::field(u"key", key));
    }
};
extern template class RouteArgsBase<ChatRouteArgs>;

class ChatRoute final : public RouteWithArgs<ChatRoute, ChatRouteArgs>
{
public:
    static constexpr QStringView name = u"ChatRoute";
    static constexpr QStringView path = u"/chat/:sessionId";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::sessionId> params{u"sessionId"};
    explicit ChatRoute(QString sessionId, std::optional<QString> key = {});
};

class NewChatRouteArgs final : public RouteArgsBase<NewChatRouteArgs>
{
public:
    static constexpr QStringView kName = u"NewChatRouteArgs";
    explicit NewChatRouteArgs(QString receiverId, std::optional<QString> key = {});

    QString receiverId;
    std::optional<QString> key;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"receiverId", receiverId), route_args::field(u"key", key));
    }
};
extern template class RouteArgsBase<NewChatRouteArgs>;

class NewChatRoute final : public RouteWithArgs<NewChatRoute, NewChatRouteArgs>
{
public:
    static constexpr QStringView name = u"NewChatRoute";
    static constexpr QStringView path = u"/chat/new/:receiverId";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::receiverId> params{u"receiverId"};
    explicit NewChatRoute(QString receiverId, std::optional<QString> key = {});
};

class UserHomeRouteArgs final : public RouteArgsBase<UserHomeRouteArgs>
{
public:
    static constexpr QStringView kName = u"UserHomeRouteArgs";
    explicit UserHomeRouteArgs(std::optional<UnifiedTabType> initialTab = {}, std::optional<QString> key = {});

    std::optional<QString> key;
    std::optional<UnifiedTabType> initialTab;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"initialTab", initialTab));
    }
};
extern template class RouteArgsBase<UserHomeRouteArgs>;

class UserHomeRoute final : public RouteWithArgs<UserHomeRoute, UserHomeRouteArgs>
{
public:
    static constexpr QStringView name = u"UserHomeRoute";
    static constexpr QStringView path = u"/home";
    static constexpr RouteGuards guards = RouteGuards::None;
    static constexpr route_params::Defaults params{};
    explicit UserHomeRoute(std::optional<UnifiedTabType> initialTab = {}, std::optional<QString> key = {});
};

class UserManagementRouteArgs final : public RouteArgsBase<UserManagementRouteArgs>
{
public:
    static constexpr QStringView kName = u"UserManagementRouteArgs";
    explicit UserManagementRouteArgs(RouteAction<void(qint64)> onViewUserTransactions = {},
                                     std::optional<QString> key = {});

    std::optional<QString> key;
    RouteAction<void(qint64)> onViewUserTransactions;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key),
                               route_args::field(u"onViewUserTransactions", onViewUserTransactions));
    }
};
extern template class RouteArgsBase<UserManagementRouteArgs>;

class UserManagementRoute final : public RouteWithArgs<UserManagementRoute, UserManagementRouteArgs>
{
public:
    static constexpr QStringView name = u"UserManagementRoute";
    static constexpr QStringView path = u"/admin/users";
    static constexpr RouteGuards guards = RouteGuards::AccountAdmin;
    static constexpr route_params::Defaults params{};
    static constexpr bool deferred = true;
    explicit UserManagementRoute(RouteAction<void(qint64)> onViewUserTransactions = {},
                                 std::optional<QString> key = {});
};

class UserOrderDetailRouteArgs final : public RouteArgsBase<UserOrderDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"UserOrderDetailRouteArgs";
    explicit UserOrderDetailRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId));
    }
};
extern template class RouteArgsBase<UserOrderDetailRouteArgs>;

class UserOrderDetailRoute final : public RouteWithArgs<UserOrderDetailRoute, UserOrderDetailRouteArgs>
{
public:
    static constexpr QStringView name = u"UserOrderDetailRoute";
    static constexpr QStringView path = u"/orders/:orderId";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::orderId> params{u"orderId"};
    explicit UserOrderDetailRoute(QString orderId, std::optional<QString> key = {});
};

class OrderRatingRouteArgs final : public RouteArgsBase<OrderRatingRouteArgs>
{
public:
    static constexpr QStringView kName = u"OrderRatingRouteArgs";
    explicit OrderRatingRouteArgs(QString id, std::optional<QString> key = {});

    std::optional<QString> key;
    QString id;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"id", id)); }
};
extern template class RouteArgsBase<OrderRatingRouteArgs>;

class OrderRatingRoute final : public RouteWithArgs<OrderRatingRoute, OrderRatingRouteArgs>
{
public:
    static constexpr QStringView name = u"OrderRatingRoute";
    static constexpr QStringView path = u"/orders/:id/rating";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::id> params{u"id"};
    explicit OrderRatingRoute(QString id, std::optional<QString> key = {});
};

class RefundDetailRouteArgs final : public RouteArgsBase<RefundDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"RefundDetailRouteArgs";
    explicit RefundDetailRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId));
    }
};
extern template class RouteArgsBase<RefundDetailRouteArgs>;

class RefundDetailRoute final : public RouteWithArgs<RefundDetailRoute, RefundDetailRouteArgs>
{
public:
    static constexpr QStringView name = u"RefundDetailRoute";
    static constexpr QStringView path = u"/orders/:orderId/refund";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::orderId> params{u"orderId"};
    explicit RefundDetailRoute(QString orderId, std::optional<QString> key = {});
};

class RefundRequestRouteArgs final : public RouteArgsBase<RefundRequestRouteArgs>
{
public:
    static constexpr QStringView kName = u"RefundRequestRouteArgs";
    explicit RefundRequestRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId));
    }
};
extern template class RouteArgsBase<RefundRequestRouteArgs>;

class RefundRequestRoute final : public RouteWithArgs<RefundRequestRoute, RefundRequestRouteArgs>
{
public:
    static constexpr QStringView name = u"RefundRequestRoute";
    static constexpr QStringView path = u"/orders/:orderId/refund/request";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::orderId> params{u"orderId"};
    explicit RefundRequestRoute(QString orderId, std::optional<QString> key = {});
};

class DisputeRequestRouteArgs final : public RouteArgsBase<DisputeRequestRouteArgs>
{
public:
    static constexpr QStringView kName = u"DisputeRequestRouteArgs";
    explicit DisputeRequestRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId));
    }
};
extern template class RouteArgsBase<DisputeRequestRouteArgs>;

class DisputeRequestRoute final : public RouteWithArgs<DisputeRequestRoute, DisputeRequestRouteArgs>
{
public:
    static constexpr QStringView name = u"DisputeRequestRoute";
    static constexpr QStringView path = u"/orders/:orderId/dispute/request";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::orderId> params{u"orderId"};
    explicit DisputeRequestRoute(QString orderId, std::optional<QString> key = {});
};

class SellerRefundReviewRouteArgs final : public RouteArgsBase<SellerRefundReviewRouteArgs>
{
public:
    static constexpr QStringView kName = u"SellerRefundReviewRouteArgs";
    explicit SellerRefundReviewRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId));
    }
};
extern template class RouteArgsBase<SellerRefundReviewRouteArgs>;

class SellerRefundReviewRoute final : public RouteWithArgs<SellerRefundReviewRoute, SellerRefundReviewRouteArgs>
{
public:
    static constexpr QStringView name = u"SellerRefundReviewRoute";
    static constexpr QStringView path = u"/orders/:orderId/refund/review";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::orderId> params{u"orderId"};
    explicit SellerRefundReviewRoute(QString orderId, std::optional<QString> key = {});
};

class ReturnShippingRouteArgs final : public RouteArgsBase<ReturnShippingRouteArgs>
{
public:
    static constexpr QStringView kName = u"ReturnShippingRouteArgs";
    explicit ReturnShippingRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId));
    }
};
extern template class RouteArgsBase<ReturnShippingRouteArgs>;

class ReturnShippingRoute final : public RouteWithArgs<ReturnShippingRoute, ReturnShippingRouteArgs>
{
public:
    static constexpr QStringView name = u"ReturnShippingRoute";
    static constexpr QStringView path = u"/orders/:orderId/refund/shipping";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::orderId> params{u"orderId"};
    explicit ReturnShippingRoute(QString orderId, std::optional<QString> key = {});
};

class SellerOrderDetailRouteArgs final : public RouteArgsBase<SellerOrderDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"SellerOrderDetailRouteArgs";
    explicit SellerOrderDetailRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId));
    }
};
extern template class RouteArgsBase<SellerOrderDetailRouteArgs>;

class SellerOrderDetailRoute final : public RouteWithArgs<SellerOrderDetailRoute, SellerOrderDetailRouteArgs>
{
public:
    static constexpr QStringView name = u"SellerOrderDetailRoute";
    static constexpr QStringView path = u"/seller/orders/:orderId";
    static constexpr RouteGuards guards = RouteGuards::AccountAdmin;
    static constexpr route_params::InPath<&Args::orderId> params{u"orderId"};
    explicit SellerOrderDetailRoute(QString orderId, std::optional<QString> key = {});
};

class SellerDemandPoolRouteArgs final : public RouteArgsBase<SellerDemandPoolRouteArgs>
{
public:
    static constexpr QStringView kName = u"SellerDemandPoolRouteArgs";
    explicit SellerDemandPoolRouteArgs(const QObject *api = nullptr, const QObject *authService = nullptr,
                                       std::optional<QString> key = {});

    std::optional<QString> key;
    const QObject *api;
    const QObject *authService;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"api", api),
                               route_args::field(u"authService", authService));
    }
};
extern template class RouteArgsBase<SellerDemandPoolRouteArgs>;

class SellerDemandPoolRoute final : public RouteWithArgs<SellerDemandPoolRoute, SellerDemandPoolRouteArgs>
{
public:
    static constexpr QStringView name = u"SellerDemandPoolRoute";
    static constexpr QStringView path = u"/seller/demands";
    static constexpr RouteGuards guards = RouteGuards::AccountAdmin;
    static constexpr route_params::Defaults params{};
    explicit SellerDemandPoolRoute(const QObject *api = nullptr, const QObject *authService = nullptr,
                                   std::optional<QString> key = {});
};

class TransactionDetailRouteArgs final : public RouteArgsBase<TransactionDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"TransactionDetailRouteArgs";
    explicit TransactionDetailRouteArgs(QString id, std::optional<QString> key = {});

    std::optional<QString> key;
    QString id;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"id", id)); }
};
extern template class RouteArgsBase<TransactionDetailRouteArgs>;

class TransactionDetailRoute final : public RouteWithArgs<TransactionDetailRoute, TransactionDetailRouteArgs>
{
public:
    static constexpr QStringView name = u"TransactionDetailRoute";
    static constexpr QStringView path = u"/transactions/:id";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPath<&Args::id> params{u"id"};
    explicit TransactionDetailRoute(QString id, std::optional<QString> key = {});
};

class CheckoutRouteArgs final : public RouteArgsBase<CheckoutRouteArgs>
{
public:
    static constexpr QStringView kName = u"CheckoutRouteArgs";
    explicit CheckoutRouteArgs(QList<api::Json> items, std::optional<QString> key = {});

    std::optional<QString> key;
    QList<api::Json> items;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"items", items)); }
};
extern template class RouteArgsBase<CheckoutRouteArgs>;

class CheckoutRoute final : public RouteWithArgs<CheckoutRoute, CheckoutRouteArgs>
{
public:
    static constexpr QStringView name = u"CheckoutRoute";
    static constexpr QStringView path = u"/checkout";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::GivenOnly params{u"items"};
    explicit CheckoutRoute(QList<api::Json> items, std::optional<QString> key = {});
};

class ProductPurchaseConfirmRouteArgs final : public RouteArgsBase<ProductPurchaseConfirmRouteArgs>
{
public:
    static constexpr QStringView kName = u"ProductPurchaseConfirmRouteArgs";
    explicit ProductPurchaseConfirmRouteArgs(api::Json product, QMap<QString, QString> selectedSku, qint64 quantity,
                                             std::optional<QString> key = {});

    std::optional<QString> key;
    api::Json product;
    QMap<QString, QString> selectedSku;
    qint64 quantity;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"product", product),
                               route_args::field(u"selectedSku", selectedSku),
                               route_args::field(u"quantity", quantity));
    }
};
extern template class RouteArgsBase<ProductPurchaseConfirmRouteArgs>;

class ProductPurchaseConfirmRoute final
    : public RouteWithArgs<ProductPurchaseConfirmRoute, ProductPurchaseConfirmRouteArgs>
{
public:
    static constexpr QStringView name = u"ProductPurchaseConfirmRoute";
    static constexpr QStringView path = u"/purchase-confirm";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::GivenOnly params{u"product"};
    explicit ProductPurchaseConfirmRoute(api::Json product, QMap<QString, QString> selectedSku, qint64 quantity,
                                         std::optional<QString> key = {});
};

class SlotGameRouteArgs final : public RouteArgsBase<SlotGameRouteArgs>
{
public:
    static constexpr QStringView kName = u"SlotGameRouteArgs";
    explicit SlotGameRouteArgs(QString gameId = QStringLiteral("lantern_reel"), std::optional<QString> key = {});

    std::optional<QString> key;
    QString gameId;

    auto fields() const
    {
        return std::make_tuple(route_args::field(u"key", key), route_args::field(u"gameId", gameId));
    }
};
extern template class RouteArgsBase<SlotGameRouteArgs>;

class SlotGameRoute final : public RouteWithArgs<SlotGameRoute, SlotGameRouteArgs>
{
public:
    static constexpr QStringView name = u"SlotGameRoute";
    static constexpr QStringView path = u"/games/:gameId";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::InPathOrDefault<&Args::gameId> params{u"gameId"};
    explicit SlotGameRoute(std::optional<QString> key = {});
    // The game of that id.
    explicit SlotGameRoute(QString gameId, std::optional<QString> key = {});
};

class PickupAddressSettingRouteArgs final : public RouteArgsBase<PickupAddressSettingRouteArgs>
{
public:
    static constexpr QStringView kName = u"PickupAddressSettingRouteArgs";
    explicit PickupAddressSettingRouteArgs(std::optional<QString> key = {});

    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key)); }
};
extern template class RouteArgsBase<PickupAddressSettingRouteArgs>;

class PickupAddressSettingRoute final : public RouteWithArgs<PickupAddressSettingRoute, PickupAddressSettingRouteArgs>
{
public:
    static constexpr QStringView name = u"PickupAddressSettingRoute";
    static constexpr QStringView path = u"/pickup-address-setting";
    static constexpr RouteGuards guards = RouteGuards::Account;
    static constexpr route_params::GivenOnly params{u"arguments"};
    explicit PickupAddressSettingRoute(std::optional<QString> key = {});
};

// Every route class's page descriptor, in route-table order (the class without a table entry last).
const QList<const PageInfo *> &allRoutePages();

} // namespace porlu::core
