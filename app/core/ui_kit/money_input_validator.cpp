/*
 * Filters what a line edit takes as money and turns each refusal into a word for the user.
 * validate judges every candidate text and records why it refused one; the line edit then emits
 * inputRejected, and the slot connected by guard reads that record and hands the matching word to
 * a callback. The other two guard forms differ only in where the callback puts the word.
 */
#include "core/ui_kit/money_input_validator.h"

#include "core/ui_kit/app_text_field.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QLabel>
#include <QLineEdit>

namespace porlu::core {

// A negative count is taken as 0, here and in setDecimals, so m_decimals never falls below 0.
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

MoneyInputValidator *MoneyInputValidator::guard(QLineEdit *edit, int decimals,
                                                std::function<void(const std::optional<QString> &word)> show)
{
    // The validator is the context of both connections and a child of the edit, so the slots end
    // with it and cannot read a dead validator.
    MoneyInputValidator *validator = install(edit, decimals);
    // QLineEdit takes back a refused key or paste itself and leaves the text as it was; only the word is ours.
    QObject::connect(edit, &QLineEdit::inputRejected, validator,
                     [validator, show] { show(refusalText(validator->lastFault(), validator->decimals())); });
    // textEdited comes for the user's edits only: a text set by code leaves the word as it is.
    QObject::connect(edit, &QLineEdit::textEdited, validator, [show] { show(std::nullopt); });
    return validator;
}

MoneyInputValidator *MoneyInputValidator::guard(AppTextField *field, int decimals)
{
    return guard(field->lineEdit(), decimals, [field](const std::optional<QString> &word) {
        if (word)
            field->showError(*word);
        else
            field->validate();
    });
}

MoneyInputValidator *MoneyInputValidator::guard(QLineEdit *edit, int decimals, QLabel *word)
{
    // The slots hold the bare pointer, so the label must live as long as the line edit can still
    // emit.
    word->hide();
    return guard(edit, decimals, [word](const std::optional<QString> &shown) {
        word->setText(shown.value_or(QString()));
        word->setVisible(shown.has_value());
    });
}

QString MoneyInputValidator::refusalText(MoneyInputFault fault, int decimals)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    switch (fault) {
    case MoneyInputFault::letter: return l.moneyInputLetterRefused();
    case MoneyInputFault::minus: return l.moneyInputMinusRefused();
    case MoneyInputFault::secondPoint: return l.moneyInputSecondPointRefused();
    case MoneyInputFault::tooManyDecimals: return l.sellerProductFormDecimalsInvalid(decimals);
    // Leaves the switch to share the general word below with a value outside the enum.
    case MoneyInputFault::otherCharacter: break;
    }
    return l.moneyInputCharacterRefused();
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
    // Written on a refusal only: an accepted or unfinished text leaves the previous reason in
    // place, so these are meant to be read right after inputRejected.
    m_lastRefusal = reading;
    m_lastFault = readMoneyInputFault(input, m_decimals);
    return Invalid;
}

} // namespace porlu::core
