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

namespace porlu::api {
class ChatApi;
}

namespace porlu::core {

class Logger;
class SseService;
class UserPreferences;

// Unread chat messages per session for the signed-in user, following the live events: the one owner of the
// chat total. A session's count is known once a list showed it, a live event changed it, or the server's list
// seeded it: a message for a session not known yet asks the server's list once (with `sessions`) for the counts
// of every session not known yet, so unread messages the client never listed still count. Until the server's
// figure for some session is known, the badges show the account record's figure plus the live counts since
// (UserPreferences).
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
    void setSessionUnreadCount(const QString &sessionId, int count);
    void clearSessionUnreadCount(const QString &sessionId);
    EventStream stateStream() const { return EventStream(m_stateChannel, std::nullopt); }
    int totalUnreadCount() const { return m_totalUnreadCount; }
    // Whether any session's count is settled by the server (a list or a seeding) or a read; until then the
    // account's figure stands under the live counts.
    bool knowsAnySession() const { return m_sessionCounts.size() > m_awaitingSeed.size(); }
    // Whether the server's list is being read for sessions not known before.
    bool isSeeding() const { return m_seeding; }
    bool isInitialized() const { return m_initialized; }
    std::optional<qint64> currentUserId() const { return m_currentUserId; }

    void handleNewMessage(const api::Json &event);
    void handleMessageRead(const api::Json &event);
    void handleSessionRead(const api::Json &event);

private:
    void incrementSessionUnreadCount(const QString &sessionId);
    void decrementSessionUnreadCount(const QString &sessionId);
    void updateTotalUnreadCount();
    void notifyListeners(const QString &event, api::Json entries);
    void sessionChanged(const QString &sessionId, int count);
    // A live event named a session not known yet: it waits for the server's list, which is asked once.
    void noteUnlistedSession(const QString &sessionId);
    static QCoro::Task<> seedUnlistedSessions(QPointer<ChatUnreadStateManager> self, int generation);

    Logger &m_log;
    SseService &m_sse;
    UserPreferences &m_preferences;
    std::optional<qint64> m_currentUserId;
    api::ChatApi *m_sessions;
    QHash<QString, int> m_sessionCounts; // every known session, read ones at 0
    QSet<QString> m_awaitingSeed;        // known from live messages only, until the server's list answers;
                                         // while every known session waits, their live counts add to the
                                         // account's figure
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
