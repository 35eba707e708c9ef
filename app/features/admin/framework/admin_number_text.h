#pragma once

#include "core/utils/decimal_amount.h"

#include "porlu/api/wire_values.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace porlu::features::admin {

// Whether a text may be hexadecimal ("0x1F"). Only a page whose own rule says so allows it (the partner
// centre's group ids); everywhere else "0x1F" is not a number.
enum class AdminHexRule {
    refuse,
    allow,
};

// A number read from a typed or a wire text: an integer when it has no point and fits 64 bits, else a decimal.
struct AdminNumber {
    std::optional<qint64> integer;
    core::DecimalAmount decimal; // the same value, always set

    bool isInteger() const { return integer.has_value(); }
};

// The one reader of numeric texts on the admin pages. Blanks around are ignored; an optional sign, digits and
// one optional decimal point. Leading zeros are decimal ("010" is ten, never octal). No exponent, and "NaN",
// "inf" or "Infinity" are no numbers. Hexadecimal ("0x1F", "-0X1f") only under AdminHexRule::allow.
std::optional<AdminNumber> readAdminNumber(QStringView text, AdminHexRule hex = AdminHexRule::refuse);
// The same, an integer only: no point, within 64 bits.
std::optional<qint64> readAdminInteger(QStringView text, AdminHexRule hex = AdminHexRule::refuse);
// The same, any decimal (an integer reads as a decimal too).
std::optional<core::DecimalAmount> readAdminDecimal(QStringView text);

// Number texts of the admin pages, computed on the decimal digits of the wire's number (1.005 is 1.005, 0.1 + 0.2
// is 0.3), never on a binary double. NaN and the infinities are written "NaN", "Infinity", "-Infinity". Money
// shown with a currency goes through PurchaseMoneyFormatter instead.
class AdminNumberText
{
public:
    // Exactly `decimals` digits after the point, ties away from zero: 2.5 gives "3" for 0, -1.005 "-1.01" for 2.
    static QString fixed(const core::DecimalAmount &value, int decimals);
    static QString fixed(const api::Number &value, int decimals);
    // "#,##0.##": thousands grouped with commas, at most two decimals (ties away from zero), no trailing zeros.
    static QString grouped(const core::DecimalAmount &value);
    static QString grouped(const api::Number &value);
    // The shortest decimal text that always carries a point: 100 gives "100.0", 0.1 gives "0.1".
    static QString withPoint(const core::DecimalAmount &value);
    static QString withPoint(const api::Number &value);
};

} // namespace porlu::features::admin
