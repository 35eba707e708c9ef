/*
 * Reads typed numbers exactly and writes decimal amounts as text, without going through floating
 * point. readAdminNumber() splits off the sign, tries hex, then a 64-bit integer, then a decimal;
 * the integer and decimal readers pick their part of its result. The writers turn an api::Number
 * into a DecimalAmount first. fixed() and grouped() share one digit-string rounding helper and the
 * same rule for the minus sign, while withPoint() does not round.
 */
#include "features/admin/framework/admin_number_text.h"

#include <QString>

#include <limits>
#include <string>

namespace porlu::features::admin {

namespace {

// Digits of an integer in the given base, with its sign already taken off; none beyond 64 bits.
std::optional<qint64> adminDigitsValue(QStringView digits, int base, bool negative)
{
    if (digits.isEmpty())
        return std::nullopt;
    // Accumulated as a negative value, so the smallest 64-bit integer reads too.
    qint64 value = 0;
    const qint64 lowest = std::numeric_limits<qint64>::min();
    for (const QChar c : digits) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Checks before multiplying, since signed overflow is undefined. The division truncates
        // towards zero, which gives the exact limit for negatives: after 922337203685477580 in
        // base 10 a final 8 still fits, a 9 does not.
        if (value < (lowest + digit) / base)
            return std::nullopt;
        value = value * base - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart in 64 bits, so 9223372036854775808 is
        // refused without a minus and accepted with one.
        if (value == lowest)
            return std::nullopt;
        return -value;
    }
    return value;
}

// The body is a view into the caller's text, which must outlive it.
struct AdminSignedText {
    bool negative = false;
    QStringView body;
};

AdminSignedText adminSplitSign(QStringView trimmed)
{
    AdminSignedText split{false, trimmed};
    // Takes one sign only: "--5" leaves "-5", which the digit checks refuse.
    if (!trimmed.isEmpty() && (trimmed.front() == u'-' || trimmed.front() == u'+')) {
        split.negative = trimmed.front() == u'-';
        split.body = trimmed.mid(1);
    }
    return split;
}

bool adminIsHexText(QStringView body)
{
    // Needs at least one character after the prefix, so a bare "0x" does not count as hex.
    return body.size() > 2 && body[0] == u'0' && (body[1] == u'x' || body[1] == u'X');
}

bool adminAllDecimalDigits(QStringView body)
{
    if (body.isEmpty())
        return false;
    for (const QChar c : body) {
        // Compares with ASCII digits; QChar::isDigit() would also accept digits of other scripts,
        // which adminDigitsValue() cannot read.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Magnitude digits of `value` rounded to `decimals` places, ties away from zero, as text with a point.
QString adminRoundedMagnitude(const core::DecimalAmount &value, int decimals)
{
    // The digits carry no point; scale says how many of them follow it. For 0.005 at two places,
    // "5" with scale 3 is padded to "05", cut to "0", rounded up to "1" with scale 2, then padded
    // to "001" and written "0.01".
    std::string digits = value.digits();
    int scale = value.scale();
    if (scale > decimals) {
        const size_t drop = size_t(scale - decimals);
        // Pad with leading zeros so at least one digit stays before the cut.
        if (digits.size() <= drop)
            digits.insert(0, drop - digits.size() + 1, '0');
        const size_t keep = digits.size() - drop;
        // The first dropped digit alone decides, and the sign is not here, so ties move away from
        // zero for negative values too.
        const bool up = digits[keep] >= '5';
        digits.erase(keep);
        scale = decimals;
        if (up) {
            int at = int(digits.size()) - 1;
            while (at >= 0 && digits[size_t(at)] == '9') {
                digits[size_t(at)] = '0';
                --at;
            }
            // The carry ran through every digit: 9.995 at two places goes from "999" to "000" and
            // then "1000", giving "10.00".
            if (at < 0)
                digits.insert(0, 1, '1');
            else
                ++digits[size_t(at)];
        }
    }
    while (scale < decimals) {
        digits.push_back('0');
        ++scale;
    }
    // Leaves at least one digit before the point, so the text starts with "0." and not with a bare
    // point.
    if (int(digits.size()) <= scale)
        digits.insert(0, size_t(scale - int(digits.size()) + 1), '0');
    QString text = QString::fromStdString(digits.substr(0, digits.size() - size_t(scale)));
    if (scale > 0)
        text += u'.' + QString::fromStdString(digits.substr(digits.size() - size_t(scale)));
    return text;
}

bool adminAllZeros(const QString &text)
{
    for (const QChar c : text) {
        if (c != u'0' && c != u'.')
            return false;
    }
    return true;
}

QString adminNonFiniteText(const core::DecimalAmount &value)
{
    return value.toString(); // "NaN", "Infinity", "-Infinity"
}

} // namespace

std::optional<AdminNumber> readAdminNumber(QStringView text, AdminHexRule hex)
{
    const QStringView trimmed = text.trimmed();
    const AdminSignedText split = adminSplitSign(trimmed);
    if (adminIsHexText(split.body)) {
        // Returns at once, so refused hex text is not tried as a decimal.
        if (hex != AdminHexRule::allow)
            return std::nullopt;
        const std::optional<qint64> value = adminDigitsValue(split.body.mid(2), 16, split.negative);
        // Hex beyond 64 bits is refused, unlike plain digits, which fall through to the decimal
        // reader below.
        if (!value)
            return std::nullopt;
        return AdminNumber{value, core::DecimalAmount(*value)};
    }
    if (adminAllDecimalDigits(split.body)) {
        if (const std::optional<qint64> value = adminDigitsValue(split.body, 10, split.negative))
            return AdminNumber{value, core::DecimalAmount(*value)};
    }
    // Decimals, and integers beyond 64 bits; DecimalAmount takes digits and one point only, never "NaN".
    std::optional<core::DecimalAmount> decimal = core::DecimalAmount::parse(trimmed);
    if (!decimal || !decimal->isFinite())
        return std::nullopt;
    return AdminNumber{std::nullopt, *decimal};
}

std::optional<qint64> readAdminInteger(QStringView text, AdminHexRule hex)
{
    const std::optional<AdminNumber> number = readAdminNumber(text, hex);
    // Empty also for a readable number that is no 64-bit integer, such as "12.5".
    return number ? number->integer : std::nullopt;
}

std::optional<core::DecimalAmount> readAdminDecimal(QStringView text)
{
    const std::optional<AdminNumber> number = readAdminNumber(text);
    if (!number)
        return std::nullopt;
    return number->decimal;
}

QString AdminNumberText::fixed(const core::DecimalAmount &value, int decimals)
{
    if (!value.isFinite())
        return adminNonFiniteText(value);
    // A negative count of places is treated as zero.
    const QString magnitude = adminRoundedMagnitude(value, qMax(0, decimals));
    // A value that rounds to zero shows no minus.
    return value.isNegative() && !adminAllZeros(magnitude) ? u'-' + magnitude : magnitude;
}

QString AdminNumberText::fixed(const api::Number &value, int decimals)
{
    return fixed(core::DecimalAmount::from(value), decimals);
}

QString AdminNumberText::grouped(const core::DecimalAmount &value)
{
    if (!value.isFinite())
        return adminNonFiniteText(value);
    // Rounds to at most two places; trailing zeros are dropped below, so 2.50 reads "2.5" and 3.00
    // reads "3".
    QString magnitude = adminRoundedMagnitude(value, 2);
    qsizetype point = magnitude.indexOf(u'.');
    QString whole = point < 0 ? magnitude : magnitude.left(point);
    QString fraction = point < 0 ? QString() : magnitude.mid(point + 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    // Works from the right, so positions still to come do not shift: 1234567 becomes "1234,567"
    // and then "1,234,567". Stopping above 0 avoids a leading comma.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    QString text = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    // Tests the rounded magnitude, so -0.004 reads "0" and not "-0".
    return value.isNegative() && !adminAllZeros(magnitude) ? u'-' + text : text;
}

QString AdminNumberText::grouped(const api::Number &value)
{
    return grouped(core::DecimalAmount::from(value));
}

QString AdminNumberText::withPoint(const core::DecimalAmount &value)
{
    const QString text = value.toString();
    // Words for non-finite values stay as they are, and so does text that has a point; "5" becomes
    // "5.0".
    if (!value.isFinite() || text.contains(u'.'))
        return text;
    return text + u".0"_qs;
}

QString AdminNumberText::withPoint(const api::Number &value)
{
    return withPoint(core::DecimalAmount::from(value));
}

} // namespace porlu::features::admin
