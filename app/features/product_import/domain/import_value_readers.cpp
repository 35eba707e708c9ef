/*
 * Turns loosely typed JSON values and plain texts into finite doubles and 64-bit integers, and
 * turns numbers back into log text. The JSON readers branch on the stored type and hand strings to
 * the matching text parser, so a string field and a typed text follow the same rules. Failure
 * comes back as an empty optional, and no state is kept between calls.
 */
#include "features/product_import/domain/import_value_readers.h"

#include "porlu/api/json.h"

#include <cmath>
#include <limits>

namespace porlu::features::product_import {

using api::Json;

std::optional<double> parseImportReal(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> readImportReal(const Json &value)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (value.is_string())
        return parseImportReal(api::jsonString(value));
    return std::nullopt;
}

std::optional<qint64> parseImportInteger(QStringView text)
{
    QStringView rest = text.trimmed();
    bool negative = false;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    int base = 10;
    if (rest.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        rest = rest.mid(2);
    }
    if (rest.isEmpty())
        return std::nullopt;
    // Accumulated as a negative number, whose range is one wider.
    constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (const QChar c : rest) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Tests the next step before taking it, since signed overflow is undefined. In base 10
        // with value -922337203685477580, digit 8 passes and lands exactly on kLowest, while digit
        // 9 moves the bound to -922337203685477579 and is refused.
        if (value < (kLowest + digit) / base)
            return std::nullopt;
        value = value * base - digit;
    }
    // The lowest value has no positive counterpart, so 9223372036854775808 is readable only with a
    // minus sign.
    if (!negative) {
        if (value == kLowest)
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<qint64> readImportInteger(const Json &value)
{
    // Unsigned numbers also answer true to is_number_integer, so they must be range-checked before
    // that branch converts them.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(number);
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        // 2^63 is exactly representable; anything from it up does not fit.
        if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0)
            return std::nullopt;
        return qint64(number);
    }
    // Text is stricter than a number: 12.9 gives 12, but "12.9" fails at the dot.
    if (value.is_string())
        return parseImportInteger(api::jsonString(value));
    return std::nullopt;
}

QString importRealText(double value)
{
    return api::doubleTextForm(value);
}

QString importValueText(const Json &value)
{
    if (value.is_number_float())
        return importRealText(value.get<double>());
    return api::jsonTextForm(value);
}

} // namespace porlu::features::product_import
