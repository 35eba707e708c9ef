/*
 * Turns wire times into display text: fixed layouts, wording by elapsed time, or a layout picked
 * by calendar day. The public methods first bring a value to local time, and the layouts then go
 * through toDisplay, which applies the zone from localZone. The current time and the zone come
 * from two replaceable process-wide values, so a replacement affects every later call. format
 * hands the relative and smart types to their own methods, and formatSmart in turn falls back on
 * formatRelative.
 */
#include "core/utils/date_time_formatter.h"

#include "app_localizations.h"

#include <QLocale>

#include <chrono>

namespace porlu::core {

namespace {

using api::WireDateTime;

constexpr qint64 kMicrosPerSecond = 1000000;

// Holds the replacement clock; an empty function means that the system clock is used. As a local
// static it exists by the time of its first use, whatever the order of static initialization.
DateTimeFormatter::Clock &clockOverride()
{
    static DateTimeFormatter::Clock clock;
    return clock;
}

// A default-constructed QTimeZone is invalid, which localZone reads as not replaced.
QTimeZone &zoneOverride()
{
    static QTimeZone zone;
    return zone;
}

WireDateTime now()
{
    if (const auto &clock = clockOverride())
        return clock();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return WireDateTime::fromMicrosecondsSinceEpoch(
        std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count(), false);
}

QTimeZone localZone()
{
    return zoneOverride().isValid() ? zoneOverride() : QTimeZone::systemTimeZone();
}

// Display value in the local zone; milliseconds are all the layouts need.
QDateTime toDisplay(const WireDateTime &value)
{
    // The zone is passed explicitly, so a replaced zone takes effect even when it differs from the
    // system's.
    return QDateTime::fromMSecsSinceEpoch(value.millisecondsSinceEpoch(), localZone());
}

QLocale localeNamed(const std::optional<QString> &locale)
{
    // Without a locale the C locale keeps the digits and names the same on every machine.
    if (!locale)
        return QLocale::c();
    // The copy is needed because replace changes the string in place; "zh-TW" becomes "zh_TW".
    return QLocale(QString(*locale).replace(u'-', u'_'));
}

QString layout(const WireDateTime &value, const QString &pattern, const QLocale &locale = QLocale::c())
{
    return locale.toString(toDisplay(value), pattern);
}

bool isEnglish(const std::optional<QString> &locale)
{
    if (!locale)
        return false;
    // "en-US" becomes "en_us", so one prefix test covers both separators and any case. The
    // underscore in the prefix keeps out longer language codes that merely begin with "en".
    const QString normalised = locale->toLower().replace(u'-', u'_');
    return normalised == u"en" || normalised.startsWith(u"en_");
}

// Thai readers get Thai words, not the Chinese ones every other language falls back to.
const l10n::AppLocalizations *thaiWords(const std::optional<QString> &locale)
{
    // A static object, so the pointer returned below stays valid after the call.
    static const l10n::AppLocalizationsTh thai;
    if (!locale)
        return nullptr;
    const QString normalised = locale->toLower().replace(u'-', u'_');
    return normalised == u"th" || normalised.startsWith(u"th_") ? &thai : nullptr;
}

} // namespace

QString toString(DateTimeFormatType type)
{
    switch (type) {
    case DateTimeFormatType::dateTime: return QStringLiteral("DateTimeFormatType.dateTime");
    case DateTimeFormatType::date: return QStringLiteral("DateTimeFormatType.date");
    case DateTimeFormatType::time: return QStringLiteral("DateTimeFormatType.time");
    case DateTimeFormatType::dateTimeFull: return QStringLiteral("DateTimeFormatType.dateTimeFull");
    case DateTimeFormatType::relative: return QStringLiteral("DateTimeFormatType.relative");
    case DateTimeFormatType::smart: return QStringLiteral("DateTimeFormatType.smart");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

WireDateTime DateTimeFormatter::toLocalTime(const WireDateTime &value)
{
    return value.isUtc() ? value.toLocal() : value;
}

QString DateTimeFormatter::format(const std::optional<WireDateTime> &value, DateTimeFormatType type,
                                  const std::optional<QString> &customFormat)
{
    if (!value)
        return {};
    const WireDateTime local = toLocalTime(*value);
    // Tested before the type, so a custom pattern also overrides relative and smart.
    if (customFormat)
        return layout(local, *customFormat);
    switch (type) {
    case DateTimeFormatType::dateTime: return layout(local, QStringLiteral("yyyy/MM/dd HH:mm"));
    case DateTimeFormatType::date: return layout(local, QStringLiteral("yyyy/MM/dd"));
    case DateTimeFormatType::time: return layout(local, QStringLiteral("HH:mm"));
    case DateTimeFormatType::dateTimeFull: return layout(local, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case DateTimeFormatType::relative: return formatRelative(local);
    case DateTimeFormatType::smart: return formatSmart(local);
    }
    return {};
}

QString DateTimeFormatter::formatRelative(const WireDateTime &value, const std::optional<QString> &locale)
{
    const WireDateTime local = toLocalTime(value);
    // A difference between two instants, so the display zone has no influence on it.
    const qint64 difference = now().microsecondsSinceEpoch() - local.microsecondsSinceEpoch();
    const bool english = isEnglish(locale);
    // A time in the future has no "ago" wording and is written out in full.
    if (difference < 0)
        return layout(local, QStringLiteral("yyyy/MM/dd HH:mm"), localeNamed(locale));

    // Every count is truncated, never rounded.
    const l10n::AppLocalizations *thai = thaiWords(locale);
    // Each unit is derived from the one before: 90,000 seconds are 1,500 minutes, 25 hours and 1
    // day, which reads as yesterday.
    const qint64 seconds = difference / kMicrosPerSecond;
    if (seconds < 60)
        return thai ? thai->chatJustNow() : english ? QStringLiteral("Just now") : QStringLiteral("剛剛");
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return thai ? thai->chatMinutesAgoCount(int(minutes))
                    : QString::number(minutes) + (english ? QStringLiteral(" minutes ago") : QStringLiteral(" 分鐘前"));
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return thai ? thai->chatHoursAgoCount(int(hours))
                    : QString::number(hours) + (english ? QStringLiteral(" hours ago") : QStringLiteral(" 小時前"));
    // These are full spans of 24 hours, not calendar days: 23 hours ago still reads as hours even
    // if midnight lies in between.
    const qint64 days = hours / 24;
    if (days == 1)
        return thai ? thai->chatDaysAgoCount(1) : english ? QStringLiteral("Yesterday") : QStringLiteral("昨天");
    // From seven full days on, the date alone is shown.
    if (days > 6)
        return layout(local, QStringLiteral("yyyy/MM/dd"), localeNamed(locale));
    return thai ? thai->chatDaysAgoCount(int(days))
                : QString::number(days) + (english ? QStringLiteral(" days ago") : QStringLiteral(" 天前"));
}

QString DateTimeFormatter::formatSmart(const WireDateTime &value)
{
    const WireDateTime local = toLocalTime(value);
    // Calendar days, so a day shortened by a clock change still counts as one.
    const qint64 days = toDisplay(local).date().daysTo(toDisplay(now()).date());
    // Covers any time of today's date, including one later today.
    if (days == 0)
        return layout(local, QStringLiteral("HH:mm"));
    if (days == 1)
        return QStringLiteral("昨天 ") + layout(local, QStringLiteral("HH:mm"));
    if (days > 6)
        return layout(local, QStringLiteral("yyyy/MM/dd"));
    // Left here are days two to six back and dates in the future; formatRelative writes the latter
    // out with date and time.
    return formatRelative(local);
}

api::WireDateTime DateTimeFormatter::now()
{
    // The qualification is needed: a plain now() would find this member first and call itself
    // without end.
    return core::now();
}

QTimeZone DateTimeFormatter::localTimeZone()
{
    return localZone();
}

void DateTimeFormatter::setClock(Clock clock)
{
    // A plain static without a lock, so replace the clock while no other thread is formatting
    // times. An empty function brings back the system clock.
    clockOverride() = std::move(clock);
}

void DateTimeFormatter::setTimeZone(const QTimeZone &zone)
{
    zoneOverride() = zone;
}

} // namespace porlu::core
