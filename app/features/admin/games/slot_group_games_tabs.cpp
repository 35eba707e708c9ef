/*
 * Registers one factory for the paytable tab; it copies the getter and calls it when the page is
 * built, not at registration time.
 */
#include "features/admin/games/slot_group_games_tabs.h"

#include "features/admin/games/slot_paytable_management_page.h"
#include "features/admin/shell/admin_tab_registry.h"

namespace porlu::features::admin {

void registerSlotGroupGamesTabs(std::function<const api::SlotApi &()> slot, AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::slotPaytableConfig, [slot](const AdminTabContext &, QWidget *parent) {
        return new SlotPaytableManagementPage(slot(), parent);
    });
}

} // namespace porlu::features::admin
