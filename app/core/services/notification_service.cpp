/*
 * Reads and changes the member's notifications through the API object, and converts records into
 * the flat Message form. Each service method logs its start, awaits one request wrapped in
 * attempt, and checks the outcome before touching the result. Failures are logged and rethrown,
 * except in getUnreadCount, which answers 0. Filtering and counting happen here on the page
 * received, not on the server.
 */
#include "core/services/notification_service.h"

#include "core/async/attempt.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/member_notifications_api.h"

namespace porlu::core {

namespace {

// Keeps an absent filter visible in the log as "null", distinct from an empty text.
QString notificationFilterText(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

QString notificationFilterFlag(const std::optional<bool> &value)
{
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
}

} // namespace

// Fills every field even from an empty record, so absent values become fixed texts or defaults.
Message Message::fromNotificationResponseDTO(const api::NotificationResponseDTO &record)
{
    Message message;
    message.id = record.id ? QString::number(*record.id) : QStringLiteral("null");
    message.title = record.title.value_or(QString());
    message.content = record.content.value_or(QString());
    // A record without a creation time gets the moment of conversion. Converting it twice can
    // therefore give messages that compare unequal, since the time takes part in the comparison.
    message.time = DateTimeFormatter::format(record.createdAt.value_or(DateTimeFormatter::now()),
                                             DateTimeFormatType::dateTime, QStringLiteral("yyyy-MM-dd HH:mm"));
    message.isRead = record.isRead.value_or(false);
    message.type = record.type ? record.type->wireText() : QStringLiteral("unknown");
    return message;
}

// Takes no arguments: it sets only the read flag, on a copy, and leaves this message and the
// server untouched.
Message Message::copyWith() const
{
    Message read = *this;
    read.isRead = true;
    return read;
}

NotificationServiceImpl::NotificationServiceImpl(api::MemberNotificationsApi &api, Logger &logger)
    : m_api(api)
    , m_logger(logger)
{}

QCoro::Task<QList<api::NotificationResponseDTO>> NotificationServiceImpl::getMessages(std::optional<QString> type,
                                                                                      std::optional<bool> isRead)
{
    m_logger.info(QStringLiteral("Fetching notifications: type=%1, isRead=%2, page=1, size=%3")
                      .arg(notificationFilterText(type), notificationFilterFlag(isRead))
                      .arg(kPageSize));
    m_logger.info(QStringLiteral("API page: 1"));
    // Only the page size is sent. The filters apply to these records afterwards, so if 3 of 10 are
    // unread, asking for unread returns 3, even when later pages hold more.
    auto page = co_await attempt(m_api.getNotifications(kPageSize));
    if (!page) {
        m_logger.severe(QStringLiteral("Failed to fetch notifications: ") + page.describeForLog());
        // Leaves the coroutine with the original failure; the lines below dereference page and
        // rely on that.
        page.rethrowIfFailed();
    }
    // The first check was for a failed request; this one is for a request that succeeded without a
    // page.
    if (!*page) {
        m_logger.warning(QStringLiteral("API returned null content"));
        co_return {};
    }
    QList<api::NotificationResponseDTO> kept;
    for (const api::NotificationResponseDTO &record : std::as_const((*page)->content)) {
        // Case matters, and a record without a type never matches one.
        if (type && (!record.type || record.type->wireText() != *type))
            continue;
        // A record without a read flag counts as unread, so it is kept for false and dropped for
        // true.
        if (isRead && record.isRead.value_or(false) != *isRead)
            continue;
        kept.append(record);
    }
    m_logger.info(QStringLiteral("Retrieved %1 notifications").arg(kept.size()));
    co_return kept;
}

// Counts locally within one page of kCountPageSize, so a member with 1200 unread notifications
// sees at most 1000.
QCoro::Task<qint64> NotificationServiceImpl::getUnreadCount()
{
    m_logger.info(QStringLiteral("Getting unread count"));
    auto page = co_await attempt(m_api.getNotifications(kCountPageSize));
    if (!page) {
        m_logger.severe(QStringLiteral("Failed to get unread count: ") + page.describeForLog());
        // The failure stops here, so a caller cannot tell it from an inbox with nothing unread.
        co_return 0;
    }
    qint64 unread = 0;
    if (*page) {
        for (const api::NotificationResponseDTO &record : std::as_const((*page)->content)) {
            if (!record.isRead.value_or(false))
                ++unread;
        }
    }
    m_logger.info(QStringLiteral("Unread count: %1").arg(unread));
    co_return unread;
}

QCoro::Task<void> NotificationServiceImpl::markAsRead(qint64 notificationId)
{
    m_logger.info(QStringLiteral("Marking notification as read: %1").arg(notificationId));
    auto marked = co_await attempt(m_api.markAsRead(notificationId));
    if (!marked) {
        m_logger.severe(QStringLiteral("Failed to mark notification as read: ") + marked.describeForLog());
        // Rethrown after logging, so the success line below is written only when the request went
        // through.
        marked.rethrowIfFailed();
    }
    m_logger.info(QStringLiteral("Successfully marked notification as read: %1").arg(notificationId));
}

// One request covers the whole inbox; no ids are collected first.
QCoro::Task<void> NotificationServiceImpl::markAllAsRead()
{
    m_logger.info(QStringLiteral("Marking all notifications as read"));
    auto marked = co_await attempt(m_api.markAllAsRead());
    if (!marked) {
        m_logger.severe(QStringLiteral("Failed to mark all notifications as read: ") + marked.describeForLog());
        marked.rethrowIfFailed();
    }
    m_logger.info(QStringLiteral("Successfully marked all notifications as read"));
}

// Removes the record on the server only; a list returned earlier by getMessages still contains it.
QCoro::Task<void> NotificationServiceImpl::deleteMessage(qint64 notificationId)
{
    m_logger.info(QStringLiteral("Deleting notification: %1").arg(notificationId));
    auto deleted = co_await attempt(m_api.deleteNotification(notificationId));
    if (!deleted) {
        m_logger.severe(QStringLiteral("Failed to delete notification: ") + deleted.describeForLog());
        deleted.rethrowIfFailed();
    }
    m_logger.info(QStringLiteral("Successfully deleted notification: %1").arg(notificationId));
}

} // namespace porlu::core
