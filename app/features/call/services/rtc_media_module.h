#pragma once

#include "features/call/services/rtc_engine.h"

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

namespace porlu::features::call {

// How the calls' media engine captures and plays.
struct RtcEngineOptions {
    QString audioSource = QStringLiteral("autoaudiosrc"); // a GStreamer description
    QString audioSink = QStringLiteral("autoaudiosink");
    // Gather candidates on 127.0.0.1 only.
    bool loopbackOnly = false;
    // Echo cancellation, noise suppression and gain control on the microphone.
    bool voiceProcessing = true;
};

// The media engine as a module of its own, loaded on first use: GStreamer and its libraries stay out of the
// program's start. Everything here is called on the event loop's thread.
class IRtcMediaModule
{
public:
    virtual ~IRtcMediaModule() = default;
    // Begins the engine's start (its plugin registry loads on a worker thread) when it has not begun; `done`
    // runs on the event loop's thread, as a queued call, once it is over, successfully or not.
    virtual void whenStarted(std::function<void()> done) = 0;
    virtual bool hasStarted() const = 0;
    // Throws when the engine cannot start or lacks what calls need.
    virtual std::unique_ptr<IRtcEngine> createEngine(const RtcEngineOptions &options) = 0;
};

} // namespace porlu::features::call

// The module's interface id: a module that does not name it is not loaded.
#define PORLU_RTC_MEDIA_MODULE_IID "com.porlumarket.client.RtcMediaModule/1"
Q_DECLARE_INTERFACE(porlu::features::call::IRtcMediaModule, PORLU_RTC_MEDIA_MODULE_IID)
