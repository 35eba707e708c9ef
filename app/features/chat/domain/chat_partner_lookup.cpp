/*
 * Finds a chat partner's name and avatar and uses them to repair session records that do not
 * belong to the current user. Control runs from chatFixSessionData(), which decides whether a
 * repair is needed, to chatFetchPartnerInfo(), which fills in the partner, and on to
 * chatGetUserInfoById(), which searches the session list. A failed list request is logged and
 * treated like a partner who was not found.
 */
#include "features/chat/domain/chat_partner_lookup.h"

#include "core/async/attempt.h"
#include "core/utils/logger_config.h"
#include "features/chat/domain/chat_session_service.h"

#include "porlu/config/service_settings.h"

namespace porlu::features::chat {

namespace {
const QString kChatLookupUnknownUser = u"Unknown user"_qs;
} // namespace

QCoro::Task<std::optional<ChatUserInfo>> chatGetUserInfoById(ChatSessionService &sessions, core::Logger &log,
                                                             bool signedIn, qint64 userId)
{
    // Without a signed-in user no request is made, but the fixed accounts below can still be
    // found.
    if (signedIn) {
        auto page = co_await core::attempt(sessions.getSessions(0, 100));
        if (page) {
            for (const api::ChatSession &session : *page) {
                // The first match wins. A session without a partner name still counts as a match,
                // so its avatar is kept.
                if (session.partnerId == userId)
                    co_return ChatUserInfo{session.partnerName.value_or(kChatLookupUnknownUser), session.partnerAvatar};
            }
        } else {
            log.warning(u"從聊天列表獲取用戶資訊失敗: "_qs + page.describeForLog());
        }
    } else {
        log.warning(u"從聊天列表獲取用戶資訊失敗: "_qs + u"Current user information not available"_qs);
    }
    // Reached when signed out, after a failed request or without a match, so a real session with
    // user 2 or 3 takes precedence over these fixed entries.
    if (userId == 2)
        co_return ChatUserInfo{u"buyer"_qs, config::ServiceSettings::chatBuyerAvatarUrl()};
    if (userId == 3)
        co_return ChatUserInfo{u"seller"_qs, config::ServiceSettings::chatSellerAvatarUrl()};
    co_return std::nullopt;
}

QCoro::Task<api::ChatSession> chatFetchPartnerInfo(ChatSessionService &sessions, core::Logger &log, qint64 partnerId,
                                                   api::ChatSession session)
{
    // Whether someone is signed in is read from the session's own currentUser, not from an id
    // passed by the caller.
    const std::optional<ChatUserInfo> info =
        co_await chatGetUserInfoById(sessions, log, session.currentUser.has_value(), partnerId);
    if (info) {
        session.partnerName = info->username.isEmpty() ? kChatLookupUnknownUser : info->username;
        // An empty avatar string is turned into none, which leaves one form of "no picture".
        session.partnerAvatar = info->avatar && !info->avatar->isEmpty() ? info->avatar : std::nullopt;
    } else {
        session.partnerName = kChatLookupUnknownUser;
        log.warning(u"無法獲取聊天對象資訊,使用默認名稱"_qs);
    }
    co_return session;
}

QCoro::Task<std::optional<api::ChatSession>> chatFixSessionData(ChatSessionService &sessions, core::Logger &log,
                                                                qint64 currentUserId, qint64 receiverId,
                                                                api::ChatSession session)
{
    // Tested first, so an assistant session leaves without a log line or a request.
    if (session.id.startsWith(u"0_"))
        co_return std::nullopt;
    // Id 0 stands for an unknown current user. Without this test the record would be rebuilt
    // around user 0.
    if (currentUserId == 0) {
        log.warning(u"⚠️ [FIX_SESSION] 無法獲取當前用戶ID,跳過修復"_qs);
        co_return std::nullopt;
    }
    if (currentUserId == session.userId) {
        log.fine(u"✅ [FIX_SESSION] 會話結構正確,無需修復"_qs);
        co_return std::nullopt;
    }
    log.warning(u"⚠️ [FIX_SESSION] 檢測到會話結構錯誤,開始修復"_qs);
    // For example, with current user 7 and receiver 9, a record with userId 9 and partnerId 7
    // becomes userId 7 and partnerId 9.
    api::ChatSession repaired = session;
    repaired.userId = currentUserId;
    repaired.partnerId = receiverId;
    // The latest message id and both read times are dropped, not swapped between the two sides.
    repaired.latestMessageId.reset();
    repaired.userReadAt.reset();
    repaired.partnerReadAt.reset();
    co_return co_await chatFetchPartnerInfo(sessions, log, receiverId, std::move(repaired));
}

} // namespace porlu::features::chat
