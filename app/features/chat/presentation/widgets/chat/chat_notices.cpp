/*
 * Builds what a conversation shows on top of itself: the menu sheet of a message, the question
 * before a delete, and the toast for an incoming message with its sender and text. The sheet runs
 * as a coroutine in the caller's scope and answers through callbacks, while the dialog is opened
 * without waiting and answers from its confirm button. No state is kept here between calls. What
 * links one toast to the next is a dynamic property on the toast widget holding the session id,
 * which a later message reads to see whether its conversation already has a notice up.
 */
#include "features/chat/presentation/widgets/chat/chat_notices.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"
#include "features/chat/domain/chat_message_kind.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::chat {

namespace {

// Which conversation the notice on screen belongs to.
constexpr const char *kChatNoticeSessionProperty = "porluChatNoticeSession";

// The chosen entry leaves the sheet as an int through the overlay's finish and is cast back in
// runChatMessageMenu, so both ends must use this enum.
enum class ChatMessageMenuEntry {
    edit,
    remove
};

// The context is a QPointer because the widget the sheet was opened for may be destroyed while the
// sheet waits. Both callbacks are taken by value, which puts them in the coroutine's frame and
// keeps them alive across that wait.
QCoro::Task<> runChatMessageMenu(QPointer<QWidget> context, core::CoroutineScope *scope, std::function<void()> onDelete,
                                 std::function<void()> onEdit)
{
    const auto &scheme = core::kitScheme(context);
    auto *panel = new QWidget;
    panel->setObjectName(u"chatMessageMenu"_qs);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(0);
    const auto addEntry = [panel, column](const QString &name, const QString &icon, QColor colour, const QString &text,
                                          ChatMessageMenuEntry entry) {
        auto *button = new QPushButton(core::kitIcon(icon, colour, 24), text, panel);
        button->setObjectName(name);
        button->setFlat(true);
        button->setIconSize(QSize(24, 24));
        button->setMinimumHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(u"QPushButton { text-align: left; padding: 0 16px; border: none; color: %1; }"_qs.arg(
            core::cssColor(colour)));
        // The overlay is looked up at the click, not here, because the panel is handed to it only
        // once the entries are built. With no overlay around the panel the click does nothing.
        QObject::connect(button, &QPushButton::clicked, panel, [panel, entry] {
            if (auto *overlay = core::BottomSheetOverlay::of(panel))
                overlay->finish(static_cast<int>(entry));
        });
        column->addWidget(button);
    };
    addEntry(u"chatMessageMenuEdit"_qs, u"edit"_qs, scheme.onSurface, l10n::catalogue().editMessage(),
             ChatMessageMenuEntry::edit);
    addEntry(u"chatMessageMenuDelete"_qs, u"delete"_qs, scheme.error, u"Delete Message"_qs,
             ChatMessageMenuEntry::remove);
    // A plain QWidget does not fill its own background by default; this makes it paint the Window
    // colour, which is set to the surface colour just below.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, scheme.surface);
    panel->setPalette(palette);
    // An empty result means no entry was picked. The context is tested again after the wait, and
    // if it has gone neither callback runs.
    const std::optional<QVariant> chosen = co_await scope->guard(core::BottomSheetOverlay::open(context, panel, 0.5));
    if (!chosen || !context)
        co_return;
    // The sheet has closed by now.
    if (static_cast<ChatMessageMenuEntry>(chosen->toInt()) == ChatMessageMenuEntry::edit) {
        if (onEdit)
            onEdit();
    } else if (onDelete) {
        onDelete();
    }
}

} // namespace

// The scope is passed twice over: it launches the coroutine, and its address goes in so that the
// wait for the sheet is guarded by the same scope. A message of someone else, or a null context,
// opens nothing and calls neither callback.
void showChatMessageContextMenu(QWidget *context, core::CoroutineScope &scope, bool isOwnMessage,
                                std::function<void()> onDelete, std::function<void()> onEdit)
{
    if (!isOwnMessage || !context)
        return;
    scope.launch(runChatMessageMenu(context, &scope, std::move(onDelete), std::move(onEdit)),
                 u"ChatView.messageMenu"_qs);
}

// open() shows the dialog modal to its window and returns at once, so this function ends before
// the user has answered. Cancelling just rejects the dialog; the caller is not told.
void showChatDeleteMessageConfirmation(QWidget *context, std::function<void()> onConfirm)
{
    if (!context)
        return;
    const auto &l = l10n::catalogue();
    const auto &scheme = core::kitScheme(context);
    auto *dialog = new QDialog(context);
    dialog->setObjectName(u"chatDeleteMessageDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l.deleteMessage());
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(core::makePlainLabel(l.deleteMessage(), core::UIText::headingSmall(dialog), dialog));
    auto *message =
        core::makePlainLabel(u"Are you sure you want to delete this message? This action cannot be undone."_qs,
                             core::UIText::bodyMedium(dialog), dialog);
    message->setWordWrap(true);
    message->setMaximumWidth(420);
    column->addWidget(message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = core::makeTextButton(l.adminCancel(), dialog);
    cancel->setObjectName(u"chatDeleteMessageCancel"_qs);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *confirm = core::makeTextButton(l.delete_(), dialog);
    confirm->setObjectName(u"chatDeleteMessageConfirm"_qs);
    core::setButtonInk(confirm, scheme.error);
    // The callback is moved into the handler, which lives as long as the connection. Accepting
    // first closes the dialog, and deletion on close is deferred to the event loop, so the
    // captured callback can still be called on the next lines.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, onConfirm = std::move(onConfirm)] {
        dialog->accept();
        if (onConfirm)
            onConfirm();
    });
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    dialog->open();
}

// The name is trimmed before it is compared, so a partner name of "user1 " with a current username
// of "user1" counts as the user's own and falls through to the general wording. An absent or blank
// name does the same.
QString chatNoticeSender(const api::ChatSession &session, bool isNewChat)
{
    const auto &l = l10n::catalogue();
    // A name the server gave from the other side's point of view is the user's own: not the sender's.
    const QString name = session.partnerName.value_or(QString()).trimmed();
    const bool own = session.currentUser && session.currentUser->username == name;
    if (!name.isEmpty() && !own)
        return name;
    return isNewChat ? l.chatPartner() : l.unknownUser();
}

// The length is counted in QString units: a line of exactly 50 stays whole, one of 51 becomes its
// first 50 plus three dots, 53 in all.
QString chatNoticeText(const api::ChatMessage &message)
{
    const QString text = displayContent(message);
    return text.size() > 50 ? text.left(50) + u"..."_qs : text;
}

void showChatMessageSnackBar(const api::ChatSession &session, QWidget *context, bool isNewChat, core::Logger &log,
                             const api::ChatMessage &message, std::function<void()> onView,
                             core::ChatUnreadStateManager *unreadStateManager)
{
    // Used for the log line below; whether to stay silent is decided by isUserInSession. Without a
    // manager no session counts as open, so the notice may appear.
    const QString open =
        unreadStateManager ? unreadStateManager->currentActiveSession().value_or(QString()) : QString();
    log.info(u"🔔 [CHAT_VIEW] Notification check - message session: "_qs + message.sessionId + u", current session: "_qs
             + open);
    if (unreadStateManager && unreadStateManager->isUserInSession(message.sessionId)) {
        log.info(u"🔔 [CHAT_VIEW] User is in chat session "_qs + message.sessionId + u", skipping notification"_qs);
        return;
    }
    if (!context)
        return;
    // One notice per conversation at a time: a burst of messages must not keep covering the input bar. The one
    // shown leads to the newest message all the same.
    if (core::AppToastWidget *shown = core::AppToast::current(context);
        shown && !shown->isLeaving() && shown->property(kChatNoticeSessionProperty).toString() == message.sessionId) {
        log.info(u"🔔 [CHAT_VIEW] A notice of session "_qs + message.sessionId + u" is shown already"_qs);
        return;
    }
    const auto &l = l10n::catalogue();
    const QString name = chatNoticeSender(session, isNewChat);
    core::ToastAction view{l.view(), std::move(onView)};
    core::AppToast::info(context, u"💬 "_qs + name + u"\n"_qs + chatNoticeText(message), std::move(view));
    // The new toast is fetched again to receive its session tag. Without the tag the check above
    // would not recognise it, and the next message of the conversation would raise another notice.
    if (core::AppToastWidget *shown = core::AppToast::current(context))
        shown->setProperty(kChatNoticeSessionProperty, message.sessionId);
    log.info(u"Message notification shown for message "_qs + QString::number(message.id));
}

// Writes its log lines and finishes without waiting for anything. sendMessage awaits the answer
// and stops on false, so a text that reaches this point is not sent.
QCoro::Task<bool> showChatPushPermissionDialog(core::Logger &log)
{
    log.info(u"🔔 [CHAT_VIEW] 顯示推送權限檢查對話框"_qs);
    log.info(u"🔍 [CHAT_VIEW] 檢查瀏覽器支援狀態..."_qs);
    log.info(u"🔍 [CHAT_VIEW] 瀏覽器支援狀態: false"_qs);
    log.warning(u"❌ [CHAT_VIEW] 瀏覽器不支援推送通知"_qs);
    co_return false;
}

} // namespace porlu::features::chat
