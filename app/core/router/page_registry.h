#pragma once

#include "core/router/route_class.h"

#include <QHash>
#include <QString>

#include <functional>
#include <stdexcept>
#include <type_traits>

class QWidget;

namespace porlu::core {

class AppRouter;

namespace page_builder {

template<class Builder, class Route>
constexpr bool takesRecordAlone()
{
    if constexpr (RouteClassWithArgs<Route>)
        return std::is_invocable_r_v<QWidget *, Builder &, const typename Route::Args &, AppRouter &, QWidget *>;
    else
        return std::is_invocable_r_v<QWidget *, Builder &, AppRouter &, QWidget *>;
}

template<class Builder, class Route>
constexpr bool takesRecordAndData()
{
    if constexpr (RouteClassWithArgs<Route>)
        return std::is_invocable_r_v<QWidget *, Builder &, const typename Route::Args &, const RouteData &, AppRouter &,
                                     QWidget *>;
    else
        return std::is_invocable_r_v<QWidget *, Builder &, const RouteData &, AppRouter &, QWidget *>;
}

} // namespace page_builder

// A builder that takes the route's own record, typed: (const Route::Args &, AppRouter &, QWidget *), or with the
// route data after the record when the page reads it too. A route without a record: (AppRouter &, QWidget *) or
// (const RouteData &, AppRouter &, QWidget *).
template<class Builder, class Route>
concept TypedPageBuilderAlone = RouteClass<Route> && page_builder::takesRecordAlone<Builder, Route>();

template<class Builder, class Route>
concept TypedPageBuilderWithData = RouteClass<Route> && page_builder::takesRecordAndData<Builder, Route>();

template<class Builder, class Route>
concept TypedPageBuilder = TypedPageBuilderAlone<Builder, Route> || TypedPageBuilderWithData<Builder, Route>;

// What registerPage<Route> accepts: a builder typed by the route's own record, nothing else.
template<class Builder, class Route>
concept PageBuilderFor = TypedPageBuilder<Builder, Route>;

// The pages of the feature areas, by route class, so a page cannot be registered under a name that no
// route has. A route whose page is not registered shows the not-found page.
//
//     pages.registerPage<UserOrderDetailRoute>(
//         [&locator](const UserOrderDetailRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
//             return new UserOrderDetailPage(router, services(locator), args.orderId, parent);
//         });
//
// A builder that names another route's record does not compile.
class PageRegistry
{
public:
    static PageRegistry &instance();

    template<class Route, class Builder>
    requires PageBuilderFor<Builder, Route>
    void registerPage(Builder builder) { registerByName(Route::name.toString(), typed<Route>(std::move(builder))); }
    template<class Route>
    bool hasPage() const
    {
        return hasPageNamed(Route::name.toString());
    }

    // Throws MissingRouteParameter when the route's arguments cannot be rebuilt.
    QWidget *build(const PageInfo &page, const RouteData &data, AppRouter &router, QWidget *parent) const;

private:
    // What the registry keeps of a builder, whatever its route: `args` is the record the route's page
    // descriptor gave or rebuilt, null for a route without one.
    using ErasedBuilder = std::function<QWidget *(const RouteData &data, const std::shared_ptr<const RouteArgs> &args,
                                                  AppRouter &router, QWidget *parent)>;

    // The record is the route's own, since the page descriptor of the route class rebuilds exactly that type.
    template<class Route, class Builder>
    static ErasedBuilder typed(Builder builder)
    {
        return [builder = std::move(builder)](const RouteData &data, const std::shared_ptr<const RouteArgs> &args,
                                              AppRouter &router, QWidget *parent) mutable -> QWidget * {
            if constexpr (RouteClassWithArgs<Route>) {
                const auto *record = dynamic_cast<const typename Route::Args *>(args.get());
                if (!record)
                    throw std::logic_error(
                        (data.name() + QStringLiteral(" came without its arguments record")).toStdString());
                if constexpr (TypedPageBuilderAlone<Builder, Route>)
                    return builder(*record, router, parent);
                else
                    return builder(*record, data, router, parent);
            } else {
                if constexpr (TypedPageBuilderAlone<Builder, Route>)
                    return builder(router, parent);
                else
                    return builder(data, router, parent);
            }
        };
    }

    void registerByName(const QString &routeName, ErasedBuilder builder);
    bool hasPageNamed(const QString &routeName) const;

    QHash<QString, ErasedBuilder> m_builders;
};

} // namespace porlu::core
