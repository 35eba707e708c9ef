// The home product feed offscreen on the buyer home's route, against the fake marketplace server: the page
// size from the window, the first-page cache on a clock the test moves, dropped answers of a superseded
// query, paging and its end, the position arriving late, the bottom navigation, the filters from the
// launch address, the search pill, the shortcuts and the chips, the grid's layout, and renders in the
// build tree.
#include "../store/store_test_support.h"
#include "auth_test_support.h"
#include "wheel_test_support.h"
#include "wire_fixtures.h"

#include "core/async/detached_task.h"
#include "core/navigation/home_tab_pages.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/geocoder.h"
#include "core/services/location_service.h"
#include "core/services/product_list_cache.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/page_load.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/logger_config.h"
#include "features/features.h"
#include "features/product/presentation/pages/product_list/product_list_desktop_overview_section.h"
#include "features/product/presentation/pages/product_list/product_list_grid_section.h"
#include "features/product/presentation/pages/product_list/product_list_query_builder.h"
#include "features/product/presentation/pages/product_list/product_list_quick_add_controller.h"
#include "features/product/presentation/pages/product_list/product_list_shortcuts_section.h"
#include "features/product/presentation/pages/product_list/product_list_sliver_app_bar.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/product/presentation/pages/product_search_page.h"
#include "features/product/services/launch_address.h"

#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::test::CannedReply;
using porlu::test::catalog;
using porlu::test::currentPath;
using porlu::test::requestsTo;
using porlu::test::runTask;

using porlu::test::turnWheel;

namespace {

// A position source the test answers by hand: it keeps the request until told.
class PositionSourceTwin final : public IPositionSource
{
public:
    bool enabled = false;
    std::function<void(std::optional<GeoPosition>)> pending;
    int requests = 0;

    LocationPermission checkPermission() override { return LocationPermission::Granted; }
    QCoro::Task<LocationPermission> requestPermission() override { co_return LocationPermission::Granted; }
    bool isLocationServiceEnabled() override { return enabled; }
    void requestPosition(std::chrono::milliseconds, std::function<void(std::optional<GeoPosition>)> done) override
    {
        ++requests;
        pending = std::move(done);
    }
    void cancel() override { pending = nullptr; }
    std::optional<GeoPosition> lastKnownPosition() override { return std::nullopt; }

    void answer(GeoPosition position)
    {
        if (auto done = std::exchange(pending, nullptr))
            done(position);
    }
};

class GeocoderTwin final : public IReverseGeocoder
{
public:
    QCoro::Task<std::optional<GeocodedPlace>> reverseGeocode(double, double) override { co_return std::nullopt; }
};

class ProductListPageFixedLaunchAddress final : public ILaunchAddress
{
public:
    QString launchAddress() const override { return address; }
    QString address = u"https://porlu.example/"_qs;
};

// A product whose values follow its id, in no named currency; the image is a path on the test's server when given.
porlu::test::ProductWire listedProduct(qint64 id, const QString &imageBase = {})
{
    porlu::test::ProductWire product(id);
    product.title(u"Product %1 · 手沖咖啡壺 ceramic pour-over"_qs.arg(id).toStdString())
        .description("A made-up product.")
        .price(100 + id)
        .currency(nullptr)
        .priceUsdt(3.25 + static_cast<double>(id))
        .stock(id % 5 == 0 ? 0 : 12)
        .with({{"enablePlatformDelivery", id % 2 == 0},
               {"rating", 4.5},
               {"reviewCount", 12},
               {"viewCount", 1200 + id},
               {"salesCount", 37}});
    if (!imageBase.isEmpty())
        product.images({(imageBase + u"/img/%1.png"_qs.arg(id)).toStdString()});
    return product;
}

QByteArray productJson(qint64 id, const QString &imageBase = {})
{
    return listedProduct(id, imageBase).wire();
}

QList<qint64> idRange(qint64 first, int count)
{
    QList<qint64> ids;
    for (int i = 0; i < count; ++i)
        ids.append(first + i);
    return ids;
}

CannedReply pageReply(const QList<qint64> &ids, std::optional<bool> last = std::nullopt, bool held = false,
                      const QString &imageBase = {})
{
    QByteArray items;
    for (qint64 id : ids)
        items += (items.isEmpty() ? "" : ",") + productJson(id, imageBase);
    QByteArray body = "{\"content\":[" + items + "],\"numberOfElements\":" + QByteArray::number(ids.size());
    if (last)
        body += QByteArray(",\"last\":") + (*last ? "true" : "false");
    body += "}";
    CannedReply reply;
    reply.body = body;
    reply.held = held;
    return reply;
}

QByteArray pngOf(QColor colour)
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QList<PageRouteInfo> homeStack()
{
    QList<PageRouteInfo> stack;
    stack.append(UserHomeRoute());
    return stack;
}

// Whether the body sends the key (a key written as null sends nothing).
bool sent(const QJsonObject &body, const QString &key)
{
    return body.contains(key) && !body.value(key).isNull();
}

QStringList sentKeys(const QJsonObject &body)
{
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        if (!it.value().isNull())
            keys << it.key();
    keys.sort();
    return keys;
}

ProductListCacheService &cache()
{
    return ProductListCacheService::instance();
}

} // namespace

class ProductListPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    ProductListPageFixedLaunchAddress m_launch;
    PositionSourceTwin m_position;
    GeocoderTwin m_geocoder;
    std::unique_ptr<RouterView> m_view;
    QDateTime m_now = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }

    // The bodies of the feed's searches, in order.
    QList<QJsonObject> searches() const
    {
        QList<QJsonObject> bodies;
        for (const auto &request : requestsTo(m_server, "/products/search"))
            bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

    ProductListPage *feed() const { return m_view ? qobject_cast<ProductListPage *>(m_view->currentPage()) : nullptr; }

    // The buyer home in a window of that size; the feed once it has asked for its first page.
    ProductListPage *openFeed(int width, int height = 900)
    {
        m_view->resize(width, height);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        if (!runTask(router().replaceAll(homeStack())).ok())
            return nullptr;
        return feed();
    }

    // The window width at which the feed offers its rows exactly `offered` pixels.
    int windowForOffered(ProductListPage *page, int offered) const
    {
        return offered + (m_view->width() - page->offeredWidth());
    }

    QList<UIProductCard *> liveCards(ProductListPage *page) const
    {
        QList<UIProductCard *> cards;
        LazyListView *list = page->listView();
        for (int row = 0; row < list->rowCount(); ++row) {
            if (QWidget *live = list->liveRow(row)) {
                for (auto *card : live->findChildren<UIProductCard *>())
                    if (card->objectName().startsWith(u"productItem_"_qs))
                        cards.append(card);
            }
        }
        return cards;
    }

    template<class W>
    W *liveWidget(ProductListPage *page, const QString &name) const
    {
        LazyListView *list = page->listView();
        for (int row = 0; row < list->rowCount(); ++row) {
            if (QWidget *live = list->liveRow(row)) {
                if (live->objectName() == name && qobject_cast<W *>(live))
                    return qobject_cast<W *>(live);
                if (W *found = live->findChild<W *>(name))
                    return found;
            }
        }
        return nullptr;
    }

    // Scrolls the list to an offset the way the user's wheel does: one scroll event.
    static void scrollTo(ProductListPage *page, int offset) { page->listView()->setScrollOffset(offset); }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        qRegisterMetaType<SearchFiltersPtr>();
    }

    void init()
    {
        m_server.clearReplies();
        m_server.onJson("GET", "/products/hot-keywords", "[]");
        m_launch.address = u"https://porlu.example/"_qs;
        m_position = PositionSourceTwin();
        m_harness.prepare = [this](ServiceLocator &locator) {
            locator.registerInstance<IPositionSource>(m_position);
            locator.registerInstance<IReverseGeocoder>(m_geocoder);
            locator.registerInstance<ILaunchAddress>(m_launch);
        };
        QVERIFY(m_harness.setUp(m_server));
        porlu::features::registerFeatures(ServiceLocator::instance(), PageRegistry::instance());
        // The feed alone on the home route, without the buyer shell around it.
        PageRegistry::instance().registerPage<UserHomeRoute>(
            [](const UserHomeRouteArgs &, AppRouter &router, QWidget *parent) {
                return ServiceLocator::instance().get<IProductFeedTabPage>().createTabPage(router, parent);
            });
        cache().clearCache();
        cache().setClock([this] { return m_now; });
        m_view = std::make_unique<RouterView>(router());
    }

    void cleanup()
    {
        // Whatever push still waits completes; the feed that comes answers at once.
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        runTask(router().replaceAll(homeStack()));
        m_view.reset();
        m_harness.tearDown(50);
        cache().clearCache();
        cache().setClock([] { return QDateTime::currentDateTime(); });
    }

    // ---- page size ----

    void pageSizeFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("size");
        QTest::newRow("1100") << 1100 << 24;
        QTest::newRow("1099") << 1099 << 16;
        QTest::newRow("650") << 650 << 16;
        QTest::newRow("649") << 649 << 10;
    }
    void pageSizeFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, size);
        m_server.on("POST", "/products/search", pageReply(idRange(1, size), true));
        ProductListPage *page = openFeed(width);
        QVERIFY(page);
        QTRY_COMPARE(searches().size(), 1);
        const QJsonObject body = searches().first();
        QCOMPARE(body.value(u"size"_qs).toInt(), size);
        QCOMPARE(body.value(u"page"_qs).toInt(), 1);
        // Nothing else is sent: no sort, no filters, no position.
        QCOMPARE(sentKeys(body), (QStringList{u"page"_qs, u"size"_qs}));
        QTRY_COMPARE(page->products().size(), size);
    }

    void resizeWhileIdleReloadsTheFirstPagePastTheCache()
    {
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 16)));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(101, 24), std::nullopt, true));
        ProductListPage *page = openFeed(1000);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 16);
        QVERIFY(cache().hasEntry());
        m_view->resize(1200, 900);
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(searches().at(1).value(u"size"_qs).toInt(), 24);
        QCOMPARE(searches().at(1).value(u"page"_qs).toInt(), 1);
        // A refresh: the cached page is gone before the answer comes.
        QVERIFY(!cache().hasEntry());
        QVERIFY(page->products().isEmpty());
        m_server.releaseHeldReplies();
        QTRY_COMPARE(page->products().size(), 24);
        QCOMPARE(page->products().first().id, 101);
    }

    void resizeWhileAPageLoadsSendsNothing()
    {
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 16), std::nullopt, true));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(101, 24)));
        ProductListPage *page = openFeed(1000);
        QVERIFY(page);
        QVERIFY(m_server.waitForHeldReplies(1));
        m_view->resize(1200, 900);
        QCOMPARE(page->pageSize(), 24);
        QSignalSpy shown(page, &ProductListPage::productsShown);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(page->products().size(), 16);
        QCoreApplication::processEvents();
        // The resize started nothing; the shown page stays until a new query.
        QCOMPARE(searches().size(), 1);
    }

    // ---- cache ----

    void firstPageComesFromTheCacheForFiveMinutes_data()
    {
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<int>("requests");
        QTest::newRow("4:59 later") << 299 << 1;
        QTest::newRow("5:00 later") << 300 << 2;
    }
    void firstPageComesFromTheCacheForFiveMinutes()
    {
        QFETCH(int, secondsLater);
        QFETCH(int, requests);
        m_server.on("POST", "/products/search", pageReply(idRange(1, 24)));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 24);
        QCOMPARE(searches().size(), 1);

        m_now = m_now.addSecs(secondsLater);
        QVERIFY(runTask(router().replaceAll(homeStack())).ok());
        ProductListPage *again = feed();
        QVERIFY(again && again != page);
        QTRY_COMPARE(again->products().size(), 24);
        QCoreApplication::processEvents();
        QCOMPARE(searches().size(), requests);

        // Pulling to refresh always asks.
        QSignalSpy finished(again->refreshIndicator(), &RefreshIndicator::refreshFinished);
        again->refreshIndicator()->refresh();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(searches().size(), requests + 1);
        QCOMPARE(searches().last().value(u"page"_qs).toInt(), 1);
    }

    void anAnswerOfSupersededFiltersIsNeitherShownNorCached()
    {
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 24), std::nullopt, true));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(501, 24)));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QVERIFY(m_server.waitForHeldReplies(1));
        QTRY_VERIFY(liveWidget<QPushButton>(page, u"productCategoryChip_electronics"_qs));
        QTest::mouseClick(liveWidget<QPushButton>(page, u"productCategoryChip_electronics"_qs), Qt::LeftButton);
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(searches().at(1).value(u"category"_qs).toString(), u"ELECTRONICS"_qs);
        QTRY_COMPARE(page->products().size(), 24);
        QCOMPARE(page->products().first().id, 501);

        QSignalSpy shown(page, &ProductListPage::productsShown);
        m_server.releaseHeldReplies();
        // The old answer arrives and is dropped; nothing else follows it.
        QTRY_VERIFY(requestsTo(m_server, "/products/search").size() == 2 && m_server.heldReplies() == 0);
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(shown.count(), 0);
        QCOMPARE(page->products().first().id, 501);
        QCOMPARE(page->load().state(), LoadState::content);
        QCOMPARE(page->load().history(), (QList<LoadState>{LoadState::loading, LoadState::content}));
        const ProductListCacheKey oldKey = buildProductListCacheKey(nullptr, std::nullopt, 24);
        QVERIFY(!cache().getCachedProductList(oldKey));
        const auto electronics = std::make_shared<const SearchFilters>(SearchFilters{.category = u"electronics"_qs});
        const auto cached = cache().getCachedProductList(buildProductListCacheKey(electronics, std::nullopt, 24));
        QVERIFY(cached);
        QCOMPARE(cached->content.first().id, 501);
    }

    // The feed closed while its first page is held takes the late answer quietly: nothing is written to the
    // gone page (AddressSanitizer watches), nothing is cached and no failure is reported.
    void aFeedClosedWhileItsPageIsHeldTakesTheAnswerQuietly()
    {
        int reported = 0;
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &) { ++reported; });
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 24), std::nullopt, true));
        QPointer<ProductListPage> page = openFeed(1200);
        QVERIFY(page);
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(page->load().state(), LoadState::loading);
        QList<PageRouteInfo> elsewhere;
        elsewhere.append(NotFoundRoute());
        QVERIFY(runTask(router().replaceAll(elsewhere)).ok());
        QTRY_VERIFY(!page);
        porlu::test::DeliveredReplies delivered("/products/search");
        m_server.releaseHeldReplies();
        QTRY_COMPARE(delivered.count(), 1);
        QCoreApplication::processEvents();
        QVERIFY(!cache().getCachedProductList(buildProductListCacheKey(nullptr, std::nullopt, 24)));
        setUncaughtErrorHandler({});
        QCOMPARE(reported, 0);
    }

    // ---- paging ----

    void aFullFirstPageKeepsPagingAShortOneEnds_data()
    {
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<bool>("continues");
        QTest::newRow("exactly the page size") << 24 << true;
        QTest::newRow("shorter") << 23 << false;
    }
    void aFullFirstPageKeepsPagingAShortOneEnds()
    {
        QFETCH(int, firstPage);
        QFETCH(bool, continues);
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, firstPage)));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(101, 24)));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), firstPage);
        QCOMPARE(page->pagination().hasMore, continues);
        scrollTo(page, page->listView()->maxScrollOffset());
        if (continues) {
            QTRY_COMPARE(searches().size(), 2);
            QCOMPARE(searches().at(1).value(u"page"_qs).toInt(), 2);
            QTRY_COMPARE(page->products().size(), firstPage + 24);
            return;
        }
        QTRY_VERIFY(liveWidget<FrontstageListEndState>(page, u"productListEndIndicator"_qs));
        auto *end = liveWidget<FrontstageListEndState>(page, u"productListEndIndicator"_qs);
        QCOMPARE(end->shown(), FrontstageListEndState::Shown::endNote);
        QVERIFY(end->findChild<QLabel *>()->text() == catalog().listEndReached());
        QCoreApplication::processEvents();
        QCOMPARE(searches().size(), 1);
    }

    // The header counts the products shown: every page appended counts.
    void theHeaderCountsEveryLoadedPage()
    {
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 24)));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(101, 24)));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(201, 5)));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 24);
        const auto status = [this, page]() -> QString {
            auto *overview =
                liveWidget<ProductListDesktopOverviewSection>(page, u"productListDesktopOverviewSection"_qs);
            auto *label = overview ? overview->findChild<QLabel *>(u"productListOverviewStatus"_qs) : nullptr;
            return label ? label->text() : QString();
        };
        QTRY_COMPARE(status(), catalog().productListLoadedCount(24));
        for (const int shown : {48, 53}) {
            scrollTo(page, page->listView()->maxScrollOffset());
            QTRY_COMPARE(page->products().size(), shown);
            scrollTo(page, 0);
            QTRY_COMPARE(status(), catalog().productListLoadedCount(shown));
        }
        // Three pages, each asked once.
        QCOMPARE(searches().size(), 3);
    }

    // An appended page builds only its own rows: the cards of the page before stay the same widgets.
    void anAppendedPageKeepsTheShownCards()
    {
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 24)));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(101, 24), std::nullopt, true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 24);
        scrollTo(page, page->listView()->maxScrollOffset());
        QTRY_COMPARE(m_server.heldReplies(), 1);
        QTRY_VERIFY(liveWidget<UIProductCard>(page, u"productItem_24"_qs));
        QPointer<UIProductCard> last = liveWidget<UIProductCard>(page, u"productItem_24"_qs);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(page->products().size(), 48);
        QVERIFY(last);
        QCOMPARE(liveWidget<UIProductCard>(page, u"productItem_24"_qs), last.data());
        QTRY_VERIFY(liveWidget<UIProductCard>(page, u"productItem_101"_qs));
        // The new row starts one spacing below the last row of the page before.
        auto *next = liveWidget<UIProductCard>(page, u"productItem_101"_qs);
        QCOMPARE(next->mapTo(page, QPoint()).y() - last->mapTo(page, QPoint()).y(), last->height() + 12);
    }

    // The user scrolls the feed down a wheel turn or a page at a time to its end: every row that comes into
    // sight is there when the window next paints, down to the last product.
    void scrollingDownTheFeedFindsEveryRowBuilt_data()
    {
        QTest::addColumn<bool>("byPage");
        QTest::newRow("a wheel turn at a time") << false;
        QTest::newRow("a page at a time") << true;
    }
    void scrollingDownTheFeedFindsEveryRowBuilt()
    {
        QFETCH(bool, byPage);
        // A short page: the feed ends with it, nothing more is asked.
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 23)));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 23);
        LazyListView *list = page->listView();
        QTRY_VERIFY(liveWidget<UIProductCard>(page, u"productItem_1"_qs) && !list->hasDeferredRows());
        const int step = byPage ? list->verticalScrollBar()->pageStep()
                                : QApplication::wheelScrollLines() * list->verticalScrollBar()->singleStep();
        QVERIFY(step > 0 && list->maxScrollOffset() > 2 * step);
        const auto blankRowInSight = [list]() -> int {
            const int top = list->scrollOffset();
            const int bottom = top + list->viewport()->height();
            for (int row = 0; row < list->rowCount(); ++row) {
                const int rowTop = list->padding().top() + list->rowTop(row);
                const int rowBottom = list->padding().top() + list->rowTop(row + 1);
                if (rowBottom > top && rowTop < bottom && !list->liveRow(row))
                    return row;
            }
            return -1;
        };
        int offset = 0;
        while (offset < list->maxScrollOffset()) {
            offset = qMin(offset + step, list->maxScrollOffset());
            scrollTo(page, offset);
            // Checked before the loop runs again: what the next paint shows.
            QCOMPARE(blankRowInSight(), -1);
            // The user's next turn comes a moment later, after what this one set off.
            for (int pass = 0; pass < 100 && list->hasDeferredRows(); ++pass)
                QCoreApplication::processEvents();
            QVERIFY(!list->hasDeferredRows());
        }
        QVERIFY(liveWidget<UIProductCard>(page, u"productItem_23"_qs));
        QCOMPARE(searches().size(), 1);
    }

    void aNewLanguageReachesAFeedOutOfSightWhenItShows_data()
    {
        QTest::addColumn<bool>("inSight");
        QTest::newRow("in sight") << true;
        QTest::newRow("out of sight") << false;
    }
    void aNewLanguageReachesAFeedOutOfSightWhenItShows()
    {
        QFETCH(bool, inSight);
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 24)));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 24);
        QTRY_VERIFY(liveWidget<UIProductCard>(page, u"productItem_1"_qs));
        const auto stockText = [&] {
            auto *card = liveWidget<UIProductCard>(page, u"productItem_1"_qs);
            const auto facts =
                card ? card->findChildren<ProductTrustFact *>(u"productMetadataItem"_qs) : QList<ProductTrustFact *>();
            QStringList texts;
            for (const ProductTrustFact *fact : facts)
                texts << fact->text();
            return texts;
        };
        QVERIFY(stockText().contains(catalog().productCardInStock()));
        QPointer<UIProductCard> before = liveWidget<UIProductCard>(page, u"productItem_1"_qs);
        QPointer<ProductListSliverAppBar> bar = page->appBar();
        auto restore = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        if (!inSight)
            m_view->hide();
        porlu::l10n::LocalizationsScope::instance().setLocale(u"th"_qs);
        const QString thaiInStock = porlu::l10n::catalogue().productCardInStock();
        QVERIFY(thaiInStock != u"In stock"_qs);
        if (inSight) {
            // In view, the cards and the bar are built again at once in the new language.
            QVERIFY(!bar);
            QTRY_VERIFY(!before);
            QTRY_VERIFY(stockText().contains(thaiInStock));
            return;
        }
        // Out of sight, nothing is built again until it shows (what is pending delivered, what was let go gone).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(before);
        QVERIFY(bar);
        QCOMPARE(page->appBar(), bar.data());
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(!bar);
        QTRY_VERIFY(!before);
        QTRY_VERIFY(stockText().contains(thaiInStock));
    }

    void aFailedNextPageKeepsTheProductsAndStopsUntilRefresh()
    {
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 24)));
        CannedReply failure;
        failure.status = 500;
        failure.body = R"({"message":"down"})";
        m_server.enqueue("POST", "/products/search", failure);
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 24)));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 24);
        QSignalSpy shown(page, &ProductListPage::productsShown);
        scrollTo(page, page->listView()->maxScrollOffset());
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(searches().size(), 2);
        QCOMPARE(page->products().size(), 24);
        QVERIFY(!page->pagination().hasMore);
        QCOMPARE(page->pagination().currentPage, 2);
        QTRY_VERIFY(liveWidget<FrontstageListEndState>(page, u"productListEndIndicator"_qs));
        scrollTo(page, 0);
        scrollTo(page, page->listView()->maxScrollOffset());
        QCoreApplication::processEvents();
        QCOMPARE(searches().size(), 2);
        // Refresh starts again from page 1.
        QVERIFY(runTask(page->refresh()).ok());
        QCOMPARE(searches().size(), 3);
        QCOMPARE(searches().at(2).value(u"page"_qs).toInt(), 1);
        QVERIFY(page->pagination().hasMore);
    }

    // A first page that failed or could not be read is an error with a retry, never "no matching products".
    void anUnreadableFirstPageShowsTheErrorWithItsRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"down"})") << QByteArray("application/json");
        QTest::newRow("HTML 502") << 502 << QByteArray("<html><body>Bad Gateway</body></html>")
                                  << QByteArray("text/html");
        QTest::newRow("truncated JSON") << 200 << QByteArray("{\"content\":[{\"id\":1,\"tit")
                                        << QByteArray("application/json");
        QTest::newRow("not JSON at all") << 200 << QByteArray("<html>maintenance</html>")
                                         << QByteArray("application/json");
        QTest::newRow("content that is no list")
            << 200 << QByteArray(R"({"totalElements":3,"content":{"id":1},"last":true})")
            << QByteArray("application/json");
    }

    void anUnreadableFirstPageShowsTheErrorWithItsRetry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        CannedReply broken;
        broken.status = status;
        broken.body = body;
        broken.contentType = contentType;
        m_server.enqueue("POST", "/products/search", broken);
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 3), true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_VERIFY(liveWidget<FrontstageStatePanel>(page, u"productListLoadErrorPanel"_qs));
        QVERIFY(!liveWidget<QWidget>(page, u"productListEmptyStateCard"_qs));
        QVERIFY(!liveWidget<QWidget>(page, u"productListSkeletonGrid"_qs));
        QVERIFY(page->products().isEmpty());
        QStringList texts;
        for (auto *label :
             liveWidget<FrontstageStatePanel>(page, u"productListLoadErrorPanel"_qs)->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(catalog().loadFailed()), qPrintable(texts.join(u" | "_qs)));
        QVERIFY(!texts.contains(catalog().productListNoMatchingProducts()));
        QCOMPARE(searches().size(), 1);

        auto *retry = liveWidget<QPushButton>(page, u"productListRetryButton"_qs);
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(page->products().size(), 3);
        QCOMPARE(searches().size(), 2);
        QTRY_VERIFY(!liveWidget<QWidget>(page, u"productListLoadError"_qs));
    }

    // With five columns the first page of 24 leaves less than the load distance, so only the scrolling
    // rules hold the next page back.
    void theNextPageWaitsForTwentyFourPixelsThenAHundredAndSixty()
    {
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 24)));
        // More may follow though only a row came.
        m_server.enqueue("POST", "/products/search", pageReply(idRange(101, 5), false));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(201, 24), true));
        ProductListPage *page = openFeed(1600, 1000);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 24);
        QCOMPARE(page->gridColumns(), 5);
        QVERIFY(page->listView()->maxScrollOffset()
                < ProductListPage::loadMoreThreshold(page->listView()->viewport()->height()));
        scrollTo(page, 24);
        QCoreApplication::processEvents();
        QCOMPARE(searches().size(), 1);
        scrollTo(page, 25);
        QTRY_COMPARE(searches().size(), 2);
        QTRY_COMPARE(page->products().size(), 29);
        QVERIFY(page->pagination().hasMore);
        // Short of 160 past the offset of the last trigger nothing is asked, though the end is near.
        QVERIFY(page->listView()->maxScrollOffset() - 184
                < ProductListPage::loadMoreThreshold(page->listView()->viewport()->height()));
        scrollTo(page, 100);
        scrollTo(page, 184);
        QCoreApplication::processEvents();
        QCOMPARE(searches().size(), 2);
        scrollTo(page, 185);
        QTRY_COMPARE(searches().size(), 3);
        QCOMPARE(searches().at(2).value(u"page"_qs).toInt(), 3);
    }

    void aNextPageRepeatingShownProductsAppendsOnlyTheNewOnes()
    {
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 24)));
        m_server.enqueue("POST", "/products/search", pageReply({20, 24, 25, 26, 26, 27}, true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 24);
        scrollTo(page, page->listView()->maxScrollOffset());
        QTRY_COMPARE(page->products().size(), 27);
        QList<qint64> tail;
        for (qsizetype i = 24; i < page->products().size(); ++i)
            tail.append(page->products().at(i).id);
        QCOMPARE(tail, (QList<qint64>{25, 26, 27}));
        QVERIFY(!page->pagination().hasMore);
    }

    // A window taller than the first pages asks for the next ones by itself until the server says last.
    void aTallWindowFillsItselfUntilTheLastPage()
    {
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 4), false));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(11, 4), false));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(21, 4), true));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(31, 4), true));
        ProductListPage *page = openFeed(1600, 1900);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 12);
        QVERIFY(!page->hasUserScrolled());
        QVERIFY(!page->pagination().hasMore);
        QCoreApplication::processEvents();
        QCOMPARE(searches().size(), 3);
        QCOMPARE(searches().at(1).value(u"page"_qs).toInt(), 2);
        QCOMPARE(searches().at(2).value(u"page"_qs).toInt(), 3);
    }

    void onceTheListScrollsTheScrollingRulesHoldAgain()
    {
        // Two columns of ten: taller than the window, so nothing is asked before the user scrolls.
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 10)));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(11, 10), true));
        ProductListPage *page = openFeed(600, 1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 10);
        QVERIFY(page->listView()->maxScrollOffset() > 0);
        QTRY_VERIFY(!page->isLoadMoreCheckScheduled());
        QCoreApplication::processEvents();
        QCOMPARE(searches().size(), 1);
        scrollTo(page, 30);
        QTRY_COMPARE(searches().size(), 2);
    }

    // ---- position ----

    void aPositionArrivingDuringTheFirstPageServesTheNextPages()
    {
        m_position.enabled = true;
        m_server.enqueue("POST", "/products/search", pageReply(idRange(1, 24), std::nullopt, true));
        m_server.enqueue("POST", "/products/search", pageReply(idRange(101, 24), true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(m_position.requests, 1);
        QVERIFY(!sent(searches().first(), u"latitude"_qs));
        m_position.answer({25.0330004, 121.5654004});
        QTRY_VERIFY(page->userLocation().has_value());
        // The shown query keeps its key until page 1 is shown.
        QVERIFY(!page->currentCacheKey()->lat);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(page->products().size(), 24);
        QCOMPARE(page->currentCacheKey()->lat, std::optional<double>(25.033));
        QCoreApplication::processEvents();
        QCOMPARE(searches().size(), 1); // page 1 is not asked again
        scrollTo(page, page->listView()->maxScrollOffset());
        QTRY_COMPARE(searches().size(), 2);
        const QJsonObject second = searches().at(1);
        QCOMPARE(second.value(u"page"_qs).toInt(), 2);
        QCOMPARE(second.value(u"latitude"_qs).toDouble(), 25.033);
        QCOMPARE(second.value(u"longitude"_qs).toDouble(), 121.5654);
    }

    // ---- bottom navigation ----

    void bottomNavigationFollowsTheScrolling_data()
    {
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("steps under 12 px never change it")
            << QList<int>{11, 22, 33, 44, 55, 66, 77, 88, 99, 110, 121, 132, 143, 154, 165, 176}
            << QList<bool>{true, true, true, true, true, true, true, true,
                           true, true, true, true, true, true, true, true};
        QTest::newRow("95 past where it was last shown it stays")
            << QList<int>{20, 60, 115} << QList<bool>{true, true, true};
        QTest::newRow("96 past hides; shown again within the top 24")
            << QList<int>{20, 60, 116, 100, 30, 10} << QList<bool>{true, true, false, false, false, true};
        QTest::newRow("up by 96 from where it last changed shows")
            << QList<int>{20, 116, 400, 380, 400, 475, 490} << QList<bool>{true, false, false, true, true, true, false};
        QTest::newRow("within the top 24 px always shown")
            << QList<int>{200, 24, 50, 10, 150} << QList<bool>{false, true, true, true, false};
    }
    void bottomNavigationFollowsTheScrolling()
    {
        QFETCH(QList<int>, offsets);
        QFETCH(QList<bool>, shown);
        m_server.on("POST", "/products/search", pageReply(idRange(1, 16), true));
        // The buyer shell's narrow frame around the router's view.
        QWidget window;
        window.resize(700, 900);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        RouterView *view = m_view.release();
        auto *scaffold = new BaseScaffold(
            {view}, {NavigationDestination{u"home"_qs, u"home_outlined"_qs, u"home_rounded"_qs, u"Home"_qs}}, 0,
            FrontstageRoleVisualStyle::localized(nullptr, FrontstageRole::buyer));
        layout->addWidget(scaffold);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(runTask(router().replaceAll(homeStack())).ok());
        auto *page = qobject_cast<ProductListPage *>(view->currentPage());
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 16);
        BottomNavVisibility *navigation = BottomNavVisibility::of(page);
        QVERIFY(navigation);
        QVERIFY(navigation->visible());
        QVERIFY(page->listView()->maxScrollOffset() > 500);
        for (int i = 0; i < offsets.size(); ++i) {
            scrollTo(page, offsets[i]);
            QVERIFY2(navigation->visible() == shown[i], qPrintable(u"after offset %1"_qs.arg(offsets[i])));
        }
        runTask(router().replaceAll(homeStack()));
        QCoreApplication::processEvents();
    }

    // ---- filters ----

    void launchAddressFiltersAndRemovingTheInStockChip()
    {
        m_launch.address = u"https://porlu.example/?startapp=catalog_makro_th_household"_qs;
        m_server.on("POST", "/products/search", pageReply(idRange(1, 24), true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(searches().size(), 1);
        QCOMPARE(searches().first().value(u"sourcePlatform"_qs).toString(), u"MAKRO_TH"_qs);
        QCOMPARE(searches().first().value(u"inStock"_qs).toBool(), true);
        QTRY_VERIFY(liveWidget<QWidget>(page, u"activeFiltersContainer"_qs));
        auto *inStock = liveWidget<QWidget>(page, u"activeFilterInStockChip"_qs);
        auto *platform = liveWidget<QWidget>(page, u"activeFilterSourcePlatformChip"_qs);
        QVERIFY(inStock && platform);
        QCOMPARE(platform->findChild<QLabel *>(u"activeFilterChipValue"_qs)->text(), u"MAKRO_TH"_qs);
        QCOMPARE(inStock->findChild<QLabel *>(u"activeFilterChipValue"_qs)->text(), catalog().inStock());

        QTest::mouseClick(inStock->findChild<QToolButton *>(u"activeFilterChipDelete"_qs), Qt::LeftButton);
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(searches().at(1).value(u"sourcePlatform"_qs).toString(), u"MAKRO_TH"_qs);
        QVERIFY(!sent(searches().at(1), u"inStock"_qs));
        QTRY_VERIFY(!liveWidget<QWidget>(page, u"activeFiltersContainer"_qs));
        QVERIFY(!liveWidget<QWidget>(page, u"activeFilterSourcePlatformChip"_qs));
        QCOMPARE(page->currentFilters()->sourcePlatform, std::optional<QString>(u"MAKRO_TH"_qs));
    }

    void thePillOpensTheSearchPageWhoseResultReplacesTheFilters()
    {
        m_server.on("POST", "/products/search", pageReply(idRange(1, 24), true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(searches().size(), 1);
        ProductListSearchPill *pill = page->appBar()->searchPill();
        QCOMPARE(pill->shownText(), catalog().searchProductsById());
        QVERIFY(!pill->clearButton()->isVisibleTo(pill));
        QTest::mouseClick(pill->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/search"_qs);
        auto *search = qobject_cast<ProductSearchPage *>(m_view->currentPage());
        QVERIFY(search);
        QTest::keyClicks(search->searchField(), u"green tea"_qs);
        QTest::keyClick(search->searchField(), Qt::Key_Return);
        QTRY_COMPARE(currentPath(), u"/home"_qs);
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(searches().at(1).value(u"keyword"_qs).toString(), u"green tea"_qs);
        QCOMPARE(pill->shownText(), u"green tea"_qs);
        QVERIFY(pill->clearButton()->isVisibleTo(pill));
        QCOMPARE(pill->clearButton()->toolTip(), catalog().clearSearch());

        QTest::mouseClick(pill->clearButton(), Qt::LeftButton);
        QTRY_COMPARE(searches().size(), 3);
        QVERIFY(!sent(searches().at(2), u"keyword"_qs));
        QVERIFY(!pill->clearButton()->isVisibleTo(pill));
        QCOMPARE(pill->shownText(), catalog().searchProductsById());
    }

    void shortcutsSelectAndTheSelectedOneReloads()
    {
        m_server.on("POST", "/products/search", pageReply(idRange(1, 24), true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(searches().size(), 1);
        QTRY_VERIFY(liveWidget<ProductListShortcutsSection>(page, u"productListShortcutsSection"_qs));
        const auto selectedChips = [this, page] {
            QStringList selected;
            for (auto *chip : liveWidget<ProductListShortcutsSection>(page, u"productListShortcutsSection"_qs)
                                  ->findChildren<ProductListShortcutPill *>())
                if (chip->isSelectedChip())
                    selected << chip->objectName();
            return selected;
        };
        auto *section = liveWidget<ProductListShortcutsSection>(page, u"productListShortcutsSection"_qs);
        QCOMPARE(section->findChildren<ProductListShortcutPill *>().size(), 9);
        QCOMPARE(selectedChips(), QStringList{u"productCategoryChip_all"_qs});
        QCOMPARE(section->chipFor(u"mobileAndAccessories"_qs)->text(), catalog().productCategoryShortMobile());
        QCOMPARE(section->chipFor(u"electronics"_qs)->accessibleName(),
                 catalog().productListCategorySemantic(catalog().productCategoryShortElectronics()));

        QTest::mouseClick(section->chipFor(u"electronics"_qs), Qt::LeftButton);
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(searches().at(1).value(u"category"_qs).toString(), u"ELECTRONICS"_qs);
        QTRY_COMPARE(selectedChips(), QStringList{u"productCategoryChip_electronics"_qs});
        // Tapping the selected chip applies it again.
        section = liveWidget<ProductListShortcutsSection>(page, u"productListShortcutsSection"_qs);
        QTest::mouseClick(section->chipFor(u"electronics"_qs), Qt::LeftButton);
        QTRY_COMPARE(searches().size(), 3);
        QCOMPARE(searches().at(2).value(u"category"_qs).toString(), u"ELECTRONICS"_qs);
        // "all" takes the category filter away.
        section = liveWidget<ProductListShortcutsSection>(page, u"productListShortcutsSection"_qs);
        QTest::mouseClick(section->chipFor(u"all"_qs), Qt::LeftButton);
        QTRY_COMPARE(searches().size(), 4);
        QVERIFY(!sent(searches().at(3), u"category"_qs));
        QTRY_COMPARE(selectedChips(), QStringList{u"productCategoryChip_all"_qs});
    }

    // A mouse scrolls the chips: a drag anywhere on the line, a sideways wheel and a shift-held wheel; a
    // plain vertical wheel is left to the feed, and a click without a drag still chooses its chip.
    void shortcutChipsScrollWithAMouse_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("drag on a chip") << u"drag"_qs << true;
        QTest::newRow("shift wheel") << u"shift wheel"_qs << true;
        QTest::newRow("sideways wheel") << u"sideways wheel"_qs << true;
        QTest::newRow("plain wheel") << u"plain wheel"_qs << false;
        QTest::newRow("click") << u"click"_qs << false;
    }
    void shortcutChipsScrollWithAMouse()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, scrolls);
        QList<ProductCategory> tapped;
        QWidget window;
        window.resize(300, 80);
        auto *layout = new QVBoxLayout(&window);
        auto *section = new ProductListShortcutsSection(
            ProductCategories::getLocalizedCategories(catalog()), std::nullopt,
            [&tapped](const ProductCategory &category) { tapped << category; }, &window);
        layout->addWidget(section);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar *bar = section->strip()->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 100);
        ProductListShortcutPill *chip = section->chipFor(u"electronics"_qs);
        QVERIFY(chip && chip->isVisible());
        const QPoint centre = chip->rect().center();
        const auto wheel = [&](QPoint angle, Qt::KeyboardModifiers modifiers) {
            return turnWheel(chip, centre, angle, modifiers);
        };
        if (gesture == u"drag") {
            // The mouse moves over the screen while the chip moves with the line under it.
            const QPoint start = chip->mapToGlobal(centre);
            QTest::mousePress(chip, Qt::LeftButton, {}, centre);
            for (int step = 1; step <= 6; ++step)
                QTest::mouseMove(chip, chip->mapFromGlobal(start - QPoint(10 * step, 0)));
            QTest::mouseRelease(chip, Qt::LeftButton, {}, chip->mapFromGlobal(start - QPoint(60, 0)));
            QCOMPARE(bar->value(), 60);
        } else if (gesture == u"shift wheel") {
            QVERIFY(wheel(QPoint(0, -120), Qt::ShiftModifier));
        } else if (gesture == u"sideways wheel") {
            QVERIFY(wheel(QPoint(-120, 0), Qt::NoModifier));
        } else if (gesture == u"plain wheel") {
            wheel(QPoint(0, -120), Qt::NoModifier);
        } else {
            QTest::mouseClick(chip, Qt::LeftButton, {}, centre);
        }
        QCOMPARE(bar->value() > 0, scrolls);
        // Only a click without a drag chooses the chip.
        QCOMPARE(tapped.size(), gesture == u"click" ? 1 : 0);
        if (gesture == u"click")
            QCOMPARE(tapped.first().name, u"electronics"_qs);
        QVERIFY(!chip->isDown());
        // After a drag the next plain click still chooses.
        QTest::mouseClick(section->chipFor(u"all"_qs), Qt::LeftButton);
        QCOMPARE(tapped.size(), gesture == u"click" ? 2 : 1);
    }

    void shortcutLabelsAndColours()
    {
        const QList<ProductCategory> all = ProductCategories::getLocalizedCategories(catalog());
        QCOMPARE(productListShortcutLabel(all.first()), catalog().all());
        QStringList labels;
        for (const ProductCategory &category : all)
            labels << productListShortcutLabel(category);
        QVERIFY(labels.contains(catalog().productCategoryShortPets()));
        QVERIFY(labels.contains(catalog().productCategoryShortSubscription()));
        QVERIFY(labels.contains(catalog().productCategoryShortOther()));
        // A wire value without a short label shows the full name.
        ProductCategory digital{u"digital"_qs, u"Digital services"_qs, u"devices"_qs, QColor(),
                                ProductCategoryEnum(ProductCategoryEnum::DIGITAL_SERVICE)};
        QCOMPARE(productListShortcutLabel(digital), u"Digital services"_qs);
        QWidget host;
        const AppColorScheme &scheme = kitScheme(&host);
        const ShortcutPillColors selected = ProductListShortcutPill::colorsFor(&host, true);
        QCOMPARE(selected.fill, withOpacity(scheme.primary, 0.22));
        QCOMPARE(selected.label, scheme.primary);
        QCOMPARE(selected.border, withOpacity(scheme.primary, 0.62));
        const ShortcutPillColors plain = ProductListShortcutPill::colorsFor(&host, false);
        QCOMPARE(plain.fill, withOpacity(scheme.surfaceContainerHighest, 0.18));
        QCOMPARE(plain.label, scheme.onSurfaceVariant);
        QCOMPARE(plain.border, withOpacity(scheme.outline, 0.30));
        // A long label widens the chip; never narrower than 54, always 34 high.
        ProductListShortcutPill shortPill(u"A"_qs, false);
        ProductListShortcutPill longPill(u"A very long category label"_qs, false);
        QCOMPARE(shortPill.sizeHint(), QSize(54, 34));
        QVERIFY(longPill.sizeHint().width() > QFontMetrics(longPill.font()).horizontalAdvance(longPill.text()));
    }

    // ---- layout ----

    void gridColumnsFollowTheOfferedWidth_data()
    {
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("side");
        QTest::newRow("1440") << 1440 << 5 << 16;
        QTest::newRow("1439") << 1439 << 4 << 16;
        QTest::newRow("1023") << 1023 << 3 << 12;
        QTest::newRow("719") << 719 << 2 << 12;
    }
    void gridColumnsFollowTheOfferedWidth()
    {
        QFETCH(int, offered);
        QFETCH(int, columns);
        QFETCH(int, side);
        m_server.on("POST", "/products/search", pageReply(idRange(1, 24), true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 24);
        m_view->resize(windowForOffered(page, offered), 900);
        QTRY_COMPARE(page->offeredWidth(), offered);
        QCOMPARE(page->gridColumns(), columns);
        QTRY_VERIFY(liveWidget<ProductListGridRow>(page, u"productList_%1Columns"_qs.arg(columns)));
        auto *row = liveWidget<ProductListGridRow>(page, u"productList_%1Columns"_qs.arg(columns));
        QCOMPARE(row->cards().size(), columns);
        QCOMPARE(row->cards().first()->x(), side);
        const ProductListGridGeometry g = ProductListGridGeometry::at(offered, m_view->width());
        QCOMPARE(row->cards().last()->geometry().right() + 1, qRound(offered - g.insets.right()));
        QCOMPARE(row->cards().first()->height(), g.tileHeightPx());
    }

    void tilesOfATwoColumnGrid()
    {
        const ProductListGridGeometry g = ProductListGridGeometry::at(400, 400);
        QCOMPARE(g.columns, 2);
        QCOMPARE(g.tileWidth, 182.0);
        QCOMPARE(g.tileHeight, 298.0);
        m_server.on("POST", "/products/search", pageReply(idRange(1, 10), true));
        ProductListPage *page = openFeed(500);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 10);
        m_view->resize(windowForOffered(page, 400), 900);
        QTRY_COMPARE(page->offeredWidth(), 400);
        QTRY_VERIFY(liveWidget<UIProductCard>(page, u"productItem_2"_qs));
        auto *first = liveWidget<UIProductCard>(page, u"productItem_1"_qs);
        auto *second = liveWidget<UIProductCard>(page, u"productItem_2"_qs);
        QCOMPARE(first->size(), QSize(182, 298));
        QCOMPARE(second->size(), QSize(182, 298));
        QCOMPARE(second->x() - first->geometry().right() - 1, 12);
        auto *third = liveWidget<UIProductCard>(page, u"productItem_3"_qs);
        QCOMPARE(third->mapTo(page, QPoint()).y() - first->mapTo(page, QPoint()).y(), 298 + 12);
    }

    void bottomInsetFollowsTheWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("bottom");
        QTest::newRow("768") << 768 << 88;
        QTest::newRow("769") << 769 << 8;
    }
    void bottomInsetFollowsTheWindow()
    {
        QFETCH(int, window);
        QFETCH(int, bottom);
        QCOMPARE(ProductListGridGeometry::insetsFor(3, window).bottom(), bottom);
        m_server.on("POST", "/products/search", pageReply(idRange(1, 16), true));
        ProductListPage *page = openFeed(window);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 16);
        scrollTo(page, page->listView()->maxScrollOffset());
        QTRY_VERIFY(liveWidget<QWidget>(page, u"productListPagingFooter"_qs));
        QWidget *footer = liveWidget<QWidget>(page, u"productListPagingFooter"_qs);
        QCOMPARE(footer->layout()->contentsMargins().bottom(), bottom);
        // The footer's bottom is the end of the list.
        auto *end = footer->findChild<QWidget *>(u"productListEndIndicator"_qs);
        QVERIFY(end);
        QCOMPARE(footer->height() - end->geometry().bottom() - 1, bottom);
    }

    void overviewFromNineHundredWithItsScope_data()
    {
        QTest::addColumn<int>("offered");
        QTest::addColumn<bool>("shown");
        QTest::newRow("900") << 900 << true;
        QTest::newRow("899") << 899 << false;
    }
    void overviewFromNineHundredWithItsScope()
    {
        QFETCH(int, offered);
        QFETCH(bool, shown);
        m_server.on("POST", "/products/search", pageReply(idRange(1, 16), true));
        ProductListPage *page = openFeed(1000);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 16);
        m_view->resize(windowForOffered(page, offered), 900);
        QTRY_COMPARE(page->offeredWidth(), offered);
        QTRY_VERIFY(liveWidget<ProductListDesktopOverviewSection>(page, u"productListDesktopOverviewSection"_qs));
        auto *overview = liveWidget<ProductListDesktopOverviewSection>(page, u"productListDesktopOverviewSection"_qs);
        QTRY_COMPARE(overview->showsSurface(), shown);
        QCOMPARE(overview->height() > 0, shown);
        if (shown) {
            QCOMPARE(overview->findChild<QLabel *>(u"productListOverviewScope"_qs)->text(),
                     catalog().productListOverview());
            QCOMPARE(overview->findChild<QLabel *>(u"productListOverviewStatus"_qs)->text(),
                     catalog().productListLoadedCount(16));
        }
    }

    void overviewScopeLabels_data()
    {
        QTest::addColumn<std::optional<QString>>("keyword");
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<QString>("label");
        QTest::newRow("keyword") << std::optional<QString>(u" tea "_qs) << std::optional<QString>(u"electronics"_qs)
                                 << catalog().productListSearchScope(u"tea"_qs);
        QTest::newRow("blank keyword, category")
            << std::optional<QString>(u"  "_qs) << std::optional<QString>(u"electronics"_qs)
            << catalog().productListCategoryProducts();
        QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>(u" "_qs)
                                 << catalog().productListOverview();
    }
    void overviewScopeLabels()
    {
        QFETCH(std::optional<QString>, keyword);
        QFETCH(std::optional<QString>, category);
        QFETCH(QString, label);
        QCOMPARE(ProductListDesktopOverviewSection::activeScopeLabel(keyword, category), label);
        QCOMPARE(ProductListDesktopOverviewSection::statusLine({.loadedCount = 3, .isUpdating = true}),
                 catalog().productListUpdatingProducts());
    }

    void loadingPlaceholdersThenTheEmptyState_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tiles");
        QTest::newRow("two columns") << 600 << 6;
        QTest::newRow("three columns") << 900 << 6;
        QTest::newRow("four columns") << 1200 << 8;
        QTest::newRow("five columns") << 1600 << 8;
    }
    void loadingPlaceholdersThenTheEmptyState()
    {
        QFETCH(int, width);
        QFETCH(int, tiles);
        CannedReply empty = pageReply({});
        empty.held = true;
        m_server.on("POST", "/products/search", empty);
        ProductListPage *page = openFeed(width);
        QVERIFY(page);
        QVERIFY(m_server.waitForHeldReplies(1));
        QTRY_VERIFY(liveWidget<QWidget>(page, u"productListSkeletonGrid"_qs));
        QCOMPARE(liveWidget<QWidget>(page, u"productListSkeletonGrid"_qs)->findChildren<ProductCardSkeleton *>().size(),
                 tiles);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(liveWidget<QWidget>(page, u"productListEmptyStateCard"_qs));
        QVERIFY(!liveWidget<QWidget>(page, u"productListSkeletonGrid"_qs));
        auto *panel = liveWidget<FrontstageStatePanel>(page, u"productListEmptyStatePanel"_qs);
        QVERIFY(panel);
        QStringList texts;
        for (auto *label : panel->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(catalog().productListNoMatchingProducts()));
        QVERIFY(texts.contains(catalog().productListNoMatchingProductsDescription()));
    }

    void theHeaderSlidesAwayAndBackWhenScrollingUp()
    {
        m_server.on("POST", "/products/search", pageReply(idRange(1, 24), true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 24);
        QCOMPARE(page->appBarShift(), 0);
        QVERIFY(page->appBar()->findChild<QWidget *>(u"productListFavoriteButton"_qs));
        QVERIFY(page->appBar()->findChild<QWidget *>(u"productListChatButton"_qs));
        QVERIFY(page->appBar()->findChild<CartButton *>());
        scrollTo(page, 30);
        QCOMPARE(page->appBarShift(), 30);
        scrollTo(page, 400);
        QCOMPARE(page->appBarShift(), ProductListSliverAppBar::kToolbarHeight);
        scrollTo(page, 390);
        QTRY_COMPARE(page->appBarShift(), 0);
        QCOMPARE(page->appBar()->y(), page->listView()->viewport()->y());
    }

    void aProductCardOpensTheProductPage()
    {
        m_server.on("POST", "/products/search", pageReply(idRange(1, 8), true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_VERIFY(liveWidget<UIProductCard>(page, u"productItem_3"_qs));
        auto *card = liveWidget<UIProductCard>(page, u"productItem_3"_qs);
        QCOMPARE(card->data().name, u"Product 3 · 手沖咖啡壺 ceramic pour-over"_qs);
        QCOMPARE(card->data().price, porlu::api::Number(6.25));
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_COMPARE(currentPath(), u"/products/3"_qs);
    }

    // A feed card shows the USDT price, else the listing's own price in its own currency, never as USDT.
    void aFeedCardKeepsTheListingsCurrency_data()
    {
        QTest::addColumn<QString>("currency"); // empty: none named
        QTest::addColumn<bool>("withUsdtPrice");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shownCurrency");
        QTest::newRow("the USDT price of a TWD listing") << u"TWD"_qs << true << u"4.25"_qs << u"USDT"_qs;
        QTest::newRow("a TWD listing without one") << u"TWD"_qs << false << u"101.00"_qs << u"TWD"_qs;
        QTest::newRow("a THB listing without one") << u"THB"_qs << false << u"101.00"_qs << u"THB"_qs;
        QTest::newRow("a EUR listing without one") << u"EUR"_qs << false << u"101.00"_qs << u"EUR"_qs;
        QTest::newRow("no currency named") << QString() << false << u"101.00"_qs << u"USDT"_qs;
    }
    void aFeedCardKeepsTheListingsCurrency()
    {
        QFETCH(QString, currency);
        QFETCH(bool, withUsdtPrice);
        QFETCH(QString, price);
        QFETCH(QString, shownCurrency);
        porlu::test::ProductWire product = listedProduct(1);
        if (!withUsdtPrice)
            product.priceUsdt(nullptr);
        if (!currency.isEmpty())
            product.currency(currency.toStdString());
        CannedReply reply;
        reply.body = "{\"content\":[" + product.wire() + "],\"numberOfElements\":1,\"last\":true}";
        m_server.on("POST", "/products/search", reply);
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_VERIFY(liveWidget<UIProductCard>(page, u"productItem_1"_qs));
        auto *card = liveWidget<UIProductCard>(page, u"productItem_1"_qs);
        QCOMPARE(card->findChild<QLabel *>(u"productCardPrice"_qs)->text(), price);
        QCOMPARE(card->findChild<QLabel *>(u"productCardCurrency"_qs)->text(), shownCurrency);
    }

    // ---- quick add ----

    // The cart button and each card's quick-add button carry the controller's keys, and a guest's tap puts
    // one unit into the guest cart; the card is built again with its busy mark and without it.
    void aCardQuickAddsThroughTheController()
    {
        m_server.on("POST", "/products/search", pageReply(idRange(1, 8), true));
        ProductListPage *page = openFeed(1200);
        QVERIFY(page);
        QTRY_VERIFY(liveWidget<UIProductCard>(page, u"productItem_2"_qs));
        ProductListQuickAddController *controller = page->quickAddController();
        QVERIFY(controller);
        CartButton *cart = page->appBar()->cartButton();
        QCOMPARE(cart->objectName(), controller->cartIconKey().name());
        QCOMPARE(controller->cartIconKey().view(), cart);
        const porlu::api::Product product = page->products().at(1);
        QCOMPARE(product.id, 2);
        UIProductCard *card = liveWidget<UIProductCard>(page, u"productItem_2"_qs);
        QToolButton *button = card->quickAddButton();
        QVERIFY(button && button->isEnabled());
        QCOMPARE(button->objectName(), controller->buttonKeyFor(product).name());
        QCOMPARE(controller->buttonKeyFor(product).view(), button);
        // A product without stock keeps a button that only warns. Its row may come a pass after the first.
        UIProductCard *soldOut = nullptr;
        QTRY_VERIFY((soldOut = liveWidget<UIProductCard>(page, u"productItem_5"_qs)));
        QVERIFY(!soldOut->data().canQuickAdd);

        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(runTask(ServiceLocator::instance().get<IGuestCartService>().getItemCount(), 0).value,
                     std::optional<int>(1));
        QTRY_VERIFY(!controller->isAdding(product));
        QTRY_COMPARE(cart->badge()->count(), 1);
        UIProductCard *rebuilt = liveWidget<UIProductCard>(page, u"productItem_2"_qs);
        QVERIFY(rebuilt && !rebuilt->data().isQuickAdding);
        QCOMPARE(controller->buttonKeyFor(product).view(), rebuilt->quickAddButton());
        QVERIFY(!sent(searches().last(), u"keyword"_qs));
        QCOMPARE(searches().size(), 1); // a quick add reloads nothing
    }

    // ---- renders ----

    void rendersIntoTheBuildTree_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("dark");
        for (int width : {640, 1024, 1440})
            for (const QString &state : {u"loading"_qs, u"empty"_qs, u"loaded"_qs})
                for (bool dark : {false, true})
                    QTest::newRow(qPrintable(u"%1 %2 %3"_qs.arg(width).arg(state, dark ? u"dark"_qs : u"light"_qs)))
                        << width << state << dark;
    }
    void rendersIntoTheBuildTree()
    {
        QFETCH(int, width);
        QFETCH(QString, state);
        QFETCH(bool, dark);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_list_renders"_qs);
        QVERIFY(QDir().mkpath(out));
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        m_view->setPalette(theme.palette());
        const QList<qint64> ids = idRange(1, 24);
        for (qint64 id : ids)
            m_server.on(
                "GET", "/img/" + QByteArray::number(id) + ".png",
                CannedReply{200, pngOf(QColor::fromHsl(static_cast<int>(id * 37 % 360), 120, 170)), "image/png"});
        if (state == u"loading"_qs)
            m_server.on("POST", "/products/search", pageReply(ids, std::nullopt, true));
        else if (state == u"empty"_qs)
            m_server.on("POST", "/products/search", pageReply({}));
        else
            m_server.on("POST", "/products/search", pageReply(ids, std::nullopt, false, m_server.baseUrl()));
        ProductListPage *page = openFeed(width, 900);
        QVERIFY(page);
        QCOMPARE(kitIsDark(page), dark);
        if (state == u"loading"_qs) {
            QVERIFY(m_server.waitForHeldReplies(1));
            QTRY_VERIFY(liveWidget<QWidget>(page, u"productListSkeletonGrid"_qs));
        } else if (state == u"empty"_qs) {
            QTRY_VERIFY(liveWidget<QWidget>(page, u"productListEmptyStateCard"_qs));
        } else {
            QTRY_COMPARE(page->products().size(), 24);
            QTRY_VERIFY(!liveCards(page).isEmpty());
            const auto picturesShown = [this, page] {
                const QList<UIProductCard *> cards = liveCards(page);
                return std::all_of(cards.cbegin(), cards.cend(), [](UIProductCard *card) {
                    return card->image() && card->image()->state() == CachedNetworkImage::State::loaded;
                });
            };
            QTRY_VERIFY2(picturesShown(), "every shown card's picture arrives");
            // Whole trust rows at this column count: every shown fact ends inside its row.
            for (UIProductCard *card : liveCards(page)) {
                auto *row = card->findChild<ProductTrustMetadataRow *>();
                QVERIFY(row && row->shownCount() >= 1);
                for (QWidget *fact : row->facts())
                    if (fact->isVisibleTo(row))
                        QVERIFY2(fact->geometry().right() < row->width(), qPrintable(card->objectName()));
            }
        }
        QTest::qWait(20);
        const QImage image = m_view->grab().toImage();
        const QString file =
            QDir(out).filePath(u"product_list_%1_%2_%3.png"_qs.arg(width).arg(state, dark ? u"dark"_qs : u"light"_qs));
        QVERIFY(image.save(file));
        // The grid's left inset is the page's own background at every state.
        const QColor background = image.pixelColor(3, image.height() - 2);
        QCOMPARE(background.lightnessF() < 0.5, dark);
        int different = 0;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                different += image.pixelColor(x, y) != background;
        QVERIFY2(different > 500, qPrintable(file));
        m_server.releaseHeldReplies();
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }

    // The chips, the overview's filter button and the header's buttons draw themselves in the colours of the
    // theme the page is built in; a theme change builds the page again.
    void paintedPartsTakeTheThemesColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void paintedPartsTakeTheThemesColours()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        m_view->setPalette(theme.palette());
        const auto restore = qScopeGuard([] {
            qApp->setStyleSheet(QString());
            QApplication::setPalette(QPalette());
        });
        m_server.on("POST", "/products/search", pageReply(idRange(1, 8)));
        ProductListPage *page = openFeed(1280, 900);
        QVERIFY(page);
        QTRY_COMPARE(page->products().size(), 8);
        const AppColorScheme &scheme = theme.colorScheme;
        QCOMPARE(kitIsDark(page), dark);

        ProductListShortcutPill *all = nullptr;
        QTRY_VERIFY((all = liveWidget<ProductListShortcutPill>(page, u"productCategoryChip_all"_qs)));
        QCOMPARE(all->colours().fill, withOpacity(scheme.primary, 0.22));
        QCOMPARE(all->colours().border, withOpacity(scheme.primary, 0.62));
        QCOMPARE(all->palette().color(QPalette::ButtonText), scheme.primary);
        auto *plain = liveWidget<ProductListShortcutPill>(page, u"productCategoryChip_electronics"_qs);
        QVERIFY(plain);
        QCOMPARE(plain->colours().label, scheme.onSurfaceVariant);

        auto *filter = liveWidget<ProductListDesktopActionButton>(page, u"productListOverviewFilterButton"_qs);
        QVERIFY(filter);
        QCOMPARE(filter->borderColor(), scheme.primary);
        QCOMPARE(filter->hoverFill(), withOpacity(scheme.primary, 0.08));
        QCOMPARE(filter->palette().color(QPalette::ButtonText), scheme.primary);

        auto *cart = page->findChild<CartButton *>();
        QVERIFY(cart);
        QCOMPARE(cart->badge()->fillColor(), scheme.error);
        auto *button = qobject_cast<PaintedToolButton *>(cart->button());
        QVERIFY(button);
        QCOMPARE(button->hoverFill(), withOpacity(scheme.primary, 0.05));

        // Drawn, not styled: the chip shows its own fill over the page.
        QTRY_VERIFY(all->isVisible() && all->width() > 0);
        const QImage shot = m_view->grab().toImage();
        const QPoint inside = all->mapTo(m_view.get(), QPoint(5, all->height() / 2));
        const QPoint outside = all->mapTo(m_view.get(), QPoint(-4, all->height() / 2));
        QCOMPARE(shot.pixelColor(inside).lightnessF() < 0.5, dark);
        QVERIFY(shot.pixelColor(inside) != shot.pixelColor(outside));
        QVERIFY(all->styleSheet().isEmpty() && filter->styleSheet().isEmpty()
                && cart->button()->styleSheet().isEmpty());
    }
};

QTEST_MAIN(ProductListPageTest)
#include "tst_product_list_page.moc"
