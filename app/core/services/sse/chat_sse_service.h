#pragma once

#include "core/services/sse/sse_notification.h"

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace porlu::api {
class ChatApi;
}

namespace porlu::core {

class Logger;

// Parses ISO-8601 loosely: a date, optional time, fraction and zone; a blank may stand for the "T".
std::optional<QDateTime> parseEventTime(const QString &text);

// A chat event payload; every field may be absent. fromJson throws std::invalid_argument on a wrong kind.
struct ChatEventData {
    std::optional<qint64> messageId;
    std::optional<qint64> senderId;
    std::optional<qint64> receiverId;
    std::optional<QString> content;
    std::optional<QString> sessionId;
    std::optional<QString> senderName;
    std::optional<QDateTime> timestamp;

    static ChatEventData fromJson(const api::Json &payload);
    api::Json toJson() const;
};

class ChatSseService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTypingStopMs = 3000;

    explicit ChatSseService(api::ChatApi &chatApi, SseNotificationState *state = nullptr, QObject *parent = nullptr);
    ~ChatSseService() override;

    QCoro::Task<api::Json> sendMessage(qint64 receiverId, QString content);
    QCoro::Task<> markSessionRead(QString sessionId, qint64 messageId);
    QCoro::Task<> startTyping(qint64 receiverId);
    QCoro::Task<> stopTyping(qint64 receiverId);

    void handleNewMessage(const api::Json &payload);
    void handleMessageRead(const api::Json &payload);
    void handleTypingStart(const api::Json &payload);
    void handleTypingStop(const api::Json &payload);

    void dispose();
    bool hasTypingTimer(qint64 receiverId) const { return m_typingTimers.count(receiverId) != 0; }
    void setTypingStopMs(int ms) { m_typingStopMs = ms; }

private:
    void handleTyping(const api::Json &payload, bool start);

    Logger &m_log;
    api::ChatApi &m_chatApi;
    SseNotificationState &m_state;
    std::map<qint64, QPointer<QTimer>> m_typingTimers;
    int m_typingStopMs = kTypingStopMs;
};

// The chat screens' own service, apart from the locator's.
class ChatSseServiceFactory
{
public:
    static void initialize(api::ChatApi &chatApi);
    static ChatSseService &instance(); // throws std::logic_error before initialize
    static void reset();
    static bool isInitialized();

private:
    static std::unique_ptr<ChatSseService> &slot();
};

} // namespace porlu::core
