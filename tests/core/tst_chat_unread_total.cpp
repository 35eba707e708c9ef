// The chat badge's one owner: the per-session counts, seeded from the server's list for sessions the client has
// not listed, and the account record's figure only until a session's count is known. Each row is a sequence of
// events (an account record read, as a wallet refresh or a profile read stores it; a live message, a read; a
// session list shown) with the badge of the app bar's message button expected after each.
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/ui_kit/app_bar_buttons.h"

#include "porlu/api/api/chat_api.h"
#include "porlu/api/api_client.h"

#include "sse_test_support.h"

#include <QApplication>
#include <QTest>

using namespace porlu::core;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

// The server's session list: "id:unread" pairs, or "id:unread:latest" with the id of the session's latest
// message; "fail" answers 500.
QByteArray sessionPage(const QString &sessions)
{
    // An empty string gives an empty content array, because empty parts are skipped, so it stands
    // for a server with no sessions. The word "fail" is not handled here; the caller has to catch
    // it before it builds a page.
    Json content = Json::array();
    for (const QString &pair : sessions.split(u' ', Qt::SkipEmptyParts)) {
        Json session = Json::object();
        session["id"] = pair.section(u':', 0, 0).toStdString();
        session["userId"] = 7;
        session["partnerId"] = 9;
        session["userUnreadCount"] = pair.section(u':', 1, 1).toInt();
        // The key is left out when a pair has no third part, so "s:1" tells nothing about which
        // messages its count covers, while "s:0:0" states that the latest id is 0. The manager
        // must cope with both forms.
        if (!pair.section(u':', 2, 2).isEmpty())
            session["latestMessageId"] = pair.section(u':', 2, 2).toLongLong();
        session["partnerUnreadCount"] = 0;
        session["pinned"] = false;
        session["createdAt"] = "2026-01-01T00:00:00";
        session["updatedAt"] = "2026-01-01T00:00:00";
        content.push_back(session);
    }
    Json page = Json::object();
    page["content"] = content;
    // The page declares itself complete, with a total equal to its own length and last set, so one
    // request is enough to read the whole list. The expected numbers of list reads rely on that.
    page["totalElements"] = content.size();
    page["last"] = true;
    return QByteArray::fromStdString(porlu::api::dumpJson(page));
}

} // namespace

// Each test builds the same chain: a fake server, a stream, a ChatUnreadStateManager that holds
// the counts, a sync service, and a MessageButton that is given the preferences but not the
// manager. Events go in at the manager or at the account record, and the result is read at the far
// end, on the badge. The total in the preferences is checked just before it, which tells a wrong
// count from a button that did not follow.
class ChatUnreadTotalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row holds one badge value for each event, in the same order, since the test reads
    // badges[i] after events[i]. An event added without its value would read past the end of the
    // list.
    void badgeAfterEachEvent_data()
    {
        QTest::addColumn<QString>("server");     // the server's list when the client asks it
        QTest::addColumn<QStringList>("events"); // "account N", "message S [times]", "read S", "sessionRead S",
                                                 // "list S N" (a session list showed S with N unread)
        QTest::addColumn<QList<int>>("badges");  // after each event
        QTest::addColumn<int>("listReads");      // how often the server's list was asked

        // The message makes the client ask for the list, which adds r's 2. For b the 61 live
        // messages stand and the server's 1 is not put on top, so the badge is 2 + 61 = 63, not
        // 64.
        QTest::newRow("unlisted unread and many new messages add up")
            << u"r:2 b:1"_qs << QStringList{u"account 2"_qs, u"message b 61"_qs} << QList<int>{2, 63} << 1;
        // The account's 0 and its later 5 are both ignored once s has a count: the badge stays at
        // 1 through both records.
        QTest::newRow("a wallet refresh keeps what a live message set")
            << u"s:1"_qs << QStringList{u"account 0"_qs, u"message s"_qs, u"account 0"_qs, u"account 5"_qs}
            << QList<int>{0, 1, 1, 1} << 1;
        // A list shown on screen makes its session known without a request to the server, hence 0
        // list reads. After the read, s is known to be 0, and a known 0 also outranks the
        // account's 1.
        QTest::newRow("what was read does not come back from an old account figure")
            << u""_qs << QStringList{u"account 1"_qs, u"list s 1"_qs, u"sessionRead s"_qs, u"account 1"_qs}
            << QList<int>{1, 1, 0, 0} << 0;
        QTest::newRow("before any session is known the account's figure stands")
            << u""_qs << QStringList{u"account 3"_qs, u"account 4"_qs, u"account 0"_qs} << QList<int>{3, 4, 0} << 0;
        // The third read finds the count at 0 and leaves it there, so surplus reads cannot push
        // the total below zero.
        QTest::newRow("messages read one by one")
            << u"s:0"_qs << QStringList{u"message s"_qs, u"message s"_qs, u"read s"_qs, u"read s"_qs, u"read s"_qs}
            << QList<int>{1, 2, 1, 0, 0} << 1;
        // Listing a replaces the account's 9 with 4, and b makes it 6. The message in c, which was
        // not listed, triggers the one list read. The server's 3 for c is taken as already holding
        // that message, so the sum is 4 + 2 + 3 = 9, and reading b leaves 7.
        QTest::newRow("listed sessions, then a message in another one")
            << u"a:4 b:2 c:3"_qs << QStringList{u"account 9"_qs, u"list a 4"_qs,      u"list b 2"_qs,
                                                u"message c"_qs, u"sessionRead b"_qs, u"account 9"_qs}
            << QList<int>{9, 4, 6, 9, 7, 7} << 1;
        // A failed read leaves the sessions unknown, so each message adds one to the account's 2.
        // The second message asks the server again, which is why two reads are expected.
        QTest::newRow("the server's list cannot be read: the live counts add to the account's figure")
            << u"fail"_qs << QStringList{u"account 2"_qs, u"message s"_qs, u"message t"_qs} << QList<int>{2, 3, 4} << 2;
        // A read in an unknown session also fetches the list, and its counts are used as they
        // come: 2 + 1 = 3. Taking the read off s once more would give 2.
        QTest::newRow("a message read in a session never listed")
            << u"s:2 t:1"_qs << QStringList{u"account 4"_qs, u"read s"_qs} << QList<int>{4, 3} << 1;
    }

    // Handlers are called directly on the manager and the stream is not connected here, so the
    // outcome does not depend on stream timing. The list answer still arrives asynchronously,
    // hence the waits inside the loop.
    void badgeAfterEachEvent()
    {
        QFETCH(QString, server);
        QFETCH(QStringList, events);
        QFETCH(QList<int>, badges);
        QFETCH(int, listReads);
        FakeMarketplaceServer fake;
        if (server == u"fail")
            fake.onJson("GET", "/chat/sessions", R"({"message":"down"})", 500);
        else
            fake.onJson("GET", "/chat/sessions", sessionPage(server));
        porlu::test::TestStream stream;
        stream.build(fake, porlu::test::streamTiming(2000, 400, 3000));
        porlu::api::ApiClient client(fake.baseUrl());
        porlu::api::ChatApi chat(client);
        ChatUnreadStateManager unread(*stream.sse, *stream.prefs, &chat);
        QVERIFY(runTask(unread.initialize()).ok());
        UnreadMessageSyncService sync;
        QVERIFY(runTask(sync.initialize(unread, *stream.prefs)).ok());
        MessageButton button(*stream.prefs, {});

        int messageId = 0;
        for (qsizetype i = 0; i < events.size(); ++i) {
            const QStringList parts = events[i].split(u' ');
            const QString &kind = parts[0];
            if (kind == u"account") {
                // The record carries user id 7, the same as receiverId in the live messages below,
                // so those messages are addressed to the signed-in user.
                QVERIFY(runTask(stream.prefs->setUserInfo(
                                    nlohmann::ordered_json{{"id", 7}, {"unreadMessageCount", parts[1].toInt()}}))
                            .ok());
            } else if (kind == u"message") {
                // Without a third part the event sends one message. Every message gets a fresh id,
                // since an id that was counted before does not count again; "message b 61" as the
                // first message event sends ids 1 to 61.
                const int times = parts.size() > 2 ? parts[2].toInt() : 1;
                for (int n = 0; n < times; ++n)
                    unread.handleNewMessage(Json{{"sessionId", parts[1].toStdString()},
                                                 {"receiverId", 7},
                                                 {"senderId", 9},
                                                 {"messageId", ++messageId}});
            } else if (kind == u"read") {
                // All read events carry message id 1, yet each one lowers the count by one while
                // it is above zero. The count goes down per event, not per distinct message.
                unread.handleMessageRead(Json{{"sessionId", parts[1].toStdString()}, {"messageId", 1}});
            } else if (kind == u"sessionRead") {
                unread.handleSessionRead(Json{{"sessionId", parts[1].toStdString()}});
            } else {
                // Any other word is taken for a list event, so this check makes a mistyped event
                // fail the row instead of being run as a list.
                QCOMPARE(kind, u"list"_qs);
                unread.setListedSessionUnreadCount(parts[1], parts[2].toInt());
            }
            // The seeding has to end first: an event may start a list read, and a badge compared
            // before the answer could match on an interim value that the answer then changes.
            QTRY_VERIFY(!unread.isSeeding());
            QTRY_COMPARE(stream.prefs->totalUnreadCount(), badges[i]);
            // No retry here: once the preferences hold the new total, the button is expected to
            // show it already.
            QCOMPARE(button.badge()->count(), badges[i]);
        }
        // The count covers every request the server got, so a stray request of another kind would
        // fail the row as well as a surplus list read.
        QCOMPARE(fake.requests().size(), listReads);
    }

    // The server's list is held until "release": live messages, a conversation opened, the account read again and
    // a session list shown all land while it loads. The badge after each event; once the sessions are known it is
    // the sum of the per-session counts.
    void badgeWhileTheListLoads_data()
    {
        QTest::addColumn<QString>("server");     // the held list, "id:unread[:latest]"
        QTest::addColumn<QStringList>("events"); // "account N", "message S ID", "open S N" (a conversation sets
                                                 // its own count), "list S N [LATEST]" (a session list showed S),
                                                 // "sessionRead S", "release" (the server's list answers)
        QTest::addColumn<QList<int>>("badges");
        QTest::addColumn<int>("listReads");

        // Opening a with 0 starts the list read but does not make the sum of known counts the
        // badge. Until the answer comes the account's 3 stands; otherwise b's three unread
        // messages would vanish from the badge for a while.
        QTest::newRow("a conversation with nothing unread opened before any list")
            << u"a:0 b:3"_qs << QStringList{u"account 3"_qs, u"open a 0"_qs, u"release"_qs} << QList<int>{3, 3, 3} << 1;
        // The account's 5 holds through both changes of a. The answer then replaces it with 0 for
        // a plus 3 for b, so the figure may also fall on release.
        QTest::newRow("a conversation read before the list answers")
            << u"a:0 b:3"_qs << QStringList{u"account 5"_qs, u"open a 2"_qs, u"open a 0"_qs, u"release"_qs}
            << QList<int>{5, 5, 5, 3} << 1;
        // The server's 2 reaches up to message 10, so 11, 12 and 13 are all newer and are added: 2
        // + 3 = 5. The badge must not jump when the list answers.
        QTest::newRow("a burst in a session the list has not answered for")
            << u"b:2:10"_qs
            << QStringList{u"account 2"_qs, u"message b 11"_qs, u"message b 12"_qs, u"message b 13"_qs, u"release"_qs}
            << QList<int>{2, 3, 4, 5, 5} << 1;
        // The server's 3 already covers message 11, so just message 12 is added, giving 4. Adding
        // both live messages would give 5.
        QTest::newRow("a burst the server's answer already holds in part")
            << u"b:3:11"_qs << QStringList{u"account 2"_qs, u"message b 11"_qs, u"message b 12"_qs, u"release"_qs}
            << QList<int>{2, 3, 4, 4} << 1;
        // A changed account figure is taken as including the live message: 3 replaces 2 + 1 and is
        // not raised to 4.
        QTest::newRow("the account read again while the list loads")
            << u"b:3:11"_qs << QStringList{u"account 2"_qs, u"message b 11"_qs, u"account 3"_qs, u"release"_qs}
            << QList<int>{2, 3, 3, 3} << 1;
        // An unchanged figure brings no news, so the live message stays on top of it, 2 + 1 = 3.
        // Compare the row above, where the figure itself moved.
        QTest::newRow("the same account figure again keeps the live message")
            << u"b:3:11"_qs << QStringList{u"account 2"_qs, u"message b 11"_qs, u"account 2"_qs, u"release"_qs}
            << QList<int>{2, 3, 3, 3} << 1;
        // The shown list ends at message 5 and the live one is 6, so the list's 1 is raised by
        // one. Taking it as it stands would lose message 6.
        QTest::newRow("a session list older than a live message")
            << u"a:1:5"_qs << QStringList{u"account 1"_qs, u"message a 6"_qs, u"list a 1 5"_qs, u"release"_qs}
            << QList<int>{1, 2, 2, 2} << 1;
        // Here the shown list already reaches message 6, so its 2 is final; adding the live
        // message again would give 3.
        QTest::newRow("a session list that holds the live message")
            << u"a:2:6"_qs << QStringList{u"account 1"_qs, u"message a 6"_qs, u"list a 2 6"_qs, u"release"_qs}
            << QList<int>{1, 2, 2, 2} << 1;
        // The first list makes the sessions known, so the badge drops from the account's 4 to a's
        // 1 and then grows to 4 with b. Opening a afterwards needs no request. There is no release
        // in this row because nothing is held.
        QTest::newRow("a session list, then a conversation opened")
            << u""_qs << QStringList{u"account 4"_qs, u"list a 1 5"_qs, u"list b 3 9"_qs, u"open a 0"_qs}
            << QList<int>{4, 1, 4, 3} << 0;
        // On release a is 1 + 1 = 2 and b is 2. The read clears the whole of a, including the live
        // message, which leaves 2, and message 10 is newer than b's 9 and makes it 3.
        QTest::newRow("read after the list answered")
            << u"a:1:5 b:2:9"_qs
            << QStringList{u"account 3"_qs, u"message a 6"_qs, u"release"_qs, u"sessionRead a"_qs, u"message b 10"_qs}
            << QList<int>{3, 4, 4, 2, 3} << 1;
    }

    void badgeWhileTheListLoads()
    {
        QFETCH(QString, server);
        QFETCH(QStringList, events);
        QFETCH(QList<int>, badges);
        QFETCH(int, listReads);
        FakeMarketplaceServer fake;
        // The reply is held back, so the events up to "release" run while the answer is still
        // outstanding. The body is fixed here, which lets a row describe an answer older or newer
        // than the live messages.
        fake.on("GET", "/chat/sessions", CannedReply{.status = 200, .body = sessionPage(server), .held = true});
        porlu::test::TestStream stream;
        stream.build(fake, porlu::test::streamTiming(2000, 400, 3000));
        porlu::api::ApiClient client(fake.baseUrl());
        porlu::api::ChatApi chat(client);
        ChatUnreadStateManager unread(*stream.sse, *stream.prefs, &chat);
        QVERIFY(runTask(unread.initialize()).ok());
        UnreadMessageSyncService sync;
        QVERIFY(runTask(sync.initialize(unread, *stream.prefs)).ok());
        MessageButton button(*stream.prefs, {});

        for (qsizetype i = 0; i < events.size(); ++i) {
            const QStringList parts = events[i].split(u' ');
            const QString &kind = parts[0];
            if (kind == u"account") {
                QVERIFY(runTask(stream.prefs->setUserInfo(
                                    nlohmann::ordered_json{{"id", 7}, {"unreadMessageCount", parts[1].toInt()}}))
                            .ok());
            } else if (kind == u"message") {
                // The id comes from the row instead of a counter, because the result depends on
                // whether it lies above the latest id of the list. It is sent under the key "id",
                // where the test above uses "messageId"; the manager has to read either.
                unread.handleNewMessage(Json{{"sessionId", parts[1].toStdString()},
                                             {"receiverId", 7},
                                             {"senderId", 9},
                                             {"id", parts[2].toLongLong()}});
            } else if (kind == u"open") {
                unread.setSessionUnreadCount(parts[1], parts[2].toInt());
            } else if (kind == u"list") {
                // The optional latest id tells the manager which live messages the shown count
                // covers. Without a fourth part it gets no value, which differs from an id of 0.
                unread.setListedSessionUnreadCount(parts[1], parts[2].toInt(),
                                                   parts.size() > 3 ? std::optional<qint64>(parts[3].toLongLong())
                                                                    : std::nullopt);
            } else if (kind == u"sessionRead") {
                unread.handleSessionRead(Json{{"sessionId", parts[1].toStdString()}});
            } else {
                QCOMPARE(kind, u"release"_qs);
                // The request has to be waiting at the server before it can be released, and the
                // seeding has to end before the badge is read. Releasing too early would find
                // nothing held.
                QVERIFY(fake.waitForHeldReplies(1));
                fake.releaseHeldReplies();
                QTRY_VERIFY(!unread.isSeeding());
            }
            QTRY_COMPARE(stream.prefs->totalUnreadCount(), badges[i]);
            QCOMPARE(button.badge()->count(), badges[i]);
            // Before the sessions are known the badge is not their sum: after "open a 0" in the
            // second row it shows the account's 5. The two are therefore compared just from the
            // point where the manager says it knows them.
            if (unread.knowsSessions())
                QCOMPARE(unread.totalUnreadCount(), badges[i]);
        }
        QCOMPARE(fake.requests().size(), listReads);
    }

    // The stream drops and reconnects, and the server sends the last messages again: a message counted before is
    // counted once, on the badge of the app bar's message button as in its session; a new one still counts.
    void aStreamThatSendsMessagesAgainCountsThemOnce_data()
    {
        QTest::addColumn<QList<int>>("again"); // the message ids sent after the reconnection
        QTest::addColumn<int>("badge");
        // The first batch is ids 1 to 5 in all rows. Ids 3, 4, 5 and 6 add one for 6, and a batch
        // with repeats inside itself adds nothing.
        QTest::newRow("the same five") << QList<int>{1, 2, 3, 4, 5} << 5;
        QTest::newRow("the last three and a new one") << QList<int>{3, 4, 5, 6} << 6;
        QTest::newRow("each twice") << QList<int>{4, 4, 5, 5} << 5;
    }

    void aStreamThatSendsMessagesAgainCountsThemOnce()
    {
        QFETCH(QList<int>, again);
        QFETCH(int, badge);
        FakeMarketplaceServer fake;
        // Latest id 0 lies below every id sent, so the list answer covers none of them and the
        // count comes from the stream alone, whenever the answer arrives.
        fake.onJson("GET", "/chat/sessions", sessionPage(u"s:0:0"_qs));
        fake.on("GET", porlu::test::kStreamPath, porlu::test::openStreamReply());
        porlu::test::TestStream stream;
        stream.build(fake, porlu::test::streamTiming(2000, 400, 3000));
        porlu::api::ApiClient client(fake.baseUrl());
        porlu::api::ChatApi chat(client);
        ChatUnreadStateManager unread(*stream.sse, *stream.prefs, &chat);
        QVERIFY(runTask(unread.initialize()).ok());
        UnreadMessageSyncService sync;
        QVERIFY(runTask(sync.initialize(unread, *stream.prefs)).ok());
        MessageButton button(*stream.prefs, {});
        // The stream opens for user 7, the receiver in the frames below. The wait that follows
        // makes sure a stream is open before anything is pushed.
        QVERIFY(runTask(stream.sse->connect(u"7"_qs)).ok());
        QVERIFY(fake.waitForStream());
        // The frames of one batch go out in a single push, so several messages can reach the
        // client together, as in a burst after a reconnection.
        const auto send = [&fake](const QList<int> &ids) {
            QByteArray frames;
            for (const int id : ids)
                frames +=
                    porlu::http::eventFrame("NEW_MESSAGE", R"({"id":)" + QByteArray::number(id)
                                                               + R"(,"sessionId":"s","senderId":9,"receiverId":7})");
            fake.pushToAllStreams(frames);
        };
        send({1, 2, 3, 4, 5});
        QTRY_COMPARE(stream.prefs->totalUnreadCount(), 5);
        QTRY_VERIFY(!unread.isSeeding());
        QCOMPARE(unread.getSessionUnreadCount(u"s"_qs), 5);

        const int first = fake.openStreams().value(0);
        fake.closeStream(first);
        QVERIFY(fake.waitForStreamClosed(first));
        // An open stream is not proof enough, since it could be the old one; the id must differ
        // from the first. The client must also report itself connected before the messages are
        // sent again.
        QTRY_VERIFY(!fake.openStreams().isEmpty() && fake.openStreams().value(0) != first);
        QTRY_VERIFY(stream.sse->isConnected());
        // A marker after them: the stream hands events on in order.
        bool marked = false;
        EventSubscription marker =
            stream.sse->getEventStream(u"TEST_MARKER"_qs).listen([&marked](const Json &) { marked = true; });
        // With the same five ids the badge is 5 before and after, so waiting for the number would
        // succeed before a single repeat was handled. Waiting for the marker proves that the batch
        // has gone through.
        send(again);
        fake.pushToAllStreams(porlu::http::eventFrame("TEST_MARKER", "{}"));
        QTRY_VERIFY(marked);
        QTRY_VERIFY(!unread.isSeeding());
        QCOMPARE(unread.getSessionUnreadCount(u"s"_qs), badge);
        QTRY_COMPARE(stream.prefs->totalUnreadCount(), badge);
        QCOMPARE(button.badge()->count(), badge);
        // The listener writes to a local variable through a reference, so it must not stay
        // subscribed beyond this function.
        marker.cancel();
    }

    // A user switch drops a list answer still on its way: the new user's badge starts from their own figure.
    void aListAnswerAfterAUserSwitchIsDropped()
    {
        FakeMarketplaceServer fake;
        fake.on("GET", "/chat/sessions", CannedReply{.status = 200, .body = sessionPage(u"r:5"_qs), .held = true});
        porlu::test::TestStream stream;
        stream.build(fake, porlu::test::streamTiming(2000, 400, 3000));
        porlu::api::ApiClient client(fake.baseUrl());
        porlu::api::ChatApi chat(client);
        ChatUnreadStateManager unread(*stream.sse, *stream.prefs, &chat);
        QVERIFY(runTask(unread.initialize()).ok());
        UnreadMessageSyncService sync;
        QVERIFY(runTask(sync.initialize(unread, *stream.prefs)).ok());
        // A message in an unknown session starts the list read that the switch has to outrun. The
        // wait after it makes sure the request is really on its way; otherwise there would be no
        // answer to drop.
        unread.handleNewMessage(Json{{"sessionId", "r"}, {"receiverId", 7}, {"messageId", 1}});
        QVERIFY(fake.waitForHeldReplies(1));
        // The counts are cleared before the account record changes hands, so nothing of user 7 is
        // left when user 8's figure of 1 is stored.
        QVERIFY(runTask(unread.clearStateOnUserSwitch()).ok());
        QVERIFY(runTask(stream.prefs->clearUserInfo()).ok());
        QVERIFY(runTask(stream.prefs->setUserInfo(nlohmann::ordered_json{{"id", 8}, {"unreadMessageCount", 1}})).ok());
        fake.releaseHeldReplies();
        QTRY_VERIFY(fake.heldReplies() == 0);
        // The test expects that nothing happens, so there is no state to wait for. The pause runs
        // the event loop long enough for a late answer to be delivered.
        QTest::qWait(50);
        // The answer must leave no count for r, so the sum stays 0 and the badge keeps the new
        // user's 1. Applying the answer would show 5.
        QCOMPARE(unread.totalUnreadCount(), 0);
        QCOMPARE(stream.prefs->totalUnreadCount(), 1);
    }
};

QTEST_MAIN(ChatUnreadTotalTest)
#include "tst_chat_unread_total.moc"
