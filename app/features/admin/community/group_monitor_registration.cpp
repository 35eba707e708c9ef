/*
 * Makes the group monitor reachable both as a console tab and as the page of a route. Both paths
 * build a new page under the given parent and call `services` at that moment, not at registration.
 */
#include "features/admin/community/group_monitor_registration.h"

#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/page_registry.h"
#include "core/router/routes.h"

namespace porlu::features::admin {

void registerGroupMonitorTabs(std::function<GroupMonitorServices()> services, core::PageRegistry &pages,
                              AdminTabRegistry &tabs)
{
    // Captured by value, so the factory is still there when the lambda runs after this function
    // has returned.
    tabs.registerTab(AdminNavType::tgGroupMonitor, [services](const AdminTabContext &, QWidget *parent) {
        return new TGGroupMonitorPage(services(), parent);
    });
    AdminRoutes::registerPage<core::TGGroupMonitorRoute>(pages,
                                                         [services](core::AppRouter &, QWidget *parent) -> QWidget * {
                                                             return new TGGroupMonitorPage(services(), parent);
                                                         });
}

} // namespace porlu::features::admin
