#pragma once

#include "core/utils/money_input.h"

#include <QValidator>

class QLineEdit;

namespace porlu::core {

// The line validator of a field of money: typing and pasting take only digits, one point and at most the
// currency's decimals (readMoneyInput); anything else is refused, and the line edit reports inputRejected.
class MoneyInputValidator : public QValidator
{
    Q_OBJECT

public:
    explicit MoneyInputValidator(int decimals, QObject *parent = nullptr);

    // Puts a new validator on the line edit, owned by it, and returns it.
    static MoneyInputValidator *install(QLineEdit *edit, int decimals);

    int decimals() const { return m_decimals; }
    // For a change of currency; the text already in the field is left as it is.
    void setDecimals(int decimals);

    State validate(QString &input, int &pos) const override;
    // Why the last text was refused (tooManyDecimals or notAmount), for the message under the field.
    MoneyInputReading lastRefusal() const { return m_lastRefusal; }

private:
    int m_decimals;
    // Written by validate, which Qt declares const.
    mutable MoneyInputReading m_lastRefusal = MoneyInputReading::notAmount;
};

} // namespace porlu::core
