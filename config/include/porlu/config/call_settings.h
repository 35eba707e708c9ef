#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace porlu::config {

// How voice calls reach the sound devices and the network. Each comes from, in this order: a value set by
// code (the command line), its environment variable, the built-in default.
//
//   setting                  command-line option            environment variable
//   microphone               --call-audio-source DESC       PORLU_CALL_AUDIO_SOURCE (a GStreamer description)
//   loudspeaker              --call-audio-sink DESC         PORLU_CALL_AUDIO_SINK (a GStreamer description)
//   ICE servers              --call-ice-servers LIST        PORLU_CALL_ICE_SERVERS ("stun:host[:port]", comma
//                                                           separated; set and empty: none)
//   candidates on loopback   --call-loopback-only           PORLU_CALL_LOOPBACK_ONLY ("1" or "true")
class CallSettings
{
public:
    static QString audioSource();
    static void setAudioSource(std::optional<QString> description);

    static QString audioSink();
    static void setAudioSink(std::optional<QString> description);

    // The "stun:" addresses calls gather their public candidates from; an empty list uses none.
    static QStringList iceServers();
    // std::nullopt removes the override; an empty list sets none.
    static void setIceServers(std::optional<QStringList> servers);
    // The built-in list.
    static const QStringList &defaultIceServers();

    // Gather candidates on 127.0.0.1 only: tests, and hosts that have loopback only.
    static bool loopbackOnly();
    static void setLoopbackOnly(std::optional<bool> on);
};

} // namespace porlu::config
