/*
 * Dispatches an event to the functions registered for its type. Registration appends to a list
 * keyed by wire text, while a second list remembers the order in which types first appeared, and
 * handle runs the functions in order of registration. The factory keeps one shared dispatcher,
 * created on first request and dropped by reset.
 */
#include "core/services/sse/sse_event_handler.h"

#include "core/utils/logger_config.h"

#include <algorithm>
#include <exception>

namespace porlu::core {

using api::Json;

// Keeps one function per type: a repeated type is overwritten in place and keeps its position.
// This differs from registerHandler, where a second function for a type is added and both run.
void mergeHandlerEntry(SseHandlerTable &table, SseEventType type, SseHandlerFunction function)
{
    for (auto &entry : table) {
        if (entry.first == type) {
            entry.second = std::move(function);
            return;
        }
    }
    table.emplace_back(type, std::move(function));
}

SseEventHandler::SseEventHandler()
    : m_log(LoggerConfig::getLogger(QStringLiteral("SseEventHandler")))
{}

void SseEventHandler::registerHandler(SseEventType type, SseHandlerFunction function)
{
    const QString name = type.wireText();
    auto &list = m_table[name];
    // The search keeps a type from entering m_order twice.
    if (list.empty() && std::find(m_order.begin(), m_order.end(), type) == m_order.end())
        m_order.push_back(type);
    list.push_back(std::move(function));
    m_log.info(QStringLiteral("📝 [SseEventHandler] Registered handler for event: ") + name
               + QStringLiteral(" (total handlers: ") + QString::number(list.size()) + QStringLiteral(")"));
}

void SseEventHandler::handle(SseEventType type, const Json &payload) const
{
    const QString name = type.wireText();
    const auto it = m_table.find(name);
    if (it == m_table.end() || it->second.empty()) {
        m_log.warning(QStringLiteral("⚠️ [SseEventHandler] No handlers registered for event: ") + name);
        return;
    }
    // A copy: a handler may register or clear while we run.
    const auto functions = it->second;
    m_log.info(QStringLiteral("📋 [SseEventHandler] Handling event: ") + name + QStringLiteral(" with ")
               + QString::number(functions.size()) + QStringLiteral(" handlers"));
    int position = 0;
    for (const auto &function : functions) {
        ++position;
        m_log.info(QStringLiteral("🔨 [SseEventHandler] Executing handler #") + QString::number(position)
                   + QStringLiteral(" for event: ") + name);
        // Each function has its own try block, so one that throws is logged and the next still
        // runs.
        try {
            function(payload);
            m_log.info(QStringLiteral("✅ [SseEventHandler] Handler executed successfully for event: ") + name);
        } catch (const std::exception &e) {
            m_log.severe(QStringLiteral("Error handling event ") + name + QStringLiteral(": ") + logTextOf(e),
                         logTextOf(e));
        } catch (...) {
            m_log.severe(QStringLiteral("Error handling event ") + name + QStringLiteral(": unknown error"));
        }
    }
}

// Both containers are emptied together, so that the order list names no type without functions.
void SseEventHandler::clear()
{
    m_table.clear();
    m_order.clear();
    m_log.info(QStringLiteral("Cleared all event handlers"));
}

std::vector<SseEventType> SseEventHandler::registeredEventTypes() const
{
    std::vector<SseEventType> out;
    for (const auto &type : m_order) {
        const auto it = m_table.find(type.wireText());
        if (it != m_table.end() && !it->second.empty())
            out.push_back(type);
    }
    return out;
}

// Two functions for one type and one for another give registeredEventTypes 2 and totalHandlers 3.
Json SseEventHandler::getStatistics() const
{
    Json counts = Json::object();
    std::size_t total = 0;
    const auto types = registeredEventTypes();
    for (const auto &type : types) {
        // at() finds its key here, since registeredEventTypes returns just types that have a
        // non-empty list in m_table.
        const auto n = m_table.at(type.wireText()).size();
        counts[type.wireText().toStdString()] = n;
        total += n;
    }
    Json stats = Json::object();
    stats["registeredEventTypes"] = types.size();
    stats["handlerCounts"] = std::move(counts);
    stats["totalHandlers"] = total;
    return stats;
}

// Returns a reference to the owning pointer, so the other factory methods can fill, test and empty
// the same slot.
std::unique_ptr<SseEventHandler> &SseEventHandlerFactory::slot()
{
    static std::unique_ptr<SseEventHandler> current;
    return current;
}

SseEventHandler &SseEventHandlerFactory::instance()
{
    auto &s = slot();
    if (!s)
        s = std::make_unique<SseEventHandler>();
    return *s;
}

bool SseEventHandlerFactory::hasInstance()
{
    return slot() != nullptr;
}

// Does nothing harmful when no instance exists. References obtained from instance() end here; the
// next call creates an empty dispatcher, and handlers must be registered again.
void SseEventHandlerFactory::reset()
{
    auto &s = slot();
    if (s)
        s->clear();
    s.reset();
}

} // namespace porlu::core
