#pragma once

#include "porlu/api/json.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace porlu::core {

class Logger;

namespace detail {
struct EventListener {
    std::function<void(const api::Json &)> onEvent;
    std::function<void()> onDone;
    QPointer<QObject> context; // when set, the listener dies with it
    bool hasContext = false;
    bool active = true;
};

// One broadcast stream. Events reach the listeners from the event loop, after emit returned, in order.
class EventChannel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void add(std::shared_ptr<EventListener> listener);
    void remove(const EventListener *listener);
    void post(api::Json event);
    void close();
    bool isClosed() const { return m_closed; }
    std::size_t listenerCount() const;

private:
    void deliver(const api::Json &event, const std::vector<std::shared_ptr<EventListener>> &listeners);
    std::vector<std::shared_ptr<EventListener>> m_listeners;
    bool m_closed = false;
};
} // namespace detail

// A listener's hold on a stream; destroying it (or cancel) stops the delivery. Move-only.
class EventSubscription
{
public:
    EventSubscription() = default;
    EventSubscription(QPointer<detail::EventChannel> channel, std::shared_ptr<detail::EventListener> listener);
    EventSubscription(EventSubscription &&other) noexcept;
    EventSubscription &operator=(EventSubscription &&other) noexcept;
    EventSubscription(const EventSubscription &) = delete;
    EventSubscription &operator=(const EventSubscription &) = delete;
    ~EventSubscription() { cancel(); }

    void cancel();
    bool isActive() const
    {
        return m_listener && m_listener->active && m_channel && (!m_listener->hasContext || m_listener->context);
    }

private:
    QPointer<detail::EventChannel> m_channel;
    std::shared_ptr<detail::EventListener> m_listener;
};

// A stream of event maps; optionally filtered by "type". A stream of a disposed bus ends at once.
class EventStream
{
public:
    EventStream() = default;
    EventStream(QPointer<detail::EventChannel> channel, std::optional<QString> typeFilter)
        : m_channel(std::move(channel))
        , m_typeFilter(std::move(typeFilter))
    {}

    // `context`, when given, ends the subscription when it is destroyed. A listener that throws is
    // logged and does not disturb the others.
    [[nodiscard]] EventSubscription listen(std::function<void(const api::Json &)> onEvent,
                                           std::function<void()> onDone = {}, QObject *context = nullptr) const;
    bool isValid() const { return m_channel != nullptr; }

private:
    QPointer<detail::EventChannel> m_channel;
    std::optional<QString> m_typeFilter;
};

// The process-wide broadcast of named events.
class GlobalEventBus : public QObject
{
    Q_OBJECT
public:
    static GlobalEventBus &instance();

    explicit GlobalEventBus(QObject *parent = nullptr);
    ~GlobalEventBus() override;

    // Named emitEvent: "emit" is a Qt keyword where QT_NO_KEYWORDS is off.
    void emitEvent(const QString &type, const api::Json &payload, const QString &source);
    EventStream getEventStream(const QString &type);
    EventStream on(const QString &type);
    // The main stream, unfiltered.
    EventStream allEvents();
    void dispose();
    void reset();

    bool isDisposed() const { return m_disposed; }
    int consecutiveFailures() const { return m_consecutiveFailures; }
    std::size_t streamCount() const { return m_typeChannels.size(); }

    // Text form of the emission moment: local time, milliseconds, no zone.
    static QString timestampText(const QDateTime &moment);
    static api::Json ensureSerializable(const api::Json &payload);

    // Test seam: a failure raised here counts as a failed emit.
    void setEmitProbe(std::function<void(const QString &type, const api::Json &event)> probe)
    {
        m_probe = std::move(probe);
    }

private:
    void open();
    void trySmartRecovery();

    Logger &m_log;
    QPointer<detail::EventChannel> m_main;
    std::map<QString, QPointer<detail::EventChannel>> m_typeChannels;
    int m_consecutiveFailures = 0;
    std::optional<QDateTime> m_lastFailure;
    bool m_disposed = false;
    std::function<void(const QString &, const api::Json &)> m_probe;
};

} // namespace porlu::core
