/*
 * Writes an instant as a date in a locale's own layout by way of ICU. The skeleton and a cleaned
 * locale name give a pattern, and the pattern, the locale and the local time zone give the text. A
 * failing ICU step ends in a null QString, so callers must expect an empty result.
 */
#include "core/utils/locale_date_format.h"

#include "core/utils/date_time_formatter.h"

#include "localizations_scope.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace porlu::core {

namespace {

icu::UnicodeString toIcu(QStringView text)
{
    // Both sides are UTF-16, so the cast changes no data. The length is passed along because a
    // view need not end in a null character.
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale gregorianLocale(QStringView localeName)
{
    QString name = localeName.toString();
    name.replace(u'-', u'_');
    // Only letters, digits and '_' reach ICU: a locale name never chooses keywords of its own.
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return icu::Locale::getRoot();
    }
    // "zh-TW" becomes "zh_TW@calendar=gregorian". The loop above let only ASCII through, so
    // toLatin1() loses nothing.
    const QByteArray id = (name + u"@calendar=gregorian"_qs).toLatin1();
    return icu::Locale::createCanonical(id.constData());
}

} // namespace

QString formatDateSkeleton(const api::WireDateTime &instant, QStringView skeleton, QStringView localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = gregorianLocale(localeName);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator)
        return QString();
    // The skeleton only names fields; the locale orders them, so "yMMMd" becomes "MMM d, y" in
    // American English.
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    if (U_FAILURE(status))
        return QString();
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return QString();
    const QByteArray zoneId = DateTimeFormatter::localTimeZone().id();
    // The format takes ownership of the zone, so it must not be deleted here.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
    icu::UnicodeString out;
    format.format(static_cast<UDate>(instant.millisecondsSinceEpoch()), out);
    return fromIcu(out);
}

QString formatDateSkeleton(const api::WireDateTime &instant, QStringView skeleton)
{
    return formatDateSkeleton(instant, skeleton, l10n::catalogue().localeName());
}

} // namespace porlu::core
