/*
 * Turns live event payloads into notifications, event counts, log lines and profile refreshes.
 * Each domain handler builds a table that pairs an event type with a function, mostly through
 * plainNotice, parsedNotice or cartRefresh, and buildAllSseHandlers merges these tables into one.
 * The functions share a single SseHandlerContext, held by reference, so that context must outlive
 * every table built from it. When an event arrives, its function reads the payload, records the
 * result through the context and then starts any refresh. Most bodies run inside guarded, which
 * turns an exception into a severe log entry.
 */
#include "core/services/sse/sse_domain_handlers.h"

#include "core/async/detached_task.h"
#include "core/services/sse/chat_sse_service.h"
#include "core/services/sse/sse_stats_service.h"
#include "core/utils/logger_config.h"

#include <exception>
#include <stdexcept>

namespace porlu::core {

using api::Json;
using T = SseEventType;

// Throws std::invalid_argument for a payload that is not an object or whose timestamp is neither
// text nor null. Inside guarded such an event ends as a log entry, with no notification and no
// count.
EventData EventData::fromJson(const Json &payload)
{
    if (!payload.is_object())
        throw std::invalid_argument("event payload is not an object");
    // The local clock is the default time. It stays in place when the timestamp is missing, null,
    // or text that parseEventTime cannot read, so a bad date string does not lose the event.
    EventData d{payload, QDateTime::currentDateTime()};
    const auto it = payload.find("timestamp");
    if (it != payload.end() && !it->is_null()) {
        if (!it->is_string())
            throw std::invalid_argument("\"timestamp\" is not text");
        if (const auto t = parseEventTime(api::jsonString(*it)))
            d.timestamp = *t;
    }
    return d;
}

// A missing key and a value of another type both give nullopt. Numbers are not converted:
// {"orderId": 17} yields nothing, while {"orderId": "17"} yields 17.
std::optional<QString> EventData::getString(const char *key) const
{
    const auto it = data.find(key);
    if (it == data.end() || !it->is_string())
        return std::nullopt;
    return api::jsonString(*it);
}

Json EventData::toJson() const
{
    // Works on a copy, so data keeps the payload as received. The copy's timestamp is overwritten
    // with the time actually used, which means a payload that came without one gains it here.
    Json j = data;
    j["timestamp"] = sseIsoText(timestamp).toStdString();
    return j;
}

namespace {

LogText textOf(const std::exception &e)
{
    return logTextOf(e);
}

// Makes a log sentence from a subject, for example "store created" becomes "Store created". Just
// the first character changes.
QString capitalized(const QString &subject)
{
    return subject.isEmpty() ? subject : subject.left(1).toUpper() + subject.mid(1);
}

// The id comes from the local clock in milliseconds at the moment of recording, so it is
// independent of the event's own timestamp.
QString nowId()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// A payload text inside a message; a missing or non-text value shows as nothing.
QString textIn(const EventData &d, const char *key)
{
    return d.getString(key).value_or(QString());
}

// Common last step for every handler that shows a notification. The count is raised after the
// notification is added, so if adding throws, the event is not counted. The count is keyed by the
// type's wire text, the same key the handlers without a notification use.
void record(SseHandlerContext &ctx, SseEventType type, QString title, QString message, SseNotificationType kind,
            QDateTime time, std::optional<Json> metadata)
{
    SseNotification n{nowId(), std::move(title), std::move(message), kind, std::move(time), std::move(metadata)};
    ctx.addNotification(std::move(n));
    ctx.incrementEventCount(type.wireText());
}

// Runs body at once and lets no exception out, so the caller sees a normal return even when the
// event failed. Steps of body that ran before the throw are not undone. It covers synchronous
// work; a coroutine that fails after suspending needs its own try block, as refreshAfterCart has.
template<class F>
void guarded(SseHandlerContext &ctx, const QString &subject, F &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        ctx.logger().severe(QStringLiteral("Failed to handle ") + subject + QStringLiteral(": ") + textOf(e),
                            textOf(e));
    } catch (...) {
        ctx.logger().severe(QStringLiteral("Failed to handle ") + subject + QStringLiteral(": unknown error"));
    }
}

// For events whose text does not depend on the payload. The payload is not parsed: it may have any
// shape, goes whole into the metadata, and the notification carries the local time even if the
// payload has a timestamp.
SseHandlerFunction plainNotice(SseHandlerContext &ctx, SseEventType type, QString (*title)(), QString (*message)(),
                               SseNotificationType kind, QString subject)
{
    // Title and message are captured as functions and called for each event, so the text is
    // produced when the event arrives and not when the table is built.
    return [&ctx, type, title, message, kind, subject](const Json &payload) {
        guarded(ctx, subject, [&] {
            record(ctx, type, title(), message(), kind, QDateTime::currentDateTime(), payload);
            ctx.logger().info(capitalized(subject) + QStringLiteral(" event handled"));
        });
    };
}

using MessageOf = std::function<QString(const EventData &)>;

// For events whose text is built from payload fields. message and logLine read the same parsed
// data, so the notification and the log agree. An empty refreshReason, the default, means the
// event does not refresh the profile.
SseHandlerFunction parsedNotice(SseHandlerContext &ctx, SseEventType type, QString (*title)(), MessageOf message,
                                QString subject, MessageOf logLine, QString refreshReason = {})
{
    return [&ctx, type, title, message, subject, logLine, refreshReason](const Json &payload) {
        guarded(ctx, subject, [&] {
            // Parsing comes first, so a malformed payload throws before anything is recorded,
            // logged or refreshed.
            const EventData d = EventData::fromJson(payload);
            record(ctx, type, title(), message(d), SseNotificationType::info, d.timestamp, d.toJson());
            ctx.logger().info(logLine(d));
            // The refresh comes last; if it throws, the notification and the count already stand.
            if (!refreshReason.isEmpty())
                ctx.triggerProfileRefresh(refreshReason);
        });
    };
}

// Runs detached, after the handler that started it may have returned. The label is therefore taken
// by value and lives in the coroutine frame, while ctx is a plain pointer whose target must stay
// alive until the refresh ends. Both catch blocks keep a failed refresh inside this coroutine,
// since no caller awaits it.
QCoro::Task<> refreshAfterCart(SseHandlerContext *ctx, QString label)
{
    try {
        co_await ctx->refreshUserInfo();
        ctx->logger().info(u"✅ [SseProvider] 購物車"_qs + label + u" - 用戶資訊已刷新"_qs);
    } catch (const std::exception &e) {
        ctx->logger().warning(u"⚠️ [SseProvider] 購物車"_qs + label + u" - 刷新用戶資訊失敗: "_qs + textOf(e));
    } catch (...) {
        ctx->logger().warning(u"⚠️ [SseProvider] 購物車"_qs + label + u" - 刷新用戶資訊失敗: unknown error"_qs);
    }
}

// Cart events add no notification and ignore their payload; the event itself is the signal to
// reload the user's data.
SseHandlerFunction cartRefresh(SseHandlerContext &ctx, SseEventType type, QString label, QString subject)
{
    return [&ctx, type, label, subject](const Json &) {
        guarded(ctx, subject, [&] {
            ctx.logger().info(QStringLiteral("🛒 [SseProvider] 收到購物車") + label
                              + QStringLiteral("事件,自動刷新用戶資訊"));
            startDetached(refreshAfterCart(&ctx, label), QStringLiteral("cart event user refresh"));
            // Counted without waiting for the refresh, so the count means events received, whether
            // or not the reload succeeds.
            ctx.incrementEventCount(type.wireText());
        });
    };
}

} // namespace

// Store events use fixed texts and information level, so a new one needs just a table row with its
// title, message and log subject.
SseHandlerTable StoreSseHandler::handlers()
{
    using C = SseNotificationCopy;
    const auto info = SseNotificationType::info;
    auto &c = m_context;
    return {
        {T::STORE_CREATED,
         plainNotice(c, T::STORE_CREATED, C::storeCreatedTitle, C::storeCreatedMessage, info, u"store created"_qs)},
        {T::STORE_INFO_UPDATED, plainNotice(c, T::STORE_INFO_UPDATED, C::storeInfoUpdatedTitle,
                                            C::storeInfoUpdatedMessage, info, u"store info updated"_qs)},
        {T::STORE_LOGO_UPDATED, plainNotice(c, T::STORE_LOGO_UPDATED, C::storeLogoUpdatedTitle,
                                            C::storeLogoUpdatedMessage, info, u"store logo updated"_qs)},
        {T::STORE_COVER_UPDATED, plainNotice(c, T::STORE_COVER_UPDATED, C::storeCoverUpdatedTitle,
                                             C::storeCoverUpdatedMessage, info, u"store cover updated"_qs)},
        {T::STORE_LOGO_REMOVED, plainNotice(c, T::STORE_LOGO_REMOVED, C::storeLogoRemovedTitle,
                                            C::storeLogoRemovedMessage, info, u"store logo removed"_qs)},
        {T::STORE_COVER_REMOVED, plainNotice(c, T::STORE_COVER_REMOVED, C::storeCoverRemovedTitle,
                                             C::storeCoverRemovedMessage, info, u"store cover removed"_qs)},
        {T::STORE_SHIPPING_CONFIG_UPDATED,
         plainNotice(c, T::STORE_SHIPPING_CONFIG_UPDATED, C::storeShippingConfigUpdatedTitle,
                     C::storeShippingConfigUpdatedMessage, info, u"store shipping config updated"_qs)},
        {T::STORE_STATUS_CHANGED, plainNotice(c, T::STORE_STATUS_CHANGED, C::storeStatusChangedTitle,
                                              C::storeStatusChangedMessage, info, u"store status changed"_qs)},
    };
}

SseHandlerTable SystemSseHandler::handlers()
{
    using C = SseNotificationCopy;
    const auto warn = SseNotificationType::warning;
    auto &c = m_context;
    // A heartbeat is a sign of life and not news for the user: it updates the statistics and the
    // connected state and adds no notification.
    SseHandlerFunction heartbeat = [&c](const Json &) {
        guarded(c, u"heartbeat"_qs, [&] {
            c.statisticsService().recordHeartbeat();
            c.statisticsService().recordConnectionChange();
            c.markConnected();
            c.incrementEventCount(SseEventType(T::HEARTBEAT).wireText());
        });
    };
    // Counted and otherwise ignored. It runs outside guarded, so an exception from the count
    // reaches the caller.
    SseHandlerFunction timeWait = [&c](const Json &) {
        c.incrementEventCount(SseEventType(T::SYSTEM_TIME_WAIT).wireText());
    };
    return {
        {T::SYSTEM_MAINTENANCE_START,
         plainNotice(c, T::SYSTEM_MAINTENANCE_START, C::systemMaintenanceTitle, C::systemMaintenanceStartMessage, warn,
                     u"system maintenance start"_qs)},
        {T::SYSTEM_MAINTENANCE_END, plainNotice(c, T::SYSTEM_MAINTENANCE_END, C::systemMaintenanceTitle,
                                                C::systemMaintenanceEndMessage, warn, u"system maintenance end"_qs)},
        {T::SYSTEM_ERROR,
         plainNotice(c, T::SYSTEM_ERROR, C::systemErrorTitle, C::systemErrorMessage, warn, u"system error"_qs)},
        {T::HEARTBEAT, heartbeat},
        {T::SYSTEM_TIME_WAIT, timeWait},
    };
}

// These rows record that a login, logout or password reset took place. They do not change the
// session themselves.
SseHandlerTable AuthSseHandler::handlers()
{
    using C = SseNotificationCopy;
    const auto info = SseNotificationType::info;
    auto &c = m_context;
    return {
        {T::USER_LOGIN, plainNotice(c, T::USER_LOGIN, C::authLoginTitle, C::authLoginMessage, info, u"user login"_qs)},
        {T::USER_LOGOUT,
         plainNotice(c, T::USER_LOGOUT, C::authLogoutTitle, C::authLogoutMessage, info, u"user logout"_qs)},
        {T::PASSWORD_RESET,
         plainNotice(c, T::PASSWORD_RESET, C::passwordResetTitle, C::passwordResetMessage, info, u"password reset"_qs)},
    };
}

SseHandlerTable UserProfileSseHandler::handlers()
{
    auto &c = m_context;
    SseHandlerFunction avatar = [&c](const Json &payload) {
        guarded(c, u"avatar updated"_qs, [&] {
            const EventData d = EventData::fromJson(payload);
            // The metadata is built from two chosen keys and not from the whole payload. Both keys
            // are present in every case, with null standing for an absent or non-text URL, so a
            // reader can rely on finding them.
            Json meta = Json::object();
            const auto newUrl = d.getString("newAvatarUrl");
            const auto oldUrl = d.getString("oldAvatarUrl");
            meta["newAvatarUrl"] = newUrl ? Json(newUrl->toStdString()) : Json(nullptr);
            meta["oldAvatarUrl"] = oldUrl ? Json(oldUrl->toStdString()) : Json(nullptr);
            record(c, T::AVATAR_UPDATED, u"Avatar updated"_qs, u"Your avatar was updated successfully."_qs,
                   SseNotificationType::info, d.timestamp, meta);
            c.logger().info(u"Avatar updated event handled: "_qs + newUrl.value_or(u"null"_qs));
            // Requested after the notification is recorded, so a payload that fails to parse
            // causes no refresh.
            c.triggerProfileRefresh(u"SSE頭像更新事件"_qs);
        });
    };
    SseHandlerFunction profile = [&c](const Json &payload) {
        guarded(c, u"profile updated"_qs, [&] {
            const EventData d = EventData::fromJson(payload);
            // Expects text. A list or a missing value counts as absent: the message then reads
            // "Updated: Profile information", the metadata holds null and the log says null.
            const auto fields = d.getString("updatedFields");
            Json meta = Json::object();
            meta["updatedFields"] = fields ? Json(fields->toStdString()) : Json(nullptr);
            record(c, T::PROFILE_UPDATED, u"Profile updated"_qs,
                   u"Updated: "_qs + fields.value_or(u"Profile information"_qs), SseNotificationType::info, d.timestamp,
                   meta);
            c.logger().info(u"Profile updated event handled: "_qs + fields.value_or(u"null"_qs));
            c.triggerProfileRefresh(u"SSE個人資料更新事件"_qs);
        });
    };
    return {{T::AVATAR_UPDATED, avatar}, {T::PROFILE_UPDATED, profile}};
}

SseHandlerTable OrderSseHandler::handlers()
{
    using C = SseNotificationCopy;
    auto &c = m_context;
    // Adapts a copy function that takes an order id to the MessageOf shape parsedNotice expects. A
    // missing id is passed on as empty text.
    const auto order = [](QString (*f)(const QString &)) {
        return MessageOf([f](const EventData &d) { return f(textIn(d, "orderId")); });
    };
    // Builds the matching log line: with orderId "A17" and the prefix "Order created: " it gives
    // "Order created: A17". No order row passes a refresh reason, so order events leave the
    // profile alone.
    const auto line = [](QString prefix) {
        return MessageOf([prefix](const EventData &d) { return prefix + textIn(d, "orderId"); });
    };
    return {
        {T::ORDER_CREATED, parsedNotice(c, T::ORDER_CREATED, C::orderCreatedTitle, order(C::orderCreatedMessage),
                                        u"order created"_qs, line(u"Order created: "_qs))},
        {T::ORDER_STATUS_CHANGED,
         parsedNotice(
             c, T::ORDER_STATUS_CHANGED, C::orderStatusChangedTitle,
             [](const EventData &d) {
                 return C::orderStatusChangedMessage(textIn(d, "orderId"), textIn(d, "newStatus"));
             },
             u"order status changed"_qs,
             [](const EventData &d) {
                 // With orderId "A17" and newStatus "shipped" this logs "Order status changed: A17
                 // -> shipped".
                 return u"Order status changed: "_qs + textIn(d, "orderId") + u" -> "_qs + textIn(d, "newStatus");
             })},
        {T::ORDER_SHIPPED, parsedNotice(c, T::ORDER_SHIPPED, C::orderShippedTitle, order(C::orderShippedMessage),
                                        u"order shipped"_qs, line(u"Order shipped: "_qs))},
        {T::ORDER_DELIVERED,
         parsedNotice(c, T::ORDER_DELIVERED, C::orderDeliveredTitle, order(C::orderDeliveredMessage),
                      u"order delivered"_qs, line(u"Order delivered: "_qs))},
        {T::ORDER_COMPLETED,
         parsedNotice(c, T::ORDER_COMPLETED, C::orderCompletedTitle, order(C::orderCompletedMessage),
                      u"order completed"_qs, line(u"Order completed: "_qs))},
        {T::ORDER_CANCELLED,
         parsedNotice(c, T::ORDER_CANCELLED, C::orderCancelledTitle, order(C::orderCancelledMessage),
                      u"order cancelled"_qs, line(u"Order cancelled: "_qs))},
    };
}

// The label goes into the log texts of both the handler and the later refresh; the subject appears
// in the log if the handler itself fails.
SseHandlerTable CartSseHandler::handlers()
{
    auto &c = m_context;
    return {
        {T::CART_ITEM_ADDED, cartRefresh(c, T::CART_ITEM_ADDED, u"物品添加"_qs, u"cart item added"_qs)},
        {T::CART_ITEM_REMOVED, cartRefresh(c, T::CART_ITEM_REMOVED, u"物品移除"_qs, u"cart item removed"_qs)},
        {T::CART_ITEM_UPDATED, cartRefresh(c, T::CART_ITEM_UPDATED, u"物品更新"_qs, u"cart item updated"_qs)},
        {T::CART_CLEARED, cartRefresh(c, T::CART_CLEARED, u"清空"_qs, u"cart cleared"_qs)},
        {T::CART_CHECKOUT_COMPLETED,
         cartRefresh(c, T::CART_CHECKOUT_COMPLETED, u"結帳完成"_qs, u"cart checkout completed"_qs)},
    };
}

SseHandlerTable WalletSseHandler::handlers()
{
    using C = SseNotificationCopy;
    auto &c = m_context;
    // Same idea as the order adapter, with two fields. The amount is handed over as the text
    // received, without parsing or rounding.
    const auto money = [](QString (*f)(const QString &, const QString &)) {
        return MessageOf([f](const EventData &d) { return f(textIn(d, "amount"), textIn(d, "currency")); });
    };
    // Amount "50" and currency "USD" give "Balance increased: 50 USD".
    const auto line = [](QString prefix) {
        return MessageOf(
            [prefix](const EventData &d) { return prefix + textIn(d, "amount") + u' ' + textIn(d, "currency"); });
    };
    // Every row here passes a refresh reason, because these events change account data that the
    // profile shows may depend on; the reason text is handed to triggerProfileRefresh.
    return {
        {T::BALANCE_INCREASED,
         parsedNotice(c, T::BALANCE_INCREASED, C::balanceIncreasedTitle, money(C::balanceIncreasedMessage),
                      u"balance increase"_qs, line(u"Balance increased: "_qs), u"SSE餘額增加事件"_qs)},
        {T::BALANCE_DECREASED,
         parsedNotice(c, T::BALANCE_DECREASED, C::balanceDecreasedTitle, money(C::balanceDecreasedMessage),
                      u"balance decrease"_qs, line(u"Balance decreased: "_qs), u"SSE餘額減少事件"_qs)},
        {T::RECHARGE_SUCCESS,
         parsedNotice(c, T::RECHARGE_SUCCESS, C::rechargeSuccessTitle, money(C::rechargeSuccessMessage),
                      u"recharge success"_qs, line(u"Recharge successful: "_qs), u"SSE充值成功事件"_qs)},
        {T::WITHDRAW_SUCCESS,
         parsedNotice(c, T::WITHDRAW_SUCCESS, C::withdrawSuccessTitle, money(C::withdrawSuccessMessage),
                      u"withdraw success"_qs, line(u"Withdraw successful: "_qs), u"SSE提款成功事件"_qs)},
        {T::TRANSACTION_COMPLETED,
         parsedNotice(
             c, T::TRANSACTION_COMPLETED, C::transactionCompletedTitle,
             [](const EventData &d) { return C::transactionCompletedMessage(textIn(d, "transactionId")); },
             u"transaction completed"_qs,
             [](const EventData &d) { return u"Transaction completed: "_qs + textIn(d, "transactionId"); },
             u"SSE交易完成事件"_qs)},
    };
}

SseHandlerTable ChatSseHandler::handlers()
{
    auto &c = m_context;
    // Forwards the raw payload to a method of the chat service, which is asked for on each event
    // and not when the table is built. There is no guarded here: if the method throws, the count
    // is skipped and the exception goes to whoever called the function.
    const auto delegate = [&c](SseEventType type, void (ChatSseService::*method)(const Json &)) {
        return SseHandlerFunction([&c, type, method](const Json &payload) {
            (c.chatEventService().*method)(payload);
            c.incrementEventCount(type.wireText());
        });
    };
    // Handled here and not by the chat service, as it just records a notice. ChatEventData has an
    // optional timestamp, so the local time is filled in for the notification when it is absent.
    SseHandlerFunction sent = [&c](const Json &payload) {
        guarded(c, u"message sent"_qs, [&] {
            const ChatEventData d = ChatEventData::fromJson(payload);
            record(c, T::MESSAGE_SENT, SseNotificationCopy::messageSentTitle(),
                   SseNotificationCopy::messageSentMessage(), SseNotificationType::info,
                   d.timestamp.value_or(QDateTime::currentDateTime()), d.toJson());
            c.logger().info(u"Message sent: "_qs + d.content.value_or(QString()));
        });
    };
    return {
        {T::NEW_MESSAGE, delegate(T::NEW_MESSAGE, &ChatSseService::handleNewMessage)},
        {T::MESSAGE_READ, delegate(T::MESSAGE_READ, &ChatSseService::handleMessageRead)},
        {T::MESSAGE_SENT, sent},
        {T::USER_TYPING_START, delegate(T::USER_TYPING_START, &ChatSseService::handleTypingStart)},
        {T::USER_TYPING_STOP, delegate(T::USER_TYPING_STOP, &ChatSseService::handleTypingStop)},
    };
}

namespace {
// A function-local static is created on first use, so builders can be added even while other
// static objects are still being initialized.
std::vector<SseHandlerTableBuilder> &extraBuilders()
{
    static std::vector<SseHandlerTableBuilder> builders;
    return builders;
}
} // namespace

// Takes effect in later calls of buildAllSseHandlers; a table that has already been built does not
// change. The builder stays in the list until clearHandlerTableBuilders.
void addHandlerTableBuilder(SseHandlerTableBuilder builder)
{
    extraBuilders().push_back(std::move(builder));
}

void clearHandlerTableBuilders()
{
    extraBuilders().clear();
}

// Order matters, because mergeHandlerEntry lets a later entry replace an earlier one of the same
// type. If an added builder supplies HEARTBEAT, its function takes the place of the one from
// SystemSseHandler.
SseHandlerTable buildAllSseHandlers(SseHandlerContext &context)
{
    SseHandlerTable merged;
    const auto add = [&merged](SseHandlerTable table) {
        for (auto &[type, fn] : table)
            mergeHandlerEntry(merged, type, std::move(fn));
    };
    // The handler objects are temporaries that die at the end of each statement. Their functions
    // capture the context and not the handler, so they remain valid afterwards.
    add(WalletSseHandler(context).handlers());
    add(ChatSseHandler(context).handlers());
    add(OrderSseHandler(context).handlers());
    add(CartSseHandler(context).handlers());
    add(AuthSseHandler(context).handlers());
    add(UserProfileSseHandler(context).handlers());
    add(SystemSseHandler(context).handlers());
    add(StoreSseHandler(context).handlers());
    for (const auto &builder : extraBuilders()) // the call signalling's table comes last
        add(builder(context));
    return merged;
}

} // namespace porlu::core
