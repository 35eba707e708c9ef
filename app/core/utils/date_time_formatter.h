#pragma once

#include "porlu/api/wire_values.h"

#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace porlu::core {

enum class DateTimeFormatType {
    dateTime,     // yyyy/MM/dd HH:mm
    date,         // yyyy/MM/dd
    time,         // HH:mm
    dateTimeFull, // yyyy-MM-dd HH:mm:ss
    relative,     // formatRelative without a locale
    smart,        // formatSmart
};

// "DateTimeFormatType.dateTime", ...
QString toString(DateTimeFormatType type);

// Times shown the same way on every screen: fixed numeric layouts, "5 minutes ago" texts and a layout
// chosen by the age of the time. The clock and the local zone can be replaced, so tests see fixed times.
class DateTimeFormatter
{
public:
    using Clock = std::function<api::WireDateTime()>;

    // The same instant in local time: a UTC value is converted, a local one returned unchanged.
    static api::WireDateTime toLocalTime(const api::WireDateTime &value);

    // The empty text for none; a custom pattern (Qt pattern letters) replaces the type's layout.
    static QString format(const std::optional<api::WireDateTime> &value, DateTimeFormatType type,
                          const std::optional<QString> &customFormat = std::nullopt);
    // English texts for "en" and "en_..."/"en-..." locales, Traditional Chinese for any other or none.
    static QString formatRelative(const api::WireDateTime &value, const std::optional<QString> &locale = std::nullopt);
    static QString formatSmart(const api::WireDateTime &value);

    // The clock's current instant and the zone of local times (the system's unless replaced).
    static api::WireDateTime now();
    static QTimeZone localTimeZone();

    // Empty clock: the system clock. Invalid zone: the system's zone.
    static void setClock(Clock clock);
    static void setTimeZone(const QTimeZone &zone);
};

} // namespace porlu::core
