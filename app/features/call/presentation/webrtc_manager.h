#pragma once

#include "features/call/services/rtc_engine.h"

#include "core/services/call/call_manager.h"

#include <QCoroTask>

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace porlu::core {
class AppRouter;
class KitClock;
class Logger;
} // namespace porlu::core

namespace porlu::features::call {

class IWebRTCService;

// Waits `ms` on `clock`'s time; raises core::Cancelled when `context` is destroyed first.
QCoro::Task<> callDelay(core::KitClock &clock, int ms, QObject *context);

// The event stream as the manager needs it.
struct CallStreamLink {
    std::function<bool()> isConnected;
    std::function<QCoro::Task<>(QString userId)> connect;
};

struct WebRTCManagerParts {
    IWebRTCService &engine;
    CallStreamLink stream;
    core::KitClock &clock;
    // The call page for a partner, as the router's route-less entries are built.
    std::function<QWidget *(core::AppRouter &router, quint64 entryId, core::CallPartner partner, QWidget *parent)>
        callPage;
};

// The facade the screens use the call engine through: binds the signed-in user, keeps the event stream
// up, relays the engine's streams to the handlers the call page sets and runs every operation under the
// call error wrapper.
class WebRTCManager final
    : public QObject
    , public core::IWebRTCManager
{
    Q_OBJECT

public:
    // How long `initialize` waits for the event stream after asking it to connect.
    static constexpr int kStreamSettleMs = 2000;

    explicit WebRTCManager(WebRTCManagerParts parts, QObject *parent = nullptr);
    ~WebRTCManager() override;

    bool isInitialized() const override { return m_isInitialized; }
    QCoro::Task<bool> initialize(QString userId) override;
    QCoro::Task<bool> startAudioCall(QString otherUserId) override;
    void setOnIncomingCall(std::function<void(const api::Json &call)> handler) override;
    QCoro::Task<> openCallPage(core::AppRouter &router, core::CallPartner partner) override;

    QCoro::Task<bool> answerCall(bool accepted);
    QCoro::Task<> endCall();
    // True when the microphone is now on; raises a CallException when the engine fails.
    bool toggleAudio();
    // Hangs up an active call and resets the engine; never fails.
    QCoro::Task<> reset();

    bool isCallActive() const;
    // Answered: the time of the call counts from here.
    bool isCallConnected() const;
    std::optional<QString> currentCallId() const;
    bool isIncomingCall() const;
    // The user the engine is bound to; none before the first initialize.
    const std::optional<QString> &boundUserId() const { return m_boundUserId; }
    // Resets started (by a closing call page) that have not ended yet.
    int resetsRunning() const { return *m_resetsRunning; }
    // How often the engine's streams were subscribed to (once at construction, once per change of user).
    int subscriptionRounds() const { return m_subscriptionRounds; }

    // The call page's handlers; each replaces the one before and stays until replaced.
    std::function<void(const RtcMediaStream &stream)> onRemoteStream;
    std::function<void(const QString &state)> onCallStateChange;
    std::function<void(const QString &callId)> onCallEnded;

private:
    void initializeSubscriptions();
    void cancelSubscriptions();
    QCoro::Task<> reinitializeWebRTCService();
    QCoro::Task<bool> initializeSteps(QString userId);
    QCoro::Task<bool> startSteps(QString otherUserId);
    QCoro::Task<bool> answerSteps(bool accepted);
    QCoro::Task<> endSteps();

    IWebRTCService &m_webrtcService;
    CallStreamLink m_stream;
    core::KitClock &m_clock;
    core::Logger &m_logger;
    std::function<QWidget *(core::AppRouter &, quint64, core::CallPartner, QWidget *)> m_callPage;
    bool m_isInitialized = false;
    std::optional<QString> m_boundUserId;
    std::function<void(const api::Json &)> m_onIncomingCall;
    QList<QMetaObject::Connection> m_subscriptions;
    int m_subscriptionRounds = 0;
    std::shared_ptr<int> m_resetsRunning = std::make_shared<int>(0);
};

} // namespace porlu::features::call
