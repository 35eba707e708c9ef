/*
 * Adapts the event stream, the service runtime and the sign-in service to three small interfaces
 * through thin forwarders that hold references and own nothing. Where an interface method returns
 * void but its target is a coroutine, the work is started detached under a label; where it returns
 * a task, the target's task goes back to the caller to await.
 */
#include "program/session_adapters.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_service.h"
#include "core/auth/session_services.h"
#include "core/di/service_locator.h"
#include "core/services/runtime/global_service_manager.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_service.h"

namespace porlu::core {

namespace {

// Joins two objects behind one interface: the stream handles tokens, connection state and
// reconnects, while the coordinator handles opening for a user. Both must outlive this adapter.
class StreamsOverSse final : public ISessionStreams
{
public:
    StreamsOverSse(SseService &sse, SseInitializationCoordinator &coordinator)
        : m_sse(sse)
        , m_coordinator(coordinator)
    {}

    // Returns without waiting for the stream to finish the change, so a caller cannot tell from
    // the return that the new token is in use.
    void updateToken(QString token) override
    {
        startDetached(m_sse.updateToken(std::move(token)), QStringLiteral("event stream token"));
    }
    void updateUserId(QString userId) override
    {
        startDetached(m_sse.updateUserId(std::move(userId)), QStringLiteral("event stream user"));
    }
    QCoro::Task<> reconnect() override { return m_sse.reconnect(); }
    // Sign-out: the next sign-in opens the stream and the unread subscriptions for its own user.
    void disconnect() override
    {
        // The coordinator is reset before the disconnect starts. The disconnect is detached and
        // may still be running when this method returns, but an initializeForUser that follows
        // already meets a reset coordinator.
        m_coordinator.resetForSignOut();
        startDetached(m_sse.disconnect(), QStringLiteral("event stream disconnect"));
    }
    bool isConnected() const override { return m_sse.isConnected(); }
    bool isConnecting() const override { return m_sse.isConnecting(); }
    bool isAuthRejected() const override { return m_sse.isAuthRejected(); }
    QCoro::Task<> initializeForUser(QString userId) override { return m_coordinator.initialize(std::move(userId)); }

private:
    SseService &m_sse;
    SseInitializationCoordinator &m_coordinator;
};

class ServicesOverRuntime final : public ISessionServices
{
public:
    ServicesOverRuntime(GlobalServiceManager &services, ChatUnreadStateManager &unread)
        : m_services(services)
        , m_unread(unread)
    {}

    QCoro::Task<> reinitialize() override { return m_services.reinitialize(); }
    QCoro::Task<> dispose() override { return m_services.dispose(); }
    void clearChatUnreadStateOnUserSwitch() override
    {
        // The clearing may still be in progress when this returns, so code that runs next must not
        // assume the counts are already gone.
        startDetached(m_unread.clearStateOnUserSwitch(), QStringLiteral("clear unread state"));
    }

private:
    GlobalServiceManager &m_services;
    ChatUnreadStateManager &m_unread;
};

// The handlers' refresh of the signed-in user's record, through the sign-in service.
class ProfileOverAuth final : public IProfileRefresher
{
public:
    explicit ProfileOverAuth(AuthService &auth)
        : m_auth(auth)
    {}

    // The task is passed on, not detached, so the caller can await the refresh and sees its
    // failure.
    QCoro::Task<> refreshUserInfo() override { return m_auth.refreshUserInfo(); }
    void clearProfileCache() override { m_auth.clearProfileCache(); }

private:
    AuthService &m_auth;
};

} // namespace

void registerSessionAdapters(ServiceLocator &locator)
{
    // isRegistered checks without building, so the stream stays unbuilt until ISessionStreams is
    // first requested. If either type is missing, the interface is left out, and registering that
    // type later does not add it unless this function runs again.
    if (locator.isRegistered<SseService>() && locator.isRegistered<SseInitializationCoordinator>())
        locator.registerLazySingleton<ISessionStreams>([&locator] {
            return std::make_unique<StreamsOverSse>(locator.get<SseService>(),
                                                    locator.get<SseInitializationCoordinator>());
        });
    if (locator.isRegistered<GlobalServiceManager>() && locator.isRegistered<ChatUnreadStateManager>())
        locator.registerLazySingleton<ISessionServices>([&locator] {
            return std::make_unique<ServicesOverRuntime>(locator.get<GlobalServiceManager>(),
                                                         locator.get<ChatUnreadStateManager>());
        });
    // The test is for the concrete AuthService, not IAuthService. Without it no refresher is
    // registered here, and a tryGet for IProfileRefresher, such as the lookup given to
    // SseProvider, finds none from this function.
    if (locator.isRegistered<AuthService>())
        locator.registerLazySingleton<IProfileRefresher>(
            [&locator] { return std::make_unique<ProfileOverAuth>(locator.get<AuthService>()); });
}

} // namespace porlu::core
