#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QString>

#include <functional>
#include <optional>

namespace porlu::core {

class TokenRefreshService;
class UserPreferences;

// What follows the event stream's refusal of the session's token: one refresh, whose new token the stream
// then tries by itself; when there is no refresh to be had, or the stream refuses the refreshed token too,
// the user goes to the sign-in, once for that token. Without it the stream stayed off while the user
// looked signed in and every action failed.
class StreamAuthorizationRecovery
{
public:
    using SignIn = std::function<QCoro::Task<>()>;

    // Both services outlive this. `signIn` signs the user out and shows the sign-in page.
    StreamAuthorizationRecovery(TokenRefreshService &refreshService, UserPreferences &preferences, SignIn signIn);

    // The stream refused `token`.
    void onRejected(const QString &token);

    int signInsRequested() const { return m_signIns; }

private:
    QCoro::Task<> recover(QString token);

    TokenRefreshService &m_refreshService;
    UserPreferences &m_preferences;
    SignIn m_signIn;
    bool m_running = false;
    std::optional<QString> m_refreshedTo; // the token this recovery's refresh gave
    std::optional<QString> m_signInFor;   // the refused token the sign-in was asked for
    int m_signIns = 0;
    CoroutineScope m_work;
};

} // namespace porlu::core
