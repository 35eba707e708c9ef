// Chat between the seeded accounts, seeded from chat.json: GET /chat/sessions (the signed-in account's
// sessions, pinned first, then by their latest message; its queryParam in the record's text form), PUT
// /chat/sessions/{sessionId}/pin, DELETE /chat/sessions/{sessionId}/messages and /chat/sessions/{sessionId} (for the
// account's own view), and POST /chat/messages (stored; the receiver's unread count follows and NEW_MESSAGE goes to
// both sides). The assistant (user 0) does not answer here.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

QString chatSessionIdOf(qint64 a, qint64 b)
{
    return QStringLiteral("%1_%2").arg(qMin(a, b)).arg(qMax(a, b));
}

// The latest of the conversation's messages the viewer still sees, or null.
const Json *chatLatestFor(const Json &messages, const QString &sessionId, qint64 clearedUpTo)
{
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
    std::optional<qint64> last;
    for (const Json &message : messages) {
        if (textOf(message, "sessionId") == sessionId && integerOf(message, "receiverId") == userId)
            last = integerOf(message, "id");
    }
    return last;
}

HttpReply chatNoContent()
{
    HttpReply reply;
    reply.status = 200;
    reply.contentType.clear();
    return reply;
}

} // namespace

bool SandboxMarketplace::loadChatSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/chat.json"), &reason);
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!seed || !seed->is_array())
        return fail(seed ? QStringLiteral("chat.json is not a list of sessions") : reason);
    m_chats.clear();
    m_chatMessages = Json::array();
    m_nextChatMessageId = 1;
    for (const Json &entry : *seed) {
        const QString id = entry.is_object() ? textOf(entry, "id") : QString();
        const QStringList members = id.split(u'_');
        bool okA = false;
        bool okB = false;
        const qint64 a = members.size() == 2 ? members.at(0).toLongLong(&okA) : 0;
        const qint64 b = members.size() == 2 ? members.at(1).toLongLong(&okB) : 0;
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
        const Json unread = entry.value("unread", Json::object());
        for (auto it = unread.begin(); it != unread.end(); ++it) {
            if (it.value().is_number_integer())
                chat.unread[QString::fromStdString(it.key()).toLongLong()] = it.value().get<qint64>();
        }
        m_chats.push_back(std::move(chat));
        for (const Json &message : entry.value("messages", Json::array())) {
            const std::optional<qint64> messageId = message.is_object() ? integerOf(message, "id") : std::nullopt;
            if (!messageId || textOf(message, "sessionId") != id)
                return fail(QStringLiteral("a chat message without id or of another session"));
            m_chatMessages.push_back(message);
            m_nextChatMessageId = qMax(m_nextChatMessageId, *messageId + 1);
        }
    }
    // Oldest first, as they were written.
    std::stable_sort(m_chatMessages.begin(), m_chatMessages.end(), [](const Json &a, const Json &b) {
        return integerOf(a, "id").value_or(0) < integerOf(b, "id").value_or(0);
    });
    for (const auto &[id, owner] : m_accounts)
        recountChatUnread(id);
    return true;
}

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

SandboxMarketplace::ChatConversation *SandboxMarketplace::chatOf(const QString &sessionId, qint64 member)
{
    for (ChatConversation &chat : m_chats) {
        if (chat.id == sessionId && (chat.first == member || chat.second == member) && !chat.hiddenFor.contains(member))
            return &chat;
    }
    return nullptr;
}

Json SandboxMarketplace::chatSessionView(const ChatConversation &chat, qint64 viewer) const
{
    const qint64 partner = chat.first == viewer ? chat.second : chat.first;
    const auto countOf = [&chat](qint64 user) {
        const auto found = chat.unread.find(user);
        return found == chat.unread.end() ? qint64(0) : found->second;
    };
    const auto cleared = chat.clearedUpTo.find(viewer);
    const Json *latest =
        chatLatestFor(m_chatMessages, chat.id, cleared == chat.clearedUpTo.end() ? 0 : cleared->second);
    Json view = Json::object();
    view["id"] = chat.id.toStdString();
    view["userId"] = viewer;
    view["partnerId"] = partner;
    view["userUnreadCount"] = countOf(viewer);
    view["partnerUnreadCount"] = countOf(partner);
    view["latestMessageId"] = latest ? Json(integerOf(*latest, "id").value_or(0)) : Json(nullptr);
    view["latestMessageTime"] = latest ? latest->value("createdAt", Json(nullptr)) : Json(nullptr);
    view["pinned"] = chat.pinnedBy.contains(viewer);
    const Account *other = account(partner);
    view["partnerName"] = other ? other->username.toStdString() : std::string();
    // An account's own picture, else its store's logo.
    QString avatar = other ? textOf(other->user, "avatar") : QString();
    if (avatar.isEmpty()) {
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
    view["userReadMessageId"] = userMark ? Json(*userMark) : Json(nullptr);
    view["partnerReadMessageId"] = partnerMark ? Json(*partnerMark) : Json(nullptr);
    view["createdAt"] = chat.createdAt;
    view["updatedAt"] = latest ? latest->value("createdAt", Json(chat.createdAt)) : Json(chat.createdAt);
    // The viewer's account as a User record, never with a password or a two-factor secret.
    if (const Account *self = account(viewer)) {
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
    if (!page || *page < 0 || !size || *size < 1 || *size > 100)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page must be at least 0 and size from 1 to 100"));
    const bool unreadOnly = recordTextField(*param, QStringLiteral("unreadOnly")) == u"true";
    const bool pinnedOnly = recordTextField(*param, QStringLiteral("pinnedOnly")) == u"true";

    QList<Json> views;
    for (const ChatConversation &chat : m_chats) {
        if ((chat.first != owner->id && chat.second != owner->id) || chat.hiddenFor.contains(owner->id))
            continue;
        Json view = chatSessionView(chat, owner->id);
        if (unreadOnly && view["userUnreadCount"].get<qint64>() == 0)
            continue;
        if (pinnedOnly && !view["pinned"].get<bool>())
            continue;
        views.append(std::move(view));
    }
    std::stable_sort(views.begin(), views.end(), [](const Json &a, const Json &b) {
        if (a["pinned"].get<bool>() != b["pinned"].get<bool>())
            return a["pinned"].get<bool>();
        return textOf(a, "updatedAt") > textOf(b, "updatedAt");
    });
    const qint64 total = views.size();
    Json content = Json::array();
    for (qint64 i = *page * *size; i < qMin(total, (*page + 1) * *size); ++i)
        content.push_back(views.at(i));
    Json body = Json::object();
    body["totalElements"] = total;
    body["totalPages"] = (total + *size - 1) / *size;
    body["size"] = *size;
    body["number"] = *page;
    body["numberOfElements"] = content.size();
    body["first"] = *page == 0;
    body["last"] = (*page + 1) * *size >= total;
    body["empty"] = content.empty();
    body["content"] = std::move(content);
    return jsonReply(body);
}

HttpReply SandboxMarketplace::toggleChatPin(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const QString sessionId = QString::fromLatin1(segmentsOf(request.path).value(3));
    ChatConversation *chat = chatOf(sessionId, owner->id);
    if (!chat)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No chat session %1").arg(sessionId));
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
    chat->clearedUpTo[owner->id] = m_nextChatMessageId - 1;
    chat->unread.erase(owner->id);
    chat->pinnedBy.remove(owner->id);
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
    if (!receiverId || content == body->end() || !content->is_string() || content->get<std::string>().empty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A message needs a receiverId and a content text"));
    if (*receiverId == 0)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The sandbox has no assistant to answer"));
    if (*receiverId == sender->id || !account(*receiverId))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No account %1 to write to").arg(*receiverId));
    const QString sessionId = chatSessionIdOf(sender->id, *receiverId);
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
        chat = m_chats.end() - 1;
    }
    chat->hiddenFor.clear();
    chat->unread[*receiverId] += 1;
    recountChatUnread(*receiverId);

    Json message = Json::object();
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
    Json event = withOrigin(message);
    event["senderName"] = sender->username.toStdString();
    pushEvent(*receiverId, QStringLiteral("NEW_MESSAGE"), event);
    pushEvent(sender->id, QStringLiteral("NEW_MESSAGE"), event);

    Json reply = Json::object();
    reply["messageId"] = message["id"];
    reply["sessionId"] = sessionId.toStdString();
    reply["status"] = "SENT";
    reply["sseStatus"] = online ? "SENT" : "RECEIVER_OFFLINE";
    reply["receiverOnline"] = online;
    reply["sentAt"] = sentAt;
    return jsonReply(reply);
}

} // namespace porlu::sandbox
