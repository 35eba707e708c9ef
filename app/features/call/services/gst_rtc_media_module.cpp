// The media engine's module: GStreamer's engine behind the interface the calls load it by.
#include "features/call/services/gst_rtc_engine.h"
#include "features/call/services/rtc_media_module.h"

#include <QObject>

namespace porlu::features::call {

class GstRtcMediaModule final : public QObject, public IRtcMediaModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PORLU_RTC_MEDIA_MODULE_IID)
    Q_INTERFACES(porlu::features::call::IRtcMediaModule)

public:
    void whenStarted(std::function<void()> done) override { GstRtcEngine::whenStarted(std::move(done)); }
    bool hasStarted() const override { return GstRtcEngine::hasStarted(); }
    std::unique_ptr<IRtcEngine> createEngine(const RtcEngineOptions &options) override
    {
        return std::make_unique<GstRtcEngine>(options);
    }
};

} // namespace porlu::features::call

#include "gst_rtc_media_module.moc"
