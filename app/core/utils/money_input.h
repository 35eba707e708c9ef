#pragma once

#include <QStringView>

namespace porlu::core {

// How a typed amount of money reads: digits with at most one point "." and at most `decimals` digits after
// it (the currency's own, PurchaseMoneyFormatter::decimalsOf), no sign, no blanks, no exponent.
enum class MoneyInputReading {
    amount,          // "12", "12.5", "12.50", ".5", "12."
    unfinished,      // nothing yet, or the point alone: what typing passes through
    tooManyDecimals, // "0.001" in a currency of two decimals, "1.5" in one of none
    notAmount,       // "abc", "12a", "1.2.3", "-5", "1e3"
};

MoneyInputReading readMoneyInput(QStringView text, int decimals);

// Why a text that is no amount is refused, as the word under its field says it: too many decimals, or its first
// wrong character from the left.
enum class MoneyInputFault {
    letter,          // "12a", "1e3"
    minus,           // "-5"
    secondPoint,     // "1.2.3"
    tooManyDecimals, // "12.345" in a currency of two decimals
    otherCharacter,  // a blank, a comma, a plus, another script's digit
};

// Meant for a text readMoneyInput refuses (tooManyDecimals or notAmount); otherCharacter for any other.
MoneyInputFault readMoneyInputFault(QStringView text, int decimals);

} // namespace porlu::core
