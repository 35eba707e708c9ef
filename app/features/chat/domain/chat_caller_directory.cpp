/*
 * Finds a caller's name and avatar by searching one batch of the user's chat sessions, as many as
 * count asks for.
 */
#include "features/chat/domain/chat_caller_directory.h"

#include "features/chat/domain/chat_session_service.h"

namespace porlu::features::chat {

ChatCallerDirectory::ChatCallerDirectory(ChatSessionService &sessions)
    : m_sessions(sessions)
{}

QCoro::Task<std::optional<core::ICallerDirectory::Caller>> ChatCallerDirectory::findCaller(QString userId, int count)
{
    const QList<api::ChatSession> sessions = co_await m_sessions.getSessions(0, count);
    for (const api::ChatSession &session : sessions) {
        // Ids are compared as decimal text, so "007" does not match partner 7; the first match
        // wins.
        if (QString::number(session.partnerId) == userId)
            co_return Caller{.name = session.partnerName, .avatar = session.partnerAvatar};
    }
    co_return std::nullopt;
}

} // namespace porlu::features::chat
