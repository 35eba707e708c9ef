#pragma once

#include "features/call/services/rtc_engine.h"

#include "core/services/sse/live_event_hooks.h"

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QObject>
#include <QString>

#include <optional>

namespace porlu::features::call {

// The incoming-call screen the engine shows over the program.
class IIncomingCallOverlay
{
public:
    virtual ~IIncomingCallOverlay() = default;
    // `call` holds "callId", "fromUserId", "toUserId", "callType" and "timestamp".
    virtual void show(const api::Json &call) = 0;
    virtual void remove() = 0;
};

// The call engine: the one call the user can be in. Its four streams are signals: every listener
// connected at the moment gets the element, nothing is replayed to a later one.
class IWebRTCService
    : public QObject
    , public core::ICallEngineLink
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Places an audio call: true when placed, false when refused (a call under way or ringing).
    virtual QCoro::Task<bool> startCall(QString targetUserId) = 0;
    // Accepts or rejects the ringing call: true when carried out or already done, false when nothing rings.
    virtual QCoro::Task<bool> answerCall(bool accepted) = 0;
    virtual QCoro::Task<> endCall() = 0;
    // True when the microphone is now on; false when muted or without one.
    virtual bool toggleAudio() = 0;
    virtual QCoro::Task<> reset() = 0;
    // "WEBRTC_STATE_CHANGE" with exactly this payload on the bus; the call-state stream is not told.
    virtual void emitWebRTCStateChange(const api::Json &state) = 0;
    virtual void showCallOverlay(const api::Json &call) = 0;
    virtual void removeCallOverlay() = 0;
    // The screen that shows incoming calls; none until the program installs one.
    virtual void setCallOverlay(IIncomingCallOverlay *overlay) = 0;

    virtual std::optional<QString> currentCallId() const = 0;
    virtual bool isIncomingCall() const = 0;
    virtual bool isCallActive() const = 0;
    // The other party has answered: this user's acceptance went out, or the caller applied the answer.
    virtual bool isCallConnected() const = 0;

Q_SIGNALS:
    // {"state", "callId", "timestamp"}
    void callStateStream(const porlu::api::Json &change);
    // {"callId", "fromUserId", "toUserId", "callType", "timestamp"}
    void incomingCallStream(const porlu::api::Json &call);
    void remoteStreamStream(const porlu::features::call::RtcMediaStream &stream);
    void speakingStream(bool speaking);
};

} // namespace porlu::features::call
