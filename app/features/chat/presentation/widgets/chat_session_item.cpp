/*
 * Draws one conversation row of the chat list and runs its pin, clear and delete actions. The
 * row's rules turn a session into preview, time and avatar, the constructor lays them out, and
 * later unread events restyle the row through setUnreadCount. A tap opens the chat, while a long
 * press or a context menu event launches the menu coroutine. Menu actions work on a
 * ChatSessionAction copied from the row, so they can outlast it: they call the API, then the
 * update callback, then report on the host if it still exists. The unread badge and the loading
 * placeholder row are drawn here too.
 */
#include "features/chat/presentation/widgets/chat_session_item.h"

#include "core/async/attempt.h"
#include "core/async/coroutine_scope.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "features/chat/domain/chat_message_kind.h"

#include "porlu/api/api/chat_api.h"
#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleHints>
#include <QVBoxLayout>

#include <array>

namespace porlu::features::chat {

namespace {

// Words of known image, photo-sharing, avatar and object-storage hosts: an avatar on such a host is a picture
// even when its address names no extension.
const std::array<QStringView, 8> kImageHostWords = {u"imgur",    u"cloudinary", u"unsplash",          u"flickr",
                                                    u"gravatar", u"amazonaws",  u"googleusercontent", u"objectstorage"};
// Searched for anywhere in the lower-cased address, so "photo.PNG?w=80" matches although the
// address does not end in the extension.
const std::array<QStringView, 6> kAvatarExtensions = {u".jpg", u".jpeg", u".png", u".gif", u".webp", u".svg"};

// The choice passes through the sheet as an int and comes back in a QVariant. Numbering starts at
// 1, so the 0 that QVariant::toInt gives for a value that is no number matches no entry.
enum class SessionMenuEntry {
    pin = 1,
    clear,
    remove,
};

core::Logger &sessionItemLog()
{
    return core::LoggerConfig::getLogger(u"ChatSessionItem"_qs);
}

// The host is a QPointer because the widget can be destroyed while a request runs. A null host
// drops the toast and says nothing about the action, which has already succeeded.
void showSessionActionSuccess(const QPointer<QWidget> &host, const QString &text)
{
    if (host)
        core::AppToast::success(host, text);
}

// The strings, the host pointer and the callback are taken by value, as the coroutine frame must
// own them once the caller has returned. The api and scope pointers are raw, so what they point to
// must live until the request has ended.
QCoro::Task<> toggleChatSessionPin(api::ChatApi *api, core::CoroutineScope *scope, QPointer<QWidget> host,
                                   QString sessionId, std::function<void()> onUpdated)
{
    auto answer = co_await scope->guard(core::attempt(api->toggleSessionPin(sessionId)));
    if (!answer) {
        // Logged before the host is checked, so a failure leaves a trace even when there is no
        // widget left to show it on.
        sessionItemLog().severe(u"Failed to toggle session pin: "_qs + answer.describeForLog());
        if (host)
            core::ErrorDisplayHelper::showError(host, answer.failure(), u"Failed to update pinned chat"_qs);
        co_return;
    }
    // An answer without a session: nothing to tell.
    if (!*answer)
        co_return;
    // The toast follows the state the server answered with, not the one the menu showed, which may
    // be out of date by now.
    const bool pinned = (*answer)->pinned;
    if (onUpdated)
        onUpdated();
    // The callback may have rebuilt the list and destroyed the host, so the helper tests the
    // pointer once more.
    showSessionActionSuccess(host, pinned ? u"Chat pinned"_qs : u"Chat unpinned"_qs);
}

// Takes the same course as the pin toggle, except that any successful answer counts, since its
// content is not looked at. On failure onUpdated is not called and the list stays as it was.
QCoro::Task<> clearChatSession(api::ChatApi *api, core::CoroutineScope *scope, QPointer<QWidget> host,
                               QString sessionId, std::function<void()> onUpdated)
{
    auto answer = co_await scope->guard(core::attempt(api->clearSession(sessionId)));
    if (!answer) {
        sessionItemLog().severe(u"Failed to clear session: "_qs + answer.describeForLog());
        if (host)
            core::ErrorDisplayHelper::showError(host, answer.failure(), u"Failed to clear messages"_qs);
        co_return;
    }
    if (onUpdated)
        onUpdated();
    showSessionActionSuccess(host, u"Messages cleared"_qs);
}

// Nothing here removes the row. The list learns of the deletion through onUpdated, which runs only
// when the request has succeeded.
QCoro::Task<> deleteChatSession(api::ChatApi *api, core::CoroutineScope *scope, QPointer<QWidget> host,
                                QString sessionId, std::function<void()> onUpdated)
{
    auto answer = co_await scope->guard(core::attempt(api->deleteSession(sessionId)));
    if (!answer) {
        sessionItemLog().severe(u"Failed to delete session: "_qs + answer.describeForLog());
        if (host)
            core::ErrorDisplayHelper::showError(host, answer.failure(), u"Failed to delete chat"_qs);
        co_return;
    }
    if (onUpdated)
        onUpdated();
    showSessionActionSuccess(host, u"Chat deleted"_qs);
}

// A filled circle in the primary colour with the name's first character, or nothing in it.
class ChatInitialAvatar : public QWidget
{
public:
    // The letter also serves as the accessible name. It may be empty, and then paintEvent stops
    // after the disc.
    ChatInitialAvatar(QString letter, int size, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_letter(std::move(letter))
    {
        setObjectName(u"chatSessionInitialAvatar"_qs);
        setFixedSize(size, size);
        setAccessibleName(m_letter);
    }
    QString letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto &scheme = core::kitScheme(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.primary);
        painter.drawEllipse(rect());
        if (m_letter.isEmpty())
            return;
        QFont bold = font();
        bold.setBold(true);
        // Two fifths of the height, in whole pixels: a disc of 40 gets a letter of 16, one of 44
        // gets 17.
        bold.setPixelSize(height() * 2 / 5);
        painter.setFont(bold);
        painter.setPen(scheme.onPrimary);
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

// A row's dialog of two buttons; the confirm button in the given colour runs `onConfirm`.
void showChatConfirmation(QWidget *host, const QString &objectName, const QString &title, const QString &text,
                          const QString &confirmText, QColor confirmColour, std::function<void()> onConfirm)
{
    // The dialog outlives this call, so it lives on the heap with the host as its parent.
    // WA_DeleteOnClose frees it after either button instead of leaving it with the host until that
    // is destroyed.
    auto *dialog = new QDialog(host);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    auto *heading = core::makePlainLabel(title, core::UIText::headingSmall(dialog), dialog);
    heading->setObjectName(objectName + u"Title"_qs);
    column->addWidget(heading);
    auto *message = core::makePlainLabel(text, core::UIText::bodyMedium(dialog), dialog);
    message->setObjectName(objectName + u"Message"_qs);
    message->setWordWrap(true);
    // Together with the word wrap this breaks the long warnings into lines instead of widening the
    // dialog.
    message->setMaximumWidth(420);
    column->addWidget(message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = core::makeTextButton(l10n::catalogue().adminCancel(), dialog);
    cancel->setObjectName(objectName + u"Cancel"_qs);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *confirm = core::makeTextButton(confirmText, dialog);
    confirm->setObjectName(objectName + u"Confirm"_qs);
    core::setButtonInk(confirm, confirmColour);
    // The dialog closes before the action starts. WA_DeleteOnClose defers the deletion to the
    // event loop, so this lambda and the onConfirm it holds are still alive for the second call.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, onConfirm = std::move(onConfirm)] {
        dialog->accept();
        onConfirm();
    });
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // open() makes the dialog window modal and returns at once, so the answer arrives through the
    // button signals and not as a return value.
    dialog->open();
}

// Launches the request directly, without the confirmation that clear and delete go through; a
// second toggle reverses it.
void startChatSessionPin(const ChatSessionAction &action)
{
    action.scope->launch(
        toggleChatSessionPin(action.api, action.scope, action.host, action.sessionId, action.onUpdated),
        u"ChatSessionItem.togglePin"_qs);
}

// The dialog needs a living parent, so without a host nothing is asked and nothing is cleared. The
// lambda copies the whole action, because the reference passed in may be gone by the time the user
// confirms.
void confirmChatSessionClear(const ChatSessionAction &action)
{
    if (!action.host)
        return;
    const auto &l = l10n::catalogue();
    showChatConfirmation(action.host, u"chatClearSessionDialog"_qs, l.clearMessages(),
                         u"Are you sure you want to clear all messages in this chat? This action cannot be undone."_qs,
                         l.clear(), action.tertiary, [action] {
                             action.scope->launch(clearChatSession(action.api, action.scope, action.host,
                                                                   action.sessionId, action.onUpdated),
                                                  u"ChatSessionItem.clear"_qs);
                         });
}

// Works like the clear confirmation, with the error colour in place of the tertiary one on the
// confirm button.
void confirmChatSessionDelete(const ChatSessionAction &action)
{
    if (!action.host)
        return;
    const auto &l = l10n::catalogue();
    showChatConfirmation(action.host, u"chatDeleteSessionDialog"_qs, l.deleteChat(),
                         u"Are you sure you want to delete this chat? This will remove the chat and all its messages "
                         u"permanently. This action cannot be undone."_qs,
                         l.delete_(), action.error, [action] {
                             action.scope->launch(deleteChatSession(action.api, action.scope, action.host,
                                                                    action.sessionId, action.onUpdated),
                                                  u"ChatSessionItem.delete"_qs);
                         });
}

// The sheet of pin, clear and delete. It and what follows belong to the page: the row may be rebuilt meanwhile.
QCoro::Task<> runChatSessionMenu(ChatSessionAction action)
{
    // Tested before the panel is created: the panel has no parent until it is handed to the
    // overlay, so returning later without doing that would leak it.
    if (!action.host)
        co_return;
    auto *panel = new QWidget;
    panel->setObjectName(u"chatSessionMenu"_qs);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(0);
    // Icon and text colours are separate because the pin entry can tint its icon while its text
    // keeps the normal colour.
    const auto addEntry = [panel, column](const QString &name, const QString &icon, QColor iconColour,
                                          const QString &text, QColor textColour, SessionMenuEntry entry) {
        auto *button = new QPushButton(core::kitIcon(icon, iconColour, 24), text, panel);
        button->setObjectName(name);
        button->setFlat(true);
        button->setIconSize(QSize(24, 24));
        button->setMinimumHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(u"QPushButton { text-align: left; padding: 0 16px; border: none; color: %1; }"_qs.arg(
            core::cssColor(textColour)));
        // The overlay is looked up at click time, since the panel is only placed in one by
        // BottomSheetOverlay::open further down. finish() hands the entry's number to the
        // coroutine waiting there.
        QObject::connect(button, &QPushButton::clicked, panel, [panel, entry] {
            if (auto *overlay = core::BottomSheetOverlay::of(panel))
                overlay->finish(static_cast<int>(entry));
        });
        column->addWidget(button);
    };
    // Icon, tint and wording follow the pinned state copied when the menu was requested. A pinned
    // chat gets the tertiary tint and the text for unpinning.
    addEntry(u"chatSessionMenuPin"_qs, action.pinned ? u"push_pin"_qs : u"push_pin_outlined"_qs,
             action.pinned ? action.tertiary : action.onSurface, action.pinned ? u"Unpin Chat"_qs : u"Pin Chat"_qs,
             action.onSurface, SessionMenuEntry::pin);
    addEntry(u"chatSessionMenuClear"_qs, u"clear_all"_qs, action.tertiary, l10n::catalogue().clearMessages(),
             action.tertiary, SessionMenuEntry::clear);
    addEntry(u"chatSessionMenuDelete"_qs, u"delete"_qs, action.error, l10n::catalogue().deleteChat(), action.error,
             SessionMenuEntry::remove);
    // A child widget does not paint its own background by default, so without this the Window
    // colour set below would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, action.surface);
    panel->setPalette(palette);

    // The coroutine is suspended here while the sheet is open. It holds its own copy of the
    // action, so the row that asked for the menu may be gone when it resumes.
    const std::optional<QVariant> chosen =
        co_await action.scope->guard(core::BottomSheetOverlay::open(action.host, panel, 0.5));
    // Without a value there is no choice to act on. The host is tested a second time because it
    // can have been destroyed during the wait.
    if (!chosen || !action.host)
        co_return;
    switch (static_cast<SessionMenuEntry>(chosen->toInt())) {
    case SessionMenuEntry::pin: startChatSessionPin(action); break;
    case SessionMenuEntry::clear: confirmChatSessionClear(action); break;
    case SessionMenuEntry::remove: confirmChatSessionDelete(action); break;
    }
}

} // namespace

// --- the row's rules ---

bool ChatSessionItem::isValidImageUrl(const QString &url)
{
    if (url.isEmpty())
        return false;
    if (!url.startsWith(u"http://") && !url.startsWith(u"https://"))
        return false;
    const QString lower = url.toLower();
    for (QStringView extension : kAvatarExtensions) {
        if (lower.contains(extension))
            return true;
    }
    for (QStringView word : kImageHostWords) {
        if (lower.contains(word))
            return true;
    }
    return false;
}

bool ChatSessionItem::isLastMessageFromCurrentUser(const api::ChatSession &session)
{
    // Without a latest message there is no sender to tell, and the preview gets no "me" prefix.
    if (!session.latestMessageId)
        return false;
    if (session.userReadMessageId)
        return *session.latestMessageId > *session.userReadMessageId;
    return session.partnerReadMessageId && *session.partnerReadMessageId == *session.latestMessageId;
}

// Tries the kinds of content in a fixed order: empty, image address, file object, plain text. The
// sender prefix goes in front of all of them except the empty one, which is a notice and not a
// message.
QString ChatSessionItem::getDisplayMessage(const api::ChatSession &session)
{
    const auto &l = l10n::catalogue();
    // A missing content and an empty one are treated alike from here on.
    const QString content = session.latestMessageContent.value_or(QString());
    if (content.isEmpty())
        return l.noMessages();
    const QString prefix = isLastMessageFromCurrentUser(session) ? l.me() + u": "_qs : QString();
    if (looksLikeImageAddress(content))
        return prefix + u"🖼️ "_qs + l.image();
    if (const std::optional<api::Json> file = fileMessageObject(content)) {
        // A file named "a.pdf" previews as "📎 a.pdf". A missing or null name gives the translated
        // word for a file instead.
        const auto name = file->find("fileName");
        if (name == file->end() || name->is_null())
            return prefix + u"📎 "_qs + l.file();
        if (name->is_string())
            return prefix + u"📎 "_qs + api::jsonString(*name);
        // A name that is no text: the content is shown as it stands.
    }
    // The limit applies to the content alone and counts UTF-16 units. Prefix and dots come on top,
    // so the returned text can be longer than kPreviewLimit.
    if (content.size() > kPreviewLimit)
        return prefix + content.left(kPreviewLimit) + u"..."_qs;
    return prefix + content;
}

// Elapsed time is cut down to whole units and the largest unit that reaches one is used: 90
// minutes reads as 1 hour, 47 hours as 1 day. After more than seven whole days a date takes over.
QString ChatSessionItem::formatTime(const api::WireDateTime &time)
{
    const auto &l = l10n::catalogue();
    const api::WireDateTime local = core::DateTimeFormatter::toLocalTime(time);
    const qint64 elapsedMs = core::DateTimeFormatter::now().millisecondsSinceEpoch() - local.millisecondsSinceEpoch();
    // A time ahead of this device's clock, as when two clocks differ slightly, reads as just now
    // and not as a negative count.
    if (elapsedMs < 0)
        return l.chatJustNow();
    const qint64 days = elapsedMs / (24LL * 3600 * 1000);
    const qint64 hours = elapsedMs / (3600LL * 1000);
    const qint64 minutes = elapsedMs / (60LL * 1000);
    // Compares whole days, so 7 days and 23 hours still count as 7 and read as days ago. The date
    // appears from 8 full days on.
    if (days > 7) {
        // The zone is passed explicitly because the calendar day depends on it: close to midnight,
        // another zone would give the neighbouring date.
        const QDate date =
            QDateTime::fromMSecsSinceEpoch(local.millisecondsSinceEpoch(), core::DateTimeFormatter::localTimeZone())
                .date();
        return sessionDateText(date, l.localeName());
    }
    // Counted with the language's plural forms and spacing ("5 minutes ago", "1 hour ago", "5 นาทีที่แล้ว",
    // "5分钟前"): the bare words joined to the digits read "5minutes ago" in English and Thai.
    if (days >= 1)
        return l.chatDaysAgoCount(days);
    if (hours >= 1)
        return l.chatHoursAgoCount(hours);
    // 59 seconds make 0 whole minutes, which would otherwise be shown as a count of zero.
    if (minutes < 1)
        return l.chatJustNow();
    return l.chatMinutesAgoCount(minutes);
}

// Gives day and month without a year. The locale is matched by its beginning, so "zh_Hans" takes
// the Chinese branch, and a language that is neither Chinese nor Thai gets the English form.
QString ChatSessionItem::sessionDateText(const QDate &date, const QString &localeName)
{
    // Chinese writes the month and day with their own words ("1月27日"); English and Thai write a date as
    // their readers do ("Jan 27", "27 ม.ค."), where "1Month27Day" read as neither.
    if (localeName.startsWith(u"zh")) {
        const auto &l = l10n::catalogue();
        // The words joined to the numbers here are not shown in Thai.
        return QString::number(date.month()) + l.chatMonth() + QString::number(date.day()) + l.chatDay();
    }
    // The named locales tie the month names to the app's language; a default QLocale could follow
    // the system's language instead.
    if (localeName.startsWith(u"th"))
        return QLocale(QLocale::Thai, QLocale::Thailand).toString(date, u"d MMM"_qs);
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, u"MMM d"_qs);
}

// --- the row ---

ChatSessionItem::ChatSessionItem(api::ChatSession session, QString displayName, ChatSessionItemServices services,
                                 std::function<void()> onSessionUpdated, QWidget *parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_displayName(std::move(displayName))
    , m_services(services)
    , m_onSessionUpdated(std::move(onSessionUpdated))
{
    // The session id in the object name tells this row apart from the others in the list.
    setObjectName(u"chatSessionItem_"_qs + m_session.id);
    setAccessibleName(titleText());
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    m_avatar = makeAvatar();
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    auto *title = new core::ElidedLabel(titleText(), 1, this);
    title->setObjectName(u"chatSessionTitle"_qs);
    core::applyTextStyle(title, core::themeTextStyle(this, core::TextStyle::titleMedium));
    texts->addWidget(title);
    // No text style is set here, because setUnreadCount chooses it from the unread state before
    // the constructor ends.
    m_preview = new core::ElidedLabel(previewText(), 1, this);
    m_preview->setObjectName(u"chatSessionPreview"_qs);
    texts->addWidget(m_preview);
    row->addLayout(texts, 1);

    auto *trailing = new QVBoxLayout;
    trailing->setContentsMargins(0, 0, 0, 0);
    trailing->setSpacing(4);
    m_time = core::makePlainLabel(timeText(), core::UIText::bodySmall(this), this);
    m_time->setObjectName(u"chatSessionTime"_qs);
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    trailing->addWidget(m_time, 0, Qt::AlignRight);
    m_badge = new ChatUnreadBadge(this);
    trailing->addWidget(m_badge, 0, Qt::AlignRight);
    trailing->addStretch(1);
    row->addLayout(trailing);

    // The platform's press-and-hold interval decides what a long press is. The timer is started by
    // each left press and stopped by the release, so it fires only if the button is held long
    // enough.
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    // The flag is set before the menu is requested, so the release that ends this press is not
    // taken for a tap and does not open the chat too.
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        showSessionContextMenu();
    });

    // The server's count seeds the shared counters; from then on they decide the badge.
    setUnreadCount(static_cast<int>(qMax<qint64>(0, m_session.userUnreadCount)));
    // The shared counters are optional. Without them the badge stays at the count that came with
    // the session.
    if (m_services.unread) {
        // A read count too (0 clears what the counters still held from a live event); the conversation on screen
        // keeps the count its view sets.
        if (!m_services.unread->isUserInSession(m_session.id)) {
            m_services.unread->setListedSessionUnreadCount(
                m_session.id, static_cast<int>(qMax<qint64>(0, m_session.userUnreadCount)), m_session.latestMessageId);
            // With the live messages the server's figure did not hold yet: the count the badge sums.
            if (const int counted = m_services.unread->getSessionUnreadCount(m_session.id); counted != m_unreadCount)
                setUnreadCount(counted);
        }
        // Listening starts after the seeding above, whose result has already been read with
        // getSessionUnreadCount. Later changes arrive in onStateEvent.
        m_unreadEvents =
            m_services.unread->stateStream().listen([this](const api::Json &event) { onStateEvent(event); }, {}, this);
    }
}

ChatSessionItem::~ChatSessionItem() = default;

// The assistant's row ignores the display name it was given and uses a translated title.
QString ChatSessionItem::titleText() const
{
    return isAiAssistant() ? l10n::catalogue().aiAssistant() : m_displayName;
}

QString ChatSessionItem::previewText() const
{
    return getDisplayMessage(m_session);
}

// A session without a latest message time falls back to the time of its last update, so the label
// is filled in either case.
QString ChatSessionItem::timeText() const
{
    return formatTime(m_session.latestMessageTime.value_or(m_session.updatedAt));
}

// Chooses in this order: the robot disc for the assistant, a picture if the partner's address
// passes isValidImageUrl, otherwise the disc with an initial. It reads the session and display
// name, so both must be set before the constructor calls it.
QWidget *ChatSessionItem::makeAvatar()
{
    const auto &scheme = core::kitScheme(this);
    if (isAiAssistant()) {
        auto *robot = new core::IconDisc(u"smart_toy"_qs, kAvatarSize, 22, scheme.secondary, scheme.onSecondary, this);
        robot->setObjectName(u"chatSessionAiAvatar"_qs);
        return robot;
    }
    const std::optional<QString> &url = m_session.partnerAvatar;
    if (url && isValidImageUrl(*url)) {
        auto *picture = new core::AvatarImageWidget(*url, kAvatarSize, this);
        picture->setObjectName(u"chatSessionPictureAvatar"_qs);
        return picture;
    }
    QString letter;
    // Only a missing address yields a letter: "anna" gives "A", an empty name gives "?". An
    // address that is present but not accepted as a picture leaves the disc blank.
    if (!url) {
        letter = m_displayName.isEmpty() ? u"?"_qs : m_displayName.left(1).toUpper();
    }
    return new ChatInitialAvatar(letter, kAvatarSize, this);
}

// Keeps the badge, its visibility and the preview's weight and colour in step. It uses m_badge and
// m_preview, so it can run only after both are created. Negative counts become 0, and 0 hides the
// badge.
void ChatSessionItem::setUnreadCount(int count)
{
    m_unreadCount = qMax(0, count);
    m_badge->setCount(m_unreadCount);
    m_badge->setVisible(m_unreadCount > 0);
    const auto &scheme = core::kitScheme(this);
    core::TextStyleSpec style = core::UIText::bodyMedium(this);
    if (m_unreadCount > 0) {
        style.weight = 500;
        style.colour = scheme.primary;
    } else {
        style.weight = 400;
        style.colour = scheme.onSurfaceVariant;
    }
    core::applyTextStyle(m_preview, style);
    m_preview->update();
    // Counts the calls, including those that leave the number as it was.
    ++m_badgeUpdates;
}

// The stream comes from counters shared between sessions, so the row filters by event name and
// then by its own session id before it touches the badge.
void ChatSessionItem::onStateEvent(const api::Json &event)
{
    // The object test must come first, as value() throws on JSON that is not an object.
    if (!event.is_object() || event.value("event", std::string()) != "sessionUnreadCountChanged")
        return;
    const auto id = event.find("sessionId");
    if (id == event.end() || !id->is_string() || api::jsonString(*id) != m_session.id)
        return;
    // A count that is missing or not an integer is taken as 0, which clears the badge.
    const auto count = event.find("unreadCount");
    setUnreadCount(count != event.end() && count->is_number_integer() ? count->get<int>() : 0);
}

void ChatSessionItem::paintEvent(QPaintEvent *)
{
    // The divider under the row.
    QPainter painter(this);
    // Starts at the left margin of the row's layout and runs to the right edge on the bottom line
    // of pixels.
    painter.setPen(core::kitTheme(this).dividerColor);
    painter.drawLine(16, height() - 1, width(), height() - 1);
}

// Only a left press arms the tap and the long press. Resetting m_longPressed here keeps an earlier
// long press from blocking the next tap.
void ChatSessionItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_longPressed = false;
        m_longPress.start();
    }
    QWidget::mousePressEvent(event);
}

void ChatSessionItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Stopped first, so that a release just before the interval ends cannot open the menu after
    // the chat has been opened.
    m_longPress.stop();
    // A tap is a left press and release on the row with no long press in between. Dragging off the
    // row before letting go cancels it.
    const bool tapped =
        m_pressed && !m_longPressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    if (tapped)
        open();
    QWidget::mouseReleaseEvent(event);
}

// Brings the system's context menu request, such as a right click, to the same menu as a long
// press. Accepting the event keeps it from going on to the parent widget.
void ChatSessionItem::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    showSessionContextMenu();
}

void ChatSessionItem::open()
{
    core::openRoute(m_services.router, core::ChatRoute(m_session.id), u"ChatSessionItem.open"_qs);
}

void ChatSessionItem::showSessionContextMenu()
{
    m_services.actions.launch(runChatSessionMenu(actionContext()), u"ChatSessionItem.menu"_qs);
}

// This and the next two methods start an action without the menu, with the same context and
// through the same functions as its entries.
void ChatSessionItem::toggleSessionPin()
{
    startChatSessionPin(actionContext());
}

void ChatSessionItem::showClearSessionConfirmation()
{
    confirmChatSessionClear(actionContext());
}

void ChatSessionItem::showDeleteSessionConfirmation()
{
    confirmChatSessionDelete(actionContext());
}

// Copies the id, pinned state, callback and colours, so that an action need not come back to the
// row for them. If no host was supplied, or it has been destroyed, the row itself is the host, and
// messages then last only as long as the row does.
ChatSessionAction ChatSessionItem::actionContext()
{
    const auto &scheme = core::kitScheme(this);
    return ChatSessionAction{
        .api = &m_services.api,
        .scope = &m_services.actions,
        .host = m_services.host ? m_services.host : QPointer<QWidget>(this),
        .sessionId = m_session.id,
        .pinned = m_session.pinned,
        .onUpdated = m_onSessionUpdated,
        .tertiary = scheme.tertiary,
        .error = scheme.error,
        .onSurface = scheme.onSurface,
        .surface = scheme.surface,
    };
}

// --- the badge ---

ChatUnreadBadge::ChatUnreadBadge(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"chatSessionBadge"_qs);
    // Set on the widget itself, so that sizeHint measures with the same bold font that paintEvent
    // draws with.
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(11);
    setFont(bold);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChatUnreadBadge::setCount(int count)
{
    if (count == m_count)
        return;
    // Worked out before m_count is overwritten, as it needs both values. Only a change in the
    // number of digits asks the layout for a new size: 9 to 10 does, 10 to 11 needs just a
    // repaint.
    const bool wider = QString::number(count).size() != QString::number(m_count).size();
    m_count = count;
    setAccessibleName(text());
    if (wider)
        updateGeometry();
    update();
}

QSize ChatUnreadBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Adds 12 pixels to the text width but never goes below the height of 20. Text 6 wide gives
    // 18, raised to 20; text 14 wide gives 26.
    return QSize(qMax(20, metrics.horizontalAdvance(text()) + 12), 20);
}

void ChatUnreadBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &scheme = core::kitScheme(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scheme.error);
    // The radius is half the height of 20, so the narrowest badge is a circle and a wider one has
    // fully round ends.
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    painter.setPen(scheme.onError);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// --- the placeholder row ---

ChatSessionSkeletonRow::ChatSessionSkeletonRow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"chatSessionSkeletonRow"_qs);
    auto *row = new QHBoxLayout(this);
    // The same margins and spacing as in ChatSessionItem, so that loaded rows line up with the
    // placeholders they follow.
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(new core::SkeletonLoading(40, 40, 20), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto *title = new QHBoxLayout;
    // The right margin makes the title bar 96 pixels shorter than the preview bar below it, as
    // both are otherwise given the same width.
    title->setContentsMargins(0, 0, 96, 0);
    title->addWidget(new core::SkeletonLoading(core::kInfinite, 16, 6));
    texts->addLayout(title);
    texts->addWidget(new core::SkeletonLoading(core::kInfinite, 14, 6));
    row->addLayout(texts, 1);
    auto *trailing = new QVBoxLayout;
    trailing->setSpacing(4);
    // The two small bars stand where a real row has its time and its unread badge.
    trailing->addWidget(new core::SkeletonLoading(44, 12, 6), 0, Qt::AlignRight);
    trailing->addWidget(new core::SkeletonLoading(22, 18, 9), 0, Qt::AlignRight);
    row->addLayout(trailing);
}

} // namespace porlu::features::chat

#include "moc_chat_session_item.cpp"
