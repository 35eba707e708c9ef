/*
 * Keeps the live notification records, the unread count and the typing users, and supplies the
 * two-language wording of the notices. addNotification, setTyping and incrementUnreadCount change
 * their field first and then go through notifyStateChange, which sends one SSE_STATE_CHANGE event
 * on the bus, so the counts in the event are the new ones. The wording half shares no state with
 * the records: its methods ask the language source at each call and return finished strings. A
 * stored notification therefore keeps the language it was written in.
 */
#include "core/services/sse/sse_notification.h"

#include "core/services/sse/global_event_bus.h"

#include <algorithm>

namespace porlu::core {

using api::Json;

// Every value but warning yields "info", so a new enumerator needs its own branch here. The result
// also goes out as "type" in toJson().
QString sseNotificationTypeName(SseNotificationType type)
{
    return type == SseNotificationType::warning ? QStringLiteral("warning") : QStringLiteral("info");
}

QString sseNotificationTypeText(SseNotificationType type)
{
    return QStringLiteral("SseNotificationType.") + sseNotificationTypeName(type);
}

// A UTC moment gets a trailing "Z" while a plain local one carries no offset; an invalid QDateTime
// gives an empty text.
QString sseIsoText(const QDateTime &moment)
{
    return moment.toString(Qt::ISODateWithMs);
}

Json SseNotification::toJson() const
{
    Json j = Json::object();
    j["id"] = id.toStdString();
    j["title"] = title.toStdString();
    j["message"] = message.toStdString();
    j["type"] = sseNotificationTypeName(type).toStdString();
    j["timestamp"] = sseIsoText(timestamp).toStdString();
    // The key is written even without metadata, as null, so the record has the same six keys
    // either way.
    j["metadata"] = metadata ? *metadata : Json(nullptr);
    return j;
}

SseNotificationState &SseNotificationState::instance()
{
    // Allocated once and never deleted, so a reference to it stays valid until the process ends,
    // static destructors included.
    static SseNotificationState *state = new SseNotificationState(GlobalEventBus::instance());
    return *state;
}

SseNotificationState::SseNotificationState(GlobalEventBus &bus)
    : m_bus(bus)
{}

void SseNotificationState::notifyStateChange(const QString &event, const Json &entries)
{
    Json map = Json::object();
    map["event"] = event.toStdString();
    map["timestamp"] = sseIsoText(QDateTime::currentDateTime()).toStdString();
    // Copied after the two fixed keys: an entry named "event" or "timestamp" would replace the
    // value set above.
    for (auto it = entries.begin(); it != entries.end(); ++it)
        map[it.key()] = it.value();
    m_bus.emitEvent(QStringLiteral("SSE_STATE_CHANGE"), map, QStringLiteral("SseNotificationState"));
}

void SseNotificationState::addNotification(SseNotification notification)
{
    // Taken before the move below, which leaves the texts of `notification` unspecified.
    Json record = notification.toJson();
    m_notifications.push_back(std::move(notification));
    // Records run from oldest to newest, so the surplus is cut from the front. The 1001st record
    // gives 1001 - 1000 = 1 to erase, and totalCount then reports 1000.
    if (m_notifications.size() > kMaxNotifications)
        m_notifications.erase(m_notifications.begin(),
                              m_notifications.begin() + std::ptrdiff_t(m_notifications.size() - kMaxNotifications));
    Json entries = Json::object();
    entries["notification"] = std::move(record);
    entries["totalCount"] = m_notifications.size();
    notifyStateChange(QStringLiteral("notificationAdded"), entries);
}

// Keeps a user in the list at most once and sends an event only for a real change: two calls with
// true in a row give one event, and false for a user who is not listed gives none.
void SseNotificationState::setTyping(qint64 userId, bool isTyping)
{
    const auto it = std::find(m_typingUsers.begin(), m_typingUsers.end(), userId);
    if (isTyping) {
        if (it != m_typingUsers.end())
            return;
        m_typingUsers.push_back(userId);
    } else {
        if (it == m_typingUsers.end())
            return;
        m_typingUsers.erase(it);
    }
    Json entries = Json::object();
    entries["userId"] = userId;
    entries["isTyping"] = isTyping;
    entries["typingUsersCount"] = m_typingUsers.size();
    notifyStateChange(QStringLiteral("typingChanged"), entries);
}

// Adds one per call; clearForSignOut() is the only thing that brings the count down again.
void SseNotificationState::incrementUnreadCount()
{
    ++m_unreadCount;
    Json entries = Json::object();
    entries["count"] = m_unreadCount;
    notifyStateChange(QStringLiteral("unreadCountChanged"), entries);
}

// Stores nothing. The time travels in the event alone, so a listener that was not subscribed at
// that moment cannot ask for it later.
void SseNotificationState::updateLastMessageTime(const QDateTime &time)
{
    Json entries = Json::object();
    entries["time"] = sseIsoText(time).toStdString();
    notifyStateChange(QStringLiteral("lastMessageTimeChanged"), entries);
}

// Sends no bus event, so SSE_STATE_CHANGE listeners are not told; whoever shows these values has
// to read the accessors again.
void SseNotificationState::clearForSignOut()
{
    m_notifications.clear();
    m_unreadCount = 0;
    m_typingUsers.clear();
}

namespace {
// The static sits inside a function so that it is built at the first call, whichever code makes
// it. Until a source is set it holds an empty std::function.
std::function<QString()> &languageSource()
{
    static std::function<QString()> source;
    return source;
}
} // namespace

// Replaces the earlier source. It takes effect with the next text asked for, and passing an empty
// function brings back Chinese.
void SseNotificationCopy::setLanguageSource(std::function<QString()> source)
{
    languageSource() = std::move(source);
}

// The prefix test is case-sensitive: "en" and "en-US" count as English, "EN" does not. A source
// that throws is treated like one that is not set, so a failed language lookup costs a handler the
// English wording but not its notice.
bool SseNotificationCopy::isEnglish()
{
    try {
        const auto &source = languageSource();
        return source && source().startsWith(QStringLiteral("en"));
    } catch (...) {
        return false;
    }
}

namespace {
// Both views point at literals, and only the chosen one is copied into a QString. For texts
// without parameters; those with an id or an amount test isEnglish() themselves.
QString pick(QStringView english, QStringView chinese)
{
    return (SseNotificationCopy::isEnglish() ? english : chinese).toString();
}
} // namespace

// A title and its message are two separate calls, and each reads the language anew.
QString SseNotificationCopy::storeCreatedTitle()
{
    return pick(u"Store created", u"商店創建成功");
}
QString SseNotificationCopy::storeCreatedMessage()
{
    return pick(u"Your store has been created", u"您的商店已成功創建");
}
QString SseNotificationCopy::storeInfoUpdatedTitle()
{
    return pick(u"Store info updated", u"商店資訊已更新");
}
QString SseNotificationCopy::storeInfoUpdatedMessage()
{
    return pick(u"Your store info has been updated", u"您的商店資訊已成功更新");
}
QString SseNotificationCopy::storeLogoUpdatedTitle()
{
    return pick(u"Store logo updated", u"商店Logo已更新");
}
QString SseNotificationCopy::storeLogoUpdatedMessage()
{
    return pick(u"Your store logo has been updated", u"您的商店Logo已成功更新");
}
QString SseNotificationCopy::storeCoverUpdatedTitle()
{
    return pick(u"Store cover updated", u"商店封面已更新");
}
QString SseNotificationCopy::storeCoverUpdatedMessage()
{
    return pick(u"Your store cover image has been updated", u"您的商店封面圖片已成功更新");
}
QString SseNotificationCopy::storeLogoRemovedTitle()
{
    return pick(u"Store logo removed", u"商店Logo已移除");
}
QString SseNotificationCopy::storeLogoRemovedMessage()
{
    return pick(u"Your store logo has been removed", u"您的商店Logo已成功移除");
}
QString SseNotificationCopy::storeCoverRemovedTitle()
{
    return pick(u"Store cover removed", u"商店封面已移除");
}
QString SseNotificationCopy::storeCoverRemovedMessage()
{
    return pick(u"Your store cover image has been removed", u"您的商店封面圖片已成功移除");
}
QString SseNotificationCopy::storeShippingConfigUpdatedTitle()
{
    return pick(u"Shipping settings updated", u"物流設定已更新");
}
QString SseNotificationCopy::storeShippingConfigUpdatedMessage()
{
    return pick(u"Your store shipping settings have been updated", u"您的商店物流設定已成功更新");
}
QString SseNotificationCopy::storeStatusChangedTitle()
{
    return pick(u"Store status changed", u"商店狀態已變更");
}
QString SseNotificationCopy::storeStatusChangedMessage()
{
    return pick(u"Your store status has been updated", u"您的商店狀態已更新");
}
// One title serves both the start and the end of maintenance; the message the caller picks tells
// them apart.
QString SseNotificationCopy::systemMaintenanceTitle()
{
    return pick(u"System maintenance", u"系統維護");
}
QString SseNotificationCopy::systemMaintenanceStartMessage()
{
    return pick(u"System maintenance has started", u"系統維護已開始");
}
QString SseNotificationCopy::systemMaintenanceEndMessage()
{
    return pick(u"System maintenance has ended", u"系統維護已結束");
}
QString SseNotificationCopy::systemErrorTitle()
{
    return pick(u"System error", u"系統錯誤");
}
QString SseNotificationCopy::systemErrorMessage()
{
    return pick(u"A system error occurred", u"系統發生錯誤");
}
QString SseNotificationCopy::authLoginTitle()
{
    return pick(u"Signed in", u"登入成功");
}
QString SseNotificationCopy::authLoginMessage()
{
    return pick(u"You have signed in successfully", u"您已成功登入");
}
QString SseNotificationCopy::authLogoutTitle()
{
    return pick(u"Signed out", u"登出成功");
}
QString SseNotificationCopy::authLogoutMessage()
{
    return pick(u"You have signed out successfully", u"您已成功登出");
}
QString SseNotificationCopy::passwordResetTitle()
{
    return pick(u"Password reset", u"密碼重設");
}
QString SseNotificationCopy::passwordResetMessage()
{
    return pick(u"Password reset successfully", u"密碼重設成功");
}
// The order titles hold no id, so the message is what tells two orders apart; the matching
// messages further down take the id.
QString SseNotificationCopy::orderCreatedTitle()
{
    return pick(u"New order", u"新訂單");
}
QString SseNotificationCopy::orderStatusChangedTitle()
{
    return pick(u"Order status updated", u"訂單狀態更新");
}
QString SseNotificationCopy::orderShippedTitle()
{
    return pick(u"Order shipped", u"訂單已出貨");
}
QString SseNotificationCopy::orderDeliveredTitle()
{
    return pick(u"Order delivered", u"訂單已送達");
}
QString SseNotificationCopy::orderCompletedTitle()
{
    return pick(u"Order completed", u"訂單完成");
}
QString SseNotificationCopy::orderCancelledTitle()
{
    return pick(u"Order cancelled", u"訂單取消");
}
QString SseNotificationCopy::messageSentTitle()
{
    return pick(u"Message sent", u"訊息已發送");
}
QString SseNotificationCopy::messageSentMessage()
{
    return pick(u"Message sent successfully", u"訊息已成功發送");
}
// Has no message counterpart in this class, so the caller brings the body text itself.
QString SseNotificationCopy::newMessageTitle()
{
    return pick(u"New message", u"新訊息");
}
QString SseNotificationCopy::transactionCompletedTitle()
{
    return pick(u"Transaction completed", u"交易完成");
}
QString SseNotificationCopy::withdrawSuccessTitle()
{
    return pick(u"Withdrawal successful", u"提款成功");
}
QString SseNotificationCopy::rechargeSuccessTitle()
{
    return pick(u"Recharge successful", u"充值成功");
}
QString SseNotificationCopy::balanceDecreasedTitle()
{
    return pick(u"Balance decreased", u"餘額減少");
}
QString SseNotificationCopy::balanceIncreasedTitle()
{
    return pick(u"Balance increased", u"餘額增加");
}
// The id goes in as given, without quoting or a check for an empty one: "A17" gives "You received
// a new order A17".
QString SseNotificationCopy::orderCreatedMessage(const QString &orderId)
{
    return isEnglish() ? QStringLiteral("You received a new order ") + orderId + QString()
                       : QStringLiteral("您收到新訂單 ") + orderId + QString();
}
QString SseNotificationCopy::orderShippedMessage(const QString &orderId)
{
    return isEnglish() ? QStringLiteral("Order ") + orderId + QStringLiteral(" has been shipped")
                       : QStringLiteral("訂單 ") + orderId + QStringLiteral(" 已出貨");
}
QString SseNotificationCopy::orderDeliveredMessage(const QString &orderId)
{
    return isEnglish() ? QStringLiteral("Order ") + orderId + QStringLiteral(" has been delivered")
                       : QStringLiteral("訂單 ") + orderId + QStringLiteral(" 已送達");
}
QString SseNotificationCopy::orderCompletedMessage(const QString &orderId)
{
    return isEnglish() ? QStringLiteral("Order ") + orderId + QStringLiteral(" has been completed")
                       : QStringLiteral("訂單 ") + orderId + QStringLiteral(" 已完成");
}
QString SseNotificationCopy::orderCancelledMessage(const QString &orderId)
{
    return isEnglish() ? QStringLiteral("Order ") + orderId + QStringLiteral(" has been cancelled")
                       : QStringLiteral("訂單 ") + orderId + QStringLiteral(" 已取消");
}
QString SseNotificationCopy::transactionCompletedMessage(const QString &transactionId)
{
    return isEnglish() ? QStringLiteral("Transaction ") + transactionId + QStringLiteral(" has been completed")
                       : QStringLiteral("交易 ") + transactionId + QStringLiteral(" 已完成");
}
// newStatus is not translated here: a caller that passes "shipped" gets that word inside the
// Chinese sentence too.
QString SseNotificationCopy::orderStatusChangedMessage(const QString &orderId, const QString &newStatus)
{
    return isEnglish() ? QStringLiteral("Order ") + orderId + QStringLiteral(" status updated to ") + newStatus
                       : QStringLiteral("訂單 ") + orderId + QStringLiteral(" 狀態已更新為 ") + newStatus;
}
// The amount arrives as text, so decimals and rounding are settled by the caller. "50.00" and
// "USD" give "Withdrawal of 50.00 USD successful".
QString SseNotificationCopy::withdrawSuccessMessage(const QString &amount, const QString &currency)
{
    return isEnglish() ? QStringLiteral("Withdrawal of ") + amount + u' ' + currency + QStringLiteral(" successful")
                       : QStringLiteral("提款 ") + amount + u' ' + currency + QStringLiteral(" 成功");
}
QString SseNotificationCopy::rechargeSuccessMessage(const QString &amount, const QString &currency)
{
    return isEnglish() ? QStringLiteral("Recharge of ") + amount + u' ' + currency + QStringLiteral(" successful")
                       : QStringLiteral("充值 ") + amount + u' ' + currency + QStringLiteral(" 成功");
}
// The wording carries the direction, so the caller passes the size of the change without a sign;
// "-5" would read "decreased by -5".
QString SseNotificationCopy::balanceDecreasedMessage(const QString &amount, const QString &currency)
{
    return isEnglish() ? QStringLiteral("Your balance decreased by ") + amount + u' ' + currency + QString()
                       : QStringLiteral("您的餘額減少了 ") + amount + u' ' + currency + QString();
}
QString SseNotificationCopy::balanceIncreasedMessage(const QString &amount, const QString &currency)
{
    return isEnglish() ? QStringLiteral("Your balance increased by ") + amount + u' ' + currency + QString()
                       : QStringLiteral("您的餘額增加了 ") + amount + u' ' + currency + QString();
}

} // namespace porlu::core
