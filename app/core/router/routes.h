#pragma once

// The route classes of the program, one per route, and the arguments records of the pages that take
// parameters. Pages navigate with these objects rather than with bare paths.

#include "core/router/page_route_info.h"

namespace porlu::core {

#define PORLU_PLAIN_ROUTE(Name)                                                                        \
    class Name final : public PageRouteInfo                                                           \
    {                                                                                                  \
    public:                                                                                            \
        static constexpr QStringView name = u"" #Name;                                                 \
        Name() : PageRouteInfo(name.toString()) {}                                                     \
        static const PageInfo &page();                                                                 \
    };

PORLU_PLAIN_ROUTE(LoginRoute)
PORLU_PLAIN_ROUTE(ResetPasswordRoute)
PORLU_PLAIN_ROUTE(ForgotPasswordRoute)
PORLU_PLAIN_ROUTE(OAuth2CallbackRoute)
PORLU_PLAIN_ROUTE(OrdersTabRoute)
PORLU_PLAIN_ROUTE(ProductImportRoute)
PORLU_PLAIN_ROUTE(ProductImportPCRoute)
PORLU_PLAIN_ROUTE(AiProductImportSetupRoute)
PORLU_PLAIN_ROUTE(SellerApplicationRoute)
PORLU_PLAIN_ROUTE(DeliveryRegisterRoute)
PORLU_PLAIN_ROUTE(HistoryOrdersRoute)
PORLU_PLAIN_ROUTE(EditProfileRoute)
PORLU_PLAIN_ROUTE(MyPromoCodeRoute)
PORLU_PLAIN_ROUTE(CreatorSubscriptionsRoute)
PORLU_PLAIN_ROUTE(BettingMarketsRoute)
PORLU_PLAIN_ROUTE(MyBetsRoute)
PORLU_PLAIN_ROUTE(SecuritySettingsRoute)
PORLU_PLAIN_ROUTE(AccountBindingsRoute)
PORLU_PLAIN_ROUTE(MessageCenterRoute)
PORLU_PLAIN_ROUTE(HelpCenterRoute)
PORLU_PLAIN_ROUTE(ChatGptMcpGuideRoute)
PORLU_PLAIN_ROUTE(McpToolsCatalogRoute)
PORLU_PLAIN_ROUTE(CustomerIssueRoute)
PORLU_PLAIN_ROUTE(AboutUsRoute)
PORLU_PLAIN_ROUTE(AppDownloadRoute)
PORLU_PLAIN_ROUTE(TgGroupAdminRoute)
PORLU_PLAIN_ROUTE(WebPushSettingsRoute)
PORLU_PLAIN_ROUTE(DepositRoute)
PORLU_PLAIN_ROUTE(WithdrawRoute)
PORLU_PLAIN_ROUTE(StakeFormRoute)
PORLU_PLAIN_ROUTE(DeliveryRoute)
PORLU_PLAIN_ROUTE(PrivacyPolicyRoute)
PORLU_PLAIN_ROUTE(UserAgreementRoute)
PORLU_PLAIN_ROUTE(ChatSessionListRoute)
PORLU_PLAIN_ROUTE(ProductSearchRoute)
PORLU_PLAIN_ROUTE(AdminDemandPoolRoute)
PORLU_PLAIN_ROUTE(AdminShellRoute)
PORLU_PLAIN_ROUTE(AdminReportsRoute)
PORLU_PLAIN_ROUTE(AdminPromoCodesEntryRoute)
PORLU_PLAIN_ROUTE(DisputeManagementRoute)
PORLU_PLAIN_ROUTE(ReviewManagementRoute)
PORLU_PLAIN_ROUTE(BettingMarketsManagementRoute)
PORLU_PLAIN_ROUTE(KnowledgeManagementRoute)
PORLU_PLAIN_ROUTE(CustomerIssueManagementRoute)
PORLU_PLAIN_ROUTE(TGGroupMonitorRoute)
PORLU_PLAIN_ROUTE(StoreManagementRoute)
PORLU_PLAIN_ROUTE(AdminProductManagementRoute)
PORLU_PLAIN_ROUTE(OrderManagementRoute)
PORLU_PLAIN_ROUTE(WithdrawManagementRoute)
PORLU_PLAIN_ROUTE(DeliveryManagementRoute)
PORLU_PLAIN_ROUTE(AdminMessageRoute)
PORLU_PLAIN_ROUTE(FileManagementRoute)
PORLU_PLAIN_ROUTE(SellerHomeRoute)
PORLU_PLAIN_ROUTE(SellerAnalyticsRoute)
PORLU_PLAIN_ROUTE(SellerStoreSettingsRoute)
PORLU_PLAIN_ROUTE(SellerStorefrontHomeRoute)
PORLU_PLAIN_ROUTE(SellerStorefrontHomeEditRoute)
PORLU_PLAIN_ROUTE(SellerStorefrontHomePreviewRoute)
PORLU_PLAIN_ROUTE(SellerGuidelinesRoute)
PORLU_PLAIN_ROUTE(SellerRatingRoute)
PORLU_PLAIN_ROUTE(SellerCreatorContentsRoute)
PORLU_PLAIN_ROUTE(TransactionHistoryRoute)
PORLU_PLAIN_ROUTE(CartRoute)
PORLU_PLAIN_ROUTE(FavoritesRoute)
PORLU_PLAIN_ROUTE(NotFoundRoute)
PORLU_PLAIN_ROUTE(StatisticsRoute)
PORLU_PLAIN_ROUTE(SellerProductManagementRoute)
PORLU_PLAIN_ROUTE(SellerMessageRoute)
PORLU_PLAIN_ROUTE(SellerOrderManagementRoute)
PORLU_PLAIN_ROUTE(SellerWalletRoute)
PORLU_PLAIN_ROUTE(DeliveryServiceManagementRoute)

#undef PORLU_PLAIN_ROUTE

class UserProductDetailRouteArgs final : public RouteArgsBase<UserProductDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"UserProductDetailRouteArgs";
    explicit UserProductDetailRouteArgs(qint64 productId, std::optional<bool> isFromSellerManagement = {}, std::optional<QString> key = {});

    qint64 productId;
    std::optional<bool> isFromSellerManagement;
    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"productId", productId), route_args::field(u"isFromSellerManagement", isFromSellerManagement), route_args::field(u"key", key)); }
};

class UserProductDetailRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"UserProductDetailRoute";
    explicit UserProductDetailRoute(qint64 productId, std::optional<bool> isFromSellerManagement = {}, std::optional<QString> key = {});
    static const PageInfo &page();
};

class UserStoreRouteArgs final : public RouteArgsBase<UserStoreRouteArgs>
{
public:
    static constexpr QStringView kName = u"UserStoreRouteArgs";
    explicit UserStoreRouteArgs(qint64 sellerId, std::optional<QString> key = {});

    qint64 sellerId;
    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"sellerId", sellerId), route_args::field(u"key", key)); }
};

class UserStoreRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"UserStoreRoute";
    explicit UserStoreRoute(qint64 sellerId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class PublicProductPreviewRouteArgs final : public RouteArgsBase<PublicProductPreviewRouteArgs>
{
public:
    static constexpr QStringView kName = u"PublicProductPreviewRouteArgs";
    explicit PublicProductPreviewRouteArgs(qint64 productId, std::optional<QString> key = {});

    qint64 productId;
    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"productId", productId), route_args::field(u"key", key)); }
};

class PublicProductPreviewRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"PublicProductPreviewRoute";
    explicit PublicProductPreviewRoute(qint64 productId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class PublicStorePreviewRouteArgs final : public RouteArgsBase<PublicStorePreviewRouteArgs>
{
public:
    static constexpr QStringView kName = u"PublicStorePreviewRouteArgs";
    explicit PublicStorePreviewRouteArgs(qint64 sellerId, std::optional<QString> key = {});

    qint64 sellerId;
    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"sellerId", sellerId), route_args::field(u"key", key)); }
};

class PublicStorePreviewRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"PublicStorePreviewRoute";
    explicit PublicStorePreviewRoute(qint64 sellerId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class PublicStorefrontHomeRouteArgs final : public RouteArgsBase<PublicStorefrontHomeRouteArgs>
{
public:
    static constexpr QStringView kName = u"PublicStorefrontHomeRouteArgs";
    explicit PublicStorefrontHomeRouteArgs(qint64 sellerId, std::optional<QString> key = {});

    qint64 sellerId;
    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"sellerId", sellerId), route_args::field(u"key", key)); }
};

class PublicStorefrontHomeRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"PublicStorefrontHomeRoute";
    explicit PublicStorefrontHomeRoute(qint64 sellerId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class SellerProductRouteArgs final : public RouteArgsBase<SellerProductRouteArgs>
{
public:
    static constexpr QStringView kName = u"SellerProductRouteArgs";
    explicit SellerProductRouteArgs(std::optional<QString> productId = {}, std::optional<QString> key = {});

    std::optional<QString> productId;
    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"productId", productId), route_args::field(u"key", key)); }
};

class SellerProductRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"SellerProductRoute";
    explicit SellerProductRoute(std::optional<QString> productId = {}, std::optional<QString> key = {});
    static const PageInfo &page();
};

class DeliveryOrderDetailRouteArgs final : public RouteArgsBase<DeliveryOrderDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"DeliveryOrderDetailRouteArgs";
    explicit DeliveryOrderDetailRouteArgs(QString orderId, std::optional<QString> key = {});

    QString orderId;
    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"orderId", orderId), route_args::field(u"key", key)); }
};

class DeliveryOrderDetailRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"DeliveryOrderDetailRoute";
    explicit DeliveryOrderDetailRoute(QString orderId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class AvatarEditRouteArgs final : public RouteArgsBase<AvatarEditRouteArgs>
{
public:
    static constexpr QStringView kName = u"AvatarEditRouteArgs";
    explicit AvatarEditRouteArgs(std::optional<QString> currentAvatarUrl = {}, std::optional<QString> key = {});

    std::optional<QString> key;
    std::optional<QString> currentAvatarUrl;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"currentAvatarUrl", currentAvatarUrl)); }
};

class AvatarEditRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"AvatarEditRoute";
    explicit AvatarEditRoute(std::optional<QString> currentAvatarUrl = {}, std::optional<QString> key = {});
    static const PageInfo &page();
};

class MyAddressesRouteArgs final : public RouteArgsBase<MyAddressesRouteArgs>
{
public:
    static constexpr QStringView kName = u"MyAddressesRouteArgs";
    explicit MyAddressesRouteArgs(std::optional<QList<QString>> supportedShippingCompanies = {}, std::optional<QString> selectedShippingCompany = {}, std::optional<QString> key = {});

    std::optional<QString> key;
    std::optional<QList<QString>> supportedShippingCompanies;
    std::optional<QString> selectedShippingCompany;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"supportedShippingCompanies", supportedShippingCompanies), route_args::field(u"selectedShippingCompany", selectedShippingCompany)); }
};

class MyAddressesRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"MyAddressesRoute";
    explicit MyAddressesRoute(std::optional<QList<QString>> supportedShippingCompanies = {}, std::optional<QString> selectedShippingCompany = {}, std::optional<QString> key = {});
    static const PageInfo &page();
};

class BuyerDemandPoolRouteArgs final : public RouteArgsBase<BuyerDemandPoolRouteArgs>
{
public:
    static constexpr QStringView kName = u"BuyerDemandPoolRouteArgs";
    explicit BuyerDemandPoolRouteArgs(std::optional<QString> initialKeyword = {}, const QObject * api = nullptr, const QObject * authService = nullptr, std::optional<QString> key = {});

    std::optional<QString> key;
    std::optional<QString> initialKeyword;
    const QObject *api;
    const QObject *authService;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"initialKeyword", initialKeyword), route_args::field(u"api", api), route_args::field(u"authService", authService)); }
};

class BuyerDemandPoolRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"BuyerDemandPoolRoute";
    explicit BuyerDemandPoolRoute(std::optional<QString> initialKeyword = {}, const QObject * api = nullptr, const QObject * authService = nullptr, std::optional<QString> key = {});
    static const PageInfo &page();
};

class BettingMarketDetailRouteArgs final : public RouteArgsBase<BettingMarketDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"BettingMarketDetailRouteArgs";
    explicit BettingMarketDetailRouteArgs(qint64 marketId, std::optional<QString> key = {});

    std::optional<QString> key;
    qint64 marketId;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"marketId", marketId)); }
};

class BettingMarketDetailRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"BettingMarketDetailRoute";
    explicit BettingMarketDetailRoute(qint64 marketId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class AddAddressRouteArgs final : public RouteArgsBase<AddAddressRouteArgs>
{
public:
    static constexpr QStringView kName = u"AddAddressRouteArgs";
    explicit AddAddressRouteArgs(std::optional<api::Json> editAddress = {}, std::optional<QString> initialServiceType = {}, std::optional<QString> key = {});

    std::optional<QString> key;
    std::optional<api::Json> editAddress;
    std::optional<QString> initialServiceType;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"editAddress", editAddress), route_args::field(u"initialServiceType", initialServiceType)); }
};

class AddAddressRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"AddAddressRoute";
    explicit AddAddressRoute(std::optional<api::Json> editAddress = {}, std::optional<QString> initialServiceType = {}, std::optional<QString> key = {});
    static const PageInfo &page();
};

class ChatRouteArgs final : public RouteArgsBase<ChatRouteArgs>
{
public:
    static constexpr QStringView kName = u"ChatRouteArgs";
    explicit ChatRouteArgs(QString sessionId, std::optional<QString> key = {});

    QString sessionId;
    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"sessionId", sessionId), route_args::field(u"key", key)); }
};

class ChatRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"ChatRoute";
    explicit ChatRoute(QString sessionId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class NewChatRouteArgs final : public RouteArgsBase<NewChatRouteArgs>
{
public:
    static constexpr QStringView kName = u"NewChatRouteArgs";
    explicit NewChatRouteArgs(QString receiverId, std::optional<QString> key = {});

    QString receiverId;
    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"receiverId", receiverId), route_args::field(u"key", key)); }
};

class NewChatRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"NewChatRoute";
    explicit NewChatRoute(QString receiverId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class UserHomeRouteArgs final : public RouteArgsBase<UserHomeRouteArgs>
{
public:
    static constexpr QStringView kName = u"UserHomeRouteArgs";
    explicit UserHomeRouteArgs(std::optional<UnifiedTabType> initialTab = {}, std::optional<QString> key = {});

    std::optional<QString> key;
    std::optional<UnifiedTabType> initialTab;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"initialTab", initialTab)); }
};

class UserHomeRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"UserHomeRoute";
    explicit UserHomeRoute(std::optional<UnifiedTabType> initialTab = {}, std::optional<QString> key = {});
    static const PageInfo &page();
};

class UserManagementRouteArgs final : public RouteArgsBase<UserManagementRouteArgs>
{
public:
    static constexpr QStringView kName = u"UserManagementRouteArgs";
    explicit UserManagementRouteArgs(RouteAction<void(qint64)> onViewUserTransactions = {}, std::optional<QString> key = {});

    std::optional<QString> key;
    RouteAction<void(qint64)> onViewUserTransactions;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"onViewUserTransactions", onViewUserTransactions)); }
};

class UserManagementRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"UserManagementRoute";
    explicit UserManagementRoute(RouteAction<void(qint64)> onViewUserTransactions = {}, std::optional<QString> key = {});
    static const PageInfo &page();
};

class UserOrderDetailRouteArgs final : public RouteArgsBase<UserOrderDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"UserOrderDetailRouteArgs";
    explicit UserOrderDetailRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId)); }
};

class UserOrderDetailRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"UserOrderDetailRoute";
    explicit UserOrderDetailRoute(QString orderId, std::optional<QString> key = {});
    static const PageInfo &page();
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

class OrderRatingRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"OrderRatingRoute";
    explicit OrderRatingRoute(QString id, std::optional<QString> key = {});
    static const PageInfo &page();
};

class RefundDetailRouteArgs final : public RouteArgsBase<RefundDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"RefundDetailRouteArgs";
    explicit RefundDetailRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId)); }
};

class RefundDetailRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"RefundDetailRoute";
    explicit RefundDetailRoute(QString orderId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class RefundRequestRouteArgs final : public RouteArgsBase<RefundRequestRouteArgs>
{
public:
    static constexpr QStringView kName = u"RefundRequestRouteArgs";
    explicit RefundRequestRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId)); }
};

class RefundRequestRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"RefundRequestRoute";
    explicit RefundRequestRoute(QString orderId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class DisputeRequestRouteArgs final : public RouteArgsBase<DisputeRequestRouteArgs>
{
public:
    static constexpr QStringView kName = u"DisputeRequestRouteArgs";
    explicit DisputeRequestRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId)); }
};

class DisputeRequestRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"DisputeRequestRoute";
    explicit DisputeRequestRoute(QString orderId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class SellerRefundReviewRouteArgs final : public RouteArgsBase<SellerRefundReviewRouteArgs>
{
public:
    static constexpr QStringView kName = u"SellerRefundReviewRouteArgs";
    explicit SellerRefundReviewRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId)); }
};

class SellerRefundReviewRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"SellerRefundReviewRoute";
    explicit SellerRefundReviewRoute(QString orderId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class ReturnShippingRouteArgs final : public RouteArgsBase<ReturnShippingRouteArgs>
{
public:
    static constexpr QStringView kName = u"ReturnShippingRouteArgs";
    explicit ReturnShippingRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId)); }
};

class ReturnShippingRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"ReturnShippingRoute";
    explicit ReturnShippingRoute(QString orderId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class SellerOrderDetailRouteArgs final : public RouteArgsBase<SellerOrderDetailRouteArgs>
{
public:
    static constexpr QStringView kName = u"SellerOrderDetailRouteArgs";
    explicit SellerOrderDetailRouteArgs(QString orderId, std::optional<QString> key = {});

    std::optional<QString> key;
    QString orderId;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"orderId", orderId)); }
};

class SellerOrderDetailRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"SellerOrderDetailRoute";
    explicit SellerOrderDetailRoute(QString orderId, std::optional<QString> key = {});
    static const PageInfo &page();
};

class SellerDemandPoolRouteArgs final : public RouteArgsBase<SellerDemandPoolRouteArgs>
{
public:
    static constexpr QStringView kName = u"SellerDemandPoolRouteArgs";
    explicit SellerDemandPoolRouteArgs(const QObject * api = nullptr, const QObject * authService = nullptr, std::optional<QString> key = {});

    std::optional<QString> key;
    const QObject *api;
    const QObject *authService;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"api", api), route_args::field(u"authService", authService)); }
};

class SellerDemandPoolRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"SellerDemandPoolRoute";
    explicit SellerDemandPoolRoute(const QObject * api = nullptr, const QObject * authService = nullptr, std::optional<QString> key = {});
    static const PageInfo &page();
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

class TransactionDetailRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"TransactionDetailRoute";
    explicit TransactionDetailRoute(QString id, std::optional<QString> key = {});
    static const PageInfo &page();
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

class CheckoutRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"CheckoutRoute";
    explicit CheckoutRoute(QList<api::Json> items, std::optional<QString> key = {});
    static const PageInfo &page();
};

class ProductPurchaseConfirmRouteArgs final : public RouteArgsBase<ProductPurchaseConfirmRouteArgs>
{
public:
    static constexpr QStringView kName = u"ProductPurchaseConfirmRouteArgs";
    explicit ProductPurchaseConfirmRouteArgs(api::Json product, QMap<QString, QString> selectedSku, qint64 quantity, std::optional<QString> key = {});

    std::optional<QString> key;
    api::Json product;
    QMap<QString, QString> selectedSku;
    qint64 quantity;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"product", product), route_args::field(u"selectedSku", selectedSku), route_args::field(u"quantity", quantity)); }
};

class ProductPurchaseConfirmRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"ProductPurchaseConfirmRoute";
    explicit ProductPurchaseConfirmRoute(api::Json product, QMap<QString, QString> selectedSku, qint64 quantity, std::optional<QString> key = {});
    static const PageInfo &page();
};

class SlotGameRouteArgs final : public RouteArgsBase<SlotGameRouteArgs>
{
public:
    static constexpr QStringView kName = u"SlotGameRouteArgs";
    explicit SlotGameRouteArgs(QString gameId = QStringLiteral("lantern_reel"), std::optional<QString> key = {});

    std::optional<QString> key;
    QString gameId;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key), route_args::field(u"gameId", gameId)); }
};

class SlotGameRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"SlotGameRoute";
    explicit SlotGameRoute(std::optional<QString> key = {});
    static const PageInfo &page();
};

class PickupAddressSettingRouteArgs final : public RouteArgsBase<PickupAddressSettingRouteArgs>
{
public:
    static constexpr QStringView kName = u"PickupAddressSettingRouteArgs";
    explicit PickupAddressSettingRouteArgs(std::optional<QString> key = {});

    std::optional<QString> key;

    auto fields() const { return std::make_tuple(route_args::field(u"key", key)); }
};

class PickupAddressSettingRoute final : public PageRouteInfo
{
public:
    static constexpr QStringView name = u"PickupAddressSettingRoute";
    explicit PickupAddressSettingRoute(std::optional<QString> key = {});
    static const PageInfo &page();
};

// Every route class's page descriptor, in route-table order (the class without a table entry last).
const QList<const PageInfo *> &allRoutePages();

} // namespace porlu::core
