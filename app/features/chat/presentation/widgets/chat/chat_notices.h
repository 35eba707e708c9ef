#pragma once

#include "porlu/api/model/chat_message.h"
#include "porlu/api/model/chat_session.h"

#include <QCoroTask>

#include <QString>

#include <functional>

class QWidget;

namespace porlu::core {
class ChatUnreadStateManager;
class CoroutineScope;
class Logger;
} // namespace porlu::core

namespace porlu::features::chat {

// The sheet of an own message: edit or delete; nothing for another user's message. It belongs to `scope`.
void showChatMessageContextMenu(QWidget *context, core::CoroutineScope &scope, bool isOwnMessage,
                                std::function<void()> onDelete, std::function<void()> onEdit);

// Asks before a message is deleted; `onConfirm` runs after the dialog has closed.
void showChatDeleteMessageConfirmation(QWidget *context, std::function<void()> onConfirm);

// Who the incoming-message notice names: the partner by name, else "The other user" in a conversation opened
// for a user, else "Unknown user".
QString chatNoticeSender(const api::ChatSession &session, bool isNewChat);

// The text of the incoming-message notice: the preview line, cut at 50 characters.
QString chatNoticeText(const api::ChatMessage &message);

// The notice of a message from the partner, unless the manager holds its session as the open one or a notice of
// that conversation is on screen. `onView` scrolls the list to the newest message.
void showChatMessageSnackBar(const api::ChatSession &session, QWidget *context, bool isNewChat, core::Logger &log,
                             const api::ChatMessage &message, std::function<void()> onView,
                             core::ChatUnreadStateManager *unreadStateManager);

// Push notifications are not supported on the desktop: always false, no dialog.
QCoro::Task<bool> showChatPushPermissionDialog(core::Logger &log);

} // namespace porlu::features::chat
