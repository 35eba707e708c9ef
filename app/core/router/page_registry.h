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

// The pages of the feature areas, by route name. A route whose page is not registered shows the
// not-found page.
class PageRegistry
{
public:
    static PageRegistry &instance();

    void registerPage(const QString &routeName, PageBuilder builder);
    bool hasPage(const QString &routeName) const;

    // Throws MissingRouteParameter when the route's arguments cannot be rebuilt.
    QWidget *build(const PageInfo &page, const RouteData &data, AppRouter &router, QWidget *parent) const;

private:
    QHash<QString, PageBuilder> m_builders;
};

} // namespace porlu::core
