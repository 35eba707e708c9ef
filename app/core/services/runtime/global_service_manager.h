#pragma once

#include "core/services/sse/global_event_bus.h"

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace porlu::core {

class Logger;

// What the start needs of the avatar provider; registered in the locator by whoever owns the provider.
struct GlobalAvatarHooks {
    std::function<QCoro::Task<>()> initialize;              // the provider's start
    std::function<void(const api::Json &)> onAvatarUpdated; // "AVATAR_UPDATED" bus events
};

// The steps of the start that reach other areas; the wiring supplies them.
struct GlobalServiceSteps {
    std::function<QCoro::Task<>()> startSseModule;
    std::function<void()> stopSseModule;
    std::function<GlobalAvatarHooks *()> avatar;    // nullptr while no avatar provider is registered
    std::function<QCoro::Task<>()> startUnreadSync; // may fail: the start goes on without it
};

// Starts the services that run whatever page is open, and releases them at sign-out.
class GlobalServiceManager : public QObject
{
    Q_OBJECT
public:
    GlobalServiceManager(GlobalEventBus &bus, GlobalServiceSteps steps, QObject *parent = nullptr);

    QCoro::Task<> initialize();
    QCoro::Task<> reinitialize();
    QCoro::Task<> dispose();

    bool isInitialized() const { return m_initialized; }
    bool isInitializing() const { return m_initializing; }
    const QStringList &initializedServices() const { return m_services; }

private:
    QCoro::Task<> runSteps();
    void record(const QString &name);

    Logger &m_log;
    GlobalEventBus &m_bus;
    GlobalServiceSteps m_steps;
    bool m_initialized = false;
    bool m_initializing = false;
    QStringList m_services;
    GlobalAvatarHooks *m_avatar = nullptr;
    EventSubscription m_avatarSubscription;
};

// Registered so that the names resolve; no behaviour.
class ServiceLifecycleManager
{};

class ServiceInitializer
{};

// The locator's configuration hook for endpoint classes; only logs.
class SimpleApiConfig
{
public:
    static void addErrorHandlingToClient();
};

} // namespace porlu::core
