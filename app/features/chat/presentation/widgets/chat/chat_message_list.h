#pragma once

#include "core/ui_kit/refreshable_list.h"
#include "features/chat/domain/chat_message_kind.h"

#include "porlu/api/json.h"
#include "porlu/api/model/chat_message.h"
#include "porlu/api/model/chat_session.h"

#include <QCoroTask>

#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::core {
class AvatarProvider;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::chat {

// The cached user record of the preference store, read once and kept until a sign-out; the own avatars
// follow it.
class ChatCurrentUserInfo : public QObject
{
    Q_OBJECT

public:
    static ChatCurrentUserInfo &instance();

    // Starts the first read (once); a failure reads as none.
    void ensureLoaded(core::UserPreferences &preferences);
    bool isLoaded() const { return m_loaded; }
    const std::optional<api::Json> &value() const { return m_value; }
    void reset();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> read(core::UserPreferences *preferences);
    bool m_loaded = false;
    bool m_started = false;
    quint64 m_generation = 0;
    std::optional<api::Json> m_value;
};

struct ChatMessageListHandlers {
    std::function<bool(const api::ChatMessage &)> isCurrentUser;
    std::function<QCoro::Task<>(bool refresh)> onLoadMessages;
    std::function<void(const api::ChatMessage &, QWidget *bubble)> onMessageLongPress;
    std::function<void(const FileMessageData &)> onFilePreview;
    std::function<void(const QString &)> onImageTap;
    std::function<void(const FileMessageData &)> onFileOptions;
    std::function<void(const QString &)> onImageOptions;
    std::function<void(const FileMessageData &)> onFileDownload;
};

struct ChatMessageListServices {
    core::UserPreferences *preferences = nullptr; // null: no cached record
    core::AvatarProvider *avatars = nullptr;      // null: no provider's address
};

// The conversation's bubbles, newest at the bottom, on a reversed RefreshableList: only rows near the viewport
// exist. It keeps no state but what it is given.
class ChatMessageList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kAvatarRadius = 16;
    static constexpr int kImageMaxHeight = 300;

    ChatMessageList(ChatMessageListHandlers handlers, ChatMessageListServices services, QWidget *parent = nullptr);

    // The view's state; call after every change of it.
    void setState(QList<api::ChatMessage> messages, bool isLoading, bool hasMore, const api::ChatSession &session);
    // A message newer than all shown: its row is added, the others stay as they are.
    void prependMessage(api::ChatMessage message);
    core::RefreshableList<api::ChatMessage> *list() const { return m_list; }
    // Scrolls to the newest message.
    void scrollToNewest();

    // "MM/dd HH:mm" in local time.
    static QString timeText(const api::WireDateTime &createdAt);
    static bool isReadByPartner(const api::ChatMessage &message, const api::ChatSession &session);
    // The own avatar's address and name, by the rules of the own avatar.
    struct OwnAvatar {
        QString url;
        QString name;
    };
    OwnAvatar ownAvatar() const;

private:
    QWidget *buildRow(const api::ChatMessage &message);
    QWidget *buildBubbleContent(const api::ChatMessage &message, bool own, QWidget *parent);
    // The whole of a long message, in a window of its own.
    void openWholeMessage(const QString &text);
    QWidget *buildPartnerAvatar(QWidget *parent) const;
    QWidget *buildOwnAvatar(QWidget *parent) const;

    ChatMessageListHandlers m_handlers;
    ChatMessageListServices m_services;
    api::ChatSession m_session;
    core::RefreshableList<api::ChatMessage> *m_list = nullptr;
};

} // namespace porlu::features::chat
