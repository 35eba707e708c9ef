/*
 * Builds routes from typed arguments, reads typed values back out of a route's path parameters,
 * and lists the page records that the route table refers to. A route constructor packs its
 * parameters by position into a temporary Args record and passes that to its RouteWithArgs base,
 * so the parameter order of a record's constructor and the call in its route must change together.
 * The two path readers report a missing value by throwing MissingRouteParameter, not by returning
 * a default. The page list is computed from the route table on first use and then shared for the
 * rest of the run.
 */
#include "core/router/routes.h"

#include "core/router/route_table.h"

namespace porlu::core {

namespace route_params {

// Reads a path parameter as a whole number, whether the route holds it as text or already as a
// number. "42" gives 42; "42a", an empty text and "9223372036854775808", one above the largest
// qint64, all throw.
qint64 integerFromPath(const RouteData &data, QStringView name)
{
    // The lookup key has to be a QString, so the view is copied here; the exceptions below need an
    // owned name as well, since they can outlive the caller's view.
    const QVariant value = data.route.pathParams().value(name.toString());
    bool ok = false;
    // Text is parsed with base 10 spelled out, so "010" is ten and not octal eight, and "0x10" is
    // refused. Other types go through QVariant's own conversion, which reports through the same
    // flag.
    const qint64 number =
        value.typeId() == QMetaType::QString ? value.toString().toLongLong(&ok, 10) : value.toLongLong(&ok);
    // Missing and malformed values raise the same exception, so a handler cannot tell them apart
    // by type. Throwing before the return also means that a result of 0 really came from the path
    // and is not the 0 of a failed conversion.
    if (!value.isValid() || !ok)
        throw MissingRouteParameter(data.name(), name.toString());
    return number;
}

// Only absence is an error here: a parameter that is present but empty comes back as an empty
// string, and a caller that needs some text has to test for that. A parameter stored as a number
// comes back as its digits, 42 as "42".
QString textFromPath(const RouteData &data, QStringView name)
{
    const QVariant value = data.route.pathParams().value(name.toString());
    if (!value.isValid())
        throw MissingRouteParameter(data.name(), name.toString());
    return value.toString();
}

} // namespace route_params

// The flag has three states: true, false and not given. Testing the optional itself in a condition
// tells whether it was given, so a given false would count as true there; read its value or use
// value_or. As in the other records, class-type parameters are taken by value and moved in, so a
// caller's temporary is not copied.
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

// The product id is optional text here, while UserProductDetailRouteArgs takes a qint64. An unset
// id and an empty string stay two different values in the record.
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

// The selected company and the key have the same type, so swapping them at a call compiles without
// a word; the order is companies, selection, key. An unset list of companies also differs from a
// list that is set but empty.
MyAddressesRouteArgs::MyAddressesRouteArgs(std::optional<QList<QString>> supportedShippingCompanies_,
                                           std::optional<QString> selectedShippingCompany_, std::optional<QString> key_)
    : key(std::move(key_))
    , supportedShippingCompanies(std::move(supportedShippingCompanies_))
    , selectedShippingCompany(std::move(selectedShippingCompany_))
{}

// Both pointers are taken as they come, null included, and nothing here ties the lifetime of the
// objects to the record. They are neighbours of one type, so the compiler does not notice if they
// are swapped.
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

// An unset editAddress is distinct from one that holds an empty Json value, so code that reads the
// record should ask the optional first and look into the Json afterwards.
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

// The callable travels inside the record, so whatever it captures by reference or pointer must
// still exist when a holder of the record calls it, which may be long after this constructor
// returned.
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

// The quantity is stored as given, zero and negative numbers included; a range check belongs to
// the code that makes or reads the record. The chosen options sit in a QMap, which orders by key,
// so two selections with the same pairs compare equal in whatever order they were picked.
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

// The list is filled once, on the first call, and the initialisation of a local static is
// thread-safe. Later changes to the table would not show up. routeTable must not call this
// function while it builds its table, since that would re-enter a static still being initialised.
// The list holds addresses, so the page records have to live as long as it does.
const QList<const PageInfo *> &allRoutePages()
{
    // Read off the table, so a route added there cannot be missing here.
    static const QList<const PageInfo *> pages = [] {
        QList<const PageInfo *> list;
        // Entries without a page are skipped, and a page that several routes share is listed once,
        // at its first place. The comparison is by address: two separate records with equal
        // contents would both be kept.
        const auto add = [&list](const PageInfo *page) {
            if (page && !list.contains(page))
                list << page;
        };
        const QList<RouteEntry> &table = routeTable();
        for (const RouteEntry &entry : table)
            add(entry.page);
        // A second pass, so that the pages of top-level entries come before those of children.
        // With entries A, B with children A and C, and one without a page, the list becomes A, B,
        // C. It goes one level down: children of children are not visited.
        for (const RouteEntry &entry : table) {
            for (const RouteEntry &child : entry.children)
                add(child.page);
        }
        // The one route class the table leaves out.
        add(&DeliveryServiceManagementRoute::page());
        return list;
    }();
    return pages;
}

// The routes' constructors and their records' shared members, compiled here once rather than in every
// source that includes routes.h.
template class RouteArgsBase<UserProductDetailRouteArgs>;
// A record type may be instantiated explicitly once in the whole program, so a line for the same
// type must not be repeated here or in another source. The type has to be complete at this point.
// Each record whose constructor is defined above has its line in this block.
template class RouteArgsBase<UserStoreRouteArgs>;
template class RouteArgsBase<PublicProductPreviewRouteArgs>;
template class RouteArgsBase<PublicStorePreviewRouteArgs>;
template class RouteArgsBase<PublicStorefrontHomeRouteArgs>;
template class RouteArgsBase<SellerProductRouteArgs>;
template class RouteArgsBase<DeliveryOrderDetailRouteArgs>;
template class RouteArgsBase<AvatarEditRouteArgs>;
template class RouteArgsBase<MyAddressesRouteArgs>;
template class RouteArgsBase<BuyerDemandPoolRouteArgs>;
template class RouteArgsBase<BettingMarketDetailRouteArgs>;
template class RouteArgsBase<AddAddressRouteArgs>;
template class RouteArgsBase<ChatRouteArgs>;
template class RouteArgsBase<NewChatRouteArgs>;
template class RouteArgsBase<UserHomeRouteArgs>;
template class RouteArgsBase<UserManagementRouteArgs>;
template class RouteArgsBase<UserOrderDetailRouteArgs>;
template class RouteArgsBase<OrderRatingRouteArgs>;
template class RouteArgsBase<RefundDetailRouteArgs>;
template class RouteArgsBase<RefundRequestRouteArgs>;
template class RouteArgsBase<DisputeRequestRouteArgs>;
template class RouteArgsBase<SellerRefundReviewRouteArgs>;
template class RouteArgsBase<ReturnShippingRouteArgs>;
template class RouteArgsBase<SellerOrderDetailRouteArgs>;
template class RouteArgsBase<SellerDemandPoolRouteArgs>;
template class RouteArgsBase<TransactionDetailRouteArgs>;
template class RouteArgsBase<CheckoutRouteArgs>;
template class RouteArgsBase<ProductPurchaseConfirmRouteArgs>;
template class RouteArgsBase<SlotGameRouteArgs>;
template class RouteArgsBase<PickupAddressSettingRouteArgs>;

// The Args temporary lives just long enough to be handed to the base. Class-type parameters are
// moved along from here into the record, so they must not be read in a constructor body added
// later.
UserProductDetailRoute::UserProductDetailRoute(qint64 productId, std::optional<bool> isFromSellerManagement,
                                               std::optional<QString> key)
    : RouteWithArgs(Args(productId, std::move(isFromSellerManagement), std::move(key)))
{}

UserStoreRoute::UserStoreRoute(qint64 sellerId, std::optional<QString> key)
    : RouteWithArgs(Args(sellerId, std::move(key)))
{}

PublicProductPreviewRoute::PublicProductPreviewRoute(qint64 productId, std::optional<QString> key)
    : RouteWithArgs(Args(productId, std::move(key)))
{}

PublicStorePreviewRoute::PublicStorePreviewRoute(qint64 sellerId, std::optional<QString> key)
    : RouteWithArgs(Args(sellerId, std::move(key)))
{}

PublicStorefrontHomeRoute::PublicStorefrontHomeRoute(qint64 sellerId, std::optional<QString> key)
    : RouteWithArgs(Args(sellerId, std::move(key)))
{}

SellerProductRoute::SellerProductRoute(std::optional<QString> productId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(productId), std::move(key)))
{}

DeliveryOrderDetailRoute::DeliveryOrderDetailRoute(QString orderId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(orderId), std::move(key)))
{}

AvatarEditRoute::AvatarEditRoute(std::optional<QString> currentAvatarUrl, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(currentAvatarUrl), std::move(key)))
{}

// The selection and the key pass through by position and share a type, so this order has to match
// MyAddressesRouteArgs exactly; the compiler would accept the two reversed.
MyAddressesRoute::MyAddressesRoute(std::optional<QList<QString>> supportedShippingCompanies,
                                   std::optional<QString> selectedShippingCompany, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(supportedShippingCompanies), std::move(selectedShippingCompany), std::move(key)))
{}

BuyerDemandPoolRoute::BuyerDemandPoolRoute(std::optional<QString> initialKeyword, const QObject *api,
                                           const QObject *authService, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(initialKeyword), api, authService, std::move(key)))
{}

BettingMarketDetailRoute::BettingMarketDetailRoute(qint64 marketId, std::optional<QString> key)
    : RouteWithArgs(Args(marketId, std::move(key)))
{}

AddAddressRoute::AddAddressRoute(std::optional<api::Json> editAddress, std::optional<QString> initialServiceType,
                                 std::optional<QString> key)
    : RouteWithArgs(Args(std::move(editAddress), std::move(initialServiceType), std::move(key)))
{}

ChatRoute::ChatRoute(QString sessionId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(sessionId), std::move(key)))
{}

NewChatRoute::NewChatRoute(QString receiverId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(receiverId), std::move(key)))
{}

UserHomeRoute::UserHomeRoute(std::optional<UnifiedTabType> initialTab, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(initialTab), std::move(key)))
{}

UserManagementRoute::UserManagementRoute(RouteAction<void(qint64)> onViewUserTransactions, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(onViewUserTransactions), std::move(key)))
{}

UserOrderDetailRoute::UserOrderDetailRoute(QString orderId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(orderId), std::move(key)))
{}

OrderRatingRoute::OrderRatingRoute(QString id, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(id), std::move(key)))
{}

RefundDetailRoute::RefundDetailRoute(QString orderId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(orderId), std::move(key)))
{}

RefundRequestRoute::RefundRequestRoute(QString orderId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(orderId), std::move(key)))
{}

DisputeRequestRoute::DisputeRequestRoute(QString orderId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(orderId), std::move(key)))
{}

SellerRefundReviewRoute::SellerRefundReviewRoute(QString orderId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(orderId), std::move(key)))
{}

ReturnShippingRoute::ReturnShippingRoute(QString orderId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(orderId), std::move(key)))
{}

SellerOrderDetailRoute::SellerOrderDetailRoute(QString orderId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(orderId), std::move(key)))
{}

// There is no keyword in front here, unlike BuyerDemandPoolRoute, so the two pointers come first.
// Exchanging them would still compile.
SellerDemandPoolRoute::SellerDemandPoolRoute(const QObject *api, const QObject *authService, std::optional<QString> key)
    : RouteWithArgs(Args(api, authService, std::move(key)))
{}

TransactionDetailRoute::TransactionDetailRoute(QString id, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(id), std::move(key)))
{}

CheckoutRoute::CheckoutRoute(QList<api::Json> items, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(items), std::move(key)))
{}

ProductPurchaseConfirmRoute::ProductPurchaseConfirmRoute(api::Json product, QMap<QString, QString> selectedSku,
                                                         qint64 quantity, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(product), std::move(selectedSku), quantity, std::move(key)))
{}

// Without a game id the route opens "lantern_reel". Pass a key as a std::optional<QString>: an
// optional does not convert to QString, so it cannot be taken for the game id of the other
// overload.
SlotGameRoute::SlotGameRoute(std::optional<QString> key)
    : RouteWithArgs(Args(QStringLiteral("lantern_reel"), std::move(key)))
{}

// The id is passed on unchanged; an empty one is not replaced by the default of the other
// constructor.
SlotGameRoute::SlotGameRoute(QString gameId, std::optional<QString> key)
    : RouteWithArgs(Args(std::move(gameId), std::move(key)))
{}

PickupAddressSettingRoute::PickupAddressSettingRoute(std::optional<QString> key)
    : RouteWithArgs(Args(std::move(key)))
{}

} // namespace porlu::core
