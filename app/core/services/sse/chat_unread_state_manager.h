#pragma once

#include "core/services/sse/global_event_bus.h"

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace porlu::api {
class ChatApi;
}

namespace porlu::core {

class Logger;
class SseService;
class UserPreferences;

// Unread chat messages per session for the signed-in user, following the live events: the one owner of the
// chat total. The badges show the sum of the per-session counts once the sessions are known: a session list
// showed them (`setListedSessionUnreadCount`) or the server's list was read (with `sessions`). The server's list
// is asked once for what is not known: when a live event names a session not known yet, or when one
// conversation sets its own count before any list. Until it answers, the badges show the account record's
// figure plus the live messages since (UserPreferences); one conversation's count alone never stands for the
// total. A server figure counts a live message it does not hold yet (newer than its latest message) on top.
class ChatUnreadStateManager : public QObject
{
    Q_OBJECT
public:
    // How many sessions a seeding reads: the server's first page, newest first.
    static constexpr int kSeedPageSize = 100;

    ChatUnreadStateManager(SseService &sse, UserPreferences &preferences, api::ChatApi *sessions = nullptr,
                           QObject *parent = nullptr);
    ~ChatUnreadStateManager() override;

    QCoro::Task<> initialize();
    QCoro::Task<> ensureEventSubscriptionsInitialized();
    QCoro::Task<> forceInitialize();
    QCoro::Task<> clearStateOnUserSwitch();

    void setCurrentActiveSession(std::optional<QString> sessionId);
    bool isUserInSession(const QString &sessionId) const { return m_activeSession && *m_activeSession == sessionId; }
    std::optional<QString> currentActiveSession() const { return m_activeSession; }
    int getSessionUnreadCount(const QString &sessionId) const { return m_sessionCounts.value(sessionId, 0); }
    // One conversation's own count (an open conversation's view).
    void setSessionUnreadCount(const QString &sessionId, int count);
    // A session list showed the session with the server's count and latest message: the sessions are known.
    void setListedSessionUnreadCount(const QString &sessionId, int count,
                                     std::optional<qint64> latestMessageId = std::nullopt);
    void clearSessionUnreadCount(const QString &sessionId);
    EventStream stateStream() const { return EventStream(m_stateChannel, std::nullopt); }
    int totalUnreadCount() const { return m_totalUnreadCount; }
    // Whether the sessions' counts are known (a list showed them or the server's list was read); until then the
    // account's figure stands under the live counts.
    bool knowsSessions() const { return m_sessionsKnown; }
    // The badges' figure: the sum of the sessions once they are known, else the live messages since the
    // account's figure.
    int badgeUnreadCount() const;
    // Whether the server's list is being read for sessions not known before.
    bool isSeeding() const { return m_seeding; }
    bool isInitialized() const { return m_initialized; }
    std::optional<qint64> currentUserId() const { return m_currentUserId; }

    void handleNewMessage(const api::Json &event);
    void handleMessageRead(const api::Json &event);
    void handleSessionRead(const api::Json &event);

private:
    void incrementSessionUnreadCount(const QString &sessionId, std::optional<qint64> messageId);
    void decrementSessionUnreadCount(const QString &sessionId);
    void updateTotalUnreadCount();
    void notifyListeners(const QString &event, api::Json entries);
    void sessionChanged(const QString &sessionId, int count);
    // A live event named a session not known yet: it waits for the server's list, which is asked once.
    void noteUnlistedSession(const QString &sessionId);
    // Reads the server's list unless it is being read.
    void askServerSessions();
    // False when the session's message was counted before (a stream that reconnects may send it again).
    bool countOnce(const QString &sessionId, qint64 messageId);
    // A server figure for the session with the live messages it does not hold yet on top.
    int withNewerLiveMessages(const QString &sessionId, int serverCount, std::optional<qint64> latestMessageId);
    static QCoro::Task<> seedUnlistedSessions(QPointer<ChatUnreadStateManager> self, int generation);

    Logger &m_log;
    SseService &m_sse;
    UserPreferences &m_preferences;
    std::optional<qint64> m_currentUserId;
    api::ChatApi *m_sessions;
    QHash<QString, int> m_sessionCounts; // every known session, read ones at 0
    QSet<QString> m_awaitingSeed;        // known from live messages only, until the server's list answers
    bool m_sessionsKnown = false;        // a list showed the sessions or the server's list answered
    QHash<QString, int> m_liveUnread;    // until the sessions are known: live messages since the account's figure
    QHash<QString, QList<qint64>> m_liveMessageIds;     // live messages counted since the session's last server figure
    QSet<std::pair<QString, qint64>> m_countedMessages; // every live message counted for this user, by session and id
    QList<std::pair<QString, qint64>> m_countedOrder;   // the same, oldest first, to bound them
    bool m_seeding = false;
    int m_generation = 0; // a user switch drops a seeding still under way
    int m_totalUnreadCount = 0;
    QPointer<detail::EventChannel> m_stateChannel;
    EventSubscription m_newMessageSubscription;
    EventSubscription m_messageReadSubscription;
    EventSubscription m_sessionReadSubscription;
    bool m_initialized = false;
    bool m_initializing = false;
    std::optional<QString> m_activeSession;
};

// Carries the manager's total into the preference facade, whose count the message buttons show.
class UnreadMessageSyncService
{
public:
    static UnreadMessageSyncService &instance();
    UnreadMessageSyncService();

    QCoro::Task<> initialize(ChatUnreadStateManager &manager, UserPreferences &preferences);
    bool isInitialized() const { return m_initialized; }

private:
    Logger &m_log;
    bool m_initialized = false;
    EventSubscription m_subscription;
};

} // namespace porlu::core
