/*
 * Connects the live-event handlers to the services they act on and brings the whole module up and
 * down. SseProvider hands itself as context to the handler tables, registers them with the shared
 * dispatcher, and emits changed() when the notification state or the connection changes. SseModule
 * controls the order: the dispatcher, notification state and chat service come before the
 * provider, and its flag turns a second initialize() into a no-op. After SseModule::dispose() the
 * provider may still exist while the dispatcher is new and empty, so the next initialize() fills
 * it again.
 */
#include "core/services/sse/sse_provider.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/services/sse/chat_sse_service.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_service.h"
#include "core/services/sse/sse_stats_service.h"
#include "core/utils/logger_config.h"

#include <exception>

namespace porlu::core {

using api::Json;

// Stores references to the four services, so they must outlive the provider. The profile links are
// functions called at each use, so a sign-in service registered later is still found.
SseProvider::SseProvider(ChatSseService &chat, SseService &sse, SseNotificationState &notifications,
                         SseStatsService &stats, SseProfileLinks profile, QObject *parent)
    : QObject(parent)
    , m_log(LoggerConfig::getLogger(QStringLiteral("SseProvider")))
    , m_chat(chat)
    , m_sse(sse)
    , m_notifications(notifications)
    , m_stats(stats)
    , m_profile(std::move(profile))
{
    registerHandlers();
    // Listens on the process-wide bus, so each added notification, typing change or unread
    // increment of the shared state ends in one changed() signal.
    m_stateSubscription = GlobalEventBus::instance()
                              .on(QStringLiteral("SSE_STATE_CHANGE"))
                              .listen([this](const Json &) { Q_EMIT changed(); }, {}, this);
    // Every 5 seconds the stored flag is compared with the service, and changed() fires only when
    // they differ. This is how a lost connection gets noticed, since markConnected() only ever
    // sets the flag to true.
    m_pollTimer.setInterval(5000);
    QObject::connect(&m_pollTimer, &QTimer::timeout, this, [this]() {
        if (m_sse.isConnected() != m_connected) {
            m_connected = m_sse.isConnected();
            Q_EMIT changed();
        }
    });
    m_pollTimer.start();
    m_maintenanceTimer.setInterval(3600 * 1000);
    QObject::connect(&m_maintenanceTimer, &QTimer::timeout, this, &SseProvider::runMaintenance);
    m_maintenanceTimer.start();
}

SseProvider::~SseProvider() = default;

// The dispatcher keeps every function registered for a type, so a second call on a filled
// dispatcher would make each handler run twice per event. Call it on an empty one.
void SseProvider::registerHandlers()
{
    const SseHandlerTable table = buildAllSseHandlers(*this);
    m_log.info(QStringLiteral("🚀 [SseProvider] Starting event handlers initialization with ")
               + QString::number(table.size()) + QStringLiteral(" handlers"));
    auto &dispatcher = SseEventHandlerFactory::instance();
    for (const auto &[type, fn] : table) {
        m_log.info(QStringLiteral("📌 [SseProvider] Registering handler for: ") + type.wireText());
        dispatcher.registerHandler(type, fn);
    }
    m_log.info(QStringLiteral("✅ [SseProvider] Event handlers initialization completed - ")
               + QString::number(table.size()) + QStringLiteral(" handlers registered"));
}

void SseProvider::addNotification(SseNotification notification)
{
    m_notifications.addNotification(std::move(notification));
}

// Keeps a bounded list of distinct types and passes every event on to the statistics. A repeated
// type does not move, so a full list drops the type first seen longest ago, even if it has just
// occurred again.
void SseProvider::incrementEventCount(const QString &type)
{
    if (m_recentEventTypes.size() >= kMaxRecentEvents && !m_recentEventTypes.contains(type))
        m_recentEventTypes.removeFirst();
    if (!m_recentEventTypes.contains(type))
        m_recentEventTypes.append(type);
    m_stats.recordEvent(type);
}

SseStatsService &SseProvider::statisticsService()
{
    return m_stats;
}

// Prefers the refresher and falls back to the auth service; either link may be unset or return
// null. With neither, the exception reaches the caller when the task is awaited.
QCoro::Task<> SseProvider::refreshUserInfo()
{
    if (auto *refresher = m_profile.refresher ? m_profile.refresher() : nullptr) {
        co_await refresher->refreshUserInfo();
        co_return;
    }
    if (auto *auth = m_profile.auth ? m_profile.auth() : nullptr) {
        co_await auth->getProfile(true);
        co_return;
    }
    throw std::runtime_error("no sign-in service is registered");
}

// Fetches nothing itself: it clears the cached profile, and the next request for it loads a new
// one. A std::exception is logged and goes no further, so the calling handler carries on.
void SseProvider::triggerProfileRefresh(const QString &reason)
{
    try {
        m_log.info(QStringLiteral("=== 觸發用戶資訊刷新 ==="));
        m_log.info(QStringLiteral("觸發原因: ") + reason);
        m_log.info(QStringLiteral("觸發時間: ") + QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
        if (auto *refresher = m_profile.refresher ? m_profile.refresher() : nullptr)
            refresher->clearProfileCache();
        m_log.info(QStringLiteral("用戶資訊緩存已清除,下次調用將重新獲取"));
    } catch (const std::exception &e) {
        m_log.severe(QStringLiteral("Failed to trigger profile refresh: ") + logTextOf(e), logTextOf(e));
    }
}

// Shows the connection at once instead of at the next poll, up to 5 seconds later. Repeated calls
// emit nothing.
void SseProvider::markConnected()
{
    if (!m_connected) {
        m_connected = true;
        Q_EMIT changed();
    }
}

void SseProvider::forwardToWebRTCService(const QString &type)
{
    try {
        // Makes sure the bus has the type's own stream; the call engine reads it from there.
        const EventStream stream = m_sse.getEventStream(type);
        if (stream.isValid())
            m_log.info(QStringLiteral("📤 [SseProvider] Event forwarded to WebRTC service: ") + type);
    } catch (const std::exception &e) {
        m_log.severe(QStringLiteral("Failed to forward event to WebRTC service: ") + logTextOf(e));
    }
}

// Takes ownership and notes the time, from which runMaintenance() works out the age. The pointer
// must not be null, because cancel() is later called through it.
void SseProvider::trackSubscription(std::unique_ptr<EventSubscription> subscription)
{
    m_tracked.emplace_back(std::move(subscription), QDateTime::currentDateTime());
}

void SseProvider::runMaintenance()
{
    try {
        // The limit is 7200 seconds, two hours, but the check is hourly. With checks on the hour,
        // a subscription tracked at 10:30 is kept at 12:00 (1.5 hours) and cancelled at 13:00 (2.5
        // hours).
        const QDateTime limit = QDateTime::currentDateTime().addSecs(-7200);
        for (auto it = m_tracked.begin(); it != m_tracked.end();) {
            if (it->second < limit) {
                // Caught per entry, so one failing cancel() neither stops the sweep nor keeps its
                // own entry in the list.
                try {
                    it->first->cancel();
                } catch (const std::exception &e) {
                    m_log.warning(QStringLiteral("Failed to clean up subscription: ") + logTextOf(e));
                }
                it = m_tracked.erase(it);
            } else {
                ++it;
            }
        }
        if (m_recentEventTypes.size() > kMaxRecentEvents) {
            const auto removed = m_recentEventTypes.size() - kMaxRecentEvents;
            m_recentEventTypes.remove(0, removed);
            m_log.fine(QStringLiteral("🧹 Cleaned up ") + QString::number(removed)
                       + QStringLiteral(" old event records"));
        }
    } catch (const std::exception &e) {
        m_log.warning(QStringLiteral("Memory cleanup failed: ") + logTextOf(e));
    }
}

// Ends the sources of changed() first, then cancels the tracked subscriptions whatever their age,
// and finally cuts all receivers off the signal. The handlers in the dispatcher stay;
// SseModule::dispose() drops those.
void SseProvider::dispose()
{
    m_stateSubscription.cancel();
    m_maintenanceTimer.stop();
    m_pollTimer.stop();
    for (auto &[subscription, since] : m_tracked) {
        try {
            subscription->cancel();
        } catch (const std::exception &e) {
            m_log.warning(QStringLiteral("Failed to cancel subscription: ") + logTextOf(e));
        }
    }
    m_tracked.clear();
    QObject::disconnect(this, &SseProvider::changed, nullptr, nullptr);
    m_log.info(QStringLiteral("SseProvider disposed"));
}

bool &SseModule::flag()
{
    static bool initialized = false;
    return initialized;
}

bool SseModule::isInitialized()
{
    return flag();
}

QCoro::Task<> SseModule::initialize(SseModuleLinks links)
{
    // The flag is set only at the end, so an attempt that threw can be repeated.
    if (flag())
        co_return;
    auto &log = LoggerConfig::getLogger(u"SseModule"_qs);
    log.info(u"🚀 [SseModule] Starting SSE Module initialization..."_qs);
    auto &dispatcher = SseEventHandlerFactory::instance();
    SseNotificationState::instance();
    if (auto *chatApi = links.chatApi ? links.chatApi() : nullptr)
        ChatSseServiceFactory::initialize(*chatApi);
    try {
        // Has to be read before links.provider(), which may build the provider. A new one
        // registers its handlers in its constructor; only one that existed before can face an
        // empty dispatcher.
        const bool wasBuilt = links.providerBuilt();
        auto &provider = links.provider();
        // After a sign-out the dispatcher was replaced by an empty one: give it the table again.
        if (wasBuilt && dispatcher.isEmpty())
            provider.registerHandlers();
    } catch (const std::exception &e) {
        log.severe(u"❌ [SseModule] Failed to instantiate SseProvider: "_qs + logTextOf(e));
        throw;
    }
    log.info(u"📊 [SseModule] Handler statistics: "_qs
             + QString::fromStdString(api::dumpJson(SseEventHandlerFactory::instance().getStatistics())));
    flag() = true;
    log.info(u"✅ [SseModule] SSE Module initialization completed"_qs);
}

// Leaves the provider and the notification records alone; the records are emptied by
// clearForSignOut().
void SseModule::dispose()
{
    SseEventHandlerFactory::reset();
    ChatSseServiceFactory::reset();
    flag() = false;
}

} // namespace porlu::core
