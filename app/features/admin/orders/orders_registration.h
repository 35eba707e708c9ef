#pragma once

#include "features/admin/orders/customer_issue_management_page.h"
#include "features/admin/orders/dispute_management_page.h"
#include "features/admin/orders/order_management_page.h"

#include <functional>

namespace porlu::core {
class PageRegistry;
}

namespace porlu::features::admin {

class AdminTabRegistry;

// What the order pages are built from; each getter is called when a page is built.
struct OrdersRegistrationServices {
    std::function<AdminOrdersServices()> orders;
    std::function<AdminDisputesServices()> disputes;
    std::function<AdminCustomerIssuesServices()> customerIssues;
};

// The orders, disputes and customer issues tabs, on the console's shared list state, and their pages of their own
// routes, each with a list state of its own.
void registerOrdersTabs(const OrdersRegistrationServices &services, core::PageRegistry &pages, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
