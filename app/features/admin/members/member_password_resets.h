#pragma once

#include "features/admin/members/reset_password_dialog.h"

#include "porlu/api/model/admin_member_response.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace porlu::api {
class AdminMembersApi;
class AuthApi;
} // namespace porlu::api

namespace porlu::features::admin {

// The member page's two reset paths. Each reports its own outcome as a toast and completes normally, so the
// reset dialog closes either way; true when the server took the new password (the page then reloads).
// The direct path shows the new password once; the code path sends only the e-mail and the code, so it never
// presents a password as the member's new one.
QCoro::Task<bool> resetMemberPasswordDirectly(QPointer<QWidget> page, const api::AdminMembersApi &members,
                                              api::AdminMemberResponse member, QString password,
                                              NewPasswordSource source);
QCoro::Task<bool> resetMemberPasswordByCode(QPointer<QWidget> page, const api::AuthApi &auth,
                                            api::AdminMemberResponse member, QString code);

} // namespace porlu::features::admin
