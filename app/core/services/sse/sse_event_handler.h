#pragma once

#include "porlu/api/json.h"
#include "porlu/api/model/sse_event_request.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace porlu::core {

class Logger;

using SseEventType = api::SSEEventRequestEventTypeEnum;
using SseHandlerFunction = std::function<void(const api::Json &payload)>;
// Event type to handler, in the order of the handler tables.
using SseHandlerTable = std::vector<std::pair<SseEventType, SseHandlerFunction>>;

// Puts `entry` into `table`, replacing an earlier entry of the same type in its place.
void mergeHandlerEntry(SseHandlerTable &table, SseEventType type, SseHandlerFunction function);

// The dispatcher: per event type, the functions to run, in registration order.
class SseEventHandler
{
public:
    SseEventHandler();

    void registerHandler(SseEventType type, SseHandlerFunction function);
    // Runs each function synchronously; one that fails is logged and the next still runs.
    void handle(SseEventType type, const api::Json &payload) const;
    void clear();
    std::vector<SseEventType> registeredEventTypes() const;
    api::Json getStatistics() const;
    bool isEmpty() const { return m_order.empty(); }

private:
    Logger &m_log;
    std::map<QString, std::vector<SseHandlerFunction>> m_table;
    std::vector<SseEventType> m_order; // first registration order of the types
};

// The replaceable process-wide slot of the dispatcher.
class SseEventHandlerFactory
{
public:
    static SseEventHandler &instance();
    static void reset();
    static bool hasInstance();

private:
    static std::unique_ptr<SseEventHandler> &slot();
};

} // namespace porlu::core
