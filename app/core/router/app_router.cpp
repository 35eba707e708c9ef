#include "core/router/app_router.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/admin_route_guard.h"
#include "core/router/route_guard.h"
#include "core/router/routes.h"

namespace porlu::core {

namespace {

QCoro::Task<> runGuard(AutoRouteGuard *guard, std::shared_ptr<NavigationResolver> resolver, AppRouter *router)
{
    const auto ran = co_await attempt(guard->onNavigation(resolver, *router));
    // A guard that fails or returns without a decision refuses, so no navigation is left hanging; a
    // failure is still reported.
    resolver->next(false);
    ran.rethrowIfFailed();
}

} // namespace

AppRouter::AppRouter(GuardServices services, QObject *parent)
    : AppRouter(std::make_unique<RouteGuard>(services.tokens, services.preferences),
                std::make_unique<AdminRouteGuard>(services.preferences), parent)
{}

AppRouter::AppRouter(std::unique_ptr<AutoRouteGuard> routeGuard, std::unique_ptr<AutoRouteGuard> adminGuard,
                     QObject *parent)
    : QObject(parent)
    , m_routeGuard(std::move(routeGuard))
    , m_adminGuard(std::move(adminGuard))
{}

AppRouter::~AppRouter()
{
    // Whoever still awaits a push learns that the route is gone.
    for (StackEntry &entry : m_stack)
        entry.result.complete(QVariant());
}

QPointer<QObject> &AppRouter::globalNavigatorKey()
{
    static QPointer<QObject> key;
    return key;
}

QString AppRouter::currentRouteName() const
{
    return m_stack.isEmpty() ? QString() : m_stack.last().data.name();
}

QStringList AppRouter::stackNames() const
{
    QStringList names;
    for (const StackEntry &entry : m_stack)
        names << entry.data.name();
    return names;
}

RouteData AppRouter::dataForRoute(const PageRouteInfo &route, const RouteEntry **entry) const
{
    *entry = entryForRoute(route.routeName());
    if (!*entry)
        throw RouteNotFound(route.routeName());
    RouteData data{route, pathForRoute(route), {}};
    for (const RouteEntry &child : (*entry)->children) {
        if (child.initial)
            data.children << PageRouteInfo(child.page->name);
    }
    return data;
}

RouteData AppRouter::dataForPath(const QString &path, const RouteEntry **entry) const
{
    std::optional<RouteMatch> match = resolvePath(path);
    if (!match)
        throw RouteNotFound(path);
    *entry = match->entry;
    return std::move(match->data);
}

QCoro::Task<bool> AppRouter::runGuards(RouteData data, RouteGuards guards)
{
    QList<AutoRouteGuard *> chain;
    if (guards != RouteGuards::None)
        chain << m_routeGuard.get();
    if (guards == RouteGuards::AccountAdmin)
        chain << m_adminGuard.get();
    QPointer<AppRouter> self(this);
    for (AutoRouteGuard *guard : chain) {
        if (!guard)
            continue;
        auto resolver = std::make_shared<NavigationResolver>(data);
        startDetached(runGuard(guard, resolver, this), u"route guard of "_qs + data.name());
        const bool proceed = co_await resolver->decision();
        if (!proceed || !self)
            co_return false;
    }
    co_return true;
}

AppRouter::StackEntry AppRouter::makeEntry(RouteData data)
{
    StackEntry entry;
    entry.id = m_nextId++;
    entry.data = std::move(data);
    return entry;
}

QCoro::Task<QVariant> AppRouter::pushData(RouteData data, RouteGuards guards)
{
    QPointer<AppRouter> self(this);
    if (!co_await runGuards(data, guards) || !self)
        co_return QVariant();
    StackEntry entry = makeEntry(std::move(data));
    Completer<QVariant> result = entry.result;
    m_stack.append(std::move(entry));
    Q_EMIT stackChanged();
    const QVariant popped = co_await result.value();
    co_return popped;
}

QCoro::Task<bool> AppRouter::replaceData(RouteData data, RouteGuards guards, QVariant result)
{
    QPointer<AppRouter> self(this);
    if (!co_await runGuards(data, guards) || !self)
        co_return false;
    if (!m_stack.isEmpty()) {
        StackEntry top = m_stack.takeLast();
        top.result.complete(std::move(result));
    }
    m_stack.append(makeEntry(std::move(data)));
    Q_EMIT stackChanged();
    co_return true;
}

QCoro::Task<bool> AppRouter::start()
{
    const bool shown = co_await replacePath(u"/"_qs);
    co_return shown;
}

QCoro::Task<QVariant> AppRouter::push(PageRouteInfo route)
{
    const RouteEntry *entry = nullptr;
    RouteData data = dataForRoute(route, &entry);
    const QVariant result = co_await pushData(std::move(data), entry->guards);
    co_return result;
}

QCoro::Task<QVariant> AppRouter::pushPage(PageBuilder builder, QString name)
{
    StackEntry entry = makeEntry(RouteData{PageRouteInfo(std::move(name)), QString(), {}});
    entry.page = std::move(builder);
    Completer<QVariant> result = entry.result;
    m_stack.append(std::move(entry));
    Q_EMIT stackChanged();
    const QVariant popped = co_await result.value();
    co_return popped;
}

QCoro::Task<QVariant> AppRouter::pushPath(QString path)
{
    const RouteEntry *entry = nullptr;
    RouteData data = dataForPath(path, &entry);
    const QVariant result = co_await pushData(std::move(data), entry->guards);
    co_return result;
}

QCoro::Task<bool> AppRouter::replace(PageRouteInfo route, QVariant result)
{
    const RouteEntry *entry = nullptr;
    RouteData data = dataForRoute(route, &entry);
    const bool done = co_await replaceData(std::move(data), entry->guards, std::move(result));
    co_return done;
}

QCoro::Task<bool> AppRouter::replacePath(QString path)
{
    const RouteEntry *entry = nullptr;
    RouteData data = dataForPath(path, &entry);
    const bool done = co_await replaceData(std::move(data), entry->guards);
    co_return done;
}

QCoro::Task<bool> AppRouter::redirectPath(QString path)
{
    const RouteEntry *entry = nullptr;
    RouteData data = dataForPath(path, &entry);
    data.guardRedirect = true;
    const bool done = co_await replaceData(std::move(data), entry->guards);
    co_return done;
}

QCoro::Task<bool> AppRouter::replaceAll(QList<PageRouteInfo> routes)
{
    QList<std::pair<RouteData, RouteGuards>> resolved;
    for (const PageRouteInfo &route : routes) {
        const RouteEntry *entry = nullptr;
        RouteData data = dataForRoute(route, &entry);
        resolved.append({std::move(data), entry->guards});
    }
    QPointer<AppRouter> self(this);
    for (const auto &item : resolved) {
        if (!co_await runGuards(item.first, item.second) || !self)
            co_return false;
    }
    const QList<StackEntry> old = std::exchange(m_stack, {});
    for (const auto &item : resolved)
        m_stack.append(makeEntry(item.first));
    for (const StackEntry &entry : old) {
        Completer<QVariant> result = entry.result;
        result.complete(QVariant());
    }
    Q_EMIT stackChanged();
    co_return true;
}

QList<PageRouteInfo> AppRouter::routesBelowSignIn() const
{
    QList<PageRouteInfo> below;
    if (m_stack.size() < 2 || m_stack.last().data.name() != LoginRoute::name)
        return below;
    for (int i = 0; i + 1 < m_stack.size(); ++i) {
        const StackEntry &entry = m_stack.at(i);
        if (entry.page || entry.data.name() == LoginRoute::name)
            continue;
        below.append(entry.data.route);
    }
    return below;
}

bool AppRouter::pop(QVariant result)
{
    if (!canPop())
        return false;
    StackEntry top = m_stack.takeLast();
    Q_EMIT stackChanged();
    top.result.complete(std::move(result));
    return true;
}

QCoro::Task<bool> AppRouter::maybePop(QVariant result)
{
    if (!canPop())
        co_return false;
    const quint64 topId = m_stack.last().id;
    if (const auto willPop = m_stack.last().willPop) {
        QPointer<AppRouter> self(this);
        const bool allowed = co_await willPop();
        if (!self || !allowed)
            co_return false;
    }
    // The stack may have moved on while the page was asked.
    if (m_stack.isEmpty() || m_stack.last().id != topId)
        co_return false;
    co_return pop(std::move(result));
}

void AppRouter::setWillPop(quint64 entryId, std::function<QCoro::Task<bool>()> willPop)
{
    for (StackEntry &entry : m_stack) {
        if (entry.id == entryId)
            entry.willPop = std::move(willPop);
    }
}

} // namespace porlu::core
