/*
 * Wires up a complete calling client for one user. The constructor builds each layer on earlier
 * ones: stores, preferences, device id, event stream, then the call service, whose callbacks reach
 * back into this object. A test calls connect() to open the event stream, drives the call through
 * the public service, and reads states and pipeline() to see what happened. Teardown must drop the
 * service before the parts it uses.
 */
#pragma once

// A second party for call journeys: a user signed in over REST with their own call engine over GStreamer,
// their own bus and event stream from the sandbox, and a REST client with their bearer token.

#include "features/call/services/gst_rtc_engine.h"
#include "features/call/services/webrtc_service.h"
#include "test_patience.h"

#include "core/services/device_id_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/webrtc_api.h"
#include "porlu/api/api_client.h"

#include "coro_test.h"

#include <QHash>
#include <QStringList>
#include <QTest>

#include <memory>

namespace porlu::test {

class CallTestPeer
{
public:
    class DeviceInfo final : public core::IDeviceInfoReader
    {
    public:
        // The return type is qualified because the plain name means this reader inside the class.
        core::DeviceInfo read() const override { return {QStringLiteral("linux"), QStringLiteral("peer"), 2}; }
    };

    // `apiBase` ends in "/api"; `sink` is where the peer plays the other party (a GStreamer description).
    CallTestPeer(const QString &apiBase, const QString &userId, const QString &token,
                 features::call::GstRtcEngine::Options media)
        : m_engine(std::move(media))
        , m_client(apiBase)
    {
        m_client.addDefaultHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
        m_api = std::make_unique<api::WebrtcApi>(m_client);
        m_store = std::make_unique<core::MemoryKeyValueStore>(
            QHash<QString, QString>{{QStringLiteral("device_id"), QStringLiteral("call-peer")}});
        m_secure = std::make_unique<core::MemorySecureStore>();
        m_prefs = std::make_unique<core::UserPreferences>(*m_store, *m_secure, token, std::nullopt);
        // toInt() yields 0 for text that is not a number: "42" is stored as 42, "abc" as 0. A
        // failure here only warns, and construction goes on.
        if (!runTask(m_prefs->setUserId(userId.toInt())).ok())
            qWarning("The call peer could not keep its user id");
        m_ids = std::make_unique<core::DeviceIdService>(*m_store, std::make_unique<DeviceInfo>());
        m_sse = std::make_unique<core::SseService>(*m_prefs, *m_ids, m_bus, apiBase + QStringLiteral("/"));
        service = std::make_unique<features::call::WebRTCService>(features::call::WebRTCServiceParts{
            .engine = m_engine,
            .api = *m_api,
            .bus = m_bus,
            .events = {.isConnected = [this] { return m_sse->isConnected(); },
                       .eventStream = [this](const QString &type) { return m_sse->getEventStream(type); }},
            .now = {},
            .timers = core::KitClock::system(),
            .permissions = nullptr,
            .iceServers = QStringList{}});
        // With no receiver object given, this connection lasts until the service is destroyed.
        QObject::connect(service.get(), &features::call::IWebRTCService::callStateStream,
                         [this](const api::Json &change) { states << api::jsonString(change["state"]); });
        service->setCurrentUserId(userId);
        m_userId = userId;
    }

    ~CallTestPeer()
    {
        // Gives running tasks time to end while the engine, client and bus still exist; if some
        // remain, it warns and teardown continues.
        if (!porlu::test::waitFor([this] { return service->tasksInFlight() == 0; }, 10000))
            qWarning("The peer's call engine still has %d tasks running", service->tasksInFlight());
        if (m_sse)
            (void)runTask(m_sse->disconnect());
        // Members are destroyed in reverse order of declaration and service is declared first, so
        // without this reset it would outlive the engine, bus and stream its callbacks use.
        service.reset();
    }

    // False on a timeout, on an exception, or when the task ends without a live connection.
    bool connect() { return runTask(m_sse->connect(m_userId), 15000).ok() && m_sse->isConnected(); }

    features::call::GstRtcEngine &engine() { return m_engine; }
    GstElement *pipeline() const
    {
        // Null while there is no connection or it is not a GStreamer one; FarEndEar::listen
        // accepts that null and drains nothing.
        auto *connection = dynamic_cast<features::call::GstPeerConnection *>(service->peerConnection());
        return connection ? connection->pipeline() : nullptr;
    }

    std::unique_ptr<features::call::WebRTCService> service;
    QStringList states;

private:
    features::call::GstRtcEngine m_engine;
    api::ApiClient m_client;
    std::unique_ptr<api::WebrtcApi> m_api;
    core::GlobalEventBus m_bus;
    std::unique_ptr<core::MemoryKeyValueStore> m_store;
    std::unique_ptr<core::MemorySecureStore> m_secure;
    std::unique_ptr<core::UserPreferences> m_prefs;
    std::unique_ptr<core::DeviceIdService> m_ids;
    std::unique_ptr<core::SseService> m_sse;
    QString m_userId;
};

} // namespace porlu::test
