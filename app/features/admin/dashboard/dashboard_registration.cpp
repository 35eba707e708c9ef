/*
 * Adds two pages to the admin tab registry as factories, so each page is constructed only when its
 * factory is called.
 */
#include "features/admin/dashboard/dashboard_registration.h"

#include "features/admin/dashboard/registration_traffic_analysis_page.h"
#include "features/admin/dashboard/statistics_page.h"
#include "features/admin/shell/admin_tab_registry.h"

namespace porlu::features::admin {

void registerDashboardTabs(AdminTabRegistry &tabs, std::function<api::AdminTrafficApi &()> traffic)
{
    // The factory keeps its own copy of `traffic`, so it stays usable after this function returns;
    // the endpoint is looked up per page.
    tabs.registerTab(AdminNavType::statistics, [traffic](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new StatisticsPage(StatisticsPageServices{.traffic = traffic()}, parent);
    });
    tabs.registerTab(
        AdminNavType::registrationTrafficAnalysis, [traffic](const AdminTabContext &, QWidget *parent) -> QWidget * {
            return new RegistrationTrafficAnalysisPage(RegistrationTrafficServices{.traffic = traffic()}, parent);
        });
}

} // namespace porlu::features::admin
