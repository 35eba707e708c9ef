/*
 * Registers three admin pages twice each, as tabs in the AdminTabRegistry and as routed pages in
 * the PageRegistry. No page is built here: the lambdas do that when called, fetching the services
 * through their getter and returning a new page under the given parent. The two forms differ in
 * list state, as a tab passes none and a routed page gets its own.
 */
#include "features/admin/orders/orders_registration.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/page_registry.h"
#include "core/router/routes.h"

namespace porlu::features::admin {

void registerOrdersTabs(const OrdersRegistrationServices &services, core::PageRegistry &pages, AdminTabRegistry &tabs)
{
    // The getter is copied into the lambda, so `services` may be gone when a tab is built; an
    // empty getter throws std::bad_function_call only then.
    tabs.registerTab(AdminNavType::orders, [orders = services.orders](const AdminTabContext &, QWidget *parent) {
        return new OrderManagementPage(orders(), parent);
    });
    tabs.registerTab(AdminNavType::disputes, [disputes = services.disputes](const AdminTabContext &, QWidget *parent) {
        return new DisputeManagementPage(disputes(), parent);
    });
    tabs.registerTab(AdminNavType::customerIssues,
                     [issues = services.customerIssues](const AdminTabContext &, QWidget *parent) {
                         return new CustomerIssueManagementPage(issues(), parent);
                     });
    AdminRoutes::registerPage<core::OrderManagementRoute>(
        pages, [orders = services.orders](core::AppRouter &, QWidget *parent) -> QWidget * {
            // make_shared runs on each call, so two pages built for this route don't share a list
            // state.
            return new OrderManagementPage(orders(), parent, std::make_shared<AdminPageState>());
        });
    AdminRoutes::registerPage<core::DisputeManagementRoute>(
        pages, [disputes = services.disputes](core::AppRouter &, QWidget *parent) -> QWidget * {
            return new DisputeManagementPage(disputes(), parent, std::make_shared<AdminPageState>());
        });
    AdminRoutes::registerPage<core::CustomerIssueManagementRoute>(
        pages, [issues = services.customerIssues](core::AppRouter &, QWidget *parent) -> QWidget * {
            return new CustomerIssueManagementPage(issues(), parent, std::make_shared<AdminPageState>());
        });
}

} // namespace porlu::features::admin
