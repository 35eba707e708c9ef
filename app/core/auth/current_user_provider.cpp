#include "core/auth/current_user_provider.h"

#include "core/async/attempt.h"
#include "core/auth/auth_errors.h"
#include "core/auth/auth_interfaces.h"
#include "core/error/unified_403_handler.h"

namespace porlu::core {

CurrentUserProvider::CurrentUserProvider(IAuthService &auth, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
{}

QCoro::Task<> CurrentUserProvider::refresh()
{
    m_load.restart();
    m_status = Status::Loading;
    Q_EMIT changed();
    const auto profile = co_await m_load.guard(attempt(m_auth.getProfile(false)));
    std::exception_ptr failure = profile.failure();
    std::optional<api::UserInfo> user = profile ? *profile : std::nullopt;
    if (failure && Unified403Handler::is403Error(failure)) {
        co_await m_load.guard(Unified403Handler::handle403Error(nullptr, false));
        failure = nullptr;
        user.reset();
    }
    if (failure) {
        m_status = Status::Error;
        m_error = describeFailure(failure);
        m_value.reset();
    } else {
        m_status = Status::Data;
        m_error.clear();
        m_value = user;
    }
    Q_EMIT changed();
}

} // namespace porlu::core
