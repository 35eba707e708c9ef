// Two users call each other through GStreamer in one process: each has its own call engine, bus, event feed
// and fake server, and the fixture relays each signalling post to the other user's feed as the server
// would. Test tones of different pitch stand in for the microphones; what reaches each loudspeaker is
// measured for loudness and pitch. Candidates are gathered on loopback only, so nothing leaves 127.0.0.1.

#include "core/utils/logger_config.h"

#include "coro_test.h"
#include "gst_media_party.h"
#include "gst_thread_drain.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

using namespace porlu;
using namespace porlu::features::call;
using porlu::api::Json;

namespace {

constexpr double kCallerTone = 440.0;
constexpr double kCalleeTone = 1250.0;
constexpr int kMediaTimeoutMs = 20000;

using test::MediaParty;
using test::relaySignalling;
using test::toneSource;

// Whether `wanted` appears in `states` in this order, other states in between.
bool inOrder(const QStringList &states, const QStringList &wanted)
{
    qsizetype at = 0;
    for (const QString &state : wanted) {
        at = states.indexOf(state, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

class TestGstCallMedia : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        core::LoggerConfig::configure();
        // GStreamer's first registry scan happens here, outside the timed calls.
        GError *error = nullptr;
        QVERIFY2(gst_init_check(nullptr, nullptr, &error), error ? error->message : "gst_init_check");
        GstElementFactory *webrtcbin = gst_element_factory_find("webrtcbin");
        if (!webrtcbin)
            QSKIP("GStreamer has no webrtcbin here (scripts/setup-deps.sh installs it)");
        gst_object_unref(webrtcbin);
    }

    void cleanupTestCase() { test::drainGStreamerThreads(); }

    void sdpLinesAndMids()
    {
        const QString sdp =
            u"v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:audio0\r\nm=video 9 x 96\r\na=mid:v1\r\n"_qs;
        QCOMPARE(sdpMidOfLine(sdp, 0).value_or(QString()), u"audio0"_qs);
        QCOMPARE(sdpMidOfLine(sdp, 1).value_or(QString()), u"v1"_qs);
        QVERIFY(!sdpMidOfLine(sdp, 2));
        QCOMPARE(sdpLineOfMid(sdp, u"v1"_qs).value_or(-1), 1);
        QVERIFY(!sdpLineOfMid(sdp, u"x"_qs));
    }

    void theStunServer_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<QString>("stun");
        QTest::newRow("the first with its port")
            << QStringList{u"stun:a.example:19302"_qs, u"stun:b.example"_qs} << u"stun://a.example:19302"_qs;
        QTest::newRow("the default port") << QStringList{u"stun:b.example"_qs} << u"stun://b.example:3478"_qs;
        QTest::newRow("no TURN") << QStringList{u"turn:t.example"_qs} << QString();
        QTest::newRow("none") << QStringList{} << QString();
    }

    void theStunServer()
    {
        QFETCH(QStringList, servers);
        QFETCH(QString, stun);
        Json list = Json::array();
        for (const QString &server : servers)
            list.push_back(Json{{"urls", server.toStdString()}});
        QCOMPARE(GstRtcEngine::stunServerOf(Json{{"iceServers", list}}).value_or(QString()), stun);
    }

    void aLoopbackOnlyConnectionAsksNoStunServer_data()
    {
        QTest::addColumn<bool>("loopbackOnly");
        QTest::addColumn<QString>("stun");
        QTest::newRow("loopback only") << true << QString();
        QTest::newRow("every address") << false << u"stun://stun.example:19302"_qs;
    }

    void aLoopbackOnlyConnectionAsksNoStunServer()
    {
        QFETCH(bool, loopbackOnly);
        QFETCH(QString, stun);
        GstRtcEngine engine(GstRtcEngine::Options{.audioSource = toneSource(kCallerTone),
                                                  .audioSink = QString::fromLatin1(test::kFarEndSink),
                                                  .loopbackOnly = loopbackOnly,
                                                  .voiceProcessing = false});
        const Json configuration{{"iceServers", Json::array({Json{{"urls", "stun:stun.example:19302"}}})}};
        auto connection = engine.createPeerConnection(configuration);
        GstElement *pipeline = static_cast<GstPeerConnection *>(connection.get())->pipeline();
        GstElement *webrtc = gst_bin_get_by_name(GST_BIN(pipeline), "webrtc");
        QVERIFY(webrtc);
        gchar *server = nullptr;
        g_object_get(webrtc, "stun-server", &server, nullptr);
        const QString asked = server ? QString::fromUtf8(server) : QString();
        g_free(server);
        gst_object_unref(webrtc);
        QCOMPARE(asked, stun);
    }

    void stoppingTheMicrophoneOfAnUnansweredOfferDoesNotWait()
    {
        // Until the call is negotiated the connection holds back what the microphone sends, so the source's
        // thread waits inside its push; stopping must not wait for that thread.
        GstRtcEngine engine(GstRtcEngine::Options{.audioSource = toneSource(kCallerTone),
                                                  .audioSink = QString::fromLatin1(test::kFarEndSink),
                                                  .loopbackOnly = true,
                                                  .voiceProcessing = false});
        auto connection = engine.createPeerConnection(Json::object());
        test::ReleaseWatch pipeline(static_cast<GstPeerConnection *>(connection.get())->pipeline());
        const auto track = connection->addLocalAudioTrack(Json::object());
        const auto offer = test::runTask(connection->createOffer(), kMediaTimeoutMs);
        QVERIFY2(offer.ok(), qPrintable(offer.errorText()));
        QVERIFY(test::runTask(connection->setLocalDescription(*offer.value), kMediaTimeoutMs).ok());
        QCOMPARE(engine.liveCaptures(), 1);
        QTest::qWait(300); // time for the live source to run into the held push
        QElapsedTimer stopping;
        stopping.start();
        track->stop();
        QVERIFY2(stopping.elapsed() < 50, qPrintable(QString::number(stopping.elapsed())));
        QVERIFY(test::runTask(connection->close(), kMediaTimeoutMs).ok());
        QTRY_COMPARE_WITH_TIMEOUT(engine.liveCaptures(), 0, kMediaTimeoutMs);
        // Closed, the connection lets go of its pipeline, and with it the ICE agent's threads and sockets.
        QTRY_VERIFY_WITH_TIMEOUT(pipeline.released(), kMediaTimeoutMs);
    }

    void theCalleeHearsTheCaller_data()
    {
        QTest::addColumn<bool>("voiceProcessing");
        QTest::newRow("without voice processing") << false;
        QTest::newRow("with voice processing") << true;
    }

    void theCalleeHearsTheCaller()
    {
        QFETCH(bool, voiceProcessing);
        QElapsedTimer clock;
        clock.start();
        MediaParty caller(u"1001"_qs, kCallerTone, voiceProcessing);
        MediaParty callee(u"1002"_qs, kCalleeTone, voiceProcessing);
        relaySignalling(caller, callee);
        relaySignalling(callee, caller);

        const auto placed = test::runTask(caller.service->startCall(u"1002"_qs), kMediaTimeoutMs);
        QVERIFY2(placed.ok() && *placed.value, qPrintable(placed.errorText()));
        QTRY_VERIFY_WITH_TIMEOUT(callee.states.contains(u"incoming"_qs), kMediaTimeoutMs);
        const auto answered = test::runTask(callee.service->answerCall(true), kMediaTimeoutMs);
        QVERIFY2(answered.ok() && *answered.value, qPrintable(answered.errorText()));
        QTRY_VERIFY_WITH_TIMEOUT(caller.states.contains(u"connected"_qs), kMediaTimeoutMs);
        const qint64 connectedMs = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(callee.states.count(u"connected"_qs) > 0, kMediaTimeoutMs);
        // The connection's own states come in between, as the engine reaches them.
        QVERIFY2(inOrder(caller.states, {u"initiated"_qs, u"connected"_qs}), qPrintable(caller.states.join(u' ')));
        QVERIFY2(inOrder(callee.states, {u"incoming"_qs, u"accepted"_qs, u"connected"_qs}),
                 qPrintable(callee.states.join(u' ')));
        QCOMPARE(caller.engine.liveCaptures(), 1);
        QCOMPARE(callee.engine.liveCaptures(), 1);
        test::ReleaseWatch callerPipeline(caller.pipeline());
        test::ReleaseWatch calleePipeline(callee.pipeline());

        if (voiceProcessing) {
            // Noise suppression takes a steady tone for noise; what matters is that sound arrives.
            QTRY_VERIFY_WITH_TIMEOUT(callee.listen().levelDb > -90.0, kMediaTimeoutMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(callee.listen().hearsTone(kCallerTone, kCalleeTone), kMediaTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(caller.listen().hearsTone(kCalleeTone, kCallerTone), kMediaTimeoutMs);

            QVERIFY(!caller.service->toggleAudio());
            QTRY_VERIFY_WITH_TIMEOUT(callee.listen().levelDb < -70.0, kMediaTimeoutMs);
            QVERIFY(caller.service->toggleAudio());
            QTRY_VERIFY_WITH_TIMEOUT(callee.listen().hearsTone(kCallerTone, kCalleeTone), kMediaTimeoutMs);
        }

        caller.server.clearRequests();
        QVERIFY(test::runTask(caller.service->endCall(), kMediaTimeoutMs).ok());
        QCOMPARE(caller.states.last(), u"ended"_qs);
        const auto hangups = caller.server.requests();
        QVERIFY(!hangups.isEmpty());
        const Json hangup = Json::parse(hangups.last().body.toStdString());
        QCOMPARE(QString::fromUtf8(hangups.last().path), u"/api/webrtc/hangup"_qs);
        QVERIFY(hangup["duration"].is_number_integer());
        QVERIFY(hangup["duration"].get<qint64>() >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(callee.states.contains(u"ended"_qs), kMediaTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(callee.engine.liveCaptures(), 0, kMediaTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(caller.engine.liveCaptures(), 0, kMediaTimeoutMs);
        QVERIFY(!caller.service->peerConnection());
        QVERIFY(!callee.service->peerConnection());
        // What the call's messages held (its pipeline and everything in it) goes with the call.
        QTRY_VERIFY_WITH_TIMEOUT(callerPipeline.released(), kMediaTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(calleePipeline.released(), kMediaTimeoutMs);
        qInfo("connected %lld ms after the parties were made; placed, heard and ended in %lld ms", connectedMs,
              clock.elapsed());
    }
};

QTEST_MAIN(TestGstCallMedia)
#include "tst_gst_call_media.moc"
