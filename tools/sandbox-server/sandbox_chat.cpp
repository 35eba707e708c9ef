// Chat between the seeded accounts, seeded from chat.json and the administrator's from admin_chat.json: GET /chat/sessions (the signed-in account's
// sessions, pinned first, then by their latest message; its queryParam in the record's text form), PUT
// /chat/sessions/{sessionId}/pin, DELETE /chat/sessions/{sessionId}/messages and /chat/sessions/{sessionId} (for the
// account's own view), and POST /chat/messages (stored; the receiver's unread count follows and NEW_MESSAGE goes to
// both sides), GET /chat/sessions/receiver/{receiverId} (the pair's session with its newest page, created when
// missing; nothing for the assistant, whose session the client builds), POST /chat/sessions/messages (a page of a
// session's messages, newest first) and PUT /chat/sessions/{sessionId}/read (the reader's count cleared, their mark
// raised and MESSAGE_READ pushed to the partner), PUT and DELETE /chat/messages/{messageId} (the sender's own only;
// the partner sees the change on its next read) and POST /chat/typing/start and /stop (USER_TYPING_START and
// USER_TYPING_STOP to the receiver). The assistant (user 0) answers every message with a support notice, a
// NEW_MESSAGE from user 0 in the session "0_" and the sender's id, which the client keeps. A seed session's
// "history" writes older messages in front of its own: texts, drawn pictures and file records by turns. The
// files the seeded file messages name are served under /files/chat/.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QDateTime>

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The longest message a chat takes, in characters (code points): a real server bounds what it stores and sends
// to every party, and a page of text is as much as one message is read as.
constexpr qsizetype kMaxChatMessageChars = 5000;

// Shared by sending and editing, so both keep the same limit. An empty optional means the text
// fits; otherwise the value is the finished 400 reply, which the caller returns before it changes
// any chat state.
std::optional<HttpReply> chatMessageTooLong(const std::string &content)
{
    // Counted in code points because the other lengths at hand would differ: std::string counts
    // UTF-8 bytes (a Chinese character takes three) and QString counts UTF-16 units (most emoji
    // take two).
    const qsizetype length = QString::fromStdString(content).toUcs4().size();
    // The limit itself is still allowed: 5000 characters pass and 5001 are refused.
    if (length <= kMaxChatMessageChars)
        return std::nullopt;
    return errorReply(400, "MESSAGE_TOO_LONG",
                      QStringLiteral("A message holds at most %1 characters (this one has %2)")
                          .arg(kMaxChatMessageChars)
                          .arg(length));
}

// Both members get the same id whoever asks: accounts 7 and 3 give "3_7" either way round.
// Sessions are looked up by this text, so the smaller id has to stay in front here and in the seed
// files.
QString chatSessionIdOf(qint64 a, qint64 b)
{
    return QStringLiteral("%1_%2").arg(qMin(a, b)).arg(qMax(a, b));
}

// The latest of the conversation's messages the viewer still sees, or null.
const Json *chatLatestFor(const Json &messages, const QString &sessionId, qint64 clearedUpTo)
{
    // The last match wins, which is the newest only because the message list is kept in ascending
    // id order. The result points into that list, so use it before the list is changed.
    const Json *latest = nullptr;
    for (const Json &message : messages) {
        if (textOf(message, "sessionId") == sessionId && integerOf(message, "id").value_or(0) > clearedUpTo)
            latest = &message;
    }
    return latest;
}

// The last message addressed to the user, or none.
std::optional<qint64> chatLastReceived(const Json &messages, const QString &sessionId, qint64 userId)
{
    // Depends on the same ascending order as chatLatestFor. It takes no clearing mark, so a
    // message the viewer has cleared away still counts here.
    std::optional<qint64> last;
    for (const Json &message : messages) {
        if (textOf(message, "sessionId") == sessionId && integerOf(message, "receiverId") == userId)
            last = integerOf(message, "id");
    }
    return last;
}

// Older messages of a seeded session, oldest first, alternating between its members.
QList<Json> chatSeedHistory(const Json &history, const QString &sessionId, qint64 a, qint64 b)
{
    // The messages written here carry no id; loadChatSeed numbers them together with all others
    // once everything is sorted by time.
    QList<Json> written;
    const Json lines = history.value("lines", Json::array());
    const Json pictures = history.value("pictures", Json::array());
    const Json files = history.value("files", Json::array());
    const qint64 count = history.value("count", qint64(0));
    // Minutes become seconds, so the default of 30 puts 1800 seconds between two messages.
    const qint64 step = history.value("stepMinutes", qint64(30)) * 60;
    QDateTime at = QDateTime::fromString(QString::fromStdString(history.value("from", std::string())), Qt::ISODate);
    // A session without history arrives as an empty object and leaves here with an empty list.
    // Empty lines must stop here too, since the line index below is taken modulo their number. A
    // count over 500 writes nothing at all rather than the first 500.
    if (!lines.is_array() || lines.empty() || !at.isValid() || count <= 0 || count > 500)
        return written;
    for (qint64 i = 0; i < count; ++i) {
        Json message = Json::object();
        // Even positions are written by the smaller id and odd ones by the larger, so the two
        // sides take turns starting with a.
        const bool fromA = i % 2 == 0;
        message["senderId"] = fromA ? a : b;
        message["receiverId"] = fromA ? b : a;
        message["sessionId"] = sessionId.toStdString();
        // Pictures take positions 3, 10, 17 and so on, where i / 7 gives 0, 1, 2 and picks them in
        // turn. Files do the same at 5, 16, 27 with i / 11. Position 38 fits both patterns and
        // becomes a picture because that test comes first. A file record is dumped to text, since
        // a message's content is a string.
        if (pictures.is_array() && !pictures.empty() && i % 7 == 3)
            message["content"] = pictures.at(static_cast<std::size_t>(i / 7) % pictures.size());
        else if (files.is_array() && !files.empty() && i % 11 == 5)
            message["content"] = files.at(static_cast<std::size_t>(i / 11) % files.size()).dump();
        else
            message["content"] = lines.at(static_cast<std::size_t>(i) % lines.size());
        // Message 0 is sent at the start time itself; with the default step, message 2 follows one
        // hour later.
        const std::string time = isoTime(at.toSecsSinceEpoch() + i * step);
        message["createdAt"] = time;
        message["updatedAt"] = time;
        written.append(std::move(message));
    }
    return written;
}

// The small files behind the seeded file messages: name, content type, body.
struct ChatSeedFile {
    const char *name;
    // Sent as the reply's content type unchanged, so a text file has to name its charset here.
    const char *contentType;
    // Read up to its first zero byte when it is served, so a body added here must not contain one.
    const char *body;
};
// The name is matched exactly against the rest of the request path, so it has to equal the file
// name used in the seeded messages' links, including case.
constexpr ChatSeedFile kChatSeedFiles[] = {
    {"care-guide.txt", "text/plain; charset=utf-8",
     "帳篷保養指南 Tent care guide\n\n1. 收帳前請晾乾 Dry the tent before packing it.\n"
     "2. 以清水擦拭，勿用清潔劑 Wipe with clean water, no detergent.\n"
     "3. 營柱分節收納 Fold the poles section by section.\n"},
    {"warranty.pdf", "application/pdf",
     "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [] /Count 0 >> "
     "endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n"},
    {"packing-list.pdf", "application/pdf",
     "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [] /Count 0 >> "
     "endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n"},
};

// What the assistant says back: a knowledge answer for returns and refunds, a hand-over to people when asked for
// one, a rule's greeting otherwise.
struct ChatAssistantAnswer {
    // Goes out as autoReplySource in the reply to the sender and into the log line.
    const char *source;
    // Drives both humanSupportRequired and pendingQuestionRecorded in the reply, so the two always
    // agree.
    bool humanSupport;
    const char *text;
};
// The tests run in order and the first hit decides: "Can a human help with my refund?" gets the
// returns answer, not the hand-over. Words are found anywhere in the text, so "returned" matches
// as well.
ChatAssistantAnswer chatAssistantAnswerTo(const QString &question)
{
    // Lowered once so that "Refund" and "REFUND" match the lower-case words below; the Chinese
    // words have no case.
    const QString asked = question.toLower();
    if (asked.contains(u"return") || asked.contains(u"refund") || asked.contains(u"退"))
        return {"KNOWLEDGE", false,
                "退貨請於收貨後 7 天內在訂單頁申請 Returns can be requested from the order page within 7 days of "
                "delivery."};
    if (asked.contains(u"human") || asked.contains(u"agent") || asked.contains(u"人工"))
        return {"FALLBACK", true, "已為您轉接客服，專人會盡快回覆 A support agent will follow up with you soon."};
    return {"RULE", false, "您好，我是 Porlu 智能客服 Hello, I am the Porlu assistant. How can I help?"};
}

// The answer for actions that have nothing to send back. The status is 200 rather than 204, and as
// there is no body, no content type is named either.
HttpReply chatNoContent()
{
    HttpReply reply;
    reply.status = 200;
    reply.contentType.clear();
    return reply;
}

} // namespace

// Needs the accounts loaded first, as each session's members are checked against them and the
// unread totals are written into them. The order of the steps matters: collect all messages, sort
// them by time, number them, and only then derive the read marks, which are ids.
bool SandboxMarketplace::loadChatSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/chat.json"), &reason);
    // Always returns false, so a caller can report and leave in one statement. The error pointer
    // may be null.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Two failures share this branch: without a value the file could not be read and the reader's
    // reason is passed on; with a value the JSON was read but is not an array.
    if (!seed || !seed->is_array())
        return fail(seed ? QStringLiteral("chat.json is not a list of sessions") : reason);
    // The administrator's conversations with members, in the same form, after the members' own.
    const std::optional<Json> adminSeed = readSeedFile(m_options.seedDir + QStringLiteral("/admin_chat.json"), &reason);
    if (!adminSeed || !adminSeed->is_array())
        return fail(adminSeed ? QStringLiteral("admin_chat.json is not a list of sessions") : reason);
    Json entries = *seed;
    for (const Json &entry : *adminSeed)
        entries.push_back(entry);
    // Reached only after both files were read as lists, so an unreadable file leaves the chats of
    // an earlier load in place.
    m_chats.clear();
    m_chatMessages = Json::array();
    m_nextChatMessageId = 1;
    for (const Json &entry : entries) {
        // An entry that is no object gets an empty id, which does not split into two numbers and
        // is therefore refused below.
        const QString id = entry.is_object() ? textOf(entry, "id") : QString();
        const QStringList members = id.split(u'_');
        bool okA = false;
        bool okB = false;
        const qint64 a = members.size() == 2 ? members.at(0).toLongLong(&okA) : 0;
        const qint64 b = members.size() == 2 ? members.at(1).toLongLong(&okB) : 0;
        // Since a must be below b, "7_3" and "5_5" are both refused. A reversed id would never be
        // found later, because chatSessionIdOf asks for "3_7" and a second session for the pair
        // would be created.
        if (!okA || !okB || a >= b || !account(a) || !account(b))
            return fail(QStringLiteral("a chat session whose id is not two accounts' ids, the smaller first"));
        ChatConversation chat;
        chat.id = id;
        chat.first = a;
        chat.second = b;
        chat.createdAt = entry.value("createdAt", isoTime(now()));
        for (const Json &pinner : entry.value("pinnedBy", Json::array())) {
            if (pinner.is_number_integer())
                chat.pinnedBy.insert(pinner.get<qint64>());
        }
        // JSON object keys are text, so the account id is turned back into a number. These counts
        // do more than show a badge: the read marks are worked out from them at the end of the
        // load.
        const Json unread = entry.value("unread", Json::object());
        for (auto it = unread.begin(); it != unread.end(); ++it) {
            if (it.value().is_number_integer())
                chat.unread[QString::fromStdString(it.key()).toLongLong()] = it.value().get<qint64>();
        }
        m_chats.push_back(std::move(chat));
        for (Json &older : chatSeedHistory(entry.value("history", Json::object()), id, a, b))
            m_chatMessages.push_back(std::move(older));
        // The file's own ids serve only to order this session's messages among themselves; they
        // are replaced further down, as ids from separate sessions or files may collide.
        QList<Json> own;
        for (const Json &message : entry.value("messages", Json::array())) {
            const std::optional<qint64> messageId = message.is_object() ? integerOf(message, "id") : std::nullopt;
            if (!messageId || textOf(message, "sessionId") != id)
                return fail(QStringLiteral("a chat message without id or of another session"));
            own.append(message);
        }
        // Sorting by time later is stable too, so this order survives for messages of one session
        // that share the same createdAt.
        std::stable_sort(own.begin(), own.end(), [](const Json &x, const Json &y) {
            return integerOf(x, "id").value_or(0) < integerOf(y, "id").value_or(0);
        });
        for (Json &message : own)
            m_chatMessages.push_back(std::move(message));
    }
    // Oldest first, as they were written; ids follow that order, so a read mark covers everything before it.
    std::stable_sort(m_chatMessages.begin(), m_chatMessages.end(),
                     [](const Json &x, const Json &y) { return textOf(x, "createdAt") < textOf(y, "createdAt"); });
    // Numbered from 1 through all sessions together. Afterwards the counter stands one above the
    // highest id in use, which clearing and deleting a session rely on.
    for (Json &message : m_chatMessages)
        message["id"] = m_nextChatMessageId++;
    // Each member has read what came before their unread count.
    for (ChatConversation &chat : m_chats) {
        for (const qint64 member : {chat.first, chat.second}) {
            const auto count = chat.unread.find(member);
            // The number of newest received messages to pass over as unread. With received ids 4,
            // 9 and 12 and a count of 1, message 12 is skipped and the mark becomes 9.
            qint64 skip = count == chat.unread.end() ? 0 : count->second;
            for (auto it = m_chatMessages.rbegin(); it != m_chatMessages.rend(); ++it) {
                if (textOf(*it, "sessionId") != chat.id || integerOf(*it, "receiverId") != member)
                    continue;
                // Messages are counted from the newest backwards. When the count covers every
                // message the member received, the loop runs out and no mark is set, which is
                // later shown as null.
                if (skip-- > 0)
                    continue;
                chat.readUpTo[member] = integerOf(*it, "id").value_or(0);
                break;
            }
        }
    }
    // Every account gets its total, including those without any chat, whose count becomes 0.
    for (const auto &[id, owner] : m_accounts)
        recountChatUnread(id);
    return true;
}

// Call this after each change to a session's unread counts. The total is added up afresh from all
// sessions rather than adjusted, so it cannot drift away from them. An unknown account is ignored.
void SandboxMarketplace::recountChatUnread(qint64 userId)
{
    auto owner = m_accounts.find(userId);
    if (owner == m_accounts.end())
        return;
    qint64 total = 0;
    for (const ChatConversation &chat : m_chats) {
        const auto count = chat.unread.find(userId);
        if (count != chat.unread.end())
            total += count->second;
    }
    owner->second.user["unreadMessageCount"] = total;
}

// Returns null alike for an unknown id, a session the member does not belong to and one they have
// deleted, so handlers answer 404 in all three cases and do not reveal which it was. The pointer
// refers into m_chats; use it before another session is added, as growing the list may move its
// entries.
SandboxMarketplace::ChatConversation *SandboxMarketplace::chatOf(const QString &sessionId, qint64 member)
{
    for (ChatConversation &chat : m_chats) {
        if (chat.id == sessionId && (chat.first == member || chat.second == member) && !chat.hiddenFor.contains(member))
            return &chat;
    }
    return nullptr;
}

// The record is written from the viewer's side: in session "3_7" seen by 7, the user fields speak
// of 7 and the partner fields of 3. The caller must pass one of the two members, because any other
// id would be given the first member as partner.
Json SandboxMarketplace::chatSessionView(const ChatConversation &chat, qint64 viewer) const
{
    const qint64 partner = chat.first == viewer ? chat.second : chat.first;
    const auto countOf = [&chat](qint64 user) {
        const auto found = chat.unread.find(user);
        return found == chat.unread.end() ? qint64(0) : found->second;
    };
    // Without a mark the limit is 0, and since ids start at 1 every message is visible.
    const auto cleared = chat.clearedUpTo.find(viewer);
    const Json *latest =
        chatLatestFor(m_chatMessages, chat.id, cleared == chat.clearedUpTo.end() ? 0 : cleared->second);
    Json view = Json::object();
    view["id"] = chat.id.toStdString();
    view["userId"] = viewer;
    view["partnerId"] = partner;
    view["userUnreadCount"] = countOf(viewer);
    view["partnerUnreadCount"] = countOf(partner);
    // A session without visible messages, whether new or just cleared, has null for the latest id,
    // time and content.
    view["latestMessageId"] = latest ? Json(integerOf(*latest, "id").value_or(0)) : Json(nullptr);
    view["latestMessageTime"] = latest ? latest->value("createdAt", Json(nullptr)) : Json(nullptr);
    view["pinned"] = chat.pinnedBy.contains(viewer);
    const Account *other = account(partner);
    view["partnerName"] = other ? other->username.toStdString() : std::string();
    // An account's own picture, else its store's logo.
    QString avatar = other ? textOf(other->user, "avatar") : QString();
    if (avatar.isEmpty()) {
        // The loop does not stop at the first hit, so for a seller with several stores the last
        // one's logo is used.
        for (const Json &store : m_stores) {
            if (integerOf(store, "sellerId") == partner)
                avatar = textOf(store, "logoUrl");
        }
    }
    view["partnerAvatar"] = avatar.isEmpty() ? Json(nullptr) : Json(avatar.toStdString());
    view["latestMessageContent"] = latest ? latest->value("content", Json(nullptr)) : Json(nullptr);
    // A member's read mark is the last message addressed to them.
    const std::optional<qint64> userMark = chatLastReceived(m_chatMessages, chat.id, viewer);
    const std::optional<qint64> partnerMark = chatLastReceived(m_chatMessages, chat.id, partner);
    // These marks come from the messages alone and not from readUpTo. chatConversationView
    // overwrites both keys with what each side really marked, so the list and an open conversation
    // may show different values.
    view["userReadMessageId"] = userMark ? Json(*userMark) : Json(nullptr);
    view["partnerReadMessageId"] = partnerMark ? Json(*partnerMark) : Json(nullptr);
    view["createdAt"] = chat.createdAt;
    // Falls back to the session's creation, so this is never missing; the session list sorts by it
    // when there is no message time.
    view["updatedAt"] = latest ? latest->value("createdAt", Json(chat.createdAt)) : Json(chat.createdAt);
    // The viewer's account as a User record, never with a password or a two-factor secret.
    if (const Account *self = account(viewer)) {
        // Built field by field instead of copying the stored user record, so a field added to that
        // record does not reach clients by itself.
        Json user = Json::object();
        user["id"] = self->id;
        user["username"] = self->username.toStdString();
        user["role"] = self->role.toStdString();
        user["status"] = "ACTIVE";
        if (!self->email.isEmpty())
            user["email"] = self->email.toStdString();
        const QString ownAvatar = textOf(self->user, "avatar");
        if (!ownAvatar.isEmpty())
            user["avatar"] = ownAvatar.toStdString();
        // Both times are the session's creation time, not the account's.
        user["createdAt"] = chat.createdAt;
        user["updatedAt"] = chat.createdAt;
        view["currentUser"] = std::move(user);
    }
    return withOrigin(std::move(view));
}

HttpReply SandboxMarketplace::listChatSessions(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<QString> param = queryValue(request, "queryParam");
    if (!param || !param->startsWith(u"ChatSessionQueryParam["))
        return errorReply(400, "BAD_REQUEST",
                          QStringLiteral("The query value queryParam must be a ChatSessionQueryParam"));
    // An absent field and the text "null" both mean the default, as an unset field of a record is
    // written that way. Text that is no number gives an empty optional, which is refused below
    // instead of being replaced silently.
    const auto number = [&param](const char *name, qint64 fallback) -> std::optional<qint64> {
        const std::optional<QString> text = recordTextField(*param, QString::fromLatin1(name));
        if (!text || *text == u"null")
            return fallback;
        bool ok = false;
        const qint64 value = text->toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    };
    const std::optional<qint64> page = number("page", 0);
    const std::optional<qint64> size = number("size", 20);
    // The size of at least 1 is also needed for the page count, which divides by it.
    if (!page || *page < 0 || !size || *size < 1 || *size > 100)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page must be at least 0 and size from 1 to 100"));
    // Anything but the exact text "true", including an absent field, leaves the filter off.
    const bool unreadOnly = recordTextField(*param, QStringLiteral("unreadOnly")) == u"true";
    const bool pinnedOnly = recordTextField(*param, QStringLiteral("pinnedOnly")) == u"true";

    QList<Json> views;
    for (const ChatConversation &chat : m_chats) {
        if ((chat.first != owner->id && chat.second != owner->id) || chat.hiddenFor.contains(owner->id))
            continue;
        Json view = chatSessionView(chat, owner->id);
        // The filters read the finished view, so they judge by the same numbers the client is
        // shown.
        if (unreadOnly && view["userUnreadCount"].get<qint64>() == 0)
            continue;
        if (pinnedOnly && !view["pinned"].get<bool>())
            continue;
        views.append(std::move(view));
    }
    // Filtering and sorting come before paging, so the totals describe the filtered list and the
    // pages join up. Sessions that compare equal stay in the order of m_chats.
    std::stable_sort(views.begin(), views.end(), [](const Json &a, const Json &b) {
        if (a["pinned"].get<bool>() != b["pinned"].get<bool>())
            return a["pinned"].get<bool>();
        // Newest message first, as the list shows their times; a session without messages by its own update.
        const auto latest = [](const Json &view) {
            const QString message = textOf(view, "latestMessageTime");
            return message.isEmpty() ? textOf(view, "updatedAt") : message;
        };
        // Times are compared as text. That follows real time only while all of them are written in
        // the same ISO form and zone, a rule the seed files must keep as well.
        return latest(a) > latest(b);
    });
    const qint64 total = views.size();
    Json content = Json::array();
    // With 45 sessions and a size of 20, page 1 takes 20 to 39 and page 2 takes 40 to 44. Page 3
    // would start at 60, so the loop does not run and the content is an empty array, not an error.
    for (qint64 i = *page * *size; i < qMin(total, (*page + 1) * *size); ++i)
        content.push_back(views.at(i));
    Json body = Json::object();
    body["totalElements"] = total;
    // Rounds up: 45 sessions at 20 a page give 64 / 20 = 3 pages, and no sessions give 0.
    body["totalPages"] = (total + *size - 1) / *size;
    body["size"] = *size;
    body["number"] = *page;
    body["numberOfElements"] = content.size();
    body["first"] = *page == 0;
    body["last"] = (*page + 1) * *size >= total;
    body["empty"] = content.empty();
    // Moved in last, because the element count and the empty flag above still read it.
    body["content"] = std::move(content);
    return jsonReply(body);
}

HttpReply SandboxMarketplace::toggleChatPin(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    // If the path has no such segment the id is empty, which no session has, so the request ends
    // in the 404 below.
    const QString sessionId = QString::fromLatin1(segmentsOf(request.path).value(3));
    ChatConversation *chat = chatOf(sessionId, owner->id);
    if (!chat)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No chat session %1").arg(sessionId));
    // The request does not say which state is wanted, so sending it twice restores the first one.
    // Only the caller's own pin changes, and the reply shows the new state.
    if (chat->pinnedBy.contains(owner->id))
        chat->pinnedBy.remove(owner->id);
    else
        chat->pinnedBy.insert(owner->id);
    Q_EMIT logLine(
        QStringLiteral("  chat %1 %2 by %3")
            .arg(sessionId, chat->pinnedBy.contains(owner->id) ? QStringLiteral("pinned") : QStringLiteral("unpinned"))
            .arg(owner->username));
    return jsonReply(chatSessionView(*chat, owner->id));
}

HttpReply SandboxMarketplace::clearChatMessages(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const QString sessionId = QString::fromLatin1(segmentsOf(request.path).value(3));
    ChatConversation *chat = chatOf(sessionId, owner->id);
    if (!chat)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No chat session %1").arg(sessionId));
    // Nothing is removed from the store; the highest id given out so far becomes the caller's
    // lower limit. If the next id is 42 the mark is 41, so message 42 will be visible again, while
    // the partner still sees everything.
    chat->clearedUpTo[owner->id] = m_nextChatMessageId - 1;
    chat->unread.erase(owner->id);
    recountChatUnread(owner->id);
    Q_EMIT logLine(QStringLiteral("  chat %1 cleared by %2").arg(sessionId, owner->username));
    return chatNoContent();
}

HttpReply SandboxMarketplace::deleteChatSession(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const QString sessionId = QString::fromLatin1(segmentsOf(request.path).value(3));
    ChatConversation *chat = chatOf(sessionId, owner->id);
    if (!chat)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No chat session %1").arg(sessionId));
    // The mark is set here too, because a deleted session can come back: when it does, only
    // messages newer than the deletion are shown.
    chat->clearedUpTo[owner->id] = m_nextChatMessageId - 1;
    chat->unread.erase(owner->id);
    chat->pinnedBy.remove(owner->id);
    // The session stays in m_chats for the partner. It returns for this account when either side
    // sends a message or when the account opens it through the receiver route.
    chat->hiddenFor.insert(owner->id);
    recountChatUnread(owner->id);
    Q_EMIT logLine(QStringLiteral("  chat %1 deleted by %2").arg(sessionId, owner->username));
    return chatNoContent();
}

HttpReply SandboxMarketplace::sendChatMessage(const HttpRequest &request)
{
    const Account *sender = signedInAccount(request);
    if (!sender)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> receiverId = integerOf(*body, "receiverId");
    const auto content = body->find("content");
    // The iterator points into body, which therefore has to stay unchanged for the rest of the
    // function. The end test must come before the type test.
    if (!receiverId || content == body->end() || !content->is_string() || content->get<std::string>().empty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A message needs a receiverId and a content text"));
    if (const std::optional<HttpReply> tooLong = chatMessageTooLong(content->get<std::string>()))
        return *tooLong;
    // Has to come before the account check, since the assistant is reached by the number 0 and its
    // messages take their own path without a session in m_chats.
    if (*receiverId == 0)
        return answerAsAssistant(*sender, QString::fromStdString(content->get<std::string>()));
    if (*receiverId == sender->id || !account(*receiverId))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No account %1 to write to").arg(*receiverId));
    const QString sessionId = chatSessionIdOf(sender->id, *receiverId);
    // Searched by id alone and not through chatOf, which passes over sessions the sender has
    // deleted; using it here would create a second session with the same id.
    auto chat = std::find_if(m_chats.begin(), m_chats.end(),
                             [&sessionId](const ChatConversation &c) { return c.id == sessionId; });
    const std::string sentAt = isoTime(now());
    if (chat == m_chats.end()) {
        ChatConversation created;
        created.id = sessionId;
        created.first = qMin(sender->id, *receiverId);
        created.second = qMax(sender->id, *receiverId);
        created.createdAt = sentAt;
        m_chats.push_back(std::move(created));
        // Taken anew because adding to the list may invalidate earlier iterators.
        chat = m_chats.end() - 1;
    }
    // A message brings the session back for both members. Their clearing marks stay, so what they
    // had removed does not return with it.
    chat->hiddenFor.clear();
    // A missing count starts at 0. The change is followed at once by a recount, so the receiver's
    // total is right before the event goes out.
    chat->unread[*receiverId] += 1;
    recountChatUnread(*receiverId);

    Json message = Json::object();
    // Appending with the next higher id keeps the list in ascending order, which every search for
    // the latest message and the paging depend on.
    message["id"] = m_nextChatMessageId++;
    message["senderId"] = sender->id;
    message["receiverId"] = *receiverId;
    message["sessionId"] = sessionId.toStdString();
    message["content"] = content->get<std::string>();
    message["createdAt"] = sentAt;
    message["updatedAt"] = sentAt;
    m_chatMessages.push_back(message);
    Q_EMIT logLine(QStringLiteral("  chat message %1 from %2 in %3")
                       .arg(message["id"].get<qint64>())
                       .arg(sender->username, sessionId));

    const bool online = !streamsOf(*receiverId).isEmpty();
    const bool senderOnline = !streamsOf(sender->id).isEmpty();
    // The event is a copy with the sender's name added; the stored message does not carry the
    // name.
    Json event = withOrigin(message);
    event["senderName"] = sender->username.toStdString();
    pushEvent(*receiverId, QStringLiteral("NEW_MESSAGE"), event);
    pushEvent(sender->id, QStringLiteral("NEW_MESSAGE"), event);

    Json reply = Json::object();
    reply["messageId"] = message["id"];
    reply["sessionId"] = sessionId.toStdString();
    reply["status"] = "SENT";
    // Tells who had an open stream: with the receiver connected and the sender not, it is
    // SENDER_OFFLINE. The status field stays SENT in all four cases, because the message is stored
    // either way.
    reply["sseStatus"] =
        online ? (senderOnline ? "SENT" : "SENDER_OFFLINE") : (senderOnline ? "RECEIVER_OFFLINE" : "BOTH_OFFLINE");
    reply["receiverOnline"] = online;
    reply["sentAt"] = sentAt;
    return jsonReply(reply);
}

// The caller must have checked that page is not negative and size is at least 1, as size is a
// divisor here. It starts from the list's view of the session and adds the messages.
Json SandboxMarketplace::chatConversationView(const ChatConversation &chat, qint64 viewer, qint64 page,
                                              qint64 size) const
{
    Json view = chatSessionView(chat, viewer);
    const qint64 partner = chat.first == viewer ? chat.second : chat.first;
    // A member who has marked nothing yet gets null rather than 0.
    const auto markOf = [&chat](qint64 member) {
        const auto found = chat.readUpTo.find(member);
        return found == chat.readUpTo.end() ? Json(nullptr) : Json(found->second);
    };
    // What each side marked read, which the conversation's read marks show.
    view["userReadMessageId"] = markOf(viewer);
    view["partnerReadMessageId"] = markOf(partner);
    const auto cleared = chat.clearedUpTo.find(viewer);
    const qint64 clearedUpTo = cleared == chat.clearedUpTo.end() ? 0 : cleared->second;
    // Holds pointers so that only the requested page is copied. They remain valid because
    // m_chatMessages is not changed while this runs.
    QList<const Json *> newestFirst;
    for (auto it = m_chatMessages.rbegin(); it != m_chatMessages.rend(); ++it) {
        if (textOf(*it, "sessionId") == chat.id && integerOf(*it, "id").value_or(0) > clearedUpTo)
            newestFirst.append(&*it);
    }
    const qint64 total = newestFirst.size();
    Json content = Json::array();
    // Page 0 begins with the newest message. A message that arrives between two requests shifts
    // all older ones by one place, so the next page can repeat the last message of the one before.
    for (qint64 i = page * size; i < qMin(total, (page + 1) * size); ++i)
        content.push_back(withOrigin(*newestFirst.at(i)));
    Json messages = Json::object();
    messages["totalElements"] = total;
    messages["totalPages"] = (total + size - 1) / size;
    messages["size"] = size;
    messages["number"] = page;
    messages["numberOfElements"] = content.size();
    messages["first"] = page == 0;
    messages["last"] = (page + 1) * size >= total;
    messages["empty"] = content.empty();
    messages["content"] = std::move(content);
    view["messages"] = std::move(messages);
    return view;
}

HttpReply SandboxMarketplace::chatSessionWithReceiver(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    bool ok = false;
    const qint64 receiverId = QString::fromLatin1(segmentsOf(request.path).value(4)).toLongLong(&ok);
    if (!ok)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The receiver must be a user id"));
    // The assistant's conversation lives on the client.
    if (receiverId == 0)
        return chatNoContent();
    if (receiverId == owner->id || !account(receiverId))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No account %1 to write to").arg(receiverId));
    const QString sessionId = chatSessionIdOf(owner->id, receiverId);
    // Looked up without regard to who has deleted the session, so that it is reused and not
    // created twice.
    auto chat = std::find_if(m_chats.begin(), m_chats.end(),
                             [&sessionId](const ChatConversation &c) { return c.id == sessionId; });
    if (chat == m_chats.end()) {
        ChatConversation created;
        created.id = sessionId;
        created.first = qMin(owner->id, receiverId);
        created.second = qMax(owner->id, receiverId);
        created.createdAt = isoTime(now());
        m_chats.push_back(std::move(created));
        chat = m_chats.end() - 1;
        Q_EMIT logLine(QStringLiteral("  chat %1 created by %2").arg(sessionId, owner->username));
    }
    // Only the caller sees the session again. A partner who deleted it is left alone until a
    // message is really sent.
    chat->hiddenFor.remove(owner->id);
    // The first page and 20 entries are also the defaults of chatSessionMessages, so a client can
    // go on from here with page 1.
    return jsonReply(chatConversationView(*chat, owner->id, 0, 20));
}

HttpReply SandboxMarketplace::chatSessionMessages(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // A missing key and null mean the default. A value of another kind, such as "2" as text or
    // 1.5, gives an empty optional and leads to the 400 below.
    const auto number = [&body](const char *key, qint64 fallback) -> std::optional<qint64> {
        const auto found = body->find(key);
        if (found == body->end() || found->is_null())
            return fallback;
        return found->is_number_integer() ? std::optional<qint64>(found->get<qint64>()) : std::nullopt;
    };
    const std::optional<qint64> page = number("page", 0);
    const std::optional<qint64> size = number("size", 20);
    const auto sessionId = body->find("sessionId");
    // The order of the tests matters: each optional is checked before it is read, and the iterator
    // is compared with the end before its type is asked.
    if (!page || *page < 0 || !size || *size < 1 || *size > 100 || sessionId == body->end() || !sessionId->is_string())
        return errorReply(400, "BAD_REQUEST",
                          QStringLiteral("A sessionId, page at least 0 and size from 1 to 100 are needed"));
    const QString id = QString::fromStdString(sessionId->get<std::string>());
    // A session the caller has deleted is not found here; it has to be opened through the receiver
    // route first.
    const ChatConversation *chat = chatOf(id, owner->id);
    if (!chat)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No chat session %1").arg(id));
    Q_EMIT logLine(QStringLiteral("  chat %1 page %2 for %3").arg(id).arg(*page).arg(owner->username));
    return jsonReply(chatConversationView(*chat, owner->id, *page, *size));
}

HttpReply SandboxMarketplace::markChatSessionRead(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const QString sessionId = QString::fromLatin1(segmentsOf(request.path).value(3));
    ChatConversation *chat = chatOf(sessionId, owner->id);
    if (!chat)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No chat session %1").arg(sessionId));
    bool ok = false;
    // A missing parameter becomes empty text, which is no number, and so ends in the same 400 as a
    // wrong one.
    const qint64 messageId = queryValue(request, "messageId").value_or(QString()).toLongLong(&ok);
    if (!ok || messageId < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("messageId must be a message id"));
    qint64 &mark = chat->readUpTo[owner->id];
    // The mark only rises: if it stands at 12 and a late request brings 9, it stays at 12. A first
    // mark starts from 0.
    mark = qMax(mark, messageId);
    // The whole count goes, whichever message was named, so reading is not tracked message by
    // message.
    chat->unread.erase(owner->id);
    recountChatUnread(owner->id);
    Q_EMIT logLine(QStringLiteral("  chat %1 read up to %2 by %3").arg(sessionId).arg(mark).arg(owner->username));
    const qint64 partner = chat->first == owner->id ? chat->second : chat->first;
    Json event = Json::object();
    event["sessionId"] = sessionId.toStdString();
    // Sends the mark as it now stands and not the id from the request, so the partner's display
    // never moves backwards.
    event["messageId"] = mark;
    event["readerId"] = owner->id;
    pushEvent(partner, QStringLiteral("MESSAGE_READ"), event);
    return chatNoContent();
}

// No entry is made in m_chats, so this conversation does not appear in the session list and adds
// nothing to an unread count. Both messages are stored all the same, and the sender can edit or
// delete their question by its id.
HttpReply SandboxMarketplace::answerAsAssistant(const Account &sender, const QString &content)
{
    const QString sessionId = QStringLiteral("0_%1").arg(sender.id);
    const std::string sentAt = isoTime(now());
    Json question = Json::object();
    question["id"] = m_nextChatMessageId++;
    question["senderId"] = sender.id;
    question["receiverId"] = 0;
    question["sessionId"] = sessionId.toStdString();
    question["content"] = content.toStdString();
    question["createdAt"] = sentAt;
    question["updatedAt"] = sentAt;
    m_chatMessages.push_back(question);
    const ChatAssistantAnswer answer = chatAssistantAnswerTo(content);
    // Starts as a copy to keep the session id and both times; the id, the two parties and the
    // content are then replaced. Question and answer get neighbouring ids, such as 50 and 51, so
    // the answer sorts after the question despite equal times.
    Json reply = question;
    reply["id"] = m_nextChatMessageId++;
    reply["senderId"] = 0;
    reply["receiverId"] = sender.id;
    reply["content"] = answer.text;
    m_chatMessages.push_back(reply);
    Q_EMIT logLine(QStringLiteral("  chat message %1 from %2 to the assistant, answered (%3)")
                       .arg(question["id"].get<qint64>())
                       .arg(sender.username, QString::fromLatin1(answer.source)));
    // The question goes out before the answer, so the client receives them in the order of their
    // ids.
    pushEvent(sender.id, QStringLiteral("NEW_MESSAGE"), withOrigin(question));
    Json event = reply;
    event["senderName"] = "AI";
    pushEvent(sender.id, QStringLiteral("NEW_MESSAGE"), event);
    const bool online = !streamsOf(sender.id).isEmpty();
    Json body = Json::object();
    body["messageId"] = question["id"];
    body["sessionId"] = sessionId.toStdString();
    body["status"] = "SENT";
    // The answer could not go out live: the client re-establishes its stream and gets it queued.
    body["sseStatus"] = online ? "AUTO_REPLY_SENT" : "AUTO_REPLY_OFFLINE";
    // The receiver here is the assistant, which counts as present at all times; whether the sender
    // is connected shows in sseStatus only.
    body["receiverOnline"] = true;
    body["sentAt"] = sentAt;
    body["autoReplySource"] = answer.source;
    body["humanSupportRequired"] = answer.humanSupport;
    body["pendingQuestionRecorded"] = answer.humanSupport;
    return jsonReply(body);
}

HttpReply SandboxMarketplace::updateChatMessage(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    bool ok = false;
    const qint64 id = QString::fromLatin1(segmentsOf(request.path).value(3)).toLongLong(&ok);
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const auto content = body->find("content");
    // The result of reading the id is tested only here, so a bad id and an unusable content share
    // one answer.
    if (!ok || content == body->end() || !content->is_string() || content->get<std::string>().empty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An edit needs a message id and a content text"));
    if (const std::optional<HttpReply> tooLong = chatMessageTooLong(content->get<std::string>()))
        return *tooLong;
    for (Json &message : m_chatMessages) {
        if (integerOf(message, "id") != id)
            continue;
        // Tested after the message was found, so an unknown id gives 404 and another account's
        // message gives 403.
        if (integerOf(message, "senderId") != owner->id)
            return errorReply(403, "FORBIDDEN", QStringLiteral("Only the sender may edit a message"));
        // Changed in place: id, position and createdAt stay, so paging and the read marks are not
        // affected. Only updatedAt tells that the text was edited.
        message["content"] = content->get<std::string>();
        message["updatedAt"] = isoTime(now());
        Q_EMIT logLine(QStringLiteral("  chat message %1 edited by %2").arg(id).arg(owner->username));
        return jsonReply(withOrigin(message));
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("No chat message %1").arg(id));
}

HttpReply SandboxMarketplace::deleteChatMessage(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    bool ok = false;
    const qint64 id = QString::fromLatin1(segmentsOf(request.path).value(3)).toLongLong(&ok);
    // With an id that is no number the loop is not entered, and the request ends in the 404 at the
    // bottom.
    for (auto it = m_chatMessages.begin(); ok && it != m_chatMessages.end(); ++it) {
        if (integerOf(*it, "id") != id)
            continue;
        if (integerOf(*it, "senderId") != owner->id)
            return errorReply(403, "FORBIDDEN", QStringLiteral("Only the sender may delete a message"));
        // The iterator is invalid after this, so the function returns without another step of the
        // loop. The id is not given out again, because the counter only goes up, and clearing
        // marks still work as they compare ids by size.
        m_chatMessages.erase(it);
        Q_EMIT logLine(QStringLiteral("  chat message %1 deleted by %2").arg(id).arg(owner->username));
        return chatNoContent();
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("No chat message %1").arg(id));
}

HttpReply SandboxMarketplace::startChatTyping(const HttpRequest &request)
{
    return chatTyping(request, true);
}

HttpReply SandboxMarketplace::stopChatTyping(const HttpRequest &request)
{
    return chatTyping(request, false);
}

// Typing is passed on and not stored: there is no timeout here, so a start lasts until the client
// sends its stop.
HttpReply SandboxMarketplace::chatTyping(const HttpRequest &request, bool start)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    bool ok = false;
    const qint64 receiverId = queryValue(request, "receiverId").value_or(QString()).toLongLong(&ok);
    // 0 is let through although no account is looked up for it, since a client may also be typing
    // to the assistant.
    if (!ok || (receiverId != 0 && !account(receiverId)))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("receiverId must be a user id"));
    Q_EMIT logLine(QStringLiteral("  chat typing %1 by %2 to %3")
                       .arg(start ? QStringLiteral("start") : QStringLiteral("stop"), owner->username)
                       .arg(receiverId));
    if (receiverId != 0) {
        Json event = Json::object();
        event["senderId"] = owner->id;
        event["receiverId"] = receiverId;
        // Worked out from the two ids, so the event has a session id even when the pair has no
        // session yet.
        event["sessionId"] = chatSessionIdOf(owner->id, receiverId).toStdString();
        event["senderName"] = owner->username.toStdString();
        event["timestamp"] = isoTime(now());
        pushEvent(receiverId, start ? QStringLiteral("USER_TYPING_START") : QStringLiteral("USER_TYPING_STOP"), event);
    }
    return chatNoContent();
}

HttpReply SandboxMarketplace::chatFile(const QByteArray &path) const
{
    // sizeof counts the closing zero of the literal, so 13 - 1 = 12 characters are cut and
    // "/files/chat/warranty.pdf" leaves "warranty.pdf". The prefix is not checked here; the caller
    // must pass only paths that begin with it.
    const QByteArray name = path.mid(static_cast<qsizetype>(sizeof("/files/chat/") - 1));
    for (const ChatSeedFile &file : kChatSeedFiles) {
        // The name is compared with the table and never used as a path on disk, so a name outside
        // the table can only give a 404.
        if (name == file.name) {
            HttpReply reply;
            reply.body = QByteArray(file.body);
            reply.contentType = file.contentType;
            return reply;
        }
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("No such file"));
}

} // namespace porlu::sandbox
