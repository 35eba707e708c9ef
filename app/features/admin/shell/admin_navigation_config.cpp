/*
 * Holds the fixed description of the admin menus: what each tab is called, which icon it has and
 * which group it belongs to. One static table, indexed by tab, answers the lookups of name, label
 * and icon, while a second list sorts the tabs into groups, with two tabs standing outside them.
 * Labels and titles are fetched from the catalogue passed in on each call, so the language is not
 * fixed in the tables. The breadcrumb joins both sources.
 */
#include "features/admin/shell/admin_navigation_config.h"

#include "app_localizations.h"

namespace porlu::features::admin {

namespace {

using Label = QString (l10n::AppLocalizations::*)() const;

// Each row sets either label or fixed and leaves the other null. The texts are literals that live
// as long as the program, so plain pointers to them are enough.
struct AdminTabRow {
    AdminNavType tab;
    const char16_t *name;
    // A pointer to a catalogue method rather than a text, so the row can be built once and still
    // give the label of whichever catalogue is used later.
    Label label;           // null where the label is fixed text
    const char16_t *fixed; // the fixed label, else null
    const char16_t *icon;
};

// The tabs in index order: name, label, icon.
const std::array<AdminTabRow, kAdminTabCount> &adminTabRows()
{
    using L = l10n::AppLocalizations;
    using T = AdminNavType;
    // A tab's index is its position here, counted from 0: users is 0 and activityBanners 3. A row
    // out of place would give two tabs each other's name, label and icon. Too many rows do not
    // compile, but too few do, leaving zeroed rows with null texts at the end. The array is built
    // on the first call and lasts until the program ends, so references to it stay valid.
    static const std::array<AdminTabRow, kAdminTabCount> rows = {{
        {T::users, u"users", &L::adminNavUsers, nullptr, u"people"},
        {T::messages, u"messages", &L::messageCenter, nullptr, u"message"},
        {T::products, u"products", &L::productManagement, nullptr, u"inventory"},
        {T::activityBanners, u"activityBanners", nullptr, u"活動橫幅管理", u"view_carousel"},
        {T::communityPartners, u"communityPartners", nullptr, u"社群合作方", u"groups_2"},
        {T::demandPool, u"demandPool", &L::adminNavDemandPool, nullptr, u"saved_search"},
        {T::classificationSuggestions, u"classificationSuggestions", &L::adminNavClassificationSuggestions, nullptr,
         u"psychology"},
        {T::taxonomyProposals, u"taxonomyProposals", &L::adminNavTaxonomyProposals, nullptr, u"account_tree"},
        {T::promoCodes, u"promoCodes", &L::adminNavPromoCodes, nullptr, u"local_offer"},
        {T::stores, u"stores", &L::storeManagement, nullptr, u"store"},
        {T::storefrontHomes, u"storefrontHomes", &L::adminNavStorefrontHomes, nullptr, u"web_asset"},
        {T::pickupStores, u"pickupStores", &L::adminNavPickupStores, nullptr, u"local_convenience_store"},
        {T::disputes, u"disputes", &L::adminNavDisputes, nullptr, u"gavel"},
        {T::customerIssues, u"customerIssues", &L::customerIssues, nullptr, u"support_agent"},
        {T::systemConfig, u"systemConfig", &L::adminNavSystemConfig, nullptr, u"settings"},
        {T::statistics, u"statistics", &L::adminNavStatistics, nullptr, u"bar_chart"},
        {T::registrationTrafficAnalysis, u"registrationTrafficAnalysis", &L::adminNavRegistrationTrafficAnalysis,
         nullptr, u"analytics"},
        {T::delivery, u"delivery", &L::adminNavDelivery, nullptr, u"local_shipping"},
        {T::deliveryService, u"deliveryService", &L::adminNavDeliveryService, nullptr, u"delivery_dining"},
        {T::ratings, u"ratings", &L::adminNavRatings, nullptr, u"star"},
        {T::orders, u"orders", &L::orderManagement, nullptr, u"shopping_cart"},
        {T::transactions, u"transactions", &L::adminNavTransactions, nullptr, u"swap_horiz"},
        {T::withdraws, u"withdraws", &L::adminNavWithdraws, nullptr, u"account_balance_wallet"},
        {T::recharges, u"recharges", &L::adminNavRecharges, nullptr, u"account_balance"},
        {T::stakes, u"stakes", &L::adminNavStakes, nullptr, u"lock"},
        {T::stakingConfig, u"stakingConfig", &L::adminNavStakingConfig, nullptr, u"tune"},
        {T::interestRecords, u"interestRecords", &L::adminNavInterestRecords, nullptr, u"history"},
        {T::exchangeRateRanges, u"exchangeRateRanges", &L::adminNavExchangeRateRanges, nullptr, u"monetization_on"},
        {T::coldWallet, u"coldWallet", &L::adminNavColdWallet, nullptr, u"security"},
        {T::autoReplyConfig, u"autoReplyConfig", &L::adminNavAutoReplyConfig, nullptr, u"auto_awesome"},
        {T::knowledgeManagement, u"knowledgeManagement", &L::adminNavKnowledgeManagement, nullptr, u"library_books"},
        {T::files, u"files", &L::adminNavFiles, nullptr, u"folder"},
        {T::appVersions, u"appVersions", &L::adminNavAppVersions, nullptr, u"system_update"},
        {T::maintenanceControl, u"maintenanceControl", &L::adminNavMaintenanceControl, nullptr, u"build_circle"},
        {T::scheduler, u"scheduler", &L::adminNavScheduler, nullptr, u"schedule"},
        {T::tgGroupMonitor, u"tgGroupMonitor", &L::adminNavTgGroupMonitor, nullptr, u"groups"},
        {T::tgActivity, u"tgActivity", &L::adminNavTgActivity, nullptr, u"event"},
        {T::tgPaytable, u"tgPaytable", &L::adminNavTgPaytable, nullptr, u"list_alt"},
        {T::tgPlayerRounds, u"tgPlayerRounds", &L::adminNavTgPlayerRounds, nullptr, u"loop"},
        {T::bettingRecords, u"bettingRecords", &L::adminNavBettingRecords, nullptr, u"receipt_long"},
        {T::bettingMarkets, u"bettingMarkets", &L::adminNavBettingMarkets, nullptr, u"storefront"},
        {T::slotPaytableConfig, u"slotPaytableConfig", &L::adminNavSlotPaytableConfig, nullptr, u"table_chart"},
        {T::slotRevenue, u"slotRevenue", &L::adminNavSlotRevenue, nullptr, u"show_chart"},
        {T::slotBetRecords, u"slotBetRecords", &L::adminNavSlotBetRecords, nullptr, u"videogame_asset"},
    }};
    return rows;
}

const AdminTabRow &adminTabRow(AdminNavType tab)
{
    // The access is not range-checked, so the tab must be a real one; a tab made from a plain
    // number should come through adminTabAt.
    return adminTabRows()[static_cast<std::size_t>(adminTabIndex(tab))];
}

} // namespace

const std::array<AdminNavType, kAdminTabCount> &allAdminTabs()
{
    // Filled once from the rows, so the list of tabs cannot disagree with the table's order.
    static const std::array<AdminNavType, kAdminTabCount> tabs = [] {
        std::array<AdminNavType, kAdminTabCount> all{};
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = adminTabRows()[i].tab;
        return all;
    }();
    return tabs;
}

std::optional<AdminNavType> adminTabAt(int index)
{
    // Checked before the cast, because the cast itself would accept any number. Index 0 gives the
    // first tab, kAdminTabCount - 1 the last, and -1 or kAdminTabCount nothing.
    if (index < 0 || index >= kAdminTabCount)
        return std::nullopt;
    return static_cast<AdminNavType>(index);
}

QString adminNavTypeText(AdminNavType tab)
{
    // Gives, for example, "AdminNavType.orders". The menu entries cut this at the first dot to
    // build their object names, so the dot must stay and the prefix must not contain another.
    return u"AdminNavType."_qs + QString::fromUtf16(adminTabRow(tab).name);
}

QString adminNavGroupTypeText(AdminNavGroupType type)
{
    static const char16_t *const names[] = {u"usersEngagement", u"commerce", u"finance",
                                            u"games",           u"telegram", u"system"};
    // The type's numeric value picks the name without a range check, so the names must stand in
    // the order of the enumerators, and a new group type needs its name added here.
    return u"AdminNavGroupType."_qs + QString::fromUtf16(names[static_cast<int>(type)]);
}

QString localizedLabel(AdminNavType tab, const l10n::AppLocalizations &l)
{
    const AdminTabRow &row = adminTabRow(tab);
    // The method pointer is called on the catalogue passed in. The two rows with fixed text read
    // the same in every language.
    return row.label ? (l.*row.label)() : QString::fromUtf16(row.fixed);
}

QString adminTabIcon(AdminNavType tab)
{
    return QString::fromUtf16(adminTabRow(tab).icon);
}

QString NavGroup::localizedTitle(const l10n::AppLocalizations &l) const
{
    // There is no default case, so a compiler that checks switches over enums can point out a
    // group type left without a title; at run time such a type gets an empty one.
    switch (type) {
    case AdminNavGroupType::usersEngagement: return l.adminNavGroupUsersEngagement();
    case AdminNavGroupType::commerce: return l.adminNavGroupCommerce();
    case AdminNavGroupType::finance: return l.adminNavGroupFinance();
    case AdminNavGroupType::games: return l.adminNavGroupGames();
    case AdminNavGroupType::telegram: return l.adminNavGroupTelegram();
    case AdminNavGroupType::system: return l.adminNavGroupSystem();
    }
    return {};
}

QList<NavGroup> AdminNavigationConfig::groupedItems()
{
    using T = AdminNavType;
    using G = AdminNavGroupType;
    // The 42 tabs listed here and the two top-level ones make up the table's 44 rows, each
    // appearing once. A new tab must be added to one of the two lists, or no group and no
    // top-level menu will offer it. The order within a group is the order its items are built in.
    return {
        {u"usersEngagement"_qs,
         G::usersEngagement,
         u"people"_qs,
         {T::users, T::messages, T::ratings, T::customerIssues, T::knowledgeManagement, T::disputes,
          T::registrationTrafficAnalysis}},
        {u"commerce"_qs,
         G::commerce,
         u"shopping_bag"_qs,
         {T::products, T::activityBanners, T::communityPartners, T::classificationSuggestions, T::taxonomyProposals,
          T::promoCodes, T::stores, T::storefrontHomes, T::pickupStores, T::orders, T::delivery, T::deliveryService}},
        {u"finance"_qs,
         G::finance,
         u"account_balance_wallet"_qs,
         {T::transactions, T::withdraws, T::recharges, T::stakes, T::stakingConfig, T::interestRecords,
          T::exchangeRateRanges, T::coldWallet}},
        {u"games"_qs,
         G::games,
         u"casino"_qs,
         {T::slotPaytableConfig, T::slotRevenue, T::slotBetRecords, T::bettingMarkets, T::bettingRecords}},
        {u"telegram"_qs, G::telegram, u"send"_qs, {T::tgGroupMonitor, T::tgActivity, T::tgPaytable, T::tgPlayerRounds}},
        {u"system"_qs,
         G::system,
         u"settings"_qs,
         {T::autoReplyConfig, T::systemConfig, T::maintenanceControl, T::files, T::appVersions, T::scheduler}},
    };
}

QList<AdminNavType> AdminNavigationConfig::topLevelItems()
{
    // The demand-pool review belongs to no group; beside the statistics it is one click away in every menu.
    return {AdminNavType::statistics, AdminNavType::demandPool};
}

// Looks through the groups in order and returns the first that lists the tab, which is the only
// one as long as no tab is listed twice. Top-level tabs get nothing.
std::optional<NavGroup> AdminNavigationConfig::groupOf(AdminNavType tab)
{
    for (const NavGroup &group : groupedItems()) {
        if (group.lists(tab))
            return group;
    }
    return std::nullopt;
}

bool AdminNavigationConfig::isTopLevel(AdminNavType tab)
{
    return topLevelItems().contains(tab);
}

QStringList AdminNavigationConfig::bottomBarGroupKeys()
{
    // These are matched as text with the keys in groupedItems, so a key renamed there must be
    // renamed here too. The telegram and system groups are left out.
    return {u"usersEngagement"_qs, u"commerce"_qs, u"finance"_qs, u"games"_qs};
}

QString adminBreadcrumb(AdminNavType tab, const l10n::AppLocalizations &l)
{
    const QString label = localizedLabel(tab, l);
    // A top-level tab shows its label alone, and testing this first saves building the groups for
    // it.
    if (AdminNavigationConfig::isTopLevel(tab))
        return label;
    const std::optional<NavGroup> group = AdminNavigationConfig::groupOf(tab);
    // The orders tab gives the commerce group's title, " / " and its own label. A tab found in no
    // group falls back to the label alone.
    return group ? group->localizedTitle(l) + u" / "_qs + label : label;
}

} // namespace porlu::features::admin
