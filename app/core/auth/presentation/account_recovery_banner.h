/*
 * Turns an account-recovery advisory into display texts and a reminder box that is filled once, at
 * construction.
 */
#pragma once

#include "porlu/api/model/account_recovery_advisory.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::core {

QString accountRecoveryAdvisoryMessage(const api::AccountRecoveryAdvisory &advisory, const l10n::AppLocalizations &l);
// Returns an empty string when no recommended method has a known label, so the caller can leave
// the line out.
QString accountRecoveryRecommendedMethodsLabel(const api::AccountRecoveryAdvisory &advisory,
                                               const l10n::AppLocalizations &l);

// The account-recovery reminder box; empty (hidden) without an advisory that asks for it.
class AccountRecoveryAdvisoryBanner : public QFrame
{
    Q_OBJECT

public:
    // An empty `action` means no button; without `actionText` the button takes the catalogue's
    // text.
    AccountRecoveryAdvisoryBanner(std::optional<api::AccountRecoveryAdvisory> advisory,
                                  std::function<void()> action = {}, std::optional<QString> actionText = {},
                                  QWidget *parent = nullptr);
};

} // namespace porlu::core
