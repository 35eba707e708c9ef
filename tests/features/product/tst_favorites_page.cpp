// The favourites page offscreen through the router over the in-memory preference store: the skeleton and the
// empty state, the stored order with an undecodable entry skipped, removing, a refused removal, clearing,
// the USDT price and the placeholder picture, the reload, and its renders.
#include "../store/store_test_support.h"

#include "core/router/route_guard.h"
#include "core/services/favorite_service.h"
#include "core/services/key_value_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/pages/favorites/favorite_list_item.h"
#include "features/product/presentation/pages/favorites_page.h"

#include "localizations_scope.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::catalog;
using porlu::test::ProductWire;
using porlu::test::runTask;
using Shown = porlu::core::LoadState;

namespace {

// Clicks through the favourites page and checks both what it shows and what the preference store
// holds afterwards. Products are stored as serialised JSON strings; openFavorites writes them
// under FavoriteService::kKey and then navigates, so the first load already finds them. It leaves
// the page in m_page, through which the slots reach the list, the load history and the buttons.
// The server and the harness object are shared by the slots, so init resets the replies and
// m_page, and cleanup takes the pages down again. Widget state that settles through the event loop
// is polled rather than read once.
QString favoritesPageEntry(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// Keeps list order and duplicates, so a single comparison with the expected ids covers order as
// well as membership.
QList<qint64> favoritesPageIdsOf(const QList<porlu::api::Product> &products)
{
    QList<qint64> ids;
    for (const auto &product : products)
        ids << product.id;
    return ids;
}

} // namespace

// Qt Test runs init and cleanup around each data row as well as each plain slot, so a row starts
// with fresh pages.
class FavoritesPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::StorePagesHarness m_pages;
    // Borrowed from the view, not owned. It is null after init and set while openFavorites polls,
    // so a slot may use it once openFavorites has returned true.
    FavoritesPage *m_page = nullptr;

    // The routed widget is the page itself.
    FavoritesPage *shownPage() const
    {
        // With no view there is no page to ask for. Otherwise the current page is tried first and
        // its descendants second; null means the favourites are not on screen yet, which keeps the
        // wait in openFavorites going.
        QWidget *top = m_pages.view ? m_pages.view->currentPage() : nullptr;
        auto *page = qobject_cast<FavoritesPage *>(top);
        return page ? page : (top ? top->findChild<FavoritesPage *>() : nullptr);
    }

    // Dereferences the harness's pointer without a check, so it is used after setUp has run.
    MemoryKeyValueStore &store() { return *m_pages.auth.store; }

    // Signed in as the buyer, with these entries stored (none: no key), on the favourites.
    bool openFavorites(std::optional<QStringList> entries, QSize size = QSize(900, 800))
    {
        // The harness comes first because the write below goes into its store. The id 1001 matches
        // the user in the /auth/me reply that init registers.
        if (!m_pages.setUp(m_server, 1001, size))
            return false;
        // An absent list skips the write and leaves the key missing, while a present but empty
        // list is written as an empty list; the two are different starting states.
        if (entries && !runTask(store().setStringList(FavoriteService::kKey, *entries)).ok())
            return false;
        // The sign-in guard lets one navigation through per interval.
        if (!m_pages.auth.guardClock.letTheGuardRest())
            return false;
        m_pages.open(u"/favorites"_qs);
        // The page is looked up again on each poll because it may not exist when the wait begins.
        // Waiting for the end of loading lets callers compare the load history straight away.
        return porlu::test::waitFor([this] {
            m_page = shownPage();
            return m_page && !m_page->isLoading() && m_page->isVisible();
        });
    }

    FavoriteListItem *item(qint64 id) const
    {
        // Finds the row by object name, for example favoriteItem_7 for id 7, and gives null when
        // no such row is built at the moment.
        return m_page->list()->findChild<FavoriteListItem *>(u"favoriteItem_"_qs + QString::number(id));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves the standard paths to test locations, so it is switched on before the
        // other setup runs.
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // Replies and recorded requests belong to the shared server and would otherwise carry over
        // from the previous slot.
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
        m_server.onJson("POST", "/products/search", porlu::test::productPage({}));
        m_page = nullptr;
    }

    void cleanup()
    {
        // Qt Test also runs this after a slot that failed early, when there may be no view to
        // navigate. Otherwise the favourites are replaced by the home route before the harness is
        // torn down.
        if (m_pages.view) {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(m_pages.router().replaceAll(home));
        }
        m_pages.tearDown();
    }

    void noStoredFavoritesShowSkeletonThenTheEmptyState()
    {
        QVERIFY(openFavorites(std::nullopt));
        // The whole history is compared, so a brief content state between the skeleton and the
        // empty state would fail here.
        QCOMPARE(m_page->load().history(), (QList<Shown>{Shown::loading, Shown::empty}));
        QVERIFY(!m_page->clearButton()->isVisible());
        auto *empty = m_page->list()->findChild<EmptyState *>(u"favoritesEmptyState"_qs);
        QVERIFY(empty);
        QCOMPARE(empty->findChild<QLabel *>(u"emptyStateTitle"_qs)->text(), catalog().noFavoriteProducts());
        QCOMPARE(empty->findChild<QLabel *>(u"emptyStateMessage"_qs)->text(), catalog().clickHeartIconToFavorite());
        auto *shopping = empty->findChild<QPushButton *>(u"emptyStatePrimaryAction"_qs);
        QCOMPARE(shopping->text(), catalog().goShopping());
        QTest::mouseClick(shopping, Qt::LeftButton);
        QTRY_COMPARE(m_pages.router().currentRouteName(), UserHomeRoute::name.toString());
    }

    // A saved product that carries its store shows the store's name, not the seller's number; one saved
    // without its store shows the name another favourite of the same seller carries, and only a seller no
    // favourite names shows its number.
    void theStoresNameStandsForTheSeller()
    {
        // Product 4 carries the store name for seller 1002. Product 5 has the same seller by
        // default and is stored before 4, so the name has to be found across the whole list, not
        // just among earlier entries.
        Json withStore = ProductWire(4);
        withStore["store"] = Json{{"sellerId", 1002}, {"name", "Mumu Select"}};
        // A name made of spaces counts as no name. Product 7 therefore lends nothing to product 6,
        // and both fall back to the number 2001.
        Json blankStore = ProductWire(7).seller(2001);
        blankStore["store"] = Json{{"sellerId", 2001}, {"name", "  "}};
        QVERIFY(openFavorites(QStringList{favoritesPageEntry(ProductWire(5)), favoritesPageEntry(withStore),
                                          favoritesPageEntry(ProductWire(6).seller(2001)),
                                          favoritesPageEntry(blankStore)}));
        QTRY_VERIFY(item(4) && item(5) && item(6) && item(7));
        QCOMPARE(item(4)->sellerText(), u"Mumu Select"_qs);
        QCOMPARE(item(5)->sellerText(), u"Mumu Select"_qs);
        QCOMPARE(item(6)->sellerText(), catalog().sellerId() + u": 2001"_qs);
        QCOMPARE(item(7)->sellerText(), catalog().sellerId() + u": 2001"_qs);
        QCOMPARE(item(5)->findChild<QLabel *>(u"favoriteSeller"_qs)->text(), u"Mumu Select"_qs);
    }

    void anUndecodableEntryIsSkippedAndTheOrderKept()
    {
        // Of five entries two are dropped: text that is not JSON, and an object that parses but
        // holds nothing except an id. The rest keep their stored order 3, 1, 2.
        QVERIFY(openFavorites(QStringList{favoritesPageEntry(ProductWire(3)), u"{not json"_qs,
                                          favoritesPageEntry(ProductWire(1)), favoritesPageEntry(Json{{"id", 9}}),
                                          favoritesPageEntry(ProductWire(2))}));
        QCOMPARE(favoritesPageIdsOf(m_page->favorites()), (QList<qint64>{3, 1, 2}));
        QCOMPARE(m_page->load().state(), Shown::content);
        QTRY_VERIFY(m_page->clearButton()->isVisible());
        QCOMPARE(m_page->clearButton()->toolTip(), catalog().clearFavorites());
        // The rows follow the stored order; the end marker closes the list.
        QCOMPARE(m_page->list()->rowCount(), 4);
        QVERIFY(m_page->list()->liveRow(0)->findChild<FavoriteListItem *>(u"favoriteItem_3"_qs));
        QVERIFY(m_page->list()->liveRow(2)->findChild<FavoriteListItem *>(u"favoriteItem_2"_qs));
        auto *end = m_page->list()->liveRow(3)->findChild<FrontstageListEndState *>();
        QVERIFY(end);
        QCOMPARE(end->shown(), FrontstageListEndState::Shown::endNote);
        FavoriteListItem *first = item(3);
        // The accessible name ends with the product's title, which tells the otherwise identical
        // remove buttons apart.
        QCOMPARE(first->removeButton()->accessibleName(), catalog().removeFromFavoritesTooltip() + u" Product 3"_qs);
        QCOMPARE(first->sellerText(), catalog().sellerId() + u": 1002"_qs);

        QTest::mouseClick(first->card(), Qt::LeftButton);
        QTRY_COMPARE(m_pages.router().currentRouteName(), UserProductDetailRoute::name.toString());
    }

    void removingTheLastShowsTheEmptyStateAndHidesClearing()
    {
        QVERIFY(openFavorites(QStringList{favoritesPageEntry(ProductWire(7))}));
        QTest::mouseClick(item(7)->removeButton(), Qt::LeftButton);
        QTRY_COMPARE(m_page->load().state(), Shown::empty);
        QVERIFY(m_page->favorites().isEmpty());
        QVERIFY(!m_page->clearButton()->isVisible());
        // Removing the last favourite leaves the key in place with an empty list, whereas clearing
        // all removes the key itself.
        QCOMPARE(store().getStringList(FavoriteService::kKey), std::optional<QStringList>(QStringList()));
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), catalog().removedFromFavorites());
        QCOMPARE(m_pages.toast()->kind(), ToastKind::success);
    }

    void aRefusedRemovalShowsTheErrorAndKeepsTheList()
    {
        QVERIFY(openFavorites(QStringList{favoritesPageEntry(ProductWire(7)), favoritesPageEntry(ProductWire(8))}));
        // Refusal is set after the page is open because openFavorites writes to the same key and
        // would fail with it.
        store().setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Refused, FavoriteService::kKey);
        QTest::mouseClick(item(8)->removeButton(), Qt::LeftButton);
        // The toast is awaited first: the list is meant to stay unchanged, so checking it before
        // the removal has been answered would prove nothing.
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), catalog().removeFromFavoritesFailed());
        QCOMPARE(m_pages.toast()->kind(), ToastKind::error);
        QCOMPARE(favoritesPageIdsOf(m_page->favorites()), (QList<qint64>{7, 8}));
        QVERIFY(item(8));
    }

    void clearingAllRemovesTheKey()
    {
        QVERIFY(openFavorites(QStringList{favoritesPageEntry(ProductWire(1)), favoritesPageEntry(ProductWire(2))}));
        QTest::mouseClick(m_page->clearButton(), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The assignment inside the macro repeats the lookup until the dialog exists. The click
        // above has to return before this line runs, so the dialog must not block in an event loop
        // of its own.
        QTRY_VERIFY((dialog = m_page->findChild<QDialog *>(u"clearFavoritesDialog"_qs)));
        QCOMPARE(dialog->findChild<QLabel *>(u"clearFavoritesDialogMessage"_qs)->text(),
                 catalog().clearFavoritesConfirm());
        QCOMPARE(dialog->findChild<QPushButton *>(u"clearFavoritesCancelButton"_qs)->text(), catalog().cancel());
        auto *confirm = dialog->findChild<QPushButton *>(u"clearFavoritesConfirmButton"_qs);
        QCOMPARE(confirm->text(), catalog().confirm());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_VERIFY(!store().containsKey(FavoriteService::kKey));
        QTRY_COMPARE(m_page->load().state(), Shown::empty);
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), catalog().clearAllFavoritesSuccess());
    }

    void thePriceAndThePicture_data()
    {
        // Without a USDT price the plain price 100 is shown as 100.00 USDT; with one, 3.2 becomes
        // 3.20 USDT. The picture need not load, since the slot checks just the thumbnail's name
        // and class.
        QTest::addColumn<Json>("product");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("no USDT price: the price") << ProductWire(4).price(100).json() << u"100.00 USDT"_qs << true;
        QTest::newRow("the USDT price, a picture")
            << ProductWire(4).priceUsdt(3.2).images({"http://127.0.0.1:1/p.png"}).json() << u"3.20 USDT"_qs << false;
    }
    void thePriceAndThePicture()
    {
        QFETCH(Json, product);
        QFETCH(QString, price);
        QFETCH(bool, placeholder);
        QVERIFY(openFavorites(QStringList{favoritesPageEntry(product)}));
        QCOMPARE(item(4)->priceText(), price);
        QCOMPARE(item(4)->findChild<QLabel *>(u"favoritePrice"_qs)->text(), price);
        QCOMPARE(item(4)->thumbnail()->objectName(),
                 placeholder ? u"favoriteImagePlaceholder"_qs : u"favoriteThumbnail"_qs);
        QCOMPARE(qobject_cast<ProductCachedImage *>(item(4)->thumbnail()) == nullptr, placeholder);
    }

    void aReloadShowsTheSkeletonThenTheList()
    {
        QVERIFY(openFavorites(QStringList{favoritesPageEntry(ProductWire(1))}));
        QCOMPARE(m_page->load().history(), (QList<Shown>{Shown::loading, Shown::content}));
        // Writes to the store directly, behind the page's back, so the second product can appear
        // only through the refresh.
        QVERIFY(runTask(store().setStringList(FavoriteService::kKey,
                                              {favoritesPageEntry(ProductWire(1)), favoritesPageEntry(ProductWire(5))}))
                    .ok());
        m_page->refreshIndicator()->refresh();
        QTRY_COMPARE(m_page->favorites().size(), qsizetype(2));
        // A reload passes through loading again instead of swapping the list in place, which
        // doubles the recorded history.
        QCOMPARE(m_page->load().history(),
                 (QList<Shown>{Shown::loading, Shown::content, Shown::loading, Shown::content}));
        QTRY_VERIFY(!m_page->refreshIndicator()->isRefreshing());
        QVERIFY(item(5));
    }

    void rendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("empty");
        QTest::newRow("light list") << false << false;
        QTest::newRow("dark list") << true << false;
        QTest::newRow("light empty") << false << true;
        QTest::newRow("dark empty") << true << true;
    }
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(bool, empty);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are applied before the page is opened, so its widgets are built under
        // the theme being rendered.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        QStringList entries;
        if (!empty) {
            entries << favoritesPageEntry(ProductWire(5001).title("手沖咖啡壺 600ml Pour-over kettle").priceUsdt(3.2))
                    << favoritesPageEntry(ProductWire(5002).price(480));
        }
        // For the empty rows this passes a present but empty list, so the key exists here, unlike
        // in the slot that passes nullopt.
        QVERIFY(openFavorites(entries, QSize(900, 700)));
        QCOMPARE(kitIsDark(m_page), dark);
        QTest::qWait(50);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_renders"_qs);
        QDir().mkpath(out);
        const QImage image = m_pages.view->grab().toImage();
        QVERIFY(image.save(QDir(out).filePath(
            u"favorites_%1_%2.png"_qs.arg(empty ? u"empty"_qs : u"list"_qs, dark ? u"dark"_qs : u"light"_qs))));
        // Samples the background near the bottom left corner, at y 696 for an image 700 high.
        // Lightness runs from 0 to 255, and below 128 counts as dark.
        QCOMPARE(image.pixelColor(4, image.height() - 4).lightness() < 128, dark);
        // Style sheet and palette belong to the application, not the page, so they are put back
        // for the rows that follow.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

// The test class has Q_OBJECT inside a .cpp file, so its generated moc source is included below
// it.
QTEST_MAIN(FavoritesPageTest)
#include "tst_favorites_page.moc"
