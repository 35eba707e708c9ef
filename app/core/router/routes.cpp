#include "core/router/routes.h"

namespace porlu::core {

namespace route_params {

qint64 integerFromPath(const RouteData &data, QStringView name)
{
    const QVariant value = data.route.pathParams().value(name.toString());
    bool ok = false;
    const qint64 number =
        value.typeId() == QMetaType::QString ? value.toString().toLongLong(&ok, 10) : value.toLongLong(&ok);
    if (!value.isValid() || !ok)
        throw MissingRouteParameter(data.name(), name.toString());
    return number;
}

QString textFromPath(const RouteData &data, QStringView name)
{
    const QVariant value = data.route.pathParams().value(name.toString());
    if (!value.isValid())
        throw MissingRouteParameter(data.name(), name.toString());
    return value.toString();
}

} // namespace route_params

UserProductDetailRouteArgs::UserProductDetailRouteArgs(qint64 productId_, std::optional<bool> isFromSellerManagement_,
                                                       std::optional<QString> key_)
    : productId(productId_)
    , isFromSellerManagement(isFromSellerManagement_)
    , key(std::move(key_))
{}

UserStoreRouteArgs::UserStoreRouteArgs(qint64 sellerId_, std::optional<QString> key_)
    : sellerId(sellerId_)
    , key(std::move(key_))
{}

PublicProductPreviewRouteArgs::PublicProductPreviewRouteArgs(qint64 productId_, std::optional<QString> key_)
    : productId(productId_)
    , key(std::move(key_))
{}

PublicStorePreviewRouteArgs::PublicStorePreviewRouteArgs(qint64 sellerId_, std::optional<QString> key_)
    : sellerId(sellerId_)
    , key(std::move(key_))
{}

PublicStorefrontHomeRouteArgs::PublicStorefrontHomeRouteArgs(qint64 sellerId_, std::optional<QString> key_)
    : sellerId(sellerId_)
    , key(std::move(key_))
{}

SellerProductRouteArgs::SellerProductRouteArgs(std::optional<QString> productId_, std::optional<QString> key_)
    : productId(std::move(productId_))
    , key(std::move(key_))
{}

DeliveryOrderDetailRouteArgs::DeliveryOrderDetailRouteArgs(QString orderId_, std::optional<QString> key_)
    : orderId(std::move(orderId_))
    , key(std::move(key_))
{}

AvatarEditRouteArgs::AvatarEditRouteArgs(std::optional<QString> currentAvatarUrl_, std::optional<QString> key_)
    : key(std::move(key_))
    , currentAvatarUrl(std::move(currentAvatarUrl_))
{}

MyAddressesRouteArgs::MyAddressesRouteArgs(std::optional<QList<QString>> supportedShippingCompanies_,
                                           std::optional<QString> selectedShippingCompany_, std::optional<QString> key_)
    : key(std::move(key_))
    , supportedShippingCompanies(std::move(supportedShippingCompanies_))
    , selectedShippingCompany(std::move(selectedShippingCompany_))
{}

BuyerDemandPoolRouteArgs::BuyerDemandPoolRouteArgs(std::optional<QString> initialKeyword_, const QObject *api_,
                                                   const QObject *authService_, std::optional<QString> key_)
    : key(std::move(key_))
    , initialKeyword(std::move(initialKeyword_))
    , api(api_)
    , authService(authService_)
{}

BettingMarketDetailRouteArgs::BettingMarketDetailRouteArgs(qint64 marketId_, std::optional<QString> key_)
    : key(std::move(key_))
    , marketId(marketId_)
{}

AddAddressRouteArgs::AddAddressRouteArgs(std::optional<api::Json> editAddress_,
                                         std::optional<QString> initialServiceType_, std::optional<QString> key_)
    : key(std::move(key_))
    , editAddress(std::move(editAddress_))
    , initialServiceType(std::move(initialServiceType_))
{}

ChatRouteArgs::ChatRouteArgs(QString sessionId_, std::optional<QString> key_)
    : sessionId(std::move(sessionId_))
    , key(std::move(key_))
{}

NewChatRouteArgs::NewChatRouteArgs(QString receiverId_, std::optional<QString> key_)
    : receiverId(std::move(receiverId_))
    , key(std::move(key_))
{}

UserHomeRouteArgs::UserHomeRouteArgs(std::optional<UnifiedTabType> initialTab_, std::optional<QString> key_)
    : key(std::move(key_))
    , initialTab(std::move(initialTab_))
{}

UserManagementRouteArgs::UserManagementRouteArgs(RouteAction<void(qint64)> onViewUserTransactions_,
                                                 std::optional<QString> key_)
    : key(std::move(key_))
    , onViewUserTransactions(std::move(onViewUserTransactions_))
{}

UserOrderDetailRouteArgs::UserOrderDetailRouteArgs(QString orderId_, std::optional<QString> key_)
    : key(std::move(key_))
    , orderId(std::move(orderId_))
{}

OrderRatingRouteArgs::OrderRatingRouteArgs(QString id_, std::optional<QString> key_)
    : key(std::move(key_))
    , id(std::move(id_))
{}

RefundDetailRouteArgs::RefundDetailRouteArgs(QString orderId_, std::optional<QString> key_)
    : key(std::move(key_))
    , orderId(std::move(orderId_))
{}

RefundRequestRouteArgs::RefundRequestRouteArgs(QString orderId_, std::optional<QString> key_)
    : key(std::move(key_))
    , orderId(std::move(orderId_))
{}

DisputeRequestRouteArgs::DisputeRequestRouteArgs(QString orderId_, std::optional<QString> key_)
    : key(std::move(key_))
    , orderId(std::move(orderId_))
{}

SellerRefundReviewRouteArgs::SellerRefundReviewRouteArgs(QString orderId_, std::optional<QString> key_)
    : key(std::move(key_))
    , orderId(std::move(orderId_))
{}

ReturnShippingRouteArgs::ReturnShippingRouteArgs(QString orderId_, std::optional<QString> key_)
    : key(std::move(key_))
    , orderId(std::move(orderId_))
{}

SellerOrderDetailRouteArgs::SellerOrderDetailRouteArgs(QString orderId_, std::optional<QString> key_)
    : key(std::move(key_))
    , orderId(std::move(orderId_))
{}

SellerDemandPoolRouteArgs::SellerDemandPoolRouteArgs(const QObject *api_, const QObject *authService_,
                                                     std::optional<QString> key_)
    : key(std::move(key_))
    , api(api_)
    , authService(authService_)
{}

TransactionDetailRouteArgs::TransactionDetailRouteArgs(QString id_, std::optional<QString> key_)
    : key(std::move(key_))
    , id(std::move(id_))
{}

CheckoutRouteArgs::CheckoutRouteArgs(QList<api::Json> items_, std::optional<QString> key_)
    : key(std::move(key_))
    , items(std::move(items_))
{}

ProductPurchaseConfirmRouteArgs::ProductPurchaseConfirmRouteArgs(api::Json product_,
                                                                 QMap<QString, QString> selectedSku_, qint64 quantity_,
                                                                 std::optional<QString> key_)
    : key(std::move(key_))
    , product(std::move(product_))
    , selectedSku(std::move(selectedSku_))
    , quantity(quantity_)
{}

SlotGameRouteArgs::SlotGameRouteArgs(QString gameId_, std::optional<QString> key_)
    : key(std::move(key_))
    , gameId(std::move(gameId_))
{}

PickupAddressSettingRouteArgs::PickupAddressSettingRouteArgs(std::optional<QString> key_)
    : key(std::move(key_))
{}

const QList<const PageInfo *> &allRoutePages()
{
    static const QList<const PageInfo *> pages = {&LoginRoute::page(),
                                                  &ResetPasswordRoute::page(),
                                                  &ForgotPasswordRoute::page(),
                                                  &OAuth2CallbackRoute::page(),
                                                  &OrdersTabRoute::page(),
                                                  &UserProductDetailRoute::page(),
                                                  &UserStoreRoute::page(),
                                                  &PublicProductPreviewRoute::page(),
                                                  &PublicStorePreviewRoute::page(),
                                                  &PublicStorefrontHomeRoute::page(),
                                                  &SellerProductRoute::page(),
                                                  &ProductImportRoute::page(),
                                                  &ProductImportPCRoute::page(),
                                                  &AiProductImportSetupRoute::page(),
                                                  &SellerApplicationRoute::page(),
                                                  &DeliveryRegisterRoute::page(),
                                                  &DeliveryOrderDetailRoute::page(),
                                                  &HistoryOrdersRoute::page(),
                                                  &EditProfileRoute::page(),
                                                  &AvatarEditRoute::page(),
                                                  &MyAddressesRoute::page(),
                                                  &MyPromoCodeRoute::page(),
                                                  &CreatorSubscriptionsRoute::page(),
                                                  &BuyerDemandPoolRoute::page(),
                                                  &BettingMarketsRoute::page(),
                                                  &BettingMarketDetailRoute::page(),
                                                  &MyBetsRoute::page(),
                                                  &AddAddressRoute::page(),
                                                  &SecuritySettingsRoute::page(),
                                                  &AccountBindingsRoute::page(),
                                                  &MessageCenterRoute::page(),
                                                  &HelpCenterRoute::page(),
                                                  &ChatGptMcpGuideRoute::page(),
                                                  &McpToolsCatalogRoute::page(),
                                                  &CustomerIssueRoute::page(),
                                                  &AboutUsRoute::page(),
                                                  &AppDownloadRoute::page(),
                                                  &TgGroupAdminRoute::page(),
                                                  &WebPushSettingsRoute::page(),
                                                  &DepositRoute::page(),
                                                  &WithdrawRoute::page(),
                                                  &StakeFormRoute::page(),
                                                  &DeliveryRoute::page(),
                                                  &PrivacyPolicyRoute::page(),
                                                  &UserAgreementRoute::page(),
                                                  &ChatSessionListRoute::page(),
                                                  &ChatRoute::page(),
                                                  &NewChatRoute::page(),
                                                  &ProductSearchRoute::page(),
                                                  &UserHomeRoute::page(),
                                                  &AdminDemandPoolRoute::page(),
                                                  &AdminShellRoute::page(),
                                                  &AdminReportsRoute::page(),
                                                  &AdminPromoCodesEntryRoute::page(),
                                                  &DisputeManagementRoute::page(),
                                                  &ReviewManagementRoute::page(),
                                                  &BettingMarketsManagementRoute::page(),
                                                  &KnowledgeManagementRoute::page(),
                                                  &CustomerIssueManagementRoute::page(),
                                                  &TGGroupMonitorRoute::page(),
                                                  &UserManagementRoute::page(),
                                                  &StoreManagementRoute::page(),
                                                  &AdminProductManagementRoute::page(),
                                                  &OrderManagementRoute::page(),
                                                  &WithdrawManagementRoute::page(),
                                                  &DeliveryManagementRoute::page(),
                                                  &AdminMessageRoute::page(),
                                                  &FileManagementRoute::page(),
                                                  &UserOrderDetailRoute::page(),
                                                  &OrderRatingRoute::page(),
                                                  &RefundDetailRoute::page(),
                                                  &RefundRequestRoute::page(),
                                                  &DisputeRequestRoute::page(),
                                                  &SellerRefundReviewRoute::page(),
                                                  &ReturnShippingRoute::page(),
                                                  &SellerHomeRoute::page(),
                                                  &SellerAnalyticsRoute::page(),
                                                  &SellerStoreSettingsRoute::page(),
                                                  &SellerStorefrontHomeRoute::page(),
                                                  &SellerStorefrontHomeEditRoute::page(),
                                                  &SellerStorefrontHomePreviewRoute::page(),
                                                  &SellerOrderDetailRoute::page(),
                                                  &SellerGuidelinesRoute::page(),
                                                  &SellerRatingRoute::page(),
                                                  &SellerCreatorContentsRoute::page(),
                                                  &SellerDemandPoolRoute::page(),
                                                  &TransactionHistoryRoute::page(),
                                                  &TransactionDetailRoute::page(),
                                                  &CheckoutRoute::page(),
                                                  &ProductPurchaseConfirmRoute::page(),
                                                  &PickupAddressSettingRoute::page(),
                                                  &CartRoute::page(),
                                                  &FavoritesRoute::page(),
                                                  &NotFoundRoute::page(),
                                                  &SlotGameRoute::page(),
                                                  &StatisticsRoute::page(),
                                                  &SellerProductManagementRoute::page(),
                                                  &SellerMessageRoute::page(),
                                                  &SellerOrderManagementRoute::page(),
                                                  &SellerWalletRoute::page(),
                                                  &DeliveryServiceManagementRoute::page()};
    return pages;
}

} // namespace porlu::core
