/*
 * Supplies the tab lists, labels and icons of the three role shells and binds them, with the
 * caller's page builder, into one navigation config. The config holds getLabel and getIcon as
 * functions and calls them when its destinations are built, so the labels follow the language in
 * force at that moment. getIcon gives the selected, rounded icon and getOutlinedIcon derives the
 * unselected one from it, so the two have to know the same names. indexOfTab turns a requested tab
 * into a position within a role's list.
 */
#include "core/navigation/unified_navigation_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QStringList>

#include <utility>

namespace porlu::core {

namespace {

// The page builder is stored here and runs when pages() is called. The start index is taken as
// given, with no check against the number of tabs; indexOfTab yields one that fits.
UnifiedNavigationConfig::Config create(QList<UnifiedTabType> tabs, int initialIndex,
                                       UnifiedNavigationConfig::PageBuilder pageBuilder)
{
    return NavigationFactory::createSimpleNavigation<UnifiedTabType>(std::move(tabs), std::move(pageBuilder), &getLabel,
                                                                     &getIcon, initialIndex);
}

} // namespace

QString NavigationConfigBase::getOutlinedIcon(const QString &icon)
{
    // Checked in order; the first entry listing the icon wins.
    static const std::pair<QStringList, QString> table[] = {
        {{u"home"_qs, u"home_rounded"_qs}, u"home_outlined"_qs},
        {{u"store"_qs}, u"store_outlined"_qs},
        {{u"storefront_rounded"_qs}, u"storefront_outlined"_qs},
        {{u"list"_qs}, u"list_outlined"_qs},
        {{u"shopping_bag"_qs, u"shopping_bag_rounded"_qs}, u"shopping_bag_outlined"_qs},
        {{u"shopping_cart"_qs}, u"shopping_cart_outlined"_qs},
        {{u"inventory"_qs, u"inventory_2_rounded"_qs}, u"inventory_2_outlined"_qs},
        {{u"account_balance_wallet"_qs, u"account_balance_wallet_rounded"_qs}, u"account_balance_wallet_outlined"_qs},
        {{u"person"_qs}, u"person_outline"_qs},
        {{u"person_rounded"_qs}, u"person_outline_rounded"_qs},
        {{u"receipt_long"_qs, u"receipt_long_rounded"_qs}, u"receipt_long_outlined"_qs},
        {{u"local_shipping_rounded"_qs}, u"local_shipping_outlined"_qs},
        {{u"payments_rounded"_qs}, u"payments_outlined"_qs},
    };
    // Whole names are compared, case included: "person" becomes "person_outline", while
    // "person_rounded" becomes "person_outline_rounded".
    for (const auto &[given, outlined] : table) {
        if (given.contains(icon))
            return outlined;
    }
    // An icon without an entry looks the same selected and unselected, so a new name in getIcon
    // needs an entry in the table as well.
    return icon;
}

QString getLabel(UnifiedTabType tab)
{
    const auto &l = l10n::catalogue();
    // No default branch, so a compiler that warns about unhandled enumerators points at a tab
    // added without a label. A value outside the enumeration ends in the null string below.
    switch (tab) {
    case UnifiedTabType::product:
    case UnifiedTabType::products: return l.products();
    case UnifiedTabType::orders:
    case UnifiedTabType::sellerOrders:
    case UnifiedTabType::deliveryOrders: return l.orders();
    case UnifiedTabType::wallet: return l.wallet();
    case UnifiedTabType::profile: return l.profile();
    case UnifiedTabType::sellerHome:
    case UnifiedTabType::deliveryHome: return l.home();
    case UnifiedTabType::earnings: return l.earnings();
    }
    return {};
}

QString getIcon(UnifiedTabType tab)
{
    switch (tab) {
    case UnifiedTabType::product: return u"storefront_rounded"_qs;
    case UnifiedTabType::orders: return u"receipt_long_rounded"_qs;
    case UnifiedTabType::wallet: return u"account_balance_wallet_rounded"_qs;
    case UnifiedTabType::profile: return u"person_rounded"_qs;
    case UnifiedTabType::sellerHome:
    case UnifiedTabType::deliveryHome: return u"home_rounded"_qs;
    case UnifiedTabType::products: return u"inventory_2_rounded"_qs;
    case UnifiedTabType::sellerOrders: return u"shopping_bag_rounded"_qs;
    case UnifiedTabType::deliveryOrders: return u"local_shipping_rounded"_qs;
    case UnifiedTabType::earnings: return u"payments_rounded"_qs;
    }
    return {};
}

QList<UnifiedTabType> UnifiedNavigationConfig::userTabs()
{
    // The order here is the order of the bar, and start indexes count in it: the wallet is 2 for
    // the buyer but 3 for the seller.
    return {UnifiedTabType::product, UnifiedTabType::orders, UnifiedTabType::wallet, UnifiedTabType::profile};
}

QList<UnifiedTabType> UnifiedNavigationConfig::sellerTabs()
{
    return {UnifiedTabType::sellerHome, UnifiedTabType::products, UnifiedTabType::sellerOrders, UnifiedTabType::wallet,
            UnifiedTabType::profile};
}

QList<UnifiedTabType> UnifiedNavigationConfig::deliveryTabs()
{
    return {UnifiedTabType::deliveryHome, UnifiedTabType::deliveryOrders, UnifiedTabType::earnings,
            UnifiedTabType::profile};
}

UnifiedNavigationConfig::Config UnifiedNavigationConfig::createUserNavigation(int initialIndex, PageBuilder pageBuilder)
{
    return create(userTabs(), initialIndex, std::move(pageBuilder));
}

UnifiedNavigationConfig::Config UnifiedNavigationConfig::createSellerNavigation(int initialIndex,
                                                                                PageBuilder pageBuilder)
{
    return create(sellerTabs(), initialIndex, std::move(pageBuilder));
}

UnifiedNavigationConfig::Config UnifiedNavigationConfig::createDeliveryNavigation(int initialIndex,
                                                                                  PageBuilder pageBuilder)
{
    return create(deliveryTabs(), initialIndex, std::move(pageBuilder));
}

// For the wallet this gives 2 with userTabs and 3 with sellerTabs; deliveryTabs has no wallet, so
// there it gives 0, the first tab.
int UnifiedNavigationConfig::indexOfTab(const QList<UnifiedTabType> &roleTabs, std::optional<UnifiedTabType> tab)
{
    if (!tab)
        return 0;
    const qsizetype index = roleTabs.indexOf(*tab);
    return index < 0 ? 0 : static_cast<int>(index);
}

} // namespace porlu::core
