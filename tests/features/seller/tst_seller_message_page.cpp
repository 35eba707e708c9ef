// The seller's notifications against the fake server: what every load asks for, what each tab lists of the
// ten loaded, the empty and failure views, a tap that marks the notification read and opens it, the detail's
// time, the five live events, and a tab change overtaking a held answer. The page is also found inside the
// workspace on "/seller/messages".
#include "seller_tools_test_support.h"

#include "api_barrier.h"

#include "features/seller/presentation/messages/seller_message_card.h"
#include "features/seller/presentation/messages/seller_message_page.h"

#include "core/services/notification_service.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/page_load.h"
#include "core/utils/date_time_formatter.h"

#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QUrlQuery>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::test::CannedReply;

namespace {

const QByteArray kList = "/notifications/list";

// Wraps the notices in one page of the server's answer. The total is the number of notices passed,
// so an empty list gives "content":[] and a total of 0. The page number in the answer is 0,
// although the page's request asks for page 1.
QByteArray noticePage(const QList<QByteArray> &notices)
{
    return "{\"content\":[" + notices.join(',') + "],\"totalElements\":" + QByteArray::number(notices.size())
           + ",\"size\":10,\"number\":0}";
}

// A null type or an unset read flag leaves the field out altogether instead of writing null, which
// is how the tests make notices with a missing flag or no type. The title goes into the JSON
// unescaped, so it must not hold quotes or backslashes.
QByteArray notice(int id, const char *type, std::optional<bool> read, const char *title = nullptr)
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"title\":\""
                      + (title ? QByteArray(title) : "Notice " + QByteArray::number(id)) + "\",\"content\":\"Body of "
                      + QByteArray::number(id) + "\"";
    if (type)
        json += ",\"type\":\"" + QByteArray(type) + "\"";
    if (read)
        json += *read ? ",\"isRead\":true" : ",\"isRead\":false";
    return json + ",\"createdAt\":\"2026-01-28T08:16:00Z\"}";
}

// Unread order (no flag), read order, unread system, read system, a dispute and one without a type.
const QList<QByteArray> kSeeded = {
    notice(1, "ORDER", std::nullopt), notice(2, "ORDER", true),    notice(3, "SYSTEM", false),
    notice(4, "SYSTEM", true),        notice(5, "DISPUTE", false), notice(6, nullptr, true),
};

} // namespace

// The page under test stands in a window of its own and belongs to this class, while its services
// come from the harness. The page therefore has to go before the harness stops. Only the last test
// finds the page inside the workspace.
class SellerMessagePageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;
    std::unique_ptr<SellerMessagePage> m_page;

    // Without events the page gets a null stream, so tests of loading and tapping are not
    // disturbed by live updates. Opening again replaces and destroys the page before. Returns null
    // if the window does not appear in time.
    SellerMessagePage *openPage(bool withEvents = false)
    {
        m_page = std::make_unique<SellerMessagePage>(SellerMessagePageServices{
            .notifications = m_h.locator().get<NotificationService>(),
            .events = withEvents ? m_h.stream.sse.get() : nullptr,
        });
        m_page->resize(900, 800);
        m_page->show();
        // Later steps click on cards and ask whether views are visible, and both need a window
        // that is really on the screen.
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // True as soon as the page exists and is not loading, also when no new load has begun. A test
    // that expects another load therefore waits for the request count first, or starts the load
    // itself before calling this.
    bool settled() const
    {
        return porlu::test::waitFor([this] { return m_page && !m_page->isLoading(); });
    }

    // Reads the ids back from the object names, "sellerMessageCard_5" giving "5", in the order in
    // which findChildren() returns the cards. A missing tab page and a tab showing its empty panel
    // both give an empty list.
    QStringList cardIds(int tab) const
    {
        QStringList ids;
        QWidget *page = m_page->tabPage(tab);
        if (!page)
            return ids;
        for (const SellerMessageCard *card : page->findChildren<SellerMessageCard *>())
            ids << card->objectName().mid(QStringLiteral("sellerMessageCard_").size());
        return ids;
    }

    // Null when the tab has no page or no card of that id. Tests that use the result directly rely
    // on notices they have scripted themselves.
    SellerMessageCard *card(int tab, const QString &id) const
    {
        QWidget *page = m_page->tabPage(tab);
        return page ? page->findChild<SellerMessageCard *>(u"sellerMessageCard_"_qs + id) : nullptr;
    }

    static void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    // Runs before each test and each data row, so recorded requests and scripted replies do not
    // carry over.
    void init() { QVERIFY(m_h.start()); }

    void cleanup()
    {
        // The page goes first because it holds a service and perhaps the event stream of the
        // harness, which stop() is about to take down. The clock and the time zone are static
        // settings of the formatter and would otherwise leak from the time test into the next one.
        m_page.reset();
        DateTimeFormatter::setClock({});
        DateTimeFormatter::setTimeZone(QTimeZone());
        m_h.stop();
    }

    void everyLoadAsksForTheFirstTen()
    {
        m_h.server.onJson("GET", kList, noticePage(kSeeded));
        QVERIFY(openPage());
        QVERIFY(settled());
        // Starts on tab 0 and ends there, so each step is a real change of tab. One load on
        // opening and three changes make the four requests expected below.
        for (int tab : {1, 2, 0}) {
            m_page->selectTab(tab);
            QVERIFY(settled());
        }
        const QList<porlu::test::RecordedRequest> lists = m_h.requests(kList);
        QCOMPARE(lists.size(), 4);
        for (const auto &request : lists) {
            const QUrlQuery query(QString::fromLatin1(request.query));
            QCOMPARE(query.queryItemValue(u"page"_qs), u"1"_qs);
            QCOMPARE(query.queryItemValue(u"size"_qs), u"10"_qs);
            // Exactly two parameters: the chosen tab is not sent to the server. A filter added to
            // the request would fail here even with page and size still right.
            QCOMPARE(query.queryItems().size(), 2);
        }
        QCOMPARE(m_page->tabBar()->count(), 3);
        const auto &l = porlu::test::catalog();
        QCOMPARE(m_page->tabBar()->tabText(0), l.ratingAll());
        QCOMPARE(m_page->tabBar()->tabText(1), l.unread());
        QCOMPARE(m_page->tabBar()->tabText(2), l.systemNotification());
    }

    // The seeded notices are built so that the rules differ. Notice 1 has no read flag and counts
    // as unread. The unread dispute, 5, is in the unread tab but not in the system tab. Notice 4
    // is a system notice although it has been read.
    void eachTabListsItsShareOfTheLoaded_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("unreadCards");
        QTest::newRow("all, in server order")
            << 0 << QStringList{"1", "2", "3", "4", "5", "6"} << QStringList{"1", "3", "5"};
        QTest::newRow("unread: a missing flag counts") << 1 << QStringList{"1", "3", "5"} << QStringList{"1", "3", "5"};
        QTest::newRow("system by type") << 2 << QStringList{"3", "4"} << QStringList{"3"};
    }
    void eachTabListsItsShareOfTheLoaded()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, unreadCards);
        // The server's answer is the same whatever the filters: each tab's own rule narrows it.
        m_h.server.onJson("GET", kList, noticePage(kSeeded));
        QVERIFY(openPage());
        QVERIFY(settled());
        m_page->selectTab(tab);
        QVERIFY(settled());
        QCOMPARE(m_page->load().state(), LoadState::content);
        // Has to come before the loop below, which uses each card without a null check: a missing
        // card ends the test here.
        QCOMPARE(cardIds(tab), ids);
        QStringList unread;
        for (const QString &id : std::as_const(ids)) {
            SellerMessageCard *shown = card(tab, id);
            // Ties the dot to the card's own state in both directions, so neither a read card with
            // a dot nor an unread one without it gets through.
            QCOMPARE(shown->findChild<QWidget *>(u"sellerMessageUnreadDot"_qs) != nullptr, shown->isUnread());
            if (shown->isUnread())
                unread << id;
        }
        QCOMPARE(unread, unreadCards);
        // The icon follows the type; read ones are muted.
        if (tab == 0) {
            // Notice 6 has no type and shows the icon for the remaining cases,
            // chat_bubble_outline.
            const auto iconOf = [this](const QString &id) {
                return card(0, id)->findChild<MessageIcon *>()->disc()->iconName();
            };
            QCOMPARE(iconOf(u"1"_qs), u"shopping_cart"_qs);
            QCOMPARE(iconOf(u"3"_qs), u"notifications"_qs);
            QCOMPARE(iconOf(u"5"_qs), u"warning"_qs);
            QCOMPARE(iconOf(u"6"_qs), u"chat_bubble_outline"_qs);
            // Notices 1 and 2 are both orders and differ in the read flag alone, so a difference
            // in colour can come from nothing else.
            QCOMPARE(card(0, u"1"_qs)->findChild<MessageIcon *>()->disc()->iconColor(),
                     kitScheme(m_page.get()).primary);
            QCOMPARE(card(0, u"2"_qs)->findChild<MessageIcon *>()->disc()->iconColor(),
                     kitScheme(m_page.get()).onSurfaceVariant);
            QCOMPARE(porlu::test::shownText(card(0, u"1"_qs), u"sellerMessageCardTitle"_qs), u"Notice 1"_qs);
            QCOMPARE(porlu::test::shownText(card(0, u"1"_qs), u"sellerMessageCardContent"_qs), u"Body of 1"_qs);
        }
    }

    // Something was loaded, but nothing in it is unread or a system notice. That is not the page's
    // empty state: tab 0 still lists both notices, and just the two narrower tabs show a panel.
    void aTabWithoutItsKindShowsItsEmptyPanel()
    {
        m_h.server.onJson("GET", kList, noticePage({notice(2, "ORDER", true), notice(4, "CHAT", true)}));
        QVERIFY(openPage());
        QVERIFY(settled());
        const auto &l = porlu::test::catalog();
        // The tabs are inspected without being selected: a single load fills the pages of all
        // three.
        for (int tab : {1, 2}) {
            QWidget *page = m_page->tabPage(tab);
            QVERIFY(page);
            QCOMPARE(page->objectName(), u"sellerMessageTabEmpty_%1"_qs.arg(tab));
            QCOMPARE(porlu::test::shownText(page, u"frontstageStatePanelTitle"_qs), l.noMessages());
            QCOMPARE(porlu::test::shownText(page, u"frontstageStatePanelMessage"_qs),
                     l.sellerMessageNoMessagesInCategory());
        }
        QCOMPARE(cardIds(0), (QStringList{"2", "4"}));
    }

    // With nothing loaded at all, one view stands for the whole page and no tab pages are built,
    // which is why tabPage(0) must be null here.
    void nothingLoadedShowsTheEmptyView()
    {
        m_h.server.onJson("GET", kList, noticePage({}));
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_page->load().state(), LoadState::empty);
        QWidget *empty = m_page->findChild<QWidget *>(u"sellerMessageEmpty"_qs);
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(porlu::test::shownText(empty, u"frontstageStatePanelMessage"_qs),
                 porlu::test::catalog().sellerMessageNoMatchingMessages());
        QVERIFY(!m_page->tabPage(0));
    }

    void aFailedLoadShowsItsErrorAndRetries()
    {
        m_h.server.onJson("GET", kList, R"({"message":"down"})", 500);
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_page->load().state(), LoadState::error);
        QWidget *failure = m_page->findChild<QWidget *>(u"sellerMessageError"_qs);
        QVERIFY(failure);
        const auto &l = porlu::test::catalog();
        QCOMPARE(porlu::test::shownText(failure, u"frontstageStatePanelTitle"_qs), l.loadMessagesFailed());
        const QString message = porlu::test::shownText(failure, u"frontstageStatePanelMessage"_qs);
        // The server's words after the page's text, never the failure's program text.
        QCOMPARE(message, l.loadMessagesFailed() + u": down"_qs);
        // Replaces the failing reply before the retry button is pressed; the button sends the
        // request at once. The failed load and the retry make the two requests counted below.
        m_h.server.onJson("GET", kList, noticePage(kSeeded));
        auto *retry = failure->findChild<QPushButton *>(u"sellerMessageRetryButton"_qs);
        QVERIFY(retry);
        QCOMPARE(retry->text(), l.walletRetry());
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(m_page->load().state(), LoadState::content);
        QCOMPARE(m_h.requests(kList).size(), 2);
        QCOMPARE(cardIds(0).size(), 6);
    }

    // Notice 2 is already read, and the tap must still send the mark request and reload the list
    // once.
    void aTapMarksReadEvenAReadOneAndReloads()
    {
        m_h.server.onJson("GET", kList, noticePage(kSeeded));
        m_h.server.onJson("POST", "/notifications/2/read", R"({"success":true})");
        QVERIFY(openPage());
        QVERIFY(settled());
        // Drops the load made on opening, so the counts below start at zero and the one list
        // request can only be the reload.
        m_h.server.clearRequests();
        tap(card(0, u"2"_qs));
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_page->findChild<QDialog *>(u"sellerMessageDetailDialog"_qs)));
        QCOMPARE(porlu::test::shownText(dialog, u"sellerMessageDetailTitle"_qs), u"Notice 2"_qs);
        QCOMPARE(porlu::test::shownText(dialog, u"sellerMessageDetailContent"_qs), u"Body of 2"_qs);
        QTRY_COMPARE(m_h.requests("/notifications/2/read").size(), 1);
        QCOMPARE(m_h.requests("/notifications/2/read").first().method, QByteArray("POST"));
        QTRY_COMPARE(m_h.requests(kList).size(), 1);
        QVERIFY(settled());
        // The dialog is closed after the reload has settled, so the test also needs it to outlast
        // the rebuilding of the cards beneath it.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"sellerMessageDetailCloseButton"_qs), Qt::LeftButton);
        // Looks for the object, not its visibility: a dialog that was merely hidden would stay a
        // child of the page and fail this.
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"sellerMessageDetailDialog"_qs));
    }

    // Without an id the card's name ends in "null", while the mark request uses 0 in its path. The
    // two fallbacks differ, and this test holds both.
    void aNotificationWithoutAnIdIsMarkedAsZero()
    {
        m_h.server.onJson("GET", kList, noticePage({R"({"title":"No id","type":"SYSTEM"})"}));
        m_h.server.onJson("POST", "/notifications/0/read", R"({"success":true})");
        QVERIFY(openPage());
        QVERIFY(settled());
        tap(card(0, u"null"_qs));
        QTRY_COMPARE(m_h.requests("/notifications/0/read").size(), 1);
    }

    void aFailedMarkShowsItsToastAndDoesNotReload()
    {
        m_h.server.onJson("GET", kList, noticePage(kSeeded));
        m_h.server.onJson("POST", "/notifications/1/read", R"({"message":"Notification is locked"})", 409);
        QVERIFY(openPage());
        QVERIFY(settled());
        m_h.server.clearRequests();
        tap(card(0, u"1"_qs));
        QTRY_COMPARE(m_h.presenter.errors, QStringList{u"Notification is locked"_qs});
        // A count of zero proves little straight after the error, when a reload could still be on
        // its way. The barrier comes first so that the count is taken afterwards.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_h.requests(kList).size(), 0);
        QVERIFY(!m_page->isLoading());

        // Without a message of the server's the default text shows.
        m_h.server.on("POST", "/notifications/3/read", CannedReply{500, "not json"});
        tap(card(0, u"3"_qs));
        QTRY_COMPARE(m_h.presenter.errors.size(), 2);
        QCOMPARE(m_h.presenter.errors.last(), porlu::test::catalog().sellerMessageMarkReadFailed());
    }

    void theDetailShowsTheLocalTime_data()
    {
        QTest::addColumn<QByteArray>("createdAt"); // empty: none
        QTest::addColumn<QString>("shown");
        // 20:30 plus eight hours passes midnight: 31 January in UTC becomes 04:30 on 1 February,
        // so the date has to be converted along with the time.
        QTest::newRow("a UTC time in UTC+8") << QByteArray("2026-01-31T20:30:00Z") << u"2026-02-01 04:30"_qs;
        QTest::newRow("none: the current time") << QByteArray() << u"2026-03-05 17:07"_qs;
    }
    void theDetailShowsTheLocalTime()
    {
        QFETCH(QByteArray, createdAt);
        QFETCH(QString, shown);
        // A fixed offset of eight hours and a fixed clock make the result independent of the
        // machine. Where the notice has no time, the clock's 09:07 UTC is shown as 17:07.
        DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        DateTimeFormatter::setClock(
            [] { return porlu::api::WireDateTime::fromFields(2026, 3, 5, 9, 7, 0, 0, 0, true); });
        // The piece brings its own leading comma and goes in before the closing brace, so leaving
        // it out still gives valid JSON, with the field absent rather than empty.
        const QByteArray time = createdAt.isEmpty() ? QByteArray() : ",\"createdAt\":\"" + createdAt + "\"";
        m_h.server.onJson("GET", kList, noticePage({R"({"id":8,"title":"Shipped","isRead":true)" + time + "}"}));
        m_h.server.onJson("POST", "/notifications/8/read", "{}");
        QVERIFY(openPage());
        QVERIFY(settled());
        tap(card(0, u"8"_qs));
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_page->findChild<QDialog *>(u"sellerMessageDetailDialog"_qs)));
        QCOMPARE(porlu::test::shownText(dialog, u"sellerMessageDetailTime"_qs),
                 porlu::test::catalog().sellerMessageTime(shown));
    }

    // All five types reload the list, but those for a message read or sent do so without a toast.
    // The rows with text also fix which wording belongs to which event.
    void liveEventsReload_data()
    {
        const auto &l = porlu::test::catalog();
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("toast"); // empty: none
        QTest::newRow("new message") << QByteArray("NEW_MESSAGE") << l.sellerMessageNewMessageReceived();
        QTest::newRow("message read") << QByteArray("MESSAGE_READ") << QString();
        QTest::newRow("message sent") << QByteArray("MESSAGE_SENT") << QString();
        QTest::newRow("system notification") << QByteArray("SYSTEM_NOTIFICATION") << l.systemNotification();
        QTest::newRow("notification") << QByteArray("NOTIFICATION") << l.sellerMessageNewNotificationReceived();
    }
    void liveEventsReload()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, toast);
        m_h.server.onJson("GET", kList, noticePage(kSeeded));
        QVERIFY(m_h.openStream());
        QVERIFY(openPage(true));
        QVERIFY(settled());
        // The base for the counts that follow: 1 after opening, 2 after the first event, and 3
        // after the pair in which just one event is followed.
        QCOMPARE(m_h.requests(kList).size(), 1);
        m_h.pushEvent(type, R"({"messageId":"m1"})");
        QTRY_COMPARE(m_h.requests(kList).size(), 2);
        QVERIFY(settled());
        if (toast.isEmpty()) {
            // Asked after the reload has settled, so a toast raised by the event would have had
            // its chance to appear.
            QCOMPARE(porlu::test::toastShown(m_page.get()), QString());
        } else {
            QTRY_COMPARE(porlu::test::toastShown(m_page.get()), toast);
        }
        // An event the page does not follow asks for nothing.
        m_h.pushEvent("ORDER_SHIPPED");
        // Sent behind the ignored event as a marker: once its reload is seen, the other has gone
        // out before it. Had that one caused a reload as well, the last count of the test would be
        // 4 instead of 3.
        m_h.pushEvent(type);
        QTRY_COMPARE(m_h.requests(kList).size(), 3);
        m_page.reset();
        // A closed page follows nothing.
        int seen = 0;
        // A listener of the test's own shows that the event did reach the bus after the page was
        // gone. Without it, an unchanged count could simply mean that the event had not arrived.
        // The counter is declared first because the listener refers to it.
        const EventSubscription watching =
            GlobalEventBus::instance().on(QString::fromLatin1(type)).listen([&seen](const porlu::api::Json &) {
                ++seen;
            });
        m_h.pushEvent(type);
        QVERIFY(porlu::test::waitFor([&seen] { return seen > 0; }));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_h.requests(kList).size(), 3);
    }

    // Tab 2 asks first and gets the held answer with notices 2 and 4; tab 1 asks next and gets
    // notice 1 at once. When the held answer is let go, it must change neither the messages nor
    // the tab.
    void aTabChangeOvertakesAHeldAnswer()
    {
        m_h.server.onJson("GET", kList, noticePage(kSeeded));
        QVERIFY(openPage());
        QVERIFY(settled());
        // The all tab's reload waits; the unread tab's answer comes at once.
        CannedReply held{200, noticePage({notice(2, "ORDER", true), notice(4, "SYSTEM", true)})};
        held.held = true;
        // Removes the standing reply so that the two queued ones are handed out in order, the held
        // one to the first request. Swapping the two lines below would hold the wrong load.
        m_h.server.clearReplies();
        m_h.server.enqueue("GET", kList, held);
        m_h.server.enqueue("GET", kList, CannedReply{200, noticePage({notice(1, "ORDER", false)})});
        m_page->selectTab(2);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        m_page->selectTab(1);
        // Counts the load on opening and one for each change of tab. Waiting for the third request
        // makes sure that settled() speaks of the load for tab 1.
        QTRY_COMPARE(m_h.requests(kList).size(), 3);
        QVERIFY(settled());
        QCOMPARE(cardIds(1), QStringList{"1"});
        m_h.server.releaseHeldReplies();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_page->currentTab(), 1);
        // Two messages here would mean that the late answer had been taken over.
        QCOMPARE(m_page->messages().size(), 1);
        QCOMPARE(cardIds(1), QStringList{"1"});
        // Content is reached by the first load and by the one for tab 1. A third entry would mean
        // that the overtaken load had still reported its result.
        QCOMPARE(m_page->load().history().count(LoadState::content), 2);
    }

    // The page is destroyed while its load waits for an answer. The load must then end without
    // touching the page and without an error nobody catches, which the handler would count.
    void closedWhileLoadingTakesTheAnswerQuietly()
    {
        int reported = 0;
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &) { ++reported; });
        CannedReply held{200, noticePage(kSeeded)};
        held.held = true;
        m_h.server.on("GET", kList, held);
        QVERIFY(openPage());
        QVERIFY(m_h.server.waitForHeldReplies(1));
        m_page.reset();
        m_h.server.releaseHeldReplies();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Taken off before the compare, because a failing compare returns at once and would leave
        // a handler behind that refers to a local counter.
        setUncaughtErrorHandler({});
        QCOMPARE(reported, 0);
    }

    void theWorkspaceShowsThePageOnItsPath()
    {
        m_h.server.onJson("GET", kList, noticePage(kSeeded));
        m_h.server.onJson("GET", "/orders/seller/stats", porlu::test::sellerStatsJson(0, 0, 0));
        AppRouter &router = m_h.locator().get<AppRouter>();
        // A local view, so it is destroyed together with its pages before cleanup() stops the
        // harness that owns the router.
        RouterView view(router);
        view.resize(1200, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(porlu::test::runTask(router.replaceAll({ChatSessionListRoute()})).ok());
        QVERIFY(m_h.auth.guardClock.passTheLoopWindow());
        QVERIFY(porlu::test::runTask(router.replacePath(u"/seller/messages"_qs)).ok());
        SellerMessagePage *page = nullptr;
        // Finds the page anew on each try, since the current page can be null or not yet hold the
        // message page while the navigation is under way.
        QTRY_VERIFY((page = view.currentPage() ? view.currentPage()->findChild<SellerMessagePage *>() : nullptr));
        // The router's current page is the workspace, and the message page is a child inside it,
        // not a route page of its own.
        QVERIFY(qobject_cast<porlu::features::seller::SellerHomePage *>(view.currentPage()));
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->load().state(), LoadState::content);
        QCOMPARE(page->tabPage(0)->findChildren<SellerMessageCard *>().size(), 6);
    }
};

QTEST_MAIN(SellerMessagePageTest)
#include "tst_seller_message_page.moc"
