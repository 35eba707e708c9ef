// The cart page closed while one of its load's replies is held by the fake server: the late answer touches
// nothing (AddressSanitizer watches), nothing is reported and nothing is stored. Its loads queue instead of
// overtaking each other, so a reload begun meanwhile is no case of its own here.
#include "../store/store_test_support.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "features/cart/cart_feature.h"
#include "features/cart/presentation/pages/cart_page.h"
#include "features/product/product_feature.h"

#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"

#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QPointer>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::cart;
using porlu::api::Json;
using porlu::test::runTask;

namespace {

QByteArray wire(const Json &json)
{
    return QByteArray::fromStdString(porlu::api::dumpJson(json));
}

Json line(qint64 id)
{
    return {{"id", id},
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
}

QByteArray flatPage(const QList<Json> &items)
{
    Json content = Json::array();
    for (const Json &item : items)
        content.push_back(item);
    return wire({{"content", content}, {"number", 0}, {"size", 100}, {"totalElements", items.size()}});
}

porlu::test::CannedReply heldReply(QByteArray body)
{
    porlu::test::CannedReply canned;
    canned.status = 200;
    canned.body = std::move(body);
    canned.contentType = "application/json";
    canned.held = true;
    return canned;
}

QCoro::Task<> pushPath(AppRouter *router, QString path)
{
    co_await router->pushPath(std::move(path));
}

QList<PageRouteInfo> homeStack()
{
    QList<PageRouteInfo> home;
    home.append(UserHomeRoute());
    return home;
}

} // namespace

class CartPageLoadsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    std::unique_ptr<RouterView> m_view;
    int m_reported = 0;

    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    CartPage *page() const
    {
        QWidget *top = m_view ? m_view->currentPage() : nullptr;
        if (!top)
            return nullptr;
        if (auto *cart = qobject_cast<CartPage *>(top))
            return cart;
        return top->findChild<CartPage *>();
    }

    bool signIn()
    {
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(1001));
        if (!m_auth.setUp(m_server, secrets))
            return false;
        ServiceLocator &locator = ServiceLocator::instance();
        if (!runTask(locator.get<UserPreferences>().setUserId(1001)).ok())
            return false;
        porlu::features::product::registerProduct(locator, PageRegistry::instance());
        registerCart(locator, PageRegistry::instance());
        ErrorDisplayHelper::clearRecentMessages();
        if (!runTask(router().replaceAll(homeStack())).ok())
            return false;
        m_view = std::make_unique<RouterView>(router());
        m_view->resize(900, 900);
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
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER","cartItemCount":3})");
        m_server.onJson("GET", "/cart/grouped-by-seller", "[]");
        m_server.onJson("GET", "/cart", flatPage({line(1)}));
        m_reported = 0;
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &) { ++m_reported; });
    }

    void cleanup()
    {
        setUncaughtErrorHandler({});
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        if (m_view)
            runTask(router().replaceAll(homeStack()));
        m_view.reset();
        m_auth.tearDown();
    }

    void closedWhileLoading_data()
    {
        QTest::addColumn<QByteArray>("heldPath");
        QTest::newRow("the grouped lines held") << QByteArray("/cart/grouped-by-seller");
        QTest::newRow("the flat lines held") << QByteArray("/cart");
    }
    void closedWhileLoading()
    {
        QFETCH(QByteArray, heldPath);
        QVERIFY(signIn());
        m_server.on("GET", heldPath, heldReply(heldPath == "/cart" ? flatPage({line(1)}) : QByteArray("[]")));
        const int countBefore = ServiceLocator::instance().get<UserPreferences>().cartItemCount();
        startDetached(pushPath(&router(), u"/cart"_qs), u"test push"_qs);
        QPointer<CartPage> cart;
        QTRY_VERIFY(cart = page());
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(cart->isLoadRunning());

        QVERIFY(runTask(router().replaceAll(homeStack())).ok());
        QTRY_VERIFY(!cart);
        porlu::test::DeliveredReplies delivered(heldPath);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(delivered.count(), 1);
        QVERIFY(!page());
        QCOMPARE(ServiceLocator::instance().get<UserPreferences>().cartItemCount(), countBefore);
        QCOMPARE(m_reported, 0);
    }
};

QTEST_MAIN(CartPageLoadsTest)
#include "tst_cart_page_loads.moc"
