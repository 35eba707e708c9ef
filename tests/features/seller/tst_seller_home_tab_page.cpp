// The seller dashboard against the fake server: both reads in flight together, the tasks and readiness
// items derived from the counters and the profile, the tile forms below and from 650 pixels, where each
// task leads, and what a failed, forbidden or overlapping load leaves on the page.
#include "seller_test_support.h"

#include "core/async/detached_task.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/base_scaffold.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::kSellerId;
using porlu::test::requestsTo;
using porlu::test::runTask;
using porlu::test::sellerProfileJson;
using porlu::test::sellerReply;
using porlu::test::sellerStatsJson;

namespace {

// Gives an empty string when the parent is null or holds no such label. Callers pass a findChild()
// result straight in, so a missing tile shows up as a text mismatch in the compare instead of a
// crash.
QString sellerHomeTabPageLabelText(const QWidget *parent, const QString &name)
{
    const auto *label = parent ? parent->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

// One harness serves the whole class, but no test inherits a running workspace: each starts its
// own, directly or through openDashboard(), and cleanup() stops it. A new test has to do the same
// before it touches dashboard(), shell() or the router.
class SellerHomeTabPageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerWorkspaceHarness m_h;

    // Returns null when a step fails, because QVERIFY cannot be used in a function that returns a
    // value; callers check the pointer before going on. The three numbers of the stats are, in
    // order, pending orders, orders in progress and a total from which the completed figure is
    // worked out.
    SellerHomeTabPage *openDashboard(int width = 1200, const QByteArray &profile = sellerProfileJson(),
                                     const QByteArray &stats = sellerStatsJson(2, 1, 5))
    {
        if (!m_h.start(width, profile, stats) || !m_h.openPath(u"/seller"_qs))
            return nullptr;
        // The dashboard may not exist yet when the path has been opened, so the pointer is tested
        // before its loading flag. Waiting for the end of the load means callers see final values
        // rather than those of a page still being filled.
        if (!porlu::test::waitFor([this] { return m_h.dashboard() && !m_h.dashboard()->isLoading(); }))
            return nullptr;
        return m_h.dashboard();
    }

    // Collects the titles by probing sellerQueueItem_0, sellerQueueItem_1 and so on until a number
    // is missing. That relies on tiles being numbered from zero without gaps; the result is in
    // tile order, and empty if there is no tile 0.
    QStringList taskTitles(const SellerHomeTabPage *page) const
    {
        QStringList titles;
        for (int i = 0;; ++i) {
            QWidget *tile = page->findChild<QWidget *>(u"sellerQueueItem_%1"_qs.arg(i));
            if (!tile)
                return titles;
            titles << sellerHomeTabPageLabelText(tile, u"sellerQueueItemTitle"_qs);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before initialise() so that paths the harness resolves through QStandardPaths
        // already point at the test locations and not at the user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_h.initialise());
    }

    // Qt Test runs this after each test function and after each data row, also when a check in it
    // failed, so the next one can start a workspace of its own.
    void cleanup() { m_h.stop(); }

    // Holding the replies is what proves the overlap: the third argument of sellerReply() keeps an
    // answer back, so a request that waited for an earlier answer would not be sent at all.
    void bothReadsAreInFlightTogether()
    {
        QVERIFY(m_h.start(1200));
        // The profile is read from the server, not a cache, and both answers wait. The chat list beneath reads
        // the profile too and its read waits with them: released before the dashboard's came, the dashboard's
        // would wait for good.
        m_h.server.on("GET", "/auth/me", sellerReply(sellerProfileJson(), 200, true));
        m_h.server.on("GET", "/orders/seller/stats", sellerReply(sellerStatsJson(1, 0, 1), 200, true));
        QVERIFY(m_h.openPath(u"/seller"_qs));
        // The three are two profile reads and one read of the counters. Were the dashboard to read
        // one after the other, at least one of them would be missing here and the wait would fail.
        QVERIFY(m_h.server.waitForHeldReplies(3));
        QCOMPARE(requestsTo(m_h.server, "/auth/me").size(), 2);
        QCOMPARE(requestsTo(m_h.server, "/orders/seller/stats").size(), 1);
        // The page is checked while its answers are still held, so the loading flag and the
        // updating text belong to a load that cannot have finished. Releasing the replies any
        // earlier would turn this into a race.
        QTRY_VERIFY(m_h.dashboard());
        QVERIFY(m_h.dashboard()->isLoading());
        QCOMPARE(sellerHomeTabPageLabelText(m_h.dashboard(), u"sellerFulfillmentQueueUpdating"_qs),
                 porlu::test::catalog().updating());
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!m_h.dashboard()->isLoading());
        QCOMPARE(m_h.dashboard()->values().pendingOrders, qint64(1));
        QVERIFY(m_h.dashboard()->findChild<QPushButton *>(u"sellerFulfillmentQueueRefresh"_qs));
    }

    // Each row gives the tasks in tile order with their chips, then the four readiness values and
    // the score. After-sales is a task in each row and carries "!" instead of a number, while the
    // other three appear when their count is above zero. The score counts the readiness items in
    // good order, and the completed figure in the last item counts as good even at 0.
    void derivesTasksAndReadinessFromTheCounters_data()
    {
        const auto &l = porlu::test::catalog();
        QTest::addColumn<QByteArray>("stats");
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("readiness");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("description");
        // All counters at zero still leave one task, after-sales, and a full score of 4/4.
        QTest::newRow("a quiet day") << sellerStatsJson(0, 0, 0) << sellerProfileJson("\"Mumu\"", 0)
                                     << QStringList{l.sellerDashboardAfterSalesTitle()}
                                     << QStringList{u"! "_qs + l.sellerDashboardNeedsReview()}
                                     << QStringList{l.sellerDashboardStoreCreated(), l.sellerDashboardOpenForBusiness(),
                                                    l.sellerDashboardNormal(), u"0"_qs}
                                     << u"4/4"_qs << l.sellerDashboardHeaderStoreDescription();
        // Completed is the total less pending and in progress: 4 - 3 - 2 = -1, which must be shown
        // as 0. The two unread messages come from the profile, not from the counters. Orders
        // needing attention cost one point, hence 3/4.
        QTest::newRow("everything at once, completed never negative")
            << sellerStatsJson(3, 2, 4) << sellerProfileJson("\"Mumu\"", 2)
            << QStringList{l.sellerDashboardPendingShipmentTitle(), l.sellerDashboardAfterSalesTitle(),
                           l.sellerDashboardUnreadMessagesTitle(), l.deliveryInProgressTab()}
            // Three to ship, not "3 Needs action" beside a needs-action tab that holds returns and disputes too.
            << QStringList{u"3 "_qs + l.sellerDashboardToShip(), u"! "_qs + l.sellerDashboardNeedsReview(),
                           u"2 "_qs + l.sellerDashboardAwaitingReply(), u"2 "_qs + l.sellerDashboardTracking()}
            << QStringList{l.sellerDashboardStoreCreated(), l.sellerDashboardOpenForBusiness(),
                           l.sellerDashboardNeedsAttention(), u"0"_qs}
            << u"3/4"_qs << l.sellerDashboardHeaderStoreDescription();
        // A name of three spaces counts as no name, so both the first readiness item and the
        // header description ask for setup. Completed is 6 - 0 - 1 = 5. Setup, maintenance and
        // attention each cost a point, which leaves 1/4.
        QTest::newRow("a store name of blanks, in maintenance")
            << sellerStatsJson(0, 1, 6) << sellerProfileJson("\"   \"", 0, true)
            << QStringList{l.sellerDashboardAfterSalesTitle(), l.deliveryInProgressTab()}
            << QStringList{u"! "_qs + l.sellerDashboardNeedsReview(), u"1 "_qs + l.sellerDashboardTracking()}
            << QStringList{l.sellerDashboardNeedsSetup(), l.adminColdWalletMaintenance(),
                           l.sellerDashboardNeedsAttention(), u"5"_qs}
            << u"1/4"_qs << l.sellerDashboardHeaderSetupDescription();
        // Absent counters and an absent unread figure read as zero, so the tasks equal those of
        // the quiet day. The absent store name is the one thing that costs a point.
        QTest::newRow("counters missing, no store name")
            << QByteArray("{}") << QByteArray(R"({"id":42,"username":"mumu","role":"SELLER"})")
            << QStringList{l.sellerDashboardAfterSalesTitle()} << QStringList{u"! "_qs + l.sellerDashboardNeedsReview()}
            << QStringList{l.sellerDashboardNeedsSetup(), l.sellerDashboardOpenForBusiness(), l.sellerDashboardNormal(),
                           u"0"_qs}
            << u"3/4"_qs << l.sellerDashboardHeaderSetupDescription();
    }

    void derivesTasksAndReadinessFromTheCounters()
    {
        QFETCH(QByteArray, stats);
        QFETCH(QByteArray, profile);
        QFETCH(QStringList, tasks);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, readiness);
        QFETCH(QString, score);
        QFETCH(QString, description);
        SellerHomeTabPage *page = openDashboard(1200, profile, stats);
        QVERIFY(page);
        QCOMPARE(taskTitles(page), tasks);
        QStringList shownChips;
        // Asking for as many tiles as there are expected tasks is enough, since the compare of the
        // titles above has already ended the test if tiles were missing or left over.
        for (int i = 0; i < tasks.size(); ++i)
            shownChips << sellerHomeTabPageLabelText(page->findChild<QWidget *>(u"sellerQueueItem_%1"_qs.arg(i)),
                                                     u"sellerQueueItemStatus"_qs);
        QCOMPARE(shownChips, chips);
        // The subtitle counts tiles, not orders: with three pending and two in progress the figure
        // is 4, the number of tasks, after-sales included.
        QCOMPARE(sellerHomeTabPageLabelText(page, u"sellerFulfillmentQueueSubtitle"_qs),
                 porlu::test::catalog().sellerDashboardAttentionCount(static_cast<int>(tasks.size())));
        QStringList values;
        for (int i = 0; i < 4; ++i)
            values << sellerHomeTabPageLabelText(page->findChild<QWidget *>(u"sellerReadinessItem_%1"_qs.arg(i)),
                                                 u"sellerReadinessItemValue"_qs);
        QCOMPARE(values, readiness);
        QCOMPARE(sellerHomeTabPageLabelText(page, u"sellerStoreReadinessScore"_qs), score);
        QCOMPARE(sellerHomeTabPageLabelText(page, u"sellerCommandHeaderDescription"_qs), description);
        QVERIFY(page->findChild<QWidget *>(u"sellerCommandHeader"_qs));
        QVERIFY(page->findChild<QWidget *>(u"sellerFulfillmentQueue"_qs));
        QVERIFY(page->findChild<QWidget *>(u"sellerStoreReadinessCard"_qs));
    }

    // The first two rows sit on either side of the 650 pixel limit, so moving it by a single pixel
    // fails one of them. 1280 adds the wide layout, which the side-by-side check at the end of the
    // test needs.
    void tilesAreButtonsOnlyOnANarrowWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wholeTile");
        QTest::newRow("649") << 649 << true;
        QTest::newRow("650") << 650 << false;
        QTest::newRow("1280") << 1280 << false;
    }

    void tilesAreButtonsOnlyOnANarrowWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, wholeTile);
        SellerHomeTabPage *page = openDashboard(width, sellerProfileJson("\"Mumu\"", 1), sellerStatsJson(2, 1, 3));
        QVERIFY(page);
        QWidget *first = page->findChild<QWidget *>(u"sellerQueueItem_0"_qs);
        // The two forms exclude each other. Below 650 the tile itself is the button and shows a
        // chevron; from 650 it is a plain widget with a button inside. A tile with both would
        // offer two click targets for one task.
        QCOMPARE(qobject_cast<QAbstractButton *>(first) != nullptr, wholeTile);
        QCOMPARE(first->findChild<QWidget *>(u"sellerQueueItemChevron"_qs) != nullptr, wholeTile);
        auto *action = first->findChild<QPushButton *>(u"sellerQueueItemAction"_qs);
        QCOMPARE(action != nullptr, !wholeTile);
        if (action) {
            QCOMPARE(action->text(), porlu::test::catalog().sellerDashboardShipNowAction());
            // The inner button must keep a minimum size of 76 by 40 pixels, so that short
            // translated text does not shrink it.
            QVERIFY(action->minimumWidth() >= 76 && action->minimumHeight() >= 40);
        }
        const auto &l = porlu::test::catalog();
        // The accessible name is the same in both forms: title and detail joined by a full-width
        // comma, so changing the tile's form must not change what a screen reader is given.
        QCOMPARE(first->accessibleName(),
                 l.sellerDashboardPendingShipmentTitle() + u"，"_qs + l.sellerDashboardPendingShipmentDetail());
        // The desktop row from 1100: the two cards side by side.
        QWidget *queue = page->findChild<QWidget *>(u"sellerFulfillmentQueue"_qs);
        QWidget *readiness = page->findChild<QWidget *>(u"sellerStoreReadinessCard"_qs);
        // Positions mean something only after the layout has run, so the test waits for both cards
        // to be visible before it compares their top edges. Equal tops stand for one row; at 649
        // and 650 the tops must differ.
        QTRY_VERIFY(queue->isVisible() && readiness->isVisible());
        QCOMPARE(queue->geometry().top() == readiness->geometry().top(), width >= 1100);
    }

    // A tab of -1 means that the route is not the seller workspace and no tab is checked. The
    // three order tasks share tab 2.
    void eachTaskLeadsToItsPage_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("tab");
        QTest::newRow("pending shipment") << 0 << SellerHomeRoute::name.toString() << 2;
        QTest::newRow("after-sales") << 1 << SellerHomeRoute::name.toString() << 2;
        QTest::newRow("messages") << 2 << ChatSessionListRoute::name.toString() << -1;
        QTest::newRow("in progress") << 3 << SellerHomeRoute::name.toString() << 2;
    }

    void eachTaskLeadsToItsPage()
    {
        QFETCH(int, tile);
        QFETCH(QString, route);
        QFETCH(int, tab);
        // The numbers are chosen so that all four tasks exist and tile indices 0 to 3 match the
        // rows. The width of 600 matters as well: from 650 on the tile is no button and the cast
        // below would give null.
        SellerHomeTabPage *page = openDashboard(600, sellerProfileJson("\"Mumu\"", 4), sellerStatsJson(2, 1, 3));
        QVERIFY(page);
        auto *button = qobject_cast<QAbstractButton *>(page->findChild<QWidget *>(u"sellerQueueItem_%1"_qs.arg(tile)));
        QVERIFY(button);
        QVERIFY(m_h.rest());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(m_h.router().stack().size(), qsizetype(2));
        QCOMPARE(m_h.router().currentRouteName(), route);
        if (tab >= 0) {
            // The shell is fetched again after the navigation and waited for, since it can be null
            // until the target page has been built.
            QTRY_VERIFY(m_h.shell());
            QCOMPARE(m_h.shell()->selectedIndex(), tab);
        }
    }

    // The unread-messages task and the chat shortcut's badge in the sidebar show the chat total the sessions
    // give: the account's stale figure is gone once the list showed everything read, and a new message in a
    // session not listed counts at once, a refresh of the dashboard included.
    void unreadTaskAndChatShortcutFollowTheSessions()
    {
        const auto &l = porlu::test::catalog();
        SellerHomeTabPage *page = openDashboard(1200, sellerProfileJson("\"Mumu\"", 1), sellerStatsJson(0, 0, 0));
        QVERIFY(page);
        auto &unread = m_h.locator().get<ChatUnreadStateManager>();
        QVERIFY(runTask(unread.initialize()).ok());
        // A local object, so the sync service lives until the end of the test and is destroyed
        // before cleanup() stops the harness. It is initialised after the unread manager, which it
        // is handed.
        UnreadMessageSyncService sync;
        QVERIFY(runTask(sync.initialize(unread, m_h.locator().get<UserPreferences>())).ok());
        // Gives -1 when the shell or the badge is missing, which keeps "no badge" apart from a
        // badge that shows 0.
        const auto chatBadge = [this, &l]() -> int {
            auto *badge = m_h.shell()
                              ? m_h.shell()->findChild<CountBadge *>(u"secondaryActionBadge_"_qs + l.sellerChat())
                              : nullptr;
            return badge ? badge->count() : -1;
        };
        // Before a session has reported anything, the figure of the profile, 1, is what the page
        // and the badge show.
        QCOMPARE(page->values().unread(), qint64(1));
        QVERIFY(taskTitles(page).contains(l.sellerDashboardUnreadMessagesTitle()));
        QCOMPARE(chatBadge(), 1);

        // The chat list showed the one session, read.
        unread.setListedSessionUnreadCount(u"42_7"_qs, 0);
        // The sessions' total of 0 replaces the profile's 1. The task goes away, but the badge
        // widget must stay with a count of 0, because chatBadge() would answer -1 without it.
        QTRY_COMPARE(page->values().unread(), qint64(0));
        QVERIFY(!taskTitles(page).contains(l.sellerDashboardUnreadMessagesTitle()));
        QCOMPARE(chatBadge(), 0);

        // A buyer the list never showed writes; the server's list seeds that session.
        m_h.server.onJson("GET", "/chat/sessions",
                          R"({"content":[{"id":"42_7","userId":42,"partnerId":7,"userUnreadCount":0,)"
                          R"("partnerUnreadCount":0,"pinned":false,"createdAt":"2026-01-01T00:00:00",)"
                          R"("updatedAt":"2026-01-01T00:00:00"},{"id":"42_8","userId":42,"partnerId":8,)"
                          R"("userUnreadCount":1,"partnerUnreadCount":0,"pinned":false,)"
                          R"("createdAt":"2026-01-01T00:00:00","updatedAt":"2026-01-01T00:00:00"}],"last":true})");
        // The session list is scripted before this call, so a read started by the message finds
        // it. That list already counts the message as unread, and the two must not be added up:
        // the total is 0 for 42_7 plus 1 for 42_8, not 2.
        unread.handleNewMessage(
            Json{{"sessionId", "42_8"}, {"receiverId", kSellerId}, {"senderId", 8}, {"messageId", 501}});
        QTRY_COMPARE(page->values().unread(), qint64(1));
        QTRY_VERIFY(taskTitles(page).contains(l.sellerDashboardUnreadMessagesTitle()));
        QCOMPARE(chatBadge(), 1);

        // A refresh reads a profile whose figure is stale: the sessions' count stands.
        m_h.server.onJson("GET", "/auth/me", sellerProfileJson("\"Mumu\"", 5));
        QTest::mouseClick(page->findChild<QPushButton *>(u"sellerFulfillmentQueueRefresh"_qs), Qt::LeftButton);
        QTRY_VERIFY(!page->isLoading());
        // The profile now says 5, yet the total stays 1. If a refresh wrote the profile's figure
        // over the sessions' count, both checks would see 5.
        QCOMPARE(page->values().unread(), qint64(1));
        QCOMPARE(chatBadge(), 1);
    }

    // Starts from a good load with four pending orders, then lets the counters fail on a refresh.
    // The old 4 and its task must survive, and the refresh button must be there again for another
    // try.
    void aServerFailureKeepsTheValuesAndSaysSo()
    {
        SellerHomeTabPage *page = openDashboard(1200, sellerProfileJson("\"Mumu\"", 0), sellerStatsJson(4, 0, 4));
        QVERIFY(page);
        QCOMPARE(page->values().pendingOrders, qint64(4));
        m_h.server.onJson("GET", "/orders/seller/stats", R"({"message":"counters are resting"})", 500);
        QTest::mouseClick(page->findChild<QPushButton *>(u"sellerFulfillmentQueueRefresh"_qs), Qt::LeftButton);
        QTRY_VERIFY(AppToast::current(page));
        QTRY_VERIFY(!page->isLoading());
        // Tests for containment, so the toast may put words of its own around the server's
        // message.
        QVERIFY(AppToast::current(page)->message().contains(u"counters are resting"_qs));
        QCOMPARE(page->values().pendingOrders, qint64(4));
        QCOMPARE(taskTitles(page).first(), porlu::test::catalog().sellerDashboardPendingShipmentTitle());
        QVERIFY(page->findChild<QPushButton *>(u"sellerFulfillmentQueueRefresh"_qs));
    }

    // Does not go through openDashboard(), which waits for a dashboard that has finished loading,
    // while this load ends in a sign-out. The 403 has to be set between start() and openPath(),
    // since opening the page sends the read.
    void aForbiddenAnswerSignsOut()
    {
        QVERIFY(m_h.start(1200, sellerProfileJson(), R"({"message":"forbidden"})"));
        m_h.server.onJson("GET", "/orders/seller/stats", R"({"message":"forbidden"})", 403);
        QVERIFY(m_h.openPath(u"/seller"_qs));
        // The session is cleared and the token-expired dialog leads to the sign-in page.
        QPushButton *relogin = nullptr;
        // The button is looked up from the window because the dialog does not belong to the
        // dashboard. The assignment inside the condition leaves the pointer set once the wait
        // succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(
            (relogin = m_h.view->window()->findChild<QPushButton *>(u"tokenExpiredReloginButton"_qs)), 10000);
        QVERIFY(m_h.rest());
        QTest::mouseClick(relogin, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_h.router().currentRouteName(), LoginRoute::name.toString(), 10000);
    }

    // The pending count tells the answers apart: 1 is the first load, 7 the held refresh and 5 the
    // later one. The page must go from 1 to 5 and stay there, although the 7 arrives last.
    void aRefreshDuringAHeldLoadEndsWithTheNewestValues()
    {
        SellerHomeTabPage *page = openDashboard(1200, sellerProfileJson("\"Mumu\"", 0), sellerStatsJson(1, 0, 1));
        QVERIFY(page);
        // Becomes null if the page is deleted, so the check after the release fails cleanly
        // instead of reading through a dangling pointer.
        QPointer<SellerHomeTabPage> alive(page);
        // The first refresh waits on a held answer; the second answers at once with other counters.
        m_h.server.on("GET", "/orders/seller/stats", sellerReply(sellerStatsJson(7, 0, 7), 200, true));
        m_h.server.enqueue("GET", "/orders/seller/stats", sellerReply(sellerStatsJson(5, 2, 9)));
        QTest::mouseClick(page->findChild<QPushButton *>(u"sellerFulfillmentQueueRefresh"_qs), Qt::LeftButton);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(page->isLoading());
        // Starts the second load by a direct call while the first still waits. It runs detached,
        // as the test must go on to watch the page rather than wait for the task.
        startDetached(page->loadSellerHomeData(), u"test refresh"_qs);
        QTRY_COMPARE(page->values().pendingOrders, qint64(5));
        // Loading has ended although the first refresh is still unanswered: the newest load
        // decides the flag, and an overtaken one must not keep it set.
        QVERIFY(!page->isLoading());
        m_h.server.releaseHeldReplies();
        // Gives the late answer time to reach the page. Without the pause the checks below could
        // pass before the 7 had any chance to overwrite the 5.
        QTest::qWait(200);
        QVERIFY(alive);
        QCOMPARE(page->values().pendingOrders, qint64(5));
        QCOMPARE(page->values().inProgressOrders, qint64(2));
        QVERIFY(!page->isLoading());
    }
};

// The class is declared in a .cpp file and uses Q_OBJECT, so the generated moc file has to be
// included after it; otherwise the program does not link.
QTEST_MAIN(SellerHomeTabPageTest)
#include "tst_seller_home_tab_page.moc"
