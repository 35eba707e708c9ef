#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace porlu::core {

// The texts of the dialog for one kind of action: what it says and where the user checks.
struct OutcomeUnclearTexts {
    QString title;
    QString message;
    QString checkLabel; // the button that opens where the outcome shows
    QString checkIcon;
};

// An order (checkout, buy now): check the orders.
OutcomeUnclearTexts orderOutcomeUnclearTexts();
// A withdrawal, a deposit, a stake, a subscription: check the wallet's history.
OutcomeUnclearTexts walletOutcomeUnclearTexts();
// A bet: check the bets.
OutcomeUnclearTexts betOutcomeUnclearTexts();

// Says that an action whose answer was lost may have been carried out, and that the user should check before
// trying again. Modal, deleted when closed; "Got it" closes it, the check button closes it and calls onCheck.
// Its parts are named outcomeUnclearDialog, outcomeUnclearTitle, outcomeUnclearText, outcomeUnclearClose and
// outcomeUnclearCheck.
QDialog *showOutcomeUnclearDialog(QWidget *parent, const OutcomeUnclearTexts &texts, std::function<void()> onCheck);

} // namespace porlu::core
