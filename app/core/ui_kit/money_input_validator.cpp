#include "core/ui_kit/money_input_validator.h"

#include <QLineEdit>

namespace porlu::core {

MoneyInputValidator::MoneyInputValidator(int decimals, QObject *parent)
    : QValidator(parent)
    , m_decimals(qMax(0, decimals))
{}

MoneyInputValidator *MoneyInputValidator::install(QLineEdit *edit, int decimals)
{
    auto *validator = new MoneyInputValidator(decimals, edit);
    edit->setValidator(validator);
    return validator;
}

void MoneyInputValidator::setDecimals(int decimals)
{
    decimals = qMax(0, decimals);
    if (decimals == m_decimals)
        return;
    m_decimals = decimals;
    Q_EMIT changed();
}

QValidator::State MoneyInputValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    const MoneyInputReading reading = readMoneyInput(input, m_decimals);
    switch (reading) {
    case MoneyInputReading::amount: return Acceptable;
    case MoneyInputReading::unfinished: return Intermediate;
    case MoneyInputReading::tooManyDecimals:
    case MoneyInputReading::notAmount: break;
    }
    m_lastRefusal = reading;
    return Invalid;
}

} // namespace porlu::core
