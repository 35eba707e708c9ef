// Placing, answering, ending and muting a call over the engine that only records, and the watch over the
// connection with a clock the test moves: the time-out, its retries and the ICE failure step.

#include "call_test_support.h"
#include "coro_test.h"

#include "features/call/services/call_error_handler.h"

#include "core/utils/logger_config.h"

#include <QTest>

using namespace porlu;
using namespace porlu::features::call;
using porlu::api::Json;
using porlu::test::CallEngineRig;
using porlu::test::runTask;

namespace {

constexpr auto kOfferPath = "/api/webrtc/offer";
constexpr auto kAnswerPath = "/api/webrtc/answer";

void offerAnswersWithCall(CallEngineRig &rig, const char *callId = "c9")
{
    // The three pieces join to {"success":true,"callId":"c9"} for the default id. The id is
    // inserted without escaping, so it must not contain quotes or backslashes.
    rig.server.onJson("POST", kOfferPath, QByteArray(R"({"success":true,"callId":")") + callId + R"("})");
}

// The seller (42) calls this user (7).
void ringFromSeller(CallEngineRig &rig)
{
    rig.deliver(u"WEBRTC_OFFER"_qs,
                porlu::test::callEvent(R"({"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0 remote offer"})"));
    // A failing QVERIFY in a helper marks the test as failed but returns only from the helper.
    // That it holds without waiting shows that deliver() returns after the service has acted on
    // the event.
    QVERIFY(rig.service->isIncomingCall());
}

// False covers both a call that threw and one that was refused, so a test should wrap this in
// QVERIFY before relying on the call. The call's id is then c9.
bool placeCall(CallEngineRig &rig)
{
    offerAnswersWithCall(rig);
    const auto placed = runTask(rig.service->startCall(u"42"_qs));
    return placed.ok() && placed.value.value_or(false);
}

int postsTo(const CallEngineRig &rig, const QByteArray &path)
{
    // The count is narrowed to int because QCOMPARE wants both sides of the same type, and the
    // tests compare with plain int literals.
    return int(rig.postedPaths().count(path));
}

// A later post to the same path replaces an earlier one, and without any post the result is a null
// Json.
Json lastBodyTo(const CallEngineRig &rig, const QByteArray &path)
{
    Json body;
    for (const auto &request : rig.server.requests()) {
        if (request.path == path)
            body = Json::parse(request.body.toStdString());
    }
    return body;
}

// Null when the task succeeded and also when it failed with another type, so a single check for
// non-null covers both.
const CallException *callFailure(const porlu::test::TaskOutcome<bool> &outcome)
{
    return outcome.errorAs<CallException>();
}

} // namespace

// The fixture keeps no members: each test builds its own rig, with its own engine, server and
// clock, so the order of the tests does not matter.
class TestWebRTCCalls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { core::LoggerConfig::configure(); }

    void theCallerPlacesTheCallAndHangsUp()
    {
        CallEngineRig rig;
        QVERIFY(placeCall(rig));
        QCOMPARE(rig.states, QStringList{u"initiated"_qs});
        QCOMPARE(rig.service->currentCallId().value_or(QString()), u"c9"_qs);
        QVERIFY(rig.service->isCallActive());
        auto *connection = rig.engine.last();
        QVERIFY(connection);
        // Copied out now because ending the call drops the connection, and the track is still
        // asked afterwards whether it was stopped.
        const auto track = connection->track;
        // The order matters: the track has to be on the connection before the offer is made, or
        // the offer would not describe the audio. The offer's text then becomes the local
        // description and is what gets posted.
        QCOMPARE(connection->calls,
                 (QStringList{u"addLocalAudioTrack"_qs, u"createOffer"_qs, u"setLocalDescription offer v=0 offer"_qs}));
        QCOMPARE(api::jsonString(lastBodyTo(rig, kOfferPath)["sdp"]), u"v=0 offer"_qs);
        // The engine was given the configuration's servers with the policies fixed.
        const Json &configuration = rig.engine.configurations.back();
        QCOMPARE(int(configuration["iceServers"].size()), 18);
        QVERIFY(configuration["bundlePolicy"] == Json("max-bundle"));
        QVERIFY(configuration["rtcpMuxPolicy"] == Json("require"));
        QVERIFY(configuration["iceCandidatePoolSize"] == Json(10));
        // The service's configuration carries this entry, as theConfiguration() shows, but it is
        // left out of what the engine receives.
        QVERIFY(!configuration.contains("iceCandidateTimeout"));

        rig.deliver(
            u"WEBRTC_ANSWER"_qs,
            porlu::test::callEvent(R"({"callId":"c9","fromUserId":42,"toUserId":7,"accepted":true,"sdp":"v=0 a"})"));
        // The answer is applied in steps that can suspend, so the state arrives some turns of the
        // event loop after the delivery.
        QTRY_VERIFY(rig.states.contains(u"connected"_qs));
        connection->moveTo(RtcConnectionState::connecting);
        connection->moveTo(RtcConnectionState::connected);
        // The second "connected" comes from the connection itself. Its states are reported as they
        // come, even when the answer has already brought the same one.
        QCOMPARE(rig.states, (QStringList{u"initiated"_qs, u"connected"_qs, u"connecting"_qs, u"connected"_qs}));

        // The test moves the clock only here, so the duration posted on hanging up is exactly
        // 90000 ms.
        rig.advance(90000);
        QVERIFY(runTask(rig.service->endCall()).ok());
        QCOMPARE(rig.states.last(), u"ended"_qs);
        QVERIFY(lastBodyTo(rig, "/api/webrtc/hangup")["duration"] == Json(90000));
        QVERIFY(track->isStopped());
        QVERIFY(!rig.service->peerConnection());
        QVERIFY(!rig.engine.last());
        QVERIFY(!rig.service->isCallActive());
        QVERIFY(!rig.service->currentCallId());
    }

    // The boundary is tried from both sides: one millisecond short of kStaleHeartbeatMs an idle
    // heartbeat is ignored, and at exactly kStaleHeartbeatMs the same heartbeat ends the call.
    void anIdleHeartbeatJustAfterPlacingKeepsTheCall()
    {
        CallEngineRig rig;
        QVERIFY(placeCall(rig));
        const Json idle = Json::parse(R"({"callId":null,"callState":"idle"})");
        // Sent before the server had the call, read after its reply.
        rig.advance(int(WebRTCService::kStaleHeartbeatMs) - 1);
        rig.deliver(u"HEARTBEAT"_qs, idle);
        // Lets pending work finish before checking that nothing changed; otherwise a late reaction
        // to the heartbeat would slip past.
        rig.settle();
        QCOMPARE(rig.service->currentCallId().value_or(QString()), u"c9"_qs);
        QVERIFY(rig.service->isCallActive());
        QVERIFY(!rig.busStates().contains(u"call_ended"_qs));
        // Still idle later: the server holds no such call.
        rig.advance(1);
        rig.deliver(u"HEARTBEAT"_qs, idle);
        QTRY_VERIFY(!rig.service->currentCallId());
        QVERIFY(!rig.service->isCallActive());
        // Exactly one report: ending the call through the heartbeat must not announce it twice.
        QCOMPARE(rig.busStates().count(u"call_ended"_qs), 1);
    }

    void theCalleeAcceptsWithTheQueuedCandidates()
    {
        CallEngineRig rig;
        ringFromSeller(rig);
        // The candidate arrives while the call is still ringing and no connection exists, so the
        // service has to keep it until the call is accepted.
        rig.deliver(u"WEBRTC_ICE_CANDIDATE"_qs,
                    porlu::test::callEvent(R"({"callId":"c1","fromUserId":42,"toUserId":7,)"
                                           R"("candidate":"candidate:1","sdpMid":"0","sdpMLineIndex":0})"));
        const auto answered = runTask(rig.service->answerCall(true));
        QVERIFY2(answered.ok(), qPrintable(answered.errorText()));
        QVERIFY(*answered.value);
        QCOMPARE(rig.states, (QStringList{u"incoming"_qs, u"accepted"_qs}));
        // The kept candidate goes in after the remote description, because WebRTC accepts no
        // candidate before one is set, and here it goes in before the answer is made.
        QCOMPARE(rig.engine.last()->calls,
                 (QStringList{u"addLocalAudioTrack"_qs, u"setRemoteDescription offer v=0 remote offer"_qs,
                              u"addIceCandidate candidate:1 0 0"_qs, u"createAnswer"_qs,
                              u"setLocalDescription answer v=0 answer"_qs}));
        const Json answer = lastBodyTo(rig, kAnswerPath);
        QVERIFY(answer["accepted"] == Json(true));
        QVERIFY(answer["sdp"] == Json("v=0 answer"));
        QVERIFY(rig.service->isCallActive());
        QVERIFY(!rig.service->isIncomingCall());
        QVERIFY(!rig.service->isAnsweringCall());
        // Ending the answered call posts its duration.
        rig.advance(1500);
        QVERIFY(runTask(rig.service->endCall()).ok());
        QVERIFY(lastBodyTo(rig, "/api/webrtc/hangup")["duration"] == Json(1500));
    }

    void theCalleeRejects()
    {
        CallEngineRig rig;
        ringFromSeller(rig);
        const auto rejected = runTask(rig.service->answerCall(false));
        QVERIFY(rejected.ok() && *rejected.value);
        QCOMPARE(rig.states, (QStringList{u"incoming"_qs, u"rejected"_qs}));
        QVERIFY(lastBodyTo(rig, kAnswerPath)["accepted"] == Json(false));
        // Rejecting never creates a connection, so no audio track is added for a call that nobody
        // takes.
        QCOMPARE(rig.engine.connections.size(), std::size_t(0));
        QVERIFY(!rig.service->isIncomingCall());
        QVERIFY(!rig.service->currentCallId());
    }

    // Each event is a JSON pair of type and payload that brings the service into the state under
    // test. The result is what the action returns; none of the rows may throw, create a connection
    // or post anything.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("event"); // delivered first, "" for none
        QTest::addColumn<QString>("action");   // "start" or "accept"
        QTest::addColumn<bool>("result");
        QTest::newRow("start with a call id set")
            << QByteArray(R"(["WEBRTC_CALL_INITIATED",{"callId":"c5","fromUserId":7,"toUserId":42}])") << u"start"_qs
            << false;
        QTest::newRow("start while a call rings")
            << QByteArray(R"(["WEBRTC_OFFER",{"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0"}])") << u"start"_qs
            << false;
        // Nothing was delivered, so there is no offer to answer and the acceptance returns false.
        QTest::newRow("accept with no kept offer") << QByteArray() << u"accept"_qs << false;
        // The event gives the service a call id without any connection. Accepting then returns
        // true although nothing is done, since a repeated acceptance counts as success.
        QTest::newRow("accept while the call is up")
            << QByteArray(R"(["WEBRTC_CALL_INITIATED",{"callId":"c5","fromUserId":7,"toUserId":42}])") << u"accept"_qs
            << true;
    }

    void refusals()
    {
        QFETCH(QByteArray, event);
        QFETCH(QString, action);
        QFETCH(bool, result);
        CallEngineRig rig;
        if (!event.isEmpty()) {
            const Json step = Json::parse(event.toStdString());
            rig.deliver(api::jsonString(step[0]), step[1]);
        }
        // Drops whatever was posted up to this point, so the final count of zero speaks only of
        // the action itself.
        rig.server.clearRequests();
        // Only the chosen branch is evaluated, so just one of the two tasks is ever started.
        const auto outcome =
            runTask(action == u"start" ? rig.service->startCall(u"42"_qs) : rig.service->answerCall(true));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, result);
        QCOMPARE(rig.engine.connections.size(), std::size_t(0));
        QCOMPARE(rig.server.requests().size(), 0);
    }

    void aSecondAcceptanceDuringTheFirstDoesNothing()
    {
        CallEngineRig rig;
        ringFromSeller(rig);
        // The held reply keeps the first acceptance suspended in its post, which opens the window
        // for the second one.
        rig.server.on("POST", kAnswerPath, {.body = R"({"success":true})", .held = true});
        bool firstDone = false;
        // The service and the flag are passed as parameters, not captured: a coroutine copies its
        // parameters into its own frame, while captures stay in the lambda object.
        auto first = [](WebRTCService *service, bool *done) -> QCoro::Task<> {
            co_await service->answerCall(true);
            *done = true;
        };
        auto task = first(rig.service.get(), &firstDone);
        QVERIFY(rig.server.waitForHeldReplies(1));
        // The second acceptance returns true at once instead of waiting for the first, whose reply
        // is still being held.
        const auto second = runTask(rig.service->answerCall(true));
        QVERIFY(second.ok() && *second.value);
        QCOMPARE(rig.engine.connections.size(), std::size_t(1));
        rig.server.releaseHeldReplies();
        QTRY_VERIFY(firstDone);
        QCOMPARE(postsTo(rig, kAnswerPath), 1);
        QCOMPARE(rig.states.count(u"accepted"_qs), 1);
    }

    void aRejectionDuringAnAcceptanceEndsTheCall()
    {
        CallEngineRig rig;
        ringFromSeller(rig);
        rig.server.on("POST", kAnswerPath, {.body = R"({"success":true})", .held = true});
        // Two replies for one path: the acceptance's post is left waiting on the held one, and the
        // rejection's post gets this one, so the rejection can finish first.
        rig.server.enqueue("POST", kAnswerPath, {.body = R"({"success":true})"});
        porlu::test::TaskOutcome<bool> accepted;
        auto accept = [](WebRTCService *service, porlu::test::TaskOutcome<bool> *out) -> QCoro::Task<> {
            try {
                out->value = co_await service->answerCall(true);
            } catch (...) {
                // The exception is stored because nobody awaits this task; the test reads it from
                // the outcome once finished is set, which happens on both paths.
                out->error = std::current_exception();
            }
            out->finished = true;
        };
        auto task = accept(rig.service.get(), &accepted);
        QVERIFY(rig.server.waitForHeldReplies(1));
        const auto rejected = runTask(rig.service->answerCall(false));
        QVERIFY2(rejected.ok(), qPrintable(rejected.errorText()));
        QVERIFY(rig.states.contains(u"rejected"_qs));
        QVERIFY(!rig.service->peerConnection());
        // The engine's entry turns null once the connection is destroyed, so either a destroyed
        // connection or a closed one will do.
        QVERIFY(rig.engine.connections.front().isNull() || rig.engine.connections.front()->calls.contains(u"close"_qs));
        rig.server.releaseHeldReplies();
        QTRY_VERIFY(accepted.finished);
        // The acceptance finds its call gone: it fails without reviving it.
        QVERIFY(callFailure(accepted));
        QVERIFY(!rig.states.contains(u"accepted"_qs));
        QVERIFY(!rig.service->isAnsweringCall());
        QVERIFY(!rig.service->isCallActive());
        QVERIFY(!rig.service->peerConnection());
    }

    void aFailedStartEndsWhatItBegan_data()
    {
        QTest::addColumn<bool>("failsAfterPlacing"); // the offer is placed, a queued candidate cannot be posted
        QTest::newRow("the offer is refused") << false;
        QTest::newRow("a queued candidate cannot be posted") << true;
    }

    // The two rows differ in whether the server already knows the call. A refused offer leaves
    // nothing to hang up, while a failure after the offer was placed has to post one hangup. The
    // local state must be cleared in both.
    void aFailedStartEndsWhatItBegan()
    {
        QFETCH(bool, failsAfterPlacing);
        CallEngineRig rig;
        if (failsAfterPlacing) {
            // Holding the offer's reply leaves time to gather a candidate before the call has an
            // id.
            rig.server.on("POST", kOfferPath, {.body = R"({"success":true,"callId":"c9"})", .held = true});
            rig.server.onJson("POST", "/api/webrtc/ice-candidate", R"({"message":"down"})", 500);
        } else {
            // Here the refusal is in the body, in "success":false, and has to be treated as a
            // failure too.
            rig.server.onJson("POST", kOfferPath, R"({"success":false,"message":"busy"})");
        }
        porlu::test::TaskOutcome<bool> started;
        auto start = [](WebRTCService *service, porlu::test::TaskOutcome<bool> *out) -> QCoro::Task<> {
            try {
                out->value = co_await service->startCall(u"42"_qs);
            } catch (...) {
                out->error = std::current_exception();
            }
            out->finished = true;
        };
        auto task = start(rig.service.get(), &started);
        if (failsAfterPlacing) {
            QVERIFY(rig.server.waitForHeldReplies(1));
            // The call has no id yet, so the candidate is queued. Once the reply brings c9 the
            // queue is posted, the server answers 500, and the start fails after the call was
            // placed.
            rig.engine.last()->gather(RtcIceCandidate{u"candidate:9"_qs, u"0"_qs, 0});
            QCOMPARE(rig.service->pendingIceCandidates().size(), std::size_t(1));
            rig.server.releaseHeldReplies();
        }
        QTRY_VERIFY(started.finished);
        const CallException *failure = callFailure(started);
        QVERIFY2(failure, qPrintable(started.errorText()));
        QCOMPARE(failure->operation(), u"startCall"_qs);
        QCOMPARE(failure->message(), u"發起通話失敗"_qs);
        QCOMPARE(postsTo(rig, "/api/webrtc/hangup"), failsAfterPlacing ? 1 : 0);
        QVERIFY(!rig.service->peerConnection());
        QVERIFY(!rig.service->localStream());
        QVERIFY(!rig.service->isCallActive());
        QVERIFY(!rig.service->currentCallId());
        QVERIFY(!rig.service->targetUserId());
        // May be null, because ending the attempt can destroy the connection; one that is still
        // there must at least have been closed.
        auto *connection = rig.engine.last();
        QVERIFY(!connection || connection->calls.contains(u"close"_qs));
        // A new call can be placed at once.
        QVERIFY(placeCall(rig));
    }

    void aFailedAcceptanceKeepsTheCallRinging()
    {
        CallEngineRig rig;
        ringFromSeller(rig);
        rig.server.onJson("POST", kAnswerPath, R"({"message":"down"})", 500);
        const auto failed = runTask(rig.service->answerCall(true));
        const CallException *failure = callFailure(failed);
        QVERIFY2(failure, qPrintable(failed.errorText()));
        QCOMPARE(failure->message(), u"接聽通話失敗"_qs);
        QVERIFY(!rig.service->isAnsweringCall());
        // Only the attempt is undone. The ringing state and the kept offer stay, and they are what
        // the second acceptance further down works from.
        QVERIFY(rig.service->isIncomingCall());
        QVERIFY(rig.service->pendingOffer());
        QVERIFY(!rig.service->peerConnection());
        QVERIFY(!rig.service->localStream());
        QCOMPARE(rig.engine.connections.size(), std::size_t(1));
        QVERIFY(rig.engine.connections.front().isNull() || rig.engine.connections.front()->calls.contains(u"close"_qs));

        // The next acceptance is carried out.
        rig.server.onJson("POST", kAnswerPath, R"({"success":true})");
        const auto accepted = runTask(rig.service->answerCall(true));
        QVERIFY2(accepted.ok() && *accepted.value, qPrintable(accepted.errorText()));
        QVERIFY(rig.states.contains(u"accepted"_qs));
        QVERIFY(rig.service->isCallActive());
        // The list keeps an entry for each connection ever made, so 2 means that the retry built a
        // new one and did not reuse the closed one.
        QCOMPARE(rig.engine.connections.size(), std::size_t(2));
    }

    void theConnectionTimeout_data()
    {
        QTest::addColumn<QStringList>("script"); // a state of the connection, or "+ms" for time passing
        QTest::addColumn<int>("retries");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("running");
        QTest::newRow("connected within 30 s")
            << QStringList{u"connecting"_qs, u"+5000"_qs, u"connected"_qs, u"+30000"_qs} << 0 << false << false;
        // Connecting at 29999 ms, one short of the limit, cancels the timer: the 30000 ms that
        // follow cause no retry.
        QTest::newRow("disconnected, then connected")
            << QStringList{u"disconnected"_qs, u"+29999"_qs, u"connected"_qs, u"+30000"_qs} << 0 << false << false;
        QTest::newRow("silence: attempt 1 of 3") << QStringList{u"connecting"_qs, u"+30000"_qs} << 1 << false << true;
        // Each full 30 s of silence uses up one retry and starts the timer again, so after 90 s
        // the count is 3 and the timer is still running.
        QTest::newRow("three time-outs") << QStringList{u"connecting"_qs, u"+30000"_qs, u"+30000"_qs, u"+30000"_qs} << 3
                                         << false << true;
        // At 30, 60 and 90 s the count goes to 1, 2 and 3. At 120 s no retry is left: the call is
        // reported as failed, the count stays at 3 and the timer stops.
        QTest::newRow("a fourth step in one call")
            << QStringList{u"connecting"_qs, u"+30000"_qs, u"+30000"_qs, u"+30000"_qs, u"+30000"_qs} << 3 << true
            << false;
        // With the retries used up, the connection's own failure is reported without raising the
        // count. The timer is left running here, unlike after a fourth time-out.
        QTest::newRow("the connection fails after three retries")
            << QStringList{u"connecting"_qs, u"+30000"_qs, u"+30000"_qs, u"+30000"_qs, u"failed"_qs} << 3 << true
            << true;
    }

    void theConnectionTimeout()
    {
        QFETCH(QStringList, script);
        QFETCH(int, retries);
        QFETCH(bool, failed);
        QFETCH(bool, running);
        CallEngineRig rig;
        QVERIFY(placeCall(rig));
        auto *connection = rig.engine.last();
        for (const QString &step : script) {
            // A step such as "+30000" loses its sign and moves the clock by 30000 ms. A word that
            // matches no branch does nothing, so the rows must spell the states exactly.
            if (step.startsWith(u'+'))
                rig.timers.advance(step.mid(1).toInt());
            else if (step == u"connecting")
                connection->moveTo(RtcConnectionState::connecting);
            else if (step == u"connected")
                connection->moveTo(RtcConnectionState::connected);
            else if (step == u"disconnected")
                connection->moveTo(RtcConnectionState::disconnected);
            else if (step == u"failed")
                connection->moveTo(RtcConnectionState::failed);
        }
        QCOMPARE(rig.service->retryCount(), retries);
        QCOMPARE(rig.states.contains(u"failed"_qs), failed);
        QCOMPARE(rig.service->isConnectionTimeoutRunning(), running);
        // Retries keep the call's one connection: no new one without tracks or negotiation.
        QCOMPARE(rig.engine.connections.size(), std::size_t(1));
        QCOMPARE(rig.service->peerConnection(), connection);
    }

    void retriesCountPerCall()
    {
        CallEngineRig rig;
        QVERIFY(placeCall(rig));
        rig.engine.last()->moveTo(RtcConnectionState::connecting);
        // Four time-outs use up the three retries and then fail the call, which leaves the count
        // at its limit before the call is ended.
        for (int i = 0; i < 4; ++i)
            rig.timers.advance(30000);
        QVERIFY(rig.states.contains(u"failed"_qs));
        QVERIFY(runTask(rig.service->endCall()).ok());
        QCOMPARE(rig.service->retryCount(), 0);
        QVERIFY(!rig.service->isConnectionTimeoutRunning());

        // The first call left "failed" in the list, which would spoil the last check of the second
        // call.
        rig.states.clear();
        QVERIFY(placeCall(rig));
        rig.engine.last()->moveTo(RtcConnectionState::connecting);
        rig.timers.advance(30000);
        // One time-out in the new call gives 1. Had the count carried over from the first call,
        // this time-out would have failed the call at once.
        QCOMPARE(rig.service->retryCount(), 1);
        QVERIFY(!rig.states.contains(u"failed"_qs));
    }

    void anEndedCallLeavesNoTimeout()
    {
        CallEngineRig rig;
        QVERIFY(placeCall(rig));
        rig.engine.last()->moveTo(RtcConnectionState::connecting);
        QVERIFY(rig.service->isConnectionTimeoutRunning());
        QVERIFY(runTask(rig.service->endCall()).ok());
        QVERIFY(!rig.service->isConnectionTimeoutRunning());
        // Twice the 30 s limit: a timer left behind by the ended call would have fired by now and
        // raised the count or added a state after "ended".
        rig.timers.advance(60000);
        QCOMPARE(rig.service->retryCount(), 0);
        QCOMPARE(rig.states.last(), u"ended"_qs);
    }

    void iceFailure_data()
    {
        QTest::addColumn<bool>("restartWorks");
        QTest::addColumn<int>("retries");
        QTest::newRow("the engine cannot restart ICE: recovery") << false << 1;
        QTest::newRow("a working restart: no retry") << true << 0;
    }

    // An engine that cannot restart ICE makes the service fall back to a retry, with count 1 and
    // the timer running. A restart that works leaves both untouched.
    void iceFailure()
    {
        QFETCH(bool, restartWorks);
        QFETCH(int, retries);
        CallEngineRig rig;
        QVERIFY(placeCall(rig));
        auto *connection = rig.engine.last();
        connection->restartAnswer = restartWorks ? RtcIceRestart::started : RtcIceRestart::unsupported;
        // Remembered so that the later check can show that neither path reports a new call state
        // while the service tries to repair the connection.
        const int reports = int(rig.states.size());
        Q_EMIT connection->iceConnectionStateChanged(RtcIceConnectionState::failed);
        QVERIFY(connection->calls.contains(u"restartIce"_qs));
        QCOMPARE(rig.service->retryCount(), retries);
        QCOMPARE(rig.service->isConnectionTimeoutRunning(), !restartWorks);
        QCOMPARE(int(rig.states.size()), reports);
        // In the fallback case this stops the timer the retry started; in the other case none was
        // running.
        Q_EMIT connection->iceConnectionStateChanged(RtcIceConnectionState::connected);
        QVERIFY(!rig.service->isConnectionTimeoutRunning());
    }

    void theRemoteStreamStartsTheLevelMonitor()
    {
        CallEngineRig rig;
        QVERIFY(placeCall(rig));
        std::vector<RtcMediaStream> published;
        connect(rig.service.get(), &IWebRTCService::remoteStreamStream,
                [&published](const RtcMediaStream &stream) { published.push_back(stream); });
        rig.engine.last()->receiveRemoteStream(u"far"_qs);
        QCOMPARE(published.size(), std::size_t(1));
        // Without a stream in the monitor, the default one is compared instead, so the check fails
        // on its id and does not throw.
        QCOMPARE(rig.service->audioLevelMonitor().stream().value_or(RtcMediaStream{}).id, u"far"_qs);
    }

    void mute()
    {
        CallEngineRig rig;
        // Without a call there is no track to switch, and the answer is false, the same as for a
        // muted microphone.
        QVERIFY(!rig.service->toggleAudio());
        QVERIFY(placeCall(rig));
        auto track = rig.engine.last()->track;
        // The result is the state after switching: false means muted now, and the next call
        // returns true and enables the track again.
        QVERIFY(!rig.service->toggleAudio());
        QVERIFY(!track->isEnabled());
        QVERIFY(rig.service->toggleAudio());
        QVERIFY(track->isEnabled());
    }

    void endingARingingCallPostsNothing()
    {
        CallEngineRig rig;
        ringFromSeller(rig);
        // Clears earlier requests, so the count of zero shows that ending a call which was never
        // answered tells the server nothing.
        rig.server.clearRequests();
        QVERIFY(runTask(rig.service->endCall()).ok());
        QCOMPARE(rig.server.requests().size(), 0);
        QCOMPARE(rig.states.last(), u"ended"_qs);
        QVERIFY(!rig.service->isIncomingCall());
    }

    void theConfiguration()
    {
        CallEngineRig rig;
        const auto config = runTask(rig.service->getWebRTCConfig());
        QVERIFY(config.ok());
        const Json &servers = (*config.value)["iceServers"];
        QCOMPARE(int(servers.size()), 18);
        // One key per server, and each address a STUN one: the list has no TURN relay and no
        // credentials.
        for (const Json &server : servers) {
            QCOMPARE(int(server.size()), 1);
            QVERIFY(api::jsonString(server["urls"]).startsWith(u"stun:"_qs));
        }
        QVERIFY((*config.value)["iceCandidateTimeout"] == Json(30));
        QVERIFY((*config.value)["iceTransportPolicy"] == Json("all"));
        // The addresses must be text: a number such as 5 is refused with an exception before an
        // engine ever sees the configuration.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 WebRTCMediaFactory::engineConfiguration(Json{{"iceServers", {{{"urls", 5}}}}}));
    }
};

QTEST_MAIN(TestWebRTCCalls)
#include "tst_webrtc_calls.moc"
