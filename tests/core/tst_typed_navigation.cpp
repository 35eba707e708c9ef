// Opening routes through the one helper, pages registered by their route's typed record, typed pushes
// checked by the compiler, and table entries that a route class states itself.
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/page_registry.h"
#include "core/router/route_table.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"

#include "coro_test.h"

#include <QLabel>
#include <QTest>

#include <stdexcept>

using namespace porlu::core;
using porlu::test::runTask;

namespace {

// How the session guard answers in a test.
enum class GuardAnswer {
    Allow,
    Refuse,
    Silent, // decides nothing
    Fail    // throws
};

class ScriptedGuard : public AutoRouteGuard
{
public:
    explicit ScriptedGuard(GuardAnswer answer)
        : m_answer(answer)
    {}

    QStringList seen;

    QCoro::Task<> onNavigation(std::shared_ptr<NavigationResolver> resolver, AppRouter &) override
    {
        seen << resolver->route().name();
        switch (m_answer) {
        case GuardAnswer::Allow: resolver->next(true); break;
        case GuardAnswer::Refuse: resolver->next(false); break;
        case GuardAnswer::Silent: break;
        case GuardAnswer::Fail: throw std::runtime_error("session store unreadable");
        }
        co_return;
    }

private:
    GuardAnswer m_answer;
};

// Builders of each shape, for the compile-time checks below.
auto productBuilder = [](const UserProductDetailRouteArgs &, AppRouter &, QWidget *) -> QWidget * { return nullptr; };
auto storeRecordBuilder = [](const UserStoreRouteArgs &, AppRouter &, QWidget *) -> QWidget * { return nullptr; };
auto productWithData = [](const UserProductDetailRouteArgs &, const RouteData &, AppRouter &, QWidget *) -> QWidget * {
    return nullptr;
};
auto plainBuilder = [](AppRouter &, QWidget *) -> QWidget * { return nullptr; };
auto untypedBuilder = [](const RouteData &, const std::shared_ptr<const RouteArgs> &, AppRouter &,
                         QWidget *) -> QWidget * { return nullptr; };

// A push compiles only with the route's own record; the route object itself takes only its typed fields.
static_assert(canPush<UserProductDetailRoute, UserProductDetailRouteArgs>);
static_assert(canPush<UserProductDetailRoute, const UserProductDetailRouteArgs &>);
static_assert(!canPush<UserProductDetailRoute, UserStoreRouteArgs>);
static_assert(!canPush<UserProductDetailRoute, QString>);
static_assert(!canPush<UserProductDetailRoute, qint64>); // the record, not a bare field
static_assert(!canPush<UserProductDetailRoute>);
static_assert(canPush<CartRoute>);
static_assert(!canPush<CartRoute, UserStoreRouteArgs>);
static_assert(!std::is_constructible_v<UserProductDetailRoute, QString>);
static_assert(!std::is_constructible_v<UserOrderDetailRoute, qint64>);

// A builder names its route's record; another route's record, or the untyped shape that would take any, does not
// register.
static_assert(PageBuilderFor<decltype(productBuilder), UserProductDetailRoute>);
static_assert(PageBuilderFor<decltype(productWithData), UserProductDetailRoute>);
static_assert(!PageBuilderFor<decltype(untypedBuilder), UserProductDetailRoute>);
static_assert(!PageBuilderFor<decltype(untypedBuilder), CartRoute>);
static_assert(!PageBuilderFor<decltype(storeRecordBuilder), UserProductDetailRoute>);
static_assert(!PageBuilderFor<decltype(productBuilder), UserStoreRoute>);
static_assert(!PageBuilderFor<decltype(plainBuilder), UserProductDetailRoute>);
static_assert(PageBuilderFor<decltype(plainBuilder), CartRoute>);
static_assert(!PageBuilderFor<decltype(productBuilder), CartRoute>);

// Whether `pages.registerPage<Route>(builder)` compiles at all, as an area would write it.
template<class Route, class Builder>
concept canRegister = requires(PageRegistry &pages, Builder builder)
{
    pages.registerPage<Route>(std::move(builder));
};

static_assert(canRegister<UserProductDetailRoute, decltype(productBuilder)>);
static_assert(canRegister<UserStoreRoute, decltype(storeRecordBuilder)>);
static_assert(canRegister<CartRoute, decltype(plainBuilder)>);
static_assert(!canRegister<UserProductDetailRoute, decltype(storeRecordBuilder)>);
static_assert(!canRegister<UserOrderDetailRoute, decltype(productBuilder)>);
static_assert(!canRegister<UserProductDetailRoute, decltype(untypedBuilder)>);
static_assert(!canRegister<UserProductDetailRoute, decltype(plainBuilder)>);

// Route classes state their own table entry; the one route class without an entry states none.
static_assert(RouteClassWithEntry<LoginRoute>);
static_assert(RouteClassWithEntry<StatisticsRoute>);
static_assert(RouteClassWithEntry<UserOrderDetailRoute>);
static_assert(RouteClassWithEntry<SlotGameRoute>);
static_assert(!RouteClassWithEntry<DeliveryServiceManagementRoute>);

// The table's entry for `Route` is the one the class states: its path, its guards and its page.
template<RouteClassWithEntry Route>
bool tableHasEntryOf()
{
    const RouteEntry *entry = entryForRoute(Route::name.toString());
    return entry && entry->path == Route::path.toString() && entry->guards == Route::guards
           && entry->page == &Route::page();
}

QLabel *labelled(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QCoro::Task<QVariant> pushProduct(AppRouter *router, UserProductDetailRouteArgs args)
{
    const QVariant result = co_await router->push<UserProductDetailRoute>(std::move(args));
    co_return result;
}

} // namespace

Q_DECLARE_METATYPE(GuardAnswer)

class TypedNavigationTest : public QObject
{
    Q_OBJECT

    QStringList m_reports;
    int m_productBuilds = 0;

private Q_SLOTS:
    void init()
    {
        m_reports.clear();
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &context) { m_reports << context; });
    }

    void cleanup() { setUncaughtErrorHandler({}); }

    // Through the helper a guarded route either opens, or leaves the stack as it was; a failure of the
    // navigation is reported exactly once, a plain refusal not at all. By object or by path alike.
    void openRouteThroughGuard_data()
    {
        QTest::addColumn<GuardAnswer>("answer");
        QTest::addColumn<bool>("byPath");
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QStringList>("reports");

        const QStringList before{u"CartRoute"_qs};
        const QStringList opened{u"CartRoute"_qs, u"OrdersTabRoute"_qs};
        const QStringList guardFailed{u"route guard of OrdersTabRoute"_qs};
        for (const bool byPath : {false, true}) {
            const char *how = byPath ? " by path" : "";
            QTest::addRow("allowed%s", how) << GuardAnswer::Allow << byPath << opened << QStringList{};
            QTest::addRow("refused%s", how) << GuardAnswer::Refuse << byPath << before << QStringList{};
            QTest::addRow("undecided%s", how) << GuardAnswer::Silent << byPath << before << QStringList{};
            QTest::addRow("guard failed%s", how) << GuardAnswer::Fail << byPath << before << guardFailed;
        }
    }

    void openRouteThroughGuard()
    {
        QFETCH(GuardAnswer, answer);
        QFETCH(bool, byPath);
        QFETCH(QStringList, stack);
        QFETCH(QStringList, reports);

        auto *guard = new ScriptedGuard(answer);
        AppRouter router{std::unique_ptr<AutoRouteGuard>(guard), nullptr};
        QVERIFY(runTask(router.replacePath(u"/cart"_qs)).ok());

        if (byPath)
            openRoute(router, u"/orders?tab=2"_qs, u"test.openOrders"_qs);
        else
            openRoute(router, OrdersTabRoute(), u"test.openOrders"_qs);
        QTRY_COMPARE(guard->seen, QStringList{u"OrdersTabRoute"_qs});
        QTRY_COMPARE(router.stackNames(), stack);
        QTRY_COMPARE(m_reports, reports);
        // Nothing reports late.
        QCoreApplication::processEvents();
        QCOMPARE(m_reports, reports);
        QCOMPARE(router.stackNames(), stack);
        QCOMPARE(guard->seen.size(), 1);
        // A path keeps its query on the route it opened.
        if (byPath && stack.size() == 2)
            QCOMPARE(router.stack().last().data.route.queryParams().value(u"tab"_qs), QVariant(u"2"_qs));
    }

    // A route the table does not know fails the navigation: reported once, under the caller's context or
    // the route's name, and the stack is untouched.
    void openRouteReportsFailureOnce_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("reported");
        QTest::newRow("named") << u"SellerPage.openDelivery"_qs << u"SellerPage.openDelivery"_qs;
        QTest::newRow("unnamed") << QString() << u"open DeliveryServiceManagementRoute"_qs;
    }

    void openRouteReportsFailureOnce()
    {
        QFETCH(QString, context);
        QFETCH(QString, reported);

        AppRouter router(nullptr, nullptr);
        QVERIFY(runTask(router.replacePath(u"/cart"_qs)).ok());
        openRoute(router, DeliveryServiceManagementRoute(), context);
        QTRY_COMPARE(m_reports, QStringList{reported});
        QCoreApplication::processEvents();
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(router.stackNames(), QStringList{u"CartRoute"_qs});
    }

    // The helper waits for the route to be popped; a router that goes first ends the wait quietly.
    void openRouteOutlivedByNothing()
    {
        auto router = std::make_unique<AppRouter>(nullptr, nullptr);
        QVERIFY(runTask(router->replacePath(u"/cart"_qs)).ok());
        openRoute(*router, FavoritesRoute());
        QTRY_COMPARE(router->stackNames(), (QStringList{u"CartRoute"_qs, u"FavoritesRoute"_qs}));
        QVERIFY(router->pop());
        openRoute(*router, FavoritesRoute());
        QTRY_COMPARE(router->stackNames().size(), 2);
        router.reset();
        QCoreApplication::processEvents();
        QVERIFY(m_reports.isEmpty());
    }

    // A page registered by its route's record gets that record, typed, whether the route was opened by
    // object, by a typed push or by path; a plain route's page takes the router and parent only.
    void typedRegistrationGetsItsRecord()
    {
        PageRegistry::instance().registerPage<UserProductDetailRoute>(
            [this](const UserProductDetailRouteArgs &args, AppRouter &, QWidget *parent) -> QWidget * {
                ++m_productBuilds;
                return labelled(parent, u"product"_qs,
                                QString::number(args.productId) + u" "_qs
                                    + (args.isFromSellerManagement ? u"seller"_qs : u"buyer"_qs) + u" "_qs
                                    + args.key.value_or(u"-"_qs));
            });
        PageRegistry::instance().registerPage<UserStoreRoute>(
            [](const UserStoreRouteArgs &args, const RouteData &data, AppRouter &, QWidget *parent) -> QWidget * {
                return labelled(parent, u"store"_qs, QString::number(args.sellerId) + u" at "_qs + data.path);
            });
        PageRegistry::instance().registerPage<FavoritesRoute>(
            [](AppRouter &, QWidget *parent) -> QWidget * { return labelled(parent, u"favourites"_qs, {}); });

        AppRouter router(nullptr, nullptr);
        RouterView view(router);
        const auto shown = [&view]() -> QString {
            const auto *label = qobject_cast<QLabel *>(view.currentPage());
            return label ? label->objectName() + u": "_qs + label->text() : QString();
        };

        QVERIFY(runTask(router.replaceAll({UserProductDetailRoute(15, true, u"k"_qs)})).ok());
        QCOMPARE(shown(), u"product: 15 seller k"_qs);

        auto pushed = pushProduct(&router, UserProductDetailRouteArgs(8));
        QCOMPARE(router.stackNames(), (QStringList{u"UserProductDetailRoute"_qs, u"UserProductDetailRoute"_qs}));
        QCOMPARE(router.stack().last().data.path, u"/products/8"_qs);
        QCOMPARE(shown(), u"product: 8 buyer -"_qs);
        QVERIFY(router.pop());
        QVERIFY(runTask(std::move(pushed)).ok());

        QVERIFY(runTask(router.replacePath(u"/products/21"_qs)).ok());
        QCOMPARE(shown(), u"product: 21 buyer -"_qs);
        QCOMPARE(m_productBuilds, 3);

        QVERIFY(runTask(router.replacePath(u"/store/4"_qs)).ok());
        QCOMPARE(shown(), u"store: 4 at /store/:sellerId"_qs); // the entry it matched

        QVERIFY(runTask(router.replace(FavoritesRoute())).ok());
        QCOMPARE(shown(), u"favourites: "_qs);
    }

    // A route class that states its path and guards is the table's entry for it.
    void routeClassStatesItsEntry()
    {
        const RouteEntry *entry = entryForRoute(NotFoundRoute::name.toString());
        QVERIFY(entry);
        QCOMPARE(entry->path, NotFoundRoute::path.toString());
        QCOMPARE(entry->guards, NotFoundRoute::guards);
        QCOMPARE(entry->page, &NotFoundRoute::page());
        QCOMPARE(resolvePath(u"/not-found"_qs)->data.name(), u"NotFoundRoute"_qs);

        QVERIFY(tableHasEntryOf<LoginRoute>());
        QVERIFY(tableHasEntryOf<ResetPasswordRoute>());
        QVERIFY(tableHasEntryOf<AdminShellRoute>());
        QVERIFY(tableHasEntryOf<SellerHomeRoute>());
        QVERIFY(tableHasEntryOf<UserProductDetailRoute>());
        QVERIFY(tableHasEntryOf<SellerProductRoute>());
        QVERIFY(tableHasEntryOf<UserOrderDetailRoute>());
        QVERIFY(tableHasEntryOf<CheckoutRoute>());
        QVERIFY(tableHasEntryOf<SlotGameRoute>());
        QCOMPARE(LoginRoute::path, u"/login");
        QCOMPARE(LoginRoute::guards, RouteGuards::Account);
        QCOMPARE(UserOrderDetailRoute::path, u"/orders/:orderId");
        QCOMPARE(SellerProductRoute::guards, RouteGuards::AccountAdmin);
        QCOMPARE(UserProductDetailRoute::guards, RouteGuards::None);
        // Child routes state the path under their parent entry.
        const RouteEntry *seller = entryForRoute(SellerHomeRoute::name.toString());
        QVERIFY(seller);
        QStringList childPaths;
        for (const RouteEntry &child : seller->children)
            childPaths << child.path;
        QCOMPARE(
            childPaths,
            (QStringList{u"home"_qs, SellerProductManagementRoute::path.toString(), SellerMessageRoute::path.toString(),
                         SellerOrderManagementRoute::path.toString(), SellerWalletRoute::path.toString()}));
        QCOMPARE(resolvePath(u"/seller/wallet"_qs)->data.children.value(0).routeName(), u"SellerWalletRoute"_qs);

        const RouteEntry derived = routeEntry<NotFoundRoute>();
        QCOMPARE(derived.path, entry->path);
        QVERIFY(!derived.initial && derived.children.isEmpty() && !derived.isRedirect());

        // Every page the table names is listed once.
        QSet<const PageInfo *> listed;
        for (const PageInfo *page : allRoutePages())
            listed.insert(page);
        QCOMPARE(listed.size(), allRoutePages().size());
        for (const RouteEntry &e : routeTable()) {
            if (!e.isRedirect())
                QVERIFY2(listed.contains(e.page), qPrintable(e.path));
        }
    }
};

QTEST_MAIN(TypedNavigationTest)
#include "tst_typed_navigation.moc"
