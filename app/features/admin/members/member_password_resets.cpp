#include "features/admin/members/member_password_resets.h"

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/members/reset_password_dialog.h"

#include "core/async/attempt.h"
#include "core/ui_kit/app_toast.h"

#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api/auth_api.h"

namespace porlu::features::admin {

using namespace core;

QCoro::Task<bool> resetMemberPasswordDirectly(QPointer<QWidget> page, const api::AdminMembersApi &members,
                                              api::AdminMemberResponse member, QString password,
                                              NewPasswordSource source)
{
    api::AdminResetPasswordParam param;
    param.memberId = QString::number(member.id);
    param.newPassword = password;
    const Outcome<void> reset = co_await attempt(members.resetMemberPassword(member.id, std::move(param)));
    if (!page)
        co_return reset.ok();
    if (!reset) {
        AppToast::error(page, adminFailureText(u"重置密碼失敗: "_qs, reset.failure()));
        co_return false;
    }
    AppToast::success(page, u"用戶 "_qs + member.username + u" 的密碼已成功重置"_qs);
    co_await showPasswordConfirmationDialog(page, member, std::move(password), source);
    co_return true;
}

QCoro::Task<bool> resetMemberPasswordByCode(QPointer<QWidget> page, const api::AuthApi &auth,
                                            api::AdminMemberResponse member, QString code)
{
    const QString email = member.email.value_or(QString());
    if (email.isEmpty()) {
        if (page)
            AppToast::error(page, u"重置密碼失敗: 這位用戶沒有電子郵件"_qs);
        co_return false;
    }
    const Outcome<void> reset = co_await attempt(auth.resetPasswordWithCode(email, std::move(code)));
    if (!page)
        co_return reset.ok();
    if (!reset) {
        AppToast::error(page, adminFailureText(u"重置密碼失敗: "_qs, reset.failure()));
        co_return false;
    }
    AppToast::success(page, u"用戶 "_qs + member.username + u" 的密碼已成功重置"_qs);
    co_return true;
}

} // namespace porlu::features::admin
