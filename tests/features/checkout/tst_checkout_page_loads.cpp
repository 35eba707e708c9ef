// The checkout page closed while one of its loads waits on a reply held by the fake server: the plan, or a
// product lookup for the digital-service terms. The late answer touches nothing (AddressSanitizer watches)
// and nothing is reported. Overtaken plans have their own test beside the page's.
#include "../store/store_test_support.h"
#include "checkout_test_support.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/utils/logger_config.h"
#include "features/checkout/presentation/pages/checkout_page.h"

#include "porlu/api/json.h"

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
using porlu::test::wire;
using porlu::test::checkoutWire::checkoutLine;
using porlu::test::checkoutWire::plan;
using porlu::test::checkoutWire::planGroup;
using porlu::test::checkoutWire::product;

// Both rows of closedWhileLoading() take the same path: init() cans every reply, the test holds
// one of them, pushes the page, pops it, and only then lets the held answer go. cleanup() runs
// after failed rows too, so it has to cope with a half-built state.
class CheckoutPageLoadsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    // Null until setUp() succeeds, and dropped in cleanup() before m_auth is torn down.
    std::unique_ptr<RouterView> m_view;
    int m_reported = 0;

    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    CheckoutPage *page() const { return porlu::test::shownCheckoutPage(m_view.get()); }

    // Returns a bool because a QVERIFY in a helper would leave just the helper, not the test that
    // called it.
    bool setUp()
    {
        m_view = porlu::test::showCheckoutRouter(m_auth, m_server);
        return m_view != nullptr;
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
        // The handler captures this and stays installed beyond the test function, so cleanup()
        // takes it out again.
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &) { ++m_reported; });
    }

    void cleanup()
    {
        setUncaughtErrorHandler({});
        m_server.clearReplies();
        // A row that failed before its own release still has a reply waiting here.
        m_server.releaseHeldReplies();
        // With no view, setUp() failed or never ran, and there is no stack to send home.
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
        // The held answer has the same body as the one canned in init(), so the rows differ from a
        // normal load in timing alone.
        m_server.on(method, heldPath,
                    porlu::test::heldJson(heldPath == "/products/501" ? wire(product(501, true))
                                                                      : plan({planGroup(u"G1"_qs, {1})}, 5)));
        QList<Json> items{checkoutLine(1)};
        startDetached(porlu::test::pushRouteAndForget(&router(), CheckoutRoute(items)), u"test push"_qs);
        // QPointer turns null when the page is destroyed, which is how the test sees the deletion
        // itself and not merely the pop.
        QPointer<CheckoutPage> checkout;
        QTRY_VERIFY(checkout = page());
        // The request must have reached the server before the pop, or there would be no late
        // answer to test.
        QVERIFY(m_server.waitForHeldReplies(1));
        // Confirms that the page is waiting on the load this row names.
        if (heldPath == "/products/501")
            QVERIFY(!checkout->digitalLookupsDone());
        else
            QVERIFY(checkout->isLoadingPlan());

        QVERIFY(router().pop());
        QTRY_VERIFY(!checkout);
        // Set up before the release so that the delivery cannot slip past the count.
        porlu::test::DeliveredReplies delivered(heldPath);
        m_server.releaseHeldReplies();
        // Without this wait the last two checks could pass before the late answer had arrived.
        QTRY_COMPARE(delivered.count(), 1);
        QVERIFY(!page());
        QCOMPARE(m_reported, 0);
    }
};

QTEST_MAIN(CheckoutPageLoadsTest)
#include "tst_checkout_page_loads.moc"
