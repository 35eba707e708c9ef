// The cart page closed while one of its load's replies is held by the fake server: the late answer touches
// nothing (AddressSanitizer watches), nothing is reported and nothing is stored. Its loads queue instead of
// overtaking each other, so a reload begun meanwhile is no case of its own here.
#include "../store/store_test_support.h"
#include "cart_test_support.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"
#include "features/cart/presentation/pages/cart_page.h"

#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QPointer>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::cart;
using porlu::test::runTask;
using porlu::test::cartWire::flatPage;
using porlu::test::cartWire::line;

// Opens the cart over a signed-in session, holds back one of the two cart requests, closes the
// page and then lets the answer through. Each data row gets its own server replies from init(),
// and cleanup() takes the router and session down again even after a row that failed halfway.
class CartPageLoadsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    std::unique_ptr<RouterView> m_view;
    // Raised by the handler that init() installs and set back to zero there, so a row counts just
    // its own errors.
    int m_reported = 0;

    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    CartPage *page() const { return porlu::test::shownCartPage(m_view.get()); }

    bool signIn()
    {
        m_view = porlu::test::showCartRouter(m_auth, m_server, porlu::test::makeJwt(1001));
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
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER","cartItemCount":3})");
        m_server.onJson("GET", "/cart/grouped-by-seller", "[]");
        m_server.onJson("GET", "/cart", flatPage({line(1)}));
        m_reported = 0;
        // The handler captures this object, so cleanup() has to take it out again before the
        // object goes away.
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &) { ++m_reported; });
    }

    void cleanup()
    {
        setUncaughtErrorHandler({});
        m_server.clearReplies();
        // A row that stops at a failed check leaves its reply held. It is let go here so that it
        // does not reach into the next row.
        m_server.releaseHeldReplies();
        // The pages are left while the view still exists, then the view goes, and the session
        // last. Without a view, as after a failed sign-in, there is nothing to navigate.
        if (m_view)
            runTask(router().replaceAll(porlu::test::buyerHome()));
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
        // Replaces the reply that init() set for this path. The body stays the same, so the row
        // differs from a normal load in its timing alone.
        m_server.on("GET", heldPath,
                    porlu::test::heldJson(heldPath == "/cart" ? flatPage({line(1)}) : QByteArray("[]")));
        const int countBefore = ServiceLocator::instance().get<UserPreferences>().cartItemCount();
        startDetached(porlu::test::pushPathAndForget(&router(), u"/cart"_qs), u"test push"_qs);
        // QPointer turns null when the page is deleted, which is how the check after the
        // navigation sees that the page is really gone.
        QPointer<CartPage> cart;
        QTRY_VERIFY(cart = page());
        // The page may be closed only once its request is at the server. Closed earlier, there
        // might be no late answer to watch.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(cart->isLoadRunning());

        QVERIFY(runTask(router().replaceAll(porlu::test::buyerHome())).ok());
        QTRY_VERIFY(!cart);
        // Starts counting before the release, so the delivery cannot slip by unseen.
        porlu::test::DeliveredReplies delivered(heldPath);
        m_server.releaseHeldReplies();
        // Waits until the late answer has arrived. Without this the checks below would pass simply
        // because nothing had happened yet.
        QTRY_COMPARE(delivered.count(), 1);
        QVERIFY(!page());
        QCOMPARE(ServiceLocator::instance().get<UserPreferences>().cartItemCount(), countBefore);
        QCOMPARE(m_reported, 0);
    }
};

QTEST_MAIN(CartPageLoadsTest)
#include "tst_cart_page_loads.moc"
