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
// looked signed in and every action failed. A recovery is over once its sign-in is asked for: the sign-in
// (the sign-out, the way to the sign-in page) may take long, and a later session's refusal gets its own
// recovery meanwhile; a refusal that comes while a refresh runs is answered once that refresh is done.
class StreamAuthorizationRecovery
{
public:
    using SignIn = std::function<QCoro::Task<>()>;

    // Both services outlive this. `signIn` signs the user out and shows the sign-in page.
    StreamAuthorizationRecovery(TokenRefreshService &refreshService, UserPreferences &preferences, SignIn signIn);

    // The stream refused `token`.
    void onRejected(const QString &token);

    int signInsRequested() const { return m_signIns; }
    // Whether a recovery runs (until its refresh is done or its sign-in asked for).
    bool isRecovering() const { return m_recovering.has_value(); }

private:
    void start(const QString &token);
    // The running recovery is over; a refusal that came meanwhile is answered now.
    void finish();
    QCoro::Task<> recover(QString token);

    TokenRefreshService &m_refreshService;
    UserPreferences &m_preferences;
    SignIn m_signIn;
    std::optional<QString> m_recovering;       // the refused token the running recovery answers
    std::optional<QString> m_refusedMeanwhile; // another token refused while it ran
    std::optional<QString> m_refreshedTo;      // the token the last refresh gave
    std::optional<QString> m_signInFor;        // the refused token the sign-in was last asked for
    int m_signIns = 0;
    CoroutineScope m_work;
};

} // namespace porlu::core
