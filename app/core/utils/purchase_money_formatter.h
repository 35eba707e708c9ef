#pragma once

#include "porlu/api/wire_values.h"

#include <QString>

#include <optional>

namespace porlu::core {

// Purchase amounts with two decimals and a currency code. Rounding is decimal, ties away from zero, on
// the number as it was written (1.005 shows 1.01, 0.1 + 0.2 shows 0.30), never on its binary value.
class PurchaseMoneyFormatter
{
public:
    // "7.00"; NaN and infinities are written as "NaN", "Infinity", "-Infinity".
    static QString value(const api::Number &number);
    // value, a blank and the code; no code, the empty code, TWD and THB show USDT.
    static QString amount(const api::Number &number, const std::optional<QString> &currency = std::nullopt);
    // amount with "+" before a positive amount; a negative one keeps its own minus.
    static QString signedAmount(const api::Number &number, const std::optional<QString> &currency = std::nullopt);

    static QString normalizedCurrency(const std::optional<QString> &currency);
};

} // namespace porlu::core
