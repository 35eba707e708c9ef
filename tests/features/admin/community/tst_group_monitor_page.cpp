// The Telegram group monitor with real widgets offscreen against the fake marketplace server: the list sorted
// and filtered, its empty and error panels, the auto refresh on a clock the test moves, the routing diagnosis,
// a group's detail with its three data tabs, the AI settings saved and switched, the preview and the simulation,
// answers that arrive for a group no longer open, the console's tab, and renders in both themes at two widths.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/community/tg_group_monitor_page.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"

#include "porlu/api/api/telegram_api.h"
#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// Noon local time turned into UTC, so the instant itself depends on the machine's time zone. The
// checks hold in any zone because they use distances from this value or convert it back to local
// time.
const QDateTime kGroupMonitorPageNow = QDateTime(QDate(2026, 12, 18), QTime(12, 0, 0)).toUTC();

// Times are given as an age in seconds: 7200 means two hours before kGroupMonitorPageNow. As the
// base is in UTC, the text ends in Z and a parser can't take it for local time.
QByteArray groupMonitorPageAt(qint64 secondsAgo)
{
    return kGroupMonitorPageNow.addSecs(-secondsAgo).toString(Qt::ISODate).toUtf8();
}

// Builds one group as the server would send it. A group without a name or without a last message
// gets no such key at all, rather than an empty or null one. `name` goes in unescaped, so it must
// hold no quotes or backslashes.
QByteArray groupJson(qint64 id, const QByteArray &name, const QByteArray &type, std::optional<qint64> lastAgo,
                     qint64 buffered = 0, const QByteArray &extra = {})
{
    QByteArray json = "{\"groupId\":" + QByteArray::number(id) + ",\"groupType\":\"" + type
                      + "\",\"groupPurpose\":\"GENERAL\",\"firstSeenAt\":\"" + groupMonitorPageAt(86400 * 5)
                      + "\",\"aiChatEnabled\":false,\"moderationEnabled\":false,\"raidMode\":\"OFF\","
                        "\"raidActive\":false,\"aiManualPromptEnabled\":false,\"bufferedMessageCount\":"
                      + QByteArray::number(buffered);
    if (!name.isEmpty())
        json += ",\"groupName\":\"" + name + "\"";
    if (lastAgo)
        json += ",\"lastMessageAt\":\"" + groupMonitorPageAt(*lastAgo) + "\"";
    // `extra` is pasted in as it stands, so it has to begin with a comma. It may repeat a key
    // written above: group 102 carries aiChatEnabled twice, first false and then true, and the
    // tests count on the later value winning.
    return json + extra + "}";
}

// The array is deliberately not in order of activity, so a page that skipped the sort would show
// 101 first. The buffered counts 2, 5, 1 and 3 add up to the 11 the summary expects. 103 has
// neither name nor last message and exercises both fallbacks; 104 starts with the CUSTOM
// personality and a prompt, which the save test needs.
QByteArray fourGroups()
{
    return "[" + groupJson(101, "Night chat", "group", 7200, 2) + ","
           + groupJson(102, "Market CHAT", "supergroup", 30, 5,
                       R"(,"aiChatEnabled":true,"replyMode":"PASSIVE","personality":"FRIENDLY")")
           + "," + groupJson(103, "", "channel", std::nullopt, 1) + ","
           + groupJson(104, "Sellers", "supergroup", 900, 3,
                       R"(,"replyMode":"ACTIVE","messageCountThreshold":20,"minIntervalMinutes":30,)"
                       R"("personality":"CUSTOM","aiManualPromptText":"Be kind.")")
           + "]";
}

// Makes messages whose properties follow from their index, so a test can work out how many a
// filter leaves. Message i comes from user 500 + i % 3, was sent i minutes ago, has type i % 4 and
// says "price" when i is odd. Message 5 is thus "message 5 price", a photo from user 502.
QByteArray detailJson(qint64 id, int messages = 4)
{
    QByteArray list;
    const QByteArray types[] = {"text", "photo", "text", "system"};
    for (int i = 0; i < messages; ++i) {
        if (i > 0)
            list += ",";
        list += "{\"groupId\":" + QByteArray::number(id) + ",\"userId\":" + QByteArray::number(500 + i % 3)
                + ",\"telegramMessageId\":" + QByteArray::number(9000 + i) + ",\"messageType\":\"" + types[i % 4]
                + "\",\"messageText\":\"message " + QByteArray::number(i) + (i % 2 ? " price" : " hello")
                + "\",\"sentAt\":\"" + groupMonitorPageAt(60 * i) + "\"}";
    }
    // The activity numbers and the two active users are fixed and don't follow from `messages`.
    // User 501 has three of the four counted messages, which gives the 75.0% share, whatever the
    // list holds.
    return "{\"activity\":{\"groupId\":" + QByteArray::number(id)
           + ",\"messagesPerMinute\":3,\"messagesPerHour\":42,\"recentActiveUsers\":7,\"lastMessageTime\":\""
           + groupMonitorPageAt(30)
           + "\"},\"activeUsers\":[{\"userId\":500,\"messageCount\":1},{\"userId\":501,\"messageCount\":3}],"
             "\"messages\":["
           + list + "]}";
}

QByteArray previewJson(qint64 id, int context = 2)
{
    QByteArray messages;
    for (int i = 0; i < context; ++i)
        messages += (i ? ",\"" : "\"") + QByteArray("line ") + QByteArray::number(i + 1) + "\"";
    return "{\"groupId\":" + QByteArray::number(id)
           + ",\"manualPromptEnabled\":false,\"systemPrompt\":\"sys\",\"goal\":\"goal\",\"contextMessages\":["
           + messages + "],\"finalUserPrompt\":\"final prompt\"}";
}

} // namespace

// Each test prepares the server's replies, calls open(), drives the page through its named child
// widgets and then compares what it shows with what the server recorded. Replies set before open()
// shape the first load; those set later apply from the next request. The page, the server session
// and the recorded requests start anew for each test, while the harness, the clock and the toast
// set-up are shared by the whole run.
class GroupMonitorPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // The page is handed this clock's address, so it's declared before m_page: members are
    // destroyed in reverse order, and the clock outlives a page still running its timer.
    core::ManualKitClock m_clock;
    std::unique_ptr<TGGroupMonitorPage> m_page;

    // Matches the path exactly. The query string is kept in its own field, so a detail request is
    // found by its path whatever its limits are. The order of recording is kept, which makes
    // last() the newest request.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const porlu::test::RecordedRequest &request : m_h.server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    // Counts from the moment open() cleared the record, so a page that has just settled gives 1,
    // its first load.
    int listRequests() const { return int(requestsTo("GET", "/admin/telegram-monitor/groups").size()); }
    // Gives a null Json when nothing was posted to the path. Callers therefore first wait for a
    // visible effect of the answer, such as a notice or an error text, and read the body after
    // that.
    Json lastBody(const QByteArray &path) const
    {
        const auto found = requestsTo("POST", path);
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }
    // Sets the replies a page needs to open and to show a group's detail. The POST paths for
    // saving and simulating get none here: a test that posts sets its own.
    void canned(const QByteArray &groups = fourGroups())
    {
        m_h.server.onJson("GET", "/admin/telegram-monitor/groups", groups);
        m_h.server.onJson("GET", "/admin/telegram-monitor/routing-status", R"({"healthy":true})");
        for (qint64 id : {101, 102, 103, 104})
            m_h.server.onJson("GET", "/admin/telegram-monitor/groups/" + QByteArray::number(id) + "/detail",
                              detailJson(id));
    }
    // Returns false instead of failing by itself, because a QVERIFY in a helper would only leave
    // the helper. Callers wrap the call in QVERIFY, which ends the test.
    bool open(int width = 1280)
    {
        if (!m_h.start())
            return false;
        // Drops whatever was recorded before the page exists, so that the counts in the tests
        // cover the page's own requests.
        m_h.server.clearRequests();
        // The page gets two separate sources of time. m_clock drives its timers and moves only
        // when a test advances it, while `now` always answers the same instant. That's why an age
        // still reads 0 seconds after several refresh intervals have gone by.
        m_page = std::make_unique<TGGroupMonitorPage>(
            GroupMonitorServices{.telegram = &m_h.locator().get<api::TelegramApi>(), .clock = &m_clock, .now = [] {
                                     return kGroupMonitorPageNow;
                                 }});
        m_page->resize(width, 900);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get()) && settled();
    }
    bool settled() const
    {
        // Not being busy isn't enough: a page that hasn't yet sent its first request isn't busy
        // either. The count makes sure that the load has begun before its end is looked for.
        return porlu::test::waitFor([this] { return listRequests() > 0 && !m_page->isBusy(); });
    }
    // Gives null when no widget of that name and type exists. Many checks rest on this, since the
    // page's empty, error and loading panels are looked for by name and their absence is tested
    // the same way.
    template<class T = QWidget>
    T *child(const QString &name) const
    {
        return m_page->findChild<T *>(name);
    }
    // A missing label gives a null string, so the comparison fails with a readable message instead
    // of the test crashing.
    QString text(const QString &name) const
    {
        const auto *label = child<QLabel>(name);
        return label ? label->text() : QString();
    }
    // With a null widget the QVERIFY marks the test as failed but returns only from this helper,
    // so the caller still runs on to its next line.
    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // True once the page has selected the group, which happens within the click itself. The detail
    // is still on its way then, so tests that need its data go on to wait for isLoadingDetail() to
    // turn false. False as well when the list has no row for the group.
    bool openGroup(qint64 id)
    {
        QWidget *row = child(u"groupMonitorRow_"_qs + QString::number(id));
        if (!row)
            return false;
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, 4));
        return m_page->selectedGroup() && m_page->selectedGroup()->groupId == id;
    }
    void showTab(int index) { child<QTabBar>(u"groupDetailTabs"_qs)->setCurrentIndex(index); }
    // The text of the toast now shown for the page, or a null string when there is none.
    QString notice() const
    {
        const core::AppToastWidget *toast = core::AppToast::current(m_page.get());
        return toast ? toast->message() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        // Toasts run on the test's clock too, so a notice doesn't time out by itself while a QTRY
        // macro is waiting. The setting is shared by the whole process and points to a member of
        // this object, so cleanupTestCase() takes it back before the object goes.
        core::AppToast::setClock(&m_clock);
    }
    void cleanupTestCase() { core::AppToast::setClock(nullptr); }
    // Qt Test calls this before each test function and each data row, which puts back list,
    // routing and detail replies that an earlier one had replaced.
    void init() { canned(); }
    void cleanup()
    {
        // The page goes first, because it works with an API object that belongs to the harness's
        // session. This also runs after a failed test, so no page is left over for the next one.
        m_page.reset();
        m_h.stop();
    }

    // ---- the list ----

    void theListSortsByActivityAndCounts()
    {
        QVERIFY(open());
        QList<qint64> ids;
        for (const auto &group : m_page->filteredGroups())
            ids.append(group.groupId);
        // 102 (30 s), 104 (15 min), 101 (2 h), 103 (first seen 5 days ago).
        QCOMPARE(ids, (QList<qint64>{102, 104, 101, 103}));
        QCOMPARE(text(u"groupMonitorSummaryChipValue"_qs), u"4/4"_qs);
        // 2 + 5 + 1 + 3 buffered messages, summed over the whole list. The per-minute figure below
        // stays at 0 because it comes from a group's detail, and none is open yet.
        QCOMPARE(text(u"groupMonitorMetricBufferedValue"_qs), u"11"_qs);
        QCOMPARE(text(u"groupMonitorMetricPerMinuteValue"_qs), u"0"_qs);
        QCOMPARE(text(u"groupMonitorListCount"_qs), u"4 筆"_qs);
        // One group for each state of the health mark: 30 seconds, 15 minutes and 2 hours since
        // the last message, and no last message at all. 103 was first seen five days ago and has a
        // buffered message, yet its state stays Unknown: the time used for sorting doesn't count
        // as activity here.
        QCOMPARE(child(u"groupMonitorRowHealth_102"_qs)->accessibleName(), u"活躍"_qs);
        QCOMPARE(child(u"groupMonitorRowHealth_104"_qs)->accessibleName(), u"一般"_qs);
        QCOMPARE(child(u"groupMonitorRowHealth_101"_qs)->accessibleName(), u"沉寂"_qs);
        QCOMPARE(child(u"groupMonitorRowHealth_103"_qs)->accessibleName(), u"Unknown"_qs);
        QCOMPARE(text(u"groupMonitorRowAi_102"_qs), u"AI 開"_qs);
        QCOMPARE(text(u"groupMonitorListAgeChipValue"_qs), u"0 秒前更新"_qs);
        // Two of the four groups are supergroups, so four groups give three types. They come
        // sorted, behind the entry that stands for no filter.
        QCOMPARE(m_page->groupTypes(), (QStringList{u"All"_qs, u"channel"_qs, u"group"_qs, u"supergroup"_qs}));
        QCOMPARE(m_page->pageTitle(), u"TG Group Monitor"_qs);
        QCOMPARE(requestsTo("GET", "/admin/telegram-monitor/routing-status").size(), 1);
    }

    void theFiltersAndClear_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("clearEnabled");
        QTest::newRow("nothing") << QString() << u"All"_qs << u"4/4"_qs << false;
        // The blanks around the word are dropped and case is ignored, so both "Night chat" and
        // "Market CHAT" match.
        QTest::newRow("keyword in any case") << u" chat "_qs << u"All"_qs << u"2/4"_qs << true;
        // 103 has no name, so it can be found only through its id.
        QTest::newRow("an id") << u"103"_qs << u"All"_qs << u"1/4"_qs << true;
        // Blanks alone count as no search, and so Clear has nothing to undo and stays disabled.
        QTest::newRow("blanks only") << u"   "_qs << u"All"_qs << u"4/4"_qs << false;
        QTest::newRow("a type") << QString() << u"supergroup"_qs << u"2/4"_qs << true;
        // Both filters must hold: "chat" leaves 101 and 102, the type leaves 102 and 104, and 102
        // alone passes both.
        QTest::newRow("type and keyword") << u"chat"_qs << u"supergroup"_qs << u"1/4"_qs << true;
        QTest::newRow("hides all") << u"zzz"_qs << u"All"_qs << u"0/4"_qs << true;
    }
    void theFiltersAndClear()
    {
        QFETCH(QString, search);
        QFETCH(QString, type);
        QFETCH(QString, summary);
        QFETCH(bool, clearEnabled);
        QVERIFY(open());
        auto *types = child<QComboBox>(u"groupMonitorTypeField"_qs);
        // Setting the index from code doesn't emit activated(), which QComboBox keeps for a choice
        // by the user. The signal is therefore sent by hand on the next line; the other combo
        // boxes in these tests are driven the same way.
        types->setCurrentIndex(types->findText(type));
        Q_EMIT types->activated(types->currentIndex());
        QTest::keyClicks(child<QLineEdit>(u"groupMonitorSearchField"_qs), search);
        QCOMPARE(text(u"groupMonitorSummaryChipValue"_qs), summary);
        QCOMPARE(child<QPushButton>(u"groupMonitorClearButton"_qs)->isEnabled(), clearEnabled);
        QCOMPARE(bool(child(u"groupMonitorListEmpty"_qs)), summary.startsWith(u"0/"_qs));
        // A count that must not have grown is read only behind the barrier. Read at once, it would
        // also pass with a request still on its way to the server.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(listRequests(), 1); // filtering never asks the server
        if (clearEnabled) {
            // One click undoes both filters, the type and the text, and by that disables the
            // button again.
            click(child(u"groupMonitorClearButton"_qs));
            QCOMPARE(text(u"groupMonitorSummaryChipValue"_qs), u"4/4"_qs);
            QVERIFY(!child<QPushButton>(u"groupMonitorClearButton"_qs)->isEnabled());
            QVERIFY(child<QLineEdit>(u"groupMonitorSearchField"_qs)->text().isEmpty());
        }
    }

    void anEmptyAnswerAndAFailure()
    {
        QVERIFY(open());
        // A 204 without a body stands for an empty list, not for an error: the empty panel appears
        // and the count falls to 0/0.
        m_h.server.on("GET", "/admin/telegram-monitor/groups", porlu::test::CannedReply{.status = 204, .body = {}});
        click(child(u"groupMonitorRefreshButton"_qs));
        QTRY_VERIFY(child(u"groupMonitorListEmpty"_qs));
        QCOMPARE(text(u"groupMonitorListEmpty"_qs), u"No groups available"_qs);
        QCOMPARE(text(u"groupMonitorSummaryChipValue"_qs), u"0/0"_qs);
        // Loads the four groups again, so the failure that follows has a good list behind it that
        // can be kept.
        m_h.server.onJson("GET", "/admin/telegram-monitor/groups", fourGroups());
        click(child(u"groupMonitorRefreshButton"_qs));
        QTRY_COMPARE(text(u"groupMonitorSummaryChipValue"_qs), u"4/4"_qs);
        m_h.server.onJson("GET", "/admin/telegram-monitor/groups", R"({"message":"down"})", 500);
        click(child(u"groupMonitorRefreshButton"_qs));
        QTRY_VERIFY(child(u"groupMonitorListError"_qs));
        QCOMPARE(text(u"groupMonitorListError"_qs), u"Failed to load group list. Please try again later."_qs);
        // The last good groups are still counted; the panel shows only the error.
        QCOMPARE(text(u"groupMonitorSummaryChipValue"_qs), u"4/4"_qs);
        QVERIFY(!child(u"groupMonitorRow_102"_qs));
        // The button has to come back after a failure, or the user couldn't try again.
        QVERIFY(child<QPushButton>(u"groupMonitorRefreshButton"_qs)->isEnabled());
    }

    // ---- the auto refresh ----

    void theAutoRefreshTicksEveryInterval()
    {
        QVERIFY(open());
        // No timer exists until the refresh is switched on, so the two intervals below pass
        // without a request.
        QVERIFY(!m_page->hasAutoRefreshTimer());
        m_clock.advance(TGGroupMonitorPage::kAutoRefreshMs * 2);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(listRequests(), 1); // off when the page opens
        click(child(u"groupMonitorAutoRefreshChip"_qs));
        QVERIFY(m_page->autoRefreshEnabled());
        // One millisecond short of the interval nothing may be sent; the single millisecond added
        // below completes it and brings the second request.
        m_clock.advance(TGGroupMonitorPage::kAutoRefreshMs - 1);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(listRequests(), 1);
        m_clock.advance(1);
        QTRY_COMPARE(listRequests(), 2);
        // The load has to end before the clock moves on, because a tick during a load sends
        // nothing and the third request would never come.
        QTRY_VERIFY(!m_page->isLoadingGroups());
        m_clock.advance(TGGroupMonitorPage::kAutoRefreshMs);
        QTRY_COMPARE(listRequests(), 3);
        QTRY_VERIFY(!m_page->isLoadingGroups());
        // The routing diagnosis is not reloaded by the timer.
        QCOMPARE(requestsTo("GET", "/admin/telegram-monitor/routing-status").size(), 1);
        click(child(u"groupMonitorAutoRefreshChip"_qs));
        // Switching off removes the timer. Three more intervals then leave the count at 3.
        QVERIFY(!m_page->hasAutoRefreshTimer());
        m_clock.advance(TGGroupMonitorPage::kAutoRefreshMs * 3);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(listRequests(), 3);
    }

    void aTickDuringAHeldLoadSendsNothing()
    {
        QVERIFY(open());
        m_page->setAutoRefresh(true);
        // Held replies are set only after open(), which waits for the first load to finish and
        // would never get there with a held answer.
        m_h.server.on("GET", "/admin/telegram-monitor/groups",
                      porlu::test::CannedReply{.body = fourGroups(), .held = true});
        // Twenty intervals, each answer held past the next tick: the list requests never overlap.
        int held = 0;
        for (int i = 0; i < 20; ++i) {
            // The ticks work in pairs. The first of a pair sends a request that the server holds;
            // the second finds the page still loading and sends nothing, after which the answer is
            // released. Twenty ticks thus make ten requests.
            m_clock.advance(TGGroupMonitorPage::kAutoRefreshMs);
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            QVERIFY(m_h.server.heldReplies() <= 1);
            // `held` goes up only in rounds where an answer is waiting, since && stops before the
            // increment otherwise. In round 0 it becomes 1 and the answer stays held; in round 1
            // it becomes 2 and the answer is released.
            if (m_h.server.heldReplies() == 1 && ++held % 2 == 0) {
                m_h.server.releaseHeldReplies();
                // Without this wait the next tick could still find the page loading, send nothing
                // and spoil the count of ten.
                QTRY_VERIFY(!m_page->isLoadingGroups());
            }
        }
        // The load made by open() plus one request for each pair of ticks.
        QCOMPARE(listRequests(), 1 + 10);
    }

    void theTimerEndsWithThePage()
    {
        QVERIFY(open());
        m_page->setAutoRefresh(true);
        // The page is destroyed with its timer running. Moving the clock afterwards would call
        // into the deleted page if the timer outlived it, and the request count shows that nothing
        // was sent.
        m_page.reset();
        m_clock.advance(TGGroupMonitorPage::kAutoRefreshMs * 2);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(listRequests(), 1);
    }

    void aTickClosesTheDetailOfAGroupThatIsGone()
    {
        QVERIFY(open());
        m_page->setAutoRefresh(true);
        QVERIFY(openGroup(104));
        // The first detail has to be in before the tick, so that the two requests counted below
        // are surely the one from opening the group and the one from the tick.
        QTRY_VERIFY(!m_page->isLoadingDetail());
        m_clock.advance(TGGroupMonitorPage::kAutoRefreshMs);
        // Still listed: the tick reloads the open group's detail too.
        QTRY_COMPARE(requestsTo("GET", "/admin/telegram-monitor/groups/104/detail").size(), 2);
        // Waits for the list and the detail alike, since the next tick is meant to fetch the
        // shorter list and would do nothing during a load.
        QTRY_VERIFY(!m_page->isBusy());
        m_h.server.onJson("GET", "/admin/telegram-monitor/groups",
                          "[" + groupJson(101, "Night chat", "group", 60) + "]");
        m_clock.advance(TGGroupMonitorPage::kAutoRefreshMs);
        // 104 is missing from the new list, so the page gives up its selection and goes back to
        // the list view on its own.
        QTRY_VERIFY(!m_page->selectedGroup());
        QCOMPARE(child<QStackedWidget>(u"groupMonitorViews"_qs)->currentWidget()->objectName(),
                 u"groupMonitorListView"_qs);
    }

    // ---- the routing diagnosis ----

    void theRoutingPanel_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("problem");
        QTest::addColumn<bool>("noTarget");
        QTest::addColumn<QStringList>("codeRows");
        // The chip follows `healthy` alone, while the panel's problem mark also looks at the
        // listed problems. A diagnosis can therefore read HEALTHY and be marked as a problem at
        // once, as in this row.
        QTest::newRow("healthy with problems")
            << QByteArray(R"({"healthy":true,"problems":["X"],"telegramChannelId":"-1","notificationTarget":)"
                          + groupJson(101, "Ops", "group", 60) + "}")
            << u"HEALTHY"_qs << true << false << QStringList{u"problems"_qs};
        // Without a `healthy` value the diagnosis counts as not checked, and a warning alone
        // doesn't mark the panel as a problem.
        QTest::newRow("unknown health") << QByteArray(R"({"warnings":["W"]})") << u"未檢查"_qs << false << true
                                        << QStringList{u"warnings"_qs};
        // `healthy` false is enough for the problem mark, with no problem listed. No code list is
        // expected in this case.
        QTest::newRow("unhealthy, no target")
            << QByteArray(R"({"healthy":false})") << u"需處理"_qs << true << true << QStringList{};
        // The one row with a `checkedAt`, so it covers the time taken from the server; the others
        // fall back to the page's own time.
        QTest::newRow("only passed checks")
            << QByteArray(R"({"healthy":true,"checksPassed":["A","B"],"checkedAt":"2026-12-18T01:02:03Z"})")
            << u"HEALTHY"_qs << false << true << QStringList{u"passed"_qs};
    }
    void theRoutingPanel()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, chip);
        QFETCH(bool, problem);
        QFETCH(bool, noTarget);
        QFETCH(QStringList, codeRows);
        // Replaces the reply set in init(). It has to come before open(), because the page asks
        // for the diagnosis as it opens.
        m_h.server.onJson("GET", "/admin/telegram-monitor/routing-status", status);
        QVERIFY(open());
        QTRY_VERIFY(m_page->routingStatus());
        QCOMPARE(text(u"routingHealthChip"_qs), chip);
        QCOMPARE(child(u"routingStatusPanel"_qs)->property("problem").toBool(), problem);
        QCOMPARE(bool(child(u"routingSectionEmpty_target"_qs)), noTarget);
        if (noTarget)
            QCOMPARE(text(u"routingSectionEmpty_target"_qs), u"尚未找到 TELEGRAM_CHANNEL_ID 對應群組"_qs);
        // Looks at all three lists each time, so a list that shows up without being expected fails
        // just as a missing one does.
        for (const QString &row : {u"problems"_qs, u"warnings"_qs, u"passed"_qs})
            QCOMPARE(bool(child(u"routingCodes_"_qs + row)), codeRows.contains(row));
        const auto &checkedAt = m_page->routingStatus()->checkedAt;
        // Without its own time the diagnosis shows when the page received it.
        const QString shown = checkedAt ? checkedAt->toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs)
                                        : kGroupMonitorPageNow.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
        QCOMPARE(text(u"routingCheckedChipValue"_qs), shown);
    }

    // A routing group card's chips read whole, the last of its line too (a switch that is on, a raid mode of its
    // own), at the console's smallest window, in English and Thai.
    void theRoutingCardChipsReadWhole_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("th") << u"th"_qs;
    }
    void theRoutingCardChipsReadWhole()
    {
        QFETCH(QString, locale);
        l10n::LocalizationsScope::instance().setLocale(locale);
        // A failing QVERIFY returns from the test at once. The guard still puts the language back,
        // so the later tests don't compare their English texts with Thai ones.
        auto restore = qScopeGuard([] { l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        m_h.server.onJson("GET", "/admin/telegram-monitor/routing-status",
                          R"({"healthy":true,"telegramChannelId":"-1001","notificationTarget":)"
                              + groupJson(101, "Ops", "group", 60, 0,
                                          R"(,"moderationEnabled":true,"raidMode":"LOCKDOWN","raidActive":true)")
                              + "}");
        QVERIFY(open(1000));
        QWidget *card = nullptr;
        QTRY_VERIFY((card = child(u"routingGroupCard_101"_qs)) && card->isVisible());
        QTRY_VERIFY(card->width() > 0);
        // Collects the labels that can't be read whole: narrower than their size hint, or reaching
        // outside the card although wide enough themselves. Hidden labels are skipped, and so are
        // wrapped ones, which may be narrower than their hint and still show their full text. Each
        // entry names the text with its actual and its wanted width.
        const auto cut = [card] {
            QStringList found;
            for (QLabel *label : card->findChildren<QLabel *>()) {
                if (!label->isVisible() || label->wordWrap())
                    continue;
                const QRect at(label->mapTo(card, QPoint()), label->size());
                if (label->width() < label->sizeHint().width() || !card->rect().contains(at))
                    found << u"%1 %2 of %3"_qs.arg(label->text()).arg(label->width()).arg(label->sizeHint().width());
            }
            return found;
        };
        // Tried repeatedly, since the layout may need further passes after the card appears. On
        // failure the message lists the labels still cut.
        QTRY_VERIFY2(cut().isEmpty(), qPrintable(cut().join(u", "_qs)));
    }

    void aRoutingFailureKeepsTheLastGoodDiagnosis()
    {
        // The name is two blanks, which counts as no name, so the card's title falls back to the
        // group's id.
        m_h.server.onJson("GET", "/admin/telegram-monitor/routing-status",
                          R"({"healthy":true,"telegramChannelId":"-1001","notificationTarget":)"
                              + groupJson(101, "  ", "group", 60) + "}");
        QVERIFY(open());
        QCOMPARE(text(u"routingGroupCardTitle_101"_qs), u"Group 101"_qs);
        m_h.server.onJson("GET", "/admin/telegram-monitor/routing-status", "{}", 403);
        click(child(u"routingRefreshButton"_qs));
        QTRY_VERIFY(child(u"routingStatusError"_qs));
        QCOMPARE(text(u"routingStatusError"_qs), u"Routing 診斷載入失敗，請確認管理員權限或稍後重試。"_qs);
        // The chip tells of the failure, while the channel next to it still comes from the last
        // good answer.
        QCOMPARE(text(u"routingHealthChip"_qs), u"載入失敗"_qs);
        QCOMPARE(text(u"routingChannelChipValue"_qs), u"-1001"_qs);
        QCOMPARE(listRequests(), 1); // the panel's refresh reloads the diagnosis only
    }

    // ---- the detail ----

    void theDetailAsksInItsOrderAndFillsTheTabs()
    {
        QVERIFY(open());
        // 103 has no name, so the title has to be made from its id.
        QVERIFY(openGroup(103));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        const auto sent = requestsTo("GET", "/admin/telegram-monitor/groups/103/detail");
        QCOMPARE(sent.size(), 1);
        // Compared as raw bytes, so the order of the two parameters matters as well as their
        // default values 20 and 100.
        QCOMPARE(sent.first().query, QByteArray("userLimit=20&messageLimit=100"));
        QCOMPARE(text(u"groupDetailTitle"_qs), u"Group 103"_qs);
        QCOMPARE(text(u"groupDetailSubtitle"_qs), u"ID 103  類型 channel"_qs);
        QCOMPARE(text(u"groupDetailChipActivityAgeValue"_qs), u"0 秒前更新"_qs);
        // Both this card and the metric on the next line show the detail's messagesPerHour; the
        // metric follows whichever group is open.
        QCOMPARE(child<core::ElidedLabel>(u"groupActivityCard_2Value"_qs)->text(), u"42"_qs);
        QCOMPARE(text(u"groupMonitorMetricPerHourValue"_qs), u"42"_qs);
        showTab(TGGroupMonitorPage::kActiveUsersTab);
        // Most messages first; shares of the listed users only.
        QTRY_COMPARE(text(u"groupUserTitle_0"_qs), u"用戶 ID: 501"_qs);
        // User 501 wrote 3 of the 1 + 3 messages counted for the listed users, hence 75.0%.
        QCOMPARE(text(u"groupUserShare_0"_qs), u"佔比 75.0%"_qs);
        // The button turns the order round, which puts user 500 with a single message on top.
        click(child(u"groupUsersSortButton"_qs));
        QTRY_COMPARE(text(u"groupUserTitle_0"_qs), u"用戶 ID: 500"_qs);
        // The copy buttons are named after the user's id and the titles after their place in the
        // list, so this finds user 500 whatever the order is.
        click(child(u"groupUserCopy_500"_qs));
        QCOMPARE(QGuiApplication::clipboard()->text(), u"500"_qs);
        QCOMPARE(notice(), u"已複製 userId: 500"_qs);
        // A new limit reloads the detail with it.
        auto *limit = child<QComboBox>(u"groupUsersLimit"_qs);
        limit->setCurrentIndex(limit->findData(50));
        Q_EMIT limit->activated(limit->currentIndex());
        QTRY_COMPARE(requestsTo("GET", "/admin/telegram-monitor/groups/103/detail").size(), 2);
        QCOMPARE(requestsTo("GET", "/admin/telegram-monitor/groups/103/detail").last().query,
                 QByteArray("userLimit=50&messageLimit=100"));
    }

    void anEmptyDetailIsASuccessAndAFailureFillsEveryTab()
    {
        // A detail answered with 204 is a load that worked but brought nothing: the empty panel
        // shows, no error does, and the age chip counts from it.
        m_h.server.on("GET", "/admin/telegram-monitor/groups/102/detail",
                      porlu::test::CannedReply{.status = 204, .body = {}});
        QVERIFY(open());
        QVERIFY(openGroup(102));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        QVERIFY(child(u"groupActivityEmpty"_qs));
        QVERIFY(!child(u"groupActivityError"_qs));
        QCOMPARE(text(u"groupDetailChipMessagesAgeValue"_qs), u"0 秒前更新"_qs);
        // One request feeds activity, users and messages, so its failure has to appear in each of
        // the three tabs.
        m_h.server.onJson("GET", "/admin/telegram-monitor/groups/102/detail", "{}", 500);
        click(child(u"groupDetailRefreshButton"_qs));
        QTRY_VERIFY(child(u"groupActivityError"_qs));
        QCOMPARE(text(u"groupActivityError"_qs), u"活躍度資料載入失敗"_qs);
        QCOMPARE(text(u"groupUsersError"_qs), u"活躍用戶資料載入失敗"_qs);
        QCOMPARE(text(u"groupMessagesError"_qs), u"最近訊息資料載入失敗"_qs);
        // The age chips still tell the last good load.
        QCOMPARE(text(u"groupDetailChipMessagesAgeValue"_qs), u"0 秒前更新"_qs);
    }

    void theRefreshWaitsForTheHeldDetail()
    {
        m_h.server.on("GET", "/admin/telegram-monitor/groups/104/detail",
                      porlu::test::CannedReply{.body = detailJson(104), .held = true});
        QVERIFY(open());
        QVERIFY(openGroup(104));
        // Makes sure that the request has reached the server and is waiting there, so the checks
        // below surely see the page in the middle of its load.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(!child<QPushButton>(u"groupDetailRefreshButton"_qs)->isEnabled());
        QVERIFY(child(u"groupActivityLoading"_qs));
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(child<QPushButton>(u"groupDetailRefreshButton"_qs)->isEnabled());
        QVERIFY(!child(u"groupActivityLoading"_qs));
    }

    void theMessagesFilterOnEveryKeystroke()
    {
        // 300 messages divide evenly by the cycles of 2, 3 and 4 in detailJson(), which makes the
        // counts below exact.
        m_h.server.onJson("GET", "/admin/telegram-monitor/groups/102/detail", detailJson(102, 300));
        QVERIFY(open());
        QVERIFY(openGroup(102));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        showTab(TGGroupMonitorPage::kMessagesTab);
        QCOMPARE(m_page->visibleMessages().size(), 300);
        QCOMPARE(m_page->messageTypes(), (QStringList{u"All"_qs, u"photo"_qs, u"system"_qs, u"text"_qs}));
        auto *search = child<QLineEdit>(u"groupMessagesSearch"_qs);
        QTest::keyClicks(search, u"PRICE"_qs);
        // The odd indexes carry "price", so half of the 300 remain, although the word was typed in
        // capitals.
        QCOMPARE(m_page->visibleMessages().size(), 150);
        // Typed behind what is already there, so the search is now "PRICE 29". The texts have the
        // number first, as in "message 29 price", so none of them match.
        QTest::keyClicks(search, u" 29"_qs); // "price 29" matches no text
        QCOMPARE(m_page->visibleMessages().size(), 0);
        QTRY_VERIFY(child(u"groupMessagesEmpty"_qs)->isVisible());
        search->clear();
        // Users repeat every three messages, which leaves 100 for 502. No text or message id
        // contains these digits, as the texts end at 299 and the ids run from 9000 to 9299, so the
        // hits come from the user id alone.
        QTest::keyClicks(search, u"502"_qs); // a user id
        QCOMPARE(m_page->visibleMessages().size(), 100);
        auto *type = child<QComboBox>(u"groupMessagesType"_qs);
        type->setCurrentIndex(type->findText(u"photo"_qs));
        Q_EMIT type->activated(type->currentIndex());
        // Photos sit at i % 4 == 1 and user 502 at i % 3 == 2. Both hold for i = 5, 17, 29 and so
        // on, one in twelve, which makes 25 of 300.
        QCOMPARE(m_page->visibleMessages().size(), 25);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestsTo("GET", "/admin/telegram-monitor/groups/102/detail").size(), 1);
        // Copy of a message id, and the message in its dialog.
        search->clear();
        QTRY_VERIFY(child(u"groupMessageCopy_0"_qs));
        // visibleMessages() holds positions in the loaded list, not messages. Message i has the id
        // 9000 + i, so the first position gives the id that row 0 should copy.
        const QString id = QString::number(9000 + m_page->visibleMessages().first());
        click(child(u"groupMessageCopy_0"_qs));
        QCOMPARE(QGuiApplication::clipboard()->text(), id);
        QCOMPARE(notice(), u"已複製訊息 ID: "_qs + id);
        click(child(u"groupMessageOpen_0"_qs));
        QDialog *dialog = nullptr;
        // The search is repeated on each try, because the dialog may not exist right after the
        // click. The second search below, after closing, checks that it has left the page's
        // children and isn't just hidden.
        QTRY_VERIFY((dialog = m_page->findChild<QDialog *>(u"groupMessageDetailDialog"_qs)));
        QVERIFY(dialog->findChild<QLabel *>(u"groupMessageDetailText"_qs)->text().startsWith(u"message "_qs));
        click(dialog->findChild<QPushButton *>(u"groupMessageDetailClose"_qs));
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"groupMessageDetailDialog"_qs));
    }

    void aHeldAnswerForAGroupClosedMeanwhileChangesNothing()
    {
        // Nine messages instead of the usual four, so that a late answer for 101 taken over by
        // mistake would show in the message count.
        m_h.server.on("GET", "/admin/telegram-monitor/groups/101/detail",
                      porlu::test::CannedReply{.body = detailJson(101, 9), .held = true});
        QVERIFY(open());
        QVERIFY(openGroup(101));
        QVERIFY(m_h.server.waitForHeldReplies(1));
        click(child(u"groupDetailBackButton"_qs));
        // 101's request is still held while 102 is opened and answered, so the two answers arrive
        // in the opposite order to their requests.
        QVERIFY(openGroup(102));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        QCOMPARE(m_page->messages().size(), 4);
        // Set up before the release, so that the answer can't arrive unnoticed. Only once it has
        // come in do the checks below prove that it was ignored.
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/admin/telegram-monitor/groups/101/detail"));
        QCOMPARE(m_page->selectedGroup()->groupId, 102);
        QCOMPARE(m_page->messages().size(), 4);
        QCOMPARE(m_page->messages().first().groupId, 102);
    }

    void theTabSurvivesTheSwitchBetweenGroups()
    {
        QVERIFY(open());
        QVERIFY(openGroup(101));
        showTab(TGGroupMonitorPage::kMessagesTab);
        click(child(u"groupDetailBackButton"_qs));
        QVERIFY(openGroup(102));
        // The open tab belongs to the page and not to the group: going back and opening another
        // group leaves it where it was.
        QCOMPARE(m_page->currentTab(), int(TGGroupMonitorPage::kMessagesTab));
    }

    // ---- the AI settings ----

    void aSaveSendsEverySettingAndShowsTheStoredOnes()
    {
        // The stored settings differ from the drafts on purpose, with PASSIVE against ACTIVE and
        // HUMOROUS against CUSTOM, so the test can tell which of the two the page shows after the
        // save.
        m_h.server.onJson(
            "POST", "/admin/telegram-monitor/groups/104/edit",
            groupJson(104, "Sellers", "supergroup", 900, 3, R"(,"replyMode":"PASSIVE","personality":"HUMOROUS")"));
        QVERIFY(open());
        QVERIFY(openGroup(104));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        showTab(TGGroupMonitorPage::kAiTab);
        QVERIFY(child(u"aiActiveSection"_qs)->isVisible());
        // The fields start from the group's settings as the list delivered them, here the
        // threshold of 20 and the prompt of 104.
        QCOMPARE(child<QLineEdit>(u"aiThresholdField"_qs)->text(), u"20"_qs);
        QCOMPARE(child<QPlainTextEdit>(u"aiManualPromptTextfield"_qs)->toPlainText(), u"Be kind."_qs);
        // A blank custom prompt blocks the save; one character enables it.
        child<QPlainTextEdit>(u"aiManualPromptTextfield"_qs)->setPlainText(u"   "_qs);
        QVERIFY(!child<QPushButton>(u"aiSaveConfigButton"_qs)->isEnabled());
        QCOMPARE(text(u"aiCustomPromptProblem"_qs), u"選擇自訂個性時，請輸入 Custom Prompt 內容"_qs);
        QTest::keyClicks(child<QPlainTextEdit>(u"aiManualPromptTextfield"_qs), u"x"_qs);
        QVERIFY(child<QPushButton>(u"aiSaveConfigButton"_qs)->isEnabled());
        child<QLineEdit>(u"aiThresholdField"_qs)->setText(u"1.5"_qs);
        click(child(u"aiSaveConfigButton"_qs));
        QTRY_COMPARE(notice(), u"Settings saved"_qs);
        const Json body = lastBody("/admin/telegram-monitor/groups/104/edit");
        // The body names all eight settings and sends null for one that has no value, instead of
        // leaving its key out.
        QCOMPARE(body.size(), size_t(8));
        QVERIFY(body["messageCountThreshold"].is_null()); // not a whole number
        QCOMPARE(body["minIntervalMinutes"].get<qint64>(), 30);
        // The field holds blanks besides the x, so the prompt is sent trimmed.
        QCOMPARE(QString::fromStdString(body["customPrompt"].get<std::string>()), u"x"_qs);
        // The AI switch has a request of its own, so saving the other settings sends null for it
        // and says nothing about its state.
        QVERIFY(body["aiChatEnabled"].is_null());
        // The answer's settings replace the drafts, in the tab and in the header.
        QCOMPARE(m_page->drafts().replyMode, std::optional<QString>(u"PASSIVE"_qs));
        QCOMPARE(text(u"groupDetailChipModeValue"_qs), u"被動"_qs);
        // The active section goes with the reply mode ACTIVE; the answer brought PASSIVE, so it
        // disappears.
        QVERIFY(!child(u"aiActiveSection"_qs)->isVisible());
    }

    // The personality choices read in the session's language, each from the catalogue, and every choice of a
    // row stands at one height on one line.
    void theAiChoicesReadInOneLanguageOnOneLine()
    {
        QVERIFY(open());
        QVERIFY(openGroup(104));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        showTab(TGGroupMonitorPage::kAiTab);
        const auto &l = porlu::l10n::catalogue();
        const QStringList personalities{u"FRIENDLY"_qs, u"PROFESSIONAL"_qs, u"HUMOROUS"_qs, u"CUSTOM"_qs};
        const QStringList labels{l.friendly(), l.aiPersonalityProfessional(), l.humor(), l.custom()};
        // Ties one label to its literal English text. The loop below only compares buttons with
        // the catalogue and would also pass if both held the same wrong word.
        QCOMPARE(labels.at(1), u"Professional"_qs);
        for (int groupMonitorPageAt = 0; groupMonitorPageAt < personalities.size(); ++groupMonitorPageAt)
            QCOMPARE(child<QPushButton>(u"aiPersonality_"_qs + personalities.at(groupMonitorPageAt))->text(),
                     labels.at(groupMonitorPageAt));
        const QList<QStringList> rows{{u"aiReplyMode_DISABLED"_qs, u"aiReplyMode_PASSIVE"_qs, u"aiReplyMode_ACTIVE"_qs},
                                      {u"aiPersonality_FRIENDLY"_qs, u"aiPersonality_PROFESSIONAL"_qs,
                                       u"aiPersonality_HUMOROUS"_qs, u"aiPersonality_CUSTOM"_qs}};
        for (const QStringList &row : rows) {
            const QPushButton *first = child<QPushButton>(row.first());
            // Each row is measured against its own first button, which has to be on screen before
            // its height and position mean anything.
            QTRY_VERIFY(first->isVisible());
            for (const QString &name : row) {
                const QPushButton *segment = child<QPushButton>(name);
                QCOMPARE(segment->height(), first->height());
                QCOMPARE(segment->y(), first->y());
                // Equal heights could also come from squeezing the buttons alike, so each must
                // have at least the height it asks for.
                QVERIFY(segment->height() >= segment->sizeHint().height());
            }
        }
    }

    void anEmptySaveAnswerKeepsTheDraftsAndAFailureShowsInTheCard()
    {
        m_h.server.on("POST", "/admin/telegram-monitor/groups/102/edit",
                      porlu::test::CannedReply{.status = 204, .body = {}});
        QVERIFY(open());
        QVERIFY(openGroup(102));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        showTab(TGGroupMonitorPage::kAiTab);
        click(child(u"aiReplyMode_ACTIVE"_qs));
        // The header follows the draft at once, before anything is saved.
        QCOMPARE(text(u"groupDetailChipModeValue"_qs), u"主動"_qs);
        click(child(u"aiSaveConfigButton"_qs));
        QTRY_COMPARE(notice(), u"Settings saved"_qs);
        // An answer without a group gives nothing to replace the drafts with, so the choice just
        // saved has to stay.
        QCOMPARE(m_page->drafts().replyMode, std::optional<QString>(u"ACTIVE"_qs));
        m_h.server.onJson("POST", "/admin/telegram-monitor/groups/102/edit", "{}", 500);
        click(child(u"aiSaveConfigButton"_qs));
        QTRY_COMPARE(text(u"aiConfigError"_qs), u"儲存設定失敗"_qs);
        QCOMPARE(m_page->drafts().replyMode, std::optional<QString>(u"ACTIVE"_qs));
        // Reset brings back the stored settings and clears the error.
        click(child(u"aiResetButton"_qs));
        // The answer to the first save was empty, so the stored group still has the mode from the
        // list, and Reset goes back to PASSIVE and not to the ACTIVE that was sent.
        QCOMPARE(m_page->drafts().replyMode, std::optional<QString>(u"PASSIVE"_qs));
        QVERIFY(!child(u"aiConfigError"_qs)->isVisible());
    }

    void theSwitchRollsBackOnFailure()
    {
        m_h.server.onJson("POST", "/admin/telegram-monitor/groups/101/edit", "{}", 500);
        QVERIFY(open());
        QVERIFY(openGroup(101));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        showTab(TGGroupMonitorPage::kAiTab);
        child<QCheckBox>(u"aiChatSwitch"_qs)->click();
        // The switch changes at once, before the server has answered. The refusal that follows
        // then has to turn back both the draft and the check box.
        QVERIFY(m_page->aiEnabledDraft());
        QTRY_COMPARE(text(u"aiConfigError"_qs), u"更新 AI 啟用狀態失敗"_qs);
        QVERIFY(!m_page->aiEnabledDraft());
        QVERIFY(!child<QCheckBox>(u"aiChatSwitch"_qs)->isChecked());
        const Json body = lastBody("/admin/telegram-monitor/groups/101/edit");
        QCOMPARE(body["aiChatEnabled"].get<bool>(), true);
        // The counterpart of the save: the switch sends its own value and null for the mode and
        // the personality.
        QVERIFY(body["replyMode"].is_null() && body["personality"].is_null());
        m_h.server.onJson("POST", "/admin/telegram-monitor/groups/101/edit",
                          groupJson(101, "Night chat", "group", 7200, 2, R"(,"aiChatEnabled":true)"));
        child<QCheckBox>(u"aiChatSwitch"_qs)->click();
        QTRY_COMPARE(notice(), u"Group AI chat enabled"_qs);
        QVERIFY(m_page->aiEnabledDraft());
        // The saved group from the answer also goes into the list, so its row shows the new state
        // without the list being loaded again.
        QCOMPARE(text(u"groupMonitorRowAi_101"_qs), u"AI 開"_qs);
    }

    void aSaveAnswerForAGroupNoLongerOpenLeavesTheOpenOne()
    {
        // In the list 104 has its AI switched off; the held answer turns it on and sets DISABLED.
        // The first change should reach the list, the second must not reach the drafts of 102.
        m_h.server.on("POST", "/admin/telegram-monitor/groups/104/edit",
                      porlu::test::CannedReply{.body = groupJson(104, "Sellers", "supergroup", 900, 3,
                                                                 R"(,"replyMode":"DISABLED","aiChatEnabled":true)"),
                                               .held = true});
        QVERIFY(open());
        QVERIFY(openGroup(104));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        showTab(TGGroupMonitorPage::kAiTab);
        click(child(u"aiSaveConfigButton"_qs));
        QVERIFY(m_h.server.waitForHeldReplies(1));
        click(child(u"groupDetailBackButton"_qs));
        QVERIFY(openGroup(102));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/admin/telegram-monitor/groups/104/edit"));
        QCOMPARE(m_page->selectedGroup()->groupId, 102);
        // PASSIVE is the mode of 102. DISABLED here would mean that the answer for 104 had
        // overwritten the settings of the open group.
        QCOMPARE(m_page->drafts().replyMode, std::optional<QString>(u"PASSIVE"_qs));
        // The list holds the saved group.
        for (const auto &group : m_page->groups()) {
            if (group.groupId == 104)
                QVERIFY(group.aiChatEnabled);
        }
    }

    void thePreviewAndTheSimulation()
    {
        QVERIFY(open());
        QVERIFY(openGroup(102));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        showTab(TGGroupMonitorPage::kAiTab);
        QTest::keyClicks(child<QLineEdit>(u"aiTriggerTextfield"_qs), u"   "_qs);
        QVERIFY(!child<QPushButton>(u"aiClearTriggerButton"_qs)->isEnabled());
        // Preview and simulation post to the same path and differ in their body and in what the
        // page does with the answer, so the reply is replaced before each step.
        m_h.server.onJson("POST", "/admin/telegram-monitor/groups/102/ai-simulate",
                          "{\"groupId\":102,\"promptPreview\":" + previewJson(102, 3) + "}");
        click(child(u"aiPreviewButton"_qs));
        QTRY_VERIFY(child(u"aiPromptPreviewCard"_qs));
        Json body = lastBody("/admin/telegram-monitor/groups/102/ai-simulate");
        // A trigger of blanks counts as none: it's sent as null, and the card shows the
        // placeholder for a missing text.
        QVERIFY(body["triggerText"].is_null());
        QCOMPARE(body["contextLimit"].get<qint64>(), 5);
        QCOMPARE(body["previewOnly"].get<bool>(), true);
        QCOMPARE(text(u"aiPreviewChipValue"_qs), u"已更新"_qs);
        QCOMPARE(text(u"aiPreviewTriggerText"_qs), u"(無)"_qs);
        click(child(u"aiPreviewContextCopy_2"_qs));
        QCOMPARE(notice(), u"已複製第 2 則上下文訊息"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"line 2"_qs);

        // The simulation: its own count, no previewOnly, a reply without text.
        auto *count = child<QComboBox>(u"aiSimulationLimit"_qs);
        count->setCurrentIndex(count->findData(3));
        Q_EMIT count->activated(count->currentIndex());
        child<QLineEdit>(u"aiTriggerTextfield"_qs)->setText(u" hi "_qs);
        m_h.server.onJson("POST", "/admin/telegram-monitor/groups/102/ai-simulate",
                          "{\"groupId\":102,\"promptPreview\":" + previewJson(102, 0) + "}");
        click(child(u"aiSimulateButton"_qs));
        QTRY_VERIFY(child(u"aiSimulationResultCard"_qs));
        body = lastBody("/admin/telegram-monitor/groups/102/ai-simulate");
        // The blanks around the trigger are cut before it's sent.
        QCOMPARE(QString::fromStdString(body["triggerText"].get<std::string>()), u"hi"_qs);
        QCOMPARE(body["contextLimit"].get<qint64>(), 3);
        QVERIFY(body["previewOnly"].is_null());
        // The answer has no generatedMessage. The card then shows a placeholder, and there is no
        // copy button, as there would be nothing to copy.
        QCOMPARE(text(u"aiGeneratedText"_qs), u"(後端未返回生成內容)"_qs);
        QVERIFY(!child(u"aiCopyResultButton"_qs));
        QVERIFY(child(u"aiPreviewNoContext"_qs)); // the preview is the one the simulation used

        // Empty answers: the simulation clears its result and keeps the preview; a preview removes its card.
        m_h.server.on("POST", "/admin/telegram-monitor/groups/102/ai-simulate",
                      porlu::test::CannedReply{.status = 204, .body = {}});
        // The same empty answer has a different effect on each button, so both are tried in turn,
        // the simulation first while there is still a preview to keep.
        click(child(u"aiSimulateButton"_qs));
        QTRY_VERIFY(!child(u"aiSimulationResultCard"_qs));
        QVERIFY(child(u"aiPromptPreviewCard"_qs));
        click(child(u"aiPreviewButton"_qs));
        QTRY_VERIFY(!child(u"aiPromptPreviewCard"_qs));
        QCOMPARE(text(u"aiPreviewChipValue"_qs), u"未產生"_qs);

        // A failure keeps what was shown.
        m_h.server.onJson("POST", "/admin/telegram-monitor/groups/102/ai-simulate",
                          "{\"groupId\":102,\"promptPreview\":" + previewJson(102, 1) + "}");
        click(child(u"aiPreviewButton"_qs));
        QTRY_VERIFY(child(u"aiPromptPreviewCard"_qs));
        m_h.server.onJson("POST", "/admin/telegram-monitor/groups/102/ai-simulate", "{}", 500);
        click(child(u"aiPreviewButton"_qs));
        QTRY_COMPARE(text(u"aiPreviewError"_qs), u"載入 Prompt 預覽失敗"_qs);
        QVERIFY(child(u"aiPromptPreviewCard"_qs));
        // The simulation reports its failure in a label of its own, apart from the preview's
        // error.
        click(child(u"aiSimulateButton"_qs));
        QTRY_COMPARE(text(u"aiSimulationError"_qs), u"模擬 AI 訊息失敗"_qs);
    }

    // ---- the console and renders ----

    void theConsoleTabIsRegistered()
    {
        QVERIFY(m_h.start());
        // Needs the started session but no page, since the registry is looked up in the session's
        // locator.
        QVERIFY(m_h.locator().get<AdminTabRegistry>().hasTab(AdminNavType::tgGroupMonitor));
    }

    void rendersInBothThemesAndWidths_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light 1280") << false << 1280;
        QTest::newRow("dark 1280") << true << 1280;
        QTest::newRow("light 600") << false << 600;
        QTest::newRow("dark 600") << true << 600;
    }
    void rendersInBothThemesAndWidths()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The theme is chosen before open() builds the page, so its widgets are created under it.
        AdminHarness::useTheme(dark);
        m_h.server.onJson("GET", "/admin/telegram-monitor/routing-status",
                          R"({"healthy":true,"telegramChannelId":"-1001","checksPassed":["OK"],"notificationTarget":)"
                              + groupJson(101, "Ops", "group", 60) + "}");
        // Unlike in the simulation test, this answer has a generated text, so the AI tab is drawn
        // with a result and a preview of two context lines.
        m_h.server.onJson("POST", "/admin/telegram-monitor/groups/102/ai-simulate",
                          "{\"groupId\":102,\"generatedMessage\":\"Hello!\",\"promptPreview\":" + previewJson(102, 2)
                              + "}");
        QVERIFY(open(width));
        const QString suffix = (dark ? u"dark_"_qs : u"light_"_qs) + QString::number(width);
        QVERIFY(AdminHarness::render(m_page.get(), u"group_monitor_list_"_qs + suffix));
        QVERIFY(openGroup(102));
        QTRY_VERIFY(!m_page->isLoadingDetail());
        // The names stand in the order of the tab indexes, because `i` both selects the tab and
        // names the picture.
        const QStringList tabs{u"activity"_qs, u"users"_qs, u"messages"_qs, u"ai"_qs};
        for (int i = 0; i < tabs.size(); ++i) {
            showTab(i);
            // The result card exists only after a simulation, so one is run and awaited before
            // this tab is drawn.
            if (i == TGGroupMonitorPage::kAiTab) {
                click(child(u"aiSimulateButton"_qs));
                QTRY_VERIFY(child(u"aiSimulationResultCard"_qs));
            }
            QVERIFY(AdminHarness::render(m_page.get(), u"group_monitor_"_qs + tabs.at(i) + u"_"_qs + suffix));
        }
        // The theme is shared by the process, so it goes back to light once the pictures are done.
        AdminHarness::useTheme(false);
    }
};

// Supplies main() with a QApplication, which the widgets need. The test class with its Q_OBJECT
// macro is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(GroupMonitorPageTest)
#include "tst_group_monitor_page.moc"
