// The product page offscreen against the fake marketplace server: its screens and retries, the two
// layouts, the favourite over the viewer's sign-in, the deferred board and recommendations, stacked pages,
// the kit's preview dialog with the real views, and renders in the build tree.
#include "animation_settle.h"
#include "api_barrier.h"
#include "auth_test_support.h"
#include "product_test_support.h"

#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/favorite_service.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/product_preview_dialog.h"
#include "core/ui_kit/product_recommendation_section.h"
#include "core/utils/logger_config.h"
#include "features/features.h"
#include "features/product/presentation/pages/user_product_detail_page.h"
#include "features/product/presentation/widgets/product_images_widget.h"
#include "features/product/presentation/widgets/product_info_widget.h"
#include "features/product/presentation/widgets/progressive_shipping_info_widget.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::requestsTo;
using porlu::test::runTask;

#include "test_metatypes.h"

namespace {

// A rated listing of 890 TWD (28.90 USDT) with a shipping fee and tags.
Json detailPageProductJson(qint64 id, porlu::test::WireKeys keys = {})
{
    // The test's keys go on last, after the defaults, which is how one test gives a product
    // another title, price or picture list.
    return porlu::test::ProductWire(id).rated().with("tags", "咖啡,手沖,廚房").with(keys);
}

// With held set, the fake server keeps the answer back until releaseHeldReplies(). A test can pair
// it with waitForHeldReplies() to look at the page while its request is still unanswered.
CannedReply userProductDetailReply(const Json &json, bool held = false)
{
    CannedReply canned;
    canned.body = QByteArray::fromStdString(json.dump());
    canned.held = held;
    return canned;
}

// The same path sets up the server's answer and names the reply a test waits for, so both sides
// stay in step: 5001 gives "/products/5001".
QByteArray detailPagePath(qint64 id)
{
    return "/products/" + QByteArray::number(id);
}

// Builds the body of a recommendations answer with one item for each id, in the order given. Tests
// rely on that order when they compare the ids the page shows.
QByteArray recommendationsJson(std::initializer_list<qint64> ids)
{
    // Starting from an explicit array keeps "items" a list even for no ids, as in init(); a
    // default Json() would be null.
    Json items = Json::array();
    for (qint64 id : ids)
        items.push_back({{"product", detailPageProductJson(id)}, {"score", 1.0}});
    return QByteArray::fromStdString(Json{{"scene", "DETAIL"}, {"items", items}}.dump());
}

// The preference store with a count of the reads of the favourites.
class CountingStore final : public IKeyValueStore
{
public:
    // The tests reach through to this store to clear it, refuse writes or read its write log, none
    // of which touches the count of reads.
    MemoryKeyValueStore inner;
    // Mutable because the counted getters are const.
    mutable int favoriteReads = 0;

    bool containsKey(const QString &key) const override { return inner.containsKey(key); }
    QStringList keys() const override { return inner.keys(); }
    // The comma operator counts first and then returns the stored value. Only the string and
    // string list getters count, so a look through containsKey() or keys() leaves favoriteReads as
    // it was.
    std::optional<QString> getString(const QString &key) const override { return count(key), inner.getString(key); }
    std::optional<bool> getBool(const QString &key) const override { return inner.getBool(key); }
    std::optional<qint64> getInt(const QString &key) const override { return inner.getInt(key); }
    std::optional<double> getDouble(const QString &key) const override { return inner.getDouble(key); }
    std::optional<QStringList> getStringList(const QString &key) const override
    {
        return count(key), inner.getStringList(key);
    }
    // Writes go straight to the inner store, so an outcome set there with setWriteOutcome() also
    // governs what FavoriteService gets back through this wrapper.
    QCoro::Task<bool> setString(QString key, QString value) override { return inner.setString(key, value); }
    QCoro::Task<bool> setBool(QString key, bool value) override { return inner.setBool(key, value); }
    QCoro::Task<bool> setInt(QString key, qint64 value) override { return inner.setInt(key, value); }
    QCoro::Task<bool> setDouble(QString key, double value) override { return inner.setDouble(key, value); }
    QCoro::Task<bool> setStringList(QString key, QStringList value) override { return inner.setStringList(key, value); }
    QCoro::Task<bool> remove(QString key) override { return inner.remove(key); }
    QCoro::Task<bool> clear() override { return inner.clear(); }

private:
    // Reads of other keys pass uncounted, so preferences kept beside the favourites can't make
    // favoriteReads rise.
    void count(const QString &key) const
    {
        if (key == FavoriteService::kKey)
            ++favoriteReads;
    }
};

// Gathers the text of every label below root, at any depth and whether visible or not. A
// contains() on the result matches a label's whole text, not a part of it.
QStringList detailPageLabelTexts(QWidget *root)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

} // namespace

// Drives real pages against one fake server that lives for the whole run. Qt Test calls init() and
// cleanup() around each test and each data row, so the services, the favourites and the windows
// start fresh while the server and the favourites store are shared and must be put back by hand.
// Pages come from openPage(), or from a RouterView when the stack itself is tested.
class UserProductDetailPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    // Owns the page placed in it by openPage(), so resetting it is how a test closes that page.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<RouterView> m_view;
    // Declared before the service built on it, so it is destroyed after that service.
    CountingStore m_favoritesStore;
    std::unique_ptr<FavoriteService> m_favorites;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    AppRouter &router() { return locator().get<AppRouter>(); }

    // Looks the services up at each call, so a page gets what init() registered for the current
    // test. The favourites are the exception: they come from the fixture's own service over the
    // counting store, which is what lets tests count the page's reads and refuse its writes.
    UserProductDetailPageServices services()
    {
        // The kit is optional here: when the locator has none, the page gets an empty KitServices.
        const KitServices *kit = locator().tryGet<KitServices>();
        return UserProductDetailPageServices{
            .products = locator().get<porlu::api::ProductsApi>(),
            .preferences = locator().get<UserPreferences>(),
            .favorites = *m_favorites,
            .recommendations = porlu::test::productRecommendations(),
            .tokens = nullptr,
            .kit = kit ? *kit : KitServices{},
        };
    }

    // A page of its own in a window of that size, shown; it loads after its first paint.
    UserProductDetailPage *openPage(qint64 id, int width = 1000, int height = 800)
    {
        // Assigning a new window destroys the one before it, together with its page.
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        // Without margins the page is exactly as wide as the window, which the tests at 899 and
        // 900 pixels depend on.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new UserProductDetailPage(router(), id, std::nullopt, services());
        // Adding the page to the layout makes the window its parent and owner, so the pointer
        // returned below is only borrowed and dies with m_window.
        layout->addWidget(page);
        // Sized before it is shown, so the first layout already uses the requested width.
        m_window->resize(width, height);
        m_window->show();
        // A null result means that the window was not exposed within Qt's timeout.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return page;
    }

    // Tells by the object name of the current screen that the product has replaced the loading and
    // error screens. It tolerates a page without a current screen, so it can be polled with
    // QTRY_VERIFY.
    static bool showsProduct(UserProductDetailPage *page)
    {
        return page->currentScreen() && page->currentScreen()->objectName() == u"productAddToCartAnimation"_qs;
    }

    // Counts the recommendation requests the server has recorded. Checking it again after a
    // barrier is how the tests show that no second request followed.
    int recommendationRequests() const { return requestsTo(m_server, "/products/recommendations").size(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the standard writable locations to test folders, so the run leaves the user's own
        // settings and files alone. It comes first so that whatever asks for a path later already
        // gets the test one.
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        // Read only after listen() has succeeded, because the address to use is that of the
        // running server.
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // The tests compare literal English texts such as "Load failed" and "Operation failed", so
        // the language can't be left to the machine.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        m_server.clearReplies();
        // A default answer without items, so tests that aren't about recommendations need no setup
        // for them. Tests that are replace it with an answer of their own.
        m_server.onJson("GET", "/products/recommendations", recommendationsJson({}));
        // The harness goes up before the features register themselves in the locator, and both
        // must be done before services() reads from it.
        QVERIFY(m_harness.setUp(m_server));
        porlu::features::registerFeatures(locator(), PageRegistry::instance());
        // The store outlives each test, and aRefusedWriteKeepsTheHeart() leaves it refusing
        // writes. The outcome is put back before clear(), so that clearing runs under normal
        // conditions.
        m_favoritesStore.inner.setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Kept);
        runTask(m_favoritesStore.inner.clear());
        // Reset last, so nothing done while preparing the store counts as a read by the page.
        m_favoritesStore.favoriteReads = 0;
        m_favorites = std::make_unique<FavoriteService>(m_favoritesStore);
    }

    // Runs after failed tests too, so it can't assume how far a test got: either of the two window
    // pointers may be null, and replies may still be held.
    void cleanup()
    {
        m_server.clearReplies();
        // Lets go of requests still waiting at the server before the pages and services that sent
        // them are taken down.
        m_server.releaseHeldReplies();
        m_view.reset();
        m_window.reset();
        // Runs the event loop for a moment, so that deferred deletions and late replies are
        // handled while the harness is still up.
        QTest::qWait(20);
        m_harness.tearDown(50);
        // Goes after the windows, because the pages were handed a reference to this service in
        // services().
        m_favorites.reset();
    }

    // ---- screens ----

    void loadingThenProduct()
    {
        // Held back so that the loading screen lasts as long as the test needs, rather than as
        // long as the server happens to take.
        m_server.on("GET", detailPagePath(5001), userProductDetailReply(detailPageProductJson(5001), true));
        UserProductDetailPage *page = openPage(5001);
        QVERIFY(page);
        // Checked once before the request is known to have arrived and again after it has, so
        // neither the start of the load nor the waiting shows another screen.
        QCOMPARE(page->currentScreen()->objectName(), u"productLoadingScreen"_qs);
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(page->currentScreen()->objectName(), u"productLoadingScreen"_qs);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(showsProduct(page));
        QCOMPARE(page->state().product->title, u"Product 5001"_qs);
        QVERIFY(detailPageLabelTexts(page).contains(u"28.90 USDT"_qs));
    }

    // An answer without a product is told apart from a failed request: this one reads "Product
    // does not exist", while the status 500 in the next test reads "Failed to load product
    // information". Both use the same error screen with a retry button.
    void anEmptyBodyShowsProductDoesNotExist()
    {
        CannedReply empty;
        empty.body = "";
        m_server.on("GET", detailPagePath(5001), empty);
        UserProductDetailPage *page = openPage(5001);
        QTRY_COMPARE(page->currentScreen()->objectName(), u"productErrorScreen"_qs);
        const QStringList texts = detailPageLabelTexts(page->currentScreen());
        QVERIFY(texts.contains(u"Load failed"_qs));
        QVERIFY(texts.contains(u"Product does not exist"_qs));
        QVERIFY(page->currentScreen()->findChild<QPushButton *>(u"productRetryButton"_qs));
    }

    void aFailureThenARetryShowsTheProduct()
    {
        CannedReply failure;
        failure.status = 500;
        failure.body = "{\"message\":\"boom\"}";
        // Queued answers are used up in order: the first load gets the 500 and the retry gets the
        // product.
        m_server.enqueue("GET", detailPagePath(5001), failure);
        m_server.enqueue("GET", detailPagePath(5001), userProductDetailReply(detailPageProductJson(5001)));
        UserProductDetailPage *page = openPage(5001);
        QTRY_COMPARE(page->currentScreen()->objectName(), u"productErrorScreen"_qs);
        QVERIFY(detailPageLabelTexts(page->currentScreen()).contains(u"Failed to load product information"_qs));
        QTest::mouseClick(page->currentScreen()->findChild<QPushButton *>(u"productRetryButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(showsProduct(page));
        // The error must be gone from the state as well, not just covered by the product screen.
        QVERIFY(!page->state().error);
    }

    // Three answers are queued: a failure, a held "first answer" and an immediate "second answer".
    // The newer load finishes while the older one still waits, and the older answer, arriving
    // last, must not overwrite it.
    void aDoubleRetryAppliesOnlyTheLatest()
    {
        CannedReply failure;
        failure.status = 500;
        m_server.enqueue("GET", detailPagePath(5001), failure);
        m_server.enqueue("GET", detailPagePath(5001),
                         userProductDetailReply(detailPageProductJson(5001, {{"title", "first answer"}}), true));
        m_server.enqueue("GET", detailPagePath(5001),
                         userProductDetailReply(detailPageProductJson(5001, {{"title", "second answer"}})));
        UserProductDetailPage *page = openPage(5001);
        QTRY_COMPARE(page->currentScreen()->objectName(), u"productErrorScreen"_qs);
        QTest::mouseClick(page->currentScreen()->findChild<QPushButton *>(u"productRetryButton"_qs), Qt::LeftButton);
        // Makes sure the first retry has taken the held answer. Without this wait the second load
        // could take it instead, and the order under test would be reversed.
        QVERIFY(m_server.waitForHeldReplies(1));
        // The second retry starts while the first waits at the server.
        runTask(page->loadProduct());
        QTRY_VERIFY(showsProduct(page));
        QCOMPARE(page->state().product->title, u"second answer"_qs);
        // Created before the release, so the reply can't slip past unnoticed.
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        // The title is compared again only after the late reply has come in. Compared earlier, it
        // would match simply because nothing had arrived yet.
        QVERIFY(replies.waitFor(detailPagePath(5001)));
        QCOMPARE(page->state().product->title, u"second answer"_qs);
    }

    // ---- layouts ----

    void layouts_data()
    {
        // The widths lie on both sides of the breakpoint: 900 is already wide and 899 is still
        // narrow. Each is tried with a physical product, which has shipping, and with a creator
        // subscription, which shows a content preview in its place.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("shipping");
        QTest::newRow("900") << 900 << u"PHYSICAL"_qs << true << true;
        QTest::newRow("899") << 899 << u"PHYSICAL"_qs << false << true;
        QTest::newRow("900 creator") << 900 << u"CREATOR_SUBSCRIPTION"_qs << true << false;
        QTest::newRow("899 creator") << 899 << u"CREATOR_SUBSCRIPTION"_qs << false << false;
    }
    void layouts()
    {
        QFETCH(int, width);
        QFETCH(QString, type);
        QFETCH(bool, wide);
        QFETCH(bool, shipping);
        m_server.on("GET", detailPagePath(5001),
                    userProductDetailReply(detailPageProductJson(5001, {{"productType", type.toStdString()}})));
        UserProductDetailPage *page = openPage(5001, width);
        QTRY_VERIFY(showsProduct(page));
        QCOMPARE(page->usesWideLayout(), wide);
        QWidget *screen = page->currentScreen();
        // Comparing presence with the flag checks both directions at once: the expected layout
        // must exist and the other must not be left behind in the tree.
        QCOMPARE(screen->findChild<QScrollArea *>(u"userProductDetailDesktopLayout"_qs) != nullptr, wide);
        QCOMPARE(screen->findChild<QScrollArea *>(u"userProductDetailMobileLayout"_qs) != nullptr, !wide);
        // The bottom action bar belongs to the narrow layout alone.
        QCOMPARE(screen->findChild<QWidget *>(u"productBottomActionBar"_qs) != nullptr, !wide);
        QCOMPARE(screen->findChild<ProgressiveShippingInfoWidget *>() != nullptr, shipping);
        QCOMPARE(screen->findChild<QWidget *>(u"creatorContentPreviewSection"_qs) != nullptr, !shipping);
        // The overlay row and the flight's target.
        QVERIFY(screen->findChild<QToolButton *>(u"userProductDetailBackButton"_qs));
        QVERIFY(page->favoriteButton());
        QVERIFY(qobject_cast<CartButton *>(page->cartButton()));
        QVERIFY(screen->findChild<QToolButton *>(u"shareButton"_qs));
        QVERIFY(page->recommendationAnchor());
        // The anchor is a one pixel strip that marks a position on the page rather than showing
        // anything.
        QCOMPARE(page->recommendationAnchor()->height(), 1);
        // Crossing 900 switches the layout.
        m_window->resize(wide ? 899 : 900, 800);
        // The switch follows the resize through the event loop, so it is polled. A row that began
        // at 900 ends narrow at 899, and a row that began at 899 ends wide.
        QTRY_COMPARE(page->usesWideLayout(), !wide);
    }

    void theWideLayoutKeepsItsWidthAndRatio()
    {
        m_server.on("GET", detailPagePath(5001), userProductDetailReply(detailPageProductJson(5001)));
        // Wider than the content may grow, so that the limit takes effect.
        UserProductDetailPage *page = openPage(5001, 1600);
        QTRY_VERIFY(showsProduct(page));
        QWidget *content = page->currentScreen()->findChild<QWidget *>(u"userProductDetailDesktopContent"_qs);
        // Waits until the layout has given out real sizes; widths read before that would say
        // nothing.
        QTRY_VERIFY(content->findChild<QWidget *>()->width() > 0);
        // The content is the second item of this layout, so adding or removing an item before it
        // means changing the index.
        QWidget *inner = content->layout()->itemAt(1)->widget();
        QTRY_COMPARE(inner->width(), UserProductDetailPage::kMaxWidth);
        QWidget *gallery = page->gallery()->parentWidget();
        QWidget *summary = page->currentScreen()->findChild<QWidget *>(u"productDesktopSummaryColumn"_qs);
        // The gallery and the summary share the width 6 to 5, which is 1.2. The tolerance leaves
        // room for whole pixels: 600 against 520 gives about 1.15 and passes, while 600 against
        // 530 gives about 1.13 and fails.
        const double ratio = double(gallery->width()) / summary->width();
        QVERIFY2(std::abs(ratio - 6.0 / 5.0) < 0.05, qPrintable(QString::number(ratio)));
    }

    // ---- favourites ----

    void favoriteFlag_data()
    {
        // A Json rather than a bool, so that a null can stand for a server that doesn't say. The
        // rows give the rule: the server's answer decides when there is one, whatever the token,
        // and the token decides only when there is none.
        QTest::addColumn<Json>("viewerLoggedIn");
        QTest::addColumn<bool>("token");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("read");
        QTest::newRow("false, token") << Json(false) << true << false << false;
        QTest::newRow("false, none") << Json(false) << false << false << false;
        QTest::newRow("true, token") << Json(true) << true << true << true;
        QTest::newRow("true, none") << Json(true) << false << true << true;
        QTest::newRow("absent, token") << Json() << true << true << true;
        QTest::newRow("absent, none") << Json() << false << false << false;
    }
    void favoriteFlag()
    {
        QFETCH(Json, viewerLoggedIn);
        QFETCH(bool, token);
        QFETCH(bool, flag);
        QFETCH(bool, read);
        UserPreferences &preferences = locator().get<UserPreferences>();
        // Both branches write, so the row doesn't depend on the token state that the harness
        // starts with.
        if (token)
            QVERIFY(runTask(preferences.setToken(u"token-1"_qs)).ok());
        else
            QVERIFY(runTask(preferences.clearToken()).ok());
        // The product is a stored favourite in all rows. An unset flag therefore means that the
        // page chose not to look, not that there was nothing to find.
        QVERIFY(runTask(m_favorites->addFavorite(*porlu::api::Product::fromJson(detailPageProductJson(5001)))).ok());
        // Storing the favourite may read the list first, so the count starts again here and covers
        // the page alone.
        m_favoritesStore.favoriteReads = 0;
        m_server.on("GET", detailPagePath(5001),
                    userProductDetailReply(detailPageProductJson(5001, {{"viewerLoggedIn", viewerLoggedIn}})));
        UserProductDetailPage *page = openPage(5001);
        // Waits for the finished load instead of the product screen, because rows that expect no
        // read need a moment when the load has had its chance to do one.
        QTRY_COMPARE(page->finishedLoads(), 1);
        QCOMPARE(page->state().isFavorite, flag);
        // For a signed-out viewer the list must not be read at all; reading it and ignoring the
        // result would fail here.
        QCOMPARE(m_favoritesStore.favoriteReads > 0, read);
        // The button tells its state through the accessible description, so this checks what the
        // viewer is given and not only the page's state.
        QCOMPARE(page->favoriteButton()->accessibleDescription() == u"selected"_qs, flag);
    }

    void signedOutToggleShowsTheSignInToast()
    {
        m_server.on("GET", detailPagePath(5001),
                    userProductDetailReply(detailPageProductJson(5001, {{"viewerLoggedIn", false}})));
        UserProductDetailPage *page = openPage(5001);
        QTRY_VERIFY(showsProduct(page));
        // The log as it stands after loading. Finding the same list at the end shows that the
        // click wrote nothing.
        const QStringList writes = m_favoritesStore.inner.writeLog();
        QTest::mouseClick(page->favoriteButton(), Qt::LeftButton);
        QTRY_VERIFY(AppToast::current(page));
        QVERIFY(AppToast::current(page)->message().contains(u"Favorite"_qs));
        QVERIFY(!page->state().isFavorite);
        QCOMPARE(m_favoritesStore.inner.writeLog(), writes);
    }

    void aToggleStoresTheFavourite()
    {
        m_server.on("GET", detailPagePath(5001),
                    userProductDetailReply(detailPageProductJson(5001, {{"viewerLoggedIn", true}})));
        UserProductDetailPage *page = openPage(5001);
        QTRY_VERIFY(showsProduct(page));
        QTest::mouseClick(page->favoriteButton(), Qt::LeftButton);
        QTRY_VERIFY(page->state().isFavorite);
        // Asks the service rather than the page, so a heart that changed without anything being
        // stored would fail.
        QVERIFY(*runTask(m_favorites->isFavorite(5001)).value);
        // The second click has to take the favourite out again, both on the page and in the store.
        QTest::mouseClick(page->favoriteButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->state().isFavorite);
        QVERIFY(!*runTask(m_favorites->isFavorite(5001)).value);
    }

    void aRefusedWriteKeepsTheHeart()
    {
        m_server.on("GET", detailPagePath(5001),
                    userProductDetailReply(detailPageProductJson(5001, {{"viewerLoggedIn", true}})));
        UserProductDetailPage *page = openPage(5001);
        QTRY_VERIFY(showsProduct(page));
        // Refuses only the favourites key, and only once the product is shown, so the load itself
        // isn't affected and the click is the first write to fail.
        m_favoritesStore.inner.setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Refused, FavoriteService::kKey);
        QTest::mouseClick(page->favoriteButton(), Qt::LeftButton);
        QTRY_VERIFY(AppToast::current(page));
        QCOMPARE(AppToast::current(page)->message(), u"Operation failed"_qs);
        // The state and the button must both stay unselected: a heart that lit up before the write
        // and was not turned back would be caught here.
        QVERIFY(!page->state().isFavorite);
        QVERIFY(page->favoriteButton()->accessibleDescription().isEmpty());
    }

    // ---- deferred sections ----

    void aTallProductAsksOnlyOnceScrolledNear()
    {
        const std::string tall(6000, 'x');
        std::string text;
        // 120 sentences of 30 characters make 3600, and the text is sent four times over, so the
        // description has 14400 characters. In a window of 600 by 700 that keeps the deferred
        // sections far below the visible part.
        for (int i = 0; i < 120; ++i)
            text += "A line of a long description. ";
        m_server.on("GET", detailPagePath(5001),
                    userProductDetailReply(detailPageProductJson(5001, {{"description", text + text + text + text}})));
        // The open product is put among its own recommendations on purpose, to be filtered out:
        // 5002, 5001, 5003 must be shown as 5002, 5003.
        m_server.onJson("GET", "/products/recommendations", recommendationsJson({5002, 5001, 5003}));
        UserProductDetailPage *page = openPage(5001, 600, 700);
        QTRY_COMPARE(page->finishedLoads(), 1);
        // The checks that nothing was asked for come after the barrier, so they don't pass merely
        // by being made too early.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(!page->boardSectionRequested());
        QCOMPARE(recommendationRequests(), 0);
        QScrollBar *bar = page->scrollArea()->verticalScrollBar();
        // Guards the test's own premise: on a page without much to scroll, the sections would be
        // near from the start.
        QVERIFY(bar->maximum() > 1500);
        // Back and forth near the end: one request.
        bar->setValue(bar->maximum());
        QTRY_COMPARE(recommendationRequests(), 1);
        QVERIFY(page->boardSectionRequested());
        // Leaving the end and coming back twice must not ask again; the barrier below gives a
        // second request the chance to show up.
        bar->setValue(0);
        bar->setValue(bar->maximum());
        bar->setValue(bar->maximum() / 2);
        bar->setValue(bar->maximum());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(recommendationRequests(), 1);
        const auto request = requestsTo(m_server, "/products/recommendations").first();
        QVERIFY2(request.query.contains("scene=DETAIL"), request.query.constData());
        QVERIFY(request.query.contains("limit=8"));
        // The product itself is left out.
        QTRY_VERIFY(page->recommendationSection());
        // Compared by id and in order, so the filter may drop the open product but not rearrange
        // the rest.
        QList<qint64> shown;
        for (const auto &product : page->recommendedProducts())
            shown << product.id;
        QCOMPARE(shown, (QList<qint64>{5002, 5003}));
    }

    void aShortProductAsksOnceRightAfterLoading()
    {
        m_server.on("GET", detailPagePath(5001), userProductDetailReply(detailPageProductJson(5001)));
        m_server.onJson("GET", "/products/recommendations", recommendationsJson({5002}));
        // Tall enough for the deferred sections to be near without any scrolling, so the load
        // itself has to trigger the request. The width selects the wide layout, hence the desktop
        // section name below.
        UserProductDetailPage *page = openPage(5001, 1200, 1400);
        QTRY_COMPARE(recommendationRequests(), 1);
        QVERIFY(page->boardSectionRequested());
        QTRY_VERIFY(page->recommendationSection());
        QCOMPARE(page->recommendationSection()->objectName(), u"productDetailDesktopRecommendationSection"_qs);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(recommendationRequests(), 1);
    }

    // ---- the listing's currency ----

    // The page and its recommendation cards show the USDT price, else the listing's own price in its own
    // currency: a price in another currency is never labelled USDT.
    void aListingPriceKeepsItsOwnCurrency_data()
    {
        QTest::addColumn<Json>("overrides"); // keys set on the product; a null value removes the key
        QTest::addColumn<QString>("pagePrice");
        QTest::addColumn<QString>("cardPrice");
        QTest::addColumn<QString>("cardCurrency");
        // The standard product costs 890 TWD or 28.90 USDT. A given USDT price wins over the
        // listing's own; once it is removed, the 890 appears under the listing's currency.
        QTest::newRow("the USDT price given")
            << Json{{"currency", "TWD"}} << u"28.90 USDT"_qs << u"28.90"_qs << u"USDT"_qs;
        QTest::newRow("TWD without a USDT price")
            << Json{{"currency", "TWD"}, {"priceUsdt", nullptr}} << u"890.00 TWD"_qs << u"890.00"_qs << u"TWD"_qs;
        QTest::newRow("THB without a USDT price")
            << Json{{"currency", "THB"}, {"priceUsdt", nullptr}} << u"890.00 THB"_qs << u"890.00"_qs << u"THB"_qs;
        // Yen amounts are written without decimals, so 890 stays "890" where the other currencies
        // show "890.00".
        QTest::newRow("JPY without a USDT price")
            << Json{{"currency", "JPY"}, {"priceUsdt", nullptr}} << u"890 JPY"_qs << u"890"_qs << u"JPY"_qs;
        QTest::newRow("a USDT listing") << Json{{"currency", "USDT"}, {"priceUsdt", nullptr}} << u"890.00 USDT"_qs
                                        << u"890.00"_qs << u"USDT"_qs;
        // With neither a currency nor a USDT price, the amount is labelled USDT.
        QTest::newRow("no currency named")
            << Json{{"currency", nullptr}, {"priceUsdt", nullptr}} << u"890.00 USDT"_qs << u"890.00"_qs << u"USDT"_qs;
    }
    void aListingPriceKeepsItsOwnCurrency()
    {
        QFETCH(Json, overrides);
        QFETCH(QString, pagePrice);
        QFETCH(QString, cardPrice);
        QFETCH(QString, cardCurrency);
        // Applies the row's overrides to any id, so the open product 5001 and the recommended 5002
        // are priced alike and one row checks both the page and the card. A null erases the key,
        // which sends a product without it instead of one holding null.
        const auto product = [&overrides](qint64 id) {
            Json json = detailPageProductJson(id);
            for (auto it = overrides.begin(); it != overrides.end(); ++it) {
                if (it.value().is_null())
                    json.erase(it.key());
                else
                    json[it.key()] = it.value();
            }
            return json;
        };
        m_server.on("GET", detailPagePath(5001), userProductDetailReply(product(5001)));
        // The nested braces give an array with a single object, made of a product and its score.
        const Json recommended = {{"scene", "DETAIL"},
                                  {"items", Json::array({{{"product", product(5002)}, {"score", 1.0}}})}};
        m_server.onJson("GET", "/products/recommendations", QByteArray::fromStdString(recommended.dump()));
        UserProductDetailPage *page = openPage(5001, 1200, 1400);
        QVERIFY(page);
        QTRY_VERIFY(showsProduct(page));
        auto *price = page->findChild<QLabel *>(u"productSummaryPrice"_qs);
        QVERIFY(price);
        // The page writes amount and currency in one label, while the card has a label for each;
        // that is why the rows carry one page text and two card texts.
        QCOMPARE(price->text(), pagePrice);
        QTRY_VERIFY(page->recommendationSection());
        auto *section = qobject_cast<ProductRecommendationSection *>(page->recommendationSection());
        QVERIFY(section);
        const QList<UIProductCard *> cards = section->cards();
        // Must be exactly one before first() is used below.
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first()->findChild<QLabel *>(u"productCardPrice"_qs)->text(), cardPrice);
        auto *currency = cards.first()->findChild<QLabel *>(u"productCardCurrency"_qs);
        QCOMPARE(currency->text(), cardCurrency);
        // The section shows its cards a turn after it is built.
        QTRY_VERIFY(currency->isVisible());
    }

    void aLateAnswerAfterClosingIsDropped()
    {
        m_server.on("GET", detailPagePath(5001), userProductDetailReply(detailPageProductJson(5001)));
        CannedReply held;
        held.body = recommendationsJson({5002});
        held.held = true;
        m_server.on("GET", "/products/recommendations", held);
        // A QPointer turns null when the page is destroyed, so it can be asked after the window
        // has gone.
        QPointer<UserProductDetailPage> page = openPage(5001, 1200, 1400);
        // The page may only be closed once its request has reached the server; otherwise no answer
        // would be on its way to arrive late.
        QVERIFY(m_server.waitForHeldReplies(1));
        // Destroys the page along with its window while the request is open.
        m_window.reset();
        QTRY_VERIFY(!page);
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        // There is no page left to inspect, so the check is that the answer arrives and is handled
        // without touching the destroyed one.
        QVERIFY(replies.waitFor("/products/recommendations"));
    }

    void twoStackedPagesShowTheirOwnProducts()
    {
        m_server.on("GET", detailPagePath(5001),
                    userProductDetailReply(detailPageProductJson(5001, {{"title", "the first"}})));
        m_server.on("GET", detailPagePath(5002),
                    userProductDetailReply(detailPageProductJson(5002, {{"title", "the second"}})));
        // Uses the router's view instead of openPage(), because the stack, and the page kept
        // beneath the top one, are what is tested. These pages are made through the registered
        // routes, not with services().
        m_view = std::make_unique<RouterView>(router());
        m_view->resize(1000, 800);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(runTask(router().replaceAll({UserProductDetailRoute(5001)})).ok());
        auto *first = qobject_cast<UserProductDetailPage *>(m_view->currentPage());
        QVERIFY(first);
        QTRY_VERIFY(showsProduct(first));
        // Called directly, so the test needs no recommendation card to click.
        first->openRecommendedProduct(*porlu::api::Product::fromJson(detailPageProductJson(5002)));
        // Opening goes through the router and finishes later, so the test waits until another page
        // is on top before it takes the pointer.
        QTRY_VERIFY(qobject_cast<UserProductDetailPage *>(m_view->currentPage()) != first);
        auto *second = qobject_cast<UserProductDetailPage *>(m_view->currentPage());
        QVERIFY(second);
        // A new page never shows the previous record first.
        QCOMPARE(second->currentScreen()->objectName(), u"productLoadingScreen"_qs);
        QTRY_VERIFY(showsProduct(second));
        QCOMPARE(second->state().product->title, u"the second"_qs);
        QVERIFY(router().pop());
        // Going back must bring up the very same page object, still holding its own product, and
        // not a new page that loads again.
        QTRY_COMPARE(m_view->currentPage(), first);
        QCOMPARE(first->state().product->title, u"the first"_qs);
        QVERIFY(detailPageLabelTexts(first).contains(u"the first"_qs));
    }

    // ---- the kit's preview ----

    void thePreviewDialogShowsTheRealViews()
    {
        const KitServices &kit = locator().get<KitServices>();
        // The dialog gets its views through this interface from the kit services, so the kit
        // itself doesn't name the product feature's widgets.
        IProductDetailViews *views = KitServices::use(kit.productDetailViews);
        QVERIFY(views);
        const auto product = *porlu::api::Product::fromJson(detailPageProductJson(
            5001, {{"imageUrls", Json::array({"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/b.png"})}}));
        // The dialog is never shown: its views exist as soon as it is built, which is all that
        // findChild() needs.
        ProductPreviewDialog dialog(product, u"Preview"_qs, {}, views);
        QVERIFY(dialog.findChild<ProductImagesWidget *>());
        QVERIFY(dialog.findChild<ProductInfoWidget *>());
        QVERIFY(dialog.findChild<ProgressiveShippingInfoWidget *>());
        // One thumbnail for each of the two picture addresses.
        QCOMPARE(dialog.findChild<ProductImagesWidget *>()->thumbnails().size(), 2);
    }

    // The preview's price names the listing's own currency: a TWD price without a USDT one reads TWD.
    void thePreviewNamesTheListingsCurrency_data()
    {
        // A null price stands for a listing without a USDT price; the amount then falls back to
        // the standard 890 in the row's currency.
        QTest::addColumn<Json>("priceUsdt");
        QTest::addColumn<Json>("currency");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a TWD listing") << Json() << Json("TWD") << u"890.00 TWD"_qs;
        QTest::newRow("a THB listing") << Json() << Json("THB") << u"890.00 THB"_qs;
        QTest::newRow("a USDT price beside the TWD one") << Json(28.9) << Json("TWD") << u"28.90 USDT"_qs;
        QTest::newRow("a USDT listing") << Json() << Json("USDT") << u"890.00 USDT"_qs;
    }
    void thePreviewNamesTheListingsCurrency()
    {
        QFETCH(Json, priceUsdt);
        QFETCH(Json, currency);
        QFETCH(QString, shown);
        const KitServices &kit = locator().get<KitServices>();
        IProductDetailViews *views = KitServices::use(kit.productDetailViews);
        QVERIFY(views);
        const auto product = *porlu::api::Product::fromJson(
            detailPageProductJson(5001, {{"priceUsdt", priceUsdt}, {"currency", currency}}));
        ProductPreviewDialog dialog(product, u"Preview"_qs, {}, views);
        auto *price = dialog.findChild<QLabel *>(u"productInfoPrice"_qs);
        QVERIFY(price);
        QCOMPARE(price->text(), shown);
        // States the rule apart from the exact texts: USDT is named only when the listing is in
        // USDT or has a USDT price. TWD without one must not mention it, while TWD with 28.9 must.
        QCOMPARE(price->text().contains(u"USDT"_qs), currency == Json("USDT") || !priceUsdt.is_null());
    }

    // ---- renders ----

    // Over the picture the cart button has the same round backing as its neighbours, and the current
    // thumbnail shows its frame in the primary colour, read from the painted page in both themes.
    void theGalleryControlsShowTheirBackingAndFrame_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theGalleryControlsShowTheirBackingAndFrame()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // The style sheet and palette belong to the whole application. The guard puts them back
        // however the test ends, including the early return of a failed check, so later tests
        // don't inherit this theme.
        const auto plain = qScopeGuard([] {
            qApp->setStyleSheet(QString());
            QApplication::setPalette(QPalette());
        });
        m_server.on("GET", detailPagePath(5001),
                    userProductDetailReply(detailPageProductJson(
                        5001, {{"imageUrls", Json::array({"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/b.png"})}})));
        UserProductDetailPage *page = openPage(5001, 1000, 900);
        QTRY_VERIFY(showsProduct(page));
        auto *cart = page->findChild<CartButton *>(u"productDetailCartButton"_qs);
        QVERIFY(cart);
        QToolButton *favourite = page->favoriteButton();
        QTRY_VERIFY(cart->button()->isVisible() && favourite->isVisible());
        // Also makes sure that the point sampled below, 6 across and 20 down, lies within the
        // button.
        QVERIFY(cart->button()->width() >= 40 && cart->button()->height() >= 40);
        const QList<ProductImageThumbnail *> thumbs = page->gallery()->thumbnails();
        QCOMPARE(thumbs.size(), 2);
        QTRY_VERIFY(thumbs[0]->isVisible() && thumbs[0]->isCurrent());
        // A fade or slide still running would mix its colours into the pixels read below.
        QVERIFY(porlu::test::waitForAnimations(m_window.get()));
        // One picture of the whole window serves all samples, so the colours compared come from
        // the same moment.
        const QImage image = m_window->grab().toImage();
        // Translates a point within a widget into the window's coordinates and reads the picture
        // there. This takes one picture pixel for each widget pixel, so it needs a device pixel
        // ratio of 1.
        const auto pixel = [&](QWidget *widget, QPoint at) {
            return image.pixelColor(widget->mapTo(m_window.get(), at));
        };
        // Adds up the differences of the three channels and allows less than 24, which absorbs
        // smoothing at edges: differences of 10, 10 and 3 make 23 and count as near, while 8, 8
        // and 8 make 24 and don't.
        const auto near = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
        };
        // Inside the rounded corner, away from the icon: the backing of each button.
        const QPoint inside(6, 20);
        const QColor favouriteBacking = pixel(favourite, inside);
        const QColor cartBacking = pixel(cart->button(), inside);
        QVERIFY2(near(cartBacking, favouriteBacking),
                 qPrintable(cartBacking.name() + u" against "_qs + favouriteBacking.name()));
        // The frame of the current thumbnail and that of the other one, at the middle of their left edges.
        const QColor primary = kitScheme(page).primary;
        // One pixel in from the left edge falls on the frame, and half the height keeps clear of
        // the corners.
        const QColor current = pixel(thumbs[0], QPoint(1, ProductImageThumbnail::kSize / 2));
        const QColor other = pixel(thumbs[1], QPoint(1, ProductImageThumbnail::kSize / 2));
        QVERIFY2(near(current, primary), qPrintable(current.name() + u" against "_qs + primary.name()));
        // The counterpart to the check above: if every thumbnail had the primary frame, the
        // current one wouldn't stand out.
        QVERIFY(!near(other, primary));
    }

    void rendersIntoTheBuildTree_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("dark");
        // Five views in two themes give ten rows. Both words go into the row name, since they also
        // make up the picture's file name.
        for (bool dark : {false, true}) {
            const QString mode = dark ? u"dark"_qs : u"light"_qs;
            QTest::newRow(qPrintable(u"wide "_qs + mode)) << u"wide"_qs << 1280 << u"PHYSICAL"_qs << dark;
            QTest::newRow(qPrintable(u"narrow "_qs + mode)) << u"narrow"_qs << 480 << u"PHYSICAL"_qs << dark;
            QTest::newRow(qPrintable(u"creator "_qs + mode))
                << u"creator"_qs << 480 << u"CREATOR_SUBSCRIPTION"_qs << dark;
            QTest::newRow(qPrintable(u"sheet "_qs + mode)) << u"sheet"_qs << 480 << u"PHYSICAL"_qs << dark;
            QTest::newRow(qPrintable(u"preview "_qs + mode)) << u"preview"_qs << 480 << u"PHYSICAL"_qs << dark;
        }
    }
    // Saves a picture of each view for people to look at. It checks that the view comes up in the
    // right theme and that the file is written, but compares the picture with nothing.
    void rendersIntoTheBuildTree()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(QString, type);
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // A fuller product than elsewhere, with a store, variants, a brand, pickup fees and three
        // pictures, so that the pictures have more to draw.
        m_server.on("GET", detailPagePath(5001),
                    userProductDetailReply(detailPageProductJson(
                        5001, {{"productType", type.toStdString()},
                               {"store", {{"name", "木木選物 Mumu Select"}, {"rating", 4.8}}},
                               {"skus", Json::array({"Natural", "Grey"})},
                               {"brand", "Tinwood"},
                               {"pickupServiceTypes", Json::array({"SEVEN_ELEVEN", "HOME_DELIVERY"})},
                               {"pickupServiceTypeFees", {{"SEVEN_ELEVEN", 0}, {"HOME_DELIVERY", 60}}},
                               {"freeShippingThreshold", 500},
                               {"imageUrls", Json::array({"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/b.png",
                                                          "http://127.0.0.1:9/c.png"})}})));
        UserProductDetailPage *page = openPage(5001, width, 900);
        QTRY_VERIFY(showsProduct(page));
        // Confirms that the page took on the theme set above, so a dark file can't hold a light
        // picture.
        QCOMPARE(kitIsDark(page), dark);
        if (name == u"sheet") {
            auto *summary = page->findChild<ProgressiveShippingInfoWidget *>();
            summary->showOverlay();
            // The sheet slides in, so the test waits until the panel has reached its final place.
            QTRY_COMPARE(summary->overlay()->panel()->geometry(), summary->overlay()->panelTarget());
        } else if (name == u"preview") {
            // Counted from zero, so this opens the second of the three pictures.
            page->gallery()->openImagePreview(1);
        }
        QVERIFY(porlu::test::waitForAnimations(m_window.get()));
        // Next to the test program, so the files stay in the build tree and out of the sources.
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_detail_renders"_qs);
        QDir().mkpath(out);
        const QImage image = m_window->grab().toImage();
        // For the wide row in the dark theme the file is product_detail_wide_dark.png; a new run
        // replaces it.
        QVERIFY(
            image.save(QDir(out).filePath(u"product_detail_%1_%2.png"_qs.arg(name, dark ? u"dark"_qs : u"light"_qs))));
        // A creator subscription has no shipping widget, hence the check for null. The other rows
        // all call closeOverlay(), though only the sheet row opened it, and then wait until no
        // sheet is left in the window.
        if (auto *summary = page->findChild<ProgressiveShippingInfoWidget *>()) {
            summary->closeOverlay();
            QTRY_VERIFY(!m_window->findChild<BottomSheetOverlay *>());
        }
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The class is declared
// in a .cpp file, so its generated .moc has to be included after it.
QTEST_MAIN(UserProductDetailPageTest)
#include "tst_user_product_detail_page.moc"
