/*
 * Declares the event and heartbeat counters, reached through a shared instance or a separately
 * constructed object with its own counts.
 */
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <deque>
#include <optional>

namespace porlu::core {

class Logger;

// Counts events and heartbeats; each event is logged at the level its type deserves.
class SseStatsService
{
public:
    enum class Level {
        severe,
        warning,
        info,
        fine,
        finest
    };

    static SseStatsService &instance();
    SseStatsService();

    void recordEvent(const QString &type);
    void recordHeartbeat();
    void recordConnectionChange();

    static Level levelFor(const QString &type);
    // Gives 0 for a type never recorded, and value() adds no entry for it.
    int eventCount(const QString &type) const { return m_eventCounts.value(type); }
    int heartbeatCount() const { return m_heartbeatCount; }
    // The size of the window, at most 100; heartbeatCount gives the full total.
    std::size_t recentHeartbeats() const { return m_recentHeartbeats.size(); }
    bool isConnected() const { return m_connected; }

private:
    Logger &m_log;
    QHash<QString, int> m_eventCounts;
    QHash<QString, QDateTime> m_lastEventTimes;
    int m_heartbeatCount = 0;
    std::optional<QDateTime> m_firstHeartbeat;
    // Oldest first: recordHeartbeat adds at the back and drops from the front.
    std::deque<QDateTime> m_recentHeartbeats;
    bool m_connected = false;
};

} // namespace porlu::core
