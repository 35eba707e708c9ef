// The administrators' chat with real widgets offscreen against the fake marketplace server and its event
// stream: the client filter and its empty texts, the search bodies, the prefetch of the first ten rows (counted at
// the server), reordering as conversations arrive, the preview and avatar rules, "NEW_MESSAGE" frames refetching
// only their member (a burst at most twice), the unread badge from the manager, a failed prefetch left alone on
// redraw, a selection that waits for its prefetch, the phone layout, the embedded conversation, and renders.
#include "admin_test_support.h"
#include "api_barrier.h"
#include "sse_test_support.h"

#include "app_localizations.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/members/admin_message_page.h"
#include "features/admin/members/chat_widgets.h"

#include "core/services/chat/chat_conversation_views.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api/chat_api.h"
#include "porlu/api/json.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;
using porlu::test::CannedReply;

namespace {

// The administrator's side of the conversations: the `userId` of `chatSessionFor`, the receiver of
// `pushNewMessage`, and one half of the ids `chatSessionIdFor` builds.
constexpr qint64 kAdmin = AdminHarness::kAdminId;

QByteArray chatMemberJson(qint64 id, const QByteArray &username, int createdDay,
                          const QByteArray &emailOrNull = QByteArray(), const QByteArray &avatar = QByteArray())
{
    const QByteArray email = emailOrNull.isNull() ? "\"" + username + "@example.com\"" : emailOrNull;
    // A null avatar leaves the key out altogether instead of sending an empty string. The day is
    // padded to two digits, 3 giving "2026-01-03", because the timestamp has to be a valid ISO
    // date.
    return "{\"id\":" + QByteArray::number(id) + ",\"username\":\"" + username + "\",\"email\":" + email
           + (avatar.isNull() ? QByteArray() : ",\"avatar\":\"" + avatar + "\"")
           + ",\"role\":\"USER\",\"status\":\"ACTIVE\",\"createdAt\":\"2026-01-"
           + QByteArray::number(createdDay).rightJustified(2, '0')
           + "T08:00:00Z\",\"updatedAt\":\"2026-01-01T08:00:00Z\"}";
}

// The total equals the number of members given, so the page is told that there is nothing beyond
// this answer. An empty list gives "content":[] with a total of 0.
QByteArray chatMemberPage(const QList<QByteArray> &members)
{
    return "{\"content\":[" + members.join(',') + "],\"totalElements\":" + QByteArray::number(members.size()) + "}";
}

// The smaller id comes first, so the result does not depend on which side asks. Replies and pushed
// frames both build their ids here; that match is what lets a frame find the conversation a row
// holds.
QString chatSessionIdFor(qint64 member)
{
    return u"%1_%2"_qs.arg(qMin(member, kAdmin)).arg(qMax(member, kAdmin));
}

// The conversation with a member whose latest message came on that day of February.
QByteArray chatSessionFor(qint64 member, int day, const QByteArray &content = "hello", qint64 unread = 0)
{
    // The administrator is `userId`, so `unread` goes into `userUnreadCount`, the count the badge
    // shows. There is no `userReadMessageId`, which keeps the "Me: " prefix out of the previews.
    // `content` is spliced in unescaped and must be valid inside a JSON string. Day 5 gives
    // "2026-02-05T08:00:00Z", and a later day ranks the row higher.
    return "{\"id\":\"" + chatSessionIdFor(member).toUtf8() + "\",\"userId\":" + QByteArray::number(kAdmin)
           + ",\"partnerId\":" + QByteArray::number(member) + ",\"userUnreadCount\":" + QByteArray::number(unread)
           + ",\"partnerUnreadCount\":0,\"pinned\":false,\"latestMessageId\":9,\"latestMessageContent\":\"" + content
           + "\",\"latestMessageTime\":\"2026-02-" + QByteArray::number(day).rightJustified(2, '0')
           + "T08:00:00Z\",\"createdAt\":\"2026-01-01T00:00:00Z\",\"updatedAt\":\"2026-01-01T00:00:00Z\"}";
}

// `fetchedMembers` cuts the id back out of this path by its fixed length, so a change to the
// prefix has to be made there too.
QByteArray receiverPath(qint64 member)
{
    return "/chat/sessions/receiver/" + QByteArray::number(member);
}

// Builds a conversation without a server or page, for the preview rules. `extra` goes in just
// before the closing brace, so it is either empty or starts with a comma. With it empty the record
// has no latest message at all.
api::ChatSession sessionRecord(const QByteArray &extra)
{
    const QByteArray json = "{\"id\":\"1_2\",\"userId\":1,\"partnerId\":2,\"userUnreadCount\":0,"
                            "\"partnerUnreadCount\":0,\"pinned\":false,\"createdAt\":\"2026-01-01T00:00:00Z\","
                            "\"updatedAt\":\"2026-01-01T00:00:00Z\""
                            + extra + "}";
    return *api::ChatSession::fromJson(api::parseJson(json));
}

api::AdminMemberResponse memberRecord(const QByteArray &json)
{
    return *api::AdminMemberResponse::fromJson(api::parseJson(json));
}

// A held reply stays with the server until `releaseHeldReplies()`, which lets a test look at the
// page while a fetch is still under way. The request itself already counts in `fetchesOf`.
CannedReply adminChatPageJsonReply(QByteArray body, bool held = false)
{
    CannedReply reply;
    reply.body = std::move(body);
    reply.held = held;
    return reply;
}

// Sends a real mouse press and release to the middle of the widget, so the page reacts through its
// own handlers. The widget must exist already, which is why tests first wait for a row to appear.
void adminChatPageClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// Each test registers the server's answers, opens a page, and then compares what the page shows
// with what the server was asked. The order matters: the page loads by itself once opened, so its
// answers have to be in place before `open()`. To prove that nothing was sent, a test crosses the
// API barrier first and counts the requests afterwards.
class AdminChatPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Built by `openStream()` and released in `cleanup()` after the page, which holds a plain
    // pointer to its client.
    porlu::test::TestStream m_stream;
    std::unique_ptr<AdminMessagePage> m_page;
    // Lent to `AppToast` by address in the one test that needs a toast to stay; `cleanup()` takes
    // it back.
    core::ManualKitClock m_toastClock;
    // Empty means the page does not know who is signed in, and then it treats the administrator's
    // row like the others. The page reads it through a callback, and a test sets it before
    // `open()`.
    std::optional<qint64> m_signedIn;

    // The stream pointer is taken at the moment of this call, so a test that pushes frames must
    // run `openStream()` before `open()`. Without `withConversations` the view factory is null and
    // the chat side has no embedded conversation to show.
    AdminMessageServices services(bool withConversations = false)
    {
        return AdminMessageServices{
            .members = m_h.locator().get<api::AdminMembersApi>(),
            .chat = m_h.locator().get<api::ChatApi>(),
            .events = m_stream.sse.get(),
            .unread = &m_h.locator().get<core::ChatUnreadStateManager>(),
            .conversations = withConversations ? m_h.locator().tryGet<core::IChatConversationViews>() : nullptr,
            .router = &m_h.router(),
            .signedInMemberId = [this] { return m_signedIn; },
        };
    }
    // The fixture owns the page and the returned pointer is borrowed; a second call replaces the
    // first page. The default width gives the desktop layout, 900 the tablet and 600 the phone.
    AdminMessagePage *open(int width = 1280, bool withConversations = false)
    {
        // A new `AdminPageState` for every page keeps pagination and the loading flag of one test
        // from reaching the next.
        m_page = std::make_unique<AdminMessagePage>(services(withConversations), nullptr,
                                                    std::make_shared<AdminPageState>());
        m_page->resize(width, 800);
        m_page->show();
        return m_page.get();
    }
    // Answers false when the connection fails, so callers wrap it in QVERIFY. The stream's reply
    // has to be registered before the client connects.
    bool openStream()
    {
        m_h.server.on("GET", porlu::test::kStreamPath, porlu::test::openStreamReply());
        m_stream.build(m_h.server, porlu::test::streamTiming(2000, 1000, 60000));
        if (!porlu::test::runTask(m_stream.sse->connect(u"7"_qs)).ok())
            return false;
        // A connected client is not enough: the server must hold its end of the stream as well, or
        // a frame pushed straight afterwards would have nowhere to go.
        return m_h.server.waitForStream();
    }
    // Only `sessionId` ties the frame to a row. The sender is 5 in every frame, yet a frame
    // carrying the session id of member 2 makes the page refetch member 2. `id` merely tells the
    // frames of a burst apart.
    void pushNewMessage(const QString &sessionId, qint64 id = 77)
    {
        m_h.server.pushToAllStreams(
            http::eventFrame("NEW_MESSAGE", "{\"id\":" + QByteArray::number(id) + ",\"senderId\":5,\"receiverId\":"
                                                + QByteArray::number(kAdmin) + ",\"sessionId\":\"" + sessionId.toUtf8()
                                                + "\",\"content\":\"new\"}"));
    }
    // Counts requests received, not answers given, so a held fetch is included. Expected values
    // therefore add up from the first load: 2 means the prefetch and one more.
    int fetchesOf(qint64 member) const { return int(porlu::test::requestsTo(m_h.server, receiverPath(member)).size()); }
    // Ids come in the order the requests arrived, and a member fetched twice appears twice.
    // Concurrent fetches may arrive in another order than the rows, so a test that compares the
    // ids sorts them first.
    QList<qint64> fetchedMembers() const
    {
        QList<qint64> members;
        for (const auto &request : m_h.server.requests()) {
            // The prefix "/chat/sessions/receiver/" is 24 characters long, so what follows is the
            // id: "/chat/sessions/receiver/103" gives 103.
            if (request.path.startsWith("/chat/sessions/receiver/"))
                members.append(request.path.mid(24).toLongLong());
        }
        return members;
    }
    int searches() const { return int(porlu::test::requestsTo(m_h.server, "/admin/members/search").size()); }
    // The body of the newest search, or a null Json when there has been none.
    Json lastSearch() const
    {
        const auto found = porlu::test::requestsTo(m_h.server, "/admin/members/search");
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }
    // Top row first, after filtering and sorting, so this is where tests check the order the user
    // sees.
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const auto &member : m_page->listView()->shownMembers())
            ids.append(member.id);
        return ids;
    }
    // Members 101.. registered on successive days, the later ones newer; each conversation answered unless
    // `answered` is false.
    void serveMembers(int count, bool answered = true)
    {
        // For 15 members, number 101 registers on 1 January and has a message of 1 February, and
        // number 115 on 15 January with a message of 15 February. Both orders thus agree: the
        // highest id is the newest.
        QList<QByteArray> members;
        for (int i = 0; i < count; ++i) {
            // The remainder keeps days within 1 to 28, valid in January and in February. From the
            // 29th member on the days repeat, so an exact order can be expected for at most 28
            // members.
            const qint64 id = 101 + i;
            members.append(chatMemberJson(id, "member" + QByteArray::number(id), 1 + i % 28));
            if (answered)
                m_h.server.onJson("GET", receiverPath(id), chatSessionFor(id, 1 + i % 28));
        }
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage(members));
    }
    // Replaces what the field held, then types key by key, so the filter also runs on the partial
    // text: "zzz" passes through "z" and "zz". An empty text just clears the field.
    void typeSearch(const QString &text)
    {
        QLineEdit *edit = m_page->searchField()->lineEdit();
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

private Q_SLOTS:
    // Runs once for the whole class, while `init()` and `cleanup()` surround every test and every
    // data row.
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init()
    {
        QVERIFY(m_h.start());
        core::ErrorDisplayHelper::clearRecentMessages();
        m_signedIn.reset();
    }
    // The page goes first because it uses the stream, the clock and the harness's services by
    // reference. The server stops last, after its stream client is gone. Qt Test runs this after a
    // failed test too, so the next one starts afresh.
    void cleanup()
    {
        m_page.reset();
        core::AppToast::setClock(nullptr);
        m_stream.release();
        m_h.stop();
    }

    void theListFiltersOnNameAndEmail_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::addColumn<QString>("emptyText");
        QTest::newRow("capitals match a small name") << u"MING"_qs << QList<qint64>{1} << QString();
        QTest::newRow("part of an e-mail") << u"shop.tw"_qs << QList<qint64>{2} << QString();
        QTest::newRow("no e-mail: the name alone") << u"lee"_qs << QList<qint64>{3} << QString();
        // Each member matches by a different route: "ming" has no e in the name and matches on the
        // address, chen matches on both, and lee on the name alone.
        QTest::newRow("common to all") << u"e"_qs << QList<qint64>{1, 2, 3} << QString();
        QTest::newRow("nothing matches") << u"zzz"_qs << QList<qint64>{} << u"未找到匹配的用戶"_qs;
    }
    void theListFiltersOnNameAndEmail()
    {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, shown);
        QFETCH(QString, emptyText);
        m_h.server.onJson(
            "POST", "/admin/members/search",
            chatMemberPage({chatMemberJson(1, "ming", 3, "\"ming@example.com\""),
                            chatMemberJson(2, "chen", 2, "\"orders@shop.tw\""), chatMemberJson(3, "lee", 1, "null")}));
        open();
        QTRY_COMPARE(m_page->members().size(), 3);
        // Taken after the first load, so that the later comparison measures just what the typing
        // sent.
        const int asked = searches();
        typeSearch(search);
        QList<qint64> filtered;
        for (const auto &member : m_page->filteredMembers())
            filtered.append(member.id);
        // Sorted because this test is about which members match; their order is checked elsewhere.
        std::sort(filtered.begin(), filtered.end());
        QCOMPARE(filtered, shown);
        QCOMPARE(m_page->listView()->emptyText(), emptyText);
        // The title holds matches over members loaded: "MING" gives (1/3) and "zzz" gives (0/3).
        QCOMPARE(m_page->listTitle()->text(), u"用戶列表 (%1/3)"_qs.arg(shown.size()));
        // The filter is the client's own: nothing goes to the server.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(searches(), asked);
        // Clearing brings back all three from the list already held.
        adminChatPageClick(m_page->searchField()->clearButton());
        QCOMPARE(m_page->filteredMembers().size(), 3);
    }

    void anEmptyLoadAndAFailedOne()
    {
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage({}));
        open();
        // An empty server answer has its own text, distinct from the one for a filter that matches
        // nothing.
        QTRY_COMPARE(m_page->listView()->emptyText(), u"暫無用戶"_qs);
        // Registering the same path again replaces the earlier answer, so the refresh below finds
        // one member.
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage({chatMemberJson(1, "ming", 3)}));
        porlu::test::runTask(m_page->onRefresh());
        QCOMPARE(m_page->members().size(), 1);
        // A failed load keeps the list and says why.
        m_h.server.onJson("POST", "/admin/members/search", R"({"message":"down"})", 500);
        porlu::test::runTask(m_page->onRefresh());
        QCOMPARE(m_page->members().size(), 1);
        // Only the start of the message is compared, since the rest depends on how the error is
        // worded.
        core::AppToastWidget *toast = core::AppToast::current(m_page.get());
        QVERIFY(toast && toast->message().startsWith(u"加載用戶列表失敗: "_qs));
        // A failed load has to end the loading state as well, otherwise the page would appear busy
        // for good.
        QVERIFY(!m_page->pageState().isLoading());
    }

    void theSearchBodyCarriesOnlyTheFilters()
    {
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage({}));
        open();
        QTRY_COMPARE(searches(), 1);
        // Pages count from 1. A key that is absent and a key sent as null both read as null below,
        // so the check accepts either form and refuses an empty string.
        Json body = lastSearch();
        QCOMPARE(body["page"].get<int>(), 1);
        QCOMPARE(body["size"].get<int>(), 10);
        for (const char *key : {"startDate", "endDate", "status", "keyword", "sortBy", "sortDirection"})
            QVERIFY2(body[key].is_null(), key);
        auto *status = m_page->findChild<QueryComboField *>(u"adminChatQueryStatus"_qs);
        QVERIFY(status);
        // The entry is found by its data, the server's value, and not by the translated label or
        // its position.
        const int at = status->comboBox()->findData(QVariant::fromValue(u"BANNED"_qs));
        status->comboBox()->setCurrentIndex(at);
        // `setCurrentIndex` does not emit `activated`, which Qt keeps for a choice made by the
        // user, so the test emits it to reach the field's handler.
        Q_EMIT status->comboBox()->activated(at);
        // Moves to page 3 first, so that the page 1 expected below proves that a new search starts
        // over.
        m_page->pageState().updatePagination(3);
        adminChatPageClick(m_page->queryBar()->searchButton());
        QTRY_COMPARE(searches(), 2);
        body = lastSearch();
        QCOMPARE(body["status"].get<std::string>(), "BANNED");
        QCOMPARE(body["page"].get<int>(), 1);
        QVERIFY(body["keyword"].is_null() && body["sortBy"].is_null());
        // A refresh lists everybody; Clear forgets the status and searches.
        porlu::test::runTask(m_page->onRefresh());
        QVERIFY(lastSearch()["status"].is_null());
        adminChatPageClick(m_page->queryBar()->clearButton());
        // The fourth search: the first load, the search button, the refresh, and now Clear.
        QTRY_COMPARE(searches(), 4);
        QVERIFY(lastSearch()["status"].is_null());
        QVERIFY(!m_page->filters().status);
    }

    void theFirstTenFetchAndMoveUp()
    {
        serveMembers(15);
        open();
        // Ten of fifteen: the prefetch covers the first ten rows, and the barrier below shows that
        // no eleventh request was on its way.
        QTRY_COMPARE(m_page->sessions().size(), 10);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Newest registrations first: members 115 down to 106 were the first ten rows.
        QList<qint64> fetched = fetchedMembers();
        std::sort(fetched.begin(), fetched.end());
        QCOMPARE(fetched, (QList<qint64>{106, 107, 108, 109, 110, 111, 112, 113, 114, 115}));
        // Those with conversations lead, the latest message first; the rest follow, newest first.
        QCOMPARE(shownIds(),
                 (QList<qint64>{115, 114, 113, 112, 111, 110, 109, 108, 107, 106, 105, 104, 103, 102, 101}));
        // Member 103 sits in thirteenth place by registration, outside the prefetch, which makes
        // it a fair case for fetching on choice.
        QVERIFY(!m_page->sessions().contains(103));
        // A later row fetches when it is chosen.
        adminChatPageClick(m_page->listView()->row(103));
        QTRY_VERIFY(m_page->selectedMember() && m_page->selectedMember()->id == 103);
        // Exactly one, since nothing had fetched this row before the click.
        QCOMPARE(fetchesOf(103), 1);
        QCOMPARE(m_page->currentSession()->id, chatSessionIdFor(103));
        QVERIFY(m_page->listView()->row(103)->data().selected);
    }

    void aNewerConversationMovesItsRowUp()
    {
        m_h.server.onJson(
            "POST", "/admin/members/search",
            chatMemberPage({chatMemberJson(1, "ming", 3), chatMemberJson(2, "chen", 2), chatMemberJson(3, "lee", 1)}));
        m_h.server.onJson("GET", receiverPath(1), chatSessionFor(1, 2));
        // Member 2 has the latest message, 5 February, but its answer is held, so the order can be
        // checked before and after it arrives.
        m_h.server.on("GET", receiverPath(2), adminChatPageJsonReply(chatSessionFor(2, 5), true));
        m_h.server.onJson("GET", receiverPath(3), chatSessionFor(3, 1));
        open();
        QTRY_COMPARE(m_page->sessions().size(), 2);
        // Members 1 and 3 have conversations, of 2 and 1 February, and lead. Member 2 has none yet
        // and follows, although it registered before member 1 and after member 3.
        QCOMPARE(shownIds(), (QList<qint64>{1, 3, 2}));
        QVERIFY(m_page->listView()->row(2)->showsSpinner());
        m_h.server.releaseHeldReplies();
        // With its conversation of 5 February, member 2 passes those of 2 and 1 February.
        QTRY_COMPARE(shownIds(), (QList<qint64>{2, 1, 3}));
        QVERIFY(!m_page->listView()->row(2)->showsSpinner());
    }

    void aHundredMembersSendAtMostTenFetches()
    {
        m_h.server.onJson("POST", "/admin/members/search", "{}");
        QList<QByteArray> members;
        for (int i = 0; i < 100; ++i) {
            // The names all contain "m", so the typing below keeps all hundred rows and forces a
            // redraw of the full list.
            members.append(chatMemberJson(1000 + i, "m" + QByteArray::number(i), 1 + i % 28));
            m_h.server.onJson("GET", receiverPath(1000 + i), chatSessionFor(1000 + i, 1 + i % 28));
        }
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage(members));
        open();
        QTRY_COMPARE(m_page->members().size(), 100);
        QTRY_COMPARE(m_page->sessions().size(), 10);
        // A redraw must not start a prefetch of the next ten rows; the limit belongs to the load,
        // not to each drawing.
        typeSearch(u"m"_qs);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Counts requests rather than sessions, so a repeated fetch of the same member would fail
        // the test too.
        QCOMPARE(fetchedMembers().size(), 10);
    }

    void thePreviewRules_data()
    {
        // `extra` is spliced into the record by `sessionRecord`. The single "!" is a marker for no
        // conversation at all, as opposed to one without content.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("preview");
        const QString fifty(50, u'a');
        QTest::newRow("no conversation") << QByteArray("!") << u"No messages"_qs;
        QTest::newRow("no content") << QByteArray() << u"No messages"_qs;
        QTest::newRow("empty content") << QByteArray(",\"latestMessageContent\":\"\"") << u"No messages"_qs;
        // The limit is 50 characters: 50 stay whole, and 51 become the first 50 plus three dots,
        // which makes 53.
        QTest::newRow("fifty whole") << QByteArray(",\"latestMessageContent\":\"" + fifty.toUtf8() + "\"") << fifty;
        QTest::newRow("fifty-one cut") << QByteArray(",\"latestMessageContent\":\"" + fifty.toUtf8() + "b\"")
                                       << fifty + u"..."_qs;
        QTest::newRow("picture") << QByteArray(",\"latestMessageContent\":\"https://cdn.example/a.png\"")
                                 << u"🖼️ Image"_qs;
        // The picture test on messages is case-sensitive, unlike the avatar's, where ".JPG" still
        // counts as a picture.
        QTest::newRow("capital extension is text")
            << QByteArray(",\"latestMessageContent\":\"https://cdn.example/a.PNG\"") << u"https://cdn.example/a.PNG"_qs;
        // After C++ and JSON unescaping the content is the text {"fileType":"pdf"}, itself a small
        // JSON object, which is shown as a file.
        QTest::newRow("file") << QByteArray(",\"latestMessageContent\":\"{\\\"fileType\\\":\\\"pdf\\\"}\"")
                              << u"📎 File"_qs;
        // The read mark 7 is behind the latest message 9, so the prefix appears. With the mark at
        // 9 it goes, and a missing mark counts as no prefix rather than as unread.
        QTest::newRow("unread by the member")
            << QByteArray(",\"latestMessageContent\":\"hi\",\"userReadMessageId\":7,\"latestMessageId\":9")
            << u"Me: hi"_qs;
        QTest::newRow("read by the member")
            << QByteArray(",\"latestMessageContent\":\"hi\",\"userReadMessageId\":9,\"latestMessageId\":9") << u"hi"_qs;
        QTest::newRow("no read mark") << QByteArray(",\"latestMessageContent\":\"hi\",\"latestMessageId\":9")
                                      << u"hi"_qs;
    }
    void thePreviewRules()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, preview);
        const std::optional<api::ChatSession> session =
            extra == "!" ? std::nullopt : std::optional<api::ChatSession>(sessionRecord(extra));
        // Called directly, without page or server, so a failure here lies in the rule and not in
        // the fetching or drawing.
        QCOMPARE(AdminChatRules::displayMessage(session), preview);
    }

    void theAvatarRules_data()
    {
        QTest::addColumn<QByteArray>("avatar");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("letter");
        // The letter stands in only when there is no avatar at all. An address that is present but
        // unusable, by its scheme or its missing extension, gives neither picture nor letter.
        QTest::newRow("none: the letter") << QByteArray() << false << u"M"_qs;
        QTest::newRow("https picture") << QByteArray("https://cdn.example/face.JPG") << true << QString();
        QTest::newRow("http svg") << QByteArray("http://cdn.example/face.svg") << true << QString();
        QTest::newRow("another scheme: empty") << QByteArray("ftp://cdn.example/face.png") << false << QString();
        QTest::newRow("no picture address: empty") << QByteArray("https://cdn.example/face") << false << QString();
    }
    void theAvatarRules()
    {
        QFETCH(QByteArray, avatar);
        QFETCH(bool, image);
        QFETCH(QString, letter);
        const api::AdminMemberResponse member = memberRecord(chatMemberJson(1, "ming", 3, {}, avatar));
        AdminChatAvatar view(member, 40);
        // Read straight after construction, so the decision rests on the address and not on a
        // finished download.
        QCOMPARE(view.showsImage(), image);
        QCOMPARE(view.letter(), letter);
    }

    void aNewMessageRefetchesOnlyItsMember()
    {
        // Connected before `open()`, because the page receives the stream client in its
        // constructor.
        QVERIFY(openStream());
        m_h.server.onJson("POST", "/admin/members/search",
                          chatMemberPage({chatMemberJson(1, "ming", 3), chatMemberJson(2, "chen", 2)}));
        m_h.server.onJson("GET", receiverPath(1), chatSessionFor(1, 2));
        m_h.server.onJson("GET", receiverPath(2), chatSessionFor(2, 1));
        open();
        QTRY_COMPARE(m_page->sessions().size(), 2);
        QCOMPARE(shownIds(), (QList<qint64>{1, 2}));
        // The new answer is in place before the frame goes out, as the refetch may follow at once.
        m_h.server.onJson("GET", receiverPath(2), chatSessionFor(2, 9, "the newest"));
        pushNewMessage(chatSessionIdFor(2));
        QTRY_COMPARE(fetchesOf(2), 2);
        // The refetched message of 9 February passes member 1's of 2 February, so the frame
        // reorders the list as well as changing the preview.
        QTRY_COMPARE(shownIds(), (QList<qint64>{2, 1}));
        QCOMPARE(m_page->listView()->row(2)->previewText(), u"the newest"_qs);
        // Another conversation, and one nobody here holds, ask for nothing.
        pushNewMessage(u"5_6"_qs);
        // Sent after the foreign frame on the same stream, so once its fetch arrives the foreign
        // one has been dealt with too. The counts below then cover both.
        pushNewMessage(chatSessionIdFor(2), 78);
        QTRY_COMPARE(fetchesOf(2), 3);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(fetchesOf(1), 1);
        QCOMPARE(fetchesOf(2), 3);
    }

    void aBurstRefetchesAtMostTwice()
    {
        QVERIFY(openStream());
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage({chatMemberJson(1, "ming", 3)}));
        // Queued answers are used up in order: the first serves the prefetch, the second, held,
        // the burst's first frame, and the third the follow-up.
        m_h.server.enqueue("GET", receiverPath(1), adminChatPageJsonReply(chatSessionFor(1, 2)));
        m_h.server.enqueue("GET", receiverPath(1), adminChatPageJsonReply(chatSessionFor(1, 3, "older"), true));
        m_h.server.enqueue("GET", receiverPath(1), adminChatPageJsonReply(chatSessionFor(1, 4, "last")));
        open();
        QTRY_COMPARE(m_page->sessions().size(), 1);
        int delivered = 0;
        // Subscribed after the page, so for each frame this counter runs later than the page's own
        // listener.
        const core::EventSubscription counting =
            m_stream.sse->getEventStream(u"NEW_MESSAGE"_qs).listen([&delivered](const Json &) { ++delivered; });
        pushNewMessage(chatSessionIdFor(1), 1);
        // The first refetch must be under way before the other 49 frames go out; otherwise some of
        // them could arrive ahead of it and the test would not show how frames are gathered during
        // a fetch.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        for (qint64 id = 2; id <= 50; ++id)
            pushNewMessage(chatSessionIdFor(1), id);
        // Every frame has reached the page (its listener came first) while the refetch is held.
        QTRY_COMPARE(delivered, 50);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The prefetch and the held refetch: the 49 later frames are remembered but have sent
        // nothing yet.
        QCOMPARE(fetchesOf(1), 2);
        m_h.server.releaseHeldReplies();
        // The frames that came during the held fetch ask once more, and the latest answer shows.
        QTRY_COMPARE(m_page->listView()->row(1)->previewText(), u"last"_qs);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The first load's fetch, then two for the burst.
        QCOMPARE(fetchesOf(1), 3);
    }

    void theBadgeFollowsTheUnreadCounts()
    {
        m_h.server.onJson("POST", "/admin/members/search",
                          chatMemberPage({chatMemberJson(1, "ming", 3), chatMemberJson(2, "chen", 2)}));
        m_h.server.onJson("GET", receiverPath(1), chatSessionFor(1, 2, "hi", 2));
        m_h.server.onJson("GET", receiverPath(2), chatSessionFor(2, 1));
        // The manager comes from the locator and outlives the page, so the counts set here are
        // cleared at the end of the test.
        auto &unread = m_h.locator().get<core::ChatUnreadStateManager>();
        open();
        QTRY_COMPARE(m_page->sessions().size(), 2);
        // Both pointers are used through to the end, across refetches and unread changes, so the
        // list must update its rows in place and not rebuild them.
        AdminUserChatItem *one = m_page->listView()->row(1);
        AdminUserChatItem *two = m_page->listView()->row(2);
        // The server's count of the fetched conversation.
        QTRY_COMPARE(one->unreadCount(), 2);
        QCOMPARE(two->unreadCount(), 0);
        // Changes the manager alone, with no request and no frame: the badge has to follow the
        // manager's stream.
        unread.setSessionUnreadCount(chatSessionIdFor(2), 3);
        QTRY_COMPARE(two->unreadCount(), 3);
        QVERIFY(two->findChild<QLabel *>(u"adminUserChatBadge"_qs)->isVisible());
        QCOMPARE(two->findChild<QLabel *>(u"adminUserChatBadge"_qs)->text(), u"3"_qs);
        QCOMPARE(one->unreadCount(), 2);
        unread.clearSessionUnreadCount(chatSessionIdFor(2));
        QTRY_COMPARE(two->unreadCount(), 0);
        QVERIFY(!two->findChild<QLabel *>(u"adminUserChatBadge"_qs)->isVisible());
        // Fetched again as another conversation, the row follows that one's count only.
        m_h.server.onJson("GET", receiverPath(2),
                          chatSessionFor(2, 1).replace(chatSessionIdFor(2).toUtf8(), QByteArray("other_2")));
        // Choosing a row fetches its conversation again even when the prefetch already brought
        // one, and that is how the new id gets in.
        adminChatPageClick(two);
        QTRY_COMPARE(two->data().session->id, u"other_2"_qs);
        unread.setSessionUnreadCount(u"other_2"_qs, 4);
        QTRY_COMPARE(two->unreadCount(), 4);
        // The old conversation's change reaches the row before the marker's: the row stays as it was.
        bool marked = false;
        const core::EventSubscription marker = unread.stateStream().listen(
            [&marked](const Json &event) { marked = marked || event.value("sessionId", std::string()) == "marker"; });
        // Were the row still following its former conversation, the badge would go from 4 to 7.
        unread.setSessionUnreadCount(chatSessionIdFor(2), 7);
        unread.setSessionUnreadCount(u"marker"_qs, 1);
        QTRY_VERIFY(marked);
        QCOMPARE(two->unreadCount(), 4);
        for (const QString &id : {chatSessionIdFor(1), chatSessionIdFor(2), u"other_2"_qs, u"marker"_qs})
            unread.clearSessionUnreadCount(id);
    }

    void aFailedPrefetchIsNotRepeatedOnRedraw()
    {
        m_h.server.onJson("POST", "/admin/members/search",
                          chatMemberPage({chatMemberJson(1, "ming", 3), chatMemberJson(2, "chen", 2)}));
        // Two ways to end up without a conversation: a server error for member 1 and an empty 204
        // for member 2. Neither may be asked again just because the list is drawn again.
        m_h.server.onJson("GET", receiverPath(1), R"({"message":"down"})", 500);
        m_h.server.on("GET", receiverPath(2), CannedReply{204, {}, {}, {}});
        auto &unread = m_h.locator().get<core::ChatUnreadStateManager>();
        open();
        QTRY_VERIFY(fetchesOf(1) == 1 && fetchesOf(2) == 1);
        // Waits until both answers have been handled. A redraw during a fetch would prove nothing,
        // because the fetch under way would itself prevent a second one.
        QTRY_VERIFY(!m_page->isFetchingSession(1) && !m_page->isFetchingSession(2));
        // Redraws: typing, an unread change, ticking a row.
        typeSearch(u"n"_qs);
        // Clears the field, giving one more redraw with the full list.
        typeSearch(QString());
        unread.setSessionUnreadCount(u"x_y"_qs, 1);
        m_page->toggleUserSelection(1, true);
        // The first crossing lets the redraws' posted work run; the second covers what that work sent.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(fetchesOf(1), 1);
        QCOMPARE(fetchesOf(2), 1);
        // Chosen, it is fetched again; the chat keeps its placeholder without a conversation.
        adminChatPageClick(m_page->listView()->row(1));
        // A user's choice is a reason to try again where a redraw is not: the prefetch plus this
        // fetch make 2.
        QTRY_COMPARE(fetchesOf(1), 2);
        QTRY_VERIFY(m_page->selectedMember() && m_page->selectedMember()->id == 1);
        QVERIFY(!m_page->currentSession());
        QVERIFY(m_page->chatPlaceholder()->isVisible());
        // A reload gives both another chance.
        porlu::test::runTask(m_page->onRefresh());
        // Member 1 has had the prefetch, the choice and the reload, three in all; member 2, never
        // chosen, has had two.
        QTRY_VERIFY(fetchesOf(1) == 3 && fetchesOf(2) == 2);
        unread.clearSessionUnreadCount(u"x_y"_qs);
    }

    // The administrator's own row (the server has no conversation with oneself) and any other row whose
    // conversation is refused say why when chosen, rather than asking for a choice already made.
    void aRefusedConversationSaysWhy()
    {
        // `m_signedIn` is empty here, so the page cannot recognise the row as the user's own and
        // has to ask the server.
        m_h.server.onJson("POST", "/admin/members/search",
                          chatMemberPage({chatMemberJson(9001, "admin", 3), chatMemberJson(2, "chen", 2)}));
        m_h.server.onJson("GET", receiverPath(9001),
                          R"({"code":"NOT_FOUND","message":"No conversation with yourself"})", 404);
        m_h.server.onJson("GET", receiverPath(2), chatSessionFor(2, 1));
        // The toast stays until this test's clock moves.
        core::AppToast::setClock(&m_toastClock);
        open();
        QTRY_VERIFY(m_page->listView()->row(9001));
        // Kept from before any choice, to check at the end that the reason for one row does not
        // stay for the next.
        const QString choose = m_page->chatPlaceholder()->text();
        adminChatPageClick(m_page->listView()->row(9001));
        QTRY_VERIFY(m_page->selectedMember() && m_page->selectedMember()->id == 9001);
        QVERIFY(!m_page->currentSession());
        QVERIFY(m_page->chatPlaceholder()->isVisible());
        const QString said = m_page->chatPlaceholder()->text();
        // The page's own words come first and the server's reason follows, so both parts are
        // checked.
        QVERIFY2(said.startsWith(u"載入聊天會話失敗"_qs) && said.contains(u"No conversation with yourself"_qs),
                 qPrintable(said));
        QTRY_VERIFY(core::AppToast::current(m_page.get()));
        QCOMPARE(core::AppToast::current(m_page.get())->message(), said);
        // Another row that has its conversation reads as before.
        adminChatPageClick(m_page->listView()->row(2));
        QTRY_VERIFY(m_page->currentSession());
        QCOMPARE(m_page->chatPlaceholder()->text(), choose);
    }

    // Known as the signed-in administrator's own, the row asks the server for no conversation with oneself and,
    // chosen, says in the user's words that there is none: never the server's refusal.
    void theOwnRowFetchesNothingAndSaysWhy()
    {
        // Set before `open()`, so the prefetch already knows which row to leave out.
        m_signedIn = kAdmin;
        m_h.server.onJson("POST", "/admin/members/search",
                          chatMemberPage({chatMemberJson(kAdmin, "admin", 3), chatMemberJson(2, "chen", 2)}));
        // The refusal is prepared although no request is expected: if the page did ask, the count
        // and the placeholder would both show it.
        m_h.server.onJson("GET", receiverPath(kAdmin),
                          R"({"code":"NOT_FOUND","message":"No account 1004 to write to"})", 404);
        m_h.server.onJson("GET", receiverPath(2), chatSessionFor(2, 1));
        open();
        QTRY_VERIFY(m_page->listView()->row(kAdmin));
        // The other row's fetch shows that the prefetch has run, so a count of 0 for the own row
        // is not merely early.
        QTRY_COMPARE(fetchesOf(2), 1);
        adminChatPageClick(m_page->listView()->row(kAdmin));
        QTRY_VERIFY(m_page->selectedMember() && m_page->selectedMember()->id == kAdmin);
        QVERIFY(!m_page->currentSession());
        QTRY_COMPARE(m_page->chatPlaceholder()->text(), l10n::catalogue().adminChatOwnAccount());
        QVERIFY(m_page->chatPlaceholder()->isVisible());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(fetchesOf(kAdmin), 0);
        // Choosing one's own row is no error, so the explanation appears in the chat area without
        // a toast.
        QVERIFY(!core::AppToast::current(m_page.get()));
        adminChatPageClick(m_page->listView()->row(2));
        QTRY_VERIFY(m_page->currentSession());
    }

    void aSelectionWaitsForItsPrefetch()
    {
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage({chatMemberJson(1, "ming", 3)}));
        m_h.server.on("GET", receiverPath(1), adminChatPageJsonReply(chatSessionFor(1, 2), true));
        open();
        // The prefetch has to be in flight at the click, or the choice would start a fetch of its
        // own.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QTRY_VERIFY(m_page->listView()->row(1));
        adminChatPageClick(m_page->listView()->row(1));
        // Checked without waiting: the click itself sets the loading state, while the member
        // counts as selected only once the conversation has arrived.
        QVERIFY(m_page->pageState().isLoading());
        QVERIFY(!m_page->selectedMember());
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(m_page->selectedMember());
        QCOMPARE(m_page->currentSession()->id, chatSessionIdFor(1));
        QVERIFY(!m_page->pageState().isLoading());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The choice joined the fetch already under way; a second request would make this 2.
        QCOMPARE(fetchesOf(1), 1);
    }

    void ticksCountInTheHeader()
    {
        m_h.server.onJson("POST", "/admin/members/search",
                          chatMemberPage({chatMemberJson(1, "ming", 3), chatMemberJson(2, "chen", 2)}));
        open();
        QTRY_VERIFY(m_page->listView()->row(2));
        QVERIFY(!m_page->tickedBadge()->isVisible());
        // Clicks the box and not the row: ticking marks a member without opening the chat.
        adminChatPageClick(m_page->listView()->row(2)->checkBox());
        QCOMPARE(m_page->tickedIds(), QSet<qint64>{2});
        QVERIFY(m_page->tickedBadge()->isVisible());
        QCOMPARE(m_page->tickedBadge()->text(), u"已選 1"_qs);
        adminChatPageClick(m_page->listView()->row(2)->checkBox());
        QVERIFY(m_page->tickedIds().isEmpty());
        // The badge is hidden at zero instead of showing a count of 0.
        QVERIFY(!m_page->tickedBadge()->isVisible());
    }

    void thePanelWidthFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("panel");
        // The expected widths come from the page's own constants, so the test checks which layout
        // applies and not a number of pixels.
        QTest::newRow("tablet") << 900 << AdminMessagePage::kTabletPanelWidth;
        QTest::newRow("desktop") << 1280 << AdminMessagePage::kDesktopPanelWidth;
    }
    void thePanelWidthFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, panel);
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage({chatMemberJson(1, "ming", 3)}));
        open(width);
        QTRY_VERIFY(m_page->listView()->row(1));
        QCOMPARE(m_page->listPanel()->width(), panel);
        QVERIFY(m_page->queryBar()->isVisible());
        QVERIFY(m_page->listTitle()->isVisible());
        QVERIFY(m_page->chatPlaceholder()->isVisible());
        QVERIFY(m_page->listView()->row(1)->checkBox()->isVisible());
    }

    void thePhoneShowsTheListOrTheChat()
    {
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage({chatMemberJson(1, "ming", 3)}));
        m_h.server.onJson("GET", receiverPath(1), chatSessionFor(1, 2));
        open(600);
        QTRY_COMPARE(m_page->sessions().size(), 1);
        QCOMPARE(m_page->arrangement(), AdminMessagePage::Arrangement::phoneList);
        auto *tile = m_page->findChild<core::SemanticExpansionTile *>(u"adminChatFilterTile"_qs);
        // On the phone the filters sit in a tile that starts closed, leaving the room to the list.
        QVERIFY(tile && tile->isVisible() && !tile->isExpanded());
        QVERIFY(!m_page->listTitle()->isVisible());
        QVERIFY(m_page->searchField()->isVisible());
        QVERIFY(!m_page->listView()->row(1)->checkBox()->isVisible());
        adminChatPageClick(m_page->listView()->row(1));
        // The header exists only while a chat is open; `mobileHeader()` is null with the list on
        // show, so the test asks for it anew at each use.
        QTRY_VERIFY(m_page->mobileHeader());
        QCOMPARE(m_page->arrangement(), AdminMessagePage::Arrangement::phoneChat);
        QVERIFY(m_page->isChatOpen());
        QVERIFY(!m_page->listView()->isVisible());
        // The tile is gone from the page, not just hidden, since `findChild` would still find a
        // hidden one.
        QVERIFY(!m_page->findChild<core::SemanticExpansionTile *>(u"adminChatFilterTile"_qs));
        QCOMPARE(m_page->mobileHeader()->findChild<core::ElidedLabel *>(u"mobileChatHeaderName"_qs)->text(),
                 u"ming"_qs);
        adminChatPageClick(m_page->mobileHeader()->backButton());
        QTRY_VERIFY(!m_page->mobileHeader());
        // Going back drops the selection and the conversation, not merely the view, so the page
        // returns to the state it had before the click.
        QVERIFY(!m_page->selectedMember() && !m_page->currentSession() && !m_page->isChatOpen());
        QVERIFY(m_page->listView()->isVisible());
    }

    void theChosenConversationOpensBeside()
    {
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage({chatMemberJson(1, "ming", 3)}));
        m_h.server.onJson("GET", receiverPath(1), chatSessionFor(1, 2));
        // The flat object has one closing brace, its last character, so the replacement adds an
        // empty "messages" list exactly there. A brace in the content would be replaced as well.
        m_h.server.onJson("POST", "/chat/sessions/messages",
                          chatSessionFor(1, 6, "loaded").replace("}", ",\"messages\":{\"content\":[]}}"));
        m_h.server.onJson("PUT", "/chat/sessions/" + chatSessionIdFor(1).toUtf8() + "/read", "{}");
        // The one test that passes the view factory, so the chat area holds a real conversation
        // view.
        open(1280, true);
        QTRY_COMPARE(m_page->sessions().size(), 1);
        adminChatPageClick(m_page->listView()->row(1));
        QTRY_VERIFY(m_page->conversationView());
        QCOMPARE(m_page->conversationView()->objectName(), u"chatView"_qs);
        QVERIFY(!m_page->chatPlaceholder()->isVisible());
        // What the view loads becomes the conversation of the row and of the chat.
        QTRY_COMPARE(m_page->listView()->row(1)->previewText(), u"loaded"_qs);
        QCOMPARE(m_page->currentSession()->latestMessageContent, u"loaded"_qs);
        // The pointer is compared after the refresh: the same widget has to stay, since building a
        // new one would reset the conversation the user is in.
        QWidget *view = m_page->conversationView();
        porlu::test::runTask(m_page->onRefresh());
        QCOMPARE(m_page->conversationView(), view);
    }

    void theRouteStandsAlone()
    {
        m_h.server.onJson("POST", "/admin/members/search", chatMemberPage({chatMemberJson(1, "ming", 3)}));
        // The router builds this page itself, so `m_page` stays empty and helpers that use it,
        // such as `shownIds`, cannot be called here.
        m_h.open(core::PageRouteInfo(u"AdminMessageRoute"_qs));
        QTRY_COMPARE(porlu::test::currentPath(), u"/admin/messages"_qs);
        QTRY_VERIFY(qobject_cast<AdminMessagePage *>(m_h.currentPage()));
        QTRY_COMPARE(qobject_cast<AdminMessagePage *>(m_h.currentPage())->members().size(), 1);
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light") << false << 1280;
        QTest::newRow("dark") << true << 1280;
        QTest::newRow("phone light") << false << 600;
        QTest::newRow("phone dark") << true << 600;
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Set before the page is built, so its widgets take their colours from this theme from the
        // start.
        AdminHarness::useTheme(dark);
        m_h.server.onJson("POST", "/admin/members/search",
                          chatMemberPage({chatMemberJson(1, "ming", 3), chatMemberJson(2, "chen", 2, "null"),
                                          chatMemberJson(3, "lee", 1)}));
        m_h.server.onJson("GET", receiverPath(1), chatSessionFor(1, 2, "有新商品嗎？ Any new items?", 2));
        m_h.server.onJson("GET", receiverPath(2), chatSessionFor(2, 1, "https://cdn.example/a.png"));
        // The failing third member puts a row without a conversation in the picture, next to an
        // unread text and an image message.
        m_h.server.onJson("GET", receiverPath(3), R"({"message":"down"})", 500);
        open(width);
        // Two of three, as the third fetch fails. Waiting for them keeps the picture from being
        // taken before the previews are in.
        QTRY_COMPARE(m_page->sessions().size(), 2);
        m_page->toggleUserSelection(2, true);
        // Width and theme go into the name, as in "admin_chat_page_1280_dark", so the four data
        // rows do not overwrite one another.
        QVERIFY(
            AdminHarness::render(m_page.get(), u"admin_chat_page_%1_%2"_qs.arg(width).arg(dark ? u"dark" : u"light")));
        AdminHarness::useTheme(false);
    }
};

// QTEST_MAIN supplies `main` with a QApplication, which widgets need. The class with Q_OBJECT is
// declared in this source file, so the generated moc file has to be included after it.
QTEST_MAIN(AdminChatPageTest)
#include "tst_admin_chat_page.moc"
