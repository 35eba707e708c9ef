// The store page's products tab offscreen against the fake marketplace server: the search wait, the request
// it sends, the one cached page, the filters and their summary, the categories tab, the client sort, an
// older query's late answer, the figures card's total, the empty panels and quick add.
#include "store_test_support.h"

#include "../product/product_test_support.h"

#include "core/constants/product_categories.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_card.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/widgets/purchase_confirm_popup.h"
#include "features/store/presentation/user_store_page.h"
#include "features/store/presentation/user_store_view_model.h"
#include "features/store/presentation/widgets/store_categories_tab.h"
#include "features/store/presentation/widgets/store_products_tab.h"
#include "features/store/presentation/widgets/store_stats_card.h"

#include "localizations_scope.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::store;
using porlu::api::Json;
using porlu::test::bodyOf;
using porlu::test::catalog;
using porlu::test::productPage;
using porlu::test::ProductWire;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// Taken by position: entry 0 is the one for all products and entry 1 is sent as "ELECTRONICS".
// Reordering the names would change what these tests select.
const QString kElectronics = ProductCategories::categoryNames().at(1);

// No page and a page without products both give an empty list, so a test that must tell them apart
// asks shownPage() itself.
QList<qint64> idsOf(const std::optional<porlu::api::PageProduct> &page)
{
    QList<qint64> ids;
    if (page) {
        for (const auto &product : page->content)
            ids << product.id;
    }
    return ids;
}

// A missing label gives "(none)", which makes a comparison fail with a readable text instead of a
// crash. Hidden labels are found as well, so visibility needs its own check.
QString textOfLabel(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : u"(none)"_qs;
}

} // namespace

// The tests share one server but open the store afresh. Most follow one pattern: set the answer,
// act on the page, wait for the number of searches or the shown ids to change, then check what was
// sent or displayed.
class StoreProductsTabTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::StorePagesHarness m_pages;
    porlu::test::RecordingGuestCart m_guestCart;
    // Belongs to the opened view, not to this class. It is usable from the moment the page is open
    // until cleanup() leaves the page.
    UserStorePage *m_page = nullptr;

    // Asks the server again on each call, so it can be polled with QTRY_COMPARE. The first entry
    // is the search that opening the store sends, which is why counts after one more action are
    // compared with 2.
    QList<porlu::test::RecordedRequest> searches() const { return porlu::test::storeSearches(m_server); }
    // Follows m_page without a check, so it may be called only once the store is open.
    StoreProductsTab *tab() const { return m_page->productsTab(); }

    // Opens store 1002, as a guest unless a user id is given, and waits for the first search to be
    // answered. Returns false if the set-up fails or the wait runs out. An answer needed for the
    // first page must be set before the call, one for a later search after it.
    bool openStore(std::optional<qint64> signedInUser = std::nullopt)
    {
        if (!m_pages.setUp(m_server, signedInUser))
            return false;
        m_pages.open(u"/store/1002"_qs);
        return porlu::test::waitFor([this] {
            m_page = m_pages.page<UserStorePage>();
            // The page pointer is tested first because the polling starts before the page exists.
            // Not loading alone does not prove that an answer came, so a shown page is required
            // too.
            return m_page && m_page->productsTab() && !m_page->viewModel().isProductLoading()
                   && m_page->viewModel().shownPage();
        });
    }

    // Sends one key event for each character and adds to the text already in the field: "t", "e"
    // and "a" in three calls make "tea". The search follows only after the wait, so callers have
    // to wait for the request.
    void typeSearch(const QString &text)
    {
        QLineEdit *field = tab()->searchField();
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    // Goes through the categories tab, index 1, and clicks the cell as a user would. The click
    // leads back to the products tab at index 0.
    void selectCategory(const QString &name)
    {
        m_page->tabBar()->setCurrentIndex(1);
        QTest::mouseClick(m_page->categoriesTab()->cell(name), Qt::LeftButton);
    }

    // QComboBox emits activated for a user's choice but not for setCurrentIndex(), so the signal
    // is sent by hand to have the choice take effect as a real one.
    void chooseSort(int index)
    {
        tab()->sortChoice()->setCurrentIndex(index);
        Q_EMIT tab()->sortChoice()->activated(index);
    }

    // Cards are found by object name, for example productItem_5001. The result is null when that
    // product has no card, which the late answer test uses to show that a product is absent.
    UIProductCard *card(qint64 id) const
    {
        return tab()->findChild<UIProductCard *>(u"productItem_"_qs + QString::number(id));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // Some tests compare toasts with literal English sentences, so the language is fixed here.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Sets a store with products 5001 and 5002, a signed-in buyer and a cart that accepts. A test
    // that needs something else replaces the answer for that path. Clearing the recorded requests
    // lets the tests count searches from zero.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", "/stores/1002", porlu::test::wire(porlu::test::storeWire()));
        m_server.onJson("POST", "/products/search", productPage({ProductWire(5001), ProductWire(5002)}));
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER","cartItemCount":1})");
        m_server.onJson("POST", "/cart/add", R"({"id":91,"productId":5001,"quantity":1})");
        // The page of the previous test has been closed, so the old pointer must not be followed.
        m_page = nullptr;
    }

    // Lets go of replies that a failed test left held, then leaves the store through the router
    // before the harness is torn down. The view is checked because a test may stop before it was
    // made.
    void cleanup()
    {
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        if (m_pages.view) {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(m_pages.router().replaceAll(home));
        }
        m_pages.tearDown();
    }

    // Typing waits for 500 ms of quiet: every keystroke and the Enter key start the wait again, and only its
    // end sends the search, with the whole text.
    void quickKeystrokesSendOneSearchAfterTheWait()
    {
        QVERIFY(openStore());
        // A reference to the view model's own timer, so the checks below read the running wait
        // directly.
        const QTimer &wait = m_page->viewModel().searchDebounce();
        QCOMPARE(wait.interval(), 500);
        QVERIFY(wait.isSingleShot());
        // The search made on opening is already counted here, so the comparisons below see only
        // what the typing causes.
        const qsizetype before = searches().size();

        typeSearch(u"t"_qs);
        QVERIFY(wait.isActive());
        // Lets the wait fall below 400 ms before the next key. A value above 400 afterwards can
        // then come only from a restart at 500: without one, 399 ms left could only go on falling.
        QTRY_VERIFY(wait.remainingTime() < 400);
        typeSearch(u"e"_qs);
        QVERIFY(wait.remainingTime() > 400);
        QTRY_VERIFY(wait.remainingTime() < 400);
        typeSearch(u"a"_qs);
        QVERIFY(wait.remainingTime() > 400);
        // Three keys have been typed and no search runs yet.
        QVERIFY(!m_page->viewModel().isProductLoading());
        QTRY_VERIFY(wait.remainingTime() < 400);
        QTest::keyClick(tab()->searchField(), Qt::Key_Return);
        // Submitting starts the wait again instead of searching at once.
        QVERIFY(!m_page->viewModel().isProductLoading());
        QVERIFY(wait.remainingTime() > 400);
        // Four restarts, three by keys and one by Enter, and still nothing has been sent.
        QCOMPARE(searches().size(), before);

        // The end of the last wait sends one request, carrying the text of all three keys.
        QTRY_COMPARE(searches().size(), before + 1);
        QCOMPARE(bodyOf(searches().last())["keyword"].get<std::string>(), std::string("tea"));
        QTRY_VERIFY(!m_page->viewModel().isProductLoading());
        // The next request is the sort's: no search of a shorter text went out in between.
        chooseSort(1);
        QTRY_COMPARE(searches().size(), before + 2);
        QCOMPARE(bodyOf(searches().last())["keyword"].get<std::string>(), std::string("tea"));
    }

    void theSearchAsksForTheFirstPageOfTheStore()
    {
        QVERIFY(openStore());
        // The search sent by opening the page, before any filter was chosen.
        const Json first = bodyOf(searches().first());
        QCOMPARE(first["page"].get<int>(), 0);
        QCOMPARE(first["size"].get<int>(), 16);
        QCOMPARE(first["sellerId"].get<qint64>(), qint64(1002));
        // A filter that is not set is sent as null, not as an empty string.
        QVERIFY(first["keyword"].is_null());
        QVERIFY(first["category"].is_null());

        // The category stays in force while the text is typed, so the third search has to carry
        // both filters.
        selectCategory(kElectronics);
        QCOMPARE(m_page->tabBar()->currentIndex(), 0); // back on the products tab
        QTRY_COMPARE(searches().size(), qsizetype(2));
        QTRY_VERIFY(!m_page->viewModel().isProductLoading());
        // Six characters with a space at each end still make one search, since they are typed
        // within the wait.
        typeSearch(u" lamp "_qs);
        QTRY_COMPARE(searches().size(), qsizetype(3));
        const Json body = bodyOf(searches().last());
        QCOMPARE(body["page"].get<int>(), 0);
        QCOMPARE(body["size"].get<int>(), 16);
        QCOMPARE(body["sellerId"].get<qint64>(), qint64(1002));
        QCOMPARE(body["keyword"].get<std::string>(), std::string(" lamp ")); // untrimmed
        // The request carries the category's code, not the name the tab shows.
        QCOMPARE(body["category"].get<std::string>(), std::string("ELECTRONICS"));
    }

    void theSameCategoryAgainShowsTheCachedPage()
    {
        QVERIFY(openStore());
        // Set after opening, so the first page still holds 5001 and 5002 and the arrival of 6001
        // proves that the category was searched.
        m_server.onJson("POST", "/products/search", productPage({ProductWire(6001)}));
        selectCategory(kElectronics);
        QTRY_COMPARE(idsOf(m_page->viewModel().shownPage()), QList<qint64>({6001}));
        const qsizetype asked = searches().size();
        // The server now has a different answer ready. If the second choice were sent after all,
        // 7001 would replace 6001.
        m_server.onJson("POST", "/products/search", productPage({ProductWire(7001)}));
        selectCategory(kElectronics);
        // Answered from the one cached page at once: nothing was sent and nothing is loading.
        QVERIFY(!m_page->viewModel().isProductLoading());
        QCOMPARE(idsOf(m_page->viewModel().shownPage()), QList<qint64>({6001}));
        QVERIFY(tab()->findChild<UIProductCard *>(u"productItem_6001"_qs));
        // Sort 0 leaves the query as it was, so it too is met from the cached page; sort 1 in the
        // typing test sends a request.
        chooseSort(0);
        QCOMPARE(searches().size(), asked);
    }

    // The four searches come from opening, the category, the typed text and the clearing. Each is
    // awaited before the next step, so that a count stands for one known action.
    void clearingTheFiltersShowsTheWholeStore()
    {
        QVERIFY(openStore());
        selectCategory(kElectronics);
        QTRY_COMPARE(searches().size(), qsizetype(2));
        typeSearch(u"mug"_qs);
        QTRY_COMPARE(searches().size(), qsizetype(3));
        QTRY_VERIFY(!m_page->viewModel().isProductLoading());
        // Visibility is asked relative to the tab, so the result does not depend on whether the
        // widgets above the tab are shown.
        QVERIFY(tab()->filterSummary()->isVisibleTo(tab()));
        // An ordinary category appears in the summary under its translated name, although the page
        // selects it by the name from the list.
        QCOMPARE(textOfLabel(tab(), "storeFilterCategory"),
                 catalog().categoryFilter(*ProductCategories::getLocalizedDisplayName(catalog(), kElectronics)));
        QCOMPARE(textOfLabel(tab(), "storeFilterSearch"), catalog().searchFilter(u"mug"_qs));
        QCOMPARE(tab()->clearFiltersButton()->accessibleName(), catalog().clearFilters());

        // One click drops both filters and sends a single search, with neither keyword nor
        // category.
        QTest::mouseClick(tab()->clearFiltersButton(), Qt::LeftButton);
        QTRY_COMPARE(searches().size(), qsizetype(4));
        const Json body = bodyOf(searches().last());
        QVERIFY(body["keyword"].is_null());
        QVERIFY(body["category"].is_null());
        QVERIFY(tab()->searchField()->text().isEmpty());
        QVERIFY(!tab()->filterSummary()->isVisibleTo(tab()));
        // The selection goes back to kAllCategories, which hides the summary. The first entry of
        // the categories tab also asks for all products but keeps the summary visible, as the next
        // test shows.
        QCOMPARE(m_page->viewModel().selectedCategory(), kAllCategories.toString());
    }

    // The categories tab's first name is an ordinary category there: it asks for every product but the
    // products tab shows it as the category.
    void theAllEntryOfTheCategoriesTabIsShownAsACategory()
    {
        QVERIFY(openStore());
        // An empty answer brings up the panel, whose words reveal whether the page regards the
        // entry as a category.
        m_server.onJson("POST", "/products/search", productPage({}));
        const QString all = ProductCategories::categoryNames().first();
        QCOMPARE(all, u"全部"_qs);
        selectCategory(all);
        QTRY_COMPARE(searches().size(), qsizetype(2));
        // Nothing narrows the request, although the page below still speaks of a selected
        // category.
        QVERIFY(bodyOf(searches().last())["category"].is_null());
        QTRY_COMPARE(tab()->load().state(), porlu::core::LoadState::empty);
        QVERIFY(m_page->categoriesTab()->cell(all)->isSelected());
        QVERIFY(tab()->filterSummary()->isVisibleTo(tab()));
        // The name is expected untranslated here, unlike the electronics category in the test
        // above.
        QCOMPARE(textOfLabel(tab(), "storeFilterCategory"), catalog().categoryFilter(all));
        // The panel uses the wording for an empty category, not the one for a store without
        // products.
        QCOMPARE(textOfLabel(tab()->productsArea(), "frontstageStatePanelTitle"), catalog().noProductsInCategory());
        QCOMPARE(textOfLabel(tab()->productsArea(), "frontstageStatePanelMessage"),
                 catalog().noProductsInSelectedCategory(all));
    }

    void theSortOrdersTheAnsweredPage_data()
    {
        QTest::addColumn<int>("sortIndex");
        QTest::addColumn<QList<qint64>>("order");
        // As answered: 1 (older), 2 (no creation time), 3 (newer).
        QTest::newRow("latest: no creation time first, then the newest") << 0 << QList<qint64>({2, 3, 1});
        // 1 lists 100 TWD (3.2 USDT), 3 lists 5 USDT: the listing price decides.
        QTest::newRow("price: the listing price, lowest first") << 1 << QList<qint64>({3, 2, 1});
        // The views are 80, 50 and 10 for products 2, 1 and 3. Product 1 would lead with its 900
        // sales if those counted.
        QTest::newRow("best selling: the most views, whatever the sales") << 2 << QList<qint64>({2, 1, 3});
        // Product 3 has 4.9 and product 1 has 3.5, and product 2, which gives no rating, comes
        // last as 0.
        QTest::newRow("rating: highest first, none counts as 0") << 3 << QList<qint64>({3, 1, 2});
    }
    // The products are answered in the order 1, 2, 3, and none of the four expected orders equals
    // it, so a sort that did nothing would fail in each row.
    void theSortOrdersTheAnsweredPage()
    {
        QFETCH(int, sortIndex);
        QFETCH(QList<qint64>, order);
        // The numbers keep the price rules apart. The listing prices 5, 20 and 100 give 3, 2, 1
        // whatever their currency, while by USDT value product 3 with 5 would come after the other
        // two with 3.2 each.
        const QList<Json> answered{
            ProductWire(1).priceUsdt(3.2).with(
                {{"createdAt", "2026-01-01T00:00:00Z"}, {"viewCount", 50}, {"salesCount", 900}, {"rating", 3.5}}),
            ProductWire(2).price(20).priceUsdt(3.2).with({{"viewCount", 80}, {"salesCount", 1}}),
            ProductWire(3)
                .with("createdAt", "2026-02-01T00:00:00Z")
                .price(5)
                .priceUsdt(5)
                .currency("USDT")
                .with({{"viewCount", 10}, {"rating", 4.9}}),
        };
        m_server.onJson("POST", "/products/search", productPage(answered));
        QVERIFY(openStore());
        // The row for index 0 goes through the same call, so the wait below must also hold when no
        // new search is needed.
        chooseSort(sortIndex);
        QTRY_VERIFY(!m_page->viewModel().isProductLoading());
        // The view model's key comes from the data of the chosen entry, so the order of the
        // entries can be checked without their visible words.
        QCOMPARE(m_page->viewModel().sortKey(), tab()->sortChoice()->itemData(sortIndex).toString());
        QCOMPARE(idsOf(m_page->viewModel().shownPage()), order);
        // The cards follow the same order.
        QList<qint64> shown;
        // The number after the underscore is the product id: productItem_3 gives 3. findChildren()
        // promises nothing about places on the screen, so the ids are sorted by position next.
        for (UIProductCard *each : tab()->productsArea()->findChildren<UIProductCard *>())
            shown << each->objectName().section(u'_', 1).toLongLong();
        // Reading order: the upper row first and, within a row, from left to right. Cards at (0,
        // 0), (200, 0) and (0, 300) come out in that order.
        std::sort(shown.begin(), shown.end(), [this](qint64 a, qint64 b) {
            const QPoint pa = card(a)->pos();
            const QPoint pb = card(b)->pos();
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        QCOMPARE(shown, order);
    }

    // The answer of a query that a newer one replaced comes last: it is neither shown nor kept as the cached
    // page.
    void anOlderQuerysLateAnswerIsDropped()
    {
        // The store is opened before the held answer is set, since openStore() waits for a page
        // and would otherwise run out of time.
        QVERIFY(openStore());
        // The typed search takes the held page with 8001, and the one queued behind it answers the
        // category search with 9001.
        m_server.on("POST", "/products/search", porlu::test::heldJson(productPage({ProductWire(8001)})));
        m_server.enqueue("POST", "/products/search",
                         porlu::test::CannedReply{200, productPage({ProductWire(9001)}), "application/json"});
        typeSearch(u"old"_qs);
        // Waits until the typed search is really at the server. Choosing the category earlier
        // could merge both filters into one request and leave nothing to overtake.
        QVERIFY(m_server.waitForHeldReplies(1));
        selectCategory(kElectronics);
        QTRY_COMPARE(idsOf(m_page->viewModel().shownPage()), QList<qint64>({9001}));
        // Kept so that the late answer can be shown to leave the key of the cached page alone as
        // well.
        const QString newest = m_page->viewModel().queryKey();
        QCOMPARE(m_page->viewModel().lastQueryKey(), std::optional<QString>(newest));

        // The last search is the one with the category, so the one before it must be the held
        // search for "old".
        const QList<porlu::test::RecordedRequest> searches = porlu::test::storeSearches(m_server);
        QCOMPARE(porlu::test::bodyOf(searches.value(searches.size() - 2))["keyword"].get<std::string>(), "old");
        // Made after 9001 was answered, so the one delivery counted is the late reply.
        porlu::test::DeliveredReplies delivered("/products/search");
        m_server.releaseHeldReplies();
        // Checking before the delivery would prove nothing, because the list would be right simply
        // for lack of the old answer.
        QTRY_COMPARE(delivered.count(), 1);
        QCOMPARE(idsOf(m_page->viewModel().shownPage()), QList<qint64>({9001}));
        // Had the late page been cached, a later return to a query could show products that do not
        // belong to it.
        QCOMPARE(m_page->viewModel().lastQueryKey(), std::optional<QString>(newest));
        QVERIFY(!m_page->viewModel().isProductLoading());
        QVERIFY(card(9001) && !card(8001));
    }

    void theFiguresCardShowsTheServersTotal()
    {
        // The second argument is the total the server reports. It is far above the three products
        // sent, so counting the page's content would give 3 and not 57.
        m_server.onJson("POST", "/products/search", productPage({ProductWire(1), ProductWire(2), ProductWire(3)}, 57));
        QVERIFY(openStore());
        QCOMPARE(textOfLabel(m_page->statsCard(), "storeStatValue_products"), u"57"_qs);
        QCOMPARE(m_page->viewModel().shownPage()->content.size(), 3);
        // With a filter it shows the filtered total.
        m_server.onJson("POST", "/products/search", productPage({ProductWire(1)}, 4));
        // The card follows the newest answer: one product on the page and a total of 4.
        selectCategory(kElectronics);
        QTRY_COMPARE(textOfLabel(m_page->statsCard(), "storeStatValue_products"), u"4"_qs);
    }

    // Each row gives the filters and then the icon, title and message expected for them.
    void theEmptyPanelNamesWhatWasAsked_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("byCategory");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // Has both a search text and a category, which shows that the search decides the panel
        // when the two are set together.
        QTest::newRow("a search") << u"kettle"_qs << true << u"search_off"_qs << catalog().noRelatedProducts()
                                  << catalog().noSearchResults(u"kettle"_qs);
        // No filter at all, so the message is about the store itself.
        QTest::newRow("every category") << QString() << false << u"inventory_2_outlined"_qs << catalog().noProducts()
                                        << catalog().storeHasNoProducts();
        QTest::newRow("a category") << QString() << true << u"category"_qs << catalog().noProductsInCategory()
                                    << catalog().noProductsInSelectedCategory(kElectronics);
    }
    void theEmptyPanelNamesWhatWasAsked()
    {
        QFETCH(QString, search);
        QFETCH(bool, byCategory);
        QFETCH(QString, icon);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // Set before opening, so the page is already empty when the filters are applied and the
        // panel has to change its words rather than appear.
        m_server.onJson("POST", "/products/search", productPage({}));
        QVERIFY(openStore());
        // Starts from the opening search and rises by one for each filter used: the search row
        // ends at 3, the category row at 2 and the unfiltered row stays at 1.
        qsizetype asked = searches().size();
        if (byCategory) {
            selectCategory(kElectronics);
            ++asked;
            QTRY_COMPARE(searches().size(), asked);
        }
        // The category has been sent by now, so the text causes a request of its own.
        if (!search.isEmpty()) {
            typeSearch(search);
            ++asked;
            QTRY_COMPARE(searches().size(), asked);
        }
        QTRY_VERIFY(!m_page->viewModel().isProductLoading());
        QCOMPARE(tab()->load().state(), porlu::core::LoadState::empty);
        QWidget *area = tab()->productsArea();
        QCOMPARE(area->findChild<IconDisc *>(u"frontstageStatePanelIcon"_qs)->iconName(), icon);
        QCOMPARE(textOfLabel(area, "frontstageStatePanelTitle"), title);
        QCOMPARE(textOfLabel(area, "frontstageStatePanelMessage"), message);
        // The panel may be between 260 and 420 high, both ends included.
        QVERIFY(area->height() >= 260 && area->height() <= 420);
    }

    void aProductWithoutStockWarnsAndSendsNothing_data()
    {
        QTest::addColumn<bool>("throughCard");
        QTest::newRow("the card's unavailable tap") << true;
        QTest::newRow("a quick add asked directly") << false;
    }
    // A sold-out product is tried through the card and through the page. The second way passes the
    // card by, so it shows that the page checks the stock itself.
    void aProductWithoutStockWarnsAndSendsNothing()
    {
        QFETCH(bool, throughCard);
        // The stock is 0 and the product states that it may not go below that. Product 5001 beside
        // it stays available.
        const Json soldOut = ProductWire(5003).stock(0).with("allowNegativeStock", false);
        m_server.onJson("POST", "/products/search", productPage({ProductWire(5001), soldOut}));
        // Signed in, so that an add which got through would go to /cart/add, where the last check
        // would find it.
        QVERIFY(openStore(1001));
        UIProductCard *empty = card(5003);
        QVERIFY(empty);
        QVERIFY(!empty->data().canQuickAdd);
        // The card offers a separate callback for a tap that cannot add; it is called directly
        // here.
        if (throughCard)
            empty->data().onQuickAddUnavailable();
        else
            startDetached(m_page->quickAddToCart(*porlu::api::Product::fromJson(soldOut)), u"quick add"_qs);
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->kind(), ToastKind::warning);
        QCOMPARE(m_pages.toast()->message(), u"Product is out of stock"_qs);
        // The product must not stay marked as being added after the refusal.
        QVERIFY(m_page->quickAddingIds().isEmpty());
        QVERIFY(requestsTo(m_server, "/cart/add").isEmpty());
    }

    // A product with several SKUs asks for one in the product pages' sheet; the choice goes into the add.
    void theSpecificationSheetChoosesTheSku()
    {
        m_server.onJson("POST", "/products/search", productPage({ProductWire(5007).skus({"Red", "Blue"})}));
        QVERIFY(openStore(1001));
        // The card already knows that a choice is needed, so the click below opens the sheet
        // instead of adding at once.
        QVERIFY(card(5007)->data().requiresSkuSelection);
        QTest::mouseClick(card(5007)->quickAddButton(), Qt::LeftButton);
        BottomSheetOverlay *sheet = nullptr;
        // The sheet appears after the click has returned, so the search for it is repeated until
        // it is there.
        QTRY_VERIFY(sheet = m_pages.view->findChild<BottomSheetOverlay *>());
        QVERIFY(sheet->findChild<porlu::features::product::PurchaseConfirmPopup *>());
        // Blue is the second of the two SKUs, so an add that simply took the first would be
        // noticed.
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"purchaseSkuChip_Blue"_qs), Qt::LeftButton);
        QTest::mouseClick(sheet->findChild<QPushButton *>(u"purchaseConfirmButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_server, "/cart/add").size(), qsizetype(1));
        const Json body = bodyOf(requestsTo(m_server, "/cart/add").first());
        QCOMPARE(body["sku"].get<std::string>(), std::string("Blue"));
        // The quantity was not touched in the sheet, so it stays at 1.
        QCOMPARE(body["quantity"].get<int>(), 1);
        QTRY_VERIFY(m_pages.toast() && m_pages.toast()->kind() == ToastKind::success);
    }

    // Repeats the steps of openStore() by hand, because the recording cart has to be registered
    // after setUp() and before the page is opened.
    void aGuestsQuickAddGoesToTheGuestCart()
    {
        QVERIFY(m_pages.setUp(m_server, std::nullopt));
        // Starts with an empty record, since the member is shared by the tests of this class.
        m_guestCart = porlu::test::RecordingGuestCart();
        ServiceLocator::instance().registerInstance<IGuestCartService>(m_guestCart);
        m_pages.open(u"/store/1002"_qs);
        // Waits for the card as well, which exists only once the first search has been answered.
        QTRY_VERIFY((m_page = m_pages.page<UserStorePage>()) && m_page->productsTab() && card(5001));
        QTest::mouseClick(card(5001)->quickAddButton(), Qt::LeftButton);
        QTRY_VERIFY(m_pages.toast() && m_pages.toast()->kind() == ToastKind::success);
        QCOMPARE(m_pages.toast()->message(), catalog().quickAddSuccess());
        QCOMPARE(m_guestCart.added.size(), qsizetype(1));
        // The first half of the recorded pair is the product id.
        QCOMPARE(m_guestCart.added.first().first, qint64(5001));
        // The guest's add stays with the guest cart, and the server's cart hears nothing of it.
        QVERIFY(requestsTo(m_server, "/cart/add").isEmpty());
        // The mark is taken away when the add has finished, which may be after the toast appeared,
        // hence the wait.
        QTRY_VERIFY(m_page->quickAddingIds().isEmpty());
    }

    // The page believes the user is signed in, and it is the server that refuses the add with 401.
    void aRefusedSignInShowsTheSignInPromptForAddToCart()
    {
        QVERIFY(openStore(1001));
        m_server.onJson("POST", "/cart/add", R"({"code":"UNAUTHORIZED","message":"Sign-in required"})", 401);
        QTest::mouseClick(card(5001)->quickAddButton(), Qt::LeftButton);
        QTRY_VERIFY(m_pages.toast());
        // Checked twice: against the catalog, which shows that the prompt names the action, and
        // against the finished English sentence, which also catches a wrong text in the catalog.
        QCOMPARE(m_pages.toast()->message(), catalog().productAuthRequiredForAction(catalog().addToCart()));
        QCOMPARE(m_pages.toast()->message(), u"Please sign in before Add to Cart"_qs);
        QVERIFY(m_pages.toast()->findChild<QPushButton *>(u"appToastAction"_qs));
        // The refused add is sent once and not tried again.
        QCOMPARE(requestsTo(m_server, "/cart/add").size(), qsizetype(1));
        // A failed add has to free the product too, or it would stay marked as being added.
        QTRY_VERIFY(m_page->quickAddingIds().isEmpty());
    }
};

QTEST_MAIN(StoreProductsTabTest)
#include "tst_store_products_tab.moc"
