/*
 * Registers factories that build the two betting management pages, as tabs and, for the markets
 * page, also as a routed page. Each factory keeps its own copy of the services callback and calls
 * it when it builds a page, so the API references are fetched at that moment. The callback must
 * therefore stay callable after registration returns.
 */
#include "features/admin/games/markets_registration.h"

#include "features/admin/games/betting_markets_management_page.h"
#include "features/admin/games/betting_records_management_page.h"

#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/routes.h"

namespace porlu::features::admin {

void registerMarketsTabs(std::function<MarketsTabServices()> services, core::PageRegistry &pages,
                         AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::bettingMarkets, [services](const AdminTabContext &, QWidget *parent) {
        return new BettingMarketsManagementPage(services().markets, parent);
    });
    tabs.registerTab(AdminNavType::bettingRecords, [services](const AdminTabContext &, QWidget *parent) {
        return new BettingRecordsManagementPage(services().bets, parent);
    });
    AdminRoutes::registerPage<core::BettingMarketsManagementRoute>(
        pages, [services](core::AppRouter &, QWidget *parent) -> QWidget * {
            return new BettingMarketsManagementPage(services().markets, parent);
        });
}

} // namespace porlu::features::admin
