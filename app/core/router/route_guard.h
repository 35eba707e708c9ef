#pragma once

#include "core/router/app_router.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace porlu::core {

class ITokenManager;
class Logger;
class UserPreferences;

// The session guard: sends a signed-in user away from the sign-in page to their role home, requires a
// valid token for every other guarded route, drops navigations that follow an allowed one too quickly and
// breaks a cycle of routes that comes round a second time.
class RouteGuard
    : public QObject
    , public AutoRouteGuard
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kHistoryLimit = 10;
    static constexpr int kNavigatingMs = 100;
    static constexpr int kMinIntervalMs = 300;
    // A route coming back two steps later is how a person goes back from a detail to its list, however quickly.
    // The program's own loops go round again and again: the cycle closes a loop only when it has come round
    // twice (A, B, A, B, A or A, A, A, A, A) within this window.
    static constexpr int kLoopWindowMs = 2000;
    static constexpr int kLoopLength = 5;

    // Either service may be absent: without the token manager the stored token decides at the sign-in
    // page and guarded routes pass; without preferences the buyer's home is the role home.
    RouteGuard(ITokenManager *tokens, UserPreferences *preferences, Clock clock = {});

    QCoro::Task<> onNavigation(std::shared_ptr<NavigationResolver> resolver, AppRouter &router) override;

    QStringList routeHistory() const;
    bool isNavigating() const { return m_navigating; }

    // Role homes: the role first, then the stored default home page, else "/home".
    static QString homePathFor(const QString &role, const std::optional<QString> &defaultHomePage);

private:
    struct Visit {
        QString name;
        QDateTime at;
    };

    QCoro::Task<> handleLoginRoute(std::shared_ptr<NavigationResolver> resolver, AppRouter *router);
    QCoro::Task<bool> validateProtectedSession(std::shared_ptr<NavigationResolver> resolver, AppRouter *router);
    QCoro::Task<bool> sendHome(AppRouter *router, QString via);
    bool closesLoop(const QDateTime &arrival) const;
    void repairLoop(NavigationResolver &resolver, AppRouter &router);

    ITokenManager *m_tokens;
    UserPreferences *m_preferences;
    Clock m_clock;
    Logger &m_log;
    QList<Visit> m_history;
    bool m_navigating = false;
    std::optional<QDateTime> m_lastNavigation;
};

} // namespace porlu::core
