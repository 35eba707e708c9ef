/*
 * Maps the values of the two connection state enums to fixed lowercase texts and compiles the
 * generated meta-object code of two headers into this unit. Both functions are stateless lookups.
 */
#include "features/call/services/rtc_engine.h"

namespace porlu::features::call {

QString connectionStateText(RtcConnectionState state)
{
    switch (state) {
    case RtcConnectionState::newConnection: return QStringLiteral("new");
    case RtcConnectionState::connecting: return QStringLiteral("connecting");
    case RtcConnectionState::connected: return QStringLiteral("connected");
    case RtcConnectionState::disconnected: return QStringLiteral("disconnected");
    case RtcConnectionState::failed: return QStringLiteral("failed");
    case RtcConnectionState::closed: return QStringLiteral("closed");
    }
    // Reached only by a value outside the enumerators, such as one cast from a number. Leaving out
    // a default case lets the compiler warn about an enumerator that has no text.
    return QStringLiteral("unknown");
}

// Success has two texts here, "connected" and "completed", so a test on the text has to accept
// both.
QString iceConnectionStateText(RtcIceConnectionState state)
{
    switch (state) {
    case RtcIceConnectionState::newConnection: return QStringLiteral("new");
    case RtcIceConnectionState::checking: return QStringLiteral("checking");
    case RtcIceConnectionState::connected: return QStringLiteral("connected");
    case RtcIceConnectionState::completed: return QStringLiteral("completed");
    case RtcIceConnectionState::disconnected: return QStringLiteral("disconnected");
    case RtcIceConnectionState::failed: return QStringLiteral("failed");
    case RtcIceConnectionState::closed: return QStringLiteral("closed");
    }
    return QStringLiteral("unknown");
}

} // namespace porlu::features::call

// The engine interface's neighbour in this folder: its signals and meta-object are built here.
#include "moc_webrtc_service_interface.cpp"

#include "moc_rtc_engine.cpp"
