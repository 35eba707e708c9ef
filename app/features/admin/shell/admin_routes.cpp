#include "features/admin/shell/admin_routes.h"

namespace porlu::features::admin {

namespace {

QStringList &registeredAdminRoutes()
{
    static QStringList names;
    return names;
}

} // namespace

const QStringList &AdminRoutes::names()
{
    return registeredAdminRoutes();
}

void AdminRoutes::remember(const QString &routeName)
{
    if (!registeredAdminRoutes().contains(routeName))
        registeredAdminRoutes().append(routeName);
}

} // namespace porlu::features::admin
