/*
 * Prepares what the engine needs for a call: the connection's configuration, the permission
 * answers and the opened microphone. A configuration from makeWebRTCConfig goes through
 * engineConfiguration on its way to the engine, which rebuilds it field by field. preCheck and
 * getUserMedia both ask the permission manager, but preCheck turns a failure into false while
 * getUserMedia throws. Engine, manager and logger are held by reference and must outlive the
 * objects using them.
 */
#include "features/call/services/webrtc_media.h"

#include "core/utils/logger_config.h"

#include <stdexcept>

namespace porlu::features::call {

using api::Json;

// Each address becomes its own server entry, in the order given; starting from an array keeps the
// field an empty array when the list is empty. engineConfiguration does not carry
// iceCandidateTimeout over, so changing it here does not reach the engine through
// createPeerConnection.
Json makeWebRTCConfig(const QStringList &iceServers)
{
    Json servers = Json::array();
    for (const QString &server : iceServers)
        servers.push_back(Json{{"urls", server.toStdString()}});
    return Json{{"iceServers", servers},      {"iceCandidatePoolSize", 10},  {"bundlePolicy", "max-bundle"},
                {"rtcpMuxPolicy", "require"}, {"iceTransportPolicy", "all"}, {"iceCandidateTimeout", 30}};
}

Json webRTCMediaConstraints(bool video)
{
    Json constraints{{"audio", {{"echoCancellation", true}, {"noiseSuppression", true}, {"autoGainControl", true}}},
                     {"video", false}};
    // Video replaces the false set above with an object, so a reader must accept both forms.
    if (video)
        constraints["video"] = Json{{"mandatory", {{"minWidth", "640"}, {"minHeight", "480"}, {"minFrameRate", "30"}}},
                                    {"facingMode", "user"},
                                    {"optional", Json::array()}};
    return constraints;
}

// ---- permissions ------------------------------------------------------------------------------------------------

WebRTCPermissionManager::WebRTCPermissionManager()
    : m_logger(core::LoggerConfig::getLogger(QStringLiteral("WebRTCPermissionManager")))
{}

Json WebRTCPermissionManager::checkPermissions() const
{
    return Json{{"audio", true}, {"video", true}};
}

bool WebRTCPermissionManager::requestAudioPermission()
{
    m_logger.info(QStringLiteral("Audio permission will be requested by WebRTC media acquisition."));
    return true;
}

Json WebRTCPermissionManager::requestMediaPermissions()
{
    m_logger.info(QStringLiteral("Media permissions will be requested by WebRTC media acquisition."));
    return checkPermissions();
}

namespace {

// Answers true only for a boolean true: a missing key, a null, the number 1 or the text "true" all
// count as refused. The type test comes before get, which would throw on another type.
bool grantedFlag(const Json &permissions, const char *key)
{
    const auto it = permissions.find(key);
    return it != permissions.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

QCoro::Task<bool> WebRTCPermissionChecks::preCheck(bool video)
{
    try {
        // The inner try logs the text of standard exceptions; the outer one catches whatever has
        // no such text, so the awaiting caller gets false either way.
        try {
            if (!video) {
                if (m_permissions.checkAudioPermission())
                    co_return true;
                m_logger.warning(QStringLiteral("⚠️ [WebRTC] Mobile audio permission not granted, requesting..."));
                co_return m_permissions.requestAudioPermission();
            }
            // A video call needs both answers: audio true with video false still leads to the
            // request, whose own answer must again hold both.
            const Json granted = m_permissions.checkPermissions();
            if (grantedFlag(granted, "audio") && grantedFlag(granted, "video"))
                co_return true;
            m_logger.warning(QStringLiteral("⚠️ [WebRTC] Mobile permissions not granted, requesting..."));
            const Json requested = m_permissions.requestMediaPermissions();
            co_return grantedFlag(requested, "audio") && grantedFlag(requested, "video");
        } catch (const std::exception &e) {
            m_logger.severe(QStringLiteral("❌ [WebRTC] Mobile permission check failed: ") + logTextOf(e));
            co_return false;
        }
    } catch (...) {
        m_logger.severe(QStringLiteral("❌ [WebRTC] Permission pre-check failed"));
        co_return false;
    }
}

// ---- media ------------------------------------------------------------------------------------------------------

Json WebRTCMediaFactory::engineConfiguration(const Json &configuration)
{
    Json servers = Json::array();
    const auto list = configuration.find("iceServers");
    if (list != configuration.end() && list->is_array()) {
        for (const Json &entry : *list) {
            // Entries that are not objects are skipped, but an object without a text under "urls"
            // stops the whole configuration. A plain text followed by an object holding just
            // "urls" gives one server, with null username and credential.
            if (!entry.is_object())
                continue;
            const auto urls = entry.find("urls");
            if (urls == entry.end() || !urls->is_string())
                throw std::invalid_argument("An ICE server's \"urls\" must be a text");
            const auto username = entry.find("username");
            const auto credential = entry.find("credential");
            servers.push_back(Json{{"urls", *urls},
                                   {"username", username != entry.end() ? *username : Json(nullptr)},
                                   {"credential", credential != entry.end() ? *credential : Json(nullptr)}});
        }
    }
    const auto pool = configuration.find("iceCandidatePoolSize");
    // The pool size is kept when it is an integer: 4 stays 4, while 4.5, the text "4" or no value
    // gives 10.
    return Json{{"iceServers", servers},
                {"iceCandidatePoolSize", pool != configuration.end() && pool->is_number_integer() ? *pool : Json(10)},
                {"bundlePolicy", "max-bundle"},
                {"rtcpMuxPolicy", "require"},
                {"iceTransportPolicy", "all"}};
}

std::unique_ptr<IPeerConnection> WebRTCMediaFactory::createPeerConnection(const Json &configuration)
{
    return m_engine.createPeerConnection(engineConfiguration(configuration));
}

std::shared_ptr<IRtcAudioTrack> WebRTCMediaFactory::getUserMedia(IPeerConnection &connection, bool video)
{
    try {
        if (!video) {
            if (!m_permissions.requestAudioPermission())
                throw std::runtime_error("Audio permission not granted");
        } else {
            const Json granted = m_permissions.requestMediaPermissions();
            if (!grantedFlag(granted, "audio") || !grantedFlag(granted, "video"))
                throw std::runtime_error("Media permissions not granted");
        }
        const Json constraints = webRTCMediaConstraints(video);
        m_logger.info(QStringLiteral("🎤 [WebRTC] Requesting user media: ")
                      + QString::fromStdString(constraints.dump()));
        // The engine gets the audio part alone; with video, the camera permission is still
        // required and its constraints are logged, but the track added is the microphone's.
        return connection.addLocalAudioTrack(constraints["audio"]);
    } catch (const std::exception &e) {
        const LogText text = logTextOf(e);
        m_logger.severe(QStringLiteral("❌ [WebRTC] Mobile media request failed: ") + text);
        m_logger.severe(QStringLiteral("❌ [WebRTC] Failed to get user media: ") + text);
        throw;
    }
}

void WebRTCAudioLevelMonitor::start(std::optional<RtcMediaStream> stream)
{
    // An empty stream replaces the one held and logs nothing.
    m_stream = std::move(stream);
    if (m_stream)
        m_logger.info(QStringLiteral("🎤 [WebRTC] Starting audio level monitoring..."));
}

} // namespace porlu::features::call
