/*
 * Sorts event type names into log levels and keeps running counts of events and heartbeats in
 * memory. A recorded event raises its type's count, then goes through the level table, which
 * decides which logger call, if any, writes its line. Heartbeats take their own path, with a total
 * and a bounded window of recent times. The counters have no lock, so calls on one object must not
 * overlap across threads.
 */
#include "core/services/sse/sse_stats_service.h"

#include "core/utils/logger_config.h"

namespace porlu::core {

namespace {
// Built once, on the first call, and shared by every later lookup. The names are matched exactly,
// including case.
const QHash<QString, SseStatsService::Level> &levelTable()
{
    using L = SseStatsService::Level;
    static const QHash<QString, L> table = [] {
        QHash<QString, L> t;
        // insert replaces an existing entry, so a name listed under two levels would keep the one
        // added last. Each name must be a null-terminated UTF-16 literal, because fromUtf16 gets
        // no length.
        const auto add = [&t](L level, std::initializer_list<const char16_t *> names) {
            for (const char16_t *n : names)
                t.insert(QString::fromUtf16(n), level);
        };
        add(L::severe, {u"TOKEN_EXPIRED", u"SUSPICIOUS_LOGIN_ATTEMPT", u"ACCOUNT_LOCKED", u"URGENT_NOTIFICATION",
                        u"SYSTEM_ERROR"});
        add(L::warning,
            {u"TRANSACTION_FAILED", u"ORDER_CANCELLED", u"ORDER_DISPUTED", u"LOGIN_ANOMALY", u"TOKEN_EXPIRING_SOON",
             u"SECURITY_WARNING", u"DELIVERY_ORDER_CANCEL", u"DELIVERY_ORDER_FAILED", u"DELIVERY_EXCEPTION",
             u"SYSTEM_MAINTENANCE_START", u"SYSTEM_MAINTENANCE_END", u"WEBRTC_CALL_REJECTED", u"WEBRTC_CALL_FAILED"});
        add(L::info, {u"BALANCE_INCREASED",
                      u"BALANCE_DECREASED",
                      u"RECHARGE_SUCCESS",
                      u"WITHDRAW_SUCCESS",
                      u"TRANSACTION_COMPLETED",
                      u"ORDER_CREATED",
                      u"ORDER_STATUS_CHANGED",
                      u"ORDER_SHIPPED",
                      u"ORDER_DELIVERING",
                      u"ORDER_DELIVERED",
                      u"ORDER_COMPLETED",
                      u"REFUND_REQUESTED",
                      u"REFUND_COMPLETED",
                      u"CART_CHECKOUT_COMPLETED",
                      u"USER_LOGIN",
                      u"USER_LOGOUT",
                      u"PASSWORD_RESET",
                      u"TWO_FACTOR_AUTH_REQUIRED",
                      u"AVATAR_UPDATED",
                      u"PROFILE_UPDATED",
                      u"STORE_CREATED",
                      u"STORE_INFO_UPDATED",
                      u"STORE_SHIPPING_CONFIG_UPDATED",
                      u"STORE_STATUS_CHANGED",
                      u"PRODUCT_LOW_STOCK",
                      u"NEW_DELIVERY_ORDER",
                      u"DELIVERY_ORDER_STATUS_UPDATE",
                      u"DELIVERY_ORDER_COMPLETED",
                      u"DELIVERY_ORDER_DELIVERED",
                      u"DELIVERY_ORDER_PICKED_UP",
                      u"DELIVERY_ACCEPTED",
                      u"DELIVERY_PICKED_UP",
                      u"DELIVERY_DELIVERED",
                      u"NOTIFICATION_RECEIVED",
                      u"WEBRTC_OFFER",
                      u"WEBRTC_ANSWER",
                      u"WEBRTC_CALL_INITIATED",
                      u"WEBRTC_CALL_ACCEPTED",
                      u"WEBRTC_CALL_ENDED",
                      u"WEBRTC_CONNECTION_STATE_CHANGED",
                      u"WEBRTC_CALL_RINGING",
                      u"WEBRTC_CALL_CONNECTED"});
        add(L::fine, {u"NEW_MESSAGE", u"MESSAGE_READ", u"MESSAGE_SENT", u"CART_ITEM_ADDED", u"CART_ITEM_REMOVED",
                      u"CART_ITEM_UPDATED", u"CART_CLEARED", u"STORE_LOGO_UPDATED", u"STORE_COVER_UPDATED",
                      u"STORE_LOGO_REMOVED", u"STORE_COVER_REMOVED", u"NOTIFICATION_READ", u"WEBRTC_ICE_CANDIDATE"});
        // These types are counted but write no log line, see recordEvent.
        add(L::finest, {u"USER_TYPING_START", u"USER_TYPING_STOP", u"USER_TYPING_ACTIVE", u"SYSTEM_TIME",
                        u"SYSTEM_TIME_WAIT", u"HEARTBEAT"});
        return t;
    }();
    return table;
}
} // namespace

SseStatsService &SseStatsService::instance()
{
    // Allocated once and never deleted, so the returned reference stays valid through static
    // destruction at exit.
    static SseStatsService *stats = new SseStatsService();
    return *stats;
}

SseStatsService::SseStatsService()
    : m_log(LoggerConfig::getLogger(QStringLiteral("SseStatsService")))
{}

SseStatsService::Level SseStatsService::levelFor(const QString &type)
{
    // A type outside the table counts as fine, so a new event type works without an entry here but
    // is logged at that level.
    return levelTable().value(type, Level::fine);
}

void SseStatsService::recordEvent(const QString &type)
{
    // operator[] inserts a zero for a type not seen before, so its first event leaves the count at
    // 1.
    m_eventCounts[type] += 1;
    m_lastEventTimes[type] = QDateTime::currentDateTime();
    const QString line = QStringLiteral("SSE事件: ") + type;
    // The counts are updated before this switch, so a finest type such as SYSTEM_TIME still raises
    // its count although nothing is logged.
    switch (levelFor(type)) {
    case Level::severe: m_log.severe(line); break;
    case Level::warning: m_log.warning(line); break;
    case Level::info: m_log.info(line); break;
    case Level::fine: m_log.fine(line); break;
    case Level::finest: break;
    }
}

// Separate from recordEvent: a call here does not change the count kept for the type HEARTBEAT.
void SseStatsService::recordHeartbeat()
{
    ++m_heartbeatCount;
    const QDateTime now = QDateTime::currentDateTime();
    // Set by the first heartbeat only; later ones leave it alone.
    if (!m_firstHeartbeat)
        m_firstHeartbeat = now;
    // Dropping the oldest time before adding the new one caps the window at 100. After 101
    // heartbeats the total is 101, while the window holds numbers 2 to 101.
    if (m_recentHeartbeats.size() >= 100)
        m_recentHeartbeats.pop_front();
    m_recentHeartbeats.push_back(now);
    m_log.fine(QStringLiteral("SSE心跳包 #") + QString::number(m_heartbeatCount) + QStringLiteral(" - ")
               + now.toString(Qt::ISODateWithMs));
}

void SseStatsService::recordConnectionChange()
{
    // The old value is read before the flag is set, so a repeated call while connected logs
    // nothing.
    const bool was = m_connected;
    m_connected = true;
    if (!was)
        m_log.info(QStringLiteral("SSE連接已建立: ") + QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
}

} // namespace porlu::core
