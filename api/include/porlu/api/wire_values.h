#pragma once

#include "porlu/api/json_fwd.h"

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

namespace porlu::api {

// An instant as the wire carries it: microsecond precision and whether it was given in UTC. A value read
// and written back is unchanged; QDateTime (milliseconds, no UTC flag in equality) is for display only.
class WireDateTime
{
public:
    WireDateTime() = default;

    static WireDateTime fromMicrosecondsSinceEpoch(qint64 microseconds, bool isUtc);
    // Raises RangeError beyond ±8,640,000,000,000,000 ms.
    static WireDateTime fromMillisecondsSinceEpoch(qint64 milliseconds, bool isUtc);
    // A calendar date and wall-clock time, in UTC or in the local zone; fields out of range carry over
    // (month 13 is January of the next year).
    static WireDateTime fromFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                   int millisecond = 0, int microsecond = 0, bool isUtc = false);
    static WireDateTime fromQDateTime(const QDateTime &value);

    // ISO-8601 date or date-time: a date alone, or a date with "T" or a blank and a time with an optional
    // fraction, then an optional "Z" or numeric offset. Without a zone the time is local.
    static std::optional<WireDateTime> parse(QStringView text);

    qint64 microsecondsSinceEpoch() const { return m_micros; }
    qint64 millisecondsSinceEpoch() const;
    bool isUtc() const { return m_utc; }
    WireDateTime toUtc() const { return fromMicrosecondsSinceEpoch(m_micros, true); }
    WireDateTime toLocal() const { return fromMicrosecondsSinceEpoch(m_micros, false); }
    QDateTime toQDateTime() const;

    // The calendar date in the value's own zone (UTC or local).
    QDate date() const;

    // "2024-05-01T08:30:00.000Z" (no "Z" for local values); microseconds appear when not zero.
    QString toIso8601String() const;
    // "2024-05-01 08:30:00.000Z", the text form used in messages and record text forms.
    QString toString() const;

    friend bool operator==(const WireDateTime &, const WireDateTime &) = default;

private:
    struct Fields {
        qint64 year;
        int month, day, hour, minute, second, millisecond, microsecond;
    };
    Fields fields() const;
    QString format(char separator) const;

    qint64 m_micros = 0;
    bool m_utc = true;
};

// A number that keeps what it was on the wire: an integer or a decimal. 12 equals 12.0.
class Number
{
public:
    Number() = default;
    Number(qint64 value)
        : m_value(value)
    {} // NOLINT(google-explicit-constructor)
    Number(int value)
        : m_value(qint64(value))
    {} // NOLINT(google-explicit-constructor)
    Number(double value)
        : m_value(value)
    {} // NOLINT(google-explicit-constructor)

    // Integer text (optional sign, decimal or 0x hex) gives an integer, other numeric text a decimal;
    // surrounding blanks are ignored. Anything else raises FormatException.
    static Number parse(QStringView text);
    static Number parse(std::string_view text);

    bool isInteger() const { return std::holds_alternative<qint64>(m_value); }
    qint64 toInt() const;
    double toDouble() const;
    Json toJson() const;
    QString toString() const;

    friend bool operator==(const Number &a, const Number &b);

private:
    std::variant<qint64, double> m_value = qint64(0);
};

size_t qHash(const Number &value, size_t seed = 0);
size_t qHash(const WireDateTime &value, size_t seed = 0);

// A set of texts that keeps first-seen order; equality ignores order.
class TextSet
{
public:
    TextSet() = default;
    TextSet(std::initializer_list<QString> items);

    bool insert(const QString &item);
    bool contains(const QString &item) const { return m_items.contains(item); }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QStringList &items() const { return m_items; }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

    friend bool operator==(const TextSet &a, const TextSet &b);

private:
    QStringList m_items;
};

// A map with text keys that keeps insertion order; equality compares entry by entry, in any order.
template<typename V>
class OrderedMap
{
public:
    using Entry = std::pair<QString, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries)
    {
        for (const auto &e : entries)
            insert(e.first, e.second);
    }

    void insert(const QString &key, V value)
    {
        for (auto &e : m_entries) {
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        }
        m_entries.append(Entry(key, std::move(value)));
    }
    // Appends without looking for an existing key; for decoders whose input has unique keys.
    void appendUnique(QString key, V value) { m_entries.append(Entry(std::move(key), std::move(value))); }
    const V *find(const QString &key) const
    {
        for (const auto &e : m_entries)
            if (e.first == key)
                return &e.second;
        return nullptr;
    }
    bool contains(const QString &key) const { return find(key) != nullptr; }
    V value(const QString &key, V fallback = V()) const
    {
        const V *v = find(key);
        return v ? *v : fallback;
    }
    bool remove(const QString &key)
    {
        return m_entries.removeIf([&](const Entry &e) { return e.first == key; }) > 0;
    }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QStringList keys() const
    {
        QStringList out;
        out.reserve(m_entries.size());
        for (const auto &e : m_entries)
            out.append(e.first);
        return out;
    }
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    friend bool operator==(const OrderedMap &a, const OrderedMap &b)
    {
        if (a.size() != b.size())
            return false;
        for (const auto &e : a.m_entries) {
            const V *other = b.find(e.first);
            if (!other || !(*other == e.second))
                return false;
        }
        return true;
    }

private:
    QList<Entry> m_entries;
};

} // namespace porlu::api
