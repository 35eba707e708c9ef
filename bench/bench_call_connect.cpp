// Time from placing a call to "connected": two call engines in one process (offer, answer and candidates posted
// to each party's fake server and relayed to the other's event feed) beside two bare webrtcbin pipelines that
// hand each other their descriptions and candidates directly. Candidates on loopback only. The budget: 1.5x.

#define GST_USE_UNSTABLE_API

#include "bench_mode.h"
#include "core/async/detached_task.h"
#include "core/utils/logger_config.h"

#include "coro_test.h"
#include "gst_media_party.h"
#include "gst_thread_drain.h"

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using namespace porlu;

namespace {

// The limit applies to each wait on its own: the engine's event loop, the hang-up, the callee's
// release and the bare pair's poll.
constexpr int kTimeoutMs = 20000;
const int kRuns = porlu::bench::sized(7, 1);

// The coroutine frame keeps a reference, not the service itself, so the service has to outlive the
// task.
QCoro::Task<> placeCall(features::call::WebRTCService &service)
{
    co_await service.startCall(QStringLiteral("1002"));
}

QCoro::Task<> answerCall(features::call::WebRTCService &service)
{
    co_await service.answerCall(true);
}

// Milliseconds from startCall to the caller's connection being up; negative when the call did not connect.
double engineConnectMs()
{
    test::MediaParty caller(QStringLiteral("1001"), 440.0, false);
    test::MediaParty callee(QStringLiteral("1002"), 1250.0, false);
    // Each call relays one direction. Both are needed before the call starts, because the offer
    // travels one way and the answer the other, with candidates going both ways.
    test::relaySignalling(caller, callee);
    test::relaySignalling(callee, caller);
    // Answer the moment it rings, as the bare pair does.
    QObject::connect(callee.service.get(), &features::call::IWebRTCService::callStateStream, callee.service.get(),
                     [&callee](const api::Json &change) {
                         // The stream carries other states too, so only "incoming" starts the
                         // answer. A change without a "state" field yields the empty default and
                         // is passed over.
                         if (change.value("state", std::string()) == "incoming")
                             core::startDetached(answerCall(*callee.service), QStringLiteral("bench answer"));
                     });
    // An event loop of our own: QTest's waits poll in slices of 10 ms, which would count in every hop.
    QEventLoop loop;
    // The loop is the context object, so this connection ends with it. The loop is destroyed
    // before the two parties, and a state change during their teardown can no longer reach the
    // captured references.
    QObject::connect(caller.service.get(), &features::call::IWebRTCService::callStateStream, &loop, [&loop, &caller] {
        // The answer reports "connected" first; the connection itself follows.
        const auto *connection = caller.service->peerConnection();
        if (connection && connection->connectionState() == features::call::RtcConnectionState::connected)
            loop.quit();
    });
    // With the loop as context, a run that connects early leaves no timer behind to fire into a
    // later run.
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    // Building both parties and joining their relays happens before this point and is not part of
    // the figure.
    clock.start();
    core::startDetached(placeCall(*caller.service), QStringLiteral("bench call"));
    loop.exec();
    // The loop ends the same way on success and on timeout, so the connection state is read again
    // to tell them apart.
    const auto *connection = caller.service->peerConnection();
    if (!connection || connection->connectionState() != features::call::RtcConnectionState::connected)
        return -1;
    // Taken before the hang-up so that teardown is not counted. Nanoseconds become milliseconds:
    // 412,000,000 gives 412.0.
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    // The hang-up runs to its end here, then the callee gets time to drop its connection. The
    // result of that second wait is ignored, since the figure is already taken.
    test::runTask(caller.service->endCall(), kTimeoutMs);
    // Either way the next run starts over.
    (void)QTest::qWaitFor([&] { return callee.service->peerConnection() == nullptr; }, kTimeoutMs);
    return elapsed;
}

// ---- the bare pair ----------------------------------------------------------------------------------------

struct BarePeer {
    // The peer's address is the user data of its signal handlers, so a peer must stay in place
    // until its pipeline has been stopped.
    GstElement *pipeline = nullptr;
    // A reference of our own, on top of the pipeline's, given back in bareFree.
    GstElement *webrtc = nullptr;
    // Not owned. It is set on both sides before either pipeline exists.
    BarePeer *other = nullptr;
    // Written on a GStreamer thread and read by the polling timer, hence atomic. It only ever goes
    // from false to true.
    std::atomic<bool> connected{false};
};

void bareLinkIncoming(GstElement *webrtc, GstPad *pad, gpointer)
{
    // The signal is emitted for sink pads as well; only a source pad carries received media that
    // needs somewhere to go.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    GstElement *sink = gst_element_factory_make("fakesink", nullptr);
    // Without sync the sink does not wait for the clock, and without async it does not hold up the
    // running pipeline's state by waiting for a first buffer.
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    GstElement *pipeline = GST_ELEMENT(gst_element_get_parent(webrtc));
    // The bin takes over the new element's floating reference, so the sink itself is not released
    // here, unlike the pad and the parent, which were fetched with references of their own.
    gst_bin_add(GST_BIN(pipeline), sink);
    // A new element starts in the NULL state while its pipeline is already running. Bringing it up
    // before linking means the pad accepts data as soon as it is connected.
    gst_element_sync_state_with_parent(sink);
    GstPad *sinkPad = gst_element_get_static_pad(sink, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    gst_object_unref(pipeline);
}

void bareOnCandidate(GstElement *, guint line, gchar *candidate, gpointer data)
{
    auto *peer = static_cast<BarePeer *>(data);
    // Both webrtc pointers are set before either pipeline starts, so the other side exists by the
    // time candidates are gathered.
    g_signal_emit_by_name(peer->other->webrtc, "add-ice-candidate", line, candidate);
}

void bareOnState(GstElement *webrtc, GParamSpec *, gpointer data)
{
    GstWebRTCPeerConnectionState state = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
    // The notification says only that the property changed, so the value is fetched. States other
    // than connected leave the flag alone, and a brief connection is still seen by the poll.
    g_object_get(webrtc, "connection-state", &state, nullptr);
    if (state == GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED)
        static_cast<BarePeer *>(data)->connected = true;
}

// Takes over the promise and blocks until it is answered. The result is a copy that the caller
// frees, since the reply itself goes with the promise; it is null when there is no reply or the
// reply lacks the field.
GstWebRTCSessionDescription *bareDescriptionOf(GstPromise *promise, const char *field)
{
    gst_promise_wait(promise);
    const GstStructure *reply = gst_promise_get_reply(promise);
    GstWebRTCSessionDescription *description = nullptr;
    if (reply)
        gst_structure_get(reply, field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description, nullptr);
    gst_promise_unref(promise);
    return description;
}

// Blocks until webrtcbin has answered, so the next negotiation step starts from the applied
// description. The description stays with the caller.
void bareSetDescription(GstElement *webrtc, const char *signal, GstWebRTCSessionDescription *description)
{
    GstPromise *done = gst_promise_new();
    g_signal_emit_by_name(webrtc, signal, description, done);
    gst_promise_wait(done);
    gst_promise_unref(done);
}

// Offer, answer and both descriptions, off webrtcbin's own thread.
gpointer bareNegotiate(gpointer data)
{
    auto *caller = static_cast<BarePeer *>(data);
    BarePeer *callee = caller->other;
    GstPromise *offered = gst_promise_new();
    g_signal_emit_by_name(caller->webrtc, "create-offer", nullptr, offered);
    // Without an offer the thread simply ends. The poll then runs to its time limit and the run
    // counts as not connected.
    GstWebRTCSessionDescription *offer = bareDescriptionOf(offered, "offer");
    if (!offer)
        return nullptr;
    bareSetDescription(caller->webrtc, "set-local-description", offer);
    // The callee must hold the offer before it is asked for an answer, so this step precedes
    // create-answer. One offer serves both peers and is freed after the second has taken it.
    bareSetDescription(callee->webrtc, "set-remote-description", offer);
    gst_webrtc_session_description_free(offer);
    GstPromise *answered = gst_promise_new();
    g_signal_emit_by_name(callee->webrtc, "create-answer", nullptr, answered);
    GstWebRTCSessionDescription *answer = bareDescriptionOf(answered, "answer");
    if (!answer)
        return nullptr;
    bareSetDescription(callee->webrtc, "set-local-description", answer);
    bareSetDescription(caller->webrtc, "set-remote-description", answer);
    gst_webrtc_session_description_free(answer);
    return nullptr;
}

void bareMake(BarePeer &peer, double tone)
{
    // The tone fills %1, so 440.0 gives "freq=440". The live source produces sound at real-time
    // pace, as a microphone would.
    const QByteArray description =
        QStringLiteral("audiotestsrc is-live=true wave=sine volume=0.3 freq=%1 ! audioconvert ! audioresample ! "
                       "opusenc ! rtpopuspay pt=111 ! application/x-rtp,media=audio,encoding-name=OPUS,payload=111 ! "
                       "webrtcbin name=webrtc bundle-policy=max-bundle")
            .arg(tone)
            .toUtf8();
    GError *error = nullptr;
    peer.pipeline = gst_parse_launch(description.constData(), &error);
    if (error) {
        std::fprintf(stderr, "bare pipeline: %s\n", error->message);
        g_error_free(error);
    }
    peer.webrtc = gst_bin_get_by_name(GST_BIN(peer.pipeline), "webrtc");
    GstWebRTCICE *agent = nullptr;
    g_object_get(peer.webrtc, "ice-agent", &agent, nullptr);
    // The address has to be set before gathering, which begins only when a local description is
    // applied later on. Reading the property returned a reference, released at the end of this
    // block.
    if (agent) {
        gboolean added = FALSE;
        g_signal_emit_by_name(agent, "add-local-ip-address", "127.0.0.1", &added);
        gst_object_unref(agent);
    }
    // Connected while the pipeline is still stopped, so no candidate or state change goes by
    // unheard.
    g_signal_connect(peer.webrtc, "on-ice-candidate", G_CALLBACK(bareOnCandidate), &peer);
    g_signal_connect(peer.webrtc, "notify::connection-state", G_CALLBACK(bareOnState), &peer);
    g_signal_connect(peer.webrtc, "pad-added", G_CALLBACK(bareLinkIncoming), nullptr);
}

void bareFree(BarePeer &peer)
{
    // An element has to be back in NULL before its last reference goes; this also stops the
    // streaming threads.
    gst_element_set_state(peer.pipeline, GST_STATE_NULL);
    gst_object_unref(peer.webrtc);
    gst_object_unref(peer.pipeline);
}

// Milliseconds from building both pipelines to the caller's connected state; negative when it did not connect.
double bareConnectMs()
{
    BarePeer caller;
    BarePeer callee;
    caller.other = &callee;
    callee.other = &caller;
    QElapsedTimer clock;
    // Started before the pipelines are built, so their construction counts.
    clock.start();
    bareMake(caller, 440.0);
    bareMake(callee, 1250.0);
    // webrtcbin handles its requests on a thread that runs only once the element has left NULL, so
    // both pipelines start before negotiation does.
    gst_element_set_state(caller.pipeline, GST_STATE_PLAYING);
    gst_element_set_state(callee.pipeline, GST_STATE_PLAYING);
    // Every negotiation step blocks on a promise; on a thread of its own it leaves the event loop
    // free to poll. The callee is reached through the caller's link.
    GThread *negotiation = g_thread_new("bare-negotiation", bareNegotiate, &caller);
    // Polled every millisecond: the state arrives on a GStreamer thread.
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (caller.connected.load() || clock.elapsed() > kTimeoutMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    const bool connected = caller.connected.load();
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    // The thread uses both elements, so it must have finished before either is freed.
    g_thread_join(negotiation);
    bareFree(caller);
    bareFree(callee);
    return connected ? elapsed : -1;
}

// Sorts its own copy and needs at least one value. Seven values give index 3, the true middle; an
// even count gives the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the application object, which picks its platform plugin while being
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::LoggerConfig::configure();
    GError *error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        std::fprintf(stderr, "GStreamer: %s\n", error ? error->message : "cannot start");
        return 1;
    }
    // The first of each loads plugins; neither is counted.
    engineConnectMs();
    bareConnectMs();
    std::vector<double> engine;
    std::vector<double> bare;
    // The two sides alternate, so a slow spell of the machine tends to fall on both rather than on
    // one.
    for (int run = 0; run < kRuns; ++run) {
        engine.push_back(engineConnectMs());
        bare.push_back(bareConnectMs());
        // A negative figure marks a failed run. Left in the list it would sort first and pull the
        // median down, so the bench stops instead.
        if (engine.back() < 0 || bare.back() < 0) {
            std::fprintf(stderr, "run %d did not connect (engine %.1f ms, bare %.1f ms)\n", run, engine.back(),
                         bare.back());
            test::drainGStreamerThreads();
            return 1;
        }
    }
    const double ours = median(engine);
    const double theirs = median(bare);
    // For example, 300 ms against 240 ms gives 1.25x, which is within; exactly 1.5x still counts
    // as within.
    const double ratio = ours / theirs;
    std::printf(
        "startCall to connected, median of %d: %.1f ms; bare webrtcbin pair: %.1f ms; %.2fx (budget 1.5x: %s)\n", kRuns,
        ours, theirs, ratio, ratio <= 1.5 ? "within" : "over");
    // No parked streaming thread is left for the leak check at exit to misread.
    test::drainGStreamerThreads();
    // Going over the budget is only printed. The exit code tells whether the runs connected, not
    // how fast they were.
    return 0;
}
