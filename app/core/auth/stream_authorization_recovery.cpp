#include "core/auth/stream_authorization_recovery.h"

#include "core/async/attempt.h"
#include "core/services/token_refresh_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include <utility>

namespace porlu::core {

namespace {

Logger &recoveryLog()
{
    static Logger &logger = LoggerConfig::getLogger(u"StreamAuthorizationRecovery"_qs);
    return logger;
}

} // namespace

StreamAuthorizationRecovery::StreamAuthorizationRecovery(TokenRefreshService &refreshService,
                                                         UserPreferences &preferences, SignIn signIn)
    : m_refreshService(refreshService)
    , m_preferences(preferences)
    , m_signIn(std::move(signIn))
{}

void StreamAuthorizationRecovery::onRejected(const QString &token)
{
    if (m_recovering) {
        // Its own token's refusals are the recovery's; another's (the token its refresh gives, or a later
        // session's) waits until it is done.
        if (*m_recovering != token)
            m_refusedMeanwhile = token;
        return;
    }
    start(token);
}

void StreamAuthorizationRecovery::start(const QString &token)
{
    m_recovering = token;
    m_work.launch(recover(token), u"StreamAuthorizationRecovery.recover"_qs);
}

void StreamAuthorizationRecovery::finish()
{
    m_recovering.reset();
    if (const std::optional<QString> next = std::exchange(m_refusedMeanwhile, std::nullopt))
        start(*next);
}

QCoro::Task<> StreamAuthorizationRecovery::recover(QString token)
{
    const std::optional<QString> stored = m_preferences.getTokenSync();
    // Signed out meanwhile, or another token is already in use: nothing of this refusal is left to mend.
    const bool current = stored && *stored == token;
    if (current && m_refreshedTo != token) {
        recoveryLog().warning(u"The event stream refused the session's token; refreshing it"_qs);
        const auto refreshed = co_await m_work.guard(attempt(m_refreshService.refreshToken()));
        if (refreshed && *refreshed && **refreshed != token) {
            m_refreshedTo = **refreshed;
            finish();
            co_return;
        }
        recoveryLog().warning(u"The session could not be refreshed: "_qs
                              + (refreshed ? u"no new token"_qs : refreshed.describeForLog()));
    }
    if (current && m_signInFor != token && m_signIn) {
        m_signInFor = token;
        ++m_signIns;
        recoveryLog().warning(u"The server no longer accepts the session; going to the sign-in"_qs);
        // Asked for, this recovery is done: a refusal from now on is the next session's, not one to wait out.
        finish();
        const auto shown = co_await m_work.guard(attempt(m_signIn()));
        if (!shown)
            recoveryLog().severe(u"Going to the sign-in failed: "_qs + shown.describeForLog());
        co_return;
    }
    finish();
}

} // namespace porlu::core
