#pragma once

#include "features/call/services/rtc_engine.h"
#include "features/call/services/webrtc_handlers.h"
#include "features/call/services/webrtc_media.h"
#include "features/call/services/webrtc_service_interface.h"
#include "features/call/services/webrtc_signaling_sender.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace porlu::api {
class WebrtcApi;
}

namespace porlu::core {
class KitClock;
class KitTimer;
class Logger;
} // namespace porlu::core

namespace porlu::features::call {

// Where the engine reads the live events it does not take from the bus: the heartbeat.
struct CallEventSource {
    std::function<bool()> isConnected;
    std::function<core::EventStream(const QString &type)> eventStream;
};

// What one call engine is built over; two engines live side by side in a test with their own parts.
struct WebRTCServiceParts {
    IRtcEngine &engine;
    api::WebrtcApi &api;
    core::GlobalEventBus &bus;
    CallEventSource events;
    std::function<QDateTime()> now; // the local time
    core::KitClock &timers;
    // The program's permission manager; without one the service keeps its own.
    WebRTCPermissionManager *permissions = nullptr;
    // The "stun:" addresses of the configuration; without them the program's setting.
    std::optional<QStringList> iceServers = std::nullopt;
};

class WebRTCService final : public IWebRTCService
{
    Q_OBJECT

public:
    // Repeats of one event within this window reach no handler.
    static constexpr qint64 kDuplicateWindowMs = 5000;
    // The call-ended handler empties the filter when it holds more keys than this.
    static constexpr std::size_t kMaxEventKeys = 100;
    // A connection that is not up this long after connecting or dropping is retried, three times a call.
    static constexpr int kConnectionTimeoutMs = 30000;
    static constexpr int kMaxRetries = 3;
    // The server's heartbeats and its reply to a placed call travel apart: an "idle" heartbeat this soon after
    // the reply may have been sent before it, so it does not end the new call; a later one does.
    static constexpr qint64 kStaleHeartbeatMs = 5000;

    explicit WebRTCService(WebRTCServiceParts parts, QObject *parent = nullptr);
    ~WebRTCService() override;

    QCoro::Task<bool> startCall(QString targetUserId) override;
    QCoro::Task<bool> answerCall(bool accepted) override;
    QCoro::Task<> endCall() override;
    bool toggleAudio() override;
    QCoro::Task<api::Json> getWebRTCConfig();

    void setCurrentUserId(QString userId) override;
    QCoro::Task<> ensureSSESubscriptionsInitialized() override;
    QCoro::Task<> reset() override;
    void emitWebRTCStateChange(const api::Json &state) override;
    void showCallOverlay(const api::Json &call) override;
    void removeCallOverlay() override;
    void setCallOverlay(IIncomingCallOverlay *overlay) override { m_callOverlay = overlay; }

    std::optional<QString> currentCallId() const override { return m_currentCallId; }
    bool isIncomingCall() const override { return m_isIncomingCall; }
    bool isCallActive() const override { return m_isCallActive; }
    bool isCallConnected() const override { return m_isCallActive && m_callStartTime.has_value(); }
    bool isAnsweringCall() const { return m_isAnsweringCall; }
    std::optional<QString> currentUserId() const { return m_currentUserId; }
    std::optional<QString> targetUserId() const { return m_targetUserId; }
    const std::optional<RtcSessionDescription> &pendingOffer() const { return m_pendingOffer; }
    const std::vector<RtcIceCandidate> &pendingIceCandidates() const { return m_pendingIceCandidates; }
    const std::vector<RtcIceCandidate> &pendingRemoteIceCandidates() const { return m_pendingRemoteIceCandidates; }
    IPeerConnection *peerConnection() const { return m_peerConnection.get(); }
    IRtcAudioTrack *localStream() const { return m_localStream.get(); }
    int retryCount() const { return m_retryCount; }
    bool isConnectionTimeoutRunning() const;
    const WebRTCAudioLevelMonitor &audioLevelMonitor() const { return m_audioLevelMonitor; }
    std::size_t eventKeyCount() const { return m_eventTimestamps.size(); }
    bool hasHeartbeatSubscription() const { return m_heartbeatSubscription.has_value(); }
    // Posts, engine steps and clean-ups started without waiting that have not ended yet.
    int tasksInFlight() const { return *m_tasksInFlight; }

    // The step placing and answering share: a new peer connection for the call, with the engine's
    // candidates, remote media and states wired to this service (its listeners).
    IPeerConnection &openPeerConnection(const api::Json &configuration);
    // Ends the four streams for good: later elements are dropped with a warning, the bus still hears
    // every change.
    void dispose();
    bool isDisposed() const { return m_streamsClosed; }

private:
    friend class WebRTCCallInitiatedHandler;
    friend class WebRTCOfferHandler;
    friend class WebRTCAnswerHandler;
    friend class WebRTCIceCandidateHandler;
    friend class WebRTCCallEndedHandler;
    friend class WebRTCHeartbeatHandler;

    void initializeEventBusSubscriptions();
    void handleBusEvent(const QString &type, const api::Json &event);
    void runHandler(const QString &type, const api::Json &event);
    void emitFollowUp(const QString &type, const api::Json &event);
    bool isDuplicate(const QString &key, const std::optional<QString> &callId);
    void recordEventTime(const QString &key);
    QCoro::Task<> ensureSSESubscriptions();
    void initializeSSESubscriptions();
    void notifyCallStateChange(const QString &state);
    void emitCallStateChangeToEventBus(const QString &state, const QString &timestamp);
    QCoro::Task<> cleanupCall();
    QCoro::Task<> flushPendingIceCandidates();
    void onLocalIceCandidate(const RtcIceCandidate &candidate);
    void onRemoteStream(const RtcMediaStream &stream);
    void onConnectionStateChanged(RtcConnectionState state);
    void onIceConnectionStateChanged(RtcIceConnectionState state);
    void startConnectionTimeout();
    void clearConnectionTimeout();
    void handleConnectionTimeout();
    void retryConnection();
    void handleIceConnectionFailure();
    QCoro::Task<bool> placeCall(QString targetUserId);
    QCoro::Task<bool> acceptCall();
    QCoro::Task<bool> rejectCall();
    QCoro::Task<> hangUp();
    // Opens the call's connection and microphone; `answering` only changes the log text.
    IPeerConnection &openCallMedia(const api::Json &configuration, bool answering);
    // Closes `connection` and stops the microphone when they are still the call's; the call itself stays.
    QCoro::Task<> releaseCallMedia(IPeerConnection *connection);
    std::optional<qint64> calculateCallDuration() const;
    QString stateSummary() const;
    // Whether the event names this user as its receiver and someone else as its sender.
    bool isForThisUser(const api::Json &event) const;
    bool isFromThisUser(const api::Json &event) const;
    // Busy with a call that is not just ringing: one up, one being answered or one being placed.
    bool isBusyWithCall() const;
    void launch(QCoro::Task<> task, const QString &context);
    static QCoro::Task<> countedTask(QCoro::Task<> task, std::shared_ptr<int> inFlight);

    IRtcEngine &m_engine;
    api::WebrtcApi &m_webrtcApi;
    core::GlobalEventBus &m_eventBus;
    CallEventSource m_events;
    std::function<QDateTime()> m_now;
    core::KitClock &m_timers;
    core::Logger &m_logger;

    std::optional<QString> m_currentUserId;
    std::optional<QString> m_currentCallId;
    std::optional<QString> m_targetUserId;
    bool m_isCallActive = false;
    bool m_isIncomingCall = false;
    bool m_isAnsweringCall = false;
    std::optional<RtcSessionDescription> m_pendingOffer;
    std::vector<RtcIceCandidate> m_pendingIceCandidates;
    std::vector<RtcIceCandidate> m_pendingRemoteIceCandidates;
    std::unique_ptr<IPeerConnection> m_peerConnection;
    std::shared_ptr<IRtcAudioTrack> m_localStream;
    std::optional<RtcMediaStream> m_remoteStream;
    std::optional<QDateTime> m_callStartTime;
    // When the server's reply gave this user's outgoing call its id.
    std::optional<QDateTime> m_callPlacedAt;
    int m_retryCount = 0;
    core::KitTimer *m_connectionTimeoutTimer = nullptr;
    std::unique_ptr<WebRTCPermissionManager> m_ownPermissions;
    WebRTCPermissionManager &m_permissions;
    std::optional<QStringList> m_iceServers;
    WebRTCMediaFactory m_mediaFactory;
    WebRTCPermissionChecks m_permissionChecks;
    WebRTCAudioLevelMonitor m_audioLevelMonitor;
    std::map<QString, QDateTime> m_eventTimestamps;
    std::optional<core::EventSubscription> m_heartbeatSubscription;
    std::vector<core::EventSubscription> m_busSubscriptions;
    bool m_streamsClosed = false;
    IIncomingCallOverlay *m_callOverlay = nullptr;

    WebRTCSignalingSender m_signalingSender;
    WebRTCHandlerRegistry m_handlers;
    std::shared_ptr<int> m_tasksInFlight = std::make_shared<int>(0);
    core::CoroutineScope m_tasks;
};

} // namespace porlu::features::call
