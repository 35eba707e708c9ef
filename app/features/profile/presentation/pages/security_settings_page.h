#pragma once

#include "porlu/api/model/account_recovery_advisory.h"

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

#include <optional>

class QDialog;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
class AppTextField;
class AuthService;
} // namespace porlu::core

namespace porlu::features::profile {

// The account's security: the recovery advisory, the (unavailable) passkey sign-in, the way to the sign-in
// method bindings and the change of the sign-in password.
class SecuritySettingsPage : public QWidget
{
    Q_OBJECT

public:
    SecuritySettingsPage(core::AuthService &auth, core::AppRouter &router, QWidget *parent = nullptr);

    // The change-password dialog, fresh at every opening.
    QDialog *showChangePasswordDialog();
    QDialog *passwordDialog() const;

private:
    QCoro::Task<> loadRecoveryAdvisory();
    void showAdvisory(const api::AccountRecoveryAdvisory &advisory);
    QCoro::Task<> submitPasswordChange(QPointer<QDialog> dialog);

    core::AuthService &m_auth;
    core::AppRouter &m_router;
    QVBoxLayout *m_advisoryArea = nullptr;
    QPointer<QDialog> m_dialog;
    core::CoroutineScope m_advisoryLoad;
    core::CoroutineScope m_actions; // the password change
};

} // namespace porlu::features::profile
