// The call engine driven by inbound signalling alone: the duplicate filter, the handlers' transitions,
// the heartbeat's repair of the local state, and what the streams and the bus are told.

#include "call_test_support.h"

#include "core/async/detached_task.h"
#include "core/utils/logger_config.h"

#include <QTest>

using namespace porlu;
using namespace porlu::features::call;
using porlu::api::Json;
using porlu::test::CallEngineRig;

namespace {

// Turns a missing optional into "-", so a table row can state "no value" in a plain QString column
// and a mismatch prints readably. No row may use "-" as a real id, since the two would compare
// equal.
QString webrtcServiceTextOf(const std::optional<QString> &value)
{
    return value.value_or(QStringLiteral("-"));
}

// Runs one step of a script: an event for the bus, or the engine's side ("OPEN_PEER", "GATHER", "WAIT").
void runStep(CallEngineRig &rig, const Json &step)
{
    // A step is a two-element array, [type, payload]. The payload is bound before the type is
    // looked at, so even OPEN_PEER, which ignores it, is written with an empty object.
    const QString type = api::jsonString(step[0]);
    const Json &payload = step[1];
    if (type == u"OPEN_PEER") {
        rig.service->openPeerConnection(Json::object());
        return;
    }
    if (type == u"GATHER") {
        // Acts on the connection the engine created last, so a script needs OPEN_PEER before its
        // first GATHER. The script supplies just the candidate text; the other two fields are
        // fixed.
        rig.engine.last()->gather(RtcIceCandidate{api::jsonString(payload["candidate"]), u"0"_qs, 0});
        return;
    }
    if (type == u"WAIT") {
        rig.advance(payload["ms"].get<int>());
        return;
    }
    // Any other name goes out as an event type, so a new engine-side step needs its own branch
    // above this line.
    rig.deliver(type, payload);
}

} // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once per row. Every test
// builds its own rig, so calls, filter keys and recorded events do not carry over from one row or
// test to the next.
class TestWebRTCService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { core::LoggerConfig::configure(); }

    void duplicateFilter_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("events"); // one payload per event, the gaps between them in "gaps"
        QTest::addColumn<QList<int>>("gaps");
        QTest::addColumn<int>("handled");
        const QByteArray answer = R"([{"callId":"c1","accepted":false},{"callId":"c1","accepted":false}])";
        // These two rows fix the edge of the window: a repeat 4999 ms after the first event is
        // dropped, leaving one handled, while a repeat at exactly 5000 ms counts as new, giving
        // two.
        QTest::newRow("answer again just inside the window") << u"WEBRTC_ANSWER"_qs << answer << QList<int>{4999} << 1;
        QTest::newRow("answer again at the end of the window")
            << u"WEBRTC_ANSWER"_qs << answer << QList<int>{5000} << 2;
        const QByteArray sameCandidate = R"([{"callId":"c1","candidate":"a"},{"callId":"c1","candidate":"a"},)"
                                         R"({"callId":"c1","candidate":"a"}])";
        // The event at 100 ms is dropped and the one at 5200 ms is handled, hence 2. The last
        // comes 5200 ms after the first and 5100 ms after the dropped one, so it lies outside the
        // window counted from either.
        QTest::newRow("one candidate at 0, 100 and 5200 ms")
            << u"WEBRTC_ICE_CANDIDATE"_qs << sameCandidate << QList<int>{100, 5100} << 2;
        const QByteArray threeCandidates = R"([{"callId":"c1","candidate":"a"},{"callId":"c1","candidate":"b"},)"
                                           R"({"callId":"c1","candidate":"c"}])";
        // The candidate text has to be part of what makes an event a duplicate. With type and call
        // id alone, "b" and "c" would be dropped inside the 200 ms and the count would be 1
        // instead of 3.
        QTest::newRow("three candidates 100 ms apart")
            << u"WEBRTC_ICE_CANDIDATE"_qs << threeCandidates << QList<int>{100, 100} << 3;
        QTest::newRow("another call id") << u"WEBRTC_CALL_ENDED"_qs
                                         << QByteArray(R"([{"callId":"c1"},{"callId":"c2"}])") << QList<int>{10} << 2;
        // Two identical payloads 10 ms apart both get through, because without a call id there is
        // nothing to tie them to the same call.
        QTest::newRow("no call id is never dropped")
            << u"WEBRTC_CALL_INITIATED"_qs << QByteArray(R"([{"fromUserId":1},{"fromUserId":1}])") << QList<int>{10}
            << 2;
        QTest::newRow("offer repeated, recorded by its handler")
            << u"WEBRTC_OFFER"_qs
            << QByteArray(R"([{"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0"},)"
                          R"({"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0"}])")
            << QList<int>{4000} << 1;
    }

    void duplicateFilter()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, events);
        QFETCH(QList<int>, gaps);
        QFETCH(int, handled);
        CallEngineRig rig;
        const Json list = Json::parse(events.toStdString());
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The list of gaps is one shorter than the list of events: gaps[i - 1] is the wait
            // before event i, and the first event goes out at once.
            if (i > 0)
                rig.advance(gaps.at(int(i) - 1));
            rig.deliver(type, list[i]);
        }
        // An event's passage through the filter is seen by the follow-up state it leaves on the
        // bus. The last branch stands for offers, so a row with a further event type needs a
        // branch of its own or the wrong state is counted.
        const QString followUp = type == u"WEBRTC_ANSWER"           ? u"answer_received"_qs
                                 : type == u"WEBRTC_ICE_CANDIDATE"  ? u"ice_candidate_received"_qs
                                 : type == u"WEBRTC_CALL_ENDED"     ? u"call_ended"_qs
                                 : type == u"WEBRTC_CALL_INITIATED" ? u"call_initiated"_qs
                                                                    : u"offer_received"_qs;
        // Counts one state instead of comparing the whole list, since an offer also puts
        // "incoming" on the bus beside its follow-up.
        QCOMPARE(rig.busStates().count(followUp), handled);
    }

    void aFailingHandlerIsStillFollowedByItsBusEvent()
    {
        CallEngineRig rig;
        // The number where the SDP text belongs makes the handler fail. The follow-up must still
        // go out, and it is then the sole event on the bus, with no "incoming" before it.
        rig.deliver(u"WEBRTC_OFFER"_qs, Json::parse(R"({"callId":"c1","fromUserId":42,"toUserId":7,"sdp":5})"));
        QCOMPARE(rig.busStates(), QStringList{u"offer_received"_qs});
        const Json &followUp = rig.busEvents.front();
        QCOMPARE(api::jsonString(followUp["source"]), u"WebRTCService"_qs);
        QCOMPARE(api::jsonString(followUp["callId"]), u"c1"_qs);
        // The receiver's id arrives as the number 7 and is reported as text under "userId",
        // whereas "fromUserId" is passed on as the number it was.
        QCOMPARE(api::jsonString(followUp["userId"]), u"7"_qs);
        QCOMPARE(followUp["fromUserId"].get<int>(), 42);
        // The failure must not leave half a call behind: neither the id c1 nor the ringing state
        // may be set from the rejected offer.
        QVERIFY(!rig.service->currentCallId());
        QVERIFY(!rig.service->isIncomingCall());
    }

    void inboundSignalling_data()
    {
        // "steps" is a JSON array for runStep. The other columns hold the state after the last
        // step, except "streamStates", which lists every state the stream reported on the way, in
        // order.
        QTest::addColumn<QByteArray>("steps");
        QTest::addColumn<QString>("callId");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("ringing");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QStringList>("streamStates");
        QTest::addColumn<int>("announced");
        QTest::addColumn<int>("remoteCandidatesKept");
        QTest::addColumn<QByteArray>("posts"); // the keys each post must carry

        // A bare step without the outer brackets, so that rows can join it with others. Rows add
        // "[" and "]", and fragments that follow it start with a comma.
        const QByteArray offer1 = R"(["WEBRTC_OFFER",{"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0 c1"}])";
        // The shortest way to an established incoming call: the offer makes it ring, and the
        // active heartbeat for the same id ends the ringing and marks it active, with no further
        // stream state.
        const QByteArray ringThenActive = offer1 + R"(,["HEARTBEAT",{"callId":"c1","callState":"active"}])";
        // With the call already known from the initiated event, the offer keeps it ringing but
        // announces nothing. In the opposite order, the row below, the offer announces it once and
        // the later initiated event adds nothing.
        QTest::newRow("initiated, then the offer of that call")
            << QByteArray(R"([["WEBRTC_CALL_INITIATED",{"callId":"c1","fromUserId":42,"toUserId":7}],)" + offer1 + "]")
            << u"c1"_qs << u"42"_qs << true << false << QStringList{} << 0 << 0 << QByteArray("[]");
        QTest::newRow("the offer first, then initiated")
            << QByteArray("[" + offer1 + R"(,["WEBRTC_CALL_INITIATED",{"callId":"c1","fromUserId":42,"toUserId":7}]])")
            << u"c1"_qs << u"42"_qs << true << false << QStringList{u"incoming"_qs} << 1 << 0 << QByteArray("[]");
        // The sender, 7, is the rig's own user, so the offer must not be taken for an incoming
        // call.
        QTest::newRow("an echo of this user's own offer")
            << QByteArray(R"([["WEBRTC_OFFER",{"callId":"c1","fromUserId":7,"toUserId":42,"sdp":"v=0"}]])") << u"-"_qs
            << u"-"_qs << false << false << QStringList{} << 0 << 0 << QByteArray("[]");
        // An acceptance that cannot be applied to a connection ends the call: the stream reports
        // "rejected" and the call id is cleared. The next row differs by its OPEN_PEER step and
        // ends up "connected".
        QTest::newRow("an accepting answer without a peer connection")
            << QByteArray(
                   R"([["WEBRTC_CALL_INITIATED",{"callId":"c1","fromUserId":7,"toUserId":42}],)"
                   R"(["WEBRTC_ANSWER",{"callId":"c1","fromUserId":42,"toUserId":7,"accepted":true,"sdp":"v=0"}]])")
            << u"-"_qs << u"-"_qs << false << false << QStringList{u"rejected"_qs} << 0 << 0 << QByteArray("[]");
        QTest::newRow("an accepting answer applied to the peer connection")
            << QByteArray(
                   R"([["WEBRTC_CALL_INITIATED",{"callId":"c1","fromUserId":7,"toUserId":42}],["OPEN_PEER",{}],)"
                   R"(["WEBRTC_ANSWER",{"callId":"c1","fromUserId":42,"toUserId":7,"accepted":true,"sdp":"v=0"}]])")
            << u"c1"_qs << u"-"_qs << false << true << QStringList{u"connected"_qs} << 0 << 0 << QByteArray("[]");
        // Both the call id and the sender must match. "b" fails on the id c2 and "c" on the sender
        // 55 despite its matching id, so "a" alone is kept, giving 1.
        QTest::newRow("a candidate kept until the answer, one of another call ignored")
            << QByteArray("[" + offer1
                          + R"(,["WEBRTC_ICE_CANDIDATE",{"callId":"c1","fromUserId":42,"toUserId":7,"candidate":"a",)"
                            R"("sdpMid":"0","sdpMLineIndex":0}],)"
                            R"(["WEBRTC_ICE_CANDIDATE",{"callId":"c2","fromUserId":42,"toUserId":7,"candidate":"b"}],)"
                            R"(["WEBRTC_ICE_CANDIDATE",{"callId":"c1","fromUserId":55,"toUserId":7,"candidate":"c"}]])")
            << u"c1"_qs << u"42"_qs << true << false << QStringList{u"incoming"_qs} << 1 << 1 << QByteArray("[]");
        // The event carries no call id, so the pair 42 and 7 has to be enough to find the ringing
        // call and end it.
        QTest::newRow("an ended event matched by user id")
            << QByteArray("[" + offer1 + R"(,["WEBRTC_CALL_ENDED",{"fromUserId":42,"toUserId":7}]])") << u"-"_qs
            << u"-"_qs << false << false << QStringList{u"incoming"_qs, u"ended"_qs} << 1 << 0 << QByteArray("[]");
        QTest::newRow("an ended event of other users")
            << QByteArray("[" + offer1 + R"(,["WEBRTC_CALL_ENDED",{"callId":"c9","fromUserId":5,"toUserId":6}]])")
            << u"c1"_qs << u"42"_qs << true << false << QStringList{u"incoming"_qs} << 1 << 0 << QByteArray("[]");
        // User 7 takes part in both calls, so sharing one user must not be enough: a call id and a
        // caller that both differ leave c1 running.
        QTest::newRow("an ended event of another caller's call while one is up")
            << QByteArray("[" + ringThenActive
                          + R"(,["WEBRTC_CALL_ENDED",{"callId":"c2","fromUserId":55,"toUserId":7}]])")
            << u"c1"_qs << u"42"_qs << false << true << QStringList{u"incoming"_qs} << 1 << 0 << QByteArray("[]");
        // An outgoing call counts as active from its initiated event on, before any answer. The
        // rejection names c2, so c1 stays active and no "rejected" reaches the stream.
        QTest::newRow("a rejecting answer of another call")
            << QByteArray(R"([["WEBRTC_CALL_INITIATED",{"callId":"c1","fromUserId":7,"toUserId":42}],)"
                          R"(["WEBRTC_ANSWER",{"callId":"c2","fromUserId":55,"toUserId":7,"accepted":false}]])")
            << u"c1"_qs << u"-"_qs << false << true << QStringList{} << 0 << 0 << QByteArray("[]");
        QTest::newRow("heartbeat idle while idle")
            << QByteArray(R"([["HEARTBEAT",{"callId":null,"callState":"idle"}]])") << u"-"_qs << u"-"_qs << false
            << false << QStringList{} << 0 << 0 << QByteArray("[]");
        // The idle heartbeat clears the local call, but the stream gets no "ended", unlike with an
        // ended event. The clearing is reported on the bus instead.
        QTest::newRow("heartbeat idle while ringing")
            << QByteArray("[" + offer1 + R"(,["HEARTBEAT",{"callId":null,"callState":"idle"}]])") << u"-"_qs << u"-"_qs
            << false << false << QStringList{u"incoming"_qs} << 1 << 0 << QByteArray("[]");
        // The offer has no call id, so gathered candidates have nothing to be posted under and
        // wait. The heartbeat supplies c5, and both go out under that id in the order they were
        // gathered.
        QTest::newRow("heartbeat active takes the call id and posts the queued candidates")
            << QByteArray(R"([["WEBRTC_OFFER",{"fromUserId":42,"toUserId":7,"sdp":"v=0"}],["OPEN_PEER",{}],)"
                          R"(["GATHER",{"candidate":"first"}],["GATHER",{"candidate":"second"}],)"
                          R"(["HEARTBEAT",{"callId":"c5","callState":"active"}]])")
            << u"c5"_qs << u"42"_qs << false << true << QStringList{u"incoming"_qs} << 1 << 0
            << QByteArray(R"([{"callId":"c5","candidate":"first","fromUserId":7,"toUserId":42},)"
                          R"({"callId":"c5","candidate":"second","fromUserId":7,"toUserId":42}])");
        // The decline is the one post expected: it carries the new call's id c2, goes back to
        // caller 55, and has "accepted" false with an empty SDP. The second offer is not announced
        // either, so the count stays 1.
        QTest::newRow("an offer during an active call is declined, the call untouched")
            << QByteArray("[" + ringThenActive
                          + R"(,["WEBRTC_OFFER",{"callId":"c2","fromUserId":55,"toUserId":7,"sdp":"v=0 c2"}]])")
            << u"c1"_qs << u"42"_qs << false << true << QStringList{u"incoming"_qs} << 1 << 0
            << QByteArray(R"([{"callId":"c2","fromUserId":7,"toUserId":55,"accepted":false,"sdp":""}])");
        // The 6000 ms wait takes the repeat past the 5000 ms duplicate window, so it is the offer
        // handler that has to recognise it. It must not decline the call it belongs to, hence no
        // posts.
        QTest::newRow("a repeat of the active call's own offer is only logged") << QByteArray(
            "[" + ringThenActive
            + R"(,["WAIT",{"ms":6000}],["WEBRTC_OFFER",{"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=1"}]])")
                                                                                << u"c1"_qs << u"42"_qs << false << true
                                                                                << QStringList{u"incoming"_qs} << 1 << 0
                                                                                << QByteArray("[]");
        // In contrast to the active call above, a ringing one gives way: id and target become c2
        // and 55, the stream reports "incoming" a second time, and no decline is posted for c1.
        QTest::newRow("a newer offer while only ringing replaces the call")
            << QByteArray("[" + offer1
                          + R"(,["WEBRTC_OFFER",{"callId":"c2","fromUserId":55,"toUserId":7,"sdp":"v=0 c2"}]])")
            << u"c2"_qs << u"55"_qs << true << false << QStringList{u"incoming"_qs, u"incoming"_qs} << 2 << 0
            << QByteArray("[]");
    }

    void inboundSignalling()
    {
        QFETCH(QByteArray, steps);
        QFETCH(QString, callId);
        QFETCH(QString, target);
        QFETCH(bool, ringing);
        QFETCH(bool, active);
        QFETCH(QStringList, streamStates);
        QFETCH(int, announced);
        QFETCH(int, remoteCandidatesKept);
        QFETCH(QByteArray, posts);
        CallEngineRig rig;
        for (const Json &step : Json::parse(steps.toStdString()))
            runStep(rig, step);
        const Json expectedPosts = Json::parse(posts.toStdString());
        // Waits for the expected number of posts before anything is read. The exact count is
        // compared further down, after settling, so a surplus post fails the row too.
        QVERIFY(rig.server.waitForRequests(int(expectedPosts.size())));
        rig.settle();
        QCOMPARE(webrtcServiceTextOf(rig.service->currentCallId()), callId);
        QCOMPARE(webrtcServiceTextOf(rig.service->targetUserId()), target);
        QCOMPARE(rig.service->isIncomingCall(), ringing);
        QCOMPARE(rig.service->isCallActive(), active);
        QCOMPARE(rig.states, streamStates);
        QCOMPARE(int(rig.incoming.size()), announced);
        QCOMPARE(int(rig.service->pendingRemoteIceCandidates().size()), remoteCandidatesKept);
        const auto requests = rig.server.requests();
        // Must come before the loop: a failed QCOMPARE returns from the test, which keeps
        // requests.at(i) within range.
        QCOMPARE(requests.size(), qsizetype(expectedPosts.size()));
        for (std::size_t i = 0; i < expectedPosts.size(); ++i) {
            const Json body = Json::parse(requests.at(int(i)).body.toStdString());
            // Compares the keys named in the row and lets the body carry others. Comparing the
            // dumped text also checks the type, so the number 7 and the string "7" differ.
            for (const auto &[key, value] : expectedPosts[i].items())
                QCOMPARE(QString::fromStdString(body[key].dump()), QString::fromStdString(value.dump()));
        }
        // Of the rows above, this condition picks the accepted answer: the other row that opens a
        // connection ends with id c5. The answer must be the one call made on the connection.
        if (const auto *connection = rig.engine.last(); connection && active && !ringing && callId == u"c1")
            QCOMPARE(connection->calls, QStringList{u"setRemoteDescription answer v=0"_qs});
    }

    void theOfferAnnouncesTheCallOnTheStreamTheOverlayAndTheBus()
    {
        // Declared before the rig, so it is destroyed after it. The service holds a plain pointer
        // to it, and a failed check returns before the pointer is reset at the end.
        struct Overlay : IIncomingCallOverlay {
            std::vector<Json> shown;
            int removed = 0;
            void show(const Json &call) override { shown.push_back(call); }
            void remove() override { ++removed; }
        } overlay;
        CallEngineRig rig;
        rig.service->setCallOverlay(&overlay);
        // One id is a number and the other a string on purpose: the announced record must hold
        // both as text. The offer names no call type, so "audio" is the default, and the SDP is
        // left out of the record.
        rig.deliver(u"WEBRTC_OFFER"_qs,
                    Json::parse(R"({"callId":"c1","fromUserId":42,"toUserId":"7","sdp":"v=0","timestamp":"t1"})"));
        QCOMPARE(int(rig.incoming.size()), 1);
        const Json expected =
            Json::parse(R"({"callId":"c1","fromUserId":"42","toUserId":"7","callType":"audio","timestamp":"t1"})");
        QCOMPARE(QString::fromStdString(rig.incoming.front().dump()), QString::fromStdString(expected.dump()));
        QCOMPARE(int(overlay.shown.size()), 1);
        QCOMPARE(QString::fromStdString(overlay.shown.front().dump()), QString::fromStdString(expected.dump()));
        // The SDP is kept here instead, for the later answer. The extra parentheses stop the macro
        // from splitting its argument at the comma inside the braces.
        QVERIFY(rig.service->pendingOffer() == (RtcSessionDescription{u"offer"_qs, u"v=0"_qs}));
        // The state change comes first, then the subscription's follow-up.
        QCOMPARE(rig.busStates(), (QStringList{u"incoming"_qs, u"offer_received"_qs}));
        const Json &change = rig.busEvents.front();
        // For an incoming call the target is the caller, 42, not the user being called.
        QCOMPARE(api::jsonString(change["targetUserId"]), u"42"_qs);
        QCOMPARE(api::jsonString(change["callId"]), u"c1"_qs);
        rig.deliver(u"WEBRTC_CALL_ENDED"_qs, Json::parse(R"({"callId":"c1","fromUserId":42,"toUserId":7})"));
        QCOMPARE(overlay.removed, 1);
        rig.service->setCallOverlay(nullptr);
    }

    void aClosedCallStateStreamSuppressesOnlyTheStreamElement()
    {
        CallEngineRig rig;
        // Disposing closes the streams but leaves the bus subscriptions working, so the offer that
        // follows is still handled: the bus reports it and the call rings.
        rig.service->dispose();
        rig.deliver(u"WEBRTC_OFFER"_qs, Json::parse(R"({"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0"})"));
        QVERIFY(rig.states.isEmpty());
        QVERIFY(rig.incoming.empty());
        QCOMPARE(rig.busStates(), (QStringList{u"incoming"_qs, u"offer_received"_qs}));
        QVERIFY(rig.service->isIncomingCall());
    }

    void theHeartbeatSubscriptionFollowsTheUser()
    {
        CallEngineRig rig{QString()};
        rig.connected = false;
        QVERIFY(porlu::test::runTask(rig.service->ensureSSESubscriptionsInitialized()).ok());
        // Initialisation succeeds without a user, but the heartbeat subscription has to wait until
        // a user id is set.
        QVERIFY(!rig.service->hasHeartbeatSubscription());
        rig.service->setCurrentUserId(u"7"_qs);
        QVERIFY(rig.service->hasHeartbeatSubscription());
        rig.service->setCurrentUserId(u"8"_qs);
        QCOMPARE(webrtcServiceTextOf(rig.service->currentUserId()), u"8"_qs);
        QVERIFY(rig.service->hasHeartbeatSubscription());
        // One subscription: one heartbeat ends the ringing call once, with one bus report.
        rig.deliver(u"WEBRTC_OFFER"_qs, Json::parse(R"({"callId":"c1","fromUserId":42,"toUserId":8,"sdp":"v=0"})"));
        rig.deliver(u"HEARTBEAT"_qs, Json::parse(R"({"callId":null,"callState":"idle"})"));
        QCOMPARE(rig.busStates().count(u"call_ended"_qs), 1);
        const Json &ended = rig.busEvents.back();
        QCOMPARE(api::jsonString(ended["reason"]), u"heartbeat_idle"_qs);
        // The heartbeat's own call id is null, so c1 must come from the local state, read before
        // that state is cleared.
        QCOMPARE(api::jsonString(ended["callId"]), u"c1"_qs);
    }

    void resetDropsEveryTraceOfACall()
    {
        CallEngineRig rig;
        rig.deliver(u"WEBRTC_OFFER"_qs, Json::parse(R"({"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0"})"));
        rig.service->openPeerConnection(Json::object());
        // A QPointer becomes null when its object is deleted, which lets the test see the deletion
        // after the reset without touching freed memory.
        QPointer<porlu::test::FakePeerConnection> connection = rig.engine.last();
        QVERIFY(porlu::test::runTask(rig.service->reset()).ok());
        QVERIFY(!rig.service->currentCallId());
        QVERIFY(!rig.service->isIncomingCall());
        QVERIFY(!rig.service->pendingOffer());
        QVERIFY(!rig.service->peerConnection());
        QVERIFY(connection.isNull());                      // closed and dropped
        QCOMPARE(rig.states, QStringList{u"incoming"_qs}); // reset reports nothing
    }

    void theFilterStaysSmallOverALongRun()
    {
        CallEngineRig rig;
        for (int i = 0; i < 150; ++i) {
            // Distinct call ids keep the filter from dropping any of the events, so all 150 must
            // be handled while their keys pile up.
            rig.bus.emitEvent(u"WEBRTC_ANSWER"_qs, Json{{"callId", "call-" + std::to_string(i)}}, u"SSE"_qs);
            rig.settle();
            rig.advance(100);
        }
        QCOMPARE(rig.busStates().count(u"answer_received"_qs), 150);
        // The last event goes out at 14900 ms. Those sent from 9900 to 14900 ms, both ends
        // included, number 51 at one per 100 ms, so keys older than the 5000 ms window must be
        // gone by now.
        QVERIFY2(rig.service->eventKeyCount() <= 51, qPrintable(QString::number(rig.service->eventKeyCount())));
    }

    void aFailedCandidatePostReachesTheErrorHandler()
    {
        QStringList reported;
        // The handler is global and refers to a local list, so it is replaced with an empty one
        // before the test ends. The list is declared ahead of the rig and thus outlives it.
        core::setUncaughtErrorHandler([&reported](std::exception_ptr error, const QString &context) {
            reported << context + u": "_qs + api::describeFailureForLog(error).rawLogText();
        });
        CallEngineRig rig;
        rig.server.on("POST", "/api/webrtc/ice-candidate", porlu::test::CannedReply{.status = 500, .body = "down"});
        rig.deliver(u"WEBRTC_OFFER"_qs, Json::parse(R"({"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0"})"));
        rig.service->openPeerConnection(Json::object());
        rig.engine.last()->gather(RtcIceCandidate{u"candidate:1"_qs, u"0"_qs, 0});
        // Polls while the event loop runs, because the post is still under way when gather
        // returns. Exactly one report is expected for the one candidate.
        QTRY_COMPARE(reported.size(), 1);
        QVERIFY2(reported.front().contains(u"500"), qPrintable(reported.front()));
        core::setUncaughtErrorHandler({});
        // A failed candidate post must be reported without ending the call, which goes on ringing.
        QVERIFY(rig.service->isIncomingCall());
    }
};

// Provides a QCoreApplication without any GUI, which is enough for the event loop these tests
// need. The .moc include after it is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestWebRTCService)
#include "tst_webrtc_service.moc"
