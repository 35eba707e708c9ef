// The conversation view against the fake server, as the server sees it: opening an existing session, a new chat
// and the assistant's local one, the partner correction, read marks, paging (also overtaken by a new opening),
// the bubbles, the input bar's states, the notices, quick messages and the page frame.
#include "api_barrier.h"
#include "chat_test_support.h"

#include "core/async/detached_task.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/router/app_router.h"
#include "core/router/not_found_page.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/chat/quick_message_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/logger_config.h"
#include "features/chat/domain/chat_long_message.h"
#include "features/chat/domain/chat_partner_lookup.h"
#include "features/chat/presentation/pages/chat_page.h"
#include "features/chat/presentation/pages/image_preview_page.h"
#include "features/chat/presentation/widgets/chat/chat_avatar.h"
#include "features/chat/presentation/widgets/chat/chat_image_widget.h"
#include "features/chat/presentation/widgets/chat/chat_message_list.h"
#include "features/chat/presentation/widgets/chat/chat_notices.h"
#include "features/chat/presentation/widgets/chat/quick_message_bar.h"

#include "porlu/api/json.h"

#include "test_paths.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

using namespace porlu::core;
using namespace porlu::features::chat;
using porlu::test::CannedReply;

namespace {

// Opening an existing session and asking for older messages both post here and differ in the page
// number. That is why tests register a new answer between the two steps.
const QByteArray kMessagesPath = "/chat/sessions/messages";
// Starts with a comma because it is pasted behind the other members of a session object. User 42
// is who the tests mean by "own": messages sent by 42 are the user's.
const QByteArray kCurrentUser =
    R"(,"currentUser":{"id":42,"username":"ming","role":"USER","status":"ACTIVE","createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"})";

// A held reply stays on the server until releaseHeldReplies, which gives a test time to look at
// the state while the request is under way.
CannedReply viewReply(QByteArray body, int status = 200, bool held = false)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.held = held;
    return reply;
}

// The receiver follows from the sender: 42 writes to 100, and any other sender writes to 42. The
// content must already be a JSON value with its quotes; left empty, it becomes "m" and the id,
// such as "m100".
QByteArray messageJson(qint64 id, qint64 sender, const QByteArray &session = "42_100", const QByteArray &content = {},
                       const QByteArray &time = "2026-01-02T03:04:00Z")
{
    const qint64 receiver = sender == 42 ? 100 : 42;
    const QByteArray text = content.isEmpty() ? "\"m" + QByteArray::number(id) + "\"" : content;
    return "{\"id\":" + QByteArray::number(id) + ",\"senderId\":" + QByteArray::number(sender)
           + ",\"receiverId\":" + QByteArray::number(receiver) + ",\"sessionId\":\"" + session
           + "\",\"content\":" + text + ",\"createdAt\":\"" + time + "\",\"updatedAt\":\"" + time + "\"}";
}

// Newest first: ids from `newest` down, the partner's unless `ownNewest`.
QByteArray pageJson(int count, qint64 newest = 100, bool ownNewest = false)
{
    QList<QByteArray> messages;
    // Three messages from 100 get the ids 100, 99 and 98. Only the first can be the user's own, as
    // it alone decides about the read mark. A count of 0 leaves an empty list.
    for (int i = 0; i < count; ++i)
        messages.append(messageJson(newest - i, (i == 0 && ownNewest) ? 42 : 100));
    return ",\"messages\":{\"content\":[" + messages.join(',') + "]}";
}

// A file message's content as a JSON text value.
QByteArray fileContent(const char *name, const char *url, const char *type, const char *thumbnail = nullptr)
{
    // Dumped twice at the end: the first dump makes the object a text, the second quotes and
    // escapes that text, because a message's content is a string that holds JSON.
    porlu::api::Json file = porlu::api::Json::object();
    file["fileName"] = name;
    file["fileUrl"] = url;
    file["fileId"] = "1";
    file["fileSize"] = 2048;
    file["fileType"] = type;
    // A null pointer must not reach the Json constructor for text, so the missing thumbnail is
    // chosen here as a JSON null. The key is written either way.
    file["thumbnailUrl"] = thumbnail ? porlu::api::Json(thumbnail) : porlu::api::Json(nullptr);
    return QByteArray::fromStdString(porlu::api::Json(file.dump()).dump());
}

// Both pieces are joined to the members of the session with partner 100, so each must begin with a
// comma or be empty.
QByteArray sessionAnswer(const QByteArray &messages, const QByteArray &extra = {})
{
    return porlu::test::chatSessionJson(100, kCurrentUser + messages + extra);
}

// Within one step per channel: fills are exact, antialiased edges land on whole pixels.
bool sameColour(const QColor &a, const QColor &b)
{
    // Alpha is not compared, so a caller should pass colours as they appear on the ground and not
    // translucent theme colours.
    return qAbs(a.red() - b.red()) <= 1 && qAbs(a.green() - b.green()) <= 1 && qAbs(a.blue() - b.blue()) <= 1;
}

// The input bar's field as the kit draws a text field in `theme`: its border, the field colour inside it (no block
// of another colour), and the typed text no nearer the left edge than the kit's padding and border.
QString inputFieldFault(ChatMessageInputBar &bar, const AppThemeData &theme)
{
    // Returns an empty text when all is well and the first fault otherwise. The image has one
    // pixel per logical unit, so widget positions can be used as pixel positions.
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    // A colour that neither theme is expected to use: a place the bar leaves unpainted shows up as
    // a wrong colour and cannot pass for the fill.
    image.fill(Qt::magenta);
    bar.render(&image);
    const QRect field = bar.field()->geometry();
    const FieldStyleSpec &spec = theme.field;
    const int border = qCeil(spec.borderWidth);
    // The middle of the top edge, away from the rounded corners, where the border is blended with
    // the ground.
    const QColor top = image.pixelColor(field.center().x(), field.top());
    if (!sameColour(top, spec.border))
        return u"border %1, the theme's %2"_qs.arg(top.name(), spec.border.name());
    // Two pixels inside the border near the left edge, ahead of the typed text, so that a glyph is
    // not taken for the fill.
    const QColor fill = image.pixelColor(field.left() + border + 2, field.center().y());
    if (!sameColour(fill, spec.fill))
        return u"fill %1, the theme's %2"_qs.arg(fill.name(), spec.fill.name());
    // Inside the border, between the rounded corners: the fill and the text alone.
    const int corner = qCeil(spec.radius);
    // Goes column by column from the left, so the first pixel that is not the fill belongs to the
    // leftmost part of the text. The corner rows are left out because their curve would be taken
    // for text.
    for (int x = field.left() + border + 1; x < field.right() - border; ++x) {
        for (int y = field.top() + corner; y <= field.bottom() - corner; ++y) {
            if (sameColour(image.pixelColor(x, y), spec.fill))
                continue;
            // Measured from the outer edge, so the border counts as well: with a border of 1 and a
            // padding of 12, text that starts at 12 is a fault and at 13 is right.
            const int inset = x - field.left();
            if (inset < spec.paddingHorizontal + border)
                return u"text %1 px from the field's edge, the kit's padding %2"_qs.arg(inset).arg(
                    spec.paddingHorizontal + border);
            return QString();
        }
    }
    // An empty field counts as a fault, because without text its distance from the edge cannot be
    // checked. Callers type something first.
    return u"no text drawn"_qs;
}

} // namespace

// One harness serves the whole class, but its server and services are started in init and stopped
// in cleanup, so each row begins with no canned answers and no requests from the one before.
class ChatViewTest : public QObject
{
    Q_OBJECT

    porlu::test::ChatHarness m_h;
    // Owns the page on show. Pointers returned by show, openExisting and openNew are valid only
    // until the next page is shown or this is reset.
    std::unique_ptr<QWidget> m_page;

    // Looked up anew for each page, because the harness is started again for each row. Without
    // events the view gets a null stream and must work from plain requests alone.
    ChatViewServices services(bool events = false)
    {
        auto &l = m_h.locator();
        return ChatViewServices{
            .api = l.get<porlu::api::ChatApi>(),
            .sessions = l.get<ChatSessionService>(),
            .auth = l.get<ChatAuthService>(),
            .events = events ? m_h.stream.sse.get() : nullptr,
            .unread = &l.get<ChatUnreadStateManager>(),
            .preferences = &l.get<UserPreferences>(),
        };
    }

    template<class Page>
    Page *show(Page *page)
    {
        // The old page is destroyed only here, after the new one has been built. A test that needs
        // the first closed before the second opens must reset m_page itself.
        m_page.reset(page);
        page->resize(700, 700);
        page->show();
        // Null when the window does not come up in time, which opened() turns into a failed check
        // instead of a crash.
        return QTest::qWaitForWindowExposed(page) ? page : nullptr;
    }

    ChatPageWrapper *openExisting(const QString &sessionId = u"42_100"_qs, bool events = false)
    {
        return show(new ChatPage(m_h.locator().get<AppRouter>(), services(events), sessionId));
    }
    NewChatPage *openNew(qint64 receiver, bool events = false)
    {
        return show(new NewChatPage(m_h.locator().get<AppRouter>(), services(events), receiver));
    }
    // Waits for the loading that starts with the page. Tests call it before they read messages or
    // requests, since both arrive later than the constructor returns.
    static bool opened(ChatPageWrapper *page)
    {
        return page && porlu::test::waitFor([page] { return !page->view()->isLoading(); });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // The quick message store is a single instance for the whole process. Offers left by an
    // earlier test would put a strip into the next one's view.
    void init()
    {
        QVERIFY(m_h.start());
        QuickMessageStore::instance().clear();
    }
    void cleanup()
    {
        // The page goes first: it uses the services and may have requests under way, so it must
        // not outlive what stop() takes down.
        m_page.reset();
        DateTimeFormatter::setTimeZone(QTimeZone());
        // Palette and theme belong to the application, not to the page, so a dark row would colour
        // the tests after it if the light theme were not put back.
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        m_h.stop();
    }

    void anExistingSessionAsTheServerSeesIt()
    {
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(pageJson(3)));
        // Opening with an unread partner message sends a read mark, so the test gives that request
        // an answer too.
        m_h.server.onJson("PUT", "/chat/sessions/42_100/read", "");
        ChatPageWrapper *page = openExisting();
        QVERIFY(opened(page));
        const auto requests = m_h.requests(kMessagesPath);
        QCOMPARE(requests.size(), 1);
        const auto body = porlu::api::parseJson(requests.first().body.toStdString());
        QCOMPARE(body["page"].get<int>(), 0);
        QCOMPARE(body["size"].get<int>(), 20);
        QCOMPARE(QString::fromStdString(body["sessionId"].get<std::string>()), u"42_100"_qs);
        QCOMPARE(page->view()->messages().size(), 3);
        // Three messages are fewer than the 20 asked for, so there is nothing older to fetch. The
        // page counter still moves on to 1, because page 0 has been read.
        QVERIFY(!page->view()->hasMoreMessages());
        QCOMPARE(page->view()->nextPage(), 1);
        // The partner's newest message is above the read mark: one read mark, for it.
        QTRY_COMPARE(m_h.requests("/chat/sessions/42_100/read").size(), 1);
        QCOMPARE(m_h.requests("/chat/sessions/42_100/read").first().query, QByteArray("messageId=100"));
        QCOMPARE(m_h.locator().get<ChatUnreadStateManager>().getSessionUnreadCount(u"42_100"_qs), 0);
        QCOMPARE(page->appBar()->title(), u"user100"_qs);
        // Three messages fill little of the view: they sit at its bottom, the newest lowest, as a chat reads.
        QWidget *viewport = page->findChild<LazyListView *>()->viewport();
        // Rows are found by the message id in their object name. A row that is not built gives an
        // invalid rectangle, which the wait below checks before comparing positions.
        const auto rowRect = [page, viewport](int id) {
            QWidget *row = page->findChild<QWidget *>(u"chatMessage_%1"_qs.arg(id));
            return row ? QRect(row->mapTo(viewport, QPoint(0, 0)), row->size()) : QRect();
        };
        QTRY_VERIFY(rowRect(100).isValid() && rowRect(98).isValid());
        // Id 98 is the oldest of the three and must end above 100. The answer lists the newest
        // first, so the list shows it the other way round.
        QVERIFY(rowRect(98).bottom() <= rowRect(100).top());
        // Up to 40 pixels are allowed for spacing under the newest row; a list filled from the top
        // would leave far more.
        QVERIFY2(rowRect(100).bottom() >= viewport->height() - 40,
                 qPrintable(u"%1 of %2"_qs.arg(rowRect(100).bottom()).arg(viewport->height())));
    }

    // A conversation with nothing unread opened before any session list: the badge keeps the account's figure,
    // the other conversation's unread messages, and then takes the server's list, asked once, for them.
    void openingAReadConversationKeepsTheOthersUnread()
    {
        // The user's mark equals the newest id, 100, so this conversation has nothing unread from
        // the start.
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(pageJson(3), ",\"userReadMessageId\":100"));
        // The list that the view asks for later: session 42_100 with nothing said about unread
        // messages, and a session with partner 101 that has 3.
        m_h.server.onJson("GET", "/chat/sessions",
                          "{\"content\":[" + porlu::test::chatSessionJson(100) + ","
                              + porlu::test::chatSessionJson(101, ",\"userUnreadCount\":3,\"latestMessageId\":80")
                              + "]}");
        auto &preferences = m_h.locator().get<UserPreferences>();
        auto &unread = m_h.locator().get<ChatUnreadStateManager>();
        UnreadMessageSyncService sync;
        QVERIFY(porlu::test::runTask(sync.initialize(unread, preferences)).ok());
        // The account's own figure arrives with the user data, before any session is known. At
        // this point 3 is only a total that cannot be split by conversation.
        QVERIFY(
            porlu::test::runTask(preferences.setUserInfo(nlohmann::ordered_json{{"id", 42}, {"unreadMessageCount", 3}}))
                .ok());
        QCOMPARE(preferences.totalUnreadCount(), 3);
        ChatPageWrapper *page = openExisting();
        QVERIFY(opened(page));
        QCOMPARE(unread.getSessionUnreadCount(u"42_100"_qs), 0);
        // The manager knows one session with 0 unread. Taking the sum of the known sessions as the
        // total would wrongly bring the badge down from 3 to 0.
        QCOMPARE(preferences.totalUnreadCount(), 3);
        QTRY_COMPARE(m_h.requests("/chat/sessions").size(), 1);
        // Only when the seeding has ended do the per-session counts stand for all conversations: 0
        // and 3 make the same total of 3 as before.
        QTRY_VERIFY(!unread.isSeeding());
        QVERIFY(unread.knowsSessions());
        QCOMPARE(unread.getSessionUnreadCount(u"42_101"_qs), 3);
        QCOMPARE(preferences.totalUnreadCount(), 3);
        QCOMPARE(unread.totalUnreadCount(), 3);
    }

    void aNewChatWhoseSessionCarriesItsMessages()
    {
        m_h.server.onJson("GET", "/chat/sessions/receiver/100", sessionAnswer(pageJson(2)));
        m_h.server.onJson("PUT", "/chat/sessions/42_100/read", "");
        NewChatPage *page = openNew(100);
        QVERIFY(opened(page));
        QCOMPARE(m_h.requests("/chat/sessions/receiver/100").size(), 1);
        // The answer for the receiver already carries the messages, so asking for page 0 as well
        // would fetch them twice.
        QCOMPARE(m_h.requests(kMessagesPath).size(), 0);
        QCOMPARE(page->view()->messages().size(), 2);
    }

    void theAssistantWithAnEmptyAnswerIsLocal()
    {
        // The assistant is receiver 0. An empty body means that the server has no session yet, and
        // the view makes one itself.
        m_h.server.onJson("GET", "/chat/sessions/receiver/0", "");
        NewChatPage *page = openNew(0);
        QVERIFY(opened(page));
        QVERIFY(page->view()->chatSession());
        // A session id joins both user ids with the smaller first, as in 42_100, so user 42 and
        // receiver 0 give 0_42.
        QCOMPARE(page->view()->chatSession()->id, u"0_42"_qs);
        QCOMPARE(page->view()->chatSession()->partnerId, 0);
        QCOMPARE(m_h.requests(kMessagesPath).size(), 0);
        // That something is not sent cannot be waited for, so the test allows a short time before
        // it looks at the requests.
        QTest::qWait(50);
        // Looks at the end of each path and not at one full path, so a read mark for the local
        // session is found whatever id it was sent with.
        for (const auto &request : m_h.server.requests())
            QVERIFY(!request.path.endsWith("/read"));
        QCOMPARE(page->appBar()->title(), porlu::test::catalog().aiAssistant());
    }

    // The server names the user as their own partner. The view must then take the other id from
    // the session id: in 7_12 that is 7 for user 12 and 12 for user 7.
    void thePartnerCorrection_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("partner");
        QTest::newRow("user 12 opens 7_12") << qint64(12) << qint64(7);
        QTest::newRow("user 7 opens 7_12") << qint64(7) << qint64(12);
    }
    void thePartnerCorrection()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, partner);
        const QByteArray me = QByteArray::number(current);
        // Both userId and partnerId are set to the current user, and currentUser carries the same
        // id, so the session id is the only place where the real partner can be found.
        m_h.server.onJson(
            "POST", kMessagesPath,
            "{\"id\":\"7_12\",\"userId\":" + me + ",\"partnerId\":" + me
                + ",\"userUnreadCount\":0,\"partnerUnreadCount\":0,\"pinned\":false,\"partnerName\":\"p\","
                  "\"createdAt\":\"2026-01-01T00:00:00Z\",\"updatedAt\":\"2026-01-01T00:00:00Z\","
                  "\"currentUser\":{\"id\":"
                + me
                + ",\"username\":\"u\",\"role\":\"USER\",\"status\":\"ACTIVE\",\"createdAt\":\"2026-01-"
                  "01T00:00:00Z\",\"updatedAt\":\"2026-01-01T00:00:00Z\"}}");
        ChatPageWrapper *page = openExisting(u"7_12"_qs);
        QVERIFY(opened(page));
        QCOMPARE(page->view()->chatSession()->partnerId, partner);
    }

    void aFailedRefreshKeepsTheMessages()
    {
        // The newest message is the user's own, so the opening sends no read mark and the test
        // needs no answer for one.
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(pageJson(2, 100, true)));
        ChatPageWrapper *page = openExisting();
        QVERIFY(opened(page));
        // Registering the same method and path again replaces the earlier answer, so the opening
        // succeeds and only the refresh fails.
        m_h.server.onJson("POST", kMessagesPath, R"({"message":"down"})", 500);
        runTaskAndWait(page->view()->refresh());
        QCOMPARE(page->view()->messages().size(), 2);
        // Only the beginning is compared: the reason of the failure follows the full-width colon.
        QVERIFY(porlu::test::toastShown(page).startsWith(porlu::test::catalog().loadMessagesFailed() + u"："_qs));
    }

    // A mark is due only when the newest message is the partner's and its id is above the user's
    // mark: 100 against 99 sends one, 100 against 100 sends none.
    void readMarks_data()
    {
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<QByteArray>("sessionId");
        QTest::addColumn<int>("marks");
        QTest::newRow("own newest") << pageJson(3, 100, true) << QByteArray("42_100") << 0;
        QTest::newRow("empty") << pageJson(0) << QByteArray("42_100") << 0;
        QTest::newRow("already read") << pageJson(2) + ",\"userReadMessageId\":100" << QByteArray("42_100") << 0;
        QTest::newRow("partner above the mark")
            << pageJson(2) + ",\"userReadMessageId\":99" << QByteArray("42_100") << 1;
    }
    void readMarks()
    {
        QFETCH(QByteArray, messages);
        QFETCH(QByteArray, sessionId);
        QFETCH(int, marks);
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(messages));
        m_h.server.onJson("PUT", "/chat/sessions/" + sessionId + "/read", "");
        ChatPageWrapper *page = openExisting(QString::fromLatin1(sessionId));
        QVERIFY(opened(page));
        // Rows that expect 0 marks have no event to wait for, so a fixed time is allowed before
        // counting.
        QTest::qWait(100);
        QCOMPARE(m_h.requests("/chat/sessions/" + sessionId + "/read").size(), marks);
        // Destroys the page while the server is still running, so that a request sent on closing
        // would be seen and counted.
        m_page.reset();
        // Closing marks nothing more: the opening's mark covers what was shown.
        QTest::qWait(100);
        QCOMPARE(m_h.requests("/chat/sessions/" + sessionId + "/read").size(), marks);
    }

    void paging()
    {
        // A full page of 20, the size asked for, is the sign that there may be older messages. The
        // user's own newest message keeps read marks out of the test.
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(pageJson(20, 100, true)));
        ChatPageWrapper *page = openExisting();
        QVERIFY(opened(page));
        ChatView *view = page->view();
        QVERIFY(view->hasMoreMessages());
        // A failure keeps the page to ask for.
        m_h.server.onJson("POST", kMessagesPath, R"({"message":"busy"})", 503);
        runTaskAndWait(view->loadMoreMessages());
        // The counter moves only after a success. If it went on to 2 here, the messages of page 1
        // would be skipped for good at the next try.
        QCOMPARE(view->nextPage(), 1);
        QVERIFY(view->hasMoreMessages());
        QVERIFY(porlu::test::toastShown(page).startsWith(porlu::test::catalog().loadMoreMessagesFailed()));
        // Scrolling to the oldest asks for page 1; an empty page ends the paging.
        m_h.server.clearRequests();
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(pageJson(0)));
        LazyListView *list = view->messageList()->list()->listView();
        QVERIFY(list);
        // The view is scrolled and loadMoreMessages is not called, so this also checks that the
        // list's scrolling is joined to the paging.
        list->setScrollOffset(list->maxScrollOffset());
        QTRY_VERIFY(!view->hasMoreMessages());
        const auto requests = m_h.requests(kMessagesPath);
        // Reaching the end may report several scroll changes, yet only one request may go out for
        // them.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(porlu::api::parseJson(requests.first().body.toStdString())["page"].get<int>(), 1);
        // An empty page was still read successfully, so the counter goes from 1 to 2 while the 20
        // messages stay as they were.
        QCOMPARE(view->nextPage(), 2);
        QCOMPARE(view->messages().size(), 20);
    }

    void anOlderPageOvertakenByANewOpeningNeverApplies()
    {
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(pageJson(20, 100, true)));
        ChatPageWrapper *page = openExisting();
        QVERIFY(opened(page));
        ChatView *view = page->view();
        // The older page, ids 80 down to 61, is held back so that the refresh below can finish
        // before it.
        m_h.server.on("POST", kMessagesPath, viewReply(sessionAnswer(pageJson(20, 80)), 200, true));
        startDetached(view->loadMoreMessages(), u"test"_qs);
        // Without this wait the refresh could register its answer first, and the older page would
        // then get the wrong reply.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // Ids 300 down to 296: neither the number of messages nor the first id can be confused
        // with the opening or with the held page.
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(pageJson(5, 300, true)));
        // Started without waiting for it, because the older page is still under way and both must
        // overlap.
        startDetached(view->refresh(), u"test"_qs);
        QTRY_COMPARE(view->messages().size(), 5);
        m_h.server.releaseHeldReplies();
        // Gives the late answer time to arrive. If it were applied, there would be 25 messages
        // instead of 5.
        QTest::qWait(200);
        QCOMPARE(view->messages().size(), 5);
        QCOMPARE(view->messages().first().id, 300);
        // The counter belongs to the new opening. Had the overtaken page counted, it would be 2
        // and the real page 1 would be left out.
        QCOMPARE(view->nextPage(), 1);
    }

    void bubbleKinds()
    {
        // Three kinds of file content: a document, a picture without a thumbnail and a picture
        // with one. The test reads addresses and names, not loaded pictures.
        const QByteArray pdf = fileContent("a.pdf", "http://x/a.pdf", "application/pdf");
        const QByteArray png = fileContent("report.png", "http://127.0.0.1:1/f.png", "image/png");
        const QByteArray thumb = fileContent("t.png", "http://127.0.0.1:1/f.png", "png", "http://127.0.0.1:1/t.png");
        // Listed newest first, from 7 down to 2. Own and partner messages are mixed and the
        // partner's mark lies at 5, so the read marks can be checked on the same page.
        const QByteArray list = ",\"partnerReadMessageId\":5,\"messages\":{\"content\":["
                                + messageJson(7, 42, "42_100", "\"{\\\"fileType\\\":3}\"") + ","
                                + messageJson(6, 42, "42_100", pdf) + "," + messageJson(5, 42) + ","
                                + messageJson(4, 100, "42_100", png) + "," + messageJson(3, 100, "42_100", thumb) + ","
                                + messageJson(2, 100, "42_100", "\"http://127.0.0.1:1/p.png\"") + "]}";
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(list));
        ChatPageWrapper *page = openExisting();
        QVERIFY(opened(page));
        // Any object with a file type reads as file data: a card, with the size of what it says.
        QTRY_VERIFY(page->findChild<QWidget *>(u"chatFileCard_7"_qs));
        QVERIFY(page->findChild<QWidget *>(u"chatFileCard_6"_qs));
        auto *file = page->findChild<ChatImageWidget *>(u"chatImageFile_4"_qs);
        QVERIFY(file);
        // Without a thumbnail the bubble loads the file's own address; message 3 below has one and
        // must use that instead.
        QCOMPARE(file->imageUrl(), u"http://127.0.0.1:1/f.png"_qs);
        // A picture sent as a file is announced with its file name. A bare address has no name, so
        // message 2 gets the general text.
        QCOMPARE(file->accessibleName(), u"View chat image report.png"_qs);
        QCOMPARE(page->findChild<ChatImageWidget *>(u"chatImageFile_3"_qs)->imageUrl(), u"http://127.0.0.1:1/t.png"_qs);
        auto *image = page->findChild<ChatImageWidget *>(u"chatImage_2"_qs);
        QVERIFY(image);
        QCOMPARE(image->accessibleName(), u"View chat image"_qs);
        // A large picture is decoded no wider than its box in device pixels, which limits memory.
        // At a ratio of 2 the limit is twice the box width, and a fraction is rounded up.
        QVERIFY(image->decodeWidth() <= qCeil(ChatImageWidget::kBoxWidth * image->devicePixelRatioF()));
        // Read marks against the partner's mark 5: 5 read, 6 and 7 not, the partner's none.
        const auto markOf = [page](int id) -> QString {
            // A row that is not built answers "missing", so it cannot pass for a partner message,
            // which rightly answers "none".
            QWidget *row = page->findChild<QWidget *>(u"chatMessage_%1"_qs.arg(id));
            if (!row)
                return u"missing"_qs;
            if (row->findChild<QWidget *>(u"chatReadMark"_qs))
                return u"read"_qs;
            return row->findChild<QWidget *>(u"chatSentMark"_qs) ? u"sent"_qs : u"none"_qs;
        };
        QCOMPARE(markOf(5), u"read"_qs);
        QCOMPARE(markOf(6), u"sent"_qs);
        QCOMPARE(markOf(7), u"sent"_qs);
        QCOMPARE(markOf(4), u"none"_qs);
    }

    // A long message (here 100,000 Thai characters, as another server may send) shows its start in the bubble,
    // cut at a character's end, with a way to read the whole of it; a message within the bubble's length shows
    // whole, with none.
    void aLongMessageShowsItsStartAndReadsWhole()
    {
        const QString thai = u"สวัสดีครับ"_qs;
        // Ten characters repeated 10,000 times. The repetition lets the cut be checked by length
        // alone, since each whole greeting is 10 long.
        const QString longText = thai.repeated(10000);
        // Whole division keeps the text at or just under the shown length, in whole greetings, so
        // it must not be cut.
        const QString fitting = thai.repeated(int(kShownMessageChars / thai.size()));
        // messageJson takes its content as finished JSON, so the text is quoted and escaped first.
        const auto quoted = [](const QString &text) {
            return QByteArray::fromStdString(porlu::api::Json(text.toStdString()).dump());
        };
        const QByteArray list = ",\"messages\":{\"content\":[" + messageJson(3, 100, "42_100", quoted(longText)) + ","
                                + messageJson(2, 42, "42_100", quoted(fitting)) + "]}";
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(list));
        ChatPageWrapper *page = openExisting();
        QVERIFY(opened(page));
        QTRY_VERIFY(page->findChild<QWidget *>(u"chatMessage_3"_qs));
        QWidget *longRow = page->findChild<QWidget *>(u"chatMessage_3"_qs);
        auto *shown = longRow->findChild<QLabel *>(u"chatMessageText"_qs);
        QVERIFY(shown);
        // One more than the limit, for the ellipsis that stands at the end.
        QVERIFY(shown->text().size() <= kShownMessageChars + 1);
        QVERIFY(shown->text().endsWith(u'…'));
        // Cut at a character's end: the shown start is the message's own start, up to a whole greeting here.
        const QString start = shown->text().chopped(1);
        QVERIFY(longText.startsWith(start));
        QCOMPARE(start.size() % thai.size(), 0);
        QWidget *fittingRow = page->findChild<QWidget *>(u"chatMessage_2"_qs);
        QCOMPARE(fittingRow->findChild<QLabel *>(u"chatMessageText"_qs)->text(), fitting);
        // A button on a message that is already whole would promise more text than there is.
        QVERIFY(!fittingRow->findChild<QPushButton *>(u"chatMessageReadAll"_qs));

        auto *readAll = longRow->findChild<QPushButton *>(u"chatMessageReadAll"_qs);
        QVERIFY(readAll);
        QCOMPARE(readAll->text(), porlu::l10n::catalogue().chatMessageReadAll());
        readAll->click();
        QDialog *whole = nullptr;
        // The dialog is looked up again on each try, and the assignment inside the check keeps the
        // pointer for the lines below.
        QTRY_VERIFY((whole = page->findChild<QDialog *>(u"chatWholeMessage"_qs)));
        auto *reader = whole->findChild<QPlainTextEdit *>(u"chatWholeMessageText"_qs);
        QVERIFY(reader && reader->isReadOnly());
        // Every character there, in paragraphs of at most a piece's length.
        QString read = reader->toPlainText();
        // A text of 100,000 characters in pieces of limited length needs at least this many
        // paragraphs; one single block would fail.
        QVERIFY(reader->document()->blockCount() >= int(longText.size() / kMessagePieceChars));
        // QTextBlock::length() counts the paragraph separator too, so 1 is taken off to get the
        // characters.
        for (QTextBlock block = reader->document()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() - 1 <= kMessagePieceChars);
        // The message has no line breaks of its own. Removing those between the pieces must
        // therefore give back the original, with nothing lost or repeated at a seam.
        QCOMPARE(read.remove(u'\n'), longText);
        whole->findChild<QPushButton *>(u"chatWholeMessageClose"_qs)->click();
        // findChild also finds hidden widgets, so this passes only once the dialog is really gone
        // and not merely closed.
        QTRY_VERIFY(!page->findChild<QDialog *>(u"chatWholeMessage"_qs));
    }

    void everyBubbleKindRenders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void everyBubbleKindRenders()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // Makes a picture of one plain colour and encodes it in memory, so that a single pixel is
        // enough later to recognise it on the page.
        const auto picture = [](QColor colour, QSize size) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(colour);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            CannedReply reply = viewReply(png);
            reply.contentType = "image/png";
            return reply;
        };
        m_h.server.on("GET", "/pictures/photo.png", picture(QColor(0xFF26A69A), QSize(640, 480)));
        m_h.server.on("GET", "/pictures/full.png", picture(QColor(0xFFEF6C00), QSize(300, 300)));
        m_h.server.on("GET", "/pictures/thumb.png", picture(QColor(0xFF5C6BC0), QSize(120, 90)));
        // The pictures are served by the test's own server, so they pass through the real loading
        // and decoding.
        const QByteArray base = m_h.server.baseUrl().toUtf8();
        const QByteArray photo = "\"" + base + "/pictures/photo.png\"";
        // The joined address is a temporary that lives until the end of this statement. That is
        // long enough, because fileContent copies the text into its JSON.
        const QByteArray full = fileContent("full.png", (base + "/pictures/full.png").constData(), "image/png");
        const QByteArray thumb = fileContent("shot.png", (base + "/pictures/full.png").constData(), "png",
                                             (base + "/pictures/thumb.png").constData());
        const QByteArray pdf = fileContent("care-guide.pdf", "http://x/care-guide.pdf", "application/pdf");
        const QByteArray list = ",\"partnerReadMessageId\":6,\"messages\":{\"content\":["
                                + messageJson(8, 42, "42_100", "\"{\\\"fileType\\\":3}\"") + ","
                                + messageJson(7, 42, "42_100", pdf) + "," + messageJson(6, 42, "42_100", photo) + ","
                                + messageJson(5, 100, "42_100", thumb) + "," + messageJson(4, 100, "42_100", full) + ","
                                + messageJson(3, 42) + "," + messageJson(2, 100) + "]}";
        m_h.server.onJson("POST", kMessagesPath, sessionAnswer(list));
        ChatPageWrapper *page = openExisting();
        QVERIFY(opened(page));
        QTRY_VERIFY(page->findChild<QWidget *>(u"chatFileCard_8"_qs));
        const QList<ChatImageWidget *> images = page->findChildren<ChatImageWidget *>();
        // Messages 6, 5 and 4 show pictures, 8 and 7 are file cards, and 3 and 2 are plain text.
        QCOMPARE(images.size(), 3);
        for (ChatImageWidget *image : images)
            QTRY_COMPARE(image->state(), ChatImageWidget::State::loaded);
        // Each picture in view painted in its own colour once its fade-in has run, and the page in the theme's
        // background.
        const QList<QColor> colours{QColor(0xFF26A69A), QColor(0xFFEF6C00), QColor(0xFF5C6BC0)};
        QImage shot;
        // Takes a new picture of the page at each try and leaves the last one in shot, which the
        // checks and the saved file below use.
        const auto picturesShown = [&] {
            shot = page->grab().toImage();
            for (ChatImageWidget *image : images) {
                // A picture whose centre is scrolled out of view or covered has no pixel to
                // compare, so it is passed over and does not hold up the wait.
                if (!image->visibleRegion().boundingRect().contains(image->rect().center()))
                    continue;
                // The grabbed image is in device pixels, so the widget position is multiplied by
                // its ratio; otherwise the wrong place would be read on a scaled screen.
                const QPoint centre = image->mapTo(page, image->rect().center()) * shot.devicePixelRatio();
                // The exact colour appears only at full opacity. During the fade-in it is mixed
                // with the ground, so the check fails and is tried again.
                if (!colours.contains(shot.pixelColor(centre)))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(picturesShown());
        // The input bar keeps the field's full height under the theme's padding, so its text is not cut.
        auto *field = page->findChild<QLineEdit *>(u"chatInputField"_qs);
        QVERIFY(field->height() >= field->sizeHint().height());
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        QVERIFY(
            shot.save(porlu::test::outputPath(u"renders/chat_bubbles_%1.png"_qs).arg(dark ? u"dark"_qs : u"light"_qs)));
        // Two pixels from the left edge at half height, beside the bubbles, where only the
        // background shows.
        const QColor background = shot.pixelColor(2, shot.height() / 2);
        // Lightness runs from 0 to 255. The limits of 80 and 200 leave the theme free to change
        // its shade but not to show the other theme's ground.
        QVERIFY2(dark ? background.lightness() < 80 : background.lightness() > 200, qPrintable(background.name()));
    }

    void times_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Z") << u"2026-01-02T03:04:00Z"_qs << u"01/02 11:04"_qs;
        // 03:04 at +02:00 is 01:04 UTC, which is 09:04 in UTC+8.
        QTest::newRow("offset") << u"2026-01-02T03:04:00+02:00"_qs << u"01/02 09:04"_qs;
        // A value without a zone is taken as local already and is not moved, so 03:04 stays 03:04.
        QTest::newRow("no zone") << u"2026-01-02T03:04:00"_qs << u"01/02 03:04"_qs;
    }
    void times()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // Set before the text is made, because timeText reads the zone from this shared place.
        // cleanup gives it back.
        DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        const auto parsed = porlu::api::WireDateTime::parse(value);
        QVERIFY(parsed);
        QCOMPARE(ChatMessageList::timeText(*parsed), shown);
    }

    void inputBarStates()
    {
        // The bar stands alone here, without callbacks and without being shown; its state follows
        // from the flags.
        ChatMessageInputBar bar({});
        bar.setFlags({.isSending = true});
        QVERIFY(!bar.imageButton()->isEnabled());
        // Only the send button waits: the field takes what the user types meanwhile.
        QVERIFY(bar.field()->isEnabled());
        QVERIFY(bar.sendButton()->isEnabled());
        // setFlags replaces the whole set: flags that are not named become false, so isSending
        // ends here.
        bar.setFlags({.isUploading = true});
        QVERIFY(bar.field()->isEnabled());
        bar.setFlags({.isEditing = true});
        QCOMPARE(bar.field()->placeholderText(), u"Edit message..."_qs);
        // isHidden() and not isVisible(): the bar is never shown, so none of its children would
        // count as visible.
        QVERIFY(!bar.cancelEditButton()->isHidden());
        QCOMPARE(bar.sendButton()->accessibleName(), porlu::test::catalog().saveEditedMessage());
        bar.setFlags({.isCalling = true});
        QVERIFY(!bar.callButton()->isEnabled());
        QCOMPARE(bar.callButton()->toolTip(), porlu::test::catalog().callInProgressWait());
        // The new set has no isEditing, so the button for leaving the edit disappears without a
        // call of its own.
        QVERIFY(bar.cancelEditButton()->isHidden());
    }

    // The message field is the kit's text field in either theme, and a switch repaints the same field in the
    // other theme's colours.
    void theInputFieldIsAKitField_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theInputFieldIsAKitField()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        porlu::core::applyAppTheme(theme);
        QWidget page;
        page.setProperty("class", u"page"_qs);
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        auto *bar = new ChatMessageInputBar({}, &page);
        column->addWidget(bar);
        page.resize(480, 80);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Real key events are used, so the field must take focus and input as it does for a user.
        // inputFieldFault also needs some text to measure.
        QTest::keyClicks(bar->field(), u"Hello there"_qs);
        QCOMPARE(bar->text(), u"Hello there"_qs);
        QString fault = inputFieldFault(*bar, theme);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Becomes null if the switch destroys the field. A bar that builds a new field on a theme
        // change would lose the typed text, and the comparison below would fail.
        const QPointer<QLineEdit> field = bar->field();
        const AppThemeData other = dark ? AppTheme::lightTheme() : AppTheme::darkTheme();
        porlu::core::applyAppTheme(other);
        // Lets style changes and repaints that are still queued take place before the bar is drawn
        // again.
        QCoreApplication::processEvents();
        QCOMPARE(bar->field(), field.data());
        fault = inputFieldFault(*bar, other);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void theNoticeCutsAndIsSuppressed()
    {
        const auto message = [](const QByteArray &text) {
            return *porlu::api::ChatMessage::fromJson(
                porlu::api::parseJson(messageJson(9, 100, "42_100", text).toStdString()));
        };
        // The cut is the same as in the session previews: 51 characters become 50 and three dots,
        // and 50 stay whole.
        QCOMPARE(chatNoticeText(message('"' + QByteArray(51, 'a') + '"')), QString(50, u'a') + u"..."_qs);
        QCOMPARE(chatNoticeText(message('"' + QByteArray(50, 'a') + '"')), QString(50, u'a'));
        QWidget host;
        host.resize(400, 300);
        host.show();
        auto &unread = m_h.locator().get<ChatUnreadStateManager>();
        // The message belongs to 42_100. While that conversation is open, a notice would repeat
        // what the user already sees.
        unread.setCurrentActiveSession(u"42_100"_qs);
        Logger &log = LoggerConfig::getLogger(u"test"_qs);
        porlu::api::ChatSession session;
        session.partnerName = u"mumu"_qs;
        showChatMessageSnackBar(session, &host, false, log, message("\"hi\""), {}, &unread);
        QVERIFY(!AppToast::current(&host));
        // With no conversation active the same call must show the notice, which proves that the
        // silence before came from the active session and not from the input.
        unread.setCurrentActiveSession(std::nullopt);
        showChatMessageSnackBar(session, &host, false, log, message("\"hi\""), {}, &unread);
        QVERIFY(AppToast::current(&host));
        QVERIFY(porlu::test::toastShown(&host).contains(u"mumu"_qs));
    }

    void theMenuOnlyOnOwnMessagesAndTheConfirmation()
    {
        QWidget host;
        host.resize(400, 400);
        host.show();
        // Declared after the host, so it is destroyed first, and the work it started ends before
        // the widget that the menu hangs on.
        CoroutineScope scope;
        int edits = 0;
        showChatMessageContextMenu(&host, scope, false, {}, [&edits] { ++edits; });
        // A menu opens a little later than the call, so its absence means something only after a
        // short wait.
        QTest::qWait(50);
        QVERIFY(!host.findChild<QWidget *>(u"chatMessageMenu"_qs));
        showChatMessageContextMenu(&host, scope, true, {}, [&edits] { ++edits; });
        QPushButton *edit = nullptr;
        QTRY_VERIFY((edit = host.findChild<QPushButton *>(u"chatMessageMenuEdit"_qs)));
        QTest::mouseClick(edit, Qt::LeftButton);
        // The callback may run only after the menu has closed, so it is waited for and not
        // expected at once.
        QTRY_COMPARE(edits, 1);
        int deletes = 0;
        showChatDeleteMessageConfirmation(&host, [&deletes] { ++deletes; });
        QPushButton *cancel = nullptr;
        QTRY_VERIFY((cancel = host.findChild<QPushButton *>(u"chatDeleteMessageCancel"_qs)));
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The same counter is used for both dialogs: it must still be 0 after cancelling and
        // become exactly 1 after confirming.
        QCOMPARE(deletes, 0);
        showChatDeleteMessageConfirmation(&host, [&deletes] { ++deletes; });
        QPushButton *confirm = nullptr;
        QTRY_VERIFY((confirm = host.findChild<QPushButton *>(u"chatDeleteMessageConfirm"_qs)));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(deletes, 1);
    }

    void quickMessageChipsAreTheKitsChips_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // Each chip is the kit's chip in the theme it shows in: no sheet of its own, a pill outlined in the scheme's
    // outline-variant colour on the strip's ground, whole above the strip's scroll bar.
    void quickMessageChipsAreTheKitsChips()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // Stored for partner 100 before the page opens, because the view takes the offers for its
        // partner while it opens.
        QuickMessageStore::instance().setQuickMessages(
            100, {u"Is this product still available?"_qs, u"When can this be shipped?"_qs});
        m_h.server.onJson("GET", "/chat/sessions/receiver/100", sessionAnswer(pageJson(1, 100, true)));
        NewChatPage *page = openNew(100);
        QVERIFY(opened(page));
        QuickMessageBar *bar = page->view()->quickMessageBar();
        QVERIFY(bar && bar->isVisible());
        const auto *scroll = bar->findChild<QScrollArea *>(u"quickMessageScroll"_qs);
        QVERIFY(scroll);
        QImage shot(page->size(), QImage::Format_ARGB32_Premultiplied);
        // As in inputFieldFault, an unpainted place shows a colour that cannot pass for the
        // strip's ground.
        shot.fill(Qt::magenta);
        page->render(&shot);
        for (QPushButton *chip : bar->chips()) {
            // A style sheet on the chip itself would override the application's one and keep its
            // old colours after a theme switch.
            QVERIFY2(chip->styleSheet().isEmpty(), qPrintable(chip->styleSheet()));
            // The chip in the coordinates of the scroll viewport. It must lie inside completely,
            // so neither the scroll bar nor the edge cuts it off.
            const QRect shown(chip->mapTo(scroll->viewport(), QPoint(0, 0)), chip->size());
            QVERIFY2(scroll->viewport()->rect().contains(shown), qPrintable(chip->objectName()));
            // The ground beside the chip, in the gap before it.
            const QColor ground = shot.pixelColor(chip->mapTo(page, QPoint(-3, chip->height() / 2)));
            // Six pixels in at half height: past the outline and before the text, so the pixel
            // shows the chip's own filling.
            const QColor fill = shot.pixelColor(chip->mapTo(page, QPoint(6, chip->height() / 2)));
            const QColor edge = shot.pixelColor(chip->mapTo(page, QPoint(chip->width() / 2, 0)));
            // The outline colour may be translucent, so it is mixed with the ground found beside
            // the chip to get the colour that is really painted.
            const QColor outline = blendOver(ground, theme.colorScheme.outlineVariant);
            const auto near = [](const QColor &a, const QColor &b) {
                return qAbs(a.red() - b.red()) <= 1 && qAbs(a.green() - b.green()) <= 1
                       && qAbs(a.blue() - b.blue()) <= 1;
            };
            // A fill equal to the ground means that the chip is only outlined.
            QVERIFY2(near(fill, ground), qPrintable(fill.name() + u" on "_qs + ground.name()));
            QVERIFY2(near(edge, outline), qPrintable(edge.name() + u", the outline "_qs + outline.name()));
        }
    }

    void quickMessagesAreOfferedOnceAndSendOne()
    {
        QuickMessageStore &store = QuickMessageStore::instance();
        store.setQuickMessages(100, {u"Is this product still available?"_qs, u"When can this be shipped?"_qs});
        // Joined to the messages by the same partner id. It supplies the product line that is put
        // before the text when a chip is sent.
        store.setProductInfo(100, 5001, u"Tea"_qs);
        m_h.server.onJson("GET", "/chat/sessions/receiver/100", sessionAnswer(pageJson(1, 100, true)));
        // Held, so that the first message is still under way when the second chip is clicked.
        m_h.server.on("POST", "/chat/messages",
                      viewReply(R"({"messageId":1,"sessionId":"42_100","status":"SENT"})", 200, true));
        NewChatPage *page = openNew(100);
        QVERIFY(opened(page));
        QuickMessageBar *bar = page->view()->quickMessageBar();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->chips().size(), 2);
        // Opening the view takes the offers out of the store. This is what makes them appear only
        // once.
        QVERIFY(!store.getQuickMessages(100));
        QTest::mouseClick(bar->chips().at(0), Qt::LeftButton);
        // The strip is already sending, so this click must do nothing: only one request is counted
        // below.
        QTest::mouseClick(bar->chips().at(1), Qt::LeftButton);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!bar->isSending());
        const auto sent = m_h.requests("/chat/messages");
        QCOMPARE(sent.size(), 1);
        const auto body = porlu::api::parseJson(sent.first().body.toStdString());
        // The product's name and id go first, then a blank line, then the text of the chip, so the
        // partner can tell what the question is about.
        QCOMPARE(QString::fromStdString(body["content"].get<std::string>()),
                 u"📦 Product: Tea (ID: 5001)\n\nIs this product still available?"_qs);
        // A failure keeps the strip, its chips usable again.
        m_h.server.onJson("POST", "/chat/messages", R"({"message":"no"})", 500);
        QTest::mouseClick(bar->chips().at(1), Qt::LeftButton);
        // Counts from the start of the test: the successful message and the one that fails now.
        QTRY_COMPARE(m_h.requests("/chat/messages").size(), 2);
        QTRY_VERIFY(!bar->isSending());
        // The second chip is checked because it was the one just clicked and so the most likely to
        // stay disabled after the failure.
        QVERIFY(bar->isVisible() && bar->chips().at(1)->isEnabled());
        // A second visit offers nothing.
        m_page.reset();
        // The first page was destroyed before this one is built, so the strip cannot come from the
        // old view. The store is empty for partner 100, and the view makes no strip at all.
        NewChatPage *again = openNew(100);
        QVERIFY(opened(again));
        QVERIFY(!again->view()->quickMessageBar());
    }

    void nothingIsOfferedAfterASignOut()
    {
        QuickMessageStore::instance().setQuickMessages(100, {u"a"_qs});
        // The store outlives the session of a user, so the clean-ups must empty it; otherwise the
        // next user to sign in could be offered the previous one's messages.
        runSignOutCleanUps();
        QVERIFY(!QuickMessageStore::instance().getQuickMessages(100));
    }

    void theFrameAndBack()
    {
        // Held, so that the page frame can be seen before the partner is known.
        m_h.server.on("GET", "/chat/sessions/receiver/0", viewReply("", 200, true));
        AppRouter &router = m_h.locator().get<AppRouter>();
        NewChatPage *page = openNew(0);
        QVERIFY(page);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // Until the answer comes, the title is the general one and the avatar shows its first
        // letter. Neither may be blank or guess from the receiver's id.
        QCOMPARE(page->appBar()->title(), porlu::test::catalog().unknownUser());
        QCOMPARE(page->appBar()->findChild<ChatAvatar *>(u"chatAppBarAvatar"_qs)->text(), u"U"_qs);
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(page->appBar()->title(), porlu::test::catalog().aiAssistant());
        // The empty answer makes the local assistant session, and the avatar changes from a letter
        // to the robot.
        QCOMPARE(page->appBar()->findChild<ChatAvatar *>(u"chatAppBarAvatar"_qs)->kind(), ChatAvatar::Kind::robot);
        // Going back with nothing underneath leads to the home page, so a conversation opened
        // directly is no dead end. The check depends on the router having no page to return to.
        if (!router.canPop()) {
            page->goBack();
            QTRY_COMPARE(router.stackNames(), QStringList{u"UserHomeRoute"_qs});
        }
        QVERIFY(!NewChatPage::receiverOf(u"abc"_qs));
        // The whole text must be a number. Taking the leading digits would open the conversation
        // with user 12 for "12a".
        QVERIFY(!NewChatPage::receiverOf(u"12a"_qs));
        QCOMPARE(NewChatPage::receiverOf(u"12"_qs), std::optional<qint64>(12));
    }

    // A receiver that is not a decimal integer reaches the not-found page through the router, asking nothing.
    void aReceiverThatIsNotANumberOpensTheNotFoundPage_data()
    {
        // Each receiver is given as text, by path or as a route object, since both ways reach the
        // same page but pass through different parts of the router.
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<bool>("byPath");
        QTest::newRow("abc by its path") << u"abc"_qs << true;
        QTest::newRow("abc as a route") << u"abc"_qs << false;
        QTest::newRow("a trailing letter") << u"12a"_qs << true;
        QTest::newRow("a fraction") << u"1.5"_qs << false;
    }
    void aReceiverThatIsNotANumberOpensTheNotFoundPage()
    {
        QFETCH(QString, receiver);
        QFETCH(bool, byPath);
        AppRouter &router = m_h.locator().get<AppRouter>();
        // Shows the router's pages itself, so m_page is not used. It is a local and ends with the
        // test, before the harness is stopped.
        RouterView view(router);
        view.resize(600, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Drops what the start of the app has asked, so that the check at the end sees only the
        // requests that this navigation caused.
        m_h.server.clearRequests();
        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        // Both calls answer with an optional, and no value counts as false, so a navigation that
        // was stopped fails the next line.
        const bool replaced =
            byPath ? porlu::test::runTask(router.replacePath(u"/chat/new/"_qs + receiver)).value.value_or(false)
                   : porlu::test::runTask(router.replaceAll({NewChatRoute(receiver)})).value.value_or(false);
        QVERIFY(replaced);
        QTRY_VERIFY(qobject_cast<NotFoundPage *>(view.currentPage()));
        // The route itself is accepted and stays on the stack. It is the page built for it that
        // turns out to be the not-found page.
        QCOMPARE(router.stackNames(), QStringList{u"NewChatRoute"_qs});
        QVERIFY(!view.findChild<ChatView *>());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Only chat addresses are refused; other requests, which the app may send for its own
        // reasons, do not matter here.
        for (const auto &request : m_h.server.requests())
            QVERIFY2(!request.path.contains("/chat"), request.target.constData());
    }

    // A picture the server cannot give shows the failure panel with a retry; the retry loads while it waits and
    // shows the picture once the server gives it. The failure panel is rendered in both themes.
    void thePreviewFailsAndRetries_data()
    {
        // Two ways to fail: the server refuses the picture, or it answers 200 with something that
        // cannot be decoded. Both must end in the same failure state.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dark");
        QTest::newRow("not found, light") << 404 << QByteArray("{}") << false;
        QTest::newRow("not a picture, dark") << 200 << QByteArray("<html>nope</html>") << true;
    }
    void thePreviewFailsAndRetries()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // The status is part of the address, so the two rows ask for different pictures and
        // nothing remembered from one can serve the other.
        const QByteArray path = "/pictures/preview-" + QByteArray::number(status) + ".png";
        CannedReply failing = viewReply(body, status);
        failing.contentType = status == 200 ? "text/html" : "application/json";
        m_h.server.on("GET", path, failing);
        QWidget window;
        window.resize(600, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The preview opens inside this window, so the grab of the window below shows it as the
        // user sees it.
        ImagePreviewPage *preview =
            ImagePreviewPage::open(&window, m_h.server.baseUrl() + QString::fromLatin1(path), u"Image"_qs);
        QVERIFY(preview);
        QTRY_COMPARE(preview->state(), ImagePreviewPage::State::failed);
        auto *failure = preview->findChild<QWidget *>(u"imagePreviewFailure"_qs);
        QVERIFY(failure && failure->isVisible());
        QVERIFY(!preview->findChild<QWidget *>(u"imagePreviewLoading"_qs)->isVisible());
        QVERIFY(preview->retryButton()->isVisible());
        QVERIFY(!preview->findChild<QLabel *>(u"imagePreviewFailureTitle"_qs)->text().isEmpty());
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        QVERIFY(window.grab().toImage().save(porlu::test::outputPath(u"renders/chat_image_preview_failed_%1.png"_qs)
                                                 .arg(dark ? u"dark"_qs : u"light"_qs)));

        QImage picture(80, 60, QImage::Format_ARGB32);
        picture.fill(QColor(0xFF26A69A));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // Replaces the failing answer at the same address and is held, so that the loading state
        // of the retry can be seen before the picture comes.
        CannedReply good = viewReply(png, 200, true);
        good.contentType = "image/png";
        m_h.server.on("GET", path, good);
        QTest::mouseClick(preview->retryButton(), Qt::LeftButton);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(preview->state(), ImagePreviewPage::State::loading);
        QVERIFY(preview->findChild<QWidget *>(u"imagePreviewLoading"_qs)->isVisible());
        // The same panel widget is asked again here and after the picture is shown, so the page
        // must hide it and not delete it.
        QVERIFY(!failure->isVisible());
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(preview->state(), ImagePreviewPage::State::shown);
        QVERIFY(!failure->isVisible());
        QVERIFY(!preview->hasError());
        // Exactly two requests: the first try and the click. One would mean that the failure was
        // remembered, and three that the page had tried again by itself.
        int asked = 0;
        for (const auto &request : m_h.server.requests())
            asked += request.path == path ? 1 : 0;
        QCOMPARE(asked, 2);
        // Turns null when the page is deleted, so the last check asks that going back destroys the
        // preview and does not just hide it.
        QPointer<ImagePreviewPage> open(preview);
        QTest::mouseClick(preview->backButton(), Qt::LeftButton);
        QTRY_VERIFY(!open);
    }

    // The user's sessions are searched for the partner, and ids 2 and 3 have fixed names. Any
    // other id gives no user at all, which the empty name stands for.
    void thePartnerLookup_data()
    {
        QTest::addColumn<qint64>("user");
        QTest::addColumn<QString>("name");
        QTest::newRow("in the sessions") << qint64(100) << u"user100"_qs;
        QTest::newRow("fixed buyer") << qint64(2) << u"buyer"_qs;
        QTest::newRow("fixed seller") << qint64(3) << u"seller"_qs;
        QTest::newRow("nobody") << qint64(555) << QString();
    }
    void thePartnerLookup()
    {
        QFETCH(qint64, user);
        QFETCH(QString, name);
        // Both lookups below read the sessions from this answer, in which user 100 is one of the
        // partners.
        m_h.server.onJson("GET", "/chat/sessions", porlu::test::chatPageJson(2, 100));
        Logger &log = LoggerConfig::getLogger(u"test"_qs);
        auto found =
            porlu::test::runTask(chatGetUserInfoById(m_h.locator().get<ChatSessionService>(), log, true, user));
        QVERIFY(found.ok());
        // Two layers are opened: whether the task gave a result, and whether that result holds a
        // user. Without either, the name is empty.
        QCOMPARE(found.value && *found.value ? (*found.value)->username : QString(), name);
        porlu::api::ChatSession session = *porlu::api::ChatSession::fromJson(
            porlu::api::parseJson(porlu::test::chatSessionJson(100, kCurrentUser).toStdString()));
        // Given a name and a picture that no lookup returns, to see which of them are replaced.
        session.partnerName = u"x"_qs;
        session.partnerAvatar = u"http://a/b.png"_qs;
        auto filled =
            porlu::test::runTask(chatFetchPartnerInfo(m_h.locator().get<ChatSessionService>(), log, user, session));
        QVERIFY(filled.ok());
        // A failed lookup still replaces the name "x", with the text for an unknown user, while
        // the picture that was there before is kept.
        QCOMPARE(*filled.value->partnerName, name.isEmpty() ? u"Unknown user"_qs : name);
        if (name.isEmpty())
            QCOMPARE(filled.value->partnerAvatar, std::optional<QString>(u"http://a/b.png"_qs));
    }

private:
    // QVERIFY returns from the function it stands in, so a failure here marks the test as failed
    // but does not stop the caller. The task must end without an error even when the server
    // refuses, because the view reports that itself in a toast.
    static void runTaskAndWait(QCoro::Task<> task) { QVERIFY(porlu::test::runTask(std::move(task)).ok()); }
};

// Supplies main() with an application object, which the widgets need. As in any .cpp that declares
// a Q_OBJECT class, the meta-object code is included after it.
QTEST_MAIN(ChatViewTest)
#include "tst_chat_view.moc"
