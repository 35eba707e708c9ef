#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::admin {

// The console's tabs. The declaration order is the tab index: the shell's page table and every lookup by
// index rely on it, so a new tab goes at the end.
enum class AdminNavType {
    users,
    messages,
    products,
    activityBanners,
    communityPartners,
    demandPool,
    classificationSuggestions,
    taxonomyProposals,
    promoCodes,
    stores,
    storefrontHomes,
    pickupStores,
    disputes,
    customerIssues,
    systemConfig,
    statistics,
    registrationTrafficAnalysis,
    delivery,
    deliveryService,
    ratings,
    orders,
    transactions,
    withdraws,
    recharges,
    stakes,
    stakingConfig,
    interestRecords,
    exchangeRateRanges,
    coldWallet,
    autoReplyConfig,
    knowledgeManagement,
    files,
    appVersions,
    maintenanceControl,
    scheduler,
    tgGroupMonitor,
    tgActivity,
    tgPaytable,
    tgPlayerRounds,
    bettingRecords,
    bettingMarkets,
    slotPaytableConfig,
    slotRevenue,
    slotBetRecords,
};

constexpr int kAdminTabCount = 44;

enum class AdminNavGroupType {
    usersEngagement,
    commerce,
    finance,
    games,
    telegram,
    system,
};

// Every tab in index order.
const std::array<AdminNavType, kAdminTabCount> &allAdminTabs();
inline int adminTabIndex(AdminNavType tab)
{
    return static_cast<int>(tab);
}
// The tab at an index; none outside 0..43.
std::optional<AdminNavType> adminTabAt(int index);

// "AdminNavType.users", "AdminNavGroupType.commerce".
QString adminNavTypeText(AdminNavType tab);
QString adminNavGroupTypeText(AdminNavGroupType type);

// The tab's menu label; the two fixed Chinese labels read the same in every language.
QString localizedLabel(AdminNavType tab, const l10n::AppLocalizations &l);
// The Material icon every item view shows for the tab.
QString adminTabIcon(AdminNavType tab);

// One navigation group of the sidebar and the drawer.
struct NavGroup {
    QString key;
    AdminNavGroupType type;
    QString icon;
    QList<AdminNavType> items;

    QString localizedTitle(const l10n::AppLocalizations &l) const;
    bool lists(AdminNavType tab) const { return items.contains(tab); }
    friend bool operator==(const NavGroup &, const NavGroup &) = default;
};

// The console's menus as constant data; each call gives a list of its own.
class AdminNavigationConfig
{
public:
    static QList<NavGroup> groupedItems();
    static QList<AdminNavType> topLevelItems();

    // The first group that lists the tab; none for a top-level tab (the statistics and the demand pool).
    static std::optional<NavGroup> groupOf(AdminNavType tab);
    static bool isTopLevel(AdminNavType tab);
    // The group keys of the narrow window's bottom bar, by position 0 to 3.
    static QStringList bottomBarGroupKeys();
};

// The breadcrumb of a tab: its label for a top-level tab, else its group's title, " / " and the label; a tab
// in no group gives its label alone.
QString adminBreadcrumb(AdminNavType tab, const l10n::AppLocalizations &l);

} // namespace porlu::features::admin
