#pragma once

#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_handler_context.h"

#include <QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>

namespace porlu::api {
class ChatApi;
}

namespace porlu::core {

class ChatSseService;
class IAuthService;
class IProfileRefresher;
class SseNotificationState;
class SseService;
class SseStatsService;

// Where the handlers refresh the signed-in user's record: the profile's own refresher when there is one,
// else the sign-in service.
struct SseProfileLinks {
    Lookup<IProfileRefresher> refresher;
    Lookup<IAuthService> auth;
};

// The handler context: registers the handler table with the dispatcher and offers the handlers what
// they need. `changed` tells listeners of connection-state changes.
class SseProvider
    : public QObject
    , public SseHandlerContext
{
    Q_OBJECT
public:
    static constexpr int kMaxRecentEvents = 50;

    SseProvider(ChatSseService &chat, SseService &sse, SseNotificationState &notifications, SseStatsService &stats,
                SseProfileLinks profile = {}, QObject *parent = nullptr);
    ~SseProvider() override;

    // Registers the merged table with the current dispatcher.
    void registerHandlers();

    void addNotification(SseNotification notification) override;
    void incrementEventCount(const QString &type) override;
    Logger &logger() override { return m_log; }
    QCoro::Task<> refreshUserInfo() override;
    void triggerProfileRefresh(const QString &reason) override;
    void markConnected() override;
    ChatSseService &chatEventService() override { return m_chat; }
    SseStatsService &statisticsService() override;
    void forwardToWebRTCService(const QString &type) override;

    // Subscriptions a caller wants cleaned up after two hours.
    void trackSubscription(std::unique_ptr<EventSubscription> subscription);
    void runMaintenance();
    void dispose();

    bool isConnected() const { return m_connected; }
    const QStringList &recentEventTypes() const { return m_recentEventTypes; }
    std::size_t trackedSubscriptions() const { return m_tracked.size(); }

Q_SIGNALS:
    void changed();

private:
    Logger &m_log;
    ChatSseService &m_chat;
    SseService &m_sse;
    SseNotificationState &m_notifications;
    SseStatsService &m_stats;
    SseProfileLinks m_profile;
    bool m_connected = false;
    QStringList m_recentEventTypes;
    std::vector<std::pair<std::unique_ptr<EventSubscription>, QDateTime>> m_tracked;
    EventSubscription m_stateSubscription;
    QTimer m_maintenanceTimer;
    QTimer m_pollTimer;
    std::vector<EventSubscription> m_forwardStreams;
};

// What the start of the live-event objects reaches; the wiring builds it over the registered objects.
struct SseModuleLinks {
    std::function<bool()> providerBuilt;     // whether the provider exists already
    std::function<SseProvider &()> provider; // the provider, built on first use
    Lookup<api::ChatApi> chatApi;            // the messaging endpoints, when registered
};

// Builds the live-event objects at start-up and releases them at sign-out.
class SseModule
{
public:
    static QCoro::Task<> initialize(SseModuleLinks links);
    static void dispose();
    static bool isInitialized();

private:
    static bool &flag();
};

} // namespace porlu::core
