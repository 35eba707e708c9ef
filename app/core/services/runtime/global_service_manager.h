#pragma once

#include "core/services/sse/global_event_bus.h"

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QStringList>

#include <functional>
#include <optional>

namespace porlu::core {

class Logger;
class ServiceLocator;

// What the start needs of the avatar provider; registered in the locator by whoever owns the provider.
struct GlobalAvatarHooks {
    std::function<QCoro::Task<>()> initialize;                 // the provider's start
    std::function<void(const api::Json &)> onAvatarUpdated;    // "AVATAR_UPDATED" bus events
};

// Starts the services that run whatever page is open, and releases them at sign-out.
class GlobalServiceManager
{
public:
    static GlobalServiceManager &instance();
    GlobalServiceManager();

    QCoro::Task<> initialize();
    QCoro::Task<> reinitialize();
    QCoro::Task<> dispose();

    bool isInitialized() const { return m_initialized; }
    bool isInitializing() const { return m_initializing; }
    const QStringList &initializedServices() const { return m_services; }

    // Test seams for the steps that reach other subsystems.
    void setUnreadSyncStep(std::function<QCoro::Task<>()> step) { m_unreadSyncStep = std::move(step); }
    void setSseModuleSteps(std::function<QCoro::Task<>()> start, std::function<void()> stop)
    {
        m_sseStart = std::move(start);
        m_sseStop = std::move(stop);
    }

private:
    QCoro::Task<> runSteps();
    void record(const QString &name);

    Logger &m_log;
    bool m_initialized = false;
    bool m_initializing = false;
    QStringList m_services;
    GlobalAvatarHooks *m_avatar = nullptr;
    EventSubscription m_avatarSubscription;
    std::function<QCoro::Task<>()> m_unreadSyncStep;
    std::function<QCoro::Task<>()> m_sseStart;
    std::function<void()> m_sseStop;
};

// Registered so that the names resolve; no behaviour.
class ServiceLifecycleManager
{
};

class ServiceInitializer
{
};

// The locator's configuration hook for endpoint classes; only logs.
class SimpleApiConfig
{
public:
    static void addErrorHandlingToClient();
};

} // namespace porlu::core
