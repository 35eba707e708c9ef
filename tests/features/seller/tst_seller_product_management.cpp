// The seller's product list against the fake server: what each tab and keyword searches, the pause after
// typing, the page size by the window's width, paging with its repeats and failures, a refresh that overtakes a
// held answer, status changes sent whole, the bulk run one product at a time, copies and deletes, and the six
// live product events.
#include "api_barrier.h"
#include "seller_product_list_support.h"

#include "features/seller/domain/seller_product_list_rules.h"
#include "features/seller/presentation/products/product_card.h"
#include "features/seller/presentation/products/product_options_sheet.h"

#include "core/async/detached_task.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/json_parse.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QToolButton>
#include <QUrlQuery>

#include <algorithm>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::requestsTo;
using porlu::test::runTask;
using porlu::test::sellerProductPage;
using porlu::test::sellerProductsWire;
using porlu::test::sellerProductWire;

#include "toast_metatypes.h"

namespace {

// A body that does not parse becomes a default Json instead of stopping the helper, so a bad
// request shows up in the caller's checks of its keys.
Json sellerProductManagementBodyOf(const porlu::test::RecordedRequest &request)
{
    return porlu::api::tryParseJson(request.body).value_or(Json());
}

// The query arrives as bytes and is parsed as a URL query. A missing or non-numeric key reads as
// 0, since toInt gives 0 for it, so a check for page 0 also passes for a request without a page.
int queryOf(const porlu::test::RecordedRequest &request, const QString &key)
{
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(key).toInt();
}

// With held set, the server takes the request but keeps the answer back until releaseHeldReplies,
// which lets a test look at the state while a call is under way.
CannedReply productReply(QByteArray body, int status = 200, bool held = false)
{
    return porlu::test::sellerReply(std::move(body), status, held);
}

// The bytes for a reply whose body is a single product, as the update and create calls answer; the
// searches use sellerProductPage instead.
QByteArray sellerProductManagementProductJson(const Json &product)
{
    return QByteArray::fromStdString(product.dump());
}

// Every notice a window is given, by the toast widget that shows it.
class SellerProductManagementToastCounter : public QObject
{
public:
    // The set belongs to the caller and is only referenced here, so it must be declared before the
    // counter and outlive it.
    explicit SellerProductManagementToastCounter(QSet<QObject *> &seen)
        : m_seen(seen)
    {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // At ChildAdded the child may still be under construction, when a cast to its own class
        // fails; ChildPolished comes later, when the cast works. Both may name the same widget,
        // and the set keeps it once.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (qobject_cast<AppToastWidget *>(child))
                m_seen.insert(child);
        }
        // False lets the event go on to the window, so counting changes nothing in what is shown.
        return false;
    }

private:
    QSet<QObject *> &m_seen;
};

// Every toast text the program shows, in order.
class SellerProductManagementToastTexts : public QObject
{
public:
    // Installed on the application, the filter sees the events of the widgets in all windows, so a
    // toast is caught wherever it is parented. It records from construction on, so build it after
    // the page has settled and before the change under test.
    SellerProductManagementToastTexts() { qApp->installEventFilter(this); }
    ~SellerProductManagementToastTexts() override { qApp->removeEventFilter(this); }
    // Counts exact matches of the whole text; a notice shown twice gives 2, which is how a test
    // tells a doubled notice from a single one.
    qsizetype count(const QString &text) const { return m_texts.count(text); }
    QString seen() const { return m_texts.join(u" | "_qs); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The text is read at the Show event, so a toast that is soon replaced by another is still
        // on record, unlike with toastText, which sees only what is up at that moment.
        if (event->type() == QEvent::Show) {
            if (auto *toast = qobject_cast<AppToastWidget *>(watched))
                m_texts.append(toast->message());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_texts;
};

} // namespace

// The tests share one harness, started in init and stopped in cleanup around each test and data
// row. They follow one pattern: set the server's answer, open the page, act by widget or
// controller, then count the recorded requests. Time moves only where a test advances the harness
// clock, so pauses are checked to the millisecond without waiting.
class SellerProductManagementTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerProductListHarness m_h;

    // The searches recorded since the last clearRequests. Opening the page makes the first one, so
    // a test that has not cleared since expects 1 before it acts and 2 after one reload.
    QList<porlu::test::RecordedRequest> searches() const { return m_h.searches(); }
    QList<porlu::test::RecordedRequest> sent(const QByteArray &path) const { return m_h.tools.requests(path); }
    SellerProductManagementPage *page() const { return m_h.page.get(); }
    // True says only that the barrier was crossed, not that the server got nothing. The caller
    // still has to compare the request count afterwards; the barrier is there so that this count
    // is not taken too early.
    bool nothingMoreSent() { return porlu::test::crossApiBarrier(m_h.tools.server); }
    QString toastText() const { return porlu::test::toastShown(page()); }
    // Without a page or a toast the result is empty, so a comparison with an expected kind fails
    // as a normal test failure instead of reading through a null pointer.
    std::optional<ToastKind> toastKind() const
    {
        AppToastWidget *toast = page() ? AppToast::current(page()) : nullptr;
        return toast ? std::optional(toast->kind()) : std::nullopt;
    }
    // Replaces the answer for the searches that follow. Call it before the step that makes the
    // page search, and after the previous search has settled, or that one may get the new
    // products.
    void answerSearch(const QList<Json> &products)
    {
        m_h.tools.server.onJson("POST", porlu::test::kStoreSearch, sellerProductPage(products));
    }

    // One jump to the end may not be enough: handling the events can lay out more items and raise
    // the maximum offset. So it jumps again until offset and maximum agree, and gives up after 30
    // passes so that a list that keeps growing cannot hang the test.
    static void scrollToEnd(LazyListView *list)
    {
        for (int pass = 0; pass < 30; ++pass) {
            list->setScrollOffset(list->maxScrollOffset());
            QCoreApplication::processEvents();
            if (list->scrollOffset() == list->maxScrollOffset())
                return;
        }
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.tools.initialise()); }

    void init()
    {
        // The server must be up before its answers are set and the router is used. The default
        // answer, three products with the ids 1, 2 and 3, holds for the tests that set none of
        // their own.
        QVERIFY(m_h.tools.start());
        answerSearch(sellerProductsWire(3));
        // A route below gives the tests that open the product page a known stack, whose depth they
        // compare before the push and after the pop.
        QList<PageRouteInfo> base;
        base.append(ChatSessionListRoute());
        QVERIFY(runTask(m_h.router().replaceAll(base)).ok());
        QVERIFY(m_h.tools.auth.guardClock.passTheLoopWindow());
        // Comes last, so that requests made while setting up are not counted and the search at
        // opening is number 1.
        m_h.tools.server.clearRequests();
    }

    void cleanup()
    {
        // Answers still held by a test that stopped early are let go first, so that no call is
        // left waiting while the page is taken down.
        m_h.tools.server.releaseHeldReplies();
        // The page uses the server, the stream and the clock of the harness, so it goes before
        // they are stopped.
        m_h.page.reset();
        // A toast left up would be read by the next test as its own.
        AppToast::dismissCurrent(nullptr);
        m_h.tools.stop();
    }

    void eachTabSearchesItsStatus_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("status"); // empty: null
        QTest::newRow("all") << 0 << QString();
        QTest::newRow("on sale") << 1 << u"ON_SALE"_qs;
        QTest::newRow("off sale") << 2 << u"OFF_SALE"_qs;
        QTest::newRow("sold out, as off sale") << 3 << u"OFF_SALE"_qs;
        QTest::newRow("deleted") << 4 << u"DELETED"_qs;
    }

    // Counts up from the search at opening: the keyword makes 2 and the tab makes 3, or 4 for the
    // first tab.
    void eachTabSearchesItsStatus()
    {
        QFETCH(int, tab);
        QFETCH(QString, status);
        QVERIFY(m_h.openSettled(1200));
        // The first page: from 0, 24 for a wide window, every filter null.
        const Json first = sellerProductManagementBodyOf(searches().first());
        // Read from the URL, while the filters are read from the body: a search carries page and
        // size in its query and the keyword, category and status as JSON.
        QCOMPARE(queryOf(searches().first(), u"page"_qs), 0);
        QCOMPARE(queryOf(searches().first(), u"size"_qs), 24);
        for (const char *key : {"keyword", "categoryId", "status"})
            QVERIFY2(first.contains(key) && first[key].is_null(), key);

        // A keyword typed stays across tab changes.
        QTest::keyClicks(page()->searchField(), u" mug"_qs);
        // Advances by exactly the pause, the smallest step that has to send the search.
        m_h.clock.advance(SellerProductManagementPage::kSearchDebounceMs);
        QTRY_COMPARE(searches().size(), 2);
        // Waits until the keyword's search is done, so that the tab change starts from a page at
        // rest.
        QVERIFY(m_h.idle());
        // The bar already stands on the first tab, and setting the index it has changes nothing.
        // For that row the test goes to tab 1 and back, which makes two searches instead of one.
        page()->tabBar()->setCurrentIndex(tab == 0 ? 1 : tab);
        if (tab == 0)
            page()->tabBar()->setCurrentIndex(0);
        QTRY_COMPARE(searches().size(), tab == 0 ? 4 : 3);
        // A search is a POST, and each write rides a connection of its own: the searches after the keyword may reach
        // the server in either order, so the tab's own search is looked for among them.
        const auto after = searches().mid(2);
        const bool tabSearched = std::any_of(after.cbegin(), after.cend(), [&](const auto &request) {
            const Json body = sellerProductManagementBodyOf(request);
            // For the tab of all products the status has to be JSON null, not an empty string. The
            // type is tested before the value is read, because get as a string throws for any
            // other type.
            const bool statusMatches = status.isEmpty() ? body["status"].is_null()
                                                        : body["status"].is_string()
                                                              && QString::fromStdString(body["status"].get<std::string>()) == status;
            // The keyword is compared with its leading space, so it has to go out just as typed,
            // without trimming. Page 0 is required too: a new tab starts its list afresh.
            return statusMatches && body["keyword"].is_string()
                   && QString::fromStdString(body["keyword"].get<std::string>()) == u" mug"_qs
                   && queryOf(request, u"page"_qs) == 0;
        });
        QVERIFY(tabSearched);
    }

    // The clock stands still during the typing, so the three keystrokes fall in one pause and have
    // to give one search with the whole word.
    void typingSendsOneSearchAfterThePause()
    {
        QVERIFY(m_h.openSettled());
        QTest::keyClicks(page()->searchField(), u"tea"_qs);
        // One millisecond short of the pause the count must still be 1, the search at opening; the
        // next millisecond makes it 2. The two steps together pin the length of the pause.
        m_h.clock.advance(SellerProductManagementPage::kSearchDebounceMs - 1);
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 1);
        m_h.clock.advance(1);
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(QString::fromStdString(sellerProductManagementBodyOf(searches().last())["keyword"].get<std::string>()),
                 u"tea"_qs);
        QVERIFY(m_h.idle());

        // The clear button searches at once, and the pending pause is dropped.
        QTest::keyClicks(page()->searchField(), u"x"_qs);
        // The button shows only while there is text to clear, so it is looked up after the
        // keystroke.
        auto *clear = page()->findChild<QToolButton *>(u"sellerProductClearSearchButton"_qs);
        QVERIFY(clear && clear->isVisible());
        QTest::mouseClick(clear, Qt::LeftButton);
        QTRY_COMPARE(searches().size(), 3);
        // Cleared text goes out as null, like the filter of a freshly opened page, not as an empty
        // string.
        QVERIFY(sellerProductManagementBodyOf(searches().last())["keyword"].is_null());
        // Lets the pause started by the last keystroke run out. Had the clear button left it
        // pending, a fourth search would go out here.
        m_h.clock.advance(SellerProductManagementPage::kSearchDebounceMs);
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 3);
        QVERIFY(page()->searchField()->text().isEmpty());
    }

    // The session ends during the pause after a keystroke: the search never goes out (it would have gone
    // without a token), nor does the clear button's or a pull's reload.
    void theEndedSessionSearchesNothing()
    {
        QVERIFY(m_h.openSettled());
        QCOMPARE(searches().size(), 1);
        QTest::keyClicks(page()->searchField(), u"tea"_qs);
        // Runs the clean-ups of a sign-out directly while the page stays open with its pause
        // pending, which is the moment under test.
        porlu::core::runSignOutCleanUps();
        m_h.clock.advance(SellerProductManagementPage::kSearchDebounceMs);
        auto *clear = page()->findChild<QToolButton *>(u"sellerProductClearSearchButton"_qs);
        QVERIFY(clear);
        // The clean-up may or may not have taken the button away; the click is made only when
        // there is something to click, and the count has to be 1 in both cases.
        if (clear->isVisible())
            QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 1);
    }

    // The rows name only the width before and after. 1200 to 500 starts with 24 a page and reloads
    // with 10; 700 to 1000 stays in one class, so its expected size is 0 for no reload.
    void aResizeAcrossAWidthClassReloads_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("size"); // 0: no reload
        QTest::newRow("tablet to desktop") << 900 << 1200 << 24;
        QTest::newRow("desktop to phone") << 1200 << 500 << 10;
        QTest::newRow("within the tablet class") << 700 << 1000 << 0;
    }

    void aResizeAcrossAWidthClassReloads()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, size);
        QVERIFY(m_h.openSettled(from));
        // The first size is checked against the rule itself, so a changed rule keeps this check in
        // step, while the size after the resize is a literal from the row.
        QCOMPARE(queryOf(searches().first(), u"size"_qs), porlu::features::seller::sellerProductPageSizeFor(from));
        page()->resize(to, 900);
        if (size == 0) {
            // The row without a reload needs the barrier before its count, since there is no
            // request to wait for.
            QVERIFY(nothingMoreSent());
            QCOMPARE(searches().size(), 1);
            return;
        }
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(queryOf(searches().last(), u"size"_qs), size);
        // A page size change makes the old page numbers meaningless, so the list has to start
        // again from page 0.
        QCOMPARE(queryOf(searches().last(), u"page"_qs), 0);
    }

    // All rows start from 23 products with the ids 1 to 23. Five from 25 on are all new, 23 + 5 =
    // 28. Six from 21 on are 21 to 26, of which 21, 22 and 23 are already there, so 23 + 3 = 26.
    void pagingAppendsAndEnds_data()
    {
        QTest::addColumn<int>("nextCount");
        QTest::addColumn<int>("nextFirst");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("an empty next page ends") << 0 << 100 << 23 << false;
        QTest::newRow("a short next page ends") << 5 << 25 << 28 << false;
        QTest::newRow("repeated ids kept once") << 6 << 21 << 26 << false;
    }

    void pagingAppendsAndEnds()
    {
        QFETCH(int, nextCount);
        QFETCH(int, nextFirst);
        QFETCH(int, expected);
        QFETCH(bool, hasMore);
        // Ids 1 to 24, then id 3 again, then index 23, which is id 24, taken out: 24 entries on
        // the wire but 23 different products.
        QList<Json> first = sellerProductsWire(24);
        // A repeated id inside the page yields one product.
        first.append(sellerProductWire(3));
        first.removeAt(23);
        answerSearch(first);
        QVERIFY(m_h.openSettled());
        QCOMPARE(m_h.page->controller().products().size(), 23);
        // The page came full with 24 entries though only 23 were kept, so dropping a repeat must
        // not be taken for a short last page.
        QVERIFY(m_h.page->controller().hasMore());
        // The controller counts the pages loaded, so after the first page this is 1, which is also
        // the number the next request asks for.
        QCOMPARE(m_h.page->controller().currentPage(), 1);
        // Set only after the first page has settled, so that it answers the next page alone.
        answerSearch(sellerProductsWire(nextCount, nextFirst));
        LazyListView *list = page()->listView();
        QVERIFY(list);
        scrollToEnd(list);
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(queryOf(searches().last(), u"page"_qs), 1);
        QVERIFY(m_h.idle());
        QCOMPARE(m_h.page->controller().products().size(), expected);
        QCOMPARE(m_h.page->controller().hasMore(), hasMore);
        // An empty or short page still counts as loaded, so the number goes to 2 in all three
        // rows.
        QCOMPARE(m_h.page->controller().currentPage(), 2);
        // The list still stands at its end here, and with nothing more to load it must not ask
        // again.
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 2);
    }

    // The counterpart to the short pages above: ids 1 to 24 and then 25 to 48 give 48 products,
    // and a second page that came full has to leave paging open.
    void aFullPageKeepsPaging()
    {
        answerSearch(sellerProductsWire(24));
        QVERIFY(m_h.openSettled());
        answerSearch(sellerProductsWire(24, 25));
        scrollToEnd(page()->listView());
        QTRY_COMPARE(searches().size(), 2);
        QVERIFY(m_h.idle());
        QCOMPARE(m_h.page->controller().products().size(), 48);
        QVERIFY(m_h.page->controller().hasMore());
        QCOMPARE(m_h.page->controller().currentPage(), 2);
    }

    void aFailedFirstPageShowsRetry()
    {
        // Set before the page opens, so the search at opening is the one that fails.
        m_h.tools.server.on("POST", porlu::test::kStoreSearch, productReply(R"({"message":"store busy"})", 500));
        QVERIFY(m_h.openSettled());
        QCOMPARE(page()->shown().state(), LoadState::error);
        // The message is the one in the server's body, kept for the error view, not a general
        // text.
        QCOMPARE(m_h.page->controller().errorMessage(), std::optional(u"store busy"_qs));
        auto *retry = page()->findChild<QPushButton *>(u"sellerProductRetryButton"_qs);
        QVERIFY(retry);
        // The good answer must be in place before the click, because the button searches at once.
        answerSearch(sellerProductsWire(2));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(searches().size(), 2);
        QTRY_COMPARE(page()->shown().state(), LoadState::content);
        QCOMPARE(m_h.page->controller().products().size(), 2);
    }

    void aFailedNextPageKeepsTheListAndWaitsForTheSeller()
    {
        answerSearch(sellerProductsWire(24));
        QVERIFY(m_h.openSettled());
        // Set after the first page is in, so only the next page fails.
        m_h.tools.server.on("POST", porlu::test::kStoreSearch, productReply(R"({"message":"busy"})", 500));
        scrollToEnd(page()->listView());
        QTRY_COMPARE(searches().size(), 2);
        QVERIFY(m_h.idle());
        QCOMPARE(m_h.page->controller().products().size(), 24);
        // A failed next page must not turn the whole page into the error view: the 24 loaded
        // products stay usable.
        QCOMPARE(page()->shown().state(), LoadState::content);
        QTRY_VERIFY(page()->isNextPageHeld());
        // The end item, rebuilt at the list's end, asks for nothing by itself.
        QCoreApplication::processEvents();
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 2);
        // Within the second after the failure the seller's scroll does not ask either; after it, it does.
        LazyListView *list = page()->listView();
        // One step up from the end is a real scroll, made while the clock still stands at the
        // moment of the failure, so it falls inside the wait.
        list->setScrollOffset(list->maxScrollOffset() - 1);
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 2);
        m_h.clock.advance(SellerProductManagementPage::kNextPageRetryMs);
        answerSearch(sellerProductsWire(3, 25));
        // The step back from one short of the end is the scroll that asks; setting an offset the
        // list already had might be no movement at all.
        list->setScrollOffset(list->maxScrollOffset());
        QTRY_COMPARE(searches().size(), 3);
        // Page 1 is asked for a second time: the failure did not move the page number on, so no
        // products are skipped. The three new ones make 24 + 3 = 27.
        QCOMPARE(queryOf(searches().last(), u"page"_qs), 1);
        QVERIFY(m_h.idle());
        QCOMPARE(m_h.page->controller().products().size(), 27);
    }

    // Two refreshes overlap and their answers arrive in the opposite order. The older brings two
    // products from id 50, the newer four from id 70, so the count and first id tell which one
    // won.
    void aRefreshOvertakesAHeldAnswer()
    {
        QVERIFY(m_h.openSettled());
        m_h.tools.server.on("POST", porlu::test::kStoreSearch,
                            productReply(sellerProductPage(sellerProductsWire(2, 50)), 200, true));
        // Started detached because its answer is held: waiting for the task here would never reach
        // the line that releases it.
        startDetached(m_h.page->controller().loadProducts(true), u"test refresh"_qs);
        // The first refresh must have reached the server before the second starts; otherwise it
        // could pick up the newer answer and nothing would be overtaken.
        QVERIFY(m_h.tools.server.waitForHeldReplies(1));
        answerSearch(sellerProductsWire(4, 70));
        startDetached(m_h.page->controller().loadProducts(true), u"test second refresh"_qs);
        QTRY_COMPARE(searches().size(), 3);
        // The page has to come to rest on the newer answer while the older one is still held.
        QVERIFY(m_h.idle());
        m_h.tools.server.releaseHeldReplies();
        QVERIFY(nothingMoreSent());
        // Gives the late answer a turn to be handled. The list must ignore it; taking it in would
        // leave two products from id 50.
        QCoreApplication::processEvents();
        QCOMPARE(m_h.page->controller().products().size(), 4);
        QCOMPARE(m_h.page->controller().products().first().id, 70);
    }

    // Only a product on sale goes off. Each of the other statuses here goes on sale, including one
    // under review and a deleted one.
    void aToggleSendsTheWholeProduct_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("target");
        QTest::newRow("on sale goes off") << QByteArray("ON_SALE") << u"OFF_SALE"_qs;
        QTest::newRow("off sale goes on") << QByteArray("OFF_SALE") << u"ON_SALE"_qs;
        QTest::newRow("pending review goes on") << QByteArray("PENDING_REVIEW") << u"ON_SALE"_qs;
        QTest::newRow("deleted goes on") << QByteArray("DELETED") << u"ON_SALE"_qs;
    }

    // The update call takes a whole product, so a toggle that sent just the status could lose the
    // rest. The test compares the sent body field by field with the product the server had listed.
    void aToggleSendsTheWholeProduct()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, target);
        const Json product = sellerProductWire(7, status.constData());
        answerSearch({product});
        m_h.tools.server.onJson("POST", "/products/update", sellerProductManagementProductJson(product));
        QVERIFY(m_h.openSettled());
        // The task is run to its end here. A run without a value reads as false, so a timeout
        // fails the check just as a refused update does.
        const bool done = runTask(m_h.page->controller().toggleProductStatus(m_h.page->controller().products().first()))
                              .value.value_or(false);
        QVERIFY(done);
        QCOMPARE(sent("/products/update").size(), 1);
        const Json body = sellerProductManagementBodyOf(sent("/products/update").first());
        QCOMPARE(QString::fromStdString(body["status"].get<std::string>()), target);
        // The id goes out as a string, 7 as "7".
        QVERIFY(body["id"] == Json("7"));
        // The list calls it title, the update calls it name; the value has to be the same.
        QVERIFY(body["name"] == product["title"]);
        for (const char *key : {"skus",
                                "pickupServiceTypes",
                                "pickupServiceTypeFees",
                                "pickupAddress",
                                "pickupLongitude",
                                "pickupLatitude",
                                "pickupTimeStart",
                                "pickupTimeEnd",
                                "brand",
                                "freeShippingThreshold",
                                "purchaseUrl",
                                "shippingPreparationHours",
                                "dailyShippingDeadline",
                                "shippingDescription",
                                "supportsScheduledShipping",
                                "shippingDateRange",
                                "enablePlatformDelivery",
                                "imageUrls",
                                "stock",
                                "price"})
            QVERIFY2(body[key] == product[key], key);
        // These two are compared with literals, the category and currency expected for the test
        // product, and stand apart from the fields compared with the wire.
        QVERIFY(body["category"] == Json("HOME"));
        QVERIFY(body["currency"] == Json("TWD"));
        // The success reloads the first page.
        QCOMPARE(searches().size(), 2);
        QCOMPARE(queryOf(searches().last(), u"page"_qs), 0);
    }

    // The first row has a reason from the server, which is shown as it is. The second is an HTTP
    // 200 with an empty body: there is no product in it, so it counts as a failure and gets the
    // general text.
    void aFailedToggleShowsItsError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 409 << QByteArray(R"({"message":"Stock is locked"})") << u"Stock is locked"_qs;
        QTest::newRow("no answer") << 200 << QByteArray() << u"Status update failed"_qs;
    }

    void aFailedToggleShowsItsError()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QVERIFY(m_h.openSettled());
        m_h.tools.server.on("POST", "/products/update", productReply(body, status));
        auto *toggle = page()->findChild<QPushButton *>(u"sellerProductCardToggleButton"_qs);
        // Laid out: the card's buttons have their width.
        QTRY_VERIFY((toggle = page()->findChild<QPushButton *>(u"sellerProductCardToggleButton"_qs))
                    && toggle->width() > 0);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_COMPARE(sent("/products/update").size(), 1);
        QTRY_COMPARE(toastText(), text);
        QCOMPARE(toastKind(), std::optional(ToastKind::error));
        // A failed change leaves the three products as they are and brings no reload, so the count
        // of searches stays at 1.
        QCOMPARE(m_h.page->controller().products().size(), 3);
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 1);
    }

    void aBulkRunSendsOneAtATime_data()
    {
        QTest::addColumn<bool>("refuseOne");
        QTest::newRow("all accepted") << false;
        QTest::newRow("one refused") << true;
    }

    // Products 1 and 3 are selected and not on sale, so each gets a request. Product 2 is selected
    // but already on sale and is skipped, and 4 is not selected. Both answers are held, which
    // shows that the second request waits for the first answer.
    void aBulkRunSendsOneAtATime()
    {
        QFETCH(bool, refuseOne);
        answerSearch({sellerProductWire(1, "OFF_SALE"), sellerProductWire(2, "ON_SALE"),
                      sellerProductWire(3, "PENDING_REVIEW"), sellerProductWire(4, "OFF_SALE")});
        QVERIFY(m_h.openSettled());
        for (qint64 id : {1, 2, 3})
            page()->setProductSelected(id, true);
        // An id no longer loaded stays in the set but counts nowhere.
        page()->setProductSelected(99, true);
        // Queued answers are used in order, the first for product 1 and the second for product 3.
        m_h.tools.server.enqueue(
            "POST", "/products/update",
            productReply(sellerProductManagementProductJson(sellerProductWire(1, "ON_SALE")), 200, true));
        m_h.tools.server.enqueue(
            "POST", "/products/update",
            refuseOne ? productReply(R"({"message":"no"})", 400, true)
                      : productReply(sellerProductManagementProductJson(sellerProductWire(3, "ON_SALE")), 200, true));
        auto *publish = page()->findChild<QPushButton *>(u"sellerProductBulkOnSaleButton"_qs);
        QVERIFY(publish && publish->isEnabled());
        QTest::mouseClick(publish, Qt::LeftButton);
        QVERIFY(m_h.tools.server.waitForHeldReplies(1));
        // With the first answer still held, a run that sent its requests together would show a
        // second one here.
        QVERIFY(nothingMoreSent());
        QCOMPARE(sent("/products/update").size(), 1);
        QVERIFY(sellerProductManagementBodyOf(sent("/products/update").first())["id"] == Json("1"));
        m_h.tools.server.releaseHeldReplies();
        // The release let the first answer go, so the one held now is the answer to the second
        // request.
        QVERIFY(m_h.tools.server.waitForHeldReplies(1));
        QCOMPARE(sent("/products/update").size(), 2);
        QVERIFY(sellerProductManagementBodyOf(sent("/products/update").last())["id"] == Json("3"));
        m_h.tools.server.releaseHeldReplies();
        if (refuseOne) {
            // A refused run shows the general text for the action, not the message in the refusing
            // answer.
            QTRY_COMPARE(toastText(), u"Batch On Sale failed"_qs);
            QCOMPARE(toastKind(), std::optional(ToastKind::error));
        } else {
            // The 3 counts the selected products that are loaded, 1, 2 and 3, although 2 needed no
            // request. Id 99 is not loaded and is left out.
            QTRY_COMPARE(toastText(), u"Bulk On Sale updated for 3 products"_qs);
            QCOMPARE(toastKind(), std::optional(ToastKind::success));
        }
        // The selection is emptied after a refused run as well as an accepted one, and id 99 goes
        // with it.
        QVERIFY(page()->selectedProductIds().isEmpty());
        QVERIFY(nothingMoreSent());
        QCOMPARE(sent("/products/update").size(), 2);
    }

    // The selection is a set of ids apart from the loaded products. With 1, 2 and 3 selected and
    // only product 2 loaded, the set keeps its size of 3 while the button counts 1.
    void theSelectionSurvivesTabsAndSearches()
    {
        QVERIFY(m_h.openSettled());
        page()->toggleVisibleSelection();
        QCOMPARE(page()->selectedProductIds(), (QSet<qint64>{1, 2, 3}));
        auto *select = page()->findChild<QPushButton *>(u"sellerProductSelectVisibleButton"_qs);
        QCOMPARE(select->text(), u"3 selected"_qs);
        // One product starting at id 2, so that exactly one of the three selected stays loaded
        // after the tab change.
        answerSearch(sellerProductsWire(1, 2));
        page()->tabBar()->setCurrentIndex(2);
        QTRY_COMPARE(searches().size(), 2);
        QVERIFY(m_h.idle());
        QCOMPARE(page()->selectedProductIds().size(), 3);
        // Only the loaded ones count.
        QTRY_COMPARE(select->text(), u"1 selected"_qs);
        QTest::keyClicks(page()->searchField(), u"a"_qs);
        m_h.clock.advance(SellerProductManagementPage::kSearchDebounceMs);
        QTRY_COMPARE(searches().size(), 3);
        QCOMPARE(page()->selectedProductIds().size(), 3);
        QTest::mouseClick(page()->findChild<QPushButton *>(u"sellerProductClearSelectionButton"_qs), Qt::LeftButton);
        // Clearing takes out the selected ids that are not loaded too, not only the one counted on
        // the button.
        QVERIFY(page()->selectedProductIds().isEmpty());
    }

    // Checks what a copy takes over, what it leaves empty and what it changes, by the body of the
    // one create request.
    void aCopyGoesOutAsANewProduct()
    {
        Json source = sellerProductWire(8, "OFF_SALE", 4, 2, "FOOD", "Oolong");
        source["sourceRegion"] = "TW";
        source["subscriptionAccessNote"] = "Note";
        source["stockAlertThreshold"] = 3;
        source["minStock"] = 7;
        answerSearch({source});
        m_h.tools.server.onJson("POST", "/products/create", sellerProductManagementProductJson(sellerProductWire(9)));
        QVERIFY(m_h.openSettled());
        QVERIFY(runTask(m_h.page->controller().copyProduct(m_h.page->controller().products().first()))
                    .value.value_or(false));
        QCOMPARE(sent("/products/create").size(), 1);
        const Json body = sellerProductManagementBodyOf(sent("/products/create").first());
        QVERIFY(body["title"] == Json("Oolong (Copy)"));
        QVERIFY(body["price"] == source["price"]);
        QVERIFY(body["stock"] == Json(4));
        QVERIFY(body["currency"] == Json("TWD"));
        QVERIFY(body["category"] == Json("FOOD"));
        QVERIFY(body["productType"] == Json("PHYSICAL"));
        QVERIFY(body["imageUrls"] == source["imageUrls"]);
        QVERIFY(body["pickupTimeStart"] == Json("09:00"));
        QVERIFY(body["pickupTimeEnd"] == Json("18:00"));
        QVERIFY(body["pickupAddress"] == Json("To be set"));
        QVERIFY(body["sourceRegion"] == Json("TW"));
        QVERIFY(body["subscriptionAccessNote"] == Json("Note"));
        // The copy warns at the original's stock alert and its minimum stock.
        QVERIFY(body["stockAlertThreshold"] == Json(3));
        QVERIFY(body["minStock"] == Json(7));
        // The copy goes out without the variants and pickup services, as empty arrays and not as
        // null.
        QVERIFY(body["skus"] == Json::array());
        QVERIFY(body["pickupServiceTypes"] == Json::array());
        // These keys are sent with null, so they have to be present in the body; the status below
        // is different and must be missing altogether.
        for (const char *key : {"tags", "brand", "enablePlatformDelivery"})
            QVERIFY2(body[key].is_null(), key);
        QVERIFY(!body.contains("status"));
        QCOMPARE(searches().size(), 2);
    }

    // The title holds markup and quotes on purpose: a label that guessed its format could show Mug
    // in bold and hide the tags from the seller.
    void theDeleteQuestionShowsTheTitlePlain()
    {
        answerSearch({sellerProductWire(5, "ON_SALE", 5, 1, "HOME", "<b>Mug</b> \"Deluxe\"")});
        QVERIFY(m_h.openSettled());
        // The call returns the dialog while it is still open, so the test can read its texts and
        // press its buttons.
        QDialog *dialog =
            m_h.page->controller().showDeleteConfirmation(m_h.page->controller().products().first(), page());
        QVERIFY(dialog);
        auto *message = dialog->findChild<QLabel *>(u"sellerProductDeleteMessage"_qs);
        QCOMPARE(
            message->text(),
            u"Are you sure you want to delete product \"<b>Mug</b> \"Deluxe\"\"? This action cannot be undone."_qs);
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QCOMPARE(dialog->findChild<QLabel *>(u"sellerProductDeleteTitle"_qs)->text(), u"Confirm Delete"_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"sellerProductDeleteCancelButton"_qs), Qt::LeftButton);
        QVERIFY(nothingMoreSent());
        // The path ends in the product's id, 5, so a delete sent in spite of Cancel would be
        // recorded under it.
        QVERIFY(sent("/products/5").isEmpty());
    }

    // An HTTP 200 is not enough for success: the last row has an envelope that says false, and it
    // must show the server's reason like an HTTP failure does.
    void deleteOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << 200 << QByteArray(R"({"success":true,"message":"ok"})") << true
                                 << u"Product deleted successfully"_qs;
        QTest::newRow("an HTTP failure") << 500 << QByteArray(R"({"message":"Server down"})") << false
                                         << u"Server down"_qs;
        QTest::newRow("an envelope that failed")
            << 200 << QByteArray(R"({"success":false,"message":"Product has open orders"})") << false
            << u"Product has open orders"_qs;
    }

    void deleteOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, deleted);
        QFETCH(QString, text);
        QVERIFY(m_h.openSettled());
        m_h.tools.server.on("DELETE", "/products/2", productReply(body, status));
        // Index 1 of the default products is id 2, which matches the path set above.
        QDialog *dialog =
            m_h.page->controller().showDeleteConfirmation(m_h.page->controller().products().at(1), page());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"sellerProductDeleteConfirmButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(sent("/products/2").size(), 1);
        QTRY_COMPARE(toastText(), text);
        QCOMPARE(toastKind(), std::optional(deleted ? ToastKind::success : ToastKind::error));
        QVERIFY(m_h.idle());
        QVERIFY(nothingMoreSent());
        // Only a real delete reads the list again, 1 + 1 = 2; after a failure the search at
        // opening stays the only one.
        QCOMPARE(searches().size(), deleted ? 2 : 1);
    }

    void theOptionsSheetCopies()
    {
        QVERIFY(m_h.openSettled());
        m_h.tools.server.onJson("POST", "/products/create", sellerProductManagementProductJson(sellerProductWire(10)));
        QToolButton *more = nullptr;
        QTRY_VERIFY((more = page()->findChild<QToolButton *>(u"sellerProductCardMoreButton"_qs)) && more->width() > 0);
        QTest::mouseClick(more, Qt::LeftButton);
        ProductOptionsSheet *sheet = nullptr;
        // The sheet is looked for under the window, since it is shown over the page and need not
        // be its child.
        QTRY_VERIFY((sheet = page()->window()->findChild<ProductOptionsSheet *>()));
        QWidget *copy = sheet->findChild<QWidget *>(u"sellerProductOptionCopy"_qs);
        QVERIFY(copy);
        QTest::mouseClick(copy, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_COMPARE(sent("/products/create").size(), 1);
        // The sheet has to be gone, not just hidden: findChild would still find a hidden one.
        QTRY_VERIFY(!page()->window()->findChild<ProductOptionsSheet *>());
        QTRY_COMPARE(searches().size(), 2);
    }

    // A deleted product and a changed stock are plain information; the other four are shown as a
    // success.
    void liveEventsReloadWithTheirToast_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<ToastKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("created") << QByteArray("PRODUCT_CREATED") << ToastKind::success
                                 << u"Product created successfully!"_qs;
        QTest::newRow("updated") << QByteArray("PRODUCT_UPDATED") << ToastKind::success
                                 << u"Product information updated"_qs;
        QTest::newRow("status") << QByteArray("PRODUCT_STATUS_CHANGED") << ToastKind::success
                                << u"Product status changed"_qs;
        QTest::newRow("deleted") << QByteArray("PRODUCT_DELETED") << ToastKind::info << u"Product deleted"_qs;
        QTest::newRow("images") << QByteArray("PRODUCT_IMAGE_UPDATED") << ToastKind::success
                                << u"Product images updated"_qs;
        QTest::newRow("stock") << QByteArray("PRODUCT_STOCK_CHANGED") << ToastKind::info << u"Product stock changed"_qs;
    }

    void liveEventsReloadWithTheirToast()
    {
        QFETCH(QByteArray, type);
        QFETCH(ToastKind, kind);
        QFETCH(QString, text);
        // The stream has to be open before the page is built, because the page is handed its event
        // source when it opens.
        QVERIFY(m_h.tools.openStream());
        QVERIFY(m_h.openSettled(1200, m_h.tools.stream.sse.get()));
        answerSearch(sellerProductsWire(24));
        scrollToEnd(page()->listView());
        // Clears the search at opening, and any made by the scroll up to now, so the first one
        // recorded next is the event's reload.
        m_h.tools.server.clearRequests();
        m_h.tools.pushEvent(type, R"({"productId":1})");
        QTRY_VERIFY(!searches().isEmpty());
        QCOMPARE(queryOf(searches().first(), u"page"_qs), 0);
        QTRY_COMPARE(toastText(), text);
        QCOMPARE(toastKind(), std::optional(kind));
        // One reload: the list is still scrolled to its end, so a full first page may page on, never reload again.
        const QList<porlu::test::RecordedRequest> after = searches();
        // Starts at 1 because the search at 0 is the reload itself, checked above; the ones after
        // it have to be for later pages.
        for (qsizetype i = 1; i < after.size(); ++i)
            QVERIFY2(queryOf(after.at(i), u"page"_qs) > 0, "a second reload");
    }

    // A batch import announces each product it creates: the burst reloads the list once, with one notice.
    void aBurstOfCreatedProductsReloadsOnceWithOneNotice()
    {
        QVERIFY(m_h.tools.openStream());
        QVERIFY(m_h.openSettled(1200, m_h.tools.stream.sse.get()));
        answerSearch(sellerProductsWire(24));
        m_h.tools.server.clearRequests();
        QSet<QObject *> notices;
        SellerProductManagementToastCounter counter(notices);
        // The filter sits on the window because it looks at child events, and those go to the
        // parent that the toast is added to.
        page()->window()->installEventFilter(&counter);
        QByteArray burst;
        for (int id = 1; id <= 30; ++id)
            burst += porlu::http::eventFrame("PRODUCT_CREATED", "{\"productId\":" + QByteArray::number(id) + "}");
        // The 30 frames go out in a single push, so they come in as a burst and not as 30 separate
        // events with time between them.
        m_h.tools.server.pushToAllStreams(burst);
        // Reloads ask for the first page; a later page the short list asks for by itself is no reload.
        const auto reloads = [this] {
            qsizetype count = 0;
            for (const auto &search : searches())
                count += queryOf(search, u"page"_qs) == 0;
            return count;
        };
        QTRY_COMPARE(reloads(), qsizetype(1));
        QTRY_COMPARE(toastText(), u"Product created successfully!"_qs);
        QVERIFY(porlu::test::crossApiBarrier(m_h.tools.server));
        // Well past the turns a burst may take: still the one reload.
        for (int turn = 0; turn < 2 * SellerProductManagementPage::kLiveBurstTurns; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(porlu::test::crossApiBarrier(m_h.tools.server));
        QCOMPARE(reloads(), qsizetype(1));
        // Counts widgets, so a second notice with the same text would be seen, which a check of
        // the text alone could miss.
        QCOMPARE(notices.size(), 1);
        page()->window()->removeEventFilter(&counter);
    }

    // A change made on the list (a delete, a copy, a status change) and the events the server sends for it, as
    // the server does, before its answer: the list is read once for the change and its echo, counted at the
    // server as the searches of the first page.
    void aChangeAndItsEchoReloadTheListOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<QByteArray>>("echo");
        // The echo before the answer, as the server pushes it while it answers, or after the list was read again,
        // as it may come over the event stream's own connection.
        QTest::addColumn<bool>("echoFirst");
        // What the echo says, each once: the reload it no longer brings takes none of it away.
        QTest::addColumn<QStringList>("notices");
        // Three changes in two orders give six rows. The status change is echoed by two events, so
        // it expects two notices from one reload.
        for (const bool first : {true, false}) {
            const char *when = first ? "echo first" : "echo last";
            QTest::addRow("delete, %s", when) << u"delete"_qs << QList<QByteArray>{"PRODUCT_DELETED"} << first
                                              << QStringList{u"Product deleted"_qs};
            QTest::addRow("copy, %s", when) << u"copy"_qs << QList<QByteArray>{"PRODUCT_CREATED"} << first
                                            << QStringList{u"Product created successfully!"_qs};
            QTest::addRow("status, %s", when)
                << u"status"_qs << QList<QByteArray>{"PRODUCT_UPDATED", "PRODUCT_STATUS_CHANGED"} << first
                << QStringList{u"Product information updated"_qs, u"Product status changed"_qs};
        }
    }
    void aChangeAndItsEchoReloadTheListOnce()
    {
        QFETCH(QString, change);
        QFETCH(QList<QByteArray>, echo);
        QFETCH(bool, echoFirst);
        QFETCH(QStringList, notices);
        QVERIFY(m_h.tools.openStream());
        QVERIFY(m_h.openSettled(1200, m_h.tools.stream.sse.get()));
        const SellerProductManagementToastTexts toasts;
        // A copy and not a reference: the reload replaces the list the product came from while the
        // change is still using it. Index 1 is the product with id 2.
        const porlu::api::Product product = m_h.page->controller().products().at(1);
        QByteArray path;
        if (change == u"delete") {
            path = "/products/" + QByteArray::number(product.id);
            // Held in all three cases, so that the test decides whether the echo comes before or
            // after the answer.
            m_h.tools.server.on("DELETE", path, productReply(R"({"success":true,"message":"ok"})", 200, true));
        } else if (change == u"copy") {
            path = "/products/create";
            m_h.tools.server.on("POST", path,
                                productReply(sellerProductManagementProductJson(sellerProductWire(90)), 200, true));
        } else {
            path = "/products/update";
            m_h.tools.server.on(
                "POST", path,
                productReply(sellerProductManagementProductJson(sellerProductWire(product.id)), 200, true));
        }
        // Drops the search at opening; from here on the one reload allowed is counted from zero.
        m_h.tools.server.clearRequests();
        const auto reloads = [this] {
            qsizetype count = 0;
            for (const auto &search : searches())
                count += queryOf(search, u"page"_qs) == 0;
            return count;
        };
        bool finished = false;
        // The coroutine uses the lambda's captures after it has been suspended, so the lambda is a
        // named local that lives on until the test has waited for finished. Called as a temporary,
        // it would leave the captures dangling.
        const auto run = [&]() -> QCoro::Task<> {
            if (change == u"delete")
                co_await m_h.page->controller().deleteProduct(product, page());
            else if (change == u"copy")
                co_await m_h.page->controller().copyProduct(product);
            else
                co_await m_h.page->controller().toggleProductStatus(product);
            finished = true;
        };
        porlu::core::startDetached(run(), u"change"_qs);
        // The change has reached the server and waits for its answer, which is the point at which
        // a real server would send its events.
        QTRY_COMPARE(m_h.tools.server.heldReplies(), 1);
        int delivered = 0;
        // These listeners are added after the page's own and only count arrivals, so the test
        // knows when the echo has come through instead of guessing a delay.
        std::vector<porlu::core::EventSubscription> listeners;
        for (const QByteArray &type : echo)
            listeners.push_back(
                m_h.tools.stream.sse->getEventStream(QString::fromLatin1(type)).listen([&delivered](const Json &) {
                    ++delivered;
                }));
        // Sends the events in the order given and waits until as many were delivered as were sent;
        // it runs once in a row, either before the answer or after the reload.
        const auto sendEcho = [&] {
            for (const QByteArray &type : echo)
                m_h.tools.pushEvent(type, "{\"productId\":" + QByteArray::number(product.id) + "}");
            return porlu::test::waitFor([&] { return delivered == int(echo.size()); });
        };
        if (echoFirst) {
            QVERIFY(sendEcho());
            for (int turn = 0; turn < 2 * SellerProductManagementPage::kLiveBurstTurns; ++turn)
                QCoreApplication::processEvents();
            // The echo alone must not read the list while the change is unanswered, even after
            // twice the turns a burst may take. The reload comes with the answer.
            QCOMPARE(reloads(), qsizetype(0));
        }
        m_h.tools.server.releaseHeldReplies();
        QTRY_VERIFY(finished);
        QVERIFY(m_h.idle());
        if (!echoFirst) {
            // The change has already brought its reload before the echo is sent, so any further
            // one counted below would be the echo's.
            QCOMPARE(reloads(), qsizetype(1));
            QVERIFY(sendEcho());
        }
        for (int turn = 0; turn < 2 * SellerProductManagementPage::kLiveBurstTurns; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(nothingMoreSent());
        QVERIFY(m_h.idle());
        // One request for the change itself, so a single reload cannot hide a change that was sent
        // twice.
        QCOMPARE(requestsTo(m_h.tools.server, path).size(), qsizetype(1));
        QCOMPARE(reloads(), qsizetype(1));
        // Each text has to come up exactly once: 0 would mean the notice was lost together with
        // its reload, 2 that it was repeated.
        for (const QString &notice : std::as_const(notices))
            QVERIFY2(toasts.count(notice) == 1, qPrintable(notice + u" in: "_qs + toasts.seen()));
    }

    // A new product saved from the product page the list opened, its events coming while that page is on top:
    // one reload when the list is back.
    void aNewProductReloadsTheListOnce()
    {
        QVERIFY(m_h.tools.openStream());
        QVERIFY(m_h.openSettled(1200, m_h.tools.stream.sse.get()));
        m_h.tools.server.clearRequests();
        // The depth before the push; after the pop it must be the same, which shows that just the
        // product page was taken off.
        const qsizetype below = m_h.router().stack().size();
        auto *add = page()->findChild<QToolButton *>(u"sellerProductAddButton"_qs);
        QVERIFY(add && add->isVisible());
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_COMPARE(m_h.router().currentRouteName(), SellerProductRoute::name.toString());
        int delivered = 0;
        std::vector<porlu::core::EventSubscription> listeners;
        listeners.push_back(
            m_h.tools.stream.sse->getEventStream(u"PRODUCT_CREATED"_qs).listen([&delivered](const Json &) {
                ++delivered;
            }));
        m_h.tools.pushEvent("PRODUCT_CREATED", R"({"productId":91})");
        QTRY_COMPARE(delivered, 1);
        // True is the result that tells the list something was saved. The event already arrived
        // while the page was covered, so both reasons to reload meet here and must give one
        // search.
        QVERIFY(m_h.router().pop(QVariant(true)));
        QCOMPARE(m_h.router().stack().size(), below);
        QTRY_VERIFY(searches().size() >= 1);
        QVERIFY(m_h.idle());
        for (int turn = 0; turn < 2 * SellerProductManagementPage::kLiveBurstTurns; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(nothingMoreSent());
        QVERIFY(m_h.idle());
        // Counts all searches, not only those for the first page: the default answer of three
        // products is a short page, so no later page is due.
        QCOMPARE(searches().size(), 1);
        QTRY_COMPARE(toastText(), u"Product created successfully!"_qs);
    }

    // One product edited from its card: the save's return and the events the server sends for it while the
    // product page is on top reload the list once, with the events' notice.
    void anEditReloadsTheListOnce_data()
    {
        QTest::addColumn<QList<QByteArray>>("whileEditing");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no event") << QList<QByteArray>() << QString();
        QTest::newRow("the update's event")
            << QList<QByteArray>{"PRODUCT_UPDATED"} << u"Product information updated"_qs;
        QTest::newRow("update and status events")
            << QList<QByteArray>{"PRODUCT_UPDATED", "PRODUCT_STATUS_CHANGED"} << u"Product status changed"_qs;
    }

    void anEditReloadsTheListOnce()
    {
        QFETCH(QList<QByteArray>, whileEditing);
        QFETCH(QString, notice);
        QVERIFY(m_h.tools.openStream());
        QVERIFY(m_h.openSettled(1200, m_h.tools.stream.sse.get()));
        ProductCard *card = nullptr;
        // Looked up until a card is there and visible, because the cards are built as the list is
        // laid out.
        QTRY_VERIFY((card = page()->findChild<ProductCard *>()) && card->isVisible());
        m_h.tools.server.clearRequests();
        const qsizetype below = m_h.router().stack().size();
        QTest::mouseClick(card->editButton(), Qt::LeftButton);
        QTRY_COMPARE(m_h.router().currentRouteName(), SellerProductRoute::name.toString());
        // As the server answers a save: its events come while the product page is still on top. The page
        // listened first, so it has each one when this listener has.
        int delivered = 0;
        std::vector<porlu::core::EventSubscription> listeners;
        for (const QByteArray &type : whileEditing)
            listeners.push_back(
                m_h.tools.stream.sse->getEventStream(QString::fromLatin1(type)).listen([&delivered](const Json &) {
                    ++delivered;
                }));
        for (const QByteArray &type : whileEditing)
            m_h.tools.pushEvent(type, R"({"productId":1})");
        // In the row without events both sides are 0 and this passes at once.
        QTRY_COMPARE(delivered, int(whileEditing.size()));
        for (int turn = 0; turn < 2 * SellerProductManagementPage::kLiveBurstTurns; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(nothingMoreSent());
        // While the product page covers the list, the events must wait: no search goes out until
        // the seller is back.
        QCOMPARE(searches().size(), 0);
        QVERIFY(m_h.router().pop(QVariant(true)));
        QCOMPARE(m_h.router().stack().size(), below);
        QTRY_VERIFY(searches().size() >= 1);
        QVERIFY(m_h.idle());
        // Well past the turns a burst may take, and every answer in: still the one reload of the first page.
        for (int turn = 0; turn < 2 * SellerProductManagementPage::kLiveBurstTurns; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(nothingMoreSent());
        QVERIFY(m_h.idle());
        QCOMPARE(searches().size(), 1);
        QCOMPARE(queryOf(searches().first(), u"page"_qs), 0);
        // The row without events expects no particular notice, so its toast is not looked at.
        if (!notice.isEmpty())
            QTRY_COMPARE(toastText(), notice);
    }
};

QTEST_MAIN(SellerProductManagementTest)
#include "tst_seller_product_management.moc"
