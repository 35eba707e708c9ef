/*
 * Declares the notification record, the state object that collects such records, and the texts
 * that fill them. A handler takes its wording from SseNotificationCopy, builds an SseNotification
 * and hands it to SseNotificationState, which stores it and announces the change on the bus.
 * Nothing here takes a lock, so the state and the language source have to be used from one thread
 * or guarded by the caller.
 */
#pragma once

#include "porlu/api/json.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace porlu::core {

class GlobalEventBus;

// The names from sseNotificationTypeName() go into the JSON records, so renaming an enumerator
// alone does not change what listeners receive.
enum class SseNotificationType {
    info,
    warning
};
QString sseNotificationTypeName(SseNotificationType type); // "info"
QString sseNotificationTypeText(SseNotificationType type); // "SseNotificationType.info"

struct SseNotification {
    // Not checked for uniqueness: adding the same id twice keeps two records.
    QString id;
    QString title;
    QString message;
    SseNotificationType type = SseNotificationType::info;
    QDateTime timestamp;
    // Free-form extra data; left unset, it appears as null in toJson().
    std::optional<api::Json> metadata;

    api::Json toJson() const;
};

// ISO-8601 local time with milliseconds, as the live-event records write it.
QString sseIsoText(const QDateTime &moment);

// The process-wide notification records, chat unread count and typing users, announced on the bus.
class SseNotificationState
{
public:
    // Upper limit of the stored records; when it is passed, the oldest go first.
    static constexpr std::size_t kMaxNotifications = 1000;

    static SseNotificationState &instance();
    // Keeps a reference, so `bus` must outlive this object. Being public, it also allows a
    // separate state on another bus, whose events listeners of the process-wide bus do not see.
    explicit SseNotificationState(GlobalEventBus &bus);

    // Takes the notification by value, so a caller that no longer needs its copy can move it in.
    void addNotification(SseNotification notification);
    void setTyping(qint64 userId, bool isTyping);
    void incrementUnreadCount();
    void updateLastMessageTime(const QDateTime &time);
    // Sign-out: the next user starts with no records, no count and nobody typing.
    void clearForSignOut();

    // Refers to the live vector: a later addNotification() or clearForSignOut() can invalidate
    // iterators and element references, so copy what must last.
    const std::vector<SseNotification> &notifications() const { return m_notifications; }
    int unreadCount() const { return m_unreadCount; }
    const std::vector<qint64> &typingUsers() const { return m_typingUsers; }

private:
    // `entries` must be a JSON object, since its keys are merged into the event map.
    void notifyStateChange(const QString &event, const api::Json &entries);

    GlobalEventBus &m_bus;
    int m_unreadCount = 0;
    // Ids in the order the users began typing. The search is linear, which suits a short list.
    std::vector<qint64> m_typingUsers;
    std::vector<SseNotification> m_notifications;
};

// The bilingual texts of the notices; English when the stored language starts with "en".
class SseNotificationCopy
{
public:
    // Where the stored language is read; the wiring sets it. Without one the texts are Chinese.
    static void setLanguageSource(std::function<QString()> source);
    // Asks the source on each call and caches nothing, so a language change shows in the next
    // text.
    static bool isEnglish();
    static QString storeCreatedTitle();
    static QString storeCreatedMessage();
    static QString storeInfoUpdatedTitle();
    static QString storeInfoUpdatedMessage();
    static QString storeLogoUpdatedTitle();
    static QString storeLogoUpdatedMessage();
    static QString storeCoverUpdatedTitle();
    static QString storeCoverUpdatedMessage();
    static QString storeLogoRemovedTitle();
    static QString storeLogoRemovedMessage();
    static QString storeCoverRemovedTitle();
    static QString storeCoverRemovedMessage();
    static QString storeShippingConfigUpdatedTitle();
    static QString storeShippingConfigUpdatedMessage();
    static QString storeStatusChangedTitle();
    static QString storeStatusChangedMessage();
    static QString systemMaintenanceTitle();
    static QString systemMaintenanceStartMessage();
    static QString systemMaintenanceEndMessage();
    static QString systemErrorTitle();
    static QString systemErrorMessage();
    static QString authLoginTitle();
    static QString authLoginMessage();
    static QString authLogoutTitle();
    static QString authLogoutMessage();
    static QString passwordResetTitle();
    static QString passwordResetMessage();
    static QString orderCreatedTitle();
    static QString orderCreatedMessage(const QString &orderId);
    static QString orderStatusChangedTitle();
    static QString orderStatusChangedMessage(const QString &orderId, const QString &newStatus);
    static QString orderShippedTitle();
    static QString orderShippedMessage(const QString &orderId);
    static QString orderDeliveredTitle();
    static QString orderDeliveredMessage(const QString &orderId);
    static QString orderCompletedTitle();
    static QString orderCompletedMessage(const QString &orderId);
    static QString orderCancelledTitle();
    static QString orderCancelledMessage(const QString &orderId);
    static QString messageSentTitle();
    static QString messageSentMessage();
    static QString newMessageTitle();
    static QString transactionCompletedTitle();
    static QString transactionCompletedMessage(const QString &transactionId);
    static QString withdrawSuccessTitle();
    static QString withdrawSuccessMessage(const QString &amount, const QString &currency);
    static QString rechargeSuccessTitle();
    static QString rechargeSuccessMessage(const QString &amount, const QString &currency);
    static QString balanceDecreasedTitle();
    static QString balanceDecreasedMessage(const QString &amount, const QString &currency);
    static QString balanceIncreasedTitle();
    static QString balanceIncreasedMessage(const QString &amount, const QString &currency);
};

} // namespace porlu::core
