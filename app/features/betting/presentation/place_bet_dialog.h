#pragma once

#include "features/betting/presentation/betting_format.h"

#include "porlu/api/model/market_option_response.h"

#include <QDialog>

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::betting {

// Asks the amount of one bet on one option; the amount is checked only when "Confirm Bet" is pressed, and
// the dialog is accepted only with a valid one.
class PlaceBetDialog : public QDialog
{
    Q_OBJECT

public:
    PlaceBetDialog(const api::MarketOptionResponse &option, BetLimits limits, QWidget *parent = nullptr);

    QString amountText() const;
    core::AppTextField *amountField() const { return m_field; }
    void confirm();

private:
    BetLimits m_limits;
    core::AppTextField *m_field = nullptr;
};

} // namespace porlu::features::betting
