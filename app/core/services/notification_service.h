#pragma once

#include "porlu/api/model/notification_response_dto.h"

#include <QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace porlu::api {
class MemberNotificationsApi;
}

namespace porlu::core {

class Logger;

// One notification as the message centre lists it: every field filled, the id kept as text.
struct Message {
    QString id;      // the record's id in decimal, "null" when it has none
    QString title;   // empty when absent
    QString content; // empty when absent
    QString time;    // the creation time (the conversion's when absent), local, "yyyy-MM-dd HH:mm"
    bool isRead = false;
    QString type; // the wire value of the type, "unknown" when it has none or one outside the vocabulary

    static Message fromNotificationResponseDTO(const api::NotificationResponseDTO &record);
    // The same message, read.
    Message copyWith() const;

    friend bool operator==(const Message &, const Message &) = default;
};

// The member's notification inbox on the server. Nothing is cached: every call is one request.
class NotificationService
{
public:
    // The first page's size of the list, and of the unread count.
    static constexpr qint64 kPageSize = 10;
    static constexpr qint64 kCountPageSize = 1000;

    virtual ~NotificationService() = default;

    // The first page of ten, kept where the type's wire value equals `type` exactly and the read state
    // (absent: unread) equals `isRead`, each only when given; server order. An empty answer is an empty
    // list; a failure is logged and raised again.
    virtual QCoro::Task<QList<api::NotificationResponseDTO>> getMessages(std::optional<QString> type = std::nullopt,
                                                                         std::optional<bool> isRead = std::nullopt) = 0;
    // The unread among the first thousand; 0 when the server fails.
    virtual QCoro::Task<qint64> getUnreadCount() = 0;
    // These raise the server's failure after logging it.
    virtual QCoro::Task<void> markAsRead(qint64 notificationId) = 0;
    virtual QCoro::Task<void> markAllAsRead() = 0;
    virtual QCoro::Task<void> deleteMessage(qint64 notificationId) = 0;
};

class NotificationServiceImpl final : public NotificationService
{
public:
    // Both outlive the service.
    NotificationServiceImpl(api::MemberNotificationsApi &api, Logger &logger);

    QCoro::Task<QList<api::NotificationResponseDTO>> getMessages(std::optional<QString> type = std::nullopt,
                                                                 std::optional<bool> isRead = std::nullopt) override;
    QCoro::Task<qint64> getUnreadCount() override;
    QCoro::Task<void> markAsRead(qint64 notificationId) override;
    QCoro::Task<void> markAllAsRead() override;
    QCoro::Task<void> deleteMessage(qint64 notificationId) override;

private:
    api::MemberNotificationsApi &m_api;
    Logger &m_logger;
};

} // namespace porlu::core
