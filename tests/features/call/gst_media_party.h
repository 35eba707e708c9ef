// Two users of the call engine in one process: each party has its own engine, bus, event feed and fake
// server; relaySignalling turns each signalling post at one party's server into the matching event on the other
// party's feed, as the marketplace server would.
#pragma once

#include "features/call/services/gst_rtc_engine.h"
#include "features/call/services/webrtc_service.h"
#include "test_patience.h"

#include "core/services/sse/global_event_bus.h"
#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/webrtc_api.h"

#include "api_test_support.h"
#include "call_audio_probe.h"
#include "fake_marketplace_server.h"

#include <QTest>

#include <map>
#include <memory>

namespace porlu::test {

inline QString toneSource(double frequency)
{
    // is-live=true makes the source produce buffers at clock pace, as a microphone does. A
    // frequency of 440.0 ends the description with "freq=440".
    return QStringLiteral("audiotestsrc is-live=true wave=sine volume=0.3 freq=%1").arg(frequency);
}

// Whether a GStreamer object has been finalised; safe to ask while another thread drops the last reference.
class ReleaseWatch
{
public:
    explicit ReleaseWatch(gpointer object) { g_weak_ref_init(&m_ref, object); }
    ~ReleaseWatch() { g_weak_ref_clear(&m_ref); }
    // GLib tracks a weak reference by the address of its GWeakRef, so the member must stay where
    // g_weak_ref_init saw it; a copy would be unregistered.
    ReleaseWatch(const ReleaseWatch &) = delete;
    ReleaseWatch &operator=(const ReleaseWatch &) = delete;

    bool released()
    {
        // A non-null result is a new strong reference, taken atomically against a final unref on
        // another thread. It has to be given back below, or the watch itself would keep the object
        // alive.
        gpointer object = g_weak_ref_get(&m_ref);
        if (!object)
            return true;
        g_object_unref(object);
        return false;
    }

private:
    GWeakRef m_ref;
};

class MediaParty
{
public:
    MediaParty(const QString &userId, double tone, bool voiceProcessing)
        : engine(features::call::GstRtcEngine::Options{.audioSource = toneSource(tone),
                                                       .audioSink = QString::fromLatin1(kFarEndSink),
                                                       .loopbackOnly = true,
                                                       .voiceProcessing = voiceProcessing})
    {
        client = apiClientOf(server);
        webrtcApi = std::make_unique<api::WebrtcApi>(*client);
        // The routes are in place before the service exists, so its first post already finds an
        // answer. Only the offer's answer carries a call id, the same "call-1" that
        // relaySignalling stamps on events.
        for (const char *path : {"/api/webrtc/answer", "/api/webrtc/ice-candidate", "/api/webrtc/hangup"})
            server.onJson("POST", path, R"({"success":true})");
        server.onJson("POST", "/api/webrtc/offer", R"({"success":true,"callId":"call-1"})");
        service = std::make_unique<features::call::WebRTCService>(features::call::WebRTCServiceParts{
            .engine = engine,
            .api = *webrtcApi,
            .bus = bus,
            .events = {.isConnected = [] { return true; },
                       .eventStream = [this](const QString &type) { return bus.getEventStream(type); }},
            .now = {},
            .timers = timers,
            .permissions = nullptr,
            .iceServers = QStringList{}});
        QObject::connect(service.get(), &features::call::IWebRTCService::callStateStream,
                         [this](const api::Json &change) { states << api::jsonString(change["state"]); });
        // Set after the state listener is connected, so a state change this call emits would be
        // recorded too.
        service->setCurrentUserId(userId);
    }

    ~MediaParty()
    {
        // Runs while all members are still alive, because running tasks may use the client, bus
        // and engine. After 10 seconds it only warns, and teardown goes on.
        if (!porlu::test::waitFor([this] { return service->tasksInFlight() == 0; }, 10000))
            qWarning("The call engine still has %d tasks running", service->tasksInFlight());
    }

    GstElement *pipeline() const
    {
        // The cast yields null both when there is no peer connection and when it is of another
        // type, so callers must expect a null pipeline.
        auto *connection = dynamic_cast<features::call::GstPeerConnection *>(service->peerConnection());
        return connection ? connection->pipeline() : nullptr;
    }

    HeardAudio listen() { return ear.listen(pipeline()); }

    // Members are destroyed in reverse order: the service goes before the engine, timers, bus and
    // API it holds references to, and the server goes last.
    FakeMarketplaceServer server;
    std::unique_ptr<api::ApiClient> client;
    std::unique_ptr<api::WebrtcApi> webrtcApi;
    core::GlobalEventBus bus;
    core::ManualKitClock timers;
    features::call::GstRtcEngine engine;
    std::unique_ptr<features::call::WebRTCService> service;
    QStringList states;
    FarEndEar ear;
};

// Each post at one party's server becomes the matching event on the other party's feed.
inline void relaySignalling(MediaParty &from, MediaParty &to)
{
    // Relays one way only; a two-way call needs a second relaySignalling with the parties swapped.
    // Both parties must outlive the deliveries, since the handler keeps a reference to the
    // receiving one. The queued connection delivers from the event loop, after the sender's server
    // has finished emitting, so the test must keep the loop running.
    QObject::connect(
        &from.server, &FakeMarketplaceServer::requestReceived, &to.server,
        [&to](const http::HttpRequest &request) {
            static const std::map<QByteArray, QString> kEvents{
                {"/api/webrtc/offer", QStringLiteral("WEBRTC_OFFER")},
                {"/api/webrtc/answer", QStringLiteral("WEBRTC_ANSWER")},
                {"/api/webrtc/ice-candidate", QStringLiteral("WEBRTC_ICE_CANDIDATE")},
                {"/api/webrtc/hangup", QStringLiteral("WEBRTC_CALL_ENDED")}};
            const auto type = kEvents.find(request.path);
            if (type == kEvents.end())
                return;
            // With exceptions off, a malformed body parses to a discarded value, which is not an
            // object and is dropped below.
            api::Json event = api::Json::parse(request.body.toStdString(), nullptr, false);
            if (!event.is_object())
                return;
            // The server's events carry no "type" of the post's body.
            event.erase("type");
            // Replaces any id in the body, so both parties see one call: an offer post reaches the
            // other bus as WEBRTC_OFFER with callId "call-1" and its other fields unchanged.
            event["callId"] = "call-1";
            to.bus.emitEvent(type->second, event, QStringLiteral("SSE"));
        },
        Qt::QueuedConnection);
}

} // namespace porlu::test
