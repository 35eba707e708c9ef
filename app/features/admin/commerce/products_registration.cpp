/*
 * Hooks the product pages into the admin console: a tab and a route that build the same management
 * page, and a route that builds the reports page. Registering stores factories and builds nothing;
 * the services function is called when a factory runs, so the program can finish setting itself up
 * in between.
 */
#include "features/admin/commerce/products_registration.h"

#include "features/admin/commerce/admin_product_management_page.h"
#include "features/admin/commerce/admin_reports_page.h"
#include "features/admin/commerce/ai_draft_dialog.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/app_router.h"
#include "core/router/routes.h"

namespace porlu::features::admin {

using namespace core;

namespace {

// A parent owns the page, as Qt does with child widgets; with a null parent the caller does.
// productViews and draftGenerator are passed on as they come, null included.
QWidget *makeAdminProductPage(const CommerceProductServices &services, AppRouter &router, QWidget *parent)
{
    return new AdminProductManagementPage(
        AdminProductPageServices{
            .adminApi = services.adminProducts,
            .productsApi = services.products,
            .router = router,
            .productViews = services.productViews,
            .draftGenerator = services.draftGenerator,
            .clock = {},
        },
        parent);
}

} // namespace

void registerCommerceProductTabs(std::function<CommerceProductServices()> services, PageRegistry &pages,
                                 AdminTabRegistry &tabs)
{
    // Each factory holds its own copy of the function, so the caller's may go once this returns.
    // An empty function shows up late, as std::bad_function_call when a page is built.
    tabs.registerTab(AdminNavType::products, [services](const AdminTabContext &context, QWidget *parent) {
        return makeAdminProductPage(services(), context.router, parent);
    });
    AdminRoutes::registerPage<AdminProductManagementRoute>(pages,
                                                           [services](AppRouter &router, QWidget *parent) -> QWidget * {
                                                               return makeAdminProductPage(services(), router, parent);
                                                           });
    AdminRoutes::registerPage<AdminReportsRoute>(pages, [services](AppRouter &router, QWidget *parent) -> QWidget * {
        return new AdminReportsPage(services().reports, router, parent);
    });
}

} // namespace porlu::features::admin
