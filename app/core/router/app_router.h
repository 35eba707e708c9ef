#pragma once

#include "core/async/completer.h"
#include "core/router/route_table.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

class QWidget;

namespace porlu::core {

class AppRouter;
class ITokenManager;
class UserPreferences;

// A route object or path that names no entry of the table.
class RouteNotFound : public std::runtime_error
{
public:
    explicit RouteNotFound(const QString &what)
        : std::runtime_error(QStringLiteral("No route entry for %1").arg(what).toStdString())
    {}
};

// A navigation waiting for a guard: the guard continues or refuses it exactly once; later calls are
// ignored.
class NavigationResolver
{
public:
    explicit NavigationResolver(RouteData route)
        : m_route(std::move(route))
    {}

    const RouteData &route() const { return m_route; }
    void next(bool proceed = true) { m_decision.complete(proceed); }
    bool isResolved() const { return m_decision.isCompleted(); }
    QCoro::Task<bool> decision() const { return m_decision.value(); }

private:
    RouteData m_route;
    Completer<bool> m_decision;
};

// A guard that the router asks before it shows a guarded route.
class AutoRouteGuard
{
public:
    virtual ~AutoRouteGuard() = default;
    virtual QCoro::Task<> onNavigation(std::shared_ptr<NavigationResolver> resolver, AppRouter &router) = 0;
};

// The program's one router: the route table, a stack of opened routes and the two guards. It knows no
// widgets; the router view shows the stack.
class AppRouter : public QObject
{
    Q_OBJECT

public:
    // Builds the page of a route-less stack entry; `entryId` is the entry's id, for setWillPop.
    using PageBuilder = std::function<QWidget *(AppRouter &router, quint64 entryId, QWidget *parent)>;

    struct StackEntry {
        quint64 id = 0;
        RouteData data;
        Completer<QVariant> result;
        std::function<QCoro::Task<bool>()> willPop; // the page's say on a pop; absent: it may pop
        PageBuilder page; // set on route-less entries only: the view builds this page instead of the route's
    };

    // What the program's guards read; either may be absent, and the guards then fall back.
    struct GuardServices {
        ITokenManager *tokens = nullptr;
        UserPreferences *preferences = nullptr;
    };

    // With the program's guards over these services.
    explicit AppRouter(GuardServices services, QObject *parent = nullptr);
    // With the given guards (either may be null: then that guard lets everything through).
    AppRouter(std::unique_ptr<AutoRouteGuard> routeGuard, std::unique_ptr<AutoRouteGuard> adminGuard,
              QObject *parent = nullptr);
    ~AppRouter() override;

    // The root navigator's key: a process-wide handle that always leads to the live root view.
    static QPointer<QObject> &globalNavigatorKey();

    const QList<RouteEntry> &routes() const { return routeTable(); }
    const QList<StackEntry> &stack() const { return m_stack; }
    // The top route's name; empty while nothing is shown.
    QString currentRouteName() const;
    QStringList stackNames() const;

    // Opens the initial route ("/login").
    QCoro::Task<bool> start();

    // Pushes a route; completes with the result the route is popped with (null when refused or popped
    // without one).
    QCoro::Task<QVariant> push(PageRouteInfo route);
    QCoro::Task<QVariant> pushPath(QString path);
    // Pushes the route class `Route` with its own record: a record of another route does not compile.
    template<RouteClassWithArgs Route>
    QCoro::Task<QVariant> push(typename Route::Args args)
    {
        return push(Route::of(std::move(args)));
    }
    template<PlainRouteClass Route>
    QCoro::Task<QVariant> push()
    {
        return push(Route());
    }
    // Pushes a page that has no route: no path, no guards, the builder makes its page. `name` stands for it in
    // stackNames() and currentRouteName(). Completes with the result it is popped with, like push.
    QCoro::Task<QVariant> pushPage(PageBuilder builder, QString name);
    // Replaces the top route; whoever pushed it gets `result`, as from a pop. Completes with whether the
    // navigation happened.
    QCoro::Task<bool> replace(PageRouteInfo route, QVariant result = {});
    QCoro::Task<bool> replacePath(QString path);
    // replacePath for a guard sending the user elsewhere.
    QCoro::Task<bool> redirectPath(QString path);
    // Replaces the whole stack with these routes, bottom first.
    QCoro::Task<bool> replaceAll(QList<PageRouteInfo> routes);

    bool canPop() const { return m_stack.size() > 1; }
    // Pops the top route without asking it.
    bool pop(QVariant result = {});
    // Asks the top route first; it may refuse.
    QCoro::Task<bool> maybePop(QVariant result = {});

    // The page of a stack entry registers its answer to pops.
    void setWillPop(quint64 entryId, std::function<QCoro::Task<bool>()> willPop);

    // Whether the user chose to browse without an account: a route that needs one then opens the sign-in
    // page over the pages instead of ending a session. A sign-in ends it.
    void setGuestBrowsing(bool guest) { m_guestBrowsing = guest; }
    bool isGuestBrowsing() const { return m_guestBrowsing; }

    // The route a signed-out user asked for when the sign-in page was put in front of it; the sign-in
    // takes it to open once it succeeds.
    void setSignInReturn(std::optional<PageRouteInfo> route) { m_signInReturn = std::move(route); }
    std::optional<PageRouteInfo> takeSignInReturn() { return std::exchange(m_signInReturn, std::nullopt); }
    // The routes below the sign-in page on top, bottom first, when it was opened over pages (a guest's
    // browsing): the sign-in returns to them. Sign-in pages and pages without a route are left out.
    QList<PageRouteInfo> routesBelowSignIn() const;

Q_SIGNALS:
    void stackChanged();

private:
    RouteData dataForRoute(const PageRouteInfo &route, const RouteEntry **entry) const;
    RouteData dataForPath(const QString &path, const RouteEntry **entry) const;
    QCoro::Task<bool> runGuards(RouteData data, RouteGuards guards);
    StackEntry makeEntry(RouteData data);
    QCoro::Task<QVariant> pushData(RouteData data, RouteGuards guards);
    QCoro::Task<bool> replaceData(RouteData data, RouteGuards guards, QVariant result = {});

    std::unique_ptr<AutoRouteGuard> m_routeGuard;
    std::unique_ptr<AutoRouteGuard> m_adminGuard;
    QList<StackEntry> m_stack;
    quint64 m_nextId = 1;
    std::optional<PageRouteInfo> m_signInReturn;
    bool m_guestBrowsing = false;
};

// Whether `router.push<Route>(args...)` compiles: only with the route's own record, or nothing for a route
// without one.
template<class Route, class... A>
concept canPush = requires(AppRouter &router, A &&...args)
{
    router.push<Route>(std::forward<A>(args)...);
};

} // namespace porlu::core
