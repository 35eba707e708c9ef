#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::features::admin {

// Statistic counts a page asked the server for, kept under one shared time for 60 seconds so that paging
// through a list does not ask again. Every completed load of the page drops them (clear()).
class TimedStatCache
{
public:
    using Clock = std::function<QDateTime()>;
    static constexpr qint64 kKeepMs = 60 * 1000;

    // No clock: the system's.
    explicit TimedStatCache(Clock clock = {});

    // Replaces every kept count with these, stamped now.
    void store(const QHash<QString, qint64> &counts);
    // The kept count, none when there is none or the counts are 60 seconds old or older.
    std::optional<qint64> count(const QString &key) const;
    // Whether counts are kept and younger than 60 seconds.
    bool isFresh() const;
    void clear();

private:
    QDateTime now() const;

    Clock m_clock;
    QHash<QString, qint64> m_counts;
    QDateTime m_storedAt;
};

} // namespace porlu::features::admin
