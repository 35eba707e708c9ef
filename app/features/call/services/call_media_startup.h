#pragma once

#include "core/services/call/call_manager.h"
#include "core/services/sse/live_event_hooks.h"

#include <QCoroTask>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::core {
class Logger;
}

namespace porlu::features::call {

// GStreamer's start as the call screens wait for it.
class GstCallMediaStartup final : public core::ICallMediaStartup
{
public:
    bool isReady() const override;
    QCoro::Task<> ready() override;
};

// How the live events reach the call engine. Building the engine while its media engine is still starting
// would hold the event loop's thread until the start is over, so until then the user id is kept and handed
// over once it is (the latest one wins).
class CallEngineLinkAfterStart final : public core::ICallEngineLink
{
public:
    // `startup` null: the engine is built at once.
    CallEngineLinkAfterStart(std::function<core::ICallEngineLink &()> engine, core::ICallMediaStartup *startup);
    ~CallEngineLinkAfterStart() override;

    void setCurrentUserId(QString userId) override;
    QCoro::Task<> ensureSSESubscriptionsInitialized() override;

private:
    static QCoro::Task<> handOverAfterStart(std::weak_ptr<CallEngineLinkAfterStart *> self,
                                            core::ICallMediaStartup *startup);
    void handOverPendingUser();

    std::function<core::ICallEngineLink &()> m_engine;
    core::ICallMediaStartup *m_startup;
    core::Logger &m_log;
    std::optional<QString> m_pendingUser;
    std::shared_ptr<CallEngineLinkAfterStart *> m_self;
};

} // namespace porlu::features::call
