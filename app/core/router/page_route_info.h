#pragma once

#include "core/router/route_args.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <stdexcept>
#include <string>

namespace porlu::core {

// A route object: the route's name, its arguments record (or none), and the path and query parameters
// its path shows. Route classes derive from it; copies are cheap and share the record.
class PageRouteInfo
{
public:
    explicit PageRouteInfo(QString name = {}, std::shared_ptr<const RouteArgs> args = {}, QVariantMap pathParams = {},
                           QVariantMap queryParams = {})
        : m_name(std::move(name))
        , m_args(std::move(args))
        , m_pathParams(std::move(pathParams))
        , m_queryParams(std::move(queryParams))
    {}

    const QString &routeName() const { return m_name; }
    const std::shared_ptr<const RouteArgs> &args() const { return m_args; }
    const QVariantMap &pathParams() const { return m_pathParams; }
    const QVariantMap &queryParams() const { return m_queryParams; }
    QString fragment() const { return {}; }

    template<class A>
    const A *argsAs() const
    {
        return dynamic_cast<const A *>(m_args.get());
    }

private:
    QString m_name;
    std::shared_ptr<const RouteArgs> m_args;
    QVariantMap m_pathParams;
    QVariantMap m_queryParams;
};

// What the router knows of an opened route when it builds the page: the route object (arguments only
// when opened by object), the matched path, and the child entries the path resolved to beneath it.
struct RouteData {
    PageRouteInfo route;
    QString path;
    QList<PageRouteInfo> children;
    // Set on the redirects the guards issue themselves; the session guard's double-click filter leaves
    // those alone.
    bool guardRedirect = false;

    const QString &name() const { return route.routeName(); }
};

// A route opened by path whose required argument cannot be rebuilt.
class MissingRouteParameter : public std::runtime_error
{
public:
    MissingRouteParameter(const QString &route, const QString &parameter)
        : std::runtime_error(
            QStringLiteral("Missing required parameter '%1' of route %2").arg(parameter, route).toStdString())
    {}
};

// Which guards run before a route's page opens, in this order.
enum class RouteGuards {
    None,
    Account,
    AccountAdmin
};

// The static page descriptor of a route class: its name, how its arguments are taken or rebuilt from a
// path, and whether its page is loaded on first use.
struct PageInfo {
    QString name;
    // Null for routes without arguments. Throws MissingRouteParameter where the record cannot be rebuilt.
    std::shared_ptr<const RouteArgs> (*argsFor)(const RouteData &data) = nullptr;
    bool deferred = false;
};

} // namespace porlu::core
