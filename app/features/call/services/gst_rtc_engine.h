#pragma once

#include "features/call/services/rtc_engine.h"
#include "features/call/services/rtc_media_module.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

using GstElement = struct _GstElement;

namespace porlu::features::call {

// The program's media engine: one GStreamer pipeline with webrtcbin per peer connection, Opus audio both
// ways. GStreamer works on threads of its own; every signal, promise and bus message comes back to the
// thread of the program's event loop as a queued call.
class GstRtcEngine final : public IRtcEngine
{
public:
    using Options = RtcEngineOptions;

    // Throws when GStreamer cannot start or lacks an element calls need (webrtcbin above all). Waits for the
    // start begun by startInBackground, or starts GStreamer itself.
    explicit GstRtcEngine(Options options);
    // Starts GStreamer and loads its plugin registry on a worker thread; later calls do nothing.
    static void startInBackground();
    // Whether GStreamer has started (successfully or not).
    static bool hasStarted();
    // Runs `done` on the event loop's thread, as a queued call, once GStreamer has started (successfully or
    // not); begins the start when it has not begun.
    static void whenStarted(std::function<void()> done);
    ~GstRtcEngine() override;

    std::unique_ptr<IPeerConnection> createPeerConnection(const api::Json &configuration) override;

    const Options &options() const { return m_options; }
    // Microphones opened by this engine's connections and not yet stopped.
    int liveCaptures() const { return m_liveCaptures->load(); }

    // webrtcbin takes one STUN server as "stun://host:port": the first "stun:" entry of the configuration,
    // none without one. TURN entries are not used.
    static std::optional<QString> stunServerOf(const api::Json &configuration);

private:
    Options m_options;
    std::shared_ptr<std::atomic<int>> m_liveCaptures = std::make_shared<std::atomic<int>>(0);
};

// The "a=mid" of the media section at `line` of an SDP text, and the other way round.
std::optional<QString> sdpMidOfLine(const QString &sdp, int line);
std::optional<int> sdpLineOfMid(const QString &sdp, const QString &mid);

class GstPeerConnection final : public IPeerConnection
{
    Q_OBJECT

public:
    struct Shared;

    GstPeerConnection(const GstRtcEngine::Options &options, std::optional<QString> stunServer,
                      std::shared_ptr<std::atomic<int>> liveCaptures);
    ~GstPeerConnection() override;

    QCoro::Task<RtcSessionDescription> createOffer() override;
    QCoro::Task<RtcSessionDescription> createAnswer() override;
    QCoro::Task<> setLocalDescription(RtcSessionDescription description) override;
    QCoro::Task<> setRemoteDescription(RtcSessionDescription description) override;
    QCoro::Task<> addIceCandidate(RtcIceCandidate candidate) override;
    std::shared_ptr<IRtcAudioTrack> addLocalAudioTrack(const api::Json &constraints) override;
    // webrtcbin has no ICE restart of its own.
    RtcIceRestart restartIce() override { return RtcIceRestart::unsupported; }
    QCoro::Task<> close() override;
    RtcConnectionState connectionState() const override { return m_state; }
    RtcIceConnectionState iceConnectionState() const override { return m_iceState; }

    // The pipeline, for diagnostics and tests that look at what plays; null once closed.
    GstElement *pipeline() const;

    // Called on the event loop's thread by the queued calls of GStreamer's threads.
    void deliverCandidate(int line, const QString &candidate);
    void deliverRemoteStream(const QString &id);
    void deliverState(RtcConnectionState state);
    void deliverIceState(RtcIceConnectionState state);

private:
    QCoro::Task<RtcSessionDescription> makeDescription(QString kind);
    QCoro::Task<> applyDescription(QString signal, RtcSessionDescription description);
    void ensurePlaying();
    void tearDown(std::function<void()> done);

    Shared *m_shared = nullptr;
    std::shared_ptr<std::atomic<int>> m_liveCaptures;
    QString m_localSdp;
    QString m_remoteSdp;
    bool m_playing = false;
    bool m_closed = false;
    RtcConnectionState m_state = RtcConnectionState::newConnection;
    RtcIceConnectionState m_iceState = RtcIceConnectionState::newConnection;
};

} // namespace porlu::features::call
