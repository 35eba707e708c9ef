// The buyer's orders tab offscreen against the fake marketplace server: the requests of its six tabs,
// window-sized pages, paging and its end, the empty state and error panel, format failures, an expired
// session, live order events, cancel and confirm receipt, a refresh that supersedes an older load, the
// order card's buttons and texts, and renders in light and dark.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "orders_tab_test_support.h"
#include "orders_test_support.h"
#include "sse_test_support.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/chat/quick_message_store.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_tab_bar.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/utils/error_display_helper.h"
#include "features/orders/orders_feature.h"
#include "features/orders/presentation/orders_tab_page.h"
#include "features/orders/presentation/widgets/order_card_widget.h"
#include "features/orders/presentation/widgets/order_dialogs.h"
#include "features/orders/presentation/widgets/orders_tab_content.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/config/app_settings.h"

#include "localizations_scope.h"
#include "test_paths.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Json;
using porlu::test::orderPage;
using porlu::test::OrderWire;
using porlu::test::bodyOf;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// Search endpoint used by the page's tabs. The same constant installs canned answers and filters
// the recorded requests, so both sides of a test speak of one path.
const QByteArray kOrdersTabPageSearch = "/orders/buyer/search";

// Ids count up from `first`: ordersTabOrders(24, 101) gives A101 to A124, and the defaults start
// at A1. Two calls with the same `first` give the same ids, which the duplicate-page test relies
// on. A count of 0 gives an empty list.
QList<Json> ordersTabOrders(int count, int first = 1, porlu::test::WireKeys keys = {})
{
    QList<Json> list;
    for (int i = 0; i < count; ++i)
        list << OrderWire("A" + std::to_string(first + i)).with(keys).json();
    return list;
}

// Takes the body as it stands, so tests also pass it an empty body or an HTML page. With `held`
// set, the server keeps the answer back until releaseHeldReplies(), which lets a test act while
// the request is still open.
porlu::test::CannedReply jsonReply(QByteArray body, int status = 200, bool held = false)
{
    porlu::test::CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.held = held;
    return reply;
}

// Gives the status filter of a search body in the order it was sent. A missing, null or non-array
// filter gives an empty list, so "no filter" and "empty filter" compare alike.
QStringList statusesOf(const Json &body)
{
    QStringList statuses;
    // contains() has to come first: operator[] on a const Json may not be used with a key that is
    // absent.
    if (body.contains("status") && body["status"].is_array())
        for (const Json &s : body["status"])
            statuses << QString::fromStdString(s.get<std::string>());
    return statuses;
}

// The coroutine frame keeps the pointer, not the router, so the router has to outlive the push.
QCoro::Task<> pushOrders(AppRouter *router)
{
    co_await router->pushPath(u"/orders"_qs);
}

} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around each test and each data row.
// A test sets the server's answers, opens the page through openPage(), drives its widgets, and
// checks three places: the requests the server recorded, the view model's tab state and the
// widgets found by object name. Members are destroyed in reverse order of declaration, so the
// server outlives the page and the stream that talk to it.
class OrdersTabPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Signs the buyer in against m_server and fills the service locator; router() and the
    // preferences are read from there, so they are good only between setUp() and tearDown().
    porlu::test::AuthHarness m_auth;
    // ErrorDisplayHelper is given a bare pointer to this in init() and gets null again in
    // cleanup().
    AppToastErrorPresenter m_presenter;
    // Null until openPage() and again after a reset; waitIdle() and toastText() allow for that,
    // card() needs an open page.
    std::unique_ptr<OrdersTabPage> m_page;
    // Built only by the tests that push live events. The page receives the bare pointer of its
    // `sse`, so the page has to go first.
    porlu::test::TestStream m_stream;

    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    // Filters the server's record anew at each call, so QTRY_COMPARE on its size sees requests as
    // they arrive. The count starts from the last clearRequests() and includes searches whose
    // answer is still held.
    QList<porlu::test::RecordedRequest> searches() const { return requestsTo(m_server, kOrdersTabPageSearch); }

    // Opens a fresh page and lets go of any earlier one, which is destroyed after the new one is
    // constructed. The width matters: it decides the page size asked for, 24 orders at 1100 pixels
    // and 16 at 1099. Without `events` the page gets no live event source.
    OrdersTabPage *openPage(int width = 1200, SseService *events = nullptr)
    {
        m_page = std::make_unique<OrdersTabPage>(router(), porlu::test::ordersTabServices(events));
        m_page->resize(width, 900);
        m_page->show();
        // A null result makes the caller's QVERIFY(openPage()) fail at once, before it can touch a
        // page that has not been exposed.
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // Waits until the tab is not loading. A tab that has not begun to load passes immediately, so
    // callers that expect a load first wait for its search to show up at the server and then call
    // this.
    bool waitIdle(int tab)
    {
        return porlu::test::waitFor([&] { return m_page && !m_page->viewModel().tab(tab).isLoading; });
    }

    // Empty when there is no page or no toast on it, so a QTRY_COMPARE can poll it from before the
    // toast appears.
    QString toastText() const
    {
        AppToastWidget *toast = m_page ? AppToast::current(m_page.get()) : nullptr;
        return toast ? toast->message() : QString();
    }

    // Cards are named by tab and order id, as in orderCard_1_A1, because one order can have a card
    // in several tabs. The result is null while the list has not built that row, hence the
    // QTRY_VERIFY around most first lookups.
    OrderCardWidget *card(int tab, const QString &id) const
    {
        return m_page->findChild<OrderCardWidget *>(u"orderCard_"_qs + QString::number(tab) + u'_' + id);
    }

    // The sign-in's answer alone, for tests that queue their own searches.
    void onlySignIn()
    {
        // Clearing removes the standing search answer set by init() along with the sign-in's, so
        // the latter has to be put back.
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER"})");
    }

private Q_SLOTS:
    // The server must listen before its base URL is handed to the settings. Test mode moves Qt's
    // standard paths away from the user's own files, and the locale is fixed to English because
    // many checks compare literal English texts.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Brings every test to the same start: a signed-in buyer, the home route alone on the stack,
    // and a standing answer of two orders, A1 and A2, marked as the last page. Replies are
    // installed before the harness is set up, because signing in may already ask for them.
    void init()
    {
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER"})");
        m_server.onJson("POST", kOrdersTabPageSearch, orderPage(ordersTabOrders(2), true));
        // The token, the /auth/me answer and the stored user id all name user 7; the searches are
        // later checked for buyerId 7.
        QHash<QString, QString> secrets{{u"auth_token"_qs, porlu::test::makeJwt(7)}};
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(runTask(ServiceLocator::instance().get<UserPreferences>().setUserId(7)).ok());
        ErrorDisplayHelper::setPresenter(&m_presenter);
        ErrorDisplayHelper::clearRecentMessages();
        // Replaces whatever stack an earlier test left and puts a home route below the pages that
        // tests push, so that maybePop() has somewhere to return to.
        QList<PageRouteInfo> home;
        home.append(UserHomeRoute());
        QVERIFY(runTask(router().replaceAll(home)).ok());
        // Drops the requests made while setting up, so that each test counts from zero.
        m_server.clearRequests();
    }

    // Runs after a failed test too, so it must cope with a test that stopped halfway. Held replies
    // are released first so that no request stays open, then the page goes before the stream whose
    // service it points to. The presenter is unhooked before the sign-in services are taken down.
    void cleanup()
    {
        m_server.releaseHeldReplies();
        m_page.reset();
        m_stream.release();
        ErrorDisplayHelper::setPresenter(nullptr);
        m_auth.tearDown();
    }

    // 1100 and 1099 sit on either side of a width limit: one pixel less drops the page size from
    // 24 to 16. The 649 row covers the smallest size, 10.
    void openingAsksForTheSecondTab_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("size");
        QTest::newRow("1100 wide") << 1100 << 24;
        QTest::newRow("1099 wide") << 1099 << 16;
        QTest::newRow("649 wide") << 649 << 10;
    }

    // The page opens on tab 1, not on tab 0, and loads that tab alone: one search for page 0 of
    // the orders pending shipment.
    void openingAsksForTheSecondTab()
    {
        QFETCH(int, width);
        QFETCH(int, size);
        QVERIFY(openPage(width));
        QCOMPARE(m_page->tabBar()->currentIndex(), 1);
        QCOMPARE(m_page->tabBar()->count(), 6);
        // Waits for two requests in all, of which the next line allows just one to be a search.
        QVERIFY(m_server.waitForRequests(2));
        QTRY_COMPARE(searches().size(), 1);
        const Json body = bodyOf(searches().first());
        QCOMPARE(body["page"].get<int>(), 0);
        QCOMPARE(body["size"].get<int>(), size);
        QCOMPARE(body["buyerId"].get<qint64>(), 7);
        QCOMPARE(statusesOf(body), QStringList{u"PENDING_SHIPMENT"_qs});
        // Unused filters may be left out or sent as null; both pass. The contains() test again
        // guards the const operator[].
        for (const char *key : {"sortBy", "sortDirection", "keyword", "sellerId"})
            QVERIFY(!body.contains(key) || body[key].is_null());
        QTRY_VERIFY(card(1, u"A1"_qs));
        // Tab 0 has not been asked for yet and shows the empty state, so "empty" here does not
        // mean that the server answered with no orders.
        QCOMPARE(m_page->tabContent(0)->shown(), LoadState::empty);
    }

    // The tab bar has the kit's look: roomy tabs, the current one marked by a line of the primary colour.
    void theTabBarHasTheKitLook()
    {
        QVERIFY(openPage(1100));
        QTabBar *bar = m_page->tabBar();
        // An unshown bar styled by the kit's own function supplies the expected style sheet, so a
        // change of the kit's look does not break this check.
        QTabBar probe;
        styleKitTabBar(&probe);
        QCOMPARE(bar->styleSheet(), probe.styleSheet());
        QVERIFY(!bar->drawBase());
        QTRY_VERIFY(bar->isVisible() && bar->height() > 0);
        // At least 24 pixels of height beyond the font's own, whatever font the platform picks.
        QVERIFY(bar->tabRect(0).height() >= bar->fontMetrics().height() + 24);
        const QImage image = bar->grab().toImage();
        const QColor primary = kitScheme(bar).primary;
        // Reads one pixel in the middle of the tab, one row above its last. QRect::bottom() is the
        // last row inside the rectangle, so a tab of 40 rows starting at 0 has bottom 39 and is
        // read at row 38.
        const auto underline = [&](int index) {
            const QRect tab = bar->tabRect(index);
            return image.pixelColor(tab.center().x(), tab.bottom() - 1);
        };
        // Adds up the differences of red, green and blue: 10, 10 and 9 make 29 and still match,
        // 10, 10 and 10 make 30 and do not. The slack absorbs small blending differences.
        const auto near = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
        };
        QVERIFY2(near(underline(bar->currentIndex()), primary), qPrintable(underline(bar->currentIndex()).name()));
        // Tab 0 is not the current one, so its lower edge must not carry the line; without this a
        // bar that is primary all over would pass.
        QVERIFY(!near(underline(0), primary));
    }

    // Tab 1 has no row because opening the page already covers its filter. The "all" tab expects
    // an empty list, meaning no status filter at all.
    void tabsSendTheirStatuses_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("statuses");
        QTest::newRow("all") << 0 << QStringList();
        QTest::newRow("pending receipt") << 2 << QStringList{u"SHIPPED"_qs};
        QTest::newRow("completed") << 3 << QStringList{u"DELIVERY_COMPLETED"_qs};
        QTest::newRow("after-sales") << 4
                                     << QStringList{u"RETURN_REQUESTED"_qs,
                                                    u"RETURN_REJECTED"_qs,
                                                    u"RETURN_APPROVED"_qs,
                                                    u"RETURN_SHIPPED_BY_BUYER"_qs,
                                                    u"RETURN_SHIPPING_DELAYED"_qs,
                                                    u"RETURN_RECEIVED"_qs,
                                                    u"REFUND_NO_RETURN_OFFERED"_qs,
                                                    u"REFUND_NO_RETURN_PARTIAL_OFFERED"_qs,
                                                    u"REFUNDED"_qs,
                                                    u"DISPUTE_OPENED"_qs,
                                                    u"DISPUTE_RESPONDED"_qs,
                                                    u"DISPUTE_RESOLVED"_qs};
        QTest::newRow("cancelled") << 5 << QStringList{u"CANCELLED_BY_BUYER"_qs};
    }

    // The opening search of tab 1 has to finish first; then the second search can only come from
    // selectTab(), and last() is the one to inspect.
    void tabsSendTheirStatuses()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, statuses);
        QVERIFY(openPage());
        QTRY_COMPARE(searches().size(), 1);
        QVERIFY(waitIdle(1));
        m_page->selectTab(tab);
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(statusesOf(bodyOf(searches().last())), statuses);
        QCOMPARE(bodyOf(searches().last())["page"].get<int>(), 0);
    }

    // A received order reads as delivered on the Completed tab, which asks for that status alone, and its
    // card never offers confirm receipt again.
    void theCompletedTabListsReceivedOrders_data()
    {
        QTest::addColumn<QString>("carrier"); // empty: none
        QTest::addColumn<bool>("reviewed");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("courier, not rated") << u"HCT"_qs << false << QStringList{u"orderCardRateButton"_qs};
        QTest::newRow("courier, rated") << u"HCT"_qs << true << QStringList{u"orderCardContactSellerButton"_qs};
        QTest::newRow("platform delivery, not rated")
            << u"PLATFORM_DELIVERY"_qs << false << QStringList{u"orderCardRateButton"_qs};
        QTest::newRow("store pickup, rated") << QString() << true << QStringList{u"orderCardContactSellerButton"_qs};
    }

    // The server gives the same order D1 to every search, so tab 1 lists it as well. The lookup by
    // tab number makes sure that the card checked is the one on tab 3.
    void theCompletedTabListsReceivedOrders()
    {
        QFETCH(QString, carrier);
        QFETCH(bool, reviewed);
        QFETCH(QStringList, buttons);
        Json received = OrderWire("D1").status("DELIVERY_COMPLETED");
        if (!carrier.isEmpty())
            received["shippingCompany"] = carrier.toStdString();
        // A review time is all that marks an order as rated; it turns the card's Rate button into
        // Contact seller.
        if (reviewed)
            received["reviewedAt"] = "2026-01-22T10:00:00Z";
        onlySignIn();
        m_server.onJson("POST", kOrdersTabPageSearch, orderPage({received}, true));
        QVERIFY(openPage());
        QTRY_COMPARE(searches().size(), 1);
        QVERIFY(waitIdle(1));
        m_page->selectTab(3);
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(statusesOf(bodyOf(searches().last())), QStringList{u"DELIVERY_COMPLETED"_qs});
        QTRY_VERIFY(card(3, u"D1"_qs));
        OrderCardWidget *shown = card(3, u"D1"_qs);
        QCOMPARE(shown->findChild<QLabel *>(u"orderStatusBadge"_qs)->text(), porlu::l10n::catalogue().orderDelivered());
        // Collects every button on the card, so the comparison fails on an extra button as well as
        // on a missing one.
        QStringList names;
        for (QPushButton *button : shown->findChildren<QPushButton *>())
            names << button->objectName();
        QCOMPARE(names, buttons);
        QVERIFY(!shown->findChild<QPushButton *>(u"orderCardConfirmReceiptButton"_qs));
    }

    // Width 1100 asks for 24 orders. When the answer does not say whether it is the last page, a
    // full page means more: 24 of 24 goes on, 23 of 24 ends. When it does say, that wins over the
    // count: 24 orders with last set end the paging, and 2 orders with last false keep it open.
    void pagingFollowsTheAnswer_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("last"); // -1: absent
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("24 of 24 without last") << 24 << -1 << true;
        QTest::newRow("23 of 24 without last") << 23 << -1 << false;
        QTest::newRow("24 with last") << 24 << 1 << false;
        QTest::newRow("2 with last false") << 2 << 0 << true;
    }

    void pagingFollowsTheAnswer()
    {
        QFETCH(int, count);
        QFETCH(int, last);
        QFETCH(bool, hasMore);
        // The column's -1 becomes an empty optional, so the answer carries no statement about
        // being last; 0 and 1 become false and true.
        m_server.onJson(
            "POST", kOrdersTabPageSearch,
            orderPage(ordersTabOrders(count), last < 0 ? std::optional<bool>() : std::optional<bool>(last == 1)));
        QVERIFY(openPage(1100));
        QTRY_COMPARE(searches().size(), 1);
        QVERIFY(waitIdle(1));
        QTRY_COMPARE(m_page->viewModel().tab(1).orders.size(), count);
        QCOMPARE(m_page->viewModel().tab(1).hasMore, hasMore);
        // After page 0 has arrived the counter stands at 1, the page that the next load will ask
        // for.
        QCOMPARE(m_page->viewModel().tab(1).page, 1);
    }

    // Back from a detail at another window width, every card of the list has one width again: 920 and centred on a
    // wide list, the list's width on a narrow one, however wide the list was when the card was built.
    void cardsShareOneWidthAfterComingBack_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("wide, then narrow") << 1200 << 800;
        QTest::newRow("narrow, then wide") << 800 << 1200;
        QTest::newRow("wide again") << 1200 << 1300;
    }

    void cardsShareOneWidthAfterComingBack()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        // Four orders marked as the last page keep the list's content fixed, so that the width is
        // the one thing that changes.
        m_server.onJson("POST", kOrdersTabPageSearch, orderPage(ordersTabOrders(4), true));
        QVERIFY(openPage(before));
        QVERIFY(waitIdle(1));
        QTRY_VERIFY(card(1, u"A1"_qs) && card(1, u"A1"_qs)->isVisible());
        // Away behind a detail page, the window changes its width; then the list shows again.
        m_page->hide();
        m_page->resize(after, 900);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        // Gathers the distinct widths of the visible cards; one entry means that they all agree.
        // Hidden cards are left out because they need not have been laid out at the new width.
        const auto widths = [this] {
            QSet<int> seen;
            for (OrderCardWidget *shown : m_page->findChildren<OrderCardWidget *>())
                if (shown->isVisible())
                    seen.insert(shown->width());
            return seen;
        };
        // Polled, since the rows are laid out again some time after the window is exposed.
        QTRY_COMPARE(widths().size(), 1);
        const int width = *widths().begin();
        if (after >= OrdersTabContent::kWideListWidth)
            QCOMPARE(width, OrdersTabContent::kMaxRowWidth);
        else
            QVERIFY(width < OrdersTabContent::kMaxRowWidth);
    }

    // Both queued pages hold A1 to A24 and neither says whether it is the last. The first is a
    // full page of 24, so the tab expects more; the second adds no new id, and that alone has to
    // end the paging, or the list would go on asking at its end.
    void loadMoreAsksTheNextPageAndDuplicatesEndIt()
    {
        onlySignIn();
        m_server.enqueue("POST", kOrdersTabPageSearch, jsonReply(orderPage(ordersTabOrders(24))));
        m_server.enqueue("POST", kOrdersTabPageSearch, jsonReply(orderPage(ordersTabOrders(24))));
        QVERIFY(openPage(1100));
        QTRY_COMPARE(m_page->viewModel().tab(1).orders.size(), 24);
        QVERIFY(waitIdle(1));
        LazyListView *list = m_page->tabContent(1)->listView();
        QVERIFY(list);
        // The list must be longer than the 200 pixel trigger zone, or the positions set below
        // would not lie on either side of it.
        QVERIFY(list->maxScrollOffset() > 200);
        // Short of the last 200 pixels nothing is asked.
        list->setScrollOffset(list->maxScrollOffset() - 400);
        // A request that should not happen cannot be waited for. Crossing the barrier first means
        // that a search set off by the scroll would have reached the server before the count is
        // read.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(searches().size(), 1);
        // 150 pixels from the end lies inside the 200 pixel zone, where 400 did not, so this
        // scroll asks for page 1.
        list->setScrollOffset(list->maxScrollOffset() - 150);
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(bodyOf(searches().last())["page"].get<int>(), 1);
        QVERIFY(waitIdle(1));
        // The second page held only orders already shown: the paging ends although it reported more.
        QCOMPARE(m_page->viewModel().tab(1).orders.size(), 24);
        QVERIFY(!m_page->viewModel().tab(1).hasMore);
        QTRY_VERIFY(m_page->findChild<FrontstageListEndState *>(u"ordersEndState_1"_qs));
        // Live rows stay near the viewport, not the whole list.
        QVERIFY(list->liveRowCount() < 24);
    }

    // The same answer without content is read in two ways: the after-sales tab takes it as no
    // orders, the pending receipt tab as a failed load.
    void noAnswer_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("shown");
        QTest::newRow("after-sales: the empty state") << 4 << static_cast<int>(LoadState::empty);
        QTest::newRow("pending receipt: the error panel") << 2 << static_cast<int>(LoadState::error);
    }

    void noAnswer()
    {
        QFETCH(int, tab);
        QFETCH(int, shown);
        QVERIFY(openPage());
        QTRY_COMPARE(searches().size(), 1);
        QVERIFY(waitIdle(1));
        // Replaces the standing answer only after tab 1 has loaded, so that the empty 204 meets
        // the tab under test and not the opening search.
        m_server.on("POST", kOrdersTabPageSearch, jsonReply({}, 204));
        m_page->selectTab(tab);
        QTRY_COMPARE(searches().size(), 2);
        QVERIFY(waitIdle(tab));
        QTRY_COMPARE(static_cast<int>(m_page->tabContent(tab)->shown()), shown);
        if (tab == 2) {
            QCOMPARE(m_page->viewModel().tab(2).error.value_or(QString()), u"Cannot load order data"_qs);
            // The retry button reloads the tab.
            auto *retry = m_page->findChild<QPushButton *>(u"ordersRetryButton_2"_qs);
            QVERIFY(retry);
            QTest::mouseClick(retry, Qt::LeftButton);
            QTRY_COMPARE(searches().size(), 3);
        } else {
            // The empty state must come without a stored error, or the tab would count as failed.
            QVERIFY(!m_page->viewModel().tab(4).error);
        }
    }

    // Two kinds of failure are told apart. A 200 whose body cannot be read as a page of orders
    // gives the fixed format text; a 500 gives the message found in its body.
    void failuresShowTheirText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        const QString format = u"Order data format error. Contact support or try again later."_qs;
        // A server's answer is never read as a decoding failure, whatever words its body holds.
        QTest::newRow("a failure whose details are null")
            << 500 << QByteArray(R"({"code":"INTERNAL_ERROR","message":"Search is down","details":null})")
            << u"Search is down"_qs;
        QTest::newRow("an answer that does not decode") << 200 << QByteArray(R"({"content":[{"id":5}]})") << format;
        QTest::newRow("a page whose content is no list")
            << 200 << QByteArray(R"({"totalElements":1,"content":{"id":5}})") << format;
        QTest::newRow("the server's message")
            << 500 << QByteArray(R"({"message":"Search is down"})") << u"Search is down"_qs;
    }

    // The failing answer is in place before the page opens, so it meets the opening search of tab
    // 1. The text is checked in the view model first, then the panel on the page is looked for.
    void failuresShowTheirText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        m_server.on("POST", kOrdersTabPageSearch, jsonReply(body, status));
        QVERIFY(openPage());
        QTRY_COMPARE(searches().size(), 1);
        QVERIFY(waitIdle(1));
        QCOMPARE(m_page->viewModel().tab(1).error.value_or(QString()), error);
        QTRY_COMPARE(m_page->tabContent(1)->shown(), LoadState::error);
        auto *panel = m_page->findChild<FrontstageStatePanel *>(u"ordersErrorPanel_1"_qs);
        QVERIFY(panel);
        QVERIFY(panel->accessibleName().contains(error) || !panel->findChildren<QLabel *>().isEmpty());
    }

    // A 401 is handled for the whole session and not by the tab: the dialog opens on the page's
    // window, the stored token is removed, and the tab's own error stays unset, so no error panel
    // competes with the dialog.
    void anExpiredSessionSignsOut()
    {
        m_server.on("POST", kOrdersTabPageSearch, jsonReply(R"({"message":"Unauthorized"})", 401));
        QVERIFY(openPage());
        QTRY_COMPARE(searches().size(), 1);
        QTRY_VERIFY(m_page->window()->findChild<QDialog *>(u"tokenExpiredDialog"_qs));
        QTRY_VERIFY(!ServiceLocator::instance().get<UserPreferences>().getTokenSync().has_value());
        QVERIFY(!m_page->viewModel().tab(1).error);
    }

    // One event makes each of the six tabs search again, including those that were not opened yet.
    // The second half destroys the page and sends the same event, which must then cause no search.
    void anOrderEventReloadsEverySixTabs()
    {
        m_server.on("GET", "/api/sse/connect/user_7_dev-1", porlu::test::openStreamReply());
        m_stream.build(m_server, porlu::test::streamTiming(2000, 1000, 60000));
        QVERIFY(runTask(m_stream.sse->connect(u"7"_qs)).ok());
        // Events go only to streams that are already open, so the push further down has to wait
        // for this.
        QVERIFY(m_server.waitForStream());
        QVERIFY(openPage(1200, m_stream.sse.get()));
        QTRY_COMPARE(searches().size(), 1);
        QVERIFY(waitIdle(1));
        // Forgets the opening search; the six counted next are the reloads alone.
        m_server.clearRequests();
        m_server.pushToAllStreams(porlu::http::eventFrame("ORDER_SHIPPED", R"({"orderId":"A1"})"));
        QTRY_COMPARE(searches().size(), 6);
        QStringList pages;
        for (const auto &request : searches())
            pages << QString::number(bodyOf(request)["page"].get<int>());
        // Each reload starts over at page 0 instead of going on from the page its tab had reached.
        QCOMPARE(pages, QStringList(6, u"0"_qs));
        for (int tab = 0; tab < 6; ++tab)
            QVERIFY(waitIdle(tab));
        // The loads have all ended by now, so a search seen after this point could not be a
        // leftover of the first event.
        m_page.reset();
        m_server.clearRequests();
        int shipped = 0;
        // The test's own listener shows that the event was delivered; without it, zero searches
        // could simply mean that nothing had arrived yet. `seen` is declared after `shipped`, so
        // the subscription ends before the counter it refers to.
        const EventSubscription seen =
            GlobalEventBus::instance().on(u"ORDER_SHIPPED"_qs).listen([&shipped](const Json &) { ++shipped; });
        m_server.pushToAllStreams(porlu::http::eventFrame("ORDER_SHIPPED", R"({"orderId":"A1"})"));
        // The event reached the program, and whatever it asked for reached the server.
        QVERIFY(porlu::test::waitFor([&shipped] { return shipped > 0; }));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(searches().size(), 0);
    }

    // The first round closes the dialog with Keep and must send nothing. The second confirms and
    // must send one cancel with the fixed reason, reload the tab once and show the toast.
    void cancelAsksFirst()
    {
        m_server.onJson("POST", "/orders/cancel", OrderWire("A1").status("CANCELLED_BY_BUYER").wire());
        QVERIFY(openPage());
        QTRY_VERIFY(card(1, u"A1"_qs));
        auto *cancel = card(1, u"A1"_qs)->findChild<QPushButton *>(u"orderCardCancelButton"_qs);
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The dialog opens some time after the click. The assignment sits inside the polled
        // condition, so the pointer is set by the same lookup that ends the wait.
        QTRY_VERIFY((dialog = m_page->findChild<QDialog *>(u"cancelOrderDialog"_qs)));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancelOrderDialogKeepButton"_qs), Qt::LeftButton);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(requestsTo(m_server, "/orders/cancel").isEmpty());

        // The dismissed dialog has to be gone before the button is clicked again, or the next
        // lookup could return the old one.
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"cancelOrderDialog"_qs));
        QTest::mouseClick(card(1, u"A1"_qs)->findChild<QPushButton *>(u"orderCardCancelButton"_qs), Qt::LeftButton);
        QTRY_VERIFY((dialog = m_page->findChild<QDialog *>(u"cancelOrderDialog"_qs)));
        const int before = static_cast<int>(searches().size());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancelOrderDialogConfirmButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_server, "/orders/cancel").size(), 1);
        const Json body = bodyOf(requestsTo(m_server, "/orders/cancel").first());
        QCOMPARE(QString::fromStdString(body["orderId"].get<std::string>()), u"A1"_qs);
        QCOMPARE(QString::fromStdString(body["reason"].get<std::string>()), u"User cancelled order"_qs);
        QTRY_COMPARE(searches().size(), before + 1);
        QTRY_COMPARE(toastText(), u"Order cancelled"_qs);
    }

    // A cancel and the event the server sends for it, before its answer or after: the list is read once, counted
    // at the server as the searches that follow the cancel.
    void aCancelAndItsEchoReloadTheListOnce_data()
    {
        QTest::addColumn<bool>("echoFirst");
        QTest::newRow("echo before the answer") << true;
        QTest::newRow("echo after the answer") << false;
    }
    // The page reloads after its own cancel, and the server's event for that cancel asks for a
    // reload too. The held answer lets the test put the event on either side of it; both orders
    // must end in one cancel and one search.
    void aCancelAndItsEchoReloadTheListOnce()
    {
        QFETCH(bool, echoFirst);
        m_server.on("GET", "/api/sse/connect/user_7_dev-1", porlu::test::openStreamReply());
        m_stream.build(m_server, porlu::test::streamTiming(2000, 1000, 60000));
        QVERIFY(runTask(m_stream.sse->connect(u"7"_qs)).ok());
        QVERIFY(m_server.waitForStream());
        porlu::http::HttpReply held;
        held.status = 200;
        held.body = OrderWire("A1").status("CANCELLED_BY_BUYER").wire();
        // Keeps the cancel open at the server until releaseHeldReplies(), which gives the early
        // echo its place before the answer.
        held.held = true;
        m_server.on("POST", "/orders/cancel", held);
        QVERIFY(openPage(1200, m_stream.sse.get()));
        QTRY_VERIFY(card(1, u"A1"_qs));
        QVERIFY(waitIdle(1));
        int delivered = 0;
        const EventSubscription seen = GlobalEventBus::instance().on(u"ORDER_CANCELLED"_qs).listen(
            [&delivered](const Json &) { ++delivered; });
        QTest::mouseClick(card(1, u"A1"_qs)->findChild<QPushButton *>(u"orderCardCancelButton"_qs), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_page->findChild<QDialog *>(u"cancelOrderDialog"_qs)));
        // Cleared with the dialog open and before Confirm is clicked, so that every search counted
        // later follows the cancel.
        m_server.clearRequests();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancelOrderDialogConfirmButton"_qs), Qt::LeftButton);
        // The cancel has now reached the server and is waiting there, so an event pushed from here
        // on is truly an echo of it.
        QVERIFY(m_server.waitForHeldReplies(1));
        // Pushes the event and returns once the test's listener has seen it, so the steps that
        // follow know that it was delivered. The exact count of 1 holds because each row calls
        // this once.
        const auto echo = [&] {
            m_server.pushToAllStreams(porlu::http::eventFrame("ORDER_CANCELLED", R"({"orderId":"A1"})"));
            return porlu::test::waitFor([&delivered] { return delivered == 1; });
        };
        if (echoFirst)
            QVERIFY(echo());
        m_server.releaseHeldReplies();
        // The toast shows up after the answer, which marks the point where the late echo may be
        // sent.
        QTRY_COMPARE(toastText(), u"Order cancelled"_qs);
        QVERIFY(waitIdle(1));
        if (!echoFirst)
            QVERIFY(echo());
        // The barrier and the six idle tabs give a surplus reload the time to show itself before
        // the count of 1 is taken.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        for (int tab = 0; tab < 6; ++tab)
            QVERIFY(waitIdle(tab));
        QCOMPARE(requestsTo(m_server, "/orders/cancel").size(), qsizetype(1));
        QCOMPARE(searches().size(), qsizetype(1));
        // Another order's event is no echo: it reloads the tabs as before.
        m_server.pushToAllStreams(porlu::http::eventFrame("ORDER_CANCELLED", R"({"orderId":"A2"})"));
        // The one search from before plus six for the tabs makes 7.
        QTRY_COMPARE(searches().size(), qsizetype(7));
    }

    // Platform delivery asks for a code first, another carrier confirms at once. Typed blanks are
    // trimmed: " 123456 " goes out as 123456.
    void confirmReceipt_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("typed"); // empty: no dialog
        QTest::addColumn<QString>("sent");  // "null": no code
        QTest::newRow("platform delivery, blanks around six digits")
            << u"PLATFORM_DELIVERY"_qs << u" 123456 "_qs << u"123456"_qs;
        QTest::newRow("another carrier: at once without a code") << u"BLACK_CAT"_qs << QString() << u"null"_qs;
    }

    // For the platform's delivery the dialog is first given five digits, which must be refused on
    // the spot, and then the row's text. The other carrier skips that branch, and its request must
    // carry a null code.
    void confirmReceipt()
    {
        QFETCH(QString, carrier);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        m_server.onJson(
            "POST", kOrdersTabPageSearch,
            orderPage({OrderWire("A1").status("SHIPPED").with("shippingCompany", carrier.toStdString())}, true));
        m_server.on("POST", "/orders/confirm", jsonReply({}, 200));
        QVERIFY(openPage());
        QTRY_VERIFY(card(1, u"A1"_qs));
        QTest::mouseClick(card(1, u"A1"_qs)->findChild<QPushButton *>(u"orderCardConfirmReceiptButton"_qs),
                          Qt::LeftButton);
        if (!typed.isEmpty()) {
            VerifyCodeDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = m_page->findChild<VerifyCodeDialog *>()));
            QLineEdit *field = dialog->field()->lineEdit();
            QTest::keyClicks(field, u"12345"_qs);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"verifyCodeDialogConfirmButton"_qs), Qt::LeftButton);
            // Compared without polling: the refusal happens within the click itself. The dialog
            // stays open and nothing is sent.
            QCOMPARE(toastText(), u"Enter a 6-digit verification code"_qs);
            QVERIFY(dialog->isVisible());
            QVERIFY(requestsTo(m_server, "/orders/confirm").isEmpty());
            // The five digits would otherwise stay in front of the new text.
            field->clear();
            QTest::keyClicks(field, typed);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"verifyCodeDialogConfirmButton"_qs), Qt::LeftButton);
        }
        QTRY_COMPARE(requestsTo(m_server, "/orders/confirm").size(), 1);
        const Json body = bodyOf(requestsTo(m_server, "/orders/confirm").first());
        // dump() gives the value as JSON text, so a missing code reads null and a code reads
        // "123456" with its quotes. That also shows that the code travels as a string and not as a
        // number.
        QCOMPARE(QString::fromStdString(body["verifyCode"].dump()),
                 sent == u"null"_qs ? u"null"_qs : u"\""_qs + sent + u"\""_qs);
        // The remark is a fixed Chinese text and does not follow the English locale set for the
        // tests.
        QCOMPARE(QString::fromStdString(body["remark"].get<std::string>()), u"買家確認收貨"_qs);
        QTRY_COMPARE(toastText(), u"Order received. Order completed."_qs);
    }

    // A refused cancel or confirmation reads in words: the server's, else a plea to try later; never
    // "ApiException 500: {...}".
    void actionFailuresToast_data()
    {
        // Three answers for each of the two actions make six rows. A body with a message is
        // quoted; one with just a code, or one that is no JSON, falls back to the general text.
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words");
        // Data functions run after initTestCase(), so the catalogue already speaks English here.
        const QString later = porlu::l10n::catalogue().pleaseTryAgainLater();
        for (const bool cancel : {true, false}) {
            const char *action = cancel ? "cancel" : "confirm";
            QTest::addRow("%s, the server's words", action)
                << cancel << 409 << QByteArray(R"({"message":"Order is locked"})") << u"Order is locked"_qs;
            QTest::addRow("%s, no words", action) << cancel << 500 << QByteArray(R"({"code":"INTERNAL"})") << later;
            QTest::addRow("%s, a page that is no JSON", action)
                << cancel << 502 << QByteArray("<html><body>Bad Gateway</body></html>") << later;
        }
    }

    // A refused action must show its words and leave the list alone: the search count stays what
    // it was before the click.
    void actionFailuresToast()
    {
        QFETCH(bool, cancel);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        // The status decides which button the card offers: pending shipment has Cancel, shipped
        // with a carrier has Confirm receipt. HCT is not the platform's own delivery, so no code
        // dialog comes in between.
        m_server.onJson(
            "POST", kOrdersTabPageSearch,
            orderPage({OrderWire("A1").status(cancel ? "PENDING_SHIPMENT" : "SHIPPED").with("shippingCompany", "HCT")},
                      true));
        m_server.on("POST", cancel ? "/orders/cancel" : "/orders/confirm", jsonReply(body, status));
        QVERIFY(openPage());
        QTRY_VERIFY(card(1, u"A1"_qs));
        const int before = static_cast<int>(searches().size());
        if (cancel) {
            QTest::mouseClick(card(1, u"A1"_qs)->findChild<QPushButton *>(u"orderCardCancelButton"_qs), Qt::LeftButton);
            QDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = m_page->findChild<QDialog *>(u"cancelOrderDialog"_qs)));
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancelOrderDialogConfirmButton"_qs), Qt::LeftButton);
            QTRY_COMPARE(toastText(), porlu::l10n::catalogue().cancelOrderFailed(words));
        } else {
            QTest::mouseClick(card(1, u"A1"_qs)->findChild<QPushButton *>(u"orderCardConfirmReceiptButton"_qs),
                              Qt::LeftButton);
            QTRY_COMPARE(toastText(), porlu::l10n::catalogue().confirmReceiveFailed(words));
        }
        QVERIFY2(!toastText().contains(u"Exception"_qs) && !toastText().contains(u'{'), qPrintable(toastText()));
        // Makes the unchanged count below mean something: a reload started by the failure would
        // have arrived by now.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(searches().size(), before);
    }

    // Three answers are queued in the order of the requests: A1 to A24 held back, A101 to A124 for
    // the refresh, and A201 and A202 for loading more. The late first answer must neither replace
    // the orders nor move the page counter.
    void aRefreshSupersedesAnOlderLoad()
    {
        // The opening load waits at the server while a pull starts the tab over.
        onlySignIn();
        m_server.enqueue("POST", kOrdersTabPageSearch, jsonReply(orderPage(ordersTabOrders(24, 1)), 200, true));
        m_server.enqueue("POST", kOrdersTabPageSearch, jsonReply(orderPage(ordersTabOrders(24, 101))));
        m_server.enqueue("POST", kOrdersTabPageSearch, jsonReply(orderPage(ordersTabOrders(2, 201), true)));
        QVERIFY(openPage(1100));
        QVERIFY(m_server.waitForHeldReplies(1));
        // Starts tab 1 over at its first page while the opening load is still open. It is detached
        // so that the test can go on at once.
        startDetached(m_page->viewModel().loadTab(1, true), u"test refresh"_qs);
        // These 24 orders can only be those of the refresh, since the first answer is still held
        // at the server.
        QTRY_COMPARE(m_page->viewModel().tab(1).orders.size(), 24);
        QVERIFY(waitIdle(1));
        // Created before the release, so that the late answer cannot slip past it. Waiting for it
        // is what proves that the old answer came in and was ignored.
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        QVERIFY(replies.waitFor(kOrdersTabPageSearch));
        const OrdersTabState &tab = m_page->viewModel().tab(1);
        QCOMPARE(tab.orders.size(), 24);
        QCOMPARE(tab.orders.first().id, u"A101"_qs);
        // A late answer that was counted would have moved this to 2, and the next load would then
        // skip page 1.
        QCOMPARE(tab.page, 1);
        startDetached(m_page->viewModel().loadTab(1), u"test load more"_qs);
        // The held search, the refresh and this one make three.
        QTRY_COMPARE(searches().size(), 3);
        QCOMPARE(bodyOf(searches().last())["page"].get<int>(), 1);
    }

    // Opening the rating must not reload the list; closing it must, once, because the order may
    // have been rated meanwhile. The page waits for its route to be popped.
    void rateReloadsItsTabWhenTheRatingCloses()
    {
        m_server.onJson("POST", kOrdersTabPageSearch, orderPage({OrderWire("A1").status("DELIVERY_COMPLETED")}, true));
        QVERIFY(openPage());
        QTRY_VERIFY(card(1, u"A1"_qs));
        const int before = static_cast<int>(searches().size());
        QTest::mouseClick(card(1, u"A1"_qs)->findChild<QPushButton *>(u"orderCardRateButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), u"/orders/A1/rating"_qs);
        QCOMPARE(searches().size(), before);
        QVERIFY(runTask(router().maybePop()).ok());
        QTRY_COMPARE(searches().size(), before + 1);
    }

    // The expected names are in the order in which the card holds its buttons, so pending shipment
    // means Cancel first and then Contact seller. A shipped order offers the confirmation only
    // when it has a carrier. The closed statuses get a carrier as well, to show that it brings
    // back no button.
    void cardButtons_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("carrier"); // empty: none
        QTest::addColumn<bool>("reviewed");
        QTest::addColumn<QStringList>("buttons");
        const QString rate = u"orderCardRateButton"_qs, confirm = u"orderCardConfirmReceiptButton"_qs,
                      cancel = u"orderCardCancelButton"_qs, contact = u"orderCardContactSellerButton"_qs;
        QTest::newRow("delivered, not rated") << u"DELIVERY_COMPLETED"_qs << QString() << false << QStringList{rate};
        QTest::newRow("delivered, rated") << u"DELIVERY_COMPLETED"_qs << QString() << true << QStringList{contact};
        QTest::newRow("shipped with a carrier") << u"SHIPPED"_qs << u"HCT"_qs << false << QStringList{confirm};
        QTest::newRow("shipped without a carrier") << u"SHIPPED"_qs << QString() << false << QStringList{contact};
        QTest::newRow("pending shipment")
            << u"PENDING_SHIPMENT"_qs << QString() << false << QStringList{cancel, contact};
        QTest::newRow("buyer confirmed") << u"BUYER_CONFIRMED"_qs << QString() << false << QStringList{contact};
        for (const char *closed : {"REFUNDED", "COMPLETED_FINAL", "DISPUTE_RESOLVED", "CANCELLED_BY_BUYER",
                                   "CANCELLED_BY_SELLER", "CANCELLED_BY_PLATFORM"})
            QTest::newRow(closed) << QString::fromLatin1(closed) << u"HCT"_qs << false << QStringList();
    }

    // Builds the card alone, without a page or a server answer, from an order decoded out of the
    // adjusted JSON.
    void cardButtons()
    {
        QFETCH(QString, status);
        QFETCH(QString, carrier);
        QFETCH(bool, reviewed);
        QFETCH(QStringList, buttons);
        Json json = OrderWire("C1").status(status.toStdString());
        if (!carrier.isEmpty())
            json["shippingCompany"] = carrier.toStdString();
        if (reviewed)
            json["reviewedAt"] = "2026-01-22T10:00:00Z";
        const porlu::api::Order order = porlu::test::orderOf(json);
        OrderCardWidget widget(order, {}, &router());
        QStringList shown;
        for (QPushButton *button : widget.findChildren<QPushButton *>())
            shown << button->objectName();
        QCOMPARE(shown, buttons);
        // The static question and the widget have to agree, and the whole actions row is left out
        // when there is no button, not merely left empty.
        QCOMPARE(OrderCardWidget::hasVisibleAction(order), !buttons.isEmpty());
        QCOMPARE(widget.findChild<QWidget *>(u"orderCardActions"_qs) != nullptr, !buttons.isEmpty());
    }

    // The first order lacks a store and an image and shows the fallbacks; the second has both.
    void cardTexts()
    {
        const porlu::api::Order order = OrderWire("C2")
                                            .status("BUYER_CONFIRMED")
                                            .with("currency", "TWD")
                                            .amount(12.5)
                                            .with("sellerId", 1002)
                                            .record();
        OrderCardWidget widget(order, {}, &router());
        // The list names the status as the detail does.
        QCOMPARE(widget.findChild<QLabel *>(u"orderStatusBadge"_qs)->text(),
                 porlu::l10n::catalogue().completedOrdersCount());
        // Two decimals are kept, so 12.5 reads 12.50. The currency label reads USDT although the
        // order itself says TWD.
        QCOMPARE(widget.findChild<QLabel *>(u"orderCardAmount"_qs)->text(), u"12.50"_qs);
        QCOMPARE(widget.findChild<QLabel *>(u"orderCardCurrency"_qs)->text(), u"USDT"_qs);
        // Without a store object the card falls back to the seller's id.
        QCOMPARE(widget.findChild<ElidedLabel *>(u"orderCardStoreText"_qs)->text(), u"Store #1002"_qs);
        QCOMPARE(widget.findChild<ElidedLabel *>(u"orderCardQuantityText"_qs)->text(), u"Quantity 1"_qs);
        QCOMPARE(widget.findChild<ElidedLabel *>(u"orderCardTitle"_qs)->text(), u"Order Number #C2"_qs);
        // No image on the first line: no thumbnail and no gap.
        QVERIFY(!widget.findChild<ProductThumbnailImage *>());

        // With a store object its name replaces the text made from the seller's id, and the cover
        // image address is enough for the card to build a thumbnail.
        const porlu::api::Order named = OrderWire("C3")
                                            .with({{"store", Json{{"id", 1},
                                                                  {"name", "Mumu"},
                                                                  {"description", "d"},
                                                                  {"address", "a"},
                                                                  {"phone", "p"},
                                                                  {"businessHours", "h"},
                                                                  {"isActive", true},
                                                                  {"rating", 4.8},
                                                                  {"ratingCount", 1},
                                                                  {"responseRate", 98},
                                                                  {"productCount", 1},
                                                                  {"viewCount", 1},
                                                                  {"creditLevel", 1},
                                                                  {"orderCount", 1},
                                                                  {"totalSales", 1.5},
                                                                  {"averageRating", 4.5},
                                                                  {"createdAt", "2026-01-01T00:00:00Z"},
                                                                  {"updatedAt", "2026-01-01T00:00:00Z"}}},
                                                   {"orderCoverImage", "https://img/c.png"}})
                                            .record();
        OrderCardWidget withStore(named, {}, &router());
        QCOMPARE(withStore.findChild<ElidedLabel *>(u"orderCardStoreText"_qs)->text(), u"Mumu"_qs);
        QVERIFY(withStore.findChild<ProductThumbnailImage *>());
    }

    // The click opens a new chat with the order's seller and stores five suggested messages under
    // that seller's id, each with the order id filled in.
    void contactSellerLeavesTheQuickMessages()
    {
        const porlu::api::Order order = OrderWire("C4").with("sellerId", 4242).record();
        // Removes anything stored for this seller before, so that the messages found at the end
        // come from this click.
        QuickMessageStore::instance().removeQuickMessages(4242);
        OrderCardWidget widget(order, {}, &router());
        widget.show();
        QTest::mouseClick(widget.findChild<QPushButton *>(u"orderCardContactSellerButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), u"/chat/new/4242"_qs);
        const QStringList expected = {
            u"Question about order #C4"_qs,
            u"When will order #C4 be shipped?"_qs,
            u"The shipping address for order #C4 needs to be updated."_qs,
            u"Product question about order #C4"_qs,
            u"Refund request for order #C4"_qs,
        };
        QCOMPARE(QuickMessageStore::instance().getQuickMessages(4242).value_or(QStringList()), expected);
    }

    // Goes through the route instead of openPage(): registering the feature tells the registry
    // which page belongs to the path, and the router view then builds it. The registration has to
    // come before the push.
    void theRouteShowsThePage()
    {
        porlu::features::orders::registerOrders(ServiceLocator::instance(), PageRegistry::instance());
        RouterView view(router());
        view.resize(900, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The push is not awaited; the checks below poll the view until the page is there.
        startDetached(pushOrders(&router()), u"test push"_qs);
        // The view may show the page itself or a wrapper that contains it; either passes.
        QTRY_VERIFY(qobject_cast<OrdersTabPage *>(view.currentPage())
                    || (view.currentPage() && view.currentPage()->findChild<OrdersTabPage *>()));
        QTRY_COMPARE(searches().size(), 1);
        runTask(router().maybePop());
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light 600") << false << 600;
        QTest::newRow("light 1200") << false << 1200;
        QTest::newRow("dark 600") << true << 600;
        QTest::newRow("dark 1200") << true << 1200;
    }

    // Saves a picture of the list for each theme and width, with four orders whose cards differ in
    // status and buttons. The checks are light: a picture that can be written, and a card that
    // knows whether it is dark.
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        m_server.onJson("POST", kOrdersTabPageSearch,
                        orderPage({OrderWire("R1").status("PENDING_SHIPMENT"),
                                   OrderWire("R2").status("SHIPPED").with("shippingCompany", "HCT"),
                                   OrderWire("R3").status("DELIVERY_COMPLETED").with("currency", "TWD"),
                                   OrderWire("R4").status("REFUNDED")},
                                  true));
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Both the application's palette and the kit's theme are set before the page opens, so its
        // widgets are built under the right one.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        QVERIFY(openPage(width));
        // R4 is the last of the four orders, so its card stands for a list that has been built to
        // the end.
        QTRY_VERIFY(card(1, u"R4"_qs));
        QTest::qWait(100);
        const QImage image = m_page->grab().toImage();
        QVERIFY(!image.isNull());
        // QImage::save() does not create missing folders.
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        const QString path = porlu::test::outputPath(QStringLiteral("renders/orders_tab_%1_%2.png"))
                                 .arg(dark ? u"dark"_qs : u"light"_qs)
                                 .arg(width);
        QVERIFY(image.save(path));
        QCOMPARE(kitIsDark(card(1, u"R1"_qs)), dark);
        // The theme belongs to the whole application, so the light one is put back for what runs
        // next.
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }
};

// Supplies main() with an application object and runs the private slots. The moc include has to
// follow the class, because a Q_OBJECT class defined in a .cpp file gets its generated code from
// there.
QTEST_MAIN(OrdersTabPageTest)
#include "tst_orders_tab_page.moc"
