#pragma once

#include "features/call/services/rtc_engine.h"

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QString>

#include <optional>

namespace porlu::features::call {

class WebRTCService;

// The other party's signalling and the server's call events, each read into the engine's call state.
// Every handler catches and logs its own failures.
class WebRTCCallInitiatedHandler
{
public:
    explicit WebRTCCallInitiatedHandler(WebRTCService &service)
        : m_service(service)
    {}
    void handle(const api::Json &event);

private:
    void process(const api::Json &event);
    WebRTCService &m_service;
};

class WebRTCOfferHandler
{
public:
    explicit WebRTCOfferHandler(WebRTCService &service)
        : m_service(service)
    {}
    void handleDirect(const api::Json &event);
    // The connection retry's entry for the kept offer of a ringing call; it changes nothing.
    void handleWithCooldown(const RtcSessionDescription &offer);

private:
    void process(const api::Json &event);
    QCoro::Task<> decline(QString callId, QString callerId);
    WebRTCService &m_service;
};

class WebRTCAnswerHandler
{
public:
    explicit WebRTCAnswerHandler(WebRTCService &service)
        : m_service(service)
    {}
    void handle(const api::Json &event);

private:
    void process(const api::Json &event);
    QCoro::Task<> applyAnswer(RtcSessionDescription answer);
    WebRTCService &m_service;
};

class WebRTCIceCandidateHandler
{
public:
    explicit WebRTCIceCandidateHandler(WebRTCService &service)
        : m_service(service)
    {}
    void handle(const api::Json &event);

private:
    void process(const api::Json &event);
    QCoro::Task<> addCandidate(RtcIceCandidate candidate);
    WebRTCService &m_service;
};

class WebRTCCallEndedHandler
{
public:
    explicit WebRTCCallEndedHandler(WebRTCService &service)
        : m_service(service)
    {}
    void handle(const api::Json &event);

private:
    void process(const api::Json &event);
    bool matchesCurrentCall(const api::Json &event) const;
    WebRTCService &m_service;
};

class WebRTCHeartbeatHandler
{
public:
    explicit WebRTCHeartbeatHandler(WebRTCService &service)
        : m_service(service)
    {}
    // Brings the local call state in line with the server's view of this user's call.
    QCoro::Task<> handle(api::Json event);

private:
    QCoro::Task<> process(api::Json event);
    void checkConsistency();
    WebRTCService &m_service;
};

class WebRTCHandlerRegistry
{
public:
    explicit WebRTCHandlerRegistry(WebRTCService &service)
        : m_heartbeat(service)
        , m_callInitiated(service)
        , m_offer(service)
        , m_answer(service)
        , m_iceCandidate(service)
        , m_callEnded(service)
    {}

    WebRTCHeartbeatHandler &heartbeat() { return m_heartbeat; }
    WebRTCCallInitiatedHandler &callInitiated() { return m_callInitiated; }
    WebRTCOfferHandler &offer() { return m_offer; }
    WebRTCAnswerHandler &answer() { return m_answer; }
    WebRTCIceCandidateHandler &iceCandidate() { return m_iceCandidate; }
    WebRTCCallEndedHandler &callEnded() { return m_callEnded; }

private:
    WebRTCHeartbeatHandler m_heartbeat;
    WebRTCCallInitiatedHandler m_callInitiated;
    WebRTCOfferHandler m_offer;
    WebRTCAnswerHandler m_answer;
    WebRTCIceCandidateHandler m_iceCandidate;
    WebRTCCallEndedHandler m_callEnded;
};

// An event's field as text: a number or a text by its text form, none when absent or null.
std::optional<QString> callEventText(const api::Json &event, const char *key);

} // namespace porlu::features::call
