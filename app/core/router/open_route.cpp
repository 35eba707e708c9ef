/*
 * Starts a push as a detached coroutine, from a route object or a path; the coroutine owns its
 * arguments and does nothing when the router is already gone.
 */
#include "core/router/open_route.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"

#include <QPointer>

namespace porlu::core {

namespace {

QCoro::Task<> pushAndAwait(QPointer<AppRouter> router, PageRouteInfo route)
{
    if (!router)
        co_return;
    co_await router->push(std::move(route));
}

QCoro::Task<> pushPathAndAwait(QPointer<AppRouter> router, QString path)
{
    if (!router)
        co_return;
    co_await router->pushPath(std::move(path));
}

} // namespace

void openRoute(AppRouter &router, PageRouteInfo route, QString context)
{
    // The default text is built before the route is moved below, since a moved-from route may no
    // longer hold its name.
    if (context.isEmpty())
        context = QStringLiteral("open ") + route.routeName();
    startDetached(pushAndAwait(QPointer<AppRouter>(&router), std::move(route)), std::move(context));
}

void openRoute(AppRouter &router, const QString &path, QString context)
{
    if (context.isEmpty())
        context = QStringLiteral("open ") + path;
    startDetached(pushPathAndAwait(QPointer<AppRouter>(&router), path), std::move(context));
}

} // namespace porlu::core
