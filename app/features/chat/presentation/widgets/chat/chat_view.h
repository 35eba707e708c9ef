#pragma once

#include "core/async/coroutine_scope.h"
#include "core/async/retry_key.h"
#include "core/services/call/call_manager.h"
#include "core/services/sse/global_event_bus.h"
#include "features/chat/presentation/widgets/chat/chat_message_input_bar.h"
#include "features/chat/presentation/widgets/chat/chat_smart_support_notice.h"

#include "porlu/api/model/chat_message.h"
#include "porlu/api/model/chat_message_dto.h"
#include "porlu/api/model/chat_session.h"
#include "porlu/api/model/message_send_response_dto.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace porlu::api {
class ChatApi;
}

namespace porlu::core {
class AppRouter;
class AppToastWidget;
class AvatarProvider;
class ChatSseService;
class ChatUnreadStateManager;
class FileUploadService;
class IImageFilePicker;
class IUrlLauncher;
class KitClock;
class Logger;
class SseConnectionDetector;
class SseConnectionManager;
class SseService;
class TypingDebouncer;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::chat {

class ChatAuthService;
class ChatCallEntry;
class ChatMessageList;
class ChatSessionService;
class ChatTextFileContent;
class QuickMessageBar;
class TypingIndicatorBar;
struct ChatFileActionContext;
struct FileMessageData;

struct ChatViewServices {
    api::ChatApi &api;
    ChatSessionService &sessions;
    ChatAuthService &auth;
    core::SseService *events = nullptr;             // null: no live events
    core::ChatUnreadStateManager *unread = nullptr; // null: no unread counters
    core::UserPreferences *preferences = nullptr;   // null: no cached user record for the own avatar
    core::AvatarProvider *avatars = nullptr;
    core::FileUploadService *uploads = nullptr;    // null: pictures cannot be sent
    core::IImageFilePicker *imagePicker = nullptr; // null: the desktop file dialog
    core::IUrlLauncher *launcher = nullptr;        // null: files never open outside
    // Null: the view checks and re-establishes the event stream with checks of its own over `events`.
    core::SseConnectionDetector *connectionDetector = nullptr;
    core::SseConnectionManager *connectionManager = nullptr;
    core::KitClock *clock = nullptr;          // null: the event loop's timers (the typing pause)
    ChatTextFileContent *textFiles = nullptr; // null: the process's cache
    // The call manager, asked once per view; null or answering null: no calls (the call button reports it).
    std::function<QCoro::Task<core::IWebRTCManager *>()> callManager;
    core::AppRouter *router = nullptr; // where the call page opens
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
// follows the live events. It sends text and pictures, edits and deletes the user's own messages, tells the
// partner when the user types, and runs the file and image actions of the bubbles.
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
    ChatCallEntry *callEntry() const { return m_callEntry; }
    bool isCallStarting() const { return m_flags.isCalling; }

    // Whether a message is the current user's own.
    bool isCurrentUser(const api::ChatMessage &message) const;
    bool isCurrentUserId(qint64 userId) const;
    // The other user of the conversation; none while it cannot be told.
    std::optional<qint64> conversationReceiver() const;

    // The input bar's flags.
    void setInputFlags(ChatMessageInputBarFlags flags);
    bool isSending() const { return m_flags.isSending; }
    bool isUploading() const { return m_flags.isUploading; }
    bool isEditing() const { return m_flags.isEditing; }
    std::optional<qint64> editingMessageId() const { return m_editingMessageId; }
    const std::optional<SmartSupportNotice> &smartSupportNotice() const { return m_smartSupportNotice; }
    SmartSupportNoticeBanner *smartSupportBanner() const { return m_banner; }
    core::TypingDebouncer *typingDebouncer() const { return m_typingDebouncer; }
    bool isSmartSupportSession(qint64 receiverId) const;

    QCoro::Task<> initChat();
    QCoro::Task<> loadMoreMessages();
    QCoro::Task<> refresh();

    // A message that arrived live (or was sent here): added once, at the newest end.
    void handleNewMessageEvent(const api::Json &event);
    void handleMessageReadEvent(const api::Json &event);
    void handleTypingEvent(const api::Json &event, bool started);

    // A send the user asked for: the send button, Return, or the retry of the notice of an unsent text.
    void startSending();
    QCoro::Task<> sendMessage();
    QCoro::Task<> uploadImage();
    void startEditingMessage(const api::ChatMessage &message);
    QCoro::Task<> saveEditedMessage();
    void cancelEditingMessage();
    QCoro::Task<> deleteMessage(api::ChatMessage message);
    void onTextChanged();

Q_SIGNALS:
    void startCallRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<bool> checkConnectionBeforeSend(bool image);
    QCoro::Task<std::optional<api::MessageSendResponseDTO>> sendMessageWithRetry(api::ChatMessageDTO message);
    // The steps text and pictures share once the content is known.
    QCoro::Task<> sendContent(qint64 receiver, QString content, bool image);
    void setSmartSupportNotice(std::optional<SmartSupportNotice> notice);
    ChatFileActionContext fileActions();
    void setSending(bool sending);
    void setUploading(bool uploading);
    core::SseConnectionDetector *detector();
    core::SseConnectionManager *connectionManager();

    QCoro::Task<> open();
    QCoro::Task<> correctPartner(quint64 generation);
    QCoro::Task<> markSessionAsRead();
    void syncSessionUnreadCount();
    // The conversation on screen is the open one, however it was opened.
    QString openSessionId() const;
    void registerOpenSession();
    // What arrives in the open conversation is read: one read mark at a time, then the count from the list.
    QCoro::Task<> readArrivedMessages();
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
    QPointer<core::AppToastWidget> m_unsentNotice; // the notice of the text left unsent, while it shows
    std::optional<qint64> m_editingMessageId;
    std::optional<SmartSupportNotice> m_smartSupportNotice;
    bool m_readingArrived = false;
    bool m_readArrivedAgain = false;
    core::TypingDebouncer *m_typingDebouncer = nullptr;
    std::unique_ptr<core::SseConnectionDetector> m_ownDetector;
    std::unique_ptr<core::SseConnectionManager> m_ownConnectionManager;

    QVBoxLayout *m_column = nullptr;
    ChatMessageList *m_list = nullptr;
    TypingIndicatorBar *m_typing = nullptr;
    QuickMessageBar *m_quick = nullptr;
    SmartSupportNoticeBanner *m_banner = nullptr;
    ChatMessageInputBar *m_input = nullptr;
    ChatCallEntry *m_callEntry = nullptr;

    core::EventSubscription m_newMessages;
    core::EventSubscription m_reads;
    core::EventSubscription m_typingStarts;
    core::EventSubscription m_typingStops;
    core::CoroutineScope m_open;    // the opening, refreshes and older pages: a newer opening drops the rest
    core::CoroutineScope m_actions; // the menus, sends, edits and deletes
    core::RetryKey m_sendKey;       // a send again of a message whose answer was lost is that same message
};

} // namespace porlu::features::chat
