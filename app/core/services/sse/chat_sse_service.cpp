/*
 * Sends chat commands to the API and turns incoming chat event payloads into changes of the shared
 * notification state. The outgoing calls are coroutines that wait for the server; the typing calls
 * change local state only after the server accepted them and the service still exists. A
 * successful typing start arms one timer per receiver, whose timeout sends the stop. Incoming
 * payloads go through ChatEventData::fromJson, and what it throws is logged in the handler instead
 * of reaching the caller. The factory at the end owns the current instance and must be initialized
 * before it is asked for one.
 */
#include "core/services/sse/chat_sse_service.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/chat_api.h"

#include <exception>
#include <stdexcept>

namespace porlu::core {

using api::Json;

namespace {
std::optional<qint64> readId(const Json &payload, const char *key)
{
    const auto it = payload.find(key);
    if (it == payload.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number_integer())
        throw std::invalid_argument(std::string("\"") + key + "\" is not an integer");
    return it->get<qint64>();
}

// The same split as in readId: absent and null pass quietly, a number or an object throws and
// makes fromJson fail as a whole.
std::optional<QString> readText(const Json &payload, const char *key)
{
    const auto it = payload.find(key);
    if (it == payload.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not text");
    return api::jsonString(*it);
}

// An absent value is written as an explicit null, so the key is still there and fromJson reads it
// back as absent.
Json optionalJson(const std::optional<qint64> &v)
{
    return v ? Json(*v) : Json(nullptr);
}
Json optionalJson(const std::optional<QString> &v)
{
    return v ? Json(v->toStdString()) : Json(nullptr);
}
} // namespace

std::optional<QDateTime> parseEventTime(const QString &text)
{
    QString t = text.trimmed();
    // A plain date has exactly ten characters, so index 10 is where the "T" belongs: "2024-05-01
    // 10:20:30" becomes "2024-05-01T10:20:30". The size check keeps at(10) in range.
    if (t.size() > 10 && t.at(10) == u' ')
        t[10] = u'T';
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        // A date alone stands for the start of that day in local time.
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

ChatEventData ChatEventData::fromJson(const Json &payload)
{
    // Without this check an array or a bare number would pass as an event with every field absent,
    // because find on them reports no key.
    if (!payload.is_object())
        throw std::invalid_argument("chat event payload is not an object");
    ChatEventData d;
    d.messageId = readId(payload, "messageId");
    d.senderId = readId(payload, "senderId");
    d.receiverId = readId(payload, "receiverId");
    d.content = readText(payload, "content");
    d.sessionId = readText(payload, "sessionId");
    d.senderName = readText(payload, "senderName");
    // Text that cannot be parsed as a time only leaves the timestamp empty; a timestamp that is
    // not text at all throws in readText.
    if (const auto ts = readText(payload, "timestamp"))
        d.timestamp = parseEventTime(*ts);
    return d;
}

Json ChatEventData::toJson() const
{
    Json j = Json::object();
    j["messageId"] = optionalJson(messageId);
    j["senderId"] = optionalJson(senderId);
    j["receiverId"] = optionalJson(receiverId);
    j["content"] = optionalJson(content);
    j["sessionId"] = optionalJson(sessionId);
    j["senderName"] = optionalJson(senderName);
    j["timestamp"] = timestamp ? Json(sseIsoText(*timestamp).toStdString()) : Json(nullptr);
    return j;
}

// A null state selects the one from SseNotificationState::instance(). The API and the state are
// held by reference, so both must outlive the service.
ChatSseService::ChatSseService(api::ChatApi &chatApi, SseNotificationState *state, QObject *parent)
    : QObject(parent)
    , m_log(LoggerConfig::getLogger(QStringLiteral("ChatSseService")))
    , m_chatApi(chatApi)
    , m_state(state ? *state : SseNotificationState::instance())
{}

ChatSseService::~ChatSseService()
{
    // Deleted while the members still exist, so no timeout can reach a half-destroyed service. A
    // QPointer whose timer is already gone yields null, which delete accepts.
    for (auto &[id, timer] : m_typingTimers)
        delete timer.data();
}

QCoro::Task<Json> ChatSseService::sendMessage(qint64 receiverId, QString content)
{
    // A sign-out may release this service while the request is on the way; the logger outlives it.
    Logger &log = m_log;
    log.fine(u"Sending message to user: "_qs + QString::number(receiverId));
    api::ChatMessageDTO message;
    message.receiverId = receiverId;
    message.content = content;
    message.imageUrls = QList<QString>();
    // attempt keeps a failure in reply, so it can be logged here and then passed on by
    // rethrowIfFailed; the lines after that block run for a successful send only.
    auto reply = co_await attempt(m_chatApi.sendMessage(message));
    if (!reply) {
        const LogText text = reply.describeForLog();
        log.severe(u"Failed to send message: "_qs + text, text);
        reply.rethrowIfFailed();
    }
    log.info(u"Message sent successfully"_qs);
    // The caller gets an object in every successful case: an empty reply becomes {}.
    Json result = *reply ? (*reply)->toJson() : Json::object();
    if (!result.is_object())
        result = Json::object();
    co_return result;
}

QCoro::Task<> ChatSseService::markSessionRead(QString sessionId, qint64 messageId)
{
    Logger &log = m_log; // as in sendMessage
    log.info(u"Marking session as read: "_qs + sessionId + u", messageId: "_qs + QString::number(messageId));
    // A failure goes to the caller, which logs it once.
    co_await m_chatApi.markSessionRead(sessionId, messageId);
    log.info(u"Session marked as read successfully"_qs);
}

// A repeated start replaces the receiver's timer, so the automatic stop counts from the latest
// one: with 3000 ms, starts accepted at 0 and 2000 ms lead to one stop at about 5000 ms.
QCoro::Task<> ChatSseService::startTyping(qint64 receiverId)
{
    QPointer<ChatSseService> self(this);
    m_log.info(u"Sending typing start event to user: "_qs + QString::number(receiverId));
    // A failure goes to the caller, which logs it once (see sendInBackground).
    co_await m_chatApi.startTyping(receiverId);
    // The service may have been destroyed during the wait; only the QPointer can tell, so it is
    // checked before any member is touched.
    if (!self)
        co_return;
    m_state.setTyping(receiverId, true);
    auto existing = m_typingTimers.find(receiverId);
    if (existing != m_typingTimers.end()) {
        // Deleting the old timer also drops its connection, so the earlier start can no longer
        // send a stop.
        delete existing->second.data();
        m_typingTimers.erase(existing);
    }
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, receiverId, timer]() {
        auto it = m_typingTimers.find(receiverId);
        // Only the timer still registered for the receiver removes itself. The entry goes before
        // stopTyping runs, which would otherwise find it and delete the timer inside its own
        // signal; deleteLater waits for the same reason.
        if (it != m_typingTimers.end() && it->second == timer) {
            m_typingTimers.erase(it);
            timer->deleteLater();
        }
        sendInBackground(stopTyping(receiverId), u"Automatic typing stop"_qs);
    });
    m_typingTimers[receiverId] = timer;
    timer->start(m_typingStopMs);
    m_log.info(u"Typing start event sent successfully"_qs);
}

QCoro::Task<> ChatSseService::stopTyping(qint64 receiverId)
{
    QPointer<ChatSseService> self(this);
    m_log.info(u"Sending typing stop event to user: "_qs + QString::number(receiverId));
    // A failed call throws here, so the typing state and a timer still running stay as they are.
    co_await m_chatApi.stopTyping(receiverId);
    if (!self)
        co_return;
    m_state.setTyping(receiverId, false);
    auto it = m_typingTimers.find(receiverId);
    if (it != m_typingTimers.end()) {
        delete it->second.data();
        m_typingTimers.erase(it);
    }
    m_log.info(u"Typing stop event sent successfully"_qs);
}

void ChatSseService::handleNewMessage(const Json &payload)
{
    try {
        // Parsing comes first, so a malformed payload throws before any notification is added or
        // the unread count rises.
        const ChatEventData data = ChatEventData::fromJson(payload);
        // Read once, so the substitute id, the notification's time and the last message time agree
        // when the event lacks its own.
        const QDateTime now = QDateTime::currentDateTime();
        SseNotification n;
        n.id = data.messageId ? QString::number(*data.messageId) : QString::number(now.toMSecsSinceEpoch());
        n.title = SseNotificationCopy::newMessageTitle();
        n.message = data.content.value_or(QString());
        n.type = SseNotificationType::info;
        n.timestamp = data.timestamp.value_or(now);
        Json meta = Json::object();
        meta["senderId"] = optionalJson(data.senderId);
        meta["sessionId"] = optionalJson(data.sessionId);
        meta["senderName"] = optionalJson(data.senderName);
        n.metadata = std::move(meta);
        m_state.addNotification(std::move(n));
        m_state.incrementUnreadCount();
        m_state.updateLastMessageTime(data.timestamp.value_or(now));
        m_log.fine(QStringLiteral("New message handled: ") + data.content.value_or(QString()));
    } catch (const std::exception &e) {
        m_log.severe(QStringLiteral("Failed to handle new message: ") + logTextOf(e));
    }
}

void ChatSseService::handleMessageRead(const Json &payload)
{
    try {
        // Parsed only to check the payload and log its id; this handler changes no notification
        // state.
        const ChatEventData data = ChatEventData::fromJson(payload);
        m_log.fine(QStringLiteral("Message read event handled: ")
                   + (data.messageId ? QString::number(*data.messageId) : QStringLiteral("null")));
    } catch (const std::exception &e) {
        m_log.severe(QStringLiteral("Failed to handle message read event: ") + logTextOf(e));
    }
}

void ChatSseService::handleTyping(const Json &payload, bool start)
{
    try {
        const ChatEventData data = ChatEventData::fromJson(payload);
        // Typing state is kept by user id, so an event without a sender has nothing to change and
        // is passed over.
        if (!data.senderId)
            return;
        // No timer is armed here; m_typingTimers belongs to the starts this client sends.
        m_state.setTyping(*data.senderId, start);
        m_log.fine(QStringLiteral("User ") + QString::number(*data.senderId)
                   + (start ? QStringLiteral(" started typing") : QStringLiteral(" stopped typing")));
    } catch (const std::exception &e) {
        m_log.severe((start ? QStringLiteral("Failed to handle typing start event: ")
                            : QStringLiteral("Failed to handle typing stop event: "))
                     + logTextOf(e));
    }
}

void ChatSseService::handleTypingStart(const Json &payload)
{
    handleTyping(payload, true);
}
void ChatSseService::handleTypingStop(const Json &payload)
{
    handleTyping(payload, false);
}

void ChatSseService::dispose()
{
    // Pending automatic stops are dropped, not sent.
    for (auto &[id, timer] : m_typingTimers)
        delete timer.data();
    m_typingTimers.clear();
    m_log.info(QStringLiteral("ChatSseService disposed"));
}

std::unique_ptr<ChatSseService> &ChatSseServiceFactory::slot()
{
    // Returned by reference, so initialize can move the owner out and reset can empty it.
    static std::unique_ptr<ChatSseService> current;
    return current;
}

void ChatSseServiceFactory::initialize(api::ChatApi &chatApi)
{
    // The earlier one is kept alive until reset (its pending automatic stops still fire) by parking it
    // under the new one.
    auto previous = std::move(slot());
    slot() = std::make_unique<ChatSseService>(chatApi);
    // release gives up ownership before the Qt parent takes it, so the old service is deleted
    // once, by the new one. After three calls the first is a child of the second, and the second a
    // child of the third.
    if (previous)
        previous.release()->setParent(slot().get());
}

// The reference survives a later initialize, which keeps the old service as a child, but not a
// reset.
ChatSseService &ChatSseServiceFactory::instance()
{
    if (!slot())
        throw std::logic_error("ChatSseService not initialized. Call initialize() first.");
    return *slot();
}

bool ChatSseServiceFactory::isInitialized()
{
    return slot() != nullptr;
}

void ChatSseServiceFactory::reset()
{
    if (slot())
        slot()->dispose();
    // Destroys the current service together with the earlier ones parked under it.
    slot().reset();
}

} // namespace porlu::core
