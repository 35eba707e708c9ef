// The message centre against the fake server: both tabs and the badge, opening an unread notice (marked read on
// the server, gone from the unread tab without a reload), the delete confirmation's outcomes, mark all succeeding
// and failing, the error panel with its retry, and a tab switch overtaking a held answer.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "test_paths.h"

#include "features/features.h"
#include "features/help/presentation/message_center_page.h"

#include "core/async/detached_task.h"
#include "core/router/page_registry.h"
#include "core/services/notification_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/page_load.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/error_display_helper.h"

#include "porlu/config/app_settings.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

using namespace porlu::core;
using namespace porlu::features::help;
using porlu::test::CannedReply;

namespace {

// The /auth/me reply in init() repeats this id as a literal, and the token and the user
// preferences are built from it, so all of them have to change together.
constexpr qint64 kNoticeBuyerId = 7;
const QByteArray kNoticeList = "/notifications/list";
// The list asks for the first ten, the unread count for the first thousand.
const QByteArray kNoticeListTarget = "/notifications/list?page=1&size=10";
// Because the two targets differ only in their query, the server can answer the list and the count
// separately and sent() can tally them apart.
const QByteArray kNoticeCountTarget = "/notifications/list?page=1&size=1000";

// A notice; id 0 stands for one without an id.
QByteArray noticeJson(int id, const char *type, bool read)
{
    QByteArray json = "{";
    // Leaving the field out, rather than sending 0, is what yields the card that the tests look up
    // under the id "null".
    if (id > 0)
        json += "\"id\":" + QByteArray::number(id) + ",";
    // The key runs through the title and body, so notice 3 reads "Notice 3" and "Body of 3", and a
    // text on screen can be traced to its notice.
    const QByteArray key = id > 0 ? QByteArray::number(id) : QByteArray("none");
    return json + "\"title\":\"Notice " + key + "\",\"content\":\"Body of " + key + "\",\"type\":\"" + type
           + "\",\"isRead\":" + (read ? "true" : "false") + ",\"createdAt\":\"2026-01-28T08:16:00Z\"}";
}

// Wraps notices as one page of results. The total counts read and unread alike: kInbox reports 4
// while the badge is expected to show 2, so the total cannot pass for the unread count.
QByteArray noticesJson(const QList<QByteArray> &notices)
{
    return "{\"content\":[" + notices.join(',') + "],\"totalElements\":" + QByteArray::number(notices.size())
           + ",\"size\":10,\"number\":0}";
}

// Unread order 1, read security 2, unread promotion 3, read notice 4 of a type outside the vocabulary.
const QList<QByteArray> kInbox = {
    noticeJson(1, "ORDER", false),
    noticeJson(2, "SECURITY", true),
    noticeJson(3, "PROMOTION", false),
    noticeJson(4, "CHAT", true),
};

// An empty string means that no toast is showing on the page, or that there is no page.
QString centreToast(const QWidget *page)
{
    AppToastWidget *toast = page ? AppToast::current(page) : nullptr;
    return toast ? toast->message() : QString();
}

// Clicks the middle of the widget, which must not be null because its rectangle is read first.
void press(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// The server lives for the whole class, while init() and cleanup() renew the login and drop the
// page around each test and each data row. A test registers its replies, opens the page, waits for
// settled() and only then reads the screen.
class MessageCenterPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    // Null until openCentre() has run, and the lookup helpers below dereference it unchecked.
    // Being declared last, it is also destroyed first, ahead of the login and the server.
    std::unique_ptr<MessageCenterPage> m_page;

    ServiceLocator &locator() { return ServiceLocator::instance(); }

    // Counts requests recorded since the last clearRequests(). The target must match in full,
    // query included, so a count request with size=1000 never adds to the tally for the list with
    // size=10.
    int sent(const QByteArray &method, const QByteArray &target) const
    {
        int count = 0;
        for (const porlu::test::RecordedRequest &request : m_server.requests())
            count += request.method == method && request.target == target ? 1 : 0;
        return count;
    }

    // Builds and shows a fresh page, replacing an earlier one. Replies have to be registered
    // beforehand, since opening the page sends both the list and the count request. Returns null
    // if the window is not exposed in time, which callers check first.
    MessageCenterPage *openCentre()
    {
        m_page = std::make_unique<MessageCenterPage>(
            MessageCenterServices{.router = nullptr, .notifications = locator().get<NotificationService>()});
        m_page->resize(900, 800);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get()) ? m_page.get() : nullptr;
    }

    // The page shows the outcome of its latest load, and every request it made has been answered.
    bool settled()
    {
        // Waiting for the load alone is not enough, as the count travels in a request of its own;
        // the barrier covers that one. If the load never ends, or there is no page, the result is
        // false and the barrier is skipped.
        return porlu::test::waitFor([this] { return m_page && !m_page->isLoading(); })
               && porlu::test::crossApiBarrier(m_server);
    }

    // Reads the ids off the object names, so "messageCard_3" gives "3". Cards that are hidden
    // themselves or sit under a hidden parent are left out, and the ids come in the order of the
    // child search, which the tests compare too.
    QStringList cardIds() const
    {
        QStringList ids;
        for (const QWidget *card : m_page->findChildren<QWidget *>()) {
            if (card->objectName().startsWith(u"messageCard_"_qs) && !card->isHidden()
                && card->isVisibleTo(m_page.get()))
                ids << card->objectName().mid(QStringLiteral("messageCard_").size());
        }
        return ids;
    }

    // Returns the card only while it would show on the page. Null therefore means gone from the
    // current tab, which the deletion test reads as removed.
    QWidget *card(const QString &id) const
    {
        for (QWidget *candidate : m_page->findChildren<QWidget *>(u"messageCard_"_qs + id)) {
            if (candidate->isVisibleTo(m_page.get()))
                return candidate;
        }
        return nullptr;
    }

    // Finding a dialog by name does not prove that it is open, because a closed one can remain a
    // child of the page. Tests wait for null here to see a dialog close.
    QDialog *dialog(const QString &name) const
    {
        for (QDialog *candidate : m_page->findChildren<QDialog *>(name)) {
            if (candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // The dash stands for a hidden badge and keeps it distinct from a visible badge with an empty
    // text.
    QString badgeText() const { return m_page->badge()->isVisibleTo(m_page.get()) ? m_page->badge()->text() : u"-"_qs; }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points the standard paths at separate locations, so the run does not touch the
        // user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // The locale is set here and not in init() because Qt Test runs a _data function before
        // init(), and those functions already take their expected toasts from the catalogue.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // The /auth/me reply comes first so that it is in place when the login is set up. The requests
    // are cleared last, so that whatever the setup sent does not count in a test.
    void init()
    {
        m_server.onJson("GET", "/auth/me", "{\"id\":7,\"username\":\"buyer\",\"role\":\"USER\"}");
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(kNoticeBuyerId));
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(porlu::test::runTask(locator().get<UserPreferences>().setUserId(kNoticeBuyerId)).ok());
        porlu::features::registerFeatures(locator(), PageRegistry::instance());
        ErrorDisplayHelper::clearRecentMessages();
        m_server.clearRequests();
    }

    // Runs after a failed test too, where a check may have returned before held replies were
    // released. The page goes first, so those late answers find no page from this test, and the
    // replies are cleared so that none reaches the next one.
    void cleanup()
    {
        m_page.reset();
        m_server.releaseHeldReplies();
        m_server.clearReplies();
        m_auth.tearDown(100);
    }

    void bothTabsListTheirNoticesUnderTheBadge()
    {
        // One answer serves both tabs, so the page itself has to split it by the read flag: 1 and
        // 3 go to the unread tab, 2 and 4 to the read tab.
        m_server.onJson("GET", kNoticeListTarget, noticesJson(kInbox));
        m_server.onJson("GET", kNoticeCountTarget, noticesJson(kInbox));
        MessageCenterPage *page = openCentre();
        QVERIFY(page);
        QVERIFY(settled());
        QCOMPARE(page->load().state(), LoadState::content);
        QCOMPARE(cardIds(), (QStringList{"1", "3"}));
        QCOMPARE(badgeText(), u"2"_qs);
        // The tile's object name carries its icon, so finding the name checks which icon the type
        // was given.
        QVERIFY(card(u"1"_qs)->findChild<QWidget *>(u"messageTypeTile_shopping_cart"_qs));
        QVERIFY(card(u"3"_qs)->findChild<QWidget *>(u"messageTypeTile_local_offer"_qs));
        QVERIFY(card(u"1"_qs)->findChild<QWidget *>(u"messageUnreadDot"_qs));
        QCOMPARE(sent("GET", kNoticeListTarget), 1);

        page->selectTab(1);
        QVERIFY(settled());
        QCOMPARE(cardIds(), (QStringList{"2", "4"}));
        QVERIFY(card(u"2"_qs)->findChild<QWidget *>(u"messageTypeTile_security"_qs));
        // Type CHAT has no icon of its own and falls back to the general notifications icon.
        QVERIFY(card(u"4"_qs)->findChild<QWidget *>(u"messageTypeTile_notifications"_qs));
        QVERIFY(!card(u"2"_qs)->findChild<QWidget *>(u"messageUnreadDot"_qs));
        // One load per finished switch; the count is asked once, when the page opens.
        QCOMPARE(sent("GET", kNoticeListTarget), 2);
        QCOMPARE(sent("GET", kNoticeCountTarget), 1);

        // Saving an image does not create missing directories, so the folder is made first.
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        QVERIFY(page->grab().save(porlu::test::outputPath(u"renders/message_center.png"_qs)));
    }

    void noBadgeWithoutUnreadNotices()
    {
        const QByteArray allRead = noticesJson({noticeJson(2, "SECURITY", true)});
        m_server.onJson("GET", kNoticeListTarget, allRead);
        m_server.onJson("GET", kNoticeCountTarget, allRead);
        MessageCenterPage *page = openCentre();
        QVERIFY(page);
        QVERIFY(settled());
        QCOMPARE(page->unreadCount(), 0);
        QVERIFY(page->badge()->isHidden());
        // The server did send a notice, but a read one, so the state follows what the unread tab
        // can show and not the size of the answer.
        QCOMPARE(page->load().state(), LoadState::empty);
        QVERIFY(page->findChild<QWidget *>(u"messageCenterEmpty"_qs));
    }

    void openingAnUnreadNoticeMarksItReadWithoutAReload()
    {
        m_server.onJson("GET", kNoticeListTarget, noticesJson(kInbox));
        // Queued replies are used up in order. The first gives the badge its 2 on opening; the
        // second has notice 1 read and 3 unread, so a count asked again after the marking gives 1.
        m_server.enqueue("GET", kNoticeCountTarget, CannedReply{200, noticesJson(kInbox)});
        m_server.enqueue(
            "GET", kNoticeCountTarget,
            CannedReply{200, noticesJson({noticeJson(1, "ORDER", true), noticeJson(3, "PROMOTION", false)})});
        m_server.onJson("POST", "/notifications/1/read", "{\"success\":true}");
        MessageCenterPage *page = openCentre();
        QVERIFY(page);
        QVERIFY(settled());
        press(card(u"1"_qs));
        QTRY_VERIFY(dialog(u"messageDetailDialog"_qs));
        QDialog *detail = dialog(u"messageDetailDialog"_qs);
        QCOMPARE(detail->findChild<QLabel *>(u"messageDetailTitle"_qs)->text(), u"Notice 1"_qs);
        QCOMPARE(detail->findChild<QLabel *>(u"messageDetailContent"_qs)->text(), u"Body of 1"_qs);
        QCOMPARE(sent("POST", "/notifications/1/read"), 1);
        // The badge is waited for because it changes only some time after the click.
        QTRY_COMPARE(badgeText(), u"1"_qs);
        QCOMPARE(cardIds(), QStringList{"3"});
        // Still the one request from opening, so card 1 left the unread tab without a new list.
        QCOMPARE(sent("GET", kNoticeListTarget), 1);
        press(detail->findChild<QPushButton *>(u"messageDetailCloseButton"_qs));
        QTRY_VERIFY(!dialog(u"messageDetailDialog"_qs));

        // A read notice opens without a request.
        page->selectTab(1);
        QVERIFY(settled());
        // Cleared after the tab switch has settled, so that only what opening the read notice
        // sends is counted.
        m_server.clearRequests();
        press(card(u"2"_qs));
        QTRY_VERIFY(dialog(u"messageDetailDialog"_qs));
        // That something was not sent can be checked only once every request already under way has
        // reached the server.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(sent("POST", "/notifications/2/read"), 0);
    }

    // "requested" says whether the DELETE should reach the server and "removed" whether the card
    // should vanish. They differ when the server refuses: the request is made, yet the card and
    // the badge stay.
    void deletionFollowsItsConfirmation_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("toast");
        const auto &l = porlu::l10n::catalogue();
        QTest::newRow("cancelled") << u"1"_qs << 0 << false << 200 << false << false << u"2"_qs << QString();
        QTest::newRow("an unread notice lowers the badge")
            << u"1"_qs << 0 << true << 200 << true << true << u"1"_qs << l.notificationDeleted();
        QTest::newRow("a read notice leaves it")
            << u"2"_qs << 1 << true << 200 << true << true << u"2"_qs << l.notificationDeleted();
        // The reason inside the toast is the message from the 500 reply that the test registers.
        QTest::newRow("the server refuses")
            << u"1"_qs << 0 << true << 500 << true << false << u"2"_qs << l.notificationDeleteFailed(u"gone wrong"_qs);
        // The row uses the notice without an id. Its path would answer 200, so a request sent by
        // mistake would show up both in the request count and as a removed card.
        QTest::newRow("an id that is no number")
            << u"null"_qs << 0 << true << 200 << false << false << u"2"_qs << l.invalidNotificationIdCannotDelete();
    }
    void deletionFollowsItsConfirmation()
    {
        QFETCH(QString, id);
        QFETCH(int, tab);
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(bool, requested);
        QFETCH(bool, removed);
        QFETCH(QString, badge);
        QFETCH(QString, toast);
        // Two unread with ids, one unread without, one read.
        const QByteArray inbox = noticesJson(
            {noticeJson(1, "ORDER", false), noticeJson(2, "SECURITY", true), noticeJson(0, "PROMOTION", false)});
        // Both counted notices are unread, so the badge starts at 2 in every row, and deleting
        // unread notice 1 takes it to 1.
        const QByteArray counted = noticesJson({noticeJson(1, "ORDER", false), noticeJson(3, "ORDER", false)});
        m_server.onJson("GET", kNoticeListTarget, inbox);
        m_server.onJson("GET", kNoticeCountTarget, counted);
        const QByteArray path = "/notifications/" + (id == u"null" ? QByteArray("null") : id.toLatin1());
        m_server.onJson("DELETE", path, status == 200 ? "{\"success\":true}" : "{\"message\":\"gone wrong\"}", status);
        MessageCenterPage *page = openCentre();
        QVERIFY(page);
        QVERIFY(settled());
        if (tab != 0) {
            page->selectTab(tab);
            QVERIFY(settled());
        }
        // The card must be there beforehand, or its absence at the end would prove nothing.
        QVERIFY(card(id));
        QCOMPARE(badgeText(), u"2"_qs);
        m_server.clearRequests();
        press(page->findChild<QPushButton *>(u"deleteNotification_"_qs + id));
        QTRY_VERIFY(dialog(u"deleteNotificationDialog"_qs));
        QDialog *question = dialog(u"deleteNotificationDialog"_qs);
        press(question->findChild<QPushButton *>(confirm ? u"confirmNotificationDeletionButton"_qs
                                                         : u"cancelNotificationDeletionButton"_qs));
        QTRY_VERIFY(!dialog(u"deleteNotificationDialog"_qs));
        // Only an expected toast can be waited for. Waiting for an empty one would succeed at
        // once, so that case is checked further down, after the barrier.
        if (!toast.isEmpty())
            QTRY_COMPARE(centreToast(page), toast);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(porlu::test::requestsTo(m_server, path).size(), requested ? 1 : 0);
        QCOMPARE(!card(id), removed);
        QCOMPARE(badgeText(), badge);
        if (toast.isEmpty())
            QCOMPARE(centreToast(page), QString());
        // Nothing reloads after a deletion.
        QCOMPARE(sent("GET", kNoticeListTarget), 0);
    }

    // A refusal shows the server's message as it stands and leaves badge and cards alone; success
    // hides the badge and empties the unread tab.
    void markAllChangesTheScreenOnlyWhenTheServerTookIt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("unread");
        QTest::newRow("taken") << 200 << porlu::l10n::catalogue().allMessagesMarkedAsRead() << u"-"_qs << QStringList{};
        QTest::newRow("refused") << 500 << u"Marking is down"_qs << u"2"_qs << QStringList{"1", "3"};
    }
    void markAllChangesTheScreenOnlyWhenTheServerTookIt()
    {
        QFETCH(int, status);
        QFETCH(QString, toast);
        QFETCH(QString, badge);
        QFETCH(QStringList, unread);
        m_server.onJson("GET", kNoticeListTarget, noticesJson(kInbox));
        m_server.onJson("GET", kNoticeCountTarget, noticesJson(kInbox));
        m_server.onJson("POST", "/notifications/read-all",
                        status == 200 ? "{\"success\":true}" : "{\"message\":\"Marking is down\"}", status);
        MessageCenterPage *page = openCentre();
        QVERIFY(page);
        QVERIFY(settled());
        QPushButton *markAll = page->findChild<QPushButton *>(u"messageCenterMarkAllButton"_qs);
        QVERIFY(markAll);
        // The button draws its icon from the compiled resources.
        QVERIFY(kitIconExists(u"done_all"_qs));
        press(markAll);
        // The toast marks the point where the answer has been handled, so the checks after it
        // compare directly without waiting.
        QTRY_COMPARE(centreToast(page), toast);
        QCOMPARE(porlu::test::requestsTo(m_server, "/notifications/read-all").size(), 1);
        QCOMPARE(badgeText(), badge);
        QCOMPARE(cardIds(), unread);
        // The expected state follows from the row: no unread cards left means empty, otherwise the
        // content stays.
        QCOMPARE(page->load().state(), unread.isEmpty() ? LoadState::empty : LoadState::content);
        QCOMPARE(sent("GET", kNoticeListTarget), 1);
    }

    void aFailedLoadShowsItsErrorAndRetries()
    {
        m_server.onJson("GET", kNoticeListTarget, "{\"message\":\"Inbox is down\"}", 503);
        // The count succeeds here, so the error state comes from the list request alone.
        m_server.onJson("GET", kNoticeCountTarget, noticesJson(kInbox));
        MessageCenterPage *page = openCentre();
        QVERIFY(page);
        QVERIFY(settled());
        QCOMPARE(page->load().state(), LoadState::error);
        QVERIFY(page->error());
        QVERIFY2(page->error()->contains(u"Inbox is down"_qs), qPrintable(*page->error()));
        QVERIFY(page->findChild<QWidget *>(u"messageCenterError"_qs));
        QVERIFY(cardIds().isEmpty());

        // Registering the target again replaces the failing reply, so the retry gets a good
        // answer.
        m_server.onJson("GET", kNoticeListTarget, noticesJson(kInbox));
        press(page->findChild<QPushButton *>(u"messageCenterRetryButton"_qs));
        QVERIFY(settled());
        QCOMPARE(page->load().state(), LoadState::content);
        QVERIFY(!page->error());
        QCOMPARE(cardIds(), (QStringList{"1", "3"}));
        QCOMPARE(sent("GET", kNoticeListTarget), 2);
    }

    void aPullReloadsTheListAndTheCount()
    {
        m_server.onJson("GET", kNoticeListTarget, noticesJson(kInbox));
        m_server.onJson("GET", kNoticeCountTarget, noticesJson(kInbox));
        MessageCenterPage *page = openCentre();
        QVERIFY(page);
        QVERIFY(settled());
        auto *indicator = page->findChild<RefreshIndicator *>();
        QVERIFY(indicator);
        QVERIFY(indicator->isVisibleTo(page));
        QVERIFY(indicator->findChild<QWidget *>(u"messageCenterList"_qs));
        // The new answers share nothing with the old ones, so card 6 and a badge of 1 can only
        // come from the reload.
        m_server.onJson("GET", kNoticeListTarget, noticesJson({noticeJson(6, "ORDER", false)}));
        m_server.onJson("GET", kNoticeCountTarget, noticesJson({noticeJson(6, "ORDER", false)}));
        indicator->refresh();
        // Waits for the second count request first, because settled() on its own could pass before
        // the refresh has begun to load.
        QTRY_COMPARE(sent("GET", kNoticeCountTarget), 2);
        QVERIFY(settled());
        QCOMPARE(sent("GET", kNoticeListTarget), 2);
        QCOMPARE(cardIds(), QStringList{"6"});
        QCOMPARE(badgeText(), u"1"_qs);
    }

    void aTabSwitchOvertakesAHeldAnswer()
    {
        m_server.onJson("GET", kNoticeListTarget, noticesJson(kInbox));
        m_server.onJson("GET", kNoticeCountTarget, noticesJson(kInbox));
        MessageCenterPage *page = openCentre();
        QVERIFY(page);
        QVERIFY(settled());
        // The read tab's load waits; the unread tab's, started after it, is answered at once.
        CannedReply held{200, noticesJson({noticeJson(2, "SECURITY", true), noticeJson(9, "ORDER", false)})};
        held.held = true;
        // The standing list reply is dropped so that the queued ones answer the next two list
        // requests; the count reply goes with it and has to be registered again.
        m_server.clearReplies();
        m_server.onJson("GET", kNoticeCountTarget, noticesJson(kInbox));
        m_server.enqueue("GET", kNoticeListTarget, held);
        m_server.enqueue("GET", kNoticeListTarget, CannedReply{200, noticesJson({noticeJson(5, "ORDER", false)})});
        page->selectTab(1);
        // The read tab's request must have taken the held reply before the switch back, otherwise
        // the two requests could take each other's answers.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(page->isLoading());
        page->selectTab(0);
        QVERIFY(settled());
        QCOMPARE(cardIds(), QStringList{"5"});
        m_server.releaseHeldReplies();
        // The late answer has to be delivered before the checks repeat, or they would only confirm
        // what was seen before the release.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(page->tabBar()->currentIndex(), 0);
        // The held answer carries two notices and the winning one a single notice, so a size of 1
        // shows that the stored list was not overwritten either.
        QCOMPARE(page->messages().size(), 1);
        QCOMPARE(cardIds(), QStringList{"5"});
        // Content was reached once on opening and once for the switch back; a third entry would
        // mean that the overtaken load had still reported itself.
        QCOMPARE(page->load().history().count(LoadState::content), 2);
    }

    void closedWhileLoadingTakesTheAnswerQuietly()
    {
        int reported = 0;
        // Counts exceptions that nobody caught, which is where a load that fails after losing its
        // page would surface.
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &) { ++reported; });
        CannedReply held{200, noticesJson(kInbox)};
        held.held = true;
        m_server.on("GET", kNoticeListTarget, held);
        m_server.on("GET", kNoticeCountTarget, held);
        QVERIFY(openCentre());
        // Both requests must be waiting at the server before the page is destroyed, so that the
        // list and the count are each answered after it has gone.
        QVERIFY(m_server.waitForHeldReplies(2));
        m_page.reset();
        m_server.releaseHeldReplies();
        // The counter means something only once the released answers have come through.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        setUncaughtErrorHandler({});
        QCOMPARE(reported, 0);
    }
};

QTEST_MAIN(MessageCenterPageTest)
#include "tst_message_center_page.moc"
