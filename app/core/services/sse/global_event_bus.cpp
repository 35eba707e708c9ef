/*
 * Broadcasts named JSON events inside the process. emitEvent copies the payload, wraps it with
 * type, time and source, and posts the result to the main channel and, where one is open for that
 * type, to the type's own channel too. A channel queues each post with a snapshot of its
 * listeners, so no listener runs inside emitEvent. Subscription, channel and queued snapshots
 * share the listener record, and its active flag is what stops events already queued. Closing is
 * queued as well; the channel then deletes itself and the QPointers to it turn null.
 */
#include "core/services/sse/global_event_bus.h"

#include "core/utils/logger_config.h"

#include "porlu/api/json_parse.h"

#include <QMetaObject>

#include <exception>

namespace porlu::core {

using api::Json;

namespace detail {

void EventChannel::add(std::shared_ptr<EventListener> listener)
{
    if (m_closed) {
        // A stream that already ended tells a late listener so at once (from the loop).
        auto done = listener->onDone;
        if (done)
            QMetaObject::invokeMethod(
                this, [done]() { done(); }, Qt::QueuedConnection);
        return;
    }
    m_listeners.push_back(std::move(listener));
}

// Matches by record address, so two listeners with the same callback stay distinct. Snapshots
// already queued by post keep their own reference to the record, which is why cancel clears the
// active flag as well.
void EventChannel::remove(const EventListener *listener)
{
    std::erase_if(m_listeners, [listener](const auto &l) { return l.get() == listener; });
}

// Records whose context has died stay in the list, so this count can be lower than the list's
// size.
std::size_t EventChannel::listenerCount() const
{
    std::size_t n = 0;
    for (const auto &l : m_listeners)
        n += (l->active && (!l->hasContext || l->context)) ? 1 : 0;
    return n;
}

void EventChannel::post(Json event)
{
    if (m_closed)
        return;
    // The listeners of this moment: one that subscribes later does not see this event.
    QMetaObject::invokeMethod(
        this, [this, event = std::move(event), listeners = m_listeners]() { deliver(event, listeners); },
        Qt::QueuedConnection);
}

void EventChannel::deliver(const Json &event, const std::vector<std::shared_ptr<EventListener>> &listeners)
{
    for (const auto &listener : listeners) {
        // Checked again at delivery, because a listener may have been cancelled or lost its
        // context after the event was queued, even by a listener earlier in this same loop.
        if (!listener->active || (listener->hasContext && !listener->context))
            continue;
        // The exception stops here: it must not escape into the Qt event loop, and the listeners
        // after this one still get the event.
        try {
            listener->onEvent(event);
        } catch (const std::exception &e) {
            LoggerConfig::getLogger(QStringLiteral("GlobalEventBus"))
                .warning(QStringLiteral("⚠️ [GlobalEventBus] Listener failed: ") + logTextOf(e));
        } catch (...) {
            LoggerConfig::getLogger(QStringLiteral("GlobalEventBus"))
                .warning(QStringLiteral("⚠️ [GlobalEventBus] Listener failed: unknown error"));
        }
    }
}

void EventChannel::close()
{
    if (m_closed)
        return;
    // Set at once, although the end itself is queued: from here on post drops events and add turns
    // listeners away.
    m_closed = true;
    // Queued after the pending events, so every listener sees its events first, then the end.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            // The list is moved out before the callbacks run, since an onDone may cancel its
            // subscription and so call remove, which would otherwise erase from the vector being
            // walked.
            const auto listeners = std::move(m_listeners);
            m_listeners.clear();
            for (const auto &l : listeners) {
                if (l->active && l->onDone && (!l->hasContext || l->context)) {
                    try {
                        l->onDone();
                    } catch (...) {
                    }
                }
                // Marks the record as ended for the subscription that still shares it, so isActive
                // answers false from now on.
                l->active = false;
            }
            deleteLater();
        },
        Qt::QueuedConnection);
}

} // namespace detail

EventSubscription::EventSubscription(QPointer<detail::EventChannel> channel,
                                     std::shared_ptr<detail::EventListener> listener)
    : m_channel(std::move(channel))
    , m_listener(std::move(listener))
{}

EventSubscription::EventSubscription(EventSubscription &&other) noexcept
    : m_channel(std::move(other.m_channel))
    , m_listener(std::move(other.m_listener))
{
    // The moved-from shared_ptr is already null, so the source's destructor cancels nothing;
    // clearing the channel too leaves the source in the same state as a default-constructed
    // subscription.
    other.m_channel = nullptr;
}

EventSubscription &EventSubscription::operator=(EventSubscription &&other) noexcept
{
    if (this != &other) {
        // The subscription held so far ends before the new one is taken over. The self-assignment
        // test above matters here, as cancelling first would otherwise drop the very listener to
        // be kept.
        cancel();
        m_channel = std::move(other.m_channel);
        m_listener = std::move(other.m_listener);
        other.m_channel = nullptr;
    }
    return *this;
}

// Safe to repeat, because the second call finds no listener. The flag is cleared before the
// removal and also when the channel is already gone, so snapshots still queued skip this listener.
void EventSubscription::cancel()
{
    if (m_listener) {
        m_listener->active = false;
        if (m_channel)
            m_channel->remove(m_listener.get());
    }
    m_listener.reset();
    m_channel = nullptr;
}

EventSubscription EventStream::listen(std::function<void(const Json &)> onEvent, std::function<void()> onDone,
                                      QObject *context) const
{
    auto listener = std::make_shared<detail::EventListener>();
    if (m_typeFilter) {
        const std::string wanted = m_typeFilter->toStdString();
        // The filter compares the event's own "type" field; an event where it is absent or not a
        // string is dropped without a word.
        listener->onEvent = [wanted, onEvent = std::move(onEvent)](const Json &event) {
            const auto it = event.find("type");
            if (it != event.end() && it->is_string() && it->get_ref<const std::string &>() == wanted)
                onEvent(event);
        };
    } else {
        listener->onEvent = std::move(onEvent);
    }
    listener->onDone = std::move(onDone);
    listener->context = context;
    listener->hasContext = context != nullptr;
    // A stream without a channel still reports its end from the event loop. The bus instance
    // serves as the target of the queued call, as there is no channel to run it, and the caller
    // gets an empty subscription.
    if (!m_channel) {
        if (listener->onDone) {
            auto done = listener->onDone;
            QMetaObject::invokeMethod(
                &GlobalEventBus::instance(), [done]() { done(); }, Qt::QueuedConnection);
        }
        return {};
    }
    m_channel->add(listener);
    return EventSubscription(m_channel, listener);
}

GlobalEventBus &GlobalEventBus::instance()
{
    static GlobalEventBus *bus = new GlobalEventBus(); // lives for the process
    return *bus;
}

GlobalEventBus::GlobalEventBus(QObject *parent)
    : QObject(parent)
    , m_log(LoggerConfig::getLogger(QStringLiteral("GlobalEventBus")))
{
    open();
}

GlobalEventBus::~GlobalEventBus() = default;

void GlobalEventBus::open()
{
    m_main = new detail::EventChannel(this);
    m_disposed = false;
}

QString GlobalEventBus::timestampText(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

namespace {

// A parsed payload nests at most kMaxJsonDepth deep; a deeper one built in code is refused.
Json serializableCopy(const Json &payload, int depth)
{
    // Only objects add depth, and the payload itself is at 0: in {"a":[{"b":1}]} the inner object
    // is copied at depth 1, the array around it not being counted.
    if (depth >= api::kMaxJsonDepth)
        throw api::JsonNestingException();
    Json out = Json::object();
    // A payload that is not an object yields an empty one, so the event then carries just its
    // type, timestamp and source.
    if (!payload.is_object())
        return out;
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        const Json &v = it.value();
        if (v.is_object()) {
            out[it.key()] = serializableCopy(v, depth + 1);
        } else if (v.is_array()) {
            // Inside a list, objects are copied and nulls kept, but everything else, nested lists
            // included, becomes a string. In {"n":5,"l":[5]} the first 5 stays a number while the
            // one in the list turns into text.
            Json list = Json::array();
            for (const Json &e : v) {
                if (e.is_object())
                    list.push_back(serializableCopy(e, depth + 1));
                else if (e.is_null())
                    list.push_back(nullptr);
                else
                    list.push_back(api::jsonTextForm(e).toStdString());
            }
            out[it.key()] = std::move(list);
        } else {
            out[it.key()] = v;
        }
    }
    return out;
}

} // namespace

Json GlobalEventBus::ensureSerializable(const Json &payload)
{
    return serializableCopy(payload, 0);
}

void GlobalEventBus::emitEvent(const QString &type, const Json &payload, const QString &source)
{
    if (m_disposed) {
        m_log.warning(QStringLiteral("⚠️ [GlobalEventBus] Cannot emit event after disposal: ") + type);
        return;
    }
    try {
        // Copied before anything is posted, so a payload nested too deep reaches no listener and
        // counts as a failed emit.
        const Json data = ensureSerializable(payload);
        Json event = Json::object();
        event["type"] = type.toStdString();
        event["timestamp"] = timestampText(QDateTime::currentDateTime()).toStdString();
        event["source"] = source.toStdString();
        // The payload is merged last, so its own "type", "timestamp" or "source" replaces the
        // values set above. Streams from on() then filter by the replaced type, while the channel
        // lookup below still uses the argument.
        for (auto it = data.begin(); it != data.end(); ++it)
            event[it.key()] = it.value();
        if (m_probe)
            m_probe(type, event);
        const bool cart = type.contains(QStringLiteral("CART_"));
        if (cart) {
            m_log.info(QStringLiteral("🛒 [GlobalEventBus] Emitting cart event: ") + type + QStringLiteral(" from ")
                       + source);
            m_log.info(QStringLiteral("🛒 [GlobalEventBus] Cart event data: ")
                       + QString::fromStdString(api::dumpJson(event)));
        } else {
            m_log.fine(QStringLiteral("📤 [GlobalEventBus] Emitting: ") + type + QStringLiteral(" from ") + source);
        }
        // Looks up without inserting: a type's channel exists once getEventStream was asked for
        // it. A listener on both that channel and the main one gets the event twice.
        const auto it = m_typeChannels.find(type);
        QPointer<detail::EventChannel> specific = it != m_typeChannels.end() ? it->second : nullptr;
        if (specific && !specific->isClosed()) {
            m_main->post(event);
            specific->post(std::move(event));
        } else {
            m_main->post(std::move(event));
        }
        if (cart)
            m_log.info(QStringLiteral("✅ [GlobalEventBus] Cart event ") + type
                       + QStringLiteral(" emitted successfully"));
        else
            m_log.fine(QStringLiteral("✅ [GlobalEventBus] Event ") + type + QStringLiteral(" emitted successfully"));
        // One success ends the streak, so the recovery threshold counts failures in a row, not
        // failures overall.
        if (m_consecutiveFailures > 0) {
            m_consecutiveFailures = 0;
            m_log.info(QStringLiteral("📊 [GlobalEventBus] Errors reset after successful event emission"));
        }
    } catch (const std::exception &e) {
        m_log.severe(QStringLiteral("❌ [GlobalEventBus] Failed to emit event ") + type + QStringLiteral(": ")
                     + logTextOf(e));
        ++m_consecutiveFailures;
        m_lastFailure = QDateTime::currentDateTime();
        trySmartRecovery();
    }
}

// Runs after each failed emit. The fifth failure in a row triggers reset, which puts the counter
// back to 0, so the sixth counts as 1 and the next recovery needs five new failures.
void GlobalEventBus::trySmartRecovery()
{
    if (m_consecutiveFailures >= 5 && m_lastFailure) {
        m_log.warning(
            QStringLiteral("⚠️ [GlobalEventBus] Detected critical error pattern, performing smart recovery..."));
        reset();
    }
}

EventStream GlobalEventBus::getEventStream(const QString &type)
{
    if (m_disposed) {
        m_log.warning(QStringLiteral("⚠️ [GlobalEventBus] Cannot get stream after disposal: ") + type);
        return EventStream(nullptr, std::nullopt);
    }
    auto &slot = m_typeChannels[type];
    // The slot is null when it was just inserted or its channel has been deleted. Reusing an open
    // channel keeps earlier subscribers of this type on the same stream as new ones.
    if (!slot || slot->isClosed())
        slot = new detail::EventChannel(this);
    return EventStream(slot, std::nullopt);
}

// Filters the main channel instead of opening one for the type, so it adds nothing to streamCount.
EventStream GlobalEventBus::on(const QString &type)
{
    return EventStream(m_disposed ? nullptr : m_main, type);
}

EventStream GlobalEventBus::allEvents()
{
    return EventStream(m_disposed ? nullptr : m_main, std::nullopt);
}

void GlobalEventBus::dispose()
{
    if (m_disposed)
        return;
    m_log.info(QStringLiteral("🧹 [GlobalEventBus] Disposing..."));
    // Set before the channels close, so emits and stream requests are refused from here on, while
    // events already queued still reach their listeners ahead of the end.
    m_disposed = true;
    if (m_main)
        m_main->close();
    m_main = nullptr;
    for (auto &[name, channel] : m_typeChannels) {
        if (channel && !channel->isClosed())
            channel->close();
    }
    m_typeChannels.clear();
    m_log.info(QStringLiteral("✅ [GlobalEventBus] Disposed successfully"));
}

void GlobalEventBus::reset()
{
    // Listeners keep their streams across a recovery: long-lived services subscribe once and must not
    // go deaf because some emits failed. Only a disposed bus is re-opened with new streams.
    m_consecutiveFailures = 0;
    m_lastFailure.reset();
    // Streams taken before the disposal have ended and do not revive; their holders must subscribe
    // again. Type channels come back one by one through getEventStream.
    if (m_disposed)
        open();
    m_log.info(QStringLiteral("🔄 [GlobalEventBus] Reset completed with error recovery"));
}

} // namespace porlu::core
