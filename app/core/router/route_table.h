#pragma once

#include "core/router/route_class.h"

#include <QList>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace porlu::core {

// One entry of the route table: a route, or a redirect of a whole path.
struct RouteEntry {
    QString path; // "/orders/:orderId", "*", or a child's relative path
    const PageInfo *page = nullptr;
    QString redirectTo; // set on redirects only
    RouteGuards guards = RouteGuards::None;
    bool initial = false; // answers for the empty path of its list
    QList<RouteEntry> children;

    bool isRedirect() const { return !redirectTo.isEmpty(); }
};

// The table entry a route class states itself (its `path` and `guards`), so the entry cannot disagree with
// the class. `initial` answers for the empty path of its list; `children` are entries beneath it.
template<RouteClassWithEntry Route>
RouteEntry routeEntry(bool initial = false, QList<RouteEntry> children = {})
{
    RouteEntry entry;
    entry.path = Route::path.toString();
    entry.page = &Route::page();
    entry.guards = Route::guards;
    entry.initial = initial;
    entry.children = std::move(children);
    return entry;
}

// A second entry of a route class under another path, with the class's guards: the seller shell's "home"
// child is the shell itself.
template<RouteClassWithEntry Route>
RouteEntry routeEntryAt(QStringView path, bool initial = false)
{
    RouteEntry entry = routeEntry<Route>(initial);
    entry.path = path.toString();
    return entry;
}

// The program's navigation map, in match order; built once.
const QList<RouteEntry> &routeTable();

// A path resolved against the table: the top-level entry and the route object it opens (path and query
// parameters filled, no arguments), plus the child routes beneath it.
struct RouteMatch {
    const RouteEntry *entry = nullptr;
    RouteData data;
};

// Resolves a path with an optional query ("/chats?x=1") against `table`. Redirects are followed (their
// query kept); returns nothing when no entry covers the path and nothing catches it.
std::optional<RouteMatch> resolvePath(const QString &pathWithQuery, const QList<RouteEntry> &table = routeTable());

// The top-level entry of a route name, and the path a route object shows (its parameters filled in).
const RouteEntry *entryForRoute(const QString &routeName, const QList<RouteEntry> &table = routeTable());
QString pathForRoute(const PageRouteInfo &route, const QList<RouteEntry> &table = routeTable());

} // namespace porlu::core
