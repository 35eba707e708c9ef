// The cart page offscreen through the router against the fake marketplace server: loading (grouped, the
// flat fallback, empty, failures, the guest cart), quantity changes and removals with their rollbacks,
// selection, the way to checkout, the return to the foreground, closing mid-request, and its renders.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "cart_test_support.h"

#include "core/app/app_foreground_notifier.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/page_load.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "features/cart/cart_feature.h"
#include "features/cart/domain/services/guest_cart_service.h"
#include "features/cart/presentation/cart_checkout_precheck.h"
#include "features/cart/presentation/pages/cart_page.h"
#include "features/cart/presentation/widgets/cart_group_row.h"
#include "features/cart/presentation/widgets/cart_item_card.h"
#include "features/cart/presentation/widgets/cart_selection_bar.h"
#include "features/product/product_feature.h"

#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"
#include "porlu/api/model/product.h"

#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace porlu::core;
using namespace porlu::features::cart;
using porlu::api::Json;
using porlu::test::catalog;
using porlu::test::ProductWire;
using porlu::test::requestsTo;
using porlu::test::runTask;
using porlu::test::wire;
using porlu::test::cartWire::flatPage;
using porlu::test::cartWire::group;
using porlu::test::cartWire::groups;
using porlu::test::cartWire::line;

namespace {

// Wraps a body, status and hold flag for m_server.on() and enqueue(). With held set, the server
// keeps the answer back until releaseHeldReplies(), which lets a test look at the page while a
// request is still under way.
porlu::test::CannedReply reply(QByteArray body, int status = 200, bool held = false)
{
    porlu::test::CannedReply canned;
    canned.status = status;
    canned.body = std::move(body);
    canned.held = held;
    return canned;
}

// The path comes by value because startDetached() does not wait: a coroutine copies its parameters
// into its own frame, so the text outlives the caller's temporary. The router is a bare pointer
// and must outlive the push.
QCoro::Task<> pushPath(AppRouter *router, QString path)
{
    co_await router->pushPath(std::move(path));
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and data row. A test first
// calls setUp() or signIn(), registers the server's answers, and then calls openCart(). Answers
// have to be in place by then, because pushing the route starts the load at once. Registering a
// method and path again replaces the former answer, which is how tests override init() or change
// the cart half way.
class CartPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    // Null until setUp() and again after cleanup(), which relies on this to tell whether there is
    // a router stack to unwind.
    std::unique_ptr<RouterView> m_view;
    AppToastErrorPresenter m_errorPresenter;

    // Looked up anew on each call, so no reference is kept from one set-up to the next.
    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    // Null while no cart page is shown, as in the first turns after a push; openCart() polls on
    // that.
    CartPage *page() const { return porlu::test::shownCartPage(m_view.get()); }
    AppToastWidget *toast() const { return AppToast::current(m_view.get()); }

    // `token`: none for a guest.
    bool setUp(std::optional<QString> token)
    {
        m_view = porlu::test::showCartRouter(m_auth, m_server, token, &m_errorPresenter);
        return m_view != nullptr;
    }
    // The token carries user 1001, the same id that the "/auth/me" answer in init() returns.
    bool signIn() { return setUp(porlu::test::makeJwt(1001)); }

    // Opens "/cart" and waits for the first load to end.
    CartPage *openCart()
    {
        // Drops what signing in requested, so the exact request counts in the tests start with the
        // page's own load. A test that counts "/auth/me" after a change depends on this.
        m_server.clearRequests();
        // The push is not awaited; the polling below watches for the page and its load instead.
        startDetached(pushPath(&router(), u"/cart"_qs), u"test push"_qs);
        CartPage *cart = nullptr;
        // A finished load is not enough on its own, since another may be running by then, so both
        // are checked. The page pointer is fetched again on each poll because the page does not
        // exist at first.
        const bool loaded = porlu::test::waitFor([&] {
            cart = page();
            if (!cart || cart->finishedLoads() == 0 || cart->isLoadRunning())
                return false;
            // The lines show, and take their heights, on the turns after the answer that brought them.
            const QList<CartItemCard *> cards = cart->findChildren<CartItemCard *>();
            // The empty and error states are ready as soon as the load ends. With content, the
            // list must be visible and the cards must have a height, or a simulated click on a
            // card's button would have no real area to hit.
            return cart->load().state() != LoadState::content
                   || (cart->itemsList()->isVisible()
                       && std::all_of(cards.begin(), cards.end(),
                                      [](CartItemCard *card) { return card->height() > 0; }));
        });
        // A time-out gives null, so callers check the result with QVERIFY before using it.
        return loaded ? cart : nullptr;
    }

    GuestCartService &guestCartService() { return ServiceLocator::instance().get<GuestCartService>(); }
    // Seeds the guest cart below the service: each line becomes one JSON text in the string list
    // under the service's own key, and the page then reads it back through the real
    // GuestCartService. It needs the store from setUp() and has to run before openCart(), which
    // reads the list.
    bool storeGuestLines(const QList<Json> &lines)
    {
        QStringList texts;
        for (const Json &l : lines)
            texts << QString::fromUtf8(wire(l));
        return runTask(m_auth.store->setStringList(GuestCartService::kStorageKey.toString(), texts)).ok();
    }

    // Searches all descendants by object name and gives null when there is none, so the same call
    // serves for checking that a button exists and for clicking it.
    static QPushButton *button(QWidget *root, const QString &name) { return root->findChild<QPushButton *>(name); }

private Q_SLOTS:
    // Runs once for the whole class. The server must be listening before its base URL is read, and
    // the English locale is what makes literal expectations such as "4 items" and "4 selected"
    // hold.
    void initTestCase()
    {
        // Sends standard-path lookups to Qt's test locations, and comes first so that nothing set
        // up below resolves a path in the user's real directories.
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Restores the answers the tests share: the signed-in user, whose request doubles as the badge
    // refresh after a change, and an empty flat cart. With the latter, a grouped answer of "[]"
    // ends in the empty state unless a test registers other flat lines.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER","cartItemCount":3})");
        m_server.onJson("GET", "/cart", flatPage({}));
    }

    // Also called by renders() between its rounds, so it must cope with m_view being null already.
    // The order matters: held answers are let go, then the pages are taken off the stack while
    // their services still exist, and only then do the window and the auth harness go.
    void cleanup()
    {
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        // Replacing the whole stack with the home route closes the cart and checkout pages through
        // the router rather than by destroying the window under them.
        if (m_view) {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(router().replaceAll(home));
        }
        // The presenter is a global setting, so it is cleared while the window still exists; an
        // error reported later then has no window to be shown in.
        ErrorDisplayHelper::setPresenter(nullptr);
        m_view.reset();
        m_auth.tearDown();
    }

    // Each row gives the grouped answer, its status and the flat answer, then the expected state,
    // row keys in order, and text. An empty text in a content row means the group must show no
    // warning.
    void loading_data()
    {
        QTest::addColumn<QByteArray>("grouped");
        QTest::addColumn<int>("groupedStatus");
        QTest::addColumn<QByteArray>("flat");
        QTest::addColumn<int>("body");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("text"); // the error text, or the first row's warning
        // The warning is sent with blanks on both sides and expected without them, so this row
        // also covers trimming. Group 78 has no warning, and its place in the list checks the
        // order of the groups.
        QTest::newRow("grouped, with a store warning")
            << groups({group(77, {line(11), line(12)}, {{"storeCheckoutWarning", "  Closed for holidays  "}}),
                       group(78, {line(21, {{"storeId", 78}})})})
            << 200 << flatPage({}) << int(LoadState::content) << QStringList{u"77"_qs, u"78"_qs}
            << u"Closed for holidays"_qs;
        // Both lines come without a store id or name, yet they have to end in one group, keyed
        // 1002, instead of one row per line or none at all.
        QTest::newRow("an empty grouped cart falls back to the flat cart")
            << QByteArray("[]") << 200
            << flatPage({line(11, {{"storeId", nullptr}, {"storeName", nullptr}}),
                         line(12, {{"storeId", nullptr}, {"storeName", nullptr}})})
            << int(LoadState::content) << QStringList{u"1002"_qs} << QString();
        QTest::newRow("both empty") << QByteArray("[]") << 200 << flatPage({}) << int(LoadState::empty) << QStringList()
                                    << QString();
        // When the error body has both fields, "details" is shown and "message" is not.
        QTest::newRow("a failure with details")
            << QByteArray(R"({"message":"m","details":"Cart service is down"})") << 503 << flatPage({})
            << int(LoadState::error) << QStringList() << u"Cart service is down"_qs;
        // A body that does not parse as JSON must not reach the user as raw HTML; the catalogue's
        // general text stands in for it.
        QTest::newRow("a failure without a JSON body")
            << QByteArray("<html>bad gateway</html>") << 502 << flatPage({}) << int(LoadState::error) << QStringList()
            << catalog().cartLoadFailed();
    }
    void loading()
    {
        QFETCH(QByteArray, grouped);
        QFETCH(int, groupedStatus);
        QFETCH(QByteArray, flat);
        QFETCH(int, body);
        QFETCH(QStringList, rows);
        QFETCH(QString, text);
        QVERIFY(signIn());
        m_server.onJson("GET", "/cart/grouped-by-seller", grouped, groupedStatus);
        m_server.onJson("GET", "/cart", flat);
        CartPage *cart = openCart();
        QVERIFY(cart);
        QCOMPARE(int(cart->load().state()), body);
        // Loading until the first answer, whatever it says: no empty cart shows before the cart was read.
        QList<int> shown;
        // The history catches states too short for polling to see. In the fallback row the grouped
        // answer is empty, and a page that went to the empty state before asking the flat cart
        // would record three states instead of loading, content.
        for (const LoadState state : cart->load().history())
            shown << int(state);
        QCOMPARE(shown, (QList<int>{int(LoadState::loading), body}));
        // findChild() searches descendants but not the object itself, so the page's own name is
        // compared as well.
        QVERIFY(cart->findChild<QWidget *>(u"testCartPage"_qs) || cart->objectName() == u"testCartPage"_qs);
        // Cuts the fixed prefix off the object names, so "cartSellerGroup_77" becomes "77".
        // Comparing the lists checks the number and the order of the groups together.
        QStringList keys;
        for (CartGroupRow *row : cart->groupRows())
            keys << row->objectName().mid(QStringLiteral("cartSellerGroup_").size());
        QCOMPARE(keys, rows);
        // An empty grouped cart leads to exactly one flat request, for the first page of 100
        // lines. A failed grouped request leads to none: the error is shown and not covered up by
        // the flat cart.
        const bool fellBack = grouped == "[]";
        const QList<porlu::test::RecordedRequest> flatCalls = requestsTo(m_server, "/cart");
        QCOMPARE(flatCalls.size(), fellBack ? 1 : 0);
        if (fellBack)
            QCOMPARE(flatCalls.first().query, QByteArray("page=1&size=100"));
        if (body == int(LoadState::content)) {
            QVERIFY(cart->findChild<QScrollArea *>(u"cartItemsList"_qs));
            QVERIFY(cart->findChild<QWidget *>(u"cartRefreshIndicator"_qs));
            QCOMPARE(cart->findChild<QLabel *>(u"cartEndOfListText"_qs)->text(), catalog().cartEndOfList());
            CartGroupRow *first = cart->groupRows().first();
            QCOMPARE(first->drawsErrorBorder(), !text.isEmpty());
            if (!text.isEmpty()) {
                QCOMPARE(first->findChild<QLabel *>(u"cartGroupCheckoutWarningText"_qs)->text(), text);
                // The label counts pieces, not lines: 11 and 12 hold two pieces each, which makes
                // 4 items.
                QCOMPARE(first->findChild<QLabel *>(u"cartGroupQuantity"_qs)->text(), u"4 items"_qs);
                QCOMPARE(first->findChild<QLabel *>(u"cartGroupSubtotal"_qs)->text(), u"14.00 USDT"_qs);
            } else {
                QVERIFY(!first->warningBox());
            }
            QVERIFY(cart->card(11) && cart->card(12));
        } else if (body == int(LoadState::error)) {
            QWidget *panel = cart->findChild<QWidget *>(u"cartErrorStatePanel"_qs);
            QVERIFY(panel);
            QCOMPARE(panel->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->text(), text);
            QVERIFY(button(cart, u"cartErrorRetryButton"_qs));
        } else {
            QVERIFY(cart->findChild<QWidget *>(u"cartEmptyStatePanel"_qs));
            QVERIFY(button(cart, u"cartEmptyGoShoppingButton"_qs));
            QVERIFY(cart->selectionModeButton()->isHidden());
        }
    }

    // A quick answer replaces the bare frame; a slow one shows the skeleton meanwhile, and never an empty cart.
    void aSlowAnswerShowsTheSkeleton()
    {
        // openCart() cannot be used here. It waits for the load to end, and with the answer held
        // it would run into its time-out, so the route is pushed by hand.
        QVERIFY(signIn());
        m_server.on("GET", "/cart/grouped-by-seller", reply(groups({group(77, {line(11)})}), 200, true));
        m_server.clearRequests();
        startDetached(pushPath(&router(), u"/cart"_qs), u"test push"_qs);
        // Once the server holds the request, the page exists and is certainly waiting for an
        // answer. The checks that follow would prove little before that.
        QVERIFY(m_server.waitForHeldReplies(1));
        CartPage *cart = page();
        QVERIFY(cart);
        QCOMPARE(int(cart->load().state()), int(LoadState::loading));
        // Neither outcome panel may exist yet, and this is checked before the skeleton has had
        // time to appear as well as after it.
        QVERIFY(!cart->findChild<QWidget *>(u"cartEmptyStatePanel"_qs));
        QVERIFY(!cart->findChild<QWidget *>(u"cartErrorStatePanel"_qs));
        QWidget *skeleton = nullptr;
        // The skeleton does not come at once, so it is polled for. The state is still loading when
        // it shows: it is a look of that state and adds no entry to the history checked at the
        // end.
        QTRY_VERIFY((skeleton = cart->findChild<QWidget *>(u"cartLoadingPlaceholder"_qs)) && skeleton->isVisible());
        QCOMPARE(int(cart->load().state()), int(LoadState::loading));
        QVERIFY(!cart->findChild<QWidget *>(u"cartEmptyStatePanel"_qs));

        m_server.releaseHeldReplies();
        QTRY_VERIFY(cart->card(11) && cart->card(11)->isVisible());
        QTRY_VERIFY(!cart->findChild<QWidget *>(u"cartLoadingPlaceholder"_qs));
        QList<int> shown;
        for (const LoadState state : cart->load().history())
            shown << int(state);
        QCOMPARE(shown, (QList<int>{int(LoadState::loading), int(LoadState::content)}));
    }

    // Queued answers are used up one per request in the order they were added, so the first load
    // gets the 500 and the retry gets the cart. The count of two also shows that the page does not
    // retry by itself and that one click sends one request.
    void retryLoadsAgain()
    {
        QVERIFY(signIn());
        m_server.enqueue("GET", "/cart/grouped-by-seller", reply("oops", 500));
        m_server.enqueue("GET", "/cart/grouped-by-seller", reply(groups({group(77, {line(11)})})));
        CartPage *cart = openCart();
        QVERIFY(cart);
        QCOMPARE(cart->load().state(), LoadState::error);
        QTest::mouseClick(button(cart, u"cartErrorRetryButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(cart->load().state(), LoadState::content);
        QVERIFY(cart->card(11));
        QCOMPARE(requestsTo(m_server, "/cart/grouped-by-seller").size(), 2);
    }

    // A stored token made of blanks has to count as no token. Otherwise the page would take the
    // user for signed in and ask the server for a cart.
    void guestCart_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::newRow("no token") << std::optional<QString>();
        QTest::newRow("a token of blanks") << std::optional<QString>(u"   "_qs);
    }
    void guestCart()
    {
        QFETCH(std::optional<QString>, token);
        QVERIFY(setUp(token));
        QVERIFY(storeGuestLines({line(-5, {{"storeId", nullptr},
                                           {"storeName", nullptr},
                                           {"currency", nullptr},
                                           {"unitPrice", 3},
                                           {"quantity", 3}})}));
        CartPage *cart = openCart();
        QVERIFY(cart);
        QVERIFY(cart->isGuest());
        QCOMPARE(requestsTo(m_server, "/cart/grouped-by-seller").size(), 0);
        QCOMPARE(cart->groupRows().size(), 1);
        CartGroupRow *row = cart->groupRows().first();
        QCOMPARE(row->objectName(), u"cartSellerGroup_1002"_qs);
        QCOMPARE(row->titleLabel()->text(), catalog().cartUnnamedStore());
        QCOMPARE(cart->card(-5)->unitPriceLabel()->text(), u"3.00 USDT"_qs);
        QCOMPARE(row->findChild<QLabel *>(u"cartGroupSubtotal"_qs)->text(), u"9.00 USDT"_qs);
        // The badge counts pieces as well: one line of quantity 3 gives 3, not 1.
        QCOMPARE(ServiceLocator::instance().get<UserPreferences>().cartItemCount(), 3);
    }

    // A guest line takes the listing's USDT price, as the server's cart charges it: from the product when it
    // names one, else from the server's record of the listing when the cart opens. Only a listing that names
    // no USDT price anywhere keeps its own currency, and a TWD amount never reads USDT.
    void guestLineCurrency_data()
    {
        // In these columns Json() is a JSON null, meaning that side names no USDT price. The first
        // two columns describe the listing as the guest added it, the next two the server's answer
        // for the same listing.
        QTest::addColumn<Json>("priceUsdt");
        QTest::addColumn<Json>("currency");
        QTest::addColumn<int>("serverStatus"); // the server's answer for the listing; 0: not asked
        QTest::addColumn<Json>("serverUsdt");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("subtotal");
        QTest::newRow("a TWD listing the server prices in USDT")
            << Json() << Json("TWD") << 200 << Json(27.81) << u"27.81 USDT"_qs << u"27.81 USDT"_qs;
        QTest::newRow("a THB listing the server prices in USDT")
            << Json() << Json("THB") << 200 << Json(25.43) << u"25.43 USDT"_qs << u"25.43 USDT"_qs;
        // The unpriced line keeps its 890.00 TWD on the card but adds nothing to the group's
        // subtotal, which stays 0.00 USDT: amounts in two currencies are never summed.
        QTest::newRow("a TWD listing without a USDT price anywhere")
            << Json() << Json("TWD") << 200 << Json() << u"890.00 TWD"_qs << u"0.00 USDT"_qs;
        // A failed price lookup ends like one without a price. The cart still opens with its
        // content, and the line keeps its own currency.
        QTest::newRow("a TWD listing the server cannot read")
            << Json() << Json("TWD") << 500 << Json() << u"890.00 TWD"_qs << u"0.00 USDT"_qs;
        // The price the listing already carries is enough, so the status of 0 stands for a request
        // that must not be sent.
        QTest::newRow("a USDT price beside the TWD one")
            << Json(28.9) << Json("TWD") << 0 << Json() << u"28.90 USDT"_qs << u"28.90 USDT"_qs;
        QTest::newRow("a USDT listing") << Json() << Json("USDT") << 0 << Json() << u"890.00 USDT"_qs
                                        << u"890.00 USDT"_qs;
    }
    void guestLineCurrency()
    {
        QFETCH(Json, priceUsdt);
        QFETCH(Json, currency);
        QFETCH(int, serverStatus);
        QFETCH(Json, serverUsdt);
        QFETCH(QString, shown);
        QFETCH(QString, subtotal);
        QVERIFY(setUp(std::nullopt));
        // The base listing stays unchanged. The server's record and the guest's record are each
        // made from a copy, so the two can differ in the USDT price alone.
        const ProductWire listing = ProductWire(5001).title("Kettle").price(890).currency(currency);
        if (serverStatus == 200)
            m_server.onJson("GET", "/products/5001", ProductWire(listing).priceUsdt(serverUsdt).wire());
        else if (serverStatus)
            m_server.onJson("GET", "/products/5001", R"({"message":"busy"})", serverStatus);
        // The product takes the app's own way in, through JSON parsing and addProduct(), so the
        // stored line has the shape and currency the service gives it and not one written by the
        // test.
        const auto record = porlu::api::Product::fromJson(ProductWire(listing).priceUsdt(priceUsdt));
        QVERIFY(record);
        QVERIFY(runTask(guestCartService().addProduct(*record, std::nullopt)).ok());
        CartPage *cart = openCart();
        QVERIFY(cart);
        QVERIFY(cart->isGuest());
        QCOMPARE(requestsTo(m_server, "/products/5001").size(), serverStatus ? 1 : 0);
        // Read again after the page has opened, so it includes whatever price the opening wrote
        // back. The service chose the line's id when it was added, so the id needed to find the
        // card has to come from here too.
        const auto lines = runTask(guestCartService().getItems());
        QVERIFY(lines.value && lines.value->size() == 1);
        const qint64 id = *lines.value->first().id;
        const QString text = cart->card(id)->unitPriceLabel()->text();
        QCOMPARE(text, shown);
        QCOMPARE(cart->groupRows().first()->findChild<QLabel *>(u"cartGroupSubtotal"_qs)->text(), subtotal);
        // What the page shows is what is stored: the next opening asks the server no more.
        QCOMPARE(lines.value->first().currency, std::optional<QString>(shown.section(u' ', 1)));
        // Checkout takes a line that reads USDT. For the two rows that stay in TWD the precheck
        // has to report an issue, so an unpriced line cannot pass with a subtotal of zero.
        const bool priced = shown.endsWith(u"USDT"_qs);
        QCOMPARE(cartCheckoutPrecheck(*lines.value, catalog()).issues().isEmpty(), priced);
    }

    void quantityChange_data()
    {
        QTest::addColumn<bool>("increase");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<QString>("toastText");
        QTest::newRow("increase") << true << 200 << qint64(3) << catalog().cartQuantityUpdated();
        QTest::newRow("decrease") << false << 200 << qint64(1) << catalog().cartQuantityUpdated();
        QTest::newRow("refused with the server's reason") << true << 409 << qint64(2) << u"Only 2 left"_qs;
    }
    void quantityChange()
    {
        QFETCH(bool, increase);
        QFETCH(int, status);
        QFETCH(qint64, shown);
        QFETCH(QString, toastText);
        QVERIFY(signIn());
        m_server.onJson("GET", "/cart/grouped-by-seller", groups({group(77, {line(11), line(12)})}));
        // The successful answer is the plain line, still at quantity 2. A card that shows 3 or 1
        // afterwards therefore keeps the quantity the user asked for and does not take over the
        // one in the reply.
        m_server.onJson("PUT", "/cart/11", status == 200 ? wire(line(11)) : QByteArray(R"({"message":"Only 2 left"})"),
                        status);
        CartPage *cart = openCart();
        QVERIFY(cart);
        CartItemCard *card = cart->card(11);
        QTest::mouseClick(increase ? card->increaseButton() : card->decreaseButton(), Qt::LeftButton);
        // The toast and the end of the update need not fall in the same turn of the event loop, so
        // each is waited for separately before the card is checked.
        QTRY_VERIFY(toast());
        QTRY_VERIFY(!cart->isUpdating());
        QCOMPARE(toast()->message(), toastText);
        const auto puts = requestsTo(m_server, "/cart/11");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().method, QByteArray("PUT"));
        // A body that cannot be parsed becomes a JSON null here, so the test fails at the
        // is_object() check and does not read an empty optional.
        const Json body = porlu::api::tryParseJson(puts.first().body).value_or(Json());
        QVERIFY(body.is_object() && body["quantity"].is_number_integer());
        // The request carries the new total, not the step: 3 after an increase from 2, never 1 for
        // "one more".
        QCOMPARE(body["quantity"].get<qint64>(), increase ? qint64(3) : qint64(1));
        // The note is sent as an explicit null; leaving the key out of the body would fail here.
        QVERIFY(body.contains("note") && body["note"].is_null());
        QCOMPARE(cart->card(11)->quantity(), shown);
        QCOMPARE(cart->card(11)->quantityLabel()->text(), QString::number(shown));
        if (status == 200) {
            // The badge refresh after the change.
            QTRY_COMPARE(requestsTo(m_server, "/auth/me").size(), 1);
            // The refresh must follow the change. Asked for earlier, it could bring back the count
            // from before the change and leave the badge stale.
            QStringList order;
            for (const porlu::test::RecordedRequest &request : m_server.requests())
                order << QString::fromLatin1(request.method + ' ' + request.path);
            QVERIFY(order.indexOf(u"PUT /cart/11"_qs) < order.indexOf(u"GET /auth/me"_qs));
        } else {
            // A request that should never come gives nothing to wait for. The barrier lets a stray
            // refresh arrive before the count of zero is trusted.
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QCOMPARE(requestsTo(m_server, "/auth/me").size(), 0);
        }
    }

    void quantityButtonsFollowTheState()
    {
        QVERIFY(signIn());
        m_server.onJson("GET", "/cart/grouped-by-seller",
                        groups({group(77, {line(11, {{"quantity", 1}}), line(12, {{"quantity", nullptr}})})}));
        m_server.on("PUT", "/cart/11", reply(wire(line(11)), 200, true));
        CartPage *cart = openCart();
        QVERIFY(cart);
        QVERIFY(!cart->card(11)->decreaseButton()->isEnabled());
        QVERIFY(cart->card(11)->increaseButton()->isEnabled());
        QCOMPARE(cart->card(12)->quantityLabel()->text(), u"0"_qs);
        QVERIFY(!cart->card(12)->decreaseButton()->isEnabled());
        QTest::mouseClick(cart->card(11)->increaseButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(cart->isUpdating());
        // The new quantity shows while the PUT is still held, so the page changes the card first
        // and asks the server afterwards.
        QCOMPARE(cart->card(11)->quantityLabel()->text(), u"2"_qs);
        // One running update locks the quantity buttons of both cards, not just those of the
        // changed line, so a second change cannot overlap the first and confuse its rollback.
        for (const qint64 id : {11, 12}) {
            QVERIFY(!cart->card(id)->increaseButton()->isEnabled());
            QVERIFY(!cart->card(id)->decreaseButton()->isEnabled());
        }
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!cart->isUpdating());
        QVERIFY(cart->card(11)->decreaseButton()->isEnabled());
        QVERIFY(cart->card(12)->increaseButton()->isEnabled());
    }

    void guestChange_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("written to the preference store") << false;
        QTest::newRow("refused by the store, rolled back") << true;
    }
    // The guest counterpart of quantityChange(): the write goes to the preference store, and a
    // refused write must leave the card and the stored line at 2.
    void guestChange()
    {
        QFETCH(bool, refused);
        QVERIFY(setUp(std::nullopt));
        QVERIFY(storeGuestLines({line(-5, {{"storeId", nullptr}, {"storeName", nullptr}})}));
        CartPage *cart = openCart();
        QVERIFY(cart);
        // Set after the cart is open, because seeding the lines and the first load must still find
        // a store that accepts writes.
        if (refused)
            m_auth.store->setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Refused);
        QTest::mouseClick(cart->card(-5)->increaseButton(), Qt::LeftButton);
        QTRY_VERIFY(toast());
        QTRY_VERIFY(!cart->isUpdating());
        QCOMPARE(toast()->message(), refused ? catalog().cartUpdateFailed() : catalog().cartQuantityUpdated());
        QCOMPARE(cart->card(-5)->quantity(), refused ? qint64(2) : qint64(3));
        // Reads the store itself and not the page, so a change that was shown but never written
        // would be noticed.
        const auto stored = runTask(guestCartService().getItems());
        QVERIFY(stored.ok());
        QCOMPARE(stored.value->first().quantity.value_or(0), refused ? qint64(2) : qint64(3));
        if (!refused)
            QCOMPARE(ServiceLocator::instance().get<UserPreferences>().cartItemCount(), 3);
        QCOMPARE(requestsTo(m_server, "/cart/-5").size(), 0);
    }

    // The server answers the DELETE with an empty body, which has to count as success. The line
    // disappears, its neighbour stays, and the badge is refreshed once.
    void removingOneLine()
    {
        QVERIFY(signIn());
        m_server.onJson("GET", "/cart/grouped-by-seller", groups({group(77, {line(11), line(12)})}));
        m_server.onJson("DELETE", "/cart/11", "");
        CartPage *cart = openCart();
        QVERIFY(cart);
        QTest::mouseClick(cart->card(11)->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(toast());
        QCOMPARE(toast()->message(), catalog().cartItemRemoved());
        QTRY_VERIFY(!cart->isRemoving());
        QVERIFY(!cart->card(11));
        QVERIFY(cart->card(12));
        QCOMPARE(requestsTo(m_server, "/cart/11").first().method, QByteArray("DELETE"));
        QTRY_COMPARE(requestsTo(m_server, "/auth/me").size(), 1);
    }

    void removingSelectedLinesStopsAtTheFirstFailure()
    {
        QVERIFY(signIn());
        m_server.onJson("GET", "/cart/grouped-by-seller",
                        groups({group(77, {line(11), line(12), line(13), line(14)})}));
        m_server.onJson("DELETE", "/cart/11", "");
        m_server.onJson("DELETE", "/cart/12", R"({"message":"Line is locked"})", 409);
        m_server.onJson("DELETE", "/cart/13", "");
        CartPage *cart = openCart();
        QVERIFY(cart);
        QTest::mouseClick(cart->selectionModeButton(), Qt::LeftButton);
        for (const qint64 id : {11, 12, 13})
            QTest::mouseClick(cart->card(id)->selectionCheckBox(), Qt::LeftButton);
        QCOMPARE(cart->selectedIds(), (QList<qint64>{11, 12, 13}));
        QTest::mouseClick(cart->selectionBar()->removeSelectedButton(), Qt::LeftButton);
        QTRY_VERIFY(toast());
        QTRY_VERIFY(!cart->isRemoving());
        QCOMPARE(toast()->message(), u"Line is locked"_qs);
        QCOMPARE(requestsTo(m_server, "/cart/11").size(), 1);
        QCOMPARE(requestsTo(m_server, "/cart/12").size(), 1);
        QCOMPARE(requestsTo(m_server, "/cart/13").size(), 0);
        // The line the server took stays gone; the rest and their selection are back.
        QVERIFY(!cart->card(11));
        QVERIFY(cart->card(12) && cart->card(13) && cart->card(14));
        QCOMPARE(cart->selectedIds(), (QList<qint64>{12, 13}));
        QVERIFY(cart->isSelectionMode());
        QVERIFY(cart->card(12)->selectionCheckBox()->isChecked());
        QTRY_COMPARE(requestsTo(m_server, "/auth/me").size(), 1);
    }

    void selection()
    {
        QVERIFY(signIn());
        m_server.onJson("GET", "/cart/grouped-by-seller",
                        groups({group(77, {line(11), line(12), line(13)}), group(78, {line(21, {{"storeId", 78}})})}));
        CartPage *cart = openCart();
        QVERIFY(cart);
        // The bar may not exist before selection mode is first entered, so null counts as not
        // visible.
        QVERIFY(!cart->selectionBar() || !cart->selectionBar()->isVisible());
        QVERIFY(cart->card(11)->deleteButton()->isVisible());
        QTest::mouseClick(cart->selectionModeButton(), Qt::LeftButton);
        QVERIFY(cart->selectionBar()->isVisible());
        QVERIFY(!cart->card(11)->deleteButton()->isVisible());
        QVERIFY(cart->card(11)->selectionCheckBox()->isVisible());
        QCOMPARE(cart->selectionModeButton()->accessibleName(), catalog().cartCloseSelectionMode());
        CartSelectionBar *bar = cart->selectionBar();
        QCOMPARE(bar->subtotalCaption()->text(), catalog().cartNoItemsSelected());
        QVERIFY(!bar->removeSelectedButton()->isEnabled());

        QTest::mouseClick(cart->card(11)->selectionCheckBox(), Qt::LeftButton);
        QTest::mouseClick(cart->card(12)->selectionCheckBox(), Qt::LeftButton);
        // Finds the group's box afresh for each check, so no pointer is kept to a row that a
        // change of selection may have rebuilt.
        auto groupBox = [cart] { return cart->groupRows().first()->checkBox(); };
        // Two of the group's three lines are selected, hence the partial state. The bar again
        // counts pieces: 2 + 2 = 4.
        QCOMPARE(groupBox()->checkState(), Qt::PartiallyChecked);
        QCOMPARE(bar->selectedQuantityLabel()->text(), u"4 selected"_qs);
        QCOMPARE(bar->subtotalLabel()->text(), u"14.00 USDT"_qs);
        QVERIFY(bar->checkoutSelectedButton()->isEnabled());
        // A click on the partly checked box fills the group up to 11, 12 and 13; the next click
        // clears it. Emptying the group on the first click would fail here.
        QTest::mouseClick(groupBox(), Qt::LeftButton);
        QCOMPARE(groupBox()->checkState(), Qt::Checked);
        QCOMPARE(cart->selectedIds(), (QList<qint64>{11, 12, 13}));
        QTest::mouseClick(groupBox(), Qt::LeftButton);
        QCOMPARE(groupBox()->checkState(), Qt::Unchecked);
        QVERIFY(cart->selectedIds().isEmpty());

        // Selecting all reaches across the stores: three lines of group 77 and one of group 78.
        QTest::mouseClick(bar->selectAllBox(), Qt::LeftButton);
        QVERIFY(cart->isSelectAll());
        QCOMPARE(cart->selectedIds().size(), 4);
        // Two stores: the warning, and only a group's own checkout.
        QCOMPARE(bar->crossStoreWarningLabel()->text(), catalog().cartSingleStoreOnly());
        QVERIFY(!bar->crossStoreWarningLabel()->isHidden());
        QVERIFY(!bar->checkoutSelectedButton()->isEnabled());
        // A group's own button works on that group and pays no heed to the selection, so it stays
        // usable while the bar's checkout is off.
        QTest::mouseClick(cart->groupRows().at(1)->checkoutButton(), Qt::LeftButton);
        QTRY_COMPARE(router().currentRouteName(), CheckoutRoute::name.toString());
    }

    // With 11, 12 and 13 in the cart and two of them selected, select-all is off. Once 13 is gone
    // the same two are the whole cart, so it must turn on without a click: the value follows the
    // lines as well as the selection.
    void removingTheOnlyUnselectedLineSelectsAll()
    {
        QVERIFY(signIn());
        m_server.onJson("GET", "/cart/grouped-by-seller", groups({group(77, {line(11), line(12), line(13)})}));
        m_server.onJson("DELETE", "/cart/13", "");
        CartPage *cart = openCart();
        QVERIFY(cart);
        QTest::mouseClick(cart->selectionModeButton(), Qt::LeftButton);
        QTest::mouseClick(cart->card(11)->selectionCheckBox(), Qt::LeftButton);
        QTest::mouseClick(cart->card(12)->selectionCheckBox(), Qt::LeftButton);
        QVERIFY(!cart->isSelectAll());
        // Selection mode hides the delete buttons; the card's removal is the same action.
        QTest::mouseClick(cart->selectionModeButton(), Qt::LeftButton);
        QTest::mouseClick(cart->selectionModeButton(), Qt::LeftButton);
        // Leaving selection mode has dropped the selection, so these clicks select again. Had it
        // been kept, they would clear both boxes and the checks below would fail.
        QTest::mouseClick(cart->card(11)->selectionCheckBox(), Qt::LeftButton);
        QTest::mouseClick(cart->card(12)->selectionCheckBox(), Qt::LeftButton);
        startDetached(cart->handleRemoveItem(13), u"test remove"_qs);
        // Checked without waiting: the removal takes the line out of the page before it first
        // suspends, so the value has changed by the time startDetached() returns. It has to hold
        // after the server's answer too.
        QVERIFY(cart->isSelectAll());
        QTRY_VERIFY(!cart->isRemoving());
        QVERIFY(cart->isSelectAll());
        QCOMPARE(cart->items().size(), 2);
    }

    // The toast names the culprit before the reason. A store problem reads as the store's name, a
    // fullwidth colon (U+FF1A) and the text, while a line problem uses the product's title and an
    // ordinary colon with a blank.
    void checkoutIsBlocked_data()
    {
        QTest::addColumn<QByteArray>("grouped");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QString>("toastText");
        const auto &l = catalog();
        QTest::newRow("the store cannot check out")
            << groups({group(77, {line(11)}, {{"storeCanCheckout", false}})}) << false
            << u"Store 77"_qs + QChar(0xFF1A) + l.cartStoreCannotCheckout();
        // The store's own words take the place of the catalogue text used in the row above.
        QTest::newRow("the store's own warning")
            << groups({group(77, {line(11)}, {{"storeCanCheckout", false}, {"storeCheckoutWarning", "Moving house"}})})
            << false << u"Store 77"_qs + QChar(0xFF1A) + u"Moving house"_qs;
        // Five pieces against a stock of two; the message gives the stock, 2, and not the quantity
        // asked for.
        QTest::newRow("more than the stock")
            << groups({group(77, {line(11, {{"quantity", 5}, {"availableStock", 2}})})}) << false
            << u"Product 11: "_qs + l.cartInsufficientStock(2);
        // The grouped answer stays unused here, because a guest's lines come from the preference
        // store.
        QTest::newRow("a guest") << QByteArray() << true << l.productAuthRequiredForAction(l.productCheckout());
    }
    void checkoutIsBlocked()
    {
        QFETCH(QByteArray, grouped);
        QFETCH(bool, guest);
        QFETCH(QString, toastText);
        if (guest) {
            QVERIFY(setUp(std::nullopt));
            QVERIFY(storeGuestLines({line(-5, {{"storeId", nullptr}, {"storeName", nullptr}})}));
        } else {
            QVERIFY(signIn());
            m_server.onJson("GET", "/cart/grouped-by-seller", grouped);
        }
        CartPage *cart = openCart();
        QVERIFY(cart);
        QTest::mouseClick(cart->groupRows().first()->checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(toast());
        QCOMPARE(toast()->message(), toastText);
        // The route should not change, so there is no event to wait for. The barrier gives a
        // wrongly pushed checkout the time to show up first.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(router().currentRouteName(), CartRoute::name.toString());
    }

    void checkoutPushesTheGroupsLines()
    {
        QVERIFY(signIn());
        m_server.onJson("GET", "/cart/grouped-by-seller",
                        groups({group(77, {line(12), line(11)}), group(78, {line(21, {{"storeId", 78}})})}));
        CartPage *cart = openCart();
        QVERIFY(cart);
        QTest::mouseClick(cart->groupRows().first()->checkoutButton(), Qt::LeftButton);
        QTRY_COMPARE(router().currentRouteName(), CheckoutRoute::name.toString());
        // Reads the typed arguments off the top route of the stack; null would mean that the route
        // carries arguments of another type.
        const auto *args = router().stack().last().data.route.argsAs<CheckoutRouteArgs>();
        QVERIFY(args);
        QCOMPARE(args->items.size(), 2);
        // The whole line is handed over as JSON, not just its id.
        QVERIFY(args->items.at(0) == cart->items().at(0).toJson());
        QCOMPARE(args->items.at(0)["id"].get<qint64>(), qint64(12));
        QCOMPARE(args->items.at(1)["id"].get<qint64>(), qint64(11));
    }

    // Back from the checkout, whose order may have bought lines, the cart shows what the server now holds.
    void comingBackFromTheCheckoutReloads()
    {
        // The cart page stays alive under the checkout, which is why the same pointer is still
        // used after the pop.
        QVERIFY(signIn());
        m_server.onJson("GET", "/cart/grouped-by-seller", groups({group(77, {line(11), line(12)})}));
        CartPage *cart = openCart();
        QVERIFY(cart);
        QTest::mouseClick(cart->groupRows().first()->checkoutButton(), Qt::LeftButton);
        QTRY_COMPARE(router().currentRouteName(), CheckoutRoute::name.toString());
        // Shows that opening the checkout causes no reload by itself; the second request has to
        // come from the return.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(requestsTo(m_server, "/cart/grouped-by-seller").size(), 1);
        // Registered before the pop, since the reload starts as soon as the cart is on top again.
        m_server.onJson("GET", "/cart/grouped-by-seller", groups({group(77, {line(12)})}));
        router().pop();
        QTRY_COMPARE(router().currentRouteName(), CartRoute::name.toString());
        QTRY_COMPARE(requestsTo(m_server, "/cart/grouped-by-seller").size(), 2);
        QTRY_VERIFY(!cart->isLoadRunning());
        QCOMPARE(cart->items().size(), 1);
        QCOMPARE(cart->items().first().id.value_or(0), qint64(12));
    }

    // Two cases in turn: the focus moving to another window and back must change nothing, while
    // the app's return to the foreground loads the cart again and clears the selection.
    void returningToTheForegroundReloads()
    {
        QVERIFY(signIn());
        m_server.onJson("GET", "/cart/grouped-by-seller", groups({group(77, {line(11), line(12)})}));
        CartPage *cart = openCart();
        QVERIFY(cart);
        QTest::mouseClick(cart->selectionModeButton(), Qt::LeftButton);
        QTest::mouseClick(cart->card(11)->selectionCheckBox(), Qt::LeftButton);
        // Another window taking the focus is no return.
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QApplication::setActiveWindow(&other);
        QApplication::setActiveWindow(m_view.get());
        // No reload is expected from the change of focus, so the barrier lets a stray one arrive
        // before the requests are counted.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(requestsTo(m_server, "/cart/grouped-by-seller").size(), 1);
        QCOMPARE(cart->selectedIds(), QList<qint64>{11});
        AppForegroundNotifier &notifier = ServiceLocator::instance().get<AppForegroundNotifier>();
        // The notifier is driven directly with both steps, away and then back. Its signal to the
        // page does not depend here on what the platform reports for offscreen windows.
        notifier.windowWentAway();
        notifier.windowCameBack();
        QTRY_COMPARE(requestsTo(m_server, "/cart/grouped-by-seller").size(), 2);
        QTRY_VERIFY(!cart->isLoadRunning());
        QVERIFY(cart->selectedIds().isEmpty());
        QCOMPARE(cart->items().size(), 2);
    }

    void closingWhileARequestRuns_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("the load") << QByteArray("GET");
        QTest::newRow("a quantity change") << QByteArray("PUT");
    }
    // Closes the page while its coroutine still waits for an answer, then lets the answer come.
    // The resumed code must not touch the destroyed page, nor report a result to a user who has
    // left.
    void closingWhileARequestRuns()
    {
        QFETCH(QByteArray, method);
        QVERIFY(signIn());
        if (method == "GET") {
            m_server.on("GET", "/cart/grouped-by-seller", reply(groups({group(77, {line(11)})}), 200, true));
            startDetached(pushPath(&router(), u"/cart"_qs), u"test push"_qs);
            QVERIFY(m_server.waitForHeldReplies(1));
        } else {
            m_server.onJson("GET", "/cart/grouped-by-seller", groups({group(77, {line(11)})}));
            m_server.on("PUT", "/cart/11", reply(wire(line(11)), 200, true));
            CartPage *cart = openCart();
            QVERIFY(cart);
            QTest::mouseClick(cart->card(11)->increaseButton(), Qt::LeftButton);
            QVERIFY(m_server.waitForHeldReplies(1));
        }
        // A QPointer turns null when the page is deleted, so the test can wait for the real
        // destruction. Releasing the answer while the page still lived would test the ordinary
        // case instead.
        QPointer<CartPage> cart = page();
        QVERIFY(cart);
        router().pop();
        QTRY_VERIFY(!cart);
        // Created before the held answer is released, so that the answer cannot pass before anyone
        // is watching for it.
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        QVERIFY(replies.waitFor(method == "GET" ? QByteArray("/cart/grouped-by-seller") : QByteArray("/cart/11")));
        // The answer has been handled by now, so a toast from it would already be there.
        QVERIFY(!toast());
    }

    // Saves the selection, empty and error views in both themes, six images in all. The test
    // checks that each state loads and each file is written; it does not compare the pictures with
    // anything.
    void renders()
    {
        const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(u"renders/cart"_qs);
        QVERIFY(QDir().mkpath(dir));
        for (const bool dark : {false, true}) {
            QVERIFY(signIn());
            const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
            QApplication::setPalette(theme.palette());
            porlu::core::applyAppTheme(theme);
            const QString suffix = dark ? u"dark"_qs : u"light"_qs;
            m_server.onJson("GET", "/cart/grouped-by-seller",
                            groups({group(77,
                                          {line(11, {{"productDescription", "Stoneware, 350 ml"}}),
                                           line(12, {{"quantity", 5}, {"availableStock", 2}})},
                                          {{"storeCheckoutWarning", "Closed until Monday"}}),
                                    group(78, {line(21, {{"storeId", 78}})})}));
            CartPage *cart = openCart();
            QVERIFY(cart);
            QTest::mouseClick(cart->selectionModeButton(), Qt::LeftButton);
            QTest::mouseClick(cart->card(11)->selectionCheckBox(), Qt::LeftButton);
            QTest::mouseClick(cart->card(21)->selectionCheckBox(), Qt::LeftButton);
            // Gives the event loop a moment to apply pending layout and paint work before the
            // window is grabbed.
            QTest::qWait(50);
            QVERIFY(m_view->grab().save(dir + u"/cart_selection_"_qs + suffix + u".png"_qs));
            router().pop();
            m_server.onJson("GET", "/cart/grouped-by-seller", "[]");
            cart = openCart();
            QVERIFY(cart);
            QVERIFY(m_view->grab().save(dir + u"/cart_empty_"_qs + suffix + u".png"_qs));
            router().pop();
            m_server.onJson("GET", "/cart/grouped-by-seller", R"({"details":"Cart service is down"})", 503);
            cart = openCart();
            QVERIFY(cart);
            QVERIFY(m_view->grab().save(dir + u"/cart_error_"_qs + suffix + u".png"_qs));
            // Each theme gets a fresh window and session, as if it were a test of its own. After
            // the last round Qt Test calls cleanup() once more, with m_view already null.
            cleanup();
            init();
        }
        // The palette belongs to the application and not to m_view, so cleanup() does not undo it.
        QApplication::setPalette(AppTheme::lightTheme().palette());
    }
};

QTEST_MAIN(CartPageTest)
#include "tst_cart_page.moc"
