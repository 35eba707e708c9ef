// Only administrators reach the console's pages: every route of the table that the admin guard names sends a
// seller and a buyer to "/home" without building its page or asking the server for admin data, and opens for
// an administrator. Every route the console's registrations give a page is such a route.
#include "admin_test_support.h"

#include "features/admin/shell/admin_routes.h"

#include "core/router/admin_route_guard.h"
#include "core/router/not_found_page.h"
#include "core/router/route_table.h"

using namespace porlu::core;
using porlu::test::AdminHarness;

// The harness is prepared once, then started with a role for each row and stopped after it. The
// two tests go in opposite directions: one from the guard's list of names to what opening a route
// does, the other from the console's registrations back to the table and that list.
class AdminRouteGuardTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;

    // Reads the fake server's record of requests, which reaches back to the last clearRequests().
    // Paths under "/files/" count as admin data as well as those beginning with "/admin".
    bool adminRequestSent() const
    {
        for (const porlu::test::RecordedRequest &request : m_h.server.requests()) {
            if (request.path.startsWith("/admin") || request.path.startsWith("/files/"))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    // When initTestCase() fails, Qt Test runs none of the test functions, so they can rely on a
    // prepared harness.
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // Runs after every row, a failed one included, so no row inherits the session or role of the
    // one before.
    void cleanup() { m_h.stop(); }

    // Crosses each guarded route with the three roles: "AdminShellRoute" would give the rows
    // "AdminShellRoute SELLER", "AdminShellRoute USER" and "AdminShellRoute ADMIN".
    void onlyAnAdministratorOpensAnAdminRoute_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("role");
        for (const QString &name : AdminRouteGuard::adminRouteNames()) {
            if (!entryForRoute(name))
                continue; // named by the guard, not yet in the table
            for (const char *role : {"SELLER", "USER", "ADMIN"})
                QTest::newRow(qPrintable(name + u" "_qs + QLatin1String(role))) << name << QString::fromLatin1(role);
        }
    }
    void onlyAnAdministratorOpensAnAdminRoute()
    {
        QFETCH(QString, route);
        QFETCH(QString, role);
        QVERIFY(m_h.start(role));
        const RouteEntry *entry = entryForRoute(route);
        // The entry is used without a check because the data function passes over names that have
        // none.
        QCOMPARE(entry->guards, RouteGuards::AccountAdmin);
        // Requests made while the harness started are dropped, so what adminRequestSent() finds
        // comes from opening the route.
        m_h.server.clearRequests();
        m_h.open(PageRouteInfo(route));
        if (role == u"ADMIN") {
            QTRY_COMPARE(porlu::test::currentPath(), entry->path);
            return;
        }
        QTRY_COMPARE(porlu::test::currentPath(), u"/home"_qs);
        // The check above can pass at once if the path already reads "/home". Waiting twice the
        // redirect delay gives a late navigation time to happen before the path is read again and
        // the absence of pages and requests is checked.
        QTest::qWait(AdminRouteGuard::kRedirectDelayMs * 2);
        QCOMPARE(porlu::test::currentPath(), u"/home"_qs);
        QVERIFY(!m_h.view->findChild<porlu::features::admin::AdminShellPage *>());
        QVERIFY(!m_h.view->findChild<NotFoundPage *>());
        QVERIFY(!adminRequestSent());
    }

    void everyRegisteredAdminRouteIsGuarded()
    {
        QVERIFY(m_h.start());
        const QStringList registered = porlu::features::admin::AdminRoutes::names();
        // These names make sure the list holds the console's areas: with an empty list, the loop
        // below would pass without checking anything.
        QVERIFY(registered.contains(u"AdminShellRoute"_qs));
        QVERIFY(registered.contains(u"WithdrawManagementRoute"_qs));
        QVERIFY(registered.contains(u"BettingMarketsManagementRoute"_qs));
        QVERIFY(registered.contains(u"StoreManagementRoute"_qs));
        QVERIFY(registered.contains(u"DeliveryManagementRoute"_qs));
        QVERIFY(registered.contains(u"KnowledgeManagementRoute"_qs));
        QVERIFY(registered.contains(u"AdminMessageRoute"_qs));
        QVERIFY(registered.contains(u"AdminPromoCodesEntryRoute"_qs));
        QVERIFY(registered.contains(u"TGGroupMonitorRoute"_qs));
        QVERIFY(registered.contains(u"FileManagementRoute"_qs));
        for (const QString &name : registered) {
            const RouteEntry *entry = entryForRoute(name);
            QVERIFY2(entry, qPrintable(name + u" has no entry in the route table"_qs));
            QVERIFY2(entry->guards == RouteGuards::AccountAdmin, qPrintable(name + u" lacks the admin guard"_qs));
            // A name in the guard's list also becomes a row of the test above. Without this check,
            // a route could be registered, missing from the list and so never tried with a seller
            // or a buyer.
            QVERIFY2(AdminRouteGuard::adminRouteNames().contains(name),
                     qPrintable(name + u" is not in the admin guard's list"_qs));
        }
    }
};

QTEST_MAIN(AdminRouteGuardTest)
#include "tst_admin_route_guard.moc"
