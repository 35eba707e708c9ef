/*
 * Runs one conversation: it opens the session, keeps its messages newest first, follows live
 * events, and sends, edits, deletes and uploads. The session, message list and paging fields are
 * the shared state, and render pushes them to the widgets. Two scopes carry the coroutines: m_open
 * holds openings, paging and read marks and is restarted by each opening, so an older one stops at
 * its next wait; m_actions holds what the user starts, which a refresh does not interrupt. An
 * opening fills the list first, then marks it read, sets the unread count and subscribes to
 * events.
 */
#include "features/chat/presentation/widgets/chat/chat_view.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/async/next_turn.h"
#include "core/services/file_upload_service.h"
#include "core/services/sse/chat_sse_service.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "features/chat/domain/chat_message_kind.h"
#include "features/chat/domain/chat_partner_lookup.h"
#include "features/chat/domain/chat_session_service.h"
#include "features/chat/presentation/widgets/chat/chat_call_entry.h"
#include "features/chat/presentation/widgets/chat/chat_file_actions.h"
#include "features/chat/presentation/widgets/chat/chat_message_list.h"
#include "features/chat/presentation/widgets/chat/chat_notices.h"
#include "features/chat/presentation/widgets/chat/quick_message_bar.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api/chat_api.h"
#include "porlu/api/json.h"
#include "porlu/api/messaging_support.h"
#include "porlu/api/model/chat_message_query_param.h"
#include "porlu/api/model/chat_message_update_dto.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::chat {

namespace {

// A step of the opening that cannot go on; its text is shown after the failed-load message.
class ChatOpeningFailed : public std::runtime_error
{
public:
    explicit ChatOpeningFailed(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// Pages count from 0. The size asked for is the one the answers are measured against later, when a
// full page is taken to mean that older messages may follow.
api::ChatMessageQueryParam chatPageQuery(const QString &sessionId, int page)
{
    api::ChatMessageQueryParam query;
    query.page = page;
    query.size = ChatView::kPageSize;
    query.sessionId = sessionId;
    return query;
}

// The typing calls outlive the view: the factory's service stays until the program resets it. A failure ends where
// the notice was sent (the typing debouncer sends it in the background).
QCoro::Task<> chatSendTyping(core::ChatSseService *sse, qint64 receiverId, bool start)
{
    if (start)
        co_await sse->startTyping(receiverId);
    else
        co_await sse->stopTyping(receiverId);
}

// The short time is for passing news such as a restored connection or a sent image, the middle one
// for warnings and errors, the long one for a finished edit or delete.
constexpr int kChatNoticeShortMs = 2000;
constexpr int kChatNoticeMs = 3000;
constexpr int kChatNoticeLongMs = 4000;

// The snack bars of the conversation: a warning for a connection problem being handled or a refused action, an
// error for a failure, a success, and information for the rest.
void chatOrangeNotice(QWidget *view, const QString &text, int ms = kChatNoticeMs)
{
    core::AppToast::show(view, text, core::ToastKind::warning, ms);
}
void chatRedNotice(QWidget *view, const QString &text)
{
    core::AppToast::show(view, text, core::ToastKind::error, kChatNoticeMs);
}
void chatGreenNotice(QWidget *view, const QString &text, int ms)
{
    core::AppToast::show(view, text, core::ToastKind::success, ms);
}
void chatPlainNotice(QWidget *view, const QString &text, std::optional<core::ToastAction> action = std::nullopt)
{
    core::AppToast::info(view, text, std::move(action));
}

// The JSON part of an error's text: from its first "{" to the last "}" of that line.
std::optional<api::Json> chatJsonPartOf(const LogText &text)
{
    // The match is greedy, so nested objects stay whole: from the text failed {"a":{"b":1}} again
    // it takes {"a":{"b":1}}. It cannot cross a line break, and being static the pattern is built
    // once.
    static const QRegularExpression part(u"\\{[^\\n\\r]*\\}"_qs);
    const QRegularExpressionMatch match = text.match(part);
    if (!match.hasMatch())
        return std::nullopt;
    return api::parseJson(match.captured(0).toStdString());
}

// An answer without a session or without messages reads as an empty page, which the paging then
// treats as the last one.
QList<api::ChatMessage> chatPageOf(const std::optional<api::ChatSession> &answer)
{
    return answer && answer->messages ? answer->messages->content : QList<api::ChatMessage>();
}

} // namespace

// The widgets are built before the first render and the opening, since both write to them. The
// opening is launched last and goes on after the constructor has returned, so the view is first
// shown with what the options alone provide.
ChatView::ChatView(ChatViewServices services, ChatViewOptions options, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_options(std::move(options))
    , m_log(core::LoggerConfig::getLogger(u"ChatView"_qs))
{
    setObjectName(u"chatView"_qs);
    // This view's own chat event service; earlier ones stay alive under it.
    core::ChatSseServiceFactory::initialize(m_services.api);
    m_sse = &core::ChatSseServiceFactory::instance();
    // A conversation known by id is registered before it has loaded, so that its messages already
    // count as being on screen. One opened for a user has no id yet and is registered by open once
    // the session arrives.
    if (m_options.sessionId && m_services.unread)
        m_services.unread->setCurrentActiveSession(m_options.sessionId);
    if (m_services.unread && !m_services.unread->isInitialized())
        core::sendInBackground(m_services.unread->forceInitialize(), u"Unread counts refresh"_qs);
    // A session handed in lets the view tell own messages from the partner's before the server has
    // answered.
    if (m_options.initialSession) {
        m_session = m_options.initialSession;
        if (m_session->currentUser)
            m_currentUserId = m_session->currentUser->id;
    }

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    ChatMessageListHandlers handlers;
    handlers.isCurrentUser = [this](const api::ChatMessage &message) { return isCurrentUser(message); };
    // One list callback serves both ends: a refresh reopens the conversation from page 0, anything
    // else asks for the next older page.
    handlers.onLoadMessages = [this](bool refreshing) { return refreshing ? refresh() : loadMoreMessages(); };
    handlers.onMessageLongPress = [this](const api::ChatMessage &message, QWidget *bubble) {
        openMessageMenu(message, bubble);
    };
    handlers.onImageTap = [this](const QString &url) { chatPreviewImage(this, url); };
    handlers.onImageOptions = [this](const QString &url) { chatShowImageOptions(fileActions(), url); };
    handlers.onFilePreview = [this](const FileMessageData &file) { chatPreviewFile(fileActions(), file); };
    handlers.onFileOptions = [this](const FileMessageData &file) { chatShowFileOptions(fileActions(), file); };
    handlers.onFileDownload = [this](const FileMessageData &file) { chatDownloadFile(this, file); };
    m_list = new ChatMessageList(
        std::move(handlers),
        ChatMessageListServices{.preferences = m_services.preferences, .avatars = m_services.avatars}, this);
    // The stretch gives the list all height left over; the typing bar and the banner take none
    // while hidden.
    m_column->addWidget(m_list, 1);
    m_typing = new TypingIndicatorBar(this);
    m_typing->hide();
    m_column->addWidget(m_typing);
    m_banner = new SmartSupportNoticeBanner(this);
    m_banner->hide();
    m_column->addWidget(m_banner);
    m_input = new ChatMessageInputBar(
        ChatMessageInputBarHandlers{
            .onSend = [this] { startSending(); },
            .onPickImage = [this] { m_actions.launch(uploadImage(), u"ChatView.uploadImage"_qs); },
            .onStartCall =
                [this] {
                    Q_EMIT startCallRequested();
                    m_callEntry->startAudioCall();
                },
            .onTextChanged = [this] { onTextChanged(); },
            .onCancelEdit = [this] { cancelEditingMessage(); },
            .onSaveEdit = [this] { m_actions.launch(saveEditedMessage(), u"ChatView.saveEditedMessage"_qs); },
        },
        this);
    m_column->addWidget(m_input);
    // The session and receiver are passed as functions because both can change after this point as
    // the opening proceeds. The spelled-out return type makes the first hand back a reference to
    // the member; a plain lambda would return a copy.
    m_callEntry = new ChatCallEntry(
        ChatCallEntryLinks{.callManager = m_services.callManager,
                           .router = m_services.router,
                           .clock = m_services.clock,
                           .session = [this]() -> const std::optional<api::ChatSession> & { return m_session; },
                           .receiver = [this] { return conversationReceiver(); },
                           .setCallStarting =
                               [this](bool starting) {
                                   m_flags.isCalling = starting;
                                   m_input->setFlags(m_flags);
                               }},
        this);
    // The typing lambdas capture this local pointer, not the view, so a typing call still running
    // when the view closes does not reach into it.
    core::ChatSseService *sse = m_sse;
    m_typingDebouncer = new core::TypingDebouncer(
        1500, [sse](qint64 receiver) { return chatSendTyping(sse, receiver, true); },
        [sse](qint64 receiver) { return chatSendTyping(sse, receiver, false); },
        [log = &m_log](const LogText &line) { log->fine(line); },
        m_services.clock ? *m_services.clock : core::KitClock::system(), this);
    render();
    // A session handed in is enough to prepare calls now; otherwise open does it once the session
    // has been loaded.
    if (m_options.initialSession)
        m_callEntry->prepare();
    m_open.launch(initChat(), u"ChatView.initChat"_qs);
}

// Ends the live listeners, whose handlers use this view, and then decides whether a last read mark
// is due. None is sent without a session, for the assistant's local conversation, for an empty
// list, or when the newest message is the user's own.
ChatView::~ChatView()
{
    // A view that opened meanwhile (another conversation of the same page) keeps its registration.
    if (m_services.unread && m_services.unread->currentActiveSession() == openSessionId())
        m_services.unread->setCurrentActiveSession(std::nullopt);
    m_newMessages.cancel();
    m_reads.cancel();
    m_typingStarts.cancel();
    m_typingStops.cancel();
    // No typing stop from here: the service sends it by itself shortly.
    m_typingDebouncer->dispose();
    // The read mark of closing outlives the view: it goes through the process's service, decided now.
    if (!m_session || m_session->id.startsWith(u"0_") || m_messages.isEmpty() || isCurrentUser(m_messages.first()))
        return;
    // The largest id is searched for and not taken from the front: with ids 41, 44 and 43 the mark
    // is 44. If the session is already read up to 44, nothing is sent.
    qint64 highest = 0;
    for (const api::ChatMessage &message : std::as_const(m_messages))
        highest = qMax(highest, message.id);
    if (m_session->userReadMessageId.value_or(0) >= highest)
        return;
    // The factory's services live until the program resets them, so the mark outlives the view that sent it.
    core::sendInBackground(m_sse->markSessionRead(m_session->id, highest), u"Read mark on close"_qs);
    // Everything shown is read now: the badges must not keep what arrived while the view was open.
    if (m_services.unread)
        m_services.unread->setSessionUnreadCount(m_session->id, 0);
}

// For a conversation opened for a user the id comes from the loaded session and is empty until
// then; otherwise it is the id from the options, even before anything has loaded. Live messages
// and the open-session registration are matched against this value.
QString ChatView::openSessionId() const
{
    return m_options.isNewChat ? (m_session ? m_session->id : QString()) : m_options.sessionId.value_or(QString());
}

void ChatView::registerOpenSession()
{
    // An empty id is skipped so that a conversation still being created does not replace another's
    // registration with nothing. An id already registered is not set again.
    const QString id = openSessionId();
    if (m_services.unread && !id.isEmpty() && m_services.unread->currentActiveSession() != id)
        m_services.unread->setCurrentActiveSession(id);
}

void ChatView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown again after a page over it closed, whose own conversation was the open one until then.
    registerOpenSession();
}

// Before the session names its current user, a conversation opened for a user goes by elimination:
// with receiver 7, sender 7 is the partner and any other sender is taken as the user. In other
// conversations nobody counts as the user until the session has loaded.
bool ChatView::isCurrentUserId(qint64 userId) const
{
    if (m_session && m_session->currentUser)
        return userId == m_session->currentUser->id;
    if (m_options.isNewChat)
        return userId != m_options.receiverId.value_or(0);
    return false;
}

bool ChatView::isCurrentUser(const api::ChatMessage &message) const
{
    return isCurrentUserId(message.senderId);
}

// The stored session has two fixed sides, and the user may be on either. With userId 5 and
// partnerId 9, user 5 writes to 9 and user 9 writes to 5. An empty result means not known yet and
// must not be read as 0, which is the assistant.
std::optional<qint64> ChatView::conversationReceiver() const
{
    if (m_options.isNewChat)
        return m_options.receiverId;
    if (!m_session || !m_session->currentUser)
        return std::nullopt;
    return m_session->currentUser->id == m_session->userId ? m_session->partnerId : m_session->userId;
}

// Replaces all flags at once. Callers therefore copy m_flags, change their one field and pass the
// copy back; starting from fresh flags would, for example, end an edit when a send begins.
void ChatView::setInputFlags(ChatMessageInputBarFlags flags)
{
    m_flags = flags;
    m_input->setFlags(flags);
}

// Stands in when the server has no session with the assistant yet. For user 42 the id is 0_42, and
// that 0_ prefix is what keeps the conversation out of the read marks. No current user is set, so
// ownership follows the receiver rule in isCurrentUserId.
api::ChatSession ChatView::localAssistantSession(qint64 currentUserId)
{
    const auto &l = l10n::catalogue();
    const api::WireDateTime now = core::DateTimeFormatter::now();
    api::ChatSession session;
    session.id = u"0_"_qs + QString::number(currentUserId);
    session.userId = currentUserId;
    session.partnerId = 0;
    session.pinned = false;
    session.partnerName = l.aiAssistant();
    session.latestMessageContent = l.aiAssistantWelcomeMessage();
    session.latestMessageTime = now;
    session.createdAt = now;
    session.updatedAt = now;
    return session;
}

// The messages shown stay until the new first page replaces them, so a refresh that fails does not
// empty the conversation.
QCoro::Task<> ChatView::refresh()
{
    m_nextPage = 0;
    co_await initChat();
}

QCoro::Task<> ChatView::initChat()
{
    // A newer opening drops this one at its next await.
    m_open.restart();
    try {
        // On cancellation nothing of the view is touched: a newer opening may already own the
        // loading flag, or the view may be gone. Other failures end the loading state and reach
        // the user through failOpening.
        co_await open();
    } catch (const core::Cancelled &) {
        // A newer opening took over, or the view closed.
    } catch (...) {
        m_log.warning(u"Chat not opened: "_qs + core::describeFailureForLog(std::current_exception()));
        failOpening(core::describeFailure(std::current_exception(), l10n::catalogue().pleaseTryAgainLater()));
    }
}

void ChatView::failOpening(const QString &error)
{
    // Cleared before the render: left set, it would keep an empty list in its loading look and
    // make loadMoreMessages refuse to ask for pages.
    m_isLoading = false;
    render();
    core::AppToast::info(this, l10n::catalogue().loadMessagesFailed() + u"："_qs + error);
}

// Two ways lead to a session and a first page: creating or finding the session for a receiver, or
// loading an existing one by its id. Both then share the ending, which fills the list, tells the
// owner, marks, counts and subscribes. Anything thrown here is reported by initChat.
QCoro::Task<> ChatView::open()
{
    const quint64 generation = m_open.generation();
    m_isLoading = true;
    render();
    QList<api::ChatMessage> firstPage;
    if (m_options.isNewChat) {
        const qint64 receiver = m_options.receiverId.value_or(0);
        // The attempt holds a failed call as a value, while a cancellation still leaves the guard
        // as an exception. Rethrowing the held failure sends it to the general handler of
        // initChat.
        auto answer = co_await m_open.guard(core::attempt(m_services.api.getOrCreateSession(receiver)));
        answer.rethrowIfFailed();
        std::optional<api::ChatSession> session = *answer;
        // The signed-in user's id: the session's current user, else the account's own.
        std::optional<qint64> currentUserId;
        if (session && session->currentUser) {
            currentUserId = session->currentUser->id;
        } else {
            auto own = co_await m_open.guard(core::attempt(m_services.auth.getCurrentUserId()));
            own.rethrowIfFailed();
            currentUserId = *own;
        }
        if (!currentUserId)
            throw ChatOpeningFailed(u"Current user information not available"_qs);
        bool local = false;
        if (!session) {
            // Receiver 0 is allowed to have no session on the server and gets a local one below;
            // for anyone else a null answer ends the opening.
            if (receiver != 0)
                throw ChatOpeningFailed(u"Failed to create chat session: API returned null"_qs);
            session = localAssistantSession(*currentUserId);
            local = true;
        }
        // Set before the next wait, so that whatever asks for the session or for message ownership
        // meanwhile gets an answer.
        m_session = session;
        m_currentUserId = currentUserId;
        std::optional<api::ChatSession> repaired =
            co_await m_open.guard(chatFixSessionData(m_services.sessions, m_log, *currentUserId, receiver, *session));
        if (repaired) {
            m_session = repaired;
            // In this case the owner hears of the session twice in one opening, here and again
            // after the first page is shown, so its callback has to cope with a repeat.
            if (m_options.onSessionLoaded)
                m_options.onSessionLoaded(*repaired);
        }
        // Messages that came along with the session save a request; page 0 is asked for only when
        // there are none.
        if (session->messages && !session->messages->content.isEmpty()) {
            firstPage = session->messages->content;
        } else if (!local) {
            // The assistant's local conversation exists only here: there is nothing to ask for.
            auto page =
                co_await m_open.guard(core::attempt(m_services.api.getSessionMessages(chatPageQuery(session->id, 0))));
            page.rethrowIfFailed();
            firstPage = chatPageOf(*page);
        }
    } else {
        auto answer = co_await m_open.guard(core::attempt(
            m_services.api.getSessionMessages(chatPageQuery(m_options.sessionId.value_or(QString()), 0))));
        answer.rethrowIfFailed();
        if (!*answer)
            throw ChatOpeningFailed(u"No session in the answer"_qs);
        m_session = *answer;
        firstPage = chatPageOf(*answer);
        if (m_session->currentUser) {
            m_currentUserId = m_session->currentUser->id;
            // Runs only with a known current user, which correctPartner reads without checking.
            co_await correctPartner(generation);
        }
    }
    // A conversation opened for a user (a product's seller, an order's) is known by its id only now.
    registerOpenSession();
    m_messages = firstPage;
    // A full page is the sign that older messages may exist. When the total is an exact multiple
    // of the page size, one more request brings an empty page and ends the paging.
    m_hasMoreMessages = firstPage.size() >= kPageSize;
    m_nextPage = 1;
    m_isLoading = false;
    render();
    if (m_options.onSessionLoaded)
        m_options.onSessionLoaded(*m_session);
    // The mark comes before the count because the count takes in only messages above the mark;
    // counted first, messages that have just been read would show as unread. If marking fails the
    // opening goes on, and those messages stay counted.
    co_await markSessionAsRead();
    syncSessionUnreadCount();
    subscribeToMessages();
    if (!m_options.initialSession)
        m_callEntry->prepare();
}

// Works out who the other side is from the current user's point of view. If the user is not the
// session's userId, the partner is that userId. Otherwise the id is split: for 5_9 and current
// user 5 the partner is 9. An id without exactly two parts leaves the session as it is, and parts
// that are not numbers fail the opening.
QCoro::Task<> ChatView::correctPartner(quint64 generation)
{
    Q_UNUSED(generation);
    api::ChatSession &session = *m_session;
    const qint64 current = session.currentUser->id;
    qint64 partner = session.userId;
    if (current == session.userId) {
        const QStringList parts = session.id.split(u'_');
        if (parts.size() != 2)
            co_return;
        bool okA = false;
        bool okB = false;
        const qint64 a = parts.at(0).toLongLong(&okA);
        const qint64 b = parts.at(1).toLongLong(&okB);
        if (!okA || !okB)
            throw ChatOpeningFailed(u"Invalid session id: "_qs + session.id);
        partner = current == a ? b : a;
    }
    session.partnerId = partner;
    // A partner name equal to the user's own name was written from the other side, so the real
    // partner is looked up by the id just found.
    if (session.partnerName == session.currentUser->username) {
        api::ChatSession looked =
            co_await m_open.guard(chatFetchPartnerInfo(m_services.sessions, m_log, partner, *m_session));
        m_session = std::move(looked);
    }
}

QCoro::Task<> ChatView::loadMoreMessages()
{
    // The loading flag doubles as a lock: while an opening or another page is under way, a further
    // request from the list is dropped, so the same page is not appended twice.
    if (!m_hasMoreMessages || m_isLoading || !m_session)
        co_return;
    m_isLoading = true;
    render();
    try {
        auto page = co_await m_open.guard(
            core::attempt(m_services.api.getSessionMessages(chatPageQuery(m_session->id, m_nextPage))));
        // The page number has not moved, so the next request from the list asks for the same page
        // again.
        if (!page) {
            m_isLoading = false;
            render();
            core::AppToast::info(this, l10n::catalogue().loadMoreMessagesFailed() + u"："_qs
                                           + page.describe(l10n::catalogue().pleaseTryAgainLater()));
            co_return;
        }
        const QList<api::ChatMessage> older = chatPageOf(*page);
        // Messages run from newest to oldest, so an older page belongs at the end.
        m_messages.append(older);
        m_hasMoreMessages = older.size() >= kPageSize;
        ++m_nextPage;
        m_isLoading = false;
        render();
    } catch (const core::Cancelled &) {
        // A newer opening took over; its first page replaces the list.
    }
}

// Applies the same conditions as the destructor, but waits for the answer so that the local mark
// can follow it. After a failure the local mark stays where it was, and the next call tries again.
QCoro::Task<> ChatView::markSessionAsRead()
{
    if (!m_session || m_session->id.startsWith(u"0_") || m_messages.isEmpty() || isCurrentUser(m_messages.first()))
        co_return;
    qint64 highest = 0;
    for (const api::ChatMessage &message : std::as_const(m_messages))
        highest = qMax(highest, message.id);
    if (m_session->userReadMessageId.value_or(0) >= highest)
        co_return;
    auto marked = co_await m_open.guard(core::attempt(m_sse->markSessionRead(m_session->id, highest)));
    if (!marked) {
        m_log.warning(u"Failed to mark session as read: "_qs + marked.describeForLog().firstLine());
        co_return;
    }
    // Raised only after the server has accepted the mark, since syncSessionUnreadCount and the
    // destructor both take it as what has been read.
    m_session->userReadMessageId = highest;
    m_session->userReadAt = core::DateTimeFormatter::now();
}

// Replaces the manager's number with a count over the loaded messages. With the mark at 20,
// partner messages 19, 21 and 22 and an own message 23, the result is 2.
void ChatView::syncSessionUnreadCount()
{
    if (!m_session || !m_services.unread)
        return;
    const qint64 mark = m_session->userReadMessageId.value_or(0);
    int count = 0;
    for (const api::ChatMessage &message : std::as_const(m_messages)) {
        if (!isCurrentUser(message) && message.id > mark)
            ++count;
    }
    m_services.unread->setSessionUnreadCount(m_session->id, count);
}

// One run serves a whole burst. A call made while a run is under way just leaves a flag and
// returns, and the run goes round once more: three messages arriving during one mark cost a single
// further round, not three.
QCoro::Task<> ChatView::readArrivedMessages()
{
    if (m_readingArrived) {
        m_readArrivedAgain = true;
        co_return;
    }
    QPointer<ChatView> self(this);
    m_readingArrived = true;
    try {
        do {
            // Cleared before the waits of this round, so a message arriving during them sets it
            // again and is not lost.
            m_readArrivedAgain = false;
            // After the shared counter has taken the message too, so the count set here is the last word.
            co_await m_actions.guard(core::nextTurn());
            co_await markSessionAsRead();
            syncSessionUnreadCount();
        } while (m_readArrivedAgain);
    } catch (const core::Cancelled &) {
        // A newer opening marks and counts the conversation itself, or the view is gone.
    }
    // Cancellation may mean that the view has been destroyed, hence the check before writing to a
    // member.
    if (self)
        m_readingArrived = false;
}

// Each opening that gets this far comes through here, a refresh included, so the earlier listeners
// are ended before new ones are made. Without an event service the conversation works on loaded
// pages alone.
void ChatView::subscribeToMessages()
{
    m_newMessages.cancel();
    m_reads.cancel();
    m_typingStarts.cancel();
    m_typingStops.cancel();
    if (!m_services.events)
        return;
    core::SseService &events = *m_services.events;
    m_newMessages = events.getEventStream(u"NEW_MESSAGE"_qs)
                        .listen([this](const api::Json &event) { handleNewMessageEvent(event); }, {}, this);
    m_reads = events.getEventStream(u"MESSAGE_READ"_qs)
                  .listen([this](const api::Json &event) { handleMessageReadEvent(event); }, {}, this);
    m_typingStarts = events.getEventStream(u"USER_TYPING_START"_qs)
                         .listen([this](const api::Json &event) { handleTypingEvent(event, true); }, {}, this);
    m_typingStops = events.getEventStream(u"USER_TYPING_STOP"_qs)
                        .listen([this](const api::Json &event) { handleTypingEvent(event, false); }, {}, this);
}

// Takes in a live message for the open conversation. Others are ignored by session id, and so is
// an id already in the list, since a message can come both with a loaded page and over the stream.
// Own messages arriving this way are added as well, but raise no notice and no unread count.
void ChatView::handleNewMessageEvent(const api::Json &event)
{
    std::optional<api::ChatMessage> message;
    try {
        message = api::ChatMessage::fromJson(event);
    } catch (const std::exception &error) {
        m_log.severe(u"Failed to process message: "_qs + logTextOf(error));
        core::AppToast::info(this, l10n::catalogue().processMessageFailed());
        return;
    }
    if (!message) {
        m_log.warning(u"Failed to parse message: "_qs + QString::fromStdString(event.dump()));
        return;
    }
    if (message->sessionId != openSessionId())
        return;
    for (const api::ChatMessage &known : std::as_const(m_messages)) {
        if (known.id == message->id)
            return;
    }
    m_messages.prepend(*message);
    // A flood of live messages must not rebuild the whole conversation for each: only the new row is made.
    if (m_list->list()->items().size() + 1 == m_messages.size())
        m_list->prependMessage(*message);
    else
        render();
    if (!isCurrentUser(*message) && m_session) {
        // The notice can outlast the view, so its action holds a guarded pointer and does nothing
        // once the view is gone.
        QPointer<ChatView> self(this);
        showChatMessageSnackBar(
            *m_session, this, m_options.isNewChat, m_log, *message,
            [self] {
                if (self)
                    self->m_list->scrollToNewest();
            },
            m_services.unread);
        if (m_services.unread && m_services.unread->isUserInSession(message->sessionId)) {
            // On screen: read as it arrives.
            m_actions.launch(readArrivedMessages(), u"ChatView.readArrivedMessages"_qs);
        } else if (m_services.unread) {
            // Another conversation holds the screen: this one counts the message as unread.
            m_services.unread->setSessionUnreadCount(message->sessionId,
                                                     m_services.unread->getSessionUnreadCount(message->sessionId) + 1);
            syncSessionUnreadCount();
        }
    }
    m_list->scrollToNewest();
}

void ChatView::handleMessageReadEvent(const api::Json &event)
{
    const auto found = event.find("messageId");
    // Checked before the value is read, because the JSON library throws when a text or an absent
    // field is read as a number.
    if (found == event.end() || !found->is_number_integer()) {
        m_log.warning(u"Message read event missing messageId: "_qs + QString::fromStdString(event.dump()));
        return;
    }
    const qint64 messageId = found->get<qint64>();
    // A read in another conversation says nothing about this one.
    const auto session = event.find("sessionId");
    // An event that names no session is taken to concern this one; it is dropped only when it
    // names a different one.
    if (m_session && session != event.end() && session->is_string()
        && QString::fromStdString(session->get<std::string>()) != m_session->id)
        return;
    // The partner's mark only moves forward: with 30 already recorded, a late event for 28 changes
    // nothing.
    if (!m_session || m_session->partnerReadMessageId.value_or(0) >= messageId)
        return;
    m_session->partnerReadMessageId = messageId;
    m_session->partnerReadAt = core::DateTimeFormatter::now();
    render();
}

// The user's own typing may come back as an event too and is ignored. When the partner is not
// known yet, any other sender is accepted.
void ChatView::handleTypingEvent(const api::Json &event, bool started)
{
    const auto found = event.find("senderId");
    if (found == event.end() || !found->is_number_integer())
        return;
    const qint64 sender = found->get<qint64>();
    if (isCurrentUserId(sender))
        return;
    // Someone typing to the user in another conversation does not light this one.
    const std::optional<qint64> partner = conversationReceiver();
    if (partner && *partner != sender)
        return;
    m_isPartnerTyping = started;
    render();
}

// Between the press and the final confirmation the view may close and the row may be rebuilt. So
// each callback checks a guarded pointer, and the message is captured as a copy, not through the
// row's reference.
void ChatView::openMessageMenu(const api::ChatMessage &message, QWidget *bubble)
{
    QPointer<ChatView> self(this);
    showChatMessageContextMenu(
        bubble ? bubble : this, m_actions, isCurrentUser(message),
        [self, message] {
            if (!self)
                return;
            showChatDeleteMessageConfirmation(self, [self, message] {
                if (self)
                    self->m_actions.launch(self->deleteMessage(message), u"ChatView.deleteMessage"_qs);
            });
        },
        [self, message] {
            if (self)
                self->startEditingMessage(message);
        });
}

void ChatView::ensureQuickMessageBar()
{
    // Called from each render, because the receiver may be unknown until the session has loaded.
    // Once the bar exists it is kept, along with the receiver it was made for.
    if (m_quick || !m_options.quickMessages || m_options.quickMessages->isEmpty())
        return;
    const std::optional<qint64> receiver = conversationReceiver();
    if (!receiver)
        return;
    m_quick = new QuickMessageBar(
        *m_options.quickMessages, *receiver, m_options.productId, m_options.productName, *m_sse, [](const QString &) {},
        this);
    m_column->insertWidget(m_column->indexOf(m_input), m_quick);
}

// Gives the widgets the whole current state, so it must run after a change to the session, the
// messages or the typing flag. Loading is reported only while there are no messages, so a refresh
// keeps the conversation in sight.
void ChatView::render()
{
    m_list->setState(m_messages, m_isLoading && m_messages.isEmpty(), m_hasMoreMessages,
                     m_session.value_or(api::ChatSession{}));
    m_typing->setVisible(m_isPartnerTyping);
    ensureQuickMessageBar();
}

// One sign of the assistant is enough: the receiver just written to, the receiver in the options,
// or partner 0 in an existing session. An absent receiver in the options does not equal 0 and so
// does not count.
bool ChatView::isSmartSupportSession(qint64 receiverId) const
{
    return receiverId == 0 || m_options.receiverId == 0
           || (!m_options.isNewChat && m_session && m_session->partnerId == 0);
}

// A detector passed in is preferred; otherwise one is made at first use and kept by the view. The
// result is null when there is neither a detector nor an event service, so callers have to test
// it. connectionManager follows the same pattern.
core::SseConnectionDetector *ChatView::detector()
{
    if (m_services.connectionDetector)
        return m_services.connectionDetector;
    if (!m_ownDetector && m_services.events)
        m_ownDetector = std::make_unique<core::SseConnectionDetector>(*m_services.events);
    return m_ownDetector.get();
}

core::SseConnectionManager *ChatView::connectionManager()
{
    if (m_services.connectionManager)
        return m_services.connectionManager;
    if (!m_ownConnectionManager && m_services.events)
        m_ownConnectionManager = std::make_unique<core::SseConnectionManager>(*m_services.events);
    return m_ownConnectionManager.get();
}

void ChatView::setSending(bool sending)
{
    ChatMessageInputBarFlags flags = m_flags;
    flags.isSending = sending;
    setInputFlags(flags);
}

void ChatView::setUploading(bool uploading)
{
    ChatMessageInputBarFlags flags = m_flags;
    flags.isUploading = uploading;
    setInputFlags(flags);
}

// An empty notice hides the banner, so an assistant reply that calls for none also takes away the
// one before it.
void ChatView::setSmartSupportNotice(std::optional<SmartSupportNotice> notice)
{
    m_smartSupportNotice = std::move(notice);
    if (m_smartSupportNotice)
        m_banner->setNotice(*m_smartSupportNotice);
    m_banner->setVisible(m_smartSupportNotice.has_value());
}

ChatFileActionContext ChatView::fileActions()
{
    return ChatFileActionContext{
        .context = this, .scope = &m_actions, .launcher = m_services.launcher, .textFiles = m_services.textFiles};
}

// Answers whether the send may go on. With a broken stream it first tries to reconnect and waits
// for the outcome; a false answer stops the caller before it has changed the input field, so the
// text is still there.
QCoro::Task<bool> ChatView::checkConnectionBeforeSend(bool image)
{
    const auto &l = l10n::catalogue();
    core::SseConnectionDetector *check = detector();
    // Without live events there is no stream to check.
    if (!check || check->checkConnection())
        co_return true;
    m_log.warning(image ? u"SSE connection issue detected before uploading image"_qs
                        : u"SSE connection issue detected before sending message"_qs);
    const QString description = check->getConnectionIssueDescription();
    chatOrangeNotice(this, image ? l.chatConnectionIssueDetected(description)
                                 : l.connectionIssueDetected() + u"："_qs + description);
    const bool reconnected = co_await m_actions.guard(check->forceReconnect());
    if (!reconnected) {
        chatRedNotice(this, l.autoReconnectFailed());
        co_return false;
    }
    chatGreenNotice(this, image ? l.chatConnectionRestoredUploading() : l.connectionRestored(), kChatNoticeShortMs);
    co_return true;
}

QCoro::Task<std::optional<api::MessageSendResponseDTO>> ChatView::sendMessageWithRetry(api::ChatMessageDTO message)
{
    // The same text to the same person after a lost answer is the same message: it carries the first attempt's key.
    const QByteArray action = QByteArray::number(message.receiverId) + '\n' + message.content.toUtf8();
    // The key is looked up by receiver and text with a line break between them, so receiver 1 with
    // text 2x and receiver 12 with text x remain two different messages. The header goes on a
    // separate api object used for this send.
    const api::ChatApi sender = m_services.api.withHeaders(m_sendKey.headersFor(action));
    auto sent = co_await m_actions.guard(core::attempt(sender.sendMessage(std::move(message))));
    // Told of the outcome before any return below, for success and failure alike.
    m_sendKey.attemptEnded(sent.failure());
    if (sent)
        co_return *sent;
    m_log.warning(u"發送訊息失敗，嘗試解析錯誤響應: "_qs + sent.describeForLog());
    core::SseConnectionManager *manager = connectionManager();
    const LogText errorText = sent.describeForLog();
    // Without a manager this is false and the failure goes straight to the caller.
    const bool offline = manager && co_await m_actions.guard(manager->handleErrorResponse(errorText));
    if (offline) {
        // The server took the message; its reply came inside the refusal.
        if (const auto *refused = sent.failureAs<api::ApiException>()) {
            if (auto reply = api::messaging::sendReplyInFailure(*refused))
                co_return reply;
        }
        try {
            // Second way to find the reply, when the exception itself yields none: the JSON inside
            // the error's text. If that cannot be read, it is logged and the original send failure
            // is still the one thrown below.
            if (const std::optional<api::Json> part = chatJsonPartOf(errorText))
                co_return api::MessageSendResponseDTO::fromJson(*part);
        } catch (const std::exception &error) {
            m_log.warning(u"解析錯誤響應失敗: "_qs + logTextOf(error));
        }
    }
    sent.rethrowIfFailed();
    co_return std::nullopt;
}

// The common path of texts and images; for an image the content is the address of the uploaded
// file. It adds no row to the list: the message appears when its live event arrives or a page is
// loaded.
QCoro::Task<> ChatView::sendContent(qint64 receiver, QString content, bool image)
{
    api::ChatMessageDTO message;
    message.receiverId = receiver;
    message.content = std::move(content);
    // Awaited before the send, so the event service knows of the outgoing message by the time the
    // server can react to it.
    if (m_services.events)
        co_await m_actions.guard(m_services.events->markOutgoingMessage());
    const std::optional<api::MessageSendResponseDTO> reply = co_await sendMessageWithRetry(std::move(message));
    if (isSmartSupportSession(receiver))
        setSmartSupportNotice(chatSmartSupportNoticeFrom(reply));
    // The message has been accepted at this point; what remains is to warn the user and have the
    // manager act on the status, built here as a small JSON object.
    if (api::messaging::asksToReconnectEventStream(reply)) {
        m_log.warning(image ? u"圖片上傳時收到 AUTO_REPLY_OFFLINE 狀態，重新發起 SSE 連接"_qs
                            : u"收到 AUTO_REPLY_OFFLINE 狀態，重新發起 SSE 連接"_qs);
        chatOrangeNotice(this, l10n::catalogue().connectionDisconnected());
        if (core::SseConnectionManager *manager = connectionManager()) {
            api::Json status = api::Json::object();
            status["sseStatus"] = "AUTO_REPLY_OFFLINE";
            co_await m_actions.guard(manager->handleMessageResponse(std::move(status)));
        }
    }
}

void ChatView::startSending()
{
    m_actions.launch(sendMessage(), u"ChatView.sendMessage"_qs);
}

// Sends the text of the field and removes it only on success. Refusals before the sending flag is
// set leave the field as it was; failures afterwards are caught here and offered for another try.
QCoro::Task<> ChatView::sendMessage()
{
    const auto &l = l10n::catalogue();
    const QString text = m_input->text();
    if (text.isEmpty() || m_flags.isSending)
        co_return;
    // A text containing this word, in any letter case, takes a branch of its own: with the setting
    // off or unreadable it ends in a warning, otherwise showChatPushPermissionDialog decides.
    if (text.trimmed().toLower().contains(u"webpushtest"_qs)) {
        bool enabled = false;
        if (m_services.preferences) {
            auto asked = co_await m_actions.guard(core::attempt(m_services.preferences->isWebPushEnabled()));
            enabled = asked && *asked;
        }
        if (!enabled) {
            chatOrangeNotice(this, l.webPushDisabledSettings());
            co_return;
        }
        if (!co_await m_actions.guard(showChatPushPermissionDialog(m_log)))
            co_return;
    }
    if (!co_await checkConnectionBeforeSend(false))
        co_return;
    setSending(true);
    // This attempt takes the place of the retry offered by the earlier notice.
    if (m_unsentNotice)
        m_unsentNotice->dismiss();
    try {
        const std::optional<qint64> receiver = conversationReceiver();
        // Thrown inside the try so that an unknown receiver is reported like any other failed
        // send.
        if (!receiver)
            throw std::runtime_error("No receiver for this conversation");
        co_await sendContent(*receiver, text, false);
        // Only what was sent leaves the field: what the user typed meanwhile stays.
        const QString now = m_input->text();
        // If the field held "hi" when sending began and now holds "hi  there", "there" is left. A
        // text that no longer begins with what was sent is not touched.
        if (now == text) {
            m_input->setText(QString());
        } else if (now.startsWith(text)) {
            qsizetype rest = text.size();
            while (rest < now.size() && now.at(rest).isSpace())
                ++rest;
            m_input->setText(now.mid(rest));
        }
    } catch (const core::Cancelled &) {
        // Passed on without resetting the flag, because cancellation may mean that the view is
        // already gone.
        throw;
    } catch (...) {
        // C++ does not allow co_await inside a catch handler, so the reload below is launched as a
        // task of its own and not awaited.
        m_log.warning(u"Message not sent: "_qs + core::describeFailureForLog(std::current_exception()));
        // The text stays in the field, unsent, and the notice stays with a way to send it again: nothing is sent
        // again unless the user asks (the server may have taken it when no answer came).
        const std::exception_ptr failure = std::current_exception();
        // When the message may have been stored, what the server has is read again.
        if (core::writeMayHaveBeenDone(failure))
            m_open.launch(refresh(), u"ChatView.refreshAfterLostAnswer"_qs);
        // The retry runs startSending, which reads the field afresh, so changes made since the
        // failure are sent with it.
        chatPlainNotice(this,
                        l.sendMessageFailed() + u": "_qs + core::describeWriteFailure(failure, l.pleaseTryAgainLater()),
                        core::ToastAction{l.retry(), [view = QPointer<ChatView>(this)] {
                                              if (view)
                                                  view->startSending();
                                          }});
        m_unsentNotice = core::AppToast::current(this);
    }
    setSending(false);
}

// Picks one image, uploads it and sends its address as a message. The uploading flag goes up only
// after the picker, the connection check and the file test have passed, so leaving early at any of
// them needs no reset.
QCoro::Task<> ChatView::uploadImage()
{
    const auto &l = l10n::catalogue();
    if (m_flags.isSending || m_flags.isUploading)
        co_return;
    const std::optional<QString> picked =
        co_await m_actions.guard(core::DirectImagePicker::pickSingleImage(this, m_services.imagePicker));
    if (!picked)
        co_return;
    if (!co_await checkConnectionBeforeSend(true))
        co_return;
    const QFileInfo file(*picked);
    if (!file.isFile())
        co_return;
    setUploading(true);
    try {
        if (!m_services.uploads)
            throw std::runtime_error("No upload service");
        // Only the part after the last slash is shown to the user: /a/b/cat.png becomes cat.png.
        const QString name = picked->contains(u'/') ? picked->mid(picked->lastIndexOf(u'/') + 1) : *picked;
        // Named before the co_await: this compiler destroys a conditional's temporary inside a co_await twice.
        std::optional<QString> session = m_options.isNewChat ? std::nullopt : m_options.sessionId;
        const api::FileUploadResult uploaded = co_await m_actions.guard(m_services.uploads->uploadChatFile(
            std::move(session), l.chatFile(), core::UploadSource::fromPath(*picked)));
        // Success alone is not enough: the address becomes the content of the message, so an
        // absent or empty one counts as a failed upload.
        if (!uploaded.isSuccess || !uploaded.presignedUrl || uploaded.presignedUrl->isEmpty()) {
            chatRedNotice(this, l.fileUploadFailed());
        } else {
            const std::optional<qint64> receiver = conversationReceiver();
            if (!receiver)
                throw std::runtime_error("No receiver for this conversation");
            co_await sendContent(*receiver, *uploaded.presignedUrl, true);
            chatGreenNotice(this, l.chatImageUploadSuccess(name), kChatNoticeShortMs);
        }
    } catch (const core::Cancelled &) {
        throw;
    } catch (...) {
        m_log.warning(u"圖片上傳異常: "_qs + core::describeFailureForLog(std::current_exception()));
        chatRedNotice(this, l.fileUploadFailed());
    }
    setUploading(false);
}

// Remembers which message is being edited and turns the input bar over to it. The id is what
// saveEditedMessage goes by; without one it does nothing.
void ChatView::startEditingMessage(const api::ChatMessage &message)
{
    m_editingMessageId = message.id;
    ChatMessageInputBarFlags flags = m_flags;
    flags.isEditing = true;
    setInputFlags(flags);
    m_input->setText(message.content);
    // On a desktop the keys go where the text is: the cursor waits at its end, so what is typed next edits it.
    m_input->field()->setFocus(Qt::OtherFocusReason);
    m_input->field()->end(false);
}

void ChatView::cancelEditingMessage()
{
    m_editingMessageId.reset();
    ChatMessageInputBarFlags flags = m_flags;
    flags.isEditing = false;
    setInputFlags(flags);
    m_input->setText(QString());
}

QCoro::Task<> ChatView::saveEditedMessage()
{
    const QString text = m_input->text();
    if (!m_editingMessageId || text.isEmpty())
        co_return;
    // Copied before the wait, as the user may cancel or start another edit in the meantime; the
    // answer must be applied to the message that was sent.
    const qint64 id = *m_editingMessageId;
    api::ChatMessageUpdateDTO update;
    update.content = text;
    auto saved = co_await m_actions.guard(core::attempt(m_services.api.updateMessage(id, std::move(update))));
    if (!saved) {
        m_log.severe(u"Failed to update message: "_qs + saved.describeForLog());
        core::ErrorDisplayHelper::showError(this, saved.failure(), u"Failed to update message"_qs);
        // Editing mode and the text are left in place, so the user can save again.
        co_return;
    }
    // The change is applied to the local copy, which spares a reload of the conversation.
    for (api::ChatMessage &message : m_messages) {
        if (message.id == id) {
            message.content = text;
            message.updatedAt = core::DateTimeFormatter::now();
        }
    }
    render();
    // Also used after a successful save: it forgets the id, ends editing mode and empties the
    // field.
    cancelEditingMessage();
    chatGreenNotice(this, u"Message updated"_qs, kChatNoticeLongMs);
}

// The message is taken by value because the coroutine goes on after its caller has returned. Its
// row leaves the list only once the server has deleted it, and it is found by id, since its
// position may have shifted during the wait.
QCoro::Task<> ChatView::deleteMessage(api::ChatMessage message)
{
    auto deleted = co_await m_actions.guard(core::attempt(m_services.api.deleteMessage(message.id)));
    if (!deleted) {
        m_log.severe(u"Failed to delete message: "_qs + deleted.describeForLog());
        core::ErrorDisplayHelper::showError(this, deleted.failure(), u"Failed to delete message"_qs);
        co_return;
    }
    m_messages.removeIf([&message](const api::ChatMessage &known) { return known.id == message.id; });
    render();
    chatGreenNotice(this, u"Message deleted"_qs, kChatNoticeLongMs);
}

void ChatView::onTextChanged()
{
    // Typing is reported to a particular person, so nothing is sent while the receiver is unknown.
    // The debouncer gets the receiver with each change.
    const std::optional<qint64> receiver = conversationReceiver();
    if (!receiver)
        return;
    m_typingDebouncer->onTextChanged(m_input->text(), *receiver);
}

} // namespace porlu::features::chat

#include "moc_chat_view.cpp"
