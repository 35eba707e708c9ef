#pragma once

#include "porlu/api/model/chat_session.h"

#include <QCoroTask>

#include <QList>

#include <optional>

namespace porlu::api {
class ChatApi;
}

namespace porlu::core {
class IAuthService;
class Logger;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::chat {

// The signed-in user's chat sessions, one page at a time.
class ChatSessionService
{
public:
    explicit ChatSessionService(api::ChatApi &api);

    // The sessions of a page (from 0); empty for an answer without a page. A failure is logged and raised.
    QCoro::Task<QList<api::ChatSession>> getSessions(int page, int size);

private:
    api::ChatApi &m_api;
    core::Logger &m_log;
};

// The signed-in user's id for the chat screens.
class ChatAuthService
{
public:
    ChatAuthService(core::IAuthService &auth, core::UserPreferences &preferences);

    // None without a stored token (no request made) or when the profile has no id; a failed profile request
    // is logged and raised.
    QCoro::Task<std::optional<qint64>> getCurrentUserId();

private:
    core::IAuthService &m_auth;
    core::UserPreferences &m_preferences;
    core::Logger &m_log;
};

} // namespace porlu::features::chat
