/*
 * Keeps one set of counts under a single timestamp and hands them out while that stamp is younger
 * than kKeepMs. count() asks isFresh() first, so an expired set yields nothing, though it stays in
 * memory until store() or clear().
 */
#include "features/admin/framework/timed_stat_cache.h"

namespace porlu::features::admin {

TimedStatCache::TimedStatCache(Clock clock)
    : m_clock(std::move(clock))
{}

void TimedStatCache::store(const QHash<QString, qint64> &counts)
{
    m_counts = counts;
    m_storedAt = now();
}

std::optional<qint64> TimedStatCache::count(const QString &key) const
{
    if (!isFresh())
        return std::nullopt;
    const auto found = m_counts.constFind(key);
    if (found == m_counts.constEnd())
        return std::nullopt;
    return *found;
}

bool TimedStatCache::isFresh() const
{
    // Storing an empty set reads the same as never having stored.
    if (!m_storedAt.isValid() || m_counts.isEmpty())
        return false;
    // An age of 59999 ms is still fresh, 60000 ms is not.
    const qint64 age = m_storedAt.msecsTo(now());
    // A clock set back counts as stale too: the counts' age is unknown.
    return age >= 0 && age < kKeepMs;
}

void TimedStatCache::clear()
{
    m_counts.clear();
    m_storedAt = QDateTime();
}

QDateTime TimedStatCache::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

} // namespace porlu::features::admin
