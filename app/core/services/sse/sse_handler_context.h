#pragma once

#include "core/services/sse/sse_event_handler.h"
#include "core/services/sse/sse_notification.h"

#include <QCoroTask>

#include <QString>

#include <functional>
#include <vector>

namespace porlu::core {

class ChatSseService;
class Logger;
class SseStatsService;

// What a domain handler may use.
class SseHandlerContext
{
public:
    virtual ~SseHandlerContext() = default;
    virtual void addNotification(SseNotification notification) = 0;
    virtual void incrementEventCount(const QString &type) = 0;
    virtual Logger &logger() = 0;
    virtual QCoro::Task<> refreshUserInfo() = 0;
    virtual void triggerProfileRefresh(const QString &reason) = 0;
    virtual void markConnected() = 0;
    virtual ChatSseService &chatEventService() = 0;
    virtual SseStatsService &statisticsService() = 0;
    virtual void forwardToWebRTCService(const QString &type) = 0;
};

// The payload of order, wallet and profile events: the map and the moment it happened.
struct EventData {
    api::Json data;
    QDateTime timestamp;

    // Throws std::invalid_argument when "timestamp" is present and not text.
    static EventData fromJson(const api::Json &payload);
    std::optional<QString> getString(const char *key) const;
    api::Json toJson() const;
};

// All handler tables merged over `context`, in the fixed order; a later table's entry replaces an
// earlier one for the same type. Tables of other areas (the call signalling) join through
// addHandlerTableBuilder.
using SseHandlerTableBuilder = std::function<SseHandlerTable(SseHandlerContext &)>;
SseHandlerTable buildAllSseHandlers(SseHandlerContext &context);
void addHandlerTableBuilder(SseHandlerTableBuilder builder);
void clearHandlerTableBuilders();

} // namespace porlu::core
