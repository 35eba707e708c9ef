#pragma once

#include "core/utils/decimal_amount.h"

#include "porlu/api/wire_values.h"

#include <QString>

#include <optional>

namespace porlu::core {

// The one formatter of amounts of money: each currency's decimals (two for USDT, TRX and most codes, none for
// JPY and KRW) and its code. Rounding is decimal, ties away from zero, on the number as it was written (1.005
// shows 1.01, 0.1 + 0.2 shows 0.30), never on its binary value; an amount that rounds to zero shows no sign.
class PurchaseMoneyFormatter
{
public:
    // The decimals an amount in this currency is shown and entered with; an unknown code has two.
    static int decimalsOf(const std::optional<QString> &currency);
    // The amount with the currency's decimals and no code: "41.90", "1500" for JPY.
    static QString value(const api::Number &number, const std::optional<QString> &currency);
    static QString value(const DecimalAmount &amount, const std::optional<QString> &currency);
    // The amount in its own currency, never relabelled: "120.00 TWD", "1500 JPY", "152.40 TRX".
    static QString ownAmount(const api::Number &number, const std::optional<QString> &currency);
    static QString ownAmount(const DecimalAmount &amount, const std::optional<QString> &currency);
    // ownAmount with "+" before a positive and "-" before a negative amount; zero has no sign.
    static QString signedOwnAmount(const DecimalAmount &amount, const std::optional<QString> &currency);

    // "7.00"; NaN and infinities are written as "NaN", "Infinity", "-Infinity".
    static QString value(const api::Number &number);
    // value with the normalized code's decimals, a blank and that code; no code, the empty code, TWD and THB
    // show USDT.
    static QString amount(const api::Number &number, const std::optional<QString> &currency = std::nullopt);
    // amount with "+" before a positive amount; a negative one keeps its own minus.
    static QString signedAmount(const api::Number &number, const std::optional<QString> &currency = std::nullopt);
    // The same for an exact sum or product: 1.115 × 3 shows 3.35, 0.2 + 0.1 shows 0.30.
    static QString value(const DecimalAmount &amount);
    static QString amount(const DecimalAmount &amount, const std::optional<QString> &currency = std::nullopt);

    static QString normalizedCurrency(const std::optional<QString> &currency);
    // Whether an amount named in this currency is in USDT: no code, the empty code or USDT (any case, blanks
    // around). An amount in any other currency is never shown or counted as if it were USDT.
    static bool isUsdt(const std::optional<QString> &currency);
    // The code an unconverted amount is shown in: USDT when isUsdt, else the code itself in capitals (a TWD
    // price stays TWD, unlike normalizedCurrency).
    static QString ownCurrency(const std::optional<QString> &currency);
};

} // namespace porlu::core
