/*
 * Keeps unread counts per chat session, fed by live events and corrected by the server's session
 * list, and posts changes on a state channel. Until server figures are in (m_sessionsKnown), the
 * badge shows only what live events added. A live event for an unlisted session starts a
 * background read of the list, and the message ids seen meanwhile decide what is added on top of
 * the server's figure. A generation number discards an answer asked for before a user switch.
 * UnreadMessageSyncService listens to the channel and copies the badge figure into the user
 * preferences.
 */
#include "core/services/sse/chat_unread_state_manager.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/chat_api.h"
#include "porlu/api/model/chat_session_query_param.h"

#include <QDateTime>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace porlu::core {

using api::Json;

namespace {
QString dump(const Json &v)
{
    return QString::fromStdString(api::dumpJson(v));
}

QString kindOf(const Json &v)
{
    return v.is_object() ? QStringLiteral("_Map<String, dynamic>") : QString::fromUtf8(v.type_name());
}

// "sessionId" of any kind, as text; nothing when missing or null.
std::optional<QString> sessionIdOf(const Json &event)
{
    const auto it = event.find("sessionId");
    if (it == event.end() || it->is_null())
        return std::nullopt;
    return api::jsonTextForm(*it);
}

// Stricter than messageIdOf: a value of another kind throws, and the event handlers catch that,
// log it and drop the event.
std::optional<qint64> idOf(const Json &event, const char *key)
{
    const auto it = event.find(key);
    if (it == event.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number_integer())
        throw std::invalid_argument(std::string("\"") + key + "\" is not an integer");
    return it->get<qint64>();
}

// The live message's id ("id", or "messageId"), none when it has no integer one.
std::optional<qint64> messageIdOf(const Json &event)
{
    // The first key holding an integer wins: {"id": "a7", "messageId": 42} gives 42. A message
    // without any is still counted, but cannot be recognised when it arrives again.
    for (const char *key : {"id", "messageId"}) {
        const auto it = event.find(key);
        if (it != event.end() && it->is_number_integer())
            return it->get<qint64>();
    }
    return std::nullopt;
}

// Ids kept per session for the merge with a server figure; a longer burst counts by number alone.
constexpr qsizetype kKeptLiveMessageIds = 1000;
// Messages remembered as counted: far more than a stream sends again after it reconnects.
constexpr qsizetype kRememberedCountedMessages = 10000;

QString text(const std::optional<qint64> &v)
{
    return v ? QString::number(*v) : QStringLiteral("null");
}
QString text(const std::optional<QString> &v)
{
    return v ? *v : QStringLiteral("null");
}
} // namespace

// sessions may be null: askServerSessions then does nothing, and counts come from live events and
// from callers that set them.
ChatUnreadStateManager::ChatUnreadStateManager(SseService &sse, UserPreferences &preferences, api::ChatApi *sessions,
                                               QObject *parent)
    : QObject(parent)
    , m_log(LoggerConfig::getLogger(QStringLiteral("ChatUnreadStateManager")))
    , m_sse(sse)
    , m_preferences(preferences)
    , m_sessions(sessions)
    , m_stateChannel(new detail::EventChannel(this))
{}

ChatUnreadStateManager::~ChatUnreadStateManager() = default;

QCoro::Task<> ChatUnreadStateManager::initialize()
{
    if (m_initialized) {
        m_log.info(u"🔔 [CHAT_UNREAD] Already initialized, skipping"_qs);
        co_return;
    }
    if (m_initializing) {
        m_log.info(u"🔔 [CHAT_UNREAD] Initialization already in progress"_qs);
        co_return;
    }
    QPointer<ChatUnreadStateManager> self(this);
    // Set before the first wait, so a second call made meanwhile returns instead of subscribing
    // twice. That second caller gets control back before the first has finished.
    m_initializing = true;
    m_log.info(u"🔔 [CHAT_UNREAD] Initializing ChatUnreadStateManager..."_qs);
    auto userId = co_await attempt(m_preferences.getUserId());
    if (!userId) {
        // The flag is released so a later call can try again. The failure is passed on even when
        // the manager is gone, but then without touching its members.
        if (self) {
            m_initializing = false;
            m_log.severe(u"🔔 [CHAT_UNREAD] Failed to initialize ChatUnreadStateManager: "_qs + userId.describeForLog());
        }
        userId.rethrowIfFailed();
    }
    if (!self)
        co_return;
    // Cached before the subscriptions start, because handleNewMessage drops events while there is
    // no user id to compare with.
    m_currentUserId = *userId;
    m_log.info(u"🔔 [CHAT_UNREAD] Current user ID cached: "_qs + text(m_currentUserId));
    m_log.info(u"🔔 [CHAT_UNREAD] Subscribing to chat events..."_qs);
    m_newMessageSubscription =
        m_sse.getEventStream(u"NEW_MESSAGE"_qs)
            .listen([this](const Json &e) { handleNewMessage(e); },
                    [this]() { m_log.severe(u"🔔 [CHAT_UNREAD] Message subscription error: stream closed"_qs); }, this);
    m_messageReadSubscription =
        m_sse.getEventStream(u"MESSAGE_READ"_qs)
            .listen([this](const Json &e) { handleMessageRead(e); },
                    [this]() { m_log.severe(u"🔔 [CHAT_UNREAD] Message read subscription error: stream closed"_qs); },
                    this);
    m_sessionReadSubscription =
        m_sse.getEventStream(u"SESSION_READ"_qs)
            .listen([this](const Json &e) { handleSessionRead(e); },
                    [this]() { m_log.severe(u"🔔 [CHAT_UNREAD] Session read subscription error: stream closed"_qs); },
                    this);
    m_log.info(u"🔔 [CHAT_UNREAD] Successfully subscribed to chat events"_qs);
    m_initialized = true;
    m_initializing = false;
    m_log.info(u"🔔 [CHAT_UNREAD] ChatUnreadStateManager initialized successfully"_qs);
}

QCoro::Task<> ChatUnreadStateManager::ensureEventSubscriptionsInitialized()
{
    if (m_initialized) {
        m_log.info(u"🔔 [CHAT_UNREAD] Event subscriptions already initialized"_qs);
        co_return;
    }
    co_await initialize();
}

QCoro::Task<> ChatUnreadStateManager::forceInitialize()
{
    m_log.info(u"🔔 [CHAT_UNREAD] Force initializing ChatUnreadStateManager..."_qs);
    // Makes initialize read the user id and subscribe again. If another initialization is still
    // waiting, the call below returns early all the same.
    m_initialized = false;
    co_await initialize();
}

QCoro::Task<> ChatUnreadStateManager::clearStateOnUserSwitch()
{
    // A failure in here is logged and not passed on, so the caller's user switch goes ahead.
    const auto cleared = attemptNow([this] {
        m_log.info(u"🔔 [CHAT_UNREAD] User switched, clearing all chat state..."_qs);
        m_sessionCounts.clear();
        m_awaitingSeed.clear();
        m_sessionsKnown = false;
        m_liveUnread.clear();
        m_liveMessageIds.clear();
        m_countedMessages.clear();
        m_countedOrder.clear();
        // A read already on its way is not stopped. Raising the generation makes its answer return
        // early without releasing m_seeding, so the flag is released here; otherwise no later read
        // could start.
        m_seeding = false;
        ++m_generation;
        m_totalUnreadCount = 0;
        m_activeSession.reset();
        m_newMessageSubscription.cancel();
        m_messageReadSubscription.cancel();
        m_sessionReadSubscription.cancel();
        // Lets the next initialize read the user id again and open new subscriptions.
        m_initialized = false;
        // Posted directly and not through notifyListeners: this map carries "action" but neither
        // "event" nor "timestamp".
        Json map = Json::object();
        map["totalUnreadCount"] = 0;
        map["sessionUnreadCounts"] = Json::object();
        map["action"] = "user_switched";
        if (m_stateChannel)
            m_stateChannel->post(std::move(map));
        m_log.info(u"🔔 [CHAT_UNREAD] Chat state cleared for user switch"_qs);
    });
    if (!cleared)
        m_log.severe(u"🔔 [CHAT_UNREAD] Failed to clear state on user switch: "_qs + cleared.describeForLog());
    co_return;
}

void ChatUnreadStateManager::setCurrentActiveSession(std::optional<QString> sessionId)
{
    m_activeSession = std::move(sessionId);
    m_log.info(QStringLiteral("🔔 [CHAT_UNREAD] Set current active session: ") + text(m_activeSession));
}

void ChatUnreadStateManager::notifyListeners(const QString &event, Json entries)
{
    Json map = Json::object();
    map["event"] = event.toStdString();
    map["timestamp"] = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    // Copied last, so an entry named "event" or "timestamp" would replace the standard field.
    for (auto it = entries.begin(); it != entries.end(); ++it)
        map[it.key()] = it.value();
    if (m_stateChannel)
        m_stateChannel->post(std::move(map));
}

int ChatUnreadStateManager::badgeUnreadCount() const
{
    // Before the server's figures are in, the sum can hold a count set for one open conversation
    // and still lack the others. With one session set to 5 and one live message elsewhere the
    // total is 6, but the badge shows 1.
    if (m_sessionsKnown)
        return m_totalUnreadCount;
    int live = 0;
    for (const int c : std::as_const(m_liveUnread))
        live += c;
    return live;
}

// Sums all sessions afresh instead of adjusting the old total, so it cannot drift. Callers must
// store the changed session count first.
void ChatUnreadStateManager::updateTotalUnreadCount()
{
    int total = 0;
    for (const int c : std::as_const(m_sessionCounts))
        total += c;
    // Stored before badgeUnreadCount() is asked below, which returns this member once the sessions
    // are known.
    m_totalUnreadCount = total;
    Json entries = Json::object();
    entries["totalUnreadCount"] = total;
    entries["badgeUnreadCount"] = badgeUnreadCount();
    entries["sessionsKnown"] = m_sessionsKnown;
    notifyListeners(QStringLiteral("totalUnreadCountChanged"), entries);
}

void ChatUnreadStateManager::sessionChanged(const QString &sessionId, int count)
{
    // The total goes first, so the session event that follows carries the new one.
    updateTotalUnreadCount();
    Json entries = Json::object();
    entries["sessionId"] = sessionId.toStdString();
    entries["unreadCount"] = count;
    entries["totalUnreadCount"] = m_totalUnreadCount;
    notifyListeners(QStringLiteral("sessionUnreadCountChanged"), entries);
}

void ChatUnreadStateManager::incrementSessionUnreadCount(const QString &sessionId, std::optional<qint64> messageId)
{
    const int old = m_sessionCounts.value(sessionId, 0);
    m_sessionCounts[sessionId] = old + 1;
    // The live share matters only while the badge depends on it; it is cleared once the sessions
    // are known.
    if (!m_sessionsKnown)
        ++m_liveUnread[sessionId];
    if (messageId) {
        // Ids are kept even after the sessions are known: a list figure older than these messages
        // may still arrive, and withNewerLiveMessages then adds them to it.
        QList<qint64> &ids = m_liveMessageIds[sessionId];
        if (ids.size() < kKeptLiveMessageIds)
            ids.append(*messageId);
    }
    m_log.info(QStringLiteral("📈 [CHAT_UNREAD] Incrementing session ") + sessionId + QStringLiteral(": ")
               + QString::number(old) + QStringLiteral(" -> ") + QString::number(old + 1));
    sessionChanged(sessionId, old + 1);
    m_log.info(QStringLiteral("📈 [CHAT_UNREAD] Notified listeners - sessionId: ") + sessionId
               + QStringLiteral(", unreadCount: ") + QString::number(old + 1) + QStringLiteral(", totalUnreadCount: ")
               + QString::number(m_totalUnreadCount));
}

void ChatUnreadStateManager::decrementSessionUnreadCount(const QString &sessionId)
{
    const int old = m_sessionCounts.value(sessionId, 0);
    // A read event for a session at 0, or one without an entry, changes nothing and posts nothing.
    if (old <= 0)
        return;
    const int now = old - 1;
    m_sessionCounts[sessionId] = now;
    // The message read may be one that the live share never held, so the share stops at 0 on its
    // own.
    if (const auto live = m_liveUnread.find(sessionId); live != m_liveUnread.end() && *live > 0)
        --*live;
    sessionChanged(sessionId, now);
}

void ChatUnreadStateManager::setSessionUnreadCount(const QString &sessionId, int count)
{
    const int old = m_sessionCounts.value(sessionId, 0);
    m_log.info(QStringLiteral("🔧 [CHAT_UNREAD] Setting session ") + sessionId + QStringLiteral(" unread count: ")
               + QString::number(old) + QStringLiteral(" -> ") + QString::number(count));
    const int stored = std::max(0, count);
    // A read session stays known at 0, so a stale account figure never comes back for it.
    m_sessionCounts[sessionId] = stored;
    // No longer waiting but known, so the answer of a read already running leaves this count
    // alone.
    m_awaitingSeed.remove(sessionId);
    // The given count replaces what the live messages added; keeping their ids would count them
    // again on top of a later list figure.
    m_liveMessageIds.remove(sessionId);
    if (!m_sessionsKnown) {
        // One conversation is not the total: the other sessions come from the server's list.
        if (const auto live = m_liveUnread.find(sessionId); live != m_liveUnread.end())
            *live = std::min(*live, stored);
        askServerSessions();
    }
    sessionChanged(sessionId, stored);
    m_log.info(QStringLiteral("🔧 [CHAT_UNREAD] Set session ") + sessionId + QStringLiteral(" unread count to ")
               + QString::number(stored) + QStringLiteral(", total: ") + QString::number(m_totalUnreadCount));
}

void ChatUnreadStateManager::setListedSessionUnreadCount(const QString &sessionId, int count,
                                                         std::optional<qint64> latestMessageId)
{
    // The server's figure may be older than messages already heard live, so those newer than its
    // latest message are added before it is stored.
    const int stored = withNewerLiveMessages(sessionId, std::max(0, count), latestMessageId);
    m_sessionCounts[sessionId] = stored;
    m_awaitingSeed.remove(sessionId);
    // A listed figure ends the live-only stage: the badge switches to the sum over the sessions,
    // and the live shares are no longer needed.
    if (!m_sessionsKnown) {
        m_sessionsKnown = true;
        m_liveUnread.clear();
    }
    sessionChanged(sessionId, stored);
}

// Merges a server figure with the live ids of a session. With a server count of 3, latest id 100
// and live ids 99, 101 and 102, the result is 5: message 99 is already in the 3, the other two are
// not.
int ChatUnreadStateManager::withNewerLiveMessages(const QString &sessionId, int serverCount,
                                                  std::optional<qint64> latestMessageId)
{
    // take empties the session's list; only ids still missing from the server's figure are put
    // back below.
    const QList<qint64> ids = m_liveMessageIds.take(sessionId);
    // Without a latest id nobody can tell which live messages the server has counted, so the
    // larger number is used: server 2 and 3 live give 3, not 5.
    if (!latestMessageId)
        return std::max(serverCount, int(ids.size()));
    QList<qint64> newer;
    for (const qint64 id : ids)
        if (id > *latestMessageId)
            newer.append(id);
    const int count = serverCount + int(newer.size());
    // Still not in any server figure: a later one must count them again.
    if (!newer.isEmpty())
        m_liveMessageIds.insert(sessionId, std::move(newer));
    return count;
}

void ChatUnreadStateManager::clearSessionUnreadCount(const QString &sessionId)
{
    m_liveMessageIds.remove(sessionId);
    m_liveUnread.remove(sessionId);
    // The default of -1 tells an unknown session from one at 0, so an unknown one is stored as
    // known and read. A session at 0 that still waits for the server must go on too, to leave the
    // waiting set.
    if (m_sessionCounts.value(sessionId, -1) == 0 && !m_awaitingSeed.contains(sessionId))
        return;
    m_sessionCounts[sessionId] = 0;
    // Read now: what the server's list says of it, asked earlier, is older.
    m_awaitingSeed.remove(sessionId);
    sessionChanged(sessionId, 0);
}

// True the first time a message is seen. The session is part of the key, so equal ids in two
// sessions count separately. The set answers the lookup and the list keeps the order; both must
// change together.
bool ChatUnreadStateManager::countOnce(const QString &sessionId, qint64 messageId)
{
    std::pair<QString, qint64> key(sessionId, messageId);
    if (m_countedMessages.contains(key))
        return false;
    m_countedMessages.insert(key);
    m_countedOrder.append(std::move(key));
    // Forgets the oldest pair once the limit is passed: the 10001st message pushes out the first,
    // which would then count again if it were resent.
    if (m_countedOrder.size() > kRememberedCountedMessages)
        m_countedMessages.remove(m_countedOrder.takeFirst());
    return true;
}

void ChatUnreadStateManager::noteUnlistedSession(const QString &sessionId)
{
    if (!m_sessions)
        return;
    if (!m_sessionCounts.contains(sessionId)) {
        // The entry makes the session known, while the waiting set records that this 0 is not the
        // server's figure. Without the second mark the answer would skip it as already set.
        m_sessionCounts.insert(sessionId, 0);
        m_awaitingSeed.insert(sessionId);
    }
    // Also asked again when an earlier answer failed and sessions still wait for it.
    if (m_awaitingSeed.isEmpty())
        return;
    askServerSessions();
}

void ChatUnreadStateManager::askServerSessions()
{
    // One read at a time: sessions noted while it runs join m_awaitingSeed and are served by the
    // same answer.
    if (!m_sessions || m_seeding)
        return;
    // Set before the start, so that an answer arriving at once clears it and is not overwritten
    // afterwards.
    m_seeding = true;
    m_log.info(QStringLiteral("🔔 [CHAT_UNREAD] Reading the server's session counts"));
    startDetached(seedUnlistedSessions(QPointer<ChatUnreadStateManager>(this), m_generation),
                  QStringLiteral("ChatUnreadStateManager.seed"));
}

// The server's figure for every session the client did not know: a session known from live messages alone
// takes the server's with the live messages newer than its latest on top. A session a list or a conversation
// set meanwhile keeps its count.
QCoro::Task<> ChatUnreadStateManager::seedUnlistedSessions(QPointer<ChatUnreadStateManager> self, int generation)
{
    api::ChatSessionQueryParam param;
    param.page = 0;
    param.size = kSeedPageSize;
    auto answer = co_await attempt(self->m_sessions->listSessions(param));
    // Checked before m_seeding is touched: after a user switch that flag may belong to a newer
    // read. A read started in generation 4 finds 5 and leaves everything as it is.
    if (!self || self->m_generation != generation)
        co_return;
    self->m_seeding = false;
    if (!answer) {
        // The sessions keep waiting (the account's figure still stands under their live counts); the next live
        // event asks again.
        self->m_log.warning(QStringLiteral("🔔 [CHAT_UNREAD] The server's session counts could not be read: ")
                            + logPreview(answer.describeForLog()));
        co_return;
    }
    // Emptied in one step, so from here on nobody waits. A waiting session that the answer does
    // not mention keeps its live count.
    const QSet<QString> awaiting = std::exchange(self->m_awaitingSeed, {});
    QList<std::pair<QString, int>> changed;
    if (*answer) {
        for (const api::ChatSession &session : std::as_const((*answer)->content)) {
            // Limited while still 64 bits wide, so the narrowing to int cannot overflow: -2
            // becomes 0 and 5000000 becomes 1000000.
            const int serverCount = int(std::clamp<qint64>(session.userUnreadCount, 0, 1000000));
            // The session the user is in takes no server figure; its present count stands.
            if (self->isUserInSession(session.id))
                continue;
            const bool waited = awaiting.contains(session.id);
            // Known but not waiting means that its count was set by other means, so the server's
            // older figure is passed over. A session the client never saw goes on and takes the
            // figure as it is.
            if (!waited && self->m_sessionCounts.contains(session.id))
                continue;
            const int before = self->m_sessionCounts.value(session.id, 0);
            // Example for a waiting session with live id 501: a server count of 4 with latest id
            // 500 gives 5, with latest id 501 it stays 4.
            const int count =
                waited ? self->withNewerLiveMessages(session.id, serverCount, session.latestMessageId) : serverCount;
            self->m_sessionCounts[session.id] = count;
            if (count != before)
                changed.append({session.id, count});
        }
    }
    // Set before the update below, so its event already carries the full total as the badge and
    // marks the sessions as known.
    self->m_sessionsKnown = true;
    self->m_liveUnread.clear();
    self->updateTotalUnreadCount();
    // Posted after all counts are stored, so each session event carries the final total and not a
    // partial sum.
    for (const auto &[id, count] : std::as_const(changed)) {
        Json entries = Json::object();
        entries["sessionId"] = id.toStdString();
        entries["unreadCount"] = count;
        entries["totalUnreadCount"] = self->m_totalUnreadCount;
        self->notifyListeners(QStringLiteral("sessionUnreadCountChanged"), entries);
    }
}

void ChatUnreadStateManager::handleNewMessage(const Json &event)
{
    try {
        m_log.info(QStringLiteral("🔔 [CHAT_UNREAD] Received new message event: ") + kindOf(event));
        m_log.info(QStringLiteral("🔔 [CHAT_UNREAD] Raw data: ") + dump(event));
        if (!event.is_object()) {
            m_log.warning(QStringLiteral("❌ [CHAT_UNREAD] Unexpected message data format: ") + kindOf(event));
            return;
        }
        const auto sessionId = sessionIdOf(event);
        const auto receiverId = idOf(event, "receiverId");
        const auto senderId = idOf(event, "senderId");
        m_log.info(QStringLiteral("🔔 [CHAT_UNREAD] Parsed data - sessionId: ") + text(sessionId)
                   + QStringLiteral(", receiverId: ") + text(receiverId) + QStringLiteral(", senderId: ")
                   + text(senderId) + QStringLiteral(", currentUserId: ") + text(m_currentUserId));
        // A missing sender does not stop the event, since senderId only goes to the log; without
        // the other three the message cannot be assigned.
        if (!sessionId || !receiverId || !m_currentUserId) {
            m_log.warning(QStringLiteral("❌ [CHAT_UNREAD] Missing required fields in message data: ") + dump(event));
            return;
        }
        // The receiver decides, so messages the user sent to others do not raise a count.
        if (*receiverId == *m_currentUserId) {
            const std::optional<qint64> messageId = messageIdOf(event);
            // A message sent again by the stream stops here, before it can raise the count or
            // start a read of the list.
            if (messageId && !countOnce(*sessionId, *messageId)) {
                m_log.info(QStringLiteral("ℹ️ [CHAT_UNREAD] Message ") + QString::number(*messageId)
                           + QStringLiteral(" of session ") + *sessionId
                           + QStringLiteral(" was counted before, skipping"));
                return;
            }
            m_log.info(QStringLiteral("✅ [CHAT_UNREAD] Message is for current user, incrementing unread count"));
            // Must come before the increment, which creates the session's entry; afterwards the
            // session would no longer look unlisted and the server would not be asked for it.
            noteUnlistedSession(*sessionId);
            incrementSessionUnreadCount(*sessionId, messageId);
            m_log.info(QStringLiteral("✅ [CHAT_UNREAD] New message received for session ") + *sessionId
                       + QStringLiteral(", unread count: ") + QString::number(getSessionUnreadCount(*sessionId)));
        } else {
            m_log.info(QStringLiteral("ℹ️ [CHAT_UNREAD] Message is not for current user (receiverId: ")
                       + text(receiverId) + QStringLiteral(", currentUserId: ") + text(m_currentUserId)
                       + QStringLiteral("), skipping"));
        }
    } catch (const std::exception &e) {
        m_log.warning(QStringLiteral("❌ [CHAT_UNREAD] Error processing new message: ") + logTextOf(e));
    }
}

void ChatUnreadStateManager::handleMessageRead(const Json &event)
{
    try {
        if (!event.is_object()) {
            m_log.warning(QStringLiteral("Unexpected message read data format: ") + kindOf(event));
            return;
        }
        const auto sessionId = sessionIdOf(event);
        const auto messageId = idOf(event, "messageId");
        // The message id is required but used only for the log; the count goes down by one
        // whichever message it names.
        if (!sessionId || !messageId) {
            m_log.warning(QStringLiteral("Missing required fields in message read data: ") + dump(event));
            return;
        }
        // A read in a session the client never listed leaves its count to the server's list.
        noteUnlistedSession(*sessionId);
        // A session noted just now stands at 0, so this returns without effect until the server's
        // figure arrives.
        decrementSessionUnreadCount(*sessionId);
        m_log.info(QStringLiteral("Message ") + QString::number(*messageId)
                   + QStringLiteral(" marked as read in session ") + *sessionId + QStringLiteral(", unread count: ")
                   + QString::number(getSessionUnreadCount(*sessionId)));
    } catch (const std::exception &e) {
        m_log.warning(QStringLiteral("Error processing message read: ") + logTextOf(e));
    }
}

void ChatUnreadStateManager::handleSessionRead(const Json &event)
{
    try {
        if (!event.is_object()) {
            m_log.warning(QStringLiteral("Unexpected session read data format: ") + kindOf(event));
            return;
        }
        const auto sessionId = sessionIdOf(event);
        if (!sessionId) {
            m_log.warning(QStringLiteral("Missing sessionId in session read data: ") + dump(event));
            return;
        }
        noteUnlistedSession(*sessionId);
        // Takes a session noted just now out of the waiting set again, so an answer still on its
        // way cannot bring back an unread count for it.
        clearSessionUnreadCount(*sessionId);
        m_log.info(QStringLiteral("Session ") + *sessionId + QStringLiteral(" marked as read, unread count cleared"));
    } catch (const std::exception &e) {
        m_log.warning(QStringLiteral("Error processing session read: ") + logTextOf(e));
    }
}

UnreadMessageSyncService &UnreadMessageSyncService::instance()
{
    // Created on first use and not destroyed at exit, so a late call during shutdown still finds
    // it.
    static auto *service = new UnreadMessageSyncService();
    return *service;
}

UnreadMessageSyncService::UnreadMessageSyncService()
    : m_log(LoggerConfig::getLogger(QStringLiteral("UnreadMessageSyncService")))
{}

// Binds the singleton to the first manager it subscribes to; later calls return early, even with
// another manager or other preferences.
QCoro::Task<> UnreadMessageSyncService::initialize(ChatUnreadStateManager &manager, UserPreferences &preferences)
{
    if (m_initialized) {
        m_log.info(u"Already initialized, skipping"_qs);
        co_return;
    }
    m_log.info(u"Initializing UnreadMessageSyncService..."_qs);
    const auto subscribed = attemptNow([this, &manager, &preferences] {
        // The listener runs long after this method has returned, so it keeps copies of these
        // pointers instead of capturing the method's locals by reference.
        UserPreferences *prefs = &preferences;
        Logger *log = &m_log;
        m_subscription = manager.stateStream().listen(
            [prefs, log](const Json &state) {
                // Session events follow a total event and repeat its total, so only the total
                // event is written to the preferences.
                const auto event = state.find("event");
                if (event == state.end() || !event->is_string()
                    || event->get_ref<const std::string &>() != "totalUnreadCountChanged")
                    return;
                // The badge figure is preferred because it leaves out partial sums; the plain
                // total is the substitute, and a missing or non-integer number counts as 0.
                auto it = state.find("badgeUnreadCount");
                if (it == state.end())
                    it = state.find("totalUnreadCount");
                const int total = (it == state.end() || !it->is_number_integer()) ? 0 : it->get<int>();
                const auto known = state.find("sessionsKnown");
                log->fine(QStringLiteral("Syncing unread count to UserPreferences: ") + QString::number(total));
                // A missing or non-boolean "sessionsKnown" counts as known.
                prefs->setSessionUnreadTotal(total, known == state.end() || !known->is_boolean() || known->get<bool>());
            },
            {}, &preferences);
        // Hands over the present figure at once instead of waiting for the next change.
        preferences.setSessionUnreadTotal(manager.badgeUnreadCount(), manager.knowsSessions());
        // Set last, so a failure above leaves it false and a later call can try again.
        m_initialized = true;
        m_log.info(u"UnreadMessageSyncService initialized successfully"_qs);
    });
    if (!subscribed) {
        m_log.severe(u"Failed to initialize UnreadMessageSyncService: "_qs + subscribed.describeForLog());
        subscribed.rethrowIfFailed();
    }
}

} // namespace porlu::core
