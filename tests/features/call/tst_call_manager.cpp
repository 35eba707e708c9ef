// The call manager over the engine that records: nothing before the first binding, the event stream's
// connection wait, binding the same user again without dropping the call, another user's reset, the relays
// and the reset that hangs up first.

#include "call_screen_support.h"
#include "coro_test.h"

#include "core/utils/logger_config.h"

#include <QTest>

using namespace porlu;
using namespace porlu::features::call;
using porlu::api::Json;
using porlu::test::CallManagerRig;
using porlu::test::runTask;

namespace {

constexpr auto kManagerOfferPath = "/api/webrtc/offer";
constexpr auto kManagerHangupPath = "/api/webrtc/hangup";

// Sets up a successful offer reply with the call id "c9", then runs startAudioCall to its end.
// True means the task ended without an error and returned true; a missing value counts as a
// refusal. Tests that deliver an answer to this call must use the same id.
bool managerPlacesCall(CallManagerRig &rig)
{
    rig.engineRig.server.onJson("POST", kManagerOfferPath, R"({"success":true,"callId":"c9"})");
    const auto placed = runTask(rig.manager->startAudioCall(u"42"_qs));
    return placed.ok() && placed.value.value_or(false);
}

// Counts the recorded posts whose path equals `path` exactly. The cast to int gives QCOMPARE the
// same type as the literals it is compared with.
int managerPostsTo(const CallManagerRig &rig, const QByteArray &path)
{
    return int(rig.engineRig.postedPaths().count(path));
}

} // namespace

// Each test builds its own rig, so bindings, recorded requests and the clock start afresh.
// Handlers are set before the first binding where a test compares the whole list of relayed
// states, because placing a call already relays "initiated".
class TestCallManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { core::LoggerConfig::configure(); }

    // A refusal is an ordinary result here: the tasks end without an error and carry false. The
    // last three checks show that nothing got past the manager: no connection, no request and no
    // state.
    void everyOperationBeforeTheFirstBindingIsRefused()
    {
        CallManagerRig rig;
        QVERIFY(!rig.manager->isInitialized());
        const auto started = runTask(rig.manager->startAudioCall(u"42"_qs));
        QVERIFY(started.ok());
        QCOMPARE(*started.value, false);
        const auto answered = runTask(rig.manager->answerCall(true));
        QVERIFY(answered.ok());
        QCOMPARE(*answered.value, false);
        QCOMPARE(rig.manager->toggleAudio(), false);
        QVERIFY(runTask(rig.manager->endCall()).ok());
        QVERIFY(rig.engineRig.engine.connections.empty());
        QVERIFY(rig.engineRig.server.requests().isEmpty());
        QVERIFY(rig.engineRig.states.isEmpty());
    }

    void aStreamThatStaysDownIsTriedOnceAndAnswersFalseAfterTwoSeconds()
    {
        CallManagerRig rig;
        rig.streamUp = false;
        // The test has to move the clock while initialize() is still pending, so the tasks are
        // started with track and kept here instead of being run to their end with runTask.
        std::vector<QCoro::Task<>> drivers;
        auto first = porlu::test::track(rig.manager->initialize(u"7"_qs), drivers);
        QCOMPARE(rig.connectAttempts, QStringList{u"7"_qs});
        rig.clock.advance(WebRTCManager::kStreamSettleMs - 1);
        // One millisecond short of the settle time the binding must still be pending. Running the
        // event loop first gives a completion that came too early the chance to show.
        QCoreApplication::processEvents();
        QVERIFY(!first->done);
        rig.clock.advance(1);
        QTRY_VERIFY(first->done);
        QVERIFY(!first->error);
        QCOMPARE(*first->value, false);
        QVERIFY(!rig.manager->isInitialized());
        QCOMPARE(rig.connectAttempts.size(), 1);

        // A later binding tries again; this time the stream comes up.
        rig.connectBringsStreamUp = true;
        auto second = porlu::test::track(rig.manager->initialize(u"7"_qs), drivers);
        // The attempt is counted before the clock moves, so the stream is asked to connect as soon
        // as the binding starts and the settle time is waited out afterwards.
        QCOMPARE(rig.connectAttempts.size(), 2);
        rig.clock.advance(WebRTCManager::kStreamSettleMs);
        QTRY_VERIFY(second->done);
        QCOMPARE(second->value.value_or(false), true);
        QVERIFY(rig.manager->isInitialized());
    }

    void bindingTheSameUserAgainKeepsTheEngineAndItsCall()
    {
        CallManagerRig rig;
        QStringList relayed;
        QStringList ended;
        rig.manager->onCallStateChange = [&relayed](const QString &state) { relayed << state; };
        rig.manager->onCallEnded = [&ended](const QString &callId) { ended << callId; };
        QVERIFY(rig.initialize());
        QVERIFY(managerPlacesCall(rig));
        // A plain pointer is enough in this test because the second binding must leave the
        // connection in place; the checks below read its own list of calls.
        auto *connection = rig.engineRig.engine.last();
        QVERIFY(connection);

        // A conversation opened during the call binds the user again.
        QVERIFY(rig.initialize());
        QVERIFY(rig.manager->isCallActive());
        QCOMPARE(rig.manager->currentCallId().value_or(QString()), u"c9"_qs);
        QVERIFY(!connection->calls.contains(u"close"_qs));
        QCOMPARE(rig.manager->subscriptionRounds(), 1);
        QCOMPARE(managerPostsTo(rig, kManagerHangupPath), 0);

        // The answer carries the id of the placed call and is addressed to user 7, the one bound.
        // That it still leads to "connected" shows the subscriptions survived the second binding.
        rig.engineRig.deliver(
            u"WEBRTC_ANSWER"_qs,
            porlu::test::callEvent(R"({"callId":"c9","fromUserId":42,"toUserId":7,"accepted":true,"sdp":"v=0 a"})"));
        QTRY_VERIFY(relayed.contains(u"connected"_qs));
        QVERIFY(runTask(rig.manager->endCall()).ok());
        QCOMPARE(relayed, (QStringList{u"initiated"_qs, u"connected"_qs, u"ended"_qs}));
        // This is a list of one empty string, not an empty list: onCallEnded fired once, and with
        // no call id, when the call was ended from this side.
        QCOMPARE(ended, QStringList{QString()});
        QCOMPARE(managerPostsTo(rig, kManagerHangupPath), 1);
    }

    void anotherUserResetsTheEngineAndTheRelaysStillFireOnce()
    {
        CallManagerRig rig;
        QStringList relayed;
        int incoming = 0;
        QList<RtcMediaStream> streams;
        rig.manager->onCallStateChange = [&relayed](const QString &state) { relayed << state; };
        rig.manager->onRemoteStream = [&streams](const RtcMediaStream &stream) { streams << stream; };
        rig.manager->setOnIncomingCall([&incoming](const Json &) { ++incoming; });
        QVERIFY(rig.initialize());
        QVERIFY(managerPlacesCall(rig));
        // The reset may destroy the connection: what it was told is read from the engine's log.
        QVERIFY(rig.engineRig.engine.last());
        // The shared pointer keeps the log alive after its connection is gone, so "close" can
        // still be looked for below.
        const std::shared_ptr<QStringList> told = rig.engineRig.engine.callLogs.back();
        QVERIFY(rig.initialize(u"8"_qs));
        QCOMPARE(rig.manager->subscriptionRounds(), 2);
        QCOMPARE(rig.manager->boundUserId().value_or(QString()), u"8"_qs);
        QVERIFY(!rig.manager->isCallActive());
        QVERIFY(!rig.manager->currentCallId());
        // Dropped without a hang-up, as a reset does.
        QCOMPARE(managerPostsTo(rig, kManagerHangupPath), 0);
        QTRY_VERIFY(told->contains(u"close"_qs));

        // Drops the states of user 7's call, so the comparisons below cover only what is relayed
        // after the change of user.
        relayed.clear();
        rig.engineRig.deliver(
            u"WEBRTC_OFFER"_qs,
            porlu::test::callEvent(R"({"callId":"c2","fromUserId":42,"toUserId":8,"sdp":"v=0 remote offer"})"));
        // Two subscription rounds have been made by now. A count of 1 shows that the first round
        // no longer delivers; with both alive one offer would be counted twice.
        QCOMPARE(incoming, 1);
        QCOMPARE(relayed, QStringList{u"incoming"_qs});
        QVERIFY(runTask(rig.manager->answerCall(true)).ok());
        QCOMPARE(relayed, (QStringList{u"incoming"_qs, u"accepted"_qs}));
        rig.engineRig.engine.last()->receiveRemoteStream(u"remote-1"_qs);
        QTRY_COMPARE(streams.size(), 1);
        // QTRY_COMPARE returns as soon as the first stream arrives, so the loop runs once more to
        // let a doubled relay show itself.
        QCoreApplication::processEvents();
        QCOMPARE(streams.size(), 1);
    }

    void aFailingIncomingCallHandlerIsLoggedAndTheNextCallIsRelayed()
    {
        CallManagerRig rig;
        int calls = 0;
        rig.manager->setOnIncomingCall([&calls](const Json &) {
            // Counted before the throw, so a call whose handler fails is still seen.
            ++calls;
            throw std::runtime_error("handler failed");
        });
        QVERIFY(rig.initialize());
        rig.engineRig.deliver(u"WEBRTC_OFFER"_qs,
                              porlu::test::callEvent(R"({"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0 o"})"));
        // The first call is declined so that "c2" does not arrive while "c1" is still ringing.
        QVERIFY(runTask(rig.manager->answerCall(false)).ok());
        rig.engineRig.deliver(u"WEBRTC_OFFER"_qs,
                              porlu::test::callEvent(R"({"callId":"c2","fromUserId":42,"toUserId":7,"sdp":"v=0 o"})"));
        QCOMPARE(calls, 2);
    }

    void resetHangsUpAnActiveCallFirst_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("hangUps");
        QTest::newRow("during a call") << true << 1;
        QTest::newRow("without a call") << false << 0;
    }

    void resetHangsUpAnActiveCallFirst()
    {
        QFETCH(bool, active);
        QFETCH(int, hangUps);
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        if (active)
            QVERIFY(managerPlacesCall(rig));
        QVERIFY(runTask(rig.manager->reset()).ok());
        QTRY_COMPARE(managerPostsTo(rig, kManagerHangupPath), hangUps);
        QVERIFY(!rig.manager->isCallActive());
        QVERIFY(!rig.manager->currentCallId());
        // A reset drops the call but keeps the binding, so the manager can be used again without
        // another initialize().
        QVERIFY(rig.manager->isInitialized());
        // "ended" is reported just in the row with a call: the expected value of the check is the
        // `active` column itself.
        QCOMPARE(rig.engineRig.states.contains(u"ended"_qs), active);
    }
};

QTEST_MAIN(TestCallManager)
#include "tst_call_manager.moc"
