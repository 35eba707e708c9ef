#pragma once

#include "core/services/call/call_manager.h"

namespace porlu::features::chat {

class ChatSessionService;

// Callers named by the signed-in user's chat sessions.
class ChatCallerDirectory final : public core::ICallerDirectory
{
public:
    explicit ChatCallerDirectory(ChatSessionService &sessions);

    QCoro::Task<std::optional<Caller>> findCaller(QString userId, int count) override;

private:
    ChatSessionService &m_sessions;
};

} // namespace porlu::features::chat
