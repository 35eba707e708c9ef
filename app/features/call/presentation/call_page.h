#pragma once

#include "core/async/coroutine_scope.h"
#include "core/router/appearance_follower.h"
#include "core/services/call/call_manager.h"
#include "core/services/sse/global_event_bus.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <optional>

namespace porlu::core {
class AppRouter;
class IAuthService;
class KitClock;
class KitTimer;
class Logger;
} // namespace porlu::core

namespace porlu::features::call {

class CallControlBar;
class CallIncomingOverlay;
class CallRemoteView;
class CallerInfoHeader;
class WebRTCManager;
struct RtcMediaStream;

struct CallPageServices {
    WebRTCManager *manager = nullptr; // null: no calls; the page shows "failed"
    core::GlobalEventBus &bus;
    core::IAuthService *auth = nullptr;
    core::KitClock &clock;
};

// The in-call screen: the other party, the state or the running time, mute and hang up, and an answer
// layer while a call rings. It leaves by itself, once, when the call ends, is rejected or fails; closing
// it always resets the call, hanging up an active one.
class CallPage
    : public QWidget
    , public core::AppearanceFollower
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 1000;
    static constexpr int kBackAfterHangUpMs = 100;
    static constexpr int kBackAfterStateMs = 300;
    static constexpr int kBackAfterBusMs = 500;
    // An outgoing call that nobody answers within this time is ended, with a word to the caller.
    static constexpr int kNoAnswerMs = 60000;

    CallPage(core::AppRouter &router, quint64 entryId, CallPageServices services, core::CallPartner partner,
             QWidget *parent = nullptr);
    ~CallPage() override;

    // Hours (any number of digits), two-digit minutes and seconds, at least 8 characters.
    static QString durationText(qint64 seconds);

    const QString &callState() const { return m_callState; }
    qint64 callSeconds() const { return m_callSeconds; }
    bool isTimerRunning() const { return m_timer != nullptr; }
    // An outgoing call still rings at the other end: "Calling…" and no time yet.
    bool isAwaitingAnswer() const { return m_awaitingAnswer; }
    // What the caller was told of the call's end ("No answer", "Call declined"), if anything.
    const std::optional<QString> &notice() const { return m_notice; }
    bool isAudioEnabled() const { return m_isAudioEnabled; }
    bool isAnswering() const { return m_isAnswering; }
    bool hasNavigatedBack() const { return m_hasNavigatedBack; }
    bool hasRemoteStream() const { return m_hasRemoteStream; }
    const core::CallPartner &partner() const { return m_partner; }

    CallRemoteView *remoteView() const { return m_remote; }
    CallerInfoHeader *header() const { return m_header; }
    CallControlBar *controlBar() const { return m_controls; }
    CallIncomingOverlay *incomingOverlay() const { return m_incoming; }

    // The answer layer's buttons: accept (true) or reject (false) the ringing call.
    void answerCall(bool accept);

    void releaseAppearance() override {}
    void restoreAppearance() override { render(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> initializeCall();
    QCoro::Task<std::optional<QString>> getCurrentUserId();
    void initializeEventBusListening();
    void onRemoteStream(const RtcMediaStream &stream);
    void onCallStateChange(const QString &state);
    void onCallEnded(const QString &callId);
    void onBusStateChange(const api::Json &event);
    void startCallTimer();
    void awaitAnswer();
    void stopAwaitingAnswer();
    void onNoAnswer();
    void tellDeclined();
    void stopCallTimer();
    void onTick();
    QCoro::Task<> answerSteps(bool accept);
    void endCall();
    QCoro::Task<> endCallSteps();
    void toggleAudio();
    // Goes back one page after `ms`, unless the page went back meanwhile; `log` names the path.
    void goBackAfter(int ms, QString log, bool homeFallback = false);
    QCoro::Task<> goBackLater(int ms, QString log, bool homeFallback);
    bool popThisPage();
    void setCallState(const QString &state);
    void render();
    void placeParts();

    core::AppRouter &m_router;
    quint64 m_entryId;
    CallPageServices m_services;
    core::CallPartner m_partner;
    core::Logger &m_logger;

    bool m_isAudioEnabled = true;
    QString m_callState = QStringLiteral("connecting");
    bool m_isAnswering = false;
    core::KitTimer *m_timer = nullptr;
    bool m_awaitingAnswer = false;
    core::KitTimer *m_noAnswerTimer = nullptr;
    std::optional<QString> m_notice;
    qint64 m_callSeconds = 0;
    bool m_hasNavigatedBack = false;
    bool m_hasRemoteStream = false;
    core::EventSubscription m_eventBusSubscription;

    CallRemoteView *m_remote = nullptr;
    CallerInfoHeader *m_header = nullptr;
    CallControlBar *m_controls = nullptr;
    CallIncomingOverlay *m_incoming = nullptr;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::call
