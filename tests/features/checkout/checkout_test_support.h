#pragma once

// The checkout page's tests: cart lines, their products and checkout plans in the wire format, and the program's
// locator at the fake marketplace server with the checkout area and the cart above the buyer home in a shown
// router view.

#include "auth_test_support.h"
#include "router_view_test_support.h"
#include "wire_fixtures.h"

#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/utils/error_display_helper.h"
#include "features/checkout/checkout_feature.h"
#include "features/checkout/presentation/pages/checkout_page.h"

#include <QTest>

#include <memory>
#include <string>

namespace porlu::test::checkoutWire {

inline api::Json address(qint64 id, bool isDefault)
{
    return {{"addressId", id},
            {"recipientName", "Lin"},
            {"fullAddress", "Taipei " + std::to_string(id)},
            {"isAvailable", true},
            {"isDefault", isDefault}};
}

// Home delivery to 7101 (the default, fee 2) and 7-Eleven pickup at 7102 (fee 1).
inline api::Json deliveryOffers()
{
    return {{"homeDelivery",
             api::Json::array(
                 {{{"shippingFee", 2}, {"estimatedDays", 3}, {"addresses", api::Json::array({address(7101, true)})}}})},
            {"sevenEleven", api::Json::array({{{"shippingFee", 1},
                                               {"estimatedDays", 2},
                                               {"addresses", api::Json::array({address(7102, false)})}}})}};
}

// A line of seller 1002 (store 77) priced in USDT; a null value removes the key.
inline api::Json checkoutLine(qint64 id, WireKeys keys = {})
{
    api::Json json = {{"id", id},
                      {"productId", 500 + id},
                      {"productTitle", "Product " + std::to_string(id)},
                      {"quantity", 1},
                      {"unitPrice", 5},
                      {"currency", "USDT"},
                      {"sellerId", 1002},
                      {"sellerName", "Mumu"},
                      {"storeId", 77},
                      {"shippingOptions", deliveryOffers()}};
    return withKeys(std::move(json), keys);
}

// The product of line `id - 500`: a digital service asking for the schema's answers when `digital`.
inline api::Json product(qint64 id, bool digital = false, const char *schema = nullptr)
{
    ProductWire listing(id);
    listing.title("Product " + std::to_string(id - 500)).description("").price(5).stock(10);
    if (digital)
        listing.category("DIGITAL_SERVICE").productType("DIGITAL_SERVICE");
    if (schema)
        listing.with("buyerInfoRequiredJson", schema);
    return listing;
}

inline api::Json planItem(qint64 id)
{
    return {{"cartItemId", id}, {"productId", 500 + id}};
}

// One group of seller 1002 holding the lines; a null value removes the key.
inline api::Json planGroup(const QString &groupId, const QList<qint64> &ids, WireKeys keys = {})
{
    api::Json items = api::Json::array();
    for (const qint64 id : ids)
        items.push_back(planItem(id));
    api::Json json = {{"groupId", groupId.toStdString()},
                      {"sellerId", 1002},
                      {"sellerName", "Mumu"},
                      {"addressId", 7101},
                      {"canSubmit", true},
                      {"canCheckout", true},
                      {"canMerge", ids.size() > 1},
                      {"items", items}};
    return withKeys(std::move(json), keys);
}

inline QByteArray plan(const QList<api::Json> &groups, double total, const api::Json &unmergeable = api::Json::array())
{
    api::Json list = api::Json::array();
    for (const api::Json &group : groups)
        list.push_back(group);
    return wire({{"groups", list},
                 {"unmergeableItems", unmergeable},
                 {"totalOrderCount", groups.size()},
                 {"totalAmountUsdt", total}});
}

} // namespace porlu::test::checkoutWire

namespace porlu::test {

// Signed in as 1001: the checkout area registered, failures shown by the presenter when one is given, and a
// shown router view of the given width over the cart above the buyer home; null when a step fails.
inline std::unique_ptr<core::RouterView> showCheckoutRouter(AuthHarness &auth, FakeMarketplaceServer &server,
                                                            core::IErrorPresenter *presenter = nullptr, int width = 900)
{
    if (!auth.setUp(server, {{QStringLiteral("auth_token"), makeJwt(1001)}}))
        return nullptr;
    core::ServiceLocator &locator = core::ServiceLocator::instance();
    if (!runTask(locator.get<core::UserPreferences>().setUserId(1001)).ok())
        return nullptr;
    features::checkout::registerCheckout(locator, core::PageRegistry::instance());
    QList<core::PageRouteInfo> start;
    start.append(core::UserHomeRoute());
    start.append(core::CartRoute());
    return showRouterView(start, QSize(width, 1400), presenter);
}

// The checkout page the view shows, itself or inside its route's wrapper.
inline features::checkout::CheckoutPage *shownCheckoutPage(const core::RouterView *view)
{
    QWidget *top = view ? view->currentPage() : nullptr;
    if (!top)
        return nullptr;
    if (auto *checkout = qobject_cast<features::checkout::CheckoutPage *>(top))
        return checkout;
    return top->findChild<features::checkout::CheckoutPage *>();
}

inline QCoro::Task<> pushRouteAndForget(core::AppRouter *router, core::PageRouteInfo route)
{
    co_await router->push(std::move(route));
}

} // namespace porlu::test
