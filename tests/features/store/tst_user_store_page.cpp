// The store page offscreen through the router against the fake marketplace server: back by origin (its
// button and the program's back action), contact with and without a sign-in, the store load's error panel
// and retry, the page size that follows the window, the newest store load winning, and its renders.
#include "store_test_support.h"
#include "wheel_test_support.h"

#include "core/constants/product_categories.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/product_card.h"
#include "core/utils/logger_config.h"
#include "features/store/presentation/user_store_page.h"
#include "features/store/presentation/user_store_route_page.h"
#include "features/store/presentation/user_store_view_model.h"
#include "features/store/presentation/widgets/collapsing_app_bar.h"
#include "features/store/presentation/widgets/store_categories_tab.h"
#include "features/store/presentation/widgets/store_flexible_space.h"
#include "features/store/presentation/widgets/store_products_tab.h"
#include "features/store/presentation/widgets/store_stats_card.h"
#include "features/store/presentation/widgets/user_store_skeleton.h"

#include "localizations_scope.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace porlu::core;
using namespace porlu::features::store;
using porlu::api::Json;
using porlu::test::catalog;
using porlu::test::currentPath;
using porlu::test::requestsTo;
using porlu::test::runTask;

using porlu::test::turnWheel;

namespace {

// The server's path for the store, as opposed to the page path /store/1002 that the cases open in
// the router. The same number 1002 is used as the user id wherever a case needs the store's owner.
const QByteArray kUserStorePageStorePath = "/stores/1002";

// One buyer home with no tab argument. Replacing the stack with it takes the store page off the
// router, which cleanup and the mid-load case both rely on.
QList<PageRouteInfo> userStorePageHomeStack()
{
    QList<PageRouteInfo> stack;
    stack.append(UserHomeRoute());
    return stack;
}

// Reads the topmost entry, so the stack must not be empty. No value means either that the entry is
// no buyer home or that the home names no tab, so a caller has to check the current path first, as
// the back case does.
std::optional<UnifiedTabType> homeTabOf(const AppRouter &router)
{
    const auto *args = router.stack().last().data.route.argsAs<UserHomeRouteArgs>();
    return args ? args->initialTab : std::nullopt;
}

} // namespace

// init gives each case default answers and an empty request log, the case calls setUp with its
// account and window size, and only then opens a page. Answers that differ from the defaults have
// to be registered before the page is opened, because opening sends the requests.
class UserStorePageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Declared after the server and so destroyed before it: the pages are gone by the time the
    // server they talk to goes.
    porlu::test::StorePagesHarness m_pages;

    // Goes through the harness, so it is for use after setUp; cleanup asks for it only when there
    // is a view.
    AppRouter &router() { return m_pages.router(); }

    // Opens the path and waits for the loaded page.
    UserStorePage *openStore(const QString &path)
    {
        // Needs a finished m_pages.setUp. A null result means the wait ran out, which is why the
        // callers verify the page before using it.
        m_pages.open(path);
        UserStorePage *page = nullptr;
        const bool loaded = porlu::test::waitFor([&] {
            // The page is looked up again on each poll, since it need not exist right after open.
            // The scroll area stands for an applied store, and the product flag is awaited too, so
            // a caller can count product searches at once without a further wait.
            page = m_pages.page<UserStorePage>();
            return page && page->scrollArea() && !page->viewModel().isProductLoading();
        });
        // The pointer may be set although the wait failed, for instance with a page still loading,
        // so the outcome of the wait decides and not the pointer.
        return loaded ? page : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before anything asks for a standard path: from here on settings and data go
        // to Qt's test locations instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        // Read after listen() has succeeded, so the app is handed the address of a server that is
        // already up.
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // The language is fixed, so the compared texts do not depend on the machine's locale.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Runs before each case and each data row.
    void init()
    {
        // The cases compare whole request counts, such as exactly one store request, so neither
        // answers nor logged requests of an earlier row may remain.
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", kUserStorePageStorePath, porlu::test::wire(porlu::test::storeWire()));
        // Two products are enough for a loaded tab; the scrolling cases replace this answer with a
        // page of sixteen.
        m_server.onJson("POST", "/products/search",
                        porlu::test::productPage({porlu::test::ProductWire(5001), porlu::test::ProductWire(5002)}));
        // The answer names 1001 even in the rows that sign in as 1002. The own-store check follows
        // the user id kept in the preferences, as the retry case shows by changing only that.
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
    }

    // Also runs after a failed case, so it can count neither on a view nor on the held answers
    // having been released.
    void cleanup()
    {
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        // Without a view setUp did not get far enough to have a router to use. Otherwise the store
        // page leaves the stack first, and the harness is taken down after it.
        if (m_pages.view)
            runTask(router().replaceAll(userStorePageHomeStack()));
        m_pages.tearDown();
    }

    // The first four columns set up the visit and the way back, the next three are what is
    // expected. An own store or a named origin makes the page intercept the back action; a plain
    // visit leaves it to the router.
    void backFollowsTheOrigin_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("signedInUser"); // 0: a guest
        QTest::addColumn<bool>("firstPage");
        QTest::addColumn<bool>("backAction");
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<bool>("productsTab");
        QTest::addColumn<bool>("intercepts");
        QTest::addColumn<bool>("sellerBelow"); // the seller workspace, else the buyer home, below the store
        // User 1002 opens store 1002 with only the workspace below. No origin is named in the
        // path, yet the page answers the back itself and ends at /seller.
        QTest::newRow("own store, the button")
            << u"/store/1002"_qs << 1002 << false << false << u"/seller"_qs << false << true << true;
        QTest::newRow("own store, the back action")
            << u"/store/1002"_qs << 1002 << false << true << u"/seller"_qs << false << true << true;
        // A seller in the buyer's role visiting the own store goes back as a buyer, never into the workspace.
        QTest::newRow("own store in the buyer's role, the button pops")
            << u"/store/1002"_qs << 1002 << false << false << u"/home"_qs << false << true << false;
        QTest::newRow("own store in the buyer's role from a product, the back action")
            << u"/store/1002?from=product"_qs << 1002 << false << true << u"/home"_qs << true << true << false;
        // User 1001 does not own the store and the buyer home lies below, so here the origin in
        // the path alone leads to /seller.
        QTest::newRow("from the seller workspace, the back action")
            << u"/store/1002?from=seller"_qs << 1001 << false << true << u"/seller"_qs << false << true << false;
        // The origin also picks the tab: a visitor who came from a product lands on the home's
        // product tab, not on whatever the home showed last.
        QTest::newRow("from a product, the button")
            << u"/store/1002?from=product"_qs << 0 << false << false << u"/home"_qs << true << true << false;
        QTest::newRow("from a product, the back action")
            << u"/store/1002?from=product"_qs << 0 << false << true << u"/home"_qs << true << true << false;
        // Nothing is intercepted here, and the home that appears carries no tab, as a plain pop
        // leaves it.
        QTest::newRow("no origin, the button pops")
            << u"/store/1002"_qs << 1001 << false << false << u"/home"_qs << false << false << false;
        QTest::newRow("no origin, the back action pops")
            << u"/store/1002"_qs << 0 << false << true << u"/home"_qs << false << false << false;
        // With no entry below there is nothing to pop, so the home has to be put in the store's
        // place. The path column is not read in this row, because the route is built directly.
        QTest::newRow("no origin, first page: the buyer home")
            << u"/store/1002"_qs << 0 << true << false << u"/home"_qs << false << false << false;
    }
    // Builds the stack the row asks for, checks what the page says about itself while it is still
    // there, goes back by the button or the router, then judges by the path, the stack's size and
    // the home's tab.
    void backFollowsTheOrigin()
    {
        QFETCH(QString, path);
        QFETCH(int, signedInUser);
        QFETCH(bool, firstPage);
        QFETCH(bool, backAction);
        QFETCH(QString, expectedPath);
        QFETCH(bool, productsTab);
        QFETCH(bool, intercepts);
        QFETCH(bool, sellerBelow);
        // A user id of 0 becomes no value, which the harness takes as a guest.
        QVERIFY(m_pages.setUp(m_server, signedInUser ? std::optional<qint64>(signedInUser) : std::nullopt));
        if (sellerBelow) {
            QList<PageRouteInfo> workspace;
            workspace.append(SellerHomeRoute());
            QVERIFY(runTask(router().replaceAll(workspace)).ok());
            // Makes sure that the buyer home is really gone; otherwise a return to the workspace
            // could not be told from one that merely uncovered another entry.
            QCOMPARE(router().stackNames(), QStringList{u"SellerHomeRoute"_qs});
            // The workspace was opened a moment ago; the way back to it is a later click.
            QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        }
        UserStorePage *page = nullptr;
        if (firstPage) {
            QList<PageRouteInfo> only;
            // Replacing the whole stack leaves the store as its single entry, which opening by
            // path is not used for here.
            only.append(UserStoreRoute(1002));
            QVERIFY(runTask(router().replaceAll(only)).ok());
            // QTRY_VERIFY evaluates its expression again and again, so the assignment inside it
            // fetches the page anew until it exists and has its content.
            QTRY_VERIFY((page = m_pages.page<UserStorePage>()) && page->scrollArea());
        } else {
            page = openStore(path);
        }
        QVERIFY(page);
        // Asked before going back, since the page may be destroyed afterwards.
        QCOMPARE(page->interceptsBack(), intercepts);
        // One's own store offers no contact.
        QCOMPARE(page->contactButton()->isHidden(), signedInUser == 1002);
        // Taken before the back: a replaced entry keeps this size while a popped one would make it
        // smaller by one, and that difference is checked for the seller rows.
        const int depth = static_cast<int>(router().stack().size());

        // The result of maybePop is not looked at, because a page that intercepts the back
        // navigates by itself. The path below is the verdict for both ways.
        if (backAction)
            runTask(router().maybePop());
        else
            QTest::mouseClick(page->backButton(), Qt::LeftButton);
        // Navigation finishes in later turns of the event loop, so the path is polled.
        QTRY_COMPARE(currentPath(), expectedPath);
        if (expectedPath == u"/home"_qs) {
            // One entry left means that no second home was stacked on the first and that the store
            // page is gone.
            QCOMPARE(router().stack().size(), qsizetype(1));
            QCOMPARE(homeTabOf(router()),
                     productsTab ? std::optional<UnifiedTabType>(UnifiedTabType::product) : std::nullopt);
        } else {
            // The store's entry gave way to the seller workspace.
            QCOMPARE(router().stack().size(), qsizetype(depth));
        }
    }

    // Both rows see the button; only what a click does differs.
    void contactNeedsASignIn_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("a guest sees the sign-in prompt") << false;
        QTest::newRow("signed in: the new chat with the seller") << true;
    }
    // The sign-in is asked for at the click and not by hiding the button, so the button is first
    // checked to be there for the guest as well.
    void contactNeedsASignIn()
    {
        QFETCH(bool, signedIn);
        QVERIFY(m_pages.setUp(m_server, signedIn ? std::optional<qint64>(1001) : std::nullopt));
        UserStorePage *page = openStore(u"/store/1002"_qs);
        QVERIFY(page);
        QVERIFY(!page->contactButton()->isHidden());
        QCOMPARE(page->contactButton()->accessibleName(), catalog().contactSeller());
        QTest::mouseClick(page->contactButton(), Qt::LeftButton);
        if (signedIn) {
            // The chat path carries 1002, the seller's user id. The rest of the case is about the
            // guest's prompt, hence the return.
            QTRY_COMPARE(currentPath(), u"/chat/new/1002"_qs);
            return;
        }
        // The toast appears some time after the click, so it is looked up until it is there; the
        // lines below may then use it directly.
        QTRY_VERIFY(m_pages.toast());
        // The prompt names the action that was refused, so the button's label is put into the
        // message's text.
        QCOMPARE(m_pages.toast()->message(), catalog().productAuthRequiredForAction(catalog().contactSeller()));
        QCOMPARE(m_pages.toast()->kind(), ToastKind::info);
        QVERIFY(m_pages.toast()->findChild<QPushButton *>(u"appToastAction"_qs));
        // The guest stays on the store: the prompt offers a way to sign in but does not navigate
        // by itself.
        QCOMPARE(router().currentRouteName(), UserStoreRoute::name.toString());
    }

    // A 200 without a body counts as a failure just like a 500: with no store to show, both lead
    // to the same panel.
    void aFailedStoreLoadShowsTheErrorPanelAndRetryLoadsAgain_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("an empty body") << 200 << QByteArray();
        QTest::newRow("a server error") << 500 << QByteArray(R"({"code":"INTERNAL_ERROR","message":"boom"})");
    }
    // Covers the first load, the panel with its texts, and a retry that goes through the whole
    // load again, including the check whose store it is.
    void aFailedStoreLoadShowsTheErrorPanelAndRetryLoadsAgain()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // The visit starts as 1001, who does not own the store, so that the change of account
        // further down can be noticed.
        QVERIFY(m_pages.setUp(m_server, 1001));
        porlu::test::CannedReply failed;
        failed.status = status;
        failed.body = body;
        // The order of these two registrations is the order of the answers: the failure meets the
        // first request, the queued store meets the one the retry sends.
        m_server.on("GET", kUserStorePageStorePath, failed);
        m_server.enqueue(
            "GET", kUserStorePageStorePath,
            porlu::test::CannedReply{200, porlu::test::wire(porlu::test::storeWire()), "application/json"});
        m_pages.open(u"/store/1002"_qs);
        UserStorePage *page = nullptr;
        QTRY_VERIFY((page = m_pages.page<UserStorePage>()) && page->errorPanel());
        QWidget *panel = page->errorPanel();
        QCOMPARE(panel->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(), catalog().storeLoadFailedTitle());
        QCOMPARE(panel->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->text(),
                 catalog().storeLoadFailedDescription());
        // Products are searched only once a store has arrived, so a failed store must leave the
        // search log empty.
        QVERIFY(porlu::test::storeSearches(m_server).isEmpty());
        QVERIFY(!page->viewModel().isOwnStore());

        // The retry runs the identity check again: the stored account is now the seller's own.
        QVERIFY(runTask(m_pages.preferences().setUserId(1002)).ok());
        auto *retry = panel->findChild<QPushButton *>(u"userStoreRetryButton"_qs);
        QCOMPARE(retry->text(), catalog().retry());
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(page->scrollArea());
        // One request from opening and one from the retry; a third would mean that something loads
        // again without being asked.
        QCOMPARE(requestsTo(m_server, kUserStorePageStorePath).size(), qsizetype(2));
        QVERIFY(page->viewModel().isOwnStore());
        QVERIFY(page->contactButton()->isHidden());
        // The search starts after the store has been applied, possibly a turn later than the
        // scroll area appears, so it is awaited.
        QTRY_COMPARE(porlu::test::storeSearches(m_server).size(), qsizetype(1));
    }

    // Products that failed to load or could not be read are a failure with a retry, not an empty store.
    void unreadableProductsShowTheErrorWithItsRetry_data()
    {
        // Two of the rows answer with status 200: the status alone does not make a success when
        // the body cannot be read as a page of products.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"down"})");
        QTest::newRow("truncated JSON") << 200 << QByteArray("{\"content\":[{\"id\":50");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>maintenance</html>");
    }

    // The store itself loads, so the page shows its header and tabs and only the products tab
    // carries the error.
    void unreadableProductsShowTheErrorWithItsRetry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QVERIFY(m_pages.setUp(m_server, std::nullopt));
        // init has already registered a good answer to the search, which would come before the
        // queued failure. Clearing drops all answers, so the store and the account are registered
        // again.
        m_server.clearReplies();
        m_server.onJson("GET", kUserStorePageStorePath, porlu::test::wire(porlu::test::storeWire()));
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
        m_server.enqueue("POST", "/products/search", porlu::test::CannedReply{status, body, "application/json"});
        m_server.enqueue("POST", "/products/search",
                         porlu::test::CannedReply{
                             200,
                             porlu::test::productPage({porlu::test::ProductWire(5001), porlu::test::ProductWire(5002)}),
                             "application/json"});
        // openStore returns here too, because a failed product load also ends the loading state.
        UserStorePage *page = openStore(u"/store/1002"_qs);
        QVERIFY(page);
        auto *tab = page->findChild<StoreProductsTab *>();
        QVERIFY(tab);
        QTRY_COMPARE(tab->load().state(), porlu::core::LoadState::error);
        // An empty store and a failed load must not be mixed up: the empty view may not exist next
        // to the error.
        QVERIFY(!tab->findChild<QWidget *>(u"storeProductsEmpty"_qs));
        auto *retry = tab->findChild<QPushButton *>(u"storeProductsRetryButton"_qs);
        QVERIFY(retry);
        // Still one search: the failure is not repeated by itself, only the click below sends the
        // second.
        QCOMPARE(porlu::test::storeSearches(m_server).size(), qsizetype(1));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(tab->load().state(), porlu::core::LoadState::content);
        QCOMPARE(porlu::test::storeSearches(m_server).size(), qsizetype(2));
    }

    // Across 650 or 1100 the products load again with the new page size; the store does not.
    void aResizeAcrossABandReloadsTheProductsOnly()
    {
        // A width of 900 lies between the two limits, so the first search asks for 16 products.
        QVERIFY(m_pages.setUp(m_server, std::nullopt, QSize(900, 800)));
        UserStorePage *page = openStore(u"/store/1002"_qs);
        QVERIFY(page);
        // Lists the size of each search in the order sent. Comparing the whole list catches a
        // superfluous load as an additional number, not just a wrong last one.
        const auto sizes = [this] {
            QList<qint64> asked;
            for (const auto &request : porlu::test::storeSearches(m_server))
                asked << porlu::test::bodyOf(request)["size"].get<qint64>();
            return asked;
        };
        QCOMPARE(sizes(), QList<qint64>({16}));

        // 1050 stays in the band of the first load and must add nothing; 1200 crosses 1100 and
        // asks for 24.
        m_pages.view->resize(1050, 800); // still 650 to 1100
        m_pages.view->resize(1200, 800);
        QTRY_COMPARE(sizes(), QList<qint64>({16, 24}));
        // 1400 is in the same band as 1200. 600 then skips the middle band, so the next size is
        // 10, with no 16 in between.
        m_pages.view->resize(1400, 800); // still from 1100
        m_pages.view->resize(600, 800);
        QTRY_COMPARE(sizes(), QList<qint64>({16, 24, 10}));
        QCOMPARE(page->viewModel().pageSize(), 10);
        // The one store request is from opening the page; the three product loads reuse its
        // result.
        QCOMPARE(requestsTo(m_server, kUserStorePageStorePath).size(), qsizetype(1));
    }

    // A store load started while an earlier one runs has the last word, whichever answer comes last.
    void theNewestStoreLoadWins()
    {
        // The first store request gets a held answer with the old name, the second gets the new
        // name at once, so the answers arrive in the reverse order of their requests.
        QVERIFY(m_pages.setUp(m_server, std::nullopt));
        m_server.on("GET", kUserStorePageStorePath,
                    porlu::test::heldJson(porlu::test::wire(porlu::test::storeWire({{"name", "Old name"}}))));
        m_server.enqueue("GET", kUserStorePageStorePath,
                         porlu::test::CannedReply{200,
                                                  porlu::test::wire(porlu::test::storeWire({{"name", "New name"}})),
                                                  "application/json"});
        m_pages.open(u"/store/1002"_qs);
        UserStorePage *page = nullptr;
        QTRY_VERIFY(page = m_pages.page<UserStorePage>());
        // The first request must have reached the server before the second load starts. Otherwise
        // the second could be given the held answer and the two names would change places.
        QVERIFY(m_server.waitForHeldReplies(1));
        // Started without waiting for its end, as the test has to keep running while the first
        // load is still open.
        startDetached(page->viewModel().loadStoreData(), u"second store load"_qs);
        QTRY_VERIFY(page->scrollArea());
        QCOMPARE(page->flexibleSpace()->nameLabel()->text(), u"New name"_qs);
        // Set up before the release, so the delivery it is meant to count cannot slip by.
        porlu::test::DeliveredReplies delivered(kUserStorePageStorePath);
        m_server.releaseHeldReplies();
        // Only now has the late answer come in. Checking the name earlier would prove nothing, as
        // the old name could still arrive.
        QTRY_COMPARE(delivered.count(), 1);
        QCOMPARE(page->viewModel().store()->name, std::optional<QString>(u"New name"_qs));
        QCOMPARE(page->flexibleSpace()->nameLabel()->text(), u"New name"_qs);
        // The product search follows the applied store a turn later, on a loaded machine more.
        QTRY_COMPARE(porlu::test::storeSearches(m_server).size(), qsizetype(1));
    }

    // A page closed while its store is on the way takes the late answer without touching anything.
    void aPageClosedMidLoadIgnoresTheAnswer()
    {
        // The answer is held, so the page can be closed while its request is open.
        QVERIFY(m_pages.setUp(m_server, std::nullopt));
        m_server.on("GET", kUserStorePageStorePath, porlu::test::heldJson(porlu::test::wire(porlu::test::storeWire())));
        m_pages.open(u"/store/1002"_qs);
        // A QPointer becomes null when its object is destroyed, so the wait below can see the page
        // go; a plain pointer would keep pointing at freed memory.
        QPointer<UserStorePage> page;
        QTRY_VERIFY(page = m_pages.page<UserStorePage>());
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(runTask(router().replaceAll(userStorePageHomeStack())).ok());
        QTRY_VERIFY(!page);
        // Released only after the page is destroyed, so that the answer finds the load without its
        // page.
        m_server.releaseHeldReplies();
        QTRY_COMPARE(m_server.heldReplies(), 0);
        QVERIFY(!m_pages.toast());
        QCOMPARE(currentPath(), u"/home"_qs);
        // Opened again, the store loads once: the closed page's answer started no product load.
        m_server.onJson("GET", kUserStorePageStorePath, porlu::test::wire(porlu::test::storeWire()));
        QVERIFY(openStore(u"/store/1002"_qs));
        // The request log was not cleared in between, so this one search covers both openings; one
        // started for the closed page would make it two.
        QCOMPARE(porlu::test::storeSearches(m_server).size(), qsizetype(1));
    }

    // Starts with a store whose cover and open flag are null, checks the header, the share data
    // and the details, then scrolls to the end and measures the collapsed bar.
    void theHeaderShowsTheStoreAndCollapses()
    {
        m_server.onJson("GET", kUserStorePageStorePath,
                        porlu::test::wire(porlu::test::storeWire({{"coverImageUrl", nullptr}, {"isActive", nullptr}})));
        QVERIFY(m_pages.setUp(m_server, std::nullopt, QSize(900, 700)));
        UserStorePage *page = openStore(u"/store/1002"_qs);
        QVERIFY(page);
        StoreFlexibleSpace *header = page->flexibleSpace();
        QCOMPARE(header->nameLabel()->text(), u"木木選物 Mumu Select"_qs);
        // Plain text keeps characters such as < in a store's name as typed, instead of letting the
        // label read them as markup.
        QCOMPARE(header->nameLabel()->textFormat(), Qt::PlainText);
        // No cover: the name in the theme's text colour, and no open flag means paused.
        QVERIFY(!header->hasCover());
        QVERIFY(!header->nameLabel()->graphicsEffect());
        QCOMPARE(header->statusLabel()->text(), catalog().pausedBusiness());
        // What is shared comes from the loaded store: its name, its id 1002 and the rating already
        // formatted as text.
        QCOMPARE(page->shareButton()->options().title, u"木木選物 Mumu Select"_qs);
        QCOMPARE(page->shareButton()->options().id, qint64(1002));
        QCOMPARE(page->shareButton()->options().ratingText, std::optional<QString>(u"4.8"_qs));
        QCOMPARE(page->backButton()->accessibleName(), catalog().previousPage());
        // Tab 0 is the products and tab 2 the posts; index 1, between them, is the categories tab
        // that another case selects.
        QCOMPARE(page->tabBar()->tabText(0), catalog().productsLabel());
        QCOMPARE(page->tabBar()->tabText(2), catalog().postsLabel());
        StoreStatsCard *stats = page->statsCard();
        QCOMPARE(stats->findChild<QLabel *>(u"storeStatValue_rating"_qs)->text(), u"4.8"_qs);
        QCOMPARE(stats->findChild<QLabel *>(u"storeStatValue_replyRate"_qs)->text(), u"98%"_qs);
        // Label and value share one text, joined by a full-width colon.
        QCOMPARE(stats->findChild<QLabel *>(u"storeDetail_phone"_qs)->text(),
                 catalog().storePhone() + u"：02-2700-0000"_qs);
        // A detail without a value gets no label at all, rather than one with an empty value.
        QVERIFY(!stats->findChild<QLabel *>(u"storeDetail_email"_qs));
        QCOMPARE(stats->findChild<QLabel *>(u"storeDetail_ratingCount"_qs)->text(),
                 catalog().ratingCount() + u"：212"_qs);

        // Scrolled to its end, the bar has collapsed to 56 and the tabs sit right below it.
        CollapsingHeaderScrollArea *scroll = page->scrollArea();
        QCOMPARE(scroll->appBar()->currentHeight(), CollapsingAppBar::kExpandedHeight);
        // Moving the scroll bar changes the bar's height within the same call, so the comparisons
        // below need no waiting.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCOMPARE(scroll->appBar()->currentHeight(), CollapsingAppBar::kCollapsedHeight);
        QCOMPARE(page->tabBar()->mapTo(scroll->viewport(), QPoint(0, 0)).y(), CollapsingAppBar::kCollapsedHeight);
    }

    // The page scrolls as one: its only vertical scroll bar is the page's, a wheel over the products turns
    // it, the header shrinks as it goes, the tabs pin under the collapsed bar and the last card comes into view.
    void theStorePageScrollsAsOne_data()
    {
        // The height decides how much of the page is in view and how far it can scroll; the rules
        // below have to hold for both.
        QTest::addColumn<int>("height");
        QTest::newRow("a short window") << 640;
        QTest::newRow("a tall window") << 900;
    }
    void theStorePageScrollsAsOne()
    {
        QFETCH(int, height);
        // Sixteen products are a full page at a width of 1000. They get the ids 5001 to 5016,
        // which lets the last card be found by its number further down.
        QList<Json> products;
        for (int i = 0; i < 16; ++i)
            products << porlu::test::ProductWire(5001 + i);
        m_server.onJson("POST", "/products/search", porlu::test::productPage(products, 16));
        QVERIFY(m_pages.setUp(m_server, std::nullopt, QSize(1000, height)));
        UserStorePage *page = openStore(u"/store/1002"_qs);
        QVERIFY(page);
        QTRY_COMPARE(page->productsTab()->load().state(), porlu::core::LoadState::content);
        CollapsingHeaderScrollArea *scroll = page->scrollArea();
        QScrollBar *bar = scroll->verticalScrollBar();
        // The range grows only when the cards have been laid out, so it is awaited. Until then the
        // end of the range is not the end of the page.
        QTRY_VERIFY(bar->maximum() > 1000);

        // Collects the vertical bars that would show within the page. isVisibleTo judges by the
        // widgets up to the page and leaves out whether the window itself is on screen.
        const auto verticalBars = [page] {
            QList<QScrollBar *> shown;
            for (QScrollBar *each : page->findChildren<QScrollBar *>()) {
                if (each->orientation() == Qt::Vertical && each->isVisibleTo(page))
                    shown << each;
            }
            return shown;
        };
        QCOMPARE(verticalBars(), QList<QScrollBar *>({bar}));
        // Walks from the products tab up to the page: the page's own scroll area is the only one
        // allowed on the way, as another would take the wheel for itself.
        for (QWidget *up = page->productsTab(); up && up != page; up = up->parentWidget())
            QVERIFY(!qobject_cast<QAbstractScrollArea *>(up) || up == scroll);

        // A wheel over a product card turns the page's view and the header shrinks with it.
        auto *card = page->productsTab()->findChild<UIProductCard *>();
        QVERIFY(card);
        QCOMPARE(scroll->appBar()->currentHeight(), CollapsingAppBar::kExpandedHeight);
        // A delta of -120 is one notch of a common mouse wheel, turned downwards.
        QVERIFY(turnWheel(card, card->rect().center(), QPoint(0, -120)));
        QVERIFY(bar->value() > 0);
        // The header gives up one pixel of height per pixel scrolled until it reaches its
        // collapsed height.
        QCOMPARE(scroll->appBar()->currentHeight(), CollapsingAppBar::kExpandedHeight - bar->value());

        // Traced with a number: at 100 the header is 100 lower than expanded and not yet
        // collapsed, so the tabs still lie below it with something in between.
        bar->setValue(100);
        QCOMPARE(scroll->appBar()->currentHeight(), CollapsingAppBar::kExpandedHeight - 100);
        const int tabsAt = page->tabBar()->mapTo(scroll->viewport(), QPoint(0, 0)).y();
        QVERIFY(tabsAt > scroll->appBar()->currentHeight());

        // At the end the tabs stay under the collapsed bar and the last card shows whole in the view.
        bar->setValue(bar->maximum());
        QCOMPARE(scroll->appBar()->currentHeight(), CollapsingAppBar::kCollapsedHeight);
        QCOMPARE(page->tabBar()->mapTo(scroll->viewport(), QPoint(0, 0)).y(), CollapsingAppBar::kCollapsedHeight);
        // 5016 is 5001 + 15, the last of the sixteen.
        auto *last = page->productsTab()->findChild<UIProductCard *>(u"productItem_5016"_qs);
        QVERIFY(last);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"store_renders"_qs);
        QDir().mkpath(out);
        // The height is part of the file name, so the two rows do not overwrite each other's
        // picture.
        QVERIFY(page->grab().save(QDir(out).filePath(u"user_store_scrolled_%1.png"_qs.arg(height))));
        // The card's rectangle in the viewport's coordinates; contains() asks for the whole card,
        // so one cut off at the bottom fails and its top and bottom are printed.
        const QRect lastInView(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
        QVERIFY2(scroll->viewport()->rect().contains(lastInView),
                 qPrintable(u"the last card at %1,%2"_qs.arg(lastInView.top()).arg(lastInView.bottom())));
        QCOMPARE(verticalBars(), QList<QScrollBar *>({bar}));
    }

    // Another tab is as long as itself: the categories tab takes no room of the products.
    void theCategoriesTabIsAsLongAsItsGrid()
    {
        // A long products tab comes first, so that a page sized by its longest tab would be
        // noticed after the switch.
        QList<Json> products;
        for (int i = 0; i < 16; ++i)
            products << porlu::test::ProductWire(5001 + i);
        m_server.onJson("POST", "/products/search", porlu::test::productPage(products, 16));
        QVERIFY(m_pages.setUp(m_server, std::nullopt, QSize(1000, 800)));
        UserStorePage *page = openStore(u"/store/1002"_qs);
        QVERIFY(page);
        QTRY_COMPARE(page->productsTab()->load().state(), porlu::core::LoadState::content);
        CollapsingHeaderScrollArea *scroll = page->scrollArea();
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 1000);
        // Switching to index 1 has to shorten the page: the range was above 1000 with the products
        // and must fall below it.
        page->tabBar()->setCurrentIndex(1);
        auto *categories = page->findChild<StoreCategoriesTab *>();
        QVERIFY(categories->isVisible());
        QVERIFY(!page->productsTab()->isVisible());
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() < 1000);
        // The tab's height is just what its grid needs at the given width, with neither a gap nor
        // a cut-off row.
        QCOMPARE(categories->height(), categories->heightForWidth(categories->width()));
        const auto last = categories->cell(ProductCategories::categoryNames().last());
        QVERIFY(last->isVisible());
    }

    // 600 lies below the lower limit of 650 and 1280 above the upper one of 1100, so the four rows
    // show the two outer layouts in each theme.
    void rendersNarrowAndWideInBothThemes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        for (const int width : {600, 1280}) {
            QTest::newRow(qPrintable(u"%1 light"_qs.arg(width))) << width << false;
            QTest::newRow(qPrintable(u"%1 dark"_qs.arg(width))) << width << true;
        }
    }
    void rendersNarrowAndWideInBothThemes()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme belong to the whole application and are set before setUp, so the page
        // is built with them.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        QList<Json> products;
        for (int i = 0; i < 6; ++i)
            products << porlu::test::ProductWire(5001 + i)
                            .title("手沖咖啡壺 Kettle " + std::to_string(i + 1))
                            .with({{"rating", 4.5}, {"reviewCount", 12 + i}});
        m_server.onJson("POST", "/products/search", porlu::test::productPage(products, 16));
        QVERIFY(m_pages.setUp(m_server, 1001, QSize(width, 900)));
        UserStorePage *page = openStore(u"/store/1002"_qs);
        QVERIFY(page);
        QCOMPARE(kitIsDark(page), dark);
        // Gives pending layout and paint events a moment before the picture is taken.
        QTest::qWait(50);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"store_renders"_qs);
        QDir().mkpath(out);
        const QImage image = m_pages.view->grab().toImage();
        QVERIFY(
            image.save(QDir(out).filePath(u"user_store_%1_%2.png"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs))));
        // Samples one pixel in the middle, 4 above the bottom edge, where the page's ground is
        // expected: a lightness under 128 of 255 counts as dark and must agree with the row.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 4).lightness() < 128, dark);
        // Puts the application's style sheet and palette back, as both would otherwise carry over
        // into the next case.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in
// this .cpp and not in a header.
QTEST_MAIN(UserStorePageTest)
#include "tst_user_store_page.moc"
