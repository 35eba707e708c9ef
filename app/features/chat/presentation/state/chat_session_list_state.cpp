#include "features/chat/presentation/state/chat_session_list_state.h"

#include "core/async/attempt.h"
#include "core/services/sse/sse_service.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "features/chat/domain/chat_session_service.h"

#include "porlu/api/json.h"
#include "porlu/api/model/chat_message.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <algorithm>

namespace porlu::features::chat {

QString toString(ChatSessionListStatus status)
{
    switch (status) {
    case ChatSessionListStatus::initial: return u"ChatSessionListStatus.initial"_qs;
    case ChatSessionListStatus::loading: return u"ChatSessionListStatus.loading"_qs;
    case ChatSessionListStatus::loadingMore: return u"ChatSessionListStatus.loadingMore"_qs;
    case ChatSessionListStatus::loaded: return u"ChatSessionListStatus.loaded"_qs;
    case ChatSessionListStatus::error: return u"ChatSessionListStatus.error"_qs;
    }
    return {};
}

ChatSessionListState::ChatSessionListState(ChatSessionService &service, ChatSessionListCopy copy,
                                           core::SseService *events, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_copy(std::move(copy))
    , m_events(events)
    , m_log(core::LoggerConfig::getLogger(u"ChatSessionListState"_qs))
{
    m_liveReload.setSingleShot(true);
    m_liveReload.setInterval(kLiveReloadQuietMs);
    connect(&m_liveReload, &QTimer::timeout, this, [this] {
        if (!m_released)
            m_reloads.launch(loadSessions(true), u"ChatSessionListState.reloadOnNewMessage"_qs);
    });
}

ChatSessionListState::~ChatSessionListState()
{
    release();
}

void ChatSessionListState::release()
{
    m_released = true;
    m_newMessages.cancel();
    m_liveReload.stop();
}

void ChatSessionListState::announce()
{
    if (!m_released)
        Q_EMIT changed();
}

QString ChatSessionListState::failureText(const std::exception_ptr &failure)
{
    const auto &l = l10n::catalogue();
    const QString words = core::ErrorDisplayHelper::getErrorMessage(failure, QString());
    return words.isEmpty() ? l.loadFailed() : l.chatLoadFailed(words);
}

void ChatSessionListState::setError(const QString &message)
{
    m_errorMessage = message;
    m_status = ChatSessionListStatus::error;
    announce();
}

void ChatSessionListState::updateLocalizedCopy(ChatSessionListCopy copy)
{
    m_copy = std::move(copy);
}

void ChatSessionListState::setCurrentUserId(std::optional<qint64> userId)
{
    m_currentUserId = userId;
    m_newMessages.cancel();
    m_liveReload.stop();
    if (userId && m_events && !m_released) {
        m_newMessages = m_events->getEventStream(u"NEW_MESSAGE"_qs)
                            .listen([this](const api::Json &event) { onNewMessage(event); }, {}, this);
    }
    announce();
}

void ChatSessionListState::onNewMessage(const api::Json &event)
{
    std::optional<api::ChatMessage> message;
    try {
        message = api::ChatMessage::fromJson(event);
    } catch (const std::exception &e) {
        m_log.warning(u"Failed to process new message: "_qs + logTextOf(e));
        return;
    }
    if (!message) {
        m_log.warning(u"Failed to process new message: "_qs + u"not a message record"_qs);
        return;
    }
    // A listed session moves up; a session the list does not hold is a conversation new to it (or one that came
    // back after it was deleted), which a seller watching the list must not miss: both show after a reload. A
    // flood of messages asks for one, once it is over, not one each.
    m_liveReload.start();
}

api::ChatSession ChatSessionListState::createAiAssistantSession() const
{
    const qint64 userId = m_currentUserId.value_or(0);
    const api::WireDateTime now = core::DateTimeFormatter::now().toLocal();
    api::ChatSession session;
    session.id = u"0_"_qs + QString::number(userId);
    session.userId = userId;
    session.partnerId = 0;
    session.userUnreadCount = 0;
    session.partnerUnreadCount = 0;
    session.latestMessageTime = now;
    session.createdAt = now;
    session.updatedAt = now;
    session.pinned = false;
    session.partnerName = m_copy.aiAssistant;
    session.latestMessageContent = m_copy.aiAssistantStartMessage;
    return session;
}

QCoro::Task<> ChatSessionListState::loadSessions(bool refresh)
{
    if (!m_currentUserId) {
        setError(m_copy.currentUserInfoUnavailable);
        co_return;
    }
    if (refresh) {
        // Whatever load is still running answers into nothing; this one covers the messages so far.
        m_loads.restart();
        m_liveReload.stop();
        m_sessions.clear();
        m_currentPage = 0;
        m_hasMore = true;
        m_errorMessage.reset();
    } else if (m_status == ChatSessionListStatus::loading) {
        m_log.fine(u"Already loading, skipping duplicate request"_qs);
        co_return;
    } else if (!m_hasMore) {
        m_log.fine(u"No more data to load"_qs);
        co_return;
    }
    m_status = refresh ? ChatSessionListStatus::loading : ChatSessionListStatus::loadingMore;
    announce();

    const int page = m_currentPage;
    ChatSessionService *service = &m_service;
    std::optional<core::Outcome<QList<api::ChatSession>>> answer;
    try {
        answer.emplace(co_await m_loads.guard(core::attempt(service->getSessions(page, kPageSize))));
    } catch (const core::Cancelled &) {
        // Overtaken by a refresh, or the state went with its page.
        co_return;
    }
    if (!*answer) {
        m_log.severe(u"Failed to load sessions: "_qs + answer->describeForLog());
        setError(failureText(answer->failure()));
        co_return;
    }
    QList<api::ChatSession> received = std::move(**answer);
    m_hasMore = received.size() >= kPageSize;
    const bool hasAssistant =
        std::any_of(received.cbegin(), received.cend(), [](const api::ChatSession &s) { return s.partnerId == 0; });
    if (m_sessions.isEmpty() && !hasAssistant)
        m_sessions.append(createAiAssistantSession());
    m_sessions.append(std::move(received));
    m_currentPage = page + 1;
    m_errorMessage.reset();
    m_status = ChatSessionListStatus::loaded;
    announce();
}

} // namespace porlu::features::chat

#include "moc_chat_session_list_state.cpp"
