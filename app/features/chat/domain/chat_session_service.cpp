/*
 * Wraps the chat and profile requests as coroutines that log each outcome. Both services run their
 * request through core::attempt(), write a failure to the log and then raise it again, so callers
 * must be ready for an exception. An answer that arrives without data is no failure: it becomes an
 * empty list or no id.
 */
#include "features/chat/domain/chat_session_service.h"

#include "core/async/attempt.h"
#include "core/auth/auth_interfaces.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/chat_api.h"
#include "porlu/api/json.h"
#include "porlu/api/model/chat_session_query_param.h"

namespace porlu::features::chat {

ChatSessionService::ChatSessionService(api::ChatApi &api)
    : m_api(api)
    , m_log(core::LoggerConfig::getLogger(u"ChatSessionService"_qs))
{}

QCoro::Task<QList<api::ChatSession>> ChatSessionService::getSessions(int page, int size)
{
    api::ChatSessionQueryParam param;
    param.page = page;
    param.size = size;
    m_log.info(u"Fetching sessions with params: "_qs + QString::fromStdString(api::dumpJson(param.toJson())));
    auto answer = co_await core::attempt(m_api.listSessions(param));
    if (!answer) {
        m_log.severe(u"Failed to fetch sessions: "_qs + answer.describeForLog());
        // Leaves the coroutine with the original failure, so the code below runs only with an
        // answer.
        answer.rethrowIfFailed();
    }
    // The answer itself may hold no page. Callers then get an empty list and cannot tell it from a
    // page without sessions.
    QList<api::ChatSession> sessions = *answer ? (*answer)->content : QList<api::ChatSession>();
    m_log.info(u"Retrieved %1 sessions"_qs.arg(sessions.size()));
    co_return sessions;
}

ChatAuthService::ChatAuthService(core::IAuthService &auth, core::UserPreferences &preferences)
    : m_auth(auth)
    , m_preferences(preferences)
    , m_log(core::LoggerConfig::getLogger(u"ChatAuthService"_qs))
{}

QCoro::Task<std::optional<qint64>> ChatAuthService::getCurrentUserId()
{
    // The token is only tested for presence here. A missing or empty one ends the call before the
    // profile request.
    const std::optional<QString> token = co_await m_preferences.getToken();
    if (!token || token->isEmpty()) {
        m_log.warning(u"No token found, user not authenticated"_qs);
        co_return std::nullopt;
    }
    auto profile = co_await core::attempt(m_auth.getProfile());
    if (!profile) {
        m_log.severe(u"Failed to get current user: "_qs + profile.describeForLog());
        profile.rethrowIfFailed();
    }
    // The profile must be tested before its id is read, since either may be absent.
    if (!*profile || !(*profile)->id) {
        m_log.warning(u"User info is null or user ID is null"_qs);
        co_return std::nullopt;
    }
    co_return *(*profile)->id;
}

} // namespace porlu::features::chat
