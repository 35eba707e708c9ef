/*
 * Runs one-to-one call audio over GStreamer's webrtcbin: the microphone is encoded to Opus and
 * sent, and the far end's stream is decoded and played. GStreamer is started once per process on a
 * background thread, and building an engine waits for that start. Each peer connection owns a
 * pipeline through a Shared block, which signal handlers on GStreamer's threads use; they post
 * their news to the event loop, where the connection's deliver methods emit it unless it has
 * closed. Requests to webrtcbin travel as promises whose replies complete a Completer awaited by
 * the coroutine that asked. Teardown runs in a fixed order on a pool thread, because stopping may
 * block.
 */
#include "features/call/services/gst_rtc_engine.h"

#include "core/async/completer.h"
#include "core/utils/logger_config.h"

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>

#include <future>
#include <mutex>

#include <stdexcept>
#include <vector>

namespace porlu::features::call {

using api::Json;

namespace {

core::Logger &gstEngineLog()
{
    return core::LoggerConfig::getLogger(QStringLiteral("GstRtcEngine"));
}

// Runs `work` on the event loop's thread, whichever thread asks.
template<class F>
void onEventLoop(F work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

// Takes the error over and frees it, so callers must not use it afterwards. A null error still
// yields a text, which keeps a failure from looking like success where an empty string means that
// all went well.
QString takeGError(GError *error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    if (error)
        g_error_free(error);
    return text;
}

// The new element belongs to no bin yet; the caller hands it to one, which then owns it. A missing
// factory throws here, so callers never link a null element.
GstElement *makeGstElement(const char *factory, const char *name = nullptr)
{
    GstElement *element = gst_element_factory_make(factory, name);
    if (!element)
        throw std::runtime_error(std::string("GStreamer element missing: ") + factory);
    return element;
}

// One raw format, 48 kHz mono 16-bit, for both microphone and loudspeaker, so the echo canceller
// and its probe work at the same rate and channel count. The caller owns the returned caps and
// must unref them.
GstCaps *callAudioCaps()
{
    return gst_caps_from_string("audio/x-raw,format=S16LE,layout=interleaved,rate=48000,channels=1");
}

// NEW and values not listed here both end up as newConnection, so the mapping has a result for any
// integer.
RtcConnectionState connectionStateFromGst(int value)
{
    switch (value) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING: return RtcConnectionState::connecting;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED: return RtcConnectionState::connected;
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED: return RtcConnectionState::disconnected;
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED: return RtcConnectionState::failed;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED: return RtcConnectionState::closed;
    default: return RtcConnectionState::newConnection;
    }
}

RtcIceConnectionState iceStateFromGst(int value)
{
    switch (value) {
    case GST_WEBRTC_ICE_CONNECTION_STATE_CHECKING: return RtcIceConnectionState::checking;
    case GST_WEBRTC_ICE_CONNECTION_STATE_CONNECTED: return RtcIceConnectionState::connected;
    case GST_WEBRTC_ICE_CONNECTION_STATE_COMPLETED: return RtcIceConnectionState::completed;
    case GST_WEBRTC_ICE_CONNECTION_STATE_FAILED: return RtcIceConnectionState::failed;
    case GST_WEBRTC_ICE_CONNECTION_STATE_DISCONNECTED: return RtcIceConnectionState::disconnected;
    case GST_WEBRTC_ICE_CONNECTION_STATE_CLOSED: return RtcIceConnectionState::closed;
    default: return RtcIceConnectionState::newConnection;
    }
}

// What a promise gave back: the description asked for, or the failure.
struct GstPromiseOutcome {
    RtcSessionDescription description;
    // Empty means success; the waiting coroutines look at this field before they use the
    // description.
    QString error;
};

// The state of one request, allocated by the asker and owned by the promise, which frees it
// through freeGstPromiseCall(). The asker must copy `done` before it gives the promise away.
struct GstPromiseCall {
    core::Completer<GstPromiseOutcome> done;
    // Points to a string literal, so it needs no freeing. Null marks a request that sets a
    // description and expects nothing back.
    const char *field = nullptr; // "offer", "answer" or none
};

// Turns a settled promise into a GstPromiseOutcome and completes the waiting coroutine from the
// event loop. An "error" field wins over everything else. When a description was asked for, a
// missing reply is a failure; when one was only being set, an empty reply is success.
void gstPromiseReplied(GstPromise *promise, gpointer data)
{
    auto *call = static_cast<GstPromiseCall *>(data);
    GstPromiseOutcome outcome;
    // The change function runs when the promise has been settled, so this wait does not block and
    // only reads how it ended. Anything but REPLIED means that it was interrupted or expired.
    if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED) {
        outcome.error = QStringLiteral("The media engine dropped the request");
    } else if (const GstStructure *reply = gst_promise_get_reply(promise)) {
        GError *error = nullptr;
        if (gst_structure_has_field(reply, "error")) {
            gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
            outcome.error = takeGError(error);
        } else if (call->field) {
            GstWebRTCSessionDescription *description = nullptr;
            // gst_structure_get() hands out a copy of the boxed description, which is why it is
            // freed below once its text has been taken.
            gst_structure_get(reply, call->field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description, nullptr);
            if (description) {
                gchar *text = gst_sdp_message_as_text(description->sdp);
                outcome.description = RtcSessionDescription{QString::fromLatin1(call->field), QString::fromUtf8(text)};
                g_free(text);
                gst_webrtc_session_description_free(description);
            } else {
                outcome.error = QStringLiteral("The media engine gave no description");
            }
        }
    } else if (call->field) {
        outcome.error = QStringLiteral("The media engine gave no description");
    }
    // Copied out because `call` goes with the promise, possibly before the posted function runs.
    core::Completer<GstPromiseOutcome> done = call->done;
    onEventLoop([done, outcome]() mutable { done.complete(std::move(outcome)); });
}

void freeGstPromiseCall(gpointer data)
{
    delete static_cast<GstPromiseCall *>(data);
}

} // namespace

// What GStreamer's threads reach: lives until the pipeline has stopped.
struct GstPeerConnection::Shared {
    // Read again inside each posted function: a connection destroyed in the meantime leaves it
    // null, and the news is dropped instead of reaching a dead object.
    QPointer<GstPeerConnection> owner;
    // The block's one owning reference. webrtc and echoProbe are borrowed from the pipeline and
    // must not be used once it has been released.
    GstElement *pipeline = nullptr;
    GstElement *webrtc = nullptr;
    GstElement *echoProbe = nullptr; // in the pipeline, linked once the far end plays
    QString sourceDescription;
    QString sinkDescription;
    // Set by the first incoming pad; later ones are drained into a fakesink instead of being
    // played.
    bool playbackLinked = false;
};

namespace {

void gstOnIceCandidate(GstElement *, guint line, gchar *candidate, gpointer data)
{
    auto *shared = static_cast<GstPeerConnection::Shared *>(data);
    QPointer<GstPeerConnection> owner = shared->owner;
    // Copied at once, since the string belongs to the signal's emission and is gone when the
    // posted function runs.
    const QString text = QString::fromUtf8(candidate);
    const int index = int(line);
    onEventLoop([owner, index, text] {
        if (owner)
            owner->deliverCandidate(index, text);
    });
}

void gstOnConnectionState(GObject *webrtc, GParamSpec *, gpointer data)
{
    auto *shared = static_cast<GstPeerConnection::Shared *>(data);
    GstWebRTCPeerConnectionState value = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
    // A notify signal names the property but carries no value, so the state is read here. Two
    // quick changes may thus read the same value twice, which deliverState() filters out.
    g_object_get(webrtc, "connection-state", &value, nullptr);
    QPointer<GstPeerConnection> owner = shared->owner;
    const RtcConnectionState state = connectionStateFromGst(int(value));
    onEventLoop([owner, state] {
        if (owner)
            owner->deliverState(state);
    });
}

void gstOnIceState(GObject *webrtc, GParamSpec *, gpointer data)
{
    auto *shared = static_cast<GstPeerConnection::Shared *>(data);
    GstWebRTCICEConnectionState value = GST_WEBRTC_ICE_CONNECTION_STATE_NEW;
    g_object_get(webrtc, "ice-connection-state", &value, nullptr);
    QPointer<GstPeerConnection> owner = shared->owner;
    const RtcIceConnectionState state = iceStateFromGst(int(value));
    onEventLoop([owner, state] {
        if (owner)
            owner->deliverIceState(state);
    });
}

// The far end's audio: linked here on GStreamer's thread, since data is already on its way; only the news
// goes to the event loop.
void gstOnPadAdded(GstElement *, GstPad *pad, gpointer data)
{
    auto *shared = static_cast<GstPeerConnection::Shared *>(data);
    // webrtcbin announces its sink pads too, such as the one addLocalAudioTrack() requests; only
    // source pads carry the far end's media.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    GstElement *pipeline = shared->pipeline;
    const bool first = !shared->playbackLinked;
    shared->playbackLinked = true;
    GstElement *head = nullptr;
    if (!first) {
        // An extra stream still needs somewhere to go: an unlinked pad would answer its data with
        // a not-linked error, which could stop the streaming thread.
        head = gst_element_factory_make("fakesink", nullptr);
        gst_bin_add(GST_BIN(pipeline), head);
        gst_element_sync_state_with_parent(head);
    } else {
        GError *error = nullptr;
        // TRUE gives the parsed bin a ghost pad for its unlinked end, so it can be linked like a
        // single element. Parsing may return a bin and still report a recoverable error, hence the
        // separate release below.
        GstElement *sink = gst_parse_bin_from_description(shared->sinkDescription.toUtf8().constData(), TRUE, &error);
        if (!sink) {
            const QString text = takeGError(error);
            onEventLoop(
                [text] { gstEngineLog().severe(QStringLiteral("❌ [WebRTC] Loudspeaker unavailable: ") + text); });
            // Without a loudspeaker the audio is decoded and thrown away, so the connection itself
            // carries on.
            sink = gst_element_factory_make("fakesink", nullptr);
        } else if (error) {
            g_error_free(error);
        }
        GstElement *queue = gst_element_factory_make("queue", nullptr);
        GstElement *depay = gst_element_factory_make("rtpopusdepay", nullptr);
        GstElement *decoder = gst_element_factory_make("opusdec", nullptr);
        GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
        GstElement *resample = gst_element_factory_make("audioresample", nullptr);
        GstElement *caps = gst_element_factory_make("capsfilter", nullptr);
        GstCaps *audio = callAudioCaps();
        g_object_set(caps, "caps", audio, nullptr);
        gst_caps_unref(audio);
        gst_bin_add_many(GST_BIN(pipeline), queue, depay, decoder, convert, resample, caps, sink, nullptr);
        // The probe sits last before the sink, where it hears what is about to be played; the
        // canceller in addLocalAudioTrack() subtracts that from the microphone.
        if (shared->echoProbe)
            gst_element_link_many(queue, depay, decoder, convert, resample, caps, shared->echoProbe, sink, nullptr);
        else
            gst_element_link_many(queue, depay, decoder, convert, resample, caps, sink, nullptr);
        // Started from the sink back towards the queue, so each element finds the one after it
        // ready. The incoming pad is linked only afterwards, so no data reaches an element that
        // has not been started.
        for (GstElement *element : {sink, caps, resample, convert, decoder, depay, queue})
            gst_element_sync_state_with_parent(element);
        if (shared->echoProbe)
            gst_element_sync_state_with_parent(shared->echoProbe);
        head = queue;
    }
    GstPad *sinkPad = gst_element_get_static_pad(head, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    if (!first)
        return;
    gchar *name = gst_pad_get_name(pad);
    // The pad's name serves as the stream's id in remoteStreamAdded.
    const QString id = QString::fromUtf8(name);
    g_free(name);
    QPointer<GstPeerConnection> owner = shared->owner;
    onEventLoop([owner, id] {
        if (owner)
            owner->deliverRemoteStream(id);
    });
}

// Runs on whichever thread posts the message, so it only copies the texts and leaves the logging
// to the event loop. Every message is dropped after that, and nothing piles up on a bus that no
// one reads.
GstBusSyncReply gstOnBusMessage(GstBus *, GstMessage *message, gpointer)
{
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (type == GST_MESSAGE_ERROR || type == GST_MESSAGE_WARNING) {
        GError *error = nullptr;
        gchar *debug = nullptr;
        if (type == GST_MESSAGE_ERROR)
            gst_message_parse_error(message, &error, &debug);
        else
            gst_message_parse_warning(message, &error, &debug);
        const QString source = QString::fromUtf8(GST_OBJECT_NAME(GST_MESSAGE_SRC(message)));
        const QString text = takeGError(error);
        g_free(debug);
        const bool isError = type == GST_MESSAGE_ERROR;
        onEventLoop([isError, source, text] {
            const QString line = QStringLiteral("[WebRTC] Media engine ") + source + QStringLiteral(": ") + text;
            if (isError)
                gstEngineLog().severe(QStringLiteral("❌ ") + line);
            else
                gstEngineLog().warning(QStringLiteral("⚠️ ") + line);
        });
    }
    // A sync handler that drops a message owns it. A message kept holds its source, and through it the whole
    // pipeline: webrtcbin, its ICE agent's threads and sockets would outlive every call.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// Mutes and stops one connection's microphone; its elements stay in the pipeline until it goes.
class GstAudioTrack final : public IRtcAudioTrack
{
public:
    // Takes its own references to both elements, so the track may outlive the connection's
    // pipeline. The shared counter goes up here and comes down once, after stop() has shut the
    // source down.
    GstAudioTrack(GstElement *source, GstElement *volume, std::shared_ptr<std::atomic<int>> liveCaptures)
        : m_source(GST_ELEMENT(gst_object_ref(source)))
        , m_volume(GST_ELEMENT(gst_object_ref(volume)))
        , m_liveCaptures(std::move(liveCaptures))
    {
        ++*m_liveCaptures;
    }
    ~GstAudioTrack() override
    {
        // Dropping the last reference to a track ends the capture even if nobody called stop().
        stop();
        gst_object_unref(m_source);
        gst_object_unref(m_volume);
    }

    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override
    {
        m_enabled = enabled;
        g_object_set(m_volume, "mute", enabled ? FALSE : TRUE, nullptr);
    }
    void stop() override
    {
        if (m_stopped)
            return;
        // Set first, so a second stop(), such as the destructor's, neither queues another worker
        // nor lowers the counter twice.
        m_stopped = true;
        g_object_set(m_volume, "mute", TRUE, nullptr);
        // A locked element ignores its parent's state changes, so from here on only the worker
        // below moves the source, and the pipeline cannot start it again.
        gst_element_set_locked_state(m_source, TRUE);
        // The source's thread may wait in a push held downstream (a connection not negotiated, or one whose
        // handshake never finished), and the source cannot stop before that push returns: a flush releases it.
        // The sending branch ends with the track, so it is never resumed. Off the event loop's thread all the same.
        auto *source = GST_ELEMENT(gst_object_ref(m_source));
        // The worker holds its own reference to the source and a copy of the counter's pointer, so
        // both stay valid after the track has gone.
        QThreadPool::globalInstance()->start([source, captures = m_liveCaptures] {
            if (GstPad *out = gst_element_get_static_pad(source, "src")) {
                gst_pad_push_event(out, gst_event_new_flush_start());
                gst_object_unref(out);
            }
            gst_element_set_state(source, GST_STATE_NULL);
            gst_object_unref(source);
            // Lowered only after the source has been told to go to NULL, so a capture still being
            // shut down is counted as live.
            --*captures;
        });
    }

private:
    GstElement *m_source;
    GstElement *m_volume;
    std::shared_ptr<std::atomic<int>> m_liveCaptures;
    bool m_enabled = true;
    bool m_stopped = false;
};

// A processing step is on unless the constraints say false outright: {} and
// {"echoCancellation":"no"} both give true, and only {"echoCancellation":false} gives false.
bool constraintOn(const Json &constraints, const char *key)
{
    const auto it = constraints.find(key);
    return it == constraints.end() || !it->is_boolean() || it->get<bool>();
}

} // namespace

// ---- SDP media lines ----------------------------------------------------------------------------------------

namespace {

// Splits an SDP at its "m=" lines. The session part before the first one is left out, so an index
// into the result equals the media line index that ICE candidates carry. Either line ending is
// accepted, and sections are rebuilt with a plain newline.
QStringList sdpMediaSections(const QString &sdp)
{
    QStringList sections;
    const QStringList lines = sdp.split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString &line : lines) {
        if (line.startsWith(u"m="))
            sections << QString();
        if (!sections.isEmpty())
            sections.last() += line + u'\n';
    }
    return sections;
}

std::optional<QString> sdpSectionMid(const QString &section)
{
    for (const QString &line : section.split(u'\n')) {
        if (line.startsWith(u"a=mid:"))
            return line.mid(6).trimmed();
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> sdpMidOfLine(const QString &sdp, int line)
{
    const QStringList sections = sdpMediaSections(sdp);
    if (line < 0 || line >= sections.size())
        return std::nullopt;
    return sdpSectionMid(sections[line]);
}

std::optional<int> sdpLineOfMid(const QString &sdp, const QString &mid)
{
    const QStringList sections = sdpMediaSections(sdp);
    for (int i = 0; i < sections.size(); ++i) {
        // A section without a mid compares as an empty optional and so never matches, not even an
        // empty `mid`.
        if (sdpSectionMid(sections[i]) == mid)
            return i;
    }
    return std::nullopt;
}

// ---- the engine ---------------------------------------------------------------------------------------------

namespace {

// GStreamer's start: empty when it went well, else why not.
std::shared_future<std::string> &gstStartUp()
{
    // Shared, because each engine built later reads the same result, and a plain future could be
    // read only once. It holds no state until startInBackground() has run.
    static std::shared_future<std::string> started;
    return started;
}

std::once_flag &gstStartUpOnce()
{
    static std::once_flag once;
    return once;
}

// Who waits for the start to finish; run on the event loop's thread once it has.
struct GstStartWaiters {
    std::mutex mutex;
    // Guarded by the mutex together with `waiting`: a callback is either queued before the start
    // ends and posted by startGstreamer(), or sees this flag and is posted by whenStarted(). None
    // is lost or run twice.
    bool finished = false;
    std::vector<std::function<void()>> waiting;
};

GstStartWaiters &gstStartWaiters()
{
    static GstStartWaiters waiters;
    return waiters;
}

void postToEventLoop(std::function<void()> done)
{
    // With no application object there is no event loop to run the callback, so it is dropped.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(done), Qt::QueuedConnection);
}

// Runs once, on the thread std::async makes. A failure is returned as text for the engine's
// constructor to throw; the waiters are released either way, since they wait for the start to be
// over and not for it to succeed.
std::string startGstreamer()
{
    std::string failure;
    GError *error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        failure = "GStreamer cannot start: " + takeGError(error).toStdString();
    } else if (GstElementFactory *factory = gst_element_factory_find("webrtcbin")) {
        // The first lookup loads the registry; done here, off the event loop's thread.
        gst_object_unref(factory);
    }
    std::vector<std::function<void()>> waiting;
    {
        GstStartWaiters &waiters = gstStartWaiters();
        const std::lock_guard lock(waiters.mutex);
        // Raised before this function returns, so the future becomes ready slightly later; an
        // engine built in between waits in get() for that short moment.
        waiters.finished = true;
        // Swapped out under the lock and posted after it, so the lock is not held while the event
        // loop is called.
        waiting.swap(waiters.waiting);
    }
    for (auto &done : waiting)
        postToEventLoop(std::move(done));
    return failure;
}

} // namespace

void GstRtcEngine::startInBackground()
{
    // The future is assigned inside call_once, so whoever returns from here sees a valid one, even
    // if several threads arrive together.
    std::call_once(gstStartUpOnce(), [] { gstStartUp() = std::async(std::launch::async, startGstreamer).share(); });
}

bool GstRtcEngine::hasStarted()
{
    GstStartWaiters &waiters = gstStartWaiters();
    const std::lock_guard lock(waiters.mutex);
    return waiters.finished;
}

void GstRtcEngine::whenStarted(std::function<void()> done)
{
    // Asking to be told also starts GStreamer, so a caller need not have started it before.
    startInBackground();
    {
        GstStartWaiters &waiters = gstStartWaiters();
        const std::lock_guard lock(waiters.mutex);
        if (!waiters.finished) {
            waiters.waiting.push_back(std::move(done));
            return;
        }
    }
    // Posted even though the start is already over, so the callback never runs inside this call,
    // whichever branch was taken.
    postToEventLoop(std::move(done));
}

GstRtcEngine::GstRtcEngine(Options options)
    : m_options(std::move(options))
{
    startInBackground();
    // Blocks until the background start is over. Callers that must not hold up the event loop wait
    // through whenStarted() before they build an engine.
    if (const std::string failure = gstStartUp().get(); !failure.empty())
        throw std::runtime_error(failure);
    QList<const char *> needed{"webrtcbin",    "opusenc",       "opusdec", "rtpopuspay", "rtpopusdepay",
                               "audioconvert", "audioresample", "volume",  "queue",      "capsfilter"};
    if (m_options.voiceProcessing)
        needed << "webrtcdsp"
               << "webrtcechoprobe";
    // Checked when the engine is built, so a missing plugin is reported by name here and not in
    // the middle of a call.
    for (const char *name : std::as_const(needed)) {
        GstElementFactory *factory = gst_element_factory_find(name);
        if (!factory)
            throw std::runtime_error(std::string("GStreamer lacks the element ") + name + " that calls need");
        gst_object_unref(factory);
    }
}

GstRtcEngine::~GstRtcEngine() = default;

std::optional<QString> GstRtcEngine::stunServerOf(const Json &configuration)
{
    const auto servers = configuration.find("iceServers");
    if (servers == configuration.end() || !servers->is_array())
        return std::nullopt;
    for (const Json &server : *servers) {
        if (!server.is_object() || !server.contains("urls") || !server["urls"].is_string())
            continue;
        const QString url = QString::fromStdString(server["urls"].get<std::string>()).trimmed();
        if (!url.startsWith(u"stun:"))
            continue;
        QString hostAndPort = url.mid(5);
        while (hostAndPort.startsWith(u'/'))
            hostAndPort.remove(0, 1);
        if (hostAndPort.isEmpty())
            continue;
        // 3478 is the standard STUN port, added when the entry names none.
        if (!hostAndPort.contains(u':'))
            hostAndPort += QStringLiteral(":3478");
        return QStringLiteral("stun://") + hostAndPort;
    }
    return std::nullopt;
}

std::unique_ptr<IPeerConnection> GstRtcEngine::createPeerConnection(const Json &configuration)
{
    // On loopback only no outside server is asked for candidates.
    std::optional<QString> stun = m_options.loopbackOnly ? std::nullopt : stunServerOf(configuration);
    return std::make_unique<GstPeerConnection>(m_options, std::move(stun), m_liveCaptures);
}

// ---- a peer connection --------------------------------------------------------------------------------------

GstPeerConnection::GstPeerConnection(const GstRtcEngine::Options &options, std::optional<QString> stunServer,
                                     std::shared_ptr<std::atomic<int>> liveCaptures)
    : m_liveCaptures(std::move(liveCaptures))
{
    static std::atomic<int> serial{0};
    // Numbered across the process, so pipelines and echo probes of connections that live side by
    // side have different names.
    const int number = ++serial;
    // Held by the smart pointer while the connection is being built; released into m_shared at the
    // end, because tearDown() passes the raw block to a worker that deletes it.
    auto shared = std::make_unique<Shared>();
    shared->owner = this;
    shared->sourceDescription = options.audioSource;
    shared->sinkDescription = options.audioSink;
    shared->pipeline = gst_pipeline_new(QStringLiteral("call%1").arg(number).toUtf8().constData());
    GstElement *webrtc = gst_element_factory_make("webrtcbin", "webrtc");
    if (!shared->pipeline || !webrtc)
        throw std::runtime_error("The media engine cannot make a peer connection");
    gst_bin_add(GST_BIN(shared->pipeline), webrtc);
    shared->webrtc = webrtc;
    // max-bundle puts all media on a single transport, which fits the one audio line used here.
    gst_util_set_object_arg(G_OBJECT(webrtc), "bundle-policy", "max-bundle");
    gst_util_set_object_arg(G_OBJECT(webrtc), "ice-transport-policy", "all");
    if (stunServer)
        g_object_set(webrtc, "stun-server", stunServer->toUtf8().constData(), nullptr);
    if (options.loopbackOnly) {
        GstWebRTCICE *agent = nullptr;
        g_object_get(webrtc, "ice-agent", &agent, nullptr);
        if (agent) {
            gboolean added = FALSE;
            // Once the ICE agent has been given an address, it gathers on the given ones only,
            // which keeps the connection on this machine.
            g_signal_emit_by_name(agent, "add-local-ip-address", "127.0.0.1", &added);
            gst_object_unref(agent);
        }
    }
    if (options.voiceProcessing) {
        // Each connection names its own probe: the default name would pair a second connection's
        // canceller with the first one's loudspeaker.
        const QString probeName = QStringLiteral("callEchoProbe%1").arg(number);
        shared->echoProbe = gst_element_factory_make("webrtcechoprobe", probeName.toUtf8().constData());
        if (shared->echoProbe)
            gst_bin_add(GST_BIN(shared->pipeline), shared->echoProbe);
    }
    // The handlers get the Shared block and not this, because they run on GStreamer's threads and
    // may overlap with the connection's end. tearDown() uses the same pointer to find and
    // disconnect them.
    g_signal_connect(webrtc, "on-ice-candidate", G_CALLBACK(gstOnIceCandidate), shared.get());
    g_signal_connect(webrtc, "notify::connection-state", G_CALLBACK(gstOnConnectionState), shared.get());
    g_signal_connect(webrtc, "notify::ice-connection-state", G_CALLBACK(gstOnIceState), shared.get());
    g_signal_connect(webrtc, "pad-added", G_CALLBACK(gstOnPadAdded), shared.get());
    GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(shared->pipeline));
    gst_bus_set_sync_handler(bus, gstOnBusMessage, nullptr, nullptr);
    gst_object_unref(bus);
    m_shared = shared.release();
}

GstPeerConnection::~GstPeerConnection()
{
    if (!m_closed)
        tearDown({});
}

GstElement *GstPeerConnection::pipeline() const
{
    return m_shared ? m_shared->pipeline : nullptr;
}

// Throws once the connection is closed, so code that runs straight after it may use m_shared
// without a check. The pipeline is started by whichever comes first: a local track, a description
// to make or one to apply.
void GstPeerConnection::ensurePlaying()
{
    if (m_closed || !m_shared)
        throw std::runtime_error("The peer connection is closed");
    if (m_playing)
        return;
    m_playing = true;
    // Only an outright failure counts: a live pipeline may well report that it is still changing
    // state or has no preroll, and both are fine.
    if (gst_element_set_state(m_shared->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        throw std::runtime_error("The media engine cannot start the call's pipeline");
}

// Builds the sending branch: source, convert, resample, raw caps, echo canceller if there is a
// probe, volume, convert, Opus encoder, RTP payloader, RTP caps. It ends in a new sink pad of
// webrtcbin. Add the track before createOffer(), since that pad is what gives the offer its audio
// line.
std::shared_ptr<IRtcAudioTrack> GstPeerConnection::addLocalAudioTrack(const Json &constraints)
{
    if (m_closed || !m_shared)
        throw std::runtime_error("The peer connection is closed");
    GstElement *pipeline = m_shared->pipeline;
    GError *error = nullptr;
    const QByteArray description = m_shared->sourceDescription.toUtf8();
    GstElement *source = gst_parse_bin_from_description(description.constData(), TRUE, &error);
    if (!source)
        throw std::runtime_error("The microphone cannot be opened: " + takeGError(error).toStdString());
    if (error)
        g_error_free(error);
    std::vector<GstElement *> chain{source, makeGstElement("audioconvert"), makeGstElement("audioresample")};
    GstElement *caps = makeGstElement("capsfilter");
    GstCaps *audio = callAudioCaps();
    g_object_set(caps, "caps", audio, nullptr);
    gst_caps_unref(audio);
    chain.push_back(caps);
    if (m_shared->echoProbe) {
        GstElement *dsp = makeGstElement("webrtcdsp");
        // The canceller finds its probe by name, so it must be given this connection's own. Echo
        // cancelling, noise suppression and gain control can each be turned off through the
        // constraints.
        g_object_set(dsp, "probe", GST_OBJECT_NAME(m_shared->echoProbe), "echo-cancel",
                     constraintOn(constraints, "echoCancellation") ? TRUE : FALSE, "noise-suppression",
                     constraintOn(constraints, "noiseSuppression") ? TRUE : FALSE, "gain-control",
                     constraintOn(constraints, "autoGainControl") ? TRUE : FALSE, nullptr);
        chain.push_back(dsp);
    }
    // Placed after the canceller, so muting silences what is sent while the canceller keeps
    // hearing the microphone.
    GstElement *volume = makeGstElement("volume");
    chain.push_back(volume);
    chain.push_back(makeGstElement("audioconvert"));
    chain.push_back(makeGstElement("opusenc"));
    GstElement *pay = makeGstElement("rtpopuspay");
    // Must equal the payload number in the RTP caps below; with different numbers the payloader
    // and the caps filter could not agree on a format.
    g_object_set(pay, "pt", 111, nullptr);
    chain.push_back(pay);
    GstElement *rtpCaps = makeGstElement("capsfilter");
    GstCaps *rtp =
        gst_caps_from_string("application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000");
    g_object_set(rtpCaps, "caps", rtp, nullptr);
    gst_caps_unref(rtp);
    chain.push_back(rtpCaps);
    // Elements can be linked only within the same bin, so all of them are added before the first
    // link is made.
    for (GstElement *element : chain)
        gst_bin_add(GST_BIN(pipeline), element);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (!gst_element_link(chain[i - 1], chain[i]))
            throw std::runtime_error("The media engine cannot link the microphone");
    }
    GstPad *src = gst_element_get_static_pad(rtpCaps, "src");
    // Requesting the pad makes webrtcbin add a media line for it. The reference returned is
    // dropped after linking; the pad itself stays with webrtcbin.
    GstPad *sink = gst_element_request_pad_simple(m_shared->webrtc, "sink_%u");
    const GstPadLinkReturn linked = sink ? gst_pad_link(src, sink) : GST_PAD_LINK_REFUSED;
    gst_object_unref(src);
    if (sink)
        gst_object_unref(sink);
    if (linked != GST_PAD_LINK_OK)
        throw std::runtime_error("The media engine cannot send the microphone");
    // Elements added to a running pipeline stay stopped until they are synced. If it is not
    // running yet, ensurePlaying() below starts them together with the rest.
    if (m_playing) {
        for (GstElement *element : chain)
            gst_element_sync_state_with_parent(element);
    }
    // Made before ensurePlaying(), so if that throws, the track's destructor stops the source and
    // the live count falls again.
    auto track = std::make_shared<GstAudioTrack>(source, volume, m_liveCaptures);
    ensurePlaying();
    return track;
}

QCoro::Task<RtcSessionDescription> GstPeerConnection::createOffer()
{
    return makeDescription(QStringLiteral("offer"));
}

QCoro::Task<RtcSessionDescription> GstPeerConnection::createAnswer()
{
    return makeDescription(QStringLiteral("answer"));
}

// Asks webrtcbin for an offer or answer and suspends until gstPromiseReplied() has handed over the
// result. Nothing is applied here: the caller passes the description to setLocalDescription()
// itself.
QCoro::Task<RtcSessionDescription> GstPeerConnection::makeDescription(QString kind)
{
    ensurePlaying();
    auto *call = new GstPromiseCall;
    call->field = kind == u"offer" ? "offer" : "answer";
    // Copied before the request is sent, since `call` may be freed as soon as the promise has been
    // answered.
    const core::Completer<GstPromiseOutcome> done = call->done;
    GstPromise *promise = gst_promise_new_with_change_func(gstPromiseReplied, call, freeGstPromiseCall);
    g_signal_emit_by_name(m_shared->webrtc, kind == u"offer" ? "create-offer" : "create-answer", nullptr, promise);
    // Drops this function's reference only; the request in flight keeps the promise, and with it
    // `call`, until the reply has been handled.
    gst_promise_unref(promise);
    const GstPromiseOutcome outcome = co_await done.value();
    if (!outcome.error.isEmpty())
        throw std::runtime_error("The media engine cannot create the " + kind.toStdString() + ": "
                                 + outcome.error.toStdString());
    co_return outcome.description;
}

QCoro::Task<> GstPeerConnection::setLocalDescription(RtcSessionDescription description)
{
    co_await applyDescription(QStringLiteral("set-local-description"), description);
    // Stored only after the engine has accepted it, so that deliverCandidate() looks up mids in a
    // description that is really in force.
    m_localSdp = description.sdp;
}

QCoro::Task<> GstPeerConnection::setRemoteDescription(RtcSessionDescription description)
{
    co_await applyDescription(QStringLiteral("set-remote-description"), description);
    // addIceCandidate() maps a mid to its line through this text, so candidates that carry only a
    // mid rely on the remote description being set first.
    m_remoteSdp = description.sdp;
}

// Both setters share this path and differ only in the signal they name. Unreadable SDP throws
// invalid_argument before webrtcbin is asked; a refusal by the engine comes back as runtime_error
// after the wait.
QCoro::Task<> GstPeerConnection::applyDescription(QString signal, RtcSessionDescription description)
{
    ensurePlaying();
    GstSDPMessage *sdp = nullptr;
    if (gst_sdp_message_new_from_text(description.sdp.toUtf8().constData(), &sdp) != GST_SDP_OK || !sdp)
        throw std::invalid_argument("The session description is not readable SDP");
    const GstWebRTCSDPType type =
        description.type == u"answer" ? GST_WEBRTC_SDP_TYPE_ANSWER : GST_WEBRTC_SDP_TYPE_OFFER;
    // The new description takes `sdp` over, so freeing it below releases both.
    GstWebRTCSessionDescription *webrtcDescription = gst_webrtc_session_description_new(type, sdp);
    auto *call = new GstPromiseCall;
    const core::Completer<GstPromiseOutcome> done = call->done;
    GstPromise *promise = gst_promise_new_with_change_func(gstPromiseReplied, call, freeGstPromiseCall);
    g_signal_emit_by_name(m_shared->webrtc, signal.toUtf8().constData(), webrtcDescription, promise);
    gst_promise_unref(promise);
    gst_webrtc_session_description_free(webrtcDescription);
    const GstPromiseOutcome outcome = co_await done.value();
    if (!outcome.error.isEmpty())
        throw std::runtime_error("The media engine refused the " + description.type.toStdString() + ": "
                                 + outcome.error.toStdString());
}

QCoro::Task<> GstPeerConnection::addIceCandidate(RtcIceCandidate candidate)
{
    if (m_closed || !m_shared)
        throw std::runtime_error("The peer connection is closed");
    std::optional<int> line = candidate.sdpMLineIndex;
    if (!line && candidate.sdpMid)
        line = sdpLineOfMid(m_remoteSdp, *candidate.sdpMid);
    // One bundled audio line: without a mapping the candidate belongs to it.
    g_signal_emit_by_name(m_shared->webrtc, "add-ice-candidate", guint(line.value_or(0)),
                          candidate.candidate.toUtf8().constData());
    co_return;
}

void GstPeerConnection::deliverCandidate(int line, const QString &candidate)
{
    if (m_closed)
        return;
    // webrtcbin reports only the line index, so the mid is looked up in the local SDP; it stays
    // empty while that has no such line.
    Q_EMIT iceCandidateGathered(RtcIceCandidate{candidate, sdpMidOfLine(m_localSdp, line), line});
}

void GstPeerConnection::deliverRemoteStream(const QString &id)
{
    if (!m_closed)
        Q_EMIT remoteStreamAdded(RtcMediaStream{id});
}

void GstPeerConnection::deliverState(RtcConnectionState state)
{
    // Drops news that was already posted when the connection closed, and repeated values, so
    // listeners hear of real changes only.
    if (m_closed || state == m_state)
        return;
    m_state = state;
    Q_EMIT connectionStateChanged(state);
}

void GstPeerConnection::deliverIceState(RtcIceConnectionState state)
{
    if (m_closed || state == m_iceState)
        return;
    m_iceState = state;
    Q_EMIT iceConnectionStateChanged(state);
}

// Completes once the pipeline has stopped and been released on the worker. Calling it again on a
// closed connection does nothing.
QCoro::Task<> GstPeerConnection::close()
{
    if (m_closed)
        co_return;
    core::Completer<bool> stopped;
    tearDown([stopped]() mutable { stopped.complete(true); });
    // Set directly, without emitting: the deliver methods are silent once m_closed is set, so
    // listeners get no signal for a close made from this side.
    m_state = RtcConnectionState::closed;
    m_iceState = RtcIceConnectionState::closed;
    co_await stopped.value();
}

void GstPeerConnection::tearDown(std::function<void()> done)
{
    m_closed = true;
    // From here on the worker owns the block. With m_shared null, pipeline() returns null, and
    // methods that need the engine throw.
    Shared *shared = std::exchange(m_shared, nullptr);
    if (!shared) {
        if (done)
            done();
        return;
    }
    // Disconnected first, so no new callbacks begin with this block as their data while the worker
    // is stopping the pipeline.
    g_signal_handlers_disconnect_by_data(shared->webrtc, shared);
    // Stopping webrtcbin and its ICE agent may take a while: off the event loop's thread.
    QThreadPool::globalInstance()->start([shared, done = std::move(done)]() mutable {
        // Must come before the release and the delete: going to NULL ends the streaming threads,
        // which may still be using the block until then.
        gst_element_set_state(shared->pipeline, GST_STATE_NULL);
        GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(shared->pipeline));
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        // Drops the owning reference; webrtcbin, the probe and the audio elements go with the
        // pipeline, except those a track still holds.
        gst_object_unref(shared->pipeline);
        delete shared;
        if (done)
            onEventLoop(std::move(done));
    });
}

} // namespace porlu::features::call
