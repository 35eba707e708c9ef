// The sandbox's chat over loopback HTTP: the buyer's seeded sessions as the client decodes them (pinned first,
// partners without secrets, last messages of every kind), paging and bad queries, pinning, a message the seller
// posts that raises the buyer's count and reaches both streams, clearing and deleting one side's view, and the
// conversation's reads: get-or-create with the newest page, older pages, and the read mark; editing and deleting
// own messages, typing events, the assistant's answers and the files behind the seeded file messages.
#include "sandbox_test_support.h"

#include "porlu/api/model/message_send_response_dto.h"
#include "porlu/api/model/page_chat_session.h"
#include "porlu/api/model/user_info.h"

#include <QDateTime>
#include <QTest>
#include <QUrl>

using porlu::api::ChatSession;
using porlu::api::PageChatSession;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// The endpoint takes one queryParam holding the whole record as text, so its brackets, commas,
// spaces and equals signs are percent-encoded together. The first arg() fills the page and the
// second the size: page 1 and size 2 end the text in "page=1, size=2]". Pages count from 0. The
// encoded bytes are plain ASCII, so fromLatin1 loses nothing.
QString sessionsPath(int page = 0, int size = 20)
{
    const QString param =
        u"ChatSessionQueryParam[userId=null, unreadOnly=null, pinnedOnly=null, page=%1, size=%2]"_qs.arg(page).arg(
            size);
    return u"/api/chat/sessions?queryParam="_qs + QString::fromLatin1(QUrl::toPercentEncoding(param));
}

// Keeps the page's order, so comparing the result with a literal list checks which conversations
// came back and also how they are sorted.
QStringList idsOf(const PageChatSession &page)
{
    QStringList ids;
    for (const ChatSession &session : page.content)
        ids << session.id;
    return ids;
}

} // namespace

// QTest runs init() and cleanup() around each test function and each data row, so a test may pin,
// delete or post and the next one still meets the seeded counts it compares against. Account
// numbers in the tests follow from the session ids: 1001 is the buyer, 1002 the seller, 1003 the
// rider, 1004 the administrator.
class SandboxChatTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // The marketplace's log lines since init(). Tests read from it what a response doesn't carry,
    // such as the events sent to another account.
    QStringList m_log;

    // A status other than 200, or a body that doesn't decode, gives an empty page instead of a
    // failure. Tests that care about the status therefore call m_session themselves.
    PageChatSession list(const QString &token, int page = 0, int size = 20)
    {
        const SandboxAnswer answer = m_session.call("GET", sessionsPath(page, size), {}, token);
        if (answer.status != 200)
            return {};
        return PageChatSession::fromJson(answer.json()).value_or(PageChatSession{});
    }

    // Returns a copy, so the result may outlive the temporary page it is often called on. Callers
    // that use -> without a check rely on the seed holding that conversation.
    static std::optional<ChatSession> find(const PageChatSession &page, const QString &id)
    {
        for (const ChatSession &session : page.content) {
            if (session.id == id)
                return session;
        }
        return std::nullopt;
    }

    // How many messages the conversation with `receiverId` holds, as `token`'s account reads it.
    qsizetype messagesOf(const QString &token, qint64 receiverId)
    {
        // totalElements counts the whole conversation, not the page that comes with it. The -1
        // stands for an answer that doesn't decode or has no total, which keeps it apart from an
        // empty conversation's 0.
        const auto session = ChatSession::fromJson(
            m_session.call("GET", u"/api/chat/sessions/receiver/%1"_qs.arg(receiverId), {}, token).json());
        return session && session->messages ? qsizetype(session->messages->totalElements.value_or(-1)) : -1;
    }

private Q_SLOTS:
    // A failed check here makes QTest skip the test function, so no test runs against a server
    // that didn't start.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        // The test object outlives a single test. Without this, a contains() check could be met by
        // a line that an earlier test left behind.
        m_log.clear();
        // Connected after start(), so what is logged during the start doesn't reach m_log.
        connect(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine, this,
                [this](const QString &line) { m_log << line; });
    }
    void cleanup() { m_session.stop(); }

    void theBuyersSessionsPinnedFirst()
    {
        // 1001_1006 leads because it is pinned. The other two follow by the time of their last
        // message.
        const PageChatSession page = list(m_session.signIn("buyer"));
        QCOMPARE(idsOf(page), (QStringList{u"1001_1006"_qs, u"1001_1003"_qs, u"1001_1002"_qs}));
        const std::optional<ChatSession> seller = find(page, u"1001_1002"_qs);
        // The fields are told from the side of the account that asks: "user" is the buyer here and
        // "partner" the other member. The same conversation read by the seller has the two
        // swapped.
        QCOMPARE(seller->userId, 1001);
        QCOMPARE(seller->partnerId, 1002);
        QCOMPARE(seller->partnerName, u"seller"_qs);
        QCOMPARE(seller->partnerAvatar, m_session.origin() + u"/images/stores/1002-logo.png"_qs);
        // The buyer has nothing left to read in this conversation, while one message still waits
        // for the seller.
        QCOMPARE(seller->userUnreadCount, 0);
        QCOMPARE(seller->partnerUnreadCount, 1);
        QVERIFY(find(page, u"1001_1006"_qs)->pinned);
        QVERIFY(seller->currentUser);
        QCOMPARE(seller->currentUser->id, 1001);
        // The account record embedded in a session must arrive with both of these fields unset.
        QVERIFY(!seller->currentUser->password && !seller->currentUser->twoFactorSecret);
        // The last messages: text, a picture the sandbox draws, a file record.
        QVERIFY(seller->latestMessageContent->contains(u"two boxes"_qs));
        const QString picture = *find(page, u"1001_1003"_qs)->latestMessageContent;
        // The message content is an absolute address on this server. call() takes a path, so the
        // origin is cut off the front before the picture is fetched, and no token is passed.
        QVERIFY(picture.startsWith(m_session.origin()));
        QCOMPARE(m_session.call("GET", picture.mid(m_session.origin().size())).status, 200);
        // A file message's content is JSON text. Searching for the key with its quotes tells it
        // from a message that merely mentions the word.
        QVERIFY(find(page, u"1001_1006"_qs)->latestMessageContent->contains(u"\"fileType\""_qs));
        QCOMPARE(find(page, u"1001_1003"_qs)->userUnreadCount, 2);
    }

    void unreadCountsAgreeWithTheAccounts_data()
    {
        QTest::addColumn<QByteArray>("account");
        for (const char *name : {"buyer", "seller", "rider", "seller2", "seller3", "admin"})
            QTest::newRow(name) << QByteArray(name);
    }
    // Two endpoints report unread messages, one per conversation and one per account, and they
    // must agree. For the buyer the sum is 2, all of it from 1001_1003. list() asks for one page
    // of 20, so the sum is complete only while a seeded account has at most 20 conversations.
    void unreadCountsAgreeWithTheAccounts()
    {
        QFETCH(QByteArray, account);
        const QString token = m_session.signIn(account);
        qint64 total = 0;
        for (const ChatSession &session : list(token).content)
            total += session.userUnreadCount;
        const auto me = porlu::api::UserInfo::fromJson(m_session.call("GET", u"/api/auth/me"_qs, {}, token).json());
        QVERIFY(me);
        // An absent count becomes -1, which no sum of unread counts can equal. With a default of 0
        // it would pass for accounts that have nothing unread.
        QCOMPARE(me->unreadMessageCount.value_or(-1), total);
    }

    void pagesAndRefusals()
    {
        const QString token = m_session.signIn("buyer");
        // Three conversations at two a page: page 0 holds 1001_1006 and 1001_1003, and page 1 is
        // left with 1001_1002.
        QCOMPARE(idsOf(list(token, 1, 2)), QStringList{u"1001_1002"_qs});
        QVERIFY(list(token, 5, 2).content.isEmpty());
        QCOMPARE(m_session.call("GET", sessionsPath()).status, 401);
        // This decodes to "page=0", which lacks the record's name and brackets that sessionsPath()
        // writes, so it is refused like the missing parameter below.
        QCOMPARE(m_session.call("GET", u"/api/chat/sessions?queryParam=page%3D0"_qs, {}, token).status, 400);
        QCOMPARE(m_session.call("GET", u"/api/chat/sessions"_qs, {}, token).status, 400);
    }

    void pinningTogglesAndReorders()
    {
        const QString token = m_session.signIn("buyer");
        // The request carries no wanted state: it flips the pin. The same call pins 1001_1002 here
        // and unpins 1001_1006 further down.
        const SandboxAnswer pinned = m_session.call("PUT", u"/api/chat/sessions/1001_1002/pin"_qs, {}, token);
        QCOMPARE(pinned.status, 200);
        QVERIFY(ChatSession::fromJson(pinned.json())->pinned);
        // With two pinned conversations 1001_1006 stays first and 1001_1002 moves up from third
        // place to second, ahead of the unpinned 1001_1003.
        QCOMPARE(idsOf(list(token)).first(), u"1001_1006"_qs);
        QCOMPARE(idsOf(list(token)).at(1), u"1001_1002"_qs);
        QVERIFY(m_log.join(u'\n').contains(u"chat 1001_1002 pinned by buyer"_qs));
        const SandboxAnswer unpinned = m_session.call("PUT", u"/api/chat/sessions/1001_1006/pin"_qs, {}, token);
        QVERIFY(!ChatSession::fromJson(unpinned.json())->pinned);
        // Once unpinned, 1001_1006 falls back to its place by time, which is last, and the
        // remaining pinned one leads.
        QCOMPARE(idsOf(list(token)), (QStringList{u"1001_1002"_qs, u"1001_1003"_qs, u"1001_1006"_qs}));
        // Only a member pins; the seller's own view is untouched.
        QCOMPARE(m_session.call("PUT", u"/api/chat/sessions/1001_1002/pin"_qs, {}, m_session.signIn("seller2")).status,
                 404);
        // The buyer's pin on 1001_1002 is still set at this point, so a pin stored for the
        // conversation as a whole would show up here.
        QVERIFY(!find(list(m_session.signIn("seller")), u"1001_1002"_qs)->pinned);
    }

    // After the pinned ones the list runs newest message first, as its rows show their times: a new message
    // brings its conversation up.
    void theListRunsNewestMessageFirst()
    {
        const QString buyer = m_session.signIn("buyer");
        // Walks the page and compares each unpinned conversation with the unpinned one before it.
        // The first has no valid predecessor and passes. Equal times are accepted: 10:00, 9:00,
        // 9:00 is in order, while 9:00, 10:00 is not.
        const auto inTimeOrder = [](const PageChatSession &page) {
            QDateTime previous;
            for (const ChatSession &session : page.content) {
                // Pinned conversations stand outside the time order, and one without a last
                // message has no time to compare. Skipping them leaves previous as it was, so
                // their neighbours are compared with each other.
                if (session.pinned || !session.latestMessageTime)
                    continue;
                const QDateTime at = session.latestMessageTime->toQDateTime();
                if (previous.isValid() && at > previous)
                    return false;
                previous = at;
            }
            return true;
        };
        QVERIFY(inTimeOrder(list(buyer)));
        const PageChatSession before = list(buyer);
        const QString last = idsOf(before).last();
        // Takes everything after the first underscore: "1001_1002" gives 1002. This works because
        // the buyer's own number is the first half of the id in the buyer's conversations.
        const qint64 partner = last.section(u'_', 1).toLongLong();
        // The conversation at the very bottom gets the message, so its move to the top of the
        // unpinned ones can't be missed.
        QCOMPARE(m_session
                     .call("POST", u"/api/chat/messages"_qs,
                           QByteArray(R"({"receiverId":)") + QByteArray::number(partner)
                               + R"(,"content":"newest","imageUrls":[]})",
                           buyer)
                     .status,
                 200);
        const PageChatSession after = list(buyer);
        QVERIFY(inTimeOrder(after));
        // Up to the first place after the pinned conversations.
        qsizetype pinned = 0;
        // The number of pinned conversations is also the index of the first unpinned one: with one
        // pinned, the conversation just written to must stand at index 1.
        for (const ChatSession &session : after.content)
            pinned += session.pinned ? 1 : 0;
        QCOMPARE(idsOf(after).at(pinned), last);
    }

    // Sends as the seller and then reads as the buyer, because the sender's own unread count
    // doesn't show the effect.
    void aMessageRaisesTheReceiversCount()
    {
        const QString seller = m_session.signIn("seller");
        const QString buyer = m_session.signIn("buyer");
        const SandboxAnswer sent =
            m_session.call("POST", u"/api/chat/messages"_qs,
                           R"({"receiverId":1001,"content":"出貨了 Shipped!","imageUrls":[]})", seller);
        QCOMPARE(sent.status, 200);
        const auto reply = porlu::api::MessageSendResponseDTO::fromJson(sent.json());
        QVERIFY(reply && reply->messageId && reply->sessionId == u"1001_1002"_qs);
        const std::optional<ChatSession> session = find(list(buyer), u"1001_1002"_qs);
        QCOMPARE(session->latestMessageContent, u"出貨了 Shipped!"_qs);
        QCOMPARE(session->latestMessageId, reply->messageId);
        // This conversation had 0 unread for the buyer in the seed, so exactly one message was
        // counted.
        QCOMPARE(session->userUnreadCount, 1);
        // The buyer's own read mark is the message just received: not shown as the buyer's own.
        QCOMPARE(session->userReadMessageId, reply->messageId);
        // The account's total takes in all conversations: the 2 seeded from 1001_1003 and the new
        // one make 3.
        const auto me = porlu::api::UserInfo::fromJson(m_session.call("GET", u"/api/auth/me"_qs, {}, buyer).json());
        QCOMPARE(me->unreadMessageCount, 3);
        const QString log = m_log.join(u'\n');
        QVERIFY(log.contains(u"event NEW_MESSAGE for user 1001"_qs));
        QVERIFY(log.contains(u"event NEW_MESSAGE for user 1002"_qs));
        // Bad messages change nothing.
        QCOMPARE(m_session.call("POST", u"/api/chat/messages"_qs, R"({"receiverId":1001})", seller).status, 400);
        // A receiver that isn't a number is a malformed request and gets 400. The 9999 below is
        // well formed but names no account, so it gets 404.
        QCOMPARE(m_session.call("POST", u"/api/chat/messages"_qs, R"({"receiverId":"x","content":"a"})", seller).status,
                 400);
        QCOMPARE(
            m_session.call("POST", u"/api/chat/messages"_qs, R"({"receiverId":9999,"content":"a"})", seller).status,
            404);
        QCOMPARE(m_session.call("POST", u"/api/chat/messages"_qs, "[", seller).status, 400);
        // The count is read again after the four refusals. A message stored in spite of its error
        // status would have raised it to 2.
        QCOMPARE(find(list(buyer), u"1001_1002"_qs)->userUnreadCount, 1);
    }

    void theConversationReads()
    {
        const QString buyer = m_session.signIn("buyer");
        const SandboxAnswer opened = m_session.call("GET", u"/api/chat/sessions/receiver/1006"_qs, {}, buyer);
        QCOMPARE(opened.status, 200);
        const std::optional<ChatSession> session = ChatSession::fromJson(opened.json());
        QVERIFY(session && session->id == u"1001_1006"_qs && session->messages && session->currentUser);
        QCOMPARE(session->currentUser->id, 1001);
        const QList<porlu::api::ChatMessage> newest = session->messages->content;
        // A page holds 20 of at least 45 messages, so pages 0 and 1 are full and page 2, read
        // further down, has at least 5 left.
        QCOMPARE(newest.size(), 20);
        QVERIFY(*session->messages->totalElements >= 45);
        // Ids must fall strictly from one message to the next, which means newest first and no
        // message twice on the page. Other tests rely on this when they take first() as the newest
        // message.
        for (qsizetype i = 1; i < newest.size(); ++i)
            QVERIFY(newest.at(i).id < newest.at(i - 1).id);
        QVERIFY(newest.first().content.contains(u"\"fileType\""_qs));
        // Page 2 holds the oldest: pictures drawn here, addresses on this server.
        const SandboxAnswer older = m_session.call("POST", u"/api/chat/sessions/messages"_qs,
                                                   R"({"page":2,"size":20,"sessionId":"1001_1006"})", buyer);
        QCOMPARE(older.status, 200);
        const std::optional<ChatSession> olderSession = ChatSession::fromJson(older.json());
        QVERIFY(olderSession && olderSession->messages);
        const QList<porlu::api::ChatMessage> oldest = olderSession->messages->content;
        // Pages run from new to old as well, so the highest id on page 2 must lie below the lowest
        // id on page 0.
        QVERIFY(!oldest.isEmpty() && oldest.first().id < newest.last().id);
        QVERIFY(m_log.join(u'\n').contains(u"chat 1001_1006 page 2 for buyer"_qs));
        bool picture = false;
        // This request leaves out size, so it also covers the server's own default for it.
        const std::optional<ChatSession> middle = ChatSession::fromJson(
            m_session.call("POST", u"/api/chat/sessions/messages"_qs, R"({"page":1,"sessionId":"1001_1006"})", buyer)
                .json());
        QVERIFY(middle && middle->messages);
        // One picture anywhere on the page is enough; the flag stays set once it is found.
        for (const auto &message : middle->messages->content)
            picture = picture || (message.content.startsWith(u"http"_qs) && message.content.endsWith(u".png"_qs));
        QVERIFY(picture);
        // The assistant's conversation is the client's own; a stranger's or a bad query gets nothing.
        const SandboxAnswer assistant = m_session.call("GET", u"/api/chat/sessions/receiver/0"_qs, {}, buyer);
        // Receiver 0 is the assistant. The answer is a success with no body, not a session and not
        // an error, so a reader must check for the empty body before decoding.
        QCOMPARE(assistant.status, 200);
        QVERIFY(assistant.body.isEmpty());
        // The buyer's own number: nobody has a conversation with themselves.
        QCOMPARE(m_session.call("GET", u"/api/chat/sessions/receiver/1001"_qs, {}, buyer).status, 404);
        QCOMPARE(m_session
                     .call("POST", u"/api/chat/sessions/messages"_qs, R"({"sessionId":"1001_1006"})",
                           m_session.signIn("rider"))
                     .status,
                 404);
        QCOMPARE(
            m_session.call("POST", u"/api/chat/sessions/messages"_qs, R"({"page":"x","sessionId":"1001_1006"})", buyer)
                .status,
            400);
    }

    // The administrator's seeded conversations with members: seller2's unread questions, seller3's answered one.
    void theAdministratorsConversationsAreSeeded()
    {
        const QString admin = m_session.signIn("admin");
        QCOMPARE(idsOf(list(admin)), (QStringList{u"1004_1005"_qs, u"1004_1006"_qs}));
        const SandboxAnswer opened = m_session.call("GET", u"/api/chat/sessions/receiver/1005"_qs, {}, admin);
        QCOMPARE(opened.status, 200);
        const std::optional<ChatSession> session = ChatSession::fromJson(opened.json());
        QVERIFY(session && session->id == u"1004_1005"_qs && session->messages);
        // Two of the three messages are unread. The third isn't the member's, and an account's own
        // messages don't count as unread for it.
        QCOMPARE(session->userUnreadCount, 2);
        QCOMPARE(session->messages->content.size(), 3);
        QVERIFY(session->latestMessageContent->contains(u"chain transaction hash"_qs));
        // Both of the member's messages are unread: the administrator has marked nothing read here yet.
        QVERIFY(!session->userReadMessageId);
        const std::optional<ChatSession> answered = find(list(admin), u"1004_1006"_qs);
        // The last message lies past the administrator's read mark and yet nothing is unread, so
        // the count can't be taken from the mark alone. An empty optional compares lower than any
        // value, so the comparison also holds when no mark is set.
        QVERIFY(answered && answered->userUnreadCount == 0 && answered->latestMessageId > answered->userReadMessageId);
        // The same number from the other side: what the administrator hasn't read is seller2's
        // partnerUnreadCount.
        QCOMPARE(find(list(m_session.signIn("seller2")), u"1004_1005"_qs)->partnerUnreadCount, 2);
    }

    void theReadMarkClearsTheCountAndTellsThePartner()
    {
        const QString buyer = m_session.signIn("buyer");
        const auto session =
            ChatSession::fromJson(m_session.call("GET", u"/api/chat/sessions/receiver/1003"_qs, {}, buyer).json());
        QVERIFY(session && session->messages && !session->messages->content.isEmpty());
        const qint64 newest = session->messages->content.first().id;
        // Makes sure there is something to mark. A missing mark is taken as 0, below the ids of
        // the messages.
        QVERIFY(session->userReadMessageId.value_or(0) < newest);
        QCOMPARE(find(list(buyer), u"1001_1003"_qs)->userUnreadCount, 2);
        // The mark is a position, not a single message: naming the newest id covers both unread
        // ones and takes the count from 2 to 0.
        QCOMPARE(
            m_session.call("PUT", u"/api/chat/sessions/1001_1003/read?messageId=%1"_qs.arg(newest), {}, buyer).status,
            200);
        QCOMPARE(find(list(buyer), u"1001_1003"_qs)->userUnreadCount, 0);
        QVERIFY(m_log.join(u'\n').contains(u"event MESSAGE_READ for user 1003"_qs));
        const auto again =
            ChatSession::fromJson(m_session.call("GET", u"/api/chat/sessions/receiver/1003"_qs, {}, buyer).json());
        // Read again from the server, to show that the mark was stored and not just acknowledged.
        QCOMPARE(again->userReadMessageId, newest);
        const auto riderView = ChatSession::fromJson(
            m_session.call("GET", u"/api/chat/sessions/receiver/1001"_qs, {}, m_session.signIn("rider")).json());
        // One stored mark has two names: the buyer's userReadMessageId is the rider's
        // partnerReadMessageId.
        QCOMPARE(riderView->partnerReadMessageId, newest);
        QCOMPARE(m_session.call("PUT", u"/api/chat/sessions/1001_1003/read"_qs, {}, buyer).status, 400);
        // The rider isn't a member of 1001_1002 and gets 404, the same answer as for a
        // conversation that isn't there.
        QCOMPARE(
            m_session.call("PUT", u"/api/chat/sessions/1001_1002/read?messageId=1"_qs, {}, m_session.signIn("rider"))
                .status,
            404);
    }

    void clearingAndDeletingOneSide()
    {
        const QString buyer = m_session.signIn("buyer");
        // Clearing takes the messages out of the buyer's view but leaves the conversation in the
        // list. Deleting it, further down, takes it off the list as well.
        QCOMPARE(m_session.call("DELETE", u"/api/chat/sessions/1001_1003/messages"_qs, {}, buyer).status, 200);
        const std::optional<ChatSession> cleared = find(list(buyer), u"1001_1003"_qs);
        QVERIFY(cleared && !cleared->latestMessageContent && !cleared->latestMessageId);
        // The two unread messages went with the view, without any read mark being sent.
        QCOMPARE(cleared->userUnreadCount, 0);
        QVERIFY(find(list(m_session.signIn("rider")), u"1001_1003"_qs)->latestMessageContent);
        QCOMPARE(m_session.call("DELETE", u"/api/chat/sessions/1001_1002"_qs, {}, buyer).status, 200);
        QVERIFY(!find(list(buyer), u"1001_1002"_qs));
        QVERIFY(find(list(m_session.signIn("seller")), u"1001_1002"_qs));
        // For the buyer the conversation is gone, so a second delete finds nothing, although the
        // seller still has it.
        QCOMPARE(m_session.call("DELETE", u"/api/chat/sessions/1001_1002"_qs, {}, buyer).status, 404);
        QCOMPARE(
            m_session.call("DELETE", u"/api/chat/sessions/1001_1002/messages"_qs, {}, m_session.signIn("rider")).status,
            404);
    }
    // A message, sent or edited, holds at most 5,000 characters, counted as characters (a Thai vowel sign is one):
    // a longer one is refused with the limit in words and changes nothing.
    void aMessageHoldsAtMostFiveThousandCharacters_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("refused");
        const QString thai = u"สวัสดีครับ"_qs; // ten characters
        // Ten characters 500 times make exactly 5,000, the longest text allowed. The next row adds
        // one and must be refused. Thai takes three bytes a character in UTF-8, so a limit counted
        // in bytes would already refuse this row at 15,000.
        QTest::newRow("5,000 Thai characters") << thai.repeated(500) << false;
        QTest::newRow("5,001 Thai characters") << thai.repeated(500) + u"ก"_qs << true;
        // This character takes two UTF-16 units, so the QString's size() is 10,000 for 5,000
        // characters. The row fails if the limit is checked with size().
        QTest::newRow("5,000 characters outside the basic plane") << u"\U0001F375"_qs.repeated(5000) << false;
        // About 3 MB of UTF-8. Even a body this large must get the ordinary refusal with its code.
        QTest::newRow("a million Thai characters") << thai.repeated(100000) << true;
    }

    void aMessageHoldsAtMostFiveThousandCharacters()
    {
        QFETCH(QString, content);
        QFETCH(bool, refused);
        const QString buyer = m_session.signIn("buyer");
        const QString seller = m_session.signIn("seller");
        // Builds the body for both requests. An edit names its message in the path, so only a new
        // message carries receiverId. Text goes through the JSON writer, which takes care of
        // escaping.
        const auto bodyOf = [](const QString &text, bool send) {
            porlu::api::Json body = porlu::api::Json::object();
            if (send)
                body["receiverId"] = 1002;
            body["content"] = text.toStdString();
            return QByteArray::fromStdString(porlu::api::dumpJson(body));
        };
        // Counted in the receiver's view before and after, so a message that was refused but still
        // delivered would be noticed.
        const qsizetype before = messagesOf(seller, 1001);
        const SandboxAnswer sent = m_session.call("POST", u"/api/chat/messages"_qs, bodyOf(content, true), buyer);
        QCOMPARE(sent.status, refused ? 400 : 200);
        QCOMPARE(messagesOf(seller, 1001), before + (refused ? 0 : 1));
        if (refused) {
            QCOMPARE(sent.code(), u"MESSAGE_TOO_LONG"_qs);
            // The refusal must contain the digits 5000 without a separator; "5,000" would not
            // match.
            QVERIFY2(sent.json().dump().find("5000") != std::string::npos, sent.json().dump().c_str());
        }
        // An edit is held to the same length.
        const auto first = porlu::api::MessageSendResponseDTO::fromJson(
            m_session.call("POST", u"/api/chat/messages"_qs, bodyOf(u"short"_qs, true), buyer).json());
        QVERIFY(first && first->messageId);
        // The edit targets the short message sent just above, because in the refused rows the
        // first message was never stored.
        const SandboxAnswer edited =
            m_session.call("PUT", u"/api/chat/messages/%1"_qs.arg(*first->messageId), bodyOf(content, false), buyer);
        QCOMPARE(edited.status, refused ? 400 : 200);
    }

    void onlyTheSenderEditsOrDeletes()
    {
        const QString buyer = m_session.signIn("buyer");
        const QString seller = m_session.signIn("seller");
        const auto reply = porlu::api::MessageSendResponseDTO::fromJson(
            m_session
                .call("POST", u"/api/chat/messages"_qs, R"({"receiverId":1002,"content":"two?","imageUrls":[]})", buyer)
                .json());
        QVERIFY(reply && reply->messageId);
        const QString path = u"/api/chat/messages/%1"_qs.arg(*reply->messageId);
        // The refused attempts come first, while the message exists and still has its first text.
        // The seller belongs to the conversation, so the answer is 403 and not the 404 an outsider
        // gets.
        QCOMPARE(m_session.call("PUT", path, R"({"content":"three?"})", seller).status, 403);
        QCOMPARE(m_session.call("DELETE", path, {}, seller).status, 403);
        QCOMPARE(m_session.call("PUT", path, R"({"content":""})", buyer).status, 400);
        const SandboxAnswer edited = m_session.call("PUT", path, R"({"content":"three?"})", buyer);
        QCOMPARE(edited.status, 200);
        const auto message = porlu::api::ChatMessage::fromJson(edited.json());
        QVERIFY(message && message->content == u"three?"_qs && message->id == *reply->messageId);
        // The partner sees the change on its next read.
        const auto sellerView =
            ChatSession::fromJson(m_session.call("GET", u"/api/chat/sessions/receiver/1001"_qs, {}, seller).json());
        // The message sent above is the newest, so it is the first on the page.
        QCOMPARE(sellerView->messages->content.first().content, u"three?"_qs);
        QCOMPARE(m_session.call("DELETE", path, {}, buyer).status, 200);
        QCOMPARE(m_session.call("DELETE", path, {}, buyer).status, 404);
        QCOMPARE(m_session.call("PUT", u"/api/chat/messages/999999"_qs, R"({"content":"x"})", buyer).status, 404);
        // Unlike clearing, which empties one side's view, deleting a message removes it for the
        // partner too.
        const auto after =
            ChatSession::fromJson(m_session.call("GET", u"/api/chat/sessions/receiver/1001"_qs, {}, seller).json());
        for (const auto &left : after->messages->content)
            QVERIFY(left.id != *reply->messageId);
        const QString log = m_log.join(u'\n');
        QVERIFY(log.contains(u"chat message %1 edited by buyer"_qs.arg(*reply->messageId)));
        QVERIFY(log.contains(u"chat message %1 deleted by buyer"_qs.arg(*reply->messageId)));
    }

    void typingReachesTheReceiver()
    {
        const QString buyer = m_session.signIn("buyer");
        QCOMPARE(m_session.call("POST", u"/api/chat/typing/start?receiverId=1002"_qs, {}, buyer).status, 200);
        QCOMPARE(m_session.call("POST", u"/api/chat/typing/stop?receiverId=1002"_qs, {}, buyer).status, 200);
        QCOMPARE(m_session.call("POST", u"/api/chat/typing/start?receiverId=x"_qs, {}, buyer).status, 400);
        QCOMPARE(m_session.call("POST", u"/api/chat/typing/start?receiverId=1002"_qs).status, 401);
        const QString log = m_log.join(u'\n');
        // Three start requests were made but two were refused, so exactly one line may stand in
        // the log.
        QCOMPARE(log.count(u"chat typing start by buyer to 1002"_qs), 1);
        QVERIFY(log.contains(u"chat typing stop by buyer to 1002"_qs));
        QVERIFY(log.contains(u"event USER_TYPING_START for user 1002"_qs));
        QVERIFY(log.contains(u"event USER_TYPING_STOP for user 1002"_qs));
    }

    // Each row pairs a question with the source that should answer it. Asking for a person is the
    // one that must also set humanSupportRequired.
    void theAssistantAnswers_data()
    {
        QTest::addColumn<QByteArray>("question");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("human");
        QTest::newRow("knowledge") << QByteArray("How do I return this?") << u"KNOWLEDGE"_qs << false;
        QTest::newRow("hand-over") << QByteArray("I want a human") << u"FALLBACK"_qs << true;
        QTest::newRow("rule") << QByteArray("hello") << u"RULE"_qs << false;
    }
    void theAssistantAnswers()
    {
        QFETCH(QByteArray, question);
        QFETCH(QString, source);
        QFETCH(bool, human);
        const QString buyer = m_session.signIn("buyer");
        // The question is pasted between two pieces of JSON without escaping, so a row's text must
        // not contain quotes or backslashes.
        const SandboxAnswer sent =
            m_session.call("POST", u"/api/chat/messages"_qs,
                           R"({"receiverId":0,"content":")" + question + R"(","imageUrls":[]})", buyer);
        QCOMPARE(sent.status, 200);
        const auto reply = porlu::api::MessageSendResponseDTO::fromJson(sent.json());
        QVERIFY(reply && reply->autoReplySource);
        QCOMPARE(reply->autoReplySource->wireText(), source);
        QCOMPARE(reply->humanSupportRequired, human);
        // The assistant's number is 0, so its conversation with buyer 1001 is 0_1001.
        QCOMPARE(reply->sessionId, u"0_1001"_qs);
        // No stream of the buyer is open here: the answer waits, and the client is told to reconnect.
        QCOMPARE(reply->sseStatus->wireText(), u"AUTO_REPLY_OFFLINE"_qs);
        const QString log = m_log.join(u'\n');
        // A sender gets the event for its own message too, so the question and its answer make
        // two.
        QCOMPARE(log.count(u"event NEW_MESSAGE for user 1001 queued"_qs), 2);
        QVERIFY(log.contains(u"to the assistant, answered (%1)"_qs.arg(source)));
    }

    void theSeededFilesAreServed()
    {
        const QString buyer = m_session.signIn("buyer");
        const auto session =
            ChatSession::fromJson(m_session.call("GET", u"/api/chat/sessions/receiver/1002"_qs, {}, buyer).json());
        QVERIFY(session && session->messages);
        QString textFile;
        // Finds the file record by its name. If the seed had no such message, textFile would stay
        // empty and there would be nothing to parse below.
        for (const auto &message : session->messages->content) {
            if (message.content.contains(u"care-guide.txt"_qs))
                textFile = message.content;
        }
        const auto file = porlu::api::parseJson(textFile.toStdString());
        const QString url = QString::fromStdString(file["fileUrl"].get<std::string>());
        QCOMPARE(url, m_session.origin() + u"/files/chat/care-guide.txt"_qs);
        const SandboxAnswer text = m_session.call("GET", url.mid(m_session.origin().size()));
        QCOMPARE(text.status, 200);
        QVERIFY(QString::fromUtf8(text.body).contains(u"帳篷保養指南"_qs));
        QCOMPARE(m_session.call("GET", u"/files/chat/warranty.pdf"_qs).status, 200);
        // PDF files begin with this signature, so the body is the document itself and not an error
        // page with status 200.
        QVERIFY(m_session.call("GET", u"/files/chat/warranty.pdf"_qs).body.startsWith("%PDF"));
        // A path that climbs out of the chat folder is answered like a file that doesn't exist.
        QCOMPARE(m_session.call("GET", u"/files/chat/../seed/accounts.json"_qs).status, 404);
        QCOMPARE(m_session.call("GET", u"/files/chat/none.txt"_qs).status, 404);
    }
};

// Creates the application object whose event loop the network calls need. The .moc include below
// is required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(SandboxChatTest)
#include "tst_sandbox_chat.moc"
