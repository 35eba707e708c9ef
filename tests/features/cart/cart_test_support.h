#pragma once

// The cart pages' tests: cart lines in the wire format, and the program's locator at the fake marketplace server
// with the product and cart areas and the buyer home at the root of a shown router view.

#include "auth_test_support.h"
#include "router_view_test_support.h"
#include "wire_fixtures.h"

#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/utils/error_display_helper.h"
#include "features/cart/cart_feature.h"
#include "features/cart/presentation/pages/cart_page.h"
#include "features/product/product_feature.h"

#include <QTest>

#include <memory>
#include <optional>
#include <string>

namespace porlu::test::cartWire {

// A line of store 77 (seller 1002) unless the keys say otherwise; a null value removes the key.
inline api::Json line(qint64 id, WireKeys keys = {})
{
    api::Json json = {{"id", id},
                      {"productId", 500 + id},
                      {"productTitle", "Product " + std::to_string(id)},
                      {"quantity", 2},
                      {"unitPrice", 3.5},
                      {"currency", "USDT"},
                      {"sellerId", 1002},
                      {"storeId", 77},
                      {"storeName", "Mumu Select"},
                      {"availableStock", 10},
                      {"isInStock", true},
                      {"canPurchase", true}};
    return withKeys(std::move(json), keys);
}

// The lines of one store as GET /cart/grouped-by-seller groups them; a null value removes the key.
inline api::Json group(qint64 storeId, const QList<api::Json> &items, WireKeys keys = {})
{
    api::Json list = api::Json::array();
    for (const api::Json &item : items)
        list.push_back(item);
    api::Json json = {
        {"sellerId", storeId + 1000}, {"storeId", storeId}, {"storeName", "Store " + std::to_string(storeId)},
        {"storeCanCheckout", true},   {"currency", "USDT"}, {"items", list}};
    return withKeys(std::move(json), keys);
}

inline QByteArray groups(const QList<api::Json> &list)
{
    api::Json json = api::Json::array();
    for (const api::Json &each : list)
        json.push_back(each);
    return wire(json);
}

// The page of GET /cart, the flat lines the page falls back to.
inline QByteArray flatPage(const QList<api::Json> &items)
{
    api::Json content = api::Json::array();
    for (const api::Json &item : items)
        content.push_back(item);
    return wire({{"content", content}, {"number", 0}, {"size", 100}, {"totalElements", items.size()}});
}

} // namespace porlu::test::cartWire

namespace porlu::test {

inline QList<core::PageRouteInfo> buyerHome()
{
    QList<core::PageRouteInfo> home;
    home.append(core::UserHomeRoute());
    return home;
}

// Signed in as 1001 with the token, or a guest without one: the product and cart areas registered, failures
// shown by the presenter when one is given, and a shown router view over the buyer home; null when a step fails.
inline std::unique_ptr<core::RouterView> showCartRouter(AuthHarness &auth, FakeMarketplaceServer &server,
                                                        const std::optional<QString> &token,
                                                        core::IErrorPresenter *presenter = nullptr)
{
    QHash<QString, QString> secrets;
    if (token)
        secrets.insert(QStringLiteral("auth_token"), *token);
    if (!auth.setUp(server, secrets))
        return nullptr;
    core::ServiceLocator &locator = core::ServiceLocator::instance();
    if (token && !runTask(locator.get<core::UserPreferences>().setUserId(1001)).ok())
        return nullptr;
    features::product::registerProduct(locator, core::PageRegistry::instance());
    features::cart::registerCart(locator, core::PageRegistry::instance());
    return showRouterView(buyerHome(), QSize(900, 900), presenter);
}

// The cart page the view shows, itself or inside its route's wrapper.
inline features::cart::CartPage *shownCartPage(const core::RouterView *view)
{
    QWidget *top = view ? view->currentPage() : nullptr;
    if (!top)
        return nullptr;
    if (auto *cart = qobject_cast<features::cart::CartPage *>(top))
        return cart;
    return top->findChild<features::cart::CartPage *>();
}

} // namespace porlu::test
