// The session guard (role homes, token check, debounce, loop rule), the admin guard's matrix, the safe
// navigation home and the authorization-failure funnel, over a real router without pages.
#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/error/unified_403_handler.h"
#include "core/router/admin_route_guard.h"
#include "core/router/app_router.h"
#include "core/router/route_guard.h"
#include "core/router/route_loop_fixer.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"
#include "program/register_auth.h"

#include "porlu/api/api_exception.h"

#include "coro_test.h"

#include <QCoroTimer>
#include <QTest>

using namespace porlu::core;
using porlu::test::runTask;

namespace {

// The token is public so that a test can drop it in the middle of a run. An empty string counts as
// no token in hasToken, while getValidToken hands back whatever is stored.
class FakeTokenManager : public ITokenManager
{
public:
    std::optional<QString> token = u"valid"_qs;
    QCoro::Task<bool> hasToken() override { co_return token && !token->isEmpty(); }
    QCoro::Task<std::optional<QString>> getValidToken() override
    {
        std::optional<QString> copy = token; // co_return of a member moves from it
        co_return copy;
    }
};

// Signs out the way the session service does: the token goes.
class RouteGuardsFakeAuthService : public IAuthService
{
public:
    // Borrowed from the locator and linked by setUp. It stays null when there is no token manager
    // or when a test builds this fake by hand, so logout checks it first.
    FakeTokenManager *tokens = nullptr;
    int logouts = 0;
    // Makes logout throw after its wait: the call is still counted, but the token stays in place.
    bool fail = false;
    // The count goes up before the 10 ms wait, so a second sign-out started while the first is
    // suspended would show up in it. The wait also forces callers to cope with a sign-out that
    // does not finish at once.
    QCoro::Task<> logout() override
    {
        ++logouts;
        QTimer timer;
        timer.start(10);
        co_await timer;
        if (fail)
            throw std::runtime_error("logout failed");
        if (tokens)
            tokens->token.reset();
    }
    QCoro::Task<std::optional<porlu::api::UserInfo>> getProfile(bool) override { co_return std::nullopt; }
};

// Runs the event loop while waiting, so timers and suspended coroutines go on; a plain sleep would
// hold them up.
void wait(int ms)
{
    QTest::qWait(ms);
}

// The exception is thrown inside the coroutine, so it reaches the caller when the task is awaited
// and not when failingCall is called. The int is there only to give the wrappers a result type.
QCoro::Task<int> failingCall(int status)
{
    co_await QCoro::Task<>([]() -> QCoro::Task<> { co_return; }());
    throw porlu::api::ApiException(status, u"refused"_qs);
}

// Runs the failing call through the plain wrapper. With handleForbidden false even a 403 must come
// out unchanged and sign nobody out.
QCoro::Task<int> wrapped(int status, bool handleForbidden)
{
    const int v = co_await ApiWrapper::wrap<int>([status] { return failingCall(status); }, handleForbidden);
    co_return v;
}

// Here the second function replaces the error's text, so callers see the custom message instead of
// the ApiException.
QCoro::Task<int> wrappedCustom(int status)
{
    const int v = co_await ApiWrapper::wrapWithCustomError<int>(
        [status] { return failingCall(status); },
        [](const std::exception_ptr &) { return u"Failed to create address: refused"_qs; });
    co_return v;
}

} // namespace

// Tests that need a router call setUp, which rebuilds the locator's services from nothing; cleanup
// takes them down again after each test row. Navigation tests run on two clocks: real time for the
// guard's flag and timers, and m_now for the gaps that the guard measures.
class RouteGuardsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MemoryKeyValueStore> m_store;
    std::unique_ptr<MemorySecureStore> m_secure;
    // This pointer and the two below it that point to the fake auth service and the guard own
    // nothing. They refer to objects held by the locator or its router, so they are usable only
    // between setUp and the next locator reset.
    FakeTokenManager *m_tokens = nullptr;
    RouteGuardsFakeAuthService *m_auth = nullptr;
    // The session guard's clock. It moves only in navigateAfter and pause, and it is not set back
    // between tests, so tests should rely on gaps and not on absolute times.
    QDateTime m_now = QDateTime(QDate(2026, 12, 15), QTime(10, 0));
    RouteGuard *m_guard = nullptr;

    // A locator with preferences holding a role and a default home page, the fake session services, and
    // the router whose session guard reads the fake clock.
    AppRouter &setUp(const QString &role, const QString &defaultHome = {}, bool withTokenManager = true,
                     bool adminGuardReadsRole = true)
    {
        ServiceLocator &locator = ServiceLocator::instance();
        // The old services must go before m_store and m_secure are replaced below, because the
        // previous UserPreferences was built on those two objects.
        locator.reset();
        QHash<QString, QString> values;
        // An empty role leaves the user record out altogether instead of storing a record with a
        // blank role. The default home page below is treated the same way.
        if (!role.isEmpty())
            values.insert(u"userinfo"_qs,
                          QString::fromStdString(porlu::api::Json{{"id", 1}, {"role", role.toStdString()}}.dump()));
        if (!defaultHome.isEmpty())
            values.insert(u"default_home_page"_qs, defaultHome);
        m_store = std::make_unique<MemoryKeyValueStore>(values);
        m_secure = std::make_unique<MemorySecureStore>();
        locator.registerLazySingleton<UserPreferences>(
            [this] { return std::make_unique<UserPreferences>(*m_store, *m_secure, u"valid"_qs, std::nullopt); });
        // May be left unregistered, which is why the router's factory asks for it with tryGet
        // while it uses get for the preferences.
        if (withTokenManager)
            locator.registerLazySingleton<ITokenManager>([] { return std::make_unique<FakeTokenManager>(); });
        locator.registerLazySingleton<IAuthService>([] { return std::make_unique<RouteGuardsFakeAuthService>(); });
        // The flag is captured by value and the locator by reference: the locator is a singleton
        // that outlives this call, the parameter is not.
        locator.registerLazySingleton<AppRouter>([this, &locator, adminGuardReadsRole] {
            UserPreferences &preferences = locator.get<UserPreferences>();
            auto guard =
                std::make_unique<RouteGuard>(locator.tryGet<ITokenManager>(), &preferences, [this] { return m_now; });
            // Has to be read before the move below, which leaves guard empty.
            m_guard = guard.get();
            // Without preferences the admin guard cannot learn the role, while the session guard
            // above still gets them.
            return std::make_unique<AppRouter>(
                std::move(guard), std::make_unique<AdminRouteGuard>(adminGuardReadsRole ? &preferences : nullptr));
        });
        // Needed after each reset, since the hand-over made here ends with the locator's services.
        wireAuthFailureFunnels(locator);
        // The cast holds because the factory above creates exactly this type. Tests that ask for
        // no token manager must not touch m_tokens.
        m_tokens = withTokenManager ? static_cast<FakeTokenManager *>(&locator.get<ITokenManager>()) : nullptr;
        m_auth = static_cast<RouteGuardsFakeAuthService *>(&locator.get<IAuthService>());
        // Lets a sign-out clear the same token the session guard looks at, so the guard then sees
        // a signed-out user.
        m_auth->tokens = m_tokens;
        // The router's factory sets m_guard, so asking for the router here means tests can use
        // m_guard as soon as setUp returns.
        return locator.get<AppRouter>();
    }

    // One guarded navigation a user makes, `ms` after the previous one (real time for the guard's
    // 100 ms flag, the fake clock for the rest).
    bool navigateAfter(AppRouter &router, int ms, const QString &path)
    {
        // A gap under 100 ms skips the wait on purpose, so that the next navigation can meet the
        // flag while it is still up.
        if (ms >= 100)
            settleGuard();
        // Moved after the real wait, so the guard measures a gap of exactly `ms` however long the
        // machine took.
        m_now = m_now.addMSecs(ms);
        const auto outcome = runTask(router.replacePath(path));
        // False means either a refused navigation or a failed task; the value is read only once
        // the task is known to have succeeded.
        return outcome.ok() && *outcome.value;
    }

    // Past the guard's double-click filter, in real and in fake time.
    // Until the guard's 100 ms flag is down; a loaded machine may fire timers late.
    void settleGuard()
    {
        // Does nothing when no guard exists. On a timeout qFail records the failure but does not
        // leave the calling test.
        if (m_guard && !porlu::test::waitFor([this] { return !m_guard->isNavigating(); }, 3000))
            QTest::qFail("the guard's navigating flag never went down", __FILE__, __LINE__);
    }

    // Waiting for the flag does not move m_now, so the fake clock is pushed on as well. 400 ms
    // lies above the 300 ms gap that the debounce test shows to be enough.
    void pause()
    {
        settleGuard();
        m_now = m_now.addMSecs(400);
    }

private Q_SLOTS:
    void initTestCase() { LoggerConfig::configure(); }

    void cleanup()
    {
        // Longer than the guard's 100 ms flag and done before the reset, so that the timers fire
        // while the guard still exists.
        wait(120); // let the guards' timers run out
        ServiceLocator::instance().reset();
        m_guard = nullptr;
    }

    void signInRouteSendsHome_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("defaultHome");
        QTest::addColumn<QString>("home");
        QTest::newRow("admin") << u"ADMIN"_qs << u""_qs << u"AdminShellRoute"_qs;
        // The role wins over the stored home page: an admin with SELLER as home page still lands
        // in the console, and the letter case of the role does not matter.
        QTest::newRow("admin in lower case") << u"admin"_qs << u"SELLER"_qs << u"AdminShellRoute"_qs;
        QTest::newRow("seller") << u"SELLER"_qs << u""_qs << u"SellerHomeRoute"_qs;
        QTest::newRow("buyer, home page deliveryer") << u"USER"_qs << u"DELIVERYER"_qs << u"DeliveryRoute"_qs;
        // The home page setting can pick a seller or delivery home but cannot lift a buyer into
        // the console; such a value falls back to the user home.
        QTest::newRow("buyer, home page admin is no admin") << u"USER"_qs << u"ADMIN"_qs << u"UserHomeRoute"_qs;
        QTest::newRow("no record") << u""_qs << u""_qs << u"UserHomeRoute"_qs;
    }

    void signInRouteSendsHome()
    {
        QFETCH(QString, role);
        QFETCH(QString, defaultHome);
        QFETCH(QString, home);
        AppRouter &router = setUp(role, defaultHome);
        const auto outcome = runTask(router.start());
        QVERIFY(outcome.ok());
        QVERIFY(!*outcome.value); // the sign-in page itself was refused
        // The home is the only page, so going back cannot lead to the sign-in page.
        QCOMPARE(router.stackNames(), QStringList{home});
        QCOMPARE(RouteGuard::homePathFor(role, defaultHome.isEmpty() ? std::nullopt : std::optional(defaultHome)),
                 resolvePath(RouteGuard::homePathFor(role, std::nullopt)).has_value()
                     ? RouteGuard::homePathFor(role, defaultHome.isEmpty() ? std::nullopt : std::optional(defaultHome))
                     : QString());
    }

    void withoutTokenTheSignInPageShows()
    {
        AppRouter &router = setUp(u"USER"_qs);
        m_tokens->token.reset();
        QVERIFY(*runTask(router.start()).value);
        QCOMPARE(router.stackNames(), QStringList{u"LoginRoute"_qs});
    }

    void guardedRouteWithoutTokenSignsOut()
    {
        AppRouter &router = setUp(u"USER"_qs);
        QVERIFY(runTask(router.replaceAll({CartRoute()})).ok());
        // Dropped only after the cart page is up, so the missing token is what refuses the next
        // navigation.
        m_tokens->token.reset();
        QVERIFY(!navigateAfter(router, 0, u"/orders"_qs));
        QCOMPARE(m_auth->logouts, 1);
        // Compared without retrying: the sign-out and the move to the sign-in page must be
        // complete when the refused navigation returns.
        QCOMPARE(router.stackNames(), QStringList{u"LoginRoute"_qs});
        QVERIFY(!m_guard->routeHistory().contains(u"OrdersTabRoute"_qs));
    }

    void withoutTokenManagerGuardedRoutesPass()
    {
        AppRouter &router = setUp(u"USER"_qs, {}, false);
        QVERIFY(navigateAfter(router, 0, u"/orders"_qs));
        QCOMPARE(router.currentRouteName(), u"OrdersTabRoute"_qs);
    }

    // The first two rows are refused for different reasons. At 50 ms the real flag is still up; at
    // 150 ms navigateAfter has waited for it to fall, and the gap on the fake clock is what is too
    // short.
    void debounce_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("secondAllowed");
        QTest::newRow("50 ms: duplicate") << 50 << false;
        QTest::newRow("150 ms: too frequent") << 150 << false;
        QTest::newRow("300 ms: allowed") << 300 << true;
    }

    void debounce()
    {
        QFETCH(int, gapMs);
        QFETCH(bool, secondAllowed);
        AppRouter &router = setUp(u"USER"_qs);
        QVERIFY(navigateAfter(router, 0, u"/orders"_qs));
        QCOMPARE(navigateAfter(router, gapMs, u"/favorites"_qs), secondAllowed);
        QCOMPARE(router.currentRouteName(), secondAllowed ? u"FavoritesRoute"_qs : u"OrdersTabRoute"_qs);
        // Only allowed navigations enter the history.
        QCOMPARE(m_guard->routeHistory().size(), secondAllowed ? 2 : 1);
    }

    // The names run list, rating, list, rating, list. The third step closes one round and is
    // allowed; the fifth closes the second round, 4 x 400 = 1600 ms after the start, and is
    // refused.
    void quickLoopIsBroken()
    {
        AppRouter &router = setUp(u"SELLER"_qs);
        QVERIFY(navigateAfter(router, 0, u"/orders"_qs));
        QVERIFY(navigateAfter(router, 400, u"/orders/7/rating"_qs));
        QVERIFY(navigateAfter(router, 400, u"/orders"_qs)); // back to the list: no loop yet
        QVERIFY(navigateAfter(router, 400, u"/orders/7/rating"_qs));
        QVERIFY(!navigateAfter(router, 400, u"/orders"_qs)); // the cycle came round twice
        // Sent to the sign-in page, and from there, holding a token, to the role home.
        QTRY_COMPARE_WITH_TIMEOUT(router.stackNames(), QStringList{u"SellerHomeRoute"_qs}, 3000);
        // The loop's own entries must be gone, or the redirects that follow could be judged
        // against them. At most one entry from after the break may remain.
        QVERIFY(m_guard->routeHistory().size() <= 1);
    }

    // The guard compares route names, not paths: chat a, b and c are one route, so with favourites
    // in between this is the same two-round cycle, over 4 x 300 = 1200 ms.
    void sameNameWithOtherParametersIsALoop()
    {
        AppRouter &router = setUp(u"USER"_qs);
        QVERIFY(navigateAfter(router, 0, u"/chat/a"_qs));
        QVERIFY(navigateAfter(router, 300, u"/favorites"_qs));
        QVERIFY(navigateAfter(router, 300, u"/chat/b"_qs));
        QVERIFY(navigateAfter(router, 300, u"/favorites"_qs));
        QVERIFY(!navigateAfter(router, 300, u"/chat/c"_qs));
    }

    // A person opening a detail and going back, however quickly, is no loop; nor is a cycle that takes longer
    // than the window to come round twice.
    void ordinaryBrowsingIsNoLoop_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("lastRoute");
        // Orders 7 and 8 share a route name, so the names read list, detail, list, detail. That is
        // one step short of the second round.
        QTest::newRow("list, detail, back, another detail, quickly")
            << 300 << QStringList{u"/orders"_qs, u"/orders/7"_qs, u"/orders"_qs, u"/orders/8"_qs}
            << u"UserOrderDetailRoute"_qs;
        QTest::newRow("list, detail, back, another detail, slowly")
            << 1500 << QStringList{u"/orders"_qs, u"/orders/7"_qs, u"/orders"_qs, u"/orders/8"_qs}
            << u"UserOrderDetailRoute"_qs;
        // Repeating a single route is no cycle, since nothing lies in between.
        QTest::newRow("one tab three times")
            << 300 << QStringList{u"/orders"_qs, u"/orders"_qs, u"/orders"_qs} << u"OrdersTabRoute"_qs;
        // Same five-step shape as the broken loop, but it takes 4 x 600 = 2400 ms, which is
        // outside the window, where 1600 ms was inside.
        QTest::newRow("a cycle twice, slower than the window")
            << 600 << QStringList{u"/orders"_qs, u"/orders/7"_qs, u"/orders"_qs, u"/orders/7"_qs, u"/orders"_qs}
            << u"OrdersTabRoute"_qs;
    }

    void ordinaryBrowsingIsNoLoop()
    {
        QFETCH(int, gapMs);
        QFETCH(QStringList, paths);
        QFETCH(QString, lastRoute);
        AppRouter &router = setUp(u"USER"_qs);
        for (qsizetype i = 0; i < paths.size(); ++i)
            QVERIFY2(navigateAfter(router, i == 0 ? 0 : gapMs, paths.at(i)), qPrintable(paths.at(i)));
        QCOMPARE(router.currentRouteName(), lastRoute);
    }

    // Eleven different pages are opened and ten names are kept: the orders tab, the oldest, drops
    // out, so favourites come first.
    void historyKeepsTen()
    {
        AppRouter &router = setUp(u"USER"_qs);
        const QStringList paths = {u"/orders"_qs,  u"/favorites"_qs,  u"/address"_qs,  u"/messages"_qs,
                                   u"/help"_qs,    u"/about"_qs,      u"/security"_qs, u"/my-bets"_qs,
                                   u"/betting"_qs, u"/promo-code"_qs, u"/demands"_qs};
        for (const QString &path : paths)
            QVERIFY2(navigateAfter(router, 2100, path), qPrintable(path));
        const QStringList history = m_guard->routeHistory();
        QCOMPARE(history.size(), 10);
        QCOMPARE(history.first(), u"FavoritesRoute"_qs);
        QCOMPARE(history.last(), u"BuyerDemandPoolRoute"_qs);
    }

    // The column `allowed` is the answer of the navigation itself, while `finalRoute` is where the
    // user stands after a delayed redirect. The two can differ: an admin may open the delivery
    // page and is then moved to the console.
    void adminMatrix_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("finalRoute");
        QTest::newRow("admin to seller product")
            << u"ADMIN"_qs << u"/seller/product"_qs << true << u"SellerProductRoute"_qs;
        QTest::newRow("admin to delivery, then console")
            << u"ADMIN"_qs << u"/delivery"_qs << true << u"AdminShellRoute"_qs;
        QTest::newRow("lower-case admin to reports")
            << u"admin"_qs << u"/admin/reports"_qs << true << u"AdminReportsRoute"_qs;
        // A refusal leads to the user home even for a seller, not to the seller home.
        QTest::newRow("seller to reports, then home")
            << u"SELLER"_qs << u"/admin/reports"_qs << false << u"UserHomeRoute"_qs;
        QTest::newRow("seller to seller home") << u"SELLER"_qs << u"/seller"_qs << true << u"SellerHomeRoute"_qs;
        QTest::newRow("deliveryer to delivery") << u"DELIVERYER"_qs << u"/delivery"_qs << true << u"DeliveryRoute"_qs;
        QTest::newRow("buyer to seller pages")
            << u"USER"_qs << u"/seller/demands"_qs << true << u"SellerDemandPoolRoute"_qs;
        QTest::newRow("buyer to the console") << u"USER"_qs << u"/admin"_qs << false << u"UserHomeRoute"_qs;
    }

    void adminMatrix()
    {
        QFETCH(QString, role);
        QFETCH(QString, path);
        QFETCH(bool, allowed);
        QFETCH(QString, finalRoute);
        AppRouter &router = setUp(role);
        // Gives the router a page to stand on. It must not count towards the debounce, as the next
        // navigation comes after 0 ms and some rows expect it to pass.
        QVERIFY(runTask(router.replaceAll({CartRoute()})).ok());
        QCOMPARE(navigateAfter(router, 0, path), allowed);
        // In rows without a redirect this passes at once, so it cannot notice an unwanted later
        // one; the second comparison after the wait does.
        QTRY_COMPARE_WITH_TIMEOUT(router.currentRouteName(), finalRoute, 3000);
        // A redirect the guard scheduled is due before this wait ends, so it has fired by now.
        wait(2 * AdminRouteGuard::kRedirectDelayMs);
        QCOMPARE(router.currentRouteName(), finalRoute);
        QVERIFY(AdminRouteGuard::isSellerRoute(u"ProductImportRoute"_qs));
        // Pins the size of the admin list, so a change to the number of admin routes has to be
        // made here too.
        QCOMPARE(AdminRouteGuard::adminRouteNames().size(), 31);
    }

    // When the stored role cannot be read, the guard fails closed: the console and its pages are refused and
    // the user is sent home, the way a buyer is; other pages open.
    void unreadableRoleKeepsTheConsoleShut_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("finalRoute");
        QTest::newRow("console") << u"/admin"_qs << false << u"UserHomeRoute"_qs;
        QTest::newRow("reports") << u"/admin/reports"_qs << false << u"UserHomeRoute"_qs;
        QTest::newRow("favourites") << u"/favorites"_qs << true << u"FavoritesRoute"_qs;
    }

    void unreadableRoleKeepsTheConsoleShut()
    {
        QFETCH(QString, path);
        QFETCH(bool, allowed);
        QFETCH(QString, finalRoute);
        // The stored role is ADMIN, yet the last argument keeps it from the admin guard. The
        // refusals below therefore come from the unread role and not from a lesser one.
        AppRouter &router = setUp(u"ADMIN"_qs, {}, true, false);
        QVERIFY(runTask(router.replaceAll({CartRoute()})).ok());
        QCOMPARE(navigateAfter(router, 0, path), allowed);
        QTRY_COMPARE_WITH_TIMEOUT(router.currentRouteName(), finalRoute, 3000);
        wait(2 * AdminRouteGuard::kRedirectDelayMs);
        QCOMPARE(router.currentRouteName(), finalRoute);
    }

    // Unlike the sign-in redirect, this navigation goes by the home page value alone. An admin
    // without one gets the user home, while the value ADMIN opens the console.
    void safeNavigateToHome_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("defaultHome");
        QTest::addColumn<QString>("home");
        QTest::newRow("seller in lower case") << u"SELLER"_qs << u"seller"_qs << u"SellerHomeRoute"_qs;
        QTest::newRow("no value, even for an admin") << u"ADMIN"_qs << u""_qs << u"UserHomeRoute"_qs;
        QTest::newRow("unknown value") << u"USER"_qs << u"BUYER"_qs << u"UserHomeRoute"_qs;
        QTest::newRow("deliveryer") << u"DELIVERYER"_qs << u"DELIVERYER"_qs << u"DeliveryRoute"_qs;
        QTest::newRow("admin") << u"ADMIN"_qs << u"ADMIN"_qs << u"AdminShellRoute"_qs;
    }

    void safeNavigateToHome()
    {
        QFETCH(QString, role);
        QFETCH(QString, defaultHome);
        QFETCH(QString, home);
        AppRouter &router = setUp(role);
        // Two pages to start with, so the final comparison shows that the whole stack was replaced
        // and not just its top.
        QVERIFY(runTask(router.replaceAll({CartRoute(), FavoritesRoute()})).ok());
        pause();
        QVERIFY(runTask(RouteLoopFixer::safeNavigateToHome(
                            router, defaultHome.isEmpty() ? std::nullopt : std::optional<QString>(defaultHome)))
                    .ok());
        QCOMPARE(router.stackNames(), QStringList{home});
    }

    void detailBackNavigation()
    {
        AppRouter &router = setUp(u"USER"_qs);
        QVERIFY(runTask(router.replaceAll({CartRoute(), FavoritesRoute()})).ok());
        pause();
        QVERIFY(runTask(DetailBackNavigation::toWalletTransactions(router)).ok());
        // The home page is laid under the history so that going back has somewhere to lead. The
        // extra parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(router.stackNames(), (QStringList{u"UserHomeRoute"_qs, u"TransactionHistoryRoute"_qs}));
        QVERIFY(router.pop());
        // The page uncovered by the pop must open on the wallet tab, where the user came from.
        QVERIFY(router.stack().last().data.route.argsAs<UserHomeRouteArgs>()->initialTab == UnifiedTabType::wallet);
        pause();
        QVERIFY(runTask(router.replaceAll({CartRoute(), MyBetsRoute()})).ok());
        pause();
        QVERIFY(runTask(DetailBackNavigation::toSellerOrders(router)).ok());
        // Only the top page is exchanged here and the cart stays below, whereas the return to the
        // buyer's orders further down clears the whole stack.
        QCOMPARE(router.stackNames(), (QStringList{u"CartRoute"_qs, u"SellerHomeRoute"_qs}));
        // The seller home gets its tab as a query parameter; the user home above takes it from its
        // typed arguments.
        QCOMPARE(router.stack().last().data.route.queryParams().value(u"tab"_qs).toString(), u"orders"_qs);
        QVERIFY(runTask(DetailBackNavigation::toBuyerOrders(router)).ok());
        QCOMPARE(router.stackNames(), QStringList{u"UserHomeRoute"_qs});
    }

    void is403_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("status in the text form") << u"ApiException 403: {}"_qs << true;
        QTest::newRow("401 in a message") << u"request failed with 401"_qs << true;
        // The digits 403 sit inside 14030, so a plain substring search would wrongly match. A
        // status counts only when it stands alone as a number, which also rules out 4031 in the
        // next row.
        QTest::newRow("order number is no status") << u"Order 14030 could not be shipped"_qs << false;
        QTest::newRow("digits after") << u"code 4031"_qs << false;
        QTest::newRow("capitals") << u"ACCESS DENIED for this shop"_qs << true;
        QTest::newRow("token expired") << u"Token Expired"_qs << true;
        QTest::newRow("chinese marker") << u"錯誤：權限不足"_qs << true;
        QTest::newRow("session has expired") << u"Your session has expired"_qs << true;
        QTest::newRow("plain failure") << u"Connection refused"_qs << false;
    }

    void is403()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(Unified403Handler::is403Text(text), expected);
        // The same text wrapped in an ordinary exception must give the same answer, including the
        // Chinese row after its trip through UTF-8.
        QCOMPARE(Unified403Handler::is403Error(std::make_exception_ptr(std::runtime_error(text.toStdString()))),
                 expected);
    }

    // For an ApiException the status code is enough: 401 counts as an authorization failure and
    // 500 does not.
    void is403ByCode()
    {
        QVERIFY(Unified403Handler::is403Error(std::make_exception_ptr(porlu::api::ApiException(401, u""_qs))));
        QVERIFY(!Unified403Handler::is403Error(std::make_exception_ptr(porlu::api::ApiException(500, u"x"_qs))));
    }

    void funnelHandlesOneFailureAtATime()
    {
        AppRouter &router = setUp(u"USER"_qs);
        QVERIFY(runTask(router.replaceAll({CartRoute()})).ok());
        // Neither task is awaited yet. QCoro tasks start running when called, so the first is
        // already waiting in the slow sign-out when the second begins and finds the handler busy.
        auto first = Unified403Handler::handle403Error(nullptr, false);
        auto second = Unified403Handler::handle403Error(nullptr, false);
        QVERIFY(Unified403Handler::isHandling());
        // The second call must end cleanly without a sign-out of its own, leaving the count at
        // one.
        QVERIFY(runTask(std::move(second)).ok());
        QVERIFY(runTask(std::move(first)).ok());
        QCOMPARE(m_auth->logouts, 1);
        QCOMPARE(router.stackNames(), QStringList{u"LoginRoute"_qs});
        QVERIFY(!Unified403Handler::isHandling());
    }

    // The wiring's hand-over ends with the locator: afterwards a failure signs nobody out.
    void funnelLosesItsServicesWithTheLocator()
    {
        ServiceLocator &locator = ServiceLocator::instance();
        locator.reset();
        RouteGuardsFakeAuthService auth;
        locator.registerInstance<IAuthService>(auth);
        wireAuthFailureFunnels(locator);
        QVERIFY(runTask(Unified403Handler::handle403Error(nullptr, false)).ok());
        // Shows that the wiring worked, so the unchanged count at the end means that it was lost
        // and not that it never existed.
        QCOMPARE(auth.logouts, 1);
        locator.reset();
        // The service is registered again but not wired again, so the handler has no way to reach
        // it.
        locator.registerInstance<IAuthService>(auth);
        QVERIFY(runTask(Unified403Handler::handle403Error(nullptr, false)).ok());
        QCOMPARE(auth.logouts, 1);
        QVERIFY(!Unified403Handler::isHandling());
    }

    void failedSignOutStaysPut()
    {
        AppRouter &router = setUp(u"USER"_qs);
        QVERIFY(runTask(router.replaceAll({CartRoute()})).ok());
        m_auth->fail = true;
        // The handler must absorb the failed sign-out, leave the user on the current page and
        // still lower its busy flag; a flag left up would block later failures.
        QVERIFY(runTask(Unified403Handler::handle403Error()).ok());
        QCOMPARE(router.stackNames(), QStringList{u"CartRoute"_qs});
        QVERIFY(!Unified403Handler::isHandling());
    }

    // The three calls share one setup, so the sign-out count carries over: 0 after the unhandled
    // 403, still 0 after the 500, and 1 after the handled 403.
    void wrapper()
    {
        AppRouter &router = setUp(u"USER"_qs);
        QVERIFY(runTask(router.replaceAll({CartRoute()})).ok());
        const auto untouched = runTask(wrapped(403, false));
        QVERIFY(untouched.failedWith<porlu::api::ApiException>());
        QCOMPARE(m_auth->logouts, 0);

        const auto plain = runTask(wrapped(500, true));
        QVERIFY(plain.failedWith<porlu::api::ApiException>());
        QCOMPARE(m_auth->logouts, 0);

        const auto custom = runTask(wrappedCustom(403));
        QVERIFY(custom.failed());
        // The error now has another type, so code that catches ApiException would not see it.
        QVERIFY(!custom.failedWith<porlu::api::ApiException>());
        QCOMPARE(custom.errorText(), u"Failed to create address: refused"_qs);
        // Replacing the message does not replace the sign-out: both have happened by the time the
        // task ends.
        QCOMPARE(m_auth->logouts, 1);
        QCOMPARE(router.stackNames(), QStringList{u"LoginRoute"_qs});
    }
};

// Supplies main() with the application object that the timers and awaited tasks need. The moc
// include after it is required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(RouteGuardsTest)
#include "tst_route_guards.moc"
