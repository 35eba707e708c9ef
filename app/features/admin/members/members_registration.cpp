#include "features/admin/members/members_registration.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/page_registry.h"
#include "core/router/routes.h"

namespace porlu::features::admin {

void registerMembersTabs(std::function<UserManagementServices()> services, core::PageRegistry &pages,
                         AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::users, [services](const AdminTabContext &context, QWidget *parent) {
        return new UserManagementPage(services(), context.openUserTransactions, parent);
    });
    // On its own route nobody takes the hand-over, so the transactions action does nothing there; the page
    // reads a list state of its own.
    AdminRoutes::registerPage<core::UserManagementRoute>(
        pages, [services](const core::UserManagementRouteArgs &, core::AppRouter &, QWidget *parent) -> QWidget * {
            return new UserManagementPage(services(), {}, parent, std::make_shared<AdminPageState>());
        });
}

} // namespace porlu::features::admin
