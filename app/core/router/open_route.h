#pragma once

#include "core/router/page_route_info.h"

#include <QString>

namespace porlu::core {

class AppRouter;

// Opens a route from a page's action, nobody awaiting it: pushes it, waits until it is popped, and reports
// a failure of the navigation (no table entry, an argument the path cannot give) once, under `context`
// ("open <route name>" when empty). A guard that refuses has already acted on it (sent the user to sign
// in, dropped a double click): that is not a failure, and the stack stays as it was. A guard that fails is
// reported by the router itself, so not a second time here.
//
//     openRoute(m_router, UserProductDetailRoute(productId), u"FavoritesPage.openProduct"_qs);
void openRoute(AppRouter &router, PageRouteInfo route, QString context = {});

// The same for a path ("/demands?view=open"), for links that carry a query the route object does not;
// the context defaults to "open <path>".
void openRoute(AppRouter &router, const QString &path, QString context = {});

} // namespace porlu::core
