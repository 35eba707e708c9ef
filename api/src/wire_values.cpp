/*
 * Turns wire text into date-times and numbers and back, and keeps a set of texts without
 * duplicates. A date-time is a microsecond count since the epoch plus a UTC flag: text and
 * calendar fields are reduced to that count, it is checked against the allowed range, and fields()
 * unfolds it again for formatting. UTC values use the integer calendar arithmetic here, while
 * local ones take their offset from Qt. A number stays an integer when its text allows and becomes
 * a double otherwise, and equality and hashing agree across the two forms.
 */
#include "porlu/api/wire_values.h"

#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <cstring>

namespace porlu::api {

namespace {

constexpr qint64 kMicrosPerMilli = 1000;
constexpr qint64 kMicrosPerSecond = 1000 * kMicrosPerMilli;
constexpr qint64 kMicrosPerDay = 86400 * kMicrosPerSecond;
constexpr qint64 kMaxMillis = 8'640'000'000'000'000LL;
// One year past the last representable instant (+275760-09-13), either side of the epoch.
constexpr qint64 kMaxYear = 275761;

// C++ division cuts toward zero, which would put instants before the epoch in the wrong day or
// millisecond. Rounding down keeps the remainder non-negative for a positive divisor: floorDiv(-1,
// 1000) is -1, leaving 999.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, qint64 m, qint64 d)
{
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the year's end.
    y -= m <= 2;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 April (153 + 2) / 5 = 31, and 1 January 306.
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years hold 146097 days, and 719468 is the day number of 1970-01-01 counted
    // from 0000-03-01, so the epoch comes out as 0.
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil; it uses the same March-based years and 400-year eras, so the two must
// change together.
void civilFromDays(qint64 z, qint64 &y, int &m, int &d)
{
    z += 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    // Takes the leap days out of the day count before dividing by 365; without that, days late in
    // an era would land in the following year.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
}

// Microseconds since the epoch of wall-clock fields read as UTC, with overflow carried.
qint64 naiveMicros(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second, qint64 milli,
                   qint64 micro)
{
    // Months are carried from a zero-based index: month 13 becomes January of the next year, and
    // month 0 (index -1) December of the year before.
    const qint64 monthIndex = month - 1;
    year += floorDiv(monthIndex, 12);
    month = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    // The day is added as an offset from the first of the month, so it may overflow too: 31
    // February 2023 becomes 3 March, and day 0 the last day of the previous month.
    const qint64 days = daysFromCivil(year, month, 1) + (day - 1);
    return days * kMicrosPerDay + ((hour * 60 + minute) * 60 + second) * kMicrosPerSecond + milli * kMicrosPerMilli
           + micro;
}

// The limit times 1000 is 8.64e18, which still fits in a qint64 (about 9.22e18), so the comparison
// itself cannot overflow.
void checkRange(qint64 micros)
{
    if (micros > kMaxMillis * kMicrosPerMilli || micros < -kMaxMillis * kMicrosPerMilli)
        throw RangeError(QStringLiteral("Date-time out of range: %1 microseconds since the epoch").arg(micros));
}

QString pad(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Reading position in a text. It is a plain value, so parseAfterYear backtracks by copying it and
// assigning the copy back.
struct Cursor {
    QStringView s;
    qsizetype i = 0;
    bool atEnd() const { return i >= s.size(); }
    // At the end this is a null QChar, so take() with an ordinary character fails there without a
    // bounds check of its own.
    QChar peek() const { return atEnd() ? QChar() : s[i]; }
    bool take(QChar c)
    {
        if (peek() == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Reads exactly `count` digits or nothing: on failure neither the position nor `out` changes.
    bool digits(int count, qint64 &out)
    {
        if (i + count > s.size())
            return false;
        qint64 v = 0;
        for (int k = 0; k < count; ++k) {
            const QChar c = s[i + k];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        i += count;
        out = v;
        return true;
    }
    qsizetype digitRun() const
    {
        qsizetype k = i;
        while (k < s.size() && s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9'))
            ++k;
        return k - i;
    }
};

// The defaults stand for parts the text leaves out, so a bare date means midnight. offsetMinutes
// counts east of UTC as positive and matters only when hasZone is set.
struct Parsed {
    qint64 year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, milli = 0, micro = 0;
    bool hasZone = false;
    qint64 offsetMinutes = 0;
};

// Everything after the year; false when the text does not match.
bool parseAfterYear(Cursor c, Parsed &p)
{
    // Each separator is optional by itself, so "2024-01-31" and "20240131" both match. Field
    // ranges are not checked; naiveMicros carries them, so "2024-13-01" reads as 1 January 2025.
    c.take(QLatin1Char('-'));
    if (!c.digits(2, p.month))
        return false;
    c.take(QLatin1Char('-'));
    if (!c.digits(2, p.day))
        return false;
    if (c.atEnd())
        return true;
    if (!c.take(QLatin1Char('T')) && !c.take(QLatin1Char(' ')))
        return false;
    if (!c.digits(2, p.hour))
        return false;
    {
        // The position before the colon is kept, so a colon without two digits after it is put
        // back and then refused as a zone suffix.
        Cursor save = c;
        c.take(QLatin1Char(':'));
        if (c.digits(2, p.minute)) {
            Cursor save2 = c;
            c.take(QLatin1Char(':'));
            if (c.digits(2, p.second)) {
                if (c.peek() == QLatin1Char('.') || c.peek() == QLatin1Char(',')) {
                    Cursor save3 = c;
                    ++c.i;
                    const qsizetype run = c.digitRun();
                    if (run > 0) {
                        qint64 fraction = 0;
                        // Six digits give the microseconds; shorter fractions are filled with
                        // zeros and further digits are dropped, not rounded. ".5" becomes 500000,
                        // so milli 500 and micro 0; ".1234567" becomes 123456, so 123 and 456.
                        const qsizetype used = std::min<qsizetype>(run, 6);
                        for (qsizetype k = 0; k < used; ++k)
                            fraction = fraction * 10 + (c.s[c.i + k].unicode() - '0');
                        for (qsizetype k = used; k < 6; ++k)
                            fraction *= 10;
                        p.milli = fraction / 1000;
                        p.micro = fraction % 1000;
                        c.i += run;
                    } else {
                        // A point without digits is put back, and the zone check below then
                        // refuses the text.
                        c = save3;
                    }
                }
            } else {
                c = save2;
                p.second = 0;
            }
        } else {
            c = save;
            p.minute = 0;
        }
    }
    // No zone suffix leaves hasZone false, which parse() takes as local time.
    if (c.atEnd())
        return true;
    c.take(QLatin1Char(' '));
    if (c.take(QLatin1Char('Z')) || c.take(QLatin1Char('z'))) {
        p.hasZone = true;
    } else if (c.peek() == QLatin1Char('+') || c.peek() == QLatin1Char('-')) {
        // The sign covers hours and minutes together: "+05:30" gives 330 and "-0800" gives -480.
        // The minutes may be left out, as in "+02".
        const int sign = c.peek() == QLatin1Char('-') ? -1 : 1;
        ++c.i;
        qint64 hh = 0, mm = 0;
        if (!c.digits(2, hh))
            return false;
        if (!c.atEnd()) {
            c.take(QLatin1Char(':'));
            if (!c.digits(2, mm))
                return false;
        }
        p.hasZone = true;
        p.offsetMinutes = sign * (hh * 60 + mm);
    } else {
        return false;
    }
    return c.atEnd();
}

qint64 localMicros(const Parsed &p)
{
    // Normalise the fields first so out-of-range values carry the way they do for UTC values.
    const qint64 naive = naiveMicros(p.year, p.month, p.day, p.hour, p.minute, p.second, p.milli, p.micro);
    // Rounding down leaves inDay between zero and one day less a microsecond, also before 1970, as
    // QTime needs.
    const qint64 days = floorDiv(naive, kMicrosPerDay);
    const qint64 inDay = naive - days * kMicrosPerDay;
    qint64 y;
    int m, d;
    civilFromDays(days, y, m, d);
    const QDate date(int(y), m, d);
    const qint64 ms = inDay / kMicrosPerMilli;
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
    const QDateTime local(date, time, Qt::LocalTime);
    // QDateTime resolves only milliseconds, so the microseconds below that are added back after Qt
    // has applied the local offset.
    return local.toMSecsSinceEpoch() * kMicrosPerMilli + inDay % kMicrosPerMilli;
}

} // namespace

// The other factories all end here, so the range check covers each of them. The flag does not move
// the instant; it selects whether fields() shows UTC or local time.
WireDateTime WireDateTime::fromMicrosecondsSinceEpoch(qint64 microseconds, bool isUtc)
{
    checkRange(microseconds);
    WireDateTime v;
    v.m_micros = microseconds;
    v.m_utc = isUtc;
    return v;
}

WireDateTime WireDateTime::fromMillisecondsSinceEpoch(qint64 milliseconds, bool isUtc)
{
    // Checked before the multiplication, which could overflow for a large argument.
    if (milliseconds > kMaxMillis || milliseconds < -kMaxMillis)
        throw RangeError(QStringLiteral("Date-time out of range: %1 milliseconds since the epoch").arg(milliseconds));
    return fromMicrosecondsSinceEpoch(milliseconds * kMicrosPerMilli, isUtc);
}

WireDateTime WireDateTime::fromFields(int year, int month, int day, int hour, int minute, int second, int millisecond,
                                      int microsecond, bool isUtc)
{
    // This bound is one year wider than the real range because fields may carry backwards: year
    // 275761 with month -3 is September 275760. The final count is still checked below.
    if (qint64(year) > kMaxYear || qint64(year) < -kMaxYear)
        throw RangeError(QStringLiteral("Date-time out of range: year %1").arg(year));
    Parsed p;
    p.year = year;
    p.month = month;
    p.day = day;
    p.hour = hour;
    p.minute = minute;
    p.second = second;
    p.milli = millisecond;
    p.micro = microsecond;
    const qint64 micros =
        isUtc ? naiveMicros(year, month, day, hour, minute, second, millisecond, microsecond) : localMicros(p);
    return fromMicrosecondsSinceEpoch(micros, isUtc);
}

// Keeps the instant but not the zone: any value whose time spec is not Qt::UTC, one with a fixed
// offset included, becomes a local one.
WireDateTime WireDateTime::fromQDateTime(const QDateTime &value)
{
    return fromMillisecondsSinceEpoch(value.toMSecsSinceEpoch(), value.timeSpec() == Qt::UTC);
}

// Text that does not match or lies out of range gives std::nullopt, where the other factories
// throw RangeError.
std::optional<WireDateTime> WireDateTime::parse(QStringView text)
{
    Cursor c{text};
    qint64 sign = 1;
    if (c.take(QLatin1Char('+'))) {
    } else if (c.take(QLatin1Char('-'))) {
        sign = -1;
    }
    const qsizetype run = c.digitRun();
    if (run < 4)
        return std::nullopt;
    // The year takes as many digits as it can (up to six) while the rest still matches.
    for (qsizetype yearLen = std::min<qsizetype>(run, 6); yearLen >= 4; --yearLen) {
        // Each attempt starts again right after the sign. For "20240131" a six-digit year leaves
        // "31" and a five-digit one "131", both too short for month and day; four digits leave
        // "0131", which matches.
        Cursor rest = c;
        qint64 year = 0;
        rest.digits(int(yearLen), year);
        Parsed p;
        if (!parseAfterYear(rest, p))
            continue;
        p.year = sign * year;
        // Beyond these years no value is representable; checking first keeps the arithmetic in range.
        if (p.year > kMaxYear || p.year < -kMaxYear)
            return std::nullopt;
        qint64 micros;
        if (p.hasZone) {
            // The fields are read as UTC and the offset is taken off: 12:00+02:00 becomes 10:00
            // UTC. The result is marked UTC, and the written offset is not kept.
            micros = naiveMicros(p.year, p.month, p.day, p.hour, p.minute, p.second, p.milli, p.micro)
                     - p.offsetMinutes * 60 * kMicrosPerSecond;
        } else {
            micros = localMicros(p);
        }
        // Tested here as well so that the factory below does not throw for text that is merely out
        // of range.
        if (micros > kMaxMillis * kMicrosPerMilli || micros < -kMaxMillis * kMicrosPerMilli)
            return std::nullopt;
        return fromMicrosecondsSinceEpoch(micros, p.hasZone);
    }
    return std::nullopt;
}

// Rounds down, so one microsecond before the epoch is millisecond -1, with the 999 microseconds
// that fields() reports beside it.
qint64 WireDateTime::millisecondsSinceEpoch() const
{
    return floorDiv(m_micros, kMicrosPerMilli);
}

QDateTime WireDateTime::toQDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(), m_utc ? Qt::UTC : Qt::LocalTime);
}

WireDateTime::Fields WireDateTime::fields() const
{
    Fields f{};
    if (m_utc) {
        // With the day rounded down, inDay is never negative and the plain divisions below hold
        // before 1970: -1 microsecond gives 1969-12-31 23:59:59.999999.
        const qint64 days = floorDiv(m_micros, kMicrosPerDay);
        qint64 inDay = m_micros - days * kMicrosPerDay;
        civilFromDays(days, f.year, f.month, f.day);
        f.microsecond = int(inDay % 1000);
        inDay /= 1000;
        f.millisecond = int(inDay % 1000);
        inDay /= 1000;
        f.second = int(inDay % 60);
        inDay /= 60;
        f.minute = int(inDay % 60);
        f.hour = int(inDay / 60);
    } else {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(), Qt::LocalTime);
        const QDate d = local.date();
        const QTime t = local.time();
        f.year = d.year();
        f.month = d.month();
        f.day = d.day();
        f.hour = t.hour();
        f.minute = t.minute();
        f.second = t.second();
        f.millisecond = t.msec();
        f.microsecond = int(m_micros - floorDiv(m_micros, kMicrosPerMilli) * kMicrosPerMilli);
    }
    return f;
}

QDate WireDateTime::date() const
{
    const Fields f = fields();
    return QDate(int(f.year), f.month, f.day);
}

// Years outside 0 to 9999 get a sign and six digits, so 12024 is written "+012024", which parse()
// reads as one six-digit year.
QString WireDateTime::format(char separator) const
{
    const Fields f = fields();
    QString year;
    if (f.year >= 0 && f.year <= 9999)
        year = pad(f.year, 4);
    else
        year = (f.year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + pad(std::abs(f.year), 6);
    QString out = year + QLatin1Char('-') + pad(f.month, 2) + QLatin1Char('-') + pad(f.day, 2) + QLatin1Char(separator)
                  + pad(f.hour, 2) + QLatin1Char(':') + pad(f.minute, 2) + QLatin1Char(':') + pad(f.second, 2)
                  + QLatin1Char('.') + pad(f.millisecond, 3);
    // The fraction has three digits, or six when there are microseconds, so an exact millisecond
    // is written without extra zeros.
    if (f.microsecond != 0)
        out += pad(f.microsecond, 3);
    // A local value carries no suffix, and parse() reads text without one as local time.
    if (m_utc)
        out += QLatin1Char('Z');
    return out;
}

QString WireDateTime::toIso8601String() const
{
    return format('T');
}

QString WireDateTime::toString() const
{
    return format(' ');
}

// ---------------------------------------------------------------------------------------------------------

namespace {

// Takes the whole text or nothing. A decimal integer too large for qint64 gives std::nullopt, and
// Number::parse then reads it as a double.
std::optional<qint64> parseInteger(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short for this test, stays decimal and fails at the "x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return std::nullopt;
    // Parse the magnitude unsigned so the most negative value still fits.
    quint64 magnitude = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    if (negative) {
        // The negative side reaches one further than the positive, to a magnitude of 2^63.
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
        // Negated while unsigned, since 2^63 has no positive qint64 to negate.
        return qint64(0 - magnitude);
    }
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<double> parseDecimal(std::string_view s)
{
    // Only finite decimals: "NaN" and "Infinity" are no amounts.
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Plain decimal literals only: digits, one optional point, an optional exponent.
    size_t i = 0, intDigits = 0, fracDigits = 0;
    // The scan fixes the accepted grammar before any conversion, so hexadecimal floats and words
    // are refused here.
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
        ++i;
        ++intDigits;
    }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != body.size())
        return std::nullopt;
    std::string copy(body);
    // At least one digit was found, so the copy is not empty. "5." becomes "5" and ".5" becomes
    // "0.5".
    if (copy.back() == '.')
        copy.pop_back();
    if (copy.front() == '.')
        copy.insert(copy.begin(), '0');
    double value = 0;
    auto [ptr, ec] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as the nearest tiny value; overflow would be infinite.
        value = std::strtod(copy.c_str(), nullptr);
        if (!std::isfinite(value))
            return std::nullopt;
    } else if (ec != std::errc() || ptr != copy.data() + copy.size()) {
        return std::nullopt;
    }
    // The sign is applied last, so "-0.0" keeps its negative zero.
    return negative ? -value : value;
}

std::string_view trimmed(std::string_view s)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

// The integer form is tried first, so "5" is held as an integer and "5.0" as a double. Surrounding
// whitespace is ignored, but the error quotes the text as given.
Number Number::parse(std::string_view text)
{
    const std::string_view s = trimmed(text);
    if (auto i = parseInteger(s))
        return Number(*i);
    if (auto d = parseDecimal(s))
        return Number(*d);
    throw FormatException(
        QStringLiteral("Invalid number: %1").arg(QString::fromUtf8(text.data(), qsizetype(text.size()))));
}

Number Number::parse(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), size_t(utf8.size())));
}

qint64 Number::toInt() const
{
    if (const auto *i = std::get_if<qint64>(&m_value))
        return *i;
    // The fraction is cut toward zero: -2.9 gives -2.
    return qint64(std::get<double>(m_value));
}

double Number::toDouble() const
{
    if (const auto *d = std::get_if<double>(&m_value))
        return *d;
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    return double(std::get<qint64>(m_value));
}

Json Number::toJson() const
{
    if (const auto *i = std::get_if<qint64>(&m_value))
        return Json(*i);
    return Json(std::get<double>(m_value));
}

QString Number::toString() const
{
    if (const auto *i = std::get_if<qint64>(&m_value))
        return QString::number(*i);
    return doubleTextForm(std::get<double>(m_value));
}

bool operator==(const Number &a, const Number &b)
{
    if (a.isInteger() && b.isInteger())
        return a.toInt() == b.toInt();
    if (a.isInteger() != b.isInteger()) {
        // An integer equals a decimal only when the decimal is exactly that integer.
        const qint64 i = a.isInteger() ? a.toInt() : b.toInt();
        const double d = a.isInteger() ? b.toDouble() : a.toDouble();
        // The range test must come before the cast, which is undefined for a double that does not
        // fit. The upper bound is exclusive because 2^63 itself does not fit. Comparing as doubles
        // instead would make 9007199254740993 equal 9007199254740992.0.
        return std::trunc(d) == d && d >= -9.223372036854775808e18 && d < 9.223372036854775808e18 && qint64(d) == i;
    }
    return a.toDouble() == b.toDouble();
}

// Equal numbers must hash alike, so the integral test here has to match the one in operator==: 5
// and 5.0 both hash as the integer 5.
size_t qHash(const Number &value, size_t seed)
{
    if (value.isInteger())
        return ::qHash(value.toInt(), seed);
    const double d = value.toDouble();
    // Integral decimals hash like the integer they equal.
    if (std::trunc(d) == d && d >= -9.223372036854775808e18 && d < 9.223372036854775808e18)
        return ::qHash(qint64(d), seed);
    return ::qHash(d, seed);
}

size_t qHash(const WireDateTime &value, size_t seed)
{
    return ::qHash(value.microsecondsSinceEpoch(), seed) ^ size_t(value.isUtc());
}

TextSet::TextSet(std::initializer_list<QString> items)
{
    for (const auto &item : items)
        insert(item);
}

// A repeated item leaves the set unchanged and returns false, so the first occurrence keeps its
// place.
bool TextSet::insert(const QString &item)
{
    if (m_items.contains(item))
        return false;
    m_items.append(item);
    return true;
}

// Order does not count. As insert() lets no duplicates in, equal sizes and one pass in one
// direction are enough.
bool operator==(const TextSet &a, const TextSet &b)
{
    if (a.size() != b.size())
        return false;
    for (const auto &item : a.m_items)
        if (!b.contains(item))
            return false;
    return true;
}

} // namespace porlu::api
