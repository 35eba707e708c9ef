#pragma once

#include "features/call/services/rtc_engine.h"

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QStringList>

#include <memory>
#include <optional>

namespace porlu::core {
class Logger;
}

namespace porlu::features::call {

// The peer-connection configuration calls are made with, over the given "stun:" addresses.
api::Json makeWebRTCConfig(const QStringList &iceServers);
// What the microphone is asked for; with video, the camera form too.
api::Json webRTCMediaConstraints(bool video);

// Grants every check at once: on the desktop the platform asks, if at all, when the microphone is
// opened, and a refusal shows there as a failed acquisition.
class WebRTCPermissionManager
{
public:
    WebRTCPermissionManager();
    bool checkAudioPermission() const { return true; }
    api::Json checkPermissions() const;
    bool requestAudioPermission();
    api::Json requestMediaPermissions();

private:
    core::Logger &m_logger;
};

class WebRTCPermissionChecks
{
public:
    WebRTCPermissionChecks(core::Logger &logger, WebRTCPermissionManager &permissions)
        : m_logger(logger)
        , m_permissions(permissions)
    {}
    // Never throws: a failing check answers false.
    QCoro::Task<bool> preCheck(bool video);

private:
    core::Logger &m_logger;
    WebRTCPermissionManager &m_permissions;
};

class WebRTCMediaFactory
{
public:
    WebRTCMediaFactory(IRtcEngine &engine, WebRTCPermissionManager &permissions, core::Logger &logger)
        : m_engine(engine)
        , m_permissions(permissions)
        , m_logger(logger)
    {}
    // The engine's connection for `configuration`; the bundle, mux and transport policies are fixed here.
    // Throws when an ICE server's "urls" is not a text.
    std::unique_ptr<IPeerConnection> createPeerConnection(const api::Json &configuration);
    // The engine's own configuration for `configuration`, as createPeerConnection hands it on.
    static api::Json engineConfiguration(const api::Json &configuration);
    // Opens the microphone into `connection`; throws when permission or the device is refused.
    std::shared_ptr<IRtcAudioTrack> getUserMedia(IPeerConnection &connection, bool video);

private:
    IRtcEngine &m_engine;
    WebRTCPermissionManager &m_permissions;
    core::Logger &m_logger;
};

// Notes in the log when the other party's audio begins; measures nothing.
class WebRTCAudioLevelMonitor
{
public:
    explicit WebRTCAudioLevelMonitor(core::Logger &logger)
        : m_logger(logger)
    {}
    void start(std::optional<RtcMediaStream> stream);
    const std::optional<RtcMediaStream> &stream() const { return m_stream; }

private:
    core::Logger &m_logger;
    std::optional<RtcMediaStream> m_stream;
};

} // namespace porlu::features::call
