/*
 * Ties the finance pages to their navigation entries by storing one factory per tab in the
 * registry. Each factory holds its own copy of `services` and calls it when the page is built, so
 * the services are looked up then and not at registration. The structs it returns carry
 * references, so the objects behind them must still be alive at that moment.
 */
#include "features/admin/finance/wallets_registration.h"

#include "features/admin/finance/admin_cold_wallet_page.h"
#include "features/admin/finance/admin_exchange_rate_range_page.h"
#include "features/admin/finance/admin_interest_records_page.h"
#include "features/admin/finance/admin_staking_config_page.h"
#include "features/admin/finance/stake_management_page.h"

#include "features/admin/shell/admin_tab_registry.h"

namespace porlu::features::admin {

void registerWalletsTabs(std::function<WalletsTabServices()> services, AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::coldWallet, [services](const AdminTabContext &, QWidget *parent) {
        return new AdminColdWalletPage(services().coldWallets, parent);
    });
    tabs.registerTab(AdminNavType::exchangeRateRanges, [services](const AdminTabContext &, QWidget *parent) {
        return new AdminExchangeRateRangePage(services().rateRanges, parent);
    });
    tabs.registerTab(AdminNavType::interestRecords, [services](const AdminTabContext &, QWidget *parent) {
        return new AdminInterestRecordsPage(services().staking, parent);
    });
}

void registerStakingTabs(std::function<StakingTabServices()> services, AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::stakes, [services](const AdminTabContext &, QWidget *parent) {
        // Asked once, because the page takes two members of the same answer.
        const StakingTabServices found = services();
        return new StakeManagementPage(found.stakings, found.clock, parent);
    });
    tabs.registerTab(AdminNavType::stakingConfig, [services](const AdminTabContext &, QWidget *parent) {
        return new AdminStakingConfigPage(services().staking, parent);
    });
}

} // namespace porlu::features::admin
