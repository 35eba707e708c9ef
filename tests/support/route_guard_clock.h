#pragma once

// The route guard refuses a navigation that follows the last allowed one within its interval, and takes
// a cycle that comes round twice within its window for a loop. Tests move this clock past those instead of sleeping
// through them. Between moves it runs with the wall clock, so a test that never moves it meets the guard
// as the program does.

#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/router/admin_route_guard.h"
#include "core/router/app_router.h"
#include "core/router/route_guard.h"
#include "core/services/user_preferences.h"
#include "test_patience.h"

#include <QDateTime>
#include <QPointer>
#include <QTest>

#include <memory>

namespace porlu::test {

class RouteGuardClock
{
public:
    core::RouteGuard::Clock clock() const
    {
        return [offset = m_offset] { return QDateTime::currentDateTime().addMSecs(*offset); };
    }

    void advance(qint64 ms) { *m_offset += ms; }

    // The program's router with its session guard on this clock. setupLocator keeps a router registered
    // before it (LocatorStores::registerFirst).
    void registerRouter(core::ServiceLocator &locator)
    {
        locator.registerLazySingleton<core::AppRouter>([this, &locator] {
            // In the order the program's registration looks them up.
            core::ITokenManager *tokens = locator.tryGet<core::ITokenManager>();
            core::UserPreferences *preferences = locator.tryGet<core::UserPreferences>();
            auto guard = std::make_unique<core::RouteGuard>(tokens, preferences, clock());
            m_guard = guard.get();
            return std::make_unique<core::AppRouter>(std::move(guard),
                                                     std::make_unique<core::AdminRouteGuard>(preferences));
        });
    }

    // Past the guard's interval, once its flag of a navigation under way (a real timer of its own) is down.
    [[nodiscard]] bool letTheGuardRest()
    {
        advance(core::RouteGuard::kMinIntervalMs);
        return porlu::test::waitFor([this] { return !m_guard || !m_guard->isNavigating(); });
    }

    // Past the window in which a route that comes back two navigations later is a loop.
    [[nodiscard]] bool passTheLoopWindow()
    {
        advance(core::RouteGuard::kLoopWindowMs + 1);
        return letTheGuardRest();
    }

private:
    std::shared_ptr<qint64> m_offset = std::make_shared<qint64>(0);
    QPointer<core::RouteGuard> m_guard;
};

} // namespace porlu::test
