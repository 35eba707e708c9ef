// The checkout page closed while one of its loads waits on a reply held by the fake server: the plan, or a
// product lookup for the digital-service terms. The late answer touches nothing (AddressSanitizer watches)
// and nothing is reported. Overtaken plans have their own test beside the page's.
#include "../store/store_test_support.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "features/checkout/checkout_feature.h"
#include "features/checkout/presentation/pages/checkout_page.h"

#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"

#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QPointer>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::checkout;
using porlu::api::Json;
using porlu::test::runTask;

namespace {

QByteArray wire(const Json &json)
{
    return QByteArray::fromStdString(porlu::api::dumpJson(json));
}

Json address(qint64 id, bool isDefault)
{
    return {{"addressId", id},
            {"recipientName", "Lin"},
            {"fullAddress", "Taipei " + std::to_string(id)},
            {"isAvailable", true},
            {"isDefault", isDefault}};
}

// Home delivery to 7101 (the default, fee 2) and 7-Eleven pickup at 7102 (fee 1).
Json deliveryOffers()
{
    return {
        {"homeDelivery",
         Json::array({{{"shippingFee", 2}, {"estimatedDays", 3}, {"addresses", Json::array({address(7101, true)})}}})},
        {"sevenEleven",
         Json::array(
             {{{"shippingFee", 1}, {"estimatedDays", 2}, {"addresses", Json::array({address(7102, false)})}}})}};
}

// A line of seller 1002 (store 77) priced in USDT; a null value removes the key.
Json line(qint64 id, std::initializer_list<std::pair<const char *, Json>> keys = {})
{
    Json json = {{"id", id},
                 {"productId", 500 + id},
                 {"productTitle", "Product " + std::to_string(id)},
                 {"quantity", 1},
                 {"unitPrice", 5},
                 {"currency", "USDT"},
                 {"sellerId", 1002},
                 {"sellerName", "Mumu"},
                 {"storeId", 77},
                 {"shippingOptions", deliveryOffers()}};
    for (const auto &[key, value] : keys) {
        if (value.is_null())
            json.erase(key);
        else
            json[key] = value;
    }
    return json;
}

Json product(qint64 id, bool digital = false, const char *schema = nullptr)
{
    Json json = {{"id", id},
                 {"title", "Product " + std::to_string(id - 500)},
                 {"description", ""},
                 {"price", 5},
                 {"stock", 10},
                 {"category", digital ? "DIGITAL_SERVICE" : "HOME"},
                 {"sellerId", 1002},
                 {"enablePlatformDelivery", false},
                 {"status", "ON_SALE"},
                 {"reviewCount", 0},
                 {"viewCount", 0},
                 {"salesCount", 0},
                 {"minStock", 0},
                 {"productType", digital ? "DIGITAL_SERVICE" : "PHYSICAL"},
                 {"reportCount", 0}};
    if (schema)
        json["buyerInfoRequiredJson"] = schema;
    return json;
}

Json planItem(qint64 id)
{
    return {{"cartItemId", id}, {"productId", 500 + id}};
}

// One group of seller 1002 holding the lines; a null value removes the key.
Json planGroup(const QString &groupId, const QList<qint64> &ids,
               std::initializer_list<std::pair<const char *, Json>> keys = {})
{
    Json items = Json::array();
    for (const qint64 id : ids)
        items.push_back(planItem(id));
    Json json = {{"groupId", groupId.toStdString()},
                 {"sellerId", 1002},
                 {"sellerName", "Mumu"},
                 {"addressId", 7101},
                 {"canSubmit", true},
                 {"canCheckout", true},
                 {"canMerge", ids.size() > 1},
                 {"items", items}};
    for (const auto &[key, value] : keys) {
        if (value.is_null())
            json.erase(key);
        else
            json[key] = value;
    }
    return json;
}

QByteArray plan(const QList<Json> &groups, double total, const Json &unmergeable = Json::array())
{
    Json list = Json::array();
    for (const Json &group : groups)
        list.push_back(group);
    return wire({{"groups", list},
                 {"unmergeableItems", unmergeable},
                 {"totalOrderCount", groups.size()},
                 {"totalAmountUsdt", total}});
}

porlu::test::CannedReply heldReply(QByteArray body)
{
    porlu::test::CannedReply canned;
    canned.body = std::move(body);
    canned.held = true;
    return canned;
}

QCoro::Task<> pushRoute(AppRouter *router, PageRouteInfo route)
{
    co_await router->push(std::move(route));
}

} // namespace

class CheckoutPageLoadsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    std::unique_ptr<RouterView> m_view;
    int m_reported = 0;

    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    CheckoutPage *page() const
    {
        QWidget *top = m_view ? m_view->currentPage() : nullptr;
        if (!top)
            return nullptr;
        if (auto *checkout = qobject_cast<CheckoutPage *>(top))
            return checkout;
        return top->findChild<CheckoutPage *>();
    }

    bool setUp()
    {
        if (!m_auth.setUp(m_server, {{u"auth_token"_qs, porlu::test::makeJwt(1001)}}))
            return false;
        ServiceLocator &locator = ServiceLocator::instance();
        if (!runTask(locator.get<UserPreferences>().setUserId(1001)).ok())
            return false;
        registerCheckout(locator, PageRegistry::instance());
        ErrorDisplayHelper::clearRecentMessages();
        QList<PageRouteInfo> start;
        start.append(UserHomeRoute());
        start.append(CartRoute());
        if (!runTask(router().replaceAll(start)).ok())
            return false;
        m_view = std::make_unique<RouterView>(router());
        m_view->resize(900, 1400);
        m_view->show();
        return QTest::qWaitForWindowExposed(m_view.get());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
        m_server.onJson("GET", "/products/501", wire(product(501, true)));
        m_server.onJson("POST", "/orders/cart-checkout/plan", plan({planGroup(u"G1"_qs, {1})}, 5));
        m_reported = 0;
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &) { ++m_reported; });
    }

    void cleanup()
    {
        setUncaughtErrorHandler({});
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        if (m_view) {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(router().replaceAll(home));
        }
        m_view.reset();
        m_auth.tearDown();
    }

    void closedWhileLoading_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("heldPath");
        QTest::newRow("the plan held") << QByteArray("POST") << QByteArray("/orders/cart-checkout/plan");
        QTest::newRow("a product lookup held") << QByteArray("GET") << QByteArray("/products/501");
    }
    void closedWhileLoading()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, heldPath);
        QVERIFY(setUp());
        m_server.on(
            method, heldPath,
            heldReply(heldPath == "/products/501" ? wire(product(501, true)) : plan({planGroup(u"G1"_qs, {1})}, 5)));
        QList<Json> items{line(1)};
        startDetached(pushRoute(&router(), CheckoutRoute(items)), u"test push"_qs);
        QPointer<CheckoutPage> checkout;
        QTRY_VERIFY(checkout = page());
        QVERIFY(m_server.waitForHeldReplies(1));
        if (heldPath == "/products/501")
            QVERIFY(!checkout->digitalLookupsDone());
        else
            QVERIFY(checkout->isLoadingPlan());

        QVERIFY(router().pop());
        QTRY_VERIFY(!checkout);
        porlu::test::DeliveredReplies delivered(heldPath);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(delivered.count(), 1);
        QVERIFY(!page());
        QCOMPARE(m_reported, 0);
    }
};

QTEST_MAIN(CheckoutPageLoadsTest)
#include "tst_checkout_page_loads.moc"
