#pragma once

#include "core/services/sse/global_event_bus.h"

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace porlu::core {

class Logger;
class SseService;
class UserPreferences;

// Unread chat messages per session for the signed-in user, following the live events.
class ChatUnreadStateManager : public QObject
{
    Q_OBJECT
public:
    ChatUnreadStateManager(SseService &sse, UserPreferences &preferences, QObject *parent = nullptr);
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

    Logger &m_log;
    SseService &m_sse;
    UserPreferences &m_preferences;
    std::optional<qint64> m_currentUserId;
    QHash<QString, int> m_sessionCounts;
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
