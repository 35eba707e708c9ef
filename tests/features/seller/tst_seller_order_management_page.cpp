// The seller's orders against the fake server: what each tab asks for, paging and its failures, a reload that
// overtakes a held page, the seven live order events and their toasts, the summary chips, and the order card
// over the statuses with its copy, contact, return review and detail roads.
#include "api_barrier.h"
#include "seller_tools_test_support.h"
#include "wire_fixtures.h"

#include "features/seller/domain/seller_order_tabs.h"
#include "features/seller/presentation/orders/seller_order_list_card.h"
#include "features/seller/presentation/orders/seller_order_management_page.h"
#include "features/seller/presentation/orders/seller_orders_summary.h"

#include "core/router/app_router.h"
#include "core/services/chat/quick_message_store.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/page_load.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/json_parse.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::OrderWire;
using porlu::test::runTask;

namespace {

// The stubbed replies and searches() both use this path, so what the server answers and what the
// tests count cannot drift apart.
const QByteArray kSellerOrderManagementSearch = "/orders/seller/search";

// Ids run on from first, so sellerOrders(5, 21) gives S21 to S25. That lets a second page follow
// on from S1 to S20 without a clash, and lets a test tell by the id which reply an order came
// from.
QList<Json> sellerOrders(int count, int first = 1, const char *status = "PENDING_SHIPMENT")
{
    QList<Json> list;
    for (int i = 0; i < count; ++i)
        list << OrderWire("S" + std::to_string(first + i)).status(status).json();
    return list;
}

// A body that does not parse becomes a default Json instead of stopping the test here, so it is
// the caller's checks on the fields that have to notice it.
Json sellerOrdersBodyOf(const porlu::test::RecordedRequest &request)
{
    return porlu::api::tryParseJson(request.body).value_or(Json());
}

// Returns an empty list both for an empty "status" array and for a missing or non-array one. A
// test that cares about the difference has to look at the body itself, as
// eachTabAsksForItsStatuses does.
QStringList sellerOrderManagementStatusesOf(const Json &body)
{
    QStringList statuses;
    if (body.contains("status") && body["status"].is_array()) {
        for (const Json &status : body["status"])
            statuses << QString::fromStdString(status.get<std::string>());
    }
    return statuses;
}

// With held set, the server keeps the answer back until releaseHeldReplies(), which is how a test
// gets a request that is still under way while others are answered.
CannedReply sellerOrderManagementReply(QByteArray body, int status = 200, bool held = false)
{
    return porlu::test::sellerReply(std::move(body), status, held);
}

// A page that stands in for another area's: it notes its route's argument.
template<class Route>
void registerRecordingPage(const QString &objectName)
{
    // The builder is kept in the registry and runs after this function has returned, so it
    // captures the name by value. The widget it makes belongs to the parent it is given.
    PageRegistry::instance().registerPage<Route>(
        [objectName](const typename Route::Args &, AppRouter &, QWidget *parent) -> QWidget * {
            auto *page = new QWidget(parent);
            page->setObjectName(objectName);
            return page;
        });
}

} // namespace

#include "test_metatypes.h"
#include "toast_metatypes.h"
// Lets a list of orders be a test data column, as in summaryChipsCountTheLoadedOrders_data(). The
// macro belongs at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(QList<porlu::api::Json>)

class SellerOrderManagementPageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;
    // Declared after the harness, so it is destroyed before it: the page holds the router, the
    // orders API and the auth service that come from the harness. Tests may also reset it early to
    // see what happens once the page is gone.
    std::unique_ptr<SellerOrderManagementPage> m_page;

    // Looked up on each call rather than kept, so it comes from the harness as init() has just
    // started it.
    AppRouter &router() { return m_h.locator().get<AppRouter>(); }
    // An empty stack gives an empty path, since last() on an empty list is not allowed. A
    // comparison with a real path then simply fails or goes on waiting.
    QString topPath() { return router().stack().isEmpty() ? QString() : router().stack().last().data.path; }
    // Counts from the last clearRequests(), so the sizes the tests compare are totals since init()
    // or since their own clearing, not since the latest step.
    QList<porlu::test::RecordedRequest> searches() const { return m_h.requests(kSellerOrderManagementSearch); }

    // Without events the page gets a null stream, which is enough for the tests that push no live
    // event. The size is fixed because the paging tests depend on how far the list can scroll. A
    // null return means the window was never exposed, though m_page is then still set.
    SellerOrderManagementPage *openPage(SseService *events = nullptr, int width = 1200)
    {
        m_page = std::make_unique<SellerOrderManagementPage>(SellerOrderManagementServices{
            .orders = m_h.locator().get<porlu::api::MemberOrdersApi>(),
            .auth = m_h.locator().get<IAuthService>(),
            .events = events,
            .router = router(),
        });
        m_page->resize(width, 900);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // The first load of "Needs action" has been asked for and answered.
    bool openSettled(SseService *events = nullptr)
    {
        // The steps stop at the first failure: window shown, one search recorded, tab 1 no longer
        // loading. Waiting for the request first matters, because a tab that has not begun to load
        // is idle too. It does not ask for a successful answer, so the tests of failed loads use
        // it as well. Replies for the first load must be registered before this call.
        return openPage(events) && porlu::test::waitFor([this] { return searches().size() == 1; }) && idle(1);
    }

    // Says only that no load is running, not that one has run. After a tab change or a scroll,
    // wait for the search count to grow first, or this may pass before the load begins. Without a
    // page it waits and then returns false.
    bool idle(int tab) const
    {
        return porlu::test::waitFor([this, tab] { return m_page && !m_page->tabState(tab).isLoading; });
    }

    // Goes before a check that a count has not grown. Read at once, the count could look right
    // merely because a further request had not reached the server yet.
    bool nothingMoreSent() { return porlu::test::crossApiBarrier(m_h.server); }

    // Null when there is no page or no widget of that name. The list is lazy, so a row far down
    // may have to be scrolled into sight before its card is found, as S20 is in
    // aFailedNextPageKeepsTheList().
    SellerOrderListCard *card(const QString &id) const
    {
        return m_page ? m_page->findChild<SellerOrderListCard *>(u"sellerOrderListCard_"_qs + id) : nullptr;
    }

    QString toastText() const { return porlu::test::toastShown(m_page.get()); }

    // Empty when there is no page or no toast, so comparing it with an expected kind fails cleanly
    // instead of reading through a null pointer.
    std::optional<ToastKind> toastKind() const
    {
        AppToastWidget *toast = m_page ? AppToast::current(m_page.get()) : nullptr;
        return toast ? std::optional(toast->kind()) : std::nullopt;
    }

    // Joins the texts of the panel's labels, so one contains() can look for a title or a message
    // without knowing which label holds it. No panel gives an empty string, which contains none of
    // the expected texts.
    QString panelTexts(int tab) const
    {
        QWidget *panel =
            m_page->tabView(tab)->findChild<QWidget *>(u"sellerOrdersErrorPanel_"_qs + QString::number(tab));
        QStringList texts;
        if (panel) {
            for (const QLabel *label : panel->findChildren<QLabel *>())
                texts << label->text();
        }
        return texts.join(u'|');
    }

    // Rows are measured as they come into sight, so the end moves while the list scrolls towards it.
    static void scrollToEnd(LazyListView *list)
    {
        // Each pass jumps to the end as known so far, then lets pending events run so that newly
        // visible rows are measured. That may push the end further down, and the loop stops once
        // offset and end agree. Twenty passes bound it. Running out is silent and shows up later
        // as a search that never comes.
        for (int pass = 0; pass < 20; ++pass) {
            list->setScrollOffset(list->maxScrollOffset());
            QCoreApplication::processEvents();
            if (list->scrollOffset() == list->maxScrollOffset())
                return;
        }
    }

    // The click position is in the widget's own coordinates, so it uses rect() and not geometry(),
    // which is relative to the parent.
    static void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once for the whole class, while init() and cleanup() run around each test and each
        // data row.
        QVERIFY(m_h.initialise());
        // The clipboard outlives a test run. An order number left there earlier could let
        // copyPutsTheNumberOnTheClipboard() pass without a copy.
        QGuiApplication::clipboard()->clear();
    }

    void init()
    {
        QVERIFY(m_h.start());
        // The default answer is S1 to S3, all waiting for shipment. Three is short of a full page
        // of 20, so no next page follows. A test that needs something else registers another reply
        // for the same path before it opens the page.
        m_h.server.onJson("POST", kSellerOrderManagementSearch, porlu::test::orderPage(sellerOrders(3)));
        QList<PageRouteInfo> base;
        base.append(ChatSessionListRoute());
        // A known route lies at the bottom of the stack, so a page opened from a card sits above
        // it and can be popped with a result.
        QVERIFY(runTask(router().replaceAll(base)).ok());
        // Puts the navigation just made and the one a test makes next into different loop windows
        // of the guard.
        QVERIFY(m_h.auth.guardClock.passTheLoopWindow());
        // Comes last, so that whatever the set-up sent is forgotten and the first search of the
        // page is number 1, which openSettled() waits for.
        m_h.server.clearRequests();
    }

    void cleanup()
    {
        // This also runs when a test stops halfway at a failed check, so a reply may still be held
        // here. Releasing comes first, then the page goes while its services still exist, and the
        // harness stops last.
        m_h.server.releaseHeldReplies();
        m_page.reset();
        // Keeps a toast of this test from being read by the next one, where toastText() and
        // toastKind() look for the current toast.
        AppToast::dismissCurrent(nullptr);
        m_h.stop();
    }

    // The lists are compared as lists, so their order counts as well as their members: changing
    // the order in which a tab names its statuses breaks the row.
    void eachTabAsksForItsStatuses_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("statuses");
        QTest::newRow("all") << 0 << QStringList();
        QTest::newRow("needs action") << 1
                                      << QStringList{u"PENDING_SHIPMENT"_qs, u"RETURN_REQUESTED"_qs,
                                                     u"DISPUTE_OPENED"_qs, u"DISPUTE_RESPONDED"_qs};
        QTest::newRow("in transit") << 2
                                    << QStringList{u"SHIPPED"_qs,
                                                   u"DELIVERY_ASSIGNING"_qs,
                                                   u"DELIVERY_ASSIGNED"_qs,
                                                   u"DELIVERY_EN_ROUTE_TO_PICKUP"_qs,
                                                   u"DELIVERY_PICKED_UP"_qs,
                                                   u"DELIVERY_EN_ROUTE_TO_BUYER"_qs,
                                                   u"DELIVERY_PICKUP_DELAYED"_qs,
                                                   u"DELIVERY_DELIVERY_DELAYED"_qs,
                                                   u"RETURN_APPROVED"_qs,
                                                   u"RETURN_SHIPPED_BY_BUYER"_qs,
                                                   u"RETURN_SHIPPING_DELAYED"_qs};
        QTest::newRow("completed") << 3
                                   << QStringList{u"DELIVERY_COMPLETED"_qs,
                                                  u"COMPLETED_FINAL"_qs,
                                                  u"CANCELLED_BY_BUYER"_qs,
                                                  u"CANCELLED_BY_SELLER"_qs,
                                                  u"CANCELLED_BY_PLATFORM"_qs,
                                                  u"DELIVERY_FAILED"_qs,
                                                  u"DELIVERY_RETURNING"_qs,
                                                  u"RETURN_RECEIVED"_qs,
                                                  u"RETURN_REJECTED"_qs,
                                                  u"REFUND_NO_RETURN_OFFERED"_qs,
                                                  u"REFUND_NO_RETURN_PARTIAL_OFFERED"_qs,
                                                  u"REFUNDED"_qs,
                                                  u"DISPUTE_RESOLVED"_qs};
    }

    void eachTabAsksForItsStatuses()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, statuses);
        QVERIFY(openSettled());
        // Opening loads "Needs action" once.
        QCOMPARE(m_page->currentTab(), 1);
        // The barrier comes before the count, so a load of another tab sent on opening would be
        // seen here as a second search.
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 1);
        // The other tabs need one switch and end at two searches. Tab 1 is already selected, so it
        // has to be left and chosen again, which makes three.
        if (tab != 1) {
            m_page->selectTab(tab);
            QTRY_COMPARE(searches().size(), 2);
        } else {
            // Away and back: the tab starts over from page 1.
            m_page->selectTab(0);
            QTRY_COMPARE(searches().size(), 2);
            m_page->selectTab(1);
            QTRY_COMPARE(searches().size(), 3);
        }
        const Json body = sellerOrdersBodyOf(searches().last());
        QCOMPARE(sellerOrderManagementStatusesOf(body), statuses);
        // An empty list for "All", not a missing one.
        QVERIFY(body.contains("status") && body["status"].is_array());
        QCOMPARE(body["page"].get<int>(), 1);
        QCOMPARE(body["size"].get<int>(), 20);
        // Both forms of "no keyword" are accepted: the field left out and the field sent as null.
        QVERIFY(!body.contains("keyword") || body["keyword"].is_null());
        QVERIFY(idle(tab));
        // Tab 1 has been answered twice with S1 to S3 by now. Three orders and not six show that
        // coming back replaces the list instead of adding to it.
        QCOMPARE(m_page->tabState(tab).orders.size(), 3);
    }

    void ordersOfNoTabShowUnderAllOnly_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("purchase in progress") << u"PURCHASE_IN_PROGRESS"_qs;
        QTest::newRow("proof submitted") << u"PROOF_SUBMITTED"_qs;
        QTest::newRow("buyer confirmed") << u"BUYER_CONFIRMED"_qs;
    }

    // Works on the tab tables alone and opens no page.
    void ordersOfNoTabShowUnderAllOnly()
    {
        QFETCH(QString, status);
        const auto value = porlu::api::OrderStatusEnum::fromWireText(status);
        // A misspelt status would be in no tab's list and so pass the loop below for the wrong
        // reason. It is stopped here.
        QVERIFY(value);
        // Starts at 1 because tab 0 is "All", which is checked by its empty filter instead.
        for (int tab = 1; tab < kSellerOrderTabCount; ++tab)
            QVERIFY(!sellerOrderTabStatuses(tab).contains(*value));
        // "All" filters nothing, so the server's every order reaches it.
        QVERIFY(sellerOrderStatusFilter(0).isEmpty());
    }

    // The two counts lie on either side of the page size: 20 orders fill a page of 20, so there
    // may be more, while 19 do not.
    void pagingFollowsTheLastPage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("asksMore");
        QTest::newRow("a full page pages on") << 20 << true;
        QTest::newRow("a short page ends") << 19 << false;
    }

    void pagingFollowsTheLastPage()
    {
        QFETCH(int, count);
        QFETCH(bool, asksMore);
        // Takes the place of the three orders set in init(), which would be too few to scroll.
        m_h.server.onJson("POST", kSellerOrderManagementSearch, porlu::test::orderPage(sellerOrders(count)));
        QVERIFY(openSettled());
        QCOMPARE(m_page->tabState(1).hasMore, asksMore);
        QCOMPARE(m_page->tabState(1).page, 1);
        LazyListView *list = m_page->tabView(1)->listView();
        QVERIFY(list);
        // The steps below stop 400 px and 150 px before the end. With less than 400 px to scroll,
        // the first offset would fall below zero and the "far from the end" case would mean
        // nothing.
        QVERIFY(list->maxScrollOffset() > 400);
        // Registered before the scroll, since the next page may be asked for as soon as the list
        // moves. It also covers the short page: a search that should not go out would be answered
        // and counted.
        m_h.server.on("POST", kSellerOrderManagementSearch,
                      sellerOrderManagementReply(porlu::test::orderPage(sellerOrders(5, 21))));
        // Far from the end nothing is asked for; within 200 px of it the next page is.
        list->setScrollOffset(list->maxScrollOffset() - 400);
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 1);
        // The end is read again, because rows measured since the last scroll may have moved it.
        list->setScrollOffset(list->maxScrollOffset() - 150);
        if (!asksMore) {
            QVERIFY(nothingMoreSent());
            QCOMPARE(searches().size(), 1);
            // With nothing more to load, the foot of the list shows its closing note, and the row
            // of 19 orders ends here.
            auto *end = m_page->tabView(1)->findChild<FrontstageListEndState *>(u"sellerOrdersEndState_1"_qs);
            QVERIFY(end);
            QCOMPARE(end->shown(), FrontstageListEndState::Shown::endNote);
            return;
        }
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(sellerOrdersBodyOf(searches().last())["page"].get<int>(), 2);
        QVERIFY(idle(1));
        // Reached by the full page alone: 20 + 5 = 25. Five orders are short of a page, so hasMore
        // turns false after page 2.
        QCOMPARE(m_page->tabState(1).orders.size(), count + 5);
        QCOMPARE(m_page->tabState(1).page, 2);
        QVERIFY(!m_page->tabState(1).hasMore);
    }

    void aFailedNextPageKeepsTheList()
    {
        m_h.server.onJson("POST", kSellerOrderManagementSearch, porlu::test::orderPage(sellerOrders(20)));
        QVERIFY(openSettled());
        // Set after the first load has settled, so that page 1 succeeds and page 2 is the one that
        // fails.
        m_h.server.on("POST", kSellerOrderManagementSearch, sellerOrderManagementReply(R"({"message":"busy"})", 500));
        LazyListView *list = m_page->tabView(1)->listView();
        scrollToEnd(list);
        QTRY_COMPARE(searches().size(), 2);
        QVERIFY(idle(1));
        QCOMPARE(m_page->tabState(1).orders.size(), 20);
        // The page number moves on only with a page that arrived. If it had gone to 2 here, the
        // next attempt would ask for page 3 and the orders S21 to S40 would be skipped.
        QCOMPARE(m_page->tabState(1).page, 1);
        QCOMPARE(m_page->tabState(1).error, std::optional(u"busy"_qs));
        // The error is kept in the tab's state while the view goes on showing the orders. A failed
        // first load or reload shows the error panel instead.
        QCOMPARE(m_page->tabView(1)->shown(), LoadState::content);
        QTRY_VERIFY(card(u"S20"_qs));
        // Resting at the end asks nothing more; scrolling back to it asks again.
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 2);
        m_h.server.on("POST", kSellerOrderManagementSearch,
                      sellerOrderManagementReply(porlu::test::orderPage(sellerOrders(20, 21))));
        // Moves 800 px up, well out of the 200 px zone at the end, so that the scroll below enters
        // the zone anew. Staying inside it would ask for nothing.
        list->setScrollOffset(list->maxScrollOffset() - 800);
        scrollToEnd(list);
        QTRY_COMPARE(searches().size(), 3);
        QCOMPARE(sellerOrdersBodyOf(searches().last())["page"].get<int>(), 2);
        QVERIFY(idle(1));
        // 20 + 20 = 40: the second attempt is added to the kept list, and its success clears the
        // error.
        QCOMPARE(m_page->tabState(1).orders.size(), 40);
        QVERIFY(!m_page->tabState(1).error);
    }

    // The three rows cover where the text comes from: the server's own message, a fixed text when
    // the body holds none, and another fixed text when the status is 200 but there is no body at
    // all.
    void aFailedLoadShowsThePanel_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server message") << 400 << QByteArray(R"({"message":"店鋪已停權"})") << u"店鋪已停權"_qs;
        QTest::newRow("no message") << 500 << QByteArray("oops") << u"Failed to load orders. Refresh later."_qs;
        QTest::newRow("empty body") << 200 << QByteArray() << u"Cannot load order data"_qs;
    }

    void aFailedLoadShowsThePanel()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        m_h.server.on("POST", kSellerOrderManagementSearch, sellerOrderManagementReply(body, status));
        QVERIFY(openSettled());
        QCOMPARE(m_page->tabView(1)->shown(), LoadState::error);
        // On failure the texts found are printed, which tells a missing panel from one with the
        // wrong message.
        QVERIFY2(panelTexts(1).contains(shown), qPrintable(panelTexts(1)));
        QVERIFY(panelTexts(1).contains(u"Load failed"_qs));
        // Retry reloads the tab from page 1.
        m_h.server.on("POST", kSellerOrderManagementSearch,
                      sellerOrderManagementReply(porlu::test::orderPage(sellerOrders(2))));
        auto *retry = m_page->tabView(1)->findChild<QPushButton *>(u"sellerOrdersRetryButton_1"_qs);
        QVERIFY(retry);
        QCOMPARE(retry->text(), u"Retry"_qs);
        tap(retry);
        // The wait has to come before reading the last search. Until the retry arrives, the last
        // one is the first load, which asked for page 1 too and would satisfy the check below.
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(sellerOrdersBodyOf(searches().last())["page"].get<int>(), 1);
        QTRY_COMPARE(m_page->tabView(1)->shown(), LoadState::content);
        QVERIFY(card(u"S2"_qs));
    }

    // A reload that fails empties the tab and shows the panel, unlike a failed next page, which
    // leaves the orders in place.
    void aFailedReloadReplacesTheList()
    {
        QVERIFY(openSettled());
        QCOMPARE(m_page->tabView(1)->shown(), LoadState::content);
        // Set once the list is shown, so there is something for the failed reload to replace.
        m_h.server.on("POST", kSellerOrderManagementSearch, sellerOrderManagementReply(R"({"message":"down"})", 503));
        auto *reload = m_page->tabView(1)->findChild<QToolButton *>(u"sellerOrdersSummaryReload"_qs);
        QVERIFY(reload);
        tap(reload);
        QTRY_COMPARE(m_page->tabView(1)->shown(), LoadState::error);
        QVERIFY(panelTexts(1).contains(u"down"_qs));
        QVERIFY(m_page->tabState(1).orders.isEmpty());
    }

    void anEmptyTabSaysSoAndReloads()
    {
        m_h.server.onJson("POST", kSellerOrderManagementSearch, porlu::test::orderPage({}));
        QVERIFY(openSettled());
        // A successful answer without orders is a state of its own, apart from error and content,
        // with its own title and reload button.
        QCOMPARE(m_page->tabView(1)->shown(), LoadState::empty);
        QWidget *empty = m_page->tabView(1)->findChild<QWidget *>(u"sellerOrdersEmptyState_1"_qs);
        QVERIFY(empty);
        QCOMPARE(porlu::test::shownText(empty, u"sellerOrdersEmptyTitle"_qs), u"No orders need action"_qs);
        auto *reload = empty->findChild<QPushButton *>(u"sellerOrdersEmptyReload"_qs);
        QVERIFY(reload);
        tap(reload);
        QTRY_COMPARE(searches().size(), 2);
    }

    // The ids tell the three answers apart: S1 to S20 is the first load, S21 to S40 the held
    // second page, S101 to S120 the reload.
    void aReloadOvertakesAHeldPage()
    {
        m_h.server.onJson("POST", kSellerOrderManagementSearch, porlu::test::orderPage(sellerOrders(20)));
        QVERIFY(openSettled());
        // Page 2 is held; a reload goes out all the same and its answer wins.
        m_h.server.on("POST", kSellerOrderManagementSearch,
                      sellerOrderManagementReply(porlu::test::orderPage(sellerOrders(20, 21)), 200, true));
        LazyListView *list = m_page->tabView(1)->listView();
        scrollToEnd(list);
        // Makes sure the request for page 2 has reached the server before the reply is changed.
        // Otherwise page 2 might get the reload's answer, and nothing would be overtaken.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        m_h.server.on("POST", kSellerOrderManagementSearch,
                      sellerOrderManagementReply(porlu::test::orderPage(sellerOrders(20, 101))));
        // Finishes while page 2 is still held, so a reload neither waits for a running page nor is
        // dropped because of it. The searches are then the first load, page 2 and the reload,
        // which makes three.
        QVERIFY(runTask(m_page->loadOrdersForTab(1, true)).ok());
        QCOMPARE(searches().size(), 3);
        QCOMPARE(sellerOrdersBodyOf(searches().last())["page"].get<int>(), 1);
        QCOMPARE(m_page->tabState(1).orders.first().id, u"S101"_qs);
        // Now the answer to page 2 comes in late. It belongs to a list that is no longer shown and
        // must be dropped: 20 orders, not 40, with S101 still first and the page still 1.
        m_h.server.releaseHeldReplies();
        // The checks come after the barrier. Made straight after the release, they would pass
        // before the late answer could have changed anything.
        QVERIFY(nothingMoreSent());
        QCOMPARE(m_page->tabState(1).orders.size(), 20);
        QCOMPARE(m_page->tabState(1).orders.first().id, u"S101"_qs);
        QCOMPARE(m_page->tabState(1).page, 1);
        QVERIFY(!m_page->tabState(1).isLoading);
        // The next page asked for follows what is shown.
        m_h.server.on("POST", kSellerOrderManagementSearch,
                      sellerOrderManagementReply(porlu::test::orderPage(sellerOrders(1, 121))));
        // The list view is looked up again after the reload instead of trusting the earlier
        // pointer.
        list = m_page->tabView(1)->listView();
        QVERIFY(list);
        // The new rows need a moment to be laid out. Without the wait, the list could still be too
        // short to scroll.
        QTRY_VERIFY(list->maxScrollOffset() > 400);
        scrollToEnd(list);
        QTRY_COMPARE(searches().size(), 4);
        // Page 2 and not 3: the reload set the count back to 1, and the late answer did not move
        // it.
        QCOMPARE(sellerOrdersBodyOf(searches().last())["page"].get<int>(), 2);
    }

    // Each row pairs an event type, as it is pushed into the stream, with the kind and text of the
    // toast it must raise.
    void liveEventsReloadTheSelectedTab_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<ToastKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("created") << QByteArray("ORDER_CREATED") << ToastKind::success << u"New order!"_qs;
        QTest::newRow("status") << QByteArray("ORDER_STATUS_CHANGED") << ToastKind::info << u"Order status changed"_qs;
        QTest::newRow("shipped") << QByteArray("ORDER_SHIPPED") << ToastKind::success << u"Order shipped"_qs;
        QTest::newRow("delivered") << QByteArray("ORDER_DELIVERED") << ToastKind::success << u"Order delivered"_qs;
        QTest::newRow("completed") << QByteArray("ORDER_COMPLETED") << ToastKind::success << u"Order completed"_qs;
        QTest::newRow("cancelled") << QByteArray("ORDER_CANCELLED") << ToastKind::warning << u"Order cancelled"_qs;
        QTest::newRow("updated") << QByteArray("ORDER_UPDATE") << ToastKind::info << u"Order updated"_qs;
    }

    void liveEventsReloadTheSelectedTab()
    {
        QFETCH(QByteArray, type);
        QFETCH(ToastKind, kind);
        QFETCH(QString, text);
        // The stream must be open before the page is made, because the page is handed the service
        // itself. It gets a plain pointer, and the harness keeps ownership.
        QVERIFY(m_h.openStream());
        QVERIFY(openSettled(m_h.stream.sse.get()));
        // Leaves the tab that opens by default. A reload fixed to tab 1 would then show itself by
        // asking for PENDING_SHIPMENT first, where tab 3 begins with DELIVERY_COMPLETED.
        m_page->selectTab(3);
        QTRY_COMPARE(searches().size(), 2);
        QVERIFY(idle(3));
        // Forgets the two searches made so far, so the one counted next is due to the event.
        m_h.server.clearRequests();
        m_h.pushEvent(type, R"({"orderId":"S1"})");
        QTRY_COMPARE(searches().size(), 1);
        // Crossing the barrier and counting again shows that one event causes one reload, not
        // several.
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 1);
        QCOMPARE(sellerOrderManagementStatusesOf(sellerOrdersBodyOf(searches().first())).first(),
                 u"DELIVERY_COMPLETED"_qs);
        QCOMPARE(sellerOrdersBodyOf(searches().first())["page"].get<int>(), 1);
        QTRY_COMPARE(toastText(), text);
        QCOMPARE(toastKind(), std::optional(kind));

        // Gone: the event changes nothing.
        m_page.reset();
        m_h.server.clearRequests();
        // Without the page there is no visible sign that the event has arrived. The test listens
        // for itself and counts, since zero searches would prove nothing if the event were still
        // on its way.
        int seen = 0;
        // The listener holds a reference to seen. The subscription is declared after it and so is
        // destroyed first.
        const EventSubscription counter =
            GlobalEventBus::instance().on(QString::fromLatin1(type)).listen([&seen](const Json &) { ++seen; });
        m_h.pushEvent(type, R"({"orderId":"S1"})");
        QVERIFY(porlu::test::waitFor([&seen] { return seen > 0; }));
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 0);
    }

    void summaryChipsCountTheLoadedOrders_data()
    {
        QTest::addColumn<QList<Json>>("orders");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<bool>("urgentInError");
        // As doubles, 0.1 + 0.2 gives slightly more than 0.3, and the chip must still read 0.30.
        // One of these two orders counts as delivering, not both.
        QList<Json> none = {OrderWire("A").status("SHIPPED").amount(0.1).json(),
                            OrderWire("B").status("DELIVERY_PICKUP_DELAYED").amount(0.2).json()};
        QTest::newRow("nothing urgent, 0.1 + 0.2")
            << none
            << QStringList{u"Current count 2"_qs, u"Needs action 0"_qs, u"Delivering 1"_qs, u"Page amount 0.30 USDT"_qs}
            << false;
        // "Needs action" is 1 and not 2: the answered dispute waits for someone else, although its
        // status is among those tab 1 asks for. The amount is 10 + 2.5 + 0 = 12.50.
        QList<Json> one = {OrderWire("A").status("RETURN_REQUESTED").amount(10).json(),
                           OrderWire("B").status("DISPUTE_RESPONDED").amount(2.5).json(),
                           OrderWire("C").status("DELIVERY_PICKED_UP").amount(0).json()};
        QTest::newRow("one urgent, 10 + 2.5") << one
                                              << QStringList{u"Current count 3"_qs, u"Needs action 1"_qs,
                                                             u"Delivering 1"_qs, u"Page amount 12.50 USDT"_qs}
                                              << true;
    }

    void summaryChipsCountTheLoadedOrders()
    {
        QFETCH(QList<Json>, orders);
        QFETCH(QStringList, chips);
        QFETCH(bool, urgentInError);
        // The fake server does not filter by status, so tab 1 can be given orders of any kind. The
        // chips are counted from what was loaded.
        m_h.server.onJson("POST", kSellerOrderManagementSearch, porlu::test::orderPage(orders));
        QVERIFY(openSettled());
        auto *header = m_page->tabView(1)->findChild<SellerOrdersSummaryHeader *>();
        QVERIFY(header);
        QCOMPARE(porlu::test::shownText(header, u"sellerOrdersSummaryTitle"_qs), u"Pending orders overview"_qs);
        QStringList shown;
        // The names stand in the order of the "chips" column, because the texts are compared as
        // one list.
        for (const QString &name : {u"sellerOrdersCountChip"_qs, u"sellerOrdersUrgentChip"_qs,
                                    u"sellerOrdersShippingChip"_qs, u"sellerOrdersAmountChip"_qs}) {
            auto *chip = header->findChild<SummaryChip *>(name);
            QVERIFY2(chip, qPrintable(name));
            shown << chip->text();
        }
        QCOMPARE(shown, chips);
        const AppColorScheme &scheme = kitScheme(m_page.get());
        // The urgent chip takes the error colour once its count is above zero and the primary
        // colour at zero.
        QCOMPARE(header->findChild<SummaryChip *>(u"sellerOrdersUrgentChip"_qs)->colour(),
                 urgentInError ? scheme.error : scheme.primary);
    }

    // The colour column holds the name of a role in the scheme, since the actual colour is known
    // only when the card exists. The button names are in the order in which the card's children
    // are found.
    void theCardFollowsTheStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("pending shipment")
            << u"PENDING_SHIPMENT"_qs << u"Shipment needed"_qs << u"Needs action"_qs << u"error"_qs
            << QStringList{u"sellerCancelOrderButton"_qs, u"sellerShipOrderButton"_qs};
        QTest::newRow("return requested") << u"RETURN_REQUESTED"_qs << u"Return review needed"_qs << u"Needs action"_qs
                                          << u"error"_qs << QStringList{u"sellerReviewRefundButton"_qs};
        QTest::newRow("dispute opened") << u"DISPUTE_OPENED"_qs << u"Dispute reply needed"_qs << u"Needs action"_qs
                                        << u"error"_qs << QStringList{u"sellerViewDisputeButton"_qs};
        // A digital order waiting for the seller's delivery proof is the seller's to act on, not to track.
        QTest::newRow("delivery proof needed") << u"PURCHASE_IN_PROGRESS"_qs << u"Delivery proof needed"_qs
                                               << u"Needs action"_qs << u"error"_qs << QStringList();
        QTest::newRow("proof sent") << u"PROOF_SUBMITTED"_qs << u"Order Status"_qs << u"Tracking"_qs << u"primary"_qs
                                    << QStringList();
        QTest::newRow("dispute answered") << u"DISPUTE_RESPONDED"_qs << u"Waiting for dispute handling"_qs
                                          << u"Waiting"_qs << u"tertiary"_qs << QStringList();
        QTest::newRow("picked up") << u"DELIVERY_PICKED_UP"_qs << u"Track delivery progress"_qs << u"Tracking"_qs
                                   << u"primary"_qs << QStringList();
        QTest::newRow("pickup delayed") << u"DELIVERY_PICKUP_DELAYED"_qs << u"Order Status"_qs << u"Tracking"_qs
                                        << u"primary"_qs << QStringList();
        QTest::newRow("completed") << u"COMPLETED_FINAL"_qs << u"Order Status"_qs << u"Tracking"_qs << u"primary"_qs
                                   << QStringList();
    }

    void theCardFollowsTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, title);
        QFETCH(QString, badge);
        QFETCH(QString, colour);
        QFETCH(QStringList, buttons);
        // One order with the status under test, served to tab 1 whatever tab it would belong to.
        // That lets the row for a finished order use the same path as the others.
        m_h.server.onJson("POST", kSellerOrderManagementSearch,
                          porlu::test::orderPage({OrderWire("C1").status(status.toStdString()).json()}));
        QVERIFY(openSettled());
        SellerOrderListCard *shown = card(u"C1"_qs);
        QVERIFY(shown);
        QCOMPARE(porlu::test::shownText(shown, u"sellerOrderTaskTitle"_qs), title);
        QCOMPARE(porlu::test::shownText(shown, u"sellerOrderNumber"_qs), u"Order Number: C1"_qs);
        auto *priority = shown->findChild<OrderPriorityBadge *>();
        QVERIFY(priority);
        QCOMPARE(priority->text(), badge);
        const AppColorScheme &scheme = kitScheme(shown);
        // A name other than "error" or "tertiary" stands for primary.
        const QColor expected = colour == u"error"      ? scheme.error
                                : colour == u"tertiary" ? scheme.tertiary
                                                        : scheme.primary;
        QCOMPARE(priority->colour(), expected);
        QStringList names;
        // Counts push buttons alone. Copy and contact are tool buttons, a separate class, so they
        // do not appear here and an order with nothing to act on gives an empty list.
        for (const QPushButton *button : shown->findChildren<QPushButton *>())
            names << button->objectName();
        QCOMPARE(names, buttons);
        QCOMPARE(shown->frame()->accessibleName(), u"View order C1"_qs);
    }

    // The columns are Json so that a row can send null. The card falls back step by step: the name
    // if there is one, else the user name, else the buyer's id, here 7.
    void theCardNamesTheBuyer_data()
    {
        QTest::addColumn<Json>("name");
        QTest::addColumn<Json>("username");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name") << Json("Lin") << Json("lin88") << u"Buyer: Lin"_qs;
        QTest::newRow("user name") << Json() << Json("lin88") << u"Buyer: lin88"_qs;
        QTest::newRow("id") << Json() << Json() << u"Buyer: 7"_qs;
    }

    void theCardNamesTheBuyer()
    {
        QFETCH(Json, name);
        QFETCH(Json, username);
        QFETCH(QString, shown);
        m_h.server.onJson(
            "POST", kSellerOrderManagementSearch,
            porlu::test::orderPage(
                {OrderWire("C1").with("buyerName", name).with("buyerUsername", username).amount(10).json()}));
        QVERIFY(openSettled());
        SellerOrderListCard *one = card(u"C1"_qs);
        QVERIFY(one);
        QCOMPARE(porlu::test::shownText(one, u"sellerOrderBuyer"_qs), shown);
        QCOMPARE(porlu::test::shownText(one, u"sellerOrderItems"_qs), u"Order items: Tea C1"_qs);
        QCOMPARE(porlu::test::shownText(one, u"sellerOrderQuantity"_qs), u"Quantity: 1"_qs);
        QCOMPARE(porlu::test::shownText(one, u"sellerOrderAmount"_qs), u"Amount: 10.00 USDT"_qs);
        // The expected time is made from the same fixture's createdAt with the app's own
        // formatter, so no local time is written into the test.
        const QString created = DateTimeFormatter::format(OrderWire("C1").record().createdAt,
                                                          DateTimeFormatType::dateTime, u"yyyy-MM-dd HH:mm"_qs);
        QCOMPARE(porlu::test::shownText(one, u"sellerOrderCreateTime"_qs), u"Create Time: "_qs + created);
    }

    // Uses the second card, so a button that copied the first order's number would be caught.
    void copyPutsTheNumberOnTheClipboard()
    {
        QVERIFY(openSettled());
        auto *copy = card(u"S2"_qs)->findChild<QToolButton *>(u"sellerCopyOrderNumberButton"_qs);
        QVERIFY(copy);
        QCOMPARE(copy->toolTip(), u"Copy Order Number"_qs);
        tap(copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"S2"_qs);
        QCOMPARE(toastText(), u"Order number copied to clipboard"_qs);
        QCOMPARE(toastKind(), std::optional(ToastKind::success));
    }

    void contactLeavesTheTextsAndOpensTheChat()
    {
        // The route needs a page to open. A bare widget is enough here, since the test looks only
        // at the stored texts and the path.
        registerRecordingPage<NewChatRoute>(u"standInNewChat"_qs);
        // The store is shared by the whole process, so texts left for buyer 7 by an earlier test
        // must go before the tap can be judged.
        QuickMessageStore::instance().removeQuickMessages(7);
        QVERIFY(openSettled());
        auto *contact = card(u"S1"_qs)->findChild<QToolButton *>(u"sellerContactBuyerButton"_qs);
        QVERIFY(contact);
        tap(contact);
        // Read straight after the tap with no waiting: the texts have to be in the store already
        // when the chat opens, so the page stores them first.
        const auto stored = QuickMessageStore::instance().getQuickMessages(7);
        QVERIFY(stored);
        QCOMPARE(*stored, QuickMessages::getSellerOrderQuickMessages(porlu::l10n::catalogue(), u"S1"_qs));
        QCOMPARE(stored->size(), 7);
        QTRY_COMPARE(topPath(), u"/chat/new/7"_qs);
        // The list is not reloaded for it.
        QVERIFY(nothingMoreSent());
        QCOMPARE(searches().size(), 1);
    }

    // The result is what the opened page hands back on closing. True means something changed and
    // the list is stale, while false and no result at all leave it alone.
    void pagesOpenedFromTheCardReloadOnlyOnTrue_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("button"); // empty: a tap on the card
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("detail, true") << u"COMPLETED_FINAL"_qs << QString() << u"/seller/orders/C1"_qs << QVariant(true)
                                      << true;
        QTest::newRow("detail, nothing") << u"COMPLETED_FINAL"_qs << QString() << u"/seller/orders/C1"_qs << QVariant()
                                         << false;
        QTest::newRow("detail, false") << u"SHIPPED"_qs << QString() << u"/seller/orders/C1"_qs << QVariant(false)
                                       << false;
        QTest::newRow("dispute reply, true") << u"DISPUTE_OPENED"_qs << u"sellerViewDisputeButton"_qs
                                             << u"/seller/orders/C1"_qs << QVariant(true) << true;
        QTest::newRow("return review, true") << u"RETURN_REQUESTED"_qs << u"sellerReviewRefundButton"_qs
                                             << u"/orders/C1/refund/review"_qs << QVariant(true) << true;
        QTest::newRow("return review, nothing") << u"RETURN_REQUESTED"_qs << u"sellerReviewRefundButton"_qs
                                                << u"/orders/C1/refund/review"_qs << QVariant() << false;
    }

    void pagesOpenedFromTheCardReloadOnlyOnTrue()
    {
        QFETCH(QString, status);
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(QVariant, result);
        QFETCH(bool, reloads);
        registerRecordingPage<SellerOrderDetailRoute>(u"standInDetail"_qs);
        registerRecordingPage<SellerRefundReviewRoute>(u"standInRefundReview"_qs);
        m_h.server.onJson("POST", kSellerOrderManagementSearch,
                          porlu::test::orderPage({OrderWire("C1").status(status.toStdString()).json()}));
        QVERIFY(openSettled());
        SellerOrderListCard *one = card(u"C1"_qs);
        QVERIFY(one);
        if (button.isEmpty()) {
            tap(one->frame());
        } else {
            auto *pressed = one->findChild<QPushButton *>(button);
            QVERIFY(pressed);
            tap(pressed);
        }
        // The opened page must be on top before the pop below. Popping too early would hit the
        // route that init() put at the bottom.
        QTRY_COMPARE(topPath(), path);
        QVERIFY(router().pop(result));
        if (reloads) {
            QTRY_COMPARE(searches().size(), 2);
            QCOMPARE(sellerOrdersBodyOf(searches().last())["page"].get<int>(), 1);
        } else {
            // Two rows out of three kinds of result lead here: the barrier gives an unwanted
            // reload the time to be counted.
            QVERIFY(nothingMoreSent());
            QCOMPARE(searches().size(), 1);
        }
    }

    // The dialogs are told apart by class name, written without its namespace.
    void shipAndCancelOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("ship") << u"sellerShipOrderButton"_qs << u"ShipOrderDialog"_qs;
        QTest::newRow("cancel") << u"sellerCancelOrderButton"_qs << u"SellerCancelOrderDialog"_qs;
    }

    void shipAndCancelOpenTheirDialogs()
    {
        QFETCH(QString, button);
        QFETCH(QString, dialog);
        // The orders from init() wait for shipment, the status whose card carries both buttons.
        QVERIFY(openSettled());
        auto *pressed = card(u"S1"_qs)->findChild<QPushButton *>(button);
        QVERIFY(pressed);
        tap(pressed);
        QDialog *opened = nullptr;
        // The dialog may appear some time after the tap, so the lookup is repeated and the result
        // kept by the assignment inside the check. The search starts at the window, which also
        // finds a dialog that is not a child of the page.
        QTRY_VERIFY((opened = m_page->window()->findChild<QDialog *>()) != nullptr);
        // metaObject() gives the full name with its namespaces. Taking the last part after "::"
        // leaves, for example, ShipOrderDialog.
        QCOMPARE(QString::fromLatin1(opened->metaObject()->className()).section(u"::"_qs, -1), dialog);
        // Closes the dialog without confirming, so that none is left open when cleanup() takes the
        // page away.
        opened->reject();
    }
};

// Makes a QApplication, as widgets are in use. The .moc include that follows is needed because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(SellerOrderManagementPageTest)
#include "tst_seller_order_management_page.moc"
