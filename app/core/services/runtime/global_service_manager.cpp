#include "core/services/runtime/global_service_manager.h"

#include "core/di/service_locator.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/sse_provider.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include <exception>

namespace porlu::core {

using api::Json;

namespace {
QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
} // namespace

GlobalServiceManager &GlobalServiceManager::instance()
{
    static auto *manager = new GlobalServiceManager();
    return *manager;
}

GlobalServiceManager::GlobalServiceManager() : m_log(LoggerConfig::getLogger(QStringLiteral("GlobalServiceManager"))) {}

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
    if (m_initializing) {
        m_log.warning(u"⚠️ [GlobalServiceManager] Initialization already in progress"_qs);
        co_return;
    }
    m_initializing = true;
    m_log.info(u"🚀 [GlobalServiceManager] Starting global services initialization..."_qs);
    try {
        co_await runSteps();
        m_initialized = true;
        m_log.info(u"✅ [GlobalServiceManager] All global services initialized successfully"_qs);
        m_log.info(u"📊 [GlobalServiceManager] Initialized services: "_qs + m_services.join(u", "_qs));
        m_initializing = false;
    } catch (...) {
        const auto error = std::current_exception();
        m_log.severe(u"❌ [GlobalServiceManager] Failed to initialize global services: "_qs + describe(error));
        m_log.severe(u"📍 [GlobalServiceManager] Stack trace: "_qs + describe(error));
        m_initializing = false;
        std::rethrow_exception(error);
    }
}

QCoro::Task<> GlobalServiceManager::runSteps()
{
    auto &locator = ServiceLocator::instance();
    try {
        m_avatar = locator.tryGet<GlobalAvatarHooks>();
        m_log.info(u"✅ [GlobalServiceManager] Dependencies set up successfully"_qs);
    } catch (...) {
        m_log.severe(u"❌ [GlobalServiceManager] Failed to setup dependencies: "_qs + describe(std::current_exception()));
        throw;
    }
    try {
        if (m_sseStart)
            co_await m_sseStart();
        else
            co_await SseModule::initialize();
        record(u"SseModule"_qs);
    } catch (...) {
        m_log.severe(u"❌ [GlobalServiceManager] Failed to initialize SSE Module: "_qs + describe(std::current_exception()));
        throw;
    }
    try {
        if (m_avatar && m_avatar->initialize)
            co_await m_avatar->initialize();
        if (m_avatar && m_avatar->onAvatarUpdated && !m_avatarSubscription.isActive()) {
            auto handler = m_avatar->onAvatarUpdated;
            m_avatarSubscription =
                GlobalEventBus::instance().on(u"AVATAR_UPDATED"_qs).listen([handler](const Json &e) { handler(e); });
        }
        record(u"AvatarProvider"_qs);
    } catch (...) {
        m_log.severe(u"❌ [GlobalServiceManager] Failed to initialize AvatarProvider: "_qs
                     + describe(std::current_exception()));
        throw;
    }
    try {
        if (m_unreadSyncStep)
            co_await m_unreadSyncStep();
        else
            co_await UnreadMessageSyncService::instance().initialize(locator.get<ChatUnreadStateManager>(),
                                                                     locator.get<UserPreferences>());
        record(u"UnreadMessageSyncService"_qs);
    } catch (...) {
        m_log.severe(u"❌ [GlobalServiceManager] Failed to initialize UnreadMessageSyncService: "_qs
                     + describe(std::current_exception()));
        m_log.warning(u"⚠️ [GlobalServiceManager] UnreadMessageSyncService initialization failed, MessageButton may not show correct count"_qs);
    }
    record(u"Unified403Handler"_qs);
}

QCoro::Task<> GlobalServiceManager::reinitialize()
{
    m_log.info(u"🔄 [GlobalServiceManager] Reinitializing global services after user login..."_qs);
    if (!m_initialized) {
        try {
            co_await initialize();
        } catch (...) {
            co_return;  // the start logged it
        }
    }
    m_log.info(u"✅ [GlobalServiceManager] User-related services reinitialized successfully"_qs);
}

QCoro::Task<> GlobalServiceManager::dispose()
{
    if (!m_initialized) {
        m_log.info(u"🚀 [GlobalServiceManager] Services not initialized, skipping cleanup"_qs);
        co_return;
    }
    m_log.info(u"🧹 [GlobalServiceManager] Disposing all global services..."_qs);
    try {
        if (m_services.contains(u"SseModule"_qs)) {
            if (m_sseStop)
                m_sseStop();
            else
                SseModule::dispose();
            m_log.info(u"✅ [GlobalServiceManager] SseModule disposed"_qs);
        }
        m_log.info(u"✅ [GlobalServiceManager] Services cleanup completed"_qs);
    } catch (...) {
        const QString text = describe(std::current_exception());
        m_log.severe(u"❌ [GlobalServiceManager] Error during services cleanup: "_qs + text);
        m_log.severe(u"❌ [GlobalServiceManager] Error disposing services: "_qs + text);
        m_log.severe(u"📍 [GlobalServiceManager] Error details: "_qs + text);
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
