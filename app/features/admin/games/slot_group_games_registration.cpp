/*
 * Adds five game pages to the admin tab registry, each as a factory that runs when its tab's page
 * is built. A factory keeps a copy of one endpoint getter and calls it at that point, so
 * registering needs no endpoint object yet.
 */
#include "features/admin/games/slot_group_games_registration.h"

#include "features/admin/games/slot_paytable_management_page.h"
#include "features/admin/games/slot_revenue_page.h"
#include "features/admin/games/tg_activity_management_page.h"
#include "features/admin/games/tg_paytable_management_page.h"
#include "features/admin/games/tg_player_rounds_page.h"
#include "features/admin/shell/admin_tab_registry.h"

namespace porlu::features::admin {

void registerSlotGroupGamesTabs(SlotGroupGamesApis apis, AdminTabRegistry &tabs)
{
    // The getter is captured, not its result. The page built here keeps a reference to the
    // returned object, which must therefore outlive the page.
    tabs.registerTab(AdminNavType::slotPaytableConfig, [slot = apis.slot](const AdminTabContext &, QWidget *parent) {
        return new SlotPaytableManagementPage(slot(), parent);
    });
    tabs.registerTab(AdminNavType::slotRevenue, [slot = apis.slot](const AdminTabContext &, QWidget *parent) {
        return new SlotRevenuePage(SlotRevenueServices{.slot = slot()}, parent);
    });
    tabs.registerTab(AdminNavType::tgActivity, [tg = apis.tg](const AdminTabContext &, QWidget *parent) {
        return new TGActivityManagementPage(tg(), parent);
    });
    tabs.registerTab(AdminNavType::tgPaytable, [tg = apis.tg](const AdminTabContext &, QWidget *parent) {
        return new TGPaytableManagementPage(tg(), parent);
    });
    tabs.registerTab(AdminNavType::tgPlayerRounds, [tg = apis.tg](const AdminTabContext &, QWidget *parent) {
        return new TGPlayerRoundsPage(tg(), parent);
    });
}

} // namespace porlu::features::admin
