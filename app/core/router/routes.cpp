#include "core/router/routes.h"

namespace porlu::core {

namespace {

QVariant paramOf(const RouteData &data, const QString &name)
{
    return data.route.pathParams().value(name);
}

qint64 intParam(const RouteData &data, const QString &name)
{
    const QVariant value = paramOf(data, name);
    bool ok = false;
    const qint64 number = value.typeId() == QMetaType::QString ? value.toString().toLongLong(&ok, 10)
                                                                : value.toLongLong(&ok);
    if (!value.isValid() || !ok)
        throw MissingRouteParameter(data.name(), name);
    return number;
}

QString textParam(const RouteData &data, const QString &name)
{
    const QVariant value = paramOf(data, name);
    if (!value.isValid())
        throw MissingRouteParameter(data.name(), name);
    return value.toString();
}

template<class A>
std::shared_ptr<const RouteArgs> givenArgs(const RouteData &data)
{
    if (data.route.argsAs<A>())
        return data.route.args();
    return nullptr;
}

} // namespace

UserProductDetailRouteArgs::UserProductDetailRouteArgs(qint64 productId, std::optional<bool> isFromSellerManagement, std::optional<QString> key)
    : productId(productId), isFromSellerManagement(isFromSellerManagement), key(std::move(key))
{
}

UserProductDetailRoute::UserProductDetailRoute(qint64 productId, std::optional<bool> isFromSellerManagement, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const UserProductDetailRouteArgs>(productId, std::move(isFromSellerManagement), std::move(key)))
{
    const auto &record = static_cast<const UserProductDetailRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("productId"), QVariant::fromValue<qint64>(record.productId));
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForUserProductDetailRoute(const RouteData &data)
{
    if (auto given = givenArgs<UserProductDetailRouteArgs>(data))
        return given;
    return std::make_shared<const UserProductDetailRouteArgs>(intParam(data, QStringLiteral("productId")), std::nullopt);
}

UserStoreRouteArgs::UserStoreRouteArgs(qint64 sellerId, std::optional<QString> key)
    : sellerId(sellerId), key(std::move(key))
{
}

UserStoreRoute::UserStoreRoute(qint64 sellerId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const UserStoreRouteArgs>(sellerId, std::move(key)))
{
    const auto &record = static_cast<const UserStoreRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("sellerId"), QVariant::fromValue<qint64>(record.sellerId));
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForUserStoreRoute(const RouteData &data)
{
    if (auto given = givenArgs<UserStoreRouteArgs>(data))
        return given;
    return std::make_shared<const UserStoreRouteArgs>(intParam(data, QStringLiteral("sellerId")));
}

PublicProductPreviewRouteArgs::PublicProductPreviewRouteArgs(qint64 productId, std::optional<QString> key)
    : productId(productId), key(std::move(key))
{
}

PublicProductPreviewRoute::PublicProductPreviewRoute(qint64 productId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const PublicProductPreviewRouteArgs>(productId, std::move(key)))
{
    const auto &record = static_cast<const PublicProductPreviewRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("productId"), QVariant::fromValue<qint64>(record.productId));
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForPublicProductPreviewRoute(const RouteData &data)
{
    if (auto given = givenArgs<PublicProductPreviewRouteArgs>(data))
        return given;
    return std::make_shared<const PublicProductPreviewRouteArgs>(intParam(data, QStringLiteral("productId")));
}

PublicStorePreviewRouteArgs::PublicStorePreviewRouteArgs(qint64 sellerId, std::optional<QString> key)
    : sellerId(sellerId), key(std::move(key))
{
}

PublicStorePreviewRoute::PublicStorePreviewRoute(qint64 sellerId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const PublicStorePreviewRouteArgs>(sellerId, std::move(key)))
{
    const auto &record = static_cast<const PublicStorePreviewRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("sellerId"), QVariant::fromValue<qint64>(record.sellerId));
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForPublicStorePreviewRoute(const RouteData &data)
{
    if (auto given = givenArgs<PublicStorePreviewRouteArgs>(data))
        return given;
    return std::make_shared<const PublicStorePreviewRouteArgs>(intParam(data, QStringLiteral("sellerId")));
}

PublicStorefrontHomeRouteArgs::PublicStorefrontHomeRouteArgs(qint64 sellerId, std::optional<QString> key)
    : sellerId(sellerId), key(std::move(key))
{
}

PublicStorefrontHomeRoute::PublicStorefrontHomeRoute(qint64 sellerId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const PublicStorefrontHomeRouteArgs>(sellerId, std::move(key)))
{
    const auto &record = static_cast<const PublicStorefrontHomeRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("sellerId"), QVariant::fromValue<qint64>(record.sellerId));
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForPublicStorefrontHomeRoute(const RouteData &data)
{
    if (auto given = givenArgs<PublicStorefrontHomeRouteArgs>(data))
        return given;
    return std::make_shared<const PublicStorefrontHomeRouteArgs>(intParam(data, QStringLiteral("sellerId")));
}

SellerProductRouteArgs::SellerProductRouteArgs(std::optional<QString> productId, std::optional<QString> key)
    : productId(std::move(productId)), key(std::move(key))
{
}

SellerProductRoute::SellerProductRoute(std::optional<QString> productId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const SellerProductRouteArgs>(std::move(productId), std::move(key)))
{
    const auto &record = static_cast<const SellerProductRouteArgs &>(*this->args());
    QVariantMap path;
    QVariantMap query;
    if (record.productId)
        query.insert(QStringLiteral("productId"), *record.productId);
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForSellerProductRoute(const RouteData &data)
{
    if (auto given = givenArgs<SellerProductRouteArgs>(data))
        return given;
    const QVariant productId = data.route.queryParams().value(QStringLiteral("productId"));
    return std::make_shared<const SellerProductRouteArgs>(productId.isValid() ? std::optional<QString>(productId.toString()) : std::nullopt);
}

DeliveryOrderDetailRouteArgs::DeliveryOrderDetailRouteArgs(QString orderId, std::optional<QString> key)
    : orderId(std::move(orderId)), key(std::move(key))
{
}

DeliveryOrderDetailRoute::DeliveryOrderDetailRoute(QString orderId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const DeliveryOrderDetailRouteArgs>(std::move(orderId), std::move(key)))
{
    const auto &record = static_cast<const DeliveryOrderDetailRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("orderId"), record.orderId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForDeliveryOrderDetailRoute(const RouteData &data)
{
    if (auto given = givenArgs<DeliveryOrderDetailRouteArgs>(data))
        return given;
    return std::make_shared<const DeliveryOrderDetailRouteArgs>(textParam(data, QStringLiteral("orderId")));
}

AvatarEditRouteArgs::AvatarEditRouteArgs(std::optional<QString> currentAvatarUrl, std::optional<QString> key)
    : key(std::move(key)), currentAvatarUrl(std::move(currentAvatarUrl))
{
}

AvatarEditRoute::AvatarEditRoute(std::optional<QString> currentAvatarUrl, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const AvatarEditRouteArgs>(std::move(currentAvatarUrl), std::move(key)))
{
}

static std::shared_ptr<const RouteArgs> argsForAvatarEditRoute(const RouteData &data)
{
    if (auto given = givenArgs<AvatarEditRouteArgs>(data))
        return given;
    return std::make_shared<const AvatarEditRouteArgs>();
}

MyAddressesRouteArgs::MyAddressesRouteArgs(std::optional<QList<QString>> supportedShippingCompanies, std::optional<QString> selectedShippingCompany, std::optional<QString> key)
    : key(std::move(key)), supportedShippingCompanies(std::move(supportedShippingCompanies)), selectedShippingCompany(std::move(selectedShippingCompany))
{
}

MyAddressesRoute::MyAddressesRoute(std::optional<QList<QString>> supportedShippingCompanies, std::optional<QString> selectedShippingCompany, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const MyAddressesRouteArgs>(std::move(supportedShippingCompanies), std::move(selectedShippingCompany), std::move(key)))
{
}

static std::shared_ptr<const RouteArgs> argsForMyAddressesRoute(const RouteData &data)
{
    if (auto given = givenArgs<MyAddressesRouteArgs>(data))
        return given;
    return std::make_shared<const MyAddressesRouteArgs>();
}

BuyerDemandPoolRouteArgs::BuyerDemandPoolRouteArgs(std::optional<QString> initialKeyword, const QObject * api, const QObject * authService, std::optional<QString> key)
    : key(std::move(key)), initialKeyword(std::move(initialKeyword)), api(api), authService(authService)
{
}

BuyerDemandPoolRoute::BuyerDemandPoolRoute(std::optional<QString> initialKeyword, const QObject * api, const QObject * authService, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const BuyerDemandPoolRouteArgs>(std::move(initialKeyword), api, authService, std::move(key)))
{
}

static std::shared_ptr<const RouteArgs> argsForBuyerDemandPoolRoute(const RouteData &data)
{
    if (auto given = givenArgs<BuyerDemandPoolRouteArgs>(data))
        return given;
    return std::make_shared<const BuyerDemandPoolRouteArgs>();
}

BettingMarketDetailRouteArgs::BettingMarketDetailRouteArgs(qint64 marketId, std::optional<QString> key)
    : key(std::move(key)), marketId(marketId)
{
}

BettingMarketDetailRoute::BettingMarketDetailRoute(qint64 marketId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const BettingMarketDetailRouteArgs>(marketId, std::move(key)))
{
    const auto &record = static_cast<const BettingMarketDetailRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("marketId"), QVariant::fromValue<qint64>(record.marketId));
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForBettingMarketDetailRoute(const RouteData &data)
{
    if (auto given = givenArgs<BettingMarketDetailRouteArgs>(data))
        return given;
    return std::make_shared<const BettingMarketDetailRouteArgs>(intParam(data, QStringLiteral("marketId")));
}

AddAddressRouteArgs::AddAddressRouteArgs(std::optional<api::Json> editAddress, std::optional<QString> initialServiceType, std::optional<QString> key)
    : key(std::move(key)), editAddress(std::move(editAddress)), initialServiceType(std::move(initialServiceType))
{
}

AddAddressRoute::AddAddressRoute(std::optional<api::Json> editAddress, std::optional<QString> initialServiceType, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const AddAddressRouteArgs>(std::move(editAddress), std::move(initialServiceType), std::move(key)))
{
}

static std::shared_ptr<const RouteArgs> argsForAddAddressRoute(const RouteData &data)
{
    if (auto given = givenArgs<AddAddressRouteArgs>(data))
        return given;
    return std::make_shared<const AddAddressRouteArgs>();
}

ChatRouteArgs::ChatRouteArgs(QString sessionId, std::optional<QString> key)
    : sessionId(std::move(sessionId)), key(std::move(key))
{
}

ChatRoute::ChatRoute(QString sessionId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const ChatRouteArgs>(std::move(sessionId), std::move(key)))
{
    const auto &record = static_cast<const ChatRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("sessionId"), record.sessionId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForChatRoute(const RouteData &data)
{
    if (auto given = givenArgs<ChatRouteArgs>(data))
        return given;
    return std::make_shared<const ChatRouteArgs>(textParam(data, QStringLiteral("sessionId")));
}

NewChatRouteArgs::NewChatRouteArgs(QString receiverId, std::optional<QString> key)
    : receiverId(std::move(receiverId)), key(std::move(key))
{
}

NewChatRoute::NewChatRoute(QString receiverId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const NewChatRouteArgs>(std::move(receiverId), std::move(key)))
{
    const auto &record = static_cast<const NewChatRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("receiverId"), record.receiverId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForNewChatRoute(const RouteData &data)
{
    if (auto given = givenArgs<NewChatRouteArgs>(data))
        return given;
    return std::make_shared<const NewChatRouteArgs>(textParam(data, QStringLiteral("receiverId")));
}

UserHomeRouteArgs::UserHomeRouteArgs(std::optional<UnifiedTabType> initialTab, std::optional<QString> key)
    : key(std::move(key)), initialTab(std::move(initialTab))
{
}

UserHomeRoute::UserHomeRoute(std::optional<UnifiedTabType> initialTab, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const UserHomeRouteArgs>(std::move(initialTab), std::move(key)))
{
}

static std::shared_ptr<const RouteArgs> argsForUserHomeRoute(const RouteData &data)
{
    if (auto given = givenArgs<UserHomeRouteArgs>(data))
        return given;
    return std::make_shared<const UserHomeRouteArgs>();
}

UserManagementRouteArgs::UserManagementRouteArgs(RouteAction<void(qint64)> onViewUserTransactions, std::optional<QString> key)
    : key(std::move(key)), onViewUserTransactions(std::move(onViewUserTransactions))
{
}

UserManagementRoute::UserManagementRoute(RouteAction<void(qint64)> onViewUserTransactions, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const UserManagementRouteArgs>(std::move(onViewUserTransactions), std::move(key)))
{
}

static std::shared_ptr<const RouteArgs> argsForUserManagementRoute(const RouteData &data)
{
    if (auto given = givenArgs<UserManagementRouteArgs>(data))
        return given;
    return std::make_shared<const UserManagementRouteArgs>();
}

UserOrderDetailRouteArgs::UserOrderDetailRouteArgs(QString orderId, std::optional<QString> key)
    : key(std::move(key)), orderId(std::move(orderId))
{
}

UserOrderDetailRoute::UserOrderDetailRoute(QString orderId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const UserOrderDetailRouteArgs>(std::move(orderId), std::move(key)))
{
    const auto &record = static_cast<const UserOrderDetailRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("orderId"), record.orderId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForUserOrderDetailRoute(const RouteData &data)
{
    if (auto given = givenArgs<UserOrderDetailRouteArgs>(data))
        return given;
    return std::make_shared<const UserOrderDetailRouteArgs>(textParam(data, QStringLiteral("orderId")));
}

OrderRatingRouteArgs::OrderRatingRouteArgs(QString id, std::optional<QString> key)
    : key(std::move(key)), id(std::move(id))
{
}

OrderRatingRoute::OrderRatingRoute(QString id, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const OrderRatingRouteArgs>(std::move(id), std::move(key)))
{
    const auto &record = static_cast<const OrderRatingRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("id"), record.id);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForOrderRatingRoute(const RouteData &data)
{
    if (auto given = givenArgs<OrderRatingRouteArgs>(data))
        return given;
    return std::make_shared<const OrderRatingRouteArgs>(textParam(data, QStringLiteral("id")));
}

RefundDetailRouteArgs::RefundDetailRouteArgs(QString orderId, std::optional<QString> key)
    : key(std::move(key)), orderId(std::move(orderId))
{
}

RefundDetailRoute::RefundDetailRoute(QString orderId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const RefundDetailRouteArgs>(std::move(orderId), std::move(key)))
{
    const auto &record = static_cast<const RefundDetailRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("orderId"), record.orderId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForRefundDetailRoute(const RouteData &data)
{
    if (auto given = givenArgs<RefundDetailRouteArgs>(data))
        return given;
    return std::make_shared<const RefundDetailRouteArgs>(textParam(data, QStringLiteral("orderId")));
}

RefundRequestRouteArgs::RefundRequestRouteArgs(QString orderId, std::optional<QString> key)
    : key(std::move(key)), orderId(std::move(orderId))
{
}

RefundRequestRoute::RefundRequestRoute(QString orderId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const RefundRequestRouteArgs>(std::move(orderId), std::move(key)))
{
    const auto &record = static_cast<const RefundRequestRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("orderId"), record.orderId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForRefundRequestRoute(const RouteData &data)
{
    if (auto given = givenArgs<RefundRequestRouteArgs>(data))
        return given;
    return std::make_shared<const RefundRequestRouteArgs>(textParam(data, QStringLiteral("orderId")));
}

DisputeRequestRouteArgs::DisputeRequestRouteArgs(QString orderId, std::optional<QString> key)
    : key(std::move(key)), orderId(std::move(orderId))
{
}

DisputeRequestRoute::DisputeRequestRoute(QString orderId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const DisputeRequestRouteArgs>(std::move(orderId), std::move(key)))
{
    const auto &record = static_cast<const DisputeRequestRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("orderId"), record.orderId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForDisputeRequestRoute(const RouteData &data)
{
    if (auto given = givenArgs<DisputeRequestRouteArgs>(data))
        return given;
    return std::make_shared<const DisputeRequestRouteArgs>(textParam(data, QStringLiteral("orderId")));
}

SellerRefundReviewRouteArgs::SellerRefundReviewRouteArgs(QString orderId, std::optional<QString> key)
    : key(std::move(key)), orderId(std::move(orderId))
{
}

SellerRefundReviewRoute::SellerRefundReviewRoute(QString orderId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const SellerRefundReviewRouteArgs>(std::move(orderId), std::move(key)))
{
    const auto &record = static_cast<const SellerRefundReviewRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("orderId"), record.orderId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForSellerRefundReviewRoute(const RouteData &data)
{
    if (auto given = givenArgs<SellerRefundReviewRouteArgs>(data))
        return given;
    return std::make_shared<const SellerRefundReviewRouteArgs>(textParam(data, QStringLiteral("orderId")));
}

ReturnShippingRouteArgs::ReturnShippingRouteArgs(QString orderId, std::optional<QString> key)
    : key(std::move(key)), orderId(std::move(orderId))
{
}

ReturnShippingRoute::ReturnShippingRoute(QString orderId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const ReturnShippingRouteArgs>(std::move(orderId), std::move(key)))
{
    const auto &record = static_cast<const ReturnShippingRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("orderId"), record.orderId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForReturnShippingRoute(const RouteData &data)
{
    if (auto given = givenArgs<ReturnShippingRouteArgs>(data))
        return given;
    return std::make_shared<const ReturnShippingRouteArgs>(textParam(data, QStringLiteral("orderId")));
}

SellerOrderDetailRouteArgs::SellerOrderDetailRouteArgs(QString orderId, std::optional<QString> key)
    : key(std::move(key)), orderId(std::move(orderId))
{
}

SellerOrderDetailRoute::SellerOrderDetailRoute(QString orderId, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const SellerOrderDetailRouteArgs>(std::move(orderId), std::move(key)))
{
    const auto &record = static_cast<const SellerOrderDetailRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("orderId"), record.orderId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForSellerOrderDetailRoute(const RouteData &data)
{
    if (auto given = givenArgs<SellerOrderDetailRouteArgs>(data))
        return given;
    return std::make_shared<const SellerOrderDetailRouteArgs>(textParam(data, QStringLiteral("orderId")));
}

SellerDemandPoolRouteArgs::SellerDemandPoolRouteArgs(const QObject * api, const QObject * authService, std::optional<QString> key)
    : key(std::move(key)), api(api), authService(authService)
{
}

SellerDemandPoolRoute::SellerDemandPoolRoute(const QObject * api, const QObject * authService, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const SellerDemandPoolRouteArgs>(api, authService, std::move(key)))
{
}

static std::shared_ptr<const RouteArgs> argsForSellerDemandPoolRoute(const RouteData &data)
{
    if (auto given = givenArgs<SellerDemandPoolRouteArgs>(data))
        return given;
    return std::make_shared<const SellerDemandPoolRouteArgs>();
}

TransactionDetailRouteArgs::TransactionDetailRouteArgs(QString id, std::optional<QString> key)
    : key(std::move(key)), id(std::move(id))
{
}

TransactionDetailRoute::TransactionDetailRoute(QString id, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const TransactionDetailRouteArgs>(std::move(id), std::move(key)))
{
    const auto &record = static_cast<const TransactionDetailRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("id"), record.id);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForTransactionDetailRoute(const RouteData &data)
{
    if (auto given = givenArgs<TransactionDetailRouteArgs>(data))
        return given;
    return std::make_shared<const TransactionDetailRouteArgs>(textParam(data, QStringLiteral("id")));
}

CheckoutRouteArgs::CheckoutRouteArgs(QList<api::Json> items, std::optional<QString> key)
    : key(std::move(key)), items(std::move(items))
{
}

CheckoutRoute::CheckoutRoute(QList<api::Json> items, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const CheckoutRouteArgs>(std::move(items), std::move(key)))
{
}

static std::shared_ptr<const RouteArgs> argsForCheckoutRoute(const RouteData &data)
{
    if (auto given = givenArgs<CheckoutRouteArgs>(data))
        return given;
    throw MissingRouteParameter(data.name(), QStringLiteral("items"));
}

ProductPurchaseConfirmRouteArgs::ProductPurchaseConfirmRouteArgs(api::Json product, QMap<QString, QString> selectedSku, qint64 quantity, std::optional<QString> key)
    : key(std::move(key)), product(std::move(product)), selectedSku(std::move(selectedSku)), quantity(quantity)
{
}

ProductPurchaseConfirmRoute::ProductPurchaseConfirmRoute(api::Json product, QMap<QString, QString> selectedSku, qint64 quantity, std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const ProductPurchaseConfirmRouteArgs>(std::move(product), std::move(selectedSku), quantity, std::move(key)))
{
}

static std::shared_ptr<const RouteArgs> argsForProductPurchaseConfirmRoute(const RouteData &data)
{
    if (auto given = givenArgs<ProductPurchaseConfirmRouteArgs>(data))
        return given;
    throw MissingRouteParameter(data.name(), QStringLiteral("product"));
}

SlotGameRouteArgs::SlotGameRouteArgs(QString gameId, std::optional<QString> key)
    : key(std::move(key)), gameId(std::move(gameId))
{
}

SlotGameRoute::SlotGameRoute(std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const SlotGameRouteArgs>(QStringLiteral("lantern_reel"), std::move(key)))
{
    const auto &record = static_cast<const SlotGameRouteArgs &>(*this->args());
    QVariantMap path;
    path.insert(QStringLiteral("gameId"), record.gameId);
    QVariantMap query;
    static_cast<PageRouteInfo &>(*this) = PageRouteInfo(name.toString(), this->args(), std::move(path), std::move(query));
}

static std::shared_ptr<const RouteArgs> argsForSlotGameRoute(const RouteData &data)
{
    if (auto given = givenArgs<SlotGameRouteArgs>(data))
        return given;
    const QVariant gameId = paramOf(data, QStringLiteral("gameId"));
    return std::make_shared<const SlotGameRouteArgs>(gameId.isValid() ? gameId.toString() : QStringLiteral("lantern_reel"));
}

PickupAddressSettingRouteArgs::PickupAddressSettingRouteArgs(std::optional<QString> key)
    : key(std::move(key))
{
}

PickupAddressSettingRoute::PickupAddressSettingRoute(std::optional<QString> key)
    : PageRouteInfo(name.toString(), std::make_shared<const PickupAddressSettingRouteArgs>(std::move(key)))
{
}

static std::shared_ptr<const RouteArgs> argsForPickupAddressSettingRoute(const RouteData &data)
{
    if (auto given = givenArgs<PickupAddressSettingRouteArgs>(data))
        return given;
    throw MissingRouteParameter(data.name(), QStringLiteral("arguments"));
}

const PageInfo &LoginRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &ResetPasswordRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &ForgotPasswordRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &OAuth2CallbackRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &OrdersTabRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &UserProductDetailRoute::page()
{
    static const PageInfo info{name.toString(), &argsForUserProductDetailRoute, false};
    return info;
}

const PageInfo &UserStoreRoute::page()
{
    static const PageInfo info{name.toString(), &argsForUserStoreRoute, false};
    return info;
}

const PageInfo &PublicProductPreviewRoute::page()
{
    static const PageInfo info{name.toString(), &argsForPublicProductPreviewRoute, false};
    return info;
}

const PageInfo &PublicStorePreviewRoute::page()
{
    static const PageInfo info{name.toString(), &argsForPublicStorePreviewRoute, false};
    return info;
}

const PageInfo &PublicStorefrontHomeRoute::page()
{
    static const PageInfo info{name.toString(), &argsForPublicStorefrontHomeRoute, false};
    return info;
}

const PageInfo &SellerProductRoute::page()
{
    static const PageInfo info{name.toString(), &argsForSellerProductRoute, false};
    return info;
}

const PageInfo &ProductImportRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &ProductImportPCRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &AiProductImportSetupRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerApplicationRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &DeliveryRegisterRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &DeliveryOrderDetailRoute::page()
{
    static const PageInfo info{name.toString(), &argsForDeliveryOrderDetailRoute, false};
    return info;
}

const PageInfo &HistoryOrdersRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &EditProfileRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &AvatarEditRoute::page()
{
    static const PageInfo info{name.toString(), &argsForAvatarEditRoute, false};
    return info;
}

const PageInfo &MyAddressesRoute::page()
{
    static const PageInfo info{name.toString(), &argsForMyAddressesRoute, false};
    return info;
}

const PageInfo &MyPromoCodeRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &CreatorSubscriptionsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &BuyerDemandPoolRoute::page()
{
    static const PageInfo info{name.toString(), &argsForBuyerDemandPoolRoute, false};
    return info;
}

const PageInfo &BettingMarketsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &BettingMarketDetailRoute::page()
{
    static const PageInfo info{name.toString(), &argsForBettingMarketDetailRoute, false};
    return info;
}

const PageInfo &MyBetsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &AddAddressRoute::page()
{
    static const PageInfo info{name.toString(), &argsForAddAddressRoute, false};
    return info;
}

const PageInfo &SecuritySettingsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &AccountBindingsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &MessageCenterRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &HelpCenterRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &ChatGptMcpGuideRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &McpToolsCatalogRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &CustomerIssueRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &AboutUsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &AppDownloadRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &TgGroupAdminRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &WebPushSettingsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &DepositRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &WithdrawRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &StakeFormRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &DeliveryRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &PrivacyPolicyRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &UserAgreementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &ChatSessionListRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &ChatRoute::page()
{
    static const PageInfo info{name.toString(), &argsForChatRoute, false};
    return info;
}

const PageInfo &NewChatRoute::page()
{
    static const PageInfo info{name.toString(), &argsForNewChatRoute, false};
    return info;
}

const PageInfo &ProductSearchRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &UserHomeRoute::page()
{
    static const PageInfo info{name.toString(), &argsForUserHomeRoute, false};
    return info;
}

const PageInfo &AdminDemandPoolRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &AdminShellRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &AdminReportsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &AdminPromoCodesEntryRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &DisputeManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &ReviewManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &BettingMarketsManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &KnowledgeManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &CustomerIssueManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &TGGroupMonitorRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &UserManagementRoute::page()
{
    static const PageInfo info{name.toString(), &argsForUserManagementRoute, true};
    return info;
}

const PageInfo &StoreManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &AdminProductManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &OrderManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &WithdrawManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &DeliveryManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &AdminMessageRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &FileManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &UserOrderDetailRoute::page()
{
    static const PageInfo info{name.toString(), &argsForUserOrderDetailRoute, false};
    return info;
}

const PageInfo &OrderRatingRoute::page()
{
    static const PageInfo info{name.toString(), &argsForOrderRatingRoute, false};
    return info;
}

const PageInfo &RefundDetailRoute::page()
{
    static const PageInfo info{name.toString(), &argsForRefundDetailRoute, false};
    return info;
}

const PageInfo &RefundRequestRoute::page()
{
    static const PageInfo info{name.toString(), &argsForRefundRequestRoute, false};
    return info;
}

const PageInfo &DisputeRequestRoute::page()
{
    static const PageInfo info{name.toString(), &argsForDisputeRequestRoute, false};
    return info;
}

const PageInfo &SellerRefundReviewRoute::page()
{
    static const PageInfo info{name.toString(), &argsForSellerRefundReviewRoute, false};
    return info;
}

const PageInfo &ReturnShippingRoute::page()
{
    static const PageInfo info{name.toString(), &argsForReturnShippingRoute, false};
    return info;
}

const PageInfo &SellerHomeRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerAnalyticsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerStoreSettingsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerStorefrontHomeRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerStorefrontHomeEditRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerStorefrontHomePreviewRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerOrderDetailRoute::page()
{
    static const PageInfo info{name.toString(), &argsForSellerOrderDetailRoute, false};
    return info;
}

const PageInfo &SellerGuidelinesRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerRatingRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerCreatorContentsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerDemandPoolRoute::page()
{
    static const PageInfo info{name.toString(), &argsForSellerDemandPoolRoute, false};
    return info;
}

const PageInfo &TransactionHistoryRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &TransactionDetailRoute::page()
{
    static const PageInfo info{name.toString(), &argsForTransactionDetailRoute, false};
    return info;
}

const PageInfo &CheckoutRoute::page()
{
    static const PageInfo info{name.toString(), &argsForCheckoutRoute, false};
    return info;
}

const PageInfo &ProductPurchaseConfirmRoute::page()
{
    static const PageInfo info{name.toString(), &argsForProductPurchaseConfirmRoute, false};
    return info;
}

const PageInfo &PickupAddressSettingRoute::page()
{
    static const PageInfo info{name.toString(), &argsForPickupAddressSettingRoute, false};
    return info;
}

const PageInfo &CartRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &FavoritesRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &NotFoundRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SlotGameRoute::page()
{
    static const PageInfo info{name.toString(), &argsForSlotGameRoute, false};
    return info;
}

const PageInfo &StatisticsRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, true};
    return info;
}

const PageInfo &SellerProductManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerMessageRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerOrderManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &SellerWalletRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const PageInfo &DeliveryServiceManagementRoute::page()
{
    static const PageInfo info{name.toString(), nullptr, false};
    return info;
}

const QList<const PageInfo *> &allRoutePages()
{
    static const QList<const PageInfo *> pages = {
        &LoginRoute::page(),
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
        &DeliveryServiceManagementRoute::page()
    };
    return pages;
}

} // namespace porlu::core
