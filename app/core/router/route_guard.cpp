/*
 * Decides whether a navigation may go ahead and answers it through the resolver. A request for the
 * sign-in page takes a branch of its own, which sends a signed-in user to their home. Any other
 * route first needs a valid token, then passes the duplicate, interval and loop checks in that
 * order. The visit history, the navigating flag and the time of the last allowed navigation are
 * shared by these checks, so a request is judged by those before it. The work is made of
 * coroutines: the guard or the router can go away during a wait, and pointers are checked again
 * after it.
 */
#include "core/router/route_guard.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/error/unified_403_handler.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include <QPointer>
#include <QTimer>

namespace porlu::core {

namespace {

// A stored but empty token counts as no token, the same rule validateProtectedSession applies.
QCoro::Task<bool> hasStoredToken(UserPreferences &preferences)
{
    const std::optional<QString> token = co_await preferences.getToken();
    co_return token && !token->isEmpty();
}

// The QPointer is taken by value and so lives in the coroutine's own frame. Started detached, the
// task can outlast its caller and still see that the router is gone.
QCoro::Task<> pushLogin(QPointer<AppRouter> router)
{
    // With the sign-in page already on top, a push would stack a second one over it.
    if (router && router->currentRouteName() != LoginRoute::name)
        co_await router->push(LoginRoute());
}

QCoro::Task<> replaceWithLogin(QPointer<AppRouter> router)
{
    if (router)
        co_await router->redirectPath(u"/login"_qs);
}

} // namespace

// An empty clock falls back to the system time. The clock supplies the times that are compared;
// the QTimer delays in onNavigation run on real time whatever clock is passed.
RouteGuard::RouteGuard(ITokenManager *tokens, UserPreferences *preferences, Clock clock)
    : m_tokens(tokens)
    , m_preferences(preferences)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_log(LoggerConfig::getLogger(u"RouteGuard"_qs))
{}

QStringList RouteGuard::routeHistory() const
{
    QStringList names;
    for (const Visit &visit : m_history)
        names << visit.name;
    return names;
}

// The match ignores case, and the role wins over the stored page: role "seller" gives "/seller"
// whatever the default is, while role "USER" with default "deliveryer" gives "/delivery". Only the
// role opens "/admin"; a default of "ADMIN" ends at "/home".
QString RouteGuard::homePathFor(const QString &role, const std::optional<QString> &defaultHomePage)
{
    const QString upperRole = role.toUpper();
    if (upperRole == QLatin1String("ADMIN"))
        return u"/admin"_qs;
    if (upperRole == QLatin1String("SELLER"))
        return u"/seller"_qs;
    if (upperRole == QLatin1String("DELIVERYER"))
        return u"/delivery"_qs;
    const QString home = defaultHomePage.value_or(QString()).toUpper();
    if (home == QLatin1String("SELLER"))
        return u"/seller"_qs;
    if (home == QLatin1String("DELIVERYER"))
        return u"/delivery"_qs;
    return u"/home"_qs;
}

QCoro::Task<> RouteGuard::onNavigation(std::shared_ptr<NavigationResolver> resolver, AppRouter &router)
{
    const QString target = resolver->route().name();
    // Taken before any wait, so a slow token check does not make the request look later than it
    // was.
    const QDateTime arrival = m_clock();
    m_log.info(
        QStringLiteral("🛣️ [ROUTE_GUARD] Navigation request: targetRoute=%1, currentRoute=%2, isNavigating=%3, "
                       "routeHistoryLength=%4")
            .arg(target, router.currentRouteName(), m_navigating ? u"true"_qs : u"false"_qs)
            .arg(m_history.size()));

    // Sign-in requests return here and never enter m_history, so the loop check sees guarded
    // routes only.
    if (target == LoginRoute::name) {
        co_await handleLoginRoute(resolver, &router);
        co_return;
    }

    QPointer<RouteGuard> self(this);
    QPointer<AppRouter> routerAlive(&router);
    // The wait comes first in the condition, so both pointers are tested after it. On false the
    // validator has already answered the resolver, and answering again here would be a second
    // answer.
    if (!co_await validateProtectedSession(resolver, &router) || !self || !routerAlive)
        co_return;

    // A redirect sent by a guard follows closely on the request that caused it, so it skips the
    // two checks below. It is still recorded and can still close a loop.
    const bool guardRedirect = resolver->route().guardRedirect;
    if (m_navigating && !guardRedirect) {
        m_log.warning(u"Ignore duplicate navigation request: "_qs + target);
        resolver->next(false);
        co_return;
    }
    // The span runs from the moment the last navigation was allowed: allowed at 500 ms, an arrival
    // at 700 is refused (200 < 300) and one at 800 passes. An arrival at 400 that waited on its
    // token gives -100 and is refused too. Refused requests change neither the time nor the
    // history, so repeating them does not lengthen the wait.
    if (!guardRedirect && m_lastNavigation && m_lastNavigation->msecsTo(arrival) < kMinIntervalMs) {
        m_log.warning(u"導航過於頻繁，忽略請求: "_qs + target);
        resolver->next(false);
        co_return;
    }

    // The oldest visit makes room before the new one is added. kHistoryLimit must not drop below
    // kLoopLength, or closesLoop would never have enough visits to judge.
    if (m_history.size() >= kHistoryLimit)
        m_history.removeFirst();
    m_history.append(Visit{target, arrival});

    // The current request is already the last visit in the history, as closesLoop expects.
    if (closesLoop(arrival)) {
        const QStringList last = routeHistory().mid(m_history.size() - 3);
        m_log.warning(u"檢測到路由循環模式: "_qs + last.join(u" -> "_qs) + u" -> "_qs + target);
        m_log.severe(u"檢測到路由循環: "_qs + target);
        repairLoop(*resolver, router);
        co_return;
    }

    // The flag and the time are set before next(true), so a request raised while that answer is
    // being acted on already meets them.
    m_navigating = true;
    m_lastNavigation = m_clock();
    m_log.info(u"✅ [ROUTE_GUARD] Allowing navigation to "_qs + target);
    resolver->next(true);
    // The flag falls after 100 ms, but kMinIntervalMs goes on refusing ordinary requests until 300
    // ms. With this object as context, the timer does nothing once the guard is destroyed.
    QTimer::singleShot(kNavigatingMs, this, [this] { m_navigating = false; });
    QTimer::singleShot(200, this, [this, target, routerAlive] {
        if (routerAlive)
            m_log.info(u"🔍 [ROUTE_GUARD] Navigation result: "_qs + target + u" -> "_qs
                       + routerAlive->currentRouteName());
    });
}

// Returns whether the redirect went through, which handleLoginRoute uses to decide if the sign-in
// page shows. When the role cannot be read, the stored home page is not asked for either, and
// "USER" without a default leads to "/home".
QCoro::Task<bool> RouteGuard::sendHome(AppRouter *router, QString via)
{
    QString role = u"USER"_qs;
    std::optional<QString> defaultHome;
    if (m_preferences) {
        auto storedRole = co_await attempt(m_preferences->getCurrentUserRole());
        if (storedRole) {
            role = std::move(*storedRole);
            auto storedHome = co_await attempt(m_preferences->getDefaultHomePage());
            if (storedHome)
                defaultHome = std::move(*storedHome);
            else
                m_log.warning(u"⚠️ [ROUTE_GUARD] Failed to get user role: "_qs + storedHome.describeForLog());
        } else {
            m_log.warning(u"⚠️ [ROUTE_GUARD] Failed to get user role: "_qs + storedRole.describeForLog());
        }
    }
    const QString home = homePathFor(role, defaultHome);
    const auto sent = co_await attempt(router->redirectPath(home));
    if (!sent) {
        m_log.severe(u"❌ [ROUTE_GUARD] Navigation to /home failed (%1): "_qs.arg(via) + sent.describeForLog());
        co_return false;
    }
    co_return true;
}

QCoro::Task<> RouteGuard::handleLoginRoute(std::shared_ptr<NavigationResolver> resolver, AppRouter *router)
{
    // Starting from a successful false means that, with neither service present, the visitor
    // counts as signed out and not as a failed check.
    auto hasToken = Outcome<bool>::success(false);
    QString via;
    if (m_tokens) {
        via = u"TokenManager"_qs;
        hasToken = co_await attempt(m_tokens->hasToken());
    } else if (m_preferences) {
        via = u"UserPreferences"_qs;
        hasToken = co_await attempt(hasStoredToken(*m_preferences));
    }
    // When the check itself fails, the sign-in page opens, so the user still has a way in.
    if (!hasToken) {
        m_log.warning(u"⚠️ [ROUTE_GUARD] Error checking token: "_qs + hasToken.describeForLog());
        resolver->next(true);
        co_return;
    }
    if (*hasToken) {
        const bool sent = co_await sendHome(router, via);
        // A failed replacement lets the sign-in page show.
        resolver->next(!sent);
        co_return;
    }
    // A signed-out visitor starts afresh: routes seen before the sign-in page do not count towards
    // a loop afterwards.
    m_history.clear();
    resolver->next(true);
}

// On true the resolver is left unanswered for the caller; on false next(false) has already been
// called.
QCoro::Task<bool> RouteGuard::validateProtectedSession(std::shared_ptr<NavigationResolver> resolver, AppRouter *router)
{
    if (!m_tokens) {
        m_log.warning(u"TokenManager is not registered; allowing route guard fallback"_qs);
        co_return true;
    }
    const std::optional<QString> token = co_await m_tokens->getValidToken();
    if (token && !token->isEmpty())
        co_return true;

    const QString target = resolver->route().name();
    QPointer<AppRouter> routerAlive(router);
    // A guest (nothing stored, so no session to end) keeps what they were browsing: the sign-in page opens
    // over it and, once signed in, returns to it and to the route asked for.
    const auto stored = co_await attempt(m_tokens->hasToken());
    // This needs a successful answer that nothing is stored. If the check failed, or a token is
    // stored but not valid, the session is ended below instead.
    if (stored && !*stored && routerAlive && routerAlive->isGuestBrowsing() && !routerAlive->stack().isEmpty()) {
        m_log.info(u"Guest asked for "_qs + target + u"; opening the sign-in page over the current pages"_qs);
        routerAlive->setSignInReturn(resolver->route().route);
        // Detached, so the refusal below does not wait for the sign-in page's push to finish.
        startDetached(pushLogin(routerAlive), u"sign-in for a guest"_qs);
        resolver->next(false);
        co_return false;
    }
    m_log.warning(u"Protected route "_qs + target + u" has no valid token; redirecting to login"_qs);
    co_await Unified403Handler::handle403Error(nullptr, false);
    // The router may have gone during the waits above.
    if (routerAlive) {
        const auto shown = co_await attempt(routerAlive->replacePath(u"/login"_qs));
        if (!shown)
            m_log.warning(u"Fallback login navigation failed: "_qs + shown.describeForLog());
    }
    resolver->next(false);
    co_return false;
}

// Compares each of the last three visits with the one two places before it. With five visits i
// runs from 2 to 4: A, B, A, B, A at 0, 400, 800, 1200 and 1600 ms is a loop, while A, B, A, B, C
// fails at i = 4. A span of exactly 2000 ms still counts.
bool RouteGuard::closesLoop(const QDateTime &arrival) const
{
    const qsizetype size = m_history.size();
    if (size < kLoopLength || m_history.at(size - kLoopLength).at.msecsTo(arrival) > kLoopWindowMs)
        return false;
    for (qsizetype i = size - kLoopLength + 2; i < size; ++i) {
        if (m_history.at(i).name != m_history.at(i - 2).name)
            return false;
    }
    return true;
}

void RouteGuard::repairLoop(NavigationResolver &resolver, AppRouter &router)
{
    // Without this the old visits would stay, and the next step of the same cycle would be taken
    // for a loop again.
    m_history.clear();
    if (router.currentRouteName() != LoginRoute::name)
        startDetached(replaceWithLogin(QPointer<AppRouter>(&router)), u"route loop repair"_qs);
    resolver.next(false);
}

} // namespace porlu::core
