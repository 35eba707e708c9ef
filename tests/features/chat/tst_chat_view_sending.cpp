// The conversation view's sending, editing and deleting, its live events, the user's own typing and the file
// actions, against the fake server and its event stream, driving the real view.
#include "api_barrier.h"
#include "chat_test_support.h"
#include "fault_proxy.h"
#include "image_picker_twin.h"
#include "log_capture.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/services/file_upload_service.h"
#include "core/services/sse/chat_sse_service.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/refreshable_list.h"
#include "core/utils/logger_config.h"
#include "features/chat/presentation/pages/chat_page.h"
#include "features/chat/presentation/widgets/chat/chat_file_actions.h"
#include "features/chat/presentation/widgets/chat/chat_message_list.h"
#include "features/chat/presentation/widgets/chat/chat_notices.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api/chat_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include "test_paths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::chat;
using porlu::test::CannedReply;
using porlu::test::RecordedRequest;
namespace chatViewSendingL10n = porlu::l10n;

namespace {

// Replies are registered under this path and sends() filters by it. An edit or a delete goes to
// the same path with an id behind it, such as /chat/messages/11, and does not count as a send:
// editing() relies on that when it expects no send after its PUT.
const QByteArray kSendPath = "/chat/messages";
// Loading a conversation is a POST too, though it changes nothing. A test that treats POSTs
// specially has to tell this path from kSendPath, and the number of requests to it shows how often
// the view has read the conversation.
const QByteArray kMessagesQuery = "/chat/sessions/messages";
// Starts with a comma because it is spliced in behind other members of the session's JSON object.
// The id 42 is the signed-in user in every test here; the conversation 42_100 is the one with user
// 100.
const QByteArray kOwnUser =
    R"(,"currentUser":{"id":42,"username":"ming","role":"USER","status":"ACTIVE","createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"})";

// With held set, the server takes and records the request but answers only at
// releaseHeldReplies(). That keeps a view in the middle of a send for as long as a test needs,
// without depending on timing.
CannedReply sendingReply(QByteArray body, int status = 200, bool held = false)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.held = held;
    return reply;
}

// The content goes into the JSON as it is, so it must already be a JSON value with its quotes,
// like "\"changed\"". Left empty, it becomes "m" and the id: message 11 reads m11, which is what
// the tests compare with. Both timestamps are the same fixed instant for every message.
QByteArray sendingMessageJson(qint64 id, qint64 sender, const QByteArray &session = "42_100",
                              const QByteArray &content = {})
{
    // The receiver follows from the sender: a message of user 42 goes to 100, one of anybody else
    // goes to 42. The session is not looked at, so a message for 42_300 from sender 100 still
    // names 42 as its receiver.
    const qint64 receiver = sender == 42 ? 100 : 42;
    const QByteArray text = content.isEmpty() ? "\"m" + QByteArray::number(id) + "\"" : content;
    return "{\"id\":" + QByteArray::number(id) + ",\"senderId\":" + QByteArray::number(sender) + ",\"receiverId\":"
           + QByteArray::number(receiver) + ",\"sessionId\":\"" + session + "\",\"content\":" + text
           + ",\"createdAt\":\"2026-01-02T03:04:00Z\",\"updatedAt\":\"2026-01-02T03:04:00Z\"}";
}

// The partner's message 10 and, newest, the user's own 11 (so opening sends no read mark).
QByteArray sendingSession(const QByteArray &extraMessages = {})
{
    // Newest first, the order in which the view keeps its messages too: messages().first() is 11
    // here.
    QByteArray messages = sendingMessageJson(11, 42) + "," + sendingMessageJson(10, 100);
    // Extra messages go in front and so become the newest. Several of them must come already
    // joined with commas, without one at either end.
    if (!extraMessages.isEmpty())
        messages = extraMessages + "," + messages;
    // The user's read mark stands at 10, the partner's newest message. An extra partner message
    // with a higher id therefore makes the conversation unread, and opening it then sends a read
    // mark.
    return porlu::test::chatSessionJson(100, kOwnUser + ",\"userReadMessageId\":10,\"messages\":{\"content\":["
                                                 + messages + "]}");
}

// Builds the content of a file message, ready to pass to sendingMessageJson().
QByteArray fileMessageContent(const QString &name, const QString &url, const QString &type)
{
    porlu::api::Json file = porlu::api::Json::object();
    file["fileName"] = name.toStdString();
    file["fileUrl"] = url.toStdString();
    file["fileId"] = "f-1";
    file["fileSize"] = 2048;
    file["fileType"] = type.toStdString();
    file["thumbnailUrl"] = nullptr;
    // Encoded twice: the inner dump makes the object's text, the outer one turns that text into a
    // JSON string with its quotes escaped. An object {"fileId":"f-1"} becomes
    // "{\"fileId\":\"f-1\"}", since a message's content is a string even when it describes a file.
    return QByteArray::fromStdString(porlu::api::Json(file.dump()).dump());
}

// Compares decoded text rather than raw bytes, so the way the client escapes characters or orders
// the members does not matter. It serves the PUT of an edit as well as the POST of a send, as both
// carry their text in "content".
QString sentContent(const RecordedRequest &request)
{
    const auto body = porlu::api::parseJson(request.body.toStdString());
    return QString::fromStdString(body["content"].get<std::string>());
}

} // namespace

// Each test runs the same course: init() starts the harness, the test registers the server's
// replies, open() or openAssistant() builds a page around services(), and the test then acts on
// the view and looks at the recorded requests. Replies must be registered before the action that
// asks for them. The helpers and fakes are members because the page gets pointers to them, so they
// have to outlive it.
class ChatViewSendingTest : public QObject
{
    Q_OBJECT

    porlu::test::ChatHarness m_h;
    // Holds either a ChatPage or a NewChatPage. Left to the destructor, the members declared below
    // would go before the page that points to them, so cleanup() drops the page first. Some tests
    // reset it themselves to close the conversation; pointers to the view or its widgets are dead
    // from then on.
    std::unique_ptr<ChatPageWrapper> m_page;
    // This and the manager exist only for a page opened with events. Both are built on the
    // harness's stream service, so cleanup() lets go of them before it stops the harness.
    std::unique_ptr<SseConnectionDetector> m_detector;
    std::unique_ptr<SseConnectionManager> m_manager;
    porlu::test::ScriptedImagePicker m_picker;
    porlu::test::RecordingUrlLauncher m_launcher;
    // Time passes for the view only when a test calls advance(), which lets ownTyping() check 1499
    // ms against 1500 ms exactly. It is not set back between tests, so a test may count on
    // differences but not on the clock's reading.
    ManualKitClock m_clock;
    // Made anew for each test in init(), because it keeps what it has fetched by address, failures
    // included: a shared one could answer a later test from the cache without any request.
    std::unique_ptr<ChatTextFileContent> m_textFiles;

    // Without events the view gets no stream service, detector or manager, and it then sends
    // without looking for a live stream; most tests here use that. With events the stream must
    // already be open, since the helpers are built from it. A ChatApi passed in replaces the
    // registered one for the view, so that its calls can take another road to the server.
    ChatViewServices services(bool events, porlu::api::ChatApi *api = nullptr)
    {
        auto &l = m_h.locator();
        // Designated initialisers must follow the order in which the struct declares its members.
        // The optional services are set one by one below.
        ChatViewServices s{
            .api = api ? *api : l.get<porlu::api::ChatApi>(),
            .sessions = l.get<ChatSessionService>(),
            .auth = l.get<ChatAuthService>(),
            .events = events ? m_h.stream.sse.get() : nullptr,
            .unread = &l.get<ChatUnreadStateManager>(),
            .preferences = &l.get<UserPreferences>(),
        };
        s.uploads = &l.get<FileUploadService>();
        s.imagePicker = &m_picker;
        s.launcher = &m_launcher;
        s.clock = &m_clock;
        s.textFiles = m_textFiles.get();
        if (events) {
            m_detector = std::make_unique<SseConnectionDetector>(*m_h.stream.sse);
            // Zero waits here and for the manager let the detection and the reconnecting run
            // without real pauses.
            m_detector->setWaits(0, 0);
            m_manager = std::make_unique<SseConnectionManager>(*m_h.stream.sse);
            m_manager->setWaits(0, 0);
            s.connectionDetector = m_detector.get();
            s.connectionManager = m_manager.get();
        }
        return s;
    }

    // Opens the existing conversation 42_100 and returns its view once loaded, or null if the
    // stream, the window or the loading fails; callers check that first. A readStatus other than
    // 200 makes the server refuse the read marks, which leaves a partner's message unread on the
    // server's side.
    ChatView *open(bool events = false, const QByteArray &session = sendingSession(), int readStatus = 200,
                   porlu::api::ChatApi *api = nullptr)
    {
        // The stream comes before the page, so that the view finds it connected and does not begin
        // with a reconnect that would add to the stream requests a test counts.
        if (events && !m_h.openStream())
            return nullptr;
        m_h.server.onJson("POST", kMessagesQuery, session);
        // Registered before the page exists, because a conversation whose newest message is the
        // partner's sends its read mark while it opens.
        m_h.server.onJson("PUT", "/chat/sessions/42_100/read", readStatus == 200 ? "" : R"({"message":"down"})",
                          readStatus);
        // Built at run time: a literal's static data has no reference count, so it would hide a copy that
        // is destroyed twice.
        m_page = std::make_unique<ChatPage>(m_h.locator().get<AppRouter>(), services(events, api),
                                            QString::fromLatin1(QByteArrayView("42_100")));
        return shown();
    }

    // The assistant is receiver 0. The lookup of its session gets an empty body, so the view opens
    // without a stored conversation and the first message typed has only the receiver to go by.
    ChatView *openAssistant()
    {
        m_h.server.onJson("GET", "/chat/sessions/receiver/0", "");
        m_page = std::make_unique<NewChatPage>(m_h.locator().get<AppRouter>(), services(false), 0);
        return shown();
    }

    // Failure comes back as null rather than through QVERIFY, which returns without a value and so
    // only fits void functions. The window must really be exposed: the tests send mouse clicks and
    // ask isVisible(), and both need a shown window.
    ChatView *shown()
    {
        m_page->resize(700, 700);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        ChatView *view = m_page->view();
        return porlu::test::waitFor([view] { return !view->isLoading(); }) ? view : nullptr;
    }

    // Presses the real button, so the view's own checks before a send all run. It returns right
    // after the click, while the request is still to come; callers wait for it with QTRY_COMPARE
    // or waitForHeldReplies(). Setting the text replaces whatever the field held.
    static void typeAndSend(ChatView *view, const QString &text)
    {
        view->inputBar()->setText(text);
        QTest::mouseClick(view->inputBar()->sendButton(), Qt::LeftButton);
    }

    QString toast() const { return porlu::test::toastShown(m_page.get()); }
    // Without a toast this gives an invalid colour, which equals no look's background: a
    // comparison then fails with a message instead of reading through a null pointer.
    QColor toastColour() const
    {
        AppToastWidget *current = AppToast::current(m_page.get());
        return current ? current->background() : QColor();
    }
    // In the order the server received them, so first() is the earliest send and last() a repeated
    // one.
    QList<RecordedRequest> sends() const { return m_h.requests(kSendPath); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // Runs before every data row as well, so each row starts with a fresh server. The picker and
    // the launcher live as long as the test object, and what an earlier row left in them has to be
    // cleared by hand.
    void init()
    {
        QVERIFY(m_h.start());
        m_picker.answer.reset();
        m_picker.fail = false;
        m_picker.calls = 0;
        m_launcher.opened.clear();
        m_textFiles = std::make_unique<ChatTextFileContent>();
    }
    void cleanup()
    {
        // The page goes first: it uses the helpers, the clock and the harness's services, and
        // closing it may still send a request, for which the server has to be up.
        m_page.reset();
        m_detector.reset();
        m_manager.reset();
        // aFailingBackgroundRequestEndsInOneLogLine() installs a handler that writes to a list
        // local to it. Left in place, the next uncaught error of another test would write to a
        // list that is gone.
        setUncaughtErrorHandler({});
        m_h.stop();
    }

    // The typed text goes out untrimmed and shows only when its NEW_MESSAGE arrives; an empty input and a push
    // test send nothing.
    void sending_data()
    {
        QTest::addColumn<QString>("text");
        // The column pushOn is the user's web push setting. It matters only to texts containing
        // "webpushtest", found in any letter case and anywhere in the text; for the other rows it
        // just has its usual value.
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("pushOn");
        QTest::newRow("a text") << u"hello there"_qs << true << true;
        QTest::newRow("spaces only") << u"   "_qs << true << true;
        QTest::newRow("empty") << QString() << false << true;
        QTest::newRow("push test, push off") << u"webpushtest"_qs << false << false;
        QTest::newRow("push test in any case, inside a text, push off")
            << u"  try WebPushTEST now "_qs << false << false;
        // The desktop never grants the push permission.
        QTest::newRow("push test, push on") << u"WEBPUSHTEST"_qs << false << true;
    }
    void sending()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        QFETCH(bool, pushOn);
        // Stored before the view opens, so the setting is in place whenever the view reads it.
        QVERIFY(porlu::test::runTask(m_h.auth.store->setBool(u"webpush_enabled"_qs, pushOn)).ok());
        ChatView *view = open(true);
        QVERIFY(view);
        m_h.server.onJson("POST", kSendPath, R"({"messageId":12,"sessionId":"42_100","sseStatus":"SENT"})");
        typeAndSend(view, text);
        if (!sent) {
            // Handles the events already waiting, so that a send started by the click gets its
            // chance to begin before the count.
            QTest::qWait(0);
            QCOMPARE(sends().size(), 0);
            // Only a push test with push off brings a notice. The empty input and the push test
            // with push on both pass in silence, and the barrier below gives a late toast time to
            // appear before its absence is checked.
            if (!pushOn) {
                QTRY_COMPARE(toast(), chatViewSendingL10n::catalogue().webPushDisabledSettings());
                QCOMPARE(toastColour(), toastLook(ToastKind::warning).background);
            } else {
                QVERIFY(porlu::test::crossApiBarrier(m_h.server));
                QCOMPARE(toast(), QString());
            }
            // What was not sent stays in the field, a push test included.
            QCOMPARE(view->inputBar()->text(), text);
            return;
        }
        QTRY_COMPARE(sends().size(), 1);
        const auto body = porlu::api::parseJson(sends().first().body.toStdString());
        QCOMPARE(body["receiverId"].get<qint64>(), 100);
        QCOMPARE(sentContent(sends().first()), text);
        QVERIFY(body["imageUrls"].empty());
        QTRY_VERIFY(!view->isSending());
        QCOMPARE(view->inputBar()->text(), QString());
        // Not shown until the server's event for it arrives.
        QCOMPARE(view->messages().size(), 2);
        // The event carries id 12, the id the reply gave the message. The text is put in through
        // the JSON object, which does the quoting, rather than spliced into the string.
        porlu::api::Json event = porlu::api::parseJson(sendingMessageJson(12, 42).toStdString());
        event["content"] = text.toStdString();
        m_h.pushEvent("NEW_MESSAGE", QByteArray::fromStdString(event.dump()));
        QTRY_COMPARE(view->messages().size(), 3);
        QCOMPARE(view->messages().first().content, text);
    }

    void aPressWhileSendingSendsNothing()
    {
        ChatView *view = open();
        QVERIFY(view);
        // The reply is held, so the view is certainly still sending when the second press comes.
        // With a plain reply the send might be over by then and the press would count as a new
        // one.
        m_h.server.on("POST", kSendPath, sendingReply(R"({"sseStatus":"SENT"})", 200, true));
        typeAndSend(view, u"first"_qs);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(view->isSending());
        QTest::mouseClick(view->inputBar()->sendButton(), Qt::LeftButton);
        QCOMPARE(toast(), u"Sending message, please wait..."_qs);
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!view->isSending());
        // Counted after the first send has ended, when the view is free again: the second press
        // was dropped and not kept for later.
        QCOMPARE(sends().size(), 1);
    }

    // What the user types while a message is on its way stays in the field when the send completes; only the
    // sent text leaves it.
    void textTypedWhileSendingIsKept_data()
    {
        // The rule the rows trace: if the field still begins with the sent text, that part is
        // taken off together with the space after it, so "first and more" leaves "and more". If it
        // begins otherwise, like "second", it is left alone.
        QTest::addColumn<QString>("typed"); // the field's text when the answer arrives
        QTest::addColumn<QString>("kept");
        QTest::newRow("untouched") << u"first"_qs << QString();
        QTest::newRow("more typed after it") << u"first and more"_qs << u"and more"_qs;
        QTest::newRow("replaced by a new text") << u"second"_qs << u"second"_qs;
        QTest::newRow("emptied") << QString() << QString();
    }

    void textTypedWhileSendingIsKept()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ChatView *view = open();
        QVERIFY(view);
        m_h.server.on("POST", kSendPath, sendingReply(R"({"sseStatus":"SENT"})", 200, true));
        typeAndSend(view, u"first"_qs);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(view->isSending());
        // At this point the field still holds "first", since the sent text leaves it only when the
        // send completes. Setting the text stands for whatever the user has made of it meanwhile.
        view->inputBar()->setText(typed);
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!view->isSending());
        QCOMPARE(sends().size(), 1);
        // The text is fixed at the moment of the press; later changes of the field do not reach
        // the request.
        QCOMPARE(sentContent(sends().first()), u"first"_qs);
        QCOMPARE(view->inputBar()->text(), kept);
    }

    // The user goes on typing into the field while the message is on its way, with keys; Return then waits like
    // the send button and sends nothing twice.
    void theFieldTakesTypingWhileSending()
    {
        ChatView *view = open();
        QVERIFY(view);
        m_h.server.on("POST", kSendPath, sendingReply(R"({"sseStatus":"SENT"})", 200, true));
        typeAndSend(view, u"first"_qs);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(view->isSending());
        QLineEdit *field = view->inputBar()->field();
        // The field must stay enabled during a send, because a disabled one would lose both the
        // focus and the keys.
        QVERIFY(field->isEnabled());
        field->setFocus();
        // Puts the cursor behind "first" and drops any selection, so the keys extend the text
        // instead of replacing it.
        field->setCursorPosition(int(field->text().size()));
        QTest::keyClicks(field, u" and more"_qs);
        QCOMPARE(field->text(), u"first and more"_qs);
        // Return takes the same road as the button: it meets the same notice and leaves the field
        // as it is.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(toast(), u"Sending message, please wait..."_qs);
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!view->isSending());
        QCOMPARE(sends().size(), 1);
        QCOMPARE(sentContent(sends().first()), u"first"_qs);
        QCOMPARE(field->text(), u"and more"_qs);
        QVERIFY(field->isEnabled());
    }

    void aFailedSendKeepsTheText()
    {
        ChatView *view = open();
        QVERIFY(view);
        m_h.server.onJson("POST", kSendPath, R"({"message":"nope"})", 500);
        typeAndSend(view, u"keep me"_qs);
        // Only the beginning is compared here; the reason after the colon has its own test in
        // aFailedSendReadsInWords().
        QTRY_VERIFY(toast().startsWith(chatViewSendingL10n::catalogue().sendMessageFailed() + u": "_qs));
        QTRY_VERIFY(!view->isSending());
        QCOMPARE(view->inputBar()->text(), u"keep me"_qs);
    }

    // A send that gets no answer stops waiting and leaves the text unsent, with a notice that stays until the user
    // sends it again (its retry, or the send button); nothing goes out again on its own.
    void aSendWithNoAnswerIsLeftUnsent_data()
    {
        QTest::addColumn<bool>("byTheNotice");
        QTest::newRow("sent again by the notice") << true;
        QTest::newRow("sent again by the send button") << false;
    }
    void aSendWithNoAnswerIsLeftUnsent()
    {
        QFETCH(bool, byTheNotice);
        ChatView *view = open();
        QVERIFY(view);
        porlu::api::ApiClient &client = porlu::api::ApiClient::defaultApiClient();
        const porlu::api::AnswerLimits limits = client.answerLimits();
        // Only the limit for writes is shortened, and only after the view has loaded. 1.5 s is
        // long enough for the request to reach the server and well inside the five seconds
        // QTRY_VERIFY waits by default.
        client.setAnswerLimits({.read = limits.read, .write = std::chrono::milliseconds(1500)});
        // The default client is shared by every test in the process, and a failing check returns
        // early. The guard puts the old limits back on every way out.
        const auto restoreLimits = qScopeGuard([&client, limits] { client.setAnswerLimits(limits); });
        // The server takes the message but keeps its answer back, so the client gives up on a
        // message that did arrive. That is the case in which sending again could double it.
        m_h.server.on("POST", kSendPath, sendingReply(R"({"sseStatus":"SENT"})", 200, true));
        typeAndSend(view, u"are you there?"_qs);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QTRY_VERIFY(!view->isSending());
        const auto &l = chatViewSendingL10n::catalogue();
        QCOMPARE(toast(), l.sendMessageFailed() + u": "_qs + l.failureServerTimedOut());
        QCOMPARE(view->inputBar()->text(), u"are you there?"_qs);
        QCOMPARE(sends().size(), 1);
        AppToastWidget *notice = AppToast::current(m_page.get());
        // An ordinary toast goes by itself after a while. This one has to stay, since it carries
        // the retry.
        QVERIFY(notice && notice->isPersistent());
        auto *retry = notice->findChild<QPushButton *>(u"appToastAction"_qs);
        QVERIFY(retry);
        QCOMPARE(retry->text(), l.retry());

        // Lets go of the late answer, which the client has stopped waiting for, and then replaces
        // the canned reply. The replacement must be in place before the second send, which would
        // otherwise be held like the first.
        m_h.server.releaseHeldReplies();
        m_h.server.onJson("POST", kSendPath, R"({"messageId":12,"sessionId":"42_100","sseStatus":"SENT"})");
        if (byTheNotice)
            QTest::mouseClick(retry, Qt::LeftButton);
        else
            QTest::mouseClick(view->inputBar()->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(sends().size(), 2);
        QTRY_VERIFY(!view->isSending());
        QCOMPARE(sentContent(sends().last()), u"are you there?"_qs);
        // The same message: a server that keeps keys answers it with its first answer.
        QVERIFY(!sends().first().header(porlu::api::kIdempotencyKeyHeader).isEmpty());
        // Both roads, the notice's retry and the send button, must repeat the first attempt's key,
        // as the text has not changed.
        QCOMPARE(sends().last().header(porlu::api::kIdempotencyKeyHeader),
                 sends().first().header(porlu::api::kIdempotencyKeyHeader));
        QCOMPARE(view->inputBar()->text(), QString());
        // The notice that stays by itself has to be taken away by the send that succeeds.
        QTRY_COMPARE(toast(), QString());
    }

    // Behind a proxy that closes the connection once the server took the message: the view says it may have been
    // sent (never "could not reach the server") and reads the conversation again; sent again, it is the same message
    // (its first attempt's key), so a server that keeps keys stores it once. A new text is a new message.
    void aSendWhoseAnswerIsLostIsSentAgainAsTheSameMessage()
    {
        // Stands between the view's client and the fake server, so the server still records every
        // request while the client sees the connection break.
        porlu::test::FaultProxy proxy(u"127.0.0.1"_qs, m_h.server.port());
        QVERIFY(proxy.listen());
        proxy.closeAfterForwarding({"POST"});
        // The conversation is read with a POST as well. Without this limit the proxy would cut off
        // the loading of the view and the second reading that the test waits for.
        proxy.closeOnlyFor(kSendPath);
        porlu::api::ApiClient proxied(proxy.baseUrl());
        // A new client starts without the headers the default one has been given; copied over,
        // they let its requests pass as the signed-in user's.
        proxied.defaultHeaderMap() = porlu::api::ApiClient::defaultApiClient().defaultHeaderMap();
        porlu::api::ChatApi api(proxied);
        // The page calls through this client: it closes before the client goes, on every way out.
        const auto closeThePageFirst = qScopeGuard([this] { m_page.reset(); });
        ChatView *view = open(false, sendingSession(), 200, &api);
        QVERIFY(view);
        m_h.server.onJson("POST", kSendPath, R"({"messageId":12,"sessionId":"42_100","sseStatus":"SENT"})");
        // Opening has already read the conversation, so the reading after the lost answer is
        // counted from here.
        const qsizetype readsBefore = m_h.requests(kMessagesQuery).size();
        typeAndSend(view, u"did it arrive?"_qs);
        QTRY_COMPARE(proxy.closedConnections(), 1);
        QTRY_VERIFY(!view->isSending());
        const auto &l = chatViewSendingL10n::catalogue();
        // The wording matters: the request was forwarded whole, so the client cannot know whether
        // the message was stored, and a notice that the server was out of reach would tell the
        // user it was not.
        QTRY_COMPARE(toast(), l.sendMessageFailed() + u": "_qs + l.failureWriteMayHaveBeenDone());
        QVERIFY(!toast().contains(l.failureServerUnreachable()));
        QTRY_COMPARE(m_h.requests(kMessagesQuery).size(), readsBefore + 1);
        QCOMPARE(view->inputBar()->text(), u"did it arrive?"_qs);
        // The server has the message, though the view never got its answer, and the view has not
        // tried again on its own.
        QCOMPARE(sends().size(), 1);

        // With no methods listed the proxy passes everything through, so the retry gets its
        // answer.
        proxy.closeAfterForwarding({});
        AppToastWidget *notice = AppToast::current(m_page.get());
        QVERIFY(notice);
        auto *retry = notice->findChild<QPushButton *>(u"appToastAction"_qs);
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(sends().size(), 2);
        QTRY_VERIFY(!view->isSending());
        QCOMPARE(view->inputBar()->text(), QString());
        // Two sends with the same key leave one entry, two different keys leave two. A missing
        // header would add an empty entry, which is why the set is also checked for one.
        QSet<QByteArray> keys;
        for (const RecordedRequest &sent : sends())
            keys.insert(sent.header(porlu::api::kIdempotencyKeyHeader));
        // What a server that keeps keys stores: one message.
        QCOMPARE(keys.size(), 1);
        QVERIFY(!keys.contains(QByteArray()));

        typeAndSend(view, u"and this one"_qs);
        QTRY_COMPARE(sends().size(), 3);
        // The key belongs to a message and not to the view or the conversation. If it were kept
        // after a success, a server that keeps keys would answer the new text with the old
        // message's answer and store nothing.
        QVERIFY(!keys.contains(sends().last().header(porlu::api::kIdempotencyKeyHeader)));
    }

    // A refused send reads in words: the server's, else a plea to try later; never "ApiException 500: {...}".
    void aFailedSendReadsInWords_data()
    {
        // Three bodies for the same status 500: JSON with a message, JSON with only a code, and no
        // JSON at all. Only the first has words meant for the user; the code by itself is not
        // shown.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words");
        QTest::newRow("the server's words") << QByteArray(R"({"code":"BLOCKED","message":"nope"})") << u"nope"_qs;
        QTest::newRow("no words") << QByteArray(R"({"code":"INTERNAL"})")
                                  << chatViewSendingL10n::catalogue().pleaseTryAgainLater();
        QTest::newRow("a page that is no JSON") << QByteArray("<html>Internal Server Error</html>")
                                                << chatViewSendingL10n::catalogue().pleaseTryAgainLater();
    }
    void aFailedSendReadsInWords()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        ChatView *view = open();
        QVERIFY(view);
        m_h.server.onJson("POST", kSendPath, body, 500);
        typeAndSend(view, u"hello"_qs);
        QTRY_COMPARE(toast(), chatViewSendingL10n::catalogue().sendMessageFailed() + u": "_qs + words);
        QVERIFY2(!toast().contains(u"Exception"_qs) && !toast().contains(u'{'), qPrintable(toast()));
        QTRY_VERIFY(!view->isSending());
    }

    // With the stream down the view says so, asks the server for a new stream, and sends once it is back; when it
    // does not come back nothing is sent and the text stays.
    void theStreamDownIsReestablishedFirst_data()
    {
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("back") << true;
        QTest::newRow("refused") << false;
    }
    void theStreamDownIsReestablishedFirst()
    {
        QFETCH(bool, comesBack);
        ChatView *view = open(true);
        QVERIFY(view);
        m_h.server.onJson("POST", kSendPath, R"({"sseStatus":"SENT"})");
        // Closes the stream on the client's side while the server stays up, so it depends on the
        // reply registered for the stream whether it comes back.
        QVERIFY(porlu::test::runTask(m_h.stream.sse->disconnect()).ok());
        QVERIFY(!m_h.stream.sse->isConnected());
        const qsizetype streamsBefore = m_h.requests(porlu::test::kStreamPath).size();
        // Registered only now, because the view's first stream had to be accepted. The count taken
        // above leaves that first request out.
        if (!comesBack)
            m_h.server.onJson("GET", porlu::test::kStreamPath, R"({"message":"no"})", 401);
        QStringList shown;
        // One notice replaces the other within moments, so looking at the end would show only the
        // last. The timer samples the toast every millisecond and keeps each change. It is
        // declared after the list it writes to, and so is destroyed before it.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [this, &shown] {
            const QString now = toast();
            if (!now.isEmpty() && (shown.isEmpty() || shown.last() != now))
                shown.append(now);
        });
        watch.start(1);
        typeAndSend(view, u"are you there?"_qs);
        QTRY_COMPARE(m_h.requests(porlu::test::kStreamPath).size(), streamsBefore + 1);
        // Waits until the notice about the connection has been followed by another one. After that
        // the list holds both the first and the outcome.
        QTRY_VERIFY(!shown.isEmpty()
                    && !shown.last().startsWith(chatViewSendingL10n::catalogue().connectionIssueDetected()));
        // The colon here is the full-width one, unlike the ": " of the other notices.
        QVERIFY(shown.first().startsWith(chatViewSendingL10n::catalogue().connectionIssueDetected() + u"："_qs));
        if (comesBack) {
            QTRY_COMPARE(sends().size(), 1);
            QTRY_COMPARE(view->inputBar()->text(), QString());
        } else {
            QTRY_COMPARE(shown.last(), chatViewSendingL10n::catalogue().autoReconnectFailed());
            QCOMPARE(toastColour(), toastLook(ToastKind::error).background);
            // The send waits for the stream: without one no request is made at all, and the text
            // stays for another try.
            QCOMPARE(sends().size(), 0);
            QCOMPARE(view->inputBar()->text(), u"are you there?"_qs);
        }
    }

    // AUTO_REPLY_OFFLINE counts as sent, in a reply and inside a refusal's body: the text goes, the stream is
    // closed and opened again.
    void autoReplyOffline_data()
    {
        // The body is the same in both rows, only the status differs. That shows the view reads
        // the sseStatus out of a refusal too, instead of treating every 409 as a failed send.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("reconnects");
        QTest::newRow("in a reply") << 200 << 1;
        // Once for the refusal that names the status, once more for the reply read out of it.
        QTest::newRow("in a refusal") << 409 << 2;
    }
    void autoReplyOffline()
    {
        QFETCH(int, status);
        QFETCH(int, reconnects);
        ChatView *view = open(true);
        QVERIFY(view);
        m_h.server.onJson("POST", kSendPath,
                          R"({"messageId":13,"sessionId":"42_100","sseStatus":"AUTO_REPLY_OFFLINE"})", status);
        const qsizetype streamsBefore = m_h.requests(porlu::test::kStreamPath).size();
        typeAndSend(view, u"hi"_qs);
        QTRY_COMPARE(toast(), chatViewSendingL10n::catalogue().connectionDisconnected());
        QCOMPARE(toastColour(), toastLook(ToastKind::warning).background);
        // Counted from the stream the view was opened with: one new request for the plain reply,
        // two for the refusal.
        QTRY_COMPARE(m_h.requests(porlu::test::kStreamPath).size(), streamsBefore + reconnects);
        QTRY_VERIFY(!view->isSending());
        QCOMPARE(view->inputBar()->text(), QString());
        // Reconnecting does not send the message again; the one request already counts as
        // delivered.
        QCOMPARE(sends().size(), 1);
        QTRY_VERIFY(m_h.stream.sse->isConnected());
    }

    void smartSupportNotices_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("tone");
        const auto &l = chatViewSendingL10n::catalogue();
        // The tones are stored as int so that -1 can stand for no banner, a value the enum does
        // not have. The test does not compare the tone in those rows, as the empty notice ends it
        // earlier.
        const int none = -1;
        // The rows fix which part of a reply wins. A KNOWLEDGE source gives the info notice even
        // when human help is asked for. Otherwise the wish for human help turns RULE, and even
        // ERROR, into the fallback warning. ERROR gets the error notice only without it, and RULE
        // alone brings none.
        QTest::newRow("knowledge") << QByteArray(R"({"autoReplySource":"KNOWLEDGE","humanSupportRequired":true})")
                                   << l.smartSupportKnowledgeNotice() << int(SmartSupportNoticeTone::info);
        QTest::newRow("fallback, recorded")
            << QByteArray(R"({"autoReplySource":"FALLBACK","pendingQuestionRecorded":true})")
            << l.smartSupportFallbackRecordedNotice() << int(SmartSupportNoticeTone::warning);
        QTest::newRow("human help, not recorded")
            << QByteArray(R"({"autoReplySource":"RULE","humanSupportRequired":true})") << l.smartSupportFallbackNotice()
            << int(SmartSupportNoticeTone::warning);
        QTest::newRow("error with human help")
            << QByteArray(R"({"autoReplySource":"ERROR","humanSupportRequired":true})")
            << l.smartSupportFallbackNotice() << int(SmartSupportNoticeTone::warning);
        QTest::newRow("error") << QByteArray(R"({"autoReplySource":"ERROR"})") << l.smartSupportErrorNotice()
                               << int(SmartSupportNoticeTone::error);
        QTest::newRow("rule") << QByteArray(R"({"autoReplySource":"RULE"})") << QString() << none;
        QTest::newRow("no source") << QByteArray(R"({"sseStatus":"SENT"})") << QString() << none;
        // A success with an empty body: the send counts, and there is nothing to make a banner
        // from.
        QTest::newRow("no reply") << QByteArray() << QString() << none;
    }
    void smartSupportNotices()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, notice);
        QFETCH(int, tone);
        ChatView *view = openAssistant();
        QVERIFY(view);
        // A banner of an earlier reply goes when a reply brings none.
        m_h.server.onJson("POST", kSendPath, R"({"autoReplySource":"KNOWLEDGE"})");
        typeAndSend(view, u"before"_qs);
        QTRY_VERIFY(view->smartSupportNotice().has_value());
        // The second message has to wait for the first to end, as a press during a send only shows
        // the notice to wait. The banner can be there before the view is free again.
        QTRY_VERIFY(!view->isSending());
        m_h.server.onJson("POST", kSendPath, reply);
        typeAndSend(view, u"how do I return this?"_qs);
        QTRY_COMPARE(sends().size(), 2);
        QTRY_VERIFY(!view->isSending());
        // The assistant keeps the receiver id 0, which must be sent as a real number and not be
        // taken for a missing one.
        QCOMPARE(porlu::api::parseJson(sends().last().body.toStdString())["receiverId"].get<qint64>(), 0);
        // For the rows without a notice, the banner of the first reply must be gone from the state
        // and from the screen.
        if (notice.isEmpty()) {
            QVERIFY(!view->smartSupportNotice());
            QVERIFY(!view->smartSupportBanner()->isVisible());
            return;
        }
        QVERIFY(view->smartSupportNotice());
        QCOMPARE(view->smartSupportNotice()->text, notice);
        QCOMPARE(int(view->smartSupportNotice()->tone), tone);
        QVERIFY(view->smartSupportBanner()->isVisible());
        QCOMPARE(view->smartSupportBanner()->findChild<QLabel *>(u"chatSmartSupportBannerText"_qs)->text(), notice);
    }

    void noNoticeOutsideTheAssistantsConversation()
    {
        ChatView *view = open();
        QVERIFY(view);
        // The very source that brings a banner in the assistant's conversation. Here the partner
        // is user 100, so the reply's support fields are ignored.
        m_h.server.onJson("POST", kSendPath, R"({"autoReplySource":"KNOWLEDGE","humanSupportRequired":true})");
        typeAndSend(view, u"hello"_qs);
        QTRY_COMPARE(sends().size(), 1);
        QTRY_VERIFY(!view->isSending());
        QVERIFY(!view->smartSupportNotice());
        QVERIFY(!view->smartSupportBanner()->isVisible());
    }

    // A picture: picked, uploaded as a chat file, then sent as the uploaded address; an upload that fails sends
    // no message.
    void theImageRoad_data()
    {
        QTest::addColumn<bool>("uploads");
        QTest::newRow("uploaded") << true;
        QTest::newRow("upload fails") << false;
    }
    void theImageRoad()
    {
        QFETCH(bool, uploads);
        // Has to live until the upload is over, since its destructor removes the picture from the
        // disk.
        QTemporaryDir dir;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(0xFF26A69A));
        const QString path = dir.filePath(u"shoe.png"_qs);
        QVERIFY(picture.save(path, "PNG"));
        // Set before the view's image button is pressed; the picker then returns this path instead
        // of showing a dialog.
        m_picker.answer = QStringList{path};
        ChatView *view = open();
        QVERIFY(view);
        // The server's port is known only at run time, so the address is put together here. Below
        // it is spliced between two raw strings: the first ends just after the opening quote of
        // fileUrl, the second begins with the closing one.
        const QByteArray address = m_h.server.baseUrl().toLatin1() + "/images/uploads/chat-1.png";
        if (uploads)
            m_h.server.onJson(
                "POST", "/files/upload",
                R"({"success":true,"message":"ok","code":"200","data":{"originalFileName":"shoe.png","objectName":"chat-1.png","fileSize":99,"fileUrl":")"
                    + address + R"(","contentType":"image/png","businessType":"chat","isPublic":true}})");
        else
            m_h.server.onJson("POST", "/files/upload", R"({"success":false,"message":"disk full","code":"500"})", 500);
        m_h.server.onJson("POST", kSendPath, R"({"sseStatus":"SENT"})");
        QTest::mouseClick(view->inputBar()->imageButton(), Qt::LeftButton);
        QTRY_COMPARE(m_h.requests("/files/upload").size(), 1);
        const RecordedRequest upload = m_h.requests("/files/upload").first();
        QVERIFY(upload.header("Content-Type").startsWith("multipart/form-data"));
        // In a multipart body a field's value follows its header after an empty line and ends with
        // a line break. Checked with both ends, "chat" cannot pass as the beginning of a longer
        // value.
        QVERIFY(upload.body.contains("name=\"businessType\"\r\n\r\nchat\r\n"));
        QVERIFY(upload.body.contains("name=\"businessId\"\r\n\r\n42_100\r\n"));
        QVERIFY(upload.body.contains("name=\"description\"\r\n\r\n"
                                     + chatViewSendingL10n::catalogue().chatFile().toUtf8() + "\r\n"));
        QVERIFY(upload.body.contains("filename=\"shoe.png\""));
        // The uploading state covers the whole road, the message after the upload included. That
        // is why the checks below count the sends without waiting again.
        QTRY_VERIFY(!view->isUploading());
        if (!uploads) {
            QCOMPARE(toast(), chatViewSendingL10n::catalogue().fileUploadFailed());
            QCOMPARE(toastColour(), toastLook(ToastKind::error).background);
            QCOMPARE(sends().size(), 0);
            return;
        }
        QCOMPARE(sends().size(), 1);
        // The message carries the address the upload's answer gave, neither the local path nor the
        // object's name.
        QCOMPARE(sentContent(sends().first()), QString::fromLatin1(address));
        QCOMPARE(toast(), chatViewSendingL10n::catalogue().chatImageUploadSuccess(u"shoe.png"_qs));
        QCOMPARE(toastColour(), toastLook(ToastKind::success).background);
    }

    // Editing and deleting an own message: the requests, the bubble changed or gone, the notices; a failure keeps
    // what was there.
    void editing_data()
    {
        // deleting_data() takes over these rows, so a change here changes both tests.
        QTest::addColumn<int>("status");
        QTest::newRow("saved") << 200;
        QTest::newRow("refused") << 500;
    }
    void editing()
    {
        QFETCH(int, status);
        ChatView *view = open();
        QVERIFY(view);
        // A copy, taken before anything changes. Later checks compare the view's message with this
        // old state.
        const porlu::api::ChatMessage own = view->messages().first();
        QCOMPARE(own.id, 11);
        view->startEditingMessage(own);
        QVERIFY(view->isEditing());
        QCOMPARE(view->editingMessageId(), std::optional<qint64>(11));
        QCOMPARE(view->inputBar()->text(), u"m11"_qs);
        // An emptied edit does nothing.
        view->inputBar()->setText(QString());
        // Pressed with an empty field, the edit sends nothing and does not end either: the text
        // set below is still saved as an edit of message 11.
        QTest::mouseClick(view->inputBar()->sendButton(), Qt::LeftButton);
        QTest::qWait(0);
        QCOMPARE(m_h.requests("/chat/messages/11").size(), 0);
        m_h.server.onJson("PUT", "/chat/messages/11", sendingMessageJson(11, 42, "42_100", "\"changed\""), status);
        view->inputBar()->setText(u"changed"_qs);
        QTest::mouseClick(view->inputBar()->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(m_h.requests("/chat/messages/11").size(), 1);
        const RecordedRequest put = m_h.requests("/chat/messages/11").first();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(sentContent(put), u"changed"_qs);
        // While an edit is open the send button saves it; the text must not go out as a new
        // message as well.
        QCOMPARE(sends().size(), 0);
        if (status != 200) {
            // A refused edit is reported through the error presenter and not as a toast. The edit
            // stays open with the user's text, so it can be tried again, and the bubble keeps the
            // old text.
            QTRY_COMPARE(m_h.presenter.errors.size(), 1);
            QVERIFY(view->isEditing());
            QCOMPARE(view->inputBar()->text(), u"changed"_qs);
            QCOMPARE(view->messages().first().content, u"m11"_qs);
            return;
        }
        QTRY_VERIFY(!view->isEditing());
        QCOMPARE(view->messages().first().content, u"changed"_qs);
        // The answer to the PUT has the same fixed timestamp as the original message, so the new
        // time cannot come from the answer: the view sets it when the edit is saved.
        QVERIFY(view->messages().first().updatedAt != own.updatedAt);
        QCOMPARE(view->inputBar()->text(), QString());
        QCOMPARE(toast(), u"Message updated"_qs);
    }

    // "Edit message" puts the cursor at the end of the text: the keys typed next edit it, none is lost.
    void anEditTakesTheKeysAtOnce()
    {
        ChatView *view = open();
        QVERIFY(view);
        // Qt gives the keyboard focus only within the active window, so without this focusWidget()
        // could stay null.
        view->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view->window()));
        view->startEditingMessage(view->messages().first());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view->inputBar()->field()));
        // The keys go to whichever widget has the focus and not straight to the field, so the test
        // fails if the focus landed elsewhere. The result also shows the cursor's place: at the
        // start it would read " morem11", and with the text selected only " more".
        QTest::keyClicks(QApplication::focusWidget(), u" more"_qs);
        QCOMPARE(view->inputBar()->text(), u"m11 more"_qs);
    }

    void cancellingAnEditLeavesTheMessage()
    {
        ChatView *view = open();
        QVERIFY(view);
        view->startEditingMessage(view->messages().first());
        view->inputBar()->setText(u"never"_qs);
        QTest::mouseClick(view->inputBar()->cancelEditButton(), Qt::LeftButton);
        QVERIFY(!view->isEditing());
        // The field is emptied, or the abandoned text would go out as a new message with the next
        // press.
        QCOMPARE(view->inputBar()->text(), QString());
        QCOMPARE(view->messages().first().content, u"m11"_qs);
    }

    void deleting_data() { editing_data(); }
    void deleting()
    {
        QFETCH(int, status);
        ChatView *view = open();
        QVERIFY(view);
        m_h.server.onJson("DELETE", "/chat/messages/11", status == 200 ? QByteArray() : QByteArray("{}"), status);
        // Runs the deletion to its end, so the checks need no waiting. The result is not looked at
        // here because the refused row comes this way too; the presenter's error count tells the
        // two apart.
        porlu::test::runTask(view->deleteMessage(view->messages().first()));
        QCOMPARE(m_h.requests("/chat/messages/11").size(), 1);
        QCOMPARE(m_h.requests("/chat/messages/11").first().method, QByteArray("DELETE"));
        if (status != 200) {
            QCOMPARE(view->messages().size(), 2);
            QCOMPARE(m_h.presenter.errors.size(), 1);
            return;
        }
        QCOMPARE(view->messages().size(), 1);
        // The message that goes is 11 and the partner's 10 remains; the size alone would not show
        // that.
        QCOMPARE(view->messages().first().id, 10);
        QCOMPARE(toast(), u"Message deleted"_qs);
    }

    // The live events of the open conversation and of others.
    void liveEvents_data()
    {
        // The columns hold the state after the event: the number of bubbles out of the two at the
        // start, the unread count, the partner's read mark, the typing sign and whether a notice
        // shows. An unread of -1 leaves the count unchecked.
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("unread");
        QTest::addColumn<qint64>("partnerRead");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<bool>("notice");
        // Opened with the partner's read mark at 5 and nothing unread.
        QTest::newRow("a partner message")
            << QByteArray("NEW_MESSAGE") << sendingMessageJson(20, 100) << 3 << 1 << qint64(5) << false << true;
        QTest::newRow("an own message") << QByteArray("NEW_MESSAGE") << sendingMessageJson(20, 42) << 3 << 0
                                        << qint64(5) << false << false;
        QTest::newRow("another session's message") << QByteArray("NEW_MESSAGE") << sendingMessageJson(20, 100, "42_300")
                                                   << 2 << 0 << qint64(5) << false << false;
        // The counters count every delivery themselves; the view adds nothing for a repeat.
        QTest::newRow("a repeated message")
            << QByteArray("NEW_MESSAGE") << sendingMessageJson(10, 100) << 2 << -1 << qint64(5) << false << false;
        // The read mark only moves up. From 5, a mark of 11 is taken and one of 3 is ignored. A
        // mark without a session counts for the open conversation, while one that names another
        // session does not.
        QTest::newRow("a higher read mark")
            << QByteArray("MESSAGE_READ") << QByteArray(R"({"messageId":11,"sessionId":"42_100"})") << 2 << 0
            << qint64(11) << false << false;
        QTest::newRow("a read mark without session") << QByteArray("MESSAGE_READ") << QByteArray(R"({"messageId":11})")
                                                     << 2 << 0 << qint64(11) << false << false;
        QTest::newRow("a lower read mark")
            << QByteArray("MESSAGE_READ") << QByteArray(R"({"messageId":3,"sessionId":"42_100"})") << 2 << 0
            << qint64(5) << false << false;
        QTest::newRow("another session's read mark")
            << QByteArray("MESSAGE_READ") << QByteArray(R"({"messageId":99,"sessionId":"42_300"})") << 2 << 0
            << qint64(5) << false << false;
        // The typing sign depends on the sender: it shows for the partner 100, not for a third
        // person, and not for the user typing on another device.
        QTest::newRow("the partner types")
            << QByteArray("USER_TYPING_START") << QByteArray(R"({"senderId":100,"receiverId":42})") << 2 << 0
            << qint64(5) << true << false;
        QTest::newRow("someone else types")
            << QByteArray("USER_TYPING_START") << QByteArray(R"({"senderId":300,"receiverId":42})") << 2 << 0
            << qint64(5) << false << false;
        QTest::newRow("the user types elsewhere")
            << QByteArray("USER_TYPING_START") << QByteArray(R"({"senderId":42,"receiverId":100})") << 2 << 0
            << qint64(5) << false << false;
    }
    void liveEvents()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, event);
        QFETCH(int, messages);
        QFETCH(int, unread);
        QFETCH(qint64, partnerRead);
        QFETCH(bool, typing);
        QFETCH(bool, notice);
        auto &counts = m_h.locator().get<ChatUnreadStateManager>();
        // Unlike sendingSession(), this one has the user's read mark at 11, the newest message, so
        // that the unread count starts at zero. The partner's mark at 5 leaves room for a higher
        // and a lower one.
        ChatView *view =
            open(true, porlu::test::chatSessionJson(
                           100, kOwnUser + R"(,"userReadMessageId":11,"partnerReadMessageId":5,"messages":{"content":[)"
                                    + sendingMessageJson(11, 42) + "," + sendingMessageJson(10, 100) + "]}"));
        QVERIFY(view);
        // The user holds another conversation open, so the notice of a partner's message shows here.
        counts.setCurrentActiveSession(u"42_999"_qs);
        QCOMPARE(counts.getSessionUnreadCount(u"42_100"_qs), 0);
        // A marker event after it: the stream hands events on in order, so once the marker arrives the event
        // before it has been handled.
        bool marked = false;
        EventSubscription marker =
            m_h.stream.sse->getEventStream(u"TEST_MARKER"_qs).listen([&marked](const porlu::api::Json &) {
                marked = true;
            });
        m_h.pushEvent(type, event);
        m_h.pushEvent("TEST_MARKER", "{}");
        QTRY_VERIFY(marked);
        QCOMPARE(view->messages().size(), messages);
        QCOMPARE(view->chatSession()->partnerReadMessageId.value_or(0), partnerRead);
        QCOMPARE(view->isPartnerTyping(), typing);
        QCOMPARE(view->typingIndicator()->isVisible(), typing);
        // The cast of the marker already guarantees that the event was handled, so this and the
        // checks around it compare once, without retries.
        if (unread >= 0)
            QCOMPARE(counts.getSessionUnreadCount(u"42_100"_qs), unread);
        QCOMPARE(!toast().isEmpty(), notice);
    }

    // A flood of live messages into the open conversation adds one row per message and keeps the rows it
    // has: the row of a message shown before is the same widget afterwards, and no message is lost or doubled.
    void aBurstOfMessagesAddsOnlyTheirRows()
    {
        auto &counts = m_h.locator().get<ChatUnreadStateManager>();
        ChatView *view = open(true);
        QVERIFY(view);
        // With the conversation registered as the one on screen, the flood raises no notices.
        counts.setCurrentActiveSession(u"42_100"_qs);
        LazyListView *rows = view->messageList()->list()->listView();
        QVERIFY(rows);
        // A QPointer becomes null when its widget is deleted. If the row were rebuilt, the check
        // for null would show it, and the comparison with a new search by name shows that the same
        // widget still stands for message 11.
        QPointer<QWidget> shownBefore = view->findChild<QWidget *>(u"chatMessage_11"_qs);
        QVERIFY(shownBefore);
        // Counts every row ever built, so a rebuilt row adds to it even when the number of rows
        // stays the same.
        const int builtBefore = rows->builtRowTotal();
        bool marked = false;
        EventSubscription marker =
            m_h.stream.sse->getEventStream(u"TEST_MARKER"_qs).listen([&marked](const porlu::api::Json &) {
                marked = true;
            });

        m_h.pushEvent("NEW_MESSAGE", sendingMessageJson(100, 100));
        m_h.pushEvent("TEST_MARKER", "{}");
        QTRY_VERIFY(marked);
        QCOMPARE(rows->builtRowTotal() - builtBefore, 1);
        QVERIFY(shownBefore); // not rebuilt
        QCOMPARE(view->findChild<QWidget *>(u"chatMessage_11"_qs), shownBefore.data());

        // The number of new messages in all, with message 100 from above as the first. The loop
        // therefore adds 999, ids 101 to 1099, which makes 1002 with the two at the start and 1099
        // the newest.
        constexpr int kBurst = 1000;
        QByteArray burst;
        for (int i = 1; i < kBurst; ++i)
            burst += porlu::http::eventFrame("NEW_MESSAGE", sendingMessageJson(100 + i, i % 2 ? 100 : 42));
        // A repeat of one already shown adds nothing.
        burst += porlu::http::eventFrame("NEW_MESSAGE", sendingMessageJson(100, 100));
        // Set back before anything is pushed, or the wait below would end at once on the first
        // marker.
        marked = false;
        // All the frames go out in one piece, so they reach the client in large blocks and not one
        // by one, as in a real flood.
        m_h.server.pushToAllStreams(burst);
        m_h.pushEvent("TEST_MARKER", "{}");
        QTRY_VERIFY_WITH_TIMEOUT(marked, 60000);
        QCOMPARE(view->messages().size(), 2 + kBurst);
        QCOMPARE(view->messageList()->list()->items().size(), 2 + kBurst);
        QSet<qint64> ids;
        // A set drops repeats. With the list and the set both at 1002, no id is missing in
        // exchange for one that came twice.
        for (const auto &message : view->messages())
            ids.insert(message.id);
        QCOMPARE(ids.size(), 2 + kBurst);
        QCOMPARE(view->messages().first().id, qint64(100 + kBurst - 1));
        QCOMPARE(rows->rowCount(), 2 + kBurst);
        // Measured from before message 100: one row for it and 999 for the flood. The repeat of
        // 100 builds none, and neither do the rows already there.
        QCOMPARE(rows->builtRowTotal() - builtBefore, kBurst);
    }

    // The user's own typing, on a clock the test moves: one start per burst, one stop 1.5 s after the last change,
    // at once when the input is emptied, none when the view closes.
    void ownTyping()
    {
        ChatView *view = open();
        QVERIFY(view);
        // One hour, so that the typing service's own stop stays out of the test. The stops counted
        // below are then the view's, which follow the manual clock.
        ChatSseServiceFactory::instance().setTypingStopMs(3600 * 1000);
        m_h.server.onJson("POST", "/chat/typing/start", "");
        m_h.server.onJson("POST", "/chat/typing/stop", "");
        QLineEdit *field = view->inputBar()->field();
        field->setFocus();
        QTest::keyClicks(field, u"abc"_qs);
        QTRY_COMPARE(m_h.requests("/chat/typing/start").size(), 1);
        QCOMPARE(m_h.requests("/chat/typing/start").first().query, QByteArray("receiverId=100"));
        // The first keys come at 0. At 1499 the key d starts the wait again, so at 2998 there is
        // still no stop although the first key is nearly 3 s old. One millisecond more makes 1500
        // since d, and the stop goes out.
        m_clock.advance(1499);
        QTest::keyClick(field, 'd');
        m_clock.advance(1499);
        QCOMPARE(m_h.requests("/chat/typing/stop").size(), 0);
        m_clock.advance(1);
        QTRY_COMPARE(m_h.requests("/chat/typing/stop").size(), 1);
        // The key d came before the stop and so belonged to the same burst: it put the stop off
        // without a second start.
        QCOMPARE(m_h.requests("/chat/typing/start").size(), 1);
        // A new burst, ended by emptying the input.
        QTest::keyClick(field, 'e');
        QTRY_COMPARE(m_h.requests("/chat/typing/start").size(), 2);
        // Selects everything and deletes it. The clock does not move, so the stop that follows
        // comes from the emptied field and not from the wait running out.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->text(), QString());
        QTRY_COMPARE(m_h.requests("/chat/typing/stop").size(), 2);
        // What the view itself puts into the input is no typing.
        view->startEditingMessage(view->messages().first());
        // A start that was sent by mistake might still be on its way. The barrier lets it arrive
        // before the count.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_h.requests("/chat/typing/start").size(), 2);
        view->cancelEditingMessage();
        // Gives the field the focus again after the edit was cancelled, so that the next key
        // counts as the user's typing.
        field->setFocus();
        // A burst the closing interrupts sends no stop.
        QTest::keyClick(field, 'f');
        QTRY_COMPARE(m_h.requests("/chat/typing/start").size(), 3);
        m_page.reset();
        // Well past the 1.5 s wait: a stop left pending by the closed view would go out now. The
        // view and the field no longer exist at this point.
        m_clock.advance(5000);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_h.requests("/chat/typing/stop").size(), 2);
    }

    // However it was opened (from the session list, or for a user by "Contact Seller" or from an order), the
    // conversation on screen is the open one: what the partner sends there is read as it arrives, raises no
    // notice and leaves no unread count behind, also when the shared counters take the message after the view.
    void theConversationOnScreenReadsWhatArrives_data()
    {
        QTest::addColumn<bool>("forUser");
        QTest::newRow("from the session list") << false;
        QTest::newRow("opened for the user") << true;
    }
    void theConversationOnScreenReadsWhatArrives()
    {
        QFETCH(bool, forUser);
        auto &counts = m_h.locator().get<ChatUnreadStateManager>();
        ChatView *view = nullptr;
        if (forUser) {
            QVERIFY(m_h.openStream());
            // A page opened for a user finds its conversation by the receiver and not by the
            // session id, so open() does not fit. The read mark's reply has to be registered here
            // as well.
            m_h.server.onJson("GET", "/chat/sessions/receiver/100", sendingSession());
            m_h.server.onJson("PUT", "/chat/sessions/42_100/read", "");
            m_page = std::make_unique<NewChatPage>(m_h.locator().get<AppRouter>(), services(true), 100);
            view = shown();
        } else {
            view = open(true);
        }
        QVERIFY(view);
        // The page learns the session from the answer when it is opened for a user, and must
        // register it just as the other way does.
        QCOMPARE(counts.currentActiveSession(), std::optional<QString>(u"42_100"_qs));
        // The newest message is the user's own: opening marks nothing.
        QCOMPARE(m_h.requests("/chat/sessions/42_100/read").size(), 0);

        bool marked = false;
        EventSubscription marker =
            m_h.stream.sse->getEventStream(u"TEST_MARKER"_qs).listen([&marked](const porlu::api::Json &) {
                marked = true;
            });
        // The counters count every message themselves, here as they would, from the same event after the view.
        EventSubscription counted =
            m_h.stream.sse->getEventStream(u"NEW_MESSAGE"_qs).listen([&counts](const porlu::api::Json &event) {
                counts.handleNewMessage(event);
            });
        const QByteArray message = sendingMessageJson(20, 100);
        m_h.pushEvent("NEW_MESSAGE", message);
        m_h.pushEvent("TEST_MARKER", "{}");
        QTRY_VERIFY(marked);
        QTRY_COMPARE(m_h.requests("/chat/sessions/42_100/read").size(), 1);
        // The mark names the newest message, and so covers the older ones with it.
        QCOMPARE(m_h.requests("/chat/sessions/42_100/read").first().query, QByteArray("messageId=20"));
        QTRY_COMPARE(counts.getSessionUnreadCount(u"42_100"_qs), 0);
        QCOMPARE(view->messages().size(), 3);
        QCOMPARE(toast(), QString());

        // A burst: no notice, one read mark at a time, nothing left unread.
        marked = false;
        for (qint64 id = 21; id <= 25; ++id)
            m_h.pushEvent("NEW_MESSAGE", sendingMessageJson(id, 100));
        m_h.pushEvent("TEST_MARKER", "{}");
        QTRY_VERIFY(marked);
        // Waits for the mark the server has accepted to reach the last message, since the requests
        // behind it follow one another.
        QTRY_COMPARE(view->chatSession()->userReadMessageId.value_or(0), qint64(25));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // One mark was for message 20. While the burst comes in, at most one is on its way and the
        // rest wait, so a single further one can cover them: 20, 21 and 25, for example, make
        // three requests for six messages.
        QVERIFY(m_h.requests("/chat/sessions/42_100/read").size() <= 3);
        QCOMPARE(m_h.requests("/chat/sessions/42_100/read").last().query, QByteArray("messageId=25"));
        QCOMPARE(counts.getSessionUnreadCount(u"42_100"_qs), 0);
        QCOMPARE(counts.totalUnreadCount(), 0);
        QCOMPARE(toast(), QString());

        m_page.reset();
        // Closing gives up the registration. Otherwise later messages of this conversation would
        // be taken for read with nobody looking at them.
        QCOMPARE(counts.currentActiveSession(), std::optional<QString>());
    }

    // A conversation that closes while the counters still hold what arrived in it leaves nothing unread: closing
    // marks it read.
    void closingLeavesNothingUnread()
    {
        auto &counts = m_h.locator().get<ChatUnreadStateManager>();
        ChatView *view = open(true);
        QVERIFY(view);
        // Another conversation holds the screen, so this one counts what arrives.
        counts.setCurrentActiveSession(u"42_999"_qs);
        bool marked = false;
        EventSubscription marker =
            m_h.stream.sse->getEventStream(u"TEST_MARKER"_qs).listen([&marked](const porlu::api::Json &) {
                marked = true;
            });
        m_h.pushEvent("NEW_MESSAGE", sendingMessageJson(20, 100));
        m_h.pushEvent("TEST_MARKER", "{}");
        QTRY_VERIFY(marked);
        QVERIFY(counts.getSessionUnreadCount(u"42_100"_qs) > 0);
        m_page.reset();
        // Checked without waiting: the closing clears the counters itself and does not wait for
        // the server. The request that tells the server follows, hence the retry below.
        QCOMPARE(counts.getSessionUnreadCount(u"42_100"_qs), 0);
        QCOMPARE(counts.totalUnreadCount(), 0);
        QTRY_COMPARE(m_h.requests("/chat/sessions/42_100/read").size(), 1);
        // The conversation that holds the screen keeps its registration.
        QCOMPARE(counts.currentActiveSession(), std::optional<QString>(u"42_999"_qs));
    }

    // The notice names the sender, never the user's own name that a session seen from the other side carries.
    void theNoticeNamesTheSender_data()
    {
        // The user here is "ming". A session that gives this name for its partner is one seen from
        // the other side, and the name is then replaced: by the word for a chat partner when the
        // page was opened for a user, else by the one for an unknown user, which also serves when
        // there is no name.
        QTest::addColumn<QString>("partnerName");
        QTest::addColumn<bool>("newChat");
        QTest::addColumn<QString>("shown");
        const auto &l = chatViewSendingL10n::catalogue();
        QTest::newRow("named, existing") << u"Lamp Shop"_qs << false << u"Lamp Shop"_qs;
        QTest::newRow("named, opened for the user") << u"Lamp Shop"_qs << true << u"Lamp Shop"_qs;
        QTest::newRow("own name, opened for the user") << u"ming"_qs << true << l.chatPartner();
        QTest::newRow("own name, existing") << u"ming"_qs << false << l.unknownUser();
        QTest::newRow("no name") << QString() << false << l.unknownUser();
    }
    void theNoticeNamesTheSender()
    {
        QFETCH(QString, partnerName);
        QFETCH(bool, newChat);
        QFETCH(QString, shown);
        porlu::api::ChatSession session;
        // For the row without a name the field stays unset and is not set to an empty string.
        if (!partnerName.isEmpty())
            session.partnerName = partnerName;
        porlu::api::User me;
        me.id = 42;
        me.username = u"ming"_qs;
        session.currentUser = me;
        QCOMPARE(chatNoticeSender(session, newChat), shown);
    }

    // One notice per conversation at a time: a second message of the same conversation leaves the notice shown.
    void oneNoticePerConversation()
    {
        // The notice needs only a widget to show itself on, so no conversation is opened and the
        // message is handed over directly.
        QWidget host;
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        Logger &log = LoggerConfig::getLogger(u"test"_qs);
        porlu::api::ChatSession session;
        session.partnerName = u"mumu"_qs;
        // The result of fromJson() is taken without a check, as the JSON comes from this file's
        // own builder and is complete.
        const auto message = [](qint64 id, const QByteArray &sessionId) {
            return *porlu::api::ChatMessage::fromJson(
                porlu::api::parseJson(sendingMessageJson(id, 100, sessionId).toStdString()));
        };
        showChatMessageSnackBar(session, &host, false, log, message(30, "42_100"), {}, nullptr);
        AppToastWidget *first = AppToast::current(&host);
        QVERIFY(first);
        // The same conversation again, with another id and text. The first notice stays and goes
        // on showing m30; the second message neither replaces it nor changes its words.
        showChatMessageSnackBar(session, &host, false, log, message(31, "42_100"), {}, nullptr);
        QCOMPARE(AppToast::current(&host), first);
        QVERIFY(first->message().contains(u"m30"_qs));
        // Another conversation's message has its own notice.
        showChatMessageSnackBar(session, &host, false, log, message(32, "42_300"), {}, nullptr);
        QVERIFY(AppToast::current(&host) != first);
        QVERIFY(AppToast::current(&host)->message().contains(u"m32"_qs));
    }

    // A request that fails on its own (a typing notice, the read mark of closing) ends where it was sent: one line
    // in the log, nothing for the uncaught-error handler, no words on screen.
    void aFailingBackgroundRequestEndsInOneLogLine_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("silent"); // the server holds its answer past the answer limit
        QTest::addColumn<QString>("line");
        QTest::newRow("typing start refused") << QByteArray("POST") << QByteArray("/chat/typing/start") << false
                                              << u"Typing start notice failed: ApiException 500"_qs;
        // An unanswered request also ends as an ApiException here, with the code 400 the client
        // gives it. No server ever sent that status.
        QTest::newRow("typing start unanswered") << QByteArray("POST") << QByteArray("/chat/typing/start") << true
                                                 << u"Typing start notice failed: ApiException 400"_qs;
        QTest::newRow("read mark of closing refused") << QByteArray("PUT") << QByteArray("/chat/sessions/42_100/read")
                                                      << false << u"Read mark on close failed: ApiException 500"_qs;
    }
    void aFailingBackgroundRequestEndsInOneLogLine()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(bool, silent);
        QFETCH(QString, line);
        QStringList reported;
        // Collects whatever reaches the handler of last resort. The list must stay empty: a failed
        // background request is caught where it was started.
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &context) { reported << context; });
        LoggerConfig::configure();
        porlu::api::ApiClient &client = porlu::api::ApiClient::defaultApiClient();
        const porlu::api::AnswerLimits limits = client.answerLimits();
        const auto restoreLimits = qScopeGuard([&client, limits] { client.setAnswerLimits(limits); });
        // The method tells the two kinds of row apart: the PUT is the read mark, sent by closing
        // the page, and the POST is the typing notice, sent by a key.
        const bool onClose = method == "PUT";
        // Closing, the partner's newest message is still unread: the server refused the view's own read mark.
        ChatView *view = onClose ? open(false, sendingSession(sendingMessageJson(20, 100)), 500) : open();
        QVERIFY(view);
        // Waits for the mark sent on opening, and the barrier then lets its refusal come back. Its
        // log line must be out of the way before the capture starts.
        QTRY_COMPARE(m_h.requests("/chat/sessions/42_100/read").size(), onClose ? 1 : 0);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        if (silent) {
            // Shortened only after the view has loaded, so the limit strikes the typing notice
            // alone.
            client.setAnswerLimits({.read = limits.read, .write = std::chrono::milliseconds(300)});
            m_h.server.on(method, path, sendingReply("{}", 200, true));
        } else {
            m_h.server.onJson(method, path, R"({"message":"down"})", 500);
        }
        // Starts right before the action, so lines logged while the view opened are not counted.
        porlu::test::LogCapture log;
        if (onClose) {
            m_page.reset();
        } else {
            QLineEdit *field = view->inputBar()->field();
            field->setFocus();
            QTest::keyClick(field, 'a');
        }
        QTRY_VERIFY(log.contains(line));
        // A second report of the same failure might come a little later than the first. The
        // barrier gives it time before the lines are taken.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        const QStringList lines = log.take();
        // Counts every line that reports a failure, whatever its wording, so one failure logged in
        // two places is noticed.
        QCOMPARE(lines.filter(u" failed: "_qs).size(), 1);
        for (const QString &each : lines) {
            QVERIFY2(!each.contains(u"Uncaught error"_qs), qPrintable(each));
            // The exception's text can run over several lines. The line under test must have been
            // brought down to one.
            if (each.contains(line))
                QVERIFY2(!each.contains(u'\n'), qPrintable(each));
        }
        QVERIFY(reported.isEmpty());
        // After the closing row there is no page left on which to look for a toast.
        if (m_page)
            QCOMPARE(toast(), QString());
        QVERIFY(m_h.presenter.errors.isEmpty());
    }

    void previewRouting_data()
    {
        // The type may be a MIME type or a bare ending, and the two are not treated alike:
        // image/png is shown as a picture while jpg only gets the info dialog, and txt gets the
        // text preview while text/plain does not. XLSX shows that letter case does not matter.
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<int>("kind");
        QTest::newRow("image MIME") << u"image/png"_qs << int(ChatFilePreviewKind::image);
        QTest::newRow("bare jpg") << u"jpg"_qs << int(ChatFilePreviewKind::info);
        QTest::newRow("pdf") << u"application/pdf"_qs << int(ChatFilePreviewKind::systemApp);
        QTest::newRow("Word, Office Open XML")
            << u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_qs
            << int(ChatFilePreviewKind::systemApp);
        QTest::newRow("xlsx") << u"XLSX"_qs << int(ChatFilePreviewKind::systemApp);
        QTest::newRow("txt") << u"txt"_qs << int(ChatFilePreviewKind::text);
        QTest::newRow("text/plain") << u"text/plain"_qs << int(ChatFilePreviewKind::info);
        QTest::newRow("mp3") << u"audio/mp3"_qs << int(ChatFilePreviewKind::audio);
        QTest::newRow("flac") << u"flac"_qs << int(ChatFilePreviewKind::audio);
        QTest::newRow("mp4") << u"video/mp4"_qs << int(ChatFilePreviewKind::video);
        QTest::newRow("mov") << u"mov"_qs << int(ChatFilePreviewKind::video);
        QTest::newRow("zip") << u"application/zip"_qs << int(ChatFilePreviewKind::info);
    }
    void previewRouting()
    {
        QFETCH(QString, fileType);
        QFETCH(int, kind);
        QCOMPARE(int(chatFilePreviewKindOf(fileType)), kind);
    }

    // The preview of a file card leads where its type says: the dialogs, the text preview or the system.
    void thePreviewDialogs_data()
    {
        // The dialog column holds the dialog's object name. The test adds "Close" to it to find
        // the button, so a renamed dialog needs its button renamed too.
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("title");
        const auto &l = chatViewSendingL10n::catalogue();
        QTest::newRow("info") << u"zip"_qs << u"chatFileInfoDialog"_qs << l.fileInfo() + u": f.bin"_qs;
        QTest::newRow("video") << u"mp4"_qs << u"chatVideoDialog"_qs << l.videoFile() + u": f.bin"_qs;
        QTest::newRow("audio") << u"wav"_qs << u"chatAudioDialog"_qs << l.audioFile() + u": f.bin"_qs;
        QTest::newRow("text") << u"txt"_qs << u"chatTextFileDialog"_qs << l.textFile() + u": f.bin"_qs;
    }
    void thePreviewDialogs()
    {
        QFETCH(QString, fileType);
        QFETCH(QString, dialog);
        QFETCH(QString, title);
        m_h.server.on("GET", "/files/f.bin", sendingReply("hello"));
        QWidget window;
        window.resize(600, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FileMessageData file{u"f.bin"_qs, m_h.server.baseUrl() + u"/files/f.bin"_qs, u"1"_qs, 1536, fileType, {}};
        chatPreviewFile(ChatFileActionContext{&window, nullptr, &m_launcher, m_textFiles.get()}, file);
        // Found without waiting, as the dialog is there when the call returns, even for the text
        // whose content is still being fetched.
        QDialog *shown = window.findChild<QDialog *>(dialog);
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), title);
        QVERIFY(m_launcher.opened.isEmpty());
        // The info dialog shows the type in capitals: zip becomes ZIP.
        if (dialog == u"chatFileInfoDialog")
            QCOMPARE(shown->findChild<QLabel *>(u"chatFileInfoType"_qs)->text(),
                     chatViewSendingL10n::catalogue().type() + u": ZIP"_qs);
        // Calls the button's click slot by name, which works wherever the button lies in the
        // dialog.
        QMetaObject::invokeMethod(shown->findChild<QPushButton *>(dialog + u"Close"_qs), "click");
        // A closed dialog may be deleted or merely hidden, and both count as gone.
        QTRY_VERIFY(!window.findChild<QDialog *>(dialog) || !window.findChild<QDialog *>(dialog)->isVisible());
    }

    // The text preview: whole up to 1 MiB, cut one byte later; a failure, however long its page, is kept like a
    // text; a silent server hits the limit; an address that is not the web's is never fetched.
    void theTextPreview_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("lines");
        QTest::newRow("exactly 1 MiB") << QByteArray("/files/a.txt") << 200 << 1024 * 1024 << false << true;
        QTest::newRow("one byte over") << QByteArray("/files/b.txt") << 200 << 1024 * 1024 + 1 << false << true;
        QTest::newRow("one long line") << QByteArray("/files/e.txt") << 200 << 1024 * 1024 << false << false;
        QTest::newRow("not found") << QByteArray("/files/c.txt") << 404 << 0 << false << true;
        // An error page longer than the limit is a failure, not the file's text.
        QTest::newRow("a long error page") << QByteArray("/files/f.txt") << 502 << 1024 * 1024 + 64 << false << true;
        QTest::newRow("silent") << QByteArray("/files/d.txt") << 200 << 10 << true << true;
    }
    void theTextPreview()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(int, size);
        QFETCH(bool, held);
        QFETCH(bool, lines);
        QByteArray body(size, 'a');
        // Lines of a text file.
        for (qsizetype at = 79; lines && at < body.size(); at += 80)
            body[at] = '\n';
        // Three bytes are exchanged for three, so the body keeps its exact size, which the rows at
        // the limit depend on. The character only reads right if the text is decoded as UTF-8.
        if (size > 3)
            body.replace(0, 3, "\xE6\xB8\xAC"); // one character in UTF-8
        CannedReply reply = sendingReply(body, status, held);
        reply.contentType = "text/plain; charset=utf-8";
        m_h.server.on("GET", path, reply);
        // The shorter limit is for the silent server only; the large bodies keep the real one.
        m_textFiles->setTimeoutMs(held ? 300 : ChatTextFileContent::kTimeoutMs);
        QWidget window;
        window.resize(600, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString address = m_h.server.baseUrl() + QString::fromLatin1(path);
        const FileMessageData file{u"notes.txt"_qs, address, {}, size, u"txt"_qs, {}};
        chatShowTextFileContent(&window, m_textFiles.get(), file);
        auto *dialog = window.findChild<QDialog *>(u"chatTextFileDialog"_qs);
        QVERIFY(dialog);
        auto *stack = dialog->findChild<QStackedWidget *>(u"chatTextFileStack"_qs);
        // The stack's pages, as the checks below show, are 0 while loading, 1 for a failure and 2
        // for the text. It has to start at 0, as the answer cannot have come before the event loop
        // runs.
        QCOMPARE(stack->currentIndex(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(stack->currentIndex() != 0, 10000);
        const auto requests = m_h.requests(path);
        QCOMPARE(requests.size(), 1);
        // The address comes out of a message and may lead to any host, so the user's credentials
        // must not go along with the request.
        QVERIFY(requests.first().header("Authorization").isEmpty());
        const QString failure = dialog->findChild<QLabel *>(u"chatTextFileFailure"_qs)->text();
        const QString text = dialog->findChild<QPlainTextEdit *>(u"chatTextFileText"_qs)->toPlainText();
        if (held) {
            QCOMPARE(stack->currentIndex(), 1);
            QVERIFY(failure.startsWith(chatViewSendingL10n::catalogue().loadFailed() + u": "_qs));
            QVERIFY(failure.contains(u"timed out"_qs));
            m_h.server.releaseHeldReplies();
        } else if (status != 200) {
            QCOMPARE(stack->currentIndex(), 1);
            QVERIFY2(failure.contains(u"HTTP %1"_qs.arg(status)), qPrintable(failure));
            // The long error page has more than 1 MiB of text, and none of it may appear as the
            // file's content.
            QVERIFY(text.isEmpty());
            QVERIFY(failure.contains(address));
        } else {
            QCOMPARE(stack->currentIndex(), 2);
            QVERIFY(text.startsWith(u"測"_qs));
            // Text with line breaks is wrapped at the dialog's width. A single line of 1 MiB is
            // not, as breaking it up would be a heavy layout for the editor.
            QCOMPARE(dialog->findChild<QPlainTextEdit *>(u"chatTextFileText"_qs)->lineWrapMode(),
                     lines ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            // The limit counts bytes, not characters. At 1 MiB the text is whole and carries no
            // mark; at one byte more the last byte goes and the mark is added.
            const QString whole = QString::fromUtf8(body.left(1024 * 1024));
            if (size > 1024 * 1024)
                QCOMPARE(text, whole + u"\n\n[truncated, file > 1MB]"_qs);
            else
                QCOMPARE(text, whole);
        }
        // Shown again from the cache, without a request.
        dialog->close();
        chatShowTextFileContent(&window, m_textFiles.get(), file);
        // The first dialog may still be among the window's children after it was closed, so the
        // search takes the last one, the newest.
        QTRY_VERIFY(!window.findChildren<QDialog *>(u"chatTextFileDialog"_qs).isEmpty());
        auto *again = window.findChildren<QDialog *>(u"chatTextFileDialog"_qs).last();
        QCOMPARE(again->findChild<QStackedWidget *>(u"chatTextFileStack"_qs)->currentIndex(), stack->currentIndex());
        // Still the one request, in the failing rows too: a failure is kept and shown again and is
        // not tried anew.
        QCOMPARE(m_h.requests(path).size(), 1);
    }

    void theTextPreviewReadsNoLocalFile_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << u"file:///etc/hostname"_qs;
        QTest::newRow("qrc") << u"qrc:/sandbox/seed/accounts.json"_qs;
        QTest::newRow("no address") << u"not an address"_qs;
    }
    void theTextPreviewReadsNoLocalFile()
    {
        QFETCH(QString, address);
        // The refusal is there at once: the value is already finished when the call returns,
        // without a loading phase.
        const ChatTextFileContent::Value &value = m_textFiles->valueOf(address);
        QVERIFY(!value.loading);
        QVERIFY(value.failure);
        QVERIFY(value.text.isEmpty());
        // No view is opened in this test, so the server must not have seen any request at all.
        QVERIFY(m_h.server.requests().isEmpty());
    }

    void openingWithTheSystem_data()
    {
        // Only http and https addresses are handed to the system. An address from a message could
        // otherwise start a local program or another application's link handler.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << u"http://cdn.example/a.pdf"_qs << true;
        QTest::newRow("https") << u"https://cdn.example/a.pdf"_qs << true;
        QTest::newRow("file") << u"file:///usr/bin/xterm"_qs << false;
        QTest::newRow("tg") << u"tg://resolve?domain=x"_qs << false;
        QTest::newRow("no address") << u"::"_qs << false;
    }
    void openingWithTheSystem()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QWidget window;
        window.resize(600, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        chatOpenFileWithSystemApp(&window, &m_launcher, address, u"a.pdf"_qs);
        const auto &l = chatViewSendingL10n::catalogue();
        if (opens) {
            // Exactly one address, and the same as given.
            QCOMPARE(m_launcher.opened, QList<QUrl>{QUrl(address)});
            QCOMPARE(porlu::test::toastShown(&window), l.openingWithSystemApp() + u": a.pdf"_qs);
        } else {
            QVERIFY(m_launcher.opened.isEmpty());
            QCOMPARE(porlu::test::toastShown(&window), l.cannotOpen() + u": a.pdf"_qs);
        }
    }

    void downloadAndShareOnlyAnnounce()
    {
        ChatView *view = open();
        QVERIFY(view);
        const FileMessageData file{u"warranty.pdf"_qs, u"https://cdn.example/w.pdf"_qs, {}, 10, u"pdf"_qs, {}};
        // Nothing is fetched or opened: both actions only show their notice, and the launcher's
        // empty list at the end confirms it.
        chatDownloadFile(view, file);
        QCOMPARE(toast(), chatViewSendingL10n::catalogue().startDownload() + u": warranty.pdf"_qs);
        chatShareFile(view);
        QCOMPARE(toast(), chatViewSendingL10n::catalogue().shareFile());
        QVERIFY(m_launcher.opened.isEmpty());
    }

    // A click on a file card opens the preview its type calls for.
    void aFileCardOpensItsPreview()
    {
        // The URL in the message is the fake server's, so the preview can really fetch the text.
        // The reply must be there before the click that asks for it.
        m_h.server.on("GET", "/files/care-guide.txt", sendingReply("保養 care"));
        const QString url = m_h.server.baseUrl() + u"/files/care-guide.txt"_qs;
        ChatView *view = open(false, sendingSession(sendingMessageJson(
                                         12, 100, "42_100", fileMessageContent(u"care-guide.txt"_qs, url, u"txt"_qs))));
        QVERIFY(view);
        QWidget *card = nullptr;
        // The search is repeated inside the macro at each try, since the card may not have been
        // built yet when the view has finished loading.
        QTRY_VERIFY((card = view->findChild<QWidget *>(u"chatFileCard_12"_qs)) && card->isVisible());
        // Near the card's upper left corner, away from the download button, which has its own
        // action.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_page->findChild<QDialog *>(u"chatTextFileDialog"_qs)));
        QTRY_COMPARE(dialog->findChild<QPlainTextEdit *>(u"chatTextFileText"_qs)->toPlainText(), u"保養 care"_qs);
        // The download button only announces itself.
        QTest::mouseClick(card->findChild<QPushButton *>(u"chatFileDownload"_qs), Qt::LeftButton);
        QCOMPARE(toast(), chatViewSendingL10n::catalogue().startDownload() + u": care-guide.txt"_qs);
        // The button keeps its click to itself. If the click went on to the card, a second preview
        // would have opened.
        QCOMPARE(m_page->findChildren<QDialog *>(u"chatTextFileDialog"_qs).size(), 1);
    }

    // The assistant's banner and a file card, drawn into the build tree.
    void theViewRenders()
    {
        m_h.server.onJson("GET", "/chat/sessions/receiver/0", "");
        m_h.server.onJson("POST", kSendPath, R"({"autoReplySource":"FALLBACK","pendingQuestionRecorded":true})");
        ChatView *view = openAssistant();
        QVERIFY(view);
        // The conversation is the one open, so no notice covers the picture.
        m_h.locator().get<ChatUnreadStateManager>().setCurrentActiveSession(u"0_42"_qs);
        porlu::api::Json file = porlu::api::parseJson(
            sendingMessageJson(
                3, 0, "0_42",
                fileMessageContent(u"care-guide.txt"_qs, u"https://cdn.example/care-guide.txt"_qs, u"txt"_qs))
                .toStdString());
        file["receiverId"] = 42;
        // Handed straight to the view, because this page is opened without a stream that could
        // deliver it.
        view->handleNewMessageEvent(file);
        typeAndSend(view, u"I need a person"_qs);
        QTRY_VERIFY(view->smartSupportNotice().has_value());
        QTRY_VERIFY(!view->isSending());
        QVERIFY(view->smartSupportBanner()->isVisible());
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        // Checks only that the picture can be written. Nothing compares it with an earlier one, so
        // how it looks is for a person to judge.
        QVERIFY(m_page->grab().toImage().save(
            porlu::test::outputPath(u"renders/chat_view_support_banner_and_file.png"_qs)));
    }
};

// Makes the QApplication that widgets need and runs the private slots as tests. The moc file is
// included below because the class with Q_OBJECT stands in a source file and not in a header.
QTEST_MAIN(ChatViewSendingTest)
#include "tst_chat_view_sending.moc"
