/*
 * Supplies the default bodies of the optional account operations, so an implementation overrides
 * just what it supports. Each but refreshUserInfo refuses by throwing an AuthException.
 */
#include "core/auth/auth_interfaces.h"

#include "core/auth/auth_errors.h"

namespace porlu::core {

namespace {
[[noreturn]] void refuse()
{
    throw AuthException(u"Not supported"_qs);
}
} // namespace

QCoro::Task<bool> IAuthService::openExternalRegister()
{
    refuse();
    // Never reached, but it makes the function a coroutine: the refusal is then kept in the task
    // and raised where the caller awaits it, not at the call itself. The same holds for the
    // operations below.
    co_return false;
}

QCoro::Task<LoginResponse> IAuthService::loginWithPasskey()
{
    refuse();
    co_return LoginResponse{};
}

QCoro::Task<LoginResponse> IAuthService::loginWithDiscoverablePasskey()
{
    refuse();
    co_return LoginResponse{};
}

QCoro::Task<LoginResponse> IAuthService::signupWithPasskey(std::optional<QString>, std::optional<QString>,
                                                           std::optional<QString>, std::optional<QString>)
{
    refuse();
    co_return LoginResponse{};
}

QCoro::Task<LoginResponse> IAuthService::loginWithWallet()
{
    refuse();
    co_return LoginResponse{};
}

QCoro::Task<> IAuthService::sendVerificationCode(QString)
{
    refuse();
    co_return;
}

QCoro::Task<> IAuthService::verifyCode(QString, QString)
{
    refuse();
    co_return;
}

QCoro::Task<> IAuthService::resetPasswordWithCode(QString, QString)
{
    refuse();
    co_return;
}

QCoro::Task<> IAuthService::refreshUserInfo()
{
    // Having nothing to refresh is no failure, so this default completes quietly.
    co_return;
}

} // namespace porlu::core
