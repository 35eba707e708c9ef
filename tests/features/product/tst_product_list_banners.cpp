// The feed's activity banners and recommendation rows: the settings read from the cached account record,
// the entry list, what a clicked banner opens on the real feed, the two layouts of the banner strip, the
// recommendation service and rows against the fake marketplace server, and renders in the build tree.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "product_test_support.h"

#include "core/navigation/home_tab_pages.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/product_list_cache.h"
#include "core/services/url_launcher.h"
#include "core/services/user_preferences.h"
#include "core/slot_game/domain/slot_game_catalog.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/carousel.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/product_recommendation_section.h"
#include "core/utils/logger_config.h"
#include "features/features.h"
#include "features/product/presentation/pages/product_list/product_list_activity_banner_section.h"
#include "features/product/presentation/pages/product_list/product_list_asset_picture.h"
#include "features/product/presentation/pages/product_list/product_list_carousel_entry.h"
#include "features/product/presentation/pages/product_list/product_list_shortcuts_section.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/product/services/launch_address.h"
#include "features/product/services/product_recommendation_service.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/worker_pool.h"
#include "porlu/config/app_settings.h"

#include "localizations_scope.h"
#include "test_paths.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcherBase>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// Agrees to launch whatever it is given and just records it, so the ftp and javascript rows below,
// which expect no launch, can pass only if the feed's own code drops the address before it reaches
// launch().
class RecordingUrlLauncher final : public IUrlLauncher
{
public:
    QList<QUrl> opened;
    bool canLaunch(const QUrl &) const override { return true; }
    bool launch(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
};

// Stands in for the address the app was started with. The text is a public member so that a test
// can change it after init() and before openFeed(), as the empty-search test does with a keyword
// query.
class FixedLaunchAddress final : public ILaunchAddress
{
public:
    QString launchAddress() const override { return address; }
    QString address = u"https://porlu.example/"_qs;
};

// Wire text of one product in stock. The title carries the id, so id 5 reads "Item 5".
QByteArray productListBannersProductJson(qint64 id)
{
    return porlu::test::ProductWire(id).title("Item " + std::to_string(id)).price(10).priceUsdt(1.5).stock(3).wire();
}

// Builds a search reply holding the whole result: "last" is true, so no further page is on offer.
// A comma goes in front of each item except the first, which is known by the text still being
// empty. An empty list gives "content":[], the reply used for a search without hits.
QByteArray pageOf(QList<qint64> ids)
{
    QByteArray items;
    for (qint64 id : ids)
        items += (items.isEmpty() ? "" : ",") + productListBannersProductJson(id);
    return "{\"content\":[" + items + "],\"last\":true}";
}

// Builds a recommendation reply. A negative id stands for an item without a product: {1, -1} gives
// one item with "product" and one with just a score. The extra text is raw JSON members without a
// comma at either end, since the comma before "items" is added here, and only when there is extra
// text.
QByteArray recommendationsOf(QList<qint64> ids, const QByteArray &extra = {})
{
    QByteArray items;
    for (qint64 id : ids)
        items += (items.isEmpty() ? "" : ",")
                 + (id < 0 ? QByteArray(R"({"score":1})") : "{\"product\":" + productListBannersProductJson(id) + "}");
    return "{" + extra + (extra.isEmpty() ? "" : ",") + "\"items\":[" + items + "]}";
}

// Builds an entry directly, without going through the settings reader. The accent colour is taken
// from the type by the product code's own accentColorFor(), so a drawn entry gets the colour that
// belongs to its type. Members not set here, such as the picture address, keep their defaults.
ProductListCarouselEntry entry(QString id, ProductListCarouselEntryType type, ProductListCarouselActionType action,
                               std::optional<QString> value, QString title = u"Entry"_qs)
{
    ProductListCarouselEntry e;
    e.id = std::move(id);
    e.type = type;
    e.title = std::move(title);
    e.actionType = action;
    e.actionValue = std::move(value);
    e.accentColor = accentColorFor(type);
    return e;
}

// Entries numbered from 0: entriesOf(2) gives ids e0 and e1 with the titles "Banner 0" and "Banner
// 1". The tests find cards and dots through these numbers.
QList<ProductListCarouselEntry> entriesOf(int count)
{
    QList<ProductListCarouselEntry> list;
    for (int i = 0; i < count; ++i)
        list.append(entry(u"e%1"_qs.arg(i), ProductListCarouselEntryType::activityEntry,
                          ProductListCarouselActionType::internalPath, u"/x/%1"_qs.arg(i), u"Banner %1"_qs.arg(i)));
    return list;
}

// Counts the paints a widget and its children receive.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    // Returning false lets the event go on to the widget, so counting does not change what is
    // painted. A filter sees the events of the object it is installed on and not those of its
    // children, which is why the idle test installs it on each child too.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Wraps raw JSON members into a user record. The fixed part ends with a comma, so the argument
// must hold at least one member, or the result is not valid JSON; tests that need no carousel pass
// "x":1. The id is the one init() signs in with.
QString userInfoWith(const QByteArray &carousel)
{
    return QString::fromUtf8(R"({"id":7,"username":"buyer",)" + carousel + "}");
}

} // namespace

// One object runs the whole suite. The server listens from initTestCase() to the end, while init()
// and cleanup() build and take down the service locator, the sign-in and the view around each data
// row. State that outlives a row, such as canned replies, the product cache and the locale,
// therefore has to be put back by hand.
class ProductListBannersTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    FixedLaunchAddress m_launch;
    RecordingUrlLauncher m_launcher;
    // Made last in init() and dropped in cleanup() before the harness is torn down, because its
    // pages use services from the locator.
    std::unique_ptr<RouterView> m_view;

    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    // Gives nullptr when there is no view or when another page is on top, for example after a
    // banner has opened its target.
    ProductListPage *feed() const { return m_view ? qobject_cast<ProductListPage *>(m_view->currentPage()) : nullptr; }

    // Shows the view and makes the home route the whole stack, then returns the feed page. Canned
    // replies, the cached user and the launch address have to be in place before this call, since
    // the page starts asking once it is open. It returns nullptr if the window is not exposed, the
    // navigation fails or the page is of another type, so callers check the result first.
    ProductListPage *openFeed(int width)
    {
        m_view->resize(width, 900);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        QList<PageRouteInfo> stack;
        stack.append(UserHomeRoute());
        if (!runTask(router().replaceAll(stack)).ok())
            return nullptr;
        return feed();
    }

    // Looks for a widget among the list rows that are built at the moment. The row widget is
    // tested first because findChild() searches only below it. nullptr can mean a row that is not
    // built yet as well as one that does not exist, so tests waiting for a row call this inside
    // QTRY_VERIFY.
    template<class W>
    W *live(ProductListPage *page, const QString &name) const
    {
        LazyListView *list = page->listView();
        for (int row = 0; row < list->rowCount(); ++row) {
            if (QWidget *widget = list->liveRow(row)) {
                if (widget->objectName() == name && qobject_cast<W *>(widget))
                    return qobject_cast<W *>(widget);
                if (W *found = widget->findChild<W *>(name))
                    return found;
            }
        }
        return nullptr;
    }

    // The query parts of the recommendation requests the server has seen, such as
    // "scene=HOME&limit=12". Comparing the whole list proves both what was asked and how often.
    QList<QByteArray> recommendationQueries() const
    {
        QList<QByteArray> queries;
        for (const auto &request : requestsTo(m_server, "/products/recommendations"))
            queries.append(request.query);
        return queries;
    }

    // Writes the text straight into the store under the user record's key, without passing through
    // UserPreferences::setUserInfo(). That way it can hold text that is not JSON at all. Call it
    // before the feed is opened or the record is read.
    void cacheUser(const QString &text)
    {
        runTask(m_harness.store->setString(UserPreferences::kUserInfoKey.toString(), text));
    }

private Q_SLOTS:
    // Test mode comes first, so that paths taken from QStandardPaths afterwards lie in Qt's test
    // locations instead of the user's own. The server has to listen before its base address is
    // handed to the settings. English is set because most of the expected texts below are English.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Builds a fresh, signed-in app for each data row. The hot keywords get an empty reply here
    // because each test that opens the feed would otherwise have to supply one. The launcher's
    // record and the launch address are reset, as they are members that live through the whole
    // run.
    void init()
    {
        m_server.clearReplies();
        m_server.onJson("GET", "/products/hot-keywords", "[]");
        m_launcher.opened.clear();
        m_launch.address = u"https://porlu.example/"_qs;
        // Set before setUp(), which brings up the locator, so that the test's own launcher and
        // address are registered in it. The members themselves are registered, so changes a test
        // makes to them later are seen.
        m_harness.prepare = [this](ServiceLocator &locator) {
            locator.registerInstance<ILaunchAddress>(m_launch);
            locator.registerInstance<IUrlLauncher>(m_launcher);
        };
        // Signed in, as the slot game's route wants.
        QHash<QString, QString> secrets;
        // The token, the user id stored below and the id in userInfoWith() are all 7, so token,
        // preferences and cached record describe the same user.
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(7));
        QVERIFY(m_harness.setUp(m_server, secrets));
        QVERIFY(runTask(ServiceLocator::instance().get<UserPreferences>().setUserId(7)).ok());
        // Features register their pages first; the home route is registered again afterwards with
        // a builder of its own. In the opposite order the features' registration would come last
        // and could put the buyer shell back.
        porlu::features::registerFeatures(ServiceLocator::instance(), PageRegistry::instance());
        // The feed alone on the home route, without the buyer shell around it.
        PageRegistry::instance().registerPage<UserHomeRoute>(
            [](const UserHomeRouteArgs &, AppRouter &router, QWidget *parent) {
                return ServiceLocator::instance().get<IProductFeedTabPage>().createTabPage(router, parent);
            });
        // The cache is a singleton that outlives the locator, so products from an earlier row
        // would otherwise be there when the next feed opens.
        ProductListCacheService::instance().clearCache();
        m_view = std::make_unique<RouterView>(router());
    }

    // Held replies are released first, since a test that fails half way leaves them waiting. The
    // view goes before the harness because its pages still use the services, and the product cache
    // is cleared last, once no page is left that could fill it again.
    void cleanup()
    {
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        m_view.reset();
        m_harness.tearDown(50);
        ProductListCacheService::instance().clearCache();
    }

    // ---- settings ----

    void settingsAreReadTolerantly_data()
    {
        QTest::addColumn<QString>("userInfo");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("ids");
        // Without a carousel object the settings count as not configured, whether the parent is
        // missing or, as in the next row, an array stands in its place. That differs from a
        // carousel that is present but off, and the entry lists further down depend on the
        // difference.
        QTest::newRow("no marketplaceUi") << userInfoWith(R"("x":1)") << false << false << QStringList();
        QTest::newRow("carousel no object")
            << userInfoWith(R"("marketplaceUi":{"productListCarousel":[1]})") << false << false << QStringList();
        // The text "true" is not the boolean true: the carousel counts as configured, yet it stays
        // disabled.
        QTest::newRow("enabled as text") << userInfoWith(
            R"("marketplaceUi":{"productListCarousel":{"enabled":"true","items":[]}})")
                                         << true << false << QStringList();
        // Three of four items fall away: the first has no title, the second an unknown type, the
        // third an unknown action. The one left is named from its place in the sent array, index
        // 3, hence "advertisement-3" and not "advertisement-0". Generated ids so stay the same
        // whether or not the items before them are usable.
        QTest::newRow("bad items dropped, positions counted")
            << userInfoWith(R"("marketplaceUi":{"productListCarousel":{"enabled":true,"items":[)"
                            R"({"type":"ACTIVITY_ENTRY"},{"type":"PROMO","title":"t"},)"
                            R"({"type":"ACTIVITY_ENTRY","actionType":"JUMP","title":"t"},)"
                            R"({"type":"ADVERTISEMENT","title":"Ad"}]}})")
            << true << true << QStringList{u"advertisement-3"_qs};
        // Text that cannot be parsed gives the same result as no setting at all.
        QTest::newRow("not JSON") << u"{oops"_qs << false << false << QStringList();
    }
    // The record is written to the store and read back through UserPreferences, so the test covers
    // the path the text takes as well as the parsing.
    void settingsAreReadTolerantly()
    {
        QFETCH(QString, userInfo);
        QFETCH(bool, configured);
        QFETCH(bool, enabled);
        QFETCH(QStringList, ids);
        cacheUser(userInfo);
        const ProductListCarouselConfig config = ProductListCarouselConfig::fromUserInfoJson(
            ServiceLocator::instance().get<UserPreferences>().getUserInfoSync(false));
        QCOMPARE(config.configured, configured);
        QCOMPARE(config.enabled, enabled);
        QStringList got;
        for (const auto &e : config.items)
            got << e.id;
        QCOMPARE(got, ids);
    }

    // Covers the values the reader derives. The first item has no id, so it gets type and
    // position, "gameEntry-0"; its title loses the blanks around it and ROUTE is read as an
    // internal path, while the address keeps its "#". The second is sent as ACTIVITY_ENTRY but
    // becomes an install entry: its id contains "Install", and nothing else in the item points
    // that way.
    void entriesFollowTheirRules()
    {
        cacheUser(
            userInfoWith(R"("marketplaceUi":{"productListCarousel":{"enabled":true,"items":[)"
                         R"({"type":"GAME_ENTRY","actionType":"ROUTE","title":"  Spin  ","actionValue":"#/games"},)"
                         R"({"id":"promo-Install-1","type":"ACTIVITY_ENTRY","title":"Get it"}]}})"));
        const ProductListCarouselConfig config = ProductListCarouselConfig::fromUserInfoJson(
            ServiceLocator::instance().get<UserPreferences>().getUserInfoSync(false));
        QCOMPARE(config.items.size(), 2);
        const ProductListCarouselEntry &game = config.items.at(0);
        QCOMPARE(game.id, u"gameEntry-0"_qs);
        QCOMPARE(game.title, u"Spin"_qs);
        QCOMPARE(game.actionType, ProductListCarouselActionType::internalPath);
        QCOMPARE(game.actionValue, std::optional<QString>(u"#/games"_qs));
        QCOMPARE(game.accentColor, 0xFF5560C8u);
        const ProductListCarouselEntry &install = config.items.at(1);
        QCOMPARE(install.type, ProductListCarouselEntryType::appInstall);
        QCOMPARE(install.accentColor, 0xFF70B7FFu);
        // An install entry shows fixed texts in place of the title it was sent with: "Get it" does
        // not appear, and the texts are Chinese even though the locale is English here.
        QCOMPARE(displayTitleFor(install), u"安裝 App"_qs);
        QCOMPARE(displaySubtitleFor(install), u"加入主畫面"_qs);
        // No action type was sent, and the change of type to an install entry does not supply one,
        // so the entry cannot be clicked.
        QVERIFY(!install.isActionable());
        // A t.me address is enough to mark a community entry, even with the action none.
        QVERIFY(isCommunityActivityEntry(entry(u"tg"_qs, ProductListCarouselEntryType::activityEntry,
                                               ProductListCarouselActionType::none, u"https://t.me/porlu"_qs)));
        QCOMPARE(slot_game_id(), u"lantern_reel"_qs);
    }
    // Returns the id as the catalogue holds it and adds "!" if the same id in other letter case is
    // found too, so a single comparison with "lantern_reel" also proves that the lookup minds
    // case. Qt Test does not run it as a test, although it stands among the slots, because it
    // returns a value.
    static QString slot_game_id()
    {
        return SlotGameCatalog::findById(u"lantern_reel"_qs)->id
               + (SlotGameCatalog::findById(u"Lantern_Reel"_qs) ? u"!"_qs : QString());
    }

    // ---- entry lists ----

    void entryListsOnTheFeed_data()
    {
        QTest::addColumn<QString>("userInfo");
        QTest::addColumn<QStringList>("ids");
        // The default game banner appears only when nothing is configured. A carousel that is
        // disabled or empty leaves the install entry alone, and the game does not come back to
        // fill the gap.
        QTest::newRow("no setting") << QString() << QStringList{u"install-porlumarket"_qs, u"lantern_reel"_qs};
        QTest::newRow("disabled") << userInfoWith(
            R"("marketplaceUi":{"productListCarousel":{"enabled":false,"items":[{"id":"a","type":"ADVERTISEMENT","title":"A"}]}})")
                                  << QStringList{u"install-porlumarket"_qs};
        QTest::newRow("empty") << userInfoWith(R"("marketplaceUi":{"productListCarousel":{"enabled":true,"items":[]}})")
                               << QStringList{u"install-porlumarket"_qs};
        // The install entry is put in front only if the configured items have none: here the list
        // stays a, b in the order sent, while the last row's single a becomes install-porlumarket,
        // a.
        QTest::newRow("own install entry") << userInfoWith(
            R"("marketplaceUi":{"productListCarousel":{"enabled":true,"items":[)"
            R"({"id":"a","type":"ADVERTISEMENT","title":"A"},{"id":"b","type":"APP_INSTALL","title":"B"}]}})")
                                           << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("configured") << userInfoWith(
            R"("marketplaceUi":{"productListCarousel":{"enabled":true,"items":[{"id":"a","type":"ADVERTISEMENT","title":"A"}]}})")
                                    << QStringList{u"install-porlumarket"_qs, u"a"_qs};
    }
    void entryListsOnTheFeed()
    {
        QFETCH(QString, userInfo);
        QFETCH(QStringList, ids);
        // The row without a setting skips the write, so the store holds no record at all, which is
        // not the same case as an empty text under the key.
        if (!userInfo.isEmpty())
            cacheUser(userInfo);
        m_server.onJson("POST", "/products/search", pageOf({1}));
        ProductListPage *page = openFeed(600);
        QVERIFY(page);
        QStringList got;
        for (const auto &e : page->productListCarouselEntries())
            got << e.id;
        QCOMPARE(got, ids);
    }

    // The default banner must be seen first, so that the change reaches a strip that is already
    // built. The new record goes through setUserInfo() and not cacheUser(), because the feed has
    // to learn of it from the preferences; the test neither refreshes nor reopens the page.
    void bannersFollowANewCachedUserAtOnce()
    {
        m_server.onJson("POST", "/products/search", pageOf({1}));
        ProductListPage *page = openFeed(600);
        QVERIFY(page);
        QTRY_VERIFY(live<QWidget>(page, u"productActivityBanner_lantern_reel"_qs));
        Json info = porlu::api::parseJson(userInfoWith(
            R"("marketplaceUi":{"productListCarousel":{"enabled":true,"items":[{"id":"fresh","type":"ADVERTISEMENT","title":"Fresh"}]}})"));
        QVERIFY(runTask(ServiceLocator::instance().get<UserPreferences>().setUserInfo(info)).ok());
        QTRY_VERIFY(live<QWidget>(page, u"productActivityBanner_fresh"_qs));
        // Checked after the new banner has appeared, so it proves that the strip's entries were
        // replaced and not added to.
        QVERIFY(!live<QWidget>(page, u"productActivityBanner_lantern_reel"_qs));
    }

    // ---- opening ----

    void clickingABannerOpensItsTarget_data()
    {
        // The action travels as an int and is turned back into its wire word in the test. An empty
        // route or path means that this part is not compared; if both are empty, the stack must
        // not grow. An empty launched text means that nothing may reach the launcher.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("launched");
        const int pwa = int(ProductListCarouselActionType::pwaInstall);
        const int internal = int(ProductListCarouselActionType::internalPath);
        const int external = int(ProductListCarouselActionType::externalUrl);
        const int none = int(ProductListCarouselActionType::none);
        QTest::newRow("pwaInstall") << pwa << QString() << u"AppDownloadRoute"_qs << u"/app-download"_qs << QString();
        QTest::newRow("#/app-download") << internal << u"#/app-download"_qs << QString() << u"/app-download"_qs
                                        << QString();
        QTest::newRow("/#/app-download") << internal << u"/#/app-download"_qs << QString() << u"/app-download"_qs
                                         << QString();
        QTest::newRow("https") << external << u"https://porlu.example/event"_qs << QString() << QString()
                               << u"https://porlu.example/event"_qs;
        // The recording launcher would accept this address and the next, so an empty record shows
        // that the feed refuses schemes such as ftp and javascript itself.
        QTest::newRow("ftp") << external << u"ftp://porlu.example/x"_qs << QString() << QString() << QString();
        QTest::newRow("javascript") << external << u"javascript:alert(1)"_qs << QString() << QString() << QString();
        // The bare games path leads to the catalogue's game, lantern_reel. In the next row the
        // query "?x=1" is gone from the resulting path.
        QTest::newRow("/games") << internal << u"/games"_qs << u"SlotGameRoute"_qs << u"/games/lantern_reel"_qs
                                << QString();
        QTest::newRow("/games/lantern_reel?x=1") << internal << u"/games/lantern_reel?x=1"_qs << u"SlotGameRoute"_qs
                                                 << u"/games/lantern_reel"_qs << QString();
        // A game the catalogue does not know still opens the game route. The path column is left
        // empty on purpose, and the test takes that as the sign to expect the id "unknown".
        QTest::newRow("/games/unknown") << internal << u"/games/unknown"_qs << u"SlotGameRoute"_qs << QString()
                                        << QString();
        // The value is a path that would open in another row, so this shows that the action type
        // decides and not the presence of a value.
        QTest::newRow("none") << none << u"/app-download"_qs << QString() << QString() << QString();
    }
    void clickingABannerOpensItsTarget()
    {
        QFETCH(int, action);
        QFETCH(QString, value);
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QString, launched);
        QByteArray wireAction = action == int(ProductListCarouselActionType::pwaInstall)     ? "PWA_INSTALL"
                                : action == int(ProductListCarouselActionType::internalPath) ? "INTERNAL_PATH"
                                : action == int(ProductListCarouselActionType::externalUrl)  ? "EXTERNAL_URL"
                                                                                             : "NONE";
        // The value goes into the JSON without escaping, so a new row must not use quotes or
        // backslashes in it.
        cacheUser(userInfoWith(R"("marketplaceUi":{"productListCarousel":{"enabled":true,"items":[{"id":"target",)"
                               R"("type":"ADVERTISEMENT","title":"Target","actionType":")"
                               + wireAction + R"(","actionValue":")" + value.toUtf8() + R"("}]}})"));
        m_server.onJson("POST", "/products/search", pageOf({1}));
        ProductListPage *page = openFeed(600);
        QVERIFY(page);
        QWidget *card = nullptr;
        // The assignment stands inside the macro so that each retry looks again; the row may not
        // be built at the first look. The extra parentheses keep the template's comma from
        // splitting the macro's argument.
        QTRY_VERIFY((card = live<QWidget>(page, u"productActivityBanner_target"_qs)));
        auto *section = qobject_cast<ProductListActivityBannerSection *>(card->parentWidget());
        // The card's parent need not be the section itself, since layout widgets can lie between
        // them, so the search climbs until it meets one.
        for (QWidget *up = card; up && !section; up = up->parentWidget())
            section = qobject_cast<ProductListActivityBannerSection *>(up);
        QVERIFY(section);
        // The feed puts its own install entry at index 0, which leaves the configured target at
        // index 1. Without this jump the card would be out of sight and the click would not land
        // on it.
        section->pageView()->goTo(1, false);
        QTRY_VERIFY(card->isVisible());
        // A card counts as a button for each action but none. That includes ftp and javascript,
        // whose clicks then lead nowhere: the address is judged at the click and not when the card
        // is built.
        QCOMPARE(card->property("semanticButton").toBool(), action != int(ProductListCarouselActionType::none));
        const int stackBefore = router().stack().size();
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
        if (!path.isEmpty() || !route.isEmpty()) {
            // Navigation finishes through the event loop, so the stack is polled and not read
            // straight after the click. Exactly one page may be added.
            QTRY_COMPARE(router().stack().size(), stackBefore + 1);
            if (!path.isEmpty())
                QCOMPARE(porlu::test::currentPath(), path);
            if (!route.isEmpty())
                QCOMPARE(router().stack().last().data.name(), route);
            if (route == u"SlotGameRoute") {
                // The catalogue's game, or the path as given when the catalogue does not know the id.
                const auto &top = router().stack().last().data.route;
                const QString game = top.argsAs<SlotGameRouteArgs>() ? top.argsAs<SlotGameRouteArgs>()->gameId
                                                                     : top.pathParams().value(u"gameId"_qs).toString();
                QCOMPARE(game, path.isEmpty() ? u"unknown"_qs : u"lantern_reel"_qs);
            }
        } else {
            // Gives a wrongly started navigation time to show itself; compared at once, the stack
            // would look unchanged even if a page were on its way.
            QTest::qWait(20);
            QCOMPARE(router().stack().size(), stackBefore);
        }
        // The count is checked in all rows, so a banner that opens a page inside the app must not
        // call the launcher as well.
        QCOMPARE(m_launcher.opened.size(), launched.isEmpty() ? 0 : 1);
        if (!launched.isEmpty())
            QCOMPARE(m_launcher.opened.first(), QUrl(launched));
    }

    // ---- layout ----

    void layoutFollowsTheOfferedWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rail");
        // 900 is the first width that gets the rail; one pixel less gives the carousel.
        QTest::newRow("900") << 900 << true;
        QTest::newRow("899") << 899 << false;
    }
    // Builds both kinds of section at the same width and expects exactly one to show. The other
    // reports height 0: at 900 the rail takes 100 and the mobile section 0, at 899 it is 0 and
    // 160. A page holding both thus gives height to one of them and needs no switch of its own.
    void layoutFollowsTheOfferedWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, rail);
        ProductListActivityBannerSection mobile(entriesOf(3), {}, ProductListActivityBannerLayout::mobileOnly);
        ProductListActivityBannerSection desktop(entriesOf(3), {}, ProductListActivityBannerLayout::desktopOnly);
        mobile.resize(width, mobile.heightForWidth(width));
        desktop.resize(width, desktop.heightForWidth(width));
        mobile.show();
        desktop.show();
        QCOMPARE(desktop.shown() == ProductListActivityBannerSection::Shown::rail, rail);
        QCOMPARE(mobile.shown() == ProductListActivityBannerSection::Shown::carousel, !rail);
        QCOMPARE(desktop.heightForWidth(width), rail ? 100 : 0);
        QCOMPARE(mobile.heightForWidth(width), rail ? 0 : 160);
        if (rail) {
            QVERIFY(desktop.findChild<QWidget *>(u"productActivityBannerDesktopRail"_qs));
            QCOMPARE(desktop.findChild<QLabel *>(u"productActivityBannerDesktopCount"_qs)->text(), u"3 entries"_qs);
            QCOMPARE(desktop.findChild<QWidget *>(u"productActivityBannerDesktop_e0"_qs)->size(), QSize(348, 72));
        } else {
            QVERIFY(mobile.findChild<QWidget *>(u"productActivityBannerRail"_qs));
        }
    }

    // The feed's headings come from the catalogue like every other text.
    void headingsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << u"en"_qs << u"Activity shortcuts"_qs << u"2 entries"_qs << u"Recommended for you"_qs;
        QTest::newRow("zh_TW") << u"zh_TW"_qs << u"活動捷徑"_qs << u"2 個入口"_qs << u"為你推薦"_qs;
        QTest::newRow("zh") << u"zh"_qs << u"活动快捷入口"_qs << u"2 个入口"_qs << u"为你推荐"_qs;
    }
    void headingsFollowTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, heading);
        QFETCH(QString, count);
        QFETCH(QString, title);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // The locale is shared by the whole run. The guard puts English back even when a QCOMPARE
        // leaves the function early; without it one failure here would spoil the English
        // comparisons in later tests.
        const auto back = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        ProductListActivityBannerSection desktop(entriesOf(2), {}, ProductListActivityBannerLayout::desktopOnly);
        desktop.resize(1000, desktop.heightForWidth(1000));
        desktop.show();
        QCOMPARE(desktop.findChild<QLabel *>(u"productActivityBannerDesktopHeading"_qs)->text(), heading);
        QCOMPARE(desktop.findChild<QLabel *>(u"productActivityBannerDesktopCount"_qs)->text(), count);
        ProductRecommendationResult known;
        // 0.5 lies above the 0.2 from which the personal title is used, and the result is not
        // marked as a fallback, so recommendationTitle() picks the wording for a known profile.
        known.profileConfidence = 0.5;
        QCOMPARE(ProductListPage::recommendationTitle(known), title);
    }

    void carouselButtonsDotsAndUpdates()
    {
        ProductListActivityBannerSection section(entriesOf(5), {}, ProductListActivityBannerLayout::mobileOnly);
        section.resize(600, 160);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        auto *next = section.findChild<QToolButton *>(u"productActivityBannerNextButton"_qs);
        QVERIFY(next && section.findChild<QToolButton *>(u"productActivityBannerPrevButton"_qs));
        // The pattern takes exactly one digit, so it leaves out the "Dots" container around them.
        // It would miss dots from the eleventh entry on.
        QCOMPARE(section.findChildren<QWidget *>(QRegularExpression(u"^productActivityBannerDot_\\d$"_qs)).size(), 5);
        section.pageView()->goTo(4, false);
        QCOMPARE(section.currentIndex(), 4);
        // From index 4, the last of five, the next button goes round to 0 and does not stop. The
        // move is polled because a click may animate, unlike goTo() with false, whose result is
        // read at once.
        next->click();
        QTRY_COMPARE(section.currentIndex(), 0); // wraps to the first
        section.pageView()->goTo(3, false);
        QCOMPARE(section.currentIndex(), 3);
        // Index 3 does not exist among two entries, so section and page view must both go back to
        // 0. If just one of them did, the dots and the visible card would disagree.
        section.setEntries(entriesOf(2));
        QCOMPARE(section.currentIndex(), 0);
        QCOMPARE(section.pageView()->currentIndex(), 0);

        // With a single entry there is nothing to page through, so buttons and dots go. They have
        // to be really gone, since findChild() would still find hidden ones. A 16 pixel
        // placeholder takes the place of the dots, so the strip keeps its height when the number
        // of entries changes.
        section.setEntries(entriesOf(1));
        QVERIFY(!section.findChild<QToolButton *>(u"productActivityBannerNextButton"_qs));
        QVERIFY(!section.findChild<QWidget *>(u"productActivityBannerDots"_qs));
        QCOMPARE(section.findChild<QWidget *>(u"productActivityBannerDotsPlaceholder"_qs)->height(), 16);
    }

    void theCarouselTakesEveryNewWidth()
    {
        ProductListActivityBannerSection section(entriesOf(3), {}, ProductListActivityBannerLayout::mobileOnly);
        // Both widths, 320 and later 600, are below 900, so the layout stays the same and no
        // rebuild for another layout can hide cards that fail to follow.
        section.resize(320, 160);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        auto *box = section.findChild<QWidget *>(u"productActivityBannerRail"_qs);
        QVERIFY(box);
        // Widened within the same layout, as a window dragged from narrow: the cards follow, not stay as built.
        section.resize(600, 160);
        // The box is the section's width less 24, here 576.
        QTRY_COMPARE(box->width(), 600 - 24);
    }

    void anIdleStripPaintsNothingAndRunsNoTimer()
    {
        m_server.onJson("POST", "/products/search", pageOf({1, 2}));
        ProductListPage *page = openFeed(600);
        QVERIFY(page);
        ProductListActivityBannerSection *strip = nullptr;
        QTRY_VERIFY((strip = live<ProductListActivityBannerSection>(page, u"productActivityBannerSectionMobile"_qs)));
        // The products have to be in and the strip settled before counting starts, or the paints
        // of the first build would count as idle ones.
        QTRY_COMPARE(page->products().size(), 2);
        QTest::qWait(100);
        PaintCounter counter;
        strip->installEventFilter(&counter);
        // The children are taken as they are now, and each gets the same counter, so the sum
        // covers the strip and everything in it. The counter may go before the widgets do, because
        // Qt drops a destroyed filter by itself.
        for (QWidget *child : strip->findChildren<QWidget *>())
            child->installEventFilter(&counter);
        QTest::qWait(1000);
        QCOMPARE(counter.paints, 0);
        for (QTimer *timer : strip->findChildren<QTimer *>())
            QVERIFY(!timer->isActive());
        QVERIFY(!strip->pageView()->isMoving());
    }

    // ---- recommendations ----

    void serviceSkipsRepeatsExcludedAndMissingProducts()
    {
        // Of 1, 2, 1, an item without a product and 3, the repeat and the empty item fall away,
        // and 3 is on the caller's list of exclusions, which leaves 1 and 2.
        m_server.onJson("GET", "/products/recommendations", recommendationsOf({1, 2, 1, -1, 3}, R"("scene":"DETAIL")"));
        ProductRecommendationService service(ServiceLocator::instance().get<porlu::api::ProductsApi>());
        auto result = runTask(service.listRecommendations(u"DETAIL"_qs, 8, {3}));
        QVERIFY(result.ok());
        QList<qint64> ids;
        for (const auto &p : result.value->products)
            ids << p.id;
        QCOMPARE(ids, (QList<qint64>{1, 2}));
        QVERIFY(!result.value->fallbackUsed);
        // The excluded id is not part of the query, so the service removes it from the reply
        // itself. The result can therefore be shorter than the limit asked for.
        QCOMPARE(recommendationQueries(), (QList<QByteArray>{"scene=DETAIL&limit=8"}));
    }

    void homeRowIsAskedOnceAndTitled_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // The personal title needs two things: no fallback and a confidence of at least 0.2. Here
        // 0.9 does not help because the reply is a fallback; 0.2 just suffices, 0.19 does not, and
        // a reply without either value gets the general title.
        QTest::newRow("fallback 0.9") << QByteArray(R"("fallbackUsed":true,"profileConfidence":0.9)")
                                      << u"Recommended products"_qs << u"Available to buy now"_qs;
        QTest::newRow("0.2") << QByteArray(R"("fallbackUsed":false,"profileConfidence":0.2)")
                             << u"Recommended for you"_qs << u"Sorted by your preferences"_qs;
        QTest::newRow("0.19") << QByteArray(R"("fallbackUsed":false,"profileConfidence":0.19)")
                              << u"Recommended products"_qs << u"Available to buy now"_qs;
        QTest::newRow("absent") << QByteArray() << u"Recommended products"_qs << u"Available to buy now"_qs;
    }
    void homeRowIsAskedOnceAndTitled()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        m_server.onJson("GET", "/products/recommendations", recommendationsOf({50, 51}, extra));
        m_server.onJson("POST", "/products/search", pageOf({1, 2}));
        ProductListPage *page = openFeed(600);
        QVERIFY(page);
        ProductRecommendationSection *row = nullptr;
        QTRY_VERIFY((row = live<ProductRecommendationSection>(page, u"homeRecommendationSection"_qs)));
        QCOMPARE(row->titleLabel()->text(), title);
        QCOMPARE(row->subtitleLabel()->text(), subtitle);
        QCOMPARE(row->cards().size(), 2);
        QCOMPARE(row->cards().first()->objectName(), u"recommendedProduct_50"_qs);
        // A card may have no quick-add button or a hidden one; both satisfy the row.
        QVERIFY(!row->cards().first()->quickAddButton() || !row->cards().first()->quickAddButton()->isVisible());
        // A refresh loads the products again but must not ask for recommendations a second time:
        // the list below still holds the single HOME request.
        QVERIFY(runTask(page->refresh()).ok());
        QCOMPARE(recommendationQueries(), (QList<QByteArray>{"scene=HOME&limit=12"}));
    }

    // The home row arrives after the products show: it is inserted above them, and the product rows already
    // built stay as they are (same widgets), not built again.
    void theHomeRowArrivingKeepsTheProductRows()
    {
        porlu::http::HttpReply held;
        held.body = recommendationsOf({50, 51});
        held.held = true;
        m_server.on("GET", "/products/recommendations", held);
        m_server.onJson("POST", "/products/search", pageOf({1, 2, 3, 4, 5, 6}));
        ProductListPage *page = openFeed(600);
        QVERIFY(page);
        // Waits until the request has arrived and is being held, so that the products are certain
        // to be shown before the home row.
        QVERIFY(m_server.waitForHeldReplies(1));
        LazyListView *list = page->listView();
        // Rows may be built a little later than they are added. Waiting until none is deferred
        // makes the cards collected below the complete set that has to survive.
        QTRY_VERIFY(!list->findChildren<UIProductCard *>().isEmpty() && !list->hasDeferredRows());
        // A QPointer turns null when its widget is destroyed, so the check after the insertion
        // notices cards that were deleted and rebuilt, even if the new ones look the same.
        QList<QPointer<UIProductCard>> cards;
        for (UIProductCard *card : list->findChildren<UIProductCard *>())
            cards.append(card);
        const int rowsBefore = list->rowCount();
        m_server.releaseHeldReplies();
        QTRY_VERIFY(live<ProductRecommendationSection>(page, u"homeRecommendationSection"_qs));
        QTRY_VERIFY(!list->hasDeferredRows());
        // Exactly one row more: the recommendation row is inserted and the product rows are
        // neither merged nor repeated.
        QCOMPARE(list->rowCount(), rowsBefore + 1);
        for (const QPointer<UIProductCard> &card : std::as_const(cards))
            QVERIFY(card);
        // In its place: right above the first product row.
        auto *section = live<ProductRecommendationSection>(page, u"homeRecommendationSection"_qs);
        const UIProductCard *first = cards.first();
        QVERIFY(section->mapTo(list->viewport(), QPoint(0, 0)).y()
                < first->mapTo(list->viewport(), QPoint(0, 0)).y());
    }

    // A window showing the feed in place of another page waits until it is ready: its first products and its home
    // recommendations in, whichever comes last, a failure of either counting as in.
    void readyOnceItsProductsAndRecommendationsAreIn_data()
    {
        // The held path names the reply that comes last. A failure that arrives last is the
        // critical case, as a page counting successes alone would never become ready.
        QTest::addColumn<QByteArray>("heldPath");
        QTest::addColumn<int>("recommendationsStatus");
        QTest::newRow("recommendations last") << QByteArray("/products/recommendations") << 200;
        QTest::newRow("products last") << QByteArray("/products/search") << 200;
        QTest::newRow("recommendations fail, last") << QByteArray("/products/recommendations") << 500;
    }
    void readyOnceItsProductsAndRecommendationsAreIn()
    {
        QFETCH(QByteArray, heldPath);
        QFETCH(int, recommendationsStatus);
        porlu::http::HttpReply recommendations;
        recommendations.status = recommendationsStatus;
        recommendations.body = recommendationsStatus == 200 ? recommendationsOf({50, 51}) : QByteArray("{}");
        porlu::http::HttpReply products;
        products.body = pageOf({1, 2, 3});
        (heldPath == "/products/search" ? products : recommendations).held = true;
        m_server.on("GET", "/products/recommendations", recommendations);
        m_server.on("POST", "/products/search", products);
        ProductListPage *page = openFeed(600);
        QVERIFY(page);
        QVERIFY(m_server.waitForHeldReplies(1));
        int announced = 0;
        page->whenReady([&announced] { ++announced; });
        // Gives the reply that is not held time to arrive, so the page is seen waiting with one
        // half in and not merely before anything has come.
        QTest::qWait(50);
        QVERIFY(!page->isReady());
        QCOMPARE(announced, 0);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(page->isReady());
        QCOMPARE(announced, 1);
        QVERIFY(!page->products().isEmpty());
        // A failed request makes the page ready without a recommendation row; the products are
        // there in each case.
        QCOMPARE(live<ProductRecommendationSection>(page, u"homeRecommendationSection"_qs) != nullptr,
                 recommendationsStatus == 200);
        // Ready, it takes no more waiters.
        page->whenReady([&announced] { ++announced; });
        QTest::qWait(20);
        QCOMPARE(announced, 1);
    }

    void homeRowGoneForGoodOnceFiltered()
    {
        m_server.onJson("GET", "/products/recommendations", recommendationsOf({60}));
        m_server.onJson("POST", "/products/search", pageOf({1, 2}));
        ProductListPage *page = openFeed(600);
        QVERIFY(page);
        QTRY_VERIFY(live<ProductRecommendationSection>(page, u"homeRecommendationSection"_qs));
        // Choosing a category removes the home row, and going back to "all" does not bring it
        // back, which is why the loop ends with that category.
        for (const QString &category : {u"electronics"_qs, u"all"_qs}) {
            // Looked up again in each round, because the list may have rebuilt the row since the
            // last click.
            auto *shortcuts = live<ProductListShortcutsSection>(page, u"productListShortcutsSection"_qs);
            QVERIFY(shortcuts);
            // Counted before the click, so that the wait below is for this click's own search and
            // not for one made earlier.
            const int before = static_cast<int>(requestsTo(m_server, "/products/search").size());
            QTest::mouseClick(shortcuts->chipFor(category), Qt::LeftButton);
            QTRY_COMPARE(requestsTo(m_server, "/products/search").size(), before + 1);
            QTRY_COMPARE(page->products().size(), 2);
            QVERIFY(!live<ProductRecommendationSection>(page, u"homeRecommendationSection"_qs));
        }
    }

    void searchEmptyRowOncePerQuery_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("answered") << false;
        QTest::newRow("failed") << true;
    }
    void searchEmptyRowOncePerQuery()
    {
        QFETCH(bool, fails);
        // The keyword turns the feed's first search into one for "nothing". It has to be set
        // before the feed opens, as that is when the address matters.
        m_launch.address = u"https://porlu.example/?keyword=nothing"_qs;
        // The home scene has a good reply ready, so the missing home row checked at the end cannot
        // be put down to a lack of data.
        m_server.on("GET", "/products/recommendations?scene=HOME&limit=12",
                    CannedReply{.body = recommendationsOf({70})});
        if (fails)
            m_server.on("GET", "/products/recommendations?scene=SEARCH_EMPTY&limit=8",
                        CannedReply{.status = 500, .body = "{}"});
        else
            m_server.on("GET", "/products/recommendations?scene=SEARCH_EMPTY&limit=8",
                        CannedReply{.body = recommendationsOf({80, 81})});
        m_server.onJson("POST", "/products/search", pageOf({}));
        ProductListPage *page = openFeed(600);
        QVERIFY(page);
        QTRY_COMPARE(recommendationQueries().count("scene=SEARCH_EMPTY&limit=8"), 1);
        if (!fails) {
            ProductRecommendationSection *row = nullptr;
            QTRY_VERIFY((row = live<ProductRecommendationSection>(page, u"searchEmptyRecommendationSection"_qs)));
            QCOMPARE(row->titleLabel()->text(), u"You might also like"_qs);
            QCOMPARE(row->subtitleLabel()->text(),
                     u"No results for this search yet; here are other products you can buy"_qs);
        } else {
            // A failed request leaves a value behind too, which marks this query as asked. If it
            // stayed empty, the rebuilds below could ask again each time.
            QTRY_VERIFY(page->searchEmptyRecommendations().has_value());
        }
        // Rebuilds (a newly cached user, a resize within the same page size) ask nothing more.
        QVERIFY(runTask(ServiceLocator::instance().get<UserPreferences>().setUserInfo(
                            porlu::api::parseJson(userInfoWith(R"("x":1)"))))
                    .ok());
        m_view->resize(620, 900);
        // The count is taken behind the barrier, so that a request set off by the rebuilds would
        // already be included and could not slip in after the comparison.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(recommendationQueries().count("scene=SEARCH_EMPTY&limit=8"), 1);
        QCOMPARE(live<ProductRecommendationSection>(page, u"searchEmptyRecommendationSection"_qs) != nullptr, !fails);
        QVERIFY(!live<ProductRecommendationSection>(page, u"homeRecommendationSection"_qs));
    }

    // A long row builds the cards in sight and the one after; the others only once it is scrolled (or widened) up to
    // them, each at its own place in the row, whose scroll range holds all of them from the start.
    void aLongRowBuildsOnlyTheCardsInSight_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1024") << 1024;
        QTest::newRow("719") << 719;
    }
    void aLongRowBuildsOnlyTheCardsInSight()
    {
        QFETCH(int, width);
        QList<porlu::api::Product> products;
        for (int id = 1; id <= 20; ++id)
            products.append(porlu::test::thaiTea(id).record());
        ProductRecommendationSection section(u"T"_qs, u" "_qs, products, {}, u"homeRecommendationSection"_qs, {});
        section.resize(width, section.heightForWidth(width));
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        // Lets any building that is put off run first; otherwise the upper bound below could pass
        // merely because the remaining cards were still to come.
        QTest::qWait(50);
        const auto geometry = ProductRecommendationSection::Geometry::at(width);
        const int step = geometry.cardWidth + ProductRecommendationSection::kCardGap;
        const auto builtUpTo = [&] { return section.cards().size(); };
        // The number of cards that begin at or before a given right edge, measured along the row's
        // content. If the edge lies two steps past the side inset, the division gives 2 and the
        // result is 3: the third card starts just there and must be built.
        const auto shownUpTo = [&](int right) { return (right - geometry.sideInset) / step + 1; };
        QScrollBar *bar = section.rail()->horizontalScrollBar();
        QVERIFY(builtUpTo() >= shownUpTo(width));
        QVERIFY2(builtUpTo() < products.size(), qPrintable(QString::number(builtUpTo())));
        // Scroll range plus viewport is the width of the whole content. It has to hold twenty
        // steps although few cards exist, or the scroll bar would grow and jump as cards are
        // added.
        QVERIFY(bar->maximum() + section.rail()->viewport()->width() >= products.size() * step);

        // No event loop runs between moving the bar and the checks, so the cards must be built as
        // part of the scrolling itself. The right edge in sight is now the bar's value plus the
        // width.
        bar->setValue(bar->maximum() / 2);
        QVERIFY(builtUpTo() >= shownUpTo(bar->value() + width));
        QVERIFY(builtUpTo() < products.size());
        bar->setValue(bar->maximum());
        QCOMPARE(builtUpTo(), products.size());
        // Cards are built in pieces, so this checks that none is skipped, doubled or shifted: card
        // i carries id i + 1 and stands i steps from the inset, as if the row had been built in
        // one go.
        for (qsizetype i = 0; i < section.cards().size(); ++i) {
            UIProductCard *card = section.cards().at(i);
            QCOMPARE(card->objectName(), u"recommendedProduct_%1"_qs.arg(i + 1));
            QCOMPARE(card->x(), geometry.sideInset + int(i) * step);
            QCOMPARE(card->width(), geometry.cardWidth);
            QVERIFY(card->isVisible());
        }
    }

    void rowSizesFollowTheOfferedWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("row");
        // The card grows from 156 to 220 between 1023 and 1024, and the row grows by the same 64,
        // from 298 to 362. At 719 the card is still 156 while the row is 16 lower, so its height
        // changes at a narrower width of its own.
        QTest::newRow("1023") << 1023 << 156 << 298;
        QTest::newRow("1024") << 1024 << 220 << 362;
        QTest::newRow("719") << 719 << 156 << 282;
    }
    void rowSizesFollowTheOfferedWidth()
    {
        QFETCH(int, width);
        QFETCH(int, card);
        QFETCH(int, row);
        QList<porlu::api::Product> products{porlu::test::thaiTea(1).record(), porlu::test::thaiTea(2).record()};
        auto scroll = std::make_shared<int>(0);
        ProductRecommendationSection section(u"T"_qs, u" "_qs, products, {}, u"homeRecommendationSection"_qs, {},
                                             scroll);
        section.resize(width, section.heightForWidth(width));
        section.show();
        QCOMPARE(section.rail()->height(), row);
        QCOMPARE(section.cards().first()->width(), card);
        QVERIFY(!section.subtitleLabel()); // a blank subtitle leaves the heading alone
    }

    // ---- pictures ----

    // The banner pictures come from a worker: the placeholder holds the place at the same size until the picture
    // arrives, and stays for good when there is none to decode. A picture decoded before shows at once.
    void bannerPicturesArriveFromAWorker_data()
    {
        // "broken" is no path but a mark: the test replaces it with a file it writes itself,
        // because the temporary folder exists only while the test runs.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("install picture") << kAppInstallAsset.toString() << true;
        QTest::newRow("game picture")
            << assetForActivityEntry(entry(u"lantern_reel"_qs, ProductListCarouselEntryType::gameEntry,
                                           ProductListCarouselActionType::internalPath, u"/games/lantern_reel"_qs))
            << true;
        QTest::newRow("broken file") << u"broken"_qs << false;
        QTest::newRow("missing file") << u":/assets/icons/no_such_picture.png"_qs << false;
    }
    void bannerPicturesArriveFromAWorker()
    {
        QFETCH(QString, path);
        QFETCH(bool, decodes);
        QTemporaryDir dir;
        if (path == u"broken") {
            path = dir.filePath(u"broken.png"_qs);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A proper PNG signature followed by 64 meaningless bytes, so the file is recognised
            // by its start and fails in decoding. The file object ends with this block, which
            // flushes and closes it before the worker reads it.
            file.write(QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(64, 'x'));
        }
        // A width of its own, so no earlier row or test has decoded this picture yet.
        static int width = 150;
        // The four rows use 151 to 154. A decoded picture is remembered for its path and width, so
        // a repeated width could show the picture at once and leave no placeholder to check.
        ++width;
        QWidget frame;
        frame.setFixedSize(ProductListActivityBannerSection::kVisualWidth,
                           ProductListActivityBannerSection::kVisualHeight);
        QWidget *placeholder = nullptr;
        auto *slot = new ProductListAssetPicture(
            path, width, u"bannerPicture"_qs,
            [&placeholder](QWidget *parent) { return placeholder = new QWidget(parent); }, &frame);
        // The placeholder is made inside the constructor, so the frame is never empty while the
        // worker decodes.
        QVERIFY(placeholder);
        slot->setGeometry(frame.rect());
        frame.show();
        // Checked before the event loop runs: the worker's answer comes through it, and on a busy machine it may
        // come while the window is being exposed.
        QPointer<QWidget> waiting(placeholder);
        QCOMPARE(slot->placeholder(), placeholder);
        QVERIFY(placeholder->isVisible());
        QCOMPARE(placeholder->size(), frame.size());
        QVERIFY(!slot->picture());
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The answer has come once the watcher is gone.
        QTRY_VERIFY(!slot->findChild<QFutureWatcherBase *>());
        if (!decodes) {
            QVERIFY(waiting);
            QVERIFY(placeholder->isVisible());
            QCOMPARE(placeholder->size(), frame.size());
            QVERIFY(!slot->picture());
            QVERIFY(!frame.grab().isNull());
            return;
        }
        // The placeholder is destroyed and not just hidden once the picture is in. From here on
        // the plain pointer must not be used; the QPointer is what tells that it has gone.
        QVERIFY(!waiting);
        QVERIFY(slot->picture());
        QCOMPARE(slot->picture()->objectName(), u"bannerPicture"_qs);
        QVERIFY(slot->picture()->isVisible());
        QCOMPARE(slot->picture()->size(), frame.size());
        // The same picture again: shown at once, no worker asked.
        int madeAgain = 0;
        // Same path and same width as before, so the picture is ready in the constructor. The
        // placeholder maker must not be called at all, which madeAgain shows.
        auto *second = new ProductListAssetPicture(
            path, width, u"bannerPictureAgain"_qs,
            [&madeAgain](QWidget *parent) {
                ++madeAgain;
                return new QWidget(parent);
            },
            &frame);
        QCOMPARE(madeAgain, 0);
        QVERIFY(second->picture());
        QVERIFY(!second->placeholder());
        QVERIFY(!second->findChild<QFutureWatcherBase *>());
    }

    // A section torn down while its pictures are still decoding takes their answers with it.
    void aSectionGoneBeforeItsPicturesIsSafe()
    {
        QList<ProductListCarouselEntry> all{
            entry(u"install"_qs, ProductListCarouselEntryType::appInstall, ProductListCarouselActionType::pwaInstall,
                  {}),
            entry(u"tg"_qs, ProductListCarouselEntryType::activityEntry, ProductListCarouselActionType::externalUrl,
                  u"https://t.me/porlu"_qs, u"Telegram 社群"_qs),
        };
        // Each section is deleted straight after being shown, with no event loop in between, so
        // decoding may still be under way. Several rounds make it likelier that an answer meets a
        // section that no longer exists.
        for (int round = 0; round < 3; ++round) {
            auto *section =
                new ProductListActivityBannerSection(all, {}, ProductListActivityBannerLayout::desktopOnly);
            section->resize(1600, section->heightForWidth(1600));
            section->show();
            delete section;
        }
        // First the workers finish, then the event loop delivers what they left queued. An answer
        // still tied to a deleted section would do its harm here, inside the test, and not at some
        // later point.
        porlu::api::workerPool().waitForDone();
        QCoreApplication::processEvents();
        // And one that stays shows them, each in its fixed frame.
        ProductListActivityBannerSection section(all, {}, ProductListActivityBannerLayout::desktopOnly);
        section.resize(1600, section.heightForWidth(1600));
        section.show();
        // The pictures may be remembered from the rounds above or still come from a worker;
        // polling covers both.
        QTRY_VERIFY(section.findChild<QWidget *>(u"productAppInstallIcon"_qs));
        QTRY_VERIFY(section.findChild<QWidget *>(u"productActivityBannerIcon_tg"_qs));
        QVERIFY(!section.findChild<QWidget *>(u"productAppInstallDrawing"_qs));
        QVERIFY(!section.findChild<QWidget *>(u"productActivityBannerFallback_tg"_qs));
        for (const QString &id : {u"install"_qs, u"tg"_qs}) {
            // The visual keeps the fixed size for both kinds of picture, so cards do not shift
            // when one arrives.
            auto *visual = section.findChild<QWidget *>(u"productActivityBannerVisual_"_qs + id);
            QVERIFY(visual);
            QCOMPARE(visual->size(), QSize(ProductListActivityBannerSection::kVisualWidth,
                                           ProductListActivityBannerSection::kVisualHeight));
        }
    }

    // ---- renders ----

    void rendersEveryEntryType_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rendersEveryEntryType()
    {
        QFETCH(bool, dark);
        QList<ProductListCarouselEntry> all{
            entry(u"install"_qs, ProductListCarouselEntryType::appInstall, ProductListCarouselActionType::pwaInstall,
                  {}),
            entry(u"tg"_qs, ProductListCarouselEntryType::activityEntry, ProductListCarouselActionType::externalUrl,
                  u"https://t.me/porlu"_qs, u"Telegram 社群"_qs),
            entry(u"lantern_reel"_qs, ProductListCarouselEntryType::gameEntry,
                  ProductListCarouselActionType::internalPath, u"/games/lantern_reel"_qs, u"Lantern Reel Stage"_qs),
            entry(u"ad"_qs, ProductListCarouselEntryType::advertisement, ProductListCarouselActionType::none, {},
                  u"Advertisement"_qs),
        };
        // Index 3 is the advertisement, so the order of the list above matters. It is the one
        // entry given a picture address.
        all[3].imageUrl = u"file:///etc/passwd"_qs;
        QWidget frame;
        // The section is a child of the frame and takes over its palette, so setting it here is
        // enough to draw both layouts light or dark.
        frame.setPalette(dark ? AppTheme::darkTheme().palette() : AppTheme::lightTheme().palette());
        const QString dir = QDir(porlu::test::outputDir()).filePath(u"renders"_qs);
        QDir().mkpath(dir);
        for (auto layout :
             {ProductListActivityBannerLayout::mobileOnly, ProductListActivityBannerLayout::desktopOnly}) {
            // 600 lies below the limit of 900 and 1600 above it, so each section is drawn at a
            // width where its own layout shows.
            const int width = layout == ProductListActivityBannerLayout::mobileOnly ? 600 : 1600;
            auto *section = new ProductListActivityBannerSection(all, {}, layout, &frame);
            frame.resize(width, section->heightForWidth(width));
            section->setGeometry(0, 0, width, section->heightForWidth(width));
            // Paints the palette's background into the frame; without it the area around the cards
            // would not take the theme's colour in the saved picture.
            frame.setAutoFillBackground(true);
            frame.show();
            section->show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            // A "file:" picture address shows the fall-back drawing.
            QVERIFY(section->findChild<QWidget *>(u"productActivityBannerFallback_ad"_qs));
            const QImage image = frame.grab().toImage();
            QVERIFY(!image.isNull());
            // Two layouts in two themes give four files that do not overwrite each other, for
            // example banners_rail_dark.png.
            const QString name = u"banners_%1_%2.png"_qs.arg(
                layout == ProductListActivityBannerLayout::mobileOnly ? u"carousel"_qs : u"rail"_qs,
                dark ? u"dark"_qs : u"light"_qs);
            QVERIFY(image.save(QDir(dir).filePath(name)));
            // Deleted before the next round, since the frame is shared and both sections would
            // otherwise appear in the second picture.
            delete section;
        }
    }
};

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// defined in this source file and not in a header, so moc's output has to be included after it.
QTEST_MAIN(ProductListBannersTest)
#include "tst_product_list_banners.moc"
