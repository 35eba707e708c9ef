#pragma once

#include "porlu/api/model/chat_session.h"

#include <QCoroTask>

#include <QString>

#include <optional>

namespace porlu::core {
class Logger;
}

namespace porlu::features::chat {

class ChatSessionService;

// A user's name and avatar as the chat knows them.
struct ChatUserInfo {
    QString username;
    std::optional<QString> avatar;
};

// A session record rebuilt around the current user when the server sent it from the partner's side; none when
// it needs no repair (or cannot have one). The local assistant session ("0_...") is never repaired. Never fails.
QCoro::Task<std::optional<api::ChatSession>> chatFixSessionData(ChatSessionService &sessions, core::Logger &log,
                                                                qint64 currentUserId, qint64 receiverId,
                                                                api::ChatSession session);

// The session with the partner's name and avatar looked up; "Unknown user" when nobody is found. Never fails.
QCoro::Task<api::ChatSession> chatFetchPartnerInfo(ChatSessionService &sessions, core::Logger &log, qint64 partnerId,
                                                   api::ChatSession session);

// A user's name and avatar from the signed-in user's first 100 sessions, else the fixed buyer (2) and seller
// (3); none otherwise. Never fails.
QCoro::Task<std::optional<ChatUserInfo>> chatGetUserInfoById(ChatSessionService &sessions, core::Logger &log,
                                                             bool signedIn, qint64 userId);

} // namespace porlu::features::chat
