#pragma once

#include "core/router/page_route_info.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace porlu::core {

class AppRouter;

// Builds the page of an opened route. `args` is the route's arguments record (given or rebuilt from the
// path), null for routes without one.
using PageBuilder = std::function<QWidget *(const RouteData &data, const std::shared_ptr<const RouteArgs> &args,
                                            AppRouter &router, QWidget *parent)>;

// The pages of the feature areas, by route class, so a page cannot be registered under a name that no
// route has. A route whose page is not registered shows the not-found page.
//
//     pages.registerPage<LoginRoute>([&services](const RouteData &, const auto &, AppRouter &router, QWidget *parent) {
//         return new LoginPage(services, router, parent);
//     });
class PageRegistry
{
public:
    static PageRegistry &instance();

    template<class Route>
    void registerPage(PageBuilder builder)
    {
        registerByName(Route::name.toString(), std::move(builder));
    }
    template<class Route>
    bool hasPage() const
    {
        return hasPageNamed(Route::name.toString());
    }

    // Throws MissingRouteParameter when the route's arguments cannot be rebuilt.
    QWidget *build(const PageInfo &page, const RouteData &data, AppRouter &router, QWidget *parent) const;

private:
    void registerByName(const QString &routeName, PageBuilder builder);
    bool hasPageNamed(const QString &routeName) const;

    QHash<QString, PageBuilder> m_builders;
};

} // namespace porlu::core
