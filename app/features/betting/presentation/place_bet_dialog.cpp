/*
 * Builds the modal form for a single bet and ties its two ways out to the buttons. Cancel rejects
 * at once, while the confirm button goes through confirm(), where the field's validator applies
 * the limits. The caller reads the entered text with amountText() after the dialog was accepted.
 */
#include "features/betting/presentation/place_bet_dialog.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::betting {

using namespace core;

PlaceBetDialog::PlaceBetDialog(const api::MarketOptionResponse &option, BetLimits limits, QWidget *parent)
    : QDialog(parent)
    , m_limits(std::move(limits))
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(u"bettingPlaceBetDialog"_qs);
    setModal(true);
    // An option without a description shows as "-" in both the window title and the heading.
    const QString optionText = option.description.value_or(u"-"_qs);
    setWindowTitle(l.bettingPlaceBetTitle(optionText));
    setMinimumWidth(360);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    QLabel *title =
        makePlainLabel(l.bettingPlaceBetTitle(optionText), themeTextStyle(this, TextStyle::titleLarge, 600));
    title->setObjectName(u"bettingPlaceBetTitle"_qs);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *odds = new QHBoxLayout;
    odds->addWidget(makePlainLabel(l.bettingCurrentOdds(), themeTextStyle(this, TextStyle::bodyMedium)));
    odds->addStretch(1);
    QLabel *oddsValue =
        makePlainLabel(formatOdds(option.currentOdds),
                       themeTextStyle(this, TextStyle::titleMedium, 700, QColor::fromRgba(kBettingOrange)));
    oddsValue->setObjectName(u"bettingDialogOdds"_qs);
    odds->addWidget(oddsValue);
    column->addLayout(odds);
    AppTextField::Options options;
    options.label = l.bettingAmountLabel();
    options.hint = betAmountHint(m_limits);
    options.keyboardType = KeyboardType::number;
    // The validator keeps its own copy of the limits, so it does not depend on the dialog.
    // m_limits is read here rather than the parameter, which was moved from in the initialiser
    // list.
    options.validator = [limits = m_limits](const QString &text) { return betAmountProblem(text, limits); };
    m_field = new AppTextField(std::move(options));
    m_field->setObjectName(u"bettingAmountField"_qs);
    column->addWidget(m_field);
    QLabel *notice =
        makePlainLabel(l.bettingIrreversibleNotice(),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, QColor::fromRgba(kBettingRed)));
    notice->setObjectName(u"bettingIrreversibleNotice"_qs);
    notice->setWordWrap(true);
    column->addWidget(notice);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l.adminCancel(), this);
    cancel->setObjectName(u"bettingCancelBetButton"_qs);
    QPushButton *confirmButton = makeFilledButton(l.bettingConfirmBet(), this);
    confirmButton->setObjectName(u"bettingConfirmBetButton"_qs);
    buttons->addWidget(cancel);
    buttons->addWidget(confirmButton);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmButton, &QPushButton::clicked, this, &PlaceBetDialog::confirm);
}

// Gives the field's text without parsing it; before acceptance it may be empty or out of range.
QString PlaceBetDialog::amountText() const
{
    return m_field->text();
}

// A failed validation leaves the dialog open, so the user can correct the amount; this class calls
// accept() nowhere else.
void PlaceBetDialog::confirm()
{
    if (m_field->validate())
        accept();
}

} // namespace porlu::features::betting

#include "moc_place_bet_dialog.cpp"
