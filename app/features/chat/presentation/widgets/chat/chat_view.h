#pragma once

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"
#include "features/chat/presentation/widgets/chat/chat_message_input_bar.h"

#include "porlu/api/model/chat_message.h"
#include "porlu/api/model/chat_session.h"

#include <QCoroTask>

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace porlu::api {
class ChatApi;
}

namespace porlu::core {
class AvatarProvider;
class ChatSseService;
class ChatUnreadStateManager;
class Logger;
class SseService;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::chat {

class ChatAuthService;
class ChatMessageList;
class ChatSessionService;
class QuickMessageBar;
class TypingIndicatorBar;
struct FileMessageData;

struct ChatViewServices {
    api::ChatApi &api;
    ChatSessionService &sessions;
    ChatAuthService &auth;
    core::SseService *events = nullptr;             // null: no live events
    core::ChatUnreadStateManager *unread = nullptr; // null: no unread counters
    core::UserPreferences *preferences = nullptr;   // null: no cached user record for the own avatar
    core::AvatarProvider *avatars = nullptr;
};

// What the view opens; read once.
struct ChatViewOptions {
    std::optional<QString> sessionId; // an existing session (isNewChat false)
    std::optional<qint64> receiverId; // the other user of a new conversation; 0: the assistant
    bool isNewChat = false;
    std::optional<api::ChatSession> initialSession;
    std::optional<QStringList> quickMessages;
    std::optional<qint64> productId;
    std::optional<QString> productName;
    std::function<void(const api::ChatSession &)> onSessionLoaded;
};

// One conversation, newest message at the bottom, with the input bar under it. It opens (or gets or creates)
// the session, pages older messages in 20 at a time, marks the conversation read on opening and closing and
// follows the live events. Sending, editing, deleting and the file actions are reported by its signals.
class ChatView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;

    ChatView(ChatViewServices services, ChatViewOptions options, QWidget *parent = nullptr);
    ~ChatView() override;

    const QList<api::ChatMessage> &messages() const { return m_messages; }
    bool isLoading() const { return m_isLoading; }
    bool hasMoreMessages() const { return m_hasMoreMessages; }
    int nextPage() const { return m_nextPage; }
    bool isPartnerTyping() const { return m_isPartnerTyping; }
    const std::optional<api::ChatSession> &chatSession() const { return m_session; }
    bool isNewChat() const { return m_options.isNewChat; }

    ChatMessageList *messageList() const { return m_list; }
    ChatMessageInputBar *inputBar() const { return m_input; }
    QuickMessageBar *quickMessageBar() const { return m_quick; }
    TypingIndicatorBar *typingIndicator() const { return m_typing; }

    // Whether a message is the current user's own.
    bool isCurrentUser(const api::ChatMessage &message) const;
    bool isCurrentUserId(qint64 userId) const;
    // The other user of the conversation; none while it cannot be told.
    std::optional<qint64> conversationReceiver() const;

    // The input bar's flags, set by whoever sends (the view itself only reads them).
    void setInputFlags(ChatMessageInputBarFlags flags);

    QCoro::Task<> initChat();
    QCoro::Task<> loadMoreMessages();
    QCoro::Task<> refresh();

    // A message that arrived live (or was sent here): added once, at the newest end.
    void handleNewMessageEvent(const api::Json &event);
    void handleMessageReadEvent(const api::Json &event);
    void handleTypingEvent(const api::Json &event, bool started);

Q_SIGNALS:
    void sendRequested(const QString &text);
    void pickImageRequested();
    void startCallRequested();
    void saveEditRequested(const QString &text);
    void cancelEditRequested();
    void textChanged(const QString &text);
    void editRequested(const porlu::api::ChatMessage &message);
    void deleteConfirmed(const porlu::api::ChatMessage &message);
    void imageTapped(const QString &url);
    void imageOptionsRequested(const QString &url);
    void filePreviewRequested(const QString &url, const QString &fileName);
    void fileOptionsRequested(const QString &fileUrl);
    void fileDownloadRequested(const QString &fileUrl);

private:
    QCoro::Task<> open();
    QCoro::Task<> correctPartner(quint64 generation);
    QCoro::Task<> markSessionAsRead();
    void syncSessionUnreadCount();
    void subscribeToMessages();
    void failOpening(const QString &error);
    void render();
    void ensureQuickMessageBar();
    void openMessageMenu(const api::ChatMessage &message, QWidget *bubble);
    static api::ChatSession localAssistantSession(qint64 currentUserId);

    ChatViewServices m_services;
    ChatViewOptions m_options;
    core::Logger &m_log;
    core::ChatSseService *m_sse = nullptr;

    QList<api::ChatMessage> m_messages; // newest first
    bool m_isLoading = true;
    bool m_hasMoreMessages = true;
    int m_nextPage = 0;
    bool m_isPartnerTyping = false;
    std::optional<api::ChatSession> m_session;
    std::optional<qint64> m_currentUserId; // of the session's current user, else the signed-in user's
    ChatMessageInputBarFlags m_flags;

    QVBoxLayout *m_column = nullptr;
    ChatMessageList *m_list = nullptr;
    TypingIndicatorBar *m_typing = nullptr;
    QuickMessageBar *m_quick = nullptr;
    ChatMessageInputBar *m_input = nullptr;

    core::EventSubscription m_newMessages;
    core::EventSubscription m_reads;
    core::EventSubscription m_typingStarts;
    core::EventSubscription m_typingStops;
    core::CoroutineScope m_open;    // the opening, refreshes and older pages: a newer opening drops the rest
    core::CoroutineScope m_actions; // the menus
};

} // namespace porlu::features::chat
