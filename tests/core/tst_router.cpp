// Route resolution over the program's table, the arguments records, the router's stack operations, and the
// pages the router view builds for the routes it opens.
#include "core/router/app_router.h"
#include "core/router/not_found_page.h"
#include "core/router/page_registry.h"
#include "core/router/ready_page.h"
#include "core/router/route_table.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"

#include "coro_test.h"
#include "test_patience.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace porlu::core;
using porlu::test::runTask;

namespace {

// Lets every navigation through and counts the routes it saw.
class CountingGuard : public AutoRouteGuard
{
public:
    // Holds one route name for each call, in call order, so a test can tell both which routes were
    // asked about and that a guard was not asked at all.
    QStringList seen;
    // A test may set this to false halfway through. The same guard then answers with a refusal but
    // still records the name, so calls before and after the switch can be compared.
    bool allow = true;
    QCoro::Task<> onNavigation(std::shared_ptr<NavigationResolver> resolver, AppRouter &) override
    {
        seen << resolver->route().name();
        resolver->next(allow);
        // The co_return makes this body a coroutine. The answer has already gone out through the
        // resolver by then, so the task itself carries no value.
        co_return;
    }
};

// Decides nothing: the router must treat that as a refusal rather than hang.
class SilentGuard : public AutoRouteGuard
{
public:
    // The coroutine ends at once without calling next() on the resolver, so a router that waited
    // only for that call would never finish the navigation.
    QCoro::Task<> onNavigation(std::shared_ptr<NavigationResolver>, AppRouter &) override { co_return; }
};

// Runs a push as a separate task. A QCoro task starts running when it is called, so the new route
// is already on the stack when this returns, while the result arrives only after the route has
// left. The route is taken by value because the coroutine outlives the caller's expression. The
// router is a plain pointer and has to outlive the task.
QCoro::Task<QVariant> pushAndAwait(AppRouter *router, PageRouteInfo route)
{
    const QVariant result = co_await router->push(route);
    co_return result;
}

// Serves as a will-pop callback: its false answer makes maybePop() keep the entry.
QCoro::Task<bool> refusePop()
{
    co_return false;
}

// Counterpart of pushAndAwait() for a page that comes from a builder instead of the table. The
// name is copied into the coroutine and again into the builder, so neither depends on the caller's
// string.
QCoro::Task<QVariant> pushPageAndAwait(AppRouter *router, QString objectName)
{
    const QVariant result = co_await router->pushPage(
        [objectName](AppRouter &, quint64 entryId, QWidget *parent) -> QWidget * {
            auto *page = new QLabel(parent);
            page->setObjectName(objectName);
            // The entry id becomes the label's text, which lets a test compare the id the builder
            // was given with the id of the entry on the stack.
            page->setText(QString::number(entryId));
            return page;
        },
        u"RoutelessTestPage"_qs);
    co_return result;
}

// A sign-in page that gets ready when the test says so.
class ReadyTestPage
    : public QLabel
    , public ReadyPage
{
public:
    ReadyTestPage(bool ready, QWidget *parent)
        : QLabel(parent)
        , m_ready(ready)
    {
        setObjectName(u"readyTestPage"_qs);
    }
    // Reports only the flag, so a page built with true counts as ready before becomeReady() is
    // ever called.
    bool isReady() const override { return m_ready; }
    void paintEvent(QPaintEvent *event) override
    {
        // Qt sends no paint events to a widget whose updates are disabled, so a count that stays
        // at zero shows that the window's paint is being held.
        ++paints;
        QLabel::paintEvent(event);
    }
    // Keeps one callback, and a later call replaces the earlier one. It is only stored here, even
    // when the page is ready already; becomeReady() is what runs it.
    void whenReady(std::function<void()> ready) override { m_whenReady = std::move(ready); }
    int paints = 0;
    void becomeReady()
    {
        // The flag is set before the callback runs, so a callback that asks isReady() gets true.
        m_ready = true;
        // The member is emptied before the call. The callback therefore runs once at most, and it
        // may register a new one through whenReady() without destroying the function that is still
        // executing.
        if (auto ready = std::exchange(m_whenReady, {}))
            ready();
    }

private:
    bool m_ready;
    std::function<void()> m_whenReady;
};

// The view shown, on the orders page: the page a change of route leaves.
bool routerViewShownOnOrders(AppRouter &router, RouterView &view)
{
    // Visibility and paint can only be judged on a window that is really on screen, hence the
    // size, the show() and the wait for exposure before any route is opened.
    view.resize(400, 300);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view) || !runTask(router.replacePath(u"/orders"_qs)).ok())
        return false;
    // The finished navigation does not yet promise a visible page, so this polls until the current
    // page exists and is visible. Callers can then treat the orders page as the settled starting
    // point.
    return porlu::test::waitFor([&view] { return view.currentPage() && view.currentPage()->isVisible(); });
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and the page registry is shared
// by all of them with no reset in between. A page registered by one test stays registered for the
// later ones, so moving a test can change which page a route gets.
class RouterTest : public QObject
{
    Q_OBJECT

    int m_productPagesBuilt = 0;

private Q_SLOTS:
    // Pins the totals of the table so that an added, dropped or re-guarded entry is noticed. The
    // numbers hang together: 98 top-level entries less 3 redirects leave 95, and 6 children make
    // 101 guarded or public entries, which is also 13 + 44 + 44.
    void tableShape()
    {
        const QList<RouteEntry> &table = routeTable();
        QCOMPARE(table.size(), 98);
        int redirects = 0, publicEntries = 0, account = 0, both = 0, children = 0;
        QSet<QString> classes;
        auto count = [&](const RouteEntry &e) {
            // The last branch takes whatever is neither None nor Account, so a new guard value
            // would be counted under both.
            if (e.guards == RouteGuards::None)
                ++publicEntries;
            else if (e.guards == RouteGuards::Account)
                ++account;
            else
                ++both;
            // The set holds class names, not entries. The 101 entries give 100 names because
            // SellerHomeRoute stands in the table twice, as the parent for /seller and as its
            // child for /seller/home.
            classes.insert(e.page->name);
        };
        for (const RouteEntry &e : table) {
            if (e.isRedirect()) {
                // Redirects are tallied apart and skipped, so they add nothing to the guard totals
                // or to the class names.
                ++redirects;
                continue;
            }
            count(e);
            for (const RouteEntry &child : e.children) {
                ++children;
                count(child);
            }
        }
        QCOMPARE(redirects, 3);
        QCOMPARE(children, 6);
        QCOMPARE(publicEntries, 13);
        QCOMPARE(account, 44);
        QCOMPARE(both, 44);
        QCOMPARE(classes.size(), 100);
        QCOMPARE(table.last().path, u"*"_qs);
        // The one class without an entry is a class all the same.
        QCOMPARE(allRoutePages().size(), 101);
        // The lookup by name comes back empty for this class, which accounts for the difference
        // between 100 names in the table and 101 route pages.
        QVERIFY(!entryForRoute(DeliveryServiceManagementRoute::name.toString()));
    }

    // Each row gives a path and the route, child names, path parameters and query it must resolve
    // to. Expected parameter values are written as strings, even where they are digits such as 77.
    void resolve_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QVariantMap>("query");
        const QStringList none;
        const QVariantMap empty;
        QTest::newRow("root is the initial entry") << u"/"_qs << u"LoginRoute"_qs << none << empty << empty;
        QTest::newRow("login") << u"/login"_qs << u"LoginRoute"_qs << none << empty << empty;
        QTest::newRow("chats redirect keeps the query")
            << u"/chats?x=1"_qs << u"ChatSessionListRoute"_qs << none << empty << QVariantMap{{u"x"_qs, u"1"_qs}};
        // A redirect matches the whole path only. With a further segment /chats/5 falls through to
        // the not-found route instead of going to the chat list.
        QTest::newRow("chats/longer is no redirect") << u"/chats/5"_qs << u"NotFoundRoute"_qs << none << empty << empty;
        // The game route needs its segment: without a gameId the path is unknown, and the default
        // game is not filled in here.
        QTest::newRow("games alone") << u"/games"_qs << u"NotFoundRoute"_qs << none << empty << empty;
        QTest::newRow("a game") << u"/games/lantern_reel"_qs << u"SlotGameRoute"_qs << none
                                << QVariantMap{{u"gameId"_qs, u"lantern_reel"_qs}} << empty;
        // The bare path already carries the StatisticsRoute child, so /admin and /admin/statistics
        // give the same result. Compare /seller below, which resolves with no child.
        QTest::newRow("admin gets its initial child")
            << u"/admin"_qs << u"AdminShellRoute"_qs << QStringList{u"StatisticsRoute"_qs} << empty << empty;
        QTest::newRow("admin child path")
            << u"/admin/statistics"_qs << u"AdminShellRoute"_qs << QStringList{u"StatisticsRoute"_qs} << empty << empty;
        QTest::newRow("admin unknown") << u"/admin/unknown"_qs << u"NotFoundRoute"_qs << none << empty << empty;
        // Shares the /admin prefix yet resolves to a route of its own, outside the shell and
        // without children.
        QTest::newRow("admin users") << u"/admin/users"_qs << u"UserManagementRoute"_qs << none << empty << empty;
        QTest::newRow("seller") << u"/seller"_qs << u"SellerHomeRoute"_qs << none << empty << empty;
        QTest::newRow("seller child orders") << u"/seller/orders"_qs << u"SellerHomeRoute"_qs
                                             << QStringList{u"SellerOrderManagementRoute"_qs} << empty << empty;
        // Parent and child are the same route class here, so code that looks for a route by name
        // alone cannot tell the two levels apart.
        QTest::newRow("seller child home")
            << u"/seller/home"_qs << u"SellerHomeRoute"_qs << QStringList{u"SellerHomeRoute"_qs} << empty << empty;
        QTest::newRow("seller tab query") << u"/seller?tab=products"_qs << u"SellerHomeRoute"_qs << none << empty
                                          << QVariantMap{{u"tab"_qs, u"products"_qs}};
        // One segment more than /seller/orders leaves the seller shell: the path is no child match
        // with a remainder but a separate route with the order id as parameter.
        QTest::newRow("seller order detail") << u"/seller/orders/A17"_qs << u"SellerOrderDetailRoute"_qs << none
                                             << QVariantMap{{u"orderId"_qs, u"A17"_qs}} << empty;
        QTest::newRow("seller product with query") << u"/seller/product?productId=42"_qs << u"SellerProductRoute"_qs
                                                   << none << empty << QVariantMap{{u"productId"_qs, u"42"_qs}};
        QTest::newRow("orders tab") << u"/orders"_qs << u"OrdersTabRoute"_qs << none << empty << empty;
        QTest::newRow("orders passes on to the detail") << u"/orders/77"_qs << u"UserOrderDetailRoute"_qs << none
                                                        << QVariantMap{{u"orderId"_qs, u"77"_qs}} << empty;
        // The parameter is called id here and orderId in the rows around it. The key depends on
        // the route that matched, so a page must read the one its own route uses.
        QTest::newRow("order rating") << u"/orders/77/rating"_qs << u"OrderRatingRoute"_qs << none
                                      << QVariantMap{{u"id"_qs, u"77"_qs}} << empty;
        QTest::newRow("refund request") << u"/orders/9/refund/request"_qs << u"RefundRequestRoute"_qs << none
                                        << QVariantMap{{u"orderId"_qs, u"9"_qs}} << empty;
        // The literal segment new has to win, or the path could be taken for a chat session.
        QTest::newRow("new chat beats chat session")
            << u"/chat/new/u5"_qs << u"NewChatRoute"_qs << none << QVariantMap{{u"receiverId"_qs, u"u5"_qs}} << empty;
        // Decoding happens per segment: a%20b arrives as "a b". The opposite direction is checked
        // with a slash in routeObjects().
        QTest::newRow("encoded segment is decoded")
            << u"/chat/a%20b"_qs << u"ChatRoute"_qs << none << QVariantMap{{u"sessionId"_qs, u"a b"_qs}} << empty;
        // An unknown path still yields a match, namely the not-found route with no parameters. It
        // is not an empty result.
        QTest::newRow("unknown path") << u"/nowhere/at/all"_qs << u"NotFoundRoute"_qs << none << empty << empty;
        QTest::newRow("store with query")
            << u"/store/12?from=product"_qs << u"UserStoreRoute"_qs << none << QVariantMap{{u"sellerId"_qs, u"12"_qs}}
            << QVariantMap{{u"from"_qs, u"product"_qs}};
    }

    void resolve()
    {
        QFETCH(QString, path);
        QFETCH(QString, route);
        QFETCH(QStringList, children);
        QFETCH(QVariantMap, params);
        QFETCH(QVariantMap, query);
        const std::optional<RouteMatch> match = resolvePath(path);
        // QVERIFY leaves the test function on failure, so the optional is never dereferenced when
        // it is empty.
        QVERIFY(match);
        QCOMPARE(match->data.name(), route);
        QStringList childNames;
        for (const PageRouteInfo &child : match->data.children)
            childNames << child.routeName();
        QCOMPARE(childNames, children);
        QCOMPARE(match->data.route.pathParams(), params);
        QCOMPARE(match->data.route.queryParams(), query);
    }

    // Checks the way from a path to a typed arguments record: the path is matched, then the
    // matched entry's page builds its record from the match data.
    void argsRebuiltFromPath()
    {
        // The match is dereferenced unchecked, because QVERIFY returns without a value and cannot
        // be used in a lambda that returns one. Pass only paths that resolve; unknown ones do too,
        // to the not-found route.
        auto argsOf = [](const QString &path) {
            const std::optional<RouteMatch> match = resolvePath(path);
            return match->entry->page->argsFor(match->data);
        };
        // The returned owner has to stay in a local variable. The dynamic_cast below yields a
        // plain pointer into that record, which would dangle if argsOf() were called inside the
        // cast.
        const auto product = argsOf(u"/products/15"_qs);
        const auto *detail = dynamic_cast<const UserProductDetailRouteArgs *>(product.get());
        QVERIFY(detail);
        // The path segment "15" has been converted to a number in the record.
        QCOMPARE(detail->productId, 15);
        QVERIFY(!detail->isFromSellerManagement.has_value()); // absent, not false

        const auto noQueryArgs = argsOf(u"/seller/product"_qs);
        const auto *noQuery = dynamic_cast<const SellerProductRouteArgs *>(noQueryArgs.get());
        // A query key that is missing leaves the optional field unset, so a page can tell "no
        // product given" from an empty id.
        QVERIFY(noQuery && !noQuery->productId);
        const auto withQueryArgs = argsOf(u"/seller/product?productId=x9"_qs);
        const auto *withQuery = dynamic_cast<const SellerProductRouteArgs *>(withQueryArgs.get());
        QCOMPARE(withQuery->productId.value_or(QString()), u"x9"_qs);

        const auto homeArgs = argsOf(u"/home"_qs);
        const auto *home = dynamic_cast<const UserHomeRouteArgs *>(homeArgs.get());
        QVERIFY(home && !home->initialTab);
        const auto slotArgs = argsOf(u"/games/lantern_reel"_qs);
        const auto *slot = dynamic_cast<const SlotGameRouteArgs *>(slotArgs.get());
        QCOMPARE(slot->gameId, u"lantern_reel"_qs);

        // A segment that is present but not a number is reported like a missing one: abc cannot
        // become a productId.
        QVERIFY_THROWS_EXCEPTION(MissingRouteParameter, argsOf(u"/products/abc"_qs));
        // These two paths resolve, but their records cannot be rebuilt from the path alone, so the
        // exception comes from argsFor() and not from the lookup. Such routes have to be opened
        // with a route object that carries the data.
        QVERIFY_THROWS_EXCEPTION(MissingRouteParameter, argsOf(u"/checkout"_qs));
        QVERIFY_THROWS_EXCEPTION(MissingRouteParameter, argsOf(u"/purchase-confirm"_qs));
    }

    void routeObjects()
    {
        // Only productId gets into the path. The true flag shows up in neither the path nor the
        // query parameters, so reopening /products/15 by path loses it.
        const UserProductDetailRoute product(15, true);
        QCOMPARE(product.routeName(), u"UserProductDetailRoute"_qs);
        QCOMPARE(product.pathParams(), (QVariantMap{{u"productId"_qs, QVariant::fromValue<qint64>(15)}}));
        QVERIFY(product.queryParams().isEmpty());
        QCOMPARE(pathForRoute(product), u"/products/15"_qs);

        // Without an argument the default game is used, and it has to appear in both the path
        // parameters and the record, which are checked separately.
        const SlotGameRoute slot;
        QCOMPARE(slot.pathParams().value(u"gameId"_qs).toString(), u"lantern_reel"_qs);
        QCOMPARE(slot.argsAs<SlotGameRouteArgs>()->gameId, u"lantern_reel"_qs);

        // An unset optional is left out of the query entirely, while a set one is written: "7"
        // gives /seller/product?productId=7.
        QVERIFY(SellerProductRoute().queryParams().isEmpty());
        QCOMPARE(SellerProductRoute(u"7"_qs).queryParams(), (QVariantMap{{u"productId"_qs, u"7"_qs}}));
        QCOMPARE(pathForRoute(SellerProductRoute(u"7"_qs)), u"/seller/product?productId=7"_qs);
        // The slash inside the id is escaped to %2F. Written as it is, it would split the id into
        // two segments and the path would match something else.
        QCOMPARE(pathForRoute(ChatRoute(u"a/b"_qs)), u"/chat/a%2Fb"_qs);
        // The chosen tab travels in the record only and adds no path parameter.
        QVERIFY(UserHomeRoute(UnifiedTabType::wallet).pathParams().isEmpty());
    }

    // The text forms are compared letter by letter, including the order of fields: key stands last
    // in some records and first in others. Unset fields print as null, which keeps them apart from
    // a plain false.
    void argsTextForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chat, key last") << ChatRouteArgs(u"s1"_qs).toString()
                                        << u"ChatRouteArgs{sessionId: s1, key: null}"_qs;
        QTest::newRow("product detail")
            << UserProductDetailRouteArgs(5, false, u"k"_qs).toString()
            << u"UserProductDetailRouteArgs{productId: 5, isFromSellerManagement: false, key: k}"_qs;
        QTest::newRow("rating, key first")
            << OrderRatingRouteArgs(u"9"_qs).toString() << u"OrderRatingRouteArgs{key: null, id: 9}"_qs;
        QTest::newRow("nothing set") << SellerDemandPoolRouteArgs().toString()
                                     << u"SellerDemandPoolRouteArgs{key: null, api: null, authService: null}"_qs;
        QTest::newRow("tab") << UserHomeRouteArgs(UnifiedTabType::orders).toString()
                             << u"UserHomeRouteArgs{key: null, initialTab: UnifiedTabType.orders}"_qs;
        QTest::newRow("list")
            << MyAddressesRouteArgs(QList<QString>{u"HCT"_qs, u"TCAT"_qs}).toString()
            << u"MyAddressesRouteArgs{key: null, supportedShippingCompanies: [HCT, TCAT], selectedShippingCompany: null}"_qs;
        QTest::newRow("default game") << SlotGameRouteArgs().toString()
                                      << u"SlotGameRouteArgs{key: null, gameId: lantern_reel}"_qs;
    }

    void argsTextForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void argsEquality()
    {
        QVERIFY(ChatRouteArgs(u"s1"_qs) == ChatRouteArgs(u"s1"_qs));
        QCOMPARE(ChatRouteArgs(u"s1"_qs).hash(), ChatRouteArgs(u"s1"_qs).hash());
        // A difference in any one field is enough, and the widget key counts as a field: the same
        // session with a key differs from the one without.
        QVERIFY(!(ChatRouteArgs(u"s1"_qs) == ChatRouteArgs(u"s2"_qs)));
        QVERIFY(!(ChatRouteArgs(u"s1"_qs) == ChatRouteArgs(u"s1"_qs, u"key"_qs)));
        // Same field values, other record: not equal.
        const RouteArgs &refund = RefundDetailRouteArgs(u"1"_qs);
        // Binding the temporaries to const references keeps both records alive until the end of
        // the function. Comparing through the base type shows that equality looks at the actual
        // record class, since both hold the same "1".
        const RouteArgs &request = RefundRequestRouteArgs(u"1"_qs);
        QVERIFY(!(refund == request));

        const porlu::api::Json a = {{"productId", 1}, {"quantity", 2}};
        const porlu::api::Json b = {{"productId", 2}, {"quantity", 1}};
        QVERIFY(CheckoutRouteArgs({a, b}) == CheckoutRouteArgs({a, b}));
        QCOMPARE(CheckoutRouteArgs({a, b}).hash(), CheckoutRouteArgs({a, b}).hash());
        // The list is compared in order, so the same two items swapped make a different record.
        QVERIFY(!(CheckoutRouteArgs({a, b}) == CheckoutRouteArgs({b, a})));

        const QMap<QString, QString> sku{{u"colour"_qs, u"red"_qs}};
        QVERIFY(ProductPurchaseConfirmRouteArgs(a, sku, 2) == ProductPurchaseConfirmRouteArgs(a, sku, 2));
        QVERIFY(!(ProductPurchaseConfirmRouteArgs(a, sku, 2) == ProductPurchaseConfirmRouteArgs(a, sku, 3)));

        // A std::function cannot be compared, so equality goes by the shared pointer. The same
        // pointer is equal to itself, while a second allocation with an identical lambda is not.
        auto action = std::make_shared<std::function<void(qint64)>>([](qint64) {});
        QVERIFY(UserManagementRouteArgs(action) == UserManagementRouteArgs(action));
        QVERIFY(!(UserManagementRouteArgs(action)
                  == UserManagementRouteArgs(std::make_shared<std::function<void(qint64)>>([](qint64) {}))));
    }

    void stackOperations()
    {
        // Null stands for no guard. Other tests built this way open /orders, a route that asks the
        // session guard when there is one.
        AppRouter router(nullptr, nullptr);
        QSignalSpy changed(&router, &AppRouter::stackChanged);
        QVERIFY(runTask(router.replacePath(u"/home"_qs)).ok());
        QCOMPARE(router.stackNames(), QStringList{u"UserHomeRoute"_qs});
        // The last entry on the stack cannot be popped, so canPop() and pop() both answer false
        // and the home route stays.
        QVERIFY(!router.canPop());
        QVERIFY(!router.pop());

        // A push completes with the result its route is popped with.
        auto pushed = pushAndAwait(&router, CartRoute());
        QCOMPARE(router.currentRouteName(), u"CartRoute"_qs);
        QVERIFY(router.pop(QVariant(42)));
        // A task can only be moved, not copied. Running it here collects the 42 that pop() handed
        // over.
        const auto outcome = runTask(std::move(pushed));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->toInt(), 42);

        // A replaced route completes its push with the result the replacement hands on, as a pop would; none
        // given: no result.
        auto replaced = pushAndAwait(&router, CartRoute());
        // Only the top entry is exchanged: home and cart become home and transaction history, and
        // the waiting push of the cart receives true.
        QVERIFY(runTask(router.replace(TransactionHistoryRoute(), true)).ok());
        QCOMPARE(router.currentRouteName(), u"TransactionHistoryRoute"_qs);
        const auto handedOn = runTask(std::move(replaced));
        QVERIFY(handedOn.ok());
        QCOMPARE(*handedOn.value, QVariant(true));
        auto plain = pushAndAwait(&router, CartRoute());
        QVERIFY(runTask(router.replace(TransactionHistoryRoute())).ok());
        const auto none = runTask(std::move(plain));
        QVERIFY(none.ok() && !none.value->isValid());
        // The second push and replace left home, history, history, so it takes two pops to get
        // back to home.
        QVERIFY(router.pop());
        QVERIFY(router.pop());
        QCOMPARE(router.stackNames(), QStringList{u"UserHomeRoute"_qs});

        QVERIFY(runTask(router.replaceAll({UserHomeRoute(UnifiedTabType::wallet), TransactionHistoryRoute()})).ok());
        QCOMPARE(router.stackNames(), (QStringList{u"UserHomeRoute"_qs, u"TransactionHistoryRoute"_qs}));
        // The record given with the route object survives on the stack, which no path could
        // confirm because the tab is not part of one.
        QVERIFY(router.stack().first().data.route.argsAs<UserHomeRouteArgs>()->initialTab == UnifiedTabType::wallet);
        QVERIFY(runTask(router.replacePath(u"/seller?tab=orders"_qs)).ok());
        // replacePath() exchanges the top entry and keeps what lies below, unlike replaceAll()
        // above, which swaps the whole stack.
        QCOMPARE(router.stackNames(), (QStringList{u"UserHomeRoute"_qs, u"SellerHomeRoute"_qs}));

        // A page may refuse a pop.
        router.setWillPop(router.stack().last().id,
                          [] { return QCoro::Task<bool>([]() -> QCoro::Task<bool> { co_return false; }()); });
        const auto refused = runTask(router.maybePop());
        // A refusal is a normal outcome: the task succeeds and its value is false. Checking ok()
        // alone would miss it.
        QVERIFY(refused.ok() && !*refused.value);
        QCOMPARE(router.stack().size(), 2);
        // An empty callback lifts the refusal, so the next maybePop() goes through.
        router.setWillPop(router.stack().last().id, {});
        QVERIFY(*runTask(router.maybePop()).value);
        QCOMPARE(router.stack().size(), 1);
        // Only a lower bound, so the test does not depend on exactly how many signals one
        // operation sends.
        QVERIFY(changed.count() >= 5);

        // A route object without a table entry fails the navigation with the route's name.
        const auto missing = runTask(router.push(DeliveryServiceManagementRoute()));
        QVERIFY(missing.failedWith<RouteNotFound>());
        QVERIFY(missing.errorText().contains(u"DeliveryServiceManagementRoute"_qs));
    }

    void guardsRunInOrderAndOnlyForGuardedEntries()
    {
        auto *session = new CountingGuard;
        auto *admin = new CountingGuard;
        // The router takes ownership of both guards. The plain pointers kept above are valid only
        // as long as this router lives.
        AppRouter router{std::unique_ptr<AutoRouteGuard>(session), std::unique_ptr<AutoRouteGuard>(admin)};
        QVERIFY(runTask(router.replacePath(u"/cart"_qs)).ok());
        // The cart is one of the unguarded entries, so not even the session guard is asked.
        QVERIFY(session->seen.isEmpty());
        QVERIFY(runTask(router.replacePath(u"/orders"_qs)).ok());
        QCOMPARE(session->seen, QStringList{u"OrdersTabRoute"_qs});
        QVERIFY(admin->seen.isEmpty());
        QVERIFY(runTask(router.replacePath(u"/admin"_qs)).ok());
        QCOMPARE(admin->seen, QStringList{u"AdminShellRoute"_qs}); // the child is not navigated on its own
        session->allow = false;
        const auto refused = runTask(router.replacePath(u"/orders"_qs));
        QVERIFY(refused.ok() && !*refused.value);
        // After a refusal the stack is as it was: the admin shell stays current.
        QCOMPARE(router.currentRouteName(), u"AdminShellRoute"_qs);
        QCOMPARE(admin->seen.size(), 1); // the admin guard never ran after the refusal
    }

    // A page registered for a route class is what the router view shows when that route is opened by its
    // object, built with the record the object carries; a route without a page shows the not-found page.
    void registeredPagesAreBuiltByRouteClass()
    {
        // Holds only while no earlier test has registered a page for this class, since the
        // registry is shared by the whole run.
        QVERIFY(!PageRegistry::instance().hasPage<UserProductDetailRoute>());
        // The builder stays in the registry after this test and refers to the test object, which
        // lives until the run ends. Its text shows the route name and the record, so the label
        // proves what the builder was given.
        PageRegistry::instance().registerPage<UserProductDetailRoute>([this](const UserProductDetailRouteArgs &detail,
                                                                             const RouteData &data, AppRouter &,
                                                                             QWidget *parent) -> QWidget * {
            ++m_productPagesBuilt;
            auto *page = new QLabel(parent);
            page->setObjectName(u"productDetailPage"_qs);
            page->setText(data.name() + u" "_qs + detail.toString());
            return page;
        });
        QVERIFY(PageRegistry::instance().hasPage<UserProductDetailRoute>());
        QVERIFY(!PageRegistry::instance().hasPage<FavoritesRoute>());

        AppRouter router(nullptr, nullptr);
        RouterView view(router);
        QVERIFY(!view.currentPage());

        QVERIFY(runTask(router.replaceAll({UserProductDetailRoute(15, true, u"k"_qs)})).ok());
        auto *product = qobject_cast<QLabel *>(view.currentPage());
        QVERIFY(product);
        QCOMPARE(product->objectName(), u"productDetailPage"_qs);
        QCOMPARE(product->text(), u"UserProductDetailRoute UserProductDetailRouteArgs{productId: 15, "
                                  "isFromSellerManagement: true, key: k}"_qs);
        QCOMPARE(m_productPagesBuilt, 1);

        auto favourites = pushAndAwait(&router, FavoritesRoute());
        QCOMPARE(router.stackNames(), (QStringList{u"UserProductDetailRoute"_qs, u"FavoritesRoute"_qs}));
        QVERIFY(qobject_cast<NotFoundPage *>(view.currentPage()));
        // Both pages are kept in the view while their entries are on the stack; the covered one is
        // hidden, not destroyed.
        QCOMPARE(view.count(), 2);

        // Back on the product page: the page built before, not a second one.
        QVERIFY(router.pop());
        QVERIFY(runTask(std::move(favourites)).ok());
        QCOMPARE(view.currentPage(), static_cast<QWidget *>(product));
        QCOMPARE(m_productPagesBuilt, 1);

        // Opened by path, the page gets the record the path rebuilds.
        QVERIFY(runTask(router.replacePath(u"/products/7"_qs)).ok());
        auto *byPath = qobject_cast<QLabel *>(view.currentPage());
        QVERIFY(byPath);
        QCOMPARE(byPath->text(), u"UserProductDetailRoute UserProductDetailRouteArgs{productId: 7, "
                                 "isFromSellerManagement: null, key: null}"_qs);
        // Same route class but a new stack entry, so a new page is built. Pages belong to entries,
        // not to classes.
        QCOMPARE(m_productPagesBuilt, 2);
    }

    // A page given by a builder goes on the stack without a path or guards; its push completes with the result
    // it is popped with, with nothing on a plain back, and a refusal of its own keeps it.
    void routelessPagePush()
    {
        auto *session = new CountingGuard;
        auto *admin = new CountingGuard;
        AppRouter router{std::unique_ptr<AutoRouteGuard>(session), std::unique_ptr<AutoRouteGuard>(admin)};
        RouterView view(router);
        QVERIFY(runTask(router.replacePath(u"/orders"_qs)).ok());
        QCOMPARE(session->seen.size(), 1);
        // This pointer stays good through the pushes below because the orders entry never leaves
        // the stack.
        QWidget *below = view.currentPage();

        auto saved = pushPageAndAwait(&router, u"routelessPage"_qs);
        QCOMPARE(router.stackNames(), (QStringList{u"OrdersTabRoute"_qs, u"RoutelessTestPage"_qs}));
        QVERIFY(router.stack().last().data.path.isEmpty());
        auto *page = qobject_cast<QLabel *>(view.currentPage());
        QVERIFY(page);
        QCOMPARE(page->objectName(), u"routelessPage"_qs);
        QCOMPARE(page->text(), QString::number(router.stack().last().id));
        QCOMPARE(session->seen.size(), 1); // no guard asked
        QVERIFY(admin->seen.isEmpty());

        // The page refuses the back navigation: it stays on top and its push is still waiting.
        router.setWillPop(router.stack().last().id, refusePop);
        // The value offered with a refused pop is dropped: the push later completes with "saved",
        // not with "ignored".
        const auto refused = runTask(router.maybePop(QVariant(u"ignored"_qs)));
        QVERIFY(refused.ok() && !*refused.value);
        QCOMPARE(view.currentPage(), static_cast<QWidget *>(page));
        QVERIFY(!saved.isReady());

        // The refusing callback is still set, yet this succeeds. pop() does not ask the page; only
        // maybePop() does.
        QVERIFY(router.pop(QVariant(u"saved"_qs)));
        const auto result = runTask(std::move(saved));
        QVERIFY(result.ok());
        QCOMPARE(result.value->toString(), u"saved"_qs);
        QCOMPARE(view.currentPage(), below);

        // A plain back completes the push with nothing.
        auto left = pushPageAndAwait(&router, u"secondRoutelessPage"_qs);
        QCOMPARE(view.currentPage()->objectName(), u"secondRoutelessPage"_qs);
        // No callback needs clearing first: the refusal belonged to the id of the page already
        // popped, and this page is a new entry.
        QVERIFY(*runTask(router.maybePop()).value);
        const auto nothing = runTask(std::move(left));
        QVERIFY(nothing.ok());
        QVERIFY(!nothing.value->isValid());
        QCOMPARE(router.stackNames(), QStringList{u"OrdersTabRoute"_qs});
    }

    // The first page after the sign-in page is built while the sign-in page still shows and takes its place on
    // the next turn, with the window's paint held until then; a page after any other page shows at once.
    void firstPageAfterSignInShowsNextTurn_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("waits");
        QTest::newRow("after the sign-in page") << u"/login"_qs << true;
        QTest::newRow("after another page") << u"/cart"_qs << false;
    }
    void firstPageAfterSignInShowsNextTurn()
    {
        QFETCH(QString, from);
        QFETCH(bool, waits);
        AppRouter router(nullptr, nullptr);
        RouterView view(router);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(runTask(router.replacePath(from)).ok());
        QWidget *before = view.currentPage();
        QVERIFY(before && before->isVisible());

        // The task is held and not run yet, so the checks that follow see the view in the same
        // turn of the event loop in which the route was opened.
        auto opened = router.replacePath(u"/orders"_qs);
        QWidget *next = view.currentPage();
        QVERIFY(next && next != before);
        // currentPage() is the page of the top route and changes at once; currentWidget() is the
        // one on display. They differ only while the new page is waiting behind the sign-in page.
        QCOMPARE(view.currentWidget() == before, waits);
        QCOMPARE(before->isVisible(), waits);
        QCOMPARE(next->isVisible(), !waits);
        QVERIFY(view.updatesEnabled());

        // One round of events has to be enough for the new page to take its place. Only the
        // release of the paint hold is given more time, by the QTRY_VERIFY below.
        QCoreApplication::processEvents();
        QCOMPARE(view.currentWidget(), next);
        QVERIFY(next->isVisible());
        QVERIFY(!before->isVisible());
        QTRY_VERIFY(view.updatesEnabled());
        QVERIFY(runTask(std::move(opened)).ok());
        QCOMPARE(view.currentPage(), next);
    }

    // A page that leaves the stack before it took the sign-in page's place is never shown: the page opened
    // after it is.
    void pageLeavingBeforeItShowsAfterSignIn()
    {
        AppRouter router(nullptr, nullptr);
        RouterView view(router);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(runTask(router.replacePath(u"/login"_qs)).ok());
        auto home = router.replacePath(u"/orders"_qs);
        // A QPointer turns null when its widget is deleted, which makes the page's end visible
        // later without touching freed memory.
        QPointer<QWidget> first = view.currentPage();
        QVERIFY(first);
        // Opened before any events are processed, so the orders page is replaced while it is still
        // waiting for its turn.
        auto cart = router.replacePath(u"/cart"_qs);
        QWidget *second = view.currentPage();
        QVERIFY(second && second != first);
        QTRY_COMPARE(view.currentWidget(), second);
        QVERIFY(second->isVisible());
        // Deletion may need further turns of the event loop, hence the polling.
        QTRY_VERIFY(!first);
        QTRY_VERIFY(view.updatesEnabled());
        QVERIFY(runTask(std::move(home)).ok());
        QVERIFY(runTask(std::move(cart)).ok());
        QCOMPARE(router.stackNames(), QStringList{u"CartRoute"_qs});
    }

    void silentGuardRefuses()
    {
        AppRouter router{std::make_unique<SilentGuard>(), nullptr};
        const auto outcome = runTask(router.replacePath(u"/orders"_qs), 1000);
        QVERIFY(outcome.ok());
        // Silence counts as false, not as an error, and since this was the first navigation the
        // stack stays empty.
        QVERIFY(!*outcome.value);
        QVERIFY(router.stack().isEmpty());
    }
    // After a sign-out the window keeps what it showed, from the teardown of the account's pages until the
    // sign-in page is ready, or for a short while at most when it does not get ready.
    void signInPageAfterSignOutIsPaintedOnceReady_data()
    {
        QTest::addColumn<bool>("readyWhenBuilt");
        QTest::addColumn<bool>("getsReady");
        QTest::newRow("ready when built") << true << true;
        QTest::newRow("ready later") << false << true;
        QTest::newRow("never ready") << false << false;
    }
    void signInPageAfterSignOutIsPaintedOnceReady()
    {
        QFETCH(bool, readyWhenBuilt);
        QFETCH(bool, getsReady);
        // Each row registers its own builder for the same class, and the later rows rely on it
        // replacing the earlier one. The flag is captured by value because the registry keeps the
        // builder after this function returns.
        PageRegistry::instance().registerPage<LoginRoute>([readyWhenBuilt](AppRouter &, QWidget *parent) -> QWidget * {
            return new ReadyTestPage(readyWhenBuilt, parent);
        });
        AppRouter router(nullptr, nullptr);
        RouterView view(router);
        QVERIFY(routerViewShownOnOrders(router, view));
        QVERIFY(view.updatesEnabled());

        QElapsedTimer held;
        // Started before the route changes, so the measured time covers the whole hold and cannot
        // come out shorter than it.
        held.start();
        auto signedOut = router.replacePath(u"/login"_qs);
        // Paint is held as soon as the call returns, before the sign-in page has to be on display.
        QVERIFY(!view.updatesEnabled());
        ReadyTestPage *page = nullptr;
        // The condition is evaluated again on each try and assigns the page as it goes. It needs
        // dynamic_cast because ReadyTestPage has no Q_OBJECT, which qobject_cast requires.
        QTRY_VERIFY((page = dynamic_cast<ReadyTestPage *>(view.currentWidget())) && page->isVisible());
        QVERIFY(runTask(std::move(signedOut)).ok());
        if (!readyWhenBuilt) {
            QVERIFY(!view.updatesEnabled());
            // Gives any posted paint a chance to arrive, so that a count of zero really means the
            // hold works.
            QCoreApplication::processEvents();
            QCOMPARE(page->paints, 0);
            if (getsReady)
                page->becomeReady();
        }
        // When the page reports ready, the hold has to end within that very call, so there is no
        // waiting here. Only a page that never gets ready has to sit out the time limit.
        if (getsReady)
            QVERIFY(view.updatesEnabled());
        else
            QTRY_VERIFY(view.updatesEnabled());
        // For the page that never gets ready, this shows that the limit ended the hold and that it
        // was not cut short.
        QVERIFY(getsReady || held.elapsed() >= RouterView::kMaxPaintHoldMs);
        // Then painted as it is.
        QTRY_VERIFY(page->paints > 0);
    }

    // A page shown in place of one that is gone (a role switch's home) keeps the window as it was until the page is
    // ready; a page pushed over one that stays is shown at once.
    void aPageInPlaceOfOneGoneIsPaintedOnceReady_data()
    {
        QTest::addColumn<bool>("replaces");
        QTest::newRow("in place of a page that goes") << true;
        QTest::newRow("over a page that stays") << false;
    }
    void aPageInPlaceOfOneGoneIsPaintedOnceReady()
    {
        QFETCH(bool, replaces);
        PageRegistry::instance().registerPage<BuyerDemandPoolRoute>(
            [](const BuyerDemandPoolRouteArgs &, AppRouter &, QWidget *parent) -> QWidget * {
                // Built as not ready in both rows, so what differs is only whether the page below
                // has gone.
                return new ReadyTestPage(false, parent);
            });
        AppRouter router(nullptr, nullptr);
        RouterView view(router);
        QVERIFY(routerViewShownOnOrders(router, view));
        // Works off events left from showing the orders page, so they cannot blur the checks on
        // the next one.
        QCoreApplication::processEvents();

        // Filled only in the push row. The push stays open as long as its page is on the stack, so
        // its task has to be kept.
        std::optional<QCoro::Task<QVariant>> pushed;
        if (replaces)
            QVERIFY(runTask(router.replacePath(u"/demands"_qs)).ok());
        else
            pushed.emplace(pushAndAwait(&router, BuyerDemandPoolRoute()));
        auto *page = dynamic_cast<ReadyTestPage *>(view.currentPage());
        QVERIFY(page && page->isVisible());
        // The same unready page holds the paint when it replaces another and does not when it is
        // pushed over one.
        QCOMPARE(view.updatesEnabled(), !replaces);
        // The posted paint comes, and paints nothing while the window is held.
        QCoreApplication::processEvents();
        if (replaces) {
            QCOMPARE(page->paints, 0);
            page->becomeReady();
            QVERIFY(view.updatesEnabled());
        }
        QTRY_VERIFY(page->paints > 0);
        if (pushed) {
            // Popping lets the waiting push finish before the router goes out of scope, since its
            // coroutine still works with a pointer to that router.
            QVERIFY(router.pop());
            QVERIFY(runTask(std::move(*pushed)).ok());
        }
    }
};

// Creates the application object that the widgets need and runs the slots. The moc file included
// after it is required because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(RouterTest)
#include "tst_router.moc"
