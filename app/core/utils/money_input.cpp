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

} // namespace porlu::core
