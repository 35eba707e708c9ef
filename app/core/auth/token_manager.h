#pragma once

#include "core/auth/auth_interfaces.h"

#include <QCoroTask>

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace porlu::api {
class ApiClient;
class AuthApi;
} // namespace porlu::api

namespace porlu::core {

class Logger;
class TokenRefreshService;
class UserPreferences;

// Hands the client of every endpoint class in use besides the sign-in one to `visit`, with the class's
// name, in a fixed order; a client that cannot be had or visited goes to `failed` and the walk goes on.
using ApiClientVisitor = std::function<void(api::ApiClient &client, const QString &typeName)>;
using ApiClientFailure = std::function<void(const QString &typeName, const std::exception_ptr &failure)>;
using ApiClientWalk = std::function<void(const ApiClientVisitor &visit, const ApiClientFailure &failed)>;

// The one place that stores and clears the token pair of the sign-in flows, hands it to the refresh
// service and installs or removes the bearer header on every endpoint class's client. Keeps no state.
class TokenManager : public ITokenManager
{
public:
    TokenManager(ApiClientWalk apiClients, UserPreferences &preferences, TokenRefreshService &refreshService,
                 api::AuthApi &authApi);

    // Stores the pair and installs the header. A refresh token (the empty text too) also goes to the
    // refresh service. Throws the first failing step's error.
    QCoro::Task<> setTokens(QString accessToken, std::optional<QString> refreshToken);
    QCoro::Task<> clearTokens();
    QCoro::Task<std::optional<QString>> getValidToken() override;
    QCoro::Task<bool> hasToken() override;

    // Whether two user ids name the same user (a token naming the user by name counts as the same).
    QCoro::Task<bool> compareUserIds(QString storedUserId, QString tokenUserId);

    // Puts the bearer header of this token on every endpoint class's client. Also run for every token the
    // preferences store, so a refresh made by the timer reaches the clients too.
    void setAllApiClientHeaders(const QString &token);

private:
    QCoro::Task<> storeTokens(QString accessToken, std::optional<QString> refreshToken);
    QCoro::Task<> removeTokens();
    QCoro::Task<std::optional<QString>> checkedValidToken();
    void clearAllApiClientHeaders();

    ApiClientWalk m_apiClients;
    UserPreferences &m_preferences;
    TokenRefreshService &m_refreshService;
    api::AuthApi &m_authApi;
    Logger &m_log;
};

} // namespace porlu::core
