#pragma once

// One call engine of user "7" over its own bus, a fake media engine, a clock the test moves and the fake
// server, which records every signalling post. Events reach it through the bus as the event stream
// delivers them.

#include "features/call/services/webrtc_service.h"
#include "test_patience.h"

#include "core/services/sse/global_event_bus.h"
#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/webrtc_api.h"

#include "api_test_support.h"
#include "fake_marketplace_server.h"
#include "fake_rtc_engine.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace porlu::test {

inline api::Json callEvent(const char *json)
{
    return api::Json::parse(json);
}

class CallEngineRig
{
public:
    explicit CallEngineRig(const QString &userId = QStringLiteral("7"))
    {
        for (const char *path :
             {"/api/webrtc/offer", "/api/webrtc/answer", "/api/webrtc/ice-candidate", "/api/webrtc/hangup"})
            server.onJson("POST", path, R"({"success":true})");
        client = apiClientOf(server);
        webrtcApi = std::make_unique<api::WebrtcApi>(*client);
        service = std::make_unique<features::call::WebRTCService>(features::call::WebRTCServiceParts{
            .engine = engine,
            .api = *webrtcApi,
            .bus = bus,
            .events = {.isConnected = [this] { return connected; },
                       .eventStream = [this](const QString &type) { return bus.getEventStream(type); }},
            .now = [this] { return now; },
            .timers = timers});
        QObject::connect(service.get(), &features::call::IWebRTCService::callStateStream,
                         [this](const api::Json &change) { states << api::jsonString(change["state"]); });
        QObject::connect(service.get(), &features::call::IWebRTCService::incomingCallStream,
                         [this](const api::Json &call) { incoming.push_back(call); });
        m_followUps.push_back(bus.on(QStringLiteral("WEBRTC_STATE_CHANGE")).listen([this](const api::Json &e) {
            busEvents.push_back(e);
        }));
        m_followUps.push_back(bus.on(QStringLiteral("WEBRTC_STATE_EVENT")).listen([this](const api::Json &e) {
            busEvents.push_back(e);
        }));
        m_followUps.push_back(bus.on(QStringLiteral("TEST_FLUSH")).listen([this](const api::Json &) { ++m_flushes; }));
        if (!userId.isEmpty())
            service->setCurrentUserId(userId);
    }

    ~CallEngineRig()
    {
        // What the engine posted has its answer before the client goes.
        if (!porlu::test::waitFor([this] { return service->tasksInFlight() == 0; }, 5000))
            qWarning("The call engine still has %d tasks running", service->tasksInFlight());
    }

    // Delivers an event as the event stream hands it to the bus, and lets the bus and what it started settle.
    void deliver(const QString &type, const api::Json &payload)
    {
        bus.emitEvent(type, payload, QStringLiteral("SSE"));
        settle();
    }

    // Two rounds of markers: the first passes the delivered events, the second their follow-up events.
    void settle()
    {
        for (int round = 0; round < 2; ++round) {
            const int wanted = m_flushes + 1;
            bus.emitEvent(QStringLiteral("TEST_FLUSH"), api::Json::object(), QStringLiteral("test"));
            QTRY_COMPARE_WITH_TIMEOUT(m_flushes, wanted, 5000);
        }
    }

    void advance(int ms) { now = now.addMSecs(ms); }

    // The "state" of every follow-up and change the bus carried, in order.
    QStringList busStates() const
    {
        QStringList out;
        for (const auto &e : busEvents)
            out << api::jsonString(e["state"]);
        return out;
    }

    QList<QByteArray> postedPaths() const
    {
        QList<QByteArray> paths;
        for (const auto &r : server.requests())
            paths << r.path;
        return paths;
    }

    FakeMarketplaceServer server;
    std::unique_ptr<api::ApiClient> client;
    std::unique_ptr<api::WebrtcApi> webrtcApi;
    core::GlobalEventBus bus;
    FakeRtcEngine engine;
    core::ManualKitClock timers;
    QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(16, 30));
    bool connected = true;
    std::unique_ptr<features::call::WebRTCService> service;
    QStringList states;
    std::vector<api::Json> incoming;
    std::vector<api::Json> busEvents;

private:
    std::vector<core::EventSubscription> m_followUps;
    int m_flushes = 0;
};

} // namespace porlu::test
