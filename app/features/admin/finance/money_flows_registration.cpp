/*
 * Connects the three money-flow pages to the console's tabs and the withdrawal page also to a
 * route of its own. Each registration stores a factory holding its own copy of `api`, so nothing
 * is built or fetched here; the endpoint object is asked for when a page is created.
 */
#include "features/admin/finance/money_flows_registration.h"

#include "features/admin/finance/recharge_management_page.h"
#include "features/admin/finance/transaction_management_page.h"
#include "features/admin/finance/withdraw_management_page.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/routes.h"

namespace porlu::features::admin {

void registerMoneyFlowsTabs(std::function<const api::DefaultApi &()> api, core::PageRegistry &pages,
                            AdminTabRegistry &tabs)
{
    // The tab context carries a user id to start with and two callbacks, which are handed to the
    // page; the other two tabs ignore their context.
    tabs.registerTab(AdminNavType::transactions, [api](const AdminTabContext &context, QWidget *parent) {
        return new TransactionManagementPage(api(),
                                             TransactionHandOver{
                                                 .userId = context.initialUserId,
                                                 .onUserIdConsumed = context.onUserIdConsumed,
                                                 .onBackToUsers = context.onBackToUsers,
                                             },
                                             parent);
    });
    // No page state is passed, here or for the route below, so the page's constructor default
    // decides which one is used.
    tabs.registerTab(AdminNavType::withdraws, [api](const AdminTabContext &, QWidget *parent) {
        return new WithdrawManagementPage(api(), parent);
    });
    tabs.registerTab(AdminNavType::recharges, [api](const AdminTabContext &, QWidget *parent) {
        return new RechargeManagementPage(api(), parent);
    });
    // Outside the console nobody watches the shared list state, so the page reads one of its own.
    AdminRoutes::registerPage<core::WithdrawManagementRoute>(
        pages,
        [api](core::AppRouter &, QWidget *parent) -> QWidget * { return new WithdrawManagementPage(api(), parent); });
}

} // namespace porlu::features::admin
