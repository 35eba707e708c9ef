/*
 * Registers two admin tabs and one routed page, each built by a factory that asks its services
 * function for services at the moment the screen is created. Registration itself builds no page,
 * so the services can be made ready later than this call.
 */
#include "features/admin/operations/files_registration.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/page_registry.h"
#include "core/router/routes.h"

namespace porlu::features::admin {

void registerFilesTabs(FilesTabServices services, core::PageRegistry &pages, AdminTabRegistry &tabs)
{
    const auto files = services.files;
    tabs.registerTab(AdminNavType::files, [files](const AdminTabContext &, QWidget *parent) {
        return new FileManagementPage(files(), parent);
    });
    AdminRoutes::registerPage<core::FileManagementRoute>(
        pages, [files](core::AppRouter &, QWidget *parent) -> QWidget * {
            // The routed page is given its own AdminPageState, while the tab above passes none and
            // takes the constructor's default.
            return new FileManagementPage(files(), parent, std::make_shared<AdminPageState>());
        });
    const auto versions = services.versions;
    tabs.registerTab(AdminNavType::appVersions, [versions](const AdminTabContext &, QWidget *parent) {
        return new AppVersionManagementPage(versions(), parent);
    });
}

} // namespace porlu::features::admin
