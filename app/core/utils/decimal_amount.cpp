/*
 * Does exact decimal arithmetic on a sign, a string of digits and a scale, the value being digits
 * × 10^-scale. Infinity and NaN are held apart as a double, and an operation that meets one is
 * carried out in double instead. The operators bring digits to a form the magnitude helpers can
 * treat as integers, then set sign and scale. Finite results pass through normalize, which gives
 * each value a single form; equality depends on that. Conversion to double goes through the text
 * form.
 */
#include "core/utils/decimal_amount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace porlu::core {

namespace {

// Magnitudes are strings of decimal digits standing for an integer; two of them at the same scale compare
// and combine as integers.

std::string stripLeadingZeros(std::string digits)
{
    // "007" becomes "7", while a string of zeros or an empty one becomes "0", so the result is
    // never empty.
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}

// Both strings must stand at the same scale. Once leading zeros are gone the longer one is larger,
// and at equal length the order of the text is the order of the numbers: "0950" is below "1000"
// because three digits are fewer than four.
int compareMagnitudes(const std::string &a, const std::string &b)
{
    const std::string x = stripLeadingZeros(a);
    const std::string y = stripLeadingZeros(b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    const int order = x.compare(y);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The magnitudes digits × 10^-scale compared without building padded copies: sorting a long list compares
// amounts many thousand times.
int compareScaledMagnitudes(std::string_view a, int scaleA, std::string_view b, int scaleB)
{
    // Returns a view into the caller's digits, so nothing is allocated; zero becomes the empty
    // view.
    const auto significant = [](std::string_view digits) {
        const auto first = digits.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : digits.substr(first);
    };
    a = significant(a);
    b = significant(b);
    // Zero has no leading digit to place, so it is settled first: equal to another zero at any
    // scale and below everything else.
    if (a.empty() || b.empty())
        return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
    // With a leading digit that is not zero, the place of that digit decides first.
    const qsizetype placeA = qsizetype(a.size()) - scaleA;
    // The place counts the digits before the decimal point and goes negative for zeros right after
    // it: 12.5 is "125" at scale 1 and gives 2, 0.05 is "5" at scale 2 and gives -1.
    const qsizetype placeB = qsizetype(b.size()) - scaleB;
    if (placeA != placeB)
        return placeA < placeB ? -1 : 1;
    const std::size_t length = std::max(a.size(), b.size());
    // The leading digits are aligned now, so the shorter side is read as if followed by zeros:
    // "15" and "150" at the same place are equal.
    for (std::size_t at = 0; at < length; ++at) {
        const char x = at < a.size() ? a[at] : '0';
        const char y = at < b.size() ? b[at] : '0';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::string addMagnitudes(const std::string &a, const std::string &b)
{
    std::string sum;
    int carry = 0;
    // Works from the last digit and goes on while a carry remains. For "95" and "7" it pushes 2, 0
    // and 1, which reversed is "102".
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        const int digit = x + y + carry;
        sum.push_back(char('0' + digit % 10));
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return stripLeadingZeros(sum);
}

// a - b for a >= b.
std::string subtractMagnitudes(const std::string &a, const std::string &b)
{
    std::string difference;
    int borrow = 0;
    // Only the digits of a are walked, and a borrow left at the end would be lost, which is why a
    // must not be the smaller. "100" less "7" pushes 3, 9 and 0, which gives "93".
    for (std::size_t i = 0; i < a.size(); ++i) {
        int digit = (a[a.size() - 1 - i] - '0') - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0) - borrow;
        borrow = digit < 0 ? 1 : 0;
        if (digit < 0)
            digit += 10;
        difference.push_back(char('0' + digit));
    }
    std::reverse(difference.begin(), difference.end());
    return stripLeadingZeros(difference);
}

std::string multiplyMagnitudes(const std::string &a, const std::string &b)
{
    // A product never has more digits than its factors together, so this size is enough.
    std::vector<int> product(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j)
            product[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
    // The cells hold raw sums until this pass carries them leftwards. "25" times "4" leaves 0, 8,
    // 20, which becomes 1, 0, 0.
    for (std::size_t k = product.size() - 1; k > 0; --k) {
        product[k - 1] += product[k] / 10;
        product[k] %= 10;
    }
    std::string digits;
    digits.reserve(product.size());
    for (int digit : product)
        digits.push_back(char('0' + digit));
    return stripLeadingZeros(digits);
}

// The digits of a magnitude written at a larger scale.
std::string atScale(const std::string &digits, int from, int to)
{
    // The target scale must not be below the present one, since the difference is used as an
    // unsigned length. From scale 1 to 3, "15" becomes "1500".
    return digits + std::string(std::size_t(to - from), '0');
}

} // namespace

DecimalAmount::DecimalAmount(qint64 value)
{
    // The magnitude as unsigned, so the most negative integer does not overflow.
    const quint64 magnitude = value < 0 ? quint64(-(value + 1)) + 1 : quint64(value);
    m_negative = value < 0;
    // The text of an integer has no spare zeros, and zero is not negative, so normalize is not
    // needed here.
    m_digits = std::to_string(magnitude);
}

DecimalAmount DecimalAmount::from(const api::Number &number)
{
    // Integers skip the double, which could not hold all of their digits above 2^53.
    if (number.isInteger())
        return DecimalAmount(number.toInt());
    const double value = number.toDouble();
    DecimalAmount amount;
    if (!std::isfinite(value)) {
        amount.m_nonFinite = value;
        return amount;
    }
    // The shortest text that reads back as the double: d.ddd e±x.
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that round-trip, so the double 0.1
    // becomes exactly 0.1 and not its long binary expansion.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, written.ptr);
    if (!text.empty() && text.front() == '-') {
        amount.m_negative = true;
        text.erase(0, 1);
    }
    const auto e = text.find('e');
    const int exponent = std::stoi(text.substr(e + 1));
    std::string mantissa;
    for (char c : text.substr(0, e)) {
        if (c != '.')
            mantissa += c;
    }
    // mantissa × 10^(exponent - (digits - 1))
    const int shift = exponent - int(mantissa.size() - 1);
    // 1500.0 is written 1.5e+03: mantissa "15", shift 3 - 1 = 2, digits "1500". 0.25 is written
    // 2.5e-01: mantissa "25", shift -1 - 1 = -2, so the scale is 2.
    if (shift >= 0) {
        amount.m_digits = mantissa + std::string(std::size_t(shift), '0');
        amount.m_scale = 0;
    } else {
        amount.m_digits = mantissa;
        amount.m_scale = -shift;
    }
    // This also clears the sign of a negative zero.
    amount.normalize();
    return amount;
}

DecimalAmount DecimalAmount::from(const std::optional<api::Number> &number)
{
    return number ? from(*number) : DecimalAmount();
}

// Accepts an optional sign and ASCII digits with at most one point, with spaces around them
// allowed. Exponents and grouping signs are refused, and the number of digits is not limited.
std::optional<DecimalAmount> DecimalAmount::parse(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    DecimalAmount amount;
    qsizetype at = 0;
    if (at < trimmed.size() && (trimmed[at] == u'-' || trimmed[at] == u'+')) {
        amount.m_negative = trimmed[at] == u'-';
        ++at;
    }
    std::string digits;
    bool point = false;
    int scale = 0;
    for (; at < trimmed.size(); ++at) {
        const QChar c = trimmed[at];
        // A second point fails this test and ends in the refusal below.
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            digits.push_back(char(c.unicode()));
            if (point)
                ++scale;
        } else {
            return std::nullopt;
        }
    }
    // Refuses a lone sign or point, while ".5" and "5." pass.
    if (digits.empty())
        return std::nullopt;
    amount.m_digits = digits;
    amount.m_scale = scale;
    // "-01.50" arrives as "0150" at scale 2 and leaves as "15" at scale 1, negative.
    amount.normalize();
    return amount;
}

void DecimalAmount::normalize()
{
    m_digits = stripLeadingZeros(m_digits);
    // Only zeros behind the decimal point are dropped, so 1500 keeps its digits while 1.50 becomes
    // 1.5.
    while (m_scale > 0 && m_digits.size() > 1 && m_digits.back() == '0') {
        m_digits.pop_back();
        --m_scale;
    }
    // Zero gets a single form, without sign or scale, so "-0.00" equals 0.
    if (m_digits == "0") {
        m_negative = false;
        m_scale = 0;
    }
}

DecimalAmount operator+(const DecimalAmount &a, const DecimalAmount &b)
{
    DecimalAmount sum;
    if (!a.isFinite() || !b.isFinite()) {
        // Follows floating-point rules: infinity plus minus infinity is NaN.
        sum.m_nonFinite = a.toDouble() + b.toDouble();
        return sum;
    }
    // Both sides are written at the larger scale so that they add as integers: 1.5 and 0.25 become
    // "150" and "25", and "175" at scale 2 is 1.75.
    const int scale = std::max(a.m_scale, b.m_scale);
    const std::string x = atScale(a.m_digits, a.m_scale, scale);
    const std::string y = atScale(b.m_digits, b.m_scale, scale);
    sum.m_scale = scale;
    if (a.m_negative == b.m_negative) {
        sum.m_digits = addMagnitudes(x, y);
        sum.m_negative = a.m_negative;
    } else if (compareMagnitudes(x, y) >= 0) {
        // With opposite signs the smaller magnitude is taken from the larger, whose sign the
        // result keeps: 2 + (-5) gives 3 with the minus of -5. Equal magnitudes give "0", and
        // normalize clears the sign.
        sum.m_digits = subtractMagnitudes(x, y);
        sum.m_negative = a.m_negative;
    } else {
        sum.m_digits = subtractMagnitudes(y, x);
        sum.m_negative = b.m_negative;
    }
    sum.normalize();
    return sum;
}

DecimalAmount operator-(const DecimalAmount &a, const DecimalAmount &b)
{
    DecimalAmount negated = b;
    // The sign of a non-finite value lives in the double itself, so that is what gets negated.
    // Zero is left alone, as it carries no sign.
    if (negated.m_nonFinite)
        negated.m_nonFinite = -*negated.m_nonFinite;
    else if (!negated.isZero())
        negated.m_negative = !negated.m_negative;
    return a + negated;
}

DecimalAmount operator*(const DecimalAmount &a, const DecimalAmount &b)
{
    DecimalAmount product;
    if (!a.isFinite() || !b.isFinite()) {
        product.m_nonFinite = a.toDouble() * b.toDouble();
        return product;
    }
    product.m_digits = multiplyMagnitudes(a.m_digits, b.m_digits);
    // Scales add up: 1.5 × 0.2 is 15 × 2 = 30 at scale 2, which normalize shortens to 0.3.
    product.m_scale = a.m_scale + b.m_scale;
    product.m_negative = a.m_negative != b.m_negative;
    product.normalize();
    return product;
}

bool DecimalAmount::isNegative() const
{
    // NaN fails this comparison and the one in isPositive, so it is neither negative nor positive.
    return m_nonFinite ? *m_nonFinite < 0 : m_negative;
}

bool DecimalAmount::isPositive() const
{
    return m_nonFinite ? *m_nonFinite > 0 : (!m_negative && m_digits != "0");
}

int DecimalAmount::compare(const DecimalAmount &other) const
{
    if (!isFinite() || !other.isFinite()) {
        const double x = toDouble();
        const double y = other.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0); // NaN: neither, so 0
    }
    // Different signs decide at once; this relies on zero never being marked negative.
    if (m_negative != other.m_negative)
        return m_negative ? -1 : 1;
    const int magnitude = compareScaledMagnitudes(m_digits, m_scale, other.m_digits, other.m_scale);
    // Among negatives the larger magnitude is the smaller value: for -5 and -3 the magnitudes give
    // 1, so the result is -1.
    return m_negative ? -magnitude : magnitude;
}

bool operator==(const DecimalAmount &a, const DecimalAmount &b)
{
    if (a.m_nonFinite || b.m_nonFinite) {
        if (!a.m_nonFinite || !b.m_nonFinite)
            return false;
        // NaN equals NaN here, unlike with plain doubles, and unlike compare, which gives 0 for
        // NaN against any value.
        return (std::isnan(*a.m_nonFinite) && std::isnan(*b.m_nonFinite)) || *a.m_nonFinite == *b.m_nonFinite;
    }
    // Both are normalized, so the same value has the same digits and scale.
    return a.m_negative == b.m_negative && a.m_digits == b.m_digits && a.m_scale == b.m_scale;
}

double DecimalAmount::toDouble() const
{
    if (m_nonFinite)
        return *m_nonFinite;
    // Parsing the exact text rounds once, to the nearest double, where scaling the digits by
    // powers of ten could round several times.
    const std::string text = toString().toStdString();
    double value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves the value untouched in this case, so the result has to be chosen here.
    if (parsed.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the nearest of infinity and zero.
        const bool huge = m_digits.size() > std::size_t(m_scale);
        // More digits than the scale means a value of at least 1, so the range was exceeded
        // upwards; otherwise the value was too close to zero.
        const double limit = huge ? std::numeric_limits<double>::infinity() : 0.0;
        return m_negative ? -limit : limit;
    }
    return value;
}

api::Number DecimalAmount::toNumber() const
{
    if (m_nonFinite)
        return api::Number(*m_nonFinite);
    // A whole amount that fits 64 bits stays an exact integer; a larger one, or one with decimals,
    // goes on as a double.
    if (m_scale == 0) {
        const std::string text = (m_negative ? "-" : "") + m_digits;
        qint64 value = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
        if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size())
            return api::Number(value);
    }
    return api::Number(toDouble());
}

QString DecimalAmount::toString() const
{
    if (m_nonFinite) {
        if (std::isnan(*m_nonFinite))
            return QStringLiteral("NaN");
        return *m_nonFinite > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    std::string text = m_digits;
    if (m_scale > 0) {
        // Pads with zeros so that one digit stands before the point: "5" at scale 2 becomes "005"
        // and then "0.05".
        if (text.size() <= std::size_t(m_scale))
            text.insert(0, std::size_t(m_scale) + 1 - text.size(), '0');
        text.insert(text.size() - std::size_t(m_scale), ".");
    }
    if (m_negative)
        text.insert(0, "-");
    // The text never uses an exponent, so parse reads a finite amount back unchanged.
    return QString::fromStdString(text);
}

} // namespace porlu::core
