/*
 * Starts the long-running services in a fixed order: avatar hooks looked up, SSE started, avatar
 * provider started and subscribed to its bus event, unread sync started. A failure in the first
 * three ends the start and reaches the caller of initialize(), while a failed unread sync is only
 * logged. The names collected on the way tell dispose() what to stop. Because the manager may be
 * deleted while a step is waiting, each wait is followed by a check that it still exists before a
 * member is touched.
 */
#include "core/services/runtime/global_service_manager.h"

#include "core/async/attempt.h"
#include "core/utils/logger_config.h"

#include <QPointer>

#include <exception>

namespace porlu::core {

using api::Json;

namespace {
// An empty step does nothing; a step that throws before it hands back its task fails like one that
// throws later.
QCoro::Task<> runStep(std::function<QCoro::Task<>()> step)
{
    // The step is held by value in this coroutine's frame, so the callable outlives its task even
    // if the manager and its steps are gone by then.
    if (step)
        co_await step();
}
} // namespace

GlobalServiceManager::GlobalServiceManager(GlobalEventBus &bus, GlobalServiceSteps steps, QObject *parent)
    : QObject(parent)
    , m_log(LoggerConfig::getLogger(QStringLiteral("GlobalServiceManager")))
    , m_bus(bus)
    , m_steps(std::move(steps))
{}

void GlobalServiceManager::record(const QString &name)
{
    m_services.append(name);
    m_log.info(QStringLiteral("✅ [GlobalServiceManager] ") + name + QStringLiteral(" initialized successfully"));
}

QCoro::Task<> GlobalServiceManager::initialize()
{
    if (m_initialized) {
        m_log.info(u"🚀 [GlobalServiceManager] All services already initialized"_qs);
        co_return;
    }
    // A second caller returns at once and does not wait for the running start, so its return does
    // not mean the services are up.
    if (m_initializing) {
        m_log.warning(u"⚠️ [GlobalServiceManager] Initialization already in progress"_qs);
        co_return;
    }
    QPointer<GlobalServiceManager> self(this);
    m_initializing = true;
    m_log.info(u"🚀 [GlobalServiceManager] Starting global services initialization..."_qs);
    const auto ran = co_await attempt(runSteps());
    // With the manager gone, neither the logger reference nor the flags may be used; a failure
    // still goes on to the caller.
    if (!self) {
        ran.rethrowIfFailed();
        co_return;
    }
    if (!ran) {
        const LogText text = ran.describeForLog();
        m_log.severe(u"❌ [GlobalServiceManager] Failed to initialize global services: "_qs + text);
        m_log.severe(u"📍 [GlobalServiceManager] Stack trace: "_qs + text);
        // Cleared before the rethrow; otherwise later calls would stop at the in-progress check
        // and the start could not be tried again.
        m_initializing = false;
        ran.rethrowIfFailed();
    }
    m_initialized = true;
    m_log.info(u"✅ [GlobalServiceManager] All global services initialized successfully"_qs);
    m_log.info(u"📊 [GlobalServiceManager] Initialized services: "_qs + m_services.join(u", "_qs));
    m_initializing = false;
}

QCoro::Task<> GlobalServiceManager::runSteps()
{
    QPointer<GlobalServiceManager> self(this);
    // A missing lookup step and a missing provider both give null, which is no failure; only a
    // throw ends the start here.
    const auto avatar = attemptNow([this] { return m_steps.avatar ? m_steps.avatar() : nullptr; });
    if (!avatar) {
        m_log.severe(u"❌ [GlobalServiceManager] Failed to setup dependencies: "_qs + avatar.describeForLog());
        avatar.rethrowIfFailed();
    }
    // Not owned, and read again after the waits below, so the hooks must live at least until the
    // start has finished.
    m_avatar = *avatar;
    m_log.info(u"✅ [GlobalServiceManager] Dependencies set up successfully"_qs);

    // Each step is a named task: g++ 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<> sseStep = runStep(m_steps.startSseModule);
    const auto sse = co_await attempt(std::move(sseStep));
    if (!self)
        co_return;
    if (!sse) {
        m_log.severe(u"❌ [GlobalServiceManager] Failed to initialize SSE Module: "_qs + sse.describeForLog());
        sse.rethrowIfFailed();
    }
    record(u"SseModule"_qs);

    // Stays empty without a provider; runStep() then does nothing and the step still counts as
    // initialized.
    std::function<QCoro::Task<>()> startAvatar;
    if (m_avatar)
        startAvatar = m_avatar->initialize;
    QCoro::Task<> avatarStep = runStep(startAvatar);
    const auto avatarStart = co_await attempt(std::move(avatarStep));
    if (!self)
        co_return;
    if (!avatarStart) {
        m_log.severe(u"❌ [GlobalServiceManager] Failed to initialize AvatarProvider: "_qs
                     + avatarStart.describeForLog());
        avatarStart.rethrowIfFailed();
    }
    // dispose() leaves this subscription alone, so the isActive() test keeps a later start from
    // listening twice. The handler is copied into the listener, so events do not go through the
    // hooks pointer.
    if (m_avatar && m_avatar->onAvatarUpdated && !m_avatarSubscription.isActive()) {
        auto handler = m_avatar->onAvatarUpdated;
        m_avatarSubscription = m_bus.on(u"AVATAR_UPDATED"_qs).listen([handler](const Json &e) { handler(e); });
    }
    record(u"AvatarProvider"_qs);

    QCoro::Task<> unreadStep = runStep(m_steps.startUnreadSync);
    const auto unreadSync = co_await attempt(std::move(unreadStep));
    if (!self)
        co_return;
    // With a failed sync the list ends up as SseModule, AvatarProvider, Unified403Handler, and the
    // start still succeeds.
    if (unreadSync) {
        record(u"UnreadMessageSyncService"_qs);
    } else {
        m_log.severe(u"❌ [GlobalServiceManager] Failed to initialize UnreadMessageSyncService: "_qs
                     + unreadSync.describeForLog());
        m_log.warning(
            u"⚠️ [GlobalServiceManager] UnreadMessageSyncService initialization failed, MessageButton may not show correct count"_qs);
    }
    // Has no start step of its own; only the name is listed.
    record(u"Unified403Handler"_qs);
}

// Runs the start only if it has not succeeded yet; otherwise it just logs. A failed start is not
// passed on to the caller.
QCoro::Task<> GlobalServiceManager::reinitialize()
{
    QPointer<GlobalServiceManager> self(this);
    m_log.info(u"🔄 [GlobalServiceManager] Reinitializing global services after user login..."_qs);
    if (!m_initialized) {
        const auto started = co_await attempt(initialize());
        if (!self || !started)
            co_return; // the start logged its failure
    }
    m_log.info(u"✅ [GlobalServiceManager] User-related services reinitialized successfully"_qs);
}

// Contains no wait, so the cleanup runs through in one go. Only the SSE module has a stop step.
QCoro::Task<> GlobalServiceManager::dispose()
{
    if (!m_initialized) {
        m_log.info(u"🚀 [GlobalServiceManager] Services not initialized, skipping cleanup"_qs);
        co_return;
    }
    m_log.info(u"🧹 [GlobalServiceManager] Disposing all global services..."_qs);
    const auto stopped = attemptNow([this] {
        if (m_services.contains(u"SseModule"_qs)) {
            if (m_steps.stopSseModule)
                m_steps.stopSseModule();
            m_log.info(u"✅ [GlobalServiceManager] SseModule disposed"_qs);
        }
        m_log.info(u"✅ [GlobalServiceManager] Services cleanup completed"_qs);
    });
    if (!stopped) {
        const LogText text = stopped.describeForLog();
        m_log.severe(u"❌ [GlobalServiceManager] Error during services cleanup: "_qs + text);
        m_log.severe(u"❌ [GlobalServiceManager] Error disposing services: "_qs + text);
        m_log.severe(u"📍 [GlobalServiceManager] Error details: "_qs + text);
        // The list and the flag stay as they were, so dispose() can be called again after a failed
        // stop.
        co_return;
    }
    m_services.clear();
    m_initialized = false;
    m_log.info(u"✅ [GlobalServiceManager] All global services disposed successfully"_qs);
}

void SimpleApiConfig::addErrorHandlingToClient()
{
    LoggerConfig::getLogger(QStringLiteral("SimpleApiConfig"))
        .info(QStringLiteral("Endpoint class uses the REST client's own transport; no interceptor added"));
}

} // namespace porlu::core
