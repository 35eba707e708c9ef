#pragma once

// The two shapes of a route class, written once: a route without arguments, and a route that carries an
// arguments record. A route class names itself and says how its path shows the record and how a path
// opens it; the base builds the route object, its path and query parameters and its page descriptor.

#include "core/router/page_route_info.h"

#include <QVariant>
#include <QVariantMap>

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace porlu::core {

namespace route_params {

// Opened by path, the record is built with its defaults.
struct Defaults {};

// Opened by object only: no path carries `what`, so opening it by path fails.
struct GivenOnly {
    QStringView what;
};

// A field the path shows ("/products/:productId"); a path without it cannot open the route.
template<auto Member>
struct InPath {
    QStringView name;
};

// A field the path may show ("/games/:gameId"); without it the record keeps its default.
template<auto Member>
struct InPathOrDefault {
    QStringView name;
};

// An optional field the query shows ("?productId=7"), left out while unset.
template<auto Member>
struct InQuery {
    QStringView name;
};

// A required path parameter: a whole number, or any text.
qint64 integerFromPath(const RouteData &data, QStringView name);
QString textFromPath(const RouteData &data, QStringView name);

template<class Args, auto Member>
using FieldType = std::remove_cvref_t<decltype(std::declval<const Args &>().*Member)>;

template<class Args>
QVariantMap pathOf(const Defaults &, const Args &)
{
    return {};
}
template<class Args>
QVariantMap pathOf(const GivenOnly &, const Args &)
{
    return {};
}
template<class Args, auto Member>
QVariantMap pathOf(const InPath<Member> &param, const Args &record)
{
    return {{param.name.toString(), QVariant::fromValue(record.*Member)}};
}
template<class Args, auto Member>
QVariantMap pathOf(const InPathOrDefault<Member> &param, const Args &record)
{
    return {{param.name.toString(), QVariant::fromValue(record.*Member)}};
}
template<class Args, auto Member>
QVariantMap pathOf(const InQuery<Member> &, const Args &)
{
    return {};
}

template<class Args, class Param>
QVariantMap queryOf(const Param &, const Args &)
{
    return {};
}
template<class Args, auto Member>
QVariantMap queryOf(const InQuery<Member> &param, const Args &record)
{
    QVariantMap query;
    if (const auto &value = record.*Member)
        query.insert(param.name.toString(), *value);
    return query;
}

template<class Args>
std::shared_ptr<const Args> rebuild(const Defaults &, const RouteData &)
{
    return std::make_shared<const Args>();
}
template<class Args>
std::shared_ptr<const Args> rebuild(const GivenOnly &param, const RouteData &data)
{
    throw MissingRouteParameter(data.name(), param.what.toString());
}
template<class Args, auto Member>
std::shared_ptr<const Args> rebuild(const InPath<Member> &param, const RouteData &data)
{
    if constexpr (std::is_same_v<FieldType<Args, Member>, qint64>)
        return std::make_shared<const Args>(integerFromPath(data, param.name));
    else
        return std::make_shared<const Args>(textFromPath(data, param.name));
}
template<class Args, auto Member>
std::shared_ptr<const Args> rebuild(const InPathOrDefault<Member> &param, const RouteData &data)
{
    const QVariant value = data.route.pathParams().value(param.name.toString());
    return value.isValid() ? std::make_shared<const Args>(value.toString()) : std::make_shared<const Args>();
}
template<class Args, auto Member>
std::shared_ptr<const Args> rebuild(const InQuery<Member> &param, const RouteData &data)
{
    const QVariant value = data.route.queryParams().value(param.name.toString());
    return std::make_shared<const Args>(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
}

} // namespace route_params

// A route without arguments. `Route` declares `name`, and `deferred = true` when its page loads on first use.
template<class Route>
class PlainRoute : public PageRouteInfo
{
public:
    static constexpr bool deferred = false;

    PlainRoute()
        : PageRouteInfo(Route::name.toString())
    {}

    static const PageInfo &page()
    {
        static const PageInfo info{Route::name.toString(), nullptr, Route::deferred};
        return info;
    }
};

// A route carrying the arguments record `A`. `Route` declares `name`, `params` (one of route_params: how the
// path shows the record and how a path opens the route), and `deferred = true` when its page loads on first
// use; its constructors build the record.
template<class Route, class A>
class RouteWithArgs : public PageRouteInfo
{
public:
    using Args = A;
    static constexpr bool deferred = false;

    static const PageInfo &page()
    {
        static const PageInfo info{Route::name.toString(), &argsFor, Route::deferred};
        return info;
    }

    // The route object opened with this record, for a caller that holds the record rather than its fields.
    static PageRouteInfo of(Args record) { return infoFor(std::make_shared<const Args>(std::move(record))); }

protected:
    explicit RouteWithArgs(Args record)
        : PageRouteInfo(infoFor(std::make_shared<const Args>(std::move(record))))
    {}

private:
    static PageRouteInfo infoFor(const std::shared_ptr<const Args> &record)
    {
        return PageRouteInfo(Route::name.toString(), record, route_params::pathOf(Route::params, *record),
                             route_params::queryOf(Route::params, *record));
    }

    // The record the route was opened with, else the one its path rebuilds.
    static std::shared_ptr<const RouteArgs> argsFor(const RouteData &data)
    {
        if (data.route.argsAs<Args>())
            return data.route.args();
        return route_params::rebuild<Args>(Route::params, data);
    }
};

namespace route_class {

template<class Route>
constexpr bool namesItself()
{
    if constexpr (requires {
                      Route::name;
                      Route::page();
                  }) {
        constexpr bool named = std::is_convertible_v<decltype(Route::name), QStringView>;
        return named && std::is_same_v<decltype(Route::page()), const PageInfo &>;
    } else {
        return false;
    }
}

template<class Route>
constexpr bool carriesRecord()
{
    if constexpr (requires { typename Route::Args; })
        return std::is_base_of_v<RouteArgs, typename Route::Args>;
    else
        return false;
}

template<class Route>
constexpr bool statesEntry()
{
    if constexpr (requires {
                      Route::path;
                      Route::guards;
                  }) {
        constexpr bool hasPath = std::is_convertible_v<decltype(Route::path), QStringView>;
        return hasPath && std::is_convertible_v<decltype(Route::guards), RouteGuards>;
    } else {
        return false;
    }
}

} // namespace route_class

// A route class of either shape.
template<class Route>
concept RouteClass = std::derived_from<Route, PageRouteInfo> && route_class::namesItself<Route>();

// A route class that carries an arguments record.
template<class Route>
concept RouteClassWithArgs = RouteClass<Route> && route_class::carriesRecord<Route>();

// A route class without one.
template<class Route>
concept PlainRouteClass = RouteClass<Route> && !RouteClassWithArgs<Route>;

// A route class that states its own table entry: its path and its guards.
template<class Route>
concept RouteClassWithEntry = RouteClass<Route> && route_class::statesEntry<Route>();

} // namespace porlu::core
