#include "features/call/services/call_media_startup.h"

#include "core/async/completer.h"
#include "core/async/detached_task.h"
#include "core/utils/logger_config.h"
#include "features/call/services/gst_rtc_engine.h"

#include <exception>

namespace porlu::features::call {

bool GstCallMediaStartup::isReady() const
{
    return GstRtcEngine::hasStarted();
}

QCoro::Task<> GstCallMediaStartup::ready()
{
    if (GstRtcEngine::hasStarted())
        co_return;
    core::Completer<bool> started;
    GstRtcEngine::whenStarted([started]() mutable { started.complete(true); });
    co_await started.value();
}

CallEngineLinkAfterStart::CallEngineLinkAfterStart(std::function<core::ICallEngineLink &()> engine,
                                                   core::ICallMediaStartup *startup)
    : m_engine(std::move(engine))
    , m_startup(startup)
    , m_log(core::LoggerConfig::getLogger(u"WebRTCService"_qs))
    , m_self(std::make_shared<CallEngineLinkAfterStart *>(this))
{}

CallEngineLinkAfterStart::~CallEngineLinkAfterStart() = default;

void CallEngineLinkAfterStart::setCurrentUserId(QString userId)
{
    if (!m_startup || m_startup->isReady()) {
        m_engine().setCurrentUserId(std::move(userId));
        return;
    }
    const bool handOverWaiting = m_pendingUser.has_value();
    m_pendingUser = std::move(userId);
    if (!handOverWaiting)
        core::startDetached(handOverAfterStart(m_self, m_startup), u"WebRTCService.userAfterStart"_qs);
}

QCoro::Task<> CallEngineLinkAfterStart::handOverAfterStart(std::weak_ptr<CallEngineLinkAfterStart *> self,
                                                           core::ICallMediaStartup *startup)
{
    co_await startup->ready();
    if (const auto link = self.lock())
        (*link)->handOverPendingUser();
}

void CallEngineLinkAfterStart::handOverPendingUser()
{
    if (!m_pendingUser)
        return;
    QString userId = std::move(*m_pendingUser);
    m_pendingUser.reset();
    try {
        m_engine().setCurrentUserId(std::move(userId));
    } catch (const std::exception &e) {
        m_log.warning(u"WebRTC service auto-initialization failed: "_qs + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> CallEngineLinkAfterStart::ensureSSESubscriptionsInitialized()
{
    if (m_startup && !m_startup->isReady()) {
        const std::weak_ptr<CallEngineLinkAfterStart *> self = m_self;
        co_await m_startup->ready();
        if (self.expired())
            co_return;
    }
    co_await m_engine().ensureSSESubscriptionsInitialized();
}

} // namespace porlu::features::call
