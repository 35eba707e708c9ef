#include "features/admin/orders/orders_registration.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/orders/customer_issue_management_page.h"
#include "features/admin/orders/dispute_management_page.h"
#include "features/admin/orders/order_management_page.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/data/repositories/customer_issue_repository.h"
#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"

#include "porlu/api/api/admin_disputes_api.h"
#include "porlu/api/api/admin_orders_api.h"
#include "porlu/api/api/default_api.h"

namespace porlu::features::admin {

using namespace core;

void registerOrdersTabs(ServiceLocator &locator, PageRegistry &pages, AdminTabRegistry &tabs)
{
    if (!locator.isRegistered<CustomerIssueRepository>()) {
        locator.registerLazySingleton<CustomerIssueRepository>(
            [&locator] { return CustomerIssueRepository::create(locator.get<api::DefaultApi>()); });
    }
    tabs.registerTab(AdminNavType::orders, [&locator](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new OrderManagementPage(AdminOrdersServices{locator.get<api::AdminOrdersApi>()}, parent);
    });
    tabs.registerTab(AdminNavType::disputes, [&locator](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new DisputeManagementPage(AdminDisputesServices{locator.get<api::AdminDisputesApi>()}, parent);
    });
    tabs.registerTab(AdminNavType::customerIssues, [&locator](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new CustomerIssueManagementPage(AdminCustomerIssuesServices{locator.get<CustomerIssueRepository>()},
                                               parent);
    });
    AdminRoutes::registerPage<OrderManagementRoute>(pages, [&locator](AppRouter &, QWidget *parent) -> QWidget * {
        return new OrderManagementPage(AdminOrdersServices{locator.get<api::AdminOrdersApi>()}, parent,
                                       std::make_shared<AdminPageState>());
    });
    AdminRoutes::registerPage<DisputeManagementRoute>(pages, [&locator](AppRouter &, QWidget *parent) -> QWidget * {
        return new DisputeManagementPage(AdminDisputesServices{locator.get<api::AdminDisputesApi>()}, parent,
                                         std::make_shared<AdminPageState>());
    });
    AdminRoutes::registerPage<CustomerIssueManagementRoute>(
        pages, [&locator](AppRouter &, QWidget *parent) -> QWidget * {
            return new CustomerIssueManagementPage(AdminCustomerIssuesServices{locator.get<CustomerIssueRepository>()},
                                                   parent, std::make_shared<AdminPageState>());
        });
}

} // namespace porlu::features::admin
