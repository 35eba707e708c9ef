#pragma once

#include "core/router/page_registry.h"

#include <QStringList>

namespace porlu::features::admin {

// Every route the console's registrations give a page, in one list: the guard test checks that each is an
// administrator route of the table and of the admin guard. Registrations go through here, never straight
// to the page registry.
class AdminRoutes
{
public:
    template<class Route, class Builder>
    requires core::PageBuilderFor<Builder, Route>
    static void registerPage(core::PageRegistry &pages, Builder builder)
    {
        remember(Route::name.toString());
        pages.template registerPage<Route>(std::move(builder));
    }

    static const QStringList &names();

private:
    static void remember(const QString &routeName);
};

} // namespace porlu::features::admin
