#pragma once

#include "core/utils/money_input.h"

#include <QString>
#include <QValidator>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace porlu::core {

class AppTextField;

// The line validator of a field of money: typing and pasting take only digits, one point and at most the
// currency's decimals (readMoneyInput); anything else is refused, and the line edit reports inputRejected.
class MoneyInputValidator : public QValidator
{
    Q_OBJECT

public:
    explicit MoneyInputValidator(int decimals, QObject *parent = nullptr);

    // Puts a new validator on the line edit, owned by it, and returns it.
    static MoneyInputValidator *install(QLineEdit *edit, int decimals);

    // The filter of every field of money that says why it refuses: a key or a paste that would not leave an
    // amount is refused whole, the text stays as it was and `show` gets the word saying why; the next edit
    // the line takes calls `show` with none, so no word stays under a text the field took.
    static MoneyInputValidator *guard(QLineEdit *edit, int decimals,
                                      std::function<void(const std::optional<QString> &word)> show);
    // On a kit field the word is the field's error, and the next edit runs the field's own check.
    static MoneyInputValidator *guard(AppTextField *field, int decimals);
    // On a plain line edit the word shows in `word`, hidden while there is none.
    static MoneyInputValidator *guard(QLineEdit *edit, int decimals, QLabel *word);

    // The word under a field for a refused text.
    static QString refusalText(MoneyInputFault fault, int decimals);

    int decimals() const { return m_decimals; }
    // For a change of currency; the text already in the field is left as it is.
    void setDecimals(int decimals);

    State validate(QString &input, int &pos) const override;
    // Why the last text was refused (tooManyDecimals or notAmount), for the message under the field.
    MoneyInputReading lastRefusal() const { return m_lastRefusal; }
    // Which fault of the last refused text comes first.
    MoneyInputFault lastFault() const { return m_lastFault; }

private:
    int m_decimals;
    // Written by validate, which Qt declares const.
    mutable MoneyInputReading m_lastRefusal = MoneyInputReading::notAmount;
    mutable MoneyInputFault m_lastFault = MoneyInputFault::otherCharacter;
};

} // namespace porlu::core
