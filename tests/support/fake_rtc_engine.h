/*
 * Replaces real media with objects that log calls as text and give fixed or scripted results. The
 * engine hands each connection to its caller but keeps a weak pointer to it and a share of its
 * call log, so a test can drive the connection while it lives and read the log afterwards. Failure
 * flags make chosen calls throw, and the methods on the engine's side emit the signals a real
 * connection would raise.
 */
#pragma once

// A media engine that only records: every peer connection it makes logs each call it receives in order,
// and the test plays the engine's side (gathered candidates, remote media, state changes).

#include "features/call/services/rtc_engine.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace porlu::test {

class FakeAudioTrack final : public features::call::IRtcAudioTrack
{
public:
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    void stop() override { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    bool m_enabled = true;
    bool m_stopped = false;
};

// Every logged call is appended before its outcome is decided, so a call that is scripted to fail
// still appears in the log.
class FakePeerConnection final : public features::call::IPeerConnection
{
public:
    using Description = features::call::RtcSessionDescription;
    using Candidate = features::call::RtcIceCandidate;

    // Kept by the engine too, so a test can still read what a connection was told once it is gone.
    std::shared_ptr<QStringList> callLog = std::make_shared<QStringList>();
    // Bound once to the list callLog points to at construction. Assigning another list to callLog
    // later would leave the calls going to the first one.
    QStringList &calls = *callLog; // "setRemoteDescription answer v=0", "addIceCandidate c1 0 0", "close", ...
    bool failRemoteDescription = false;
    bool failAddIceCandidate = false;
    features::call::RtcIceRestart restartAnswer = features::call::RtcIceRestart::unsupported;
    // Null until addLocalAudioTrack() runs, and replaced by each further call. It is shared with
    // the caller, so a test can see here whether the track was muted or stopped.
    std::shared_ptr<FakeAudioTrack> track;

    QCoro::Task<Description> createOffer() override
    {
        calls << QStringLiteral("createOffer");
        co_return Description{QStringLiteral("offer"), QStringLiteral("v=0 offer")};
    }
    QCoro::Task<Description> createAnswer() override
    {
        calls << QStringLiteral("createAnswer");
        co_return Description{QStringLiteral("answer"), QStringLiteral("v=0 answer")};
    }
    QCoro::Task<> setLocalDescription(Description description) override
    {
        calls << QStringLiteral("setLocalDescription ") + description.type + u' ' + description.sdp;
        co_return;
    }
    QCoro::Task<> setRemoteDescription(Description description) override
    {
        calls << QStringLiteral("setRemoteDescription ") + description.type + u' ' + description.sdp;
        // Thrown inside a coroutine, so the exception is kept in the task and reaches the caller
        // where it awaits the result, not at the call itself.
        if (failRemoteDescription)
            throw std::runtime_error("remote description refused");
        co_return;
    }
    QCoro::Task<> addIceCandidate(Candidate candidate) override
    {
        // A missing mid or line index is logged as "-": candidate c1 with neither gives
        // "addIceCandidate c1 - -". Passing all three values to one arg() call keeps a percent
        // sign in the candidate text from being taken for a placeholder.
        calls << QStringLiteral("addIceCandidate %1 %2 %3")
                     .arg(candidate.candidate, candidate.sdpMid.value_or(QStringLiteral("-")),
                          candidate.sdpMLineIndex ? QString::number(*candidate.sdpMLineIndex) : QStringLiteral("-"));
        if (failAddIceCandidate)
            throw std::runtime_error("candidate refused");
        co_return;
    }
    std::shared_ptr<features::call::IRtcAudioTrack> addLocalAudioTrack(const api::Json &) override
    {
        calls << QStringLiteral("addLocalAudioTrack");
        track = std::make_shared<FakeAudioTrack>();
        return track;
    }
    features::call::RtcIceRestart restartIce() override
    {
        calls << QStringLiteral("restartIce");
        return restartAnswer;
    }
    QCoro::Task<> close() override
    {
        calls << QStringLiteral("close");
        // Changes the state without emitting connectionStateChanged; a test that needs the signal
        // calls moveTo().
        m_state = features::call::RtcConnectionState::closed;
        co_return;
    }
    features::call::RtcConnectionState connectionState() const override { return m_state; }
    features::call::RtcIceConnectionState iceConnectionState() const override { return m_iceState; }

    // The engine's side.
    void gather(const Candidate &candidate) { Q_EMIT iceCandidateGathered(candidate); }
    void receiveRemoteStream(const QString &id) { Q_EMIT remoteStreamAdded(features::call::RtcMediaStream{id}); }
    void moveTo(features::call::RtcConnectionState state)
    {
        // Stored before the signal, so a slot that asks connectionState() already sees the new
        // state.
        m_state = state;
        Q_EMIT connectionStateChanged(state);
    }

private:
    features::call::RtcConnectionState m_state = features::call::RtcConnectionState::newConnection;
    features::call::RtcIceConnectionState m_iceState = features::call::RtcIceConnectionState::newConnection;
};

class FakeRtcEngine final : public features::call::IRtcEngine
{
public:
    bool failCreate = false;
    std::vector<api::Json> configurations;
    // An entry turns null when its connection is destroyed but keeps its place, so indexes match
    // those of callLogs.
    std::vector<QPointer<FakePeerConnection>> connections;
    std::vector<std::shared_ptr<QStringList>> callLogs; // one a connection made, in order, outliving it

    std::unique_ptr<features::call::IPeerConnection> createPeerConnection(const api::Json &configuration) override
    {
        // Recorded before the scripted failure, so after a failed attempt this list is longer than
        // connections.
        configurations.push_back(configuration);
        if (failCreate)
            throw std::runtime_error("no peer connection");
        auto connection = std::make_unique<FakePeerConnection>();
        // The weak pointer and the log are taken here because ownership leaves with the return.
        connections.emplace_back(connection.get());
        callLogs.push_back(connection->callLog);
        return connection;
    }

    // The newest peer connection, while it lives.
    FakePeerConnection *last() const { return connections.empty() ? nullptr : connections.back().data(); }
};

} // namespace porlu::test
