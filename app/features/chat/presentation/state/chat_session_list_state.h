#pragma once

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"

#include "porlu/api/model/chat_session.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <exception>
#include <optional>

namespace porlu::core {
class Logger;
class SseService;
} // namespace porlu::core

namespace porlu::features::chat {

class ChatSessionService;

enum class ChatSessionListStatus {
    initial,
    loading,     // the first page, the list emptied
    loadingMore, // a later page
    loaded,
    error,
};

// "ChatSessionListStatus.loaded", ...
QString toString(ChatSessionListStatus status);

// The catalogue texts the state puts into what it builds, in the current language.
struct ChatSessionListCopy {
    QString aiAssistant;
    QString aiAssistantStartMessage;
    QString currentUserInfoUnavailable;
    QString unknownUser;
};

// The sessions behind the session list: pages of 20 from page 0, the assistant's session on top when the first
// page holds none, and a reload from page 0 once a burst of new messages is over, for a listed session or a new
// one. Of overlapping loads only the latest refresh applies: a later page answered after a refresh began is
// dropped, never appended.
class ChatSessionListState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    // New messages closer together than this are one burst, and the burst one reload.
    static constexpr int kLiveReloadQuietMs = 300;

    // `events` may be null: no live reloads.
    ChatSessionListState(ChatSessionService &service, ChatSessionListCopy copy, core::SseService *events,
                         QObject *parent = nullptr);
    ~ChatSessionListState() override;

    // The first page again (refresh) or the next one. Never fails: a failure ends in the error status.
    QCoro::Task<> loadSessions(bool refresh = false);
    // Renews the new-message subscription.
    void setCurrentUserId(std::optional<qint64> userId);
    void setError(const QString &message);
    // Used from the next rebuild on; announces nothing.
    void updateLocalizedCopy(ChatSessionListCopy copy);
    // Cancels the subscription and stops every announcement.
    void release();

    const QList<api::ChatSession> &sessions() const { return m_sessions; }
    ChatSessionListStatus status() const { return m_status; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    int currentPage() const { return m_currentPage; }
    bool hasMore() const { return m_hasMore; }
    std::optional<qint64> currentUserId() const { return m_currentUserId; }
    const ChatSessionListCopy &copy() const { return m_copy; }
    // What the list says of a failed load: the server's own words when it gave any, never the failure's
    // program text.
    static QString failureText(const std::exception_ptr &failure);
    QString unknownUser() const { return m_copy.unknownUser; }
    bool isSubscribed() const { return m_newMessages.isActive(); }
    // Whether a reload for new messages waits for their burst to end.
    bool isLiveReloadPending() const { return m_liveReload.isActive(); }
    // The quiet that ends a burst; a slow machine's tests stretch it.
    void setLiveReloadQuietMs(int ms) { m_liveReload.setInterval(ms); }

    // The assistant's session as the state builds it for the current user.
    api::ChatSession createAiAssistantSession() const;

Q_SIGNALS:
    void changed();

private:
    void announce();
    void onNewMessage(const api::Json &event);

    ChatSessionService &m_service;
    ChatSessionListCopy m_copy;
    core::SseService *m_events;
    core::Logger &m_log;

    QList<api::ChatSession> m_sessions;
    ChatSessionListStatus m_status = ChatSessionListStatus::initial;
    std::optional<QString> m_errorMessage;
    int m_currentPage = 0;
    bool m_hasMore = true;
    std::optional<qint64> m_currentUserId;
    bool m_released = false;

    core::EventSubscription m_newMessages;
    core::CoroutineScope m_loads;   // a refresh restarts it: older answers never apply
    core::CoroutineScope m_reloads; // refreshes started by live events
    QTimer m_liveReload;            // restarted by each new message of a burst
};

} // namespace porlu::features::chat
