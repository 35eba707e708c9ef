#pragma once

#include "porlu/api/model/admin_member_response.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace porlu::features::admin {

struct UserDetailsTexts {
    std::function<QString(const QString &roleWire)> roleText;
    std::function<QString(const QString &statusWire)> statusText;
    // Opens the member's transactions; `closeDialog` says the dialog has gone first.
    std::function<void(bool closeDialog)> onViewTransactions;
};

// The details dialog's name of a last visit mode wire value.
QString formatMemberVisitMode(const QString &wire);

// A read-only view of one member with the installable web app's usage signals; completes when it closes.
QCoro::Task<> showUserDetailsDialog(QWidget *context, const api::AdminMemberResponse &member, UserDetailsTexts texts);

} // namespace porlu::features::admin
