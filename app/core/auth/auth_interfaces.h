#pragma once

#include "core/auth/login_response.h"

#include "porlu/api/model/user_info.h"

#include <QCoroTask>

#include <QString>

#include <optional>

namespace porlu::core {

// What the navigation layer and the error funnel ask of the session; the sign-in services implement
// these and register them in the service locator.

class ITokenManager
{
public:
    virtual ~ITokenManager() = default;
    // A non-empty access token is stored. Never fails (false on error).
    virtual QCoro::Task<bool> hasToken() = 0;
    // The access token to send, verified and refreshed when needed; nothing when there is none, when it
    // belongs to another user, or when anything fails. Never fails.
    virtual QCoro::Task<std::optional<QString>> getValidToken() = 0;
};

class IAuthService
{
public:
    virtual ~IAuthService() = default;
    // Ends the session and clears the stored tokens, user id and user record.
    virtual QCoro::Task<> logout() = 0;
    // The signed-in user's record, from the cache unless forced.
    virtual QCoro::Task<std::optional<api::UserInfo>> getProfile(bool forceRefresh = false) = 0;

    // The account operations the pages reach through the interface. The defaults refuse with
    // "Not supported"; the authentication service implements them all.
    virtual QCoro::Task<bool> openExternalRegister();
    virtual QCoro::Task<LoginResponse> loginWithPasskey();
    virtual QCoro::Task<LoginResponse> loginWithDiscoverablePasskey();
    virtual QCoro::Task<LoginResponse> signupWithPasskey(std::optional<QString> displayName,
                                                         std::optional<QString> email, std::optional<QString> referrer,
                                                         std::optional<QString> username);
    virtual QCoro::Task<LoginResponse> loginWithWallet();
    virtual QCoro::Task<> sendVerificationCode(QString email);
    virtual QCoro::Task<> verifyCode(QString email, QString code);
    virtual QCoro::Task<> resetPasswordWithCode(QString email, QString code);
    virtual QCoro::Task<> refreshUserInfo();
};

} // namespace porlu::core
