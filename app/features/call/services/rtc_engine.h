#pragma once

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace porlu::features::call {

// A session description: "offer" or "answer" and its SDP text.
struct RtcSessionDescription {
    QString type;
    QString sdp;
    friend bool operator==(const RtcSessionDescription &, const RtcSessionDescription &) = default;
};

// One ICE candidate line with the media it belongs to, when known.
struct RtcIceCandidate {
    QString candidate;
    std::optional<QString> sdpMid;
    std::optional<int> sdpMLineIndex;
    friend bool operator==(const RtcIceCandidate &, const RtcIceCandidate &) = default;
};

// The other party's media as the engine reports it.
struct RtcMediaStream {
    QString id;
    friend bool operator==(const RtcMediaStream &, const RtcMediaStream &) = default;
};

enum class RtcConnectionState {
    newConnection,
    connecting,
    connected,
    disconnected,
    failed,
    closed
};

enum class RtcIceConnectionState {
    newConnection,
    checking,
    connected,
    completed,
    disconnected,
    failed,
    closed
};

// The engine's own text of a state ("connecting", "failed", ...).
QString connectionStateText(RtcConnectionState state);
QString iceConnectionStateText(RtcIceConnectionState state);

// What an ICE restart request gave: some engines cannot restart ICE at all.
enum class RtcIceRestart {
    started,
    unsupported
};

// The microphone of a call. It outlives the peer connection it was added to, so the clean-up can stop it
// after closing the connection.
class IRtcAudioTrack
{
public:
    virtual ~IRtcAudioTrack() = default;
    virtual bool isEnabled() const = 0;
    // Muted sends silence; the capture goes on.
    virtual void setEnabled(bool enabled) = 0;
    // Ends the capture for good.
    virtual void stop() = 0;
};

// One call's connection. Its signals arrive on the thread of the program's event loop.
class IPeerConnection : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QCoro::Task<RtcSessionDescription> createOffer() = 0;
    virtual QCoro::Task<RtcSessionDescription> createAnswer() = 0;
    virtual QCoro::Task<> setLocalDescription(RtcSessionDescription description) = 0;
    virtual QCoro::Task<> setRemoteDescription(RtcSessionDescription description) = 0;
    virtual QCoro::Task<> addIceCandidate(RtcIceCandidate candidate) = 0;
    // Captures from the microphone into this connection; throws when the microphone cannot be had.
    // `constraints` are the audio constraints of the call ("echoCancellation", ...).
    virtual std::shared_ptr<IRtcAudioTrack> addLocalAudioTrack(const api::Json &constraints) = 0;
    virtual RtcIceRestart restartIce() = 0;
    virtual QCoro::Task<> close() = 0;
    virtual RtcConnectionState connectionState() const = 0;
    virtual RtcIceConnectionState iceConnectionState() const = 0;

Q_SIGNALS:
    void iceCandidateGathered(const porlu::features::call::RtcIceCandidate &candidate);
    void connectionStateChanged(porlu::features::call::RtcConnectionState state);
    void iceConnectionStateChanged(porlu::features::call::RtcIceConnectionState state);
    void remoteStreamAdded(const porlu::features::call::RtcMediaStream &stream);
};

// The media engine behind the calls.
class IRtcEngine
{
public:
    virtual ~IRtcEngine() = default;
    // `configuration` holds "iceServers" (maps with "urls", and "username" and "credential" when needed),
    // "iceCandidatePoolSize", "bundlePolicy", "rtcpMuxPolicy" and "iceTransportPolicy". Throws when the
    // engine cannot make one.
    virtual std::unique_ptr<IPeerConnection> createPeerConnection(const api::Json &configuration) = 0;
};

} // namespace porlu::features::call
