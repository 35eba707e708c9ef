// The session list against the fake server, as a person uses it: what the first request carries, the assistant's
// row, paging by scrolling and by a tall window, the error panel and retry, "/chats", overlapping loads, live
// reloads from new messages, badges that follow their own session, and the row menu's pin, clear and delete.
#include "chat_test_support.h"

#include "features/chat/presentation/state/chat_session_list_state.h"
#include "features/chat/presentation/widgets/chat_session_item.h"

#include "core/async/completer.h"
#include "core/auth/auth_interfaces.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "test_paths.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::chat;
using porlu::test::CannedReply;
namespace chatSessionListPageL10n = porlu::l10n;

namespace {

// The page's list requests and the unread counter's reads go to this same path, so queued replies
// are taken by whichever asks first. Tests that use both must tell the requests apart by query or
// fix their order.
const QByteArray kSessions = "/chat/sessions";

// With held set, the server receives the request but keeps the answer back until
// releaseHeldReplies(), which lets a test decide which of two overlapping loads finishes last. The
// body is taken by value and moved, so a temporary costs no extra copy.
CannedReply chatReply(QByteArray body, int status = 200, bool held = false)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.held = held;
    return reply;
}

// A profile that is still on its way while the test looks.
class PendingProfile final : public IAuthService
{
public:
    // A coroutine may still be waiting on the profile when a test returns early from a failed
    // check, so the destructor completes it. After an explicit answer() the completer is therefore
    // completed a second time, with the same empty profile.
    ~PendingProfile() override { answer(); }
    void answer() { m_profile.complete(std::nullopt); }
    QCoro::Task<> logout() override { co_return; }
    // The bool is ignored: each caller waits on the one completer, so a single answer() settles
    // them together.
    QCoro::Task<std::optional<porlu::api::UserInfo>> getProfile(bool) override { return m_profile.value(); }

private:
    Completer<std::optional<porlu::api::UserInfo>> m_profile;
};

// Keeps the list's order, so comparing the result checks the position of the sessions as well as
// which ones are present.
QStringList chatSessionListPageIdsOf(const QList<porlu::api::ChatSession> &sessions)
{
    QStringList ids;
    for (const auto &s : sessions)
        ids << s.id;
    return ids;
}

// The rendered list: a pinned seller with a picture and unread messages, a rider's picture message with 120 unread,
// an own file message under an avatar that is no picture, and a partner without avatar.
QByteArray renderSessionsJson(const QString &baseUrl, const QString &variant)
{
    using porlu::api::Json;
    // Starts from the shared session fixture and replaces just the fields that show in a row. The
    // partner number also decides the session id: 1002 becomes 42_1002, the key the test later
    // uses to find the row.
    const auto session = [](qint64 partner, const char *name, const char *content, const char *time) {
        Json s = porlu::api::parseJson(porlu::test::chatSessionJson(partner).toStdString());
        s["partnerName"] = name;
        s["latestMessageContent"] = content;
        s["latestMessageTime"] = time;
        return s;
    };
    Json mumu =
        session(1002, "Mumu Select",
                "您好！泰式奶茶今天補貨了 Hi! The Thai milk tea is back in stock today, shall I keep two boxes?",
                "2026-01-28T08:58:30Z");
    // The variant is part of the picture's path, so the light and the dark run wait for a request
    // to an address of their own. A picture cached by the first run cannot answer for the second.
    mumu["partnerAvatar"] = (baseUrl + u"/avatars/mumu-%1.png"_qs.arg(variant)).toStdString();
    mumu["pinned"] = true;
    mumu["userUnreadCount"] = 3;
    Json rider = session(1003, "rider", "https://img.test/door.png", "2026-01-28T06:10:00Z");
    // Three digits on purpose: the test expects the badge to read 120 in full, not a capped form.
    rider["userUnreadCount"] = 120;
    // A file message travels as JSON text inside the content string, so this object is dumped to a
    // string first and then stored as an ordinary string value.
    Json file = porlu::api::Json::object();
    file["fileName"] = "packing-list.pdf";
    file["fileType"] = "application/pdf";
    // The temporary string behind c_str() lives until the end of this full expression, which
    // covers the whole call to session().
    Json outdoor = session(1006, "Hazeridge Outdoor", porlu::api::dumpJson(file).c_str(), "2026-01-25T09:33:00Z");
    outdoor["partnerAvatar"] = "not-a-picture";
    outdoor["latestMessageId"] = 6;
    outdoor["userReadMessageId"] = 3;
    Json ming = session(1007, "ming", "謝謝 Thanks!", "2026-01-10T09:33:00Z");
    Json page = Json::object();
    page["content"] = Json::array({mumu, rider, outdoor, ming});
    return QByteArray::fromStdString(porlu::api::dumpJson(page));
}

} // namespace

// QTestLib runs the private slots without parameters as tests, in the order they are declared,
// with init() and cleanup() around each data row; the slots ending in _data supply the rows. One
// harness serves them all and is started and stopped for each row, while the page is created by
// the test itself, mostly through openPage(), after the server's replies are in place, because
// showing the page already starts the first request.
class ChatSessionListPageTest : public QObject
{
    Q_OBJECT

    porlu::test::ChatHarness m_h;
    // Declared after the harness, so it is destroyed before it; the page works with the harness's
    // router and services.
    std::unique_ptr<ChatSessionListPage> m_page;

    // The height decides paging: at 500 a page of 20 does not fit and waits for a scroll, at 3000
    // it leaves room and the next page is fetched unasked. Set withEvents when the page must react
    // to the live stream. Returns null when the window never became visible, hence the QVERIFY
    // around the calls.
    ChatSessionListPage *openPage(int height = 700, bool withEvents = false)
    {
        m_page = std::make_unique<ChatSessionListPage>(m_h.locator().get<AppRouter>(), m_h.pageServices(withEvents));
        m_page->resize(600, height);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // Looks at the status alone, not at which load produced it. A test that starts another load
    // therefore also checks the requested pages or the session ids.
    bool loaded() const
    {
        return porlu::test::waitFor([this] { return m_page->state().status() == ChatSessionListStatus::loaded; });
    }

    // Finds a row by its object name, the fixed prefix plus the session id. The result is null
    // while no such row widget exists, and since rows are built some time after the data arrives,
    // most callers poll for it with QTRY_VERIFY.
    ChatSessionItem *row(const QString &id) const
    {
        return m_page->findChild<ChatSessionItem *>(u"chatSessionItem_"_qs + id);
    }

    // Jumps to the largest offset known now. After more rows have arrived that offset has grown,
    // so reaching the next page takes another call.
    void scrollToEnd() const
    {
        LazyListView *list = m_page->list()->listView();
        list->setScrollOffset(list->maxScrollOffset());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init() { QVERIFY(m_h.start()); }
    void cleanup()
    {
        // The page goes before the harness stops, since it still uses services the harness owns.
        // The theme, clock and time zone below are what renders() changes; they are put back here
        // because cleanup() also runs after a failed check, when the rest of the test body is
        // skipped.
        m_page.reset();
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        // An empty function and a default time zone take away the fixed values, so later tests do
        // not inherit them.
        DateTimeFormatter::setClock({});
        DateTimeFormatter::setTimeZone(QTimeZone());
        m_h.stop();
    }

    // Not a test, although it is a slot: QTestLib skips slots that take parameters. A failed
    // QVERIFY in here marks the running test as failed but returns from save() alone, so the
    // caller continues.
    void save(const QString &name)
    {
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        const QImage image = m_page->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(porlu::test::outputPath(u"renders/%1.png"_qs).arg(name)));
    }

    void theFirstRequestAsTheServerReceivesIt()
    {
        m_h.server.onJson("GET", kSessions, porlu::test::chatPageJson(2));
        QVERIFY(openPage());
        QVERIFY(loaded());
        const auto requests = m_h.requests(kSessions);
        // The window shows one page without reaching its end, so exactly one request is expected,
        // even though the server would answer more.
        QCOMPARE(requests.size(), 1);
        const QUrlQuery query(QString::fromLatin1(requests.first().query));
        // The whole parameter object travels as a single query item, with the unset filters
        // written out as null. Sending page and size as items of their own would raise this count.
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(porlu::test::queryParamOf(requests.first()),
                 u"ChatSessionQueryParam[userId=null, unreadOnly=null, pinnedOnly=null, page=0, size=20]"_qs);
        // Compares the scheme alone; the token itself is not part of the check.
        QCOMPARE(requests.first().header("Authorization").left(7), QByteArray("Bearer "));
    }

    // The rows sit around the page size of 20. A page shorter than that is taken as the last one,
    // so 19 gives no more pages, while a full page of 20 has to be treated as possibly followed by
    // another.
    void theAssistantComesFirst_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("no sessions") << 0 << false;
        QTest::newRow("19") << 19 << false;
        QTest::newRow("20: one more page") << 20 << true;
    }
    void theAssistantComesFirst()
    {
        QFETCH(int, count);
        QFETCH(bool, hasMore);
        m_h.server.onJson("GET", kSessions, porlu::test::chatPageJson(count));
        // Tall enough for all rows and the loading row to be built at once, since findChild()
        // finds no row the lazy list has not created.
        QVERIFY(openPage(5000));
        QVERIFY(loaded());
        const auto &sessions = m_page->state().sessions();
        // One more than the server sent: the page adds the assistant itself, so even an empty
        // answer gives one row and counts as content, not as the empty state.
        QCOMPARE(sessions.size(), count + 1);
        // A session id joins the two user numbers with the smaller one first. For user 42, partner
        // 0 gives 0_42, partner 9 gives 9_42 and partner 100 gives 42_100.
        QCOMPARE(sessions.first().id, u"0_42"_qs);
        QCOMPARE(sessions.first().partnerId, 0);
        QCOMPARE(m_page->state().hasMore(), hasMore);
        QCOMPARE(m_page->shown(), LoadState::content);
        ChatSessionItem *ai = nullptr;
        // The doubled parentheses mark the assignment as intended: each poll stores the result of
        // the lookup, and a non-null pointer ends the wait.
        QTRY_VERIFY((ai = row(u"0_42"_qs)));
        QVERIFY(ai->isAiAssistant());
        QCOMPARE(ai->titleText(), porlu::test::catalog().aiAssistant());
        QCOMPARE(ai->previewText(), porlu::test::catalog().aiAssistantStartMessage());
        QCOMPARE(ai->avatar()->objectName(), u"chatSessionAiAvatar"_qs);
        // The loading row stands at the end while a page may follow.
        QCOMPARE(m_page->findChild<QWidget *>(u"chatSessionListLoadingRow"_qs) != nullptr, hasMore);
        // With a short page even this tall window must not ask again. The full page is left out of
        // the check, because there the window has room left and may rightly fetch page 1.
        if (!hasMore) {
            QTest::qWait(50);
            QCOMPARE(m_h.requestedPages(), QList<int>{0});
        }
    }

    // When the answer already holds a session with partner 0, no second assistant is added and the
    // server's order stays: it remains between 100 and 101 instead of moving to the top.
    void aServerAssistantKeepsItsPlace()
    {
        m_h.server.onJson("GET", kSessions,
                          "{\"content\":[" + porlu::test::chatSessionJson(100) + "," + porlu::test::chatSessionJson(0)
                              + "," + porlu::test::chatSessionJson(101) + "]}");
        QVERIFY(openPage());
        QVERIFY(loaded());
        QCOMPARE(chatSessionListPageIdsOf(m_page->state().sessions()),
                 (QStringList{u"42_100"_qs, u"0_42"_qs, u"42_101"_qs}));
    }

    // Both pages are full, so nothing but the empty third answer can tell the list that it has
    // reached the end.
    void scrollingPagesUntilAnEmptyPage()
    {
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(20, 100)));
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(20, 200)));
        m_h.server.enqueue("GET", kSessions, chatReply("{\"content\":[]}"));
        QVERIFY(openPage(500));
        QVERIFY(loaded());
        // Nothing signals that a request was not made, so the test waits a moment and then checks
        // that page 0 is still the only one.
        QTest::qWait(50);
        QCOMPARE(m_h.requestedPages(), QList<int>{0});
        scrollToEnd();
        // One assistant, 20 sessions from page 0 and 20 from page 1 make 41.
        QTRY_COMPARE(m_page->state().sessions().size(), 41);
        QVERIFY(loaded());
        // currentPage() is the next page to ask for, counted from zero: after pages 0 and 1 it
        // stands at 2, and that is the page the next scroll requests.
        QCOMPARE(m_page->state().currentPage(), 2);
        scrollToEnd();
        QTRY_COMPARE(m_h.requestedPages(), (QList<int>{0, 1, 2}));
        QVERIFY(loaded());
        QVERIFY(!m_page->state().hasMore());
        QCOMPARE(m_page->state().sessions().size(), 41);
        // Index 0 is the assistant and 1 to 20 are the first page, so index 21 is the first
        // session of the second page: later pages are appended, not inserted.
        QCOMPARE(m_page->state().sessions().at(21).id, u"42_200"_qs);
        // With hasMore() false, reaching the end again must not cause a fourth request.
        scrollToEnd();
        QTest::qWait(50);
        QCOMPARE(m_h.requests(kSessions).size(), 3);
    }

    // Twenty-one rows leave part of the 3000 pixels empty, so no scrolling could ever ask for page
    // 1; the list has to notice the free space itself. The second page holds 3 sessions, fewer
    // than 20, which ends the paging at 1 + 20 + 3 = 24.
    void aTallWindowFetchesOnItsOwn()
    {
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(20, 100)));
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(3, 200)));
        QVERIFY(openPage(3000));
        QTRY_COMPARE(m_h.requestedPages(), (QList<int>{0, 1}));
        QVERIFY(loaded());
        QCOMPARE(m_page->state().sessions().size(), 24);
        QVERIFY(!m_page->state().hasMore());
    }

    // The panel says it in words, the server's when it gave any, never the failure's program text; a page whose
    // content is no list is such a failure too, not a list of the assistant alone.
    void theErrorPanelRetries_data()
    {
        // The second row answers with status 200 and valid JSON, so the failure has to be found in
        // the shape of the content. It carries no message from the server, and the general text is
        // expected.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("the server's words") << 500 << QByteArray(R"({"message":"down"})")
                                            << chatSessionListPageL10n::catalogue().chatLoadFailed(u"down"_qs);
        QTest::newRow("content that is no list") << 200 << QByteArray(R"({"totalElements":4,"content":"none"})")
                                                 << chatSessionListPageL10n::catalogue().loadFailed();
    }

    void theErrorPanelRetries()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_h.server.enqueue("GET", kSessions, chatReply(body, status));
        // This reply waits in the queue for the retry. If the page tried again without the click,
        // it would use the reply up and the error panel would not stay.
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(1)));
        QVERIFY(openPage());
        QTRY_COMPARE(m_page->shown(), LoadState::error);
        QCOMPARE(toString(m_page->state().status()), toString(ChatSessionListStatus::error));
        QCOMPARE(m_page->state().errorMessage().value_or(QString()), message);
        QWidget *panel = m_page->findChild<QWidget *>(u"chatSessionListError"_qs);
        QVERIFY(panel);
        QPushButton *retry = panel->findChild<QPushButton *>();
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(loaded());
        QCOMPARE(m_page->shown(), LoadState::content);
        // The assistant plus the one session of the retried page; nothing is left over from the
        // failed attempt.
        QCOMPARE(m_page->state().sessions().size(), 2);
    }

    // The status does become error, but what is shown depends on whether there are rows already:
    // the 21 loaded ones stay and no panel replaces them. currentPage() remains 1 and hasMore()
    // true, so the failed page can be asked for again.
    void aFailedLaterPageKeepsTheList()
    {
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(20)));
        m_h.server.enqueue("GET", kSessions, chatReply("{}", 503));
        QVERIFY(openPage(500));
        QVERIFY(loaded());
        scrollToEnd();
        QTRY_COMPARE(toString(m_page->state().status()), toString(ChatSessionListStatus::error));
        QCOMPARE(m_page->shown(), LoadState::content);
        QCOMPARE(m_page->state().sessions().size(), 21);
        QCOMPARE(m_page->state().currentPage(), 1);
        QVERIFY(m_page->state().hasMore());
        QVERIFY(!m_page->findChild<QWidget *>(u"chatSessionListError"_qs));
    }

    // The three queued replies are page 0, the held page 1 and page 0 again for the refresh. The
    // late page 1 belongs to a list that is no longer shown; appending it would mix 42_200 and
    // following into the refreshed sessions and move the page counter on.
    void aLaterPageHeldThroughARefreshIsDropped()
    {
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(20, 100)));
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(20, 200), 200, true));
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(20, 300)));
        QVERIFY(openPage(500));
        QVERIFY(loaded());
        scrollToEnd();
        // The scroll's request must have taken the held reply before the refresh button is
        // pressed, otherwise the refresh could take it instead and the two answers would change
        // places.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
        QVERIFY(loaded());
        QCOMPARE(m_page->state().sessions().at(1).id, u"42_300"_qs);
        m_h.server.releaseHeldReplies();
        // Gives the released answer time to reach the page. The size must then still be 21, not
        // 41.
        QTest::qWait(100);
        QCOMPARE(m_page->state().sessions().size(), 21);
        QCOMPARE(m_page->state().sessions().at(1).id, u"42_300"_qs);
        QCOMPARE(m_page->state().currentPage(), 1);
        QCOMPARE(toString(m_page->state().status()), toString(ChatSessionListStatus::loaded));
    }

    void aClosedOrOvertakenFirstLoadStaysQuiet_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("overtaken by the refresh button") << false;
        QTest::newRow("the page closed") << true;
    }
    void aClosedOrOvertakenFirstLoadStaysQuiet()
    {
        QFETCH(bool, close);
        // Holding the first reply keeps the page in its loading state, so the placeholder can be
        // examined without a race against the answer.
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(2, 100), 200, true));
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(2, 300)));
        QVERIFY(openPage());
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(m_page->shown(), LoadState::loading);
        QVERIFY(m_page->findChild<QWidget *>(u"chatSessionListPlaceholder"_qs));
        QCOMPARE(m_page->findChildren<ChatSessionSkeletonRow *>().size(), ChatSessionListPage::kPlaceholderRows);
        // The page is destroyed while its request is open, and the answer arrives afterwards. The
        // test shows that the late answer touches no destroyed page and that the second queued
        // reply is never asked for.
        if (close) {
            m_page.reset();
            m_h.server.releaseHeldReplies();
            QTRY_COMPARE(m_h.server.heldReplies(), 0);
            QTest::qWait(50);
            QCOMPARE(m_h.requests(kSessions).size(), 1);
            return;
        }
        // The refresh is accepted although the first load has not finished. Its answer, 300 and
        // 301, fills the list while the older one is still held.
        QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
        QVERIFY(loaded());
        QCOMPARE(chatSessionListPageIdsOf(m_page->state().sessions()),
                 (QStringList{u"0_42"_qs, u"42_300"_qs, u"42_301"_qs}));
        // Now the older answer arrives last. It carries 100 and 101, so an unchanged list proves
        // that the newest load decides and not the latest arrival.
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(m_h.server.heldReplies(), 0);
        QTest::qWait(50);
        QCOMPARE(chatSessionListPageIdsOf(m_page->state().sessions()),
                 (QStringList{u"0_42"_qs, u"42_300"_qs, u"42_301"_qs}));
    }

    void chatsLandsHereAndARowOpensItsConversation()
    {
        m_h.server.onJson("GET", kSessions, porlu::test::chatPageJson(1));
        // The page is created by the router's view here and m_page stays null, so loaded() and
        // row(), which go through m_page, cannot be used in this test.
        RouterView view(m_h.locator().get<AppRouter>());
        view.resize(600, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        AppRouter &router = m_h.locator().get<AppRouter>();
        QVERIFY(porlu::test::runTask(router.replacePath(u"/chats"_qs)).ok());
        // The requested path is /chats but the router must end on /chat, the path under which the
        // session list is shown.
        QTRY_COMPARE(porlu::test::currentPath(), u"/chat"_qs);
        ChatSessionListPage *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<ChatSessionListPage *>(view.currentPage())));
        ChatSessionItem *item = nullptr;
        QTRY_VERIFY((item = page->findChild<ChatSessionItem *>(u"chatSessionItem_42_100"_qs)));
        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(item, Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), u"/chat/42_100"_qs);
    }

    void newMessagesReloadTheList()
    {
        QVERIFY(m_h.openStream());
        // The same 20 sessions answer whatever page is asked. Page 1 therefore repeats the ids of
        // page 0, and the 41 below shows that a repeated id is appended again, not merged.
        m_h.server.onJson("GET", kSessions, porlu::test::chatPageJson(20, 100));
        QVERIFY(openPage(500, true));
        QVERIFY(loaded());
        QVERIFY(m_page->state().isSubscribed());
        scrollToEnd();
        QTRY_COMPARE(m_h.requestedPages(), (QList<int>{0, 1}));
        QVERIFY(loaded());
        QCOMPARE(m_page->state().sessions().size(), 41);
        // Not a message: nothing.
        m_h.pushEvent("NEW_MESSAGE", R"({"sessionId":"42_100"})");
        // A payload with a session id but no message must not start a reload. The pause gives a
        // wrong one time to show up in the list of requested pages.
        QTest::qWait(150);
        QCOMPARE(m_h.requestedPages(), (QList<int>{0, 1}));
        // A listed session: back to page 0.
        m_h.pushEvent("NEW_MESSAGE", porlu::test::chatMessageEvent("42_110"));
        QTRY_COMPARE(m_h.requestedPages(), (QList<int>{0, 1, 0}));
        QVERIFY(loaded());
        // The reload replaces both loaded pages with a fresh page 0, so the list shrinks from 41
        // to 21 and paging starts over with page 1 as the next one.
        QCOMPARE(m_page->state().sessions().size(), 21);
        QCOMPARE(m_page->state().currentPage(), 1);
    }

    // A buyer writes again after the seller deleted their conversation: the seller's open list shows it at once.
    void aSessionTheListDoesNotHoldComesInLive()
    {
        QVERIFY(m_h.openStream());
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(2, 100)));
        m_h.server.enqueue("GET", kSessions,
                           chatReply("{\"content\":[" + porlu::test::chatSessionJson(999, ",\"userUnreadCount\":1")
                                     + "," + porlu::test::chatSessionJson(100) + "," + porlu::test::chatSessionJson(101)
                                     + "],\"size\":20}"));
        QVERIFY(openPage(700, true));
        QVERIFY(loaded());
        // Makes sure the session is absent before the message, so that the row found below can
        // come from the reload alone.
        QVERIFY(!row(u"42_999"_qs));
        m_h.pushEvent("NEW_MESSAGE", porlu::test::chatMessageEvent("42_999"));
        // The message names a session the list has never seen, and page 0 is still asked for a
        // second time: the reload does not depend on finding a matching row.
        QTRY_COMPARE(m_h.requestedPages(), (QList<int>{0, 0}));
        QVERIFY(loaded());
        QTRY_VERIFY(row(u"42_999"_qs));
        // The reload also feeds the shared counter: the count is the 1 that the server's second
        // list carried for this session.
        QCOMPARE(m_h.locator().get<ChatUnreadStateManager>().getSessionUnreadCount(u"42_999"_qs), 1);
    }

    // New messages apart from each other, each a reload of its own, while the reloads before are still held: the
    // list ends as the last one answered.
    void overlappingReloadsEndWithTheLastRefresh()
    {
        QVERIFY(m_h.openStream());
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(3, 100)));
        // The replies are handed out in request order: the opening load takes the first, the
        // reloads for messages 1 and 2 take the two held ones, and the reload for message 3 takes
        // the last and is answered at once.
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(3, 200), 200, true));
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(3, 300), 200, true));
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(2, 400)));
        QVERIFY(openPage(700, true));
        QVERIFY(loaded());
        // Waiting until the server holds the reload before sending the next message keeps the
        // messages apart. Sent together, they would be gathered into one reload and nothing would
        // overlap.
        for (qint64 id = 1; id <= 2; ++id) {
            m_h.pushEvent("NEW_MESSAGE", porlu::test::chatMessageEvent("42_100", id));
            QVERIFY(m_h.server.waitForHeldReplies(int(id)));
        }
        m_h.pushEvent("NEW_MESSAGE", porlu::test::chatMessageEvent("42_100", 3));
        QTRY_COMPARE(m_h.requests(kSessions).size(), 4);
        QVERIFY(loaded());
        // Both older answers arrive after the newest has been shown. Neither the 200 nor the 300
        // sessions may replace 400 and 401.
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(m_h.server.heldReplies(), 0);
        QTest::qWait(100);
        QCOMPARE(chatSessionListPageIdsOf(m_page->state().sessions()),
                 (QStringList{u"0_42"_qs, u"42_400"_qs, u"42_401"_qs}));
    }

    // A flood of new messages, in listed sessions and in conversations the list does not hold yet, as one
    // stream write: one reload of the list once it is over (the server counts the list's requests), which shows
    // the server's list after the flood; the unread counts read the server's list once for the new ones.
    void aFloodOfNewMessagesReloadsTheListOnce()
    {
        QVERIFY(m_h.openStream());
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(3, 100)));
        m_h.server.enqueue("GET", kSessions, chatReply(porlu::test::chatPageJson(3, 500)));
        // The unread counts follow the stream too, as they do once the program's stream is up.
        auto &unread = m_h.locator().get<ChatUnreadStateManager>();
        QVERIFY(porlu::test::runTask(unread.initialize()).ok());
        QVERIFY(openPage(700, true));
        QVERIFY(loaded());
        // A pause in the delivery longer than the quiet time counts as the end of the flood and
        // would bring a further reload. The time therefore goes through patience() here, and so
        // does the wait for a second reload below, which has to outlast it.
        m_page->state().setLiveReloadQuietMs(porlu::test::patience(ChatSessionListState::kLiveReloadQuietMs));
        // The list asks for pages of 20; the unread counts read the server's list for sessions they do not know.
        const auto listLoads = [this](int size = ChatSessionListState::kPageSize) {
            int loads = 0;
            for (const auto &request : m_h.requests(kSessions))
                loads += porlu::test::queryParamOf(request).contains(u"size="_qs + QString::number(size)) ? 1 : 0;
            return loads;
        };
        QCOMPARE(listLoads(), 1);
        constexpr int kFlood = 2000;
        int delivered = 0;
        // A listener of the test's own on the same stream counts the events as they are delivered.
        // Without it the reload count could be checked while part of the flood is still on its
        // way. The lambda refers to the local counter, and the subscription is cancelled before
        // that goes out of scope.
        EventSubscription counting = m_h.stream.sse->getEventStream(u"NEW_MESSAGE"_qs)
                                         .listen([&delivered](const porlu::api::Json &) { ++delivered; }, {}, this);
        QByteArray flood;
        // Every fourth message goes to an unlisted conversation: i = 3 gives 42_900, i = 7 gives
        // 42_901, i = 39 gives 42_909 and i = 43 is back at 42_900, so the first 40 frames name
        // all ten. The others go to the listed 42_100 to 42_102. Message ids run from 1000 to 2999
        // without repeats, so no message can be dropped as already seen.
        for (int i = 0; i < kFlood; ++i) {
            const QByteArray session =
                i % 4 == 3 ? "42_" + QByteArray::number(900 + (i / 4) % 10) : "42_" + QByteArray::number(100 + i % 3);
            flood += porlu::http::eventFrame("NEW_MESSAGE", porlu::test::chatMessageEvent(session, 1000 + i));
        }
        m_h.server.pushToAllStreams(flood);
        // The usual QTRY limit of five seconds may be too short for 2000 frames, so this wait has
        // its own limit of one minute.
        QTRY_COMPARE_WITH_TIMEOUT(delivered, kFlood, 60000);
        // The opening load and one reload, although 2000 messages arrived.
        QTRY_COMPARE(listLoads(), 2);
        QVERIFY(loaded());
        QTRY_VERIFY(!m_page->state().isLiveReloadPending());
        // Long enough for a second reload the flood might still start.
        QTest::qWait(porlu::test::patience(3 * ChatSessionListState::kLiveReloadQuietMs));
        QCOMPARE(listLoads(), 2);
        // The conversations new to the client, all in the flood's first frames, were read in one go.
        QCOMPARE(listLoads(ChatUnreadStateManager::kSeedPageSize), 1);
        QCOMPARE(chatSessionListPageIdsOf(m_page->state().sessions()),
                 (QStringList{u"0_42"_qs, u"42_500"_qs, u"42_501"_qs, u"42_502"_qs}));
        counting.cancel();
    }

    void badgesFollowTheirOwnSession()
    {
        m_h.server.onJson("GET", kSessions,
                          "{\"content\":[" + porlu::test::chatSessionJson(9, ",\"userUnreadCount\":3") + ","
                              + porlu::test::chatSessionJson(10) + "]}");
        auto &unread = m_h.locator().get<ChatUnreadStateManager>();
        QVERIFY(openPage());
        QVERIFY(loaded());
        ChatSessionItem *nine = nullptr;
        QTRY_VERIFY((nine = row(u"9_42"_qs)));
        ChatSessionItem *ten = row(u"10_42"_qs);
        QVERIFY(ten);
        // The server's count seeded the shared counter.
        QCOMPARE(unread.getSessionUnreadCount(u"9_42"_qs), 3);
        QCOMPARE(unread.getSessionUnreadCount(u"10_42"_qs), 0);
        QTRY_COMPARE(nine->badge()->text(), u"3"_qs);
        QVERIFY(nine->badge()->isVisible());
        QVERIFY(!ten->badge()->isVisible());
        // Remembers how often this row has been updated so far, as loading the list may already
        // have caused updates. The check below counts from here.
        const int tenUpdates = ten->badgeUpdates();
        unread.setSessionUnreadCount(u"9_42"_qs, 120);
        QTRY_COMPARE(nine->unreadCount(), 120);
        QCOMPARE(nine->badge()->text(), u"120"_qs);
        // Setting the value it already has still reaches the row. Of the three changes, 9_42 to
        // 120, 10_42 to 0 and other to 5, only the second concerns this row, so its update count
        // rises by exactly one.
        unread.setSessionUnreadCount(u"10_42"_qs, 0);
        unread.setSessionUnreadCount(u"other"_qs, 5);
        QTest::qWait(50);
        QCOMPARE(ten->badgeUpdates(), tenUpdates + 1);
        QCOMPARE(nine->unreadCount(), 120);
        // At zero the badge is hidden instead of showing a 0.
        unread.setSessionUnreadCount(u"9_42"_qs, 0);
        QTRY_VERIFY(!nine->badge()->isVisible());
    }

    void theBadgeIsTheSumOfTheRows_data()
    {
        QTest::addColumn<bool>("messageFirst"); // the live message before the page opens
        QTest::newRow("a message while the list loads") << false;
        QTest::newRow("the list loads while the server's count is asked") << true;
    }

    // The list's load and the server's count, asked for a live message, interleave; the list's answer was made
    // before that message (its latest message is older). Either way each row counts the message once and the
    // badge is the sum of the rows.
    void theBadgeIsTheSumOfTheRows()
    {
        QFETCH(bool, messageFirst);
        // The server counts 1 for session 9 up to message 50 and 2 for session 10, 3 in all. The
        // live message has id 51, newer than 50, so this answer does not include it yet: session 9
        // must end at 2 and the sum at 4.
        const QByteArray sessions =
            "{\"content\":[" + porlu::test::chatSessionJson(9, ",\"userUnreadCount\":1,\"latestMessageId\":50") + ","
            + porlu::test::chatSessionJson(10, ",\"userUnreadCount\":2,\"latestMessageId\":60") + "]}";
        // Whoever asks first gets the held answer: the unread counter when the message comes
        // first, the page otherwise. Both answers carry the same sessions, so the two rows of the
        // test differ in timing alone.
        m_h.server.enqueue("GET", kSessions, chatReply(sessions, 200, true));
        m_h.server.enqueue("GET", kSessions, chatReply(sessions));
        auto &preferences = m_h.locator().get<UserPreferences>();
        auto &unread = m_h.locator().get<ChatUnreadStateManager>();
        QVERIFY(porlu::test::runTask(unread.initialize()).ok());
        UnreadMessageSyncService sync;
        QVERIFY(porlu::test::runTask(sync.initialize(unread, preferences)).ok());
        // The stored total starts at 3, equal to the server's 1 + 2, so a message counted twice or
        // not at all shows up as 5 or 3.
        QVERIFY(
            porlu::test::runTask(preferences.setUserInfo(nlohmann::ordered_json{{"id", 42}, {"unreadMessageCount", 3}}))
                .ok());
        QCOMPARE(preferences.totalUnreadCount(), 3);
        const auto message = [&unread] {
            unread.handleNewMessage(porlu::api::parseJson(porlu::test::chatMessageEvent("9_42", 51).toStdString()));
        };
        if (messageFirst) {
            message();
            // The counter's own request must be the one that is held. Opening the page earlier
            // could let the page take that reply and turn this case into the other one.
            QVERIFY(m_h.server.waitForHeldReplies(1));
            // The total already includes the message while the server's answer is still
            // outstanding: 3 + 1.
            QTRY_COMPARE(preferences.totalUnreadCount(), 4);
            QVERIFY(openPage());
            QVERIFY(loaded());
        } else {
            QVERIFY(openPage());
            QVERIFY(m_h.server.waitForHeldReplies(1));
            message();
            QTRY_VERIFY(!unread.isSeeding());
        }
        // At this point one of the two answers has been processed and the other is still held. The
        // total must be right in between as well, not just at the end.
        QTRY_COMPARE(preferences.totalUnreadCount(), 4);
        m_h.server.releaseHeldReplies();
        QVERIFY(loaded());
        QTRY_VERIFY(!unread.isSeeding());
        ChatSessionItem *nine = nullptr;
        QTRY_VERIFY((nine = row(u"9_42"_qs)));
        ChatSessionItem *ten = row(u"10_42"_qs);
        QVERIFY(ten);
        // The server's 1 plus the live message. Adding the message again when the second list
        // arrives would give 3.
        QTRY_COMPARE(nine->unreadCount(), 2);
        QCOMPARE(ten->unreadCount(), 2);
        QCOMPARE(preferences.totalUnreadCount(), nine->unreadCount() + ten->unreadCount());
        QCOMPARE(unread.totalUnreadCount(), 4);
    }

    void theMenuSendsItsRequests_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("pin") << u"chatSessionMenuPin"_qs << QString() << QByteArray("PUT")
                             << QByteArray("/chat/sessions/42_100/pin")
                             << porlu::test::chatSessionJson(100, ",\"pinned\":true") << u"Chat pinned"_qs;
        // The row is unpinned before the click and the request is the same as above; just the
        // answer differs. The toast therefore follows the pinned state the server returns, not the
        // one that was asked for.
        QTest::newRow("unpin answer") << u"chatSessionMenuPin"_qs << QString() << QByteArray("PUT")
                                      << QByteArray("/chat/sessions/42_100/pin") << porlu::test::chatSessionJson(100)
                                      << u"Chat unpinned"_qs;
        QTest::newRow("clear") << u"chatSessionMenuClear"_qs << u"chatClearSessionDialog"_qs << QByteArray("DELETE")
                               << QByteArray("/chat/sessions/42_100/messages") << QByteArray()
                               << u"Messages cleared"_qs;
        QTest::newRow("delete") << u"chatSessionMenuDelete"_qs << u"chatDeleteSessionDialog"_qs << QByteArray("DELETE")
                                << QByteArray("/chat/sessions/42_100") << QByteArray() << u"Chat deleted"_qs;
    }
    void theMenuSendsItsRequests()
    {
        QFETCH(QString, entry);
        QFETCH(QString, dialog);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        m_h.server.onJson("GET", kSessions, porlu::test::chatPageJson(1));
        m_h.server.on(method, path, chatReply(answer));
        QVERIFY(openPage());
        QVERIFY(loaded());
        ChatSessionItem *item = nullptr;
        QTRY_VERIFY((item = row(u"42_100"_qs)));
        // A right click opens the menu a long press opens.
        QContextMenuEvent click(QContextMenuEvent::Mouse, item->rect().center(),
                                item->mapToGlobal(item->rect().center()));
        // sendEvent() delivers the event before it returns, so the event can live on the stack.
        QApplication::sendEvent(item, &click);
        QPushButton *button = nullptr;
        QTRY_VERIFY((button = m_page->window()->findChild<QPushButton *>(entry)));
        QTest::mouseClick(button, Qt::LeftButton);
        // An empty dialog name stands for an action without confirmation: the pin request goes out
        // directly. For clear and delete nothing may be sent until the dialog's own button, named
        // after the dialog plus Confirm, has been pressed.
        if (!dialog.isEmpty()) {
            QDialog *confirm = nullptr;
            QTRY_VERIFY((confirm = m_page->findChild<QDialog *>(dialog)));
            QCOMPARE(m_h.requests(path).size(), 0);
            QTest::mouseClick(confirm->findChild<QPushButton *>(dialog + u"Confirm"_qs), Qt::LeftButton);
        }
        QTRY_COMPARE(m_h.requests(path).size(), 1);
        QCOMPARE(m_h.requests(path).first().method, method);
        // A successful action loads page 0 again instead of changing the row in place.
        QTRY_COMPARE(m_h.requestedPages(), (QList<int>{0, 0}));
        QTRY_COMPARE(porlu::test::toastShown(m_page.get()), toast);
    }

    void aFailedActionKeepsTheRow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        // The rows follow the order in which a text is chosen: details before message, message
        // before the action's own general text. That last one also covers a body that is empty or
        // no JSON.
        QTest::newRow("pin: details") << u"chatSessionMenuPin"_qs << QByteArray(R"({"message":"m","details":"d"})")
                                      << u"d"_qs;
        QTest::newRow("pin: message") << u"chatSessionMenuPin"_qs << QByteArray(R"({"message":"m"})") << u"m"_qs;
        QTest::newRow("pin: no JSON") << u"chatSessionMenuPin"_qs << QByteArray("oops")
                                      << u"Failed to update pinned chat"_qs;
        QTest::newRow("clear: no JSON") << u"chatSessionMenuClear"_qs << QByteArray() << u"Failed to clear messages"_qs;
        QTest::newRow("delete: message") << u"chatSessionMenuDelete"_qs << QByteArray(R"({"message":"gone"})")
                                         << u"gone"_qs;
        QTest::newRow("delete: no JSON") << u"chatSessionMenuDelete"_qs << QByteArray() << u"Failed to delete chat"_qs;
    }
    void aFailedActionKeepsTheRow()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        m_h.server.onJson("GET", kSessions, porlu::test::chatPageJson(1));
        // All three actions fail in the same way, so one body serves whichever action the data row
        // picks; the other two replies stay unused.
        m_h.server.on("PUT", "/chat/sessions/42_100/pin", chatReply(body, 400));
        m_h.server.on("DELETE", "/chat/sessions/42_100/messages", chatReply(body, 400));
        m_h.server.on("DELETE", "/chat/sessions/42_100", chatReply(body, 400));
        QVERIFY(openPage());
        QVERIFY(loaded());
        ChatSessionItem *item = nullptr;
        QTRY_VERIFY((item = row(u"42_100"_qs)));
        // Calls the row's actions directly and leaves out the menu, which
        // theMenuSendsItsRequests() covers.
        if (entry.endsWith(u"Pin"))
            item->toggleSessionPin();
        else if (entry.endsWith(u"Clear"))
            item->showClearSessionConfirmation();
        else
            item->showDeleteSessionConfirmation();
        // Pinning opens no dialog, so the block is skipped for it. The lookup does not poll: the
        // dialog has to be there when the call above returns, otherwise nothing is confirmed and
        // the wait for the error text fails.
        if (QDialog *confirm = m_page->findChild<QDialog *>()) {
            const QString name = confirm->objectName();
            QTest::mouseClick(confirm->findChild<QPushButton *>(name + u"Confirm"_qs), Qt::LeftButton);
        }
        // Comparing with the whole list also checks that the error was presented once.
        QTRY_COMPARE(m_h.presenter.errors, QStringList{shown});
        QCOMPARE(m_h.requestedPages(), QList<int>{0});
        // The same pointer as before: the failed action neither removed the row nor built it
        // again.
        QCOMPARE(row(u"42_100"_qs), item);
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void renders()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are both set before the page is created, so its widgets are built in
        // the right colours from the start. cleanup() returns both to light.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        const QString variant = dark ? u"dark"_qs : u"light"_qs;
        // A fixed offset of eight hours and a fixed clock keep the times written in the rows, and
        // so the saved pictures, the same on any machine and day.
        DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        DateTimeFormatter::setClock(
            [] { return porlu::api::WireDateTime::fromFields(2026, 1, 28, 9, 0, 0, 0, 0, true); });

        QImage picture(64, 64, QImage::Format_ARGB32);
        picture.fill(QColor(0xFF7E57C2));
        // The painter is a temporary that ends with this statement, so painting is finished before
        // save() reads the picture.
        QPainter(&picture).fillRect(16, 16, 32, 32, QColor(0xFFFFCA28));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        CannedReply image;
        image.body = png;
        image.contentType = "image/png";
        // Has to match the address that renderSessionsJson() writes into the session, or the
        // avatar's request would miss the picture.
        const QByteArray avatarPath = "/avatars/mumu-" + variant.toLatin1() + ".png";
        m_h.server.on("GET", avatarPath, image);
        // The avatar's address contains the running server's base URL, so this JSON is built per
        // test run and cannot be a constant.
        const QByteArray page = renderSessionsJson(m_h.server.baseUrl(), variant);
        m_h.server.onJson("GET", kSessions, page);
        QVERIFY(openPage(640));
        QVERIFY(loaded());
        QCOMPARE(kitIsDark(m_page.get()), dark);
        ChatSessionItem *mumu = nullptr;
        QTRY_VERIFY((mumu = row(u"42_1002"_qs)));
        QCOMPARE(mumu->avatar()->objectName(), u"chatSessionPictureAvatar"_qs);
        QTRY_VERIFY(!m_h.requests(avatarPath).isEmpty());
        // The three kinds of avatar: a picture for a usable address, the initial for a partner
        // without one, here ming as M, and for the text that is no address an avatar without an
        // accessible name, so no initial is put in its place.
        QCOMPARE(row(u"42_1007"_qs)->avatar()->objectName(), u"chatSessionInitialAvatar"_qs);
        QCOMPARE(row(u"42_1007"_qs)->avatar()->accessibleName(), u"M"_qs);
        QCOMPARE(row(u"42_1006"_qs)->avatar()->accessibleName(), QString());
        QCOMPARE(row(u"42_1003"_qs)->badge()->text(), u"120"_qs);
        // The request having arrived does not mean the picture has been drawn; the pause lets the
        // row load and paint it before the page is grabbed.
        QTest::qWait(100);
        save(u"chat_sessions_"_qs + variant);

        // Before the first load has started (the user id still on its way): the empty panel.
        m_page.reset();
        // The order of these locals matters: they are destroyed in reverse, the page first, then
        // the auth service it uses, and last the profile that service refers to.
        PendingProfile pending;
        ChatAuthService waiting(pending, m_h.locator().get<UserPreferences>());
        // Takes the harness's usual services and exchanges the auth service alone, so the missing
        // user id is what keeps the first load from starting.
        ChatSessionListPageServices services = m_h.pageServices();
        ChatSessionListPage empty(m_h.locator().get<AppRouter>(),
                                  ChatSessionListPageServices{.sessions = services.sessions,
                                                              .auth = waiting,
                                                              .api = services.api,
                                                              .events = nullptr,
                                                              .unread = services.unread});
        empty.resize(600, 640);
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        // Not the loading state: while the user id is unknown no request has been started, and the
        // page shows its empty panel.
        QCOMPARE(empty.shown(), LoadState::empty);
        QVERIFY(empty.findChild<QWidget *>(u"chatSessionListEmpty"_qs));
        QTest::qWait(50);
        {
            QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
            QVERIFY(empty.grab().toImage().save(
                porlu::test::outputPath(u"renders/chat_sessions_empty_%1.png"_qs).arg(variant)));
        }
        empty.hide();
        // The page goes before the answer comes; the answer reaches a service that still lives.
        empty.close();
        pending.answer();

        // Takes the place of the session list registered above, so the page opened next fails on
        // its first load and shows the panel with the server's words.
        m_h.server.onJson("GET", kSessions, R"({"message":"The chat service is resting"})", 503);
        QVERIFY(openPage(640));
        QTRY_COMPARE(m_page->shown(), LoadState::error);
        QTest::qWait(50);
        save(u"chat_sessions_error_"_qs + variant);
    }

    // A success without a session in it says nothing about the new pinned state. The page then
    // neither reloads nor shows a toast, and it reports no error either, unlike a body that is no
    // JSON under status 400.
    void aPinAnsweredWithoutABodyDoesNothing()
    {
        m_h.server.onJson("GET", kSessions, porlu::test::chatPageJson(1));
        m_h.server.on("PUT", "/chat/sessions/42_100/pin", chatReply(QByteArray(), 200));
        QVERIFY(openPage());
        QVERIFY(loaded());
        ChatSessionItem *item = nullptr;
        QTRY_VERIFY((item = row(u"42_100"_qs)));
        item->toggleSessionPin();
        QTRY_COMPARE(m_h.requests("/chat/sessions/42_100/pin").size(), 1);
        // The request has reached the server, but the page may not have handled the answer yet.
        // The pause comes before the checks that nothing followed, which would otherwise pass too
        // early.
        QTest::qWait(100);
        QCOMPARE(m_h.requestedPages(), QList<int>{0});
        QCOMPARE(porlu::test::toastShown(m_page.get()), QString());
        QVERIFY(m_h.presenter.errors.isEmpty());
    }
};

// Supplies main() with the application object the widgets need. The moc output is included after
// it because the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(ChatSessionListPageTest)
#include "tst_chat_session_list_page.moc"
