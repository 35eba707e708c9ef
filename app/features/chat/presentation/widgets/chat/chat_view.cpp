#include "features/chat/presentation/widgets/chat/chat_view.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/services/sse/chat_sse_service.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/logger_config.h"
#include "features/chat/domain/chat_message_kind.h"
#include "features/chat/domain/chat_partner_lookup.h"
#include "features/chat/domain/chat_session_service.h"
#include "features/chat/presentation/widgets/chat/chat_message_list.h"
#include "features/chat/presentation/widgets/chat/chat_notices.h"
#include "features/chat/presentation/widgets/chat/quick_message_bar.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api/chat_api.h"
#include "porlu/api/json.h"
#include "porlu/api/model/chat_message_query_param.h"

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

api::ChatMessageQueryParam chatPageQuery(const QString &sessionId, int page)
{
    api::ChatMessageQueryParam query;
    query.page = page;
    query.size = ChatView::kPageSize;
    query.sessionId = sessionId;
    return query;
}

// The factory's services live until the program resets them, so this outlives the view that started it.
QCoro::Task<> chatMarkReadOnClose(core::ChatSseService *sse, QString sessionId, qint64 messageId)
{
    auto marked = co_await core::attempt(sse->markSessionRead(sessionId, messageId));
    if (!marked)
        core::LoggerConfig::getLogger(u"ChatView"_qs)
            .warning(u"Failed to mark session as read on dispose: "_qs + marked.describe());
}

QList<api::ChatMessage> chatPageOf(const std::optional<api::ChatSession> &answer)
{
    return answer && answer->messages ? answer->messages->content : QList<api::ChatMessage>();
}

} // namespace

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
    if (m_options.sessionId && m_services.unread)
        m_services.unread->setCurrentActiveSession(m_options.sessionId);
    if (m_services.unread && !m_services.unread->isInitialized())
        core::startDetached(m_services.unread->forceInitialize(), u"ChatView.initializeUnread"_qs);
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
    handlers.onLoadMessages = [this](bool refreshing) { return refreshing ? refresh() : loadMoreMessages(); };
    handlers.onMessageLongPress = [this](const api::ChatMessage &message, QWidget *bubble) {
        openMessageMenu(message, bubble);
    };
    handlers.onImageTap = [this](const QString &url) { Q_EMIT imageTapped(url); };
    handlers.onImageOptions = [this](const QString &url) { Q_EMIT imageOptionsRequested(url); };
    handlers.onFilePreview = [this](const FileMessageData &file) {
        Q_EMIT filePreviewRequested(
            file.thumbnailUrl && !file.thumbnailUrl->isEmpty() ? *file.thumbnailUrl : file.fileUrl, file.fileName);
    };
    handlers.onFileOptions = [this](const FileMessageData &file) { Q_EMIT fileOptionsRequested(file.fileUrl); };
    handlers.onFileDownload = [this](const FileMessageData &file) { Q_EMIT fileDownloadRequested(file.fileUrl); };
    m_list = new ChatMessageList(
        std::move(handlers),
        ChatMessageListServices{.preferences = m_services.preferences, .avatars = m_services.avatars}, this);
    m_column->addWidget(m_list, 1);
    m_typing = new TypingIndicatorBar(this);
    m_typing->hide();
    m_column->addWidget(m_typing);
    m_input = new ChatMessageInputBar(ChatMessageInputBarHandlers{
                                          .onSend = [this] { Q_EMIT sendRequested(m_input->text()); },
                                          .onPickImage = [this] { Q_EMIT pickImageRequested(); },
                                          .onStartCall = [this] { Q_EMIT startCallRequested(); },
                                          .onTextChanged = [this] { Q_EMIT textChanged(m_input->text()); },
                                          .onCancelEdit = [this] { Q_EMIT cancelEditRequested(); },
                                          .onSaveEdit = [this] { Q_EMIT saveEditRequested(m_input->text()); },
                                      },
                                      this);
    m_column->addWidget(m_input);
    render();
    m_open.launch(initChat(), u"ChatView.initChat"_qs);
}

ChatView::~ChatView()
{
    if (m_services.unread)
        m_services.unread->setCurrentActiveSession(std::nullopt);
    m_newMessages.cancel();
    m_reads.cancel();
    m_typingStarts.cancel();
    m_typingStops.cancel();
    // The read mark of closing outlives the view: it goes through the process's service, decided now.
    if (!m_session || m_session->id.startsWith(u"0_") || m_messages.isEmpty() || isCurrentUser(m_messages.first()))
        return;
    qint64 highest = 0;
    for (const api::ChatMessage &message : std::as_const(m_messages))
        highest = qMax(highest, message.id);
    if (m_session->userReadMessageId.value_or(0) >= highest)
        return;
    core::startDetached(chatMarkReadOnClose(m_sse, m_session->id, highest), u"ChatView.markReadOnClose"_qs);
}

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

std::optional<qint64> ChatView::conversationReceiver() const
{
    if (m_options.isNewChat)
        return m_options.receiverId;
    if (!m_session || !m_session->currentUser)
        return std::nullopt;
    return m_session->currentUser->id == m_session->userId ? m_session->partnerId : m_session->userId;
}

void ChatView::setInputFlags(ChatMessageInputBarFlags flags)
{
    m_flags = flags;
    m_input->setFlags(flags);
}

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
        co_await open();
    } catch (const core::Cancelled &) {
        // A newer opening took over, or the view closed.
    } catch (...) {
        failOpening(core::describeFailure(std::current_exception()));
    }
}

void ChatView::failOpening(const QString &error)
{
    m_isLoading = false;
    render();
    core::AppToast::info(this, l10n::catalogue().loadMessagesFailed() + u"："_qs + error);
}

QCoro::Task<> ChatView::open()
{
    const quint64 generation = m_open.generation();
    m_isLoading = true;
    render();
    QList<api::ChatMessage> firstPage;
    if (m_options.isNewChat) {
        const qint64 receiver = m_options.receiverId.value_or(0);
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
            if (receiver != 0)
                throw ChatOpeningFailed(u"Failed to create chat session: API returned null"_qs);
            session = localAssistantSession(*currentUserId);
            local = true;
        }
        m_session = session;
        m_currentUserId = currentUserId;
        std::optional<api::ChatSession> repaired =
            co_await m_open.guard(chatFixSessionData(m_services.sessions, m_log, *currentUserId, receiver, *session));
        if (repaired) {
            m_session = repaired;
            if (m_options.onSessionLoaded)
                m_options.onSessionLoaded(*repaired);
        }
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
            co_await correctPartner(generation);
        }
    }
    m_messages = firstPage;
    m_hasMoreMessages = firstPage.size() >= kPageSize;
    m_nextPage = 1;
    m_isLoading = false;
    render();
    if (m_options.onSessionLoaded)
        m_options.onSessionLoaded(*m_session);
    co_await markSessionAsRead();
    syncSessionUnreadCount();
    subscribeToMessages();
}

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
    if (session.partnerName == session.currentUser->username) {
        api::ChatSession looked =
            co_await m_open.guard(chatFetchPartnerInfo(m_services.sessions, m_log, partner, *m_session));
        m_session = std::move(looked);
    }
}

QCoro::Task<> ChatView::loadMoreMessages()
{
    if (!m_hasMoreMessages || m_isLoading || !m_session)
        co_return;
    m_isLoading = true;
    render();
    try {
        auto page = co_await m_open.guard(
            core::attempt(m_services.api.getSessionMessages(chatPageQuery(m_session->id, m_nextPage))));
        if (!page) {
            m_isLoading = false;
            render();
            core::AppToast::info(this, l10n::catalogue().loadMoreMessagesFailed() + u"："_qs + page.describe());
            co_return;
        }
        const QList<api::ChatMessage> older = chatPageOf(*page);
        m_messages.append(older);
        m_hasMoreMessages = older.size() >= kPageSize;
        ++m_nextPage;
        m_isLoading = false;
        render();
    } catch (const core::Cancelled &) {
        // A newer opening took over; its first page replaces the list.
    }
}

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
        m_log.warning(u"Failed to mark session as read: "_qs + marked.describe());
        co_return;
    }
    m_session->userReadMessageId = highest;
    m_session->userReadAt = core::DateTimeFormatter::now();
}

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

void ChatView::handleNewMessageEvent(const api::Json &event)
{
    std::optional<api::ChatMessage> message;
    try {
        message = api::ChatMessage::fromJson(event);
    } catch (const std::exception &error) {
        m_log.severe(u"Failed to process message: "_qs + QString::fromStdString(error.what()));
        core::AppToast::info(this, l10n::catalogue().processMessageFailed() + u": "_qs
                                       + QString::fromStdString(error.what()));
        return;
    }
    if (!message) {
        m_log.warning(u"Failed to parse message: "_qs + QString::fromStdString(event.dump()));
        return;
    }
    const QString openSession =
        m_options.isNewChat ? (m_session ? m_session->id : QString()) : m_options.sessionId.value_or(QString());
    if (message->sessionId != openSession)
        return;
    for (const api::ChatMessage &known : std::as_const(m_messages)) {
        if (known.id == message->id)
            return;
    }
    m_messages.prepend(*message);
    render();
    if (!isCurrentUser(*message) && m_session) {
        QPointer<ChatView> self(this);
        showChatMessageSnackBar(
            *m_session, this, m_options.isNewChat, m_log, *message,
            [self] {
                if (self)
                    self->m_list->scrollToNewest();
            },
            m_services.unread);
        if (m_services.unread) {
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
    if (found == event.end() || !found->is_number_integer()) {
        m_log.warning(u"Message read event missing messageId: "_qs + QString::fromStdString(event.dump()));
        return;
    }
    const qint64 messageId = found->get<qint64>();
    if (!m_session || m_session->partnerReadMessageId.value_or(0) >= messageId)
        return;
    m_session->partnerReadMessageId = messageId;
    m_session->partnerReadAt = core::DateTimeFormatter::now();
    render();
}

void ChatView::handleTypingEvent(const api::Json &event, bool started)
{
    const auto found = event.find("senderId");
    if (found == event.end() || !found->is_number_integer())
        return;
    if (isCurrentUserId(found->get<qint64>()))
        return;
    m_isPartnerTyping = started;
    render();
}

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
                    Q_EMIT self->deleteConfirmed(message);
            });
        },
        [self, message] {
            if (self)
                Q_EMIT self->editRequested(message);
        });
}

void ChatView::ensureQuickMessageBar()
{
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

void ChatView::render()
{
    m_list->setState(m_messages, m_isLoading && m_messages.isEmpty(), m_hasMoreMessages,
                     m_session.value_or(api::ChatSession{}));
    m_typing->setVisible(m_isPartnerTyping);
    ensureQuickMessageBar();
}

} // namespace porlu::features::chat
