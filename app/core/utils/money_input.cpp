#include "core/utils/money_input.h"

namespace porlu::core {

MoneyInputReading readMoneyInput(QStringView text, int decimals)
{
    qsizetype whole = 0;
    qsizetype fraction = 0;
    bool point = false;
    for (const QChar c : text) {
        // Only ASCII digits: QChar::isDigit would take other scripts' digits, which no amount is read from.
        if (c >= u'0' && c <= u'9') {
            ++(point ? fraction : whole);
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return MoneyInputReading::notAmount;
        }
    }
    if (whole + fraction == 0)
        return MoneyInputReading::unfinished;
    if (fraction > decimals || (point && decimals == 0))
        return MoneyInputReading::tooManyDecimals;
    return MoneyInputReading::amount;
}

MoneyInputFault readMoneyInputFault(QStringView text, int decimals)
{
    if (readMoneyInput(text, decimals) == MoneyInputReading::tooManyDecimals)
        return MoneyInputFault::tooManyDecimals;
    bool point = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            continue;
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c == u'.')
            return MoneyInputFault::secondPoint;
        // The hyphen-minus a keyboard types and the minus sign a copied text may carry.
        if (c == u'-' || c == QChar(0x2212))
            return MoneyInputFault::minus;
        if (c.isLetter())
            return MoneyInputFault::letter;
        return MoneyInputFault::otherCharacter;
    }
    return MoneyInputFault::otherCharacter;
}

} // namespace porlu::core
