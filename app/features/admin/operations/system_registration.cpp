/*
 * Ties three admin tabs to the functions that build their pages, two of which fetch their API
 * through services at the moment a page is built.
 */
#include "features/admin/operations/system_registration.h"

#include "features/admin/operations/maintenance_control_page.h"
#include "features/admin/operations/scheduler_management_page.h"
#include "features/admin/operations/system_config_page.h"

#include "features/admin/shell/admin_tab_registry.h"

namespace porlu::features::admin {

void registerSystemTabs(std::function<SystemTabServices()> services, AdminTabRegistry &tabs)
{
    // services is copied into the builder, which can then run after this function has returned and
    // its parameter is gone.
    tabs.registerTab(AdminNavType::scheduler, [services](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new SchedulerManagementPage(services().scheduler, parent);
    });
    tabs.registerTab(AdminNavType::maintenanceControl,
                     [services](const AdminTabContext &, QWidget *parent) -> QWidget * {
                         return new MaintenanceControlPage(services().systemConfig, parent);
                     });
    tabs.registerTab(AdminNavType::systemConfig, [](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new SystemConfigPage(parent);
    });
}

} // namespace porlu::features::admin
